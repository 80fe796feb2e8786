// qrptool text FILE [--page N]: the text of each page in reading order, one
// line per line of the page, pages separated by a form feed, so that reports
// can be searched with grep; control characters of the page text itself, a
// form feed among them, are shown escaped (see shown_text.h). A page that cannot be read is reported and left
// empty, so the form feeds still count pages.

#include "tools/page_lines.h"
#include "tools/render_options.h"
#include "tools/shown_text.h"

#include <iostream>

namespace qrptool {

int RunText(const ToolArgs& tool) {
    std::optional<int32_t> page;
    if (auto text = tool.Option("--page")) {
        page = ParseBoundedInt(*text, 1, INT32_MAX);
        if (!page)
            return UsageError("not a page number: " + *text);
    }
    bool first = true;
    return VisitPageLines(tool.args[0], tool.compressed, page, [&](int32_t, const QStringList& lines) {
        if (!first)
            std::cout << '\f';
        first = false;
        for (const QString& line : lines)
            std::cout << ShownText(line.toStdString()) << '\n';
        std::cout.flush();
    });
}

} // namespace qrptool
