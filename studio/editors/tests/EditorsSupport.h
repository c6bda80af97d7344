#pragma once
// A world for the editors' tests: a studio worksheet with a grid panel, the designer's inspector
// beside it, a design host whose editor windows are the studio's, and where pictures go
// (build/<preset>/screenshots/sedit, "@2x" in the name under QT_SCALE_FACTOR=2).
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <QtTest>

#include <map>

#include "zelq/client/Command.h"
#include "zelq/inspector/DesignInspector.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/EditorForm.h"
#include "zelq/studio/StudioEditors.h"
#include "zelq/studio/StudioKinds.h"

namespace zelq::studio::testing {

inline QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
  return dir + "/" + iName + (scale.isEmpty() || scale == "1" ? QString() : "@" + scale + "x") + ".png";
}

inline void Shoot(QWidget& iWidget, const QString& iName) {
  QCoreApplication::processEvents();
  QVERIFY(iWidget.grab().save(ShotPath(iName)));
}

// Lookups answered by the first line of the request; every request's lines kept. An unknown
// request fails (with iMessage, it is shown in the world's prompt as the server's text).
class TScriptedRunner : public client::IRequestRunner {
public:
  struct TReply {
    std::vector<std::string> Fields;
    std::vector<std::vector<std::string>> Records;
    std::string Error;  // a failing request's output
  };
  std::map<std::string, TReply> Replies;
  std::vector<std::vector<std::string>> Asked;
  model::IUserPrompt* Prompt = nullptr;
  bool Run(client::TCommand& ioCommand, bool iMessage) override {
    Asked.push_back(ioCommand.Input());
    const auto it = Replies.find(ioCommand.Input().front());
    if (it == Replies.end() || !it->second.Error.empty()) {
      if (iMessage && Prompt && it != Replies.end()) Prompt->ShowMessage(QString::fromStdString(it->second.Error));
      return false;
    }
    for (const std::string& f : it->second.Fields) ioCommand.Table().AddField({f, client::ftString});
    for (const auto& r : it->second.Records) {
      client::TValueArray values;
      for (const std::string& v : r) values.emplace_back(v);
      ioCommand.Table().AddRecord(values);
    }
    return true;
  }
  // The requests since the last call, one text a request (lines joined by "|").
  QStringList Take() {
    QStringList texts;
    for (const auto& lines : Asked) {
      QStringList l;
      for (const std::string& s : lines) l << QString::fromStdString(s);
      texts << l.join('|');
    }
    Asked.clear();
    return texts;
  }
};

// The studio's editors opened by the components' hooks.
class TEditorHost : public model::TRecordingDesignHost {
public:
  TEditorContext Context;
  bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
    model::TRecordingDesignHost::OpenEditorWindow(iEditor, iComponent);
    return Design && OpenStudioEditor(iEditor, iComponent, Context);
  }
};

struct TEditorWorld {
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingPrompt Prompt;
  inspector::TInspectorHost InspectorHost{inspector::TInspectorHost::hpStudio, Prompt};
  inspector::TDesignInspector Inspector{StudioGui(), InspectorHost};
  TEditorHost Host;
  int SelectionCleared = 0;
  QStringList Answers;  // what the text dialog is answered, in order; none left: cancelled
  QStringList Asked;    // the text dialog's captions and initial texts
  TScriptedRunner Runner;
  client::TConnection Connection;

  TEditorWorld() {
    Frame->SetName("Frame_0123456789ABCDEF0123456789ABCDEF");
    InitWorksheet(*Frame, 3, 2);
    InspectorHost.OnClearSelection = [this](bool) { ++SelectionCleared; };
    Host.Context.Inspector = &Inspector;
    Host.Context.Prompt = &Prompt;
    Host.Context.Host = &Host;
    Host.Context.Runner = &Runner;
    Host.Context.Connection = &Connection;
    Runner.Prompt = &Prompt;
    Host.Context.AskText = [this](const QString& iCaption, const QString& iInitial, QString& oText) {
      Asked << iCaption + "|" + iInitial;
      if (Answers.isEmpty()) return false;
      oText = Answers.takeFirst();
      return true;
    };
    Inspector.resize(300, 500);
  }
  ~TEditorWorld() { CloseAll(); }
  // Every editor closed as the designer closes them, and gone.
  void CloseAll() {
    Inspector.CloseEditors();
    QCoreApplication::processEvents();
  }
  model::TComponent* Grid() const { return Frame->FindComponent("GridWorksheet"); }
};

template <class T>
T* OpenEditor(const QString& iFormName, model::TComponent& iComponent, model::IDesignHost& iHost) {
  if (!iComponent.OpenEditor(iHost)) return nullptr;
  return qobject_cast<T*>(TEditorForm::FindEditor(iFormName, &iComponent));
}

}  // namespace zelq::studio::testing
