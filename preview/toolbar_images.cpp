/*
 * Renders the embedded SVG drawings into toolbar icons once, on the first call of PreviewImages,
 * and hands out the same list afterwards. The order of ImageFiles is the index callers use.
 */
#include "preview/toolbar_images.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <array>

// Qt's resource initialiser is a global function, so it is called from outside
// the namespace.
static void InitPreviewIcons() {
    // Has to run before a resource path is opened, since resources linked from a static library
    // may not register themselves.
    Q_INIT_RESOURCE(preview_icons);
}

namespace preview {

namespace {
// A missing name would still compile and leave a null pointer at the end.
constexpr std::array<const char*, PreviewImageCount> ImageFiles = {
    "zoom-fit-page", "zoom-real-size", "zoom-fit-width", "first-page",  "previous-page", "next-page",
    "last-page",     "print-setup",    "print",          "open-report", "save-report",
};

QIcon LoadImage(const char* name) {
    QSvgRenderer renderer(QStringLiteral(":/preview-icons/%1.svg").arg(QLatin1String(name)));
    QIcon icon;
    for (const int scale : {1, 2, 3}) {
        QPixmap pixmap(PreviewImageSize * scale, PreviewImageSize * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        // Makes the 32-pixel pixmap of scale 2 count as 16 across.
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}
} // namespace

const QList<QIcon>& PreviewImages() {
    static const QList<QIcon> images = [] {
        InitPreviewIcons();
        QList<QIcon> list;
        for (const char* name : ImageFiles)
            list.append(LoadImage(name));
        return list;
    }();
    return images;
}

} // namespace preview
