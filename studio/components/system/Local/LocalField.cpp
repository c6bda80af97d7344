/*
 * Answers from a single table of class rows which value type and default size each field class
 * has. The lookups share Find, and a name outside the table gets the same answer as a class that
 * keeps no values: no type and size 0. A field component asks with its own class name, and tells
 * its parent table about each property change that was accepted.
 */
#include "LocalField.h"

#include "LocalTable.h"

namespace zelq::studio {

namespace {

// An empty Type marks a class that can be read and written but keeps no values. Rows that give no
// Size have 0.
struct TFieldClass {
  const char* Name;
  std::optional<client::TFieldType> Type;
  int Size = 0;
};

// Dates and times are kept as their exchange texts ("YYYY-MM-DD", "HH:NN:SS"), bytes as the
// text they were given.
const TFieldClass kClasses[] = {
    {"TADTField", std::nullopt},
    {"TAggregateField", std::nullopt},
    {"TArrayField", std::nullopt},
    {"TAutoIncField", client::ftInteger},
    {"TBCDField", client::ftDouble},
    {"TBinaryField", client::ftString},
    {"TBlobField", client::ftString},
    {"TBooleanField", client::ftBoolean},
    {"TBytesField", client::ftString, 16},
    {"TCurrencyField", client::ftDouble},
    {"TDataSetField", std::nullopt},
    {"TDateField", client::ftString},
    {"TDateTimeField", client::ftString},
    {"TFloatField", client::ftDouble},
    {"TFMTBCDField", client::ftDouble},
    {"TGraphicField", client::ftString},
    {"TGuidField", client::ftString, 38},
    {"TIDispatchField", std::nullopt},
    {"TIntegerField", client::ftInteger},
    {"TInterfaceField", std::nullopt},
    {"TLargeintField", client::ftInt64},
    {"TMemoField", client::ftString},
    {"TNumericField", client::ftDouble},
    {"TObjectField", std::nullopt},
    {"TReferenceField", std::nullopt},
    {"TSmallintField", client::ftInteger},
    {"TSQLTimeStampField", client::ftString},
    {"TStringField", client::ftString, 20},
    {"TTimeField", client::ftString},
    {"TVarBytesField", client::ftString, 16},
    {"TVariantField", std::nullopt},
    {"TWideMemoField", client::ftString},
    {"TWideStringField", client::ftString, 20},
    {"TWordField", client::ftInteger},
};

// The match is exact, including case. The pointer leads into the constant table and so stays
// valid; null means an unknown name.
const TFieldClass* Find(const QString& iClassName) {
  for (const TFieldClass& c : kClasses)
    if (iClassName == QLatin1String(c.Name)) return &c;
  return nullptr;
}

}  // namespace

const QStringList& FieldClassNames() {
  // Built on the first call and kept, so the returned reference stays valid. The order is that of
  // the rows above.
  static const QStringList names = [] {
    QStringList list;
    for (const TFieldClass& c : kClasses) list << c.Name;
    return list;
  }();
  return names;
}

const QStringList& CommonFieldClassNames() {
  static const QStringList names = {"TBooleanField", "TCurrencyField", "TDateField",   "TDateTimeField",
                                    "TFloatField",   "TIntegerField",  "TStringField", "TTimeField"};
  return names;
}

QString FieldKindName(const QString& iClassName) {
  QString kind = iClassName;
  // Each end is cut on its own: "TSQLTimeStampField" gives "SQLTimeStamp", and a name lacking the
  // "T" or the "Field" keeps its other part.
  if (kind.startsWith('T')) kind.remove(0, 1);
  if (kind.endsWith("Field")) kind.chop(5);
  return kind;
}

std::optional<client::TFieldType> FieldClassType(const QString& iClassName) {
  const TFieldClass* c = Find(iClassName);
  return c ? c->Type : std::nullopt;
}

int DefaultFieldSize(const QString& iClassName) {
  const TFieldClass* c = Find(iClassName);
  return c ? c->Size : 0;
}

std::optional<client::TFieldType> TLocalField::StoredType() const { return FieldClassType(ClassName()); }

bool TLocalField::SetValue(const QString& iName, const QVariant& iValue) {
  // The base class decides first, so a refused value does not disturb the table. A field whose
  // parent is no memory table just takes the value.
  if (!TComponent::SetValue(iName, iValue)) return false;
  if (auto* table = qobject_cast<TIntLocalTable*>(parent())) table->FieldChanged();
  return true;
}

}  // namespace zelq::studio
