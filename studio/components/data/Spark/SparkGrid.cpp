// The widget of a spark grid: a grid of the kit over the view's model, its chart column drawn by
// the series arrays of each row, the view's row height, grid lines, indicator, header captions
// and widths. The widget is made anew whenever the worksheet's widgets are rebuilt; the rows and
// the focused row live on the view, so a rebuilt grid shows the same place.
#include <QHeaderView>
#include <QPointer>

#include "Spark.h"
#include "zelq/widgets/grid/DataGrid.h"

namespace zelq::studio {

namespace {

class TSparkGrid : public widgets::TDataGrid {
public:
  TSparkGrid(TIntSparkView& iView, QWidget* iParent) : widgets::TDataGrid(iParent), FView(&iView) {
    setModel(&iView.Model());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(&iView, &TIntSparkView::ViewChanged, this, &TSparkGrid::Renew);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TSparkGrid::TellSelection);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TSparkGrid::TellSelection);
    Renew();
  }

  void Renew() {
    if (!FView) return;
    TIntSparkView& v = *FView;
    FApplying = true;
    const int height = int(v.Value("OptionsView.DataRowHeight").toLongLong());
    SetRowHeight(height > 0 ? height : 21);
    const QString lines = v.Value("OptionsView.GridLines").toString();
    setShowGrid(lines != "glNone");
    verticalHeader()->setVisible(v.Value("OptionsView.Indicator").toBool());
    setSelectionMode(v.Value("OptionsSelection.MultiSelect").toBool() ? QAbstractItemView::ExtendedSelection
                                                                      : QAbstractItemView::SingleSelection);
    ClearLooks();
    QPointer<TIntSparkView> p(&v);
    const bool autoWidth = v.Value("OptionsView.ColumnAutoWidth").toBool();
    for (int m = 0; m < v.Model().columnCount(); ++m) {
      TIntSparkColumn* c = v.ShownColumn(m);
      if (!c) continue;
      widgets::TCellLook look;
      const QString align = c->Value("Properties.Alignment.Horz").toString();
      look.Align = (align == "taRightJustify" ? Qt::AlignRight
                    : align == "taCenter"     ? Qt::AlignHCenter
                                              : Qt::AlignLeft) |
                   Qt::AlignVCenter;
      if (c->Chart())
        look.Paint = [p, base = palette().color(QPalette::Base)](QPainter& iPainter, const QRectF& iRect,
                                                                 const QModelIndex& i) {
          if (!p) return;
          // The series' colours stay readable on a selected row: the chart keeps the plain ground.
          iPainter.fillRect(iRect.adjusted(1, 1, -1, -1), base);
          widgets::DrawSparkSeries(iPainter, iRect.adjusted(2, 2, -2, -2), p->Data(), i.row(), p->Layout(),
                                   p->SeriesColors());
        };
      SetLook(m, look);
      const int width = int(c->Value("Width").toLongLong());
      setColumnWidth(m, width > 0 ? width : 80);
    }
    horizontalHeader()->setStretchLastSection(autoWidth);
    const int focused = v.FocusedRow();
    if (focused >= 0 && focused < v.Model().rowCount()) selectRow(focused);
    viewport()->update();
    FApplying = false;
  }

private:
  void TellSelection() {
    if (FApplying || !FView) return;
    std::vector<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    FView->SetFocusedRow(currentIndex().row(), rows.size() > 1 ? rows : std::vector<int>{});
  }
  QPointer<TIntSparkView> FView;
  bool FApplying = false;
};

}  // namespace

QWidget* MakeStudioSparkView(model::TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* holder = qobject_cast<TIntSpark*>(&iComponent);
  TIntSparkView* view = holder ? holder->View() : nullptr;
  QWidget* w = view ? static_cast<QWidget*>(new TSparkGrid(*view, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}

}  // namespace zelq::studio
