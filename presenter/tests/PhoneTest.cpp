// The presenter in its phone form factor: the form factor from the command line, the one-column
// phone layout of a worksheet, the filter panel's rules, and the phone main window with its tool
// bar, keys, panel presenter and phone windows against a real server. Pictures under
// screenshots/phone (x2 at twice the size).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include "E2E.h"
#include "Grid/Grid.h"
#include "PresenterSettings.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Requests.h"
#include "zelq/model/Language.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/presenter/AppLoadFileForm.h"
#include "zelq/presenter/AppLogonForm.h"
#include "zelq/presenter/AppSettingsForm.h"
#include "zelq/presenter/PhoneLayout.h"
#include "zelq/presenter/PresenterWindows.h"

using namespace zelq;

namespace {

// A file that cannot be opened gives a null string instead of a failure, so a wrong path only
// shows in what the caller does with the text.
QString ReadText(const QString& iPath) {
  QFile f(iPath);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The folder is created on each call, so pictures can be saved without any set-up by the tests.
// The temporary folder is used when the environment variable is not set.
QString Shots() {
  const QString folder = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots");
  QDir().mkpath(folder);
  return folder;
}

// Pending events run first, so that layouts and repaints still queued are in the picture. The
// result of saving is not checked: a picture that cannot be written fails no test.
void Shoot(QWidget& iWidget, const QString& iName) {
  QApplication::processEvents();
  iWidget.grab().save(Shots() + "/" + iName + ".png");
}

// A worksheet of the presenter read from its text.
std::unique_ptr<model::TFrame> Read(const QString& iText) {
  auto f = presenter::NewPresenterFrame();
  // The frame takes its name from the second word of the text, up to a colon: a text starting
  // "object Start: X" would give "Start". It is set before the text is read into the frame.
  f->SetName(iText.section(' ', 1, 1).section(':', 0, 0));
  // Text that does not parse gives null, which callers check with QVERIFY. The move is needed
  // because a unique_ptr cannot be copied out of the conditional expression.
  return f->FromText(iText) ? std::move(f) : nullptr;
}

// Writes each row as style and value, such as "ssAbsolute:32", so that a whole grid compares as
// one list and a failure shows the row that differs. Whole numbers print without decimals.
QStringList RowsOf(model::TComponent& iGrid) {
  QStringList rows;
  for (const QVariant& r : iGrid.Value("RowCollection").toList())
    rows << r.toMap().value("SizeStyle").toString() + ":" + QString::number(r.toMap().value("Value").toDouble());
  return rows;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first and
// cleanupTestCase last. The tests share one server and one settings file below FHome, so a test
// that opens a main window writes the settings it needs first.
class PhoneTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  // Started in initTestCase and stopped in cleanupTestCase. Being declared after FHome, it would
  // also be destroyed before the temporary folder goes.
  std::unique_ptr<e2e::TServerProcess> FServer;

  // iPhone is the stored setting that asks for the one-column layout. It is separate from
  // TFormFactor::Phone, which selects the phone window: landscapePhoneShowsThePanelBeside has the
  // second without the first. Call this before creating the window. A failing QVERIFY in here
  // leaves only this helper, so the calling test runs on, though marked as failed.
  void WriteSettings(bool iPhone, const char* iUser = "Sys") {
    client::TIniStore s = presenter::test::LogOnSettings(FServer->Port(), iUser, "Start");
    s.WriteBool("Connection", "Phone", iPhone);
    QVERIFY(presenter::test::WriteSettings(FHome.path() + "/data", s));
  }

  // A phone main window logged on as Sys through its phone log-on window.
  std::unique_ptr<presenter::TStartForm> LoggedOnPhone(model::TRecordingPrompt& iPrompt, QSize iScreen = {480, 854},
                                                       bool iShoot = false) {
    presenter::TFormFactor phone;
    phone.Phone = true;
    phone.Screen = iScreen;
    // The window gets the address of the caller's prompt, so the prompt has to be declared before
    // the window and outlive it.
    auto w = std::make_unique<presenter::TStartForm>(&iPrompt, phone);
    w->show();
    // The log-on window appears some time after show, so it is waited for. A timeout here or below
    // returns null, and the caller's QVERIFY turns that into a failure.
    if (!QTest::qWaitFor([&] { return w->LogonDialog() != nullptr; })) return nullptr;
    widgets::TLogonDialog* logon = w->LogonDialog();
    if (iShoot) {
      QTest::qWait(50);
      Shoot(*logon, "phone-logon");
    }
    logon->EditPassword->setText(e2e::kSysPassword);
    QTest::mouseClick(logon->ButtonOK, Qt::LeftButton);
    // A focused frame means more than a successful log-on: the start worksheet is open as well,
    // which the callers rely on when they take FocusedFrame without a check.
    if (!QTest::qWaitFor([&] { return w->Tabs()->FocusedFrame() != nullptr; })) return nullptr;
    QTest::qWait(50);
    return w;
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    // The variables are set before the server or any window is created, so that settings and data
    // go to the temporary folder and not to the home of whoever runs the tests.
    qputenv("HOME", FHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (FHome.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (FHome.path() + "/data").toUtf8());
    // Fixes the default locale, so that number formats do not depend on the machine.
    QLocale::setDefault(QLocale::c());
    e2e::TServerOptions options;
    options.Databases = {"Demo"};
    FServer = std::make_unique<e2e::TServerProcess>(options);
    client::TConnection c = FServer->Connection();
    QVERIFY(FServer->Connect(c, "Sys", e2e::kSysPassword, "Demo"));
    // These two files are all that this set-up stores on the server, and phoneMainWindow counts on
    // them: "App\Start" is the start worksheet, and "App\Tour\Plain" gives the open window a
    // folder with exactly one entry.
    for (const auto& [file, path] : std::vector<std::pair<std::string, QString>>{
             {"App\\Start", ZELQ_SOURCE_DIR "/demo/Files/App/Start"},
             {"App\\Tour\\Plain", ZELQ_SOURCE_DIR "/tests/data/worksheets/presenter/Start.txt"}}) {
      // A new command is made for each file, and the server's error text becomes the failure
      // message.
      client::TCommand set(c, true);
      QVERIFY2(set.Run(client::SetFileRequest(file, ReadText(path).toStdString())), set.Error().c_str());
    }
    client::TCommand(c, true).Run("DISCONNECT");
  }
  void cleanupTestCase() { FServer.reset(); }

  void formFactorFromTheCommandLine() {
    // Arguments and environment on the left, the expected result on the right. Names and the "x"
    // between the sizes are read without regard to case. A screen that is too small, too large or
    // lacks a number falls back to 480x854 as a whole: "99999x800" does not keep its 800. An
    // unknown form factor counts as desktop.
    const struct {
      QStringList Arguments;
      QString Environment;
      bool Phone;
      QSize Screen;
    } cases[] = {
        {{}, "", false, {480, 854}},
        {{"--form-factor=phone"}, "", true, {480, 854}},
        {{}, "phone", true, {480, 854}},
        {{"--form-factor=desktop"}, "phone", false, {480, 854}},  // the argument wins
        {{"--form-factor=Phone", "--phone-screen=720x1280"}, "", true, {720, 1280}},
        {{"--form-factor=phone", "--phone-screen=854X480"}, "", true, {854, 480}},
        {{"--form-factor=phone", "--phone-screen=9x9"}, "", true, {480, 854}},
        {{"--form-factor=phone", "--phone-screen=480x"}, "", true, {480, 854}},
        {{"--form-factor=phone", "--phone-screen=99999x800"}, "", true, {480, 854}},
        {{"--form-factor=tablet"}, "", false, {480, 854}},
    };
    for (const auto& c : cases) {
      const presenter::TFormFactor f = presenter::ParseFormFactor(c.Arguments, c.Environment);
      QCOMPARE(f.Phone, c.Phone);
      QCOMPARE(f.Screen, c.Screen);
    }
  }

  void phoneLayoutMakesOneColumn() {
    const QSize screen(480, 854);
    auto frame = Read(ReadText(ZELQ_SOURCE_DIR "/demo/Files/App/Start"));
    QVERIFY(frame);
    // Heights are shares of the screen's shorter side: a label takes 0.2 of 480, which is 96. They
    // are measured before the layout is built, because building it removes GridWorksheet.
    QCOMPARE(presenter::PhoneRowHeight(*frame->FindComponent("LabelTitle"), screen), 96);
    QCOMPARE(presenter::PhoneRowHeight(*frame->FindComponent("GridWorksheet"), screen), 192);
    QCOMPARE(presenter::PhoneRowHeight(*frame->FindComponent("TabControlTour"), screen), 336);
    // With the screen on its side the label still gets 96, as the shorter side is again 480; a
    // share of the width would give about 171.
    QCOMPARE(presenter::PhoneRowHeight(*frame->FindComponent("LabelTitle"), {854, 480}), 96);
    // Changes the frame in place and returns true when it did. The old grid is gone afterwards,
    // and its components hang below a new scroll box.
    QVERIFY(presenter::BuildPhoneLayout(*frame, screen));
    QVERIFY(!frame->FindComponent("GridWorksheet"));
    model::TComponent* box = frame->FindComponent("VertScrollBox");
    QVERIFY(box && box->ParentComponent() == frame.get());
    QCOMPARE(box->Value("Align").toString(), QString("alClient"));
    auto* grid = qobject_cast<components::TIntGrid*>(box->Children().at(0));
    QVERIFY(grid);
    QCOMPARE(grid->Value("Align").toString(), QString("alMostTop"));
    QCOMPARE(grid->Value("Margins.Left").toLongLong(), 32);
    QCOMPARE(grid->Value("Margins.Right").toLongLong(), 32);
    QCOMPARE(grid->ColumnCount(), 1);
    // Line, component, line, ... and a line at the end; the buttons' grid takes 0.4 of 480, the
    // tab control 0.7.
    QCOMPARE(RowsOf(*grid),
             (QStringList{"ssAbsolute:32", "ssAbsolute:96", "ssAbsolute:32", "ssAbsolute:96", "ssAbsolute:32",
                          "ssAbsolute:96", "ssAbsolute:32", "ssAbsolute:96", "ssAbsolute:32", "ssAbsolute:192",
                          "ssAbsolute:32", "ssAbsolute:336", "ssAbsolute:32"}));
    // The grid's height has to be the sum of its rows: 224 for seven lines, 384 for four labels,
    // then 192 and 336, together 1136. That is more than the screen's 854, hence the scroll box
    // around it.
    QCOMPARE(grid->Value("Height").toLongLong(), 7 * 32 + 4 * 96 + 192 + 336);
    QStringList order;
    // Walks the grid's own collection, which gives the order on the screen. Each entry must name a
    // component that exists and whose parent is the new grid, so one moved only in the collection
    // would be noticed.
    for (const QVariant& item : grid->Value("ControlCollection").toList()) {
      const QString name = item.toMap().value("Control").toString();
      model::TComponent* c = frame->FindComponent(name);
      QVERIFY2(c && c->ParentComponent() == grid, qPrintable(name));
      // Lines are recognised by class and noted as "line", so the expected order does not depend
      // on the names generated for them.
      order << (c->ClassName() == "TIntLine" ? QString("line") : name);
      if (c->ClassName() == "TIntLine") {
        QCOMPARE(c->Value("LineType").toString(), QString("Bottom"));
        QCOMPARE(c->Value("Align").toString(), QString("alClient"));
      } else {
        // Components bring no margins of their own: the space between them comes from the rows
        // holding the lines.
        QVERIFY(!c->Value("Margin").toBool());
        QCOMPARE(c->Value("Margins.Top").toLongLong(), 0);
      }
    }
    QCOMPARE(order, (QStringList{"line", "LabelTitle", "line", "LabelWelcome", "line", "LabelData", "line", "LabelNext",
                                 "line", "GridButtons", "line", "TabControlTour", "line"}));
    // The text of the phone's worksheet reads back as it was written.
    const QString text = frame->ToText();
    auto again = Read(text);
    QVERIFY(again);
    QCOMPARE(again->ToText(), text);
    // The picture of the worksheet as the phone shows it: upright, the panel hidden.
    presenter::TidyPhonePanel(*frame);
    // The height passed is the screen less the 48 of the tool bar, so 480x806. That is higher than
    // wide: the panel is hidden and offered through More, and Sizes is off.
    const presenter::TPanelButtons buttons = presenter::CheckPanel(*frame, {screen.width(), screen.height() - 48});
    QVERIFY(buttons.More && !buttons.Sizes);
    widgets::TWorksheetView view(*frame, presenter::PresenterGui());
    view.resize(screen.width(), screen.height() - 48);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    Shoot(view, "phone-layout-worksheet");

    // A grid with one component keeps the layout; so does a worksheet without a grid.
    auto single = presenter::NewPresenterFrame();
    presenter::InitWorksheet(*single, 1, 2);
    auto* cell = single->CreateComponent("TIntLabel", *single->FindComponent("GridWorksheet"));
    // Creating the component with the grid as parent does not place it in a cell here; the entry
    // in the collection does. This one names neither column nor row.
    single->FindComponent("GridWorksheet")
        ->SetValue("ControlCollection", QVariantList{QVariantMap{{"Control", cell->Name()}}});
    // The text is taken before the call to show that a refused layout leaves the worksheet exactly
    // as it was, not half converted.
    const QString before = single->ToText();
    QVERIFY(!presenter::BuildPhoneLayout(*single, screen));
    QCOMPARE(single->ToText(), before);
    auto empty = presenter::NewPresenterFrame();
    // InitWorksheet was not called for this frame, so it has no GridWorksheet to convert.
    QVERIFY(!presenter::BuildPhoneLayout(*empty, screen));

    // A component spanning cells is taken once, at its first cell.
    auto spans = presenter::NewPresenterFrame();
    presenter::InitWorksheet(*spans, 2, 2);
    model::TComponent* g = spans->FindComponent("GridWorksheet");
    auto* wide = spans->CreateComponent("TIntButton", *g, "Wide");
    auto* right = spans->CreateComponent("TIntLabel", *g, "Right");
    auto* left = spans->CreateComponent("TIntLabel", *g, "Left");
    // The entries are deliberately out of order. A missing column or row counts as 0, so Wide is
    // at row 0, Left at row 1 column 0 and Right at row 1 column 1. Taken row by row this gives
    // Wide, Left, Right, whatever the order in the collection.
    g->SetValue("ControlCollection", QVariantList{QVariantMap{{"Control", right->Name()}, {"Column", 1}, {"Row", 1}},
                                                  QVariantMap{{"Control", wide->Name()}, {"ColumnSpan", 2}},
                                                  QVariantMap{{"Control", left->Name()}, {"Row", 1}}});
    QVERIFY(presenter::BuildPhoneLayout(*spans, screen));
    QStringList taken;
    for (const QVariant& item :
         spans->FindComponent("VertScrollBox")->Children().at(0)->Value("ControlCollection").toList())
      if (!item.toMap().value("Control").toString().startsWith("Line"))
        taken << item.toMap().value("Control").toString();
    QCOMPARE(taken, (QStringList{"Wide", "Left", "Right"}));
  }

  void filterPanelOnPhones() {
    // A new worksheet's panel holds a grid alone: it goes with its splitter.
    auto fresh = presenter::NewPresenterFrame();
    presenter::InitWorksheet(*fresh, 1, 1);
    presenter::TidyPhonePanel(*fresh);
    QVERIFY(!fresh->FindComponent("FilterPanel") && !fresh->FindComponent("PanelSplitter"));
    // Without a panel there is nothing to open, so More stays off even on an upright screen.
    QCOMPARE(presenter::CheckPanel(*fresh, {480, 800}).More, false);
    // The demonstration's panel holds labels: it stays, beside a worksheet wider than high.
    auto frame = Read(ReadText(ZELQ_SOURCE_DIR "/demo/Files/App/Start"));
    frame->SetModifyRule([] { return false; });  // as a phone's worksheets have it
    presenter::TidyPhonePanel(*frame);
    model::TComponent* panel = presenter::FilterPanel(*frame);
    QVERIFY(panel && !frame->FindComponent("PanelSplitter"));
    // CheckPanel does more than answer: it also sets the panel's Visible property. More stands for
    // a panel hidden and opened on demand, Sizes for one shown beside the worksheet with a
    // changeable width.
    auto portrait = presenter::CheckPanel(*frame, {480, 800});
    QVERIFY(portrait.More && !portrait.Sizes && !panel->Value("Visible").toBool());
    // The same frame is checked again on purpose, as when a phone is turned: the panel hidden by
    // the call before has to come back.
    auto landscape = presenter::CheckPanel(*frame, {800, 480});
    QVERIFY(!landscape.More && landscape.Sizes && panel->Value("Visible").toBool());
    // The properties changed above would otherwise count as edits; the modify rule set on the
    // frame, which returns false, prevents that.
    QVERIFY(!frame->Modified());  // a phone marks nothing modified
  }

  void phoneMainWindow() {
    WriteSettings(true);
    model::TRecordingPrompt prompt;
    presenter::TFormFactor phone;
    phone.Phone = true;
    {
      // This first window lives in a block of its own, so it is destroyed before the second one
      // logs on with the same settings and prompt.
      presenter::TStartForm w(&prompt, phone);
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QCOMPARE(w.size(), QSize(480, 854));
      QVERIFY(w.Phone() && !w.menuBar()->isVisible() && !w.statusBar()->isVisible());
      auto* bar = w.PhoneToolBar();
      QCOMPARE(bar->height(), 48);
      QCOMPARE(bar->mapTo(&w, QPoint(0, 0)).y(), 0);
      for (QToolButton* b : {bar->ButtonSettings, bar->ButtonPanel, bar->ButtonPanelDec, bar->ButtonPanelInc,
                             bar->ButtonLogoff, bar->ButtonRefresh, bar->ButtonOpen, bar->ButtonClose})
        QCOMPARE(b->size(), QSize(48, 48));
      // Logged off: the settings button and the log-on button alone.
      QVERIFY(bar->ButtonSettings->isVisible() && !bar->ToolBarFile->isVisible());
      QVERIFY(bar->ButtonSettings->x() > w.width() / 2);
      QTRY_VERIFY(w.LogonDialog());
      auto* logon = qobject_cast<presenter::TAppLogonForm*>(w.LogonDialog());
      QVERIFY(logon && logon->objectName() == "AppLogonForm");
      // The window deletes itself when closed, so the logon pointer must not be used after Cancel
      // is clicked. That is why the later check asks the main window instead.
      QVERIFY(!logon->isModal() && logon->testAttribute(Qt::WA_DeleteOnClose));
      // The box shows the stored setting, which WriteSettings(true) switched on at the start of
      // this test.
      QVERIFY(logon->CheckPhone && logon->CheckPhone->isChecked());
      QVERIFY(!logon->ButtonRecent->isVisible());
      // Every control belongs to the window, the recent button it never lays out too, so that
      // closing it frees them all.
      for (QWidget* control : std::initializer_list<QWidget*>{logon->ButtonRecent, logon->ButtonOK, logon->ButtonCancel,
                                                              logon->CheckPhone})
        QVERIFY(logon->isAncestorOf(control));
      QCOMPARE(logon->ButtonOK->height(), 48);
      QVERIFY(logon->ButtonCancel->x() < logon->ButtonOK->x());
      QVERIFY(logon->CheckSavePassword->property("Switch").toBool());
      // The password is still to fill.
      QCOMPARE(logon->focusWidget(), logon->EditPassword);
      Shoot(*logon, "phone-logon");
      QTest::mouseClick(logon->ButtonCancel, Qt::LeftButton);
      QTRY_VERIFY(!w.LogonDialog());
      Shoot(w, "phone-main-window-logged-off");
    }

    auto w = LoggedOnPhone(prompt);
    QVERIFY(w);
    auto* bar = w->PhoneToolBar();
    QVERIFY(bar->ToolBarFile->isVisible() && bar->ButtonLogoff->isVisible() && bar->ButtonOpen->isVisible());
    QVERIFY(!w->Shell().DesignMode);
    // The start worksheet in one column (the Phone setting is on), its panel over it on demand.
    model::TFrame* frame = w->Tabs()->FocusedFrame();
    QVERIFY(frame->FindComponent("VertScrollBox") && !frame->FindComponent("GridWorksheet"));
    QVERIFY(!frame->FindComponent("PanelSplitter"));
    QCOMPARE(w->Tabs()->tabPosition(), QTabWidget::South);
    QVERIFY(!w->Tabs()->tabBar()->isVisible());  // one worksheet: no tab strip
    // The button follows the focused worksheet with a delay, so it is waited for. Once it shows,
    // the two size buttons can be checked directly.
    QTRY_VERIFY(bar->ButtonPanel->isVisible());
    QVERIFY(!bar->ButtonPanelDec->isVisible() && !bar->ButtonPanelInc->isVisible());
    Shoot(*w, "phone-main-window");
    // The Menu key opens the panel presenter, a click on the layer closes it.
    QTest::keyClick(w.get(), Qt::Key_Menu);
    QVERIFY(w->PanelPresenter()->Active());
    QWidget* panel = w->PanelPresenter()->PanelWidget();
    // The panel starts below the tool bar's 48 and is 0.7 of the width: 336 of 480. The layer
    // itself covers the whole window, tool bar included.
    QCOMPARE(panel->geometry(), QRect(0, 48, 336, 854 - 48));
    QCOMPARE(w->PanelPresenter()->geometry(), QRect(0, 0, 480, 854));
    Shoot(*w, "phone-panel-presenter");
    // The tool bar's buttons wait while it shows.
    QTest::mouseClick(bar->ButtonClose, Qt::LeftButton);
    QCOMPARE(w->Tabs()->count(), 1);
    // The point at x 450 is to the right of the 336 wide panel, so the click meets the bare layer.
    QTest::mouseClick(w->PanelPresenter(), Qt::LeftButton, {}, QPoint(450, 400));
    QVERIFY(!w->PanelPresenter()->Active());
    QTRY_VERIFY(bar->ButtonPanel->isVisible());
    QTest::mouseClick(bar->ButtonPanel, Qt::LeftButton);
    QVERIFY(w->PanelPresenter()->Active());
    // Back goes to the panel first while it shows: it closes that and leaves the worksheet open.
    QTest::keyClick(w.get(), Qt::Key_Back);
    QVERIFY(!w->PanelPresenter()->Active());

    // The open window lists the folder of the focused worksheet, "App" at the top.
    QTest::mouseClick(bar->ButtonOpen, Qt::LeftButton);
    auto* open = w->findChild<presenter::TAppLoadFileForm*>("AppLoadFileForm");
    QVERIFY(open && open->isVisible() && !open->isModal());
    QStringList entries;
    for (const auto& e : open->Entries) entries << (e.Folder ? "[" + e.Name + "]" : e.Name);
    // Folders come in brackets and after the files here, so row 0 is the worksheet and row 1 the
    // folder. The choices below depend on these positions.
    QCOMPARE(entries, (QStringList{"Start", "[Tour]"}));
    QCOMPARE(open->EditPath->text(), QString());
    QVERIFY(!open->ButtonRoot->isVisible());
    open->Back();  // at the top: nothing changes
    QCOMPARE(open->Folders, QStringList());
    Shoot(*open, "phone-open-window");
    // With nothing chosen DoOK returns false, leaves the window open and reports through the
    // prompt. Taking the message off the list keeps it from being mistaken for a later one.
    QVERIFY(!open->DoOK());
    QCOMPARE(prompt.Messages.takeLast(), QString("Nothing selected."));
    // Choosing a folder's row enters it at once, while choosing a worksheet's row only selects it
    // until DoOK.
    open->ChooseRow(1);
    QCOMPARE(open->Folders, QStringList{"Tour"});
    QCOMPARE(open->EditPath->text(), QString("Tour"));
    QCOMPARE(open->Entries.size(), std::size_t(1));
    open->ChooseRow(0);
    // A successful DoOK ends with the window deleted. The guard turns null when that happens,
    // whereas the plain open pointer would dangle, so it is set up before the call.
    QPointer<QDialog> guard(open);
    QVERIFY(open->DoOK());
    QTRY_VERIFY(!guard);
    QTRY_COMPARE(w->Tabs()->count(), 2);
    // The name is relative to the "App" folder, although the file was stored as "App\Tour\Plain".
    QCOMPARE(w->Tabs()->FocusedFrame()->FileName(), QString("Tour\\Plain"));
    QVERIFY(w->Tabs()->tabBar()->isVisible());
    Shoot(*w, "phone-two-worksheets");
    // Back closes the worksheet; at the start worksheet of a designer too; then it logs off.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(w->Tabs()->count(), 1);
    QVERIFY(!w->Tabs()->tabBar()->isVisible());

    // The settings window: no password row for Sys; a language counts at once.
    QTest::mouseClick(bar->ButtonSettings, Qt::LeftButton);
    auto* settings = w->findChild<presenter::TAppSettingsForm*>("AppSettingsForm");
    QVERIFY(settings && settings->isVisible());
    QCOMPARE(settings->size(), QSize(328, 544));
    // The button is not created at all for this user, so the pointer is null; code using it has to
    // check.
    QVERIFY(!settings->ButtonChange);
    QCOMPARE(settings->LabelVersion->text(), QString("Version 3.9.0"));
    Shoot(*settings, "phone-settings");
    settings->ComboLanguage->setCurrentIndex(1);
    QCOMPARE(model::Languages().ID(), QString("DE"));
    // The label no longer shows the English text, so the language was switched in the open window
    // without a restart.
    QVERIFY(settings->LabelInfo->text() != "A restart of the app is required to activate the language.");
    client::TIniStore store;
    // The file is read back before OK is clicked, which shows that the choice is stored as soon as
    // it is made.
    store.LoadFile(presenter::test::SettingsFile(FHome.path() + "/data").toStdString());
    QCOMPARE(QString::fromStdString(store.ReadString("StartForm", "Language", "")), QString("DE"));
    Shoot(*settings, "phone-settings-de");
    // The language is shared by the whole process, so it is set back to English for the rest of
    // this test and the tests after it.
    settings->ComboLanguage->setCurrentIndex(0);
    QCOMPARE(model::Languages().ID(), QString("EN"));
    QTest::mouseClick(settings->ButtonOK, Qt::LeftButton);

    // Each Back undoes one level: this one closes the last worksheet while the window stays logged
    // on, and the next one ends the connection.
    QTest::keyClick(w.get(), Qt::Key_Back);
    QCOMPARE(w->Tabs()->count(), 0);
    QTRY_VERIFY(!bar->ButtonPanel->isVisible());
    QTest::keyClick(w.get(), Qt::Key_Back);
    QVERIFY(!w->Shell().Connection.Active());
    QVERIFY(!bar->ToolBarFile->isVisible());
  }

  void landscapePhoneShowsThePanelBeside() {
    // The setting is off this time but the window is still the phone's, so tool bar and keys are
    // as before while the worksheet keeps its own layout.
    WriteSettings(false);
    model::TRecordingPrompt prompt;
    auto w = LoggedOnPhone(prompt, {854, 480});
    QVERIFY(w);
    auto* bar = w->PhoneToolBar();
    model::TFrame* frame = w->Tabs()->FocusedFrame();
    // Without the Phone setting the layout stays; the panel stands beside the worksheet.
    QVERIFY(frame->FindComponent("GridWorksheet"));
    model::TComponent* panel = presenter::FilterPanel(*frame);
    QTRY_VERIFY(bar->ButtonPanelDec->isVisible() && bar->ButtonPanelInc->isVisible());
    QVERIFY(!bar->ButtonPanel->isVisible() && panel->Value("Visible").toBool());
    Shoot(*w, "phone-landscape");
    // Each click changes the width by 50: from 250 down to 200, then twice up to 300.
    QCOMPARE(panel->Value("Width").toLongLong(), 250);
    QTest::mouseClick(bar->ButtonPanelDec, Qt::LeftButton);
    QCOMPARE(panel->Value("Width").toLongLong(), 200);
    QTest::mouseClick(bar->ButtonPanelInc, Qt::LeftButton);
    QTest::mouseClick(bar->ButtonPanelInc, Qt::LeftButton);
    QCOMPARE(panel->Value("Width").toLongLong(), 300);
    QVERIFY(!frame->Modified());
    // The Menu key does nothing without the More button; Back closes the start worksheet of a
    // designer.
    QVERIFY(!w->MenuKey());
    QVERIFY(w->BackKey());
    QCOMPARE(w->Tabs()->count(), 0);
  }
};

// Provides main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PhoneTest)
#include "PhoneTest.moc"
