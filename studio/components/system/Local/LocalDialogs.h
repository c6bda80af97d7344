#pragma once
// The memory table's dialogs.
//
// TEditorFieldsForm ("Fields"): the table's field definitions. Left the field classes ("New
// Field", the eight common ones until "All"); a double click asks the field's name and adds a
// field of that class. Middle the fields ("Field" editable, "Class"), with Delete, Up, Down and
// Refresh. Right an inspector on the focused field. Every change goes through the worksheet's
// edit API at once; the dialog only has "Close".
//
// TEditorKeyFieldsForm ("Key Fields"): composes a field's KeyFields or LookupKeyFields by
// clicking field names; OK writes the text.
//
// User-interface thread only; tests call the handlers without showing the dialogs.
#include <QDialog>
#include <functional>

#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/WorksheetView.h"

class QLineEdit;
class QToolButton;

namespace zelq::inspector {
class TDesignInspector;
class TInspectorHost;
}  // namespace zelq::inspector

namespace zelq::studio {

class TEditorGrid;
class TIntLocalTable;
class TLocalField;

class TEditorFieldsForm : public QDialog {
  Q_OBJECT
public:
  TEditorFieldsForm(const widgets::TGuiRegistry& iGui, model::IUserPrompt& iPrompt, QWidget* iParent);
  ~TEditorFieldsForm() override;
  void LoadMemData(TIntLocalTable& iTable);
  // The fields again, the one of that field name focused (none: the inspector's field kept).
  void UpdateMemData(const QString& iFocusField = {});

  // The name dialog of a new field (prefilled with the kind name); false when cancelled.
  std::function<bool(QString& ioName)> AskName;
  // A field of the class with the name asked; false when nothing was made.
  bool AddField(const QString& iClassName);
  void ShowAllClasses(bool iAll);
  bool DeleteField();
  bool MoveField(int iDelta);
  TLocalField* FocusedField() const;
  TLocalField* FieldAt(int iRow) const;
  QStringList ShownClasses() const { return FClasses; }

  TEditorGrid* GridNewFieldView;
  TEditorGrid* GridFieldsView;
  inspector::TDesignInspector* Inspector;
  QToolButton *MenuFieldsAll, *MenuFieldsDelete, *MenuFieldsUp, *MenuFieldsDown, *MenuFieldsRefresh;
  QToolButton *MenuInspectorExpand, *MenuInspectorCollapse, *MenuInspectorRefresh, *MenuInspectorBands;
  QPushButton* ButtonClose;

protected:
  void done(int iResult) override;

private:
  QString RenameField(int iRow, const QString& iName);
  // The widths of the left and right panels under "Form\" and the dialog's name.
  void KeepPanelWidths(bool iSave);
  void ShowFocused();
  QPointer<TIntLocalTable> FTable;
  model::IUserPrompt& FPrompt;
  std::unique_ptr<inspector::TInspectorHost> FHost;
  QStringList FClasses;
  std::vector<QPointer<TLocalField>> FFields;
};

class TEditorKeyFieldsForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorKeyFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // iName: "KeyFields" (the fields of the field's own table) or "LookupKeyFields" (those of
  // its lookup dataset; none while it has none).
  void LoadField(TLocalField& iField, const QString& iName);
  void ClickField(int iRow);
  void DoOK() override;
  QStringList FieldNames() const { return FNames; }

  TEditorGrid* GridFieldView;
  QLineEdit* EditKeyFields;

protected:
  void done(int iResult) override;

private:
  QPointer<TLocalField> FField;
  QString FName;
  QStringList FNames;
};

// The text with iName appended after a ";" unless "text;" holds "iName;" already (letters
// without case, anywhere); an empty text (after trimming) takes the name alone.
QString AppendKeyField(const QString& iText, const QString& iName);

// The fields dialog on the table, shown modally (tests replace the showing); true when the
// worksheet changed. The inspector's rows come from the registry installed with the editors.
bool ShowFieldsDialog(TIntLocalTable& iTable, model::IUserPrompt& iPrompt);
extern std::function<void(QDialog&)> ShowLocalDialog;

// The openers of the "Fields" and "Key Fields" rows into the studio's editor registry; iGui
// gives the registry the fields dialog's inspector uses (called when a dialog opens).
void InstallLocalEditors(widgets::TGuiRegistry& ioGui, std::function<const widgets::TGuiRegistry&()> iGui);

}  // namespace zelq::studio
