/*
 * Runs the layout and container tests under one application; the exit code sums their failures.
 */
#include <QApplication>
#include <QtTest>

#include "LayoutTest.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTEST_SET_MAIN_SOURCE_PATH
  LayoutTest layout;
  ContainerTest containers;
  int failed = QTest::qExec(&layout, argc, argv);
  failed += QTest::qExec(&containers, argc, argv);
  return failed;
}
