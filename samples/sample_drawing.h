#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// Small drawing helpers shared by the parts of the sample page.
namespace sample_layout {

// The report's typeface (Arial's metrics) at a size in layout units.
QFont ReportFont(int pixels, bool bold = false, bool italic = false);

// Text in a box, aligned by flags, cut with an ellipsis when it does not fit
// the box's width.
void DrawBoxedText(QPainter& painter, const QRectF& box, int flags, const QString& text, const QFont& font,
                   const QColor& color);

// The distributor's logo, drawn in code: size × size pixels, opaque.
QImage MakeLogo(int size);

} // namespace sample_layout
