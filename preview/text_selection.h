#pragma once

#include "document/page_text.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <compare>
#include <utility>
#include <vector>

namespace preview {

// Selecting a page's text by characters, as a text editor does: a
// selection runs in reading order from one place in the page's lines to
// another, whatever lies between.

// A place in the page's text: before character `offset` of line `line`
// (an index into PageText::lines).
struct TextPlace {
    int line = 0;
    int offset = 0;
    auto operator<=>(const TextPlace&) const = default;
};

// The place nearest a point (millimetres from the page's top left): in the
// line the point is in, or else the line nearest it above or below, the
// character boundary nearest the point along the line.
TextPlace PlaceAt(const document::PageText& text, QPointF pointMm);
// The end of the page's last line.
TextPlace EndOfText(const document::PageText& text);
// The word (letters and digits) at or just before a place, as the places
// before and after it; an empty range where there is none.
std::pair<TextPlace, TextPlace> WordAround(const document::PageText& text, TextPlace place);

// The text between two places (either first), a line of text to each line.
QString TextBetween(const document::PageText& text, TextPlace from, TextPlace to);
// Boxes covering the characters between two places, one to a line.
std::vector<QRectF> BoxesBetween(const document::PageText& text, TextPlace from, TextPlace to);

} // namespace preview
