#pragma once
// The studio's pivot grid TIntPivot and its fields TIntPivotField (child components of the
// pivot in the worksheet file, in field order). The pivot asks once for the records of its table
// grouped by every field (CONSOLIDATE RECORDS, client/PivotLines.h), keeps the reply, and the
// view (the pivot kit's TPivotView) groups and totals it by the fields' areas: moving a field,
// sorting, filtering its values or folding a group asks nothing. Field i of the result is the
// line of the i-th field, hidden fields included, which the field keeps as FieldIndex.
//
// A field's area, place, visibility, width and sort order are the grid's layout: what the user
// changes in the view goes back to the field without a request and without an edit of the
// worksheet; the user's layout lives in the settings file ("Pivot_<name>_<table>_Field_<uid>").
// With Nulls off a zero of a plain number field shows as an empty cell; calculated numbers keep
// their zeros.
//
// Setters act only outside reading; the frame's mkFrameLoaded then connects the pivot.
// User-interface thread only; a request blocks it from sending to reply.
#include <QPointer>

#include "zelq/client/PivotLines.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/pivot/PivotView.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

class TIntPivot;

// The paper of a control that keeps its page setup in its own Printer (the pivot, the pivot
// chart): its pages previewed (with ZELQ_PRINT_TO set: that PDF, no window), the setup the user
// leaves stored back, or written as a PDF file without a dialog, a failure shown.
template <class TSelf>
class TPivotPaper : public model::IPrintable, public widgets::IPrintPages {
public:
  widgets::TPageSetup PrintSetup() const override { return TDataView::PrinterSetup(Self()); }
  bool Print() { return TDataView::PreviewPages(Self(), PrintPages().get()); }
  bool PDF(const QString& iFile, const QString& iOptions) {
    return TDataView::WritePdfPages(Self(), PrintPages().get(), iFile, iOptions);
  }
  void PrintComponent(bool) override { Print(); }

private:
  TSelf& Self() { return static_cast<TSelf&>(*this); }
  const TSelf& Self() const { return static_cast<const TSelf&>(*this); }
};

class TIntPivotField : public TDataViewColumn {
  Q_OBJECT
public:
  using TDataViewColumn::TDataViewColumn;
  TIntPivot* Pivot() const;
  client::TPivotFieldArea Area() const;
  int AreaIndex() const { return int(Value("AreaIndex").toLongLong()); }
  bool IsNumberField() const { return client::IsDoubleKind(Kind()); }
  // A new field: a new UID, kind, calculation and field, visible, width 80, the caption (the
  // field when empty) and the set-up of its kind: a dimension goes to the row area while that
  // is empty, else to the column area while that is empty, else to the filter area; a number
  // to the data area, formatted "#,##0"; a text to the filter area.
  void Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  // Everything of the binding of another field but its UID and FieldCaption, and its layout.
  void Assign(const TIntPivotField& iSource);
  // The shown caption as the groups' filters make it (Caption).
  void CheckCaption();
  client::TBinding Binding() const;
  bool SetValue(const QString& iName, const QVariant& iValue) override;
  // The values the user lets through in the view's values list (all when empty): the grid's
  // state of the session, neither written nor kept in the settings.
  std::vector<std::string> ShownValues;

private:
  void NumberSetUp();
};

class TIntPivot : public TDirectDataView,
                  public model::ISettingsHolder,
                  public model::IFieldTarget,
                  public model::INodeDropTarget,
                  public model::IDivisionTarget,
                  public model::IExportable,
                  public TPivotPaper<TIntPivot> {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::ISettingsHolder zelq::model::IFieldTarget zelq::model::INodeDropTarget zelq::model::IDivisionTarget
          zelq::model::IExportable zelq::model::IPrintable zelq::widgets::IPrintPages)
public:
  TIntPivot(const model::TComponentClass& iClass, QObject* iParent);

  std::vector<TIntPivotField*> PivotFields() const { return ColumnsOf<TIntPivotField>(); }
  TIntPivotField* PivotField(int iIndex) const { return ColumnOf<TIntPivotField>(iIndex); }
  // The fields as the view takes them, in field order (the reply's fields by FieldIndex).
  std::vector<pivot::TPivotViewField> ViewFields() const;
  pivot::TPivotOptions ViewOptions() const;
  // What the user changed in the view goes back to the fields (no request, no edit).
  void TakeLayout(const std::vector<pivot::TPivotViewField>& iShown);

  // ---- fields ----
  TIntPivotField* AddField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                           const QString& iCaption);
  TIntPivotField* CopyField(TIntPivotField* iField, const QString& iCaption);
  void DeleteField(int iIndex);
  // The field at iFrom takes place iTo of the field list: the editor's order, one edit of the
  // worksheet. The reply keeps each field's line (FieldIndex) and the area stays, so nothing
  // is asked again.
  bool MoveField(int iFrom, int iTo);
  void ChangeDivision(client::TDivision iDivision) override;
  // Every group of the view folded or opened (the designer's Expand and Collapse).
  void Expand() { emit FoldAll(false); }
  void Collapse() { emit FoldAll(true); }

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  // ---- export: the shown cross table, rows expanded ----
  // By the extension (.xlsx .txt .csv .xml .html); false with the message shown when it fails
  // or while no view shows the pivot.
  bool Export(const QString& iFile);
  void ExportWithDialog() override;
  // ---- paper: the same table under PrinterCaption and the filters' lines ----
  std::unique_ptr<widgets::IPageSource> PrintPages() override;

  // The view that shows the pivot (the export reads its lines), set by the view itself.
  void SetShownView(pivot::TPivotView* iView) { FShown = iView; }
  pivot::TPivotView* ShownView() const { return FShown; }

  // ---- the field picker and the designer ----
  void AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override;
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  // In design mode on a worksheet that is not locked: the pivot's editor (TEditorPivotForm).
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) override;

  void FieldChanged(TIntPivotField& iField, const QString& iName);

signals:
  void FoldAll(bool iCollapsed);
  // What the view shows changed (its data, layout, folds or selection): the pivot charts follow.
  void ShownChanged();

protected:
  std::vector<std::string> RequestLines() override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  const TDataViewColumn* DirectColumn(const QString& iField, bool& oItems) const override;
  bool DirectColumns(std::vector<model::TDirectColumn>& oColumns) const override;

private:
  QPointer<pivot::TPivotView> FShown;
};

// The view that shows the pivot on the worksheet, following it (PivotWidget.cpp).
pivot::TPivotView* NewPivotWidget(TIntPivot& iPivot, QWidget* iParent);

widgets::TKindDescriptor PivotKind(const widgets::TKindTable& iTable);
widgets::TKindDescriptor PivotFieldKind();
extern const char* const kPivotIntOptions;

}  // namespace zelq::studio
