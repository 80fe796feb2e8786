/*
 * Adds the thumbnail pane and the keyboard actions to the preview window. The constructor
 * rearranges the layout, then registers one QAction per key, each running a member function
 * through RunGuarded. The toggles and turns read the present state from the window, preview or
 * pane and set the opposite or next one, so no copy is kept here that could go stale.
 */
#include "preview/view_tools.h"

#include "platform/app_services.h"
#include "preview/preview_control.h"
#include "preview/standard_preview.h"
#include "preview/thumbnail_pane.h"
#include "preview/view_settings.h"

#include <QAction>
#include <QBoxLayout>

namespace preview {

ViewTools::ViewTools(TQRStandardPreview* window)
    : QObject(window), m_window(window), m_thumbnails(new ThumbnailPane(window->QRPreview, window)) {
    m_thumbnails->hide();
    // The pane goes beside the preview control, in the control's place.
    if (auto* layout = qobject_cast<QBoxLayout*>(window->layout())) {
        // The position is taken before the preview is removed, so that the new row can go in at
        // the same index.
        const int at = layout->indexOf(window->QRPreview);
        if (at >= 0) {
            layout->removeWidget(window->QRPreview);
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addWidget(m_thumbnails);
            // The stretch gives the preview all the spare width; the pane's own is fixed.
            row->addWidget(window->QRPreview, 1);
            layout->insertLayout(at, row, 1);
        }
    }
    AddAction(QStringLiteral("ContinuousViewAction"), QKeySequence(Qt::Key_C), &ViewTools::ToggleContinuous);
    AddAction(QStringLiteral("ThumbnailsAction"), QKeySequence(Qt::Key_F9), &ViewTools::ToggleThumbnails);
    AddAction(QStringLiteral("FullScreenAction"), QKeySequence(Qt::Key_F11), &ViewTools::ToggleFullScreen);
    AddAction(QStringLiteral("RotateLeftAction"), QKeySequence(Qt::CTRL | Qt::Key_Left),
              &ViewTools::RotateLeft);
    AddAction(QStringLiteral("RotateRightAction"), QKeySequence(Qt::CTRL | Qt::Key_Right),
              &ViewTools::RotateRight);
    // Applies the saved choice without writing it back.
    window->QRPreview->SetContinuous(ContinuousViewChosen());
}

QAction* ViewTools::AddAction(const QString& name, const QKeySequence& key, void (ViewTools::*run)()) {
    auto* action = new QAction(m_window);
    action->setObjectName(name);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this,
            [this, run] { platform::RunGuarded([&] { (this->*run)(); }); });
    // The shortcut works only once the action belongs to a widget, here the window.
    m_window->addAction(action);
    return action;
}

void ViewTools::ToggleContinuous() {
    const bool continuous = !m_window->QRPreview->Continuous();
    m_window->QRPreview->SetContinuous(continuous);
    ChooseContinuousView(continuous);
    m_window->RefreshStatus();
}

void ViewTools::ToggleThumbnails() {
    // Becoming visible triggers the pane's showEvent, which brings its items up to date.
    m_thumbnails->setVisible(!m_thumbnails->isVisible());
}

void ViewTools::ToggleFullScreen() {
    // Flips only the full-screen bit, so a maximized window is maximized again afterwards.
    m_window->setWindowState(m_window->windowState() ^ Qt::WindowFullScreen);
}

void ViewTools::RotateLeft() {
    // From 0 turns this passes -1; no range is kept here, so wrapping is left to Rotate.
    m_window->QRPreview->Rotate(m_window->QRPreview->QuarterTurns() - 1);
}

void ViewTools::RotateRight() {
    m_window->QRPreview->Rotate(m_window->QRPreview->QuarterTurns() + 1);
}

} // namespace preview
