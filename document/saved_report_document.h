#pragma once

#include "document/report_document.h"

namespace storage {
class TQRPageList;
}

namespace document {

// A saved report read through the page list: the page count and creation
// date from its header, the pages by their record links.
class SavedReportDocument : public ReportDocument {
public:
    // Opens the file with a page list of its own. Pages are decoded as the
    // header's compressed flag says unless `compressed` overrides it.
    SavedReportDocument(const std::string& fileName, std::optional<bool> compressed);
    // Reads the pages of a list its owner keeps working on (the report
    // printer's held document, being produced or read from a file); the
    // document shares the list, so it may outlive the owner's hold on it.
    // Pages may be read on any thread meanwhile (see page_list.h).
    explicit SavedReportDocument(std::shared_ptr<storage::TQRPageList> list);
    ~SavedReportDocument() override;

    // The page list the document reads, for an owner that keeps the report
    // it opened (the report printer's held document).
    const std::shared_ptr<storage::TQRPageList>& PageList() const { return m_list; }

    int32_t PageCount() const override;
    std::unique_ptr<emf::TMetafile> Page(int32_t n) override;
    double CreatedAt() const override;
    bool Compressed() const override;
    int32_t PlausiblePageCount() const override;
    storage::PageWalkResult VisitPages(int32_t first, int32_t last, const storage::PageVisit& visit) override;

private:
    std::shared_ptr<storage::TQRPageList> m_list;
};

} // namespace document
