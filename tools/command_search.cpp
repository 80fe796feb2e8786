// qrptool search [--db DB] [--limit N] [--json] QUERY: the pages of the
// indexed reports that match, most relevant first, as "FILE:PAGE: snippet"
// lines with the words found between [ and ] (in bold on a terminal), names
// and text shown escaped (shown_text.h), or as one JSON object per line. The
// words of QUERY may be given as separate arguments. As grep does, it exits
// with 0 when something is found, 1 when nothing is, and 2 on trouble: a
// malformed query or an index that cannot be read.

#include "tools/index_search.h"

#include "archive/index_store.h"
#include "archive/open_store.h"
#include "archive/search_query.h"
#include "tools/shown_text.h"
#include "tools/tool_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>
#include <optional>
#include <unistd.h>
#include <utility>

using namespace archive;

namespace qrptool {

namespace {

constexpr int DefaultLimit = 20;

struct Marks {
    const char* start;
    const char* end;
};

// A piece of a snippet: a word found, or the text between.
struct SnippetPart {
    std::string text;
    bool found = false;
};

// The snippet on one line (line breaks and tabs as spaces), cut at its marks.
std::vector<SnippetPart> SnippetParts(const std::string& snippet) {
    std::vector<SnippetPart> parts(1);
    for (char c : snippet) {
        if (c == HitStart || c == HitEnd) {
            parts.push_back({{}, c == HitStart});
            continue;
        }
        parts.back().text += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    }
    return parts;
}

std::string ShownPath(const SearchHit& hit) {
    static const std::string here = MachineName(); // asked of the system once, not for every hit
    return hit.machine == here ? hit.path : hit.machine + ":" + hit.path;
}

void PrintLine(const SearchHit& hit) {
    static const Marks marks = isatty(STDOUT_FILENO) ? Marks{"\033[1;31m", "\033[0m"} : Marks{"[", "]"};
    std::string line = ShownText(ShownPath(hit)) + ":" + std::to_string(hit.page) + ": ";
    for (const SnippetPart& part : SnippetParts(hit.snippet))
        line += part.found ? marks.start + ShownText(part.text) + marks.end : ShownText(part.text);
    std::cout << line << "\n";
}

// A name as JSON: a string when it is UTF-8; else, so that the exact bytes
// can be had again, no string but KEY_base64, the bytes in base64.
void PutName(QJsonObject& object, const QString& key, const std::string& name) {
    if (IsUtf8(name))
        object.insert(key, QString::fromStdString(name));
    else
        object.insert(key + "_base64",
                      QString::fromLatin1(QByteArray(name.data(), qsizetype(name.size())).toBase64()));
}

void PrintJson(const SearchHit& hit) {
    std::string snippet;
    QJsonArray words;
    for (const SnippetPart& part : SnippetParts(hit.snippet)) {
        snippet += part.text;
        if (part.found)
            words.append(QString::fromStdString(part.text));
    }
    QJsonObject object{{"page", hit.page}, {"snippet", QString::fromStdString(snippet)}, {"found", words}};
    PutName(object, "machine", hit.machine);
    PutName(object, "file", hit.path);
    std::cout << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << "\n";
}

std::optional<int> ParseLimit(const ToolArgs& tool) {
    auto value = tool.Option("--limit");
    if (!value)
        return DefaultLimit;
    try {
        size_t used = 0;
        int limit = std::stoi(*value, &used);
        if (used == value->size() && limit >= 1)
            return limit;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

int SearchIndex(const ToolArgs& tool, IndexOpening open) {
    auto limit = ParseLimit(tool);
    if (!limit)
        return UsageError("--limit takes a number of hits, 1 or more");
    std::string text;
    for (const std::string& arg : tool.args)
        text += (text.empty() ? "" : " ") + arg;
    QueryNode query;
    try {
        query = ParseSearchQuery(text);
    } catch (const QueryError& error) {
        return Complain(std::string("malformed query: ") + error.what(), ExitUsage);
    }
    try {
        std::unique_ptr<IndexStore> store = open(tool.Option("--db").value_or(""), false, {});
        std::vector<SearchHit> hits = store->Search(query, *limit);
        for (const SearchHit& hit : hits)
            if (tool.Option("--json"))
                PrintJson(hit);
            else
                PrintLine(hit);
        return hits.empty() ? ExitFailure : ExitOk;
    } catch (const IndexError& error) {
        return Complain(error.what(), ExitTrouble);
    }
}

} // namespace qrptool
