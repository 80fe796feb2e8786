/*
 * Supplies the fonts, the single-line text and the logo bitmap from which the page parts are put
 * together, with sizes in the caller's layout units.
 */
#include "samples/sample_drawing.h"

#include "samples/sample_layout.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace sample_layout {

QFont ReportFont(int pixels, bool bold, bool italic) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels follows the painter's scale like any other length; a size in points would
    // also depend on the device's resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void DrawBoxedText(QPainter& painter, const QRectF& box, int flags, const QString& text, const QFont& font,
                   const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    // Measured for the painter's own device, since text widths can differ between devices.
    const QString shown = QFontMetricsF(font, painter.device()).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, flags | Qt::TextSingleLine, shown);
}

QImage MakeLogo(int size) {
    QImage logo(size, size, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes below use a 128-unit grid, whatever the image size.
    painter.scale(size / 128.0, size / 128.0);
    QLinearGradient shade(0, 8, 0, 120);
    shade.setColorAt(0, Brand.lighter(135));
    shade.setColorAt(1, Brand);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(8, 8, 112, 112), 24, 24);
    // A "C" open to the right, holding three rising bars.
    painter.setPen(QPen(Qt::white, 15, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc runs
    // from 45 to 315 degrees.
    painter.drawArc(QRectF(26, 26, 76, 76), 45 * 16, 270 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Accent);
    const double heights[] = {12, 20, 30};
    for (int i = 0; i < 3; ++i)
        painter.drawRect(QRectF(52 + i * 11, 80 - heights[i], 8, heights[i]));
    return logo;
}

} // namespace sample_layout
