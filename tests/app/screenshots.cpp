// Shows the main window and each of its windows on a real display and saves a
// picture of the screen for each, for a person to compare with the designs:
//   xvfb-run -s "-screen 0 1280x800x24" app_screenshots <folder>

#include "app/application.h"
#include "app/calendario.h"
#include "app/finalizar.h"
#include "app/principal.h"
#include "app/produtos.h"
#include "app/program_start.h"
#include "app/sobre.h"
#include "platform/exceptions.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace platform;
using namespace app;

namespace {

// The wait runs the event loop, so pending paints reach the display before the grab. Window 0
// stands for the whole screen, so whatever lies on top at that moment is in the picture.
void SaveScreen(const QString& folder, const QString& name) {
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + ".png");
}

// The window lives on this stack frame, so it is destroyed before the principal that is its
// parent. One that is not exposed in time only gives a warning, and the run goes on.
template <typename Window> void Shoot(TPrincipal& principal, const QString& folder, const QString& name) {
    Window window(&principal);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("%s was not shown", qPrintable(name));
    SaveScreen(folder, name);
    window.close();
}

} // namespace

int main(int argc, char** argv) {
    Application application(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    TPrincipal principal;
    ShowMainWindowAtStart(principal);
    if (!QTest::qWaitForWindowExposed(&principal))
        return 1;
    SaveScreen(folder, "principal");
    // Activating the action pops the menu up without blocking, so the next line can picture it
    // open.
    principal.MainMenu1->setActiveAction(principal.Ferramentas1->menuAction());
    SaveScreen(folder, "principal-ferramentas");
    principal.Ferramentas1->close();

    Shoot<TSobre>(principal, folder, "sobre");
    Shoot<TCalendario>(principal, folder, "calendario");
    Shoot<Tprodutos2>(principal, folder, "produtos");
    Shoot<TFinalizar>(principal, folder, "finalizar");

    // Shown with show() and not exec(), which would hold control here until the dialog closed.
    principal.AbreRelatorio->show();
    SaveScreen(folder, "abre-relatorio");
    principal.AbreRelatorio->close();

    QTimer::singleShot(0, [&] { throw EFOpenError("/home/usuario/vendas.qrp"); });
    QTimer::singleShot(500, [&] {
        SaveScreen(folder, "erro");
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    // Both timers fire inside this wait: the second starts at 500 ms and spends 300 in SaveScreen,
    // ending near 800 of the 1500.
    QTest::qWait(1500);
    return 0;
}
