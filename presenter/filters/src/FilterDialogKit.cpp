#include "FilterDialogKit.h"

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter::kit {

using widgets::Named;

QWidget* WindowOf(QObject* iControl) {
  auto* w = qobject_cast<QWidget*>(iControl);
  return w ? w->window() : nullptr;
}

QLineEdit* SearchEdit(QWidget* iParent, const QString& iName, const QString& iHint) {
  auto* edit = Named(new QLineEdit(iParent), iName, iHint);
  edit->setPlaceholderText(model::LnStr(iHint));
  edit->setClearButtonEnabled(true);
  return edit;
}

QListView* DetailList(QWidget* iParent, QAbstractItemModel* iModel) {
  auto* list = Named(new QListView(iParent), "ListView", "Items");
  list->setModel(iModel);
  list->setItemDelegate(new filters::TDetailDelegate(list));
  return list;
}

bool LoadItemsList(filters::TItemsFilterController& ioController, filters::TItemsListModel& ioModel, QListView& ioList,
                   bool iScroll) {
  ioController.SetMaxRecords(client::kPresenterMaxRecords);
  if (!ioController.Load(true)) return false;
  ioModel.Refill();
  const int focus = ioController.FocusRow({});
  if (focus >= 0 && ioController.Rows()[std::size_t(focus)].Checked) {
    ioList.setCurrentIndex(ioModel.index(focus));
    if (iScroll) ioList.scrollTo(ioModel.index(focus));
  }
  return true;
}

bool LoadTreeList(filters::TTreeFilterController& ioController, filters::TTreeListModel& ioModel,
                  QSortFilterProxyModel& ioSearch, QListView& ioList, QLineEdit& ioSearchEdit, bool iScroll) {
  if (!ioController.Load()) return false;
  ioSearchEdit.clear();
  ioModel.Refill();
  if (const int first = ioController.FirstChecked(); first >= 0) {
    const QModelIndex at = ioSearch.mapFromSource(ioModel.index(first));
    ioList.setCurrentIndex(at);
    if (iScroll) ioList.scrollTo(at);
  }
  return true;
}

void FillFieldEdits(filters::TFieldFilterController& ioController, QComboBox& ioCompare, filters::TNumberBox& ioDouble,
                    filters::TValueEdit& ioString) {
  const QStringList captions = ioController.Captions();
  for (std::size_t i = 0; i < ioController.Words().size(); ++i)
    ioCompare.addItem(captions[qsizetype(i)], QString::fromStdString(ioController.Words()[i]));
  ioCompare.setCurrentIndex(ioController.Chosen());
  if (ioController.Number()) {
    ioString.hide();
    ioDouble.setValue(ioController.NumberValue());
  } else {
    ioDouble.hide();
    ioString.setText(ioController.TextValue());
  }
}

void ApplyFieldEdits(filters::TFieldFilterController& ioController, const QComboBox& iCompare,
                     filters::TNumberBox& ioDouble, const filters::TValueEdit& iString) {
  ioController.Choose(iCompare.currentIndex());
  if (ioController.Number()) {
    ioDouble.interpretText();
    ioController.SetNumber(ioDouble.value());
  } else {
    ioController.SetText(iString.text());
  }
  ioController.Filter().SetItem(ioController.Condition());
}

bool LoadPickerList(filters::TItemPickerController& ioController, filters::TPickerModel& ioModel, QListView& ioList,
                    const QString& iFind, const QString& iSelected) {
  ioController.SetFind(iFind);
  ioController.SetFocused(iSelected);
  if (!ioController.Load()) return false;
  ioModel.Refill();
  if (const int row = ioController.FocusRow(); row >= 0) ioList.setCurrentIndex(ioModel.index(row, 0));
  return true;
}

bool ConfirmItems(filters::TItemsFilterController& ioController) {
  if (!ioController.Confirm()) return false;
  ioController.Filter().SetItems(ioController.Working());
  return true;
}

bool ConfirmTree(filters::TTreeFilterController& ioController, QLineEdit& ioSearch) {
  ioSearch.clear();
  QStringList lines;
  if (!ioController.Confirm(lines)) return false;
  ioController.Filter().SetItems(lines);
  return true;
}

void ConfirmAttributes(const QTableWidget& iRows, filters::TAttributesFilterController& ioController) {
  filters::TakeAttributeRows(iRows, ioController);
  ioController.Filter().SetItems(ioController.Lines());
}

}  // namespace zelq::presenter::kit
