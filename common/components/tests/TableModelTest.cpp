#include <QtTest>

#include "Table/TableModel.h"

using namespace zelq;
using components::TTableGridModel;

namespace {

// Region (dimension), Product (text, one missing), Amount (number): three records.
std::shared_ptr<client::TCommandTable> Sales() {
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"Region", client::ftString});
  t->AddField({"Product", client::ftString});
  t->AddField({"Amount", client::ftDouble});
  t->AddRecord({client::TValue("N=North"), client::TValue("Alpha"), client::TValue(1234.5)});
  t->AddRecord({client::TValue("S=South"), client::TValue(), client::TValue(0.25)});
  t->AddRecord({client::TValue("S=South"), client::TValue("Beta"), client::TValue(8.0)});
  return t;
}

std::vector<data::TRowViewModel::TColumn> Shown() {
  std::vector<data::TRowViewModel::TColumn> columns(3);
  columns[0] = {0, "Region", data::vkDimension, true, {}};
  columns[1] = {1, "Product", data::vkText, true, {}};
  columns[2] = {2, "Amount", data::vkNumber, true, [](double d) { return QString::number(d, 'f', 2) + " EUR"; }};
  return columns;
}

data::TViewOptions Options() {
  data::TViewOptions o;
  o.Columns.resize(3);
  o.Columns[0].Kind = data::vkDimension;
  o.Columns[2].Kind = data::vkNumber;
  return o;
}

}  // namespace

class TableModelTest : public QObject {
  Q_OBJECT
private slots:
  // An edit starts from the value: numbers in the exchange form (not the shown format), a
  // missing value empty; text cells are where the programs part.
  void editValuesOfBothPrograms() {
    data::TRowView view;
    view.Load(Sales(), Options());
    struct TCase {
      components::TTableProgram Program;
      int Row, Column;
      QVariant Edit;
    };
    const TCase cases[] = {
        {components::tpStudio, 0, 2, QString("1234.5")},   {components::tpPresenter, 0, 2, QString("1234.5")},
        {components::tpStudio, 1, 1, QString()},           {components::tpPresenter, 1, 1, QString()},
        {components::tpPresenter, 0, 1, QString("Alpha")}, {components::tpPresenter, 2, 0, QString("South")},
        {components::tpStudio, 0, 1, QVariant()},          {components::tpStudio, 2, 0, QVariant()},
    };
    for (const TCase& c : cases) {
      TTableGridModel m(nullptr, c.Program, {});
      m.SetView(&view, Shown());
      const QModelIndex i = m.index(c.Row, c.Column);
      QCOMPARE(m.data(i, Qt::EditRole), c.Edit);
      // What the grid shows is the row view's text either way.
      QCOMPARE(m.data(i).toString(), m.CellText(c.Row, c.Column));
    }
  }

  // The table's rule alone decides which cells take text; without one none does.
  void editableCellsFollowTheTablesRule() {
    data::TRowView view;
    view.Load(Sales(), Options());
    TTableGridModel m(nullptr, components::tpPresenter,
                      [](int iRow, int iColumn) { return iColumn == 2 && iRow != 1; });
    m.SetView(&view, Shown());
    QVERIFY(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
    QVERIFY(!(m.flags(m.index(1, 2)) & Qt::ItemIsEditable));
    QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(m.flags(m.index(0, 1)) & Qt::ItemIsSelectable);
    QVERIFY(!(m.flags(QModelIndex()) & Qt::ItemIsEditable));
    TTableGridModel none(nullptr, components::tpStudio, {});
    none.SetView(&view, Shown());
    QVERIFY(!(none.flags(none.index(0, 2)) & Qt::ItemIsEditable));
  }
};

QTEST_GUILESS_MAIN(TableModelTest)
#include "TableModelTest.moc"
