/*
 * Shows the properties of one object in either of two stacked layouts: a tree, or flat columns
 * side by side that each take a slice of the tree's shown rows. Both read the same model and share
 * one delegate, and FExpanded, a set of row paths, holds which rows are open for both. A reset of
 * the model opens those rows again and, in the bands layout, cuts new slices. A written value goes
 * from the model's signal to the registered editor windows and then to the host. Pending edits are
 * posted before the layout or the filter changes and before a dialog opens.
 */
#include "zelq/properties/DesignPropertyView.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QTreeView>

#include "zelq/data/WaitCursor.h"
#include "zelq/properties/PropertyDelegate.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::inspector {

// One band of the bands layout: a slice of the shown rows of the inspector's model, flat.
class TBandModel : public QAbstractTableModel {
public:
  TBandModel(TInspectorModel& iSource, QObject* iParent) : QAbstractTableModel(iParent), FSource(iSource) {
    connect(&iSource, &QAbstractItemModel::dataChanged, this, [this] {
      // A changed range of the tree has no matching range in a flat slice, so the whole band is
      // announced as changed.
      if (!FRows.empty()) emit dataChanged(index(0, 0), index(int(FRows.size()) - 1, 1));
    });
  }
  void SetRows(std::vector<QPersistentModelIndex> iRows) {
    beginResetModel();
    FRows = std::move(iRows);
    endResetModel();
  }
  // The stored indexes are those of column 0, and the asked column is applied here. A row outside
  // the slice gives an invalid index.
  QModelIndex Source(const QModelIndex& iIndex) const {
    if (!iIndex.isValid() || iIndex.row() >= int(FRows.size())) return {};
    return QModelIndex(FRows[std::size_t(iIndex.row())]).siblingAtColumn(iIndex.column());
  }
  int rowCount(const QModelIndex& iParent = {}) const override { return iParent.isValid() ? 0 : int(FRows.size()); }
  int columnCount(const QModelIndex& = {}) const override { return 2; }
  QVariant data(const QModelIndex& iIndex, int iRole) const override { return Source(iIndex).data(iRole); }
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override { return FSource.flags(Source(iIndex)); }
  bool setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) override {
    return FSource.setData(Source(iIndex), iValue, iRole);
  }
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole) const override {
    return FSource.headerData(iSection, iOrientation, iRole);
  }

private:
  TInspectorModel& FSource;
  std::vector<QPersistentModelIndex> FRows;
};

namespace {
// The QPointer turns null when the inspector is destroyed, so Main() then returns null instead of
// a dangling pointer.
QPointer<TDesignInspector>& MainInspector() {
  static QPointer<TDesignInspector> main;
  return main;
}
QPointer<TDesignInspector>& LastMenu() {
  static QPointer<TDesignInspector> last;
  return last;
}
constexpr int kBandWidth = 240;

// The tree and the bands get the same settings here. The uniform row height matters to
// LayOutBands, which counts the rows of a band from the height of the tree's first row.
QTreeView* NewView(QWidget* iParent, const QString& iName, TInspectorDelegate* iDelegate) {
  auto* view = widgets::Named(new QTreeView(iParent), iName, "Inspector");
  view->setItemDelegate(iDelegate);
  view->setUniformRowHeights(true);
  view->setAlternatingRowColors(false);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  view->header()->setVisible(false);
  view->header()->setStretchLastSection(true);
  return view;
}
}  // namespace

TDesignInspector* TDesignInspector::Main() { return MainInspector(); }
void TDesignInspector::SetMain() { MainInspector() = this; }
TDesignInspector* TDesignInspector::MenuTarget() { return LastMenu(); }

TDesignInspector::TDesignInspector(const widgets::TGuiRegistry& iGui, IInspectorHost& iHost, QWidget* iParent)
    : QWidget(iParent), FGui(iGui), FHost(iHost) {
  widgets::Named(this, "Inspector", "Inspector");
  FModel = new TInspectorModel(isStudio, &FGui, this);
  FDelegate = new TInspectorDelegate(iHost.Prompt(), this);
  FStack = new QStackedLayout(this);
  FStack->setContentsMargins(0, 0, 0, 0);
  FTree = NewView(this, "InspectorTree", FDelegate);
  FTree->setModel(FModel);
  // Mouse events of a scrolling view arrive at its viewport, so the filter is installed there and
  // not on the view.
  FTree->viewport()->installEventFilter(this);
  FStack->addWidget(FTree);
  FBandArea = widgets::Named(new QScrollArea(this), "InspectorBands", "Bands");
  FBandArea->setWidgetResizable(false);
  FBandArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FBandHost = new QWidget;
  new QHBoxLayout(FBandHost);
  FBandHost->layout()->setContentsMargins(0, 0, 0, 0);
  FBandHost->layout()->setSpacing(2);
  FBandArea->setWidget(FBandHost);
  FStack->addWidget(FBandArea);
  // The delegate serves both layouts, so it may be handed an index of a band; this turns it into
  // the inspector model's own index and passes others through.
  FDelegate->ToSource = [](const QModelIndex& i) {
    if (const auto* band = dynamic_cast<const TBandModel*>(i.model())) return band->Source(i);
    return i;
  };
  // Asked from the path set because a band is a flat table and has no expansion state of its own.
  FDelegate->ExpandedOf = [this](const QModelIndex& i) {
    return FExpanded.count(i.data(TInspectorModel::PathRole).toString()) > 0;
  };
  FMenu = new QMenu(this);
  FMenu->setObjectName("PopupInspector");
  QAction* all = FMenu->addAction(model::LnStr("All"));
  all->setObjectName("MenuInspectorAll");
  QAction* def = FMenu->addAction(model::LnStr("Default"));
  def->setObjectName("MenuInspectorDefault");
  // The actions work on the inspector whose menu opened last, which OpenMenu records, and do
  // nothing once that one is gone.
  connect(all, &QAction::triggered, this, [] {
    if (TDesignInspector* t = MenuTarget()) t->LoadAll();
  });
  connect(def, &QAction::triggered, this, [] {
    if (TDesignInspector* t = MenuTarget()) t->LoadDefault();
  });
  connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { OpenMenu(p, FTree); });
  connect(FTree, &QTreeView::expanded, this,
          [this](const QModelIndex& i) { FExpanded.insert(i.data(TInspectorModel::PathRole).toString()); });
  connect(FTree, &QTreeView::collapsed, this,
          [this](const QModelIndex& i) { FExpanded.erase(i.data(TInspectorModel::PathRole).toString()); });
  connect(FModel, &TInspectorModel::Written, this, &TDesignInspector::Written);
  // A reset closes the tree's rows and invalidates the persistent indexes in the bands, so both
  // are rebuilt here. The tree was connected to the model earlier, in setModel, so its own reset
  // has run before this one.
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
    RestoreExpansion();
    if (FBands) LayOutBands();
  });
}

TDesignInspector::~TDesignInspector() {
  // The model goes with this widget; the views must not edit into it meanwhile.
  FTree->setModel(nullptr);
}

void TDesignInspector::OpenMenu(const QPoint& iAt, QWidget* iView) {
  // Must be set before the menu shows, as its actions look up their inspector here.
  LastMenu() = this;
  FMenu->popup(iView->mapToGlobal(iAt));
}

void TDesignInspector::SetBands(bool iBands) {
  if (iBands == FBands) return;
  Post();
  // Set before the layout work below, because LayOutBands returns at once while FBands is false.
  FBands = iBands;
  FStack->setCurrentWidget(iBands ? static_cast<QWidget*>(FBandArea) : FTree);
  if (iBands)
    LayOutBands();
  else
    RestoreExpansion();
}

void TDesignInspector::Show(const model::TInspectorTarget& iTarget, const QStringList& iFilter) {
  FModel->Load(iTarget, iFilter);
}

void TDesignInspector::Load(const model::TInspectorTarget& iTarget, bool iFromEditor) {
  model::TInspectorTarget target = iTarget;
  // The host decides which component is inspected in place of the given one; a collection item is
  // taken as it is.
  if (!target.IsItem() && target.Component()) target = model::TInspectorTarget(FHost.Inspected(target.Component()));
  if (!target.Valid()) {
    Clear();
    return;
  }
  // Loading the object already shown keeps its open rows and its All state.
  if (target == ActiveObject()) return;
  // Loading from an editor empties the selection just for the main inspector; a second inspector
  // leaves it alone.
  if (iFromEditor && Main() == this) FHost.ClearSelection(false);
  FShowsAll = false;
  // Emptied before Show, since the reset handler would otherwise open rows with the same paths in
  // the new object.
  FExpanded.clear();
  Show(target, FHost.DefaultList(target));
}

void TDesignInspector::Clear(bool iCloseEditors) {
  if (iCloseEditors) CloseEditors();
  FShowsAll = false;
  FExpanded.clear();
  FModel->Clear();
}

void TDesignInspector::LoadAll() {
  if (!ActiveObject().Valid()) return;
  data::TKeptWait wait;
  // A value still being typed is written first, while the rows it belongs to exist.
  Post();
  FShowsAll = true;
  Show(ActiveObject(), {});
}

void TDesignInspector::LoadDefault() {
  if (!ActiveObject().Valid()) return;
  data::TKeptWait wait;
  Post();
  const model::TInspectorTarget target = ActiveObject();
  FShowsAll = false;
  Show(target, FHost.DefaultList(target));
}

void TDesignInspector::Post() { FDelegate->Post(); }

void TDesignInspector::Written() { UpdateEditors(); }

// The editor windows are told first, then the host, which also learns whether the change came from
// the main inspector.
void TDesignInspector::UpdateEditors() {
  const model::TInspectorTarget shown = ActiveObject();
  FListeners.Change(shown);
  FHost.PropertyChanged(shown, Main() == this);
}

// The update runs from the event loop after the caller has returned, and is dropped if the
// inspector has been destroyed by then.
void TDesignInspector::PostChanged() {
  QPointer<TDesignInspector> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (self) self->UpdateEditors();
      },
      Qt::QueuedConnection);
}

void TDesignInspector::CheckRefresh(model::TComponent* iComponent) {
  if (!iComponent) return;
  model::TComponent* shown = FHost.Inspected(iComponent);
  // Compared after the host's mapping, as in Load, so a change of a component that maps to the
  // shown one refreshes too. While a collection item is shown nothing is refreshed.
  if (ActiveObject().IsItem() || ActiveObject().Component() != shown) return;
  FModel->Refresh();
}

void TDesignInspector::CheckRefreshAndEditors(model::TComponent* iComponent) {
  CheckRefresh(iComponent);
  UpdateEditors();
}

bool TDesignInspector::RunEditor(const QModelIndex& iIndex) {
  const widgets::TEditorRow* row = FModel->EditorOf(iIndex);
  const model::TPropertyInfo* info = FModel->InfoOf(iIndex);
  if (!row || !row->Open || !info) return false;
  // Posted before the call is put together, so that the editor starts from the value just typed
  // and not from the one before it.
  Post();
  const model::TInspectorTarget target = ActiveObject();
  const widgets::TEditorCall call{target, *info, target.Value(info->Name), this, &FHost.Prompt()};
  const bool changed = row->Open(call);
  // The rows are read again whatever the editor answers; the listeners and the host are told just
  // when it reports a change.
  FModel->Refresh();
  if (changed) UpdateEditors();
  return changed;
}

bool TDesignInspector::EditRow(const QString& iCaption) {
  // The outermost row of that name: a font's Name row is not the component's.
  QModelIndex found;
  int depth = 0;
  for (const QModelIndex& i : FModel->AllRows()) {
    if (i.data(TInspectorModel::NameRole).toString().compare(iCaption, Qt::CaseInsensitive) != 0) continue;
    // The dots in the path give the depth: "Name" has 0 and "Font.Name" has 1, so "Name" wins. Of
    // two rows equally deep the first stays.
    const int d = int(i.data(TInspectorModel::PathRole).toString().count('.'));
    if (!found.isValid() || d < depth) {
      found = i;
      depth = d;
    }
  }
  if (!found.isValid() || !found.siblingAtColumn(1).data(TInspectorModel::DialogRole).toBool()) return false;
  // The editor's answer is dropped: true means that the row has a dialog, even if the user changed
  // nothing in it.
  RunEditor(found.siblingAtColumn(1));
  return true;
}

void TDesignInspector::CloseEditors() {
  FListeners.Close();
  WaitClose();
}

void TDesignInspector::WaitClose() { WaitForListeners(5000); }

void TDesignInspector::ExpandAll() {
  for (const QModelIndex& i : FModel->AllRows())
    if (FModel->rowCount(i) > 0) FExpanded.insert(i.data(TInspectorModel::PathRole).toString());
  RestoreExpansion();
  if (FBands) LayOutBands();
}

void TDesignInspector::CollapseAll() {
  FExpanded.clear();
  FTree->collapseAll();
  if (FBands) LayOutBands();
}

// Works on a copy because expanding a row signals back into FExpanded. Paths without a row at
// present stay in the set, so they open again when their rows return. Rows are opened here but not
// closed; closing is up to the caller.
void TDesignInspector::RestoreExpansion() {
  const std::set<QString> keep = FExpanded;
  for (const QModelIndex& i : FModel->AllRows())
    if (keep.count(i.data(TInspectorModel::PathRole).toString())) FTree->expand(i);
  FExpanded = keep;
}

void TDesignInspector::Toggle(const QString& iPath) {
  // erase returns 0 for a path that is not in the set, which means the row was closed and is now
  // to be open.
  if (!FExpanded.erase(iPath)) FExpanded.insert(iPath);
  RestoreExpansion();
  // RestoreExpansion leaves an open row open, so a row just removed from the set is closed in the
  // tree here.
  if (!FExpanded.count(iPath)) FTree->collapse(FModel->IndexOf(iPath));
  LayOutBands();
}

void TDesignInspector::LayOutBands() {
  // FLayingOut turns away a call that arrives while a layout is still running.
  if (!FBands || FLayingOut) return;
  FLayingOut = true;
  // The shown rows in order: a row's rows follow it when it is expanded.
  std::vector<QPersistentModelIndex> rows;
  // Depth first, so the slices read like the tree from top to bottom; the rows below a closed row
  // are left out.
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& iParent) {
    for (int r = 0; r < FModel->rowCount(iParent); ++r) {
      const QModelIndex i = FModel->index(r, 0, iParent);
      rows.emplace_back(i);
      if (FExpanded.count(i.data(TInspectorModel::PathRole).toString())) walk(i);
    }
  };
  walk({});
  // Without rows the tree gives no usable hint and 20 is taken, which also keeps the division
  // below from meeting zero.
  const int rowHeight = std::max(20, FTree->sizeHintForRow(0) > 0 ? FTree->sizeHintForRow(0) : 20);
  const QSize area = FBandArea->viewport()->size();
  const int bar = FBandArea->horizontalScrollBar()->sizeHint().height();
  // Room for the horizontal scroll bar is set aside whether it shows or not. With a height of 420,
  // a bar of 16 and rows of 20, a band holds (420 - 16 - 4) / 20 = 20 rows.
  const int perBand = std::max(1, (area.height() - bar - 4) / rowHeight);
  // Rounded up: 45 rows at 20 a band give (45 + 19) / 20 = 3 bands. Without rows one empty band
  // remains.
  const int bands = std::max(1, int((rows.size() + std::size_t(perBand) - 1) / std::size_t(perBand)));
  const int fit = std::max(1, area.width() / kBandWidth);
  // Bands that fit share the width, less the gaps of 2 between them: in 1000 pixels 4 fit, so 3
  // bands get (1000 - 4) / 3 = 332 each. With 6 bands each stays at 240 and the area scrolls
  // sideways.
  const int width = bands <= fit ? std::max(kBandWidth, (area.width() - 2 * (bands - 1)) / bands) : kBandWidth;
  // Views are kept from one layout to the next and added or removed at the end. FBandViews and
  // FBandModels stay in step, as the event filter pairs them by position.
  while (int(FBandViews.size()) < bands) {
    auto* model = new TBandModel(*FModel, this);
    QTreeView* view = NewView(FBandHost, "Band" + QString::number(FBandViews.size() + 1), FDelegate);
    view->setRootIsDecorated(false);
    view->setIndentation(0);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setModel(model);
    view->viewport()->installEventFilter(this);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& p) { OpenMenu(p, view); });
    FBandHost->layout()->addWidget(view);
    FBandViews.push_back(view);
    FBandModels.push_back(model);
  }
  while (int(FBandViews.size()) > bands) {
    // The view goes before the model it shows.
    delete FBandViews.back();
    delete FBandModels.back();
    FBandViews.pop_back();
    FBandModels.pop_back();
  }
  for (int b = 0; b < bands; ++b) {
    const std::size_t first = std::size_t(b) * std::size_t(perBand);
    // The last band may be short: with 45 rows at 20 a band, the third takes rows 40 to 44.
    const std::size_t last = std::min(rows.size(), first + std::size_t(perBand));
    std::vector<QPersistentModelIndex> slice;
    for (std::size_t i = first; i < last; ++i) slice.push_back(rows[i]);
    FBandModels[std::size_t(b)]->SetRows(std::move(slice));
    QTreeView* view = FBandViews[std::size_t(b)];
    view->setFixedSize(width, std::max(rowHeight, area.height() - bar - 4));
    view->setColumnWidth(0, width / 2);
  }
  // The area does not resize its content itself, so the host gets the sum of the bands and the
  // gaps: 3 * 332 + 2 * 2 = 1000.
  FBandHost->resize(bands * width + 2 * (bands - 1), std::max(rowHeight, area.height() - bar - 4));
  FLayingOut = false;
}

void TDesignInspector::resizeEvent(QResizeEvent* iEvent) {
  QWidget::resizeEvent(iEvent);
  FTree->setColumnWidth(0, std::max(60, width() / 2));
  // Put off until this resize has been handled, so the bands are measured from the area's size at
  // that time. LayOutBands checks FBands again, in case the layout was switched meanwhile.
  if (FBands) QTimer::singleShot(0, this, [this] { LayOutBands(); });
}

// Takes left presses and double clicks on a value's dialog button and, in the bands, on the mark
// that opens a row. True keeps the click from the view; the rest passes on, so selecting and
// editing work as usual.
bool TDesignInspector::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iEvent->type() != QEvent::MouseButtonPress && iEvent->type() != QEvent::MouseButtonDblClick)
    return QWidget::eventFilter(iObject, iEvent);
  auto* press = static_cast<QMouseEvent*>(iEvent);
  if (press->button() != Qt::LeftButton) return QWidget::eventFilter(iObject, iEvent);
  QTreeView* view = nullptr;
  TBandModel* band = nullptr;
  if (iObject == FTree->viewport()) {
    view = FTree;
  } else {
    for (std::size_t b = 0; b < FBandViews.size(); ++b)
      if (iObject == FBandViews[b]->viewport()) view = FBandViews[b], band = FBandModels[b];
  }
  if (!view) return QWidget::eventFilter(iObject, iEvent);
  const QPoint at = press->position().toPoint();
  const QModelIndex hit = view->indexAt(at);
  if (!hit.isValid()) return false;
  // From here source serves for data and hit for geometry, because a view can place just the
  // indexes of its own model.
  const QModelIndex source = band ? band->Source(hit) : hit;
  const QModelIndex value = source.siblingAtColumn(1);
  const QRect cell = view->visualRect(hit.siblingAtColumn(1));
  if (value.data(TInspectorModel::DialogRole).toBool() && EllipsisRect(cell).contains(at)) {
    // The dialog opens after the mouse event is finished. The rows may be rebuilt before that, in
    // which case the persistent index is invalid and nothing opens.
    const QPersistentModelIndex keep(value);
    QTimer::singleShot(0, this, [this, keep] {
      if (keep.isValid()) RunEditor(keep);
    });
    return true;
  }
  // Just for the bands: the tree opens and closes its rows itself.
  if (band && hit.column() == 0 && FModel->rowCount(source.siblingAtColumn(0)) > 0) {
    int level = 0;
    for (QModelIndex p = source.parent(); p.isValid(); p = p.parent()) ++level;
    const QRect name = view->visualRect(hit.siblingAtColumn(0));
    // The mark is 14 wide and moves right by 14 a level: two levels down it starts 28 from the
    // cell's left edge. A double click counts anywhere on the name.
    const QRect mark(name.left() + 14 * level, name.top(), 14, name.height());
    if (mark.contains(at) || iEvent->type() == QEvent::MouseButtonDblClick) {
      const QString path = source.data(TInspectorModel::PathRole).toString();
      // Toggle may delete the very band whose event is being filtered, so it has to wait until the
      // event is over. The path is kept, not the index, since it outlives a rebuild of the rows.
      QTimer::singleShot(0, this, [this, path] { Toggle(path); });
      return true;
    }
  }
  return QWidget::eventFilter(iObject, iEvent);
}

}  // namespace zelq::inspector
