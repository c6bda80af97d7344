// The three imports against a scripted server, with a memory table as their dataset: the exact
// requests (transfer file, import, its deletion) in order, the refusals that send nothing, the
// deletion after a failed import, Round's clamp and the file form read back.
#include <QTemporaryDir>
#include <QtTest>

#include "../../../data/tests/ShotDir.h"

#include "Import/Import.h"
#include "Import/ImportChecks.h"
#include "Import/ImportFieldsForms.h"
#include "Local/LocalTable.h"
#include "ScriptedServer.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/pickers/PickerCore.h"
#include "zelq/pickers/PickerWindows.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// Writes the rows as "Target=Choice" so that one comparison covers their order and their choices.
// A row without a choice ends at the sign, as in "Note=".
QStringList Choices(const std::vector<TImportFieldRow>& iRows) {
  QStringList list;
  for (const TImportFieldRow& r : iRows) list << r.Target + "=" + r.Choice;
  return list;
}

// A worksheet with a memory table Products (Code, Name, Date) of two records.
struct TSheet {
  // Declared before the frame, so it is built first and destroyed last of the members: the frame's
  // components can still reach the server while they are torn down.
  filters::test::TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingDesignHost Host;
  // Points into Frame, where the constructor creates the table, and is not deleted here.
  TIntLocalTable* Table = nullptr;
  TSheet() {
    // A frame compared with this one by its text needs the same name first, as
    // roundAndDefaultsInTheFile does with the one it reads back.
    Frame->SetName("Frame_1");
    Table = static_cast<TIntLocalTable*>(Frame->CreateComponent("TIntLocalTable", *Frame, "Products"));
    // The first pair is spelled out so that the list's element type can be deduced; the bare
    // braces after it take that type.
    for (auto [cls, name] : {std::pair{"TStringField", "Code"}, {"TStringField", "Name"}, {"TDateField", "Date"}}) {
      model::TComponent* f = Frame->CreateComponent(cls, *Table, QString("Products") + name);
      Frame->SetProperty(*f, "FieldName", QString(name));
    }
    // The fields exist before the table is opened, and records are appended after it. Closing and
    // running the table again leaves it without records, which emptyDatasetSendsTheHeader relies
    // on.
    Table->Run();
    Table->AppendRecord({"P1", "Tea", "2024-05-01"});
    // This record holds the two awkward values. The tab inside the name would read as a column
    // separator in the transfer file, so kText expects a blank in its place, and the missing date
    // must become an empty last cell.
    Table->AppendRecord({"P2", "Coffee\tbeans", client::TValue()});
  }
  // Makes an import of the given class, initialises it with the host and points it at Products.
  // Target and mapping are left to the test. The cast is unchecked, so the class must be one of
  // the import kinds.
  TIntImport* Make(const QString& iClass) {
    auto* i = static_cast<TIntImport*>(Frame->CreateComponent(iClass, *Frame));
    i->Init(Host);
    i->SetValue("Dataset", Table->Name());
    return i;
  }
  // The transfer file's name of the last run, from its SET FILE.
  static QString FileOf(const QStringList& iSent) {
    const QString set = iSent.value(0);
    const qsizetype at = set.indexOf("FILE=[");
    // The 6 is the length of "FILE=[". In "SET FILE|FILE=[Temp\…" the match is at 9, so the name
    // starts at 15 and runs to the first "]" after it.
    return set.mid(at + 6, set.indexOf(']', at) - at - 6);
  }
};

// The body expected in SET FILE: the header, then a line for each record. Date is included
// although no mapping in these tests names it, because the whole dataset is transferred.
const QString kText = "TEXT=Code\tName\tDate|TEXT=P1\tTea\t2024-05-01|TEXT=P2\tCoffee beans\t";

}  // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name. The tests build their own TSheet, so requests and messages don't carry over; the
// process-wide hooks that afterDropChain replaces are the exception and are put back there.
class ImportTest : public QObject {
  Q_OBJECT
private slots:
  // Each kind sends the transfer file, its import naming that file, then deletes it.
  void requestsOfTheThreeKinds_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QStringList>("settings");  // name=value, a mapping line as name=target:source
    // The expected import request, its lines joined by "|". %F stands for the transfer file's
    // name, which is known only after the run.
    QTest::addColumn<QString>("import");
    // The COLUMN numbers are positions in the header of kText: Code is 1 and Name is 2.
    QTest::newRow("dimension") << "TIntImportDimension"
                               << QStringList{"Dimension=Products", "Fields=Item:Code", "Fields=Caption1:Name"}
                               << "IMPORT DIMENSION|ADJUST=True|CLEAR=False|CODING=[UTF8]|DIMENSION=[Products]|"
                                  "EMPTYITEM=[Empty]|FIELDSEPARATOR=[Tabulator]|FILE=[%F]|HEADERS=1|QUOTED=False|"
                                  "ITEM=[COLUMN1]|CAPTION1=[COLUMN2]";
    // Besides the mapping this covers three rules: Round 12 is sent as 8, the dimension Month is
    // left out because the dataset has no field Gone, and target names go out in upper case.
    QTest::newRow("table") << "TIntImportTable"
                           << QStringList{"Table=Sales",           "Round=12",         "Dimensions=Product:Code",
                                          "Dimensions=Month:Gone", "Fields=Note:Name", "AddNumbers=true"}
                           << "IMPORT TABLE|ADD=True|ADJUST=True|CLEAR=False|CREATEITEMS=True|CODING=[UTF8]|"
                              "TABLE=[Sales]|EMPTYITEM=[Empty]|FIELDSEPARATOR=[Tabulator]|FILE=[%F]|HEADERS=1|"
                              "QUOTED=False|ROUND=8|DIMENSION=[PRODUCT].[COLUMN1]|FIELD=[NOTE].[COLUMN2]";
    // The setting is cut at its first "=", so the property Tree gets "Products=Groups", which the
    // request splits into DIMENSION and TREE.
    QTest::newRow("tree") << "TIntImportTree"
                          << QStringList{"Tree=Products=Groups", "Fields=Item:Code", "Fields=Parent:Name",
                                         "IgnoreErrors=true"}
                          << "IMPORT TREE|ADJUST=True|CODING=[UTF8]|CREATEITEMS=True|DIMENSION=[Products]|"
                             "EDITITEMS=False|FIELDSEPARATOR=[Tabulator]|FILE=[%F]|HEADERS=1|IGNOREERRORS=True|"
                             "QUOTED=False|TOP=<Top>|TREE=[Groups]|ITEM=[COLUMN1]|PARENT=[COLUMN2]";
  }
  void requestsOfTheThreeKinds() {
    QFETCH(QString, cls);
    QFETCH(QStringList, settings);
    QFETCH(QString, import);
    TSheet s;
    TIntImport* i = s.Make(cls);
    // Mapping lines are gathered here and set as whole lists after the loop, since setting a
    // property for each line would replace the line before it.
    std::map<QString, QStringList> lists;
    for (const QString& setting : settings) {
      const QString name = setting.section('=', 0, 0), value = setting.section('=', 1);
      // Turns "Item:Code" into the stored form, target and source with a tab between:
      // "Item\tCode".
      if (name == "Fields" || name == "Dimensions")
        lists[name] << value.section(':', 0, 0) + "\t" + value.section(':', 1);
      else if (value == "true")
        i->SetValue(name, true);
      else if (name == "Round")
        i->SetValue(name, value.toLongLong());
      else
        i->SetValue(name, value);
    }
    for (const auto& [name, lines] : lists) i->SetValue(name, lines);
    QVERIFY(i->Run());
    const QStringList sent = s.Server.TakeJoined();
    QCOMPARE(sent.size(), 3);
    const QString file = TSheet::FileOf(sent);
    // The name is Temp\, then a GUID in braces with upper-case digits, 36 characters with its
    // hyphens, then .txt.
    QVERIFY2(QRegularExpression(R"(^Temp\\\{[0-9A-F-]{36}\}\.txt$)").match(file).hasMatch(), qPrintable(file));
    QCOMPARE(sent[0], "SET FILE|FILE=[" + file + "]|" + kText);
    // The name read from the first request must come back in the import and in the deletion, so
    // the three are shown to mean the same file.
    QCOMPARE(sent[1], QString(import).replace("%F", file));
    QCOMPARE(sent[2], "DELETE FILE|FILE=[" + file + "]");
    QVERIFY(s.Server.Prompt.Messages.isEmpty());
  }

  // A refused run shows its message and sends nothing.
  void refusalsSendNothing_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no dimension") << "TIntImportDimension"
                                  << ""
                                  << "Products" << QStringList() << false << "No Dimension.";
    QTest::newRow("no table") << "TIntImportTable"
                              << ""
                              << "Products" << QStringList() << false << "No Table.";
    QTest::newRow("no tree") << "TIntImportTree"
                             << ""
                             << "Products" << QStringList() << false << "No tree.";
    QTest::newRow("no dataset") << "TIntImportTable"
                                << "Sales"
                                << "" << QStringList() << false << "No Dataset.";
    QTest::newRow("dataset not found") << "TIntImportTable"
                                       << "Sales"
                                       << "Nothing" << QStringList() << false << "Dataset not found.";
    // The name belongs to a component that is no dataset, which gives another message than a name
    // nobody has. Besides the table and its fields the sheet holds just the import, so it is the
    // import's own name.
    QTest::newRow("no dataset component") << "TIntImportTable"
                                          << "Sales"
                                          << "ImportTable" << QStringList() << false << "Dataset is invalid.";
    // Run must not open the dataset itself: this table could be opened, and the import is still
    // refused.
    QTest::newRow("closed, even when it could open") << "TIntImportDimension"
                                                     << "D"
                                                     << "Products" << QStringList() << true << "Dataset not active.";
    // The first line maps an existing field, so the refusal comes from the second, and the message
    // names the dataset field, not the target.
    QTest::newRow("unknown field") << "TIntImportDimension"
                                   << "D"
                                   << "Products" << QStringList{"Item\tCode", "Caption1\tPrice"} << false
                                   << "Field \"Price\" not found.";
  }
  void refusalsSendNothing() {
    QFETCH(QString, cls);
    QFETCH(QString, target);
    QFETCH(QString, dataset);
    QFETCH(QStringList, fields);
    QFETCH(bool, closed);
    QFETCH(QString, message);
    TSheet s;
    TIntImport* i = s.Make(cls);
    // TargetProperty names the property for the import's kind, so one data column serves
    // Dimension, Table and Tree.
    i->SetValue(i->TargetProperty(), target);
    i->SetValue("Dataset", dataset);
    i->SetValue("Fields", fields);
    if (closed) s.Table->CloseDataset();
    QVERIFY(!i->Run());
    QCOMPARE(s.Server.Prompt.Messages, QStringList{message});
    QVERIFY(s.Server.TakeJoined().isEmpty());
  }

  // The mapping's empty values pass the check; the table's Dimensions are not checked.
  void checksPassEmptyValuesAndSkipDimensions() {
    TSheet s;
    TIntImport* i = s.Make("TIntImportTable");
    i->SetValue("Table", "Sales");
    // A target with an empty source counts as unmapped: it isn't refused as an unknown field, and
    // no FIELD line is sent for it.
    i->SetValue("Fields", QStringList{"Amount\t", "Note\t"});
    // Nowhere is no field of the dataset. Under Fields that would refuse the run; under Dimensions
    // the line is merely left out of the request.
    i->SetValue("Dimensions", QStringList{"Region\tNowhere"});
    QVERIFY(i->Run());
    const QStringList sent = s.Server.TakeJoined();
    QCOMPARE(sent.size(), 3);
    QVERIFY(!sent[1].contains("DIMENSION=[REGION]") && !sent[1].contains("FIELD="));
  }

  // A failed import is shown with the server's output and the file is deleted all the same; a
  // failed transfer sends no import but still the deletion.
  void failuresStillDeleteTheFile() {
    TSheet s;
    TIntImport* i = s.Make("TIntImportDimension");
    i->SetValue("Dimension", "Products");
    s.Server.Fail("IMPORT DIMENSION", "Error: Dimension not found.");
    QVERIFY(!i->Run());
    QCOMPARE(s.Server.TakeFirstLines(), (QStringList{"SET FILE", "IMPORT DIMENSION", "DELETE FILE"}));
    QVERIFY(s.Server.Prompt.Messages.join('\n').contains("Dimension not found."));
    // Now the transfer itself fails. There is nothing to import, but the deletion is still sent.
    s.Server.Fail("SET FILE", "Error: No space.");
    QVERIFY(!i->Run());
    QCOMPARE(s.Server.TakeFirstLines(), (QStringList{"SET FILE", "DELETE FILE"}));
  }

  // An empty dataset writes the header line alone and still imports.
  void emptyDatasetSendsTheHeader() {
    TSheet s;
    // Closing and reopening drops the two records of the sheet and leaves the table active, so the
    // run isn't refused.
    s.Table->CloseDataset();
    s.Table->Run();
    TIntImport* i = s.Make("TIntImportDimension");
    i->SetValue("Dimension", "Products");
    QVERIFY(i->Run());
    const QStringList sent = s.Server.TakeJoined();
    // The text must end right after the header, so no empty record line may follow it.
    QVERIFY(sent[0].endsWith("]|TEXT=Code\tName\tDate"));
    QCOMPARE(sent.size(), 3);
  }

  // Round is clamped on every write, the file's reading included; the drop's defaults.
  void roundAndDefaultsInTheFile() {
    TSheet s;
    TIntImport* table = s.Make("TIntImportTable");
    // The range is -1 to 8: 12 becomes 8 and, below, -5 becomes -1.
    table->SetValue("Round", 12);
    QCOMPARE(table->Value("Round").toLongLong(), 8);
    table->SetValue("Round", -5);
    QCOMPARE(table->Value("Round").toLongLong(), -1);
    TIntImport* tree = s.Make("TIntImportTree");
    QCOMPARE(tree->Value("Top").toString(), QString("<Top>"));
    QCOMPARE(table->Value("EmptyItem").toString(), QString("Empty"));
    table->SetValue("Fields", QStringList{"Amount\tCode"});
    table->SetValue("Round", 3);
    const QString text = s.Frame->ToText();
    QVERIFY(text.contains("Round = 3"));
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(text));
    // Reading the text and writing it again must give the same text, so defaults and mapping lists
    // survive the round trip unchanged.
    QCOMPARE(back->ToText(), text);
    QCOMPARE(back->FindComponent(table->Name())->Value("Fields").toStringList(), QStringList{"Amount\tCode"});
    // A file holding a value out of range reads it clamped.
    auto clamped = NewStudioFrame();
    QVERIFY(clamped->FromText(QString(text).replace("Round = 3", "Round = 40")));
    QCOMPARE(clamped->FindComponent(table->Name())->Value("Round").toLongLong(), 8);
  }

  // Assign looks for the target or caption inside a choice (Caption10 before Caption1 wins
  // Caption1's row too), the table's rule wants the whole name; rows without a match keep theirs.
  void assignAndAscending() {
    // Item starts with a choice to show that a match replaces it, Attribute with one to show that
    // no match leaves it alone.
    std::vector<TImportFieldRow> rows{
        {"", "Item", "Item", "Old"}, {"", "Caption1", "Caption 1", ""}, {"", "Attribute", "Attribute", "Keep"}};
    AssignImportChoices(rows, {"ItemCode", "Caption10", "Caption1"}, "<None>", false);
    QCOMPARE(Choices(rows), (QStringList{"Item=ItemCode", "Caption1=Caption10", "Attribute=Keep"}));
    std::vector<TImportFieldRow> table{
        {"Dimension", "Region", "Region", ""}, {"Field", "Amount", "Amount", "x"}, {"Field", "Note", "Note", "y"}};
    // With the equality rule "REGION " still matches Region, since case and blanks don't count,
    // and the choice is stored as it was offered. Amounts merely contains Amount, so that row
    // keeps x.
    AssignImportChoices(table, {"REGION ", "Amounts", "none"}, "<None>", true);
    QCOMPARE(Choices(table), (QStringList{"Region=REGION ", "Amount=x", "Note=y"}));
    // Two choices for three rows: the third row keeps y.
    AscendingImportChoices(table, {"A", "B"});
    QCOMPARE(Choices(table), (QStringList{"Region=A", "Amount=B", "Note=y"}));
  }

  // The dimension dialog: rows with the stored choices (a lost field shows none), Assign, OK
  // writes the mapping without the rows at none.
  void dimensionFieldsDialog() {
    TSheet s;
    TIntImport* i = s.Make("TIntImportDimension");
    // Price is not a field of the dataset, so Caption2's stored choice is lost on loading.
    i->SetValue("Fields", QStringList{"Item\tCode", "Caption2\tPrice"});
    model::TRecordingPrompt prompt;
    TEditorImportDimensionFieldsForm form(prompt, nullptr);
    form.LoadImport(*i);
    // Item, ten captions and Attribute make 12 rows. Row 1 is therefore Caption1 and row 2 is
    // Caption2.
    QCOMPARE(form.Rows().size(), std::size_t(12));
    QCOMPARE(form.Rows()[1].Caption, QString("Caption 1"));
    QCOMPARE(form.Choices(), (QStringList{"Code", "Name", "Date"}));
    QCOMPARE(form.Rows()[0].Choice, QString("Code"));
    QCOMPARE(form.Rows()[2].Choice, QString());
    QVERIFY(form.Choose(1, "Name"));
    form.DoOK();
    // Caption2 was shown without a choice, so OK drops its line from the mapping for good.
    QCOMPARE(i->Value("Fields").toStringList(), (QStringList{"Item\tCode", "Caption1\tName"}));
    QVERIFY(s.Frame->Modified());
    QVERIFY(form.grab().save(testing::ShotDir() + "/EditorImportDimensionFieldsForm.png"));
    // Without a dataset only none is offered, and OK clears the mapping.
    i->SetValue("Dataset", "Nothing");
    TEditorImportTreeFieldsForm tree(prompt, nullptr);
    TIntImport* t = s.Make("TIntImportTree");
    t->SetValue("Dataset", "Nothing");
    t->SetValue("Fields", QStringList{"Item\tCode"});
    tree.LoadImport(*t);
    // Kind, Item and Parent, ten captions, then Attribute, Factor and Invisible: 3 + 10 + 3 = 16.
    QCOMPARE(tree.Rows().size(), std::size_t(16));
    QVERIFY(tree.Choices().isEmpty());
    // With no choices to hand out this changes no row, so OK then writes an empty list over the
    // stored "Item\tCode".
    tree.DoAscending();
    tree.DoOK();
    QVERIFY(t->Value("Fields").toStringList().isEmpty());
  }

  // The table dialog asks the server for the table's fields: dimensions first, then numbers
  // and texts; OK splits the rows into Dimensions and Fields.
  void tableFieldsDialog() {
    TSheet s;
    filters::test::TScriptedTable fields;
    fields.Fields = {"Kind:String", "Name:String", "Group:String", "Fixed:Boolean"};
    // The dimension is answered last on purpose: the rows below can start with it only if the form
    // reorders them.
    fields.Records = {{"Double", "Name", "", "0"}, {"Dimension", "Code", "", "0"}};
    // The answer must be scripted before LoadImport, which sends the request.
    s.Server.Answer("SHOW TABLE FIELDS", fields);
    TIntImport* i = s.Make("TIntImportTable");
    i->SetValue("Table", "Sales");
    model::TRecordingPrompt prompt;
    TEditorImportTableFieldsForm form(prompt, nullptr);
    form.LoadImport(*i);
    QStringList kinds;
    for (const TImportFieldRow& r : form.Rows()) kinds << r.Kind + ":" + r.Target;
    QCOMPARE(kinds, (QStringList{"Dimension:Code", "Field:Name"}));
    form.DoAssign();
    form.DoOK();
    // The row's kind decides the list it goes to: the dimension Code to Dimensions, the field Name
    // to Fields.
    QCOMPARE(i->Value("Dimensions").toStringList(), QStringList{"Code\tCode"});
    QCOMPARE(i->Value("Fields").toStringList(), QStringList{"Name\tName"});
    QVERIFY(form.grab().save(testing::ShotDir() + "/EditorImportTableFieldsForm.png"));
  }

  void readImportFileColumns_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("columns");
    // The separator's name is matched without regard to case and outer blanks. The quoted comma
    // does not split, the line end is no part of D, and the second line is not read as columns.
    QTest::newRow("quoted comma") << QByteArray("A,\"B, C\",D\r\n1,2,3") << " comma " << true << true
                                  << QStringList{"A", "B, C", "D"};
    // Without quoting the comma inside the quotes does split. The quote marks stay in the columns,
    // while the blank before C is removed.
    QTest::newRow("not quoted") << QByteArray("A,\"B, C\"") << "COMMA" << false << true
                                << QStringList{"A", "\"B", "C\""};
    // The three leading bytes are the UTF-8 byte order mark, which must not become part of the
    // first name. The letter after \xBF must not be a hex digit, or the compiler would take it
    // into the escape.
    QTest::newRow("tabs, empty kept") << QByteArray("\xEF\xBB\xBFX\t\tZ\n") << "Tabulator" << false << true
                                      << QStringList{"X", "", "Z"};
    QTest::newRow("unknown separator") << QByteArray("A;B") << "Colon" << false << false << QStringList();
  }
  void readImportFileColumns() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, separator);
    QFETCH(bool, quoted);
    QFETCH(bool, ok);
    QFETCH(QStringList, columns);
    QTemporaryDir dir;
    QFile f(dir.filePath("a.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // Starts with an entry so that the comparison shows the list being replaced, also on failure:
    // the unknown separator leaves it empty.
    QStringList got{"old"};
    QCOMPARE(ReadImportFileColumns(got, f.fileName(), separator, quoted), ok);
    QCOMPARE(got, columns);
    QVERIFY(!ReadImportFileColumns(got, dir.filePath("missing.txt"), separator, quoted));
  }

  // After a drop: the dimension picker, the worksheet's only dataset taken without asking, then
  // the fields dialog; a cancelled picker stops the chain.
  void afterDropChain() {
    TSheet s;
    filters::test::TScriptedTable dimensions;
    dimensions.Fields = {"Dimension:String", "Fixed:Boolean"};
    dimensions.Records = {{"Products", "0"}, {"Regions", "0"}};
    s.Server.Answer("SHOW DIMENSIONS", dimensions);
    // The context holds pointers into this test's sheet, so it has to be emptied again before the
    // sheet goes out of scope.
    pickers::SetPickerContext(pickers::dpStudio, {&s.Server.Runner, &s.Server.Connection, &s.Server.Prompt});
    QStringList pickers;
    bool confirm = true;
    // Stands in for showing the dialog, which would block the test. The name is noted before the
    // decision, so a cancelled picker is listed too. The lambda refers to local variables and must
    // be removed at the end.
    pickers::SetModalShow([&](QDialog& d) {
      pickers << d.objectName();
      auto* picker = qobject_cast<pickers::TPickerDialog*>(&d);
      if (!confirm || !picker) return int(QDialog::Rejected);
      picker->DoOK();
      return d.result();
    });
    QStringList edited;
    // FieldsEditor gives access to a shared hook, so the current one is copied here and restored
    // below for the tests that follow.
    auto keep = TIntImport::FieldsEditor();
    TIntImport::FieldsEditor() = [&](TIntImport& i, model::IUserPrompt&) {
      edited << i.Name();
      return true;
    };
    // Not built with Make, which would set Dataset and leave the chain nothing to fill in.
    auto* i = static_cast<TIntImport*>(s.Frame->CreateComponent("TIntImportDimension", *s.Frame));
    i->SetValue("Dimension", "Products");
    i->AfterDrop(s.Host, false);
    QCOMPARE(pickers, QStringList{"EditorDimensionReferenceForm"});
    QCOMPARE(i->Value("Dataset").toString(), s.Table->Name());
    QCOMPARE(edited, QStringList{i->Name()});
    // From here the picker is rejected. The new import must end with no Dataset and no call of the
    // fields editor, which shows the chain stopping at its first step.
    confirm = false;
    pickers.clear();
    edited.clear();
    auto* other = static_cast<TIntImport*>(s.Frame->CreateComponent("TIntImportDimension", *s.Frame));
    other->AfterDrop(s.Host, false);
    QCOMPARE(pickers, QStringList{"EditorDimensionReferenceForm"});
    QVERIFY(edited.isEmpty() && other->Value("Dataset").toString().isEmpty());
    TIntImport::FieldsEditor() = keep;
    pickers::SetModalShow({});
    pickers::SetPickerContext(pickers::dpStudio, {});
  }

  // New Table's import: named after the dataset, made unique, mapping each name to itself.
  void newTableImport() {
    TSheet s;
    TIntImport* first = CreateTableImport(*s.Table, "Goods", {"Code"}, {"Name"}, s.Host);
    QVERIFY(first);
    QCOMPARE(first->Name(), "Import" + s.Table->Name());
    QCOMPARE(first->Value("Dimensions").toStringList(), QStringList{"Code\tCode"});
    QCOMPARE(first->Value("Fields").toStringList(), QStringList{"Name\tName"});
    QCOMPARE(first->Value("EmptyItem").toString(), QString("Empty"));
    // The same dataset gives the same proposed name, so this import has to get a different one.
    // Its empty lists are accepted.
    TIntImport* second = CreateTableImport(*s.Table, "Goods", {}, {}, s.Host);
    QVERIFY(second && second->Name() != first->Name());
    QVERIFY(first->Run());
    // The second request is the import. It is cut before FILE because the file's name differs from
    // run to run. ADD is False here, as the import was made without AddNumbers.
    QCOMPARE(s.Server.TakeJoined().value(1).section("|FILE=", 0, 0),
             QString("IMPORT TABLE|ADD=False|ADJUST=True|CLEAR=False|CREATEITEMS=True|CODING=[UTF8]|TABLE=[Goods]|"
                     "EMPTYITEM=[Empty]|FIELDSEPARATOR=[Tabulator]"));
  }

  void systemDatasetName() {
    TSheet s;
    QCOMPARE(FindSystemDatasetName(*s.Frame), s.Table->Name());
    // With a second dataset the choice is no longer clear, so the result is empty instead of the
    // first one found.
    s.Frame->CreateComponent("TIntLocalTable", *s.Frame);
    QCOMPARE(FindSystemDatasetName(*s.Frame), QString());
  }
};

// The test class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after
// it, or the program would not link.
QTEST_MAIN(ImportTest)
#include "ImportTest.moc"
