#pragma once
// The editor of the studio's table view (TEditorTableForm, on the data views' editor form): the
// view's display switches on the Properties page, its columns (caption, field, kind, band,
// width, format, date calculation and offset, editing, groups), its bands (caption, fixed
// side), its footer and group summaries, and its filter references, each grid with New, Delete
// and the moves. Columns are made, copied and deleted through the view (AddColumn, CopyColumn,
// DeleteColumn), so that its request, visual script and summaries follow; a column moves only
// within its band. User-interface thread only.
#include "zelq/client/DataLines.h"
#include "zelq/studio/FieldEditorForm.h"

class QCheckBox;

namespace zelq::studio {

class TIntTableView;
class TIntTableColumn;

class TEditorTableForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorTableForm(TEditorContext iContext);
  // Binds the editor to a table view (or the table holding it).
  void LoadTable(model::TComponent* iView);
  TIntTableView* TableView() const;

  QWidget *TabProperties, *TabColumns, *TabBands, *TabSums, *TabGroups, *TabFilters;
  QToolBar *BarColumns, *BarBands, *BarSums, *BarGroups;
  TEditorGrid *GridColumnsView, *GridBandsView, *GridSumsView, *GridGroupsView;
  QMenu *PopupColumns, *PopupBands, *PopupSums, *PopupGroups;

  // The commands.
  void NewColumn(client::TFieldKind iKind, const QString& iField, const QString& iCaption = {});
  void NewCalculation(bool iNumber);
  void CopyColumn();
  void DeleteColumn();
  void NewBand();
  void DeleteBand();
  // A footer (iFooter) or group summary for a column: focused when it has one already.
  void AddSum(bool iFooter, TIntTableColumn* iColumn);
  // A sum of every number column that has none.
  void AddAllSums(bool iFooter);
  void DeleteSum(bool iFooter);
  bool AddFilter(const QString& iName) override;
  bool DeleteFilter(int iIndex) override;

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;
  QString EditedClass() const override { return "TIntTableView"; }
  void FillControls() override;

private:
  void BuildProperties();
  void BuildColumns();
  void BuildBands();
  void BuildSums(bool iFooter);
  bool SetOption(const QString& iPath, const QVariant& iValue);
  QString SumPath(bool iFooter) const;
};

}  // namespace zelq::studio
