// The viewer's print button against a spooler that is down, one that never
// answers, one killed while the pages are being drawn, and one that comes up
// after the report was opened. The viewer says each failure in Brazilian
// Portuguese; qrptool, asked to print the same report, in English. Each case runs its own CUPS scheduler (or
// a silent socket) and points the program at it; the system's spooler is not touched.

#include "app/principal.h"
#include "preview/standard_preview_interface.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"
#include "tests/support/private_spooler.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace platform;
using namespace preview;
using namespace app;
using namespace road;
using testsupport::PrivateSpooler;
using testsupport::SilentServer;

class PrintSpoolerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TPrincipal> m_principal;
    QTemporaryDir m_folder;

    // The program with a four-page report open in its preview.
    TQRStandardPreview* OpenReport() {
        const QString source = m_folder.filePath(QStringLiteral("clientes.qrp"));
        WriteSample(source, 4);
        return OpenWithF1(m_principal, source);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        RegisterStandardPreview();
    }

    void cleanup() {
        CloseOpenPreviews();
        m_principal.reset();
    }

    // What qrptool says on its error output when it prints the report
    // through the same spooler.
    QString ToolSays() {
        QProcess tool;
        tool.start(QStringLiteral(QRPTOOL_PATH),
                   {QStringLiteral("print"), m_folder.filePath(QStringLiteral("clientes.qrp"))});
        if (!tool.waitForFinished(60000))
            return QStringLiteral("qrptool did not finish");
        return QString::fromUtf8(tool.readAllStandardError());
    }

    // Each failure comes up in an error box that says what failed and on
    // which server or printer, and nothing is queued; qrptool says the same
    // in English (where it can meet the failure: it has no pages to draw
    // while the spooler is killed).
    void printSaysWhatFailed_data() {
        QTest::addColumn<QString>("spooler");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("toolMessage");
        QTest::newRow("down")
            << "down"
            << "Não foi possível imprimir: o spooler de impressão (SERVER) não está em execução"
            << "qrptool: " + m_folder.filePath(QStringLiteral("clientes.qrp")) +
                   ": the print spooler (SERVER) is not running";
        QTest::newRow("silent") << "silent"
                                << "Não foi possível imprimir: o spooler de impressão (SERVER) não responde"
                                << "qrptool: " + m_folder.filePath(QStringLiteral("clientes.qrp")) +
                                       ": the print spooler (SERVER) does not answer";
        QTest::newRow("killed while the pages are drawn")
            << "killed"
            << "Não foi possível imprimir em Ready: o spooler de impressão (SERVER) não está em execução"
            << QString();
    }

    void printSaysWhatFailed() {
        QFETCH(QString, spooler);
        QFETCH(QString, message);
        QFETCH(QString, toolMessage);
        PrivateSpooler scheduler;
        SilentServer silent;
        const QString server = spooler == QStringLiteral("silent") ? silent.Address() : scheduler.Socket();
        if (spooler == QStringLiteral("killed"))
            QVERIFY2(scheduler.Start(), qPrintable(scheduler.Problem()));
        testsupport::UseSpooler(server);
        TQRStandardPreview* preview = OpenReport();
        QVERIFY(preview != nullptr);
        QVERIFY(preview->Print->isEnabled());

        // The print lets queued events run between pages: the scheduler dies
        // there, after the job's settings were read and before it is sent.
        if (spooler == QStringLiteral("killed"))
            QTimer::singleShot(0, [&scheduler] { scheduler.Kill(); });
        BoxSeen box;
        ModalScript script({PressOk(&box)});
        QTest::mouseClick(preview->Print, Qt::LeftButton);
        QTRY_VERIFY(script.Done());
        const QString expected = QString(message).replace(QStringLiteral("SERVER"), server);
        QVERIFY2(box.Text.startsWith(expected), qPrintable(box.Text));
        QVERIFY2(!box.Text.contains(QStringLiteral("No such file")), qPrintable(box.Text));
        if (spooler == QStringLiteral("killed")) {
            QVERIFY2(scheduler.Start(), qPrintable(scheduler.Problem()));
            QCOMPARE(scheduler.JobTitles(QStringLiteral("Ready")), QStringList());
        }
        if (!toolMessage.isEmpty()) {
            const QString said = ToolSays();
            QVERIFY2(said.startsWith(toolMessage.replace(QStringLiteral("SERVER"), server)),
                     qPrintable(said));
        }
    }

    // A viewer opened while the spooler was down prints once it is back.
    void printReachesASpoolerThatCameBack() {
        PrivateSpooler scheduler;
        testsupport::UseSpooler(scheduler.Socket());
        TQRStandardPreview* preview = OpenReport();
        QVERIFY(preview != nullptr);
        QVERIFY2(scheduler.Start(), qPrintable(scheduler.Problem()));
        ModalScript script({});
        QTest::mouseClick(preview->Print, Qt::LeftButton);
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(u'\n')));
        QCOMPARE(scheduler.JobTitles(QStringLiteral("Ready")).size(), 1);
    }
};

QRV_APP_TEST_MAIN(PrintSpoolerTest)
#include "print_spooler_test.moc"
