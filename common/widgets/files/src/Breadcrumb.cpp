/*
 * Shows a folder path as a row of checkable buttons with separators between them and reports
 * clicks on them. FNodes and FSeparators run in step: a separator stands before each node but the
 * first, so there is one fewer of them. A click goes through Select, which moves the mark and
 * emits Selected but removes nothing; shortening the path is a separate step. Reset drops the
 * whole row and starts it again with the top node.
 */
#include "zelq/files/Breadcrumb.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace zelq::files {

TBreadcrumbBar::TBreadcrumbBar(QWidget* iParent) : QWidget(iParent), FRow(new QHBoxLayout(this)) {
  setObjectName("EditDirectory");
  setAccessibleName("Directory");
  FRow->setContentsMargins(2, 2, 2, 2);
  FRow->setSpacing(0);
  FRow->addStretch(1);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

void TBreadcrumbBar::Reset(const QString& iTop) {
  for (QToolButton* n : FNodes) delete n;
  for (QWidget* s : FSeparators) delete s;
  FNodes.clear();
  FSeparators.clear();
  FSelected = -1;
  Add(iTop);
}

void TBreadcrumbBar::Add(const QString& iName) {
  const int index = int(FNodes.size());
  if (index > 0) {
    auto* separator = new QLabel(QString::fromUtf8("\u203A"), this);
    separator->setContentsMargins(3, 0, 3, 0);
    // The stretch stays the last item, so count() - 1 inserts before it and keeps the row packed
    // to the left.
    FRow->insertWidget(FRow->count() - 1, separator);
    FSeparators.push_back(separator);
  }
  auto* node = new QToolButton(this);
  node->setObjectName("EditDirectoryNode" + QString::number(index));
  node->setAccessibleName(iName);
  node->setText(iName);
  node->setCheckable(true);
  node->setAutoRaise(true);
  node->setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(node, &QToolButton::clicked, this, [this, node] {
    for (std::size_t i = 0; i < FNodes.size(); ++i)
      if (FNodes[i] == node) Select(int(i));
  });
  FRow->insertWidget(FRow->count() - 1, node);
  FNodes.push_back(node);
  FSelected = index;
  Mark();
}

QStringList TBreadcrumbBar::Names() const {
  QStringList names;
  for (QToolButton* n : FNodes) names << n->text();
  return names;
}

bool TBreadcrumbBar::CutAtSelected() {
  if (FSelected < 0 || FSelected + 1 >= int(FNodes.size())) return false;
  // Each node goes together with the separator before it: with 4 nodes and FSelected 1, nodes 3
  // and 2 are deleted and one separator is left.
  while (int(FNodes.size()) > FSelected + 1) {
    delete FNodes.back();
    FNodes.pop_back();
    delete FSeparators.back();
    FSeparators.pop_back();
  }
  Mark();
  return true;
}

bool TBreadcrumbBar::Clear() {
  if (FNodes.size() <= 1) return false;
  FSelected = 0;
  CutAtSelected();
  return true;
}

QToolButton* TBreadcrumbBar::Node(int iIndex) const {
  return iIndex >= 0 && std::size_t(iIndex) < FNodes.size() ? FNodes[std::size_t(iIndex)] : nullptr;
}

void TBreadcrumbBar::Select(int iIndex) {
  if (!Node(iIndex)) return;
  FSelected = iIndex;
  // The click has already toggled the checkable button, so marking again keeps the selected node
  // checked when it is clicked a second time.
  Mark();
  emit Selected(iIndex);
}

void TBreadcrumbBar::Mark() {
  for (std::size_t i = 0; i < FNodes.size(); ++i) {
    FNodes[i]->setChecked(int(i) == FSelected);
    QFont f = FNodes[i]->font();
    f.setBold(int(i) == FSelected);
    FNodes[i]->setFont(f);
  }
}

}  // namespace zelq::files
