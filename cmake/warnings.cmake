# Compiler warnings. Every target gets -Wall -Wextra. The Qt-free core is held to more: its byte
# and index arithmetic is where a silent narrowing or sign change would corrupt an image, so
# conversions, shadowed names and extensions are warned of there too.
#
# Warnings stay warnings in an ordinary build; the ci preset turns every one into an error
# (CMAKE_COMPILE_WARNING_AS_ERROR), and `cmake --build --compile-no-warning-error` lifts that
# for one build.
# GCC 12 counts a member left to its default initialiser in a designated initialiser as
# missing; that is the C++20 way to build a record with defaults, so that one is off.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)

set(RQ810_CORE_WARNINGS -Wshadow -Wconversion -Wsign-conversion -Wpedantic)

function(rq810_core_warnings)
    foreach(target IN LISTS ARGN)
        target_compile_options(${target} PRIVATE ${RQ810_CORE_WARNINGS})
    endforeach()
endfunction()
