#pragma once

#include <QString>

#include <vector>

typedef struct _http_s http_t;

namespace platform {

// One print queue as the spooler describes it.
struct PrintQueue {
    enum class State { Idle, Printing, Stopped };

    QString Name;
    QString MakeAndModel;
    State QueueState = State::Idle;
    bool AcceptingJobs = true;
    bool IsDefault = false;
};

// A connection to the print spooler (CUPS) this process talks to: the one
// CUPS_SERVER or the client configuration names, else the local one. Every
// wait on it is bounded: connecting, and each answer, gives up after
// AnswerSeconds without a sign from the server. Failures raise EPrinter with a
// message that names the server: "the print spooler (SERVER) is not
// running", "... does not answer", or what it answered.
class CupsServer {
public:
    static constexpr int AnswerSeconds = 5;

    // Connects; raises EPrinter when the spooler is not there or silent.
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // The server's name as the user configured it (host:port or a socket).
    static QString Name();

    // The queues, in the spooler's order.
    std::vector<PrintQueue> Queues();
    // The named queue's state now; raises EPrinter when there is none.
    PrintQueue Queue(const QString& name);

    struct Option {
        QByteArray Name;
        QByteArray Value;
    };
    // Queues the file as one job; returns the job's number. Raises EPrinter
    // when the spooler refuses it or goes away meanwhile (nothing is queued).
    int Submit(const QString& queue, const QString& fileName, const QString& title,
               const std::vector<Option>& options);

private:
    // Raises EPrinter for the last request's failure: `subject` is what the
    // spooler refused, `during` what was under way when it fell silent.
    [[noreturn]] void Fail(const QString& subject, const QString& during) const;

    http_t* m_http = nullptr;
    bool m_timedOut = false;
};

} // namespace platform
