/*
 * Makes the labels, sunken lines and push buttons of the program's windows, each a child of its
 * parent widget, which deletes it. LabelStyle carries only the departures from the window's look,
 * and MakeLabel applies it before measuring the text.
 */
#include "app/form_controls.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace app {

QFont FormFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    // A pixel size, unlike a point size, does not grow with the screen's DPI, so text keeps
    // fitting controls placed in pixels.
    font.setPixelSize(11);
    return font;
}

void LabelStyle::ApplyTo(QLabel* label) const {
    // Only the attributes set here are resolved, so the rest follows the window.
    QFont font;
    if (m_pixelSize > 0)
        font.setPixelSize(m_pixelSize);
    if (m_bold)
        font.setBold(true);
    if (m_italic)
        font.setItalic(true);
    if (m_underline)
        font.setUnderline(true);
    label->setFont(font);
    // A default QColor is invalid, so a style without a colour leaves the label's palette
    // untouched.
    if (m_colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, m_colour);
        label->setPalette(palette);
    }
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint position,
                  const LabelStyle& style) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    style.ApplyTo(label);
    label->move(position);
    // Must follow ApplyTo: the size is computed from the label's font, so measuring earlier could
    // cut off bold or larger text.
    label->adjustSize();
    return label;
}

QFrame* MakeBevel(QWidget* parent, const char* name, const QRect& rect) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    // A square counts as horizontal: 100 × 2 and 10 × 10 give HLine, 2 × 100 gives VLine.
    bevel->setFrameShape(rect.width() >= rect.height() ? QFrame::HLine : QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(rect);
    return bevel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& rect) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    // Enter is handled by the window (TForm), not by Qt's auto-default rule.
    button->setAutoDefault(false);
    return button;
}

} // namespace app
