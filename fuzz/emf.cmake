# EMF format fuzz targets: the record walk with every record's parser, and the
# header with the framing check. Plain C++, no Qt.
qrv_add_fuzzer(emf_records_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/emf/emf_records_fuzzer.cpp emf_format)
qrv_add_fuzzer(emf_header_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/emf/emf_header_fuzzer.cpp emf_format)
