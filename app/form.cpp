/*
 * Gives the dialogs built on it their shared keyboard and placement behaviour. A filter on the
 * application sees a key press before the focused control does, offers it to FormKeyDown, then
 * lets Return or Enter press a button. Outer size and centring are noted beforehand and applied in
 * showEvent.
 */
#include "app/form.h"

#include "app/form_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace app {

TForm::TForm(QWidget* owner, Qt::WindowFlags flags) : QDialog(owner, Qt::Dialog | flags) {
    setFont(FormFont());
    setModal(true);
    // Qt drops the filter by itself when this object is destroyed.
    qApp->installEventFilter(this);
}

bool TForm::FormKeyDown(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void TForm::SetClientSize(QSize size) {
    setFixedSize(size);
}

void TForm::SetOuterSize(QSize size) {
    m_outerSize = size;
    resize(size);
}

void TForm::SetDefaultButton(QPushButton* button) {
    m_defaultButton = button;
    button->setDefault(true);
}

void TForm::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // QDialog moves the focus to its default button; these windows start on
    // their first control instead.
    if (visible)
        FocusFirstControl();
}

void TForm::FocusFirstControl() {
    // The focus chain is a ring, so coming back to this window means no control qualifies.
    for (QWidget* widget = nextInFocusChain(); widget && widget != this;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(this) && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TForm::PressDialogButton() {
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // A focused button of this window goes before the default one.
    QPushButton* button = focused && focused->window() == this ? focused : m_defaultButton.data();
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isVisible())
        return false;
    // Only the first delivery of a key counts: the one to the focused control,
    // or to the window itself when nothing has the focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    // A key that a control ignores is delivered again to its parents and would pass here each
    // time. The window test also leaves the key to the form that holds the focus when several are
    // open.
    if (watched != target || target->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (FormKeyDown(key->key(), key->modifiers()))
        return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return PressDialogButton();
    return false;
}

void TForm::showEvent(QShowEvent* event) {
    if (m_outerSize.isValid()) {
        // resize() sets the size without the frame, so the frame is taken off: 400 x 300 with
        // margins of 1, 1 and 1 and a 30 pixel title bar leaves 398 x 269.
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        resize(m_outerSize.shrunkBy(frame));
    }
    if (m_desktopCentred) {
        const QRect desktop = QGuiApplication::primaryScreen()->geometry();
        // Measured after the resize above, as centring needs the final size: an outer width of 220
        // on a 1920 desktop starts 850 from its left.
        const QSize outer = frameGeometry().size();
        move(desktop.left() + (desktop.width() - outer.width()) / 2,
             desktop.top() + (desktop.height() - outer.height()) / 2);
    }
    QDialog::showEvent(event);
}

} // namespace app
