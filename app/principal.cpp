/*
 * Builds the main window and routes its menu commands, clock and file drops. Menu commands pass
 * through AddCommand, which guards every handler, and then run a modal window, start the
 * calculator, show the archive search or open a report. The status bar has two sources: the timer
 * and each new show renew the time, while activation renews the date. Dropped reports are queued
 * instead of being opened inside the drop event.
 */
#include "app/principal.h"

#include "app/application.h"
#include "app/archive_search_window.h"
#include "app/calculator.h"
#include "app/calendario.h"
#include "app/finalizar.h"
#include "app/form_controls.h"
#include "app/open_report.h"
#include "app/pictures.h"
#include "app/produtos.h"
#include "app/regional_settings.h"
#include "app/sobre.h"
#include "app/status_bar.h"
#include "platform/app_services.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QTimer>

using namespace platform;

namespace app {

TPrincipal::TPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Principal"));
    setWindowTitle(Application::Title());
    setWindowIcon(ProgramIcon());
    // Setting the font calls changeEvent at once, while StatusBar1 is still unset. That handler
    // must therefore touch the status bar only for activation changes.
    setFont(FormFont());

    // A document frame whose client area never holds a document.
    ClientArea = new QMdiArea(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setBackground(palette().color(QPalette::Light));
    setCentralWidget(ClientArea);

    CreateMenu();
    CreateStatusBar();
    CreateOpenDialog();
    setAcceptDrops(true);

    // Ticks come from the event loop, so the first one arrives after CreateStatusBar has made the
    // panel it writes to.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TPrincipal::Timer1Timer);
    Timer1->start();

    visualizarelatorios();
}

// Adds a command to the menu bar or to a menu; the action belongs to that widget and is deleted
// with it. The handler runs inside RunGuarded because Qt does not support exceptions leaving a
// slot, and commands such as opening a report can fail. An empty shortcut, as Sair1 passes,
// assigns no key.
QAction* TPrincipal::AddCommand(QWidget* menu, const char* name, const QString& caption,
                                QKeySequence shortcut, void (TPrincipal::*handler)()) {
    auto* action = new QAction(caption, menu);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, handler] { RunGuarded([&] { (this->*handler)(); }); });
    menu->addAction(action);
    return action;
}

void TPrincipal::CreateMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    AbrirRelatrio1 = AddCommand(MainMenu1, "AbrirRelatrio1", QStringLiteral("&Visualizador"), Qt::Key_F1,
                                &TPrincipal::AbrirRelatrio1Click);
    Ferramentas1 = new QMenu(QStringLiteral("&Ferramentas"), MainMenu1);
    Ferramentas1->setObjectName(QStringLiteral("Ferramentas1"));
    // The menu and its entry in the menu bar are separate objects, so each needs the name to be
    // found by it.
    Ferramentas1->menuAction()->setObjectName(QStringLiteral("Ferramentas1"));
    MainMenu1->addMenu(Ferramentas1);
    Calendrio1 = AddCommand(Ferramentas1, "Calendrio1", QStringLiteral("&Calendário"), Qt::Key_F2,
                            &TPrincipal::Calendrio1Click);
    Calculadora1 = AddCommand(Ferramentas1, "Calculadora1", QStringLiteral("Ca&lculadora"), Qt::Key_F3,
                              &TPrincipal::Calculadora1Click);
    PesquisarArquivo1 = AddCommand(Ferramentas1, "PesquisarArquivo1", tr("&Search the archive…"), Qt::Key_F6,
                                   &TPrincipal::PesquisarArquivo1Click);
    Produtos1 = AddCommand(MainMenu1, "Produtos1", QStringLiteral("Produto"), Qt::Key_F4,
                           &TPrincipal::Produtos1Click);
    Sobre1 = AddCommand(MainMenu1, "Sobre1", QStringLiteral("S&obre"), Qt::Key_F5, &TPrincipal::Sobre1Click);
    Sair1 = AddCommand(MainMenu1, "Sair1", QStringLiteral("&Sair"), {}, &TPrincipal::Sair1Click);
}

void TPrincipal::CreateStatusBar() {
    // The order must match the Panel enum, since SetPanelText is called with those indexes: 0 is
    // the date, 1 the time, 2 the hint. "Data" and "Hora" are placeholders until FormActivate and
    // ShowTime replace them.
    StatusBar1 = new StatusBar(
        {
            {QStringLiteral("Data"), 80, Qt::AlignHCenter},
            {QStringLiteral("Hora"), 80, Qt::AlignHCenter},
            {QStringLiteral("Para abrir um relatório, click em Visualizador. Depois na janela que se abre, "
                            "localize o arquivo *.QRP desejado."),
             90, Qt::AlignLeft},
        },
        this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(17);
    setStatusBar(StatusBar1);
}

void TPrincipal::CreateOpenDialog() {
    // Kept for the life of the window, so it offers the last chosen file again.
    AbreRelatorio = new QFileDialog(this, QStringLiteral("Abrir relatórios salvos"), QDir::homePath(),
                                    QStringLiteral("Relatórios salvos (*.QRP)"));
    AbreRelatorio->setObjectName(QStringLiteral("AbreRelatorio"));
    AbreRelatorio->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name is taken as it stands, whether the file exists or not.
    AbreRelatorio->setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog matches the pattern without regard to case, as the
    // report files' system did (*.QRP and *.qrp alike).
    AbreRelatorio->setOption(QFileDialog::DontUseNativeDialog);
}

void TPrincipal::visualizarelatorios() {
    SetDateSeparator(QStringLiteral("/"));
}

// Fills in the clock at once, without waiting up to a second for the first tick.
void TPrincipal::FormShow() {
    ShowTime();
}

// The timer does not touch the date; it is written when the window becomes active.
void TPrincipal::FormActivate() {
    StatusBar1->SetPanelText(DatePanel, DateText(QLocale::system(), QDate::currentDate()));
}

void TPrincipal::Timer1Timer() {
    ShowTime();
}

void TPrincipal::ShowTime() {
    StatusBar1->SetPanelText(TimePanel, TimeText(TimeSettingsOf(QLocale::system()), QTime::currentTime()));
}

void TPrincipal::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Restoring from the minimized state is not a new show.
    if (!event->spontaneous())
        FormShow();
}

void TPrincipal::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt sends this event both on gaining and on losing activation; the second test keeps only the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TPrincipal::AbrirRelatrio1Click() {
    if (AbreRelatorio->exec() != QDialog::Accepted || AbreRelatorio->selectedFiles().isEmpty())
        return;
    // No page is given, so the report opens at page 1. Loading errors are left to the guard set up
    // in AddCommand.
    OpenReportFile(this, AbreRelatorio->selectedFiles().constFirst());
}

void TPrincipal::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers the drop only if the drag was accepted here, so data without a .qrp file never
    // reaches dropEvent.
    if (!ReportFilesIn(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// The files open from the message loop, after the drop has been answered.
void TPrincipal::dropEvent(QDropEvent* event) {
    // The paths are copied out now because the mime data is only valid while the event is being
    // handled.
    const QStringList files = ReportFilesIn(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    QueueReportFiles(this, files);
}

// Runs one modal window from creation to deletion. While exec spins its own event loop, the
// reference points to the open window; deleting the window resets the QPointer to null. If the
// window has already been destroyed by then, the reference is null and the delete does nothing.
// Each call starts with a new window, so nothing typed or chosen in an earlier one carries over.
template <typename Window> void TPrincipal::ShowModal(QPointer<Window>& reference) {
    reference = new Window(this);
    reference->exec();
    // A closed window is never shown again.
    delete reference;
    // The owner is active again once its modal window is gone, whether or not
    // the desktop hands the activation back by itself.
    activateWindow();
}

void TPrincipal::Calendrio1Click() {
    ShowModal(Calendario);
}

void TPrincipal::Calculadora1Click() {
    StartCalculator();
}

void TPrincipal::PesquisarArquivo1Click() {
    // One search window is reused for as long as the reference holds it. Unlike ShowModal, show
    // returns at once.
    if (!ArchiveSearch)
        ArchiveSearch = new TArchiveSearch(this);
    ArchiveSearch->show();
    // For a window that is already visible, show changes nothing; raise puts it on top and
    // activateWindow asks for the keyboard focus.
    ArchiveSearch->raise();
    ArchiveSearch->activateWindow();
}

void TPrincipal::Produtos1Click() {
    ShowModal(produtos2);
}

void TPrincipal::Sobre1Click() {
    ShowModal(Sobre);
}

// Closes nothing by itself: it runs the Finalizar window and returns once that has closed.
void TPrincipal::Sair1Click() {
    ShowModal(Finalizar);
}

} // namespace app
