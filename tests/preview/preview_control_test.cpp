// The preview control: zoom geometry and fitting, going to pages, attaching
// and detaching, the printer's notifications, and what it paints.
#include "platform/window_messages.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "tests/preview/drawn_page.h"
#include "tests/preview/preview_fixture.h"

#include <QScrollBar>
#include <QTest>

using namespace platform;
using namespace emf;
using namespace printer;
using namespace preview;

using previewtest::MakeDocument;
using previewtest::PageColour;

namespace {
// The size of the whole image widget: the page plus the frame and shadow around it, not the page
// alone.
QSize ImageSize(const TQRPreview& preview) {
    return preview.PageImage()->size();
}

// The colour at a point of the page image, as it is on screen.
QRgb ShownColour(TQRPreview& preview, QPoint point) {
    // The point counts from the image's top left corner, frame included. At 100 % the points the
    // tests use with y up to 100 fall in the coloured band, which is a tenth of the page high.
    return previewtest::DrawnPage(*preview.PageImage()).pixel(point);
}

// rgb() gives an opaque value, the same form QImage::pixel() returns, so the two can be compared
// directly.
QRgb Colour(Qt::GlobalColor colour) {
    return QColor(colour).rgb();
}
} // namespace

// The class has no fields: each test builds what it needs on its own stack. Where a test has both,
// the printer is declared before the preview, so the preview is destroyed first; only the test
// that ends the printer itself turns this round.
class PreviewControlTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void ZoomLaysOutThePage_data();
    void ZoomLaysOutThePage();
    void ZoomOutsideTheRangeIsIgnored_data();
    void ZoomOutsideTheRangeIsIgnored();
    void FitModes_data();
    void FitModes();
    void FitWithoutWidthKeepsZoomButRefitsLater();
    void ImageIsCentredWhereSmallerThanTheControl();
    void ResizeRefitsInTheFitModes();

    void AttachShowsPageOneAndLinksThePrinter();
    void AttachLeavesAnotherControlsPrinterAlone();
    void DestroyedPrinterDetachesTheControl();
    void PageSetterGoesToPagesInRange();
    void CurrentPageKeepsTheScrollPosition();
    void DocumentWithoutPagesShowsNothing();

    void PageNotificationsUseTheLow16Bits();
    void PendingPageIsShownAtPageWidthWhenReady();
    void ProgressNotificationsReachTheOwner();

    void PageIsFetchedOncePerPageChange();
    void PaintsPageFrameAndShadow();
};

void PreviewControlTest::initTestCase() {
    // Runs once, before the first test. The image sizes and the fitted zooms expected for A4 hold
    // only at the 96 pixels per inch set here.
    previewtest::UseTestPlatform();
}

// A4 at 96 pixels per inch; without a printer the page is 215.9 x 279.4
// units at one pixel per unit at 100 %. Four pixels each way are the frame.
void PreviewControlTest::ZoomLaysOutThePage_data() {
    QTest::addColumn<bool>("attached");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("imageSize");
    // The size comes from the unrounded page, about 793.70 x 1122.52 pixels, which is scaled,
    // rounded to the nearest pixel and then given the 4 frame pixels: 794 + 4 = 798 and 1123 + 4 =
    // 1127.
    QTest::newRow("A4 at 100") << true << 100 << QSize(798, 1127);
    QTest::newRow("A4 at 50") << true << 50 << QSize(401, 565);
    QTest::newRow("A4 at 2") << true << 2 << QSize(20, 26);
    // This row shows that scaling comes before rounding: 20 x 793.70 = 15874, plus 4 is 15878.
    // Scaling an already rounded 794 would end at 15884.
    QTest::newRow("A4 at 2000") << true << 2000 << QSize(15878, 22454);
    QTest::newRow("no printer at 100") << false << 100 << QSize(220, 283);
    // Half of 215.9 is 107.95, rounded to 108, and half of 279.4 is 139.7, rounded to 140; with
    // the frame that makes 112 x 144.
    QTest::newRow("no printer at 50") << false << 50 << QSize(112, 144);
}

void PreviewControlTest::ZoomLaysOutThePage() {
    QFETCH(bool, attached);
    QFETCH(int, zoom);
    QFETCH(QSize, imageSize);
    auto printer = MakeDocument(1);
    TQRPreview preview;
    if (attached)
        preview.SetReportPrinter(printer.get());
    // The zoom is set after attaching, so the layout under test is the one made for the page size
    // of the attached printer.
    preview.SetZoom(zoom);
    QCOMPARE(ImageSize(preview), imageSize);
    QCOMPARE(preview.Zoom(), zoom);
    QCOMPARE(preview.ZoomMode(), TQRPreview::zmFixed);
}

void PreviewControlTest::ZoomOutsideTheRangeIsIgnored_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("accepted");
    // The rows sit on both sides of each limit: 2 and 2000 are the smallest and largest zoom
    // accepted.
    QTest::newRow("1") << 1 << false;
    QTest::newRow("2") << 2 << true;
    QTest::newRow("2000") << 2000 << true;
    QTest::newRow("2001") << 2001 << false;
    QTest::newRow("negative") << -100 << false;
}

void PreviewControlTest::ZoomOutsideTheRangeIsIgnored() {
    QFETCH(int, zoom);
    QFETCH(bool, accepted);
    TQRPreview preview;
    preview.resize(800, 600);
    // Starting from a fit mode makes a rejected zoom visible twice over: neither the fitted
    // percentage nor the mode may change. An accepted one replaces both.
    preview.FitWidth();
    const int fitted = preview.Zoom();
    preview.SetZoom(zoom);
    QCOMPARE(preview.Zoom(), accepted ? zoom : fitted);
    QCOMPARE(preview.ZoomMode(), accepted ? TQRPreview::zmFixed : TQRPreview::zmFitWidth);
}

// In 800 x 600 the A4 page fits at 51 % (the width alone would allow 96);
// page width takes 90 % of the control with a printer, 95 % without.
void PreviewControlTest::FitModes_data() {
    QTest::addColumn<bool>("attached");
    QTest::addColumn<bool>("fitPage");
    QTest::addColumn<int>("zoom");
    // A whole page takes 95 % of each direction and the smaller zoom wins: 570 / 1122.52 gives 51
    // %, 760 / 793.70 gives 96 %.
    QTest::newRow("A4 whole page") << true << true << 51;
    // 90 % of 800 is 720, and 720 / 793.70 rounds to 91 %. The height plays no part, so the page
    // may run off the bottom.
    QTest::newRow("A4 page width") << true << false << 91;
    // Height decides here too: 570 / 279.4 is 204 %. In the next row 760 / 215.9 is 352 %.
    QTest::newRow("no printer whole page") << false << true << 204;
    QTest::newRow("no printer page width") << false << false << 352;
}

void PreviewControlTest::FitModes() {
    QFETCH(bool, attached);
    QFETCH(bool, fitPage);
    QFETCH(int, zoom);
    auto printer = MakeDocument(1);
    TQRPreview preview;
    preview.resize(800, 600);
    if (attached)
        preview.SetReportPrinter(printer.get());
    fitPage ? preview.FitPage() : preview.FitWidth();
    QCOMPARE(preview.Zoom(), zoom);
    QCOMPARE(preview.ZoomMode(), fitPage ? TQRPreview::zmFitPage : TQRPreview::zmFitWidth);
}

void PreviewControlTest::FitWithoutWidthKeepsZoomButRefitsLater() {
    auto printer = MakeDocument(1);
    TQRPreview preview;
    preview.SetReportPrinter(printer.get());
    // Shown before it is resized, because Qt holds back resize events from a hidden widget until
    // it is shown, and the refit at the end depends on one.
    preview.show();
    preview.resize(0, 600);
    preview.SetZoom(70);
    // With no width there is no zoom to work out, so 70 stays, yet the mode is still recorded.
    // That record is what lets the later resize arrive at 51 %.
    preview.FitPage();
    QCOMPARE(preview.Zoom(), 70);
    QCOMPARE(preview.ZoomMode(), TQRPreview::zmFitPage);
    preview.resize(800, 600);
    QCOMPARE(preview.Zoom(), 51);
}

void PreviewControlTest::ImageIsCentredWhereSmallerThanTheControl() {
    auto printer = MakeDocument(1);
    TQRPreview preview;
    preview.resize(1001, 600);
    preview.SetReportPrinter(printer.get());
    preview.SetZoom(100);
    // Half of 1001 - 798 = 203 is 101.5, cut to 101. The image is taller than the control, so it
    // starts at the top instead of at a negative offset.
    QCOMPARE(preview.PageImage()->pos(), QPoint(101, 0));
    QCOMPARE(preview.verticalScrollBar()->maximum(), 1127 - preview.viewport()->height());
    preview.SetZoom(50);
    // Now both directions have room: (1001 - 401) / 2 = 300 and (600 - 565) / 2 = 17.5, cut to 17.
    QCOMPARE(preview.PageImage()->pos(), QPoint(300, 17));
}

void PreviewControlTest::ResizeRefitsInTheFitModes() {
    auto printer = MakeDocument(1);
    TQRPreview preview;
    preview.SetReportPrinter(printer.get());
    preview.show();
    preview.resize(800, 600);
    preview.FitWidth();
    preview.resize(1600, 600);
    // 90 % of 1600 is 1440, and 1440 / 793.70 rounds to 181 %. The page is then 1437 pixels wide,
    // 1441 with the frame.
    QCOMPARE(preview.Zoom(), 181);
    QCOMPARE(ImageSize(preview).width(), 1441);
    // An explicit zoom leaves the fit mode, so the resize that follows must not touch it.
    preview.SetZoom(100);
    preview.resize(800, 600);
    QCOMPARE(preview.Zoom(), 100);
}

void PreviewControlTest::AttachShowsPageOneAndLinksThePrinter() {
    auto printer = MakeDocument(2);
    TQRPreview preview;
    preview.SetReportPrinter(printer.get());
    // The link runs both ways: the control knows its printer, and the printer points back at the
    // control through PreviewClient. Detaching has to undo both sides and drop the page.
    QCOMPARE(printer->PreviewClient.data(), &preview);
    QVERIFY(printer->PreviewOpen());
    QVERIFY(preview.PageImage()->PageReady());
    QCOMPARE(preview.PageImage()->PageNumber(), 1);
    preview.SetReportPrinter(nullptr);
    QVERIFY(printer->PreviewClient.isNull());
    QVERIFY(!printer->PreviewOpen());
    QVERIFY(!preview.PageImage()->PageReady());
}

void PreviewControlTest::AttachLeavesAnotherControlsPrinterAlone() {
    auto printer = MakeDocument(1);
    TQRPreview first;
    TQRPreview second;
    first.SetReportPrinter(printer.get());
    second.SetReportPrinter(printer.get());
    // The second control has taken over PreviewClient by now. A control that lets go may clear the
    // link only while it still points to itself, or it would cut off the other one.
    first.SetReportPrinter(nullptr);
    QCOMPARE(printer->PreviewClient.data(), &second);
    QVERIFY(printer->PreviewOpen());
}

void PreviewControlTest::DestroyedPrinterDetachesTheControl() {
    auto printer = MakeDocument(1);
    TQRPreview preview;
    preview.SetReportPrinter(printer.get());
    // Resetting the pointer calls Release() while the control is still attached, so the control
    // must forget the printer instead of keeping a dangling pointer.
    printer.reset();
    QCOMPARE(preview.ReportPrinter(), nullptr);
    QVERIFY(!preview.PageImage()->PageReady());
}

void PreviewControlTest::PageSetterGoesToPagesInRange() {
    auto printer = MakeDocument(3);
    TQRPreview preview;
    preview.resize(400, 300);
    preview.SetReportPrinter(printer.get());
    preview.SetZoom(100);
    preview.show();
    // Just below the first page, negative, and one past the last of three.
    for (const int ignored : {0, -1, 4}) {
        preview.SetPageNumber(ignored);
        QCOMPARE(preview.PageNumber(), 1);
    }
    // Both bars are moved away from 0 first; otherwise the check that a page change returns to the
    // top left corner would prove nothing.
    preview.verticalScrollBar()->setValue(200);
    preview.horizontalScrollBar()->setValue(50);
    preview.SetPageNumber(3);
    QCOMPARE(preview.PageNumber(), 3);
    QCOMPARE(preview.PageImage()->PageNumber(), 3);
    QCOMPARE(preview.verticalScrollBar()->value(), 0);
    QCOMPARE(preview.horizontalScrollBar()->value(), 0);
    QCOMPARE(ShownColour(preview, QPoint(400, 50)), PageColour(3).rgb());
}

void PreviewControlTest::CurrentPageKeepsTheScrollPosition() {
    auto printer = MakeDocument(2);
    TQRPreview preview;
    preview.resize(400, 300);
    preview.SetReportPrinter(printer.get());
    preview.SetZoom(100);
    preview.verticalScrollBar()->setValue(200);
    // Page 1 is already current, so setting it again must not be handled as a page change, which
    // would scroll back to 0.
    preview.SetPageNumber(1);
    QCOMPARE(preview.verticalScrollBar()->value(), 200);
}

void PreviewControlTest::DocumentWithoutPagesShowsNothing() {
    auto printer = MakeDocument(0);
    TQRPreview preview;
    preview.SetReportPrinter(printer.get());
    preview.SetPageNumber(1);
    // The page number reads 1 even with nothing to show, so PageReady() is what tells an empty
    // document from a displayed page.
    QVERIFY(!preview.PageImage()->PageReady());
    QCOMPARE(preview.PageNumber(), 1);
}

void PreviewControlTest::PageNotificationsUseTheLow16Bits() {
    TQRPreview preview;
    QList<int> pages;
    preview.OnPageAvailable = [&](TQRPreview* sender, int page) {
        QCOMPARE(sender, &preview);
        pages.append(page);
    };
    // 65537 is 0x10001, whose low 16 bits are 1; 0xFFFF must come out as 65535, not as -1. The 77
    // in the other parameter must have no effect.
    for (const WPARAM value : {WPARAM(65537), WPARAM(2), WPARAM(0xFFFF)})
        PostMessage(&preview, WM_QR_PAGES, value, 77);
    // Posted messages wait in the queue, so nothing reaches the handler before this call.
    QCoreApplication::processEvents();
    QCOMPARE(pages, (QList<int>{1, 2, 65535}));
}

// Page 3 is shown while still being drawn: notifications for pages 1 and 2
// only raise the event; the one for page 3 shows it at page width.
void PreviewControlTest::PendingPageIsShownAtPageWidthWhenReady() {
    auto printer = previewtest::StartDocument(3);
    TQRPreview preview;
    preview.resize(800, 600);
    preview.SetReportPrinter(printer.get());
    preview.SetZoom(100);
    preview.SetPageNumber(3);
    QCOMPARE(preview.PageNumber(), 3);
    QVERIFY(!preview.PageImage()->PageReady());
    QList<int> pages;
    preview.OnPageAvailable = [&](TQRPreview*, int page) {
        pages.append(page);
        // Checked inside the handler to fix the order: by the time the event for page 3 is raised,
        // the page is already held.
        QCOMPARE(preview.PageImage()->PageReady(), page == 3);
    };
    PostMessage(&preview, WM_QR_PAGES, 1, 0);
    PostMessage(&preview, WM_QR_PAGES, 2, 0);
    QCoreApplication::processEvents();
    QCOMPARE(preview.ZoomMode(), TQRPreview::zmFixed);
    // Starting page 4 finishes page 3, and the printer itself sends the notification; the ones for
    // pages 1 and 2 were posted by hand.
    printer->NewPage();
    QCoreApplication::processEvents();
    QCOMPARE(pages, (QList<int>{1, 2, 3}));
    QCOMPARE(preview.ZoomMode(), TQRPreview::zmFitWidth);
    QCOMPARE(preview.Zoom(), 91);
    QVERIFY(preview.PageImage()->PageReady());
}

void PreviewControlTest::ProgressNotificationsReachTheOwner() {
    auto printer = previewtest::StartDocument(1);
    TQRPreview preview;
    preview.SetReportPrinter(printer.get());
    QList<int> progress;
    preview.OnProgressUpdate = [&](TQRPreview*, int percent) { progress.append(percent); };
    // 35 comes by way of the printer, the second value straight from a posted message: 0x10064 has
    // 0x64, that is 100, in its low 16 bits.
    printer->SetProgressPercent(35);
    PostMessage(&preview, WM_QR_PROGRESS, 0x10064, 0);
    QCoreApplication::processEvents();
    QCOMPARE(progress, (QList<int>{35, 100}));
}

// Zooming, scrolling and repainting keep drawing the held page: once the
// printer has dropped its pages, a refetch would blank the page.
void PreviewControlTest::PageIsFetchedOncePerPageChange() {
    auto printer = MakeDocument(2);
    TQRPreview preview;
    preview.resize(600, 400);
    preview.SetReportPrinter(printer.get());
    preview.show();
    // From here on the printer has no page to give, so whatever is still drawn comes from the page
    // the control holds.
    printer->ResetDocument();
    preview.FitPage();
    preview.SetZoom(300);
    preview.verticalScrollBar()->setValue(500);
    preview.PageImage()->repaint();
    QVERIFY(preview.PageImage()->PageReady());
    // At 300 % this point is about (200, 33) on the page, inside the coloured band.
    QCOMPARE(ShownColour(preview, QPoint(600, 100)), PageColour(1).rgb());
    preview.SetPageNumber(2);
    QVERIFY(!preview.PageImage()->PageReady());
}

void PreviewControlTest::PaintsPageFrameAndShadow() {
    auto printer = MakeDocument(1);
    TQRPreview preview;
    preview.SetReportPrinter(printer.get());
    preview.SetZoom(50);
    const QImage shown = previewtest::DrawnPage(*preview.PageImage());
    // Taken from the widget's palette, since the corners that the shadow leaves free show the
    // widget's own background.
    const QRgb background = preview.PageImage()->palette().color(preview.PageImage()->backgroundRole()).rgb();
    QCOMPARE(shown.size(), QSize(401, 565));
    QCOMPARE(shown.pixel(200, 20), PageColour(1).rgb());
    QCOMPARE(shown.pixel(200, 300), Colour(Qt::white));
    QCOMPARE(shown.pixel(0, 300), Colour(Qt::black));
    // Across the 401 pixels, column 0 is the frame, 1 to 397 the page, 398 the frame again, and
    // 399 and 400 the shadow.
    QCOMPARE(shown.pixel(398, 300), Colour(Qt::black));
    QCOMPARE(shown.pixel(399, 300), Colour(Qt::black));
    QCOMPARE(shown.pixel(200, 563), Colour(Qt::black));
    // The shadow is set off from the left edge, so the bottom left corner keeps the background
    // colour.
    QCOMPARE(shown.pixel(0, 564), background);
    QCOMPARE(shown.pixel(1, 563), background);
}

QTEST_MAIN(PreviewControlTest)

#include "preview_control_test.moc"
