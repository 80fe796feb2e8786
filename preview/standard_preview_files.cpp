// The preview window's save and open commands.
#include "preview/standard_preview.h"

#include "platform/app_services.h"
#include "platform/exceptions.h"
#include "preview/export_progress.h"
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "preview/report_file_check.h"
#include "preview/report_file_dialog.h"
#include "preview/standard_preview_texts.h"
#include "printer/export_filters.h"
#include "printer/report_printer.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>
#include <algorithm>

using namespace printer;
using namespace emf;
using namespace platform;

namespace preview {

namespace {
// With the extension "QRP" this gives "Report file (*.QRP)|*.QRP": the description the user sees,
// a bar, then the pattern that selects the files.
QString LoadFilter() {
    const QString extension = QString::fromUtf8(PreviewTexts::ReportExtension);
    return QString::fromUtf8(PreviewTexts::ReportFile) + QStringLiteral(" (*.") + extension +
           QStringLiteral(")|*.") + extension;
}

// Canonical paths make two spellings of one file, through a link or a relative path, compare
// equal. The canonical path of a missing file is empty, so without the exists tests two different
// missing files would count as the same. A save to a new name, or with no report file shown,
// therefore gives false.
bool SameFile(const QString& a, const QString& b) {
    const QFileInfo first(a), second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}
} // namespace

void TQRStandardPreview::SetReportFileName(const QString& fileName) {
    // The absolute path keeps naming the same file if the working directory changes later. An
    // empty name has to stay empty, because RestoreReport takes that to mean there is no file to
    // go back to.
    m_reportFileName = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    emit ReportFileChanged(m_reportFileName);
}

void TQRStandardPreview::BindExport() {
    // LoadFile and RestoreReport call this after each load; a handler that is already set, this
    // window's own included, is kept.
    if (m_reportPrinter == nullptr || m_reportPrinter->ExportRequested)
        return;
    // The handler is stored in the printer and can outlive this window, so it holds guarded
    // pointers, which turn null when their object is destroyed.
    const QPointer<TQRPrinter> printer(m_reportPrinter.data());
    const QPointer<TQRStandardPreview> self(this);
    m_reportPrinter->ExportRequested = [printer, self](ExportFilter* filter) {
        if (printer == nullptr)
            return;
        filter->ReportPrinter = printer;
        ExportWithProgress(self, *printer, *filter);
    };
}

// The first filter is the saved-report format; any further one is an entry
// of the export filter library. The dialog starts at the report shown; an
// export never writes over it (saving the report onto itself is refused
// where reports are written).
void TQRStandardPreview::SaveClick() {
    if (m_reportPrinter == nullptr)
        return;
    const auto chosen =
        RunReportFileDialog(this, {FileDialogKind::Save, QString::fromUtf8(PreviewTexts::SaveReportTitle),
                                   ExportFilters().BuildSaveFilter(),
                                   QString::fromUtf8(PreviewTexts::ReportExtension), m_reportFileName});
    if (!chosen)
        return;
    // Filter indexes count from 1, and 1 is the saved-report format, which the printer writes
    // itself without an export filter.
    if (chosen->filterIndex == 1) {
        m_reportPrinter->SaveReportFile(chosen->fileName);
        return;
    }
    if (SameFile(chosen->fileName, m_reportFileName)) {
        QMessageBox box(QMessageBox::Warning, ApplicationTitle(),
                        tr("%1 is the report shown; an export cannot replace it.").arg(chosen->fileName),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    const auto& entries = ExportFilters().FilterEntries();
    // Library entries start at filter index 2, so index 3 gives position 1, the second entry. An
    // index of 0 would wrap to a huge unsigned number and fail the range test below.
    const auto position = static_cast<size_t>(chosen->filterIndex - 2);
    if (position < entries.size()) {
        // The filter belongs to this block and is freed when it ends; the printer gets a plain
        // pointer for the call.
        const std::unique_ptr<ExportFilter> filter = entries[position].FilterClass(chosen->fileName);
        m_reportPrinter->ExportThroughFilter(filter.get());
    }
}

void TQRStandardPreview::LoadClick() {
    if (m_reportPrinter == nullptr)
        return;
    const auto chosen =
        RunReportFileDialog(this, {FileDialogKind::Open, QString::fromUtf8(PreviewTexts::LoadReportTitle),
                                   LoadFilter(), QString(), m_reportFileName});
    if (!chosen)
        return;
    // A directory fails this test as well as a missing name.
    if (!QFileInfo(chosen->fileName).isFile()) {
        QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(),
                        QString::fromUtf8(PreviewTexts::FileDoesNotExist), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    LoadFile(chosen->fileName);
}

// A file that will not load leaves the report shown as it was.
void TQRStandardPreview::LoadFile(const QString& fileName, int page) {
    if (m_reportPrinter == nullptr)
        return;
    // The check runs before AboutToLoad and before the printer is touched, so an error raised here
    // leaves both the document and the listeners undisturbed.
    CheckReportFileLoads(fileName, m_reportPrinter->Compression());
    emit AboutToLoad();
    try {
        m_reportPrinter->LoadReportFile(fileName);
    } catch (const std::exception& error) {
        // By now the printer may have let the old document go, so the old file is loaded again
        // before the error goes on to the caller with the file's name in it.
        RestoreReport();
        throw EQRError(MessageNamingFile(QString::fromUtf8(error.what()), fileName).toStdString());
    }
    // Page 9 of a 4-page report becomes 4. The upper bound is kept at 1 or more because clamp
    // needs its low bound not to exceed its high one; a report without pages gives 1.
    const int shown = std::clamp(page, 1, std::max(1, m_reportPrinter->TotalPages()));
    QRPreview->SetPageNumber(shown);
    QRPreview->PageImage()->ShowPage(shown);
    RefreshStatus();
    BindPrintSetup();
    BindExport();
    PrintSetup->setEnabled(true);
    Print->setEnabled(true);
    // The name changes only once the load has succeeded, so until then RestoreReport still finds
    // the earlier file in it.
    SetReportFileName(fileName);
}

// The file that was shown loaded again, at the page shown, after a load that
// let it go and failed.
void TQRStandardPreview::RestoreReport() {
    if (m_reportFileName.isEmpty() || m_reportPrinter == nullptr)
        return;
    const int page = QRPreview->PageNumber();
    RunGuarded([&] { m_reportPrinter->LoadReportFile(m_reportFileName); });
    // The file may have changed on disk since it was first loaded: page 7 of a report that now has
    // 5 pages becomes page 5.
    QRPreview->SetPageNumber(std::min(page, m_reportPrinter->TotalPages()));
    QRPreview->PageImage()->ShowPage(QRPreview->PageNumber());
    RefreshStatus();
    BindPrintSetup();
    BindExport();
    // Sending the unchanged name again gives listeners that heard AboutToLoad a closing
    // ReportFileChanged even though the new file failed.
    SetReportFileName(m_reportFileName);
}

} // namespace preview
