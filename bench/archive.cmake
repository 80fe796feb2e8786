# Archive index benchmarks (programs printing figures) on a corpus of
# distinct text-heavy reports (make-archive-corpus, bench/archive/
# archive_corpus.h): archive_bench measures qrptool index on 1, 2 and 4
# workers (pages per second, index bytes per page) and qrptool search end to
# end (median and 95th percentile per kind of query) on each store: the
# default Xapian index, SQLite and a PostgreSQL server of the benchmark's own
# (the tests' server helper).
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_LIBPQ REQUIRED IMPORTED_TARGET libpq)

add_library(archive_bench_corpus STATIC ${CMAKE_CURRENT_SOURCE_DIR}/archive/archive_corpus.cpp)
target_link_libraries(archive_bench_corpus PUBLIC archive storage emf_recorder Qt6::Gui)
set_target_properties(archive_bench_corpus PROPERTIES AUTOMOC OFF)

add_executable(make-archive-corpus ${CMAKE_CURRENT_SOURCE_DIR}/archive/make_archive_corpus.cpp)
target_link_libraries(make-archive-corpus PRIVATE archive_bench_corpus)

add_executable(archive_bench ${CMAKE_CURRENT_SOURCE_DIR}/archive/archive_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/archive/pg_test_server.cpp)
target_link_libraries(archive_bench PRIVATE archive_bench_corpus PkgConfig::BENCH_LIBPQ)
target_compile_definitions(archive_bench PRIVATE QRPTOOL_PATH="$<TARGET_FILE:qrptool>"
    MAKE_CORPUS_PATH="$<TARGET_FILE:make-archive-corpus>")
add_dependencies(archive_bench qrptool make-archive-corpus)

# The PostgreSQL index on distinct text-heavy pages: storing, and each kind
# of query (Google Benchmark; --pages=N).
qrv_add_benchmark(archive_postgres_bench ${CMAKE_CURRENT_SOURCE_DIR}/archive/postgres_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/archive/pg_test_server.cpp
    LIBS archive PkgConfig::BENCH_LIBPQ)

# qrptool search's start: a search end to end on a small index, median and
# 95th percentile, beside QRPTOOL_BEFORE=PATH when given (Google Benchmark).
qrv_add_benchmark(search_start_bench ${CMAKE_CURRENT_SOURCE_DIR}/archive/search_start_bench.cpp
    LIBS archive_bench_corpus)
target_compile_definitions(search_start_bench PRIVATE QRPTOOL_PATH="$<TARGET_FILE:qrptool>")
add_dependencies(search_start_bench qrptool)
