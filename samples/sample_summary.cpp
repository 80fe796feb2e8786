// The summary on the last page: totals and customers per state.
#include "samples/sample_drawing.h"
#include "samples/sample_layout.h"

#include <QPainter>

#include <algorithm>
#include <map>

namespace sample_layout {

namespace {

// Tall enough for four lines of totals (14 + 4 * 24 = 110) and five bars (32 + 5 * 19 = 127); a
// sixth bar would need 146 and leave the box.
constexpr double BoxHeight = 132;
constexpr double LineHeight = 24;
constexpr int StatesShown = 5;

// The list must not be empty, since its first element is read and its size divides the total;
// DrawSummary sees to that.
void DrawTotals(QPainter& painter, const QRectF& box, const std::vector<SampleCustomer>& everyone) {
    int64_t total = 0;
    const SampleCustomer* largest = &everyone.front();
    for (const SampleCustomer& customer : everyone) {
        total += customer.creditLimitCents;
        // The strict comparison keeps the earliest customer when several share the largest limit.
        if (customer.creditLimitCents > largest->creditLimitCents)
            largest = &customer;
    }
    // The average is a whole number of cents, with any remainder dropped.
    const std::pair<QString, QString> lines[] = {
        {"Clientes listados", QString::number(everyone.size())},
        {QString::fromUtf8("Limite de crédito somado"), "R$ " + FormatReais(total)},
        {QString::fromUtf8("Limite médio por cliente"),
         "R$ " + FormatReais(total / int64_t(everyone.size()))},
        {"Maior limite (" + largest->code + ")", "R$ " + FormatReais(largest->creditLimitCents)},
    };
    double y = box.top() + 14;
    for (const auto& [label, value] : lines) {
        // Label and value share this box, one aligned to each edge.
        const QRectF line(box.left() + 14, y, box.width() - 28, LineHeight);
        DrawBoxedText(painter, line, Qt::AlignLeft | Qt::AlignVCenter, label, ReportFont(11), Ink);
        DrawBoxedText(painter, line, Qt::AlignRight | Qt::AlignVCenter, value, ReportFont(11, true), Ink);
        y += LineHeight;
    }
}

void DrawStateChart(QPainter& painter, const QRectF& box, const std::vector<SampleCustomer>& everyone) {
    std::map<QString, int> perState;
    for (const SampleCustomer& customer : everyone)
        ++perState[customer.state];
    std::vector<std::pair<QString, int>> states(perState.begin(), perState.end());
    // The map lists the states alphabetically, and a stable sort keeps that order among equal
    // counts, so the choice of the five shown is repeatable.
    std::stable_sort(states.begin(), states.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    states.resize(std::min<size_t>(states.size(), StatesShown));
    DrawBoxedText(painter, QRectF(box.left() + 14, box.top() + 8, 200, 18), Qt::AlignLeft | Qt::AlignVCenter,
                  "Clientes por estado", ReportFont(11, true), Ink);
    // The longest bar, its 6-unit gap and the 40-unit box for its count end 10 units short of the
    // right edge: 44 + (width - 100) + 46.
    const double barLeft = box.left() + 44, barSpace = box.width() - 100;
    const int most = states.empty() ? 1 : states.front().second;
    double y = box.top() + 32;
    for (const auto& [state, count] : states) {
        DrawBoxedText(painter, QRectF(box.left() + 14, y, 28, 16), Qt::AlignLeft | Qt::AlignVCenter, state,
                      ReportFont(10, true), Muted);
        // Lengths are relative to the first, largest count: with 241 units of space, 6 customers
        // against a maximum of 12 give 120.5. The floating-point space keeps the fraction.
        const double length = barSpace * count / most;
        painter.fillRect(QRectF(barLeft, y + 3, length, 11), Brand);
        DrawBoxedText(painter, QRectF(barLeft + length + 6, y, 40, 16), Qt::AlignLeft | Qt::AlignVCenter,
                      QString::number(count), ReportFont(10), Ink);
        y += 19;
    }
}

} // namespace

// After 18 rows the table ends at 552, so top is 580, the boxes span 608 to 740 and the signature
// caption ends at 854, well above the footer.
void DrawSummary(QPainter& painter, double top, const std::vector<SampleCustomer>& everyone) {
    if (everyone.empty())
        return;
    DrawBoxedText(painter, QRectF(Left, top, 300, 22), Qt::AlignLeft | Qt::AlignVCenter, "Resumo",
                  ReportFont(14, true), Brand);
    const double boxTop = top + 28;
    const double half = (Right - Left - 16) / 2;
    // Two equal boxes with 16 units between them: 48 to 389 and 405 to 746.
    const QRectF totals(Left, boxTop, half, BoxHeight), chart(Right - half, boxTop, half, BoxHeight);
    painter.setPen(QPen(RuleColor, 1));
    // Without this the rounded boxes would be filled with whatever brush was left on the painter.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(totals, 6, 6);
    painter.drawRoundedRect(chart, 6, 6);
    DrawTotals(painter, totals, everyone);
    DrawStateChart(painter, chart, everyone);

    const double below = boxTop + BoxHeight + 24;
    DrawBoxedText(
        painter, QRectF(Left, below, Right - Left, 16), Qt::AlignLeft | Qt::AlignVCenter,
        QString::fromUtf8("Documento de demonstração: nomes, endereços, telefones e valores são fictícios."),
        ReportFont(10, false, true), Muted);
    // Where the report is checked and signed.
    const double signature = below + 70;
    // The pen is set again because the text above left its own colour on the painter.
    painter.setPen(QPen(Ink, 0.75));
    painter.drawLine(QPointF(Right - 240, signature), QPointF(Right, signature));
    DrawBoxedText(painter, QRectF(Right - 240, signature + 4, 240, 16), Qt::AlignHCenter | Qt::AlignVCenter,
                  "Conferido por", ReportFont(10), Muted);
}

} // namespace sample_layout
