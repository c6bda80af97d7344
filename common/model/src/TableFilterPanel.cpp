/*
 * Manages a grid of filter controls laid out in one row or one column. ControlCollection names the
 * control of each cell and its place, while ColumnCollection and RowCollection hold the sizes. The
 * methods that add, delete, move or turn filters must keep these lists and the child components in
 * step. FProgram selects between two sets of rules for sizes, start layout and accepted drops.
 */
#include "zelq/model/TableFilterPanel.h"

#include "zelq/model/DesignHost.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"

namespace zelq::model {

namespace {

QVariantList Cells(const TComponent& iPanel) { return iPanel.Value("ControlCollection").toList(); }

// True while the panel itself or its whole frame is being read.
bool Loading(const TComponent& iPanel) {
  const auto* frame = qobject_cast<TFrame*>(FrameOf(const_cast<TComponent*>(&iPanel)));
  return iPanel.Reading() || (frame && frame->Loading());
}

}  // namespace

std::vector<TComponent*> TTableFilterPanel::Controls() const {
  std::vector<TComponent*> list;
  for (const QVariant& cell : Cells(*this)) {
    TComponent* c = FindComponent(cell.toMap().value("Control").toString());
    // A cell without a control of this panel gives a null entry instead of being left out, so
    // positions here equal cell indexes.
    list.push_back(c && c->ParentComponent() == this ? c : nullptr);
  }
  return list;
}

// Collects the query lines of the item and tree filters as seen by iSender. With filters A, B and
// C and B as the sender, the result has A alone, or A and C when AllFilters() holds. A filter
// never limits itself. Without a matching sender, all of them contribute.
QStringList TTableFilterPanel::Query(const TComponent* iSender) const {
  QStringList lines;
  for (TComponent* c : Controls()) {
    if (c && c == iSender) {
      if (!AllFilters()) break;
      continue;
    }
    const IFilter* f = FilterOf(c);
    if (f && (f->FilterKind() == fkItemsFilter || f->FilterKind() == fkTreeFilter)) lines += f->Query();
  }
  return lines;
}

// Returns the cell index of the filter on that dimension, or -1.
int TTableFilterPanel::FindFilter(const QString& iDimension) const {
  const std::vector<TComponent*> controls = Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const IFilter* f = FilterOf(controls[i]);
    if (!f || (f->FilterKind() != fkItemsFilter && f->FilterKind() != fkTreeFilter)) {
      // Under fpPresenter the search ends at the first cell that holds no item or tree filter;
      // otherwise such cells are passed over.
      if (FProgram == fpPresenter) return -1;
      continue;
    }
    if (SameName(f->FilterDimension(), iDimension)) return int(i);
  }
  return -1;
}

// Under fpStudio the shares add up to 100, so four cells get 25 each; otherwise each gets 1.0. The
// lower bound of 1 avoids a division by zero for an empty list.
QVariantList TTableFilterPanel::EqualShares(qsizetype iCount) const {
  QVariantList list;
  const double share = FProgram == fpStudio ? 100.0 / double(std::max<qsizetype>(1, iCount)) : 1.0;
  for (qsizetype i = 0; i < iCount; ++i) list << QVariantMap{{"SizeStyle", "ssPercent"}, {"Value", share}};
  return list;
}

// Returns null without a frame or when the dimension already has a filter, as each dimension may
// appear once.
TFilterComponent* TTableFilterPanel::AddFilter(const QString& iDimension, const QString& iTree) {
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  if (!frame || FindFilter(iDimension) >= 0) return nullptr;
  TFrameEdit edit(*frame);
  auto* filter = qobject_cast<TFilterComponent*>(
      frame->CreateComponent(iTree.isEmpty() ? "TIntItemsFilter" : "TIntTreeFilter", *this));
  if (!filter) return nullptr;
  filter->SetValue("Align", "alClient");
  filter->SetValue("Reference", iTree.isEmpty() ? iDimension : iDimension + "=" + iTree);
  QVariantList cells = Cells(*this);
  const bool horizontal = Horizontal();
  const QString axis = horizontal ? "ColumnCollection" : "RowCollection";
  // Taken before the new cell is appended, so it is the index that cell will have.
  const qsizetype position = cells.size();
  cells << QVariantMap{{"Control", filter->Name()}, {horizontal ? "Column" : "Row", qlonglong(position)}};
  TComponent::SetValue("ControlCollection", cells);
  // The axis never shrinks here. With two cells and three sizes the new cell takes position 2 and
  // three sizes remain; with three cells and three sizes a fourth is added.
  TComponent::SetValue(axis, EqualShares(std::max(position + 1, Value(axis).toList().size())));
  return filter;
}

bool TTableFilterPanel::DeleteFilter(int iIndex) {
  QVariantList cells = Cells(*this);
  if (iIndex < 0 || iIndex >= cells.size()) return false;
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  // Keeps the whole deletion inside one frame edit; without a frame there is none to open.
  std::unique_ptr<TFrameEdit> edit = frame ? std::make_unique<TFrameEdit>(*frame) : nullptr;
  const QVariantMap gone = cells.takeAt(iIndex).toMap();
  const bool horizontal = Horizontal();
  const QString place = horizontal ? "Column" : "Row", axis = horizontal ? "ColumnCollection" : "RowCollection";
  const qlonglong at = gone.value(place).toLongLong();
  // The cells behind the deleted column or row move up by one.
  for (QVariant& cell : cells) {
    QVariantMap m = cell.toMap();
    // With places 0, 1, 2 and 3 and the deletion of 1, the last two become 1 and 2, which leaves
    // no gap.
    if (m.value(place).toLongLong() > at) m[place] = m.value(place).toLongLong() - 1;
    cell = m;
  }
  TComponent::SetValue("ControlCollection", cells);
  QVariantList shares = Value(axis).toList();
  if (at >= 0 && at < shares.size()) shares.removeAt(at);
  // The remaining sizes are shared out anew, so that under fpStudio they add up to 100 again.
  TComponent::SetValue(axis, shares.isEmpty() ? shares : EqualShares(shares.size()));
  // Removed last, when no cell names it any more. A control that belongs to another parent is left
  // alone.
  TComponent* control = FindComponent(gone.value("Control").toString());
  if (control && control->ParentComponent() == this) {
    if (frame)
      frame->DeleteComponent(control);
    else
      delete control;
  }
  return true;
}

bool TTableFilterPanel::MoveFilter(int iIndex, bool iUp) {
  QVariantList cells = Cells(*this);
  const int other = iUp ? iIndex - 1 : iIndex + 1;
  if (iIndex < 0 || iIndex >= cells.size() || other < 0 || other >= cells.size()) return false;
  QVariantMap a = cells[iIndex].toMap(), b = cells[other].toMap();
  // Only the control names change places. Each cell keeps its own row or column, so the grid stays
  // in order. Moving past either end returns false.
  std::swap(a["Control"], b["Control"]);
  cells[iIndex] = a;
  cells[other] = b;
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  if (frame) return frame->SetProperty(*this, "ControlCollection", cells);
  return TComponent::SetValue("ControlCollection", cells);
}

void TTableFilterPanel::Init(IDesignHost&) {
  TComponent::SetValue("Align", "alClient");
  TComponent::SetValue("ControlCollection", QVariantList());
  // Starts with a single row under fpStudio and a single column otherwise; the other axis is
  // empty.
  if (FProgram == fpStudio) {
    TComponent::SetValue("ColumnCollection", QVariantList());
    TComponent::SetValue("RowCollection", EqualShares(1));
  } else {
    TComponent::SetValue("ColumnCollection", EqualShares(1));
    TComponent::SetValue("RowCollection", QVariantList());
  }
}

bool TTableFilterPanel::AcceptsDrop(const TDropSource& iSource) const {
  return iSource.Kind == dkDatabaseObject &&
         (iSource.NodeKind == "Dimension" || (FProgram == fpStudio && iSource.NodeKind == "Tree"));
}

void TTableFilterPanel::AfterDrop(IDesignHost& iHost, bool) {
  // The second window follows only if the first call returns true.
  if (iHost.OpenEditorWindow("TEditorTableReferenceForm", *this))
    iHost.OpenEditorWindow("TEditorTableFilterReferenceForm", *this);
}

bool TTableFilterPanel::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorTableFilterForm", *this);
}

// Turns the layout by carrying each cell's place over to the other axis: a cell in row 2 goes to
// column 2. Three rows and one column become three columns and one row.
void TTableFilterPanel::Rearrange(bool iHorizontal) {
  const QString to = iHorizontal ? "ColumnCollection" : "RowCollection";
  const QString from = iHorizontal ? "RowCollection" : "ColumnCollection";
  const QString toPlace = iHorizontal ? "Column" : "Row", fromPlace = iHorizontal ? "Row" : "Column";
  // Read before either list is overwritten below.
  const qsizetype count = std::max(Value(to).toList().size(), Value(from).toList().size());
  QVariantList cells = Cells(*this);
  for (QVariant& cell : cells) {
    QVariantMap m = cell.toMap();
    m[toPlace] = m.value(fromPlace).toLongLong();
    m.remove(fromPlace);
    cell = m;
  }
  TComponent::SetValue("ControlCollection", cells);
  TComponent::SetValue(to, EqualShares(std::max<qsizetype>(1, count)));
  TComponent::SetValue(from, EqualShares(1));
}

bool TTableFilterPanel::SetValue(const QString& iName, const QVariant& iValue) {
  if (iName != "Orientation") return TComponent::SetValue(iName, iValue);
  const bool before = Horizontal();
  if (!TComponent::SetValue(iName, iValue)) return false;
  // During loading the cells are kept as read, since turning them then would move places that
  // already fit the stored orientation.
  if (!Loading(*this) && Horizontal() != before) Rearrange(Horizontal());
  return true;
}

}  // namespace zelq::model
