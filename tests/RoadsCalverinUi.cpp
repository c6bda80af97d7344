// Calverin's roads to its item and colour dialogs, driven from outside (--ui-test) against the
// demonstration database: the input window's dimension buttons open the item filter dialog (its
// search, its choice, its new item made on the server), on a desktop and on a phone; the
// inspector's colour button opens the colour dialog, whose colour the saved worksheet keeps.
// Pictures under screenshots/roads.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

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

// The requests sent within about five seconds, until one holds iText.
QByteArray SentSoon(TUiProcess& iProgram, const QByteArray& iText) {
  QByteArray sent;
  for (int i = 0; i < 50 && !sent.contains(iText); ++i, QTest::qWait(100)) sent += Sent(iProgram);
  return sent;
}

// The top-level window of that name is shown (iShown) or not, within about ten seconds.
bool Shown(TUiProcess& iProgram, const QString& iWindow, bool iShown = true) {
  for (int i = 0; i < 100; ++i) {
    bool open = false;
    for (const QJsonValue& w : iProgram.Ask("tree").value("windows").toArray())
      open = open || (w.toObject().value("name").toString() == iWindow && w.toObject().value("visible").toBool());
    if (open == iShown) return true;
    QTest::qWait(100);
  }
  return false;
}

// The index of the shown row whose first cell says iText; -1 when none.
int RowOf(TUiProcess& iProgram, const QString& iList, const QString& iText) {
  const QStringList rows = RowTexts(iProgram, iList);
  for (int r = 0; r < rows.size(); ++r)
    if (rows[r].section('|', 0, 0) == iText) return r;
  return -1;
}

// How one form factor names its item dialogs and their parts.
struct TLayout {
  QString Name;
  QStringList Arguments;
  QString Logon, Input, InputClose, Items, New, NewItem, NewItemEdit, CaptionEdit;
};

TLayout Desktop() {
  return {"Desktop",          {},
          "DesktopLogonForm", "DesktopInputForm",
          "ButtonClose",      "DesktopItemFilterForm",
          "trigger MenuNew",  "DesktopNewItemForm",
          "EditItem",         "EditCaption1"};
}
TLayout Phone() {
  return {"Phone",
          {"--form-factor=phone"},
          "AppLogonForm",
          "AppInputForm",
          "ButtonOK",
          "AppItemFilterForm",
          "click AppItemFilterForm/ButtonNew",
          "AppNewItemForm",
          "ITEM",
          "CAPTION1"};
}

}  // namespace

Q_DECLARE_METATYPE(TLayout)

class RoadsCalverinUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  QString Home(const QString& iName) {
    const QString home = FRoot.path() + "/" + iName;
    QDir().mkpath(home + "/data/CalverinApp");
    return home;
  }

  // Calverin's demonstration start worksheet stored again as iName, changed by iChange.
  bool PutWorksheet(const QString& iName, const std::function<QString(QString)>& iChange) {
    QFile start(ZELQ_DEMO_SOURCE_DIR "/Files/App/Start");
    if (!start.open(QIODevice::ReadOnly)) return false;
    const QString text = iChange(QString::fromUtf8(start.readAll()));
    if (text.isEmpty()) return false;
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Demo", "vuro", "Demo")) return false;
    const bool ok = client::TCommand(c, true).Run(client::SetFileRequest("App\\" + iName.toStdString(), Std(text)));
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }
  static std::string Std(const QString& iText) { return iText.toStdString(); }

  bool StartPresenter(TUiProcess& oProgram, const QString& iHome, const QString& iWorksheet, const TLayout& iLayout) {
    const std::string file = (iHome + "/data/CalverinApp/Settings.ini").toStdString();
    client::TIniStore settings;
    settings.WriteString("Connection", "User", "Demo");
    settings.WriteString("Connection", "Database", "Demo");
    settings.WriteString("Connection", "Worksheet", Std(iWorksheet));
    settings.WriteString("Connection", "Host", "127.0.0.1");
    settings.WriteInteger("Connection", "Port", FServer->Port());
    return settings.SaveFile(file) && oProgram.Start(ZELQ_PRESENTER_PATH, iLayout.Arguments, iHome) &&
           oProgram.OkSoon("type " + iLayout.Logon + "/EditPassword vuro") &&
           oProgram.Ok("click " + iLayout.Logon + "/ButtonOK") && oProgram.TreeHolds("\"name\":\"ButtonSales\"") &&
           Settled(oProgram);
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
    // The sales button opens the input window of the table's focused record.
    QVERIFY(PutWorksheet("Items", [](QString iText) {
      const QString open = "Action = baOpen\r\n        Parameter1 = 'Sales'";
      const qsizetype at = iText.indexOf(open, iText.indexOf("object ButtonSales: TIntButton"));
      if (at < 0) return QString();
      iText.replace(at, open.size(), "Action = baInput\r\n        Parameter1 = 'TableSales'");
      // The table's share button picks the table's division.
      const QString share = "Action = baShare\r\n        Parameter1 = 'TableSales'";
      const qsizetype table = iText.indexOf(share);
      if (table < 0) return QString();
      iText.replace(table, share.size(),
                    "Action = baDivision\r\n        Parameter1 = 'TableSales'\r\n        ReplaceText = True");
      // The Germany button saves the view settings, the clear button opens them.
      iText.replace(iText.indexOf("Action = baFilter"), int(qstrlen("Action = baFilter")), "Action = baSaveSettings");
      iText.replace(iText.indexOf("Action = baClear"), int(qstrlen("Action = baClear")), "Action = baLoadSettings");
      // The tree's share button picks the tree's tree.
      const QString shareTree = "Action = baShare\r\n        Parameter1 = 'TreeSales'";
      const qsizetype tree = iText.indexOf(shareTree);
      if (tree < 0) return QString();
      iText.replace(tree, shareTree.size(),
                    "Action = baTree\r\n        Parameter1 = 'TreeSales'\r\n        ReplaceText = True");
      // Its revenue takes a division from outside (a column keeps its own unless told).
      const QString revenue = "FieldCaption = 'Revenue'";
      const qsizetype column = iText.indexOf(revenue, iText.indexOf("object TableColumn5: TIntTableColumn"));
      if (column < 0) return QString();
      return iText.insert(column + revenue.size(), "\r\n              DivisionFixed = False");
    }));
  }
  void cleanupTestCase() { FServer.reset(); }

  void inputItemButtonsOpenTheItemFilter_data() {
    QTest::addColumn<TLayout>("layout");
    QTest::newRow("desktop") << Desktop();
    QTest::newRow("phone") << Phone();
  }

  // The input window's Region button opens the item filter dialog of the region, the record's
  // region selected; a search narrows the list, and the chosen region is the button's and the
  // record's. Then New makes an item on the server (all ten caption lines sent), which the
  // dialog lists selected and the button takes.
  void inputItemButtonsOpenTheItemFilter() {
    QFETCH(TLayout, layout);
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("items" + layout.Name), "Items", layout));
    const QString dialog = layout.Items, list = layout.Items + "/ListView";
    QVERIFY(calverin.Ok("click ButtonSales"));
    QVERIFY(Shown(calverin, layout.Input));
    QVERIFY(Settled(calverin));
    QCOMPARE(calverin.Node("ItemFilterRegion").value("text").toString(), QString("Region:\nGermany"));

    QVERIFY(calverin.Ok("click " + layout.Input + "/ItemFilterRegion"));
    QVERIFY2(Shown(calverin, dialog), qPrintable("the Region button opened no " + dialog));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node(dialog).value("text").toString(), QString("Region"));
    const QByteArray asked = SentSoon(calverin, "SHOW ITEMS");
    QVERIFY2(asked.contains("[\"SHOW DIMENSION\",\"DIMENSION=[Region]\"") &&
                 asked.contains("[\"SHOW ITEMS\",\"DIMENSION=[Region]\",\"FIND=\",\"MAXRECORDS=1000\""),
             asked.constData());
    const QStringList regions = RowTexts(calverin, list);
    QVERIFY2(regions.size() > 3 && regions.contains("Germany") && regions.contains("China"),
             qPrintable(regions.join(" / ")));
    QStringList sorted = regions;
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(regions, sorted);
    QVERIFY(calverin.Ok("grab " + dialog + " " + ShotPath(layout.Name + "ItemFilterForm")));

    // A search asks again with what was typed and lists what matches.
    QVERIFY(calverin.Ok("type " + dialog + "/EditFind Chi"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(SentSoon(calverin, "FIND=Chi").contains("\"FIND=Chi\""));
    QTRY_COMPARE(RowTexts(calverin, list), QStringList{"China"});
    QVERIFY(calverin.Ok("select " + list + " 0 0"));
    QVERIFY(calverin.Ok("click " + dialog + "/ButtonOK"));
    QVERIFY(Shown(calverin, dialog, false));
    QVERIFY(calverin.Ok("idle"));
    QTRY_COMPARE(calverin.Node("ItemFilterRegion").value("text").toString(), QString("Region:\nChina"));
    // With a day too the record is whole: it is read for the chosen region and day.
    QVERIFY(calverin.Ok("click " + layout.Input + "/ItemFilterDay"));
    QVERIFY(Shown(calverin, dialog));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node(dialog).value("text").toString(), QString("Day"));
    const QString day = RowTexts(calverin, list).value(0);
    QVERIFY(!day.isEmpty());
    QVERIFY(calverin.Ok("select " + list + " 0 0"));
    Sent(calverin);
    QVERIFY(calverin.Ok("click " + dialog + "/ButtonOK"));
    QVERIFY(Shown(calverin, dialog, false));
    const QByteArray read = SentSoon(calverin, "SHOW RECORDS");
    QVERIFY2(
        read.contains("[\"SHOW RECORDS\",\"TABLE=[Sales]\",\"FILTER=[Region].[China]\",\"FILTER=[Product].[Apple]\","
                      "\"FILTER=[Day].[" +
                      day.section(' ', 0, 0).toUtf8() + "]\""),
        read.constData());
    if (QTest::currentTestFailed()) return;

    // A new region made through the dialog's New.
    QVERIFY(calverin.Ok("click " + layout.Input + "/ItemFilterRegion"));
    QVERIFY(Shown(calverin, dialog));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(RowTexts(calverin, list), regions);
    QVERIFY(calverin.Ok(layout.New));
    QVERIFY2(Shown(calverin, layout.NewItem), qPrintable("New opened no " + layout.NewItem));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node(layout.NewItem).value("text").toString(), QString("New Item"));
    const QString item = "Atlantis" + layout.Name;
    // "[", "]" and "=" are not taken.
    QVERIFY(calverin.Ok("type " + layout.NewItem + "/" + layout.NewItemEdit + " " + item + "[="));
    QVERIFY(calverin.Ok("type " + layout.NewItem + "/" + layout.CaptionEdit + " Sunken"));
    QVERIFY(calverin.Ok("grab " + layout.NewItem + " " + ShotPath(layout.Name + "NewItemForm")));
    Sent(calverin);
    QVERIFY(calverin.Ok("click " + layout.NewItem + "/ButtonOK"));
    QVERIFY(Shown(calverin, layout.NewItem, false));
    QVERIFY(calverin.Ok("idle"));
    const QByteArray created = SentSoon(calverin, "CREATE ITEM");
    QVERIFY2(created.contains("[\"CREATE ITEM\",\"DIMENSION=[Region]\",\"ITEM=[" + item.toUtf8() +
                              "]\",\"CAPTION1=[Sunken]\",\"CAPTION2=[]\",\"CAPTION3=[]\",\"CAPTION4=[]\","
                              "\"CAPTION5=[]\",\"CAPTION6=[]\",\"CAPTION7=[]\",\"CAPTION8=[]\",\"CAPTION9=[]\","
                              "\"CAPTION10=[]\""),
             created.constData());
    // The list again, the new region in it and selected: OK hands it to the button.
    QTRY_VERIFY(RowOf(calverin, list, item + " (Sunken)") >= 0);
    QVERIFY(calverin.Ok("click " + dialog + "/ButtonOK"));
    QVERIFY(Shown(calverin, dialog, false));
    QVERIFY(calverin.Ok("idle"));
    QTRY_COMPARE(calverin.Node("ItemFilterRegion").value("text").toString(), "Region:\n" + item + " (Sunken)");
    QVERIFY(calverin.Ok("grab " + layout.Input + " " + ShotPath(layout.Name + "InputNewRegion")));
    QVERIFY(calverin.Ok("click " + layout.Input + "/" + layout.InputClose));
    QVERIFY(Shown(calverin, layout.Input, false));
    calverin.Ask("quit");
  }

  // Cancel hands nothing back: the button keeps its region and nothing more is asked.
  void itemFilterCancelKeepsTheItem() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("cancel"), "Items", Desktop()));
    QVERIFY(calverin.Ok("click ButtonSales"));
    QVERIFY(Shown(calverin, "DesktopInputForm"));
    QVERIFY(Settled(calverin));
    QVERIFY(calverin.Ok("click DesktopInputForm/ItemFilterProduct"));
    QVERIFY(Shown(calverin, "DesktopItemFilterForm"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("DesktopItemFilterForm").value("text").toString(), QString("Product"));
    const int other = RowOf(calverin, "DesktopItemFilterForm/ListView", "Coffee");
    QVERIFY(other >= 0);
    QVERIFY(calverin.Ok(QString("select DesktopItemFilterForm/ListView %1 0").arg(other)));
    Sent(calverin);
    QVERIFY(calverin.Ok("click DesktopItemFilterForm/ButtonCancel"));
    QVERIFY(Shown(calverin, "DesktopItemFilterForm", false));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("ItemFilterProduct").value("text").toString(), QString("Product:\nApple"));
    QVERIFY(Settled(calverin));
    QVERIFY(calverin.Ok("click DesktopInputForm/ButtonClose"));
    calverin.Ask("quit");
  }

  void divisionButtonDividesTheFigures_data() {
    QTest::addColumn<TLayout>("layout");
    QTest::addColumn<QString>("picker");
    QTest::newRow("desktop") << Desktop() << "EditorDivisionForm";
    QTest::newRow("phone") << Phone() << "AppDivisionForm";
  }

  // The division button's picker divides the table's number figures: in thousands, the button
  // saying "[1,000]"; Default gives the whole figures back.
  void divisionButtonDividesTheFigures() {
    QFETCH(TLayout, layout);
    QFETCH(QString, picker);
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("division" + layout.Name), "Items", layout));
    auto revenue = [&calverin] {
      const QString first = RowTexts(calverin, "StartForm/TableSales").value(0);
      return first.startsWith("Germany|Apple|") ? first.section('|', 5, 5).remove(',').toDouble() : -1.0;
    };
    const double whole = revenue();
    QVERIFY2(whole > 1000, qPrintable(RowTexts(calverin, "StartForm/TableSales").value(0)));
    auto divide = [&](int iRow) {
      QVERIFY(calverin.Ok("click ButtonShareTable"));
      QVERIFY(Shown(calverin, picker));
      QVERIFY(calverin.Ok("idle"));
      QCOMPARE(RowTexts(calverin, picker + "/ListViewDivisions").value(1), QString("1,000"));
      QVERIFY(calverin.Ok(QString("select %1/ListViewDivisions %2 0").arg(picker).arg(iRow)));
      QVERIFY(calverin.Ok("click " + picker + "/ButtonOK"));
      QVERIFY(Shown(calverin, picker, false));
      QVERIFY(Settled(calverin));
    };
    divide(1);
    if (QTest::currentTestFailed()) return;
    QVERIFY(calverin.Tree().contains("\"name\":\"ButtonShareTable\",\"text\":\"[1,000]\""));
    QVERIFY2(std::abs(revenue() - whole / 1000) <= 1, qPrintable(RowTexts(calverin, "StartForm/TableSales").value(0)));
    QVERIFY(calverin.Ok("grab StartForm " + ShotPath(layout.Name + "DivisionThousands")));
    divide(0);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(revenue(), whole);
    calverin.Ask("quit");
  }

  void treeButtonChoosesTheTree_data() {
    QTest::addColumn<TLayout>("layout");
    QTest::addColumn<QString>("picker");
    QTest::newRow("desktop") << Desktop() << "EditorTreeReferenceForm";
    QTest::newRow("phone") << Phone() << "AppTreeReferenceForm";
  }

  // The tree button's picker lists the table's dimensions, the tree's own selected, and the
  // chosen dimension's trees: another tree chosen is asked of the server at once, and the
  // button says its name.
  void treeButtonChoosesTheTree() {
    QFETCH(TLayout, layout);
    QFETCH(QString, picker);
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("tree" + layout.Name), "Items", layout));
    QVERIFY(RowTexts(calverin, "StartForm/TreeSales").value(0).startsWith("World|"));
    QVERIFY(calverin.Ok("click ButtonShareTree"));
    QVERIFY2(Shown(calverin, picker), qPrintable("the tree button opened no " + picker));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node(picker).value("text").toString(), QString("Tree"));
    const QStringList dimensions = RowTexts(calverin, picker + "/ListViewDimensions");
    QVERIFY2(dimensions.contains("Region") && dimensions.contains("Product"), qPrintable(dimensions.join(" / ")));
    QTRY_VERIFY(RowTexts(calverin, picker + "/ListViewTrees").contains("Areas"));
    QVERIFY(calverin.Ok("grab " + picker + " " + ShotPath(layout.Name + picker)));
    QVERIFY(calverin.Ok(QString("select %1/ListViewDimensions %2 0").arg(picker).arg(dimensions.indexOf("Product"))));
    QVERIFY(calverin.Ok("idle"));
    QTRY_VERIFY(RowTexts(calverin, picker + "/ListViewTrees").contains("Groups"));
    QVERIFY(calverin.Ok(QString("select %1/ListViewTrees %2 0")
                            .arg(picker)
                            .arg(RowTexts(calverin, picker + "/ListViewTrees").indexOf("Groups"))));
    Sent(calverin);
    QVERIFY(calverin.Ok("click " + picker + "/ButtonOK"));
    QVERIFY(Shown(calverin, picker, false));
    QVERIFY(calverin.Ok("idle"));
    const QByteArray asked = SentSoon(calverin, "CONSOLIDATE TREE");
    QVERIFY2(asked.contains("\"TREE=[Product].[Groups]\""), asked.constData());
    QVERIFY(Settled(calverin));
    QVERIFY(calverin.Tree().contains("\"name\":\"ButtonShareTree\",\"text\":\"Groups\""));
    const QString first = RowTexts(calverin, "StartForm/TreeSales").value(0);
    QVERIFY2(!first.isEmpty() && !first.startsWith("World|"), qPrintable(first));
    calverin.Ask("quit");
  }

  // The phone's own settings dialogs, shown without waiting: a name refused, the view saved
  // under a name and listed (a chosen entry's name is the one saved under), a load without a
  // choice refused, the file opened and deleted.
  void phoneSettingsDialogsKeepTheView() {
    const QString home = Home("phoneSettings");
    const QString mine = home + "/data/CalverinApp/Settings/Mine";
    TUiProcess phone;
    QVERIFY(StartPresenter(phone, home, "Items", Phone()));
    QVERIFY(phone.Ok("click ButtonGermany"));
    QVERIFY(Shown(phone, "AppSaveSettingsForm"));
    QVERIFY(phone.Ok("idle"));
    QCOMPARE(phone.Node("AppSaveSettingsForm").value("text").toString(), QString("Save"));
    QVERIFY(RowTexts(phone, "AppSaveSettingsForm/ListView").isEmpty());
    QVERIFY(phone.Ok("type AppSaveSettingsForm/EditName a/b"));
    QVERIFY(phone.Ok("click AppSaveSettingsForm/ButtonOK"));
    QVERIFY(phone.TreeHolds("Invalid file name."));
    QVERIFY(phone.Ok("key WinMessageForm Return"));
    QVERIFY(Shown(phone, "AppSaveSettingsForm"));
    QVERIFY(phone.Ok("type AppSaveSettingsForm/EditName  Mine "));
    QVERIFY(phone.Ok("click AppSaveSettingsForm/ButtonOK"));
    QVERIFY(Shown(phone, "AppSaveSettingsForm", false));
    QTRY_VERIFY(QFile::exists(mine));
    QVERIFY(phone.Ok("click ButtonGermany"));
    QVERIFY(Shown(phone, "AppSaveSettingsForm"));
    QVERIFY(phone.Ok("idle"));
    QCOMPARE(RowTexts(phone, "AppSaveSettingsForm/ListView"), QStringList{"Mine"});
    QVERIFY(phone.Ok("select AppSaveSettingsForm/ListView 0 0"));
    QCOMPARE(phone.Node("EditName").value("text").toString(), QString("Mine"));
    QVERIFY(phone.Ok("grab AppSaveSettingsForm " + ShotPath("PhoneAppSaveSettingsForm")));
    QVERIFY(phone.Ok("click AppSaveSettingsForm/ButtonCancel"));
    QVERIFY(Shown(phone, "AppSaveSettingsForm", false));

    QVERIFY(phone.Ok("click ButtonClearFilters"));
    QVERIFY(Shown(phone, "AppLoadSettingsForm"));
    QVERIFY(phone.Ok("idle"));
    QCOMPARE(phone.Node("AppLoadSettingsForm").value("text").toString(), QString("Load"));
    QCOMPARE(RowTexts(phone, "AppLoadSettingsForm/ListView"), QStringList{"Mine"});
    QVERIFY(phone.Ok("click AppLoadSettingsForm/ButtonOK"));
    QVERIFY(phone.TreeHolds("Nothing selected."));
    QVERIFY(phone.Ok("key WinMessageForm Return"));
    QVERIFY(phone.Ok("select AppLoadSettingsForm/ListView 0 0"));
    QVERIFY(phone.Ok("grab AppLoadSettingsForm " + ShotPath("PhoneAppLoadSettingsForm")));
    QVERIFY(phone.Ok("click AppLoadSettingsForm/ButtonOK"));
    QVERIFY(Shown(phone, "AppLoadSettingsForm", false));
    QVERIFY(phone.Ok("idle"));
    QVERIFY(phone.Ok("click ButtonClearFilters"));
    QVERIFY(Shown(phone, "AppLoadSettingsForm"));
    QVERIFY(phone.Ok("idle"));
    QVERIFY(phone.Ok("select AppLoadSettingsForm/ListView 0 0"));
    QVERIFY(phone.Ok("click AppLoadSettingsForm/ButtonDelete"));
    QVERIFY(phone.Ok("idle"));
    QVERIFY(RowTexts(phone, "AppLoadSettingsForm/ListView").isEmpty());
    QVERIFY(!QFile::exists(mine));
    QVERIFY(phone.Ok("click AppLoadSettingsForm/ButtonCancel"));
    QVERIFY(Shown(phone, "AppLoadSettingsForm", false));
    QVERIFY(phone.QuitCleanly());
  }

  // The table editor's Revenue column: the inspector's Groups button opens the groups editor,
  // where a double click on the worksheet's region filter makes it a group of the column; the
  // summary calculation's dialog refuses an empty column, then takes Revenue divided by
  // Quantity; the spark fields take the number fields but the last. The saved worksheet keeps
  // all three on that column.
  void columnDialogsSetTheColumn() {
    QVERIFY(PutWorksheet("Columns", [](const QString& iText) { return iText; }));
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("columns"), "Columns", Desktop()));
    QVERIFY(calverin.Ok("click StartForm/TableSales 40 60"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("click CatcherMove 20 20 double"));
    QVERIFY(Shown(calverin, "EditorTableForm"));
    QVERIFY(calverin.OkSoon("rows EditorTableForm/ListViewColumns"));
    QCOMPARE(RowTexts(calverin, "EditorTableForm/ListViewColumns").value(5), QString("Revenue (Number)"));
    QVERIFY(calverin.Ok("select EditorTableForm/ListViewColumns 5 0"));
    QVERIFY(calverin.Ok("idle"));

    QVERIFY(calverin.Ok("click EditGroups"));
    QVERIFY(Shown(calverin, "EditorGroupsForm"));
    QVERIFY(calverin.Ok("idle"));
    // The third tab holds the worksheet's filters.
    for (int i = 0; i < 2; ++i) QVERIFY(calverin.Ok("key EditorGroupsForm/TabControlDimensions Ctrl+Tab"));
    QVERIFY(calverin.Ok("idle"));
    QTRY_COMPARE(calverin.Node("TabControlDimensions").value("currentIndex").toInt(), 2);
    const QStringList filters = RowTexts(calverin, "EditorGroupsForm/TreeViewFilters");
    const QString region = filters.filter(QRegularExpression("^FilterRegion ")).value(0);
    QVERIFY2(!region.isEmpty(), qPrintable(filters.join(" / ")));
    const QPoint at = calverin.RowSoon("EditorGroupsForm/TreeViewFilters", 0, region, 30);
    QVERIFY(!at.isNull());
    QVERIFY(calverin.Ok(QString("click EditorGroupsForm/TreeViewFilters %1 %2 double").arg(at.x()).arg(at.y())));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(RowTexts(calverin, "EditorGroupsForm/TreeViewGroups"), QStringList{"FilterRegion"});
    QVERIFY(calverin.Ok("grab EditorGroupsForm " + ShotPath("PresenterEditorGroupsFormFilter")));
    QVERIFY(calverin.Ok("click EditorGroupsForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorGroupsForm", false));
    QVERIFY(calverin.Ok("idle"));

    QVERIFY(calverin.Ok("click EditSummaryCalc"));
    QVERIFY(Shown(calverin, "EditorSummaryCalcForm"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("click EditorSummaryCalcForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("Column is empty."));
    QVERIFY(calverin.Ok("key WinMessageForm Return"));
    QVERIFY(Shown(calverin, "EditorSummaryCalcForm"));
    // The entry of a box that says iText chosen; false when it has none (the box answers with
    // the text chosen, and refuses past its last entry).
    auto choose = [&calverin](const QString& iBox, const QString& iText) {
      for (int i = 0; i < 50; ++i) {
        const QJsonObject answer = calverin.Ask(QString("select EditorSummaryCalcForm/%1 %2 0").arg(iBox).arg(i));
        if (!answer.value("ok").toBool()) return false;
        if (answer.value("text").toString() == iText) return true;
      }
      return false;
    };
    QVERIFY(choose("EditColumn1", "Revenue"));
    QVERIFY(choose("EditCalculation", "/"));
    QVERIFY(choose("EditColumn2", "Quantity"));
    QVERIFY(calverin.Ok("grab EditorSummaryCalcForm " + ShotPath("PresenterEditorSummaryCalcFormSet")));
    QVERIFY(calverin.Ok("click EditorSummaryCalcForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorSummaryCalcForm", false));

    // All the table's number fields taken as spark fields, the last one taken back out.
    QVERIFY(calverin.Ok("click EditSparkFields"));
    QVERIFY(Shown(calverin, "EditorSparkFieldsForm"));
    QVERIFY(calverin.Ok("idle"));
    const QStringList fields = RowTexts(calverin, "EditorSparkFieldsForm/TreeViewFields");
    QVERIFY2(fields.size() >= 2 && fields.contains("Quantity"), qPrintable(fields.join(" / ")));
    QVERIFY(calverin.Ok("trigger MenuAll"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(RowTexts(calverin, "EditorSparkFieldsForm/ListViewSparks"), fields);
    QVERIFY(calverin.Ok("trigger MenuDelete"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(RowTexts(calverin, "EditorSparkFieldsForm/ListViewSparks"), fields.mid(0, fields.size() - 1));
    QVERIFY(calverin.Ok("grab EditorSparkFieldsForm " + ShotPath("PresenterEditorSparkFieldsFormSet")));
    QVERIFY(calverin.Ok("click EditorSparkFieldsForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorSparkFieldsForm", false));
    QVERIFY(calverin.Ok("click EditorTableForm/ButtonClose"));
    QVERIFY(Shown(calverin, "EditorTableForm", false));

    QVERIFY(calverin.Ok("trigger MenuFileSave"));
    QVERIFY(calverin.Ok("idle"));
    const QString saved = FileText(FRoot.path() + "/Databases/Demo/Files/App/Columns");
    const qsizetype column = saved.indexOf("object TableColumn5: TIntTableColumn");
    QVERIFY(column >= 0);
    const QString body = saved.mid(column, saved.indexOf("\n            end", column) - column);
    for (const char* kept :
         {"Filter = 'FilterRegion'", "'Column=Revenue'", "'Calculation=Division'", "'Column=Quantity'"})
      QVERIFY2(body.contains(kept), qPrintable(kept + QString(" is not in\n") + body));
    const QString sparks = body.section("SparkFields.Strings = (", 1).section(')', 0, 0);
    for (const QString& f : fields) QCOMPARE(sparks.contains("'" + f + "'"), f != fields.last());
    calverin.Ask("quit");
  }

  // A double click on the table editor's Revenue column opens the text dialog of its Format with
  // the format suggestions; a format typed there is the column's at once.
  void columnFormatDialogFormatsTheFigures() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("format"), "Items", Desktop()));
    const QString before = RowTexts(calverin, "StartForm/TableSales").value(0).section('|', 5, 5);
    QVERIFY2(!before.isEmpty() && !before.contains('.'), qPrintable(before));
    QVERIFY(calverin.Ok("click StartForm/TableSales 40 60"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("click CatcherMove 20 20 double"));
    QVERIFY(Shown(calverin, "EditorTableForm"));
    const QPoint revenue = calverin.RowSoon("EditorTableForm/ListViewColumns", 0, "Revenue (Number)", 20);
    QVERIFY(!revenue.isNull());
    QVERIFY(
        calverin.Ok(QString("click EditorTableForm/ListViewColumns %1 %2 double").arg(revenue.x()).arg(revenue.y())));
    QVERIFY(Shown(calverin, "EditorComboEditForm"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("EditorComboEditForm").value("text").toString(), QString("Format"));
    QCOMPARE(calverin.Node("EditText").value("text").toString(), QString("#,##0"));
    QVERIFY(!RowTexts(calverin, "EditorComboEditForm/ListSuggestions").isEmpty());
    QVERIFY(calverin.Ok("type EditorComboEditForm/EditText #,##0.00"));
    QVERIFY(calverin.Ok("grab EditorComboEditForm " + ShotPath("PresenterEditorComboEditForm")));
    QVERIFY(calverin.Ok("click EditorComboEditForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorComboEditForm", false));
    QVERIFY(calverin.Ok("idle"));
    // The same figure, now with its cents.
    auto revenueText = [&calverin] { return RowTexts(calverin, "StartForm/TableSales").value(0).section('|', 5, 5); };
    QTRY_VERIFY(QRegularExpression("^[0-9,]+\\.[0-9]{2}$").match(revenueText()).hasMatch());
    QVERIFY2(std::abs(revenueText().remove(',').toDouble() - QString(before).remove(',').toDouble()) <= 0.5,
             qPrintable(revenueText()));
    QVERIFY(calverin.Ok("click EditorTableForm/ButtonClose"));
    calverin.Ask("quit");
  }

  // The inspector's colour button of the selected label opens the colour dialog on the label's
  // colour; a colour typed there and confirmed is the label's, and the saved worksheet keeps it.
  void inspectorColorButtonOpensTheColorDialog() {
    QVERIFY(PutWorksheet("Colours", [](const QString& iText) { return iText; }));
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("colour"), "Colours", Desktop()));
    QVERIFY(calverin.Ok("click StartForm/LabelTitle 10 10"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("EditName").value("text").toString(), QString("LabelTitle"));
    QVERIFY(calverin.Ok("click StartForm/EditColor"));
    QVERIFY(Shown(calverin, "EditorColorForm"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("EditorColorForm").value("text").toString(), QString("Color"));
    QVERIFY(calverin.Ok("type EditorColorForm/EditColorText #ff0000"));
    QVERIFY(calverin.Ok("grab EditorColorForm " + ShotPath("PresenterEditorColorForm")));
    QVERIFY(calverin.Ok("click EditorColorForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorColorForm", false));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("trigger MenuFileSave"));
    QVERIFY(calverin.Ok("idle"));
    const QString saved = FileText(FRoot.path() + "/Databases/Demo/Files/App/Colours");
    const qsizetype label = saved.indexOf("object LabelTitle: TIntLabel");
    QVERIFY(label >= 0);
    // Opaque red as the worksheet writes a colour: a signed 32-bit ARGB.
    const QString body = saved.mid(label, saved.indexOf("\n    end", label) - label);
    QVERIFY2(body.contains("Color = -65536"), qPrintable(body));
    calverin.Ask("quit");
  }
  // Calverin's chart in place of the start worksheet's spark grid, on the demonstration's sales:
  // its data is the reply's; its editor, opened by a double click in design mode, adds a series
  // from the New list through the type dialog, changes a series to a line keeping its field and
  // caption, keeps the only series with "One series must exist.", and Activate asks anew; the
  // saved chart is the golden text.
  void chartEditorAddsChangesAndSaves() {
    QVERIFY(PutWorksheet("Chart", [](QString iText) {
      const qsizetype start = iText.indexOf("          object SparkSales: TIntSpark");
      const qsizetype end = iText.indexOf("\r\n          end\r\n", start);
      if (start < 0 || end < 0) return QString();
      QFile chart(ZELQ_SOURCE_DIR "/tests/data/charts/ChartDemo.txt");
      if (!chart.open(QIODevice::ReadOnly)) return QString();
      QString block = QString::fromUtf8(chart.readAll());
      block.replace("\r\n", "\n").replace("\n", "\r\n");
      iText.replace(start, end + 17 - start, block);
      return iText.replace("Control = SparkSales", "Control = ChartSales");
    }));
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("chart"), "Chart", Desktop()));
    // The chart shows the reply: one category a region, the series' points beside them.
    QJsonObject data;
    for (int i = 0; i < 50 && data.value("categories").toArray().isEmpty(); ++i, QTest::qWait(100))
      data = calverin.Node("ChartSales").value("data").toObject();
    const QJsonArray categories = data.value("categories").toArray();
    QVERIFY2(categories.size() > 3 && categories.contains("Germany"),
             QJsonDocument(data).toJson(QJsonDocument::Compact).constData());
    const QJsonArray series = data.value("series").toArray();
    QCOMPARE(series.size(), 1);
    QCOMPARE(series[0].toObject().value("caption").toString(), QString("Quantity"));
    QCOMPARE(series[0].toObject().value("points").toArray().size(), categories.size());
    QVERIFY(calverin.Ok("grab StartForm/ChartSales " + ShotPath("PresenterChart")));

    QVERIFY(calverin.Ok("click StartForm/ChartSales 40 60"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("click CatcherMove 20 20 double"));
    QVERIFY(Shown(calverin, "EditorChartForm"));
    QVERIFY(calverin.OkSoon("rows EditorChartForm/ListViewSeries"));
    QCOMPARE(RowTexts(calverin, "EditorChartForm/ListViewSeries"), QStringList{"Quantity (Number, Bar)"});
    QCOMPARE(RowTexts(calverin, "EditorChartForm/ListViewLabels"), QStringList{"Region"});
    // A number from the New list: the type dialog proposes the last series' type.
    QVERIFY(calverin.Ok("trigger MenuSeriesNewNumber_Revenue"));
    QVERIFY(Shown(calverin, "EditorChartTypeForm"));
    QCOMPARE(calverin.Node("EditBar").value("checked").toBool(), true);
    QVERIFY(calverin.Ok("click EditorChartTypeForm/EditArea"));
    QVERIFY(calverin.Ok("grab EditorChartTypeForm " + ShotPath("PresenterEditorChartTypeForm")));
    QVERIFY(calverin.Ok("click EditorChartTypeForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorChartTypeForm", false));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(RowTexts(calverin, "EditorChartForm/ListViewSeries"),
             QStringList({"Quantity (Number, Bar)", "Revenue (Number, Area)"}));
    // Change to a line: the same field, caption and row.
    QVERIFY(calverin.Ok("select EditorChartForm/ListViewSeries 0 0"));
    QVERIFY(calverin.Ok("trigger MenuSeriesChangeLine"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(RowTexts(calverin, "EditorChartForm/ListViewSeries"),
             QStringList({"Quantity (Number, Line)", "Revenue (Number, Area)"}));
    // The last but one series goes; the only one stays, with the message.
    QVERIFY(calverin.Ok("select EditorChartForm/ListViewSeries 1 0"));
    QVERIFY(calverin.Ok("trigger MenuSeriesDelete"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(RowTexts(calverin, "EditorChartForm/ListViewSeries"), QStringList{"Quantity (Number, Line)"});
    QVERIFY(calverin.Ok("select EditorChartForm/ListViewSeries 0 0"));
    QVERIFY(calverin.Ok("trigger MenuSeriesDelete"));
    QVERIFY(calverin.TreeHolds("One series must exist."));
    QVERIFY(calverin.Ok("key WinMessageForm Return"));
    QCOMPARE(RowTexts(calverin, "EditorChartForm/ListViewSeries"), QStringList{"Quantity (Number, Line)"});
    QVERIFY(calverin.Ok("click EditorChartForm/qt_tabwidget_tabbar 180 12"));
    QVERIFY(calverin.Ok("grab EditorChartForm " + ShotPath("PresenterEditorChartForm")));
    QVERIFY(calverin.Ok("click EditorChartForm/ButtonClose"));
    QVERIFY(Shown(calverin, "EditorChartForm", false));
    // Refresh asks the server anew with the changed series.
    Sent(calverin);
    QVERIFY(calverin.Ok("trigger MenuDatabaseRefresh"));
    const QByteArray asked = SentSoon(calverin, "CONSOLIDATE RECORDS");
    QVERIFY2(asked.contains("\"DIMENSION=[Region].[Region].[]\",\"SUM=[Quantity].[Quantity].[Default]\""),
             asked.constData());
    QVERIFY(Settled(calverin));
    data = calverin.Node("ChartSales").value("data").toObject();
    QCOMPARE(data.value("series").toArray().at(0).toObject().value("kind").toString(), QString("Line"));
    QVERIFY(calverin.Ok("grab StartForm/ChartSales " + ShotPath("PresenterChartLine")));

    QVERIFY(calverin.Ok("trigger MenuFileSave"));
    QVERIFY(calverin.Ok("idle"));
    const QString saved = FileText(FRoot.path() + "/Databases/Demo/Files/App/Chart");
    const qsizetype at = saved.indexOf("          object ChartSales: TIntChart");
    QVERIFY(at >= 0);
    QString block = saved.mid(at, saved.indexOf("\r\n          end\r\n", at) + 17 - at);
    static const QRegularExpression uid("UID = '[0-9A-F]{32}'");
    block.replace(uid, "UID = ''");
    QFile golden(ZELQ_SOURCE_DIR "/tests/data/charts/ChartEdited.txt");
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(golden.readAll()).replace("\r\n", "\n").replace("\n", "\r\n");
    QCOMPARE(block, expected);
    calverin.Ask("quit");
  }
};

QTEST_MAIN(RoadsCalverinUi)
#include "RoadsCalverinUi.moc"
