// corvanta-search-provider: the archive index in the desktop's own search,
// for GNOME Shell (org.gnome.Shell.SearchProvider2) and KDE's KRunner
// (org.kde.krunner1), on the session bus. Started by the bus when the
// desktop first asks (its D-Bus service file), it leaves when nobody has
// asked for a while.

#include "desktop/gnome_search_provider.h"
#include "desktop/krunner_runner.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

constexpr int IdleMs = 60'000;
const char* const Service = "com.example.corvanta.Viewer.SearchProvider";
const char* const GnomePath = "/com/example/corvanta/Viewer/SearchProvider";
const char* const KRunnerPath = "/com/example/corvanta/Viewer/KRunner";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // What the desktop shows of a hit speaks Brazilian Portuguese, as the viewer does.
    QTranslator texts;
    if (texts.load(QStringLiteral(":/i18n/corvanta_desktop_pt_BR.qm")))
        QCoreApplication::installTranslator(&texts);
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(IdleMs);
    QObject::connect(&idle, &QTimer::timeout, &application, &QCoreApplication::quit);
    const auto touched = [&idle] { idle.start(); };

    desktop::GnomeSearchProvider::RegisterTypes();
    desktop::KRunnerRunner::RegisterTypes();
    desktop::GnomeSearchProvider gnome(touched);
    desktop::KRunnerRunner krunner(touched);

    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto exported = QDBusConnection::ExportAllSlots;
    if (!bus.isConnected() || !bus.registerObject(QString::fromLatin1(GnomePath), &gnome, exported) ||
        !bus.registerObject(QString::fromLatin1(KRunnerPath), &krunner, exported) ||
        !bus.registerService(QString::fromLatin1(Service))) {
        std::fprintf(stderr, "corvanta-search-provider: cannot serve %s on the session bus: %s\n", Service,
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    // A session that ends takes the provider with it.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), &application,
                SLOT(quit()));
    idle.start();
    return application.exec();
}
