/*
 * Ties an SQLite connection, its statements and its transactions to objects that release them, and
 * turns SQLite's error codes into IndexError. Statements and transactions keep a reference to the
 * connection object, which must outlive them. Failures after opening go through Fail, which reads
 * the connection's last error, so it has to be called before another SQLite call replaces that
 * error. A statement is bound, stepped, and then reset before it is bound again.
 */
#include "archive/sqlite_database.h"

#include <sqlite3.h>

#include <cstdio>

namespace archive {

namespace {

// How long SQLite keeps retrying a lock held by another connection before a call ends with
// SQLITE_BUSY: one minute.
constexpr int BusyTimeoutMs = 60'000;

// The file as an SQLite URI (file:...), its special characters escaped.
std::string FileUri(const std::string& fileName) {
    std::string uri = "file:";
    for (char c : fileName) {
        // In a URI, ? starts the parameters, # the fragment and % an escape. A file named a?b has
        // to go in as a%3Fb, or SQLite would look for a file named a.
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri;
}

} // namespace

SqliteDatabase::SqliteDatabase(const std::string& fileName, Mode mode) : m_fileName(fileName) {
    if (mode == Mode::Write) {
        Open(fileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        return;
    }
    Open(fileName, SQLITE_OPEN_READONLY);
    // Opening can succeed before SQLite has read the file, so it takes a query to find out. After
    // an error other than the two below, the connection is kept and the next statement raises it.
    if (Readable())
        return;
    // No write-ahead log is running (it would have its files beside the
    // index) and none can be started here: the file is read as it stands.
    int code = sqlite3_extended_errcode(m_db) & 0xFF;
    // The low byte of an extended code is its primary code: SQLITE_READONLY_DIRECTORY, 1544, gives
    // 8, SQLITE_READONLY. With immutable=1 SQLite takes no locks and needs no files beside the
    // index.
    if (code == SQLITE_CANTOPEN || code == SQLITE_READONLY) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        Open(FileUri(fileName) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
}

void SqliteDatabase::Open(const std::string& name, int flags) {
    // With NOMUTEX, SQLite does not serialize calls, so one connection must not be used by two
    // threads at once.
    if (sqlite3_open_v2(name.c_str(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a connection. It holds the message and must be closed
        // here, since the destructor does not run when the constructor raises.
        std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        const int number = m_db ? sqlite3_system_errno(m_db) : 0;
        sqlite3_close(m_db);
        m_db = nullptr;
        throw IndexError(m_fileName, "cannot open the index: " + message,
                         FailureOfErrno(number, IndexFailure::CannotOpen));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
}

bool SqliteDatabase::Readable() {
    return sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close_v2(m_db);
}

void SqliteDatabase::Exec(const std::string& sql) {
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot update the index");
}

void SqliteDatabase::Fail(const std::string& what) const {
    const int code = sqlite3_extended_errcode(m_db) & 0xFF;
    const IndexFailure failure = code == SQLITE_CORRUPT || code == SQLITE_NOTADB  ? IndexFailure::Damaged
                                 : code == SQLITE_BUSY || code == SQLITE_LOCKED   ? IndexFailure::Busy
                                 : code == SQLITE_FULL                            ? IndexFailure::DiskFull
                                 : code == SQLITE_PERM || code == SQLITE_READONLY ? IndexFailure::NoPermission
                                 : code == SQLITE_CANTOPEN
                                     ? FailureOfErrno(sqlite3_system_errno(m_db), IndexFailure::CannotOpen)
                                 : code == SQLITE_IOERR ? FailureOfErrno(sqlite3_system_errno(m_db))
                                                        : IndexFailure::Other;
    throw IndexError(m_fileName, what + ": " + sqlite3_errmsg(m_db), failure);
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const std::string& sql) : m_db(db) {
    if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
        db.Fail("cannot read the index");
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_db.Fail("cannot read the index");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's string may go
    // away before Step.
    if (sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK)
        m_db.Fail("cannot read the index");
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_db.Fail("cannot use the index");
    return false;
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

void SqliteStatement::Reset() {
    // The result is ignored because it repeats a failure that Step has already raised. Resetting
    // alone would keep the old parameter values; clearing sets them to NULL.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::Real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

std::string SqliteStatement::Text(int column) const {
    // The text is asked for before its length, as this call may convert the value and so change
    // its byte count. NULL becomes an empty string.
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(m_statement, column))) : std::string();
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : m_db(db) {
    // IMMEDIATE takes the write lock at once, so two writers wait for each
    // other at the start rather than failing at their first write.
    db.Exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    // The result is dropped, as a destructor must not raise.
    if (m_open)
        sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::Commit() {
    m_db.Exec("COMMIT");
    // Reached once COMMIT has succeeded; if it raises, m_open stays true and the destructor rolls
    // back.
    m_open = false;
}

} // namespace archive
