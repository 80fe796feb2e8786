/*
 * Reads the report into a temporary page list and keeps only the header's flag.
 */
#include "app/report_file_compression.h"

#include "storage/page_list.h"

#include <QFile>

bool ReportFileCompressed(const QString& path) {
    TQRPageList list;
    list.ReadReportFile(QFile::encodeName(path).toStdString());
    return list.FileHeader().CompressedFlag != 0;
}
