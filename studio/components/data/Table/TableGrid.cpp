#include "TableGrid.h"

#include <QVBoxLayout>

#include "zelq/model/Language.h"

namespace zelq::studio {

using namespace zelq::model;

TTableGrid::TTableGrid(TIntTableView& iView, QWidget* iParent) : QWidget(iParent), FView(&iView) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Grid = new widgets::TDataGrid(this);
  Grid->setObjectName("GridTable");
  Footer = new widgets::TGridFooter(*Grid, this);
  Footer->setObjectName("GridFooter");
  layout->addWidget(Grid);
  layout->addWidget(Footer);
  Grid->setModel(&iView.Model());
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Footer->Text = [this](int iColumn) { return FView ? FView->FooterText(iColumn) : QString(); };
  Footer->TextAlign = [](int) { return Qt::AlignRight | Qt::AlignVCenter; };
  connect(&iView, &TIntTableView::ViewChanged, this, &TTableGrid::Renew);
  connect(Grid, &widgets::TDataGrid::CellCommitted, this, [this](int iRow, int iColumn, const QString& iText) {
    if (TIntTableColumn* c = FView ? FView->ShownColumn(iColumn) : nullptr) FView->WriteCell(iRow, *c, iText);
  });
  Renew();
}

void TTableGrid::ConnectSelection() {
  if (!Grid->selectionModel() || Grid->selectionModel() == FSelection) return;
  FSelection = Grid->selectionModel();
  connect(FSelection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& iCurrent) {
    if (FView && !FRenewing) FView->FocusRow(iCurrent.isValid() ? iCurrent.row() : -1);
  });
}

void TTableGrid::Renew() {
  if (!FView) return;
  FRenewing = true;
  ConnectSelection();
  TIntTableView& view = *FView;
  Grid->ClearLooks();
  const int columns = view.Model().columnCount();
  for (int m = 0; m < columns; ++m) {
    TIntTableColumn* c = view.ShownColumn(m);
    if (!c) continue;
    widgets::TCellLook look;
    look.Rules = TCellRules::Studio;
    look.Number = c->IsNumberColumn();
    look.GroupRole = data::TRowViewModel::GroupRole;
    look.NumberRole = data::TRowViewModel::NumberRole;
    if (look.Number) {
      const TThresholdRule rule = TThresholdRule::Of(*c);
      look.Layout = rule.Layout;
      look.Align = Qt::AlignRight | Qt::AlignVCenter;
      look.Color = [rule](const QModelIndex& i) {
        return rule.FontColor(i.data(data::TRowViewModel::NumberRole).toDouble(), QColor(Qt::black));
      };
      look.Arrow = [rule](const QModelIndex& i) {
        return rule.Arrow(i.data(data::TRowViewModel::NumberRole).toDouble());
      };
    } else if (c->Value("TextColor").toLongLong() != TThresholdRule::kDefaultColor) {
      const QColor color = StudioColor(std::uint32_t(c->Value("TextColor").toLongLong()), QColor(Qt::black));
      look.Color = [color](const QModelIndex&) { return color; };
    }
    Grid->SetLook(m, std::move(look));
    if (const int w = int(c->Value("Width").toLongLong()); w > 0) Grid->setColumnWidth(m, w);
  }
  std::vector<widgets::TBand> bands;
  if (view.Value("OptionsView.BandHeaders").toBool()) {
    const QVariantList list = view.Value("Bands").toList();
    for (int b = 0; b < list.size(); ++b) {
      int first = -1, count = 0;
      for (int m = 0; m < columns; ++m)
        if (TIntTableColumn* c = view.ShownColumn(m); c && c->Value("Position.BandIndex").toLongLong() == b) {
          if (first < 0) first = m;
          ++count;
        }
      if (count > 0) bands.push_back({list[b].toMap().value("Caption").toString(), first, count});
    }
  }
  Grid->SetBands(std::move(bands));
  Grid->setShowGrid(view.Value("OptionsView.GridLines").toString() != "glNone");
  Grid->verticalHeader()->setVisible(view.Value("OptionsView.Indicator").toBool());
  Grid->setEditTriggers(view.Value("OptionsData.Editing").toBool()
                            ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed
                            : QAbstractItemView::NoEditTriggers);
  // The total row of the group sums is the footer's business, not a row of the grid.
  const data::TRowView& rows = view.Rows();
  if (rows.RowCount() > 0) Grid->setRowHidden(0, rows.IsGroup(0) && rows.Level(0) == 0);
  Footer->setVisible(view.Value("OptionsView.Footer").toBool());
  Footer->update();
  if (const int row = view.FocusedRow(); row >= 0 && columns > 0) Grid->setCurrentIndex(view.Model().index(row, 0));
  FRenewing = false;
}

QWidget* MakeTableGrid(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* table = qobject_cast<TIntTable*>(&iComponent);
  TIntTableView* view = table ? table->GetView() : nullptr;
  if (!view) return new QWidget(iParent);
  return new TTableGrid(*view, iParent);
}

}  // namespace zelq::studio
