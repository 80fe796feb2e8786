/*
 * Builds a product window whose controls all sit at fixed pixel coordinates. The constructor sets
 * up the window and its closing button, runs three helpers for the heading, the feature list and
 * the contact box, then adds the picture, the slogan and the lower line. Captions come from
 * literals and from ContactSettings, and two small helpers turn bare addresses into link targets.
 * The controls are created once, stay in public members and get the window or the group box as
 * parent, so nothing here deletes them.
 */
#include "app/produtos.h"

#include "app/contact_settings.h"
#include "app/form_controls.h"
#include "app/link_label.h"
#include "app/picture_box.h"
#include "app/pictures.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace app {

using namespace ContactSettings;

namespace {

// Serves both the title bar and the large heading, so the two cannot drift apart.
const QString ProductName = QStringLiteral("Corvanta - Gestão de Programa de Fidelidade");

// The address must come without a scheme, or the scheme would stand twice in the URL. That also
// lets callers use the same setting as the visible link text.
QUrl WebTarget(const char* address) {
    return QUrl(QStringLiteral("http://") + QString::fromUtf8(address));
}

// Same rule as WebTarget: a bare mail address goes in and the scheme is added here.
QUrl MailTarget(const char* address) {
    return QUrl(QStringLiteral("mailto:") + QString::fromUtf8(address));
}

} // namespace

Tprodutos2::Tprodutos2(QWidget* owner) : TForm(owner, Qt::Tool | CloseButtonOnly) {
    setObjectName(QStringLiteral("produtos2"));
    setWindowTitle(ProductName);
    setWindowIcon(ProductWindowIcon());
    SetClientSize({787, 472});
    SetDesktopCentred();

    // Created first: the only control that takes the focus, first in tab order.
    Button2 = MakeButton(this, "Button2", QStringLiteral("Fechar"), {672, 440, 89, 25});
    connect(Button2, &QPushButton::clicked, this, &Tprodutos2::Button2Click);

    // Qt stacks later siblings above earlier ones, so the order of these calls decides what lies
    // on top where controls overlap, besides continuing the tab order.
    CreateHeader();
    CreateFeatureList();
    CreateConsultants();

    // Fills the right-hand column: it starts at x = 336, just past the group box that ends at 8 +
    // 321 = 329, and ends at 336 + 449 = 785 in a client area 787 wide.
    fifi = new Image(this, "fifi", {336, 88, 449, 329}, ProductPicture());
    fifi->setToolTip(
        QStringLiteral("Tela de cadastro de clientes. Visite nosso site e conheça mais sobro nosso "
                       "software."));
    Label14 = MakeLabel(
        this, "Label14",
        QStringLiteral("\"Fidelize seu cliente, use essa importante ferramenta no seu negócio e veja "
                       "seus lucros aumentarem.\""),
        {24, 408}, LabelStyle().Bold());
    Bevel2 = MakeBevel(this, "Bevel2", {8, 432, 785, 2});
}

void Tprodutos2::CreateHeader() {
    Image1 = new Image(this, "Image1", {24, 8, 57, 49}, ProgramIconImage());
    // Inside the class this name means the label member, which hides the namespace-level window
    // pointer of the same name. The label starts at x = 64 while the icon reaches 24 + 57 = 81, so
    // it has to be created after the icon to lie above it.
    produtos2 = MakeLabel(this, "produtos2", ProductName, {64, 8},
                          LabelStyle().Size(24).Bold().Underline().Colour(ColorBlue));
    // Centring works within the label's own width, so the heading is centred between x = 64 and 64
    // + 521 = 585, not across the whole window.
    produtos2->setFixedWidth(521);
    produtos2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Implemente um sistema fidelidade no seu negócio"),
                       {64, 40}, LabelStyle().Size(13).Colour(ColorGray));
    Label21 = MakeLabel(this, "Label21", QStringLiteral("::"), {376, 40}, LabelStyle().Bold());
    Label4 = new LinkLabel(this, "Label4", QString::fromUtf8(MakerSite),
                           QStringLiteral("Visite nosso site: ") + QString::fromUtf8(MakerSite),
                           WebTarget(MakerSite), {400, 40});
    Bevel1 = MakeBevel(this, "Bevel1", {8, 64, 785, 2});
}

// Rows are 16 pixels apart, from y = 96 to 240, and their order on screen comes from the
// coordinates, not from the label numbers. The link at y = 304 takes the last free row, since the
// group box starts at 304 + 16 = 320; another row means moving what lies below.
void Tprodutos2::CreateFeatureList() {
    Label6 = MakeLabel(this, "Label6", QStringLiteral("Software para fidelizar clientes."), {8, 72},
                       LabelStyle().Bold().Underline());
    Label7 =
        MakeLabel(this, "Label7", QStringLiteral("- Sistema completo de Fidelidade por pontuação;"), {8, 96});
    Label9 = MakeLabel(this, "Label9", QStringLiteral("- Possui Fidelidade por produtos/serviços também;"),
                       {8, 112});
    Label8 = MakeLabel(this, "Label8",
                       QStringLiteral("- Dezenas de relatórios (Aniversariantes, clientes inativos, etc);"),
                       {8, 128});
    Label11 =
        MakeLabel(this, "Label11",
                  QStringLiteral("- Ranking de Clientes, para determinar os mais rentáveis;"), {8, 144});
    Label12 = MakeLabel(this, "Label12", QStringLiteral("- Etiquetas para Mala Direta;"), {8, 160});
    Label2 = MakeLabel(this, "Label2", QStringLiteral("- Permite cadastrar E-Mail do cliente;"), {8, 176});
    Label3 =
        MakeLabel(this, "Label3", QStringLiteral("- Suporta qualque tipo de Cartão Fidelidade;"), {8, 192});
    Label10 = MakeLabel(this, "Label10",
                        QStringLiteral("- Permite ter sistema fidelidade sem a necessidade  de cartões;"),
                        {8, 208});
    Label13 = MakeLabel(this, "Label13",
                        QStringLiteral("- Permite o registro de produtos/serviços utilizados pelo cliente;"),
                        {8, 224});
    Label28 =
        MakeLabel(this, "Label28",
                  QStringLiteral("- Solução completa em CRM (Customer Relationship Management)."), {8, 240});
    // One sentence runs over this label and the next, so a change of wording has to be made in
    // both.
    Label16 =
        MakeLabel(this, "Label16",
                  QStringLiteral("Viste nosso site e conheça mais sobre o software, baixe a "), {8, 272});
    Label17 =
        MakeLabel(this, "Label17",
                  QStringLiteral(" versão de avaliação e conheça as ferramentas do programa."), {8, 288});
    Label18 = new LinkLabel(this, "Label18", QString::fromUtf8(ProductPage),
                            QStringLiteral("Visite o site, baixe e avalie nosso software."),
                            WebTarget(ProductPage), {16, 304});
}

void Tprodutos2::CreateConsultants() {
    GroupBox1 = new QGroupBox(QStringLiteral(" Consultores "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 320, 321, 81);
    // Controls created with this parent are placed relative to the group box, not the window: {8,
    // 16} in here is {16, 336} in the window. Moving the box moves them all with it.
    QWidget* group = GroupBox1;

    Label19 = MakeLabel(group, "Label19",
                        QString::fromUtf8(DeveloperName) + QStringLiteral(" :: ") +
                            QString::fromUtf8(DeveloperPhone),
                        {8, 16});
    Label25 = MakeLabel(group, "Label25", QStringLiteral("E-Mail:"), {8, 32});
    Label22 = new LinkLabel(group, "Label22", QString::fromUtf8(DeveloperMail),
                            QStringLiteral("E-Mail: ") + QString::fromUtf8(DeveloperMail),
                            MailTarget(DeveloperMail), {48, 32});
    Label27 = MakeLabel(group, "Label27", QStringLiteral("Skype:"), {8, 48});
    // The two URL helpers cover only web and mail addresses, so the call link puts its own scheme
    // in front.
    Label24 = new LinkLabel(group, "Label24", QString::fromUtf8(CallAddress),
                            QStringLiteral("Fale conosco via Skype."),
                            QUrl(QStringLiteral("callto:") + QString::fromUtf8(CallAddress)), {48, 48});
    Label23 =
        MakeLabel(group, "Label23", QStringLiteral("MSN:") + QString::fromUtf8(MessengerAddress), {8, 64});
    Label23->setToolTip(QStringLiteral("Nos adicione no MSN."));
    // An upright line, 2 pixels wide, that parts the column starting at x = 8 from the one
    // starting at x = 184.
    Bevel3 = MakeBevel(group, "Bevel3", {176, 16, 2, 57});
    Label5 = MakeLabel(
        group, "Label5",
        QString::fromUtf8(SupportName) + QStringLiteral("::") + QString::fromUtf8(SupportPhone), {184, 16});
    Label26 = new LinkLabel(group, "Label26", QString::fromUtf8(SupportMail),
                            QStringLiteral("E-Mail: ") + QString::fromUtf8(SupportMail),
                            MailTarget(SupportMail), {184, 32});
    Label20 =
        MakeLabel(group, "Label20", QStringLiteral("Tel: ") + QString::fromUtf8(OfficePhone), {184, 48});
}

// Goes through QWidget::close, so the window gets the same close event as when it is closed from
// its title bar.
void Tprodutos2::Button2Click() {
    close();
}

} // namespace app
