#pragma once
// The presenter's data tree TIntTree and its columns TIntTreeColumn: the values of one table
// along a tree of sums of one dimension, one row per entry of the CONSOLIDATE TREE reply (the
// fixed tree column naming the entry, indented by its level, the other columns one value
// binding each). With SumsBottom every sum follows the entries below it: the rows are the
// records in that order (a list of record numbers; the result table stays as it came). Sum rows
// may be bold, values typed into item rows are written with SET RECORD and into sum rows, when
// the column allows it, with SET TREE RECORDS (DataInput.h).
//
// Reply fields: 0 "TreeLevel", 1 "TreeKind" ("Sum" or "Item"), 2 "TreeItem", then one a value
// line. The fixed column is bound to field 2; the value columns to 3, 4 … in column order; a
// column that sends no line is bound to none. User-interface thread only.
#include <QPointer>

#include "DataShared/DataComponent.h"
#include "zelq/data/RowView.h"
#include "zelq/data/RowViewModel.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::presenter {

class TIntTree;

class TIntTreeColumn : public TDataColumn {
  Q_OBJECT
public:
  using TDataColumn::TDataColumn;
  TIntTree* Tree() const;
  bool Fixed() const { return Value("Fixed").toBool(); }
  client::TSumEditing SumEditing() const;
  void Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  // The properties of another tree column (not its UID, caption, header alignment, SumEditing).
  void Assign(const TIntTreeColumn& iSource);
  void CheckHeader();
  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

class TIntTree : public TDataComponent,
                 public model::IInputTarget,
                 public model::IDrilldownTarget,
                 public model::ITreeReferenceTarget {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IInputTarget zelq::model::IDrilldownTarget zelq::model::ITreeReferenceTarget
                   zelq::model::IDirectValueSource)
public:
  TIntTree(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntTree() override;

  std::vector<TIntTreeColumn*> TreeColumns() const { return ColumnsAs<TIntTreeColumn>(); }
  TIntTreeColumn* Column(int iIndex) const { return ColumnAs<TIntTreeColumn>(iIndex); }
  TIntTreeColumn* ShownColumn(int iModelColumn) const { return static_cast<TIntTreeColumn*>(ShownAt(iModelColumn)); }
  // The rows shown: the records in their order.
  const data::TRowView& Rows() const { return FRows; }
  data::TRowViewModel& Model() override { return *FModel; }
  client::TCommandTable* WritableResult() const { return FCommand ? &FCommand->Table() : nullptr; }
  // The dimension and the tree name of Tree.
  QString Dimension() const;
  QString TreeName() const;
  // A row's "TreeLevel" (0 without the field), "TreeKind" and "TreeItem".
  int RowLevel(int iRow) const;
  QString RowKind(int iRow) const;
  QString RowItem(int iRow) const;
  // A row shown bold: a sum row while SumsBold and not SumsOnly.
  bool SumRow(int iRow) const;
  bool BoldRow(int iRow) const override { return SumRow(iRow); }

  void Connect() override;
  void SelectionChanged(int iRow) override;
  void Drilldown() override;
  void ColumnMoved(int iFrom, int iTo) override;
  // A typed cell: checked and written through the request (DataInput.h).
  void CellTyped(int iRow, int iModelColumn, const QString& iText) override;
  widgets::TCellLook ColumnLook(model::TComponent& iColumn, bool iPrinting) override;
  double RowNumber(int iRow, int iField) const override { return FRows.Number(iRow, iField); }
  bool TakesValues() const override { return true; }
  // An item row's item when the tree's dimension is iDimension.
  std::optional<QString> RecordItem(int iRecord, const QString& iDimension) const override;

  void SetTreeSubtree(const QString& iTree, const QString& iSubtree);
  TIntTreeColumn* AddColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                            const QString& iCaption);
  TIntTreeColumn* CopyColumn(TIntTreeColumn* iColumn, const QString& iCaption);
  void DeleteColumn(int iIndex);
  void MoveColumn(int iFrom, int iTo);
  void CopyDrilldownName(QStringList& ioList, const QString& iColor) const;

  void Customize() override;
  bool TreeReference(model::TComponent* iSender) override;
  void OpenInput() override;

  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;
  client::TValue DirectValue(client::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseNames) const override;
  client::TValue DirectRecord(const QString& iCaption, int iRecord) const override;

  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) override;

  void ColumnChanged(TIntTreeColumn& iColumn, const QString& iName);
  void RebuildModel();

  bool SetValue(const QString& iName, const QVariant& iValue) override;

protected:
  void AfterSet(const QString& iName, const QVariant& iOld) override;
  void AddPicked(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                 const QString& iCaption) override;
  void ColumnsChanged() override { RebuildModel(); }
  QString SectionKind() const override { return "Tree"; }

private:
  int FieldOf(const char* iName) const;
  data::TRowView FRows;
  std::unique_ptr<data::TRowViewModel> FModel;
};

widgets::TKindDescriptor TreeKind();
widgets::TKindDescriptor TreeColumnKind();
extern const char* const kTreeIntOptions;

}  // namespace zelq::presenter
