// qrptool print and printers against a spooler that is down (also at a name
// holding control characters, which the messages show escaped), one that
// never answers, and a private CUPS scheduler of the test's own with a
// paused queue and one that rejects jobs. The system's spooler is not
// touched.
#include "tests/printer/printer_test_support.h"
#include "tests/support/private_spooler.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {
using testsupport::PrivateSpooler;
using testsupport::SilentServer;

// A spooler that hangs gives up well within this; without a bound qrptool
// waited a minute and more.
constexpr int RunLimitMs = 20'000;

// What one run of qrptool left behind. A default-constructed value has status -1 and empty texts,
// which is what a run that had to be killed returns.
struct ToolResult {
    int status = -1; // -1: still running at the limit
    QString out;
    QString err;
};

// Runs the built qrptool in a child process and blocks until it ends or the limit passes. Only the
// child's copy of the environment gets CUPS_SERVER, so the test process keeps its own setting and
// other tests are unaffected.
ToolResult RunQrptool(const QString& server, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), server);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QRPTOOL_PATH), arguments);
    // This is also false when the program could not be started, so a wrong QRPTOOL_PATH ends in
    // the same -1 result.
    if (!process.waitForFinished(RunLimitMs)) {
        process.kill();
        // kill() only asks for the end; waiting again lets the child be reaped before the QProcess
        // is destroyed.
        process.waitForFinished();
        return {};
    }
    // exitCode() means something only after a normal exit, so a crash is reported as -1 too and
    // cannot pass for an expected status of 0 or 1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The state of the spooler a case runs against; Server() turns it into the address handed to
// qrptool.
enum class Spooler { Down, DownAtAnOddName, Silent, Private };

// One row of the table: the spooler to face, the command line, and what must come of it. The test
// puts the real values in place of the capitalised words, since paths and addresses are known only
// at run time.
struct SpoolerCase {
    const char* name;
    Spooler spooler;
    std::vector<const char*> arguments; // FILE stands for a three-page report
    int status;
    const char*
        output; // in stdout or stderr, SERVER standing for the server, SOCKET for the private one's socket
    // Null skips the look at the queue, and then queued is not read.
    const char* queue; // the private queue that must (or must not) hold the job
    bool queued;
};

[[maybe_unused]] void PrintTo(const SpoolerCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds what one case needs for as long as qrptool runs. The private spooler object is made for
// each case, even where it is not started, because its socket path serves as the address at which
// nothing answers.
class SpoolerFaults : public testing::TestWithParam<SpoolerCase> {
protected:
    QTemporaryDir dir;
    std::unique_ptr<PrivateSpooler> spooler = std::make_unique<PrivateSpooler>();
    // A member and not a local of Server(), so that the server is still there when qrptool
    // connects after Server() has returned.
    std::unique_ptr<SilentServer> silent;

    // Prepares the spooler the case asks for and returns its address. It has side effects,
    // starting the private scheduler or creating the silent server, so the test calls it once and
    // keeps the result.
    QString Server() {
        switch (GetParam().spooler) {
        case Spooler::Down:
            return spooler->Socket(); // never started
        case Spooler::DownAtAnOddName:
            return spooler->Socket() + QStringLiteral("\x1b]0;owned\x07"); // would set the terminal's title
        case Spooler::Silent:
            silent = std::make_unique<SilentServer>();
            return silent->Address();
        case Spooler::Private:
            break;
        }
        // A failed start is recorded without leaving the function: the fatal ASSERT macros need a
        // void function, and this one must return an address. The test then goes on and its later
        // checks may fail as well.
        if (!spooler->Start())
            ADD_FAILURE() << spooler->Problem().toStdString();
        return spooler->Socket();
    }
};

// Brings up the spooler, writes a report, runs qrptool on it and compares exit status, message
// and, where a queue is named, the jobs in it.
TEST_P(SpoolerFaults, SaysWhatBecameOfThePrint) {
    const SpoolerCase& c = GetParam();
    const QString server = Server();
    const QString report = dir.filePath(QStringLiteral("fatura.qrp"));
    WriteReport(report, {DrawnPage(210, 297, QRectF(10, 40, 20, 20), QStringLiteral("Alpha")),
                         DrawnPage(210, 297, QRectF(10, 40, 20, 20), QStringLiteral("Bravo")),
                         DrawnPage(210, 297, QRectF(10, 40, 20, 20), QStringLiteral("Charlie"))});
    QStringList arguments;
    // Only an argument that is exactly FILE becomes the path; for example print FILE --printer
    // Paused keeps its other three words as they are.
    for (const char* argument : c.arguments)
        arguments << (QLatin1String(argument) == QLatin1String("FILE") ? report
                                                                       : QString::fromLatin1(argument));
    const ToolResult run = RunQrptool(server, arguments);
    // Fatal, because a run without a result has no output worth comparing.
    ASSERT_NE(run.status, -1) << "qrptool still waited after " << RunLimitMs << " ms";
    EXPECT_EQ(run.status, c.status) << run.err.toStdString();
    // For the odd name the rows use SOCKET followed by the escapes spelled out as text. SERVER
    // would put the raw control characters into the expected message, and the check would then
    // demand the unescaped form.
    const QString expected = QString::fromUtf8(c.output)
                                 .replace(QStringLiteral("SERVER"), server)
                                 .replace(QStringLiteral("SOCKET"), spooler->Socket());
    // The two streams are joined, so a row does not fix which of them carries the message. It is a
    // substring match; rows ending in a newline also pin the end of the line.
    EXPECT_TRUE((run.out + run.err).contains(expected))
        << "expected: " << expected.toStdString() << "\nstdout: " << run.out.toStdString()
        << "\nstderr: " << run.err.toStdString();
    if (c.queue != nullptr) {
        // Asks the private scheduler itself, so the check does not rest on what qrptool claimed.
        // The job is looked up by the report's file name without its folder.
        const QStringList jobs = spooler->JobTitles(QString::fromLatin1(c.queue));
        EXPECT_EQ(jobs.contains(QStringLiteral("fatura.qrp")), c.queued) << jobs.join(u',').toStdString();
    }
}

// The paused and the rejecting queue differ in outcome: a paused one takes the job, so status is 0
// and the job is found there, while a rejecting one gives status 1 and must not hold it. Rows with
// a queue all use the private spooler, since JobTitles needs it running.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpoolerFaults,
    testing::Values(
        SpoolerCase{"PrintersWithTheSpoolerDown",
                    Spooler::Down,
                    {"printers"},
                    1,
                    "qrptool: the print spooler (SERVER) is not running",
                    nullptr,
                    false},
        SpoolerCase{"PrintersWithTheSpoolerDownAtAnOddName",
                    Spooler::DownAtAnOddName,
                    {"printers"},
                    1,
                    "qrptool: the print spooler (SOCKET\\x1b]0;owned\\x07) is not running\n",
                    nullptr,
                    false},
        SpoolerCase{"PrintWithTheSpoolerDownAtAnOddName",
                    Spooler::DownAtAnOddName,
                    {"print", "FILE"},
                    1,
                    "fatura.qrp: the print spooler (SOCKET\\x1b]0;owned\\x07) is not running\n",
                    nullptr,
                    false},
        SpoolerCase{"PrintersWithASilentSpooler",
                    Spooler::Silent,
                    {"printers"},
                    1,
                    "qrptool: the print spooler (SERVER) does not answer",
                    nullptr,
                    false},
        SpoolerCase{"PrintersShowsAPausedQueueStopped",
                    Spooler::Private,
                    {"printers"},
                    0,
                    "  Paused: stopped, ",
                    nullptr,
                    false},
        SpoolerCase{"PrintersShowsARejectingQueueRejecting",
                    Spooler::Private,
                    {"printers"},
                    0,
                    "  Rejecting: rejecting, ",
                    nullptr,
                    false},
        SpoolerCase{
            "PrintersMarksTheDefault", Spooler::Private, {"printers"}, 0, "* Ready: idle, ", nullptr, false},
        SpoolerCase{"PrintWithTheSpoolerDown",
                    Spooler::Down,
                    {"print", "FILE"},
                    1,
                    "fatura.qrp: the print spooler (SERVER) is not running",
                    nullptr,
                    false},
        SpoolerCase{"PrintWithASilentSpooler",
                    Spooler::Silent,
                    {"print", "FILE"},
                    1,
                    "fatura.qrp: the print spooler (SERVER) does not answer",
                    nullptr,
                    false},
        SpoolerCase{"PrintOnAPausedQueueSaysTheJobWaits",
                    Spooler::Private,
                    {"print", "FILE", "--printer", "Paused"},
                    0,
                    "on Paused: the queue is paused, so the job waits there until the queue is resumed",
                    "Paused",
                    true},
        SpoolerCase{
            "PrintOnARejectingQueueSaysItRefused",
            Spooler::Private,
            {"print", "FILE", "--printer", "Rejecting"},
            1,
            "Cannot print on Rejecting: the print spooler (SERVER) refused the job for printer Rejecting",
            "Rejecting",
            false},
        SpoolerCase{
            "PrintOnTheDefaultQueue", Spooler::Private, {"print", "FILE"}, 0, "printed ", "Ready", true}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
