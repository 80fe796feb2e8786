#pragma once

// An SVG generator that writes only what can be seen and stops adding to the
// document past a budget. Every primitive (path, polygon, image, string) whose
// bounds, placed on the page, lie wholly outside the page is dropped; the
// rest is charged by the bytes it would add (strings by their glyph outlines)
// before it is made, so that a page of countless or endless strings costs
// neither the time nor the memory to build them. Once the budget is spent,
// nothing more is drawn and Exhausted() says so.

#include <QSvgGenerator>

#include <cstdint>
#include <memory>

class BoundedSvgEngine;

class BoundedSvgGenerator : public QSvgGenerator {
public:
    // budget: the most bytes of drawing the document may hold.
    explicit BoundedSvgGenerator(int64_t budget);
    ~BoundedSvgGenerator() override;

    QPaintEngine* paintEngine() const override;

    // The next string drawn has this many glyphs (the player says so before
    // it draws one); otherwise the count is guessed from its width.
    void ExpectGlyphs(int64_t count);
    bool Exhausted() const;

private:
    std::unique_ptr<BoundedSvgEngine> m_engine;
};
