#pragma once
// The studio's filter info list TIntFilterInfo: a read-only list of the filters its Filters
// collection names, each with its current selection (one line of the filter's description a
// row) below it; a double click opens a filter's dialog. It follows the notices: a referenced
// filter renamed or deleted leaves it, a confirmed change rebuilds it, as does a load or a
// refresh. A reference to a missing component or to one that is no filter stops the list there
// with its message. User-interface thread only.
#include <QPointer>
#include <vector>

#include "zelq/model/FilterComponent.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

class TIntFilterInfo : public model::TComponent, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  struct TNode {
    QString Text;
    int Image = -1;
    bool Top = false;
    QPointer<model::TFilterComponent> Filter;
  };
  using TComponent::TComponent;
  const std::vector<TNode>& Nodes() const { return FNodes; }
  // Rebuilds the nodes (and tells the view).
  void UpdateFilters();
  // A reference of that name, unless it is there already (null then).
  bool AddFilter(const QString& iName);
  void DeleteFilter(int iIndex);
  // References every filter of the worksheet.
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  void Init(model::IDesignHost& iHost) override;
  // In design mode: the filter info list's editor.
  bool OpenEditor(model::IDesignHost& iHost) override;
  void Messenger(const model::TMessenger& iNotice) override;
  // A double click on a node: its filter's dialog next to the list.
  bool OpenNode(int iNode, QObject* iControl);

signals:
  void NodesChanged();

private:
  std::vector<TNode> FNodes;
};

widgets::TKindDescriptor FilterInfoKind(const widgets::TKindTable& iCatalogue);

}  // namespace zelq::studio
