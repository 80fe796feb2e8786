# qrptool's salvage scanner, which reads damaged reports byte by byte.
qrv_add_fuzzer(salvage_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/tools/salvage_fuzzer.cpp storage platform_base)
target_sources(salvage_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/tools/salvage_scan.cpp)
