#pragma once

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QSize>

namespace app {

// The base of the program's small modal windows: the window font, keyboard
// preview (the window sees every key before its controls do, and Esc closes
// it whatever the shift state), the designed placement, and the dialog keys
// of the desktop the windows were designed for: the window opens with the
// focus on its first control in tab order, and Enter clicks the focused
// button, else the default button when there is one.
class TForm : public QDialog {
    Q_OBJECT

public:
    TForm(QWidget* owner, Qt::WindowFlags flags);

    void setVisible(bool visible) override;

    QPushButton* DefaultButton() const { return m_defaultButton; }

public slots:
    // The key handler of the window; true when it used the key.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    // The window keeps a fixed client size.
    void SetClientSize(QSize size);
    // The window's outer size, frame included, applied once the frame is known.
    void SetOuterSize(QSize size);
    // Centres the window on the desktop each time it is shown.
    void SetDesktopCentred() { m_desktopCentred = true; }
    void SetDefaultButton(QPushButton* button);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool PressDialogButton();
    void FocusFirstControl();

    QSize m_outerSize;
    bool m_desktopCentred = false;
    QPointer<QPushButton> m_defaultButton;
};

// Frame flags of the windows: a caption with only a close button, and a
// caption with no buttons at all.
inline constexpr Qt::WindowFlags CloseButtonOnly =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
inline constexpr Qt::WindowFlags NoBorderIcons = Qt::CustomizeWindowHint | Qt::WindowTitleHint;

} // namespace app
