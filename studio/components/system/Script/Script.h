#pragma once
// The worksheet's script component TIntScript: a Pascal or Basic client script that runs in the
// studio on the one engine, with the studio's library, the worksheet frame under its file
// caption and the worksheet's components by name (zelq/studio/ScriptComponents.h).
//
// It runs when the worksheet opens (the frame's start script), from buttons and filters that
// name it, in batch mode, from another script or a container, and from the system window. A
// script that is running is never started again (a script that runs itself gets false).
//
// A failed compile or run keeps its message, row and column (ErrorRow, ErrorColumn) until the
// next error and is reported as the library reports script errors (shown, or logged in batch
// mode). User-interface thread only: a run blocks the studio, its server requests included.
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "zelq/model/Component.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Runnable.h"
#include "zelq/script/ScriptEngine.h"
#include "zelq/studio/StudioScriptLibrary.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

inline constexpr const char* kScriptIntOptions = "ioObject,ioObjectRun,ioSystem";

class TIntScript;

// What a run is given besides the worksheet: the studio's answers to the library (windows or
// the batch log) and the [Settings\Script] values. The main window installs the studio's; until
// then messages go to the data host's prompt and the settings are the defaults.
struct TScriptEnvironment {
  std::function<std::unique_ptr<IScriptHost>(TIntScript&)> MakeHost;
  std::function<TScriptSettings()> Settings;
};
TScriptEnvironment& ScriptEnvironment();
// Back to the defaults (when the main window goes).
void ResetScriptEnvironment(TScriptEnvironment& oEnvironment = ScriptEnvironment());

class TIntScript : public model::TComponent, public model::IRunnable {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IRunnable)
public:
  TIntScript(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntScript() override;

  QStringList SourceCode() const { return Value("SourceCode").toStringList(); }
  // The lines joined with line breaks, as the engine compiles them.
  std::string SourceText() const;
  script::TScriptLanguage Language() const;
  // Language keeps the source, trimmed of blank lines and blanks around it.
  bool SetValue(const QString& iName, const QVariant& iValue) override;

  // Compiles without running; an empty source is sound. The error's text and position (rows
  // from 1) are given back, not shown.
  bool Check(QString* oError = nullptr, int* oRow = nullptr, int* oColumn = nullptr);
  // Compiles (true for an empty source), reporting an error.
  bool CompileScript();
  // Prepares and runs; true when it ran to its end. False, and nothing run, while it runs.
  bool RunScript();
  bool Run() override { return RunScript(); }
  bool Running() const { return FRunning; }

  int ErrorRow() const { return FErrorRow; }
  int ErrorColumn() const { return FErrorColumn; }
  QString ErrorMessage() const { return FErrorMessage; }

private:
  struct TPrepared;
  // The host, the engine with the worksheet published and the source set.
  TPrepared Prepare();
  void KeepError(const script::TScriptErrorInfo& iError);

  bool FRunning = false;
  int FErrorRow = 0, FErrorColumn = 0;
  QString FErrorMessage;
};

// The host until the main window installs the studio's: messages to the data host's prompt, no
// dialogs, no log, other components run by name relative to the script.
class TComponentScriptHost : public IScriptHost {
public:
  explicit TComponentScriptHost(TIntScript& iScript);
  bool Batch() const override { return false; }
  QString UserName() const override { return {}; }
  void LogLine(const QString&) override {}
  void LogBlock(const QString&, const QString&) override {}
  void ShowOutput(const QString& iText) override;
  void ShowInfo(const QString& iText) override;
  bool DoubleInput(const QString&, double&) override { return false; }
  bool StringInput(const QString&, QString&) override { return false; }
  QString FileDialog(bool, const QString&, const QString&) override { return {}; }
  void KeepWaitCursor(bool) override {}
  bool StopPressed() override { return false; }
  bool ProcessEvents() override { return true; }
  bool RunComponent(const QString& iName) override;
  void CloseFocused() override {}
  void Open(const QString&, const QString&, bool) override {}
  void PDF(const QString&, const QString&) override {}
  void Print() override {}
  void Refresh() override {}
  bool OpenDocument(const QString&) override { return false; }

private:
  QPointer<TIntScript> FScript;
};

// The quote, statement delimiter and line comment of a language ("laBasic", "laPascal").
QString ScriptQuote(const QString& iLanguage);
QString ScriptDelimiter(const QString& iLanguage);
QString ScriptComment(const QString& iLanguage);

// The worksheet's start script (its Script row): nothing when empty; a script component runs;
// any other name, or none that a component bears, says "\"%S\" is not a script.".
void RunFrameScript(model::TFrame& iFrame);
// Batch mode's run: the script component of that name runs; false when there is none.
bool RunBatchScript(model::TFrame& iFrame, const QString& iName);

widgets::TKindDescriptor ScriptKind(const widgets::TKindTable& iTable);

}  // namespace zelq::studio
