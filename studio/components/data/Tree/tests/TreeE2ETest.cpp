// The studio's data tree against a real server: the nodes of CONSOLIDATE TREE under their sums,
// a value typed into an item (SET RECORD) and into a sum (SET TREE RECORDS) as the server then
// reads them, the nodes' states kept across the reconnect, and the customize window's exchanged
// field in the request the tree then sends.
#include <QTableWidget>
#include <QtTest>

#include "ShownTree.h"

#include "PropertyServer.h"
#include "Tree.h"
#include "TreeServerSetup.h"
#include "TreeView.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/FilterHost.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/WinCustomizeForm.h"

using namespace zelq;
using namespace zelq::studio;

namespace {}  // namespace

class TreeE2ETest : public QObject {
  Q_OBJECT
  inspector::testing::TInspectorServer FWorld;
  model::TRecordingPrompt FPrompt;
  data::TUiRunner FRunner{&FPrompt};

  double Amount(const std::string& iRegion) {
    client::TCommand read(FWorld.Connection, true);
    read.Input() = {"SHOW RECORDS", "TABLE=[Sales]", "FILTER=[Region].[" + iRegion + "]", "FIELD=[Amount]"};
    double sum = 0;
    if (read.Run())
      for (int r = 0; r < read.Table().RecordCount(); ++r) sum += read.Table().Value(r, "Amount").AsDouble();
    return sum;
  }

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::string error;
    QVERIFY2(FWorld.Start(error), error.c_str());
    QVERIFY(testing::CreateAreas(FWorld.Connection, "Region", "Areas"));
    QVERIFY(testing::Send(FWorld.Connection, {"CREATE DIMENSIONS", "DIMENSION=Product"}));
    QVERIFY(testing::Send(FWorld.Connection, {"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apple,Pear"}));
    QVERIFY(testing::Send(FWorld.Connection,
                          {"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Product", "DOUBLE=Amount,Cost"}));
    QVERIFY(testing::Send(FWorld.Connection, {"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[Spain],[Product].[Apple]",
                                              "VALUE=[Amount].[1]"}));
    QVERIFY(testing::Send(FWorld.Connection, {"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[France],[Product].[Apple]",
                                              "VALUE=[Amount].[3]"}));
    QVERIFY(testing::Send(FWorld.Connection, {"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[Japan],[Product].[Apple]",
                                              "VALUE=[Amount].[6]"}));
    QVERIFY(testing::Send(FWorld.Connection, {"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[Japan],[Product].[Pear]",
                                              "VALUE=[Cost].[2]"}));
    model::InstallDataServices(FWorld.Connection, FRunner, &FPrompt);
  }
  void cleanupTestCase() {
    model::DataHost() = {};
    FWorld.Server.reset();
  }

  void showsWritesAndKeeps() {
    auto frame = NewStudioFrame();
    model::TRecordingDesignHost host;
    auto* tree = qobject_cast<TIntTree*>(frame->CreateComponent("TIntTree", *frame));
    QVERIFY(tree);
    tree->Init(host);
    tree->SetValue("Table", "Sales");
    tree->SetValue("Tree", "Region=Areas");
    TIntTreeColumn* amount = tree->AddColumn(client::fkDouble, client::fcSum, "Amount", {});
    // The product of the records a typed value goes to comes from a filter of one item.
    model::TComponent* product = frame->CreateComponent("TIntItemsFilter", *frame, "FilterProduct");
    product->SetValue("Reference", "Product");
    product->SetValue("Items", QStringList{"Apple="});
    tree->AddFilter("FilterProduct");
    TTreeListView view(*tree, nullptr);
    view.resize(500, 300);
    view.show();
    tree->SetValue("Active", true);
    QVERIFY2(tree->IsActive(), qPrintable(FPrompt.Messages.join('|')));
    QCOMPARE(QString::fromStdString(tree->CommandText().front()), QString("CONSOLIDATE TREE"));
    QCOMPARE(data::testing::ShownTree(tree->Nodes()),
             (QStringList{"Europe|4", "  Spain|1", "  France|3", "Asia|6", "  Japan|6"}));
    // Typed values: an item, then a sum spread over its items.
    tree->SetValue("OptionsData.Editing", true);
    amount->SetValue("Options.Editing", true);
    QVERIFY(tree->CanEdit(*amount, 1));
    QVERIFY2(tree->WriteValue(*amount, 1, "2,5"), qPrintable(FPrompt.Messages.join('|')));
    QCOMPARE(Amount("Spain"), 2.5);
    amount->SetValue("SumEditing", "seDistribution");
    QVERIFY2(tree->WriteValue(*amount, 0, "11"), qPrintable(FPrompt.Messages.join('|')));
    QCOMPARE(Amount("Spain") + Amount("France"), 11.0);
    // The server refuses: false, its answer shown.
    tree->SetValue("Table", "Nothing");
    tree->SetValue("Table", "Sales");
    tree->Connect();
    QVERIFY(tree->IsActive());
    view.collapse(tree->Nodes().IndexOfRecord(3));
    view.setCurrentIndex(tree->Nodes().IndexOfRecord(2));
    tree->Connect();
    QCOMPARE(data::testing::ShownTree(tree->Nodes()).first(), QString("Europe|11"));
    QVERIFY(view.isExpanded(tree->Nodes().IndexOfRecord(0)));
    QVERIFY(!view.isExpanded(tree->Nodes().IndexOfRecord(3)));
    QCOMPARE(tree->Nodes().RecordOf(view.currentIndex()), 2);
    FPrompt.Messages.clear();
    tree->SetValue("Tree", "Region=Nowhere");
    QVERIFY(!tree->IsActive());
    QVERIFY(!FPrompt.Messages.isEmpty());
  }

  // The customize window exchanges the value column's field for another number field of the
  // table (its caption follows); OK reruns the tree with it.
  void customizeExchangesTheField() {
    auto frame = NewStudioFrame();
    model::TRecordingDesignHost host;
    auto* tree = qobject_cast<TIntTree*>(frame->CreateComponent("TIntTree", *frame));
    tree->Init(host);
    tree->SetValue("Table", "Sales");
    tree->SetValue("Tree", "Region=Areas");
    tree->AddColumn(client::fkDouble, client::fcSum, "Amount", {});
    tree->SetValue("Active", true);
    QVERIFY2(tree->IsActive(), qPrintable(FPrompt.Messages.join('|')));
    TWinCustomizeForm d(&FRunner, &FWorld.Connection, nullptr);
    d.LoadCustomize(tree);
    QCOMPARE(d.GridFieldsView->rowCount(), 1);
    QVERIFY(!d.ChooseField(0, "Region"));
    QVERIFY(d.ChooseField(0, "Cost"));
    d.DoOK();
    QVERIFY2(tree->IsActive(), qPrintable(FPrompt.Messages.join('|')));
    std::vector<std::string> sent = tree->CommandText();
    // The session's line, when the command keeps it, is the connection's.
    if (!sent.empty() && sent.back().rfind("UID=", 0) == 0) sent.pop_back();
    QCOMPARE(sent,
             (std::vector<std::string>{"CONSOLIDATE TREE", "TABLE=[Sales]", "TREE=[Region].[Areas]", "LEVEL=0",
                                       "NULLS=False", "INVISIBLES=False", "SUMSONLY=False", "GROUPSTOFILTERS=False",
                                       "THREADS=True", "FORMAT=", "SUM=[Cost].[Cost].[Default]"}));
    QCOMPARE(tree->Column(1)->FieldCaption(), QString("Cost"));
    QCOMPARE(data::testing::ShownTree(tree->Nodes()).last(), QString("  Japan|2"));
  }
};

QTEST_MAIN(TreeE2ETest)
#include "TreeE2ETest.moc"
