// Preloaded into qrptool by the interruption tests (LD_PRELOAD) to stand in
// for what a test cannot arrange otherwise:
//   QRVTEST_HOLD_IN_FSYNC=MARKER  fsync creates MARKER and waits a minute, so
//                                 that a signal finds the output half-made;
//   QRVTEST_FULL_FOLDER=DIR       every write to a file under DIR fails with
//                                 ENOSPC, as on a full disk.

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool UnderFullFolder(int fd) {
    const char* folder = std::getenv("QRVTEST_FULL_FOLDER");
    if (!folder)
        return false;
    char path[PATH_MAX];
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    std::string prefix = std::string(folder) + "/";
    return length > 0 && std::string(path, size_t(length)).rfind(prefix, 0) == 0;
}

} // namespace

extern "C" int fsync(int fd) {
    static auto next = Next<int (*)(int)>("fsync");
    if (const char* marker = std::getenv("QRVTEST_HOLD_IN_FSYNC")) {
        ::close(::open(marker, O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        ::sleep(60);
    }
    return next(fd);
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (UnderFullFolder(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return next(fd, buffer, count);
}
