#pragma once
// A dataset: a non-visual component whose records live in the studio (an external database's
// query or join, a memory table, a text list). Grids, the imports, the dataset preview and New
// Table read every one of them through this interface, so none of them knows the classes.
//
// The records are one result table (client::TCommandTable): a value per cell without a variant,
// the same table the server's replies fill, so a query of a million rows costs little more than
// its values. Each field also keeps the class name of its kind ("TStringField", "TIntegerField",
// "TFloatField" ...), which the field dialogs and New Table show and which decides the server type
// an import writes. Found with qobject_cast; user-interface thread only.
#include <QString>
#include <QtPlugin>
#include <vector>

#include "zelq/client/CommandTable.h"

namespace zelq::model {

class TComponent;

struct TDatasetField {
  QString Name;
  QString ClassName;  // the kind: "TStringField", "TIntegerField", "TFloatField", "TDateTimeField" ...
  int Size = 0;       // characters of a text field, 0 otherwise
  bool operator==(const TDatasetField&) const = default;
};

class IDataset {
public:
  virtual ~IDataset() = default;
  virtual bool DatasetActive() const = 0;
  // Opens (runs the query, fills the memory table from its source ...). False with the message
  // the user is shown in oError; the dataset stays inactive then.
  virtual bool OpenDataset(QString& oError) = 0;
  virtual void CloseDataset() = 0;
  // In the table's field order; empty while inactive unless the dataset keeps its fields (a
  // memory table's defined fields).
  virtual std::vector<TDatasetField> DatasetFields() const = 0;
  // The records; an empty table while inactive.
  virtual const client::TCommandTable& DatasetTable() const = 0;
};

// The component as a dataset, or null.
IDataset* DatasetOf(TComponent* iComponent);
const IDataset* DatasetOf(const TComponent* iComponent);

}  // namespace zelq::model

Q_DECLARE_INTERFACE(zelq::model::IDataset, "zelq.model.IDataset")
