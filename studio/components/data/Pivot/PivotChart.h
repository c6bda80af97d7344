#pragma once
// The studio's pivot chart: the holder TIntPivotChart (the control on the worksheet) holds
// exactly its view TIntPivotChartView, which sends nothing: it draws the cells a pivot grid of
// the same worksheet shows (Pivot names it), categories the shown leaf rows (SourceForCategories
// sfcRows) or columns (sfcColumns), one series a leaf of the other axis, totals left out (an axis
// without fields gives its grand total); with SourceData sdSelected only the selected cells. It
// follows every change of the pivot's layout, data and selection.
//
// The binding is renewed when Pivot is set outside reading and on mkFrameLoaded and
// mkFrameRefresh; a name that is no pivot grid of the worksheet leaves the binding as it was, and
// with none the chart is empty. User-interface thread only.
#include <QPointer>

#include "Pivot.h"
#include "zelq/charts/ChartModel.h"
#include "zelq/model/Messenger.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

// The cells of a pivot's shown cross table as a chart's categories and series.
charts::TChartModel PivotChartCells(const pivot::TPivotView& iView, bool iRowCategories, bool iSelected);

class TIntPivotChartView : public model::TComponent, public model::IMessengerReceiver, public model::ISettingsHolder {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver zelq::model::ISettingsHolder)
public:
  using TComponent::TComponent;
  // The pivot the chart is bound to now (null: none).
  TIntPivot* BoundPivot() const { return FPivot; }
  QString PivotName() const { return FPivot ? FPivot->Name() : QString(); }
  // The component named by Pivot, when it is a pivot grid of the worksheet; else unchanged.
  void Bind();
  // Bound to a pivot dropped on the chart at once; Pivot itself stays as it is.
  void BindTo(TIntPivot* iPivot);
  // The active diagram's name, "" when none.
  QString Diagram() const;
  // What the kit draws: the bound pivot's cells in the active diagram; empty while unbound.
  charts::TChartModel Model() const;

  void Messenger(const model::TMessenger& iNotice) override;
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;
  bool SetValue(const QString& iName, const QVariant& iValue) override;

signals:
  // What the chart shows changed: the widget draws it again.
  void ShownChanged();

private:
  QPointer<TIntPivot> FPivot;
  QMetaObject::Connection FFollow;
};

class TIntPivotChart : public model::TComponent,
                       public model::IExportable,
                       public model::IZoomable,
                       public TPivotPaper<TIntPivotChart> {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IPrintable zelq::model::IExportable zelq::model::IZoomable zelq::widgets::IPrintPages)
public:
  using TComponent::TComponent;
  TIntPivotChartView* View() const;
  // The chart as a picture of the size (the holder's size when empty).
  QImage Picture(QSize iSize = {}) const;
  // The chart's rows (.txt, .csv, .html, .xml, .xlsx) or its picture (.png, .bmp) by the file's
  // extension; false when nothing was written (a failure shown).
  bool Export(const QString& iFile);
  void ExportWithDialog() override;
  // On paper: the picture under the view's PrinterCaption.
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  void OpenZoom() override;
  // Aligned to its parent's client area; a view named from "PivotChart" with the pivot
  // chart's diagram defaults, when it has none.
  void Init(model::IDesignHost& iHost) override;
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;
  // In design mode on an unlocked worksheet: the editor of its view's switches.
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
};

// The chart's drawing on the worksheet, following the view (PivotWidget.cpp).
QWidget* NewPivotChartWidget(TIntPivotChartView& iView, QWidget* iParent);

void AddPivotChartKinds(widgets::TKindTable& ioTable);
extern const char* const kPivotChartIntOptions;

}  // namespace zelq::studio
