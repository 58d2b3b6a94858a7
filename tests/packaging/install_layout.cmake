# Installs the build folder BUILD_DIR into a scratch prefix and checks each file a desktop needs is
# where it looks for it, and that no test or benchmark program came along.
set(prefix ${SCRATCH}/prefix)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install ended with ${status}")
endif()

set(expected bin/veltrim-cli)
if(WITH_WINDOWS)
    list(APPEND expected bin/veltrim share/applications/veltrim.desktop
         share/icons/hicolor/scalable/apps/veltrim.svg)
endif()
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
list(SORT expected)
list(SORT installed)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed: ${installed}\nexpected: ${expected}")
endif()

# The desktop entry starts the program by the name it is installed under, with the icon's name.
if(WITH_WINDOWS)
    file(READ ${prefix}/share/applications/veltrim.desktop entry)
    if(NOT entry MATCHES "\nExec=veltrim\n" OR NOT entry MATCHES "\nIcon=veltrim\n")
        message(FATAL_ERROR "the desktop entry names another program or icon:\n${entry}")
    endif()
endif()
