#pragma once
// The worksheet component object model shared by the studio and the presenter (Qt Core only).
//
// A component class is described by a TComponentClass: its name, its stored-property table (in
// the order the writer follows: the inherited base vocabulary first, then the class's own) and
// its factory. Each program registers its own classes in its own TClassRegistry; classes of the
// same name in the two programs share the base vocabulary, not their tables.
//
// A TComponent holds the values of its class's properties. Its QObject parent is the component
// that holds it (grid, page, frame); the frame at the root owns the whole tree. Everything here
// runs on the user-interface thread.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zelq::model {

enum TPropKind {
  pkInteger,     // qlonglong
  pkFloat,       // double
  pkBool,        // bool
  pkIdent,       // QString: an enumeration value such as alClient
  pkSet,         // QStringList: [fsBold, fsItalic]
  pkString,      // QString
  pkStrings,     // QStringList, written as <Name>.Strings = ( ... )
  pkCollection,  // QVariantList of QVariantMap, the items' properties by name
  pkReference,   // QString: the name of another component of the worksheet
  pkBinary,      // QByteArray
};

struct TPropertyInfo {
  QString Name;  // a dotted path for nested objects: Font.Style
  TPropKind Kind = pkString;
  QVariant Default;                 // the value that is not written; invalid: the kind's empty value
  bool NoDefault = false;           // always written
  QStringList Values;               // pkIdent and pkSet: the accepted identifiers (empty: any)
  std::vector<TPropertyInfo> Item;  // pkCollection: the properties of one item
};

class TComponent;
class TClassRegistry;

struct TComponentClass {
  QString ClassName;
  QString Caption;     // the kind's caption in lists
  QString IntOptions;  // the capability words, never stored
  std::vector<TPropertyInfo> Properties;
  std::function<TComponent*(const TComponentClass&, QObject*)> Create;
  bool Container = false;  // holds other components (grid, panel, page)

  const TPropertyInfo* Find(const QString& iName) const;
};

class TClassRegistry {
public:
  // The class's table is kept by the registry; a second class of the same name replaces the first.
  void Register(TComponentClass iClass);
  const TComponentClass* Find(const QString& iClassName) const;  // exact name
  QStringList ClassNames() const;

private:
  std::vector<std::unique_ptr<TComponentClass>> FClasses;
};

// The empty value of a kind, and whether a value equals it.
QVariant EmptyValue(TPropKind iKind);
QVariant DefaultOf(const TPropertyInfo& iInfo);

class TComponent : public QObject {
  Q_OBJECT
public:
  TComponent(const TComponentClass& iClass, QObject* iParent);

  const TComponentClass& Class() const { return *FClass; }
  QString ClassName() const { return FClass->ClassName; }
  QString Name() const { return objectName(); }
  void SetName(const QString& iName) { setObjectName(iName); }
  QString IntOptions() const { return FClass->IntOptions; }
  // "io" + iOption occurs in IntOptions (a substring test: Edit is found in ioEditPaste).
  bool HasIntOption(const QString& iOption) const;

  // The value of a property of the class; its default when never set; invalid for other names.
  QVariant Value(const QString& iName) const;
  // False for a name the class does not declare or a value of the wrong kind.
  virtual bool SetValue(const QString& iName, const QVariant& iValue);
  bool IsDefault(const QString& iName) const;
  // Every property back to its default.
  void ResetValues() { FValues.clear(); }

  // The components this one holds, in order.
  std::vector<TComponent*> Children() const;
  TComponent* ParentComponent() const { return qobject_cast<TComponent*>(parent()); }
  // This component and everything below it, depth first, in order.
  std::vector<TComponent*> Tree();
  // The component of that name below this one (not this one), letters compared without case.
  TComponent* FindComponent(const QString& iName) const;

signals:
  void Changed(const QString& iProperty);

private:
  const TComponentClass* FClass;
  std::map<QString, QVariant> FValues;
};

// A name no component of iRoot's tree bears: iBase without its trailing digits (or, when
// nothing is left, the class name without "TInt" — or without its first character when it
// begins with "TInteger" or not with "TInt"), then that base followed by 1, 2, ...
QString UniqueComponentNameFrom(const TComponent* iRoot, const QString& iClassName, const QString& iBase,
                                const TComponent* iSelf = nullptr);
bool IsIdentifier(const QString& iText);

}  // namespace zelq::model
