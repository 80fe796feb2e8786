#include "preview/text_search.h"

#include "printer/report_printer.h"

#include <algorithm>

using namespace printer;
using namespace document;
using namespace platform;

namespace preview {

namespace {
// The one search that runs.
constexpr int SearchKey = 0;

bool HitBefore(const WordHit& a, const WordHit& b) {
    if (a.page != b.page)
        return a.page < b.page;
    if (a.line != b.line)
        return a.line < b.line;
    return a.box.left() < b.box.left();
}
} // namespace

TextSearch::TextSearch(QObject* parent)
    : QObject(parent), m_jobs(
                           this,
                           [this](int, int) {
                               disconnect(m_printerGone);
                               emit Finished();
                           },
                           [this](int, const SearchedPages& searched) { Take(searched); }) {}

TextSearch::~TextSearch() {
    Cancel();
}

void TextSearch::Start(TQRPrinter* printer, const QStringList& words, int firstPage) {
    Cancel();
    m_hits.clear();
    m_pagesSearched = 0;
    m_pageCount = printer != nullptr && !words.isEmpty() ? printer->TotalPages() : 0;
    m_clock.start();
    emit HitsChanged();
    if (m_pageCount <= 0) {
        emit Finished();
        return;
    }
    const SearchOrder order{std::clamp(firstPage, 1, m_pageCount), m_pageCount};
    m_jobs.StartReporting(SearchKey, [document = printer->SharedDocument(), words,
                                      order](const std::atomic<bool>& cancel, const auto& report) {
        return SearchPages(cancel, report, document, words, order);
    });
    // The printer's end stops the worker, and the search ends with what it
    // found.
    m_printerGone = connect(printer, &QObject::destroyed, this, [this] { m_jobs.Stop(SearchKey); });
}

// The worker is told to stop and left to end on its own; nothing it still
// reports arrives here.
void TextSearch::Cancel() {
    m_jobs.Cancel(SearchKey);
    disconnect(m_printerGone);
}

void TextSearch::Take(const SearchedPages& searched) {
    m_pagesSearched += searched.pages;
    if (!searched.hits.empty()) {
        const auto at = std::lower_bound(m_hits.begin(), m_hits.end(), searched.hits.front(), HitBefore);
        const int index = int(at - m_hits.begin());
        m_hits.insert(at, searched.hits.begin(), searched.hits.end());
        emit HitsInserted(index, int(searched.hits.size()));
        emit HitsChanged();
    }
    emit Progress(m_pagesSearched, m_pageCount);
}

} // namespace preview
