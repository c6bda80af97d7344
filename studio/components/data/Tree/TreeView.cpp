#include "TreeView.h"

#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include "Tree.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using data::TTreeNodeModel;

namespace {

constexpr std::uint32_t kDefault = 0x20000000;

QColor ToColor(std::uint32_t iColor) { return iColor == kDefault ? QColor() : model::StudioColor(iColor, QColor()); }

// A cell look whose typed text goes to the tree before the editor closes: a refused text keeps
// the editor open with what was typed (Escape gives up).
class TTreeCellDelegate : public widgets::TCellDelegate {
public:
  TTreeCellDelegate(widgets::TCellLook iLook, TIntTree& iTree, QObject* iParent)
      : widgets::TCellDelegate(std::move(iLook), iParent), FTree(&iTree) {}
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
  bool eventFilter(QObject* iEditor, QEvent* iEvent) override {
    auto* edit = qobject_cast<QLineEdit*>(iEditor);
    if (!edit) return widgets::TCellDelegate::eventFilter(iEditor, iEvent);
    if (FWriting) return iEvent->type() == QEvent::FocusOut || iEvent->type() == QEvent::KeyPress;
    bool commit = iEvent->type() == QEvent::FocusOut;
    if (iEvent->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(iEvent)->key();
      commit = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    }
    if (commit && !Write(*edit)) {
      if (iEvent->type() == QEvent::FocusOut) edit->setFocus();
      return true;
    }
    return widgets::TCellDelegate::eventFilter(iEditor, iEvent);
  }

private:
  bool Write(QLineEdit& iEdit) {
    auto* view =
        qobject_cast<QAbstractItemView*>(iEdit.parentWidget() ? iEdit.parentWidget()->parentWidget() : nullptr);
    if (!FTree || !view) return true;
    const QModelIndex i = view->currentIndex();
    TIntTreeColumn* column = FTree->ColumnAt(i.column());
    const int record = FTree->Nodes().RecordOf(i);
    if (!column || record < 0) return true;
    FWriting = true;
    const bool ok = FTree->WriteValue(*column, record, iEdit.text());
    FWriting = false;
    return ok;
  }
  QPointer<TIntTree> FTree;
  bool FWriting = false;
};

}  // namespace

widgets::TCellLook TreeColumnLook(TIntTree& iTree, int iModelColumn) {
  widgets::TCellLook look;
  look.Rules = model::TCellRules::Studio;
  TIntTreeColumn* column = iTree.ColumnAt(iModelColumn);
  if (!column) return look;
  const bool number = column->IsDouble() && !column->Fixed();
  const int layout = model::ColumnLayoutNames().indexOf(column->Value("Layout").toString());
  look.Number = number;
  look.Layout = number && layout >= 0 ? model::TColumnLayout(layout) : model::clText;
  look.NumberRole = TTreeNodeModel::NumberRole;
  look.Align = iTree.Nodes().Columns()[std::size_t(iModelColumn)].Align;
  const client::TThresholds rule = column->Thresholds();
  if (number) {
    look.Color = [rule](const QModelIndex& i) {
      return ToColor(rule.Color(i.data(TTreeNodeModel::NumberRole).toDouble(), kDefault));
    };
    look.Arrow = [rule](const QModelIndex& i) {
      return model::TArrow(rule.Arrow(i.data(TTreeNodeModel::NumberRole).toDouble()));
    };
    QPointer<TIntTree> tree(&iTree);
    const QStringList fields = column->Value("SparkFields").toStringList();
    look.Spark = [tree, rule, fields](const QModelIndex& i, model::TGridSpark& oSpark) {
      const client::TCommandTable* t = tree ? tree->Result().get() : nullptr;
      const int record = tree ? tree->Nodes().RecordOf(i) : -1;
      if (!t || record < 0) return false;
      oSpark.Clear();
      for (const QString& name : fields) {
        const int f = t->FindIndex(name.toStdString());
        if (f < 0 || t->Fields()[std::size_t(f)].FieldType != client::ftDouble) continue;
        const double v = t->Number(record, f);
        oSpark.Add(v, ToColor(rule.SparkColor(v, kDefault)));
      }
      return true;
    };
  } else if (const std::uint32_t text = std::uint32_t(column->Value("TextColor").toLongLong()); text != kDefault) {
    look.Color = [text](const QModelIndex&) { return ToColor(text); };
  }
  QPointer<TIntTree> tree(&iTree);
  look.Bold = [tree](const QModelIndex& i) {
    return tree && tree->Value("SumsBold").toBool() && !tree->Value("SumsOnly").toBool() &&
           i.data(TTreeNodeModel::SumRole).toBool();
  };
  return look;
}

TTreeListView::TTreeListView(TIntTree& iTree, QWidget* iParent)
    : QTreeView(iParent), FTree(&iTree), FHeader(new widgets::TGridHeader(this)) {
  setObjectName(iTree.Name());
  setHeader(FHeader);
  FHeader->setSectionsMovable(true);
  FHeader->setStretchLastSection(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setModel(&iTree.Nodes());
  iTree.SetView(this);
  connect(&iTree, &TIntTree::ViewChanged, this, &TTreeListView::Apply);
  connect(&iTree, &TIntTree::SaveNodeStates, this, &TTreeListView::SaveStates);
  connect(&iTree, &TIntTree::RestoreNodeStates, this, &TTreeListView::RestoreStates);
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    // A tree that may not collapse opens the node again.
    if (FTree && !FTree->Value("Collapsible").toBool()) expand(i);
  });
  connect(FHeader, &QHeaderView::sectionClicked, this, [this](int iColumn) {
    if (FTree) FTree->SortByColumn(iColumn);
  });
  connect(FHeader, &QHeaderView::sectionResized, this, [this](int iColumn, int, int iWidth) {
    if (FApplying || !FTree) return;
    if (TIntTreeColumn* c = FTree->ColumnAt(iColumn)) c->TComponent::SetValue("Width", iWidth);
  });
  Apply();
}

void TTreeListView::Apply() {
  if (!FTree) return;
  FApplying = true;
  TIntTree& t = *FTree;
  TTreeNodeModel& m = t.Nodes();
  for (int c = 0; c < m.columnCount(); ++c) {
    if (QAbstractItemDelegate* old = itemDelegateForColumn(c)) old->deleteLater();
    setItemDelegateForColumn(c, new TTreeCellDelegate(TreeColumnLook(t, c), t, this));
    if (TIntTreeColumn* column = t.ColumnAt(c)) {
      const int width = int(column->Value("Width").toLongLong());
      FHeader->resizeSection(c, width > 0 ? width : 100);
    }
  }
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
  FHeader->setSectionsClickable(true);
  setItemsExpandable(t.Value("Collapsible").toBool());
  setExpandsOnDoubleClick(t.Value("OptionsBehavior.ExpandOnDblClick").toBool());
  setEditTriggers(t.Value("OptionsData.Editing").toBool()
                      ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed
                      : QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(false);
  FApplying = false;
}

void TTreeListView::SaveStates() {
  if (!FTree) return;
  const int fixed = FTree->ModelColumnOf(FTree->Column(FTree->FixedColumn()));
  if (fixed < 0) return;
  FStates =
      std::make_unique<files::TTreeSettings>(*this, true, true, true, FTree->Value("Collapsible").toBool(), fixed);
  FStates->Save();
}

void TTreeListView::RestoreStates(bool iExpandAll) {
  std::unique_ptr<files::TTreeSettings> states = std::move(FStates);
  if (iExpandAll || !states) {
    expandAll();
    return;
  }
  states->Load();
  // The restored focus was set without the view's notices.
  if (!FTree) return;
  std::vector<int> selected;
  for (const QModelIndex& i : selectionModel()->selectedRows()) selected.push_back(FTree->Nodes().RecordOf(i));
  FTree->KeepFocus(FTree->Nodes().RecordOf(currentIndex()), selected);
}

void TTreeListView::currentChanged(const QModelIndex& iCurrent, const QModelIndex& iPrevious) {
  QTreeView::currentChanged(iCurrent, iPrevious);
  if (!FTree) return;
  std::vector<int> selected;
  if (QItemSelectionModel* s = selectionModel())
    for (const QModelIndex& i : s->selectedRows()) selected.push_back(FTree->Nodes().RecordOf(i));
  FTree->FocusChanged(FTree->Nodes().RecordOf(iCurrent), selected);
}

// ---- printing and export ----

namespace {

// The report grid of the tree as its view shows it: the expanded nodes, each column by its look.
struct TTreePrint {
  std::unique_ptr<TTreeListView> Hidden;
  std::unique_ptr<widgets::TViewReportGrid> Grid;
  std::unique_ptr<widgets::TReportLink> Link;
  widgets::TPrinterText Printer;
};

TTreePrint PrintOf(TIntTree& iTree, QTreeView* iView) {
  TTreePrint p;
  QTreeView* view = iView;
  if (!view) {
    p.Hidden = std::make_unique<TTreeListView>(iTree, nullptr);
    p.Hidden->expandAll();
    view = p.Hidden.get();
  }
  std::vector<widgets::TCellLook> looks;
  for (int c = 0; c < iTree.Nodes().columnCount(); ++c) looks.push_back(TreeColumnLook(iTree, c));
  p.Grid =
      std::make_unique<widgets::TViewReportGrid>(*view, std::move(looks), -1, iTree.Value("PrinterCaption").toString(),
                                                 model::PrintFilterLines(&iTree, iTree.FilterNames()));
  p.Link = widgets::TReportLinks::Instance().Make("TIntTree", *p.Grid);
  if (!p.Link) p.Link = std::make_unique<widgets::TIntTreeReportLink>(*p.Grid);
  QPointer<TIntTree> tree(&iTree);
  p.Printer.Get = [tree] { return tree ? tree->Value("Printer").toString() : QString(); };
  p.Printer.Set = [tree](const QString& iText) {
    if (tree) tree->TComponent::SetValue("Printer", iText);
  };
  p.Printer.Modified = [tree] {
    if (model::TFrame* f = tree ? qobject_cast<model::TFrame*>(model::FrameOf(tree.data())) : nullptr) f->AddModified();
  };
  return p;
}

widgets::TPrintTexts Texts() {
  widgets::TPrintTexts t;
  t.Page = model::LnStr("Page");
  return t;
}

}  // namespace

void TIntTree::Preview(const std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)>& iShow) {
  TTreePrint p = PrintOf(*this, FView);
  widgets::PreviewLink(*p.Link, p.Printer, FView ? FView->window() : nullptr, Texts(), iShow);
}

void TIntTree::PrintComponent(bool) { Preview(); }

bool TIntTree::PDF(const QString& iFile, const QString& iOptions) {
  if (QFile::exists(iFile)) QFile::remove(iFile);
  TTreePrint p = PrintOf(*this, FView);
  QString error;
  if (widgets::PdfLink(*p.Link, p.Printer, iFile, widgets::TPdfOptions::FromText(iOptions), &error, Texts()))
    return true;
  ShowInfo(error);
  return false;
}

bool TIntTree::Export(const QString& iFile) {
  if (QFile::exists(iFile)) QFile::remove(iFile);
  const data::TTreeNodeExportSource source(FNodes);
  const data::TExportStatus status = data::ExportRows(source, iFile, Name());
  if (status == data::esWritten) return true;
  ShowInfo(data::ExportMessage(status, iFile));
  return false;
}

void TIntTree::ExportWithDialog() {
  QStringList filters;
  for (const data::TExportKind& k : data::ExportKinds(data::erTreeList))
    filters << model::LnStr(k.Name) + " (*" + k.Extension + ")";
  const QString file = QFileDialog::getSaveFileName(FView, model::LnStr("Export"), Name(), filters.join(";;"));
  if (!file.isEmpty()) Export(file);
}

}  // namespace zelq::studio
