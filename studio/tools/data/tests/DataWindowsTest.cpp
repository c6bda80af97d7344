// The data input window against the scripted server: what opening and each choice ask, the rows
// a reply gives (and none from a reply of other fields), typed cells written in the exchange
// format under a decimal-comma locale, the refusals that send nothing, the two deletions and the
// filter panels' shapes. The structure explorer: the names trees, the levels' requests line by
// line, rows shown once, filters taking a level's place, and its settings.
#include <QAbstractItemModelTester>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "ScriptedServer.h"
#include "zelq/studio/DataInputForm.h"
#include "zelq/studio/DataStructureForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDataInputForm;

namespace {

TScriptedTable Fields(const QStringList& iDimensions, const QStringList& iDoubles, const QStringList& iStrings) {
  TScriptedTable t{{"Kind:String", "Name:String", "Group:String", "Fixed:Boolean"}, {}};
  const auto add = [&](const char* iKind, const QStringList& iNames) {
    for (const QString& n : iNames) t.Records.push_back({iKind, n.toStdString(), "", "0"});
  };
  add("Dimension", iDimensions);
  add("Double", iDoubles);
  add("String", iStrings);
  return t;
}

TScriptedTable Rows() {
  return {{"RecordExists:Boolean", "Item:String", "Amount:Double", "Price:Double", "Note:String"},
          {{"1", "01=January", "10.5", "2", "a"}, {"0", "02=February", "0", "0", ""}, {"1", "03", "4", "1", "c"}}};
}

// The window shown and grabbed into the screenshots' folder.
void Shoot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  iWidget.show();
  QCoreApplication::processEvents();
  QVERIFY(iWidget.grab().save(dir + "/" + iName + ".png"));
}

}  // namespace

class DataWindowsTest : public QObject {
  Q_OBJECT
  TScriptedServer FServer;
  model::TRecordingPrompt& FPrompt = FServer.Prompt;

  studio::TToolHost Host() {
    studio::TToolHost h;
    h.Connection = &FServer.Connection;
    h.Runner = &FServer.Runner;
    h.Prompt = &FPrompt;
    h.Load = [this] { return FServer.Store; };
    h.Save = [this](const client::TIniStore& iStore) { FServer.Store = iStore; };
    return h;
  }

  static QStringList GridRows(const TDataInputForm& iWindow) {
    QStringList rows;
    for (int r = 0; r < iWindow.RecordCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < iWindow.GridRecordsView->ColumnCount(); ++c) cells << iWindow.CellText(r, c);
      rows << cells.join("|");
    }
    return rows;
  }

  // The window on Sales by Month, Region chosen as North and Product as Apple.
  TDataInputForm* OpenSales() {
    FServer.Answer("SHOW TABLE FIELDS", Fields({"Month", "Region", "Product"}, {"Amount", "Price"}, {"Note"}));
    FServer.Answer("SHOW DIMENSION RECORDS", Rows());
    auto* w = new TDataInputForm(Host());
    w->LoadTable("SALES");
    for (studio::TIntItemFilter* f : w->Filters()) {
      f->SetItem(f->Reference() == "Region" ? "North=Nord" : "Apple");
      emit f->ItemChosen();
    }
    FServer.Take();
    return w;
  }

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    FServer.Answer("SHOW TABLES", {{"Table:String"}, {{"Sales"}, {"Wide"}}});
  }

  void cleanup() {
    QLocale::setDefault(QLocale::c());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FPrompt.Messages.clear();
    FPrompt.Questions.clear();
    FPrompt.Answer = 1;
    FServer.Store = {};
    FServer.Take();
  }

  void openingAsksNothingUntilEveryButtonHasAnItem() {
    FServer.Answer("SHOW TABLE FIELDS", Fields({"Month", "Region", "Product"}, {"Amount", "Price"}, {"Note"}));
    FServer.Answer("SHOW DIMENSION RECORDS", Rows());
    auto* w = new TDataInputForm(Host());
    QCOMPARE(FServer.TakeFirstLines(), QStringList({"SHOW TABLES"}));
    w->LoadTable("sales");
    QCOMPARE(w->Table(), QString("Sales"));
    QCOMPARE(w->Dimension(), QString("Month"));
    QCOMPARE(w->windowTitle(), QString("Input: Sales"));
    // A button without an item: nothing is asked and nothing is said.
    QCOMPARE(FServer.TakeFirstLines(), QStringList({"SHOW TABLE FIELDS"}));
    QCOMPARE(w->RecordCount(), 0);
    QCOMPARE(int(w->Filters().size()), 2);
    QCOMPARE(w->Filters()[0]->Reference(), QString("Region"));
    QStringList captions;
    for (const auto& c : w->GridRecordsView->Columns()) captions << c.Caption;
    QCOMPARE(captions, QStringList({"Exists", "Month", "Amount", "Price", "Note"}));

    w->Filters()[0]->SetItem("North=Nord");
    emit w->Filters()[0]->ItemChosen();
    QVERIFY(FServer.Take().empty());
    w->Filters()[1]->SetItem("Apple");
    emit w->Filters()[1]->ItemChosen();
    QCOMPARE(FServer.TakeJoined(), QStringList({"SHOW DIMENSION RECORDS|TABLE=[Sales]|DIMENSION=[Month]|FIND=|"
                                                "MAXRECORDS=1000|FILTER=[Region].[North]|FILTER=[Product].[Apple]"}));
    // The values of a record not stored stay empty; the items show name and caption once.
    QCOMPARE(GridRows(*w), QStringList({"1|01 (January)|10.5|2|a", "0|02 (February)|||", "1|03|4|1|c"}));
    QCOMPARE(w->GridRecordsView->FooterText(2), QString("14.50"));
    QAbstractItemModelTester tester(w->GridRecordsView->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The find text, the maximum and the row dimension each ask again.
    w->EditFind->setText("0");
    w->MenuMaxRecords->setCurrentIndex(0);
    w->MenuMaxRecordsClick();
    const QStringList asked = FServer.TakeJoined();
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[1].contains("|FIND=0|MAXRECORDS=100|"), qPrintable(asked.join("\n")));
    w->MenuDimensionsListClick(1);
    QCOMPARE(w->Dimension(), QString("Region"));
    QStringList references;
    for (const auto* f : w->Filters()) references << f->Reference();
    QCOMPARE(references, QStringList({"Month", "Product"}));
    // Product kept its item through the settings; Month has none yet.
    QCOMPARE(w->Filters()[1]->Item(), QString("Apple"));
    QVERIFY(FServer.TakeFirstLines().isEmpty());

    // A reply of other fields leaves the grid empty, without a message.
    w->MenuDimensionsListClick(0);
    FServer.Answer("SHOW DIMENSION RECORDS",
                   {{"RecordExists:Boolean", "Item:String", "Amount:String"}, {{"1", "x", "1"}}});
    w->LoadRecords();
    QCOMPARE(w->RecordCount(), 0);
    QVERIFY(FPrompt.Messages.isEmpty());
    // A table the database does not hold leaves the window as it is.
    w->LoadTable("Nothing");
    QCOMPARE(w->Table(), QString("Sales"));
    w->close();
  }

  void typedCellsAreWrittenInTheExchangeFormat() {
    auto* w = OpenSales();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A number under a decimal-comma locale goes out with ".".
    QVERIFY(w->WriteCell(1, 2, "1.234,5"));
    QCOMPARE(FServer.TakeJoined(), QStringList({"SET RECORD|TABLE=[Sales]|ITEM=[Month].[02]|ITEM=[Region].[North]|"
                                                "ITEM=[Product].[Apple]|VALUE=[Amount].[1234.5]"}));
    // The row now holds a record; its other cells stay empty until the next load.
    QCOMPARE(GridRows(*w)[1], QString("1|02 (February)|1234.5||"));
    // The footer sums the written value too.
    QCoreApplication::processEvents();
    QCOMPARE(w->GridRecordsView->FooterText(2), QString("1.249,00"));
    // An emptied number is written as 0; a text as typed.
    QVERIFY(w->WriteCell(0, 3, ""));
    QVERIFY(w->WriteCell(0, 4, "x, y"));
    const QStringList values = FServer.TakeJoined();
    QCOMPARE(values.size(), 2);
    QVERIFY2(values[0].endsWith("|VALUE=[Price].[0]") && values[1].endsWith("|VALUE=[Note].[x, y]"),
             qPrintable(values.join("\n")));

    // The filter row filters the rows shown and sends nothing.
    w->GridRecordsView->SetFilterRowText(2, "5");
    w->GridRecordsView->ApplyPending();
    QCOMPARE(w->GridRecordsView->RowCount(), 2);
    w->GridRecordsView->SetFilterRowText(2, "");
    w->GridRecordsView->ApplyPending();
    QVERIFY(FServer.Take().empty());
    // Refused before sending: no number, a line break in a text, the fixed columns.
    QVERIFY(!w->WriteCell(0, 2, "abc"));
    QVERIFY(!w->WriteCell(0, 4, "two\nlines"));
    QVERIFY(!w->WriteCell(0, 1, "03"));
    QVERIFY(FServer.Take().empty());
    QCOMPARE(FPrompt.Messages, QStringList({"Invalid number.", "A text value can not hold line breaks or tabs."}));
    // A refusal of the server keeps the cell in editing.
    FServer.Fail("SET RECORD", "Error: No permission.");
    QVERIFY(!w->WriteCell(0, 2, "5"));
    QCOMPARE(FServer.TakeFirstLines(), QStringList({"SET RECORD"}));
    QVERIFY2(FPrompt.Messages.last().contains("No permission."), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(GridRows(*w)[0], QString("1|01 (January)|10.5|0|x, y"));
    FServer.Answer("SET RECORD", {});
    // A button emptied since the load: nothing goes out.
    w->Filters()[0]->SetItem("");
    QVERIFY(w->WriteCell(0, 2, "5"));
    QVERIFY(FServer.Take().empty());
    w->close();
  }

  void deletionsSendOnlyStoredRowsAndNeedEveryItem() {
    auto* w = OpenSales();
    FPrompt.Answer = 0;
    // Only rows without a stored record: asked, nothing sent, the grid read again.
    QVERIFY(w->GridRecordsView->SetFocusedRecord(1));
    w->MenuEditDeleteRecordsClick();
    QCOMPARE(FPrompt.Questions, QStringList({"Delete selected records?"}));
    QCOMPARE(FServer.TakeFirstLines(), QStringList({"SHOW DIMENSION RECORDS"}));
    w->MenuEditSelectAllClick();
    QCOMPARE(int(w->GridRecordsView->SelectedRecords().size()), 3);
    w->MenuEditDeleteRecordsClick();
    QCOMPARE(FServer.TakeJoined(),
             QStringList({"DELETE RECORDS|TABLE=[Sales]|FILTER=[Region].[North]|FILTER=[Product].[Apple]|"
                          "FILTER=[Month].[01]|FILTER=[Month].[03]",
                          "SHOW DIMENSION RECORDS|TABLE=[Sales]|DIMENSION=[Month]|FIND=|MAXRECORDS=1000|"
                          "FILTER=[Region].[North]|FILTER=[Product].[Apple]"}));
    // Under the filters: the request without row lines, then the count (the real server's test
    // sees it filled) and the grid again.
    w->MenuFiltersDeleteRecordsClick();
    QCOMPARE(FServer.TakeJoined(),
             QStringList({"DELETE RECORDS|TABLE=[Sales]|FILTER=[Region].[North]|FILTER=[Product].[Apple]",
                          "SHOW DIMENSION RECORDS|TABLE=[Sales]|DIMENSION=[Month]|FIND=|MAXRECORDS=1000|"
                          "FILTER=[Region].[North]|FILTER=[Product].[Apple]"}));
    QCOMPARE(FPrompt.Messages, QStringList({"Records: "}));
    // A button without an item: "Dimension is empty.", nothing sent.
    FPrompt.Messages.clear();
    w->Filters()[1]->SetItem("");
    w->MenuFiltersDeleteRecordsClick();
    w->MenuEditDeleteRecordsClick();
    QCOMPARE(FPrompt.Messages, QStringList({"Dimension is empty.", "Dimension is empty."}));
    QVERIFY(FServer.Take().empty());
    // No is no.
    FPrompt.Answer = 1;
    w->Filters()[1]->SetItem("Apple");
    w->MenuFiltersDeleteRecordsClick();
    QVERIFY(FServer.Take().empty());
    w->close();
  }

  void settingsAndAutomaticUpdate() {
    auto* w = OpenSales();
    w->MenuViewAutomaticUpdate->setChecked(false);
    w->MenuDecimalPlaces->setCurrentIndex(0);
    w->MenuDecimalPlacesClick();
    QCOMPARE(w->GridRecordsView->FooterText(2), QString("15"));
    // Without Automatic Update a choice empties the grid until Refresh, and no cell is written.
    emit w->Filters()[0]->ItemChosen();
    QCOMPARE(w->RecordCount(), 0);
    QVERIFY(!w->WriteCell(0, 2, "1"));
    QVERIFY(FServer.Take().empty());
    w->MenuRefresh->trigger();
    QCOMPARE(w->RecordCount(), 3);
    // The print is headed by the table and the chosen items, the last button first.
    QString caption;
    QStringList lines;
    w->Records->ShowPreview = [&](const widgets::IPageSource& iPages, widgets::TPageSetup&) {
      caption = iPages.Caption();
      lines = iPages.FilterLines();
    };
    w->MenuPrintClick();
    QCOMPARE(caption, QString("Sales"));
    QCOMPARE(lines, QStringList({"Product: Apple", "Region: North (Nord)"}));
    w->close();
    const client::TIniStore& s = FServer.Store;
    QCOMPARE(s.ReadString("Form\\DataInputForm\\Selection", "Table", ""), std::string("Sales"));
    QCOMPARE(s.ReadString("Form\\DataInputForm\\Selection", "Dimension", ""), std::string("Month"));
    QCOMPARE(s.ReadBool("Form\\DataInputForm\\Menu", "AutomaticUpdate", true), false);
    QCOMPARE(s.ReadInteger("Form\\DataInputForm\\Menu", "DecimalPlaces", -1), 0);
    QCOMPARE(s.ReadInteger("Form\\DataInputForm\\Menu", "MaxRecords", -1), 2);
    QCOMPARE(s.ReadBool("Form\\DataInputForm\\Records", "FilterRow", true), false);
    QCOMPARE(s.ReadString("Filter\\" + FServer.Connection.Database, "Region", ""), std::string("North=Nord"));
    // The next window starts where this one ended, without a table name too.
    auto* again = new TDataInputForm(Host());
    again->LoadTable();
    QCOMPARE(again->Table(), QString("Sales"));
    QCOMPARE(again->MenuDecimalPlaces->currentText(), QString("0"));
    QVERIFY(!again->MenuViewAutomaticUpdate->isChecked());
    QCOMPARE(again->Filters()[0]->Item(), QString("North=Nord"));
    again->close();
  }

  void filterPanelsShareTheirCellsSixToARow() {
    struct TCase {
      int Dimensions, Columns, Rows;
    };
    for (const TCase& c : {TCase{1, 0, 0}, TCase{8, 6, 2}, TCase{14, 6, 3}}) {
      QStringList dimensions;
      for (int i = 1; i <= c.Dimensions; ++i) dimensions << "D" + QString::number(i);
      FServer.Answer("SHOW TABLE FIELDS", Fields(dimensions, {"Amount"}, {}));
      auto* w = new TDataInputForm(Host());
      w->LoadTable("Wide");
      QCOMPARE(int(w->Filters().size()), c.Dimensions - 1);
      auto* grid = static_cast<QGridLayout*>(w->PanelDimensions->layout());
      int columns = 0, rows = 0;
      for (int i = 0; i < grid->columnCount(); ++i) columns += grid->columnStretch(i) == 1;
      for (int i = 0; i < grid->rowCount(); ++i) rows += grid->rowStretch(i) == 1;
      QCOMPARE(columns, c.Columns);
      QCOMPARE(rows, c.Rows);
      if (c.Dimensions == 8) {
        int row = -1, column = -1, span = 0;
        grid->getItemPosition(grid->indexOf(w->Filters()[6]), &row, &column, &span, &span);
        QCOMPARE(row, 1);
        QCOMPARE(column, 0);
        Shoot(*w, "DataInputFormWide");
      }
      w->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    auto* w = OpenSales();
    w->resize(900, 500);
    Shoot(*w, "DataInputForm");
    w->close();
  }

  // The explorer on Sales (Region and Product, Amount and Note), Region's tree Areas with the
  // subtree Pick.
  studio::TDataStructureForm* OpenStructure() {
    FServer.Answer("SHOW TABLE FIELDS", Fields({"Region", "Product"}, {"Amount"}, {"Note"}));
    FServer.Answer("SHOW TREES", {{"Tree:String"}, {{"Areas"}}});
    FServer.Answer("SHOW SUBTREES", {{"Subtree:String"}, {{"Pick"}}});
    auto* w = new studio::TDataStructureForm(Host());
    w->LoadTable("sales");
    FServer.Take();
    return w;
  }
  static QTreeWidgetItem* Name(QTreeWidget* iTree, const QString& iName) {
    const auto found = iTree->findItems(iName, Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (found.isEmpty()) return nullptr;
    iTree->setCurrentItem(found.front());
    return found.front();
  }

  void structureLevelsAskOneRequestARow() {
    auto* w = OpenStructure();
    QCOMPARE(w->windowTitle(), QString("Table: Sales"));
    QCOMPARE(w->TreeDimensions->topLevelItemCount(), 2);
    QCOMPARE(w->TreeDimensions->topLevelItem(0)->child(0)->child(0)->text(0), QString("Pick"));
    QVERIFY(w->TreeDimensions->topLevelItem(0)->isExpanded());
    QVERIFY(!w->PageControlDimensions->isTabVisible(w->PageControlDimensions->indexOf(w->TabConverts)));
    QCOMPARE(w->FieldCount(), 2);
    QAbstractItemModelTester tester(w->Tree->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The first level is loaded at once.
    FServer.Answer("CONSOLIDATE RECORDS",
                   {{"Region:String", "Amount:Double", "Note:String"},
                    {{"North=Nord", "10", "a"}, {"South", "5.5", ""}, {"01=January", "1", "b"}}});
    QVERIFY(Name(w->TreeDimensions, "Region"));
    w->AddLevel(w->TreeDimensions);
    QCOMPARE(FServer.TakeJoined(),
             QStringList({"CONSOLIDATE RECORDS|TABLE=[Sales]|DIMENSION=[Region].[Region].[Caption1]|"
                          "GROUPSTOFILTERS=False|NULLS=False|THREADS=True|SUM=[Amount].[Amount].[Default]|"
                          "SUM=[Note].[Note].[Default]"}));
    QCOMPARE(w->ShownRows(), QStringList({"North (Nord)|10.00|a", "South|5.50|", "01 (January)|1.00|b"}));
    // The second level asks nothing until a row is shown; a level twice is refused.
    QVERIFY(Name(w->TreeDimensions, "Product"));
    w->AddLevel(w->TreeDimensions);
    QVERIFY(FServer.Take().empty());
    QVERIFY(Name(w->TreeDimensions, "Region"));
    w->AddLevel(w->TreeDimensions);
    QCOMPARE(FPrompt.Messages, QStringList({"Dimension \"Region\" already exists."}));
    QCOMPARE(w->Tree->model()->headerData(1, Qt::Horizontal).toString(), QString("Product"));

    FServer.Answer("CONSOLIDATE RECORDS",
                   {{"Product:String", "Amount:Double", "Note:String"}, {{"Apple", "7", "x"}, {"Pear", "3", ""}}});
    QVERIFY(w->FocusRow(0));
    w->MenuDataShowRowClick();
    QCOMPARE(FServer.TakeJoined(),
             QStringList({"CONSOLIDATE RECORDS|TABLE=[Sales]|DIMENSION=[Product].[Product].[Caption1]|"
                          "GROUPSTOFILTERS=False|NULLS=False|THREADS=True|SUM=[Amount].[Amount].[Default]|"
                          "SUM=[Note].[Note].[Default]|FILTER=[Region].[North]"}));
    QCOMPARE(w->ShownRows().mid(0, 3), QStringList({"North (Nord)||10.00|a", "  |Apple|7.00|x", "  |Pear|3.00|"}));
    // Shown once: a second Show Row asks nothing.
    QVERIFY(w->FocusRow(0));
    w->MenuDataShowRowClick();
    QVERIFY(FServer.Take().empty());
    // A level row's colour is its level's; the other level columns are inactive.
    QVERIFY(w->FocusRow(1));
    w->MenuColorClick(client::mcRed);
    const QModelIndex apple = w->Tree->currentIndex();
    QCOMPARE(apple.siblingAtColumn(1).data(Qt::BackgroundRole).value<QColor>(),
             QColor::fromRgb(client::MainColorToRgb(client::mcRed)));
    QVERIFY(apple.siblingAtColumn(0).data(Qt::BackgroundRole).value<QColor>() !=
            apple.siblingAtColumn(1).data(Qt::BackgroundRole).value<QColor>());
    // Hide Row takes the rows of the level under their parent.
    w->MenuDataHideRowClick();
    QCOMPARE(w->ShownRows().size(), 3);
    w->resize(900, 520);
    w->FocusRow(0);
    w->MenuDataShowRowClick();
    FServer.Take();
    Shoot(*w, "DataStructureForm");

    // A reply without a value field adds nothing.
    FServer.Answer("CONSOLIDATE RECORDS", {{"Region:String", "Amount:Double"}, {{"North", "1"}}});
    w->MenuRefresh->trigger();
    QCOMPARE(FServer.TakeFirstLines(), QStringList({"CONSOLIDATE RECORDS"}));
    QVERIFY(w->ShownRows().isEmpty());
    QVERIFY(FPrompt.Messages.size() == 1);
    w->close();
  }

  void structureFiltersTakeALevelsPlace() {
    auto* w = OpenStructure();
    FServer.Answer("CONSOLIDATE RECORDS", {{"Region:String", "Product:String", "Amount:Double", "Note:String"},
                                           {{"North", "Apple", "1", ""}}});
    QVERIFY(Name(w->TreeDimensions, "Region"));
    w->AddLevel(w->TreeDimensions);
    QVERIFY(Name(w->TreeDimensions, "Product"));
    w->AddLevel(w->TreeDimensions);
    FServer.Take();
    // A dropped dimension that is a level: the level goes, a filter button comes, the first level
    // is read again.
    w->DropFilter(w->TreeDimensions);
    QCOMPARE(w->DimensionCount(), 1);
    QCOMPARE(int(w->Filters().size()), 1);
    QCOMPARE(w->Filters()[0]->Class().ClassName, QString("TIntItemsFilter"));
    // (The button asks its dimension's captions.)
    const QStringList asked = FServer.TakeJoined().filter("CONSOLIDATE");
    QVERIFY2(asked.size() == 1 && asked[0].startsWith("CONSOLIDATE RECORDS|"), qPrintable(asked.join("\n")));
    w->DropFilter(w->TreeDimensions);
    QCOMPARE(FPrompt.Messages, QStringList({"Dimension \"Product\" already exists."}));
    // A tree as a filter: a tree filter on dimension=tree.
    QVERIFY(Name(w->TreeDimensions, "Pick"));
    FPrompt.Messages.clear();
    w->DropFilter(w->TreeDimensions);
    QCOMPARE(int(w->Filters().size()), 2);
    QCOMPARE(w->Filters()[1]->Class().ClassName, QString("TIntTreeFilter"));
    QCOMPARE(w->Filters()[1]->Value("Reference").toString(), QString("Region=Areas"));
    QCOMPARE(w->DimensionCount(), 0);
    QVERIFY(w->ShownRows().isEmpty());
    // The filter's choice goes into every request.
    QVERIFY(w->Filters()[0]->SetItems(QStringList{"Apple="}));
    QVERIFY(w->DeleteFilterDimension("Region"));
    QVERIFY(!w->DeleteFilterDimension("Region"));
    QVERIFY(Name(w->TreeDimensions, "Region"));
    w->AddLevel(w->TreeDimensions);
    QVERIFY2(FServer.TakeLast().contains("FILTER=[Product].[Apple]"), "the filter's line");
    // A dimension that is a filter and becomes a level loses its filter.
    QVERIFY(Name(w->TreeDimensions, "Product"));
    w->AddLevel(w->TreeDimensions);
    QVERIFY(w->Filters().empty());
    QVERIFY(!FServer.TakeLast().contains("FILTER=[Product].[Apple]"));
    // Removing the first level reads the next one as the first.
    w->RemoveLevel(0);
    QCOMPARE(w->DimensionCount(), 1);
    QVERIFY2(FServer.TakeLast().contains("DIMENSION=[Product].[Product].[Caption1]"), "the new first level");
    // Moving the level columns reorders the levels and reads the first one again.
    QVERIFY(Name(w->TreeDimensions, "Region"));
    w->AddLevel(w->TreeDimensions);
    w->MoveLevels({1, 0});
    QCOMPARE(w->Dimensions()[0].Dimension, QString("Region"));
    QVERIFY2(FServer.TakeLast().contains("DIMENSION=[Region].[Region].[Caption1]"), "reloaded from the first");
    // A level column moved among the values goes back, the order of the levels kept, and the
    // first level is read again.
    FServer.Take();
    w->Tree->header()->moveSection(1, 3);
    QCoreApplication::processEvents();
    QCOMPARE(w->Tree->header()->visualIndex(1), 1);
    QCOMPARE(w->Dimensions()[1].Dimension, QString("Product"));
    QCOMPARE(FServer.TakeFirstLines(), QStringList({"CONSOLIDATE RECORDS"}));
    // The close button at the right end of a level's header removes the level.
    QHeaderView* header = w->Tree->header();
    w->show();
    QCoreApplication::processEvents();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) - 6, header->height() - 6));
    QCoreApplication::processEvents();
    QCOMPARE(w->DimensionCount(), 1);
    QCOMPARE(w->Dimensions()[0].Dimension, QString("Region"));
    // A filter button's own close button removes it and reads the first level again.
    QVERIFY(Name(w->TreeDimensions, "Product"));
    w->DropFilter(w->TreeDimensions);
    QCOMPARE(int(w->Filters().size()), 1);
    FServer.Take();
    auto* close = w->PanelFilters->findChild<QToolButton*>("FilterCloseProduct");
    QVERIFY(close);
    close->click();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(w->Filters().empty());
    QCOMPARE(FServer.TakeFirstLines().filter("CONSOLIDATE"), QStringList({"CONSOLIDATE RECORDS"}));
    w->MenuViewShowNulls->setChecked(true);
    w->MenuViewColumnAutoWidth->setChecked(true);
    w->MenuDecimalPlaces->setCurrentIndex(0);
    w->close();
    const client::TIniStore& s = FServer.Store;
    QCOMPARE(s.ReadBool("Form\\DataStructureForm\\Menu", "ShowNulls", false), true);
    QCOMPARE(s.ReadBool("Form\\DataStructureForm\\Tree", "ColumnAutoHeight", false), true);
    QCOMPARE(s.ReadInteger("Form\\DataStructureForm\\Menu", "DecimalPlaces", -1), 0);
    QCOMPARE(s.ReadString("Form\\DataStructureForm\\Selection", "Table", ""), std::string("Sales"));
  }

  // A names tree's node dropped on the result tree is a level, on the filter panel a filter; the
  // keys do what the double clicks and Hide Row do.
  void structureDropsAndKeys() {
    auto* w = OpenStructure();
    w->show();
    FServer.Answer("CONSOLIDATE RECORDS", {{"Region:String", "Product:String", "Amount:Double", "Note:String"},
                                           {{"North", "Apple", "1", ""}}});
    const auto drop = [&](QWidget* iTarget, const QString& iName) {
      QTreeWidgetItem* item = Name(w->TreeDimensions, iName);
      QVERIFY(item);
      std::unique_ptr<QMimeData> data(w->TreeDimensions->model()->mimeData({w->TreeDimensions->indexFromItem(item)}));
      // As the test driver hands a drop over: without its source.
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
      QApplication::sendEvent(iTarget, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent dropped(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
      QApplication::sendEvent(iTarget, &dropped);
    };
    drop(w->Tree->viewport(), "Region");
    QCOMPARE(w->DimensionCount(), 1);
    QCOMPARE(FServer.TakeFirstLines(), QStringList({"CONSOLIDATE RECORDS"}));
    drop(w->PanelFilters, "Product");
    QCOMPARE(int(w->Filters().size()), 1);
    // Enter on a names node adds it as a level.
    QVERIFY(Name(w->TreeDimensions, "Areas"));
    w->DeleteFilterDimension(0);
    QTest::keyClick(w->TreeDimensions, Qt::Key_Return);
    QCOMPARE(w->DimensionCount(), 1);  // Region is a level already
    QCOMPARE(FPrompt.Messages, QStringList({"Dimension \"Region\" already exists."}));
    QVERIFY(Name(w->TreeDimensions, "Product"));
    QTest::keyClick(w->TreeDimensions, Qt::Key_Return);
    QCOMPARE(w->DimensionCount(), 2);
    // Enter on a row shows it, Delete hides it again.
    FServer.Answer("CONSOLIDATE RECORDS", {{"Product:String", "Amount:Double", "Note:String"}, {{"Apple", "1", ""}}});
    QVERIFY(w->FocusRow(0));
    QTest::keyClick(w->Tree, Qt::Key_Return);
    QCOMPARE(w->ShownRows().size(), 2);
    QVERIFY(w->FocusRow(1));
    QTest::keyClick(w->Tree, Qt::Key_Delete);
    QCOMPARE(w->ShownRows().size(), 1);
    w->close();
  }
};

QTEST_MAIN(DataWindowsTest)
#include "DataWindowsTest.moc"
