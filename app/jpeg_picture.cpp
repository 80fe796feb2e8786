#include "app/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace app {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the decoder, which gives up on the picture.
struct ErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

void ExitOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->Jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

struct Decoder {
    jpeg_decompress_struct Info;
    ErrorManager Errors;
};

// Runs libjpeg over the bytes into `picture`. No object with a destructor
// lives in this frame across libjpeg calls, so the jump back is safe.
bool Decode(Decoder& decoder, const unsigned char* data, unsigned long size, JpegPicture& picture) {
    jpeg_decompress_struct& info = decoder.Info;
    info.err = jpeg_std_error(&decoder.Errors.Base);
    decoder.Errors.Base.error_exit = ExitOnError;
    decoder.Errors.Base.output_message = IgnoreMessage;
    if (setjmp(decoder.Errors.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(MaxJpegSide) ||
        info.image_height > unsigned(MaxJpegSide)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    picture.Progressive = info.progressive_mode != 0;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    picture.Image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (picture.Image.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.Image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

JpegPicture DecodeJpeg(const QByteArray& bytes) {
    JpegPicture picture;
    if (bytes.isEmpty())
        return picture;
    Decoder decoder{};
    if (!Decode(decoder, reinterpret_cast<const unsigned char*>(bytes.constData()),
                static_cast<unsigned long>(bytes.size()), picture))
        picture = {};
    return picture;
}

} // namespace app
