#pragma once

#include "printer/report_printer.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace preview {

class TQRPreview;

// The window in which the user reads a report: a toolbar (three zoom modes,
// four page buttons, print setup, print, save, open, close), the preview
// control filling the middle and a status bar with the progress and the page
// position. Everything it does to the document goes through ReportPrinter,
// which it never frees. It frees itself when it is closed.
//
// The window sees every key before the focused control does (it watches its
// native window), handles Esc, Home, End, Page Up and Page Down, and lets the
// key go on to the focused control.
class TQRStandardPreview : public QWidget {
    Q_OBJECT

public:
    // Requires a report printer.
    TQRStandardPreview(QWidget* owner, printer::TQRPrinter* reportPrinter);
    ~TQRStandardPreview() override;

    printer::TQRPrinter* ReportPrinter() const { return m_reportPrinter; }
    // The last percentage written to the status bar; never reset.
    int ShownProgress() const { return m_shownProgress; }
    // Status panel 0 (progress) or 1 (page position).
    QLabel* StatusPanel(int index) const;

    // The saved report shown, as a full path; empty for a document that was
    // not loaded from a file. The open command tells it; a load from the
    // window changes it.
    QString ReportFileName() const { return m_reportFileName; }
    void SetReportFileName(const QString& fileName);

    // Loads another saved report into the window, as the open button does
    // once a file is chosen, and shows its page `page` (within its pages). A
    // file that will not load leaves the report shown as it was and raises
    // an error naming the file.
    void LoadFile(const QString& fileName, int page = 1);

    // Shows the window modeless, then writes the page position.
    void ShowWithStatus();
    void RefreshStatus();

    // The controls, named as the window's components.
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ZoomFit = nullptr;
    QToolButton* Zoom100 = nullptr;
    QToolButton* ZoomToWidth = nullptr;
    QToolButton* FirstPage = nullptr;
    QToolButton* PreviousPage = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* LastPage = nullptr;
    QToolButton* PrintSetup = nullptr;
    QToolButton* Print = nullptr;
    QToolButton* SaveReport = nullptr;
    QToolButton* LoadReport = nullptr;
    QToolButton* ExitButton = nullptr;
    TQRPreview* QRPreview = nullptr;
    QStatusBar* StatusBar = nullptr;

signals:
    // The window has run its close handler and will free itself.
    void Closed();
    // Another saved report is about to be loaded into the window.
    void AboutToLoad();
    // Another saved report is shown (a full path), or the one shown was
    // loaded again.
    void ReportFileChanged(const QString& fileName);

public slots:
    void ZoomToFitClick();
    void ZoomTo100Click();
    void ZoomToWidthClick();
    void FirstPageClick();
    void PrevPageClick();
    void NextPageClick();
    void LastPageClick();
    void PrintSetupClick();
    void PrintClick();
    void SaveClick();
    void LoadClick();
    void ExitClick();

    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void QRPreviewPageAvailable(TQRPreview* sender, int pageNum);
    void QRPreviewProgressUpdate(TQRPreview* sender, int progress);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateToolBar();
    void CreateStatusBar();
    void FitToolBar();
    void FormClose();
    // Gives a report printer without a print setup the viewer's dialog.
    void BindPrintSetup();
    // Gives a report printer without an export handler the viewer's: the
    // chosen export filter writes the document.
    void BindExport();
    QPushButton* CancelPrintButton();
    void RestoreReport();
    void ResetPrintProgress();
    // Lets queued events run (so the pressed zoom button repaints); false
    // when the window was closed meanwhile.
    bool LetPendingMessagesRun();

    QPointer<printer::TQRPrinter> m_reportPrinter;
    QString m_reportFileName;
    int m_shownProgress = 0;
    QButtonGroup* m_zoomGroup = nullptr;
    QLabel* m_panels[2] = {nullptr, nullptr};
    QPushButton* m_cancelPrint = nullptr;
    int m_captionedToolBarWidth = 0;
    bool m_printCancelled = false;
};

} // namespace preview
