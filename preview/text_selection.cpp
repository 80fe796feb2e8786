/*
 * Converts a point on a page into a place in its text, and a pair of places into the text and
 * boxes between them. A place is a line index and the number of characters before it in that line,
 * so an offset equal to the line's length is valid. TextBetween and BoxesBetween take their ends
 * in either order and cut lines through the same helper, so text and boxes cover the same
 * characters. Nothing is kept between calls.
 */
#include "preview/text_selection.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace document;

namespace preview {

namespace {

// The middle of each character of the line along x; a blank put between
// runs, which no glyph holds, takes the end of the character before it.
std::vector<double> CharacterMiddles(const PageText& text, const TextLine& line) {
    std::vector<double> middles(size_t(line.text.size()));
    double previous = line.box.left();
    for (int k = 0; k < line.text.size(); ++k) {
        const QRectF box = LinePartBox(text, line, k, k + 1);
        middles[size_t(k)] = box.isNull() ? previous : box.center().x();
        if (!box.isNull())
            previous = box.right();
    }
    return middles;
}

// Zero inside the box: a box from 10 to 14 gives 3 for y = 17 and 0 for y = 12.
double VerticalDistance(const QRectF& box, double y) {
    if (y < box.top())
        return box.top() - y;
    return y > box.bottom() ? y - box.bottom() : 0;
}

std::pair<TextPlace, TextPlace> Ordered(TextPlace a, TextPlace b) {
    return a <= b ? std::pair{a, b} : std::pair{b, a};
}

// Marks count as part of a word, so a combining accent does not split it.
bool InWord(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

// The characters [first, last) of line n that the range from..to covers.
std::pair<int, int> LineSpan(const PageText& text, int n, TextPlace from, TextPlace to) {
    const int length = int(text.lines[size_t(n)].text.size());
    const int first = n == from.line ? std::clamp(from.offset, 0, length) : 0;
    const int last = n == to.line ? std::clamp(to.offset, 0, length) : length;
    return {first, last};
}

} // namespace

TextPlace PlaceAt(const PageText& text, QPointF pointMm) {
    if (text.lines.empty())
        return {};
    int nearest = 0;
    double distance = std::numeric_limits<double>::infinity();
    for (size_t n = 0; n < text.lines.size(); ++n) {
        const double d = VerticalDistance(text.lines[n].box, pointMm.y());
        // The strict comparison keeps the earlier line when two are equally near.
        if (d < distance) {
            distance = d;
            nearest = int(n);
        }
    }
    const TextLine& line = text.lines[size_t(nearest)];
    const std::vector<double> middles = CharacterMiddles(text, line);
    // With middles at 1, 3 and 5, x = 3.4 gives offset 2: a point past a character's middle falls
    // after that character.
    const auto before =
        std::count_if(middles.begin(), middles.end(), [&](double m) { return m < pointMm.x(); });
    return {nearest, int(before)};
}

TextPlace EndOfText(const PageText& text) {
    if (text.lines.empty())
        return {};
    return {int(text.lines.size()) - 1, int(text.lines.back().text.size())};
}

std::pair<TextPlace, TextPlace> WordAround(const PageText& text, TextPlace place) {
    if (place.line < 0 || size_t(place.line) >= text.lines.size())
        return {place, place};
    const QString& line = text.lines[size_t(place.line)].text;
    int at = std::clamp(place.offset, 0, int(line.size()));
    // A place just behind a word still belongs to it: in "one two", offset 3 is the blank, so it
    // steps back to 2 and the word found is 0 to 3.
    if (at == line.size() || !InWord(line[at]))
        if (at > 0 && InWord(line[at - 1]))
            --at;
    // With no word character on either side, the result is an empty range at the place given.
    if (at >= line.size() || !InWord(line[at]))
        return {place, place};
    int first = at, last = at;
    while (first > 0 && InWord(line[first - 1]))
        --first;
    while (last < line.size() && InWord(line[last]))
        ++last;
    return {{place.line, first}, {place.line, last}};
}

QString TextBetween(const PageText& text, TextPlace a, TextPlace b) {
    const auto [from, to] = Ordered(a, b);
    QStringList lines;
    // The bounds skip lines the page does not have.
    for (int n = std::max(0, from.line); n <= to.line && size_t(n) < text.lines.size(); ++n) {
        const auto [first, last] = LineSpan(text, n, from, to);
        lines.append(text.lines[size_t(n)].text.mid(first, last - first));
    }
    // From the end of one line to the start of the next, both parts are empty and the result is a
    // single line break.
    return from == to ? QString() : lines.join(QLatin1Char('\n'));
}

std::vector<QRectF> BoxesBetween(const PageText& text, TextPlace a, TextPlace b) {
    const auto [from, to] = Ordered(a, b);
    std::vector<QRectF> boxes;
    for (int n = std::max(0, from.line); n <= to.line && size_t(n) < text.lines.size(); ++n) {
        const auto [first, last] = LineSpan(text, n, from, to);
        // A line of which nothing is covered gets no box.
        if (first < last)
            if (const QRectF box = LinePartBox(text, text.lines[size_t(n)], first, last); !box.isNull())
                boxes.push_back(box);
    }
    return boxes;
}

} // namespace preview
