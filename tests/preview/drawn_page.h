#pragma once

#include "preview/preview_image.h"

#include <QImage>
#include <QTest>

namespace previewtest {

// What the page image shows once its page is drawn. The page is drawn on a
// worker thread: a grab starts the drawing it needs and, unless the drawing
// ends within the image's short wait, shows the blank page; this waits for the
// drawing to land and grabs again.
inline QImage DrawnPage(preview::TQRPreviewImage& image) {
    constexpr int DrawingTimeoutMs = 60000;
    QImage shown = image.grab().toImage();
    for (int attempt = 0; attempt < 3 && image.Drawing() != nullptr; ++attempt) {
        if (!QTest::qWaitFor([&image] { return image.Drawing() == nullptr; }, DrawingTimeoutMs))
            break;
        shown = image.grab().toImage();
    }
    return shown;
}

} // namespace previewtest
