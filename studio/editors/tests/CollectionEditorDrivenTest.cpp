// The studio driven from outside (--ui-test) against a real server, as a designer gives a table
// a filter reference without an editor of the table's own: the table selected in design mode,
// the inspector's "All" view, the "..." of its Filters row, New in the collection editor, the
// new reference named in the inspector; the table then asks the filter's selection. Closing the
// window by hand empties the inspector. Pictures of the window and of the inspector.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "../../components/data/Tree/tests/TreeServerSetup.h"
#include "DesignDesk.h"
#include "DesignerServer.h"
#include "Table/Table.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using designer::test::ShotPath;
using designer::test::TUiProcess;

namespace {

const QString kInspector = "PanelInspector/Inspector/InspectorTree";

}  // namespace

class CollectionEditorDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;
  TUiProcess FStudio;
  QString FView;  // the name of the table's view, which the inspector shows for the table

  bool Act(const QString& iCommand) { return FStudio.Ok(iCommand) && FStudio.Ok("idle"); }
  // The inspector's rows: their name and value.
  QStringList InspectorRows() {
    QStringList rows;
    for (const QJsonValue& r : FStudio.Ask("rows " + kInspector).value("rows").toArray()) {
      const QJsonArray texts = r.toObject().value("texts").toArray();
      rows << texts.at(0).toString() + "=" + texts.at(1).toString();
    }
    return rows;
  }
  // The inspector's row of that property, or -1.
  int InspectorRow(const QString& iProperty) {
    const QJsonArray rows = FStudio.Ask("rows " + kInspector).value("rows").toArray();
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].toObject().value("texts").toArray().at(0).toString() == iProperty) return i;
    return -1;
  }
  // The "All" view through the inspector's context menu.
  bool ShowAll() { return Act("click " + kInspector + " 40 10 right") && Act("trigger MenuInspectorAll"); }
  // The "..." of the inspector's row of that property, scrolled into view first.
  bool PressEllipsis(const QString& iProperty) {
    const int row = InspectorRow(iProperty);
    if (row < 0 || !FStudio.Ok(QString("select %1 %2 1").arg(kInspector).arg(row)) || !FStudio.Ok("idle")) return false;
    const QJsonArray rect =
        FStudio.Ask("rows " + kInspector).value("rows").toArray()[row].toObject().value("rect").toArray();
    const int x = rect[0].toInt() + rect[2].toInt() - 6, y = rect[1].toInt() + rect[3].toInt() / 2;
    return Act(QString("click %1 %2 %3").arg(kInspector).arg(x).arg(y));
  }
  QStringList Rows(const QString& iPath) {
    QStringList rows;
    for (const QJsonValue& r : FStudio.Ask("rows " + iPath).value("rows").toArray())
      rows << r.toObject().value("texts").toArray().at(0).toString();
    return rows;
  }
  QString Caption(const QString& iWindow) {
    for (const QJsonValue& w : FStudio.Ask("tree").value("windows").toArray())
      if (w.toObject().value("name").toString() == iWindow) return w.toObject().value("text").toString();
    return "(no window " + iWindow + ")";
  }
  // The request lines sent since the last Forget, gathered as they are asked for.
  QStringList FSent;
  void Forget() {
    FStudio.Ask("sent");
    FSent.clear();
  }
  bool Sent(const QString& iLine) {
    for (const QJsonValue& request : FStudio.Ask("sent").value("requests").toArray())
      for (const QJsonValue& line : request.toArray()) FSent << line.toString();
    return FSent.contains(iLine);
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
    QVERIFY(testing::CreateAreas(FServer.Connection, "Area", "World"));
    QVERIFY(testing::CreateTrade(FServer.Connection, "Area"));
    // A table over Trade and an items filter on Area holding Spain, which the table does not
    // name yet.
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE43");
    InitWorksheet(*sheet, 2, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TRecordingDesignHost host;
    auto* table = qobject_cast<TIntTable*>(sheet->CreateComponent("TIntTable", *grid, "TableTrade"));
    QVERIFY(table);
    table->Init(host);
    TIntTableView* view = table->GetView();
    FView = view->Name();
    view->SetValue("Table", "Trade");
    view->AddColumn(client::fkDimension, client::fcSum, "Area", "");
    view->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    model::TComponent* filter = sheet->CreateComponent("TIntItemsFilter", *grid, "FilterArea");
    QVERIFY(filter);
    filter->SetValue("Reference", "Area");
    filter->SetValue("Items", QStringList{"Spain"});
    QVariantList controls{QVariantMap{{"Control", "TableTrade"}, {"Column", 0}, {"Row", 0}},
                          QVariantMap{{"Control", "FilterArea"}, {"Column", 1}, {"Row", 0}}};
    sheet->SetProperty(*grid, "ControlCollection", controls);
    QVERIFY(view->Value("Filters").toList().isEmpty());
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Collections", sheet->ToText().toStdString())));
    QVERIFY(FStudio.Start(ZELQ_STUDIO_PATH,
                          {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                           QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Collections"},
                          FHome.path() + "/ui-collections"));
    QVERIFY(FStudio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"FilterArea\""));
    QVERIFY(FStudio.Ok("idle"));
  }
  void cleanupTestCase() {
    FStudio.Quit();
    FServer.Stop();
  }

  // The road: table, "All", Filters "...", New, the reference's name; the table asks the filter.
  void filterReferenceThroughTheCollectionEditor() {
    QVERIFY(Act("click DesignPageControl/TableTrade 100 150"));
    QCOMPARE(InspectorRow("Filters"), -1);
    QVERIFY(ShowAll());
    QVERIFY(InspectorRows().contains("Filters=(Details)"));
    QVERIFY(PressEllipsis("Filters"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorCollectionForm\""));
    QCOMPARE(Caption("EditorCollectionForm"), FView + ".Filters");
    QCOMPARE(Rows("EditorCollectionForm/GridItemsView"), QStringList());
    QVERIFY(Act("trigger MenuNew"));
    QCOMPARE(Rows("EditorCollectionForm/GridItemsView"), QStringList{"0 - TIntFilterItem"});
    QVERIFY(FStudio.Ok("grab EditorCollectionForm " + ShotPath("UiTestEditorCollectionForm")));
    // The inspector shows the new reference: no row in its default list, its Name in "All".
    QCOMPARE(InspectorRows(), QStringList());
    QVERIFY(ShowAll());
    QCOMPARE(InspectorRows(), QStringList{"Name="});
    Forget();
    QVERIFY(Act(QString("edit %1 %2 1 FilterArea").arg(kInspector).arg(InspectorRow("Name"))));
    QCOMPARE(InspectorRows(), QStringList{"Name=FilterArea"});
    QVERIFY(FStudio.Ok("grab PanelInspector " + ShotPath("UiTestCollectionItemInspector")));
    // The table asks again, with the filter's selection.
    QTRY_VERIFY_WITH_TIMEOUT(Sent("FILTER=[Area].[Spain]"), 10000);
  }

  // A second "..." brings the open window to the front; closed by hand it empties the inspector.
  void secondOpenAndClose() {
    QVERIFY(Act("click DesignPageControl/TableTrade 100 150"));
    QVERIFY(ShowAll());
    QVERIFY(PressEllipsis("Filters"));
    int windows = 0;
    for (const QJsonValue& w : FStudio.Ask("tree").value("windows").toArray())
      if (w.toObject().value("name").toString() == "EditorCollectionForm") ++windows;
    QCOMPARE(windows, 1);
    QVERIFY(Act("click EditorCollectionForm/ButtonClose"));
    QVERIFY(!FStudio.Tree().contains("\"name\":\"EditorCollectionForm\""));
    QCOMPARE(InspectorRows(), QStringList());
  }

  // An undo reads the worksheet anew: the inspector closes the window first, and the reference
  // that New made is gone again.
  void undoClosesTheWindow() {
    QVERIFY(Act("click DesignPageControl/TableTrade 100 150"));
    QVERIFY(ShowAll());
    QVERIFY(PressEllipsis("Filters"));
    QVERIFY(Act("trigger MenuNew"));
    QCOMPARE(Rows("EditorCollectionForm/GridItemsView"), (QStringList{"0 - TIntFilterItem", "1 - TIntFilterItem"}));
    // The grid's pop-up deletes the row it was opened on; the Delete key the focused one.
    const QJsonArray rect = FStudio.Ask("rows EditorCollectionForm/GridItemsView")
                                .value("rows")
                                .toArray()[1]
                                .toObject()
                                .value("rect")
                                .toArray();
    QVERIFY(Act(QString("click EditorCollectionForm/GridItemsView %1 %2 right")
                    .arg(rect[0].toInt() + 20)
                    .arg(rect[1].toInt() + rect[3].toInt() / 2)));
    QVERIFY(Act("trigger MenuPopupDelete"));
    QVERIFY(Act("key PopupItems Escape"));
    QCOMPARE(Rows("EditorCollectionForm/GridItemsView"), QStringList{"0 - TIntFilterItem"});
    QVERIFY(Act("trigger MenuNew"));
    QVERIFY(Act("key EditorCollectionForm/GridItemsView Delete"));
    QCOMPARE(Rows("EditorCollectionForm/GridItemsView"), QStringList{"0 - TIntFilterItem"});
    QVERIFY(Act("trigger MenuNew"));
    QVERIFY(Act("trigger MenuEditUndo"));
    QVERIFY(!FStudio.Tree().contains("\"name\":\"EditorCollectionForm\""));
    QVERIFY(Act("click DesignPageControl/TableTrade 100 150"));
    QVERIFY(ShowAll());
    QVERIFY(PressEllipsis("Filters"));
    QCOMPARE(Rows("EditorCollectionForm/GridItemsView"), QStringList{"0 - TIntFilterItem"});
    QCOMPARE(InspectorRows(), QStringList());
    QVERIFY(ShowAll());
    QCOMPARE(InspectorRows(), QStringList{"Name=FilterArea"});
    QVERIFY(Act("click EditorCollectionForm/ButtonClose"));
  }

  // The reference is in the worksheet the studio saves.
  void savedWorksheet() {
    QVERIFY(Act("trigger MenuFileSave"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\Collections"));
    const qsizetype filters = saved.indexOf("Filters = <");
    QVERIFY2(filters >= 0, qPrintable(saved.left(4000)));
    QVERIFY2(saved.indexOf("Name = 'FilterArea'", filters) > filters, qPrintable(saved.mid(filters, 400)));
  }
};

QTEST_MAIN(CollectionEditorDrivenTest)
#include "CollectionEditorDrivenTest.moc"
