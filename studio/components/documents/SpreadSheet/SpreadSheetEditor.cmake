# The spreadsheet's document editor and its dialogs, beside the component they edit.
add_library(zelq_studio_spreadsheet_editor STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SpreadSheetEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpreadSheetEditor.h
  ${CMAKE_CURRENT_LIST_DIR}/SpreadSheetEditorOps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpreadSheetEditorOps.h
  ${CMAKE_CURRENT_LIST_DIR}/SpreadSheetEditorCatalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpreadSheetEditorCatalogue.h
  ${CMAKE_CURRENT_LIST_DIR}/SpreadSheetDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpreadSheetDialogs.h)
target_link_libraries(zelq_studio_spreadsheet_editor PUBLIC zelq_studio_spreadsheet zelq_studio_dialogs)

zelq_qt_test(zelq_studio_spreadsheet_editor_ops_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SpreadSheetEditorOpsTest.cpp
  LIBS zelq_studio_spreadsheet_editor)
zelq_qt_test(zelq_studio_spreadsheet_editor_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SpreadSheetEditorTest.cpp
  LIBS zelq_studio_spreadsheet_editor)
