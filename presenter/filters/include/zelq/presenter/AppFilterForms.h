#pragma once
// The presenter's filter dialogs in the phone form factor, thin views on the same controllers as
// the desktop dialogs (DesktopFilterForms.h, DesktopItemFilterForm.h):
//   TAppItemsFilterForm       "Filter": All, Delete, Invert (96 wide) above the search and the check list
//   TAppTreeFilterForm        "Filter": All, Delete and the level (110 wide) above the search and the list
//   TAppFieldFilterForm       the comparison, the number or text (rows 40 apart); None, Cancel, OK
//   TAppAttributesFilterForm  "Delete" above one value edit an attribute
//   TAppItemFilterForm        "New" (where the user may write) above the search and the list
//   TAppNewItemForm           "New Item": the item and ten captions
// Each is 496 by 394, centred on its window, with a bottom row of buttons of equal width, 48 high;
// it shows without waiting when its first list loaded (else it closes at once) and frees itself
// when closed. User-interface thread only.
#include <QComboBox>
#include <QDialog>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTableWidget>
#include <QToolButton>

#include "zelq/filters/AttributesFilterController.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FieldFilterController.h"
#include "zelq/filters/FilterModels.h"
#include "zelq/filters/ItemPickerController.h"
#include "zelq/filters/NewItemController.h"
#include "zelq/presenter/DesktopItemFilterForm.h"

namespace zelq::presenter {

// What the phone's dialogs share: the size, the tool bar row at the top and the button row at
// the bottom.
class TAppForm : public QDialog {
  Q_OBJECT
public:
  TAppForm(const QString& iName, const QString& iCaption, QWidget* iParent);
  QPushButton *ButtonCancel = nullptr, *ButtonOK = nullptr;

protected:
  // A speed button of the tool bar, 96 wide.
  QToolButton* ToolButton(const QString& iName, const QString& iCaption);
  // The bottom row, in this order, each of the same width.
  void AddButtons(std::initializer_list<QPushButton*> iButtons);
  // The bottom row of Cancel and OK (after iFirst when given); Cancel closes the window, OK calls iOK.
  template <class TForm>
  void AddCancelOK(void (TForm::*iOK)(), QPushButton* iFirst = nullptr) {
    MakeCancelOK(iFirst);
    connect(ButtonOK, &QPushButton::clicked, static_cast<TForm*>(this), iOK);
  }
  QWidget* FToolBar;

private:
  void MakeCancelOK(QPushButton* iFirst);
};

class TAppItemsFilterForm : public TAppForm {
  Q_OBJECT
public:
  TAppItemsFilterForm(model::TItemsFilter& iFilter, QWidget* iParent);
  ~TAppItemsFilterForm() override { delete ListView; }
  bool LoadFilter(QObject* iControl);
  filters::TItemsFilterController& Controller() { return FController; }
  void ButtonAllClick();
  void ButtonDeleteClick();
  void ButtonInvertClick();
  void EditFindChange();
  void ButtonOKClick();
  QToolButton *ButtonAll, *ButtonDelete, *ButtonInvert;
  QLineEdit* EditFind;
  QListView* ListView;

private:
  filters::TItemsFilterController FController;
  filters::TItemsListModel* FModel;
  bool FUpdate = false;
};

class TAppTreeFilterForm : public TAppForm {
  Q_OBJECT
public:
  TAppTreeFilterForm(model::TTreeFilter& iFilter, QWidget* iParent);
  ~TAppTreeFilterForm() override { delete ListView; }
  bool LoadFilter(QObject* iControl);
  filters::TTreeFilterController& Controller() { return FController; }
  int Level() const { return FController.Level(); }
  // The level shown (0 all); the drop-down's change also keeps it in the settings file.
  void SetLevel(int iLevel);
  void EditLevelChange();
  void ButtonAllClick();
  void ButtonDeleteClick();
  void ButtonOKClick();
  QToolButton *ButtonAll, *ButtonDelete;
  QComboBox* EditLevel;
  QLineEdit* EditSearch;
  QListView* ListView;

private:
  bool Load();
  filters::TTreeFilterController FController;
  filters::TTreeListModel* FModel;
  QSortFilterProxyModel* FSearch;
};

class TAppFieldFilterForm : public TAppForm {
  Q_OBJECT
public:
  TAppFieldFilterForm(model::TFieldFilter& iFilter, QWidget* iParent);
  bool LoadFilter(QObject* iControl);
  filters::TFieldFilterController& Controller() { return FController; }
  void ButtonOKClick();
  void ButtonNoneClick();
  QComboBox* EditCompare;
  filters::TNumberBox* EditDouble;
  filters::TValueEdit* EditString;
  QPushButton* ButtonNone;

private:
  filters::TFieldFilterController FController;
};

class TAppAttributesFilterForm : public TAppForm {
  Q_OBJECT
public:
  TAppAttributesFilterForm(model::TAttributesFilter& iFilter, QWidget* iParent);
  bool LoadFilter(QObject* iControl);
  filters::TAttributesFilterController& Controller() { return FController; }
  void ButtonClearClick();
  void ButtonOKClick();
  QToolButton* ButtonClear;
  QTableWidget* TreeView;

private:
  filters::TAttributesFilterController FController;
};

class TAppItemFilterForm : public TAppForm {
  Q_OBJECT
public:
  TAppItemFilterForm(TIntItemFilter& iFilter, QWidget* iParent);
  ~TAppItemFilterForm() override { delete ListView; }
  // False when SHOW ITEMS failed.
  bool LoadFilter();
  bool UpdateList(const QString& iSelected);
  filters::TItemPickerController& Controller() { return FController; }
  void ButtonNewClick();
  void EditFindChange();
  void ButtonOKClick();
  QToolButton* ButtonNew;
  QLineEdit* EditFind;
  QListView* ListView;

private:
  QPointer<TIntItemFilter> FFilter;
  filters::TItemPickerController FController;
  filters::TPickerModel* FModel;
  bool FUpdate = false;
};

class TAppNewItemForm : public TAppForm {
  Q_OBJECT
public:
  explicit TAppNewItemForm(QWidget* iParent);
  // iForm: the item dialog that opened it, which lists the new item after a creation.
  void LoadDimension(TAppItemFilterForm* iForm, const QString& iDimension);
  filters::TNewItemController& Controller() { return *FController; }
  void ButtonOKClick();
  QTableWidget* TreeView;
  QList<filters::TValueEdit*> Edits;  // ITEM, CAPTION1 ... CAPTION10

private:
  QPointer<TAppItemFilterForm> FForm;
  std::unique_ptr<filters::TNewItemController> FController;
};

// The phone's dialogs of the four kinds (the filter dialogs' rows while the host is a phone): the
// dialog shows when its list loaded and hands the filter its choice when confirmed; they give
// false, as the choice comes later.
bool OpenAppItemsFilter(model::TFilterComponent& iFilter, QObject* iControl);
bool OpenAppTreeFilter(model::TFilterComponent& iFilter, QObject* iControl);
bool OpenAppFieldFilter(model::TFilterComponent& iFilter, QObject* iControl);
bool OpenAppAttributesFilter(model::TFilterComponent& iFilter, QObject* iControl);

}  // namespace zelq::presenter
