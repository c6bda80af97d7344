#pragma once
// The field-mapping dialogs of the three imports ("Fields"): a row a target of the import (the
// dimension import's Item, Caption1 … Caption10, Attribute; the tree import's Kind, Item,
// Parent, the captions, Attribute, Factor, Invisible; the table import's dimensions and fields
// as the server lists them) and its choice among the dataset's fields ("Dataset"), "<None>"
// for none. "Assign" proposes choices by name, "Ascending" the fields in order; OK writes the
// mapping lists (Fields, and the table's Dimensions) through the worksheet's edit API, rows at
// "<None>" left out. User-interface thread only.
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/WorksheetView.h"

class QToolButton;

namespace zelq::studio {

class TEditorGrid;
class TIntImport;

struct TImportFieldRow {
  QString Kind;     // the table's "Dimension" or "Field"; empty for the other imports
  QString Target;   // the name written into the mapping ("Caption1", a field's name)
  QString Caption;  // what the row shows ("Caption 1", translated; the table's field name)
  QString Choice;   // a dataset field, empty for none
};

// "Assign": for each row the first choice (after none, whose text is iNoneText) whose reduced
// text (StripToAlphaNum) contains the row's reduced target or caption (iEquals: equals the
// reduced caption, the table's rule); rows without a match keep theirs.
void AssignImportChoices(std::vector<TImportFieldRow>& ioRows, const QStringList& iChoices, const QString& iNoneText,
                         bool iEquals);
// "Ascending": choice n to row n until either runs out.
void AscendingImportChoices(std::vector<TImportFieldRow>& ioRows, const QStringList& iChoices);

class TEditorImportFieldsForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorImportFieldsForm(const QString& iFormName, model::IUserPrompt& iPrompt, QWidget* iParent);
  void DoOK() override;
  void DoAssign();
  void DoAscending();
  const std::vector<TImportFieldRow>& Rows() const { return FRows; }
  QStringList Choices() const { return FChoices; }
  // Sets a row's choice as the grid's combo would (its shown text).
  bool Choose(int iRow, const QString& iShown);

  QToolButton *MenuImportAssign, *MenuImportAscending;
  TEditorGrid* GridFieldsView = nullptr;

protected:
  // Binds the import: the dataset's fields as choices, iRows with their stored choices.
  void Bind(TIntImport& iImport, std::vector<TImportFieldRow> iRows, bool iTable);
  void done(int iResult) override;

private:
  QPointer<TIntImport> FImport;
  std::vector<TImportFieldRow> FRows;
  QStringList FChoices;  // the dataset's fields
  bool FTable = false;
};

class TEditorImportDimensionFieldsForm : public TEditorImportFieldsForm {
  Q_OBJECT
public:
  TEditorImportDimensionFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadImport(TIntImport& iImport);
};

class TEditorImportTreeFieldsForm : public TEditorImportFieldsForm {
  Q_OBJECT
public:
  TEditorImportTreeFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadImport(TIntImport& iImport);
};

class TEditorImportTableFieldsForm : public TEditorImportFieldsForm {
  Q_OBJECT
public:
  TEditorImportTableFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // The table's fields are asked from the server of the data host.
  void LoadImport(TIntImport& iImport);
};

// The dialog of the import's kind, shown modally (tests replace the showing); true on OK.
bool ShowImportFieldsDialog(TIntImport& iImport, model::IUserPrompt& iPrompt);
extern std::function<void(QDialog&)> ShowImportDialog;
// The mapping rows of the inspector and the imports' drop follow-up.
void InstallImportEditors(widgets::TGuiRegistry& ioGui);

}  // namespace zelq::studio
