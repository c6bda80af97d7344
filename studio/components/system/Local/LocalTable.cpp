/*
 * Keeps an in-memory dataset whose columns come from its child field components. Opening turns the
 * field definitions into an empty column store and remembers them. Whatever may change a
 * definition only sets a flag; the next access through DatasetActive or DatasetTable compares the
 * definitions and closes the table if they differ. Record edits therefore go through DatasetActive
 * first, and changes in the middle rebuild the whole store.
 */
#include "LocalTable.h"

#include <QLocale>
#include <algorithm>

#include "LocalDialogs.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using model::LnStr;

bool TDatasetExportSource::IsNumber(int iColumn) const {
  const client::TFieldType t = FTable.Fields()[std::size_t(iColumn)].FieldType;
  return t == client::ftDouble || t == client::ftInteger || t == client::ftInt64;
}

// Null comes out as an empty view, so in text form it looks the same as an empty string.
std::string_view TDatasetExportSource::Text(int iRow, int iColumn, std::string& iScratch) const {
  if (FTable.IsNull(iRow, iColumn)) return {};
  return FTable.AsText(iRow, iColumn, iScratch);
}

// False for Null leaves oValue untouched, so an empty amount is not taken for 0.
bool TDatasetExportSource::Number(int iRow, int iColumn, double& oValue) const {
  if (FTable.IsNull(iRow, iColumn) || !IsNumber(iColumn)) return false;
  oValue = FTable.Number(iRow, iColumn);
  return true;
}

TIntLocalTable::TIntLocalTable(const model::TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}

std::vector<TLocalField*> TIntLocalTable::Fields() const {
  std::vector<TLocalField*> fields;
  for (model::TComponent* c : Children())
    if (auto* f = qobject_cast<TLocalField*>(c)) fields.push_back(f);
  return fields;
}

// Trims and ignores case, the same rule OpenDataset applies to duplicates: " key" finds "Key".
// Before opening, duplicates can exist; the first in field order wins.
TLocalField* TIntLocalTable::FindField(const QString& iFieldName) const {
  for (TLocalField* f : Fields())
    if (f->FieldName().trimmed().compare(iFieldName.trimmed(), Qt::CaseInsensitive) == 0) return f;
  return nullptr;
}

// Also the snapshot CheckFields compares: a changed name, class, size or order of the fields
// closes an open table, while other field properties do not.
std::vector<model::TDatasetField> TIntLocalTable::DatasetFields() const {
  std::vector<model::TDatasetField> list;
  for (TLocalField* f : Fields()) list.push_back({f->FieldName(), f->ClassName(), f->Size()});
  return list;
}

// Only marks the fields: Qt sends this event while an added child may still be under construction,
// too early to ask for its class or name.
void TIntLocalTable::childEvent(QChildEvent* iEvent) {
  FFieldsDirty = true;
  TComponent::childEvent(iEvent);
}

// Const because reads trigger it, hence the mutable members. Only the state at the time of access
// counts: a field renamed from Code to Key and back before the next read leaves the table open
// with its records.
void TIntLocalTable::CheckFields() const {
  if (!FActive || !FFieldsDirty) return;
  FFieldsDirty = false;
  if (DatasetFields() != FOpenFields) {
    FActive = false;
    FTable.Clear();
  }
}

bool TIntLocalTable::DatasetActive() const {
  CheckFields();
  return FActive;
}

const client::TCommandTable& TIntLocalTable::DatasetTable() const {
  CheckFields();
  return FTable;
}

// False with oError left as it was means the worksheet is being read; the other refusals set a
// message. An open table returns early and keeps its records.
bool TIntLocalTable::OpenDataset(QString& oError) {
  if (Reading()) return false;
  if (DatasetActive()) return true;
  // Built aside, so a refused field leaves the members as they were.
  client::TCommandTable table;
  QStringList names;
  for (TLocalField* f : Fields()) {
    const std::optional<client::TFieldType> type = f->StoredType();
    if (!type) {
      oError = LnStr("Field kind not supported.");
      return false;
    }
    const QString name = f->FieldName().trimmed();
    if (name.isEmpty()) {
      oError = LnStr("Name is empty.");
      return false;
    }
    if (names.contains(name, Qt::CaseInsensitive)) {
      oError = model::LnFormat("Field \"%S\" already exists.", {f->FieldName()});
      return false;
    }
    names << name;
    table.AddField({f->FieldName().toStdString(), *type});
  }
  FTable = std::move(table);
  // The snapshot must match the columns just built, or the next check would close the table and
  // drop its records.
  FOpenFields = DatasetFields();
  FActive = true;
  FFieldsDirty = false;
  return true;
}

void TIntLocalTable::CloseDataset() {
  FActive = false;
  FTable.Clear();
  FOpenFields.clear();
}

bool TIntLocalTable::Run() {
  QString error;
  if (OpenDataset(error)) return true;
  // Refused while the worksheet is read says nothing; any other refusal is shown as it is.
  if (!error.isEmpty()) model::ShowDataMessage(error);
  return false;
}

bool TIntLocalTable::AppendRecord(const client::TValueArray& iValues) {
  if (!DatasetActive()) return false;
  FTable.AddRecord(iValues);
  return true;
}

bool TIntLocalTable::InsertRecord() {
  if (!DatasetActive()) return false;
  FTable.AddRecord(client::TValueArray(std::size_t(FTable.FieldCount())));
  return true;
}

// Empty or blank text stores Null. A closed table or an index out of range gives false without a
// message; only an unreadable number sets oError.
bool TIntLocalTable::SetRecordText(int iRecord, int iField, const QString& iText, QString& oError) {
  if (!DatasetActive() || iRecord < 0 || iRecord >= FTable.RecordCount() || iField < 0 || iField >= FTable.FieldCount())
    return false;
  const QString text = iText.trimmed();
  client::TValue value;
  if (!text.isEmpty()) {
    switch (FTable.Fields()[std::size_t(iField)].FieldType) {
      case client::ftDouble:
      case client::ftInteger:
      case client::ftInt64: {
        // Typed as the designer's locale writes numbers, or in the exchange form.
        bool ok = false;
        double number = QLocale().toDouble(text, &ok);
        if (!ok) number = QLocale::c().toDouble(text, &ok);
        if (!ok) {
          oError = LnStr("Invalid number.");
          return false;
        }
        value = number;
        break;
      }
      // Any text but "True" (in any case) or "1" becomes false, "yes" included.
      case client::ftBoolean: value = text.compare("True", Qt::CaseInsensitive) == 0 || text == "1"; break;
      default: value = text.toStdString();
    }
  }
  FTable.SetValue(iRecord, iField, value);
  return true;
}

// Works on a copy of all records, so iChange can return false and leave the table unchanged. The
// cost grows with the whole table, not with the one record changed.
template <class F>
bool TIntLocalTable::Rewrite(F iChange) {
  if (!DatasetActive()) return false;
  std::vector<client::TValueArray> records(std::size_t(FTable.RecordCount()));
  for (int r = 0; r < FTable.RecordCount(); ++r) FTable.RecordValue(r, records[std::size_t(r)]);
  if (!iChange(records)) return false;
  FTable.AssignValues(records);
  return true;
}

bool TIntLocalTable::InsertRecord(int iIndex, const client::TValueArray& iValues) {
  return Rewrite([&](std::vector<client::TValueArray>& ioRecords) {
    // With 3 records, index 9 inserts at 3, behind the last, and -1 inserts at 0.
    const int at = std::clamp(iIndex, 0, int(ioRecords.size()));
    ioRecords.insert(ioRecords.begin() + at, iValues);
    return true;
  });
}

bool TIntLocalTable::ReplaceRecord(int iIndex, const client::TValueArray& iValues) {
  return Rewrite([&](std::vector<client::TValueArray>& ioRecords) {
    if (iIndex < 0 || iIndex >= int(ioRecords.size())) return false;
    ioRecords[std::size_t(iIndex)] = iValues;
    return true;
  });
}

bool TIntLocalTable::DeleteRecord(int iIndex) {
  return Rewrite([&](std::vector<client::TValueArray>& ioRecords) {
    if (iIndex < 0 || iIndex >= int(ioRecords.size())) return false;
    ioRecords.erase(ioRecords.begin() + iIndex);
    return true;
  });
}

// Appends to the records already here. Copying from itself is refused, as each added record would
// raise the count the loop runs to.
bool TIntLocalTable::CopyData(const model::IDataset& iSource, QString& oError) {
  if (&iSource == static_cast<model::IDataset*>(this)) return false;
  if (!iSource.DatasetActive()) {
    oError = LnStr("Dataset not active.");
    return false;
  }
  if (!OpenDataset(oError)) return false;
  const client::TCommandTable& source = iSource.DatasetTable();
  // For each column here, the source column of that name, or -1. With a source of Name and N and a
  // single column n here, this is {1}.
  std::vector<int> from;
  for (const client::TField& f : FTable.Fields()) from.push_back(source.FindIndex(f.Name));
  client::TValueArray values(from.size());
  for (int r = 0; r < source.RecordCount(); ++r) {
    for (std::size_t i = 0; i < from.size(); ++i) values[i] = from[i] < 0 ? client::TValue() : source.Value(r, from[i]);
    FTable.AddRecord(values);
  }
  return true;
}

bool TIntLocalTable::Export(bool iDialog, const QString& iFile) {
  // The save dialog can outlive the table, so the writer checks the guarded pointer before it
  // touches the table.
  QPointer<TIntLocalTable> self(this);
  auto write = [self](const QString& iName) {
    if (!self) return data::esUnknownKind;
    return data::ExportRows(TDatasetExportSource(self->DatasetTable()), iName, self->Name());
  };
  auto show = [](const QString& iMessage) { model::ShowDataMessage(iMessage); };
  if (iFile.isEmpty() && iDialog)
    return widgets::ExportWithSaveDialog(model::DataHost().Window, data::ExportKinds(data::erDataSet), Name(), write,
                                         show);
  if (iFile.isEmpty()) return false;
  const data::TExportStatus status = write(iFile);
  if (iDialog) widgets::ShowExportFailure(status, iFile, show);
  return status == data::esWritten;
}

bool TIntLocalTable::CopyFields(const model::IDataset& iSource) {
  model::TFrame* frame = model::TInspectorTarget(this).Frame();
  if (&iSource == static_cast<model::IDataset*>(this) || !frame) return false;
  // Fetched before anything is deleted or created, so the edits below work from a fixed list.
  const std::vector<model::TDatasetField> fields = iSource.DatasetFields();
  CloseDataset();
  model::TFrameEdit edit(*frame);
  // Fields() returns its own vector, so deleting components does not disturb the loop.
  for (TLocalField* f : Fields()) frame->DeleteComponent(f);
  for (const model::TDatasetField& f : fields) {
    const QString cls = FieldClassNames().contains(f.ClassName) ? f.ClassName : QString("TStringField");
    QString base = Name();
    // Component names take only ASCII letters and digits: field "Order No." in LocalTable gives
    // LocalTableOrderNo. The full name is kept in FieldName.
    for (QChar c : f.Name)
      if (c.isLetterOrNumber() && c.unicode() < 128) base += c;
    model::TComponent* field = frame->CreateComponent(cls, *this, base);
    if (!field) return false;
    frame->SetProperty(*field, "FieldName", f.Name);
    if (f.Size > 0) frame->SetProperty(*field, "Size", qlonglong(f.Size));
  }
  return true;
}

void TIntLocalTable::AfterDrop(model::IDesignHost& iHost, bool) { OpenEditor(iHost); }

bool TIntLocalTable::OpenEditor(model::IDesignHost& iHost) {
  if (!iHost.DesignMode()) return false;
  return ShowFieldsDialog(*this, iHost.Prompt());
}

}  // namespace zelq::studio
