# Storage fuzz targets: reading a saved report and fetching its pages, its
# header alone, and the page codec's decoder.
qrv_add_fuzzer(storage_report_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/storage/report_fuzzer.cpp storage)
qrv_add_fuzzer(storage_codec_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/storage/codec_fuzzer.cpp storage)
qrv_add_fuzzer(storage_report_header_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/storage/report_header_fuzzer.cpp storage)
# The salvage scan, which reads damaged reports byte by byte.
qrv_add_fuzzer(storage_salvage_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/storage/salvage_fuzzer.cpp storage)
