#pragma once
// The map chart's editor window (TEditorMapChartForm) on the values page: "Properties" (Show
// Nulls), "Values", "Image" (the reference dimension's items beside the template; a click on the
// template places the selected item's area, a click beside it removes it; Load reads a new
// template), "Ranges" (the colour ranges) and "Filters". Every change goes into the map chart at
// once, through the worksheet's edit API. User-interface thread only; the item list's request
// blocks it while it runs.
#include <QLabel>

#include "MapChart/MapChart.h"
#include "zelq/designer/DragData.h"
#include "zelq/presenter/ValueEditors.h"

namespace zelq::presenter {

class TEditorMapChartForm : public TValueItemsEditor {
  Q_OBJECT
public:
  explicit TEditorMapChartForm(inspector::TWorkInspector& iInspector);
  void LoadMapChart(TIntMapChart* iChart);
  // As LoadMapChart, with the "Image" tab shown (after the map chart was placed).
  void LoadMapChartImage(TIntMapChart* iChart);
  TIntMapChart* MapChart() const { return FChart; }

  // The reference's items anew (SHOW ITEMS, at most 10000): areas of items that are gone are
  // deleted, each row marked when its item has an area, the first row selected. A failed
  // request keeps the list and every area.
  void RefreshItems();
  // A click at a pixel of the shown template with an item row selected: inside it the item's
  // area goes there, outside it the area is removed.
  void ClickImage(const QPoint& iPixel);
  void DeleteArea();
  // A template file: "Convert white to transparent?" asked, then read (a failure says so and
  // keeps the template).
  void LoadTemplateFile(const QString& iFile);
  void NewRange();
  void NewFilter(const QString& iName);
  // Database nodes dropped on the values (a dimension counted, a number summed, as the New
  // entries add them) and the worksheet's filters on the filters.
  bool TakesDrag(int iList, const designer::TDragData& iData) const;
  bool Drop(int iList, const designer::TDragData& iData);
  // The template with the selected item's marker, as the "Image" tab shows it.
  const QImage& ShownImage() const { return FShown; }

  QListWidget* ListViewItems;
  QLabel* Image;
  QMenu* MenuNewFilter = nullptr;
  enum { tlValues, tlRanges, tlFilters };

protected:
  model::TComponent* Edited() const override { return FChart; }
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  void DrawImage();
  void MarkRow(int iRow);
  QString SelectedItem() const;
  QPointer<TIntMapChart> FChart;
  QImage FShown;
};

}  // namespace zelq::presenter
