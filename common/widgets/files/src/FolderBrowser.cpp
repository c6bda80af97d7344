/*
 * Keeps a current folder, the list model and the tree, with an optional breadcrumb bar, in
 * agreement. Each move changes FFolder first and then calls List, which asks the server and
 * finally updates the path display. A click in the bar comes back through CutBelow and takes the
 * same route.
 */
#include "zelq/files/FolderBrowser.h"

#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTreeView>

#include "zelq/files/Breadcrumb.h"
#include "zelq/model/Language.h"

namespace zelq::files {

TFolderBrowser::TFolderBrowser(const TFilesRules& iRules, TServerAccess iAccess, QTreeView& iTree, TBreadcrumbBar* iBar,
                               std::function<void(const QString&)> iShowPath, QObject* iParent)
    : QObject(iParent),
      FRules(iRules),
      FAccess(std::move(iAccess)),
      FTree(iTree),
      FBar(iBar),
      FShowPath(std::move(iShowPath)),
      FFolder(iRules.Top),
      FModel(new TServerFilesModel(iRules, this)) {
  // The model builds entry paths from this same folder object, so a change of folder needs no
  // further call to it.
  FModel->SetFolder(&FFolder);
  FTree.setModel(FModel);
  FTree.setRootIsDecorated(false);
  FTree.setUniformRowHeights(true);
  FTree.setItemsExpandable(false);
  FTree.setExpandsOnDoubleClick(false);
  FTree.setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree.setAllColumnsShowFocus(true);
  if (FRules.Look == flStudio) {
    // The name takes what the kind and the size leave.
    // Measured by their texts, not by their rows (a folder may hold thousands).
    FTree.header()->setStretchLastSection(false);
    // Section 1 exists only once the model is set, so this must stay after setModel.
    FTree.header()->setSectionResizeMode(1, QHeaderView::Stretch);
    const QFontMetrics m = FTree.fontMetrics();
    const int kind =
        std::max(m.horizontalAdvance(model::LnStr("Directory")), m.horizontalAdvance(model::LnStr("File")));
    FTree.setColumnWidth(0, kind + FTree.style()->pixelMetric(QStyle::PM_SmallIconSize) + 24);
    FTree.setColumnWidth(2, m.horizontalAdvance("99,999 KB") + 16);
  } else {
    FTree.setHeaderHidden(true);
  }
  if (FBar) {
    FBar->Reset(TopText());
    connect(FBar, &TBreadcrumbBar::Selected, this, &TFolderBrowser::CutBelow);
  }
}

QString TFolderBrowser::TopText() const { return FRules.Top.isEmpty() ? model::LnStr(FRules.TopCaption) : FRules.Top; }

void TFolderBrowser::List() {
  FTree.setUpdatesEnabled(false);
  const QPointer<TFolderBrowser> alive(this);  // its window closed while the list was out: untouched
  ListFolder(*FModel, FFolder, FAccess);
  if (!alive) return;
  FTree.setUpdatesEnabled(true);
  // Runs after a failed listing too: the path shown is then the folder asked for, above an empty
  // tree.
  ShowFolder();
}

void TFolderBrowser::ShowFolder() {
  if (FShowPath) FShowPath(FFolder.ServerPath());
  // The bar is rebuilt only when its names differ, so an unchanged path keeps its buttons and its
  // mark.
  if (FBar && FBar->Names() != QStringList{TopText()} + FFolder.Names()) {
    FBar->Reset(TopText());
    for (const QString& n : FFolder.Names()) FBar->Add(n);
  }
}

void TFolderBrowser::Enter(const QString& iName) {
  FFolder.Enter(iName);
  List();
}

void TFolderBrowser::Up() {
  FFolder.Up();
  List();
}

void TFolderBrowser::Top() {
  FFolder.Clear();
  List();
}

void TFolderBrowser::CutBelow(int iLevel) {
  // Level 0 is the top node. With folder A\B\C, level 1 keeps A; level 3 is the last node, so
  // nothing changes and no list is requested.
  if (!FFolder.CutBelow(iLevel)) return;
  List();
}

const TServerFile* TFolderBrowser::Focused() const { return FModel->Entry(FTree.currentIndex()); }

}  // namespace zelq::files
