#pragma once
// What the presenter's desktop and phone filter dialogs do alike over their shared controllers:
// their parent, their search line and list, the first fill of their lists, the value edits of
// the field filter and what their OK gives the filter. Each view keeps its own look (sizes, menus, buttons).
// User-interface thread only.
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>

#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FieldFilterController.h"
#include "zelq/filters/FilterModels.h"
#include "zelq/filters/ItemPickerController.h"
#include "zelq/filters/TreeFilterController.h"

namespace zelq::presenter::kit {

// The window a filter's control sits in: the dialog's parent.
QWidget* WindowOf(QObject* iControl);
// A dialog's search line, with its hint and clear button.
QLineEdit* SearchEdit(QWidget* iParent, const QString& iName, const QString& iHint);
// A dialog's list of rows with their detail lines, over its model.
QListView* DetailList(QWidget* iParent, QAbstractItemModel* iModel);
// The items filter's first list at most the presenter's records long, its focused row current
// (iScroll: and scrolled to); false when it did not load.
bool LoadItemsList(filters::TItemsFilterController& ioController, filters::TItemsListModel& ioModel, QListView& ioList,
                   bool iScroll);
// The tree filter's list at its level, the search cleared, the first ticked entry current
// (iScroll: and scrolled to); false when it did not load.
bool LoadTreeList(filters::TTreeFilterController& ioController, filters::TTreeListModel& ioModel,
                  QSortFilterProxyModel& ioSearch, QListView& ioList, QLineEdit& ioSearchEdit, bool iScroll);
// The field filter's comparisons and value in the edits, the edit of the other kind hidden.
void FillFieldEdits(filters::TFieldFilterController& ioController, QComboBox& ioCompare, filters::TNumberBox& ioDouble,
                    filters::TValueEdit& ioString);
// The edits' comparison and value become the filter's item.
void ApplyFieldEdits(filters::TFieldFilterController& ioController, const QComboBox& iCompare,
                     filters::TNumberBox& ioDouble, const filters::TValueEdit& iString);

// The data input's item picker listing what iFind finds, iSelected focused and its row current;
// false when it did not load.
bool LoadPickerList(filters::TItemPickerController& ioController, filters::TPickerModel& ioModel, QListView& ioList,
                    const QString& iFind, const QString& iSelected);
// The OK of the items, tree and attributes dialogs: the working selection checked (the tree's
// search cleared first, its entries in tree order) and given to the filter; false when the
// controller refused it.
bool ConfirmItems(filters::TItemsFilterController& ioController);
bool ConfirmTree(filters::TTreeFilterController& ioController, QLineEdit& ioSearch);
void ConfirmAttributes(const QTableWidget& iRows, filters::TAttributesFilterController& ioController);

}  // namespace zelq::presenter::kit
