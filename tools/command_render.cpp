// qrptool render FILE... -o OUT: draws pages as a PNG or SVG of one page or
// a PDF of every page, or, into a folder, one PDF (or PNG per page) for each
// report; see render_options.h and batch_render.h.

#include "document/report_document.h"
#include "emf/format/metafile.h"
#include "tools/batch_render.h"
#include "tools/output_guard.h"
#include "tools/page_render.h"
#include "tools/render_options.h"
#include "tools/report_files.h"

using namespace document;
using namespace storage;
using namespace emf;
using namespace platform;

namespace qrptool {

namespace {

// Draws one page in the chosen form into bytes.
int RenderOnePage(ReportDocument& source, const RenderOptions& options, QByteArray& bytes) {
    const std::string& file = options.files[0];
    int32_t pageNumber = options.page.value_or(1);
    std::unique_ptr<TMetafile> page;
    if (int rc = FetchOrFail(source, file, pageNumber, page))
        return rc;
    if (options.format == RenderFormat::Png) {
        int largest = 0;
        if (int rc = Attempt(file + ": page " + std::to_string(pageNumber),
                             [&] { largest = LargestImageDpi(*page); }))
            return rc;
        if (options.dpi > largest)
            return UsageError("--dpi " + std::to_string(int(options.dpi)) + " is too high for page " +
                              std::to_string(pageNumber) + " of " + file + " (at most " +
                              std::to_string(largest) + ")");
    }
    return Attempt(file + ": page " + std::to_string(pageNumber), [&] {
        bytes = options.format == RenderFormat::Png ? EncodePng(RenderPageImage(*page, options.dpi))
                                                    : RenderPageSvg(*page);
    });
}

int RenderSingle(const RenderOptions& options) {
    const std::string& file = options.files[0];
    if (int rc = CheckOutputOrFail(options.files, options.out))
        return rc;
    if (options.format == RenderFormat::Pdf)
        return RenderSinglePdf(options);
    std::unique_ptr<ReportDocument> source;
    if (int rc = OpenOrFail(file, options.compressed, source))
        return rc;
    QByteArray bytes;
    if (int rc = RenderOnePage(*source, options, bytes))
        return rc;
    return Attempt(options.out, [&] {
        WriteWholeFile(options.out,
                       {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
    });
}

} // namespace

int RunRender(const ToolArgs& tool) {
    ParsedRenderOptions parsed = ParseRenderOptions(tool);
    if (!parsed.error.empty())
        return UsageError(parsed.error);
    GuiApplicationScope gui;
    return parsed.options.batch ? RenderBatch(parsed.options) : RenderSingle(parsed.options);
}

} // namespace qrptool
