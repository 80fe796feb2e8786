#include "tools/pdf_merge.h"

#include "platform/exceptions.h"
#include "storage/ole_date.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

constexpr int FirstCopiedObject = 4; // 1 info, 2 catalog, 3 page tree
constexpr size_t XrefEntrySize = 20;

[[noreturn]] void Unexpected(const char* what) {
    throw EQRError(std::string("unexpected PDF layout: ") + what);
}

// One part: its bytes and the extent of each object (index = number).
struct PdfPart {
    std::string_view bytes;
    std::vector<std::string_view> objects; // [0] unused
};

int64_t ReadNumber(std::string_view text, size_t& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    int64_t value = -1;
    auto [stop, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc())
        Unexpected("number expected");
    at = size_t(stop - text.data());
    return value;
}

// The objects of a part, cut at the offsets of its cross-reference table.
PdfPart ParsePart(const QByteArray& data) {
    PdfPart part{std::string_view(data.constData(), size_t(data.size())), {}};
    std::string_view bytes = part.bytes;
    size_t start = bytes.rfind("startxref");
    if (start == std::string_view::npos)
        Unexpected("no startxref");
    size_t at = start + 9;
    int64_t xref = ReadNumber(bytes, at);
    if (xref < 0 || size_t(xref) >= start || bytes.substr(size_t(xref), 5) != "xref\n")
        Unexpected("no cross-reference table");
    at = size_t(xref) + 5;
    int64_t first = ReadNumber(bytes, at), count = ReadNumber(bytes, at);
    ++at; // the line end
    if (first != 0 || count <= FirstCopiedObject || at + size_t(count) * XrefEntrySize > start)
        Unexpected("cross-reference table out of range");
    std::vector<std::pair<int64_t, int64_t>> offsets; // (offset, number)
    for (int64_t n = 1; n < count; ++n) {
        size_t entry = at + size_t(n) * XrefEntrySize;
        int64_t offset = ReadNumber(bytes, entry);
        if (offset <= 0 || offset >= xref)
            Unexpected("object offset out of range");
        offsets.emplace_back(offset, n);
    }
    std::sort(offsets.begin(), offsets.end());
    part.objects.resize(size_t(count));
    for (size_t i = 0; i < offsets.size(); ++i) {
        int64_t end = i + 1 < offsets.size() ? offsets[i + 1].first : xref;
        part.objects[size_t(offsets[i].second)] =
            bytes.substr(size_t(offsets[i].first), size_t(end - offsets[i].first));
    }
    std::string_view trailer = bytes.substr(at + size_t(count) * XrefEntrySize);
    if (trailer.find("/Info 1 0 R") == std::string_view::npos ||
        trailer.find("/Root 2 0 R") == std::string_view::npos ||
        part.objects[2].find("/Pages 3 0 R") == std::string_view::npos)
        Unexpected("information, catalog or page tree not where Qt puts them");
    return part;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Copies text with every reference "N 0 R" renumbered by map.
template <typename Map> void CopyRenumbered(std::string_view text, std::string& out, Map map) {
    size_t i = 0;
    while (i < text.size()) {
        bool startsNumber =
            std::isdigit(static_cast<unsigned char>(text[i])) && (i == 0 || !IsNameChar(text[i - 1]));
        size_t end = i;
        while (startsNumber && end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (startsNumber && text.substr(end, 4) == " 0 R" &&
            (end + 4 == text.size() || !IsNameChar(text[end + 4]))) {
            int64_t number = 0;
            std::from_chars(text.data() + i, text.data() + end, number);
            out += std::to_string(map(number));
            i = end;
            continue;
        }
        out.append(text.substr(i, std::max<size_t>(end - i, 1)));
        i = std::max(end, i + 1);
    }
}

// The kids of a part's page tree, renumbered.
template <typename Map> void AppendKids(const PdfPart& part, std::string& kids, Map map) {
    std::string_view tree = part.objects[3];
    size_t open = tree.find("/Kids"), close = tree.find(']', open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        Unexpected("page tree without kids");
    size_t bracket = tree.find('[', open);
    if (bracket == std::string_view::npos || bracket > close)
        Unexpected("page tree without kids");
    CopyRenumbered(tree.substr(bracket + 1, close - bracket - 1), kids, map);
}

size_t CountPages(std::string_view kids) {
    size_t count = 0;
    for (size_t at = kids.find(" 0 R"); at != std::string_view::npos; at = kids.find(" 0 R", at + 1))
        ++count;
    return count;
}

// Object 1: the first part's information with the creation date replaced.
std::string InfoObject(const PdfPart& first, const std::string& creationDate) {
    std::string info(first.objects[1]);
    size_t key = info.find("/CreationDate (");
    size_t close = key == std::string::npos ? key : info.find(')', key);
    if (close == std::string::npos)
        Unexpected("information without a creation date");
    std::string line = creationDate.empty() ? "" : "/CreationDate (" + creationDate + ")";
    size_t lineEnd =
        creationDate.empty() && close + 1 < info.size() && info[close + 1] == '\n' ? close + 2 : close + 1;
    info.replace(key, lineEnd - key, line);
    return info;
}

void AppendObject(std::string& out, std::vector<size_t>& offsets, int64_t number, std::string_view body) {
    offsets[size_t(number)] = out.size();
    out.append(body);
}

void AppendXref(std::string& out, const std::vector<size_t>& offsets) {
    size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
    char entry[32];
    for (size_t n = 1; n < offsets.size(); ++n) {
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[n]);
        out += entry;
    }
    out += "trailer\n<<\n/Size " + std::to_string(offsets.size()) +
           " \n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" + std::to_string(xref) + " \n%%EOF\n";
}

} // namespace

QByteArray MergePdfParts(const std::vector<QByteArray>& data, const std::string& creationDate) {
    if (data.empty())
        Unexpected("no parts");
    std::vector<PdfPart> parts;
    int64_t total = FirstCopiedObject;
    for (const QByteArray& bytes : data) {
        parts.push_back(ParsePart(bytes));
        total += int64_t(parts.back().objects.size()) - FirstCopiedObject;
    }
    std::string out(parts[0].bytes.substr(0, parts[0].bytes.find("1 0 obj")));
    std::vector<size_t> offsets(size_t(total), 0);
    AppendObject(out, offsets, 1, InfoObject(parts[0], creationDate));
    AppendObject(out, offsets, 2, parts[0].objects[2]);
    std::string kids, copied;
    int64_t base = 0;
    for (const PdfPart& part : parts) {
        auto map = [base](int64_t n) { return n < FirstCopiedObject ? n : n + base; };
        AppendKids(part, kids, map);
        for (size_t n = FirstCopiedObject; n < part.objects.size(); ++n) {
            std::string_view object = part.objects[n];
            std::string header = std::to_string(n) + " 0 obj";
            if (!object.starts_with(header))
                Unexpected("object not where the cross-reference table says");
            object.remove_prefix(header.size());
            size_t stream = object.find("stream\n");
            std::string body = std::to_string(map(int64_t(n))) + " 0 obj";
            CopyRenumbered(object.substr(0, stream), body, map);
            if (stream != std::string_view::npos)
                body.append(object.substr(stream));
            offsets[size_t(map(int64_t(n)))] = copied.size(); // relative for now
            copied += body;
        }
        base += int64_t(part.objects.size()) - FirstCopiedObject;
    }
    AppendObject(out, offsets, 3,
                 "3 0 obj\n<<\n/Type /Pages\n/Kids \n[" + kids + "]\n/Count " +
                     std::to_string(CountPages(kids)) +
                     "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n");
    size_t copiedStart = out.size();
    for (size_t n = FirstCopiedObject; n < offsets.size(); ++n)
        offsets[n] += copiedStart;
    out += copied;
    AppendXref(out, offsets);
    return QByteArray(out.data(), qsizetype(out.size()));
}

std::string PdfDateFromOle(double oleDate) {
    if (oleDate == 0)
        return {};
    auto civil = CivilFromOleDate(oleDate);
    if (!civil)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", civil->year, civil->month, civil->day,
                  civil->hour, civil->minute, civil->second);
    return text;
}
