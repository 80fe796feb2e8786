#pragma once

// The query language of the archive search, parsed once and rendered for
// each store: words, "quoted phrases", prefixes (statem*), AND, OR and NOT
// (upper case, as operators; in lower case they are words) and parentheses.
// Words side by side must all be on the page. NOT binds tighter than AND,
// AND tighter than OR; NOT takes away from what stands before it
// ("invoice NOT paid"), so a query cannot be only NOT.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace archive {

// What keeps a query from being parsed, for a front end to say in words of
// its own: `text` is the token as typed, `at` its character (counted from
// 1), `limit` the bound a query went past.
enum class QueryFault {
    Empty,            // nothing to search for
    NoWordCharacter,  // the word or phrase `text` at `at` has no letter or digit
    StarInsideWord,   // the word `text` at `at` has a * before its end
    PrefixNotWord,    // the prefix `text` at `at` is not letters and digits only
    PhrasePrefix,     // a * at `at` right after a phrase
    QuoteNotClosed,   // the quote at `at`
    TooManyTerms,     // more than `limit` words and operators
    OperatorAlone,    // the operator `text` at `at` lacks a word on one side
    EndsEarly,        // the query ends where a word was expected
    CloseWithoutOpen, // the ) at `at`
    EmptyParentheses, // the parentheses opened at `at`
    OpenNotClosed,    // the ( at `at`
    TooDeep,          // parentheses nested more than `limit` deep
};

// A query that cannot be parsed; what() says why in words.
class QueryError : public std::runtime_error {
public:
    QueryError(QueryFault fault, const std::string& message, std::string text = {}, size_t at = 0,
               size_t limit = 0)
        : std::runtime_error(message), m_fault(fault), m_text(std::move(text)), m_at(at), m_limit(limit) {}

    QueryFault Fault() const { return m_fault; }
    const std::string& Text() const { return m_text; }
    size_t At() const { return m_at; }
    size_t Limit() const { return m_limit; }

private:
    QueryFault m_fault;
    std::string m_text;
    size_t m_at;
    size_t m_limit;
};

struct QueryNode {
    enum class Kind { Word, Phrase, Prefix, And, Or, Not };
    Kind kind = Kind::Word;
    // Word, Phrase, Prefix: the text as typed (UTF-8, the prefix without its
    // star); the stores fold it as they fold the pages.
    std::string text;
    // And, Or: two or more; Not: what to keep, then what to take away.
    std::vector<QueryNode> children;
};

// Raises QueryError for a malformed query.
QueryNode ParseSearchQuery(const std::string& query);

} // namespace archive
