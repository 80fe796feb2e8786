# qrptool benchmarks: rendering a text-heavy report to PDF on one and on more
# workers; render-vs-inkscape.sh compares the tool with inkscape on the same
# pages and uses make-text-heavy-report; svg-bounds.sh measures one page of a
# 1,000,000-character string rendered to SVG (time and peak memory).
add_library(tools_bench_reports STATIC ${CMAKE_CURRENT_SOURCE_DIR}/tools/text_heavy_report.cpp)
target_link_libraries(tools_bench_reports PUBLIC storage emf_recorder Qt6::Gui)
set_target_properties(tools_bench_reports PROPERTIES AUTOMOC OFF)

add_executable(make-text-heavy-report ${CMAKE_CURRENT_SOURCE_DIR}/tools/make_text_heavy_report.cpp)
target_link_libraries(make-text-heavy-report PRIVATE tools_bench_reports)

qrv_add_benchmark(tools_render_bench ${CMAKE_CURRENT_SOURCE_DIR}/tools/render_bench.cpp LIBS tools_bench_reports)
target_compile_definitions(tools_render_bench PRIVATE QRPTOOL_PATH="$<TARGET_FILE:qrptool>")
add_dependencies(tools_render_bench qrptool)

# The damaged report of the one-walk benchmark (see the program's comment).
add_executable(make-damaged-report ${CMAKE_CURRENT_SOURCE_DIR}/tools/make_damaged_report.cpp)
target_link_libraries(make-damaged-report PRIVATE qrv_test_support)

# The large damaged report of the salvage benchmark (see the program's comment).
add_executable(make-large-damaged-report ${CMAKE_CURRENT_SOURCE_DIR}/tools/make_large_damaged_report.cpp)
target_link_libraries(make-large-damaged-report PRIVATE qrv_test_support)
