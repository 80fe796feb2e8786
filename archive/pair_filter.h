#pragma once

// Which pairs of words stand side by side on a page, as a Bloom filter of
// four bits for each pair on the page (at least 64, at most 4,096 bits): a
// pair the filter does not hold is not on the page; one it holds may be
// (about one in eight is not). The Xapian index keeps one per page, so that a
// phrase search reads the text only of the pages that may hold the phrase.
// A filter of any whole number of bytes is read the same way, so those of
// 4,096 bits that earlier versions wrote for every page are read too.

#include <string>
#include <string_view>
#include <vector>

namespace archive {

// The filter of a page's words (index terms, in page order).
std::string PairFilter(const std::vector<std::string_view>& words);
// Whether the page of filter may hold the word `first` followed by `second`;
// an empty filter may hold anything.
bool MayHoldPair(std::string_view filter, std::string_view first, std::string_view second);

} // namespace archive
