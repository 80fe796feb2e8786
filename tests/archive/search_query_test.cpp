// The search query language: how words, phrases, prefixes and operators
// group, what each store is asked, and the malformed queries refused with
// their reason in words.

#include "archive/pg_text_search.h"
#include "archive/search_query.h"
#include "archive/sqlite_store.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

using namespace archive;

namespace {

struct Rendering {
    const char* name;
    const char* query;
    const char* fts5;
    const char* tsquery; // in the index's own folded words
};

QRV_ROW_PRINTS_NAME(Rendering)

class QueryRendering : public testing::TestWithParam<Rendering> {};

TEST_P(QueryRendering, GroupsAsDocumented) {
    const Rendering& row = GetParam();
    QueryNode query = ParseSearchQuery(row.query);
    EXPECT_EQ(Fts5Expression(query), row.fts5);
    EXPECT_EQ(PgTsQuery(query), row.tsquery);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, QueryRendering,
    testing::Values(
        Rendering{"word", "statement", "\"statement\"", "'statement'"},
        // Words side by side must all be there.
        Rendering{"wordsSideBySide", "customer 00123", "(\"customer\" AND \"00123\")",
                  "('customer' & '00123')"},
        // A quoted phrase keeps its words in order; a quote inside is doubled for FTS5.
        Rendering{"phrase", "\"due on\" x", "(\"due on\" AND \"x\")", "(('due' <-> 'on') & 'x')"},
        Rendering{"prefix", "statem*", "\"statem\" *", "'statem':*"},
        // AND binds tighter than OR; NOT tighter than AND.
        Rendering{"orOfAnd", "a OR b c", "(\"a\" OR (\"b\" AND \"c\"))", "('a' | ('b' & 'c'))"},
        Rendering{"notBindsTightest", "a b NOT c", "(\"a\" AND (\"b\" NOT \"c\"))", "('a' & ('b' & !'c'))"},
        Rendering{"group", "(a OR b) AND c", "((\"a\" OR \"b\") AND \"c\")", "(('a' | 'b') & 'c')"},
        // Operators in lower case are words.
        Rendering{"lowerCaseOperators", "salt and pepper", "(\"salt\" AND \"and\" AND \"pepper\")",
                  "('salt' & 'and' & 'pepper')"},
        // Both stores get the index's own words: folded, and a word of several in a row.
        Rendering{"accents", "Período", "\"Período\"", "'periodo'"},
        Rendering{"placeAndState", "Fortaleza/CE", "\"Fortaleza/CE\"", "('fortaleza' <-> 'ce')"},
        Rendering{"date", "12/07/2015", "\"12/07/2015\"", "('12' <-> '07' <-> '2015')"},
        Rendering{"digitsAndAccents", "Código123", "\"Código123\"", "'codigo123'"}),
    [](const testing::TestParamInfo<Rendering>& info) { return std::string(info.param.name); });

struct Malformed {
    const char* query;
    const char* reason;
};

class MalformedQuery : public testing::TestWithParam<Malformed> {};

// Compares the whole message, so a change of wording or position fails here. An exception of
// another type is not caught and fails the test as well.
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
                    Malformed{"ação )", "the ) at character 6 has no ( before it"},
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
    // A phrase, or a word of several such as a date, weighs as its words.
    std::string phrase = "\"";
    for (int i = 0; i < 65; ++i)
        phrase += "w ";
    EXPECT_THROW(ParseSearchQuery(phrase + "\""), QueryError);
    std::string joined = "w";
    for (int i = 0; i < 64; ++i)
        joined += "/w";
    EXPECT_THROW(ParseSearchQuery(joined), QueryError);
    EXPECT_NO_THROW(ParseSearchQuery(phrase.substr(0, 1 + 2 * 64) + "\""));
}

} // namespace
