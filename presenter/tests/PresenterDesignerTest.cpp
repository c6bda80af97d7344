// The presenter's designer against a real server: a worksheet built with the mouse (a grid from
// the palette through the grid dialog, labels, handles), the designer's own clipboard whose copy a
// second paste pastes again, undo and redo to the presenter's depth, saved below "App\", closed
// and opened again byte for byte.
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignSheets.h"
#include "DesignerServer.h"
#include "DriveDialogs.h"
#include "PresenterSettings.h"
#include "UiDesignFlow.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/presenter/PresenterDesigner.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/presenter/StartForm.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/UiTestDriver.h"

using namespace zelq;
using designer::TCellRect;
using designer::test::TDeskMouse;

class PresenterDesignerTest : public QObject {
  Q_OBJECT
  designer::test::TDesignerServer FServer;
  model::TRecordingDesignHost FHost;
  std::unique_ptr<widgets::TWorksheetTabs> FTabs;
  std::unique_ptr<presenter::TPresenterDesigner> FDesigner;

  QTemporaryDir FHome;
  designer::TDesignSelection& S() { return FDesigner->Selection(); }
  model::TFrame& F() { return *FTabs->FocusedFrame(); }

  // Calverin started from outside (--ui-test) below iHome and logged on as Sys, the password
  // typed, opening iWorksheet ("": none).
  bool LogOn(designer::test::TUiProcess& ioCalverin, const QString& iHome, const QString& iWorksheet) {
    return presenter::test::WriteSettings(iHome + "/data",
                                          presenter::test::LogOnSettings(FServer.Server->Port(), "Sys", iWorksheet)) &&
           ioCalverin.Start(ZELQ_PRESENTER_PATH, {}, iHome) &&
           ioCalverin.OkSoon(QString("type DesktopLogonForm/EditPassword ") + e2e::kSysPassword) &&
           ioCalverin.Ok("click DesktopLogonForm/ButtonOK");
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
    FTabs = std::make_unique<widgets::TWorksheetTabs>(nullptr, presenter::PresenterGui());
    presenter::TPresenterDesignerContext context;
    context.Host = &FHost;
    FDesigner = std::make_unique<presenter::TPresenterDesigner>(context);
    // The grid dialog as the user answers it: 3 by 2 with a header row.
    S().Program().AskGridSize = designer::test::AnswerGridDialog(false, FHost.Store, 3, 2, true);
    QVERIFY(designer::test::ShowDesk(S(), *FTabs, {1000, 700}));
  }
  void cleanupTestCase() {
    FDesigner.reset();
    FTabs.reset();
    FServer.Stop();
  }

  void buildCopyUndoSaveAndReopen() {
    auto frame = presenter::NewPresenterFrame();
    frame->SetFileName("Designed");
    presenter::InitWorksheet(*frame, 2, 2);
    FTabs->AddFrame(std::move(frame));
    TDeskMouse m(S());
    m.Settle();
    // The frame holds its grid: it takes no drop; the grid's cell does, a grid of the
    // dialog's 3 by 2 whose first row is a 50 pixel header.
    QVERIFY(m.DropEntry("Grid", m.Cell("GridWorksheet", 0, 0)));
    QCOMPARE(m.Selected(), QStringList{"Grid"});
    QCOMPARE(m.C("Grid")->Value("ColumnCollection").toList().size(), 3);
    QCOMPARE(m.C("Grid")->Value("RowCollection").toList()[0].toMap().value("Value").toDouble(), 50.0);
    QVERIFY(m.C("Grid")->Value("Margin").toBool());  // in a grid cell: with its margin
    QCOMPARE(FHost.Store.ReadInteger("Grid", "Columns", 0), 3);
    QVERIFY(FHost.Store.ReadBool("Grid", "Header", false));
    // Moved with its handle to the cell below, then spanned over both rows.
    m.DragHandle(designer::poMove, {m.Cell("GridWorksheet", 0, 1)});
    QCOMPARE(m.CellsOf("Grid"), TCellRect::Of(0, 1));
    m.DragHandle(designer::poTop, {m.Cell("GridWorksheet", 0, 0)});
    QCOMPARE(m.CellsOf("Grid"), TCellRect::Of(0, 0, 1, 2));
    // A label takes the free cells to its right.
    QVERIFY(m.DropEntry("Label", m.Cell("Grid", 0, 1)));
    QCOMPARE(m.CellsOf("Label"), TCellRect::Of(0, 1, 3, 1));
    m.DragHandle(designer::poRight, {m.Cell("Grid", 0, 1)});
    QCOMPARE(m.CellsOf("Label"), TCellRect::Of(0, 1));
    // The designer's own clipboard: Copy, Paste, Paste pastes twice.
    m.Click("Label");
    S().EditCopy();
    QVERIFY(FDesigner->Clipboard().startsWith("ControlCount=1\r\nobject Label: TIntLabel\r\n"));
    m.Click("Grid");
    S().EditPaste();
    m.Click("Grid");
    S().EditPaste();
    QCOMPARE(m.Selected(), QStringList{"Label2"});
    QCOMPARE(m.C("Label1")->Value("Align").toString(), QString("alClient"));
    QCOMPARE(m.CellsOf("Label1"), TCellRect::Of(0, 0));
    QCOMPARE(m.CellsOf("Label2"), TCellRect::Of(1, 0));
    QVERIFY(FDesigner->Clipboard().startsWith("ControlCount=1"));
    // Duplicate, Cut, Delete.
    m.Click("Label2");
    S().EditDuplicate();
    QCOMPARE(m.Selected(), QStringList{"Label3"});
    m.Click("Label3");
    S().EditCut();
    QVERIFY(!m.C("Label3"));
    m.Click("Label2");
    QVERIFY(S().DeleteKey(nullptr));
    QVERIFY(!m.C("Label2"));
    QVERIFY(F().Undo());
    QVERIFY(m.C("Label2"));
    QVERIFY(F().Redo());
    QVERIFY(!m.C("Label2"));
    // Ten steps are kept.
    for (int i = 0; i < 12; ++i) F().SetProperty(*m.C("Label"), "Text", "Step " + QString::number(i));
    QCOMPARE(F().UndoCount(), 10);
    for (int i = 0; i < 10; ++i) QVERIFY(F().Undo());
    QVERIFY(!F().Undo());
    QCOMPARE(m.C("Label")->Value("Text").toString(), QString("Step 1"));
    m.Settle();
    // Saved below "App\", closed, opened again, saved again: the same bytes.
    QVERIFY(data::SaveFrameFile(F(), "App\\Designed", FServer.Connection, FServer.Runner, &FServer.Prompt));
    const QString saved = F().ToText();
    QCOMPARE(FServer.Text("App\\Designed"), saved.toStdString());
    FTabs->RemoveAt(FTabs->currentIndex());
    auto again = presenter::NewPresenterFrame();
    model::TFrame* raw = again.get();
    raw->SetFileName("Designed");
    FTabs->AddFrame(std::move(again));
    data::TLoadSteps steps;
    steps.AdoptName = [](const QString&) { return true; };
    QVERIFY(data::LoadFrameFile(*raw, "App\\Designed", FServer.Connection, FServer.Runner, &FServer.Prompt, steps));
    QCOMPARE(raw->ToText(), saved);
    QVERIFY(data::SaveFrameFile(*raw, "App\\Designed", FServer.Connection, FServer.Runner, &FServer.Prompt));
    QCOMPARE(FServer.Text("App\\Designed"), saved.toStdString());
    QVERIFY2(FServer.Prompt.Messages.isEmpty(), qPrintable(FServer.Prompt.Messages.join("|")));
  }

  // The main window in design mode: the database tree and the palette filled, the palette's
  // Label dragged onto the new worksheet, the component menu, the Edit menu with the designer's
  // own clipboard (what --ui-test's clipboard reads), saved and opened again.
  void mainWindowDesign() {
    QVERIFY(presenter::test::WriteSettings(FHome.path() + "/data",
                                           presenter::test::LogOnSettings(FServer.Server->Port(), "Sys", "")));
    model::TRecordingPrompt prompt;
    presenter::TStartForm w(&prompt);
    w.resize(1300, 850);
    w.show();
    QTRY_VERIFY(w.LogonForm());
    w.LogonForm()->EditPassword->setText(e2e::kSysPassword);
    QTest::mouseClick(w.LogonForm()->ButtonOK, Qt::LeftButton);
    QVERIFY(w.Globals().Connection.Active());
    QVERIFY(w.Globals().DesignMode);
    QCOMPARE(w.WorkObjects()->model()->rowCount(), 4);
    QVERIFY(w.WorkDatabase()->model()->rowCount() > 0);
    // A header node: translated, its picture 41, number tag 14, and no drag starts on it.
    const QModelIndex header = w.WorkDatabase()->model()->index(0, 0);
    QVERIFY(header.data(data::TDatabaseTreeModel::KindRole).toString().startsWith("Header"));
    QCOMPARE(header.data(data::TDatabaseTreeModel::ImageRole).toInt(), 41);
    QCOMPARE(header.data(presenter::TPresenterDatabaseModel::NumberRole).toInt(), 14);
    QVERIFY(!(w.WorkDatabase()->model()->flags(header) & Qt::ItemIsDragEnabled));
    QVERIFY(!w.WorkDatabase()->model()->mimeData({header}));
    QCOMPARE(presenter::DatabaseNodeImage("Dimension", true), 49);
    QCOMPARE(presenter::DatabaseNodeImage("Dimension", false), 36);
    QCOMPARE(presenter::DatabaseNodeNumber("Subtree"), 18);
    QCOMPARE(presenter::DatabaseNodeNumber("Something"), -1);
    QVERIFY(w.findChild<QAction*>("MenuBarObjectsExpand")->isEnabled());
    files::test::SaveName("Designed Window");
    w.MenuNewClick();
    model::TFrame* frame = w.Tabs()->FocusedFrame();
    QVERIFY(frame);
    designer::TDesignSelection& s = w.PresenterDesigner().Selection();
    TDeskMouse m(s);
    m.Settle();
    QTreeView* palette = w.WorkObjects();
    const QModelIndex label = palette->model()->index(2, 0, palette->model()->index(2, 0));
    QCOMPARE(label.data().toString(), QString("Label"));
    // The label's text dialog, cancelled: the label keeps its text.
    files::test::OnNextModal<inspector::TEditorStringForm>([](inspector::TEditorStringForm&) {});
    widgets::TUiTestDriver driver;
    driver.SetClipboard([&w] { return w.PresenterDesigner().Clipboard(); });
    QVERIFY(designer::test::DragPaletteEntry(driver, *palette, label, "StartForm/WorkObjects", m,
                                             "StartForm/GridWorksheet", 0, 0));
    QTRY_VERIFY(frame->FindComponent("Label"));
    QCOMPARE(m.CellsOf("Label").Left, 0);
    QVERIFY(frame->FindComponent("Label")->Value("Margin").toBool());
    m.DragHandle(designer::poRight, {m.Cell("GridWorksheet", 0, 0)});
    QCOMPARE(m.CellsOf("Label"), TCellRect::Of(0, 0));
    w.Action("MenuEditCopy")->trigger();
    QVERIFY(driver.Execute("clipboard").value("text").toString().startsWith("ControlCount=1\r\nobject Label:"));
    m.Click("GridWorksheet");
    w.Action("MenuEditPaste")->trigger();
    m.Click("GridWorksheet");
    w.Action("MenuEditPaste")->trigger();
    QCOMPARE(m.Selected(), QStringList{"Label2"});
    m.Settle();
    // The one selected component is the inspector's.
    QCOMPARE(w.Inspector()->InspectedObject().Component(), frame->FindComponent("Label2"));
    QVERIFY(w.grab().save(designer::test::ShotPath("PresenterMainWindowDesigner")));
    // The component menu on the label.
    QWidget* labelWidget = m.W("Label2");
    designer::test::Mouse(labelWidget, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, {5, 5}, labelWidget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(labelWidget, &menu);
    designer::TDesignPopup& popup = w.PresenterDesigner().Popup();
    QTRY_VERIFY(popup.isVisible());
    QCOMPARE(popup.Shown(), (QStringList{"PopupMenuCut", "PopupMenuCopy", "PopupMenuDuplicate", "PopupMenuClear"}));
    QVERIFY(popup.grab().save(designer::test::ShotPath("PresenterMainWindowPopup")));
    popup.ActionOf("PopupMenuClear")->trigger();
    QVERIFY(!frame->FindComponent("Label2"));
    popup.hide();
    w.Action("MenuEditUndo")->trigger();
    QVERIFY(frame->FindComponent("Label2"));
    w.Action("MenuFileSave")->trigger();
    QVERIFY(!frame->Modified());
    const QString saved = frame->ToText();
    QCOMPARE(FServer.Text("App\\Designed Window"), saved.toStdString());
    w.Action("MenuFileClose")->trigger();
    QCOMPARE(w.Tabs()->count(), 0);
    files::test::OpenName("Designed Window");
    w.CommandOpen();
    QVERIFY(w.Tabs()->FocusedFrame());
    QCOMPARE(w.Tabs()->FocusedFrame()->ToText(), saved);
    QVERIFY2(prompt.Messages.isEmpty(), qPrintable(prompt.Messages.join("|")));
    QVERIFY(w.close());
  }

  // Calverin driven from outside (--ui-test): logged on by its timer, a label dragged from the
  // palette onto its start worksheet, copied, and the designer's own clipboard read.
  void uiTestDesignsTheStartWorksheet() {
    auto sheet = presenter::NewPresenterFrame();
    sheet->SetName("Frame_0123456789ABCDEF0123456789ABCDEF");
    presenter::InitWorksheet(*sheet, 3, 2);
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("App\\Driven", sheet->ToText().toStdString())));
    designer::test::TUiProcess calverin;
    QVERIFY(LogOn(calverin, FHome.path() + "/ui", "Driven"));
    QVERIFY(calverin.TreeHolds(
        "\"name\":\"MenuBarObjectsCollapse\",\"shortcut\":\"\",\"text\":\"Collapse\",\"visible\":true}"));
    QVERIFY(calverin.TreeHolds("\"name\":\"GridWorksheet\""));
    // The pane is short: only the Worksheet group open, as a user would.
    QVERIFY(calverin.Ok("trigger MenuBarObjectsCollapse"));
    const QPoint group = calverin.Row("WorkObjects", 0, "Worksheet", 20);
    QVERIFY(!group.isNull());
    QVERIFY(calverin.Ok(QString("click WorkObjects %1 %2 double").arg(group.x()).arg(group.y())));
    QVERIFY(calverin.Ok("idle"));
    const QPoint label = calverin.Row("WorkObjects", 0, "Label", 20);
    QVERIFY(!label.isNull());
    QVERIFY(calverin.Ok(
        QString("drag WorkObjects %1 %2 DesignTabControl/GridWorksheet 10 10").arg(label.x()).arg(label.y())));
    // The label asks for its text after the drop: left as it is.
    QVERIFY(calverin.TreeHolds("\"name\":\"EditorStringForm\""));
    QVERIFY(calverin.Ok("key EditorStringForm Escape"));
    QVERIFY(calverin.TreeHolds("\"name\":\"CatcherMove\""));
    QVERIFY(calverin.Tree().contains("\"name\":\"Label\""));
    QVERIFY(calverin.Ok("trigger MenuEditCopy"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ask("clipboard").value("text").toString().startsWith("ControlCount=1\r\nobject Label: TIntLabel"));
    const QString shot = designer::test::ShotPath("UiTestCalverin");
    QVERIFY(calverin.Ok("grab StartForm " + shot));
    // Saved, so that quitting asks nothing.
    QVERIFY(calverin.Ok("trigger MenuFileSave"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(QString::fromStdString(FServer.Text("App\\Driven")).contains("object Label: TIntLabel"));
    QVERIFY(calverin.Quit());
  }

  // A new worksheet built with the mouse from outside (--ui-test), logged on without a start
  // worksheet: containers, a label and an image placed and handled, the clipboard commands, an
  // inspector edit, saved and opened again unchanged.
  void uiTestBuildsAWorksheet() {
    designer::test::TUiProcess calverin;
    QVERIFY(LogOn(calverin, FHome.path() + "/built", ""));
    designer::test::UiDesignsAWorksheet(
        calverin, {"UiTestCalverin", "DesignTabControl", "WorkObjects", 0, 20, "MenuBarObjectsCollapse", "TreeView", 0,
                   "App", "TIntTabControl", "TabControl",
                   // The inspector's row control of the text, typed over and entered.
                   [](designer::test::TUiProcess& ui, const QString& iText) {
                     QVERIFY(ui.OkSoon("type StartForm/EditText " + iText));
                     QVERIFY(ui.Ok("key StartForm/EditText Return"));
                   },
                   [this](const std::string& iFile) { return FServer.Text(QString::fromStdString(iFile)); }});
    QVERIFY(calverin.Quit());
  }

  // What Calverin's drops ask for, driven from outside (--ui-test): a table from the palette
  // takes the free area of its cell and asks for its table and fields, tabs take theirs and name their
  // first page in the text dialog. Before them, Active set True in the inspector connects the table.
  void uiTestDropsAskWhatTheyNeed() {
    const std::string made = designer::test::CreateTable(FServer.Connection, "Turnover", "Branch", "Amount");
    QVERIFY2(made.empty(), made.c_str());
    // A 4 by 2 worksheet: a table in the last column of the first row, a label in the third
    // column of the second.
    auto sheet = presenter::NewPresenterFrame();
    sheet->SetName("Frame_0123456789ABCDEF0123456789ABCD02");
    presenter::InitWorksheet(*sheet, 4, 2);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TComponent* table = sheet->CreateComponent("TIntTable", *grid, "Sales");
    table->SetValue("Align", "alClient");
    table->SetValue("Table", "Turnover");
    designer::test::AddDataColumns(*sheet, *table, "TIntTableColumn", "Branch", "Amount");
    model::TComponent* stop = sheet->CreateComponent("TIntLabel", *grid, "Stop");
    stop->SetValue("Align", "alClient");
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", "Sales"}, {"Column", 3}, {"Row", 0}},
                                    QVariantMap{{"Control", "Stop"}, {"Column", 2}, {"Row", 1}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("App\\Drops", sheet->ToText().toStdString())));
    designer::test::TUiProcess calverin;
    QVERIFY(LogOn(calverin, FHome.path() + "/ui-drops", "Drops"));
    QVERIFY(calverin.TreeHolds("\"name\":\"Stop\""));
    const QSize sheetSize = calverin.SizeOf("GridWorksheet");
    auto drop = [&](const QString& iGroup, const QString& iCaption, int iColumn, int iRow) {
      if (!calverin.Ok("trigger MenuBarObjectsCollapse")) return false;
      const QPoint group = calverin.RowSoon("WorkObjects", 0, iGroup, 20);
      if (group.isNull() || !calverin.Ok(QString("click WorkObjects %1 %2 double").arg(group.x()).arg(group.y())) ||
          !calverin.Ok("idle"))
        return false;
      const QPoint entry = calverin.RowSoon("WorkObjects", 0, iCaption, 20);
      return !entry.isNull() && calverin.Ok(QString("drag WorkObjects %1 %2 DesignTabControl/GridWorksheet %3 %4")
                                                .arg(entry.x())
                                                .arg(entry.y())
                                                .arg(sheetSize.width() * (2 * iColumn + 1) / 8)
                                                .arg(sheetSize.height() * (2 * iRow + 1) / 4));
    };
    // The table's Active in the inspector: False disconnects it, True sends its request.
    QVERIFY(calverin.Ok("click DesignTabControl/Sales 10 10"));
    QVERIFY(calverin.OkSoon("key StartForm/EditActive Down"));
    QVERIFY(calverin.Ok("idle"));
    calverin.Ask("sent");
    QVERIFY(calverin.Ok("key StartForm/EditActive Up"));
    QVERIFY(calverin.Ok("idle"));
    const QByteArray sent = QJsonDocument(calverin.Ask("sent")).toJson(QJsonDocument::Compact);
    QVERIFY2(sent.contains("Turnover"), sent.left(3000).constData());
    // The table spreads over the first row's free cells (the label below stops it going down)
    // and asks for its table.
    QVERIFY(drop("Data", "Table", 0, 0));
    QVERIFY(calverin.TreeHolds("\"name\":\"EditorTableReferenceForm\""));
    QVERIFY(calverin.Ok("grab EditorTableReferenceForm " + designer::test::ShotPath("UiTestCalverinTablePicker")));
    const QPoint turnover = calverin.Row("EditorTableReferenceForm", 0, "Turnover", 10);
    QVERIFY(!turnover.isNull());
    QVERIFY(calverin.Ok(QString("click EditorTableReferenceForm %1 %2 double").arg(turnover.x()).arg(turnover.y())));
    QVERIFY(calverin.Ok("idle"));
    // Its fields are left to choose later: without columns Active True has nothing to ask.
    QVERIFY(calverin.TreeHolds("\"name\":\"EditorFieldReferenceForm\""));
    QVERIFY(calverin.Ok("key EditorFieldReferenceForm Escape"));
    QVERIFY(calverin.Ok("idle"));
    calverin.Ask("sent");
    QVERIFY(calverin.Ok("key StartForm/EditActive Up"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Ask("sent").value("requests").toArray().size(), 0);
    QCOMPARE(calverin.Node("EditActive").value("text").toString(), QString("False"));
    const QSize tableArea = calverin.SizeOf("Table");
    QVERIFY2(tableArea.width() > sheetSize.width() * 2 / 3 && tableArea.height() < sheetSize.height() * 2 / 3,
             qPrintable(QString("%1x%2").arg(tableArea.width()).arg(tableArea.height())));
    // The tabs take the two free cells below and ask for their first page's text.
    QVERIFY(drop("Worksheet", "Tabs", 0, 1));
    QVERIFY(calverin.OkSoon("type EditorStringForm/EditString Plan"));
    QVERIFY(calverin.Ok("grab EditorStringForm " + designer::test::ShotPath("UiTestCalverinEditorStringForm")));
    QVERIFY(calverin.Ok("click EditorStringForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("\"name\":\"TabControl\""));
    QVERIFY(calverin.Ok("idle"));
    const QSize tabsArea = calverin.SizeOf("TabControl");
    QVERIFY2(tabsArea.width() > sheetSize.width() * 2 / 5 && tabsArea.width() < sheetSize.width() * 3 / 5,
             qPrintable(QString("%1x%2").arg(tabsArea.width()).arg(tabsArea.height())));
    QVERIFY(calverin.Ok("grab StartForm " + designer::test::ShotPath("UiTestCalverinDrops")));
    // A double click on the tabs' bar, and then on their grab handle, opens their tab editor.
    const QString bar = "DesignTabControl/TabControl/qt_tabwidget_tabbar 10 8";
    for (const QString& at : {bar, QString("CatcherMove 5 5")}) {
      QVERIFY(calverin.Ok("click " + bar));
      QVERIFY(calverin.Ok("idle"));
      const QJsonObject clicked = calverin.Ask("click " + at + " double");
      QVERIFY2(clicked.value("ok").toBool(), QJsonDocument(clicked).toJson().constData());
      QVERIFY(calverin.TreeHolds("\"name\":\"EditorTabControlForm\""));
      QCOMPARE(calverin.Row("EditorTabControlForm/ListItems", 0, "Plan", 5).isNull(), false);
      QVERIFY(calverin.Ok("grab EditorTabControlForm " + designer::test::ShotPath("UiTestCalverinTabEditor")));
      QVERIFY(calverin.Ok("click EditorTabControlForm/ButtonClose"));
      QVERIFY(calverin.Ok("idle"));
      QVERIFY(!calverin.Tree().contains("\"name\":\"EditorTabControlForm\""));
    }
    QVERIFY(calverin.Ok("trigger MenuFileSave"));
    QVERIFY(calverin.Ok("idle"));
    const QString saved = QString::fromStdString(FServer.Text("App\\Drops"));
    QVERIFY2(saved.contains("Text = 'Plan'") && saved.contains("object Table: TIntTable"),
             qPrintable(saved.left(3000)));
    QVERIFY(calverin.Quit());
  }
};

QTEST_MAIN(PresenterDesignerTest)
#include "PresenterDesignerTest.moc"
