#pragma once
// The memory table TIntLocalTable: a dataset the designer defines field by field (its TLocalField
// children, made in the "Fields" dialog) whose records live only in the studio, one column store
// (client::TCommandTable) for all of them. Grids, the imports and the preview read it as any
// dataset (IDataset); scripts and the run dispatch open it (IRunnable).
//
// The worksheet file keeps the fields and the sort settings, never the records: a reopened
// worksheet has the table closed and empty. Opening while the worksheet is read does nothing.
// A change of the field definitions while the table is open closes it (its records no longer
// fit). User-interface thread only.
#include <vector>

#include "Command/EditableDataset.h"
#include "LocalField.h"
#include "zelq/client/CommandTable.h"
#include "zelq/data/Export.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/Dataset.h"
#include "zelq/model/Runnable.h"

namespace zelq::studio {

// The records of a dataset as an export reads them: its fields as columns, numbers where the
// field keeps numbers.
class TDatasetExportSource : public data::IExportSource {
public:
  explicit TDatasetExportSource(const client::TCommandTable& iTable) : FTable(iTable) {}
  int ColumnCount() const override { return FTable.FieldCount(); }
  std::string Header(int iColumn) const override { return FTable.Fields()[std::size_t(iColumn)].Name; }
  bool IsNumber(int iColumn) const override;
  int RowCount() const override { return FTable.RecordCount(); }
  data::TExportRowKind RowKind(int) const override { return data::erData; }
  int RowLevel(int) const override { return 1; }
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override;
  bool Number(int iRow, int iColumn, double& oValue) const override;

private:
  const client::TCommandTable& FTable;
};

class TIntLocalTable : public model::TComponent,
                       public model::IDataset,
                       public model::IRunnable,
                       public model::IExportable,
                       public IEditableDataset {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDataset zelq::model::IRunnable zelq::model::IExportable zelq::studio::IEditableDataset)
public:
  TIntLocalTable(const model::TComponentClass& iClass, QObject* iParent);

  // The field definitions in their order.
  std::vector<TLocalField*> Fields() const;
  TLocalField* FindField(const QString& iFieldName) const;

  // ---- IDataset ----
  bool DatasetActive() const override;
  bool OpenDataset(QString& oError) override;
  void CloseDataset() override;
  std::vector<model::TDatasetField> DatasetFields() const override;
  const client::TCommandTable& DatasetTable() const override;

  // Opens the table (an open table keeps its records); false when it is not open then, the
  // reason shown through the data host's prompt.
  bool Run() override;
  // ---- IEditableDataset: the preview's edits ----
  bool InsertRecord() override;
  bool DeleteRecord(int iRecord) override;
  bool SetRecordText(int iRecord, int iField, const QString& iText, QString& oError) override;

  // Appends a record of values in field order (converted to each field's kind); false while
  // the table is closed.
  bool AppendRecord(const client::TValueArray& iValues);
  // A record of values in field order at iIndex (clamped to the records), the one there and
  // those behind it moved down; its values in place of those of record iIndex; the record
  // removed. False while the table is closed or, but for the insert, for an index out of range.
  bool InsertRecord(int iIndex, const client::TValueArray& iValues);
  bool ReplaceRecord(int iIndex, const client::TValueArray& iValues);
  // The records of another dataset into this one, by field name (fields it lacks stay Null);
  // the table is opened first. False for itself, a closed source or when it does not open.
  bool CopyData(const model::IDataset& iSource, QString& oError);
  // Another dataset's field definitions in place of this one's (its class where it names one of
  // the field classes, else a text field), through the worksheet's edit API as one step; the
  // table is closed. False for itself or outside a worksheet.
  bool CopyFields(const model::IDataset& iSource);

  // The records (.xlsx, .txt, .csv, .xml, .html): into iFile, or where the save dialog says when
  // iDialog and iFile is empty; a failure is shown when iDialog.
  bool Export(bool iDialog, const QString& iFile);
  void ExportWithDialog() override { Export(true, {}); }

  // The designer: the "Fields" dialog after a drop.
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  // A field definition changed (its name, size ...): the open table checks its fields again.
  void FieldChanged() { FFieldsDirty = true; }

protected:
  void childEvent(QChildEvent* iEvent) override;

private:
  // The definitions as they were when the table opened, to notice a change.
  std::vector<model::TDatasetField> FOpenFields;
  mutable client::TCommandTable FTable;
  mutable bool FActive = false;
  // Set by what may change the definitions, so that an append does not compare them each time.
  mutable bool FFieldsDirty = false;
  void CheckFields() const;
  // Rebuilds the records with iChange applied to their values: the column store has no room
  // for a record between others.
  template <class F>
  bool Rewrite(F iChange);
};

}  // namespace zelq::studio
