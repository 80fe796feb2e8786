// The words the index keeps: letters and digits folded as `find` folds them,
// with the byte range of each word in the text (which snippets are cut from),
// and hostile UTF-8 read without harm.

#include "archive/word_tokens.h"
#include "archive/xapian_terms.h"

#include <gtest/gtest.h>

#include <map>

using namespace archive;

namespace {

struct Tokens {
    std::string text;
    std::string words; // "folded@start-end" separated by spaces
};

class WordTokens : public testing::TestWithParam<Tokens> {};

std::string Describe(std::string_view text) {
    std::string words;
    ForEachWord(text, [&](std::string_view folded, size_t start, size_t end) {
        words += (words.empty() ? "" : " ") + std::string(folded) + "@" + std::to_string(start) + "-" +
                 std::to_string(end);
        return true;
    });
    return words;
}

TEST_P(WordTokens, AreFoldedWithTheirRanges) {
    EXPECT_EQ(Describe(GetParam().text), GetParam().words);
    // Counting finds the same words without folding them.
    const std::string& words = GetParam().words;
    EXPECT_EQ(CountWords(GetParam().text),
              words.empty() ? 0 : std::count(words.begin(), words.end(), ' ') + 1);
}

// A page's terms, made at once for the Xapian index, are the words' terms in
// page order and, counted, each distinct term once.
TEST_P(WordTokens, PageTermsAreTheWordTermsInOrderAndCounted) {
    using Counted = std::vector<std::pair<std::string, uint32_t>>;
    std::string text = GetParam().text + " " + std::string(300, 'w') + " " + GetParam().text;
    std::vector<std::string> expected = WordTerms(text);
    PageTerms terms(text);
    EXPECT_EQ(std::vector<std::string>(terms.InOrder().begin(), terms.InOrder().end()), expected);
    std::map<std::string, uint32_t> counts;
    for (const std::string& term : expected)
        ++counts[term];
    EXPECT_EQ(Counted(terms.Counted().begin(), terms.Counted().end()), Counted(counts.begin(), counts.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WordTokens,
    testing::Values(Tokens{"Customer 00123", "customer@0-8 00123@9-14"},
                    Tokens{"  due-date, paid.", "due@2-5 date@6-10 paid@12-16"},
                    // Accents and case fold; ranges stay those of the original bytes.
                    Tokens{"PERÍODO de Apuração", "periodo@0-8 de@9-11 apuracao@12-22"},
                    // A combining accent belongs to the word it marks.
                    Tokens{"Pe\xcc\x81rez", "perez@0-7"},
                    // Ligatures open up; ß stays (simple case folding, as find folds).
                    Tokens{"Straße \xef\xac\x81le", "straße@0-7 file@8-13"}, Tokens{"Ελλάδα", "ελλαδα@0-12"},
                    // Bytes that are no UTF-8 separate words and are never read past the end.
                    Tokens{"ab\xff"
                           "cd\xc3",
                           "ab@0-2 cd@3-5"},
                    Tokens{"x\xe0\x80\x80y \xed\xa0\x80z", "x@0-1 y@4-5 z@9-10"},
                    Tokens{"\xf4\x90\x80\x80q", "q@4-5"}, Tokens{"", ""}, Tokens{"--- !!", ""}));

TEST(WordTokens, QueryChecksUseTheSameWords) {
    EXPECT_TRUE(HasWordCharacter("--a--"));
    EXPECT_FALSE(HasWordCharacter("--- ..."));
    EXPECT_TRUE(IsSingleWord("Período"));
    EXPECT_FALSE(IsSingleWord("due-date"));
    EXPECT_FALSE(IsSingleWord(" due"));
    EXPECT_EQ(CountWords("one two, three"), 3);
}

} // namespace
