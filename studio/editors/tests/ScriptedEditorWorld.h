#pragma once
// A world for the tests of a data component's editor: a studio worksheet, a designer that opens
// the studio's editors, and a scripted server that knows the fields and dimensions of the table
// "Sales" (Region, Day by Date; Amount, Units). The text dialog is answered with Answer (empty:
// cancelled) and records what it was asked.
#include <QtTest>

#include "EditorActions.h"
#include "ScriptedServer.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioEditors.h"
#include "zelq/studio/StudioKinds.h"

namespace zelq::studio::testing {

// A designer that opens the studio's editors.
class TScriptedEditorHost : public model::TRecordingDesignHost {
public:
  TEditorContext Context;
  bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
    Editors << iEditor + ":" + iComponent.Name();
    return OpenStudioEditor(iEditor, iComponent, Context);
  }
};

struct TScriptedEditorWorld {
  filters::test::TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  TScriptedEditorHost Host;
  QStringList Asked;
  QString Answer;

  // iReply: what CONSOLIDATE RECORDS answers.
  TScriptedEditorWorld(QString iAnswer, const filters::test::TScriptedTable& iReply) : Answer(std::move(iAnswer)) {
    filters::test::TScriptedTable fields;
    fields.Fields = {"Kind:String", "Name:String", "Group:String", "Fixed:String"};
    fields.Records = {{"Dimension", "Region", "", "False"},
                      {"Dimension", "Day", "Date", "True"},
                      {"Double", "Amount", "", "False"},
                      {"Double", "Units", "", "False"}};
    Server.Answer("SHOW TABLE FIELDS", fields);
    filters::test::TScriptedTable dimensions;
    dimensions.Fields = {"Dimension:String", "Group:String", "Fixed:String"};
    dimensions.Records = {{"Region", "", "False"}, {"Day", "Date", "True"}, {"Month", "Date", "True"}};
    Server.Answer("SHOW DIMENSIONS", dimensions);
    Server.Answer("CONSOLIDATE RECORDS", iReply);
    Host.Context.Prompt = &Server.Prompt;
    Host.Context.Host = &Host;
    Host.Context.Runner = &Server.Runner;
    Host.Context.Connection = &Server.Connection;
    Host.Context.AskText = [this](const QString& iCaption, const QString& iInitial, QString& oText) {
      Asked << iCaption + ":" + iInitial;
      oText = Answer;
      return !Answer.isEmpty();
    };
  }
  // The requests since the last call, without their session lines, by their first lines.
  QStringList Sent() { return Server.TakeFirstLines(); }
};

}  // namespace zelq::studio::testing
