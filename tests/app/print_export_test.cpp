// Printing and exporting a report through the real program: the print
// dialog sends pages 2 to 3 to the CUPS-PDF queue (scripts/cups-start), and
// the save dialog's PDF format writes a PDF whose text can be found. The
// PDFs are read with poppler-utils; each case skips when what it needs is
// missing.

#include "app/principal.h"
#include "platform/device/cups_printer.h"
#include "preview/standard_preview_interface.h"
#include "tests/app/app_test_support.h"
#include "tests/app/report_road_support.h"

#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QPrintDialog>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

using namespace platform;
using namespace emf;
using namespace printer;
using namespace preview;
using namespace app;

using namespace road;

namespace {
// A variable that is set but empty counts as unset and gives the fallback.
QString Setting(const char* name, const char* fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

// Read once while the program starts, before any test runs, so both variables must be in the
// environment beforehand.
const QString Queue = Setting("QRV_CUPS_QUEUE", "QRV-PDF");
const QString PdfFolder = Setting("QRV_CUPS_PDF_DIR", "/var/spool/cups-pdf/qrv");
constexpr int PdfWaitMs = 120'000;

// Returns only what the tool wrote to its standard output. A tool that cannot start gives an empty
// text, which PageCount turns into -1.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool HavePoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Takes the number from pdfinfo's "Pages:" line, so "Pages:          4" gives 4. Without such a
// line, as with a file not yet complete, the result is -1.
int PageCount(const QString& pdf) {
    const auto match = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))"))
                           .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The queue's PDF of the job titled with `token`, once pdfinfo reads it whole.
QString WaitForQueuePdf(const QString& token) {
    const QDeadlineTimer deadline(PdfWaitMs);
    while (!deadline.hasExpired()) {
        const QStringList found =
            QDir(PdfFolder).entryList({QStringLiteral("*%1*.pdf").arg(token)}, QDir::Files);
        // The file can appear in the folder before it is fully written. PageCount is then not
        // positive and the loop tries again.
        if (!found.isEmpty() && PageCount(QDir(PdfFolder).filePath(found.first())) > 0)
            return QDir(PdfFolder).filePath(found.first());
        QThread::msleep(250);
    }
    // An empty path means the deadline passed; the caller reports it.
    return {};
}
} // namespace

class PrintExportTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TPrincipal> m_principal;
    QTemporaryDir m_folder;

    // The program with a four-page report open in its preview.
    TQRStandardPreview* OpenReport() {
        const QString source = m_folder.filePath(QStringLiteral("clientes.qrp"));
        WriteSample(source, 4);
        return OpenWithF1(m_principal, source);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        // Registered once, before the first test opens a report in the preview.
        RegisterStandardPreview();
    }

    void cleanup() {
        // The previews are closed while the main window still exists; only then is that window
        // destroyed.
        CloseOpenPreviews();
        m_principal.reset();
    }

    // The print-setup button opens the print dialog; the queue and pages 2 to
    // 3 chosen there are what the print button then sends.
    void printDialogSendsTheChosenPagesToTheQueue() {
        if (!CupsPrinter().Printers().contains(Queue))
            QSKIP("no CUPS queue reachable; run scripts/cups-start");
        if (!HavePoppler())
            QSKIP("pdfinfo and pdftotext (poppler-utils) are needed");
        TQRStandardPreview* preview = OpenReport();
        QVERIFY(preview != nullptr);
        QVERIFY(preview->PrintSetup->isEnabled());
        // The time in base 36 and the process id make the title unique to this run, so
        // WaitForQueuePdf cannot pick up the PDF of an earlier job. It has only letters and
        // digits, so it can stand in a file name pattern as it is.
        const QString token =
            QStringLiteral("qrvdialog%1n%2").arg(QDateTime::currentMSecsSinceEpoch(), 0, 36).arg(getpid());
        preview->ReportPrinter()->DocumentTitle = token;

        bool sawDialog = false;
        // The step is handed over before the click, because the dialog is modal and has to be
        // answered while the click is still being handled.
        ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog != nullptr);
            auto* printers = modal->findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY(printers != nullptr);
            const int queue = printers->findText(Queue);
            QVERIFY(queue >= 0);
            printers->setCurrentIndex(queue);
            // The range option is chosen first, then its limits are filled in; with another option
            // selected the two numbers would not decide what is printed.
            modal->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
            modal->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(2);
            modal->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(3);
            // Set only after the checks above have passed, since a failed one returns from the
            // lambda early.
            sawDialog = true;
            dialog->accept();
        }});
        QTest::mouseClick(preview->PrintSetup, Qt::LeftButton);
        QVERIFY(script.Done() && sawDialog);
        // The accepted range must already be stored in the report's printer before Print is
        // clicked, because that click asks for no pages.
        QCOMPARE(preview->ReportPrinter()->FirstPage, 2);
        QCOMPARE(preview->ReportPrinter()->LastPage, 3);

        QTest::mouseClick(preview->Print, Qt::LeftButton);
        const QString pdf = WaitForQueuePdf(token);
        QVERIFY2(!pdf.isEmpty(), "the queue wrote no PDF");
        const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        const int pages = PageCount(pdf);
        // The PDF is deleted once its text and page count are read and before they are checked, so
        // a failed check leaves no file in the queue's folder.
        QFile::remove(pdf);
        // Pages 2 to 3 inclusive are 3 - 2 + 1 = 2 pages. The texts below then show that they are
        // the right two.
        QCOMPARE(pages, 2);
        QVERIFY2(text.contains(QStringLiteral("Página 2 de 4")) &&
                     text.contains(QStringLiteral("Página 3 de 4")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Página 1 de 4")) &&
                !text.contains(QStringLiteral("Página 4 de 4")));
    }

    // The save dialog's PDF format: a PDF of every page with its text.
    void saveAsPdfWritesTheReport() {
        if (!HavePoppler())
            QSKIP("pdfinfo and pdftotext (poppler-utils) are needed");
        TQRStandardPreview* preview = OpenReport();
        QVERIFY(preview != nullptr);
        const QString pdf = m_folder.filePath(QStringLiteral("clientes.pdf"));
        ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            // The filter is chosen before the name is typed, as it selects the format to be
            // written.
            dialog->selectNameFilter(QStringLiteral("Arquivo PDF (*.PDF)"));
            // TypeFileName(pdf) gives a step that works on a dialog; it is called here at once on
            // the one that is open.
            TypeFileName(pdf)(modal);
        }});
        QTest::mouseClick(preview->SaveReport, Qt::LeftButton);
        QVERIFY(script.Done());
        // All four pages are expected, since no range was set for this report.
        QCOMPARE(PageCount(pdf), 4);
        const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Página 3 de 4")), qPrintable(text));
    }
};

QRV_APP_TEST_MAIN(PrintExportTest)

#include "print_export_test.moc"
