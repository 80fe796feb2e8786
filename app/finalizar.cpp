/*
 * Asks whether to leave the program: one button ends the event loop through
 * Application::Terminate, the other closes this window, as Esc does through TForm.
 */
#include "app/finalizar.h"

#include "app/application.h"
#include "app/form_controls.h"
#include "app/picture_box.h"
#include "app/pictures.h"

#include <QLabel>
#include <QPushButton>

namespace app {

TFinalizar::TFinalizar(QWidget* owner) : TForm(owner, CloseButtonOnly) {
    setObjectName(QStringLiteral("Finalizar"));
    setWindowTitle(QStringLiteral("Confirmação"));
    setWindowIcon(ExitWindowIcon());
    SetClientSize({219, 94});
    SetDesktopCentred();

    Image1 = new Image(this, "Image1", {16, 8, 41, 41}, ExitIconImage());
    Label1 =
        MakeLabel(this, "Label1", QStringLiteral("Deseja sair do sistema?"), {64, 16}, LabelStyle().Size(13));
    Sim = MakeButton(this, "Sim", QStringLiteral("Sim"), {40, 56, 73, 25});
    nao = MakeButton(this, "nao", QStringLiteral("Não"), {120, 56, 81, 25});
    // Return presses this button when no push button of the window has the focus; a focused one
    // goes first in TForm::PressDialogButton.
    SetDefaultButton(nao);
    connect(Sim, &QPushButton::clicked, this, &TFinalizar::SimClick);
    connect(nao, &QPushButton::clicked, this, &TFinalizar::naoClick);
}

void TFinalizar::SimClick() {
    Application::Terminate();
}

void TFinalizar::naoClick() {
    close();
}

} // namespace app
