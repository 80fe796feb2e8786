#pragma once

#include <QObject>

class QAction;

namespace preview {

class TQRStandardPreview;

class ThumbnailPane;

// How the preview window shows its pages, out of sight until used, by keys:
// C pages one under another (continuous view, remembered for every report)
// or one at a time, F9 the pane of page pictures, F11 full screen,
// Ctrl+Left and Ctrl+Right turn the pages a quarter turn.
class ViewTools : public QObject {
    Q_OBJECT

public:
    explicit ViewTools(TQRStandardPreview* window);

    ThumbnailPane* Thumbnails() const { return m_thumbnails; }

    void ToggleContinuous();
    void ToggleThumbnails();
    void ToggleFullScreen();
    void RotateLeft();
    void RotateRight();

private:
    QAction* AddAction(const QString& name, const QKeySequence& key, void (ViewTools::*run)());

    TQRStandardPreview* m_window;
    ThumbnailPane* m_thumbnails;
};

} // namespace preview
