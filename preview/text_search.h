#pragma once

#include "document/word_search.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class TQRPrinter;

// Finds words in every page of a report printer's document without holding
// up the interface. Pages are fetched from the printer on the interface
// thread, a batch at a time (fetching is a read of bytes); reading their text
// and matching the words, the long part, runs on a worker thread. The search
// starts at a given page and wraps round, so hits near the page shown come
// first. Starting a new search or cancelling drops the old one: a batch still
// running on the worker stops at its next page and its result is ignored.
class TTextSearch : public QObject {
    Q_OBJECT

public:
    explicit TTextSearch(QObject* parent);
    ~TTextSearch() override;

    void Start(TQRPrinter* printer, const QStringList& words, int firstPage);
    void Cancel();

    bool Running() const { return m_running; }
    // Every hit found so far, by page, then line, then left to right.
    const std::vector<WordHit>& Hits() const { return m_hits; }
    int PagesSearched() const { return m_pagesSearched; }
    // Milliseconds since the search started.
    qint64 Elapsed() const { return m_clock.elapsed(); }

signals:
    // Hits were added (or the search was started anew with none).
    void HitsChanged();
    void Progress(int pagesSearched, int pageCount);
    void Finished();

private:
    struct Batch;
    void SearchNextBatch();
    void TakeBatch(const std::shared_ptr<Batch>& batch);
    int PageAt(int position) const;

    QPointer<TQRPrinter> m_printer;
    QStringList m_words;
    int m_pageCount = 0;
    int m_firstPage = 1;
    int m_nextPosition = 0;
    int m_pagesSearched = 0;
    bool m_running = false;
    std::vector<WordHit> m_hits;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    QElapsedTimer m_clock;
};
