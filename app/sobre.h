#pragma once

#include "app/form.h"

#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;

namespace app {

class Image;
class LinkLabel;

// The About window: product, version, credits and the maker's contacts. It has
// no border icons, so it is left with "&Ok" or Esc.
class TSobre : public TForm {
    Q_OBJECT

public:
    explicit TSobre(QWidget* owner);

    Image* imagem;
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label2;
    QLabel* Label11;
    QFrame* Bevel1;
    QLabel* Label6;
    QLabel* Label5;
    QLabel* Label9;
    QFrame* Bevel2;
    QLabel* Label7;
    LinkLabel* Label3;
    LinkLabel* Label8;
    QLabel* Label10;
    QLabel* Label12;
    QLabel* Label14;
    LinkLabel* Label13;
    QPushButton* Button1;

public slots:
    void Button1Click();
};

// The About window created last.
inline QPointer<TSobre> Sobre;

} // namespace app
