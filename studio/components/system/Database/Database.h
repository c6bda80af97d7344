#pragma once
// The worksheet's external database components. TIntADODatabase holds one connection (its own
// worker thread, SqlConnection.h) and lists the database's tables and columns for the designer;
// TIntADOQuery runs the SQL of its Text, TIntADOJoin the SQL the join editor built into its
// Text (the join definition beside it is the editor's alone); TIntADOCommand executes a
// statement that returns no rows. Queries and joins are datasets (model::IDataset) for grids,
// imports, the preview and New Table; all four run through the run dispatch (model::IRunnable).
//
// Replacements never enter the SQL: each name of Replaces found outside quotes, brackets and
// comments becomes a bound parameter with its value. The connection text carries no password;
// one typed into it moves to Password, which the file keeps in its hidden form only.
// Queries, joins and commands name their connection (Connection, stored by name; Database in
// the inspector). Errors of the database are shown as its driver words them, not translated.
// User-interface thread only.
#include <QStringList>
#include <functional>
#include <memory>

#include "SqlConnection.h"
#include "zelq/model/Component.h"
#include "zelq/model/Dataset.h"
#include "zelq/model/Runnable.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

inline constexpr const char* kADODatabaseIntOptions = "ioActive,ioObject,ioObjectRun,ioSystem";
inline constexpr const char* kADOQueryIntOptions =
    "ioActive,ioObject,ioObjectRun,ioObjectPreview,ioObjectNewTable,ioSystem";
inline constexpr const char* kADOCommandIntOptions = "ioObject,ioObjectRun,ioSystem";

class TIntADODatabase : public model::TComponent, public model::IRunnable {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IRunnable)
public:
  TIntADODatabase(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntADODatabase() override;

  bool Active() const { return FConnection->IsOpen(); }
  // Connects or disconnects; a failure is shown and leaves it disconnected.
  void SetActive(bool iActive);
  // Connects; whether it is connected then.
  bool Run() override;
  // The connection text's failure or the driver's, without showing it.
  bool Connect(QString& oError);

  // Empty while disconnected (nothing connects here); a failure is shown.
  QStringList SchemaTableNames(bool iSystem);
  QStringList SchemaFieldNames(const QString& iTable);

  TSqlConnection& Connection() { return *FConnection; }

  // A connection text holding a password keeps it in Password instead; a changed text
  // disconnects.
  bool SetValue(const QString& iName, const QVariant& iValue) override;

  // The connection string dialog after a drop, and the inspector's editor of ConnectionString.
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool EditConnectionString();

private:
  std::unique_ptr<TSqlConnection> FConnection;
};

// What a query and a join share: the dataset read from their Text.
class TIntADODataset : public model::TComponent, public model::IDataset, public model::IRunnable {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDataset zelq::model::IRunnable)
public:
  TIntADODataset(const model::TComponentClass& iClass, QObject* iParent);

  // The connection it names, null when none of that name is in its worksheet.
  TIntADODatabase* Database() const;
  // The statement that opening runs: Text with the replacements as parameters.
  TSqlStatement Statement() const;

  // ---- IDataset ----
  bool DatasetActive() const override { return FActive; }
  // Connects its database when needed; nothing while the worksheet is read.
  bool OpenDataset(QString& oError) override;
  void CloseDataset() override;
  std::vector<model::TDatasetField> DatasetFields() const override { return FResult.Fields; }
  const client::TCommandTable& DatasetTable() const override { return FResult.Table; }

  // Closes and opens again, so that Text and Replaces apply as they are now; a failure is shown.
  bool Run() override;
  // The records as a file: tab-separated UTF-8 with a header for ".txt" and ".csv". With
  // iDialog a save dialog asks for the file first. False when nothing was written.
  bool Export(bool iDialog, const QString& iFile);

  // Another Text closes the dataset.
  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;

signals:
  void ActiveChanged();

private:
  TSqlResult FResult;
  bool FActive = false;
};

class TIntADOQuery : public TIntADODataset {
  Q_OBJECT
public:
  using TIntADODataset::TIntADODataset;
};

class TIntADOJoin : public TIntADODataset {
  Q_OBJECT
public:
  using TIntADODataset::TIntADODataset;
};

class TIntADOCommand : public model::TComponent, public model::IRunnable {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IRunnable)
public:
  TIntADOCommand(const model::TComponentClass& iClass, QObject* iParent);
  TIntADODatabase* Database() const;
  TSqlStatement Statement() const;
  // Executes the statement; a failure is shown (false).
  bool Run() override;
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
};

// The worksheet's only connection component, null when it has none or several.
TIntADODatabase* FindADODatabase(const model::TComponent* iComponent);

// The designer's editors the components open (the dialogs install them): the connection string
// dialog, the SQL text dialog of a query or command and the join editor. Each returns whether it
// ended with OK. Without one installed nothing opens.
struct TDatabaseEditors {
  std::function<bool(TIntADODatabase&)> ConnectionString;
  std::function<bool(model::TComponent&)> Text;
  std::function<bool(TIntADOJoin&)> Join;
  // The ADO database picker; true when a connection was chosen.
  std::function<bool(model::TComponent&)> DatabaseReference;
};
TDatabaseEditors& DatabaseEditors();

widgets::TKindDescriptor ADODatabaseKind(const widgets::TKindTable& iTable);
widgets::TKindDescriptor ADOQueryKind(const widgets::TKindTable& iTable);
widgets::TKindDescriptor ADOJoinKind(const widgets::TKindTable& iTable);
widgets::TKindDescriptor ADOCommandKind(const widgets::TKindTable& iTable);

}  // namespace zelq::studio
