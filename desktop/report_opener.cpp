/*
 * Finds the viewer program and starts it detached, either at a report page or with no arguments.
 */
#include "desktop/report_opener.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace desktop {

namespace {

QString ViewerProgram() {
    const QString program = QStringLiteral("corvanta-viewer");
    const QString beside = QStandardPaths::findExecutable(program, {QCoreApplication::applicationDirPath()});
    // An empty result means there is none beside this program, and only then is PATH searched.
    return beside.isEmpty() ? QStandardPaths::findExecutable(program) : beside;
}

bool StartViewer(const QStringList& arguments) {
    const QString viewer = ViewerProgram();
    // The arguments go as a list, so a path with spaces stays one argument.
    return !viewer.isEmpty() && QProcess::startDetached(viewer, arguments);
}

} // namespace

bool OpenReportPage(const std::string& path, int32_t page) {
    return StartViewer({QFile::decodeName(QByteArray::fromStdString(path)), QStringLiteral("--page"),
                        QString::number(page)});
}

bool OpenViewer() {
    return StartViewer({});
}

} // namespace desktop
