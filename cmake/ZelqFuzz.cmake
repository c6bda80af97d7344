# zelq_fuzz_target(<name> SOURCES ... LIBS ... [DEFINES ...] [CORPUS <folder> ...]
#                  [SEEDS_NOT_IN_TESTS]): a fuzz
# target of what reads outside input, defining LLVMFuzzerTestOneInput (and, if it needs
# one, LLVMFuzzerInitialize).
#
# With -DZELQ_FUZZ=ON and clang (scripts/fuzz, build/fuzz) it is a libFuzzer binary, and its
# row in fuzz-targets.txt of the build tree tells scripts/fuzz where it is and which fixture
# folders (CORPUS, below the source tree) it starts from besides fuzz/corpus/<name>. In every
# other build it is <name>_replay, which runs each kept input (fuzz/corpus/<name>: the seeds
# kept and every input that once found a fault) and each fixture once, as the ctest case
# FuzzReplay.<name>: so a mended fault stays mended in the ordinary test run, without clang.
# It runs the target's hand-made seeds too, unless SEEDS_NOT_IN_TESTS says they take too
# long there (they are then only where scripts/fuzz starts from).
option(ZELQ_FUZZ "Build the fuzz targets as libFuzzer binaries (needs clang)" OFF)
set(ZELQ_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
file(WRITE ${ZELQ_FUZZ_LIST} "")
if(ZELQ_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZELQ_FUZZ needs clang (CXX=clang++-14)")
endif()
if(ZELQ_FUZZ)
  add_custom_target(zelq_fuzz_targets)
endif()

function(zelq_fuzz_target name)
  cmake_parse_arguments(ARG "SEEDS_NOT_IN_TESTS" "" "SOURCES;LIBS;DEFINES;CORPUS" ${ARGN})
  if(ZELQ_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_dependencies(zelq_fuzz_targets ${name})
    set(binary ${name})
  else()
    set(binary ${name}_replay)
    add_executable(${binary} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    set(folders ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    if(ARG_SEEDS_NOT_IN_TESTS)
      list(PREPEND folders --no-seeds)
    endif()
    foreach(f IN LISTS ARG_CORPUS)
      list(APPEND folders ${PROJECT_SOURCE_DIR}/${f})
    endforeach()
    add_test(NAME FuzzReplay.${name} COMMAND ${binary} ${folders})
  endif()
  target_link_libraries(${binary} PRIVATE ${ARG_LIBS})
  target_include_directories(${binary} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_compile_definitions(${binary} PRIVATE ${ARG_DEFINES})
  if(ZELQ_FUZZ)
    list(JOIN ARG_CORPUS " " corpus)
    file(APPEND ${ZELQ_FUZZ_LIST} "${name} ${CMAKE_CURRENT_BINARY_DIR}/${name} ${corpus}\n")
  endif()
endfunction()
