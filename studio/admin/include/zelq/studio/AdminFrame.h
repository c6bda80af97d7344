#pragma once
// The frame every administration window stands on: the name keys kept out of names, captions
// and cell editors (typed or pasted); the dialog with its client panel, OK and Cancel, Enter and
// Escape, and its one request whose reply must name the object; the copy dialog of the nine
// copies; and the grid of a list of objects (TAdminGrid) that the list windows and the
// database manager fill from one listing, keep in step with the server row by row, and edit in
// place. Every request goes through the data host and names its window. User-interface thread
// only.
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QValidator>
#include <functional>
#include <memory>
#include <vector>

#include "zelq/client/AdminLines.h"
#include "zelq/client/CommandTable.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/grid/BandedView.h"

class QAbstractItemView;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QToolBar;
class QVBoxLayout;
class QAction;
class QMenu;
class QMimeData;

namespace zelq::studio {

// Takes the name keys out of whatever reaches the box: typed, pasted or set.
class TNameKeyValidator : public QValidator {
  Q_OBJECT
public:
  using QValidator::QValidator;
  State validate(QString& ioText, int& ioPos) const override;
};
QString WithoutNameKeys(const QString& iText);
// The box takes no name key.
void NameKeys(QLineEdit& ioEdit);
// Every line editor the view opens over a cell takes none either.
void NameKeysInEditors(QAbstractItemView& ioView);
// An open cell editor of the view hands its text over and closes, as when the user leaves it.
void PostEdits(QAbstractItemView& ioView);
// A cell editor of the view is open: the Enter that ends it reaches the view too, and is not
// the view's own.
bool CellEditing(const QAbstractItemView& iView);

// A memo of one name a line: the name keys and tabs stay out, typed or pasted (iNameKeys false:
// only the Tab key types a tab, nothing is dropped). Fixed-pitch, both scroll bars.
class TAdminMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TAdminMemo(bool iNameKeys, QWidget* iParent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* iEvent) override;
  void insertFromMimeData(const QMimeData* iSource) override;

private:
  bool FNameKeys;
};
// The "Edit" sub-menu of a memo's bar "Strings": Cut, Copy, Paste, Clear and Select All, each
// first giving the memo the focus; named iPrefix + "Cut" …
QMenu* MemoMenu(QToolBar& ioBar, QPlainTextEdit& ioMemo, const QString& iPrefix);
// The one record of iRequest's reply, its fields in iFields' order as texts (Booleans "True" or
// "False"); false when the request failed or was dropped, or the reply held not exactly one
// record with every field. oDropped: the reply was dropped (the source loaded again or is gone),
// and the caller leaves everything as it is.
bool LoadRecord(const QObject* iSource, const client::TLines& iRequest, const std::vector<std::string>& iFields,
                QStringList& oValues, bool& oDropped);
// "Caption1" … "Caption10" after iFirst.
std::vector<std::string> WithCaptions(std::vector<std::string> iFirst);
// "Not loaded.": the window's OK stays off, so that nothing half loaded wipes the object.
void NotLoaded(QPushButton& ioOK);

// An action named iName with its translated caption and, in iBar, a button named iName + "Button".
QAction* AdminAction(QWidget& iOwner, const QString& iName, const QString& iCaption, QToolBar* iBar = nullptr,
                     const QString& iShortcut = {});
// The opener table's rows of a window that makes (iNew, no names) and changes (iEdit, the name
// first) one object, each opening a new TForm modally: true when it closed with OK.
template <class TForm>
void SetNewEditOpeners(const QString& iNew, void (TForm::*iLoadNew)(), const QString& iEdit,
                       void (TForm::*iLoadEdit)(const QString&)) {
  SetOpener(iNew, [iLoadNew](const QStringList&, QWidget* iParent) {
    QPointer<TForm> form = new TForm(iParent);
    (form->*iLoadNew)();
    return form && form->exec() == QDialog::Accepted;
  });
  SetOpener(iEdit, [iLoadEdit](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TForm> form = new TForm(iParent);
    (form->*iLoadEdit)(iNames.front());
    return form && form->exec() == QDialog::Accepted;
  });
}

// A tool bar that cannot move, named and captioned.
QToolBar* AdminBar(const QString& iName, const QString& iCaption, QWidget* iParent);
// A window that may be resized: named and captioned, freed when closed, with a maximize button
// and no help button; its controls go into the returned column, which has no margins.
QVBoxLayout* AdminWindow(QDialog& ioWindow, const QString& iName, const QString& iCaption);
// The same, at least 400 by 300 and first iSize; a column not iTight keeps the style's margins.
QVBoxLayout* AdminWindow(QDialog& ioWindow, const QString& iName, const QString& iCaption, QSize iSize, bool iTight);
// Two panels side by side in a splitter named iName, each at least 100 wide.
QSplitter* AdminPanels(QWidget& iOwner, const QString& iName, QWidget*& oLeft, QWidget*& oRight);
// The status bar at the foot of the column: a button a name and caption, in a row at the
// right, none of them a default (Enter is the window's, or nobody's).
QList<QPushButton*> AdminStatusBar(QDialog& ioWindow, QVBoxLayout& ioColumn,
                                   const QList<std::pair<QString, QString>>& iButtons);

// The status bar "StatusBar" at the foot of the column with OK and Cancel in the dialogs' row,
// neither a default; iTight takes the row's margins away.
void AdminOkCancelBar(QDialog& ioWindow, QVBoxLayout& ioColumn, QPushButton*& oOK, QPushButton*& oCancel, bool iTight);

// A dialog: client panel of labelled boxes over a bottom panel with OK and Cancel; fixed size,
// centred. Enter clicks OK and Escape Cancel (when the dialog keeps its keys). OK runs the
// dialog's request; the dialog closes with OK when the reply holds exactly one record with the
// result field, whose value goes to DialogResultText. A refused request has been shown and the
// dialog stays open with what was typed; a reply that misses the check leaves it open silently.
class TAdminDialog : public QDialog {
  Q_OBJECT
public:
  TAdminDialog(const QString& iName, const QString& iCaption, QWidget* iParent = nullptr);
  QFormLayout* Client() const { return FClient; }
  // A labelled box in the client panel (its label "Label" + the box's name without "Edit").
  QLineEdit* AddEdit(const QString& iName, const QString& iLabel, bool iNameKeys = true);
  void ButtonOKClick();
  void ButtonCancelClick() { reject(); }
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  // OK's work once the focus moved: the request and its reply check (a window that sends
  // nothing checks its own boxes instead).
  virtual void Confirm();
  virtual client::TLines Request() = 0;
  virtual std::string ResultField() const = 0;
  // The copies move the focus to OK first, so that a box being edited hands over its text.
  bool FFocusOK = false;
  bool FKeys = true;
  void keyPressEvent(QKeyEvent* iEvent) override;

private:
  QFormLayout* FClient;
};

// A window of one memo under a bar (its "Edit" sub-menu first) with OK and Cancel in the status
// bar: no Enter or Escape of its own, its place kept under its name. OK is the window's.
class TAdminMemoWindow : public QDialog {
  Q_OBJECT
public:
  TAdminMemoWindow(const QString& iName, const QString& iCaption, const QString& iBar, bool iNameKeys,
                   QWidget* iParent);
  virtual void ButtonOKClick() = 0;
  QToolBar* Bar;
  TAdminMemo* Memo;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  QString Section() const { return "Form\\" + objectName(); }
  void done(int iResult) override;
  void keyPressEvent(QKeyEvent* iEvent) override;
};

// One of the nine copy dialogs (its objectName and caption are its row's): the source's name in
// a disabled box, the new name in EditCopy with its text selected; the user's copy adds the
// password (masked), the distribution's the date offset, enabled for a day dimension only.
class TDatabaseCopyForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseCopyForm(client::TCopyKind iKind, QWidget* iParent = nullptr);
  // iOwners as the kind's owners in order (a subtree's dimension and tree), then the source.
  void LoadCopy(const QStringList& iOwners, const QString& iSource);
  client::TCopyKind Kind() const { return FKind; }
  QLineEdit *EditSource, *EditCopy, *EditPassword = nullptr;
  QSpinBox* EditDateOffset = nullptr;

protected:
  client::TLines Request() override;
  std::string ResultField() const override;

private:
  client::TCopyKind FKind;
  std::vector<std::string> FOwners;
  std::string FSource;
};
// Installs the nine copies in the opener table ("DatabaseCopyTreeForm.LoadTree" … with the
// owners and the source as names).
void InstallCopyWindows();

// How a column of an administration grid reads its field.
enum TAdminColumnType {
  ctText,
  ctCount,     // a whole number "#,##0", 0 shown empty
  ctCheck,     // a Boolean
  ctLines,     // a bracketed list shown one name a line
  ctYesNo,     // a Boolean shown "Yes" or "No"
  ctRoleKind,  // "Admin", "Designer" or "Default" from the fields Admin and Designer
  // An item's attributes: the server's "[name].[value]" list shown one "name=value" a line,
  // edited in a memo that drops down over the cell, sent untrimmed.
  ctAttributes,
};

struct TAdminColumn {
  TAdminColumn(QString iField, QString iCaption, TAdminColumnType iType = ctText, bool iEditable = false,
               bool iHidden = false, QString iParameter = {})
      : Field(std::move(iField)),
        Caption(std::move(iCaption)),
        Type(iType),
        Editable(iEditable),
        Hidden(iHidden),
        Parameter(std::move(iParameter)) {}
  QString Field;  // the result field (ctRoleKind: none, it reads Admin and Designer)
  QString Caption;
  TAdminColumnType Type = ctText;
  bool Editable = false;
  bool Hidden = false;
  // The edit request's parameter of the column ("Name", "Caption3", "AddNewItems"); a flag
  // column sends True or False.
  QString Parameter;
};
// The edit request's line of a typed cell: a Yes/No column sends "True" when the text is the
// translated "Yes" (any case), a check column by the text's truth, the others their text.
std::string AdminCellLine(const TAdminColumn& iColumn, const QString& iText);

// The cells of a column of the view are chosen from a list (iChoices, asked when a cell's list
// drops down); the choice goes to the view's commit when it is made.
void ChoiceCells(widgets::TBandedView& ioView, int iColumn, std::function<QStringList()> iChoices);

// Name, then "Caption 1" … "Caption 10" (editable, hidden).
std::vector<TAdminColumn> NameAndCaptions(const QString& iField, const QString& iCaption, bool iEditable = true);

// The grid of one list of objects: the banded view (first column sorted, the columns up to the
// name column fixed), its rows a table of its own in the columns' order, refilled from a
// listing and rewritten row by row.
class TAdminGrid : public QObject {
  Q_OBJECT
public:
  // iKey: the column of the records' names (0: the first).
  TAdminGrid(const QString& iName, std::vector<TAdminColumn> iColumns, QWidget* iParent, int iKey = 0);
  widgets::TBandedView* View() const { return FView; }
  const std::vector<TAdminColumn>& Columns() const { return FColumns; }
  int RecordCount() const { return FRows->RecordCount(); }
  QString Text(int iRecord, int iColumn) const;
  QString Name(int iRecord) const { return Text(iRecord, FKey); }
  // The name of the focused record; empty without one.
  QString FocusedName() const;
  // The names of the selected records in selection order.
  QStringList SelectedNames() const;

  // Sends the listing (its refusal shown); false when it failed. With every field there the
  // rows are refilled and the record named iKeep (else the focused one's name) is focused, the
  // first when none is; without one the rows stay.
  bool Load(const client::TLines& iRequest, QString iKeep, const QObject* iSource);
  // The rows from a reply; false (rows unchanged) when a field is missing.
  bool Fill(const client::TCommandTable& iReply, const QString& iKeep);
  // Rewrites the focused record from the one record of the reply to iRequest; false (nothing
  // changed) when it failed or did not hold exactly one record with every field.
  bool RefreshFocused(const client::TLines& iRequest, const QObject* iSource);
  // An empty record at the end, focused.
  void AppendEmpty();
  void RemoveSelected();
  void PostEdit();
  // A column's cells open an editor or stay read-only from now on.
  void SetEditable(int iColumn, bool iEditable);

  // A typed cell: the grid's record, column and the trimmed text; false refuses it and the cell
  // keeps its old value. Accepted, the text replaces the cell.
  std::function<bool(int iRecord, int iColumn, const QString& iText)> Validate;

signals:
  void DoubleClicked();

private:
  bool HasFields(const client::TCommandTable& iReply, std::vector<int>& oFields) const;
  void Put(int iRecord, const client::TCommandTable& iReply, int iReplyRecord, const std::vector<int>& iFields);
  void Show(int iFocus);
  std::vector<TAdminColumn> FColumns;
  std::shared_ptr<client::TCommandTable> FRows;
  widgets::TBandedView* FView;
  int FKey = 0;
};

}  // namespace zelq::studio
