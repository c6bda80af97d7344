#include "zelq/studio/TreeItemsModel.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>

#include "zelq/model/Language.h"
#include "zelq/studio/AdminFrame.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/grid/BandedView.h"

namespace zelq::studio {

namespace {

QString Q(const std::string& iText) { return QString::fromStdString(iText); }

class TDragStart : public QObject {
public:
  TDragStart(QAbstractItemView& ioView, std::function<bool()> iAllowed, std::function<void()> iStart)
      : QObject(&ioView), FView(ioView), FAllowed(std::move(iAllowed)), FStart(std::move(iStart)) {}
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override {
    if (iEvent->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(iEvent);
      FArmed = mouse->button() == Qt::LeftButton && FView.indexAt(mouse->position().toPoint()).isValid();
      FPressAt = mouse->position().toPoint();
    } else if (iEvent->type() == QEvent::MouseMove && FArmed) {
      auto* mouse = static_cast<QMouseEvent*>(iEvent);
      if ((mouse->buttons() & Qt::LeftButton) && !CellEditing(FView) && (!FAllowed || FAllowed()) &&
          (mouse->position().toPoint() - FPressAt).manhattanLength() >= QApplication::startDragDistance()) {
        FArmed = false;
        FStart();
        return true;
      }
    } else if (iEvent->type() == QEvent::MouseButtonRelease) {
      FArmed = false;
    }
    return QObject::eventFilter(iWatched, iEvent);
  }

private:
  QAbstractItemView& FView;
  std::function<bool()> FAllowed;
  std::function<void()> FStart;
  QPoint FPressAt;
  bool FArmed = false;
};

}  // namespace

void InstallDragStart(QAbstractItemView& ioView, std::function<bool()> iAllowed, std::function<void()> iStart) {
  ioView.viewport()->installEventFilter(new TDragStart(ioView, std::move(iAllowed), std::move(iStart)));
}

void BarPictures(QToolBar& ioBar, const std::vector<std::pair<QAction*, int>>& iPictures) {
  ioBar.setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (const auto& [action, picture] : iPictures) action->setIcon(widgets::Picture(widgets::plStudioMenus, picture));
}

QByteArray DragTagOf(const QObject* iWindow) { return QByteArray::number(quintptr(iWindow)); }

TTreeItemsModel::TTreeItemsModel(QObject* iParent) : QAbstractItemModel(iParent) {
  FHeaders << model::LnStr("Type") << model::LnStr("Name") << model::LnStr("Factor") << model::LnStr("Invisible");
  for (int i = 1; i <= client::kCaptionCount; ++i) FHeaders << model::LnStr("Caption") + " " + QString::number(i);
}

void TTreeItemsModel::Load(const std::vector<int>& iLevels, std::vector<client::TTreeItemNode> iNodes) {
  beginResetModel();
  FTree.Build(iLevels, std::move(iNodes));
  endResetModel();
}

void TTreeItemsModel::Change(const std::function<void(client::TTreeItems&)>& iChange) {
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  std::vector<std::pair<int, int>> ids;  // id and column of each
  ids.reserve(std::size_t(before.size()));
  for (const QModelIndex& i : before) ids.emplace_back(IdOf(i), i.column());
  iChange(FTree);
  QModelIndexList after;
  after.reserve(before.size());
  for (const auto& [id, column] : ids) after << (FTree.Alive(id) ? IndexOf(id, column) : QModelIndex());
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

void TTreeItemsModel::Rewrite(int iId, const client::TTreeItemNode& iNode) {
  if (!FTree.Alive(iId)) return;
  FTree.Node(iId) = iNode;
  emit dataChanged(IndexOf(iId, 0), IndexOf(iId, tcColumnCount - 1));
}

QModelIndex TTreeItemsModel::IndexOf(int iId, int iColumn) const {
  return FTree.Alive(iId) ? createIndex(FTree.Row(iId), iColumn, quintptr(iId)) : QModelIndex();
}

void TTreeItemsModel::SetHeaders(const QStringList& iCaptions) {
  for (int i = 0; i < client::kCaptionCount && i < iCaptions.size(); ++i) FHeaders[tcCaption1 + i] = iCaptions[i];
  emit headerDataChanged(Qt::Horizontal, tcCaption1, tcColumnCount - 1);
}

QModelIndex TTreeItemsModel::index(int iRow, int iColumn, const QModelIndex& iParent) const {
  if (iColumn < 0 || iColumn >= tcColumnCount || iRow < 0) return {};
  const int parent = iParent.isValid() ? IdOf(iParent) : client::TTreeItems::kTop;
  if (iParent.isValid() && iParent.column() != 0) return {};
  const std::vector<int>& children = FTree.Children(parent);
  if (iRow >= int(children.size())) return {};
  return createIndex(iRow, iColumn, quintptr(children[std::size_t(iRow)]));
}

QModelIndex TTreeItemsModel::parent(const QModelIndex& iChild) const {
  if (!iChild.isValid()) return {};
  const int parent = FTree.Parent(IdOf(iChild));
  return parent == client::TTreeItems::kTop ? QModelIndex() : IndexOf(parent, 0);
}

int TTreeItemsModel::rowCount(const QModelIndex& iParent) const {
  if (iParent.isValid() && iParent.column() != 0) return 0;
  return int(FTree.Children(iParent.isValid() ? IdOf(iParent) : client::TTreeItems::kTop).size());
}

int TTreeItemsModel::columnCount(const QModelIndex&) const { return tcColumnCount; }

QVariant TTreeItemsModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid()) return {};
  const client::TTreeItemNode& n = FTree.Node(IdOf(iIndex));
  const int column = iIndex.column();
  switch (iRole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (column == tcType) return Q(n.Type);
      if (column == tcName) return Q(n.Name);
      if (column == tcFactor)
        return iRole == Qt::EditRole ? QVariant(n.Factor) : QVariant(widgets::FormatPattern("#,##0.0000", n.Factor));
      if (column == tcInvisible) return {};
      return Q(n.Captions[std::size_t(column - tcCaption1)]);
    case Qt::CheckStateRole:
      if (column == tcInvisible) return n.Invisible ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::DecorationRole:
      if (column == tcName) return widgets::Picture(widgets::plStudioMenus, n.IsSum() ? 178 : 211);
      return {};
    case Qt::FontRole:
      if (n.IsSum()) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::TextAlignmentRole:
      if (column == tcFactor) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default: return {};
  }
}

QVariant TTreeItemsModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole || iSection < 0 || iSection >= FHeaders.size())
    return {};
  return FHeaders[iSection];
}

Qt::ItemFlags TTreeItemsModel::flags(const QModelIndex& iIndex) const {
  if (!iIndex.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  if (FReadOnly) return f;
  const int column = iIndex.column();
  const bool sum = FTree.Node(IdOf(iIndex)).IsSum();
  if (column == tcInvisible) f |= Qt::ItemIsUserCheckable;
  if (column == tcFactor || (sum && (column == tcName || column >= tcCaption1))) f |= Qt::ItemIsEditable;
  return f;
}

bool TTreeItemsModel::setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) {
  if (!iIndex.isValid() || !(flags(iIndex) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  const int id = IdOf(iIndex), column = iIndex.column();
  client::TTreeItemNode& n = FTree.Node(id);
  if (column == tcInvisible) {
    if (iRole != Qt::CheckStateRole) return false;
    n.Invisible = iValue.toInt() == Qt::Checked;
  } else if (iRole != Qt::EditRole) {
    return false;
  } else if (column == tcFactor) {
    bool ok = false;
    const double factor = iValue.toDouble(&ok);
    if (!ok) return false;
    n.Factor = factor;
  } else if (column == tcName) {
    const QString name = iValue.toString().trimmed();
    if (ValidateName && !ValidateName(id, name)) return false;
    FTree.Node(id).Name = name.toStdString();
  } else {
    n.Captions[std::size_t(column - tcCaption1)] = iValue.toString().toStdString();
  }
  emit dataChanged(iIndex, iIndex);
  return true;
}

QStringList TTreeItemsModel::mimeTypes() const { return {kNodesMime}; }

QMimeData* TTreeItemsModel::mimeData(const QModelIndexList&) const {
  // The nodes are the view's selection; the data only says whose drag it is.
  auto* data = new QMimeData;
  data->setData(kNodesMime, DragTag);
  return data;
}

}  // namespace zelq::studio
