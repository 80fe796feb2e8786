#include "preview/export_progress.h"

#include "platform/exceptions.h"
#include "preview/worker_jobs.h"
#include "printer/pdf_export_filter.h"
#include "printer/report_printer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

using namespace printer;
using namespace platform;

namespace preview {

namespace {
// A shorter export ends before its progress would show.
constexpr int ShowProgressAfterMs = 400;
constexpr int ProgressEveryMs = 100;
// The one export that runs.
constexpr int ExportKey = 0;

struct ExportTexts {
    Q_DECLARE_TR_FUNCTIONS(ExportProgress)
};
} // namespace

void ExportWithProgress(QWidget* window, TQRPrinter& printer, ExportFilter& filter) {
    auto* pdf = dynamic_cast<PdfExportFilter*>(&filter);
    if (pdf == nullptr) {
        filter.Export(printer);
        return;
    }
    if (printer.State() != PrinterState::Complete)
        return;
    const int pageCount = printer.TotalPages();
    QProgressDialog progress(ExportTexts::tr("Exporting %1…").arg(QFileInfo(filter.FileName).fileName()),
                             ExportTexts::tr("Cancel"), 0, pageCount, window);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(ExportTexts::tr("Export"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ShowProgressAfterMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    // What the worker has reported and what it gave, on this thread.
    int done = 0;
    bool cancelled = false;
    QString error;
    QEventLoop loop;
    WorkerJobs<QString, int> jobs(
        &loop,
        [&](int, const QString& outcome) {
            error = outcome;
            loop.quit();
        },
        [&](int, int pages) { done = pages; });
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        // Stopped, not cancelled: the loop waits for the worker, which
        // removes what it wrote.
        cancelled = true;
        jobs.Stop(ExportKey);
        progress.setLabelText(ExportTexts::tr("Cancelling…"));
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
        if (!cancelled)
            progress.setValue(done);
    });
    tick.start(ProgressEveryMs);
    // The worker reads the document the printer shares, so it needs nothing
    // of the window or the printer; the loop below outlives it.
    jobs.StartReporting(ExportKey, [document = printer.SharedDocument(), pdf,
                                    pageCount](const std::atomic<bool>& cancel, const auto& report) {
        try {
            pdf->ExportDocument(*document, pageCount, [&](int32_t pages, int32_t) {
                report(pages);
                return !cancel;
            });
            return QString();
        } catch (const std::exception& failure) {
            return QString::fromUtf8(failure.what());
        }
    });
    loop.exec();
    if (!error.isEmpty())
        throw EQRError(error.toStdString());
}

} // namespace preview
