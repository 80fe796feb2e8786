/*
 * Keeps the decorated text items drawn most recently and tests each later line against them.
 * AddText gathers items that share one transform, and Swallow answers whether a line belongs to
 * them. A match leaves the items in place, since text with both underline and strike-out brings
 * two lines; a mismatch forgets them.
 */
#include "emf/recorder/text_decorations.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace emf {

namespace {

constexpr double Slack = 1.5;          // pixels: QPainter floors the line's ends
constexpr double StrikeZone = 0.6;     // of the ascent above the baseline
constexpr double EdgeTolerance = 1e-6; // for "horizontal"

} // namespace

void TextDecorations::AddText(const QTransform& transform, const QPointF& origin, const QTextItem& item) {
    // A swallowed line means the previous text is finished, and items under another transform have
    // coordinates that cannot be compared.
    if (m_swallowed || (!m_items.empty() && transform != m_transform))
        Clear();
    const auto flags = item.renderFlags();
    const bool underline = flags & QTextItem::Underline;
    const bool strikeOut = flags & QTextItem::StrikeOut;
    if (!underline && !strikeOut)
        return;
    m_transform = transform;
    m_items.push_back({origin.x(), origin.x() + item.width(), origin.y(), item.ascent(), item.descent(),
                       underline, strikeOut});
}

bool TextDecorations::Swallow(const QLineF* lines, int count, const QPen& pen, const QBrush& brush,
                              const QTransform& transform) {
    // The count is checked before lines[0] is read, and the items before m_transform, which means
    // nothing without them.
    const bool looksLikeDecoration = !m_items.empty() && count == 1 && pen.style() == Qt::SolidLine &&
                                     pen.capStyle() == Qt::FlatCap && brush.style() == Qt::NoBrush &&
                                     transform == m_transform && IsDecoration(lines[0]);
    if (!looksLikeDecoration) {
        Clear();
        return false;
    }
    m_swallowed = true;
    return true;
}

void TextDecorations::Clear() {
    m_items.clear();
    m_swallowed = false;
}

bool TextDecorations::IsDecoration(const QLineF& line) const {
    if (std::abs(line.y1() - line.y2()) > EdgeTolerance)
        return false;
    const double y = line.y1();
    const double x1 = std::min(line.x1(), line.x2()), x2 = std::max(line.x1(), line.x2());
    // Lines of several items on one baseline are merged into one line.
    double left = 0, right = 0;
    bool underline = false, strikeOut = false, found = false;
    for (const Item& item : m_items) {
        // y grows downwards. With baseline 100, ascent 10 and descent 3, a strike-out may lie from
        // 94 to 100 and an underline from just below 100 to 104.5.
        const bool above = y <= item.baseline && y >= item.baseline - StrikeZone * item.ascent;
        const bool below = y > item.baseline && y <= item.baseline + item.descent + Slack;
        if (!above && !below)
            continue;
        left = found ? std::min(left, item.left) : item.left;
        right = found ? std::max(right, item.right) : item.right;
        // The zone must match the item's own attribute: a line below text that is only struck out
        // does not count as its underline.
        underline = underline || (below && item.underline);
        strikeOut = strikeOut || (above && item.strikeOut);
        found = true;
    }
    // The line may be shorter than the joined extent but may pass its ends only by Slack.
    return found && (underline || strikeOut) && x1 >= left - Slack && x2 <= right + Slack;
}

} // namespace emf
