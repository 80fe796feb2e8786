#pragma once

// A generated report page as a report engine records it: 150 lines of text
// (EXTTEXTOUTW with advance arrays, 3,000 glyphs), rules between the lines
// and one bitmap, on an A4 page at 96 dpi. The same content can be painted
// directly with QPainter, to weigh the player's own cost.

#include <QImage>

#include <cstdint>
#include <vector>

class QPainter;

struct ReportPage {
    std::vector<uint8_t> emf;
    void PaintDirectly(QPainter& painter) const;
};

ReportPage MakeReportPage();
