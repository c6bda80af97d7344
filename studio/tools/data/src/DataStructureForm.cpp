/*
 * Shows a table as a drill-down tree whose levels are dimensions the user adds by double click,
 * Enter or drag from the name lists on the left. LoadStructure fills those lists and the value
 * fields, AddLevel and RemoveLevel edit FDimensions, and LoadLevel asks the server for one level
 * below a given row and turns the reply into nodes. TStructureModel serves the nodes to the view
 * and reads FDimensions and FFields by reference, so both vectors may change only inside the
 * model's begin and end calls. Dropping a name on the filter panel makes it a filter instead, and
 * changed filters reload the tree through UpdateFirst. Reactions that would destroy the header
 * section or button being clicked are put off with a zero timer.
 */
#include "zelq/studio/DataStructureForm.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "zelq/client/ConsoleLines.h"
#include "zelq/client/GridHelpers.h"
#include "zelq/client/PreviewLines.h"
#include "zelq/files/TreeSettings.h"
#include "zelq/filters/FilterFaces.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DataFilters.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/TableFilters.h"
#include "zelq/studio/ToolWidgets.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/grid/BandedView.h"
#include "zelq/widgets/grid/DataGrid.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using model::LnStr;

namespace {

const char* const kClass = "TDataStructureForm";
const QString kSection = "Form\\DataStructureForm";
// The colour menu's entries in menu order.
const std::pair<const char*, client::TMainColor> kColors[] = {
    {"Default", client::mcDefault}, {"Red", client::mcRed},       {"Orange", client::mcOrange},
    {"Yellow", client::mcYellow},   {"Green", client::mcGreen},   {"Teal", client::mcTeal},
    {"Blue", client::mcBlue},       {"Purple", client::mcPurple}, {"Magenta", client::mcMagenta}};
// The names trees' columns: the name (where the tree's branches are drawn), the hidden kind.
constexpr int kName = 0, kKind = 1;

std::string Section(const char* iSub) { return (kSection + "\\" + iSub).toStdString(); }
std::string S(const QString& iText) { return iText.toStdString(); }
// Takes the length from the view, as a string_view need not end in a zero byte.
QString Q(std::string_view iText) { return QString::fromUtf8(iText.data(), qsizetype(iText.size())); }

// Ignores case and outer blanks, so " region" equals "Region". LevelOfNode and FilterOf compare
// exactly instead.
bool SameName(const QString& iA, const QString& iB) {
  return iA.trimmed().compare(iB.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- the result tree's model ----

// A node of the result tree: its level's dimension, tree and subtree, its item, kind and tree
// level, the texts of the level columns and the values of the fields.
struct TStructureNode {
  // A plain back pointer. The parent owns its children through unique_ptr, so a node keeps its
  // address when the Children vector grows or shifts, and the model indexes rely on that address.
  TStructureNode* Parent = nullptr;
  // The position in the parent's Children, stored so that parent() needs no search. Renumber must
  // run after each insertion or removal to keep it right.
  int Row = 0;
  std::vector<std::unique_ptr<TStructureNode>> Children;
  QString Dimension, Tree, Subtree, Item, Kind;
  int Level = 1;
  // One text per level column. It can be shorter than the number of levels when a level was added
  // after the node was made.
  std::vector<QString> Texts;
  // One value per entry of FFields, in the same order.
  std::vector<client::TValue> Values;
};

// Presents the nodes to the view. The first columns are the levels, followed by one column per
// value field. The column count is computed from the form's own vectors, so Reshape, BeginAddLevel
// with EndAddLevel, or RemoveLevelColumn must enclose a change to them.
class TStructureModel : public QAbstractItemModel {
public:
  TStructureModel(const std::vector<TDataStructureForm::TDimension>& iLevels,
                  const std::vector<TDataStructureForm::TField>& iFields, QObject* iParent)
      : QAbstractItemModel(iParent), FLevels(iLevels), FFields(iFields) {
    const QPalette p = QApplication::palette();
    FInactiveGround = p.color(QPalette::Inactive, QPalette::Window);
    FInactiveText = p.color(QPalette::Disabled, QPalette::Text);
  }

  // An invalid index stands for the hidden root, so the result is never null and callers can treat
  // top rows like any others.
  TStructureNode* Node(const QModelIndex& iIndex) const {
    return iIndex.isValid() ? static_cast<TStructureNode*>(iIndex.internalPointer()) : &FRoot;
  }
  // The counterpart of Node: the root and null give the invalid index, which is how Qt names the
  // top of a tree.
  QModelIndex IndexOf(const TStructureNode* iNode, int iColumn = 0) const {
    return !iNode || iNode == &FRoot ? QModelIndex()
                                     : createIndex(iNode->Row, iColumn, const_cast<TStructureNode*>(iNode));
  }
  int LevelColumns() const { return int(FLevels.size()); }

  QModelIndex index(int iRow, int iColumn, const QModelIndex& iParent) const override {
    const TStructureNode* p = Node(iParent);
    if (iRow < 0 || iColumn < 0 || iRow >= int(p->Children.size()) || iColumn >= columnCount({})) return {};
    return createIndex(iRow, iColumn, p->Children[std::size_t(iRow)].get());
  }
  QModelIndex parent(const QModelIndex& iIndex) const override {
    if (!iIndex.isValid()) return {};
    // The index uses column 0, since child rows hang only under the first column. rowCount returns
    // 0 for the other columns for the same reason.
    return IndexOf(Node(iIndex)->Parent);
  }
  int rowCount(const QModelIndex& iParent) const override {
    if (iParent.isValid() && iParent.column() != 0) return 0;
    return int(Node(iParent)->Children.size());
  }
  int columnCount(const QModelIndex&) const override { return int(FLevels.size() + FFields.size()); }
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override {
    return iIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole) const override {
    if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole || iSection < 0) return {};
    // With 2 levels and 3 fields, sections 0 and 1 are level captions and sections 2 to 4 are
    // fields 0 to 2.
    if (iSection < LevelColumns()) {
      const TDataStructureForm::TDimension& d = FLevels[std::size_t(iSection)];
      return Q(client::StructureLevelCaption({S(d.Dimension), S(d.Tree), S(d.Subtree)}));
    }
    const std::size_t f = std::size_t(iSection - LevelColumns());
    return f < FFields.size() ? FFields[f].Field : QVariant();
  }

  QVariant data(const QModelIndex& iIndex, int iRole) const override {
    if (!iIndex.isValid()) return {};
    const TStructureNode& n = *Node(iIndex);
    const int c = iIndex.column();
    const bool value = c >= LevelColumns();
    // For a level column the subtraction is negative and wraps to a huge number, so f may be used
    // only once value has been tested.
    const std::size_t f = std::size_t(c - LevelColumns());
    switch (iRole) {
      case Qt::DisplayRole:
        // A level added after the row was loaded has no text in it yet; the size check shows such
        // a cell empty.
        if (!value) return std::size_t(c) < n.Texts.size() ? n.Texts[std::size_t(c)] : QString();
        // A missing or null value is left blank, which keeps it apart from a real 0.
        if (f >= n.Values.size() || n.Values[f].IsNull()) return QString();
        if (FFields[f].Kind == TDataStructureForm::fkDouble)
          return widgets::FormatPattern(FFormat, n.Values[f].AsDouble());
        return Q(n.Values[f].AsString());
      case Qt::TextAlignmentRole:
        return value && f < FFields.size() && FFields[f].Kind == TDataStructureForm::fkDouble
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
      case Qt::DecorationRole:
        // The picture stands only in the column of the row's own level, next to the item's text.
        if (value || c != LevelOfNode(n)) return {};
        return n.Kind == "Sum" ? FSumImage : FItemImage;
      case Qt::BackgroundRole:
      case Qt::ForegroundRole:
      case Qt::FontRole: return Style(n, c, iRole);
      default: return {};
    }
  }

  // The level (and so the level column) of a node's dimension, -1 when it is none.
  int LevelOfNode(const TStructureNode& iNode) const {
    for (std::size_t l = 0; l < FLevels.size(); ++l)
      if (FLevels[l].Dimension == iNode.Dimension) return int(l);
    return -1;
  }

  void SetFormat(const QString& iFormat) {
    FFormat = iFormat;
    // An empty tree has no valid corner indexes, so nothing is announced then.
    if (rowCount({}) > 0) emit dataChanged(index(0, 0, {}), index(rowCount({}) - 1, columnCount({}) - 1, {}));
  }
  // Sets the same format again just for its change signal, which makes the view fetch the colours
  // anew.
  void Repaint() { SetFormat(FFormat); }

  void Clear() {
    // A reset makes the view drop its indexes before the nodes they point to are freed.
    beginResetModel();
    FRoot.Children.clear();
    endResetModel();
  }
  // The columns change as a whole (iChange): the nodes go too.
  void Reshape(const std::function<void()>& iChange) {
    beginResetModel();
    FRoot.Children.clear();
    iChange();
    endResetModel();
  }

  // A level column appended: the nodes keep their texts.
  void BeginAddLevel() { beginInsertColumns({}, LevelColumns(), LevelColumns()); }
  // Call BeginAddLevel, append the level to the form's vector, then call this. With 2 levels and 3
  // fields the new column is 2, and the values move from columns 2 to 4 to columns 3 to 5.
  void EndAddLevel() { endInsertColumns(); }
  // A level column removed (its nodes went before).
  void RemoveLevelColumn(int iLevel, const std::function<void()>& iRemove) {
    beginRemoveColumns({}, iLevel, iLevel);
    iRemove();
    // A text's position is its column, so the entry of the removed level must go from the
    // remaining nodes too. Texts A, B, C become A, C when level 1 goes, and C stays under its own
    // header.
    Walk(FRoot, [iLevel](TStructureNode& n) {
      if (std::size_t(iLevel) < n.Texts.size()) n.Texts.erase(n.Texts.begin() + iLevel);
    });
    endRemoveColumns();
  }

  // New nodes under iParent before its old children, in order.
  void Insert(TStructureNode* iParent, std::vector<std::unique_ptr<TStructureNode>> iNodes) {
    // Qt does not allow announcing an empty row range, so an empty list returns before
    // beginInsertRows.
    if (iNodes.empty()) return;
    beginInsertRows(IndexOf(iParent), 0, int(iNodes.size()) - 1);
    for (auto& n : iNodes) n->Parent = iParent;
    iParent->Children.insert(iParent->Children.begin(), std::make_move_iterator(iNodes.begin()),
                             std::make_move_iterator(iNodes.end()));
    // Must be done before endInsertRows, because the view then asks for parents and positions,
    // which are answered from Row.
    Renumber(*iParent);
    endInsertRows();
  }

  // The children of iParent of dimension iDimension go (in runs, from the last).
  void RemoveChildren(TStructureNode* iParent, const QString& iDimension) {
    auto& c = iParent->Children;
    // Going backwards keeps the positions still to be visited valid. For the dimensions X, X, Y, X
    // and a removal of X, row 3 goes first and then rows 0 to 1 as one run.
    for (int last = int(c.size()) - 1; last >= 0;) {
      if (c[std::size_t(last)]->Dimension != iDimension) {
        --last;
        continue;
      }
      int first = last;
      while (first > 0 && c[std::size_t(first - 1)]->Dimension == iDimension) --first;
      // Qt must be told the rows before they are erased; the erase also frees the nodes below
      // them.
      beginRemoveRows(IndexOf(iParent), first, last);
      c.erase(c.begin() + first, c.begin() + last + 1);
      Renumber(*iParent);
      endRemoveRows();
      last = first - 1;
    }
  }
  // Every node of the dimension in the whole tree.
  void RemoveDimension(const QString& iDimension) { RemoveBelow(&FRoot, iDimension); }

  TStructureNode& Root() const { return FRoot; }
  // Visits a node before its children and leaves out iNode itself. The callback must not add or
  // remove children, since the loops run over those vectors.
  static void Walk(TStructureNode& iNode, const std::function<void(TStructureNode&)>& iDo) {
    for (auto& c : iNode.Children) {
      iDo(*c);
      Walk(*c, iDo);
    }
  }

  QIcon FItemImage, FSumImage;

private:
  static void Renumber(TStructureNode& iParent) {
    for (std::size_t i = 0; i < iParent.Children.size(); ++i) iParent.Children[i]->Row = int(i);
  }
  void RemoveBelow(TStructureNode* iNode, const QString& iDimension) {
    // The direct children go first, and their subtrees with them, so the recursion enters only the
    // nodes that remain.
    RemoveChildren(iNode, iDimension);
    for (auto& c : iNode->Children) RemoveBelow(c.get(), iDimension);
  }
  QVariant Style(const TStructureNode& iNode, int iColumn, int iRole) const {
    const int level = LevelOfNode(iNode);
    // A node whose dimension is no longer a level gets the view's default look.
    if (level < 0) return {};
    // Another level's column: the inactive look.
    if (iColumn < LevelColumns() && iColumn != level) {
      if (iRole == Qt::BackgroundRole) return FInactiveGround;
      if (iRole == Qt::ForegroundRole) return FInactiveText;
      return {};
    }
    // The colour belongs to the level, so it covers the level's own column and the value cells in
    // the rows of that dimension.
    const client::TMainColor color = FLevels[std::size_t(level)].Color;
    if (iRole == Qt::BackgroundRole)
      return color == client::mcDefault ? QVariant() : QVariant(QColor::fromRgb(client::MainColorToRgb(color)));
    // On a coloured ground the text is fixed to black instead of the palette's colour, which could
    // be too light to read there.
    if (iRole == Qt::ForegroundRole) return color == client::mcDefault ? QVariant() : QVariant(QColor(Qt::black));
    // Reached only for the font role: sum rows are bold, other rows keep the view's font.
    if (iNode.Kind != "Sum") return {};
    QFont bold = QApplication::font();
    bold.setBold(true);
    return bold;
  }

  // References to the form's vectors, not copies: a change is seen at once, and the vectors must
  // outlive the model's use of them.
  const std::vector<TDataStructureForm::TDimension>& FLevels;
  const std::vector<TDataStructureForm::TField>& FFields;
  // Mutable because Node and Root hand out nodes for editing from const functions, as Qt's model
  // interface is const.
  mutable TStructureNode FRoot;
  QString FFormat = "#,##0.00";
  QColor FInactiveGround, FInactiveText;
};

// The result tree's header: two bands, the level columns' headers with a small close button at
// their right end.
class TStructureHeader : public widgets::TGridHeader {
public:
  // The number of levels comes as a function because it changes while the header lives, and
  // painting and clicks must use the current one.
  TStructureHeader(QWidget* iParent, std::function<int()> iLevels) : TGridHeader(iParent), FLevels(std::move(iLevels)) {
    setSectionsMovable(true);
  }
  // The button's square in the header's viewport, empty for a value column.
  QRect CloseRect(int iLogical) const {
    if (iLogical < 0 || iLogical >= FLevels()) return {};
    const QRect section(sectionViewportPosition(iLogical), BandHeight(), sectionSize(iLogical),
                        height() - BandHeight());
    const int side = section.height();
    // The square is as high as the part below the band. For a section 150 wide at x 0 with 20
    // pixels below the band it covers x 130 to 149, because QRect::right is the last pixel inside.
    return QRect(section.right() - side + 1, section.top(), side, side);
  }
  std::function<void(int)> CloseLevel;

protected:
  void paintSection(QPainter* p, const QRect& iRect, int iLogical) const override {
    if (iLogical >= FLevels()) return TGridHeader::paintSection(p, iRect, iLogical);
    const int side = iRect.height() - BandHeight();
    // The base class paints the caption in a rectangle shortened by the button's width, so a long
    // caption does not run under the button.
    TGridHeader::paintSection(p, iRect.adjusted(0, 0, -side, 0), iLogical);
    // Must match the square of CloseRect, or clicks would miss the picture painted here.
    const QRect square(iRect.right() - side + 1, iRect.top() + BandHeight(), side, side);
    model::DrawColumnHeader(*p, square, {}, QColor(Qt::black), model::smNone, Qt::AlignLeft);
    // The picture is half the square, but not below 8 pixels.
    const int icon = std::max(8, side / 2);
    style()
        ->standardIcon(QStyle::SP_TitleBarCloseButton)
        .paint(p, QRect(square.center().x() - icon / 2 + 1, square.center().y() - icon / 2 + 1, icon, icon));
    p->save();
    p->setPen(QColor(0xB0, 0xB0, 0xB0));
    p->drawLine(square.topRight(), square.bottomRight());
    p->restore();
  }
  void mousePressEvent(QMouseEvent* iEvent) override {
    // Outside the sections the index is -1, for which CloseRect is empty, and the press goes to
    // the base class.
    const int logical = logicalIndexAt(iEvent->position().toPoint());
    if (CloseLevel && CloseRect(logical).contains(iEvent->position().toPoint())) {
      // After the press: the column goes with its header section.
      QTimer::singleShot(0, this, [this, logical] { CloseLevel(logical); });
      // The base class does not see this press, so it starts no section drag or resize on a column
      // about to disappear.
      return;
    }
    TGridHeader::mousePressEvent(iEvent);
  }

private:
  std::function<int()> FLevels;
};

namespace {

// The result tree's expanded rows for the exports.
class TTreeExportSource : public data::IExportSource {
public:
  TTreeExportSource(const QTreeView& iTree, const TStructureModel& iModel, int iNumbersFrom)
      : FModel(iModel), FNumbersFrom(iNumbersFrom) {
    // Depth first in view order, entering expanded rows only. The rows are collected once as plain
    // model indexes, so the model must not change while this object is in use.
    std::function<void(const QModelIndex&, int)> add = [&](const QModelIndex& iParent, int iDepth) {
      for (int r = 0; r < iModel.rowCount(iParent); ++r) {
        const QModelIndex i = iModel.index(r, 0, iParent);
        FRows.push_back(i);
        FLevels.push_back(iDepth);
        if (iTree.isExpanded(i)) add(i, iDepth + 1);
      }
    };
    add({}, 1);
  }
  int ColumnCount() const override { return FModel.columnCount({}); }
  std::string Header(int iColumn) const override {
    return S(FModel.headerData(iColumn, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  bool IsNumber(int iColumn) const override { return iColumn >= FNumbersFrom; }
  int RowCount() const override { return int(FRows.size()); }
  data::TExportRowKind RowKind(int) const override { return data::erData; }
  int RowLevel(int iRow) const override { return FLevels[std::size_t(iRow)]; }
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override {
    // The returned view points into the caller's buffer and is valid only until that buffer is
    // written again.
    iScratch = S(FModel.data(FRows[std::size_t(iRow)].siblingAtColumn(iColumn), Qt::DisplayRole).toString());
    return iScratch;
  }
  bool Number(int iRow, int iColumn, double& oValue) const override {
    const TStructureNode* n = FModel.Node(FRows[std::size_t(iRow)]);
    const std::size_t f = std::size_t(iColumn - FNumbersFrom);
    // The column is tested before f is used, because f has wrapped around for level columns. A
    // null value reports no number, so it is not exported as 0.
    if (iColumn < FNumbersFrom || f >= n->Values.size() || n->Values[f].IsNull()) return false;
    oValue = n->Values[f].AsDouble();
    return true;
  }

private:
  const TStructureModel& FModel;
  int FNumbersFrom;
  std::vector<QModelIndex> FRows;
  std::vector<int> FLevels;
};

QMenu* NamedMenu(QWidget* iOwner, const char* iName) {
  auto* m = new QMenu(iOwner);
  m->setObjectName(iName);
  return m;
}

QAction* Check(QAction* iAction) {
  iAction->setCheckable(true);
  return iAction;
}

QTreeWidget* NamesTree(const char* iName) {
  auto* t = new QTreeWidget;
  t->setObjectName(iName);
  t->setColumnCount(2);
  t->setHeaderLabels({LnStr("Name"), LnStr("Kind")});
  // The hidden column holds the untranslated words "Dimension", "Tree" and "Subtree", which
  // NodeLevel reads to tell what a node stands for.
  t->setColumnHidden(kKind, true);
  t->setHeaderHidden(true);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setDragEnabled(true);
  // Names can be dragged out, but nothing can be dropped in, so the lists keep their order and
  // content.
  t->setDragDropMode(QAbstractItemView::DragOnly);
  return t;
}

}  // namespace

// ---- the window ----

TDataStructureForm::TDataStructureForm(TToolHost iHost, QWidget* iParent) : QDialog(iParent), FHost(std::move(iHost)) {
  setObjectName("DataStructureForm");
  setWindowTitle(LnStr("Structure"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(1000, 660);
  FFrame = NewStudioFrame();

  // The left pages: the dimensions and the converts with their trees and subtrees.
  const auto page = [this](const char* iName, const char* iBar, const char* iBarText, QTreeWidget* iTree,
                           QAction*& oExpand, QAction*& oCollapse, QToolBar*& oBar) {
    auto* p = new QWidget;
    p->setObjectName(iName);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    oBar = ToolBar(this, iBar, iBarText);
    // Cuts the leading "Bar": "BarDimensions" gives "Dimensions", and the actions become
    // "MenuDimensionsExpand" and "MenuDimensionsCollapse".
    const QString base = QString(iBar).mid(3);
    oExpand = ToolAction(this, qPrintable("Menu" + base + "Expand"), "Expand", nullptr, oBar);
    oCollapse = ToolAction(this, qPrintable("Menu" + base + "Collapse"), "Collapse", nullptr, oBar);
    l->addWidget(oBar);
    l->addWidget(iTree, 1);
    connect(oExpand, &QAction::triggered, iTree, &QTreeView::expandAll);
    connect(oCollapse, &QAction::triggered, iTree, &QTreeView::collapseAll);
    return p;
  };
  TreeDimensions = NamesTree("TreeDimensions");
  TreeConverts = NamesTree("TreeConverts");
  TabDimensions = page("TabDimensions", "BarDimensions", "Dimensions", TreeDimensions, MenuDimensionsExpand,
                       MenuDimensionsCollapse, BarDimensions);
  TabConverts = page("TabConverts", "BarConverts", "Converts", TreeConverts, MenuConvertsExpand, MenuConvertsCollapse,
                     BarConverts);
  PageControlDimensions = new QTabWidget;
  PageControlDimensions->setObjectName("PageControlDimensions");
  PageControlDimensions->addTab(TabDimensions, LnStr("Dimensions"));
  PageControlDimensions->addTab(TabConverts, LnStr("Converts"));

  // The right side: the table's bar, the filter page, the tree's bar and the tree.
  BarTable = ToolBar(this, "BarTable", "Table");
  MenuTablesItems = NamedMenu(this, "MenuTablesItems");
  MenuTables = ToolMenuButton(BarTable, "MenuTables", "Tables", MenuTablesItems);
  MenuTables->setIcon(widgets::CommandPicture("MenuDimensions"));

  TabFilters = new QWidget;
  TabFilters->setObjectName("TabFilters");
  auto* filtersLayout = new QVBoxLayout(TabFilters);
  filtersLayout->setContentsMargins(0, 0, 0, 0);
  filtersLayout->setSpacing(0);
  BarFilters = ToolBar(this, "BarFilters", "Filters");
  MenuFiltersItems = NamedMenu(this, "MenuFiltersItems");
  MenuFiltersHorizontalText = Check(ToolAction(this, "MenuFiltersHorizontalText", "Horizontal Text"));
  MenuFiltersItems->addAction(MenuFiltersHorizontalText);
  MenuFilters = ToolMenuButton(BarFilters, "MenuFilters", "Filters", MenuFiltersItems);
  MenuFilters->setIcon(widgets::CommandPicture("MenuFilters"));
  MenuFiltersReset = ToolAction(this, "MenuFiltersReset", "Reset", nullptr, BarFilters);
  MenuFiltersReset->setIcon(widgets::CommandPicture("MenuClear"));
  PanelFilters = new QWidget;
  PanelFilters->setObjectName("PanelFilters");
  PanelFilters->setAcceptDrops(true);
  // The panel is a plain widget, so the form handles its drag and drop events in eventFilter.
  PanelFilters->installEventFilter(this);
  auto* grid = new QGridLayout(PanelFilters);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);
  filtersLayout->addWidget(BarFilters);
  filtersLayout->addWidget(PanelFilters, 1);
  PageControlFilters = new QTabWidget;
  PageControlFilters->setObjectName("PageControlFilters");
  PageControlFilters->addTab(TabFilters, LnStr("Filters"));

  BarTree = ToolBar(this, "BarTree", "Tree");
  MenuFileItems = NamedMenu(this, "MenuFileItems");
  MenuFilePrint = ToolAction(this, "MenuFilePrint", "Print", "Ctrl+P");
  MenuFileExport = ToolAction(this, "MenuFileExport", "Export");
  MenuFileItems->addActions({MenuFilePrint, MenuFileExport});
  MenuFile = ToolMenuButton(BarTree, "MenuFile", "File", MenuFileItems);
  MenuFile->setIcon(widgets::CommandPicture("MenuPrint"));
  MenuDataItems = NamedMenu(this, "MenuDataItems");
  MenuDataShowRow = ToolAction(this, "MenuDataShowRow", "Show Row");
  MenuDataHideRow = ToolAction(this, "MenuDataHideRow", "Hide Row");
  MenuDataCollapseDimension = ToolAction(this, "MenuDataCollapseDimension", "Collapse Dimension");
  MenuDataItems->addActions({MenuDataShowRow, MenuDataHideRow, MenuDataCollapseDimension});
  MenuData = ToolMenuButton(BarTree, "MenuData", "Data", MenuDataItems);
  MenuData->setIcon(widgets::CommandPicture("MenuTree"));
  MenuColorItems = NamedMenu(this, "MenuColorItems");
  for (const auto& [caption, color] : kColors) {
    QAction* a = ToolAction(this, qPrintable(QString("MenuColor") + caption), caption);
    if (color != client::mcDefault) {
      QPixmap swatch(16, 16);
      swatch.fill(QColor::fromRgb(client::MainColorToRgb(color)));
      a->setIcon(QIcon(swatch));
    }
    MenuColorItems->addAction(a);
    // The colour is copied into a new name because a structured binding could not be captured by a
    // lambda before C++20.
    connect(a, &QAction::triggered, this, [this, c = color] { MenuColorClick(c); });
    MenuColors.push_back(a);
  }
  MenuColor = ToolMenuButton(BarTree, "MenuColor", "Color", MenuColorItems);
  MenuColor->setIcon(widgets::CommandPicture("MenuTexts"));
  MenuViewItems = NamedMenu(this, "MenuViewItems");
  MenuViewFindPanel = Check(ToolAction(this, "MenuViewFindPanel", "Find Panel", "Ctrl+F"));
  MenuViewColumnAutoWidth = Check(ToolAction(this, "MenuViewColumnAutoWidth", "Column Auto Width"));
  MenuViewCellAutoHeight = Check(ToolAction(this, "MenuViewCellAutoHeight", "Cell Auto Height"));
  MenuViewBestFit = ToolAction(this, "MenuViewBestFit", "Best Fit Column Width");
  MenuViewShowNulls = Check(ToolAction(this, "MenuViewShowNulls", "Show Nulls"));
  MenuViewShowParents = Check(ToolAction(this, "MenuViewShowParents", "Show Parents"));
  MenuViewItems->addActions({MenuViewFindPanel, MenuViewColumnAutoWidth, MenuViewCellAutoHeight, MenuViewBestFit});
  MenuViewItems->addSeparator();
  MenuViewItems->addActions({MenuViewShowNulls, MenuViewShowParents});
  MenuView = ToolMenuButton(BarTree, "MenuView", "View", MenuViewItems);
  MenuView->setIcon(widgets::CommandPicture("MenuFind"));
  BarTree->addSeparator();
  MenuDecimalPlaces = ToolBarList(BarTree, "MenuDecimalPlaces", "Decimal Places");
  for (const char* p : kDecimalPlaces) MenuDecimalPlaces->addItem(p);
  MenuDecimalPlaces->setCurrentIndex(2);
  BarTree->addSeparator();
  MenuTreeExpand = ToolAction(this, "MenuTreeExpand", "Expand", nullptr, BarTree);
  MenuTreeCollapse = ToolAction(this, "MenuTreeCollapse", "Collapse", nullptr, BarTree);
  MenuTreeReset = ToolAction(this, "MenuTreeReset", "Reset", nullptr, BarTree);
  MenuTreeReset->setIcon(widgets::CommandPicture("MenuClear"));
  MenuRefresh = ToolAction(this, "MenuRefresh", "Refresh", "F5", BarTree);

  FindPanel = new QLineEdit;
  FindPanel->setObjectName("FindPanel");
  FindPanel->setAccessibleName(LnStr("Find"));
  FindPanel->setPlaceholderText(LnStr("Find"));
  FindPanel->setClearButtonEnabled(true);
  FindPanel->hide();
  Tree = new QTreeView;
  Tree->setObjectName("Tree");
  // The model keeps references to these two members, which start empty and are filled by
  // LoadStructure and AddLevel.
  FModel = new TStructureModel(FDimensions, FFields, this);
  FModel->FSumImage = widgets::CommandPicture("MenuSum");
  FHeader = new TStructureHeader(Tree, [this] { return DimensionCount(); });
  FHeader->setObjectName("TreeHeader");
  Tree->setHeader(FHeader);
  Tree->setModel(FModel);
  Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tree->setUniformRowHeights(true);
  Tree->setAllColumnsShowFocus(true);
  Tree->setAcceptDrops(true);
  Tree->viewport()->setAcceptDrops(true);
  // Two filters are needed: drag and drop events reach the viewport, while key presses reach the
  // tree itself.
  Tree->viewport()->installEventFilter(this);
  Tree->installEventFilter(this);
  Tree->setContextMenuPolicy(Qt::CustomContextMenu);
  Tree->setStyleSheet("QTreeView { gridline-color: #d0d0d0; }");
  FHeader->CloseLevel = [this](int iLevel) { RemoveLevel(iLevel); };
  PopupRecords = NamedMenu(this, "PopupRecords");
  PopupRecords->addActions({MenuDataShowRow, MenuDataHideRow, MenuDataCollapseDimension});
  PopupRecords->addSeparator();
  for (QAction* a : MenuColors) PopupRecords->addAction(a);
  NameBarButtons(BarTable);
  NameBarButtons(BarFilters);
  NameBarButtons(BarTree);
  NameBarButtons(BarDimensions);
  NameBarButtons(BarConverts);

  auto* treeSide = new QWidget;
  treeSide->setObjectName("PanelTree");
  auto* treeLayout = new QVBoxLayout(treeSide);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->setSpacing(0);
  treeLayout->addWidget(BarTree);
  treeLayout->addWidget(FindPanel);
  treeLayout->addWidget(Tree, 1);
  SplitterFilters = DataPanes(Qt::Vertical, "SplitterFilters", PageControlFilters, treeSide, {120, 480});
  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  rightLayout->addWidget(BarTable);
  rightLayout->addWidget(SplitterFilters, 1);
  SplitterDimensions = DataPanes(Qt::Horizontal, "SplitterDimensions", PageControlDimensions, right, {220, 780});

  ButtonClose = DataWindowColumn(*this, SplitterDimensions);

  for (QTreeWidget* t : {TreeDimensions, TreeConverts}) {
    // The double click passes only the list; AddLevel takes that list's current item, which the
    // click has just set.
    connect(t, &QTreeWidget::itemDoubleClicked, this, [this, t](QTreeWidgetItem* iItem) {
      if (iItem) AddLevel(t);
    });
    t->installEventFilter(this);
  }
  connect(Tree, &QTreeView::doubleClicked, this, &TDataStructureForm::MenuDataShowRowClick);
  connect(Tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& iAt) { PopupRecords->popup(Tree->viewport()->mapToGlobal(iAt)); });
  connect(FHeader, &QHeaderView::sectionMoved, this, [this] {
    // AddLevel and MoveLevels move sections themselves and set FMoving meanwhile. Without the
    // check those moves would start another reordering.
    if (FMoving) return;
    // The level columns in their new visual order; a value column moved among the values stays.
    std::vector<int> order;
    // Walks the columns from left to right and notes the levels among them. With 3 levels and the
    // last dragged to the front the order is {2, 0, 1}.
    for (int v = 0; v < FHeader->count(); ++v)
      if (const int l = FHeader->logicalIndex(v); l < DimensionCount()) order.push_back(l);
    bool levelsMoved = false;
    // A value column dropped between the levels also counts, as it pushes a level off its place;
    // MoveLevels then puts the header back.
    for (int l = 0; l < DimensionCount(); ++l) levelsMoved = levelsMoved || FHeader->visualIndex(l) != l;
    // Runs after the header has finished its own move, since MoveLevels shifts sections and resets
    // the model.
    if (levelsMoved) QTimer::singleShot(0, this, [this, order] { MoveLevels(order); });
  });
  connect(MenuDataShowRow, &QAction::triggered, this, &TDataStructureForm::MenuDataShowRowClick);
  connect(MenuDataHideRow, &QAction::triggered, this, &TDataStructureForm::MenuDataHideRowClick);
  connect(MenuDataCollapseDimension, &QAction::triggered, this, &TDataStructureForm::MenuDataCollapseDimensionClick);
  connect(MenuTreeReset, &QAction::triggered, this, &TDataStructureForm::MenuTreeResetClick);
  connect(MenuTreeExpand, &QAction::triggered, Tree, &QTreeView::expandAll);
  connect(MenuTreeCollapse, &QAction::triggered, Tree, &QTreeView::collapseAll);
  // Passing true keeps the state of the tree across the reload.
  connect(MenuRefresh, &QAction::triggered, this, [this] { UpdateFirst(true); });
  connect(MenuViewShowNulls, &QAction::triggered, this, [this] { UpdateFirst(true); });
  connect(MenuViewShowParents, &QAction::triggered, this, [this] { UpdateFirst(true); });
  connect(MenuFiltersReset, &QAction::triggered, this, &TDataStructureForm::MenuFiltersResetClick);
  connect(MenuFiltersHorizontalText, &QAction::triggered, this, &TDataStructureForm::MenuFiltersHorizontalTextClick);
  connect(MenuDecimalPlaces, &QComboBox::activated, this, &TDataStructureForm::MenuDecimalPlacesClick);
  connect(MenuViewFindPanel, &QAction::triggered, this, [this](bool iOn) {
    FindPanel->setVisible(iOn);
    if (iOn) FindPanel->setFocus();
  });
  connect(FindPanel, &QLineEdit::textChanged, this, &TDataStructureForm::Find);
  connect(MenuViewColumnAutoWidth, &QAction::triggered, this, &TDataStructureForm::ApplyView);
  connect(MenuViewCellAutoHeight, &QAction::triggered, this, &TDataStructureForm::ApplyView);
  connect(MenuViewBestFit, &QAction::triggered, this, &TDataStructureForm::MenuViewBestFitClick);
  // The panel can be shown by the restored settings without the action being ticked, so the tick
  // is taken from the panel when the menu opens.
  connect(MenuViewItems, &QMenu::aboutToShow, this, [this] { MenuViewFindPanel->setChecked(FindPanel->isVisible()); });
  connect(MenuFilePrint, &QAction::triggered, this, &TDataStructureForm::MenuPrintClick);
  connect(MenuFileExport, &QAction::triggered, this, &TDataStructureForm::MenuExportClick);
  connect(MenuTablesItems, &QMenu::aboutToShow, this, [this] {
    for (QAction* a : MenuTablesItems->actions()) a->setChecked(a->text() == FTable);
  });
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  FPrintSetup.Orientation = widgets::TPageSetup::poLandscape;
  FPrintSetup.Paper = "A4";
  // Comes last because it sets the state of the widgets, the model and the header created above.
  FormCreate();
}

TDataStructureForm::~TDataStructureForm() {
  FormClose();
  // The faces watch the filters: they go first.
  for (auto& f : FFaces) delete f.data();
  // This only forgets the pointers; the frame frees the components. A Changed signal sent while
  // they go finds its filter no longer listed and starts no reload.
  FFilters.clear();
  FFrame.reset();
}

void TDataStructureForm::FormCreate() {
  if (FHost.Load) {
    const client::TIniStore store = FHost.Load();
    const std::string menu = Section("Menu");
    MenuFiltersHorizontalText->setChecked(store.ReadBool(menu, "Horizontal", false));
    MenuViewShowNulls->setChecked(store.ReadBool(menu, "ShowNulls", false));
    MenuViewShowParents->setChecked(store.ReadBool(menu, "ShowParents", false));
    // Read back only when it is an entry of the list.
    const int places = store.ReadInteger(menu, "DecimalPlaces", MenuDecimalPlaces->currentIndex());
    // An index outside the list keeps the preset choice, for instance when the list has become
    // shorter.
    if (places >= 0 && places < MenuDecimalPlaces->count()) MenuDecimalPlaces->setCurrentIndex(places);
    FindPanel->setVisible(store.ReadBool(Section("Records"), "FindPanel", false));
    MenuViewColumnAutoWidth->setChecked(store.ReadBool(Section("Tree"), "ColumnAutoHeight", false));
    MenuViewCellAutoHeight->setChecked(store.ReadBool(Section("Tree"), "CellAutoHeight", false));
    const int width = store.ReadInteger(Section("PageControlDimensions"), "Width", 220);
    const int height = store.ReadInteger(Section("PageControlFilters"), "Height", 120);
    // The lower bounds of 80 and 60 pixels keep a stored size near 0 from hiding the name lists or
    // the filters.
    SplitterDimensions->setSizes({std::max(80, width), 780});
    SplitterFilters->setSizes({std::max(60, height), 480});
    FTable = QString::fromStdString(store.ReadString(Section("Selection"), "Table", ""));
  }
  widgets::AssignFormImages(this);
  ApplyView();
  ApplyDecimalPlaces();
  PageControlDimensions->setCurrentWidget(TabDimensions);
  PageControlFilters->setCurrentWidget(TabFilters);
  LoadTables();
  // A stored table that is not listed gives way to the first one. Its structure is read later by
  // LoadTable.
  if (!FTables.contains(FTable) && !FTables.isEmpty()) FTable = FTables.front();
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass);
}

void TDataStructureForm::FormClose() {
  if (FClosed) return;
  // The first of done, closeEvent and the destructor does the work. Later calls return, which
  // matters because by then the window is hidden and its sizes are no longer taken.
  FClosed = true;
  if (isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass);
  if (!FHost.Load || !FHost.Save) return;
  client::TIniStore store = FHost.Load();
  const std::string menu = Section("Menu");
  store.WriteBool(menu, "Horizontal", MenuFiltersHorizontalText->isChecked());
  store.WriteBool(menu, "ShowNulls", MenuViewShowNulls->isChecked());
  store.WriteBool(menu, "ShowParents", MenuViewShowParents->isChecked());
  store.WriteInteger(menu, "DecimalPlaces", MenuDecimalPlaces->currentIndex());
  // Both are asked because the tick may not yet have followed a panel shown by FormCreate.
  store.WriteBool(Section("Records"), "FindPanel", MenuViewFindPanel->isChecked() || FindPanel->isVisible());
  // The key keeps its old name for the column auto width.
  store.WriteBool(Section("Tree"), "ColumnAutoHeight", MenuViewColumnAutoWidth->isChecked());
  store.WriteBool(Section("Tree"), "CellAutoHeight", MenuViewCellAutoHeight->isChecked());
  if (isVisible()) {
    store.WriteInteger(Section("PageControlDimensions"), "Width", SplitterDimensions->sizes().value(0));
    store.WriteInteger(Section("PageControlFilters"), "Height", SplitterFilters->sizes().value(0));
  }
  store.WriteString(Section("Selection"), "Table", S(FTable));
  FHost.Save(store);
}

void TDataStructureForm::done(int iResult) {
  FormClose();
  QDialog::done(iResult);
}

void TDataStructureForm::closeEvent(QCloseEvent* iEvent) {
  FormClose();
  QDialog::closeEvent(iEvent);
}

bool TDataStructureForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  const QEvent::Type type = iEvent->type();
  if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) &&
      (iWatched == Tree->viewport() || iWatched == PanelFilters)) {
    // Drag enter and drag move events derive from QDropEvent, so one cast serves all three types.
    auto* drop = static_cast<QDropEvent*>(iEvent);
    // A names tree's node: from the tree it was dragged from, else (a drop handed over without
    // its source) from the page shown.
    QTreeWidget* from = qobject_cast<QTreeWidget*>(drop->source());
    if (from != TreeDimensions && from != TreeConverts)
      from = drop->source() || !drop->mimeData()->hasFormat("application/x-qabstractitemmodeldatalist") ? nullptr
             : PageControlDimensions->currentWidget() == TabConverts                                    ? TreeConverts
                                                                     : TreeDimensions;
    // Drags of other origin or format are left to the base class and add nothing here.
    if (!from) return QDialog::eventFilter(iWatched, iEvent);
    // A copy, so the dragged name stays in its list.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
      if (iWatched == PanelFilters)
        DropFilter(from);
      else
        AddLevel(from);
    }
    return true;
  }
  // A filter face keeps its close button in its top right corner.
  if (iEvent->type() == QEvent::Resize && std::find(FFaces.begin(), FFaces.end(), iWatched) != FFaces.end()) {
    auto* face = static_cast<QWidget*>(iWatched);
    // The button sits 2 pixels from the top and right edges: in a face 120 wide with a 16 pixel
    // button it moves to x 102.
    for (QToolButton* close : face->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
      close->move(face->width() - close->width() - 2, 2);
  }
  if (iEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(iEvent)->key();
    // Enter does what a double click does.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (iWatched == TreeDimensions || iWatched == TreeConverts)) {
      AddLevel(static_cast<QTreeWidget*>(iWatched));
      // The key is used up here. Otherwise QDialog would take Enter as a press of its default
      // button.
      return true;
    }
    if (iWatched == Tree && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      MenuDataShowRowClick();
      return true;
    }
    if (iWatched == Tree && key == Qt::Key_Delete) {
      MenuDataHideRowClick();
      return true;
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

void TDataStructureForm::LoadTables() {
  // Reads the table names from the server and builds the menu in the same order, as the menu
  // reports a choice by its index in FTables.
  FTables = ServerTables(FHost);
  FillListMenu(*MenuTablesItems, FTables, "MenuTablesList", true, [this](int i) { MenuTablesListClick(i); });
}

void TDataStructureForm::LoadTable() {
  // Loads the table picked by FormCreate; with no listed table the window stays empty.
  if (ValidTable()) LoadStructure();
}

void TDataStructureForm::LoadTable(const QString& iTable) {
  const QString table = ListedTable(FTables, iTable);
  if (table.isEmpty()) return;
  FTable = table;
  LoadStructure();
}

void TDataStructureForm::MenuTablesListClick(int iIndex) {
  if (iIndex < 0 || iIndex >= FTables.size()) return;
  FTable = FTables[iIndex];
  LoadStructure();
}

void TDataStructureForm::FillNames(QTreeWidget* iTree, const QStringList& iDimensions, const QStringList& iDates,
                                   const QStringList& iTimes) {
  iTree->clear();
  // The list has already been cleared, so without a connection it ends up empty instead of showing
  // names of the previous table.
  if (!FHost.Runner || !FHost.Connection) return;
  const inspector::TLookup lookup{*FHost.Runner, *FHost.Connection};
  for (const QString& d : iDimensions) {
    auto* node = new QTreeWidgetItem(iTree, {d, "Dimension"});
    // Case is ignored here. A name listed both as date and as time gets the date picture.
    const bool date = iDates.contains(d, Qt::CaseInsensitive), time = iTimes.contains(d, Qt::CaseInsensitive);
    node->setIcon(kName, widgets::CommandPicture(date ? "MenuToday" : time ? "MenuRefresh" : "MenuDimensions"));
    // The trees are looked up for each dimension and the subtrees for each tree, so the time this
    // takes grows with the number of both.
    for (const QString& t : inspector::LoadTrees(lookup, d)) {
      auto* tree = new QTreeWidgetItem(node, {t, "Tree"});
      tree->setIcon(kName, widgets::CommandPicture("MenuTree"));
      for (const QString& s : inspector::LoadSubtrees(lookup, d, t)) {
        auto* sub = new QTreeWidgetItem(tree, {s, "Subtree"});
        sub->setIcon(kName, widgets::CommandPicture("MenuFilters"));
      }
    }
  }
}

// Switches the window to FTable: fills both name lists, drops the filters and levels of the table
// before and sets up the value columns. The tree stays empty until the user adds a first level.
void TDataStructureForm::LoadStructure() {
  setWindowTitle(LnStr("Table") + ": " + FTable);
  // Without a runner or a connection the field lists are empty, and the code below leaves an empty
  // window.
  const inspector::TTableFields fields =
      FHost.Runner && FHost.Connection
          ? inspector::LoadTableFields({*FHost.Runner, *FHost.Connection}, FTable, true, false)
          : inspector::TTableFields();
  std::vector<std::string> dimensions, dates, times;
  for (const QString& d : fields.Dimensions) dimensions.push_back(S(d));
  for (const QString& d : fields.Dates) dates.push_back(S(d));
  for (const QString& d : fields.Times) times.push_back(S(d));
  QStringList converts;
  for (const std::string& c : client::AddMissingStrings(dimensions, dates, times)) converts << Q(c);
  TreeDimensions->setUpdatesEnabled(false);
  TreeConverts->setUpdatesEnabled(false);
  FillNames(TreeDimensions, fields.Dimensions, fields.Dates, fields.Times);
  FillNames(TreeConverts, converts, fields.Dates, fields.Times);
  TreeDimensions->setUpdatesEnabled(true);
  TreeConverts->setUpdatesEnabled(true);
  PageControlDimensions->setTabVisible(PageControlDimensions->indexOf(TabConverts), !converts.isEmpty());
  // The page shown must not be the one that has just been hidden.
  if (converts.isEmpty()) PageControlDimensions->setCurrentWidget(TabDimensions);
  TreeDimensions->expandAll();
  TreeConverts->collapseAll();
  // The filters name dimensions of the table before. They are removed without a reload, as the
  // tree is emptied next.
  RemoveAllFilters();
  // Both vectors determine the model's columns, so they are replaced inside one reset. Doubles
  // come before strings, and Index stays -1 until LoadLevel finds the field in a reply.
  FModel->Reshape([&] {
    FDimensions.clear();
    FFields.clear();
    for (const QString& f : fields.Doubles) FFields.push_back({f, fkDouble, -1});
    for (const QString& f : fields.Strings) FFields.push_back({f, fkString, -1});
  });
  // With no level there is nothing to group, so the header shows no bands.
  FHeader->SetBands({});
  for (int c = 0; c < FModel->columnCount({}); ++c) Tree->setColumnWidth(c, 100);
  ApplyView();
}

bool TDataStructureForm::NodeLevel(QTreeWidget* iTree, TDimension& oLevel) const {
  // The result is cleared first, so parts of an earlier level cannot remain in it.
  oLevel = {};
  QTreeWidgetItem* node = iTree ? iTree->currentItem() : nullptr;
  if (!node) return false;
  const QString kind = node->text(kKind);
  if (kind == "Dimension") {
    oLevel.Dimension = node->text(kName);
  } else if (kind == "Tree" && node->parent()) {
    oLevel.Tree = node->text(kName);
    oLevel.Dimension = node->parent()->text(kName);
  } else if (kind == "Subtree" && node->parent() && node->parent()->parent()) {
    // A subtree "North" below the tree "Geo" of the dimension "Region" gives Region, Geo and
    // North. The parent checks leave the dimension empty for a node without the expected parents,
    // and the function then returns false.
    oLevel.Subtree = node->text(kName);
    oLevel.Tree = node->parent()->text(kName);
    oLevel.Dimension = node->parent()->parent()->text(kName);
  }
  return !oLevel.Dimension.isEmpty();
}

// Gives the position of a dimension among the levels, or -1. AddLevel lets a dimension in only
// once, so the first match is the only one.
int TDataStructureForm::LevelOf(const QString& iDimension) const {
  for (std::size_t l = 0; l < FDimensions.size(); ++l)
    if (SameName(FDimensions[l].Dimension, iDimension)) return int(l);
  return -1;
}

// A filter on a tree has the reference "Region=Geo". The part before the equals sign is compared,
// so a dimension matches its filter with or without a tree.
int TDataStructureForm::FilterOf(const QString& iDimension) const {
  for (std::size_t f = 0; f < FFilters.size(); ++f)
    if (FFilters[f]->Value("Reference").toString().section('=', 0, 0) == iDimension) return int(f);
  return -1;
}

void TDataStructureForm::AddLevel(QTreeWidget* iTree) {
  TDimension level;
  if (!NodeLevel(iTree, level)) return;
  // Nodes find their level by the dimension's name, so the same dimension cannot be used twice,
  // not even with another tree.
  if (LevelOf(level.Dimension) >= 0) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(model::LnFormat("Dimension \"%S\" already exists.", {level.Dimension}));
    return;
  }
  // A dimension is either a level or a filter. DropFilter does the opposite and removes the level.
  const bool filtered = DeleteFilterDimension(level.Dimension);
  // The new column has to be announced before the vector grows and confirmed after it, since the
  // model counts its columns from that vector.
  FModel->BeginAddLevel();
  FDimensions.push_back(level);
  FModel->EndAddLevel();
  const int column = DimensionCount() - 1;
  Tree->setColumnWidth(column, column == 0 ? 200 : 150);
  // The level columns stay at the left, under their band.
  FMoving = true;
  // If value columns were moved by hand, the inserted section may not appear right after the other
  // levels. Its visual place is set equal to its logical one.
  FHeader->moveSection(FHeader->visualIndex(column), column);
  FMoving = false;
  // A band is a caption, its first column and its column count. With 2 levels and 3 fields the
  // bands cover columns 0 to 1 and 2 to 4.
  FHeader->SetBands({{LnStr("Dimensions"), 0, DimensionCount()}, {LnStr("Values"), DimensionCount(), FieldCount()}});
  // A deeper level loads nothing by itself; its rows come when the user opens a row above. A
  // reload is needed for the first level or when a filter has just gone.
  if (filtered || DimensionCount() == 1) UpdateFirst(true);
}

void TDataStructureForm::RemoveLevel(int iLevel) {
  if (iLevel < 0 || iLevel >= DimensionCount()) return;
  // Copied by value, because the entry it comes from is erased below.
  const QString dimension = FDimensions[std::size_t(iLevel)].Dimension;
  FModel->RemoveLevelColumn(iLevel, [&] {
    if (iLevel > 0) FModel->RemoveDimension(dimension);
    FDimensions.erase(FDimensions.begin() + iLevel);
  });
  FHeader->SetBands(FDimensions.empty()
                        ? std::vector<widgets::TBand>{}
                        : std::vector<widgets::TBand>{{LnStr("Dimensions"), 0, DimensionCount()},
                                                      {LnStr("Values"), DimensionCount(), FieldCount()}});
  // Without its first level the tree has lost the rows the others hang under, so the new first
  // level is read from the server. Removing a deeper level only drops its rows and what was below
  // them.
  if (iLevel == 0) UpdateFirst(true);
}

void TDataStructureForm::MoveLevels(const std::vector<int>& iOrder) {
  // Whatever was moved, the header goes back to the model's order: the levels follow it instead.
  FMoving = true;
  // After step l the sections 0 to l are in logical order, so one pass restores the header.
  for (int l = 0; l < FHeader->count(); ++l) FHeader->moveSection(FHeader->visualIndex(l), l);
  FMoving = false;
  // The call was delayed, and a level may have been added or removed in between. An order of
  // another length no longer fits and is dropped.
  if (int(iOrder.size()) != DimensionCount()) return;
  std::vector<TDimension> levels;
  // The order {2, 0, 1} puts the former third level first, followed by the former first and
  // second.
  for (int l : iOrder) levels.push_back(FDimensions[std::size_t(l)]);
  FModel->Reshape([&] { FDimensions = std::move(levels); });
  for (int c = 0; c < DimensionCount(); ++c) Tree->setColumnWidth(c, c == 0 ? 200 : 150);
  // False, because the expanded rows belonged to the old order of levels.
  UpdateFirst(false);
}

// Joins the query lines of the filters in the order they were added. LoadLevel sends them with its
// request, so rows opened later are filtered in the same way.
client::TLines TDataStructureForm::FilterLines() const {
  client::TLines lines;
  for (const model::TFilterComponent* f : FFilters)
    for (const QString& l : f->Query()) lines.push_back(S(l));
  return lines;
}

void TDataStructureForm::UpdateFirst(bool iSettings) {
  // With no levels left there is nothing to ask for, and the tree is only emptied.
  if (FDimensions.empty()) return FModel->Clear();
  // Has to be read before Clear. A tree that was empty is expanded after loading; otherwise the
  // user's own expansion is kept.
  const bool empty = FModel->rowCount({}) == 0;
  files::TTreeSettings state(*Tree, false, true, true, true, 0);
  // An empty tree has no state worth keeping, so saving is skipped for it even when asked for.
  const bool keep = iSettings && !empty;
  if (keep) state.Save();
  Tree->setUpdatesEnabled(false);
  FModel->Clear();
  // Reads the first level only. Rows of deeper levels went with Clear and come back when the user
  // opens their parents again.
  LoadLevel({}, 0, empty, true);
  // The state can be restored only once the new rows exist.
  if (keep) state.Load();
  Tree->setUpdatesEnabled(true);
}

// Reads one level from the server and hangs its rows below iParent, or at the top for an invalid
// index. On a failed request or an unfitting reply the tree stays unchanged, because nodes are
// inserted only at the end.
void TDataStructureForm::LoadLevel(const QModelIndex& iParent, int iLevel, bool iExpand, bool iFirst) {
  if (iLevel < 0 || iLevel >= DimensionCount() || !FHost.Runner || !FHost.Connection) return;
  TStructureNode* parent = FModel->Node(iParent);
  const TDimension& level = FDimensions[std::size_t(iLevel)];
  std::vector<client::TStructureNode> path;
  // The path runs from the parent row upwards and stops below the root, so the nearest item comes
  // first. It includes parents inside a tree of the same dimension.
  for (const TStructureNode* n = parent; n && n != &FModel->Root(); n = n->Parent)
    path.push_back({S(n->Dimension), S(n->Tree), S(n->Item), S(n->Kind)});
  std::vector<std::string> fields;
  for (const TField& f : FFields) fields.push_back(S(f.Field));
  const client::TStructureLevel request{S(level.Dimension), S(level.Tree), S(level.Subtree)};
  client::TCommand command(*FHost.Connection, true);
  command.Input() =
      client::StructureRequest(S(FTable), request, MenuViewShowNulls->isChecked(), fields, FilterLines(), path);
  // A refusal was shown by the runner; nothing is added.
  if (!FHost.Runner->Run(command, true)) return;
  const client::TCommandTable& reply = command.Table();
  std::vector<int> indexes;
  if (!client::StructureReplyFits(reply, request, fields, indexes)) return;
  // The reply's columns are matched to the fields here, so the values below can be read by index.
  for (std::size_t f = 0; f < FFields.size(); ++f) FFields[f].Index = indexes[f];
  const bool tree = !level.Tree.isEmpty();
  // A level with a tree has its items in "TreeItem"; a plain level has them in the column named
  // after the dimension.
  const int item = reply.FindIndex(tree ? "TreeItem" : S(level.Dimension));
  const int count = reply.RecordCount();
  // Without a tree all rows are plain items of level 1; with one, the reply states level and kind
  // for each row.
  std::vector<int> levels(std::size_t(count), 1);
  std::vector<std::string> kinds(std::size_t(count), "Item");
  if (tree) {
    const int levelField = reply.FindIndex("TreeLevel"), kindField = reply.FindIndex("TreeKind");
    for (int r = 0; r < count; ++r) {
      levels[std::size_t(r)] = reply.Value(r, levelField).AsInteger();
      kinds[std::size_t(r)] = std::string(reply.Text(r, kindField));
    }
  }
  const std::vector<int> parents = client::StructureTreeParents(levels, kinds);
  const std::size_t columns = std::size_t(DimensionCount());
  std::vector<std::unique_ptr<TStructureNode>> tops;
  // Maps a reply row to its node, or to null when the row was skipped. The pointers stay valid
  // when the unique_ptr moves, since the node itself does not.
  std::vector<TStructureNode*> made(std::size_t(count), nullptr);
  const bool parentsShown = MenuViewShowParents->isChecked() && parent != &FModel->Root();
  std::string scratch;
  for (int r = 0; r < count; ++r) {
    const int up = parents[std::size_t(r)];
    // Here -1 means a top row, -2 a row to leave out, and other values the row of the parent. For
    // {-1, 0, -2, 2}, row 1 goes under row 0, row 2 is skipped, and row 3 is skipped with it
    // because its parent was never made.
    if (up == -2 || (up >= 0 && !made[std::size_t(up)])) continue;
    auto node = std::make_unique<TStructureNode>();
    const std::string_view value = reply.AsText(r, item, scratch);
    node->Dimension = level.Dimension;
    node->Tree = level.Tree;
    node->Subtree = level.Subtree;
    node->Item = Q(client::ItemName(value));
    node->Kind = Q(kinds[std::size_t(r)]);
    node->Level = levels[std::size_t(r)];
    node->Texts.resize(columns);
    // With parents shown, the texts of the levels above are copied into the row, so it can be read
    // without looking up the tree.
    if (parentsShown)
      for (int c = 0; c < iLevel && std::size_t(c) < parent->Texts.size(); ++c)
        node->Texts[std::size_t(c)] = parent->Texts[std::size_t(c)];
    // The row's own text goes into the column of its level; columns of deeper levels stay empty.
    node->Texts[std::size_t(iLevel)] = Q(client::StructureItemText(value, node->Level, iFirst));
    node->Values.reserve(FFields.size());
    // The order of FFields is kept, because the model finds a value by its column number less the
    // number of levels.
    for (const TField& f : FFields) node->Values.push_back(reply.Value(r, f.Index));
    made[std::size_t(r)] = node.get();
    if (up == -1) {
      tops.push_back(std::move(node));
    } else {
      TStructureNode* owner = made[std::size_t(up)];
      // Nodes below another new node are linked directly, as the model does not know them yet.
      // Only the top ones are announced by Insert, which also sets their Parent and Row.
      node->Parent = owner;
      node->Row = int(owner->Children.size());
      owner->Children.push_back(std::move(node));
    }
  }
  FModel->Insert(parent, std::move(tops));
  if (!iExpand) return;
  // Only the opened row and what is below it are expanded, so the rest of the tree keeps its
  // state.
  if (iParent.isValid())
    Tree->expandRecursively(iParent);
  else
    Tree->expandAll();
}

void TDataStructureForm::MenuDataShowRowClick() {
  const QModelIndex focused = Tree->currentIndex();
  if (!focused.isValid()) return;
  TStructureNode* node = FModel->Node(focused);
  const int level = LevelOf(node->Dimension);
  // The last level has nothing below it to show. A dimension that is no level gives -1 and is
  // ignored too.
  if (level < 0 || level >= DimensionCount() - 1) return;
  const QString next = FDimensions[std::size_t(level + 1)].Dimension;
  // If the next level is already below this row, it is not requested again and no duplicates
  // appear.
  for (const auto& c : node->Children)
    if (c->Dimension == next) return;
  // The index is built anew for column 0, since the focus may be in another column and only column
  // 0 carries children.
  LoadLevel(FModel->IndexOf(node), level + 1, true, false);
}

void TDataStructureForm::MenuDataHideRowClick() {
  const QModelIndex focused = Tree->currentIndex();
  if (!focused.isValid()) return;
  TStructureNode* node = FModel->Node(focused);
  // Rows of the first level cannot be hidden, as there is no row above to open them again.
  if (LevelOf(node->Dimension) <= 0) return;
  // Rows of one dimension can be nested as a tree. The climb passes those parents up to the row of
  // another dimension, or the root, under which the whole block was loaded.
  TStructureNode* owner = node->Parent;
  while (owner && owner != &FModel->Root() && owner->Dimension == node->Dimension) owner = owner->Parent;
  if (!owner) return;
  // The name is copied because the removal frees the node it belongs to while RemoveChildren is
  // still comparing with it.
  FModel->RemoveChildren(owner, QString(node->Dimension));
}

void TDataStructureForm::MenuDataCollapseDimensionClick() {
  const QModelIndex focused = Tree->currentIndex();
  if (!focused.isValid()) return;
  // A copy is needed, as the focused node may be among the removed ones.
  const QString dimension = FModel->Node(focused)->Dimension;
  const int level = LevelOf(dimension);
  if (level < 0) return;
  // The first level is only collapsed, since removing it would empty the tree. For a deeper level
  // the rows go throughout the tree and can be opened again.
  if (level == 0)
    Tree->collapseAll();
  else
    FModel->RemoveDimension(dimension);
}

void TDataStructureForm::MenuColorClick(client::TMainColor iColor) {
  const QModelIndex focused = Tree->currentIndex();
  if (!focused.isValid()) return;
  const int level = LevelOf(FModel->Node(focused)->Dimension);
  if (level < 0) return;
  // Stored with the level and not with the row, so rows of this dimension loaded later have the
  // colour as well.
  FDimensions[std::size_t(level)].Color = iColor;
  FModel->Repaint();
}

void TDataStructureForm::MenuTreeResetClick() {
  // Only the levels go; the filters and value fields stay, and a newly added first level is read
  // with those filters.
  FModel->Reshape([this] { FDimensions.clear(); });
  FHeader->SetBands({});
}

// ---- filters ----

void TDataStructureForm::DropFilter(QTreeWidget* iTree) {
  TDimension level;
  if (!NodeLevel(iTree, level)) return;
  // One filter per dimension is allowed, whether it was made for the dimension itself or for one
  // of its trees.
  if (FilterOf(level.Dimension) >= 0) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(model::LnFormat("Dimension \"%S\" already exists.", {level.Dimension}));
    return;
  }
  const int drilled = LevelOf(level.Dimension);
  if (drilled >= 0) RemoveLevel(drilled);
  AddFilterButton(level);
  // A first level removed was loaded again by the removal.
  if (drilled > 0) UpdateFirst(true);
}

void TDataStructureForm::AddFilterButton(const TDimension& iLevel) {
  const bool tree = !iLevel.Tree.isEmpty();
  // A name with a tree gets a tree filter and a plain dimension an items filter. The frame creates
  // the component from its class name.
  auto* filter = qobject_cast<model::TFilterComponent*>(FFrame->CreateComponent(
      tree ? "TIntTreeFilter" : "TIntItemsFilter", *FFrame, "Filter" + QString::number(FFilters.size() + 1)));
  if (!filter) return;
  // A tree is written as "Region=Geo". FilterOf relies on this form when it cuts the reference at
  // the equals sign.
  filter->SetValue("Reference", tree ? iLevel.Dimension + "=" + iLevel.Tree : iLevel.Dimension);
  if (tree && !iLevel.Subtree.isEmpty()) filter->SetValue("Subtree", iLevel.Subtree);
  filter->SetValue("Format", "ffNameCaption");
  filter->SetValue("Align", "alClient");
  if (!tree) filter->SetValue("Orientation", MenuFiltersHorizontalText->isChecked() ? "foHorizontal" : "foVertical");
  QAbstractButton* face = filters::MakeFilterFace(*filter, PanelFilters);
  face->setObjectName("Filter" + iLevel.Dimension);
  face->setMinimumHeight(40);
  // The small close button in the face's top right corner.
  auto* close = new QToolButton(face);
  close->setObjectName("FilterClose" + iLevel.Dimension);
  close->setAutoRaise(true);
  close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  close->setIconSize(QSize(10, 10));
  close->setFixedSize(16, 16);
  // The form watches the face so that eventFilter can move the close button whenever the face
  // changes its size.
  face->installEventFilter(this);
  // The filter is held by a QPointer because it may be deleted between the click and the delayed
  // call; the call then does nothing.
  connect(close, &QToolButton::clicked, this, [this, f = QPointer<model::TFilterComponent>(filter)] {
    // From the message queue: the button goes with its filter.
    QTimer::singleShot(0, this, [this, f] {
      if (f && DeleteFilterDimension(f.data())) UpdateFirst(true);
    });
  });
  connect(filter, &model::TComponent::Changed, this, [this, filter] {
    // The position is looked up at each signal, since removing other filters shifts the entries. A
    // filter not yet or no longer listed is ignored.
    const auto it = std::find(FFilters.begin(), FFilters.end(), filter);
    if (it == FFilters.end()) return;
    QStringList& shown = FShownLines[std::size_t(it - FFilters.begin())];
    // A change that leaves the lines as they were, such as one of pure appearance, does not query
    // the server again.
    if (shown == filter->Lines()) return;
    shown = filter->Lines();
    UpdateFirst(true);
  });
  // The three vectors run in parallel: entry i of each belongs to the same filter. They must grow
  // and shrink together.
  FFilters.push_back(filter);
  FShownLines.push_back(filter->Lines());
  FFaces.push_back(face);
  PlaceFilters();
}

void TDataStructureForm::PlaceFilters() {
  auto* grid = static_cast<QGridLayout*>(PanelFilters->layout());
  for (auto& f : FFaces)
    if (f) grid->removeWidget(f);
  // A grid layout keeps the stretch of rows and columns that have become empty, which would leave
  // gaps, so all are set to 0 first.
  for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnStretch(c, 0);
  for (int r = 0; r < grid->rowCount(); ++r) grid->setRowStretch(r, 0);
  const int n = int(FFaces.size());
  for (int c = 0; c < std::min(n, FMaxColumns); ++c) grid->setColumnStretch(c, 1);
  // Rounds up to whole rows. With 3 columns at most, 5 filters give (5 + 2) / 3 = 2 rows, and the
  // fifth face, index 4, lands in row 1, column 1.
  for (int r = 0; r < (n + FMaxColumns - 1) / FMaxColumns; ++r) grid->setRowStretch(r, 1);
  for (int i = 0; i < n; ++i)
    if (FFaces[std::size_t(i)]) grid->addWidget(FFaces[std::size_t(i)], i / FMaxColumns, i % FMaxColumns);
}

// Returns whether a filter was there to delete, which callers use to decide on a reload.
bool TDataStructureForm::DeleteFilterDimension(const QString& iDimension) {
  const int index = FilterOf(iDimension);
  if (index < 0) return false;
  DeleteFilterDimension(index);
  return true;
}

// The search compares pointers only, so a filter that is no longer listed simply gives false.
bool TDataStructureForm::DeleteFilterDimension(model::TFilterComponent* iFilter) {
  const auto it = std::find(FFilters.begin(), FFilters.end(), iFilter);
  if (it == FFilters.end()) return false;
  DeleteFilterDimension(int(it - FFilters.begin()));
  return true;
}

void TDataStructureForm::DeleteFilterDimension(int iIndex) {
  if (iIndex < 0 || iIndex >= int(FFilters.size())) return;
  const std::size_t i = std::size_t(iIndex);
  PanelFilters->hide();
  // The face goes before its filter because it watches it. The QPointer may already be null, and
  // deleting null does nothing.
  delete FFaces[i].data();
  FFaces.erase(FFaces.begin() + iIndex);
  model::TFilterComponent* filter = FFilters[i];
  // The entry leaves the lists before the filter is deleted, so a signal sent during its
  // destruction is not taken for a change. No reload is started here; that is up to the caller.
  FFilters.erase(FFilters.begin() + iIndex);
  FShownLines.erase(FShownLines.begin() + iIndex);
  delete filter;
  PlaceFilters();
  PanelFilters->show();
}

// Goes from the last entry down, so the remaining positions do not shift. The tree is not read
// again by this.
void TDataStructureForm::RemoveAllFilters() {
  while (!FFilters.empty()) DeleteFilterDimension(int(FFilters.size()) - 1);
}

void TDataStructureForm::MenuFiltersResetClick() {
  RemoveAllFilters();
  UpdateFirst(true);
}

void TDataStructureForm::MenuFiltersHorizontalTextClick() {
  for (model::TFilterComponent* f : FFilters)
    if (f->Class().Is("TIntItemsFilter"))
      f->SetValue("Orientation", MenuFiltersHorizontalText->isChecked() ? "foHorizontal" : "foVertical");
}

// ---- view, print, export ----

void TDataStructureForm::ApplyDecimalPlaces() {
  // The values are stored as numbers and formatted on display, so a new number of places needs no
  // request.
  FModel->SetFormat(QString::fromStdString(client::DecimalPlacesFormat(S(MenuDecimalPlaces->currentText()))));
}

void TDataStructureForm::MenuDecimalPlacesClick() { ApplyDecimalPlaces(); }

void TDataStructureForm::ApplyView() {
  // Stretched columns fill the width and cannot be dragged to another size; otherwise the user
  // sets the widths.
  FHeader->setSectionResizeMode(MenuViewColumnAutoWidth->isChecked() ? QHeaderView::Stretch : QHeaderView::Interactive);
  Tree->setWordWrap(MenuViewCellAutoHeight->isChecked());
  // Wrapped text needs rows of different heights, which a tree set to uniform heights would not
  // measure.
  Tree->setUniformRowHeights(!MenuViewCellAutoHeight->isChecked());
}

void TDataStructureForm::MenuViewBestFitClick() {
  // Stretched columns would ignore the fitted widths, so the automatic width is switched off
  // first.
  MenuViewColumnAutoWidth->setChecked(false);
  ApplyView();
  for (int c = 0; c < FModel->columnCount({}); ++c) Tree->resizeColumnToContents(c);
}

void TDataStructureForm::Find(const QString& iText) {
  // Clearing the search text leaves the current row where it is.
  if (iText.isEmpty()) return;
  // The first row, in the order shown, one of whose texts holds the text.
  std::function<QModelIndex(const QModelIndex&)> search = [&](const QModelIndex& iParent) -> QModelIndex {
    // Goes through all loaded rows, including those under collapsed parents, and compares the
    // displayed text without regard to case. The search starts at the top on each change of the
    // text.
    for (int r = 0; r < FModel->rowCount(iParent); ++r) {
      const QModelIndex i = FModel->index(r, 0, iParent);
      for (int c = 0; c < FModel->columnCount({}); ++c)
        if (FModel->data(i.siblingAtColumn(c), Qt::DisplayRole).toString().contains(iText, Qt::CaseInsensitive))
          return i;
      if (const QModelIndex below = search(i); below.isValid()) return below;
    }
    return {};
  };
  if (const QModelIndex found = search({}); found.isValid()) {
    Tree->setCurrentIndex(found);
    // scrollTo also expands the parents of a match that was inside a collapsed branch.
    Tree->scrollTo(found);
  }
}

void TDataStructureForm::MenuPrintClick() {
  if (!ValidTable()) return;
  QStringList lines;
  // The filters are listed from the last added to the first. One whose ItemsText returns false
  // gets no line.
  for (auto it = FFilters.rbegin(); it != FFilters.rend(); ++it) {
    QString text;
    if ((*it)->ItemsText(true, text)) lines << text;
  }
  // One look per column. The value columns start after the levels, so with 2 levels the look of
  // field 0 is at index 2.
  std::vector<widgets::TCellLook> looks(std::size_t(FModel->columnCount({})));
  for (std::size_t f = 0; f < FFields.size(); ++f)
    if (FFields[f].Kind == fkDouble) {
      looks[std::size_t(DimensionCount()) + f].Number = true;
      looks[std::size_t(DimensionCount()) + f].Align = Qt::AlignRight | Qt::AlignVCenter;
    }
  widgets::TViewReportGrid grid(*Tree, std::move(looks), -1, FTable, lines);
  widgets::TIntTreeReportLink link(grid);
  // ShowPreview, when set, takes the place of the preview window. The link and the grid are
  // locals, so they are valid only during the call.
  if (ShowPreview) return ShowPreview(link, FPrintSetup);
  widgets::Preview(link, FPrintSetup, this,
                   ToolPrintTexts(FHost.Connection ? QString::fromStdString(FHost.Connection->User) : QString()));
}

void TDataStructureForm::MenuExportClick() {
  if (!ValidTable()) return;
  const std::vector<data::TExportKind> kinds = data::ExportKinds(data::erTreeList);
  QString file;
  if (FHost.SaveFileName) {
    QStringList filters;
    // The entries are joined with ";;", the separator Qt's file dialogs expect between name
    // filters.
    for (const data::TExportKind& k : kinds) filters << LnStr(k.Name) + " (*" + k.Extension + ")";
    file = FHost.SaveFileName(filters.join(";;"), FTable);
    // A name from the host's dialog is passed through with the first export kind as the default
    // for its extension.
    if (!file.isEmpty()) file = data::WithKindExtension(file, kinds.front());
  } else {
    file = widgets::AskExportFile(this, kinds, FTable);
  }
  // An empty name means the user cancelled, and nothing is written.
  if (file.isEmpty()) return;
  // Numbers start at the column after the last level. The source reads the tree as it is expanded
  // now, so collapsed rows are not exported.
  const TTreeExportSource source(*Tree, *FModel, DimensionCount());
  const data::TExportStatus status = data::ExportRows(source, file, FTable);
  // The file has been handled by this point; without a prompt only the messages are left out.
  if (!FHost.Prompt) return;
  if (status == data::esWriteFailed)
    FHost.Prompt->ShowMessage(model::LnFormat("Unable to export file \"%S\".", {file}));
  if (status == data::esDeleteFailed)
    FHost.Prompt->ShowMessage(model::LnFormat("Unable to delete file \"%S\".", {file}));
}

QStringList TDataStructureForm::ShownRows() const {
  QStringList rows;
  std::function<void(const QModelIndex&, int)> add = [&](const QModelIndex& iParent, int iDepth) {
    for (int r = 0; r < FModel->rowCount(iParent); ++r) {
      const QModelIndex i = FModel->index(r, 0, iParent);
      QStringList cells;
      for (int c = 0; c < FModel->columnCount({}); ++c)
        cells << FModel->data(i.siblingAtColumn(c), Qt::DisplayRole).toString();
      // Cells are joined by "|" and indented by two blanks per depth: a child row with the texts
      // "", "B" and "1.00" becomes "  |B|1.00".
      rows << QString(2 * iDepth, ' ') + cells.join("|");
      // Collapsed rows are listed without what is below them, so the result follows what the tree
      // shows.
      if (Tree->isExpanded(i)) add(i, iDepth + 1);
    }
  };
  add({}, 0);
  return rows;
}

// Counts rows in the same order as ShownRows, so an index into that list selects the same row
// here. A negative index or one past the end returns false and leaves the focus alone.
bool TDataStructureForm::FocusRow(int iRow) {
  int n = 0;
  QModelIndex found;
  std::function<bool(const QModelIndex&)> walk = [&](const QModelIndex& iParent) {
    for (int r = 0; r < FModel->rowCount(iParent); ++r) {
      const QModelIndex i = FModel->index(r, 0, iParent);
      // The counter rises for each row visited, before its children are entered. Row 0 is the
      // first top row, and row 1 is its first child if it is expanded.
      if (n++ == iRow) {
        found = i;
        return true;
      }
      // Passing true upwards ends the walk in the outer calls as soon as the row is found.
      if (Tree->isExpanded(i) && walk(i)) return true;
    }
    return false;
  };
  if (!walk({})) return false;
  Tree->setCurrentIndex(found);
  return true;
}

void InstallDataStructureWindow(std::function<TToolHost()> iHost) {
  // The opener creates the host and the window at each call. Without a name the table from the
  // settings is loaded, otherwise the first name given.
  SetOpener("DataStructureForm.LoadTable", [iHost](const QStringList& iNames, QWidget* iParent) {
    QPointer<TDataStructureForm> window = new TDataStructureForm(iHost(), iParent);
    if (iNames.isEmpty())
      window->LoadTable();
    else
      window->LoadTable(iNames.front());
    // The QPointer is checked because loading can run an event loop that destroys the window.
    // After exec the window has been deleted through its delete-on-close attribute, so nothing may
    // use it any more.
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
