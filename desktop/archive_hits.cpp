/*
 * Turns typed words into an index query and its hits into what a desktop search shows. The search
 * for typed terms builds the query and runs it through the overload that opens the index, giving
 * no hits when that throws. The snippet functions share one splitting step, whose list holds plain
 * text at even positions and found words at odd ones. Hit identifiers carry path and page both
 * ways, so a result can be opened without the search that gave it.
 */
#include "desktop/archive_hits.h"

#include "archive/index_store.h"
#include "archive/open_store.h"
#include "archive/search_query.h"

#include <QByteArray>
#include <QFile>

#include <exception>

namespace desktop {

namespace {

constexpr int ShortestPrefix = 3; // a half-typed word shorter than this is taken whole

bool LettersAndDigits(const QString& word) {
    for (QChar c : word)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

// Every term must be on the page; the last, still being typed, may be the
// start of a word. Terms are words, never operators or syntax.
archive::QueryNode QueryOf(const QStringList& terms) {
    archive::QueryNode query{archive::QueryNode::Kind::And, {}, {}};
    for (qsizetype i = 0; i < terms.size(); ++i) {
        const QString term = terms[i].trimmed();
        if (term.isEmpty())
            continue;
        // With "saldo" and "cli" typed, only "cli" becomes a prefix; "cl" or "a-b" in its place
        // stays a whole word. The position counts in the list as given, so with a blank last term
        // no word is a prefix.
        const bool typing = i == terms.size() - 1 && term.size() >= ShortestPrefix && LettersAndDigits(term);
        query.children.push_back({typing ? archive::QueryNode::Kind::Prefix : archive::QueryNode::Kind::Word,
                                  term.toStdString(),
                                  {}});
    }
    // A lone term comes back as its own node, so an And without children can only mean that no
    // usable term was typed.
    if (query.children.size() == 1)
        return query.children.front();
    return query;
}

// The snippet's parts: text outside the marks, then a word found, and so on.
QStringList SnippetParts(const ArchiveHit& hit) {
    // Each mark, start or end, opens a new part, and the empty first part keeps found words at odd
    // positions even when the snippet begins with one.
    QStringList parts{QString()};
    for (QChar c : QString::fromStdString(hit.snippet))
        if (c == QChar(archive::HitStart) || c == QChar(archive::HitEnd))
            parts.push_back(QString());
        else
            parts.back() += c.isSpace() ? QChar(' ') : c;
    return parts;
}

} // namespace

std::vector<ArchiveHit> SearchArchive(const QStringList& terms, int limit) {
    const archive::QueryNode query = QueryOf(terms);
    if (query.kind == archive::QueryNode::Kind::And && query.children.empty())
        return {};
    try {
        return SearchArchive(query, limit);
    } catch (const std::exception&) {
        return {}; // no index yet, or one that cannot be read: the desktop shows nothing
    }
}

std::vector<ArchiveHit> SearchArchive(const archive::QueryNode& query, int limit) {
    std::vector<ArchiveHit> hits;
    const std::unique_ptr<archive::IndexStore> store = archive::OpenIndexStore("", false);
    for (const archive::SearchHit& hit : store->Search(query, limit))
        hits.push_back({hit.path, hit.page, hit.machine, hit.snippet});
    return hits;
}

QString PlainSnippet(const ArchiveHit& hit) {
    return SnippetParts(hit).join(QString()).simplified();
}

QString HtmlSnippet(const ArchiveHit& hit) {
    const QStringList parts = SnippetParts(hit);
    QString html;
    // Each part is escaped before the bold tags go around it, so an angle bracket in the report
    // shows as text.
    for (qsizetype i = 0; i < parts.size(); ++i)
        html += i % 2 ? QStringLiteral("<b>%1</b>").arg(parts[i].toHtmlEscaped()) : parts[i].toHtmlEscaped();
    return html;
}

QStringList FoundWords(const ArchiveHit& hit) {
    const QStringList parts = SnippetParts(hit);
    QStringList words;
    // Words are compared without case and the first spelling stays: "Saldo" then "saldo" gives one
    // entry.
    for (qsizetype i = 1; i < parts.size(); i += 2)
        if (!words.contains(parts[i].trimmed(), Qt::CaseInsensitive))
            words.push_back(parts[i].trimmed());
    return words;
}

QString HitId(const std::string& path, int32_t page) {
    // Page 3 of "/r/a b" gives "page:3:/r/a%20b"; the encoding leaves pure ASCII, so Latin-1 loses
    // nothing.
    return QStringLiteral("page:%1:").arg(page) +
           QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding("/"));
}

std::optional<std::pair<std::string, int32_t>> ParseHitId(const QString& id) {
    const QStringList parts = id.split(QLatin1Char(':'));
    if (parts.size() < 3 || parts[0] != QLatin1String("page"))
        return std::nullopt;
    bool ok = false;
    const int32_t page = parts[1].toInt(&ok);
    // Everything after the second colon is the path, further colons included.
    const QString encoded = id.section(QLatin1Char(':'), 2);
    if (!ok || page < 1 || encoded.isEmpty())
        return std::nullopt;
    return std::pair{QByteArray::fromPercentEncoding(encoded.toLatin1()).toStdString(), page};
}

QString ShownFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return QFile::decodeName(
        QByteArray::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1)));
}

} // namespace desktop
