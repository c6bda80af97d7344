#pragma once
// The presenter's single-item button of data input TIntItemFilter (a dimension and one item,
// not a worksheet filter) with its desktop dialog TDesktopItemFilterForm (272 x 394: the menu
// "New" where the user may write to the dimension, the search, the list, OK and Cancel) and the
// new item dialog TDesktopNewItemForm (312 x 410: the item and ten captions; CREATE ITEM). The
// dialogs' logic is TItemPickerController and TNewItemController. User-interface thread only.
#include <QListView>
#include <QMenuBar>

#include "zelq/filters/FilterFaces.h"
#include "zelq/filters/ItemPickerController.h"
#include "zelq/filters/NewItemController.h"
#include "zelq/filters/SingleItem.h"
#include "zelq/presenter/DesktopFilterForms.h"

namespace zelq::presenter {

class TIntItemFilter : public filters::TFlatFace {
  Q_OBJECT
public:
  explicit TIntItemFilter(QWidget* iParent = nullptr);
  QString Reference() const { return FValue.Reference; }
  void SetReference(const QString& iReference);
  // "<name>=<caption>" (or a bare name); empty for none.
  QString Item() const { return FValue.Item; }
  void SetItem(const QString& iItem);
  // "<dimension>:" and a line break, then the item by name and caption, or "(None)".
  void UpdateText() { setText(FValue.Reference + ":\r\n" + FValue.Shown()); }
  // The dialog; true when an item was chosen.
  bool Open();
  // The dialog of the dimension opened for a button not of this kind (the data input window's):
  // placed at iButton, waited for on the phone too; false when cancelled.
  static bool Pick(const QString& iDimension, QString& ioItem, QWidget* iButton);
  void FilterQuery(QStringList& ioLines) const { FValue.FilterQuery(ioLines); }
  void ItemQuery(QStringList& ioLines) const { FValue.ItemQuery(ioLines); }

signals:
  // The item changed by the dialog: the data input window updates its record.
  void ItemChosen();

private:
  filters::TSingleItem FValue;
};

class TDesktopItemFilterForm : public TDesktopForm {
  Q_OBJECT
public:
  TDesktopItemFilterForm(TIntItemFilter& iFilter, QWidget* iParent = nullptr);
  ~TDesktopItemFilterForm() override { delete ListView; }
  // False when SHOW ITEMS failed.
  bool LoadFilter();
  bool UpdateList(const QString& iSelected);
  filters::TItemPickerController& Controller() { return FController; }
  void MenuNewClick();
  void EditFindChange();
  void ButtonOKClick();

  QMenuBar* MenuBar;
  QAction* MenuNew;
  QLineEdit* EditFind;
  QListView* ListView;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  QString SelectedText() const;
  TIntItemFilter& FFilter;
  filters::TItemPickerController FController;
  filters::TPickerModel* FModel;
  bool FUpdate = false;
};

class TDesktopNewItemForm : public TDesktopForm {
  Q_OBJECT
public:
  TDesktopNewItemForm(QWidget* iParent = nullptr);
  void LoadDimension(const QString& iDimension);
  filters::TNewItemController& Controller() { return *FController; }
  void ButtonOKClick();
  // The name of the item this dialog made last (the program keeps one).
  static QString LastCreated();

  filters::TValueEdit* EditItem;
  QList<filters::TValueEdit*> EditCaptions;  // EditCaption1 ... EditCaption10
  QPushButton *ButtonOK, *ButtonCancel;

private:
  std::unique_ptr<filters::TNewItemController> FController;
};

}  // namespace zelq::presenter
