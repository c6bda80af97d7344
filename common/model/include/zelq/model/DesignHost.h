#pragma once
// What the designer offers the components' hooks (TComponent::Init, AfterDrop, OpenEditor,
// DoubleClick): the program's prompt and settings, the design mode and its editor windows. The
// model declares it, the designer of each program implements it; tests pass a recorder.
// User-interface thread only.
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "zelq/client/IniStore.h"
#include "zelq/model/UserPrompt.h"

namespace zelq::model {

class TComponent;

class IDesignHost {
public:
  virtual ~IDesignHost() = default;
  virtual IUserPrompt& Prompt() = 0;
  // The program's settings store as it is now (the grid's Last size and the like).
  virtual client::TIniStore Settings() const = 0;
  virtual bool DesignMode() const = 0;
  // The editor window of that name for the component, brought to the front when one is open
  // for it already; false when the program has no such editor (yet).
  virtual bool OpenEditorWindow(const QString& iEditor, TComponent& iComponent) = 0;
  // The one-line text dialog captioned iTitle (iLabel beside the edit where it has one), showing
  // ioText: false when cancelled. A blank answer is refused with "Text is empty." while the
  // dialog stays open. Without a dialog of its own the program's prompt asks again instead.
  virtual bool EditString(const QString& iTitle, const QString& iLabel, QString& ioText);
};

// A component that takes what the designer drops on it itself instead of holding a new
// component: a data component makes a database tree node a column, its table or its tree, and
// a filter component dragged onto it a filter reference. The kind is the node's ("Dimension",
// "Double", "String", "Table", "Subtable", "Tree", "Subtree") or "Filter" for a component, with
// the node's name, its owner's and its owner's owner's. False when it changed nothing.
class INodeDropTarget {
public:
  virtual ~INodeDropTarget() = default;
  virtual bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner,
                        const QString& iOwnerOwner) = 0;
};

// A document that takes a component dragged onto it itself where no cell window opens for it
// (a spreadsheet writes a filter's value into its focused cell). The point is in the document's
// widget. False when it took nothing.
class IComponentDropTarget {
public:
  virtual ~IComponentDropTarget() = default;
  virtual bool DropComponent(TComponent& iDropped, const QPoint& iAt) = 0;
  // While a component it accepts is dragged over it, the document may show where it would
  // land (a spreadsheet focuses the cell under the point).
  virtual void DragOverComponent(TComponent& /*iDragged*/, const QPoint& /*iAt*/) {}
};

// A host without windows: settings from a store it holds, editors recorded by name.
class TRecordingDesignHost : public IDesignHost {
public:
  TRecordingPrompt Recorder;
  client::TIniStore Store;
  bool Design = true;
  QStringList Editors;  // "Editor:Component" for every editor asked for
  IUserPrompt& Prompt() override { return Recorder; }
  client::TIniStore Settings() const override { return Store; }
  bool DesignMode() const override { return Design; }
  bool OpenEditorWindow(const QString& iEditor, TComponent& iComponent) override;
};

}  // namespace zelq::model

Q_DECLARE_INTERFACE(zelq::model::INodeDropTarget, "zelq.model.INodeDropTarget")
Q_DECLARE_INTERFACE(zelq::model::IComponentDropTarget, "zelq.model.IComponentDropTarget")
