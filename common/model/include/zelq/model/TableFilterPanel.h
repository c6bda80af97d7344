#pragma once
// The table filter panel of both programs (TIntTableFilter): a grid panel bound to one table
// (and optionally a subtable) that holds one items or tree filter per chosen dimension, one
// column each (foHorizontal) or one row each (foVertical). Its filters are ordinary filters of
// the worksheet; what the panel adds is their layout and the cascade of their dialogs: the list
// of a filter in the panel is the table's, narrowed by the lines of the panel's other filters
// (all of them with AllFilters, else only those before it).
//
// The cells are its ControlCollection in order (each naming the filter it holds); the
// studio's columns and rows share 100 percent, the presenter's take the value 1 each.
// User-interface thread only.
#include "zelq/model/Component.h"
#include "zelq/model/FilterHost.h"

namespace zelq::model {

class TFilterComponent;

class TTableFilterPanel : public TComponent {
  Q_OBJECT
public:
  TTableFilterPanel(const TComponentClass& iClass, QObject* iParent, TFilterProgram iProgram)
      : TComponent(iClass, iParent), FProgram(iProgram) {}

  TFilterProgram Program() const { return FProgram; }
  QString Table() const { return Value("Table").toString(); }
  QString Subtable() const { return Value("Subtable").toString(); }
  bool AllFilters() const { return Value("AllFilters").toBool(); }
  bool Horizontal() const { return Value("Orientation").toString() == "foHorizontal"; }

  // The filters of its cells, in cell order (a cell whose control is no filter of the panel:
  // null).
  std::vector<TComponent*> Controls() const;
  // The request lines of its items and tree filters, in cell order, leaving out iSender; at
  // iSender the walk ends unless AllFilters.
  QStringList Query(const TComponent* iSender) const;
  // The cell of the first filter on that dimension (letters without case, untrimmed; a tree
  // filter's is the part of its Reference before "="); -1 when none. The studio passes over
  // cells that hold no filter, the presenter stops at the first.
  int FindFilter(const QString& iDimension) const;
  // A new items filter (no tree) or tree filter for the dimension in a new column or row, its
  // Reference written with every effect; null when the panel has one for the dimension or it is
  // on no worksheet.
  TFilterComponent* AddFilter(const QString& iDimension, const QString& iTree);
  // The cell's filter goes, then its column or row; an index out of range does nothing.
  bool DeleteFilter(int iIndex);
  // The filter of the cell changes place with the one before (iUp) or after it.
  bool MoveFilter(int iIndex, bool iUp);

  // Placed: the studio's fills its parent with no column and one row; the presenter's one
  // column and no row.
  void Init(IDesignHost& iHost) override;
  // A dimension or a tree of the database tree adds its filter (the designer's drop).
  bool AcceptsDrop(const TDropSource& iSource) const override;
  // After it is placed: the table picker, then the choice of its dimensions (the designer's
  // windows of those names).
  void AfterDrop(IDesignHost& iHost, bool iData) override;
  // In design mode: the panel's editor.
  bool OpenEditor(IDesignHost& iHost) override;
  // Orientation rearranges the cells outside loading.
  bool SetValue(const QString& iName, const QVariant& iValue) override;

private:
  // Every column (or row) the same share.
  QVariantList EqualShares(qsizetype iCount) const;
  void Rearrange(bool iHorizontal);
  TFilterProgram FProgram;
};

}  // namespace zelq::model
