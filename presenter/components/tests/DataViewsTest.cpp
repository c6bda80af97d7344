#include <functional>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "Button/ButtonActions.h"
#include "DataShared/GridViews.h"
#include "DataShared/PresenterData.h"
#include "DataViews/DataInput.h"
#include "DataViews/DataWindows.h"
#include "DataViews/Spark.h"
#include "DataViews/Table.h"
#include "DataViews/Tree.h"
#include "DataViewsSupport.h"
#include "Frame/Frame.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/pickers/FieldPickers.h"
#include "zelq/pickers/PickerWindows.h"
#include "zelq/presenter/DataEditors.h"
#include "zelq/presenter/PresenterEditors.h"
#include "zelq/properties/WorkPropertyView.h"

using namespace zelq;
using namespace zelq::presenter;
using namespace zelq::presenter::testing;
using model::DataHost;
using Lines = std::vector<std::string>;

namespace {

// An items or tree filter as far as the data components ask of one.
class TFakeFilter : public model::TComponent, public model::IFilter {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IFilter)
public:
  TFakeFilter(const model::TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}
  model::TFilterKind Kind = model::fkItemsFilter;
  QString Reference;
  QStringList Selection;  // "<name>=<caption>"
  bool Print = true;
  model::TFilterKind FilterKind() const override { return Kind; }
  QString FilterReference() const override { return Reference; }
  QString FilterDimension() const override { return Reference.section('=', 0, 0); }
  QString QueryLine() const override {
    QStringList parts;
    for (const QString& s : Selection) parts << "[" + FilterDimension() + "].[" + s.section('=', 0, 0) + "]";
    return parts.join(",");
  }
  QStringList Query() const override {
    QStringList l;
    for (const QString& s : Selection) l << "FILTER=[" + FilterDimension() + "].[" + s.section('=', 0, 0) + "]";
    return l;
  }
  QStringList InputQuery() const override {
    if (Selection.size() != 1) return {};
    return {"ITEM=[" + FilterDimension() + "].[" + Selection[0].section('=', 0, 0) + "]"};
  }
  bool ItemsText(bool iInfo, QString& oText) const override {
    QStringList shown;
    for (const QString& s : Selection) shown << s.section('=', 1);
    oText = (iInfo ? FilterDimension() + ": " : QString()) + shown.join(", ");
    return !Selection.isEmpty();
  }
  QString ItemsString() const override {
    QStringList names;
    for (const QString& s : Selection) names << s.section('=', 0, 0);
    return names.join(",");
  }
  bool SetFilterItems(const QStringList& iLines) override {
    const QStringList next = iLines.size() == 1 && iLines[0].isEmpty() ? QStringList() : iLines;
    if (next == Selection) return false;
    Selection = next;
    return true;
  }
  bool PrintsFilter() const override { return Print; }
};

const model::TComponentClass& FakeFilterClass() {
  static const model::TComponentClass c{
      "TIntItemsFilter", "Filter", "", model::ComponentVocabulary(),
      [](const model::TComponentClass& k, QObject* p) { return new TFakeFilter(k, p); }};
  return c;
}

// A tree filter, which may show sums only.
const model::TComponentClass& FakeTreeFilterClass() {
  static const model::TComponentClass c = [] {
    std::vector<model::TPropertyInfo> p = model::ComponentVocabulary();
    p.push_back(model::BoolProperty("SumsOnly"));
    return model::TComponentClass{"TIntTreeFilter", "Tree Filter", "", p,
                                  [](const model::TComponentClass& k, QObject* o) { return new TFakeFilter(k, o); }};
  }();
  return c;
}

TReplyTable SalesReply() {
  return {{{"Region", "String"}, {"Amount", "Double"}},
          {{std::string("N=North"), 30.0}, {std::string("S=South"), 20.0}, {std::string("W=West"), 10.0}}};
}

// Region (dimension), Channel (text), Quantity and Revenue (numbers).
// What the modal loop of lateRepliesOfTheInputWindowAndOfWrites does during the late wait.
enum TLateCase { lcReadAgain, lcWindowGoes, lcReadDuringWrite, lcCellWrite };

TReplyTable ChannelsReply() {
  return {{{"Region", "String"}, {"Channel", "String"}, {"Quantity", "Double"}, {"Revenue", "Double"}},
          {{std::string("N=North"), std::string("Web"), 1.0, 10.0},
           {std::string("S=South"), std::string("Shop"), 2.0, 20.0},
           {std::string("N=North"), std::string("Shop"), 4.0, 40.0},
           {std::string("S=South"), std::string("Web"), 8.0, 80.0}}};
}

TReplyTable TreeReply() {
  auto row = [](int l, const char* k, const char* i, double a) {
    return std::vector<TCell>{l, std::string(k), std::string(i), a};
  };
  return {{{"TreeLevel", "Integer"}, {"TreeKind", "String"}, {"TreeItem", "String"}, {"Amount", "Double"}},
          {row(1, "Sum", "All=All", 6), row(2, "Sum", "A=Area A", 3), row(3, "Item", "a1=A one", 1),
           row(3, "Item", "a2=A two", 2), row(2, "Sum", "B=Area B", 3), row(3, "Item", "b1=B one", 3)}};
}

struct TWorld {
  THost Host;
  std::unique_ptr<model::TFrame> Frame = NewPresenterFrame();
  template <class T>
  T* Make(const char* iClass) {
    return static_cast<T*>(Frame->CreateComponent(iClass, *Frame));
  }
  TFakeFilter* Filter(const char* iName, const QString& iReference, model::TFilterKind iKind = model::fkItemsFilter) {
    auto* f = new TFakeFilter(iKind == model::fkTreeFilter ? FakeTreeFilterClass() : FakeFilterClass(), Frame.get());
    f->SetName(iName);
    f->Reference = iReference;
    f->Kind = iKind;
    return f;
  }
  TIntTable* Channels() {
    Host.Server.Answer("^CONSOLIDATE RECORDS$", ChannelsReply());
    auto* table = Make<TIntTable>("TIntTable");
    table->SetName("TableSales");
    table->SetValue("Table", "Sales");
    table->AddColumn(client::fkDimension, client::fcSum, "Region", "");
    table->AddColumn(client::fkString, client::fcSum, "Channel", "");
    table->AddColumn(client::fkDouble, client::fcSum, "Quantity", "");
    table->AddColumn(client::fkDouble, client::fcSum, "Revenue", "");
    for (TIntTableColumn* c : table->TableColumns()) c->SetValue("Enabled", true);
    table->SetValue("Options", QStringList{"ColumnResize", "Editing", "Header", "HeaderClick"});
    table->SetValue("Active", true);
    Host.Server.Take();
    return table;
  }
  TIntTree* Areas() {
    Host.Server.Answer("^CONSOLIDATE TREE$", TreeReply());
    auto* tree = Make<TIntTree>("TIntTree");
    tree->SetName("TreeSales");
    model::TRecordingDesignHost design;
    tree->Init(design);
    tree->SetValue("Table", "Sales");
    tree->SetValue("Tree", "Region=Areas");
    tree->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    return tree;
  }
};

// The presenter's button actions over the stand-in server.
struct TPresenterActions : components::TActionHost {
  THost& Host;
  bool OnPhone = false;
  explicit TPresenterActions(THost& iHost) : TActionHost(widgets::prPresenter, nullptr), Host(iHost) {}
  pickers::TPickerContext Pickers() const override {
    return {&Host.Runner, &Host.Server.Connection, &Host.Prompt, pickers::dpPresenter};
  }
  bool Phone() const override { return OnPhone; }
};

// A chart as far as zooming goes: it draws a blue box into the left half of the size it is
// given and leaves the rest transparent.
class TZoomedChart : public model::TComponent, public model::IZoomable {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IZoomable)
public:
  using TComponent::TComponent;
  std::vector<QSize> Asked;
  // Its widget on the worksheet, and whether it was enabled while its window was being made.
  QWidget* Shown = nullptr;
  std::vector<bool> EnabledWhileMade;
  void OpenZoom() override {
    presenter::OpenZoom(
        [this](const QSize& iSize) {
          Asked.push_back(iSize);
          if (Shown) EnabledWhileMade.push_back(Shown->isEnabled());
          QImage image(iSize, QImage::Format_ARGB32_Premultiplied);
          image.fill(Qt::transparent);
          QPainter(&image).fillRect(QRect(0, 0, iSize.width() / 2, iSize.height()), QColor(0x1B, 0xA1, 0xE2));
          return image;
        },
        {}, Shown);
  }
};

const model::TComponentClass& ZoomedChartClass() {
  static const model::TComponentClass c{
      "TIntChart", "Chart", "", model::ComponentVocabulary(),
      [](const model::TComponentClass& k, QObject* p) { return new TZoomedChart(k, p); }};
  return c;
}

QStringList Texts(const QAbstractItemModel& iModel, int iColumn) {
  QStringList l;
  for (int r = 0; r < iModel.rowCount(); ++r) l << iModel.index(r, iColumn).data().toString();
  return l;
}

QString ReadText(const QString& iPath) {
  QFile f(iPath);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

int PdfPages(const QString& iPdf) {
  QProcess p;
  p.start("pdfinfo", {iPdf});
  p.waitForFinished(60000);
  const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

class DataViewsTest : public QObject {
  Q_OBJECT
private slots:
  // The request lines of a formula: a Filter box's fourth input carries its filter's choice, a
  // Lookup box's tenth the non-empty query lines of the filters it lists (an unknown one and one
  // choosing nothing add nothing); layout lines stay home.
  void visualScriptLinesCarryTheFilters() {
    TWorld w;
    TFakeFilter* region = w.Filter("FilterRegion", "Region");
    region->Selection = {"N=North", "S=South"};
    w.Filter("FilterEmpty", "Product");
    auto* table = w.Make<TIntTable>("TIntTable");
    const QStringList script{"GROUP=Share",
                             "GROUPINFOS=x",
                             "ITEM=Filter",
                             "ITEMID={F}",
                             "ITEMINPUT=",
                             "ITEMINPUT=",
                             "ITEMINPUT=",
                             "ITEMINPUT=FilterGone",
                             "ITEMCOLOR=Red",
                             "ITEMX=0",
                             "ITEMY=0",
                             "ITEM=Lookup",
                             "ITEMID={L}",
                             "ITEMINPUT={F}",
                             "ITEMINPUT=",
                             "ITEMINPUT=",
                             "ITEMINPUT=Sales",
                             "ITEMINPUT=Amount",
                             "ITEMINPUT=Sum",
                             "ITEMINPUT=0",
                             "ITEMINPUT=[Region]",
                             "ITEMINPUT=",
                             "ITEMINPUT=[FilterEmpty],[FilterRegion],[Gone]",
                             "ITEMX=24",
                             "ITEMY=96"};
    std::vector<std::string> lines;
    AddVisualScript(*table, script, lines);
    const std::vector<std::string> expected{"VISUALGROUP=Share",
                                            "VISUALITEM=Filter",
                                            "VISUALITEMID={F}",
                                            "VISUALITEMINPUT=",
                                            "VISUALITEMINPUT=",
                                            "VISUALITEMINPUT=",
                                            "VISUALITEMINPUT=",
                                            "VISUALITEM=Lookup",
                                            "VISUALITEMID={L}",
                                            "VISUALITEMINPUT={F}",
                                            "VISUALITEMINPUT=",
                                            "VISUALITEMINPUT=",
                                            "VISUALITEMINPUT=Sales",
                                            "VISUALITEMINPUT=Amount",
                                            "VISUALITEMINPUT=Sum",
                                            "VISUALITEMINPUT=0",
                                            "VISUALITEMINPUT=[Region]",
                                            "VISUALITEMINPUT=",
                                            "VISUALITEMINPUT=[Region].[N],[Region].[S]"};
    QCOMPARE(lines, expected);
    // The group operations compare names without regard to case.
    QStringList two{"GROUP=sales", "ITEM=Field", "GROUP=Other", "ITEM=Number", "GROUP=SALES"};
    QCOMPARE(RenameVisualGroup(two, "Sales", "Revenue"),
             (QStringList{"GROUP=Revenue", "ITEM=Field", "GROUP=Other", "ITEM=Number", "GROUP=Revenue"}));
    QCOMPARE(CopyVisualGroup(two, "SALES", "Copy"), two + (QStringList{"GROUP=Copy", "ITEM=Field"}));
    QCOMPARE(DeleteVisualGroup(two, "Sales"), (QStringList{"GROUP=Other", "ITEM=Number"}));
  }

  // ---- requests ----

  void tableSendsTheExampleLines() {
    TWorld w;
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$", SalesReply());
    auto* table = w.Make<TIntTable>("TIntTable");
    table->SetValue("Table", "Sales");
    table->AddColumn(client::fkDimension, client::fcSum, "Region", "");
    TIntTableColumn* amount = table->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    amount->SetValue("FieldSort", "soDesc");
    QVERIFY(w.Host.Server.Take().empty());
    table->SetValue("Active", true);
    const auto sent = w.Host.Server.Take();
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0], (Lines{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=10000", "NULLS=True",
                             "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Region].[Region].[]",
                             "SUM=[Amount].[Amount].[Default]", "SORT=[Amount].[Desc]", "UID=U1"}));
    QVERIFY(table->IsActive());
    QCOMPARE(Texts(table->Model(), 0), (QStringList{"North", "South", "West"}));
    QCOMPARE(Texts(table->Model(), 1), (QStringList{"30", "20", "10"}));
    QAbstractItemModelTester tester(&table->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A negative MaxRecords is stored as 0; a blank subtable sends no line.
    table->SetValue("MaxRecords", -5);
    QCOMPARE(table->Value("MaxRecords").toLongLong(), 0);
    table->SetValue("Subtable", "  ");
    const auto again = w.Host.Server.Take();
    QCOMPARE(again.size(), std::size_t(1));
    QCOMPARE(again[0][2], std::string("MAXRECORDS=0"));
  }

  // The table's first request is answered late, while a modal window's loop that a timer
  // opened inside the wait has sent its second; or the table is gone by then. The late reply
  // changes nothing: the table shows the second result, and a gone table is not touched.
  void aLateReplyOfAnOverTakenRequestIsDropped_data() {
    QTest::addColumn<bool>("tableGoes");
    QTest::newRow("a second request of the table") << false;
    QTest::newRow("the table goes") << true;
  }
  void aLateReplyOfAnOverTakenRequestIsDropped() {
    QFETCH(bool, tableGoes);
    TWorld w;
    w.Host.Runner.SetThreaded(true);
    w.Host.Server.On("^CONSOLIDATE RECORDS$", [](const Lines& iLines) {
      if (std::find(iLines.begin(), iLines.end(), "TABLE=[Late]") == iLines.end()) return SalesReply();
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      return TReplyTable{{{"Region", "String"}, {"Amount", "Double"}}, {{std::string("L=Late"), 1.0}}};
    });
    QPointer<TIntTable> table = w.Make<TIntTable>("TIntTable");
    table->SetValue("Table", "Late");
    table->AddColumn(client::fkDimension, client::fcSum, "Region", "");
    table->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    bool modalShown = false;
    QTimer::singleShot(50, [&] {
      QEventLoop modal;  // as a modal dialog's
      QTimer::singleShot(0, [&] {
        modalShown = true;
        if (tableGoes) {
          delete table.data();
        } else {
          table->SetValue("Table", "Sales");
          table->Connect();
        }
        QTimer::singleShot(600, &modal, &QEventLoop::quit);  // the late reply comes meanwhile
      });
      modal.exec();
    });
    table->Connect();
    QVERIFY(modalShown);
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(tableGoes ? 1 : 2));
    QVERIFY(w.Host.Prompt.Messages.isEmpty());
    if (tableGoes) {
      QVERIFY(!table);
      return;
    }
    QVERIFY(table->IsActive());
    QCOMPARE(Texts(table->Model(), 0), (QStringList{"North", "South", "West"}));
  }

  void treeSendsTheExampleLines() {
    TWorld w;
    TIntTree* tree = w.Areas();
    QCOMPARE(tree->Column(0)->Value("Field").toString(), QString("Tree"));
    tree->SetValue("Active", true);
    const auto sent = w.Host.Server.Take();
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0], (Lines{"CONSOLIDATE TREE", "TABLE=[Sales]", "TREE=[Region].[Areas]", "LEVEL=0", "NULLS=False",
                             "INVISIBLES=False", "SUMSONLY=False", "GROUPSTOFILTERS=False", "THREADS=True",
                             "FORMAT=", "SUM=[Amount].[Amount].[Default]", "UID=U1"}));
    // The fixed column is bound to field 2, the value column to 3; level 3 rows show six blanks.
    QCOMPARE(tree->Column(0)->FieldIndex, 2);
    QCOMPARE(tree->Column(1)->FieldIndex, 3);
    QCOMPARE(Texts(tree->Model(), 0),
             (QStringList{"All", "   Area A", "      A one", "      A two", "   Area B", "      B one"}));
    QVERIFY(tree->SumRow(0) && !tree->SumRow(2));
    QAbstractItemModelTester tester(&tree->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Sums at the bottom: the rows become a1, a2, A, b1, B, All; without Indent no blanks.
    tree->SetValue("SumsBottom", true);
    tree->SetValue("Indent", false);
    QCOMPARE(Texts(tree->Model(), 0), (QStringList{"A one", "A two", "Area A", "B one", "Area B", "All"}));
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(2));
    // Level 2 goes to the request; a blank subtree sends neither SUBTREE nor SUBTREEEXPAND.
    tree->SetValue("Level", 2);
    tree->SetValue("Subtree", " ");
    const auto level = w.Host.Server.Take();
    QCOMPARE(level.size(), std::size_t(1));
    QCOMPARE(level[0][3], std::string("LEVEL=2"));
    // Incomplete trees say why and send nothing.
    const struct {
      const char *Table, *Tree, *Message;
    } cases[] = {
        {" ", "Region=Areas", "No table."}, {"Sales", "=Areas", "No dimension."}, {"Sales", "Region", "No tree."}};
    for (const auto& c : cases) {
      tree->SetValue("Table", c.Table);
      tree->SetValue("Tree", c.Tree);
      w.Host.Prompt.Messages.clear();
      tree->Connect();
      QCOMPARE(w.Host.Prompt.Messages, QStringList{c.Message});
      QVERIFY(!tree->IsActive());
    }
    QVERIFY(w.Host.Server.Take().empty());
  }

  // A reply without "TreeLevel", or with broken levels, keeps the server's order; fields
  // missing from a reply show nothing, and nothing reads past the fields.
  void treeRepliesWithBrokenLevels() {
    TWorld w;
    TIntTree* tree = w.Areas();
    tree->SetValue("SumsBottom", true);
    TReplyTable broken = TreeReply();
    std::get<int>(broken.Rows[2][0]) = 0;  // a level below 1
    w.Host.Server.Answer("^CONSOLIDATE TREE$", broken);
    tree->Connect();
    QCOMPARE(Texts(tree->Model(), 0).size(), 6);
    QCOMPARE(Texts(tree->Model(), 0)[0], QString("All"));
    TWorld v;
    TReplyTable bare{{{"Amount", "Double"}}, {{1.0}, {2.0}}};
    TIntTree* t2 = v.Areas();
    v.Host.Server.Answer("^CONSOLIDATE TREE$", bare);
    t2->SetValue("SumsBottom", true);
    t2->SetValue("Active", true);
    QVERIFY(t2->IsActive());
    QCOMPARE(t2->Model().rowCount(), 2);
    // Field 2 and 3 are beyond the reply's one field: the cells stay empty.
    QCOMPARE(Texts(t2->Model(), 0), (QStringList{"", ""}));
    QCOMPARE(t2->RowKind(0), QString());
    QAbstractItemModelTester tester(&t2->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  }

  // The binding lines by kind, groups of items, trees and filters included.
  void bindingLinesOfColumns() {
    TWorld w;
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$", SalesReply());
    TFakeFilter* north = w.Filter("FilterRegion", "Region");
    north->Selection = {"N=North"};
    auto* table = w.Make<TIntTable>("TIntTable");
    table->SetValue("Table", "Sales");
    TIntTableColumn* plain = table->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    TIntTableColumn* grouped = table->AddColumn(client::fkDouble, client::fcSum, "Amount", "Last Year");
    grouped->SetValue("Division", "dvThousand");
    grouped->SetValue("DateOffset", -1);
    grouped->SetValue("DateCalc", "dcYear");
    grouped->SetValue("Groups",
                      QVariantList{QVariantMap{{"Dimension", "Region"}, {"Item", "North"}},
                                   QVariantMap{{"Dimension", "Product"}, {"Tree", "Groups"}, {"Item", "Fruit"}},
                                   QVariantMap{{"Filter", "FilterRegion"}}, QVariantMap{{"Filter", "Missing"}}});
    TIntTableColumn* calc = table->AddColumn(client::fkCalcDouble, client::fcSum, "Calculated", "Margin");
    table->SetValue("VisualScript", QStringList{"GROUP=Margin", "GROUPINFOS=x", "ITEM=Field", "ITEMID={1}",
                                                "ITEMINPUT=Amount", "ITEMINPUT=", "ITEMX=10", "ITEMY=20"});
    (void)plain;
    (void)calc;
    table->SetValue("Active", true);
    const auto sent = w.Host.Server.Take();
    QCOMPARE(sent.size(), std::size_t(1));
    const Lines& l = sent[0];
    QCOMPARE(l[6], std::string("SUM=[Amount].[Amount].[Default]"));
    QCOMPARE(l[7], std::string("GROUPSUM=[Amount].[Last Year].[1000],[-1].[Year],[Region].[North],[Product].[Groups]."
                               "[Fruit],[Region].[N]"));
    QCOMPARE(l[8], std::string("CALCDOUBLE=[Calculated].[Margin].[Default]"));
    QCOMPARE(Lines(l.begin() + 9, l.end() - 1), (Lines{"VISUALGROUP=Margin", "VISUALITEM=Field", "VISUALITEMID={1}",
                                                       "VISUALITEMINPUT=Amount", "VISUALITEMINPUT="}));
    // The header of the grouped column: the filter's text (gcFilter).
    QCOMPARE(grouped->Value("Header").toString(), QString("North"));
    grouped->SetValue("GroupCaption", "gcCaptionFilter");
    QCOMPARE(grouped->Value("Header").toString(), QString("Last Year: North"));
    // Renaming a caption renames its visual block.
    calc->SetValue("FieldCaption", "Profit");
    QCOMPARE(table->VisualScript()[0], QString("GROUP=Profit"));
    // Setting DateCalc on a dimension column leaves it at dcNone; a Format change of a dimension
    // reruns, of a number only repaints.
    TIntTableColumn* region = table->AddColumn(client::fkDimension, client::fcSum, "Region", "");
    w.Host.Server.Take();
    QVERIFY(!region->SetValue("DateCalc", "dcYear"));
    QCOMPARE(region->Value("DateCalc").toString(), QString("dcNone"));
    region->SetValue("Format", "Caption1");
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    plain->SetValue("Format", "#,##0.00");
    QVERIFY(w.Host.Server.Take().empty());
    // A counted dimension becomes a number column formatted "#,##0", rerun once.
    region->SetValue("FieldCalc", "fcCountItems");
    QCOMPARE(region->Kind(), client::fkDouble);
    QCOMPARE(region->Value("Format").toString(), QString("#,##0"));
    const auto count = w.Host.Server.Take();
    QCOMPARE(count.size(), std::size_t(1));
    QVERIFY(std::find(count[0].begin(), count[0].end(), "COUNTITEMS=[Region].[Region].[Default]") != count[0].end());
  }

  void sparkGridLines() {
    TWorld w;
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$",
                         {{{"Month", "String"}, {"Region", "String"}, {"Quantity", "Double"}, {"Revenue", "Double"}},
                          {{std::string("2024-02=Feb"), std::string("N=North"), 2.0, 20.0},
                           {std::string("2024-01=Jan"), std::string("N=North"), 1.0, 10.0},
                           {std::string("2024-01=Jan"), std::string("S=South"), 3.0, -30.0}}});
    auto* spark = w.Make<TIntSpark>("TIntSpark");
    spark->SetValue("Table", "Sales");
    spark->SetValue("Subtable", "Current");
    spark->AddColumn("Month", "");
    spark->AddColumn("Region", "");
    spark->Column(0)->SetValue("Chart", true);
    spark->AddValue(client::fkDouble, client::fcSum, "Quantity", "");
    spark->AddValue(client::fkDouble, client::fcSum, "Hidden", "");
    spark->AddValue(client::fkDouble, client::fcSum, "Revenue", "");
    QVariantList items = spark->Values();
    QVariantMap hidden = items[1].toMap();
    hidden.insert("Visible", false);
    items[1] = hidden;
    spark->SetValue("Values", items);
    // Two chart columns cannot be: the second clears the first.
    spark->Column(1)->SetValue("Chart", true);
    QVERIFY(!spark->Column(0)->Chart());
    spark->Column(0)->SetValue("Chart", true);
    QVERIFY(!spark->Column(1)->Chart());
    spark->Column(1)->SetValue("TextColor", qlonglong(0xFF2060C0));
    spark->SetValue("Active", true);
    const auto sent = w.Host.Server.Take();
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0], (Lines{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Current]", "MAXRECORDS=10000",
                             "NULLS=True", "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Month].[Month].[]",
                             "DIMENSION=[Region].[Region].[]", "SUM=[Quantity].[Quantity].[Default]",
                             "SUM=[Revenue].[Revenue].[Default]", "UID=U1"}));
    QCOMPARE(spark->Data().RowCount(), 2);
    QCOMPARE(spark->Data().KeyCount(), 2);
    // The invisible item leaves no gap; the series keep their items' palette colours.
    QCOMPARE(int(spark->Series().size()), 2);
    QCOMPARE(spark->Series()[1].Color, model::PaletteQColor(2));
    QCOMPARE(Texts(spark->Model(), 1), (QStringList{"North", "South"}));
    QAbstractItemModelTester tester(&spark->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Its print: the chart column draws the row's series, a text column its text in its own
    // colour (black when it has none); rows four text lines high, none grouped or bold.
    const auto page = PageSource(*spark);
    QCOMPARE(page->ColumnCount(), 2);
    QCOMPARE(page->RowCount(), 2);
    QCOMPARE(page->Text(0, 1), QString("North"));
    QCOMPARE(page->TextColor(0, 1), QColor::fromRgba(0xFF2060C0));
    QCOMPARE(page->TextColor(0, 0), QColor(0, 0, 0));
    QCOMPARE(page->RowHeight(10), 40.0);
    QVERIFY(!page->IsNumber(0) && !page->IsNumber(1) && !page->IsGroupRow(0) && !page->Bold(0, 0));
    QImage cell(60, 30, QImage::Format_ARGB32);
    cell.fill(Qt::white);
    {
      QPainter p(&cell);
      QVERIFY(!page->PaintCell(p, QRectF(0, 0, 60, 30), 0, 1));
      QVERIFY(page->PaintCell(p, QRectF(0, 0, 60, 30), 0, 0));
    }
    bool ink = false;
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x) ink = ink || cell.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY(ink);
    // A new table leaves the grid inactive and empty.
    spark->SetValue("Table", "Plan");
    QVERIFY(!spark->IsActive());
    QCOMPARE(spark->Model().rowCount(), 0);
  }

  // A spark column's Layout is its grid's: the inspector shows the row on the column, a change
  // there changes how the grid's charts are drawn and reruns its request once; the worksheet
  // keeps it with the grid alone.
  void sparkColumnLayoutIsTheGrids() {
    TWorld w;
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$", {{{"Region", "String"}, {"Month", "String"}, {"Quantity", "Double"}},
                                                   {{std::string("N=North"), std::string("2024-01=Jan"), 1.0},
                                                    {std::string("N=North"), std::string("2024-02=Feb"), 4.0},
                                                    {std::string("N=North"), std::string("2024-03=Mar"), 2.0},
                                                    {std::string("S=South"), std::string("2024-02=Feb"), 3.0}}});
    auto* spark = w.Make<TIntSpark>("TIntSpark");
    spark->SetName("SparkSales");
    model::TRecordingDesignHost design;
    spark->Init(design);
    spark->SetValue("RowHeight", 60.0);
    spark->SetValue("Table", "Sales");
    spark->AddColumn("Region", "");
    spark->AddColumn("Month", "");
    spark->Column(1)->SetValue("Chart", true);
    spark->Column(1)->SetValue("ColumnWidth", 240.0);
    spark->AddValue(client::fkDouble, client::fcSum, "Quantity", "");
    spark->SetValue("Active", true);
    w.Host.Server.Take();
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost inspectorHost(inspector::TInspectorHost::hpPresenter, prompt);
    inspector::TWorkInspector inspector(PresenterGui(), inspectorHost);
    inspector.Load(spark->Column(1));
    QStringList paths;
    for (const QModelIndex& i : inspector.Model().AllRows())
      paths << i.data(inspector::TInspectorModel::PathRole).toString();
    QVERIFY2(paths.contains("Layout"), qPrintable(paths.join(",")));
    auto picture = [&] {
      TComponentGrid grid(*spark, nullptr);
      grid.resize(400, 150);
      Shoot(grid, "spark-grid-" + spark->Value("Layout").toString());
      return grid.grab().toImage();
    };
    const QImage bars = picture();
    for (int c = 0; c < 2; ++c) QCOMPARE(spark->Column(c)->Value("Layout").toString(), QString("slBars"));
    QVERIFY(ChangeValue(*spark->Column(1), "Layout", "slLines"));
    QCOMPARE(spark->Value("Layout").toString(), QString("slLines"));
    QCOMPARE(spark->Column(0)->Value("Layout").toString(), QString("slLines"));
    QCOMPARE(spark->Layout(), model::slLines);
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    QVERIFY(picture() != bars);
    // An unknown layout is refused and changes nothing.
    QVERIFY(!ChangeValue(*spark->Column(1), "Layout", "slPie"));
    QCOMPARE(spark->Layout(), model::slLines);
    const QString text = w.Frame->ToText();
    QCOMPARE(text.count("Layout = slLines"), 1);
    QVERIFY(w.Frame->Undo());
    spark = qobject_cast<TIntSpark*>(w.Frame->FindComponent("SparkSales"));
    QVERIFY(spark);
    QCOMPARE(spark->Column(0)->Value("Layout").toString(), QString("slBars"));
  }

  // ---- the view without requests ----

  void sortGroupSumFilterAndCustomizeSendNothing() {
    TWorld w;
    TIntTable* table = w.Channels();
    TIntTableColumn *region = table->Column(0), *channel = table->Column(1), *quantity = table->Column(2);
    // Three clicks on one header: ascending, descending, ascending; another clears the first.
    table->HeaderClick(2);
    QCOMPARE(Texts(table->Model(), 2), (QStringList{"1", "2", "4", "8"}));
    table->HeaderClick(2);
    QCOMPARE(Texts(table->Model(), 2), (QStringList{"8", "4", "2", "1"}));
    table->HeaderClick(2);
    QCOMPARE(quantity->SortOrder(), client::soAsc);
    table->HeaderClick(1);
    QCOMPARE(quantity->SortOrder(), client::soNone);
    QCOMPARE(channel->SortOrder(), client::soAsc);
    // Grouping by region and summing the quantity: a total row first, then the groups.
    ChangeValue(*region, "IsGroup", true);
    ChangeValue(*quantity, "IsSum", true);
    QCOMPARE(Texts(table->Model(), 0), (QStringList{"(All)", "North", "North", "North", "South", "South", "South"}));
    QCOMPARE(Texts(table->Model(), 2), (QStringList{"15", "5", "4", "1", "10", "2", "8"}));
    // A number column without IsSum shows nothing in group rows.
    QCOMPARE(Texts(table->Model(), 3)[1], QString());
    // The view filter and the customize window's changes rebuild the view.
    ChangeValue(*table, "ViewFilter", QStringList{"Channel\tEqual\tWeb"});
    QCOMPARE(Texts(table->Model(), 2), (QStringList{"9", "1", "1", "8", "8"}));
    TDesktopTableForm form;
    form.LoadTable(table);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Shoot(form, "table-customize-desktop");
    form.findChild<QCheckBox*>("CheckVisible1")->setChecked(false);
    QCOMPARE(table->Model().columnCount(), 3);
    form.TreeView->setCurrentItem(form.TreeView->topLevelItem(3));
    form.MenuUpClick();
    QCOMPARE(table->Column(2)->Field(), QString("Revenue"));
    QVERIFY(form.findChild<QWidget*>("CheckSum2") && form.findChild<QWidget*>("CheckGroup0"));
    auto* phone = new TAppTableForm;
    phone->LoadTable(table);
    phone->show();
    QVERIFY(QTest::qWaitForWindowExposed(phone));
    Shoot(*phone, "table-customize-phone");
    phone->ListView->setCurrentRow(0);
    QVERIFY(phone->EditGroup->isVisibleTo(phone) && !phone->EditSum->isVisibleTo(phone));
    phone->EditWidth->setValue(150);
    QCOMPARE(table->Column(0)->Value("ColumnWidth").toDouble(), 150.0);
    phone->close();
    QVERIFY(w.Host.Server.Take().empty());
    // Setting IsGroup on a number column leaves it off; IsSum on a grouping column too.
    QVERIFY(!quantity->SetValue("IsGroup", true));
    QVERIFY(!region->SetValue("IsSum", true));
    QVERIFY(!channel->SetValue("Layout", "clArrow"));
    quantity->SetValue("ColumnWidth", 4.0);
    QCOMPARE(quantity->Value("ColumnWidth").toDouble(), 10.0);
  }

  // ---- writing values ----

  void cellWritesSendTheirLines() {
    TWorld w;
    TIntTable* table = w.Channels();
    TFakeFilter* region = w.Filter("FilterRegion", "Region");
    region->Selection = {"N=North"};
    TFakeFilter* product = w.Filter("FilterProduct", "Product");
    product->Selection = {"Apples=Apples"};
    ChangeValue(*table, "Filters",
                QVariantList{QVariantMap{{"Name", "FilterRegion"}}, QVariantMap{{"Name", "FilterProduct"}}});
    w.Host.Server.Take();
    w.Host.Server.Answer("^SET RECORD$", {{}, {}, {"OK"}});
    TIntTableColumn* quantity = table->Column(2);
    quantity->SetValue("DateOffset", -1);
    w.Host.Server.Take();
    // 1,5 sends 1.5; the filtered dimension that has a column sends its ITEM from the row.
    QVERIFY(CheckTableInputValue(*table, *quantity, 0, "1,5"));
    auto sent = w.Host.Server.Take();
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0], (Lines{"SET RECORD", "TABLE=[Sales]", "VALUE=[Quantity].[1.5]", "ITEM=[Product].[Apples]",
                             "ITEM=[Region].[N]", "DATEOFFSET=-1", "UID=U1"}));
    // The value changed in place, without a query.
    QCOMPARE(table->Model().index(0, 2).data().toString(), QString("2"));
    QCOMPARE(table->Result()->Value(0, 2).AsDouble(), 1.5);
    // "abc" says why and sends nothing; a line break is removed from a text.
    w.Host.Prompt.Messages.clear();
    QVERIFY(!CheckTableInputValue(*table, *quantity, 0, "abc"));
    QCOMPARE(w.Host.Prompt.Messages, QStringList{"Invalid number."});
    QVERIFY(w.Host.Server.Take().empty());
    table->SetValue("Subtable", "North");
    w.Host.Server.Take();
    QVERIFY(CheckTableInputValue(*table, *table->Column(1), 1, "Mail\r\nOrder"));
    sent = w.Host.Server.Take();
    QCOMPARE(sent[0][2], std::string("VALUE=[Channel].[MailOrder]"));
    QCOMPARE(sent[0][3], std::string("SUBTABLE=[North]"));
    // A refused write keeps the value and shows the server's answer.
    w.Host.Server.Answer("^SET RECORD$", {{}, {}, {"Error: No write permission."}});
    w.Host.Prompt.Messages.clear();
    QVERIFY(!CheckTableInputValue(*table, *quantity, 1, "7"));
    QCOMPARE(table->Model().index(1, 2).data().toString(), QString("2"));
    QCOMPARE(w.Host.Prompt.Messages, QStringList{"Error: No write permission."});
    // A group row or a calculated column sends nothing.
    ChangeValue(*table->Column(0), "IsGroup", true);
    w.Host.Server.Take();
    QVERIFY(table->View().IsGroup(0));
    QVERIFY(!CheckTableInputValue(*table, *quantity, 0, "7"));
    QVERIFY(w.Host.Server.Take().empty());
  }

  void treeWritesSendTheirLines() {
    TWorld w;
    TIntTree* tree = w.Areas();
    TIntTreeColumn* amount = tree->Column(1);
    tree->SetValue("Active", true);
    w.Host.Server.Take();
    w.Host.Server.Answer("^SET (TREE )?RECORDS?$", {{}, {}, {"OK"}});
    // An item row: SET RECORD with the tree's dimension.
    QVERIFY(CheckTreeInputValue(*tree, *amount, 2, "5"));
    auto sent = w.Host.Server.Take();
    QCOMPARE(sent[0], (Lines{"SET RECORD", "TABLE=[Sales]", "VALUE=[Amount].[5]", "ITEM=[Region].[a1]", "UID=U1"}));
    QCOMPARE(tree->Model().index(2, 1).data().toString(), QString("5"));
    // A sum row: nothing with seNone, SET TREE RECORDS with seValueCreate.
    QVERIFY(!CheckTreeInputValue(*tree, *amount, 1, "9"));
    QVERIFY(w.Host.Server.Take().empty());
    amount->SetValue("SumEditing", "seValueCreate");
    QVERIFY(CheckTreeInputValue(*tree, *amount, 1, "9"));
    sent = w.Host.Server.Take();
    QCOMPARE(sent[0], (Lines{"SET TREE RECORDS", "TABLE=[Sales]", "VALUE=[Amount].[9]", "CREATE=True",
                             "ITEM=[Region].[Areas].[A]", "UID=U1"}));
    amount->SetValue("SumEditing", "seDistributionCreate");
    QVERIFY(CheckTreeInputValue(*tree, *amount, 1, "9"));
    QCOMPARE(w.Host.Server.Take()[0][2], std::string("DISTRIBUTION=[Amount].[9]"));
  }

  void inputWindowLoadsAndWrites() {
    TWorld w;
    TIntTable* table = w.Channels();
    w.Host.Server.Answer("^SHOW TABLE FIELDS$",
                         {{{"Kind", "String"}, {"Name", "String"}, {"Group", "String"}, {"Fixed", "String"}},
                          {{std::string("Dimension"), std::string("Region"), std::string(""), std::string("False")},
                           {std::string("Dimension"), std::string("Product"), std::string(""), std::string("False")},
                           {std::string("Double"), std::string("Quantity"), std::string(""), std::string("False")},
                           {std::string("Double"), std::string("Price"), std::string(""), std::string("False")},
                           {std::string("String"), std::string("Channel"), std::string(""), std::string("False")}}});
    w.Host.Server.Answer("^SHOW RECORDS$", {{{"Quantity", "Double"}, {"Price", "Double"}, {"Channel", "String"}},
                                            {{4.0, 2.5, std::string("Shop")}}});
    w.Host.Server.Answer("^SET RECORD$", {{}, {}, {"OK"}});
    TFakeFilter* product = w.Filter("FilterProduct", "Product");
    product->Selection = {"Apples=Apples"};
    ChangeValue(*table, "Filters", QVariantList{QVariantMap{{"Name", "FilterProduct"}}});
    w.Host.Server.Take();
    // Opened on the record of row 2: Region from the row, Product from the filter.
    TInputController c;
    c.LoadTable(table, "Sales", table->View().Record(2));
    auto sent = w.Host.Server.Take();
    QCOMPARE(sent.size(), std::size_t(2));
    QCOMPARE(sent[1], (Lines{"SHOW RECORDS", "TABLE=[Sales]", "FILTER=[Region].[N]", "FILTER=[Product].[Apples]",
                             "FIELD=[Quantity]", "FIELD=[Price]", "FIELD=[Channel]", "UID=U1"}));
    // Price is no column of the table: it gets no editor.
    QCOMPARE(int(c.Editors().size()), 2);
    QCOMPARE(c.Editors()[0].Text, QString("4"));
    QCOMPARE(c.Editors()[1].Text, QString("Shop"));
    QVERIFY(c.Write(0, TInputController::NumberText(6.25)));
    QCOMPARE(w.Host.Server.Take()[0], (Lines{"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[N]",
                                             "ITEM=[Product].[Apples]", "VALUE=[Quantity].[6.25]", "UID=U1"}));
    QVERIFY(c.Modified());
    // On a group row (or without a row) no item is set: no SHOW RECORDS.
    TInputController group;
    group.LoadTable(table, "Sales", -1);
    sent = w.Host.Server.Take();
    QCOMPARE(sent.size(), std::size_t(1));
    QVERIFY(!group.Enabled());
    // The windows: four buttons a row; the desktop's result is OK only after a write.
    TDesktopInputForm desktop;
    desktop.LoadTable(table, "Sales", table->View().Record(2));
    desktop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desktop));
    Shoot(desktop, "input-desktop");
    QCOMPARE(int(desktop.Panels->Buttons.size()), 2);
    QVERIFY(desktop.findChild<QDoubleSpinBox*>("EditQuantity"));
    desktop.ButtonClose->click();
    QCOMPARE(desktop.result(), int(QDialog::Rejected));
    auto* phone = new TAppInputForm;
    phone->LoadTable(table, "Sales", table->View().Record(2));
    phone->show();
    QVERIFY(QTest::qWaitForWindowExposed(phone));
    Shoot(*phone, "input-phone");
    phone->ButtonFiltersClick();
    QVERIFY(!phone->PanelDimensions->isVisible());
    phone->close();
  }

  // The first request after the arming is answered late, while a modal window's loop that a
  // timer opened inside the wait has sent another. The input window's read is overtaken by its
  // second read, or the window goes (then it is not touched). A write, of the window or of a
  // table's cell, is not dropped by a read of the same window or table sent meanwhile, and
  // leaves the read's answer shown.
  void lateRepliesOfTheInputWindowAndOfWrites_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("the input window reads again") << int(lcReadAgain);
    QTest::newRow("the input window goes") << int(lcWindowGoes);
    QTest::newRow("the input window reads while it writes") << int(lcReadDuringWrite);
    QTest::newRow("the table reads while a cell is written") << int(lcCellWrite);
  }
  void lateRepliesOfTheInputWindowAndOfWrites() {
    QFETCH(int, which);
    TWorld w;
    TIntTable* table = w.Channels();
    w.Host.Server.Answer("^SHOW TABLE FIELDS$",
                         {{{"Kind", "String"}, {"Name", "String"}, {"Group", "String"}, {"Fixed", "String"}},
                          {{std::string("Dimension"), std::string("Region"), std::string(""), std::string("False")},
                           {std::string("Double"), std::string("Quantity"), std::string(""), std::string("False")}}});
    std::atomic<bool> armed{false};
    const auto late = [&armed] {
      if (!armed.exchange(false)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      return true;
    };
    w.Host.Server.On("^SHOW RECORDS$", [late](const Lines&) {
      return TReplyTable{{{"Quantity", "Double"}}, {{late() ? 1.0 : 9.0}}};
    });
    w.Host.Server.On("^SET RECORD$", [late](const Lines&) {
      late();
      return TReplyTable{{}, {}, {"OK"}};
    });
    QPointer<TAppInputForm> input = new TAppInputForm;
    input->LoadTable(table, "Sales", table->View().Record(0));
    QCOMPARE(int(input->Controller.Editors().size()), 1);
    w.Host.Server.Take();
    w.Host.Runner.SetThreaded(true);
    armed = true;
    bool modalShown = false, written = false;
    QTimer::singleShot(50, [&] {
      QEventLoop modal;  // as a modal dialog's
      QTimer::singleShot(0, [&] {
        modalShown = true;
        if (which == lcWindowGoes)
          delete input.data();
        else if (which == lcCellWrite)
          table->Connect();
        else
          input->Controller.UpdateRecord();
        QTimer::singleShot(600, &modal, &QEventLoop::quit);  // the late reply comes meanwhile
      });
      modal.exec();
    });
    if (which == lcCellWrite)
      written = CheckTableInputValue(*table, *table->Column(2), 0, "5");
    else if (which == lcReadDuringWrite)
      written = input->Controller.Write(0, "5");
    else
      input->Controller.UpdateRecord();
    QVERIFY(modalShown);
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(which == lcWindowGoes ? 1 : 2));
    QVERIFY(w.Host.Prompt.Messages.isEmpty());
    if (which == lcWindowGoes) {
      QVERIFY(!input);
      return;
    }
    if (which == lcCellWrite) {
      QVERIFY(written);
      QVERIFY(table->IsActive());
      QCOMPARE(Texts(table->Model(), 2).first(), QString("1"));
    } else {
      QCOMPARE(written, which == lcReadDuringWrite);
      QCOMPARE(input->Controller.Editors()[0].Text, QString("9"));
      QCOMPARE(input->Controller.Modified(), which == lcReadDuringWrite);
    }
    delete input.data();
  }

  // Every customize window moves the current column down and up among the component's columns,
  // the moved column staying current; past either end nothing moves. The desktop windows move
  // by their menu, the phone's by their buttons.
  void customizeWindowsMoveColumns() {
    TWorld w;
    TIntTable* table = w.Channels();
    TIntTree* tree = w.Areas();
    tree->AddColumn(client::fkDouble, client::fcSum, "Quantity", "");
    auto* spark = w.Make<TIntSpark>("TIntSpark");
    spark->AddColumn("Month", "");
    spark->AddColumn("Region", "");
    spark->AddColumn("Channel", "");
    auto captions = [](TDataComponent& iGrid) {
      QStringList l;
      for (model::TComponent* c : iGrid.Columns()) l << c->Value("FieldCaption").toString();
      return l;
    };
    struct TCase {
      const char* Name;
      TDataComponent* Grid;
      std::function<QWidget*()> Open;
      const char* List;  // the column list
      const char* Down;
      const char* Up;
    } cases[] = {
        {"desktop table", table,
         [&] {
           auto* f = new TDesktopTableForm;
           f->LoadTable(table);
           return f;
         },
         "TreeView", "MenuDown", "MenuUp"},
        {"phone table", table,
         [&] {
           auto* f = new TAppTableForm;
           f->LoadTable(table);
           return f;
         },
         "ListView", "ButtonDown", "ButtonUp"},
        {"desktop tree", tree,
         [&] {
           auto* f = new TDesktopTreeForm;
           f->LoadTree(tree);
           return f;
         },
         "TreeViewColumns", "MenuColumnsDown", "MenuColumnsUp"},
        {"phone tree", tree,
         [&] {
           auto* f = new TAppTreeForm;
           f->LoadTree(tree);
           return f;
         },
         "ListViewColumns", "ButtonColumnsDown", "ButtonColumnsUp"},
        {"desktop spark", spark,
         [&] {
           auto* f = new TDesktopSparkForm;
           f->LoadSpark(spark);
           return f;
         },
         "TreeView", "MenuDown", "MenuUp"},
        {"phone spark", spark,
         [&] {
           auto* f = new TAppSparkForm;
           f->LoadSpark(spark);
           return f;
         },
         "ListView", "ButtonDown", "ButtonUp"},
    };
    for (const TCase& c : cases) {
      std::unique_ptr<QWidget> form(c.Open());
      form->setAttribute(Qt::WA_DeleteOnClose, false);
      auto current = [&]() {
        if (auto* t = form->findChild<QTreeWidget*>(c.List)) return t->indexOfTopLevelItem(t->currentItem());
        return form->findChild<QListWidget*>(c.List)->currentRow();
      };
      auto choose = [&](int iRow) {
        if (auto* t = form->findChild<QTreeWidget*>(c.List))
          t->setCurrentItem(t->topLevelItem(iRow));
        else
          form->findChild<QListWidget*>(c.List)->setCurrentRow(iRow);
      };
      auto press = [&](const char* iName) {
        if (auto* a = form->findChild<QAction*>(iName))
          a->trigger();
        else
          form->findChild<QPushButton*>(iName)->click();
      };
      const QStringList before = captions(*c.Grid);
      const int last = int(before.size()) - 1;
      choose(0);
      press(c.Down);
      QStringList after = before;
      after.move(0, 1);
      QVERIFY2(captions(*c.Grid) == after, c.Name);
      QVERIFY2(current() == 1, c.Name);
      press(c.Up);
      QVERIFY2(captions(*c.Grid) == before, c.Name);
      QVERIFY2(current() == 0, c.Name);
      press(c.Up);
      choose(last);
      press(c.Down);
      QVERIFY2(captions(*c.Grid) == before, c.Name);
    }
  }

  // ---- notices, drill-down, divisions ----

  void noticesAndDrilldown() {
    TWorld w;
    TIntTable* table = w.Channels();
    TFakeFilter* region = w.Filter("FilterRegion", "Region");
    TFakeFilter* other = w.Filter("FilterOther", "Product");
    TFakeFilter* script = w.Filter("FilterScript", "Product");
    table->SetValue("VisualScript", QStringList{"ITEMINPUT=FilterScript"});
    w.Host.Server.Take();
    table->Column(0)->SetValue("DrilldownFilter", "  FilterRegion ");
    QCOMPARE(table->Column(0)->Value("DrilldownFilter").toString(), QString("FilterRegion"));
    // Selecting a row drills down into the items filter of the column's dimension.
    table->SelectionChanged(1);
    QCOMPARE(region->Selection, QStringList{"S=South"});
    table->SelectionChanged(-1);
    table->Drilldown();
    QCOMPARE(region->Selection, QStringList());
    // mkFilterEdit: a filter named only in the visual script reruns; an unused one does not.
    model::SendLocalMessage(model::mkFilterEdit, script);
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    model::SendLocalMessage(model::mkFilterEdit, other);
    QVERIFY(w.Host.Server.Take().empty());
    // mkFilterChange takes the name out of Filters and the groups, then reruns.
    ChangeValue(*table, "Filters", QVariantList{QVariantMap{{"Name", "FilterOther"}}});
    w.Host.Server.Take();
    model::SendLocalMessage(model::mkFilterChange, other);
    QVERIFY(table->FilterNames().isEmpty());
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    // Divisions: every number column not fixed takes it, one rerun; fixed ones nothing.
    ChangeComponentDivision(table, "", client::dvThousand);
    QVERIFY(w.Host.Server.Take().empty());
    table->Column(2)->SetValue("DivisionFixed", false);
    ChangeComponentDivision(table, "", client::dvThousand);
    QCOMPARE(table->Column(2)->Value("Division").toString(), QString("dvThousand"));
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    QCOMPARE(DivisionToCaption(client::dvThousand), QString("1,000"));
  }

  // Selecting a row of the tree, and a button's drill-down aimed at it, give the filter that
  // DrilldownFilter names the row's entry: an items filter of the tree's dimension its items
  // (a sum row empties it), a tree filter of the same tree the kind and the entry, sums only
  // when it shows sums only; "=" ends an entry without one. Filters of another dimension or
  // tree keep their selection.
  void treeDrillsDownIntoItsFilter() {
    TWorld w;
    TIntTree* tree = w.Areas();
    TReplyTable reply = TreeReply();
    reply.Rows.push_back({3, std::string("Item"), std::string("c1"), 4.0});
    w.Host.Server.Answer("^CONSOLIDATE TREE$", reply);
    tree->SetValue("Active", true);
    QVERIFY(tree->IsActive());
    const QStringList before{"x=X"};
    struct TCase {
      model::TFilterKind Kind;
      const char* Reference;
      bool SumsOnly;
      int Row;
      QStringList Selection;
    } cases[] = {
        {model::fkItemsFilter, "Region", false, 2, {"a1=A one"}},
        {model::fkItemsFilter, " region ", false, 6, {"c1="}},
        {model::fkItemsFilter, "Region", false, 1, {}},
        {model::fkTreeFilter, "Region=Areas", false, 2, {"Item:a1=A one"}},
        {model::fkTreeFilter, "REGION=AREAS", false, 1, {"Sum:A=Area A"}},
        {model::fkTreeFilter, "Region=Areas", true, 2, {}},
        {model::fkTreeFilter, "Region=Areas", true, 0, {"Sum:All=All"}},
        {model::fkItemsFilter, "Product", false, 2, before},
        {model::fkTreeFilter, "Region=Other", false, 2, before},
    };
    auto* button = w.Make<model::TComponent>("TIntButton");
    QVERIFY(button);
    TPresenterActions host(w.Host);
    int n = 0;
    for (const TCase& c : cases) {
      const QString name = "Drill" + QString::number(n++);
      TFakeFilter* f = w.Filter(qPrintable(name), c.Reference, c.Kind);
      if (c.SumsOnly) QVERIFY(f->SetValue("SumsOnly", true));
      tree->SetValue("DrilldownFilter", name);
      // Focusing the row in the grid ...
      f->Selection = before;
      {
        TComponentGrid grid(*tree, nullptr);
        grid.setCurrentIndex(grid.model()->index(c.Row, 0));
      }
      QVERIFY2(f->Selection == c.Selection, qPrintable(name + ": " + f->Selection.join(",")));
      // ... and the button's action on the row selected.
      f->Selection = before;
      tree->SetGridPlace(0, c.Row);
      components::RunButtonAction(host, *button, "baDrilldown", "TreeSales", "");
      QVERIFY2(f->Selection == c.Selection, qPrintable(name + " (button): " + f->Selection.join(",")));
    }
    // Without TreeKind and TreeItem in the reply nothing is drilled; an inactive tree empties it.
    TFakeFilter* region = w.Filter("DrillRegion", "Region");
    tree->SetValue("DrilldownFilter", "DrillRegion");
    w.Host.Server.Answer("^CONSOLIDATE TREE$", {{{"TreeLevel", "Integer"}, {"Amount", "Double"}}, {{1, 2.0}}});
    tree->Connect();
    region->Selection = before;
    tree->SetGridPlace(0, 0);
    tree->Drilldown();
    QCOMPARE(region->Selection, before);
    tree->Disconnect();
    tree->Drilldown();
    QCOMPARE(region->Selection, QStringList());
  }

  // A table, tree or spark grid dropped from the palette asks for its table; with it the
  // worksheet's filters that fit the table come into Filters and the field picker gives it its
  // columns (the tree asks for its tree first, the spark grid makes its chart column), and the
  // table and tree connect. A cancelled picker asks nothing more: the component stays placed
  // as it was made.
  void droppedDataComponentsAskForTableAndFields() {
    TWorld w;
    TScriptedServer& server = w.Host.Server;
    server.Answer("^SHOW TABLES$",
                  {{{"Table", "String"}, {"Caption1", "String"}},
                   {{std::string("Plan"), std::string("")}, {std::string("Sales"), std::string("Sales figures")}}});
    auto field = [](const char* k, const char* n, const char* g, const char* f) {
      return std::vector<TCell>{std::string(k), std::string(n), std::string(g), std::string(f)};
    };
    server.Answer("^SHOW TABLE FIELDS$",
                  {{{"Kind", "String"}, {"Name", "String"}, {"Group", "String"}, {"Fixed", "String"}},
                   {field("Dimension", "Region", "", "False"), field("Dimension", "Month", "Date", "True"),
                    field("Double", "Amount", "", "False"), field("String", "Note", "", "False")}});
    server.Answer("^SHOW DIMENSIONS$", {{{"Dimension", "String"}, {"Group", "String"}, {"Fixed", "String"}},
                                        {{std::string("Month"), std::string("Date"), std::string("True")},
                                         {std::string("Region"), std::string(""), std::string("False")}}});
    server.Answer("^SHOW TREES$", {{{"Tree", "String"}}, {{std::string("Areas")}}});
    server.Answer("^CONSOLIDATE RECORDS$", SalesReply());
    server.Answer("^CONSOLIDATE TREE$", TreeReply());
    w.Filter("FilterRegion", "Region");
    w.Filter("FilterProduct", "Product");
    pickers::SetPickerContext(pickers::dpPresenter,
                              {&w.Host.Runner, &server.Connection, &w.Host.Prompt, pickers::dpPresenter});
    struct TPickingHost : model::TRecordingDesignHost {
      bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
        Editors << iEditor;
        return pickers::OpenPickerWindow(pickers::dpPresenter, iEditor, iComponent, nullptr);
      }
    };
    struct TCase {
      const char* Class;
      const char* Cancel;  // the picker left with Cancel, or none
      QStringList Checked;
      QStringList Asked;
      const char* Table;
      QStringList Filters, Columns;
      bool Active;
    } cases[] = {
        {"TIntTable",
         "",
         {"Region", "Amount"},
         {"TEditorTableReferenceForm", "TEditorFieldReferenceForm"},
         "Sales",
         {"FilterRegion"},
         {"Region", "Amount"},
         true},
        {"TIntTree",
         "",
         {"Amount", "Note"},
         {"TEditorTableReferenceForm", "TEditorTreeReferenceForm", "TEditorFieldReferenceForm"},
         "Sales",
         {"FilterRegion"},
         {model::LnStr("Tree"), "Amount", "Note"},
         true},
        {"TIntSpark",
         "",
         {"Month", "Region", "Amount"},
         {"TEditorTableReferenceForm", "TEditorFieldReferenceForm"},
         "Sales",
         {"FilterRegion"},
         {"Region", "Month"},
         true},
        {"TIntTable", "EditorTableReferenceForm", {}, {"TEditorTableReferenceForm"}, "", {}, {}, false},
        {"TIntTree",
         "EditorTreeReferenceForm",
         {},
         {"TEditorTableReferenceForm", "TEditorTreeReferenceForm"},
         "Sales",
         {"FilterRegion"},
         {model::LnStr("Tree")},
         false},
        {"TIntSpark",
         "EditorFieldReferenceForm",
         {},
         {"TEditorTableReferenceForm", "TEditorFieldReferenceForm"},
         "Sales",
         {"FilterRegion"},
         {},
         false},
    };
    QString cancel;
    QStringList checked;
    pickers::SetModalShow([&](QDialog& iDialog) {
      if (iDialog.objectName() == cancel) return int(QDialog::Rejected);
      if (auto* d = qobject_cast<pickers::TPickerDialog*>(&iDialog)) {
        pickers::TPicker& p = d->Picker();
        p.SetShown(true);
        for (int i = 0; i < p.Left.Count(); ++i)
          if (p.Left.Items[std::size_t(i)].Value == "Region") p.ChooseLeft(i);
        for (int i = 0; i < p.List.Count(); ++i)
          if (p.List.Items[std::size_t(i)].Value == "Sales" || p.List.Items[std::size_t(i)].Value == "Areas")
            p.Choose(i);
        Shoot(*d, "dropped-" + d->objectName());
        return int(p.Accept() ? QDialog::Accepted : QDialog::Rejected);
      }
      if (auto* d = qobject_cast<pickers::TFieldPickerDialog*>(&iDialog)) {
        for (pickers::TCheckRow& r : d->Picker().Rows[pickers::cpFields]) r.Checked = checked.contains(r.Name);
        emit d->Picker().Changed();
        Shoot(*d, "dropped-" + d->objectName());
        return int(d->Picker().Accept() ? QDialog::Accepted : QDialog::Rejected);
      }
      return int(QDialog::Rejected);
    });
    for (const TCase& c : cases) {
      const QString what = QString(c.Class) + " " + c.Cancel;
      cancel = c.Cancel;
      checked = c.Checked;
      auto* made = w.Make<TDataComponent>(c.Class);
      TPickingHost host;
      made->Init(host);
      server.Take();
      made->AfterDrop(host, true);
      QVERIFY2(host.Editors == c.Asked, qPrintable(what + ": " + host.Editors.join(",")));
      QCOMPARE(made->Table(), QString(c.Table));
      QCOMPARE(made->FilterNames(), c.Filters);
      QStringList columns;
      for (model::TComponent* column : made->Columns()) columns << column->Value("FieldCaption").toString();
      QVERIFY2(columns == c.Columns, qPrintable(what + ": " + columns.join(",")));
      QVERIFY2(made->IsActive() == c.Active, qPrintable(what));
      const auto sent = server.Take();
      QCOMPARE(
          std::count_if(sent.begin(), sent.end(), [](const Lines& l) { return l[0].rfind("CONSOLIDATE", 0) == 0; }),
          c.Active ? 1 : 0);
      if (*c.Cancel == 0) QVERIFY(w.Host.Prompt.Messages.isEmpty());
      if (auto* spark = qobject_cast<TIntSpark*>(made); spark && c.Active) {
        QVERIFY(spark->Column(1)->Chart());
        QCOMPARE(spark->Values().size(), 1);
      }
    }
    // Without fitting filters the field picker asks before it connects; No leaves it inactive.
    for (const char* name : {"FilterRegion", "FilterProduct"}) delete w.Frame->FindComponent(name);
    w.Host.Prompt.Answer = 1;
    cancel.clear();
    checked = QStringList{"Region", "Amount"};
    auto* table = w.Make<TIntTable>("TIntTable");
    TPickingHost host;
    table->AfterDrop(host, true);
    QCOMPARE(w.Host.Prompt.Questions, QStringList{"No filters. Connect anyway?"});
    QCOMPARE(table->Columns().size(), std::size_t(2));
    QVERIFY(!table->IsActive());
    pickers::SetModalShow({});
    pickers::SetPickerContext(pickers::dpPresenter, {});
  }

  // ---- settings and direct values ----

  void settingsLoadAndSave() {
    TWorld w;
    TIntTable* table = w.Channels();
    const auto columns = table->TableColumns();
    client::TIniStore store;
    auto section = [&](int i) { return table->ColumnSection(*columns[std::size_t(i)]).toStdString(); };
    // Index 2, 0, 1 for the first three: they read B, C, A.
    store.WriteInteger(section(0), "Index", 2);
    store.WriteInteger(section(1), "Index", 0);
    store.WriteInteger(section(2), "Index", 1);
    store.WriteBool(section(1), "IsGroup", true);
    store.WriteString(section(2), "Sort", "desc");
    // Broken: an index far out of range, a width of -5.
    store.WriteInteger(section(3), "Index", 99);
    store.WriteFloat(section(3), "Width", -5);
    table->LoadSettings(store);
    QVERIFY(!table->IsActive());
    QCOMPARE(table->Column(0)->Field(), QString("Channel"));
    QCOMPARE(table->Column(1)->Field(), QString("Quantity"));
    QCOMPARE(table->Column(2)->Field(), QString("Region"));
    QCOMPARE(table->Column(3)->Field(), QString("Revenue"));
    QCOMPARE(table->Column(3)->Value("ColumnWidth").toDouble(), 10.0);
    QVERIFY(table->Column(0)->IsGroup());
    QCOMPARE(table->Column(1)->SortOrder(), client::soDesc);
    client::TIniStore saved;
    table->SaveSettings(saved);
    QCOMPARE(saved.ReadInteger(section(2), "Index", -1), 1);
    QCOMPARE(saved.ReadString(section(0), "Name", ""), std::string("TableColumn"));
    QCOMPARE(saved.Keys(section(0)).size(), std::size_t(7));
    // Off: nothing read or written.
    table->SetValue("LoadSaveSettings", false);
    client::TIniStore none;
    table->SaveSettings(none);
    QVERIFY(none.Sections().empty());
  }

  void directValues() {
    TWorld w;
    auto* idle = w.Make<TIntTable>("TIntTable");
    QCOMPARE(idle->DirectRecordCount().AsString(), std::string("#Inactive"));
    TIntTable* table = w.Channels();
    QCOMPARE(table->DirectRecordCount().AsInteger(), 4);
    QCOMPARE(table->DirectRecord("Region", 0).AsString(), std::string("North"));
    QCOMPARE(table->DirectRecord("Nope", 0).AsString(), std::string("#FieldNotFound: Nope"));
    QCOMPARE(table->DirectRecord("Region", 4).AsString(), std::string("#InvalidNumber: 5"));
    QCOMPARE(table->DirectValue(client::dkSum, "Quantity", {"Channel=Shop"}, false).AsDouble(), 6.0);
    QCOMPARE(table->DirectValue(client::dkSum, "Quantity", {"Quantity=1"}, false).AsString(),
             std::string("#WrongField: Quantity"));
    QCOMPARE(table->DirectFieldsOf({client::fkDouble}), (QStringList{"Quantity", "Revenue"}));
    TIntTree* tree = w.Areas();
    tree->SetValue("Active", true);
    QCOMPARE(tree->DirectRecord("Amount", 6).AsString(), std::string("#InvalidNumber: 7"));
    QCOMPARE(tree->DirectValue(client::dkValue, "Amount", {"x=A"}, true).AsDouble(), 3.0);
  }

  // ---- the worksheet text ----

  // On phones the customize windows stay open beside the grid: every change applies at once,
  // nothing is asked of the server, and OK closes the window.
  void phoneCustomizeWindowsApplyAtOnce() {
    TWorld w;
    TIntTable* table = w.Channels();
    DataHost().Phone = true;
    auto opened = [](auto* iNone) {
      using F = std::remove_pointer_t<decltype(iNone)>;
      for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<F*>(t); f && f->isVisible()) return QPointer<F>(f);
      return QPointer<F>();
    };
    table->Customize();
    QPointer<TAppTableForm> form = opened(static_cast<TAppTableForm*>(nullptr));
    QVERIFY(form);
    QCOMPARE(form->ListView->count(), 4);
    form->ListView->setCurrentRow(1);
    QVERIFY(form->EditGroup->isEnabled());
    form->EditGroup->setChecked(true);
    QCOMPARE(table->TableColumns()[1]->Value("IsGroup").toBool(), true);
    QCOMPARE(table->Model().rowCount(), 4 + 2);
    form->ListView->setCurrentRow(2);
    form->EditSum->setChecked(true);
    QVERIFY(w.Host.Server.Take().empty());
    Shoot(*form, "phone-table-customize");
    form->ButtonDown->click();
    QCOMPARE(table->TableColumns()[3]->FieldCaption(), QString("Quantity"));
    QCOMPARE(form->ListView->currentRow(), 3);
    form->ButtonOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form);

    TIntTree* tree = w.Areas();
    tree->SetValue("Active", true);
    tree->Customize();
    QPointer<TAppTreeForm> levels = opened(static_cast<TAppTreeForm*>(nullptr));
    QVERIFY(levels);
    QVERIFY(levels->ListViewLevels->count() > 1);
    Shoot(*levels, "phone-tree-customize");
    levels->ButtonOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!levels);
  }

  // The printer settings dialog: the printable components by name, the stored order without
  // the names that no longer print, no name twice, First and Last swapping; OK stores all and
  // marks the worksheet modified.
  void printerSettingsDialog() {
    TWorld w;
    // The studio's worksheet holds the print settings; tables stand for its printable kinds.
    const model::TComponentClass worksheet = *components::FrameKind().Studio;
    w.Frame = std::make_unique<model::TFrame>(worksheet, PresenterRegistry(), 10);
    for (const char* name : {"TableD", "TableB", "TableA", "TableC"}) w.Make<TIntTable>("TIntTable")->SetName(name);
    w.Frame->SetValue("PrinterObjects", QStringList{" tableb", "Gone", "TableA"});
    w.Frame->SetValue("PrinterCaption", "Quarter");
    widgets::TEditorPrinterForm form;
    form.LoadFrame(w.Frame.get());
    QCOMPARE(form.GridSourceView->topLevelItemCount(), 4);
    QCOMPARE(form.GridSourceView->topLevelItem(0)->text(0), QString("TableA"));
    QCOMPARE(form.Destination(), (QStringList{"TableB", "TableA"}));
    QCOMPARE(form.EditCaption->text(), QString("Quarter"));
    for (int r : {1, 2, 3}) form.GridSourceView->topLevelItem(r)->setSelected(true);
    form.AddSelected();
    QCOMPARE(form.Destination(), (QStringList{"TableB", "TableA", "TableC", "TableD"}));
    QCOMPARE(form.GridDestinationView->currentItem()->text(0), QString("TableC"));
    form.MoveFocused(widgets::TEditorPrinterForm::mvFirst);
    QCOMPARE(form.Destination(), (QStringList{"TableC", "TableA", "TableB", "TableD"}));
    form.MoveFocused(widgets::TEditorPrinterForm::mvLast);
    QCOMPARE(form.Destination(), (QStringList{"TableD", "TableA", "TableB", "TableC"}));
    form.EditPageBreak->setChecked(true);
    Shoot(form, "printer-settings");
    w.Frame->SetModified(false);
    form.ButtonOKClick();
    QCOMPARE(w.Frame->Value("PrinterObjects").toStringList(), (QStringList{"TableD", "TableA", "TableB", "TableC"}));
    QCOMPARE(w.Frame->Value("PrinterPageBreak").toBool(), true);
    QVERIFY(w.Frame->Modified());
  }

  // The presenter prints a worksheet's active, printable data components in name order, each on
  // a page of its own; with none, it says so and writes nothing.
  void worksheetPrintsEachComponentOnAPage() {
    TWorld w;
    TIntTable* sales = w.Channels();
    sales->SetValue("PrinterCaption", "Sales by channel");
    TIntTree* tree = w.Areas();
    tree->SetName("AreaTree");
    tree->SetValue("PrinterCaption", "Sales along the areas");
    tree->SetValue("Active", true);
    auto* hidden = w.Make<TIntTable>("TIntTable");
    hidden->SetName("Hidden");
    hidden->SetValue("Printable", false);
    widgets::TShellGlobals globals(client::ckPresenter);
    globals.Prompt = &w.Host.Prompt;
    widgets::TWorksheetPrinting printing(PresenterPrintRules(globals, nullptr));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("worksheet.pdf");
    qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
    printing.Print(*w.Frame);
    QCOMPARE(PdfPages(pdf), 2);
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString printed = text.readAll();
    QVERIFY2(printed.indexOf("Sales along the areas") >= 0 &&
                 printed.indexOf("Sales along the areas") < printed.indexOf("Sales by channel"),
             qPrintable(printed));
    // Nothing active: the message, no file.
    QFile::remove(pdf);
    sales->SetValue("Active", false);
    tree->SetValue("Active", false);
    printing.Print(*w.Frame);
    qunsetenv("ZELQ_PRINT_TO");
    QCOMPARE(w.Host.Prompt.Messages.last(), QString("Nothing to print."));
    QVERIFY(!QFile::exists(pdf));
  }

  // The zoom window draws a chart anew for every size it takes, and shows a picture as given;
  // on phones a tap closes it.
  void zoomWindowsDrawForTheirSize() {
    std::vector<QSize> asked;
    auto render = [&asked](const QSize& iSize) {
      asked.push_back(iSize);
      QImage image(iSize, QImage::Format_ARGB32);
      image.fill(QColor(0x1B, 0xA1, 0xE2));
      return image;
    };
    TDesktopZoomForm desktop;
    desktop.resize(400, 300);
    desktop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desktop));
    desktop.LoadZoom(render);
    desktop.resize(600, 500);
    QCoreApplication::processEvents();
    QVERIFY(asked.size() >= 2);
    QCOMPARE(asked.back(), desktop.Image->size());
    const QImage shown = desktop.grab().toImage();
    QCOMPARE(shown.pixelColor(desktop.Image->geometry().center() * shown.devicePixelRatio()), QColor(0x1B, 0xA1, 0xE2));
    Shoot(desktop, "zoom-desktop");
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QPointer<TAppZoomForm> phone = new TAppZoomForm;
    phone->show();
    QVERIFY(QTest::qWaitForWindowExposed(phone));
    phone->LoadZoom({}, picture);
    const QImage tapped = phone->grab().toImage();
    QCOMPARE(tapped.pixelColor(phone->Image->geometry().center() * tapped.devicePixelRatio()), QColor(Qt::red));
    QTest::mouseClick(phone, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!phone);
  }

  // A button's Zoom opens the zoom window of the chart it names: on desktops the modal window,
  // the chart drawn for the image's size over the light grey ground; on phones the action does
  // nothing, and the chart's own zoom opens the phone's window over white, closed by a tap.
  // Either window outlives nothing: the chart stays as it was.
  void buttonZoomOpensTheZoomWindow() {
    TWorld w;
    auto* chart = new TZoomedChart(ZoomedChartClass(), w.Frame.get());
    chart->SetName("Chart1");
    auto* button = w.Make<model::TComponent>("TIntButton");
    QVERIFY(button);
    TPresenterActions host(w.Host);
    auto pixel = [](QWidget& iWindow, QLabel& iImage, double iX) {
      const QImage shown = iWindow.grab().toImage();
      const QRect r = iImage.geometry();
      return shown.pixelColor(QPoint(r.left() + int(iX * r.width()), r.center().y()) * shown.devicePixelRatio());
    };
    QString seen;
    QColor box, ground;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TDesktopZoomForm*>(QApplication::activeModalWidget());
      if (!form) return;
      seen = form->objectName();
      form->resize(640, 480);
      QCoreApplication::processEvents();
      box = pixel(*form, *form->Image, 0.25);
      ground = pixel(*form, *form->Image, 0.75);
      if (!chart->Asked.empty() && chart->Asked.back() != form->Image->size()) seen += " (drawn for another size)";
      Shoot(*form, "zoom-chart-desktop");
      form->ButtonClose->click();
    });
    components::RunButtonAction(host, *button, "baZoom", "Chart1", "");
    QCOMPARE(seen, QString("DesktopZoomForm"));
    QCOMPARE(box, QColor(0x1B, 0xA1, 0xE2));
    QCOMPARE(ground, QColor::fromRgba(0xFFE1E1E1));
    QVERIFY(chart->Asked.size() >= 2);
    // Aimed at a table, a button's Zoom does nothing.
    TIntTable* table = w.Channels();
    Q_UNUSED(table);
    chart->Asked.clear();
    components::RunButtonAction(host, *button, "baZoom", "TableSales", "");
    QVERIFY(chart->Asked.empty());
    // Phones: the action does nothing; the chart's zoom shows the window without waiting.
    host.OnPhone = true;
    DataHost().Phone = true;
    components::RunButtonAction(host, *button, "baZoom", "Chart1", "");
    QVERIFY(chart->Asked.empty());
    QWidget shown;
    chart->Shown = &shown;
    chart->OpenZoom();
    // The chart's widget is disabled while the window is made and enabled again after.
    QVERIFY(!chart->EnabledWhileMade.empty() && !chart->EnabledWhileMade.front());
    QVERIFY(shown.isEnabled());
    QPointer<TAppZoomForm> phone;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TAppZoomForm*>(t)) phone = f;
    QVERIFY(phone);
    phone->show();
    QVERIFY(QTest::qWaitForWindowExposed(phone));
    QCOMPARE(pixel(*phone, *phone->Image, 0.25), QColor(0x1B, 0xA1, 0xE2));
    QCOMPARE(pixel(*phone, *phone->Image, 0.75), QColor(Qt::white));
    Shoot(*phone, "zoom-chart-phone");
    QTest::mouseClick(phone, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!phone);
    QCOMPARE(chart->Name(), QString("Chart1"));
  }

  // ---- the editors ----

  // The summary calculation dialog offers the number columns, reads the three lines it wrote
  // and refuses to close without both columns.
  void summaryCalculationDialog() {
    TWorld w;
    TIntTable* table = w.Channels();
    TIntTableColumn* revenue = table->TableColumns()[3];
    TEditorSummaryCalcForm form;
    const QStringList lines{"Column=Quantity", "Calculation=PercentDeviation", "Column=Revenue"};
    form.LoadSummaryCalc(revenue, "SummaryCalc", lines);
    QCOMPARE(form.EditColumn1->count(), 2);
    QCOMPARE(form.EditColumn1->currentText(), QString("Quantity"));
    QCOMPARE(form.EditCalculation->currentData().toString(), QString("PercentDeviation"));
    QCOMPARE(form.EditColumn2->currentText(), QString("Revenue"));
    Shoot(form, "summary-calculation");
    QVERIFY(form.ButtonOKClick());
    QCOMPARE(revenue->Value("SummaryCalc").toStringList(), lines);
    form.EditColumn2->setCurrentIndex(-1);
    QVERIFY(!form.ButtonOKClick());
    QCOMPARE(w.Host.Prompt.Messages.last(), QString("Column is empty."));
    form.ButtonNoneClick();
    QCOMPARE(revenue->Value("SummaryCalc").toStringList(), QStringList());
  }

  // The tile colour dialog shows the twenty colours in their squares; a square gives its
  // colour, "None" opaque black, and "None" is offered only where asked for.
  void tileColorDialog() {
    TEditorTileColorForm form;
    form.LoadColor(0xFF123456, true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage picture = form.grab().toImage();
    for (int i : {0, 7, 19}) {
      const QPoint centre = form.Squares[std::size_t(i)]->geometry().center() * picture.devicePixelRatio();
      QCOMPARE(picture.pixelColor(centre).rgba(), QColor::fromRgba(TileColors()[std::size_t(i)]).rgba());
    }
    Shoot(form, "tile-colour");
    QCOMPARE(form.Color(), 0xFF123456u);
    form.ChooseSquare(3);
    QCOMPARE(form.Color(), 0xFF00ABA9u);
    form.ButtonNoneClick();
    QCOMPARE(form.Color(), 0xFF000000u);
    TEditorTileColorForm plain;
    plain.LoadColor(0xFF1BA1E2, false);
    QVERIFY(plain.ButtonNone->isHidden());
  }

  // The grid layout editor: a new column keeps even shares even, leaves uneven ones and
  // absolute ones alone; "Same Percent Value" touches percent items only; list texts.
  void gridLayoutEditorNewAndSamePercent_data() {
    QTest::addColumn<QVariantList>("columns");
    QTest::addColumn<QVariantList>("afterNew");
    QTest::addColumn<QVariantList>("afterSame");
    auto p = [](double v) { return QVariant(QVariantMap{{"SizeStyle", "ssPercent"}, {"Value", v}}); };
    auto a = [](double v) { return QVariant(QVariantMap{{"SizeStyle", "ssAbsolute"}, {"Value", v}}); };
    QTest::newRow("even") << QVariantList{p(50), p(50)} << QVariantList{p(1), p(1), p(1)}
                          << QVariantList{p(1), p(1), p(1)};
    QTest::newRow("uneven") << QVariantList{p(30), p(70)} << QVariantList{p(30), p(70), p(20)}
                            << QVariantList{p(1), p(1), p(1)};
    QTest::newRow("absolute") << QVariantList{a(100)} << QVariantList{a(100), p(20)} << QVariantList{a(100), p(1)};
  }
  void gridLayoutEditorNewAndSamePercent() {
    QFETCH(QVariantList, columns);
    QFETCH(QVariantList, afterNew);
    QFETCH(QVariantList, afterSame);
    TWorld w;
    model::TComponent* grid = w.Make<model::TComponent>("TIntGrid");
    grid->SetName("GridLayout");
    grid->SetValue("ColumnCollection", columns);
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpPresenter, prompt);
    inspector::TWorkInspector inspector(PresenterGui(), host);
    TEditorGridForm editor(inspector);
    editor.LoadGrid(grid);
    w.Frame->SetModified(false);
    editor.NewItem(0);
    QCOMPARE(grid->Value("ColumnCollection").toList(), afterNew);
    QVERIFY(w.Frame->Modified());
    QCOMPARE(editor.List(0).List->count(), afterNew.size());
    editor.SamePercent(0);
    QCOMPARE(grid->Value("ColumnCollection").toList(), afterSame);
  }
  void gridLayoutEditorTexts() {
    QCOMPARE(TEditorGridForm::ItemText(1, {{"SizeStyle", "ssPercent"}, {"Value", 33.333}}),
             QString("1 - Percent: 33.33"));
    QCOMPARE(TEditorGridForm::ItemText(2, {{"SizeStyle", "ssAbsolute"}, {"Value", 20.0}}), QString("2 - Absolute: 20"));
    QCOMPARE(TEditorGridForm::ItemText(3, {{"SizeStyle", "ssAuto"}, {"Value", 1.0}}), QString("3 - Auto: 1"));
  }

  // The groups editor asks for the items of the chosen dimension and for its tree; a tree row
  // whose parent level is missing hangs below the nearest shallower one; groups come out sorted
  // by their texts, each once.
  void groupsEditorAsksAndGroups() {
    TWorld w;
    TIntTable* table = w.Channels();
    w.Filter("FilterRegion", "Region");
    w.Host.Server.Answer("^SHOW TABLE FIELDS$",
                         {{{"Kind", "String"}, {"Name", "String"}, {"Group", "String"}, {"Fixed", "String"}},
                          {{std::string("Dimension"), std::string("Region"), std::string(""), std::string("False")},
                           {std::string("Double"), std::string("Quantity"), std::string(""), std::string("False")}}});
    w.Host.Server.Answer("^SHOW ITEMS$", {{{"Item", "String"}, {"Caption1", "String"}},
                                          {{std::string("USA"), std::string("United States")},
                                           {std::string("Germany"), std::string("")}}});
    w.Host.Server.Answer("^SHOW TREES$", {{{"Tree", "String"}}, {{std::string("Areas")}}});
    auto node = [](int l, const char* k, const char* n) {
      return std::vector<TCell>{l, std::string(k), std::string(n)};
    };
    w.Host.Server.Answer("^SHOW TREE ITEMS$",
                         {{{"Level", "Integer"}, {"Type", "String"}, {"Name", "String"}},
                          {node(1, "Sum", "World"), node(2, "Sum", "Europe"), node(3, "Item", "Germany"),
                           node(1, "Sum", "Other"), node(3, "Item", "Orphan")}});
    TEditorGroupsForm form;
    form.LoadGroups(table, {});
    w.Host.Server.Take();
    form.ChooseDimension(" Region ");
    const auto sent = w.Host.Server.Take();
    QCOMPARE(sent.size(), std::size_t(3));
    QCOMPARE(sent[0], (Lines{"SHOW ITEMS", "DIMENSION=[Region]", "FIND=", "MAXRECORDS=1000", "UID=U1"}));
    QCOMPARE(sent[1], (Lines{"SHOW TREES", "DIMENSION=[Region]", "MAXRECORDS=0", "UID=U1"}));
    QCOMPARE(sent[2], (Lines{"SHOW TREE ITEMS", "DIMENSION=[Region]", "TREE=[Areas]", "UID=U1"}));
    QCOMPARE(form.LabelDimension->text(), QString("Region"));
    QCOMPARE(form.TreeViewItems->topLevelItem(0)->text(0), QString("USA (United States)"));
    QCOMPARE(form.TreeViewItems->topLevelItem(1)->text(0), QString("Germany"));
    QTreeWidgetItem* world = form.TreeViewTrees->topLevelItem(0);
    QCOMPARE(form.TreeViewTrees->topLevelItemCount(), 2);
    QCOMPARE(world->child(0)->child(0)->text(0), QString("Germany"));
    QCOMPARE(form.TreeViewTrees->topLevelItem(1)->child(0)->text(0), QString("Orphan"));
    form.EditItemsFind->setText("  ger ");
    form.ReloadItems();
    QCOMPARE(w.Host.Server.Take().at(0).at(2), std::string("FIND=ger"));
    // Sums of the tree give tree groups, its items and the items list item groups, the
    // filters filter groups.
    QVERIFY(form.AddSource(1, world->child(0)));
    QVERIFY(form.AddSource(0, form.TreeViewItems->topLevelItem(0)));
    QVERIFY(form.AddSource(1, world->child(0)->child(0)));
    QVERIFY(form.AddSource(2, form.TreeViewFilters->topLevelItem(0)));
    QVERIFY(!form.AddSource(0, form.TreeViewItems->topLevelItem(0)));
    const QVariantList groups{QVariantMap{{"Filter", "FilterRegion"}},
                              QVariantMap{{"Dimension", "Region"}, {"Tree", "Areas"}, {"Item", "Europe"}},
                              QVariantMap{{"Dimension", "Region"}, {"Item", "Germany"}},
                              QVariantMap{{"Dimension", "Region"}, {"Item", "USA"}}};
    QCOMPARE(form.Groups(), groups);
    Shoot(form, "groups-editor");
    // A dimension the table does not hold: nothing is asked, the views are empty.
    form.ChooseDimension("Product");
    QVERIFY(w.Host.Server.Take().empty());
    QCOMPARE(form.TreeViewItems->topLevelItemCount(), 0);
    QCOMPARE(form.LabelDimension->text(), QString());
  }

  // The view filter editor keeps only rows of known fields and operators and writes its rows
  // as the table's view filter, which narrows the rows without a request.
  void viewFilterEditorWritesTheViewFilter() {
    TWorld w;
    TIntTable* table = w.Channels();
    table->SetValue("ViewFilter", QStringList{"Nope\tEqual\tX", "Channel\tBogus\tY", "Channel\tNot equal\tShop"});
    TEditorViewFilterForm form;
    form.LoadTable(table);
    QCOMPARE(form.GridFilters->topLevelItemCount(), 1);
    QCOMPARE(form.Lines(), QStringList{"Channel\tNot equal\tShop"});
    form.NewRow();
    auto* field = qobject_cast<QComboBox*>(form.GridFilters->itemWidget(form.GridFilters->topLevelItem(1), 0));
    auto* value = qobject_cast<QLineEdit*>(form.GridFilters->itemWidget(form.GridFilters->topLevelItem(1), 2));
    QVERIFY(field && value);
    field->setCurrentText("Region");
    value->setText("North");  // a dimension compares its caption
    Shoot(form, "view-filter-editor");
    w.Frame->SetModified(false);
    form.ButtonOKClick();
    QCOMPARE(table->Value("ViewFilter").toStringList(),
             (QStringList{"Channel\tNot equal\tShop", "Region\tEqual\tNorth"}));
    QVERIFY(w.Frame->Modified());
    QVERIFY(w.Host.Server.Take().empty());
    QCOMPARE(table->Model().rowCount(), 1);
  }

  // The tree and spark grid editors add columns and value items to their component, which the
  // lists show at once, and mark the worksheet modified.
  void treeAndSparkEditorsAdd() {
    TWorld w;
    TIntTree* tree = w.Areas();
    auto* spark = w.Make<TIntSpark>("TIntSpark");
    spark->SetValue("Table", "Sales");
    spark->AddColumn("Month", "");
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpPresenter, prompt);
    inspector::TWorkInspector inspector(PresenterGui(), host);
    TEditorTreeForm trees(inspector);
    trees.LoadTree(tree);
    const int columns = trees.List(TEditorTreeForm::tlColumns).List->count();
    w.Frame->SetModified(false);
    trees.NewColumn(client::fkDouble, client::fcSum, "Quantity");
    QCOMPARE(trees.List(TEditorTreeForm::tlColumns).List->count(), columns + 1);
    QCOMPARE(tree->Columns().back()->Value("FieldCaption").toString(), QString("Quantity"));
    QVERIFY(w.Frame->Modified());
    TEditorSparkForm sparks(inspector);
    sparks.LoadSpark(spark);
    QCOMPARE(sparks.List(TEditorSparkForm::tlValues).List->count(), 0);
    w.Frame->SetModified(false);
    sparks.NewValue(client::fcSum, "Revenue");
    sparks.NewColumn("Region");
    QCOMPARE(sparks.List(TEditorSparkForm::tlValues).List->count(), 1);
    QCOMPARE(sparks.List(TEditorSparkForm::tlColumns).List->count(), 2);
    QCOMPARE(spark->Values().size(), 1);
    QVERIFY(w.Frame->Modified());
    Shoot(sparks, "spark-editor");
    // A shown editor is the open one of its component, and of no other; a hidden one of none.
    trees.show();
    sparks.show();
    QCOMPARE(OpenedEditor<TEditorTreeForm>(tree), &trees);
    QCOMPARE(OpenedEditor<TEditorSparkForm>(spark), &sparks);
    QCOMPARE(OpenedEditor<TEditorTreeForm>(spark), nullptr);
    QCOMPARE(OpenedEditor<TEditorSparkForm>(tree), nullptr);
    QCOMPARE(OpenedEditor<TEditorTableForm>(tree), nullptr);
    trees.hide();
    QCOMPARE(OpenedEditor<TEditorTreeForm>(tree), nullptr);
  }

  // A move in the table editor moves the column and marks the worksheet modified: the new
  // order would otherwise be lost on closing.
  void tableEditorMovesMarkTheWorksheetModified() {
    TWorld w;
    TIntTable* table = w.Channels();
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpPresenter, prompt);
    inspector::TWorkInspector inspector(PresenterGui(), host);
    TEditorTableForm editor(inspector);
    editor.LoadTable(table);
    QCOMPARE(editor.List(TEditorTableForm::tlColumns).List->count(), 4);
    editor.List(TEditorTableForm::tlColumns).List->setCurrentRow(0);
    w.Frame->SetModified(false);
    editor.MoveSelected(TEditorTableForm::tlColumns, 2);
    QCOMPARE(table->TableColumns()[1]->FieldCaption(), QString("Region"));
    QVERIFY(w.Frame->Modified());
    QCOMPARE(editor.List(TEditorTableForm::tlColumns).List->currentRow(), 1);
    Shoot(editor, "table-editor");
  }

  void goldenWorksheetRoundTrips() {
    const QString golden = ReadText(ZELQ_SOURCE_DIR "/tests/data/worksheets/presenter/DataViews.txt");
    QVERIFY(!golden.isEmpty());
    auto frame = Worksheet(golden);
    frame->SetName(golden.section(' ', 1, 1).section(':', 0, 0));
    QCOMPARE(frame->ToText(), golden);
    // Read, the stored Active connects nothing; the components are the data views' classes.
    QVERIFY(qobject_cast<TIntTable*>(frame->FindComponent("TableSales")));
    QVERIFY(!static_cast<TIntTable*>(frame->FindComponent("TableSales"))->IsActive());
    QVERIFY(qobject_cast<TIntTree*>(frame->FindComponent("TreeSales")));
    QVERIFY(qobject_cast<TIntSpark*>(frame->FindComponent("SparkSales")));
  }

  // ---- prints and pictures ----

  void printsAndPictures() {
    TWorld w;
    TIntTable* table = w.Channels();
    table->SetValue("PrinterCaption", "Sales by channel");
    TFakeFilter* region = w.Filter("FilterRegion", "Region");
    region->Selection = {"N=North"};
    ChangeValue(*table, "Filters", QVariantList{QVariantMap{{"Name", "FilterRegion"}}});
    QCOMPARE(PrintFilterLines(*table), QStringList{"Region: North"});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("table.pdf");
    qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
    QVERIFY(table->Print(false));
    QCOMPARE(PdfPages(pdf), 1);
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdf, Pictures() + "/table-print"});
    // Rows that exactly fill the first page are followed by a page of the head alone.
    auto source = PageSource(*table);
    int fill = 0;
    TWorld v;
    TIntTable* t = v.Channels();
    for (int rows = 1; rows < 400 && fill == 0; ++rows) {
      TReplyTable many = ChannelsReply();
      many.Rows.clear();
      for (int r = 0; r < rows; ++r)
        many.Rows.push_back({std::string("N=North"), std::string("Web"), double(r), double(r)});
      v.Host.Server.Answer("^CONSOLIDATE RECORDS$", many);
      t->Connect();
      const QString file = dir.filePath(QString("rows%1.pdf").arg(rows));
      qputenv("ZELQ_PRINT_TO", file.toUtf8());
      QVERIFY(t->Print(false));
      if (PdfPages(file) == 2) fill = rows;
    }
    QVERIFY(fill > 1);
    QCOMPARE(PdfPages(dir.filePath(QString("rows%1.pdf").arg(fill - 1))), 1);
    qunsetenv("ZELQ_PRINT_TO");
    // The picture: as wide as the columns, blank rows at the bottom cut off.
    QImage image;
    QVERIFY(RenderPicture(*table, image));
    int width = 0;
    for (int x : table->ColumnWidths(0)) width += x;
    QCOMPARE(image.width(), width);
    const QImage last = image.copy(0, image.height() - 1, image.width(), 1);
    bool ink = false;
    for (int x = 0; x < last.width(); ++x) ink = ink || last.pixel(x, 0) != qRgb(255, 255, 255);
    QVERIFY(ink);
    const QString jpeg = dir.filePath("share.jpg");
    DataHost().SaveFileName = [jpeg](const QString& iProposal, const QString& iFilter) {
      return iProposal == "Sales by channel" && iFilter == "JPEG File (*.jpg)" ? jpeg : QString();
    };
    QVERIFY(table->SharePicture());
    QImage shared(jpeg);
    QCOMPARE(shared.size(), image.size());
    image.save(Pictures() + "/table-share.png");
    // An oversized picture is refused by the message, nothing saved.
    TReplyTable huge = ChannelsReply();
    huge.Rows.assign(6000, {std::string("N=North"), std::string("Web"), 1.0, 1.0});
    v.Host.Server.Answer("^CONSOLIDATE RECORDS$", huge);
    t->Connect();
    v.Host.Prompt.Messages.clear();
    DataHost().SaveFileName = [](const QString&, const QString&) { return QString("/nonexistent/never.jpg"); };
    QVERIFY(!t->SharePicture());
    QCOMPARE(v.Host.Prompt.Messages.size(), 1);
    QVERIFY(v.Host.Prompt.Messages[0].startsWith("The picture is too large"));
  }

  // ---- the grids ----

  void gridsShowTheirComponents() {
    TWorld w;
    TIntTable* table = w.Channels();
    ChangeValue(*table->Column(0), "IsGroup", true);
    ChangeValue(*table->Column(2), "IsSum", true);
    ChangeValue(*table->Column(3), "Layout", "clPercentPositive");
    TComponentGrid grid(*table, nullptr);
    grid.resize(520, 260);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    Shoot(grid, "table-grid");
    QCOMPARE(grid.model()->rowCount(), 7);
    TIntTree* tree = w.Areas();
    tree->SetValue("Active", true);
    TComponentGrid treeGrid(*tree, nullptr);
    treeGrid.resize(400, 200);
    treeGrid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&treeGrid));
    Shoot(treeGrid, "tree-grid");
    // A rebuilt grid shows the component's place again.
    table->SetGridPlace(0, 3);
    TComponentGrid again(*table, nullptr);
    QCOMPARE(again.currentIndex().row(), 3);
  }

  // A button's action aimed at a table by its name reaches the table's own windows, picture
  // and grid: the drill-down fills the column's filter, the customize and input windows open
  // (the phone's, which do not wait), the picture is saved, the grid moves by 0.9 of the page
  // it shows, the dimension column takes the new dimension and the query reruns.
  void buttonActionsReachTheTable() {
    TWorld w;
    TReplyTable many = ChannelsReply();
    many.Rows.clear();
    for (int r = 0; r < 200; ++r)
      many.Rows.push_back({std::string("N=North"), std::string("Web"), double(r), double(r)});
    TIntTable* table = w.Channels();
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$", many);
    table->Connect();
    table->SetValue("ColumnAutoWidth", false);
    for (TIntTableColumn* c : table->TableColumns()) c->SetValue("ColumnWidth", 150.0);
    w.Host.Server.Answer("^SHOW TABLE FIELDS$",
                         {{{"Kind", "String"}, {"Name", "String"}, {"Group", "String"}, {"Fixed", "String"}},
                          {{std::string("Dimension"), std::string("Region"), std::string(""), std::string("False")}}});
    auto* button = w.Make<model::TComponent>("TIntButton");
    QVERIFY(button);
    button->SetName("Button1");
    TPresenterActions host(w.Host);
    TComponentGrid grid(*table, nullptr);
    grid.resize(300, 240);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(table->GridSize(), grid.viewport()->size());
    QVERIFY(grid.horizontalScrollBar()->maximum() > 0);
    DataHost().Phone = true;
    auto shown = [](const char* iClass) {
      for (QWidget* t : QApplication::topLevelWidgets())
        if (t->inherits(iClass) && t->isVisible()) return QPointer<QWidget>(t);
      return QPointer<QWidget>();
    };
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("button.jpg");
    DataHost().SaveFileName = [jpeg](const QString&, const QString&) { return jpeg; };
    const QSize page = grid.viewport()->size();
    const int rows = int(std::lround(0.9 * page.height())) / grid.rowHeight(0);
    const int across = std::min(grid.horizontalScrollBar()->maximum(), int(std::lround(0.9 * page.width())));
    TFakeFilter* region = w.Filter("FilterRegion", "Region");
    region->Selection = {"S=South"};
    table->Column(0)->SetValue("DrilldownFilter", "FilterRegion");
    table->SetGridPlace(0, 0);
    struct TCase {
      const char* Action;
      const char* Parameter2;
      std::function<bool()> Effect;
    };
    const std::vector<TCase> cases = {
        {"baDrilldown", "", [&] { return region->Selection == QStringList{"N=North"}; }},
        {"baCustomize", "", [&] { return !shown("zelq::presenter::TAppTableForm").isNull(); }},
        {"baInput", "", [&] { return !shown("zelq::presenter::TAppInputForm").isNull(); }},
        {"baShare", "", [&] { return QImage(jpeg).width() > 0; }},
        {"baScrollDown", "", [&] { return grid.TopRow() == rows && table->TopRow() == rows; }},
        {"baScrollUp", "", [&] { return grid.TopRow() == 0 && table->TopRow() == 0; }},
        {"baScrollRight", "", [&] { return grid.horizontalScrollBar()->value() == across; }},
        {"baScrollLeft", "", [&] { return grid.horizontalScrollBar()->value() == 0; }},
        {"baDimension", "Product",
         [&] {
           const auto sent = w.Host.Server.Take();
           return table->Column(0)->Field() == "Product" && !sent.empty() && sent.back()[0] == "CONSOLIDATE RECORDS";
         }},
    };
    for (const TCase& c : cases) {
      components::RunButtonAction(host, *button, c.Action, "TableSales", c.Parameter2);
      QVERIFY2(c.Effect(), c.Action);
    }
    for (const char* form : {"zelq::presenter::TAppTableForm", "zelq::presenter::TAppInputForm"})
      if (QPointer<QWidget> f = shown(form)) f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Aimed at nothing: nothing moves.
    components::RunButtonAction(host, *button, "baScrollDown", "NoTable", "");
    QCOMPARE(table->TopRow(), 0);
    // A spark grid's two dimensions: its chart column's and its row column's.
    auto* spark = w.Make<TIntSpark>("TIntSpark");
    spark->SetName("SparkSales");
    spark->SetValue("Table", "Sales");
    spark->AddColumn("Month", "");
    spark->AddColumn("Region", "");
    spark->Column(0)->SetValue("Chart", true);
    spark->AddValue(client::fkDouble, client::fcSum, "Quantity", "");
    spark->SetValue("Active", true);
    w.Host.Server.Take();
    const std::vector<std::tuple<const char*, const char*, int>> sparkCases = {{"baSparkDimension", "Week", 0},
                                                                               {"baDimension", "Channel", 1}};
    for (const auto& [action, dimension, column] : sparkCases) {
      components::RunButtonAction(host, *button, action, "SparkSales", dimension);
      QCOMPARE(spark->Column(column)->Field(), QString(dimension));
      const auto sent = w.Host.Server.Take();
      QCOMPARE(sent.size(), std::size_t(1));
      QVERIFY(std::count(sent[0].begin(), sent[0].end(),
                         "DIMENSION=[" + std::string(dimension) + "].[" + dimension + "].[]") == 1);
    }
  }
};

QTEST_MAIN(DataViewsTest)
#include "DataViewsTest.moc"
