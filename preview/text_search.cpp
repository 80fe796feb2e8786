#include "preview/text_search.h"

#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "printer/report_printer.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {
// A batch ends after this many pages or this long a fetch, whichever first,
// so the interface thread is never held long and the worker gets work
// enough to make the hand-over worth it.
constexpr int BatchPages = 24;
constexpr qint64 BatchFetchMs = 12;

bool HitBefore(const WordHit& a, const WordHit& b) {
    if (a.page != b.page)
        return a.page < b.page;
    if (a.line != b.line)
        return a.line < b.line;
    return a.box.left() < b.box.left();
}
} // namespace

struct TTextSearch::Batch {
    std::vector<std::pair<int, std::unique_ptr<TMetafile>>> pages;
    std::vector<WordHit> hits;
};

TTextSearch::TTextSearch(QObject* parent) : QObject(parent) {}

TTextSearch::~TTextSearch() {
    Cancel();
}

void TTextSearch::Start(TQRPrinter* printer, const QStringList& words, int firstPage) {
    Cancel();
    m_hits.clear();
    m_printer = printer;
    m_words = words;
    m_pageCount = printer != nullptr && !words.isEmpty() ? printer->TotalPages() : 0;
    m_firstPage = std::clamp(firstPage, 1, std::max(1, m_pageCount));
    m_nextPosition = 0;
    m_pagesSearched = 0;
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    m_running = true;
    m_clock.start();
    emit HitsChanged();
    SearchNextBatch();
}

void TTextSearch::Cancel() {
    if (m_cancelled)
        m_cancelled->store(true);
    m_running = false;
}

// Position 0 is the first page searched; the order wraps past the last page.
int TTextSearch::PageAt(int position) const {
    return (m_firstPage - 1 + position) % m_pageCount + 1;
}

// Fetches a batch (never across the wrap, so that its hits are one run in
// page order) and hands it to the worker.
void TTextSearch::SearchNextBatch() {
    if (m_printer == nullptr || m_nextPosition >= m_pageCount) {
        m_running = false;
        emit Finished();
        return;
    }
    auto batch = std::make_shared<Batch>();
    QElapsedTimer fetching;
    fetching.start();
    do {
        const int page = PageAt(m_nextPosition++);
        try {
            batch->pages.emplace_back(page, m_printer->GetPageMetafile(page));
        } catch (const std::exception&) {
            // A page that cannot be read holds no text to find.
        }
        if (PageAt(m_nextPosition - 1) == m_pageCount)
            break;
    } while (m_nextPosition < m_pageCount && int(batch->pages.size()) < BatchPages &&
             fetching.elapsed() < BatchFetchMs);
    const int pagesInBatch = m_nextPosition - m_pagesSearched;
    auto* watcher = new QFutureWatcher<void>(this);
    connect(
        watcher, &QFutureWatcher<void>::finished, this,
        [this, watcher, batch, pagesInBatch, cancelled = m_cancelled] {
            watcher->deleteLater();
            if (cancelled->load())
                return;
            m_pagesSearched += pagesInBatch;
            TakeBatch(batch);
        });
    watcher->setFuture(QtConcurrent::run([batch, words = m_words, cancelled = m_cancelled] {
        for (auto& [page, metafile] : batch->pages) {
            if (cancelled->load())
                return;
            if (metafile == nullptr)
                continue;
            try {
                std::vector<WordHit> found = FindWords(ReadPageText(*metafile), page, words);
                batch->hits.insert(batch->hits.end(), found.begin(), found.end());
            } catch (const std::exception&) {
                // As above: an unreadable page has nothing to find.
            }
            metafile.reset();
        }
    }));
}

void TTextSearch::TakeBatch(const std::shared_ptr<Batch>& batch) {
    if (!batch->hits.empty()) {
        const auto at = std::lower_bound(m_hits.begin(), m_hits.end(), batch->hits.front(), HitBefore);
        m_hits.insert(at, batch->hits.begin(), batch->hits.end());
        emit HitsChanged();
    }
    emit Progress(m_pagesSearched, m_pageCount);
    SearchNextBatch();
}
