/*
 * A stored script is run here for one request, and the commands available to scripts are listed.
 * RunStoredScript copies the script under the database's read lock, collects the inputs from the
 * arguments and builds a TScripter, whose constructor sets the engine's limits and registers the
 * library. RunScript then runs the engine, and either the records or the script error become the
 * reply. Runs started from within another run on the same thread share its deadline through
 * thread-local state and its memory through the outer budget.
 */
#include "ScriptRun.h"

#include <algorithm>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueText.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/script/ScriptError.h"
#include "zelq/script/ScriptLibrary.h"

namespace zelq::commands {

using namespace zelq::core;
using script::TScriptCall;
using script::TScriptClass;
using script::TScriptError;
using script::TVariant;

// Unused capacity counts as bare string objects, and TextMemory covers the object and the text of
// each line in use. With capacity 8 and 5 lines, that is three empty slots plus five texts.
std::uint64_t LinesMemory(const TStringArray& iLines) {
  std::uint64_t bytes = (iLines.capacity() - iLines.size()) * sizeof(std::string);
  for (const auto& line : iLines) bytes += TextMemory(line);
  return bytes;
}

TStringArray SplitLinesWithin(script::TScriptEngine& ioEngine, std::string_view iText) {
  ioEngine.ReserveMemory(SplitLinesMemory(iText));
  return SplitLines(iText);
}

std::uint64_t JoinedBytes(const TStringArray& iLines) {
  std::uint64_t bytes = 0;
  // The 2 is for the CR LF that JoinLinesWithin puts after each line, the last one included: "ab"
  // and an empty line make 4 + 2 = 6 bytes.
  for (const auto& line : iLines) bytes += line.size() + 2;
  return bytes;
}

std::string JoinLinesWithin(script::TScriptEngine& ioEngine, const TStringArray& iLines) {
  const std::uint64_t bytes = JoinedBytes(iLines);
  // The extra byte leaves room for the closing zero of the string.
  ioEngine.ReserveMemory(bytes + 1);
  std::string text;
  // Reserving the exact length keeps the appends from growing the buffer beyond what was charged.
  text.reserve(bytes);
  for (const auto& line : iLines) text.append(line).append("\r\n");
  return text;
}

namespace {

// The runs under way on this thread: a run that a request of another run started ends at the
// outermost run's deadline, so that runs starting runs cannot take the thread for longer.
thread_local int tRunsUnderWay = 0;
// Set by the outermost run and meaningful only while tRunsUnderWay is above 0.
thread_local std::chrono::steady_clock::time_point tOutermostDeadline;

std::string AsciiUpper(std::string_view iText) { return UpperCase(iText); }

void RegisterInputOutput(TScripter& iScripter) {
  auto& engine = iScripter.Engine();
  engine.AddFunction({"AddOutput", 0, 0, [&iScripter](TScriptCall& c) {
                        // The empty row is charged before it is made. The text put into it later
                        // is charged by SetOutput.
                        c.Engine().ReserveMemory(iScripter.Output().RecordBytes());
                        return TVariant(iScripter.Output().AddRecord());
                      }});
  engine.AddFunction({"ClearOutput", 0, 0, [&iScripter](TScriptCall&) {
                        iScripter.Output().Clear();
                        return TVariant();
                      }});
  engine.AddFunction({"GetInput", 1, 1, [&iScripter](TScriptCall& c) {
                        const std::string name = AsciiUpper(Trim(c.String(0)));
                        const bool isDouble = name.rfind("DOUBLE", 0) == 0, isString = name.rfind("STRING", 0) == 0;
                        if (!isDouble && !isString) return TVariant::Null();
                        // DOUBLE and STRING both have six letters, so one offset serves both.
                        const std::string digits = name.substr(6);
                        int index = 0;
                        // Only one or two digits without a leading zero are accepted, which also
                        // keeps stoi in range. "Double7" gives 7, while "Double07", "Double100"
                        // and "Double" leave the index at 0.
                        if (!digits.empty() && digits.size() <= 2 &&
                            std::all_of(digits.begin(), digits.end(), ::isdigit) && digits[0] != '0')
                          index = std::stoi(digits);
                        // An index outside 1 to ScriptInputCount, such as the 0 from above, reads
                        // as 0 or as empty text and raises no error.
                        if (isDouble) return TVariant(iScripter.DoubleInput(index));
                        return TVariant(iScripter.StringInput(index));
                      }});
  engine.AddFunction({"GetOutput", 1, 2, [&iScripter](TScriptCall& c) {
                        // Without a record argument the record added last is read. Before the
                        // first AddOutput that index is -1, and the answer is Null.
                        const int record = c.Has(1) ? c.Integer(1) : iScripter.Output().RecordIndex();
                        return iScripter.Output().GetOutput(c.String(0), record);
                      }});
  engine.AddFunction({"SetOutput", 2, 3, [&iScripter](TScriptCall& c) {
                        // A text argument is charged before the record takes its own copy of it.
                        if (c.Arg(1).IsString()) c.Engine().ReserveMemory(TextMemory(c.Arg(1).RawString()));
                        const int record = c.Has(2) ? c.Integer(2) : iScripter.Output().RecordIndex();
                        return TVariant(iScripter.Output().SetOutput(c.String(0), record, c.Arg(1)));
                      }});
}

}  // namespace

// ---- TScripter ----

TScripter::TScripter(TCommand& iCommand, const TScriptRunCopy& iScript, const TDoubleInputs& iDoubles,
                     const TStringInputs& iStrings)
    : FCommand(iCommand),
      FDoubles(iDoubles),
      FStrings(iStrings),
      FEngine(iScript.Language == laBasic ? script::TScriptLanguage::slBasic : script::TScriptLanguage::slPascal) {
  FOutput.SetNames(iScript.DoubleOutputs, iScript.StringOutputs);
  FEngine.SetMaxSteps(ScriptMaxSteps);
  FEngine.SetTimeLimit(std::chrono::seconds(ScriptTimeLimitSeconds));
  // A command without a context has no server to ask, so the default limit applies.
  const runtime::TMainServer* server = iCommand.HasContext() ? runtime::MainServerOf(iCommand) : nullptr;
  const int memory = server ? server->MaxScriptMemory() : runtime::kDefaultMaxScriptMemoryMiB;
  // The setting is in MiB, and the shift turns it into bytes: 64 becomes 67108864. A setting of 0
  // or less counts as 1, because a negative number would turn into a huge unsigned limit.
  FEngine.SetMaxMemory(static_cast<std::uint64_t>(std::max(1, memory)) << 20);
  // The result records live outside the engine, so it asks for their size through this callback.
  // FOutput is declared before FEngine and therefore outlives it.
  FEngine.SetHostMemory([this] { return FOutput.MemoryUse(); });
  // Started by a request of a run on this thread (a stored script that runs a stored
  // script): what this run holds counts against the budget of that run.
  FEngine.Memory().SetOuter(script::CurrentBudget());
  // Only the outermost run draws from the server's pool. An inner run is already counted in the
  // outer budget, and drawing for it too would count its memory twice.
  if (!script::CurrentBudget() && iCommand.HasContext()) FRunMemory.Draw(FEngine, iCommand.Context().MemoryPool());
  RegisterLibrary();
  FEngine.SetSource(iScript.Source);
}

// This body runs before any member is destroyed, so the heap's giving back is switched on before
// the engine frees its memory. FRunMemory goes after the engine because it is declared before it.
TScripter::~TScripter() { FRunMemory.Ending(); }

// ---- TScripter::TRunMemory ----

void TScripter::TRunMemory::Draw(script::TScriptEngine& ioEngine, core::TMemoryPool& ioPool) {
  // The reservation must exist before the callback is set, since DrawTo uses it unchecked. The
  // callback also keeps the address of this object, which therefore must not move.
  FReservation.emplace(&ioPool);
  ioEngine.Memory().SetDraw(&DrawTo, this, std::string(errors::kNotEnoughServerMemory));
}

// iTotal is the whole amount the run needs now, not a step, so only the difference to what is
// reserved is moved. With 10 MiB reserved, a total of 14 grows the reservation by 4 and a total of
// 6 shrinks it by 4.
bool TScripter::TRunMemory::DrawTo(void* iContext, std::uint64_t iTotal) {
  auto& self = *static_cast<TRunMemory*>(iContext);
  core::TMemoryReservation& reservation = *self.FReservation;
  // The reservation counts in signed 64 bits, so a larger total is capped before the conversion.
  const auto want = static_cast<std::int64_t>(std::min<std::uint64_t>(iTotal, INT64_MAX));
  const std::int64_t have = reservation.Bytes();
  if (want <= have) {
    reservation.Shrink(have - want);
    return true;
  }
  // As a query does: a little wait for others to give back before the run is refused.
  if (!reservation.Grow(want - have, core::TMemoryPool::kStepWait)) return false;
  // The peak is never lowered when the reservation shrinks, so Ending judges a run by the most it
  // ever held.
  self.FPeak = std::max(self.FPeak, want);
  return true;
}

void TScripter::TRunMemory::Ending() {
  if (FPeak >= core::TMemoryPool::kGiveBackFrom) FGivingBack.emplace();
}

// The engine has freed its memory by now, so giving back ends first. The pool's address is read
// before the reservation is dropped, and the pool is asked about a trim only after it has its
// bytes back. A run that never drew has no reservation and leaves early.
TScripter::TRunMemory::~TRunMemory() {
  FGivingBack.reset();
  if (!FReservation) return;
  core::TMemoryPool* pool = FReservation->Pool();
  FReservation.reset();
  if (pool && pool->TakeTrimDue()) core::ReturnFreedHeap();
}

// The constants are read from the command once, while the scripter is built. User is empty text
// when the command has no user.
void TScripter::RegisterLibrary() {
  script::TScriptLibrary::RegisterConstants(FEngine);
  FEngine.AddConstant("ClientIP", TVariant(FCommand.ClientIP()));
  FEngine.AddConstant("ServerIP", TVariant(FCommand.ServerIP()));
  FEngine.AddConstant("ServerPort", TVariant(static_cast<int>(FCommand.ServerPort())));
  FEngine.AddConstant("User", TVariant(FCommand.User() ? FCommand.User()->UserName() : std::string()));
  script::TScriptLibrary::RegisterGeneralFunctions(FEngine);
  RegisterShellFunctions(*this);
  RegisterFileFunctions(*this);
  RegisterInputOutput(*this);
  RegisterCommandClass(*this);
  RegisterStrings(*this);
}

// The reply is the script error line, then the engine's message between two blank lines, then the
// row and the column. Compiling and running report a failure in this same form.
void TScripter::WriteError(TCommand& iCommand) {
  const auto& error = FEngine.LastError();
  iCommand.Output().Error(errors::kScriptError);
  iCommand.Output().Add("");
  iCommand.Output().Add(error.Message);
  iCommand.Output().Add("");
  iCommand.Output().Add("Row: " + std::to_string(error.Row));
  iCommand.Output().Add("Column: " + std::to_string(error.Column));
}

bool TScripter::CompileScript(TCommand& iCommand) {
  // An empty source counts as compiled and does not reach the engine.
  if (FEngine.Source().empty()) return true;
  if (FEngine.Compile()) return true;
  WriteError(iCommand);
  return false;
}

// True leaves the reply to the caller, who writes the records. False means that the error is
// already in the reply, so the caller must add nothing.
bool TScripter::RunScript(TCommand& iCommand) {
  // A stop of the server ends the run; the listeners wait for it.
  runtime::TRunStops* stops = nullptr;
  if (iCommand.HasContext())
    if (auto* context = dynamic_cast<runtime::TRuntimeContext*>(&iCommand.Context())) stops = &context->Runs();
  // The callback holds this scripter, so it has to be removed again before the scripter goes.
  // Without a runtime context nothing is registered, and the 0 is not used.
  const std::uint64_t run = stops ? stops->Add([this] { FEngine.Stop(); }) : 0;
  const auto now = std::chrono::steady_clock::now();
  // The outermost run sets the deadline for the runs inside it. Without a time limit of its own, a
  // point one year ahead takes its place.
  if (tRunsUnderWay == 0) {
    tOutermostDeadline =
        FEngine.TimeLimit().count() > 0 ? now + FEngine.TimeLimit() : now + std::chrono::hours(24 * 365);
  } else {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(tOutermostDeadline - now);
    const auto own = FEngine.TimeLimit();
    // An inner run gets the shorter of its own limit and the time left: with 120 seconds of its
    // own and 30 left, it gets 30. The time left may be zero or negative, and a limit of 0 stands
    // for no limit, so at least one millisecond is set.
    FEngine.SetTimeLimit(std::max(std::chrono::milliseconds(1), own.count() > 0 ? std::min(own, left) : left));
  }
  // The count is raised around Run so that a run started from inside it on this thread sees that
  // it is not the outermost.
  ++tRunsUnderWay;
  const bool done = FEngine.Run();
  --tRunsUnderWay;
  if (stops) stops->Remove(run);
  if (done) return true;
  WriteError(iCommand);
  return false;
}

// ---- RUN SCRIPT ----

void RunStoredScript(TCommand& iCommand) {
  // The run works on this copy alone. The script found below belongs to the list and must not be
  // used once the guard has been released.
  TScriptRunCopy copy;
  TDoubleInputs doubles{};
  TStringInputs strings{};
  {
    // The block ends the lock before the script starts, so a long run does not hold the database's
    // read lock.
    TReadGuard guard(iCommand.Database()->Lock());
    if (!guard.Entered()) {
      iCommand.Output().Error(errors::kNotConnected);
      return;
    }
    TScriptList* list = SessionScriptList(iCommand);
    if (!list) return;
    TScript* found = nullptr;
    if (!list->ParseIdentifier(iCommand, false, found) || !found->CheckRun(iCommand)) return;
    copy.Language = found->Language();
    copy.Source = JoinLines(found->Text());
    copy.DoubleOutputs = found->DoubleOutputs();
    copy.StringOutputs = found->StringOutputs();
  }
  // The inputs belong to this run alone.
  for (const TArgument& argument : TArguments(iCommand)) {
    const std::string_view name = argument.Name;
    const bool isDouble = name.rfind("DOUBLEINPUT", 0) == 0, isString = name.rfind("STRINGINPUT", 0) == 0;
    if (!isDouble && !isString) continue;
    // DOUBLEINPUT and STRINGINPUT both have eleven letters: "DOUBLEINPUT7" leaves "7", which fills
    // slot 6 of the array.
    const std::string digits(name.substr(11));
    int index = 0;
    if (!digits.empty() && digits.size() <= 2 && digits[0] != '0' &&
        std::all_of(digits.begin(), digits.end(), ::isdigit))
      index = std::stoi(digits);
    // Digits that break the rule leave the index at 0 and are refused here together with numbers
    // that are too high. Unlike GetInput, which falls back to a default, this ends the request
    // before the script runs.
    if (index < 1 || index > ScriptInputCount) {
      iCommand.Output().Error(errors::kInvalidInput);
      iCommand.Output().Add("Input=" + std::string(name));
      return;
    }
    if (isDouble) {
      double value = 0;
      // A text that is not a number becomes 0 without an error.
      if (!TryTextToFloat(argument.Value, value)) value = 0;
      doubles[static_cast<std::size_t>(index - 1)] = value;
    } else {
      strings[static_cast<std::size_t>(index - 1)] = argument.Value;
    }
  }
  TScripter scripter(iCommand, copy, doubles, strings);
  // The records are sent only after a successful run. Those added before a script failed are
  // dropped with the scripter.
  if (scripter.RunScript(iCommand)) scripter.Output().Output(iCommand);
}

// ---- SHOW SCRIPT COMMANDS ----

void ShowScriptCommands(TCommand& iCommand) {
  TLanguage language = laPascal;
  for (const std::string_view line : TArguments(iCommand).All("LANGUAGE"))
    if (!ParseLanguage(iCommand, line, language)) return;
  // The quote character follows the language, so that the input names below appear as text
  // literals of that language.
  const std::string quote = language == laBasic ? "\"" : "'";
  // This table is kept by hand and is not built from the registered functions, so a function added
  // to the engine is listed only when it gets a row here. Members of a class begin with a dot, and
  // the group tells apart names that both classes have, such as .Add.
  static const script::TScriptCatalogueEntry kServerRows[] = {
      {"CopyDirectory", "CopyDirectory(Old,New)", "File"},
      {"CopyFile", "CopyFile(Old,New,[Delete])", "File"},
      {"DeleteFile", "DeleteFile(File)", "File"},
      {"FileExists", "FileExists(File)", "File"},
      {"MoveFile", "MoveFile(Old,New,[Delete])", "File"},
      {"RenameFile", "RenameFile(Old,New)", "File"},
      {"AddOutput", "AddOutput", "Input/Output"},
      {"ClearOutput", "ClearOutput", "Input/Output"},
      {"GetInput", "GetInput(Field)", "Input/Output"},
      {"GetOutput", "GetOutput(Field,[Record])", "Input/Output"},
      {"SetOutput", "SetOutput(Field,Value,[Record])", "Input/Output"},
      {".Add", ".Add(String)", "Class: TCommand"},
      {".Clear", ".Clear", "Class: TCommand"},
      {".DisposeOf", ".DisposeOf", "Class: TCommand"},
      {".FieldCount", ".FieldCount", "Class: TCommand"},
      {".FieldIndex", ".FieldIndex(Field)", "Class: TCommand"},
      {".FieldName", ".FieldName(Index)", "Class: TCommand"},
      {".FieldType", ".FieldType(Index)", "Class: TCommand"},
      {".FieldValue", ".FieldValue(RecordIndex,Field)", "Class: TCommand"},
      {".Input", ".Input", "Class: TCommand"},
      {".Output", ".Output", "Class: TCommand"},
      {".RecordCount", ".RecordCount", "Class: TCommand"},
      {".Run", ".Run([String])", "Class: TCommand"},
      {".Statistic", ".Statistic", "Class: TCommand"},
      {".Value", ".Value(RecordIndex,FieldIndex)", "Class: TCommand"},
      {"TCommand.Create", "TCommand.Create", "Class: TCommand"},
      {".Add", ".Add(String)", "Class: TStrings"},
      {".AddDirectory", ".AddDirectory(Directory,[Filter],[Clear],[FullPath])", "Class: TStrings"},
      {".Clear", ".Clear", "Class: TStrings"},
      {".Count", ".Count", "Class: TStrings"},
      {".Delete", ".Delete(Index)", "Class: TStrings"},
      {".DisposeOf", ".DisposeOf", "Class: TStrings"},
      {".FromString", ".FromString(String,[Separator],[Trim],[Adjust],[DeleteEmpty])", "Class: TStrings"},
      {".FromQuotedString", ".FromQuotedString(String,[Separator],[Trim],[Adjust],[DeleteEmpty])", "Class: TStrings"},
      {".IndexOf", ".IndexOf(String)", "Class: TStrings"},
      {".IndexOfName", ".IndexOfName(Name)", "Class: TStrings"},
      {".Insert", ".Insert(Index,String)", "Class: TStrings"},
      {".Line", ".Line[Index]", "Class: TStrings"},
      {".LoadFromFile", ".LoadFromFile(File,[Coding])", "Class: TStrings"},
      {".SaveToFile", ".SaveToFile(File,[Coding])", "Class: TStrings"},
      {".Sort", ".Sort", "Class: TStrings"},
      {".Sorted", ".Sorted", "Class: TStrings"},
      {".Text", ".Text", "Class: TStrings"},
      {".Value", ".Value(Name)", "Class: TStrings"},
      {".ValueFromIndex", ".ValueFromIndex(Index)", "Class: TStrings"},
      {"TStrings.Create", "TStrings.Create", "Class: TStrings"},
  };
  static constexpr TReplySchema kSchema({{"Name", fkString}, {"Syntax", fkString}, {"Group", fkString}});
  auto records = iCommand.Records(kSchema);
  // The reply lists the general library first, then the server's own rows, then the input fields.
  for (const auto& row : script::TScriptLibrary::GeneralCatalogue()) records.Add(row.Name, row.Syntax, row.Group);
  for (const auto& row : kServerRows) records.Add(row.Name, row.Syntax, row.Group);
  for (const char* kind : {"Double", "String"})
    for (int i = 1; i <= ScriptInputCount; ++i) {
      // The names run from Double1 upwards and then from String1, in the form that GetInput
      // accepts. The syntax column shows them quoted because a script passes them as text.
      const std::string name = kind + std::to_string(i);
      records.Add(name, quote + name + quote, "Fields: Input");
    }
  records.Finish();
  iCommand.Output().OK();
}

}  // namespace zelq::commands
