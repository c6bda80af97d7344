#pragma once
// What the pickers ask of the components they serve beyond their properties, one small
// interface each, found with qobject_cast: a data component that takes picked fields, a data set that names its fields,
// a spreadsheet that names its defined names. A component without the interface gets empty lists and nothing added.
// User-interface thread only.
#include <QObject>
#include <QString>
#include <QStringList>

namespace zelq::model {

class TComponent;

// A data component that the field picker gives fields: the kind word of the field ("fkDimension",
// "fkDouble", "fkString"), its calculation ("fcSum"), the field's name and a caption (empty for
// the field's own). Each class takes them its way: columns, rows, series, values.
class IFieldTarget {
public:
  virtual ~IFieldTarget() = default;
  virtual void AddField(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) {
    AddColumn(iKind, iCalc, iField, iCaption);
  }
  virtual void AddColumn(const QString&, const QString&, const QString&, const QString&) {}
  virtual void AddRow(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) {
    AddColumn(iKind, iCalc, iField, iCaption);
  }
  virtual void AddValue(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) {
    AddColumn(iKind, iCalc, iField, iCaption);
  }
  // A spark grid: a dimension becomes a column, a number a spark value.
  virtual void AddColumnOrValue(const QString& iKind, const QString& iField, const QString& iCaption) {
    AddColumn(iKind, "fcSum", iField, iCaption);
  }
  // Runs the component's request (its Connect); false when it failed (the component stays
  // inactive). Named apart so that it does not clash with the component's own Connect.
  virtual bool ConnectPicked() = 0;
};

// A data set component (a query, a memory table, a text list) and the names of its fields.
class IDatasetFields {
public:
  virtual ~IDatasetFields() = default;
  virtual QStringList DatasetFieldNames() const = 0;
};

// A spreadsheet and the captions of its defined names, in the document's order.
class IDefinedNames {
public:
  virtual ~IDefinedNames() = default;
  virtual QStringList DefinedNames() const = 0;
};

}  // namespace zelq::model

Q_DECLARE_INTERFACE(zelq::model::IFieldTarget, "zelq.model.IFieldTarget")
Q_DECLARE_INTERFACE(zelq::model::IDatasetFields, "zelq.model.IDatasetFields")
Q_DECLARE_INTERFACE(zelq::model::IDefinedNames, "zelq.model.IDefinedNames")
