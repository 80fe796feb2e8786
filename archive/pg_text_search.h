#pragma once

// The PostgreSQL index's text search in the index's own words
// (archive/word_tokens.h), so that it finds what the SQLite index and `find`
// find: the client cuts each page into words and sends the server a tsvector
// of them, and each query as a tsquery of the same words; the server's own
// parser and dictionaries never see the text.
//
// A tsvector keeps at most 256 places of a word, places up to 16,383 and
// words up to 2,046 bytes. A page beyond that is stored as far as it goes and
// marked approximate: its words are all there, but a phrase on it is checked
// against its text (PageMatches) rather than its places.

#include "archive/search_query.h"

#include <string>
#include <string_view>

namespace archive {

struct PgPageVector {
    std::string literal; // the tsvector's text form
    bool approximate = false;
};
PgPageVector PgTsVector(std::string_view text);

// The tsquery (its text form) that matches what the query matches, on every
// page that is not approximate.
std::string PgTsQuery(const QueryNode& query);
// A tsquery that every page the query matches matches too, places aside:
// phrases loosened into their words, what NOT takes away left out. Its pages
// are checked against their text.
std::string PgLooseTsQuery(const QueryNode& query);
// Whether the query needs places (or long words): whether approximate pages
// must be checked against their text to answer it.
bool NeedsPlaces(const QueryNode& query);

} // namespace archive
