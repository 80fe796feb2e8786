#pragma once

#include "app/form.h"

#include <QPointer>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace app {

class Image;
class LinkLabel;

// The product information window: the loyalty-program software, a picture of
// its customer-registration screen and the consultants' contacts.
class Tprodutos2 : public TForm {
    Q_OBJECT

public:
    explicit Tprodutos2(QWidget* owner);

    QPushButton* Button2;
    Image* Image1;
    QLabel* produtos2;
    QLabel* Label1;
    QLabel* Label21;
    LinkLabel* Label4;
    QFrame* Bevel1;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label9;
    QLabel* Label8;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label10;
    QLabel* Label13;
    QLabel* Label28;
    QLabel* Label16;
    QLabel* Label17;
    LinkLabel* Label18;
    QGroupBox* GroupBox1;
    QLabel* Label19;
    QLabel* Label25;
    LinkLabel* Label22;
    QLabel* Label27;
    LinkLabel* Label24;
    QLabel* Label23;
    QFrame* Bevel3;
    QLabel* Label5;
    LinkLabel* Label26;
    QLabel* Label20;
    Image* fifi;
    QLabel* Label14;
    QFrame* Bevel2;

public slots:
    void Button2Click();

private:
    void CreateHeader();
    void CreateFeatureList();
    void CreateConsultants();
};

// The product information window created last.
inline QPointer<Tprodutos2> produtos2;

} // namespace app
