/*
 * Keeps the chosen folders in a plain text file. Reading skips lines that aren't absolute paths,
 * and saving writes a second file beside the first and renames it into place, so a reader sees
 * either the old list or the new one.
 */
#include "archive/chosen_folders.h"

#include "archive/index_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace archive {

std::string ChosenFoldersFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A variable set but empty counts as not set; with neither variable the path starts at
    // "./.config".
    const std::string base =
        config && *config ? std::string(config) : std::string(home && *home ? home : ".") + "/.config";
    return base + "/corvanta/archive-folders";
}

std::vector<std::string> ChosenFolders() {
    std::ifstream in(ChosenFoldersFile());
    std::vector<std::string> folders;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '/')
            folders.push_back(line);
    return folders;
}

void SaveChosenFolders(const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    const fs::path file = ChosenFoldersFile();
    const fs::path made = file.string() + ".new";
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    {
        std::ofstream out(made, std::ios::trunc);
        // A name holding a line break would read back as two entries, so it is left out.
        for (const std::string& folder : folders)
            if (folder.find('\n') == std::string::npos)
                out << folder << "\n";
        // Buffered text may fail only when it is written out, so it is flushed before the check.
        out.flush();
        if (!out) {
            const int number = errno;
            throw IndexError(file.string(),
                             std::string("cannot write the list of folders: ") + std::strerror(number),
                             FailureOfErrno(number));
        }
    }
    fs::rename(made, file, error);
    if (error) {
        // The remove call overwrites error, so the reason the rename failed is copied first.
        const std::error_code failed = error;
        fs::remove(made, error);
        throw IndexError(file.string(), "cannot write the list of folders: " + failed.message(),
                         FailureOfErrno(failed.value()));
    }
}

} // namespace archive
