#pragma once

// Strings written as SVG text rather than glyph outlines, so that an SVG of a
// page stays small and its words can be searched and selected: one <text>
// element per string with the font's family, size, weight and style, the
// fill colour, and each character at the x (and y) where the page places it.

#include <QByteArray>

#include <vector>

namespace emf {
struct PlacedString;
}

namespace qrptool {

// The <text> element of the string's characters at the indexes `shown`, in
// the coordinates of the string's positions. Characters that XML cannot
// carry (control characters, lone surrogates) are left out; empty when
// nothing is left.
QByteArray SvgTextElement(const emf::PlacedString& string, const std::vector<size_t>& shown);

// The document with each <text> element whose text is a number n replaced
// by elements[n] (and any other dropped): the SVG generator is made to write
// such a stand-in where each string goes, in drawing order and inside the
// group of the painter's state, and this puts the string in its place.
QByteArray ReplaceTextElements(const QByteArray& document, const std::vector<QByteArray>& elements);

} // namespace qrptool
