/*
 * Lets scripts reach a worksheet's components as objects of the script engine and read or write
 * their published properties by name. Both member handlers begin with CallComponent, which first
 * flushes the string lists the script holds, so a line changed in a list reaches its component
 * before the next member is looked at. Writes made in a run pass through TScriptComponents::Write,
 * which joins one worksheet's changes into one edit and keeps held lists in step. The classes must
 * be registered before a component is wrapped, because ScriptClassOf throws when it finds none.
 */
#include "zelq/studio/ScriptComponents.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "zelq/model/Frame.h"
#include "zelq/studio/StudioScriptLibrary.h"

namespace zelq::studio {

using model::TComponent;
using model::TComponentClass;
using model::TPropertyInfo;
using script::TScriptCall;
using script::TScriptError;
using script::TVariant;

namespace {

// The published rows of a kind by their lower-case name, made once per kind: a script reads a
// property by name in one hash look-up, however many rows the kind has.
const TPropertyInfo* FindPublished(const TComponentClass& iClass, const std::string& iLowerName) {
  // The key is the address of the kind and the rows point into its Properties, so a kind must stay
  // in place with its property list unchanged once it has been looked up.
  static QHash<const TComponentClass*, std::unordered_map<std::string, const TPropertyInfo*>> byClass;
  auto it = byClass.find(&iClass);
  if (it == byClass.end()) {
    std::unordered_map<std::string, const TPropertyInfo*> rows;
    // Dotted names and collections are left out, so a script finds no member for them. Where two
    // names differ only in case, emplace keeps the first.
    for (const TPropertyInfo& p : iClass.Properties)
      if (!p.Name.contains('.') && p.Kind != model::pkCollection) rows.emplace(p.Name.toLower().toStdString(), &p);
    it = byClass.insert(&iClass, std::move(rows));
  }
  const auto row = it->find(iLowerName);
  return row == it->end() ? nullptr : row->second;
}

QStringList ListLines(const script::TScriptStringList& iList) {
  QStringList lines;
  lines.reserve(qsizetype(iList.Lines.size()));
  for (const std::string& line : iList.Lines) lines << QString::fromStdString(line);
  return lines;
}

void SetListLines(script::TScriptStringList& ioList, const QStringList& iLines) {
  ioList.Lines.clear();
  for (const QString& line : iLines) ioList.Lines.push_back(line.toStdString());
}

bool Secret(const TPropertyInfo& iInfo) { return iInfo.Name.contains("Password", Qt::CaseInsensitive); }

// The search starts at the component itself, so a frame is its own frame; null means that no
// parent up the chain is one.
model::TFrame* FrameOf(TComponent* iComponent) {
  for (QObject* o = iComponent; o; o = o->parent())
    if (auto* frame = qobject_cast<model::TFrame*>(o)) return frame;
  return nullptr;
}

// The last line gets a line end too: the lines a and b give "a\r\nb\r\n", and an empty list gives
// empty text. ComponentValue reads this form back into the same lines.
QString LinesText(const QStringList& iLines) {
  QString text;
  for (const QString& line : iLines) text += line + "\r\n";
  return text;
}

}  // namespace

TVariant ScriptValue(const QVariant& iValue) {
  switch (iValue.typeId()) {
    case QMetaType::Bool: return TVariant(iValue.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return TVariant(static_cast<std::int64_t>(iValue.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return TVariant(iValue.toDouble());
    case QMetaType::QStringList: return TVariant(LinesText(iValue.toStringList()).toStdString());
    default: break;
  }
  // A missing value of a type not named above reads as empty text, so a script can join or compare
  // it without testing for null first.
  if (!iValue.isValid() || iValue.isNull()) return TVariant(std::string());
  return TVariant(iValue.toString().toStdString());
}

QVariant ComponentValue(const TPropertyInfo& iInfo, const TVariant& iValue) {
  switch (iInfo.Kind) {
    case model::pkInteger: return QVariant(static_cast<qlonglong>(iValue.AsInt64()));
    case model::pkFloat: return QVariant(iValue.AsDouble());
    case model::pkBool: return QVariant(iValue.AsBoolean());
    case model::pkStrings:
    case model::pkSet: {
      // "a\r\nb\r\n" splits into "a\r", "b\r" and "", which end as a and b: carriage returns are
      // chopped and the one empty piece after the last line end is dropped. Empty text splits into
      // a single empty piece and so gives an empty list, while "a\n\n" keeps its blank second
      // line.
      QStringList lines = QString::fromStdString(iValue.AsString()).split('\n');
      for (QString& line : lines)
        if (line.endsWith('\r')) line.chop(1);
      if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
      return QVariant(lines);
    }
    case model::pkBinary: return QVariant(QByteArray::fromStdString(iValue.AsString()));
    default: return QVariant(QString::fromStdString(iValue.AsString()));
  }
}

TComponent& CallComponent(TScriptCall& iCall) {
  auto& object = iCall.Self<TComponentObject>();
  if (object.Run) object.Run->FlushLines();
  // Tested at each call, since a script can hold the object longer than the component lives.
  if (!object.Component) throw TScriptError("The component no longer exists");
  return *object.Component;
}

// Null stands for a missing argument, one that is no object, an empty slot and an object of
// another class, so callers need a single test.
TComponentObject* ArgumentObject(const TScriptCall& iCall, int iIndex) {
  if (!iCall.Has(iIndex) || !iCall.Arg(iIndex).IsObject()) return nullptr;
  script::TObjectSlot* slot = iCall.Arg(iIndex).RawObject();
  return slot ? dynamic_cast<TComponentObject*>(slot->Object) : nullptr;
}

TComponent* ArgumentComponent(const TScriptCall& iCall, int iIndex) {
  TComponentObject* object = ArgumentObject(iCall, iIndex);
  return object ? object->Component.data() : nullptr;
}

TVariant TScriptComponents::Wrap(TComponent* iComponent) {
  if (!iComponent) return TVariant(static_cast<script::TObjectSlot*>(nullptr));
  // One wrapper is kept per component and reused. FObjects owns it; the engine is handed a bare
  // pointer.
  auto& object = FObjects[iComponent];
  if (!object) object = std::make_unique<TComponentObject>(iComponent, this);
  return FEngine.WrapObject(ScriptClassOf(FEngine, *iComponent), object.get());
}

void TScriptComponents::Write(TComponent& ioComponent, const QString& iName, const QVariant& iValue) {
  model::TFrame* frame = FrameOf(&ioComponent);
  if (!frame) {
    ioComponent.SetValue(iName, iValue);
    return;
  }
  // One worksheet a run is edited as one step; another one's writes are edits of their own.
  if (!FEdit && !FEdited) {
    FEdited = frame;
    FEdit.emplace(*frame);
  }
  // The held lists are refilled below from the component, not from iValue, so they show what the
  // component kept. During a flush the lists are the source and are left alone.
  frame->SetProperty(ioComponent, iName, iValue);
  // A list the script holds shows what was written.
  for (TBoundLines& bound : FLines)
    if (bound.Component == &ioComponent && bound.Name == iName && !FFlushing)
      SetListLines(*bound.List, ioComponent.Value(iName).toStringList());
}

// Two reads of the same property give the script the same list object, so changes made through
// either are seen by both. Without a TStrings class the property reads as plain text.
TVariant TScriptComponents::Lines(TComponent& iComponent, const TPropertyInfo& iInfo) {
  const auto* strings = FEngine.FindClass("TStrings");
  if (!strings) return ScriptValue(iComponent.ValueOf(iInfo));
  for (TBoundLines& bound : FLines)
    if (bound.Component == &iComponent && bound.Name == iInfo.Name)
      return FEngine.WrapObject(*strings, bound.List.get());
  // The list has its own allocation, so the pointer given to the engine stays valid when FLines
  // grows and moves its entries.
  TBoundLines bound{&iComponent, iInfo.Name, std::make_unique<script::TScriptStringList>()};
  SetListLines(*bound.List, iComponent.ValueOf(iInfo).toStringList());
  FLines.push_back(std::move(bound));
  return FEngine.WrapObject(*strings, FLines.back().List.get());
}

void TScriptComponents::FlushLines() {
  if (FLines.empty() || FFlushing) return;
  // Keeps a nested flush out while the entries are walked, and tells Write not to refill the lists
  // being read.
  FFlushing = true;
  for (TBoundLines& bound : FLines) {
    if (!bound.Component) continue;
    const QStringList lines = ListLines(*bound.List);
    // Only a list that differs from its property is written, so merely reading lines makes no
    // edit.
    if (lines != bound.Component->Value(bound.Name).toStringList()) Write(*bound.Component, bound.Name, lines);
  }
  FFlushing = false;
}

// Picks up list changes made after the script's last component call. Members outlive the
// destructor's body, so these writes can still join the open edit.
TScriptComponents::~TScriptComponents() { FlushLines(); }

void WriteProperty(TScriptCall& iCall, TComponent& ioComponent, const QString& iName, const QVariant& iValue) {
  if (TScriptComponents* run = iCall.Self<TComponentObject>().Run)
    run->Write(ioComponent, iName, iValue);
  else
    ioComponent.SetValue(iName, iValue);
}

void TScriptComponents::Publish(const QString& iName, TComponent* iComponent) {
  if (iName.isEmpty() || !iComponent) return;
  FEngine.AddConstant(iName.toStdString(), Wrap(iComponent));
}

void PublishWorksheet(TScriptComponents& ioComponents, model::TFrame& iFrame, const TComponent* iSelf) {
  ioComponents.Publish(iFrame.FileCaption(), &iFrame);
  for (TComponent* c : iFrame.Tree()) {
    if (c == &iFrame || c == iSelf || !(c->HasIntOption("Layout") || c->HasIntOption("System"))) continue;
    // A component shown through another one is published under both names, and both lead to the
    // view.
    TComponent* view = model::HeldViewOf(c);
    if (view != c) ioComponents.Publish(view->Name(), view);
    ioComponents.Publish(c->Name(), view);
  }
}

// The nearest class wins: the kind's own name, then its ancestors in their listed order, then
// TDataset for datasets, and TComponent last.
const script::TScriptClass& ScriptClassOf(const script::TScriptEngine& iEngine, const TComponent& iComponent) {
  const TComponentClass& kind = iComponent.Class();
  if (const auto* own = iEngine.FindClass(kind.ClassName.toStdString())) return *own;
  for (const QString& ancestor : kind.Ancestors)
    if (const auto* found = iEngine.FindClass(ancestor.toStdString())) return *found;
  if (kind.Dataset)
    if (const auto* dataset = iEngine.FindClass("TDataset")) return *dataset;
  const auto* base = iEngine.FindClass("TComponent");
  if (!base) throw TScriptError("The component classes are not registered");
  return *base;
}

void RegisterComponentClasses(script::TScriptEngine& ioEngine, const TScriptSettings& iSettings) {
  // The string lists reach files only inside the folders scripts may use.
  script::TStringsFiles files;
  // The folders are captured by value because the callback is kept by the engine and may run after
  // iSettings is gone.
  files.Reach = [folders = iSettings.Folders](const std::string& iPath, std::string& oPath) {
    oPath = AllowedPath(folders, QString::fromStdString(iPath)).toStdString();
    return !oPath.empty();
  };
  files.PrepareWrite = [](const std::string& iPath) {
    return QDir().mkpath(QFileInfo(QString::fromStdString(iPath)).absolutePath());
  };
  script::RegisterStringsClass(ioEngine, std::move(files));
  script::TScriptClass& component = ioEngine.AddClass("TComponent");
  component.SetDynamicMembers(
      [](TScriptCall& c, const std::string& iName, TVariant& oValue) {
        TComponent& self = CallComponent(c);
        // Names are compared in lower case here and in FindPublished. This one is answered first,
        // so a published row called Name would not be reached for reading.
        if (iName == "name") {
          oValue = TVariant(self.Name().toStdString());
          return true;
        }
        const TPropertyInfo* info = FindPublished(self.Class(), iName);
        if (!info) return false;
        if (Secret(*info))
          oValue = TVariant(std::string());
        else if (info->Kind == model::pkStrings && c.Self<TComponentObject>().Run)
          oValue = c.Self<TComponentObject>().Run->Lines(self, *info);
        else
          oValue = ScriptValue(self.ValueOf(*info));
        return true;
      },
      [](TScriptCall& c, const std::string& iName, const TVariant& iValue) {
        TComponent& self = CallComponent(c);
        const TPropertyInfo* info = FindPublished(self.Class(), iName);
        if (!info) return false;
        // A property with a getter but no setter counts as read only even when it is not marked
        // so.
        if (info->ReadOnly || (info->Get && !info->Set))
          throw TScriptError("Property " + info->Name.toStdString() + " is read only");
        // Passes the declared spelling, since Write compares it case-sensitively with the names of
        // the held lists.
        WriteProperty(c, self, info->Name, ComponentValue(*info, iValue));
        return true;
      });
  RegisterKindClasses(ioEngine, iSettings);
}

}  // namespace zelq::studio
