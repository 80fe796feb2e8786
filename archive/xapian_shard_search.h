#pragma once

// The best pages of the shards of a Xapian index for a query, ranked as
// Xapian::Enquire ranks them with archive::Bm25() on one Xapian::Database
// holding every shard: the same pages with the same weights, in the same
// order (pages of equal weight by their docid in that database). Each shard
// is searched on a thread of its own, with the weight of each term over all
// the shards (archive/global_bm25_weight.h), and the best of each merged; a
// query that cannot be weighed so (a wildcard), or that reads few pages, is
// searched on all the shards at once.

#include <xapian.h>

#include <cstdint>
#include <vector>

namespace archive {

struct RankedPage {
    size_t shard;
    Xapian::docid docid; // in its shard
    double weight;
};

// Whether a page found is kept, told the shard the page is in: a shard's
// pages are told on one thread at a time, those of several shards on
// several threads at once.
class PageKeeper {
public:
    virtual ~PageKeeper() = default;
    virtual bool operator()(size_t shard, const Xapian::Document& page) const = 0;
};

// Which of the pages the query finds are kept: those keeps accepts, when
// given; mayKeep, when given, accepts at least those and costs less (it is
// asked first, on several threads at once).
struct PageCheck {
    const Xapian::MatchDecider* mayKeep = nullptr;
    const PageKeeper* keeps = nullptr;
};

// The pages of a query's terms (summed) from which searching the shards
// side by side is worth its threads: below, one thread is about as fast and
// does less work.
constexpr uint64_t PostingsWorthThreads = 50000;

// all holds shards, in their order. Raises Xapian::Error.
std::vector<RankedPage> BestPages(std::vector<Xapian::Database>& shards, const Xapian::Database& all,
                                  const Xapian::Query& query, Xapian::doccount limit,
                                  const PageCheck& check = {}, uint64_t threadsFrom = PostingsWorthThreads);

} // namespace archive
