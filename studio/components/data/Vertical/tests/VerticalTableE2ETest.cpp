// The vertical table against a real server: its CONSOLIDATE RECORDS answered by the server's
// own consolidation, the summary record over what came back, and a typed cell written with SET
// RECORD and read back by the server.
#include <QtTest>

#include "../../tests/SalesServer.h"
#include "Vertical/VerticalTable.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

// One server is started for the class and holds two stored records. The single case compares the
// lines of the table's request, then follows one typed value to the server and back. The figures
// it expects come from what initTestCase stores, so the two are changed together.
class VerticalTableE2ETest : public QObject {
  Q_OBJECT
  testing::TSalesServer FSales;

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    std::string error;
    QVERIFY2(FSales.Start("Amount,Plan", error), error.c_str());
    // The stored amounts add up to 7 + 3 = 10 and the plans to 10 + 10 = 20, which gives the
    // summary record its 50 percent.
    QVERIFY(FSales.World.Send({"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[North],[Product].[Apple]",
                               "VALUE=[Amount].[7]", "VALUE=[Plan].[10]"}));
    QVERIFY(FSales.World.Send({"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[South],[Product].[Pear]",
                               "VALUE=[Amount].[3]", "VALUE=[Plan].[10]"}));
  }

  void consolidatesAndWritesBack() {
    auto frame = NewStudioFrame();
    auto* t = static_cast<TIntVerticalTable*>(frame->CreateComponent("TIntVerticalTable", *frame));
    t->SetValue("Table", "Sales");
    t->AddRow(client::fkDimension, client::fcSum, "Region", {});
    // A record of both dimensions: one stored record that a typed value can go to.
    t->AddRow(client::fkDimension, client::fcSum, "Product", {});
    // The empty caption falls back to the field name, as SUM=[Amount].[Amount] in the request
    // shows; SummaryCalc below can therefore name the row Amount.
    TIntVerticalTableRow* amount = t->AddRow(client::fkDouble, client::fcSum, "Amount", {});
    amount->SetValue("Summary", true);
    amount->SetValue("SummaryCalc", QStringList{"Row=Amount", "Calculation=Percent", "Row=Plan"});
    t->AddRow(client::fkDouble, client::fcSum, "Plan", {})->SetValue("Summary", true);
    t->SetValue("OptionsData.Editing", true);
    amount->SetValue("Properties.Options.Editing", true);
    t->Connect();
    QVERIFY2(t->IsActive(), qPrintable(FSales.Prompt.Messages.join('|')));
    // The UID= line is left out of the comparison; the other lines have to match in number and
    // order.
    QStringList sent;
    for (const std::string& l : t->CommandText())
      if (l.rfind("UID=", 0) != 0) sent << QString::fromStdString(l);
    QCOMPARE(sent, (QStringList{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=500000", "NULLS=True",
                                "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Region].[Region].[]",
                                "DIMENSION=[Product].[Product].[]", "SUM=[Amount].[Amount].[Default]",
                                "SUM=[Plan].[Plan].[Default]"}));
    QCOMPARE(t->RecordCount(), 2);
    QCOMPARE(t->SummaryRecord(), 2);
    data::TTransposeProxy& m = t->Model();
    // The order of the records is not presumed: the names are sorted here, and North's column is
    // looked up before the write.
    QStringList regions{m.index(0, 0).data().toString(), m.index(0, 1).data().toString()};
    regions.sort();
    QCOMPARE(regions, (QStringList{"North", "South"}));
    QCOMPARE(m.index(2, 2).data().toString(), QString("50"));  // 10 × 100 / 20
    QCOMPARE(m.index(3, 2).data().toString(), QString("20"));

    const int north = m.index(0, 0).data().toString() == "North" ? 0 : 1;
    QVERIFY2(t->WriteValue(*amount, north, "12.5"), qPrintable(FSales.Prompt.Messages.join('|')));
    // The value is read with a command of its own, not from the table's model, so it is the stored
    // one. A total of 12.5 means that the typed value replaced the 7; added to it, it would be
    // 19.5.
    client::TCommand read(FSales.World.Connection, true);
    read.Input() = {"SHOW RECORDS", "TABLE=[Sales]", "FILTER=[Region].[North]", "FIELD=[Amount]"};
    QVERIFY(read.Run());
    double total = 0;
    for (int r = 0; r < read.Table().RecordCount(); ++r) total += read.Table().Value(r, "Amount").AsDouble();
    QCOMPARE(total, 12.5);
    QCOMPARE(m.index(2, 2).data().toString(), QString("78"));  // 15.5 × 100 / 20, shown "#,##0"

    // A refused write keeps the shown value and sends nothing.
    QVERIFY(!t->WriteValue(*amount, north, "twelve"));
    QCOMPARE(FSales.Prompt.Messages.takeLast(), QString("Invalid number."));
  }
};

QTEST_MAIN(VerticalTableE2ETest)
#include "VerticalTableE2ETest.moc"
