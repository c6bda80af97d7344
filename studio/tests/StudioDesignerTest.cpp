// The studio's designer against a real server: a worksheet built with the mouse (a grid from the
// palette through the grid dialog, labels, handles), the clipboard commands with undo and redo
// to the studio's depth, saved, closed and opened again byte for byte.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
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
#include "PageControl/PageControl.h"
#include "UiDesignFlow.h"
#include "UiProcess.h"
#include "zelq/client/ClipboardText.h"
#include "zelq/client/Requests.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/designer/GridGeometry.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/StudioDesigner.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/WinStartForm.h"
#include "zelq/widgets/UiTestDriver.h"

using namespace zelq;
using designer::TCellRect;
using designer::test::TDeskMouse;
using model::TComponent;

class StudioDesignerTest : public QObject {
  Q_OBJECT
  designer::test::TDesignerServer FServer;
  model::TRecordingDesignHost FHost;
  std::unique_ptr<widgets::TWorksheetTabs> FTabs;
  std::unique_ptr<studio::TStudioDesigner> FDesigner;

  QTemporaryDir FHome;
  designer::TDesignSelection& S() { return FDesigner->Selection(); }
  model::TFrame& F() { return *FTabs->FocusedFrame(); }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
    FTabs = std::make_unique<widgets::TWorksheetTabs>(nullptr, studio::StudioGui());
    studio::TStudioDesignerContext context;
    context.Host = &FHost;
    context.LoadStore = [this] { return FHost.Store; };
    context.SaveStore = [this](const client::TIniStore& s) { FHost.Store = s; };
    FDesigner = std::make_unique<studio::TStudioDesigner>(context);
    // The grid dialog as the user answers it: 3 by 2 with a header row.
    S().Program().AskGridSize = designer::test::AnswerGridDialog(true, FHost.Store, 3, 2, true);
    QVERIFY(designer::test::ShowDesk(S(), *FTabs, {900, 700}));
  }
  void cleanupTestCase() {
    FDesigner.reset();
    FTabs.reset();
    FServer.Stop();
  }

  void buildCopyUndoSaveAndReopen() {
    auto frame = studio::NewStudioFrame();
    frame->SetFileName("Studio\\Designed");
    studio::InitWorksheet(*frame, 2, 2);
    FTabs->AddFrame(std::move(frame));
    TDeskMouse m(S());
    m.Settle();
    // A grid from the palette into the top-left cell: the dialog's 3 by 2 with its header row,
    // the choice kept for the next one.
    QVERIFY(m.DropEntry("Grid", m.Cell("GridWorksheet", 0, 0)));
    TComponent* grid = F().FindComponent("Grid");
    QVERIFY(grid);
    QCOMPARE(grid->Value("ColumnCollection").toList().size(), 3);
    const QVariantList rows = grid->Value("RowCollection").toList();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].toMap().value("SizeStyle").toString(), QString("ssAbsolute"));
    QCOMPARE(rows[0].toMap().value("Value").toDouble(), 50.0);
    QCOMPARE(FHost.Store.ReadInteger("Grid", "Last\\Columns", 0), 3);
    QVERIFY(FHost.Store.ReadBool("Grid", "Last\\Header", false));
    QCOMPARE(m.CellsOf("Grid"), TCellRect::Of(0, 0));
    // Spans: the grid over the whole first row of the worksheet's grid.
    m.DragHandle(designer::poRight, {m.Cell("GridWorksheet", 1, 0)});
    QCOMPARE(m.CellsOf("Grid"), TCellRect::Of(0, 0, 2, 1));
    // Labels into the new grid: each takes the free cells to its right.
    QVERIFY(m.DropEntry("Label", m.Cell("Grid", 1, 1)));
    QCOMPARE(m.CellsOf("Label"), TCellRect::Of(1, 1, 2, 1));
    QVERIFY(m.DropEntry("Label", m.Cell("Grid", 0, 0)));
    QCOMPARE(m.CellsOf("Label1"), TCellRect::Of(0, 0, 3, 1));
    // Handles: Label1 back to one cell, then moved below.
    m.Click("Label1");
    m.DragHandle(designer::poRight, {m.Cell("Grid", 0, 0)});
    QCOMPARE(m.CellsOf("Label1"), TCellRect::Of(0, 0));
    m.DragHandle(designer::poMove, {m.Cell("Grid", 0, 1)});
    QCOMPARE(m.CellsOf("Label1"), TCellRect::Of(0, 1));
    const int steps = F().UndoCount();
    // Copy and paste into the grid (its free cells), duplicate, cut, Delete.
    m.Click("Label");
    S().EditCopy();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("ControlCount=1\r\nobject Label: TIntLabel\r\n"));
    m.Click("Grid");
    S().EditPaste();
    QCOMPARE(S().Controls().size(), std::size_t(1));
    QCOMPARE(S().Controls()[0]->Name(), QString("Label2"));
    QCOMPARE(m.CellsOf("Label2"), TCellRect::Of(0, 0));
    m.Click("Label2");
    S().EditDuplicate();
    QCOMPARE(S().Controls()[0]->Name(), QString("Label3"));
    QCOMPARE(m.CellsOf("Label3"), TCellRect::Of(1, 0));
    m.Click("Label3");
    S().EditCut();
    QVERIFY(!F().FindComponent("Label3"));
    QVERIFY(QGuiApplication::clipboard()->text().contains("object Label3: TIntLabel"));
    m.Click("Label2");
    QVERIFY(S().DeleteKey(nullptr));
    QVERIFY(!F().FindComponent("Label2"));
    QCOMPARE(F().UndoCount(), steps + 4);
    // Undo all four, redo one, undo it again.
    for (int i = 0; i < 4; ++i) QVERIFY(F().Undo());
    QVERIFY(!F().FindComponent("Label2"));
    QVERIFY(F().Redo());
    QVERIFY(F().FindComponent("Label2"));
    QVERIFY(F().Undo());
    m.Settle();
    // The studio keeps twenty steps.
    for (int i = 0; i < 25; ++i) F().SetProperty(*F().FindComponent("Label"), "Caption", "Step " + QString::number(i));
    QCOMPARE(F().UndoCount(), 20);
    for (int i = 0; i < 20; ++i) QVERIFY(F().Undo());
    QVERIFY(!F().Undo());
    QCOMPARE(F().FindComponent("Label")->Value("Caption").toString(), QString("Step 4"));
    m.Settle();
    // Saved, closed, opened again: the same text byte for byte, and saved again unchanged.
    QVERIFY(data::SaveFrameFile(F(), F().FileName(), FServer.Connection, FServer.Runner, &FServer.Prompt));
    const QString saved = F().ToText();
    QCOMPARE(FServer.Text("Studio\\Designed"), saved.toStdString());
    FTabs->RemoveAt(FTabs->currentIndex());
    QVERIFY(!S().Page());
    auto again = studio::NewStudioFrame();
    model::TFrame* raw = again.get();
    FTabs->AddFrame(std::move(again));
    data::TLoadSteps steps2;
    steps2.AdoptName = [](const QString&) { return true; };
    QVERIFY(data::LoadFrameFile(*raw, "Studio\\Designed", FServer.Connection, FServer.Runner, &FServer.Prompt, steps2));
    QCOMPARE(raw->ToText(), saved);
    QVERIFY(data::SaveFrameFile(*raw, "Studio\\Designed", FServer.Connection, FServer.Runner, &FServer.Prompt));
    QCOMPARE(FServer.Text("Studio\\Designed"), saved.toStdString());
    QVERIFY2(FServer.Prompt.Messages.isEmpty(), qPrintable(FServer.Prompt.Messages.join("|")));
  }

  // The main window in design mode: the palette's entry dragged onto the new worksheet's grid,
  // the handles and the context menu on it, the Edit menu's commands, saved and opened again.
  void mainWindowDesign() {
    model::TRecordingPrompt prompt;
    const QStringList args{"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()),
                           "USER=Sys",       QString("PASSWORD=") + e2e::kSysPassword,
                           "DATABASE=Demo",  "\"WORKSHEET=\""};
    studio::TWinStartForm w(args, &prompt);
    w.resize(1300, 850);
    w.show();
    QTRY_VERIFY(w.LogonForm());
    QTest::mouseClick(w.LogonForm()->ButtonOK, Qt::LeftButton);
    QVERIFY(w.Globals().Connection.Active());
    QVERIFY(w.Globals().DesignMode);
    // The palette is filled for the designer, its entries enabled while their kinds are built.
    QTreeView* palette = w.WorkObjects()->Tree();
    QCOMPARE(palette->model()->rowCount(), 4);
    QVERIFY(w.WorkObjects()->MenuObjectsExpand->isEnabled());
    files::test::SaveName("Designed Window");
    w.CommandNew();
    model::TFrame* frame = w.PageControl()->FocusedFrame();
    QVERIFY(frame);
    designer::TDesignSelection& s = w.StudioDesigner().Selection();
    TDeskMouse m(s);
    m.Settle();
    // Drag "Label" from the palette onto the grid's cell (1, 1), as the --ui-test driver does.
    const QModelIndex worksheet = palette->model()->index(2, 0);
    const QModelIndex label = palette->model()->index(2, 0, worksheet);
    QCOMPARE(label.siblingAtColumn(1).data().toString(), QString("Label"));
    // The label's text dialog, cancelled: the label keeps its text.
    files::test::OnNextModal<inspector::TEditorStringForm>([](inspector::TEditorStringForm&) {});
    widgets::TUiTestDriver driver;
    QVERIFY(designer::test::DragPaletteEntry(driver, *palette, label, "WinStartForm/Tree", m,
                                             "WinStartForm/GridWorksheet", 1, 1));
    QTRY_VERIFY(frame->FindComponent("Label"));
    QCOMPARE(m.Selected(), QStringList{"Label"});
    QCOMPARE(m.CellsOf("Label").Left, 1);
    QVERIFY(frame->Modified());
    // The right handle back to one cell; a copy pasted through the Edit menu into the grid.
    m.DragHandle(designer::poRight, {m.Cell("GridWorksheet", 1, 1)});
    QCOMPARE(m.CellsOf("Label"), TCellRect::Of(1, 1));
    w.Action("MenuEditCopy")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("ControlCount=1"));
    m.Click("GridWorksheet");
    w.Action("MenuEditPaste")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(m.Selected(), QStringList{"Label1"});
    m.Click("Label1");
    m.Settle();
    // The one selected component is the inspector's; two selected empty it.
    QCOMPARE(w.Inspector()->ActiveObject().Component(), frame->FindComponent("Label1"));
    m.Click("Label", Qt::ShiftModifier);
    QVERIFY(!w.Inspector()->ActiveObject().Component());
    m.Click("Label1");
    QVERIFY(w.grab().save(designer::test::ShotPath("StudioMainWindowDesigner")));
    // The context menu of the label: its Edit group in design mode.
    QWidget* labelWidget = m.W("Label1");
    designer::test::Mouse(labelWidget, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, {5, 5}, labelWidget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(labelWidget, &menu);
    TDesignPopupMenuCheck(w);
    // Delete through the key's row, then undo it; save, close, open again: the same text.
    w.Action("KeyDelete")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!frame->FindComponent("Label1"));
    w.Action("MenuEditUndo")->trigger();
    QVERIFY(frame->FindComponent("Label1"));
    // The tab's own close button asks about the modified worksheet, also a designer who is no
    // administrator; Cancel keeps it open.
    w.Globals().Connection.Admin = false;
    prompt.Answer = 2;
    emit w.PageControl()->tabCloseRequested(0);
    QCOMPARE(prompt.Questions, QStringList{"Save form?"});
    QCOMPARE(w.PageControl()->count(), 1);
    w.Globals().Connection.Admin = true;
    QVERIFY(w.PageControl()->findChild<QWidget*>("ButtonTabList"));
    w.Action("MenuFileSave")->trigger();
    QVERIFY(!frame->Modified());
    const QString saved = frame->ToText();
    QCOMPARE(FServer.Text("Studio\\Designed Window"), saved.toStdString());
    w.Action("MenuFileClose")->trigger();
    QCOMPARE(w.PageControl()->count(), 0);
    QVERIFY(s.Controls().empty());
    files::test::OpenName("Designed Window");
    w.CommandOpen();
    QVERIFY(w.PageControl()->FocusedFrame());
    QCOMPARE(w.PageControl()->FocusedFrame()->ToText(), saved);
    QVERIFY2(prompt.Messages.isEmpty(), qPrintable(prompt.Messages.join("|")));
    prompt.Answer = 1;
    QVERIFY(w.close());
  }

  // The shown context menu has the Edit group for a label in design mode.
  static void TDesignPopupMenuCheck(studio::TWinStartForm& w) {
    studio::TDesignPopupMenu& popup = w.StudioDesigner().Popup();
    QTRY_VERIFY(popup.isVisible());
    QCOMPARE(popup.Shown(), (QStringList{"MenuPopupEdit", "MenuPopupEditCut", "MenuPopupEditCopy",
                                         "MenuPopupEditDuplicate", "MenuPopupEditClear"}));
    QVERIFY(popup.grab().save(designer::test::ShotPath("StudioMainWindowPopup")));
    popup.hide();
  }

  // The studio driven from outside (--ui-test) on its start worksheet: a label dragged from the
  // palette into a cell, spanned with its handle, copied and pasted through the Edit menu (the
  // private messages run after the click), the clipboard read, saved; the server has it.
  void uiTestDesignsTheStartWorksheet() {
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_0123456789ABCDEF0123456789ABCDEF");
    studio::InitWorksheet(*sheet, 3, 2);
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Driven", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Driven"},
                         FHome.path() + "/ui"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"MenuObjectsCollapse\",\"shortcut\":\"\",\"text\":\"Collapse\""));
    // The pane is short: only the Worksheet group open, as a user would.
    QVERIFY(studio.Ok("trigger MenuObjectsCollapse"));
    const QPoint group = studio.Row("WorkObjectsFrame/Tree", 1, "Worksheet", 40);
    QVERIFY(!group.isNull());
    QVERIFY(studio.Ok(QString("click WorkObjectsFrame/Tree %1 %2 double").arg(group.x()).arg(group.y())));
    QVERIFY(studio.Ok("idle"));
    const QPoint label = studio.Row("WorkObjectsFrame/Tree", 1, "Label", 40);
    QVERIFY(!label.isNull());
    // Into the grid's first cell: the label takes the row.
    QVERIFY(studio.Ok(QString("drag WorkObjectsFrame/Tree %1 %2 DesignPageControl/GridWorksheet 10 10")
                          .arg(label.x())
                          .arg(label.y())));
    // The label asks for its text after the drop: left as it is.
    QVERIFY(studio.TreeHolds("\"name\":\"EditorStringForm\""));
    QVERIFY(studio.Ok("key EditorStringForm Escape"));
    QVERIFY(studio.TreeHolds("\"name\":\"CatcherMove\""));
    QVERIFY(studio.Tree().contains("\"name\":\"Label\""));
    QVERIFY(studio.Ok("trigger MenuEditCopy"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ask("clipboard").value("text").toString().startsWith("ControlCount=1\r\nobject Label: TIntLabel"));
    const QString shot = designer::test::ShotPath("UiTestStudio");
    QVERIFY(studio.Ok("grab WinStartForm " + shot));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    const QByteArray sent = QJsonDocument(studio.Ask("sent")).toJson(QJsonDocument::Compact);
    QVERIFY2(sent.contains("\"SET FILE\",\"FILE=[Studio\\\\Driven]\""), sent.left(3000).constData());
    QVERIFY(QString::fromStdString(FServer.Text("Studio\\Driven")).contains("object Label: TIntLabel"));
    QVERIFY(studio.Quit());
  }

  // Quit closes the windows as a user does: a worksheet only looked at (a page chosen by its tab
  // in design mode is no edit) ends at once; a modified one asks to save, quit answers with the
  // question, and the answer decides: Yes saves and ends, No ends, Cancel keeps the program.
  void uiTestQuitAsksToSaveAModifiedWorksheet() {
    struct TCase {
      const char* Name;
      bool Modify;            // the label deleted
      QStringList Answers;    // pressed in the save question, one a quit
      bool LabelStaysStored;  // what the server's file holds at the end
    };
    const TCase cases[] = {
        {"TabOnly", false, {}, true},
        {"No", true, {"ButtonNo"}, true},
        {"Yes", true, {"ButtonYes"}, false},
        {"CancelThenNo", true, {"ButtonCancel", "ButtonNo"}, true},
    };
    for (const TCase& c : cases) {
      const QString file = QString("Quit") + c.Name;
      auto sheet = studio::NewStudioFrame();
      sheet->SetName("Frame_00112233445566778899AABBCCDDEE00");
      studio::InitWorksheet(*sheet, 3, 2);
      model::TComponent* grid = sheet->FindComponent("GridWorksheet");
      model::TRecordingDesignHost host;
      auto* tabs = qobject_cast<components::TIntPageControl*>(sheet->CreateComponent("TIntPageControl", *grid));
      QVERIFY(tabs);
      tabs->Init(host);
      tabs->CreatePage(host, "Second");
      QVERIFY(sheet->SetProperty(*tabs, "ActivePage", tabs->Pages().front()->Name()));
      model::TComponent* label = sheet->CreateComponent("TIntLabel", *grid);
      sheet->SetProperty(*grid, "ControlCollection",
                         QVariantList{QVariantMap{{"Control", tabs->Name()}, {"Column", 0}, {"Row", 0}},
                                      QVariantMap{{"Control", label->Name()}, {"Column", 1}, {"Row", 0}}});

      client::TCommand set(FServer.Connection, true);
      QVERIFY(set.Run(client::SetFileRequest(("Studio\\" + file).toStdString(), sheet->ToText().toStdString())));
      designer::test::TUiProcess studio;
      QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                           {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                            QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=" + file},
                           FHome.path() + "/ui-quit-" + c.Name));
      QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
      QVERIFY(studio.TreeHolds("\"name\":\"" + label->Name().toUtf8() + "\""));
      // The second page by a click on its tab, the last one of the bar.
      QJsonObject bar;
      for (const QJsonValue& child : studio.Node("PageControl").value("children").toArray())
        if (child.toObject().value("name") == "qt_tabwidget_tabbar") bar = child.toObject();
      const QJsonArray barRect = bar.value("geometry").toArray();
      QVERIFY(studio.Ok(QString("click PageControl/qt_tabwidget_tabbar %1 %2")
                            .arg(barRect[2].toInt() - 8)
                            .arg(barRect[3].toInt() / 2)));
      QVERIFY(studio.Ok("idle"));
      QCOMPARE(studio.Node("PageControl").value("currentIndex").toInt(), 1);
      QCOMPARE(studio.Node("DesignPageControl").value("tabs").toArray(), QJsonArray{file});
      if (c.Modify) {
        QVERIFY(studio.Ok("click DesignPageControl/" + label->Name()));
        QVERIFY(studio.Ok("key DesignPageControl/" + label->Name() + " Delete"));
        QVERIFY(studio.Ok("idle"));
        QCOMPARE(studio.Node("DesignPageControl").value("tabs").toArray(), QJsonArray{file + "*"});
      }
      for (const QString& answer : c.Answers) {
        const QJsonObject quit = studio.Ask("quit");
        QCOMPARE(quit.value("error").toString(), QString("WinAskForm asks: Save form?"));
        if (answer == c.Answers.front())
          QVERIFY(studio.Ok("grab WinAskForm " + designer::test::ShotPath(QString("UiTestQuitAsks") + c.Name)));
        QVERIFY(studio.Ok("click WinAskForm/" + answer));
        // Cancel keeps the program and the change.
        if (answer == "ButtonCancel")
          QCOMPARE(studio.Node("DesignPageControl").value("tabs").toArray(), QJsonArray{file + "*"});
      }
      if (c.Answers.isEmpty())
        QVERIFY2(studio.QuitCleanly(), c.Name);
      else
        QVERIFY2(studio.Ended(), c.Name);
      const QString stored = QString::fromStdString(FServer.Text("Studio\\" + file));
      QVERIFY2(stored.contains("object " + label->Name() + ": TIntLabel") == c.LabelStaysStored, c.Name);
    }
  }

  // The picture dialog with a picture far larger than itself: the picture is shown whole, made
  // smaller (both of its halves in sight), and the status bar gives its size.
  void uiTestImageDialogFitsALargePicture() {
    QImage large(4000, 3000, QImage::Format_RGB32);
    large.fill(Qt::red);
    for (int y = 0; y < large.height(); ++y)
      for (int x = large.width() / 2; x < large.width(); ++x) large.setPixel(x, y, qRgb(0, 0, 255));
    const QString file = FHome.path() + "/large.png";
    QVERIFY(large.save(file));
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE03");
    studio::InitWorksheet(*sheet, 3, 2);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TComponent* image = sheet->CreateComponent("TIntImage", *grid);
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", image->Name()}, {"Column", 0}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Picture", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Picture"},
                         FHome.path() + "/ui-picture"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"" + image->Name().toUtf8() + "\""));
    QVERIFY(studio.Ok("click DesignPageControl/" + image->Name() + " double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorImageForm\""));
    QVERIFY(studio.Ok("trigger MenuLoad"));
    QVERIFY(studio.TreeHolds("\"name\":\"OpenDialog\""));
    QVERIFY(studio.Ok("type OpenDialog/fileNameEdit " + file));
    QVERIFY(studio.Ok("key OpenDialog/fileNameEdit Return"));
    QVERIFY(studio.Ok("idle"));
    const QJsonObject size = studio.Node("LabelSize");
    QVERIFY2(size.value("visible").toBool() && size.value("text").toString().startsWith("4000 × 3000 ("),
             QJsonDocument(size).toJson(QJsonDocument::Compact).constData());
    const QSize dialog = studio.SizeOf("EditorImageForm");
    QVERIFY2(dialog.width() < 1000 && dialog.height() < 800,
             qPrintable(QString("%1x%2").arg(dialog.width()).arg(dialog.height())));
    const QString shot = designer::test::ShotPath("UiTestImageDialogLarge");
    QVERIFY(studio.Ok("grab EditorImageForm " + shot));
    QJsonArray at;
    for (const QJsonValue& c : studio.Node("EditorImageForm").value("children").toArray())
      if (c.toObject().value("name") == "Image") at = c.toObject().value("geometry").toArray();
    QCOMPARE(at.size(), 4);
    const QImage grabbed(shot);
    int red = 0, blue = 0;
    const int y = at[1].toInt() + at[3].toInt() / 2;
    for (int x = at[0].toInt(); x < at[0].toInt() + at[2].toInt(); ++x) {
      const QRgb p = grabbed.pixel(x, y);
      red += qRed(p) > 200 && qBlue(p) < 60 ? 1 : 0;
      blue += qBlue(p) > 200 && qRed(p) < 60 ? 1 : 0;
    }
    QVERIFY2(red > 20 && blue > 20 && std::abs(red - blue) <= 2,
             qPrintable(QString("%1 red, %2 blue").arg(red).arg(blue)));
    QVERIFY(studio.Ok("click EditorImageForm/ButtonCancel"));
    QVERIFY(studio.Ok("idle"));
  }

  // An entry of a context menu that acts closes its menu, as a click on it does: the designer's
  // menu on a component and the inspector's.
  void uiTestPopupClosesWhenAnEntryActs() {
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE01");
    studio::InitWorksheet(*sheet, 3, 2);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TComponent* label = sheet->CreateComponent("TIntLabel", *grid);
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", label->Name()}, {"Column", 0}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Popups", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Popups"},
                         FHome.path() + "/ui-popups"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"" + label->Name().toUtf8() + "\""));
    QVERIFY(studio.Ok("click DesignPageControl/" + label->Name()));
    QVERIFY(studio.Ok("idle"));
    const QPoint caption = studio.RowSoon("InspectorTree", 0, "Caption", 20);
    QVERIFY(!caption.isNull());
    auto windows = [&studio] {
      QStringList names;
      for (const QJsonValue& w : studio.Ask("tree").value("windows").toArray())
        names << w.toObject().value("name").toString();
      names.sort();
      return names;
    };
    struct TCase {
      QString Click;  // the right click that opens the menu
      const char* Menu;
      const char* Entry;
    };
    const TCase cases[] = {
        {"DesignPageControl/" + label->Name(), "DesignPopupMenu", "MenuPopupEditCopy"},
        {QString("InspectorTree %1 %2").arg(caption.x()).arg(caption.y()), "PopupInspector", "MenuInspectorAll"},
    };
    for (const TCase& c : cases) {
      QVERIFY(studio.Ok("click " + c.Click + " right"));
      QVERIFY(studio.Ok("idle"));
      QVERIFY2(windows().contains(c.Menu), qPrintable(windows().join(",")));
      QVERIFY(studio.Ok(QString("trigger ") + c.Entry));
      QVERIFY(studio.Ok("idle"));
      QCOMPARE(windows(), QStringList{"WinStartForm"});
    }
    // The copy acted after its menu closed.
    QVERIFY(studio.Ask("clipboard").value("text").toString().startsWith("ControlCount=1\r\nobject " + label->Name()));
    QVERIFY(studio.QuitCleanly());
  }

  // A new worksheet built with the mouse from outside (--ui-test), logged on without a start
  // worksheet: containers, a label and an image placed and handled, the clipboard commands, an
  // inspector edit, saved and opened again unchanged.
  void uiTestBuildsAWorksheet() {
    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET="},
                         FHome.path() + "/built"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    designer::test::UiDesignsAWorksheet(
        studio, {"UiTestStudio", "DesignPageControl", "WorkObjectsFrame/Tree", 2, 40, "MenuObjectsCollapse", "Tree", 1,
                 "Studio", "TIntPageControl", "PageControl",
                 // The value cell of the Caption row opened by a double click, typed over and entered.
                 [](designer::test::TUiProcess& ui, const QString& iText) {
                   const QPoint caption = ui.Row("InspectorTree", 0, "Caption", 150);
                   QVERIFY(!caption.isNull());
                   QVERIFY(ui.Ok(QString("click InspectorTree %1 %2 double").arg(caption.x()).arg(caption.y())));
                   QVERIFY(ui.OkSoon("type InspectorEdit " + iText));
                   QVERIFY(ui.Ok("key InspectorEdit Return"));
                 },
                 [this](const std::string& iFile) { return FServer.Text(QString::fromStdString(iFile)); }});
    QVERIFY(studio.Quit());
  }

  // In design mode a double click opens a component's editor (--ui-test click PATH double): the
  // grid panel's and the page control's, whose New, cells and Close change the worksheet that
  // is then saved.
  void uiTestOpensTheLayoutEditors() {
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEEFF");
    studio::InitWorksheet(*sheet, 3, 2);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TRecordingDesignHost host;
    host.Store.WriteInteger("Grid", "Last\\Columns", 2);
    host.Store.WriteInteger("Grid", "Last\\Rows", 2);
    model::TComponent* tabs = sheet->CreateComponent("TIntPageControl", *grid);
    tabs->Init(host);
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", tabs->Name()}, {"Column", 0}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Editors", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Editors"},
                         FHome.path() + "/ui-editors"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"PageControl\""));
    // The grid panel, where no component covers it.
    QVERIFY(studio.Ok("click DesignPageControl/GridWorksheet double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorGridForm\""));
    QCOMPARE(studio.Ask("rows EditorGridForm/GridColumnsView").value("rows").toArray().size(), 3);
    QVERIFY(studio.Ok("trigger MenuColumnsNew"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Ask("rows EditorGridForm/GridColumnsView").value("rows").toArray().size(), 4);
    QVERIFY(studio.Ok("grab EditorGridForm " + designer::test::ShotPath("UiTestEditorGridForm")));
    // Each command of its bar shows a picture.
    QCOMPARE(studio.BareButtons("EditorGridForm", "BarColumns"), QStringList());
    QVERIFY(studio.Ok("click EditorGridForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(!studio.Tree().contains("\"name\":\"EditorGridForm\""));
    // The page control by its tab row: New asks for the caption in the text dialog.
    QVERIFY(studio.Ok("click DesignPageControl/PageControl 12 8 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorPageControlForm\""));
    QVERIFY(studio.Ok("trigger MenuPagesNew"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorStringForm\""));
    QVERIFY(studio.Ok("type EditorStringForm/EditString Plan"));
    QVERIFY(studio.Ok("click EditorStringForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    const QJsonArray pages = studio.Ask("rows EditorPageControlForm/GridPagesView").value("rows").toArray();
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[1].toObject().value("texts").toArray().at(0).toString(), QString("Plan"));
    // The caption cell typed into.
    QVERIFY(studio.Ok("select EditorPageControlForm/GridPagesView 0 0"));
    QVERIFY(studio.Ok("key EditorPageControlForm/GridPagesView F2"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("type EditorPageControlForm/EditorText Actual"));
    QVERIFY(studio.Ok("key EditorPageControlForm/EditorText Return"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab EditorPageControlForm " + designer::test::ShotPath("UiTestEditorPageControlForm")));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\Editors"));
    QVERIFY2(saved.contains("Caption = 'Plan'") && saved.contains("Caption = 'Actual'"), qPrintable(saved.left(3000)));
    QCOMPARE(saved.count(": TIntPage\r\n"), 2);
    QVERIFY(studio.Quit());
  }

  // The filter info list's editor opens on a double click in design mode (--ui-test click PATH
  // double): its switch and its Delete change the worksheet that is then saved.
  void uiTestOpensTheFilterInfoEditor() {
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE00");
    studio::InitWorksheet(*sheet, 2, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TComponent* regions = sheet->CreateComponent("TIntItemsFilter", *grid, "Regions");
    regions->SetValue("Reference", "Region");
    model::TComponent* info = sheet->CreateComponent("TIntFilterInfo", *grid, "Info");
    info->SetValue("Align", "alClient");
    info->SetValue("Filters", QVariantList{QVariantMap{{"Name", "Regions"}}});
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", "Regions"}, {"Column", 0}, {"Row", 0}},
                                    QVariantMap{{"Control", "Info"}, {"Column", 1}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Infos", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Infos"},
                         FHome.path() + "/ui-infos"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"Info\""));
    QVERIFY(studio.Ok("click DesignPageControl/Info 20 60 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorFilterInfoForm\""));
    QVERIFY(studio.Ok("click EditorFilterInfoForm/EditFiltersBold"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Ask("rows EditorFilterInfoForm/GridFiltersView").value("rows").toArray().size(), 1);
    QVERIFY(studio.Ok("grab EditorFilterInfoForm " + designer::test::ShotPath("UiTestEditorFilterInfoForm")));
    QVERIFY(studio.Ok("trigger MenuFiltersDelete"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Ask("rows EditorFilterInfoForm/GridFiltersView").value("rows").toArray().size(), 0);
    QVERIFY(studio.Ok("click EditorFilterInfoForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\Infos"));
    QVERIFY2(saved.contains("FiltersBold = True") && !saved.contains("Name = 'Regions'"), qPrintable(saved.left(3000)));
    QVERIFY(studio.Quit());
  }
  // The table's editor opens on a double click in design mode: its Footer switch and the
  // Delete of a column change the worksheet that is then saved.
  void uiTestOpensTheTableEditor() {
    // A table to read, so that the view connects without a message.
    const std::string made = designer::test::CreateTable(FServer.Connection, "Orders", "Area", "Amount");
    QVERIFY2(made.empty(), made.c_str());
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE01");
    studio::InitWorksheet(*sheet, 1, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TRecordingDesignHost host;
    model::TComponent* table = sheet->CreateComponent("TIntTable", *grid, "Table");
    table->Init(host);
    model::TComponent* view = table->Children().front();
    view->SetValue("Table", "Orders");
    designer::test::AddDataColumns(*sheet, *view, "TIntTableColumn", "Area", "Amount");
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", "Table"}, {"Column", 0}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Tables", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Tables"},
                         FHome.path() + "/ui-tables"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"Table\""));
    QVERIFY(studio.Ok("click DesignPageControl/Table 40 80 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorTableForm\""));
    QVERIFY(studio.Ok("click EditorTableForm/EditFooter"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab EditorTableForm " + designer::test::ShotPath("UiTestEditorTableForm")));
    QCOMPARE(studio.Ask("rows EditorTableForm/GridColumnsView").value("rows").toArray().size(), 2);
    QVERIFY(studio.Ok("trigger MenuColumnsDelete"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Ask("rows EditorTableForm/GridColumnsView").value("rows").toArray().size(), 1);
    QVERIFY(studio.Ok("click EditorTableForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\Tables"));
    QVERIFY2(saved.contains("OptionsView.Footer = True") && saved.count(": TIntTableColumn") == 1,
             qPrintable(saved.left(3000)));
    QVERIFY(studio.Quit());
  }

  // What each drop asks for, driven from outside (--ui-test): the image's picture dialog loads
  // a picture that the worksheet then holds (and opens again on a double click), the label's,
  // button's and tabs' text dialog stays open on a blank text, the tabs take the free rectangle
  // of their cell, the table filter is made without a grid size; a click on a tab shows its
  // page in design mode, and an undo leaves the tables reading their data again.
  void uiTestDropsAskWhatTheyNeed() {
    const std::string made = designer::test::CreateTable(FServer.Connection, "Sales", "Zone", "Units");
    QVERIFY2(made.empty(), made.c_str());
    // A 4 by 4 worksheet: its last column holds a table and tabs of two pages.
    auto sheet = studio::NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE02");
    studio::InitWorksheet(*sheet, 4, 4);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TRecordingDesignHost host;
    model::TComponent* table = sheet->CreateComponent("TIntTable", *grid, "Table");
    table->Init(host);
    model::TComponent* view = table->Children().front();
    view->SetValue("Table", "Sales");
    designer::test::AddDataColumns(*sheet, *view, "TIntTableColumn", "Zone", "Units");
    model::TComponent* tabs = sheet->CreateComponent("TIntPageControl", *grid, "Pages");
    tabs->Init(host);
    tabs->Children().front()->SetValue("Caption", "One");
    model::TComponent* two = sheet->CreateComponent("TIntPage", *tabs, "PageTwo");
    two->Init(host);
    two->SetValue("Caption", "Two");
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", "Table"}, {"Column", 3}, {"Row", 0}},
                                    QVariantMap{{"Control", "Pages"}, {"Column", 3}, {"Row", 1}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Drops", sheet->ToText().toStdString())));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString pictureFile = FHome.path() + "/drops-picture.png";
    QVERIFY(picture.save(pictureFile));

    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Drops"},
                         FHome.path() + "/ui-drops"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"Pages\""));
    const QSize sheetSize = studio.SizeOf("GridWorksheet");
    auto cell = [&](int iColumn, int iRow) {
      return QPoint(sheetSize.width() * (2 * iColumn + 1) / 8, sheetSize.height() * (2 * iRow + 1) / 8);
    };
    // An entry of the palette dropped into a cell of the worksheet, its group opened alone.
    auto drop = [&](const QString& iGroup, const QString& iCaption, const QPoint& iAt) {
      if (!studio.Ok("trigger MenuObjectsCollapse")) return false;
      const QPoint group = studio.RowSoon("WorkObjectsFrame/Tree", 2, iGroup, 40);
      if (group.isNull() ||
          !studio.Ok(QString("click WorkObjectsFrame/Tree %1 %2 double").arg(group.x()).arg(group.y())) ||
          !studio.Ok("idle"))
        return false;
      const QPoint entry = studio.RowSoon("WorkObjectsFrame/Tree", 2, iCaption, 40);
      return !entry.isNull() && studio.Ok(QString("drag WorkObjectsFrame/Tree %1 %2 DesignPageControl/GridWorksheet "
                                                  "%3 %4")
                                              .arg(entry.x())
                                              .arg(entry.y())
                                              .arg(iAt.x())
                                              .arg(iAt.y()));
    };

    // The image opens its picture dialog; Load reads the picture, which the dialog shows.
    QVERIFY(drop("Worksheet", "Image", cell(0, 0)));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorImageForm\""));
    QVERIFY(studio.Ok("trigger MenuLoad"));
    QVERIFY(studio.OkSoon("type OpenDialog/fileNameEdit " + pictureFile));
    QVERIFY(studio.Ok("key OpenDialog/fileNameEdit Return"));
    QVERIFY(studio.Ok("idle"));
    const QString imageShot = designer::test::ShotPath("UiTestEditorImageForm");
    QVERIFY(studio.Ok("grab EditorImageForm " + imageShot));
    const QString shownShot = designer::test::ShotPath("UiTestEditorImageFormPicture");
    QVERIFY(studio.Ok("grab EditorImageForm/Image " + shownShot));
    const QImage shown(shownShot);
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    QVERIFY(studio.Ok("click EditorImageForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(!studio.Tree().contains("\"name\":\"EditorImageForm\""));
    // A double click opens it again, with the picture.
    QVERIFY(studio.Ok("click DesignPageControl/Image double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorImageForm\""));
    QVERIFY(studio.Ok("grab EditorImageForm/Image " + shownShot));
    QCOMPARE(QImage(shownShot).pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    QVERIFY(studio.Ok("click EditorImageForm/ButtonCancel"));
    QVERIFY(studio.Ok("idle"));

    // The label's text dialog refuses a blank text and stays open.
    QVERIFY(drop("Worksheet", "Label", cell(2, 0)));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorStringForm\""));
    QVERIFY(studio.Ok("key EditorStringForm/EditString Backspace"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("click EditorStringForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("Text is empty."));
    QVERIFY(studio.Ok("click WinMessageForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Tree().contains("\"name\":\"EditorStringForm\""));
    QVERIFY(studio.Ok("type EditorStringForm/EditString Total"));
    QVERIFY(studio.Ok("grab EditorStringForm " + designer::test::ShotPath("UiTestEditorStringForm")));
    QVERIFY(studio.Ok("click EditorStringForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"Label\",\"text\":\"Total\""));
    // The button asks for its caption the same way.
    QVERIFY(drop("Navigation", "Button", cell(1, 0)));
    QVERIFY(studio.OkSoon("type EditorStringForm/EditString Go"));
    QVERIFY(studio.Ok("click EditorStringForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"Button\",\"text\":\"Go\""));
    // The tabs take the free rectangle below and name their first page.
    QVERIFY(drop("Worksheet", "Tabs", cell(0, 1)));
    QVERIFY(studio.OkSoon("type EditorStringForm/EditString Plan"));
    QVERIFY(studio.Ok("click EditorStringForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"PageControl\""));
    QVERIFY(studio.Ok("idle"));
    const QSize area = studio.SizeOf("PageControl");
    QVERIFY2(area.width() > sheetSize.width() * 2 / 3 && area.height() > sheetSize.height() * 2 / 3,
             qPrintable(QString("%1x%2").arg(area.width()).arg(area.height())));
    // The table filter asks no grid size: it is made and asks for its table.
    QVERIFY(drop("Filter", "Table Filter", cell(3, 2)));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorTableReferenceForm\""));
    QVERIFY(!studio.Tree().contains("DesignGridForm"));
    QVERIFY(studio.Ok("key EditorTableReferenceForm Escape"));
    QVERIFY(studio.TreeHolds("\"name\":\"TableFilter\""));
    QVERIFY(studio.Ok("grab WinStartForm " + designer::test::ShotPath("UiTestStudioDrops")));

    // A click on the second tab shows its page.
    QJsonObject bar;
    for (const auto& c : studio.Node("Pages").value("children").toArray())
      if (c.toObject().value("class").toString() == "QTabBar") bar = c.toObject();
    const QJsonArray barRect = bar.value("geometry").toArray();
    QVERIFY(barRect.size() == 4);
    const QJsonObject clicked = studio.Ask(QString("click DesignPageControl/Pages/qt_tabwidget_tabbar %1 %2")
                                               .arg(barRect[2].toInt() - 6)
                                               .arg(barRect[3].toInt() / 2));
    QVERIFY2(clicked.value("ok").toBool(), QJsonDocument(clicked).toJson().constData());
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Node("Pages").value("currentIndex").toInt(), 1);
    QVERIFY(studio.Ok("grab DesignPageControl/Pages " + designer::test::ShotPath("UiTestStudioDesignTabClick")));

    // An undo makes the worksheet anew; its table reads its records again.
    studio.Ask("sent");
    QVERIFY(studio.Ok("trigger MenuEditUndo"));
    QVERIFY(studio.Ok("idle"));
    const QByteArray sent = QJsonDocument(studio.Ask("sent")).toJson(QJsonDocument::Compact);
    QVERIFY2(sent.contains("Sales"), sent.left(3000).constData());
    QVERIFY(!studio.Tree().contains("\"name\":\"TableFilter\""));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\Drops"));
    for (const char* part : {"Picture = {", "Caption = 'Total'", "Caption = 'Go'", "Caption = 'Plan'"})
      QVERIFY2(saved.contains(part), qPrintable(part + (" in " + saved.left(3000))));
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(StudioDesignerTest)
#include "StudioDesignerTest.moc"
