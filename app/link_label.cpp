/*
 * Turns a plain label into a link by answering mouse events: entering and leaving swap the text
 * colour, and a left release inside the label opens the target URL. The event handlers go through
 * the public slots, so calling those has the same effect as the mouse.
 */
#include "app/link_label.h"

#include "app/form_controls.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace app {

LinkLabel::LinkLabel(QWidget* parent, const char* name, const QString& text, const QString& hint,
                     const QUrl& target, QPoint position)
    : QLabel(text, parent), m_target(target) {
    setObjectName(QString::fromLatin1(name));
    setTextFormat(Qt::PlainText);
    LabelStyle().Underline().Colour(NormalColor()).ApplyTo(this);
    setCursor(Qt::PointingHandCursor);
    setToolTip(hint);
    move(position);
    adjustSize();
}

const QColor& LinkLabel::NormalColor() {
    static const QColor blue(0, 0, 255);
    return blue;
}

const QColor& LinkLabel::HoverColor() {
    static const QColor green(0, 128, 0);
    return green;
}

void LinkLabel::Click() {
    // The result is of no interest: with no handler for the scheme nothing
    // visible happens.
    QDesktopServices::openUrl(m_target);
}

void LinkLabel::MouseEnter() {
    SetColor(HoverColor());
}

void LinkLabel::MouseLeave() {
    SetColor(NormalColor());
}

void LinkLabel::SetColor(const QColor& color) {
    // Changing a copy of the current palette keeps its other colours as they are.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    MouseEnter();
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    MouseLeave();
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even when the mouse has moved away, so
    // dragging off the label cancels the click. On a label 50 pixels wide, a release at x = 60
    // opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

} // namespace app
