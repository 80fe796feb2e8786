/*
 * Turns a report into lines of text, page by page, through two callbacks given to the document's
 * page walk: one for pages that were read, one for damaged runs. Both pass their pages on to visit
 * and record failures in a shared status, which becomes the result.
 */
#include "tools/page_lines.h"

#include "document/page_text.h"
#include "document/report_document.h"
#include "tools/output_guard.h"
#include "tools/page_render.h"
#include "tools/report_files.h"

using namespace emf;
using namespace document;
using namespace storage;

namespace qrptool {

namespace {

QStringList LineTexts(const PageText& text) {
    QStringList lines;
    for (const TextLine& line : text.lines)
        lines << line.text;
    return lines;
}

} // namespace

int VisitPageLines(const std::string& file, CompressedOption compressed, std::optional<int32_t> page,
                   const std::function<void(int32_t, const QStringList&)>& visit) {
    // Checked before the report is opened: with ">>" the text could otherwise be appended to the
    // very file being read.
    if (int rc = CheckOutputOrFail({file}, StandardOutput))
        return rc;
    GuiApplicationScope gui;
    std::unique_ptr<ReportDocument> document;
    if (int rc = OpenOrFail(file, compressed, document))
        return rc;
    int status = ExitOk;
    PageVisit pages;
    pages.page = [&](int32_t n, const TMetafile& metafile) {
        QStringList lines;
        // When the text cannot be extracted, lines stays empty and the page is still visited, so
        // callers that count pages keep in step.
        if (int rc = Attempt(file + ": page " + std::to_string(n),
                             [&] { lines = LineTexts(ReadPageText(metafile)); }))
            status = rc;
        visit(n, lines);
        return true;
    };
    pages.damage = [&](const PageDamage& damage) {
        status = Fail(file, DamageMessage(damage));
        // The 64-bit counter lets the loop end even when last is INT32_MAX.
        for (int64_t n = damage.first; n <= damage.last; ++n)
            visit(int32_t(n), {});
        return true;
    };
    document->VisitPages(page.value_or(1), page.value_or(document->PlausiblePageCount()), pages);
    return status;
}

} // namespace qrptool
