#pragma once

// Which pairs of words stand side by side on a page, as a Bloom filter of
// 4,096 bits: a pair the filter does not hold is not on the page; one it
// holds may be (about one in ten is not, on a page of a thousand words). The
// Xapian index keeps one per page, so that a phrase search reads the text
// only of the pages that may hold the phrase.

#include <string>
#include <string_view>
#include <vector>

namespace archive {

// The filter of a page's words (index terms, in page order).
std::string PairFilter(const std::vector<std::string_view>& words);
// Whether the page of filter may hold the word `first` followed by `second`;
// a filter of another size may hold anything.
bool MayHoldPair(std::string_view filter, std::string_view first, std::string_view second);

} // namespace archive
