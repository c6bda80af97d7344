#pragma once
// The studio's items filter dialogs: TWinItemsFilterForm, the grid of a dimension's items
// (Selected, Item, Caption 1 ... 10, Attributes; the bar "Items" with All, Delete, Invert,
// Max. Records and Find; OK, Cancel), and TWinItemsFilterDayForm, the calendar of days for a
// filter on the day dimension (a date edit, the bar "Date" with <, Today and >; OK, Cancel,
// None). Their logic is TItemsFilterController; the dialogs place themselves at the filter,
// keep their place and layout in the settings store ("Form\" + form name) and free themselves
// when closed. User-interface thread only.
#include <QDateEdit>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolBar>

#include "zelq/filters/DayCalendar.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FilterModels.h"

class QComboBox;

namespace zelq::studio {

class TWinItemsFilterForm : public QDialog {
  Q_OBJECT
public:
  TWinItemsFilterForm(model::TItemsFilter& iFilter, QWidget* iParent = nullptr);
  ~TWinItemsFilterForm() override;
  // The first list; false when its request failed (the caller closes the dialog unseen).
  bool LoadFilter(QObject* iControl);
  filters::TItemsFilterController& Controller() { return FController; }
  // The rows the grid shows (after its own sort and find), in view order.
  std::vector<int> ShownRows() const;

  // The handlers.
  void ChangeItems(int iRow);
  void MenuAllClick();
  void MenuDeleteClick();
  void MenuInvertClick();
  void ButtonOKClick();
  // Max. Records or the Find text changed: the list again, the focused item kept.
  void Reload();

  QToolBar* BarItems;
  QToolButton *ButtonAll, *ButtonDelete, *ButtonInvert;
  QComboBox* EditMaxRecords;
  QLineEdit* EditFind;
  QTableView* Grid;
  QMenu* PopupMenu;
  QAction *MenuAll, *MenuDelete, *MenuInvert;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;

private:
  void Load(bool iFirst, const QString& iFocus);
  void LoadLayout();
  void SaveLayout() const;
  filters::TItemsFilterController FController;
  filters::TItemsGridModel* FModel;
  QSortFilterProxyModel* FProxy;
  bool FLoaded = false;
};

class TWinItemsFilterDayForm : public QDialog {
  Q_OBJECT
public:
  TWinItemsFilterDayForm(model::TItemsFilter& iFilter, QWidget* iParent = nullptr);
  ~TWinItemsFilterDayForm() override;
  void LoadFilter(QObject* iControl);
  void ButtonOKClick();
  void ButtonNoneClick();

  filters::TDayPanel* PanelDate;
  QDateEdit* EditDate;
  filters::TDayCalendar* Calendar;
  QPushButton *ButtonOK, *ButtonCancel, *ButtonNone;

protected:
  void done(int iResult) override;

private:
  QPointer<model::TItemsFilter> FFilter;
};

// The kind's dialog row: the calendar for a Day filter on the day dimension, else the grid.
bool OpenItemsFilterDialog(model::TFilterComponent& iFilter, QObject* iControl);

}  // namespace zelq::studio
