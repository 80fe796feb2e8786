// The preview window's save and open commands.
#include "preview/standard_preview.h"

#include "platform/app_services.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/report_file_dialog.h"
#include "preview/standard_preview_texts.h"
#include "printer/export_filters.h"
#include "printer/report_printer.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>

using namespace printer;
using namespace emf;
using namespace platform;

namespace preview {

namespace {
QString LoadFilter() {
    const QString extension = QString::fromUtf8(PreviewTexts::ReportExtension);
    return QString::fromUtf8(PreviewTexts::ReportFile) + QStringLiteral(" (*.") + extension +
           QStringLiteral(")|*.") + extension;
}
} // namespace

void TQRStandardPreview::BindExport() {
    if (m_reportPrinter == nullptr || m_reportPrinter->ExportRequested)
        return;
    const QPointer<TQRPrinter> printer(m_reportPrinter.data());
    m_reportPrinter->ExportRequested = [printer](TQRExportFilter* filter) {
        if (printer == nullptr)
            return;
        filter->ReportPrinter = printer;
        filter->Export(*printer);
    };
}

// The first filter is the saved-report format; any further one is an entry
// of the export filter library.
void TQRStandardPreview::SaveClick() {
    if (m_reportPrinter == nullptr)
        return;
    const auto chosen = RunReportFileDialog(
        this, {FileDialogKind::Save, QString::fromUtf8(PreviewTexts::SaveReportTitle),
               ExportFilters().BuildSaveFilter(), QString::fromUtf8(PreviewTexts::ReportExtension)});
    if (!chosen)
        return;
    if (chosen->filterIndex == 1) {
        m_reportPrinter->SaveReportFile(chosen->fileName);
        return;
    }
    const auto& entries = ExportFilters().FilterEntries();
    const auto position = static_cast<size_t>(chosen->filterIndex - 2);
    if (position < entries.size()) {
        const std::unique_ptr<TQRExportFilter> filter = entries[position].FilterClass(chosen->fileName);
        m_reportPrinter->ExportThroughFilter(filter.get());
    }
}

void TQRStandardPreview::LoadClick() {
    if (m_reportPrinter == nullptr)
        return;
    const auto chosen =
        RunReportFileDialog(this, {FileDialogKind::Open, QString::fromUtf8(PreviewTexts::LoadReportTitle),
                                   LoadFilter(), QString()});
    if (!chosen)
        return;
    if (!QFileInfo(chosen->fileName).isFile()) {
        QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(),
                        QString::fromUtf8(PreviewTexts::FileDoesNotExist), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    m_reportPrinter->LoadReportFile(chosen->fileName);
    QRPreview->SetPageNumber(1);
    QRPreview->PageImage()->ShowPage(1);
    RefreshStatus();
    BindPrintSetup();
    BindExport();
    PrintSetup->setEnabled(true);
    Print->setEnabled(true);
}

} // namespace preview
