/*
 * Starts a throwaway PostgreSQL server, hands out numbered databases on it and removes it again.
 * The constructor goes through finding the programs, making a folder, initdb and pg_ctl; the first
 * step that fails leaves its reason in m_problem and m_pid at 0. Databases are made through
 * one-shot libpq connections to the socket in m_folder, so they need a server that has started.
 * The destructor stops the process before deleting the folder it works in.
 */
#include "tests/archive/pg_test_server.h"

#include <libpq-fe.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glob.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace archivetest {

namespace {

constexpr int Port = 5432; // only names the socket file in the server's own folder

// The newest installed server's programs (Debian keeps them per version).
std::string ServerBin() {
    glob_t found{};
    std::string bin;
    // glob sorts its matches, so with 14 and 15 installed the last one is 15's. No match leaves
    // bin empty, which Start reports as no server installed.
    if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        bin = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path();
    globfree(&found);
    return bin;
}

// The user the server runs as: ourselves, or an unprivileged one under root.
const passwd* ServerUser() {
    if (geteuid() != 0)
        return getpwuid(geteuid());
    if (const passwd* user = getpwnam("postgres"))
        return user;
    return getpwnam("nobody");
}

// Runs a program as the server's user; its output goes to log. True on exit 0.
bool RunAs(const passwd* user, const std::vector<std::string>& argv, const std::string& log) {
    std::fflush(nullptr); // the child must not write our buffered output again
    pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user id is no longer root's, the process may not change
        // its group.
        if (geteuid() == 0 && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0))
            _exit(126);
        std::FILE* out = std::freopen(log.c_str(), "a", stdout);
        if (out)
            dup2(fileno(out), STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and static destructors
        // copied from the parent.
        _exit(127);
    }
    int status = 0;
    // A failed fork and a child ended by a signal both count as failure.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadLog(const std::string& log) {
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the end, where the error usually is: of 1000 bytes the first 400 are dropped.
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

} // namespace

PgTestServer::PgTestServer() {
    Start();
}

bool PgTestServer::Start() {
    std::string bin = ServerBin();
    const passwd* user = ServerUser();
    if (bin.empty() || !user) {
        m_problem =
            bin.empty() ? "no PostgreSQL server installed (/usr/lib/postgresql/*/bin)" : "no user to run it";
        return false;
    }
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/qrv-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        m_problem = "cannot make a folder for the server";
        return false;
    }
    m_folder = pattern;
    // Without root the folder already belongs to the server's user, so a failed chown matters only
    // under root.
    if (chown(m_folder.c_str(), user->pw_uid, user->pw_gid) != 0 && geteuid() == 0) {
        m_problem = "cannot give the server's folder to " + std::string(user->pw_name);
        return false;
    }
    std::string data = m_folder + "/data", log = m_folder + "/server.log";
    if (!RunAs(user,
               {bin + "/initdb", "-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--no-sync",
                "--locale=C.UTF-8"},
               log)) {
        m_problem = "initdb failed: " + ReadLog(log);
        return false;
    }
    // The empty listen_addresses turns TCP off, so the fixed port cannot clash with another
    // server's. Durability is traded for speed, as the data is thrown away.
    std::string options =
        "-k " + m_folder + " -p " + std::to_string(Port) +
        " -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    if (!RunAs(user, {bin + "/pg_ctl", "-D", data, "-l", log, "-w", "-t", "60", "-o", options, "start"},
               log)) {
        m_problem = "pg_ctl start failed: " + ReadLog(log);
        return false;
    }
    // The first line of postmaster.pid is the server's process id; -w above made pg_ctl wait for
    // the start.
    std::ifstream pidFile(data + "/postmaster.pid");
    pidFile >> m_pid;
    if (m_pid <= 0)
        m_problem = "the server left no pid";
    return m_pid > 0;
}

PgTestServer::~PgTestServer() {
    // The check above 0 matters, as kill with pid 0 would signal the tests' own process group.
    // pg_ctl started the server, so it is polled with signal 0, not waited for as a child.
    if (m_pid > 0 && kill(m_pid, SIGINT) == 0) {
        // A fast shutdown: the server ends its sessions and stops.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (kill(m_pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (kill(m_pid, 0) == 0)
            kill(m_pid, SIGKILL);
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

std::string PgTestServer::Uri(const std::string& database) const {
    // The part before the database is empty and host holds a folder, which makes libpq use the
    // Unix socket there.
    return "postgresql:///" + database + "?host=" + m_folder + "&port=" + std::to_string(Port) +
           "&user=postgres";
}

std::string PgTestServer::NewDatabase(int segmentPages) {
    std::string name = "archive_" + std::to_string(++m_databases);
    PgExecute(Uri("postgres"), "CREATE DATABASE " + name);
    if (segmentPages > 0)
        PgExecute(Uri("postgres"),
                  "ALTER DATABASE " + name + " SET corvanta.segment_pages = " + std::to_string(segmentPages));
    return Uri(name);
}

void PgExecute(const std::string& uri, const std::string& sql) {
    PGconn* connection = PQconnectdb(uri.c_str());
    PGresult* result = PQexec(connection, sql.c_str());
    bool done = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    // Copied here because PQfinish frees the connection's message. After a failed connection the
    // result is null, which PQresultStatus reports as a fatal error.
    std::string message = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!done)
        throw std::runtime_error(uri + ": " + message);
}

PgTestServer& SharedPgServer() {
    // Built on the first call and destroyed at program exit; a failed start is kept, not tried
    // again.
    static PgTestServer server;
    return server;
}

} // namespace archivetest
