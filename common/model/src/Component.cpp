/*
 * Keeps the known component classes in a registry and lets components hold property values as
 * their class describes them. A value being set is looked up by name in the class, brought to its
 * kind by NormalisedValue, then given to the row's own setter or stored in FValues, and Changed
 * follows. Reading takes the row's getter first, then the stored value, then the default. The
 * component tree is the QObject child tree, and component names are compared in it without regard
 * to case.
 */
#include "zelq/model/Component.h"

#include <algorithm>
#include <cmath>

#include "zelq/model/DesignHost.h"
#include "zelq/model/Language.h"

namespace zelq::model {

const TPropertyInfo* TComponentClass::Find(const QString& iName) const {
  for (const TPropertyInfo& p : Properties)
    if (p.Name == iName) return &p;
  return nullptr;
}

// Registering a known ClassName overwrites the object in place, so pointers from Find and the
// class held by live components stay valid and see the new content. Pointers to rows inside
// Properties do not survive this and have to be looked up again.
void TClassRegistry::Register(TComponentClass iClass) {
  for (auto& c : FClasses)
    if (c->ClassName == iClass.ClassName) {
      *c = std::move(iClass);
      return;
    }
  // Each class has its own heap object, so its address stays the same when the vector grows.
  FClasses.push_back(std::make_unique<TComponentClass>(std::move(iClass)));
}

const TComponentClass* TClassRegistry::Find(const QString& iClassName) const {
  for (const auto& c : FClasses)
    if (c->ClassName == iClassName) return c.get();
  return nullptr;
}

QStringList TClassRegistry::ClassNames() const {
  QStringList names;
  for (const auto& c : FClasses) names << c->ClassName;
  return names;
}

std::vector<const TComponentClass*> TClassRegistry::Classes() const {
  std::vector<const TComponentClass*> list;
  for (const auto& c : FClasses) list.push_back(c.get());
  return list;
}

QStringList TClassRegistry::ClassesWith(bool TComponentClass::*iColumn) const {
  QStringList names;
  for (const auto& c : FClasses)
    if ((*c).*iColumn) names << c->ClassName;
  return names;
}

// Only the names in iClass.Ancestors are followed, not the ancestors of those, and an unregistered
// name adds nothing. Sorting without case puts equal paths next to each other, which is what lets
// the single pass below drop duplicates. Of two spellings that differ in case, either may be the
// one kept.
QStringList TClassRegistry::InspectorPaths(const TComponentClass& iClass) const {
  QStringList paths = iClass.InspectorList;
  for (const QString& ancestor : iClass.Ancestors)
    if (const TComponentClass* a = Find(ancestor)) paths += a->InspectorList;
  std::sort(paths.begin(), paths.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QStringList once;
  for (const QString& p : paths)
    if (once.isEmpty() || once.back().compare(p, Qt::CaseInsensitive) != 0) once << p;
  return once;
}

QString TypeNameOf(const TPropertyInfo& iInfo) {
  if (!iInfo.TypeName.isEmpty()) return iInfo.TypeName;
  switch (iInfo.Kind) {
    case pkInteger: return "Integer";
    case pkFloat: return "Double";
    case pkBool: return "Boolean";
    case pkIdent: return "Enumeration";
    case pkSet: return "Set";
    case pkString: return "String";
    case pkStrings: return "TStrings";
    case pkCollection: return "TCollection";
    case pkReference: return "TComponent";
    case pkBinary: return "Binary";
  }
  return {};
}

// Works on a copy, so ioText changes only when the user confirms text that is not blank. Blanks
// around accepted text are kept, since trimming serves the test alone.
bool IDesignHost::EditString(const QString& iTitle, const QString& iLabel, QString& ioText) {
  QString text = ioText;
  while (Prompt().AskText(iTitle, iLabel, text)) {
    if (!text.trimmed().isEmpty()) {
      ioText = text;
      return true;
    }
    Prompt().ShowMessage(LnStr("Text is empty."));
  }
  return false;
}

bool TRecordingDesignHost::OpenEditorWindow(const QString& iEditor, TComponent& iComponent) {
  Editors << iEditor + ":" + iComponent.Name();
  return true;
}

// The types match those NormalisedValue returns, so a property explicitly set to its empty value
// compares equal to one never set.
QVariant EmptyValue(TPropKind iKind) {
  switch (iKind) {
    case pkInteger: return QVariant(qlonglong(0));
    case pkFloat: return QVariant(0.0);
    case pkBool: return QVariant(false);
    case pkIdent:
    case pkString:
    case pkReference: return QVariant(QString());
    case pkSet:
    case pkStrings: return QVariant(QStringList());
    case pkCollection: return QVariant(QVariantList());
    case pkBinary: return QVariant(QByteArray());
  }
  return {};
}

QVariant DefaultOf(const TPropertyInfo& iInfo) {
  if (!iInfo.Default.isValid()) return EmptyValue(iInfo.Kind);
  return iInfo.Default;
}

// An invalid QVariant means the value is refused, and both Accepts and SetValue rely on that. For
// an integer row the text "12" becomes the number 12, while "abc" is refused.
QVariant NormalisedValue(const TPropertyInfo& iInfo, const QVariant& iValue) {
  switch (iInfo.Kind) {
    case pkInteger: {
      bool ok = false;
      const qlonglong v = iValue.toLongLong(&ok);
      return ok ? QVariant(v) : QVariant();
    }
    case pkFloat: {
      bool ok = false;
      const double v = iValue.toDouble(&ok);
      return ok && std::isfinite(v) ? QVariant(v) : QVariant();
    }
    // No conversion here: the number 1 or the text "true" is refused.
    case pkBool: return iValue.typeId() == QMetaType::Bool ? iValue : QVariant();
    case pkIdent: {
      const QString s = iValue.toString();
      // IsIdentifier passes empty text, so emptiness needs its own test. An empty Values list
      // means that any identifier will do.
      if (!IsIdentifier(s) || s.isEmpty() || (!iInfo.Values.isEmpty() && !iInfo.Values.contains(s))) return {};
      return s;
    }
    case pkSet: {
      const QStringList members = iValue.toStringList();
      // One bad member refuses the whole set, while an empty set is fine. Order and duplicates are
      // kept, so the same members in another order count as a different value.
      for (const QString& m : members)
        if (!IsIdentifier(m) || m.isEmpty() || (!iInfo.Values.isEmpty() && !iInfo.Values.contains(m))) return {};
      return members;
    }
    case pkString: return iValue.toString();
    case pkStrings: return iValue.toStringList();
    case pkReference: {
      const QString s = iValue.toString();
      // Empty text is accepted here and clears the reference. Whether a component of that name
      // exists is not checked.
      return IsIdentifier(s) ? QVariant(s) : QVariant();
    }
    case pkCollection: return iValue.typeId() == QMetaType::QVariantList ? iValue : QVariant();
    case pkBinary: return iValue.toByteArray();
  }
  return {};
}

// Only the address of the class is kept, so the class must outlive the component.
TComponent::TComponent(const TComponentClass& iClass, QObject* iParent) : QObject(iParent), FClass(&iClass) {}

bool TComponent::HasIntOption(const QString& iOption) const {
  return FClass->IntOptions.contains(QStringLiteral("io") + iOption);
}

QVariant TComponent::Value(const QString& iName) const {
  const TPropertyInfo* info = FClass->Find(iName);
  return info ? ValueOf(*info) : QVariant();
}

// A getter wins over anything in FValues, so a computed row never shows a stored value.
QVariant TComponent::ValueOf(const TPropertyInfo& iInfo) const {
  if (iInfo.Get) return iInfo.Get(*this);
  const auto it = FValues.find(iInfo.Name);
  return it == FValues.end() ? DefaultOf(iInfo) : it->second;
}

// Tells whether setting would change something, without doing it. An equal value gives false here,
// though SetValue answers true for it, and a refusal by the row's own Set cannot be foreseen.
bool TComponent::Accepts(const QString& iName, const QVariant& iValue) const {
  const TPropertyInfo* info = FClass->Find(iName);
  if (!info || info->ReadOnly || (info->Get && !info->Set)) return false;
  const QVariant v = NormalisedValue(*info, iValue);
  return v.isValid() && v != Value(iName);
}

// True means the property now has the value, even if nothing had to change. Changed is emitted
// after the write, so a listener that reads the property gets the new value.
bool TComponent::SetValue(const QString& iName, const QVariant& iValue) {
  const TPropertyInfo* info = FClass->Find(iName);
  if (!info || info->ReadOnly) return false;
  const QVariant v = NormalisedValue(*info, iValue);
  if (!v.isValid()) return false;
  if (info->Set) {
    if (v == Value(iName)) return true;
    if (!info->Set(*this, v)) return false;
    emit Changed(iName);
    return true;
  }
  if (info->Get) return false;
  auto it = FValues.find(iName);
  // Only an equal stored entry ends the call early. The first write of a value that equals the
  // default is still stored and announced.
  if (it != FValues.end() && it->second == v) return true;
  FValues[iName] = v;
  emit Changed(iName);
  return true;
}

void TComponent::Init(IDesignHost&) {}
void TComponent::AfterDrop(IDesignHost&, bool) {}
bool TComponent::OpenEditor(IDesignHost&) { return false; }
bool TComponent::DesignCommand(IDesignHost&, const QString&) { return false; }

bool TComponent::AcceptsDrop(const TDropSource& iSource) const {
  const TDropRule& rule = FClass->Drops;
  // This test comes first and so limits palette drops and component drops alike.
  if (rule.OnlyEmpty)
    for (const TComponent* c : Children())
      if (c->Class().DesignRole != drChrome) return false;  // the frame's furniture does not count
  // With a rule Option of "Page", the dragged component's class must list "ioPage". An empty
  // Option refuses every dragged component.
  if (iSource.Kind == dkComponent)
    return !rule.Option.isEmpty() && iSource.Class &&
           iSource.Class->IntOptions.contains(QStringLiteral("io") + rule.Option);
  return rule.Palette;
}

// Compares values and not their presence: a stored value equal to the default counts as default.
// An unknown name gives false.
bool TComponent::IsDefault(const QString& iName) const {
  const TPropertyInfo* info = FClass->Find(iName);
  return info && Value(iName) == DefaultOf(*info);
}

std::vector<TComponent*> TComponent::Children() const {
  std::vector<TComponent*> list;
  for (QObject* o : children())
    if (auto* c = qobject_cast<TComponent*>(o)) list.push_back(c);
  return list;
}

// Falls back to the component itself when its class names no held view or no direct child is of
// that class, so the result is null only for null.
TComponent* HeldViewOf(TComponent* iComponent) {
  if (!iComponent || iComponent->Class().HeldView.isEmpty()) return iComponent;
  for (TComponent* c : iComponent->Children())
    if (c->Class().Is(iComponent->Class().HeldView)) return c;
  return iComponent;
}

// Each component comes before its own children, starting with this one.
std::vector<TComponent*> TComponent::Tree() {
  std::vector<TComponent*> list{this};
  for (TComponent* c : Children()) {
    const auto sub = c->Tree();
    list.insert(list.end(), sub.begin(), sub.end());
  }
  return list;
}

// Searches depth first, finishing one child's subtree before the next sibling. The component
// itself is not tested, so a caller that also cares about the root's name has to compare it
// separately.
TComponent* TComponent::FindComponent(const QString& iName) const {
  for (TComponent* c : Children()) {
    if (c->Name().compare(iName, Qt::CaseInsensitive) == 0) return c;
    if (TComponent* found = c->FindComponent(iName)) return found;
  }
  return nullptr;
}

// Only ASCII letters, digits and underscore pass. Empty text and a leading digit pass too.
bool IsIdentifier(const QString& iText) {
  for (QChar c : iText) {
    const char16_t u = c.unicode();
    if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_')) return false;
  }
  return true;
}

QString UniqueComponentNameFrom(const TComponent* iRoot, const QString& iClassName, const QString& iBase,
                                const TComponent* iSelf) {
  // Trailing ASCII digits go first, so "Grid12" is numbered afresh from "Grid". With nothing left,
  // the class name supplies the base: "TIntGrid" gives "Grid" and "TIntegerBox" gives
  // "IntegerBox".
  QString base = iBase;
  while (!base.isEmpty() && base.back().isDigit() && base.back().unicode() < 128) base.chop(1);
  if (base.isEmpty()) {
    if (iClassName.startsWith("TInt") && !iClassName.startsWith("TInteger"))
      base = iClassName.mid(4);
    else
      base = iClassName.mid(1);
  }
  // FindComponent leaves out the root, hence its separate test. iSelf does not block its own name,
  // and without a root every name is free.
  auto taken = [&](const QString& iName) {
    if (!iRoot) return false;
    if (iRoot != iSelf && iRoot->Name().compare(iName, Qt::CaseInsensitive) == 0) return true;
    TComponent* other = iRoot->FindComponent(iName);
    return other && other != iSelf;
  };
  if (!taken(base)) return base;
  // Ends without a limit because the tree holds finitely many names.
  for (int i = 1;; ++i) {
    const QString name = base + QString::number(i);
    if (!taken(name)) return name;
  }
}

}  // namespace zelq::model
