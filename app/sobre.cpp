/*
 * Builds the about window: program name and version, credits, and contact lines with web, mail and
 * call links. Everything happens in the constructor, which places each control at fixed pixel
 * coordinates and connects the button that closes the window. The people and addresses come from
 * ContactSettings, while the remaining captions are literals.
 */
#include "app/sobre.h"

#include "app/contact_settings.h"
#include "app/form_controls.h"
#include "app/link_label.h"
#include "app/picture_box.h"
#include "app/pictures.h"

#include <QLabel>
#include <QPushButton>

namespace app {

using namespace ContactSettings;

TSobre::TSobre(QWidget* owner) : TForm(owner, NoBorderIcons) {
    setObjectName(QStringLiteral("Sobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    setWindowIcon(ProgramIcon());
    SetOuterSize({343, 340});
    SetDesktopCentred();

    // Converted once because each serves three times below: as link text, in the hint and in the
    // target. Both settings must be bare addresses, since the scheme is put in front there.
    const QString site = QString::fromUtf8(MakerSite);
    const QString developerMail = QString::fromUtf8(DeveloperMail);

    imagem = new Image(this, "imagem", {16, 16, 57, 41}, ProgramIconImage());
    // Starts at x = 56 while the icon reaches 16 + 57 = 73, so it is created after the icon in
    // order to lie above it.
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Corvanta"), {56, 16},
                       LabelStyle().Size(24).Bold().Underline().Colour(ColorBlue));
    Label4 = MakeLabel(this, "Label4", QStringLiteral("Visualizador de Relatórios"), {56, 48},
                       LabelStyle().Size(13).Colour(ColorGray));
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Versão:"), {216, 64},
                       LabelStyle().Size(13).Italic().Colour(ColorBlack));
    // The version shown is this literal; it is not taken from the build or the application object
    // and has to be changed by hand.
    Label11 = MakeLabel(this, "Label11", QStringLiteral("1.1"), {272, 64}, LabelStyle().Size(13));
    Bevel1 = MakeBevel(this, "Bevel1", {56, 80, 233, 2});
    Label6 = MakeLabel(this, "Label6", QStringLiteral("Visualizador de Relatórios (*.QRP)"), {56, 96});
    Label5 = MakeLabel(this, "Label5", QStringLiteral("Desenvolvimento: ") + QString::fromUtf8(DeveloperName),
                       {56, 112});
    Label9 = MakeLabel(this, "Label9", QStringLiteral("Apoio Técnico: ") + QString::fromUtf8(SupportName),
                       {56, 128});
    Bevel2 = MakeBevel(this, "Bevel2", {56, 144, 233, 2});
    Label7 =
        MakeLabel(this, "Label7", QString::fromUtf8(MakerName), {56, 160}, LabelStyle().Bold().Underline());
    Label3 = new LinkLabel(this, "Label3", site, QStringLiteral("Visite nosso site: ") + site,
                           QUrl(QStringLiteral("http://") + site), {56, 176});
    Label8 = new LinkLabel(this, "Label8", developerMail, QStringLiteral("E-Mail: ") + developerMail,
                           QUrl(QStringLiteral("mailto:") + developerMail), {56, 192});
    Label10 = MakeLabel(this, "Label10", QString::fromUtf8(DeveloperPhone), {56, 208});
    Label12 =
        MakeLabel(this, "Label12", QStringLiteral("MSN: ") + QString::fromUtf8(MessengerAddress), {56, 224});
    // Caption and link are separate controls on the same row, so only the address at x = 96 acts
    // as a link. A longer caption would run into it.
    Label14 = MakeLabel(this, "Label14", QStringLiteral("Skype: "), {56, 240});
    Label13 = new LinkLabel(this, "Label13", QString::fromUtf8(CallAddress),
                            QStringLiteral("Click e fale via Skype."),
                            QUrl(QStringLiteral("callto:") + QString::fromUtf8(CallAddress)), {96, 240});
    // The "&" makes Alt+O press the button.
    Button1 = MakeButton(this, "Button1", QStringLiteral("&Ok"), {232, 272, 81, 25});
    connect(Button1, &QPushButton::clicked, this, &TSobre::Button1Click);
}

void TSobre::Button1Click() {
    close();
}

} // namespace app
