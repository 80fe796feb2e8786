/*
 * Walks the pages in search order and gathers hits until a batch is due, then hands the batch to
 * the promise. Each page's metafile is fetched, read and freed before the next one. Cancellation
 * is looked at between pages, and a batch not yet reported is then dropped.
 */
#include "preview/page_search_worker.h"

#include "document/page_text.h"
#include "document/report_document.h"
#include "emf/format/metafile.h"

#include <QElapsedTimer>

#include <utility>

using namespace document;
using namespace storage;
using namespace emf;
using namespace platform;

namespace preview {

namespace {
// Often enough for the progress and the count to move smoothly, seldom
// enough that the interface thread does little for each report.
constexpr qint64 ReportEveryMs = 100;

std::vector<WordHit> FindOnPage(ReportDocument& document, int page, const QStringList& words) {
    try {
        const std::unique_ptr<TMetafile> metafile = document.Page(page);
        return metafile != nullptr ? FindWords(ReadPageText(*metafile), page, words) : std::vector<WordHit>{};
    } catch (const std::exception&) {
        return {};
    }
}
} // namespace

void SearchPages(QPromise<SearchedPages>& promise, const std::shared_ptr<ReportDocument>& document,
                 const QStringList& words, SearchOrder order) {
    SearchedPages pending;
    bool hitsReported = false;
    QElapsedTimer sinceReport;
    sinceReport.start();
    // With no pages the body never runs, which keeps PageAt from dividing by zero.
    for (int position = 0; position < order.pageCount && !promise.isCanceled(); ++position) {
        const int page = order.PageAt(position);
        std::vector<WordHit> found = FindOnPage(*document, page, words);
        pending.hits.insert(pending.hits.end(), found.begin(), found.end());
        ++pending.pages;
        const bool firstHits = !hitsReported && !pending.hits.empty();
        // Reaching the last page number closes the batch before the wrap: from page 3 of 5 the
        // order is 3, 4, 5, 1, 2, and batches end at least at 5 and at 2.
        if (firstHits || page == order.pageCount || position + 1 == order.pageCount ||
            sinceReport.elapsed() >= ReportEveryMs) {
            hitsReported = hitsReported || firstHits;
            promise.addResult(std::exchange(pending, {}));
            sinceReport.restart();
        }
    }
}

} // namespace preview
