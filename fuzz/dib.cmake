qrv_add_fuzzer(dib_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/dib/dib_fuzzer.cpp emf_dib)
