#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
namespace printer {
class TQRPrinter;
}

namespace preview {

// The small window that shows a report printer's progress while a report is
// printed straight onto the printer. It is the printer's PreviewClient for
// that run and handles its WM_QR_PROGRESS notification.
class TQRProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TQRProgressForm(QWidget* owner = nullptr);

    // The printer whose progress is shown; not owned.
    QPointer<printer::TQRPrinter> ReportPrinter;

    QProgressBar* Gauge;
    QLabel* Info;
    QPushButton* CancelButton;

    // Shows the printer's progress in steps of 5 per cent.
    void ProgressChanged();
    void CancelButtonClick();

protected:
    bool event(QEvent* event) override;
};

} // namespace preview
