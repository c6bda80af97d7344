// The presenter's inspector against a real server: a label's text through the text dialog, a
// property changed in the inspector's row, undo, the worksheet saved, opened again and saved
// again unchanged.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "DriveDialogs.h"
#include "PropertyFlows.h"
#include "PropertyServer.h"
#include "PropertyShots.h"
#include "zelq/client/Requests.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/presenter/StartForm.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/properties/WorkPropertyView.h"

using namespace zelq;
using inspector::testing::Shoot;

// Both tests share one server in FWorld, started once before them and released once after them.
// Each saves under a sheet name of its own, InspectorE2E or InspectorMain, so neither overwrites
// what the other reads back.
class PresenterEditorsE2ETest : public QObject {
  Q_OBJECT
  inspector::testing::TInspectorServer FWorld;
  std::string ServerText(const std::string& iFile) { return FWorld.Text(iFile); }

private slots:
  void initTestCase() {
    std::string error;
    // Qt Test runs no test slot once initTestCase has failed, so a server that can't start is
    // reported here once, with its own message.
    QVERIFY2(FWorld.Start(error), error.c_str());
  }
  void cleanupTestCase() { FWorld.Server.reset(); }

  void labelEditedSavedAndReopened() {
    model::TRecordingPrompt prompt;
    auto frame = presenter::NewPresenterFrame();
    presenter::InitWorksheet(*frame, 2, 2);
    model::TComponent* label = frame->CreateComponent("TIntLabel", *frame->FindComponent("GridWorksheet"), "Label");
    QVERIFY(label);
    QVERIFY(inspector::testing::SetByTextDialog(*frame, *label, "Text", "Umsatz 2026", inspector::dpPresenter, prompt));
    inspector::TInspectorHost host(inspector::TInspectorHost::hpPresenter, prompt);
    inspector::TWorkInspector inspector(presenter::PresenterGui(), host);
    inspector.resize(300, 400);
    inspector.show();
    inspector.Load(label);
    inspector.SetAll(true);
    inspector.UpdateInspector();
    auto* wrap = qobject_cast<QComboBox*>(inspector.ControlOf("WordWrap"));
    QVERIFY(wrap);
    wrap->setCurrentIndex(0);
    // setCurrentIndex called from code doesn't emit activated, which Qt sends only for a user's
    // choice, so the signal is emitted by hand. Entry 0 is expected to mean true.
    emit wrap->activated(0);
    QCOMPARE(label->Value("WordWrap").toBool(), true);
    auto* text = qobject_cast<QLineEdit*>(inspector.ControlOf("Text"));
    QCOMPARE(text->text(), QString("Umsatz 2026"));
    // The change in the row is one undo step: WordWrap goes back to false while the label itself
    // stays.
    QVERIFY(frame->Undo());
    QTRY_COMPARE(inspector.Model().rowCount(), 0);
    // After Undo the old label pointer must not be used, so the component is found again by name.
    // The inspector, which held the old one, has emptied its rows by then.
    label = frame->FindComponent("Label");
    QCOMPARE(label->Value("WordWrap").toBool(), false);
    // Redo brings the wrap back before saving, which is why the reopened sheet is expected to hold
    // true.
    QVERIFY(frame->Redo());
    QVERIFY(inspector::testing::SaveSheet(FWorld, *frame, "App\\InspectorE2E", prompt));
    const std::string saved = ServerText("App\\InspectorE2E");
    auto again = presenter::NewPresenterFrame();
    QVERIFY(inspector::testing::LoadSheet(FWorld, *again, "App\\InspectorE2E", prompt));
    QCOMPARE(again->FindComponent("Label")->Value("Text").toString(), QString("Umsatz 2026"));
    QCOMPARE(again->FindComponent("Label")->Value("WordWrap").toBool(), true);
    QVERIFY(inspector::testing::SaveSheet(FWorld, *again, "App\\InspectorE2E", prompt));
    // Comparing the whole text catches any property that loading drops or saving writes
    // differently, beyond the two checked above.
    QCOMPARE(ServerText("App\\InspectorE2E"), saved);
  }

  // The "Properties" pane of the main window: the selected label changed in its row, undone
  // and redone through the menu, saved.
  void mainWindowInspector() {
    client::TIniStore settings;
    settings.WriteString("Connection", "User", "Sys");
    settings.WriteString("Connection", "Database", "Demo");
    settings.WriteString("Connection", "Host", "127.0.0.1");
    // The port comes from the running server, so these settings can only be written after
    // initTestCase.
    settings.WriteInteger("Connection", "Port", FWorld.Server->Port());
    QDir().mkpath(FWorld.Home.path() + "/data/CalverinApp");
    QVERIFY(settings.SaveFile((FWorld.Home.path() + "/data/CalverinApp/Settings.ini").toStdString()));
    model::TRecordingPrompt prompt;
    presenter::TStartForm w(&prompt);
    QVERIFY(inspector::testing::TInspectorServer::LogOn(w));
    // The action toggles design mode, so it is triggered only when the mode is off; the end of the
    // test triggers it again to leave.
    if (!w.Globals().DesignMode) w.Action("MenuViewDesigner")->trigger();
    QVERIFY(w.Globals().DesignMode);
    files::test::SaveName("InspectorMain");
    w.MenuNewClick();
    model::TFrame* frame = w.Tabs()->FocusedFrame();
    QVERIFY(frame);
    model::TComponent* label = frame->CreateComponent("TIntLabel", *frame->FindComponent("GridWorksheet"), "Label");
    w.Inspector()->Load(label);
    // Half the inspector's width, capped at 120: a width of 200 gives 100, a width of 300 gives
    // 120.
    QCOMPARE(w.Inspector()->EditorWidth(), std::min(w.Inspector()->width() / 2, 120));
    auto* text = qobject_cast<QLineEdit*>(w.Inspector()->ControlOf("Text"));
    QVERIFY(text);
    text->setText("Umsatz");
    // setText clears the modified flag and emits no editingFinished, so both are supplied by hand
    // to look like typing.
    text->setModified(true);
    emit text->editingFinished();
    QCOMPARE(label->Value("Text").toString(), QString("Umsatz"));
    QVERIFY(frame->Modified());
    QTest::qWait(20);
    Shoot(w, "presenter-main-inspector");
    w.Action("MenuEditUndo")->trigger();
    QCOMPARE(frame->FindComponent("Label")->Value("Text").toString(), QString());
    QTRY_COMPARE(w.Inspector()->Model().rowCount(), 0);
    w.Action("MenuEditRedo")->trigger();
    w.Action("MenuFileSave")->trigger();
    QVERIFY(!frame->Modified());
    QVERIFY(ServerText("App\\InspectorMain").find("Text = 'Umsatz'") != std::string::npos);
    // Leaving design mode empties the inspector.
    w.Inspector()->Load(frame->FindComponent("Label"));
    w.Action("MenuViewDesigner")->trigger();
    QVERIFY(!w.Globals().DesignMode);
    QVERIFY(!w.Inspector()->InspectedObject().Valid());
  }
};

QTEST_MAIN(PresenterEditorsE2ETest)
#include "PresenterEditorsE2ETest.moc"
