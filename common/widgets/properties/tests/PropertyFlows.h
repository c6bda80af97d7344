#pragma once
// Test support: what the inspectors' end-to-end tests of both programs do alike: a property's
// text given through the text dialog as a user types it, and a worksheet saved and read back
// on the test's server.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "PropertyServer.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/properties/ValueDialogs.h"

namespace zelq::inspector::testing {

// iText typed into the text dialog of iComponent's iProperty and OK pressed, then set through
// the worksheet; false when the dialog was not accepted or the value not taken.
inline bool SetByTextDialog(model::TFrame& ioFrame, model::TComponent& ioComponent, const QString& iProperty,
                            const QString& iText, TDialogProgram iProgram, model::IUserPrompt& ioPrompt) {
  QTimer::singleShot(0, [iText] {
    auto* d = qobject_cast<TEditorStringForm*>(QApplication::activeModalWidget());
    QVERIFY(d);
    d->EditString->setText(iText);
    d->ButtonOK->click();
  });
  TEditorStringForm dialog(iProgram, ioPrompt, nullptr);
  dialog.LoadString(iProperty, ioComponent.Value(iProperty).toString(), false);
  return dialog.exec() == QDialog::Accepted && ioFrame.SetProperty(ioComponent, iProperty, DialogResults().Text);
}

// A worksheet saved to the server file iFile, and one read from it (its components named as
// they are).
inline bool SaveSheet(TInspectorServer& ioWorld, model::TFrame& iFrame, const QString& iFile,
                      model::IUserPrompt& ioPrompt) {
  return data::SaveFrameFile(iFrame, iFile, ioWorld.Connection, ioWorld.Runner, &ioPrompt);
}
inline bool LoadSheet(TInspectorServer& ioWorld, model::TFrame& ioFrame, const QString& iFile,
                      model::IUserPrompt& ioPrompt) {
  return data::LoadFrameFile(ioFrame, iFile, ioWorld.Connection, ioWorld.Runner, &ioPrompt,
                             {nullptr, nullptr, false, {}, [](const QString&) { return true; }});
}

}  // namespace zelq::inspector::testing
