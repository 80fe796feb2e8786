#include "sample_report_file.h"

#include "page_list.h"
#include "page_stream.h"
#include "sample_report.h"

void WriteSampleReportFile(const std::string& fileName, int pageCount, int pixelsPerInch) {
    TQRPageList pages;
    pages.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    for (const TMetafile& page : MakeSampleReportPages(pageCount, pixelsPerInch))
        pages.AppendPage(page);
    pages.CommitHeader();
    pages.WriteReportFile(fileName);
}
