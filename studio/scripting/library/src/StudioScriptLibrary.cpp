/*
 * Builds script engines for the studio and runs them within limits of steps, time and memory.
 * ReadScriptSettings turns the ini store into settings, MakeStudioScriptEngine applies the limits
 * and registers constants, shared variables, functions and finally the added parts, and
 * RunStudioScript runs the engine under the deadline of the outermost run on its thread. The
 * registered functions keep the host's address, so the host must outlive the engine. The shared
 * variables sit in one static store that engines bind by address; components reach the same store
 * by name through FindShared.
 */
#include "zelq/studio/StudioScriptLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <algorithm>
#include <array>
#include <vector>

#include "ScriptFileFunctions.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/Language.h"
#include "zelq/script/ScriptError.h"
#include "zelq/script/ScriptLibrary.h"
#include "zelq/studio/ScriptVariables.h"

namespace zelq::studio {

using script::TScriptCall;
using script::TScriptEngine;
using script::TScriptError;
using script::TVariant;
using script::TVariantKind;

namespace {

constexpr std::string_view kSection = "Settings\\Script";

// The storage that every engine of this process binds by reference, so that what one script
// writes the next run reads, in any worksheet.
struct TSharedVariables {
  TVariant SeriesLabel{std::string()};
  // Element i belongs to the name numbered i + 1. The size 50 is repeated in
  // RegisterSharedVariables and in FindShared, so a change must reach those places too.
  std::array<TVariant, 50> Booleans, Doubles, Integers, Strings, Variants;
  TSharedVariables() { Reset(); }
  // Assigns in place, so the addresses that living engines have bound stay valid. The fill values
  // also give the elements back the kind of their group.
  void Reset() {
    SeriesLabel = TVariant(std::string());
    Booleans.fill(TVariant(false));
    Doubles.fill(TVariant(0.0));
    Integers.fill(TVariant(0));
    Strings.fill(TVariant(std::string()));
    Variants.fill(TVariant());
  }
  struct TGroup {
    const char* Prefix;
    // A pointer to member lets the one table serve both the registration and the lookup by name.
    std::array<TVariant, 50> TSharedVariables::*Values;
    TVariantKind Kind;
  };
  // No prefix here is the start of another, so a name matches one row at most; FindShared's scan
  // relies on that.
  static constexpr TGroup kGroups[] = {
      {"Boolean", &TSharedVariables::Booleans, TVariantKind::vkBoolean},
      {"Double", &TSharedVariables::Doubles, TVariantKind::vkDouble},
      {"Integer", &TSharedVariables::Integers, TVariantKind::vkInteger},
      {"String", &TSharedVariables::Strings, TVariantKind::vkString},
      {"Variant", &TSharedVariables::Variants, TVariantKind::vkEmpty},
  };
};

TSharedVariables& Shared() {
  static TSharedVariables shared;
  return shared;
}

// A static inside the function exists as soon as it is asked for, so a part can be added even
// while other static objects are still being initialised.
std::vector<TScriptLibraryPart>& Parts() {
  static std::vector<TScriptLibraryPart> parts;
  return parts;
}

TVariant Text(const QString& iText) { return TVariant(iText.toStdString()); }
QString QText(const TScriptCall& iCall, int iIndex) { return QString::fromStdString(iCall.String(iIndex)); }
// The default stands in for an argument that was left out; an empty text that was passed stays
// empty.
QString QText(const TScriptCall& iCall, int iIndex, const QString& iDefault) {
  return iCall.Has(iIndex) ? QText(iCall, iIndex) : iDefault;
}

void RegisterConstants(TScriptEngine& ioEngine, IScriptHost& iHost, const TScriptSettings& iSettings) {
  script::TScriptLibrary::RegisterConstants(ioEngine);
  ioEngine.AddConstant("User", Text(iHost.UserName()));
  ioEngine.AddConstant("DocumentsDirectory", Text(iSettings.DocumentsDirectory));
  ioEngine.AddConstant("TempDirectory", Text(iSettings.TempDirectory));
  ioEngine.AddConstant("UserTempDirectory", Text(iSettings.UserTempDirectory));
}

void RegisterSharedVariables(TScriptEngine& ioEngine) {
  TSharedVariables& shared = Shared();
  ioEngine.AddVariable("SeriesLabel", &shared.SeriesLabel, TVariantKind::vkString);
  // Five groups of 50 and SeriesLabel make 251 variables. For i = 0 the first group binds Boolean1
  // to Booleans[0].
  for (const auto& group : TSharedVariables::kGroups)
    for (int i = 0; i < 50; ++i)
      ioEngine.AddVariable(group.Prefix + std::to_string(i + 1), &(shared.*group.Values)[i], group.Kind);
}

// Built anew for each call, so the caption follows the language in force when the dialog opens.
QString AllFilesFilter() { return model::LnStr("All Files") + " (*.*)|*.*"; }

void RegisterDialogFunctions(TScriptEngine& ioEngine, IScriptHost& iHost) {
  IScriptHost* host = &iHost;
  ioEngine.AddFunction({"DoubleInput", 1, 3, [host](TScriptCall& c) {
                          // Batch mode ignores the default and the cancel value:
                          // DoubleInput('Amount', 5, 7) gives 0 there, not 5 or 7.
                          if (host->Batch()) return TVariant(0.0);
                          // The value goes into the dialog as the default and comes out as the
                          // answer. With (caption, 5, 7), an answer of 2.5 gives 2.5 and a
                          // cancelled dialog gives 7; without a third argument cancelling gives 0.
                          double value = c.Double(1, 0);
                          const double cancel = c.Double(2, 0);
                          return TVariant(host->DoubleInput(model::LnStr(QText(c, 0)), value) ? value : cancel);
                        }});
  ioEngine.AddFunction({"StringInput", 1, 3, [host](TScriptCall& c) {
                          if (host->Batch()) return Text({});
                          QString value = QText(c, 1, {});
                          const QString cancel = QText(c, 2, {});
                          return Text(host->StringInput(model::LnStr(QText(c, 0)), value) ? value : cancel);
                        }});
  for (const bool save : {false, true}) {
    // Nobody answers a dialog in batch mode: the run goes on with "cancelled", and the log
    // says what was asked.
    ioEngine.AddFunction({save ? "SaveDialog" : "OpenDialog", 1, 2, [host, save](TScriptCall& c) {
                            const QString file = QText(c, 0);
                            if (host->Batch()) {
                              host->LogBlock("Ask", QString(save ? "SaveDialog" : "OpenDialog") + ": " + file);
                              return Text({});
                            }
                            return Text(host->FileDialog(save, file, QText(c, 1, AllFilesFilter())));
                          }});
  }
  ioEngine.AddFunction({"ShowMessage", 1, 1, [host](TScriptCall& c) {
                          if (host->Batch())
                            host->LogBlock("Message", QText(c, 0));
                          else
                            host->ShowOutput(QText(c, 0));
                          return TVariant();
                        }});
}

// The argument vector of a command line: blanks part the arguments, double quotes hold
// blanks and are dropped.
QStringList SplitArguments(const QString& iText) {
  QStringList arguments;
  QString current;
  // The flag started tells an empty argument from none: a pair of quotes with nothing between sets
  // it, so a "" b gives three arguments, while a run of blanks adds nothing. The text -c "exit 3"
  // gives -c and exit 3.
  bool quoted = false, started = false;
  for (const QChar c : iText) {
    if (c == '"') {
      quoted = !quoted;
      started = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (started) arguments << current;
      current.clear();
      started = false;
    } else {
      current += c;
      started = true;
    }
  }
  // The last argument has no blank behind it and is added here; an unclosed quote therefore
  // reaches to the end of the text.
  if (started) arguments << current;
  return arguments;
}

// A program is a file that may be executed, or a name without a path that PATH finds; the
// rest (documents, addresses) is opened with the program the desktop gives it.
bool IsProgram(const QString& iCommand) {
  // Addresses are sorted out before the disk is asked.
  if (iCommand.contains("://")) return false;
  const QFileInfo info(iCommand);
  // A folder, or a file without the right to execute, exists but counts as a document.
  if (info.exists()) return info.isFile() && info.isExecutable();
  // Nothing of that name exists here: a bare name is left to the search in PATH, while a path such
  // as /no/such/file goes to the desktop.
  return !iCommand.contains('/');
}

void RegisterShellFunctions(TScriptEngine& ioEngine, IScriptHost& iHost, const TScriptSettings& iSettings) {
  IScriptHost* host = &iHost;
  const bool allowed = iSettings.Shell;
  // The functions are registered even when the switch is off, so a script that calls one gets this
  // message instead of an unknown name. Both call check before they read an argument.
  auto check = [allowed](const char* iName) {
    if (!allowed)
      throw TScriptError(model::LnFormat("%S is switched off (setting ScriptShell).", {iName}).toStdString());
  };
  ioEngine.AddFunction({"Shell", 1, 3, [host, check](TScriptCall& c) {
                          check("Shell");
                          const QString command = QText(c, 0).trimmed(), directory = QText(c, 2, {});
                          // startDetached does not wait, and the program may go on after the
                          // studio has closed.
                          if (IsProgram(command))
                            QProcess::startDetached(command, SplitArguments(QText(c, 1, {})), directory);
                          else
                            host->OpenDocument(command);
                          return TVariant();
                        }});
  // Unlike Shell this does not ask IsProgram: the command must be a program. The exit code plays
  // no part in the result.
  ioEngine.AddFunction({"ShellWait", 1, 3, [host, check](TScriptCall& c) {
                          check("ShellWait");
                          QProcess process;
                          process.setProgram(QText(c, 0).trimmed());
                          process.setArguments(SplitArguments(QText(c, 1, {})));
                          process.setWorkingDirectory(QText(c, 2, {}));
                          // A program that reads its input finds the end of it at once and does
                          // not hang waiting for a keyboard.
                          process.setStandardInputFile(QProcess::nullDevice());
                          process.start();
                          if (!process.waitForStarted()) return TVariant(false);
                          // The studio stays responsive while the program runs; when it closes
                          // the script hears false and the program is ended with it.
                          while (host->ProcessEvents()) {
                            if (process.waitForFinished(10)) return TVariant(true);
                          }
                          return TVariant(false);
                        }});
}

void RegisterSystemFunctions(TScriptEngine& ioEngine, IScriptHost& iHost) {
  IScriptHost* host = &iHost;
  ioEngine.AddFunction({"BeginWait", 0, 0, [host](TScriptCall&) {
                          host->KeepWaitCursor(true);
                          return TVariant();
                        }});
  ioEngine.AddFunction({"EndWait", 0, 0, [host](TScriptCall&) {
                          host->KeepWaitCursor(false);
                          return TVariant();
                        }});
  ioEngine.AddFunction({"CheckStop", 0, 0, [host](TScriptCall& c) {
                          // The host is asked just when the script calls CheckStop, so a long loop
                          // has to call it to be stoppable this way.
                          if (!host->StopPressed()) return TVariant();
                          const QString text = model::LnStr("The script was stoped.");
                          if (host->Batch())
                            host->LogBlock("Message", text);
                          else
                            host->ShowInfo(text);
                          // Halt ends the run without an error: the statements behind the call are
                          // not reached, yet Run reports success.
                          c.Engine().Halt();
                        }});
  ioEngine.AddFunction(
      {"EnvironmentVariable", 1, 1, [](TScriptCall& c) { return Text(qEnvironmentVariable(c.String(0).c_str())); }});
  ioEngine.AddFunction({"GUID", 0, 0, [](TScriptCall&) { return TVariant(client::NewGUIDText()); }});
  ioEngine.AddFunction({"Log", 1, 2, [host](TScriptCall& c) {
                          const QString first = QText(c, 0), second = QText(c, 1, {});
                          // The second text decides the form: with it a block under the first
                          // text, without it a plain line. Two empty texts write nothing.
                          if (!second.isEmpty())
                            host->LogBlock(first, second);
                          else if (!first.isEmpty())
                            host->LogLine(first);
                          return TVariant();
                        }});
  // The host may run another script within this call; RunStudioScript counts such nested runs.
  ioEngine.AddFunction({"Run", 1, 1, [host](TScriptCall& c) { return TVariant(host->RunComponent(QText(c, 0))); }});
}

void RegisterWorksheetFunctions(TScriptEngine& ioEngine, IScriptHost& iHost, const QStringList& iFolders) {
  IScriptHost* host = &iHost;
  // The closure below keeps its own copy of the list, because the settings may be gone when a
  // script calls PDF.
  const QStringList folders = iFolders;
  ioEngine.AddFunction({"Close", 0, 0, [host](TScriptCall&) {
                          host->CloseFocused();
                          return TVariant();
                        }});
  ioEngine.AddFunction({"Open", 2, 3, [host](TScriptCall& c) {
                          host->Open(QText(c, 0), QText(c, 1), c.Boolean(2, false));
                          return TVariant();
                        }});
  // A file written where the script names it: only inside the allowed folders.
  ioEngine.AddFunction(
      {"PDF", 1, 2, [host, folders](TScriptCall& c) {
         const QString file = QText(c, 0), path = AllowedPath(folders, file);
         // An empty path is AllowedPath's refusal. It must be tested before the host is called,
         // and it raises an error, where the file functions just report failure.
         if (path.isEmpty())
           throw TScriptError(
               model::LnFormat("File \"%S\" lies outside the folders scripts may use.", {file}).toStdString());
         host->PDF(path, QText(c, 1, {}));
         return TVariant();
       }});
  ioEngine.AddFunction({"Print", 0, 0, [host](TScriptCall&) {
                          host->Print();
                          return TVariant();
                        }});
  ioEngine.AddFunction({"Refresh", 0, 0, [host](TScriptCall&) {
                          host->Refresh();
                          return TVariant();
                        }});
}

}  // namespace

// Missing keys leave the defaults of TScriptSettings. The locale is not read here, so the caller
// sets it if the default does not suit.
TScriptSettings ReadScriptSettings(const client::TIniStore& iStore, const QString& iDocuments, const QString& iTemp) {
  TScriptSettings settings;
  settings.DocumentsDirectory = QDir::cleanPath(iDocuments);
  settings.TempDirectory = QDir::cleanPath(iTemp);
  // Ends with a slash, unlike the two directories above, whose trailing slash cleanPath removes.
  settings.UserTempDirectory = QDir::tempPath() + "/";
  settings.Shell = iStore.ReadBool(kSection, "Shell", false);
  const QString folders = QString::fromStdString(iStore.ReadString(kSection, "Folders", ""));
  // An entry of blanks survives SkipEmptyParts and must be dropped after trimming, since QDir of
  // an empty text means the current directory. "/a/../b;  ;/c" gives /b and /c.
  for (const QString& folder : folders.split(';', Qt::SkipEmptyParts))
    if (!folder.trimmed().isEmpty()) settings.Folders << QDir::cleanPath(QDir(folder.trimmed()).absolutePath());
  // Tested after the filtering, so a setting of nothing but blanks and semicolons falls back to
  // these two as well.
  if (settings.Folders.isEmpty()) settings.Folders = {settings.DocumentsDirectory, settings.TempDirectory};
  // Read as text because the limit is an unsigned 64-bit number; a text that is no number leaves
  // the default.
  const std::string steps = iStore.ReadString(kSection, "MaxSteps", "");
  if (!steps.empty()) {
    bool ok = false;
    const qulonglong value = QString::fromStdString(steps).toULongLong(&ok);
    if (ok) settings.MaxSteps = value;
  }
  // A negative limit becomes 0, which RunStudioScript takes as no limit.
  settings.TimeLimitSeconds = std::max(0, iStore.ReadInteger(kSection, "TimeLimit", settings.TimeLimitSeconds));
  settings.MaxMemoryMiB = std::max(1, iStore.ReadInteger(kSection, "MaxMemory", settings.MaxMemoryMiB));
  return settings;
}

// Reaches the engines made after this call; those already made stay as they are.
void AddScriptLibraryPart(TScriptLibraryPart iPart) { Parts().push_back(std::move(iPart)); }

void RegisterStudioScriptLibrary(TScriptEngine& ioEngine, IScriptHost& iHost, const TScriptSettings& iSettings) {
  RegisterConstants(ioEngine, iHost, iSettings);
  RegisterSharedVariables(ioEngine);
  script::TScriptLibrary::RegisterGeneralFunctions(ioEngine);
  RegisterRegionalFunctions(ioEngine, iSettings.Locale);
  RegisterShellFunctions(ioEngine, iHost, iSettings);
  RegisterDialogFunctions(ioEngine, iHost);
  RegisterScriptFileFunctions(ioEngine, iSettings.Folders);
  RegisterSystemFunctions(ioEngine, iHost);
  RegisterWorksheetFunctions(ioEngine, iHost, iSettings.Folders);
}

std::unique_ptr<TScriptEngine> MakeStudioScriptEngine(script::TScriptLanguage iLanguage, IScriptHost& iHost,
                                                      const TScriptSettings& iSettings) {
  auto engine = std::make_unique<TScriptEngine>(iLanguage);
  engine->SetMaxSteps(iSettings.MaxSteps);
  engine->SetTimeLimit(std::chrono::seconds(iSettings.TimeLimitSeconds));
  // The settings may come from elsewhere than ReadScriptSettings, so the lower bound is applied
  // again. Widening before the shift matters: 4096 MiB is 4294967296 bytes, too much for 32 bits.
  engine->SetMaxMemory(static_cast<std::uint64_t>(std::max(1, iSettings.MaxMemoryMiB)) << 20);
  // A run started by a call of another run on this thread shares that run's budget.
  engine->Memory().SetOuter(script::CurrentBudget());
  RegisterStudioScriptLibrary(*engine, iHost, iSettings);
  for (const auto& part : Parts()) part(*engine, iHost);
  return engine;
}

namespace {
// Counted per thread: a run on another thread is not nested in this one and starts a deadline of
// its own.
thread_local int tRunsUnderWay = 0;
thread_local std::chrono::steady_clock::time_point tOutermostDeadline;
}  // namespace

// The outermost run fixes the deadline; a run nested in it gets the smaller of its own limit and
// the time left. If the outer run has 30 s and has used 10, an inner limit of 120 s becomes 20 s.
// The reduced limit stays set in the inner engine.
bool RunStudioScript(TScriptEngine& ioEngine) {
  const auto now = std::chrono::steady_clock::now();
  const auto own = ioEngine.TimeLimit();
  if (tRunsUnderWay == 0) {
    tOutermostDeadline = own.count() > 0 ? now + own : std::chrono::steady_clock::time_point::max();
  } else if (tOutermostDeadline != std::chrono::steady_clock::time_point::max()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(tOutermostDeadline - now);
    // The time left can be zero or negative when the deadline has just passed. The floor of 1 ms
    // keeps it from turning into 0, which would mean no limit.
    ioEngine.SetTimeLimit(std::max(std::chrono::milliseconds(1), own.count() > 0 ? std::min(own, left) : left));
  }
  ++tRunsUnderWay;
  // The destructor lowers the count even if Run throws; a count left too high would make the
  // thread's next run look nested under an old deadline.
  struct TUnderWay {
    ~TUnderWay() { --tRunsUnderWay; }
  } underWay;
  return ioEngine.Run();
}

QString ScriptErrorText(const script::TScriptErrorInfo& iError) {
  return model::LnStr("Script Error") + "\n\n" + QString::fromStdString(iError.Message) + "\n\n" + model::LnStr("Row") +
         ": " + QString::number(iError.Row) + "\n" + model::LnStr("Column") + ": " + QString::number(iError.Column);
}

void ReportScriptError(IScriptHost& iHost, const script::TScriptErrorInfo& iError) {
  if (iHost.Batch())
    iHost.LogBlock("Message", ScriptErrorText(iError));
  else
    iHost.ShowOutput(ScriptErrorText(iError));
}

const std::vector<script::TScriptCatalogueEntry>& StudioScriptCatalogue() {
  static const std::vector<script::TScriptCatalogueEntry> catalogue = [] {
    std::vector<script::TScriptCatalogueEntry> rows = script::TScriptLibrary::GeneralCatalogue();
    const script::TScriptCatalogueEntry own[] = {
        {"BeginWait", "BeginWait", "System"},
        {"CheckStop", "CheckStop", "System"},
        {"Close", "Close", "Worksheet"},
        {"CopyDirectory", "CopyDirectory(Old,New)", "File"},
        {"CopyFile", "CopyFile(Old,New,[Delete])", "File"},
        {"DeleteFile", "DeleteFile(File)", "File"},
        {"DoubleInput", "DoubleInput(Caption,[Default],[Cancel])", "Dialog"},
        {"EndWait", "EndWait", "System"},
        {"EnvironmentVariable", "EnvironmentVariable(String)", "System"},
        {"FileExists", "FileExists(File)", "File"},
        {"GUID", "GUID", "System"},
        {"Log", "Log(String,[String]])", "System"},
        {"MoveFile", "MoveFile(Old,New,[Delete])", "File"},
        {"Open", "Open(File,[Script],[Close])", "Worksheet"},
        {"OpenDialog", "OpenDialog(File,[Filter])", "Dialog"},
        {"PDF", "PDF(File,[Options])", "Worksheet"},
        {"Print", "Print", "Worksheet"},
        {"Refresh", "Refresh", "Worksheet"},
        {"RenameFile", "RenameFile(Old,New)", "File"},
        {"Run", "Run(Object)", "System"},
        {"SaveDialog", "SaveDialog(File,[Filter])", "Dialog"},
        {"ShowMessage", "ShowMessage(String)", "Dialog"},
        {"StringInput", "StringInput(Caption,[Default],[Cancel])", "Dialog"},
    };
    // A row of the general catalogue wins over one of the same name here, so a name is listed
    // once.
    for (const auto& row : own)
      if (std::none_of(rows.begin(), rows.end(), [&row](const auto& r) { return r.Name == row.Name; }))
        rows.push_back(row);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
      return QString::fromUtf8(a.Name.data(), qsizetype(a.Name.size()))
                 .compare(QString::fromUtf8(b.Name.data(), qsizetype(b.Name.size())), Qt::CaseInsensitive) < 0;
    });
    return rows;
  }();
  return catalogue;
}

namespace {

// The shared variable of that name (any letter case) and the kind it is declared with; null
// for a name the store does not hold.
TVariant* FindShared(const QString& iName, TVariantKind& oKind) {
  TSharedVariables& shared = Shared();
  // Set before the search and changed on the way, so the kind means something only when the result
  // is not null.
  oKind = TVariantKind::vkString;
  if (iName.compare("SeriesLabel", Qt::CaseInsensitive) == 0) return &shared.SeriesLabel;
  for (const auto& group : TSharedVariables::kGroups) {
    const QString prefix = group.Prefix;
    if (!iName.startsWith(prefix, Qt::CaseInsensitive)) continue;
    bool ok = false;
    // "String7" leaves "7" and gives element 6. "String0", "String51" and "StringX" match the
    // prefix but fail the test below, and no other prefix fits them, so the result is null.
    const int index = iName.mid(prefix.size()).toInt(&ok);
    oKind = group.Kind;
    if (ok && index >= 1 && index <= 50) return &(shared.*group.Values)[index - 1];
  }
  return nullptr;
}

}  // namespace

// Gives the stored value itself, not a copy: a change through the reference is seen by the
// scripts. An unknown name throws.
TVariant& SharedScriptVariable(const QString& iName) {
  TVariantKind kind;
  if (TVariant* v = FindShared(iName, kind)) return *v;
  throw std::out_of_range("No shared script variable " + iName.toStdString());
}

bool SetSharedScriptText(const QString& iName, const QString& iText) {
  TVariantKind kind;
  TVariant* v = FindShared(iName, kind);
  // The declared kind counts, not the present content: a Variant variable is refused even while it
  // holds a text.
  if (!v || kind != TVariantKind::vkString) return false;
  *v = Text(iText);
  return true;
}

void InstallSharedScriptTexts() {
  // The result is dropped here, so a component that names an unknown or non-text variable gets no
  // sign of it.
  SetScriptTextWriter([](const QString& iName, const QString& iText) { SetSharedScriptText(iName, iText); });
}

void ResetSharedScriptVariables() { Shared().Reset(); }

}  // namespace zelq::studio
