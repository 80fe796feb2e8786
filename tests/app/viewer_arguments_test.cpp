// The viewer's command line: files and --page N, the mistakes it refuses,
// and a report opened at the page asked for (the last one when it is shorter).

#include "app/open_report.h"
#include "app/viewer_arguments.h"
#include "preview/preview_control.h"
#include "preview/standard_preview_interface.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"

#include <QLabel>
#include <QTemporaryDir>

using namespace platform;
using namespace emf;
using namespace printer;
using namespace preview;
using namespace app;

using namespace road;

// Checks the command line in two halves, each slot running once per row of its _data slot. The
// parsing half hands argument lists straight to ParseViewerArguments and opens no window. The
// other half writes a three-page sample, opens it through OpenReportFile and reads the page back
// from the preview, which relies on the registration done once in initTestCase.
class ViewerArgumentsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        RegisterStandardPreview();
        // Must come before a report is opened, since the factory serves only report printers made
        // after it is set.
        UseRecordingPrinters();
    }

    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("refused");
        QTest::newRow("files only") << QStringList{"a.qrp", "b.qrp"} << QStringList{"a.qrp", "b.qrp"} << 1
                                    << false;
        QTest::newRow("page after") << QStringList{"a.qrp", "--page", "7"} << QStringList{"a.qrp"} << 7
                                    << false;
        QTest::newRow("page before") << QStringList{"--page=12", "a.qrp"} << QStringList{"a.qrp"} << 12
                                     << false;
        // A refused page leaves the page at 1 and still keeps the files, so these rows expect both
        // beside the error.
        QTest::newRow("page zero") << QStringList{"a.qrp", "--page", "0"} << QStringList{"a.qrp"} << 1
                                   << true;
        // The "x" is taken as the value of --page, so it must not turn up among the files.
        QTest::newRow("page not a number")
            << QStringList{"--page", "x", "a.qrp"} << QStringList{"a.qrp"} << 1 << true;
        QTest::newRow("page with no value")
            << QStringList{"a.qrp", "--page"} << QStringList{"a.qrp"} << 1 << true;
    }

    void parse() {
        QFETCH(QStringList, arguments);
        const ViewerArguments parsed = ParseViewerArguments(arguments);
        QTEST(parsed.files, "files");
        QTEST(parsed.page, "page");
        // Only the presence of an error text is compared, not its wording.
        QTEST(!parsed.error.isEmpty(), "refused");
    }

    void opensAtThePage_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("shown");
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("middle") << 2 << 2;
        // Page 9 of a three-page report ends at page 3.
        QTest::newRow("beyond the end") << 9 << 3;
    }

    void opensAtThePage() {
        QFETCH(int, asked);
        const QString path = m_folder.filePath(QStringLiteral("three.qrp"));
        WriteSample(path, 3);
        QWidget owner;
        OpenReportFile(&owner, path, asked);
        QCOMPARE(OpenPreviews().size(), 1);
        TQRStandardPreview* preview = OpenPreviews().constFirst();
        QTEST(preview->QRPreview->PageNumber(), "shown");
        QVERIFY(preview->StatusPanel(1)->text().contains(QString::number(preview->QRPreview->PageNumber())));
        // Closes the preview while the owner still lives, and leaves none open for the next row,
        // which expects exactly one.
        CloseOpenPreviews();
    }
};

QRV_APP_TEST_MAIN(ViewerArgumentsTest)

#include "viewer_arguments_test.moc"
