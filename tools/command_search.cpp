// qrptool search [--db DB] [--limit N] [--json] QUERY: the pages of the
// indexed reports that match, most relevant first, as "FILE:PAGE: snippet"
// lines with the words found between [ and ] (in bold on a terminal), or as
// one JSON object per line. The words of QUERY may be given as separate
// arguments. Exits with 1 when nothing is found and 2 on a malformed query.

#include "archive/index_store.h"
#include "archive/open_store.h"
#include "archive/search_query.h"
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

// The snippet on one line, its marks replaced.
std::string Flatten(const std::string& snippet, const Marks& marks,
                    std::vector<std::string>* found = nullptr) {
    std::string text, word;
    bool inWord = false;
    for (char c : snippet) {
        if (c == HitStart || c == HitEnd) {
            inWord = c == HitStart;
            text += inWord ? marks.start : marks.end;
            if (!inWord && found)
                found->push_back(std::exchange(word, {}));
            continue;
        }
        char shown = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        text += shown;
        if (inWord)
            word += shown;
    }
    return text;
}

std::string ShownPath(const SearchHit& hit) {
    return hit.machine == MachineName() ? hit.path : hit.machine + ":" + hit.path;
}

void PrintLine(const SearchHit& hit) {
    static const Marks marks = isatty(STDOUT_FILENO) ? Marks{"\033[1;31m", "\033[0m"} : Marks{"[", "]"};
    std::cout << ShownPath(hit) << ":" << hit.page << ": " << Flatten(hit.snippet, marks) << "\n";
}

void PrintJson(const SearchHit& hit) {
    std::vector<std::string> found;
    std::string snippet = Flatten(hit.snippet, Marks{"", ""}, &found);
    QJsonArray words;
    for (const std::string& word : found)
        words.append(QString::fromStdString(word));
    QJsonObject object{{"machine", QString::fromStdString(hit.machine)},
                       {"file", QString::fromStdString(hit.path)},
                       {"page", hit.page},
                       {"snippet", QString::fromStdString(snippet)},
                       {"found", words}};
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

int RunSearch(const ToolArgs& tool) {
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
        std::cerr << "qrptool: malformed query: " << error.what() << "\n";
        return ExitUsage;
    }
    try {
        std::unique_ptr<IndexStore> store = OpenIndexStore(tool.Option("--db").value_or(""), false);
        std::vector<SearchHit> hits = store->Search(query, *limit);
        for (const SearchHit& hit : hits)
            if (tool.Option("--json"))
                PrintJson(hit);
            else
                PrintLine(hit);
        return hits.empty() ? ExitFailure : ExitOk;
    } catch (const IndexError& error) {
        std::cerr << "qrptool: " << error.what() << "\n";
        return ExitFailure;
    }
}

} // namespace qrptool
