// A small host for the tests: the general library, Print for output, and a string list class
// with an indexed property, as the server and studio hosts bind theirs.
#pragma once

#include <string>
#include <vector>

#include "zelq/script/ScriptEngine.h"
#include "zelq/script/ScriptLibrary.h"

namespace zelq::script::test {

// Gives the tests a complete script host: TTestHost owns an engine, binds the library, Print and
// the TList class to it, and collects what a script prints in Output. TTestList is the native
// object behind a script's TList, and its constructor and destructor keep the host's Living count,
// which shows whether a run left objects behind. Run can be called repeatedly on one host.
class TTestList : public TScriptObject {
public:
  explicit TTestList(int* iLiving) : FLiving(iLiving) { ++*FLiving; }
  ~TTestList() override { --*FLiving; }
  std::uint64_t MemoryUse() const override {
    // Counts capacity rather than size, as that is what the vector and its strings hold on to.
    std::uint64_t bytes = Lines.capacity() * sizeof(std::string);
    for (const auto& line : Lines) bytes += line.capacity();
    return bytes;
  }
  std::vector<std::string> Lines;

private:
  // Borrowed from the host; the destructor still writes to it, so the counter must outlive the
  // object.
  int* FLiving;
};

class TTestHost {
public:
  explicit TTestHost(TScriptLanguage iLanguage) : Engine(iLanguage) {
    TScriptLibrary::RegisterConstants(Engine);
    TScriptLibrary::RegisterGeneralFunctions(Engine);
    // The callbacks capture this, so the host must stay at its address while the engine can call
    // them.
    Engine.AddFunction({"Print", 0, TScriptFunction::kVariadic, [this](TScriptCall& iCall) {
                          for (int i = 0; i < iCall.Count(); ++i) Output += iCall.String(i);
                          Output += "\n";
                          return TVariant();
                        }});
    TScriptClass& list = Engine.AddClass("TList");
    list.AddClassMethod({"Create", 0, 0, [this, &list](TScriptCall& iCall) {
                           return iCall.Engine().NewObject(list, std::make_unique<TTestList>(&Living));
                         }});
    list.AddMethod({"Add", 1, 1, [](TScriptCall& iCall) {
                      auto& self = iCall.Self<TTestList>();
                      // Asks the engine for the bytes of the text before the list grows by it.
                      iCall.Engine().ReserveMemory(iCall.Arg(0).AsString().size());
                      self.Lines.push_back(iCall.String(0));
                      // The index of the new line: the first Add returns 0.
                      return TVariant(static_cast<int>(self.Lines.size()) - 1);
                    }});
    list.AddMethod({"Count", 0, 0, [](TScriptCall& iCall) {
                      return TVariant(static_cast<int>(iCall.Self<TTestList>().Lines.size()));
                    }});
    list.AddProperty({"Line", 1,
                      [](TScriptCall& iCall) {
                        auto& self = iCall.Self<TTestList>();
                        std::int64_t index = iCall.Int64(0);
                        // Checked as a signed number before the cast, since -1 would become a huge
                        // size_t. Reading outside the range gives an empty text, and writing there
                        // is ignored.
                        if (index < 0 || index >= static_cast<std::int64_t>(self.Lines.size())) return TVariant("");
                        return TVariant(self.Lines[static_cast<size_t>(index)]);
                      },
                      [](TScriptCall& iCall) {
                        auto& self = iCall.Self<TTestList>();
                        std::int64_t index = iCall.Int64(0);
                        if (index >= 0 && index < static_cast<std::int64_t>(self.Lines.size()))
                          self.Lines[static_cast<size_t>(index)] = iCall.String(1);
                        // The setter gets the index as argument 0 and the new value as argument 1.
                        return TVariant();
                      }});
    list.AddProperty({"Text", 0,
                      [](TScriptCall& iCall) {
                        std::string text;
                        // The last line gets its line end too: a and b give "a\r\nb\r\n".
                        for (const auto& line : iCall.Self<TTestList>().Lines) text += line + "\r\n";
                        return TVariant(text);
                      },
                      {}});
  }

  // Compiles and runs; the output, then "ERROR row:column message" when it failed.
  std::string Run(const std::string& iSource) {
    Output.clear();
    Engine.SetSource(iSource);
    if (!Engine.Run()) {
      const auto& error = Engine.LastError();
      // Appended, so whatever the script printed before it failed stays in front of the error.
      Output += "ERROR " + std::to_string(error.Row) + ":" + std::to_string(error.Column) + " " + error.Message + "\n";
    }
    return Output;
  }

  TScriptEngine Engine;
  std::string Output;
  int Living = 0;
};

}  // namespace zelq::script::test
