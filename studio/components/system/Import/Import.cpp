/*
 * Moves a worksheet dataset into a server dimension, table or tree, and registers the three
 * component kinds that do it. The base class owns the whole run and the designer steps; a derived
 * class supplies its target property, the message for an empty one and the request lines built
 * from its own properties. After a drop, control goes from the target picker to the dataset and
 * then to the fields dialog, which is reached only through the function stored in FieldsEditor.
 * CreateTableImport builds a fully mapped table import without opening a dialog.
 */
#include "Import.h"

#include <QApplication>

#include "Command/Command.h"
#include "ImportChecks.h"
#include "Local/LocalKinds.h"
#include "zelq/client/Requests.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/pickers/PickerWindows.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

std::string Std(const QString& iText) { return iText.toStdString(); }

// The target property is part of the form's name: "Table" gives "TEditorTableReferenceForm". A new
// kind of import therefore needs a picker registered under a name of this pattern.
QString PickerOf(const TIntImport& iImport) { return "TEditor" + iImport.TargetProperty() + "ReferenceForm"; }

}  // namespace

std::vector<client::TImportMapping> TIntImport::Mapping(const QString& iName) const {
  std::vector<std::string> lines;
  for (const QString& l : Value(iName).toStringList()) lines.push_back(Std(l));
  return client::ParseImportMapping(lines);
}

// Target, dataset and mapped fields are checked in this order, and each failure returns before a
// request is built. From the transfer on there is no early return, so that the deletion at the end
// is reached whether or not the requests succeed.
bool TIntImport::Run() {
  if (Value(TargetProperty()).toString().trimmed().isEmpty()) {
    ShowDataMessage(LnStr(NoTargetMessage()));
    return false;
  }
  IDataset* dataset = nullptr;
  if (!FindImportDataset(*this, Value("Dataset").toString(), dataset)) return false;
  for (const QString& mapping : CheckedMappings())
    if (!CheckImportFields(Value(mapping).toStringList(), *dataset)) return false;
  // The file's columns and the mapping's column numbers come from the same table.
  const client::TCommandTable& table = dataset->DatasetTable();
  std::vector<std::string> fields;
  for (const client::TField& f : table.Fields()) fields.push_back(f.Name);
  // A new GUID text for each run gives the transfer file its own name, so two runs do not write to
  // the same file.
  const std::string file = client::TransferFileName(client::NewGUIDText());
  client::TCommand transfer = DataCommand();
  transfer.Input() = client::TransferFileRequest(file, table);
  // The import is sent only when the transfer succeeded. From then on ok holds the import's
  // result, so a failed transfer and a failed import both end in false.
  bool ok = RunDataRequest(transfer, true, this);
  if (ok) {
    client::TCommand import = DataCommand();
    import.Input() = RequestLines(fields, file);
    ok = RunDataRequest(import, true, this);
  }
  // Whatever came of it, the repository keeps no transfer file.
  client::TCommand remove = DataCommand();
  // The result of this request is not used: a failed deletion does not turn a successful import
  // into a failed run.
  remove.Input() = client::DeleteFilesRequest({file});
  RunDataRequest(remove, false, this);
  return ok;
}

// The static is returned by reference so that InstallImportEditors can assign it. Until then it is
// empty, and calling an empty std::function throws, which is why OpenEditor tests it first.
std::function<bool(TIntImport&, IUserPrompt&)>& TIntImport::FieldsEditor() {
  static std::function<bool(TIntImport&, IUserPrompt&)> editor;
  return editor;
}

bool TIntImport::DatasetReference() {
  return pickers::OpenPickerWindow(pickers::dpStudio, "TEditorDatasetReferenceForm", *this,
                                   QApplication::activeWindow());
}

// Each step depends on the one before: a cancelled target picker or a target still empty ends the
// sequence, and the dataset is left as it was.
void TIntImport::AfterDrop(IDesignHost& iHost, bool) {
  if (!pickers::OpenPickerWindow(pickers::dpStudio, PickerOf(*this), *this, QApplication::activeWindow())) return;
  if (Value(TargetProperty()).toString().trimmed().isEmpty()) return;
  TFrame* frame = TInspectorTarget(this).Frame();
  // With exactly one system dataset its name replaces whatever Dataset held. With none or several
  // the name is empty, Dataset stays as it is, and the picker opens only if that is blank.
  const QString only = FindSystemDatasetName(*this);
  if (frame && !only.isEmpty()) frame->SetProperty(*this, "Dataset", only);
  if (Value("Dataset").toString().trimmed().isEmpty()) DatasetReference();
  // The property is read again because the picker may have been cancelled. Without a dataset the
  // fields dialog would have no fields to offer.
  if (!Value("Dataset").toString().trimmed().isEmpty()) OpenEditor(iHost);
}

bool TIntImport::OpenEditor(IDesignHost& iHost) {
  // The order matters: the design mode and the presence of an editor are tested before the call,
  // and either one missing gives false without a message.
  return iHost.DesignMode() && FieldsEditor() && FieldsEditor()(*this, iHost.Prompt());
}

// The translated word is stored as the property's value, so a later change of language does not
// alter the EmptyItem of an existing import.
void TIntImportDimension::Init(IDesignHost&) { SetValue("EmptyItem", LnStr("Empty")); }
void TIntImportTable::Init(IDesignHost&) { SetValue("EmptyItem", LnStr("Empty")); }
void TIntImportTree::Init(IDesignHost&) { SetValue("Top", "<Top>"); }

// The three RequestLines only copy properties into the client's structure. The client library
// builds the request, and it needs iFields in the column order of the transferred table, as Run
// passes them.
client::TLines TIntImportDimension::RequestLines(const std::vector<std::string>& iFields,
                                                 const std::string& iFile) const {
  client::TDimensionImport d;
  d.Adjust = Value("Adjust").toBool();
  d.Clear = Value("Clear").toBool();
  d.Dimension = Std(Value("Dimension").toString());
  d.EmptyItem = Std(Value("EmptyItem").toString());
  d.Fields = Mapping("Fields");
  return client::ImportDimensionLines(d, iFields, iFile);
}

client::TLines TIntImportTable::RequestLines(const std::vector<std::string>& iFields, const std::string& iFile) const {
  client::TTableImport t;
  t.AddNumbers = Value("AddNumbers").toBool();
  t.Adjust = Value("Adjust").toBool();
  t.Clear = Value("Clear").toBool();
  t.CreateItems = Value("CreateItems").toBool();
  t.Table = Std(Value("Table").toString());
  t.EmptyItem = Std(Value("EmptyItem").toString());
  // SetValue clamps Round before storing it, so the narrowing to int works on a small number.
  t.Round = int(Value("Round").toLongLong());
  t.Dimensions = Mapping("Dimensions");
  t.Fields = Mapping("Fields");
  return client::ImportTableLines(t, iFields, iFile);
}

// Clamping here covers each caller that sets the property by name. A 12 is stored as 8 and a -5 as
// -1; a value that is no number converts to 0 and is stored as 0.
bool TIntImportTable::SetValue(const QString& iName, const QVariant& iValue) {
  if (iName == "Round") return TIntImport::SetValue(iName, qlonglong(client::ClampImportRound(iValue.toLongLong())));
  return TIntImport::SetValue(iName, iValue);
}

client::TLines TIntImportTree::RequestLines(const std::vector<std::string>& iFields, const std::string& iFile) const {
  client::TTreeImport t;
  t.Adjust = Value("Adjust").toBool();
  t.CreateItems = Value("CreateItems").toBool();
  t.EditItems = Value("EditItems").toBool();
  t.IgnoreErrors = Value("IgnoreErrors").toBool();
  t.Tree = Std(Value("Tree").toString());
  t.Top = Std(Value("Top").toString());
  t.Fields = Mapping("Fields");
  return client::ImportTreeLines(t, iFields, iFile);
}

TIntImport* CreateTableImport(TComponent& iDataset, const QString& iTable, const QStringList& iDimensions,
                              const QStringList& iFields, IDesignHost& iHost) {
  TFrame* frame = TInspectorTarget(&iDataset).Frame();
  if (!frame) return nullptr;
  // A plain name is mapped to the field of the same name: "Amount" becomes "Amount" TAB "Amount".
  // An entry that already has a tab, such as "Amount" TAB "Total", is kept.
  auto lines = [](const QStringList& iNames) {
    QStringList list;
    for (const QString& n : iNames) list << (n.contains('\t') ? n : n + "\t" + n);
    return list;
  };
  // The edit must exist before the component is created and lasts until the function returns; that
  // way the creation and the four properties belong to one edit.
  TFrameEdit edit(*frame);
  auto* import =
      qobject_cast<TIntImport*>(frame->CreateComponent("TIntImportTable", *frame, "Import" + iDataset.Name()));
  if (!import) return nullptr;
  import->Init(iHost);
  frame->SetProperty(*import, "Dataset", iDataset.Name());
  frame->SetProperty(*import, "Table", iTable);
  frame->SetProperty(*import, "Dimensions", lines(iDimensions));
  frame->SetProperty(*import, "Fields", lines(iFields));
  return import;
}

namespace {

constexpr const char* kImportOptions = "ioObject,ioObjectRun,ioSystem";

// The properties the three kinds share. Callers append their own, so these come first in each
// list.
std::vector<TPropertyInfo> Head() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, {IntegerProperty("Tag"), MainColorProperty()});
  return p;
}

// Starts from the catalogue's entry for iClass and replaces its options, properties and factory.
// The list column is filled in only where the catalogue has none. TKind must be constructible from
// the class and a parent.
template <class TKind>
void AddImportKind(widgets::TKindTable& ioTable, const QString& iClass, std::vector<TPropertyInfo> iProperties) {
  TComponentClass c = widgets::CatalogueClass(ioTable, widgets::prStudio, iClass);
  c.IntOptions = kImportOptions;
  c.Properties = std::move(iProperties);
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TKind(cls, p); };
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn(iClass);
  ioTable.Add(widgets::ProgramRow(ioTable, widgets::prStudio, std::move(c), MakeNonVisualView));
}

}  // namespace

// The names given here are the keys that RequestLines, TargetProperty and the dialogs use with
// Value and SetProperty, so a renamed property must be changed in all of them. The second argument
// is the default: Adjust starts as true, for example, and Round as -1.
void AddImportKinds(widgets::TKindTable& ioTable) {
  std::vector<TPropertyInfo> dimension = Head();
  Append(dimension, {StringProperty("Dimension"), StringProperty("Dataset"), StringsProperty("Fields"),
                     BoolProperty("Adjust", true), BoolProperty("Clear"), StringProperty("EmptyItem")});
  AddImportKind<TIntImportDimension>(ioTable, "TIntImportDimension", std::move(dimension));
  std::vector<TPropertyInfo> table = Head();
  Append(table,
         {StringProperty("Table"), StringProperty("Dataset"), StringsProperty("Dimensions"), StringsProperty("Fields"),
          BoolProperty("AddNumbers"), BoolProperty("Adjust", true), BoolProperty("Clear"),
          BoolProperty("CreateItems", true), StringProperty("EmptyItem"), IntegerProperty("Round", -1)});
  AddImportKind<TIntImportTable>(ioTable, "TIntImportTable", std::move(table));
  std::vector<TPropertyInfo> tree = Head();
  Append(tree, {StringProperty("Tree"), StringProperty("Dataset"), StringsProperty("Fields"),
                BoolProperty("Adjust", true), BoolProperty("CreateItems", true), BoolProperty("EditItems"),
                BoolProperty("IgnoreErrors"), StringProperty("Top")});
  AddImportKind<TIntImportTree>(ioTable, "TIntImportTree", std::move(tree));
}

}  // namespace zelq::studio
