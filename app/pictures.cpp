/*
 * Loads icons and pictures from the Qt resources by fixed path. Each call builds a new object, so
 * a caller that needs a picture repeatedly should keep the result.
 */
#include "app/pictures.h"

#include "app/jpeg_picture.h"

#include <QFile>

namespace app {

namespace {

// Names are relative to :/icons/. The icon collects all the files, and Qt chooses among them by
// the size asked for when it draws.
QIcon IconFromFiles(std::initializer_list<const char*> names) {
    QIcon icon;
    for (const char* name : names)
        icon.addFile(QStringLiteral(":/icons/") + QString::fromLatin1(name));
    return icon;
}

} // namespace

QIcon ProgramIcon() {
    return IconFromFiles({"corvanta-48.png", "corvanta-32.png", "corvanta-16.png", "corvanta-48-256c.png",
                          "corvanta-32-256c.png", "corvanta-16-256c.png"});
}

QImage ProgramIconImage() {
    return QImage(QStringLiteral(":/icons/corvanta-32.png"));
}

QIcon ProductWindowIcon() {
    return IconFromFiles({"fidelidade-64.png"});
}

QIcon ExitWindowIcon() {
    return IconFromFiles({"sair-48-256c.png", "sair-32-256c.png", "sair-16-256c.png", "sair-32-16c.png",
                          "sair-16-16c.png", "sair-32-2c.png"});
}

QImage ExitIconImage() {
    return QImage(QStringLiteral(":/icons/sair-32-256c.png"));
}

QImage ProductPicture() {
    QFile file(QStringLiteral(":/pictures/cadastro-clientes.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An unreadable resource and a failed decode look alike to the caller: both give a null image.
    return DecodeJpeg(file.readAll()).Image;
}

} // namespace app
