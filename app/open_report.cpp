#include "open_report.h"

#include "app_services.h"
#include "report_host.h"
#include "report_printer.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

void OpenReportFile(QWidget* owner, const QString& path) {
    // Kept locally: a command run while messages are processed below may
    // make a newer host the global one.
    auto* host = new TQRMForm(owner);
    QRMForm = host;
    TQRReport* report = host->QRReport1;
    report->PrepareReportPrinter();
    TQRPrinter* printer = report->QRPrinter();
    if (printer == nullptr)
        return;
    printer->LoadReportFile(path);
    printer->OpenPreview();
    ProcessPendingMessages();
}

void QueueReportFiles(QWidget* owner, const QStringList& paths) {
    for (const QString& path : paths) {
        const QString fullPath = QFileInfo(path).absoluteFilePath();
        // Delivered through the application's event dispatch, whose error
        // handler shows what goes wrong.
        QMetaObject::invokeMethod(
            owner, [owner, fullPath] { OpenReportFile(owner, fullPath); }, Qt::QueuedConnection);
    }
}

QStringList ReportFilesIn(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".qrp"), Qt::CaseInsensitive))
            files.append(url.toLocalFile());
    }
    return files;
}
