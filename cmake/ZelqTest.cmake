# zelq_unit_test(<name> SOURCES ... LIBS ...): one GoogleTest binary per library,
# registered with ctest case by case.
#
# Every case of a binary that links the server's core, however deep, carries the ctest label
# "concurrency": the core holds the scheduler of all parallel work (zelq/core/Scheduler.h)
# and the locks, so such a binary may run work on several threads. So does a client test
# binary whose requests run on the request runner's workers (zelq_worker_test). scripts/test
# runs those cases once more under ThreadSanitizer (build/tsan, preset tsan), where the target
# zelq_concurrency_tests builds those binaries and nothing else. Nothing of the server is
# listed by hand: a new binary or case is in that run by what it links.
set(ZELQ_CONCURRENCY_LIBRARY zelq_core)
set(ZELQ_CLIENT_WORKER_LIBRARY zelq_client_testsupport)
add_custom_target(zelq_concurrency_tests)

# Sets <result> to whether one of the targets, or a library they link however deep, is
# <library>.
function(zelq_links_library result library)
  set(todo ${ARGN})
  set(seen "")
  set(found FALSE)
  while(todo)
    list(POP_FRONT todo target)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" target "${target}")
    if(target STREQUAL library)
      set(found TRUE)
      break()
    endif()
    if(target IN_LIST seen OR NOT TARGET ${target})
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(link)
        list(APPEND todo ${link})
      endif()
    endforeach()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

function(zelq_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  zelq_links_library(concurrent ${ZELQ_CONCURRENCY_LIBRARY} ${ARG_LIBS})
  if(concurrent)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS concurrency)
    add_dependencies(zelq_concurrency_tests ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# zelq_worker_test(<name> <libraries>): a client test binary marked WORKERS (zelq_qt_test) that
# links the in-process stand-in server (ZELQ_CLIENT_WORKER_LIBRARY) joins the concurrency run:
# its requests run on the request runner's worker threads against a server that answers from a
# thread of its own, while the runner's nested loop goes on. Only binaries whose windows stay
# small are marked: Qt fills large areas on threads of its pool, and Qt is not built for the
# thread checker, which then takes the hand-offs between those threads for races.
function(zelq_worker_test name)
  zelq_links_library(workers ${ZELQ_CLIENT_WORKER_LIBRARY} ${ARGN})
  if(workers)
    set_property(TEST ${name} APPEND PROPERTY LABELS concurrency)
    add_dependencies(zelq_concurrency_tests ${name})
  else()
    message(FATAL_ERROR "${name} is marked WORKERS but does not link ${ZELQ_CLIENT_WORKER_LIBRARY}")
  endif()
endfunction()
