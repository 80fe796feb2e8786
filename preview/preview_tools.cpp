/*
 * Gives a preview window its shortcuts for zooming, going to a page and working with text. The
 * constructor connects the navigator's signals first and then registers the actions on the window.
 * Zoom methods ask the navigator, whose Zoomed signal leads back here to release the zoom buttons,
 * whereas going to a page sets it on the preview control directly.
 */
#include "preview/preview_tools.h"

#include "platform/app_services.h"
#include "preview/go_to_page_dialog.h"
#include "preview/page_navigator.h"
#include "preview/page_text_tools.h"
#include "preview/preview_control.h"
#include "preview/standard_preview.h"

#include <QAction>
#include <QButtonGroup>
#include <QToolButton>

using namespace printer;
using namespace document;
using namespace platform;

namespace preview {

TPreviewTools::TPreviewTools(TQRStandardPreview* window)
    : QObject(window), m_window(window), m_navigator(new TPageNavigator(window->QRPreview)),
      m_textTools(new TPageTextTools(window)) {
    connect(m_navigator, &TPageNavigator::Zoomed, this, &TPreviewTools::ReleaseZoomButtons);
    connect(m_navigator, &TPageNavigator::PageTurned, window, &TQRStandardPreview::RefreshStatus);
    AddAction(QStringLiteral("ZoomInAction"),
              {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, this,
              &TPreviewTools::ZoomIn);
    AddAction(QStringLiteral("ZoomOutAction"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, this,
              &TPreviewTools::ZoomOut);
    AddAction(QStringLiteral("RealSizeAction"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, this,
              &TPreviewTools::ZoomToRealSize);
    AddAction(QStringLiteral("GoToPageAction"), {QKeySequence(Qt::CTRL | Qt::Key_G)}, this,
              &TPreviewTools::GoToPage);
    AddAction(QStringLiteral("FindAction"), {QKeySequence(Qt::CTRL | Qt::Key_F)}, m_textTools,
              &TPageTextTools::OpenFindBar);
    AddAction(QStringLiteral("FindNextAction"), {QKeySequence(Qt::Key_F3)}, m_textTools,
              &TPageTextTools::FindNext);
    AddAction(QStringLiteral("FindPreviousAction"), {QKeySequence(Qt::SHIFT | Qt::Key_F3)}, m_textTools,
              &TPageTextTools::FindPrevious);
    AddAction(QStringLiteral("CopyAction"), {QKeySequence(Qt::CTRL | Qt::Key_C)}, m_textTools,
              &TPageTextTools::CopySelection);
}

// Target is deduced from both the object and the method pointer, so the two must name the same
// class. The method takes no arguments, and the lambda drops the checked flag that triggered
// carries.
template <typename Target>
void TPreviewTools::AddAction(const QString& name, const QList<QKeySequence>& keys, Target* target,
                              void (Target::*run)()) {
    auto* action = new QAction(m_window);
    action->setObjectName(name);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, target, [target, run] { RunGuarded([&] { (target->*run)(); }); });
    // Adding the action to the window is what makes its keys work; the parent given above only
    // settles who deletes it.
    m_window->addAction(action);
}

void TPreviewTools::ZoomIn() {
    m_navigator->ZoomBySteps(1, m_navigator->ViewCentre());
}

void TPreviewTools::ZoomOut() {
    m_navigator->ZoomBySteps(-1, m_navigator->ViewCentre());
}

void TPreviewTools::ZoomToRealSize() {
    m_navigator->ZoomTo(100, m_navigator->ViewCentre());
}

void TPreviewTools::GoToPage() {
    const TQRPrinter* printer = m_window->QRPreview->ReportPrinter();
    // With no printer or no pages there is no valid range to offer, so the dialog is not opened.
    if (printer == nullptr || printer->TotalPages() < 1)
        return;
    const int page = TGoToPageDialog::Ask(m_window, printer->TotalPages(), m_window->QRPreview->PageNumber());
    // Zero is no page number, as pages start at 1, and stands for no choice made.
    if (page == 0)
        return;
    m_window->QRPreview->SetPageNumber(page);
    // Setting the page on the control does not pass through the navigator's PageTurned connection,
    // hence the explicit refresh.
    m_window->RefreshStatus();
}

// The buttons are one exclusive group, which keeps one of them pressed; the
// group lets go of that rule while all three are released.
void TPreviewTools::ReleaseZoomButtons() {
    QButtonGroup* group = m_window->ZoomFit->group();
    // While the group is exclusive, Qt ignores an attempt to uncheck its checked button, so this
    // must come before the loop.
    group->setExclusive(false);
    for (QToolButton* button : {m_window->ZoomFit, m_window->Zoom100, m_window->ZoomToWidth})
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace preview
