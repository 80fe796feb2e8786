#pragma once

// Pages and reports for the storage benchmarks: text-heavy EMF pages (runs
// of EXTTEXTOUTW records, as report pages mostly are), pages of random
// bytes, and saved reports of many pages written to the temporary directory
// and removed when the program ends.

#include "emf/format/metafile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace storagebench {

// An EMF of about the given size made of text records.
std::vector<uint8_t> TextPage(size_t approximateSize, uint32_t seed);
// An EMF of about the given size whose records carry random bytes.
std::vector<uint8_t> RandomPage(size_t approximateSize, uint32_t seed);
emf::TMetafile AsMetafile(const std::vector<uint8_t>& emf);

// A new empty file in the temporary directory, removed at exit.
std::string NewReportFile();

// A saved report of `pages` pages of about pageSize bytes each (varying
// from page to page by up to sizeSpread bytes), written through the page
// list; the file is removed at exit.
std::string MakeReport(int32_t pages, size_t pageSize, size_t sizeSpread, bool compress);

} // namespace storagebench
