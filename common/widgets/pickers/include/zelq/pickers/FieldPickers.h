#pragma once
// The pickers of a table's fields, for both programs: the field picker that gives a new data
// component its columns, rows, series or values ("Table: <table>", pages "Fields" and
// "Converts"), the studio's dialog that adds the filters of a table filter panel ("Table", pages
// "Dimensions" and "Converts", each row with its tree), the tree picker of one of its rows, and
// the field filter's field and kind ("Reference").
//
// Each is a controller with its rows and handlers (tests drive them) and a desktop dialog,
// modal, whose lists are one-column table views with check boxes (the studio's fields grid also
// shows the kind). A click anywhere in a row toggles its check once the click has moved the
// current row there.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

#include "zelq/pickers/PickerCore.h"

class QLineEdit;
class QMenu;
class QRadioButton;
class QTabWidget;
class QToolBar;

namespace zelq::pickers {

// One row of a check list: its name, its kind word ("Dimension", "Double", "String") and its
// tree (the table filter dialog's rows).
struct TCheckRow {
  QString Name;
  QString Kind = "Dimension";
  QString Tree;
  bool Checked = false;
};

// The two pages of the field picker and of the table filter dialog.
enum TCheckPage { cpFields, cpConverts };

class TCheckLists : public QObject {
  Q_OBJECT
public:
  std::vector<TCheckRow> Rows[2];
  int Current[2] = {-1, -1};
  // The row's check the other way round (the click's toggle).
  void Toggle(TCheckPage iPage, int iRow);
  // Every row of the page whose kind word is iKind (any kind: empty) checked, or unchecked.
  void CheckKind(TCheckPage iPage, const QString& iKind);
  void UncheckAll(TCheckPage iPage);
signals:
  void Changed();
};

// ---- the field picker ----

// Which field lists a component gets and how a picked field is added is its kind's field rule
// (TComponentClass::Fields).

class TFieldPicker : public TCheckLists {
  Q_OBJECT
public:
  // The fields of iTable as the class of iObject takes them.
  TFieldPicker(const TPickerContext& iContext, model::TComponent* iObject, const QString& iTable);
  const TPickerContext& Context() const { return FContext; }
  QString Caption() const;
  bool ConvertsShown() const { return !Rows[cpConverts].empty(); }
  // OK: the checked converts, then the checked fields, in order, added to the component; then,
  // when something was added, it connects (asking "No filters. Connect anyway?" when its
  // Filters are empty); the worksheet is marked modified. Always true.
  bool Accept();

private:
  TPickerContext FContext;
  QPointer<model::TComponent> FObject;
  QString FTable;
  std::optional<model::TFieldRule> FRule;
};

// The two pages of check rows with their tool bars and pop-up menus ("Bar" and "Popup" with the
// page's name), and OK and Cancel; Escape cancels.
enum TCheckColumn { ccSelected, ccName, ccKind, ccNameKind, ccTree };
class TCheckPagesDialog : public QDialog {
  Q_OBJECT
public:
  ~TCheckPagesDialog() override;
  void DoOK();
  QTabWidget* PageControl = nullptr;
  QWidget* Tabs[2] = {};
  QTableView* Views[2] = {};
  QToolBar* Bars[2] = {};
  QMenu* Popups[2] = {};
  QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;

protected:
  struct TPageLook {
    QString Tab, Caption, View;
    std::vector<TCheckColumn> Columns;
    QStringList Headers, ColumnNames;
  };
  TCheckPagesDialog(std::unique_ptr<TCheckLists> iLists, QWidget* iParent)
      : QDialog(iParent), FLists(std::move(iLists)) {}
  // The window: its name, caption, pages (the second hidden unless iConverts) and buttons.
  void Build(const QString& iForm, const QString& iCaption, const std::vector<TPageLook>& iPages, bool iConverts);
  // A page's commands: tool bar buttons and its pop-up menu.
  void AddCommands(TCheckPage iPage, const std::vector<std::pair<QString, std::function<void()>>>& iCommands);
  virtual bool Accept() = 0;
  void done(int iResult) override;
  std::unique_ptr<TCheckLists> FLists;
};

class TFieldPickerDialog : public TCheckPagesDialog {
  Q_OBJECT
public:
  TFieldPickerDialog(std::unique_ptr<TFieldPicker> iPicker, QWidget* iParent);
  TFieldPicker& Picker() const { return static_cast<TFieldPicker&>(*FLists); }
  // The click on a row of a page: its check toggles after the current row moved there.
  void ClickRow(TCheckPage iPage, int iRow);

protected:
  bool Accept() override { return Picker().Accept(); }
};

// ---- the studio's table filter dialog ----

class TTableFilterPicker : public TCheckLists {
  Q_OBJECT
public:
  // The dimension fields of the table filter panel's table (TTableFilterPanel.h) that it does
  // not filter yet, and the calendar and clock dimensions its date and time fields convert to
  // that are neither.
  TTableFilterPicker(const TPickerContext& iContext, model::TComponent* iPanel);
  QString Caption() const;
  bool ConvertsShown() const { return !Rows[cpConverts].empty(); }
  // The row's tree through the tree picker (AskTree); a tree chosen ticks the row.
  void ChooseTree(TCheckPage iPage, int iRow);
  // OK: every ticked convert, then every ticked dimension, becomes a filter of the panel; the
  // last one added from the dimensions is LastAddedTableFilter. Always true.
  bool Accept();
  // The tree picker of a row: true with the tree (empty after None) when confirmed. By default
  // the modal tree dialog.
  std::function<bool(const QString& iDimension, QString& ioTree)> AskTree;

private:
  TPickerContext FContext;
  QPointer<model::TComponent> FPanel;
};
// The filter that the last OK added from the "Dimensions" page (null when none).
model::TComponent* LastAddedTableFilter();

class TTableFilterDialog : public TCheckPagesDialog {
  Q_OBJECT
public:
  TTableFilterDialog(std::unique_ptr<TTableFilterPicker> iPicker, QWidget* iParent);
  TTableFilterPicker& Picker() const { return static_cast<TTableFilterPicker&>(*FLists); }

protected:
  bool Accept() override { return Picker().Accept(); }
};

// The tree of a table filter row ("EditorTableFilterTreeReferenceForm", captioned with the
// dimension): the dimension's trees; OK leaves the chosen tree as the dialogs' result text, None
// an empty one. Nothing is written.
std::unique_ptr<TPicker> TableFilterTreeReference(const TPickerContext& iContext, const QString& iDimension,
                                                  const QString& iTree);

// ---- the field filter's reference ----

class TFieldFilterDialog : public QDialog {
  Q_OBJECT
public:
  // The filter's Reference in EditField, its FilterKind as "Number" or "Text".
  TFieldFilterDialog(TDialogProgram iProgram, model::IUserPrompt& iPrompt, model::TComponent* iFilter,
                     QWidget* iParent);
  // A blank field is refused ("Field is empty."); else the filter's Reference and FilterKind.
  bool DoOK();
  QLineEdit* EditField = nullptr;
  QRadioButton *EditNumber = nullptr, *EditText = nullptr;
  QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;

private:
  TDialogProgram FProgram;
  model::IUserPrompt& FPrompt;
  QPointer<model::TComponent> FFilter;
};

}  // namespace zelq::pickers
