/*
 * Runs SQL over one libpq connection with bounded waits and keeps passwords out of its messages.
 * Exec opens the connection again when it is lost outside a transaction, sends the statement
 * through Run and turns a failed result into an IndexError. Run works in nonblocking mode and
 * sleeps in Wait, which gives up after replySeconds. PgTransaction sets m_inTransaction, which
 * forbids the silent reconnect, and rolls back unless Commit succeeded. SplitUri parts the URI
 * into the name shown in errors and the secrets that Redacted removes.
 */
#include "archive/pg_connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <poll.h>

namespace archive {

namespace {

void IgnoreNotice(void*, const char*) {}

// libpq's message on one line: its first (the hints after it are libpq's).
std::string Trimmed(std::string message) {
    // Without a line break find gives npos, and min then keeps the whole message.
    message.resize(std::min(message.find('\n'), message.size()));
    while (!message.empty() && message.back() == ' ')
        message.pop_back();
    return message;
}

// A statement's failure as the server words it, on one line.
std::string ResultMessage(pg_result* result) {
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    return primary ? primary : Trimmed(PQresultErrorMessage(result));
}

// The server as libpq resolved it, for messages.
std::string Server(pg_conn* connection) {
    auto value = [](const char* text) { return std::string(text && *text ? text : "?"); };
    return "host " + value(PQhost(connection)) + ", port " + value(PQport(connection)) + ", database " +
           value(PQdb(connection));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a '%' with two hex digits after it is decoded: "p%40s" becomes "p@s", while "50%"
        // and "%zz" stay as they are.
        int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
        int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += char(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

bool IsPasswordKey(const std::string& key) {
    // The key is decoded first, as a URI may write the parameter's name with percent escapes too.
    std::string name = PercentDecoded(key);
    return name == "password" || name == "sslpassword";
}

// The URI cut into what messages may show and the secrets they may not.
struct UriParts {
    std::string shown;
    std::vector<std::string> secrets;
};

// After the scheme, "user:p%40s@db/x?password=q&a=b" is shown as "user@db/x?a=b", and the secrets
// are "p%40s", "p@s" and "q" twice. Both spellings are kept because a message may quote the value
// as written or as decoded. Empty values are left out, since Redacted would find an empty string
// everywhere.
UriParts SplitUri(const std::string& uri) {
    UriParts parts;
    auto secret = [&](const std::string& value) {
        if (!value.empty()) {
            parts.secrets.push_back(value);
            parts.secrets.push_back(PercentDecoded(value));
        }
    };
    size_t scheme = uri.find("://");
    if (scheme == std::string::npos)
        return {uri, {}};
    size_t hostStart = scheme + 3;
    // As libpq reads it: the user part ends at the first '@' before any '/'.
    size_t at = uri.find_first_of("@/", hostStart);
    std::string rest = uri.substr(hostStart);
    std::string head = uri.substr(0, hostStart);
    if (at != std::string::npos && uri[at] == '@') {
        std::string user = uri.substr(hostStart, at - hostStart);
        size_t colon = user.find(':');
        if (colon != std::string::npos) {
            secret(user.substr(colon + 1));
            user.resize(colon);
        }
        head += user + "@";
        rest = uri.substr(at + 1);
    }
    size_t question = rest.find('?');
    if (question == std::string::npos)
        return {head + rest, parts.secrets};
    std::string kept;
    std::string query = rest.substr(question + 1);
    for (size_t start = 0; start <= query.size();) {
        // Without a further '&' the parameter runs to the end of the query; start then becomes
        // size + 1, which ends the loop.
        size_t amp = std::min(query.find('&', start), query.size());
        std::string param = query.substr(start, amp - start);
        size_t equals = param.find('=');
        if (equals != std::string::npos && IsPasswordKey(param.substr(0, equals)))
            secret(param.substr(equals + 1));
        else if (!param.empty())
            kept += (kept.empty() ? "" : "&") + param;
        start = amp + 1;
    }
    parts.shown = head + rest.substr(0, question) + (kept.empty() ? "" : "?" + kept);
    return parts;
}

} // namespace

PgResult::PgResult(pg_result* result) : m_result(result, PQclear) {}

int PgResult::Rows() const {
    return PQntuples(m_result.get());
}

// Takes the length from libpq instead of looking for a NUL. An SQL NULL comes out as an empty
// string, so it cannot be told from empty text here.
std::string PgResult::Text(int row, int column) const {
    return std::string(PQgetvalue(m_result.get(), row, column),
                       size_t(PQgetlength(m_result.get(), row, column)));
}

// An SQL NULL, or text that does not begin with a number, reads as 0.
int64_t PgResult::Int(int row, int column) const {
    return std::strtoll(PQgetvalue(m_result.get(), row, column), nullptr, 10);
}

// The name and the secrets are set before Connect runs, since its error message needs both.
PgConnection::PgConnection(const std::string& uri, PgWaits waits)
    : m_uri(uri), m_name(UriWithoutPassword(uri)), m_secrets(UriSecrets(uri)), m_waits(waits) {
    Connect();
}

PgConnection::~PgConnection() {
    Close();
}

void PgConnection::Connect() {
    std::string timeout = std::to_string(m_waits.connectSeconds);
    // Later entries win: the URI's own connect_timeout overrides ours.
    std::vector<const char*> keys, values;
    // A value passed here would beat the environment variable, so ours is left out when that is
    // set and libpq reads the variable itself.
    if (!std::getenv("PGCONNECT_TIMEOUT")) {
        keys.push_back("connect_timeout");
        values.push_back(timeout.c_str());
    }
    // The final 1 in the call below lets libpq expand the URI given as dbname into its parts. Both
    // lists must stay the same length and end in a null pointer.
    keys.insert(keys.end(), {"fallback_application_name", "dbname", nullptr});
    values.insert(values.end(), {"qrptool", m_uri.c_str(), nullptr});
    m_connection = PQconnectdbParams(keys.data(), values.data(), 1);
    if (PQstatus(m_connection) != CONNECTION_OK) {
        // Both texts are copied before Close, because PQfinish frees the memory they come from.
        std::string message = Trimmed(PQerrorMessage(m_connection));
        std::string server = Server(m_connection);
        Close();
        throw IndexError(m_name, "cannot connect (" + server + "): " + Redacted(message),
                         IndexFailure::CannotOpen);
    }
    PQsetNoticeProcessor(m_connection, IgnoreNotice, nullptr);
    // Sending must not block, or a stalled server could hold the thread beyond the limit Wait
    // sets.
    PQsetnonblocking(m_connection, 1);
    // These settings belong to the session, so they are made on each connection, reopened ones
    // included. With the search path reduced to pg_catalog, statements must name the schema of
    // tables kept elsewhere.
    Exec("SET client_encoding = 'UTF8'");
    Exec("SELECT pg_catalog.set_config('search_path', 'pg_catalog', false)");
}

void PgConnection::Close() {
    if (m_connection)
        PQfinish(m_connection);
    m_connection = nullptr;
}

std::string PgConnection::Redacted(std::string message) const {
    for (const std::string& secret : m_secrets)
        for (size_t at = message.find(secret); at != std::string::npos; at = message.find(secret, at + 3))
            message.replace(at, secret.size(), "***");
    return message;
}

// Always throws, and its callers count on that: they have no return after it. A connection that is
// still good stays open, so an ordinary SQL error does not cost a reconnect.
void PgConnection::Fail(const std::string& message) {
    std::string text = m_name + ": " + Redacted(Trimmed(message));
    if (PQstatus(m_connection) == CONNECTION_BAD)
        Close(); // opened again before the next statement outside a transaction
    throw IndexError(text);
}

// The limit holds for one wait, not for the whole statement: a server that keeps sending may take
// longer in total. A signal starts the wait anew.
void PgConnection::Wait(short events) {
    pollfd socket{PQsocket(m_connection), events, 0};
    int ready = 0;
    do
        ready = poll(&socket, 1, m_waits.replySeconds * 1000);
    while (ready < 0 && errno == EINTR);
    if (ready > 0)
        return;
    std::string server = Server(m_connection);
    // The statement is still under way, so this connection could not take another one. Once it is
    // closed, the next Exec reconnects, or raises when inside a transaction.
    Close();
    throw IndexError(m_name + ": the server (" + server + ") did not answer within " +
                     std::to_string(m_waits.replySeconds) + " s");
}

// Sends a statement and returns a result the caller must free. Values are passed as text, a null
// pointer standing for SQL NULL. With parameters libpq accepts only a single statement.
pg_result* PgConnection::Run(const std::string& sql, const std::vector<const char*>& values) {
    int sent = values.empty() ? PQsendQuery(m_connection, sql.c_str())
                              : PQsendQueryParams(m_connection, sql.c_str(), int(values.size()), nullptr,
                                                  values.data(), nullptr, nullptr, 0);
    if (!sent)
        Fail(PQerrorMessage(m_connection));
    for (int flushed; (flushed = PQflush(m_connection)) != 0;) {
        if (flushed < 0)
            Fail(PQerrorMessage(m_connection));
        // Waits for input as well as for room to send: a server blocked on its own output would
        // not read the rest of ours until that output is taken in.
        Wait(POLLIN | POLLOUT);
        if (!PQconsumeInput(m_connection))
            Fail(PQerrorMessage(m_connection));
    }
    // The first failure, or else the last result (the schema's steps give one each).
    std::unique_ptr<pg_result, void (*)(pg_result*)> kept(nullptr, PQclear);
    // libpq takes no new statement until PQgetResult has returned null, so results are read to the
    // end even after a failure.
    for (;;) {
        while (PQisBusy(m_connection)) {
            Wait(POLLIN);
            if (!PQconsumeInput(m_connection))
                Fail(PQerrorMessage(m_connection));
        }
        pg_result* next = PQgetResult(m_connection);
        if (!next)
            break;
        // The next result replaces the kept one only while that is a success. After a success and
        // then an error, the error is kept and whatever follows is freed.
        ExecStatusType status = kept ? PQresultStatus(kept.get()) : PGRES_COMMAND_OK;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            kept.reset(next);
        else
            PQclear(next);
    }
    if (!kept)
        Fail(PQerrorMessage(m_connection));
    return kept.release();
}

PgResult PgConnection::Exec(const std::string& sql, const std::vector<std::optional<std::string>>& params) {
    if (!m_connection || PQstatus(m_connection) == CONNECTION_BAD) {
        // A new connection would not hold the transaction's earlier statements, so carrying on
        // there could commit only part of the work.
        if (m_inTransaction)
            throw IndexError(m_name + ": the connection to the server was lost");
        Close();
        Connect();
    }
    // The pointers refer to the strings in params, which outlive the call to Run.
    std::vector<const char*> values;
    for (const auto& param : params)
        values.push_back(param ? param->c_str() : nullptr);
    // Without parameters the text may hold several statements (the schema's).
    PgResult result(Run(sql, values));
    ExecStatusType status = PQresultStatus(result.Raw());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        Fail(ResultMessage(result.Raw()));
    return result;
}

PgTransaction::PgTransaction(PgConnection& connection) : m_connection(connection) {
    // BEGIN runs before the flag is set, so it may still reopen a lost connection. If it throws,
    // the flag stays false.
    connection.Exec("BEGIN");
    connection.m_inTransaction = true;
}

PgTransaction::~PgTransaction() {
    if (m_open) {
        try {
            // The flag is still set here, so on a lost connection Exec raises instead of opening a
            // new one just to roll back nothing.
            m_connection.Exec("ROLLBACK");
        } catch (const IndexError&) {
            // The connection is gone; the server rolls back on its own.
        }
    }
    m_connection.m_inTransaction = false;
}

void PgTransaction::Commit() {
    m_connection.Exec("COMMIT");
    // Reached only when COMMIT succeeded; after a failure m_open stays true and the destructor
    // tries a rollback.
    m_open = false;
    m_connection.m_inTransaction = false;
}

std::string UriWithoutPassword(const std::string& uri) {
    return SplitUri(uri).shown;
}

std::vector<std::string> UriSecrets(const std::string& uri) {
    return SplitUri(uri).secrets;
}

// Writes PostgreSQL's array form: 3 and 5 give {3,5}, and no values give {}.
std::string IntArrayLiteral(const std::vector<int64_t>& values) {
    std::string literal = "{";
    for (int64_t value : values)
        literal += (literal.size() > 1 ? "," : "") + std::to_string(value);
    return literal + "}";
}

std::string TextArrayLiteral(const std::vector<std::string>& values) {
    std::string literal = "{";
    for (const std::string& value : values) {
        // Quoting each element keeps commas, braces, empty strings and the word NULL as plain
        // text. Quotes and backslashes inside get a backslash. NULs are dropped: PostgreSQL text
        // cannot hold them, and a parameter passed as a C string would end there.
        literal += literal.size() > 1 ? ",\"" : "\"";
        for (char c : value)
            if (c == '"' || c == '\\')
                literal += {'\\', c};
            else if (c != '\0')
                literal += c;
        literal += '"';
    }
    return literal + "}";
}

} // namespace archive
