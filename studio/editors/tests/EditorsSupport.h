#pragma once
// A world for the editors' tests: a studio worksheet with a grid panel, the designer's inspector
// beside it, a design host whose editor windows are the studio's, and where pictures go
// (build/<preset>/screenshots/sedit, "@2x" in the name under QT_SCALE_FACTOR=2).
#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QWidget>
#include <QtTest>

#include "../../dialogs/tests/ScriptedRunner.h"
#include "zelq/designer/DragData.h"
#include "zelq/model/DesignHost.h"
#include "zelq/properties/DesignPropertyView.h"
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

// Before the first test: English texts and no stored editor places.
inline void StartEditorTests() {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  inspector::SetEditorStore({});
}

// What a drag of a database tree node (iOwner: the node it hangs under) or of a worksheet's
// component carries.
inline std::unique_ptr<QMimeData> DragMime(designer::TDragKind iKind, const QString& iName, const QString& iWhere,
                                           const QString& iOwner = {}) {
  designer::TDragData d;
  d.Kind = iKind;
  d.Name = iName;
  (iKind == designer::dgComponent ? d.Frame : d.NodeKind) = iWhere;
  d.Owner = iOwner;
  return std::unique_ptr<QMimeData>(d.ToMime());
}
inline std::unique_ptr<QMimeData> NodeDrag(const QString& iKind, const QString& iName, const QString& iOwner = {}) {
  return DragMime(designer::dgDatabase, iName, iKind, iOwner);
}
inline std::unique_ptr<QMimeData> ComponentDrag(const QString& iFrame, const QString& iName) {
  return DragMime(designer::dgComponent, iName, iFrame);
}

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
