#pragma once
// The studio's client scripts: one TScriptEngine a run, holding the general library (its
// regional functions on the computer's locale), then the studio's constants, shared variables
// and its Dialog, File, System and Worksheet functions. What a function needs of the studio
// (windows, the log, the focused worksheet) it asks of an IScriptHost, so the library runs the
// same behind the main window, in batch mode and in tests.
//
// Made safe: scripts start programs only where the settings allow it, reach files only inside
// the allowed folders, and run within the same step, time and memory budgets as the server's.
// User-interface thread only.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "zelq/script/ScriptEngine.h"
#include "zelq/script/ScriptLibrary.h"

namespace zelq::client {
class TIniStore;
}

namespace zelq::studio {

// What the running script may ask of the studio. Batch behaviour (logs instead of windows) is
// the library's: a host only says whether it runs in batch mode.
class IScriptHost {
public:
  virtual ~IScriptHost() = default;
  virtual bool Batch() const = 0;
  virtual QString UserName() const = 0;
  // The daily log: one line, or a "[header]" line with the non-empty lines indented.
  virtual void LogLine(const QString& iText) = 0;
  virtual void LogBlock(const QString& iHeader, const QString& iText) = 0;
  // The message window, untranslated text; an information message (already translated).
  virtual void ShowOutput(const QString& iText) = 0;
  virtual void ShowInfo(const QString& iText) = 0;
  // The number and text dialogs: false when not closed by OK.
  virtual bool DoubleInput(const QString& iCaption, double& ioValue) = 0;
  virtual bool StringInput(const QString& iCaption, QString& ioValue) = 0;
  // The file dialogs; empty text when cancelled. Filter is in "Caption|*.ext|…" form.
  virtual QString FileDialog(bool iSave, const QString& iFile, const QString& iFilter) = 0;
  // The wait cursor kept across round trips (on), and its forced end (off).
  virtual void KeepWaitCursor(bool iOn) = 0;
  // F9 pressed since the run began or since the last call.
  virtual bool StopPressed() = 0;
  // Lets the studio process its pending events (while ShellWait waits); false once the studio
  // is closing.
  virtual bool ProcessEvents() = 0;
  // Runs the component that the name gives, relative to the running script component; false
  // when nothing runnable is found.
  virtual bool RunComponent(const QString& iName) = 0;
  // The focused worksheet page. Closing happens after the running script has returned.
  virtual void CloseFocused() = 0;
  virtual void Open(const QString& iFile, const QString& iScript, bool iClose) = 0;
  virtual void PDF(const QString& iFile, const QString& iOptions) = 0;
  virtual void Print() = 0;
  virtual void Refresh() = 0;
  // Opens a document or an address with its program (Shell of what is no program).
  virtual bool OpenDocument(const QString& iTarget) = 0;
};

// [Settings\Script] of the studio's settings file.
struct TScriptSettings {
  bool Shell = false;
  QStringList Folders;  // absolute, cleaned
  std::uint64_t MaxSteps = 500000000;
  int TimeLimitSeconds = 120;
  int MaxMemoryMiB = 256;
  QLocale Locale = QLocale::system();
  QString DocumentsDirectory;  // without a trailing slash
  QString TempDirectory;
  QString UserTempDirectory;  // with its trailing slash
};
// Folders is a ";"-list of folders; missing or empty: the documents and the temporary folder.
TScriptSettings ReadScriptSettings(const client::TIniStore& iStore, const QString& iDocuments, const QString& iTemp);

// Another part of the studio's library (the classes of the worksheet's components): registered
// after the studio's functions, into every engine the studio makes.
using TScriptLibraryPart = std::function<void(script::TScriptEngine&, IScriptHost&)>;
void AddScriptLibraryPart(TScriptLibraryPart iPart);

// The general library with the regional functions, then the studio's own.
void RegisterStudioScriptLibrary(script::TScriptEngine& ioEngine, IScriptHost& iHost, const TScriptSettings& iSettings);
// A new engine for one run: budgets, the library above and the added parts.
std::unique_ptr<script::TScriptEngine> MakeStudioScriptEngine(script::TScriptLanguage iLanguage, IScriptHost& iHost,
                                                              const TScriptSettings& iSettings);

// Runs the engine's script. A run started by a call of another run on this thread (a script
// running a script) ends no later than the outermost run's time limit.
bool RunStudioScript(script::TScriptEngine& ioEngine);
// A failed run as the studio reports it: "Script Error", the message, its row and column
// (translated); shown in the message window, or logged under "Message" in batch mode.
QString ScriptErrorText(const script::TScriptErrorInfo& iError);
void ReportScriptError(IScriptHost& iHost, const script::TScriptErrorInfo& iError);

// Every function of the studio's library (the general ones included) with its syntax and its
// group, sorted by name without regard to case: what the source editor lists.
const std::vector<script::TScriptCatalogueEntry>& StudioScriptCatalogue();

// The regional functions alone (FormatFloat, FormatDateTime, DateTimeToStr, DateToStr,
// TimeToStr, StrToDate, StrToDateTime, StrToTime) on iLocale.
void RegisterRegionalFunctions(script::TScriptEngine& ioEngine, const QLocale& iLocale);

// The path inside one of the folders, ".." resolved first; empty when it lies outside.
QString AllowedPath(const QStringList& iFolders, const QString& iPath);

// The process-wide shared variables (SeriesLabel, Boolean1…50, Double, Integer, String,
// Variant 1…50); the charts set SeriesLabel before their click action.
script::TVariant& SharedScriptVariable(const QString& iName);
void ResetSharedScriptVariables();
// A text into a shared variable declared as text (SeriesLabel, String1…50); false for any
// other name, which keeps its value.
bool SetSharedScriptText(const QString& iName, const QString& iText);
// Makes SetSharedScriptText the writer of the components below the library
// (ScriptVariables.h); the studio's start-up registration calls it.
void InstallSharedScriptTexts();

}  // namespace zelq::studio
