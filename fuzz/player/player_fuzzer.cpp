// Loads the input as an EMF page and plays it into a small image.
#include "emf/format/metafile.h"
#include "emf/player/emf_player.h"
#include "platform/exceptions.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

using namespace platform;
using namespace emf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "player_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // fonts need it
    TMetafile page;
    try {
        page.SetEmfBytes(std::vector<uint8_t>(data, data + size));
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayMetafile(painter, QRectF(0, 0, 200, 200), page);
    return 0;
}
