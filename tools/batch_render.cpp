#include "batch_render.h"

#include "metafile.h"
#include "page_render.h"
#include "page_source.h"
#include "report_access.h"

int RenderReportPdf(PageSource& source, const std::string& file, const RenderOptions& options,
                    QByteArray& pdf) {
    int32_t first = options.page.value_or(1), last = options.page.value_or(source.PageCount());
    PdfBook book(source.CreatedAt());
    for (int32_t n = first; n <= last || n == first; ++n) {
        std::unique_ptr<TMetafile> page;
        if (int rc = FetchOrFail(source, file, n, page))
            return rc;
        if (int rc = Attempt(file + ": page " + std::to_string(n), [&] { book.AddPage(*page); }))
            return rc;
    }
    return Attempt(file, [&] { pdf = book.Finish(); });
}

int RenderBatch(const RenderOptions&) {
    return ExitFailure;
}
int RunText(const ToolArgs&) {
    return 1;
}
int RunFind(const ToolArgs&) {
    return 1;
}
int RunSalvage(const ToolArgs&) {
    return 1;
}
