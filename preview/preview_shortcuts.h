#pragma once

#include <QObject>

class QAction;

namespace preview {

class PageNavigator;
class PageTextCommands;
class PageZoomFields;
class TQRStandardPreview;

// What the preview window offers beyond its toolbar, out of sight until used:
// zoom with Ctrl+wheel and Ctrl+plus/minus/0, the wheel going on across page
// ends, panning with the middle button, Ctrl+G to go to a page, and find,
// select and copy (Ctrl+F, F3, Shift+F3, Ctrl+C, see PageTextCommands), the
// page number and zoom to type in the status bar, and the keys of the
// window's own commands: Ctrl+O open, Ctrl+P print, Ctrl+S save, Ctrl+W
// close, Ctrl+Q the program's end. The toolbar's buttons take the focus from
// Tab and show it. A zoom of its own leaves the three zoom buttons unpressed,
// as the window's own buttons no longer describe the zoom.
class PreviewShortcuts : public QObject {
    Q_OBJECT

public:
    explicit PreviewShortcuts(TQRStandardPreview* window);

    void ZoomIn();
    void ZoomOut();
    void ZoomToRealSize();
    void GoToPage();
    void Quit();
    PageZoomFields* Fields() const { return m_fields; }

private:
    template <typename Target>
    void AddAction(const QString& name, const QList<QKeySequence>& keys, Target* target,
                   void (Target::*run)());
    void ReleaseZoomButtons();

    TQRStandardPreview* m_window;
    PageNavigator* m_navigator;
    PageTextCommands* m_textTools;
    PageZoomFields* m_fields;
};

} // namespace preview
