qrv_add_fuzzer(player_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/player/player_fuzzer.cpp emf_player)
