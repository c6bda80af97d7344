// The studio's table against a real server: the rows of CONSOLIDATE RECORDS, a drill-down that
// reruns a second table with its filter, and a typed cell that the server then holds.
#include <QtTest>

#include "PropertyServer.h"
#include "Table/Table.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/FilterHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

QStringList Cells(TIntTableView& iView, int iColumn) {
  QStringList texts;
  for (int r = 0; r < iView.Model().rowCount(); ++r) texts << iView.Model().index(r, iColumn).data().toString();
  return texts;
}

}  // namespace

class TableE2ETest : public QObject {
  Q_OBJECT
  inspector::testing::TInspectorServer FWorld;
  model::TRecordingPrompt FPrompt;

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    std::string error;
    QVERIFY2(FWorld.Start(error), error.c_str());
    QVERIFY(FWorld.Send({"CREATE DIMENSIONS", "DIMENSION=Region,Product"}));
    QVERIFY(FWorld.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}));
    QVERIFY(FWorld.Send({"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apple,Pear"}));
    QVERIFY(FWorld.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Product", "DOUBLE=Amount"}));
    QVERIFY(
        FWorld.Send({"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[North],[Product].[Apple]", "VALUE=[Amount].[7]"}));
    QVERIFY(
        FWorld.Send({"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[South],[Product].[Pear]", "VALUE=[Amount].[5]"}));
    model::TFilterHost& host = model::FilterHost();
    host.Connection = &FWorld.Connection;
    host.Runner = &FWorld.Runner;
    host.Prompt = &FPrompt;
  }
  void cleanupTestCase() {
    model::FilterHost() = {};
    FWorld.Server.reset();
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
    region->SetValue("FieldSort", "soAsc");
    view->Connect();
    QVERIFY2(view->IsActive(), qPrintable(FPrompt.Messages.join('|')));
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
    view->FocusRow(1);
    QCOMPARE(Cells(*second, 0), QStringList{"Pear"});

    // A typed cell of a record (its region and product) is the server's value afterwards.
    view->SetValue("OptionsData.Editing", true);
    amount->SetValue("Options.Editing", true);
    QVERIFY2(view->WriteCell(0, *amount, "12,5"), qPrintable(FPrompt.Messages.join("|")));
    client::TCommand read(FWorld.Connection, true);
    read.Input() = {"CONSOLIDATE RECORDS", "TABLE=[Sales]", "DIMENSION=[Region].[Region].[]",
                    "SUM=[Amount].[Amount].[Default]", "SORT=[Region].[Asc]"};
    QVERIFY(read.Run());
    QCOMPARE(read.Table().Value(0, 1).AsDouble(), 12.5);
    QCOMPARE(Cells(*view, 2).first(), QString("13"));
    QCOMPARE(view->Model().index(0, 2).data(Qt::EditRole).toString(), QString("12.5"));
    // Text that is no number is refused and leaves the server's value alone.
    QVERIFY(!view->WriteCell(0, *amount, "twelve"));
    QVERIFY(FPrompt.Messages.contains("Invalid number."));
  }
};

QTEST_MAIN(TableE2ETest)
#include "TableE2ETest.moc"
