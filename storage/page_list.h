#pragma once

#include "emf/format/metafile.h"
#include "storage/page_damaged.h"
#include "storage/page_index.h"
#include "storage/report_header.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace storage {

class TQRStream;
class ReadAhead;

// The pages of one document, kept in one page stream in the layout of a
// saved-report file: a header, then one record per page, each
//   page number (i32) | forward link (i32): offset just past the record |
//   page data | back link (i32): offset of the record's own start.
// Page data is the page's EMF, or, when pages are compressed, its length L
// (i32) followed by the splay-tree code of its L bytes. Pages are found by
// walking the record links from the stream's position (between operations
// always the start of a record or the end of the stream), with direct jumps
// to the first and last pages; no page is kept. A walk reads the stream in
// blocks (ReadAhead) and notes what it reads in an index (PageIndex): where
// each record starts and which neighbours link to each other both ways. A
// later walk crosses those known steps in memory, so it ends where a walk
// through the file would, only sooner. A report read from a file of many
// pages has its index filled by a thread of the list's own, which walks
// forward from the first record a batch of records at a time, taking the
// page lock (when no page operation holds it) and then the stream's lock,
// and giving the stream back at the position it found.
//
// Damaged files: every link followed is checked to lie inside the stream
// and to advance in the walk direction, and each record reached must carry
// the next page number in turn; a page that cannot be reached or whose
// record does not hold together raises EPageDamaged ("Page %s is missing or
// damaged"). After any failed fetch the position is set back to the first
// record, so the next fetch finds its way.
//
// Ownership of the page stream: the list owns the stream attached to it and
// destroys it with itself or when ReadReportFile replaces it. The owner
// attaches a fresh stream with SetPageStream before appending pages, and
// takes a stream over (for instance the one ReadReportFile opened) with
// TakePageStream, which detaches it. Attaching, taking or replacing the
// stream, and destroying the list, first stop the index thread; the caller
// must not hold the page lock then.
//
// Threads: FetchPage (and a walk of page_walk.h) may run on any thread while
// the owner works on the list from its own. Everything that changes what a
// fetch reads (the stream, its position, the page count, the header, the
// compression, the index) takes the page lock, so a fetch sees the list
// before or after the change, never in between; a fetch under way delays an
// owner's change by at most that one page. The getters are for the owner's
// thread.
class TQRPageList {
public:
    TQRPageList();
    virtual ~TQRPageList();
    TQRPageList(const TQRPageList&) = delete;
    TQRPageList& operator=(const TQRPageList&) = delete;

    TQRStream* PageStream() const { return m_pageStream.get(); }
    // Attaches a stream (destroying one attached before). A stream attached
    // this way holds a document produced here, so its header is the 128-byte
    // one.
    void SetPageStream(std::unique_ptr<TQRStream> stream);
    std::unique_ptr<TQRStream> TakePageStream();

    // How pages are written by AppendPage and decoded by FetchPage; chosen by
    // the owner, never taken from a file.
    bool CompressPages() const { return m_compressPages; }
    void SetCompressPages(bool compress);
    int32_t StoredPages() const { return m_storedPages; }
    // The header found by ReadReportFile, or the one StoreHeader last wrote.
    const ReportFileHeader& FileHeader() const { return m_header; }

    // Sets StoredPages to 0; the index is forgotten.
    void ResetPages();
    void LockPages() { PageLock.lock(); }
    void UnlockPages() { PageLock.unlock(); }

    // Stores the metafile as page StoredPages + 1; the metafile stays the
    // caller's. An empty metafile is refused ("Metafile is not valid"). When
    // storing fails the list is as it was before the call.
    void AppendPage(const emf::TMetafile& metafile);
    // A new metafile holding the page, or nullptr when the number is outside
    // 1..StoredPages or no stream is attached. Raises the loader's errors
    // ("Metafile is not valid", "Stream read error") and EPageDamaged.
    std::unique_ptr<emf::TMetafile> FetchPage(int32_t pageNumber);
    // Rewrites the header with the final page count.
    void CommitHeader();
    // Makes the named file the page stream (any attached stream is destroyed
    // first) and reads its page count. Raises "Cannot open file %s", and
    // "Stream read error" for a file too short to hold a page.
    void ReadReportFile(const std::string& fileName);
    // Writes the whole page stream to the named file through a temporary file
    // in its folder that replaces it only when every byte is written. Raises
    // "Cannot create file %s" (among other causes when the file is the one the
    // document is read from) and "Cannot write file %s"; an existing file is
    // then left as it was.
    void WriteReportFile(const std::string& fileName);

    // Waits until the index thread has gone through the report (or stopped at
    // a damaged record); returns at once when none runs.
    void WaitForIndex();

private:
    friend class PageWalker; // reads pages in order with one walk (page_walk.h)

    int32_t DetectHeaderLength();
    void ParseHeader();
    void StoreHeader();
    void SeekFirstRecord();
    void SeekLastRecord();
    void SeekPageRecord(int32_t pageNumber, int32_t streamSize);
    void OpenRecord();
    void CloseRecord();

    TQRStream& Stream() const;
    void WritePageData(const emf::TMetafile& metafile);
    // The fields around the start of a record: its page number and forward
    // link, and the back link of the record before it.
    struct RecordHead {
        int32_t number;
        int32_t end;
        int32_t previousStart;
    };
    // Raises EPageDamaged unless a whole record fits at start.
    void CheckRecordFits(int32_t start, int32_t streamSize, int32_t pageNumber) const;
    RecordHead ReadRecordHead(ReadAhead& reader, int32_t start, int32_t streamSize, int32_t pageNumber);
    void WalkTo(ReadAhead& reader, int32_t pageNumber, int32_t start, RecordHead head, int32_t streamSize);
    void NoteStep(int32_t page, int32_t start, const RecordHead& head, int32_t nextPage, int32_t next,
                  const RecordHead& nextHead);
    void StartIndexing();
    void StopIndexing();
    void IndexRecords();
    bool IndexBatch(ReadAhead& reader, int32_t& page, int32_t& start, int32_t lastPage);
    std::unique_ptr<emf::TMetafile> ReadPageRecord(int32_t pageNumber, int32_t streamSize);
    std::unique_ptr<emf::TMetafile> DecodePageData(int32_t pageNumber, int32_t dataEnd);

    std::recursive_mutex PageLock;
    bool m_compressPages = false;
    int32_t m_storedPages = 0;
    std::unique_ptr<TQRStream> m_pageStream;
    ReportFileHeader m_header;
    int32_t m_recordStart = 0;  // of the record being appended
    int32_t m_linkPosition = 0; // of its forward link
    PageIndex m_index;
    std::thread m_indexer;
    std::atomic<bool> m_stopIndexing{false};
    // The index thread waits for the first page fetched after opening (its
    // reads go first) and gives way to every fetch waiting for the lock.
    void PageFetched();
    bool WaitForFirstFetch();
    std::atomic<int> m_fetchesWaiting{0};
    std::mutex m_firstFetchMutex;
    std::condition_variable m_firstFetchDone;
    bool m_firstFetched = false;
};

} // namespace storage
