// Which store --db names: the default Xapian index under $XDG_DATA_HOME
// (and the SQLite index an older qrptool left there, until the Xapian one is
// made), SQLite files by their content or a new file's name, and Xapian
// folders for everything else.

#include "archive/open_store.h"
#include "archive/xapian_store.h"
#include "tests/support/qrp_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace archivetest {
namespace {

namespace fs = std::filesystem;

enum class Store { Xapian, Sqlite };

struct ChoiceCase {
    const char* name;
    const char* db;       // relative to the test's folder; empty: the default
    bool create;          // index (true) or search
    bool olderDefault;    // an index.sqlite of an older qrptool in the data folder
    bool newDefault;      // the Xapian index in the data folder
    const char* existing; // a SQLite index of this name made before, or empty
    Store store;
    const char* opened; // the index opened, relative to the test's folder
};

bool IsSqliteFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char start[16] = {};
    return file.read(start, sizeof start) && std::string(start, 15) == "SQLite format 3";
}

class StoreChoice : public testing::TestWithParam<ChoiceCase> {
protected:
    void SetUp() override {
        const char* data = std::getenv("XDG_DATA_HOME");
        m_savedData = data ? std::optional<std::string>(data) : std::nullopt;
        setenv("XDG_DATA_HOME", m_folder.File("data").c_str(), 1);
        fs::create_directories(m_folder.File("data/corvanta"));
    }
    void TearDown() override {
        if (m_savedData)
            setenv("XDG_DATA_HOME", m_savedData->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    qrvtest::TempFolder m_folder;
    std::optional<std::string> m_savedData;
};

TEST_P(StoreChoice, OpensTheIndexDbNames) {
    const ChoiceCase& row = GetParam();
    if (row.olderDefault)
        archive::OpenIndexStore(m_folder.File("data/corvanta/index.sqlite"), true);
    if (row.newDefault)
        archive::OpenIndexStore(m_folder.File("data/corvanta/index.xapian"), true);
    if (row.existing[0]) { // made as SQLite, then renamed
        archive::OpenIndexStore(m_folder.File(row.existing) + ".sqlite", true);
        fs::rename(m_folder.File(row.existing) + ".sqlite", m_folder.File(row.existing));
    }
    std::string db = row.db[0] ? m_folder.File(row.db) : "";
    std::string opened = m_folder.File(row.opened);
    EXPECT_EQ(archive::OpenIndexStore(db, row.create)->Name(), opened);
    if (row.store == Store::Xapian)
        EXPECT_TRUE(archive::IsXapianIndex(opened)) << opened;
    else
        EXPECT_TRUE(IsSqliteFile(opened)) << opened;
}

const ChoiceCase ChoiceCases[] = {
    {"DefaultIsXapian", "", true, false, false, "", Store::Xapian, "data/corvanta/index.xapian"},
    {"OlderDefaultIsSearchedUntilTheNewOneIsMade", "", false, true, false, "", Store::Sqlite,
     "data/corvanta/index.sqlite"},
    {"IndexingMakesTheNewDefault", "", true, true, false, "", Store::Xapian, "data/corvanta/index.xapian"},
    {"NewDefaultIsSearchedOnceMade", "", false, true, true, "", Store::Xapian, "data/corvanta/index.xapian"},
    {"NewSqliteName", "mine.sqlite", true, false, false, "", Store::Sqlite, "mine.sqlite"},
    {"NewDbName", "mine.db", true, false, false, "", Store::Sqlite, "mine.db"},
    {"SqliteFileOfAnyName", "old-index", false, false, false, "old-index", Store::Sqlite, "old-index"},
    {"OlderDefaultNamed", "data/corvanta/index.sqlite", false, true, true, "", Store::Sqlite,
     "data/corvanta/index.sqlite"},
    {"NewFolder", "archive-index", true, false, false, "", Store::Xapian, "archive-index"},
};

INSTANTIATE_TEST_SUITE_P(Dbs, StoreChoice, testing::ValuesIn(ChoiceCases),
                         [](const testing::TestParamInfo<ChoiceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(XapianIndexFolder, AFolderOfOtherFilesIsNotTakenOver) {
    qrvtest::TempFolder folder;
    std::ofstream(folder.File("notes.txt")) << "mine\n";
    try {
        archive::OpenIndexStore(folder.Path(), true);
        ADD_FAILURE() << "made an index in a folder of other files";
    } catch (const archive::IndexError& error) {
        EXPECT_NE(std::string(error.what()).find(folder.Path() + ": the folder holds other files"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(folder.File("shard-0")));
}

} // namespace
} // namespace archivetest
