# Storage benchmarks: codec speed (page list and stream against a plain
# loop), opening and fetching in reports of many pages, the first page of a
# report straight from disk (cold start), and peak memory while
# reading a large report (QRV_BENCH_BIG_REPORT=1 for about 1 GB), and qrptool
# extract of a near, a middle and the last page of 100,000.
if(NOT TARGET qrv_test_support)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_BINARY_DIR}/tests/support)
endif()
add_library(storage_bench_reports STATIC ${CMAKE_CURRENT_SOURCE_DIR}/storage/bench_reports.cpp)
target_link_libraries(storage_bench_reports PUBLIC storage qrv_test_support)
set_target_properties(storage_bench_reports PROPERTIES AUTOMOC OFF)
qrv_add_benchmark(storage_bench
    ${CMAKE_CURRENT_SOURCE_DIR}/storage/codec_bench.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/storage/page_list_bench.cpp
    LIBS storage_bench_reports benchmark::benchmark_main)
qrv_add_benchmark(storage_cold_start_bench ${CMAKE_CURRENT_SOURCE_DIR}/storage/cold_start_bench.cpp
    LIBS storage_bench_reports benchmark::benchmark_main)
qrv_add_benchmark(storage_memory_bench ${CMAKE_CURRENT_SOURCE_DIR}/storage/memory_bench.cpp
    LIBS storage_bench_reports)
qrv_add_benchmark(storage_extract_bench ${CMAKE_CURRENT_SOURCE_DIR}/storage/extract_bench.cpp
    LIBS storage_bench_reports)
target_compile_definitions(storage_extract_bench PRIVATE QRPTOOL_PATH="$<TARGET_FILE:qrptool>")
add_dependencies(storage_extract_bench qrptool)
add_executable(make-small-report ${CMAKE_CURRENT_SOURCE_DIR}/storage/make_small_report.cpp)
target_link_libraries(make-small-report PRIVATE storage_bench_reports)
