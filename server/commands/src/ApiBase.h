#pragma once
// What the command classes share. Each class only declares its command and hands the
// request to one operation of the model.
#include "zelq/core/Command.h"
#include "zelq/core/CommandTable.h"

namespace zelq::commands {

using namespace zelq::core;

// The answer of a command whose model is not in this server yet.
inline void NotImplemented(TCommand& iCommand) {
  iCommand.Output().Error("Not implemented.");
  iCommand.Output().Value("Command", iCommand.Input().Empty() ? std::string() : iCommand.Input()[0]);
}

// The body of Run for a command whose model is not in this server yet.
#define ZELQ_PENDING_RUN(Name) \
  void Name::Run() {           \
    NotImplemented(*this);     \
    TCommand::Run();           \
  }

}  // namespace zelq::commands

// Declares a command class: a constructor that makes the declarations and a Run.
#define ZELQ_COMMAND(Name)                                      \
  class Name : public ::zelq::core::TCommand {                 \
  public:                                                       \
    explicit Name(::zelq::core::TCommandFormat iFormat);        \
    void Run() override;                                        \
  }
