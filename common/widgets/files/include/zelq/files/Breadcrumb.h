#pragma once
// The studio's breadcrumb bar EditDirectory: the folder shown as a row of buttons, the top
// folder first ("Studio"), the selected node checked. A click on a node selects it and tells
// Selected; the owner then cuts the deeper nodes and lists that folder. The nodes are named
// EditDirectoryNode0, EditDirectoryNode1 ... User-interface thread only.
#include <QStringList>
#include <QWidget>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace zelq::files {

class TBreadcrumbBar : public QWidget {
  Q_OBJECT
public:
  explicit TBreadcrumbBar(QWidget* iParent = nullptr);
  // One node, iTop, selected.
  void Reset(const QString& iTop);
  // A node at the deepest level, selected.
  void Add(const QString& iName);
  // The node names from the top down (the top folder included).
  QStringList Names() const;
  // The names joined with "\".
  QString Path() const { return Names().join('\\'); }
  int Count() const { return int(FNodes.size()); }
  int SelectedIndex() const { return FSelected; }
  // The nodes below the selected one go; false when it had none.
  bool CutAtSelected();
  // Every node below the top goes; false when there was none.
  bool Clear();
  QToolButton* Node(int iIndex) const;
  // As a click on a node does.
  void Select(int iIndex);

signals:
  void Selected(int iIndex);

private:
  void Mark();
  QHBoxLayout* FRow;
  std::vector<QToolButton*> FNodes;
  std::vector<QWidget*> FSeparators;
  int FSelected = -1;
};

}  // namespace zelq::files
