#pragma once

// A preview window over a printer for the preview's tests: shown and active,
// driven by keys and wheel turns as a user drives it, freed at the end.

#include "preview/preview_control.h"
#include "preview/standard_preview.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace previewtest {

class ShownWindow {
public:
    explicit ShownWindow(printer::TQRPrinter* printer)
        : m_window(new preview::TQRStandardPreview(nullptr, printer)) {
        m_window->ShowWithStatus();
        m_window->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_window)); }();
    }
    ~ShownWindow() { delete m_window.data(); }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    preview::TQRStandardPreview* operator->() const { return m_window; }
    preview::TQRPreview* Preview() const { return m_window->QRPreview; }
    QScrollBar* Down() const { return Preview()->verticalScrollBar(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_window->windowHandle(), key, modifiers);
    }
    // A wheel turn over the middle of the view, as the page image gets it.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* image = Preview()->PageImage();
        const QPointF at = image->mapFrom(Preview()->viewport(), Preview()->viewport()->rect().center());
        QWheelEvent event(at, image->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(image, &event);
    }
    // Where the middle (or the top) of the view is on the page shown, as a
    // fraction of its height.
    double PlaceInPage(bool middle = true) const {
        const QWidget* image = Preview()->PageImage();
        return ((middle ? Preview()->viewport()->height() / 2.0 : 0) - image->y()) / image->height();
    }
    bool AnyZoomButtonPressed() const {
        return m_window->ZoomFit->isChecked() || m_window->Zoom100->isChecked() ||
               m_window->ZoomToWidth->isChecked();
    }

private:
    QPointer<preview::TQRStandardPreview> m_window;
};

} // namespace previewtest
