#pragma once

// The snippet of a hit for stores that keep the page text whole: a passage
// of sixteen words around the words the query found on the page, each
// occurrence of a word, phrase or prefix of the query (not of what it takes
// away with NOT) between HitStart and HitEnd, in the page's own spelling,
// "…" where the page text is cut. The passage chosen holds the most of the
// query's different words, then the most occurrences.

#include "archive/index_store.h"
#include "archive/page_match.h"

#include <string>

namespace archive {

std::string HitSnippet(const std::string& text, const std::vector<PageWord>& words, const PageQuery& query);

} // namespace archive
