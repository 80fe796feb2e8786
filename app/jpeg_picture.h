#pragma once

#include <QByteArray>
#include <QImage>

namespace app {

// A JPEG picture decoded with libjpeg. The bytes are treated as untrusted:
// anything libjpeg refuses, or a picture larger than MaxJpegSide on a side,
// gives a null image.
struct JpegPicture {
    QImage Image; // RGB888; null when the bytes could not be decoded
    bool Progressive = false;
};

inline constexpr int MaxJpegSide = 8192;

JpegPicture DecodeJpeg(const QByteArray& bytes);

} // namespace app
