/*
 * Answers a batch of ranked text queries over the index's pages. Without RUM the caller's
 * connection searches corvanta.pages alone; with it, Run lists the parts in one exported snapshot,
 * deals them out to several sessions and merges their lists by rank. RunShare returns one list per
 * query, in query order, and Run relies on that to join the shares by position. Helper sessions
 * stay open in m_helpers for later searches.
 */
#include "archive/pg_part_search.h"

#include "archive/parallel_for.h"
#include "archive/pg_merging.h"

#include <algorithm>
#include <charconv>

namespace archive {

namespace {

// A number as the server writes it, whatever the process's locale.
double Real(const std::string& text) {
    // Text that is no number leaves this 0.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Equal ranks keep the order they came in. With limit 10, three shares of 10 pages each are cut
// from 30 to 10.
void BestFirst(std::vector<PgRankedPage>& pages, const std::string& limit) {
    std::stable_sort(pages.begin(), pages.end(),
                     [](const PgRankedPage& a, const PgRankedPage& b) { return a.rank > b.rank; });
    if (limit != "ALL")
        pages.resize(std::min(pages.size(), size_t(std::stoll(limit))));
}

} // namespace

PgPartSearch::PgPartSearch(PgConnection& db, std::string uri, std::string rum)
    : m_db(db), m_uri(std::move(uri)), m_rum(std::move(rum)) {}

std::vector<std::vector<PgRankedPage>> PgPartSearch::RunShare(PgConnection& db,
                                                              const std::vector<PgPart>& parts,
                                                              const std::vector<PgPartQuery>& queries) {
    // Under RUM, in its index's order (computed row by row in the part not
    // sealed yet); else by ts_rank_cd over every page that matches.
    std::string rank =
        m_rum.empty() ? "ts_rank_cd(p.tsv, $1::tsquery)" : "-(p.tsv OPERATOR(" + m_rum + ".<=>) $1::tsquery)";
    // The distance is smaller for better pages, so rank negates it: distances 0.5 and 2 become
    // -0.5 and -2. The order keeps the bare operator, ascending, because an index can return rows
    // only in that form.
    std::string order = m_rum.empty() ? "rank DESC" : "p.tsv OPERATOR(" + m_rum + ".<=>) $1::tsquery";
    std::vector<std::vector<PgRankedPage>> found;
    for (const PgPartQuery& query : queries) {
        std::string sql;
        size_t asked = 0;
        for (const PgPart& part : parts) {
            if (query.approximateOnly && !part.mayHoldApproximate)
                continue;
            sql += std::string(sql.empty() ? "" : " UNION ALL ") +
                   "(SELECT p.machine, p.path, p.page, p.body, " + rank + " AS rank FROM " + part.table +
                   " p WHERE p.tsv @@ $1::tsquery" + query.condition + " ORDER BY " + order + " LIMIT " +
                   query.limit + ")";
            ++asked;
        }
        std::vector<PgRankedPage> pages;
        // An empty list still holds the query's place.
        if (asked == 0) {
            found.push_back(std::move(pages));
            continue;
        }
        // UNION ALL promises no order across parts, so the joined rows are sorted and limited
        // again.
        if (asked > 1)
            sql = "SELECT * FROM (" + sql + ") u ORDER BY rank DESC LIMIT " + query.limit;
        PgResult rows = db.Exec(sql, {query.tsquery});
        for (int row = 0; row < rows.Rows(); ++row)
            pages.push_back({rows.Text(row, 0), rows.Text(row, 1), int32_t(rows.Int(row, 2)),
                             rows.Text(row, 3), Real(rows.Text(row, 4))});
        found.push_back(std::move(pages));
    }
    return found;
}

std::vector<std::vector<PgRankedPage>> PgPartSearch::Run(const std::vector<PgPartQuery>& queries) {
    if (m_rum.empty())
        return RunShare(m_db, {{"corvanta.pages"}}, queries);
    // Held from before the snapshot: no part it lists is dropped meanwhile.
    PgPartsInUse inUse(m_db);
    // Declared after inUse, so the transaction ends before that lock is released, on failure too.
    PgTransaction transaction(m_db, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    std::string snapshot = m_db.Exec("SELECT pg_export_snapshot()").Text(0, 0);
    std::vector<PgPart> parts = PageParts(m_db);
    // PageParts always lists corvanta.pages, so this is at least 1 and connections - 1 cannot
    // wrap.
    size_t connections = std::min(parts.size(), PgSearchConnections);
    std::vector<std::vector<PgPart>> shares(connections);
    // Dealt in turn: of 10 parts on 8 connections, shares 0 and 1 get two each.
    for (size_t i = 0; i < parts.size(); ++i)
        shares[i % connections].push_back(parts[i]);
    // Grown before the threads start, as each then fills its own slot without a lock.
    m_helpers.resize(std::max(m_helpers.size(), connections - 1));
    std::vector<std::vector<std::vector<PgRankedPage>>> found(connections);
    // The first share is asked on this session, in its transaction; the
    // others on helper sessions in its snapshot.
    ParallelForAll(connections, int(connections), [&](size_t c) {
        if (c == 0) {
            found[0] = RunShare(m_db, shares[0], queries);
            return;
        }
        std::unique_ptr<PgConnection>& helper = m_helpers[c - 1];
        if (!helper)
            helper = std::make_unique<PgConnection>(m_uri);
        PgTransaction share(*helper, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; "
                                     "SET TRANSACTION SNAPSHOT '" +
                                         snapshot + "'");
        found[c] = RunShare(*helper, shares[c], queries);
        share.Commit();
    });
    // The exported snapshot can be taken up only while this transaction is open, so it ends after
    // all shares.
    transaction.Commit();
    std::vector<std::vector<PgRankedPage>> merged(queries.size());
    for (size_t q = 0; q < queries.size(); ++q) {
        for (auto& share : found)
            merged[q].insert(merged[q].end(), std::make_move_iterator(share[q].begin()),
                             std::make_move_iterator(share[q].end()));
        BestFirst(merged[q], queries[q].limit);
    }
    return merged;
}

} // namespace archive
