#pragma once

// Reading reports for the index, through the document layer. A file is a
// report when it carries a saved report's header and its first page can be
// read; a bare EMF, or anything else, is not. The text of a page is its lines
// in reading order, one per line.

#include "archive/index_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace archive {

struct ReportProbe {
    enum class Kind { Report, NotReport, Unreadable };
    Kind kind = Kind::NotReport;
    int32_t pageCount = 0; // the pages the header gives, capped at what the file's size can hold
    std::string message;   // why an unreadable file could not be read
};

ReportProbe ProbeReport(const std::string& path);

// The most text kept of one page (in UTF-8 bytes); a page that draws more is
// cut there, at the start of a character, and marked as cut.
inline constexpr size_t MaxPageText = 256 * 1024;

// A page's entry in the index: its lines, one per line of text, and the
// number of words in them.
IndexedPage MakeIndexedPage(int32_t number, const std::vector<std::string>& lines);

// Reads pages first..last of the report at path into pages, and the numbers
// of those that cannot be read into lost (the document walks the report once,
// and reports every page it cannot reach), both in page order. Returns a
// message when the report cannot be opened at all.
std::optional<std::string> ReadPageTexts(const std::string& path, int32_t first, int32_t last,
                                         std::vector<IndexedPage>& pages, std::vector<int32_t>& lost);

} // namespace archive
