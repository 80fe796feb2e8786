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
    enum class Mode { Read, Write };
    // Opens fileName; to write, it is made when missing. To read, nothing is
    // written: an index in a folder the user cannot write (where SQLite
    // cannot make the files its write-ahead log needs beside it) is read as
    // it stands. Raises IndexError.
    SqliteDatabase(const std::string& fileName, Mode mode);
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
    void Open(const std::string& name, int flags);
    // Whether the file can be read (its header and schema).
    bool Readable();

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
