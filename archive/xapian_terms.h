#pragma once

// The terms of the Xapian index: each word of a page as archive/word_tokens.h
// folds it, so that the index finds what `qrptool find` finds (without the
// words' positions: phrases are checked on the page text). Xapian keeps
// terms of up to 245 bytes; a longer word is kept as its first bytes and a
// hash of the whole, the same on pages and in queries.

#include "archive/search_query.h"

#include <xapian.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace archive {

// The term that stands for one folded word.
std::string WordTerm(std::string_view folded);
// The terms of text's words, in order.
std::vector<std::string> WordTerms(std::string_view text);
// The terms of a page, made in one pass and held in one buffer: in page
// order (for the pair filter) and each distinct term once, ascending, with
// the times it is on the page.
class PageTerms {
public:
    explicit PageTerms(std::string_view text);
    PageTerms(const PageTerms&) = delete;
    PageTerms& operator=(const PageTerms&) = delete;

    const std::vector<std::string_view>& InOrder() const { return m_inOrder; }
    const std::vector<std::pair<std::string_view, uint32_t>>& Counted() const { return m_counted; }

private:
    std::string m_buffer;
    std::vector<std::string_view> m_inOrder;
    std::vector<std::pair<std::string_view, uint32_t>> m_counted;
};
// The term every page of a report carries, and the hash it is made of
// (which also picks the report's shard): two reports may share them, so
// what they find is checked against the report's machine and path.
uint64_t ReportHash(const std::string& machine, const std::string& path);
std::string ReportTerm(uint64_t hash);
// The Xapian query for a parsed search query: a word is its term, a prefix
// the terms that begin with it, and a phrase (or a word that folds into
// several) the pages with all its words, so the pages found hold every page
// that answers the query; archive/page_match.h then checks the phrases.
Xapian::Query XapianQuery(const QueryNode& query);

} // namespace archive
