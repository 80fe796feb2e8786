// Prints a loaded report through a real CUPS spooler onto its PDF queue (set
// up by scripts/cups-start) and reads back the PDF the queue writes. Skips
// when no such queue is reachable.
#include "printer/report_printer.h"

#include "platform/device/cups_printer.h"
#include "platform/device/printer_device.h"
#include "tests/printer/printer_test_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {
QString Setting(const char* name, const char* fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

const QString Queue = Setting("QRV_CUPS_QUEUE", "QRV-PDF");
const QString PdfFolder = Setting("QRV_CUPS_PDF_DIR", "/var/spool/cups-pdf/qrv");
const int PdfWaitSeconds = 120;

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Waits for the queue's PDF of the job named `token`, until pdfinfo can read
// it whole; empty when it does not come in time.
QString WaitForPdf(const QString& token) {
    const QDeadlineTimer deadline(PdfWaitSeconds * 1000);
    while (!deadline.hasExpired()) {
        const QStringList found =
            QDir(PdfFolder).entryList({QStringLiteral("*%1*.pdf").arg(token)}, QDir::Files);
        if (!found.isEmpty()) {
            const QString path = QDir(PdfFolder).filePath(found.first());
            if (RunTool(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("Pages:")))
                return path;
        }
        QThread::msleep(250);
    }
    return {};
}

struct PdfPage {
    double width = 0;
    double height = 0;
};

PdfPage PageSize(const QString& info) {
    const auto match =
        QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")).match(info);
    return match.hasMatch() ? PdfPage{match.captured(1).toDouble(), match.captured(2).toDouble()} : PdfPage{};
}

// True when the word runs across the sheet, false when it runs up or down
// (the page was turned onto the sheet); nullopt when the word is not there.
std::optional<bool> WordRunsAcross(const QString& pdf, int page, const QString& word) {
    const QString boxes = RunTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                   QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    const QRegularExpression pattern(
        QStringLiteral(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">%1<)re")
            .arg(word));
    const auto match = pattern.match(boxes);
    if (!match.hasMatch())
        return std::nullopt;
    const double width = match.captured(3).toDouble() - match.captured(1).toDouble();
    const double height = match.captured(4).toDouble() - match.captured(2).toDouble();
    return width > height;
}

class PrintThroughCups : public testing::Test {
protected:
    QTemporaryDir dir;
    QString token;

    void SetUp() override {
        if (!TCupsPrinter().Printers().contains(Queue))
            GTEST_SKIP() << "no CUPS queue " << Queue.toStdString() << " reachable; run scripts/cups-start";
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed";
        // Unique across runs too: the queue's folder keeps earlier PDFs.
        static int jobs = 0;
        token = QStringLiteral("qrvcups%1n%2n%3")
                    .arg(QDateTime::currentMSecsSinceEpoch(), 0, 36)
                    .arg(QCoreApplication::applicationPid())
                    .arg(++jobs);
    }

    void TearDown() override {
        if (token.isEmpty())
            return; // skipped
        for (const QString& name :
             QDir(PdfFolder).entryList({QStringLiteral("*%1*.pdf").arg(token)}, QDir::Files))
            QFile::remove(QDir(PdfFolder).filePath(name));
    }

    // Loads a three-page report of the given page size on the queue and
    // prints pages 2 and 3; returns the PDF the queue wrote.
    QString PrintPagesTwoAndThree(double widthMm, double heightMm, TPrinterOrientation expected) {
        const QString file = dir.filePath(QStringLiteral("cups.qrp"));
        WriteReport(file, {DrawnPage(widthMm, heightMm, QRectF(10, 40, 20, 20), QStringLiteral("Alpha")),
                           DrawnPage(widthMm, heightMm, QRectF(10, 40, 20, 20), QStringLiteral("Bravo")),
                           DrawnPage(widthMm, heightMm, QRectF(10, 40, 20, 20), QStringLiteral("Charlie"))});
        TQRPrinter printer;
        printer.SelectPrinter(static_cast<int>(printer.DevicePrinter().Printers().indexOf(Queue)));
        printer.LoadReportFile(file);
        EXPECT_EQ(printer.PaperSize(), TQRPaperSize::A4);
        EXPECT_EQ(printer.Orientation(), expected);
        printer.DocumentTitle = token;
        printer.FirstPage = 2;
        printer.LastPage = 3;
        printer.PrintPages();
        return WaitForPdf(token);
    }

    static void ExpectPagesTwoAndThree(const QString& pdf) {
        const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_FALSE(text.contains(QStringLiteral("Alpha"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Bravo"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Charlie"))) << text.toStdString();
        EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf})
                        .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    }
};

TEST_F(PrintThroughCups, PortraitPagesInTheRangeReachThePdf) {
    const QString pdf = PrintPagesTwoAndThree(210, 297, poPortrait);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << token.toStdString() << " in "
                                << PdfFolder.toStdString();
    ExpectPagesTwoAndThree(pdf);
    const PdfPage sheet = PageSize(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_NEAR(sheet.width, 595.3, 1.5);
    EXPECT_NEAR(sheet.height, 841.9, 1.5);
    EXPECT_EQ(WordRunsAcross(pdf, 1, QStringLiteral("Bravo")), std::optional<bool>(true));
}

TEST_F(PrintThroughCups, LandscapePagesArePrintedTurned) {
    const QString pdf = PrintPagesTwoAndThree(297, 210, poLandscape);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << token.toStdString() << " in "
                                << PdfFolder.toStdString();
    ExpectPagesTwoAndThree(pdf);
    // A4 either laid landscape, or portrait with the page turned onto it.
    const PdfPage sheet = PageSize(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_NEAR(std::min(sheet.width, sheet.height), 595.3, 1.5);
    EXPECT_NEAR(std::max(sheet.width, sheet.height), 841.9, 1.5);
    const auto across = WordRunsAcross(pdf, 2, QStringLiteral("Charlie"));
    ASSERT_TRUE(across.has_value());
    EXPECT_EQ(sheet.width > sheet.height, *across);
}
} // namespace
