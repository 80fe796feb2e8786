/*
 * Exports a report, moving a PDF export to a pool thread while a local event loop keeps the window
 * painting. Two atomics link the threads: the worker writes the page count, which a timer copies
 * to the progress dialog, and the dialog sets the cancel flag, which the worker's page callback
 * reads. The PDF path returns only after the worker has ended, and throws its error then.
 */
#include "preview/export_progress.h"

#include "platform/exceptions.h"
#include "printer/pdf_export_filter.h"
#include "printer/report_printer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

using namespace printer;
using namespace platform;

namespace preview {

namespace {
// A shorter export ends before its progress would show.
constexpr int ShowProgressAfterMs = 400;
constexpr int ProgressEveryMs = 100;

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
    // A report that is not complete is not exported to PDF, and the caller gets no sign of it.
    if (printer.State() != PrinterState::Complete)
        return;
    const int pageCount = printer.TotalPages();
    QProgressDialog progress(ExportTexts::tr("Exporting %1…").arg(QFileInfo(filter.FileName).fileName()),
                             ExportTexts::tr("Cancel"), 0, pageCount, window);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(ExportTexts::tr("Export"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ShowProgressAfterMs);
    // Left on, these two would reset and hide the dialog once the last page is counted, although
    // the worker may still be busy.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    // The worker holds references to these locals, so the function must not leave before the
    // worker ends.
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};
    QFutureWatcher<QString> worker;
    QEventLoop loop;
    // Connected before setFuture, so that the end of even a very quick export reaches the loop.
    QObject::connect(&worker, &QFutureWatcher<QString>::finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        cancelled = true;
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
    worker.setFuture(
        QtConcurrent::run([document = printer.SharedDocument(), pdf, pageCount, &done, &cancelled] {
            try {
                // Runs on the worker, so it touches the atomics and no widget; returning false
                // asks the export to stop.
                pdf->ExportDocument(*document, pageCount, [&](int32_t pages, int32_t) {
                    done = pages;
                    return !cancelled;
                });
                return QString();
            } catch (const std::exception& error) {
                // The error crosses to the calling thread as text, and is thrown there as an
                // EQRError once the loop ends.
                return QString::fromUtf8(error.what());
            }
        }));
    loop.exec();
    const QString error = worker.result();
    if (!error.isEmpty())
        throw EQRError(error.toStdString());
}

} // namespace preview
