/*
 * Edits a script's name, captions, language and ordered field list in a dialog, and sends them on
 * OK. FRows is the real field list and the grid only displays it: each change is made in FRows and
 * then shown through ShowRows with the row to focus. LoadNewScript or LoadEditScript must run
 * first, since ButtonOKClick passes FNew and FScript into the request. An edit needs two requests,
 * one for the script record and one for its fields, and a failure of either ends in NotLoaded.
 */
#include "zelq/studio/DatabaseScriptForm.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/client/FilterLines.h"
#include "zelq/client/ScriptLines.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseFieldForm.h"
#include "zelq/studio/DatabaseFieldsForm.h"
#include "zelq/studio/FieldGrid.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

TDatabaseScriptForm::TDatabaseScriptForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "DatabaseScriptForm", "Script");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("New Script"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setMinimumSize(552, 400);
  resize(640, 520);
  // The place first, then the frame's steps.
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  auto* layout = new QVBoxLayout(this);

  EditLanguage = Named(new QComboBox(this), "EditLanguage", "Language");
  layout->addWidget(NameCaptionsPanel(this, "Script", "Script", EditScript, EditCaptions, EditLanguage, "Language"));

  BarFields = AdminBar("BarFields", "Fields", this);
  auto* newMenu = new QMenu(this);
  newMenu->setObjectName("MenuFieldsNewMenu");
  MenuFieldsNewNumber = AdminAction(*this, "MenuFieldsNewNumber", "Number");
  MenuFieldsNewText = AdminAction(*this, "MenuFieldsNewText", "Text");
  newMenu->addAction(MenuFieldsNewNumber);
  newMenu->addAction(MenuFieldsNewText);
  MenuFieldsNew = AdminAction(*this, "MenuFieldsNew", "New", BarFields);
  MenuFieldsNew->setMenu(newMenu);
  // No handler is connected to the New action itself, so a click has to open its menu at once; the
  // Number and Text entries do the work.
  if (auto* b = qobject_cast<QToolButton*>(BarFields->widgetForAction(MenuFieldsNew)))
    b->setPopupMode(QToolButton::InstantPopup);
  MenuFieldsEdit = AdminAction(*this, "MenuFieldsEdit", "Edit", BarFields);
  MenuFieldsDelete = AdminAction(*this, "MenuFieldsDelete", "Delete", BarFields);
  BarFields->addSeparator();
  MenuFieldsUp = AdminAction(*this, "MenuFieldsUp", "Up", BarFields);
  MenuFieldsDown = AdminAction(*this, "MenuFieldsDown", "Down", BarFields);
  layout->addWidget(BarFields);
  GridFieldsView = FieldGrid(*this, this, MenuFieldsEdit, MenuFieldsDelete, PopupFields);
  // Sends the grid's events through eventFilter first, where keys can trigger Edit and Delete.
  GridFieldsView->installEventFilter(this);
  layout->addWidget(GridFieldsView, 1);

  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", this);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", this);
  // The window handles neither Enter nor Escape.
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  layout->addLayout(filters::ButtonRow({ButtonCancel, ButtonOK}));

  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseScriptForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TDatabaseScriptForm::ButtonCancelClick);
  connect(MenuFieldsNewNumber, &QAction::triggered, this, &TDatabaseScriptForm::MenuFieldsNewNumberClick);
  connect(MenuFieldsNewText, &QAction::triggered, this, &TDatabaseScriptForm::MenuFieldsNewTextClick);
  connect(MenuFieldsEdit, &QAction::triggered, this, &TDatabaseScriptForm::MenuFieldsEditClick);
  connect(MenuFieldsDelete, &QAction::triggered, this, &TDatabaseScriptForm::MenuFieldsDeleteClick);
  connect(MenuFieldsUp, &QAction::triggered, this, &TDatabaseScriptForm::MenuFieldsUpClick);
  connect(MenuFieldsDown, &QAction::triggered, this, &TDatabaseScriptForm::MenuFieldsDownClick);

  // The language list after the frame's steps: the value as sent, the text translated.
  for (const char* language : {"Basic", "Pascal"})
    EditLanguage->addItem(widgets::Picture(widgets::plStudioMenus, 134), LnStr(language), QString(language));
  // Index 1 is "Pascal", the choice for a new script and also what stays when a loaded language is
  // not recognised.
  EditLanguage->setCurrentIndex(1);
}

// Gives an index into FRows, or a negative number when no field has the focus; the Edit and Delete
// handlers test for that before using it.
int TDatabaseScriptForm::FocusedField() const { return FocusedFieldRow(*GridFieldsView, FRows); }

void TDatabaseScriptForm::LoadNewScript() {
  FNew = true;
  setWindowTitle(LnStr("New Script"));
}

void TDatabaseScriptForm::LoadEditScript(const QString& iScript) {
  FScript = iScript;
  FNew = false;
  setWindowTitle(LnStr("Edit Script"));
  QPointer<TDatabaseScriptForm> self(this);
  QStringList values;
  bool dropped = false;
  // The order of this list fixes how values is read below: the script name at 0, the captions from
  // 1 on, and the language last. A field added here moves those positions.
  std::vector<std::string> fields = WithCaptions({"Script"});
  fields.push_back("Language");
  const bool loaded =
      LoadRecord(this, client::RecordRequest(client::AdminKind(client::akScript), {}, iScript.toStdString()), fields,
                 values, dropped);
  if (!self || dropped) return;
  if (loaded) {
    EditScript->setText(values[0]);
    for (int i = 0; i < client::kCaptionCount; ++i) EditCaptions[i]->setText(values[1 + i]);
    // MatchFixedString ignores case, so a stored "pascal" still finds the item whose data is
    // "Pascal". No match gives -1 and the current choice is kept.
    const int language = EditLanguage->findData(values.back().trimmed(), Qt::UserRole, Qt::MatchFixedString);
    if (language >= 0) EditLanguage->setCurrentIndex(language);
  }
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW SCRIPT FIELDS", client::NameLine("SCRIPT", iScript.toStdString())};
  const bool ok = model::RunDataRequest(command, true, this);
  // Running the request may have ended the window, so self is tested again before FRows or the
  // grid is used.
  if (!self || model::Dropped(command)) return;
  // Columns are found by name, so their order in the reply does not matter. A missing column gives
  // a negative index and counts as a failed load, even if the request itself succeeded.
  const int kind = command.Table().FindIndex("Kind"), name = command.Table().FindIndex("Name");
  const bool fieldsLoaded = ok && kind >= 0 && name >= 0;
  if (fieldsLoaded) {
    FRows.clear();
    for (int r = 0; r < command.Table().RecordCount(); ++r) {
      const int code = client::ScriptFieldKindCode(command.Table().Value(r, kind).AsString());
      // The position is worked out afresh from the rows placed so far, so the list must start
      // empty and grow one row at a time; computing all positions beforehand would give stale
      // ones.
      FRows.insert(FRows.begin() + client::FieldInsertPosition(FRows, code),
                   {code, command.Table().Value(r, name).AsString()});
    }
    ShowRows(0);
  }
  // OK would send what never loaded: empty captions, or no fields at all.
  if (!loaded || !fieldsLoaded) NotLoaded(*ButtonOK);
}

void TDatabaseScriptForm::ShowRows(int iFocus) { ShowFieldRows(*GridFieldsView, FRows, iFocus); }

void TDatabaseScriptForm::AddNames(int iCode) {
  QStringList lines;
  // Code 2 stands for a number field here and any other code for a text field. Nothing changes if
  // the question is not answered with OK.
  if (!AskFieldNames(*this, LnStr(iCode == 2 ? "Number" : "Text"), lines)) return;
  std::vector<std::string> typed;
  for (const QString& l : lines) typed.push_back(l.toStdString());
  // The names to add are settled against FRows before the loop inserts anything. Each insert then
  // computes its own position, because the previous one has shifted the list, and the focus ends
  // on the last name added.
  for (const std::string& n : client::NewScriptFieldNames(FRows, typed)) {
    const int at = client::FieldInsertPosition(FRows, iCode);
    FRows.insert(FRows.begin() + at, {iCode, n});
    ShowRows(at);
  }
}

void TDatabaseScriptForm::MenuFieldsEditClick() {
  const int row = FocusedField();
  if (row < 0) return;
  QString name;
  if (!AskFieldName(*this, FRows, row, name)) return;
  FRows[std::size_t(row)].Name = name.toStdString();
  ShowRows(row);
}

void TDatabaseScriptForm::MenuFieldsDeleteClick() {
  const int row = FocusedField();
  if (row < 0) return;
  FRows.erase(FRows.begin() + row);
  // Focus stays at the same index, which now holds the following field, or moves to the new last
  // one. With three rows, deleting row 2 gives min(2, 1) = 1; deleting the only row gives min(0,
  // -1) = -1, meaning no row.
  ShowRows(std::min(row, int(FRows.size()) - 1));
}

void TDatabaseScriptForm::Move(bool iUp) {
  const int row = FocusedField();
  // This check is the only guard for the swap: it has to refuse a missing focus, the first row
  // going up and the last row going down, since other is used as an index without a further test.
  if (!client::FieldCanMove(FRows, row, iUp)) return;
  const int other = iUp ? row - 1 : row + 1;
  std::swap(FRows[std::size_t(row)], FRows[std::size_t(other)]);
  ShowRows(other);
}

void TDatabaseScriptForm::ButtonOKClick() {
  std::vector<std::string> captions;
  for (QLineEdit* e : EditCaptions) captions.push_back(e->text().toStdString());
  QStringList values;
  bool dropped = false;
  QPointer<TDatabaseScriptForm> self(this);
  // LoadRecord does the saving here: it sends the script request and reads the "Script" value from
  // the reply.
  const bool ok =
      LoadRecord(this,
                 client::ScriptRequest(FNew, FScript.toStdString(), EditScript->text().toStdString(), captions,
                                       EditLanguage->currentData().toString().toStdString(), FRows),
                 {"Script"}, values, dropped);
  // After a failed request the dialog stays open with the entered data, so the user can correct it
  // and press OK again.
  if (!self || !ok) return;
  // The name comes from the reply, not from the edit box, and must be stored before accept closes
  // the dialog, so that it is there for whoever reads the result.
  DialogResultText() = values[0];
  accept();
}

bool TDatabaseScriptForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // Returning true stops the event here, so a key that triggered Edit or Delete is not handled by
  // the grid as well. Events that are not such keys go on to the base class.
  if (iWatched == GridFieldsView && FieldGridKey(iEvent, MenuFieldsEdit, MenuFieldsDelete)) return true;
  return QDialog::eventFilter(iWatched, iEvent);
}

// Both accept and reject end in done, so the window's place is saved whether the user confirms or
// cancels. It is saved before the base class closes the window.
void TDatabaseScriptForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  QDialog::done(iResult);
}

void InstallScriptWindows() {
  SetNewEditOpeners("DatabaseScriptForm.LoadNewScript", &TDatabaseScriptForm::LoadNewScript,
                    "DatabaseScriptForm.LoadEditScript", &TDatabaseScriptForm::LoadEditScript);
}

}  // namespace zelq::studio
