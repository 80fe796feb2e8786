#pragma once

#include "document/word_search.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <vector>

namespace printer {
class TQRPrinter;
}
template <typename T> class QFutureWatcher;

namespace preview {

struct SearchedPages;

// Finds words in every page of a report printer's document without holding
// up the interface. A worker thread fetches the pages from the printer's
// held document, reads their text and matches the words
// (page_search_worker.h); this side gathers what it reports. The search
// starts at a given page and wraps round, so hits near the page shown come
// first. Starting a new search, cancelling, or the printer's end drops the
// old one: its worker stops at its next page and what it still reports is
// ignored. The worker holds the document it searches, so it needs nothing
// of this object or of the printer; once the printer lets that document go
// (another report loaded), the worker finds no more pages.
class TextSearch : public QObject {
    Q_OBJECT

public:
    explicit TextSearch(QObject* parent);
    ~TextSearch() override;

    void Start(printer::TQRPrinter* printer, const QStringList& words, int firstPage);
    void Cancel();

    bool Running() const { return m_watcher != nullptr; }
    // Every hit found so far, by page, then line, then left to right.
    const std::vector<document::WordHit>& Hits() const { return m_hits; }
    int PagesSearched() const { return m_pagesSearched; }
    // Milliseconds since the search started.
    qint64 Elapsed() const { return m_clock.elapsed(); }

signals:
    // `count` hits were put in at index `at` of Hits(), before the hits that
    // stood there (hits of pages before the first searched come in last).
    void HitsInserted(int at, int count);
    // Hits were added (or the search was started anew with none).
    void HitsChanged();
    void Progress(int pagesSearched, int pageCount);
    void Finished();

private:
    void Take(const SearchedPages& searched);
    void End();

    int m_pageCount = 0;
    int m_pagesSearched = 0;
    std::vector<document::WordHit> m_hits;
    QFutureWatcher<SearchedPages>* m_watcher = nullptr;
    QElapsedTimer m_clock;
};

} // namespace preview
