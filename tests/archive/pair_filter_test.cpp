// The filter of a page's word pairs, at every size a page gives it: it holds
// every pair on the page, few that are not, and reads as before a filter of
// the size every page had in earlier versions.

#include "archive/pair_filter.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace archivetest {
namespace {

struct PageLength {
    const char* name;
    size_t words;
    size_t filterBytes;
};

QRV_ROW_PRINTS_NAME(PageLength)

class PairFilterSize : public ::testing::TestWithParam<PageLength> {};

TEST_P(PairFilterSize, HoldsThePagesPairsAndFewOthers) {
    const PageLength& c = GetParam();
    std::mt19937 random(5);
    std::vector<std::string> words(c.words);
    for (std::string& word : words)
        word = "w" + std::to_string(random() % 5000);
    std::vector<std::string_view> page(words.begin(), words.end());
    const std::string filter = archive::PairFilter(page);
    EXPECT_EQ(filter.size(), c.filterBytes);
    for (size_t i = 0; i + 1 < page.size(); ++i)
        ASSERT_TRUE(archive::MayHoldPair(filter, page[i], page[i + 1])) << page[i] << " " << page[i + 1];
    int held = 0;
    const int asked = 4000;
    for (int pair = 0; pair < asked; ++pair)
        held += archive::MayHoldPair(filter, "x" + std::to_string(pair), "y" + std::to_string(pair));
    EXPECT_LT(held, asked / 5) << "pairs not on the page that the filter holds";
}

INSTANTIATE_TEST_SUITE_P(Pages, PairFilterSize,
                         ::testing::Values(PageLength{"Empty", 0, 8}, PageLength{"OneWord", 1, 8},
                                           PageLength{"TenWords", 10, 8}, PageLength{"ALine", 40, 24},
                                           PageLength{"ALedgerPage", 870, 440},
                                           // as every page's filter was
                                           PageLength{"ALongPage", 1100, 512}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace archivetest
