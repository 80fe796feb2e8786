// The SQLite index file as qrptool finds it: a search or a look at the
// statistics reads it without changing a byte (an index the user cannot
// write is read as it stands), and a file that is not an index is refused by
// every command, untouched.

#include "tests/archive/archive_fixtures.h"
#include "tests/archive/archive_scenario.h"
#include "tests/support/qrp_builder.h"
#include "tests/tools/tool_runner.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace archive;

namespace archivetest {
namespace {

namespace fs = std::filesystem;

void MakeDatabase(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The file and whatever lies beside it, to tell that nothing was changed.
std::string Snapshot(const std::string& file) {
    Bytes bytes = qrvtest::ReadFile(file);
    std::string shot(bytes.begin(), bytes.end());
    for (const char* side : {"-wal", "-shm", "-journal"})
        if (fs::exists(file + side))
            shot += std::string("+") + side;
    return shot;
}

struct ForeignFile {
    const char* name;
    std::function<void(const std::string& file)> make;
    const char* message; // what every command says
};

QRV_ROW_PRINTS_NAME(ForeignFile)

class ForeignIndexFile : public testing::TestWithParam<ForeignFile> {};

TEST_P(ForeignIndexFile, IsRefusedUntouchedByEveryCommand) {
    qrvtest::TempFolder folder;
    std::string file = folder.File("given.db");
    GetParam().make(file);
    WriteStandardTree(folder.File("tree"));
    std::string before = Snapshot(file);
    for (const char* command :
         {"search --db given.db customer", "index --stats --db given.db", "index --db given.db tree"}) {
        if (std::string(GetParam().name) == "emptyFile" && std::string(command).starts_with("index --db"))
            continue; // an empty file is a database with nothing in it yet: indexing may fill it
        auto run = tooltest::RunQrptool(folder.Path(), command);
        // search follows grep: 2 for trouble
        EXPECT_EQ(run.status, std::string(command).starts_with("search") ? 2 : 1) << command;
        EXPECT_EQ(run.err, "qrptool: given.db: " + std::string(GetParam().message) + "\n") << command;
        EXPECT_EQ(Snapshot(file), before) << command;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignIndexFile,
    testing::Values(ForeignFile{"emptyFile", [](const std::string& file) { qrvtest::WriteFile(file, {}); },
                                "no index here yet; make one with qrptool index"},
                    ForeignFile{"textFile",
                                [](const std::string& file) { qrvtest::WriteFile(file, Bytes(2000, 'x')); },
                                "not an index: file is not a database"},
                    ForeignFile{"otherDatabase",
                                [](const std::string& file) {
                                    MakeDatabase(file, "CREATE TABLE contacts (name TEXT); "
                                                       "INSERT INTO contacts VALUES ('Ana')");
                                },
                                "not an index: the database holds other tables"}),
    [](const testing::TestParamInfo<ForeignFile>& info) { return std::string(info.param.name); });

// An index in a folder the user may read but not write (a shared archive,
// made by another account): searched and described as it is. Root writes
// anywhere, so then qrptool runs as nobody.
TEST(SqliteIndexFile, IsReadInAFolderTheUserCannotWrite) {
    qrvtest::TempFolder folder;
    WriteStandardTree(folder.File("tree"));
    fs::create_directories(folder.File("shared"));
    ASSERT_EQ(tooltest::RunQrptool(folder.Path(), "index --db shared/index.sqlite tree").status, 1);
    std::string index = folder.File("shared/index.sqlite");
    std::string before = Snapshot(index);
    chmod(folder.Path().c_str(), 0755);
    chmod(folder.File("shared").c_str(), 0555);
    chmod(index.c_str(), 0444);
    std::string as = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    auto run = [&](const std::string& args) {
        std::string command = "cd '" + folder.Path() + "' && " + as + "'" + QRPTOOL_PATH + "' " + args +
                              " >out.txt 2>&1; echo \" status $?\" >>out.txt";
        std::system(command.c_str());
        Bytes bytes = qrvtest::ReadFile(folder.File("out.txt"));
        return std::string(bytes.begin(), bytes.end());
    };
    chmod(folder.Path().c_str(), 0777); // out.txt is written there by nobody
    std::string search = run("search --db shared/index.sqlite periodo");
    EXPECT_NE(search.find("statements/march.qrp:2: "), std::string::npos) << search;
    EXPECT_NE(search.find(" status 0"), std::string::npos) << search;
    std::string stats = run("index --stats --db shared/index.sqlite");
    EXPECT_NE(stats.find("\nreports: 4\n"), std::string::npos) << stats;
    EXPECT_NE(stats.find(" status 0"), std::string::npos) << stats;
    EXPECT_EQ(Snapshot(index), before);
    chmod(folder.File("shared").c_str(), 0755);
}

} // namespace
} // namespace archivetest
