/*
 * Decodes the JPEG or PNG held in a DIB's pixel bits. The reader first gives only the size, which
 * must match the header before the pixels are decoded, and the result is converted to one of the
 * two formats the DIB decoder returns.
 */
#include "emf/dib/dib_embedded.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

using namespace platform;

namespace emf {

namespace {

ParseError Malformed(std::string what) {
    return MakeError(ErrorKind::Malformed, "DIB: " + std::move(what));
}

} // namespace

Result<QImage> DecodeEmbeddedImage(std::span<const uint8_t> data, const DibInfo& info) {
    if (data.empty())
        return MakeError(ErrorKind::Truncated, "DIB: no embedded image data");
    if (info.imageSize != 0 && info.imageSize < data.size())
        data = data.first(info.imageSize);
    // fromRawData does not copy, so data must stay alive until the read is done.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, info.compression == DibCompression::Jpeg ? "jpeg" : "png");
    // The format named by the header is binding; the content may not select another decoder.
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid())
        return Malformed("embedded image unreadable");
    if (size != QSize(info.width, info.height))
        return Malformed("embedded image size differs from the header");
    // The limit is in megabytes: 64 Mi pixels at 4 bytes make 256, plus 1 to spare.
    reader.setAllocationLimit(int(MaxDibPixels * 4 / (1024 * 1024)) + 1);
    QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return Malformed("embedded image does not decode: " + reader.errorString().toStdString());
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace emf
