// The studio binding its data components to the database and to the worksheet's filters, driven
// from outside (--ui-test) against a real server as a designer would: a table dropped from the
// palette and from the database tree takes the worksheet's fitting filters, so the field picker
// connects it without asking; the tree's and the vertical table's pickers list the table's
// fields, the tree picker only the dimensions the table has; a filter dragged onto a table and a
// field of the database tree dragged onto a tree are taken by them; a selected table shows its
// view's rows in the inspector, and a label its list with the font below Style.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignerServer.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using designer::test::TUiProcess;

namespace {

QStringList Texts(const QJsonValue& iRow) {
  QStringList list;
  for (const QJsonValue v : iRow.toObject().value("texts").toArray()) list << v.toString();
  return list;
}

// The first column of every shown row of a list, with its level as leading blanks.
QStringList Column(TUiProcess& ioUi, const QString& iList, int iColumn = 0) {
  QStringList list;
  for (const QJsonValue r : ioUi.Ask("rows " + iList).value("rows").toArray())
    list << QString(r.toObject().value("level").toInt() * 2, ' ') + Texts(r).value(iColumn);
  return list;
}

QString At(const QPoint& iPoint) { return QString(" %1 %2").arg(iPoint.x()).arg(iPoint.y()); }

// A command again until its answer passes (its window may still be coming up), about ten seconds.
QJsonObject Until(TUiProcess& ioUi, const QString& iCommand,
                  const std::function<bool(const QJsonObject&)>& iPass = {}) {
  QJsonObject answer;
  for (int i = 0; i < 100; ++i) {
    answer = ioUi.Ask(iCommand);
    if (answer.value("ok").toBool() && (!iPass || iPass(answer))) break;
    QTest::qWait(100);
  }
  return answer;
}

// The point iDx before the right end of the shown row whose first column says iText; null when
// none.
QPoint RowEnd(TUiProcess& ioUi, const QString& iList, const QString& iText, int iDx) {
  for (const QJsonValue r : ioUi.Ask("rows " + iList).value("rows").toArray())
    if (Texts(r).value(0) == iText) {
      const QJsonArray rect = r.toObject().value("rect").toArray();
      return {rect[0].toInt() + rect[2].toInt() - iDx, rect[1].toInt() + rect[3].toInt() / 2};
    }
  return {};
}

bool Shown(TUiProcess& ioUi, const QString& iName) {
  return ioUi.Tree().contains(("\"name\":\"" + iName + "\"").toUtf8());
}

}  // namespace

class StudioBindingTest : public QObject {
  Q_OBJECT
  designer::test::TDesignerServer FServer;
  QTemporaryDir FHome;

  void Send(const std::vector<std::string>& iLines) {
    client::TCommand c(FServer.Connection, true);
    c.Input() = iLines;
    QVERIFY2(c.Run(), client::FailureText(c).c_str());
  }

  // The worksheet on the server as Studio\<iName>.
  void Store(const QString& iName, model::TFrame& ioSheet) {
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest(("Studio\\" + iName).toStdString(), ioSheet.ToText().toStdString())));
  }
  // A component of the class in a cell (column, row) of the worksheet's grid.
  static model::TComponent* Place(model::TFrame& ioSheet, const QString& iClass, const QString& iName, int iColumn,
                                  int iRow, const std::vector<std::pair<QString, QVariant>>& iSettings = {}) {
    model::TComponent* grid = ioSheet.FindComponent("GridWorksheet");
    model::TComponent* c = ioSheet.CreateComponent(iClass, *grid, iName);
    model::TRecordingDesignHost host;
    c->Init(host);
    for (const auto& [name, value] : iSettings) c->SetValue(name, value);
    QVariantList cells = grid->Value("ControlCollection").toList();
    cells << QVariantMap{{"Control", c->Name()}, {"Column", iColumn}, {"Row", iRow}};
    ioSheet.SetProperty(*grid, "ControlCollection", cells);
    return c;
  }
  // The worksheet's filters: five that fit the table Orders, one that does not.
  static void PlaceFilters(model::TFrame& ioSheet) {
    Place(ioSheet, "TIntItemsFilter", "Regions", 0, 0, {{"Reference", "Area"}});
    Place(ioSheet, "TIntItemsFilter", "Products", 1, 0, {{"Reference", "Product"}});
    Place(ioSheet, "TIntItemsFilter", "Months", 2, 0, {{"Reference", "Month"}});
    Place(ioSheet, "TIntFieldFilter", "Amounts", 0, 1, {{"Reference", "Amount"}, {"FilterKind", "fkNumber"}});
    Place(ioSheet, "TIntFieldFilter", "Notes", 1, 1, {{"Reference", "Note"}, {"FilterKind", "fkText"}});
    Place(ioSheet, "TIntItemsFilter", "Colours", 2, 1, {{"Reference", "Colour"}});
  }
  TUiProcess* Open(TUiProcess& ioUi, const QString& iWorksheet) {
    if (!ioUi.Start(ZELQ_STUDIO_PATH,
                    {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                     QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=" + iWorksheet},
                    FHome.path() + "/" + iWorksheet))
      return nullptr;
    if (!ioUi.OkSoon("click WinLogonForm/ButtonOK")) return nullptr;
    return ioUi.TreeHolds("\"name\":\"GridWorksheet\"") ? &ioUi : nullptr;
  }
  // The centre of a cell of the worksheet's grid (iColumns x iRows of equal size).
  static QPoint Cell(TUiProcess& ioUi, int iColumns, int iRows, int iColumn, int iRow) {
    const QSize s = ioUi.SizeOf("GridWorksheet");
    return {s.width() * (2 * iColumn + 1) / (2 * iColumns), s.height() * (2 * iRow + 1) / (2 * iRows)};
  }
  // A palette entry of a group, the group opened.
  static QPoint Palette(TUiProcess& ioUi, const QString& iGroup, const QString& iEntry) {
    ioUi.Ok("trigger MenuObjectsCollapse");
    const QPoint group = ioUi.RowSoon("WorkObjectsFrame/Tree", 1, iGroup, 40);
    if (group.isNull()) return {};
    ioUi.Ok("click WorkObjectsFrame/Tree" + At(group) + " double");
    ioUi.Ok("idle");
    return ioUi.RowSoon("WorkObjectsFrame/Tree", 1, iEntry, 40);
  }
  // A node of the database tree, its parents opened by the tree's Expand (a double click opens a
  // node's window).
  static QPoint Node(TUiProcess& ioUi, const QStringList& iPath) {
    QPoint at;
    for (const QString& name : iPath) {
      QPoint next = ioUi.RowSoon("WorkDatabaseFrame", 0, name, 30);
      if (next.isNull() && !at.isNull()) {
        ioUi.Ok("trigger MenuDatabaseExpand");
        ioUi.Ok("idle");
        next = ioUi.RowSoon("WorkDatabaseFrame", 0, name, 30);
      }
      if (next.isNull()) return {};
      at = next;
    }
    return at;
  }
  // A list picker's row chosen and confirmed.
  static bool Choose(TUiProcess& ioUi, const QString& iList, const QString& iRow) {
    const QPoint row = ioUi.RowSoon(iList, 0, iRow, 20);
    if (row.isNull()) return false;
    return ioUi.Ok("click " + iList + At(row)) && ioUi.Ok("idle");
  }
  // A palette entry of the Data group dropped on a cell of the grid, the table picker's table
  // chosen and confirmed; what went wrong, empty when all went.
  static QString DropWithTable(TUiProcess& ioUi, const QString& iEntry, const QPoint& iCell, const QString& iTable) {
    const QPoint entry = Palette(ioUi, "Data", iEntry);
    if (entry.isNull()) return "no palette entry " + iEntry + ": " + Column(ioUi, "WorkObjectsFrame/Tree", 1).join(',');
    if (!ioUi.Ok("drag WorkObjectsFrame/Tree" + At(entry) + " DesignPageControl/GridWorksheet" + At(iCell)))
      return "no drag";
    return ChooseTable(ioUi, iTable);
  }
  static QString ChooseTable(TUiProcess& ioUi, const QString& iTable) {
    if (!ioUi.TreeHolds("\"name\":\"EditorTableReferenceForm\"")) return "no table picker";
    if (!Choose(ioUi, "EditorTableReferenceForm/GridTablesView", iTable)) return "no table " + iTable;
    return ioUi.Ok("click EditorTableReferenceForm/ButtonOK") ? QString() : "no OK";
  }
  // The field picker: its fields, every one ticked by its kind's command, OK; what went wrong, empty when it closed
  // without asking anything.
  static QString TickAllFields(TUiProcess& ioUi, const QString& iShot, QStringList& oFields) {
    if (!ioUi.TreeHolds("\"name\":\"EditorFieldReferenceForm\"")) return "no field picker";
    oFields = Column(ioUi, "EditorFieldReferenceForm/GridFieldsView", 1);
    for (const char* kind : {"MenuDimensions", "MenuNumbers", "MenuTexts"}) {
      const QJsonObject ticked = ioUi.Ask(QString("trigger ") + kind);
      if (!ticked.value("ok").toBool()) return ticked.value("error").toString();
      ioUi.Ok("idle");
    }
    ioUi.Ok("grab EditorFieldReferenceForm " + designer::test::ShotPath(iShot));
    if (!ioUi.Ok("click EditorFieldReferenceForm/ButtonOK")) return "no OK";
    ioUi.Ok("idle");
    if (Shown(ioUi, "WinAskForm")) {
      ioUi.Ok("click WinAskForm/ButtonNo");
      return "asked before it connected";
    }
    return Shown(ioUi, "EditorFieldReferenceForm") ? "still open" : "";
  }
  QString Saved(TUiProcess& ioUi, const QString& iName) {
    if (!ioUi.Ok("trigger MenuFileSave") || !ioUi.Ok("idle")) return {};
    return QString::fromStdString(FServer.Text("Studio\\" + iName));
  }
  // The names a saved worksheet's component lists in its Filters.
  static QStringList FiltersOf(const QString& iSaved, const QString& iComponent) {
    const qsizetype at = iSaved.indexOf("object " + iComponent + ":");
    if (at < 0) return {"(no " + iComponent + ")"};
    const qsizetype from = iSaved.indexOf("Filters = <", at), end = iSaved.indexOf(">", from);
    const qsizetype next = iSaved.indexOf("object ", at + 7);
    if (from < 0 || (next >= 0 && from > next)) return {};
    QStringList names;
    for (const QString& line : iSaved.mid(from, end - from).split("\r\n"))
      if (line.trimmed().startsWith("Name = '")) names << line.trimmed().mid(8).chopped(1);
    return names;
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
    Send({"CREATE DIMENSIONS", "DIMENSION=Area,Product,Colour"});
    Send({"CREATE ITEMS", "DIMENSION=Area", "ITEM=North,South"});
    Send({"CREATE ITEMS", "DIMENSION=Product", "ITEM=Pears,Plums"});
    auto line = [](const std::string& iKind, const std::string& iParent, const std::string& iName) {
      return iKind + "=" + iParent + "\t" + iName + std::string(12, '\t') + "1";
    };
    Send({"SET TREE ITEMS", "DIMENSION=Area", "TREE=Regions", "CREATE=TRUE", line("SUM", "<Top>", "All"),
          line("ITEM", "All", "North"), line("ITEM", "All", "South")});
    Send({"CREATE TABLE", "TABLE=Orders", "DIMENSION=Area,Product,Month", "DOUBLE=Amount", "STRING=Note"});
    Send({"CREATE TABLE", "TABLE=Stock", "DIMENSION=Area", "DOUBLE=Amount"});
  }
  void cleanupTestCase() { FServer.Stop(); }

  // A table from the palette and one from the database tree take the worksheet's filters that
  // fit their table: the field picker's OK connects them without asking.
  void uiTestTablesTakeTheFittingFilters() {
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_0A112233445566778899AABBCCDDEE01");
    studio::InitWorksheet(*sheet, 3, 4);
    PlaceFilters(*sheet);
    Store("Bind", *sheet);
    TUiProcess ui;
    QVERIFY(Open(ui, "Bind"));
    const QStringList fitting{"Amounts", "Months", "Notes", "Products", "Regions"};
    // From the palette, onto the third row's middle cell: the table picker, then the fields.
    QCOMPARE(DropWithTable(ui, "Table", Cell(ui, 3, 4, 1, 2), "Orders"), QString());
    QStringList fields;
    QCOMPARE(TickAllFields(ui, "UiTestFieldPickerTable", fields), QString());
    QCOMPARE(fields, (QStringList{"Area", "Product", "Month", "Amount", "Note"}));
    // From the database tree, onto the last row's first cell.
    const QPoint orders = Node(ui, {"Tables", "Orders"});
    QVERIFY(!orders.isNull());
    QVERIFY(
        ui.Ok("drag WorkDatabaseFrame" + At(orders) + " DesignPageControl/GridWorksheet" + At(Cell(ui, 3, 4, 0, 3))));
    QCOMPARE(TickAllFields(ui, "UiTestFieldPickerDatabaseTable", fields), QString());
    const QString saved = Saved(ui, "Bind");
    // The views of the two tables: the palette's is named IntTable, the database tree's Table1.
    QVERIFY2(saved.contains("object IntTable: TIntTable") && saved.contains("object Table1: TIntTable"),
             qPrintable(saved.left(3000)));
    QStringList palette = FiltersOf(saved, "Table"), tree = FiltersOf(saved, "Table2");
    palette.sort();
    tree.sort();
    QCOMPARE(palette, fitting);
    QCOMPARE(tree, fitting);
    QVERIFY(ui.Quit());
  }

  // The tree's pickers: the tree picker offers the table's dimensions and the calendar
  // dimensions its date field admits, no clock ones; the field picker its numbers and texts.
  // The vertical table's field picker lists every field.
  void uiTestPickersListTheTablesFields() {
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_0A112233445566778899AABBCCDDEE02");
    studio::InitWorksheet(*sheet, 2, 2);
    Place(*sheet, "TIntItemsFilter", "Regions", 0, 0, {{"Reference", "Area"}});
    Store("Pickers", *sheet);
    TUiProcess ui;
    QVERIFY(Open(ui, "Pickers"));
    QCOMPARE(DropWithTable(ui, "Tree", Cell(ui, 2, 2, 1, 0), "Orders"), QString());
    QVERIFY(ui.TreeHolds("\"name\":\"EditorTreeReferenceForm\""));
    const QStringList dimensions = Column(ui, "EditorTreeReferenceForm/GridDimensionsView");
    QVERIFY2(dimensions.contains("Area") && dimensions.contains("Product") && dimensions.contains("Month") &&
                 dimensions.contains("Year"),
             qPrintable(dimensions.join(',')));
    for (const char* clock : {"Hour", "Minute", "Second", "HalfDay", "Colour"})
      QVERIFY2(!dimensions.contains(clock), qPrintable(dimensions.join(',')));
    ui.Ok("grab EditorTreeReferenceForm " + designer::test::ShotPath("UiTestTreePicker"));
    QVERIFY(Choose(ui, "EditorTreeReferenceForm/GridDimensionsView", "Area"));
    QVERIFY(Choose(ui, "EditorTreeReferenceForm/GridTreesView", "Regions"));
    QVERIFY(ui.Ok("click EditorTreeReferenceForm/ButtonOK"));
    QStringList fields;
    QCOMPARE(TickAllFields(ui, "UiTestFieldPickerTree", fields), QString());
    QCOMPARE(fields, (QStringList{"Amount", "Note"}));
    // The vertical table below.
    QCOMPARE(DropWithTable(ui, "VerticalTable", Cell(ui, 2, 2, 0, 1), "Orders"), QString());
    QCOMPARE(TickAllFields(ui, "UiTestFieldPickerVerticalTable", fields), QString());
    QCOMPARE(fields, (QStringList{"Area", "Product", "Month", "Amount", "Note"}));
    const QString saved = Saved(ui, "Pickers");
    QVERIFY2(saved.contains("Tree = 'Area=Regions'") && saved.count(": TIntTreeColumn") >= 3 &&
                 saved.count(": TIntVerticalTableRow") == 5,
             qPrintable(saved.left(4000)));
    QCOMPARE(FiltersOf(saved, "Tree"), QStringList{"Regions"});
    QCOMPARE(FiltersOf(saved, "VerticalTable"), QStringList{"Regions"});
    QVERIFY(ui.Quit());
  }

  // A filter Ctrl-dragged onto a table is one of its filters; a number field of the database
  // tree dragged onto a tree is one of its columns.
  void uiTestDataComponentsTakeDrops() {
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_0A112233445566778899AABBCCDDEE03");
    studio::InitWorksheet(*sheet, 2, 2);
    Place(*sheet, "TIntItemsFilter", "Regions", 0, 0, {{"Reference", "Area"}});
    model::TComponent* table = Place(*sheet, "TIntTable", "Table", 1, 0);
    table->SetValue("Table", "Orders");
    Place(*sheet, "TIntTree", "Tree", 0, 1, {{"Table", "Orders"}, {"Tree", "Area=Regions"}});
    Store("Drops", *sheet);
    TUiProcess ui;
    QVERIFY(Open(ui, "Drops"));
    QVERIFY(ui.Ok("drag DesignPageControl/Regions 10 10 DesignPageControl/GridWorksheet" + At(Cell(ui, 2, 2, 1, 0)) +
                  " ctrl"));
    QVERIFY(ui.Ok("idle"));
    const QPoint amount = Node(ui, {"Tables", "Orders", "Amount"});
    QVERIFY2(!amount.isNull(), QJsonDocument(ui.Ask("rows WorkDatabaseFrame")).toJson().constData());
    QVERIFY(
        ui.Ok("drag WorkDatabaseFrame" + At(amount) + " DesignPageControl/GridWorksheet" + At(Cell(ui, 2, 2, 0, 1))));
    QVERIFY(ui.Ok("idle"));
    const QString saved = Saved(ui, "Drops");
    QCOMPARE(FiltersOf(saved, "Table1"), QStringList{"Regions"});
    QVERIFY2(saved.contains("Field = 'Amount'"), qPrintable(saved.left(4000)));
    QVERIFY(ui.Quit());
  }

  // A table selected in design mode shows its view's rows in the inspector, its Table set
  // there through the picker, and so does a spark grid; a label shows Border, Caption, Help, Name and Style with the
  // font below Style.
  void uiTestInspectorShowsTheViewsList() {
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_0A112233445566778899AABBCCDDEE04");
    studio::InitWorksheet(*sheet, 3, 1);
    Place(*sheet, "TIntTable", "Table", 0, 0)->SetValue("Table", "Orders");
    Place(*sheet, "TIntLabel", "Label", 1, 0, {{"Caption", "Plan"}});
    model::HeldViewOf(Place(*sheet, "TIntSpark", "Spark", 2, 0))->SetValue("Table", "Orders");
    Store("Inspect", *sheet);
    TUiProcess ui;
    QVERIFY(Open(ui, "Inspect"));
    QVERIFY(ui.Ok("click DesignPageControl/GridWorksheet" + At(Cell(ui, 3, 1, 0, 0))));
    QVERIFY(ui.Ok("idle"));
    Until(ui, "rows InspectorTree", [](const QJsonObject& a) { return !a.value("rows").toArray().isEmpty(); });
    const QStringList rows = Column(ui, "InspectorTree");
    for (const char* name : {"Active", "MaxRecords", "Subtable", "Table", "VisualScript", "Nulls"})
      QVERIFY2(rows.contains(name), qPrintable(rows.join(',')));
    for (const char* name : {"Align", "Height", "Left"}) QVERIFY2(!rows.contains(name), qPrintable(rows.join(',')));
    ui.Ok("grab Inspector " + designer::test::ShotPath("UiTestInspectorTable"));
    // The Table row's ellipsis, at the right end of its value, opens the table picker.
    const QPoint tableRow = RowEnd(ui, "InspectorTree", "Table", 6);
    QVERIFY(!tableRow.isNull());
    QVERIFY(ui.Ok("click InspectorTree" + At(tableRow)));
    QCOMPARE(ChooseTable(ui, "Stock"), QString());
    QVERIFY(ui.Ok("idle"));
    QVERIFY(Until(ui, "rows InspectorTree",
                  [](const QJsonObject& a) {
                    for (const QJsonValue r : a.value("rows").toArray())
                      if (Texts(r) == QStringList{"Table", "Stock"}) return true;
                    return false;
                  })
                .value("ok")
                .toBool());
    // "All" of the inspector's menu shows the view's Filters too.
    QVERIFY(ui.Ok("click InspectorTree" + At(tableRow) + " right"));
    QVERIFY(ui.Ok("idle"));
    QVERIFY(ui.Ok("trigger MenuInspectorAll"));
    QVERIFY(ui.Ok("idle"));
    QVERIFY(Column(ui, "InspectorTree").contains("Filters"));
    // The spark grid: its view's rows too.
    QVERIFY(ui.Ok("click DesignPageControl/GridWorksheet" + At(Cell(ui, 3, 1, 2, 0))));
    QVERIFY(ui.Ok("idle"));
    Until(ui, "rows InspectorTree", [](const QJsonObject& a) {
      for (const QJsonValue r : a.value("rows").toArray())
        if (Texts(r).value(0) == "Layout") return true;
      return false;
    });
    const QStringList spark = Column(ui, "InspectorTree");
    QVERIFY2(spark.contains("Layout") && spark.contains("Table") && !spark.contains("Align"),
             qPrintable(spark.join(',')));
    // The label.
    QVERIFY(ui.Ok("click DesignPageControl/Label 10 10"));
    QVERIFY(ui.Ok("idle"));
    const QPoint style = ui.RowSoon("InspectorTree", 0, "Style", 20);
    QVERIFY(!style.isNull());
    QVERIFY(ui.Ok("click InspectorTree" + At(style) + " double"));
    QVERIFY(ui.Ok("idle"));
    const QPoint font = ui.RowSoon("InspectorTree", 0, "Font", 20);
    QVERIFY(!font.isNull());
    QVERIFY(ui.Ok("click InspectorTree" + At(font) + " double"));
    QVERIFY(ui.Ok("idle"));
    const QStringList label = Column(ui, "InspectorTree");
    QCOMPARE(label.mid(0, 9), (QStringList{"Border", "Caption", "Help", "Name", "Style", "  Font", "    Name",
                                           "    Size", "    Style"}));
    QVERIFY(!label.contains("Font"));
    ui.Ok("grab Inspector " + designer::test::ShotPath("UiTestInspectorLabel"));
    const QString saved = Saved(ui, "Inspect");
    QVERIFY2(saved.contains("Table = 'Stock'"), qPrintable(saved.left(3000)));
    QVERIFY(ui.Quit());
  }
};

QTEST_MAIN(StudioBindingTest)
#include "StudioBindingTest.moc"
