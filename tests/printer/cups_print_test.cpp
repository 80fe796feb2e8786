// Prints a loaded report through a real CUPS spooler onto its PDF queue (set
// up by scripts/cups-start) and reads back the PDF the queue writes. Skips
// when no such queue is reachable.
#include "printer/report_printer.h"

#include "platform/device/cups_printer.h"
#include "platform/device/printer_device.h"
#include "tests/printer/printer_test_support.h"
#include "tests/support/row_name.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace emf;
using namespace printer;

namespace {
// An unset variable and one set to nothing both give the fallback. The fallback is read as
// Latin-1, so it must be plain text.
QString Setting(const char* name, const char* fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

// Queue and folder are read once, while the program's static objects are set up, so the variables
// must be in the environment before the test program starts. Both must describe the same queue, or
// jobs print and their PDF is never found.
const QString Queue = Setting("QRV_CUPS_QUEUE", "QRV-PDF");
const QString PdfFolder = Setting("QRV_CUPS_PDF_DIR", "/var/spool/cups-pdf/qrv");
const int PdfWaitSeconds = 120;

// A status of -1 means there is no exit code to judge: the tool did not start, ran past its time
// or crashed. No expected status is -1, so such a run fails its test.
struct ToolResult {
    int status = -1;
    QString out;
    QString err;
};

// QRPTOOL_PATH has to be a string literal, because QStringLiteral works on literals only.
// waitForFinished is also false when the program could not be started, so that case ends in the
// default result as well.
ToolResult RunQrptool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QRPTOOL_PATH), arguments);
    if (!process.waitForFinished(60000))
        return {};
    // An exit code has a meaning only after a normal exit, so a crash is turned into -1 here.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Gives the program's standard output, or an empty string when it cannot start, takes over 30
// seconds or exits with a code other than 0. Callers cannot tell these cases from a program that
// printed nothing, so a check that some text is absent needs another one that expects text.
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
    // The timer takes milliseconds: 120 * 1000 gives two minutes for the spooler to convert the
    // job in the background.
    const QDeadlineTimer deadline(PdfWaitSeconds * 1000);
    while (!deadline.hasExpired()) {
        // The wildcards on both sides let the queue put its own text around the token in the file
        // name.
        const QStringList found =
            QDir(PdfFolder).entryList({QStringLiteral("*%1*.pdf").arg(token)}, QDir::Files);
        if (!found.isEmpty()) {
            const QString path = QDir(PdfFolder).filePath(found.first());
            // RunTool gives an empty string when pdfinfo fails, so a PDF still being written
            // counts as not there yet and the next round tries again.
            if (RunTool(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("Pages:")))
                return path;
        }
        // Both a missing and an unfinished file end up here, which makes at most about 480 rounds
        // in the two minutes.
        QThread::msleep(250);
    }
    return {};
}

// A page's sides in points, 72 to the inch. Zeros mean that no size was read.
struct PdfPage {
    double width = 0;
    double height = 0;
};

// Takes the sides from a line such as "Page size: 595.3 x 841.9 pts", which pdfinfo prints for the
// first page when it is given no range. Without a match the result is 0 x 0, which fails each
// comparison with A4 below.
PdfPage PageSize(const QString& info) {
    const auto match =
        QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")).match(info);
    return match.hasMatch() ? PdfPage{match.captured(1).toDouble(), match.captured(2).toDouble()} : PdfPage{};
}

// True when the word runs across the sheet, false when it runs up or down
// (the page was turned onto the sheet); nullopt when the word is not there.
std::optional<bool> WordRunsAcross(const QString& pdf, int page, const QString& word) {
    // With -bbox pdftotext writes an element with four edges for each word. The same number after
    // -f and -l limits it to one page, and the final dash sends the result to standard output.
    const QString boxes = RunTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                   QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    // The word goes into the pattern as it is, so it must hold no characters special to regular
    // expressions. The bracket on either side makes it match whole words only: Bravo does not
    // match Bravos.
    const QRegularExpression pattern(
        QStringLiteral(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">%1<)re")
            .arg(word));
    const auto match = pattern.match(boxes);
    if (!match.hasMatch())
        return std::nullopt;
    // The box tells the direction: a word 32 points wide and 12 high runs across, the same word
    // turned is 12 wide and 32 high.
    const double width = match.captured(3).toDouble() - match.captured(1).toDouble();
    const double height = match.captured(4).toDouble() - match.captured(2).toDouble();
    return width > height;
}

// The titles of the queue's jobs, waiting or done, as the spooler lists them.
QStringList QueueJobTitles() {
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, not just one's own. A failed call gives -1, so the
    // loop below does not run and the list stays empty.
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << QString::fromUtf8(jobs[i].title);
    // The library allocated the jobs and their strings, so it has to free them. The titles were
    // copied into QStrings before this.
    cupsFreeJobs(count, jobs);
    return titles;
}

// Ties a test to its own job through a token: the job's title carries it, the queue works the
// title into the PDF's name, WaitForPdf finds the file by it and TearDown deletes what matches. A
// skip in SetUp comes before the token is made, so an empty token marks a skipped test.
class PrintThroughCups : public testing::Test {
protected:
    QTemporaryDir dir;
    QString token;

    void SetUp() override {
        if (!CupsPrinter().Printers().contains(Queue))
            GTEST_SKIP() << "no CUPS queue " << Queue.toStdString() << " reachable; run scripts/cups-start";
        // Only pdfinfo is looked for, as pdftotext comes in the same package.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed";
        // Unique across runs too: the queue's folder keeps earlier PDFs.
        static int jobs = 0;
        // Joins the time in base 36, the process number and a counter: the first test of process
        // 4321 ends in n4321n1. The result has only letters and digits, so it can stand unchanged
        // in file names, wildcards and patterns.
        token = QStringLiteral("qrvcups%1n%2n%3")
                    .arg(QDateTime::currentMSecsSinceEpoch(), 0, 36)
                    .arg(QCoreApplication::applicationPid())
                    .arg(++jobs);
    }

    void TearDown() override {
        // Googletest calls TearDown after a skipped SetUp too. With an empty token the pattern
        // below would match every PDF in the folder, including those of other runs.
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
        // Each page has its own word, so the text of the PDF shows which pages were printed.
        WriteReport(file, {DrawnPage(widthMm, heightMm, QRectF(10, 40, 20, 20), QStringLiteral("Alpha")),
                           DrawnPage(widthMm, heightMm, QRectF(10, 40, 20, 20), QStringLiteral("Bravo")),
                           DrawnPage(widthMm, heightMm, QRectF(10, 40, 20, 20), QStringLiteral("Charlie"))});
        TQRPrinter printer;
        // The queue is selected before the file is loaded, because loading guesses the paper from
        // the sizes the device lists. SetUp has made sure that the queue is in the list, so the
        // index is not -1.
        printer.SelectPrinter(static_cast<int>(printer.DevicePrinter().Printers().indexOf(Queue)));
        printer.LoadReportFile(file);
        // These are EXPECT and not ASSERT, since ASSERT returns without a value and would not
        // compile in a function that gives a QString.
        EXPECT_EQ(printer.PaperSize(), TQRPaperSize::A4);
        EXPECT_EQ(printer.Orientation(), expected);
        // The title must be set before PrintPages, as it is what WaitForPdf later finds the PDF
        // by.
        printer.DocumentTitle = token;
        // Pages count from 1 and both ends are included, so 2 to 3 prints Bravo and Charlie.
        printer.FirstPage = 2;
        printer.LastPage = 3;
        printer.PrintPages();
        return WaitForPdf(token);
    }

    // The absence of Alpha would also hold for an empty text, so it is the checks for Bravo and
    // Charlie that prove the PDF was read. The line end in the last pattern keeps a count of 2
    // from matching 20.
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
    // A4 in points: 210 / 25.4 * 72 is 595.3 and 297 / 25.4 * 72 is 841.9. The margin of 1.5
    // points is about half a millimetre.
    EXPECT_NEAR(sheet.width, 595.3, 1.5);
    EXPECT_NEAR(sheet.height, 841.9, 1.5);
    // Page 1 of the PDF is page 2 of the report, since the range left out Alpha. A missing word
    // gives nullopt, which fails here as well.
    EXPECT_EQ(WordRunsAcross(pdf, 1, QStringLiteral("Bravo")), std::optional<bool>(true));
}

TEST_F(PrintThroughCups, LandscapePagesArePrintedTurned) {
    const QString pdf = PrintPagesTwoAndThree(297, 210, poLandscape);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << token.toStdString() << " in "
                                << PdfFolder.toStdString();
    ExpectPagesTwoAndThree(pdf);
    // A4 either laid landscape, or portrait with the page turned onto it.
    const PdfPage sheet = PageSize(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    // Comparing the shorter and the longer side accepts the sheet either way round.
    EXPECT_NEAR(std::min(sheet.width, sheet.height), 595.3, 1.5);
    EXPECT_NEAR(std::max(sheet.width, sheet.height), 841.9, 1.5);
    const auto across = WordRunsAcross(pdf, 2, QStringLiteral("Charlie"));
    // Has to end the test when the word is missing, because the next line reads the optional's
    // value.
    ASSERT_TRUE(across.has_value());
    // On a sheet laid landscape the word must run across, on an upright one it must run up or
    // down. A word running across an upright sheet would mean the page was not turned.
    EXPECT_EQ(sheet.width > sheet.height, *across);
}

int CountOf(const QString& text, const QString& word) {
    return static_cast<int>(text.count(word));
}

// qrptool print goes through the report printer onto the same queue; the job
// is named after the report's file name, which carries the token.
class QrptoolPrintThroughCups : public PrintThroughCups {
protected:
    // Writes the report into the fixture's temporary folder, which lasts until the test ends, so
    // the file is there while the tool reads it. The words repeat after three pages: a fourth page
    // would say Alpha again.
    QString Report(int pages) {
        const QString file = dir.filePath(token + QStringLiteral(".qrp"));
        const char* words[] = {"Alpha", "Bravo", "Charlie"};
        std::vector<TMetafile> document;
        for (int i = 0; i < pages; ++i)
            document.push_back(
                DrawnPage(210, 297, QRectF(10, 40, 20, 20), QString::fromLatin1(words[i % 3])));
        WriteReport(file, document);
        return file;
    }
};

TEST_F(QrptoolPrintThroughCups, RangeWithTwoCopiesComesOutAsFourPages) {
    const ToolResult run = RunQrptool({QStringLiteral("print"), Report(3), QStringLiteral("--printer"), Queue,
                                       QStringLiteral("--pages"), QStringLiteral("2-3"),
                                       QStringLiteral("--copies"), QStringLiteral("2")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The title is the file name with its extension. Finished jobs are listed too, so it does not
    // matter how fast the spooler is.
    EXPECT_TRUE(QueueJobTitles().contains(token + QStringLiteral(".qrp"))) << "the spooler lists no such job";
    const QString pdf = WaitForPdf(token);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << token.toStdString();
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))));
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_EQ(CountOf(text, QStringLiteral("Alpha")), 0) << text.toStdString();
    EXPECT_EQ(CountOf(text, QStringLiteral("Bravo")), 2) << text.toStdString();
    EXPECT_EQ(CountOf(text, QStringLiteral("Charlie")), 2) << text.toStdString();
    for (int page = 1; page <= 4; ++page) { // collated: each copy holds pages 2 and 3 in order
        // Odd pages hold Bravo and even ones Charlie. Uncollated copies would come as Bravo,
        // Bravo, Charlie, Charlie and fail at page 2.
        const QString word = page % 2 == 1 ? QStringLiteral("Bravo") : QStringLiteral("Charlie");
        EXPECT_TRUE(WordRunsAcross(pdf, page, word).has_value()) << "page " << page;
    }
    const PdfPage sheet = PageSize(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_NEAR(sheet.width, 595.3, 1.5); // A4, from the paper guess
}

TEST_F(QrptoolPrintThroughCups, WithoutAPrinterNameTheDefaultPrints) {
    // On a system with another default the job would go to that printer and no PDF would appear
    // here.
    if (QPrinterInfo::defaultPrinterName() != Queue)
        GTEST_SKIP() << "the queue is not the system's default";
    const ToolResult run = RunQrptool({QStringLiteral("print"), Report(1)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString pdf = WaitForPdf(token);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << token.toStdString();
    EXPECT_TRUE(
        RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Alpha")));
}

// The extent of the word on the page, in points; empty when it is not there.
QSizeF WordBox(const QString& pdf, int page, const QString& word) {
    const QString boxes = RunTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                   QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    const auto match =
        QRegularExpression(
            QStringLiteral(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">%1<)re")
                .arg(word))
            .match(boxes);
    // A default QSizeF has sides of -1, for which isEmpty is true, so a caller can tell a missing
    // word.
    if (!match.hasMatch())
        return {};
    return QSizeF(match.captured(3).toDouble() - match.captured(1).toDouble(),
                  match.captured(4).toDouble() - match.captured(2).toDouble());
}

// A4 portrait, A4 landscape, A4 portrait, each with the same word: every
// page reaches an A4 sheet whole, in its own orientation (the queue may lay
// the sheet landscape, or turn the page onto a portrait sheet), and the word
// keeps its proportions: a landscape page is not squeezed into portrait.
TEST_F(QrptoolPrintThroughCups, MixedPortraitAndLandscapePagesEachKeepTheirPaper) {
    const QString file = dir.filePath(token + QStringLiteral(".qrp"));
    const QRectF square(20, 40, 20, 20);
    const QString word = QStringLiteral("Bravo");
    // The portrait page after the landscape one shows that the orientation is also switched back.
    WriteReport(file, {DrawnPage(210, 297, square, word), DrawnPage(297, 210, square, word),
                       DrawnPage(210, 297, square, word)});
    const ToolResult run = RunQrptool({QStringLiteral("print"), file, QStringLiteral("--printer"), Queue});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString pdf = WaitForPdf(token);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF for job " << token.toStdString();
    // Given a range, pdfinfo prints one line per page, such as "Page 2 size: 841.9 x 595.3 pts",
    // in place of the single "Page size:" line, so PageSize cannot read it.
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("3"), pdf});
    const QRegularExpression sizeLine(QStringLiteral(R"(Page\s+(\d) size:\s+([\d.]+) x ([\d.]+) pts)"));
    std::vector<PdfPage> sheets;
    for (auto match = sizeLine.globalMatch(info); match.hasNext();) {
        const auto page = match.next();
        sheets.push_back({page.captured(2).toDouble(), page.captured(3).toDouble()});
    }
    // The loop below indexes sheets by page number, which needs exactly three entries in page
    // order.
    ASSERT_EQ(sheets.size(), 3u) << info.toStdString();
    // The word on the first, upright page is the measure for the other pages. An empty box must
    // end the test, as its sides are divided by below.
    const QSizeF upright = WordBox(pdf, 1, word);
    ASSERT_FALSE(upright.isEmpty());
    for (int page = 1; page <= 3; ++page) {
        const PdfPage& sheet = sheets[size_t(page - 1)];
        EXPECT_NEAR(std::min(sheet.width, sheet.height), 595.3, 1.5) << "page " << page;
        EXPECT_NEAR(std::max(sheet.width, sheet.height), 841.9, 1.5) << "page " << page;
        const bool landscapePage = page == 2;
        const bool landscapeSheet = sheet.width > sheet.height;
        // The word runs across when page and sheet lie the same way, and up or down when they
        // differ: a landscape page on a portrait sheet gives false.
        EXPECT_EQ(WordRunsAcross(pdf, page, word), std::optional<bool>(landscapePage == landscapeSheet))
            << "page " << page;
        const QSizeF box = WordBox(pdf, page, word);
        // Taking the longer and the shorter side makes a turned word comparable with an upright
        // one.
        const double length = std::max(box.width(), box.height());
        const double thickness = std::min(box.width(), box.height());
        // Allows a tenth either way: for an upright word of 30 x 12 the ratio is 2.5 and 2.25 to
        // 2.75 passes. Squeezing 297 x 210 into 210 x 297 would halve the ratio to 1.25.
        EXPECT_NEAR(length / thickness, upright.width() / upright.height(),
                    0.1 * upright.width() / upright.height())
            << "page " << page << " squeezed: " << box.width() << " x " << box.height();
    }
}

// One refused call: the options follow the print command and the file, and the message is a part
// of what must appear on standard error.
struct RefusedCase {
    const char* name;
    int pages; // 0: a one-page file whose header counts none
    std::vector<const char*> options;
    // In the rows below, 2 goes with a wrong range or copy count and 1 with an unknown printer or
    // an empty report.
    int status;
    const char* message;
};
QRV_ROW_PRINTS_NAME(RefusedCase)

// A print that cannot or need not be made says why and sends no job.
class QrptoolRefusesToPrint : public QrptoolPrintThroughCups,
                              public testing::WithParamInterface<RefusedCase> {};

TEST_P(QrptoolRefusesToPrint, SaysWhyAndSendsNoJob) {
    const RefusedCase& c = GetParam();
    const QString file = Report(c.pages == 0 ? 1 : c.pages);
    if (c.pages == 0) {
        QFile patch(file);
        // ReadWrite keeps the file's content, where WriteOnly alone would cut it to nothing.
        ASSERT_TRUE(patch.open(QIODevice::ReadWrite));
        // The page count takes four bytes at offset 8 of the header. The QFile closes at the end
        // of this block, so the change is on disk before the tool starts.
        patch.seek(8);
        patch.write(QByteArray(4, '\0'));
    }
    QStringList arguments{QStringLiteral("print"), file};
    for (const char* option : c.options)
        arguments << QString::fromLatin1(option);
    const ToolResult run = RunQrptool(arguments);
    EXPECT_EQ(run.status, c.status) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(Queue)) << "other printers are not listed: " << run.err.toStdString();
    // The token makes the file name unique, so a title left by an earlier run cannot match.
    EXPECT_FALSE(QueueJobTitles().contains(QFileInfo(file).fileName())) << "a job reached the queue";
}

// The row names end the names of the tests, so they must differ from each other and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, QrptoolRefusesToPrint,
    testing::Values(
        RefusedCase{"UnknownPrinter", 3, {"--printer", "NoSuchQueue"}, 1, "no printer named \"NoSuchQueue\""},
        RefusedCase{
            "RangePastTheLastPage", 3, {"--pages", "4-5"}, 2, "are outside the report, which has 3 pages"},
        RefusedCase{"EmptyReport", 0, {}, 1, "Nothing to print: the report has no pages"},
        RefusedCase{"FirstAfterLast", 3, {"--pages", "3-2"}, 2, "--pages takes FROM-TO"},
        RefusedCase{"NoCopies", 3, {"--copies", "0"}, 2, "--copies takes a number from 1 to 999"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintThroughCups, QrptoolListsTheQueueMarkedAsDefault) {
    const ToolResult run = RunQrptool({QStringLiteral("printers")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Both marks are two characters wide, so the names line up whether or not a printer is the
    // default.
    const QString mark =
        QPrinterInfo::defaultPrinterName() == Queue ? QStringLiteral("* ") : QStringLiteral("  ");
    // The mark must start a line, or the two spaces could match in the middle of one. Mark and
    // name are escaped because the star is special in a pattern. The dot does not match a line
    // end, so CUPS-PDF must stand on the queue's own line.
    const QRegularExpression line(
        QStringLiteral("(^|\\n)%1%2: (idle|printing|stopped), .*CUPS-PDF")
            .arg(QRegularExpression::escape(mark), QRegularExpression::escape(Queue)));
    EXPECT_TRUE(run.out.contains(line)) << run.out.toStdString();
}
} // namespace
