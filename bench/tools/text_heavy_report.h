#pragma once

// A text-heavy report for the render benchmarks: A4 pages recorded with the
// project's recorder, each with about 3,000 glyphs in 150 text runs (a title,
// 48 rows of three columns, a footer) and a rule under every row.

#include "emf/format/metafile.h"

#include <string>
#include <vector>

emf::TMetafile MakeTextHeavyPage(int pageNumber, int pageCount);
// Writes a report of pageCount such pages to fileName; with emfFolder, also
// each page as emfFolder/page-N.emf.
void WriteTextHeavyReport(const std::string& fileName, int pageCount, const std::string& emfFolder = "");
