#pragma once

// Finding words in a report's text, ignoring case and accents, as a reader
// searching for "periodo" expects to find "Período".

#include "document/page_text.h"
#include "document/search_folding.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace storage {
struct PageDamage;
}

namespace document {

class ReportDocument;

// One place a word was found: the page, the line (an index into the page's
// PageText::lines) and the box of the word on the page in millimetres.
struct WordHit {
    int32_t page = 0;
    int line = 0;
    QRectF box;
};

// Every occurrence of any of the words in the page's lines, line by line and
// left to right. Words are folded here; blank ones are ignored.
std::vector<WordHit> FindWords(const PageText& text, int32_t page, const QStringList& words);

// Called after each page searched with its number and the number of pages;
// returns false to stop the search.
using SearchProgress = std::function<bool(int32_t page, int32_t pageCount)>;

struct DocumentSearch {
    std::vector<WordHit> hits;
    std::vector<storage::PageDamage> damage; // pages that could not be searched
    bool stopped = false;                    // the progress callback stopped the search
};

// Searches every page of the document, walking it once. Uses no widget, so
// it may run on a worker thread with a document of its own.
DocumentSearch SearchDocument(ReportDocument& document, const QStringList& words,
                              const SearchProgress& progress = {});

} // namespace document
