// Renders the program's pictures into the data folder: the icons from their
// SVG sources at the sizes and colour depths the windows use, and the product
// picture as a progressive JPEG. Run it after changing a source picture and
// commit what it writes:  app_make_pictures <data folder>

#include "data/src/registration_screen.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

QImage RenderSvg(const QString& svgPath, int size, QImage::Format format) {
    QImage image(size, size, format);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svgPath);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

int Distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// Maps an image onto a palette: entry 0 is transparent, the others opaque.
// Pixels less than half opaque become transparent.
QImage ToPalette(const QImage& source, QList<QRgb> opaque) {
    QImage image(source.size(), QImage::Format_Indexed8);
    opaque.prepend(qRgba(0, 0, 0, 0));
    image.setColorTable(opaque);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            int best = 0;
            if (qAlpha(pixel) >= 128) {
                best = 1;
                for (int i = 2; i < opaque.size(); ++i)
                    if (Distance(pixel, opaque[i]) < Distance(pixel, opaque[best]))
                        best = i;
            }
            image.setPixel(x, y, uint(best));
        }
    }
    return image;
}

// The 255 most frequent colours (rounded to 5 bits a channel) of the image.
QList<QRgb> FrequentColours(const QImage& source) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (qAlpha(source.pixel(x, y)) >= 128)
                ++counts[source.pixel(x, y) | 0xff070707];
    std::vector<std::pair<int, QRgb>> sorted;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        sorted.push_back({-it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end());
    QList<QRgb> colours;
    for (size_t i = 0; i < sorted.size() && i < 255; ++i)
        colours.append(sorted[i].second);
    return colours;
}

// The fifteen opaque colours of the classic 16-colour palette.
QList<QRgb> SixteenColours() {
    return {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
            0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xffffffff};
}

bool Save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool WriteProgressiveJpeg(const QImage& source, const QString& path, int quality) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar*>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// Each size in 256 colours, and also in 32-bit colour when asked for.
bool MakeIconSet(const QString& icons, const QString& name, std::initializer_list<int> sizes,
                 bool trueColour) {
    bool ok = true;
    for (int size : sizes) {
        const QImage image = RenderSvg(icons + name + ".svg", size, QImage::Format_ARGB32);
        const QString stem = icons + name + "-" + QString::number(size);
        if (trueColour)
            ok &= Save(image, stem + ".png");
        ok &= Save(ToPalette(image, FrequentColours(image)), stem + "-256c.png");
    }
    return ok;
}

bool MakeExitIcons(const QString& icons) {
    bool ok = MakeIconSet(icons, "sair", {16, 32, 48}, false);
    for (int size : {16, 32}) {
        const QImage image = RenderSvg(icons + "sair.svg", size, QImage::Format_ARGB32);
        ok &= Save(ToPalette(image, SixteenColours()), icons + "sair-" + QString::number(size) + "-16c.png");
    }
    const QImage image = RenderSvg(icons + "sair.svg", 32, QImage::Format_ARGB32);
    ok &= Save(ToPalette(image, {0xff000000}), icons + "sair-32-2c.png");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text needs a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]) + "/";
    const QString icons = data + "icons/";
    bool ok = MakeIconSet(icons, "corvanta", {16, 32, 48}, true);
    ok &= MakeExitIcons(icons);
    ok &= Save(RenderSvg(icons + "fidelidade.svg", 64, QImage::Format_RGB888), icons + "fidelidade-64.png");
    ok &= WriteProgressiveJpeg(DrawRegistrationScreen(), data + "pictures/cadastro-clientes.jpg", 88);
    return ok ? 0 : 1;
}
