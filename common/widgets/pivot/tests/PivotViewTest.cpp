// The pivot view as a user works it: the lines and cells of a placement, a field dropped into
// another area, a click that sorts, the values list that keeps some values, a group folded by
// its mark, cells selected by click, Ctrl and Shift, and what the driver reads of it all.
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QListWidget>
#include <QtTest>
#include <cmath>

#include "zelq/pivot/PivotView.h"

using namespace zelq;
using pivot::TPivotLine;
using pivot::TPivotView;
using pivot::TPivotViewField;

namespace {

// Five records whose order matters, since lines appear in the order a value is first met. The view
// shows the part after "=", so "N=North" reads North. East has no Apple record, which gives the
// tests an empty cell. Apple sums to 40, Pear to 26, all to 66.
std::shared_ptr<client::TCommandTable> Sales() {
  auto t = std::make_shared<client::TCommandTable>();
  for (const char* f : {"Region", "Product", "Channel"}) t->AddField({f, client::ftString});
  t->AddField({"Amount", client::ftDouble});
  const struct {
    const char *Region, *Product, *Channel;
    double Amount;
  } records[] = {{"N=North", "A=Apple", "W=Web", 10},
                 {"S=South", "A=Apple", "S=Shop", 30},
                 {"N=North", "P=Pear", "S=Shop", 5},
                 {"E=East", "P=Pear", "W=Web", 20},
                 {"S=South", "P=Pear", "W=Web", 1}};
  for (const auto& r : records)
    t->AddRecord(
        {client::TValue(r.Region), client::TValue(r.Product), client::TValue(r.Channel), client::TValue(r.Amount)});
  return t;
}

// iField is the column's position in the Sales table, and iIndex is the place among the fields of
// the same area.
TPivotViewField Field(const char* iName, int iField, pivot::TPivotArea iArea, int iIndex) {
  TPivotViewField f;
  f.Name = iName;
  f.Caption = QString(iName).mid(6);  // "Pivot1Region" → "Region"
  f.Engine.Field = iField;
  f.Engine.Area = iArea;
  f.Engine.AreaIndex = iIndex;
  f.Engine.Kind = iArea == pivot::paData ? data::vkNumber : data::vkDimension;
  f.Format = iArea == pivot::paData ? "#,##0" : "";
  return f;
}

// The position in this vector equals the table column, so the tests use 0 to 3 for both; keep the
// two in step.
std::vector<TPivotViewField> RegionByProduct() {
  return {Field("Pivot1Region", 0, pivot::paRow, 0), Field("Pivot1Produc", 1, pivot::paColumn, 0),
          Field("Pivot1Channe", 2, pivot::paFilter, 0), Field("Pivot1Amount", 3, pivot::paData, 0)};
}

// A line becomes its path joined by "/", with " +" after a group total and "*" for the grand
// total. A folded group gets no " +", so it reads just "North".
QStringList Paths(const std::vector<TPivotLine>& iLines) {
  QStringList paths;
  for (const TPivotLine& l : iLines) {
    QStringList parts(l.Path.begin(), l.Path.end());
    paths << (l.Kind == TPivotLine::lkGrand ? "*" : parts.join("/") + (l.Kind == TPivotLine::lkTotal ? " +" : ""));
  }
  return paths;
}

// The shown texts of the cross table, a row joined by "|".
QStringList Texts(const TPivotView& iView) {
  QStringList rows;
  for (int r = 0; r < int(iView.RowLines().size()); ++r) {
    QStringList cells;
    for (int c = 0; c < int(iView.ColumnLines().size()); ++c) cells << iView.CellText(r, c);
    rows << cells.join("|");
  }
  return rows;
}

// The result of the save is not looked at, so a folder that can't be written does not fail a test.
void Shoot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  iWidget.grab().save(dir + "/" + iName + ".png");
}

}  // namespace

class PivotViewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TPivotView> View(std::vector<TPivotViewField> iFields = RegionByProduct()) {
    // Each test gets a view of its own at a fixed size. It is shown and the pending events are run
    // before it is returned, because the tests click at places taken from its rectangles.
    auto v = std::make_unique<TPivotView>();
    v->resize(640, 320);
    v->SetFields(std::move(iFields));
    v->SetTable(Sales());
    v->show();
    QCoreApplication::processEvents();
    return v;
  }

private slots:
  void theCrossTableShowsTheSumsWithTheirTotals() {
    auto v = View();
    QCOMPARE(Paths(v->RowLines()), QStringList({"North", "South", "East", "*"}));  // the reply's order
    QCOMPARE(Paths(v->ColumnLines()), QStringList({"Apple", "Pear", "*"}));
    // The last cell of a row is its total: North has 10 + 5 = 15. East sold no Apple, so its first
    // text is empty, not "0".
    QCOMPARE(Texts(*v), QStringList({"10|5|15", "30|1|31", "|20|20", "40|26|66"}));
    // The value behind the empty cell is NaN, which keeps "no records" apart from a sum of zero.
    QVERIFY(std::isnan(v->CellValue(2, 0)));
    Shoot(*v, "PivotRegionByProduct");
    // Two data fields: each column once a field.
    auto fields = RegionByProduct();
    fields.push_back(Field("Pivot1Count", 3, pivot::paData, 1));
    fields.back().Caption = "Again";
    v->SetFields(fields);
    // Apple, Pear and the grand total, each for two data fields, make six columns. Column 5 is the
    // grand total of the second field, which sums the same Amount and so shows 66 again.
    QCOMPARE(v->ColumnLines().size(), std::size_t(6));
    QCOMPARE(v->CellText(3, 5), QString("66"));
  }

  void aDroppedFieldChangesItsAreaAndTheOthersMakeRoom() {
    auto v = View();
    // Created after the view got its fields, so it counts only the moves below.
    QSignalSpy changed(v.get(), &TPivotView::FieldsChanged);
    // The channel dropped from the filter area before the product in the column area.
    QVERIFY(v->DropField(2, v->FieldRect(1).topLeft() + QPoint(2, 4)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(v->Fields()[2].Engine.Area, pivot::paColumn);
    QCOMPARE(v->Fields()[2].Engine.AreaIndex, 0);
    QCOMPARE(v->Fields()[1].Engine.AreaIndex, 1);
    // Web comes before Shop because the first record is a Web one. With two fields in the area,
    // each outer value also gets a total line.
    QCOMPARE(Paths(v->ColumnLines()),
             QStringList({"Web/Apple", "Web/Pear", "Web +", "Shop/Apple", "Shop/Pear", "Shop +", "*"}));
    // A text field is no data item; a number goes nowhere else.
    v->MoveField(0, pivot::paData, 0);
    v->MoveField(3, pivot::paRow, 0);
    QCOMPARE(v->Fields()[0].Engine.Area, pivot::paRow);
    QCOMPARE(v->Fields()[3].Engine.Area, pivot::paData);
    // Both refused moves left the fields where they were and sent no signal, so the count is still
    // the one from the drop.
    QCOMPARE(changed.count(), 1);
    // Into the empty row area's place when the region leaves it.
    v->MoveField(0, pivot::paFilter, 5);
    QCOMPARE(Paths(v->RowLines()), QStringList({"*"}));
    // The asked index 5 is cut to the end of the area. The channel had left the filter area empty,
    // so that is 0.
    QCOMPARE(v->Fields()[0].Engine.AreaIndex, 0);
    Shoot(*v, "PivotColumnsOnly");
  }

  void aClickSortsAndTheValuesListKeepsSome() {
    auto v = View();
    // Ten pixels left of the centre hits the caption and stays clear of the arrow at the right
    // edge, which opens the values list instead.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->FieldRect(0).center() - QPoint(10, 0));
    QCOMPARE(v->Fields()[0].Engine.Sort, pivot::psAscending);
    QCOMPARE(Paths(v->RowLines()), QStringList({"East", "North", "South", "*"}));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->FieldRect(0).center() - QPoint(10, 0));
    QCOMPARE(Paths(v->RowLines()), QStringList({"South", "North", "East", "*"}));
    // The arrow opens the values; South left out, the totals follow.
    QStringList offered;
    // Stands in for running the dialog, so the test does not wait for a user. It edits the list as
    // a user would and returns Accepted so that the choice is applied.
    v->ShowDialog = [&](QDialog& iDialog) {
      auto* list = iDialog.findChild<QListWidget*>("ListValues");
      for (int i = 0; i < list->count(); ++i) {
        offered << list->item(i)->text();
        if (list->item(i)->text() == "South") list->item(i)->setCheckState(Qt::Unchecked);
      }
      return int(QDialog::Accepted);
    };
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      QPoint(v->FieldRect(0).right() - 4, v->FieldRect(0).center().y()));
    // The list is offered in ascending order although the rows are sorted descending at this
    // point.
    QCOMPARE(offered, QStringList({"East", "North", "South"}));
    QCOMPARE(Paths(v->RowLines()), QStringList({"North", "East", "*"}));
    // Without South, Apple keeps 10 and Pear 5 + 20 = 25, together 35.
    QCOMPARE(Texts(*v).last(), QString("10|25|35"));
    // A filter field's values narrow the records too; every value ticked again lets all through.
    v->SetShown(2, {"Web"});
    // Both filters hold together: of the Web records only North Apple 10 and East Pear 20 remain.
    QCOMPARE(Texts(*v).last(), QString("10|20|30"));
    v->ShowDialog = [](QDialog& iDialog) {
      auto* list = iDialog.findChild<QListWidget*>("ListValues");
      for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
      return int(QDialog::Accepted);
    };
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      QPoint(v->FieldRect(2).right() - 4, v->FieldRect(2).center().y()));
    // An empty Shown means that every value passes, not that none does. The total returns to 35,
    // not 66, because South is still left out by the region field.
    QVERIFY(v->Fields()[2].Engine.Shown.empty());
    QCOMPARE(Texts(*v).last(), QString("10|25|35"));
  }

  void aGroupFoldsByItsMarkAndCellsAreSelected() {
    auto fields = RegionByProduct();
    fields[1].Engine.Area = pivot::paRow;
    fields[1].Engine.AreaIndex = 1;
    auto v = View(fields);
    QCOMPARE(Paths(v->RowLines()), QStringList({"North/Apple", "North/Pear", "North +", "South/Apple", "South/Pear",
                                                "South +", "East/Pear", "East +", "*"}));
    // Taken once and used for both clicks: North is the first group, so its mark stays in place
    // when it folds.
    const QRect north = v->LineRect(false, 0);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(north.left() + 6, north.center().y()));
    QCOMPARE(Paths(v->RowLines()),
             QStringList({"North", "South/Apple", "South/Pear", "South +", "East/Pear", "East +", "*"}));
    QVERIFY(v->RowLines()[0].Collapsed);
    // The folded line carries the sum of its group, 10 + 5. The column area is empty here, so
    // column 0 is the grand total.
    QCOMPARE(v->CellText(0, 0), QString("15"));
    Shoot(*v, "PivotFolded");
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(north.left() + 6, north.center().y()));
    QCOMPARE(v->RowLines().size(), std::size_t(9));
    v->CollapseAll();
    QCOMPARE(Paths(v->RowLines()), QStringList({"North", "South", "East", "*"}));
    // The clicks below need the nine open lines; folded there are only four, and row 4 would not
    // exist.
    v->ExpandAll();

    QSignalSpy selected(v.get(), &TPivotView::SelectionChanged);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->CellRect(0, 0).center());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, v->CellRect(3, 0).center());
    QCOMPARE(v->Selection(), (std::vector<std::pair<int, int>>{{0, 0}, {3, 0}}));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, v->CellRect(4, 0).center());
    // Shift selects from the cell clicked last, (3, 0), to the new one and drops (0, 0), which
    // Ctrl had kept.
    QCOMPARE(v->Selection(), (std::vector<std::pair<int, int>>{{3, 0}, {4, 0}}));
    QCOMPARE(selected.count(), 3);
  }

  void theDriverReadsWhatIsDrawn() {
    auto v = View();
    v->Active = true;
    const QJsonObject d = v->ShownData();
    QVERIFY(d.value("active").toBool());
    const QJsonArray fields = d.value("fields").toArray();
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields[1].toObject().value("area").toString(), QString("Column"));
    QCOMPARE(fields[2].toObject().value("area").toString(), QString("Filter"));
    QCOMPARE(fields[0].toObject().value("sortOrder").toString(), QString("None"));
    QCOMPARE(fields[0].toObject().value("rect").toArray().size(), 4);
    QVERIFY(d.value("areas").toObject().contains("Data"));
    QCOMPARE(d.value("rows").toArray().last().toObject().value("kind").toString(), QString("grand"));
    QCOMPARE(d.value("columns").toArray()[0].toObject().value("data").toString(), QString("Amount"));
    // JSON has no NaN, so the empty East/Apple cell is read as null.
    QVERIFY(d.value("cells").toArray()[2].toArray()[0].isNull());
    QCOMPARE(d.value("cells").toArray()[3].toArray()[2].toDouble(), 66.0);
    QCOMPARE(d.value("texts").toArray()[0].toArray()[1].toString(), QString("5"));
    // Without a table there is nothing to draw, and nothing breaks.
    v->SetTable(nullptr);
    // Even the grand total line is gone without a table.
    QVERIFY(v->RowLines().empty());
    QVERIFY(v->ShownData().value("cells").toArray().isEmpty());
    // Unlike update(), repaint() paints within the call, so the paint code runs on the empty view
    // before the test ends.
    v->repaint();
  }
};

QTEST_MAIN(PivotViewTest)
#include "PivotViewTest.moc"
