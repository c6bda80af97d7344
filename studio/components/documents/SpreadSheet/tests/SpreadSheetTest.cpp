// The studio's spreadsheet on a worksheet of data doubles: the program's own functions and their
// cache, refresh and activation, bound ranges following the record counts, the XCOMMENT
// comments, references, pictures, the frozen copy, the file form, the printed pages and the
// painted view.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "SpreadSheet/SpreadSheet.h"
#include "SpreadSheet/SpreadSheetPrint.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/sheet/BookData.h"
#include "zelq/sheetio/SheetIO.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;

namespace {

// A formula written with ` for its quotes.
QString F(const char* iText) { return QString(iText).replace('`', '"'); }

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// A data component of fixed records (Region, Sales); every question it is asked is logged.
class TRecords : public TComponent, public IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource)
public:
  using TComponent::TComponent;
  std::vector<std::pair<std::string, double>> Rows{{"North", 10}, {"South", 20}, {"East", 30}};
  mutable QStringList Asked;
  client::TValue DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override {
    Asked << QString("value %1 %2 %3 %4").arg(int(iKind)).arg(iField, iFilters.join('|')).arg(iUseName);
    if (iKind == client::dkCount) return std::int32_t(Rows.size());
    if (iField == "Sales") return 1234.5;
    return std::string("#FieldNotFound: ") + iField.toStdString();
  }
  client::TValue DirectRecord(const QString& iField, int iRecord) const override {
    Asked << QString("record %1 %2").arg(iField).arg(iRecord);
    if (iRecord < 0 || iRecord >= int(Rows.size()))
      return std::string("#InvalidNumber: ") + std::to_string(iRecord + 1);
    if (iField == "Region") return Rows[std::size_t(iRecord)].first;
    return Rows[std::size_t(iRecord)].second;
  }
  client::TValue DirectRecordCount() const override {
    Asked << "count";
    return std::int32_t(Rows.size());
  }
  QStringList DirectFields(const QStringList&) const override { return {}; }
  QString DirectTable() const override { return {}; }
  QStringList Opened;
  void OpenDirect(TDirectTarget iTarget, const QString& iSender, int iX, int iY) override {
    Opened << QString("%1 %2 %3,%4").arg(int(iTarget)).arg(iSender).arg(iX).arg(iY);
  }
};

class TSelection : public TComponent, public IFilter {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IFilter)
public:
  using TComponent::TComponent;
  QString Text = "North, South";
  mutable int Asked = 0;
  TFilterKind FilterKind() const override { return fkItemsFilter; }
  QString FilterReference() const override { return "Region"; }
  QString FilterDimension() const override { return "Region"; }
  QString QueryLine() const override { return {}; }
  bool ItemsText(bool, QString& oText) const override {
    ++Asked;
    oText = Text;
    return true;
  }
};

// What a page drew as text: each text item with where its baseline starts (in the page's
// pixels), its pen and its font.
struct TDrawnText {
  QString Text;
  QPointF At;
  QColor Color;
  bool Bold, Underline;
};

// A device that keeps the texts painted on it and nothing else.
class TTextRecorder : public QPaintDevice {
public:
  std::vector<TDrawnText> Texts;
  TTextRecorder() : FEngine(*this) {}
  QPaintEngine* paintEngine() const override { return &FEngine; }

protected:
  int metric(PaintDeviceMetric iMetric) const override {
    switch (iMetric) {
      case PdmWidth:
      case PdmHeight: return 4000;
      case PdmWidthMM:
      case PdmHeightMM: return 1000;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      default: return 0;
    }
  }

private:
  class TEngine : public QPaintEngine {
  public:
    explicit TEngine(TTextRecorder& iOwner) : QPaintEngine(AllFeatures), FOwner(iOwner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& iState) override {
      if (iState.state() & DirtyPen) FPen = iState.pen();
      if (iState.state() & DirtyTransform) FWorld = iState.transform();
    }
    // The defaults of the shapes call one another: each is left undrawn here.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawTextItem(const QPointF& iAt, const QTextItem& iItem) override {
      FOwner.Texts.push_back({iItem.text(), FWorld.map(iAt), FPen.color(), iItem.font().bold(),
                              iItem.font().underline() || (iItem.renderFlags() & QTextItem::Underline)});
    }
    Type type() const override { return User; }

  private:
    TTextRecorder& FOwner;
    QPen FPen;
    QTransform FWorld;
  };
  mutable TEngine FEngine;
};

std::vector<TDrawnText> PageTexts(const TSheetPageSource& iPages, int iPage) {
  TTextRecorder recorder;
  QPainter p(&recorder);
  iPages.PaintPage(p, iPage);
  p.end();
  return recorder.Texts;
}

QImage PageImage(const TSheetPageSource& iPages, int iPage) {
  const QSizeF size = iPages.PageSize(iPage);
  QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())), QImage::Format_RGB32);
  image.fill(Qt::magenta);  // whatever the page leaves unpainted stands out
  QPainter p(&image);
  iPages.PaintPage(p, iPage);
  p.end();
  return image;
}

// The pixels of a part of a picture within a small distance of a colour.
int ColourPixels(const QImage& iImage, const QRect& iPart, const QColor& iColor) {
  int n = 0;
  const QRect part = iPart & iImage.rect();
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) {
      const QColor p = iImage.pixelColor(x, y);
      n +=
          std::abs(p.red() - iColor.red()) + std::abs(p.green() - iColor.green()) + std::abs(p.blue() - iColor.blue()) <
          12;
    }
  return n;
}

// A PNG of one colour.
std::string FlatPng(const QColor& iColor) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(iColor);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

const TComponentClass& ClassOf(const QString& iName, const QString& iOptions = "ioData,ioDropToSpreadSheet") {
  static std::map<QString, TComponentClass> classes;
  auto it = classes.find(iName);
  if (it == classes.end()) {
    TComponentClass k{iName, iName, iOptions, {}, nullptr};
    it = classes.emplace(iName, k).first;
  }
  return it->second;
}

struct TWorksheet {
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TRecords* Table = nullptr;  // a table view
  TRecords* Tree = nullptr;
  TRecords* Value = nullptr;  // answers values, has no records
  TSelection* Filter = nullptr;
  TIntSpreadSheet* Sheet = nullptr;
  TWorksheet() {
    Table = new TRecords(ClassOf("TIntTableView"), Frame.get());
    Table->setObjectName("View");
    Tree = new TRecords(ClassOf("TIntTree"), Frame.get());
    Tree->setObjectName("Tree");
    Value = new TRecords(ClassOf("TIntValue"), Frame.get());
    Value->setObjectName("Value");
    Filter = new TSelection(ClassOf("TIntItemsFilter"), Frame.get());
    Filter->setObjectName("Regions");
    Frame->CreateComponent("TIntLabel", *Frame, "Label");
    Sheet = qobject_cast<TIntSpreadSheet*>(Frame->CreateComponent("TIntSpreadSheet", *Frame, "Sheet"));
  }
  sheet::TWorkbook& Book() { return Sheet->Book(); }
  QString Shown(const char* iCell, int iSheet = 0) {
    const auto a = sheet::ParseAreaA1(iCell);
    return sheetview::ShownText(Book().Value(iSheet, a->Top, a->Left), QLocale::c());
  }
  void Set(const char* iCell, const QString& iInput) {
    const auto a = sheet::ParseAreaA1(iCell);
    QVERIFY2(Book().SetInput(0, a->Top, a->Left, iInput.toStdString()), iCell);
  }
  void Refresh(const QString& iName) {
    TMessenger notice;
    notice.Kind = mkDirectRefresh;
    notice.Parameter1 = iName;
    Sheet->Messenger(notice);
  }
  void AskedNothing() {
    Table->Asked.clear();
    Tree->Asked.clear();
    Value->Asked.clear();
  }
  QString Reference(const char* iName) {
    const sheet::TName* n = Book().FindName(iName);
    return n ? QString::fromStdString(Book().NameReference(*n)) : QString("none");
  }
  QStringList Column(int iColumn, int iRows) {
    QStringList out;
    for (int r = 0; r < iRows; ++r) out << sheetview::ShownText(Book().Value(0, r, iColumn), QLocale::c());
    return out;
  }
};

}  // namespace

class SpreadSheetTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // Every function over the doubles: what the cell shows and what the component was asked.
  void ownFunctions_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("asked");  // "component: question"
    QTest::newRow("value, pairs by name") << F("=XVALUE(`View`;`Sales`;`Region`;`North`)") << "1234.5"
                                          << "View: value 1 Sales Region=North 1";
    QTest::newRow("format variant by caption") << F("=XVALUEFORMAT(`view`,`Sales`,`Region`,`North`)") << "1234.5"
                                               << "View: value 1 Sales Region=North 0";
    QTest::newRow("sum with an odd argument") << F("=XSUM(`View`;`Sales`;`Region`)") << "1234.5"
                                              << "View: value 2 Sales  1";
    QTest::newRow("count of all") << F("=XCOUNT(`View`)") << "3"
                                  << "View: value 3   1";
    QTest::newRow("count format with a pair") << F("=XCOUNTFORMAT(`View`;`Year`;2019)") << "3"
                                              << "View: value 3  Year=2019 0";
    QTest::newRow("sum format") << F("=XSUMFORMAT(`Value`;`Sales`)") << "1234.5"
                                << "Value: value 2 Sales  0";
    QTest::newRow("a tree takes one default line") << F("=XVALUE(`Tree`;`Sales`;`Year`;`2019`)") << "1234.5"
                                                   << "Tree: value 1 Sales Default=Year 1";
    QTest::newRow("the component's own marker") << F("=XVALUE(`View`;`Cost`)") << "#FieldNotFound: Cost"
                                                << "View: value 1 Cost  1";
    QTest::newRow("first record") << F("=XRECORD(`View`;`Region`;1)") << "North"
                                  << "View: record Region 0";
    QTest::newRow("record number as text") << F("=XRECORD(`View`;`Sales`;`3`)") << "30"
                                           << "View: record Sales 2";
    QTest::newRow("record number not a number") << F("=XRECORD(`View`;`Sales`;`x`)") << "#InvalidNumber: 0"
                                                << "View: record Sales -1";
    QTest::newRow("missing record number") << F("=XRECORD(`View`;`Sales`;)") << "#InvalidNumber: -1"
                                           << "View: record Sales -2";
    QTest::newRow("record count") << F("=XRECORDCOUNT(`Tree`)") << "3"
                                  << "Tree: count";
    QTest::newRow("records of a value") << F("=XRECORD(`Value`;`Sales`;1)") << "#Invalid: Value"
                                        << "";
    QTest::newRow("values of a filter") << F("=XVALUE(`Regions`;`Sales`)") << "#Invalid: Regions"
                                        << "";
    QTest::newRow("a filter's text") << F("=XTEXT(`Regions`)") << "North, South"
                                     << "";
    QTest::newRow("text of no filter") << F("=XTEXT(`View`)") << "#Invalid: View"
                                       << "";
    QTest::newRow("no such component") << F("=XVALUE(`Nobody`;`Sales`)") << "#NotFound: Nobody"
                                       << "";
    QTest::newRow("too few arguments") << F("=XVALUE(`View`)") << "#VALUE!"
                                       << "";
    QTest::newRow("too many arguments") << F("=XRECORDCOUNT(`View`;1)") << "#VALUE!"
                                        << "";
    QTest::newRow("comment gives its argument") << F("=XCOMMENT(2*3)") << "6"
                                                << "";
    QTest::newRow("a result in a formula") << F("=XVALUE(`View`;`Sales`)*2") << "2469"
                                           << "View: value 1 Sales  1";
  }
  void ownFunctions() {
    QFETCH(QString, formula);
    QFETCH(QString, shown);
    QFETCH(QString, asked);
    TWorksheet w;
    w.Set("B2", formula);
    QCOMPARE(w.Shown("B2"), shown);
    QStringList all;
    for (TRecords* r : {w.Table, w.Tree, w.Value})
      for (const QString& q : r->Asked) all << r->Name() + ": " + q;
    QCOMPARE(all.join(" / "), asked);
  }

  // A spreadsheet on no worksheet, and one on a worksheet being read.
  void resolutionOutsideAWorksheet() {
    TIntSpreadSheet alone(SpreadSheetClass(), nullptr);
    QVERIFY(alone.Book().SetInput(0, 0, 0, F("=XVALUE(`View`;`Sales`)").toStdString()));
    QCOMPARE(sheetview::ShownText(alone.Book().Value(0, 0, 0), QLocale::c()), QString("#NotFrame"));
    TWorksheet w;
    w.Frame->SetLoading(true);
    w.Set("A1", F("=XVALUE(`View`;`Sales`)"));
    QCOMPARE(w.Shown("A1"), QString());
    w.Refresh("View");  // ignored while the worksheet is read
    QCOMPARE(w.Shown("A1"), QString());
    w.Frame->SetLoading(false);
    w.Refresh("View");
    QCOMPARE(w.Shown("A1"), QString("1234.5"));
    // The editor's working copy asks the edited component's worksheet and shares its cache.
    TIntSpreadSheet copy(SpreadSheetClass(), nullptr);
    copy.SetEditorMode(true);
    copy.Source = w.Sheet;
    copy.CopyDocumentFrom(*w.Sheet);
    w.AskedNothing();
    QVERIFY(copy.Book().SetInput(0, 1, 0, F("=XVALUE(`VIEW`;`Sales`)").toStdString()));
    QCOMPARE(sheetview::ShownText(copy.Book().Value(0, 1, 0), QLocale::c()), QString("1234.5"));
    QCOMPARE(w.Table->Asked, QStringList());  // the entry the component made
    // Renamed, the component is no longer found under its old name; a new one of that name is.
    w.Table->setObjectName("Renamed");
    w.Refresh({});
    QCOMPARE(w.Shown("A1"), QString("#NotFound: View"));
    w.Value->setObjectName("View");
    w.Refresh({});
    QCOMPARE(w.Shown("A1"), QString("1234.5"));
    QCOMPARE(w.Value->Asked.size(), 1);
  }

  // The editor's copy in both directions: unchanged, the stored bytes stay; changed, the copy
  // back is one edit of the worksheet.
  void editorCopyBothWays() {
    TWorksheet w;
    const QByteArray stored = "ZELQBOOK 1\r\nSheet\tPlan\r\nCell\tA1\tn\t1.50\r\n";
    w.Sheet->SetValue("Data", stored);
    w.Sheet->AddDataset("Rows", "View");
    TIntSpreadSheet copy(SpreadSheetClass(), nullptr);
    copy.SetEditorMode(true);
    copy.Source = w.Sheet;
    copy.CopyDocumentFrom(*w.Sheet);
    QCOMPARE(copy.Datasets(), QStringList{"Rows=View"});
    QCOMPARE(copy.Value("Data").toByteArray(), stored);
    const int undo = w.Frame->UndoCount();
    w.Sheet->CopyDocumentFrom(copy);
    QCOMPARE(w.Sheet->Value("Data").toByteArray(), stored);
    QVERIFY(copy.Book().SetInput(0, 1, 0, "=A1*2"));
    copy.BookChanged();
    w.Sheet->CopyDocumentFrom(copy);
    QCOMPARE(w.Shown("A2"), QString("3"));
    QVERIFY(w.Sheet->Value("Data").toByteArray().contains("Cell\tA2\tf\t=A1*2"));
    QCOMPARE(w.Frame->UndoCount(), undo + 1);
  }

  // Answers are cached by key (any case) until their component refreshes; a filter's text
  // never survives a refresh; a refresh without a name drops everything.
  void cacheLivesUntilItsComponentRefreshes() {
    TWorksheet w;
    w.Set("A1", F("=XVALUE(`View`;`Sales`)"));
    w.Set("A2", F("=xvalue(`VIEW`;`sales`)"));
    w.Set("A3", F("=XRECORDCOUNT(`Tree`)"));
    w.Set("A4", F("=XTEXT(`Regions`)"));
    QCOMPARE(w.Table->Asked.size(), 1);
    QCOMPARE(w.Filter->Asked, 1);
    w.AskedNothing();
    w.Filter->Text = "East";
    w.Refresh("Tree");
    QCOMPARE(w.Table->Asked, QStringList());
    QCOMPARE(w.Tree->Asked, QStringList{"count"});
    QCOMPARE(w.Shown("A4"), QString("East"));
    w.AskedNothing();
    w.Refresh("view");
    QCOMPARE(w.Table->Asked.size(), 1);
    QCOMPARE(w.Tree->Asked, QStringList());
    w.AskedNothing();
    w.Refresh({});
    QCOMPARE(w.Table->Asked.size(), 1);
    QCOMPARE(w.Tree->Asked, QStringList{"count"});
  }

  // Notices missed while inactive make one refresh on activation; none, nothing.
  void activation() {
    TWorksheet w;
    w.Set("A1", F("=XRECORDCOUNT(`View`)"));
    w.Sheet->SetActive(false);
    for (int i = 0; i < 10; ++i) w.Refresh("View");
    QCOMPARE(w.Sheet->PendingRefreshes(), 10);
    w.AskedNothing();
    w.Sheet->SetActive(true);
    QCOMPARE(w.Sheet->PendingRefreshes(), 0);
    QCOMPARE(w.Table->Asked, QStringList{"count"});
    w.AskedNothing();
    w.Sheet->SetActive(false);
    w.Sheet->SetActive(true);
    QVERIFY(w.Sheet->Active());
    QCOMPARE(w.Table->Asked, QStringList());
  }

  // A bound range: numbered rows with the template row's cells cloned, shrunk before it grows,
  // the cells below following, those beside it staying; 0 or 1 records the template row alone.
  void boundRangesFollowTheRecords() {
    TWorksheet w;
    w.Set("A1", "#");
    w.Set("B1", "Region");
    w.Set("A2", "x");
    w.Set("B2", F("=XRECORD(`View`;`Region`;A2)"));
    w.Set("C2", F("=XRECORD(`View`;`Sales`;A2)"));
    w.Set("D2", "=C2*2");
    w.Set("B3", "=SUM(C2:C2)");
    w.Set("E3", "beside");
    QCOMPARE(w.Book().AddName("Sales", "=Sheet1!$A$2:$D$2"), sheet::TNameResult::Ok);
    w.Sheet->AddDataset("Sales", "View");
    QCOMPARE(w.Sheet->DatasetByName("sales"), QString("View"));
    w.Sheet->UpdateDatasets();
    w.Book().RecalculateAll();
    QCOMPARE(w.Reference("Sales"), QString("='Sheet1'!$A$2:$D$4"));
    QCOMPARE(w.Column(0, 5), (QStringList{"#", "1", "2", "3", ""}));
    // The new rows share the template's formula and still write their own text.
    QVERIFY(w.Book().HasSharedFormula(0, 3, 2));
    QCOMPARE(QString::fromStdString(w.Book().FormulaText(0, 3, 2)),
             QString::fromStdString(w.Book().FormulaText(0, 1, 2)).replace("A2", "A4"));
    // Cells below the range move down; a formula over the template row alone stays so.
    QCOMPARE(w.Column(1, 6), (QStringList{"Region", "North", "South", "East", "10", ""}));
    QCOMPARE(w.Column(3, 5), (QStringList{"", "20", "40", "60", ""}));
    QCOMPARE(w.Shown("E3"), QString("beside"));
    QCOMPARE(QString::fromStdString(w.Book().FormulaText(0, 4, 1)), QString("=SUM(C2:C2)"));
    // Fewer records: closed, then opened to the new count.
    w.Table->Rows.pop_back();
    w.Refresh("View");
    QCOMPARE(w.Reference("Sales"), QString("='Sheet1'!$A$2:$D$3"));
    QCOMPARE(w.Column(1, 5), (QStringList{"Region", "North", "South", "10", ""}));
    for (std::size_t n : {1u, 0u}) {
      w.Table->Rows.resize(n);
      w.Refresh("View");
      QCOMPARE(w.Reference("Sales"), QString("='Sheet1'!$A$2:$D$2"));
      QCOMPARE(w.Shown("A2"), QString("1"));  // the number of the last opening stays
      QCOMPARE(w.Shown("B3"), n ? QString("10") : QString("0"));
    }
  }

  // Bindings to components that are gone stay untouched by updates and go with CheckDatasets;
  // a growth that would push a cell off the sheet leaves the range closed.
  void bindingsWithoutTheirComponent() {
    TWorksheet w;
    w.Set("A1", "1");
    QCOMPARE(w.Book().AddName("One", "=Sheet1!$A$1:$B$1"), sheet::TNameResult::Ok);
    QCOMPARE(w.Book().AddName("Two", "=Sheet1!$C$1:$D$1"), sheet::TNameResult::Ok);
    QCOMPARE(w.Book().AddName("Three", "=Sheet1!$E$1:$F$1"), sheet::TNameResult::Ok);
    w.Sheet->AddDataset("One", "Gone");
    w.Sheet->AddDataset("Two", "Tree");
    w.Sheet->AddDataset("Three", "Label");
    w.Sheet->UpdateDatasets();
    QCOMPARE(w.Reference("One"), QString("='Sheet1'!$A$1:$B$1"));
    QCOMPARE(w.Reference("Two"), QString("='Sheet1'!$C$1:$D$3"));
    w.Sheet->CheckDatasets();
    QCOMPARE(w.Sheet->Datasets(), QStringList{"Two=Tree"});
    w.Sheet->DeleteName("Two");
    QCOMPARE(w.Reference("Two"), QString("none"));
    QCOMPARE(w.Sheet->Datasets(), QStringList());
    QCOMPARE(w.Shown("C2"), QString());  // closed before it went
    // At the foot of the sheet.
    w.Set("G1048576", "last");
    QCOMPARE(w.Book().AddName("Foot", "=Sheet1!$G$1048575:$H$1048575"), sheet::TNameResult::Ok);
    w.Sheet->AddDataset("Foot", "View");
    w.Sheet->UpdateDatasets();
    QCOMPARE(w.Reference("Foot"), QString("='Sheet1'!$G$1048575:$H$1048575"));
    QCOMPARE(w.Shown("G1048576"), QString("last"));
  }

  // An XCOMMENT cell gives the cell to its left a hidden comment of its text, or takes it away.
  void commentsFromTheirFunction() {
    TWorksheet w;
    w.Set("A1", "Sales");
    w.Set("B1", F("=XCOMMENT(`Sum of `&XTEXT(`Regions`))"));
    w.Set("C1", F("=XCOMMENT(``)"));
    w.Set("A2", F("=XCOMMENT(`first column`)"));
    w.Set("C2", F("=XCOMMENT(`left is empty`)"));
    sheet::TSheetExtras& x = w.Book().Sheet(0).Extras;
    x.Comments[{0, 1}] = {"old", true};
    x.Comments[{1, 1}] = {"old", true};
    w.Refresh({});
    QCOMPARE(x.Comments.size(), std::size_t(1));
    QCOMPARE(x.Comments.at({0, 0}).Text, std::string("Sum of North, South"));
    QVERIFY(!x.Comments.at({0, 0}).Visible);
  }

  // References: the sheet by caption (quoted or not), A1 or R1C1; #REF!, a missing "=" or "!",
  // an unknown sheet or area fail with every side -1.
  void references_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("area");  // sheet index and A1 area, empty: refused
    QTest::newRow("plain") << "=Sheet1!$A$2:$C$5"
                           << "0 A2:C5";
    QTest::newRow("quoted with a quote") << "='It''s'!B3"
                                         << "1 B3";
    QTest::newRow("any case, blanks") << "= IT'S !$b$1"
                                      << "1 B1";
    QTest::newRow("R1C1") << "=Sheet1!R2C1:R5C3"
                          << "0 A2:C5";
    QTest::newRow("whole columns") << "=Sheet1!$A:$C"
                                   << "0 A:C";
    QTest::newRow("deleted") << "=#REF!$A$1"
                             << "";
    QTest::newRow("no equals") << "Sheet1!A1"
                               << "";
    QTest::newRow("no sheet") << "=A1"
                              << "";
    QTest::newRow("unknown sheet") << "=Other!A1"
                                   << "";
    QTest::newRow("unreadable area") << "=Sheet1!A0"
                                     << "";
  }
  void references() {
    QFETCH(QString, text);
    QFETCH(QString, area);
    TWorksheet w;
    QVERIFY(w.Book().AddSheet("It's") == 1);
    int s = 7;
    sheet::TArea a;
    const bool read = w.Sheet->ParseReference(text, s, a);
    QCOMPARE(read, !area.isEmpty());
    if (!read) {
      QCOMPARE(s, -1);
      QCOMPARE(a.Top, -1);
      QCOMPARE(a.Right, -1);
      return;
    }
    QCOMPARE(QString("%1 %2").arg(s).arg(QString::fromStdString(sheet::AreaTextA1(a)).remove('$')), area);
    // Written back it reads as the same area.
    int again = -1;
    sheet::TArea b;
    QVERIFY(w.Sheet->ParseReference(w.Sheet->ReferenceText(s, a), again, b));
    QVERIFY(b.SameCells(a) && again == s);
  }

  // Pictures: whole columns are cut to the used rows first; more than 16384 cells are refused.
  void pictureAreas() {
    TWorksheet w;
    QApplication::processEvents();
    sheetview::TSheetView* view = MakeSpreadSheetView(*w.Sheet, nullptr);
    std::unique_ptr<QWidget> owner(view);
    w.Set("A100", "x");
    view->Focus(0, 0);
    view->ExtendTo(sheet::kLastRow, 1);  // whole columns A:B
    QVERIFY(w.Sheet->AddPictureContainer("Logo"));
    const sheet::TPicture& p = w.Book().Sheet(0).Extras.Pictures.back();
    QCOMPARE(QString::fromStdString(sheet::AreaTextA1(p.Area)), QString("A1:B100"));
    view->Focus(0, 0);
    view->ExtendTo(16384, 0);
    TRecordingPrompt prompt;
    DataHost().Prompt = &prompt;
    QVERIFY(!w.Sheet->AddPictureContainer("Too big"));
    DataHost().Prompt = nullptr;
    QCOMPARE(prompt.Messages, QStringList{"The selected area is too big."});
    // In German.
    ApplyStudioLanguage(0);
    DataHost().Prompt = &prompt;
    QVERIFY(!w.Sheet->AddPictureContainer("Too big"));
    DataHost().Prompt = nullptr;
    ApplyStudioLanguage(-1);
    QCOMPARE(prompt.Messages.last(), QString("Der ausgewählte Bereich ist zu groß."));
    QCOMPARE(w.Book().Sheet(0).Extras.Pictures.size(), std::size_t(1));
  }

  // Groups shown to a level, then all collapsed; lines outside groups stay as they are.
  void expandAndCollapse() {
    TWorksheet w;
    sheet::TSheet& s = w.Book().Sheet(0);
    for (const auto& [row, level] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 2}, {900000, 1}})
      s.Rows().SetLevel(row, std::uint8_t(level));
    s.Columns().SetLevel(4, 1);
    s.Rows().SetHidden(7, true);
    const auto hidden = [&s] {
      QString out;
      for (int row : {1, 2, 3, 7, 900000}) out += s.Rows().Hidden(row) ? 'h' : '-';
      return out + (s.Columns().Hidden(4) ? 'h' : '-');
    };
    w.Sheet->Collapse();
    QCOMPARE(hidden(), QString("hhhhhh"));
    w.Sheet->Expand(1);
    QCOMPARE(hidden(), QString("-hhh--"));
    w.Sheet->Expand(2);
    QCOMPARE(hidden(), QString("---h--"));
    // The component menu's entries, each after the one before it; a word that is no level
    // leaves the groups as they are.
    TRecordingDesignHost host;
    const std::pair<const char*, const char*> commands[] = {
        {"Collapse", "hhhhhh"}, {"Level1", "-hhh--"},   {"Level0", "hhhhhh"}, {"Expand", "---h--"},
        {"Level2", "---h--"},   {"Collapse", "hhhhhh"}, {"Level9", "---h--"}, {"Level0", "hhhhhh"},
    };
    for (const auto& [command, shown] : commands) {
      QVERIFY2(w.Sheet->DesignCommand(host, command), command);
      QVERIFY2(hidden() == shown, qPrintable(QString(command) + ": " + hidden()));
    }
    for (const char* word : {"Level", "Level-1", "LevelX", "Grow"}) {
      QVERIFY2(!w.Sheet->DesignCommand(host, word), word);
      QCOMPARE(hidden(), QString("hhhhhh"));
    }
  }

  // The frozen copy: formulas calling the program's functions, or showing errors, become their
  // values; the others stay.
  void frozenCopy() {
    TWorksheet w;
    w.Set("A1", "2");
    w.Set("A2", "=A1*3");
    w.Set("A3", F("=XVALUE(`View`;`Sales`)*2"));
    w.Set("A4", "=1/0");
    w.Set("A5", F("=XTEXT(`Regions`)"));
    w.Set("A6", F("=LEN(`xvalue(`)"));
    sheet::TWorkbook& frozen = w.Book();
    w.Sheet->FreezeOwnFunctions(frozen);
    QCOMPARE(QString::fromStdString(frozen.FormulaText(0, 1, 0)), QString("=A1*3"));
    QVERIFY(!frozen.HasFormula(0, 2, 0));
    QCOMPARE(frozen.Value(0, 2, 0), sheet::TValue(2469.0));
    QCOMPARE(frozen.Value(0, 3, 0), sheet::TValue("#DIV/0!"));
    QCOMPARE(frozen.Value(0, 4, 0), sheet::TValue("North, South"));
    QVERIFY(!frozen.HasFormula(0, 5, 0));  // its text holds the name and "("
  }

  // "Data": the bytes read are written back while the workbook is unchanged; a change writes
  // a fresh text as one edit of the worksheet; a text that is no workbook is kept as it is.
  void fileForm() {
    TWorksheet w;
    const QByteArray stored = "ZELQBOOK 1\r\nSheet\tSales\tZoom=100\r\nUnknown\trecord\r\nCell\tA1\tn\t1.50\r\n";
    w.Sheet->SetValue("Data", stored);
    QCOMPARE(w.Shown("A1"), QString("1.5"));
    QCOMPARE(QString::fromStdString(w.Book().Sheet(0).Caption()), QString("Sales"));
    w.Frame->SetModified(false);
    w.Sheet->BookChanged();
    QCOMPARE(w.Sheet->Value("Data").toByteArray(), stored);
    QVERIFY(!w.Frame->Modified());
    w.Set("B1", "=A1*2");
    w.Sheet->BookChanged();
    QVERIFY(w.Frame->Modified());
    const QByteArray fresh = w.Sheet->Value("Data").toByteArray();
    QVERIFY2(fresh.contains("Cell\tB1\tf\t=A1*2\r\n"), fresh.constData());
    // Through the worksheet's text and back.
    const QString text = w.Frame->ToText();
    QVERIFY2(text.contains("Data = {"), qPrintable(text));
    std::unique_ptr<TFrame> again = NewStudioFrame();
    QString error;
    QVERIFY2(again->FromText(text, &error), qPrintable(error));
    auto* sheet = qobject_cast<TIntSpreadSheet*>(again->FindComponent("Sheet"));
    QVERIFY(sheet);
    QCOMPARE(sheet->Value("Data").toByteArray(), fresh);
    QCOMPARE(sheetview::ShownText(sheet->Book().Value(0, 0, 1), QLocale::c()), QString("3"));
    // The doubles are real kinds there: the spreadsheet's block alone is compared.
    const auto block = [](const QString& iText) { return iText.mid(iText.indexOf("object Sheet:")); };
    QCOMPARE(block(again->ToText()), block(text));
    // No workbook: an empty one is shown, the bytes stay.
    sheet->SetValue("Data", QByteArray("not a workbook"));
    QCOMPARE(sheet->Book().SheetCount(), 1);
    QCOMPARE(sheet->Book().Sheet(0).CellCount(), std::size_t(0));
    QCOMPARE(sheet->Value("Data").toByteArray(), QByteArray("not a workbook"));
  }

  // A worksheet holding a spreadsheet of every kind of record is written as the golden file
  // says, and the golden file read and written again is the same bytes.
  void goldenFile() {
    std::unique_ptr<TFrame> frame = NewStudioFrame();
    TRecordingDesignHost host;
    auto* s = qobject_cast<TIntSpreadSheet*>(frame->CreateComponent("TIntSpreadSheet", *frame, "SpreadSheetSales"));
    s->Init(host);
    sheet::TWorkbook& b = s->Book();
    b.RenameSheet(0, "Sales");
    QVERIFY(b.AddSheet("Notes, 2024") == 1);
    sheet::TStyle money;
    money.Format = "#,##0.00";
    money.Bold = true;
    money.FillColor = 0xFFFFF2CCu;
    const std::uint32_t style = b.Styles().Intern(money);
    for (const auto& [cell, input] :
         std::vector<std::pair<const char*, const char*>>{{"A1", "Region"},
                                                          {"B1", "Amount"},
                                                          {"A2", "1"},
                                                          {"B2", "=XRECORD(\"View\";\"Amount\";A2)"},
                                                          {"C2", "=XCOMMENT(\"From the view\")"},
                                                          {"D1", "TRUE"},
                                                          {"D2", "#N/A"},
                                                          {"E1", "0.1"},
                                                          {"E2", "=SUM(B2:B2)*2"},
                                                          {"F1", "'=not a formula"},
                                                          {"G1", "tab\there"}}) {
      const auto a = sheet::ParseAreaA1(cell);
      QVERIFY(b.SetInput(0, a->Top, a->Left, input));
    }
    b.SetStyle(0, 1, 1, style);
    b.Sheet(0).Columns().SetSize(1, 120);
    b.Sheet(0).Rows().SetSize(0, 30);
    b.Sheet(0).Extras.Freeze = sheet::TCell{1, 0};
    b.Sheet(0).Merges().Add(sheet::ParseAreaA1("H1:I2").value());
    b.Sheet(0).Extras.Links[{0, 0}] = "https://example.org/sales";
    b.Sheet(1).Extras.Zoom = 150;
    QVERIFY(b.SetInput(1, 0, 0, "='Sales'!B2+1"));
    QCOMPARE(b.AddName("Rows", "=Sales!$A$2:$C$2"), sheet::TNameResult::Ok);
    QCOMPARE(b.AddName("Local", "='Notes, 2024'!$A$1", b.Sheet(1).Id()), sheet::TNameResult::Ok);
    s->AddDataset("Rows", "View");
    s->SetValue("PrinterCaption", "Sales");
    s->SetValue("Help", QStringList{"A workbook of the golden file"});
    s->UpdateComments();
    s->BookChanged();
    const QString path =
        QString(ZELQ_SOURCE_DIR) + "/studio/components/documents/SpreadSheet/tests/golden/SpreadSheet.txt";
    const QString written = frame->ToText();
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      QFile out(path);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(written.toUtf8());
    }
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QString golden = QString::fromUtf8(file.readAll());
    // The frame's own name is new each time; the rest is the golden file's.
    QCOMPARE(written.section("\r\n", 1), golden.section("\r\n", 1));
    std::unique_ptr<TFrame> again = NewStudioFrame();
    QString error;
    QVERIFY2(again->FromText(golden, &error), qPrintable(error));
    QCOMPARE(again->ToText().section("\r\n", 1), golden.section("\r\n", 1));
    auto* read = qobject_cast<TIntSpreadSheet*>(again->FindComponent("SpreadSheetSales"));
    QVERIFY(read);
    QCOMPARE(QString::fromStdString(sheet::WriteBookData(read->Book())).toUtf8(), read->Value("Data").toByteArray());
    QCOMPARE(read->Book().Sheet(0).Extras.Comments.at({1, 1}).Text, std::string("From the view"));
  }

  // The cell window's formula goes into the focused cell; a dropped filter writes its XTEXT; a
  // table opens its cell window; a locked worksheet takes nothing.
  void cellsFromOutside() {
    TWorksheet w;
    sheetview::TSheetView* view = MakeSpreadSheetView(*w.Sheet, nullptr);
    std::unique_ptr<QWidget> owner(view);
    view->Focus(2, 1);
    auto* writer = qobject_cast<ISheetCellWriter*>(w.Sheet);
    QVERIFY(writer);
    w.Frame->SetModified(false);
    writer->WriteFocusedCell(F("=XVALUEFORMAT(`View`;`Sales`;`Region`;`North`)"));
    QCOMPARE(w.Shown("B3"), QString("1234.5"));
    QVERIFY(w.Frame->Modified());
    view->Focus(0, 0);
    QVERIFY(w.Sheet->DropComponent(*w.Filter, {5, 6}));
    QCOMPARE(QString::fromStdString(w.Book().FormulaText(0, 0, 0)), QString(F("=XTEXT(`Regions`)")));
    QVERIFY(w.Sheet->DropComponent(*w.Table, {5, 6}));
    QCOMPARE(w.Table->Opened, QStringList{"2 Sheet 5,6"});
    TRecords plain(ClassOf("TIntPlain", "ioData"), w.Frame.get());
    QVERIFY(!w.Sheet->DropComponent(plain, {5, 6}));
  }

  // A component dragged over the sheet focuses the cell under the mouse, the view staying
  // where it was; let go, a filter's XTEXT goes into the cell under the drop point and a table's
  // cell window will write into that cell. What the sheet takes nothing of moves no focus.
  void dragOverAndDropFocusTheCellUnderTheMouse() {
    TWorksheet w;
    sheetview::TSheetView* view = MakeSpreadSheetView(*w.Sheet, nullptr);
    std::unique_ptr<QWidget> owner(view);
    view->resize(520, 320);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    view->ScrollTo(10, 2);
    view->FocusInPlace(10, 2);
    TRecords plain(ClassOf("TIntPlain", "ioData"), w.Frame.get());
    struct TCase {
      const char* What;
      TComponent* Dragged;
      QPoint At;
      bool Locked;
      sheet::TCell Focused;
    };
    const QPoint d14 = view->CellRect(13, 3).center();
    const TCase cases[] = {
        {"a filter over D14", w.Filter, d14, false, {13, 3}},
        {"a table over F12", w.Table, view->CellRect(11, 5).center(), false, {11, 5}},
        {"a kind it does not take", &plain, view->CellRect(15, 4).center(), false, {11, 5}},
        {"on a locked worksheet", w.Filter, d14, true, {11, 5}},
        {"over the column headers", w.Filter, QPoint(d14.x(), 2), false, {11, 5}},
    };
    for (const TCase& c : cases) {
      w.Frame->SetLocked(c.Locked);
      w.Sheet->DragOverComponent(*c.Dragged, c.At);
      QVERIFY2(view->Focused() == c.Focused, c.What);
      QVERIFY2(view->TopRow() == 10 && view->LeftColumn() == 2, c.What);
    }
    w.Frame->SetLocked(false);
    // Dropped on D14 after the last move focused F12.
    QVERIFY(w.Sheet->DropComponent(*w.Filter, d14));
    QVERIFY(view->Focused() == (sheet::TCell{13, 3}));
    QCOMPARE(QString::fromStdString(w.Book().FormulaText(0, 13, 3)), QString(F("=XTEXT(`Regions`)")));
    QVERIFY(!w.Book().HasFormula(0, 11, 5));
    QVERIFY(w.Sheet->DropComponent(*w.Table, view->CellRect(16, 2).center()));
    QVERIFY(view->Focused() == (sheet::TCell{16, 2}));
    QCOMPARE(w.Table->Opened.size(), 1);
    QVERIFY(view->TopRow() == 10 && view->LeftColumn() == 2);
    // The worksheet makes its widgets anew after the drop's edit: the new view goes on there.
    owner.reset();
    std::unique_ptr<QWidget> rebuilt(MakeSpreadSheetView(*w.Sheet, nullptr));
    auto* again = static_cast<sheetview::TSheetView*>(rebuilt.get());
    again->resize(520, 320);
    QVERIFY(again->Focused() == (sheet::TCell{16, 2}));
    QVERIFY(again->TopRow() == 10 && again->LeftColumn() == 2);
  }

  // The exports hold the program's functions as their values, the platform's formulas as
  // formulas; the PDF the shown values; an unwritable file is reported.
  void exportsAndPdf() {
    TWorksheet w;
    w.Set("A1", "Region");
    w.Set("B1", "Sales");
    w.Set("A2", F("=XRECORD(`View`;`Region`;1)"));
    w.Set("B2", F("=XRECORD(`View`;`Sales`;1)*2"));
    w.Set("C2", "=B2+1");
    w.Set("C3", "end");
    QTemporaryDir dir;
    QVERIFY(w.Sheet->Export(dir.filePath("s.csv")));
    QFile csv(dir.filePath("s.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    QVERIFY2(text.contains("Region") && text.contains("North") && text.contains("20") && text.contains("end"),
             qPrintable(text));
    QVERIFY(!text.contains("XRECORD"));
    QVERIFY(w.Sheet->Export(dir.filePath("s.xlsx")));
    sheet::TWorkbook read;
    std::string reason;
    QVERIFY2(sheetio::ImportFile(dir.filePath("s.xlsx").toStdString(), read, reason), reason.c_str());
    QVERIFY(!read.HasFormula(0, 1, 1));
    QCOMPARE(read.Value(0, 1, 1), sheet::TValue(20.0));
    QCOMPARE(read.Value(0, 1, 0), sheet::TValue("North"));
    QCOMPARE(QString::fromStdString(read.FormulaText(0, 1, 2)), QString("=B2+1"));
    QVERIFY(w.Book().HasFormula(0, 1, 1));  // the workbook keeps its own
    TRecordingPrompt prompt;
    DataHost().Prompt = &prompt;
    QVERIFY(!w.Sheet->Export(dir.filePath("missing/s.csv")));
    DataHost().Prompt = nullptr;
    QCOMPARE(prompt.Messages, QStringList{"Unable to export file \"" + dir.filePath("missing/s.csv") + "\"."});
    w.Sheet->SetValue("PrinterCaption", "Sales by region");
    QString error;
    QVERIFY2(w.Sheet->PDF(dir.filePath("s.pdf"), "Title=Sales", &error), qPrintable(error));
    QProcess pages;
    pages.start("pdftotext", {dir.filePath("s.pdf"), "-"});
    QVERIFY(pages.waitForFinished());
    const QString words = pages.readAllStandardOutput();
    QVERIFY2(words.contains("Sales by region") && words.contains("North") && words.contains("20"), qPrintable(words));
  }

  // Print shows the preview (headless: the file it would print) from the stored settings, keeps
  // the settings it closed with in Printer and counts as a change of the worksheet.
  void printGoesThroughThePreview() {
    TWorksheet w;
    w.Set("A1", "North");
    widgets::TPageSetup stored;
    stored.Orientation = widgets::TPageSetup::poPortrait;
    stored.Paper = "A5";
    stored.Header = "Regions";
    QVERIFY(w.Sheet->SetValue("Printer", QString::fromStdString(stored.ToText())));
    w.Frame->SetModified(false);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("printed.pdf");
    qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
    w.Sheet->PrintComponent(true);
    qunsetenv("ZELQ_PRINT_TO");
    QVERIFY(QFile::exists(pdf));
    QVERIFY(w.Frame->Modified());
    widgets::TPageSetup kept;
    QVERIFY(kept.FromText(w.Sheet->Value("Printer").toString().toStdString()));
    QVERIFY(kept == stored);
    QVERIFY(w.Sheet->PrintSetup() == stored);
  }

  // Printed and PDF pages show the cells as the sheet does: a matching rule's fill, font colour
  // and bold over the cell's own style, empty cells of a formula rule's area included.
  void printedPagesShowConditionalFormats() {
    TWorksheet w;
    w.Set("A1", "5");
    w.Set("A2", "50");
    w.Set("A3", "500");
    w.Set("D3", "end");
    sheet::TStyle blue;
    blue.FillColor = 0x0000FFu;
    w.Book().SetStyle(0, 0, 0, w.Book().Styles().Intern(blue));  // A1's own fill, no rule matches it
    auto addRule = [&](const char* iArea, sheet::TRuleKind iKind, const char* iOperand, std::uint32_t iFill,
                       std::uint32_t iFont, bool iBold) {
      sheet::TConditionalRule rule;
      rule.Area = *sheet::ParseAreaA1(iArea);
      rule.Kind = iKind;
      rule.Operator = sheet::TRuleOperator::Greater;
      rule.Operands.emplace_back();
      QVERIFY(w.Book().ParseRuleOperand(0, rule.Area, iOperand, rule.Operands.back()));
      rule.FillColor = iFill;
      rule.FontColor = iFont;
      rule.Bold = iBold;
      w.Book().Sheet(0).Rules.push_back(std::move(rule));
    };
    addRule("A1:A3", sheet::TRuleKind::Value, "10", 0x00B050u, 0xC00000u, true);
    addRule("C1:C3", sheet::TRuleKind::Formula, "=A1>100", 0xFFC000u, sheet::kNoColor, false);
    const auto pages = w.Sheet->PrintPages();
    const auto* sheetPages = dynamic_cast<const TSheetPageSource*>(pages.get());
    QVERIFY(sheetPages);
    struct TCellCase {
      int Row, Column;
      QColor Background, Text;
      bool Bold;
    };
    const QColor none, black(Qt::black);
    const TCellCase cases[] = {
        {0, 0, QColor(0, 0, 0xFF), black, false},                 // its own fill
        {1, 0, QColor(0, 0xB0, 0x50), QColor(0xC0, 0, 0), true},  // 50 > 10
        {2, 0, QColor(0, 0xB0, 0x50), QColor(0xC0, 0, 0), true},  // the rule over the own style
        {0, 2, none, black, false},                               // empty, A1 is not > 100
        {2, 2, QColor(0xFF, 0xC0, 0), black, false},              // empty, A3 is
        {2, 1, none, black, false},                               // outside every rule
    };
    auto textIn = [](const std::vector<TDrawnText>& iTexts, const QRectF& iCell) -> const TDrawnText* {
      for (const TDrawnText& t : iTexts)
        if (iCell.contains(t.At)) return &t;
      return nullptr;
    };
    const QImage picture = PageImage(*sheetPages, 0);
    const std::vector<TDrawnText> texts = PageTexts(*sheetPages, 0);
    for (const TCellCase& c : cases) {
      const QString at = QString::fromStdString(sheet::ColumnLetters(c.Column)) + QString::number(c.Row + 1);
      const QRectF cell = sheetPages->AreaRect(0, sheet::CellArea(c.Row, c.Column));
      const QRect inside = cell.toAlignedRect().adjusted(1, 1, -2, -2);
      const int area = inside.width() * inside.height();
      // A fill covers the cell but for its text; no fill leaves it white.
      QVERIFY2(ColourPixels(picture, inside, c.Background.isValid() ? c.Background : QColor(Qt::white)) > area / 2,
               qPrintable(at));
      const TDrawnText* t = textIn(texts, cell);
      QVERIFY2((t != nullptr) == (c.Column == 0), qPrintable(at));
      if (!t) continue;
      QVERIFY2(t->Color == c.Text, qPrintable(at));
      QVERIFY2(t->Bold == c.Bold, qPrintable(at));
    }
    // And on paper: the PDF's picture holds both rule fills and the own one.
    QTemporaryDir dir;
    QString error;
    QVERIFY2(w.Sheet->PDF(dir.filePath("rules.pdf"), "", &error), qPrintable(error));
    QProcess raster;
    raster.start("pdftoppm", {"-png", "-r", "50", "-singlefile", dir.filePath("rules.pdf"), dir.filePath("rules")});
    QVERIFY(raster.waitForFinished(20000));
    QImage page(dir.filePath("rules.png"));
    QVERIFY(!page.isNull());
    page.save(ShotPath("SpreadSheetPrintRules"));
    auto pixels = [&](QColor iColor) {
      int n = 0;
      for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
          const QColor p = page.pixelColor(x, y);
          n += std::abs(p.red() - iColor.red()) + std::abs(p.green() - iColor.green()) +
                   std::abs(p.blue() - iColor.blue()) <
               12;
        }
      return n;
    };
    QVERIFY(pixels(QColor(0, 0xB0, 0x50)) > 50);
    QVERIFY(pixels(QColor(0xFF, 0xC0, 0)) > 20);
    QVERIFY(pixels(QColor(0, 0, 0xFF)) > 20);
    // The rule no longer matching leaves no amber on the next print.
    w.Set("A3", "5");
    const QRect c3 = sheetPages->AreaRect(0, sheet::CellArea(2, 2)).toAlignedRect().adjusted(1, 1, -2, -2);
    QCOMPARE(ColourPixels(PageImage(*sheetPages, 0), c3, QColor(0xFF, 0xC0, 0)), 0);
  }

  // The pages place every row and column at its own size, hidden ones left out, whole ones on
  // each page, down and then across; merged areas, pictures, comments and links as the view
  // shows them; frozen panes print nothing twice.
  void printedPagesLayTheSheetOut() {
    TWorksheet w;
    sheet::TWorkbook& book = w.Book();
    sheet::TSheet& s = book.Sheet(0);
    const int heights[] = {20, 60, 20, 30, 24, 24, 24};
    for (int r = 0; r < 7; ++r) {
      s.Rows().SetSize(r, heights[r]);
      w.Set(qPrintable("A" + QString::number(r + 1)), r == 2 ? "hidden" : "a" + QString::number(r + 1));
    }
    s.Rows().SetHidden(2, true);
    const int widths[] = {80, 120, 50, 60, 200};
    for (int c = 0; c < 5; ++c) s.Columns().SetSize(c, widths[c]);
    s.Columns().SetHidden(2, true);
    w.Set("C1", "hiddencol");
    w.Set("D1", "merged");
    w.Set("E1", "e1");
    sheet::TStyle green;
    green.FillColor = 0x00B050u;
    book.SetStyle(0, 0, 3, book.Styles().Intern(green));
    QVERIFY(s.Merges().Add(*sheet::ParseAreaA1("D1:D2")));
    w.Set("E4", "tallmerge");  // its text at the bottom of an area across a page break
    QVERIFY(s.Merges().Add(*sheet::ParseAreaA1("E4:E6")));
    const QColor blue(0x33, 0x66, 0xCC);
    s.Extras.Pictures.push_back({*sheet::ParseAreaA1("A4:B6"), "Logo", FlatPng(blue)});
    s.Extras.Comments[{0, 1}] = {"note text", true};
    s.Extras.Comments[{3, 1}] = {"secret", false};  // shown only under the pointer
    s.Extras.Links[{3, 0}] = "https://example.com";
    s.Extras.Freeze = sheet::TCell{1, 1};
    w.Set("D5", "3.5");
    sheet::TStyle twoPlaces;
    twoPlaces.Format = "0.00";
    book.SetStyle(0, 4, 3, book.Styles().Intern(twoPlaces));
    // Room for rows 1, 2 and 4 (110 pixels, row 3 hidden) and columns A, B and D (260).
    const TSheetPageSource pages(book, 0, QSizeF(400, 120));
    QCOMPARE(pages.RowCount(), 4);
    const sheet::TArea cells[] = {{0, 0, 3, 3}, {4, 0, 6, 3}, {0, 4, 3, 4}, {4, 4, 6, 4}};
    for (int p = 0; p < 4; ++p) {
      const sheet::TArea a = pages.PageCells(p);
      QVERIFY2(
          a.Top == cells[p].Top && a.Left == cells[p].Left && a.Bottom == cells[p].Bottom && a.Right == cells[p].Right,
          qPrintable(QString::number(p)));
    }
    QCOMPARE(pages.PageSize(0), QSizeF(260, 110));
    QCOMPARE(pages.PageSize(3), QSizeF(200, 72));
    // Every text once, on the page and in the band of its row; the hidden and the hover ones never.
    struct TPlace {
      const char* Text;
      int Page;
      double Top, Bottom, Left;
    };
    const TPlace places[] = {
        {"a1", 0, 0, 20, 0},     {"a2", 0, 20, 80, 0},        {"a4", 0, 80, 110, 0},     {"a5", 1, 0, 24, 0},
        {"a7", 1, 48, 72, 0},    {"e1", 2, 0, 20, 0},         {"merged", 0, 0, 80, 200}, {"note text", 0, -4, 40, 200},
        {"3.50", 1, 0, 24, 220}, {"tallmerge", 3, 24, 48, 0},  // under its format, at the right of its cell
    };
    std::vector<std::vector<TDrawnText>> drawn;
    for (int p = 0; p < pages.RowCount(); ++p) drawn.push_back(PageTexts(pages, p));
    for (const TPlace& place : places) {
      int seen = 0;
      for (int p = 0; p < pages.RowCount(); ++p)
        for (const TDrawnText& t : drawn[std::size_t(p)]) {
          if (t.Text != place.Text) continue;
          ++seen;
          QVERIFY2(p == place.Page && t.At.y() > place.Top && t.At.y() <= place.Bottom && t.At.x() >= place.Left,
                   qPrintable(QString("%1 on page %2 at %3,%4").arg(t.Text).arg(p).arg(t.At.x()).arg(t.At.y())));
        }
      QVERIFY2(seen == 1, place.Text);
    }
    for (const auto& page : drawn)
      for (const TDrawnText& t : page)
        QVERIFY2(t.Text != "hidden" && t.Text != "hiddencol" && t.Text != "secret", qPrintable(t.Text));
    for (const TDrawnText& t : drawn[0])
      if (t.Text == "a4") QVERIFY(t.Color == QColor(0x05, 0x63, 0xC1) && t.Underline);
    // The picture over its area on both pages it falls on; the merged cell's fill runs over the
    // line between its rows; the comment's red mark in its cell's corner.
    const QImage first = PageImage(pages, 0), second = PageImage(pages, 1);
    first.save(ShotPath("SpreadSheetPrintPage1"));
    second.save(ShotPath("SpreadSheetPrintPage2"));
    QCOMPARE(ColourPixels(first, QRect(0, 0, 260, 110), Qt::magenta), 0);
    QVERIFY(ColourPixels(first, QRect(2, 82, 196, 26), blue) > 196 * 26 * 9 / 10);
    QVERIFY(ColourPixels(second, QRect(2, 2, 196, 44), blue) > 196 * 44 * 9 / 10);
    QCOMPARE(ColourPixels(second, QRect(2, 50, 196, 20), blue), 0);
    QCOMPARE(ColourPixels(first, QRect(0, 0, 200, 80), blue), 0);
    QVERIFY(ColourPixels(first, QRect(202, 17, 8, 6), QColor(0, 0xB0, 0x50)) > 8 * 6 * 9 / 10);  // left of the note
    QVERIFY(ColourPixels(first, QRect(190, 0, 10, 6), Qt::red) > 6);
  }

  // What the pages hold: from A1 to the last used cell, reaching out to pictures and to the
  // areas of formula rules (they colour empty cells) unless those run on for whole columns.
  void printedArea() {
    TWorksheet w;
    sheet::TSheet& s = w.Book().Sheet(0);
    w.Set("B2", "x");
    auto rule = [&](const char* iArea, sheet::TRuleKind iKind) {
      sheet::TConditionalRule r;
      r.Area = *sheet::ParseAreaA1(iArea);
      r.Kind = iKind;
      r.Operator = sheet::TRuleOperator::Greater;
      r.Operands.emplace_back();
      QVERIFY(
          w.Book().ParseRuleOperand(0, r.Area, iKind == sheet::TRuleKind::Formula ? "=TRUE" : "0", r.Operands.back()));
      r.FillColor = 0xFFC000u;
      s.Rules.push_back(std::move(r));
    };
    struct TStep {
      std::function<void()> Add;
      const char* Printed;
      int Pages;
    };
    const TStep steps[] = {
        {[] {}, "A1:B2", 1},
        {[&] { rule("D3:E8", sheet::TRuleKind::Formula); }, "A1:E8", 1},
        {[&] { rule("G:G", sheet::TRuleKind::Formula); }, "A1:E8", 1},
        {[&] { rule("H1:H3", sheet::TRuleKind::Value); }, "A1:E8", 1},  // never on an empty cell
        {[&] {
           s.Extras.Pictures.push_back({*sheet::ParseAreaA1("J2:K3"), "Logo", FlatPng(Qt::blue)});
         },
         "A1:K8", 1},
        {[&] { rule("A1:A30000", sheet::TRuleKind::Formula); }, "A1:K8", 1},
    };
    for (const TStep& step : steps) {
      step.Add();
      const TSheetPageSource pages(w.Book(), 0, QSizeF(2000, 2000));
      QVERIFY2(pages.Printed(), step.Printed);
      const sheet::TArea want = *sheet::ParseAreaA1(step.Printed), got = *pages.Printed();
      QVERIFY2(got.Top == want.Top && got.Left == want.Left && got.Bottom == want.Bottom && got.Right == want.Right,
               step.Printed);
      QCOMPARE(pages.RowCount(), step.Pages);
    }
    // The empty cells of the rule beside the used ones are painted in its fill.
    const TSheetPageSource pages(w.Book(), 0, QSizeF(2000, 2000));
    const QImage page = PageImage(pages, 0);
    const QRect e8 = pages.AreaRect(0, *sheet::ParseAreaA1("E8")).toAlignedRect().adjusted(1, 1, -2, -2);
    QVERIFY(ColourPixels(page, e8, QColor(0xFF, 0xC0, 0)) == e8.width() * e8.height());
    // An empty sheet prints one empty page; a whole-column rule alone prints nothing of its million rows.
    TWorksheet empty;
    sheet::TConditionalRule column;
    column.Area = *sheet::ParseAreaA1("C:C");
    column.Kind = sheet::TRuleKind::Formula;
    column.Operands.emplace_back();
    QVERIFY(empty.Book().ParseRuleOperand(0, column.Area, "=TRUE", column.Operands.back()));
    empty.Book().Sheet(0).Rules.push_back(std::move(column));
    const TSheetPageSource none(empty.Book(), 0, QSizeF(2000, 2000));
    QVERIFY(!none.Printed());
    QCOMPARE(none.RowCount(), 1);
  }

  // On paper: a sheet taller than a page goes on as many pages as the pager draws, each row
  // once and whole, the picture on the pages of its rows.
  void printedPdfPages() {
    TWorksheet w;
    sheet::TSheet& s = w.Book().Sheet(0);
    for (int r = 0; r < 40; ++r) {
      s.Rows().SetSize(r, r % 3 == 0 ? 60 : 25);
      w.Set(qPrintable("A" + QString::number(r + 1)), "row" + QString::number(r + 1));
    }
    const QColor blue(0x33, 0x66, 0xCC);
    s.Extras.Pictures.push_back({*sheet::ParseAreaA1("B10:D30"), "Logo", FlatPng(blue)});
    w.Sheet->SetValue("PrinterCaption", "Tall rows");
    const auto pages = w.Sheet->PrintPages();
    const auto* sheetPages = dynamic_cast<const TSheetPageSource*>(pages.get());
    QVERIFY(sheetPages && sheetPages->RowCount() > 1);
    QTemporaryDir dir;
    QString error;
    QVERIFY2(w.Sheet->PDF(dir.filePath("tall.pdf"), "", &error), qPrintable(error));
    QProcess text;
    text.start("pdftotext", {"-layout", dir.filePath("tall.pdf"), "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString words = text.readAllStandardOutput();
    const QStringList paper = words.split('\f', Qt::SkipEmptyParts);
    QCOMPARE(paper.size(), sheetPages->RowCount());
    for (int r = 1; r <= 40; ++r) {
      const QRegularExpression row("\\brow" + QString::number(r) + "\\b");
      QVERIFY2(words.count(row) == 1, qPrintable(QString::number(r)));
      // On the page whose rows hold it, under the caption of every page.
      int page = 0;
      while (sheetPages->PageCells(page).Bottom < r - 1) ++page;
      QVERIFY2(paper[page].contains(row) && paper[page].contains("Tall rows"), qPrintable(QString::number(r)));
    }
    QProcess raster;
    raster.start("pdftoppm", {"-png", "-r", "40", dir.filePath("tall.pdf"), dir.filePath("tall")});
    QVERIFY(raster.waitForFinished(20000));
    const QStringList shots = QDir(dir.path()).entryList({"tall*.png"}, QDir::Files, QDir::Name);
    QCOMPARE(shots.size(), sheetPages->RowCount());
    for (int p = 0; p < shots.size(); ++p) {
      const QImage page(dir.filePath(shots[p]));
      page.save(ShotPath("SpreadSheetPrintPdf" + QString::number(p + 1)));
      const sheet::TArea a = sheetPages->PageCells(p);
      const bool holds = a.Top <= 29 && a.Bottom >= 9;
      QVERIFY2((ColourPixels(page, page.rect(), blue) > 100) == holds, qPrintable(shots[p]));
    }
    // Upright paper (the preview's other orientation) lays the pages out again: more rows to a
    // page, fewer pages, as many as the file has.
    const int across = sheetPages->RowCount();
    const double acrossRows = sheetPages->PageSize(0).height();
    widgets::TPageSetup upright = w.Sheet->PrintSetup();
    QCOMPARE(upright.Orientation, widgets::TPageSetup::poLandscape);
    upright.Orientation = widgets::TPageSetup::poPortrait;
    QVERIFY2(widgets::WritePdf(*pages, dir.filePath("upright.pdf"), upright, {}, &error), qPrintable(error));
    QVERIFY(sheetPages->RowCount() < across && sheetPages->PageSize(0).height() > acrossRows);
    text.start("pdftotext", {dir.filePath("upright.pdf"), "-"});
    QVERIFY(text.waitForFinished(20000));
    QCOMPARE(QString(text.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts).size(), sheetPages->RowCount());
  }

  // An import replaces the workbook as one edit; a file that cannot be read leaves it.
  void imports() {
    TWorksheet w;
    w.Set("A1", "kept");
    QTemporaryDir dir;
    QFile csv(dir.filePath("in.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("Region,Sales\r\nNorth,12\r\n");
    csv.close();
    TRecordingPrompt prompt;
    DataHost().Prompt = &prompt;
    QVERIFY(!w.Sheet->Import(dir.filePath("nothing.xlsx")));
    QCOMPARE(w.Shown("A1"), QString("kept"));
    QCOMPARE(prompt.Messages, QStringList{"Unable to import file \"" + dir.filePath("nothing.xlsx") + "\"."});
    DataHost().Prompt = nullptr;
    w.Frame->SetModified(false);
    QVERIFY(w.Sheet->Import(dir.filePath("in.csv")));
    QCOMPARE(w.Shown("A2") + "|" + w.Shown("B2"), QString("North|12"));
    QVERIFY(w.Frame->Modified());
    QVERIFY(w.Sheet->Value("Data").toByteArray().contains("North"));
  }

  // On the worksheet the view is read-only and shows the values; the editor's copy is typed into.
  void viewShowsTheValues() {
    TWorksheet w;
    w.Set("A1", "Region");
    w.Set("B1", "Sales");
    w.Set("A2", F("=XRECORD(`View`;`Region`;1)"));
    w.Set("B2", F("=XVALUE(`View`;`Sales`;`Region`;`North`)"));
    w.Set("A3", F("=XTEXT(`Regions`)"));
    // Dropped in the designer, the worksheet's copy is protected and keeps no undo history:
    // the options are its own properties, on until Init turns them off, and stored then.
    const std::pair<const char*, bool> behaviour[] = {
        {"Deleting", false}, {"Editing", false}, {"History", false}, {"Inserting", false}, {"Protected", true}};
    for (const auto& [option, dropped] : behaviour) {
      const QString name = QString("OptionsBehavior.") + option;
      QVERIFY2(w.Sheet->Class().Find(name), option);
      QVERIFY2(w.Sheet->Value(name).toBool() == !dropped, option);
    }
    TRecordingDesignHost host;
    w.Sheet->Init(host);
    QCOMPARE(w.Sheet->Value("Align").toString(), QString("alClient"));
    const QString written = w.Frame->ToText();
    for (const auto& [option, dropped] : behaviour) {
      const QString line = QString("OptionsBehavior.%1 = %2").arg(option, dropped ? "True" : "False");
      QVERIFY2(w.Sheet->Value(QString("OptionsBehavior.") + option).toBool() == dropped, option);
      QVERIFY2(written.contains(line), qPrintable(line));
    }
    sheetview::TSheetView* view = MakeSpreadSheetView(*w.Sheet, nullptr);
    std::unique_ptr<QWidget> owner(view);
    view->resize(420, 220);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QVERIFY(view->ReadOnly());
    const QJsonObject data = view->ShownData();
    QVERIFY(data.value("readOnly").toBool());
    QVERIFY(!data.value("newSheetButton").toBool());
    QStringList texts;
    for (const QJsonValue& cell : data.value("cells").toArray())
      texts << cell.toObject().value("ref").toString() + "=" + cell.toObject().value("text").toString();
    texts.sort();
    QCOMPARE(texts, (QStringList{"A1=Region", "A2=North", "A3=North, South", "B1=Sales", "B2=1234.5"}));
    QVERIFY(view->grab().save(ShotPath("spreadsheet-worksheet")));
    QCOMPARE(w.Book().AddName("Rows", "=Sheet1!$A$2:$B$2"), sheet::TNameResult::Ok);
    w.Sheet->AddDataset("Rows", "View");
    const QJsonObject name = view->ShownData().value("names").toArray().at(0).toObject();
    QCOMPARE(name.value("dataset").toString(), QString("View"));
    // Typing on the worksheet changes nothing.
    view->Focus(3, 0);
    QTest::keyClicks(view, "7");
    QCOMPARE(w.Shown("A4"), QString());
    TIntSpreadSheet copy(SpreadSheetClass(), nullptr);
    sheetview::TSheetView* edited = MakeSpreadSheetView(copy, nullptr);
    std::unique_ptr<QWidget> editedOwner(edited);
    copy.SetEditorMode(true);
    QVERIFY(!edited->ReadOnly());
  }
};

QTEST_MAIN(SpreadSheetTest)
#include "SpreadSheetTest.moc"
