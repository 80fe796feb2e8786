/*
 * Visits a range of pages in order, handing each page that can be read to one callback and each
 * run of lost pages to the other. WalkPages builds a PageWalker for a single Run, which follows
 * the forward links and, where they break, turns to WalkBackward. Both directions find records by
 * their heads, read through the m_reader block, and load a full page only in Take. A false from
 * either callback sets m_result.stopped, which ends further visits.
 */
#include "storage/page_walk.h"

#include "storage/page_list.h"
#include "storage/page_stream.h"
#include "storage/read_ahead.h"
#include "storage/record_fields.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace emf;
using namespace platform;

namespace storage {

// An empty result means that read finished, and the callers test for exactly that. Exceptions
// other than the three kinds caught here pass through.
std::string PageErrorMessage(int32_t pageNumber, const std::function<void()>& read) {
    try {
        read();
    } catch (const EPageDamaged& error) {
        return error.what();
    } catch (const Exception& error) {
        return "page " + std::to_string(pageNumber) + ": " + error.what();
    } catch (const std::bad_alloc&) {
        return "page " + std::to_string(pageNumber) + ": out of memory";
    }
    return {};
}

// The walk over one page list; a friend of the list for its record steps.
class PageWalker {
public:
    PageWalker(TQRPageList& list, int32_t first, int32_t last, const PageVisit& visit)
        : m_list(list), m_first(std::max(first, 1)), m_last(last), m_visit(visit) {}

    PageWalkResult Run() {
        std::lock_guard guard(m_list.PageLock);
        if (!m_list.PageStream())
            return m_result;
        m_last = std::min(m_last, m_list.StoredPages());
        m_size = m_list.Stream().Size();
        m_reader.emplace(m_list.Stream());
        int32_t lostFrom = WalkForward();
        if (!m_result.stopped && lostFrom <= m_last)
            WalkBackward(lostFrom);
        m_list.Stream().Seek(m_list.m_header.Length, soFromBeginning);
        return m_result;
    }

private:
    using RecordHead = TQRPageList::RecordHead;

    bool Stopped(bool go) {
        m_result.stopped = m_result.stopped || !go;
        return m_result.stopped;
    }

    void Lose(int32_t first, int32_t last, const std::string& message) {
        // A run that begins before the range is cut to it: with m_first 5, a run of 3 to 7 is
        // reported as 5 to 7.
        first = std::max(first, m_first);
        if (first <= last && !m_result.stopped)
            Stopped(m_visit.damage({first, last, message}));
    }

    // Reads the record at start as page n and hands it on.
    void Take(int32_t start, int32_t n) {
        std::unique_ptr<TMetafile> page;
        std::string error = PageErrorMessage(n, [&] {
            m_list.Stream().Seek(start, soFromBeginning);
            page = m_list.ReadPageRecord(n, m_size);
        });
        // Called outside PageErrorMessage, so an exception from the visitor ends the walk instead
        // of being reported as page damage.
        if (error.empty())
            Stopped(m_visit.page(n, *page));
        else
            Lose(n, n, error);
    }

    // Gives no head when the read fails. Each call overwrites m_breakMessage, so a success clears
    // it.
    std::optional<RecordHead> HeadAt(int32_t start, int32_t n) {
        std::optional<RecordHead> head;
        m_breakMessage =
            PageErrorMessage(n, [&] { head = m_list.ReadRecordHead(*m_reader, start, m_size, n); });
        return head;
    }

    // Follows the forward links from the first record, reading pages from
    // m_first on. Returns the first page the links do not reach (m_last + 1
    // when they reach every one), with m_breakMessage saying why.
    int32_t WalkForward() {
        int32_t start = m_list.m_header.Length;
        for (int64_t at = 1; at <= m_last; ++at) {
            const auto n = int32_t(at);
            std::optional<RecordHead> head = HeadAt(start, n);
            if (!head || head->number != n) {
                m_breakMessage = EPageDamaged(n).what();
                return n;
            }
            // A record starting at 128 must end at 140 or later, but within the stream. The
            // minimum makes start grow each round, so the loop ends however many pages the header
            // claims.
            bool linkHolds = head->end >= start + RecordFieldsSize && head->end <= m_size;
            if (!linkHolds)
                return n >= m_first ? n : n + 1;
            if (n >= m_first) {
                Take(start, n);
                if (m_result.stopped)
                    return m_last + 1;
            }
            start = head->end;
        }
        if (m_last == m_list.StoredPages())
            CountRecordsBeyond(start);
        return m_last + 1;
    }

    // With 3 pages in the header and intact records 4 and 5 behind them, the count is 2. The first
    // record that does not fit ends the count without being reported as damage.
    void CountRecordsBeyond(int32_t start) {
        for (int32_t number = m_last + 1; start <= m_size - RecordFieldsSize; ++number) {
            std::optional<RecordHead> head = HeadAt(start, number);
            if (!head || head->number != number || head->end < start + RecordFieldsSize || head->end > m_size)
                break;
            ++m_result.recordsBeyondCount;
            start = head->end;
        }
    }

    // From the last record back along the back links to the record after
    // page lostFrom, then reads the pages found in order; what lies between
    // (and past the last record, when the count claims more) is lost.
    void WalkBackward(int32_t lostFrom) {
        // Copied before FindBackward runs, because its HeadAt calls overwrite m_breakMessage. The
        // message is empty when the head was readable but its link was not usable.
        std::string why = m_breakMessage.empty() ? EPageDamaged(lostFrom).what() : m_breakMessage;
        std::vector<std::pair<int32_t, int32_t>> found = FindBackward(lostFrom); // page, start; highest first
        if (found.empty()) {
            Lose(lostFrom, m_last, why);
            return;
        }
        // If the links break at page 4 of 10 and the back links reach 7, found holds 10, 9, 8, 7:
        // pages 4 to 6 go out as one run, then the reverse loop takes 7 to 10.
        Lose(lostFrom, found.back().first - 1, why);
        for (auto record = found.rbegin(); record != found.rend() && !m_result.stopped; ++record)
            if (record->first >= m_first)
                Take(record->second, record->first);
        int32_t highest = found.front().first;
        if (highest < m_last)
            Lose(highest + 1, m_last, EPageDamaged(highest + 1).what());
    }

    std::vector<std::pair<int32_t, int32_t>> FindBackward(int32_t lostFrom) {
        std::vector<std::pair<int32_t, int32_t>> found;
        const int32_t headerLength = m_list.m_header.Length;
        if (m_size < headerLength + RecordFieldsSize + 4)
            return found;
        int32_t start = 0;
        // PageErrorMessage only turns a failed read into an empty list here; its text is dropped,
        // so page number 0 is never shown.
        if (!PageErrorMessage(0, [&] {
                 m_list.Stream().Seek(m_size - 4, soFromBeginning);
                 start = m_list.Stream().ReadInt32();
             }).empty())
            return found;
        std::optional<RecordHead> head = HeadAt(start, m_last);
        // Caps the steps at the records that could fit: a 1000-byte stream with a 128-byte header
        // allows 872 / 12 = 72.
        for (int32_t steps = (m_size - headerLength) / RecordFieldsSize; head && steps > 0; --steps) {
            if (head->number <= lostFrom)
                break;
            if (head->number <= m_last)
                found.emplace_back(head->number, start);
            int32_t previous = head->previousStart;
            if (start <= headerLength || previous > start - RecordFieldsSize)
                break;
            // The number must be exactly one lower, so a back link that lands on anything else
            // ends the search and keeps the records found so far.
            std::optional<RecordHead> previousHead = HeadAt(previous, head->number - 1);
            if (!previousHead || previousHead->number != head->number - 1)
                break;
            start = previous;
            head = previousHead;
        }
        return found;
    }

    TQRPageList& m_list;
    const int32_t m_first;
    int32_t m_last;
    const PageVisit& m_visit;
    int32_t m_size = 0;
    std::optional<ReadAhead> m_reader; // the record heads, read a block at a time
    std::string m_breakMessage;
    PageWalkResult m_result;
};

PageWalkResult WalkPages(TQRPageList& list, int32_t first, int32_t last, const PageVisit& visit) {
    return PageWalker(list, first, last, visit).Run();
}

} // namespace storage
