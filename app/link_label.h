#pragma once

#include <QLabel>
#include <QUrl>

namespace app {

// A label that acts as a hyperlink: underlined, blue, green while the mouse is
// over it, hand cursor, a hint, and a click hands its target to the desktop's
// URL handler (whatever handles the scheme; nothing happens when none does).
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(QWidget* parent, const char* name, const QString& text, const QString& hint, const QUrl& target,
              QPoint position);

    QUrl Target() const { return m_target; }

    static const QColor& NormalColor();
    static const QColor& HoverColor();

public slots:
    void Click();
    void MouseEnter();
    void MouseLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetColor(const QColor& color);

    QUrl m_target;
};

} // namespace app
