#pragma once

#include <QLineF>
#include <QPointF>
#include <QTransform>

#include <vector>

class QBrush;
class QPen;
class QTextItem;

namespace emf {

// QPainter draws the underline and strike-out of text itself, as lines right
// after the text items of a drawText call. The recorder writes those as
// attributes of the font instead (as GDI does), so the lines must not be
// recorded a second time. This remembers the text items that carry such
// decorations and recognises the lines QPainter then draws for them: single
// solid lines with flat caps, horizontal in the text's coordinates, lying
// inside the text's extent below the baseline (underline) or in the lower
// part of the ascent (strike-out). Overlines stay lines: fonts have no such
// attribute. Any other drawing ends the watch.
class TextDecorations {
public:
    // Notes a text item drawn at origin under transform.
    void AddText(const QTransform& transform, const QPointF& origin, const QTextItem& item);
    // True when the lines are the decoration of the text just drawn; the
    // caller then records nothing for them.
    bool Swallow(const QLineF* lines, int count, const QPen& pen, const QBrush& brush,
                 const QTransform& transform);
    void Clear();

private:
    struct Item {
        double left, right, baseline, ascent, descent;
        bool underline, strikeOut;
    };
    bool IsDecoration(const QLineF& line) const;

    std::vector<Item> m_items;
    QTransform m_transform;
    bool m_swallowed = false;
};

} // namespace emf
