// The page list's index thread: after a report of many pages is read from a
// file, it walks the record links forward from the first record, a batch of
// records at a time, so that the index knows every record start before the
// user asks for a far page.

#include "storage/page_list.h"
#include "storage/page_stream.h"
#include "storage/read_ahead.h"
#include "storage/record_fields.h"

#include <chrono>

using namespace emf;
using namespace platform;

namespace storage {

namespace {

// Reports of fewer pages are walked fast enough without an index thread.
constexpr int64_t IndexThreadPages = 1000;
// Records walked per hold of the locks: short enough that a page fetch never
// waits long for the thread, also when the file comes from disk.
constexpr int32_t RecordsPerBatch = 128;
// How long the thread waits for the first page to be fetched before it
// starts all the same.
constexpr std::chrono::milliseconds FirstFetchWait{2000};

} // namespace

void TQRPageList::StartIndexing() {
    int32_t size = Stream().Size();
    int64_t plausible =
        std::min<int64_t>(m_storedPages, (int64_t(size) - m_header.Length) / RecordFieldsSize + 1);
    if (plausible < IndexThreadPages)
        return;
    m_stopIndexing = false;
    m_indexer = std::thread([this] { IndexRecords(); });
}

void TQRPageList::StopIndexing() {
    m_stopIndexing = true;
    {
        std::lock_guard lock(m_firstFetchMutex);
        m_firstFetchDone.notify_all();
    }
    WaitForIndex();
}

void TQRPageList::PageFetched() {
    std::lock_guard lock(m_firstFetchMutex);
    if (m_firstFetched)
        return;
    m_firstFetched = true;
    m_firstFetchDone.notify_all();
}

// False when the thread was stopped meanwhile.
bool TQRPageList::WaitForFirstFetch() {
    std::unique_lock lock(m_firstFetchMutex);
    m_firstFetchDone.wait_for(lock, FirstFetchWait, [this] { return m_firstFetched || m_stopIndexing; });
    return !m_stopIndexing;
}

// Whoever waits for the index lets the thread start at once.
void TQRPageList::WaitForIndex() {
    PageFetched();
    if (m_indexer.joinable())
        m_indexer.join();
}

// Walks batch after batch until the last page, a damaged record or a stop,
// once the first page shown has been read straight from the file. The page
// lock is only tried, and not while a fetch waits for it, so that a page
// operation (or an owner holding the lock while it stops the thread) never
// waits for this one to start.
void TQRPageList::IndexRecords() {
    if (!WaitForFirstFetch())
        return;
    try {
        ReadAhead reader(Stream());
        int32_t page = 1, start = m_header.Length;
        int32_t lastPage = m_storedPages - 1; // the last page is reached directly
        for (bool more = true; more && !m_stopIndexing;) {
            if (m_fetchesWaiting > 0 || !PageLock.try_lock()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            std::lock_guard guard(PageLock, std::adopt_lock);
            more = IndexBatch(reader, page, start, lastPage);
        }
    } catch (...) {
        // A damaged record or a failed read ends the index where it is; a page
        // fetch past it meets the damage itself.
    }
}

// Walks from the record of page at start up to RecordsPerBatch records
// forward, holding the stream's lock and putting its position back; false
// when no record is left to walk.
bool TQRPageList::IndexBatch(ReadAhead& reader, int32_t& page, int32_t& start, int32_t lastPage) {
    if (page >= lastPage)
        return false;
    TQRStream& stream = Stream();
    stream.Lock();
    int32_t position = stream.Position();
    try {
        int32_t size = stream.Size();
        int32_t target = std::min(lastPage, page + std::min(RecordsPerBatch, lastPage - page));
        RecordHead head = ReadRecordHead(reader, start, size, target);
        if (head.number != page)
            throw EPageDamaged(target);
        m_index.Note(page, start);
        WalkTo(reader, target, start, head, size);
        page = target;
        start = stream.Position();
    } catch (...) {
        stream.Seek(position, soFromBeginning);
        stream.Unlock();
        throw;
    }
    stream.Seek(position, soFromBeginning);
    stream.Unlock();
    return page < lastPage;
}

} // namespace storage
