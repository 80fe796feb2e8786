// How the preview window shows its pages: each page at its own size, pages
// drawn once and kept, the place kept across zooms, and the views out of
// sight until asked for (continuous pages, page pictures, turned pages).
#include "preview/page_overlay.h"
#include "preview/page_picture_copy.h"
#include "preview/page_text_commands.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/standard_preview.h"
#include "preview/thumbnail_pane.h"
#include "tests/preview/drawn_page.h"
#include "tests/preview/preview_fixture.h"
#include "tests/preview/shown_window.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace printer;
using namespace preview;

using previewtest::MakeDocument;
using previewtest::PageContent;
using previewtest::PrinterPtr;

namespace {
using Window = previewtest::ShownWindow;

// A page of `widthMm` x `heightMm` drawn on a 300 dpi device, with a black
// disc of 800 device pixels across at (200, 300).
std::vector<uint8_t> DiscPage(int widthMm, int heightMm) {
    return qrvtest::BlackShapesPage(widthMm, heightMm,
                                    {{qrvtest::BlackShape::Kind::Ellipse, {200, 300, 1000, 1100}}});
}

// A4 portrait, A4 landscape, then a page of 100 x 150 mm, loaded from a file.
PrinterPtr MixedReport(const QTemporaryDir& folder) {
    const std::string file = folder.filePath(QStringLiteral("mixed.qrp")).toStdString();
    qrvtest::WriteFile(file, qrvtest::BuildQrp(qrvtest::ReportOfPages(
                                 {DiscPage(210, 297), DiscPage(297, 210), DiscPage(100, 150)}, false)));
    PrinterPtr printer(new TQRPrinter);
    printer->LoadReportFile(QString::fromStdString(file));
    return printer;
}

// The bounds of the black inside the page's frame.
QRect BlackInside(const QImage& page) {
    QRect bounds;
    for (int y = 4; y < page.height() - 6; ++y)
        for (int x = 4; x < page.width() - 6; ++x)
            if (qGray(page.pixel(x, y)) < 60)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int NonWhiteInMiddle(const QImage& page) {
    int found = 0;
    const QRect middle = QRect(QPoint(0, 0), page.size()).adjusted(20, 20, -20, -20);
    for (int y = middle.top(); y < middle.bottom(); ++y)
        for (int x = middle.left(); x < middle.right(); ++x)
            found += page.pixel(x, y) != qRgb(255, 255, 255);
    return found;
}

bool Near(QRgb shown, QColor wanted) {
    return std::abs(qRed(shown) - wanted.red()) < 40 && std::abs(qGreen(shown) - wanted.green()) < 40 &&
           std::abs(qBlue(shown) - wanted.blue()) < 40;
}
} // namespace

class PreviewViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { previewtest::UseTestPlatform(); }

    // At zoom 50 on 96 pixels per inch, plus 4 pixels of frame each way.
    void EachPageAtItsOwnSize_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QSize>("imageSize");
        QTest::newRow("A4 portrait, the paper") << 1 << QSize(401, 565);
        QTest::newRow("A4 landscape") << 2 << QSize(565, 401);
        QTest::newRow("100 x 150 mm") << 3 << QSize(193, 287);
    }
    void EachPageAtItsOwnSize() {
        QFETCH(int, page);
        QFETCH(QSize, imageSize);
        QTemporaryDir folder;
        PrinterPtr printer = MixedReport(folder);
        Window window(printer.get());
        window.Preview()->SetZoom(50);
        for (int next = 1; next < page; ++next)
            QTest::mouseClick(window->ToolButton2, Qt::LeftButton);
        QCOMPARE(window.Preview()->PageNumber(), page);
        QCOMPARE(window.Preview()->PageImage()->size(), imageSize);
        // The disc stays round: as wide as it is high.
        const QRect disc = BlackInside(previewtest::DrawnPage(*window.Preview()->PageImage()));
        QVERIFY2(std::abs(disc.width() - disc.height()) <= 2,
                 qPrintable(QStringLiteral("disc %1 x %2").arg(disc.width()).arg(disc.height())));
    }

    // The fit modes fit the page shown, a landscape page across its width.
    void FitWidthFitsThePageShown() {
        QTemporaryDir folder;
        PrinterPtr printer = MixedReport(folder);
        Window window(printer.get());
        QTest::mouseClick(window->ZoomToWidth, Qt::LeftButton);
        const int portrait = window.Preview()->Zoom();
        QTest::mouseClick(window->ToolButton2, Qt::LeftButton);
        QCOMPARE(window.Preview()->ZoomMode(), TQRPreview::zmFitWidth);
        QCOMPARE(window.Preview()->Zoom(), qRound(portrait * 210.0 / 297.0));
    }

    // A heavy page says it is on its way; drawn once, it shows at once on a
    // return, and at another zoom its old pixels stand in, scaled.
    void HeavyPageIsDrawnOnceAndKept() {
        auto printer = MakeDocument({PageContent::Band, PageContent::Heavy});
        TQRPreview preview;
        preview.resize(500, 500);
        preview.SetReportPrinter(printer.get());
        preview.SetZoom(50);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.SetPageNumber(2);
        TQRPreviewImage& image = *preview.PageImage();
        QVERIFY(image.Drawing() != nullptr);
        QVERIFY(NonWhiteInMiddle(image.grab().toImage()) > 0);
        previewtest::DrawnPage(image);
        QVERIFY(image.PageDrawn());

        preview.SetPageNumber(1);
        preview.SetPageNumber(2);
        image.grab();
        QVERIFY(image.Drawing() == nullptr);
        QVERIFY(image.PageDrawn());

        preview.SetZoom(60);
        const QImage meanwhile = image.grab().toImage();
        QVERIFY(image.Drawing() != nullptr);
        const QPoint inBlock = (previewtest::HeavyBlock.center() * 0.6);
        QVERIFY(Near(meanwhile.pixel(inBlock), previewtest::HeavyColour()));
        preview.SetZoom(50);
        image.grab();
        QVERIFY(image.PageDrawn());
    }

    // The zoom buttons keep the point in the middle of the view where it is.
    void ZoomButtonsKeepThePlace_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("real size") << "Zoom100";
        QTest::newRow("page width") << "ZoomToWidth";
    }
    void ZoomButtonsKeepThePlace() {
        QFETCH(QString, button);
        auto printer = MakeDocument(2, {}, PageContent::Text);
        Window window(printer.get());
        window.Preview()->SetZoom(150);
        window.Down()->setValue(window.Down()->maximum() / 2);
        const double place = window.PlaceInPage();
        QTest::mouseClick(window->findChild<QToolButton*>(button), Qt::LeftButton);
        QVERIFY(window.Preview()->Zoom() != 150);
        QVERIFY2(std::abs(window.PlaceInPage() - place) < 0.01,
                 qPrintable(QStringLiteral("%1 became %2").arg(place).arg(window.PlaceInPage())));
    }

    // The find bar takes room from the view, which keeps its place.
    void FindBarKeepsThePlace() {
        auto printer = MakeDocument(2, {}, PageContent::Text);
        Window window(printer.get());
        window.Down()->setValue(300);
        const int viewHeight = window.Preview()->viewport()->height();
        const double place = window.PlaceInPage(false);
        window.Key(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(window.Preview()->viewport()->height() < viewHeight);
        QVERIFY(std::abs(window.PlaceInPage(false) - place) < 0.005);
    }

    void SpaceScrollsAView() {
        auto printer = MakeDocument(2);
        Window window(printer.get());
        window.Preview()->SetZoom(200);
        window.Preview()->setFocus();
        QTest::keyClick(window.Preview(), Qt::Key_Space);
        QCOMPARE(window.Down()->value(), std::min(window.Down()->pageStep(), window.Down()->maximum()));
        QCOMPARE(window.Preview()->PageNumber(), 1);
        QTest::keyClick(window.Preview(), Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(window.Down()->value(), 0);
    }

    // C puts the pages one under another, scrolled through as one; the page
    // across the middle of the view is the page shown. The choice holds for
    // the next window.
    void ContinuousViewScrollsThroughThePages() {
        auto printer = MakeDocument(5);
        {
            Window window(printer.get());
            QVERIFY(!window.Preview()->Continuous());
            window.Key(Qt::Key_C);
            QVERIFY(window.Preview()->Continuous());
            QTest::mouseClick(window->ZoomFit, Qt::LeftButton);
            QCOMPARE(window.Preview()->PageNumber(), 1);
            QVERIFY(window.Down()->maximum() > 4 * window.Preview()->PageImage()->height());
            window.Down()->setValue(window.Down()->maximum() / 2);
            QCOMPARE(window.Preview()->PageNumber(), 3);
            QCOMPARE(window->StatusPanel(1)->text(), QStringLiteral("Page 3 of 5"));
            int othersShown = 0;
            for (TQRPreviewImage* other : window.Preview()->OtherPageImages())
                othersShown += other->isVisible() && other->PageReady() && other->PageNumber() != 3;
            QVERIFY(othersShown >= 1);
            QTest::mouseClick(window->LastPage, Qt::LeftButton);
            QCOMPARE(window.Preview()->PageNumber(), 5);
            QCOMPARE(window.Down()->value(), window.Down()->maximum());
        }
        {
            Window window(printer.get());
            QVERIFY(window.Preview()->Continuous());
            window.Key(Qt::Key_C);
        }
        Window window(printer.get());
        QVERIFY(!window.Preview()->Continuous());
    }

    // F9 shows a picture of every page, the page shown marked; a click goes
    // to the page.
    void ThumbnailsShowAndGoToPages() {
        auto printer = MakeDocument(4);
        Window window(printer.get());
        auto* pane = window->findChild<preview::ThumbnailPane*>();
        QVERIFY(pane != nullptr && !pane->isVisible());
        window.Key(Qt::Key_F9);
        QVERIFY(pane->isVisible());
        QCOMPARE(pane->count(), 4);
        QTRY_VERIFY(pane->item(0)->data(Qt::UserRole).toBool());
        QCOMPARE(pane->currentRow(), 0);
        const QRect third = pane->visualItemRect(pane->item(2));
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(window.Preview()->PageNumber(), 3);
        QCOMPARE(window->StatusPanel(1)->text(), QStringLiteral("Page 3 of 4"));
        window.Key(Qt::Key_PageDown);
        QCOMPARE(pane->currentRow(), 3);
        window.Key(Qt::Key_F9);
        QVERIFY(!pane->isVisible());
    }

    // Ctrl+Right and Ctrl+Left turn the page a quarter turn; the band along
    // the top of the page goes to its right side.
    void CtrlArrowsTurnThePage() {
        auto printer = MakeDocument(1);
        Window window(printer.get());
        window.Preview()->SetZoom(50);
        window.Key(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(window.Preview()->QuarterTurns(), 1);
        QCOMPARE(window.Preview()->PageImage()->size(), QSize(565, 401));
        const QImage turned = previewtest::DrawnPage(*window.Preview()->PageImage());
        QCOMPARE(turned.pixel(560 - 10, 200), previewtest::PageColour(1).rgb());
        // Marks over the page (hits, selection) turn with it.
        auto* overlay = window.Preview()->PageImage()->findChild<PageOverlay*>();
        QVERIFY(overlay != nullptr);
        const QRectF band = overlay->ToPixels(QRectF(0, 0, 210, 29.7));
        QVERIFY2(band.left() > 565 * 0.85 && band.height() > 390,
                 qPrintable(QStringLiteral("band at %1,%2 %3 x %4")
                                .arg(band.left())
                                .arg(band.top())
                                .arg(band.width())
                                .arg(band.height())));
        QVERIFY((overlay->ToMm(band.center()) - QPointF(105, 14.85)).manhattanLength() < 1);
        window.Key(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(window.Preview()->QuarterTurns(), 0);
        QCOMPARE(window.Preview()->PageImage()->size(), QSize(401, 565));
    }

    // Copies of a page draw it once at a time, at the page's own size.
    void CopyPageAsImageDrawsOncePerPage() {
        QTemporaryDir folder;
        PrinterPtr printer = MixedReport(folder);
        Window window(printer.get());
        QTest::mouseClick(window->ToolButton2, Qt::LeftButton);
        auto* tools = window->findChild<PageTextCommands*>();
        QApplication::clipboard()->clear();
        for (int copy = 0; copy < 5; ++copy)
            tools->CopyPageAsImage();
        QCOMPARE(tools->PictureCopy()->Drawing(), 1);
        QTRY_VERIFY(!QApplication::clipboard()->image().isNull());
        QCOMPARE(tools->PictureCopy()->Drawing(), 0);
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(1123, 794));
    }

    void F11GoesFullScreenAndBack() {
        auto printer = MakeDocument(1);
        Window window(printer.get());
        window.Key(Qt::Key_F11);
        QVERIFY(window->windowState() & Qt::WindowFullScreen);
        window.Key(Qt::Key_F11);
        QVERIFY(!(window->windowState() & Qt::WindowFullScreen));
    }
};

QTEST_MAIN(PreviewViewTest)
#include "preview_view_test.moc"
