#pragma once

// Reports with text for the archive tests, and a folder tree of them as an
// archive holds: plain and compressed reports, a damaged one, one renamed to
// .dat, files that are not reports, and a symlink loop.

#include <cstdint>
#include <string>
#include <vector>

namespace archivetest {

using Bytes = std::vector<uint8_t>;
using PageLines = std::vector<std::string>; // ASCII or UTF-8

// An A4 page with one line of Arial text per entry, top to bottom.
Bytes TextPage(const PageLines& lines);
// A saved report of the pages, compressed or not (header flag set to match).
Bytes TextReport(const std::vector<PageLines>& pages, bool compress = false);
// A report whose record of page `damaged` (1-based) no longer holds together.
Bytes DamagedReport(const std::vector<PageLines>& pages, int damaged);

// The text of page n of report `name` in the standard tree: the report's
// name, "page N", a customer number and a few words that tests search for.
PageLines StandardPage(const std::string& name, int n);

// The standard tree under root:
//   statements/march.qrp       3 pages, "Statement" of customer 00123 ("Período" on page 2)
//   statements/april.qrp       3 pages, compressed
//   invoices/invoice-7.dat     2 pages, a report under another name
//   invoices/damaged.qrp       4 pages, page 3 damaged
//   invoices/notes.txt         not a report
//   invoices/page.emf          a bare EMF page, not a report
//   invoices/loop -> ..        a symlink loop
void WriteStandardTree(const std::string& root);

} // namespace archivetest
