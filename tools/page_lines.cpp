#include "tools/page_lines.h"

#include "emf/format/metafile.h"
#include "tools/page_render.h"
#include "tools/page_source.h"
#include "tools/page_text.h"
#include "tools/report_access.h"

int VisitPageLines(const std::string& file, CompressedOption compressed, std::optional<int32_t> page,
                   const std::function<void(int32_t, const QStringList&)>& visit) {
    GuiApplicationScope gui;
    std::unique_ptr<PageSource> source;
    if (int rc = OpenOrFail(file, compressed, source))
        return rc;
    int32_t first = page.value_or(1), last = page.value_or(source->PlausiblePageCount());
    int status = ExitOk;
    for (int32_t n = first; n <= last; ++n) {
        std::unique_ptr<TMetafile> metafile;
        QStringList lines;
        if (int rc = FetchOrFail(*source, file, n, metafile))
            status = rc;
        else if (int rc =
                     Attempt(file + ": page " + std::to_string(n), [&] { lines = PageLines(*metafile); }))
            status = rc;
        visit(n, lines);
    }
    return status;
}
