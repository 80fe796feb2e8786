#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace preview {

class PageNavigator;
class TQRStandardPreview;

// The page number and the zoom in per cent, to read and to type, at the
// right of the preview window's status bar: "Página [3] de 10", "[125 %]".
// Enter in the page field goes to that page, in the zoom field zooms to
// that per cent (around the view's centre); Esc gives the field back its
// value. They follow the page and the zoom shown.
class PageZoomFields : public QWidget {
    Q_OBJECT

public:
    PageZoomFields(TQRStandardPreview* window, PageNavigator* navigator);

    QLineEdit* PageField() const { return m_page; }
    QLineEdit* ZoomField() const { return m_zoom; }
    // Shows the page and zoom of the preview now.
    void Follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GoToTypedPage();
    void ZoomToTyped();

    TQRStandardPreview* m_window;
    PageNavigator* m_navigator;
    QLineEdit* m_page;
    QLabel* m_count;
    QLineEdit* m_zoom;
};

} // namespace preview
