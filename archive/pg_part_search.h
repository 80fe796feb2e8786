#pragma once

// A search over every part of the PostgreSQL index's pages
// (archive/pg_sealing.h). Under RUM each part gives its best pages by the
// distance of its index, which depends on the page and the query alone, so
// the best of all are the best of the parts' lists. The parts are shared out
// among a few connections that search at once, all in the snapshot the
// first one exports: a search sees each report in one part, whole, whatever
// is stored or sealed meanwhile. Without RUM the pages are one part, ranked
// by ts_rank_cd.

#include "archive/pg_connection.h"
#include "archive/pg_sealing.h"

#include <memory>
#include <string>
#include <vector>

namespace archive {

// The most connections one search uses, each searching its share of parts.
inline constexpr size_t PgSearchConnections = 8;

struct PgRankedPage {
    std::string machine, path;
    int32_t number = 0;
    std::string body;
    double rank = 0; // higher is better
};

struct PgPartQuery {
    std::string tsquery;
    std::string condition; // on p, after the match: " AND ..."
    std::string limit;     // a number or ALL
    // Asked only of the parts that may hold approximate pages, for a
    // condition that keeps no others.
    bool approximateOnly = false;
};

class PgPartSearch {
public:
    // rum is the RUM extension's schema, quoted, or empty without it.
    PgPartSearch(PgConnection& db, std::string uri, std::string rum);
    // For each query its pages, best first, at most its limit.
    std::vector<std::vector<PgRankedPage>> Run(const std::vector<PgPartQuery>& queries);

private:
    std::vector<std::vector<PgRankedPage>> RunShare(PgConnection& db, const std::vector<PgPart>& parts,
                                                    const std::vector<PgPartQuery>& queries);

    PgConnection& m_db;
    std::string m_uri, m_rum;
    std::vector<std::unique_ptr<PgConnection>> m_helpers;
};

} // namespace archive
