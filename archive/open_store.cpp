/*
 * Works out which index on this machine a name stands for and opens it as SQLite or Xapian.
 * OpenLocalIndexStore decides by the name, by what is on the disk and by create, while the other
 * functions supply the default paths and the machine name.
 */
#include "archive/open_store.h"

#include "archive/sqlite_store.h"
#include "archive/xapian_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace archive {

namespace {

// Makes folder and the folders above it, as mkdir -p does.
void MakeFolders(const std::string& folder) {
    // Begins after the leading slash: for /a/b it makes /a, then finds no further slash, makes the
    // whole of /a/b and returns. A folder already there is passed over.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            const int number = errno;
            throw IndexError(part, std::string("cannot make the index's folder: ") + std::strerror(number),
                             FailureOfErrno(number, IndexFailure::CannotOpen));
        }
        if (slash == std::string::npos)
            return;
    }
}

std::string DataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // An XDG_DATA_HOME that is empty or not absolute counts as not set.
    return data && data[0] == '/'
               ? data
               : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.local/share";
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// An existing file (not a folder) is taken for SQLite, which says so when
// it is not a database; a new name by its ending.
bool NamesSqliteFile(const std::string& path) {
    struct stat info;
    // What is on the disk outranks the ending: an existing folder named x.db is not taken for
    // SQLite.
    if (stat(path.c_str(), &info) == 0)
        return !S_ISDIR(info.st_mode);
    for (const char* ending : {".sqlite", ".sqlite3", ".db"})
        if (path.ends_with(ending))
            return true;
    return false;
}

} // namespace

std::string DefaultIndexFolder() {
    return DataFolder() + "/corvanta/index.xapian";
}

std::string OlderDefaultIndexFile() {
    return DataFolder() + "/corvanta/index.sqlite";
}

std::string MachineName() {
    char name[256] = {};
    // The last byte of the zeroed buffer is never offered, so the name is terminated even if it
    // was cut short.
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

std::unique_ptr<IndexStore> OpenLocalIndexStore(const std::string& db, bool create, const WriteWait& wait) {
    if (!db.empty() && NamesSqliteFile(db))
        return OpenSqliteStore(db, MachineName(), create);
    std::string folder = db.empty() ? DefaultIndexFolder() : db;
    if (db.empty() && !create && !archive::IsXapianIndex(folder) && Exists(OlderDefaultIndexFile()))
        return OpenSqliteStore(OlderDefaultIndexFile(), MachineName(), false);
    // Cuts off the last part of the path, so only the folders above the default index are made
    // here.
    if (create && db.empty())
        MakeFolders(folder.substr(0, folder.rfind('/')));
    return archive::OpenXapianStore(folder, MachineName(), create, wait);
}

} // namespace archive
