#pragma once

#include <QObject>

class QAction;

namespace preview {

class TPageNavigator;
class TPageTextTools;
class TQRStandardPreview;

// What the preview window offers beyond its toolbar, out of sight until used:
// zoom with Ctrl+wheel and Ctrl+plus/minus/0, the wheel going on across page
// ends, panning with the middle button, Ctrl+G to go to a page, and find,
// select and copy (Ctrl+F, F3, Shift+F3, Ctrl+C, see TPageTextTools). A zoom of
// its own leaves the three zoom buttons unpressed, as the window's own
// buttons no longer describe the zoom.
class TPreviewTools : public QObject {
    Q_OBJECT

public:
    explicit TPreviewTools(TQRStandardPreview* window);

    void ZoomIn();
    void ZoomOut();
    void ZoomToRealSize();
    void GoToPage();

private:
    template <typename Target>
    void AddAction(const QString& name, const QList<QKeySequence>& keys, Target* target,
                   void (Target::*run)());
    void ReleaseZoomButtons();

    TQRStandardPreview* m_window;
    TPageNavigator* m_navigator;
    TPageTextTools* m_textTools;
};

} // namespace preview
