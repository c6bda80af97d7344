// The studio's table against a real server: the rows of CONSOLIDATE RECORDS, a drill-down that
// reruns a second table with its filter, a typed cell that the server then holds, and a
// reconnect that sends the same request and keeps the grid's top and focused records.
#include <QtTest>

#include "../../tests/SalesServer.h"
#include "Table/Table.h"
#include "Table/TableGrid.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// Reads the display text and not the stored value, so a number appears here as its column's format
// rounds it.
QStringList Cells(TIntTableView& iView, int iColumn) {
  QStringList texts;
  for (int r = 0; r < iView.Model().rowCount(); ++r) texts << iView.Model().index(r, iColumn).data().toString();
  return texts;
}

}  // namespace

// The tests share one server for the whole run. The first changes the Sales records made in
// initTestCase, and the second creates a dimension and a table of its own, so it does not depend
// on what the first wrote.
class TableE2ETest : public QObject {
  Q_OBJECT
  testing::TSalesServer FSales;

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    std::string error;
    QVERIFY2(FSales.Start("Amount", error), error.c_str());
    QVERIFY(FSales.World.Send(
        {"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[North],[Product].[Apple]", "VALUE=[Amount].[7]"}));
    QVERIFY(FSales.World.Send(
        {"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[South],[Product].[Pear]", "VALUE=[Amount].[5]"}));
  }

  void showsDrillsAndWrites() {
    std::unique_ptr<model::TFrame> frame = NewStudioFrame();
    model::TRecordingDesignHost host;
    auto make = [&](const QString& iName) {
      auto* t = qobject_cast<TIntTable*>(frame->CreateComponent("TIntTable", *frame, iName));
      t->Init(host);
      t->GetView()->SetValue("Table", "Sales");
      return t->GetView();
    };
    TIntTableView* view = make("Regions");
    TIntTableColumn* region = view->AddColumn(client::fkDimension, client::fcSum, "Region", "");
    view->AddColumn(client::fkDimension, client::fcSum, "Product", "");
    TIntTableColumn* amount = view->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    // Fixes the row order that the rest of the test relies on: row 0 is North with Apple and 7,
    // row 1 is South with Pear and 5.
    region->SetValue("FieldSort", "soAsc");
    view->Connect();
    QVERIFY2(view->IsActive(), qPrintable(FSales.Prompt.Messages.join('|')));
    QCOMPARE(Cells(*view, 0), (QStringList{"North", "South"}));
    QCOMPARE(Cells(*view, 1), (QStringList{"Apple", "Pear"}));
    QCOMPARE(Cells(*view, 2), (QStringList{"7", "5"}));

    // A focused row fills the filter; the second table, which uses it, reruns with it.
    model::TComponent* filter = frame->CreateComponent("TIntItemsFilter", *frame, "RegionFilter");
    filter->SetValue("Reference", "Region");
    region->SetValue("DrilldownFilter", "RegionFilter");
    TIntTableView* second = make("Products");
    second->AddColumn(client::fkDimension, client::fcSum, "Product", "");
    second->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    second->AddFilter("RegionFilter");
    second->Connect();
    QCOMPARE(Cells(*second, 0).size(), 2);
    // Row 1 is South, so RegionFilter now holds South and the second table is left with Pear, the
    // only product sold there. It has no Region column itself; the filter alone narrows it.
    view->FocusRow(1);
    QCOMPARE(Cells(*second, 0), QStringList{"Pear"});

    // A typed cell of a record (its region and product) is the server's value afterwards.
    view->SetValue("OptionsData.Editing", true);
    amount->SetValue("Options.Editing", true);
    // The comma is taken as the decimal sign, so 12.5 is sent. The display format has no decimals
    // and shows 13, while the edit role below still gives 12.5.
    QVERIFY2(view->WriteCell(0, *amount, "12,5"), qPrintable(FSales.Prompt.Messages.join("|")));
    // Asks the server with a command of its own and not through the view, so the check cannot be
    // met by a value that was changed only on the client.
    client::TCommand read(FSales.World.Connection, true);
    read.Input() = {"CONSOLIDATE RECORDS", "TABLE=[Sales]", "DIMENSION=[Region].[Region].[]",
                    "SUM=[Amount].[Amount].[Default]", "SORT=[Region].[Asc]"};
    QVERIFY(read.Run());
    QCOMPARE(read.Table().Value(0, 1).AsDouble(), 12.5);
    QCOMPARE(Cells(*view, 2).first(), QString("13"));
    QCOMPARE(view->Model().index(0, 2).data(Qt::EditRole).toString(), QString("12.5"));
    // Text that is no number is refused and leaves the server's value alone.
    QVERIFY(!view->WriteCell(0, *amount, "twelve"));
    QVERIFY(FSales.Prompt.Messages.contains("Invalid number."));
  }

  void reconnectKeepsTheTopRecord() {
    QVERIFY(FSales.World.Send({"CREATE DIMENSIONS", "DIMENSION=Shop"}));
    QStringList shops;
    // Names run from S001 to S150, padded to three digits so that sorting by text is also sorting
    // by number.
    for (int d = 1; d <= 150; ++d) shops << QString("S%1").arg(d, 3, 10, QChar('0'));
    QVERIFY(FSales.World.Send({"CREATE ITEMS", "DIMENSION=Shop", "ITEM=" + shops.join(',').toStdString()}));
    QVERIFY(FSales.World.Send({"CREATE TABLE", "TABLE=Shops", "DIMENSION=Shop", "DOUBLE=Amount"}));
    // The index counts from 0 and the amount from 1, so record 90 in the sorted result is S091
    // with the amount 91.
    for (int d = 0; d < shops.size(); ++d)
      QVERIFY(FSales.World.Send({"SET RECORD", "TABLE=[Shops]", "ITEM=[Shop].[" + shops[d].toStdString() + "]",
                                 "VALUE=[Amount].[" + std::to_string(d + 1) + "]"}));
    std::unique_ptr<model::TFrame> frame = NewStudioFrame();
    model::TRecordingDesignHost host;
    auto* table = qobject_cast<TIntTable*>(frame->CreateComponent("TIntTable", *frame, "Shops"));
    table->Init(host);
    TIntTableView* view = table->GetView();
    view->SetValue("Table", "Shops");
    view->AddColumn(client::fkDimension, client::fcSum, "Shop", "")->SetValue("FieldSort", "soAsc");
    view->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    view->Connect();
    QVERIFY2(view->IsActive(), qPrintable(FSales.Prompt.Messages.join('|')));
    // Kept to prove that the second Connect sends the same lines, and so that the kept records are
    // not the effect of a different request.
    const QStringList first = view->Value("CommandText").toStringList();
    TTableGrid grid(*view, nullptr);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.Banded->SetFocusedRecord(100));
    // Scrolled after focusing, because focusing record 100 may move the rows. The scroll bar's
    // signal then stores record 90 as the view's top record.
    grid.Banded->Records()->scrollTo(grid.Banded->Model()->IndexOfRecord(90), QAbstractItemView::PositionAtTop);
    view->Connect();
    QCOMPARE(view->Value("CommandText").toStringList(), first);
    // The reconnect only schedules a renew for the next turn of the event loop. Calling it
    // directly makes the checks below independent of timing.
    grid.Renew();
    QCOMPARE(view->FocusedRecord(), 100);
    QCOMPARE(grid.Banded->FocusedRecord(), 100);
    // The same pixel from which the grid finds its top record, so the test looks at the row that
    // was stored.
    const QModelIndex top = grid.Banded->Records()->indexAt(QPoint(1, 1));
    QCOMPARE(grid.Banded->Model()->RecordOf(top), 90);
    QCOMPARE(top.siblingAtColumn(0).data().toString(), QString("S091"));
  }
};

QTEST_MAIN(TableE2ETest)
#include "TableE2ETest.moc"
