#pragma once

// A PostgreSQL server of the tests' own: initdb into a fresh folder under
// /tmp, pg_ctl start listening only on a Unix socket in that folder, stopped
// by its pid when the object goes. Run as root, the server runs as the
// postgres user (or nobody), as PostgreSQL will not run as root. When any
// step fails, Uri() is empty and Problem() says why, so tests can skip.

#include <string>
#include <sys/types.h>

namespace archivetest {

class PgTestServer {
public:
    PgTestServer();
    ~PgTestServer();
    PgTestServer(const PgTestServer&) = delete;
    PgTestServer& operator=(const PgTestServer&) = delete;

    bool Running() const { return m_pid > 0; }
    const std::string& Problem() const { return m_problem; }
    // A new, empty database on the server; its URI. With segmentPages,
    // the database seals that many pages at a time (archive/pg_sealing.h).
    std::string NewDatabase(int segmentPages = 0);
    // The server's process (for tests that stop and resume it).
    pid_t Pid() const { return m_pid; }

private:
    // Sets m_pid once the server runs; m_problem otherwise.
    bool Start();
    std::string Uri(const std::string& database) const;

    std::string m_folder;
    std::string m_problem;
    pid_t m_pid = 0;
    int m_databases = 0;
};

// The server shared by the tests of one test program (started on first use).
PgTestServer& SharedPgServer();

// Runs statements on the database at uri; raises std::runtime_error.
void PgExecute(const std::string& uri, const std::string& sql);

} // namespace archivetest
