/*
 * Tells whether a path holds a report, and reads the text of a range of its pages for the index.
 * Failures come back as values: a probe's kind, an error text, or a page number in the lost list,
 * so one bad page does not end the reading of the others.
 */
#include "archive/report_reader.h"

#include "document/page_text.h"
#include "document/report_document.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"

using namespace document;
using namespace storage;
using namespace emf;
using namespace platform;

namespace archive {

ReportProbe ProbeReport(const std::string& path) {
    try {
        if (ReportDocument::IsBareEmf(path))
            return {};
        std::unique_ptr<ReportDocument> document = ReportDocument::Open(path);
        if (document->PageCount() < 1 || !document->Page(1))
            return {};
        return {ReportProbe::Kind::Report, document->PlausiblePageCount(), ""};
    } catch (const EFOpenError& error) {
        // This handler must stay ahead of the general one, or a file that cannot be opened would
        // pass for one that is no report.
        return {ReportProbe::Kind::Unreadable, 0, error.what()};
    } catch (const std::exception&) {
        return {}; // no report header, or a first page that does not read
    }
}

namespace {

IndexedPage PageEntry(int32_t number, const TMetafile& page) {
    std::vector<std::string> lines;
    for (const TextLine& line : ReadPageText(page).lines)
        lines.push_back(line.text.toStdString());
    return MakeIndexedPage(number, lines);
}

} // namespace

// Returns nothing on success, else the error's text. Results are appended, and pages gathered
// before a failure stay in both lists.
std::optional<std::string> ReadPageTexts(const std::string& path, int32_t first, int32_t last,
                                         std::vector<IndexedPage>& pages, std::vector<int32_t>& lost) {
    std::unique_ptr<ReportDocument> document;
    try {
        document = ReportDocument::Open(path);
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    PageVisit visit;
    visit.page = [&](int32_t number, const TMetafile& page) {
        try {
            // PageEntry finishes before push_back starts, so a page that throws lands in lost
            // alone.
            pages.push_back(PageEntry(number, page));
        } catch (const std::exception&) {
            lost.push_back(number); // a page whose records cannot be played
        }
        return true;
    };
    visit.damage = [&](const PageDamage& damage) {
        // Both ends count: damage from 4 to 6 adds 4, 5 and 6.
        for (int32_t number = damage.first; number <= damage.last; ++number)
            lost.push_back(number);
        return true;
    };
    try {
        document->VisitPages(first, last, visit);
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace archive
