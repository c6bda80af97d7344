#include "zelq/studio/FieldGrid.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>

#include "zelq/client/FilterLines.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminFrame.h"
#include "zelq/studio/DatabaseFieldForm.h"
#include "zelq/studio/DatabaseFieldsForm.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

QWidget* NameCaptionsPanel(QWidget* iParent, const QString& iName, const QString& iCaption, QLineEdit*& oName,
                           QList<QLineEdit*>& oCaptions, QWidget* iBeside, const QString& iBesideCaption) {
  auto* top = Named(new QWidget(iParent), "PanelTop");
  auto* across = new QHBoxLayout(top);
  across->setContentsMargins(0, 0, 0, 0);
  QFormLayout* sides[2] = {new QFormLayout, new QFormLayout};
  oName = Named(new QLineEdit(top), "Edit" + iName, iCaption);
  NameKeys(*oName);
  sides[0]->addRow(Named(new QLabel(LnStr(iCaption), top), "Label" + iName, iCaption), oName);
  if (iBeside) {
    iBeside->setParent(top);
    const QString label = "Label" + iBeside->objectName().mid(QString("Edit").size());
    sides[1]->addRow(Named(new QLabel(LnStr(iBesideCaption), top), label, iBesideCaption), iBeside);
  } else {
    sides[1]->addRow(new QLabel(top));
  }
  for (int i = 1; i <= client::kCaptionCount; ++i) {
    const QString n = QString::number(i);
    auto* edit = Named(new QLineEdit(top), "EditCaption" + n, "Caption " + n);
    NameKeys(*edit);
    sides[i > 5]->addRow(Named(new QLabel(LnStr("Caption") + " " + n, top), "LabelCaption" + n, "Caption " + n), edit);
    oCaptions << edit;
  }
  across->addLayout(sides[0]);
  across->addLayout(sides[1]);
  return top;
}

QTableWidget* FieldGrid(QWidget& iOwner, QWidget* iParent, QAction* iEdit, QAction* iDelete, QMenu*& oPopup) {
  auto* grid = Named(new QTableWidget(0, 3, iParent), "GridFieldsView", "Fields");
  grid->setHorizontalHeaderLabels({LnStr("Sort"), LnStr("Kind"), LnStr("Name")});
  grid->setColumnHidden(0, true);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSortingEnabled(false);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid->horizontalHeader()->setSectionsMovable(false);
  oPopup = new QMenu(grid);
  oPopup->setObjectName("PopupFields");
  for (auto [of, name, caption] :
       {std::tuple{iEdit, "MenuPopupFieldsEdit", "Edit"}, std::tuple{iDelete, "MenuPopupFieldsDelete", "Delete"}}) {
    QAction* a = AdminAction(iOwner, name, caption);
    QObject::connect(a, &QAction::triggered, of, &QAction::trigger);
    oPopup->addAction(a);
  }
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  QMenu* popup = oPopup;
  QObject::connect(grid, &QWidget::customContextMenuRequested, grid,
                   [grid, popup](const QPoint& iAt) { popup->popup(grid->viewport()->mapToGlobal(iAt)); });
  QObject::connect(grid, &QTableWidget::cellDoubleClicked, iEdit, &QAction::trigger);
  return grid;
}

QString FieldKindWord(int iCode) {
  static const char* const kWords[] = {"Unknown", "Dimension", "Number", "Text"};
  return LnStr(kWords[iCode >= 0 && iCode <= 3 ? iCode : 0]);
}

void ShowFieldRows(QTableWidget& ioGrid, const std::vector<client::TFieldRow>& iRows, int iFocus) {
  ioGrid.setUpdatesEnabled(false);
  ioGrid.setRowCount(int(iRows.size()));
  for (int r = 0; r < int(iRows.size()); ++r) {
    const client::TFieldRow& f = iRows[std::size_t(r)];
    ioGrid.setItem(r, 0, new QTableWidgetItem(QString::number(f.Sort)));
    ioGrid.setItem(r, 1, new QTableWidgetItem(FieldKindWord(f.Sort)));
    ioGrid.setItem(r, 2, new QTableWidgetItem(QString::fromStdString(f.Name)));
  }
  ioGrid.setUpdatesEnabled(true);
  if (iFocus >= 0 && iFocus < int(iRows.size())) {
    ioGrid.setCurrentCell(iFocus, 2);
    ioGrid.selectRow(iFocus);
  }
}

bool FieldGridKey(QEvent* iEvent, QAction* iEdit, QAction* iDelete) {
  if (iEvent->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(iEvent);
  if (key->modifiers() != Qt::NoModifier) return false;
  if (key->key() == Qt::Key_Delete) {
    iDelete->trigger();
    return true;
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    iEdit->trigger();
    return true;
  }
  return false;
}

int FocusedFieldRow(const QTableWidget& iGrid, const std::vector<client::TFieldRow>& iRows) {
  const int row = iGrid.currentRow();
  return row >= 0 && row < int(iRows.size()) ? row : -1;
}

bool AskFieldNames(QWidget& iOwner, const QString& iCaption, QStringList& oLines) {
  QPointer<TDatabaseFieldsForm> form = new TDatabaseFieldsForm(&iOwner);
  form->LoadFields(iCaption, &oLines);
  QPointer<QWidget> self(&iOwner);
  return form->exec() == QDialog::Accepted && self;
}

bool AskFieldName(QWidget& iOwner, const std::vector<client::TFieldRow>& iRows, int iRow, QString& oName) {
  QPointer<TDatabaseFieldForm> form = new TDatabaseFieldForm(&iOwner);
  form->LoadField(iRows, iRow);
  QPointer<QWidget> self(&iOwner);
  if (form->exec() != QDialog::Accepted || !self) return false;
  oName = DialogResultText();
  return true;
}

}  // namespace zelq::studio
