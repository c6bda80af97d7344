/*
 * Lets the user pair each target of an import with a field of its dataset. A derived form's
 * LoadImport builds the rows and hands them to Bind, which restores the stored choices and creates
 * the grid, so it has to run before the dialog is shown. The grid and both tool buttons change
 * only the rows held by the dialog; the import itself is written in DoOK. InstallImportEditors
 * makes the dialog available to the import components and to the registered field editors.
 */
#include "ImportFieldsForms.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Import.h"
#include "ImportChecks.h"
#include "Local/DialogParts.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

// This can be replaced to handle the dialog in another way than a modal exec.
// ShowImportFieldsDialog reads the dialog's result right after the call, so a replacement must
// have finished the dialog by the time it returns.
std::function<void(QDialog&)> ShowImportDialog = [](QDialog& d) { d.exec(); };

namespace {

QString Reduced(const QString& iText) { return QString::fromStdString(client::StripToAlphaNum(iText.toStdString())); }

QString NoneText() { return "<" + LnStr("None") + ">"; }

// The stored choice of a target in a mapping list, when the dataset still has that field.
QString StoredChoice(const QStringList& iMapping, const QString& iTarget, const QStringList& iChoices) {
  // The first line for the target decides. The field is returned in the dataset's spelling, not
  // the stored one, so that it equals one of the combo's values.
  for (const QString& line : iMapping) {
    const qsizetype tab = line.indexOf('\t');
    if (tab < 0 || line.left(tab).compare(iTarget, Qt::CaseInsensitive) != 0) continue;
    const QString source = line.mid(tab + 1);
    for (const QString& c : iChoices)
      if (!source.isEmpty() && c.compare(source, Qt::CaseInsensitive) == 0) return c;
    // The stored field is no longer in the dataset. The row starts without a choice, and later
    // lines for the same target are not tried.
    return {};
  }
  return {};
}

std::vector<TImportFieldRow> KeyRows(const QStringList& iKeys) {
  std::vector<TImportFieldRow> rows;
  for (const QString& key : iKeys) {
    QString caption = key;
    // Only the shown text gets the space: the key "Caption3" is displayed as the translation of
    // "Caption 3", while the mapping keeps "Caption3".
    if (key.startsWith("Caption")) caption = "Caption " + key.mid(7);
    rows.push_back({{}, key, LnStr(caption), {}});
  }
  return rows;
}

QStringList CaptionKeys() {
  QStringList keys;
  for (int i = 1; i <= 10; ++i) keys << "Caption" + QString::number(i);
  return keys;
}

}  // namespace

// For each row the first matching entry wins, with the none text tried ahead of the fields. A row
// without a match keeps the choice it had. When iEquals is false a field only has to contain the
// target or caption: for "Item", a field "ItemCode" listed before "Item" is taken.
void AssignImportChoices(std::vector<TImportFieldRow>& ioRows, const QStringList& iChoices, const QString& iNoneText,
                         bool iEquals) {
  const QStringList all = QStringList{iNoneText} + iChoices;
  for (TImportFieldRow& row : ioRows) {
    const QString target = Reduced(row.Target), caption = Reduced(row.Caption);
    for (int i = 0; i < all.size(); ++i) {
      const QString text = Reduced(all[i]);
      // Empty names are left out because every text contains the empty string. Such a row would
      // otherwise match the none text at once and lose its choice.
      const bool match =
          iEquals ? !caption.isEmpty() && text == caption
                  : (!target.isEmpty() && text.contains(target)) || (!caption.isEmpty() && text.contains(caption));
      if (match) {
        // Index 0 is the none text. It is stored as an empty choice, the form that DoOK skips when
        // it writes the mapping.
        row.Choice = i == 0 ? QString() : all[i];
        break;
      }
    }
  }
}

// Pairs rows and fields by position and stops at the shorter list. With three rows and two fields,
// the third row keeps its choice.
void AscendingImportChoices(std::vector<TImportFieldRow>& ioRows, const QStringList& iChoices) {
  for (std::size_t i = 0; i < ioRows.size() && i < std::size_t(iChoices.size()); ++i)
    ioRows[i].Choice = iChoices[qsizetype(i)];
}

// Only the tool bar and the buttons are made here. The grid waits for Bind, because its columns
// and its combo entries depend on the import.
TEditorImportFieldsForm::TEditorImportFieldsForm(const QString& iFormName, model::IUserPrompt& iPrompt,
                                                 QWidget* iParent)
    : TValueDialog(inspector::dpStudio, iFormName, "Fields", iPrompt, iParent) {
  auto* bar = Named(new QWidget, "BarImport", "Import");
  auto* barBox = new QHBoxLayout(bar);
  barBox->setContentsMargins(0, 0, 0, 0);
  MenuImportAssign = DialogTool("MenuImportAssign", "Assign", bar);
  MenuImportAscending = DialogTool("MenuImportAscending", "Ascending", bar);
  barBox->addWidget(MenuImportAssign);
  barBox->addWidget(MenuImportAscending);
  barBox->addStretch();
  layout()->addWidget(bar);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  connect(MenuImportAssign, &QToolButton::clicked, this, &TEditorImportFieldsForm::DoAssign);
  connect(MenuImportAscending, &QToolButton::clicked, this, &TEditorImportFieldsForm::DoAscending);
  resize(420, 460);
}

// The grid's columns read FRows by index through this, so the rows must be complete and moved into
// FRows before the grid is filled.
void TEditorImportFieldsForm::Bind(TIntImport& iImport, std::vector<TImportFieldRow> iRows, bool iTable) {
  FImport = &iImport;
  FTable = iTable;
  FChoices.clear();
  // Only a system dataset supplies fields. For any other dataset the combo offers just the none
  // entry.
  if (model::IDataset* d = SystemDatasetOf(iImport))
    for (const model::TDatasetField& f : d->DatasetFields()) FChoices << f.Name;
  // The test for "Dimension" is the same as in DoOK, so a row is read from the list it is later
  // written to.
  for (TImportFieldRow& row : iRows)
    row.Choice = StoredChoice(iImport.Value(iTable && row.Kind == "Dimension" ? "Dimensions" : "Fields").toStringList(),
                              row.Target, FChoices);
  FRows = std::move(iRows);

  // On a repeated Bind the old grid goes first; deleting the widget also takes it out of the
  // layout.
  delete GridFieldsView;
  GridFieldsView = new TEditorGrid("GridFieldsView", this);
  if (FTable)
    GridFieldsView->AddColumn(DialogColumn("GridFieldsViewKind", "Kind", ckReadOnly, 90,
                                           [this](int r) { return QVariant(LnStr(FRows[std::size_t(r)].Kind)); }));
  GridFieldsView->AddColumn(DialogColumn("GridFieldsViewField", "Field", ckReadOnly, 140,
                                         [this](int r) { return QVariant(FRows[std::size_t(r)].Caption); }));
  // The combo shows a description through the translation; a field name is its own
  // description, so the choice is found by either text (Choose).
  TGridColumn dataset = DialogColumn(
      "GridFieldsViewDataset", "Dataset", ckCombo, 160,
      [this](int r) { return QVariant(FRows[std::size_t(r)].Choice); },
      [this](int r, const QVariant& v) {
        Choose(r, v.toString());
        return QString();
      });
  // Values and Descriptions are matched by position and must keep the same length and order. The
  // first entry of both stands for no field: an empty value shown as the none text.
  dataset.Values = QStringList{QString()} + FChoices;
  dataset.Descriptions = QStringList{NoneText()} + FChoices;
  GridFieldsView->AddColumn(dataset);
  // The constructor has already filled the layout, so the grid is inserted at position 1 instead
  // of being appended. The cast requires the base dialog's layout to be a QBoxLayout.
  static_cast<QBoxLayout*>(layout())->insertWidget(1, GridFieldsView);
  GridFieldsView->Fill(int(FRows.size()));
  if (!FRows.empty()) GridFieldsView->FocusRow(0);
  KeepDialogLayout(*this, {GridFieldsView}, nullptr, false);
}

// Text that matches no field, such as the none text, clears the row's choice and still returns
// true. False means only that the row is out of range.
bool TEditorImportFieldsForm::Choose(int iRow, const QString& iShown) {
  if (iRow < 0 || iRow >= int(FRows.size())) return false;
  QString choice;
  for (const QString& c : FChoices)
    if (choice.isEmpty() && (c == iShown || LnStr(c) == iShown)) choice = c;
  FRows[std::size_t(iRow)].Choice = choice;
  return true;
}

// Table rows carry the names of the table's own fields and are matched as whole names. The fixed
// keys of the other two forms are searched for within the field names. The rows change behind the
// grid's back, so it is filled again.
void TEditorImportFieldsForm::DoAssign() {
  AssignImportChoices(FRows, FChoices, NoneText(), FTable);
  if (GridFieldsView) GridFieldsView->Fill(int(FRows.size()));
}

void TEditorImportFieldsForm::DoAscending() {
  AscendingImportChoices(FRows, FChoices);
  if (GridFieldsView) GridFieldsView->Fill(int(FRows.size()));
}

void TEditorImportFieldsForm::DoOK() {
  model::TFrame* frame = FImport ? model::TInspectorTarget(FImport).Frame() : nullptr;
  // Without an import or its frame nothing can be written, so the dialog closes as rejected.
  if (!frame) return reject();
  QStringList fields, dimensions;
  // A row with a choice becomes one line, such as "Item" TAB "Code". A row without one writes no
  // line, which removes its target from the stored mapping.
  for (const TImportFieldRow& row : FRows)
    if (!row.Choice.isEmpty())
      (FTable && row.Kind == "Dimension" ? dimensions : fields) << row.Target + "\t" + row.Choice;
  {
    // The inner block ends the edit before accept closes the dialog, and puts both lists of a
    // table into the same edit.
    model::TFrameEdit edit(*frame);
    frame->SetProperty(*FImport, "Fields", fields);
    if (FTable) frame->SetProperty(*FImport, "Dimensions", dimensions);
  }
  accept();
}

// QDialog's accept and reject both end here, so the layout is handled once for either outcome. A
// dialog that was never bound has no grid to handle.
void TEditorImportFieldsForm::done(int iResult) {
  if (GridFieldsView) KeepDialogLayout(*this, {GridFieldsView}, nullptr, true);
  TValueDialog::done(iResult);
}

TEditorImportDimensionFieldsForm::TEditorImportDimensionFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TEditorImportFieldsForm("EditorImportDimensionFieldsForm", iPrompt, iParent) {}

// The keys are the target names written to the mapping. Their order is also the order in which
// DoAscending deals out the dataset's fields.
void TEditorImportDimensionFieldsForm::LoadImport(TIntImport& iImport) {
  Bind(iImport, KeyRows(QStringList{"Item"} + CaptionKeys() + QStringList{"Attribute"}), false);
}

TEditorImportTreeFieldsForm::TEditorImportTreeFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TEditorImportFieldsForm("EditorImportTreeFieldsForm", iPrompt, iParent) {}

// Kind, Item and Parent come first, so DoAscending gives them the dataset's first three fields.
void TEditorImportTreeFieldsForm::LoadImport(TIntImport& iImport) {
  Bind(iImport,
       KeyRows(QStringList{"Kind", "Item", "Parent"} + CaptionKeys() + QStringList{"Attribute", "Factor", "Invisible"}),
       false);
}

TEditorImportTableFieldsForm::TEditorImportTableFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TEditorImportFieldsForm("EditorImportTableFieldsForm", iPrompt, iParent) {}

void TEditorImportTableFieldsForm::LoadImport(TIntImport& iImport) {
  std::vector<TImportFieldRow> rows;
  const QString table = iImport.Value("Table").toString().trimmed();
  const model::TDataHost& host = model::DataHost();
  // The rows come from the server's description of the table. Without a table name, a runner or a
  // connection nothing is requested and the grid opens empty.
  if (!table.isEmpty() && host.Runner && host.Connection) {
    const inspector::TTableFields f = inspector::LoadTableFields({*host.Runner, *host.Connection}, table, false, false);
    // The row's kind selects the mapping list in Bind and DoOK, so the text must stay exactly
    // "Dimension". Dimensions come first, followed by the number fields and the text fields.
    for (const QString& d : f.Dimensions) rows.push_back({"Dimension", d, d, {}});
    for (const QString& n : f.Doubles + f.Strings) rows.push_back({"Field", n, n, {}});
  }
  Bind(iImport, std::move(rows), true);
}

bool ShowImportFieldsDialog(TIntImport& iImport, model::IUserPrompt& iPrompt) {
  QWidget* parent = QApplication::activeWindow();
  // The pointer owns the dialog although it may also have a Qt parent. Deleting it here removes it
  // from the parent's children, so it is not deleted twice.
  std::unique_ptr<TEditorImportFieldsForm> dialog;
  if (iImport.TargetProperty() == "Table") {
    auto* d = new TEditorImportTableFieldsForm(iPrompt, parent);
    d->LoadImport(iImport);
    dialog.reset(d);
  } else if (iImport.TargetProperty() == "Tree") {
    auto* d = new TEditorImportTreeFieldsForm(iPrompt, parent);
    d->LoadImport(iImport);
    dialog.reset(d);
  } else {
    auto* d = new TEditorImportDimensionFieldsForm(iPrompt, parent);
    d->LoadImport(iImport);
    dialog.reset(d);
  }
  ShowImportDialog(*dialog);
  return dialog->result() == QDialog::Accepted;
}

void InstallImportEditors(widgets::TGuiRegistry& ioGui) {
  TIntImport::FieldsEditor() = ShowImportFieldsDialog;
  std::vector<widgets::TEditorRow> rows;
  // Matching rows are copied and registered only after the loop, since registering inside it could
  // change the list being walked. The copy keeps everything of the row except its Open function.
  for (const widgets::TEditorRow& row : ioGui.Editors())
    if (row.Editor.startsWith("TInspectorImport") && row.Editor.endsWith("Fields")) {
      widgets::TEditorRow r = row;
      r.Open = [](const widgets::TEditorCall& c) {
        // The cast gives null for a component that is not an import, and the dialog needs a prompt
        // to refer to. In either case the editor returns false without opening.
        auto* import = qobject_cast<TIntImport*>(c.Target.Component());
        return import && c.Prompt && ShowImportFieldsDialog(*import, *c.Prompt);
      };
      rows.push_back(std::move(r));
    }
  for (widgets::TEditorRow& r : rows) ioGui.RegisterEditor(std::move(r));
}

}  // namespace zelq::studio
