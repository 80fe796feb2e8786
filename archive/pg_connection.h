#pragma once

// A thin layer over libpq for the archive index: a connection that closes
// itself, results that clear themselves, text parameters, and every failure
// raised as IndexError naming the server (its URI without a password).
//
// No wait is unbounded: connecting gives up after the URI's connect_timeout
// (10 s when neither it nor PGCONNECT_TIMEOUT says), and a statement whose
// server stays silent for the reply bound fails, closing the connection. A
// connection found broken between transactions is opened again before the
// next statement, so a server restarted mid-run loses only the report being
// stored. The session's search_path is pg_catalog alone, whatever the URI or
// the database set: every name the index uses is the system's or corvanta's.

#include "archive/index_store.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace archive {

class PgResult {
public:
    explicit PgResult(pg_result* result); // takes it over
    int Rows() const;
    std::string Text(int row, int column) const;
    int64_t Int(int row, int column) const;
    pg_result* Raw() const { return m_result.get(); }

private:
    std::shared_ptr<pg_result> m_result;
};

struct PgWaits {
    int connectSeconds = 10; // when the URI and the environment name none
    int replySeconds = 120;  // the longest the server may stay silent in a statement
};

class PgConnection {
public:
    // Raises IndexError when the server cannot be reached.
    explicit PgConnection(const std::string& uri, PgWaits waits = {});
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    const std::string& Name() const { return m_name; }
    // Runs one statement with text parameters ($1, $2, ...; nullopt is NULL),
    // or, with none, any number of statements.
    PgResult Exec(const std::string& sql, const std::vector<std::optional<std::string>>& params = {});

private:
    friend class PgTransaction;
    void Connect();
    void Close();
    [[noreturn]] void Fail(const std::string& message);
    std::string Redacted(std::string message) const;
    // Waits until the socket is ready for what events asks (poll flags).
    void Wait(short events);
    pg_result* Run(const std::string& sql, const std::vector<const char*>& values);

    std::string m_uri;
    std::string m_name;
    std::vector<std::string> m_secrets; // never shown, even inside a server message
    PgWaits m_waits;
    pg_conn* m_connection = nullptr;
    bool m_inTransaction = false;
};

// A transaction that rolls back unless committed. begin may set its
// isolation or take up a snapshot another session exported.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& connection, const std::string& begin = "BEGIN");
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    void Commit();

private:
    PgConnection& m_connection;
    bool m_open = true;
};

// The URI as shown in messages: the password taken out, whether it is in
// the user part (user:secret@host) or a parameter (password=, sslpassword=,
// their names percent-encoded or not).
std::string UriWithoutPassword(const std::string& uri);
// The passwords the URI carries, as written and decoded.
std::vector<std::string> UriSecrets(const std::string& uri);
// PostgreSQL array literals ({1,2} and {"a","b"}) for array parameters.
std::string IntArrayLiteral(const std::vector<int64_t>& values);
std::string TextArrayLiteral(const std::vector<std::string>& values);

} // namespace archive
