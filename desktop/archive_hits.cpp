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
        const bool typing = i == terms.size() - 1 && term.size() >= ShortestPrefix && LettersAndDigits(term);
        query.children.push_back({typing ? archive::QueryNode::Kind::Prefix : archive::QueryNode::Kind::Word,
                                  term.toStdString(),
                                  {}});
    }
    if (query.children.size() == 1)
        return query.children.front();
    return query;
}

QString PlainSnippet(const std::string& snippet) {
    QString text = QString::fromStdString(snippet);
    text.remove(QChar(archive::HitStart)).remove(QChar(archive::HitEnd));
    return text.simplified();
}

} // namespace

std::vector<ArchiveHit> SearchArchive(const QStringList& terms, int limit) {
    const archive::QueryNode query = QueryOf(terms);
    if (query.kind == archive::QueryNode::Kind::And && query.children.empty())
        return {};
    std::vector<ArchiveHit> hits;
    try {
        const std::unique_ptr<archive::IndexStore> store = archive::OpenIndexStore("", false);
        for (const archive::SearchHit& hit : store->Search(query, limit))
            hits.push_back({hit.path, hit.page, hit.machine, PlainSnippet(hit.snippet)});
    } catch (const std::exception&) {
        // No index yet, or one that cannot be read: the desktop shows nothing.
    }
    return hits;
}

QString HitId(const std::string& path, int32_t page) {
    return QStringLiteral("page:%1:").arg(page) +
           QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding("/"));
}

std::optional<std::pair<std::string, int32_t>> ParseHitId(const QString& id) {
    const QStringList parts = id.split(QLatin1Char(':'));
    if (parts.size() < 3 || parts[0] != QLatin1String("page"))
        return std::nullopt;
    bool ok = false;
    const int32_t page = parts[1].toInt(&ok);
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
