# Fails when a source file includes a header against the direction of the engine's layers:
#   core <- balance <- acquisition, toolkit <- config, display, weights, annotations <- job <- app,
#   report <- cli
# A file of a layer may include its own folder and the folders of the layers it links. A window
# file (one that includes a Qt header) may include any engine or window header but the
# command-line tool's; an engine file never includes a window header.
#
# cmake -DSOURCE_DIR=<folder holding core/, balance/, ...> -P include_layers.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "Give the source folder: -DSOURCE_DIR=...")
endif()

set(allowed_core core)
set(allowed_balance core balance)
set(allowed_acquisition core balance acquisition)
set(allowed_toolkit core balance toolkit)
set(allowed_config core balance toolkit config)
set(allowed_display core balance toolkit display)
set(allowed_weights core balance weights)
set(allowed_annotations core annotations)
set(allowed_job core balance acquisition toolkit config display weights annotations job)
set(allowed_app core balance acquisition toolkit config display weights annotations job app)
set(allowed_report core balance acquisition toolkit config display weights annotations job report)
set(allowed_cli core balance acquisition toolkit config display weights annotations job report cli)
set(allowed_window core balance acquisition toolkit config display weights annotations job app report)
set(layers core balance acquisition toolkit config display weights annotations job report app cli)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")

# A window file is one that includes a Qt header.
set(window_files "")
foreach(file IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/${file}" qt_includes REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
    if(qt_includes)
        list(APPEND window_files "${file}")
    endif()
endforeach()

set(violations "")
foreach(file IN LISTS sources)
    string(REGEX MATCH "^[^/]+" layer "${file}")
    if(NOT layer IN_LIST layers)
        continue()
    endif()
    if(file IN_LIST window_files)
        set(kind window)
    else()
        set(kind ${layer})
    endif()
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        string(REGEX MATCH "^[^/]+" target_layer "${header}")
        if(NOT target_layer IN_LIST layers)
            continue()  # a header beside the file, or one of another project
        endif()
        if(NOT target_layer IN_LIST allowed_${kind})
            list(APPEND violations "${file} (${kind}) includes ${header}")
        elseif(NOT kind STREQUAL "window" AND header IN_LIST window_files)
            list(APPEND violations "${file} (${kind}) includes the window header ${header}")
        endif()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " listed)
    message(FATAL_ERROR "Includes against the direction of the layers:\n  ${listed}")
endif()
list(LENGTH sources checked)
message(STATUS "Include direction: ${checked} files checked")
