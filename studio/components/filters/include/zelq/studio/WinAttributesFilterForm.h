#pragma once
// The studio's attributes filter dialog TWinAttributesFilterForm: the dimension's standard
// attributes (Attribute, Value), one value edit a row named Edit<attribute>; the bar
// "Attributes" and the context menu with Clear; OK and Cancel. User-interface thread only.
#include <QDialog>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>

#include "zelq/filters/AttributesFilterController.h"
#include "zelq/filters/DialogParts.h"

namespace zelq::studio {

class TWinAttributesFilterForm : public QDialog {
  Q_OBJECT
public:
  TWinAttributesFilterForm(model::TAttributesFilter& iFilter, QWidget* iParent = nullptr);
  // False when SHOW DIMENSION failed.
  bool LoadFilter(QObject* iControl);
  void MenuClearClick();
  void ButtonOKClick();
  filters::TAttributesFilterController& Controller() { return FController; }

  QToolBar* BarAttributes;
  QToolButton* ButtonClear;
  QTableWidget* Grid;
  QMenu* PopupMenu;
  QAction* MenuClear;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;

private:
  filters::TAttributesFilterController FController;
};

bool OpenAttributesFilterDialog(model::TFilterComponent& iFilter, QObject* iControl);

}  // namespace zelq::studio
