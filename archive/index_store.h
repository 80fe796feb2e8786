#pragma once

// Where the archive index lives: a SQLite database on one machine, or a
// PostgreSQL server shared by an office. Both hold one row per report (its
// path, the file's stamp, its pages and the pages lost) and one per page
// (its text, folded for searching as the document layer folds it), keyed by
// the machine that indexed it, the path and the page number. A report is
// written in one transaction, so a search sees it whole or not at all.
//
// Every failure raises IndexError, with a message naming the index.

#include "archive/search_query.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace archive {

// The failures a front end may put in words of its own; the rest are Other
// and say what failed in their detail.
enum class IndexFailure {
    Other,
    NoIndexYet,      // nothing indexed there yet
    Damaged,         // the index's files do not read as an index
    Busy,            // another qrptool index is writing it
    CannotOpen,      // the file, folder or server cannot be opened
    NoPermission,    // the system refuses this user the file or folder
    DiskFull,        // no room left on the disk (or the user's quota)
    NewerVersion,    // made by a newer qrptool
    OlderVersion,    // of an older version, which qrptool index upgrades
    ChangingTooFast, // written to faster than it can be read
    NotAnIndex,      // the folder or database holds something else
};

// The failure a system error number (errno) is: NoPermission, DiskFull, or
// otherwise.
IndexFailure FailureOfErrno(int number, IndexFailure otherwise = IndexFailure::Other);

class IndexError : public std::runtime_error {
public:
    // "INDEX: DETAIL".
    IndexError(const std::string& index, const std::string& detail,
               IndexFailure failure = IndexFailure::Other)
        : std::runtime_error(index + ": " + detail), m_index(index), m_detail(detail), m_failure(failure) {}
    // A message that names its index itself.
    explicit IndexError(const std::string& message) : std::runtime_error(message), m_detail(message) {}

    // The index named, empty when the message names it itself.
    const std::string& Index() const { return m_index; }
    const std::string& Detail() const { return m_detail; }
    IndexFailure Failure() const { return m_failure; }

private:
    std::string m_index;
    std::string m_detail;
    IndexFailure m_failure = IndexFailure::Other;
};

// What tells an unchanged file from a changed one.
struct FileStamp {
    int64_t size = 0;
    int64_t modifiedNs = 0; // modification time, nanoseconds since the epoch
    int64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

struct IndexedPage {
    int32_t number = 0;
    std::string text; // UTF-8, lines separated by '\n'
    int64_t words = 0;
    bool textCut = false; // the page holds more text than is kept (MaxPageText)
};

struct IndexedReport {
    std::string path; // absolute
    FileStamp stamp;
    int32_t pageCount = 0;          // as the report's header gives it
    std::vector<int32_t> lostPages; // pages that could not be read, ascending
    std::vector<IndexedPage> pages; // the pages that could, ascending
};

struct SearchHit {
    std::string machine;
    std::string path;
    int32_t page = 0;
    // A passage of the page around the words found, each found word between
    // the marks below, "…" where the page text is cut.
    std::string snippet;
};
inline constexpr char HitStart = '\x01';
inline constexpr char HitEnd = '\x02';

struct DamagedReport {
    std::string machine;
    std::string path;
    std::vector<int32_t> lostPages;
};

struct IndexStats {
    int64_t reports = 0;
    int64_t pages = 0;
    int64_t words = 0;
    int64_t bytesOnDisk = 0;
    std::string lastRun; // what RecordRun last stored, empty before the first run
    std::vector<DamagedReport> damaged;
};

class IndexStore {
public:
    virtual ~IndexStore() = default;

    // The index as named in messages: the database file, or the server URI
    // without its password.
    virtual std::string Name() const = 0;
    // The machine whose reports this store writes (the host name).
    virtual const std::string& Machine() const = 0;

    // The reports this machine has indexed, by path.
    virtual std::map<std::string, FileStamp> KnownReports() = 0;
    // Stores a report in place of any earlier one of the same path, in one
    // transaction.
    virtual void PutReport(const IndexedReport& report) = 0;
    virtual void RemoveReport(const std::string& path) = 0;
    // Another way in to the same index, to store reports on another thread
    // while this one stores too (archive/parallel_storing.h); nullptr when
    // the index takes one writer at a time.
    virtual std::unique_ptr<IndexStore> OpenWriter() { return nullptr; }
    // The pages that match, most relevant first; at most limit of them.
    virtual std::vector<SearchHit> Search(const QueryNode& query, int limit) = 0;
    virtual IndexStats Stats() = 0;
    // Notes when the last run ended and what it did, for Stats, and commits.
    virtual void RecordRun(const std::string& summary) = 0;
    // Makes every report stored so far durable and seen by every search.
    // SQLite and PostgreSQL commit in PutReport; the Xapian index commits
    // on its own now and then, here, in RecordRun and when it is closed.
    virtual void Commit() {}
};

// The list of pages lost as it is stored ("3,7,8") and back.
std::string JoinPageNumbers(const std::vector<int32_t>& pages);
std::vector<int32_t> SplitPageNumbers(const std::string& text);

} // namespace archive
