#pragma once
// The pickers of both programs: small dialogs that choose a server object (a table, a dimension
// and its tree, a subtable, a subtree ...), fields of a table, or an object of the same
// worksheet, and write the choice into a property of the object they were opened for.
//
// Each picker is a controller (TPicker: its lists, what is chosen, what OK and None write; no
// widgets) shown by a thin view: the desktop dialog (TPickerDialog, modal: one-column table
// views, two lists side by side in a splitter) or the phone window (TAppPickerDialog: 496 by
// 394, one list above a row of 48-pixel buttons, not waiting and freed when closed). Tests drive
// the controller's and the views' handlers without showing anything.
//
// Lists come from the silent lookups of EditorHelpers.h: a failed request gives an empty list,
// and OK then tells the picker's message. Writes go through the worksheet's edit API
// (TInspectorTarget::Write), one undo step each. User-interface thread only; a lookup blocks it
// while its request runs.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/model/UserPrompt.h"

class QAbstractItemView;
class QPushButton;
class QSplitter;
class QTableView;

namespace zelq::pickers {

using inspector::dpPresenter;
using inspector::dpStudio;
using inspector::TDialogProgram;

// What a picker asks the server with and tells the user through.
struct TPickerContext {
  client::IRequestRunner* Runner = nullptr;
  client::TConnection* Connection = nullptr;
  model::IUserPrompt* Prompt = nullptr;
  TDialogProgram Program = dpStudio;
  bool Valid() const { return Runner && Connection && Prompt; }
  inspector::TLookup Lookup() const {
    return {*Runner, *Connection, Program == dpStudio ? inspector::hpStudioRules : inspector::hpPresenterRules};
  }
};
// The program's context for pickers opened by the inspector's rows and the designer's drops
// (each main window sets its own at creation and clears it when it goes).
void SetPickerContext(TDialogProgram iProgram, const TPickerContext& iContext);
TPickerContext PickerContext(TDialogProgram iProgram);

// Where the two-list pickers keep the width of their left list (the program's settings store).
void SetPickerStore(inspector::TEditorStore iStore);

// One row of a list: the value written, the text shown, and a second column's text.
struct TChoice {
  QString Value;
  QString Text;
  QString Detail;
};

// How the current value finds its row when a list is filled.
enum TMatch {
  mtExact,         // equal, letter case counts
  mtCaseless,      // equal without regard to case
  mtTrimCaseless,  // equal after trimming, without regard to case
};

class TChoiceList {
public:
  std::vector<TChoice> Items;
  int Current = -1;
  // The items in order; the last one that matches iValue becomes current, else the first one
  // (iFirstWhenNone) or none.
  void Fill(std::vector<TChoice> iItems, const QString& iValue, TMatch iMatch, bool iFirstWhenNone);
  const TChoice* Chosen() const;
  int Count() const { return int(Items.size()); }
};
// Rows whose text is their value.
std::vector<TChoice> Choices(const QStringList& iValues);
// Sorted by text without regard to case (ties keep their order).
std::vector<TChoice> Sorted(std::vector<TChoice> iItems);

// The names and captions of a picker's window and lists.
struct TPickerLook {
  QString FormName;         // "EditorTableReferenceForm"
  QString Caption;          // "Table" (translated when shown)
  QString CaptionSuffix{};  // after the translated caption: ": " and the object's name
  // The left list of a two-list picker (empty: one list).
  QString LeftView, LeftColumn, LeftHeader;
  QString View, Column, Header;
  // A second column of the list (empty: none).
  QString DetailColumn, DetailHeader;
  bool None = false;
  // A new left choice refills the list also while the window is not shown yet.
  bool RefillWhileHidden = false;
  // The studio's settings subsection that keeps the left list's width.
  QString LeftSection = "Dimensions";
};

class TPicker : public QObject {
  Q_OBJECT
public:
  TPicker(TPickerContext iContext, TPickerLook iLook);
  const TPickerLook& Look() const { return FLook; }
  const TPickerContext& Context() const { return FContext; }
  TDialogProgram Program() const { return FContext.Program; }
  TChoiceList Left, List;

  // The view is shown: from now on a new left choice refills the list.
  void SetShown(bool iShown) { FShown = iShown; }
  bool Shown() const { return FShown; }
  // The user's choices; a new left choice refills the list (when it may, see the look).
  void ChooseLeft(int iIndex);
  void Choose(int iIndex);
  // OK: true when the choice was written (the window closes); false when the picker told the
  // user why it stays open.
  bool Accept() { return DoAccept(); }
  bool AcceptNone() { return DoNone(); }

signals:
  // The lists were filled anew.
  void Changed();

protected:
  virtual void RefillList() {}
  virtual bool DoAccept() = 0;
  virtual bool DoNone() { return true; }
  // Shows the translated message and gives false.
  bool Refuse(const QString& iMessage);
  // The translated text of a name the program shows in a message or a button.
  static QString Tr(const QString& iText);
  model::IUserPrompt& Prompt() const { return *FContext.Prompt; }
  // Before a view is made: the names of another window of the same picker.
  void ReplaceLook(TPickerLook iLook) { FLook = std::move(iLook); }

private:
  TPickerContext FContext;
  TPickerLook FLook;
  bool FShown = false;
};

// The desktop view: modal, one list or two beside each other in the splitter
// "SplitterDimensions", the buttons OK, Cancel and (where the picker has it) None. Enter clicks
// OK and Escape Cancel whatever has the focus; a double click on the (right) list clicks OK.
class TPickerDialog : public QDialog {
  Q_OBJECT
public:
  TPickerDialog(std::unique_ptr<TPicker> iPicker, QWidget* iParent);
  ~TPickerDialog() override;
  TPicker& Picker() const { return *FPicker; }
  // The dialog's result as the picker's callers read it (OK: Accepted).
  void DoOK();
  void DoNone();
  QTableView *LeftView = nullptr, *View = nullptr;
  QSplitter* Splitter = nullptr;
  QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr, *ButtonNone = nullptr;

protected:
  void showEvent(QShowEvent* iEvent) override;
  void done(int iResult) override;

private:
  void Sync();
  std::unique_ptr<TPicker> FPicker;
};

// The phone view: 496 by 394, the list filling it above the buttons None (where the picker has
// it), Cancel and OK, 48 high and of equal width. It shows without waiting and frees itself
// when closed.
class TAppPickerDialog : public QDialog {
  Q_OBJECT
public:
  TAppPickerDialog(std::unique_ptr<TPicker> iPicker, QWidget* iParent);
  ~TAppPickerDialog() override;
  TPicker& Picker() const { return *FPicker; }
  void DoOK();
  void DoNone();
  QTableView* View = nullptr;
  QPushButton *ButtonNone = nullptr, *ButtonCancel = nullptr, *ButtonOK = nullptr;

private:
  void Sync();
  std::unique_ptr<TPicker> FPicker;
};

// The list of a view as the controller keeps it (tests and --ui-test read it).
QStringList ShownRows(const QAbstractItemView& iView);

}  // namespace zelq::pickers
