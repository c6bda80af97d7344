// The studio's spark grid: what a designer's and a user's actions send (against a scripted
// server on a loopback port), the reply reshaped into rows and series, the file form and its
// round trip, the per-user settings and their reload order, the notices, the drill-down and
// the painted grid.
#include <QAbstractItemModelTester>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "ScriptedServer.h"
#include "Spark/Spark.h"
#include "Spark/SparkGrid.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Messenger.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingDesignHost Host;
  TIntSpark* Spark = nullptr;
  TIntSparkView* View = nullptr;

  TWorld() {
    Frame->SetName("Frame_1");
    Spark = static_cast<TIntSpark*>(Frame->CreateComponent("TIntSpark", *Frame));
    Spark->Init(Host);
    View = Spark->View();
    View->SetValue("Table", "Sales");
    // Region, Month (the chart column), Amount and Units.
    View->AddColumn("Region", "");
    View->AddColumn("Month", "");
    View->Column(1)->SetValue("Chart", true);
    View->AddValue(client::fkDouble, client::fcSum, "Amount", "");
    View->AddValue(client::fkDouble, client::fcMax, "Units", "Most units");
    Server.Answer("CONSOLIDATE RECORDS", Reply());
  }
  static TScriptedTable Reply() {
    TScriptedTable t;
    t.Fields = {"Region:String", "Month:String", "Amount:Double", "Units:Double"};
    t.Records = {{"North=Norden", "2026-02=Feb", "5", "1"},
                 {"South=Süden", "2026-01=Jan", "-2", "3"},
                 {"NORTH=Norden", "2026-01=Jan", "7", "2"},
                 {"North=Norden", "2026-13=None", "9", "9"},
                 {"South=Süden", "2026-02=Feb", "4", "4"}};
    return t;
  }
  QStringList Sent() { return Server.TakeJoined(); }
};

const QString kHead =
    "CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=500000|NULLS=True|GROUPSTOFILTERS=False|THREADS=True";
const QString kColumns = "DIMENSION=[Region].[Region].[]|DIMENSION=[Month].[Month].[]";
const QString kValues = "SUM=[Amount].[Amount].[Default]|MAX=[Units].[Most units].[Default]";

// Region, Product and Month (the chart column) over six records, and Amount and Units; the
// fields in iOrder (by those indexes), as the columns' order sends them.
TScriptedTable EnrichedReply(const std::vector<int>& iOrder) {
  TScriptedTable t;
  t.Fields = {"Region:String", "Product:String", "Month:String", "Amount:Double", "Units:Double"};
  t.Records = {
      {"North=Norden", "Tea=Tee", "2026-01=Jan", "3", "1"},       {"North=Norden", "Tea=Tee", "2026-02=Feb", "4", "1"},
      {"North=Norden", "Coffee=Kaffee", "2026-01=Jan", "6", "1"}, {"South=Süden", "Tea=Tee", "2026-02=Feb", "2", "1"},
      {"South=Süden", "Coffee=Kaffee", "2026-01=Jan", "1", "1"},  {"West=Westen", "Tea=Tee", "2026-01=Jan", "8", "1"}};
  TScriptedTable sent;
  for (int f : iOrder) sent.Fields.push_back(t.Fields[std::size_t(f)]);
  for (const auto& r : t.Records) {
    sent.Records.emplace_back();
    for (int f : iOrder) sent.Records.back().push_back(r[std::size_t(f)]);
  }
  return sent;
}

// The world's columns Region, Product and Month, its value Amount, the reply above.
void Enrich(TWorld& w, const std::vector<int>& iOrder = {0, 1, 2, 3, 4}) {
  w.View->AddColumn("Product", "");
  w.View->MoveColumn(2, 1);
  w.Server.Answer("CONSOLIDATE RECORDS", EnrichedReply(iOrder));
  w.View->DeleteValue(1);
}

// Columns C1, C2 … and values V1, V2 …, so that settings sections have fixed names.
void FixUIDs(TIntSparkView& iView) {
  int n = 0;
  for (TIntSparkColumn* c : iView.SparkColumns()) c->TComponent::SetValue("UID", QString("C%1").arg(++n));
  QVariantList items = iView.Values();
  for (qsizetype i = 0; i < items.size(); ++i) {
    QVariantMap item = items[i].toMap();
    item["UID"] = QString("V%1").arg(i + 1);
    items[i] = item;
  }
  iView.TComponent::SetValue("Values", items);
}

// The rows as the grid shows them: a group row "[caption]", a data row its shown cells' texts.
QStringList Shown(const widgets::TBandedView& iView) {
  QStringList rows;
  const std::vector<int> columns = iView.ShownColumns();
  for (const QModelIndex& r : iView.ShownRows()) {
    if (r.data(data::TGroupTreeModel::RecordRole).toInt() < 0) {
      rows << "[" + r.siblingAtColumn(iView.Model()->GroupTextColumn()).data().toString() + "]";
      continue;
    }
    QStringList texts;
    for (int c : columns) texts << r.siblingAtColumn(c).data().toString();
    rows << texts.join('|');
  }
  return rows;
}

// A store's lines, section by section in the order of their names.
QStringList Sorted(const client::TIniStore& iStore) {
  std::vector<std::string> sections = iStore.Sections();
  std::sort(sections.begin(), sections.end());
  QStringList lines;
  for (const std::string& s : sections)
    for (const std::string& k : iStore.Keys(s))
      lines << QString::fromStdString(s + " " + k + "=" + iStore.ReadString(s, k, ""));
  return lines;
}

QModelIndex ChartCell(const widgets::TBandedView& iView, int iRecord) {
  for (int c = 0; c < iView.ColumnCount(); ++c)
    if (iView.Columns()[std::size_t(c)].Look.Paint) return iView.Model()->IndexOfRecord(iRecord, c);
  return {};
}

// Pixels of a cell in the first series' palette colour.
int Coloured(const QWidget& iSheet, const QImage& iImage, const widgets::TBandedView& iView, const QModelIndex& iCell) {
  const QRect cell = iView.Records()->visualRect(iCell);
  const QPoint origin = iView.Records()->viewport()->mapTo(&iSheet, cell.topLeft());
  int coloured = 0;
  const QColor series = model::PaletteQColor(0);
  for (int y = origin.y(); y < origin.y() + cell.height(); ++y)
    for (int x = origin.x(); x < origin.x() + cell.width(); ++x) {
      // The series' hue: areas fill in a lighter tone of it.
      const QColor c = iImage.pixelColor(x * iImage.width() / iSheet.width(), y * iImage.height() / iSheet.height());
      coloured += c.hsvSaturation() > 60 && std::abs(c.hsvHue() - series.hsvHue()) < 12;
    }
  return coloured;
}

// The worksheet shown at iSize, and its spark grid (null when it has none or never showed).
TSparkGrid* ShowSheet(widgets::TWorksheetView& ioSheet, QSize iSize) {
  ioSheet.resize(iSize);
  ioSheet.show();
  return QTest::qWaitForWindowExposed(&ioSheet) ? ioSheet.findChild<TSparkGrid*>() : nullptr;
}

QString ShotDir() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

class SparkTest : public QObject {
  Q_OBJECT
private slots:
  void actionsSendTheirRequests() {
    TWorld w;
    QVERIFY(w.Sent().isEmpty());  // inactive: building it sent nothing
    struct TCase {
      const char* Name;
      std::function<void(TIntSparkView&)> Act;
      QStringList Sent;
    };
    const TCase cases[] = {
        {"activated", [](TIntSparkView& v) { v.SetValue("Active", true); }, {kHead + "|" + kColumns + "|" + kValues}},
        {"a negative MaxRecords is 0",
         [](TIntSparkView& v) { v.SetValue("MaxRecords", -5); },
         {QString(kHead).replace("500000", "0") + "|" + kColumns + "|" + kValues}},
        {"a sorted text column; the chart column's sort is not sent",
         [](TIntSparkView& v) {
           v.SetValue("MaxRecords", 500000);
           v.Column(0)->SetValue("FieldSort", "soDesc");
           v.Column(1)->SetValue("FieldSort", "soAsc");
         },
         {kHead + "|" + kColumns + "|" + kValues,
          kHead + "|DIMENSION=[Region].[Region].[]|SORT=[Region].[Desc]|DIMENSION=[Month].[Month].[]|" + kValues,
          kHead + "|DIMENSION=[Region].[Region].[]|SORT=[Region].[Desc]|DIMENSION=[Month].[Month].[]|" + kValues}},
        {"a date offset without groups is grouped",
         [](TIntSparkView& v) {
           v.Column(0)->SetValue("FieldSort", "soNone");
           QVariantList items = v.Values();
           QVariantMap first = items[0].toMap();
           first["DateOffset"] = 1;
           items[0] = first;
           v.SetValue("Values", items);
         },
         {kHead + "|" + kColumns + "|" + kValues,
          kHead + "|" + kColumns +
              "|GROUPSUM=[Amount].[Amount].[Default],[1].[None]|MAX=[Units].[Most units].[Default]"}},
        {"an invisible value and a deleted one",
         [](TIntSparkView& v) {
           QVariantList items = v.Values();
           QVariantMap second = items[1].toMap();
           second["Visible"] = false;
           items[1] = second;
           v.SetValue("Values", items);
           v.DeleteValue(0);
         },
         {kHead + "|" + kColumns + "|GROUPSUM=[Amount].[Amount].[Default],[1].[None]", kHead + "|" + kColumns}},
        {"a subtable",
         [](TIntSparkView& v) { v.SetValue("Subtable", " Plan "); },
         {"CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|MAXRECORDS=500000|NULLS=True|GROUPSTOFILTERS=False|"
          "THREADS=True|" +
          kColumns}},
        {"a new table deactivates without a request", [](TIntSparkView& v) { v.SetValue("Table", "Costs"); }, {}},
        {"an inactive view's changes send nothing", [](TIntSparkView& v) { v.SetValue("Nulls", false); }, {}},
    };
    for (const TCase& c : cases) {
      c.Act(*w.View);
      QCOMPARE(w.Sent(), c.Sent);
    }
    QVERIFY(!w.View->IsActive());
  }

  void noTableAndFailures() {
    TWorld w;
    w.View->SetValue("Table", "  ");
    w.View->Connect();
    QVERIFY(!w.View->IsActive());
    QCOMPARE(w.Server.Prompt.Messages, QStringList{"No table."});
    QVERIFY(w.Sent().isEmpty());
    w.View->SetValue("Table", "Sales");
    w.Server.Fail("CONSOLIDATE RECORDS", "Error: Table not found.");
    w.View->Connect();
    QVERIFY(!w.View->IsActive());
    QCOMPARE(w.View->Data().RowCount(), 0);
    QCOMPARE(w.View->CommandText().front(), std::string("CONSOLIDATE RECORDS"));
    QCOMPARE(w.View->Model().rowCount(), 0);
  }

  void replyBecomesRowsAndSeries() {
    TWorld w;
    QAbstractItemModelTester tester(&w.View->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.View->Connect();
    QVERIFY(w.View->IsActive());
    const data::TSparkData& d = w.View->Data();
    // Regions differing in case fall into one row; the later record's numbers win.
    QCOMPARE(d.RowCount(), 2);
    QCOMPARE(d.Keys(), (std::vector<std::string>{"Feb", "Jan", "None"}));
    QCOMPARE(w.View->Model().columnCount(), 2);
    QCOMPARE(w.View->Model().data(w.View->Model().index(0, 0)).toString(), QString("Norden"));
    QCOMPARE(w.View->Model().data(w.View->Model().index(1, 0)).toString(), QString("Süden"));
    // The chart cell reads as its series along the keys.
    QCOMPARE(w.View->Model().data(w.View->Model().index(0, 1)).toString(), QString("5, 7, 9; 1, 2, 9"));
    QCOMPARE(w.View->Model().headerData(1, Qt::Horizontal).toString(), QString("Month"));
    struct TPoint {
      int Row, Series, Key;
      double Value;
    };
    const TPoint points[] = {{0, 0, 0, 5}, {0, 0, 1, 7},  {0, 0, 2, 9}, {0, 1, 1, 2},
                             {1, 0, 0, 4}, {1, 0, 1, -2}, {1, 0, 2, 0}, {1, 1, 0, 4}};
    for (const TPoint& p : points) QCOMPARE(d.Value(p.Row, p.Series, p.Key), p.Value);
    // Without a chart column: one row per combination, no points.
    w.View->Column(1)->SetValue("Chart", false);
    QCOMPARE(w.View->Data().KeyCount(), 0);
    QCOMPARE(w.View->Data().RowCount(), 5);
  }

  void oneChartColumnAtMost() {
    TWorld w;
    w.View->AddColumn("Day", "");
    w.View->Column(2)->SetValue("Chart", true);
    QVERIFY(!w.View->Column(1)->Chart());
    QCOMPARE(w.View->FindChartColumn(), w.View->Column(2));
    w.View->InitChartColumn({"month"});
    QCOMPARE(w.View->FindChartColumn()->Field(), QString("Month"));
    QCOMPARE(w.View->SparkColumns().back()->Field(), QString("Month"));
    QCOMPARE(w.View->SparkColumns().back()->Value("Width").toInt(), 240);
  }

  void dropAsksForTableAndFields() {
    TWorld w;
    auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    QVERIFY(filter && w.Frame->RenameComponent(*filter, "FilterRegion"));
    filter->SetValue("Reference", "Region");
    TScriptedTable fields;
    fields.Fields = {"Kind:String", "Name:String", "Group:String", "Fixed:String"};
    fields.Records = {{"Dimension", "Region", "", "False"}, {"Double", "Amount", "", "False"}};
    w.Server.Answer("SHOW TABLE FIELDS", fields);
    TScriptedTable dimensions;
    dimensions.Fields = {"Dimension:String", "Group:String", "Fixed:String"};
    dimensions.Records = {{"Region", "", "False"}, {"Month", "Date", "True"}};
    w.Server.Answer("SHOW DIMENSIONS", dimensions);
    w.Host.Editors.clear();
    w.Spark->AfterDrop(w.Host, true);
    QCOMPARE(w.Host.Editors, (QStringList{"TEditorTableReferenceForm:Spark1", "TEditorFieldReferenceForm:Spark1"}));
    // The fitting filter is taken; the date dimension's column becomes the chart column, last.
    QCOMPARE(w.View->FilterNames(), QStringList{"FilterRegion"});
    QCOMPARE(w.View->FindChartColumn()->Field(), QString("Month"));
    QCOMPARE(w.View->SparkColumns().back()->Field(), QString("Month"));
    // A table picker left with Cancel ends the drop there.
    struct TCancel : model::TRecordingDesignHost {
      bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
        model::TRecordingDesignHost::OpenEditorWindow(iEditor, iComponent);
        return false;
      }
    } cancel;
    w.Spark->AfterDrop(cancel, true);
    QCOMPARE(cancel.Editors, QStringList{"TEditorTableReferenceForm:Spark1"});
  }

  void fileFormRoundTrips() {
    TWorld w;
    QVariantList items = w.View->Values();
    QVariantMap first = items[0].toMap();
    first["Groups"] = QVariantList{QVariantMap{{"Dimension", "Product"}, {"Item", "Tea"}}};
    first["Color"] = 255;
    first["Division"] = "dvThousand";
    first["DivisionFixed"] = false;
    items[0] = first;
    w.View->SetValue("Values", items);
    w.View->SetValue("Layout", "stLine");
    w.View->AddFilter("FilterRegion");
    w.View->SetValue("VisualScript", QStringList{"GROUP=Amount", "ITEMX=1"});
    w.View->Column(0)->SetValue("DrilldownFilter", " FilterRegion ");
    w.Spark->SetValue("Printer", "Orientation=poLandscape");
    const QString text = w.Frame->ToText();
    const QString golden = [] {
      QFile f(ZELQ_SOURCE_DIR "/studio/components/data/Spark/tests/data/Spark.txt");
      return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    // Values and columns carry new identifiers: the golden text has them fixed.
    QString fixed = text;
    int n = 0;
    for (TIntSparkColumn* c : w.View->SparkColumns())
      fixed.replace(c->Value("UID").toString(), QString("C%1").arg(++n, 31, 10, QChar('0')));
    n = 0;
    for (const QVariant& v : w.View->Values())
      fixed.replace(v.toMap().value("UID").toString(), QString("V%1").arg(++n, 31, 10, QChar('0')));
    if (fixed != golden && qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      QFile out(ZELQ_SOURCE_DIR "/studio/components/data/Spark/tests/data/Spark.txt");
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(fixed.toUtf8());
    }
    QCOMPARE(fixed, golden);
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(golden));
    QCOMPARE(back->ToText(), golden);
    auto* spark = qobject_cast<TIntSpark*>(back->FindComponent("Spark"));
    QVERIFY(spark && spark->View());
    QCOMPARE(int(spark->View()->Columns().size()), 2);
    QVERIFY(!spark->View()->IsActive());
    QVERIFY(w.Sent().isEmpty());
    // The frame's load notice activates it; its filter is not on this worksheet, so the view
    // stays inactive, sending nothing, until the filter's name goes.
    model::TMessenger notice = model::TMessenger::Of(model::mkFrameLoaded);
    spark->View()->Messenger(notice);
    QVERIFY(!spark->View()->IsActive());
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("Filter \"FilterRegion\" not found."));
    spark->View()->DeleteFilter(0);
    spark->View()->Messenger(notice);
    QVERIFY(spark->View()->IsActive());
    QCOMPARE(w.Sent().size(), 1);
  }

  void settingsFileAndReloadOrder() {
    TWorld w;
    w.View->AddColumn("Product", "");
    w.View->Column(0)->SetValue("Width", 120);
    client::TIniStore store;
    w.View->SaveSettings(store);
    const QString uid0 = w.View->Column(0)->Value("UID").toString();
    const QString uid2 = w.View->Column(2)->Value("UID").toString();
    const std::string s0 = client::SparkColumnSection("Spark1", "Sales", uid0.toStdString());
    QCOMPARE(store.ReadInteger(s0, "Width", 0), 120);
    QCOMPARE(store.ReadString(s0, "SortOrder", ""), std::string("None"));
    QCOMPARE(store.Sections().size(), std::size_t(5));
    // Product first, Region last, a width of 0 ignored, a caption taken.
    const std::string s2 = client::SparkColumnSection("Spark1", "Sales", uid2.toStdString());
    store.WriteInteger(s2, "Index", 0);
    store.WriteInteger(s0, "Index", 2);
    store.WriteInteger(s0, "Width", 0);
    store.WriteString(s0, "FieldCaption", "Area");
    w.View->SetValue("Active", true);
    w.Sent();
    w.View->LoadSettings(store);
    QVERIFY(!w.View->IsActive());
    QVERIFY(w.Sent().isEmpty());
    QStringList order;
    for (TIntSparkColumn* c : w.View->SparkColumns()) order << c->Field();
    QCOMPARE(order, (QStringList{"Product", "Month", "Region"}));
    QCOMPARE(w.View->Column(2)->Value("Width").toInt(), 120);
    QCOMPARE(w.View->Column(2)->Value("Caption").toString(), QString("Area"));
    // A file without the view's sections changes nothing but leaves the view inactive.
    w.View->SetValue("Active", true);
    w.View->LoadSettings(client::TIniStore());
    QVERIFY(!w.View->IsActive());
    order.clear();
    for (TIntSparkColumn* c : w.View->SparkColumns()) order << c->Field();
    QCOMPARE(order, (QStringList{"Product", "Month", "Region"}));
  }

  void filtersFollowTheirNotices() {
    TWorld w;
    auto* label = w.Frame->CreateComponent("TIntLabel", *w.Frame);
    QVERIFY(label && w.Frame->RenameComponent(*label, "NoFilter"));
    auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    QVERIFY(filter && w.Frame->RenameComponent(*filter, "FilterRegion"));
    filter->SetValue("Reference", "Region");
    QCOMPARE(w.View->AddFilter("FilterRegion"), 0);
    QCOMPARE(w.View->AddFilter("filterregion"), -1);
    QVERIFY(w.View->UsesFilter("FILTERREGION"));
    QVERIFY(model::FilterOf(filter)->SetFilterItems({"North=Norden"}));
    w.Server.Take();
    w.View->SetValue("Active", true);
    QCOMPARE(w.Sent(), QStringList{kHead + "|" + kColumns + "|" + kValues + "|FILTER=[Region].[North]"});
    model::TMessenger edit;
    edit.Kind = model::mkFilterEdit;
    edit.Sender = filter;
    w.View->Messenger(edit);
    QCOMPARE(w.Sent().size(), 1);
    // A notice of another filter is not the view's.
    edit.Sender = label;
    w.View->Messenger(edit);
    QVERIFY(w.Sent().isEmpty());
    // Focusing the second row drills down: Region's filter takes Süden, then reruns.
    w.View->Column(0)->SetValue("DrilldownFilter", "FilterRegion");
    w.View->SetFocusedRow(1);
    QCOMPARE(model::FilterOf(filter)->ItemsString(), QString("South"));
    model::TMessenger change = edit;
    change.Kind = model::mkFilterChange;
    change.Sender = filter;
    w.View->Messenger(change);
    QVERIFY(!w.View->UsesFilter("FilterRegion"));
    QCOMPARE(w.Sent().back(), kHead + "|" + kColumns + "|" + kValues);
    // A name that is no filter refuses the request with its message.
    w.View->AddFilter("NoFilter");
    QVERIFY(!w.View->IsActive());
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("\"NoFilter\" is not a filter."));
  }

  void printsAndExports() {
    TWorld w;
    w.View->Connect();
    QVERIFY(w.View->IsActive());
    w.View->SetValue("PrinterCaption", "Sales by month");
    QTemporaryDir dir;
    // CSV: the text columns, then one number column per series and key.
    const QString csv = dir.filePath("spark.csv");
    QVERIFY(w.Spark->Export(false, csv));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(),
             QByteArray("\xEF\xBB\xBF") +
                 QString("Region,Amount Feb,Amount Jan,Amount None,Most units Feb,Most units Jan,Most units None\r\n"
                         "Norden,5,7,9,1,2,9\r\nSüden,4,-2,0,4,3,0\r\n")
                     .toUtf8());
    f.close();
    QVERIFY(!w.Spark->Export(false, dir.filePath("spark.unknown")));
    // The PDF leaves Printer as it was and the worksheet unmodified.
    w.Frame->SetModified(false);
    const QString pdf = dir.filePath("spark.pdf");
    QVERIFY(w.Spark->PDF(pdf, "Title=Sales"));
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QVERIFY(w.Spark->Value("Printer").toString().isEmpty());
    QVERIFY(!w.Frame->Modified());
    // Printing (here to a file) keeps the page setup in Printer and marks the worksheet.
    w.Spark->SetValue("Printer", "object PageSetup: TPageSetup\r\n  Orientation = poPortrait\r\nend\r\n");
    w.Frame->SetModified(false);
    qputenv("ZELQ_PRINT_TO", dir.filePath("printed.pdf").toUtf8());
    QVERIFY(w.Spark->Print());
    qunsetenv("ZELQ_PRINT_TO");
    QVERIFY(QFileInfo::exists(dir.filePath("printed.pdf")));
    QVERIFY(w.Frame->Modified());
    QVERIFY(w.Spark->Value("Printer").toString().contains("poPortrait"));
    // Pages as pictures: the chart cells hold the series' colours.
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
      QProcess p;
      p.start("pdftoppm", {"-png", "-r", "50", pdf, dir.filePath("page")});
      QVERIFY(p.waitForFinished(30000));
      const QImage page(dir.filePath("page-1.png"));
      QVERIFY(!page.isNull());
      const QString shots = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
      QDir().mkpath(shots);
      page.save(shots + "/SparkPdf.png");
      int coloured = 0;
      for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
          const QColor c = page.pixelColor(x, y);
          coloured += c.blue() > 150 && c.red() < 120;
        }
      QVERIFY(coloured > 20);
    }
  }

  // The pages and the exported file show the rows as the grid does: grouped and sorted as the
  // columns say, each group row before its rows, the charts in the data rows.
  void printFollowsTheGridsGroups() {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
    TWorld w;
    Enrich(w);
    w.View->Column(0)->SetValue("GroupIndex", 0);
    w.View->Column(1)->SetValue("SortOrder", "soDesc");
    w.View->Column(1)->SetValue("SortIndex", 0);
    w.View->Connect();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("grouped.pdf");
    QVERIFY(w.Spark->PDF(pdf, ""));
    // The file holds the same rows, a group row before its rows, the chart as its numbers.
    const QString csv = dir.filePath("grouped.csv");
    QVERIFY(w.Spark->Export(false, csv));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF") + QString("Product,Amount Feb,Amount Jan\r\n"
                                                               "Region: Norden (2),,\r\nTee,4,3\r\nKaffee,0,6\r\n"
                                                               "Region: Süden (2),,\r\nTee,2,0\r\nKaffee,0,1\r\n"
                                                               "Region: Westen (1),,\r\nTee,0,8\r\n")
                                                           .toUtf8());
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(30000));
    QStringList lines;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
      // The PDF's text may set "ff" as one ligature.
      if (!l.trimmed().isEmpty()) lines << l.simplified().replace(QChar(0xFB00), "ff");
    const QStringList wanted{"Region: Norden (2)", "Tee", "Kaffee", "Region: Süden (2)", "Tee", "Kaffee",
                             "Region: Westen (1)", "Tee"};
    int at = 0;
    for (const QString& l : lines)
      if (at < wanted.size() && l == wanted[at]) ++at;
    QVERIFY2(at == wanted.size(), qPrintable(lines.join(" / ")));
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
      QProcess picture;
      picture.start("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, ShotDir() + "/SparkGroupedPdf"});
      QVERIFY(picture.waitForFinished(30000));
    }
  }

  void gridPaintsTheSeries() {
    TWorld w;
    w.View->SetValue("Layout", "stBar");
    w.View->Connect();
    QVERIFY(w.View->IsActive());
    widgets::TWorksheetView sheet(*w.Frame, StudioGui());
    TSparkGrid* grid = ShowSheet(sheet, {500, 260});
    QVERIFY(grid);
    QCOMPARE(grid->Banded->RowCount(), 2);
    const QImage image = sheet.grab().toImage();
    QVERIFY(image.save(ShotDir() + "/Spark.png"));
    // The chart cell of the second row (the first is selected) holds the first series' colour.
    QVERIFY(Coloured(sheet, image, *grid->Banded, ChartCell(*grid->Banded, 1)) > 20);
  }

  // Grouped, the charts keep their rows' height and the group rows the height of their caption:
  // each record starts where the group row above it ends.
  void groupRowsKeepTheirCaptionsHeight() {
    TWorld w;
    w.View->SetValue("Layout", "stBar");
    w.View->Connect();
    QVERIFY(w.View->IsActive());
    widgets::TWorksheetView sheet(*w.Frame, StudioGui());
    TSparkGrid* grid = ShowSheet(sheet, {500, 420});
    QVERIFY(grid);
    grid->Banded->GroupBy(0);
    QApplication::processEvents();
    widgets::TBandedTree* records = grid->Banded->Records();
    const std::vector<QModelIndex> shown = grid->Banded->ShownRows();
    QVERIFY(shown.size() >= 3);
    QVERIFY(shown[0].data(data::TGroupTreeModel::GroupRole).toBool());
    const QRect group = records->visualRect(shown[0].siblingAtColumn(1));
    const QRect first = records->visualRect(shown[1].siblingAtColumn(1));
    const QRect second = records->visualRect(shown[2].siblingAtColumn(1));
    QCOMPARE(first.height(), records->RowHeight());
    QVERIFY(group.height() < records->RowHeight());
    QCOMPARE(group.height(), records->GroupRowHeight());
    QCOMPARE(first.top(), group.bottom() + 1);
    QCOMPARE(second.top(), first.bottom() + 1);
    const QImage image = sheet.grab().toImage();
    QVERIFY(image.save(ShotDir() + "/SparkGrouped.png"));
    // A record's chart is drawn in its own, taller row.
    QVERIFY(Coloured(sheet, image, *grid->Banded, ChartCell(*grid->Banded, 1)) > 20);
  }

  // The view's switches, as the editor writes them, reach the shown grid at once.
  void switchesReachTheGrid() {
    struct TCase {
      const char* Property;
      QVariant Value;
      std::function<bool(const widgets::TBandedView&)> Holds;
    };
    auto shown = [](const QWidget* w) { return w && w->isVisibleTo(w->window()); };
    const TCase cases[] = {
        {"FilterBox.Visible", "fvAlways", [&](const auto& b) { return shown(b.FilterBoxWidget()); }},
        {"FilterBox.Visible", "fvNonEmpty", [&](const auto& b) { return !shown(b.FilterBoxWidget()); }},
        {"FindPanel.DisplayMode", "fpdmAlways", [&](const auto& b) { return shown(b.FindPanelWidget()); }},
        {"FindPanel.DisplayMode", "fpdmManual", [&](const auto& b) { return !shown(b.FindPanelWidget()); }},
        {"OptionsView.GroupByBox", true, [&](const auto& b) { return shown(b.GroupByBoxWidget()); }},
        {"OptionsView.GroupByBox", false, [&](const auto& b) { return !shown(b.GroupByBoxWidget()); }},
        {"FilterRow.Visible", true, [](const auto& b) { return b.Options().FilterRow; }},
        {"FilterRow.ApplyChanges", "fracOnCellExit", [](const auto& b) { return b.Options().FilterRowDelay == 0; }},
        {"FilterRow.OperatorCustomization", false,
         [&](const auto& b) {
           const QWidget* button = b.template findChild<QToolButton*>("FilterRowOperator0");
           return button && !shown(button);
         }},
        {"FilterRow.OperatorCustomization", true,
         [&](const auto& b) { return shown(b.template findChild<QToolButton*>("FilterRowOperator0")); }},
        {"OptionsCustomize.DataRowFixing", true, [](const auto& b) { return b.Options().FixedRows; }},
        {"OptionsBehavior.FixedGroups", true, [](const auto& b) { return b.Options().FixedGroups; }},
        {"OptionsSelection.MultiSelect", true,
         [](const auto& b) { return b.Records()->selectionMode() == QAbstractItemView::ExtendedSelection; }},
        {"OptionsView.DataRowHeight", 33, [](const auto& b) { return b.Options().DataRowHeight == 33; }},
    };
    TWorld w;
    w.View->Connect();
    widgets::TWorksheetView sheet(*w.Frame, StudioGui());
    TSparkGrid* grid = ShowSheet(sheet, {500, 300});
    QVERIFY(grid);
    // As the holder's Init leaves it: the filter box waits for a filter, no group-by box.
    QVERIFY(!shown(grid->Banded->FilterBoxWidget()) && !shown(grid->Banded->GroupByBoxWidget()));
    QCOMPARE(grid->Banded->Options().FilterRowDelay, 500);
    QCOMPARE(grid->Banded->Options().RecentCount, 20);
    for (const TCase& c : cases) {
      QVERIFY(w.View->SetValue(c.Property, c.Value));
      // The worksheet may have made its widgets anew.
      grid = sheet.findChild<TSparkGrid*>();
      QVERIFY2(grid && c.Holds(*grid->Banded), qPrintable(QString(c.Property) + " " + c.Value.toString()));
    }
    // With a filter active the box shows unless it is never to.
    for (const char* box : {"fvNonEmpty", "fvNever"}) {
      QVERIFY(w.View->SetValue("FilterBox.Visible", box));
      grid = sheet.findChild<TSparkGrid*>();
      grid->Banded->SetColumnFilterValues(0, {"Norden"});
      QCOMPARE(grid->Banded->RowCount(), 1);
      QCOMPARE(shown(grid->Banded->FilterBoxWidget()), QString(box) == "fvNonEmpty");
      grid->Banded->ClearFilter();
    }
    QVERIFY(w.Sent().size() == 1);  // the connect alone: switches send nothing
    // Grid lines: below the second row and at the right of its first cell, or none.
    struct TLines {
      const char* Value;
      bool Below, Right;
    };
    for (const TLines& l : {TLines{"glBoth", true, true}, TLines{"glNone", false, false},
                            TLines{"glHorizontal", true, false}, TLines{"glVertical", false, true}}) {
      QVERIFY(w.View->SetValue("OptionsView.GridLines", l.Value));
      grid = sheet.findChild<TSparkGrid*>();
      QVERIFY(grid);
      QCOMPARE(grid->Banded->Options().GridLines, widgets::TBandedGridLines(l.Below * 1 + l.Right * 2));
      auto* records = grid->Banded->Records();
      const QImage image = records->viewport()->grab().toImage();
      const QRect cell = records->visualRect(grid->Banded->Model()->IndexOfRecord(1, 0));
      const QColor base = records->palette().color(QPalette::Base);
      QCOMPARE(image.pixelColor(cell.center().x(), cell.bottom()) != base, l.Below);
      QCOMPARE(image.pixelColor(cell.right(), cell.center().y()) != base, l.Right);
    }
  }

  // Grouping, sorting, the filter row, finding and column filters rebuild the rows on the
  // client: nothing is sent, the columns keep what the user did, the charts follow their rows.
  void userActionsReshapeRowsWithoutRequests() {
    struct TCase {
      const char* Name;
      std::function<void(widgets::TBandedView&)> Act;
      QStringList Rows;
    };
    const TCase cases[] = {
        {"as the reply orders them",
         [](widgets::TBandedView&) {},
         {"Norden|Kaffee|0, 6", "Norden|Tee|4, 3", "Süden|Kaffee|0, 1", "Süden|Tee|2, 0", "Westen|Tee|0, 8"}},
        {"grouped by the region",
         [](widgets::TBandedView& b) { b.GroupBy(0); },
         {"[Region: Norden (2)]", "Kaffee|0, 6", "Tee|4, 3", "[Region: Süden (2)]", "Kaffee|0, 1", "Tee|2, 0",
          "[Region: Westen (1)]", "Tee|0, 8"}},
        {"sorted by the product, descending",
         [](widgets::TBandedView& b) { b.SortBy(1, data::vsDesc); },
         {"Norden|Tee|4, 3", "Süden|Tee|2, 0", "Westen|Tee|0, 8", "Norden|Kaffee|0, 6", "Süden|Kaffee|0, 1"}},
        {"the filter row's text",
         [](widgets::TBandedView& b) {
           b.SetFilterRowText(1, "kaf");
           b.ApplyPending();
         },
         {"Norden|Kaffee|0, 6", "Süden|Kaffee|0, 1"}},
        {"found",
         [](widgets::TBandedView& b) {
           b.SetFindText("west");
           b.ApplyPending();
         },
         {"Westen|Tee|0, 8"}},
        {"a column filter's values",
         [](widgets::TBandedView& b) {
           b.SetColumnFilterValues(0, {"Süden", "Westen"});
         },
         {"Süden|Kaffee|0, 1", "Süden|Tee|2, 0", "Westen|Tee|0, 8"}},
        {"grouped by the product, the region filtered",
         [](widgets::TBandedView& b) {
           b.GroupBy(1);
           b.SetFilterRowText(0, "en");
           b.ApplyPending();
         },
         {"[Product: Kaffee (2)]", "Norden|0, 6", "Süden|0, 1", "[Product: Tee (3)]", "Norden|4, 3", "Süden|2, 0",
          "Westen|0, 8"}},
    };
    for (const TCase& c : cases) {
      TWorld w;
      Enrich(w);
      w.View->Connect();
      w.Sent();
      TSparkGrid grid(*w.View, nullptr);
      c.Act(*grid.Banded);
      QVERIFY2(w.Sent().isEmpty(), c.Name);
      QVERIFY2(w.View->IsActive(), c.Name);
      QCOMPARE(Shown(*grid.Banded), c.Rows);
    }
  }

  // The column filter pop-up offers a column's distinct captions; checking one and OK filters
  // the rows without a request.
  void columnFilterPopupFilters() {
    TWorld w;
    Enrich(w);
    w.View->Connect();
    w.Sent();
    TSparkGrid grid(*w.View, nullptr);
    grid.Banded->ShowColumnFilterPopup(0);
    auto* values = grid.Banded->findChild<QListWidget*>("ColumnFilterValues");
    QVERIFY(values);
    QStringList offered;
    for (int i = 0; i < values->count(); ++i) offered << values->item(i)->text();
    QCOMPARE(offered, (QStringList{"Norden", "Süden", "Westen"}));
    values->item(1)->setCheckState(Qt::Checked);
    auto* ok = grid.Banded->findChild<QPushButton*>("ColumnFilterOK");
    QVERIFY(ok);
    ok->click();
    QCOMPARE(Shown(*grid.Banded), (QStringList{"Süden|Kaffee|0, 1", "Süden|Tee|2, 0"}));
    QCOMPARE(grid.Banded->FilterText().isEmpty(), false);
    QVERIFY(w.Sent().isEmpty());
  }

  // The grid's grouping and sorting are the columns' own: the settings file keeps them and a
  // reload shows the rows the same way.
  void gridLayoutGoesToTheSettings() {
    TWorld w;
    Enrich(w);
    FixUIDs(*w.View);
    w.View->SetValue("OptionsView.ColumnAutoWidth", false);
    w.View->Connect();
    w.Sent();
    {
      TSparkGrid grid(*w.View, nullptr);
      grid.Banded->GroupBy(1);
      grid.Banded->SortBy(0, data::vsDesc);
      grid.Banded->Column(2).Width = 300;
      grid.Banded->Refresh();
      emit grid.Banded->LayoutChanged();
      grid.Banded->Column(0).Visible = false;
      grid.Banded->Refresh();
      emit grid.Banded->LayoutChanged();
    }
    QVERIFY(w.Sent().isEmpty());
    QCOMPARE(w.View->Column(1)->Value("GroupIndex").toInt(), 0);
    QCOMPARE(w.View->Column(0)->Value("SortOrder").toString(), QString("soDesc"));
    QCOMPARE(w.View->Column(0)->Value("SortIndex").toInt(), 0);
    client::TIniStore store;
    w.View->SaveSettings(store);
    const std::string golden =
        "[Spark_Spark1_Sales_Column_C1]\nActive=1\nChart=0\nField=Region\nFieldCaption=Region\nIndex=0\nGroup=-1\n"
        "Sort=0\nSortOrder=Descending\nVisible=0\nWidth=80\n"
        "[Spark_Spark1_Sales_Column_C2]\nActive=1\nChart=0\nField=Product\nFieldCaption=Product\nIndex=1\nGroup=0\n"
        "Sort=-1\nSortOrder=None\nVisible=1\nWidth=80\n"
        "[Spark_Spark1_Sales_Column_C3]\nActive=1\nChart=1\nField=Month\nFieldCaption=Month\nIndex=2\nGroup=-1\n"
        "Sort=-1\nSortOrder=None\nVisible=1\nWidth=300\n"
        "[Spark_Spark1_Sales_Value_V1]\nField=Amount\nFieldCaption=Amount\n";
    QCOMPARE(QString::fromStdString(store.Text()), QString::fromStdString(golden));
    // Another user's worksheet of the same view: the file regroups, resorts and hides; the
    // Region column's place goes last, read after the others' as the indexes say.
    client::TIniStore moved;
    moved.LoadText(golden);
    moved.WriteInteger("Spark_Spark1_Sales_Column_C1", "Index", 2);
    moved.WriteInteger("Spark_Spark1_Sales_Column_C3", "Index", 0);
    TWorld other;
    Enrich(other, {2, 1, 0, 3, 4});
    FixUIDs(*other.View);
    other.View->LoadSettings(moved);
    QVERIFY(other.Sent().isEmpty());
    QStringList order;
    for (TIntSparkColumn* c : other.View->SparkColumns()) order << c->Field();
    QCOMPARE(order, (QStringList{"Month", "Product", "Region"}));
    other.View->Connect();
    TSparkGrid grid(*other.View, nullptr);
    QCOMPARE(grid.Banded->GroupedColumns(), QList<int>{1});
    QCOMPARE(Shown(*grid.Banded),
             (QStringList{"[Product: Kaffee (2)]", "0, 1", "0, 6", "[Product: Tee (3)]", "0, 8", "2, 0", "4, 3"}));
    // What was read is what is written (its sections now in the columns' new order).
    client::TIniStore again;
    other.View->SaveSettings(again);
    QCOMPARE(Sorted(again), Sorted(moved));
  }

  // What a user filtered by outlives a reconnect and a changed setting of the view (the rows
  // come anew, the filter row, its operator and the column filters stay); nothing else is sent.
  void filtersOutliveAReconnect() {
    TWorld w;
    Enrich(w);
    w.View->Connect();
    w.Sent();
    TSparkGrid grid(*w.View, nullptr);
    grid.Banded->SetFilterOperator(1, "Equal");
    grid.Banded->SetFilterRowText(1, "tee");
    grid.Banded->ApplyPending();
    grid.Banded->SetColumnFilterValues(0, {"Norden", "Westen"});
    const QStringList filtered{"Norden|Tee|4, 3", "Westen|Tee|0, 8"};
    QCOMPARE(Shown(*grid.Banded), filtered);
    QVERIFY(w.Sent().isEmpty());
    w.View->Connect();
    QCOMPARE(w.Sent().size(), 1);
    QCOMPARE(Shown(*grid.Banded), filtered);
    w.View->SetValue("OptionsView.GroupByBox", true);
    QCOMPARE(Shown(*grid.Banded), filtered);
    QCOMPARE(grid.Banded->Columns()[1].FilterOperator, QString("Equal"));
    // A column that goes takes its filter with it; the later record of a row and month wins.
    w.Server.Answer("CONSOLIDATE RECORDS", EnrichedReply({1, 2, 3}));
    w.View->DeleteColumn(0);
    QCOMPARE(Shown(*grid.Banded), QStringList{"Tee|2, 8"});
  }

  // A header dragged to another place puts its column there: the settings file's Index follows,
  // nothing is sent, the filter row keeps its text and the rows their order.
  void movedHeaderMovesItsColumn() {
    TWorld w;
    Enrich(w);
    FixUIDs(*w.View);
    w.View->Connect();
    w.Sent();
    TSparkGrid grid(*w.View, nullptr);
    grid.Banded->SetFilterRowText(0, "n");
    grid.Banded->ApplyPending();
    grid.Banded->Records()->header()->moveSection(1, 0);
    QVERIFY(w.Sent().isEmpty());
    QStringList order;
    for (TIntSparkColumn* c : w.View->SparkColumns()) order << c->Field();
    QCOMPARE(order, (QStringList{"Product", "Region", "Month"}));
    QCOMPARE(grid.Banded->FilterRowText(0), QString("n"));
    QCOMPARE(Shown(*grid.Banded), (QStringList{"Kaffee|Norden|0, 6", "Tee|Norden|4, 3", "Kaffee|Süden|0, 1",
                                               "Tee|Süden|2, 0", "Tee|Westen|0, 8"}));
    client::TIniStore store;
    w.View->SaveSettings(store);
    QCOMPARE(store.ReadInteger("Spark_Spark1_Sales_Column_C2", "Index", -1), 0);
    QCOMPARE(store.ReadInteger("Spark_Spark1_Sales_Column_C1", "Index", -1), 1);
    QCOMPARE(store.ReadInteger("Spark_Spark1_Sales_Column_C3", "Index", -1), 2);
    // A rebuilt grid shows the new order.
    TSparkGrid again(*w.View, nullptr);
    QCOMPARE(Shown(*again.Banded).first(), QString("Kaffee|Norden|0, 6"));
  }

  // The banded view's model over the rows table, grouped, filtered and regrouped; a focused row
  // and the selected rows of a grouped grid are the view's (drill-down) rows.
  void rowsTableModelAndSelection() {
    TWorld w;
    Enrich(w);
    w.View->SetValue("OptionsSelection.MultiSelect", true);
    w.View->Connect();
    TSparkGrid grid(*w.View, nullptr);
    QAbstractItemModelTester tester(grid.Banded->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.Banded->GroupBy(0);
    grid.Banded->SetFindText("tee");
    grid.Banded->ApplyPending();
    grid.Banded->GroupBy(1, 0);
    grid.Banded->Ungroup(0);
    grid.Banded->SetFindText("");
    grid.Banded->ApplyPending();
    w.View->Disconnect();
    QCOMPARE(grid.Banded->RowCount(), 0);
    w.View->Connect();
    QCOMPARE(grid.Banded->RowCount(), 5);
    // Rows 1 and 3 of the data (Norden/Tee, Süden/Tee) as the user selects them.
    auto* records = grid.Banded->Records();
    QItemSelection both;
    for (int r : {1, 3}) {
      const QModelIndex i = grid.Banded->Model()->IndexOfRecord(r);
      both.select(i, i.siblingAtColumn(grid.Banded->Model()->columnCount() - 1));
    }
    records->selectionModel()->select(both, QItemSelectionModel::ClearAndSelect);
    QCOMPARE(w.View->SelectedRows(), (std::vector<int>{1, 3}));
    QVERIFY(grid.Banded->SetFocusedRecord(4));
    QCOMPARE(w.View->FocusedRow(), 4);
  }

  // Pictures of the grouped and filtered grid: data rows hold their charts, group rows none.
  void groupedFilteredGridPicture() {
    struct TCase {
      const char* Layout;
      const char* Shot;
    };
    for (const TCase& c : {TCase{"stBar", "SparkGroupedBars"}, TCase{"stLine", "SparkGroupedLines"},
                           TCase{"stArea", "SparkGroupedArea"}, TCase{"stPoint", "SparkGroupedPoints"}}) {
      TWorld w;
      Enrich(w);
      w.View->SetValue("Layout", c.Layout);
      w.View->SetValue("OptionsView.DataRowHeight", 40);
      w.View->SetValue("OptionsView.GroupByBox", true);
      w.View->SetValue("FilterRow.Visible", true);
      w.View->SetValue("FindPanel.DisplayMode", "fpdmAlways");
      w.View->Column(2)->SetValue("Width", 240);
      w.View->Connect();
      widgets::TWorksheetView sheet(*w.Frame, StudioGui());
      TSparkGrid* grid = ShowSheet(sheet, {560, 420});
      QVERIFY(grid);
      grid->Banded->GroupBy(0);
      grid->Banded->SetFilterRowText(1, "tee");
      grid->Banded->ApplyPending();
      QTest::qWait(50);
      QVERIFY(w.Sent().size() == 1);  // the connect alone
      QCOMPARE(Shown(*grid->Banded), (QStringList{"[Region: Norden (1)]", "Tee|4, 3", "[Region: Süden (1)]", "Tee|2, 0",
                                                  "[Region: Westen (1)]", "Tee|0, 8"}));
      const QImage image = sheet.grab().toImage();
      QVERIFY(image.save(ShotDir() + "/" + c.Shot + ".png"));
      auto* m = grid->Banded->Model();
      QVERIFY2(Coloured(sheet, image, *grid->Banded, ChartCell(*grid->Banded, 1)) > 5, c.Layout);
      const QModelIndex group = m->IndexOfNode(1, 2);
      QCOMPARE(Coloured(sheet, image, *grid->Banded, group), 0);
      // The rows are the view's height.
      QCOMPARE(grid->Banded->Records()->visualRect(ChartCell(*grid->Banded, 1)).height(), 40);
    }
  }
};

QTEST_MAIN(SparkTest)
#include "SparkTest.moc"
