#include "tools/svg_text.h"

#include "emf/player/emf_player.h"

#include <QColor>
#include <QRawFont>
#include <QString>

using namespace emf;
using namespace platform;

namespace qrptool {

namespace {

// Everything below 0x20 fails, tab and line breaks included; so do the surrogates, 0xFFFE and
// 0xFFFF.
bool XmlCarries(char32_t c) {
    return (c >= 0x20 && c < 0xD800) || (c > 0xDFFF && c < 0xFFFE) || (c > 0xFFFF && c <= 0x10FFFF);
}

void AppendEscaped(QByteArray& out, char32_t c) {
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    // Family names go into a double-quoted attribute, which a bare quote would end.
    case '"':
        out += "&quot;";
        break;
    default:
        out += QString::fromUcs4(&c, 1).toUtf8();
    }
}

void AppendNumber(QByteArray& out, double value) {
    out += QByteArray::number(value, 'g', 7);
}

// A CSS family name in single quotes, with what would end the quotes dropped.
void AppendFamily(QByteArray& out, const QString& family) {
    out += '\'';
    for (char32_t c : family.toUcs4())
        if (XmlCarries(c) && c != '\'' && c != '\\')
            AppendEscaped(out, c);
    out += '\'';
}

void AppendFont(QByteArray& out, const PlacedString& string) {
    const QString face = QString::fromStdU16String(string.face).trimmed();
    const QString drawn = string.font->familyName();
    out += " font-family=\"";
    // The face asked for comes first and the family really drawn with follows as the fallback: Foo
    // drawn with Bar gives 'Foo','Bar'. Names that differ only in case are written once.
    if (!face.isEmpty() && face.compare(drawn, Qt::CaseInsensitive) != 0) {
        AppendFamily(out, face);
        out += ',';
    }
    AppendFamily(out, drawn);
    out += "\" font-size=\"";
    AppendNumber(out, string.font->pixelSize());
    out += "\" font-weight=\"" + QByteArray::number(string.font->weight()) + "\" font-style=\"";
    out += string.font->style() == QFont::StyleItalic    ? "italic"
           : string.font->style() == QFont::StyleOblique ? "oblique"
                                                         : "normal";
    out += '"';
}

void AppendFill(QByteArray& out, uint32_t argb) {
    QColor color = QColor::fromRgba(argb);
    out += " fill=\"" + color.name().toLatin1() + '"';
    // name() gives only #rrggbb, so the alpha needs an attribute of its own: 0x80FF0000 becomes
    // #ff0000 with an opacity of about 0.502.
    if (color.alpha() != 255) {
        out += " fill-opacity=\"";
        AppendNumber(out, color.alphaF());
        out += '"';
    }
}

} // namespace

QByteArray SvgTextElement(const PlacedString& string, const std::vector<size_t>& shown) {
    // Holds indexes, not characters, so that a character left out takes its position with it and
    // the x list still matches the text.
    std::vector<size_t> written;
    for (size_t i : shown)
        if (XmlCarries(string.text[i]))
            written.push_back(i);
    if (written.empty())
        return {};
    QByteArray out = "<text";
    AppendFill(out, string.color);
    out += " stroke=\"none\" xml:space=\"preserve\"";
    AppendFont(out, string);
    out += " x=\"";
    for (size_t k = 0; k < written.size(); ++k) {
        if (k)
            out += ' ';
        AppendNumber(out, string.positions[written[k]].x());
    }
    out += "\" y=\"";
    // With one shared baseline a single y is enough: 10, 10, 10 is written as "10", but 10, 10, 12
    // as "10 10 12".
    bool oneBaseline = true;
    for (size_t i : written)
        oneBaseline = oneBaseline && string.positions[i].y() == string.positions[written[0]].y();
    for (size_t k = 0; k < (oneBaseline ? 1 : written.size()); ++k) {
        if (k)
            out += ' ';
        AppendNumber(out, string.positions[written[k]].y());
    }
    out += "\">";
    for (size_t i : written)
        AppendEscaped(out, string.text[i]);
    out += "</text>";
    return out;
}

QByteArray ReplaceTextElements(const QByteArray& document, const std::vector<QByteArray>& elements) {
    QByteArray out;
    qsizetype extra = 0;
    for (const QByteArray& element : elements)
        extra += element.size();
    out.reserve(document.size() + extra);
    constexpr qsizetype CloseLength = sizeof "</text>" - 1;
    qsizetype at = 0;
    for (;;) {
        qsizetype start = document.indexOf("<text ", at);
        qsizetype end = start < 0 ? -1 : document.indexOf("</text>", start);
        if (end < 0)
            break;
        out.append(document.constData() + at, start - at);
        // Looking back from the closing tag finds the end of the nearest tag before it, so
        // attributes are not taken for content.
        qsizetype content = document.lastIndexOf('>', end) + 1;
        bool isNumber = false;
        size_t n = document.mid(content, end - content).toULongLong(&isNumber);
        if (isNumber && n < elements.size())
            out += elements[n];
        // The search goes on in document, not in out, so the elements put in, which start with
        // "<text " themselves, are not matched again.
        at = end + CloseLength;
    }
    out.append(document.constData() + at, document.size() - at);
    return out;
}

} // namespace qrptool
