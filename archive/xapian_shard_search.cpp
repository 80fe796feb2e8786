#include "archive/xapian_shard_search.h"

#include "archive/global_bm25_weight.h"
#include "archive/parallel_for.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace archive {

namespace {

// Pages ranked for each page a costly check is to read, at first.
constexpr Xapian::doccount RankedPerCheck = 8;

// count * by, or the most a doccount holds.
Xapian::doccount Times(Xapian::doccount count, Xapian::doccount by) {
    return Xapian::doccount(
        std::min<uint64_t>(uint64_t(count) * by, std::numeric_limits<Xapian::doccount>::max()));
}

// The docid of a shard's page in the database of all shards.
Xapian::docid CombinedDocid(const RankedPage& page, size_t shards) {
    return (page.docid - 1) * Xapian::docid(shards) + Xapian::docid(page.shard) + 1;
}

// Where an enquire's pages are: in one shard, or in the database of all
// the shards (their docids interleaved).
struct PagesOf {
    size_t shard = 0;
    size_t together = 0; // the shards of that database, when searched together

    RankedPage Page(Xapian::docid docid, double weight) const {
        if (together == 0)
            return {shard, docid, weight};
        return {(docid - 1) % together, (docid - 1) / Xapian::docid(together) + 1, weight};
    }
};

// Xapian ranks the pages `check.mayKeep` keeps; check.keeps then reads them
// in that order until `limit` are kept, and asks for more when too few
// were: so a costly test reads only the pages that rank best among those
// the cheap one keeps, not every page the cheap one keeps that weighs enough
// to be among the best while the search runs.
std::vector<RankedPage> Ranked(Xapian::Enquire& enquire, const PagesOf& where, Xapian::doccount limit,
                               const PageCheck& check) {
    std::vector<RankedPage> pages;
    Xapian::doccount asked = check.keeps ? Times(limit, RankedPerCheck) : limit;
    for (Xapian::doccount read = 0;; asked = Times(asked, 4)) {
        Xapian::MSet best = enquire.get_mset(0, asked, 0, nullptr, check.mayKeep);
        // The best `read` were read in an earlier round: they rank the same.
        for (auto it = best[read]; it != best.end() && pages.size() < limit; ++it, ++read) {
            RankedPage page = where.Page(*it, it.get_weight());
            if (!check.keeps || (*check.keeps)(page.shard, it.get_document()))
                pages.push_back(page);
        }
        if (!check.keeps || pages.size() >= limit || best.size() < asked)
            return pages;
    }
}

std::vector<RankedPage> SearchedTogether(const Xapian::Database& all, size_t shards,
                                         const Xapian::Query& query, Xapian::doccount limit,
                                         const PageCheck& check) {
    Xapian::Enquire enquire(all);
    enquire.set_query(query);
    enquire.set_weighting_scheme(Bm25());
    return Ranked(enquire, PagesOf{0, shards}, limit, check);
}

} // namespace

std::vector<RankedPage> BestPages(std::vector<Xapian::Database>& shards, const Xapian::Database& all,
                                  const Xapian::Query& query, Xapian::doccount limit, const PageCheck& check,
                                  uint64_t threadsFrom) {
    std::map<std::string, double> termWeights;
    Xapian::doccount pages = all.get_doccount();
    uint64_t postings = 0; // the pages of the query's terms, summed
    auto termWeight = [&](const std::string& term) {
        auto known = termWeights.find(term);
        if (known == termWeights.end()) {
            Xapian::doccount pagesWithTerm = all.get_termfreq(term);
            postings += pagesWithTerm;
            known = termWeights.emplace(term, Bm25TermWeight(pages, pagesWithTerm)).first;
        }
        return known->second;
    };
    // A query of its own for each thread: copies of a Xapian::Query share
    // what they hold, and count who holds it without locking.
    std::vector<Xapian::Query> scaled;
    for (size_t shard = 0; shard < shards.size() && shards.size() > 1; ++shard) {
        std::optional<Xapian::Query> own = ScaledByTermWeight(query, termWeight);
        if (!own || postings < threadsFrom)
            break;
        scaled.push_back(*own);
    }
    if (scaled.size() != shards.size() || shards.size() < 2)
        return SearchedTogether(all, shards.size(), query, limit, check);
    // As Xapian's own average length of all.
    double averageLength = pages ? double(all.get_total_length()) / pages : 0;
    std::vector<std::vector<RankedPage>> best(shards.size());
    ParallelForAll(shards.size(), int(shards.size()), [&](size_t shard) {
        Xapian::Enquire enquire(shards[shard]);
        enquire.set_query(scaled[shard]);
        enquire.set_weighting_scheme(GlobalBm25Weight(averageLength));
        best[shard] = Ranked(enquire, PagesOf{shard, 0}, limit, check);
    });
    std::vector<RankedPage> merged;
    for (const std::vector<RankedPage>& some : best)
        merged.insert(merged.end(), some.begin(), some.end());
    std::sort(merged.begin(), merged.end(), [&](const RankedPage& a, const RankedPage& b) {
        if (a.weight != b.weight)
            return a.weight > b.weight;
        return CombinedDocid(a, shards.size()) < CombinedDocid(b, shards.size());
    });
    merged.resize(std::min<size_t>(merged.size(), limit));
    return merged;
}

} // namespace archive
