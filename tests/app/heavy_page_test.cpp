// A report whose page takes seconds to draw, opened as the program opens a
// report named at start: the window comes up with the page blank while the
// page draws, the interface thread goes on (its timer ticks, keys are taken),
// a copy of the page as an image is made on a worker as well, Esc closes the
// preview at once, and the program ends cleanly.

#include "app/open_report.h"
#include "app/principal.h"
#include "preview/page_text_commands.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/standard_preview_interface.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"
#include "tests/preview/preview_fixture.h"

#include <QClipboard>
#include <QTemporaryDir>

using namespace platform;
using namespace emf;
using namespace document;
using namespace printer;
using namespace preview;
using namespace app;

using namespace road;

class HeavyPageTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        RegisterStandardPreview();
        UseRecordingPrinters();
    }

    void interfaceRunsWhileThePageDraws() {
        const QString report = m_folder.filePath(QStringLiteral("heavy.qrp"));
        previewtest::WriteReport(report, 1, previewtest::PageContent::Heavy);
        TPrincipal principal;
        principal.show();
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(10);

        QueueReportFiles(&principal, {report});
        QTRY_COMPARE(OpenPreviews().size(), 1);
        QPointer<TQRStandardPreview> preview = OpenPreviews().constFirst();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        TQRPreviewImage* image = preview->QRPreview->PageImage();
        QVERIFY(image->PageReady());

        // The timer goes on while the page draws: its heavy block is not on
        // screen yet when the timer has ticked twenty times more.
        const int shownAt = ticks;
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= shownAt + 20, 120000);
        const QPoint block = previewtest::HeavyBlock.center();
        QCOMPARE(image->grab(QRect(block, QSize(1, 1))).toImage().pixel(0, 0), QColor(Qt::white).rgb());

        // Esc closes the preview while the page still draws.
        QTest::keyClick(preview->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(preview.isNull() || !preview->isVisible());
        const int closedAt = ticks;
        QTRY_VERIFY(ticks >= closedAt + 5);
    }

    // The page copied as an image is drawn on a worker too: the command
    // returns at once and the clipboard gets the page later.
    void pageCopiedAsImageOffTheInterfaceThread() {
        const QString report = m_folder.filePath(QStringLiteral("heavy.qrp"));
        previewtest::WriteReport(report, 1, previewtest::PageContent::Heavy);
        TPrincipal principal;
        principal.show();
        QueueReportFiles(&principal, {report});
        QTRY_COMPARE(OpenPreviews().size(), 1);
        TQRStandardPreview* preview = OpenPreviews().constFirst();
        QVERIFY(preview->QRPreview->PageImage()->PageReady());
        QApplication::clipboard()->clear();
        preview->findChild<PageTextCommands*>()->CopyPageAsImage();
        QVERIFY(QApplication::clipboard()->image().isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::clipboard()->image().isNull(), 120000);
        preview->close();
    }
};

QRV_APP_TEST_MAIN(HeavyPageTest)

#include "heavy_page_test.moc"
