#include "archive/xapian_failure.h"

#include <xapian.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace archive {

IndexFailure FailureOfXapian(const Xapian::Error& error, IndexFailure otherwise) {
    // Xapian's errors have no virtual functions: they name their class.
    if (std::strcmp(error.get_type(), "DatabaseCorruptError") == 0)
        return IndexFailure::Damaged;
    if (std::strcmp(error.get_type(), "DatabaseLockError") == 0)
        return IndexFailure::Busy;
    // Xapian keeps the system's error number to itself and gives its text,
    // worded as strerror words it: its own, or, for an error met while
    // handling another, in parentheses within its message.
    const char* system = error.get_error_string();
    const std::string description = error.get_description();
    for (int number : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT}) {
        const std::string text = std::strerror(number);
        if ((system && text == system) || description.find("(" + text + ")") != std::string::npos)
            return FailureOfErrno(number, otherwise);
    }
    return otherwise;
}

} // namespace archive
