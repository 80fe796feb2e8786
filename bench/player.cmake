qrv_add_benchmark(player_bench
    ${CMAKE_CURRENT_SOURCE_DIR}/player/player_bench.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/player/report_page.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/player/emf_page_writer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/player/heavy_pages.cpp
    LIBS emf_player)
target_compile_definitions(player_bench PRIVATE QRV_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared")
