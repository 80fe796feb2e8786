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
