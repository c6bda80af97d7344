/*
 * Keeps a component's list of filter names, turns it into a flat list of display nodes and shows
 * those as a two-level tree. The names live in the "Filters" property; UpdateFilters looks them up
 * in the component's frame, rebuilds FNodes and emits NodesChanged, on which the view refills.
 * Adding, deleting, dropping and notices from the frame's filters change or reread the property
 * and then call UpdateFilters. A double click goes back through OpenNode to the filter's own Open.
 * FilterInfoKind describes the class to the kind table.
 */
#include "zelq/studio/FilterInfo.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

#include "zelq/model/DesignHost.h"
#include "zelq/model/Language.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// Null when the component has no frame or what FrameOf gives is not a TFrame, so callers test it.
// The const_cast is there because FrameOf takes a non-const pointer.
TFrame* FrameOfComponent(const TComponent& iComponent) {
  return qobject_cast<TFrame*>(FrameOf(const_cast<TComponent*>(&iComponent)));
}

// True when the notice comes from a component in the same frame whose name is in iList's
// "Filters". The frame test matters because names are looked up per frame: a filter of the same
// name in another frame must not count.
bool Refers(const TComponent& iList, const TMessenger& iNotice) {
  auto* sender = qobject_cast<TComponent*>(iNotice.Sender);
  return sender && FrameOf(sender) == FrameOf(const_cast<TComponent*>(&iList)) &&
         FindFilterName(iList.Value("Filters").toList(), sender->Name()) >= 0;
}

}  // namespace

// Rebuilds FNodes from scratch: a Top node per filter, followed directly by its text lines. A
// filter "Region" with lines and the button text "North\r\nSouth" gives three nodes, "Region" and
// two below it. Without a frame the list ends up empty, and the signal is still sent so that the
// view clears.
void TIntFilterInfo::UpdateFilters() {
  FNodes.clear();
  TFrame* frame = FrameOfComponent(*this);
  if (frame) {
    for (const QString& name : FilterNames(Value("Filters").toList())) {
      TComponent* c = frame->FindComponent(name);
      auto* filter = qobject_cast<TFilterComponent*>(c);
      if (!c || !filter) {
        ShowDataMessage(LnFormat(c ? "\"%S\" is not a filter." : "Filter \"%S\" not found.", {name}));
        // The first name that is missing or no filter ends the walk, so one message appears at
        // most and later names get no nodes.
        break;
      }
      const QStringList lines = filter->Lines();
      FNodes.push_back({filter->Value("Caption").toString(), lines.isEmpty() ? 185 : 186, true, filter});
      if (!lines.isEmpty())
        for (const QString& line : filter->ButtonText().split("\r\n")) FNodes.push_back({line, 211, false, filter});
    }
  }
  emit NodesChanged();
}

// Returns false and changes nothing when the name is already listed, so this path adds no
// duplicates.
bool TIntFilterInfo::AddFilter(const QString& iName) {
  QVariantList filters = Value("Filters").toList();
  if (FindFilterName(filters, iName) >= 0) return false;
  AddFilterName(filters, iName);
  // Within a frame the change goes through the frame's SetProperty; a component outside one stores
  // the value itself.
  if (TFrame* frame = FrameOfComponent(*this))
    frame->SetProperty(*this, "Filters", filters);
  else
    SetValue("Filters", filters);
  UpdateFilters();
  return true;
}

void TIntFilterInfo::DeleteFilter(int iIndex) {
  QVariantList filters = Value("Filters").toList();
  if (iIndex < 0 || iIndex >= filters.size()) return;
  filters.removeAt(iIndex);
  if (TFrame* frame = FrameOfComponent(*this))
    frame->SetProperty(*this, "Filters", filters);
  else
    SetValue("Filters", filters);
  UpdateFilters();
}

void TIntFilterInfo::Init(IDesignHost&) { SetValue("Align", "alClient"); }

bool TIntFilterInfo::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorFilterInfoForm", *this);
}

// After a drop, the frame's filters that are not yet listed are added; names already there are
// left alone.
void TIntFilterInfo::AfterDrop(IDesignHost&, bool) {
  TFrame* frame = FrameOfComponent(*this);
  if (!frame) return;
  QVariantList filters = Value("Filters").toList();
  for (TComponent* c : frame->Tree())
    if (qobject_cast<TFilterComponent*>(c) && FindFilterName(filters, c->Name()) < 0) AddFilterName(filters, c->Name());
  frame->SetProperty(*this, "Filters", filters);
  UpdateFilters();
}

void TIntFilterInfo::Messenger(const TMessenger& iNotice) {
  switch (iNotice.Kind) {
    case mkFilterChange: {
      if (!Refers(*this, iNotice)) return;
      QVariantList filters = Value("Filters").toList();
      // Refers has already shown that Sender is a TComponent, so the static_cast holds. The name
      // is removed and the list stored directly, not through the frame's SetProperty as in
      // DeleteFilter.
      DeleteFilterName(filters, static_cast<TComponent*>(iNotice.Sender)->Name());
      TComponent::SetValue("Filters", filters);
      UpdateFilters();
      return;
    }
    case mkFilterEdit:
      if (Refers(*this, iNotice)) UpdateFilters();
      return;
    case mkFrameLoaded:
    case mkFrameRefresh: UpdateFilters(); return;
    default: return;
  }
}

// iNode indexes FNodes, as stored in the view's items. False for an index out of range or a node
// without a filter.
bool TIntFilterInfo::OpenNode(int iNode, QObject* iControl) {
  if (iNode < 0 || iNode >= int(FNodes.size()) || !FNodes[std::size_t(iNode)].Filter) return false;
  return FNodes[std::size_t(iNode)].Filter->Open(iControl);
}

namespace {

QWidget* MakeFilterInfoView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* info = qobject_cast<TIntFilterInfo*>(&iComponent);
  auto* tree = new QTreeView(iParent);
  widgets::ApplyCommon(tree, iComponent);
  auto* model = new QStandardItemModel(tree);
  tree->setModel(model);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double click opens the filter, so it must not fold the node as well.
  tree->setExpandsOnDoubleClick(false);
  tree->header()->setStretchLastSection(true);
  if (!info) return tree;
  auto fill = [tree, model, info] {
    model->clear();
    model->setHorizontalHeaderLabels({LnStr("Filter")});
    tree->setFrameShape(info->Value("Border").toBool() ? QFrame::StyledPanel : QFrame::NoFrame);
    const bool images = info->Value("ShowImages").toBool(), bold = info->Value("FiltersBold").toBool();
    QStandardItem* top = nullptr;
    for (std::size_t i = 0; i < info->Nodes().size(); ++i) {
      const TIntFilterInfo::TNode& node = info->Nodes()[i];
      auto* item = new QStandardItem(node.Text);
      // The item carries its index in Nodes(), which OpenNode needs later. It holds until FNodes
      // is rebuilt, so the view has to refill on NodesChanged.
      item->setData(int(i), Qt::UserRole);
      if (images) item->setIcon(widgets::Picture(widgets::plStudioMenus, node.Image));
      if (node.Top) {
        QFont font = item->font();
        font.setBold(bold);
        item->setFont(font);
        model->appendRow(item);
        top = item;
      } else if (top) {
        top->appendRow(item);
      }
    }
    // Clearing the model loses the expanded state, so the tree is opened again after each refill.
    tree->expandAll();
  };
  fill();
  // With the tree as context, both connections end when either the component or the tree is
  // destroyed, so fill never runs on a dead pointer.
  QObject::connect(info, &TIntFilterInfo::NodesChanged, tree, fill);
  QObject::connect(info, &TComponent::Changed, tree, fill);
  QObject::connect(tree, &QTreeView::doubleClicked, tree,
                   [info = QPointer<TIntFilterInfo>(info), tree](const QModelIndex& i) {
                     if (info && i.isValid()) info->OpenNode(i.data(Qt::UserRole).toInt(), tree);
                   });
  return tree;
}

}  // namespace

widgets::TKindDescriptor FilterInfoKind(const widgets::TKindTable& iCatalogue) {
  const widgets::TKindDescriptor* row = iCatalogue.Find("TIntFilterInfo");
  TComponentClass c;
  // Starts from the catalogue's studio class if there is one; what is assigned below replaces its
  // values, and the rest is kept.
  if (row && row->Studio) c = *row->Studio;
  c.ClassName = "TIntFilterInfo";
  c.IntOptions =
      "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,"
      "ioOverview";
  c.Properties = ComponentVocabulary();
  Append(c.Properties, ControlVocabulary(cfStudio, true));
  TPropertyInfo images = BoolProperty("ShowImages", true);
  images.Stored = srAlways;
  Append(c.Properties, {BoolProperty("Border", true), images, BoolProperty("FiltersBold"), StringsProperty("Help"),
                        CollectionProperty("Filters", {StringProperty("Name")})});
  c.Create = [](const TComponentClass& iClass, QObject* iParent) { return new TIntFilterInfo(iClass, iParent); };
  return ProgramRow(iCatalogue, widgets::prStudio, std::move(c), MakeFilterInfoView);
}

}  // namespace zelq::studio
