// The imports against a real server, from memory tables: items with their captions, a tree's
// nodes and a table's records, read back with SHOW ITEMS, SHOW TREE ITEMS and CONSOLIDATE
// RECORDS, and no transfer file left in the repository's Temp folder afterwards, also when the
// server refused the import; and New Table from a SQLite query, with the import it makes.
#include <QtTest>

#include "../../../data/tests/SalesServer.h"
#include "Database/Database.h"
#include "Database/DatasetForms.h"
#include "Import/Import.h"
#include "Local/LocalTable.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// A memory table of the given text and number fields and records.
TIntLocalTable* MemoryTable(model::TFrame& ioFrame, const QString& iName,
                            const std::vector<std::pair<QString, QString>>& iFields,
                            const std::vector<client::TValueArray>& iRecords) {
  auto* t = static_cast<TIntLocalTable*>(ioFrame.CreateComponent("TIntLocalTable", ioFrame, iName));
  for (const auto& [cls, name] : iFields)
    ioFrame.SetProperty(*ioFrame.CreateComponent(cls, *t, iName + name), "FieldName", name);
  t->Run();
  for (const client::TValueArray& r : iRecords) t->AppendRecord(r);
  return t;
}

}  // namespace

class ImportE2ETest : public QObject {
  Q_OBJECT
  testing::TSalesServer FSales;

  // One request's reply table as "a|b" a record, the named fields.
  QStringList Rows(std::vector<std::string> iLines, const std::vector<std::string>& iFields) {
    client::TCommand c(FSales.World.Connection, true);
    c.Input() = std::move(iLines);
    if (!c.Run()) return {QString::fromStdString(client::FailureText(c))};
    QStringList rows;
    for (int r = 0; r < c.Table().RecordCount(); ++r) {
      QStringList cells;
      for (const std::string& f : iFields) cells << QString::fromStdString(c.Table().Value(r, f).AsString());
      rows << cells.join('|');
    }
    return rows;
  }

  QStringList TempFiles() {
    QStringList names;
    for (const QString& row : Rows(client::ShowFilesRequest("Temp", false), {"Name"}))
      if (row.endsWith(".txt", Qt::CaseInsensitive)) names << row;
    return names;
  }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FSales.Start("Amount", error), error.c_str());
    QVERIFY(FSales.World.Send({"CREATE DIMENSIONS", "DIMENSION=Goods"}));
    // The listing sees a file in Temp, so an empty one means none is left.
    QVERIFY(FSales.World.Send(client::SetFileRequest("Temp\\probe.txt", "x")));
    QCOMPARE(TempFiles(), QStringList{"probe.txt"});
    QVERIFY(FSales.World.Send(client::DeleteFilesRequest({"Temp\\probe.txt"})));
  }

  void itemsAndRecordsReadBack() {
    std::unique_ptr<model::TFrame> frame = NewStudioFrame();
    model::TRecordingDesignHost host;
    MemoryTable(*frame, "Goods", {{"TStringField", "Code"}, {"TStringField", "Name"}},
                {{"G1", "Grüner Tee"}, {"G2", "Kaffee"}});
    auto* items = static_cast<TIntImport*>(frame->CreateComponent("TIntImportDimension", *frame));
    items->Init(host);
    items->SetValue("Dimension", "Goods");
    items->SetValue("Dataset", "Goods");
    items->SetValue("Fields", QStringList{"Item\tCode", "Caption1\tName"});
    QVERIFY2(items->Run(), qPrintable(FSales.Prompt.Messages.join('|')));
    QCOMPARE(Rows({"SHOW ITEMS", "DIMENSION=[Goods]"}, {"Item", "Caption1"}),
             (QStringList{"G1|Grüner Tee", "G2|Kaffee"}));

    // The tree: a sum of the top and an item below it.
    QVERIFY(FSales.World.Send({"CREATE TREE", "DIMENSION=Goods", "TREE=Standard", "ADDNEWITEMS=TRUE"}));
    MemoryTable(*frame, "Nodes", {{"TStringField", "Kind"}, {"TStringField", "Parent"}, {"TStringField", "Node"}},
                {{"c", "<Top>", "Drinks"}, {"i", "Drinks", "G2"}});
    auto* nodes = static_cast<TIntImport*>(frame->CreateComponent("TIntImportTree", *frame));
    nodes->Init(host);
    nodes->SetValue("Tree", "Goods=Standard");
    nodes->SetValue("Dataset", "Nodes");
    nodes->SetValue("Fields", QStringList{"Kind\tKind", "Item\tNode", "Parent\tParent"});
    QVERIFY2(nodes->Run(), qPrintable(FSales.Prompt.Messages.join('|')));
    QCOMPARE(Rows({"SHOW TREE ITEMS", "DIMENSION=[Goods]", "TREE=[Standard]"}, {"Level", "Type", "Name"}),
             (QStringList{"1|Sum|Drinks", "2|Item|G2"}));

    MemoryTable(*frame, "Sales", {{"TStringField", "Region"}, {"TStringField", "Product"}, {"TFloatField", "Amount"}},
                {{"North", "Apple", 7.5}, {"South", "Pear", 2.0}});
    auto* records = static_cast<TIntImport*>(frame->CreateComponent("TIntImportTable", *frame));
    records->Init(host);
    records->SetValue("Table", "Sales");
    records->SetValue("Dataset", "Sales");
    records->SetValue("Dimensions", QStringList{"Region\tRegion", "Product\tProduct"});
    records->SetValue("Fields", QStringList{"Amount\tAmount"});
    QVERIFY2(records->Run(), qPrintable(FSales.Prompt.Messages.join('|')));
    QCOMPARE(Rows({"CONSOLIDATE RECORDS", "TABLE=[Sales]", "DIMENSION=[Region].[Region].[]",
                   "DIMENSION=[Product].[Product].[]", "SUM=[Amount].[Amount].[Default]", "SORT=[Region].[Asc]"},
                  {"Region", "Product", "Amount"}),
             (QStringList{"North|Apple|7.5", "South|Pear|2"}));
    QCOMPARE(TempFiles(), QStringList());

    // A refused import leaves no file either.
    records->SetValue("Table", "NoSuchTable");
    QVERIFY(!records->Run());
    QCOMPARE(TempFiles(), QStringList());
  }

  // New Table from a SQLite query: the server's table made from the dataset's fields, and the
  // import New Table made with it filling the table from the same query.
  void newTableFromQueryWithItsImport() {
    QTemporaryDir folder;
    std::unique_ptr<model::TFrame> frame = NewStudioFrame();
    frame->SetName("Frame_1");
    model::TComponent* database = frame->CreateComponent("TIntADODatabase", *frame);
    database->SetValue("ConnectionString", "Provider=SQLite;Database=" + folder.filePath("shop.db"));
    auto linked = [&](const char* iClass, const QString& iSql) {
      model::TComponent* c = frame->CreateComponent(iClass, *frame);
      c->SetValue("Database", database->Name());
      c->SetValue("Text", QStringList{iSql});
      return c;
    };
    for (const char* sql :
         {"CREATE TABLE Orders (Goods TEXT, Amount REAL)", "INSERT INTO Orders VALUES ('G2', 4), ('G1', 1.5)"})
      QVERIFY(static_cast<TIntADOCommand*>(linked("TIntADOCommand", sql))->Run());
    auto* query = static_cast<TIntADOQuery*>(linked("TIntADOQuery", "SELECT Goods, Amount FROM Orders"));
    QVERIFY(query->Run());

    model::TRecordingPrompt prompt;
    prompt.Answer = 0;
    TDatasetTableForm form(prompt, nullptr);
    form.LoadDataset(*query);
    form.EditTable->setText("Orders");
    QVERIFY2(form.Create(), qPrintable(FSales.Prompt.Messages.join('|')));
    QCOMPARE(prompt.Questions.value(0), QString("Create import?"));
    auto* import = qobject_cast<TIntImport*>(frame->FindComponent(DialogResultText()));
    QVERIFY(import);
    QCOMPARE(import->Value("Dimensions").toStringList(), QStringList{"Goods\tGoods"});
    QCOMPARE(import->Value("Fields").toStringList(), QStringList{"Amount\tAmount"});
    QVERIFY2(import->Run(), qPrintable(FSales.Prompt.Messages.join('|')));
    QCOMPARE(Rows({"SHOW ITEMS", "DIMENSION=[Goods]"}, {"Item"}).filter(QRegularExpression("^G[12]$")),
             (QStringList{"G1", "G2"}));
    QCOMPARE(Rows({"CONSOLIDATE RECORDS", "TABLE=[Orders]", "DIMENSION=[Goods].[Goods].[]",
                   "SUM=[Amount].[Amount].[Default]", "SORT=[Goods].[Asc]"},
                  {"Goods", "Amount"}),
             (QStringList{"G1|1.5", "G2|4"}));
    QCOMPARE(TempFiles(), QStringList());
  }
};

QTEST_MAIN(ImportE2ETest)
#include "ImportE2ETest.moc"
