// The page drawn off the interface thread: a heavy page shows as a blank page
// while the interface goes on, and whatever changes what the image shows
// cancels the drawing under way.
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "tests/preview/drawn_page.h"
#include "tests/preview/preview_fixture.h"

#include <QTest>
#include <QTimer>

#include <functional>

using namespace platform;
using namespace emf;
using namespace printer;
using namespace preview;

using previewtest::HeavyBlock;
using previewtest::PageContent;

Q_DECLARE_METATYPE(std::function<void(QPointer<TQRPreview>&)>)

namespace {
using Change = std::function<void(QPointer<TQRPreview>&)>;
constexpr std::chrono::minutes Generously{1};

QColor Shown(TQRPreviewImage& image, QPoint point) {
    return image.grab(QRect(point, QSize(1, 1))).toImage().pixelColor(0, 0);
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};
} // namespace

class PageDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void HeavyPageShowsBlankWhileTheInterfaceRunsThenLands();
    void PageChangeShowsTheNewPage();
    void ChangesOfWhatIsShownCancelTheDrawing_data();
    void ChangesOfWhatIsShownCancelTheDrawing();

private:
    // Page 1 heavy, page 2 light.
    previewtest::PrinterPtr m_heavy;
    QPointer<TQRPreview> m_preview;
    std::shared_ptr<const PageDrawing::Job> m_drawing;
};

void PageDrawingTest::initTestCase() {
    previewtest::UseTestPlatform();
    m_heavy = previewtest::MakeDocument({PageContent::Heavy, PageContent::Band});
}

// The heavy page at 100 % in a shown preview, its drawing under way.
void PageDrawingTest::init() {
    m_preview = new TQRPreview;
    m_preview->resize(1000, 800);
    m_preview->SetReportPrinter(m_heavy.get());
    m_preview->SetZoom(100);
    m_preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_preview));
    m_preview->PageImage()->repaint();
    m_drawing = m_preview->PageImage()->Drawing();
    QVERIFY(m_drawing != nullptr);
}

void PageDrawingTest::cleanup() {
    delete m_preview;
    if (m_drawing != nullptr)
        m_drawing->WaitEnded(Generously);
    m_drawing.reset();
}

// The interface thread's timer goes on ticking while the page draws, and the
// page shows white, framed and shadowed, without its content, until the
// drawing lands.
void PageDrawingTest::HeavyPageShowsBlankWhileTheInterfaceRunsThenLands() {
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 10, 60000);
    QVERIFY2(!m_drawing->WaitEnded(std::chrono::milliseconds(0)),
             "the heavy page was drawn too soon to tell");
    QCOMPARE(m_preview->PageImage()->Drawing(), m_drawing);
    TQRPreviewImage& image = *m_preview->PageImage();
    QCOMPARE(Shown(image, HeavyBlock.center()), QColor(Qt::white));
    QCOMPARE(Shown(image, QPoint(400, 50)), QColor(Qt::white));
    QCOMPARE(Shown(image, QPoint(0, 300)), QColor(Qt::black));
    QCOMPARE(Shown(image, QPoint(image.width() - 1, 300)), QColor(Qt::black));
    QCOMPARE(Shown(image, QPoint(400, image.height() - 3)), QColor(Qt::black));

    // When the drawing lands the image repaints by itself.
    PaintCounter counter(&image);
    QTRY_VERIFY_WITH_TIMEOUT(image.Drawing() == nullptr, 60000);
    QTRY_VERIFY(counter.paints > 0);
    const QImage drawn = previewtest::DrawnPage(image);
    QCOMPARE(drawn.pixel(HeavyBlock.center()), previewtest::HeavyColour().rgb());
    QCOMPARE(drawn.pixel(400, 50), previewtest::PageColour(1).rgb());
    QVERIFY(!m_drawing->Report().cancelled);
}

void PageDrawingTest::PageChangeShowsTheNewPage() {
    m_preview->SetPageNumber(2);
    const QImage shown = previewtest::DrawnPage(*m_preview->PageImage());
    QCOMPARE(shown.pixel(400, 50), previewtest::PageColour(2).rgb());
    QCOMPARE(shown.pixel(HeavyBlock.center()), QColor(Qt::white).rgb());
}

// The drawing stops at its next record: the player reports it cancelled,
// short of the page's records.
void PageDrawingTest::ChangesOfWhatIsShownCancelTheDrawing_data() {
    QTest::addColumn<Change>("change");
    QTest::newRow("page") << Change([](QPointer<TQRPreview>& preview) { preview->SetPageNumber(2); });
    QTest::newRow("zoom") << Change([](QPointer<TQRPreview>& preview) { preview->SetZoom(75); });
    QTest::newRow("fit") << Change([](QPointer<TQRPreview>& preview) { preview->FitPage(); });
    QTest::newRow("another report") << Change([](QPointer<TQRPreview>& preview) {
        static const previewtest::PrinterPtr other = previewtest::MakeDocument(1);
        preview->SetReportPrinter(other.get());
    });
    QTest::newRow("report let go") << Change(
        [](QPointer<TQRPreview>& preview) { preview->SetReportPrinter(nullptr); });
    QTest::newRow("closed") << Change([](QPointer<TQRPreview>& preview) { delete preview; });
}

void PageDrawingTest::ChangesOfWhatIsShownCancelTheDrawing() {
    QFETCH(Change, change);
    change(m_preview);
    QVERIFY(m_drawing->WaitEnded(Generously));
    const PlaybackReport report = m_drawing->Report();
    QVERIFY(report.cancelled);
    QVERIFY(report.stoppedEarly);
}

QTEST_MAIN(PageDrawingTest)

#include "page_drawing_test.moc"
