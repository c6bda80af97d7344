#pragma once
// What the command classes share. Each word is one declaration row (see
// zelq/core/CommandDeclaration.h) beside its handler class, whose body hands the request to
// one operation of the model.
#include <vector>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/CommandTable.h"

namespace zelq::commands {

using namespace zelq::core;

// The answer of a command whose model is not in this server yet.
inline void NotImplemented(TCommand& iCommand) {
  iCommand.Output().Error(errors::kNotImplemented);
  iCommand.Output().Value("Command", iCommand.Input().Empty() ? std::string() : iCommand.Input()[0]);
}

// The body of a command whose model is not in this server yet.
#define ZELQ_PENDING_BODY(Name) \
  void Name::Body() { NotImplemented(*this); }

// Parameter groups that many words declare alike.
inline const TParameterGroup& Captions() {
  static const TParameterGroup group = NumberedParameters("CAPTION", 10, pkString, {ppBrackets, ppUnique});
  return group;
}
inline const TParameterGroup& UpperCaptions() {
  static const TParameterGroup group = NumberedParameters("CAPTION", 10, pkString, {ppBrackets, ppUnique, ppUpper});
  return group;
}
// Which captions an export writes: CAPTION3=TRUE.
inline const TParameterGroup& CaptionChoices() {
  static const TParameterGroup group = NumberedParameters("CAPTION", 10, pkBoolean, {ppUnique});
  return group;
}
inline const TParameterGroup& CaptionTexts() {
  static const TParameterGroup group = NumberedParameters("CAPTIONTEXT", 10, pkString, {ppBrackets, ppUnique});
  return group;
}
// The inputs a script run is given.
inline const TParameterGroup& DoubleInputs() {
  static const TParameterGroup group = NumberedParameters("DOUBLEINPUT", 50, pkDouble, {ppUnique});
  return group;
}
inline const TParameterGroup& StringInputs() {
  static const TParameterGroup group = NumberedParameters("STRINGINPUT", 50, pkString, {ppUnique});
  return group;
}
// The filters of the record commands, each given any number of times.
inline const TParameterGroup& Filters() {
  static const TParameterGroup group{{{"FILTER", pkString, {ppUpper}},
                                      {"FILTERATTRIBUTE", pkString, {ppUpper}},
                                      {"FILTERFIELD", pkString, {ppUpper}},
                                      {"FILTERRANGE", pkString, {ppUpper}},
                                      {"FILTERTREE", pkString, {ppUpper}}}};
  return group;
}
// Where the consolidation steps place their items in the studio's visual editor.
inline const TParameterGroup& VisualItems() {
  static const TParameterGroup group{{{"VISUALGROUP", pkString, {ppBrackets}},
                                      {"VISUALGROUPINFOS", pkString, {}},
                                      {"VISUALITEM", pkString, {ppBrackets}},
                                      {"VISUALITEMCOLOR", pkString, {}},
                                      {"VISUALITEMID", pkString, {}},
                                      {"VISUALITEMINPUT", pkText, {}},
                                      {"VISUALITEMX", pkInteger, {}},
                                      {"VISUALITEMY", pkInteger, {}}}};
  return group;
}

}  // namespace zelq::commands

// Declares the handler class of a word: its row makes it, its Body does the work.
#define ZELQ_COMMAND(Name)                   \
  class Name : public ::zelq::core::TCommand { \
  public:                                    \
    using TCommand::TCommand;                \
                                             \
  protected:                                 \
    void Body() override;                    \
  }
