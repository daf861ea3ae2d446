# Each fuzz/fuzz_<name>.cpp as an executable <prefix>fuzz_<name> over the core, with the sources
# given in ARGN added to each; the names made are returned in the variable OUT.
function(rq810_fuzz_targets prefix out)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
    set(made)
    foreach(source IN LISTS sources)
        get_filename_component(name ${source} NAME_WE)
        add_executable(${prefix}${name} ${source} ${ARGN})
        target_link_libraries(${prefix}${name} PRIVATE rq810core)
        list(APPEND made ${name})
    endforeach()
    # The channel import runs the command line's own code, which needs no Qt.
    target_sources(${prefix}fuzz_csv_import PRIVATE ${CMAKE_SOURCE_DIR}/src/cli/cli.cpp
                   ${CMAKE_SOURCE_DIR}/src/cli/cmd_channels.cpp)
    set(${out} ${made} PARENT_SCOPE)
endfunction()
