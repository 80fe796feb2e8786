// Stands in for the document layer's page text until it is merged.

#include "archive/report_reader.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "tools/page_source.h"
#include "tools/page_text.h"

// A file counts as a report only if its first page can be fetched. Failure to open it is told
// apart and keeps its message; other errors, like a bare metafile, give the default probe.
ReportProbe ProbeReport(const std::string& path) {
    try {
        if (PageSource::IsBareEmf(path))
            return {};
        PageSource source(path, CompressedOption::Auto);
        if (source.PageCount() < 1 || !source.Fetch(1))
            return {};
        return {ReportProbe::Kind::Report, source.PlausiblePageCount(), ""};
    } catch (const EFOpenError& error) {
        return {ReportProbe::Kind::Unreadable, 0, error.what()};
    } catch (const std::exception&) {
        return {};
    }
}

// Returns a message only when the file cannot be opened. Otherwise each page number from first to
// last, both included, is appended in order to pages or to lost, and the result is empty even if
// pages were lost.
std::optional<std::string> ReadPageTexts(const std::string& path, int32_t first, int32_t last,
                                         std::vector<IndexedPage>& pages, std::vector<int32_t>& lost) {
    std::unique_ptr<PageSource> source;
    try {
        source = std::make_unique<PageSource>(path, CompressedOption::Auto);
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    for (int32_t n = first; n <= last; ++n) {
        try {
            auto page = source->Fetch(n);
            // Sends an absent page to the handler below, which also takes pages that fail to
            // decode.
            if (!page)
                throw std::runtime_error("no page");
            std::vector<std::string> lines;
            for (const QString& line : PageLines(*page))
                lines.push_back(line.toStdString());
            pages.push_back(MakeIndexedPage(n, lines));
        } catch (const std::exception&) {
            lost.push_back(n);
        }
    }
    return std::nullopt;
}
