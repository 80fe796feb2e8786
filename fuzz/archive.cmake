# Archive fuzz targets: a page's compressed fields in a Xapian shard.
qrv_add_fuzzer(archive_page_data_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/archive/page_data_fuzzer.cpp archive)
