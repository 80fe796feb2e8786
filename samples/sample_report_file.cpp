/*
 * Records the sample pages, gathers them in a page list over a stream created in memory and writes
 * that list to the named file.
 */
#include "samples/sample_report_file.h"

#include "samples/sample_report.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"

using namespace platform;
using namespace emf;
using namespace storage;

void WriteSampleReportFile(const std::string& fileName, int pageCount, int pixelsPerInch) {
    TQRPageList pages;
    pages.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    for (const TMetafile& page : MakeSampleReportPages(pageCount, pixelsPerInch))
        pages.AppendPage(page);
    // Committed once the last page is in.
    pages.CommitHeader();
    pages.WriteReportFile(fileName);
}
