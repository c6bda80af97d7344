// The roads a user takes to the windows of both programs, driven from outside (--ui-test)
// against the demonstration database: the start worksheets again with their buttons set to
// other actions, each button pressed and its window read (caption, rows, the requests it sent)
// and answered, on a desktop and on a phone; the menus' small windows; the studio's filter kinds
// dropped from the palette and its input tree typed into; Calverin's editors, customize windows,
// inspector and files pane. What each answer changes is read back from the windows, the server
// or the disk. Pictures under screenshots/roads.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Requests.h"

using namespace zelq;
using namespace designer::test;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()) + "/roads";
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// What a button is set to: the caption shown, the action and its first parameter.
struct TButtonSetting {
  QString Name, Caption, Action, Parameter1;
};

// The worksheet text with each named button's body replaced by the setting's lines (and
// iExtra, such as the caption-replacing switch); iCaptionKey is "Caption" in the studio,
// "Text" in the presenter. Empty when a button is missing.
QString WithButtons(QString iText, const std::vector<TButtonSetting>& iButtons, const QString& iCaptionKey,
                    const QString& iExtra) {
  const QString eol = iText.contains("\r\n") ? "\r\n" : "\n";
  for (const TButtonSetting& b : iButtons) {
    const qsizetype at = iText.indexOf("object " + b.Name + ": TIntButton");
    if (at < 0) return {};
    const qsizetype lineStart = iText.lastIndexOf('\n', at) + 1;
    const QString indent = iText.mid(lineStart, at - lineStart);
    const qsizetype bodyStart = iText.indexOf('\n', at) + 1;
    const qsizetype end = iText.indexOf(eol + indent + "end", bodyStart - 1);
    if (bodyStart <= 0 || end < 0) return {};
    QStringList lines{"Align = alClient", iCaptionKey + " = '" + b.Caption + "'", "Action = " + b.Action};
    if (!b.Parameter1.isEmpty()) lines << "Parameter1 = '" + b.Parameter1 + "'";
    if (!iExtra.isEmpty()) lines << iExtra;
    for (QString& l : lines) l.prepend(indent + "  ");
    iText.replace(bodyStart, end - bodyStart, lines.join(eol));
  }
  return iText;
}

// The window of that name is open (a top-level window of the tree), within about ten seconds.
bool Opened(TUiProcess& iProgram, const QString& iWindow) {
  for (int i = 0; i < 100; ++i) {
    for (const QJsonValue& w : iProgram.Ask("tree").value("windows").toArray())
      if (w.toObject().value("name").toString() == iWindow && w.toObject().value("visible").toBool()) return true;
    QTest::qWait(100);
  }
  return false;
}

bool Closed(TUiProcess& iProgram, const QString& iWindow) {
  for (int i = 0; i < 100; ++i) {
    bool open = false;
    for (const QJsonValue& w : iProgram.Ask("tree").value("windows").toArray())
      open = open || (w.toObject().value("name").toString() == iWindow && w.toObject().value("visible").toBool());
    if (!open) return true;
    QTest::qWait(100);
  }
  return false;
}

// A number as the grids show it ("1,234"); 0 when it is none.
double Number(QString iText) { return iText.remove(',').toDouble(); }

// One button's road: the button pressed, the window it opens (with its caption), what the
// window shows and sends checked, and the window answered.
struct TRoad {
  QString Button, Window, Caption;
  std::function<void(TUiProcess&, const QByteArray& iSent)> Drive;
};

}  // namespace

class RoadsUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  QString Home(const QString& iName) {
    const QString home = FRoot.path() + "/" + iName;
    QDir().mkpath(home + "/data/CalverinApp");
    return home;
  }

  // A program's demonstration start worksheet stored again as iName, changed by iChange.
  bool PutWorksheet(const QString& iFolder, const QString& iName, const std::function<QString(QString)>& iChange) {
    QFile start(ZELQ_DEMO_SOURCE_DIR "/Files/" + iFolder + "/Start");
    if (!start.open(QIODevice::ReadOnly)) return false;
    const QString text = iChange(QString::fromUtf8(start.readAll()));
    if (text.isEmpty()) return false;
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Demo", "vuro", "Demo")) return false;
    client::TCommand set(c, true);
    const bool ok = set.Run(client::SetFileRequest((iFolder + "\\" + iName).toStdString(), text.toStdString()));
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

  // Calverin's start worksheet with its buttons set to the roads of the presenter's tests.
  bool PutPresenterRoads() {
    return PutWorksheet("App", "Roads", [](const QString& iText) {
      return WithButtons(iText,
                         {{"ButtonSales", "Input", "baInput", "TableSales"},
                          {"ButtonGermany", "Save view", "baSaveSettings", ""},
                          {"ButtonClearFilters", "Open view", "baLoadSettings", ""},
                          {"ButtonShareTable", "Division", "baDivision", "TableSales"},
                          {"ButtonShareTree", "Subtree", "baSubtree", "TreeSales"}},
                         "Text", "ReplaceText = True");
    });
  }

  // The studio logs on by itself (as Demo unless told) to the worksheet, whose views have their records.
  bool StartStudio(TUiProcess& oProgram, const QString& iHome, const QString& iWorksheet, const QString& iUser = "Demo",
                   const QString& iPassword = "vuro") {
    return oProgram.Start(ZELQ_STUDIO_PATH,
                          {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=" + iUser,
                           "PASSWORD=" + iPassword, "DATABASE=Demo", "WORKSHEET=" + iWorksheet},
                          iHome) &&
           oProgram.OkSoon("click WinLogonForm/ButtonOK") && oProgram.TreeHolds("\"name\":\"ButtonGermany\"") &&
           Settled(oProgram);
  }

  // Calverin logs on to the worksheet its settings name; the password is typed.
  bool StartPresenter(TUiProcess& oProgram, const QString& iHome, const QString& iWorksheet,
                      const QString& iUser = "Demo", const QString& iPassword = "vuro",
                      const QStringList& iArguments = {}) {
    const QString logon = iArguments.contains("--form-factor=phone") ? "AppLogonForm" : "DesktopLogonForm";
    // What an earlier run kept stays (its language, say).
    const std::string file = (iHome + "/data/CalverinApp/Settings.ini").toStdString();
    client::TIniStore settings;
    settings.LoadFile(file);
    settings.WriteString("Connection", "User", iUser.toStdString());
    settings.WriteString("Connection", "Database", "Demo");
    settings.WriteString("Connection", "Worksheet", iWorksheet.toStdString());
    settings.WriteString("Connection", "Host", "127.0.0.1");
    settings.WriteInteger("Connection", "Port", FServer->Port());
    return settings.SaveFile(file) && oProgram.Start(ZELQ_PRESENTER_PATH, iArguments, iHome) &&
           oProgram.OkSoon("type " + logon + "/EditPassword " + iPassword) &&
           oProgram.Ok("click " + logon + "/ButtonOK") && oProgram.TreeHolds("\"name\":\"ButtonGermany\"") &&
           Settled(oProgram);
  }

  // Each road in turn: its button pressed, its window open with its caption, then driven.
  static void GoTheRoads(TUiProcess& ioProgram, const std::vector<TRoad>& iRoads, const QString& iShots) {
    for (const TRoad& road : iRoads) {
      Sent(ioProgram);
      QVERIFY2(ioProgram.Ok("click " + road.Button), qPrintable(road.Button));
      QVERIFY2(Opened(ioProgram, road.Window), qPrintable(road.Button + " opened no " + road.Window));
      QVERIFY(ioProgram.Ok("idle"));
      QCOMPARE(ioProgram.Node(road.Window).value("text").toString(), road.Caption);
      QVERIFY(ioProgram.Ok("grab " + road.Window + " " + ShotPath(iShots + road.Window)));
      road.Drive(ioProgram, Sent(ioProgram));
      if (QTest::currentTestFailed()) return;
      QVERIFY2(Closed(ioProgram, road.Window), qPrintable(road.Window + " stayed open"));
      QVERIFY(ioProgram.Ok("idle"));
    }
  }

  // Help > About names the program and its version.
  static void ShowsItsName(TUiProcess& ioProgram, const QString& iWindow, const QString& iProgram) {
    QVERIFY(ioProgram.Ok("trigger MenuHelpAbout"));
    QVERIFY(Opened(ioProgram, iWindow));
    QCOMPARE(ioProgram.Node("LabelApp").value("text").toString(), iProgram);
    QCOMPARE(ioProgram.Node("LabelVersion").value("text").toString(), QString("Version 3.9.0"));
    QVERIFY(ioProgram.Ok("grab " + iWindow + " " + ShotPath(iWindow)));
    QVERIFY(ioProgram.Ok("key " + iWindow + " Escape"));
    QVERIFY(Closed(ioProgram, iWindow));
  }

  // Database > Change password refuses a repetition that differs, says so and asks the server
  // nothing.
  static void RefusesADifferingRepetition(TUiProcess& ioProgram, const QString& iWindow) {
    Sent(ioProgram);
    QVERIFY(ioProgram.Ok("trigger MenuDatabaseEditPassword"));
    QVERIFY(Opened(ioProgram, iWindow));
    QVERIFY(ioProgram.Ok("type " + iWindow + "/EditOld anna1"));
    QVERIFY(ioProgram.Ok("type " + iWindow + "/EditNew one"));
    QVERIFY(ioProgram.Ok("type " + iWindow + "/EditRepeat two"));
    QVERIFY(ioProgram.Ok("click " + iWindow + "/ButtonOK"));
    QVERIFY(ioProgram.TreeHolds("Repeat is wrong."));
    QVERIFY(ioProgram.Ok("key WinMessageForm Return"));
    QVERIFY(ioProgram.Ok("key " + iWindow + " Escape"));
    QVERIFY(Closed(ioProgram, iWindow));
    QVERIFY2(!Sent(ioProgram).contains("PASSWORD"), "a refused repetition reached the server");
  }

  // The view settings saved under a name by one button and listed for opening by the other;
  // iSaved: the file the name is kept in; iCloseLoad: how the open dialog is left.
  static std::vector<TRoad> SettingsRoads(const QString& iSaveForm, const QString& iLoadForm, const QString& iList,
                                          const QString& iSaved, const QString& iCloseLoad) {
    return {{"ButtonGermany", iSaveForm, "Save",
             [=](TUiProcess& ui, const QByteArray&) {
               QVERIFY(ui.Ok("type " + iSaveForm + "/EditName Mine"));
               QVERIFY(ui.Ok("click " + iSaveForm + "/ButtonOK"));
               QTRY_VERIFY(QFile::exists(iSaved));
             }},
            {"ButtonClearFilters", iLoadForm, "Open", [=](TUiProcess& ui, const QByteArray&) {
               QCOMPARE(RowTexts(ui, iLoadForm + "/" + iList), QStringList{"Mine"});
               QVERIFY(ui.Ok(iCloseLoad));
             }}};
  }

  // A rename window: open, the new name typed into its edit, OK, gone.
  static void Rename(TUiProcess& ioProgram, const QString& iWindow, const QString& iEdit, const QString& iName) {
    QVERIFY(Opened(ioProgram, iWindow));
    QVERIFY(ioProgram.Ok("type " + iWindow + "/" + iEdit + " " + iName));
    QVERIFY(ioProgram.Ok("grab " + iWindow + " " + ShotPath(iWindow)));
    QVERIFY(ioProgram.Ok("click " + iWindow + "/ButtonOK"));
    QVERIFY(Closed(ioProgram, iWindow));
    QVERIFY(ioProgram.Ok("idle"));
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  // The studio's buttons: the input window of the table's records (its item button opens the
  // item picker, whose choice the button then shows), the view settings saved under a name and
  // listed for opening, the subtable picker, the division picker (the vertical table's figures
  // shown in thousands, the button captioned with the division) and the customize window.
  void studioButtonsOpenTheirWindows() {
    QVERIFY(PutWorksheet("Studio", "Roads", [](QString iText) {
      // The vertical table's page in front, where the division shows.
      iText.replace("ActivePage = PageLayout", "ActivePage = PageVertical");
      return WithButtons(iText,
                         {{"ButtonSales", "Input", "baInput", "ViewSales"},
                          {"ButtonGermany", "Save view", "baSaveSettings", ""},
                          {"ButtonClearFilters", "Open view", "baLoadSettings", ""},
                          {"ButtonPrint", "Subtable", "baSubtable", "ViewSales"},
                          {"ButtonPrintTable", "Division", "baDivision", "VerticalTableSales"},
                          {"ButtonExportTable", "Customize", "baCustomize", "ViewSales"}},
                         "Caption", "ReplaceCaption = True");
    }));
    const QString home = Home("studio");
    TUiProcess studio;
    QVERIFY(StartStudio(studio, home, "Roads"));
    // A column a region, the summary last; the revenue is the third row.
    const QStringList vertical = RowTexts(studio, "VerticalTableSales/Records");
    QVERIFY2(vertical.size() == 3 && vertical[0].endsWith("|Summary"), qPrintable(vertical.join(" / ")));
    const double revenue = Number(vertical[2].section('|', -1));
    QVERIFY2(revenue > 100000, qPrintable(vertical[2]));

    GoTheRoads(
        studio,
        {{"ButtonSales", "WinInputForm", "Input: Sales",
          [](TUiProcess& ui, const QByteArray& iSent) {
            QVERIFY2(iSent.contains("[\"SHOW TABLE FIELDS\",\"TABLE=[Sales]\""), iSent.constData());
            // A button a dimension of the table; the view's value columns are the record's fields.
            QCOMPARE(ui.Node("ItemFilter1").value("text").toString(), QString("Region"));
            QCOMPARE(ui.Node("ItemFilter2").value("text").toString(), QString("Product"));
            QCOMPARE(ui.Node("ItemFilter3").value("text").toString(), QString("Day"));
            const QStringList fields = RowTexts(ui, "WinInputForm/GridRecord");
            QVERIFY2(fields.size() == 2 && fields[0].startsWith("Quantity") && fields[1].startsWith("Revenue"),
                     qPrintable(fields.join(" / ")));
            // Each dimension's picker: the server's regions and products, Germany and Apple
            // chosen; the day from the calendar. Then the record is asked for by its items.
            for (const auto& [button, item] :
                 {std::pair{"ItemFilter1", "Germany"}, std::pair{"ItemFilter2", "Apple"}}) {
              QVERIFY(ui.Ok(QString("click WinInputForm/") + button));
              QVERIFY(Opened(ui, "WinItemFilterForm"));
              QVERIFY(ui.OkSoon("rows WinItemFilterForm/Grid"));
              const QStringList items = RowTexts(ui, "WinItemFilterForm/Grid");
              QVERIFY2(items.size() == 12, qPrintable(items.join(" / ")));
              int row = -1;
              for (int r = 0; r < items.size(); ++r)
                if (items[r].section('|', 0, 0) == item) row = r;
              QVERIFY2(row >= 0, qPrintable(items.join(" / ")));
              QVERIFY(ui.Ok("grab WinItemFilterForm " + ShotPath(QString("StudioWinItemFilterForm") + item)));
              QVERIFY(ui.Ok(QString("select WinItemFilterForm/Grid %1 0").arg(row)));
              QVERIFY(ui.Ok("click WinItemFilterForm/ButtonOK"));
              QVERIFY(Closed(ui, "WinItemFilterForm"));
              QVERIFY(ui.Ok("idle"));
            }
            QVERIFY2(!Sent(ui).contains("SHOW RECORDS"), "a record asked for before its day");
            QVERIFY(ui.Ok("click WinInputForm/ItemFilter3"));
            QVERIFY(Opened(ui, "WinItemFilterDayForm"));
            QVERIFY(ui.Ok("click WinItemFilterDayForm/ButtonToday"));
            QVERIFY(ui.Ok("click WinItemFilterDayForm/ButtonOK"));
            QVERIFY(Closed(ui, "WinItemFilterDayForm"));
            QVERIFY(ui.Ok("idle"));
            const QByteArray record = Sent(ui);
            QVERIFY2(record.contains("\"SHOW RECORDS\",\"TABLE=[Sales]\"") && record.contains("[Region].[Germany]") &&
                         record.contains("[Product].[Apple]") && record.contains("\"FIELD=[Revenue]\""),
                     record.constData());
            QVERIFY(ui.Node("GridRecord").value("enabled").toBool());
            QVERIFY(ui.Ok("grab WinInputForm " + ShotPath("StudioWinInputFormRecord")));
            QVERIFY(ui.Ok("click WinInputForm/ButtonClose"));
          }},
         {"ButtonPrint", "EditorSubtableReferenceForm", "Subtable",
          [](TUiProcess& ui, const QByteArray& iSent) {
            // Sales has no subtables: an empty list, and None to take none.
            QVERIFY2(iSent.contains("[\"SHOW SUBTABLES\",\"TABLE=[Sales]\""), iSent.constData());
            QVERIFY(RowTexts(ui, "EditorSubtableReferenceForm/GridSubtablesView").isEmpty());
            QVERIFY(ui.Node("ButtonNone").value("visible").toBool());
            QVERIFY(ui.Ok("click EditorSubtableReferenceForm/ButtonCancel"));
          }},
         {"ButtonPrintTable", "EditorDivisionForm", "Division",
          [revenue](TUiProcess& ui, const QByteArray&) {
            const QStringList divisions = RowTexts(ui, "EditorDivisionForm/GridDivisionsView");
            QCOMPARE(divisions.value(0), QString("Default|Default"));
            QCOMPARE(divisions.value(1), QString("1000|1,000"));
            QVERIFY(ui.Ok("select EditorDivisionForm/GridDivisionsView 1 0"));
            QVERIFY(ui.Ok("click EditorDivisionForm/ButtonOK"));
            QVERIFY(Closed(ui, "EditorDivisionForm"));
            QVERIFY(Settled(ui));
            // The button says which division is shown; the figures should be in thousands.
            QVERIFY(ui.Tree().contains("\"name\":\"ButtonPrintTable\",\"text\":\"[1,000]\""));
            const QStringList rows = RowTexts(ui, "VerticalTableSales/Records");
            QVERIFY2(rows.size() == 3, qPrintable(rows.join(" / ")));
            const double thousands = Number(rows[2].section('|', -1));
            QEXPECT_FAIL("", "the vertical table keeps its figures whole and asks nothing again", Continue);
            QVERIFY2(std::abs(thousands - revenue / 1000) <= 1, qPrintable(rows[2]));
          }},
         {"ButtonExportTable", "WinCustomizeForm", "Customize",
          [](TUiProcess& ui, const QByteArray&) {
            // The table's two dimensions, as the view groups them.
            const QStringList dimensions = RowTexts(ui, "WinCustomizeForm/GridDimensionsView");
            QVERIFY2(dimensions.size() == 2 && dimensions[0].contains("Region") && dimensions[1].contains("Product"),
                     qPrintable(dimensions.join(" / ")));
            QVERIFY(ui.Ok("click WinCustomizeForm/ButtonCancel"));
          }}},
        "Studio");
    if (QTest::currentTestFailed()) return;
    GoTheRoads(
        studio,
        SettingsRoads("DesignSaveSettingsForm", "DesignLoadSettingsForm", "Tree",
                      home + "/Documents/CalverinStudio/Settings/Mine", "click DesignLoadSettingsForm/ButtonCancel"),
        "Studio");
    if (QTest::currentTestFailed()) return;

    // The region filter's own dialog: the regions the table holds, a search, Germany ticked.
    Sent(studio);
    QVERIFY(studio.Ok("click FilterRegion"));
    QVERIFY(Opened(studio, "WinItemsFilterForm"));
    QVERIFY(studio.OkSoon("rows WinItemsFilterForm/Grid"));
    QCOMPARE(studio.Node("WinItemsFilterForm").value("text").toString(), QString("Region"));
    QCOMPARE(RowTexts(studio, "WinItemsFilterForm/Grid").size(), 12);
    QVERIFY(Sent(studio).contains("[\"SHOW TABLE ITEMS\",\"TABLE=[Sales]\",\"DIMENSION=[Region].[Item].[Name]\""));
    QVERIFY(studio.Ok("type WinItemsFilterForm/EditFind Ger"));
    QVERIFY(studio.Ok("idle"));
    QTRY_COMPARE(RowTexts(studio, "WinItemsFilterForm/Grid").size(), 1);
    const QPoint box = studio.RowSoon("WinItemsFilterForm/Grid", 1, "Germany", 8);
    QVERIFY(!box.isNull());
    QVERIFY(studio.Ok(QString("click WinItemsFilterForm/Grid %1 %2").arg(box.x()).arg(box.y())));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab WinItemsFilterForm " + ShotPath("StudioWinItemsFilterForm")));
    QVERIFY(studio.Ok("click WinItemsFilterForm/ButtonOK"));
    QVERIFY(Closed(studio, "WinItemsFilterForm"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Ask("query FilterRegion").value("lines").toArray(), QJsonArray({"FILTER=[Region].[Germany]"}));
    studio.Ask("quit");
  }

  // Calverin's buttons: the input window of the focused record (its item buttons named by the
  // record), the view settings saved and listed (both dialogs close without harm), the division
  // picker (the button's text the division; the fixed figures whole) and the subtree
  // picker of the tree's tree.
  void presenterButtonsOpenTheirWindows() {
    QVERIFY(PutPresenterRoads());
    const QString home = Home("presenter");
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, home, "Roads"));
    const QStringList table = RowTexts(calverin, "StartForm/TableSales");
    QVERIFY2(!table.isEmpty() && table[0].startsWith("Germany|Apple|"), qPrintable(table.value(0)));
    const double revenue = Number(table[0].section('|', 5, 5));
    QVERIFY2(revenue > 1000, qPrintable(table[0]));

    GoTheRoads(calverin,
               {{"ButtonSales", "DesktopInputForm", "Input: Sales",
                 [](TUiProcess& ui, const QByteArray& iSent) {
                   QVERIFY2(iSent.contains("[\"SHOW TABLE FIELDS\",\"TABLE=[Sales]\""), iSent.constData());
                   QCOMPARE(ui.Node("ItemFilterRegion").value("text").toString(), QString("Region:\nGermany"));
                   QCOMPARE(ui.Node("ItemFilterProduct").value("text").toString(), QString("Product:\nApple"));
                   QCOMPARE(ui.Node("ItemFilterDay").value("text").toString(), QString("Day:\n(None)"));
                   for (const char* field : {"EditQuantity", "EditPrice", "EditRevenue", "EditChannel"})
                     QVERIFY2(ui.Node(field).value("visible").toBool(), field);
                   QVERIFY(ui.Ok("click DesktopInputForm/ButtonClose"));
                 }},
                {"ButtonShareTable", "EditorDivisionForm", "Division",
                 [revenue](TUiProcess& ui, const QByteArray&) {
                   const QStringList divisions = RowTexts(ui, "EditorDivisionForm/ListViewDivisions");
                   QVERIFY2(divisions.size() == 6 && divisions[1] == "1,000", qPrintable(divisions.join(" / ")));
                   QVERIFY(ui.Ok("select EditorDivisionForm/ListViewDivisions 1 0"));
                   QVERIFY(ui.Ok("click EditorDivisionForm/ButtonOK"));
                   QVERIFY(Closed(ui, "EditorDivisionForm"));
                   QVERIFY(Settled(ui));
                   // The button's text says the division at once.
                   QVERIFY(ui.Tree().contains("\"name\":\"ButtonShareTable\",\"text\":\"[1,000]\""));
                   const QStringList rows = RowTexts(ui, "StartForm/TableSales");
                   QVERIFY2(rows.value(0).startsWith("Germany|Apple|"), qPrintable(rows.value(0)));
                   // The demonstration's columns keep their own division (DivisionFixed, as columns
                   // are made): the figures stay whole. RoadsCalverinUi divides a column that takes it.
                   QCOMPARE(Number(rows[0].section('|', 5, 5)), revenue);
                 }},
                {"ButtonShareTree", "EditorSubtreeReferenceForm", "Subtree",
                 [](TUiProcess& ui, const QByteArray& iSent) {
                   QVERIFY2(iSent.contains("[\"SHOW SUBTREES\",\"DIMENSION=[Region]\",\"TREE=[Areas]\""),
                            iSent.constData());
                   QVERIFY(RowTexts(ui, "EditorSubtreeReferenceForm/ListViewSubtrees").isEmpty());
                   QVERIFY(ui.Ok("click EditorSubtreeReferenceForm/ButtonCancel"));
                 }}},
               "Presenter");
    if (QTest::currentTestFailed()) return;
    GoTheRoads(calverin,
               SettingsRoads("DesktopSaveSettingsForm", "DesktopLoadSettingsForm", "TreeView",
                             home + "/data/CalverinApp/Settings/Mine", "key DesktopLoadSettingsForm Escape"),
               "Presenter");
    if (QTest::currentTestFailed()) return;
    // Both settings dialogs came and went: the program is still there and ends cleanly.
    QVERIFY(calverin.Ok("tree"));
    calverin.Ask("quit");
  }

  // The same buttons on a phone (--form-factor=phone): the phone's own windows, which show
  // without waiting and close by their own buttons; the filters' phone dialogs too.
  void phoneButtonsOpenTheirWindows() {
    QVERIFY(PutPresenterRoads());
    TUiProcess phone;
    QVERIFY(StartPresenter(phone, Home("phone"), "Roads", "Demo", "vuro", {"--form-factor=phone"}));
    GoTheRoads(phone,
               {{"ButtonSales", "AppInputForm", "Input: Sales",
                 [](TUiProcess& ui, const QByteArray& iSent) {
                   QVERIFY2(iSent.contains("[\"SHOW TABLE FIELDS\",\"TABLE=[Sales]\""), iSent.constData());
                   QCOMPARE(ui.Node("ItemFilterRegion").value("text").toString(), QString("Region:\nGermany"));
                   QCOMPARE(ui.Node("ItemFilterProduct").value("text").toString(), QString("Product:\nApple"));
                   QVERIFY(ui.Ok("click AppInputForm/ButtonOK"));
                 }},
                {"ButtonShareTable", "AppDivisionForm", "Division",
                 [](TUiProcess& ui, const QByteArray&) {
                   const QStringList divisions = RowTexts(ui, "AppDivisionForm/ListViewDivisions");
                   QVERIFY2(divisions.size() == 6 && divisions[1] == "1,000", qPrintable(divisions.join(" / ")));
                   QVERIFY(ui.Ok("click AppDivisionForm/ButtonCancel"));
                 }},
                {"ButtonShareTree", "AppSubtreeReferenceForm", "Subtree",
                 [](TUiProcess& ui, const QByteArray& iSent) {
                   QVERIFY2(iSent.contains("[\"SHOW SUBTREES\",\"DIMENSION=[Region]\",\"TREE=[Areas]\""),
                            iSent.constData());
                   QVERIFY(RowTexts(ui, "AppSubtreeReferenceForm/ListViewSubtrees").isEmpty());
                   QVERIFY(ui.Ok("click AppSubtreeReferenceForm/ButtonCancel"));
                 }},
                {"FilterGroups", "AppTreeFilterForm", "Product",
                 [](TUiProcess& ui, const QByteArray& iSent) {
                   QVERIFY2(iSent.contains("[\"SHOW TABLE TREE\",\"TABLE=[Sales]\",\"TREE=[Product].[Groups]\""),
                            iSent.constData());
                   QCOMPARE(RowTexts(ui, "AppTreeFilterForm/ListView").size(), 16);
                   QVERIFY(ui.Ok("click AppTreeFilterForm/ButtonCancel"));
                 }},
                {"FilterRegion", "AppItemsFilterForm", "Region",
                 [](TUiProcess& ui, const QByteArray& iSent) {
                   QVERIFY2(iSent.contains("[\"SHOW TABLE ITEMS\",\"TABLE=[Sales]\""), iSent.constData());
                   const QStringList regions = RowTexts(ui, "AppItemsFilterForm/ListView");
                   QCOMPARE(regions.size(), 12);
                   const QPoint china = ui.Row("AppItemsFilterForm/ListView", 0, "China", 60);
                   QVERIFY2(!china.isNull(), qPrintable(regions.join(" / ")));
                   QVERIFY(ui.Ok(QString("click AppItemsFilterForm/ListView %1 %2").arg(china.x()).arg(china.y())));
                   QVERIFY(ui.Ok("idle"));
                   QVERIFY(ui.Ok("click AppItemsFilterForm/ButtonOK"));
                 }}},
               "Phone");
    if (QTest::currentTestFailed()) return;
    QCOMPARE(phone.Ask("query FilterRegion").value("lines").toArray(), QJsonArray({"FILTER=[Region].[China]"}));
    // The bar's Settings (the program, its version, the language) and Open (the App folder).
    QVERIFY(phone.Ok("click ButtonSettings"));
    QVERIFY(Opened(phone, "AppSettingsForm"));
    QCOMPARE(phone.Node("LabelApp").value("text").toString(), QString("Calverin"));
    QCOMPARE(phone.Node("LabelVersion").value("text").toString(), QString("Version 3.9.0"));
    QVERIFY(phone.Ok("grab AppSettingsForm " + ShotPath("PhoneAppSettingsForm")));
    QVERIFY(phone.Ok("click AppSettingsForm/ButtonOK"));
    QVERIFY(Closed(phone, "AppSettingsForm"));
    QVERIFY(phone.Ok("click ButtonOpen"));
    QVERIFY(Opened(phone, "AppLoadFileForm"));
    QTRY_VERIFY(RowTexts(phone, "AppLoadFileForm/ListViewFiles").join("/").contains("Roads"));
    QVERIFY(phone.Ok("grab AppLoadFileForm " + ShotPath("PhoneAppLoadFileForm")));
    QVERIFY(phone.Ok("click AppLoadFileForm/ButtonCancel"));
    QVERIFY(Closed(phone, "AppLoadFileForm"));
    phone.Ask("quit");
  }

  // The studio's filter kinds dropped from the palette onto a new worksheet of two by three
  // cells: each asks for what it filters (a dimension, a dimension's tree, a field, a table and
  // then the table's dimensions), and the worksheet saved keeps each choice.
  void studioFilterDropsAskTheirReferences() {
    QFile fresh(ZELQ_SOURCE_DIR "/tests/data/worksheets/studio/New.txt");
    QVERIFY(fresh.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(fresh.readAll());
    QVERIFY(PutWorksheet("Studio", "Filters", [&text](const QString&) { return text; }));
    TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Demo", "PASSWORD=vuro",
                          "DATABASE=Demo", "WORKSHEET=Filters"},
                         Home("filters")));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"GridWorksheet\""));
    QVERIFY(Settled(studio));
    const QSize sheet = studio.SizeOf("GridWorksheet");
    // The row of a list whose first cell says iText made current; false when there is none.
    auto choose = [&studio](const QString& iList, const QString& iText) {
      const QStringList rows = RowTexts(studio, iList);
      for (int r = 0; r < rows.size(); ++r)
        if (rows[r].section('|', 0, 0) == iText) return studio.Ok(QString("select %1 %2 0").arg(iList).arg(r));
      return false;
    };
    // The dimension picker's answer: the dimension chosen, OK.
    auto dimension = [&](const QString& iDimension) {
      return [&, iDimension] {
        QVERIFY(choose("EditorDimensionReferenceForm/GridDimensionsView", iDimension));
        QVERIFY(studio.Ok("click EditorDimensionReferenceForm/ButtonOK"));
      };
    };
    struct TDrop {
      QString Entry, Window, Caption;
      int Column, Row;
      std::function<void()> Answer;
    };
    const std::vector<TDrop> drops{
        {"Items Filter", "EditorDimensionReferenceForm", "Dimension", 0, 0, dimension("Region")},
        {"Tree Filter", "EditorTreeFilterReferenceForm", "Tree", 1, 0,
         [&] {
           QVERIFY(choose("EditorTreeFilterReferenceForm/GridDimensionsView", "Product"));
           QVERIFY(studio.Ok("idle"));
           QTRY_VERIFY(RowTexts(studio, "EditorTreeFilterReferenceForm/GridTreesView").contains("Groups"));
           QVERIFY(choose("EditorTreeFilterReferenceForm/GridTreesView", "Groups"));
           QVERIFY(studio.Ok("click EditorTreeFilterReferenceForm/ButtonOK"));
         }},
        {"Attributes Filter", "EditorDimensionReferenceForm", "Dimension", 0, 1, dimension("Product")},
        {"Field Filter", "EditorFieldFilterReferenceForm", "Reference", 1, 1,
         [&] {
           QVERIFY(studio.Ok("type EditorFieldFilterReferenceForm/EditField Revenue"));
           QVERIFY(studio.Ok("click EditorFieldFilterReferenceForm/EditNumber"));
           QVERIFY(studio.Ok("click EditorFieldFilterReferenceForm/ButtonOK"));
         }},
        {"Table Filter", "EditorTableReferenceForm", "Table", 0, 2,
         [&] {
           QVERIFY(choose("EditorTableReferenceForm/GridTablesView", "Sales"));
           QVERIFY(studio.Ok("click EditorTableReferenceForm/ButtonOK"));
           // Then the table's dimensions, of which the panel is to show some.
           QVERIFY(Opened(studio, "EditorTableFilterReferenceForm"));
           QCOMPARE(studio.Node("EditorTableFilterReferenceForm").value("text").toString(), QString("Table: Sales"));
           QCOMPARE(RowTexts(studio, "EditorTableFilterReferenceForm/GridDimensionsView").size(), 3);
           QVERIFY(
               studio.Ok("grab EditorTableFilterReferenceForm " + ShotPath("StudioEditorTableFilterReferenceForm")));
           QVERIFY(studio.Ok("click EditorTableFilterReferenceForm/ButtonCancel"));
         }},
    };
    for (const TDrop& d : drops) {
      QVERIFY(studio.Ok("trigger MenuObjectsCollapse"));
      const QPoint group = studio.RowSoon("WorkObjectsFrame/Tree", 2, "Filter", 40);
      QVERIFY(!group.isNull());
      QVERIFY(studio.Ok(QString("click WorkObjectsFrame/Tree %1 %2 double").arg(group.x()).arg(group.y())));
      QVERIFY(studio.Ok("idle"));
      const QPoint entry = studio.RowSoon("WorkObjectsFrame/Tree", 2, d.Entry, 40);
      QVERIFY2(!entry.isNull(), qPrintable(d.Entry));
      QVERIFY(studio.Ok(QString("drag WorkObjectsFrame/Tree %1 %2 DesignPageControl/GridWorksheet %3 %4")
                            .arg(entry.x())
                            .arg(entry.y())
                            .arg(sheet.width() * (2 * d.Column + 1) / 4)
                            .arg(sheet.height() * (2 * d.Row + 1) / 6)));
      QVERIFY2(Opened(studio, d.Window), qPrintable(d.Entry + " asked nothing"));
      QVERIFY(studio.Ok("idle"));
      QCOMPARE(studio.Node(d.Window).value("text").toString(), d.Caption);
      QVERIFY(studio.Ok("grab " + d.Window + " " + ShotPath("Studio" + d.Window + QString(d.Entry).remove(' '))));
      d.Answer();
      if (QTest::currentTestFailed()) return;
      QVERIFY2(Closed(studio, d.Window), qPrintable(d.Window + " stayed open"));
      QVERIFY(studio.Ok("idle"));
    }
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    const QString saved = FileText(FRoot.path() + "/Databases/Demo/Files/Studio/Filters");
    for (const char* kept : {"object ItemsFilter: TIntItemsFilter", "Reference = 'Region'", "Reference = 'Product'",
                             "Groups", "object FieldFilter: TIntFieldFilter", "Revenue", "Table = 'Sales'"})
      QVERIFY2(saved.contains(kept), qPrintable(kept + QString(" is not in\n") + saved));
    studio.Ask("quit");
  }

  // The studio's input tree on the input page: a quantity typed into a product's row is stored
  // for that product, the region of the tree's filter and the page's day, and read back by
  // Refresh; the quantity it had is typed back.
  void studioTreeTakesInput() {
    QVERIFY(PutWorksheet("Studio", "Input", [](QString iText) {
      return iText.replace("ActivePage = PageLayout", "ActivePage = PageInput");
    }));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("input"), "Input"));
    auto coffee = [&studio] {
      for (const QString& r : RowTexts(studio, "TreeInput"))
        if (r.startsWith("Coffee|")) return r.section('|', 1, 1).remove(',');
      return QString();
    };
    const QString quantity = coffee();
    QVERIFY2(!quantity.isEmpty() && quantity != "450", qPrintable(RowTexts(studio, "TreeInput").join(" / ")));
    const int row = int(RowTexts(studio, "TreeInput").size()) - 1;
    QCOMPARE(RowTexts(studio, "TreeInput").value(row).section('|', 0, 0), QString("Coffee"));
    Sent(studio);
    QVERIFY(studio.Ok(QString("edit TreeInput %1 1 450").arg(row)));
    QVERIFY(studio.Ok("idle"));
    const QByteArray sent = Sent(studio);
    QVERIFY2(sent.contains("[\"SET RECORD\",\"TABLE=[Sales]\",\"VALUE=[Quantity].[450]\",\"ITEM=[Product].[Coffee]\","
                           "\"ITEM=[Region].[Germany]\",\"ITEM=[Day].[2024-12-31]\""),
             sent.constData());
    QVERIFY(studio.Ok("trigger MenuDatabaseRefresh"));
    QVERIFY(Settled(studio));
    QCOMPARE(coffee(), QString("450"));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioTreeInput")));
    QVERIFY(studio.Ok(QString("edit TreeInput %1 1 %2").arg(row).arg(quantity)));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Sent(studio).contains("VALUE=[Quantity].[" + quantity.toUtf8() + "]"));
    studio.Ask("quit");
  }

  // Calverin's tree and spark grid editors, opened by a double click in design mode: a column
  // moved there moves in the grid at once; the tree's Sums Only asks the server again for sums
  // only. Then the column dialogs of the table's Revenue column from the inspector.
  void presenterEditorsChangeTheirGrids() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("editors"), "Start"));
    auto columns = [&calverin](const QString& iGrid) {
      QStringList names;
      for (const QJsonValue& c : calverin.Ask("rows StartForm/" + iGrid + " 0 1").value("columns").toArray())
        names << c.toString();
      return names;
    };
    auto open = [&calverin](const QString& iGrid, const QString& iEditor) {
      QVERIFY(calverin.Ok("click StartForm/" + iGrid + " 40 60"));
      QVERIFY(calverin.Ok("idle"));
      QVERIFY(calverin.Ok("click CatcherMove 20 20 double"));
      QVERIFY(Opened(calverin, iEditor));
      QVERIFY(calverin.OkSoon("rows " + iEditor + "/ListViewColumns"));
    };
    QCOMPARE(columns("TreeSales"), QStringList({"Tree", "Quantity", "Revenue"}));
    open("TreeSales", "EditorTreeForm");
    if (QTest::currentTestFailed()) return;
    QCOMPARE(RowTexts(calverin, "EditorTreeForm/ListViewColumns"),
             QStringList({"Tree (Dimension/Fixed)", "Quantity (Number)", "Revenue (Number)"}));
    QVERIFY(calverin.Ok("select EditorTreeForm/ListViewColumns 2 0"));
    QVERIFY(calverin.Ok("trigger MenuColumnsUp"));
    QVERIFY(calverin.Ok("idle"));
    QTRY_COMPARE(columns("TreeSales"), QStringList({"Tree", "Revenue", "Quantity"}));
    Sent(calverin);
    QVERIFY(calverin.Ok("click EditorTreeForm/EditSumsOnly"));
    QVERIFY(calverin.Ok("idle"));
    QByteArray asked;
    for (int i = 0; i < 50 && !asked.contains("CONSOLIDATE TREE"); ++i, QTest::qWait(100)) asked += Sent(calverin);
    QVERIFY2(asked.contains("\"CONSOLIDATE TREE\"") && asked.contains("\"SUMSONLY=True\""), asked.constData());
    QVERIFY(calverin.Ok("grab EditorTreeForm " + ShotPath("PresenterEditorTreeForm")));
    QVERIFY(calverin.Ok("click EditorTreeForm/ButtonClose"));
    QVERIFY(Closed(calverin, "EditorTreeForm"));
    QCOMPARE(columns("SparkSales"), QStringList({"Product", "Month"}));
    open("SparkSales", "EditorSparkForm");
    if (QTest::currentTestFailed()) return;
    QCOMPARE(RowTexts(calverin, "EditorSparkForm/ListViewColumns"), QStringList({"Product", "Month (Chart)"}));
    QVERIFY(calverin.Ok("select EditorSparkForm/ListViewColumns 0 0"));
    QVERIFY(calverin.Ok("trigger MenuColumnsDown"));
    QVERIFY(calverin.Ok("idle"));
    QTRY_COMPARE(columns("SparkSales"), QStringList({"Month", "Product"}));
    QVERIFY(calverin.Ok("grab EditorSparkForm " + ShotPath("PresenterEditorSparkForm")));
    QVERIFY(calverin.Ok("click EditorSparkForm/ButtonClose"));
    QVERIFY(Closed(calverin, "EditorSparkForm"));

    // The table's Revenue column selected in its editor: the inspector's buttons of its spark
    // fields, its summary calculation and its groups open their dialogs on that column.
    open("TableSales", "EditorTableForm");
    if (QTest::currentTestFailed()) return;
    QCOMPARE(RowTexts(calverin, "EditorTableForm/ListViewColumns").value(5), QString("Revenue (Number)"));
    QVERIFY(calverin.Ok("select EditorTableForm/ListViewColumns 5 0"));
    QVERIFY(calverin.Ok("idle"));
    const std::vector<TRoad> dialogs{
        {"EditSparkFields", "EditorSparkFieldsForm", "Spark Field: Revenue",
         [](TUiProcess& ui, const QByteArray&) {
           QVERIFY(RowTexts(ui, "EditorSparkFieldsForm/ListViewSparks").isEmpty());
           QVERIFY(!RowTexts(ui, "EditorSparkFieldsForm/TreeViewFields").isEmpty());
           QVERIFY(ui.Ok("click EditorSparkFieldsForm/ButtonCancel"));
         }},
        {"EditSummaryCalc", "EditorSummaryCalcForm", "Calculation: Revenue",
         [](TUiProcess& ui, const QByteArray&) {
           QCOMPARE(ui.Node("EditCalculation").value("text").toString(), QString("Percent"));
           QVERIFY(ui.Ok("click EditorSummaryCalcForm/ButtonCancel"));
         }},
        {"EditGroups", "EditorGroupsForm", "Groups", [](TUiProcess& ui, const QByteArray&) {
           // No groups yet; the worksheet's two filters offered as their source.
           QVERIFY(RowTexts(ui, "EditorGroupsForm/TreeViewGroups").isEmpty());
           QCOMPARE(RowTexts(ui, "EditorGroupsForm/TreeViewFilters").size(), 2);
           QVERIFY(ui.Ok("click EditorGroupsForm/ButtonCancel"));
         }}};
    GoTheRoads(calverin, dialogs, "Presenter");
  }

  // Calverin's customize windows of the tree and the spark grid, from the component menu out of
  // design mode: a level of the tree's tree asks the server for the tree to that level; a spark
  // column made invisible leaves the grid at once, asking nothing.
  void presenterCustomizeWindowsChangeTheirGrids() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("customize"), "Start"));
    QVERIFY(calverin.Ok("trigger MenuViewDesigner"));
    QVERIFY(calverin.Ok("idle"));
    const int nodes = int(RowTexts(calverin, "StartForm/TreeSales").size());
    auto customize = [&calverin](const QString& iGrid, const QString& iWindow) {
      QVERIFY(calverin.Ok("click StartForm/" + iGrid + " 40 60 right"));
      QVERIFY(calverin.Ok("idle"));
      QVERIFY(calverin.Ok("trigger PopupMenuCustomize"));
      QVERIFY(Opened(calverin, iWindow));
      QCOMPARE(calverin.Node(iWindow).value("text").toString(), QString("Customize"));
    };
    customize("TreeSales", "DesktopTreeForm");
    if (QTest::currentTestFailed()) return;
    const QStringList levels = RowTexts(calverin, "DesktopTreeForm/ListViewLevels");
    QVERIFY2(levels.size() > 3 && levels[0] == "All Levels" && levels[2] == "Level 2", qPrintable(levels.join(" / ")));
    Sent(calverin);
    QVERIFY(calverin.Ok("select DesktopTreeForm/ListViewLevels 2 0"));
    QVERIFY(calverin.Ok("idle"));
    QByteArray asked;
    for (int i = 0; i < 50 && !asked.contains("CONSOLIDATE TREE"); ++i, QTest::qWait(100)) asked += Sent(calverin);
    QVERIFY2(asked.contains("[\"CONSOLIDATE TREE\",\"TABLE=[Sales]\",\"TREE=[Region].[Areas]\",\"LEVEL=2\""),
             asked.constData());
    QVERIFY(Settled(calverin));
    const QStringList shown = RowTexts(calverin, "StartForm/TreeSales");
    QVERIFY2(!shown.isEmpty() && shown.size() < nodes && shown[0].startsWith("World|"), qPrintable(shown.join(" / ")));
    QVERIFY(calverin.Ok("grab DesktopTreeForm " + ShotPath("PresenterDesktopTreeForm")));
    QVERIFY(calverin.Ok("click DesktopTreeForm/ButtonClose"));
    QVERIFY(Closed(calverin, "DesktopTreeForm"));
    customize("SparkSales", "DesktopSparkForm");
    if (QTest::currentTestFailed()) return;
    QCOMPARE(RowTexts(calverin, "DesktopSparkForm/TreeView"), QStringList({"Product||", "Month||"}));
    Sent(calverin);
    QVERIFY(calverin.Ok("click DesktopSparkForm/CheckVisible1"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Ask("rows StartForm/SparkSales 0 1").value("columns").toArray(), QJsonArray({"Product"}));
    QVERIFY(!Sent(calverin).contains("CONSOLIDATE"));
    QVERIFY(calverin.Ok("grab DesktopSparkForm " + ShotPath("PresenterDesktopSparkForm")));
    QVERIFY(calverin.Ok("click DesktopSparkForm/ButtonClose"));
    QVERIFY(Closed(calverin, "DesktopSparkForm"));
  }

  // Calverin's inspector in design mode: the selected label's Name button opens the name dialog,
  // whose new name the worksheet, the inspector and the label then bear; Edit > Undo takes it
  // back.
  void presenterInspectorRenamesAComponent() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("rename"), "Start"));
    QVERIFY(calverin.Ok("click StartForm/LabelTitle 10 10"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("EditName").value("text").toString(), QString("LabelTitle"));
    QVERIFY(calverin.Ok("click StartForm/EditName"));
    Rename(calverin, "EditorNameForm", "EditName", "LabelHeading");
    if (QTest::currentTestFailed()) return;
    QVERIFY(calverin.Tree().contains("\"name\":\"LabelHeading\",\"text\":\"Zelq demonstration database\""));
    QCOMPARE(calverin.Node("EditName").value("text").toString(), QString("LabelHeading"));
    QVERIFY(calverin.Ok("trigger MenuEditUndo"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.TreeHolds("\"name\":\"LabelTitle\",\"text\":\"Zelq demonstration database\""));
  }

  // Calverin's files pane in design mode: a worksheet selected and renamed through its Rename
  // entry and the rename dialog; the server keeps it under the new name only, and the pane
  // lists that.
  void filesPaneRenamesAWorksheet() {
    QVERIFY(PutWorksheet("App", "Plan", [](const QString& iText) { return iText; }));
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("files"), "Start"));
    QVERIFY(calverin.OkSoon("rows StartForm/WorkFiles"));
    const QStringList files = RowTexts(calverin, "StartForm/WorkFiles");
    int plan = -1;
    for (int r = 0; r < files.size(); ++r)
      if (files[r].section('|', 0, 0) == "Plan") plan = r;
    QVERIFY2(plan >= 0, qPrintable(files.join(" / ")));
    QVERIFY(calverin.Ok(QString("select StartForm/WorkFiles %1 0").arg(plan)));
    QVERIFY(calverin.Ok("trigger MenuFilesRename"));
    QVERIFY(Opened(calverin, "DesignRenameFileForm"));
    QCOMPARE(calverin.Node("EditOld").value("text").toString(), QString("Plan"));
    Rename(calverin, "DesignRenameFileForm", "EditNew", "Plan 2027");
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY(RowTexts(calverin, "StartForm/WorkFiles").join("/").contains("Plan 2027"));
    client::TConnection c = FServer->Connection();
    QVERIFY(FServer->Connect(c, "Demo", "vuro", "Demo"));
    client::TCommand renamed(c, true), old(c, true);
    QVERIFY2(renamed.Run(client::GetFileRequest("App\\Plan 2027")), renamed.Error().c_str());
    QVERIFY(!old.Run(client::GetFileRequest("App\\Plan")));
    client::TCommand(c, true).Run("DISCONNECT");
    calverin.Ask("quit");
  }

  // The small windows of the menus, driven in both programs: About names the program, Test
  // opens, View > Touch is kept in the settings, Change password refuses a repetition that
  // differs without asking the server, and a language chosen in the studio speaks from its next
  // start (in Calverin at once).
  void menusOpenTheirWindows() {
    // A designer who may change a password (Demo may not).
    [&] {
      client::TConnection c = FServer->Connection();
      QVERIFY(FServer->Connect(c, "Sys", e2e::kSysPassword, "Demo"));
      client::TCommand create(c, true);
      QVERIFY2(create.Run({"CREATE USER", "USER=Anna", "PASSWORD=anna1", "ROLE=Planners", "DESIGNER=TRUE"}),
               create.Error().c_str());
      client::TCommand(c, true).Run("DISCONNECT");
    }();
    if (QTest::currentTestFailed()) return;
    const QString home = Home("menus");
    const QString ini = home + "/config/CalverinStudio/CalverinStudio.ini";
    {
      TUiProcess studio;
      QVERIFY(StartStudio(studio, home, "Start", "Anna", "anna1"));
      ShowsItsName(studio, "WinAboutForm", "Calverin Studio");
      QVERIFY(studio.Ok("trigger MenuHelpTest"));
      QVERIFY(Opened(studio, "WinTestForm"));
      QCOMPARE(studio.Node("WinTestForm").value("text").toString(), QString("Test"));
      QVERIFY(studio.Ok("key WinTestForm Escape"));
      QVERIFY(Closed(studio, "WinTestForm"));
      QVERIFY(studio.Ok("trigger MenuViewTouch"));
      QVERIFY(studio.Ok("idle"));
      QTRY_VERIFY(FileText(ini).contains("Touch=1"));
      QVERIFY(studio.Ok("trigger MenuViewTouch"));
      RefusesADifferingRepetition(studio, "WinEditPasswordForm");
      if (QTest::currentTestFailed()) return;
      // Deutsch, from the next start on.
      QVERIFY(studio.Ok("trigger MenuLanguageList1"));
      QVERIFY(studio.Ok("idle"));
      QTRY_VERIFY(FileText(ini).contains("[Settings\\Language]\nIndex=0"));
      QVERIFY(!studio.Tree().contains("\"text\":\"Datei\""));
      QVERIFY(studio.Quit());
    }
    {
      TUiProcess studio;
      QVERIFY(StartStudio(studio, home, "Start", "Anna", "anna1"));
      QVERIFY(studio.Tree().contains("\"text\":\"Datei\""));
      QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioGerman")));
      QVERIFY(studio.Ok("trigger MenuLanguageList0"));
      QVERIFY(studio.Quit());
    }
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, home, "Start", "Anna", "anna1"));
    ShowsItsName(calverin, "DesktopAboutForm", "Calverin");
    RefusesADifferingRepetition(calverin, "DesktopEditPasswordForm");
    if (QTest::currentTestFailed()) return;
    // German from the next start on, as the message says.
    QVERIFY(calverin.Ok("trigger MenuLanguageGerman"));
    QVERIFY(calverin.TreeHolds("A restart of the program is required to activate the language."));
    QVERIFY(calverin.Ok("key WinMessageForm Return"));
    QVERIFY(calverin.Ok("idle"));
    QTRY_VERIFY(FileText(home + "/data/CalverinApp/Settings.ini").contains("Language=DE"));
    QVERIFY(!calverin.Tree().contains("\"text\":\"Datei\""));
    QVERIFY(calverin.Quit());
    TUiProcess german;
    QVERIFY(StartPresenter(german, home, "Start", "Anna", "anna1"));
    QVERIFY(german.Tree().contains("\"text\":\"Datei\""));
    QVERIFY(german.Ok("grab StartForm " + ShotPath("PresenterGerman")));
    german.Ask("quit");
  }
};

QTEST_MAIN(RoadsUi)
#include "RoadsUi.moc"
