#pragma once
// The map chart's editor (TEditorMapChartForm): the Border and Show Nulls switches, the value
// items with Activate (the focused item colours the areas), the Image page where the items of
// the chart's dimension are listed beside the template and a press on the template places the
// focused item's area (a press beside it removes the area), the colour ranges, and the filter
// references.
//
// The item list is asked once when the editor opens and again by Refresh (SHOW ITEMS,
// DIMENSION=[Reference], MAXRECORDS=10000). Only a list that came back and is shorter than the
// limit is the whole dimension: then the areas of items no longer there are dropped; a failed
// request (its message shown) or a full list drops none. Every change goes into the chart at
// once through the worksheet's edit API, areas and templates included. User-interface thread
// only; the item request blocks it while it runs.
#include <QScrollArea>

#include "zelq/studio/FieldEditorForm.h"

namespace zelq::studio {

class TIntMapChart;

// The template under the editor's marker, unscaled at the top left, scrolled when larger than
// the control; a press reports the pixel pressed (or a point beside the picture).
class TMapChartImage : public QScrollArea {
  Q_OBJECT
public:
  explicit TMapChartImage(QWidget* iParent);
  void SetPicture(const QImage& iPicture, bool iKeepScroll);
  const QImage& Shown() const { return FPicture; }
  // A press at a point of the picture (its pixel, scroll offsets included).
  void Press(const QPoint& iPixel);

signals:
  void Pressed(const QPoint& iPixel, bool iInside);

private:
  QImage FPicture;
  QWidget* FCanvas;
  friend class TMapChartCanvas;
};

class TEditorMapChartForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorMapChartForm(TEditorContext iContext);
  void LoadMapChart(model::TComponent* iChart);
  TIntMapChart* MapChart() const;

  TEditorGrid* GridValuesView = nullptr;
  TEditorGrid* GridItemsView = nullptr;
  TEditorGrid* GridRangesView = nullptr;
  TMapChartImage* Image = nullptr;

  // The item list asked again (nothing while Reference is empty).
  void LoadItems();
  const QStringList& Items() const { return FItems; }
  // The template file Load asks for; empty when cancelled. None: the file dialog.
  std::function<QString()> AskTemplateFile;
  void LoadTemplate();
  // The focused item's area removed.
  void DeleteArea();
  // The template with the marker of the focused item's area.
  QImage MarkedTemplate() const;

protected:
  void FillControls() override;
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;

private:
  void BuildProperties();
  void BuildValues();
  void BuildImage();
  void BuildRanges();
  void Activate();
  void DrawPicture(bool iKeepScroll);
  void PressPicture(const QPoint& iPixel, bool iInside);
  QString FocusedItem() const;
  void FocusItem(const QString& iItem);
  void RefillItems();
  QStringList FItems;
  QString FFocusedItem;
};

}  // namespace zelq::studio
