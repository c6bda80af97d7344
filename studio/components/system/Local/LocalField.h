#pragma once
// A field definition of a memory table (TIntLocalTable): a child component of the table whose
// class is one of the class library's 34 field classes (TStringField, TIntegerField ...). One
// C++ class serves them all; the class row says which kind of values the field keeps. The
// worksheet file keeps a field as a child block of its table with its FieldName, Size and the
// other field rows; its position among the table's children is its Index.
//
// Nine classes (ADT, Aggregate, Array, DataSet, IDispatch, Interface, Object, Reference,
// Variant) are read and written but keep no values: a table holding one does not open ("Field
// kind not supported."), and the fields dialog does not create them. User-interface thread only.
#include <QStringList>
#include <optional>

#include "zelq/client/Value.h"
#include "zelq/model/Component.h"

namespace zelq::studio {

class TLocalField : public model::TComponent {
  Q_OBJECT
public:
  using TComponent::TComponent;
  QString FieldName() const { return Value("FieldName").toString(); }
  int Size() const { return int(Value("Size").toLongLong()); }
  // The value type the table keeps for the field; none for the kinds it cannot keep.
  std::optional<client::TFieldType> StoredType() const;
  bool SetValue(const QString& iName, const QVariant& iValue) override;
};

// The 34 field classes in alphabetical order, and the eight the fields dialog shows first.
const QStringList& FieldClassNames();
const QStringList& CommonFieldClassNames();
// "Float" for TFloatField: without the leading "T" and the trailing "Field".
QString FieldKindName(const QString& iClassName);
// The value type of a class, none for the nine it cannot keep (and for other names).
std::optional<client::TFieldType> FieldClassType(const QString& iClassName);
// The size a new field of the class gets (a text's characters; 0 where there is none).
int DefaultFieldSize(const QString& iClassName);

}  // namespace zelq::studio
