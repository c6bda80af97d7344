#include "ScriptRun.h"

#include <algorithm>

#include "zelq/core/Command.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/runtime/RequestRunner.h"
#include "zelq/script/ScriptError.h"

namespace zelq::commands {

using namespace zelq::core;
using script::TScriptCall;
using script::TScriptClass;
using script::TVariant;

namespace {

std::uint64_t ValueMemory(const TVariant& iValue) {
  return sizeof(TVariant) + (iValue.IsString() ? TextMemory(iValue.RawString()) - sizeof(std::string) : 0);
}

// How deep the requests that scripts send nest on this thread: a stored script that runs
// itself would otherwise nest until the thread's stack is gone.
thread_local int tRequestNesting = 0;

void Charge(script::TMemoryBudget* iBudget, std::uint64_t iBytes) {
  if (iBudget) iBudget->ChargeComing(iBytes);
}

}  // namespace

void TScriptCommand::Clear() {
  Input.clear();
  Output.clear();
  Statistic.clear();
  Fields.clear();
  Values.clear();
}

std::uint64_t TScriptCommand::MemoryUse() const {
  std::uint64_t bytes = LinesMemory(Input) + LinesMemory(Output) + LinesMemory(Statistic);
  for (const auto& field : Fields) bytes += TextMemory(field.Name) + TextMemory(field.Type);
  for (const auto& record : Values) {
    bytes += sizeof(std::vector<script::TVariant>);  // the record's own vector
    for (const auto& value : record) bytes += ValueMemory(value);
  }
  return bytes;
}

std::int32_t TScriptCommand::FindIndex(std::string_view iField) const {
  const std::string name = Trim(iField);
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (SameText(Trim(Fields[i].Name), name)) return static_cast<std::int32_t>(i);
  return -1;
}

bool TScriptCommand::Run(script::TMemoryBudget* iBudget) {
  if (!FSource || !FSource->HasContext()) return false;
  const runtime::TMainServer* server = runtime::MainServerOf(*FSource);
  const int nesting = server ? server->MaxScriptNesting() : runtime::kDefaultMaxScriptNesting;
  if (tRequestNesting >= nesting)
    throw script::TScriptError("Script nesting limit of " + std::to_string(nesting) + " reached.");
  struct TNested {
    TNested() { ++tRequestNesting; }
    ~TNested() { --tRequestNesting; }
    TNested(const TNested&) = delete;
    TNested& operator=(const TNested&) = delete;
  } nested;
  // The request runs as the session that started the script: a UID line the script wrote
  // would let it act as another session opened from the same address.
  std::vector<std::string> lines;
  lines.reserve(Input.size() + 1);
  for (const auto& line : Input)
    if (UpperCase(Trim(LineName(line))) != "UID") lines.push_back(line);
  lines.push_back("UID=" + FSource->UID());
  std::unique_ptr<TCommand> executed;
  if (!runtime::ExecuteRequest(FSource->Context(), std::move(lines), FSource->ClientIP(), FSource->ServerIP(),
                               FSource->ServerPort(), cfTCP, runtime::kTCPIDs, executed))
    return false;
  Output.clear();
  Statistic.clear();
  Fields.clear();
  Values.clear();
  {
    // The reply is held while it is read, and what is read is charged before it is kept.
    script::THeldMemory reply(iBudget);
    reply.Hold(executed->Stream().Size());
    ReadReply(executed->Stream(), iBudget);
    executed.reset();
  }
  return !Output.empty() && Output.front() == "OK";
}

void TScriptCommand::ReadReply(TCommandStream& iStream, script::TMemoryBudget* iBudget) {
  iStream.SeekRead(0);
  std::string part;
  while (iStream.ReadString(part) && part != "End") {
    std::int32_t count = 0;
    if (!iStream.ReadInteger(count) || count < 0) return;
    if (part == "Output" || part == "Statistic") {
      auto& target = part == "Output" ? Output : Statistic;
      for (std::int32_t i = 0; i < count; ++i) {
        std::string line;
        if (!iStream.ReadString(line)) return;
        Charge(iBudget, TextMemory(line));
        target.push_back(std::move(line));
      }
    } else if (part == "Fields") {
      for (std::int32_t i = 0; i < count; ++i) {
        TField field;
        if (!iStream.ReadString(field.Name) || !iStream.ReadString(field.Type)) return;
        Charge(iBudget, TextMemory(field.Name) + TextMemory(field.Type));
        static const char* const kKnown[] = {"Boolean", "Double", "Int64", "Integer", "String"};
        if (std::none_of(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return field.Type == k; }))
          field.Type = "None";
        Fields.push_back(std::move(field));
      }
    } else if (part == "Records") {
      const std::uint64_t recordBytes = sizeof(std::vector<TVariant>) + Fields.size() * sizeof(TVariant);
      for (std::int32_t r = 0; r < count; ++r) {
        Charge(iBudget, recordBytes);
        std::vector<TVariant> record;
        record.reserve(Fields.size());
        for (const auto& field : Fields) {
          if (field.Type == "Boolean") {
            bool b = false;
            if (!iStream.ReadBoolean(b)) return;
            record.emplace_back(b);
          } else if (field.Type == "Double") {
            double d = 0;
            if (!iStream.ReadDouble(d)) return;
            record.emplace_back(d);
          } else if (field.Type == "Int64") {
            std::int64_t v = 0;
            if (!iStream.ReadInt64(v)) return;
            record.push_back(TVariant::Int64(v));
          } else if (field.Type == "Integer") {
            std::int32_t v = 0;
            if (!iStream.ReadInteger(v)) return;
            record.emplace_back(static_cast<int>(v));
          } else if (field.Type == "String") {
            std::string s;
            if (!iStream.ReadString(s)) return;
            Charge(iBudget, TextMemory(s) - sizeof(std::string));
            record.emplace_back(std::move(s));
          } else {
            record.emplace_back();
          }
        }
        Values.push_back(std::move(record));
      }
    } else {
      return;  // a part this reader does not know: nothing after it can be read safely
    }
  }
}

void RegisterCommandClass(TScripter& iScripter) {
  auto& engine = iScripter.Engine();
  TScriptClass& command = engine.AddClass("TCommand");
  auto self = [](TScriptCall& c) -> TScriptCommand& { return c.Self<TScriptCommand>(); };
  command.AddClassMethod({"Create", 0, 0, [&command, &iScripter](TScriptCall& c) {
                            return c.Engine().NewObject(command,
                                                        std::make_unique<TScriptCommand>(&iScripter.ScriptCommand()));
                          }});
  command.AddMethod({"Add", 1, 1, [self](TScriptCall& c) {
                       std::string line = KeptText(c, 0);
                       self(c).Input.push_back(std::move(line));
                       return TVariant();
                     }});
  command.AddMethod({"Clear", 0, 0, [self](TScriptCall& c) {
                       self(c).Clear();
                       return TVariant();
                     }});
  command.AddMethod(
      {"FieldCount", 0, 0, [self](TScriptCall& c) { return TVariant(static_cast<int>(self(c).Fields.size())); }});
  for (const char* name : {"FieldIndex", "FindIndex"})
    command.AddMethod({name, 1, 1, [self](TScriptCall& c) { return TVariant(self(c).FindIndex(c.String(0))); }});
  command.AddMethod({"FieldName", 1, 1, [self](TScriptCall& c) {
                       const auto& fields = self(c).Fields;
                       const std::int64_t i = c.Int64(0);
                       if (i < 0 || i >= static_cast<std::int64_t>(fields.size())) return TVariant("");
                       return TVariant(fields[static_cast<std::size_t>(i)].Name);
                     }});
  command.AddMethod({"FieldType", 1, 1, [self](TScriptCall& c) {
                       const auto& fields = self(c).Fields;
                       const std::int64_t i = c.Int64(0);
                       if (i < 0 || i >= static_cast<std::int64_t>(fields.size())) return TVariant("");
                       return TVariant(fields[static_cast<std::size_t>(i)].Type);
                     }});
  auto value = [](const TScriptCommand& s, std::int64_t iRecord, std::int64_t iField) {
    if (iRecord < 0 || iRecord >= static_cast<std::int64_t>(s.Values.size()) || iField < 0 ||
        iField >= static_cast<std::int64_t>(s.Fields.size()))
      return TVariant::Null();
    return s.Values[static_cast<std::size_t>(iRecord)][static_cast<std::size_t>(iField)];
  };
  command.AddMethod({"FieldValue", 2, 2, [self, value](TScriptCall& c) {
                       auto& s = self(c);
                       return value(s, c.Int64(0), s.FindIndex(c.String(1)));
                     }});
  command.AddMethod({"Value", 2, 2, [self, value](TScriptCall& c) { return value(self(c), c.Int64(0), c.Int64(1)); }});
  command.AddProperty({"Input", 0,
                       [self](TScriptCall& c) { return TVariant(JoinLinesWithin(c.Engine(), self(c).Input)); },
                       [self](TScriptCall& c) {
                         std::string converted;
                         TStringArray lines = SplitLinesWithin(c.Engine(), TextArgument(c, 0, converted));
                         self(c).Input = std::move(lines);
                         return TVariant();
                       }});
  command.AddMethod(
      {"Output", 0, 0, [self](TScriptCall& c) { return TVariant(JoinLinesWithin(c.Engine(), self(c).Output)); }});
  command.AddMethod(
      {"Statistic", 0, 0, [self](TScriptCall& c) { return TVariant(JoinLinesWithin(c.Engine(), self(c).Statistic)); }});
  command.AddMethod(
      {"RecordCount", 0, 0, [self](TScriptCall& c) { return TVariant(static_cast<int>(self(c).Values.size())); }});
  command.AddMethod({"Run", 0, 1, [self](TScriptCall& c) {
                       auto& s = self(c);
                       if (c.Has(0)) {
                         std::string converted;
                         s.Input = SplitLinesWithin(c.Engine(), TextArgument(c, 0, converted));
                       }
                       return TVariant(s.Run(&c.Engine().Memory()));
                     }});
}

}  // namespace zelq::commands
