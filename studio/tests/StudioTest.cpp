/*
 * Drives the studio's main window against a real server process and checks what reaches the
 * screen, the settings file, the server and the log. The slots share one temporary folder and one
 * server, and Qt Test runs them in the order of declaration, so worksheets and settings left by
 * one slot are there for the next. Window tests hand the window a recording prompt, which collects
 * messages and questions and answers with a number set beforehand. Two late slots start the studio
 * as a process of its own, with separate home folders, and talk to it over its standard streams or
 * read its log. Slots that switch the language of the running program switch it back before they
 * end.
 */
#include <QAbstractItemModelTester>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "DriveDialogs.h"
#include "E2E.h"
#include "Local/LocalTable.h"
#include "MenuRules.h"
#include "ServerFilesE2E.h"
#include "ShownTexts.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Requests.h"
#include "zelq/model/Language.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/ColorThemeForm.h"
#include "zelq/studio/CommandPreviewForm.h"
#include "zelq/studio/StudioWindows.h"
#include "zelq/studio/StudioWorksheets.h"
#include "zelq/studio/ViewSettingsForms.h"
#include "zelq/widgets/SmallDialogs.h"

using namespace zelq;

namespace {

// Binary mode keeps a byte order mark and CRLF line ends as they are on disk. A file that can't be
// opened gives the same empty string as an empty one, so a check that some text is absent needs
// another beside it that finds something.
std::string ReadBytes(const std::filesystem::path& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stored frame name of a worksheet text.
QString RootName(const QString& iText) { return iText.section(' ', 1, 1).section(':', 0, 0); }

// Searches the whole child tree by object name and gives null for a name nobody has. Callers use
// the result without a test, so an action and the names in this file have to be renamed together.
QAction* ActionOf(QWidget& iWindow, const char* iName) { return iWindow.findChild<QAction*>(iName); }

// A failed QVERIFY in here marks the test as failed but returns only from this helper; the calling
// slot carries on. The folder comes from ZELQ_ARTIFACTS if that is set, otherwise from the
// system's temporary folder.
void SaveShot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/studio";
  QDir().mkpath(dir);
  QVERIFY(iWidget.grab().save(dir + "/" + iName + ".png"));
}

}  // namespace

// The order of the slots is part of the test: the batch run near the end opens the worksheet
// "Sales" that the log-on scenario stores near the start.
class StudioTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  // Declared after FHome, so it is destroyed first: the server process must end before the folder
  // it works in is removed.
  std::unique_ptr<e2e::TServerProcess> FServer;

  // Needs a running server, as the port is asked from it. The password is left to the caller, so
  // that a test can start with a wrong, a right or an empty one. The batch test later replaces the
  // quoted WORKSHEET entry by its exact spelling; a change here must be made there too.
  QStringList Arguments(const char* iPassword) const {
    return {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()),
            "USER=Sys",       QString("PASSWORD=") + iPassword,
            "DATABASE=Demo",  "\"WORKSHEET=\""};
  }
  // This helper and the next fix the database to "Demo", the one Arguments logs on to, so the
  // server's content can be compared with what the window holds.
  std::string ServerText(const std::string& iFile) { return files::test::ServerText(*FServer, "Demo", iFile); }

  // Stores a file as another program would; the error, empty on success.
  std::string ServerSet(const std::string& iFile, const std::string& iText) {
    return files::test::ServerSet(*FServer, "Demo", iFile, iText);
  }

private slots:
  // A failure in this slot makes Qt Test skip all the test slots, so none of them checks the
  // server pointer again. The folder has to be valid before the server is started in it.
  void initTestCase() {
    QVERIFY(FHome.isValid());
    FServer = files::test::DemoServerAt(FHome.path());
  }
  // Ends the server while its folder still exists; FHome goes only with the test object.
  void cleanupTestCase() { FServer.reset(); }

  // Reads each worksheet into a fresh frame and writes it again; the text that comes out must
  // equal the text that went in, so nothing may be reordered, normalised or dropped on the way.
  void studioWorksheetsRoundTripByteForByte() {
    // The golden worksheets and those that the demonstration database ships.
    const QDir dir(ZELQ_SOURCE_DIR "/tests/data/worksheets/studio"), demo(ZELQ_SOURCE_DIR "/demo/Files/Studio");
    QStringList files;
    for (const QString& name : dir.entryList({"*.txt"}, QDir::Files)) files << dir.filePath(name);
    for (const QString& name : demo.entryList(QDir::Files)) files << demo.filePath(name);
    // Guards the loop below: with a wrong path both lists would be empty and the test would pass
    // without having read a worksheet.
    QVERIFY(files.size() > 2);
    for (const QString& name : files) {
      QFile file(name);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      auto frame = studio::NewStudioFrame();
      // The frame takes over the name that stands in the text. RootName cuts out the second
      // blank-separated word up to its colon: "x Frame_1: y" gives "Frame_1:" and then "Frame_1".
      frame->SetName(RootName(text));
      QString error;
      QVERIFY2(frame->FromText(text, &error), qPrintable(name + ": " + error));
      QCOMPARE(frame->ToText(), text);
    }
    // A new worksheet is written as the golden new one.
    auto fresh = studio::NewStudioFrame();
    // A fixed name, because the text written contains the frame's name and has to match a file
    // that never changes.
    fresh->SetName("Frame_0123456789ABCDEF0123456789ABCDEF");
    studio::InitWorksheet(*fresh, 2, 3);
    QFile golden(dir.filePath("New.txt"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(fresh->ToText(), QString::fromUtf8(golden.readAll()));
  }

  // The external databases, the memory table and the imports are written as the golden file and
  // read back as written; the memory table's records stay in the studio, its fields do not.
  void dataComponentsWriteAsTheGoldenFile() {
    // The text is compared as a whole further down, so each component, name and value set from
    // here on has its counterpart in DataComponents.txt. Change the two together.
    auto frame = studio::NewStudioFrame();
    frame->SetName("Frame_0123456789ABCDEF0123456789ABCDEF");
    model::TComponent* database = frame->CreateComponent("TIntADODatabase", *frame, "DatabaseShop");
    frame->SetProperty(*database, "ConnectionString", "Provider=SQLite;Database=/srv/shop.db");
    frame->SetProperty(*database, "Tables", QStringList{"Orders", "Goods"});
    const std::vector<std::pair<const char*, const char*>> linked{
        {"TIntADOQuery", "QueryOrders"}, {"TIntADOJoin", "JoinOrders"}, {"TIntADOCommand", "CommandClean"}};
    // The three kinds take the same properties. They refer to the database by its component name,
    // not by pointer, which is what lets the link be written as text.
    for (const auto& [cls, name] : linked) {
      model::TComponent* c = frame->CreateComponent(cls, *frame, name);
      frame->SetProperty(*c, "Database", database->Name());
      frame->SetProperty(*c, "Text", QStringList{"SELECT Goods, Amount FROM Orders WHERE Year = %Y%"});
      frame->SetProperty(*c, "Replaces", QStringList{"%Y%=2019"});
    }
    // The static cast relies on the class name just passed to CreateComponent. After reading back,
    // a checked cast is used instead, because there the class is part of what is tested.
    auto* table = static_cast<studio::TIntLocalTable*>(frame->CreateComponent("TIntLocalTable", *frame, "TableGoods"));
    // The fields are created with the table as their owner, not the frame. This is how the table
    // comes to have the two columns that the record below fills.
    for (const char* cls : {"TStringField", "TFloatField"}) {
      model::TComponent* f = frame->CreateComponent(cls, *table, QString("TableGoods") + cls);
      frame->SetProperty(*f, "FieldName", QString(cls) == "TStringField" ? "Code" : "Amount");
    }
    // Run comes before the record is added. The values follow the order in which the fields were
    // created: "G1" goes to Code, 1.5 to Amount.
    QVERIFY(table->Run());
    QVERIFY(table->AppendRecord({"G1", 1.5}));
    QCOMPARE(table->DatasetTable().RecordCount(), 1);
    for (const char* cls : {"TIntImportDimension", "TIntImportTable", "TIntImportTree"}) {
      // Cutting "TInt" from the class gives the component's name, for instance "ImportDimension"
      // from "TIntImportDimension".
      model::TComponent* i = frame->CreateComponent(cls, *frame, QString(cls).replace("TInt", ""));
      frame->SetProperty(*i, "Dataset", table->Name());
    }
    QFile golden(ZELQ_SOURCE_DIR "/tests/data/worksheets/studio/DataComponents.txt");
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(golden.readAll());
    // The table holds one record at this moment. That the whole text still equals the golden file
    // is one half of the proof about records; the count after reopening is the other.
    QCOMPARE(frame->ToText(), text);

    auto reopened = studio::NewStudioFrame();
    reopened->SetName(RootName(text));
    QVERIFY(reopened->FromText(text));
    auto* again = qobject_cast<studio::TIntLocalTable*>(reopened->FindComponent("TableGoods"));
    QVERIFY(again);
    // Only the two fields come back from the text. The table itself is not active until Run is
    // called, although it was running when the text was written.
    QCOMPARE(again->Fields().size(), std::size_t(2));
    QVERIFY(again->FindField("Code") && again->FindField("Amount"));
    QVERIFY(!again->DatasetActive());
    QVERIFY(again->Run());
    // Zero here against one before writing: the record was not carried over by the text.
    QCOMPARE(again->DatasetTable().RecordCount(), 0);
  }

  // Feeds the parser deliberately untidy arguments and reads the result from two places:
  // connection values land in the TConnection passed in, the rest in the returned line.
  void commandLineAndLogNames() {
    client::TConnection c;
    // Keys are matched whatever their case, blanks around an argument and quotes around a value
    // are dropped, and both "yes" and "1" count as true. An entry without an equals sign is passed
    // over.
    const auto line = studio::ParseCommandLine(
        {"host=\"db 1\"", " PORT=abc ", "Timeout=x", "BATCH=yes", "script=Run", "TLS=1", "nothing", "USER=a", "user=b"},
        c);
    QCOMPARE(QString::fromStdString(c.Host), QString("db 1"));
    // "abc" and "x" are not numbers, so port and timeout stand at 8700 and 60000 ms rather than at
    // zero.
    QCOMPARE(c.Port, 8700);
    QCOMPARE(c.Timeout, std::chrono::milliseconds(60000));
    QVERIFY(line.Batch);
    QCOMPARE(line.Script, QString("Run"));
    QVERIFY(c.TLS);
    QCOMPARE(QString::fromStdString(c.User), QString("b"));  // later arguments win
    // The date is written year first with padded parts, and the "!" is dropped while the blank
    // stays. With no database name its underscore goes as well, giving "Log_2019_05_01.txt".
    QCOMPARE(studio::TLog::FileName("Sales 2019!", QDate(2019, 5, 1)), QString("Log_Sales 2019_2019_05_01.txt"));
    QCOMPARE(studio::TLog::FileName("", QDate(2019, 5, 1)), QString("Log_2019_05_01.txt"));
    // Skin name and caption are mapped in both directions. Letter case and a trailing blank do not
    // matter, the empty name and "Default" stand for each other, and anything unknown, such as
    // "Whatever" or "Blak", ends at the colourful skin.
    QCOMPARE(studio::SkinNameToCaption(""), QString("Default"));
    QCOMPARE(studio::SkinNameToCaption("visualstudio2013dark "), QString("Black"));
    QCOMPARE(studio::SkinNameToCaption("Whatever"), QString("Colorful"));
    QCOMPARE(studio::CaptionToSkinName("Default"), QString(""));
    QCOMPARE(studio::CaptionToSkinName("Blak"), QString("Office2019Colorful"));
  }

  // One long session in a single window, in which each step starts from the state the last one
  // left. The sizes of the prompt's lists are checked along the way, so a step that adds a message
  // or a question shifts the counts in the steps after it.
  void logonEditSaveReopenLogoff() {
    // Declared before the window, which keeps a pointer to it; the prompt therefore outlives the
    // window, including its destructor.
    model::TRecordingPrompt prompt;
    studio::TWinStartForm w(Arguments("wrong"), &prompt);
    w.show();
    // The log-on window does not exist right after show(); it appears once events have been
    // handled, hence the waiting form of the check.
    QTRY_VERIFY(w.LogonForm());
    studio::TWinLogonForm* logon = w.LogonForm();
    QCOMPARE(logon->EditPassword->text(), QString("wrong"));
    QTest::mouseClick(logon->ButtonOK, Qt::LeftButton);
    // Checked directly after the click, without waiting: the request and its answer are finished
    // by the time the click returns.
    QVERIFY(!w.Globals().Connection.Active());
    // The server's own answer, untranslated and whole.
    QCOMPARE(prompt.Messages, QStringList{"Error: User or password wrong.\nUser=SYS"});
    QVERIFY(logon->isVisible());  // the window stays with what was typed

    logon->EditPassword->setText(e2e::kSysPassword);
    QTest::mouseClick(logon->ButtonOK, Qt::LeftButton);
    QVERIFY(w.Globals().Connection.Active());
    // The connection is active at once, but the log-on window goes away only through the event
    // loop.
    QTRY_VERIFY(!w.LogonForm());
    QCOMPARE(w.findChild<QLabel*>("LabelStatus")->text(), QString("Sys@127.0.0.1:%1/Demo").arg(FServer->Port()));
    // Still one message, the one from the wrong password.
    QCOMPARE(prompt.Messages.size(), 1);  // the database tree came without a complaint
    // The tester stays attached to the tree's model until the slot ends, so the changes made by
    // later steps are checked too, and an inconsistent signal or index fails the test. Being
    // declared after the window, it is destroyed before it.
    QAbstractItemModelTester tester(w.DatabaseModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The nodes show the pictures of their kinds.
    QVERIFY(qobject_cast<widgets::TPictureDelegate*>(w.DatabaseTree()->itemDelegate()));
    QVERIFY(w.Globals().DesignMode);  // Sys is a designer
    QVERIFY(w.findChild<QWidget*>("PanelLeft")->isVisible());
    QVERIFY(w.Globals().Session.CheckAlive());
    // The settings keep the log-on, never the password.
    const std::string settings = ReadBytes(w.Globals().Folders.SettingsFile.toStdString());
    // Finding the section first shows that the file was really read. Without it, the search for
    // the password below would also succeed on an empty string.
    QVERIFY(settings.find("[Connection]") != std::string::npos);
    QVERIFY(settings.find(e2e::kSysPassword) == std::string::npos);
    QVERIFY(settings.find("[Recent\\0]") != std::string::npos);

    // Sys may not change the password; a wrong repetition sends nothing.
    ActionOf(w, "MenuDatabaseEditPassword")->trigger();
    QCOMPARE(prompt.Messages.size(), 1);  // the menu item is disabled for Sys
    QVERIFY(!ActionOf(w, "MenuDatabaseEditPassword")->isEnabled());
    // Called directly, past the disabled menu item, to show that the command has a refusal of its
    // own.
    w.CommandChangePassword();
    QCOMPARE(prompt.Messages.last(), QString("Sys can not be changed."));
    widgets::TPasswordDialog password(w.Globals().Session, prompt, "WinEditPasswordForm", &w);
    password.EditNew->setText("a");
    password.EditRepeat->setText("b");
    // Comparing the request counter before and after shows that the mismatch between "a" and "b"
    // is caught in the dialog and never reaches the server.
    const int before = w.Globals().Runner.Requests();
    QVERIFY(!password.DoOK());
    QCOMPARE(prompt.Messages.last(), QString("Repeat is wrong."));
    QCOMPARE(w.Globals().Runner.Requests(), before);
    prompt.Messages.clear();
    prompt.Messages << "(log-on)";

    // A new worksheet is stored under "Studio\" at once.
    files::test::SaveName("Sales");
    // The file name has to be set before the command runs, because the command asks for it while
    // it runs.
    w.CommandNew();
    model::TFrame* frame = w.PageControl()->FocusedFrame();
    QVERIFY(frame);
    QCOMPARE(frame->FileName(), QString("Studio\\Sales"));
    // On failure the joined messages are printed, so the unexpected one can be read in the test
    // log.
    QVERIFY2(prompt.Messages.size() == 1, qPrintable(prompt.Messages.join(" | ")));
    QCOMPARE(QString::fromStdString(ServerText("Studio\\Sales")), frame->ToText());

    // An edit with undo and redo.
    w.CommandInfos();
    // CommandInfos returns with the editor still open, so the test can look it up among the
    // window's children, fill it and press OK itself.
    auto* editor = w.findChild<QDialog*>("EditorStringsForm");
    QVERIFY(editor);
    editor->findChild<QPlainTextEdit*>("Memo")->setPlainText("Plan 2027\nSecond line");
    QTest::mouseClick(editor->findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
    QCOMPARE(frame->Value("Infos").toStringList(), (QStringList{"Plan 2027", "Second line"}));
    QVERIFY(frame->Modified());
    // The asterisk marks a worksheet with unsaved changes; saving has to take it away along with
    // the Modified flag.
    QCOMPARE(w.PageControl()->tabText(0), QString("Sales*"));
    ActionOf(w, "MenuEditUndo")->trigger();
    QCOMPARE(frame->Value("Infos").toStringList(), QStringList());
    ActionOf(w, "MenuEditRedo")->trigger();
    QCOMPARE(frame->Value("Infos").toStringList(), (QStringList{"Plan 2027", "Second line"}));
    ActionOf(w, "MenuFileSave")->trigger();
    QVERIFY(!frame->Modified());
    const QString saved = frame->ToText();
    QCOMPARE(ServerText("Studio\\Sales"), saved.toStdString());
    // On disk the file starts with a UTF-8 byte order mark that neither ToText nor the server's
    // answer contains, so it is put in front for this comparison.
    QCOMPARE(ReadBytes(FServer->DatabaseFolder("Demo") / "Files/Studio/Sales"), "\xEF\xBB\xBF" + saved.toStdString());
    SaveShot(w, "MainWindow");
    QCOMPARE(w.Skin(), QString("Colorful"));
    ActionOf(w, "MenuSkinBlack")->trigger();
    QVERIFY(ActionOf(w, "MenuSkinBlack")->isChecked());
    QVERIFY(!ActionOf(w, "MenuSkinColorful")->isChecked());
    // What is disabled is greyed in the dark look too.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      QCOMPARE(w.palette().color(QPalette::Disabled, role), QColor(128, 128, 128));
    SaveShot(w, "MainWindowBlack");
    // Read while the window is still open: the choice of a skin is written at once and does not
    // wait for the program's end.
    QVERIFY(QString::fromStdString(ReadBytes(w.Globals().Folders.SettingsFile.toStdString()))
                .contains("[Settings\\Skin]\nName=Black"));
    ActionOf(w, "MenuSkinColorful")->trigger();

    // Opened again, it is the same text byte for byte; closing wrote no view settings.
    const QString viewSettings = w.PageControl()->SettingsFileOf(*frame);
    // The name joins the database and the worksheet's path with underscores: "Demo" and
    // "Studio\Sales" become "Demo_Studio_Sales".
    QVERIFY(viewSettings.endsWith("/CalverinStudio/Worksheets/Demo_Studio_Sales"));
    // Closing takes the frame with it, so the settings path and the saved text had to be fetched
    // before; "frame" must not be used after this point.
    ActionOf(w, "MenuFileClose")->trigger();
    QVERIFY(!QFile::exists(viewSettings));
    QCOMPARE(w.PageControl()->count(), 0);
    files::test::OpenName("Sales");
    w.CommandOpen();
    QVERIFY(w.PageControl()->FocusedFrame());
    QCOMPARE(w.PageControl()->FocusedFrame()->ToText(), saved);
    // Saving a worksheet just opened and not edited must not change a byte on the server.
    ActionOf(w, "MenuFileSave")->trigger();
    QCOMPARE(ServerText("Studio\\Sales"), saved.toStdString());

    // Twenty-one edits through the window: the twenty newest snapshots stay, the first falls out.
    model::TFrame* again = w.PageControl()->FocusedFrame();
    for (int i = 1; i <= 21; ++i) {
      // Closed editors are deleted by a posted event, which nothing in this loop would otherwise
      // handle. Without this line findChild could return a closed editor of the same name, and the
      // text and the click would go to the wrong one.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editors
      w.CommandInfos();
      auto* strings = w.findChild<QDialog*>("EditorStringsForm");
      QVERIFY(strings);
      strings->findChild<QPlainTextEdit*>("Memo")->setPlainText("Edit " + QString::number(i));
      QTest::mouseClick(strings->findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
    }
    // Each edit stores the state before it. Of the 21 states the oldest, from before "Edit 1", is
    // dropped, so twenty undos lead from "Edit 21" back to "Edit 1" and a further one changes
    // nothing.
    QCOMPARE(again->UndoCount(), 20);
    for (int i = 0; i < 20; ++i) ActionOf(w, "MenuEditUndo")->trigger();
    QCOMPARE(again->Value("Infos").toStringList(), QStringList{"Edit 1"});
    ActionOf(w, "MenuEditUndo")->trigger();  // nothing left
    QCOMPARE(again->Value("Infos").toStringList(), QStringList{"Edit 1"});
    // The undo that found nothing must not disturb the redo list: one redo from "Edit 1" gives
    // "Edit 2".
    ActionOf(w, "MenuEditRedo")->trigger();
    QCOMPARE(again->Value("Infos").toStringList(), QStringList{"Edit 2"});
    // The answer is the index of the button: in this class 0 serves as Yes, 1 as No and 2 as
    // Cancel. It stays in force for later questions until it is set again.
    prompt.Answer = 1;  // closing asks to save: No
    ActionOf(w, "MenuFileClose")->trigger();
    // The list holds a single question since the start of the slot, which also shows that closing
    // the unchanged worksheet earlier asked nothing.
    QCOMPARE(prompt.Questions, QStringList{"Save form?"});
    QCOMPARE(ServerText("Studio\\Sales"), saved.toStdString());

    // New refuses a name that is taken or empty; Save As asks before it overwrites a file.
    prompt.Messages.clear();
    files::test::SaveName("Sales");
    w.CommandNew();
    files::test::SaveName("  ");
    w.CommandNew();
    // A name of blanks only counts as empty. Neither refusal may leave a page behind, which the
    // count of 0 confirms.
    QCOMPARE(prompt.Messages, (QStringList{"Name already exists.", "File name is empty."}));
    QCOMPARE(w.PageControl()->count(), 0);
    files::test::SaveName("Plan");
    w.CommandNew();
    model::TFrame* plan = w.PageControl()->FocusedFrame();
    QVERIFY(plan);
    QCOMPARE(plan->FileName(), QString("Studio\\Plan"));
    const QString planName = plan->Name();
    files::test::SaveName("Sales");
    w.CommandSaveAs();
    QCOMPARE(prompt.Questions.last(), QString("Name already exists. Overwrite?"));
    // The prompt still answers No, so the worksheet keeps its own file name and the existing file
    // its text.
    QCOMPARE(plan->FileName(), QString("Studio\\Plan"));
    QCOMPARE(ServerText("Studio\\Sales"), saved.toStdString());
    // Into another folder: the dialog goes there and takes a name with a blank.
    QCOMPARE(ServerSet("Studio\\Archive\\Old", ""), std::string());
    // The file stored just above puts something into Studio\Archive, the folder this name leads
    // to. The slash typed here ends up as a backslash in the worksheet's file name.
    files::test::SaveName("Archive/Plan 2027");
    w.CommandSaveAs();
    QCOMPARE(plan->FileName(), QString("Studio\\Archive\\Plan 2027"));
    // A worksheet saved under a new file name also gets a new frame name, so that it and the one
    // it came from don't share one.
    QVERIFY(plan->Name() != planName);
    QCOMPARE(w.PageControl()->tabText(0), QString("Plan 2027"));
    QCOMPARE(ServerText("Studio\\Archive\\Plan 2027"), plan->ToText().toStdString());
    QCOMPARE(prompt.Messages.size(), 2);
    // Save As onto its own name, overwriting allowed: nothing is saved, the edit stays pending.
    const std::string onServer = ServerText("Studio\\Archive\\Plan 2027");
    const QString renamed = plan->Name();
    // Gives the worksheet an unsaved change to lose. If Save As did write, the server's text would
    // differ from the copy taken above and Modified would be false.
    plan->SetProperty(*plan, "Infos", QStringList{"Pending"});
    prompt.Answer = 0;
    files::test::SaveName("Plan 2027");
    w.CommandSaveAs();
    // Back to No, so that questions in the next steps don't write anything by accident.
    prompt.Answer = 1;
    QCOMPARE(prompt.Questions.last(), QString("Name already exists. Overwrite?"));
    QCOMPARE(ServerText("Studio\\Archive\\Plan 2027"), onServer);
    QCOMPARE(plan->Name(), renamed);
    QVERIFY(plan->Modified());

    // An empty server file opens as an empty worksheet, without a complaint.
    QCOMPARE(ServerSet("Studio\\Empty", ""), std::string());
    // The leading backslash starts from the worksheets' root. Without it the name would be looked
    // for from the dialog's current folder, which the last saves moved to Archive.
    files::test::OpenName("\\Empty");
    w.CommandOpen();
    QVERIFY(w.PageControl()->FocusedFrame());
    QCOMPARE(w.PageControl()->FocusedFrame()->FileName(), QString("Studio\\Empty"));
    QVERIFY(w.PageControl()->FocusedFrame()->Children().empty());
    QCOMPARE(prompt.Messages.size(), 2);
    ActionOf(w, "MenuFileClose")->trigger();
    // Makes the plan the current page again, with its edit still pending.
    w.PageControl()->setCurrentIndex(0);

    // Save Database asks, saves the database and then every worksheet.
    prompt.Answer = 0;
    // The answer is Yes. That the message count stays at 2 shows that neither the database nor a
    // worksheet reported a failure.
    ActionOf(w, "MenuDatabaseSave")->trigger();
    QCOMPARE(prompt.Questions.last(), QString("Save \"Demo\" database?"));
    QCOMPARE(prompt.Messages.size(), 2);
    prompt.Answer = 1;
    ActionOf(w, "MenuFileClose")->trigger();

    // The small windows of the menus.
    ActionOf(w, "MenuHelpAbout")->trigger();
    auto* about = w.findChild<QDialog*>("WinAboutForm");
    QVERIFY(about && about->isVisible());
    QCOMPARE(about->findChild<QLabel*>("LabelApp")->text(), QString("Calverin Studio"));
    QCOMPARE(about->findChild<QLabel*>("LabelVersion")->text(), QString("Version 3.9.0"));
    // Escape hides the window, which is why it can still be asked for its visibility afterwards.
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());
    ActionOf(w, "MenuHelpTest")->trigger();
    auto* test = w.findChild<QDialog*>("WinTestForm");
    QVERIFY(test && test->windowTitle() == "Test");
    test->close();
    ActionOf(w, "MenuViewTouch")->trigger();
    QVERIFY(w.Touch() && ActionOf(w, "MenuViewTouch")->isChecked());
    // Like the skin, tablet mode is written to the settings as soon as it is switched. It is
    // switched off again so the following slots start without it.
    QVERIFY(QString::fromStdString(ReadBytes(w.Globals().Folders.SettingsFile.toStdString())).contains("Touch=1"));
    ActionOf(w, "MenuViewTouch")->trigger();
    QVERIFY(!w.Touch());
    prompt.Messages.clear();
    prompt.Messages << "(log-on)";

    ActionOf(w, "MenuDatabaseLogoff")->trigger();
    QVERIFY(!w.Globals().Connection.Active());
    QCOMPARE(w.findChild<QLabel*>("LabelStatus")->text(), QString());
    QVERIFY(w.close());
    QVERIFY(QString::fromStdString(ReadBytes(w.Globals().Folders.SettingsFile.toStdString()))
                .contains("[Form\\WinStartForm]\nPanelLeft\\Width="));
    QVERIFY(!w.findChild<QWidget*>("PanelLeft")->isVisible());
    QCOMPARE(prompt.Messages.size(), 1);
  }

  // An exit while logged off (the panes hidden) keeps the panes' sizes, and the look, the
  // tablet mode and the colour theme are written.
  void panesAndLooksSurviveAnExitWhileLoggedOff() {
    // The settings file the window reads when it starts, so it has to be prepared before the
    // window is built.
    const QString ini = FHome.path() + "/config/CalverinStudio/CalverinStudio.ini";
    {
      client::TIniStore store;
      store.LoadFile(ini.toStdString());
      store.WriteInteger("Form\\WinStartForm", "PanelLeft\\Width", 0);  // what the old exit left
      store.WriteInteger("Form\\WinStartForm", "PanelRight\\Width", 300);
      store.SaveFile(ini.toStdString());
    }
    // The second run starts from what the first one wrote. Equal widths after both show that the
    // value settles and does not creep with each exit.
    int leftAfterFirst = -1;
    for (int run = 0; run < 2; ++run) {
      model::TRecordingPrompt prompt;
      studio::TWinStartForm w(Arguments("wrong"), &prompt);
      w.show();
      QTRY_VERIFY(w.LogonForm());
      // Dismissing the log-on window leaves the studio logged off with its panes hidden, the state
      // in which a width read from the screen would be of no use.
      w.LogonForm()->reject();
      QVERIFY(!w.findChild<QWidget*>("PanelLeft")->isVisible());
      QVERIFY(w.close());
      client::TIniStore first;
      first.LoadFile(ini.toStdString());
      // The file is read only after close() has written it. The default of -1 turns a missing key
      // into a failure further on, since no valid size is negative.
      if (run == 0) leftAfterFirst = first.ReadInteger("Form\\WinStartForm", "PanelLeft\\Width", -1);
    }
    client::TIniStore store;
    QVERIFY(store.LoadFile(ini.toStdString()));
    // Never less than 50 (the pane's own least width may ask for more), and the same twice.
    const int left = store.ReadInteger("Form\\WinStartForm", "PanelLeft\\Width", -1);
    QVERIFY(left >= 50);
    QCOMPARE(left, leftAfterFirst);
    QCOMPARE(store.ReadInteger("Form\\WinStartForm", "PanelRight\\Width", -1), 300);
    QCOMPARE(store.ReadInteger("Form\\WinStartForm", "PanelFiles\\Height", -1), 313);
    QCOMPARE(store.ReadInteger("Form\\WinStartForm", "PanelObjects\\Height", -1), 313);
    QVERIFY(store.ValueExists("Settings\\Skin", "Touch"));
    QCOMPARE(QString::fromStdString(store.ReadString("Settings\\Theme", "Name", "")), QString("Default"));
    QCOMPARE(QString::fromStdString(store.ReadString("Settings\\Skin", "Name", "")), QString("Colorful"));
  }

  // The colour theme the settings hold is the studio's while it runs (a word it does not know is
  // the default), and the one it has at the end is written back.
  void colourThemeIsKeptAcrossRuns() {
    const QString ini = FHome.path() + "/config/CalverinStudio/CalverinStudio.ini";
    // In the second row "theme4" fails to match because of its small letter, so the default is
    // used and "Default" is written over it. The third row reads Theme2, switches to Theme5 while
    // running and must find Theme5 in the file.
    const struct {
      const char* Stored;
      client::TColorTheme Read;
      int Chosen;  // a theme chosen while it runs, -1 for none
      const char* Written;
    } cases[] = {{"Theme4", client::ctTheme4, -1, "Theme4"},
                 {"theme4", client::ctDefault, -1, "Default"},
                 {"Theme2", client::ctTheme2, client::ctTheme5, "Theme5"},
                 {"Theme5", client::ctTheme5, client::ctDefault, "Default"}};
    // Each case writes the settings first and then builds a window of its own, since the theme is
    // taken over at the start.
    for (const auto& c : cases) {
      {
        client::TIniStore store;
        store.LoadFile(ini.toStdString());
        store.WriteString("Settings\\Theme", "Name", c.Stored);
        store.SaveFile(ini.toStdString());
      }
      model::TRecordingPrompt prompt;
      studio::TWinStartForm w(Arguments("wrong"), &prompt);
      w.show();
      QTRY_VERIFY(w.LogonForm());
      w.LogonForm()->reject();
      QVERIFY2(studio::StudioColorTheme() == c.Read, c.Stored);
      // The default theme is itself a valid choice, used in the last row, so "none" is marked by
      // -1 and the test is for zero or more.
      if (c.Chosen >= 0) studio::SetStudioColorTheme(client::TColorTheme(c.Chosen));
      QVERIFY(w.close());
      client::TIniStore store;
      QVERIFY(store.LoadFile(ini.toStdString()));
      QCOMPARE(QString::fromStdString(store.ReadString("Settings\\Theme", "Name", "")), QString(c.Written));
    }
  }

  // The language chosen applies from the next start on, with the check mark on the one in use.
  void languageOfTheNextStart() {
    // The stored index is one lower than the number in the menu's name: index 0 is
    // MenuLanguageList1 (German), -1 is MenuLanguageList0 (English).
    client::TIniStore store;
    store.LoadFile((FHome.path() + "/config/CalverinStudio/CalverinStudio.ini").toStdString());
    store.WriteInteger("Settings\\Language", "Index", 0);
    QVERIFY(store.SaveFile((FHome.path() + "/config/CalverinStudio/CalverinStudio.ini").toStdString()));
    {
      // The block ends the first window before the second is built, as a restart of the program
      // would.
      model::TRecordingPrompt prompt;
      studio::TWinStartForm w(Arguments(e2e::kSysPassword), &prompt);
      QCOMPARE(w.Language(), 0);
      QCOMPARE(w.findChild<QMenu*>("MenuFile")->title(), QString("Datei"));
      QCOMPARE(ActionOf(w, "MenuLanguageList1")->text(), QString("Deutsch"));
      QVERIFY(ActionOf(w, "MenuLanguageList1")->isChecked());
      // With no worksheet open the command only reports that, which makes it a handy probe for the
      // language of messages.
      w.CommandInfos();
      QCOMPARE(prompt.Messages, QStringList{"Kein Arbeitsblatt."});
      ActionOf(w, "MenuLanguageList0")->trigger();
      QCOMPARE(prompt.Messages.last(),
               QString("Ein Neustart der Anwendung ist erforderlich, um die Sprache zu aktivieren."));
      QVERIFY(ActionOf(w, "MenuLanguageList1")->isChecked());
      QVERIFY(!ActionOf(w, "MenuLanguageList0")->isChecked());
    }
    model::TRecordingPrompt prompt;
    studio::TWinStartForm w(Arguments(e2e::kSysPassword), &prompt);
    // The menu choice made in the first window was stored, and only now does it take effect.
    QCOMPARE(w.Language(), -1);
    QCOMPARE(w.findChild<QMenu*>("MenuFile")->title(), QString("File"));
    QVERIFY(ActionOf(w, "MenuLanguageList0")->isChecked());
  }

  // The session is checked before the server is asked again; a session the server no longer
  // knows logs the studio off, silently.
  void aLostSessionLogsOff() {
    model::TRecordingPrompt prompt;
    studio::TWinStartForm w(Arguments(e2e::kSysPassword), &prompt);
    w.show();
    QTRY_VERIFY(w.LogonForm());
    QTest::mouseClick(w.LogonForm()->ButtonOK, Qt::LeftButton);
    QVERIFY(w.Globals().Connection.Active());
    QVERIFY(w.findChild<QWidget*>("PanelLeft")->isVisible());
    // A log-on whose save question is cancelled does nothing: no window, the worksheet stays.
    files::test::SaveName("Unsaved");
    // An open worksheet with changes is needed, because the save question is what the log-on is to
    // be cancelled at.
    w.CommandNew();
    model::TFrame* unsaved = w.PageControl()->FocusedFrame();
    QVERIFY(unsaved);
    // An edit made by hand, in the order an edit needs: first the snapshot for undo, then the new
    // value, then the mark that something is unsaved.
    unsaved->AddUndo();
    unsaved->SetValue("Infos", QStringList{"kept"});
    unsaved->AddModified();
    prompt.Answer = 2;
    // Waits for the old log-on window to be deleted; otherwise the check that none has opened
    // could find this one.
    QTRY_VERIFY(!w.LogonForm());  // the first one is gone
    ActionOf(w, "MenuDatabaseLogon")->trigger();
    QCOMPARE(prompt.Questions, QStringList{"Save form?"});
    QVERIFY(!w.LogonForm());
    QCOMPARE(w.PageControl()->count(), 1);
    QVERIFY(w.Globals().Connection.Active());
    // The restarted server has none of its earlier sessions, while the studio still believes
    // itself logged on.
    FServer->Restart();
    // Refresh is the request that brings the loss to light. The window must then look as it does
    // after an ordinary log-off: empty status, log-on button shown, left pane hidden.
    ActionOf(w, "MenuDatabaseRefresh")->trigger();
    QVERIFY(!w.Globals().Connection.Active());
    QVERIFY(prompt.Messages.isEmpty());
    QCOMPARE(w.findChild<QLabel*>("LabelStatus")->text(), QString());
    QVERIFY(w.findChild<QWidget*>("ButtonLogon")->isVisible());
    QVERIFY(!w.findChild<QWidget*>("PanelLeft")->isVisible());
    QVERIFY(!ActionOf(w, "MenuDatabaseLogoff")->isEnabled());
    SaveShot(w, "LoggedOff");
  }

  // Every entry of the menus is shown and enabled as its rule says, in every state.
  void menusFollowTheirRules() {
    // The window is never shown or logged on; the states come from the list of cases, so no server
    // answer is involved.
    model::TRecordingPrompt prompt;
    studio::TWinStartForm w(Arguments(e2e::kSysPassword), &prompt);
    using C = const widgets::testing::TMenuCase&;
    // The rules used again and again in the table below; they read the flags of the case at hand.
    auto always = [](C) { return true; };
    auto design = [](C c) { return c.Design; };
    auto on = [](C c) { return c.On; };
    // Each row gives a group of entries, then the rule for being shown and the rule for being
    // enabled. MenuDatabaseEditPassword, for example, is shown in all cases but enabled only where
    // the user may change the password. A new menu entry belongs in one of these rows.
    widgets::testing::CheckMenus(
        w, widgets::testing::MenuCases(),
        {
            {{"MenuFileNew", "MenuFileOpen", "MenuFileSave", "MenuFileSaveAs", "MenuFileSaveAll",
              "MenuFilePrinterSettings"},
             design,
             on},
            {{"MenuFileClose", "MenuFileCloseAll", "MenuFilePrint"}, always, on},
            {{"MenuFile", "MenuFileExit", "MenuDatabase", "MenuDatabaseLogon", "MenuHelpAbout", "MenuHelpTest",
              "MenuView", "MenuSkin", "MenuSkinDefault", "MenuSkinColorful", "MenuSkinBlack", "MenuLanguage",
              "MenuLanguageList0", "MenuLanguageList1", "MenuLanguageList2", "MenuHelp", "MenuViewTouch"},
             always,
             always},
            {{"MenuEdit"}, design, always},
            {{"MenuEditUndo", "MenuEditRedo", "MenuEditCut", "MenuEditCopy", "MenuEditPaste", "MenuEditDuplicate",
              "MenuEditClear", "MenuEditSelectParent"},
             design,
             on},
            {{"MenuDatabaseLogoff", "MenuDatabaseRefresh", "MenuHelpHelp", "MenuHelpInfos"}, always, on},
            {{"MenuDatabaseEditPassword"}, always, [](C c) { return c.MayChangePassword(); }},
            {{"MenuDatabaseSave"}, [](C c) { return c.On && c.Admin && c.Design; }, on},
            {{"MenuViewObjects", "MenuViewOverview"}, design, on},
            {{"MenuViewDesigner"}, [](C c) { return c.On && c.Designer; }, on},
            {{"KeyDelete"}, always, design},
        });
    // The shortcuts and pictures of the entries, and the icon bar.
    widgets::testing::CheckLooks(
        w, widgets::plStudioMenus,
        {{"MenuFileNew", "Ctrl+N", 17},      {"MenuFileOpen", "Ctrl+O", 18},      {"MenuFileSave", "Ctrl+S", 7},
         {"MenuFileSaveAs", "", -1},         {"MenuFileSaveAll", "", 8},          {"MenuFileClose", "Ctrl+W", 19},
         {"MenuFilePrint", "Ctrl+P", 9},     {"MenuFileExit", "Alt+F4", 63},      {"MenuEditUndo", "Ctrl+Z", 0},
         {"MenuEditRedo", "Ctrl+Y", 1},      {"MenuEditCut", "Ctrl+X", 2},        {"MenuEditCopy", "Ctrl+C", 3},
         {"MenuEditPaste", "Ctrl+V", 4},     {"MenuEditDuplicate", "Ctrl+D", 34}, {"MenuEditClear", "", 5},
         {"MenuEditSelectParent", "F2", 24}, {"MenuDatabaseLogon", "", 31},       {"MenuDatabaseEditPassword", "", 64},
         {"MenuDatabaseRefresh", "F5", 6},   {"MenuViewObjects", "", 60},         {"MenuViewOverview", "F8", 22},
         {"MenuViewDesigner", "F9", 23},     {"MenuHelpInfos", "", 61},           {"KeyDelete", "Delete", -1}},
        studio::StudioIconBar());
    widgets::testing::SaveMenuShots(w, {"Sys", true, true, true, true, "Sys", ""}, "studio");
    QCOMPARE(w.IconBar()->objectName(), QString("BarIcons"));
    // The tool tip is put together from the entry's text and its shortcut.
    QCOMPARE(w.Action("MenuFileNew")->toolTip(), QString("New (Ctrl+N)"));
  }

  // The selection's commands run once the current event has been handled; the designer's
  // windows and printing need a worksheet; Delete leaves text fields alone.
  void commandsReachTheDesignerAndPrinting() {
    model::TRecordingPrompt prompt;
    studio::TWinStartForm w(Arguments(e2e::kSysPassword), &prompt);
    w.show();
    QTRY_VERIFY(w.LogonForm());
    w.LogonForm()->reject();
    // Puts recorders in the place of the designer and the printing, so a command leaves a line in
    // a list. This has to happen before the first trigger.
    const auto [calls, printed] = widgets::testing::InstallRecorders(w);
    // Sets the window to a logged-on designer without asking the server.
    widgets::testing::ApplyCase(w, {"a designer", true, true, true, false, "Anna", ""});
    for (const char* name : {"MenuEditCut", "MenuEditCopy", "MenuEditPaste", "MenuEditDuplicate", "MenuEditClear"})
      w.Action(name)->trigger();
    // Nothing has run yet: the five commands wait in the event queue, and processEvents below
    // delivers them in the order they were triggered.
    QVERIFY(calls->isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(*calls, (QStringList{"EditCut", "EditCopy", "EditPaste", "EditDuplicate", "EditClear"}));
    calls->clear();
    w.Action("MenuEditSelectParent")->trigger();
    // Selecting the parent is not queued; it is recorded before any event is handled.
    QCOMPARE(*calls, QStringList{"SelectParent"});
    calls->clear();
    for (const char* name : {"MenuViewObjects", "MenuViewOverview", "MenuHelpHelp", "MenuFilePrint"})
      w.Action(name)->trigger();
    // One message for each of the four commands, and none of them got as far as a recorder.
    QCOMPARE(prompt.Messages, QStringList(4, "No worksheet."));
    QVERIFY(calls->isEmpty() && printed->isEmpty());
    auto frame = studio::NewStudioFrame();
    // The recorders note the worksheet's file name, which shows that the commands act on the
    // focused worksheet.
    frame->SetFileName("Studio\\Plan");
    // The page control takes over ownership; the local pointer is empty afterwards.
    w.PageControl()->AddFrame(std::move(frame));
    for (const char* name :
         {"MenuViewObjects", "MenuViewOverview", "MenuHelpHelp", "MenuFilePrint", "MenuFilePrinterSettings"})
      w.Action(name)->trigger();
    QCOMPARE(*calls, (QStringList{"ShowObjects Studio\\Plan", "ShowOverview Studio\\Plan", "StartHelp Studio\\Plan"}));
    QCOMPARE(*printed, (QStringList{"Print Studio\\Plan", "PrinterSettings Studio\\Plan"}));
    calls->clear();
    // Delete: the selection's Clear, but a text field keeps its key.
    QLineEdit edit(&w);
    edit.show();
    // A widget gets the keyboard focus only in the active window, and the Delete action decides by
    // the focus. Without this the text field would not be seen as the one being edited.
    QApplication::setActiveWindow(&w);
    edit.setFocus();
    w.Action("KeyDelete")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(calls->isEmpty());
    w.PageControl()->setFocus();
    // The same trigger with the focus outside a text field, now passed on to the selection as
    // Clear.
    w.Action("KeyDelete")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(*calls, QStringList{"EditClear"});
    // Returns the window to the logged-off state before it is destroyed, as its session was only
    // set up for the test.
    widgets::testing::ApplyCase(w, {"off", false, false, false, false, "", ""});
  }

  // The server's sentences are translated in every language that has them, though their rows
  // come after the resource's own sections.
  void serverSentencesAreTranslated() {
    // The sentences are string views, so their length is passed along instead of relying on a
    // closing zero.
    const auto text = [](std::string_view iText) { return QString::fromUtf8(iText.data(), qsizetype(iText.size())); };
    studio::ApplyStudioLanguage(0);
    QCOMPARE(model::LnStr(text(errors::kFileAlreadyExists)), QString("Datei existiert bereits."));
    QCOMPARE(model::LnStr(text(errors::kNameAlreadyExists)), QString("Name existiert bereits."));
    studio::ApplyStudioLanguage(1);
    QCOMPARE(model::LnStr(text(errors::kEmptyCommand)), QString::fromUtf8("Пустая команда."));
    // A sentence without a Russian line stays English rather than taking the German one.
    QCOMPARE(model::LnStr(text(errors::kNameIsEmpty)), text(errors::kNameIsEmpty));
    // The language belongs to the whole program and not to a window; left at Russian it would
    // reach the slots that follow.
    studio::ApplyStudioLanguage(-1);
  }

  // Every text the windows show, and every text the code hands to the translation, has its
  // German text, but for those that are the same in German.
  void everyTextIsGerman() {
    // Texts spelt alike in both languages. Without this list they would be reported as missing,
    // because an untranslated text is recognised by its unchanged wording.
    const std::set<QString> same{"OK",       "Filter",  "Designer",    "Infos",           "Host",          "Port",
                                 "TLS",      "Test",    "Studio",      "Calverin Studio", "Version 3.9.0", "Zelq",
                                 "Name",     "Deutsch", "Parameter 1", "Parameter 2",     "Parameter 3",   "Text",
                                 "Standard", "in",      "Dimension",   "Format",          "System",        "Container"};
    const std::string ini = (FHome.path() + "/config/CalverinStudio/CalverinStudio.ini").toStdString();
    // Collects the texts of the main window and its dialogs in one language. The index is written
    // before the window is built, since the window reads it only at its start.
    auto texts = [&](int iLanguage) {
      client::TIniStore store;
      store.LoadFile(ini);
      store.WriteInteger("Settings\\Language", "Index", iLanguage);
      store.SaveFile(ini);
      model::TRecordingPrompt prompt;
      studio::TWinStartForm w(Arguments(e2e::kSysPassword), &prompt);
      std::map<QString, QString> all = widgets::testing::ShownTexts(w);
      // The dialogs are created with the window as parent and are deleted with it, so the bare
      // "new" needs no counterpart. The map keeps only strings and can be returned after that.
      auto merge = [&all](QWidget* iDialog) { widgets::testing::MergeShownTexts(all, iDialog); };
      merge(new studio::TWinLogonForm(w.Globals(), &w));
      merge(new widgets::TPasswordDialog(w.Globals().Session, prompt, "WinEditPasswordForm", &w));
      auto frame = studio::NewStudioFrame();
      {
        auto* infos = new inspector::TEditorStringsForm(inspector::dpStudio, prompt, &w);
        // Fills the editor for the "Infos" property, so it is compared in the state a user sees
        // and not as an empty shell.
        infos->LoadStrings(model::TInspectorTarget(frame.get()), "Infos", nullptr, false);
        merge(infos);
      }
      merge(new widgets::TAboutDialog("WinAboutForm", "Calverin Studio", &w));
      merge(new studio::TWinTestForm(&w));
      // The worksheet windows.
      const files::TFilesRules rules = studio::StudioFileRules();
      merge(new files::TOpenFileDialog(rules, {}, &w));
      merge(new files::TSaveFileDialog(rules, {}, &w));
      merge(new files::TRenameFileDialog(rules, {}, "DatabaseRenameFileForm", &w));
      merge(new dialogs::TObjectsWindow(studio::StudioObjectsRules({}, nullptr, {}, {}, {}), &w));
      merge(new studio::TDesignLoadSettingsForm({}, &w));
      merge(new studio::TDesignSaveSettingsForm({}, &w));
      merge(new studio::TCommandPreviewForm({}, &prompt, "Sys", &w));
      return all;
    };
    const auto english = texts(-1);
    const auto german = texts(0);
    // Compares the two collections entry by entry and, through the two source folders, covers
    // texts that are passed to the translation but shown in no window here.
    const QStringList missing =
        widgets::testing::MissingGerman(english, german, same, {ZELQ_SOURCE_DIR "/common", ZELQ_SOURCE_DIR "/studio"});
    // The language and the settings are restored before the result is checked: a failing QVERIFY2
    // returns at once, and the later slots would then run in German.
    studio::ApplyStudioLanguage(-1);
    client::TIniStore store;
    store.LoadFile(ini);
    store.DeleteKey("Settings\\Language", "Index");
    store.SaveFile(ini);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  // A window that goes while its session is open ends the session without serving the events
  // still waiting for it (its start, here) on a window half gone.
  void aWindowLeftLoggedOnEndsItsSessionAtOnce() {
    model::TRecordingPrompt prompt;
    auto w = std::make_unique<studio::TWinStartForm>(Arguments(e2e::kSysPassword), &prompt);
    // Logged on by hand and never given a turn of the event loop, so the events posted for the
    // window's start are still waiting when it is destroyed.
    widgets::testing::ApplyCase(*w, {"a designer", true, true, true, false, "Anna", ""});
    // The prompt was declared first and is still alive here, so a message raised by the destructor
    // would be recorded.
    w.reset();
    QVERIFY(prompt.Messages.isEmpty());
  }

  void uiTestModeDrivesTheLogon() {
    QProcess studio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child process run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Home, settings and data folders of its own keep this run from reading or changing the
    // settings the other slots use.
    env.insert("HOME", FHome.path() + "/ui");
    env.insert("XDG_CONFIG_HOME", FHome.path() + "/ui/config");
    env.insert("XDG_DATA_HOME", FHome.path() + "/ui/data");
    studio.setProcessEnvironment(env);
    // No password on the command line, because the test types it into the window.
    QStringList args = Arguments("");
    args.prepend("--ui-test");
    studio.start(ZELQ_STUDIO_PATH, args);
    QVERIFY(studio.waitForStarted());
    // One line out, one line of JSON back. The wait ends after at most 300 rounds of 100 ms; if
    // nothing came, the empty line parses to an empty object, whose "ok" reads as false, so a
    // hanging studio shows up as a failed check.
    auto ask = [&](const QString& iCommand) {
      studio.write((iCommand + "\n").toUtf8());
      for (int i = 0; i < 300 && !studio.canReadLine(); ++i) studio.waitForReadyRead(100);
      return QJsonDocument::fromJson(studio.readLine()).object();
    };
    // The log-on window comes up by itself.
    QJsonObject answer;
    // Right after the start the window may not be there yet and the command is refused, so it is
    // repeated up to a hundred times with a pause in between.
    for (int i = 0; i < 100; ++i) {
      answer = ask("type WinLogonForm/EditPassword " + QString(e2e::kSysPassword));
      if (answer.value("ok").toBool()) break;
      QTest::qWait(100);
    }
    QVERIFY2(answer.value("ok").toBool(), qPrintable(QJsonDocument(answer).toJson()));
    QVERIFY(ask("click WinLogonForm/ButtonOK").value("ok").toBool());
    const QJsonObject tree = ask("tree");
    QVERIFY(tree.value("ok").toBool());
    const QByteArray text = QJsonDocument(tree).toJson(QJsonDocument::Compact);
    // The first form needs name and text side by side in the compact JSON; the second accepts the
    // status text wherever it stands in the tree.
    QVERIFY2(
        text.contains(
            QString("\"name\":\"LabelStatus\",\"text\":\"Sys@127.0.0.1:%1/Demo\"").arg(FServer->Port()).toUtf8()) ||
            text.contains(QString("Sys@127.0.0.1:%1/Demo").arg(FServer->Port()).toUtf8()),
        text.left(2000).constData());
    // What was sent, secrets masked.
    const QByteArray sent = QJsonDocument(ask("sent")).toJson(QJsonDocument::Compact);
    // The request log keeps the user and the database readable, but has stars in place of the
    // password. The next check looks for the password in the whole answer.
    QVERIFY2(sent.contains("[\"CONNECT\",\"USER=Sys\",\"PASSWORD=***\",\"DATABASE=Demo\"]"), sent.constData());
    QVERIFY(!sent.contains(e2e::kSysPassword));
    // A command that opens a message box answers first; the next ones drive the box.
    QVERIFY(ask("trigger MenuDatabaseSave").value("ok").toBool());
    QByteArray boxes;
    // The box opens after the trigger has been answered, so the tree is asked for again until the
    // box appears, at most fifty times. The same is done below until it has gone.
    for (int i = 0; i < 50 && !boxes.contains("WinAskForm"); ++i)
      boxes = QJsonDocument(ask("tree")).toJson(QJsonDocument::Compact);
    QVERIFY2(boxes.contains("Save \\\"Demo\\\" database?"), boxes.left(3000).constData());
    QVERIFY(ask("key WinAskForm Escape").value("ok").toBool());  // No
    for (int i = 0; i < 50 && boxes.contains("WinAskForm"); ++i)
      boxes = QJsonDocument(ask("tree")).toJson(QJsonDocument::Compact);
    QVERIFY(!boxes.contains("WinAskForm"));
    const QString shot = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/studio/UiTestLoggedOn.png";
    // The picture is saved by the child process, so its folder, the one SaveShot uses, is created
    // here first.
    QDir().mkpath(QFileInfo(shot).path());
    QVERIFY(ask("grab WinStartForm " + shot).value("ok").toBool());
    QVERIFY(ask("quit").value("ok").toBool());
    // The quit command is answered before the process ends, so its end is awaited separately; exit
    // code 0 shows an orderly finish.
    QVERIFY(studio.waitForFinished(20000));
    QCOMPARE(studio.exitCode(), 0);
  }

  // Runs the studio three times without a user and reads the log it leaves. The runs share one
  // log, so the later checks count on what the earlier ones wrote.
  void batchRunWritesItsLog() {
    QProcess studio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", FHome.path() + "/batch");
    env.insert("XDG_CONFIG_HOME", FHome.path() + "/batch/config");
    env.insert("XDG_DATA_HOME", FHome.path() + "/batch/data");
    studio.setProcessEnvironment(env);
    const QString logs = FHome.path() + "/batch/data/CalverinStudio/Log";
    // One run; the whole day's log of the database afterwards, or the reason there is none.
    auto run = [&](const QStringList& iArguments) -> QByteArray {
      studio.start(ZELQ_STUDIO_PATH, iArguments);
      if (!studio.waitForFinished(60000) || studio.exitCode() != 0) return "(the run did not end with 0)";
      // The log's name holds the database and the day, so repeated runs append to one file. With
      // none or several, a name that can't be opened is used and "(no log)" comes back.
      const QStringList files = QDir(logs).entryList({"Log_Demo_*.txt"});
      QFile log(logs + "/" + (files.size() == 1 ? files[0] : "(not one log)"));
      return log.open(QIODevice::ReadOnly) ? log.readAll() : "(no log)";
    };
    QStringList args = Arguments(e2e::kSysPassword);
    // A script but no worksheet to look for it in: the run has to say so in its log and still
    // finish with exit code 0.
    args << "BATCH=True"
         << "SCRIPT=Nothing";
    const QByteArray bytes = run(args);
    // The byte order mark stands once at the very start of the file; the asterisk after it also
    // ends the last hex escape.
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF*** Start: "), bytes.constData());
    QVERIFY(bytes.contains("[Connection]\r\n  User=Sys\r\n"));
    QVERIFY(bytes.contains("  Script=Nothing\r\n"));
    QVERIFY(!bytes.contains(e2e::kSysPassword));
    QVERIFY(bytes.contains("[Message]\r\n  No worksheet.\r\n*** End: "));
    // A refused log-on is logged, and the run still ends in order.
    args.replaceInStrings(QString("PASSWORD=") + e2e::kSysPassword, "PASSWORD=wrong");
    const QByteArray again = run(args);
    QVERIFY2(again.contains("[Message]\r\n  Error: "), again.constData());
    QVERIFY(again.endsWith(" ***\r\n"));
    // Two ends in the file: the second run was appended, and the refused log-on did not cut its
    // log short.
    QCOMPARE(again.count("*** End: "), 2);
    // With a start worksheet the script is looked for among its components.
    args.replaceInStrings("PASSWORD=wrong", QString("PASSWORD=") + e2e::kSysPassword);
    // Replaces the quoted entry exactly as Arguments writes it. "Sales" is the worksheet the
    // log-on scenario stored on the server, so this part needs that slot to have run before.
    args.replaceInStrings("\"WORKSHEET=\"", "WORKSHEET=Sales");
    const QByteArray third = run(args);
    // Cuts out the last run, so the messages of the first two can't satisfy the check.
    const QByteArray last = third.mid(third.lastIndexOf("*** Start: "));
    QVERIFY2(last.contains("  Worksheet=Sales\r\n  Script=Nothing\r\n[Message]\r\n  Script not found.\r\n*** End: "),
             last.constData());
    QCOMPARE(third.count("*** End: "), 3);
  }
};

// Creates the application object the widgets need and runs the slots. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(StudioTest)
#include "StudioTest.moc"
