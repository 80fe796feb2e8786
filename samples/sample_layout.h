#pragma once

#include "samples/sample_customers.h"

#include <QColor>

#include <vector>

class QPainter;

// The sample page is laid out in units of 1/96 inch on A4 (794 × 1123);
// DrawSamplePage scales to the recording resolution. Fonts are sized in the
// same units.
namespace sample_layout {

constexpr double PageWidth = 794, PageHeight = 1123;
constexpr double Left = 48, Right = 746;
constexpr double TableTop = 132;
constexpr double HeadingHeight = 24;
constexpr double RowHeight = 22;
constexpr int RowsPerPage = 40;
constexpr int RowsOnLastPage = 18; // leaves room for the summary
constexpr double FooterRule = 1070;

const QColor Ink(0x22, 0x2B, 0x36);
const QColor Muted(0x6B, 0x75, 0x82);
const QColor Brand(0x1F, 0x4E, 0x79);
const QColor Accent(0xE6, 0x8A, 0x00);
const QColor HeadingFill(0xDC, 0xE6, 0xF0);
const QColor StripeFill(0xF4, 0xF6, 0xF9);
const QColor RuleColor(0xC8, 0xCE, 0xD6);

// The parts of a page, each drawn in layout units.
void DrawTitleBlock(QPainter& painter);
void DrawColumnHeadings(QPainter& painter);
// Draws the rows and returns the y just below the last one.
double DrawRows(QPainter& painter, const std::vector<SampleCustomer>& rows, int firstIndex);
void DrawSummary(QPainter& painter, double top, const std::vector<SampleCustomer>& everyone);
void DrawFooter(QPainter& painter, int pageNumber, int pageCount);

} // namespace sample_layout
