#include "zelq/studio/DatabaseTreeNodeForms.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/TreeItemsModel.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

void Info(const std::string& iText) {
  if (model::IUserPrompt* prompt = model::DataHost().Prompt) prompt->ShowMessage(LnStr(QString::fromStdString(iText)));
}

// A caption goes into a tab field of SET TREE ITEMS: a tab or a line break would cut it.
std::string FieldText(const QString& iText) {
  QString t = iText;
  t.remove('\t').remove('\r').remove('\n');
  return t.toStdString();
}

}  // namespace

QDoubleSpinBox* FactorBox(const QString& iName, QWidget* iParent) {
  auto* box = Named(new QDoubleSpinBox(iParent), iName, "Factor");
  box->setDecimals(4);
  box->setRange(-1e15, 1e15);
  box->setValue(1);
  box->setMinimumWidth(120);
  return box;
}

TDatabaseTreeSumForm::TDatabaseTreeSumForm(QWidget* iParent) : TAdminDialog("DatabaseTreeSumForm", "Sum", iParent) {
  EditSum = AddEdit("EditSum", "Sum");
  // Captions 1 to 5 on the left, 6 to 10 on the right; they keep what is typed.
  auto* columns = new QWidget(this);
  auto* across = new QHBoxLayout(columns);
  across->setContentsMargins(0, 0, 0, 0);
  QFormLayout* sides[2] = {new QFormLayout, new QFormLayout};
  for (int i = 1; i <= client::kCaptionCount; ++i) {
    const QString n = QString::number(i);
    auto* edit = Named(new QLineEdit(columns), "EditCaption" + n, "Caption " + n);
    sides[i > 5]->addRow(Named(new QLabel(LnStr("Caption") + " " + n, columns), "LabelCaption" + n, "Caption " + n),
                         edit);
    EditCaptions << edit;
  }
  across->addLayout(sides[0]);
  across->addLayout(sides[1]);
  Client()->addRow(columns);
  auto* factorRow = new QWidget(this);
  auto* factor = new QHBoxLayout(factorRow);
  factor->setContentsMargins(0, 0, 0, 0);
  EditFactor = FactorBox("EditFactor", factorRow);
  EditInvisible = Named(new QCheckBox(LnStr("Invisible"), factorRow), "EditInvisible", "Invisible");
  factor->addWidget(EditFactor);
  factor->addSpacing(24);
  factor->addWidget(EditInvisible);
  factor->addStretch();
  Client()->addRow(Named(new QLabel(LnStr("Factor"), this), "LabelFactor", "Factor"), factorRow);
  LabelTop = Named(new QLabel(LnStr("Top Level"), this), "LabelTop", "Top Level");
  EditTop = Named(new QCheckBox(this), "EditTop", "Top Level");
  Client()->addRow(LabelTop, EditTop);
  filters::CentreOnScreen(*this);
}

void TDatabaseTreeSumForm::LoadNewSum(TTreeItemsModel& ioTree, int iFocused) {
  FTree = &ioTree;
  FFocused = ioTree.Tree().Alive(iFocused) ? iFocused : -1;
  FNew = true;
  setWindowTitle(LnStr("New Sum"));
  EditFactor->setValue(1);
  EditInvisible->setChecked(false);
  EditTop->setChecked(FFocused < 0);
}

void TDatabaseTreeSumForm::LoadEditSum(TTreeItemsModel& ioTree, int iFocused) {
  FTree = &ioTree;
  FFocused = ioTree.Tree().Alive(iFocused) ? iFocused : -1;
  FNew = false;
  setWindowTitle(LnStr("Edit Sum"));
  if (FFocused >= 0) {
    const client::TTreeItemNode& n = ioTree.Tree().Node(FFocused);
    EditSum->setText(QString::fromStdString(n.Name));
    for (int i = 0; i < client::kCaptionCount; ++i)
      EditCaptions[i]->setText(QString::fromStdString(n.Captions[std::size_t(i)]));
    EditFactor->setValue(n.Factor);
    EditInvisible->setChecked(n.Invisible);
  }
  // An existing sum stays where it is: no top-level row, and the dialog that much shorter.
  Client()->removeRow(LabelTop);
  LabelTop = nullptr;
  EditTop = nullptr;
}

void TDatabaseTreeSumForm::Confirm() {
  if (!FTree || (!FNew && FFocused < 0)) return;
  const client::TTreeItems& tree = FTree->Tree();
  const QString name = EditSum->text().trimmed();
  std::vector<std::string> others;
  for (int id : tree.DepthFirst())
    if (tree.Node(id).IsSum() && (FNew || id != FFocused)) others.push_back(tree.Node(id).Name);
  if (const std::string refused = client::SumNameCheck(others, name.toStdString()); !refused.empty()) {
    Info(refused);
    return;
  }
  client::TTreeItemNode node;
  node.Type = "Sum";
  node.Name = FieldText(name);
  for (int i = 0; i < client::kCaptionCount; ++i) node.Captions[std::size_t(i)] = FieldText(EditCaptions[i]->text());
  node.Factor = EditFactor->value();
  node.Invisible = EditInvisible->isChecked();
  if (FNew) {
    // Under the focused sum, beside the focused item, else on the top level.
    int parent = client::TTreeItems::kTop;
    if (FFocused >= 0 && !(EditTop && EditTop->isChecked()))
      parent = tree.Node(FFocused).IsSum() ? FFocused : tree.Parent(FFocused);
    FTree->Change([&](client::TTreeItems& ioTree) { FNode = ioTree.Insert(parent, -1, node); });
  } else {
    FNode = FFocused;
    FTree->Rewrite(FFocused, node);
  }
  accept();
}

TDatabaseTreeItemForm::TDatabaseTreeItemForm(QWidget* iParent) : TAdminDialog("DatabaseTreeItemForm", "Item", iParent) {
  EditFactor = FactorBox("EditFactor", this);
  Client()->addRow(Named(new QLabel(LnStr("Factor"), this), "LabelFactor", "Factor"), EditFactor);
  EditInvisible = Named(new QCheckBox(this), "EditInvisible", "Invisible");
  Client()->addRow(Named(new QLabel(LnStr("Invisible"), this), "LabelInvisible", "Invisible"), EditInvisible);
  filters::CentreOnScreen(*this);
}

void TDatabaseTreeItemForm::LoadItem(TTreeItemsModel& ioTree, int iFocused) {
  FTree = &ioTree;
  FFocused = ioTree.Tree().Alive(iFocused) ? iFocused : -1;
  if (FFocused < 0) return;
  EditFactor->setValue(ioTree.Tree().Node(FFocused).Factor);
  EditInvisible->setChecked(ioTree.Tree().Node(FFocused).Invisible);
}

void TDatabaseTreeItemForm::Confirm() {
  if (!FTree || FFocused < 0) return;
  client::TTreeItemNode node = FTree->Tree().Node(FFocused);
  node.Factor = EditFactor->value();
  node.Invisible = EditInvisible->isChecked();
  FTree->Rewrite(FFocused, node);
  accept();
}

}  // namespace zelq::studio
