/*
 * Shows how far a print run has come and lets the user cancel it. A WM_QR_PROGRESS message reaches
 * event, which calls ProgressChanged; that reads the percentage from ReportPrinter and sets the
 * gauge and the text. The Cancel button goes the other way and asks the same printer to cancel its
 * job. Neither does anything until ReportPrinter is set, nor after the printer is destroyed, when
 * the QPointer turns null.
 */
#include "preview/progress_form.h"

#include "platform/app_services.h"
#include "platform/window_messages.h"
#include "printer/report_printer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

using namespace printer;
using namespace platform;

namespace preview {

namespace {
const char* const Caption = "Imprimindo...";
const char* const CancelCaption = "&Cancelar";
const char* const CompletedText = "%1%  Completed";
const QSize ClientSize(149, 97);
const int ProgressStep = 5;
} // namespace

TQRProgressForm::TQRProgressForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      Gauge(new QProgressBar(this)), Info(new QLabel(this)), CancelButton(new QPushButton(this)) {
    setObjectName(QStringLiteral("QRProgressForm"));
    setWindowTitle(QString::fromUtf8(Caption));
    setFixedSize(ClientSize);

    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setGeometry(16, 18, 114, 16);
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    Gauge->setTextVisible(false);

    Info->setObjectName(QStringLiteral("Info"));
    Info->setGeometry(0, 44, 145, 13);
    Info->setAlignment(Qt::AlignCenter);

    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(36, 60, 75, 25);
    CancelButton->setText(QString::fromUtf8(CancelCaption));
    connect(CancelButton, &QPushButton::clicked, this, &TQRProgressForm::CancelButtonClick);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

bool TQRProgressForm::event(QEvent* event) {
    // The type is compared first, since the cast is valid only for a MessageEvent.
    if (event->type() == MessageEvent::EventType() &&
        static_cast<MessageEvent*>(event)->Msg == WM_QR_PROGRESS) {
        ProgressChanged();
        return true;
    }
    return QDialog::event(event);
}

// The message's own parameters are not used: the printer's current value is.
void TQRProgressForm::ProgressChanged() {
    if (ReportPrinter == nullptr)
        return;
    const int percent = ReportPrinter->ProgressPercent();
    // 35 is shown, while 36 to 39 leave it standing; 0 passes the test as well.
    if (percent % ProgressStep != 0)
        return;
    Gauge->setValue(percent);
    Info->setText(QString::fromLatin1(CompletedText).arg(percent));
    // Comes last, so that gauge and text are already set when pending messages are handled; no
    // member is read after it.
    ProcessPendingMessages();
}

void TQRProgressForm::CancelButtonClick() {
    if (ReportPrinter != nullptr)
        ReportPrinter->CancelJob();
}

} // namespace preview
