# Runs PROGRAM with --help and --version as from a shell with no display at all: both must answer
# on standard output and exit 0, where a window program would abort on the missing display.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})

function(expect_answer option pattern)
    execute_process(COMMAND ${PROGRAM} ${option} RESULT_VARIABLE status OUTPUT_VARIABLE out
                    ERROR_VARIABLE err TIMEOUT 60)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${option} ended with ${status}:\n${out}${err}")
    endif()
    if(NOT out MATCHES "${pattern}")
        message(FATAL_ERROR "${option} printed no line matching '${pattern}':\n${out}${err}")
    endif()
endfunction()

expect_answer(--help "--data-dir <DIR> +Folder of the settings file")
expect_answer(--version "^Veltrim ${VERSION}\n")
