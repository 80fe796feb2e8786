// The main window: its menu, status bar and clock, the order of its start
// events, the commands that open the other windows, and how the program ends.

#include "app/calendario.h"
#include "app/principal.h"
#include "app/regional_settings.h"
#include "app/status_bar.h"
#include "tests/app/app_test_support.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace platform;
using namespace emf;
using namespace app;

namespace {

// The expected text comes from the program's own DateText, so a check against it shows that the
// panel was filled for today; the format itself is checked in regional_settings_test.cpp.
QString DateNow() {
    return DateText(QLocale::system(), QDate::currentDate());
}

// The time text now or a second ago, for checks that may straddle a tick.
bool IsTimeNow(const QString& text) {
    // The clock is read once, so both candidate texts come from the same moment.
    const TimeSettings settings = TimeSettingsOf(QLocale::system());
    const QTime now = QTime::currentTime();
    // A panel written at 10:00:00.990 and read at 10:00:01.005 still shows 10:00:00, which the
    // second comparison accepts. At midnight addSecs(-1) wraps to 23:59:59, so the tolerance holds
    // there too.
    return text == TimeText(settings, now) || text == TimeText(settings, now.addSecs(-1));
}

} // namespace

// Tests of fixed properties build a local TPrincipal and mostly leave it hidden. Tests that need
// activation, keys or modal windows take the shared one from ShownPrincipal, which cleanup
// destroys afterwards.
class PrincipalTest : public QObject {
    Q_OBJECT

private:
    // Held by the fixture and not by the test, because a failed check returns from the test early
    // and cleanup must still find the window to destroy it.
    std::unique_ptr<TPrincipal> m_principal;

    // Makes a new main window, replacing any earlier one, and waits until it is active. The
    // reference is good until cleanup or the next call.
    TPrincipal& ShownPrincipal() {
        m_principal = std::make_unique<TPrincipal>();
        m_principal->show();
        m_principal->activateWindow();
        // A failed QVERIFY leaves with a plain return, which a function returning a reference
        // cannot do, so the check sits in a lambda of its own. On failure the test is marked as
        // failed but the window is still returned.
        [&] { QVERIFY(QTest::qWaitForWindowActive(m_principal.get())); }();
        return *m_principal;
    }

private slots:
    // Runs after each test and each data row, passed or failed, so the next one starts without a
    // main window left over.
    void cleanup() { m_principal.reset(); }

    void window() {
        TPrincipal principal;
        QCOMPARE(principal.objectName(), QStringLiteral("Principal"));
        QCOMPARE(principal.windowTitle(), QStringLiteral("Corvanta - Visualizador de Relatórios"));
        QCOMPARE(principal.font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(principal.font().pixelSize(), 11);
        // The comparison is exact in order and in repeats: the icon has to offer the 48, 32 and 16
        // pixel series twice.
        QCOMPARE(principal.windowIcon().availableSizes(),
                 (QList<QSize>{{48, 48}, {32, 32}, {16, 16}, {48, 48}, {32, 32}, {16, 16}}));
        QCOMPARE(principal.ClientArea->background().color(), principal.palette().color(QPalette::Light));
        QVERIFY(principal.ClientArea->subWindowList().isEmpty());
    }

    // The menu column names the widget that must hold the action. Ferramentas1 appears in both
    // roles: as an action inside MainMenu1 and as the menu that holds the calendar and the
    // calculator.
    void menuItems_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("open") << "AbrirRelatrio1"
                              << "MainMenu1"
                              << "&Visualizador" << QKeySequence(Qt::Key_F1);
        QTest::newRow("tools") << "Ferramentas1"
                               << "MainMenu1"
                               << "&Ferramentas" << QKeySequence();
        QTest::newRow("calendar") << "Calendrio1"
                                  << "Ferramentas1"
                                  << "&Calendário" << QKeySequence(Qt::Key_F2);
        QTest::newRow("calculator") << "Calculadora1"
                                    << "Ferramentas1"
                                    << "Ca&lculadora" << QKeySequence(Qt::Key_F3);
        QTest::newRow("product") << "Produtos1"
                                 << "MainMenu1"
                                 << "Produto" << QKeySequence(Qt::Key_F4);
        QTest::newRow("about") << "Sobre1"
                               << "MainMenu1"
                               << "S&obre" << QKeySequence(Qt::Key_F5);
        QTest::newRow("exit") << "Sair1"
                              << "MainMenu1"
                              << "&Sair" << QKeySequence();
    }

    void menuItems() {
        QFETCH(QString, name);
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        TPrincipal principal;
        // findChild matches on type as well as name, so for Ferramentas1 this finds the action,
        // while the QWidget lookup below finds the menu of the same name.
        auto* action = principal.findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), shortcut);
        auto* owner = principal.findChild<QWidget*>(menu);
        QVERIFY(owner);
        QVERIFY(owner->actions().contains(action));
    }

    void menuOrder() {
        TPrincipal principal;
        QStringList names;
        // actions() lists the entries in the order they are shown, so comparing the names checks
        // the order as well as the set of top-level entries.
        for (QAction* action : principal.MainMenu1->actions())
            names << action->objectName();
        QCOMPARE(names, (QStringList{"AbrirRelatrio1", "Ferramentas1", "Produtos1", "Sobre1", "Sair1"}));
        QCOMPARE(principal.menuBar(), principal.MainMenu1);
    }

    void statusBar() {
        TPrincipal principal;
        StatusBar* bar = principal.StatusBar1;
        QCOMPARE(principal.statusBar(), bar);
        QCOMPARE(bar->height(), 17);
        QCOMPARE(bar->PanelCount(), 3);
        QCOMPARE(bar->PanelText(2),
                 QStringLiteral("Para abrir um relatório, click em Visualizador. Depois na janela "
                                "que se abre, localize o arquivo *.QRP desejado."));
        // A fixed width makes the last panel's edge predictable. The first two panels keep 80
        // pixels each and the third runs to the end; QRect::right() is left + width - 1, hence 399
        // for a bar of 400.
        bar->resize(400, 17);
        QCOMPARE(bar->PanelRect(0).width(), 80);
        QCOMPARE(bar->PanelRect(1).width(), 80);
        QCOMPARE(bar->PanelRect(2).right(), 399);
    }

    // Creation, then the show (time panel), then the activation (date panel);
    // until then the panels keep their captions.
    void startOrder() {
        TPrincipal principal;
        QCOMPARE(principal.StatusBar1->PanelText(TPrincipal::DatePanel), QStringLiteral("Data"));
        QCOMPARE(principal.StatusBar1->PanelText(TPrincipal::TimePanel), QStringLiteral("Hora"));
        // The timer already runs after construction, but its ticks need the event loop, which has
        // not run yet, so the captions checked above cannot have been overwritten by one.
        QVERIFY(principal.Timer1->isActive());
        QCOMPARE(principal.Timer1->interval(), 1000);
        QCOMPARE(DateSeparator(), QStringLiteral("/"));

        principal.show();
        // No wait stands between show() and this check, so the time must have been written by the
        // show itself and not by a tick, which would come a second later.
        QVERIFY(IsTimeNow(principal.StatusBar1->PanelText(TPrincipal::TimePanel)));
        principal.activateWindow();
        // Activation is reported through the event loop, so the date panel can only be checked
        // after this wait.
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        QCOMPARE(principal.StatusBar1->PanelText(TPrincipal::DatePanel), DateNow());
    }

    void clockTicksWhileModalWindowIsOpen() {
        TPrincipal& principal = ShownPrincipal();
        bool ticked = false;
        QVERIFY(WithModal([&] { principal.Sobre1Click(); },
                          [&](QWidget*) {
                              // The marker wipes out the time, so only a tick that arrives while
                              // the modal window is open can bring it back.
                              principal.StatusBar1->SetPanelText(TPrincipal::TimePanel, QStringLiteral("x"));
                              // With a timer interval of 1000 ms, 2500 ms leaves room for two
                              // ticks, so one late tick does not fail the test.
                              QTRY_VERIFY_WITH_TIMEOUT(
                                  IsTimeNow(principal.StatusBar1->PanelText(TPrincipal::TimePanel)), 2500);
                              // Reached only if the wait above succeeded, since a failed check
                              // returns from the lambda; the check after the call relies on that.
                              ticked = true;
                          }));
        QVERIFY(ticked);
    }

    void datePanelRefreshedOnReactivation() {
        TPrincipal& principal = ShownPrincipal();
        // The marker makes the refresh visible: without it the panel would already show today's
        // date and the test would pass even if nothing were written.
        principal.StatusBar1->SetPanelText(TPrincipal::DatePanel, QStringLiteral("x"));
        QVERIFY(WithModal([&] { principal.Produtos1Click(); }, [](QWidget*) {}));
        // The main window becomes active again through events after the modal window has gone, so
        // the check retries instead of reading the panel once.
        QTRY_COMPARE(principal.StatusBar1->PanelText(TPrincipal::DatePanel), DateNow());
    }

    // The window column holds the object name of the modal window each key must open, spelled
    // exactly as in the program. F3 has no row here; its shortcut is covered by menuItems.
    void commandKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("window");
        QTest::newRow("F1 open dialog") << int(Qt::Key_F1) << "AbreRelatorio";
        QTest::newRow("F2 calendar") << int(Qt::Key_F2) << "Calendario";
        QTest::newRow("F4 product") << int(Qt::Key_F4) << "produtos2";
        QTest::newRow("F5 about") << int(Qt::Key_F5) << "Sobre";
    }

    void commandKeys() {
        QFETCH(int, key);
        QFETCH(QString, window);
        TPrincipal& principal = ShownPrincipal();
        QString opened;
        QVERIFY(WithModal([&] { QTest::keyClick(&principal, Qt::Key(key)); },
                          [&](QWidget* modal) {
                              // The name is copied while the window is open, so that it can be
                              // compared after the call, when the window may no longer exist.
                              opened = modal->objectName();
                              QCOMPARE(modal->parentWidget(), &principal);
                          }));
        QCOMPARE(opened, window);
    }

    void exitCommandOpensConfirmation() {
        TPrincipal& principal = ShownPrincipal();
        QString opened;
        // Goes through the menu action, so the link from the action to its handler is tested too;
        // exitConfirmation calls the handler directly.
        QVERIFY(WithModal([&] { principal.Sair1->trigger(); },
                          [&](QWidget* modal) { opened = modal->objectName(); }));
        QCOMPARE(opened, QStringLiteral("Finalizar"));
    }

    // Each command makes a new window: a date picked in one calendar is gone
    // in the next, which opens on today; a closed window is not kept.
    void commandMakesFreshWindow() {
        TPrincipal& principal = ShownPrincipal();
        QVERIFY(WithModal([&] { principal.Calendrio1Click(); },
                          [&](QWidget*) {
                              QVERIFY(Calendario);
                              // A day far from today, so a calendar that kept its old selection
                              // could not pass the second half by chance.
                              Calendario->MonthCalendar1->setSelectedDate(QDate(2000, 1, 1));
                          }));
        QVERIFY(!Calendario);
        // Starts as an invalid date, so the comparison fails if the second calendar never opens.
        QDate selected;
        QVERIFY(WithModal([&] { principal.Calendrio1Click(); },
                          [&](QWidget*) { selected = Calendario->MonthCalendar1->selectedDate(); }));
        QCOMPARE(selected, QDate::currentDate());
    }

    void openDialog() {
        TPrincipal principal;
        QFileDialog* dialog = principal.AbreRelatorio;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Abrir relatórios salvos"));
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Relatórios salvos (*.QRP)")});
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        // With AnyFile the dialog also accepts the name of a file that does not exist.
        QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
    }

    // Qt's own texts in the open dialog (its buttons and labels) speak
    // Brazilian Portuguese as the viewer's do.
    void openDialogSpeaksPortuguese_data() {
        // Each row uses one of two lookups: an empty label means the text is read from the
        // standard button, otherwise from the label with that object name, and the button value 0
        // is ignored.
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cancel") << QString() << int(QDialogButtonBox::Cancel) << QStringLiteral("Cancelar");
        QTest::newRow("Open") << QString() << int(QDialogButtonBox::Open) << QStringLiteral("&Abrir");
        QTest::newRow("Look in") << QStringLiteral("lookInLabel") << 0 << QStringLiteral("Procurar em:");
        QTest::newRow("File name") << QStringLiteral("fileNameLabel") << 0
                                   << QStringLiteral("&Nome do arquivo:");
    }
    void openDialogSpeaksPortuguese() {
        QFETCH(QString, label);
        QFETCH(int, button);
        QFETCH(QString, text);
        TPrincipal principal;
        QFileDialog* dialog = principal.AbreRelatorio;
        // show() returns at once, unlike exec(), so the test can read the dialog's child widgets
        // directly without a modal helper.
        dialog->show();
        QString shown;
        if (label.isEmpty()) {
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QVERIFY(buttons != nullptr);
            QVERIFY(buttons->button(QDialogButtonBox::StandardButton(button)) != nullptr);
            shown = buttons->button(QDialogButtonBox::StandardButton(button))->text();
        } else {
            auto* shownLabel = dialog->findChild<QLabel*>(label);
            QVERIFY(shownLabel != nullptr);
            shown = shownLabel->text();
        }
        // The text has been copied by now. Closing before the comparison means that a mismatch
        // does not leave the dialog open.
        dialog->close();
        QCOMPARE(shown, text);
    }

    // The dialog offers the file chosen last time again.
    void openDialogRemembersLastFile() {
        QTemporaryDir folder;
        const QString chosen = folder.filePath(QStringLiteral("vendas.qrp"));
        // A saved report, since choosing it opens it.
        qrvtest::QrpRecipe report;
        // One page is enough, since the test only needs a file that the program can open.
        report.pages = {qrvtest::BuildEmf()};
        qrvtest::WriteFile(QFile::encodeName(chosen).toStdString(), qrvtest::BuildQrp(report));
        TPrincipal& principal = ShownPrincipal();
        QVERIFY(WithModal([&] { principal.AbrirRelatrio1Click(); },
                          [&](QWidget*) {
                              // The user types the name and presses Enter.
                              auto* name = principal.AbreRelatorio->findChild<QLineEdit*>("fileNameEdit");
                              QVERIFY(name);
                              // The full path is typed, so the dialog's current folder does not
                              // matter.
                              name->setText(chosen);
                              QTest::keyClick(name, Qt::Key_Return);
                              // The key press is handled before keyClick returns, so an accepted
                              // name has hidden the dialog by now.
                              QVERIFY(!principal.AbreRelatorio->isVisible());
                          }));
        QStringList offered;
        // Read while the dialog is open for the second time and before anything is typed, so the
        // selection can only come from the first choice.
        QVERIFY(WithModal([&] { principal.AbrirRelatrio1Click(); },
                          [&](QWidget*) { offered = principal.AbreRelatorio->selectedFiles(); }));
        QCOMPARE(offered, QStringList{chosen});
    }

    void exitConfirmation_data() {
        // The answer is a small script: "click" followed by a button's object name, a key or key
        // sequence, or "close". The object name of the Não button is nao, without capital or
        // accent.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Sim") << "click Sim" << true;
        QTest::newRow("Enter at once answers Sim") << "Enter" << true;
        QTest::newRow("Não") << "click nao" << false;
        QTest::newRow("Enter on Não") << "Tab Enter" << false;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("Shift+Esc") << "Shift+Esc" << false;
        QTest::newRow("close button") << "close" << false;
    }

    void exitConfirmation() {
        QFETCH(QString, answer);
        QFETCH(bool, ends);
        TPrincipal& principal = ShownPrincipal();
        QVERIFY(WithModal([&] { principal.Sair1Click(); },
                          [&](QWidget* modal) {
                              // Keyboard focus is only given once the window is active, so both
                              // waits must come before the focus is read.
                              QVERIFY(QTest::qWaitForWindowActive(modal));
                              QTRY_VERIFY(QApplication::focusWidget());
                              QWidget* focused = QApplication::focusWidget();
                              // Checked for every row, not only the Enter ones: it is the starting
                              // focus that makes an immediate Enter answer Sim.
                              QCOMPARE(focused->objectName(), QStringLiteral("Sim"));
                              // "click " is six characters long, so mid(6) turns "click nao" into
                              // the object name nao.
                              if (answer.startsWith(QStringLiteral("click")))
                                  modal->findChild<QPushButton*>(answer.mid(6))->click();
                              else if (answer == QStringLiteral("Enter"))
                                  QTest::keyClick(focused, Qt::Key_Return);
                              else if (answer == QStringLiteral("Tab Enter")) {
                                  QTest::keyClick(focused, Qt::Key_Tab);
                                  QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("nao"));
                                  // The focus widget is asked for again, because the variable
                                  // above still points to Sim after the Tab.
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                              } else if (answer == QStringLiteral("Esc"))
                                  QTest::keyClick(focused, Qt::Key_Escape);
                              else if (answer == QStringLiteral("Shift+Esc"))
                                  QTest::keyClick(focused, Qt::Key_Escape, Qt::ShiftModifier);
                              else
                                  modal->close();
                          }));
        // The answer is judged by whether the program's message loop would still run: only Sim,
        // clicked or confirmed with Enter, may stop it.
        const bool runs = MessageLoopRuns();
        // The reset comes before the comparison, because a failed comparison returns at once and
        // would leave the ended state to the rows that follow.
        if (!runs)
            ResetMessageLoop();
        QCOMPARE(runs, !ends);
    }

    // Closing the main window ends the program at once, asking nothing.
    void closingMainWindowEndsProgram() {
        TPrincipal& principal = ShownPrincipal();
        bool asked = false;
        // The zero timer fires only once exec() below is running, so the close meets a live event
        // loop that it can end.
        QTimer::singleShot(0, &principal, [&] {
            principal.close();
            // A confirmation opened by the close would be the active modal window at this point.
            asked = QApplication::activeModalWidget() != nullptr;
        });
        QObject watchdog;
        // If the close does not end the loop, this ends it after five seconds with code 99, and
        // the comparison with 0 fails instead of the test hanging. When the test returns, the
        // destroyed watchdog cancels the timer.
        QTimer::singleShot(5000, &watchdog, [] { QCoreApplication::exit(99); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!asked);
    }
};

QRV_APP_TEST_MAIN(PrincipalTest)

#include "principal_test.moc"
