#pragma once

// The archive as the desktop's search asks it: the words typed in the
// shell's search field, the last one perhaps half typed, give the report
// pages that hold them all, best first. Each hit has an identifier that
// carries its file (any bytes, as the file system holds them) and page
// through D-Bus, whose strings must be UTF-8.

#include "archive/search_query.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct ArchiveHit {
    std::string path; // as the index holds it: the file system's bytes
    int32_t page = 0;
    std::string machine; // the machine whose index entry this is
    std::string snippet; // the passage around the words found, which are marked
};

// The hits for the typed terms in the default index, best first, at most
// limit. No terms, no index yet or an index that cannot be read: none.
std::vector<ArchiveHit> SearchArchive(const QStringList& terms, int limit);
// The hits for a query in the default index. Raises archive::IndexError
// naming the index when it cannot be read.
std::vector<ArchiveHit> SearchArchive(const archive::QueryNode& query, int limit);

// The snippet on one line without its marks; as HTML with the words found in
// bold; and the words found, each once, in the order they come.
QString PlainSnippet(const ArchiveHit& hit);
QString HtmlSnippet(const ArchiveHit& hit);
QStringList FoundWords(const ArchiveHit& hit);

// "page:N:PATH" with the path's bytes percent-encoded, and back.
QString HitId(const std::string& path, int32_t page);
std::optional<std::pair<std::string, int32_t>> ParseHitId(const QString& id);

// The file's name for people (its last part, shown as UTF-8 where it is).
QString ShownFileName(const std::string& path);

} // namespace desktop
