/*
 * Drives the presenter's main window and its program through log-on, worksheets, menus, printing,
 * translation and log-off against a server started for the test run. The slots run in the order of
 * their declaration and share that server, the temporary home with its settings file, and the
 * process-wide language, so a slot that changes one of these leaves it usable for the next. Slots
 * that need a session write the settings first and then log on through the dialog. The menu,
 * command and translation slots stop the log-on timer and work without a session. The last slot
 * starts the real program as a process and talks to it line by line.
 */
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "DriveDialogs.h"
#include "E2E.h"
#include "MenuRules.h"
#include "PresenterSettings.h"
#include "ServerFilesE2E.h"
#include "ShownTexts.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Requests.h"
#include "zelq/model/Language.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/presenter/PresenterWindows.h"
#include "zelq/presenter/PresenterWorksheets.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/SmallDialogs.h"

using namespace zelq;

namespace {

// Opened without QIODevice::Text, so line ends stay as they are in the file and comparisons hold
// byte for byte. A file that cannot be opened gives the same empty string as an empty one.
QString ReadText(const QString& iPath) {
  QFile f(iPath);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Read anew on each call. The path is joined from adjacent literals, so ZELQ_SOURCE_DIR must be a
// string literal.
QString Golden() { return ReadText(ZELQ_SOURCE_DIR "/tests/data/worksheets/presenter/Start.txt"); }

}  // namespace

class PresenterTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  // Declared after FHome, so even without cleanupTestCase the server is destroyed before the
  // directory is removed.
  std::unique_ptr<e2e::TServerProcess> FServer;

  // Must run before the window under test is made, and after initTestCase, as it takes the port
  // from the running server. A QVERIFY that fails here returns from this helper only: the failure
  // is recorded, but the calling slot goes on.
  void WriteSettings(const QString& iDataHome, const char* iUser = "Sys", const char* iWorksheet = "Start") {
    QVERIFY(
        presenter::test::WriteSettings(iDataHome, presenter::test::LogOnSettings(FServer->Port(), iUser, iWorksheet)));
  }

  // A file as the server keeps it, read in a session of its own.
  QString ServerText(const std::string& iFile) {
    // The separate session shows what the server really stored, not what the window under test
    // holds in memory.
    return QString::fromStdString(files::test::ServerText(*FServer, "Demo", iFile));
  }

  // Stores a file as another program would; the error, empty on success.
  std::string ServerSet(const std::string& iFile, const std::string& iText) {
    return files::test::ServerSet(*FServer, "Demo", iFile, iText);
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    // The server works below the same temporary home in which the tests write their settings.
    FServer = files::test::DemoServerAt(FHome.path());
    // The user's start worksheet, as the studio or an earlier presenter stored it.
    client::TConnection c = FServer->Connection();
    // This session serves the preparation only and is ended below; each window logs on with its
    // own.
    QVERIFY(FServer->Connect(c, "Sys", e2e::kSysPassword, "Demo"));
    client::TCommand set(c, true);
    // Stored with the folder App, while the settings and the user's WORKSHEET say just Start: the
    // presenter adds the folder itself.
    QVERIFY2(set.Run(client::SetFileRequest("App\\Start", Golden().toStdString())), set.Error().c_str());
    // A user who is no designer, with that worksheet as her start worksheet.
    client::TCommand user(c, true);
    // opensTheUsersStartWorksheet logs on with this name and password and relies on WORKSHEET,
    // since its own settings name no worksheet.
    QVERIFY2(user.Run({"CREATE USER", "USER=Anna", "PASSWORD=anna1", "WORKSHEET=Start"}), user.Error().c_str());
    client::TCommand(c, true).Run("DISCONNECT");
  }
  void cleanupTestCase() { FServer.reset(); }

  void worksheetTextRoundTrips() {
    // The golden worksheet and those that the demonstration database ships.
    const QDir demo(ZELQ_SOURCE_DIR "/demo/Files/App");
    QStringList files{ZELQ_SOURCE_DIR "/tests/data/worksheets/presenter/Start.txt"};
    for (const QString& name : demo.entryList(QDir::Files)) files << demo.filePath(name);
    // The golden file is in the list from the start, so more than one proves that the
    // demonstration folder was found and is not empty; otherwise the loop would pass without
    // having tested it.
    QVERIFY(files.size() > 1);
    for (const QString& file : files) {
      const QString text = ReadText(file);
      auto frame = presenter::NewPresenterFrame();
      // The name is cut out of the text's first line: "object ValuesForm: TIntFrame" gives
      // "ValuesForm:" as the second word, and "ValuesForm" before the colon.
      frame->SetName(text.section(' ', 1, 1).section(':', 0, 0));
      QString error;
      QVERIFY2(frame->FromText(text, &error), qPrintable(file + ": " + error));
      // Loading and writing must be exact inverses. Any change to spacing, order or number format
      // in ToText shows up here, for each shipped worksheet.
      QCOMPARE(frame->ToText(), text);
    }
    // A new worksheet holds the filter panel, its splitter and the two grids.
    auto fresh = presenter::NewPresenterFrame();
    presenter::InitWorksheet(*fresh, 1, 1);
    QVERIFY(fresh->FindComponent("FilterPanel"));
    QVERIFY(fresh->FindComponent("GridFilter"));
    QVERIFY(fresh->FindComponent("GridWorksheet"));
    QVERIFY(fresh->FindComponent("PanelSplitter"));
  }

  void windowsAreKeptOnTheScreen() {
    // The work area is 40 shorter than the desktop at the bottom, which lets the cases tell the
    // two apart vertically.
    const QRect desktop(0, 0, 1920, 1080), work(0, 0, 1920, 1040);
    struct TCase {
      QRect Window, Expected;
    };
    // Each case moves the window and leaves its size alone. The first one ends at 1020 + 1100 =
    // 2120, so its left edge becomes 1920 - 1100 = 820. The third would end at 1200, so its top
    // becomes 1040 - 300 = 740, measured against the work area. A window too large for the desktop
    // goes to 0, 0, which keeps its title bar reachable.
    const TCase cases[] = {
        {{2120 - 1100, 100, 1100, 800}, {820, 100, 1100, 800}},  // 200 to the right: right edge on the desktop's
        {{-50, -20, 400, 300}, {0, 0, 400, 300}},
        {{10, 900, 400, 300}, {10, 740, 400, 300}},    // below the work area
        {{100, 100, 2500, 1500}, {0, 0, 2500, 1500}},  // larger than the desktop
        {{300, 200, 400, 300}, {300, 200, 400, 300}},
    };
    for (const TCase& c : cases) QCOMPARE(widgets::KeepOnScreen(c.Window, work, desktop), c.Expected);
  }

  void logsOnByItselfAndOpensTheStartWorksheet() {
    WriteSettings(FHome.path() + "/data");
    // Collects the messages in a list instead of showing them, so no message box blocks the test.
    // The list's size is checked again and again below.
    model::TRecordingPrompt prompt;
    presenter::TStartForm w(&prompt);
    w.show();
    // The log-on is not opened by the constructor but by this timer, so the test has to let the
    // event loop run until the dialog exists.
    QVERIFY(w.TimerLogon()->isActive());
    QCOMPARE(w.TimerLogon()->interval(), 250);
    QTRY_VERIFY(w.LogonForm());
    auto* logon = w.LogonForm();
    QCOMPARE(logon->objectName(), QString("DesktopLogonForm"));
    QCOMPARE(logon->EditPassword->text(), QString());  // no password in the settings file
    logon->EditPassword->setText("wrong");
    QTest::mouseClick(logon->ButtonOK, Qt::LeftButton);
    // A refused log-on leaves the dialog open for another try. Its message stays in the list on
    // purpose: from here on a size of 1 means that nothing further was reported.
    QVERIFY(!w.Globals().Connection.Active());
    // The server's own answer, untranslated and whole.
    QCOMPARE(prompt.Messages, QStringList{"Error: User or password wrong.\nUser=SYS"});
    QVERIFY(logon->isVisible());
    logon->EditPassword->setText(e2e::kSysPassword);
    QTest::mouseClick(logon->ButtonOK, Qt::LeftButton);
    QVERIFY(w.Globals().Connection.Active());
    QCOMPARE(w.findChild<QLabel*>("LabelStatus")->text(), QString("Sys@127.0.0.1:%1/Demo").arg(FServer->Port()));
    QVERIFY(!w.findChild<QPushButton*>("ButtonLogon")->isVisible());

    model::TFrame* frame = w.Tabs()->FocusedFrame();
    QVERIFY(frame);
    QVERIFY(frame->Start());
    QCOMPARE(frame->FileName(), QString("Start"));
    // Opening and writing back without an edit must not alter the worksheet, or a mere save would
    // change the file on the server.
    QCOMPARE(frame->ToText(), Golden());  // the same text byte for byte
    QVERIFY(frame->FindComponent("LabelTitle"));
    // The component found above belongs to the model; this is the widget the view built for it,
    // under the same name.
    auto* label = w.findChild<QLabel*>("LabelTitle");
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Welcome"));

    // Undo to the presenter's depth of ten.
    for (int i = 0; i < 11; ++i) {
      // The snapshot is taken before each change. Eleven rounds set the versions 10 to 20 and take
      // snapshots of the original and of 10 to 19; at a depth of ten the original is dropped.
      w.Tabs()->AddUndo();
      frame->SetValue("Version", 10 + i);
    }
    QCOMPARE(frame->UndoCount(), 10);
    // Ten steps lead from 20 back to 10, the oldest snapshot left. A further undo must report
    // false and leave the redo steps alone, as the redo after it still reaches 11.
    for (int i = 0; i < 10; ++i) w.findChild<QAction*>("MenuEditUndo")->trigger();
    QCOMPARE(frame->Version(), 10);  // the snapshot of the original text fell out
    QVERIFY(!frame->Undo());
    w.findChild<QAction*>("MenuEditRedo")->trigger();
    QCOMPARE(frame->Version(), 11);
    QVERIFY(w.findChild<QLabel*>("LabelTitle"));  // the view was rebuilt

    // Saved back under "App\".
    frame->SetValue("Version", 2);
    w.findChild<QAction*>("MenuFileSave")->trigger();
    QCOMPARE(ServerText("App\\Start"), Golden());

    // With a living session a refresh must keep the connection; aLostSessionLogsOff covers the
    // opposite case.
    QVERIFY(w.Globals().Session.CheckAlive());
    w.findChild<QAction*>("MenuDatabaseRefresh")->trigger();
    QVERIFY(w.Globals().Connection.Active());
    // The picture goes to the folder named by ZELQ_ARTIFACTS, or to the system's temporary folder
    // when that is not set.
    const QString dir = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/presenter";
    QDir().mkpath(dir);
    QVERIFY(w.grab().save(dir + "/MainWindow.png"));

    // New worksheets; closing the middle one of three makes the one before it active.
    for (const char* name : {"A", "B", "C"}) {
      // The name has to be given before the command is triggered, because New asks for it while
      // the trigger runs.
      files::test::SaveName(name);
      w.findChild<QAction*>("MenuFileNew")->trigger();
    }
    QCOMPARE(w.Tabs()->count(), 4);
    // The tabs are now Start, A, B and C, so index 2 is B. Closing it leaves Start, A and C with A
    // active.
    w.Tabs()->setCurrentIndex(2);
    QCOMPARE(w.Tabs()->FocusedFrame()->FileName(), QString("B"));
    w.findChild<QAction*>("MenuFileClose")->trigger();
    QCOMPARE(w.Tabs()->count(), 3);
    QCOMPARE(w.Tabs()->FocusedFrame()->FileName(), QString("A"));
    w.Tabs()->Load("c", false);  // already open, in another letter case: only activated
    QCOMPARE(w.Tabs()->count(), 3);
    QCOMPARE(w.Tabs()->FocusedFrame()->FileName(), QString("C"));
    w.findChild<QAction*>("MenuFileSaveAll")->trigger();
    QCOMPARE(prompt.Messages.size(), 1);

    // New refuses a name that is taken; Save As onto the file of another tab only activates it.
    files::test::SaveName("Start");
    w.findChild<QAction*>("MenuFileNew")->trigger();
    // The refusal is checked and then taken off the list again, so that the later checks for one
    // message still hold.
    QCOMPARE(prompt.Messages.last(), QString("File already exists."));
    QCOMPARE(w.Tabs()->count(), 3);
    prompt.Messages.removeLast();
    files::test::SaveName("a");
    w.findChild<QAction*>("MenuFileSaveAs")->trigger();
    QCOMPARE(w.Tabs()->FocusedFrame()->FileName(), QString("A"));
    QCOMPARE(w.Tabs()->count(), 3);
    // Back to C, at index 2 of Start, A and C; the refused Save As has left it there under its old
    // name.
    w.Tabs()->setCurrentIndex(2);
    const QString before = w.Tabs()->FocusedFrame()->Name();
    // Puts a file below Reports first, so that Save As goes to a folder the server already has.
    QCOMPARE(ServerSet("App\\Reports\\Old", ""), std::string());
    files::test::SaveName("Reports/C 2");
    w.findChild<QAction*>("MenuFileSaveAs")->trigger();
    model::TFrame* moved = w.Tabs()->FocusedFrame();
    // The slash typed in the name becomes the server's backslash. Save As also gives the frame a
    // new name, while the tab shows only the part after the folder.
    QCOMPARE(moved->FileName(), QString("Reports\\C 2"));
    QVERIFY(moved->Name() != before);
    QCOMPARE(w.Tabs()->tabText(2), QString("C 2"));
    QCOMPARE(ServerText("App\\Reports\\C 2"), moved->ToText());
    // The worksheet's infos, edited in design mode; the tabs' menu closes the tab it was opened on.
    w.findChild<QAction*>("MenuHelpInfos")->trigger();
    // Deletes the widgets still waiting for deleteLater, so that the search by name below cannot
    // find one that is already closed. The infos dialog does not block: the trigger has returned
    // with it open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* infos = w.findChild<QDialog*>("EditorStringsForm");
    QVERIFY(infos);
    infos->findChild<QPlainTextEdit*>("Memo")->setPlainText("Quarterly");
    QTest::mouseClick(infos->findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
    QCOMPARE(moved->Value("Infos").toStringList(), QStringList{"Quarterly"});
    QVERIFY(moved->Modified());
    QCOMPARE(w.Tabs()->tabText(2), QString("C 2*"));
    // The whole edit of the infos is one undo step.
    w.findChild<QAction*>("MenuEditUndo")->trigger();
    QCOMPARE(moved->Value("Infos").toStringList(), QStringList());
    QAction* closeTab = w.findChild<QAction*>("PopupTabsClose");
    // The menu's action carries the index of the tab it was opened on. Index 1 is A, although C 2
    // at index 2 is active; the tab before the closed one, Start, becomes active.
    closeTab->setData(1);
    closeTab->trigger();
    QCOMPARE(w.Tabs()->count(), 2);
    QCOMPARE(w.Tabs()->FocusedFrame()->FileName(), QString("Start"));
    w.findChild<QAction*>("MenuHelpAbout")->trigger();
    auto* about = w.findChild<QDialog*>("DesktopAboutForm");
    QVERIFY(about && about->isVisible());
    QCOMPARE(about->findChild<QLabel*>("LabelApp")->text(), QString("Calverin"));
    QTest::keyClick(about, Qt::Key_Return);
    QVERIFY(!about->isVisible());
    QCOMPARE(prompt.Messages.size(), 1);

    // German is stored for the next start; the English texts and the check mark stay.
    w.findChild<QAction*>("MenuLanguageGerman")->trigger();
    QCOMPARE(prompt.Messages.last(), QString("A restart of the program is required to activate the language."));
    QVERIFY(w.findChild<QAction*>("MenuLanguageEnglish")->isChecked());
    QVERIFY(!w.findChild<QAction*>("MenuLanguageGerman")->isChecked());
    // The choice is written to the settings at once, while the running window keeps its language
    // and its check mark until a restart.
    QVERIFY(ReadText(presenter::test::SettingsFile(FHome.path() + "/data")).contains("Language=DE"));
    prompt.Messages.removeLast();

    w.findChild<QAction*>("MenuDatabaseLogoff")->trigger();
    QVERIFY(!w.Globals().Connection.Active());
    QVERIFY(w.findChild<QPushButton*>("ButtonLogon")->isVisible());
    QCOMPARE(w.Tabs()->count(), 0);
    QCOMPARE(prompt.Messages.size(), 1);
    const QString settings = ReadText(presenter::test::SettingsFile(FHome.path() + "/data"));
    QVERIFY(settings.contains("[Recent0]"));
    // The log-on has written the connection and the recent entries by now; the password must not
    // be among them.
    QVERIFY(!settings.contains(e2e::kSysPassword));
    // The window keeps its panes' sizes for the next start.
    QVERIFY(w.close());
    client::TIniStore places;
    QVERIFY(places.LoadFile(presenter::test::SettingsFile(FHome.path() + "/data").toStdString()));
    QCOMPARE(places.ReadFloat("StartForm", "FilesHeight", 0), 313.0);
    QCOMPARE(places.ReadFloat("StartForm", "ObjectsHeight", 0), 313.0);
    QCOMPARE(places.ReadFloat("StartForm", "LeftWidth", 0), 244.0);
    QVERIFY(places.ReadInteger("StartForm", "Top", -1) >= 0);
    // A window stored above and left of the screen comes back with its title bar on it.
    places.WriteInteger("StartForm", "Top", -20);
    places.WriteInteger("StartForm", "Left", -30);
    QVERIFY(places.SaveFile(presenter::test::SettingsFile(FHome.path() + "/data").toStdString()));
    {
      // The second window lives in this block alone and is gone before the settings are changed
      // again below. Its position is checked without showing it, so the constructor must already
      // have corrected it.
      model::TRecordingPrompt quiet;
      presenter::TStartForm again(&quiet);
      QVERIFY(again.frameGeometry().top() >= again.screen()->virtualGeometry().top());
      QVERIFY(again.frameGeometry().left() >= again.screen()->virtualGeometry().left());
    }
    // Back to English for the tests that follow.
    client::TIniStore store;
    store.LoadFile(presenter::test::SettingsFile(FHome.path() + "/data").toStdString());
    // The language is kept in two places, the settings file and the process-wide Languages(). Both
    // are put back; only the one key is removed, the rest of the file stays.
    store.DeleteKey("StartForm", "Language");
    store.SaveFile(presenter::test::SettingsFile(FHome.path() + "/data").toStdString());
    model::Languages().SetID("EN");
  }

  // With no worksheet of its own the log-on opens the one the server names for the user; the
  // settings keep the empty field. A user who is no designer sees no designer's menus or panes.
  void opensTheUsersStartWorksheet() {
    WriteSettings(FHome.path() + "/data", "Anna", "");
    model::TRecordingPrompt prompt;
    presenter::TStartForm w(&prompt);
    w.show();
    QTRY_VERIFY(w.LogonForm());
    w.LogonForm()->EditPassword->setText("anna1");
    QTest::mouseClick(w.LogonForm()->ButtonOK, Qt::LeftButton);
    // On failure the collected messages are printed, as they tell why the log-on was refused.
    QVERIFY2(w.Globals().Connection.Active(), qPrintable(prompt.Messages.join(" | ")));
    model::TFrame* frame = w.Tabs()->FocusedFrame();
    QVERIFY(frame);
    QVERIFY(frame->Start());
    QCOMPARE(frame->FileName(), QString("Start"));
    QCOMPARE(frame->ToText(), Golden());
    QVERIFY(!w.Globals().DesignMode);
    // isVisible is true only within a shown window, so these checks mean something only because w
    // was shown and the same widgets appear for a designer.
    QVERIFY(!w.findChild<QWidget*>("PanelLeft")->isVisible());
    QVERIFY(!w.findChild<QAction*>("MenuViewDesigner")->isVisible());
    QVERIFY(!w.findChild<QAction*>("MenuEditUndo")->isVisible());
    // Changing one's own password does not depend on being a designer.
    QVERIFY(w.findChild<QAction*>("MenuDatabaseEditPassword")->isEnabled());
    client::TIniStore settings;
    QVERIFY(settings.LoadFile(presenter::test::SettingsFile(FHome.path() + "/data").toStdString()));
    // The fallback "?" tells a key that is missing from one that was kept empty. The worksheet
    // named by the server must not be written into the user's settings.
    QCOMPARE(settings.ReadString("Connection", "Worksheet", "?"), std::string());
    QCOMPARE(settings.ReadString("Connection", "User", "?"), std::string("Anna"));
    w.findChild<QAction*>("MenuDatabaseLogoff")->trigger();
    QVERIFY(!w.Globals().Connection.Active());
    QVERIFY(prompt.Messages.isEmpty());
  }

  // A designer's refresh asks whether the session still lives; a session the server no longer
  // knows logs the presenter off, silently.
  void aLostSessionLogsOff() {
    WriteSettings(FHome.path() + "/data");
    model::TRecordingPrompt prompt;
    presenter::TStartForm w(&prompt);
    w.show();
    QTRY_VERIFY(w.LogonForm());
    w.LogonForm()->EditPassword->setText(e2e::kSysPassword);
    QTest::mouseClick(w.LogonForm()->ButtonOK, Qt::LeftButton);
    QVERIFY(w.Globals().Connection.Active());
    // The restarted server has forgotten its sessions, but the presenter learns of it only when
    // the refresh asks.
    FServer->Restart();
    w.findChild<QAction*>("MenuDatabaseRefresh")->trigger();
    QVERIFY(!w.Globals().Connection.Active());
    QVERIFY(prompt.Messages.isEmpty());
    QCOMPARE(w.findChild<QLabel*>("LabelStatus")->text(), QString());
    QVERIFY(w.findChild<QPushButton*>("ButtonLogon")->isVisible());
    QVERIFY(!w.Tabs()->isVisible());
    QVERIFY(!w.Globals().DesignMode);
  }

  // Every entry of the menus is shown and enabled as its rule says, in every state; the icon
  // bar has the twelve icons in their order.
  void menusFollowTheirRules() {
    model::TRecordingPrompt prompt;
    presenter::TStartForm w(&prompt);
    // Without the timer no log-on dialog opens. The states come from ApplyCase, so this slot needs
    // neither the server nor a password.
    w.TimerLogon()->stop();
    using C = const widgets::testing::TMenuCase&;
    // The table below names two rules for each group of entries, first when it is shown and then
    // when it is enabled. MenuFileNew with design and on, for instance, is hidden for a logged-on
    // user outside design mode, while MenuFileClose with always and on is both shown and enabled.
    // The separator lines are never enabled.
    auto always = [](C) { return true; };
    auto never = [](C) { return false; };
    auto design = [](C c) { return c.Design; };
    auto on = [](C c) { return c.On; };
    auto designer = [](C c) { return c.On && c.Designer; };
    widgets::testing::CheckMenus(
        w, widgets::testing::MenuCases(),
        {
            {{"MenuFileNew", "MenuFileOpen", "MenuFileSave", "MenuFileSaveAs", "MenuFileSaveAll"}, design, on},
            {{"MenuFileLineOpen", "MenuFileLineSaveAll"}, design, never},
            {{"MenuFileClose", "MenuFileCloseAll", "MenuFilePrint"}, always, on},
            {{"MenuFileLineCloseAll", "MenuFileLineExit"}, always, never},
            {{"MenuFile", "MenuFileExit"}, always, always},
            {{"MenuEdit"}, design, always},
            {{"MenuEditUndo", "MenuEditRedo", "MenuEditCut", "MenuEditCopy", "MenuEditPaste", "MenuEditDuplicate",
              "MenuEditClear", "MenuEditSelectParent"},
             design,
             on},
            {{"MenuEditLineRedo", "MenuEditLineClear"}, design, never},
            {{"MenuDatabase", "MenuDatabaseLogon"}, always, always},
            {{"MenuDatabaseLogoff", "MenuDatabaseRefresh"}, always, on},
            {{"MenuDatabaseEditPassword"}, always, [](C c) { return c.MayChangePassword(); }},
            {{"MenuDatabaseLinePassword"}, always, never},
            {{"MenuView", "MenuLanguage", "MenuLanguageEnglish", "MenuLanguageGerman", "MenuHelp"}, always, always},
            {{"MenuViewOverview", "MenuViewObjects"}, design, on},
            {{"MenuViewDesigner"}, designer, on},
            {{"MenuViewLineDesigner"}, designer, never},
            {{"MenuHelpInfos"}, always, on},
            {{"MenuHelpAbout", "PopupTabsClose"}, always, always},
            {{"KeyDelete"}, always, design},
        });
    // Each row gives an entry's shortcut as its second value. The list at the end is the icon bar
    // from left to right, so an icon that is added or moved must be entered there at its place.
    widgets::testing::CheckLooks(w, widgets::plPresenterMenus,
                                 {{"MenuFileNew", "Ctrl+N", 17},       {"MenuFileOpen", "Ctrl+O", 18},
                                  {"MenuFileSave", "Ctrl+S", 7},       {"MenuFileSaveAs", "", -1},
                                  {"MenuFileSaveAll", "", 8},          {"MenuFileClose", "Ctrl+W", 19},
                                  {"MenuFileCloseAll", "", -1},        {"MenuFilePrint", "Ctrl+P", 9},
                                  {"MenuFileExit", "Alt+F4", 63},      {"MenuEditUndo", "Ctrl+Z", 0},
                                  {"MenuEditRedo", "Ctrl+Y", -1},      {"MenuEditCut", "Ctrl+X", 2},
                                  {"MenuEditCopy", "Ctrl+C", 3},       {"MenuEditPaste", "Ctrl+V", 4},
                                  {"MenuEditDuplicate", "Ctrl+D", 34}, {"MenuEditClear", "", 5},
                                  {"MenuEditSelectParent", "F2", 24},  {"MenuDatabaseLogon", "", 31},
                                  {"MenuDatabaseLogoff", "", -1},      {"MenuDatabaseEditPassword", "", 64},
                                  {"MenuDatabaseRefresh", "F5", 6},    {"MenuViewObjects", "", 60},
                                  {"MenuViewOverview", "F8", 22},      {"MenuViewDesigner", "F9", 23},
                                  {"MenuHelpInfos", "", 61},           {"MenuHelpAbout", "", -1}},
                                 {"MenuFileNew", "MenuFileOpen", "MenuFileSave", "MenuFileSaveAll", "MenuFileClose",
                                  "MenuFilePrint", "MenuEditSelectParent", "MenuDatabaseLogon", "MenuDatabaseRefresh",
                                  "MenuViewObjects", "MenuViewOverview", "MenuViewDesigner"});
    widgets::testing::SaveMenuShots(w, {"Sys", true, true, true, true, "Sys", ""}, "presenter");
    // Hidden icons leave their gap: each keeps its place in the bar.
    widgets::testing::ApplyCase(w, {"a user", true, false, false, false, "Anna", ""});
    const auto buttons = w.IconBar()->Buttons();
    QCOMPARE(w.IconBar()->height(), 25);
    // The place follows from the index, not from the visible neighbours: button 4 stands at 100
    // even while the first four are hidden.
    for (std::size_t i = 0; i < buttons.size(); ++i) QCOMPARE(buttons[i]->x(), int(i) * 25);
    // isVisibleTo asks for the state relative to the bar and so works without a shown window.
    // Button 0 is New, which needs design mode; button 4 is Close, which does not.
    QVERIFY(!buttons[0]->isVisibleTo(w.IconBar()) && buttons[4]->isVisibleTo(w.IconBar()));
    // Takes the made-up state back before the window is destroyed.
    widgets::testing::ApplyCase(w, {"off", false, false, false, false, "", ""});
  }

  // The selection's commands and the designer's windows work in design mode; Print needs a
  // worksheet and says nothing without one; Delete leaves text fields alone.
  void commandsReachTheDesignerAndPrinting() {
    model::TRecordingPrompt prompt;
    presenter::TStartForm w(&prompt);
    w.TimerLogon()->stop();
    // Both are pointers to lists that the recorders fill as commands run, so they can be read and
    // cleared between the steps.
    const auto [calls, printed] = widgets::testing::InstallRecorders(w);
    widgets::testing::ApplyCase(w, {"a designer", true, true, true, false, "Anna", ""});
    for (const char* name :
         {"MenuEditCut", "MenuEditCopy", "MenuEditPaste", "MenuEditDuplicate", "MenuEditClear", "MenuEditSelectParent"})
      w.Action(name)->trigger();
    QCOMPARE(*calls, (QStringList{"EditCut", "EditCopy", "EditPaste", "EditDuplicate", "EditClear", "SelectParent"}));
    calls->clear();
    for (const char* name : {"MenuViewObjects", "MenuViewOverview", "MenuFilePrint"}) w.Action(name)->trigger();
    // Three commands but two messages: the two designer windows report the missing worksheet,
    // Print stays silent.
    QCOMPARE(prompt.Messages, QStringList(2, "No worksheet."));
    auto frame = presenter::NewPresenterFrame();
    frame->SetFileName("Plan");
    // The tabs own the frame from here on, and the local pointer is empty.
    w.Tabs()->AddFrame(std::move(frame));
    for (const char* name : {"MenuViewObjects", "MenuViewOverview", "MenuFilePrint"}) w.Action(name)->trigger();
    QCOMPARE(*calls, (QStringList{"ShowObjects Plan", "ShowOverview Plan"}));
    QCOMPARE(*printed, QStringList{"Print Plan"});
    calls->clear();
    w.show();
    // A child of w on the stack: it must be declared after w, so that it is destroyed first and w
    // does not try to delete it.
    QLineEdit edit(&w);
    edit.show();
    // A widget receives the focus only in the active window, and the Delete command decides by the
    // focus.
    QApplication::setActiveWindow(&w);
    edit.setFocus();
    w.Action("KeyDelete")->trigger();
    QVERIFY(calls->isEmpty());
    w.Tabs()->setFocus();
    w.Action("KeyDelete")->trigger();
    QCOMPARE(*calls, QStringList{"EditClear"});
    widgets::testing::ApplyCase(w, {"off", false, false, false, false, "", ""});
  }

  // Every text the windows show, and every text the code hands to the translation, has its
  // German text, but for those that are the same in German.
  void everyTextIsGerman() {
    // A text that reads the same in both languages must be listed here exactly as shown, or it
    // counts as untranslated.
    const std::set<QString> same{"OK",        "Filter",   "Designer",      "Infos",  "Host", "Port",
                                 "TLS",       "Calverin", "Version 3.9.0", "Zelq",   "Name", "Deutsch",
                                 "App",  // the files pane's path
                                 "Dimension", "Operator", "Text",          "Format", "in",   "Office",
                                 "Design"};  // the colour dialog's tabs
    // Run once for each language. The windows are built anew each time, so that their texts come
    // out in the language set at that moment.
    auto texts = [] {
      model::TRecordingPrompt prompt;
      presenter::TStartForm w(&prompt);
      w.TimerLogon()->stop();
      std::map<QString, QString> all = widgets::testing::ShownTexts(w);
      auto merge = [&all](QWidget* iDialog) { widgets::testing::MergeShownTexts(all, iDialog); };
      // The dialogs are made as children of w, which deletes those still there when the lambda
      // returns.
      merge(new presenter::TDesktopLogonForm(w.Globals(), &w));
      merge(new widgets::TPasswordDialog(w.Globals().Session, prompt, "DesktopEditPasswordForm", &w));
      auto frame = presenter::NewPresenterFrame();
      {
        auto* infos = new inspector::TEditorStringsForm(inspector::dpPresenter, prompt, &w);
        infos->LoadStrings(model::TInspectorTarget(frame.get()), "Infos", nullptr, false);
        merge(infos);
      }
      merge(new widgets::TAboutDialog("DesktopAboutForm", "Calverin", &w));
      // The worksheet windows.
      const files::TFilesRules rules = presenter::PresenterFileRules();
      merge(new files::TOpenFileDialog(rules, {}, &w));
      merge(new files::TSaveFileDialog(rules, {}, &w));
      merge(new files::TRenameFileDialog(rules, {}, "DesignRenameFileForm", &w));
      merge(new dialogs::TObjectsWindow(presenter::PresenterObjectsRules({}, nullptr, {}, {}, {}), &w));
      return all;
    };
    const auto english = texts();
    model::Languages().SetID("DE");
    const auto german = texts();
    // Compares the two sets of shown texts and also goes through the two source folders, which
    // covers texts that no window built here displays.
    const QStringList missing = widgets::testing::MissingGerman(
        english, german, same, {ZELQ_SOURCE_DIR "/common", ZELQ_SOURCE_DIR "/presenter"});
    // Set back before the check: a failing QVERIFY2 returns at once and would leave the following
    // slots in German.
    model::Languages().SetID("EN");
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  void uiTestModeDrivesTheLogon() {
    // A data home of its own keeps the program's settings apart from those the other slots read
    // and write. The start worksheet comes from the shared server and must have survived its
    // restart in aLostSessionLogsOff.
    const QString data = FHome.path() + "/ui/data";
    WriteSettings(data);
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", FHome.path() + "/ui");
    env.insert("XDG_CONFIG_HOME", FHome.path() + "/ui/config");
    env.insert("XDG_DATA_HOME", data);
    app.setProcessEnvironment(env);
    app.start(ZELQ_PRESENTER_PATH, {"--ui-test"});
    QVERIFY(app.waitForStarted());
    // One command line goes out and one line of JSON comes back. The wait is at most 300 times 100
    // ms, about 30 seconds; without an answer the object is empty, so a check of "ok" fails
    // instead of hanging.
    auto ask = [&](const QString& iCommand) {
      app.write((iCommand + "\n").toUtf8());
      for (int i = 0; i < 300 && !app.canReadLine(); ++i) app.waitForReadyRead(100);
      return QJsonDocument::fromJson(app.readLine()).object();
    };
    QJsonObject answer;
    // The program answers before its log-on dialog is open, so typing is repeated up to 100 times
    // with a pause of 100 ms until the field exists.
    for (int i = 0; i < 100; ++i) {
      answer = ask("type DesktopLogonForm/EditPassword " + QString(e2e::kSysPassword));
      if (answer.value("ok").toBool()) break;
      QTest::qWait(100);
    }
    QVERIFY(answer.value("ok").toBool());
    QVERIFY(ask("click DesktopLogonForm/ButtonOK").value("ok").toBool());
    // Compact output has no blanks after the colons, which the searched text relies on. Nothing
    // waits between the click and this request, so the worksheet must be open by the time the tree
    // is answered.
    const QByteArray tree = QJsonDocument(ask("tree")).toJson(QJsonDocument::Compact);
    QVERIFY2(tree.contains("\"text\":\"Welcome\""), tree.left(1500).constData());
    QVERIFY(ask("quit").value("ok").toBool());
    QVERIFY(app.waitForFinished(20000));
    QCOMPARE(app.exitCode(), 0);
  }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included after
// it.
QTEST_MAIN(PresenterTest)
#include "PresenterTest.moc"
