/*
 * Checks focusing and scrolling by row number on one plain table view, where each step starts from
 * the current row and scroll position the step before left.
 */
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "zelq/widgets/grid/GridRecords.h"

using namespace zelq;

class GridRecordsTest : public QObject {
  Q_OBJECT
private slots:
  void focusAndTopRecords() {
    QStandardItemModel model(100, 2);
    QTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(widgets::GetTopRecordIndex(view), 0);
    widgets::SetTopRecordIndex(view, 40);
    QCOMPARE(widgets::GetTopRecordIndex(view), 40);
    // Focusing the top row scrolls one up, so that the row above stays visible.
    widgets::FocusGridRecord(view, 40);
    QCOMPARE(view.currentIndex().row(), 40);
    QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(widgets::GetTopRecordIndex(view), 39);
    // An index equal to the record count does nothing.
    widgets::FocusGridRecord(view, 100);
    QCOMPARE(view.currentIndex().row(), 40);
    // Unlike an index past the end, a negative one goes to the first row.
    widgets::FocusGridRecord(view, -1);
    QCOMPARE(view.currentIndex().row(), 0);
    widgets::SetTopRecordIndex(view, 500);
    QStandardItemModel empty;
    QTableView none;
    none.setModel(&empty);
    // Without rows there is no top record, which -1 says.
    QCOMPARE(widgets::GetTopRecordIndex(none), -1);
    widgets::FocusGridRecord(none, 0);
  }
};

#include "GridRecordsTest.moc"

// Called by the print tests' main, which has already made the QApplication the view needs.
int RunGridRecordsTest(int iArgc, char** iArgv) {
  GridRecordsTest t;
  return QTest::qExec(&t, iArgc, iArgv);
}
