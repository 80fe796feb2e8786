#pragma once

#include "document/report_document.h"

namespace document {

// A bare EMF file read as a report of one page.
class EmfDocument : public ReportDocument {
public:
    // Raises "Cannot open file %s" and the loader's errors.
    explicit EmfDocument(const std::string& fileName);
    ~EmfDocument() override;

    int32_t PageCount() const override { return 1; }
    std::unique_ptr<emf::TMetafile> Page(int32_t n) override;
    double CreatedAt() const override { return 0; }
    bool Compressed() const override { return false; }
    int32_t PlausiblePageCount() const override { return 1; }

private:
    std::unique_ptr<emf::TMetafile> m_page;
};

} // namespace document
