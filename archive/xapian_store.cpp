#include "archive/xapian_store.h"

#include "archive/index_write_lock.h"
#include "archive/packed_fields.h"
#include "archive/page_match.h"
#include "archive/pair_filter.h"
#include "archive/parallel_for.h"
#include "archive/xapian_failure.h"
#include "archive/xapian_index_folder.h"
#include "archive/xapian_page_data.h"
#include "archive/xapian_shard_search.h"
#include "archive/xapian_shard_writer.h"
#include "archive/xapian_terms.h"

#include <xapian.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <tuple>
#include <type_traits>

namespace archive {

namespace {

namespace fs = std::filesystem;

// More shards would write side by side on more threads, but a prefix query
// is weighed with estimates that depend on how its words are spread over
// the shards: its best pages would differ from those of the other stores.
constexpr int NewIndexShards = 8;
constexpr int CompactingAtOnce = 4;
// The pages stored and not yet committed, over all the shards: Xapian holds
// their changes in memory until a commit (about 1 GB for these).
constexpr int64_t MostUncommittedPages = 32000;
constexpr const char* ReportKeyPrefix = "report:";
constexpr const char* LastRunKey = "last-run";
constexpr const char* WriteLockFile = "/corvanta-index.lock";
constexpr int ModifiedRetries = 5;
constexpr Xapian::valueno PairFilterSlot = 0;

struct ReportRecord {
    std::string machine;
    std::string path;
    FileStamp stamp;
    int32_t pageCount = 0;
    std::string lostPages;
};

std::string PackRecords(const std::vector<ReportRecord>& records) {
    std::vector<std::string> fields;
    for (const ReportRecord& r : records)
        fields.push_back(
            PackFields({r.machine, r.path, std::to_string(r.stamp.size), std::to_string(r.stamp.modifiedNs),
                        std::to_string(r.stamp.inode), std::to_string(r.pageCount), r.lostPages}));
    return PackFields(fields);
}

int64_t Number(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        return -1;
    }
}

std::vector<ReportRecord> UnpackRecords(const std::string& packed, const std::string& indexName) {
    std::vector<ReportRecord> records;
    auto damaged = [&] {
        return IndexError(indexName, "the index is damaged (a report's entry)", IndexFailure::Damaged);
    };
    auto list = UnpackFields(packed);
    if (!list)
        throw damaged();
    for (const std::string& item : *list) {
        auto f = UnpackFields(item);
        if (!f || f->size() != 7)
            throw damaged();
        records.push_back({(*f)[0], (*f)[1], FileStamp{Number((*f)[2]), Number((*f)[3]), Number((*f)[4])},
                           int32_t(Number((*f)[5])), (*f)[6]});
    }
    return records;
}

std::string ReportKey(uint64_t hash) {
    return ReportKeyPrefix + ReportTerm(hash).substr(1);
}

// Takes the pages of one report out of a shard, and its entry from the list
// kept under its key; returns the entries left.
std::vector<ReportRecord> TakeOut(Xapian::WritableDatabase& db, PageDataWriter& pageData,
                                  const std::string& machine, const std::string& path,
                                  const std::string& indexName) {
    uint64_t hash = ReportHash(machine, path);
    std::vector<Xapian::docid> pages;
    std::string term = ReportTerm(hash);
    for (auto it = db.postlist_begin(term); it != db.postlist_end(term); ++it) {
        auto fields = pageData.Fields(db.get_document(*it), db);
        if (fields && fields->size() == 4 && (*fields)[0] == machine && (*fields)[1] == path)
            pages.push_back(*it);
    }
    for (Xapian::docid page : pages)
        db.delete_document(page);
    std::vector<ReportRecord> records = UnpackRecords(db.get_metadata(ReportKey(hash)), indexName);
    std::erase_if(records, [&](const ReportRecord& r) { return r.machine == machine && r.path == path; });
    return records;
}

Xapian::Document PageDocument(Xapian::WritableDatabase& db, PageDataWriter& pageData,
                              const std::string& machine, const std::string& path, const std::string& term,
                              const IndexedPage& page) {
    Xapian::Document document;
    // Each word once, with the times it is on the page: fewer look-ups in
    // the document's own term list than one call per word.
    PageTerms terms(page.text);
    document.add_value(PairFilterSlot, PairFilter(terms.InOrder()));
    for (const auto& [word, times] : terms.Counted())
        document.add_term(std::string(word), Xapian::termcount(times));
    document.add_boolean_term(term);
    pageData.Put({machine, path, std::to_string(page.number), page.text}, document, db);
    return document;
}

void StoreReport(Xapian::WritableDatabase& db, PageDataWriter& pageData, const std::string& machine,
                 const IndexedReport& report, const std::string& indexName) {
    std::vector<ReportRecord> records = TakeOut(db, pageData, machine, report.path, indexName);
    uint64_t hash = ReportHash(machine, report.path);
    std::string term = ReportTerm(hash);
    for (const IndexedPage& page : report.pages)
        db.add_document(PageDocument(db, pageData, machine, report.path, term, page));
    records.push_back(
        {machine, report.path, report.stamp, report.pageCount, JoinPageNumbers(report.lostPages)});
    db.set_metadata(ReportKey(hash), PackRecords(records));
}

void RemoveStoredReport(Xapian::WritableDatabase& db, PageDataWriter& pageData, const std::string& machine,
                        const std::string& path, const std::string& indexName) {
    std::vector<ReportRecord> records = TakeOut(db, pageData, machine, path, indexName);
    db.set_metadata(ReportKey(ReportHash(machine, path)), records.empty() ? "" : PackRecords(records));
}

// A page's machine, path, number and text.
std::vector<std::string> PageFields(PageDataReader& pageData, const Xapian::Database& shard,
                                    const Xapian::Document& page, const std::string& indexName) {
    auto fields = pageData.Fields(page, shard);
    if (!fields || fields->size() != 4)
        throw IndexError(indexName, "the index is damaged (a page's entry)", IndexFailure::Damaged);
    return *fields;
}

// Keeps the pages where the query's phrases may be phrases, by the page's
// filter of words side by side.
class PairsCheck : public Xapian::MatchDecider {
public:
    explicit PairsCheck(const PageQuery& query) : m_query(query) {}
    bool operator()(const Xapian::Document& page) const override {
        return m_query.MayMatch(page.get_value(PairFilterSlot));
    }

private:
    const PageQuery& m_query;
};

// Keeps the pages where the query's phrases are phrases, by their text.
class PhraseCheck : public PageKeeper {
public:
    PhraseCheck(const PageQuery& query, std::vector<Xapian::Database>& shards,
                std::vector<PageDataReader>& pageData, const std::string& indexName)
        : m_query(query), m_shards(shards), m_pageData(pageData), m_indexName(indexName) {}
    bool operator()(size_t shard, const Xapian::Document& page) const override {
        return m_query.Matches(PageFields(m_pageData[shard], m_shards[shard], page, m_indexName)[3]);
    }

private:
    const PageQuery& m_query;
    std::vector<Xapian::Database>& m_shards;
    std::vector<PageDataReader>& m_pageData;
    const std::string& m_indexName;
};

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

int64_t FolderBytes(const std::string& folder) {
    int64_t bytes = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
         it.increment(error))
        if (it->is_regular_file(error))
            bytes += int64_t(it->file_size(error));
    return bytes;
}

class XapianStore : public IndexStore {
public:
    XapianStore(const std::string& folder, const std::string& machine, bool create, const WriteWait& wait)
        : m_folder(folder), m_machine(machine) {
        std::vector<std::string> shards = ReadShardFolders(folder);
        if (shards.empty() && !create)
            throw IndexError(folder, "no index here yet; make one with qrptool index",
                             IndexFailure::NoIndexYet);
        if (shards.empty())
            shards = MakeIndexFolder(folder, NewIndexShards);
        if (create) {
            // The run before may have compacted shards: their folders are read
            // again once it is done.
            m_writeLock = std::make_unique<IndexWriteLock>(folder + WriteLockFile, folder, wait);
            shards = ReadShardFolders(folder);
            if (IsFirstVersion(folder)) // before a page is compressed in it
                WriteShardFolders(folder, shards);
        }
        for (size_t shard = 0; create && shard < shards.size(); ++shard) {
            m_writers.push_back(std::make_unique<XapianShardWriter>(
                shards[shard], folder, MostUncommittedPages / int64_t(shards.size())));
            m_pageWriters.push_back(std::make_unique<PageDataWriter>());
        }
        OpenShards(shards);
    }

    std::string Name() const override { return m_folder; }
    const std::string& Machine() const override { return m_machine; }

    std::map<std::string, FileStamp> KnownReports() override {
        std::map<std::string, FileStamp> known;
        for (const ReportRecord& record : Records())
            if (record.machine == m_machine)
                known[record.path] = record.stamp;
        return known;
    }

    // A shard's page data is made on its writer's thread alone.
    void PutReport(const IndexedReport& report) override {
        size_t shard = ShardOf(report.path);
        XapianShardWriter& writer = WriterAt(shard);
        writer.Post([report, machine = m_machine, name = m_folder, pageData = m_pageWriters[shard].get()](
                        Xapian::WritableDatabase& db) { StoreReport(db, *pageData, machine, report, name); },
                    int64_t(report.pages.size()));
    }

    void RemoveReport(const std::string& path) override {
        size_t shard = ShardOf(path);
        XapianShardWriter& writer = WriterAt(shard);
        writer.Post(
            [path, machine = m_machine, name = m_folder, pageData = m_pageWriters[shard].get()](
                Xapian::WritableDatabase& db) { RemoveStoredReport(db, *pageData, machine, path, name); },
            0);
    }

    std::vector<SearchHit> Search(const QueryNode& query, int limit) override {
        PageQuery onPage(query);
        PairsCheck mayHold(onPage);
        PhraseCheck holds(onPage, m_shards, m_pageReaders, m_folder);
        PageCheck check;
        if (onPage.HasPhrase())
            check = {&mayHold, &holds};
        return Reading([&] {
            // Reading a shard's dictionary takes about half a millisecond:
            // each shard reads its own on a thread of its own. With a phrase,
            // the texts of any shard may be read, on one thread.
            if (check.keeps)
                ParallelForAll(m_shards.size(), int(m_shards.size()),
                               [&](size_t shard) { m_pageReaders[shard].ReadDictionary(m_shards[shard]); });
            std::vector<RankedPage> best =
                BestPages(m_shards, m_all, XapianQuery(query), Xapian::doccount(limit), check);
            std::vector<size_t> shardsHit;
            for (const RankedPage& page : best)
                if (std::find(shardsHit.begin(), shardsHit.end(), page.shard) == shardsHit.end())
                    shardsHit.push_back(page.shard);
            std::vector<SearchHit> hits(best.size());
            ParallelForAll(shardsHit.size(), int(shardsHit.size()), [&](size_t at) {
                const size_t shard = shardsHit[at];
                for (size_t rank = 0; rank < best.size(); ++rank) {
                    if (best[rank].shard != shard)
                        continue;
                    std::vector<std::string> fields =
                        PageFields(m_pageReaders[shard], m_shards[shard],
                                   m_shards[shard].get_document(best[rank].docid), m_folder);
                    hits[rank] = {fields[0], fields[1], int32_t(Number(fields[2])),
                                  MarkedPassage(query, fields[3])};
                }
            });
            return hits;
        });
    }

    IndexStats Stats() override {
        IndexStats stats;
        std::vector<ReportRecord> records = Records();
        std::sort(records.begin(), records.end(), [](const ReportRecord& a, const ReportRecord& b) {
            return std::tie(a.machine, a.path) < std::tie(b.machine, b.path);
        });
        stats.reports = int64_t(records.size());
        for (const ReportRecord& record : records)
            if (!record.lostPages.empty())
                stats.damaged.push_back({record.machine, record.path, SplitPageNumbers(record.lostPages)});
        Reading([&] {
            stats.pages = int64_t(m_all.get_doccount());
            stats.words = int64_t(m_all.get_total_length());
            stats.lastRun = m_shards.front().get_metadata(LastRunKey);
            return 0;
        });
        stats.bytesOnDisk = FolderBytes(m_folder);
        return stats;
    }

    void RecordRun(const std::string& summary) override {
        std::string entry = UtcNow() + " UTC: " + summary;
        WriterAt(0).Post([entry](Xapian::WritableDatabase& db) { db.set_metadata(LastRunKey, entry); }, 0);
        Commit();
        CompactWhereWorthIt();
    }

    void Commit() override {
        for (auto& writer : m_writers)
            writer->Commit();
    }

private:
    void OpenShards(const std::vector<std::string>& shards) {
        try {
            m_shards.clear();
            m_pageReaders.clear();
            m_all = Xapian::Database();
            for (const std::string& shard : shards) {
                m_shards.emplace_back(shard);
                m_pageReaders.emplace_back();
                m_all.add_database(m_shards.back());
            }
        } catch (const Xapian::Error& error) {
            throw IndexError(m_folder, "cannot open the index: " + error.get_description(),
                             FailureOfXapian(error, IndexFailure::CannotOpen));
        }
    }

    // After a run that stored many pages: each shard that grew by a quarter
    // or more is compacted, a few side by side (so the disk holds at most
    // that many shards twice), then the format file names the compacted
    // shards and the old ones go.
    void CompactWhereWorthIt() {
        std::vector<std::string> shards = ReadShardFolders(m_folder), compacted = shards;
        if (shards.size() != m_writers.size())
            return;
        std::vector<size_t> worth;
        for (size_t shard = 0; shard < shards.size(); ++shard)
            if (m_writers[shard]->WorthCompacting())
                worth.push_back(shard);
        std::vector<std::exception_ptr> failures(shards.size());
        std::atomic<bool> failed{false}; // no shard is begun after a failure
        ParallelFor(worth.size(), CompactingAtOnce, failed, [&](size_t at) {
            size_t shard = worth[at];
            try {
                m_writers[shard]->CompactInto(NextShardFolder(shards[shard]));
                compacted[shard] = NextShardFolder(shards[shard]);
            } catch (...) {
                failures[shard] = std::current_exception();
                failed = true;
            }
        });
        if (compacted != shards) {
            WriteShardFolders(m_folder, compacted);
            OpenShards(compacted);
            for (size_t shard = 0; shard < shards.size(); ++shard)
                if (compacted[shard] != shards[shard])
                    fs::remove_all(shards[shard]);
        }
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
    }

    XapianShardWriter& WriterAt(size_t shard) {
        if (m_writers.empty())
            throw IndexError(m_folder + ": the index is open for searching only");
        return *m_writers[shard];
    }

    size_t ShardOf(const std::string& path) const {
        return ReportHash(m_machine, path) % std::max<size_t>(m_writers.size(), 1);
    }

    // Runs read on what is committed now (committing this store's own
    // changes first), again when a writer replaced what it was reading.
    template <typename Read> std::invoke_result_t<Read> Reading(Read read) {
        Commit();
        for (int attempt = 0;; ++attempt) {
            try {
                m_all.reopen();
                for (Xapian::Database& shard : m_shards)
                    shard.reopen();
                return read();
            } catch (const Xapian::DatabaseOpeningError&) {
                // A shard compacted meanwhile: its folder has a new name.
                if (attempt == ModifiedRetries)
                    throw IndexError(m_folder, "cannot open the index's shards", IndexFailure::CannotOpen);
                OpenShards(ReadShardFolders(m_folder));
            } catch (const Xapian::DatabaseModifiedError&) {
                if (attempt == ModifiedRetries)
                    throw IndexError(m_folder, "the index changes too fast to be read; try again",
                                     IndexFailure::ChangingTooFast);
            } catch (const Xapian::Error& error) {
                throw IndexError(m_folder, "cannot read the index: " + error.get_description(),
                                 FailureOfXapian(error));
            }
        }
    }

    std::vector<ReportRecord> Records() {
        return Reading([&] {
            std::vector<ReportRecord> records;
            for (Xapian::Database& shard : m_shards)
                for (auto key = shard.metadata_keys_begin(ReportKeyPrefix);
                     key != shard.metadata_keys_end(ReportKeyPrefix); ++key)
                    for (ReportRecord& record : UnpackRecords(shard.get_metadata(*key), m_folder))
                        records.push_back(std::move(record));
            return records;
        });
    }

    std::unique_ptr<IndexWriteLock> m_writeLock; // let go last, once the writers have committed
    std::string m_folder;
    std::string m_machine;
    // A shard's, used on its writer's thread by the changes, which the
    // writers may still make as they close.
    std::vector<std::unique_ptr<PageDataWriter>> m_pageWriters;
    std::vector<std::unique_ptr<XapianShardWriter>> m_writers;
    std::vector<Xapian::Database> m_shards;
    std::vector<PageDataReader> m_pageReaders; // a shard's, on the thread searching it
    Xapian::Database m_all;
};

} // namespace

bool IsXapianIndex(const std::string& folder) {
    return !ReadShardFolders(folder).empty();
}

std::unique_ptr<IndexStore> OpenXapianStore(const std::string& folder, const std::string& machine,
                                            bool create, const WriteWait& wait) {
    return std::make_unique<XapianStore>(folder, machine, create, wait);
}

} // namespace archive
