// The studio's table against a scripted server: user actions and the exact lines they send,
// the rows a reply gives, typed cells and their SET RECORD, drill-down into filters, the
// thresholds, direct values, the layout settings file, the worksheet text, and the widget.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "../../tests/ShotDir.h"
#include "ScriptedServer.h"
#include "Table/Table.h"
#include "Table/TableGrid.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/WinCustomizeForm.h"
#include "zelq/widgets/print/WorksheetPrint.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using zelq::studio::testing::ShotDir;

namespace {

// The build has to define the macro as a string: the folder that ReadGolden and layoutSettings put
// before their file names.
const QString kGolden = ZELQ_TABLE_GOLDEN;

// The world of one test: a scripted server, a worksheet frame and one table on it. Each test makes
// its own, so answers and sent lines do not pass from one to the next. Server is declared first
// and is therefore destroyed last, after the frame.
struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TRecordingDesignHost Host;
  TIntTableView* View = nullptr;
  TIntTable* Table = nullptr;
  // The default reply covers the forms an item can take: "North=Northern Region" with a caption of
  // its own, plain "South", and "East=East". The amounts 1500, -20 and 0 give the sum 1,480 that
  // several tests expect.
  explicit TWorld(const QString& iName = "Table") {
    Server.Answer("CONSOLIDATE RECORDS", {{"Region:String", "Amount:Double"},
                                          {{"North=Northern Region", "1500"}, {"South", "-20"}, {"East=East", "0"}}});
    Server.Answer("SET RECORD", {});
    Table = AddTable(iName);
    View = Table->GetView();
  }
  // Further tables read the same Sales table and get the same scripted reply; only the component's
  // name differs.
  TIntTable* AddTable(const QString& iName) {
    auto* t = qobject_cast<TIntTable*>(Frame->CreateComponent("TIntTable", *Frame, iName));
    t->Init(Host);
    t->GetView()->SetValue("Table", "Sales");
    return t;
  }
  // Without iView the column goes to the first table. The calculation is fcSum for dimensions too,
  // which the tests that need counting change afterwards.
  TIntTableColumn* Add(client::TFieldKind iKind, const QString& iField, TIntTableView* iView = nullptr) {
    return (iView ? iView : View)->AddColumn(iKind, client::fcSum, iField, QString());
  }
  // Makes Region column 0 and Amount column 1. The tests address the columns by these indexes, so
  // the order must stay.
  void Standard() {
    Add(client::fkDimension, "Region");
    Add(client::fkDouble, "Amount");
  }
  TComponent* AddItemsFilter(const QString& iName) {
    TComponent* f = Frame->CreateComponent("TIntItemsFilter", *Frame, iName);
    f->SetValue("Reference", "Region");
    return f;
  }
  // Empties the server's log first, so what it returns was sent by this connect and not by the
  // setup before it.
  QStringList Connect() {
    Server.Take();
    View->Connect();
    return Server.TakeLast();
  }
};

// Gives six lines without a subtable: the command, TABLE, MAXRECORDS, NULLS, GROUPSTOFILTERS and
// THREADS. The request tests rely on that number when they cut a full request with mid(6) to keep
// just its column lines. A subtable adds a seventh line after TABLE.
QStringList Head(const QString& iMax = "500000", const QString& iSubtable = {}) {
  QStringList l{"CONSOLIDATE RECORDS", "TABLE=[Sales]"};
  if (!iSubtable.isEmpty()) l << "SUBTABLE=[" + iSubtable + "]";
  return l << "MAXRECORDS=" + iMax << "NULLS=True"
           << "GROUPSTOFILTERS=False"
           << "THREADS=True";
}

// Takes the display text, so numbers appear in their column's format: 1500 is "1,500" here.
QStringList Cells(TIntTableView& iView, int iColumn) {
  QStringList texts;
  for (int r = 0; r < iView.Model().rowCount(); ++r) texts << iView.Model().index(r, iColumn).data().toString();
  return texts;
}

// The worksheet's text against the golden file (ZELQ_WRITE_GOLDEN writes it), read back into a
// new worksheet that writes the same bytes; null (and the test failed) when it differs. A
// worksheet read takes a frame name of its own: the first line is left out.
std::unique_ptr<TFrame> ReadGolden(const TFrame& iFrame, const QString& iFile) {
  const QString text = iFrame.ToText();
  QFile golden(kGolden + "/" + iFile);
  if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
    golden.write(text.toUtf8());
    // Closed so that the same file object can be opened again for reading below. A run that writes
    // the golden file therefore goes on to compare and read it like any other run.
    golden.close();
  }
  if (!golden.open(QIODevice::ReadOnly)) {
    QTest::qFail(qPrintable("no golden file " + iFile), __FILE__, __LINE__);
    return nullptr;
  }
  const QString expected = QString::fromUtf8(golden.readAll());
  std::unique_ptr<TFrame> read = NewStudioFrame();
  QString error;
  // The functions behind the Qt Test macros are called directly, because QCOMPARE and QVERIFY
  // leave with a plain return, which a function that returns a pointer cannot have. The conditions
  // run in order and stop at the first failure, so text that differs from the golden file is not
  // read back.
  if (!QTest::qCompare(text, expected, "text", "expected", __FILE__, __LINE__) ||
      !QTest::qVerify(read->FromText(expected, &error), "FromText", qPrintable(error), __FILE__, __LINE__) ||
      !QTest::qCompare(read->ToText().section("\r\n", 1), expected.section("\r\n", 1), "written", "read", __FILE__,
                       __LINE__))
    return nullptr;
  return read;
}

}  // namespace

class TableTest : public QObject {
  Q_OBJECT
private slots:
  // Number texts must not depend on the locale of the machine that runs the tests.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // What a designer or user does, and the request it sends (nothing: no request).
  void actions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("lines");
    // The request of the two standard columns. The rows below add a line to it or replace its
    // head, so a change in how a column is sent is made here once.
    const QStringList standard = Head() << "DIMENSION=[Region].[Region].[]"
                                        << "SUM=[Amount].[Amount].[Default]";
    QTest::newRow("connect") << "connect" << standard;
    QTest::newRow("sort descending") << "sort" << (QStringList(standard) << "SORT=[Amount].[Desc]");
    // The test sets -3, and the request carries 0. mid(6) drops the six head lines of the standard
    // request and keeps DIMENSION and SUM behind the new head.
    QTest::newRow("negative max records") << "max" << (Head("0") << standard.mid(6));
    QTest::newRow("blank subtable") << "blank subtable" << standard;
    QTest::newRow("subtable") << "subtable" << (Head("500000", "Plan") << standard.mid(6));
    QTest::newRow("inactive dimension") << "inactive" << (Head() << "SUM=[Amount].[Amount].[Default]");
    // A date offset turns the column's SUM line into GROUPSUM, with the offset 2 as a part of its
    // own.
    QTest::newRow("date offset") << "offset"
                                 << (Head() << "DIMENSION=[Region].[Region].[]"
                                            << "GROUPSUM=[Amount].[Amount].[Default],[2].[None]");
    // A counted dimension no longer splits the rows: its DIMENSION line is gone and a COUNTITEMS
    // line takes its place.
    QTest::newRow("count items") << "count items"
                                 << (Head() << "COUNTITEMS=[Region].[Region].[Default]"
                                            << "SUM=[Amount].[Amount].[Default]");
    QTest::newRow("division") << "division"
                              << (Head() << "DIMENSION=[Region].[Region].[]"
                                         << "SUM=[Amount].[Amount].[1000000]");
    // With the caption empty the second part of the DIMENSION line is empty too, while SORT still
    // names the field.
    QTest::newRow("caption-less sort") << "captionless"
                                       << (Head() << "DIMENSION=[Region].[].[]"
                                                  << "SORT=[Region].[Asc]"
                                                  << "SUM=[Amount].[Amount].[Default]");
    // The view's own sorting, grouping and filtering need no request.
    QTest::newRow("group") << "group" << QStringList();
    QTest::newRow("filter") << "filter" << QStringList();
    QTest::newRow("view sort") << "view sort" << QStringList();
    QTest::newRow("format of a number") << "format" << QStringList();
    // Changing to the dimension that is already there is no change, so nothing is sent. The next
    // row changes to Product and gets a new request.
    QTest::newRow("same dimension") << "same dimension" << QStringList();
    QTest::newRow("other dimension") << "other dimension"
                                     << (Head() << "DIMENSION=[Product].[Product].[]"
                                                << "SUM=[Amount].[Amount].[Default]");
  }
  void actions() {
    QFETCH(QString, action);
    QFETCH(QStringList, lines);
    TWorld w;
    w.Standard();
    TIntTableColumn* region = w.View->Column(0);
    TIntTableColumn* amount = w.View->Column(1);
    // The connect row must start from a view that was never connected. The others connect first,
    // because they check what a change does to an active view.
    if (action != "connect") w.Connect();
    w.Server.Take();
    if (action == "connect") w.View->Connect();
    if (action == "sort") amount->SetValue("FieldSort", "soDesc");
    if (action == "max") w.View->SetValue("MaxRecords", -3);
    if (action == "blank subtable") {
      // The blank text is followed by a Connect of its own, so that there is a request to look at;
      // it must carry no SUBTABLE line.
      w.View->SetValue("Subtable", "   ");
      w.View->Connect();
    }
    if (action == "subtable") w.View->SetValue("Subtable", " Plan");
    if (action == "inactive") region->SetValue("Active", false);
    if (action == "offset") amount->SetValue("DateOffset", 2);
    if (action == "count items") region->SetValue("FieldCalc", "fcCountItems");
    if (action == "division") amount->SetValue("Division", "dvMillion");
    // Two setters run here and only the last request is compared, so its lines have to show both
    // the empty caption and the sorting.
    if (action == "captionless") {
      region->SetValue("FieldCaption", "");
      region->SetValue("FieldSort", "soAsc");
    }
    if (action == "group") region->SetValue("GroupIndex", 0);
    if (action == "filter") amount->SetValue("DataFilter", QStringList{"Amount\tGreater\t0"});
    if (action == "view sort") amount->SetValue("SortOrder", "soDescending");
    if (action == "format") amount->SetValue("Format", "#,##0.00");
    if (action == "same dimension") w.View->ChangeDimension("Region");
    if (action == "other dimension") w.View->ChangeDimension("Product");
    // TakeLast gives an empty list when nothing was sent, which is what the rows with an empty
    // QStringList expect.
    QCOMPARE(w.Server.TakeLast(), lines);
  }

  void countItemsMakesANumberColumn() {
    TWorld w;
    w.Standard();
    TIntTableColumn* region = w.View->Column(0);
    // Counting its items turns the dimension into a number column, with a number's kind and
    // default format. The setters for dimensions are then refused, as the checks below show for
    // Active.
    QVERIFY(region->SetValue("FieldCalc", "fcCountItems"));
    QCOMPARE(region->Kind(), client::fkDouble);
    QCOMPARE(region->Value("Format").toString(), QString("#,##0"));
    // Setters that do not apply to a kind change nothing.
    QVERIFY(!region->SetValue("Active", false));
    QVERIFY(region->ColumnActive());
    TIntTableColumn* calc = w.View->AddColumn(client::fkCalcDouble, client::fcSum, "Calculated", "Share");
    // A calculated number is not read from a field of its own, so neither a date offset nor
    // another calculation applies. The setter answers false and leaves the column alone.
    QVERIFY(!calc->SetValue("DateOffset", 3));
    QVERIFY(!calc->SetValue("FieldCalc", "fcMax"));
    TIntTableColumn* note = w.View->AddColumn(client::fkString, client::fcSum, "Note", "");
    // A text column has no number to divide and no threshold to show an arrow for, so both setters
    // refuse.
    QVERIFY(!note->SetValue("Division", "dvThousand"));
    QVERIFY(!note->SetValue("Layout", "clArrow"));
  }

  // The rows: values read by field index; a dimension shows the part after "=".
  void rowsFromTheReply() {
    TWorld w;
    w.Standard();
    // Watches the model through the connects that follow and reports a breach of Qt's item model
    // rules, such as rows changed without their signals, as a failure of this test.
    QAbstractItemModelTester tester(&w.View->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.Connect();
    QVERIFY(w.View->IsActive());
    // Shows the part after "=" of "North=Northern Region" and "East=East"; "South" has no "=" and
    // is shown whole.
    QCOMPARE(Cells(*w.View, 0), (QStringList{"Northern Region", "South", "East"}));
    QCOMPARE(Cells(*w.View, 1), (QStringList{"1,500", "-20", "0"}));
    // An inactive first column: the number column still reads its own field.
    w.View->Column(0)->SetValue("Active", false);
    // The reply now has Amount as its only field. The column was second in the view but must read
    // field 0, so an index taken from the column's place would find nothing.
    w.Server.Answer("CONSOLIDATE RECORDS", {{"Amount:Double"}, {{"7"}}});
    w.Connect();
    QCOMPARE(w.View->Model().columnCount(), 1);
    QCOMPARE(Cells(*w.View, 0), QStringList{"7"});
    // A failed request leaves the view empty and inactive, its columns as they were.
    w.Server.Fail("CONSOLIDATE RECORDS");
    w.Connect();
    // A failure must not leave the old rows looking like an answer: the model is empty and the
    // view inactive. Both columns remain, the switched-off Region too, so the user can connect
    // again.
    QVERIFY(!w.View->IsActive());
    QCOMPARE(w.View->Model().rowCount(), 0);
    QCOMPARE(w.View->TableColumns().size(), std::size_t(2));
  }

  // A reply with fewer fields than the request asked for shows empty cells, never a crash.
  void shortReply() {
    TWorld w;
    w.Standard();
    // The request asks for two fields and the reply has one. The footer sum on the missing Amount
    // and the grouping below make the summary and grouping code meet the gap as well as the cells.
    w.Server.Answer("CONSOLIDATE RECORDS", {{"Region:String"}, {{"North"}}});
    w.View->SetValue("Summary.FooterSummaryItems",
                     QVariantList{QVariantMap{{"Kind", "skSum"}, {"Column", w.View->Column(1)->Name()}}});
    w.View->Column(0)->SetValue("GroupIndex", 0);
    w.Connect();
    QVERIFY(w.View->IsActive());
    TTableGrid grid(*w.View, nullptr);
    grid.resize(300, 200);
    grid.show();
    // Waiting until the window is exposed makes the grid really paint its cells, which a hidden
    // widget would not do.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // A field the view has but the reply lacks reads as an empty value and not as an error text.
    QCOMPARE(QString::fromStdString(w.View->DirectRecord("Amount", 0).AsString()), QString());
  }

  void groupsAndSums() {
    TWorld w;
    w.Standard();
    // The second item asks for a sum of Region, which is text. The view changes its kind to
    // skCount when it is set, and the footer then shows the number of records.
    w.View->SetValue("Summary.FooterSummaryItems",
                     QVariantList{QVariantMap{{"Kind", "skSum"}, {"Column", w.View->Column(1)->Name()}},
                                  QVariantMap{{"Kind", "skSum"}, {"Column", w.View->Column(0)->Name()}}});
    w.Connect();
    // A sum of a dimension counts its records.
    QCOMPARE(w.View->Value("Summary.FooterSummaryItems").toList()[1].toMap().value("Kind").toString(),
             QString("skCount"));
    // 1500 - 20 + 0 = 1480, shown in the column's format.
    QCOMPARE(w.View->FooterText(1), QString("1,480"));
    QCOMPARE(w.View->FooterText(0), QString("3"));
    // Grouping is the widget's: the view keeps its records flat, the widget groups them.
    w.View->Column(0)->SetValue("GroupIndex", 0);
    // Still three records after grouping: the group rows exist only in the widget, so record
    // numbers in the view do not shift.
    QCOMPARE(w.View->Model().rowCount(), 3);
    TTableGrid grid(*w.View, nullptr);
    QCOMPARE(grid.Banded->GroupedColumns(), QList<int>{0});
  }

  // Typed cells: the exact write, or the refusal and nothing sent.
  void typedCells_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    const QStringList head{"SET RECORD", "TABLE=[Sales]"};
    // The item sent is North, the part before "=", although the cell shows "Northern Region". The
    // server knows the item by that name.
    QTest::newRow("number") << 1 << "1234" << true
                            << (QStringList(head) << "VALUE=[Amount].[1234]"
                                                  << "ITEM=[Region].[North]")
                            << "";
    // The typed comma reaches the server as a point.
    QTest::newRow("comma") << 1 << "12,5" << true
                           << (QStringList(head) << "VALUE=[Amount].[12.5]"
                                                 << "ITEM=[Region].[North]")
                           << "";
    // Clearing a number cell is a write of 0 and not a refusal.
    QTest::newRow("empty writes 0") << 1 << "" << true
                                    << (QStringList(head) << "VALUE=[Amount].[0]"
                                                          << "ITEM=[Region].[North]")
                                    << "";
    // The refusal happens before anything is sent, so the expected lines are empty and only the
    // message appears.
    QTest::newRow("no number") << 1 << "abc" << false << QStringList() << "Invalid number.";
    QTest::newRow("text") << 2 << "Fine" << true
                          << (QStringList(head) << "VALUE=[Note].[Fine]"
                                                << "ITEM=[Region].[North]")
                          << "";
  }
  void typedCells() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, written);
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    TWorld w;
    w.Standard();
    w.Add(client::fkString, "Note");
    // Replaces the default reply by one that has the Note field, since the text row writes to
    // column 2.
    w.Server.Answer("CONSOLIDATE RECORDS",
                    {{"Region:String", "Amount:Double", "Note:String"}, {{"North=Northern Region", "1500", "x"}}});
    w.View->SetValue("OptionsData.Editing", true);
    TIntTableColumn* c = w.View->Column(column);
    c->SetValue("Options.Editing", true);
    w.Connect();
    // Editing has to be on for the view as well as for the column, and the cell must belong to a
    // record of the result, so this is checked after the connect.
    QVERIFY(w.View->Editable(0, *c));
    QVERIFY(!w.View->Editable(0, *w.View->Column(0)));
    QSignalSpy refused(w.View, &TIntTableView::WriteRefused);
    QCOMPARE(w.View->WriteCell(0, *c, text), written);
    QCOMPARE(w.Server.TakeLast(), lines);
    // Each refusal is signalled exactly once and an accepted write not at all.
    QCOMPARE(refused.size(), written ? 0 : 1);
    QCOMPARE(w.Server.Prompt.Messages, message.isEmpty() ? QStringList() : QStringList{message});
    // The cell shows the value written.
    if (written && column == 1)
      QCOMPARE("VALUE=[Amount].[" + w.View->Model().index(0, 1).data(Qt::EditRole).toString() + "]", lines[2]);
  }

  void refusedWriteKeepsTheValue() {
    TWorld w;
    w.Standard();
    w.Connect();
    // The number is valid and the command is sent; the server is what refuses it. The cell must
    // keep 1,500, so the view may change its own value only after the server has accepted the
    // write.
    w.Server.Fail("SET RECORD", "Error: Locked.");
    QVERIFY(!w.View->WriteCell(0, *w.View->Column(1), "5"));
    QCOMPARE(Cells(*w.View, 1).first(), QString("1,500"));
  }

  // Focusing a row fills the drill-down filter; a second table that uses the filter reruns
  // with the filter's line.
  void drilldown() {
    TWorld w;
    w.Standard();
    TComponent* regions = w.AddItemsFilter("Regions");
    // The blanks around the name are trimmed when it is stored; with them the filter would not be
    // found by name.
    w.View->Column(0)->SetValue("DrilldownFilter", " Regions ");
    QCOMPARE(w.View->Column(0)->Value("DrilldownFilter").toString(), QString("Regions"));
    TIntTable* second = w.AddTable("Second");
    // The second table shows only Amount. It must rerun because it uses the filter, not because it
    // has a Region column.
    w.Add(client::fkDouble, "Amount", second->GetView());
    second->GetView()->AddFilter("Regions");
    second->GetView()->Connect();
    w.Connect();
    w.Server.Take();
    w.View->FocusRow(1);
    // The focused row replaces the filter's items by its own one, stored as "South=". The request
    // below carries only the name before "=".
    QCOMPARE(regions->Value("Items").toStringList(), QStringList{"South="});
    const auto sent = w.Server.Take();
    // Exactly one request: the second table reruns, while the table whose row was focused does not
    // ask again.
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(sent[0][1]), QString("TABLE=[Sales]"));
    QVERIFY(std::find(sent[0].begin(), sent[0].end(), "FILTER=[Region].[South]") != sent[0].end());
    // The same row again drills nothing.
    w.View->FocusRow(1);
    // Focusing the row that is already focused must not rerun the tables behind the filter, or
    // each click in the same row would cost a request.
    QVERIFY(w.Server.Take().empty());
  }

  // The single threshold rule, its division and the spark exception.
  void thresholds_data() {
    QTest::addColumn<double>("greater");
    QTest::addColumn<double>("less");
    QTest::addColumn<QString>("division");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QString>("color");  // "greater", "less", "base"
    // With both limits at 0 the value 0 meets both. The upper limit is tested first and includes
    // its own value, so the result is up and not down.
    QTest::newRow("zero is up") << 0.0 << 0.0 << "dvDefault" << 0.0 << int(arUp) << "greater";
    QTest::newRow("negative is down") << 0.0 << 0.0 << "dvDefault" << -1.0 << int(arDown) << "less";
    QTest::newRow("between") << 10.0 << 0.0 << "dvDefault" << 5.0 << int(arNone) << "base";
    // The lower limit includes its own value too: 0 is down when the lower limit is 0 and the
    // upper one 10.
    QTest::newRow("at lower") << 10.0 << 0.0 << "dvDefault" << 0.0 << int(arDown) << "less";
    // The limits are crossed: 5 is at least 0 and at most 10, so both conditions hold, and the
    // upper one wins.
    QTest::newRow("upper first") << 0.0 << 10.0 << "dvDefault" << 5.0 << int(arUp) << "greater";
    // The limits are given in undivided numbers and the value is already divided. 1000000 /
    // 1000000 = 1, so the value 1 just reaches the upper limit; 0.5 in the next row lies between 0
    // and 1.
    QTest::newRow("divided upper") << 1000000.0 << 0.0 << "dvMillion" << 1.0 << int(arUp) << "greater";
    QTest::newRow("divided between") << 1000000.0 << 0.0 << "dvMillion" << 0.5 << int(arNone) << "base";
  }
  void thresholds() {
    QFETCH(double, greater);
    QFETCH(double, less);
    QFETCH(QString, division);
    QFETCH(double, value);
    QFETCH(int, arrow);
    QFETCH(QString, color);
    TWorld w;
    TIntTableColumn* c = w.Add(client::fkDouble, "Amount");
    c->SetValue("GreaterValue", greater);
    c->SetValue("LessValue", less);
    c->SetValue("Division", division);
    c->SetValue("GreaterColor", 0x0000FF);  // red, low byte first
    c->SetValue("LessColor", 0xFF0000);     // blue
    // The rule is a copy of the column's settings at this moment. That is why the check after the
    // change of Layout takes a new one.
    const TThresholdRule rule = TThresholdRule::Of(*c);
    QCOMPARE(int(rule.Arrow(value)), arrow);
    const QColor expected = color == "greater" ? QColor(Qt::red)
                            : color == "less"  ? QColor(Qt::blue)
                                               : QColor(Qt::green);
    QCOMPARE(rule.FontColor(value, Qt::green), expected);
    c->SetValue("Layout", "clSparkLines");
    // With spark lines the thresholds colour nothing, so the base colour passed in comes back
    // whatever the value is.
    QCOMPARE(TThresholdRule::Of(*c).SparkColor(value, Qt::green), QColor(Qt::green));
  }

  // A cell spark takes the column's number fields of the result, each coloured by the
  // thresholds (spark lines in the base colour); other fields are passed over.
  void sparks() {
    TWorld w;
    w.Standard();
    // The reply has more fields than the view has columns. Sparks read such fields by name, so Jan
    // and Feb need no column of their own.
    w.Server.Answer("CONSOLIDATE RECORDS",
                    {{"Region:String", "Amount:Double", "Jan:Double", "Feb:Double", "Note:String"},
                     {{"North", "5", "3", "-2", "x"}}});
    TIntTableColumn* amount = w.View->Column(1);
    // Of the four names two give a bar: Jan with 3 and Feb with -2. Note is text and Missing is
    // not in the reply, so both are skipped without leaving a gap.
    amount->SetValue("SparkFields", QStringList{"Jan", "Note", "Feb", "Missing"});
    amount->SetValue("Layout", "clSparkBars");
    amount->SetValue("GreaterColor", 0x00FF00);
    w.Connect();
    TGridSpark spark;
    QVERIFY(w.View->LoadSpark(*amount, 0, Qt::black, spark));
    QCOMPARE(spark.Count(), 2);
    QCOMPARE(spark.Item(0).Value, 3.0);
    // 3 is above the upper limit and takes the greater colour. No LessColor was set, so -2 falls
    // back to the base colour, black.
    QCOMPARE(spark.Item(0).Color, QColor(Qt::green));
    QCOMPARE(spark.Item(1).Color, QColor(Qt::black));
    // The result has one record, so record 5 has no spark and the call says so by returning false.
    QVERIFY(!w.View->LoadSpark(*amount, 5, Qt::black, spark));
    amount->SetValue("Layout", "clSparkLines");
    QVERIFY(w.View->LoadSpark(*amount, 0, Qt::black, spark));
    // Switched from bars to lines on the same record: Jan loses its threshold colour and takes the
    // base colour.
    QCOMPARE(spark.Item(0).Color, QColor(Qt::black));
  }

  void directValues_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inactive") << "inactive"
                              << "#Inactive";
    QTest::newRow("sum") << "sum Amount"
                         << "1480";
    // The condition picks the one record of South, so the value is that record's -20 and not a
    // sum.
    QTest::newRow("value filtered") << "value Amount Region=South"
                                    << "-20";
    QTest::newRow("count needs no field") << "count"
                                          << "3";
    QTest::newRow("unknown field") << "sum Cost"
                                   << "#FieldNotFound: Cost";
    // A condition may name only a field that holds items. Amount exists but is a number, which
    // gives a different error than an unknown field.
    QTest::newRow("filter on a number") << "value Amount Amount=1"
                                        << "#WrongField: Amount";
    QTest::newRow("record") << "record Region 0"
                            << "Northern Region";
    // Records are numbered from 0 in the call and from 1 in the message. With three records, index
    // 3 is the first one out of range and is reported as 4.
    QTest::newRow("record out of range") << "record Region 3"
                                         << "#InvalidNumber: 4";
    QTest::newRow("record of no column") << "record Cost 0"
                                         << "#FieldNotFound: Cost";
    QTest::newRow("record count") << "records"
                                  << "3";
  }
  void directValues() {
    QFETCH(QString, call);
    QFETCH(QString, expected);
    TWorld w;
    w.Standard();
    // The inactive row skips the connect, since a view that was never connected has to answer with
    // a text and not with an old or empty number.
    if (call != "inactive") w.Connect();
    // The call is packed in one string: the operation, then a field, then a condition or a record
    // number. Splitting at blanks works because none of these contains one.
    const QStringList p = call.split(' ');
    client::TValue v;
    if (p[0] == "inactive" || p[0] == "count") v = w.View->DirectValue(client::dkCount, "", {}, false);
    if (p[0] == "sum") v = w.View->DirectValue(client::dkSum, p[1], {}, false);
    if (p[0] == "value") v = w.View->DirectValue(client::dkValue, p[1], {p[2]}, false);
    if (p[0] == "record") v = w.View->DirectRecord(p[1], p[2].toInt());
    if (p[0] == "records") v = w.View->DirectRecordCount();
    QCOMPARE(QString::fromStdString(v.AsString()), expected);
  }

  // The settings file: the golden sections, and reading them back in the saved order.
  void layoutSettings() {
    TWorld w;
    w.Standard();
    w.Add(client::fkString, "Note");
    // A copy of the list, which keeps the first order when LoadSettings reorders the columns of
    // the view later.
    const auto columns = w.View->TableColumns();
    // The section names in the settings contain the UIDs, so fixed ones are needed for the text to
    // match the golden file in every run.
    const QStringList uids{"00000000000000000000000000000001", "00000000000000000000000000000002",
                           "00000000000000000000000000000003"};
    for (int i = 0; i < 3; ++i) columns[std::size_t(i)]->TComponent::SetValue("UID", uids[i]);
    columns[1]->TComponent::SetValue("SortOrder", "soDescending");
    columns[1]->TComponent::SetValue("SortIndex", 0);
    client::TIniStore store;
    w.View->SaveSettings(store);
    QFile golden(kGolden + "/table-settings.ini");
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
      golden.write(QByteArray::fromStdString(store.Text()));
      golden.close();
    }
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromStdString(store.Text()), QString::fromUtf8(golden.readAll()));
    // Saved places 3, 0 and 1 put the columns in that order; a broken width, band and place
    // are ignored.
    store.WriteInteger("Table_Table1_Sales_Column_" + uids[0].toStdString(), "Col", 2);
    // The places are 2 for Region, 0 for Amount and 1 for Note, which gives the order Amount,
    // Note, Region that is checked below.
    store.WriteInteger("Table_Table1_Sales_Column_" + uids[1].toStdString(), "Col", 0);
    store.WriteInteger("Table_Table1_Sales_Column_" + uids[2].toStdString(), "Col", 1);
    // Values that cannot hold: a negative width, a band that does not exist and, further below, a
    // band width of 0. Each is dropped on its own while the valid place in the same section still
    // counts.
    store.WriteInteger("Table_Table1_Sales_Column_" + uids[2].toStdString(), "Width", -5);
    store.WriteInteger("Table_Table1_Sales_Column_" + uids[2].toStdString(), "Band", 7);
    // The settings file has its own words for sorting: "ascending" there becomes "soAscending" on
    // the column.
    store.WriteString("Table_Table1_Sales_Column_" + uids[0].toStdString(), "SortOrder", "ascending");
    store.WriteInteger("Table_Table1_Sales_Band_0", "Width", 0);
    w.Connect();
    w.View->LoadSettings(store);
    // Loading settings leaves the view inactive, although it was connected a line before, because
    // the saved layout can change what has to be asked.
    QVERIFY(!w.View->IsActive());
    const auto order = w.View->TableColumns();
    QCOMPARE(order[0]->Field(), QString("Amount"));
    QCOMPARE(order[1]->Field(), QString("Note"));
    QCOMPARE(order[2]->Field(), QString("Region"));
    // The width is still the column's 80, and the band is still 0, since the broken entries were
    // ignored.
    QCOMPARE(order[1]->Value("Width").toLongLong(), 80LL);
    QCOMPARE(order[1]->Value("Position.BandIndex").toLongLong(), 0LL);
    QCOMPARE(order[2]->Value("SortOrder").toString(), QString("soAscending"));
    // A place out of range is ignored too.
    store.WriteInteger("Table_Table1_Sales_Column_" + uids[2].toStdString(), "Col", 99);
    w.View->LoadSettings(store);
    // Note keeps place 1 when its saved place is 99, and the rest of the order does not move
    // either.
    QCOMPARE(w.View->TableColumns()[1]->Field(), QString("Note"));
  }

  // The worksheet text of a table with bands, sums, styles and groups: golden, and read back
  // to the same bytes.
  void worksheetText() {
    TWorld w;
    // The frame's name and the UIDs of the columns go into the text, so they are fixed here;
    // otherwise the golden file could not match.
    w.Frame->SetName("Frame_00000000000000000000000000000000");
    w.Standard();
    TIntTableColumn* region = w.View->Column(0);
    TIntTableColumn* amount = w.View->Column(1);
    region->TComponent::SetValue("UID", "00000000000000000000000000000001");
    amount->TComponent::SetValue("UID", "00000000000000000000000000000002");
    region->SetValue("GroupIndex", 0);
    amount->SetValue("Layout", "clArrow");
    amount->SetValue("GreaterColor", 32768);
    amount->SetValue("Groups", QVariantList{QVariantMap{{"Dimension", "Region"}, {"Item", "North"}}});
    // Two bands, so that BandIndex 1 on the next statement refers to one that exists. The second
    // is fixed to the right and has a width, which brings those properties into the text too.
    w.View->SetValue("Bands", QVariantList{QVariantMap{{"Caption", "Standard"}},
                                           QVariantMap{{"Caption", "Sums"}, {"FixedKind", "fkRight"}, {"Width", 120}}});
    amount->SetValue("Position.BandIndex", 1);
    w.View->SetValue("Summary.FooterSummaryItems",
                     QVariantList{QVariantMap{{"Kind", "skSum"}, {"Column", amount->Name()}, {"Format", "#,##0"}}});
    w.View->SetValue("Summary.DefaultGroupSummaryItems",
                     QVariantList{QVariantMap{{"Kind", "skSum"}, {"Column", amount->Name()}, {"Sorted", true}}});
    w.View->SetValue("OptionsView.Footer", true);
    std::unique_ptr<TFrame> read = ReadGolden(*w.Frame, "table.worksheet");
    QVERIFY(read);
    auto* table = qobject_cast<TIntTable*>(read->FindComponent("Table"));
    QVERIFY(table && table->GetView());
    // The same bytes were already compared in ReadGolden; this shows that the text also became
    // real columns on a real view.
    QCOMPARE(table->GetView()->TableColumns().size(), std::size_t(2));
  }

  // A column's filter written as DataFilter lines and read back.
  void dataFilterLines_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("none") << ""
                          << "" << QStringList() << QStringList();
    QTest::newRow("filter row") << "Contains"
                                << "or" << QStringList() << QStringList{"Region\tContains\tor"};
    // A single "Equal" line reads back as the filter row's condition and not as a chosen value,
    // which the test below checks by comparing both ways.
    QTest::newRow("filter row equal") << "Equal"
                                      << "North" << QStringList() << QStringList{"Region\tEqual\tNorth"};
    // A text of blanks is no condition, so no line is written although an operator is set.
    QTest::newRow("blank filter row") << "Contains"
                                      << "  " << QStringList() << QStringList();
    QTest::newRow("chosen values") << ""
                                   << "" << QStringList{"North", "South"}
                                   << QStringList{"Region\tEqual\tNorth", "Region\tEqual\tSouth"};
    // The filter row's line stands before the chosen values. In the other order the first "Equal"
    // line would be taken for the filter row's.
    QTest::newRow("both") << "Not contains"
                          << "x" << QStringList{"East"}
                          << QStringList{"Region\tNot contains\tx", "Region\tEqual\tEast"};
    // A tab or line break in a value would split its line.
    QTest::newRow("tabs and line breaks")
        << "Contains"
        << "a\tb" << QStringList{"c\nd"} << QStringList{"Region\tContains\ta b", "Region\tEqual\tc d"};
  }
  void dataFilterLines() {
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    QFETCH(QStringList, lines);
    const TColumnFilter f{op, text, values};
    QCOMPARE(DataFilterLines("Region", f), lines);
    // Read with "region" in lower case, to show that the caption matches in any case.
    TColumnFilter back = DataFilterOf("region", lines);
    // Without a text no line carries the operator, so it cannot come back. It is put in by hand so
    // that one comparison serves all rows.
    if (text.trimmed().isEmpty()) back.Operator = op;
    // This row cannot return to its input, because its tab and line break have become spaces; the
    // expected filter is therefore spelled out.
    if (QTest::currentDataTag() == QString("tabs and line breaks")) {
      QCOMPARE(back, (TColumnFilter{op, "a b", {"c d"}}));
      return;
    }
    QCOMPARE(back, (TColumnFilter{op, text.trimmed().isEmpty() ? QString() : text, values}));
  }

  // Lines of other columns, unknown operator words and broken lines are left out.
  void dataFilterReadsOnlyItsOwnLines() {
    // "Like" is no operator word, the third line has two parts and the fourth has four, so all
    // three are dropped. The two "Equal" lines of Region remain and count as chosen values.
    const QStringList lines{"Amount\tGreater\t5",     "Region\tLike\tx",      "Region\tContains",
                            "Region\tContains\ta\tb", "Region\tEqual\tNorth", "Region\tEqual\tSouth"};
    QCOMPARE(DataFilterOf("Region", lines), (TColumnFilter{{}, {}, {"North", "South"}}));
    QCOMPARE(DataFilterOf("Amount", lines), (TColumnFilter{"Greater", "5", {}}));
    QCOMPARE(DataFilterOf("Budget", lines), TColumnFilter{});
  }

  // What the user filters ends up in the columns' DataFilter (nothing sent): saved with the
  // worksheet (golden text), it filters a table read back the same way, and the filter box's
  // clear empties it.
  void dataFilterIsKept() {
    TWorld w;
    w.Frame->SetName("Frame_00000000000000000000000000000000");
    // Four records make each step visible in the row count: 4 without a filter and 2 with both
    // conditions.
    w.Server.Answer("CONSOLIDATE RECORDS", {{"Region:String", "Amount:Double"},
                                            {{"North", "1500"}, {"South", "-20"}, {"East", "0"}, {"West", "70"}}});
    w.Standard();
    w.View->Column(0)->TComponent::SetValue("UID", "00000000000000000000000000000001");
    w.View->Column(1)->TComponent::SetValue("UID", "00000000000000000000000000000002");
    w.View->SetValue("FilterRow.Visible", true);
    w.Connect();
    TTableGrid grid(*w.View, nullptr);
    QCOMPARE(grid.Banded->RowCount(), 4);
    w.Server.Take();
    grid.Banded->SetFilterOperator(1, "Greater");
    // The text is set after its operator and takes effect with ApplyPending, which stands in for
    // the pause after typing.
    grid.Banded->SetFilterRowText(1, "-5");
    grid.Banded->ApplyPending();
    grid.Banded->SetColumnFilterValues(0, {"North", "South", "West"});
    // Amount greater than -5 keeps North, East and West; the chosen regions are North, South and
    // West. Both hold for North and West only.
    QCOMPARE(grid.Banded->RowCount(), 2);
    QCOMPARE(w.View->Column(0)->Value("DataFilter").toStringList(),
             (QStringList{"Region\tEqual\tNorth", "Region\tEqual\tSouth", "Region\tEqual\tWest"}));
    QCOMPARE(w.View->Column(1)->Value("DataFilter").toStringList(), QStringList{"Amount\tGreater\t-5"});
    // The conditions have reached the columns, and still nothing went to the server: filtering
    // works on the records already there.
    QVERIFY(w.Server.Take().empty());
    // Read back, a new grid filters the same way.
    std::unique_ptr<TFrame> read = ReadGolden(*w.Frame, "table-filter.worksheet");
    QVERIFY(read);
    auto* table = qobject_cast<TIntTable*>(read->FindComponent("Table"));
    QVERIFY(table && table->GetView());
    table->GetView()->Connect();
    // The constructor applies the stored conditions, so the checks below need no further call on
    // this grid.
    TTableGrid again(*table->GetView(), nullptr);
    QCOMPARE(again.Banded->FilterRowText(1), QString("-5"));
    QCOMPARE(again.Banded->FilterOperator(1), QString("Greater"));
    QCOMPARE(again.Banded->ColumnFilterValues(0), (QStringList{"North", "South", "West"}));
    QCOMPARE(again.Banded->RowCount(), 2);
    // The same across a reconnect of the first.
    w.Connect();
    // Renewed directly, so the check does not have to wait for the renew that the reconnect
    // scheduled.
    grid.Renew();
    QCOMPARE(grid.Banded->RowCount(), 2);
    // The filter box's clear: no conditions left.
    grid.Banded->ClearFilter();
    QCOMPARE(grid.Banded->RowCount(), 4);
    // Clearing must empty the stored lines as well, or the next renew would apply the old filter
    // again.
    QVERIFY(w.View->Column(0)->Value("DataFilter").toStringList().isEmpty());
    QVERIFY(w.View->Column(1)->Value("DataFilter").toStringList().isEmpty());
  }

  // A reconnect sends the same request and keeps the record at the top of the rows and the
  // focused record, when the new reply still has them.
  void topRowKeptAcrossAReconnect_data() {
    QTest::addColumn<int>("records");  // in the second reply
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("focused");
    // The first number is the size of the second reply; the first reply has 200 records in every
    // row.
    QTest::newRow("same records") << 200 << 120 << 130;
    QTest::newRow("more records") << 300 << 120 << 130;
    // With 100 records the numbers run from 0 to 99, so both 120 and 130 are gone and the view
    // reports -1 for each.
    QTest::newRow("the top one gone") << 100 << -1 << -1;
    QTest::newRow("none") << 0 << -1 << -1;
  }
  void topRowKeptAcrossAReconnect() {
    QFETCH(int, records);
    QFETCH(int, top);
    QFETCH(int, focused);
    // Names are padded, R000, R001 and so on, and the amount is the record's number, so a record
    // can be told by its text.
    auto reply = [](int iCount) {
      filters::test::TScriptedTable t{{"Region:String", "Amount:Double"}, {}};
      for (int i = 0; i < iCount; ++i)
        t.Records.push_back({QString("R%1").arg(i, 3, 10, QChar('0')).toStdString(), std::to_string(i)});
      return t;
    };
    TWorld w;
    w.Standard();
    w.Server.Answer("CONSOLIDATE RECORDS", reply(200));
    const QStringList first = w.Connect();
    TTableGrid grid(*w.View, nullptr);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.Banded->SetFocusedRecord(130));
    // Focus first, then scroll: focusing may move the rows, and the scroll has to decide what is
    // at the top.
    grid.Banded->Records()->scrollTo(grid.Banded->Model()->IndexOfRecord(120), QAbstractItemView::PositionAtTop);
    // Nobody told the view directly. The scroll bar's signal made the grid store its top record
    // there, and the focus came the same way.
    QCOMPARE(w.View->TopRecord(), 120);
    QCOMPARE(w.View->FocusedRecord(), 130);
    w.Server.Answer("CONSOLIDATE RECORDS", reply(records));
    QCOMPARE(w.Connect(), first);
    // Fills the grid from the new reply at once and restores both records from the view.
    grid.Renew();
    QCOMPARE(w.View->TopRecord(), top);
    QCOMPARE(w.View->FocusedRecord(), focused);
    QCOMPARE(grid.Banded->FocusedRecord(), focused);
    const QModelIndex shown = grid.Banded->Records()->indexAt(QPoint(1, 1));
    // When the old top record is gone the rows start at record 0. With an empty reply there is no
    // row at the pixel and the number is -1.
    QCOMPARE(grid.Banded->Model()->RecordOf(shown), top < 0 ? (records > 0 ? 0 : -1) : top);
  }

  // The filter references are the request's: a change of them asks again with the filters'
  // lines; the grid's filter row and box are the view's alone and ask nothing.
  void filterReferencesAskAgain() {
    TWorld w;
    w.Standard();
    // The filter exists on the worksheet with an item but the view does not refer to it yet, so
    // the first request is sent without it.
    w.AddItemsFilter("FilterRegion")->SetValue("Items", QStringList{"North"});
    w.Connect();
    QVERIFY(w.View->IsActive());
    w.Server.Take();
    // Set through the frame, the way a property is changed in the designer, and not on the view
    // directly.
    QVERIFY(w.Frame->SetProperty(*w.View, "FilterRow.Visible", true));
    QVERIFY(w.Frame->SetProperty(*w.View, "FilterBox.Visible", "fvAlways"));
    QVERIFY(w.Server.Take().empty());
    // Now the view refers to the filter, and that alone makes it ask again with the filter's line.
    QVERIFY(w.Frame->SetProperty(*w.View, "Filters", QVariantList{QVariantMap{{"Name", "FilterRegion"}}}));
    QVERIFY(w.Server.TakeLast().contains("FILTER=[Region].[North]"));
  }

  // The edit properties a new column gets by its kind, which say what its cells take.
  void editProperties_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("calc");
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QString>("align");
    QTest::addColumn<QString>("format");
    QTest::newRow("dimension") << "fkDimension"
                               << "fcSum"
                               << "TIntStringProperties"
                               << "taLeftJustify"
                               << "";
    QTest::newRow("text") << "fkString"
                          << "fcSum"
                          << "TIntStringProperties"
                          << "taLeftJustify"
                          << "";
    QTest::newRow("calculated text") << "fkCalcString"
                                     << "fcSum"
                                     << "TIntStringProperties"
                                     << "taLeftJustify"
                                     << "";
    QTest::newRow("number") << "fkDouble"
                            << "fcSum"
                            << "TIntDoubleProperties"
                            << "taRightJustify"
                            << "#,##0";
    QTest::newRow("calculated number") << "fkCalcDouble"
                                       << "fcSum"
                                       << "TIntDoubleProperties"
                                       << "taRightJustify"
                                       << "#,##0";
    QTest::newRow("dimension counted") << "fkDimension"
                                       << "fcCountItems"
                                       << "TIntDoubleProperties"
                                       << "taRightJustify"
                                       << "#,##0";
  }
  void editProperties() {
    QFETCH(QString, kind);
    QFETCH(QString, calc);
    QFETCH(QString, properties);
    QFETCH(QString, align);
    QFETCH(QString, format);
    TWorld w;
    // The kind comes as a name in the test data and is turned into its enum value here.
    TIntTableColumn* c =
        w.View->AddColumn(client::TFieldKind(client::NameIndex(client::FieldKindNames(), kind.toStdString(), 0)),
                          client::fcSum, "Region", "");
    // Counting is switched on after the column exists, so the row checks that an existing column
    // changes its edit properties together with its kind.
    if (calc == "fcCountItems") QVERIFY(c->SetValue("FieldCalc", calc));
    QCOMPARE(c->Value("PropertiesClassName").toString(), properties);
    QCOMPARE(c->Value("Properties.Alignment.Horz").toString(), align);
    QCOMPARE(c->Value("Properties.DisplayFormat").toString(), format);
    QCOMPARE(c->NumberCells(), properties == "TIntDoubleProperties");
    // Only its kind's class is taken.
    const QString other = properties == "TIntDoubleProperties" ? "TIntStringProperties" : "TIntDoubleProperties";
    // The class follows from the kind: neither the other kind's class nor one that the table does
    // not know is accepted, and the refusal leaves the old one in place.
    QVERIFY(!c->SetValue("PropertiesClassName", other));
    QVERIFY(!c->SetValue("PropertiesClassName", "TcxCheckBoxProperties"));
    QCOMPARE(c->Value("PropertiesClassName").toString(), properties);
    // A number column's format is its cells' display format; a copy keeps them.
    QVERIFY(c->SetValue("Format", "#,##0.00"));
    // The format reaches the cells only on a number column. A text column accepts the setting but
    // its display format stays empty.
    QCOMPARE(c->Value("Properties.DisplayFormat").toString(), format.isEmpty() ? QString() : QString("#,##0.00"));
    TIntTableColumn* copy = w.View->CopyColumn(c, "Copy");
    QCOMPARE(copy->Value("PropertiesClassName").toString(), properties);
    QCOMPARE(copy->Value("Properties.DisplayFormat").toString(), c->Value("Properties.DisplayFormat").toString());
  }

  // A column read without edit properties takes its kind's cells: a number column refuses text.
  void cellsOfAColumnReadWithoutEditProperties() {
    TWorld w;
    w.Standard();
    // An empty class name stands for a worksheet that was stored without edit properties;
    // NumberCells then has to decide by the column's kind.
    w.View->Column(0)->SetValue("PropertiesClassName", "");
    w.View->Column(1)->SetValue("PropertiesClassName", "");
    QVERIFY(!w.View->Column(0)->NumberCells());
    QVERIFY(w.View->Column(1)->NumberCells());
    w.Connect();
    w.Server.Take();
    // Checked as a number before sending, so the refused text causes no request.
    QVERIFY(!w.View->WriteCell(0, *w.View->Column(1), "abc"));
    QVERIFY(w.Server.Take().empty());
    QVERIFY(w.View->WriteCell(0, *w.View->Column(1), "12,5"));
    QVERIFY(w.Server.TakeLast().contains("VALUE=[Amount].[12.5]"));
  }

  void addCopyDeleteColumns() {
    TWorld w;
    w.Standard();
    // In the visual script a GROUP line names a column by its caption and the lines after it
    // belong to that column.
    w.View->SetValue("VisualScript", QStringList{"GROUP=Amount", "ITEM=Sum"});
    w.Connect();
    TIntTableColumn* amount = w.View->Column(1);
    amount->SetValue("DrilldownFilter", "Regions");
    // The copy gets its own UID, because saved settings are found by it, and no drill-down filter.
    // Its block of the visual script is duplicated under the new caption, Budget.
    TIntTableColumn* copy = w.View->CopyColumn(amount, "Budget");
    QCOMPARE(w.View->ColumnIndex(copy), 2);
    QVERIFY(copy->Value("UID") != amount->Value("UID"));
    QVERIFY(copy->Value("DrilldownFilter").toString().isEmpty());
    QCOMPARE(w.View->VisualScript(), (QStringList{"GROUP=Amount", "ITEM=Sum", "GROUP=Budget", "ITEM=Sum"}));
    QVERIFY(w.View->IsActive());
    // A renamed caption renames its block of the visual script.
    copy->SetValue("FieldCaption", "Plan");
    QCOMPARE(w.View->VisualScript().mid(2), (QStringList{"GROUP=Plan", "ITEM=Sum"}));
    w.View->SetValue("Summary.FooterSummaryItems",
                     QVariantList{QVariantMap{{"Kind", "skSum"}, {"Column", copy->Name()}}});
    // Deleting the column also removes what referred to it: the footer item and its block of the
    // visual script. A leftover item would name a column that no longer exists.
    w.View->DeleteColumn(2);
    QCOMPARE(w.View->TableColumns().size(), std::size_t(2));
    QVERIFY(w.View->Value("Summary.FooterSummaryItems").toList().isEmpty());
    QCOMPARE(w.View->VisualScript(), (QStringList{"GROUP=Amount", "ITEM=Sum"}));
    QVERIFY(w.Frame->Modified());
  }

  void drops() {
    TWorld w;
    w.Standard();
    w.Connect();
    w.Server.Take();
    // Dropping a table on an active view reruns it at once, in contrast to setting Table as a
    // property at the end of this test.
    QVERIFY(w.View->DropNode("Table", "Costs", ""));
    QCOMPARE(w.View->Table(), QString("Costs"));
    QCOMPARE(w.Server.TakeLast().mid(0, 2), (QStringList{"CONSOLIDATE RECORDS", "TABLE=[Costs]"}));
    // The third argument is the table the subtable belongs to. The view was on Costs, so the drop
    // changes both and the request names Sales and Plan together.
    QVERIFY(w.View->DropNode("Subtable", "Plan", "Sales"));
    QCOMPARE(w.Server.TakeLast().mid(0, 3), (QStringList{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]"}));
    // A dropped number field is appended as the last column.
    QVERIFY(w.View->DropNode("Double", "Cost", ""));
    QCOMPARE(w.View->TableColumns().back()->Field(), QString("Cost"));
    // The inspector's Table deactivates instead.
    w.View->SetValue("Table", "Other");
    QVERIFY(!w.View->IsActive());
  }

  // The customize window: one dimension at a time without MultiCustomize, a field exchanged
  // (the caption that was the field follows), nothing changed before OK, one rerun after it.
  void customize() {
    TWorld w;
    w.Standard();
    w.Add(client::fkDimension, "Product");
    w.Add(client::fkCalcDouble, "Calculated");
    // The window asks the server for the table's fields. Cost is offered there although the view
    // has no column of it, which is what makes the exchange below possible.
    w.Server.Answer("SHOW TABLE FIELDS", {{"Kind:String", "Name:String", "Group:String", "Fixed:String"},
                                          {{"Dimension", "Region", "", "False"},
                                           {"Dimension", "Product", "", "False"},
                                           {"Double", "Amount", "", "False"},
                                           {"Double", "Cost", "", "False"}}});
    w.View->SetValue("MultiCustomize", false);
    // Product starts switched off, so exactly one dimension is on when the window opens, as the
    // mode without MultiCustomize requires.
    w.View->Column(2)->SetValue("Active", false);
    w.Connect();
    TWinCustomizeForm d(&w.Server.Runner, &w.Server.Connection, nullptr);
    d.LoadCustomize(w.View);
    QCOMPARE(d.GridDimensionsView->rowCount(), 2);
    QCOMPARE(d.GridFieldsView->rowCount(), 1);  // the calculated column is not offered
    // The page for charts has no meaning for a table and is hidden.
    QVERIFY(!d.PageControl->isTabVisible(d.PageControl->indexOf(d.TabChart)));
    d.ChangeDimensions(1);  // Product stays on alone
    QCOMPARE(d.GridDimensionsView->item(0, 1)->checkState(), Qt::Unchecked);
    QCOMPARE(d.GridDimensionsView->item(1, 1)->checkState(), Qt::Checked);
    // Price is not among the fields the server listed, so the choice is refused and the old field
    // stays.
    QVERIFY(!d.ChooseField(0, "Price"));
    QVERIFY(d.ChooseField(0, "Cost"));
    // The window already shows Region unchecked, but the view's column is still active: the
    // changes are held in the window until OK.
    QVERIFY(w.View->Column(0)->ColumnActive());
    w.Server.Take();
    d.resize(420, 300);
    d.show();
    QVERIFY(d.grab().save(ShotDir() + "/customize.png"));
    d.DoOK();
    QVERIFY(!w.View->Column(0)->ColumnActive());
    QVERIFY(w.View->Column(2)->ColumnActive());
    QCOMPARE(w.View->Column(1)->Field(), QString("Cost"));
    // The caption was the field's own name, Amount, so it follows to Cost. A caption of the user's
    // own would be a different case.
    QCOMPARE(w.View->Column(1)->FieldCaption(), QString("Cost"));
    const auto sent = w.Server.Take();
    // Three changes, two dimensions and one field, are applied together and cost a single request.
    QCOMPARE(sent.size(), std::size_t(1));
    QVERIFY(w.View->IsActive());
    QVERIFY(w.Frame->Modified());
  }

  // The PDF through the report link leaves Printer; a preview stores its setup and marks the
  // worksheet modified.
  void printing() {
    TWorld w;
    w.Standard();
    w.View->Column(1)->SetValue("Layout", "clArrow");
    w.View->SetValue("PrinterCaption", "Sales by region");
    w.Connect();
    // Building the table has marked the worksheet modified, so the mark is removed to see what
    // printing itself does to it.
    w.Frame->SetModified(false);
    QString error;
    const QString pdf = ShotDir() + "/table.pdf";
    QVERIFY2(TablePdf(*w.Table, pdf, "", &error), qPrintable(error));
    // Only a rough check that pages were written and not just an empty frame of a file.
    QVERIFY(QFileInfo(pdf).size() > 1000);
    // Writing a PDF must not leave a trace on the worksheet: no stored page setup and no modified
    // mark.
    QVERIFY(w.Table->Value("Printer").toString().isEmpty());
    QVERIFY(!w.Frame->Modified());
    // The function takes the place of the preview window. Changing ioSetup in it acts like a user
    // who picks another orientation and closes the window, so the setup must end up in Printer.
    PreviewTable(*w.Table, nullptr, [](const widgets::IPageSource& iSource, widgets::TPageSetup& ioSetup) {
      QCOMPARE(iSource.RowCount(), 3);
      QCOMPARE(iSource.Caption(), QString("Sales by region"));
      ioSetup.Orientation = widgets::TPageSetup::poPortrait;
    });
    QVERIFY(!w.Table->Value("Printer").toString().isEmpty());
    QCOMPARE(widgets::PageSetupOfText(w.Table->Value("Printer").toString()).Orientation,
             widgets::TPageSetup::poPortrait);
    QVERIFY(w.Frame->Modified());
  }

  // The worksheet's print: its caption and its printing filters head every page of the
  // components in PrinterObjects (none that prints: the worksheet's picture), its page setup is
  // kept afterwards and the worksheet is modified; a worksheet with nothing to print says so.
  void worksheetPrint() {
    TWorld w;
    w.Standard();
    w.View->SetValue("PrinterCaption", "Sales by region");
    TComponent* filter = w.AddItemsFilter("FilterRegion");
    filter->SetValue("Items", QStringList{"North=Northern Region"});
    w.Connect();
    w.Frame->SetValue("PrinterCaption", "Whole worksheet");
    // "Gone" names no component and is passed over; "table" finds the component Table, so the
    // names match in any case.
    w.Frame->SetValue("PrinterObjects", QStringList{"Gone", "table"});
    w.Frame->SetValue("Printer", "object PageSetup: TPageSetup\r\n  Orientation = poPortrait\r\nend\r\n");
    w.Frame->SetModified(false);
    QImage shown(120, 80, QImage::Format_RGB32);
    shown.fill(Qt::blue);
    bool pictured = false;
    // The last argument supplies the picture of the worksheet. It notes that it was called, so the
    // test can tell a print of components from a print of the picture.
    widgets::TWorksheetPrinting printing(widgets::StudioPrintRules(&w.Server.Prompt, nullptr, {}, {}, [&](TFrame&) {
      pictured = true;
      return shown;
    }));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    auto print = [&](TFrame& iFrame) {
      // An old file is removed first; otherwise a print that wrote nothing would be read as a
      // success.
      QFile::remove(pdf);
      // The variable makes Print write to this file instead of opening a dialog or using a
      // printer. It is unset right after, so later prints are not affected.
      qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
      printing.Print(iFrame);
      qunsetenv("ZELQ_PRINT_TO");
      QProcess text;
      // The text is taken out by the external tool pdftotext, which has to be installed where this
      // test runs. Without it the output is empty and the first comparison fails.
      text.start("pdftotext", {"-layout", pdf, "-"});
      text.waitForFinished(30000);
      return QString::fromUtf8(text.readAllStandardOutput());
    };
    QString printed = print(*w.Frame);
    for (const char* line : {"Whole worksheet", "Region: North", "Sales by region", "1,500"})
      QVERIFY2(printed.contains(line), qPrintable(printed));
    // The worksheet's own caption heads the page, above the caption of the component.
    QVERIFY(printed.indexOf("Whole worksheet") < printed.indexOf("Sales by region"));
    QVERIFY(!pictured);
    // The same pages as a PDF file without a dialog, under the title the options give.
    QString error;
    const QString written = dir.filePath("written.pdf");
    QVERIFY2(printing.PDF(*w.Frame, written, "Title=Quarter;Compress=Yes", &error), qPrintable(error));
    QProcess text;
    text.start("pdftotext", {"-layout", written, "-"});
    text.waitForFinished(30000);
    // Blanks and line breaks are reduced before comparing, because only the content has to be the
    // same and not the spacing the tool produces.
    QCOMPARE(QString::fromUtf8(text.readAllStandardOutput()).simplified(), printed.simplified());
    QProcess info;
    info.start("pdfinfo", {written});
    info.waitForFinished(30000);
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Title:\\s+Quarter")));
    QVERIFY(w.Frame->Modified());
    QCOMPARE(widgets::PageSetupOfText(w.Frame->Value("Printer").toString()).Orientation,
             widgets::TPageSetup::poPortrait);
    // No component listed: the worksheet as it is shown, under the same head.
    w.Frame->SetValue("PrinterObjects", QStringList{"Gone"});
    // The only name listed finds nothing, so the picture is printed in its place. The table's
    // caption must be missing then, while the worksheet's still heads the page.
    printed = print(*w.Frame);
    QVERIFY(pictured);
    QVERIFY2(printed.contains("Whole worksheet") && !printed.contains("Sales by region"), qPrintable(printed));
    // No message up to here, so the exact comparison with a single message below is meaningful.
    QVERIFY(w.Server.Prompt.Messages.isEmpty());
    // Nothing at all to print: the message, no file.
    widgets::TWorksheetPrinting blind(widgets::StudioPrintRules(&w.Server.Prompt, nullptr, {}, {}, {}));
    // The second printing object was made without a picture function, and the list of components
    // still finds nothing, so there is really nothing left to print.
    qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
    QFile::remove(pdf);
    blind.Print(*w.Frame);
    qunsetenv("ZELQ_PRINT_TO");
    QCOMPARE(w.Server.Prompt.Messages, QStringList{"Nothing to print."});
    QVERIFY(!QFile::exists(pdf));
    // The PDF call reports the same text through its error argument and not through the prompt,
    // and leaves no file behind.
    QVERIFY(!blind.PDF(*w.Frame, pdf, {}, &error));
    QCOMPARE(error, QString("Nothing to print."));
    QVERIFY(!QFile::exists(pdf));
  }

  // A table dropped from the palette asks for its table, takes the worksheet's fitting filters
  // when it is a data drop, then asks for its fields; a database table drop takes the fitting
  // filters and asks for the fields.
  void afterDrop() {
    TWorld w;
    w.Table->AfterDrop(w.Host, true);
    // The recording host notes each editor instead of opening it, so the list shows which were
    // asked for and in what order. The filters come before the fields.
    QCOMPARE(w.Host.Editors, (QStringList{"TEditorTableReferenceForm:Table1", "AddTableFilters:Table1",
                                          "TEditorFieldReferenceForm:Table1"}));
    w.Host.Editors.clear();
    // The table is already chosen with this command, so the first editor is missing from the list
    // and the other two follow in the same order.
    QVERIFY(w.Table->DesignCommand(w.Host, "TableConnect"));
    QCOMPARE(w.Host.Editors, (QStringList{"AddTableFilters:Table1", "TEditorFieldReferenceForm:Table1"}));
    // The holder takes a database table's name for its view.
    QVERIFY(w.Table->SetValue("Table", "Costs"));
    QCOMPARE(w.View->Table(), QString("Costs"));
    // The options are one text separated by commas; counting its parts notices when one is added
    // or lost.
    QCOMPARE(w.Table->IntOptions().split(',').size(), 28);
  }

  // The export writes the rows as shown, groups expanded with their group rows.
  void exportCsv() {
    TWorld w;
    w.Standard();
    // The two North records are not next to each other in the reply, so the export shows that
    // grouping brings them together.
    w.Server.Answer("CONSOLIDATE RECORDS",
                    {{"Region:String", "Amount:Double"}, {{"North", "1500"}, {"South", "-20"}, {"North", "5"}}});
    w.View->Column(0)->SetValue("GroupIndex", 0);
    w.Connect();
    const QString file = ShotDir() + "/table.csv";
    // The export builds its own grid from the view, so no widget has to exist here.
    QCOMPARE(ExportTable(*w.Table, file), data::esWritten);
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The text starts with the byte order mark of UTF-8. The amount 1,500 is quoted because its
    // display text contains the separator, while 5 and -20 need no quotes.
    const QString text = QString::fromUtf8(csv.readAll());
    // The grouping column stands in its group rows, not as a column.
    QCOMPARE(text, QString::fromUtf8("\xEF\xBB\xBF"
                                     "Amount\r\nRegion: North (2)\r\n\"1,500\"\r\n5\r\n"
                                     "Region: South (1)\r\n-20\r\n"));
    // The extension alone chooses the writer, and one that no writer knows is reported as a
    // status.
    QCOMPARE(ExportTable(*w.Table, ShotDir() + "/table.unknown"), data::esUnknownKind);
  }

  void widget() {
    TWorld w;
    w.Standard();
    TIntTableColumn* region = w.View->Column(0);
    TIntTableColumn* amount = w.View->Column(1);
    amount->SetValue("Layout", "clArrow");
    amount->SetValue("GreaterColor", 0x008000);
    amount->SetValue("LessColor", 0x0000FF);
    w.View->SetValue("OptionsView.Footer", true);
    w.View->SetValue("OptionsView.BandHeaders", true);
    w.View->SetValue("OptionsView.GroupByBox", true);
    w.View->SetValue("FilterRow.Visible", true);
    w.View->SetValue("FindPanel.DisplayMode", "fpdmAlways");
    w.View->SetValue("Summary.FooterSummaryItems",
                     QVariantList{QVariantMap{{"Kind", "skSum"}, {"Column", amount->Name()}}});
    w.Connect();
    TTableGrid grid(*w.View, nullptr);
    grid.resize(520, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.Banded->RowCount(), 3);
    QCOMPARE(grid.Banded->FooterText(1), QString("1,480"));
    // The parts of the widget are looked up by object name, so these names have to stay as they
    // are.
    QVERIFY(grid.Banded->findChild<QWidget*>("GroupByBox")->isVisible());
    QVERIFY(grid.Banded->findChild<QWidget*>("FindPanel")->isVisible());
    QVERIFY(grid.grab().save(ShotDir() + "/table.png"));
    // Grouping, sorting and finding in the widget send nothing; grouping goes to the column.
    w.Server.Take();
    // The calls act like a user: drop Region in the group box, click the header of Amount once,
    // type in the find panel. The first click on an unsorted header sorts ascending.
    grid.Banded->GroupBy(0);
    grid.Banded->ClickHeader(1);
    grid.Banded->SetFindText("So");
    grid.Banded->ApplyPending();
    // All of it works on the records already fetched, so the server hears nothing.
    QVERIFY(w.Server.Take().empty());
    // 0 is the first grouping level; a column that does not group has a negative index.
    QCOMPARE(region->Value("GroupIndex").toLongLong(), 0LL);
    QCOMPARE(amount->Value("SortOrder").toString(), QString("soAscending"));
    QVERIFY(grid.grab().save(ShotDir() + "/table-grouped.png"));
    // Choosing a record focuses it on the view.
    grid.Banded->SetFindText("");
    // The find text "So" had hidden rows. It is cleared and applied first, so that record 2, East,
    // is among the rows when it is focused.
    grid.Banded->ApplyPending();
    QVERIFY(grid.Banded->SetFocusedRecord(2));
    QCOMPARE(w.View->FocusedRecord(), 2);
  }

  // Ctrl+F in the rows opens the find panel only in the manual mode, with the focus in its text;
  // Escape on the empty text closes it and the rows have the focus again.
  void ctrlFOpensTheFindPanel() {
    // Each mode with the panel's visibility before and after Ctrl+F: only the manual mode changes,
    // from hidden to shown.
    const struct {
      const char* Mode;
      bool Before, After;
    } cases[] = {{"fpdmManual", false, true}, {"fpdmNever", false, false}, {"fpdmAlways", true, true}};
    for (const auto& k : cases) {
      TWorld w;
      w.Standard();
      w.View->SetValue("FindPanel.DisplayMode", k.Mode);
      w.Connect();
      TTableGrid grid(*w.View, nullptr);
      grid.resize(420, 240);
      grid.show();
      grid.activateWindow();
      // Key presses and focus need an active window, so exposure alone would not be enough here.
      QVERIFY(QTest::qWaitForWindowActive(&grid));
      QWidget* panel = grid.Banded->findChild<QWidget*>("FindPanel");
      auto* edit = grid.Banded->findChild<QComboBox*>("FindEdit");
      QVERIFY(panel && edit);
      QCOMPARE(panel->isVisible(), k.Before);
      grid.Banded->Records()->setFocus();
      QTest::keyClick(grid.Banded->Records(), Qt::Key_F, Qt::ControlModifier);
      QVERIFY2(panel->isVisible() == k.After, k.Mode);
      // The remaining checks concern a panel that the user opened and can close again, which
      // exists only in the manual mode.
      if (QString(k.Mode) != "fpdmManual") continue;
      QVERIFY(edit->lineEdit()->hasFocus());
      QVERIFY(grid.grab().save(ShotDir() + "/table-find-opened.png"));
      // A renew of the view keeps the opened panel.
      grid.Renew();
      // The renew sets all options anew and must read from the widget that the panel was open,
      // since the view's mode alone would hide it.
      QVERIFY(panel->isVisible());
      QTest::keyClick(edit->lineEdit(), Qt::Key_Escape);
      QVERIFY(!panel->isVisible());
      QVERIFY(grid.Banded->Records()->hasFocus());
    }
  }
  // A user's sort stays through grouping and ungrouping: the sorted column orders the records
  // inside every group, and the columns keep it.
  void sortingOutlivesGrouping() {
    TWorld w;
    // The records are mixed in both region and product, with Alpha in both regions, so sorting,
    // grouping and ties each give a different order.
    w.Server.Answer(
        "CONSOLIDATE RECORDS",
        {{"Region:String", "Product:String", "Amount:Double"},
         {{"South", "Beta", "4"}, {"North", "Alpha", "1"}, {"South", "Alpha", "8"}, {"North", "Gamma", "2"}}});
    w.Add(client::fkDimension, "Region");
    w.Add(client::fkDimension, "Product");
    w.Add(client::fkDouble, "Amount");
    w.Connect();
    TTableGrid grid(*w.View, nullptr);
    grid.resize(520, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Gives each visible row as its cells joined by "|". A group row has text only in the first
    // shown column, hence "Region: North (2)|" with nothing after the bar.
    auto rows = [&grid] {
      QStringList out;
      for (const QModelIndex& i : grid.Banded->ShownRows()) {
        QStringList cells;
        for (int c : grid.Banded->ShownColumns()) cells << i.siblingAtColumn(c).data().toString();
        out << cells.join("|");
      }
      return out;
    };
    // The steps build on each other and must run in this order. Rows with the same product keep
    // the order of the reply: North's Alpha comes before South's in the first step, and again in
    // the last one, where the sort is descending.
    const struct {
      const char* What;
      std::function<void()> Do;
      QStringList Rows;
    } steps[] = {
        {"sort by product",
         [&] { grid.Banded->ClickHeader(1); },
         {"North|Alpha|1", "South|Alpha|8", "South|Beta|4", "North|Gamma|2"}},
        {"group by region",
         [&] { grid.Banded->GroupBy(0); },
         {"Region: North (2)|", "Alpha|1", "Gamma|2", "Region: South (2)|", "Alpha|8", "Beta|4"}},
        {"product descending",
         [&] { grid.Banded->ClickHeader(1); },
         {"Region: North (2)|", "Gamma|2", "Alpha|1", "Region: South (2)|", "Beta|4", "Alpha|8"}},
        {"ungroup",
         [&] { grid.Banded->Ungroup(0); },
         {"North|Gamma|2", "South|Beta|4", "North|Alpha|1", "South|Alpha|8"}},
    };
    for (const auto& s : steps) {
      s.Do();
      // The columns take the change and the grid is renewed from them.
      QCoreApplication::processEvents();
      QVERIFY2(rows() == s.Rows, qPrintable(QString(s.What) + ": " + rows().join(" / ")));
      // Checked on the column and then on the widget: the sort has to survive on both sides,
      // because the next renew sets the widget from the column.
      QVERIFY2(w.View->Column(1)->Value("SortOrder").toString() != "soNone", s.What);
      QVERIFY2(grid.Banded->Columns()[1].SortOrder != data::vsNone, s.What);
    }
  }
};

// Supplies main with an application object, which the widgets in these tests need. The test class
// is declared in a source file, so its moc output is included after it.
QTEST_MAIN(TableTest)
#include "TableTest.moc"
