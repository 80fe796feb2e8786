#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace app {

// Building blocks of the program's windows: every control is placed at its
// designed position and size (pixels, relative to its parent) and named so
// that it can be found by name.

// The font of the program's windows: "MS Sans Serif", 11-pixel characters.
QFont FormFont();

// Colours of the window designs.
inline const QColor ColorBlue(0, 0, 255);
inline const QColor ColorGray(128, 128, 128);
inline const QColor ColorBlack(0, 0, 0);

// How a label departs from its window's font and text colour; what is not
// set is inherited: LabelStyle().Size(13).Italic().Colour(ColorBlack).
class LabelStyle {
public:
    LabelStyle& Size(int pixels) {
        m_pixelSize = pixels;
        return *this;
    }
    LabelStyle& Bold() {
        m_bold = true;
        return *this;
    }
    LabelStyle& Italic() {
        m_italic = true;
        return *this;
    }
    LabelStyle& Underline() {
        m_underline = true;
        return *this;
    }
    LabelStyle& Colour(const QColor& colour) {
        m_colour = colour;
        return *this;
    }

    void ApplyTo(QLabel* label) const;

private:
    int m_pixelSize = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    QColor m_colour;
};

// A label that sizes itself to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint position,
                  const LabelStyle& style = {});

// A sunken line: horizontal when wider than high, vertical otherwise.
QFrame* MakeBevel(QWidget* parent, const char* name, const QRect& rect);

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& rect);

} // namespace app
