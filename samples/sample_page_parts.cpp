// The title block, the table of customers and the footer of a sample page.
#include "samples/sample_drawing.h"
#include "samples/sample_layout.h"

#include <QPainter>

namespace sample_layout {

namespace {

// One table column: left and width are in layout units, and align is the horizontal flag shared by
// the heading and the cells.
struct Column {
    const char* heading;
    double left, width;
    int align;
};

// An entry's position here is the column number that Cell switches on, so the two must change
// together. Neighbouring boxes leave a gap of 2 or 4 units, and the last ends at 742, just inside
// Right.
constexpr Column Columns[] = {
    {"Código", 52, 44, Qt::AlignLeft},      {"Cliente", 98, 150, Qt::AlignLeft},
    {"Cidade/UF", 252, 132, Qt::AlignLeft}, {"E-mail", 388, 172, Qt::AlignLeft},
    {"Telefone", 564, 84, Qt::AlignLeft},   {"Limite (R$)", 652, 90, Qt::AlignRight},
};

// The text of one cell, by index into Columns; the default branch serves the last column, the
// credit limit.
QString Cell(const SampleCustomer& customer, int column) {
    switch (column) {
    case 0:
        return customer.code;
    case 1:
        return customer.name;
    case 2:
        return customer.city + '/' + customer.state;
    case 3:
        return customer.email;
    case 4:
        return customer.phone;
    default:
        return FormatReais(customer.creditLimitCents);
    }
}

// A flat cap ends the line exactly at Left and Right, where a square or round one would stick out
// by half the width.
void Rule(QPainter& painter, double y, const QColor& color, double width) {
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(Left, y), QPointF(Right, y));
}

} // namespace

void DrawTitleBlock(QPainter& painter) {
    // The bitmap has two pixels per layout unit, so it keeps some detail when the page is recorded
    // above 96 pixels per inch.
    painter.drawImage(QRectF(Left, 34, 66, 66), MakeLogo(132));
    const double textLeft = Left + 80;
    const int right = Qt::AlignRight;
    DrawBoxedText(painter, QRectF(textLeft, 40, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
                  "Corvanta Distribuidora", ReportFont(20, true), Ink);
    DrawBoxedText(painter, QRectF(textLeft, 66, 300, 16), Qt::AlignLeft | Qt::AlignVCenter,
                  QString::fromUtf8("Av. das Nações Unidas, 1500 · São Paulo/SP"), ReportFont(11), Muted);
    DrawBoxedText(painter, QRectF(textLeft, 82, 300, 16), Qt::AlignLeft | Qt::AlignVCenter,
                  QString::fromUtf8("Telefone (11) 5555-0100 · contato@example.com"), ReportFont(11), Muted);
    // The boxes on this side hang from the right margin and reach back to 446, clear of the
    // left-hand texts, which end at 428.
    DrawBoxedText(painter, QRectF(Right - 300, 40, 300, 28), right | Qt::AlignVCenter,
                  QString::fromUtf8("Relação de Clientes"), ReportFont(22, true), Brand);
    DrawBoxedText(painter, QRectF(Right - 300, 70, 300, 16), right | Qt::AlignVCenter,
                  QString::fromUtf8("Emitido em 12/03/2024 às 09:41"), ReportFont(11), Muted);
    DrawBoxedText(painter, QRectF(Right - 300, 86, 300, 16), right | Qt::AlignVCenter,
                  QString::fromUtf8("Clientes ativos · ordem de código"), ReportFont(11), Muted);
    Rule(painter, 112, Brand, 2.5);
    Rule(painter, 116, Accent, 1);
}

void DrawColumnHeadings(QPainter& painter) {
    // The fill comes first because later drawing covers earlier: headings and rule must lie on top
    // of it.
    painter.fillRect(QRectF(Left, TableTop, Right - Left, HeadingHeight), HeadingFill);
    for (const Column& column : Columns)
        DrawBoxedText(painter, QRectF(column.left, TableTop, column.width, HeadingHeight),
                      column.align | Qt::AlignVCenter, QString::fromUtf8(column.heading),
                      ReportFont(10, true), Brand);
    Rule(painter, TableTop + HeadingHeight, Brand, 1);
}

// Row i starts at 156 + 22 * i, so a full page of 40 rows ends at 1036, above the footer rule at
// 1070. With no rows the result is the bottom of the headings.
double DrawRows(QPainter& painter, const std::vector<SampleCustomer>& rows, int firstIndex) {
    double top = TableTop + HeadingHeight;
    for (size_t i = 0; i < rows.size(); ++i, top += RowHeight) {
        // The stripes follow the customer's index in the whole report, not the row on the page, so
        // they would carry on correctly across pages even with an odd number of rows per page.
        if ((firstIndex + int(i)) % 2 == 1)
            painter.fillRect(QRectF(Left, top, Right - Left, RowHeight), StripeFill);
        for (int c = 0; c < int(std::size(Columns)); ++c)
            DrawBoxedText(painter, QRectF(Columns[c].left, top, Columns[c].width, RowHeight),
                          Columns[c].align | Qt::AlignVCenter, Cell(rows[i], c), ReportFont(10, c == 0), Ink);
        // Width 0 gives a line one device pixel wide at any scale. The pen is set anew for each
        // row because drawing the cells replaced it.
        painter.setPen(QPen(RuleColor, 0));
        painter.drawLine(QPointF(Left, top + RowHeight), QPointF(Right, top + RowHeight));
    }
    return top;
}

void DrawFooter(QPainter& painter, int pageNumber, int pageCount) {
    Rule(painter, FooterRule, RuleColor, 1);
    DrawBoxedText(painter, QRectF(Left, FooterRule + 6, 420, 16), Qt::AlignLeft | Qt::AlignVCenter,
                  QString::fromUtf8("Corvanta Distribuidora · Relação de Clientes · dados fictícios"),
                  ReportFont(9), Muted);
    DrawBoxedText(painter, QRectF(Right - 200, FooterRule + 6, 200, 16), Qt::AlignRight | Qt::AlignVCenter,
                  QString::fromUtf8("Página %1 de %2").arg(pageNumber).arg(pageCount), ReportFont(10, true),
                  Ink);
}

} // namespace sample_layout
