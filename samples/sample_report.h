#pragma once

#include "emf/format/metafile.h"

#include <QSize>

#include <vector>

class QPainter;

// A sample saved report made by the project's own recorder: an A4 customer
// list of a made-up distributor, with a title block and logo, column
// headings, rows of customers, a page footer "Página N de M" and a summary
// on the last page. The README and the end-to-end tests use it.

// A4 portrait in pixels at pixelsPerInch, sized as the report printer sizes
// pages: tenths of a millimetre × pixels per inch ÷ 254, halves to even.
QSize SamplePageSize(int pixelsPerInch);

// How many customers a report of pageCount pages lists.
int SampleCustomerCount(int pageCount);

// Draws page pageNumber (1-based) of a pageCount-page report onto a page of
// SamplePageSize(pixelsPerInch) pixels.
void DrawSamplePage(QPainter& painter, int pageNumber, int pageCount, int pixelsPerInch);

// Records every page of the report (pageCount ≥ 1).
std::vector<emf::TMetafile> MakeSampleReportPages(int pageCount, int pixelsPerInch);
