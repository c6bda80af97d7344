#pragma once
// The presenter's filter dialogs in the desktop form factor, each a thin view on the controller
// of the filter kit that the phone's dialog shares:
//   TDesktopItemsFilterForm       "Filter" 272 x 394: menu All, Delete, Invert; search; check list
//   TDesktopTreeFilterForm        "Filter" 272 x 458: menu All, Delete, Level; indented check list
//   TDesktopFieldFilterForm       272 x 152: comparison, number or text; None, OK, Cancel
//   TDesktopAttributesFilterForm  272 x 394: menu Clear; one value edit an attribute
// They open modally at their filter's button, stay on top, keep their place in the settings
// file (a section of the form's name) and bring the main window to the front when they close.
// User-interface thread only.
#include <QDialog>
#include <QListView>
#include <QMenuBar>
#include <QSortFilterProxyModel>
#include <QTableWidget>

#include "zelq/filters/AttributesFilterController.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FieldFilterController.h"
#include "zelq/filters/FilterModels.h"

class QComboBox;

namespace zelq::presenter {

// What the desktop dialogs share: stays on top, system menu only, its place in the settings.
class TDesktopForm : public QDialog {
  Q_OBJECT
public:
  TDesktopForm(const QString& iName, const QString& iCaption, QSize iSize, QWidget* iParent);

protected:
  void done(int iResult) override;
  QMenuBar* FMenuBar;
};

class TDesktopItemsFilterForm : public TDesktopForm {
  Q_OBJECT
public:
  TDesktopItemsFilterForm(model::TItemsFilter& iFilter, QWidget* iParent = nullptr);
  ~TDesktopItemsFilterForm() override { delete ListView; }
  bool LoadFilter(QObject* iControl);
  filters::TItemsFilterController& Controller() { return FController; }
  void MenuAllClick();
  void MenuDeleteClick();
  void MenuInvertClick();
  void EditFindChange();
  void ButtonOKClick();

  QMenuBar* MenuBar;
  QAction *MenuAll, *MenuDelete, *MenuInvert;
  QLineEdit* EditFind;
  QListView* ListView;
  QWidget* PanelBottom;
  QPushButton *ButtonOK, *ButtonCancel;
  QMenu* PopupMenu;
  QAction *MenuPopupAll, *MenuPopupDelete, *MenuPopupInvert;

private:
  void Load(bool iFirst);
  filters::TItemsFilterController FController;
  filters::TItemsListModel* FModel;
  bool FUpdate = false;
};

class TDesktopTreeFilterForm : public TDesktopForm {
  Q_OBJECT
public:
  TDesktopTreeFilterForm(model::TTreeFilter& iFilter, QWidget* iParent = nullptr);
  ~TDesktopTreeFilterForm() override { delete ListView; }
  bool LoadFilter(QObject* iControl);
  filters::TTreeFilterController& Controller() { return FController; }
  int Level() const { return FController.Level(); }
  void SetLevel(int iLevel);
  void MenuAllClick();
  void MenuDeleteClick();
  void ButtonOKClick();

  QMenuBar* MenuBar;
  QAction *MenuAll, *MenuDelete;
  QMenu* MenuLevel;
  QList<QAction*> MenuLevels;  // MenuLevelAll, MenuLevel1 ... MenuLevel10
  QLineEdit* EditSearch;       // the list's own search box
  QListView* ListView;
  QWidget* PanelBottom;
  QPushButton *ButtonOK, *ButtonCancel;
  QMenu* PopupMenu;
  QAction *MenuPopupAll, *MenuPopupClear;

protected:
  void done(int iResult) override;

private:
  bool Load();
  void ShowLevel();
  filters::TTreeFilterController FController;
  filters::TTreeListModel* FModel;
  QSortFilterProxyModel* FSearch;
};

class TDesktopFieldFilterForm : public TDesktopForm {
  Q_OBJECT
public:
  TDesktopFieldFilterForm(model::TFieldFilter& iFilter, QWidget* iParent = nullptr);
  bool LoadFilter(QObject* iControl);
  filters::TFieldFilterController& Controller() { return FController; }
  void ButtonOKClick();
  void ButtonNoneClick();

  QComboBox* EditCompare;
  filters::TNumberBox* EditDouble;
  filters::TValueEdit* EditString;
  QPushButton *ButtonNone, *ButtonOK, *ButtonCancel;

protected:
  void keyPressEvent(QKeyEvent* iEvent) override;

private:
  filters::TFieldFilterController FController;
};

class TDesktopAttributesFilterForm : public TDesktopForm {
  Q_OBJECT
public:
  TDesktopAttributesFilterForm(model::TAttributesFilter& iFilter, QWidget* iParent = nullptr);
  bool LoadFilter(QObject* iControl);
  filters::TAttributesFilterController& Controller() { return FController; }
  void MenuClearClick();
  void ButtonOKClick();

  QMenuBar* MenuBar;
  QAction* MenuClear;
  QTableWidget* TreeView;
  QPushButton *ButtonOK, *ButtonCancel;
  QMenu* PopupMenu;
  QAction* MenuPopupClear;

private:
  filters::TAttributesFilterController FController;
};

bool OpenDesktopItemsFilter(model::TFilterComponent& iFilter, QObject* iControl);
bool OpenDesktopTreeFilter(model::TFilterComponent& iFilter, QObject* iControl);
bool OpenDesktopFieldFilter(model::TFilterComponent& iFilter, QObject* iControl);
bool OpenDesktopAttributesFilter(model::TFilterComponent& iFilter, QObject* iControl);

}  // namespace zelq::presenter
