/*
 * Lays out the sample report and records it page by page. DrawSamplePage rebuilds the whole
 * customer list from the page count, so no page depends on another having been drawn first.
 * MakeSampleReportPages sizes each metafile, opens a canvas on it and paints through that canvas.
 */
#include "samples/sample_report.h"

#include "emf/recorder/metafile_canvas.h"
#include "samples/sample_layout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace platform;
using namespace emf;

namespace {

constexpr int A4WidthTenths = 2100, A4HeightTenths = 2970;

int TenthsToPixels(int tenths, int pixelsPerInch) {
    // At 96 pixels per inch, 2100 tenths give 793.7, hence 794, and 2970 give 1122.52, hence 1123.
    return int(std::nearbyint(double(tenths) * pixelsPerInch / 254.0)); // ties to even
}

} // namespace

QSize SamplePageSize(int pixelsPerInch) {
    return QSize(TenthsToPixels(A4WidthTenths, pixelsPerInch), TenthsToPixels(A4HeightTenths, pixelsPerInch));
}

int SampleCustomerCount(int pageCount) {
    // Three pages list 40 * 2 + 18 = 98 customers.
    return sample_layout::RowsPerPage * std::max(pageCount - 1, 0) + sample_layout::RowsOnLastPage;
}

void DrawSamplePage(QPainter& painter, int pageNumber, int pageCount, int pixelsPerInch) {
    using namespace sample_layout;
    const std::vector<SampleCustomer> customers = MakeSampleCustomers(SampleCustomerCount(pageCount));
    // pageNumber must lie in 1..pageCount, since the iterators below are not checked. Page 3 of 3
    // takes indexes 80 to 97.
    const int first = (pageNumber - 1) * RowsPerPage;
    const int count = pageNumber < pageCount ? RowsPerPage : RowsOnLastPage;
    const std::vector<SampleCustomer> rows(customers.begin() + first, customers.begin() + first + count);

    painter.save();
    painter.scale(pixelsPerInch / 96.0, pixelsPerInch / 96.0);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawTitleBlock(painter);
    DrawColumnHeadings(painter);
    const double bottom = DrawRows(painter, rows, first);
    // The summary hangs below the last row and takes every customer, not just this page's.
    if (pageNumber == pageCount)
        DrawSummary(painter, bottom + 28, customers);
    DrawFooter(painter, pageNumber, pageCount);
    painter.restore();
}

std::vector<TMetafile> MakeSampleReportPages(int pageCount, int pixelsPerInch) {
    std::vector<TMetafile> pages(size_t(std::max(pageCount, 0)));
    const QSize size = SamplePageSize(pixelsPerInch);
    for (int i = 0; i < pageCount; ++i) {
        TMetafile& page = pages[size_t(i)];
        page.SetWidth(size.width());
        page.SetHeight(size.height());
        TMetafileCanvas canvas(page, pixelsPerInch);
        DrawSamplePage(canvas.Painter(), i + 1, pageCount, pixelsPerInch);
    }
    return pages;
}
