#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/grid/BandedView.h"

using namespace zelq;
using widgets::TBandedColumn;
using widgets::TBandedSummary;
using widgets::TBandedView;
using Model = data::TGroupTreeModel;

namespace {

void Shoot(QWidget& iWidget, const QString& iName) {
  const QString artifacts = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath());
  const QString folder = QDir(artifacts).absoluteFilePath("../screenshots/bandedview");
  QDir().mkpath(folder);
  iWidget.grab().save(folder + "/" + iName + ".png");
}

// Region (dimension), Product (text), Amount (number), Paid (Boolean): eight records.
std::shared_ptr<client::TCommandTable> Sales() {
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"Region", client::ftString});
  t->AddField({"Product", client::ftString});
  t->AddField({"Amount", client::ftDouble});
  t->AddField({"Paid", client::ftBoolean});
  const struct {
    const char *Region, *Product;
    double Amount;
    bool Paid;
  } rows[] = {{"S=South", "Beta", 4, true},      {"N=North", "Alpha", 1, false},  {"S=South", "Alpha", 8, true},
              {"N=North", "Gamma", -2, true},    {"W=West", "Beta", 16, false},   {"N=North", "Beta", 32, true},
              {"W=West", "Alpha", 1234.5, true}, {"S=South", "Gamma", -64, false}};
  for (const auto& r : rows)
    t->AddRecord(
        {client::TValue(r.Region), client::TValue(r.Product), client::TValue(r.Amount), client::TValue(r.Paid)});
  return t;
}

std::vector<TBandedColumn> Columns() {
  std::vector<TBandedColumn> c(4);
  c[0].Caption = "Region";
  c[0].Field = 0;
  c[0].Kind = data::vkDimension;
  c[1].Caption = "Product";
  c[1].Field = 1;
  c[2].Caption = "Amount";
  c[2].Field = 2;
  c[2].Kind = data::vkNumber;
  c[2].Format = [](double v) { return widgets::FormatPattern("#,##0.00", v); };
  c[3].Caption = "Paid";
  c[3].Field = 3;
  c[3].Check = true;
  for (int i = 0; i < 4; ++i) c[std::size_t(i)].ColIndex = i;
  return c;
}

TBandedSummary Sum(int iColumn, widgets::TSummaryPosition iPosition = widgets::spFooter, QString iFormat = {}) {
  TBandedSummary s;
  s.Kind = data::skSum;
  s.Column = iColumn;
  s.Position = iPosition;
  s.Format = std::move(iFormat);
  return s;
}

// The shown rows: "G <text of column 0>" for group rows, "F …" for footer rows, else the
// cells of the shown columns joined by "|".
QStringList Shown(const TBandedView& v) {
  QStringList out;
  for (const QModelIndex& i : v.ShownRows()) {
    if (i.data(Model::FooterRole).toBool()) {
      QStringList cells;
      for (int c : v.ShownColumns()) cells << i.siblingAtColumn(c).data().toString();
      out << "F " + cells.join("|");
    } else if (i.data(Model::GroupRole).toBool()) {
      QStringList cells;
      for (int c : v.ShownColumns()) cells << i.siblingAtColumn(c).data().toString();
      out << "G " + cells.join("|");
    } else {
      QStringList cells;
      for (int c : v.ShownColumns()) cells << i.siblingAtColumn(c).data().toString();
      out << cells.join("|");
    }
  }
  return out;
}

struct TFixture {
  TBandedView View;
  QAbstractItemModelTester Tester{View.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest};
  TFixture() {
    View.resize(640, 360);
    View.SetColumns(Columns());
    View.SetTable(Sales());
  }
  void Switch(bool widgets::TBandedOptions::*iOption, bool iOn) {
    widgets::TBandedOptions o = View.Options();
    o.*iOption = iOn;
    View.SetOptions(o);
  }
  // Editing on for the view and one column.
  void EditColumn(int iColumn) {
    View.Column(iColumn).Editing = true;
    widgets::TBandedOptions o = View.Options();
    o.Editing = true;
    View.SetOptions(o);
  }
};

bool HasColour(const QImage& iImage, const QRect& iRect, QRgb iColour) {
  for (int y = iRect.top(); y <= iRect.bottom(); ++y)
    for (int x = iRect.left(); x <= iRect.right(); ++x)
      if (iImage.rect().contains(x, y) && (iImage.pixel(x, y) & 0xFFFFFF) == (iColour & 0xFFFFFF)) return true;
  return false;
}

// Bands "Where" fixed at the left, "What" that scrolls and "Paid" fixed at the right; by default
// Region in the first, Product and Amount in the second, Paid in the last; the given widths.
void FixBands(TBandedView& ioView, const std::vector<int>& iWidths, const std::vector<int>& iBands = {0, 1, 1, 2}) {
  std::vector<TBandedColumn> columns = Columns();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    columns[c].Width = iWidths[c];
    columns[c].BandIndex = iBands[c];
  }
  ioView.SetColumns(columns);
  widgets::TBandedBand left, middle, right;
  left.Caption = "Where";
  left.FixedKind = widgets::fkLeft;
  middle.Caption = "What";
  right.Caption = "Paid";
  right.FixedKind = widgets::fkRight;
  ioView.SetBands({left, middle, right});
}

// A left-button drag on a widget from one point to another, through a point half way.
void Drag(QWidget* iWidget, QPoint iFrom, QPoint iTo) {
  const auto send = [iWidget](QEvent::Type iType, QPoint iAt, Qt::MouseButtons iButtons) {
    QMouseEvent e(iType, QPointF(iAt), QPointF(iWidget->mapToGlobal(iAt)), Qt::LeftButton, iButtons, Qt::NoModifier);
    QApplication::sendEvent(iWidget, &e);
  };
  send(QEvent::MouseButtonPress, iFrom, Qt::LeftButton);
  send(QEvent::MouseMove, (iFrom + iTo) / 2, Qt::LeftButton);
  send(QEvent::MouseMove, iTo, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, iTo, Qt::NoButton);
}

// How many pixels of a row of an image are dark (text) between two x.
int DarkPixels(const QImage& iImage, int iY, int iFrom, int iTo) {
  int dark = 0;
  for (int x = std::max(0, iFrom); x < std::min(iTo, iImage.width()); ++x) dark += qGray(iImage.pixel(x, iY)) < 100;
  return dark;
}

}  // namespace

class BandedViewTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void groupsFootersAndSummaries() {
    TFixture f;
    QSignalSpy grouping(&f.View, &TBandedView::GroupingChanged);
    f.View.BeginUpdate();
    f.View.SetFooterSummaries({Sum(2)});
    f.View.SetGroupSummaries({Sum(2, widgets::spGroup, "0.0"), Sum(2, widgets::spFooter)});
    widgets::TBandedOptions o = f.View.Options();
    o.GroupFooters = true;
    o.Footer = true;
    f.View.SetOptions(o);
    f.View.EndUpdate();
    f.View.GroupBy(0);
    QCOMPARE(grouping.count(), 1);
    // The grouped column leaves the header; group rows show their summary in the group row
    // (own format) and in the footer row (the column's).
    QCOMPARE(f.View.ShownColumns(), (std::vector<int>{1, 2, 3}));
    QCOMPARE(Shown(f.View),
             (QStringList{"G Region: North (3)|31.0|", "Alpha|1.00|", "Gamma|-2.00|", "Beta|32.00|", "F |31.00|",
                          "G Region: South (3)|-52.0|", "Beta|4.00|", "Alpha|8.00|", "Gamma|-64.00|", "F |-52.00|",
                          "G Region: West (2)|1250.5|", "Beta|16.00|", "Alpha|1,234.50|", "F |1,250.50|"}));
    QCOMPARE(f.View.FooterText(2), QString("1,229.50"));
    QCOMPARE(f.View.FooterText(1), QString());
    // A second level before the first; collapsing all leaves the top groups.
    f.View.GroupBy(1, 0);
    QCOMPARE(f.View.GroupedColumns(), (QList<int>{1, 0}));
    f.View.CollapseAll();
    // Region and Product both group: the caption stands in Amount's place, before its summary.
    QCOMPARE(Shown(f.View), (QStringList{"G Product: Alpha (3)  1243.5|", "G Product: Beta (3)  52.0|",
                                         "G Product: Gamma (2)  -66.0|"}));
    f.View.ExpandAll();
    QCOMPARE(f.View.ShownRows().size(), std::size_t(3 + 8 + 8 + 8 + 3));
    f.View.Ungroup(1);
    f.View.Ungroup(0);
    QCOMPARE(f.View.ShownColumns(), (std::vector<int>{0, 1, 2, 3}));
    QCOMPARE(f.View.ShownRows().size(), std::size_t(8));
    Shoot(f.View, "ungrouped");
  }

  void collapsedGroupsStayCollapsedWhileFiltering() {
    TFixture f;
    f.View.GroupBy(0);
    const QModelIndex south = f.View.Model()->index(1, 0);
    QCOMPARE(south.siblingAtColumn(1).data().toString(), QString("Region: South (3)"));
    f.View.Records()->collapse(south);
    f.View.SetFilterRowText(1, "a");  // every product has an "a"
    f.View.ApplyPending();
    QCOMPARE(Shown(f.View).filter("G ").size(), 3);
    QVERIFY(!f.View.Records()->isExpanded(f.View.Model()->index(1, 0)));
    QVERIFY(f.View.Records()->isExpanded(f.View.Model()->index(0, 0)));
  }

  void headerClicksSort() {
    TFixture f;
    QSignalSpy sorting(&f.View, &TBandedView::SortingChanged);
    f.View.ClickHeader(2);
    QCOMPARE(Shown(f.View).first(), QString("South|Gamma|-64.00|"));
    f.View.ClickHeader(2);
    QCOMPARE(Shown(f.View).first(), QString("West|Alpha|1,234.50|"));
    // Shift adds a column: Product first, then Amount descending within it.
    f.View.ClickHeader(1);
    f.View.ClickHeader(2, true);
    f.View.ClickHeader(2, true);
    QCOMPARE(f.View.Columns()[1].SortIndex, 0);
    QCOMPARE(f.View.Columns()[2].SortIndex, 1);
    QCOMPARE(Shown(f.View).mid(0, 3), (QStringList{"West|Alpha|1,234.50|", "South|Alpha|8.00|", "North|Alpha|1.00|"}));
    // A click without Shift sorts by that column alone; a user's click on the header does it.
    f.View.show();
    QHeaderView* header = f.View.Records()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    QCOMPARE(f.View.Columns()[1].SortOrder, data::vsNone);
    QCOMPARE(sorting.count(), 6);
  }

  void filterRowIsDelayedAndUsesItsOperator_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("op");  // empty: the column kind's
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("filterText");
    QTest::newRow("text contains by default") << 1 << ""
                                              << "et" << 3 << "[Product] like '%et%'";
    QTest::newRow("numbers greater or equal by default") << 2 << ""
                                                         << "8" << 4 << "[Amount] >= '8'";
    QTest::newRow("comma reads as point") << 2 << "Less"
                                          << "1,5" << 3 << "[Amount] < '1,5'";
    QTest::newRow("dimension by caption") << 0 << "Equal"
                                          << "north" << 3 << "[Region] = 'north'";
    QTest::newRow("not contains") << 1 << "Not contains"
                                  << "et" << 5 << "[Product] not like '%et%'";
  }
  void filterRowIsDelayedAndUsesItsOperator() {
    QFETCH(int, column);
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(QString, filterText);
    TFixture f;
    widgets::TBandedOptions o = f.View.Options();
    o.FilterRow = true;
    o.FilterBox = true;
    f.View.SetOptions(o);
    f.View.show();
    if (!op.isEmpty()) f.View.SetFilterOperator(column, op);
    auto* edit = f.View.findChild<QLineEdit*>(QString("FilterRowEdit%1").arg(column));
    QVERIFY(edit);
    QSignalSpy changed(&f.View, &TBandedView::FilterChanged);
    QTest::keyClicks(edit, text);
    // Typing applies nothing until the delay has passed.
    QCOMPARE(f.View.RowCount(), 8);
    QVERIFY(changed.wait(2000));
    QCOMPARE(f.View.RowCount(), rows);
    QCOMPARE(f.View.FilterText(), filterText);
    QVERIFY(f.View.FilterBoxWidget()->isVisible());
    Shoot(f.View, "filterrow");
    f.View.findChild<QToolButton*>("FilterBoxClear")->click();
    QCOMPARE(f.View.RowCount(), 8);
    QCOMPARE(edit->text(), QString());
    QVERIFY(!f.View.FilterBoxWidget()->isVisible());
  }

  void operatorMenuOffersEveryOperator() {
    TFixture f;
    widgets::TBandedOptions o = f.View.Options();
    o.FilterRow = true;
    f.View.SetOptions(o);
    auto* menu = f.View.findChild<QMenu*>("FilterRowOperatorMenu1");
    QVERIFY(menu);
    QStringList names;
    for (QAction* a : menu->actions()) names << a->objectName();
    QCOMPARE(names, (QStringList{"FilterOperatorEqual", "FilterOperatorNotequal", "FilterOperatorLess",
                                 "FilterOperatorLessorequal", "FilterOperatorGreater", "FilterOperatorGreaterorequal",
                                 "FilterOperatorContains", "FilterOperatorNotcontains"}));
    f.View.SetFilterRowText(1, "beta");
    f.View.ApplyPending();
    QCOMPARE(f.View.RowCount(), 3);
    menu->findChild<QAction*>("FilterOperatorNotequal")->trigger();
    QCOMPARE(f.View.RowCount(), 5);
  }

  void findPanelKeepsTwentyRecentSearches() {
    TFixture f;
    widgets::TBandedOptions o = f.View.Options();
    o.FindPanel = true;
    o.FindButton = false;
    o.FindClearButton = false;
    f.View.SetOptions(o);
    f.View.show();
    QVERIFY(f.View.FindPanelWidget()->isVisible());
    QVERIFY(!f.View.findChild<QWidget*>("FindButton")->isVisible());
    QVERIFY(!f.View.findChild<QWidget*>("FindClearButton")->isVisible());
    auto* edit = f.View.findChild<QComboBox*>("FindEdit");
    QTest::keyClicks(edit->lineEdit(), "ALP");
    QCOMPARE(f.View.RowCount(), 8);
    QSignalSpy changed(&f.View, &TBandedView::FilterChanged);
    QVERIFY(changed.wait(2000));
    QCOMPARE(f.View.RowCount(), 3);
    // Numbers are found by their digits, in any shown column.
    f.View.SetFindText("1234");
    QCOMPARE(Shown(f.View), QStringList{"West|Alpha|1,234.50|"});
    for (int i = 0; i < 25; ++i) f.View.SetFindText(QString("x%1").arg(i));
    f.View.SetFindText("x20");
    QCOMPARE(f.View.RecentSearches().size(), 20);
    QCOMPARE(f.View.RecentSearches().first(), QString("x20"));
    QCOMPARE(f.View.RecentSearches().count("x20"), 1);
    QCOMPARE(edit->count(), 20);
    f.View.findChild<QToolButton*>("FindClose")->click();
    QVERIFY(!f.View.FindPanelWidget()->isVisible());
    QCOMPARE(f.View.RowCount(), 8);
  }

  void columnFilterPopupOffersDistinctValues() {
    TFixture f;
    f.View.show();
    QCOMPARE(f.View.DistinctValues(0), (QStringList{"North", "South", "West"}));
    QCOMPARE(f.View.DistinctValues(2).first(), QString("-64"));
    f.View.ShowColumnFilterPopup(0);
    auto* popup = f.View.findChild<QWidget*>("ColumnFilterPopup");
    QVERIFY(popup);
    auto* values = popup->findChild<QListWidget*>("ColumnFilterValues");
    QCOMPARE(values->count(), 3);
    values->item(0)->setCheckState(Qt::Checked);
    values->item(2)->setCheckState(Qt::Checked);
    popup->findChild<QPushButton*>("ColumnFilterOK")->click();
    QCOMPARE(f.View.RowCount(), 5);
    QCOMPARE(f.View.FilterText(), QString("[Region] in ('North', 'West')"));
    QCOMPARE(f.View.RecentFilters(), QStringList{"Region: North, West"});
    // The recent filter is offered the next time and applies again.
    f.View.ClearFilter();
    f.View.ShowColumnFilterPopup(0);
    popup = f.View.findChildren<QWidget*>("ColumnFilterPopup").last();
    auto* recent = popup->findChild<QListWidget*>("ColumnFilterRecent");
    QCOMPARE(recent->count(), 1);
    emit recent->itemClicked(recent->item(0));
    QCOMPARE(f.View.RowCount(), 5);
    for (int i = 0; i < 30; ++i) f.View.SetColumnFilterValues(1, {QString("v%1").arg(i)});
    QCOMPARE(f.View.RecentFilters().size(), 20);
  }

  void headersDragOntoTheGroupByBoxAndBack() {
    TFixture f;
    f.View.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.View));
    auto* header = f.View.Records()->header();
    auto* source = dynamic_cast<widgets::IDragSource*>(header);
    QVERIFY(source);
    const QPoint onProduct(header->sectionViewportPosition(1) + 10, header->height() / 2);
    std::unique_ptr<QMimeData> data(source->DragMimeData(onProduct));
    QVERIFY(data);
    QWidget* box = f.View.GroupByBoxWidget();
    auto drop = [](QWidget* iTarget, QMimeData* iData) {
      QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, iData, Qt::LeftButton, {});
      QApplication::sendEvent(iTarget, &enter);
      QDropEvent dropped(QPoint(5, 5), Qt::MoveAction, iData, Qt::LeftButton, {});
      QApplication::sendEvent(iTarget, &dropped);
      return enter.isAccepted();
    };
    QVERIFY(drop(box, data.get()));
    QCOMPARE(f.View.GroupedColumns(), QList<int>{1});
    auto* button = box->findChild<QToolButton*>("GroupByBoxColumn0");
    QVERIFY(button);
    QCOMPARE(button->accessibleName(), QString("Product"));
    Shoot(f.View, "grouped");
    // A header dropped on the header does nothing; the box's button dropped there ungroups.
    std::unique_ptr<QMimeData> again(source->DragMimeData(QPoint(header->sectionViewportPosition(0) + 5, 5)));
    QVERIFY(!drop(header->viewport(), again.get()));
    std::unique_ptr<QMimeData> back(
        dynamic_cast<widgets::IDragSource*>(box)->DragMimeData(button->geometry().center()));
    QVERIFY(back);
    QVERIFY(drop(header->viewport(), back.get()));
    QVERIFY(f.View.GroupedColumns().isEmpty());
  }

  void fixedRowsStayOnTopOutsideTheirGroups() {
    TFixture f;
    f.View.SetFooterSummaries({Sum(2)});
    f.View.GroupBy(0);
    f.View.SetRecordFixed(6, true);  // West, Alpha, 1234.5
    QCOMPARE(Shown(f.View).first(), QString("Alpha|1,234.50|"));
    QVERIFY(f.View.Model()->index(0, 0).data(Model::FixedRole).toBool());
    QCOMPARE(f.View.FooterText(2), QString("-5.00"));
    QCOMPARE(f.View.FocusedRecord(), 6);
    f.View.SetRecordFixed(6, false);
    QCOMPARE(f.View.FooterText(2), QString("1,229.50"));
    QVERIFY(!f.View.Model()->index(0, 0).data(Model::FixedRole).toBool());
  }

  void focusedRecordAndTypedCells() {
    TFixture f;
    f.EditColumn(2);
    f.View.show();
    QSignalSpy focused(&f.View, &TBandedView::FocusedRecordChanged);
    QVERIFY(f.View.SetFocusedRecord(3));
    QCOMPARE(focused.last().at(0).toInt(), 3);
    QStringList seen;
    bool accept = false;
    f.View.CommitCell = [&](int r, int c, const QString& t) {
      seen << QString("%1/%2/%3").arg(r).arg(c).arg(t);
      return accept;
    };
    QSignalSpy committed(&f.View, &TBandedView::CellCommitted);
    const QModelIndex cell = f.View.Model()->IndexOfRecord(3, 2);
    f.View.Records()->edit(cell);
    auto* editor = f.View.Records()->findChild<QLineEdit*>("CellEditor");
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("-2"));  // the wire text, not the shown one
    editor->setText("abc");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(seen, QStringList{"3/2/abc"});
    QCOMPARE(committed.count(), 0);
    // Refused: the cell is in editing again, with the typed text.
    auto reopened = [&] {
      for (auto* e : f.View.Records()->findChildren<QLineEdit*>("CellEditor"))
        if (e->isVisible() && e->text() == "abc") return e;
      return static_cast<QLineEdit*>(nullptr);
    };
    QTRY_VERIFY(reopened());
    editor = reopened();
    accept = true;
    editor->setText("7");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(committed.count(), 1);
    QCOMPARE(committed.last().at(2).toString(), QString("7"));
    // The model stays as the reply gave it.
    QCOMPARE(cell.data().toString(), QString("-2.00"));
    f.View.CommitCell = {};
  }

  void rowEditFormCommitsChangedCells() {
    TFixture f;
    f.EditColumn(1);
    QVERIFY(!f.View.OpenRowEditForm());  // nothing focused
    f.View.SetFocusedRecord(4);
    QStringList seen;
    f.View.CommitCell = [&](int r, int c, const QString& t) {
      seen << QString("%1/%2/%3").arg(r).arg(c).arg(t);
      return true;
    };
    QVERIFY(f.View.OpenRowEditForm());
    auto* form = f.View.findChild<QDialog*>("RowEditForm");
    QVERIFY(form);
    QCOMPARE(form->findChild<QLineEdit*>("RowEdit1")->text(), QString("Beta"));
    QVERIFY(form->findChild<QLineEdit*>("RowEdit2")->isReadOnly());
    form->findChild<QLineEdit*>("RowEdit1")->setText("Delta");
    Shoot(*form, "roweditform");
    form->findChild<QPushButton*>("ButtonOK")->click();
    QCOMPARE(seen, QStringList{"4/1/Delta"});
  }

  void figuresInDataRowsOnly() {
    TFixture f;
    std::vector<TBandedColumn> c = Columns();
    c[2].Look.Layout = model::clArrow;
    c[2].Look.Number = true;
    c[2].Look.Color = [](const QModelIndex&) { return QColor(0, 160, 0); };
    c[2].Look.Arrow = [](const QModelIndex&) { return model::arUp; };
    f.View.SetColumns(c);
    f.View.SetGroupSummaries({Sum(2, widgets::spGroup)});
    f.View.GroupBy(0);
    f.View.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.View));
    widgets::TBandedTree* tree = f.View.Records();
    const QImage shot = tree->viewport()->grab().toImage();
    const QModelIndex group = f.View.Model()->index(0, 2);
    const QModelIndex record = f.View.Model()->index(0, 2, f.View.Model()->index(0, 0));
    const qreal dpr = shot.devicePixelRatio();
    auto scaled = [dpr](QRect r) { return QRect(r.topLeft() * dpr, r.size() * dpr); };
    QVERIFY(HasColour(shot, scaled(tree->visualRect(record)), qRgb(0, 160, 0)));
    QVERIFY(!HasColour(shot, scaled(tree->visualRect(group)), qRgb(0, 160, 0)));
    Shoot(f.View, "arrows");
  }

  void bandsOrderColumnsAndHideWithTheirBand() {
    TFixture f;
    std::vector<TBandedColumn> c = Columns();
    c[0].BandIndex = 1;
    c[1].BandIndex = 0;
    c[2].BandIndex = 2;
    c[3].BandIndex = 1;
    f.View.SetColumns(c);
    widgets::TBandedOptions o = f.View.Options();
    o.BandHeaders = true;
    f.View.SetOptions(o);
    f.View.SetBands(
        {{"Left", widgets::fkNone, true, 0}, {"Fixed", widgets::fkLeft, true, 0}, {"Last", widgets::fkRight, true, 0}});
    QCOMPARE(f.View.ShownColumns(), (std::vector<int>{0, 3, 1, 2}));
    f.View.show();
    Shoot(f.View, "bands");
    f.View.SetBands({{"Left", widgets::fkNone, true, 0},
                     {"Fixed", widgets::fkLeft, false, 0},
                     {"Last", widgets::fkRight, true, 0}});
    QCOMPARE(f.View.ShownColumns(), (std::vector<int>{1, 2}));
  }

  void fixedGroupsKeepTheGroupRowInSight() {
    TFixture f;
    f.View.resize(400, 190);
    f.View.GroupBy(0);
    widgets::TBandedOptions o = f.View.Options();
    o.FixedGroups = true;
    f.View.SetOptions(o);
    f.View.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.View));
    QWidget* fixed = f.View.Records()->viewport()->findChild<QWidget*>("FixedGroupRow");
    QVERIFY(fixed);
    QVERIFY(!fixed->isVisible());  // the top row is a group row itself
    // Four rows high, so that the rows scroll (whole rows) to a record of South at the top.
    widgets::TBandedTree* rows = f.View.Records();
    f.View.resize(400, f.View.height() - rows->viewport()->height() + 4 * rows->RowHeight());
    QTRY_COMPARE(rows->viewport()->height(), 4 * rows->RowHeight());
    // Scrolled so that a record of South is the top row: South's caption stays on top.
    const QModelIndex south = f.View.Model()->index(1, 0);
    f.View.Records()->scrollTo(f.View.Model()->index(1, 0, south), QAbstractItemView::PositionAtTop);
    QTRY_VERIFY(fixed->isVisible());
    const QModelIndex top = f.View.Records()->indexAt(QPoint(1, 1));
    QVERIFY(top.parent().isValid());
    // Its caption is drawn in the overlay (grabbed: some dark text pixels on its ground).
    const QImage shot = fixed->grab().toImage();
    int dark = 0;
    for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, shot.height() / 2)) < 100;
    QVERIFY(dark > 3);
    Shoot(f.View, "fixedgroups");
    o.FixedGroups = false;
    f.View.SetOptions(o);
    QVERIFY(!fixed->isVisible());
  }

  // Settings that do not fit the table (as a stored layout or a changed reply brings them) are
  // left out, never applied raw.
  void unfitSettingsAreLeftOut() {
    TFixture f;
    std::vector<TBandedColumn> c = Columns();
    c[1].Field = 17;      // the reply has no such field
    c[2].BandIndex = 9;   // no such band
    c[3].GroupIndex = 5;  // a level beyond the others
    c[0].SummaryCalc = {"Column=Nowhere", "Calculation=Division", "Column=Amount"};
    f.View.SetColumns(c);
    TBandedSummary broken = Sum(42);
    f.View.SetFooterSummaries({broken, Sum(0), Sum(2)});
    f.View.SetGroupSummaries({Sum(-3, widgets::spGroup)});
    QCOMPARE(f.View.GroupedColumns(), QList<int>{3});
    QCOMPARE(f.View.FooterText(2), QString("1,229.50"));
    QCOMPARE(f.View.FooterText(0), QString("0"));  // its rule names no column: 0
    // Grouping by the Boolean: two groups.
    QCOMPARE(Shown(f.View).filter("G ").size(), 2);
    f.View.GroupBy(99);
    f.View.Ungroup(-1);
    f.View.SortBy(12, data::vsAsc);
    f.View.SetFilterRowText(7, "x");
    f.View.SetFilterOperator(1, "Sounds like");  // an operator that is none: the kind's
    f.View.SetFilterRowText(1, "zzz");
    f.View.SetColumnFilterValues(-1, {"North"});
    f.View.ApplyPending();
    QCOMPARE(f.View.RowCount(), 8);  // the missing field filters nothing
    QVERIFY(!f.View.SetFocusedRecord(100));
    f.View.SetRecordFixed(-5, true);
    f.View.SetRecordFixed(8, true);
    QCOMPARE(f.View.GroupTree().FixedCount(), 0);
    f.View.ShowColumnFilterPopup(40);
    f.View.BestFitColumn(-1);
    QVERIFY(f.View.DistinctValues(1).isEmpty());
    // A new reply with fewer fields, then none at all.
    auto small = std::make_shared<client::TCommandTable>();
    small->AddField({"Region", client::ftString});
    small->AddRecord({client::TValue("N=North")});
    f.View.SetTable(small);
    QCOMPARE(f.View.RowCount(), 1);
    f.View.SetTable(nullptr);
    QCOMPARE(f.View.RowCount(), 0);
    QCOMPARE(f.View.FooterText(2), QString());
  }

  // The rows the view lays out itself against a walk of the model's tree through the view's own
  // expand state: the same rows in the same order, each found back from its index, and indexes
  // inside collapsed groups shown nowhere.
  void shownRowsFollowTheGroupsExpandState_data() {
    QTest::addColumn<bool>("footers");
    QTest::addColumn<int>("fixed");      // a record fixed at the top, -1: none
    QTest::addColumn<QString>("close");  // the groups collapsed, by their path of model rows
    QTest::newRow("all open") << false << -1 << "";
    QTest::newRow("a top group closed") << false << -1 << "1";
    QTest::newRow("a subgroup closed") << true << -1 << "0/1";
    QTest::newRow("the last of both levels closed, footers") << true << -1 << "2/1 2";
    QTest::newRow("a fixed record above a closed group") << true << 3 << "1 0/0";
    QTest::newRow("every top group closed") << false << 5 << "0 1 2";
  }
  void shownRowsFollowTheGroupsExpandState() {
    QFETCH(bool, footers);
    QFETCH(int, fixed);
    QFETCH(QString, close);
    TFixture f;
    f.Switch(&widgets::TBandedOptions::GroupFooters, footers);
    f.View.SetGroupSummaries({Sum(2)});
    f.View.GroupBy(0);
    f.View.GroupBy(1);
    if (fixed >= 0) f.View.SetRecordFixed(fixed, true);
    widgets::TBandedTree* rows = f.View.Records();
    Model* m = f.View.Model();
    const int fixedRows = fixed >= 0 ? 1 : 0;
    for (const QString& path : close.split(' ', Qt::SkipEmptyParts)) {
      QModelIndex i;
      for (const QString& step : path.split('/')) i = m->index(step.toInt() + (i.isValid() ? 0 : fixedRows), 0, i);
      QVERIFY(i.data(Model::GroupRole).toBool());
      rows->collapse(i);
    }
    std::vector<QModelIndex> walked, hidden;
    std::function<void(const QModelIndex&, bool)> walk = [&](const QModelIndex& iParent, bool iShown) {
      for (int r = 0; r < m->rowCount(iParent); ++r) {
        const QModelIndex i = m->index(r, 0, iParent);
        (iShown ? walked : hidden).push_back(i);
        walk(i, iShown && rows->isExpanded(i));
      }
    };
    walk({}, true);
    QCOMPARE(rows->ShownRowCount(), int(walked.size()));
    for (int r = 0; r < int(walked.size()); ++r) {
      QCOMPARE(rows->ShownIndex(r), walked[std::size_t(r)]);
      QCOMPARE(rows->ShownRowOf(walked[std::size_t(r)]), r);
      QCOMPARE(rows->ShownIndex(r, 2), walked[std::size_t(r)].siblingAtColumn(2));
    }
    for (const QModelIndex& i : hidden) {
      QCOMPARE(rows->ShownRowOf(i), -1);
      QVERIFY(rows->visualRect(i).isEmpty());
    }
    QVERIFY(!rows->ShownIndex(int(walked.size())).isValid());
    QVERIFY(!rows->ShownIndex(-1).isValid());
    // The rows below each other on the screen, in that order.
    f.View.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.View));
    const int h = rows->RowHeight();
    for (int r = 0; r < int(walked.size()) && (r + 1) * h < rows->viewport()->height(); ++r) {
      const QRect cell = rows->visualRect(walked[std::size_t(r)].siblingAtColumn(2));
      QCOMPARE(cell.top(), r * h);
      QCOMPARE(rows->indexAt(cell.center()), walked[std::size_t(r)].siblingAtColumn(2));
    }
    QCOMPARE(f.View.ShownRows(), walked);
  }

  // Records of a set height leave group and footer rows the height of their text: every row
  // starts where the one above it ends, at both heights, in painting, clicking, scrolling and
  // paging; without a set height all rows are as tall as before.
  void recordsOfASetHeightLeaveGroupRowsTheirTextHeight_data() {
    QTest::addColumn<int>("set");
    QTest::newRow("records 60 px") << 60;
    QTest::newRow("no set height") << 0;
  }
  void recordsOfASetHeightLeaveGroupRowsTheirTextHeight() {
    QFETCH(int, set);
    TFixture f;
    widgets::TBandedOptions o = f.View.Options();
    o.DataRowHeight = set;
    o.GroupFooters = true;
    f.View.SetOptions(o);
    f.View.SetGroupSummaries({Sum(2)});
    f.View.GroupBy(0);
    f.View.resize(640, 200);
    f.View.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.View));
    widgets::TBandedTree* rows = f.View.Records();
    const int data = rows->RowHeight(), group = rows->GroupRowHeight();
    if (set > 0) {
      QCOMPARE(data, set);
      QVERIFY(group < set);
      QVERIFY(group >= rows->fontMetrics().height());
    } else {
      QCOMPARE(group, data);
    }
    // Three groups of 3, 2 and 3 records, each with its footer row.
    const std::vector<QModelIndex> shown = f.View.ShownRows();
    QCOMPARE(int(shown.size()), 3 * 2 + 8);
    int y = 0;
    for (int r = 0; r < int(shown.size()); ++r) {
      const bool band = shown[std::size_t(r)].data(Model::GroupRole).toBool();
      const int h = band ? group : data;
      QCOMPARE(rows->RowTop(r), y);
      QCOMPARE(rows->RowHeightAt(r), h);
      QCOMPARE(rows->RowAtY(y), r);
      QCOMPARE(rows->RowAtY(y + h - 1), r);
      y += h;
    }
    QCOMPARE(rows->RowTop(int(shown.size())), y);
    QCOMPARE(rows->RowAtY(-1), -1);
    // On the screen from the top: the cells' rectangles and the rows under the mouse.
    const int viewport = rows->viewport()->height();
    for (int r = 0; r < int(shown.size()) && rows->RowTop(r + 1) <= viewport; ++r) {
      const QRect cell = rows->visualRect(shown[std::size_t(r)].siblingAtColumn(2));
      QCOMPARE(cell.top(), rows->RowTop(r));
      QCOMPARE(cell.height(), rows->RowHeightAt(r));
      QCOMPARE(rows->indexAt(QPoint(cell.center().x(), cell.bottom())), shown[std::size_t(r)].siblingAtColumn(2));
    }
    Shoot(f.View, set > 0 ? "GroupRowsOfTextHeight" : "GroupRowsOfOneHeight");
    // The last row brought into sight ends inside the viewport, the scroll bar reaching it and no further.
    const int last = int(shown.size()) - 1;
    rows->scrollTo(shown[std::size_t(last)]);
    const QRect end = rows->visualRect(shown[std::size_t(last)].siblingAtColumn(2));
    QVERIFY(end.bottom() < viewport);
    QCOMPARE(rows->verticalScrollBar()->value(), rows->verticalScrollBar()->maximum());
    if (const int top = rows->verticalScrollBar()->maximum(); top > 0)
      QVERIFY(rows->RowTop(last + 1) - rows->RowTop(top - 1) > viewport);
    // A page down from the top lands on the row the viewport's height below.
    rows->setFocus();
    rows->setCurrentIndex(shown[0]);
    QTest::keyClick(rows, Qt::Key_PageDown);
    QCOMPARE(rows->ShownRowOf(rows->currentIndex()), std::max(1, rows->RowAtY(viewport)));
  }

  // Groups open and close by their mark, a double click and the keys, as in a tree; closing a
  // group the user chose is kept through a rebuild.
  void groupsOpenAndCloseByMouseAndKeys() {
    TFixture f;
    f.View.GroupBy(0);
    f.View.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.View));
    widgets::TBandedTree* rows = f.View.Records();
    const QModelIndex north = f.View.Model()->index(0, 1);
    QVERIFY(rows->isExpanded(north));
    QCOMPARE(rows->ShownRowCount(), 3 + 8);
    // The mark left of the caption.
    const QRect caption = rows->visualRect(north);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      QPoint(caption.left() - rows->indentation() / 2, caption.center().y()));
    QVERIFY(!rows->isExpanded(north));
    QCOMPARE(rows->ShownRowCount(), 3 + 5);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, caption.center());
    QVERIFY(rows->isExpanded(north));
    // Keys on the focused group row: Left closes it, Right opens it, Down goes to its first record.
    rows->setFocus();
    rows->setCurrentIndex(north);
    QTest::keyClick(rows, Qt::Key_Left);
    QVERIFY(!rows->isExpanded(north));
    QTest::keyClick(rows, Qt::Key_Right);
    QVERIFY(rows->isExpanded(north));
    QTest::keyClick(rows, Qt::Key_Down);
    QCOMPARE(f.View.FocusedRecord(), f.View.Model()->RecordOf(f.View.Model()->index(0, 0, north.siblingAtColumn(0))));
    QTest::keyClick(rows, Qt::Key_End);
    QCOMPARE(rows->ShownRowOf(rows->currentIndex()), rows->ShownRowCount() - 1);
    // A user's collapse outlives a rebuild (a new sort).
    rows->collapse(f.View.Model()->index(2, 0));
    f.View.ClickHeader(2);
    QVERIFY(!rows->isExpanded(f.View.Model()->index(2, 0)));
    QCOMPARE(rows->ShownRowCount(), 3 + 6);
  }

  // Columns of bands fixed at the left and right stay where they are while the others scroll
  // sideways, in the rows and in the header, and take the clicks at their place.
  void fixedBandsStayPutSideways() {
    TFixture f;
    FixBands(f.View, {180, 180, 180, 180});
    f.Switch(&widgets::TBandedOptions::Footer, true);
    f.Switch(&widgets::TBandedOptions::BandHeaders, true);
    f.View.SetFooterSummaries({Sum(2)});
    f.View.resize(560, 300);
    f.View.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.View));
    widgets::TBandedTree* rows = f.View.Records();
    const QModelIndex first = rows->ShownIndex(0);
    const int width = rows->viewport()->width();
    QVERIFY(rows->horizontalScrollBar()->maximum() > 0);
    // Ungrouped: no indentation in front of the first column.
    QCOMPARE(rows->visualRect(first.siblingAtColumn(0)).left(), 0);
    QCOMPARE(rows->visualRect(first.siblingAtColumn(3)).right(), width - 1);
    const int product = rows->visualRect(first.siblingAtColumn(1)).left();
    rows->horizontalScrollBar()->setValue(100);
    QCOMPARE(rows->visualRect(first.siblingAtColumn(0)).left(), 0);
    QCOMPARE(rows->visualRect(first.siblingAtColumn(3)).right(), width - 1);
    QCOMPARE(rows->visualRect(first.siblingAtColumn(1)).left(), product - 100);
    // The footer's cells stay with their columns.
    const int footerShift = f.View.Footer()->CellRect(0).left() - rows->visualRect(first.siblingAtColumn(0)).left();
    QCOMPARE(f.View.Footer()->CellRect(3).right() - footerShift, width - 1);
    // Amount (180 wide from 260) shows up to the fixed Paid column only.
    QCOMPARE(f.View.Footer()->CellRect(2).left() - footerShift, rows->visualRect(first.siblingAtColumn(2)).left());
    QCOMPARE(f.View.Footer()->CellRect(2).right() + 1, f.View.Footer()->CellRect(3).left());
    QCOMPARE(rows->ColumnSpan(1), QRect(180, 0, 80, 1));
    // The fixed columns lie over the scrolled ones: a point on them is theirs.
    QCOMPARE(rows->indexAt(QPoint(20, 5)).column(), 0);
    QCOMPARE(rows->indexAt(QPoint(width - 20, 5)).column(), 3);
    QCOMPARE(rows->indexAt(QPoint(200, 5)).column(), 1);
    // The painted rows show Region's text at the left although 100 pixels are scrolled away.
    QApplication::processEvents();
    const QImage shot = rows->viewport()->grab().toImage();
    const QRect region = rows->visualRect(first.siblingAtColumn(0));
    int dark = 0;
    for (int x = region.left(); x < region.left() + 40; ++x) dark += qGray(shot.pixel(x, region.center().y())) < 100;
    QVERIFY(dark > 0);
    // A click on the fixed column's header section sorts by it.
    QHeaderView* header = rows->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(60, header->height() / 2));
    QCOMPARE(f.View.Columns()[0].SortOrder, data::vsAsc);
    Shoot(f.View, "fixedbands");
  }

  // A group row's caption runs on over empty cells up to the fixed columns and stops beside them,
  // scrolled sideways or not.
  void groupCaptionStopsBesideFixedColumns() {
    TFixture f;
    FixBands(f.View, {70, 100, 180, 120});
    f.View.GroupBy(1);
    f.View.resize(260, 300);
    f.View.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.View));
    widgets::TBandedTree* rows = f.View.Records();
    QVERIFY(rows->horizontalScrollBar()->maximum() >= 100);
    for (int scrolled : {0, 100}) {
      rows->horizontalScrollBar()->setValue(scrolled);
      QApplication::processEvents();
      const QImage shot = rows->viewport()->grab().toImage();
      const int y = rows->visualRect(rows->ShownIndex(0)).center().y();
      const int paid = rows->ColumnX(3);
      QCOMPARE(paid + 120, rows->viewport()->width());
      QVERIFY2(DarkPixels(shot, y, rows->ColumnX(0), paid) > 0, "the caption shows beside the fixed column");
      QVERIFY2(DarkPixels(shot, y, paid, paid + 120) == 0, "the fixed column stays clear of the caption");
      if (scrolled > 0) Shoot(f.View, "fixedbandsgrouped");
    }
  }

  // Fixed columns' header sections are resized by their free edge and moved inside their band;
  // a move out of a fixed band or into one is refused. Widths and order are written back.
  void fixedColumnsResizeAndMoveInTheirBand() {
    enum TStep { Edge, Onto, Programmatic };
    const struct {
      const char* Name;
      TStep Step;
      int Column, Target, Dx;  // Target: the column dropped on or the visual index moved to
      std::vector<int> Widths, Order;
    } cases[] = {
        {"left band's right edge wider", Edge, 0, -1, 40, {140, 100, 100, 100}, {0, 1, 2, 3}},
        {"left band's right edge narrower", Edge, 1, -1, -30, {100, 70, 100, 100}, {0, 1, 2, 3}},
        {"held right column's left edge", Edge, 3, -1, -30, {100, 100, 100, 130}, {0, 1, 2, 3}},
        {"onto a column of its band", Onto, 0, 1, 0, {100, 100, 100, 100}, {1, 0, 2, 3}},
        {"onto the right band", Onto, 1, 3, 0, {100, 100, 100, 100}, {0, 1, 2, 3}},
        {"onto a scrolled column", Onto, 0, 2, 0, {100, 100, 100, 100}, {0, 1, 2, 3}},
        {"scrolled column into the left band", Programmatic, 2, 0, 0, {100, 100, 100, 100}, {0, 1, 2, 3}},
        {"fixed column out to the scrolled", Programmatic, 3, 2, 0, {100, 100, 100, 100}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
      TFixture f;
      FixBands(f.View, {100, 100, 100, 100}, {0, 0, 1, 2});
      f.View.resize(400, 300);
      f.View.show();
      QVERIFY(QTest::qWaitForWindowExposed(&f.View));
      widgets::TBandedTree* rows = f.View.Records();
      QHeaderView* header = rows->header();
      rows->horizontalScrollBar()->setValue(rows->horizontalScrollBar()->maximum());
      QVERIFY2(rows->ColumnX(3) + 100 == rows->viewport()->width(), c.Name);
      QSignalSpy layout(&f.View, &TBandedView::LayoutChanged);
      const int y = header->height() / 2, x = rows->ColumnX(c.Column);
      if (c.Step == Edge) {
        const int edge = c.Column == 3 ? x + 1 : x + 98;
        Drag(header->viewport(), QPoint(edge, y), QPoint(edge + c.Dx, y));
      } else if (c.Step == Onto) {
        const QRect target = rows->ColumnSpan(c.Target);
        QVERIFY2(target.width() > 20, c.Name);
        Drag(header->viewport(), QPoint(x + 20, y), QPoint(target.center().x(), y));
      } else {
        header->moveSection(header->visualIndex(c.Column), c.Target);
      }
      std::vector<int> widths, indexes;
      for (const TBandedColumn& column : f.View.Columns()) widths.push_back(column.Width);
      QVERIFY2(widths == c.Widths, c.Name);
      QVERIFY2(f.View.ShownColumns() == c.Order, c.Name);
      for (int k = 0; k < 4; ++k) QVERIFY2(header->sectionSize(k) == c.Widths[std::size_t(k)], c.Name);
      // The order inside the band is the columns' own.
      const bool moved = c.Order != std::vector<int>{0, 1, 2, 3};
      QVERIFY2(f.View.Columns()[0].ColIndex == (moved ? 1 : 0), c.Name);
      QVERIFY2((layout.count() > 0) == (c.Step == Edge || moved), c.Name);
      // The fixed columns stay put where they are (the right one at its place when all fit).
      QVERIFY2(rows->ColumnX(c.Order[0]) == 0, c.Name);
      QVERIFY2(rows->ColumnX(3) + header->sectionSize(3) == std::min(rows->viewport()->width(), header->length()),
               c.Name);
      // The first shown column carries the group captions and the expand marks.
      QVERIFY2(rows->treePosition() == c.Order[0] && f.View.Model()->GroupTextColumn() == c.Order[0], c.Name);
      // Rebuilt from the columns written back, the view keeps what the user made.
      f.View.Refresh();
      QVERIFY2(f.View.ShownColumns() == c.Order, c.Name);
      if (moved) Shoot(f.View, "fixedmoved");
    }
  }

  // The driver reads the shown rows of the view (a range of them) and clicks its header.
  void driverReadsTheShownRows() {
    TFixture f;
    f.View.GroupBy(0);
    f.View.setObjectName("BandedRowsUnderTest");
    f.View.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.View));
    f.View.Records()->collapse(f.View.Model()->index(1, 0));
    widgets::TUiTestDriver driver;
    const QJsonObject all = driver.Execute("rows BandedRowsUnderTest/Records");
    QCOMPARE(all.value("columns").toArray(), (QJsonArray{"Product", "Amount", "Paid"}));
    const QJsonArray list = all.value("rows").toArray();
    QCOMPARE(list.size(), 3 + 5);
    QCOMPARE(list[0].toObject().value("level").toInt(), 0);
    QCOMPARE(list[1].toObject().value("level").toInt(), 1);
    QCOMPARE(list[4].toObject().value("texts").toArray().first().toString(), QString("Region: South (3)"));
    QCOMPARE(list[5].toObject().value("texts").toArray().first().toString(), QString("Region: West (2)"));
    const QJsonArray some = driver.Execute("rows BandedRowsUnderTest/Records 4 2").value("rows").toArray();
    QCOMPARE(some.size(), 2);
    QCOMPARE(some[0].toObject(), list[4].toObject());
    QCOMPARE(driver.Execute("rows BandedRowsUnderTest/Records 7 5").value("rows").toArray().size(), 1);
    QVERIFY(driver.Execute("header BandedRowsUnderTest/Records 2").value("ok").toBool());
    QTRY_COMPARE(f.View.Columns()[2].SortOrder, data::vsAsc);
  }

  void customizeMenuShowsAndHidesColumns() {
    TFixture f;
    QSignalSpy layout(&f.View, &TBandedView::LayoutChanged);
    QMenu* menu = f.View.CustomizeMenu();
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 4);
    menu->actions()[1]->toggle();
    QCOMPARE(f.View.ShownColumns(), (std::vector<int>{0, 2, 3}));
    QCOMPARE(layout.count(), 1);
    f.View.BestFit();
    QVERIFY(f.View.Columns()[2].Width >= QFontMetrics(f.View.font()).horizontalAdvance("1,234.50"));
  }

  void summaryCalculationsFromColumns() {
    TFixture f;
    std::vector<TBandedColumn> c = Columns();
    // Amount's summaries become a percent of Amount by Amount: 100 wherever the sum is not 0.
    c[2].SummaryCalc = {"Column=amount", "Calculation=Percent", "Column= Amount "};
    f.View.SetColumns(c);
    f.View.SetFooterSummaries({Sum(2, widgets::spFooter, "0")});
    f.View.SetGroupSummaries({Sum(2, widgets::spGroup, "0")});
    f.View.GroupBy(0);
    QCOMPARE(f.View.FooterText(2), QString("100"));
    QCOMPARE(Shown(f.View).filter("G ").first(), QString("G Region: North (3)|100|"));
    // Two lines only: 0.
    f.View.Column(2).SummaryCalc = {"Column=Amount", "Calculation=Percent"};
    f.View.Refresh();
    QCOMPARE(f.View.FooterText(2), QString("0"));
  }

  // A record's first cell starts where its header section does without grouping, and one
  // indentation further for every grouping level and the expand marks' own.
  void recordsIndentOnlyUnderGroups() {
    const struct { int Levels, Indents; } cases[] = {{0, 0}, {1, 2}, {2, 3}};
    for (const auto& k : cases) {
      TFixture f;
      f.View.show();
      QVERIFY(QTest::qWaitForWindowExposed(&f.View));
      for (int l = 0; l < k.Levels; ++l) f.View.GroupBy(l);
      f.View.ExpandAll();
      widgets::TBandedTree* rows = f.View.Records();
      const int tree = rows->treePosition();
      QModelIndex record;
      for (const QModelIndex& i : f.View.ShownRows())
        if (!i.data(Model::GroupRole).toBool() && !record.isValid()) record = i.siblingAtColumn(tree);
      QVERIFY(record.isValid());
      const int header = rows->header()->sectionViewportPosition(tree);
      QCOMPARE(rows->visualRect(record).x() - header, k.Indents * rows->indentation());
      if (k.Levels == 0) Shoot(f.View, "no-indent");
    }
  }
  // The sorted columns order the records inside every group, through grouping and ungrouping;
  // a grouped column orders its groups.
  void sortingOutlivesGrouping() {
    struct TStep {
      const char* What;
      std::function<void(TBandedView&)> Do;
      QStringList Rows;
    };
    const std::vector<TStep> steps{
        {"sort by product",
         [](TBandedView& v) { v.ClickHeader(1); },
         {"North|Alpha|1.00|", "South|Alpha|8.00|", "West|Alpha|1,234.50|", "South|Beta|4.00|", "West|Beta|16.00|",
          "North|Beta|32.00|", "North|Gamma|-2.00|", "South|Gamma|-64.00|"}},
        {"group by region",
         [](TBandedView& v) { v.GroupBy(0); },
         {"G Region: North (3)||", "Alpha|1.00|", "Beta|32.00|", "Gamma|-2.00|", "G Region: South (3)||", "Alpha|8.00|",
          "Beta|4.00|", "Gamma|-64.00|", "G Region: West (2)||", "Alpha|1,234.50|", "Beta|16.00|"}},
        {"product descending",
         [](TBandedView& v) { v.ClickHeader(1); },
         {"G Region: North (3)||", "Gamma|-2.00|", "Beta|32.00|", "Alpha|1.00|", "G Region: South (3)||",
          "Gamma|-64.00|", "Beta|4.00|", "Alpha|8.00|", "G Region: West (2)||", "Beta|16.00|", "Alpha|1,234.50|"}},
        {"regions descending",
         [](TBandedView& v) { v.SortBy(0, data::vsDesc, true); },
         {"G Region: West (2)||", "Beta|16.00|", "Alpha|1,234.50|", "G Region: South (3)||", "Gamma|-64.00|",
          "Beta|4.00|", "Alpha|8.00|", "G Region: North (3)||", "Gamma|-2.00|", "Beta|32.00|", "Alpha|1.00|"}},
        {"ungroup",
         [](TBandedView& v) { v.Ungroup(0); },
         {"South|Gamma|-64.00|", "North|Gamma|-2.00|", "West|Beta|16.00|", "South|Beta|4.00|", "North|Beta|32.00|",
          "West|Alpha|1,234.50|", "South|Alpha|8.00|", "North|Alpha|1.00|"}},
    };
    TFixture f;
    for (const TStep& s : steps) {
      s.Do(f.View);
      const QStringList shown = Shown(f.View);
      QVERIFY2(shown == s.Rows, qPrintable(QString(s.What) + ": " + shown.join(" / ")));
      QVERIFY2(f.View.Columns()[1].SortOrder != data::vsNone, s.What);
    }
  }
};

QTEST_MAIN(BandedViewTest)
#include "BandedViewTest.moc"
