/*
 * Shows a TIntTree on a worksheet as a QTreeView with its own header, cell editors and indicator
 * strip, wraps it in a panel with find and filter bars, and prints and exports the tree. The tree
 * drives the view by signals: ViewChanged makes Apply read the properties again, and paired
 * signals around a reconnect or a filter save and restore the nodes' states. In the other
 * direction the view reports focus, typed text, sorting and filter choices by calling the tree.
 * TreeColumnLook gives screen and print the same cell drawing. A closing view leaves its open
 * nodes with the tree for its successor.
 */
#include "TreeView.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "Table/CellSpark.h"
#include "Tree.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using data::TTreeNodeModel;

namespace {

// Stands for "no colour set": it is the fallback handed to the threshold rules and the TextColor
// value that adds no colour. ToColor turns it into an invalid QColor.
constexpr std::uint32_t kDefault = 0x20000000;

// An invalid QColor results both for kDefault and, through the second argument of StudioColor, as
// the fallback there.
QColor ToColor(std::uint32_t iColor) { return iColor == kDefault ? QColor() : model::StudioColor(iColor, QColor()); }

// A cell look whose typed text goes to the tree before the editor closes: a refused text keeps
// the editor open with what was typed (Escape gives up).
class TTreeCellDelegate : public widgets::TCellDelegate {
public:
  TTreeCellDelegate(widgets::TCellLook iLook, TIntTree& iTree, QObject* iParent)
      : widgets::TCellDelegate(std::move(iLook), iParent), FTree(&iTree) {}
  // Empty on purpose: eventFilter has already sent the text through WriteValue by the time the
  // base delegate commits, so nothing may go through the model a second time.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
  // Decides before the base delegate sees the event. Returning true swallows it, which leaves the
  // editor open; passing it on lets the base close the editor as usual.
  bool eventFilter(QObject* iEditor, QEvent* iEvent) override {
    auto* edit = qobject_cast<QLineEdit*>(iEditor);
    if (!edit) return widgets::TCellDelegate::eventFilter(iEditor, iEvent);
    // WriteValue may show a message, which takes the focus from the editor and brings a FocusOut
    // back in here. Swallowing it and any key press prevents a second write inside the first.
    if (FWriting) return iEvent->type() == QEvent::FocusOut || iEvent->type() == QEvent::KeyPress;
    bool commit = iEvent->type() == QEvent::FocusOut;
    if (iEvent->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(iEvent)->key();
      // Escape is not among these keys, so it goes to the base delegate and closes the editor
      // without a write.
      commit = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    }
    // A refused write stops the event here. After a FocusOut the focus has already left, so it is
    // put back on the editor; after a key press the editor still has it.
    if (commit && !Write(*edit)) {
      if (iEvent->type() == QEvent::FocusOut) edit->setFocus();
      return true;
    }
    return widgets::TCellDelegate::eventFilter(iEditor, iEvent);
  }

private:
  // Gives false only when WriteValue refuses the text. With no tree, view, column or record there
  // is nothing to write, and true lets the editor close.
  bool Write(QLineEdit& iEdit) {
    // An item view makes its editors children of its viewport, so the view is the editor's
    // grandparent.
    auto* view =
        qobject_cast<QAbstractItemView*>(iEdit.parentWidget() ? iEdit.parentWidget()->parentWidget() : nullptr);
    if (!FTree || !view) return true;
    // The edited cell is taken to be the view's current one; the editor itself carries no index.
    const QModelIndex i = view->currentIndex();
    TIntTreeColumn* column = FTree->ColumnAt(i.column());
    const int record = FTree->Nodes().RecordOf(i);
    if (!column || record < 0) return true;
    // Set around the call alone, so that eventFilter can recognise events that arrive while a
    // message of WriteValue is open.
    FWriting = true;
    const bool ok = FTree->WriteValue(*column, record, iEdit.text());
    FWriting = false;
    return ok;
  }
  QPointer<TIntTree> FTree;
  bool FWriting = false;
};

// The header with a column filter button at the right of every section.
class TTreeHeader : public widgets::TGridHeader {
public:
  explicit TTreeHeader(TTreeListView& iView) : widgets::TGridHeader(&iView), FView(iView) {}
  // The button lies in the part of the header below the bands, hence the offset and the reduced
  // height.
  QRect FilterButton(int iLogical) const {
    return widgets::FilterButtonRect(*this, iLogical, BandHeight(), height() - BandHeight());
  }

protected:
  // The base draws the section 16 pixels narrower and the strip for the button is drawn after it.
  // QRect::right() is inclusive: for a section over x 0 to 99 the base gets 0 to 83 and the strip,
  // 17 wide from 83, ends at 99, overlapping by one pixel so that no gap shows.
  void paintSection(QPainter* p, const QRect& iRect, int iLogical) const override {
    widgets::TGridHeader::paintSection(p, iRect.adjusted(0, 0, -16, 0), iLogical);
    TIntTree* tree = FView.Tree();
    TIntTreeColumn* column = tree ? tree->ColumnAt(iLogical) : nullptr;
    if (!column) return;
    model::DrawColumnHeader(*p,
                            QRect(iRect.right() - 16, iRect.top() + BandHeight(), 17, iRect.height() - BandHeight()),
                            QString(), palette().color(QPalette::ButtonText), model::smNone, Qt::AlignLeft);
    // The last argument is true while the column has chosen filter values, so the button can show
    // that it filters.
    widgets::PaintFilterButton(*p, FilterButton(iLogical).translated(0, iRect.top()),
                               !tree->ColumnFilter(*column).isEmpty());
  }
  void mousePressEvent(QMouseEvent* e) override {
    const int c = logicalIndexAt(e->position().toPoint());
    // A press on the button stops here. Handed to the base header it would also count as a click
    // on the section, and sectionClicked sorts by the column.
    if (e->button() == Qt::LeftButton && c >= 0 && FilterButton(c).contains(e->position().toPoint())) {
      FView.ShowColumnFilterPopup(c);
      return;
    }
    widgets::TGridHeader::mousePressEvent(e);
  }

private:
  TTreeListView& FView;
};

// The node indicator: the focused node's mark beside its row.
class TNodeIndicator : public QWidget {
public:
  explicit TNodeIndicator(TTreeListView& iView) : QWidget(&iView), FView(iView) {
    setObjectName("NodeIndicator");
    setFixedWidth(kWidth);
  }
  // updateGeometries reserves a left margin of this width, so strip and margin stay equal.
  static constexpr int kWidth = 14;
  bool Marks = true;  // the focused node's mark (off: only the strip of the quick customization)

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    // Strip and viewport are both children of the view, so the difference of their tops converts a
    // row's viewport position into the strip's coordinates.
    const int top = FView.viewport()->geometry().top() - geometry().top();
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawLine(width() - 1, 0, width() - 1, height());
    if (!Marks) return;
    // The rectangle is invalid without a current node, and also when the node lies under a
    // collapsed one; a row scrolled out of sight gets no mark either.
    const QRect r = FView.visualRect(FView.currentIndex());
    if (!r.isValid() || r.bottom() < 0 || r.top() > FView.viewport()->height()) return;
    const double cy = top + r.center().y();
    QPolygonF mark;
    // A triangle pointing at the row: for a row over y 40 to 59 with top 0 the centre is 49 and
    // the corners are (3,45), (10,49) and (3,53).
    mark << QPointF(3, cy - 4) << QPointF(10, cy) << QPointF(3, cy + 4);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::ButtonText));
    p.drawPolygon(mark);
  }
  void mousePressEvent(QMouseEvent* e) override {
    const int top = FView.viewport()->geometry().top() - geometry().top();
    // The inverse of the shift in paintEvent; x 1 lies just inside the viewport's left edge, so
    // whichever column is there identifies the row.
    const QModelIndex i = FView.indexAt(QPoint(1, e->position().toPoint().y() - top));
    if (i.isValid()) FView.setCurrentIndex(i);
  }

private:
  TTreeListView& FView;
};

}  // namespace

// Builds the drawing rules of one model column from its present properties. The values are copied
// into the look, so a changed property shows only once Apply or PrintOf builds a new one. An index
// without a column gives a look with nothing but its rules set.
widgets::TCellLook TreeColumnLook(TIntTree& iTree, int iModelColumn) {
  widgets::TCellLook look;
  look.Rules = model::TCellRules::Studio;
  TIntTreeColumn* column = iTree.ColumnAt(iModelColumn);
  if (!column) return look;
  // The fixed column names the nodes, so it is drawn as text whatever its value type.
  const bool number = column->IsDouble() && !column->Fixed();
  const int layout = model::ColumnLayoutNames().indexOf(column->Value("Layout").toString());
  look.Number = number;
  // The position in ColumnLayoutNames is cast to the enum, so the names and TColumnLayout must
  // keep the same order. An unknown name gives -1 and falls back to clText.
  look.Layout = number && layout >= 0 ? model::TColumnLayout(layout) : model::clText;
  look.NumberRole = TTreeNodeModel::NumberRole;
  look.Align = iTree.Nodes().Columns()[std::size_t(iModelColumn)].Align;
  const client::TThresholds rule = column->Thresholds();
  if (number) {
    // The rule is captured by value, because the look outlives this function.
    look.Color = [rule](const QModelIndex& i) {
      return ToColor(rule.Color(i.data(TTreeNodeModel::NumberRole).toDouble(), kDefault));
    };
    look.Arrow = [rule](const QModelIndex& i) {
      return model::TArrow(rule.Arrow(i.data(TTreeNodeModel::NumberRole).toDouble()));
    };
    // A guarded pointer, since a delegate holding this look can still be asked to paint after the
    // tree has gone.
    QPointer<TIntTree> tree(&iTree);
    const QStringList fields = column->Value("SparkFields").toStringList();
    // Sparks come from the fields of the last reply at the node's record, not from the model.
    // Without a reply or a record it gives false before touching oSpark.
    look.Spark = [tree, rule, fields](const QModelIndex& i, model::TGridSpark& oSpark) {
      const client::TCommandTable* t = tree ? tree->Result().get() : nullptr;
      const int record = tree ? tree->Nodes().RecordOf(i) : -1;
      if (!t || record < 0) return false;
      oSpark.Clear();
      components::AddFieldSparks(
          *t, fields, [&](int f) { return t->Number(record, f); },
          [&](double v) { return ToColor(rule.SparkColor(v, kDefault)); }, oSpark);
      return true;
    };
  } else if (const std::uint32_t text = std::uint32_t(column->Value("TextColor").toLongLong()); text != kDefault) {
    // Text columns and the fixed one have no thresholds applied: one colour serves the whole
    // column, and none is set when TextColor is kDefault.
    look.Color = [text](const QModelIndex&) { return ToColor(text); };
  }
  QPointer<TIntTree> tree(&iTree);
  // Looked up per cell at drawing time, since the style depends on the node and not on the column.
  look.Style = [tree](const QModelIndex& i, const QFont& iBase, widgets::TCellStyle& oStyle) {
    return tree && tree->NodeStyle(tree->Nodes().RecordOf(i), iBase, oStyle);
  };
  return look;
}

// The order matters: header and model must be in place before Apply sizes the sections, and the
// signals are connected before the first nodes can change. The open nodes are restored last, when
// the model's columns are known.
TTreeListView::TTreeListView(TIntTree& iTree, QWidget* iParent)
    : QTreeView(iParent), FTree(&iTree), FHeader(new TTreeHeader(*this)) {
  setObjectName(iTree.Name());
  setHeader(FHeader);
  FHeader->setSectionsMovable(true);
  FHeader->setStretchLastSection(false);
  // Lets QTreeView take one row's height for all of them instead of measuring each, so the cells
  // must not need different heights.
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setModel(&iTree.Nodes());
  // From here on the tree prints what this view shows.
  iTree.SetView(this);
  connect(&iTree, &TIntTree::ViewChanged, this, &TTreeListView::Apply);
  // The connection is direct, so the states are read while the old nodes still exist; a queued one
  // would come after they went.
  connect(&iTree, &TIntTree::SaveNodeStates, this, &TTreeListView::SaveStates);
  connect(&iTree, &TIntTree::RestoreNodeStates, this, &TTreeListView::RestoreStates);
  // Found and filtered nodes are shown with the nodes above them opened.
  connect(&iTree, &TIntTree::NodesFiltering, this, [this] {
    // Saves once, before the first filter. While a filter is on the nodes stand open because of
    // expandAll, and saving again would replace the user's own states with that.
    if (!FTree || FTree->Nodes().Filtered() || FFilterStates) return;
    const int fixed = FTree->ModelColumnOf(FTree->Column(FTree->FixedColumn()));
    // Nodes are recognised by the text of the fixed column. When it is not shown nothing is saved,
    // and clearing the filter leaves the nodes as they stand.
    if (fixed < 0) return;
    FFilterStates = std::make_unique<files::TTreeSettings>(*this, true, true, true, true, fixed);
    FFilterStates->Save();
  });
  connect(&iTree, &TIntTree::NodesFiltered, this, [this] {
    if (!FTree) return;
    if (FTree->Nodes().Filtered()) {
      expandAll();
    } else if (std::unique_ptr<files::TTreeSettings> states = std::move(FFilterStates)) {
      // The move above emptied FFilterStates, so the next filter saves afresh.
      states->Load();
    }
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    // A tree that may not collapse opens the node again.
    if (FTree && !FTree->Value("Collapsible").toBool()) expand(i);
  });
  connect(FHeader, &QHeaderView::sectionClicked, this, [this](int iColumn) {
    if (FTree) FTree->SortByColumn(iColumn);
  });
  connect(FHeader, &QHeaderView::sectionResized, this, [this](int iColumn, int, int iWidth) {
    // Apply resizes sections itself; without this check it would write its own widths into the
    // columns, for instance 100 for a column whose Width is 0.
    if (FApplying || !FTree) return;
    // The qualified call goes to the base version past TIntTreeColumn's override, so dragging a
    // section edge does not run the column's own handling of a changed property.
    if (TIntTreeColumn* c = FTree->ColumnAt(iColumn)) c->TComponent::SetValue("Width", iWidth);
  });
  Apply();
  // Made over nodes already there: the nodes the view before had open, or all of them (as a
  // connect shows them).
  if (iTree.Nodes().rowCount(QModelIndex()) == 0) return;
  const int fixed = iTree.ModelColumnOf(iTree.Column(iTree.FixedColumn()));
  // Taking the keys also clears them in the tree, so they serve one view. No value means that no
  // view left any, which is different from an empty set: that one leaves all nodes closed.
  const std::optional<QSet<QString>> kept = iTree.TakeExpanded();
  if (!kept || fixed < 0) {
    expandAll();
    return;
  }
  // Parents come before their children here, so a branch is opened from the top down.
  ForEachParent([&](const QModelIndex& i) {
    if (kept->contains(files::TTreeSettings::KeyOf(i, fixed))) expand(i);
  });
}

// Runs before the base class lets go of the model, so the expanded nodes can still be asked for.
// Nothing is kept when the tree went first or the fixed column is not shown.
TTreeListView::~TTreeListView() {
  if (!FTree) return;
  const int fixed = FTree->ModelColumnOf(FTree->Column(FTree->FixedColumn()));
  if (fixed < 0) return;
  QSet<QString> open;
  ForEachParent([&](const QModelIndex& i) {
    if (isExpanded(i)) open.insert(files::TTreeSettings::KeyOf(i, fixed));
  });
  FTree->KeepExpanded(std::move(open));
}

// Visits the nodes that have children, depth first and each before those below it; leaves are
// skipped. With A holding A1, A1 holding items, and B holding items, the order is A, A1, B.
void TTreeListView::ForEachParent(const std::function<void(const QModelIndex&)>& iVisit) const {
  const QAbstractItemModel* m = model();
  if (!m) return;
  // A std::function because the lambda calls itself.
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& iParent) {
    for (int r = 0; r < m->rowCount(iParent); ++r) {
      const QModelIndex i = m->index(r, 0, iParent);
      if (m->rowCount(i) == 0) continue;
      iVisit(i);
      walk(i);
    }
  };
  walk(QModelIndex());
}

// Brings the whole view in line with the tree's properties. It can run any number of times:
// delegates are replaced, and the strip is made or removed only when its need changes.
void TTreeListView::Apply() {
  if (!FTree) return;
  FApplying = true;
  TIntTree& t = *FTree;
  TTreeNodeModel& m = t.Nodes();
  for (int c = 0; c < m.columnCount(); ++c) {
    // The view does not own its column delegates, so the old one must be released here. It goes
    // later, from the event loop, as an event it is handling may have led to this call.
    if (QAbstractItemDelegate* old = itemDelegateForColumn(c)) old->deleteLater();
    setItemDelegateForColumn(c, new TTreeCellDelegate(TreeColumnLook(t, c), t, this));
    if (TIntTreeColumn* column = t.ColumnAt(c)) {
      const int width = int(column->Value("Width").toLongLong());
      FHeader->resizeSection(c, width > 0 ? width : 100);
    }
  }
  // Each band covers a run of model columns given by its first index and its count. Bands of 1, 3
  // and 2 columns start at 0, 1 and 4. The running sum is right as long as the model has its
  // columns in band order; columns with BandIndex -1 count nowhere. With bands off the empty list
  // takes them from the header.
  std::vector<widgets::TBand> bands;
  if (t.Value("OptionsView.Bands").toBool()) {
    const QVariantList list = t.Value("Bands").toList();
    int first = 0;
    for (int b = 0; b < list.size(); ++b) {
      int count = 0;
      for (int c = 0; c < m.columnCount(); ++c)
        if (TIntTreeColumn* column = t.ColumnAt(c); column && column->Value("Position.BandIndex").toLongLong() == b)
          ++count;
      bands.push_back({list[b].toMap().value("Caption").toString(), first, count});
      first += count;
    }
  }
  FHeader->SetBands(std::move(bands));
  setRootIsDecorated(m.Nested());
  FHeader->setSortIndicatorShown(t.Value("OptionsBehavior.Sorting").toBool());
  // Clicks are reported even with Sorting off; it is left to SortByColumn what a click does.
  FHeader->setSectionsClickable(true);
  setItemsExpandable(t.Value("Collapsible").toBool());
  setExpandsOnDoubleClick(t.Value("OptionsBehavior.ExpandOnDblClick").toBool());
  setEditTriggers(t.Value("OptionsData.Editing").toBool()
                      ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed
                      : QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(false);
  const QString lines = t.Value("OptionsView.GridLines").toString();
  // Any other value leaves both flags false, and drawRow then adds nothing to the row.
  FHorizontalLines = lines == "tlglBoth" || lines == "tlglHorz";
  FVerticalLines = lines == "tlglBoth" || lines == "tlglVert";
  // The strip left of the rows holds the indicator, and above it the quick customization.
  const bool strip =
      t.Value("OptionsView.Indicator").toBool() || t.Value("OptionsCustomizing.ColumnsQuickCustomization").toBool();
  // Indicator and button are made and deleted together, so elsewhere a set FIndicator also vouches
  // for FCustomize.
  if (strip && !FIndicator) {
    FIndicator = new TNodeIndicator(*this);
    FIndicator->show();
    FCustomize = new QToolButton(this);
    FCustomize->setObjectName("ColumnCustomize");
    FCustomize->setToolTip(model::LnStr("Columns"));
    FCustomize->setAccessibleName(model::LnStr("Columns"));
    FCustomize->setIcon(widgets::Picture(widgets::plStudioMenus, 211));
    FCustomize->setIconSize(QSize(12, 12));
    FCustomize->setAutoRaise(true);
    FCustomize->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(FCustomize);
    menu->setObjectName("ColumnCustomizeMenu");
    FCustomize->setMenu(menu);
    // Filled at the moment of opening, so the menu matches the columns and their visibility then.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillCustomizeMenu(*menu); });
  } else if (!strip && FIndicator) {
    delete FIndicator;
    delete FCustomize;
    FIndicator = nullptr;
    FCustomize = nullptr;
  }
  if (FIndicator) {
    // Either option alone brings up the strip, so the mark and the button are switched separately.
    static_cast<TNodeIndicator*>(FIndicator)->Marks = t.Value("OptionsView.Indicator").toBool();
    FCustomize->setVisible(t.Value("OptionsCustomizing.ColumnsQuickCustomization").toBool());
  }
  // Places the strip and the header anew after bands or strip have changed. Once the strip is
  // gone, the base class call in there takes back the left margin.
  updateGeometries();
  viewport()->update();
  FApplying = false;
}

// Lists hidden columns too, unchecked, since this is where they can be shown again.
void TTreeListView::FillCustomizeMenu(QMenu& ioMenu) {
  ioMenu.clear();
  if (!FTree) return;
  const auto columns = FTree->TreeColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    QPointer<TIntTreeColumn> column(columns[i]);
    QAction* a = ioMenu.addAction(column->Value("Caption.Text").toString());
    a->setObjectName(QString("ColumnCustomize%1").arg(i));
    a->setCheckable(true);
    // Checked before toggled is connected; the other way round, filling the menu would set Visible
    // on the columns.
    a->setChecked(column->Value("Visible").toBool());
    connect(a, &QAction::toggled, this, [column](bool iOn) {
      if (column) column->SetValue("Visible", iOn);
    });
  }
}

// The lines are drawn after the base has painted the row, as the cells' backgrounds would cover
// them otherwise.
void TTreeListView::drawRow(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const {
  QTreeView::drawRow(iPainter, iOption, iIndex);
  if (!FHorizontalLines && !FVerticalLines) return;
  iPainter->save();
  iPainter->setPen(QColor(0xD8, 0xD8, 0xD8));
  const QRect r = iOption.rect;
  if (FHorizontalLines) iPainter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  if (FVerticalLines)
    for (int v = 0; v < FHeader->count(); ++v) {
      // Sections can be dragged into another order, so the visual position is turned into the
      // logical index that the size and position calls expect.
      const int logical = FHeader->logicalIndex(v);
      if (FHeader->isSectionHidden(logical)) continue;
      // The last pixel inside the section: one at 100 with a width of 80 gets its line at 179.
      const int x = FHeader->sectionViewportPosition(logical) + FHeader->sectionSize(logical) - 1;
      iPainter->drawLine(x, r.top(), x, r.bottom());
    }
  iPainter->restore();
}

void TTreeListView::updateGeometries() {
  // The tree leaves room for its header above the rows; the indicator takes a strip left of
  // them, and the header moves along with the rows.
  QTreeView::updateGeometries();
  // Changing the margins resizes the viewport, which leads back here; FPlacing ends that second
  // call after the base's part.
  if (!FIndicator || FPlacing) return;
  FPlacing = true;
  // The base class has just set this margin to the header's height with a left margin of 0, so the
  // strip's width has to be added after each of its calls.
  const int top = viewportMargins().top();
  setViewportMargins(TNodeIndicator::kWidth, top, 0, 0);
  const QRect v = viewport()->geometry();
  // In a frameless view 300 wide with a header 24 high, the header gets x 14 to 299 at the top,
  // the button the 14 by 24 corner left of it, and the indicator the strip below that corner.
  FHeader->setGeometry(v.left(), v.top() - top, v.width(), top);
  FIndicator->setGeometry(v.left() - TNodeIndicator::kWidth, v.top(), TNodeIndicator::kWidth, v.height());
  FCustomize->setGeometry(v.left() - TNodeIndicator::kWidth, v.top() - top, TNodeIndicator::kWidth, top);
  FIndicator->update();
  FPlacing = false;
}

void TTreeListView::scrollContentsBy(int iDx, int iDy) {
  QTreeView::scrollContentsBy(iDx, iDy);
  // The strip is not part of the viewport and does not scroll with it, so its mark is drawn again
  // at the row's new place.
  if (FIndicator) FIndicator->update();
}

void TTreeListView::ShowColumnFilterPopup(int iModelColumn) {
  TIntTreeColumn* column = FTree ? FTree->ColumnAt(iModelColumn) : nullptr;
  if (!column) return;
  QPointer<TIntTree> tree(FTree);
  QPointer<TIntTreeColumn> target(column);
  // The choice can arrive after the column or the tree has gone, so the callback holds guarded
  // pointers and checks both.
  widgets::ShowColumnFilterPopup(this, *FHeader, iModelColumn, FTree->DistinctValues(*column),
                                 FTree->ColumnFilter(*column), FTree->RecentFilters(*column),
                                 [tree, target](const QStringList& iValues) {
                                   if (tree && target) tree->SetColumnFilter(*target, iValues);
                                 });
}

void TTreeListView::SaveStates() {
  if (!FTree) return;
  const int fixed = FTree->ModelColumnOf(FTree->Column(FTree->FixedColumn()));
  // Without a shown fixed column there is no key for the nodes. FStates is then not renewed.
  if (fixed < 0) return;
  FStates =
      std::make_unique<files::TTreeSettings>(*this, true, true, true, FTree->Value("Collapsible").toBool(), fixed);
  FStates->Save();
}

void TTreeListView::RestoreStates(bool iExpandAll) {
  // Moved out, so that recorded states serve one reconnect; with none recorded the new nodes all
  // open.
  std::unique_ptr<files::TTreeSettings> states = std::move(FStates);
  if (iExpandAll || !states) {
    expandAll();
    return;
  }
  states->Load();
  // Open nodes recorded but none found again (another tree, say): the new nodes show whole,
  // as when nothing was recorded.
  if (!states->Expanded().isEmpty()) {
    bool open = false;
    ForEachParent([&](const QModelIndex& i) { open = open || isExpanded(i); });
    if (!open) expandAll();
  }
  // The restored focus was set without the view's notices.
  if (!FTree) return;
  // Record numbers belong to a reply, so a node found again may have another number than before.
  // The tree gets the new ones for the focus and the selection.
  std::vector<int> selected;
  for (const QModelIndex& i : selectionModel()->selectedRows()) selected.push_back(FTree->Nodes().RecordOf(i));
  FTree->KeepFocus(FTree->Nodes().RecordOf(currentIndex()), selected);
}

void TTreeListView::currentChanged(const QModelIndex& iCurrent, const QModelIndex& iPrevious) {
  QTreeView::currentChanged(iCurrent, iPrevious);
  if (FIndicator) FIndicator->update();
  if (!FTree) return;
  std::vector<int> selected;
  if (QItemSelectionModel* s = selectionModel())
    for (const QModelIndex& i : s->selectedRows()) selected.push_back(FTree->Nodes().RecordOf(i));
  // The tree is told record numbers, not indexes; with no current node there is no record to give.
  FTree->FocusChanged(FTree->Nodes().RecordOf(iCurrent), selected);
}

// ---- the panel ----

TTreeListPanel::TTreeListPanel(TIntTree& iTree, QWidget* iParent)
    : QWidget(iParent),
      FTree(&iTree),
      FView(new TTreeListView(iTree, this)),
      FFind(new widgets::TFindPanel(this)),
      FBox(new widgets::TFilterBox(this)) {
  // The view has named itself after the tree. The panel takes over that name and the view gets a
  // fixed one, so the tree's name leads to the outermost widget.
  setObjectName(iTree.Name());
  FView->setObjectName("TreeList");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FFind);
  layout->addWidget(FView, 1);
  connect(FFind, &widgets::TFindPanel::Found, this, [this](const QString& iText) {
    if (FTree) FTree->SetFindText(iText);
  });
  connect(FFind, &widgets::TFindPanel::Closed, this, [this] {
    // Cleared before Apply, which decides by it whether the bar stays. In fpdmAlways mode the bar
    // stays all the same.
    FFindOpened = false;
    Apply();
  });
  connect(FBox, &widgets::TFilterBox::Cleared, this, [this] {
    if (FTree) FTree->ClearFilter();
  });
  connect(&iTree, &TIntTree::NodesFiltered, this, &TTreeListPanel::ShowFilter);
  connect(&iTree, &TIntTree::ViewChanged, this, &TTreeListPanel::Apply);
  // Works only while the focus is inside this panel, so several trees in one window do not compete
  // for the same keys.
  auto* find = new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(find, &QShortcut::activated, this, &TTreeListPanel::OpenFindPanel);
  Apply();
}

void TTreeListPanel::Apply() {
  if (!FTree) return;
  const TIntTree& t = *FTree;
  const QString mode = t.Value("FindPanel.DisplayMode").toString();
  // In fpdmManual mode the bar shows only after OpenFindPanel; any mode other than these two hides
  // it.
  const bool find = mode == "fpdmAlways" || (mode == "fpdmManual" && FFindOpened);
  FFind->setVisible(find);
  // A find nobody sees any more finds nothing.
  if (!find && !t.FindText().isEmpty()) {
    FFind->SetText({});
    // Setting the tree's find text filters the nodes anew, and the signal that follows runs
    // ShowFilter.
    FTree->SetFindText({});
  }
  FFind->SetButtons(t.Value("FindPanel.ShowFindButton").toBool(), t.Value("FindPanel.ShowClearButton").toBool());
  // Limits the stored number to 0 to 100: -1 becomes 0 and 250 becomes 100.
  FFind->SetRecentCount(int(std::clamp<qlonglong>(t.Value("FindPanel.MRUItemsListCount").toLongLong(), 0, 100)));
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // Taken out first so that count() covers the find bar and the view alone. The box then goes to
  // index 0, above the find bar, or to 2, below the view.
  layout->removeWidget(FBox);
  layout->insertWidget(t.Value("FilterBox.Position").toString() == "fpTop" ? 0 : layout->count(), FBox);
  ShowFilter();
}

void TTreeListPanel::ShowFilter() {
  if (!FTree) return;
  const QString visible = FTree->Value("FilterBox.Visible").toString();
  // fvNever gives false and false, fvAlways true and true, any other value true and false.
  FBox->SetText(FTree->FilterText(), visible != "fvNever", visible == "fvAlways");
}

void TTreeListPanel::OpenFindPanel() {
  if (!FTree || FTree->Value("FindPanel.DisplayMode").toString() == "fpdmNever") return;
  FFindOpened = true;
  // Makes the bar visible before its edit field is given the focus.
  Apply();
  FFind->Edit()->setFocus();
}

// ---- printing and export ----

namespace {

// The report grid of the tree as its view shows it: the expanded nodes, each column by its look.
struct TTreePrint {
  // The member order matters. The link refers to the grid and the grid to the view, and members
  // are destroyed last to first, so each goes before what it refers to. Moving the struct is fine,
  // as the objects themselves stay where they are.
  std::unique_ptr<TTreeListView> Hidden;
  std::unique_ptr<widgets::TViewReportGrid> Grid;
  std::unique_ptr<widgets::TReportLink> Link;
  widgets::TPrinterText Printer;
};

// Gathers what a print run needs from the view on screen or, without one, from a hidden view with
// all nodes open. The caller must keep the result for as long as the link is in use.
TTreePrint PrintOf(TIntTree& iTree, QTreeView* iView) {
  TTreePrint p;
  QTreeView* view = iView;
  if (!view) {
    p.Hidden = std::make_unique<TTreeListView>(iTree, nullptr);
    p.Hidden->expandAll();
    view = p.Hidden.get();
  }
  std::vector<widgets::TCellLook> looks;
  // The looks must stand in model column order, one for each column of the grid.
  for (int c = 0; c < iTree.Nodes().columnCount(); ++c) looks.push_back(TreeColumnLook(iTree, c));
  p.Grid =
      std::make_unique<widgets::TViewReportGrid>(*view, std::move(looks), -1, iTree.Value("PrinterCaption").toString(),
                                                 model::PrintFilterLines(&iTree, iTree.FilterNames()));
  p.Link = widgets::TReportLinks::Instance().Make("TIntTree", *p.Grid);
  // Used when no link is registered under the tree's kind name, so p.Link is set in either case.
  if (!p.Link) p.Link = std::make_unique<widgets::TIntTreeReportLink>(*p.Grid);
  QPointer<TIntTree> tree(&iTree);
  p.Printer.Get = [tree] { return tree ? tree->Value("Printer").toString() : QString(); };
  p.Printer.Set = [tree](const QString& iText) {
    // Calls the base version past TIntTree's override, so a new page setup is stored without the
    // tree's own handling of a changed property.
    if (tree) tree->TComponent::SetValue("Printer", iText);
  };
  p.Printer.Modified = [tree] {
    // Does nothing when the tree has gone or sits in no frame.
    if (model::TFrame* f = tree ? qobject_cast<model::TFrame*>(model::FrameOf(tree.data())) : nullptr) f->AddModified();
  };
  return p;
}

}  // namespace

void TIntTree::Preview(const std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)>& iShow) {
  // p owns the link, the grid and a possible hidden view, and has to last until PreviewLink
  // returns.
  TTreePrint p = PrintOf(*this, FView);
  widgets::PreviewLink(*p.Link, p.Printer, FView ? FView->window() : nullptr, widgets::ComponentPrintTexts(Name()),
                       iShow);
}

// The dialog flag makes no difference: both ways lead to the preview.
void TIntTree::PrintComponent(bool) { Preview(); }

bool TIntTree::PDF(const QString& iFile, const QString& iOptions) {
  if (QFile::exists(iFile)) QFile::remove(iFile);
  TTreePrint p = PrintOf(*this, FView);
  QString error;
  if (widgets::PdfLink(*p.Link, p.Printer, iFile, widgets::TPdfOptions::FromText(iOptions), &error,
                       widgets::ComponentPrintTexts(Name())))
    return true;
  ShowInfo(error);
  return false;
}

bool TIntTree::Export(const QString& iFile) {
  if (QFile::exists(iFile)) QFile::remove(iFile);
  // Reads the node model directly, so unlike printing it needs no view and does not depend on
  // which nodes are expanded.
  const data::TTreeNodeExportSource source(FNodes);
  const data::TExportStatus status = data::ExportRows(source, iFile, Name());
  if (status == data::esWritten) return true;
  ShowInfo(data::ExportMessage(status, iFile));
  return false;
}

void TIntTree::ExportWithDialog() {
  QPointer<TIntTree> tree(this);
  widgets::ExportWithSaveDialog(
      FView ? FView->window() : model::DataHost().Window, data::ExportKinds(data::erTreeList), Name(),
      [tree](const QString& iFile) {
        // A tree that has gone while the dialog was open is answered with a failure status, as
        // there is nothing to write.
        return tree ? data::ExportRows(data::TTreeNodeExportSource(tree->FNodes), iFile, tree->Name())
                    : data::esUnknownKind;
      },
      [](const QString& iMessage) { ShowInfo(iMessage); });
}

std::unique_ptr<widgets::IPageSource> TIntTree::PrintPages() {
  // The page source returned refers to the link inside this struct. The shared pointer is handed
  // over with it, so that grid, link and hidden view outlast this function.
  auto print = std::make_shared<TTreePrint>(PrintOf(*this, FView));
  const widgets::IPageSource& pages = *print->Link;
  return std::make_unique<widgets::TForwardingPageSource>(pages, print);
}

widgets::TPageSetup TIntTree::PrintSetup() const { return widgets::PageSetupOfText(Value("Printer").toString()); }

}  // namespace zelq::studio
