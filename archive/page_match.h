#pragma once

// A parsed query read against one page's text with the index's own words
// (archive/word_tokens.h), as the stores read it: a word is on the page when
// one of its words is; a word that holds several (Fortaleza/CE, 12/07/2015)
// and a quoted phrase are there when their words stand in a row; a prefix
// matches the words it starts. Used where a store cannot answer exactly on
// its own, and to cut the passage a hit shows.

#include "archive/search_query.h"

#include <string>
#include <string_view>
#include <vector>

namespace archive {

// The folded words of a query's word, phrase or prefix, in order.
std::vector<std::string> QueryWords(const std::string& text);

bool PageMatches(const QueryNode& query, std::string_view text);

// A passage of about `words` words of text around the words the query looks
// for (those it does not take away with NOT), each marked with HitStart and
// HitEnd, and "…" where the text is cut.
std::string MarkedPassage(const QueryNode& query, std::string_view text, size_t words = 16);

} // namespace archive
