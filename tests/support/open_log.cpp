// Preloaded into a qrptool process (LD_PRELOAD), or linked into a test
// program, to see how often a file is opened: with QRVTEST_OPEN_LOG=FILE
// set, every open(2) and openat(2) appends the name it was given, one per
// line, to FILE.

#include "tests/support/open_log.h"

#include <string>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

// Finds the next definition of open after this library's own. Calling open by name here would land
// in the wrapper below, which calls Log() again, without end.
OpenFunction RealOpen() {
    static auto real = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open"));
    return real;
}

void Log(const char* path) {
    const char* log = std::getenv("QRVTEST_OPEN_LOG");
    // Without the variable nothing is logged. The log's own name is skipped, compared as it is
    // spelled.
    if (log == nullptr || std::strcmp(log, path) == 0)
        return;
    // O_APPEND puts each line at the end even when several processes share the log. If this open
    // fails, the caller's own still goes ahead.
    int fd = RealOpen()(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::string line = std::string(path) + "\n";
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
}

mode_t ModeOf(int flags, va_list& arguments) {
    // Callers pass a mode only with these flags, and reading an argument that was not passed is
    // undefined. O_TMPFILE includes the bit of O_DIRECTORY, so the whole mask is compared: a plain
    // O_DIRECTORY open has no mode.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

int QrvTestOpenLogLinked() {
    return 1;
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    // Logged before the real call, so attempts that fail are counted too.
    Log(path);
    return RealOpen()(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    Log(path);
    static auto real = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open64"));
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    // Only the name is logged, not the folder it is relative to.
    Log(path);
    static auto real = reinterpret_cast<OpenAtFunction>(::dlsym(RTLD_NEXT, "openat"));
    return real(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    Log(path);
    static auto real = reinterpret_cast<OpenAtFunction>(::dlsym(RTLD_NEXT, "openat64"));
    return real(folder, path, flags, mode);
}

} // extern "C"
