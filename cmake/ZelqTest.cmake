# zelq_unit_test(<name> SOURCES ... LIBS ...): one GoogleTest binary per library,
# registered with ctest case by case.
#
# Cases of threads at work (locks, the worker pool, listeners, session lists) carry the ctest
# label "concurrency", which scripts/test runs once more under ThreadSanitizer (build/tsan,
# preset tsan). The binaries that hold them are built there by the target
# zelq_concurrency_tests, and nothing else is, to keep that run short. A new such case is
# named after a pattern below, or the pattern is added here (gtest filter form).
set(ZELQ_CONCURRENCY_CASES
    "Lock.*:ConnectionListTest.*:MainServerStart.*:LogFiles.DatabasesWithTheSameFileNeverInterleave:WorkerPool*.*:Listener*.*:TCPServer*.*:RequestRunner*.*:TableVisualTest.SettingAGraphRecomputesEveryRecordOnEveryThread:TreeAxisTest.Parallel*:ConsolidationTest.Parallel*:ConsolidationTest.GroupsOfTheFirstLevel*:ConsolidationTest.AQueryThatWouldHold*:ExactSumsTest.*:LinkTest.Parallel*:StorageRecords.BatchesStoreWhatOneByOneWould:StorageFile.RoundTripOfAMillionRecords:TableListTest.Parallel*:TaskPool.*:ParallelImportTest.*:StoreRunsInKeyOrder.*")
set(ZELQ_CONCURRENCY_BINARIES zelq_core_tests zelq_runtime_tests zelq_formulas_tests zelq_tables_tests)
add_custom_target(zelq_concurrency_tests)

function(zelq_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} TEST_FILTER "${ZELQ_CONCURRENCY_CASES}" DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 LABELS concurrency)
  gtest_discover_tests(${name} TEST_FILTER "-${ZELQ_CONCURRENCY_CASES}" DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  if(name IN_LIST ZELQ_CONCURRENCY_BINARIES)
    add_dependencies(zelq_concurrency_tests ${name})
  endif()
endfunction()
