/*
 * Makes uniquely named files in the temporary directory, either closed and left under their name
 * for the caller to delete, or open with the name already removed.
 */
#include "platform/temp_file.h"

#include "platform/exceptions.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::string TempDirectory() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = dir && *dir ? dir : "/tmp";
    // Drops trailing slashes, so "/var/tmp//" becomes "/var/tmp", but keeps a lone "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

namespace {

// Makes the file; returns its descriptor and leaves its name in name.
int CreateUnique(const std::string& prefix, std::string& name) {
    std::string pattern = TempDirectory() + "/" + prefix + "XXXXXX";
    std::vector<char> chars(pattern.begin(), pattern.end());
    chars.push_back('\0');
    // mkostemp writes the chosen characters over the Xs, so it needs a writable, zero-terminated
    // copy.
    int fd = ::mkostemp(chars.data(), O_CLOEXEC);
    if (fd < 0)
        throw EFCreateError(pattern);
    name = chars.data();
    return fd;
}

} // namespace

std::string MakeTempFile(const std::string& prefix) {
    std::string name;
    ::close(CreateUnique(prefix, name));
    return name;
}

UnlinkedTempFile MakeUnlinkedTempFile(const std::string& prefix) {
    UnlinkedTempFile file;
    file.fd = CreateUnique(prefix, file.name);
    ::unlink(file.name.c_str());
    return file;
}

} // namespace platform
