#pragma once

#include "document/word_search.h"

#include <QPromise>
#include <QStringList>

#include <memory>
#include <vector>

namespace document {
class ReportDocument;
}

namespace preview {

// What the find search's worker hands over at a time: a run of pages
// searched, in page order, and the hits on them in the order FindWords gives.
struct SearchedPages {
    int pages = 0;
    std::vector<document::WordHit> hits;
};

// The order in which a search of pageCount pages from firstPage goes: the
// page at each position, wrapping past the last page to page 1.
struct SearchOrder {
    int firstPage = 1;
    int pageCount = 0;
    int PageAt(int position) const { return (firstPage - 1 + position) % pageCount + 1; }
};

// On a worker: fetches every page of the document in the search's order,
// reads its text and finds the words, and reports the pages searched as it
// goes. A report never runs across the wrap (so its hits are one run in page
// order); one goes every ReportEveryMs, at the wrap, at the end, and as soon
// as the first hits are found. A page that cannot be read holds no text to
// find. Stops at the next page once the promise is cancelled.
void SearchPages(QPromise<SearchedPages>& promise, const std::shared_ptr<document::ReportDocument>& document,
                 const QStringList& words, SearchOrder order);

} // namespace preview
