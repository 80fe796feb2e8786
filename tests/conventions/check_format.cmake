# Checks that every C++ source under ROOT is formatted as .clang-format says.
# Run as: cmake -DROOT=<source dir> -DCLANG_FORMAT=<clang-format> -P check_format.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE sources "${ROOT}/*.h" "${ROOT}/*.cpp")
list(FILTER sources EXCLUDE REGEX "^${ROOT}/build/")
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${sources}
                RESULT_VARIABLE status ERROR_VARIABLE problems)
if(NOT status EQUAL 0)
    message("${problems}")
    message(FATAL_ERROR "format: files differ from .clang-format (run clang-format -i on them)")
endif()
message("format: every source follows .clang-format")
