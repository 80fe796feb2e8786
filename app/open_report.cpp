#include "app/open_report.h"

#include "app/report_host.h"
#include "platform/app_services.h"
#include "preview/find_bar.h"
#include "preview/preview_control.h"
#include "preview/standard_preview.h"
#include "printer/report_printer.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <algorithm>

using namespace preview;
using namespace printer;
using namespace platform;

namespace app {

namespace {

// The preview window the printer has just opened, if it is the standard one.
TQRStandardPreview* OpenedWindow(TQRPrinter* printer) {
    auto* preview = qobject_cast<TQRPreview*>(printer->PreviewClient.data());
    return preview ? qobject_cast<TQRStandardPreview*>(preview->window()) : nullptr;
}

// Shows page `page` in the preview the printer has just opened.
void GoToPage(TQRPrinter* printer, int page) {
    TQRStandardPreview* window = OpenedWindow(printer);
    if (window == nullptr)
        return;
    window->QRPreview->SetPageNumber(std::min(page, printer->TotalPages()));
    window->RefreshStatus();
}

} // namespace

void OpenReportFile(QWidget* owner, const QString& path, int page) {
    // Kept locally: a command run while messages are processed below may
    // make a newer host the global one.
    auto* host = new TQRMForm(owner);
    QRMForm = host;
    TQRReport* report = host->QRReport1;
    report->PrepareReportPrinter();
    TQRPrinter* printer = report->QRPrinter();
    if (printer == nullptr)
        return;
    // Pages are read the way the file's header says they were written, so
    // that a report saved with compressed pages opens too.
    printer->LoadReportFileAsWritten(path);
    printer->OpenPreview();
    if (TQRStandardPreview* window = OpenedWindow(printer))
        window->SetReportFileName(path);
    const QPointer<TQRPrinter> opened(printer);
    ProcessPendingMessages();
    if (page > 1 && opened)
        GoToPage(opened, page);
}

void OpenReportAtHit(QWidget* owner, const QString& path, int page, const QString& words) {
    OpenReportFile(owner, path, page);
    auto* host = qobject_cast<TQRMForm*>(QRMForm.data());
    TQRPrinter* printer = host ? host->QRReport1->QRPrinter() : nullptr;
    TQRStandardPreview* window = printer ? OpenedWindow(printer) : nullptr;
    if (window == nullptr || words.isEmpty())
        return;
    if (auto* findBar = window->findChild<FindBar*>())
        findBar->Find(words);
}

namespace {
void OpenInTurn(const QPointer<QWidget>& owner, QStringList paths, int page);

void QueueInTurn(const QPointer<QWidget>& owner, const QStringList& paths, int page) {
    if (owner == nullptr || paths.isEmpty())
        return;
    QMetaObject::invokeMethod(
        owner, [owner, paths, page] { OpenInTurn(owner, paths, page); }, Qt::QueuedConnection);
}

// The next file waits until this one has opened, or its error has been shown
// and answered: opening lets pending messages through, and the next file must
// not slip in ahead of this one's preview or error box.
void OpenInTurn(const QPointer<QWidget>& owner, QStringList paths, int page) {
    const QString path = paths.takeFirst();
    RunGuarded([&] { OpenReportFile(owner, path, page); });
    QueueInTurn(owner, paths, page);
}
} // namespace

void QueueReportFiles(QWidget* owner, const QStringList& paths, int page) {
    QStringList fullPaths;
    for (const QString& path : paths)
        fullPaths.append(QFileInfo(path).absoluteFilePath());
    QueueInTurn(owner, fullPaths, page);
}

QStringList ReportFilesIn(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".qrp"), Qt::CaseInsensitive))
            files.append(url.toLocalFile());
    return files;
}

} // namespace app
