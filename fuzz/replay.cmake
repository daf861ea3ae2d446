# Every fuzz target's entry function linked with a small main that runs it once on each file of
# its corpus in tests/fuzz-corpus/: the ordinary test run replays the seeds and every crash input
# kept there, with the normal compiler.
include(${CMAKE_SOURCE_DIR}/fuzz/targets.cmake)
rq810_fuzz_targets(replay_ replayed ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
foreach(name IN LISTS replayed)
    add_test(NAME replay_${name}
             COMMAND replay_${name} ${CMAKE_SOURCE_DIR}/tests/fuzz-corpus/${name})
endforeach()
