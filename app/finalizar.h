#pragma once

#include "app/form.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace app {

class Image;

// The exit confirmation: "Sim" ends the program; "Não", Esc and the close
// button only close the window.
class TFinalizar : public TForm {
    Q_OBJECT

public:
    explicit TFinalizar(QWidget* owner);

    Image* Image1;
    QLabel* Label1;
    QPushButton* Sim;
    QPushButton* nao;

public slots:
    void SimClick();
    void naoClick();
};

// The exit confirmation created last.
inline QPointer<TFinalizar> Finalizar;

} // namespace app
