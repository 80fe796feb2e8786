# Preview benchmark: from a Next-page key press to the new page painted, for
# a text-heavy page at page width in a 1920 x 1080 window (offscreen). It uses
# the preview tests' document fixture.
if(NOT TARGET preview_test_fixture)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/preview ${CMAKE_BINARY_DIR}/tests/preview)
endif()
qrv_add_benchmark(preview_bench ${CMAKE_CURRENT_SOURCE_DIR}/preview/next_page_bench.cpp
    LIBS preview preview_test_fixture)

# Find in the preview: the first hit and the count of a word in a 1,000-page
# text-heavy report (the report comes from the tools benchmarks' maker).
qrv_add_benchmark(find_bench ${CMAKE_CURRENT_SOURCE_DIR}/preview/find_bench.cpp
    LIBS preview preview_test_fixture tools_bench_reports)

# The interface thread's longest stall while the preview turns to a page whose
# playback takes seconds (a small main, not a Google Benchmark).
add_executable(heavy_page_stall_bench ${CMAKE_CURRENT_SOURCE_DIR}/preview/heavy_page_stall_bench.cpp)
target_link_libraries(heavy_page_stall_bench PRIVATE preview preview_test_fixture Qt6::Test)

# The interface thread's longest stall while the preview exports a long report
# to PDF, on a worker and on the interface thread (a small main).
add_executable(export_stall_bench ${CMAKE_CURRENT_SOURCE_DIR}/preview/export_stall_bench.cpp)
target_link_libraries(export_stall_bench PRIVATE preview preview_test_fixture Qt6::Test)
