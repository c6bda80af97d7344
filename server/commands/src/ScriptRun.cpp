#include "ScriptRun.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zelq/base/ErrorTexts.h"
#include "zelq/base/Files.h"
#include "zelq/base/UTF8.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/FileCommands.h"
#include "zelq/core/FilePaths.h"
#include "zelq/core/FileRepository.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueText.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/runtime/RequestRunner.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/script/ScriptError.h"
#include "zelq/script/ScriptLibrary.h"

namespace zelq::commands {

using namespace zelq::core;
using script::TScriptCall;
using script::TScriptClass;
using script::TScriptError;
using script::TVariant;

std::uint64_t TextMemory(std::string_view iText) {
  // Texts of up to 15 bytes live inside their string.
  return sizeof(std::string) + (iText.size() > 15 ? iText.size() + 1 : 0);
}

std::uint64_t LinesMemory(const TStringArray& iLines) {
  std::uint64_t bytes = (iLines.capacity() - iLines.size()) * sizeof(std::string);
  for (const auto& line : iLines) bytes += TextMemory(line);
  return bytes;
}

namespace {
std::uint64_t ValueMemory(const TVariant& iValue) {
  return sizeof(TVariant) + (iValue.IsString() ? TextMemory(iValue.RawString()) - sizeof(std::string) : 0);
}
}  // namespace

// ---- TScriptOutput ----

void TScriptOutput::SetNames(TStringArray iDoubles, TStringArray iStrings) {
  FDoubles = std::move(iDoubles);
  FStrings = std::move(iStrings);
  FValues.clear();
  FRecordIndex = -1;
}

std::int32_t TScriptOutput::AddRecord() {
  FValues.emplace_back(FDoubles.size() + FStrings.size());
  FRecordIndex = RecordsCount() - 1;
  return FRecordIndex;
}

void TScriptOutput::Clear() { SetNames({}, {}); }

std::uint64_t TScriptOutput::RecordBytes() const {
  return sizeof(std::vector<TValue>) + (FDoubles.size() + FStrings.size()) * sizeof(TValue);
}

std::uint64_t TScriptOutput::MemoryUse() const {
  std::uint64_t bytes = FValues.size() * RecordBytes();
  for (const auto& record : FValues)
    for (const auto& value : record) bytes += TextMemory(value.String) - sizeof(std::string);
  return bytes;
}

namespace {
int FindName(const TStringArray& iNames, std::string_view iName) {
  const std::string name = Trim(iName);
  for (std::size_t i = 0; i < iNames.size(); ++i)
    if (SameText(Trim(iNames[i]), name)) return static_cast<int>(i);
  return -1;
}
}  // namespace

TVariant TScriptOutput::GetOutput(std::string_view iField, std::int32_t iRecord) const {
  if (iRecord < 0 || iRecord >= RecordsCount()) return TVariant::Null();
  const auto& record = FValues[static_cast<std::size_t>(iRecord)];
  if (int d = FindName(FDoubles, iField); d >= 0) return TVariant(record[static_cast<std::size_t>(d)].Double);
  if (int s = FindName(FStrings, iField); s >= 0)
    return TVariant(record[FDoubles.size() + static_cast<std::size_t>(s)].String);
  return TVariant::Null();
}

bool TScriptOutput::SetOutput(std::string_view iField, std::int32_t iRecord, const TVariant& iValue) {
  if (iRecord < 0 || iRecord >= RecordsCount()) return false;
  auto& record = FValues[static_cast<std::size_t>(iRecord)];
  if (int d = FindName(FDoubles, iField); d >= 0) {
    double value = 0;
    try {
      if (!iValue.IsNull() && !iValue.IsEmpty()) value = iValue.AsDouble();
    } catch (const TScriptError&) {
      value = 0;
    }
    record[static_cast<std::size_t>(d)].Double = value;
    return true;
  }
  if (int s = FindName(FStrings, iField); s >= 0) {
    std::string value;
    try {
      if (!iValue.IsNull() && !iValue.IsEmpty()) value = iValue.AsString();
    } catch (const TScriptError&) {
      value.clear();
    }
    record[FDoubles.size() + static_cast<std::size_t>(s)].String = std::move(value);
    return true;
  }
  return false;
}

void TScriptOutput::Output(TCommand& iCommand) const {
  if (!FDoubles.empty() || !FStrings.empty()) {
    // The fields are the script's own outputs, known only when it has run.
    std::vector<TFieldSchema> schema;
    schema.reserve(FDoubles.size() + FStrings.size());
    for (const auto& name : FDoubles) schema.push_back({name, fkDouble});
    for (const auto& name : FStrings) schema.push_back({name, fkString});
    auto records = iCommand.Records(schema, rsNoStatistic);
    for (const auto& record : FValues) {
      for (std::size_t i = 0; i < FDoubles.size(); ++i) records.Put(record[i].Double);
      for (std::size_t i = 0; i < FStrings.size(); ++i) records.Put(record[FDoubles.size() + i].String);
    }
    records.Finish();
  }
  iCommand.Statistic().Value("Records", RecordsCount());
  iCommand.Output().OK();
}

// ---- TScriptCommand ----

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
    bytes += sizeof(record);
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

bool TScriptCommand::Run() {
  if (!FSource || !FSource->HasContext()) return false;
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
  ReadReply(executed->Stream());
  return !Output.empty() && Output.front() == "OK";
}

void TScriptCommand::ReadReply(TCommandStream& iStream) {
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
        target.push_back(std::move(line));
      }
    } else if (part == "Fields") {
      for (std::int32_t i = 0; i < count; ++i) {
        TField field;
        if (!iStream.ReadString(field.Name) || !iStream.ReadString(field.Type)) return;
        static const char* const kKnown[] = {"Boolean", "Double", "Int64", "Integer", "String"};
        if (std::none_of(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return field.Type == k; }))
          field.Type = "None";
        Fields.push_back(std::move(field));
      }
    } else if (part == "Records") {
      for (std::int32_t r = 0; r < count; ++r) {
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

// ---- the string list class ----

namespace {

class TScriptStrings : public script::TScriptObject {
public:
  TStringArray Lines;
  bool Sorted = false;
  std::uint64_t MemoryUse() const override { return LinesMemory(Lines); }
  void Sort() {
    std::stable_sort(Lines.begin(), Lines.end(),
                     [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
  }
};

std::string AsciiUpper(std::string_view iText) { return UpperCase(iText); }

// A path of a script's file function: inside the database's Files folder only.
std::string ScriptFilePath(TScripter& iScripter, const std::string& iPath) {
  std::string path;
  if (!FilesPath(iScripter.ScriptCommand(), iPath, path))
    throw TScriptError("File path outside the Files folder: " + iPath);
  return path;
}

bool TryScriptFilePath(TScripter& iScripter, const std::string& iPath, std::string& oPath) {
  return FilesPath(iScripter.ScriptCommand(), iPath, oPath);
}

std::string Utf16ToUtf8(std::string_view iBytes, bool iBigEndian) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < iBytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(iBytes[i]), b = static_cast<unsigned char>(iBytes[i + 1]);
    units += static_cast<char16_t>(iBigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  return base::UTF16ToUTF8(units);
}

std::string Latin1ToUtf8(std::string_view iBytes) {
  std::string out;
  for (unsigned char c : iBytes) base::AppendUTF8(out, c);
  return out;
}

// The text of a file in the coding named (empty: by its byte order mark, else ANSI).
std::string DecodeFile(const std::string& iBytes, std::string iCoding) {
  iCoding = UpperCase(Trim(iCoding));
  auto starts = [&](std::string_view bom) { return iBytes.compare(0, bom.size(), bom) == 0; };
  if (iCoding.empty()) {
    if (starts("\xEF\xBB\xBF"))
      iCoding = "UTF8";
    else if (starts("\xFF\xFE"))
      iCoding = "UNICODE";
    else if (starts("\xFE\xFF"))
      iCoding = "BIGENDIANUNICODE";
    else
      iCoding = "ANSI";
  }
  if (iCoding == "UNICODE" || iCoding == "BIGENDIANUNICODE") {
    const bool big = iCoding == "BIGENDIANUNICODE";
    std::string_view bytes(iBytes);
    if (starts(big ? "\xFE\xFF" : "\xFF\xFE")) bytes.remove_prefix(2);
    return Utf16ToUtf8(bytes, big);
  }
  if (iCoding == "ANSI") return Latin1ToUtf8(iBytes);
  if (starts("\xEF\xBB\xBF")) return iBytes.substr(3);
  return iBytes;
}

std::string EncodeFile(const std::string& iText, std::string iCoding) {
  iCoding = UpperCase(Trim(iCoding));
  if (iCoding == "ASCII" || iCoding == "ANSI" || iCoding == "UTF7") return iText;
  if (iCoding == "UNICODE" || iCoding == "BIGENDIANUNICODE") {
    const bool big = iCoding == "BIGENDIANUNICODE";
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : base::UTF8ToUTF16(iText)) {
      const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
      out += big ? high : low;
      out += big ? low : high;
    }
    return out;
  }
  return "\xEF\xBB\xBF" + iText;
}

std::string NameOf(const std::string& iLine) { return NameOfPair(iLine); }

void RegisterStrings(TScripter& iScripter) {
  auto& engine = iScripter.Engine();
  TScriptClass& strings = engine.AddClass("TStrings");
  auto self = [](TScriptCall& c) -> TScriptStrings& { return c.Self<TScriptStrings>(); };
  strings.AddClassMethod({"Create", 0, 0, [&strings](TScriptCall& c) {
                            return c.Engine().NewObject(strings, std::make_unique<TScriptStrings>());
                          }});
  strings.AddMethod({"Add", 1, 1, [self](TScriptCall& c) {
                       auto& s = self(c);
                       std::string line = c.String(0);
                       c.Engine().ReserveMemory(TextMemory(line));
                       s.Lines.push_back(std::move(line));
                       if (s.Sorted) s.Sort();
                       return TVariant();
                     }});
  strings.AddMethod({"AddDirectory", 1, 4, [self, &iScripter](TScriptCall& c) {
                       auto& s = self(c);
                       const std::string directory = c.String(0);
                       const std::string filter = c.String(1, "*.*");
                       const bool clear = c.Boolean(2, true), full = c.Boolean(3, true);
                       if (clear) s.Lines.clear();
                       std::string path;
                       if (!TryScriptFilePath(iScripter, directory, path) || !base::IsFolder(path)) return TVariant();
                       std::vector<std::string> names;
                       ListFiles(names, path, filter == "*.*" ? "*" : filter, true, false);
                       if (full)
                         for (auto& name : names) name = directory + "\\" + name;
                       c.Engine().ReserveMemory(LinesMemory(names));
                       s.Lines.insert(s.Lines.end(), std::make_move_iterator(names.begin()),
                                      std::make_move_iterator(names.end()));
                       return TVariant();
                     }});
  strings.AddMethod({"Clear", 0, 0, [self](TScriptCall& c) {
                       self(c).Lines.clear();
                       return TVariant();
                     }});
  strings.AddMethod(
      {"Count", 0, 0, [self](TScriptCall& c) { return TVariant(static_cast<int>(self(c).Lines.size())); }});
  strings.AddMethod({"Delete", 1, 1, [self](TScriptCall& c) {
                       auto& s = self(c);
                       const std::int64_t i = c.Int64(0);
                       if (i >= 0 && i < static_cast<std::int64_t>(s.Lines.size())) s.Lines.erase(s.Lines.begin() + i);
                       return TVariant();
                     }});
  for (const bool quoted : {false, true}) {
    strings.AddMethod({quoted ? "FromQuotedString" : "FromString", 1, 5, [self, quoted](TScriptCall& c) {
                         auto& s = self(c);
                         s.Lines.clear();
                         const std::string separator = c.String(1, "\t");
                         TStringArray lines;
                         if (quoted)
                           SplitQuotedText(c.String(0), lines, separator, c.Boolean(2, false), c.Boolean(3, false),
                                           c.Boolean(4, false));
                         else
                           SplitText(c.String(0), lines, separator, c.Boolean(2, false), c.Boolean(3, false),
                                     c.Boolean(4, false));
                         c.Engine().ReserveMemory(LinesMemory(lines));
                         s.Lines = std::move(lines);
                         return TVariant();
                       }});
  }
  strings.AddMethod({"IndexOf", 1, 1, [self](TScriptCall& c) {
                       const auto& lines = self(c).Lines;
                       const std::string text = c.String(0);
                       for (std::size_t i = 0; i < lines.size(); ++i)
                         if (SameText(lines[i], text)) return TVariant(static_cast<int>(i));
                       return TVariant(-1);
                     }});
  strings.AddMethod({"IndexOfName", 1, 1, [self](TScriptCall& c) {
                       const auto& lines = self(c).Lines;
                       const std::string name = c.String(0);
                       for (std::size_t i = 0; i < lines.size(); ++i)
                         if (lines[i].find('=') != std::string::npos && SameText(NameOf(lines[i]), name))
                           return TVariant(static_cast<int>(i));
                       return TVariant(-1);
                     }});
  strings.AddMethod({"Insert", 2, 2, [self](TScriptCall& c) {
                       auto& s = self(c);
                       const auto count = static_cast<std::int64_t>(s.Lines.size());
                       const std::int64_t at = std::clamp<std::int64_t>(c.Int64(0), 0, count);
                       std::string line = c.String(1);
                       c.Engine().ReserveMemory(TextMemory(line));
                       s.Lines.insert(s.Lines.begin() + at, std::move(line));
                       return TVariant();
                     }});
  strings.AddProperty({"Line", 1,
                       [self](TScriptCall& c) {
                         const auto& lines = self(c).Lines;
                         const std::int64_t i = c.Int64(0);
                         if (i < 0 || i >= static_cast<std::int64_t>(lines.size())) return TVariant("");
                         return TVariant(lines[static_cast<std::size_t>(i)]);
                       },
                       [self](TScriptCall& c) {
                         auto& lines = self(c).Lines;
                         const std::int64_t i = c.Int64(0);
                         if (i >= 0 && i < static_cast<std::int64_t>(lines.size())) {
                           std::string line = c.String(1);
                           c.Engine().ReserveMemory(TextMemory(line));
                           lines[static_cast<std::size_t>(i)] = std::move(line);
                         }
                         return TVariant();
                       }});
  strings.AddMethod({"LoadFromFile", 1, 2, [self, &iScripter](TScriptCall& c) {
                       auto& s = self(c);
                       const std::string path = ScriptFilePath(iScripter, c.String(0));
                       const std::string coding = c.String(1, "");
                       s.Lines.clear();
                       if (!base::IsFile(path)) return TVariant();
                       // A file larger than what is left of the budget is not read at all.
                       c.Engine().ReserveMemory(
                           static_cast<std::uint64_t>(std::max<std::int64_t>(base::FileSize(path), 0)));
                       std::string bytes, message;
                       if (base::ReadWholeFile(path, bytes, message)) {
                         TStringArray lines = SplitLines(DecodeFile(bytes, coding));
                         bytes = std::string();
                         c.Engine().ReserveMemory(LinesMemory(lines));
                         s.Lines = std::move(lines);
                       }
                       if (!s.Lines.empty() && s.Lines.back().empty()) s.Lines.pop_back();
                       if (s.Sorted) s.Sort();
                       return TVariant();
                     }});
  strings.AddMethod({"SaveToFile", 1, 2, [self, &iScripter](TScriptCall& c) {
                       const std::string path = ScriptFilePath(iScripter, c.String(0));
                       std::string message;
                       if (!EnsureFilesParent(iScripter.ScriptCommand(), path)) return TVariant();
                       base::TryWriteFileAtomic(path, EncodeFile(JoinLines(self(c).Lines), c.String(1, "UTF8")),
                                                message);
                       return TVariant();
                     }});
  strings.AddMethod({"Sort", 0, 0, [self](TScriptCall& c) {
                       self(c).Sort();
                       return TVariant();
                     }});
  strings.AddProperty({"Sorted", 0, [self](TScriptCall& c) { return TVariant(self(c).Sorted); },
                       [self](TScriptCall& c) {
                         auto& s = self(c);
                         s.Sorted = c.Boolean(0);
                         if (s.Sorted) s.Sort();
                         return TVariant();
                       }});
  strings.AddProperty({"Text", 0, [self](TScriptCall& c) { return TVariant(JoinLines(self(c).Lines)); },
                       [self](TScriptCall& c) {
                         auto& s = self(c);
                         TStringArray lines = SplitLines(c.String(0));
                         c.Engine().ReserveMemory(LinesMemory(lines));
                         s.Lines = std::move(lines);
                         if (!s.Lines.empty() && s.Lines.back().empty()) s.Lines.pop_back();
                         return TVariant();
                       }});
  strings.AddMethod({"Value", 1, 1, [self](TScriptCall& c) {
                       const std::string name = c.String(0);
                       for (const auto& line : self(c).Lines)
                         if (line.find('=') != std::string::npos && SameText(NameOf(line), name))
                           return TVariant(ValueOfPair(line));
                       return TVariant("");
                     }});
  strings.AddMethod({"ValueFromIndex", 1, 1, [self](TScriptCall& c) {
                       const auto& lines = self(c).Lines;
                       const std::int64_t i = c.Int64(0);
                       if (i >= static_cast<std::int64_t>(lines.size())) throw TScriptError("List index out of bounds");
                       if (i < 0) return TVariant("");
                       return TVariant(ValueOfPair(lines[static_cast<std::size_t>(i)]));
                     }});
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
                       std::string line = c.String(0);
                       c.Engine().ReserveMemory(TextMemory(line));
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
  command.AddProperty({"Input", 0, [self](TScriptCall& c) { return TVariant(JoinLines(self(c).Input)); },
                       [self](TScriptCall& c) {
                         TStringArray lines = SplitLines(c.String(0));
                         c.Engine().ReserveMemory(LinesMemory(lines));
                         self(c).Input = std::move(lines);
                         return TVariant();
                       }});
  command.AddMethod({"Output", 0, 0, [self](TScriptCall& c) { return TVariant(JoinLines(self(c).Output)); }});
  command.AddMethod({"Statistic", 0, 0, [self](TScriptCall& c) { return TVariant(JoinLines(self(c).Statistic)); }});
  command.AddMethod(
      {"RecordCount", 0, 0, [self](TScriptCall& c) { return TVariant(static_cast<int>(self(c).Values.size())); }});
  command.AddMethod({"Run", 0, 1, [self](TScriptCall& c) {
                       auto& s = self(c);
                       if (c.Has(0)) {
                         TStringArray lines = SplitLines(c.String(0));
                         c.Engine().ReserveMemory(LinesMemory(lines));
                         s.Input = std::move(lines);
                       }
                       const bool ran = s.Run();
                       // The results are in the object now: the next measure counts them.
                       c.Engine().ChargeMemory(s.MemoryUse());
                       return TVariant(ran);
                     }});
}

// The file functions, each inside the Files folder of the script's database. Those that
// write make the missing folders of their target as SET FILE does, so that they work on a
// database whose Files folder does not exist yet.
void RegisterFileFunctions(TScripter& iScripter) {
  auto& engine = iScripter.Engine();
  auto two = [&iScripter](TScriptCall& c, std::string& oOld, std::string& oNew) {
    return TryScriptFilePath(iScripter, c.String(0), oOld) && TryScriptFilePath(iScripter, c.String(1), oNew);
  };
  // Only a source that is there makes the target's folders: a call that fails leaves none.
  auto target = [&iScripter](const std::string& iFrom, const std::string& iTo) {
    return (base::IsFile(iFrom) || base::IsFolder(iFrom)) && EnsureFilesParent(iScripter.ScriptCommand(), iTo);
  };
  engine.AddFunction({"CopyDirectory", 2, 2, [two, target](TScriptCall& c) {
                        std::string from, to;
                        if (!two(c, from, to)) return TVariant(false);
                        if (base::CanonicalDirectory(from) == base::CanonicalDirectory(to)) return TVariant(true);
                        if (!base::IsFolder(from) || !target(from, to)) return TVariant(false);
                        return TVariant(CopyDirectory(from, to));
                      }});
  for (const bool move : {false, true}) {
    engine.AddFunction({move ? "MoveFile" : "CopyFile", 2, 3, [two, target, move](TScriptCall& c) {
                          std::string from, to;
                          if (!two(c, from, to) || !base::IsFile(from) || !target(from, to)) return TVariant(false);
                          return TVariant(CopyFileStream(from, to, c.Boolean(2, false), move));
                        }});
  }
  engine.AddFunction({"DeleteFile", 1, 1, [&iScripter](TScriptCall& c) {
                        std::string path;
                        if (!TryScriptFilePath(iScripter, c.String(0), path) || !base::IsPlainFile(path))
                          return TVariant(false);
                        try {
                          return TVariant(base::RemoveEntry(path));
                        } catch (const std::exception&) {
                          return TVariant(false);
                        }
                      }});
  engine.AddFunction({"FileExists", 1, 1, [&iScripter](TScriptCall& c) {
                        std::string path;
                        return TVariant(TryScriptFilePath(iScripter, c.String(0), path) && base::IsFile(path));
                      }});
  engine.AddFunction({"RenameFile", 2, 2, [two, target](TScriptCall& c) {
                        std::string from, to;
                        if (!two(c, from, to) || !target(from, to)) return TVariant(false);
                        try {
                          return TVariant(base::MoveEntry(from, to));
                        } catch (const std::exception&) {
                          return TVariant(false);
                        }
                      }});
}

void RegisterInputOutput(TScripter& iScripter) {
  auto& engine = iScripter.Engine();
  engine.AddFunction({"AddOutput", 0, 0, [&iScripter](TScriptCall& c) {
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
                        const std::string digits = name.substr(6);
                        int index = 0;
                        if (!digits.empty() && digits.size() <= 2 &&
                            std::all_of(digits.begin(), digits.end(), ::isdigit) && digits[0] != '0')
                          index = std::stoi(digits);
                        if (isDouble) return TVariant(iScripter.DoubleInput(index));
                        return TVariant(iScripter.StringInput(index));
                      }});
  engine.AddFunction({"GetOutput", 1, 2, [&iScripter](TScriptCall& c) {
                        const int record = c.Has(1) ? c.Integer(1) : iScripter.Output().RecordIndex();
                        return iScripter.Output().GetOutput(c.String(0), record);
                      }});
  engine.AddFunction({"SetOutput", 2, 3, [&iScripter](TScriptCall& c) {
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
  const runtime::TMainServer* server = iCommand.HasContext() ? runtime::MainServerOf(iCommand) : nullptr;
  const int memory = server ? server->MaxScriptMemory() : runtime::kDefaultMaxScriptMemoryMiB;
  FEngine.SetMaxMemory(static_cast<std::uint64_t>(std::max(1, memory)) << 20);
  FEngine.SetHostMemory([this] { return FOutput.MemoryUse(); });
  RegisterLibrary();
  FEngine.SetSource(iScript.Source);
}

TScripter::~TScripter() = default;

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
  if (FEngine.Source().empty()) return true;
  if (FEngine.Compile()) return true;
  WriteError(iCommand);
  return false;
}

bool TScripter::RunScript(TCommand& iCommand) {
  // A stop of the server ends the run; the listeners wait for it.
  runtime::TRunStops* stops = nullptr;
  if (iCommand.HasContext())
    if (auto* context = dynamic_cast<runtime::TRuntimeContext*>(&iCommand.Context())) stops = &context->Runs();
  const std::uint64_t run = stops ? stops->Add([this] { FEngine.Stop(); }) : 0;
  const bool done = FEngine.Run();
  if (stops) stops->Remove(run);
  if (done) return true;
  WriteError(iCommand);
  return false;
}

// ---- RUN SCRIPT ----

void RunStoredScript(TCommand& iCommand) {
  TScriptRunCopy copy;
  TDoubleInputs doubles{};
  TStringInputs strings{};
  {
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
    const std::string digits(name.substr(11));
    int index = 0;
    if (!digits.empty() && digits.size() <= 2 && digits[0] != '0' &&
        std::all_of(digits.begin(), digits.end(), ::isdigit))
      index = std::stoi(digits);
    if (index < 1 || index > ScriptInputCount) {
      iCommand.Output().Error(errors::kInvalidInput);
      iCommand.Output().Add("Input=" + std::string(name));
      return;
    }
    if (isDouble) {
      double value = 0;
      if (!TryTextToFloat(argument.Value, value)) value = 0;
      doubles[static_cast<std::size_t>(index - 1)] = value;
    } else {
      strings[static_cast<std::size_t>(index - 1)] = argument.Value;
    }
  }
  TScripter scripter(iCommand, copy, doubles, strings);
  if (scripter.RunScript(iCommand)) scripter.Output().Output(iCommand);
}

// ---- SHOW SCRIPT COMMANDS ----

void ShowScriptCommands(TCommand& iCommand) {
  TLanguage language = laPascal;
  for (const std::string_view line : TArguments(iCommand).All("LANGUAGE"))
    if (!ParseLanguage(iCommand, line, language)) return;
  const std::string quote = language == laBasic ? "\"" : "'";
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
  for (const auto& row : script::TScriptLibrary::GeneralCatalogue()) records.Add(row.Name, row.Syntax, row.Group);
  for (const auto& row : kServerRows) records.Add(row.Name, row.Syntax, row.Group);
  for (const char* kind : {"Double", "String"})
    for (int i = 1; i <= ScriptInputCount; ++i) {
      const std::string name = kind + std::to_string(i);
      records.Add(name, quote + name + quote, "Fields: Input");
    }
  records.Finish();
  iCommand.Output().OK();
}

}  // namespace zelq::commands
