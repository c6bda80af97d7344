// The studio driven from outside (--ui-test) against a real server, as a designer reaches the
// editors and detail dialogs: a double click in design mode opens the editors of the worksheet's
// grid layout, page control, filter info and table filter panel; the inspector's "..." opens the
// format, spark fields, summary calculation and groups dialogs of a table column and the custom
// styles dialog of a tree. Each window changes the worksheet, which is saved; pictures of each.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "../../components/data/Tree/tests/TreeServerSetup.h"
#include "DesignDesk.h"
#include "DesignerServer.h"
#include "Table/Table.h"
#include "Tree.h"
#include "UiProcess.h"
#include "Vertical/VerticalTable.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using designer::test::ShotPath;
using designer::test::TUiProcess;

namespace {

QStringList Rows(TUiProcess& iStudio, const QString& iPath, int iColumn = -1) {
  QStringList rows;
  for (const QJsonValue& r : iStudio.Ask("rows " + iPath).value("rows").toArray()) {
    QStringList texts;
    for (const QJsonValue& t : r.toObject().value("texts").toArray()) texts << t.toString();
    rows << (iColumn < 0 ? texts.join("|") : texts.value(iColumn));
  }
  return rows;
}

const QString kInspector = "PanelInspector/Inspector/InspectorTree";

}  // namespace

class EditorsDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;
  TUiProcess FStudio;

  // A command and the events it causes.
  bool Act(const QString& iCommand) { return FStudio.Ok(iCommand) && FStudio.Ok("idle"); }
  // A command that opens the window of that name, with the caption it shows then.
  bool Opens(const QString& iCommand, const QString& iWindow, const QString& iCaption) {
    if (!FStudio.Ok(iCommand) || !FStudio.TreeHolds(("\"name\":\"" + iWindow + "\"").toUtf8())) return false;
    for (const QJsonValue& w : FStudio.Ask("tree").value("windows").toArray())
      if (w.toObject().value("name").toString() == iWindow) {
        if (w.toObject().value("text").toString() == iCaption) return true;
        qWarning("%s shows %s", qPrintable(iWindow), qPrintable(w.toObject().value("text").toString()));
      }
    return false;
  }
  // The window's picture, then the button that closes it.
  bool ShootAndPress(const QString& iWindow, const QString& iButton) {
    return FStudio.Ok("grab " + iWindow + " " + ShotPath("UiTest" + iWindow)) &&
           Act("click " + iWindow + "/" + iButton);
  }
  bool DoubleClickRow(const QString& iList, const QString& iText, int iDx) {
    const QPoint at = FStudio.RowSoon(iList, 0, iText, iDx);
    return !at.isNull() && Act(QString("click %1 %2 %3 double").arg(iList).arg(at.x()).arg(at.y()));
  }
  // The "..." of the inspector's row of that property.
  QString OpenFromInspector(const QString& iProperty) {
    // A user scrolls a row below the inspector's fold into view before pressing its button.
    const QJsonArray shown = FStudio.Ask("rows " + kInspector).value("rows").toArray();
    for (int row = 0; row < shown.size(); ++row)
      if (shown[row].toObject().value("texts").toArray().at(0).toString() == iProperty)
        FStudio.Ok(QString("select %1 %2 0").arg(kInspector).arg(row));
    const QJsonArray rows = FStudio.Ask("rows " + kInspector).value("rows").toArray();
    for (const QJsonValue& r : rows) {
      if (r.toObject().value("texts").toArray().at(0).toString() != iProperty) continue;
      const QJsonArray rect = r.toObject().value("rect").toArray();
      const int x = rect[0].toInt() + rect[2].toInt() - 6, y = rect[1].toInt() + rect[3].toInt() / 2;
      return QString("click %1 %2 %3").arg(kInspector).arg(x).arg(y);
    }
    return "(no inspector row " + iProperty + ")";
  }
  // A list entry of a bar's sub-menu: the menu opened, the entry chosen, the menu closed.
  bool PickFromMenu(const QString& iButton, const QString& iMenu, const QString& iEntry) {
    return Act("click " + iButton) && Act("trigger " + iEntry) && Act("key " + iMenu + " Escape");
  }
  int ColumnOf(const QString& iList, const QString& iCaption) {
    return int(FStudio.Ask("rows " + iList).value("columns").toArray().toVariantList().indexOf(iCaption));
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
    QVERIFY(testing::CreateAreas(FServer.Connection, "Area", "World"));
    QVERIFY(testing::Send(FServer.Connection, {"CREATE TABLE", "TABLE=Trade", "DIMENSION=Area", "DOUBLE=Amount,Cost"}));
    QVERIFY(testing::Send(FServer.Connection, {"SET RECORD", "TABLE=[Trade]", "ITEM=[Area].[Spain]",
                                               "VALUE=[Amount].[1500],[Cost].[900]"}));
    QVERIFY(testing::Send(FServer.Connection,
                          {"SET RECORD", "TABLE=[Trade]", "ITEM=[Area].[Japan]", "VALUE=[Amount].[700],[Cost].[400]"}));
    // The worksheet: a table and a tree over the table, a page control, an items filter, a
    // filter info and a table filter panel, and one cell of the grid left free.
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE42");
    InitWorksheet(*sheet, 3, 3);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TRecordingDesignHost host;
    auto* table = qobject_cast<TIntTable*>(sheet->CreateComponent("TIntTable", *grid, "TableTrade"));
    QVERIFY(table);
    table->Init(host);
    TIntTableView* view = table->GetView();
    view->SetValue("Table", "Trade");
    view->AddColumn(client::fkDimension, client::fcSum, "Area", "");
    view->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    view->AddColumn(client::fkDouble, client::fcSum, "Cost", "");
    auto* tree = qobject_cast<TIntTree*>(sheet->CreateComponent("TIntTree", *grid, "TreeTrade"));
    QVERIFY(tree);
    tree->Init(host);
    tree->SetValue("Table", "Trade");
    tree->SetValue("Tree", "Area=World");
    tree->AddColumn(client::fkDouble, client::fcSum, "Amount", {});
    auto* plan = qobject_cast<TIntVerticalTable*>(sheet->CreateComponent("TIntVerticalTable", *grid, "PlanTrade"));
    QVERIFY(plan);
    plan->Init(host);
    plan->SetValue("Table", "Trade");
    plan->AddRow(client::fkDimension, client::fcSum, "Area", "");
    plan->AddRow(client::fkDouble, client::fcSum, "Amount", "");
    plan->AddRow(client::fkDouble, client::fcSum, "Cost", "");
    model::TComponent* pages = sheet->CreateComponent("TIntPageControl", *grid, "PagesPlan");
    QVERIFY(pages);
    model::TComponent* filter = sheet->CreateComponent("TIntItemsFilter", *grid, "FilterArea");
    QVERIFY(filter);
    filter->SetValue("Reference", "Area");
    model::TComponent* info = sheet->CreateComponent("TIntFilterInfo", *grid, "InfoFilters");
    QVERIFY(info);
    model::TComponent* panel = sheet->CreateComponent("TIntTableFilter", *grid, "PanelTrade");
    QVERIFY(panel);
    panel->SetValue("Table", "Trade");
    const char* const cells[][3] = {{"TableTrade", "0", "0"}, {"TreeTrade", "1", "0"},   {"PagesPlan", "2", "0"},
                                    {"FilterArea", "0", "1"}, {"InfoFilters", "1", "1"}, {"PanelTrade", "2", "1"},
                                    {"PlanTrade", "0", "2"}};
    QVariantList controls;
    for (const auto& c : cells)
      controls << QVariantMap{{"Control", c[0]}, {"Column", QString(c[1]).toInt()}, {"Row", QString(c[2]).toInt()}};
    sheet->SetProperty(*grid, "ControlCollection", controls);
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Editors", sheet->ToText().toStdString())));
    QVERIFY(FStudio.Start(ZELQ_STUDIO_PATH,
                          {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                           QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Editors"},
                          FHome.path() + "/ui-editors"));
    QVERIFY(FStudio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"PanelTrade\""));
    QVERIFY(FStudio.Ok("idle"));
    QVERIFY(FStudio.Ok("grab WinStartForm " + ShotPath("UiTestEditorsWorksheet")));
  }
  void cleanupTestCase() {
    FStudio.Quit();
    FServer.Stop();
  }

  // The grid layout's editor by a double click on a free cell: a new column.
  void gridLayoutEditor() {
    QVERIFY(Opens("click DesignPageControl/GridWorksheet 300 560 double", "EditorGridForm", "GridWorksheet"));
    QCOMPARE(Rows(FStudio, "EditorGridForm/GridColumnsView", 0), (QStringList{"1", "2", "3"}));
    QVERIFY(Act("trigger MenuColumnsNew"));
    QCOMPARE(Rows(FStudio, "EditorGridForm/GridColumnsView"),
             (QStringList{"1|Percent|1", "2|Percent|1", "3|Percent|1", "4|Percent|1"}));
    // Its style switched, the value kept: the worksheet's columns are laid out again at once.
    const int quarter = FStudio.SizeOf("TableTrade").width();
    QVERIFY(Act("edit EditorGridForm/GridColumnsView 3 1 Absolute"));
    QCOMPARE(Rows(FStudio, "EditorGridForm/GridColumnsView", 1).value(3), QString("Absolute"));
    const int third = FStudio.SizeOf("TableTrade").width();
    QVERIFY2(third > quarter * 5 / 4, qPrintable(QString("%1 -> %2").arg(quarter).arg(third)));
    QVERIFY(ShootAndPress("EditorGridForm", "ButtonClose"));
  }

  // The page control's editor: New asks for the caption; a tab hidden through the Visible cell.
  void pageControlEditor() {
    QVERIFY(Opens("click DesignPageControl/PagesPlan 60 60 double", "EditorPageControlForm", "PagesPlan"));
    QCOMPARE(Rows(FStudio, "EditorPageControlForm/GridPagesView").size(), 0);
    for (const char* caption : {"Budget", "Forecast"}) {
      QVERIFY(Opens("trigger MenuPagesNew", "EditorStringForm", "Caption"));
      QVERIFY(FStudio.TreeHolds("\"name\":\"EditString\",\"text\":\"New\""));
      QVERIFY(FStudio.Ok(QString("type EditorStringForm/EditString ") + caption));
      QVERIFY(Act("click EditorStringForm/ButtonOK"));
    }
    QCOMPARE(Rows(FStudio, "EditorPageControlForm/GridPagesView"), (QStringList{"Budget|Yes", "Forecast|Yes"}));
    QVERIFY(Act("edit EditorPageControlForm/GridPagesView 0 1 No"));
    QCOMPARE(Rows(FStudio, "EditorPageControlForm/GridPagesView"), (QStringList{"Budget|No", "Forecast|Yes"}));
    QVERIFY(ShootAndPress("EditorPageControlForm", "ButtonClose"));
  }

  // The filter info's editor: a switch, and the worksheet's filter taken from the New list.
  void filterInfoEditor() {
    QVERIFY(Opens("click DesignPageControl/InfoFilters 100 150 double", "EditorFilterInfoForm", "InfoFilters"));
    QVERIFY(Act("click EditorFilterInfoForm/EditFiltersBold"));
    QVERIFY(FStudio.Ok("grab EditorFilterInfoForm " + ShotPath("UiTestEditorFilterInfoFormProperties")));
    QVERIFY(Act("click EditorFilterInfoForm/PageControl 115 12"));
    QVERIFY(PickFromMenu("EditorFilterInfoForm/MenuFiltersNew", "MenuFiltersNewMenu", "MenuFiltersNewList0"));
    QCOMPARE(Rows(FStudio, "EditorFilterInfoForm/GridFiltersView"), QStringList{"FilterArea|Area|Items"});
    QVERIFY(ShootAndPress("EditorFilterInfoForm", "ButtonClose"));
  }

  // The table filter panel's editor: New ticks a dimension of the table in the panel's choice,
  // by a click on its name as on the other item lists.
  void tableFilterEditor() {
    QVERIFY(Opens("click DesignPageControl/PanelTrade 100 100 double", "EditorTableFilterForm", "PanelTrade"));
    QVERIFY(FStudio.Ok("trigger MenuFiltersNew"));
    const QPoint area = FStudio.RowSoon("EditorTableFilterReferenceForm/GridDimensionsView", 1, "Area", 90);
    QVERIFY(!area.isNull());
    QVERIFY(Act(QString("click EditorTableFilterReferenceForm/GridDimensionsView %1 %2").arg(area.x()).arg(area.y())));
    QVERIFY(Act("click EditorTableFilterReferenceForm/ButtonOK"));
    QCOMPARE(Rows(FStudio, "EditorTableFilterForm/GridFiltersView", 1), QStringList{"Area"});
    QVERIFY(ShootAndPress("EditorTableFilterForm", "ButtonClose"));
  }

  // The table's editor: the format dialog from the "..." cell of the Amount column, by keyboard.
  void formatDialog() {
    QVERIFY(FStudio.Ok("click DesignPageControl/TableTrade 100 150 double"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorTableForm\""));
    QVERIFY(Act("click EditorTableForm/PageControl 115 12"));
    const int format = ColumnOf("EditorTableForm/GridColumnsView", "Format");
    QVERIFY(format > 0);
    QVERIFY(FStudio.Ok(QString("select EditorTableForm/GridColumnsView 1 %1").arg(format)));
    QVERIFY(Opens("key EditorTableForm/GridColumnsView Ctrl+Return", "EditorFormatForm", "Format"));
    QCOMPARE(Rows(FStudio, "EditorFormatForm/GridFormatView"),
             (QStringList{"#,##0", "#,##0.0", "#,##0.00", "#,##0.0000", "#,##0 %", "#,##0.0 %", "#,##0.00 %"}));
    QVERIFY(FStudio.Ok("select EditorFormatForm/GridFormatView 2 0"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditFormat\",\"text\":\"#,##0.00\""));
    QVERIFY(ShootAndPress("EditorFormatForm", "ButtonOK"));
    QCOMPARE(Rows(FStudio, "EditorTableForm/GridColumnsView", format), (QStringList{"", "#,##0.00", "#,##0"}));
    // The Band cells name the band by its caption.
    const int band = ColumnOf("EditorTableForm/GridColumnsView", "Band");
    QVERIFY(band > 0);
    QCOMPARE(Rows(FStudio, "EditorTableForm/GridColumnsView", band), (QStringList{"Standard", "Standard", "Standard"}));
  }

  // The groups dialog of the Amount column: an item of the table's dimension and a node of its
  // tree, from the real server's lists.
  void groupsDialog() {
    const int groups = ColumnOf("EditorTableForm/GridColumnsView", "Groups");
    QVERIFY(groups > 0);
    QVERIFY(FStudio.Ok(QString("select EditorTableForm/GridColumnsView 1 %1").arg(groups)));
    QVERIFY(Opens("key EditorTableForm/GridColumnsView Ctrl+Return", "EditorGroupsForm", "Groups"));
    QVERIFY(PickFromMenu("EditorGroupsForm/MenuDimensionsDimensions", "MenuDimensionsDimensionsList",
                         "MenuDimensionsDimensionsList0"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"LabelDimension\",\"text\":\"Area\""));
    QCOMPARE(Rows(FStudio, "EditorGroupsForm/GridItemsView", 0), (QStringList{"France", "Japan", "Spain"}));
    QVERIFY(DoubleClickRow("EditorGroupsForm/GridItemsView", "Japan", 20));
    QVERIFY(FStudio.Ok("grab EditorGroupsForm " + ShotPath("UiTestEditorGroupsFormItems")));
    QVERIFY(Act("click EditorGroupsForm/PageControlDimensions 90 12"));
    QVERIFY(DoubleClickRow("EditorGroupsForm/TreeItems", "Europe", 40));
    // Sorted by their text.
    QCOMPARE(Rows(FStudio, "EditorGroupsForm/TreeGroups"), (QStringList{"Area: Japan", "Area: World (Europe)"}));
    QVERIFY(ShootAndPress("EditorGroupsForm", "ButtonOK"));
  }

  // The inspector's "..." of the focused column: its spark fields and its summary calculation.
  void sparkFieldsDialog() {
    QVERIFY(Act("select EditorTableForm/GridColumnsView 1 0"));
    QVERIFY(Opens(OpenFromInspector("SparkFields"), "EditorSparkFieldsForm", "Spark Field: Amount"));
    QCOMPARE(Rows(FStudio, "EditorSparkFieldsForm/GridFieldsView"), (QStringList{"Amount", "Cost"}));
    QVERIFY(Act("click EditorSparkFieldsForm/ButtonAll"));
    QCOMPARE(Rows(FStudio, "EditorSparkFieldsForm/GridSparkFieldsView"), (QStringList{"Amount", "Cost"}));
    QVERIFY(Act("click EditorSparkFieldsForm/ButtonFirst"));
    QCOMPARE(Rows(FStudio, "EditorSparkFieldsForm/GridSparkFieldsView"), (QStringList{"Cost", "Amount"}));
    QVERIFY(ShootAndPress("EditorSparkFieldsForm", "ButtonOK"));
  }

  void summaryCalcDialog() {
    QVERIFY(Opens(OpenFromInspector("SummaryCalc"), "EditorTableSummaryCalcForm", "Calculation: Amount"));
    QVERIFY(FStudio.Ok("select EditorTableSummaryCalcForm/EditColumn1 1"));
    QVERIFY(FStudio.Ok("select EditorTableSummaryCalcForm/EditCalculation 1"));
    QVERIFY(FStudio.Ok("select EditorTableSummaryCalcForm/EditColumn2 2"));
    QVERIFY(ShootAndPress("EditorTableSummaryCalcForm", "ButtonOK"));
    QVERIFY(Act("click EditorTableForm/ButtonClose"));
  }

  // The tree selected on the worksheet: the inspector's "..." of its custom styles.
  void stylesDialog() {
    QVERIFY(Act("click DesignPageControl/TreeTrade 100 180"));
    QVERIFY(Opens(OpenFromInspector("CustomStyles"), "EditorStylesForm", "Custom Styles"));
    QVERIFY(Act("trigger MenuStylesNew"));
    // Its cells as a user fills them: text, colour and size.
    QVERIFY(Act("edit EditorStylesForm/GridStylesView 0 1 >"));
    QVERIFY(Act("edit EditorStylesForm/GridStylesView 0 2 Red"));
    QVERIFY(Act("edit EditorStylesForm/GridStylesView 0 4 12"));
    QCOMPARE(Rows(FStudio, "EditorStylesForm/GridStylesView"), QStringList{"|>|Red|(Default)|12||||"});
    QVERIFY(ShootAndPress("EditorStylesForm", "ButtonOK"));
  }

  // The vertical table's editor, reached through the selection's handle: the summary calculation
  // and the groups of its Amount row, a component of its own below the table.
  void verticalTableRowDialogs() {
    QVERIFY(Act("click DesignPageControl/PlanTrade 60 40"));
    QVERIFY(FStudio.Ok("click CatcherMove 20 20 double"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorVerticalTableForm\""));
    QCOMPARE(Rows(FStudio, "EditorVerticalTableForm/GridRowsView", 0), (QStringList{"Area", "Amount", "Cost"}));
    QVERIFY(Act("click EditorVerticalTableForm/PageControl 115 12"));
    QVERIFY(Act("select EditorVerticalTableForm/GridRowsView 1 0"));
    QVERIFY(Opens(OpenFromInspector("SummaryCalc"), "EditorVerticalTableSummaryCalcForm", "Calculation: Amount"));
    QVERIFY(FStudio.Ok("select EditorVerticalTableSummaryCalcForm/EditRow1 1"));
    QVERIFY(FStudio.Ok("select EditorVerticalTableSummaryCalcForm/EditCalculation 3"));
    QVERIFY(FStudio.Ok("select EditorVerticalTableSummaryCalcForm/EditRow2 2"));
    QVERIFY(ShootAndPress("EditorVerticalTableSummaryCalcForm", "ButtonOK"));
    const int groups = ColumnOf("EditorVerticalTableForm/GridRowsView", "Groups");
    QVERIFY(groups > 0);
    QVERIFY(FStudio.Ok(QString("select EditorVerticalTableForm/GridRowsView 1 %1").arg(groups)));
    QVERIFY(Opens("key EditorVerticalTableForm/GridRowsView Ctrl+Return", "EditorGroupsForm", "Groups"));
    QVERIFY(Act("click EditorGroupsForm/PageControlDimensions 30 12"));
    QVERIFY(PickFromMenu("EditorGroupsForm/MenuDimensionsDimensions", "MenuDimensionsDimensionsList",
                         "MenuDimensionsDimensionsList0"));
    QVERIFY(DoubleClickRow("EditorGroupsForm/GridItemsView", "Spain", 20));
    QCOMPARE(Rows(FStudio, "EditorGroupsForm/TreeGroups"), QStringList{"Area: Spain"});
    QVERIFY(Act("click EditorGroupsForm/ButtonOK"));
    QVERIFY(Act("click EditorVerticalTableForm/ButtonClose"));
  }

  // Everything the windows changed is in the worksheet the studio saves.
  void savedWorksheet() {
    QVERIFY(Act("trigger MenuFileSave"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\Editors"));
    for (const char* text : {"Caption = 'Budget'",   "TabVisible = False",
                             "Caption = 'Forecast'", "FiltersBold = True",
                             "Name = 'FilterArea'",  "Reference = 'Area'",
                             "Format = '#,##0.00'",  "'Cost'",
                             "'Column=Amount'",      "'Calculation=Subtraction'",
                             "'Column=Cost'",        "Item = 'Japan'",
                             "Tree = 'World'",       "Prefix = '>'",
                             "Color = 255",          "FontSize = 12",
                             "'Row=Amount'",         "'Calculation=Division'",
                             "'Row=Cost'",           "Item = 'Spain'"})
      QVERIFY2(saved.contains(text), qPrintable(QString(text) + " not in\n" + saved.left(6000)));
  }
};

QTEST_MAIN(EditorsDrivenTest)
#include "EditorsDrivenTest.moc"
