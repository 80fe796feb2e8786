/*
 * Paints a still picture of a customer-registration window into an in-memory image; captions and
 * sample values are fixed, so nothing in it reacts to input. DrawRegistrationScreen works from
 * back to front: background and window frame, title bar, tool buttons, tabs, the page of fields,
 * then the bottom row. The helpers share one painter and leave their pen, brush and font set in
 * it, so each sets what it needs before drawing. Positions are absolute pixels, so moving one part
 * means checking its neighbours.
 */
#include "data/src/registration_screen.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

const QColor Face(236, 233, 216);
const QColor Shadow(172, 168, 153);
const QColor Ink(0, 0, 0);

QFont UiFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    // Sized in pixels, not points, so the text keeps its proportion to the fixed layout whatever
    // resolution the image reports.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void DrawTitleBar(QPainter& p, const QRect& r) {
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, QColor(0, 88, 238));
    gradient.setColorAt(1, QColor(3, 56, 180));
    p.fillRect(r, gradient);
    p.setPen(Qt::white);
    p.setFont(UiFont(12, true));
    p.drawText(r.adjusted(8, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("Cadastro de Clientes"));
    // With the bar at {1, 1, 448, 24}, right() is 448, so the box spans x 428 to 444 and the cross
    // runs between 433 and 439.
    const QRect close(r.right() - 20, r.top() + 3, 17, 17);
    p.setBrush(QColor(226, 82, 38));
    p.setPen(Qt::white);
    p.drawRoundedRect(close, 3, 3);
    p.drawLine(close.topLeft() + QPoint(5, 5), close.bottomRight() - QPoint(5, 5));
    p.drawLine(close.topRight() + QPoint(-5, 5), close.bottomLeft() + QPoint(5, -5));
}

void DrawButton(QPainter& p, const QRect& r, const QString& caption) {
    p.setPen(QColor(0, 60, 116));
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(214, 208, 197));
    p.setBrush(gradient);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Ink);
    p.setFont(UiFont(11));
    p.drawText(r, Qt::AlignCenter, caption);
}

// A caption above an edit box holding a value.
void DrawField(QPainter& p, int x, int y, int width, const QString& caption, const QString& value) {
    p.setPen(Ink);
    p.setFont(UiFont(11));
    // The point is the text's baseline, not its top; y + 9 leaves three pixels for descenders
    // before the box.
    p.drawText(QPoint(x, y + 9), caption);
    // The outline ends at y + 30, so rows 36 pixels apart do not touch.
    const QRect box(x, y + 12, width, 18);
    p.setBrush(Qt::white);
    p.setPen(QColor(127, 157, 185));
    p.drawRect(box);
    p.setPen(Ink);
    p.drawText(box.adjusted(4, 0, -2, 0), Qt::AlignVCenter, value);
}

void DrawTabs(QPainter& p, int x, int y) {
    const QStringList tabs = {QStringLiteral("Dados Pessoais"), QStringLiteral("Fidelidade"),
                              QStringLiteral("Histórico")};
    p.setFont(UiFont(11));
    for (int i = 0; i < tabs.size(); ++i) {
        // The first tab is drawn as the selected one: it starts two pixels higher and is two
        // taller, so with y = 66 all tabs end at 88, the page's top edge.
        const QRect tab(x + i * 96, i == 0 ? y : y + 2, 94, i == 0 ? 22 : 20);
        p.setBrush(i == 0 ? QColor(252, 252, 254) : Face);
        p.setPen(Shadow);
        p.drawRect(tab);
        // The outline drawn by drawRect is one pixel wider than its rectangle, hence the + 1 to
        // cover the right edge too.
        if (i == 0)
            p.fillRect(tab.left(), tab.top(), tab.width() + 1, 3, QColor(255, 200, 60));
        p.setPen(Ink);
        p.drawText(tab, Qt::AlignCenter, tabs[i]);
    }
}

void DrawCustomerPage(QPainter& p, const QRect& page) {
    p.setBrush(QColor(252, 252, 254));
    p.setPen(Shadow);
    p.drawRect(page);
    // Each row's last field ends at x + 400, such as 70 + 330 or 290 + 110, which keeps the right
    // edges aligned.
    const int x = page.left() + 10;
    const int y = page.top() + 8;
    DrawField(p, x, y, 60, QStringLiteral("Código"), QStringLiteral("000123"));
    DrawField(p, x + 70, y, 330, QStringLiteral("Nome"), QStringLiteral("Cliente Exemplo da Silva"));
    DrawField(p, x, y + 36, 250, QStringLiteral("Endereço"), QStringLiteral("Rua Exemplo, 100"));
    DrawField(p, x + 260, y + 36, 140, QStringLiteral("Bairro"), QStringLiteral("Centro"));
    DrawField(p, x, y + 72, 200, QStringLiteral("Cidade"), QStringLiteral("Cidade Exemplo"));
    DrawField(p, x + 210, y + 72, 40, QStringLiteral("UF"), QStringLiteral("SP"));
    DrawField(p, x + 260, y + 72, 140, QStringLiteral("CEP"), QStringLiteral("00000-000"));
    DrawField(p, x, y + 108, 130, QStringLiteral("Telefone"), QStringLiteral("(00) 5555-0199"));
    DrawField(p, x + 140, y + 108, 260, QStringLiteral("E-Mail"), QStringLiteral("cliente@example.com"));
    DrawField(p, x, y + 144, 100, QStringLiteral("Nascimento"), QStringLiteral("01/01/1980"));
    DrawField(p, x + 110, y + 144, 170, QStringLiteral("Cartão Fidelidade"),
              QStringLiteral("0001 2345 6789"));
    DrawField(p, x + 290, y + 144, 110, QStringLiteral("Pontos"), QStringLiteral("1.250"));
}

} // namespace

QImage DrawRegistrationScreen() {
    QImage image(450, 318, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill must precede any drawing.
    image.fill(Face);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    p.setPen(QColor(0, 60, 170));
    p.setBrush(Face);
    // One less than the image each way, because the outline adds a pixel on the right and bottom.
    p.drawRect(0, 0, 449, 317);
    DrawTitleBar(p, {1, 1, 448, 24});

    const QStringList tools = {QStringLiteral("Novo"), QStringLiteral("Salvar"), QStringLiteral("Excluir"),
                               QStringLiteral("Pesquisar")};
    for (int i = 0; i < tools.size(); ++i)
        DrawButton(p, {8 + i * 72, 32, 66, 24}, tools[i]);

    DrawTabs(p, 8, 66);
    DrawCustomerPage(p, {8, 88, 433, 186});

    p.setPen(Ink);
    p.setFont(UiFont(11));
    p.drawText(QPoint(10, 298), QStringLiteral("Cliente ativo desde 12/03/2004"));
    DrawButton(p, {302, 283, 66, 24}, QStringLiteral("Gravar"));
    DrawButton(p, {374, 283, 66, 24}, QStringLiteral("Fechar"));
    return image;
}
