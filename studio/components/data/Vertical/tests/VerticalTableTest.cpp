// The studio's vertical table against a scripted server: user actions and the exact lines they
// send, the reply turned on its side with the summary record last, typed cells written back,
// direct values, the rows' layout per user, the worksheet text and the grid's look.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "../../tests/ShotDir.h"
#include "ScriptedServer.h"
#include "Vertical/VerticalTable.h"
#include "Vertical/VerticalTableView.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/widgets/print/PageSetup.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using zelq::studio::testing::ShotDir;

namespace {

// Region (a dimension row), Sales and Budget (number rows with Summary), on table Sales.
struct TWorld {
  // Declared first, so it is built before the frame and destroyed after it: the components never
  // outlive the server they send to.
  TScriptedServer Server;
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  // A plain pointer to a component created in Frame. Nothing here deletes it, and it is not to be
  // used once Frame is gone.
  TIntVerticalTable* Table = nullptr;
  TWorld() {
    Table = static_cast<TIntVerticalTable*>(Frame->CreateComponent("TIntVerticalTable", *Frame));
    Table->SetValue("Table", "Sales");
    // Set for every case; a case that needs other records calls Answer again for the same command
    // before it connects.
    Server.Answer("CONSOLIDATE RECORDS", Reply());
  }
  // The reply's columns carry the rows' captions (Sales, Budget), not their fields (Amount, Plan).
  // "North=Northern region" is an item and its text: the cell shows the text, while a written
  // record names the item North. South has no text and shows itself.
  static TScriptedTable Reply() {
    return {{"Region:String", "Sales:Double", "Budget:Double"},
            {{"North=Northern region", "100", "80"}, {"South", "50", "20"}}};
  }
  TIntVerticalTableRow* Add(client::TFieldKind iKind, const QString& iField, const QString& iCaption = {}) {
    return Table->AddRow(iKind, client::fcSum, iField, iCaption);
  }
  // The number rows' captions differ from their fields on purpose of the checks: requests name
  // both, as in SUM=[Amount].[Sales], and direct values are looked up by caption. The cases rely
  // on the order Region 0, Sales 1, Budget 2.
  void Standard() {
    Add(client::fkDimension, "Region");
    Add(client::fkDouble, "Amount", "Sales")->SetValue("Summary", true);
    Add(client::fkDouble, "Plan", "Budget")->SetValue("Summary", true);
  }
  // Drops what was sent earlier, so that the lines returned belong to this Connect. The list is
  // empty when Connect sent nothing, which is how the cases without a request are told.
  QStringList Connect() {
    Server.Take();
    Table->Connect();
    return Server.TakeLast();
  }
  // The row is the field and the column the record; with records and Summary rows the last column
  // is the summary record.
  QString Cell(int iRow, int iColumn) const { return Table->Model().index(iRow, iColumn).data().toString(); }
};

// requestLines_data takes this list apart by position (0, 1 and from 3 on, leaving out MAXRECORDS
// at 2), so a line added or moved here changes those cases too.
const QStringList kHead{"CONSOLIDATE RECORDS", "TABLE=[Sales]",         "MAXRECORDS=500000",
                        "NULLS=True",          "GROUPSTOFILTERS=False", "THREADS=True"};

QStringList With(QStringList iMore) { return kHead + iMore; }

}  // namespace

// Each case builds its own TWorld, so tables and requests do not carry over from one to the next.
// What belongs to the whole process does: the default locale is set again by init, while the print
// variable and the direct window hook are put back by the cases that set them.
class VerticalTableTest : public QObject {
  Q_OBJECT
private slots:
  // Runs before every case and every data row, and so also undoes the locale that
  // findPanelHidesRecords sets.
  void init() { QLocale::setDefault(QLocale::c()); }

  // Each case changes the standard table and names the lines its Connect sends (none: no
  // request) and the message shown.
  void requestLines_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    // The second bracket is the caption and the third the division. The lines are kept apart
    // because the sorted case has to put one between them.
    const QStringList rows{"DIMENSION=[Region].[Region].[]", "SUM=[Amount].[Sales].[Default]",
                           "SUM=[Plan].[Budget].[Default]"};
    QTest::newRow("standard") << "" << With(rows) << "";
    // The head is rebuilt around its third line: kHead.mid(3) goes on after MAXRECORDS, which is
    // replaced by the stored 0.
    QTest::newRow("MaxRecords -5 stores 0")
        << "max" << (QStringList{kHead[0], kHead[1], "MAXRECORDS=0"} + kHead.mid(3) + rows) << "";
    QTest::newRow("inactive dimension row sends nothing")
        << "inactive" << With({"SUM=[Amount].[Sales].[Default]", "SUM=[Plan].[Budget].[Default]"}) << "";
    // SORT follows the line of the row it sorts and comes before the next row's, and SUBTABLE
    // stands directly after TABLE.
    QTest::newRow("sorted row, subtable, switches")
        << "sort"
        << (QStringList{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "MAXRECORDS=500000", "NULLS=False",
                        "GROUPSTOFILTERS=True", "THREADS=False", rows[0], rows[1], "SORT=[Sales].[Desc]", rows[2]})
        << "";
    // Neither this case nor the next sends a request, but a missing table name is reported while a
    // table without rows stays silent.
    QTest::newRow("blank table") << "blank" << QStringList() << "No table.";
    QTest::newRow("no rows") << "norows" << QStringList() << "";
  }
  void requestLines() {
    QFETCH(QString, change);
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    TWorld w;
    if (change != "norows") w.Standard();
    if (change == "max") {
      // The negative count becomes 0 when it is set, not when the request is written, so reading
      // the property back already gives 0.
      w.Table->SetValue("MaxRecords", -5);
      QCOMPARE(w.Table->Value("MaxRecords").toInt(), 0);
    }
    if (change == "inactive") {
      // SetValue answers false when it refuses a value; the same change is taken by the dimension
      // row and refused by the number row below.
      QVERIFY(w.Table->Row(0)->SetValue("Active", false));
      QVERIFY(!w.Table->Row(1)->SetValue("Active", false));  // a value row stays active
      QVERIFY(w.Table->Row(1)->RowActive());
    }
    if (change == "sort") {
      w.Table->Row(1)->SetValue("FieldSort", "soDesc");
      w.Table->SetValue("Subtable", "Plan");
      w.Table->SetValue("Nulls", false);
      w.Table->SetValue("GroupsToFilters", true);
      w.Table->SetValue("Threads", false);
    }
    // A name of spaces only counts as no table.
    if (change == "blank") w.Table->SetValue("Table", "  ");
    QCOMPARE(w.Connect(), lines);
    // The table is to be active exactly when a request was expected: without one there is no reply
    // to show.
    QCOMPARE(w.Table->IsActive(), !lines.isEmpty());
    QCOMPARE(w.Server.Prompt.Messages, message.isEmpty() ? QStringList() : QStringList{message});
    if (change == "inactive") {
      // -1 marks a row that has no column in the result. The rows after it close up, so Sales
      // moves from index 1 to 0.
      QCOMPARE(w.Table->Row(0)->FieldIndex, -1);
      QCOMPARE(w.Table->Row(1)->FieldIndex, 0);
      QCOMPARE(w.Cell(0, 0), QString());  // the inactive row shows nothing
    }
  }

  // A property that takes part in the request reruns an active table at once.
  void changesRerun() {
    TWorld w;
    w.Standard();
    w.Connect();
    // Setting the property is enough, without another Connect. Budget is the last row, so its line
    // is the last of the request, and its third bracket changes from Default to 1000.
    w.Table->Row(2)->SetValue("Division", "dvThousand");
    QCOMPARE(w.Server.TakeLast().last(), QString("SUM=[Plan].[Budget].[1000]"));
    w.Table->Row(1)->SetValue("Layout", "clArrow");  // drawing only
    QVERIFY(w.Server.Take().empty());
    w.Table->SetValue("Table", "Costs");  // a new table deactivates
    // Changing the table name only switches the table off. Unlike the division above, it sends
    // nothing until the next Connect.
    QVERIFY(!w.Table->IsActive());
    QVERIFY(w.Server.Take().empty());
  }

  void recordsTurnedWithSummaryLast() {
    TWorld w;
    w.Standard();
    w.Table->Row(1)->SetValue("SummaryCalc", QStringList{"Row=Sales", "Calculation=Percent", "Row=Budget"});
    w.Connect();
    // The tester stays attached through the empty reply and the Disconnect below, so a change of
    // rows or columns that the model does not announce properly fails the case there.
    QAbstractItemModelTester tester(&w.Table->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    data::TTransposeProxy& m = w.Table->Model();
    // Three fields make three rows; two records and the summary record make three columns.
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.columnCount(), 3);
    QCOMPARE(w.Table->SummaryRecord(), 2);
    QCOMPARE(m.headerData(0, Qt::Vertical).toString(), QString("Region"));
    QCOMPARE(w.Cell(0, 0), QString("Northern region"));
    QCOMPARE(w.Cell(0, 1), QString("South"));
    QCOMPARE(w.Cell(1, 0), QString("100"));
    QCOMPARE(w.Cell(0, 2), QString("Summary"));
    QCOMPARE(w.Cell(1, 2), QString("150"));  // 150 × 100 / 100
    QCOMPARE(w.Cell(2, 2), QString("100"));
    // The number behind the shown text, kept on the row itself.
    QCOMPARE(w.Table->Row(1)->SummaryValue, 150.0);

    // No records: no summary record, even with Summary rows.
    w.Server.Answer("CONSOLIDATE RECORDS", {{"Region:String", "Sales:Double", "Budget:Double"}, {}});
    w.Connect();
    // -1 stands for no summary record, so callers have to test for it before using the value as a
    // column.
    QCOMPARE(w.Table->SummaryRecord(), -1);
    QCOMPARE(m.columnCount(), 0);
    w.Table->Disconnect();
    // Disconnecting drops the records but keeps the fields: the row headers remain while no
    // columns are left.
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.columnCount(), 0);
  }

  void typedCells() {
    TWorld w;
    w.Standard();
    // Editing is switched on for the table and for every row, so the refusals below come from the
    // kind of row and from the summary record, not from a switch.
    w.Table->SetValue("OptionsData.Editing", true);
    for (TIntVerticalTableRow* r : w.Table->Rows()) r->SetValue("Properties.Options.Editing", true);
    w.Connect();
    TIntVerticalTableRow* sales = w.Table->Row(1);
    QVERIFY(!w.Table->CanEdit(*w.Table->Row(0), 0));  // a dimension row
    QVERIFY(!w.Table->CanEdit(*sales, w.Table->SummaryRecord()));
    // The model's flags have to agree with CanEdit, since views ask the flags before they open an
    // editor. Column 2 is the summary record, column 0 a stored one.
    QVERIFY(!(w.Table->Model().flags(w.Table->Model().index(1, 2)) & Qt::ItemIsEditable));
    QVERIFY(w.Table->Model().flags(w.Table->Model().index(1, 0)) & Qt::ItemIsEditable);

    // A decimal comma is accepted and sent as a point. The record is named by its item North, not
    // by the text Northern region that the cell shows.
    QVERIFY(w.Table->WriteValue(*sales, 0, "1500,5"));
    QCOMPARE(w.Server.TakeLast(),
             (QStringList{"SET RECORD", "TABLE=[Sales]", "VALUE=[Amount].[1500.5]", "ITEM=[Region].[North]"}));
    // Shown and summed at once, without a request.
    QCOMPARE(w.Cell(1, 0), QString("1,501"));
    QCOMPARE(w.Cell(1, 2), QString("1,551"));
    QVERIFY(w.Server.Take().empty());

    // Text that is not a number is refused before anything is sent, so here the message is the
    // table's own.
    QVERIFY(!w.Table->WriteValue(*sales, 1, "abc"));
    QVERIFY(w.Server.Take().empty());
    QCOMPARE(w.Server.Prompt.Messages.takeLast(), QString("Invalid number."));
    // TakeRefused hands over the rejected text for its cell and forgets it; a second call for the
    // same cell answers false.
    QString refused;
    QVERIFY(w.Table->TakeRefused(*sales, 1, refused));
    QCOMPARE(refused, QString("abc"));
    QVERIFY(!w.Table->TakeRefused(*sales, 1, refused));  // once

    // Emptiness is not an error, unlike "abc". The VALUE line is the third, after SET RECORD and
    // TABLE.
    QVERIFY(w.Table->WriteValue(*sales, 1, ""));  // an empty entry writes 0
    QCOMPARE(w.Server.TakeLast().at(2), QString("VALUE=[Amount].[0]"));

    // This refusal comes from the server: 7 is a valid number and the request is sent, but its
    // error is shown and the text is kept for the cell as with a bad number.
    w.Server.Fail("SET RECORD", "Error: Record is locked.");
    QVERIFY(!w.Table->WriteValue(*sales, 1, "7"));
    QCOMPARE(w.Server.Prompt.Messages.takeLast(), QString("Error: Record is locked."));
    QVERIFY(w.Table->TakeRefused(*sales, 1, refused));
    // The 0 is from the empty entry accepted above; neither the refused 7 nor the first 50 is
    // shown.
    QCOMPARE(w.Cell(1, 1), QString("0"));  // the shown value is kept

    // Through the grid: a refused entry opens the cell again with what was typed.
    TVerticalGrid grid(*w.Table, nullptr);
    // The scripted SET RECORD failure is still in force, so the valid entry 8 below is refused by
    // the server.
    grid.resize(400, 200);
    grid.show();
    QVERIFY(!grid.Commit(1, 1, "8"));
    // The editor may open only after the event loop has run, so the check is repeated until it is
    // there and visible. findChild is called anew each time, because it gives null before that.
    QTRY_VERIFY(grid.findChild<QLineEdit*>("CellEditor") && grid.findChild<QLineEdit*>("CellEditor")->isVisible());
    QCOMPARE(grid.findChild<QLineEdit*>("CellEditor")->text(), QString("8"));
  }

  // Focusing a record drills into an items filter; a second table that uses the filter reruns
  // with its FILTER line, and the summary record drills nothing.
  void drilldown() {
    TWorld w;
    w.Standard();
    // The filter gets a name because both tables refer to it by name. The spaces around it in
    // DrilldownFilter are trimmed when the property is set.
    TComponent* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "FilterRegion");
    filter->SetValue("Reference", "Region");
    w.Table->Row(0)->SetValue("DrilldownFilter", " FilterRegion ");
    QCOMPARE(w.Table->Row(0)->Value("DrilldownFilter").toString(), QString("FilterRegion"));
    auto* second = static_cast<TIntVerticalTable*>(w.Frame->CreateComponent("TIntVerticalTable", *w.Frame));
    second->SetValue("Table", "Sales");
    second->AddRow(client::fkDouble, client::fcSum, "Amount", "Sales");
    // AddFilter returns the place of the new reference, 0 for the first. It is this reference that
    // makes the second table depend on the filter.
    QCOMPARE(second->AddFilter("FilterRegion"), 0);
    w.Connect();
    second->Connect();
    QVERIFY(second->IsActive());
    // Both tables have just sent their first request. Dropping these leaves only what focusing the
    // record causes.
    w.Server.Take();
    // Record 1 is South. An item without a text is stored as "South=", with nothing after the
    // sign.
    w.Table->FocusRecord(1);
    QCOMPARE(filter->Value("Items").toStringList(), QStringList{"South="});
    const QStringList rerun = w.Server.TakeLast();
    QVERIFY2(!rerun.isEmpty() && rerun.filter("FILTER=").size() == 1, qPrintable(rerun.join("|")));
    // The summary record stands for no single item, so the filter keeps South and no table reruns.
    w.Table->FocusRecord(w.Table->SummaryRecord());
    QCOMPARE(filter->Value("Items").toStringList(), QStringList{"South="});
    QVERIFY(w.Server.Take().empty());
  }

  // A drop from the palette asks for the table, references the worksheet's filters that fit
  // it, then asks for the fields; database nodes dropped on it add rows or set the table.
  void dropsAndPickers() {
    TWorld w;
    w.Table->SetName("VerticalTable1");
    // The fields listed here decide which filters fit the table: Region is among them and Product
    // is not, so of the two filters below only FilterRegion is referenced after the drop.
    w.Server.Answer("SHOW TABLE FIELDS", {{"Kind:String", "Name:String", "Group:String", "Fixed:Boolean"},
                                          {{"Dimension", "Region", "", "0"}, {"Double", "Amount", "", "0"}}});
    TComponent* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "FilterRegion");
    filter->SetValue("Reference", "Region");
    w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "FilterProduct")->SetValue("Reference", "Product");
    TRecordingDesignHost host;
    w.Table->AfterDrop(host, true);
    // The host notes each editor asked for, with the name of the component it is for. The order
    // counts: the table has to be chosen before its fields can be offered.
    QCOMPARE(host.Editors,
             (QStringList{"TEditorTableReferenceForm:VerticalTable1", "TEditorFieldReferenceForm:VerticalTable1"}));
    QCOMPARE(w.Table->FilterNames(), QStringList{"FilterRegion"});

    struct TCase {
      const char* Kind;
      const char* Name;
      const char* Owner;
      const char* RowKind;
      const char* Calc;
    };
    // A dimension dropped on the table becomes a number row that counts its items, not a dimension
    // row. A text field becomes a text row and keeps fcSum.
    const TCase rows[] = {{"Double", "Amount", "", "fkDouble", "fcSum"},
                          {"Dimension", "Region", "", "fkDouble", "fcCountItems"},
                          {"String", "Note", "", "fkString", "fcSum"}};
    for (const TCase& c : rows) {
      QVERIFY(w.Table->DropNode(c.Kind, c.Name, c.Owner));
      // A dropped field is appended, so the newest row is the last.
      const TIntVerticalTableRow* r = w.Table->Rows().back();
      QCOMPARE(r->Field(), QString(c.Name));
      QCOMPARE(r->Value("Kind").toString(), QString(c.RowKind));
      QCOMPARE(r->Value("FieldCalc").toString(), QString(c.Calc));
    }
    // A subtable node brings its table as owner and sets both names. The table node dropped next
    // clears the subtable, which leaves "Sales/".
    QVERIFY(w.Table->DropNode("Subtable", "Plan", "Costs"));
    QCOMPARE(w.Table->Table() + "/" + w.Table->Subtable(), QString("Costs/Plan"));
    QVERIFY(w.Table->DropNode("Table", "Sales", ""));
    QCOMPARE(w.Table->Table() + "/" + w.Table->Subtable(), QString("Sales/"));
    QVERIFY(w.Table->AcceptsDrop({dkDatabaseObject, nullptr, "Subtable"}));
    QVERIFY(!w.Table->AcceptsDrop({dkDatabaseObject, nullptr, "Tree"}));
  }

  // The PDF: numbers coloured and drawn as on screen; after the preview the page setup is the
  // table's Printer and the worksheet is modified, a PDF file leaves both as they were.
  void printAndPdf() {
    TWorld w;
    w.Standard();
    // Budget holds 80 and 20, so with the limit 50 the arrow of 80 is the red one. Sales holds 100
    // and 50: 50 falls under the limit 60 and turns blue, while 100 lies between 60 and 1000 and
    // keeps the text colour.
    TIntVerticalTableRow* budget = w.Table->Row(2);
    budget->SetValue("Layout", "clArrow");
    budget->SetValue("GreaterValue", 50.0);
    budget->SetValue("GreaterColor", 255);  // red
    w.Table->Row(1)->SetValue("LessValue", 60.0);
    w.Table->Row(1)->SetValue("GreaterValue", 1000.0);
    // Colours are numbers with red in the low byte and blue in the third, so 255 is red and
    // 0xFF0000 is blue.
    w.Table->Row(1)->SetValue("LessColor", 0xFF0000);  // blue
    w.Connect();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("Vertical.pdf");
    // Cleared only after the properties are set, since the check below is about what PDF itself
    // changes.
    w.Frame->SetModified(false);
    QVERIFY(w.Table->PDF(pdf, "Title=Sales"));
    QVERIFY(!w.Frame->Modified());
    QVERIFY(w.Table->Value("Printer").toString().isEmpty());
    // Needs the pdftoppm program. It draws the first page at 72 dots per inch to page-1.png, the
    // name it gives while the document has fewer than ten pages.
    QCOMPARE(QProcess::execute("pdftoppm", {"-png", "-r", "72", "-f", "1", "-l", "1", pdf, dir.filePath("page")}), 0);
    QImage page(dir.filePath("page-1.png"));
    QVERIFY(!page.isNull());
    page.save(ShotDir() + "/VerticalTablePrint.png");
    // Smoothed edges mix the colours with the paper, so only clearly red or blue pixels count. The
    // limit for blue is lower because thin digits have fewer full pixels than an arrow.
    int red = 0, blue = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 80 && c.blue() < 80) ++red;
        if (c.blue() > 180 && c.red() < 80 && c.green() < 80) ++blue;
      }
    QVERIFY2(red > 10, "the arrow of 80 at or above 50 is red");
    QVERIFY2(blue > 3, "the text of 50 at or below 60 is blue");

    widgets::TPageSetup portrait;
    portrait.Orientation = widgets::TPageSetup::poPortrait;
    portrait.Header = "Sales";
    w.Table->SetValue("Printer", QString::fromStdString(portrait.ToText()));
    // Setting Printer comes first and the mark is cleared after it, so that Modified below can
    // only come from Print.
    w.Frame->SetModified(false);
    // Directs Print to a file. The variable holds for the whole process and is removed right after
    // the call, before any check can leave the function.
    qputenv("ZELQ_PRINT_TO", dir.filePath("Printed.pdf").toUtf8());
    w.Table->Print();
    qunsetenv("ZELQ_PRINT_TO");
    QVERIFY(QFile::exists(dir.filePath("Printed.pdf")));
    widgets::TPageSetup kept;
    // The setup goes through its text form and has to come back equal, with the orientation and
    // header it was given.
    QVERIFY(kept.FromText(w.Table->Value("Printer").toString().toStdString()));
    QCOMPARE(kept, portrait);
    QVERIFY(w.Frame->Modified());
  }

  void exportFiles() {
    TWorld w;
    w.Standard();
    w.Connect();
    QTemporaryDir dir;
    // The file's extension chooses the format; one that is not known makes Export answer false, as
    // the last check shows.
    QVERIFY(w.Table->Export(dir.filePath("Vertical.csv")));
    QFile csv(dir.filePath("Vertical.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The text starts with a byte order mark and its lines end in CR LF. The first line leaves the
    // caption column empty and numbers the records from 1.
    QCOMPARE(QString::fromUtf8(csv.readAll()),
             QString("\uFEFF,1,2,Summary\r\nRegion,Northern region,South,Summary\r\nSales,100,50,150\r\n"
                     "Budget,80,20,100\r\n"));
    QVERIFY(w.Table->Export(dir.filePath("Vertical.xlsx")));
    QProcess unzip;
    // An xlsx file is a zip archive; -p writes the sheet's XML to the output instead of unpacking
    // it. The unzip program has to be installed.
    unzip.start("unzip", {"-p", dir.filePath("Vertical.xlsx"), "xl/worksheets/sheet1.xml"});
    QVERIFY(unzip.waitForFinished());
    const QByteArray sheet = unzip.readAllStandardOutput();
    // Numbers stay numbers in the record columns, the captions and dimension values are texts.
    QVERIFY2(sheet.contains("<c r=\"B3\"><v>100</v></c>"), sheet.constData());
    QVERIFY2(sheet.contains("<c r=\"D4\"><v>100</v></c>"), sheet.constData());
    QVERIFY2(sheet.contains("<c r=\"B2\" t=\"inlineStr\"><is><t>Northern region</t>"), sheet.constData());
    QVERIFY(!w.Table->Export(dir.filePath("Vertical.unknown")));
  }

  void directValues() {
    TWorld w;
    w.Standard();
    // Problems are returned as texts that begin with #, not as exceptions or messages, so a caller
    // can show them in place of the value.
    QCOMPARE(QString::fromStdString(w.Table->DirectRecordCount().AsString()), QString("#Inactive"));
    w.Connect();
    struct TCase {
      client::TValue Got;
      QString Expected;
    };
    // Records are asked for from 0 but reported from 1: index 2 gives "#InvalidNumber: 3". That
    // index is the summary record's column, which direct values do not count. Names match in any
    // case and with spaces around them. In a condition, an unknown name is #FieldNotFound, while a
    // number row is #WrongField because only dimensions select records.
    const TCase cases[] = {
        {w.Table->DirectRecord("Region", 0), "Northern region"},
        {w.Table->DirectRecord("sales ", 1), "50"},
        {w.Table->DirectRecord("Cost", 0), "#FieldNotFound: Cost"},
        {w.Table->DirectRecord("Sales", 2), "#InvalidNumber: 3"},
        {w.Table->DirectRecordCount(), "2"},
        {w.Table->DirectValue(client::dkSum, "Sales", {}, false), "150"},
        {w.Table->DirectValue(client::dkValue, "Sales", {"Region=South"}, false), "50"},
        {w.Table->DirectValue(client::dkValue, "Sales", {"Area=South"}, false), "#FieldNotFound: Area"},
        {w.Table->DirectValue(client::dkValue, "Sales", {"Budget=20"}, false), "#WrongField: Budget"},
    };
    for (const TCase& c : cases) QCOMPARE(QString::fromStdString(c.Got.AsString()), c.Expected);
    // The captions come back in the order of the rows.
    QCOMPARE(w.Table->DirectFields({"fkDouble"}), (QStringList{"Sales", "Budget"}));

    // The cell window of a document: the focused record's dimension values, the value fields;
    // nothing for the summary record.
    std::vector<TDirectWindow> opened;
    // The hook takes the windows in place of the screen and refers to the local vector. It is
    // removed before the first check, because a failing check leaves the function and the hook
    // would then point to a vector that is gone.
    SetDirectWindowHook([&opened](const TDirectWindow& iWindow) { opened.push_back(iWindow); });
    w.Table->FocusRecord(0);
    w.Table->OpenDirect(dtRichEdit, "RichEdit1", 0, 0);
    w.Table->FocusRecord(w.Table->SummaryRecord());
    w.Table->OpenDirect(dtRichEdit, "RichEdit1", 0, 0);
    SetDirectWindowHook(nullptr);
    QCOMPARE(int(opened.size()), 1);
    QCOMPARE(opened[0].Caption, QString("Northern region"));
    // The window is given the shown text Northern region, not the item North. Its fields come as
    // Budget, Sales, not in row order.
    QCOMPARE(opened[0].Filters, QStringList{"Region=Northern region"});
    QCOMPARE(opened[0].Fields, (QStringList{"Budget", "Sales"}));
  }

  // A division for the whole table: the number rows that are not fixed, one rerun for all.
  void divisionAndNotices() {
    TWorld w;
    w.Standard();
    // Only Sales is released. Budget keeps its division fixed by default, so its line still says
    // Default after the change.
    w.Table->Row(1)->SetValue("DivisionFixed", false);
    w.Connect();
    w.Table->ChangeDivision(client::dvThousand);
    // Take returns every request since the last call, so a size of 1 shows that the rows are
    // changed together before the table reruns.
    const auto sent = w.Server.Take();
    QCOMPARE(int(sent.size()), 1);
    QVERIFY(std::find(sent[0].begin(), sent[0].end(), "SUM=[Amount].[Sales].[1000]") != sent[0].end());
    QVERIFY(std::find(sent[0].begin(), sent[0].end(), "SUM=[Plan].[Budget].[Default]") != sent[0].end());
    // mkFrameRefresh reruns an inactive table, mkFrameLoaded activates it.
    w.Table->Disconnect();
    TMessenger refresh;
    refresh.Kind = mkFrameRefresh;
    w.Table->Messenger(refresh);
    QVERIFY(w.Table->IsActive());
    w.Table->Disconnect();
    TMessenger loaded;
    loaded.Kind = mkFrameLoaded;
    w.Table->Messenger(loaded);
    QVERIFY(w.Table->IsActive());
  }

  void layoutPerUser() {
    TWorld w;
    w.Standard();
    // The qualified call goes to TComponent's own SetValue and passes by the row's. Fixed UIDs are
    // needed because the stored sections are found by them, not by the rows' places.
    for (int i = 0; i < 3; ++i) w.Table->Row(i)->TComponent::SetValue("UID", QString("U%1").arg(i));
    w.Table->SetName("VerticalTable1");
    w.Table->Row(2)->TComponent::SetValue("Height", 40);
    client::TIniStore store;
    // A section's name is made of the table's name, the database table it shows and the row's UID,
    // so a layout is kept for each database table separately.
    w.Table->SaveSettings(store);
    QCOMPARE(QString::fromStdString(store.Text()),
             QString("[VerticalTable_VerticalTable1_Sales_Row_U0]\nActive=1\nIndex=0\nField=Region\n"
                     "FieldCaption=Region\nHeight=-1\nVisible=1\n"
                     "[VerticalTable_VerticalTable1_Sales_Row_U1]\nActive=1\nIndex=1\nField=Amount\n"
                     "FieldCaption=Sales\nHeight=-1\nVisible=1\n"
                     "[VerticalTable_VerticalTable1_Sales_Row_U2]\nActive=1\nIndex=2\nField=Plan\n"
                     "FieldCaption=Budget\nHeight=40\nVisible=1\n"));
    // Another user's order: Budget first, Region hidden and off; a broken height is not applied.
    client::TIniStore other;
    // Index 0 puts Budget first and 2 puts Region last. The 99 is beyond the end, and Sales takes
    // the middle place that is left. Sections may lack keys: those for Budget and Sales name no
    // Active or Visible.
    other.LoadText(
        "[VerticalTable_VerticalTable1_Sales_Row_U0]\nActive=0\nIndex=2\nVisible=0\nHeight=-7\n"
        "[VerticalTable_VerticalTable1_Sales_Row_U2]\nIndex=0\nHeight=40\n"
        "[VerticalTable_VerticalTable1_Sales_Row_U1]\nIndex=99\n");
    // Taken back to -1, so that the 40 found after loading can only come from the store.
    w.Table->Row(2)->TComponent::SetValue("Height", -1);
    // The table is active here, so the check after LoadSettings shows that loading a layout
    // switches it off.
    w.Connect();
    w.Table->LoadSettings(other);
    QVERIFY(!w.Table->IsActive());
    // Fetched after loading, since the positions have changed: place 0 is now Budget.
    const auto rows = w.Table->Rows();
    QCOMPARE(rows[0]->FieldCaption(), QString("Budget"));
    QCOMPARE(rows[0]->Value("Height").toInt(), 40);
    QCOMPARE(rows[1]->FieldCaption(), QString("Sales"));
    QCOMPARE(rows[2]->FieldCaption(), QString("Region"));
    QVERIFY(!rows[2]->RowActive());
    QVERIFY(!rows[2]->RowVisible());
    QCOMPARE(rows[2]->Value("Height").toInt(), -1);
  }

  // The stored form: the table holds its rows; writing what was read gives the same text.
  void worksheetText() {
    TWorld w;
    w.Standard();
    w.Table->SetName("VerticalTable1");
    w.Table->Row(1)->SetValue("SummaryCalc", QStringList{"Row=Sales", "Calculation=Percent", "Row=Budget"});
    w.Table->Row(1)->SetValue("GreaterValue", 100.0);
    w.Table->Row(1)->SetValue("GreaterColor", 255);
    w.Table->Row(2)->SetValue("Layout", "clCircle");
    // UIDs and names are given by hand so that the text is the same on every run and can be
    // compared with the file. The UIDs count from 0 and the names from 1: the first row is UID0
    // and VerticalTableRow1.
    int n = 0;
    for (TIntVerticalTableRow* r : w.Table->Rows()) {
      r->TComponent::SetValue("UID", QString("UID%1").arg(n));
      r->SetName(QString("VerticalTableRow%1").arg(++n));
    }
    w.Frame->SetName("Frame_Sales");
    const QString text = w.Frame->ToText();
    // With the variable set, the expected text in the source folder is overwritten by what is
    // written now, before it is compared. The block ends before the file is read below, so the new
    // text is closed and on disk by then.
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      QFile out(QString(QT_TESTCASE_SOURCEDIR) + "/Vertical/tests/VerticalTable.txt");
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(text.toUtf8());
    }
    QVERIFY2(text.contains("object VerticalTable1: TIntVerticalTable"), qPrintable(text));
    QVERIFY2(text.contains("object VerticalTableRow2: TIntVerticalTableRow"), qPrintable(text));
    QVERIFY2(text.contains("Summary = True"), qPrintable(text));
    std::unique_ptr<TFrame> again = NewStudioFrame();
    QVERIFY(again->FromText(text));
    again->SetName(w.Frame->Name());
    QCOMPARE(again->ToText(), text);
    // The cast gives null for a missing component or one of another class, so it is checked before
    // use.
    auto* read = qobject_cast<TIntVerticalTable*>(again->FindComponent("VerticalTable1"));
    QVERIFY(read);
    QCOMPARE(int(read->Rows().size()), 3);
    QCOMPARE(read->Row(1)->Value("SummaryCalc").toStringList().size(), 3);
    QFile golden(QFINDTESTDATA("Vertical/tests/VerticalTable.txt"));
    if (golden.open(QIODevice::ReadOnly)) {
      const QString expected = QString::fromUtf8(golden.readAll());
      std::unique_ptr<TFrame> fromGolden = NewStudioFrame();
      QVERIFY(fromGolden->FromText(expected));
      // The name is the second word of the text up to the colon: a line that starts "object
      // Frame_Sales: " gives Frame_Sales.
      fromGolden->SetName(expected.section(' ', 1, 1).section(':', 0, 0));
      QCOMPARE(fromGolden->ToText(), expected);
      // The table written now is the golden text.
      QCOMPARE(text, expected);
    } else {
      // A missing file is a failure, so the comparison cannot drop out unnoticed.
      QFAIL("the golden worksheet is missing");
    }
  }

  // The edit properties a new row gets by its kind, which say what its cells take.
  void rowEditProperties_data() {
    // The kind travels as an int and is cast back in the test. An empty format also marks the text
    // rows, and the test uses it to tell them from number rows.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QString>("format");
    QTest::newRow("dimension") << int(client::fkDimension) << "TIntStringProperties"
                               << "";
    QTest::newRow("text") << int(client::fkString) << "TIntStringProperties"
                          << "";
    QTest::newRow("calculated text") << int(client::fkCalcString) << "TIntStringProperties"
                                     << "";
    QTest::newRow("number") << int(client::fkDouble) << "TIntDoubleProperties"
                            << "#,##0";
    QTest::newRow("calculated number") << int(client::fkCalcDouble) << "TIntDoubleProperties"
                                       << "#,##0";
  }
  void rowEditProperties() {
    QFETCH(int, kind);
    QFETCH(QString, properties);
    QFETCH(QString, format);
    TWorld w;
    TIntVerticalTableRow* row = w.Add(client::TFieldKind(kind), "Amount");
    QCOMPARE(row->Value("Properties.EditPropertiesClassName").toString(), properties);
    // Right alignment is the default for every kind, text rows included.
    QCOMPARE(row->Value("Properties.EditProperties.Alignment.Horz").toString(), QString("taRightJustify"));
    QCOMPARE(row->Value("Properties.EditProperties.DisplayFormat").toString(), format);
    QCOMPARE(row->NumberCells("Properties.EditPropertiesClassName"), !format.isEmpty());
    // Only its kind's class is taken; a number row's format is its cells' display format.
    const QString other = format.isEmpty() ? "TIntDoubleProperties" : "TIntStringProperties";
    // A class that belongs to the other sort of row is refused and SetValue answers false.
    QVERIFY(!row->SetValue("Properties.EditPropertiesClassName", other));
    // Both sorts of row accept Format, but only a number row passes it on as its cells' display
    // format.
    QVERIFY(row->SetValue("Format", "#,##0.0"));
    QCOMPARE(row->Value("Properties.EditProperties.DisplayFormat").toString(),
             format.isEmpty() ? QString() : QString("#,##0.0"));
    TIntVerticalTableRow* copy = w.Table->CopyRow(row, "Copy");
    QCOMPARE(copy->Value("Properties.EditPropertiesClassName").toString(), properties);
  }

  void thresholds() {
    TWorld w;
    w.Standard();
    TIntVerticalTableRow* row = w.Table->Row(1);
    // Limits are given in undivided units and compared with divided values: 1000000 / 1000 = 1000,
    // so a shown 1000 already reaches the limit and 999 does not.
    row->SetValue("Division", "dvThousand");
    row->SetValue("GreaterValue", 1000000.0);
    row->SetValue("GreaterColor", 255);  // red, low byte
    row->SetValue("LessValue", 0.0);
    // The limits are read after all properties are set, with the division already worked in.
    const TThresholds t = row->Thresholds();
    struct TCase {
      double Value;
      TArrow Arrow;
      QColor Color;
    };
    const QColor ink(Qt::black);
    // Both limits include their own value: 1000 is up and 0 is down. NaN is expected to point up,
    // which a plain "value >= limit" would not give, because every such comparison with NaN is
    // false.
    const TCase cases[] = {{1000, arUp, QColor(255, 0, 0)},
                           {999, arNone, ink},
                           {-1, arDown, ink},  // LessColor default: the text colour, still the arrow
                           {0, arDown, ink},
                           {std::nan(""), arUp, QColor(255, 0, 0)}};
    for (const TCase& c : cases) {
      QCOMPARE(t.Arrow(c.Value), c.Arrow);
      QCOMPARE(t.FontColor(c.Value, ink), c.Color);
    }
  }

  // The demonstration worksheet's page of the vertical table.
  void demoPage() {
    // Read from the source folder given at build time, so the case checks the worksheet in the
    // sources.
    QFile file(QStringLiteral(ZELQ_SOURCE_DIR "/demo/Files/Studio/Start"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    auto frame = NewStudioFrame();
    frame->SetName(text.section(' ', 1, 1).section(':', 0, 0));
    QVERIFY(frame->FromText(text));
    // Reading and writing has to give the same text to the last character. A change made to the
    // worksheet by hand must therefore keep the order and spelling that ToText writes.
    QCOMPARE(frame->ToText(), text);
    auto* table = qobject_cast<TIntVerticalTable*>(frame->FindComponent("VerticalTableSales"));
    QVERIFY(table);
    QCOMPARE(table->ParentComponent()->Name(), QString("PageVertical"));
    QCOMPARE(table->Table(), QString("Sales"));
    QCOMPARE(int(table->Rows().size()), 3);
  }

  // The find panel: shown by the display mode (Ctrl+F opens it in the manual one), no Find or
  // Clear button, a drop-down of the 20 recent searches; what is typed hides the records none
  // of whose cells shows it, keeps the summary record, sends nothing, and holds across a
  // reconnect.
  void findPanelHidesRecords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<int>>("shown");
    // The numbers are the records in reply order: North 0, South 1, West 2, East 3. "th" is found
    // in both North and South.
    QTest::newRow("nothing typed") << "" << std::vector<int>{0, 1, 2, 3};
    QTest::newRow("a dimension item, any case") << "SOUTH" << std::vector<int>{1};
    QTest::newRow("part of an item") << "th" << std::vector<int>{0, 1};
    QTest::newRow("a number as shown") << "1,250" << std::vector<int>{2};
    QTest::newRow("a number by its digits") << "1250" << std::vector<int>{2};
    QTest::newRow("spaces around") << "  east " << std::vector<int>{3};
    QTest::newRow("no record") << "Mars" << std::vector<int>{};
  }
  void findPanelHidesRecords() {
    QFETCH(QString, text);
    QFETCH(std::vector<int>, shown);
    // Holds for this case only; init sets the C locale again before the next data row.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TWorld w;
    w.Server.Answer("CONSOLIDATE RECORDS",
                    {{"Region:String", "Sales:Double", "Budget:Double"},
                     {{"North", "100", "80"}, {"South", "50", "20"}, {"West", "1250", "900"}, {"East", "7", "3"}}});
    w.Standard();
    // Set before the frame is built, so the panel has to be there from the start without Ctrl+F.
    w.Table->SetValue("FindPanel.DisplayMode", "fpdmAlways");
    w.Connect();
    TVerticalTableFrame frame(*w.Table, nullptr);
    frame.resize(560, 160);
    frame.show();
    QVERIFY(frame.FindPanel()->isVisible());
    QVERIFY(!frame.findChild<QWidget*>("FindButton")->isVisible());
    QVERIFY(!frame.findChild<QWidget*>("FindClearButton")->isVisible());
    // Connect's own request is dropped, so that the later check speaks of finding alone.
    w.Server.Take();
    auto* edit = frame.findChild<QComboBox*>("FindEdit");
    QVERIFY(edit);
    QTest::keyClicks(edit->lineEdit(), text);
    // Applies what was typed at once, so the case does not depend on any waiting time.
    frame.FindPanel()->ApplyPending();
    QCOMPARE(frame.ShownRecords(), shown);
    // The summary column is asked of the model and checked in every case, also for "Mars", where
    // no other column is left.
    const int summary = w.Table->Model().SummaryColumn();
    QVERIFY(!frame.Grid()->isColumnHidden(summary));
    QVERIFY(w.Server.Take().empty());
    // A reconnect brings the records again, found by the same text.
    w.Connect();
    QCOMPARE(frame.ShownRecords(), shown);
    // One data row alone saves the picture, since all of them would write to the same file.
    if (text == "SOUTH") QVERIFY(frame.grab().save(ShotDir() + "/VerticalTableFind.png"));
  }

  void findPanelFollowsItsDisplayMode() {
    TWorld w;
    w.Standard();
    model::TRecordingDesignHost host;
    // Init gives the table the settings of a newly placed one, fpdmManual among them.
    w.Table->Init(host);
    QCOMPARE(w.Table->Value("FindPanel.DisplayMode").toString(), QString("fpdmManual"));
    w.Connect();
    TVerticalTableFrame frame(*w.Table, nullptr);
    frame.show();
    QVERIFY(!frame.FindPanel()->isVisible());
    QCOMPARE(frame.Grid()->objectName(), QString("Records"));
    // Manual: Ctrl+F in the grid opens it; its close button closes it and shows every record.
    frame.Grid()->setFocus();
    // The key goes to the grid, which has the focus while a user works in it, and still opens the
    // panel of the frame around it.
    QTest::keyClick(frame.Grid(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(frame.FindPanel()->isVisible());
    frame.SetFindText("North");
    QCOMPARE(frame.ShownRecords(), std::vector<int>{0});
    // Closing does two things: the panel disappears and the search ends, so record 1 is shown
    // again.
    frame.findChild<QToolButton*>("FindClose")->click();
    QVERIFY(!frame.FindPanel()->isVisible());
    QCOMPARE(frame.ShownRecords(), (std::vector<int>{0, 1}));
    // Never: Ctrl+F does nothing; Always: shown.
    w.Table->SetValue("FindPanel.DisplayMode", "fpdmNever");
    // Called directly, without a key, it still obeys the display mode.
    frame.OpenFind();
    QVERIFY(!frame.FindPanel()->isVisible());
    // The frame follows the property while it is shown; it need not be built again.
    w.Table->SetValue("FindPanel.DisplayMode", "fpdmAlways");
    QVERIFY(frame.FindPanel()->isVisible());
    // Twenty recent searches, the newest first, none twice.
    for (int i = 0; i < 25; ++i) frame.FindPanel()->SetText(QString("s%1").arg(i));
    // After s0 to s24 the list holds s24 down to s5. Since s20 is among them, it moves to the
    // front and nothing is pushed out.
    frame.FindPanel()->SetText("s20");
    const QStringList recent = frame.FindPanel()->Recent();
    QCOMPARE(recent.size(), 20);
    QCOMPARE(recent.first(), QString("s20"));
    QCOMPARE(recent.count("s20"), 1);
    QCOMPARE(frame.findChild<QComboBox*>("FindEdit")->count(), 20);
  }

  void gridPicture() {
    TWorld w;
    w.Standard();
    w.Table->Row(2)->SetValue("Layout", "clArrow");
    w.Connect();
    TVerticalGrid grid(*w.Table, nullptr);
    grid.resize(420, 140);
    grid.show();
    // The grid must be on screen before it is grabbed, or the picture could be taken before it is
    // drawn.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QImage shot = grid.grab().toImage();
    QVERIFY(shot.save(ShotDir() + "/VerticalTable.png"));
    QCOMPARE(grid.verticalHeader()->isVisible(), true);
    // Columns 0 and 1 are the two records, so section 2 is the summary record.
    QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), QString("Summary"));
    // Focusing a record focuses it in the table.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    // The index set above has row 0 and column 1; the column is the record, the row plays no part.
    QCOMPARE(w.Table->FocusedRecord(), 1);
  }
};

QTEST_MAIN(VerticalTableTest)
#include "VerticalTableTest.moc"
