// The studio's inspector against a real server: a label's text through the text dialog, a
// property typed into the inspector, undo, the worksheet saved, opened again and saved again
// unchanged.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "DriveDialogs.h"
#include "PropertyFlows.h"
#include "PropertyServer.h"
#include "PropertyShots.h"
#include "zelq/client/Requests.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/properties/DesignPropertyView.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/StudioRegistration.h"
#include "zelq/studio/WinStartForm.h"

using namespace zelq;
using inspector::TInspectorModel;
using inspector::testing::Shoot;

class StudioInspectorE2ETest : public QObject {
  Q_OBJECT
  inspector::testing::TInspectorServer FWorld;
  client::TConnection& FConnection = FWorld.Connection;
  client::TPlainRunner& FRunner = FWorld.Runner;
  std::string ServerText(const std::string& iFile) { return FWorld.Text(iFile); }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FWorld.Start(error), error.c_str());
  }
  void cleanupTestCase() { FWorld.Server.reset(); }

  void labelEditedSavedAndReopened() {
    model::TRecordingPrompt prompt;
    auto frame = studio::NewStudioFrame();
    frame->SetFileName("Studio\\InspectorE2E");
    studio::InitWorksheet(*frame, 2, 2);
    model::TComponent* label = frame->CreateComponent("TIntLabel", *frame->FindComponent("GridWorksheet"), "Label");
    QVERIFY(label);
    // The label's text through the text dialog, as its double click asks for it.
    QVERIFY(inspector::testing::SetByTextDialog(*frame, *label, "Caption", "Sales 2026", inspector::dpStudio, prompt));
    // A property typed into the inspector's row.
    inspector::TInspectorHost host(inspector::TInspectorHost::hpStudio, prompt);
    inspector::TDesignInspector inspector(studio::StudioGui(), host);
    inspector.resize(300, 400);
    inspector.show();
    inspector.Load(label);
    inspector.LoadAll();
    const QModelIndex width = inspector.Model().IndexOf("Width", 1);
    inspector.Tree()->setCurrentIndex(width);
    inspector.Tree()->edit(width);
    auto* edit = inspector.Tree()->findChild<QLineEdit*>("InspectorEdit");
    QVERIFY(edit);
    edit->setText("180");
    inspector.Post();
    QCOMPARE(label->Value("Width").toLongLong(), 180);
    // A number that is none changes nothing and says why.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!inspector.Tree()->findChild<QLineEdit*>("InspectorEdit"));
    inspector.Tree()->edit(width);
    edit = inspector.Tree()->findChild<QLineEdit*>("InspectorEdit");
    edit->setText("wide");
    inspector.Post();
    QTRY_COMPARE(prompt.Messages, QStringList{"'wide' is not a valid integer value."});
    QCOMPARE(label->Value("Width").toLongLong(), 180);
    // Undo takes the width back; the inspector lets go of the freed label.
    QVERIFY(frame->Undo());
    QTRY_COMPARE(inspector.Model().rowCount(), 0);
    label = frame->FindComponent("Label");
    QCOMPARE(label->Value("Width").toLongLong(), 0);
    QCOMPARE(label->Value("Caption").toString(), QString("Sales 2026"));
    QVERIFY(frame->Redo());
    label = frame->FindComponent("Label");
    QCOMPARE(label->Value("Width").toLongLong(), 180);
    // Saved, opened again, saved again: the same bytes.
    QVERIFY(inspector::testing::SaveSheet(FWorld, *frame, frame->FileName(), prompt));
    const std::string saved = ServerText("Studio\\InspectorE2E");
    auto again = studio::NewStudioFrame();
    QVERIFY(inspector::testing::LoadSheet(FWorld, *again, "Studio\\InspectorE2E", prompt));
    QCOMPARE(again->FindComponent("Label")->Value("Caption").toString(), QString("Sales 2026"));
    QCOMPARE(again->FindComponent("Label")->Value("Width").toLongLong(), 180);
    QVERIFY(inspector::testing::SaveSheet(FWorld, *again, "Studio\\InspectorE2E", prompt));
    QCOMPARE(ServerText("Studio\\InspectorE2E"), saved);
  }

  // The main window's inspector pane: what the selection shows, changed in a row, undone and
  // redone through the menu, saved and opened again.
  void mainWindowInspector() {
    model::TRecordingPrompt prompt;
    studio::TWinStartForm w({"HOST=127.0.0.1", "PORT=" + QString::number(FWorld.Server->Port()), "USER=Sys",
                             QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "\"WORKSHEET=\""},
                            &prompt);
    QVERIFY(inspector::testing::TInspectorServer::LogOn(w));
    QVERIFY(w.Globals().DesignMode);
    QVERIFY(w.InspectorPane()->MenuInspectorBands->isVisible());
    QCOMPARE(w.findChild<QWidget*>("PanelInspector")->findChild<inspector::TDesignInspector*>("Inspector"),
             w.Inspector());
    files::test::SaveName("InspectorMain");
    w.CommandNew();
    model::TFrame* frame = w.PageControl()->FocusedFrame();
    QVERIFY(frame);
    model::TComponent* label = frame->CreateComponent("TIntLabel", *frame->FindComponent("GridWorksheet"), "Label");
    frame->SetModified(false);
    // What the designer's selection hands the inspector.
    w.Inspector()->Load(label);
    QVERIFY(w.Inspector()->Model().setData(w.Inspector()->Model().IndexOf("Caption", 1), "Revenue"));
    QVERIFY(frame->Modified());
    Shoot(w, "studio-main-inspector");
    w.InspectorPane()->MenuInspectorBands->trigger();
    QVERIFY(w.Inspector()->Bands());
    QTest::qWait(20);
    Shoot(w, "studio-main-inspector-bands");
    w.Action("MenuEditUndo")->trigger();
    QCOMPARE(frame->FindComponent("Label")->Value("Caption").toString(), QString());
    QTRY_COMPARE(w.Inspector()->Model().rowCount(), 0);
    w.Action("MenuEditRedo")->trigger();
    QCOMPARE(frame->FindComponent("Label")->Value("Caption").toString(), QString("Revenue"));
    w.Action("MenuFileSave")->trigger();
    QVERIFY(!frame->Modified());
    const std::string saved = ServerText("Studio\\InspectorMain");
    QVERIFY(saved.find("Caption = 'Revenue'") != std::string::npos);
    // Closed and opened again: the label as it was saved.
    w.Action("MenuFileClose")->trigger();
    QTRY_VERIFY(!w.PageControl()->FocusedFrame());
    auto again = studio::NewStudioFrame();
    QVERIFY(data::LoadFrameFile(*again, "Studio\\InspectorMain", FConnection, FRunner, &prompt, {}));
    QCOMPARE(again->FindComponent("Label")->Value("Caption").toString(), QString("Revenue"));
    // The pane keeps bands on.
    w.InspectorPane()->MenuInspectorBands->trigger();
  }
};

QTEST_MAIN(StudioInspectorE2ETest)
#include "StudioPropertiesE2ETest.moc"
