# Install step: after a live install, rebuild the MIME database from the
# installed type definitions and the desktop entries' MIME cache, so that
# file managers know .qrp files and offer the viewer for them at once.
# A staging install (DESTDIR set, as cpack and package builds do) is left
# alone: the package's maintainer scripts refresh the target system instead.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()

function(qrv_refresh tool folder)
    find_program(tool_path ${tool} NO_CACHE)
    if(NOT tool_path OR NOT IS_DIRECTORY "${folder}")
        return()
    endif()
    message(STATUS "Refreshing: ${tool} ${folder}")
    execute_process(COMMAND "${tool_path}" "${folder}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(WARNING "${tool} ${folder} failed (${result})")
    endif()
endfunction()

set(datadir "${CMAKE_INSTALL_PREFIX}/${QRV_INSTALL_DATADIR}")
qrv_refresh(update-mime-database "${datadir}/mime")
qrv_refresh(update-desktop-database "${datadir}/applications")
