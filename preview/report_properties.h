#pragma once

#include "storage/report_header.h"

#include <QSizeF>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

namespace preview {

// What the document properties show of a saved report: the file, its
// header and the sizes its pages have.
struct ReportProperties {
    QString fileName;
    qint64 bytes = 0;
    storage::ReportFileHeader header;
    bool compressedPages = false; // as the viewer reads them
    int32_t pages = 0;
    // Each size the pages have (millimetres, to a tenth), with its pages.
    struct SizeGroup {
        QSizeF sizeMm;
        std::vector<int32_t> pages;
    };
    std::vector<SizeGroup> sizes;
    int32_t unreadPages = 0;
    bool stopped = false;
};

// Reads the report at `fileName` as the viewer loads it (pages compressed or
// not as told) and measures every page, walking the file once. Stops early
// once `stop` is set. May run on any thread. Raises the storage's errors
// for a file that cannot be opened.
ReportProperties ReadReportProperties(const QString& fileName, bool compressed,
                                      const std::atomic<bool>& stop);

// Page numbers as ranges: "1–3, 5, 7–9".
QString PageRanges(const std::vector<int32_t>& pages);

} // namespace preview
