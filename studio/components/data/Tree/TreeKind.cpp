// The rows of the tree's kinds: the catalogue's row of TIntTree (caption, picture, palette
// entry and drop) with the tree's table, factory and view, and the row of its columns.
#include "Tree.h"
#include "TreeView.h"
#include "zelq/model/PropertyLists.h"

namespace zelq::studio {

using namespace zelq::model;

std::vector<TPropertyInfo> TreePropertyTable();
std::vector<TPropertyInfo> TreeColumnPropertyTable();

namespace {

QWidget* MakeTreeView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* tree = qobject_cast<TIntTree*>(&iComponent);
  if (!tree) return new QWidget(iParent);
  auto* panel = new TTreeListPanel(*tree, iParent);
  widgets::ApplyCommon(panel, iComponent);
  return panel;
}

}  // namespace

widgets::TKindDescriptor TreeKind(const widgets::TKindTable& iTable) {
  const widgets::TKindDescriptor* row = iTable.Find("TIntTree");
  TComponentClass c;
  if (row && row->Studio) c = *row->Studio;
  c.ClassName = "TIntTree";
  if (c.Caption.isEmpty()) c.Caption = "Tree";
  c.IntOptions = kTreeIntOptions;
  c.Properties = TreePropertyTable();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntTree(cls, p); };
  c.SettingsHolder = true;
  c.InspectorList = StudioListColumn("TIntTree");
  return {"TIntTree", std::move(c), row ? row->Presenter : std::nullopt, MakeTreeView, widgets::TreeReportLink()};
}

widgets::TKindDescriptor TreeColumnKind() {
  TComponentClass c{"TIntTreeColumn", "Tree Column", "", TreeColumnPropertyTable(),
                    [](const TComponentClass& cls, QObject* p) { return new TIntTreeColumn(cls, p); }};
  c.InspectorList = StudioListColumn("TIntTreeColumn");
  return {"TIntTreeColumn", std::move(c), std::nullopt, nullptr};
}

}  // namespace zelq::studio
