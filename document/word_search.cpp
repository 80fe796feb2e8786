/*
 * Finds words in page text and gives the box of each hit. FindWords folds the words and each line
 * alike, searches the folded line and maps matches back to the unfolded line through the index
 * list from FoldLine, since folding can change lengths. SearchDocument visits the pages, runs
 * FindWords on each and gathers hits and damage in one result.
 */
#include "document/word_search.h"

#include "document/report_document.h"
#include "emf/format/metafile.h"

#include <algorithm>

using namespace storage;
using namespace emf;
using namespace platform;

namespace document {

namespace {

// A folded line and, for each of its characters, the index in the line of the
// character it came from.
struct FoldedLine {
    QString text;
    std::vector<int> from;
};

FoldedLine FoldLine(const QString& line) {
    FoldedLine folded;
    for (int i = 0; i < line.size();) {
        // A surrogate pair is folded as one piece, because half of it is not a character.
        int length = line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate() ? 2 : 1;
        QString piece = FoldForSearch(line.mid(i, length));
        folded.text += piece;
        // One entry per folded character keeps from as long as text, even where a piece folds to
        // none or several.
        folded.from.insert(folded.from.end(), size_t(piece.size()), i);
        i += length;
    }
    return folded;
}

QStringList FoldWords(const QStringList& words) {
    QStringList folded;
    // An empty word would match at every position, so blank words are dropped.
    for (const QString& word : words)
        if (QString w = FoldForSearch(word).trimmed(); !w.isEmpty())
            folded << w;
    return folded;
}

} // namespace

std::vector<WordHit> FindWords(const PageText& text, int32_t page, const QStringList& words) {
    QStringList folded = FoldWords(words);
    std::vector<WordHit> hits;
    for (size_t n = 0; n < text.lines.size(); ++n) {
        const TextLine& line = text.lines[n];
        FoldedLine foldedLine = FoldLine(line.text);
        std::vector<std::pair<int, int>> found; // character ranges in the line
        // Resuming one past each match finds overlaps: "ana" in "banana" matches at 1 and 3,
        // giving the ranges [1, 4) and [3, 6).
        for (const QString& word : folded)
            for (qsizetype at = foldedLine.text.indexOf(word); at >= 0;
                 at = foldedLine.text.indexOf(word, at + 1))
                found.emplace_back(foldedLine.from[size_t(at)],
                                   foldedLine.from[size_t(at + word.size() - 1)] + 1);
        // Matches were gathered word by word; sorting puts them in line order.
        std::sort(found.begin(), found.end());
        for (auto [first, last] : found)
            hits.push_back({page, int(n), LinePartBox(text, line, first, last)});
    }
    return hits;
}

DocumentSearch SearchDocument(ReportDocument& document, const QStringList& words,
                              const SearchProgress& progress) {
    DocumentSearch search;
    const int32_t count = document.PlausiblePageCount();
    auto step = [&](int32_t page) { return !progress || progress(page, count); };
    PageVisit visit;
    visit.page = [&](int32_t n, const TMetafile& page) {
        // Running out of memory costs only this page: it is recorded as damage and earlier hits
        // are kept.
        try {
            std::vector<WordHit> hits = FindWords(ReadPageText(page), n, words);
            search.hits.insert(search.hits.end(), hits.begin(), hits.end());
        } catch (const std::bad_alloc&) {
            search.damage.push_back({n, n, "page " + std::to_string(n) + ": out of memory"});
        }
        return step(n);
    };
    visit.damage = [&](const PageDamage& damage) {
        search.damage.push_back(damage);
        return step(damage.last);
    };
    search.stopped = document.VisitPages(1, count, visit).stopped;
    return search;
}

} // namespace document
