/*
 * Finds and replaces text in one source editor from a floating, non-modal window. ShowFor either
 * brings the open window forward or creates one and binds it to the given editor; gOpen holds the
 * open one until it closes. The find and replace buttons, Enter and F3 end in FindFrom, which
 * searches forward from a given place. The editor's own selection and caret hold the search
 * position, so moving them moves the search. The texts, check boxes and window place are read from
 * the data store on creation and written back once by Save.
 */
#include "zelq/sourceedit/FindForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/sourceedit/SourceEdit.h"

namespace zelq::sourceedit {

using model::LnStr;

namespace {

constexpr const char* kSection = "Form\\EditorScriptFindForm";
QPointer<TEditorScriptFindForm> gOpen;

// Returns the widget in its own type, so one expression can create, name and assign it. The
// accessible name is the caption before LnStr.
template <class T>
T* Named(T* iWidget, const char* iName, const char* iCaption) {
  iWidget->setObjectName(iName);
  iWidget->setAccessibleName(iCaption);
  return iWidget;
}

QPushButton* Button(const char* iName, const char* iCaption, QWidget* iParent) {
  auto* b = Named(new QPushButton(LnStr(iCaption), iParent), iName, iCaption);
  // Enter belongs to the find box, not to a default button.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TEditorScriptFindForm::TEditorScriptFindForm(QWidget* iParent) : QDialog(iParent, Qt::Tool) {
  Named(this, "EditorScriptFindForm", "Find and Replace");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("Find and Replace"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  EditFind = Named(new QLineEdit(this), "EditFind", "Find");
  EditReplace = Named(new QLineEdit(this), "EditReplace", "Replace");
  grid->addWidget(Named(new QLabel(LnStr("Find"), this), "LabelFind", "Find"), 0, 0);
  grid->addWidget(EditFind, 0, 1);
  grid->addWidget(Named(new QLabel(LnStr("Replace"), this), "LabelReplace", "Replace"), 1, 0);
  grid->addWidget(EditReplace, 1, 1);
  EditMatchCase = Named(new QCheckBox(LnStr("Match case"), this), "EditMatchCase", "Match case");
  EditWholeWord = Named(new QCheckBox(LnStr("Whole word"), this), "EditWholeWord", "Whole word");
  grid->addWidget(EditMatchCase, 2, 1);
  grid->addWidget(EditWholeWord, 3, 1);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  ButtonFindFirst = Button("ButtonFindFirst", "Find First", this);
  ButtonFindNext = Button("ButtonFindNext", "Find Next", this);
  ButtonReplaceSelection = Button("ButtonReplaceSelection", "Replace Selection", this);
  ButtonReplaceAll = Button("ButtonReplaceAll", "Replace All", this);
  ButtonClose = Button("ButtonClose", "Close", this);
  for (QPushButton* b : {ButtonFindFirst, ButtonFindNext, ButtonReplaceSelection, ButtonReplaceAll, ButtonClose})
    buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(ButtonFindFirst, &QPushButton::clicked, this, &TEditorScriptFindForm::ButtonFindFirstClick);
  connect(ButtonFindNext, &QPushButton::clicked, this, [this] { ButtonFindNextClick(); });
  connect(ButtonReplaceSelection, &QPushButton::clicked, this, &TEditorScriptFindForm::ButtonReplaceSelectionClick);
  connect(ButtonReplaceAll, &QPushButton::clicked, this, &TEditorScriptFindForm::ButtonReplaceAllClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TEditorScriptFindForm::ButtonCloseClick);
  connect(EditFind, &QLineEdit::returnPressed, this, &TEditorScriptFindForm::ButtonFindFirstClick);
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
  connect(f3, &QShortcut::activated, this, [this] { ButtonFindNextClick(); });

  const client::TIniStore store = model::DataStore();
  const std::string form = std::string(kSection) + "\\Form", find = std::string(kSection) + "\\Find";
  EditFind->setText(QString::fromStdString(store.ReadString(find, "Find", "")));
  EditReplace->setText(QString::fromStdString(store.ReadString(find, "Replace", "")));
  EditWholeWord->setChecked(store.ReadBool(find, "WholeWord", false));
  EditMatchCase->setChecked(store.ReadBool(find, "MatchCase", false));
  const int top = store.ReadInteger(form, "Top", -1), left = store.ReadInteger(form, "Left", -1);
  // Both have to be stored and not negative; the default -1 for an absent key leaves the placing
  // to the window system.
  if (top >= 0 && left >= 0) move(left, top);
  gOpen = this;
}

// Covers a window destroyed without being closed, for instance along with its parent. The edits
// and check boxes still exist here, since QWidget's destructor deletes the children later.
TEditorScriptFindForm::~TEditorScriptFindForm() { Save(); }

TEditorScriptFindForm* TEditorScriptFindForm::FindForm() { return gOpen.data(); }

TEditorScriptFindForm* TEditorScriptFindForm::ShowFor(TSourceEdit& iMemo, QWidget* iParent) {
  // An open window keeps the editor it was bound to; iMemo and iParent count only when a new one
  // is made.
  if (TEditorScriptFindForm* open = FindForm()) {
    open->raise();
    open->activateWindow();
    return open;
  }
  auto* form = new TEditorScriptFindForm(iParent);
  form->LoadMemo(&iMemo);
  form->show();
  return form;
}

void TEditorScriptFindForm::CloseFindForm() {
  if (TEditorScriptFindForm* open = FindForm()) {
    gOpen = nullptr;
    open->close();
  }
}

void TEditorScriptFindForm::LoadMemo(TSourceEdit* iMemo) {
  FMemo = iMemo;
  // A selection overrides the find text restored from the store; without one the stored text
  // stays.
  if (FMemo && FMemo->hasSelectedText()) EditFind->setText(FMemo->selectedText());
}

// Selects the next match from the given place on and tells whether there was one. The fixed flags
// mean plain text instead of a regular expression, no wrap at the end, and forward; without a wrap
// the Replace All loop comes to its end.
bool TEditorScriptFindForm::FindFrom(int iLine, int iIndex) {
  if (!FMemo || EditFind->text().isEmpty()) return false;
  return FMemo->findFirst(EditFind->text(), false, EditMatchCase->isChecked(), EditWholeWord->isChecked(), false, true,
                          iLine, iIndex);
}

void TEditorScriptFindForm::ButtonFindFirstClick() {
  if (!FMemo) return;
  // Also drops the selection, so ButtonFindNextClick starts at the caret and not behind the old
  // match.
  FMemo->setCursorPosition(0, 0);
  ButtonFindNextClick();
}

bool TEditorScriptFindForm::ButtonFindNextClick() {
  if (!FMemo) return false;
  int line = 0, index = 0, toLine = 0, toIndex = 0;
  FMemo->getSelection(&line, &index, &toLine, &toIndex);
  // getSelection gives -1 when nothing is selected. With a match selected in columns 0 to 3 the
  // search goes on from column 3, so the same match is not found twice.
  if (line >= 0) {
    line = toLine;
    index = toIndex;
  } else {
    FMemo->getCursorPosition(&line, &index);
  }
  return FindFrom(line, index);
}

void TEditorScriptFindForm::ButtonReplaceSelectionClick() {
  if (!FMemo || !FMemo->hasSelectedText()) return;
  FMemo->beginUndoAction();
  FMemo->replaceSelectedText(EditReplace->text());
  FMemo->endUndoAction();
  // The replacement leaves the caret behind it and no selection, so the search goes on from there:
  // after "Sum" at column 0 became "Total", from column 5.
  ButtonFindNextClick();
}

void TEditorScriptFindForm::ButtonReplaceAllClick() {
  if (!FMemo || EditFind->text().isEmpty()) return;
  FMemo->setCursorPosition(0, 0);
  FMemo->beginUndoAction();
  int line = 0, index = 0;
  while (FindFrom(line, index)) {
    FMemo->replaceSelectedText(EditReplace->text());
    // On after the replacement: a replacement that holds the text is not found again.
    FMemo->getCursorPosition(&line, &index);
  }
  FMemo->endUndoAction();
}

void TEditorScriptFindForm::changeEvent(QEvent* iEvent) {
  if (iEvent->type() == QEvent::ActivationChange) setWindowOpacity(isActiveWindow() ? 1.0 : 200.0 / 255.0);
  QDialog::changeEvent(iEvent);
}

void TEditorScriptFindForm::closeEvent(QCloseEvent* iEvent) {
  Save();
  // The closed object lives on until its deferred deletion, and a new window may open in between;
  // the comparison keeps a newer one in gOpen.
  if (gOpen == this) gOpen = nullptr;
  QDialog::closeEvent(iEvent);
}

void TEditorScriptFindForm::Save() {
  // Closing saves first and the destructor comes later; without the flag, that second pass could
  // write the old texts over those a newer window has saved.
  if (FSaved) return;
  FSaved = true;
  client::TIniStore store = model::DataStore();
  const std::string form = std::string(kSection) + "\\Form", find = std::string(kSection) + "\\Find";
  store.WriteInteger(form, "Top", pos().y());
  store.WriteInteger(form, "Left", pos().x());
  store.WriteString(find, "Find", EditFind->text().toStdString());
  store.WriteString(find, "Replace", EditReplace->text().toStdString());
  store.WriteBool(find, "WholeWord", EditWholeWord->isChecked());
  store.WriteBool(find, "MatchCase", EditMatchCase->isChecked());
  model::SaveDataStore(store);
}

}  // namespace zelq::sourceedit
