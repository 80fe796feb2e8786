#pragma once

#include "printer/qr_printer_settings.h"
#include "printer/report_printer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace app {

// The host report: the report component that gives a report printer its
// owner. It makes a fresh report printer, brings it into the state of a
// finished empty report with the design settings below, and ends it when the
// printer's preview window closes. It produces no report of its own; the
// viewer loads a saved report into the printer it prepared.
class TQRReport : public QObject {
    Q_OBJECT

public:
    explicit TQRReport(QObject* owner);
    // Ends the report printer, if the host still has one.
    ~TQRReport() override;

    // Design settings.
    QString ReportTitle;                         // the print job name
    printer::TQRPrinterSettings PrinterSettings; // Letter, portrait, default printer, 1 copy, all pages
    bool Compression = false;

    // Published events; the viewer leaves both unassigned.
    std::function<void(QObject* sender)> AfterPrint;
    std::function<void(QObject* sender)> AfterPreview;

    // The report printer this host owns, or none.
    printer::TQRPrinter* QRPrinter() const { return m_printer; }

    // Gives the host a new report printer holding a finished, empty,
    // throw-away document: output to metafiles, the host as its HostReport,
    // the design settings applied, compression off and FromFile set. Nothing
    // is shown. Any printer the host had before is ended first.
    void PrepareReportPrinter();

signals:
    // The preview has closed and the host has let its report printer go.
    void PrinterReleased();

protected:
    // WM_QR_PREVIEWCLOSING from the report printer.
    bool event(QEvent* event) override;

private:
    void RunEmptyReport(printer::TQRPrinter& printer);
    void PreviewClosing(printer::TQRPrinter* printer);
    void ReleasePrinter();

    QPointer<printer::TQRPrinter> m_printer;
    bool m_producing = false;
};

// The report host window: never shown, owned by the main window, its one
// component the host report. Once the preview of its report printer has
// closed it is not used again and disposes of itself.
class TQRMForm : public QWidget {
    Q_OBJECT

public:
    explicit TQRMForm(QWidget* owner);

    TQRReport* QRReport1;
};

// The host window created last.
inline QPointer<TQRMForm> QRMForm;

} // namespace app
