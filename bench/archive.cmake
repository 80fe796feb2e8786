# Archive index benchmarks (programs printing figures): pages indexed per
# second by qrptool index on one and on two workers over an archive of
# text-heavy reports, with the index's size per page; and search latency on
# an index of a million pages, in SQLite and in a PostgreSQL server of the
# benchmark's own (the tests' server helper).
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_LIBPQ REQUIRED IMPORTED_TARGET libpq)

add_executable(archive_index_bench ${CMAKE_CURRENT_SOURCE_DIR}/archive/index_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/archive/pg_test_server.cpp)
target_link_libraries(archive_index_bench PRIVATE tools_bench_reports archive PkgConfig::BENCH_LIBPQ)
target_compile_definitions(archive_index_bench PRIVATE QRPTOOL_PATH="$<TARGET_FILE:qrptool>")
add_dependencies(archive_index_bench qrptool)

add_executable(archive_search_bench ${CMAKE_CURRENT_SOURCE_DIR}/archive/search_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/archive/pg_test_server.cpp)
target_link_libraries(archive_search_bench PRIVATE archive PkgConfig::BENCH_LIBPQ)

# The PostgreSQL index on distinct text-heavy pages: storing, and each kind
# of query (Google Benchmark; --pages=N).
qrv_add_benchmark(archive_postgres_bench ${CMAKE_CURRENT_SOURCE_DIR}/archive/postgres_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/archive/pg_test_server.cpp
    LIBS archive PkgConfig::BENCH_LIBPQ)
