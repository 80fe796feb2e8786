#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A CUPS scheduler of the test's own: configuration, spool and socket in a
// temporary folder, with three raw queues that throw their jobs away:
// "Ready" (the default), "Paused" (stopped, so jobs wait) and "Rejecting"
// (refuses new jobs). It is started and stopped by its pid; the system's
// spooler is never touched. Programs reach it through CUPS_SERVER=Socket().
class PrivateSpooler {
public:
    PrivateSpooler();
    ~PrivateSpooler();
    PrivateSpooler(const PrivateSpooler&) = delete;
    PrivateSpooler& operator=(const PrivateSpooler&) = delete;

    // Starts cupsd and waits until it answers; false (with Problem()) when
    // it cannot. Starting again after a stop keeps the queues and jobs.
    bool Start();
    // Ends the scheduler at once (SIGKILL), as a crash would, and waits.
    void Kill();
    const QString& Problem() const { return m_problem; }

    // The scheduler's socket, which exists only while it runs.
    QString Socket() const;
    // The titles of the queue's jobs, waiting or done; asks the scheduler.
    QStringList JobTitles(const QString& queue) const;

private:
    void WriteConfiguration();

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_problem;
};

// A socket that takes connections and never answers: a spooler that hangs.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // "127.0.0.1:PORT", for CUPS_SERVER.
    QString Address() const;

private:
    int m_socket = -1;
    int m_port = 0;
};

// Points libcups in this process at `server` from now on (it keeps its
// choice per thread once made), and the programs it starts through the
// environment.
void UseSpooler(const QString& server);

} // namespace testsupport
