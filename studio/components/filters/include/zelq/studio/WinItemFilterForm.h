#pragma once
// The studio's single-item button of the record input windows TIntItemFilter (a dimension and
// one item; not a worksheet filter: no notices, no script) and the one-item pickers:
// TWinItemFilterForm (the grid of a dimension's items, the bar "Items" with New, Max. Records
// and Find), TWinItemFilterDayForm (a day of the calendar) and TWinDistributionFilterForm (a
// distribution of a dimension). Used on their own, the pickers leave their choice in
// DialogResultText. Their logic is TItemPickerController. User-interface thread only.
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolBar>
#include <functional>

#include "zelq/filters/DayCalendar.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FilterFaces.h"
#include "zelq/filters/FilterModels.h"
#include "zelq/filters/SingleItem.h"

namespace zelq::studio {

// The text the studio's modal pickers leave for their callers.
QString& DialogResultText();
// The item window that makes a new item of a dimension (the administration's); it leaves the
// new item's name in DialogResultText. None installed: New makes nothing.
extern std::function<bool(const QString& iDimension, QWidget* iParent)> NewItemWindow;

class TIntItemFilter : public filters::TCommandLinkFace {
  Q_OBJECT
public:
  explicit TIntItemFilter(QWidget* iParent = nullptr);
  QString Reference() const { return FValue.Reference; }
  void SetReference(const QString& iReference);
  QString Item() const { return FValue.Item; }
  void SetItem(const QString& iItem);
  QString ItemName() const { return FValue.ItemName(); }
  QString ItemCaption() const { return FValue.ItemCaption(); }
  // "(None)", or the item by name and caption; pictures 185 and 186.
  void UpdateText();
  bool ItemText(bool iInfo, QString& oText) const { return FValue.Text(iInfo, oText); }
  bool Open();
  void FilterQuery(QStringList& ioLines) const { FValue.FilterQuery(ioLines); }
  void ItemQuery(QStringList& ioLines) const { FValue.ItemQuery(ioLines); }
  // The item per database in the settings store (section "Filter\<database>", value Reference).
  void LoadRegistry(const client::TIniStore& iStore, const QString& iDatabase);
  void SaveRegistry(client::TIniStore& ioStore, const QString& iDatabase) const;

signals:
  void ItemChosen();

private:
  filters::TSingleItem FValue;
};

// The picker grids of the studio: the name column, Caption 1 ... 10 and (items) Attributes, the
// bar with Max. Records and Find, OK and Cancel.
class TWinPickerForm : public QDialog {
  Q_OBJECT
public:
  TWinPickerForm(filters::TPickerKind iKind, const QString& iName, const QString& iDimension, QWidget* iParent);
  ~TWinPickerForm() override;
  filters::TItemPickerController& Controller() { return FController; }
  // iKeepFocus: the focused row's name is what the new list focuses.
  bool Load(bool iKeepFocus);
  int FocusedRow() const;
  virtual void ButtonOKClick() = 0;

  QToolBar* BarItems;
  QComboBox* EditMaxRecords;
  QLineEdit* EditFind;
  QTableView* Grid;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  filters::TItemPickerController FController;
  filters::TPickerModel* FModel;
  QSortFilterProxyModel* FProxy;
  QString FSection;
};

class TWinItemFilterForm : public TWinPickerForm {
  Q_OBJECT
public:
  TWinItemFilterForm(const QString& iDimension, QWidget* iParent = nullptr);
  // For a button: its dimension and item, placed at it.
  bool LoadFilter(TIntItemFilter& iFilter);
  // On its own: the dimension and the item to focus, centred; the choice in DialogResultText.
  bool LoadItem(const QString& iDimension, const QString& iItem);
  void ButtonNewClick();
  void ButtonOKClick() override;
  QToolButton* ButtonNew;

private:
  TIntItemFilter* FFilter = nullptr;
};

class TWinItemFilterDayForm : public QDialog {
  Q_OBJECT
public:
  explicit TWinItemFilterDayForm(TIntItemFilter& iFilter, QWidget* iParent = nullptr);
  void LoadFilter();
  void ButtonOKClick();
  filters::TDayPanel* PanelDate;
  QDateEdit* EditDate;
  filters::TDayCalendar* Calendar;
  QToolBar* BarDate;
  QToolButton *ButtonPrevious, *ButtonToday, *ButtonNext;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;

private:
  TIntItemFilter& FFilter;
  bool FUpdating = false;
};

class TWinDistributionFilterForm : public TWinPickerForm {
  Q_OBJECT
public:
  TWinDistributionFilterForm(const QString& iDimension, QWidget* iParent = nullptr);
  bool LoadDistribution(const QString& iDimension, const QString& iDistribution);
  void ButtonOKClick() override;
};

}  // namespace zelq::studio
