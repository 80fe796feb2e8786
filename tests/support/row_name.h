// Rows of a test table print as their name wherever GoogleTest shows a
// parameter (the test list, a failure message) instead of as the row's raw
// bytes. Declare QRV_ROW_PRINTS_NAME(Row) beside a row type with a `name`.
#pragma once

#include <ostream>

#define QRV_ROW_PRINTS_NAME(Row)                                                                             \
    inline void PrintTo(const Row& row, std::ostream* os) {                                                  \
        *os << row.name;                                                                                     \
    }
