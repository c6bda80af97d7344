#pragma once
// The worksheet's non-visual components that reach the server and each other: TIntCommand sends
// a list of server commands (each with the component's replacements applied) through one request
// object that keeps the last reply for scripts and the preview; TIntContainer runs a list of
// other components by name, in order.
//
// Every runnable non-visual kind answers model::IRunnable; RunComponent runs any of them and
// FindObjectByName finds the component a name denotes, in the same worksheet ("Command1") or in
// an open one ("[Studio\Sales].[Command1]"). User-interface thread only: a request blocks it
// from sending to reply.
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/model/Component.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Runnable.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

inline constexpr const char* kCommandIntOptions = "ioObject,ioObjectRun,ioObjectPreview,ioSystem";
inline constexpr const char* kContainerIntOptions = "ioObject,ioObjectRun,ioSystem";

// A component that keeps the request of its last run (its preview shows it).
class IRequestHolder {
public:
  virtual ~IRequestHolder() = default;
  virtual const client::TCommand& Request() const = 0;
};

}  // namespace zelq::studio

Q_DECLARE_INTERFACE(zelq::studio::IRequestHolder, "zelq.studio.IRequestHolder")

namespace zelq::studio {

class TIntCommand : public model::TComponent, public model::IRunnable, public IRequestHolder {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IRunnable zelq::studio::IRequestHolder)
public:
  TIntCommand(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntCommand() override;

  QStringList Text() const { return Value("Text").toStringList(); }
  QStringList Replaces() const { return Value("Replaces").toStringList(); }

  // Sends the commands of Text one request each, stopping at the first that fails (false).
  // With iMessage a failure is shown. A replacement that would add a line to a request stops
  // the run before anything is sent. Nothing to send: true.
  bool Run(bool iMessage);
  bool Run() override { return Run(true); }
  // The request of the last run: its input, output, statistic and result table.
  const client::TCommand& Request() const override;

signals:
  // After every run, whatever its outcome (the inspector's Output and Statistic rows).
  void Ran();

private:
  std::unique_ptr<client::TCommand> FRequest;
};

class TIntContainer : public model::TComponent, public model::IRunnable {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IRunnable)
public:
  TIntContainer(const model::TComponentClass& iClass, QObject* iParent);

  QStringList Objects() const { return Value("Objects").toStringList(); }
  // Runs each named component that is a non-visual or runnable one, skipping comments ("//"),
  // names that denote nothing and itself; a failure does not stop the list. A container that is
  // reached again while it runs (A names B, which names A) is skipped there. Always true.
  bool Run() override;
  bool Running() const { return FRunning; }

private:
  bool FRunning = false;
};

// Runs a non-visual component by its kind: false for null and for a component that does not run.
bool RunComponent(model::TComponent* iComponent);
// The component iName denotes relative to iComponent: one part, a component of iComponent's
// worksheet; two parts (split at dots outside square brackets), the worksheet open under that
// server file name, then its component. Names are compared without regard to case; null
// otherwise.
model::TComponent* FindObjectByName(const model::TComponent* iComponent, const QString& iName);
// The worksheets open in the program's pages, for the second form; the program's main window
// installs it (none: no other worksheet is found).
void SetOpenWorksheets(std::function<std::vector<model::TFrame*>()> iOpen);
// The component iName of the open worksheet whose server file name is iFile (both without regard
// to case): how the windows opened by name (the dataset preview, New Table) find their dataset.
model::TComponent* FindWorksheetComponent(const QString& iFile, const QString& iName);

widgets::TKindDescriptor CommandKind(const widgets::TKindTable& iTable);
widgets::TKindDescriptor ContainerKind(const widgets::TKindTable& iTable);
// The MainColor row every non-visual kind carries (TMainColor, mcDefault).
model::TPropertyInfo MainColorProperty();

}  // namespace zelq::studio
