#pragma once
// The worksheet's three imports from a dataset of the same worksheet (a query, a join, a memory
// table): TIntImportDimension (items), TIntImportTable (records), TIntImportTree (nodes). Each
// maps its targets to the dataset's fields (Fields, and the table's Dimensions: "target" TAB
// "field" a line) and, when run, writes the whole dataset into a transfer file in the server's
// repository (SET FILE under Temp), sends the server's import of that file and deletes the file
// whatever the outcome. The server reads only its repository, so the studio's connection may go
// to any host.
//
// The checks before a run (ImportChecks.h) show their message and send nothing. Requests go
// through the data host's runner, failures shown with the server's output. User-interface
// thread only.
#include "zelq/client/DatasetImportLines.h"
#include "zelq/model/Component.h"
#include "zelq/model/Dataset.h"
#include "zelq/model/Runnable.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

class TIntImport : public model::TComponent, public model::IRunnable {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IRunnable)
public:
  using TComponent::TComponent;
  // The checks, the transfer file, the import and the file's deletion; true when the server
  // answered the import with OK.
  bool Run() override;
  // The property that names the target ("Dimension", "Table", "Tree") and the message when it
  // is empty.
  virtual QString TargetProperty() const = 0;
  virtual QString NoTargetMessage() const = 0;
  // The import request for the dataset's field names and the transfer file.
  virtual client::TLines RequestLines(const std::vector<std::string>& iFields, const std::string& iFile) const = 0;
  // The mapping list of a property as lines.
  std::vector<client::TImportMapping> Mapping(const QString& iName) const;
  // The mapping lists the run checks against the dataset (the table's Dimensions are not).
  virtual QStringList CheckedMappings() const { return {"Fields"}; }

  // The designer: the target picker, the dataset (the only system dataset, else the picker),
  // then the fields dialog.
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  // The dataset picker; true when confirmed.
  bool DatasetReference();
  // The editor of the mapping lists (the fields dialog of the kind), set by the dialogs.
  static std::function<bool(TIntImport&, model::IUserPrompt&)>& FieldsEditor();
};

class TIntImportDimension : public TIntImport {
  Q_OBJECT
public:
  using TIntImport::TIntImport;
  void Init(model::IDesignHost& iHost) override;
  QString TargetProperty() const override { return "Dimension"; }
  QString NoTargetMessage() const override { return "No Dimension."; }
  client::TLines RequestLines(const std::vector<std::string>& iFields, const std::string& iFile) const override;
};

class TIntImportTable : public TIntImport {
  Q_OBJECT
public:
  using TIntImport::TIntImport;
  void Init(model::IDesignHost& iHost) override;
  QString TargetProperty() const override { return "Table"; }
  QString NoTargetMessage() const override { return "No Table."; }
  client::TLines RequestLines(const std::vector<std::string>& iFields, const std::string& iFile) const override;
  // Round is kept within -1 to 8.
  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

class TIntImportTree : public TIntImport {
  Q_OBJECT
public:
  using TIntImport::TIntImport;
  void Init(model::IDesignHost& iHost) override;
  QString TargetProperty() const override { return "Tree"; }
  QString NoTargetMessage() const override { return "No tree."; }
  client::TLines RequestLines(const std::vector<std::string>& iFields, const std::string& iFile) const override;
};

void AddImportKinds(widgets::TKindTable& ioTable);

// The import New Table makes for a server table it created from a dataset: a table import on
// the dataset's worksheet named "Import" and the dataset's name (made unique), its Init run,
// with the dataset, the table and the mappings of the new table's dimensions and fields (each
// fed by the dataset field of its name, or by the field after a tab), as one edit. Null outside a worksheet.
TIntImport* CreateTableImport(model::TComponent& iDataset, const QString& iTable, const QStringList& iDimensions,
                              const QStringList& iFields, model::IDesignHost& iHost);

}  // namespace zelq::studio
