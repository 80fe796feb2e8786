// The archive in the desktop's search, called as GNOME Shell and KRunner call
// it: a session bus of the test's own (dbus-daemon, stopped by its pid) that
// starts the built provider from its D-Bus service file when first asked,
// and gdbus calls over it. The index is made by qrptool index over the
// archive tests' standard tree, in the default place under a data folder of
// the test's own. Opening a hit starts "corvanta-viewer FILE --page N"; a
// stand-in viewer first on PATH notes the arguments it was given.
#include "tests/archive/archive_fixtures.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

// The bus name stands in the service file and is the destination of the calls. The bus starts the
// provider for a call when the two agree, so both take it from here.
const QString Service = QStringLiteral("com.example.corvanta.Viewer.SearchProvider");
const QString GnomePath = QStringLiteral("/com/example/corvanta/Viewer/SearchProvider");
const QString KRunnerPath = QStringLiteral("/com/example/corvanta/Viewer/KRunner");

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A failed ASSERT leaves this helper but not its caller, which carries on with the test already
// marked failed. The file is closed, and so flushed, on return, before a process started next
// reads it.
void WriteText(const QString& file, const QByteArray& text) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
}

// A session bus whose activatable services are the provider's alone.
class SessionBus {
public:
    explicit SessionBus(const QString& folder, const QProcessEnvironment& environment) {
        QDir(folder).mkpath(QStringLiteral("services"));
        WriteText(folder + QStringLiteral("/services/provider.service"),
                  "[D-BUS Service]\nName=" + Service.toUtf8() + "\nExec=" QRV_SEARCH_PROVIDER "\n");
        // With unix:dir the daemon picks the name of its socket in the folder itself, so the
        // address cannot be worked out beforehand and has to be read from its output.
        WriteText(folder + QStringLiteral("/bus.conf"),
                  "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                  "<busconfig><type>session</type><listen>unix:dir=" +
                      folder.toUtf8() + "</listen><servicedir>" + folder.toUtf8() +
                      "/services</servicedir>"
                      "<policy context=\"default\"><allow send_destination=\"*\"/><allow own=\"*\"/>"
                      "<allow receive_sender=\"*\"/></policy></busconfig>\n");
        m_daemon.setProcessEnvironment(environment);
        // --nofork keeps the daemon as the direct child, so that processId() is the pid to stop;
        // --print-address=1 writes the address to standard output, where readLine() below takes
        // it.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                        QStringLiteral("--config-file=") + folder + QStringLiteral("/bus.conf")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~SessionBus() {
        // The pid is 0 when the daemon is not running, and kill() with 0 would signal the test's
        // own process group.
        if (m_daemon.processId() > 0)
            ::kill(pid_t(m_daemon.processId()), SIGTERM);
        m_daemon.waitForFinished(5000);
    }
    const QString& Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

struct Reply {
    int status = -1;
    QString out, err;
};

// The folder, the environment and the bus are made once for a suite and shared by its tests, as
// indexing and starting the bus are slow. DesktopTerms is a suite of its own, so the set-up runs
// again for it and fills the same static members after the other suite's tear-down.
class DesktopSearch : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new qrvtest::TempFolder;
        const QString root = Q(s_folder->Path());
        archivetest::WriteStandardTree(s_folder->File("reports"));
        QDir(root).mkpath(QStringLiteral("bin"));
        // The arguments go to a temporary name that is then renamed, so once "opened" exists it
        // holds them all and Opened() cannot read half of them.
        WriteText(root + QStringLiteral("/bin/corvanta-viewer"),
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + root.toUtf8() + "/opened.tmp\"\nmv \"" +
                      root.toUtf8() + "/opened.tmp\" \"" + root.toUtf8() + "/opened\"\n");
        QFile::setPermissions(root + QStringLiteral("/bin/corvanta-viewer"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        s_environment = new QProcessEnvironment(QProcessEnvironment::systemEnvironment());
        // The indexing run and, through the bus, the provider both get this data folder. No index
        // path is passed to either, so they meet in the default place below it.
        s_environment->insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        s_environment->insert(QStringLiteral("PATH"),
                              root + QStringLiteral("/bin:") + s_environment->value(QStringLiteral("PATH")));
        s_environment->insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess index;
        index.setProcessEnvironment(*s_environment);
        index.start(QStringLiteral(QRPTOOL_PATH),
                    {QStringLiteral("index"), root + QStringLiteral("/reports")});
        index.waitForFinished(60000);
        // The tree's symlink loop and damaged report are reported (status 1).
        s_indexed = index.exitStatus() == QProcess::NormalExit &&
                    index.readAllStandardOutput().startsWith("indexed 4 reports");
        // The bus comes after the index, so a provider started by a first call finds the index
        // finished.
        s_bus = new SessionBus(root + QStringLiteral("/bus"), *s_environment);
    }
    static void TearDownTestSuite() {
        // The bus goes first: its daemon has its configuration and socket in the folder that is
        // deleted last.
        delete s_bus;
        delete s_environment;
        delete s_folder;
    }
    // A failed ASSERT here keeps the test's body from running. The note of an earlier test's
    // viewer is removed, or Opened() would return it at once in place of the new one.
    void SetUp() override {
        ASSERT_TRUE(s_indexed) << "qrptool index failed";
        ASSERT_FALSE(s_bus->Address().isEmpty()) << "dbus-daemon did not start";
        QFile::remove(Q(s_folder->File("opened")));
    }

    // Runs one gdbus call and gives its exit status and both outputs. The arguments are GVariant
    // text, and so is the reply, which the tests search as a string. The bus address goes into a
    // copy of the environment, leaving the shared one unchanged.
    static Reply Call(const QString& path, const QString& method, const QStringList& arguments) {
        QProcess gdbus;
        QProcessEnvironment environment = *s_environment;
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), s_bus->Address());
        gdbus.setProcessEnvironment(environment);
        gdbus.start(QStringLiteral("gdbus"),
                    QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                Service, QStringLiteral("--object-path"), path, QStringLiteral("--method"),
                                method} +
                        arguments);
        gdbus.waitForFinished(30000);
        return {gdbus.exitCode(), QString::fromUtf8(gdbus.readAllStandardOutput()),
                QString::fromUtf8(gdbus.readAllStandardError())};
    }
    static Reply Gnome(const QString& method, const QStringList& arguments) {
        return Call(GnomePath, QStringLiteral("org.gnome.Shell.SearchProvider2.") + method, arguments);
    }
    static Reply KRunner(const QString& method, const QStringList& arguments) {
        return Call(KRunnerPath, QStringLiteral("org.kde.krunner1.") + method, arguments);
    }

    // The hit identifiers in a reply, in order.
    static QStringList Ids(const QString& reply) {
        QStringList ids;
        // Takes what stands between the single quotes, beginning with "page:". A reply such as
        // (['page:a', 'page:b'],) gives page:a and page:b; repeats are kept, so the size is the
        // number of hits printed.
        for (const auto& match : QRegularExpression(QStringLiteral("'(page:[^']*)'")).globalMatch(reply))
            ids.push_back(match.captured(1));
        return ids;
    }
    // What the viewer was started with, one argument a line.
    static QString Opened() {
        // The viewer is a process of its own and may write its note after the call has returned,
        // so this waits up to 100 times 50 ms, 5 seconds. If no note appears the result is empty
        // and the caller's comparison fails.
        for (int wait = 0; wait < 100 && !QFile::exists(Q(s_folder->File("opened"))); ++wait)
            QThread::msleep(50);
        QFile opened(Q(s_folder->File("opened")));
        return opened.open(QIODevice::ReadOnly) ? QString::fromUtf8(opened.readAll()) : QString();
    }
    static QString Report(const char* relative) {
        // The path is made canonical because the expected one must match even when the temporary
        // folder is reached through a symbolic link. The folder has to exist, or canonicalPath()
        // gives an empty string.
        return QDir(Q(s_folder->File("reports"))).canonicalPath() + QLatin1Char('/') +
               QLatin1String(relative);
    }

    static inline qrvtest::TempFolder* s_folder = nullptr;
    static inline QProcessEnvironment* s_environment = nullptr;
    static inline SessionBus* s_bus = nullptr;
    static inline bool s_indexed = false;
};

struct TermsCase {
    const char* name;
    const char* terms; // GVariant text of the terms
    int hits;          // pages expected
    const char* file;  // one report expected among them ("" for none)
};
QRV_ROW_PRINTS_NAME(TermsCase)

class DesktopTerms : public DesktopSearch, public testing::WithParamInterface<TermsCase> {};

// What is typed gives the pages holding every word, the last word perhaps
// half typed; what looks like query syntax is taken as words.
TEST_P(DesktopTerms, GiveThePagesHoldingThem) {
    const Reply reply = Gnome(QStringLiteral("GetInitialResultSet"), {QString::fromUtf8(GetParam().terms)});
    ASSERT_EQ(reply.status, 0) << reply.err.toStdString();
    const QStringList ids = Ids(reply.out);
    EXPECT_EQ(ids.size(), GetParam().hits) << reply.out.toStdString();
    if (*GetParam().file) {
        // A hit identifier carries its file percent-encoded with the slashes kept: a space in a
        // path would appear as %20. The expected path is encoded the same way before it is looked
        // for.
        const QString file = QString::fromLatin1(QUrl::toPercentEncoding(Report(GetParam().file), "/"));
        EXPECT_TRUE(reply.out.contains(file)) << reply.out.toStdString();
    }
}

// "remin" must give the same 3 pages as "reminder", and "PERIODO" the page that has "Período". In
// the last row the terms are NOT and a parenthesis with a quote; the call must still succeed, with
// no hits, rather than fail as a malformed query.
INSTANTIATE_TEST_SUITE_P(
    Desktop, DesktopTerms,
    testing::Values(TermsCase{"OneWord", "['reminder']", 3, "invoices/damaged.qrp"},
                    TermsCase{"EveryWordOnThePage", "['invoice', 'paid']", 2, "invoices/invoice-7.dat"},
                    TermsCase{"LastWordHalfTyped", "['remin']", 3, "invoices/damaged.qrp"},
                    TermsCase{"AccentsAndCaseIgnored", "['PERIODO']", 1, "statements/march.qrp"},
                    TermsCase{"NoSuchWord", "['zebra']", 0, ""},
                    TermsCase{"SyntaxIsWords", "['NOT', '(\"']", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each hit is shown as its file and page with a line of its text.
TEST_F(DesktopSearch, GnomeShowsTheFileThePageAndItsText) {
    const QStringList ids =
        Ids(Gnome(QStringLiteral("GetInitialResultSet"), {QStringLiteral("['período']")}).out);
    ASSERT_EQ(ids.size(), 1);
    // GetResultMetas takes an array, so the identifier is quoted and put in brackets. It can hold
    // no single quote itself, as Ids() stops at the first one.
    const Reply metas = Gnome(QStringLiteral("GetResultMetas"), {QStringLiteral("['%1']").arg(ids[0])});
    ASSERT_EQ(metas.status, 0) << metas.err.toStdString();
    EXPECT_TRUE(metas.out.contains(QStringLiteral("'name': <'march.qrp, página 2'>")))
        << metas.out.toStdString();
    EXPECT_TRUE(metas.out.contains(QStringLiteral("Período de apuração"))) << metas.out.toStdString();
}

TEST_F(DesktopSearch, GnomeOpensTheHitAtItsPage) {
    const QStringList ids =
        Ids(Gnome(QStringLiteral("GetInitialResultSet"), {QStringLiteral("['período']")}).out);
    ASSERT_EQ(ids.size(), 1);
    ASSERT_EQ(
        Gnome(QStringLiteral("ActivateResult"), {ids[0], QStringLiteral("['período']"), QStringLiteral("0")})
            .status,
        0);
    // The whole note is compared, so an argument too many or in another order fails too: the file,
    // --page and 2, one to a line.
    EXPECT_EQ(Opened(), Report("statements/march.qrp") + QStringLiteral("\n--page\n2\n"));
}

TEST_F(DesktopSearch, KRunnerMatchesAndOpensTheHitAtItsPage) {
    // KRunner sends the typed text as one string, where GNOME sends a list of words. The 2 hits
    // expected are as many as the terms 'invoice' and 'paid' give in the table above.
    const Reply matches = KRunner(QStringLiteral("Match"), {QStringLiteral("invoice paid")});
    ASSERT_EQ(matches.status, 0) << matches.err.toStdString();
    const QStringList ids = Ids(matches.out);
    ASSERT_EQ(ids.size(), 2) << matches.out.toStdString();
    EXPECT_TRUE(matches.out.contains(QStringLiteral("'invoice-7.dat, página 1'")))
        << matches.out.toStdString();
    EXPECT_TRUE(matches.out.contains(QStringLiteral("'subtext': <"))) << matches.out.toStdString();
    ASSERT_EQ(KRunner(QStringLiteral("Run"), {ids[0], QStringLiteral("")}).status, 0);
    // The note is checked up to the page number, which is left open: the test settles which file
    // the first hit is in, not which page of it comes first.
    EXPECT_TRUE(Opened().startsWith(Report("invoices/invoice-7.dat") + QStringLiteral("\n--page\n")));
}

} // namespace
