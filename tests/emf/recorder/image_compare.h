#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

// How far two renderings of the same drawing are apart, after a 3 × 3 box
// blur that forgives edges landing one pixel over (antialiasing, rounding).
struct ImageDifference {
    double meanDifference = 0; // mean over pixels of the largest channel difference, 0..255
    double badFraction = 0;    // pixels whose largest channel difference exceeds the threshold
};

inline QImage BoxBlur(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QImage blurred(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= image.width() || sy >= image.height())
                        continue;
                    const QRgb p = image.pixel(sx, sy);
                    r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
                }
            blurred.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    return blurred;
}

inline ImageDifference CompareImages(const QImage& a, const QImage& b, int threshold) {
    const QImage ba = BoxBlur(a), bb = BoxBlur(b);
    ImageDifference difference;
    if (ba.size() != bb.size() || ba.isNull())
        return {255, 1};
    double total = 0;
    long bad = 0;
    for (int y = 0; y < ba.height(); ++y)
        for (int x = 0; x < ba.width(); ++x) {
            const QRgb p = ba.pixel(x, y), q = bb.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            total += d;
            bad += d > threshold ? 1 : 0;
        }
    const double pixels = double(ba.width()) * ba.height();
    difference.meanDifference = total / pixels;
    difference.badFraction = double(bad) / pixels;
    return difference;
}
