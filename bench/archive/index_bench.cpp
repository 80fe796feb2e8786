// archive_index_bench [REPORTS [PAGES]]: pages indexed per second by
// `qrptool index` with -j 1 and -j 2 over an archive of REPORTS reports
// (default 1,000) of PAGES text-heavy pages (default 100), into a new SQLite
// index each time, and into a PostgreSQL server of the benchmark's own (a new
// database each time) when one can be started; then the size of each index per page.
//
// The archive's reports are hard links to one report file, so that 100,000
// pages take 3 MB of disk rather than 3 GB; each path is opened and read on
// its own, as separate files are (all of them from the page cache).

#include "archive/open_store.h"
#include "bench/tools/text_heavy_report.h"
#include "tests/archive/pg_test_server.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace platform;
using namespace emf;
using namespace archive;

namespace {

namespace fs = std::filesystem;

double IndexSeconds(const std::string& folder, const std::string& db, int workers) {
    std::string command = "cd '" + folder + "' && '" + QRPTOOL_PATH + "' index --db '" + db + "' -j " +
                          std::to_string(workers) + " archive >/dev/null 2>&1";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (status != 0)
        std::fprintf(stderr, "archive_index_bench: qrptool index failed (%d)\n", status);
    return seconds.count();
}

void Measure(const std::string& folder, const std::string& label, const std::string& db, int workers,
             int64_t pages) {
    double seconds = IndexSeconds(folder, db, workers);
    IndexStats stats = OpenIndexStore(db, false)->Stats();
    std::printf(
        "%-11s -j %d: %7lld pages in %7.1f s = %6.0f pages/s; index %6.1f MiB, %5lld bytes per page\n",
        label.c_str(), workers, static_cast<long long>(stats.pages), seconds, double(pages) / seconds,
        double(stats.bytesOnDisk) / (1024 * 1024),
        static_cast<long long>(stats.pages ? stats.bytesOnDisk / stats.pages : 0));
}

} // namespace

int main(int argc, char** argv) {
    int reports = argc > 1 ? std::atoi(argv[1]) : 1000;
    int pages = argc > 2 ? std::atoi(argv[2]) : 100;
    if (reports < 1 || pages < 1) {
        std::fprintf(stderr, "usage: archive_index_bench [REPORTS [PAGES]]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    char pattern[] = "/tmp/qrv-index-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    std::string folder = pattern;
    fs::create_directories(folder + "/archive");
    WriteTextHeavyReport(folder + "/one.qrp", pages);
    for (int r = 0; r < reports; ++r)
        fs::create_hard_link(folder + "/one.qrp", folder + "/archive/report-" + std::to_string(r) + ".qrp");
    int64_t total = int64_t(reports) * pages;
    std::printf("archive: %d reports of %d text-heavy pages (%lld pages)\n", reports, pages,
                static_cast<long long>(total));
    for (int workers : {1, 2})
        Measure(folder, "SQLite", folder + "/index-" + std::to_string(workers) + ".sqlite", workers, total);
    archivetest::PgTestServer server;
    if (server.Running())
        for (int workers : {1, 2})
            Measure(folder, "PostgreSQL", server.NewDatabase(), workers, total);
    else
        std::printf("PostgreSQL: not measured (%s)\n", server.Problem().c_str());
    fs::remove_all(folder);
    return 0;
}
