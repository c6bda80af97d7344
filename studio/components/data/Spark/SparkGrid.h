#pragma once
// The widget of the studio's spark grid: the banded table view over the view's rows table (see
// SparkGrid.cpp). User-interface thread only.
#include <QPointer>
#include <QWidget>

#include "Spark.h"
#include "zelq/widgets/grid/BandedView.h"

namespace zelq::studio {

class TSparkGrid : public QWidget {
  Q_OBJECT
public:
  TSparkGrid(TIntSparkView& iView, QWidget* iParent);
  ~TSparkGrid() override;
  TIntSparkView* View() const { return FView; }
  // Options, columns and rows again from the view.
  void Renew();
  widgets::TBandedView* Banded;

private:
  void TellSelection();
  void TakeLayout();
  // The spark columns shown, by banded column.
  std::vector<QPointer<TIntSparkColumn>> FColumns;
  QPointer<TIntSparkView> FView;
  bool FRenewing = false;
};

// The banded columns of every spark column (hidden ones not visible), and the options of the
// view; oColumns gets the spark column of each banded column. The chart column's cells are
// painted on iBase (none: on the row's ground).
std::vector<widgets::TBandedColumn> SparkBandedColumns(TIntSparkView& iView,
                                                       std::vector<QPointer<TIntSparkColumn>>& oColumns,
                                                       const QColor& iBase = {});
widgets::TBandedOptions SparkBandedOptions(const TIntSparkView& iView);

}  // namespace zelq::studio
