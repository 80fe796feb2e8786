/*
 * Reads, writes and names what makes up a Xapian index's folder. The format file decides which
 * shard folders count, and an empty list from ReadShardFolders stands for "no index here".
 * MakeIndexFolder creates the shards first and then has WriteShardFolders name them, so the file
 * does not list a shard before it exists. Both the present format file and the first version's are
 * read, but only the present one is written.
 */
#include "archive/xapian_index_folder.h"

#include "archive/index_store.h"
#include "archive/xapian_failure.h"

#include <xapian.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace archive {

namespace {

namespace fs = std::filesystem;

// Version 2 may keep pages compressed with a dictionary of their shard
// (archive/xapian_page_data.h). Its format file has a name of its own, so
// that a qrptool that reads version 1 alone finds no index there, and
// refuses to make one in a folder that holds another's.
constexpr const char* FormatFile = "index-format";
constexpr const char* FormatLead = "corvanta archive index, Xapian, version ";
constexpr int FormatVersion = 2;
const std::string FormatLine = FormatLead + std::to_string(FormatVersion);
constexpr const char* FirstFormatFile = "corvanta-index";
constexpr const char* FirstFormatLine = "corvanta archive index, Xapian, version 1";
constexpr const char* ShardLine = "shard: ";
constexpr size_t MaxShards = 64;

// A shard's folder name: "shard-N" or "shard-N.G" (G counts compactions).
bool IsShardName(const std::string& name) {
    // Only digits and dots may follow the prefix, so a name read from the format file has no slash
    // and stays directly inside the index's folder.
    if (!name.starts_with("shard-") || name.size() > 40)
        return false;
    return name.find_first_not_of("0123456789.", 6) == std::string::npos && name.size() > 6;
}

// Refuses the index of a newer qrptool, whose format file this one would
// otherwise take for no index at all (and replace).
void CheckNotNewer(const std::string& folder, const std::string& line) {
    if (!line.starts_with(FormatLead))
        return;
    const std::string version = line.substr(std::string(FormatLead).size());
    // Nine digits at most (999999999) fit an int, so stoi below cannot overflow.
    if (version.empty() || version.size() > 9 || version.find_first_not_of("0123456789") != std::string::npos)
        return;
    if (std::stoi(version) > FormatVersion)
        throw IndexError(folder, "the index was made by a newer qrptool (format version " + version + ")",
                         IndexFailure::NewerVersion);
}

} // namespace

std::vector<std::string> ReadShardFolders(const std::string& folder) {
    std::ifstream file(folder + "/" + FormatFile);
    std::string line;
    // The first version's file is looked at only when the present one cannot be opened, so the
    // present one wins where both exist.
    if (!file.is_open()) {
        file.open(folder + "/" + FirstFormatFile);
        if (!std::getline(file, line) || line != FirstFormatLine)
            return {};
    } else {
        if (!std::getline(file, line))
            return {};
        CheckNotNewer(folder, line);
        if (line != FormatLine)
            return {};
    }
    std::vector<std::string> shards;
    // Lets one shard more than MaxShards in before stopping, so that the check at the end can tell
    // 64 shards from too many.
    while (std::getline(file, line) && shards.size() <= MaxShards) {
        // The min keeps substr from throwing on a line shorter than the lead; such a line then
        // fails the test below.
        std::string name = line.substr(std::min(line.size(), std::string(ShardLine).size()));
        // One bad line voids the whole list, rather than giving an index with a shard left out.
        if (!line.starts_with(ShardLine) || !IsShardName(name))
            return {};
        shards.push_back(folder + "/" + name);
    }
    return shards.size() <= MaxShards ? shards : std::vector<std::string>{};
}

void WriteShardFolders(const std::string& folder, const std::vector<std::string>& shards) {
    std::string temporary = folder + "/" + FormatFile + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << FormatLine << "\n";
        // Only the last part of each path is written, so the index's folder can be moved or
        // renamed.
        for (const std::string& shard : shards)
            file << ShardLine << fs::path(shard).filename().string() << "\n";
        // Flushed so that a full disk shows in the stream's state before the rename; the block's
        // end then closes the file.
        file.flush();
        if (!file) {
            // Taken first, as building the message could change errno.
            const int number = errno;
            throw IndexError(folder, "cannot write the index's format file " + temporary,
                             FailureOfErrno(number));
        }
    }
    std::error_code error;
    fs::rename(temporary, folder + "/" + FormatFile, error);
    if (error)
        throw IndexError(folder, "cannot write the index's format file: " + error.message(),
                         FailureOfErrno(error.value()));
    // Removed only after the rename, so that a format file is there throughout. A failure is
    // ignored: the new file is read first anyway.
    fs::remove(folder + "/" + FirstFormatFile, error); // the index is of this version from now on
}

bool IsFirstVersion(const std::string& folder) {
    std::error_code error;
    // With no present format file, a list that is not empty can only have come from the first
    // version's.
    return !fs::exists(folder + "/" + FormatFile, error) && !ReadShardFolders(folder).empty();
}

// The parent folder must exist, and shards must be from 1 to 64: a format file naming none, or
// more, reads back as no index.
std::vector<std::string> MakeIndexFolder(const std::string& folder, int shards) {
    std::error_code error;
    fs::create_directory(folder, error);
    if (error)
        throw IndexError(folder, "cannot make the index's folder: " + error.message(),
                         FailureOfErrno(error.value(), IndexFailure::CannotOpen));
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // Shard folders and format files (also a ".new" one) may be left from a making cut short,
        // and do not stop another try.
        if (!IsShardName(name) && !name.starts_with(FormatFile) && !name.starts_with(FirstFormatFile))
            throw IndexError(folder, "the folder holds other files; an index needs a folder of its own",
                             IndexFailure::NotAnIndex);
    }
    std::vector<std::string> made;
    try {
        for (int shard = 0; shard < shards; ++shard) {
            made.push_back(folder + "/shard-" + std::to_string(shard));
            // The temporary closes the database at once, which releases its write lock.
            Xapian::WritableDatabase(made.back(), Xapian::DB_CREATE_OR_OPEN | Xapian::DB_BACKEND_GLASS);
        }
    } catch (const Xapian::Error& error) {
        throw IndexError(folder, "cannot make the index: " + error.get_description(), FailureOfXapian(error));
    }
    WriteShardFolders(folder, made);
    return made;
}

// Counts up the number after the dot: shard-3 becomes shard-3.1, and shard-3.9 becomes shard-3.10.
std::string NextShardFolder(const std::string& shard) {
    size_t dot = shard.rfind('.');
    size_t slash = shard.rfind('/');
    // A dot before the last slash belongs to a parent folder: a.b/shard-3 becomes a.b/shard-3.1.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return shard + ".1";
    return shard.substr(0, dot + 1) + std::to_string(std::stoll(shard.substr(dot + 1)) + 1);
}

} // namespace archive
