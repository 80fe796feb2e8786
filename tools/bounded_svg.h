#pragma once

// An SVG generator that writes only what can be seen and stops adding to the
// document past a budget. Every primitive (path, polygon, image, string) whose
// bounds, placed on the page, lie wholly outside the page is dropped; the
// rest is charged by the bytes it would add before it is made, so that a page
// of countless or endless strings costs neither the time nor the memory to
// build them. Once the budget is spent, nothing more is drawn and
// Exhausted() says so.
//
// Strings of characters are written as SVG text (svg_text.h), only the
// characters that show on the page; strings of glyph indexes, which carry no
// characters, are written as their glyph outlines.

#include <QByteArray>
#include <QSvgGenerator>

#include <cstdint>
#include <memory>

class QPainter;
namespace emf {
struct PlacedString;
}

namespace qrptool {

class BoundedSvgEngine;

class BoundedSvgGenerator : public QSvgGenerator {
public:
    // budget: the most bytes of drawing the document may hold.
    explicit BoundedSvgGenerator(int64_t budget);
    ~BoundedSvgGenerator() override;

    QPaintEngine* paintEngine() const override;

    // Writes the characters of the string that show on the page as text (or
    // its glyphs that show, for glyph indexes, as outlines), where the
    // painter (painting on this generator) has come in its drawing; the
    // player hands its strings here (PlaybackOptions::drawString).
    void DrawString(QPainter& painter, const emf::PlacedString& string);
    bool Exhausted() const;
    // The document the generator wrote, with the strings put in.
    QByteArray WithStrings(const QByteArray& document) const;

private:
    std::unique_ptr<BoundedSvgEngine> m_engine;
};

} // namespace qrptool
