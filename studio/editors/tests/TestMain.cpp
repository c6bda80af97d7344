/*
 * Runs the editor suites one after another in a single process, under one QApplication, which must
 * exist before widgets are made, and exits with the sum of what they return.
 */
#include <QApplication>
#include <QtTest>

int RunEditorsTest(int argc, char** argv);
int RunFilterEditorsTest(int argc, char** argv);
int RunFieldEditorTest(int argc, char** argv);
int RunVerticalTableEditorTest(int argc, char** argv);
int RunTableViewEditorTest(int argc, char** argv);
int RunEditorDropsTest(int argc, char** argv);
int RunCollectionEditorTest(int argc, char** argv);
int RunGaugeEditorTest(int argc, char** argv);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTEST_SET_MAIN_SOURCE_PATH
  int failed = RunEditorsTest(argc, argv);
  // Summing instead of stopping at a failure lets the later suites run too.
  failed += RunFilterEditorsTest(argc, argv);
  failed += RunFieldEditorTest(argc, argv);
  failed += RunVerticalTableEditorTest(argc, argv);
  failed += RunTableViewEditorTest(argc, argv);
  failed += RunEditorDropsTest(argc, argv);
  failed += RunCollectionEditorTest(argc, argv);
  failed += RunGaugeEditorTest(argc, argv);
  return failed;
}
