#pragma once
// The editors of the presenter's value items: the values page (a list of the items of a
// component's Values collection with its New menus from the table's fields, Copy, Delete,
// Activate, Format, Visual Script and the moves), which the value's editor and the map chart's
// editor stand on; the value's editor TEditorValueForm (the values page and the filter
// references); and the value chooser TEditorValueItemForm, the inspector's modal list of the
// items' captions for a caption property (the value's Value and ColorValue, the map chart's
// Value). Every change goes into the component at once, through the worksheet's edit API.
// User-interface thread only; the lookups block it while their request runs.
#include <QDialog>

#include "DataViews/Value.h"
#include "zelq/presenter/DataEditors.h"

class QListWidget;

namespace zelq::presenter {

// What a values page asks of the component whose items it lists.
struct TValueItemsHost {
  std::function<model::TQueryComponent*()> Component;
  // The new item's index, -1 when none was added.
  std::function<int(client::TFieldKind, client::TFieldCalc, const QString&, const QString&)> Add;
  std::function<int(int, const QString&)> Copy;
  std::function<void(int)> Delete;
  // Without a rerun of the query.
  std::function<bool(int, int)> Move;
  // The item becomes the one shown.
  std::function<void(int)> Activate;
};

class TValueItemsEditor : public TEditorFrame {
  Q_OBJECT
public:
  using TEditorFrame::TEditorFrame;
  // The New entries: a counting or summing item of the field, no caption.
  void NewValue(client::TFieldCalc iCalc, const QString& iField);
  // A calculated item after the caption dialog (iCaption given: that caption).
  void NewCalculation(const QString& iCaption = {});
  void CopyValue(const QString& iCaption = {});
  void ActivateValue();
  QMenu *MenuNewDimension = nullptr, *MenuNewNumber = nullptr, *MenuNewConvert = nullptr;

protected:
  // The Values tab as list iList. The bar's order: New, Copy, Delete, then Activate and Format
  // (the map chart's editor: Format, Activate), Visual Script and the moves; the pop-up: Copy,
  // Delete, a separator, then Activate (the map chart's: Format, Activate).
  void AddValuesPage(int iList, TValueItemsHost iHost, bool iFormatFirst);
  // The New menus from the table's fields and date dimensions.
  void FillValueMenus(const QString& iTable);
  int FValuesList = -1;
  TValueItemsHost FHost;
};

class TEditorValueForm : public TValueItemsEditor {
  Q_OBJECT
public:
  explicit TEditorValueForm(inspector::TWorkInspector& iInspector);
  void LoadValue(TIntValue* iValue);
  TIntValue* ValueComponent() const { return FValue; }
  void NewFilter(const QString& iName);
  QMenu* MenuNewFilter = nullptr;
  enum { tlValues, tlFilters };

protected:
  model::TComponent* Edited() const override;

private:
  QPointer<TIntValue> FValue;
};

class TEditorValueItemForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorValueItemForm(QWidget* iParent = nullptr);
  // One row per item of iValues (its caption); the row whose caption equals the property
  // iName's text exactly is selected (the last of equal ones).
  void LoadValueItem(model::TComponent* iObject, const QVariantList& iValues, const QString& iName);
  // OK: "Nothing selected." without a selected row; else the property takes the row's caption
  // through the worksheet and the dialog closes with OK.
  void Accept();  // NOLINT(bugprone-virtual-near-miss): OK's check, then accept()
  QListWidget* ListView;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  QPointer<model::TComponent> FObject;
  QString FName;
};

// The chooser opened from an inspector row of a caption property; true when it changed it.
bool OpenValueItemChooser(const widgets::TEditorCall& iCall);

}  // namespace zelq::presenter
