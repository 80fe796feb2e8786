#pragma once

// Pages and reports for the render, text and salvage tests, drawn with the
// player tests' EMF writer: the reference device has 4 pixels per
// millimetre, so an A4 page is 840 × 1188 logical units (MM_TEXT).

#include <cstdint>
#include <string>
#include <vector>

namespace tooltest {

using Bytes = std::vector<uint8_t>;

// A4 portrait with a black box at (100, 100)-(300, 200) and the text
// "Page N" in Arial at (100, 400).
Bytes BoxPage(int number);
// A4 landscape with the text "Wide page".
Bytes LandscapePage();
// A4 with "Page 1" and then count strings of 100 characters drawn far
// to the right of the page, where nothing shows.
Bytes OffPageTextPage(int count);
// A4 covered with count strings of 100 characters in 2-mm type, drawn with
// the EXTTEXTOUT options given (ETO_GLYPH_INDEX: as glyph indexes).
Bytes DenseTextPage(int count, uint32_t options = 0);
// A report of pages (OLE creation date 45000.75: 15 March 2023, 18:00).
Bytes ReportOf(const std::vector<Bytes>& pages);

} // namespace tooltest
