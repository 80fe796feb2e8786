/*
 * Runs a separate cupsd from a temporary folder and offers a listening socket that never replies,
 * so that tests can meet a working, a crashed and a hanging spooler. The constructor writes the
 * configuration, Start() launches the scheduler and polls its socket, and JobTitles() opens a
 * connection of its own for each question. Failures in the first two steps are kept as text in
 * m_problem. UseSpooler() then directs libcups to either kind of server.
 */
#include "tests/support/private_spooler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace testsupport {
namespace {
// Compares the count of UTF-8 bytes, not of characters, so a short write is reported as a failure.
bool Write(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// One printers.conf section. The kind is used twice, as opening and closing tag: "Printer" and
// "Paused" give <Printer Paused> ... </Printer>.
QString Queue(const char* kind, const QString& name, const char* state, const char* accepting) {
    return QStringLiteral("<%1 %2>\nDeviceURI file:///dev/null\nState %3\nAccepting %4\nShared No\n</%1>\n")
        .arg(QLatin1String(kind), name, QLatin1String(state), QLatin1String(accepting));
}

// Gives up after 2000 ms and returns null. The caller closes the connection. For a socket path,
// which begins with a slash, the port plays no part.
http_t* Connect(const QString& server) {
    return httpConnect2(server.toLocal8Bit().constData(), ippPort(), nullptr, AF_UNSPEC,
                        HTTP_ENCRYPTION_NEVER, 1, 2000, nullptr);
}
} // namespace

PrivateSpooler::PrivateSpooler() {
    WriteConfiguration();
}

// The scheduler has to be gone before the members are destroyed, since m_dir then deletes the
// folder it works in. It gets five seconds to end by itself before Kill().
PrivateSpooler::~PrivateSpooler() {
    if (m_cupsd.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_cupsd.processId()), SIGTERM);
        if (!m_cupsd.waitForFinished(5000))
            Kill();
    }
}

QString PrivateSpooler::Socket() const {
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

// Called only by the constructor. Were Start() to call it, a restart would overwrite the queue
// file with the initial one.
void PrivateSpooler::WriteConfiguration() {
    const QString root = m_dir.path();
    for (const char* folder : {"spool", "cache", "state", "tmp", "ppd", "ssl"})
        QDir(root).mkpath(QLatin1String(folder));
    const QString server =
        QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
            .arg(Socket());
    const QString files = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                         "StateDir %1/state\nTempDir %1/tmp\nServerBin /usr/lib/cups\n"
                                         "DataDir /usr/share/cups\nErrorLog %1/error_log\n"
                                         "AccessLog %1/access_log\nPageLog %1/page_log\nFileDevice Yes\n"
                                         "SystemGroup root\n")
                              .arg(root);
    const QString queues = Queue("DefaultPrinter", QStringLiteral("Ready"), "Idle", "Yes") +
                           Queue("Printer", QStringLiteral("Paused"), "Stopped", "Yes") +
                           Queue("Printer", QStringLiteral("Rejecting"), "Idle", "No");
    if (!Write(m_dir.filePath(QStringLiteral("cupsd.conf")), server) ||
        !Write(m_dir.filePath(QStringLiteral("cups-files.conf")), files) ||
        !Write(m_dir.filePath(QStringLiteral("printers.conf")), queues))
        m_problem = QStringLiteral("cannot write the spooler's configuration in ") + root;
}

bool PrivateSpooler::Start() {
    // Nothing clears m_problem, so a failure in the constructor or in an earlier Start() ends this
    // call at once.
    if (!m_problem.isEmpty())
        return false;
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    if (cupsd.isEmpty()) {
        m_problem = QStringLiteral("cupsd is not installed (package cups)");
        return false;
    }
    m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_cupsd.setStandardOutputFile(QProcess::nullDevice());
    // -f keeps cupsd in the foreground. If it detached, m_cupsd would hold the pid of a process
    // that had already ended, and the state checks and signals here would miss the scheduler.
    m_cupsd.start(cupsd,
                  {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf"))});
    const QDeadlineTimer deadline(15000);
    // An accepted connection is the sign that it is up. The loop also ends early when the process
    // is seen to have exited, for example over a bad configuration, instead of waiting out the 15
    // seconds.
    while (!deadline.hasExpired() && m_cupsd.state() != QProcess::NotRunning) {
        if (http_t* http = Connect(Socket())) {
            httpClose(http);
            return true;
        }
        QThread::msleep(50);
    }
    m_problem = QStringLiteral("the private cupsd did not come up; see ") +
                m_dir.filePath(QStringLiteral("error_log"));
    return false;
}

void PrivateSpooler::Kill() {
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_cupsd.processId()), SIGKILL);
    // Waiting also reaps the process, so that Start() can use m_cupsd again.
    m_cupsd.waitForFinished(5000);
    // A process ended by SIGKILL cannot remove its socket file itself.
    QFile::remove(Socket());
}

QStringList PrivateSpooler::JobTitles(const QString& queue) const {
    QStringList titles;
    http_t* http = Connect(Socket());
    // A message in place of an empty list, so that a dead scheduler does not look like a queue
    // without jobs.
    if (http == nullptr)
        return {QStringLiteral("(the private spooler does not answer)")};
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users. On failure the count is -1, the loop does not run and
    // the list stays empty.
    const int count = cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        titles << QString::fromUtf8(jobs[i].title);
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return titles;
}

SilentServer::SilentServer() {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the kernel pick a free one; getsockname() then reads it
    // back. If a step fails, m_port remains 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The kernel completes connections into the backlog; nobody reads them.
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_socket, 64) == 0 &&
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
    if (m_socket >= 0)
        ::close(m_socket);
}

QString SilentServer::Address() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void UseSpooler(const QString& server) {
    // The variable reaches programs started later, while cupsSetServer() changes the calling
    // thread even if it had already chosen a server.
    qputenv("CUPS_SERVER", server.toLocal8Bit());
    cupsSetServer(server.toLocal8Bit().constData());
}

} // namespace testsupport
