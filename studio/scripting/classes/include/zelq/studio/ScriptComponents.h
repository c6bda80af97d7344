#pragma once
// How client scripts reach the worksheet's components: each component a script may see is one
// wrapper object, published under its name in the engine's name hash, whose script class is the
// registration of its kind (or of the nearest registered ancestor kind, else TComponent). The
// published properties of every kind are found by name at run time; the members of the kinds'
// classes (Active, Run, Values ...) are registrations of their own.
//
// Writes go through the worksheet's edit API, so that a run is one undo step. Password
// properties read as empty text. User-interface thread only; a TScriptComponents lives as long
// as the run it serves.
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/model/Component.h"
#include "zelq/model/Frame.h"
#include "zelq/script/ScriptEngine.h"
#include "zelq/script/ScriptError.h"
#include "zelq/script/ScriptStrings.h"

namespace zelq::studio {

struct TScriptSettings;

// The script's handle of one component; gone components are a script error when used.
class TScriptComponents;
class TComponentObject : public script::TScriptObject {
public:
  TComponentObject(model::TComponent* iComponent, TScriptComponents* iRun) : Component(iComponent), Run(iRun) {}
  QPointer<model::TComponent> Component;
  TScriptComponents* Run;
  int Cursor = 0;  // a dataset's current record for the script
  // A dataset's record being edited or inserted: its values until Post stores them.
  enum TEditState { esBrowse, esEdit, esInsert } State = esBrowse;
  client::TValueArray Pending;
  int InsertAt = 0;
};
// The script object an argument holds (a dataset passed to CopyFields); null for anything else.
TComponentObject* ArgumentObject(const script::TScriptCall& iCall, int iIndex);

// The component a member call works on, converted to T; a component of another kind (or one
// that is gone) is a script error.
model::TComponent& CallComponent(script::TScriptCall& iCall);
template <class T>
T& CallComponentAs(script::TScriptCall& iCall) {
  auto* object = qobject_cast<T*>(&CallComponent(iCall));
  if (!object) throw script::TScriptError("Object is not of the expected class");
  return *object;
}
// The component an argument holds (a dataset passed to CopyData); null for anything else.
model::TComponent* ArgumentComponent(const script::TScriptCall& iCall, int iIndex);

// The wrappers of one run, one per component, and the run's one edit of the worksheet.
class TScriptComponents {
public:
  explicit TScriptComponents(script::TScriptEngine& iEngine) : FEngine(iEngine) {}
  // The object that stands for the component (made once), typed by its kind's registration.
  script::TVariant Wrap(model::TComponent* iComponent);
  // Publishes the component under iName (a constant of the engine).
  void Publish(const QString& iName, model::TComponent* iComponent);

  // What the script writes into the worksheet is one edit, begun at its first write and ended
  // with the run: one undo step. What it changes otherwise (a filter's selection, a view's
  // data) is no design change and marks nothing.
  void Write(model::TComponent& ioComponent, const QString& iName, const QVariant& iValue);

  // A line-list property as a TStrings object, one per component and property for the run: what
  // the script changes in it goes back to the component before the next member call reaches a
  // component, and when the run ends.
  script::TVariant Lines(model::TComponent& iComponent, const model::TPropertyInfo& iInfo);
  void FlushLines();
  ~TScriptComponents();

private:
  struct TBoundLines {
    QPointer<model::TComponent> Component;
    QString Name;
    std::unique_ptr<script::TScriptStringList> List;
  };
  std::vector<TBoundLines> FLines;
  bool FFlushing = false;
  script::TScriptEngine& FEngine;
  std::unordered_map<model::TComponent*, std::unique_ptr<TComponentObject>> FObjects;
  std::optional<model::TFrameEdit> FEdit;
  QPointer<model::TFrame> FEdited;
};
// The write of a member call, through its run.
void WriteProperty(script::TScriptCall& iCall, model::TComponent& ioComponent, const QString& iName,
                   const QVariant& iValue);

// The frame under its file caption, then every component of the frame that has the option
// Layout or System, except iSelf, under its name; a grid holder stands for the view it holds and
// is reached under the view's and its own name.
void PublishWorksheet(TScriptComponents& ioComponents, model::TFrame& iFrame, const model::TComponent* iSelf);

// The worksheet's script class of a component kind: its own registration, else the nearest of
// its ancestors', else TComponent.
const script::TScriptClass& ScriptClassOf(const script::TScriptEngine& iEngine, const model::TComponent& iComponent);

// TStrings (files only inside the allowed folders), TComponent (published properties by name)
// and the classes of the worksheet's kinds, for a run that reaches a worksheet.
void RegisterComponentClasses(script::TScriptEngine& ioEngine, const TScriptSettings& iSettings);
// The kinds' classes alone (ComponentClasses.cpp).
void RegisterKindClasses(script::TScriptEngine& ioEngine, const TScriptSettings& iSettings);

// Property values between the worksheet's and the script's kinds.
script::TVariant ScriptValue(const QVariant& iValue);
QVariant ComponentValue(const model::TPropertyInfo& iInfo, const script::TVariant& iValue);

}  // namespace zelq::studio
