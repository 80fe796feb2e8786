/*
 * Reads a saved report through a page list that lives only for the call and tests its header flag.
 */
#include "app/report_file_compression.h"

#include "storage/page_list.h"

#include <QFile>

using namespace storage;
using namespace emf;
using namespace platform;

namespace app {

bool ReportFileCompressed(const QString& path) {
    TQRPageList list;
    list.ReadReportFile(QFile::encodeName(path).toStdString());
    return list.FileHeader().CompressedFlag != 0;
}

} // namespace app
