#include "archive/xapian_failure.h"

#include <xapian.h>

#include <cerrno>
#include <cstring>

namespace archive {

IndexFailure FailureOfXapian(const Xapian::Error& error, IndexFailure otherwise) {
    // Xapian's errors have no virtual functions: they name their class.
    if (std::strcmp(error.get_type(), "DatabaseCorruptError") == 0)
        return IndexFailure::Damaged;
    if (std::strcmp(error.get_type(), "DatabaseLockError") == 0)
        return IndexFailure::Busy;
    // Xapian keeps the system's error number to itself and gives its text,
    // which strerror words alike.
    const char* system = error.get_error_string();
    if (!system)
        return otherwise;
    for (int number : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT})
        if (std::strcmp(system, std::strerror(number)) == 0)
            return FailureOfErrno(number, otherwise);
    return otherwise;
}

} // namespace archive
