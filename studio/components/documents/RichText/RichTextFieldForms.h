#pragma once
// The document fields' dialogs of the format text's editor. Each works on the editor's working
// copy (FRichEdit), never on the worksheet's component: the editor writes the fields back when
// it closes. Manage Fields lists the fields in a grid edited in place (name, function, object,
// field, filters, format; the value read-only) and makes, copies, deletes, inserts and updates
// them; New and Copy Name ask for a new field's name; Filters edits one field's filter lines;
// Insert Field puts a field of the chosen name at the caret. Refusals are told and leave the
// dialog open. Manage Fields, Insert Field and Filters keep their place and their grid's
// columns under "Form\" and their name. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "RichText/RichText.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace zelq::studio {

class TEditorGrid;
class TGridColumnObject;

// The names of the worksheet's components that a document field may take its value from (the
// data component kinds), sorted; the worksheet is that of iRichEdit's source.
QStringList RichEditDataComponents(TIntRichEdit& iRichEdit);
// The fields a document field of iKind may show from the named data component: its number
// fields, and its text fields too unless iKind sums; none when there is no such component.
QStringList RichEditFieldChoices(TIntRichEdit& iRichEdit, const QString& iObject, const QString& iKind);
// A name as a new field takes it: every blank a "_".
QString RichEditFieldName(const QString& iText);
// Why a new field may not take iName: "Name is empty.", "Name already exists." (any case), or
// empty when it may.
QString RichEditNameRefusal(const QVariantList& iItems, const QString& iName);
// The function column's six entries: the stored direct field names and what they show.
const QStringList& RichEditFunctionValues();
const QStringList& RichEditFunctionCaptions();
// The number formats offered, in order.
const QStringList& RichEditFormats();

class TEditorRichEditFieldsForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorRichEditFieldsForm(QWidget* iParent = nullptr);
  void LoadRichEdit(TIntRichEdit& iRichEdit);
  // The grid anew from the fields, focusing the row of that collection index (else the first).
  void FillGrid(int iRecord);
  // The collection index of the focused row, -1 for none; the row showing an index.
  int FocusedRecord() const;
  int RowOfRecord(int iRecord) const;

  void MenuNewClick();
  void MenuCopyClick();
  void MenuDeleteClick();
  void MenuInsertClick();
  void MenuUpdateClick();
  void EditFiltersOf(int iRecord);

  QToolBar* BarFields;
  QLineEdit* EditFind;
  TEditorGrid* GridFieldsView;
  QMenu* PopupFields;
  QStatusBar* StatusBar;
  QPushButton* ButtonClose;
  QString FNewObject;

protected:
  void done(int iResult) override;

private:
  QVariantMap Item(int iRow) const;
  QString SetItem(int iRow, const QString& iKey, const QVariant& iValue);
  void RebuildFieldList();
  QPointer<TIntRichEdit> FRichEdit;
  std::vector<int> FRows;  // the collection index each shown row stands for
  TGridColumnObject* FFieldColumn = nullptr;
};

class TEditorRichEditInsertForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorRichEditInsertForm(QWidget* iParent = nullptr);
  void LoadRichEdit(TIntRichEdit& iRichEdit);
  void DoOK();

  TEditorGrid* GridFieldsView;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

protected:
  void done(int iResult) override;

private:
  QPointer<TIntRichEdit> FRichEdit;
  QStringList FNames;
};

class TEditorRichEditNewForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorRichEditNewForm(QWidget* iParent = nullptr);
  void LoadRichEdit(TIntRichEdit& iRichEdit, const QString& iObject);
  void DoOK();

  QLineEdit* EditName;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

private:
  QPointer<TIntRichEdit> FRichEdit;
  QString FObject;
};

class TEditorRichEditFieldCopyForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorRichEditFieldCopyForm(QWidget* iParent = nullptr);
  void LoadRichEdit(TIntRichEdit& iRichEdit, int iItem);
  void DoOK();

  QLineEdit* EditName;
  QLineEdit* EditCopy;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

private:
  QPointer<TIntRichEdit> FRichEdit;
  int FItem = -1;
};

class TEditorRichEditFiltersForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorRichEditFiltersForm(QWidget* iParent = nullptr);
  void LoadRichEdit(TIntRichEdit& iRichEdit, int iItem);
  void DoOK();
  // The value typed for a row (tests and the grid).
  void SetValue(int iRow, const QString& iValue);

  TEditorGrid* GridFiltersView;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

protected:
  void done(int iResult) override;

private:
  QPointer<TIntRichEdit> FRichEdit;
  int FItem = -1;
  QStringList FFields, FValues;
};

// Shows one of these dialogs (or the editor's own) modally and answers its result; tests set a
// hook that drives the dialog instead of exec.
int ShowRichEditDialog(QDialog& iDialog);
void SetRichEditDialogHook(std::function<int(QDialog&)> iHook);

// A DOCVARIABLE field of that name at the caret of the editor that holds the working copy (at
// the end of its document when no editor shows it), its text shown at once.
void InsertRichEditField(TIntRichEdit& iRichEdit, const QString& iName);

}  // namespace zelq::studio
