// The PDF export format: every page of the held document at its own size,
// its text searchable, and a file that cannot be written named in the error.
#include "printer/pdf_export_filter.h"

#include "platform/exceptions.h"
#include "printer/report_printer.h"
#include "tests/printer/printer_test_support.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;
using namespace printer;

namespace {
// Gives only the standard output, after waiting at most 30 seconds. A tool that fails to start
// yields an empty string, which then fails the caller's text checks.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Members are destroyed in reverse order, so the printer goes before the temporary folder that
// holds its report.
class PdfExport : public testing::Test {
protected:
    QTemporaryDir dir;
    TQRPrinter printer;

    // The pages differ in both size and text, so a page exported twice or at the other's size is
    // noticed.
    void LoadTwoSizes() {
        const QString report = dir.filePath(QStringLiteral("two.qrp"));
        WriteReport(report, {DrawnPage(210, 297, QRectF(10, 10, 20, 20), QStringLiteral("Alpha")),
                             DrawnPage(100, 50, QRectF(5, 5, 10, 10), QStringLiteral("Beta"))});
        printer.LoadReportFile(report);
    }
};

TEST_F(PdfExport, EveryPageAtItsOwnSizeWithItsText) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed";
    LoadTwoSizes();
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    PdfExportFilter(pdf).Export(printer);
    // With a page range, pdfinfo lists a size for each page instead of one for the document.
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("2"), pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral(R"(Pages:\s+2\n)")))) << info.toStdString();
    // 210 x 297 mm and 100 x 50 mm in points.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral(R"(Page\s+1 size:\s+596 x 842 )"))))
        << info.toStdString();
    // A point is 1/72 inch, so 50 mm is 50 / 25.4 * 72 = 141.7, expected as 142.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral(R"(Page\s+2 size:\s+283 x 142 )"))))
        << info.toStdString();
    // The dash makes pdftotext write to standard output, where RunTool reads it.
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Alpha")) && text.contains(QStringLiteral("Beta")))
        << text.toStdString();
}

TEST_F(PdfExport, UnwritableFileIsNamedAndNothingIsLeft) {
    LoadTwoSizes();
    // The folder is not created, so the file cannot be opened.
    const QString pdf = dir.filePath(QStringLiteral("missing-folder/out.pdf"));
    try {
        PdfExportFilter(pdf).Export(printer);
        // FAIL returns from the test instead of throwing, so the handler below does not swallow
        // it.
        FAIL() << "no error";
    } catch (const EQRError& error) {
        EXPECT_NE(std::string(error.what()).find(QFile::encodeName(pdf).toStdString()), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

// Nothing is loaded here, and the export has to return without an error as well as without a file.
TEST_F(PdfExport, DocumentNotCompleteWritesNothing) {
    const QString pdf = dir.filePath(QStringLiteral("idle.pdf"));
    PdfExportFilter(pdf).Export(printer);
    EXPECT_FALSE(QFile::exists(pdf));
}
} // namespace
