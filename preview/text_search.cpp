/*
 * Searches a document for words on a worker thread and merges the hits into one list sorted by
 * position. Start drops the search before it, hands the worker the printer's shared document and
 * listens through a watcher. Each batch the worker reports goes to Take, and End closes a search
 * that was not cancelled through Cancel. The watcher pointer doubles as the running flag.
 */
#include "preview/text_search.h"

#include "preview/page_search_worker.h"
#include "printer/report_printer.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace printer;
using namespace document;
using namespace platform;

namespace preview {

namespace {
// The sort order of m_hits; Take's binary search relies on it.
bool HitBefore(const WordHit& a, const WordHit& b) {
    if (a.page != b.page)
        return a.page < b.page;
    if (a.line != b.line)
        return a.line < b.line;
    return a.box.left() < b.box.left();
}
} // namespace

TextSearch::TextSearch(QObject* parent) : QObject(parent) {}

TextSearch::~TextSearch() {
    Cancel();
}

void TextSearch::Start(TQRPrinter* printer, const QStringList& words, int firstPage) {
    Cancel();
    m_hits.clear();
    m_pagesSearched = 0;
    // No printer or no words counts as zero pages, so the search finishes at once with an empty
    // list.
    m_pageCount = printer != nullptr && !words.isEmpty() ? printer->TotalPages() : 0;
    m_clock.start();
    emit HitsChanged();
    if (m_pageCount <= 0) {
        emit Finished();
        return;
    }
    const SearchOrder order{std::clamp(firstPage, 1, m_pageCount), m_pageCount};
    m_watcher = new QFutureWatcher<SearchedPages>(this);
    connect(m_watcher, &QFutureWatcher<SearchedPages>::resultReadyAt, this,
            [this](int index) { Take(m_watcher->resultAt(index)); });
    connect(m_watcher, &QFutureWatcher<SearchedPages>::finished, this, &TextSearch::End);
    // The printer's end stops the worker, and the search ends with what it
    // found.
    connect(printer, &QObject::destroyed, m_watcher, &QFutureWatcher<SearchedPages>::cancel);
    // The future is set after the signals are connected, so that no early result is missed.
    m_watcher->setFuture(QtConcurrent::run(
        [document = printer->SharedDocument(), words, order](QPromise<SearchedPages>& promise) {
            SearchPages(promise, document, words, order);
        }));
}

// The worker is told to stop and left to end on its own; nothing it still
// reports arrives here.
void TextSearch::Cancel() {
    if (m_watcher == nullptr)
        return;
    // Disconnecting comes first; otherwise a late finished signal would reach End and clear the
    // watcher of the next search.
    m_watcher->disconnect(this);
    m_watcher->cancel();
    m_watcher->deleteLater();
    m_watcher = nullptr;
}

void TextSearch::End() {
    m_watcher->deleteLater();
    // Cleared before Finished is sent, so a listener sees Running() as false and may start a new
    // search.
    m_watcher = nullptr;
    emit Finished();
}

void TextSearch::Take(const SearchedPages& searched) {
    m_pagesSearched += searched.pages;
    if (!searched.hits.empty()) {
        // Only the first hit's place is looked up and the batch goes in as one block, so it must
        // be sorted and must not straddle stored hits. With pages 5 and 6 stored, a batch from
        // page 2 goes in at index 0.
        const auto at = std::lower_bound(m_hits.begin(), m_hits.end(), searched.hits.front(), HitBefore);
        const int index = int(at - m_hits.begin());
        m_hits.insert(at, searched.hits.begin(), searched.hits.end());
        emit HitsInserted(index, int(searched.hits.size()));
        emit HitsChanged();
    }
    emit Progress(m_pagesSearched, m_pageCount);
}

} // namespace preview
