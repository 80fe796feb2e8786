// qrptool find FILE WORD...: prints "PAGE: LINE" for each line of the report
// that holds any of the words, ignoring case and accents. Like grep, the
// status is 0 when something was found and 1 when nothing was (or when the
// file or a page could not be read).

#include "document/word_search.h"
#include "tools/page_lines.h"
#include "tools/shown_text.h"

#include <iostream>

using namespace document;

namespace qrptool {

int RunFind(const ToolArgs& tool) {
    QStringList words;
    for (size_t i = 1; i < tool.args.size(); ++i)
        if (QString word = FoldForSearch(QString::fromStdString(tool.args[i])).trimmed(); !word.isEmpty())
            words << word;
    if (words.isEmpty())
        return UsageError("find needs a word that is not blank");
    bool found = false;
    int status = VisitPageLines(
        tool.args[0], tool.compressed, std::nullopt, [&](int32_t page, const QStringList& lines) {
            for (const QString& line : lines) {
                QString folded = FoldForSearch(line);
                bool hit = std::any_of(words.begin(), words.end(),
                                       [&](const QString& w) { return folded.contains(w); });
                if (hit)
                    std::cout << page << ": " << ShownText(line.toStdString()) << '\n';
                found = found || hit;
            }
        });
    return status != ExitOk || !found ? ExitFailure : ExitOk;
}

} // namespace qrptool
