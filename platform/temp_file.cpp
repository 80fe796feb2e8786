#include "platform/temp_file.h"

#include "platform/exceptions.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

std::string TempDirectory() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = dir && *dir ? dir : "/tmp";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string MakeTempFile(const std::string& prefix) {
    std::string pattern = TempDirectory() + "/" + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw EFCreateError(pattern);
    ::close(fd);
    return std::string(name.data());
}
