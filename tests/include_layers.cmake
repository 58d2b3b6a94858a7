# Fails when a source file includes a header against the direction of the layers, or when a window
# assigns a field of the program-wide state.
#
# The engine: core <- balance <- acquisition, toolkit <- config, display, weights, annotations <-
# job <- app, report <- cli. A file of a layer may include its own folder and the folders of the
# layers it links; an engine file never includes a window header (one that includes a Qt header).
#
# The windows: widgets/ holds what several windows share and includes only core and Qt. A window
# file of a window folder (config, display, weights, annotations, toolkit) includes what its
# folder's engine may, the acquisition layer, the job and widgets, and no window header of
# another folder; never app/. Only the main window's app/ includes every folder's windows.
#
# A window changes the job through its named operations: no window file assigns to a field of
# `g_` (the GlobalValues every window names so) or of `Globals()`.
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
set(allowed_widgets core widgets)
set(layers core balance acquisition toolkit config display weights annotations job report app cli
           widgets)
set(window_folders config display weights annotations toolkit)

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

# The folders a window file of `layer` may include.
function(window_allowed layer out)
    if(layer STREQUAL "widgets")
        set(allowed ${allowed_widgets})
    elseif(layer IN_LIST window_folders)
        set(allowed ${allowed_${layer}} acquisition job widgets)
    elseif(layer STREQUAL "report")
        set(allowed ${allowed_report} widgets)
    elseif(layer STREQUAL "app")
        set(allowed ${allowed_app} report widgets)
    else()
        set(allowed ${allowed_${layer}})
    endif()
    set(${out} ${allowed} PARENT_SCOPE)
endfunction()

set(violations "")
set(assignments "")
foreach(file IN LISTS sources)
    string(REGEX MATCH "^[^/]+" layer "${file}")
    if(NOT layer IN_LIST layers)
        continue()
    endif()
    if(file IN_LIST window_files)
        set(kind "${layer} window")
        window_allowed(${layer} allowed)
    else()
        set(kind ${layer})
        set(allowed ${allowed_${layer}})
    endif()
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        string(REGEX MATCH "^[^/]+" target_layer "${header}")
        if(NOT target_layer IN_LIST layers)
            continue()  # a header beside the file, or one of another project
        endif()
        if(NOT target_layer IN_LIST allowed)
            list(APPEND violations "${file} (${kind}) includes ${header}")
        elseif(header IN_LIST window_files)
            if(NOT file IN_LIST window_files)
                list(APPEND violations "${file} (${kind}) includes the window header ${header}")
            elseif(layer IN_LIST window_folders AND NOT target_layer STREQUAL layer
                   AND NOT target_layer STREQUAL "widgets")
                list(APPEND violations "${file} (${kind}) includes the window header ${header}")
            endif()
        endif()
    endforeach()

    # Assignments, compound assignments, increments and decrements of a field of the state.
    if(file IN_LIST window_files)
        set(field "(g_|Globals\\(\\))\\.([A-Za-z0-9_.()]|\\[[^]]*\\])*")
        file(STRINGS "${SOURCE_DIR}/${file}" lines)
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            string(REGEX REPLACE "//.*" "" code "${line}")
            if(code MATCHES "(^|[^A-Za-z0-9_])${field}[ \t]*([-+*/%&|^]|<<|>>)?=([^=]|$)"
               OR code MATCHES "(^|[^A-Za-z0-9_])${field}[ \t]*(\\+\\+|--)"
               OR code MATCHES "(\\+\\+|--)[ \t]*${field}")
                string(STRIP "${code}" shown)
                string(REPLACE ";" "" shown "${shown}")  # a semicolon would split the list
                list(APPEND assignments "${file}:${number} assigns program state: ${shown}")
            endif()
        endforeach()
    endif()
endforeach()

if(violations OR assignments)
    list(JOIN violations "\n  " listed)
    list(JOIN assignments "\n  " assigned)
    message(FATAL_ERROR "Includes against the direction of the layers:\n  ${listed}\n"
                        "Windows assigning the program state:\n  ${assigned}")
endif()
list(LENGTH sources checked)
message(STATUS "Include direction and window assignments: ${checked} files checked")
