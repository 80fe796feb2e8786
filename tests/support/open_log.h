#pragma once

// The open log (open_log.cpp): a shared library that records every file a
// process opens, by the name given, in the file QRVTEST_OPEN_LOG names. A
// test program linked with it can call QrvTestOpenLogLinked(), which keeps
// the library among those it loads.

#include <string>

extern "C" int QrvTestOpenLogLinked();

namespace qrvtest {

// How many times the log at logFile says the file called name (by itself
// or at the end of a path) was opened.
int OpensOf(const std::string& logFile, const std::string& name);

} // namespace qrvtest
