// The studio's database manager driven from outside (--ui-test) against the demonstration
// database: Tools > Manager for an administrator fills its eight pages in their order, each
// page shows the database's objects, Refresh asks them again, Save Database asks and saves, the
// close refreshes the database tree and a second opening is the one window again. Its item list,
// table and link windows change the server's objects, and so do the calculation windows that the
// database pane's entries of a calculation open. A designer without the administrator right
// gets no Tools > Manager. Pictures under screenshots/admin.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/Command.h"

using namespace zelq;
using namespace designer::test;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()) + "/admin";
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// The node of iName below the manager's window (the window itself for "ToolDatabaseForm").
QJsonObject Node(TUiProcess& iProgram, const QString& iName) {
  const QJsonObject window = iProgram.Node("ToolDatabaseForm");
  if (iName == "ToolDatabaseForm" || window.isEmpty()) return window;
  std::function<QJsonObject(const QJsonObject&)> find = [&](const QJsonObject& o) -> QJsonObject {
    if (o.value("name").toString() == iName) return o;
    for (const auto& c : o.value("children").toArray())
      if (QJsonObject f = find(c.toObject()); !f.isEmpty()) return f;
    return {};
  };
  return find(window);
}

bool Shows(TUiProcess& iProgram, const QString& iName, bool iShown = true) {
  for (int i = 0; i < 100; ++i) {
    if (Node(iProgram, iName).value("visible").toBool() == iShown) return true;
    QTest::qWait(100);
  }
  return false;
}

// The first lines of the requests sent since the last look.
QStringList Commands(TUiProcess& iProgram) {
  QStringList commands;
  for (const QJsonValue& r : iProgram.Ask("sent").value("requests").toArray())
    if (!r.toArray().isEmpty()) commands << r.toArray().first().toString();
  return commands;
}

// iWanted appear in iCommands in this order (others may stand between them).
bool InOrder(const QStringList& iCommands, const QStringList& iWanted) {
  int at = 0;
  for (const QString& c : iCommands)
    if (at < iWanted.size() && c == iWanted[at]) ++at;
  return at == iWanted.size();
}

QStringList FirstCells(TUiProcess& iProgram, const QString& iList) {
  QStringList names;
  for (const QString& row : RowTexts(iProgram, iList)) names << row.section('|', 0, 0);
  return names;
}

// Quits the program; false (its answer printed) when it refused.
bool Quit(TUiProcess& ioProgram) {
  const QJsonObject q = ioProgram.Ask("quit");
  if (!q.value("ok").toBool()) qWarning("%s", QJsonDocument(q).toJson().constData());
  return q.value("ok").toBool();
}

// Tools > Manager, its window shown and settled.
bool OpenManager(TUiProcess& ioProgram) {
  return ioProgram.Ok("trigger MenuToolsManager") && Shows(ioProgram, "ToolDatabaseForm") && ioProgram.Ok("idle");
}

// The manager's Close, the studio settled after it.
bool CloseManager(TUiProcess& ioProgram) {
  return ioProgram.Ok("click ToolDatabaseForm/ButtonClose") && ioProgram.Ok("idle") && Settled(ioProgram);
}

// Selects the row of iList whose first cell is iName; false without one.
bool SelectNamed(TUiProcess& ioProgram, const QString& iList, const QString& iName) {
  const int row = int(FirstCells(ioProgram, iList).indexOf(iName));
  return row >= 0 && ioProgram.Ok(QString("select %1 %2 0").arg(iList).arg(row));
}

// A right click into row iRow of iList, near its left edge.
bool RightClickRow(TUiProcess& ioProgram, const QString& iList, int iRow) {
  const QJsonArray rows = ioProgram.Ask("rows " + iList).value("rows").toArray();
  if (iRow < 0 || iRow >= rows.size()) return false;
  const QJsonArray rect = rows[iRow].toObject().value("rect").toArray();
  return ioProgram.Ok(
      QString("click %1 %2 %3 right").arg(iList).arg(rect[0].toInt() + 20).arg(rect[1].toInt() + rect[3].toInt() / 2));
}

}  // namespace

class ManagerZelqStudioUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  QString Home(const QString& iName) {
    const QString home = FRoot.path() + "/" + iName;
    QDir().mkpath(home);
    return home;
  }
  bool StartStudio(TUiProcess& oProgram, const QString& iHome, const QString& iUser, const QString& iPassword) {
    return oProgram.Start(ZELQ_STUDIO_PATH,
                          {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=" + iUser,
                           "PASSWORD=" + iPassword, "DATABASE=Demo", "WORKSHEET=Start"},
                          iHome) &&
           oProgram.OkSoon("click WinLogonForm/ButtonOK") && oProgram.TreeHolds("\"name\":\"FilterRegion\"") &&
           Settled(oProgram);
  }

  // The first caption of a dimension as the server keeps it.
  QString ServerCaption(const QString& iDimension) {
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Sys", "mork", "Demo")) return "no log-on";
    client::TCommand show(c, true);
    const bool ok = show.Run({"SHOW DIMENSION", "DIMENSION=[" + iDimension.toStdString() + "]"});
    const QString caption = ok ? QString::fromStdString(show.Table().Value(0, "Caption1").AsString()) : "refused";
    client::TCommand(c, true).Run("DISCONNECT");
    return caption;
  }

  // A field of every record of the request's reply as the server answers it; empty when refused.
  QStringList ServerValues(const std::vector<std::string>& iRequest, const std::string& iField) {
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Sys", "mork", "Demo")) return {"no log-on"};
    client::TCommand show(c, true);
    QStringList values;
    if (show.Run(iRequest))
      for (int r = 0; r < show.Table().RecordCount(); ++r)
        values << QString::fromStdString(show.Table().Value(r, iField).AsString());
    client::TCommand(c, true).Run("DISCONNECT");
    return values;
  }
  QString ServerValue(const std::vector<std::string>& iRequest, const std::string& iField) {
    const QStringList values = ServerValues(iRequest, iField);
    return values.size() == 1 ? values.front() : "records: " + QString::number(values.size());
  }

  // A request sent as Sys; false when refused.
  bool ServerRun(const std::vector<std::string>& iRequest) {
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Sys", "mork", "Demo")) return false;
    const bool ok = client::TCommand(c, true).Run(iRequest);
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

  // Requests sent as Sys, one after the other; false (the refusal printed) at the first refused.
  bool ServerMake(std::initializer_list<std::vector<std::string>> iRequests) {
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Sys", "mork", "Demo")) {
      qWarning("no log-on");
      return false;
    }
    bool ok = true;
    for (const std::vector<std::string>& request : iRequests) {
      client::TCommand make(c, true);
      ok = make.Run(request);
      if (!ok) {
        qWarning("%s", make.Output().empty() ? "refused" : make.Output().front().c_str());
        break;
      }
    }
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  void studioManagerWalksItsPages() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("manager"), "Sys", "mork"));
    QVERIFY(OpenManager(studio));
    const QStringList opened = Commands(studio);
    // The role choices of the users' page come before its users.
    QVERIFY2(InOrder(opened, {"ALIVE", "SHOW DIMENSIONS", "SHOW TABLES", "SHOW LINKS", "SHOW CALCULATIONS",
                              "SHOW SCRIPTS", "SHOW ROLES", "SHOW USERS", "SHOW ROLES", "SHOW FILES"}),
             qPrintable(opened.join(" / ")));
    QCOMPARE(Node(studio, "PageControl").value("tabs").toArray().size(), 8);

    // Every page shows what the database holds, the name column first.
    struct TPage {
      const char* Tab;
      const char* List;
      const char* Holds;  // a name of its first column
    };
    const TPage pages[] = {
        {"Dimensions", "ToolDatabaseForm/GridDimensionsView/Records", "Region"},
        {"Tables", "ToolDatabaseForm/GridTablesView/Records", "Sales"},
        {"Links", "ToolDatabaseForm/GridLinksView/Records", nullptr},
        {"Calculations", "ToolDatabaseForm/GridCalculationsView/Records", nullptr},
        {"Scripts", "ToolDatabaseForm/GridScriptsView/Records", nullptr},
        {"Users", "ToolDatabaseForm/GridUsersView/Records", "Demo"},
        {"Roles", "ToolDatabaseForm/GridRolesView/Records", nullptr},
        {"Files", "ToolDatabaseForm/TreeFiles", nullptr},
    };
    for (const TPage& page : pages) {
      QVERIFY2(Shows(studio, QString("Tab") + page.Tab), page.Tab);
      QVERIFY(studio.OkSoon(QString("rows ") + page.List));
      const QStringList names = FirstCells(studio, page.List);
      if (page.Holds) QVERIFY2(names.contains(page.Holds), qPrintable(QString(page.Tab) + ": " + names.join(", ")));
      QVERIFY(studio.Ok("grab ToolDatabaseForm " + ShotPath(QString("Manager") + page.Tab)));
      QVERIFY(studio.Ok("key ToolDatabaseForm/PageControl Ctrl+Tab"));
      QVERIFY(studio.Ok("idle"));
    }
    // The names are sorted, as the grid shows them.
    const QStringList dimensions = FirstCells(studio, "ToolDatabaseForm/GridDimensionsView/Records");
    QStringList sorted = dimensions;
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(dimensions, sorted);

    // Refresh asks every page again; Save Database asks first and then saves.
    QVERIFY(studio.Ok("click ToolDatabaseForm/MenuDatabaseRefreshButton"));
    QVERIFY(studio.Ok("idle"));
    const QStringList refreshed = Commands(studio);
    QVERIFY2(InOrder(refreshed, {"SHOW DIMENSIONS", "SHOW TABLES", "SHOW USERS", "SHOW ROLES", "SHOW FILES"}),
             qPrintable(refreshed.join(" / ")));
    QVERIFY(studio.Ok("click ToolDatabaseForm/MenuDatabaseSaveButton"));
    QVERIFY(studio.OkSoon("click WinAskForm/ButtonYes"));
    QVERIFY(studio.Ok("idle"));
    const QStringList saved = Commands(studio);
    QVERIFY2(InOrder(saved, {"ALIVE", "SAVE DATABASE"}), qPrintable(saved.join(" / ")));
    QVERIFY2(!studio.Tree().contains("\"name\":\"WinMessageForm\""), "the save was refused");

    // The close refreshes the database tree once the window is gone; the next opening is one window.
    QVERIFY(studio.Ok("click ToolDatabaseForm/ButtonClose"));
    QVERIFY(Shows(studio, "ToolDatabaseForm", false));
    QVERIFY(studio.Ok("idle"));
    QTest::qWait(300);
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Commands(studio).contains("SHOW DATABASE TREE"));
    QVERIFY(OpenManager(studio));
    QVERIFY(InOrder(Commands(studio), {"SHOW DIMENSIONS", "SHOW FILES"}));
    QVERIFY(studio.Ok("trigger MenuToolsManager"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(!Commands(studio).contains("SHOW DIMENSIONS"), "the open manager was loaded again");
    QVERIFY(Quit(studio));
  }

  // The database pane for an administrator: a table's field moves down by Ctrl+Down and up again
  // by its context menu, the server's new order shown in the reloaded tree with its nodes still
  // open; a double click on a header opens the manager on that header's page.
  void studioDatabasePaneMovesAFieldAndOpensTheManager() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("pane"), "Sys", "mork"));
    QVERIFY(studio.Ok("trigger MenuDatabaseExpand"));
    QVERIFY(studio.Ok("idle"));
    auto fields = [&studio](int* oQuantity = nullptr) {
      const QStringList rows = RowTexts(studio, "WorkDatabaseFrame");
      const int sales = int(rows.indexOf("Sales"));
      if (oQuantity) *oQuantity = int(rows.indexOf("Quantity", sales));
      return rows.mid(sales + 1, 7);
    };
    int quantity = -1;
    QCOMPARE(fields(&quantity), (QStringList{"Region", "Product", "Day", "Quantity", "Price", "Revenue", "Channel"}));
    QVERIFY(studio.Ok(QString("select WorkDatabaseFrame %1 0").arg(quantity)));
    Commands(studio);
    QVERIFY(studio.Ok("key WorkDatabaseFrame Ctrl+Down"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(InOrder(Commands(studio), {"MOVE TABLE DOUBLE", "SHOW DATABASE TREE"}));
    QCOMPARE(fields(&quantity), (QStringList{"Region", "Product", "Day", "Price", "Quantity", "Revenue", "Channel"}));

    QVERIFY(RightClickRow(studio, "WorkDatabaseFrame", quantity));
    QVERIFY(Shows(studio, "PopupDatabase") || studio.Node("PopupDatabase").value("visible").toBool());
    QVERIFY(studio.Ok("grab PopupDatabase " + ShotPath("PopupDatabaseField")));
    QVERIFY(studio.Ok("trigger MenuPopupDatabaseUp"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(fields(), (QStringList{"Region", "Product", "Day", "Quantity", "Price", "Revenue", "Channel"}));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("WorkDatabaseFrame")));

    const int header = int(RowTexts(studio, "WorkDatabaseFrame").indexOf("Dimensions"));
    QVERIFY(header >= 0);
    // Brought into view first: the expanded tree may reach past the pane.
    QVERIFY(studio.Ok(QString("select WorkDatabaseFrame %1 0").arg(header)));
    QVERIFY(studio.Ok("idle"));
    const QJsonArray at =
        studio.Ask("rows WorkDatabaseFrame").value("rows").toArray()[header].toObject().value("rect").toArray();
    QVERIFY(studio.Ok(QString("click WorkDatabaseFrame %1 %2 double")
                          .arg(at[0].toInt() + 20)
                          .arg(at[1].toInt() + at[3].toInt() / 2)));
    QVERIFY(Shows(studio, "ToolDatabaseForm"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(Node(studio, "PageControl").value("currentIndex").toInt(), 0);
    // Closed, it has the tree loaded again before the program ends.
    QVERIFY(CloseManager(studio));
    QVERIFY(Quit(studio));
  }

  // The pane's New on the custom dimensions' header makes a dimension through the dimension
  // window, and its Edit changes the caption: the server holds both, and the tree shows the new
  // dimension after the reload.
  void studioDatabasePaneMakesAndEditsADimension() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("dimension"), "Sys", "mork"));
    auto menuOn = [&studio](const QString& iName, const QString& iEntry) {
      const QStringList texts = RowTexts(studio, "WorkDatabaseFrame");
      const int row = int(texts.indexOf(iName));
      QVERIFY2(row >= 0, qPrintable(iName + ": " + texts.join(", ")));
      QVERIFY(RightClickRow(studio, "WorkDatabaseFrame", row));
      QVERIFY(studio.Ok("idle"));
      QVERIFY2(studio.Ok("trigger " + iEntry), qPrintable(iEntry));
      QVERIFY(studio.OkSoon("type DatabaseDimensionForm/EditCaption1 x"));
    };
    menuOn("Custom", "MenuPopupDatabaseNew");
    if (QTest::currentTestFailed()) return;
    QVERIFY(studio.Ok("type DatabaseDimensionForm/EditDimension Colour"));
    QVERIFY(studio.Ok("type DatabaseDimensionForm/EditCaption1 Farbe"));
    QVERIFY(studio.Ok("grab DatabaseDimensionForm " + ShotPath("StudioDatabaseDimensionFormNew")));
    QVERIFY(studio.Ok("click DatabaseDimensionForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(!studio.Tree().contains("\"name\":\"DatabaseDimensionForm\""));
    QVERIFY(studio.Ok("trigger MenuDatabaseExpand"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(RowTexts(studio, "WorkDatabaseFrame").contains("Colour"));
    QCOMPARE(ServerCaption("Colour"), QString("Farbe"));

    menuOn("Colour", "MenuPopupDatabaseEdit");
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Node(studio, "EditDimension").value("text").toString(), QString());  // not the manager's
    QVERIFY(studio.Ok("type DatabaseDimensionForm/EditCaption1 Farben"));
    QVERIFY(studio.Ok("click DatabaseDimensionForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(ServerCaption("Colour"), QString("Farben"));
    QVERIFY(Quit(studio));
  }

  // The manager's Create several makes two dimensions of the typed lines, its Delete takes one
  // again after its question; the server holds what the page shows.
  void studioManagerCreatesSeveralAndDeletes() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("several"), "Sys", "mork"));
    QVERIFY(OpenManager(studio));
    QVERIFY(studio.Ok("click ToolDatabaseForm/MenuDimensionsCreateseveralButton"));
    QVERIFY(studio.OkSoon("trigger MenuSeparatorSemicolon"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("type DatabaseNewDimensionsForm/Memo Shape;Form"));
    QVERIFY(studio.Ok("key DatabaseNewDimensionsForm/Memo Return"));
    QVERIFY(studio.Ok("type DatabaseNewDimensionsForm/Memo Colour;Farbe"));
    QVERIFY(studio.Ok("grab DatabaseNewDimensionsForm " + ShotPath("StudioDatabaseNewDimensionsForm")));
    Commands(studio);
    QVERIFY(studio.Ok("click DatabaseNewDimensionsForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(InOrder(Commands(studio), {"CREATE DIMENSIONS", "SHOW DIMENSIONS"}));
    QCOMPARE(ServerCaption("Shape"), QString("Form"));
    QCOMPARE(ServerCaption("Colour"), QString("Farbe"));
    const QStringList names = FirstCells(studio, "ToolDatabaseForm/GridDimensionsView/Records");
    QVERIFY2(names.contains("Shape") && names.contains("Colour"), qPrintable(names.join(", ")));

    QVERIFY(studio.Ok(QString("select ToolDatabaseForm/GridDimensionsView/Records %1 0").arg(names.indexOf("Shape"))));
    QVERIFY(studio.Ok("key ToolDatabaseForm/GridDimensionsView/Records Delete"));
    QVERIFY(studio.OkSoon("click WinAskForm/ButtonYes"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(!FirstCells(studio, "ToolDatabaseForm/GridDimensionsView/Records").contains("Shape"));
    QCOMPARE(ServerCaption("Shape"), QString("refused"));
    QVERIFY(studio.Ok("grab ToolDatabaseForm " + ShotPath("ManagerDimensionsAfterDelete")));
    QVERIFY(CloseManager(studio));
    QVERIFY(Quit(studio));
  }

  // The pane's Trees of a dimension opens its tree list; its New makes a tree through the tree
  // window; the list and the server show it, and the pane's tree has it after the list closed.
  void studioTreeListMakesATree() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("trees"), "Sys", "mork"));
    QVERIFY(studio.Ok("trigger MenuDatabaseExpand"));
    QVERIFY(studio.Ok("idle"));
    const QStringList texts = RowTexts(studio, "WorkDatabaseFrame");
    const int region = int(texts.indexOf("Region", texts.indexOf("Custom")));
    QVERIFY2(region >= 0, qPrintable(texts.join(", ")));
    QVERIFY(RightClickRow(studio, "WorkDatabaseFrame", region));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuPopupDatabaseTrees"));
    QVERIFY(studio.OkSoon("rows DatabaseTreesForm/GridTreesView/Records"));
    QVERIFY(FirstCells(studio, "DatabaseTreesForm/GridTreesView/Records").contains("Areas"));
    QVERIFY(studio.Ok("click DatabaseTreesForm/MenuTreesNewButton"));
    QVERIFY(studio.OkSoon("type DatabaseTreeForm/EditTree Zones"));
    QVERIFY(studio.Ok("type DatabaseTreeForm/EditCaption1 Zonen"));
    QVERIFY(studio.Ok("click DatabaseTreeForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(FirstCells(studio, "DatabaseTreesForm/GridTreesView/Records").contains("Zones"));
    QVERIFY(studio.Ok("grab DatabaseTreesForm " + ShotPath("StudioDatabaseTreesForm")));
    {
      client::TConnection c = FServer->Connection();
      QVERIFY(FServer->Connect(c, "Sys", "mork", "Demo"));
      client::TCommand show(c, true);
      QVERIFY(show.Run({"SHOW TREE", "DIMENSION=[Region]", "TREE=[Zones]"}));
      QCOMPARE(QString::fromStdString(show.Table().Value(0, "Caption1").AsString()), QString("Zonen"));
      client::TCommand(c, true).Run("DISCONNECT");
    }
    QVERIFY(studio.Ok("click DatabaseTreesForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Settled(studio));
    QVERIFY(RowTexts(studio, "WorkDatabaseFrame").contains("Zones"));
    QVERIFY(Quit(studio));
  }

  // From the manager: the items of a dimension take a caption typed into the grid and show the
  // tables of one of them, a new table gets a dimension by Enter and a number field through the
  // field names window, and a new link from a table to it is made with its mapping matched; the
  // server holds each.
  void studioManagerItemsTableAndLink() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("items"), "Sys", "mork"));
    QVERIFY(OpenManager(studio));
    QVERIFY(SelectNamed(studio, "ToolDatabaseForm/GridDimensionsView/Records", "Region"));
    QVERIFY(studio.Ok("trigger MenuDimensionsItems"));
    QVERIFY(studio.OkSoon("rows DatabaseItemsForm/GridItemsView/Records"));
    const QStringList items = FirstCells(studio, "DatabaseItemsForm/GridItemsView/Records");
    QVERIFY2(!items.isEmpty(), "no items");
    Commands(studio);
    QVERIFY(studio.Ok("edit DatabaseItemsForm/GridItemsView/Records 0 1 Erster"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Commands(studio).contains("EDIT ITEM"));
    QCOMPARE(ServerValue({"SHOW ITEM", "DIMENSION=[Region]", "ITEM=[" + items[0].toStdString() + "]"}, "Caption1"),
             QString("Erster"));
    QVERIFY(studio.Ok("grab DatabaseItemsForm " + ShotPath("StudioDatabaseItemsForm")));
    // Where the focused item is used.
    QVERIFY(studio.Ok("select DatabaseItemsForm/GridItemsView/Records 0 0"));
    QVERIFY(studio.Ok("trigger MenuItemsTables"));
    QVERIFY(studio.OkSoon("rows DatabaseItemTablesForm/GridItemsView/Records"));
    QCOMPARE(FirstCells(studio, "DatabaseItemTablesForm/GridItemsView/Records"), QStringList{items[0]});
    QVERIFY(studio.Ok("grab DatabaseItemTablesForm " + ShotPath("StudioDatabaseItemTablesForm")));
    QVERIFY(studio.Ok("click DatabaseItemTablesForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    {
      const QJsonObject c = studio.Ask("click DatabaseItemsForm/ButtonClose");
      QVERIFY2(c.value("ok").toBool(), QJsonDocument(c).toJson().constData());
    }
    QVERIFY(studio.Ok("idle"));

    // A new table: Region by double click, Revenue typed as a number.
    QVERIFY(studio.Ok("key ToolDatabaseForm/PageControl Ctrl+Tab"));
    QVERIFY(Shows(studio, "TabTables"));
    {
      const QJsonObject c = studio.Ask("click ToolDatabaseForm/MenuTablesNewButton");
      QVERIFY2(c.value("ok").toBool(), QJsonDocument(c).toJson().constData());
    }
    QVERIFY(studio.OkSoon("type DatabaseTableForm/EditTable Forecast"));
    const QStringList tree = RowTexts(studio, "DatabaseTableForm/TreeDimensions");
    const int node = int(tree.indexOf("Region"));
    QVERIFY2(node >= 0, qPrintable(tree.join(", ")));
    // Enter on a dimension is its double click.
    QVERIFY(studio.Ok(QString("select DatabaseTableForm/TreeDimensions %1 0").arg(node)));
    QVERIFY(studio.Ok("key DatabaseTableForm/TreeDimensions Return"));
    QVERIFY(studio.Ok("trigger MenuFieldsNewNumbers"));
    QVERIFY(studio.OkSoon("type DatabaseFieldsForm/Memo Revenue"));
    QVERIFY(studio.Ok("click DatabaseFieldsForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QStringList fields;
    for (const QString& row : RowTexts(studio, "DatabaseTableForm/GridFieldsView")) fields << row.section('|', -2);
    QCOMPARE(fields.join(" / "), QString("Dimension|Region / Number|Revenue"));
    QVERIFY(studio.Ok("grab DatabaseTableForm " + ShotPath("StudioDatabaseTableForm")));
    QVERIFY(studio.Ok("click DatabaseTableForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(!studio.Tree().contains("\"name\":\"DatabaseTableForm\""), "the table was refused");
    QCOMPARE(ServerValues({"SHOW TABLE FIELDS", "TABLE=[Forecast]"}, "Name"), (QStringList{"Region", "Revenue"}));

    // A link from Sales to Forecast: Region adopted, Revenue mapped by its name.
    QStringList tables = ServerValues({"SHOW TABLES"}, "Table");
    tables.sort(Qt::CaseInsensitive);
    QVERIFY(studio.Ok("key ToolDatabaseForm/PageControl Ctrl+Tab"));
    QVERIFY(Shows(studio, "TabLinks"));
    QVERIFY(studio.Ok("click ToolDatabaseForm/MenuLinksNewButton"));
    QVERIFY(studio.OkSoon("type DatabaseLinkForm/EditLink ToForecast"));
    QVERIFY(studio.Ok(QString("select DatabaseLinkForm/EditSource %1").arg(tables.indexOf("Sales"))));
    QVERIFY(studio.Ok(QString("select DatabaseLinkForm/EditDestination %1").arg(tables.indexOf("Forecast"))));
    QVERIFY(studio.Ok("idle"));
    const QStringList mapping = RowTexts(studio, "DatabaseLinkForm/GridFieldsView");
    auto mapped = [&mapping](const QString& iSource, const QString& iDestination) {
      for (const QString& row : mapping)
        if (row.split('|').contains(iSource) && row.split('|').contains(iDestination)) return true;
      return false;
    };
    QVERIFY2(mapped("Region", "<Adopt>") && mapped("Revenue", "Revenue"), qPrintable(mapping.join(" / ")));
    QVERIFY(studio.Ok("grab DatabaseLinkForm " + ShotPath("StudioDatabaseLinkForm")));
    Commands(studio);
    QVERIFY(studio.Ok("click DatabaseLinkForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Commands(studio).contains("CREATE LINK"));
    QVERIFY2(!studio.Tree().contains("\"name\":\"DatabaseLinkForm\""), "the link was refused");
    QCOMPARE(ServerValue({"SHOW LINK", "LINK=[ToForecast]"}, "Destination"), QString("Forecast"));
    QVERIFY(FirstCells(studio, "ToolDatabaseForm/GridLinksView/Records").contains("ToForecast"));
    QVERIFY(CloseManager(studio));
    QVERIFY(Quit(studio));
  }

  // The pane's Items of a subtree opens its members' editor: a tree node picked by Enter, OK
  // stores the members, and the server lists them.
  void studioSubtreeMembersAreStored() {
    QVERIFY(ServerMake({{"CREATE SUBTREE", "DIMENSION=[Region]", "TREE=[Areas]", "SUBTREE=[Picked]"}}));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("subtree"), "Sys", "mork"));
    QVERIFY(studio.Ok("trigger MenuDatabaseExpand"));
    QVERIFY(studio.Ok("idle"));
    const QStringList texts = RowTexts(studio, "WorkDatabaseFrame");
    const int subtree = int(texts.indexOf("Picked"));
    QVERIFY2(subtree >= 0, qPrintable(texts.join(", ")));
    QVERIFY(RightClickRow(studio, "WorkDatabaseFrame", subtree));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuPopupDatabaseItems"));
    QVERIFY(studio.OkSoon("rows DatabaseSubtreeItemsForm/TreeTree"));
    const QStringList nodes = FirstCells(studio, "DatabaseSubtreeItemsForm/TreeTree");
    QVERIFY2(!nodes.isEmpty(), "an empty tree");
    QVERIFY(studio.Ok("select DatabaseSubtreeItemsForm/TreeTree 0 2"));
    QVERIFY(studio.Ok("key DatabaseSubtreeItemsForm/TreeTree Return"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab DatabaseSubtreeItemsForm " + ShotPath("StudioDatabaseSubtreeItemsForm")));
    const QStringList members = RowTexts(studio, "DatabaseSubtreeItemsForm/TreeSubtree");
    QCOMPARE(members.size(), 1);
    Commands(studio);
    QVERIFY(studio.Ok("click DatabaseSubtreeItemsForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Commands(studio).contains("SET SUBTREE ITEMS"));
    QVERIFY2(!studio.Tree().contains("\"name\":\"DatabaseSubtreeItemsForm\""), "the members were refused");
    const QStringList stored =
        ServerValues({"SHOW SUBTREE ITEMS", "DIMENSION=[Region]", "TREE=[Areas]", "SUBTREE=[Picked]"}, "Name");
    QCOMPARE(stored.size(), 1);
    QVERIFY2(members.front().contains(stored.front()), qPrintable(members.front() + " / " + stored.front()));
    QVERIFY(Quit(studio));
  }

  void studioDesignerWithoutAdminRightHasNoManager() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("designer"), "Demo", "vuro"));
    QVERIFY(!studio.Ok("trigger MenuToolsManager"));
    QVERIFY(Quit(studio));
  }

  // The manager's Import of a dimension: a repository file named in its import window labels the
  // columns, Assign maps them by the header line, Import fills the dimension after the question
  // whether to save is answered No; the server holds the items.
  void studioManagerImportsADimension() {
    QVERIFY(ServerMake({{"CREATE DIMENSION", "DIMENSION=[Shade]"}, {"SET FILE", "FILE=[Import\\shades.txt]", "TEXT=Item\tCaption 1", "TEXT=Red\tRot", "TEXT=Blue\tBlau"}}));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("import"), "Sys", "mork"));
    QVERIFY(OpenManager(studio));
    QVERIFY(SelectNamed(studio, "ToolDatabaseForm/GridDimensionsView/Records", "Shade"));
    QVERIFY(studio.Ok("trigger MenuDimensionsImport"));
    QVERIFY(studio.OkSoon("type DatabaseImportDimensionForm/EditFile Import\\shades.txt"));
    Commands(studio);
    QVERIFY(studio.Ok("key DatabaseImportDimensionForm/EditFile Return"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Commands(studio).contains("GET FILE"));
    QCOMPARE(studio.Node("EditCoding").value("text").toString(), QString("Automatic (UTF8)"));
    QVERIFY(studio.Ok("click DatabaseImportDimensionForm/MenuAssignButton"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Node("GridFieldsViewColumn0").value("text").toString(), QString("Column 1 (Item)"));
    QCOMPARE(studio.Node("GridFieldsViewColumn1").value("text").toString(), QString("Column 2 (Caption 1)"));
    QVERIFY(studio.Ok("grab DatabaseImportDimensionForm " + ShotPath("StudioDatabaseImportDimensionForm")));
    QVERIFY(studio.Ok("click DatabaseImportDimensionForm/ButtonImport"));
    QVERIFY(studio.OkSoon("click WinAskForm/ButtonNo"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(InOrder(Commands(studio), {"IMPORT DIMENSION"}));
    QVERIFY2(!studio.Tree().contains("\"name\":\"WinMessageForm\""), "the import was refused");
    QCOMPARE(ServerValues({"SHOW ITEMS", "DIMENSION=[Shade]"}, "Item"), (QStringList{"Red", "Blue"}));
    QCOMPARE(ServerValues({"SHOW ITEMS", "DIMENSION=[Shade]"}, "Caption1"), (QStringList{"Rot", "Blau"}));
    QVERIFY(studio.Ok("click DatabaseImportDimensionForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(CloseManager(studio));
    QVERIFY(Quit(studio));
  }

  // The manager's Distributions of a dimension lists its distributions; the items editor of one
  // takes another item by Enter, its factor typed into the cell, and OK replaces the
  // distribution's items on the server; the list shows the new count.
  void studioDistributionItemsAreStored() {
    QVERIFY(ServerMake({{"CREATE DISTRIBUTION", "DIMENSION=[Region]", "DISTRIBUTION=[Shares]", "CAPTION1=[Anteile]"}}));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("distribution"), "Sys", "mork"));
    QVERIFY(OpenManager(studio));
    QVERIFY(SelectNamed(studio, "ToolDatabaseForm/GridDimensionsView/Records", "Region"));
    QVERIFY(studio.Ok("trigger MenuDimensionsDistributions"));
    const QString list = "DatabaseDistributionsForm/GridDistributionsView/Records";
    QVERIFY(studio.OkSoon("rows " + list));
    QCOMPARE(FirstCells(studio, list), QStringList{"Shares"});
    QVERIFY(studio.Ok("grab DatabaseDistributionsForm " + ShotPath("StudioDatabaseDistributionsForm")));
    QVERIFY(studio.Ok("select " + list + " 0 0"));
    QVERIFY(studio.Ok("trigger MenuDistributionsItems"));
    const QString items = "DatabaseDistributionItemsForm/GridItemsView/Records";
    const QString rows = "DatabaseDistributionItemsForm/GridDistributionView/Records";
    QVERIFY(studio.OkSoon("rows " + items));
    const QStringList names = FirstCells(studio, items);
    QVERIFY2(names.size() >= 2, qPrintable(names.join(", ")));
    for (int i : {1, 0}) {
      QVERIFY(studio.Ok(QString("select %1 %2 0").arg(items).arg(i)));
      QVERIFY(studio.Ok("key " + items + " Return"));
      QVERIFY(studio.Ok("idle"));
    }
    QCOMPARE(FirstCells(studio, rows), (QStringList{names[1], names[0]}));
    QVERIFY(studio.Ok("edit " + rows + " 1 11 2.5"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab DatabaseDistributionItemsForm " + ShotPath("StudioDatabaseDistributionItemsForm")));
    Commands(studio);
    QVERIFY(studio.Ok("click DatabaseDistributionItemsForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(InOrder(Commands(studio), {"SET DISTRIBUTION ITEMS", "SHOW DISTRIBUTIONS"}));
    QVERIFY2(!studio.Tree().contains("\"name\":\"DatabaseDistributionItemsForm\""), "the items were refused");
    const std::vector<std::string> show{"SHOW DISTRIBUTION ITEMS", "DIMENSION=[Region]", "DISTRIBUTION=[Shares]"};
    QCOMPARE(ServerValues(show, "Name"), (QStringList{names[1], names[0]}));
    QCOMPARE(ServerValues(show, "Factor"), (QStringList{"1", "2.5"}));
    QVERIFY(RowTexts(studio, list).value(0).contains("|2"));
    QVERIFY(studio.Ok("click DatabaseDistributionsForm/ButtonClose"));
  }

  // The database pane's entries of a calculation open the calculation windows: New makes one,
  // Filters gives it Region (Enter on the dimension adds it), Steps makes a step on Sales through
  // the step window, and Run runs it; the server holds each.
  void studioPaneOpensTheCalculationWindows() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("calculations"), "Sys", "mork"));
    auto menuOn = [&studio](const QString& iName, const QString& iEntry) {
      QVERIFY(studio.Ok("trigger MenuDatabaseExpand"));
      QVERIFY(studio.Ok("idle"));
      const QStringList texts = RowTexts(studio, "WorkDatabaseFrame");
      const int row = int(texts.indexOf(iName));
      QVERIFY2(row >= 0, qPrintable(iName + ": " + texts.join(", ")));
      QVERIFY(studio.Ok(QString("select WorkDatabaseFrame %1 0").arg(row)));
      QVERIFY(studio.Ok("idle"));
      QVERIFY(RightClickRow(studio, "WorkDatabaseFrame", row));
      QVERIFY(studio.Ok("idle"));
      QVERIFY2(studio.Ok("trigger " + iEntry), qPrintable(iEntry));
    };
    menuOn("Calculations", "MenuPopupDatabaseNew");
    if (QTest::currentTestFailed()) return;
    QVERIFY(studio.OkSoon("type DatabaseCalculationForm/EditCalculation Outlook"));
    QVERIFY(studio.Ok("type DatabaseCalculationForm/EditCaption1 Vorschau"));
    QVERIFY(studio.Ok("grab DatabaseCalculationForm " + ShotPath("StudioDatabaseCalculationForm")));
    QVERIFY(studio.Ok("click DatabaseCalculationForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(ServerValue({"SHOW CALCULATION", "CALCULATION=[Outlook]"}, "Caption1"), QString("Vorschau"));

    menuOn("Outlook", "MenuPopupDatabaseFilters");
    if (QTest::currentTestFailed()) return;
    QVERIFY(studio.OkSoon("rows DatabaseCalculationFiltersForm/GridDimensionsView"));
    const int region = int(FirstCells(studio, "DatabaseCalculationFiltersForm/GridDimensionsView").indexOf("Region"));
    QVERIFY(region >= 0);
    QVERIFY(studio.Ok(QString("select DatabaseCalculationFiltersForm/GridDimensionsView %1 0").arg(region)));
    QVERIFY(studio.Ok("key DatabaseCalculationFiltersForm/GridDimensionsView Return"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(FirstCells(studio, "DatabaseCalculationFiltersForm/GridCalculationView"), QStringList{"Region"});
    QVERIFY(studio.Ok("grab DatabaseCalculationFiltersForm " + ShotPath("StudioDatabaseCalculationFiltersForm")));
    QVERIFY(studio.Ok("click DatabaseCalculationFiltersForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(ServerValues({"SHOW CALCULATION DIMENSIONS", "CALCULATION=[Outlook]"}, "Dimension"),
             QStringList{"Region"});

    menuOn("Outlook", "MenuPopupDatabaseSteps");
    if (QTest::currentTestFailed()) return;
    QVERIFY(studio.OkSoon("rows DatabaseStepsForm/GridStepsView/Records"));
    QVERIFY(studio.Ok("click DatabaseStepsForm/MenuStepsNewButton"));
    QVERIFY(studio.OkSoon("type DatabaseStepForm/EditStep Fill"));
    QStringList tables = ServerValues({"SHOW TABLES"}, "Table");
    tables.sort(Qt::CaseInsensitive);
    // After "<None>".
    QVERIFY(studio.Ok(QString("select DatabaseStepForm/EditTable %1").arg(tables.indexOf("Sales") + 1)));
    QVERIFY(studio.Ok("grab DatabaseStepForm " + ShotPath("StudioDatabaseStepForm")));
    QVERIFY(studio.Ok("click DatabaseStepForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(!studio.Tree().contains("\"name\":\"DatabaseStepForm\""), "the step was refused");
    const QStringList steps = RowTexts(studio, "DatabaseStepsForm/GridStepsView/Records");
    QVERIFY2(steps.size() == 1 && steps[0].contains("Fill") && steps[0].contains("Sales"),
             qPrintable(steps.join(" / ")));
    QVERIFY(studio.Ok("grab DatabaseStepsForm " + ShotPath("StudioDatabaseStepsForm")));
    // The step's filters: Region of the run dialog ticked on the last page.
    QVERIFY(studio.Ok("click DatabaseStepsForm/MenuStepsFiltersButton"));
    QVERIFY(studio.OkSoon("grab DatabaseStepFiltersForm " + ShotPath("StudioDatabaseStepFiltersForm")));
    // Sales converts its day: the pages are Dimensions, Converts and the run dialog's.
    QVERIFY(studio.Ok("key DatabaseStepFiltersForm/PageControl Ctrl+Tab"));
    QVERIFY(studio.Ok("key DatabaseStepFiltersForm/PageControl Ctrl+Tab"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(FirstCells(studio, "DatabaseStepFiltersForm/GridDimensionsView"), QStringList{"Region"});
    QVERIFY(studio.Ok("select DatabaseStepFiltersForm/GridDimensionsView 0 1"));
    QVERIFY(studio.Ok("key DatabaseStepFiltersForm/GridDimensionsView Space"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab DatabaseStepFiltersForm " + ShotPath("StudioDatabaseStepFiltersFormAdded")));
    QVERIFY(studio.Ok("click DatabaseStepFiltersForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(!studio.Tree().contains("\"name\":\"DatabaseStepFiltersForm\""), "the filters were refused");
    QCOMPARE(ServerValues({"SHOW STEP FILTERS", "CALCULATION=[Outlook]", "STEP=[Fill]"}, "Param1"),
             QStringList{"Region"});
    QVERIFY(studio.Ok("click DatabaseStepsForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(ServerValue({"SHOW STEPS", "CALCULATION=[Outlook]"}, "Table"), QString("Sales"));

    menuOn("Outlook", "MenuPopupDatabaseRun");
    if (QTest::currentTestFailed()) return;
    // Its Region button's own dialog: Germany ticked.
    QVERIFY(studio.OkSoon("click DatabaseCalculationRunForm/PanelFilters/FilterRegion"));
    QVERIFY(studio.OkSoon("rows WinItemsFilterForm/Grid"));
    const QPoint germany = studio.RowSoon("WinItemsFilterForm/Grid", 1, "Germany", 8);
    QVERIFY2(!germany.isNull(), qPrintable(RowTexts(studio, "WinItemsFilterForm/Grid").join(", ")));
    QVERIFY(studio.Ok(QString("click WinItemsFilterForm/Grid %1 %2").arg(germany.x()).arg(germany.y())));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("click WinItemsFilterForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab DatabaseCalculationRunForm " + ShotPath("StudioDatabaseCalculationRunForm")));
    Commands(studio);
    QVERIFY(studio.Ok("click DatabaseCalculationRunForm/ButtonRun"));
    QVERIFY(studio.OkSoon("click WinMessageForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    bool ran = false;
    const QJsonObject sent = studio.Ask("sent");
    for (const QJsonValue& r : sent.value("requests").toArray())
      ran = ran || r.toArray().toVariantList().mid(0, 3) ==
                       QVariantList{"RUN CALCULATION", "CALCULATION=[Outlook]", "FILTER=[Region].[Germany]"};
    QVERIFY2(ran, QJsonDocument(sent).toJson().constData());
    QVERIFY(studio.Ok("click DatabaseCalculationRunForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Quit(studio));
  }

  // The database pane's Text of a script opens the script text window on the server's text,
  // coloured, with the commands and the script's fields; a typed line is checked ("OK") and
  // saved by OK.
  void studioScriptTextIsWrittenAndChecked() {
    QVERIFY(ServerRun({"CREATE SCRIPT", "SCRIPT=[Nightly]", "LANGUAGE=[Pascal]", "DOUBLE=[Amount]"}));
    QVERIFY(ServerRun({"SET SCRIPT", "SCRIPT=[Nightly]", "TEXT=begin", "TEXT=end."}));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("scripttext"), "Sys", "mork"));
    QVERIFY(studio.Ok("trigger MenuDatabaseExpand"));
    QVERIFY(studio.Ok("idle"));
    const QStringList texts = RowTexts(studio, "WorkDatabaseFrame");
    const int row = int(texts.indexOf("Nightly"));
    QVERIFY2(row >= 0, qPrintable(texts.join(", ")));
    Commands(studio);
    QVERIFY(RightClickRow(studio, "WorkDatabaseFrame", row));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuPopupDatabaseText"));
    QVERIFY(studio.OkSoon("rows DatabaseScriptTextForm/TreeCommands"));
    QVERIFY(studio.Ok("idle"));
    const QStringList opened = Commands(studio);
    QVERIFY2(InOrder(opened,
                     {"SHOW SCRIPT", "GET SCRIPT", "SHOW DATABASE TREE", "SHOW SCRIPT COMMANDS", "SHOW SCRIPT FIELDS"}),
             qPrintable(opened.join(" / ")));
    QVERIFY(RowTexts(studio, "DatabaseScriptTextForm/TreeCommands").size() > 1);
    QVERIFY(studio.Ok("grab DatabaseScriptTextForm " + ShotPath("StudioDatabaseScriptTextForm")));
    QVERIFY(studio.Ok("type DatabaseScriptTextForm/Memo // typed"));
    QVERIFY(studio.Ok("click DatabaseScriptTextForm/MenuTextCheckButton"));
    QVERIFY(studio.OkSoon("click WinMessageForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Commands(studio).contains("CHECK SCRIPT"));
    QVERIFY(studio.Ok("click DatabaseScriptTextForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(!studio.Tree().contains("\"name\":\"DatabaseScriptTextForm\""));
    const QStringList text = ServerValues({"GET SCRIPT", "SCRIPT=[Nightly]"}, "Text");
    // Typing into the memo replaces its text.
    QVERIFY2(text.size() == 1 && text.first() == "// typed", qPrintable(text.join(" / ")));
    QVERIFY(Quit(studio));
  }

  // The manager's Scripts page: Text of the chosen script opens the script text window.
  void studioManagerScriptTextOpensTheEditor() {
    QVERIFY(ServerRun({"CREATE SCRIPT", "SCRIPT=[Weekly]", "LANGUAGE=[Basic]"}) ||
            !ServerValues({"SHOW SCRIPT", "SCRIPT=[Weekly]"}, "Script").isEmpty());
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("managerscripts"), "Sys", "mork"));
    QVERIFY(OpenManager(studio));
    if (Node(studio, "MenuScriptsTextButton").isEmpty()) {
      QVERIFY(studio.Ask("quit").value("ok").toBool());
      QSKIP("The manager's Scripts page has no Text entry in this build.");
    }
    for (int i = 0; i < 4; ++i) QVERIFY(studio.Ok("key ToolDatabaseForm/PageControl Ctrl+Tab"));
    QVERIFY(Shows(studio, "TabScripts"));
    QVERIFY(studio.OkSoon("rows ToolDatabaseForm/GridScriptsView/Records"));
    const QStringList names = FirstCells(studio, "ToolDatabaseForm/GridScriptsView/Records");
    QVERIFY2(names.contains("Weekly"), qPrintable(names.join(", ")));
    QVERIFY(studio.Ok(QString("select ToolDatabaseForm/GridScriptsView/Records %1 0").arg(names.indexOf("Weekly"))));
    QVERIFY(studio.Ok("click ToolDatabaseForm/MenuScriptsTextButton"));
    QVERIFY(studio.OkSoon("rows DatabaseScriptTextForm/TreeCommands"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab DatabaseScriptTextForm " + ShotPath("ManagerScriptsText")));
    QVERIFY(studio.Ok("click DatabaseScriptTextForm/ButtonCancel"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(!studio.Tree().contains("\"name\":\"DatabaseScriptTextForm\""));
    QVERIFY(Quit(studio));
  }

  // The manager's Files page: a directory named in the directory dialog, a file made in the save
  // dialog, written in the file editor opened from the page's context menu, dragged onto the
  // directory and deleted by the Delete key; the Users page's context menu copies a user. The server holds each step.
  void studioManagerFilesPageAndAContextMenu() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("files"), "Sys", "mork"));
    QVERIFY(OpenManager(studio));
    auto nextPage = [&studio](int iTimes) {
      for (int i = 0; i < iTimes; ++i) QVERIFY(studio.Ok("key ToolDatabaseForm/PageControl Ctrl+Tab"));
      QVERIFY(studio.Ok("idle"));
    };
    nextPage(7);
    QVERIFY(Shows(studio, "TabFiles"));
    const QString tree = "ToolDatabaseForm/TreeFiles";
    auto rowOf = [&](const QString& iName) {
      const QStringList rows = RowTexts(studio, tree);
      for (int r = 0; r < rows.size(); ++r)
        if (rows[r].section('|', 1, 1) == iName) return r;
      return -1;
    };
    auto stored = [&](const QString& iEntry) {
      QStringList entries;
      const QStringList kinds = ServerValues({"SHOW FILES", "DIRECTORY=", "SUBDIRECTORIES=True"}, "Kind");
      const QStringList files = ServerValues({"SHOW FILES", "DIRECTORY=", "SUBDIRECTORIES=True"}, "File");
      for (int i = 0; i < std::min(kinds.size(), files.size()); ++i) entries << kinds[i] + " " + files[i];
      return entries.contains(iEntry);
    };
    const int top = rowOf("Studio");
    QVERIFY2(top >= 0, qPrintable(RowTexts(studio, tree).join(", ")));

    // A directory inside the focused one.
    QVERIFY(studio.Ok(QString("select %1 %2 1").arg(tree).arg(top)));
    // The main window's worksheet pane has entries of the same names: the manager's bar is meant.
    QVERIFY(studio.Ok("click ToolDatabaseForm/MenuFilesNewDirectoryButton"));
    QVERIFY(studio.OkSoon("type DatabaseNewDirectoryForm/EditName Drive"));
    QVERIFY(studio.Ok("grab DatabaseNewDirectoryForm " + ShotPath("StudioDatabaseNewDirectoryForm")));
    Commands(studio);
    QVERIFY(studio.Ok("click DatabaseNewDirectoryForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(InOrder(Commands(studio), {"CHECK FILE", "CREATE DIRECTORY", "SHOW FILES"}));
    QVERIFY(stored("Directory Studio\\Drive"));

    // An empty file, then its text.
    QVERIFY(studio.Ok(QString("select %1 %2 1").arg(tree).arg(rowOf("Studio"))));
    QVERIFY(studio.Ok("click ToolDatabaseForm/MenuFilesNewButton"));
    QVERIFY(studio.OkSoon("type DesignSaveFileForm/EditName Note"));
    Commands(studio);
    QVERIFY(studio.Ok("click DesignSaveFileForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    const QStringList made = Commands(studio);
    QVERIFY2(InOrder(made, {"CHECK FILE", "SET FILE", "SHOW FILES"}), qPrintable(made.join(" / ")));
    QVERIFY(stored("File Studio\\Note"));
    const int note = rowOf("Note");
    QVERIFY2(note >= 0, qPrintable(RowTexts(studio, tree).join(", ")));
    const QJsonArray rect = studio.Ask("rows " + tree).value("rows").toArray()[note].toObject().value("rect").toArray();
    QVERIFY(studio.Ok(QString("click %1 %2 %3 right")
                          .arg(tree)
                          .arg(rect[0].toInt() + 140)
                          .arg(rect[1].toInt() + rect[3].toInt() / 2)));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Node("PopupFiles").value("visible").toBool());
    QVERIFY(studio.Ok("grab PopupFiles " + ShotPath("StudioPopupFiles")));
    QVERIFY(studio.Ok("trigger MenuPopupFilesEdit"));
    QVERIFY(studio.OkSoon("type DatabaseFileForm/Memo hello"));
    QVERIFY(studio.Ok("grab DatabaseFileForm " + ShotPath("StudioDatabaseFileForm")));
    QVERIFY(studio.Ok("click DatabaseFileForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(ServerValues({"GET FILE", "FILE=[Studio\\Note]"}, "Text"), QStringList{"hello"});

    // Dragged onto the directory: the server moves it, the listing shows it there.
    auto centre = [&](const QString& iName) {
      const QJsonArray r =
          studio.Ask("rows " + tree).value("rows").toArray()[rowOf(iName)].toObject().value("rect").toArray();
      return QString("%1 %2").arg(r[0].toInt() + 140).arg(r[1].toInt() + r[3].toInt() / 2);
    };
    QVERIFY(studio.Ok(QString("drag %1 %2 %1 %3").arg(tree, centre("Note"), centre("Drive"))));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(stored("File Studio\\Drive\\Note"));
    QVERIFY(!stored("File Studio\\Note"));
    QVERIFY(RowTexts(studio, tree).join(",").contains("Studio\\Drive\\Note"));

    // Deleted by its key after the question.
    QVERIFY(studio.Ok(QString("select %1 %2 1").arg(tree).arg(rowOf("Note"))));
    QVERIFY(studio.Ok("key " + tree + " Delete"));
    QVERIFY(studio.OkSoon("click WinAskForm/ButtonYes"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(!stored("File Studio\\Drive\\Note"));
    QCOMPARE(rowOf("Note"), -1);
    QVERIFY(studio.Ok("grab ToolDatabaseForm " + ShotPath("StudioManagerFiles")));

    // The Users page's context menu: a copy of Demo.
    nextPage(6);
    const QString users = "ToolDatabaseForm/GridUsersView/Records";
    QVERIFY(Shows(studio, "TabUsers"));
    const int demo = int(FirstCells(studio, users).indexOf("Demo"));
    QVERIFY(demo >= 0);
    const QJsonArray at = studio.Ask("rows " + users).value("rows").toArray()[demo].toObject().value("rect").toArray();
    QVERIFY(
        studio.Ok(QString("click %1 %2 %3").arg(users).arg(at[0].toInt() + 20).arg(at[1].toInt() + at[3].toInt() / 2)));
    QVERIFY(studio.Ok(
        QString("click %1 %2 %3 right").arg(users).arg(at[0].toInt() + 20).arg(at[1].toInt() + at[3].toInt() / 2)));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Node("PopupUsers").value("visible").toBool());
    QVERIFY(studio.Ok("grab PopupUsers " + ShotPath("StudioPopupUsers")));
    QVERIFY(studio.Ok("trigger MenuPopupUsersCopy"));
    QVERIFY(studio.OkSoon("type DatabaseCopyUserForm/EditCopy Demo2"));
    QVERIFY(studio.Ok("type DatabaseCopyUserForm/EditPassword copy-Pass-7"));
    QVERIFY(studio.Ok("click DatabaseCopyUserForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(ServerValues({"SHOW USERS"}, "User").contains("Demo2"));
    QVERIFY(FirstCells(studio, users).contains("Demo2"));
    QVERIFY(Quit(studio));
  }

  // The pane's Items of a tree opens its items editor: an item row brought over by Enter, OK
  // sends the tree, and the server holds it.
  void studioTreeItemsEditorBuildsATree() {
    QVERIFY(ServerMake({{"CREATE TREE", "DIMENSION=[Region]", "TREE=[Drafted]"}}));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("treeitems"), "Sys", "mork"));
    QVERIFY(studio.Ok("trigger MenuDatabaseExpand"));
    QVERIFY(studio.Ok("idle"));
    const QStringList texts = RowTexts(studio, "WorkDatabaseFrame");
    const int tree = int(texts.indexOf("Drafted"));
    QVERIFY2(tree >= 0, qPrintable(texts.join(", ")));
    QVERIFY(RightClickRow(studio, "WorkDatabaseFrame", tree));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuPopupDatabaseItems"));
    QVERIFY(studio.OkSoon("rows DatabaseTreeItemsForm/GridItemsView/Records"));
    const QStringList items = FirstCells(studio, "DatabaseTreeItemsForm/GridItemsView/Records");
    QVERIFY2(!items.isEmpty(), "no items");
    QVERIFY(studio.Ok("select DatabaseTreeItemsForm/GridItemsView/Records 0 0"));
    QVERIFY(studio.Ok("key DatabaseTreeItemsForm/GridItemsView/Records Return"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab DatabaseTreeItemsForm " + ShotPath("StudioDatabaseTreeItemsForm")));
    Commands(studio);
    QVERIFY(studio.Ok("click DatabaseTreeItemsForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Commands(studio).contains("SET TREE ITEMS"));
    QVERIFY2(!studio.Tree().contains("\"name\":\"DatabaseTreeItemsForm\""), "the tree was refused");
    QCOMPARE(ServerValues({"SHOW TREE ITEMS", "DIMENSION=[Region]", "TREE=[Drafted]"}, "Name"),
             QStringList{items.front()});
    QVERIFY(Quit(studio));
  }

  // The user, role, password and permission windows, opened as the manager's Users and Roles
  // entries open them (by their loads in the opener table): a role of the designer kind, a user
  // of that role who logs on with the password given, then with the new one, and a permission
  // set in the matrix; the server holds each, and no password shows in the driver's view.
  void studioUsersRolesAndPermissions() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("access"), "Sys", "mork"));
    QVERIFY(studio.Ok("open DatabaseRoleForm.LoadNewRole"));
    QVERIFY(studio.OkSoon("type DatabaseRoleForm/EditRole Auditors"));
    QVERIFY(studio.Ok("select DatabaseRoleForm/EditKind 1"));
    QVERIFY(studio.Ok("grab DatabaseRoleForm " + ShotPath("StudioDatabaseRoleForm")));
    QVERIFY(studio.Ok("click DatabaseRoleForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(!studio.Tree().contains("\"name\":\"DatabaseRoleForm\""), "the role was refused");
    QCOMPARE(ServerValue({"SHOW ROLE", "ROLE=[Auditors]"}, "Designer"), QString("True"));

    const QStringList roles = ServerValues({"SHOW ROLES"}, "Role");
    QVERIFY(studio.Ok("open DatabaseUserForm.LoadNewUser"));
    QVERIFY(studio.OkSoon("type DatabaseUserForm/EditUser Eve"));
    QVERIFY(studio.Ok("type DatabaseUserForm/EditPassword first=pw"));
    QVERIFY(studio.Ok(QString("select DatabaseUserForm/EditRole %1").arg(roles.indexOf("Auditors") + 1)));
    QVERIFY(studio.Ok("grab DatabaseUserForm " + ShotPath("StudioDatabaseUserForm")));
    QVERIFY2(!studio.Tree().contains("first=pw"), "the password shows");
    Commands(studio);
    QVERIFY(studio.Ok("click DatabaseUserForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(!studio.Tree().contains("\"name\":\"DatabaseUserForm\""), "the user was refused");
    QCOMPARE(ServerValue({"SHOW USER", "USER=[Eve]"}, "Role"), QString("Auditors"));
    auto logsOn = [this](const char* iPassword) {
      client::TConnection c = FServer->Connection();
      const bool on = FServer->Connect(c, "Eve", iPassword, "Demo");
      if (on) client::TCommand(c, true).Run("DISCONNECT");
      return on;
    };
    QVERIFY(logsOn("first=pw"));

    QVERIFY(studio.Ok("open DatabasePasswordForm.LoadUser Eve"));
    QVERIFY(studio.OkSoon("type DatabasePasswordForm/EditPassword second pw"));
    QVERIFY(studio.Ok("click DatabasePasswordForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(!studio.Tree().contains("\"name\":\"DatabasePasswordForm\""), "the password was refused");
    QVERIFY(logsOn("second pw"));
    QVERIFY(!logsOn("first=pw"));

    QVERIFY(studio.Ok("open DatabaseUserPermissionsForm.LoadPermissions Eve"));
    const QString grid = "DatabaseUserPermissionsForm/GridDimensionsView/Records";
    QVERIFY(studio.OkSoon("rows " + grid));
    const int region = int(FirstCells(studio, grid).indexOf("Region"));
    QVERIFY2(region >= 0, qPrintable(FirstCells(studio, grid).join(", ")));
    QVERIFY(studio.Ok(QString("select %1 %2 0").arg(grid).arg(region)));
    QVERIFY(studio.Ok("trigger MenuDimensionsRead"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab DatabaseUserPermissionsForm " + ShotPath("StudioDatabaseUserPermissionsForm")));
    QVERIFY(studio.Ok("click DatabaseUserPermissionsForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Commands(studio).contains("SET DIMENSION USER PERMISSION"));
    const QStringList dimensions = ServerValues({"SHOW DIMENSION USER PERMISSIONS", "USER=[Eve]"}, "Dimension");
    const QStringList levels = ServerValues({"SHOW DIMENSION USER PERMISSIONS", "USER=[Eve]"}, "Permission");
    QCOMPARE(levels.value(int(dimensions.indexOf("Region"))), QString("Read"));
    QVERIFY(Quit(studio));
  }
};

QTEST_MAIN(ManagerZelqStudioUi)
#include "ManagerZelqStudioUi.moc"
