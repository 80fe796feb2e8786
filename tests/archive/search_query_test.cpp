// The search query language: how words, phrases, prefixes and operators
// group, what each store is asked, and the malformed queries refused with
// their reason in words.

#include "archive/postgres_store.h"
#include "archive/search_query.h"
#include "archive/sqlite_store.h"

#include <gtest/gtest.h>

using namespace archive;

namespace {

struct Rendering {
    const char* query;
    const char* fts5;
    const char* tsquery;    // with $N for the parameters
    const char* parameters; // joined by |
};

class QueryRendering : public testing::TestWithParam<Rendering> {};

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "|") + part;
    return text;
}

TEST_P(QueryRendering, GroupsAsDocumented) {
    const Rendering& row = GetParam();
    QueryNode query = ParseSearchQuery(row.query);
    EXPECT_EQ(Fts5Expression(query), row.fts5);
    PgQuery pg = PgTsQuery(query, 1);
    EXPECT_EQ(pg.sql, row.tsquery);
    EXPECT_EQ(Joined(pg.params), row.parameters);
}

#define P(n) "phraseto_tsquery('corvanta.fold', $" #n ")"

INSTANTIATE_TEST_SUITE_P(
    Queries, QueryRendering,
    testing::Values(Rendering{"statement", "\"statement\"", P(1), "statement"},
                    // Words side by side must all be there.
                    Rendering{"customer 00123", "(\"customer\" AND \"00123\")", "(" P(1) " && " P(2) ")",
                              "customer|00123"},
                    // A quoted phrase keeps its words in order; a quote inside is doubled for FTS5.
                    Rendering{"\"due on\" x", "(\"due on\" AND \"x\")", "(" P(1) " && " P(2) ")", "due on|x"},
                    Rendering{"statem*", "\"statem\" *", "to_tsquery('corvanta.fold', $1)", "statem:*"},
                    // AND binds tighter than OR; NOT tighter than AND.
                    Rendering{"a OR b c", "(\"a\" OR (\"b\" AND \"c\"))",
                              "(" P(1) " || (" P(2) " && " P(3) "))", "a|b|c"},
                    Rendering{"a b NOT c", "(\"a\" AND (\"b\" NOT \"c\"))",
                              "(" P(1) " && (" P(2) " && !!(" P(3) ")))", "a|b|c"},
                    Rendering{"(a OR b) AND c", "((\"a\" OR \"b\") AND \"c\")",
                              "((" P(1) " || " P(2) ") && " P(3) ")", "a|b|c"},
                    // Operators in lower case are words.
                    Rendering{"salt and pepper", "(\"salt\" AND \"and\" AND \"pepper\")",
                              "(" P(1) " && " P(2) " && " P(3) ")", "salt|and|pepper"},
                    Rendering{"Período", "\"Período\"", P(1), "Período"}));

struct Malformed {
    const char* query;
    const char* reason;
};

class MalformedQuery : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedQuery, IsRefusedWithItsReason) {
    try {
        ParseSearchQuery(GetParam().query);
        ADD_FAILURE() << "accepted: " << GetParam().query;
    } catch (const QueryError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Queries, MalformedQuery,
    testing::Values(Malformed{"", "the query is empty"}, Malformed{"   ", "the query is empty"},
                    Malformed{"\"open phrase", "the quote at character 1 is not closed"},
                    Malformed{"a OR", "the query ends where a word was expected"},
                    Malformed{"NOT paid", "NOT at character 1 needs a word or phrase before and after it"},
                    Malformed{"a AND OR b", "OR at character 7 needs a word or phrase before and after it"},
                    Malformed{"(a OR b", "the ( at character 1 is not closed"},
                    Malformed{"a) b", "the ) at character 2 has no ( before it"},
                    Malformed{"a () b", "the parentheses at character 3 hold nothing"},
                    Malformed{"st*ment", "a * may only end a word (\"st*ment\" at character 1)"},
                    Malformed{"due-da*",
                              "a prefix must be letters and digits only (\"due-da*\" at character 1)"},
                    Malformed{"\"due on\"*", "a phrase cannot be a prefix (the * at character 9)"},
                    Malformed{"a -- b", "\"--\" at character 3 has no letter or digit to search for"},
                    Malformed{"\"  \"", "\"  \" at character 1 has no letter or digit to search for"}));

TEST(QueryLimits, DeepNestingAndLongQueriesAreRefused) {
    EXPECT_THROW(ParseSearchQuery(std::string(40, '(') + "a" + std::string(40, ')')), QueryError);
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "w" + std::to_string(i) + " ";
    EXPECT_THROW(ParseSearchQuery(many), QueryError);
}

} // namespace
