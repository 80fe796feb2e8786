#include "archive/pg_connection.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace archive {

namespace {

void IgnoreNotice(void*, const char*) {}

std::string ServerMessage(pg_conn* connection) {
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

} // namespace

PgResult::PgResult(pg_result* result) : m_result(result, PQclear) {}

int PgResult::Rows() const {
    return PQntuples(m_result.get());
}

std::string PgResult::Text(int row, int column) const {
    return std::string(PQgetvalue(m_result.get(), row, column),
                       size_t(PQgetlength(m_result.get(), row, column)));
}

int64_t PgResult::Int(int row, int column) const {
    return std::strtoll(PQgetvalue(m_result.get(), row, column), nullptr, 10);
}

PgConnection::PgConnection(const std::string& uri) : m_name(UriWithoutPassword(uri)) {
    m_connection = PQconnectdb(uri.c_str());
    if (PQstatus(m_connection) != CONNECTION_OK) {
        std::string message = ServerMessage(m_connection);
        PQfinish(m_connection);
        throw IndexError(m_name + ": cannot connect: " + message);
    }
    PQsetNoticeProcessor(m_connection, IgnoreNotice, nullptr);
    Exec("SET client_encoding = 'UTF8'");
}

PgConnection::~PgConnection() {
    PQfinish(m_connection);
}

PgResult PgConnection::Exec(const std::string& sql, const std::vector<std::optional<std::string>>& params) {
    std::vector<const char*> values;
    for (const auto& param : params)
        values.push_back(param ? param->c_str() : nullptr);
    // Without parameters the text may hold several statements (the schema's).
    pg_result* raw = params.empty() ? PQexec(m_connection, sql.c_str())
                                    : PQexecParams(m_connection, sql.c_str(), int(values.size()), nullptr,
                                                   values.data(), nullptr, nullptr, 0);
    PgResult result(raw);
    ExecStatusType status = PQresultStatus(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw IndexError(m_name + ": " + ServerMessage(m_connection));
    return result;
}

PgTransaction::PgTransaction(PgConnection& connection) : m_connection(connection) {
    connection.Exec("BEGIN");
}

PgTransaction::~PgTransaction() {
    if (m_open) {
        try {
            m_connection.Exec("ROLLBACK");
        } catch (const IndexError&) {
            // The connection is gone; the server rolls back on its own.
        }
    }
}

void PgTransaction::Commit() {
    m_connection.Exec("COMMIT");
    m_open = false;
}

std::string UriWithoutPassword(const std::string& uri) {
    size_t scheme = uri.find("://");
    if (scheme == std::string::npos)
        return uri;
    size_t hostStart = scheme + 3;
    size_t at = uri.find('@', hostStart);
    size_t pathStart = uri.find('/', hostStart);
    if (at == std::string::npos || (pathStart != std::string::npos && at > pathStart))
        return uri;
    size_t colon = uri.find(':', hostStart);
    return colon < at ? uri.substr(0, colon) + uri.substr(at) : uri;
}

std::string IntArrayLiteral(const std::vector<int64_t>& values) {
    std::string literal = "{";
    for (int64_t value : values)
        literal += (literal.size() > 1 ? "," : "") + std::to_string(value);
    return literal + "}";
}

std::string TextArrayLiteral(const std::vector<std::string>& values) {
    std::string literal = "{";
    for (const std::string& value : values) {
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
