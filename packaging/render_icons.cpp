// Renders the program icon for the desktop's icon theme at the sizes that
// the windows do not already use (those come from data/icons). Run it after
// changing the icon's source and commit what it writes:
//   packaging_render_icons <data folder>
// writes <data folder>/desktop/icons/corvanta-<size>.png from
// <data folder>/icons/corvanta.svg.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

constexpr int ThemeSizes[] = {22, 24, 64, 128, 256};

bool RenderIcon(QSvgRenderer& renderer, int size, const QString& path) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer renderer(data + "/icons/corvanta.svg");
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s/icons/corvanta.svg\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (int size : ThemeSizes)
        ok &= RenderIcon(renderer, size, data + "/desktop/icons/corvanta-" + QString::number(size) + ".png");
    return ok ? 0 : 1;
}
