#pragma once

// The text of a page: the strings it draws, as the player places them, and
// the lines they make in reading order. Runs whose baselines lie within half
// a font height of each other form a line, read left to right with a space
// where the gap between runs is wider than a third of the font height; lines
// go top to bottom and empty ones are left out. Positions are millimetres
// from the page's top-left corner, so any front end maps them to its zoom.

#include <QRectF>
#include <QString>

#include <vector>

namespace emf {
class TMetafile;
}

namespace document {

struct TextRun {
    QString text;
    QRectF box; // the baseline's extent, from the ascent above it to the descent below
    double emHeightMm = 0;
    // For a run along the page's x axis: where each UTF-16 unit of text
    // begins, and last where the run ends (text.size() + 1 values), as the
    // page's advances place the glyphs; empty for a turned run.
    std::vector<double> edgesMm;
};

struct TextLine {
    QString text;
    QRectF box;                 // the union of its runs' boxes
    std::vector<int> runs;      // indexes into PageText::runs, left to right
    std::vector<int> runStarts; // where each of those runs begins in text
};

struct PageText {
    std::vector<TextRun> runs; // in the order the page draws them
    std::vector<TextLine> lines;
};

// Plays the page with a paint device that draws nothing and gathers its text.
// Strings of glyph indexes carry no characters and are left out.
PageText ReadPageText(const emf::TMetafile& page);
// The lines the runs make.
std::vector<TextLine> LinesOfRuns(const std::vector<TextRun>& runs);
// The box on the page of the line's characters [first, last): the parts of
// its runs that hold them, between the glyphs' edges. Null when no run holds
// any of them (a blank put between runs).
QRectF LinePartBox(const PageText& text, const TextLine& line, int first, int last);

} // namespace document
