#include "archive/open_store.h"

#include "archive/postgres_store.h"
#include "archive/sqlite_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace archive {

namespace {

// Makes folder and the folders above it, as mkdir -p does.
void MakeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw IndexError(part + ": cannot make the index's folder: " + std::strerror(errno));
        if (slash == std::string::npos)
            return;
    }
}

} // namespace

std::string DefaultIndexFile() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base = data && data[0] == '/'
                           ? data
                           : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.local/share";
    return base + "/corvanta/index.sqlite";
}

std::string MachineName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

std::unique_ptr<IndexStore> OpenIndexStore(const std::string& db, bool create) {
    if (IsPostgresUri(db))
        return OpenPostgresStore(db, MachineName(), create);
    std::string file = db.empty() ? DefaultIndexFile() : db;
    if (create && db.empty())
        MakeFolders(file.substr(0, file.rfind('/')));
    return OpenSqliteStore(file, MachineName(), create);
}

} // namespace archive
