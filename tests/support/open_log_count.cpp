/*
 * Counts the log lines that are the name itself or a path ending in it; a log that cannot be read
 * gives 0.
 */
#include "tests/support/open_log.h"

#include <fstream>

namespace qrvtest {

int OpensOf(const std::string& logFile, const std::string& name) {
    std::ifstream log(logFile);
    int count = 0;
    for (std::string line; std::getline(log, line);)
        if (line == name || line.ends_with("/" + name))
            ++count;
    return count;
}

} // namespace qrvtest
