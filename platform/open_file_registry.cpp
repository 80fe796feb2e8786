/*
 * Counts the holds on each file in one process-wide map behind one mutex. An entry stays in the
 * map only while its count is above zero, so being present means being held.
 */
#include "platform/open_file_registry.h"

#include <map>
#include <mutex>
#include <sys/stat.h>

namespace platform {

namespace OpenFileRegistry {
namespace {

struct Holds {
    int count = 0;
    bool exclusive = false;
};

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<FileId, Holds>& Registry() {
    static std::map<FileId, Holds> registry;
    return registry;
}

} // namespace

bool Acquire(FileId id, Sharing sharing) {
    std::lock_guard guard(RegistryMutex());
    // Adds an entry with count 0 for a new file; a refusal needs a count above 0, so it never
    // leaves an empty entry behind.
    auto& holds = Registry()[id];
    if (holds.count > 0 && (holds.exclusive || sharing == Sharing::Exclusive))
        return false;
    ++holds.count;
    holds.exclusive = sharing == Sharing::Exclusive;
    return true;
}

void Release(FileId id) {
    std::lock_guard guard(RegistryMutex());
    auto it = Registry().find(id);
    if (it != Registry().end() && --it->second.count <= 0)
        Registry().erase(it);
}

bool IsHeld(FileId id) {
    std::lock_guard guard(RegistryMutex());
    return Registry().count(id) != 0;
}

bool IsPathHeld(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a link to a held file counts as held.
    if (::stat(path.c_str(), &info) != 0)
        return false;
    return IsHeld(FileId{info.st_dev, info.st_ino});
}

} // namespace OpenFileRegistry

} // namespace platform
