/*
 * Tries out a report file by loading it into a HeldDocument of its own, which is released on
 * return or error. A report without pages passes on its load alone; a std::exception is raised
 * again as EQRError through MessageNamingFile.
 */
#include "preview/report_file_check.h"

#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "printer/held_document.h"

#include <QCoreApplication>
#include <QFile>

using namespace printer;
using namespace platform;

namespace preview {

void CheckReportFileLoads(const QString& fileName, bool compressed) {
    try {
        HeldDocument document;
        if (document.Load(QFile::encodeName(fileName).toStdString(), compressed) > 0)
            document.FetchPage(1);
    } catch (const std::exception& error) {
        throw EQRError(MessageNamingFile(QString::fromUtf8(error.what()), fileName).toStdString());
    }
}

namespace {
struct CheckTexts {
    Q_DECLARE_TR_FUNCTIONS(ReportFileCheck)
};
} // namespace

QString MessageNamingFile(const QString& message, const QString& fileName) {
    if (message.contains(fileName))
        return message;
    // Both values go into one arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return CheckTexts::tr("Cannot open the report %1: %2").arg(fileName, message);
}

} // namespace preview
