/*
 * Paints a stored image at its own size, leaving whatever the image does not cover to the widget's
 * background.
 */
#include "app/picture_box.h"

#include <QPainter>

namespace app {

Image::Image(QWidget* parent, const char* name, const QRect& rect, const QImage& picture)
    : QWidget(parent), m_picture(picture) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(rect);
}

void Image::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

} // namespace app
