// The application's error handling: an exception escaping any event handler
// is shown in the error box and the program goes on.

#include "platform/exceptions.h"
#include "tests/app/app_test_support.h"

#include <QMessageBox>
#include <QPushButton>

using namespace platform;
using namespace app;

// Checks the error box at two levels: the table-driven test calls ErrorBoxText directly for the
// closing full stop, and the other test lets an exception escape a timer handler and inspects the
// box that comes up.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void fullStopRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file error") << "Cannot open file /tmp/a.qrp"
                                    << "Cannot open file /tmp/a.qrp.";
        // With no last character to compare, nothing is added.
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("ends in a full stop") << "Stream read error."
                                             << "Stream read error.";
        QTest::newRow("digit sorts after") << "Page 5"
                                           << "Page 5.";
        // The slash, U+002F, comes directly after the full stop, U+002E, so this is the nearest
        // character that still gets one added.
        QTest::newRow("slash sorts after") << "/tmp/"
                                           << "/tmp/.";
        QTest::newRow("colon sorts after") << "Error:"
                                           << "Error:.";
        QTest::newRow("accented letter sorts after") << "Relatório"
                                                     << "Relatório.";
        QTest::newRow("exclamation sorts before") << "Stop!"
                                                  << "Stop!";
        QTest::newRow("parenthesis sorts before") << "(none)"
                                                  << "(none)";
        QTest::newRow("comma sorts before") << "a,"
                                            << "a,";
        // The hyphen, U+002D, comes directly before the full stop: the other side of the same
        // boundary.
        QTest::newRow("hyphen sorts before") << "a-"
                                             << "a-";
        QTest::newRow("blank sorts before") << "a "
                                            << "a ";
    }

    void fullStopRule() {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(ErrorBoxText(message), expected);
    }

    // A handler run by the event loop raises; the box appears with the
    // message, the title, the stop icon and one OK button, and once it is
    // closed the event loop goes on.
    void handlerErrorShowsBoxAndProgramGoesOn() {
        // The timer only queues the handler; it throws later, inside the event loop that qWait
        // runs, not in this function's own calls.
        QTimer::singleShot(0, [] { throw EFOpenError("/tmp/missing.qrp"); });
        bool checked = false;
        const bool shown =
            WithModal([] { QTest::qWait(200); },
                      [&](QWidget* modal) {
                          auto* box = qobject_cast<QMessageBox*>(modal);
                          // A failed check returns from this lambda only, so "checked" is set on
                          // the last line and tested outside to prove that every check was
                          // reached.
                          QVERIFY(box);
                          // The path ends in "p", which sorts after the full stop, so the box adds
                          // one to the exception's message.
                          QCOMPARE(box->text(), QStringLiteral("Cannot open file /tmp/missing.qrp."));
                          QCOMPARE(box->windowTitle(), Application::Title());
                          QCOMPARE(box->icon(), QMessageBox::Critical);
                          // The count also covers custom buttons, which standardButtons does not
                          // report.
                          QCOMPARE(box->buttons().size(), 1);
                          QCOMPARE(box->standardButtons(), QMessageBox::Ok);
                          box->button(QMessageBox::Ok)->click();
                          checked = true;
                      });
        QVERIFY(shown);
        QVERIFY(checked);
        QVERIFY(MessageLoopRuns());
        bool later = false;
        // A fresh timer fires only if events are still being dispatched after the error; "later"
        // is captured by reference and set by that handler.
        QTimer::singleShot(0, [&later] { later = true; });
        QTRY_VERIFY(later);
    }
};

QRV_APP_TEST_MAIN(ErrorBoxTest)

#include "error_box_test.moc"
