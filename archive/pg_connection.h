#pragma once

// A thin layer over libpq for the archive index: a connection that closes
// itself, results that clear themselves, text parameters, and every failure
// raised as IndexError naming the server (its URI without a password).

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

private:
    std::shared_ptr<pg_result> m_result;
};

class PgConnection {
public:
    // Raises IndexError when the server cannot be reached.
    explicit PgConnection(const std::string& uri);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    const std::string& Name() const { return m_name; }
    // Runs one statement with text parameters ($1, $2, ...; nullopt is NULL),
    // or, with none, any number of statements.
    PgResult Exec(const std::string& sql, const std::vector<std::optional<std::string>>& params = {});

private:
    std::string m_name;
    pg_conn* m_connection = nullptr;
};

// A transaction that rolls back unless committed.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& connection);
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    void Commit();

private:
    PgConnection& m_connection;
    bool m_open = true;
};

// The URI as shown in messages: any password taken out.
std::string UriWithoutPassword(const std::string& uri);
// PostgreSQL array literals ({1,2} and {"a","b"}) for array parameters.
std::string IntArrayLiteral(const std::vector<int64_t>& values);
std::string TextArrayLiteral(const std::vector<std::string>& values);

} // namespace archive
