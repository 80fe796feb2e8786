/*
 * Sorts system error numbers into the failures a front end can word, and turns a list of page
 * numbers into comma-separated text and back.
 */
#include "archive/index_store.h"

#include <cerrno>
#include <charconv>

namespace archive {

IndexFailure FailureOfErrno(int number, IndexFailure otherwise) {
    switch (number) {
    case EACCES:
    case EPERM:
    case EROFS:
        return IndexFailure::NoPermission;
    case ENOSPC:
    case EDQUOT:
        return IndexFailure::DiskFull;
    default:
        return otherwise;
    }
}

std::string JoinPageNumbers(const std::vector<int32_t>& pages) {
    std::string text;
    for (int32_t page : pages)
        text += (text.empty() ? "" : ",") + std::to_string(page);
    return text;
}

std::vector<int32_t> SplitPageNumbers(const std::string& text) {
    std::vector<int32_t> pages;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        int32_t page = 0;
        auto [next, error] = std::from_chars(at, end, page);
        if (error != std::errc())
            break;
        pages.push_back(page);
        // A comma is stepped over; any other character after a number ends the list, so "3,7;8"
        // gives 3 and 7.
        at = next < end && *next == ',' ? next + 1 : end;
    }
    return pages;
}

} // namespace archive
