#include "tools/page_render.h"

#include "document/page_size.h"
#include "emf/format/metafile.h"
#include "emf/player/emf_player.h"
#include "platform/exceptions.h"
#include "tools/bounded_svg.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>

#include <QHashSeed>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace document;
using namespace emf;
using namespace platform;

namespace qrptool {

namespace {

constexpr int MaxImageSide = 32767; // QImage's own limit
constexpr double SvgDpi = 96;
constexpr int64_t MaxSvgBytes = 100'000'000; // the drawing an SVG of one page may hold

// Rounds to whole pixels: 210 by 297 mm at 96 dpi gives 794 by 1123. The limits are checked while
// the sides are still doubles, so a huge page cannot overflow the conversion to int.
QSize PixelSize(const TMetafile& page, double dpi) {
    QSizeF mm = PageSizeMm(page);
    double width = std::round(mm.width() * dpi / 25.4), height = std::round(mm.height() * dpi / 25.4);
    if (width < 1 || height < 1 || width > MaxImageSide || height > MaxImageSide ||
        width * height > MaxImagePixels)
        throw EQRError("page too large or too small for an image at " + std::to_string(int(dpi)) + " dpi");
    return {int(width), int(height)};
}

} // namespace

// The lower of two limits, rounded down. For 8 by 10 inches the longer side allows 3276 dpi and
// the pixel budget 1581, so the answer is 1581.
int LargestImageDpi(const TMetafile& page) {
    QSizeF inches = PageSizeMm(page) / 25.4;
    double bySide = MaxImageSide / std::max(inches.width(), inches.height());
    double byPixels = std::sqrt(MaxImagePixels / (inches.width() * inches.height()));
    return int(std::floor(std::min(bySide, byPixels)));
}

GuiApplicationScope::GuiApplicationScope() {
    if (QGuiApplication::instance())
        return;
    // The tool never shows a window: it draws on the offscreen platform,
    // which has the system's fonts, whatever platform the environment names
    // (an empty name, a display that is not there, a VNC server it would
    // start) and whatever other plugins it asks for.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* variable :
         {"QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_PLATFORMTHEME", "QT_QPA_GENERIC_PLUGINS"})
        unsetenv(variable);
    // Qt's chatter (missing runtime folder, font notes) is not the tool's to
    // print; only its fatal errors pass.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "qrptool: %s\n", qPrintable(message));
    });
    // The PDF writer keeps its fonts in a hash: a fixed seed keeps their order,
    // and so the bytes of a PDF, the same from run to run.
    QHashSeed::setDeterministicGlobalSeed();
    static int argc = 1;
    static char name[] = "qrptool";
    static char* argv[] = {name, nullptr};
    m_application = std::make_unique<QGuiApplication>(argc, argv);
}

GuiApplicationScope::~GuiApplicationScope() = default;

QImage RenderPageImage(const TMetafile& page, double dpi) {
    QImage image(PixelSize(page, dpi), QImage::Format_RGB32);
    if (image.isNull())
        throw EQRError("out of memory");
    // A new QImage holds undefined pixels, and whatever the page leaves undrawn must come out
    // white.
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayMetafile(painter, QRectF(QPointF(0, 0), image.size()), page);
    return image;
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw EQRError("cannot encode the PNG image");
    return bytes;
}

QByteArray RenderPageSvg(const TMetafile& page) {
    QSize size = PixelSize(page, SvgDpi);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BoundedSvgGenerator svg(MaxSvgBytes);
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(int(SvgDpi));
    QPainter painter(&svg);
    PlaybackOptions options;
    // Strings go to the generator's own DrawString instead of the player's usual text drawing;
    // WithStrings later makes the returned document from the bytes.
    options.drawString = [&svg, &painter](const PlacedString& string) { svg.DrawString(painter, string); };
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PlayMetafile(painter, QRectF(QPointF(0, 0), size), page, options);
    // Ending the painter completes the output in the buffer, so it must come before the bytes are
    // used.
    painter.end();
    if (svg.Exhausted())
        throw EQRError("the page draws more than an SVG file may hold (" +
                       std::to_string(MaxSvgBytes / 1000000) + " MB); render it to PNG or PDF");
    return svg.WithStrings(bytes);
}

} // namespace qrptool
