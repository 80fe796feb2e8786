#pragma once

// A thin layer over SQLite's C API for the archive index: a connection that
// closes itself, statements that finalize themselves, and every failure
// raised as IndexError naming the database file.

#include "archive/index_store.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace archive {

class SqliteDatabase {
public:
    // Opens fileName (created when create is set). Raises IndexError.
    SqliteDatabase(const std::string& fileName, bool create);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* Handle() const { return m_db; }
    const std::string& FileName() const { return m_fileName; }
    // Runs statements that return no rows.
    void Exec(const std::string& sql);
    // Raises IndexError with SQLite's message for the last call on the connection.
    [[noreturn]] void Fail(const std::string& what) const;

private:
    std::string m_fileName;
    sqlite3* m_db = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1.
    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, std::string_view text);
    // Steps once: true while a row is there.
    bool Step();
    // Steps to the end.
    void Run();
    void Reset();

    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;

private:
    SqliteDatabase& m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// A transaction that rolls back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    SqliteDatabase& m_db;
    bool m_open = true;
};

} // namespace archive
