#pragma once
// The flows both programs' end-to-end tests run over their worksheet files against a real
// server: New from the files pane through the save dialog (its requests and every refusal),
// save, close, open again by the open dialog byte for byte, saved again unchanged, Save As's
// question; and the same driven from outside through --ui-test, the dialogs' trees read with
// "rows". A program's test hands in its window and names. Failures are reported by QTest.
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include "DriveDialogs.h"
#include "zelq/client/Requests.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/designer/DragData.h"
#include "zelq/dialogs/GuidedHelp.h"
#include "zelq/dialogs/ObjectsWindow.h"
#include "zelq/dialogs/OverviewWindow.h"
#include "zelq/dialogs/WorksheetWindows.h"
#include "zelq/files/Breadcrumb.h"
#include "zelq/files/FilesPane.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/widgets/Shell.h"

namespace zelq::files::test {

using TLines = std::vector<std::string>;

inline QString Shots() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/screenshots") + "/files";
  QDir().mkpath(dir);
  return dir;
}

// The requests since the last call, without their session line.
inline std::vector<TLines> Sent() {
  std::vector<TLines> list;
  for (TLines r : data::TakeSentRequests()) {
    if (!r.empty() && r.back().rfind("UID=", 0) == 0) r.pop_back();
    list.push_back(std::move(r));
  }
  return list;
}

// The requests as they are, but SET FILE without its TEXT lines.
inline std::vector<TLines> Heads(const std::vector<TLines>& iRequests) {
  std::vector<TLines> heads;
  for (const TLines& r : iRequests)
    heads.emplace_back(r.begin(),
                       r.begin() + (!r.empty() && r[0] == "SET FILE" ? std::min<std::size_t>(2, r.size()) : r.size()));
  return heads;
}

inline int RowOfPane(const TServerFilesPane& iPane, const QString& iName) {
  for (int r = 0; r < iPane.Model()->rowCount(); ++r)
    if (iPane.Model()->Entry(r)->Name == iName) return r;
  return -1;
}

// Where a dialog is: the studio's breadcrumb, the presenter's path.
inline QString Where(const TServerFileDialog& iDialog) {
  return iDialog.EditDirectory ? iDialog.EditDirectory->Path() : iDialog.EditPath->text();
}

struct TProgramFiles {
  QString Program;      // "Studio", "Presenter": the pictures' prefix
  std::string Top;      // "Studio", "App"
  bool WithTop = true;  // the frames' file names begin with the top folder
  QString Exists, Overwrite;
  int NameColumn = 1;
  widgets::TShellWindow* Window = nullptr;
  TServerFilesPane* Pane = nullptr;
  model::TRecordingPrompt* Prompt = nullptr;
  std::function<std::string(const std::string&)> Text;  // a file on the server
  std::function<void()> SaveAs;                         // the program's Save As command
};

// The server holds <Top>\Sales\Plan ("x"), <Top>\Sales\2024\... and <Top>\Start; the window is
// logged on as Sys.
inline void NewSaveCloseReopen(const TProgramFiles& p) {
  const std::string top = p.Top, sales = top + "\\Sales";
  auto inTop = [&](const std::string& iBelow) {
    return QString::fromStdString(p.WithTop ? top + "\\" + iBelow : iBelow);
  };
  TServerFilesPane& pane = *p.Pane;
  model::TRecordingPrompt& prompt = *p.Prompt;
  widgets::TShellWindow& w = *p.Window;
  // The files pane lists the top folder as the server holds it.
  QVERIFY(pane.isVisible());
  QCOMPARE(pane.Folder().ServerPath(), QString::fromStdString(top));
  QStringList names;
  for (int r = 0; r < pane.Model()->rowCount(); ++r) names << pane.Model()->Entry(r)->Name;
  QCOMPARE(names, (QStringList{"Sales", "Start"}));
  QVERIFY(w.grab().save(Shots() + "/" + p.Program + "MainWindowFiles.png"));

  // New from the pane, in its folder: every refusal keeps the dialog, then a new name takes.
  emit pane.Tree->doubleClicked(pane.Model()->index(0, p.NameColumn));
  QCOMPARE(pane.Folder().ServerPath(), QString::fromStdString(sales));
  Sent();
  QStringList seen;
  OnNextDialog([&](TServerFileDialog& d) {
    auto& save = static_cast<TSaveFileDialog&>(d);
    QVERIFY(save.grab().save(Shots() + "/" + p.Program + "NewDialog.png"));
    seen << save.windowTitle() << save.EditName->text() << Where(save);
    for (const char* name : {"Plan", "", "   ", "a:b", "a\\b", "..", "Budget"}) {
      save.EditName->setText(name);
      save.ButtonOK->click();
    }
  });
  pane.MenuFilesNew->trigger();
  QCOMPARE(seen, (QStringList{"New", "New", QString::fromStdString(sales)}));
  QCOMPARE(prompt.Messages, (QStringList{p.Exists, "File name is empty.", "File name is empty.", "Invalid file name.",
                                         "Invalid file name.", "Invalid file name."}));
  // The folder read, each name checked without brackets, the new file stored, the pane anew.
  const std::vector<TLines> requests = Sent();
  const TLines list{"SHOW FILES", "DIRECTORY=" + sales, "SUBDIRECTORIES=False"};
  QCOMPARE(Heads(requests), (std::vector<TLines>{list,
                                                 {"CHECK FILE", "FILE=" + sales + "\\Plan"},
                                                 {"CHECK FILE", "FILE=" + sales + "\\Budget"},
                                                 {"SET FILE", "FILE=[" + sales + "\\Budget]"},
                                                 list}));
  model::TFrame* frame = w.Tabs()->FocusedFrame();
  QVERIFY(frame);
  QCOMPARE(frame->FileName(), inTop("Sales\\Budget"));
  TLines text(requests[3].begin() + 2, requests[3].end());
  for (std::string& line : text) line = line.substr(5);
  QCOMPARE(client::JoinTextLines(text), frame->ToText().toStdString());
  QCOMPARE(QString::fromStdString(p.Text(sales + "\\Budget")), frame->ToText());
  QVERIFY(RowOfPane(pane, "Budget") >= 0);
  // A file dragged out of the pane carries what a drop on a worksheet makes its button of.
  std::unique_ptr<QMimeData> mime(pane.Model()->mimeData({pane.Model()->index(RowOfPane(pane, "Plan"), 0)}));
  designer::TDragData drag;
  QVERIFY(designer::TDragData::FromMime(mime.get(), drag));
  QCOMPARE(drag.Kind, designer::dgFile);
  QCOMPARE(drag.NodeKind, QString("File"));
  QCOMPARE(drag.Caption, QString("Plan"));
  QCOMPARE(drag.Path, inTop("Sales\\Plan"));
  QVERIFY(pane.Tree->dragEnabled());

  // An edit, saved; closed; opened again by the open dialog: the same bytes; saved again,
  // nothing changes.
  w.CommandInfos();
  auto* infos = w.findChild<QDialog*>("EditorStringsForm");
  QVERIFY(infos);
  infos->findChild<QPlainTextEdit*>("Memo")->setPlainText("Budget 2027");
  // The lines dialog keeps its place in the program's store (the studio's window section, the
  // presenter's form name) and comes back there.
  infos->resize(430, 270);
  QTest::mouseClick(infos->findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
  const std::string infosSection = p.Program == "Studio" ? "Form\\EditorStringsForm\\Form" : "EditorStringsForm";
  QCOMPARE(w.Shell().LoadStore().ReadInteger(infosSection, "Width", 0), 430);
  QCOMPARE(w.Shell().LoadStore().ReadInteger(infosSection, "Height", 0), 270);
  w.CommandInfos();
  infos = w.findChild<QDialog*>("EditorStringsForm");
  QVERIFY(infos);
  QCOMPARE(infos->size(), QSize(430, 270));
  QTest::mouseClick(infos->findChild<QPushButton*>("ButtonCancel"), Qt::LeftButton);
  w.Action("MenuFileSave")->trigger();
  const std::string saved = p.Text(sales + "\\Budget");
  QCOMPARE(QString::fromStdString(saved), frame->ToText());
  w.Action("MenuFileClose")->trigger();
  QCOMPARE(w.Tabs()->count(), 0);
  Sent();
  bool back = false;
  OnNextDialog([&](TServerFileDialog& d) {
    // Back at the top lists the top again (the presenter); nothing chosen: the message; a
    // folder: passed over.
    seen = QStringList{d.windowTitle(), Where(d)};
    if ((back = d.MenuBack != nullptr)) d.MenuBack->trigger();
    d.Tree->setCurrentIndex({});
    d.ButtonOK->click();
    emit d.Tree->doubleClicked(d.Model()->index(RowOf(d, "Sales"), p.NameColumn));
    d.Tree->setCurrentIndex(d.Model()->index(RowOf(d, "2024"), p.NameColumn));
    d.ButtonOK->click();
    QVERIFY(d.isVisible());
    // The breadcrumb's new nodes are shown on the next loop turn, as a user sees them.
    QCoreApplication::processEvents();
    QVERIFY(d.grab().save(Shots() + "/" + p.Program + "OpenDialog.png"));
    d.Tree->setCurrentIndex(d.Model()->index(RowOf(d, "Budget"), p.NameColumn));
    d.ButtonOK->click();
  });
  w.Action("MenuFileOpen")->trigger();
  QCOMPARE(seen, (QStringList{"Open", QString::fromStdString(top)}));
  QCOMPARE(prompt.Messages.last(), QString("Nothing selected."));
  std::vector<TLines> reads{{"SHOW FILES", "DIRECTORY=" + top, "SUBDIRECTORIES=False"}};
  if (back) reads.push_back(reads.front());
  reads.push_back(list);
  reads.push_back({"GET FILE", "FILE=[" + sales + "\\Budget]"});
  QCOMPARE(Heads(Sent()), reads);
  model::TFrame* again = w.Tabs()->FocusedFrame();
  QVERIFY(again);
  QCOMPARE(again->FileName(), inTop("Sales\\Budget"));
  QCOMPARE(again->ToText().toStdString(), saved);
  w.Action("MenuFileSave")->trigger();
  QCOMPARE(p.Text(sales + "\\Budget"), saved);

  // Save As onto an existing name asks; No keeps the dialog; a cancel changes nothing.
  prompt.Answer = 1;
  SaveName("Plan");
  p.SaveAs();
  QCOMPARE(prompt.Questions.last(), p.Overwrite);
  QCOMPARE(again->FileName(), inTop("Sales\\Budget"));
  QCOMPARE(p.Text(sales + "\\Plan"), std::string("x\r\n"));
  Cancel();
  p.SaveAs();
  QCOMPARE(again->FileName(), inTop("Sales\\Budget"));
  w.Action("MenuFileClose")->trigger();
}

struct TWorksheetWindowsCase {
  QString Program;      // the pictures' prefix
  QString File;         // the worksheet, as the program's tabs name it
  QStringList Objects;  // the objects window's tree, two blanks a level
  QString Chosen;       // a component on a page that is not in front
  QString Tabs, Page;   // the tabs control holding it, and its page
  QString HelpAction;   // the Help menu's Worksheet Help (empty: none)
  int Guides = 0;       // the components with a help text
};

inline QStringList TreeLines(const QAbstractItemModel& iModel, const QModelIndex& iParent = {},
                             const QString& iIndent = {}) {
  QStringList lines;
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    const QModelIndex i = iModel.index(r, 0, iParent);
    lines << iIndent + i.data().toString();
    lines += TreeLines(iModel, i, iIndent + "  ");
  }
  return lines;
}

inline QModelIndex Find(const QAbstractItemModel& iModel, const QString& iText, const QModelIndex& iParent = {}) {
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    const QModelIndex i = iModel.index(r, 0, iParent);
    if (i.data(dialogs::TObjectsWindow::NameRole).toString() == iText) return i;
    if (const QModelIndex below = Find(iModel, iText, i); below.isValid()) return below;
  }
  return {};
}

// The objects window, the overview and the guided help over an open worksheet with tabs.
inline void WorksheetWindows(widgets::TShellWindow& w, const TWorksheetWindowsCase& c) {
  QVERIFY(w.Tabs()->Load(c.File, false));
  w.SetDesignMode(true);
  widgets::TWorksheetView* view = dialogs::ViewOf(*w.Tabs(), *w.Tabs()->FocusedFrame());
  QVERIFY(view);
  auto* tabs = view->findChild<QTabWidget*>(c.Tabs);
  QVERIFY(tabs);
  QVERIFY(tabs->currentWidget()->objectName() != c.Page);
  QStringList lines;
  OnNextModal<dialogs::TObjectsWindow>([&](dialogs::TObjectsWindow& d) {
    lines = TreeLines(*d.Model);
    QVERIFY(d.grab().save(Shots() + "/" + c.Program + "ObjectsWindow.png"));
    d.TreeObjects->setCurrentIndex(Find(*d.Model, c.Chosen));
    d.ButtonSelect->click();
  });
  w.Action("MenuViewObjects")->trigger();
  QVERIFY2(lines == c.Objects, qPrintable(lines.join("|")));
  // The page that holds the chosen component came to the front.
  QCOMPARE(tabs->currentWidget()->objectName(), c.Page);
  // The overview lies over the window, a pale picture of it.
  bool shown = false;
  OnNextModal<dialogs::TOverviewWindow>([&](dialogs::TOverviewWindow& o) {
    shown = true;
    QCOMPARE(o.geometry(), w.geometry());
    QVERIFY(o.Screen().size() == o.Shown().size());
    QVERIFY(o.grab().save(Shots() + "/" + c.Program + "OverviewWindow.png"));
    QTest::keyClick(&o, Qt::Key_Escape);
    QVERIFY(!o.isVisible());
  });
  w.Action("MenuViewOverview")->trigger();
  QVERIFY(shown);
  if (c.HelpAction.isEmpty()) return;
  w.Action(c.HelpAction)->trigger();
  dialogs::TGuidedHelp& help = dialogs::HelpOf(*view, nullptr);
  QVERIFY(help.Active());
  QCOMPARE(int(help.Targets().size()), c.Guides);
  QVERIFY(w.grab().save(Shots() + "/" + c.Program + "WorksheetHelp.png"));
  QTest::keyClick(view, Qt::Key_F1);
  QVERIFY(!help.Active());
}

struct TUiProgram {
  QString Program;  // the pictures' prefix
  QString Path;     // the program file
  QStringList Arguments;
  QProcessEnvironment Environment;
  QString Main, Logon;  // the main window's and the log-on window's names
  QString PaneTree;     // the files pane's tree below the main window
  QString DialogTree;   // the dialogs' trees
  std::string Top;      // "Studio", "App"
  int NameColumn = 1;
  std::function<std::string(const std::string&)> Text;
  QString ObjectsTree, Overview;  // the objects window's tree, the overview's name
};

// New through the save dialog, closed, opened through the open dialog, saved unchanged, every
// step a line to the program's --ui-test and its pictures taken at iScale.
inline void UiTestDrivesTheDialogs(const TUiProgram& p, const QString& iScale) {
  const QString name = "Quarter" + iScale;
  QProcess program;
  QProcessEnvironment env = p.Environment;
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QT_SCALE_FACTOR", iScale);
  program.setProcessEnvironment(env);
  program.start(p.Path, QStringList{"--ui-test"} + p.Arguments);
  QVERIFY(program.waitForStarted());
  auto ask = [&](const QString& iCommand) {
    program.write((iCommand + "\n").toUtf8());
    for (int i = 0; i < 300 && !program.canReadLine(); ++i) program.waitForReadyRead(100);
    return QJsonDocument::fromJson(program.readLine()).object();
  };
  // A command again until it is answered ok (its window may still be coming up).
  auto until = [&](const QString& iCommand) {
    QJsonObject answer;
    for (int i = 0; i < 100; ++i) {
      answer = ask(iCommand);
      if (answer.value("ok").toBool()) break;
      QTest::qWait(100);
    }
    return answer;
  };
  // The requests sent until one of them is iLine, in the driver's form.
  auto sentUntil = [&](const QByteArray& iRequest) {
    QByteArray sent;
    for (int i = 0; i < 50 && !sent.contains(iRequest); ++i) {
      sent += QJsonDocument(ask("sent")).toJson(QJsonDocument::Compact);
      QTest::qWait(50);
    }
    return sent;
  };
  const QString top = QString::fromStdString(p.Top);
  QVERIFY(until("type " + p.Logon + "/EditPassword " + QString(e2e::kSysPassword)).value("ok").toBool());
  QVERIFY(ask("click " + p.Logon + "/ButtonOK").value("ok").toBool());
  QVERIFY(until("rows " + p.Main + "/" + p.PaneTree).value("ok").toBool());
  const QString shots = Shots() + "/x" + iScale + "-" + p.Program;
  QVERIFY(ask("grab " + p.Main + " " + shots + "MainWindow.png").value("ok").toBool());
  ask("sent");
  QVERIFY(ask("trigger MenuFileNew").value("ok").toBool());
  const QJsonObject rows = until("rows DesignSaveFileForm/" + p.DialogTree);
  QVERIFY2(rows.value("ok").toBool(), qPrintable(QJsonDocument(rows).toJson()));
  QVERIFY(QJsonDocument(rows).toJson(QJsonDocument::Compact).contains("\"Sales\""));
  QVERIFY(ask("grab DesignSaveFileForm " + shots + "New.png").value("ok").toBool());
  QVERIFY(ask("type DesignSaveFileForm/EditName " + name).value("ok").toBool());
  QVERIFY(ask("click DesignSaveFileForm/ButtonOK").value("ok").toBool());
  const QByteArray check = ("[\"CHECK FILE\",\"FILE=" + top + "\\\\" + name + "\",\"UID=***\"]").toUtf8();
  const QByteArray sent = sentUntil(check);
  QVERIFY2(sent.contains(("[\"SHOW FILES\",\"DIRECTORY=" + top + "\",\"SUBDIRECTORIES=False\",\"UID=***\"]").toUtf8()),
           sent.constData());
  QVERIFY2(sent.contains(check), sent.constData());
  QJsonObject pane;
  for (int i = 0; i < 50 && !QJsonDocument(pane).toJson().contains(name.toUtf8()); ++i)
    pane = ask("rows " + p.Main + "/" + p.PaneTree);
  QVERIFY2(QJsonDocument(pane).toJson().contains(name.toUtf8()), QJsonDocument(pane).toJson().constData());
  const std::string stored = p.Text(p.Top + "\\" + name.toStdString());
  QVERIFY(stored.rfind("object Frame_", 0) == 0);
  // Closed and opened again by the open dialog.
  QVERIFY(ask("trigger MenuFileClose").value("ok").toBool());
  QVERIFY(ask("trigger MenuFileOpen").value("ok").toBool());
  const QJsonObject open = until("rows DesignLoadFileForm/" + p.DialogTree);
  QVERIFY(open.value("ok").toBool());
  int row = -1;
  const QJsonArray list = open.value("rows").toArray();
  for (int r = 0; r < list.size(); ++r)
    if (list.at(r).toObject().value("texts").toArray().at(p.NameColumn).toString() == name) row = r;
  QVERIFY(row >= 0);
  QVERIFY(ask(QString("select DesignLoadFileForm/%1 %2 %3").arg(p.DialogTree).arg(row).arg(p.NameColumn))
              .value("ok")
              .toBool());
  QVERIFY(ask("grab DesignLoadFileForm " + shots + "Open.png").value("ok").toBool());
  QVERIFY(ask("click DesignLoadFileForm/ButtonOK").value("ok").toBool());
  const QByteArray get = ("[\"GET FILE\",\"FILE=[" + top + "\\\\" + name + "]\",\"UID=***\"]").toUtf8();
  const QByteArray read = sentUntil(get);
  QVERIFY2(read.contains(get), read.constData());
  QVERIFY(ask("trigger MenuFileSave").value("ok").toBool());
  QVERIFY(until("idle").value("ok").toBool());
  QCOMPARE(p.Text(p.Top + "\\" + name.toStdString()), stored);
  // The objects window and the overview of the worksheet, read and closed from outside.
  QVERIFY(ask("trigger MenuViewObjects").value("ok").toBool());
  const QJsonObject objects = until("rows EditorObjectsForm/" + p.ObjectsTree);
  QVERIFY2(QJsonDocument(objects).toJson(QJsonDocument::Compact).contains("\"GridWorksheet\""),
           QJsonDocument(objects).toJson().constData());
  QVERIFY(ask("grab EditorObjectsForm " + shots + "Objects.png").value("ok").toBool());
  QVERIFY(ask("key EditorObjectsForm Escape").value("ok").toBool());
  QVERIFY(ask("trigger MenuViewOverview").value("ok").toBool());
  QVERIFY(until("grab " + p.Overview + " " + shots + "Overview.png").value("ok").toBool());
  QVERIFY(ask("key " + p.Overview + " F8").value("ok").toBool());
  QVERIFY(until("trigger MenuFileClose").value("ok").toBool());
  QVERIFY(ask("quit").value("ok").toBool());
  QVERIFY(program.waitForFinished(20000));
}

}  // namespace zelq::files::test
