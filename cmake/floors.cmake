# Reads the floors of src/ (cmake/floors.txt) into
#   RQ810_CORE_FOLDERS     the folders of the standard C++ core
#   RQ810_QT_FOLDERS       the folders of Qt code
#   RQ810_PROGRAM_FOLDERS  the folders of the command-line programs
# each bottom first.
set(RQ810_FLOORS_FILE ${CMAKE_CURRENT_LIST_DIR}/floors.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RQ810_FLOORS_FILE})
set(RQ810_CORE_FOLDERS)
set(RQ810_QT_FOLDERS)
set(RQ810_PROGRAM_FOLDERS)
file(STRINGS ${RQ810_FLOORS_FILE} floor_lines)
foreach(floor_line IN LISTS floor_lines)
    string(REGEX REPLACE "#.*" "" floor_line "${floor_line}")
    separate_arguments(floor_words UNIX_COMMAND "${floor_line}")
    if(NOT floor_words)
        continue()
    endif()
    list(POP_FRONT floor_words floor_kind)
    if(floor_kind STREQUAL "core")
        list(APPEND RQ810_CORE_FOLDERS ${floor_words})
    elseif(floor_kind STREQUAL "qt")
        list(APPEND RQ810_QT_FOLDERS ${floor_words})
    elseif(floor_kind STREQUAL "program")
        list(APPEND RQ810_PROGRAM_FOLDERS ${floor_words})
    else()
        message(FATAL_ERROR "${RQ810_FLOORS_FILE}: a floor of unknown kind '${floor_kind}'")
    endif()
endforeach()
