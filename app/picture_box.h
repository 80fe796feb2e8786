#pragma once

#include <QImage>
#include <QWidget>

namespace app {

// A picture control: draws its picture unscaled from its top-left corner,
// clipped to the control.
class Image : public QWidget {
    Q_OBJECT

public:
    Image(QWidget* parent, const char* name, const QRect& rect, const QImage& picture);

    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace app
