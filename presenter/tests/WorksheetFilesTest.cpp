// The presenter's worksheet files against a real server: New through the save dialog with its
// requests and refusals, save, close, open again by the open dialog byte for byte, the files
// pane over what the server holds, and the same driven through --ui-test (the dialogs' trees
// read by "rows"), with pictures of every window at two scales.
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

#include <QLineEdit>
#include "DriveDialogs.h"
#include "E2E.h"
#include "ServerFilesE2E.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/presenter/PresenterWindows.h"

using namespace zelq;
using TLines = std::vector<std::string>;

namespace {

QString Shots() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/screenshots") + "/files";
  QDir().mkpath(dir);
  return dir;
}

// The requests since the last call without their session line.
std::vector<TLines> Sent() {
  std::vector<TLines> list;
  for (TLines r : data::TakeSentRequests()) {
    if (!r.empty() && r.back().rfind("UID=", 0) == 0) r.pop_back();
    list.push_back(std::move(r));
  }
  return list;
}

// The requests as they are, but SET FILE without its TEXT lines.
std::vector<TLines> Heads(const std::vector<TLines>& iRequests) {
  std::vector<TLines> heads;
  for (const TLines& r : iRequests)
    heads.emplace_back(r.begin(),
                       r.begin() + (!r.empty() && r[0] == "SET FILE" ? std::min<std::size_t>(2, r.size()) : r.size()));
  return heads;
}

int RowOfPane(const files::TServerFilesPane& iPane, const QString& iName) {
  for (int r = 0; r < iPane.Model()->rowCount(); ++r)
    if (iPane.Model()->Entry(r)->Name == iName) return r;
  return -1;
}

}  // namespace

class WorksheetFilesTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  std::unique_ptr<e2e::TServerProcess> FServer;

  void WriteSettings(const QString& iDataHome) {
    client::TIniStore s;
    s.WriteString("Connection", "User", "Sys");
    s.WriteString("Connection", "Database", "Demo");
    s.WriteString("Connection", "Worksheet", "");
    s.WriteString("Connection", "Host", "127.0.0.1");
    s.WriteInteger("Connection", "Port", FServer->Port());
    QVERIFY(s.SaveFile((iDataHome + "/CalverinApp/Settings.ini").toStdString()));
  }
  std::string Text(const std::string& iFile) { return files::test::ServerText(*FServer, "Demo", iFile); }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    qputenv("HOME", FHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (FHome.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (FHome.path() + "/data").toUtf8());
    e2e::TServerOptions options;
    options.Databases = {"Demo"};
    FServer = std::make_unique<e2e::TServerProcess>(options);
    for (const auto& [file, text] : {std::pair{"App\\Sales\\Plan", "x"}, std::pair{"App\\Sales\\2024\\Old", ""},
                                     std::pair{"App\\Start", "object A: TIntFrame\r\nend\r\n"}})
      QCOMPARE(files::test::ServerSet(*FServer, "Demo", file, text), std::string());
  }
  void cleanupTestCase() { FServer.reset(); }

  void newSaveCloseReopenThroughTheDialogs() {
    WriteSettings(FHome.path() + "/data");
    model::TRecordingPrompt prompt;
    presenter::TStartForm w(&prompt);
    w.resize(1100, 800);
    w.show();
    QTRY_VERIFY(w.LogonForm());
    w.LogonForm()->EditPassword->setText(e2e::kSysPassword);
    QTest::mouseClick(w.LogonForm()->ButtonOK, Qt::LeftButton);
    QVERIFY(w.Globals().Connection.Active());
    // The files tree lists the top folder as the server holds it, by name.
    files::TServerFilesPane* pane = w.FilesPane();
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->LabelFilesPath->text(), QString("App"));
    QStringList names;
    for (int r = 0; r < pane->Model()->rowCount(); ++r) names << pane->Model()->Entry(r)->Name;
    QCOMPARE(names, (QStringList{"Sales", "Start"}));
    QVERIFY(w.grab().save(Shots() + "/PresenterMainWindowFiles.png"));

    // New from the files tree, in its folder: every refusal keeps the dialog, then a new name.
    emit pane->Tree->doubleClicked(pane->Model()->index(0, 0));
    QCOMPARE(pane->LabelFilesPath->text(), QString("App\\Sales"));
    Sent();
    QStringList seen;
    files::test::OnNextDialog([&](files::TServerFileDialog& d) {
      auto& save = static_cast<files::TSaveFileDialog&>(d);
      QVERIFY(save.grab().save(Shots() + "/PresenterNewDialog.png"));
      seen << save.windowTitle() << save.EditName->text() << save.EditPath->text();
      for (const char* name : {"Plan", "", "   ", "a:b", "a\\b", "..", "Budget"}) {
        save.EditName->setText(name);
        save.ButtonOK->click();
      }
    });
    pane->MenuFilesNew->trigger();
    QCOMPARE(seen, (QStringList{"New", "New", "App\\Sales"}));
    QCOMPARE(prompt.Messages, (QStringList{"File already exists.", "File name is empty.", "File name is empty.",
                                           "Invalid file name.", "Invalid file name.", "Invalid file name."}));
    const std::vector<TLines> requests = Sent();
    QCOMPARE(Heads(requests), (std::vector<TLines>{{"SHOW FILES", "DIRECTORY=App\\Sales", "SUBDIRECTORIES=False"},
                                                   {"CHECK FILE", "FILE=App\\Sales\\Plan"},
                                                   {"CHECK FILE", "FILE=App\\Sales\\Budget"},
                                                   {"SET FILE", "FILE=[App\\Sales\\Budget]"},
                                                   {"SHOW FILES", "DIRECTORY=App\\Sales", "SUBDIRECTORIES=False"}}));
    model::TFrame* frame = w.Tabs()->FocusedFrame();
    QVERIFY(frame);
    QCOMPARE(frame->FileName(), QString("Sales\\Budget"));
    TLines text(requests[3].begin() + 2, requests[3].end());
    for (std::string& line : text) line = line.substr(5);
    QCOMPARE(client::JoinTextLines(text), frame->ToText().toStdString());
    QCOMPARE(QString::fromStdString(Text("App\\Sales\\Budget")), frame->ToText());
    QVERIFY(RowOfPane(*pane, "Budget") >= 0);

    // An edit, saved; closed; opened again by the open dialog: the same bytes; saved again,
    // nothing changes.
    w.CommandInfos();
    auto* infos = w.findChild<QDialog*>("EditorStringsForm");
    QVERIFY(infos);
    infos->findChild<QPlainTextEdit*>("MemoStrings")->setPlainText("Budget 2027");
    QTest::mouseClick(infos->findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
    w.Action("MenuFileSave")->trigger();
    const std::string saved = Text("App\\Sales\\Budget");
    QCOMPARE(QString::fromStdString(saved), frame->ToText());
    w.Action("MenuFileClose")->trigger();
    QCOMPARE(w.Tabs()->count(), 0);
    Sent();
    files::test::OnNextDialog([&](files::TServerFileDialog& d) {
      // Root and Back at the top list the top again; nothing chosen: the message; a folder:
      // passed over.
      seen = QStringList{d.windowTitle(), d.EditPath->text()};
      d.MenuBack->trigger();
      d.Tree->setCurrentIndex({});
      d.ButtonOK->click();
      emit d.Tree->doubleClicked(d.Model()->index(files::test::RowOf(d, "Sales"), 0));
      d.Tree->setCurrentIndex(d.Model()->index(files::test::RowOf(d, "2024"), 0));
      d.ButtonOK->click();
      QVERIFY(d.isVisible());
      QVERIFY(d.grab().save(Shots() + "/PresenterOpenDialog.png"));
      d.Tree->setCurrentIndex(d.Model()->index(files::test::RowOf(d, "Budget"), 0));
      d.ButtonOK->click();
    });
    w.Action("MenuFileOpen")->trigger();
    QCOMPARE(seen, (QStringList{"Open", "App"}));
    QCOMPARE(prompt.Messages.last(), QString("Nothing selected."));
    QCOMPARE(Heads(Sent()), (std::vector<TLines>{{"SHOW FILES", "DIRECTORY=App", "SUBDIRECTORIES=False"},
                                                 {"SHOW FILES", "DIRECTORY=App", "SUBDIRECTORIES=False"},
                                                 {"SHOW FILES", "DIRECTORY=App\\Sales", "SUBDIRECTORIES=False"},
                                                 {"GET FILE", "FILE=[App\\Sales\\Budget]"}}));
    model::TFrame* again = w.Tabs()->FocusedFrame();
    QVERIFY(again);
    QCOMPARE(again->FileName(), QString("Sales\\Budget"));
    QCOMPARE(again->ToText().toStdString(), saved);
    w.Action("MenuFileSave")->trigger();
    QCOMPARE(Text("App\\Sales\\Budget"), saved);

    // Save As onto an existing name asks; No keeps the dialog; a cancel changes nothing.
    prompt.Answer = 1;
    files::test::SaveName("Plan");
    w.MenuSaveAsClick();
    QCOMPARE(prompt.Questions.last(), QString("File already exists. Overwrite?"));
    QCOMPARE(again->FileName(), QString("Sales\\Budget"));
    QCOMPARE(Text("App\\Sales\\Plan"), std::string("x\r\n"));
    files::test::Cancel();
    w.MenuSaveAsClick();
    QCOMPARE(again->FileName(), QString("Sales\\Budget"));
    w.Action("MenuFileClose")->trigger();
  }

  // The same through --ui-test, at 100 % and at 200 %.
  void uiTestDrivesTheDialogs_data() {
    QTest::addColumn<QString>("scale");
    QTest::newRow("100") << "1";
    QTest::newRow("200") << "2";
  }
  void uiTestDrivesTheDialogs() {
    QFETCH(QString, scale);
    const QString name = "Quarter" + scale;
    const QString data = FHome.path() + "/ui" + scale + "/data";
    WriteSettings(data);
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_SCALE_FACTOR", scale);
    env.insert("HOME", FHome.path() + "/ui" + scale);
    env.insert("XDG_CONFIG_HOME", FHome.path() + "/ui" + scale + "/config");
    env.insert("XDG_DATA_HOME", data);
    app.setProcessEnvironment(env);
    app.start(ZELQ_PRESENTER_PATH, {"--ui-test"});
    QVERIFY(app.waitForStarted());
    auto ask = [&](const QString& iCommand) {
      app.write((iCommand + "\n").toUtf8());
      for (int i = 0; i < 300 && !app.canReadLine(); ++i) app.waitForReadyRead(100);
      return QJsonDocument::fromJson(app.readLine()).object();
    };
    auto until = [&](const QString& iCommand) {
      QJsonObject answer;
      for (int i = 0; i < 100; ++i) {
        answer = ask(iCommand);
        if (answer.value("ok").toBool()) break;
        QTest::qWait(100);
      }
      return answer;
    };
    QVERIFY(until("type DesktopLogonForm/EditPassword " + QString(e2e::kSysPassword)).value("ok").toBool());
    QVERIFY(ask("click DesktopLogonForm/ButtonOK").value("ok").toBool());
    QVERIFY(until("rows StartForm/WorkFiles").value("ok").toBool());
    const QString shots = Shots() + "/x" + scale + "-";
    QVERIFY(ask("grab StartForm " + shots + "PresenterMainWindow.png").value("ok").toBool());
    ask("sent");
    QVERIFY(ask("trigger MenuFileNew").value("ok").toBool());
    const QJsonObject rows = until("rows DesignSaveFileForm/TreeView");
    QVERIFY2(rows.value("ok").toBool(), qPrintable(QJsonDocument(rows).toJson()));
    QVERIFY(QJsonDocument(rows).toJson(QJsonDocument::Compact).contains("\"texts\":[\"Sales\"]"));
    QVERIFY(ask("grab DesignSaveFileForm " + shots + "PresenterNew.png").value("ok").toBool());
    QVERIFY(ask("type DesignSaveFileForm/EditName " + name).value("ok").toBool());
    QVERIFY(ask("click DesignSaveFileForm/ButtonOK").value("ok").toBool());
    const QByteArray check = ("[\"CHECK FILE\",\"FILE=App\\\\" + name + "\",\"UID=***\"]").toUtf8();
    QByteArray sent;
    for (int i = 0; i < 50 && !sent.contains(check); ++i) {
      sent += QJsonDocument(ask("sent")).toJson(QJsonDocument::Compact);
      QTest::qWait(50);
    }
    QVERIFY2(sent.contains("[\"SHOW FILES\",\"DIRECTORY=App\",\"SUBDIRECTORIES=False\",\"UID=***\"]"),
             sent.constData());
    QVERIFY2(sent.contains(check), sent.constData());
    QJsonObject pane;
    for (int i = 0; i < 50 && !QJsonDocument(pane).toJson().contains(name.toUtf8()); ++i)
      pane = ask("rows StartForm/WorkFiles");
    QVERIFY2(QJsonDocument(pane).toJson().contains(name.toUtf8()), QJsonDocument(pane).toJson().constData());
    const std::string stored = Text("App\\" + name.toStdString());
    QVERIFY(stored.rfind("object Frame_", 0) == 0);
    QVERIFY(ask("trigger MenuFileClose").value("ok").toBool());
    QVERIFY(ask("trigger MenuFileOpen").value("ok").toBool());
    const QJsonObject open = until("rows DesignLoadFileForm/TreeView");
    QVERIFY(open.value("ok").toBool());
    int row = -1;
    const QJsonArray list = open.value("rows").toArray();
    for (int r = 0; r < list.size(); ++r)
      if (list.at(r).toObject().value("texts").toArray().at(0).toString() == name) row = r;
    QVERIFY(row >= 0);
    QVERIFY(ask(QString("select DesignLoadFileForm/TreeView %1 0").arg(row)).value("ok").toBool());
    QVERIFY(ask("grab DesignLoadFileForm " + shots + "PresenterOpen.png").value("ok").toBool());
    QVERIFY(ask("click DesignLoadFileForm/ButtonOK").value("ok").toBool());
    const QByteArray get = ("[\"GET FILE\",\"FILE=[App\\\\" + name + "]\",\"UID=***\"]").toUtf8();
    QByteArray read;
    for (int i = 0; i < 50 && !read.contains(get); ++i) {
      read += QJsonDocument(ask("sent")).toJson(QJsonDocument::Compact);
      QTest::qWait(50);
    }
    QVERIFY2(read.contains(get), read.constData());
    QVERIFY(ask("trigger MenuFileSave").value("ok").toBool());
    QVERIFY(until("idle").value("ok").toBool());
    QCOMPARE(Text("App\\" + name.toStdString()), stored);
    QVERIFY(ask("quit").value("ok").toBool());
    QVERIFY(app.waitForFinished(20000));
  }
};

QTEST_MAIN(WorksheetFilesTest)
#include "WorksheetFilesTest.moc"
