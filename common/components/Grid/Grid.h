#pragma once
// The grid panel TIntGrid of both programs: the cells that hold the worksheet's components,
// their sizes (ColumnCollection, RowCollection: percent, absolute or auto) and the placed
// controls (ControlCollection: name, cell, spans). Its widget lays them out with the grid
// panel layout (GridPanelLayout.h), whose MouseCell, MouseColumn and MouseRow are the grid's
// hit tests; in design mode it draws the cell lines, and the presenter's fills its Color.
#include <QRect>

#include "zelq/designer/GridPanelLayout.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

class TIntGrid : public model::TComponent {
  Q_OBJECT
public:
  // iLastPrefix: where the program keeps the size chosen last in its settings section "Grid"
  // (the studio "Last\Columns" ..., the presenter "Columns" ...). iPresenter: the presenter's
  // rules (one header row at most, a light grey fill).
  TIntGrid(const model::TComponentClass& iClass, QObject* iParent, QString iLastPrefix, bool iPresenter);
  // The last used size from the settings: columns, rows (10 each) and the fixed rows (the
  // studio: one each for Header and Filter; the presenter: Header).
  void Init(model::IDesignHost& iHost) override;
  // iColumns by iRows (each 1..100) equal percentage cells, aligned to its parent's client
  // area; the studio's first row is 50 pixels high when iFixed >= 1 and its second 100 when
  // iFixed >= 2, the presenter's first 50 when iFixed > 0; the presenter's grid is filled light
  // grey.
  void Init(int iColumns, int iRows, int iFixed);
  bool OpenEditor(model::IDesignHost& iHost) override;
  int ColumnCount() const { return int(Value("ColumnCollection").toList().size()); }
  int RowCount() const { return int(Value("RowCollection").toList().size()); }
  // The cells that none of its controls covers by its item of ControlCollection (a control
  // spanning cells covers each of them; items of other names, and a control's later items, cover
  // nothing, as in the view).
  qlonglong EmptyCount() const;
  bool IsEmpty() const { return EmptyCount() == qlonglong(ColumnCount()) * RowCount(); }
  // The control's item of ControlCollection (names compared without regard to case); empty
  // when it has none.
  QVariantMap FindControl(const QString& iControl) const;
  // Its cells: left the column, top the row, right and bottom the last column and row it
  // covers; false when it has no item.
  bool FindControl(const QString& iControl, QRect& oCells) const;

private:
  QString FLastPrefix;
  bool FPresenter;
};

widgets::TKindDescriptor GridKind();
// The grid's widget: its cells by the grid panel layout.
QWidget* MakeGridView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::components
