/*
 * Joins PDF parts by cutting each into objects, shifting the object numbers and writing through
 * one output that records where each object lands. ParsePart slices a part by its cross-reference
 * table; the first part supplies the file header, information and catalog, and then each part adds
 * its page references to a growing kids string and its remaining objects to the output. The page
 * tree is written once all kids are known, and the cross-reference table comes last because it
 * lists the recorded offsets.
 */
#include "tools/pdf_merge.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "storage/ole_date.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>

using namespace storage;
using namespace platform;

namespace qrptool {

namespace {

constexpr int FirstCopiedObject = 4; // 1 info, 2 catalog, 3 page tree
constexpr size_t XrefEntrySize = 20;

[[noreturn]] void Unexpected(const char* what) {
    throw EQRError(std::string("unexpected PDF layout: ") + what);
}

// One part: its bytes and the extent of each object (index = number).
struct PdfPart {
    // Views into the caller's buffer, which must stay alive and unchanged while the part is in
    // use.
    std::string_view bytes;
    std::vector<std::string_view> objects; // [0] unused
};

// Skips white space and leaves at just past the last digit, so successive calls walk through the
// fields of a table.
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
    // Requiring more than four entries lets objects 1 to 3 be indexed below, and the table has to
    // end before startxref.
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
    // The table tells where an object starts but not where it ends, so after sorting each object
    // runs to the next offset and the last one to the table. Offsets 15 and 200 with the table at
    // 500 give the extents 15 to 200 and 200 to 500.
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
        // A digit run after a name character is part of a name, so the 12 in /F12 is copied as it
        // is.
        bool startsNumber =
            std::isdigit(static_cast<unsigned char>(text[i])) && (i == 0 || !IsNameChar(text[i - 1]));
        size_t end = i;
        while (startsNumber && end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // The character after R matters too: in the colour operator 0 0 RG the G shows that this
        // is no reference.
        if (startsNumber && text.substr(end, 4) == " 0 R" &&
            (end + 4 == text.size() || !IsNameChar(text[end + 4]))) {
            int64_t number = 0;
            std::from_chars(text.data() + i, text.data() + end, number);
            out += std::to_string(map(number));
            // Just the number is replaced; the loop goes on at the " 0 R" behind it and copies
            // that unchanged.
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

// Counts one page for each reference, so "5 0 R 9 0 R" gives 2; this relies on the kids being
// pages, not nested tree nodes.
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
    // Without a date the entry goes together with the newline after it. The object may change
    // length freely, as its offset is taken when it is written.
    size_t lineEnd =
        creationDate.empty() && close + 1 < info.size() && info[close + 1] == '\n' ? close + 2 : close + 1;
    info.replace(key, lineEnd - key, line);
    return info;
}

// Writes the joined file piece by piece, keeping each object's offset.
class PdfOutput {
public:
    explicit PdfOutput(TStream& out) : m_out(out) {}

    void Write(std::string_view bytes) {
        m_out.WriteBuffer(bytes.data(), int32_t(bytes.size()));
        m_written += int64_t(bytes.size());
    }
    void WriteObject(int64_t number, std::string_view body) {
        // Numbers may arrive out of order, as object 3 does after the copied ones; a number not
        // yet written holds offset 0.
        if (size_t(number) >= m_offsets.size())
            m_offsets.resize(size_t(number) + 1, 0);
        m_offsets[size_t(number)] = m_written;
        Write(body);
    }
    void WriteXref() {
        int64_t xref = m_written;
        std::string table = "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
        char entry[32];
        for (size_t n = 1; n < m_offsets.size(); ++n) {
            // The fields, separators and line end add up to the 20 bytes a cross-reference entry
            // must have, including the space before the newline.
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[n]));
            table += entry;
        }
        table += "trailer\n<<\n/Size " + std::to_string(m_offsets.size()) +
                 " \n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" + std::to_string(xref) + " \n%%EOF\n";
        Write(table);
    }

private:
    TStream& m_out;
    int64_t m_written = 0;
    std::vector<int64_t> m_offsets{0};
};

// Writes the objects of a part after the first three, renumbered from base.
void WriteCopiedObjects(const PdfPart& part, int64_t base, PdfOutput& out) {
    // Objects 1 to 3 keep their numbers because the joined file has one of each; a page's parent
    // reference thus leads to the shared page tree.
    auto map = [base](int64_t n) { return n < FirstCopiedObject ? n : n + base; };
    for (size_t n = FirstCopiedObject; n < part.objects.size(); ++n) {
        std::string_view object = part.objects[n];
        std::string header = std::to_string(n) + " 0 obj";
        if (!object.starts_with(header))
            Unexpected("object not where the cross-reference table says");
        object.remove_prefix(header.size());
        // From the stream keyword on, bytes are copied untouched, since binary data may happen to
        // look like a reference and its length must not change.
        size_t stream = object.find("stream\n");
        std::string body = std::to_string(map(int64_t(n))) + " 0 obj";
        CopyRenumbered(object.substr(0, stream), body, map);
        if (stream != std::string_view::npos)
            body.append(object.substr(stream));
        out.WriteObject(map(int64_t(n)), body);
    }
}

} // namespace

void WritePdfFromParts(size_t partCount, const std::function<QByteArray(size_t)>& readPart,
                       const std::string& creationDate, TStream& target) {
    if (partCount == 0)
        Unexpected("no parts");
    PdfOutput out(target);
    std::string kids;
    int64_t base = 0;
    for (size_t p = 0; p < partCount; ++p) {
        QByteArray bytes = readPart(p);
        PdfPart part = ParsePart(bytes);
        if (p == 0) {
            out.Write(part.bytes.substr(0, part.bytes.find("1 0 obj")));
            out.WriteObject(1, InfoObject(part, creationDate));
            // The catalog needs no renumbering, because the first part's base of 0 maps each
            // number to itself.
            out.WriteObject(2, part.objects[2]);
        }
        AppendKids(part, kids, [base](int64_t n) { return n < FirstCopiedObject ? n : n + base; });
        WriteCopiedObjects(part, base, out);
        // The size includes the unused entry 0, so this adds the number of objects copied. A first
        // part with objects 1 to 9 has size 10 and moves base to 6, which turns object 4 of the
        // next part into 10.
        base += int64_t(part.objects.size()) - FirstCopiedObject;
    }
    out.WriteObject(3, "3 0 obj\n<<\n/Type /Pages\n/Kids \n[" + kids + "]\n/Count " +
                           std::to_string(CountPages(kids)) +
                           "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n");
    out.WriteXref();
}

// For example, 2.5 is noon on 1 January 1900 and gives D:19000101120000.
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

} // namespace qrptool
