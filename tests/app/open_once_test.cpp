// The open command opens a report once: its pages are read the way its
// header says they were written from the same opening that shows them
// (a report with compressed pages and one without).

#include "app/open_report.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/standard_preview_interface.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"
#include "tests/support/open_log.h"

#include <QLabel>
#include <QTemporaryDir>

#include <cstdlib>

using namespace platform;
using namespace emf;
using namespace preview;
using namespace app;

using namespace road;

// Writes a one-page report, opens it through OpenReportFile with QRVTEST_OPEN_LOG set, then counts
// the logged openings of that name and checks that the preview really shows the page. The data
// rows run the same body twice, once with compressed pages and once with plain ones. The folder
// belongs to the class, so both rows reuse the same report and log paths.
class OpenOnceTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QVERIFY(QrvTestOpenLogLinked());
        RegisterStandardPreview();
        UseRecordingPrinters();
    }

    void opensTheFileOnce_data() {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("compressed pages") << true;
        QTest::newRow("plain pages") << false;
    }

    void opensTheFileOnce() {
        QFETCH(bool, compressed);
        const QString path = m_folder.filePath(QStringLiteral("relatorio.qrp"));
        const std::string log = m_folder.filePath(QStringLiteral("opens.log")).toStdString();
        WriteReport(path, RectL{0, 0, 21000, 29700}, compressed);
        // Clears what the previous row logged, so its opening cannot be counted again here.
        std::remove(log.c_str());
        QWidget owner;
        // Set only after WriteReport has run, so writing the report stays outside the count.
        setenv("QRVTEST_OPEN_LOG", log.c_str(), 1);
        OpenReportFile(&owner, path);
        unsetenv("QRVTEST_OPEN_LOG");
        QCOMPARE(qrvtest::OpensOf(log, "relatorio.qrp"), 1);
        QCOMPARE(OpenPreviews().size(), 1);
        TQRStandardPreview* preview = OpenPreviews().constFirst();
        QVERIFY(preview->QRPreview->PageImage()->PageReady());
        QCOMPARE(preview->StatusPanel(1)->text(), QStringLiteral("Page 1 of 1"));
        // The next row expects exactly one open preview, so this one must not stay behind.
        CloseOpenPreviews();
    }
};

QRV_APP_TEST_MAIN(OpenOnceTest)

#include "open_once_test.moc"
