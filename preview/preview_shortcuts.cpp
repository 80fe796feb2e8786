/*
 * Wires keyboard commands into a preview window. The constructor builds the navigator, the text
 * commands and the status bar fields, then registers one QAction per command on the window. A
 * triggered action runs a method here, one of the text commands or a click on one of the window's
 * own buttons. Zooms go out through the navigator, whose Zoomed signal comes back to release the
 * zoom buttons, while its PageTurned signal refreshes the window's status.
 */
#include "preview/preview_shortcuts.h"

#include "platform/app_services.h"
#include "preview/go_to_page_dialog.h"
#include "preview/page_navigator.h"
#include "preview/page_text_commands.h"
#include "preview/page_zoom_fields.h"
#include "preview/preview_control.h"
#include "preview/preview_quit_command.h"
#include "preview/report_file_tools.h"
#include "preview/standard_preview.h"
#include "preview/view_state_keeper.h"

#include <QAction>
#include <QButtonGroup>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using namespace printer;
using namespace document;
using namespace platform;

namespace preview {

// Members are initialised in the order the header declares them, so m_navigator must stay declared
// before m_fields, which is handed the pointer here.
PreviewShortcuts::PreviewShortcuts(TQRStandardPreview* window)
    : QObject(window), m_window(window), m_navigator(new PageNavigator(window->QRPreview)),
      m_textTools(new PageTextCommands(window)), m_fields(new PageZoomFields(window, m_navigator)) {
    window->StatusBar->addPermanentWidget(m_fields);
    new ReportFileTools(window);
    new ViewStateKeeper(window);
    connect(m_navigator, &PageNavigator::Zoomed, this, &PreviewShortcuts::ReleaseZoomButtons);
    connect(m_navigator, &PageNavigator::PageTurned, window, &TQRStandardPreview::RefreshStatus);
    // On keyboards where plus is Shift and the equals key, the second sequence lets Ctrl zoom in
    // without Shift.
    AddAction(QStringLiteral("ZoomInAction"),
              {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, this,
              &PreviewShortcuts::ZoomIn);
    AddAction(QStringLiteral("ZoomOutAction"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, this,
              &PreviewShortcuts::ZoomOut);
    AddAction(QStringLiteral("RealSizeAction"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, this,
              &PreviewShortcuts::ZoomToRealSize);
    AddAction(QStringLiteral("GoToPageAction"), {QKeySequence(Qt::CTRL | Qt::Key_G)}, this,
              &PreviewShortcuts::GoToPage);
    AddAction(QStringLiteral("FindAction"), {QKeySequence(Qt::CTRL | Qt::Key_F)}, m_textTools,
              &PageTextCommands::OpenFindBar);
    AddAction(QStringLiteral("FindNextAction"), {QKeySequence(Qt::Key_F3)}, m_textTools,
              &PageTextCommands::FindNext);
    AddAction(QStringLiteral("FindPreviousAction"), {QKeySequence(Qt::SHIFT | Qt::Key_F3)}, m_textTools,
              &PageTextCommands::FindPrevious);
    AddAction(QStringLiteral("CopyAction"), {QKeySequence(Qt::CTRL | Qt::Key_C)}, m_textTools,
              &PageTextCommands::CopySelection);
    // The window's own buttons, as a click on them: a disabled one does nothing.
    AddAction(QStringLiteral("OpenAction"), {QKeySequence(Qt::CTRL | Qt::Key_O)},
              static_cast<QAbstractButton*>(window->LoadReport), &QAbstractButton::click);
    // The cast makes both pointer arguments name QAbstractButton, the class that declares click;
    // with a derived button type the template could not deduce a single Target.
    AddAction(QStringLiteral("PrintAction"), {QKeySequence(Qt::CTRL | Qt::Key_P)},
              static_cast<QAbstractButton*>(window->Print), &QAbstractButton::click);
    AddAction(QStringLiteral("SaveAction"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
              static_cast<QAbstractButton*>(window->SaveReport), &QAbstractButton::click);
    AddAction(QStringLiteral("CloseAction"), {QKeySequence(Qt::CTRL | Qt::Key_W)},
              static_cast<QAbstractButton*>(window->ExitButton), &QAbstractButton::click);
    AddAction(QStringLiteral("QuitAction"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, this,
              &PreviewShortcuts::Quit);
    // Tab reaches every button of the toolbar; the one with the focus is
    // framed.
    for (QToolButton* button : window->ToolBar1->findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::TabFocus);
    window->ToolBar1->setStyleSheet(
        QStringLiteral("QToolButton:focus { border: 1px solid palette(highlight); border-radius: 2px; }"));
}

// An empty std::function tests false, so while no quit command has been set this closes just the
// one window.
void PreviewShortcuts::Quit() {
    if (PreviewQuitCommand())
        PreviewQuitCommand()();
    else
        m_window->close();
}

template <typename Target>
void PreviewShortcuts::AddAction(const QString& name, const QList<QKeySequence>& keys, Target* target,
                                 void (Target::*run)()) {
    auto* action = new QAction(m_window);
    action->setObjectName(name);
    action->setShortcuts(keys);
    // The target is also the connection's context object, so Qt drops the connection when the
    // target is destroyed and the captured raw pointer is not used after that.
    connect(action, &QAction::triggered, target, [target, run] { RunGuarded([&] { (target->*run)(); }); });
    // A QAction's shortcut takes effect only once the action has been added to a widget; being a
    // child of the window is not enough.
    m_window->addAction(action);
}

void PreviewShortcuts::ZoomIn() {
    // A key press has no pointer position to zoom around, so the middle of the view is passed
    // instead; the sign of the step gives the direction.
    m_navigator->ZoomBySteps(1, m_navigator->ViewCentre());
}

void PreviewShortcuts::ZoomOut() {
    m_navigator->ZoomBySteps(-1, m_navigator->ViewCentre());
}

void PreviewShortcuts::ZoomToRealSize() {
    m_navigator->ZoomTo(100, m_navigator->ViewCentre());
}

void PreviewShortcuts::GoToPage() {
    const TQRPrinter* printer = m_window->QRPreview->ReportPrinter();
    if (printer == nullptr || printer->TotalPages() < 1)
        return;
    // Pages count from 1, which leaves 0 free to mean that no page was chosen; the view and status
    // then stay as they are.
    const int page = GoToPageDialog::Ask(m_window, printer->TotalPages(), m_window->QRPreview->PageNumber());
    if (page == 0)
        return;
    m_window->QRPreview->SetPageNumber(page);
    // The page was set on the control and not through the navigator, whose PageTurned signal is
    // what the constructor ties to RefreshStatus, so the status is refreshed here.
    m_window->RefreshStatus();
}

// The buttons are one exclusive group, which keeps one of them pressed; the
// group lets go of that rule while all three are released.
void PreviewShortcuts::ReleaseZoomButtons() {
    // Relies on ZoomFit being in a button group by the time a zoom is reported, and on the other
    // two buttons sharing that group.
    QButtonGroup* group = m_window->ZoomFit->group();
    group->setExclusive(false);
    for (QToolButton* button : {m_window->ZoomFit, m_window->Zoom100, m_window->ZoomToWidth})
        button->setChecked(false);
    // Turning the rule back on presses no button by itself, so all three stay up until one is next
    // checked.
    group->setExclusive(true);
}

} // namespace preview
