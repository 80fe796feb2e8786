// The preview's search over a report printer's document: every hit of every
// page in page order whatever page it starts from, its progress, the
// interface left free while pages are fetched, and a new search, another
// report or a printer gone putting an end to the old one.
#include "document/page_text.h"
#include "document/report_document.h"
#include "document/word_search.h"
#include "emf/format/metafile.h"
#include "preview/text_search.h"
#include "preview/text_selection.h"
#include "tests/preview/preview_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace platform;
using namespace emf;
using namespace storage;
using namespace document;
using namespace printer;
using namespace preview;

using previewtest::MakeDocument;
using previewtest::PageContent;

namespace {
constexpr int Pages = 7;

// The hits of each page found page by page, in page order.
std::vector<WordHit> HitsPageByPage(TQRPrinter& printer, const QStringList& words) {
    std::vector<WordHit> hits;
    for (int page = 1; page <= printer.TotalPages(); ++page) {
        const std::vector<WordHit> found =
            FindWords(ReadPageText(*printer.GetPageMetafile(page)), page, words);
        hits.insert(hits.end(), found.begin(), found.end());
    }
    return hits;
}

// Holds up every page fetch from the printer's document: another thread walks
// its first page and waits inside the walk, which holds the page lock, until
// let go (or for a bound, so that a fault fails the test instead of hanging
// it).
class FetchesHeldUp {
public:
    explicit FetchesHeldUp(TQRPrinter& printer) : m_document(printer.SharedDocument()) {
        m_thread = std::thread([this] { Hold(); });
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_holding; });
    }
    ~FetchesHeldUp() {
        Release();
        m_thread.join();
    }

    bool Holding() {
        std::lock_guard lock(m_mutex);
        return m_holding;
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    void Hold() {
        m_document->VisitPages(1, 1,
                               {[this](int32_t, const TMetafile&) {
                                    std::unique_lock lock(m_mutex);
                                    m_holding = true;
                                    m_changed.notify_all();
                                    m_changed.wait_for(
                                        lock, std::chrono::seconds(5), [this] { return m_released; });
                                    m_holding = false;
                                    return false;
                                },
                                [](const PageDamage&) { return false; }});
    }

    std::shared_ptr<ReportDocument> m_document;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
    std::thread m_thread;
};

bool SameHits(const std::vector<WordHit>& a, const std::vector<WordHit>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const WordHit& x, const WordHit& y) {
            return x.page == y.page && x.line == y.line && x.box == y.box;
        });
}
} // namespace

class TextSearchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { previewtest::UseTestPlatform(); }

    // Whichever page it starts from (wrapping past the last), the hits come
    // out in page, line and left-to-right order, and the last progress
    // report counts every page.
    void FindsEveryHitInPageOrder_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("firstPage");
        QTest::newRow("every line, from page 1") << "LISTING" << 1;
        QTest::newRow("every line, from the middle") << "listing" << 4;
        QTest::newRow("once a page, from the last") << "page" << Pages;
        QTest::newRow("nowhere") << "absent" << 3;
    }
    void FindsEveryHitInPageOrder() {
        QFETCH(QString, word);
        QFETCH(int, firstPage);
        auto printer = MakeDocument(Pages, {}, PageContent::Text);
        const std::vector<WordHit> expected = HitsPageByPage(*printer, {word});
        TextSearch search(nullptr);
        QSignalSpy progress(&search, &TextSearch::Progress);
        QSignalSpy finished(&search, &TextSearch::Finished);
        search.Start(printer.get(), {word}, firstPage);
        QVERIFY(finished.wait(20000));
        QVERIFY(!search.Running());
        QVERIFY(SameHits(search.Hits(), expected));
        QCOMPARE(progress.last(), (QList<QVariant>{Pages, Pages}));
        QCOMPARE(search.PagesSearched(), Pages);
    }

    // While a page fetch waits, the interface goes on: the search has
    // started and a timer fires; once the fetch goes on, every hit is found.
    void FetchingLeavesTheInterfaceFree() {
        auto printer = MakeDocument(Pages, {}, PageContent::Text);
        const std::vector<WordHit> expected = HitsPageByPage(*printer, {"listing"});
        FetchesHeldUp heldUp(*printer);
        TextSearch search(nullptr);
        QSignalSpy finished(&search, &TextSearch::Finished);
        search.Start(printer.get(), {"listing"}, 1);
        bool tickedWhileHeldUp = false;
        QTimer::singleShot(0, [&] { tickedWhileHeldUp = heldUp.Holding(); });
        QTRY_VERIFY(tickedWhileHeldUp || !heldUp.Holding());
        QVERIFY(tickedWhileHeldUp);
        QVERIFY(search.Running());
        heldUp.Release();
        QVERIFY(finished.wait(20000));
        QVERIFY(SameHits(search.Hits(), expected));
    }

    // The second search replaces the first, started while the first one's
    // worker waits in a fetch: the second's hits only, one end.
    void NewSearchCancelsTheOld() {
        auto printer = MakeDocument(Pages, {}, PageContent::Text);
        const std::vector<WordHit> expected = HitsPageByPage(*printer, {"page"});
        TextSearch search(nullptr);
        QSignalSpy finished(&search, &TextSearch::Finished);
        {
            FetchesHeldUp heldUp(*printer);
            search.Start(printer.get(), {"listing"}, 1);
            search.Start(printer.get(), {"page"}, 2);
        }
        QVERIFY(finished.wait(20000));
        QTest::qWait(100);
        QCOMPARE(finished.size(), 1);
        QVERIFY(SameHits(search.Hits(), expected));
    }

    // A printer released while the search runs ends it with what it found
    // (more pages than one batch fetches, so that a fetch meets it gone).
    void PrinterGoneEndsTheSearch() {
        const int pages = 60;
        auto printer = MakeDocument(pages, {}, PageContent::Text);
        TextSearch search(nullptr);
        QSignalSpy finished(&search, &TextSearch::Finished);
        search.Start(printer.get(), {"listing"}, 1);
        printer.reset();
        QVERIFY(finished.wait(20000));
        QVERIFY(search.PagesSearched() < pages);
    }

    // Another report loaded while the search's worker fetches pages: the old
    // document gives it no more pages, and the search of the new report (as
    // the window starts it) finds that report's hits only.
    void AnotherReportEndsTheOldDocument() {
        QTemporaryDir folder;
        const QString other = folder.filePath(QStringLiteral("other.qrp"));
        previewtest::WriteReport(other, 3, PageContent::Text);
        auto printer = MakeDocument(60, {}, PageContent::Text);
        TextSearch search(nullptr);
        QSignalSpy finished(&search, &TextSearch::Finished);
        search.Start(printer.get(), {"listing"}, 1);
        QTRY_VERIFY(search.PagesSearched() > 0);
        printer->LoadReportFile(other);
        const std::vector<WordHit> expected = HitsPageByPage(*printer, {"listing"});
        search.Start(printer.get(), {"listing"}, 1);
        QVERIFY(finished.wait(20000));
        QTest::qWait(100);
        QCOMPARE(finished.size(), 1);
        QVERIFY(SameHits(search.Hits(), expected));
        QCOMPARE(search.PagesSearched(), 3);
    }

    // A selection runs in reading order from one place to another: from
    // the start of the first line to the end of the second it reads as
    // those two lines; from the start to the end of the page as every line;
    // from a place to itself as nothing; within a line as the characters
    // between, whichever place comes first.
    void SelectionReadsAsLines() {
        auto printer = MakeDocument(1, {}, PageContent::Text);
        const PageText text = ReadPageText(*printer->GetPageMetafile(1));
        QVERIFY(text.lines.size() > 3);
        const QRectF first = text.lines[0].box, second = text.lines[1].box;
        const TextPlace start = PlaceAt(text, QPointF(first.left() - 1, first.top() - 1));
        const TextPlace end = PlaceAt(text, QPointF(second.right() + 1, second.center().y()));
        QCOMPARE(TextBetween(text, start, end), text.lines[0].text + '\n' + text.lines[1].text);
        QCOMPARE(BoxesBetween(text, start, end).size(), size_t(2));
        QStringList all;
        for (const TextLine& line : text.lines)
            all.append(line.text);
        QCOMPARE(TextBetween(text, {}, EndOfText(text)), all.join('\n'));
        QCOMPARE(TextBetween(text, end, end), QString());
        QCOMPARE(TextBetween(text, TextPlace{1, 5}, TextPlace{1, 2}), text.lines[1].text.mid(2, 3));
    }
};

QTEST_MAIN(TextSearchTest)

#include "text_search_test.moc"
