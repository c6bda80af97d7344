#pragma once
// The grid panel TIntGrid of both programs: the cells that hold the worksheet's components,
// their sizes (ColumnCollection, RowCollection: percent or absolute) and the placed controls
// (ControlCollection: name, cell, spans).
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

class TIntGrid : public model::TComponent {
  Q_OBJECT
public:
  // iLastSection/iLastPrefix: where the program keeps the size chosen last (the studio
  // "Grid" "Last\Columns" ..., the presenter "Grid" "Columns" ...).
  TIntGrid(const model::TComponentClass& iClass, QObject* iParent, QString iLastPrefix);
  // The last used size from the settings: columns, rows (10 each) and the fixed rows (the
  // studio: one each for Header and Filter; the presenter: Header).
  void Init(model::IDesignHost& iHost) override;
  // iColumns by iRows (each 1..100) equal percentage cells, the first iFixed rows absolute
  // (50 and 100 pixels), aligned to its parent's client area.
  void Init(int iColumns, int iRows, int iFixed);
  int ColumnCount() const { return int(Value("ColumnCollection").toList().size()); }
  int RowCount() const { return int(Value("RowCollection").toList().size()); }
  // The cells that no placed control covers.
  int EmptyCount() const;

private:
  QString FLastPrefix;
};

widgets::TKindDescriptor GridKind();
// The grid's widget: a grid layout of its cells.
QWidget* MakeGridView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::components
