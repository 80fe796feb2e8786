/*
 * Turns raw alpha bytes into a valid image, either opaque or premultiplied. SettleAlpha scans the
 * pixels once unless the mode ignores alpha, then rewrites them in place one way or the other.
 */
#include "emf/dib/dib_alpha.h"

#include <algorithm>

using namespace platform;

namespace emf {

namespace {

struct AlphaSummary {
    bool anyNonZero = false;
    bool anyTranslucent = false;
};

AlphaSummary Summarize(const QImage& image) {
    AlphaSummary summary;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            summary.anyNonZero |= alpha != 0;
            summary.anyTranslucent |= alpha != 255;
        }
    }
    return summary;
}

// The top bytes are set before the format changes, because reinterpretAsFormat relabels the pixels
// without converting them.
void MakeOpaque(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

// Premultiplied colours may not exceed alpha: red 200 with alpha 128 becomes 128, while red 100
// stays.
void ClampToAlpha(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]);
            line[x] = qRgba(std::min(qRed(line[x]), a), std::min(qGreen(line[x]), a),
                            std::min(qBlue(line[x]), a), a);
        }
    }
}

} // namespace

void SettleAlpha(QImage& image, DibAlpha mode) {
    if (mode == DibAlpha::Ignore) {
        MakeOpaque(image);
        return;
    }
    const AlphaSummary summary = Summarize(image);
    // All-zero alpha counts as opaque only in Auto; Exact keeps such an image fully transparent.
    if (!summary.anyTranslucent || (mode == DibAlpha::Auto && !summary.anyNonZero))
        MakeOpaque(image);
    else
        ClampToAlpha(image);
}

} // namespace emf
