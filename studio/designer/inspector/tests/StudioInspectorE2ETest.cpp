// The studio's inspector against a real server: a label's text through the text dialog, a
// property typed into the inspector, undo, the worksheet saved, opened again and saved again
// unchanged.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "E2E.h"
#include "zelq/client/Requests.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/inspector/DesignInspector.h"
#include "zelq/inspector/ValueDialogs.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/StudioRegistration.h"

using namespace zelq;
using inspector::TInspectorModel;

// The server process is started once for the class and shared by its tests. FConnection is filled
// in initTestCase and then used by the save, the load and ServerText alike.
class StudioInspectorE2ETest : public QObject {
  Q_OBJECT
  std::unique_ptr<e2e::TServerProcess> FServer;
  client::TConnection FConnection;
  client::TPlainRunner FRunner;

  // Reads the stored file directly from the server, past the worksheet loader, so the test
  // compares what was really saved. The rows' Text values are joined into one string; a failed
  // request returns its error in brackets instead.
  std::string ServerText(const std::string& iFile) {
    client::TCommand get(FConnection, true);
    if (!get.Run(client::GetFileRequest(iFile))) return "(" + get.Error() + ")";
    std::vector<std::string> lines;
    for (int r = 0; r < get.Table().RecordCount(); ++r) lines.push_back(get.Table().Value(r, "Text").AsString());
    return client::JoinTextLines(lines);
  }

private slots:
  void initTestCase() {
    e2e::TServerOptions options;
    options.Databases = {"Demo"};
    FServer = std::make_unique<e2e::TServerProcess>(options);
    // The connection is taken from the running server first, then Connect logs it on to Demo. Its
    // error text becomes the failure message.
    FConnection = FServer->Connection();
    std::string error;
    QVERIFY2(FServer->Connect(FConnection, "Sys", e2e::kSysPassword, "Demo", &error), error.c_str());
  }
  void cleanupTestCase() { FServer.reset(); }

  void labelEditedSavedAndReopened() {
    model::TRecordingPrompt prompt;
    auto frame = studio::NewStudioFrame();
    frame->SetFileName("Studio\\InspectorE2E");
    studio::InitWorksheet(*frame, 2, 2);
    model::TComponent* label = frame->CreateComponent("TIntLabel", *frame->FindComponent("GridWorksheet"), "Label");
    QVERIFY(label);
    // The label's text through the text dialog, as its double click asks for it.
    QTimer::singleShot(0, [] {
      // Runs inside the event loop of exec() below, which blocks until the dialog closes. The
      // timer therefore has to be set before exec(), and by now the dialog is the active modal
      // widget.
      auto* d = qobject_cast<inspector::TEditorStringForm*>(QApplication::activeModalWidget());
      QVERIFY(d);
      d->EditString->setText("Sales 2026");
      d->ButtonOK->click();
    });
    inspector::TEditorStringForm dialog(inspector::dpStudio, prompt, nullptr);
    dialog.LoadString("Caption", label->Value("Caption").toString(), false);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // The text comes from the shared dialog results, not from the dialog object. Setting it
    // through the frame makes it an undo step of its own, apart from the width below.
    QVERIFY(frame->SetProperty(*label, "Caption", inspector::DialogResults().Text));
    // A property typed into the inspector's row.
    inspector::TInspectorHost host(inspector::TInspectorHost::hpStudio, prompt);
    inspector::TDesignInspector inspector(studio::StudioGui(), host);
    inspector.resize(300, 400);
    inspector.show();
    inspector.Load(label);
    inspector.LoadAll();
    // The row is looked up after loading, and column 1 is the one that holds the value to edit.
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
    // The view releases a closed editor with a deferred delete, which the test must carry out
    // itself as it doesn't return to the event loop here. Otherwise the search below could find
    // the old edit of the same name.
    QVERIFY(!inspector.Tree()->findChild<QLineEdit*>("InspectorEdit"));
    inspector.Tree()->edit(width);
    edit = inspector.Tree()->findChild<QLineEdit*>("InspectorEdit");
    edit->setText("wide");
    inspector.Post();
    // The message may come only after pending events have run, so the check is repeated until it
    // matches or times out.
    QTRY_COMPARE(prompt.Messages, QStringList{"'wide' is not a valid integer value."});
    QCOMPARE(label->Value("Width").toLongLong(), 180);
    // Undo takes the width back; the inspector lets go of the freed label.
    QVERIFY(frame->Undo());
    QTRY_COMPARE(inspector.Model().rowCount(), 0);
    // Undo replaced the component, so the old pointer must not be used and the label is found
    // again by name; the same holds after Redo. Only the last step is taken back: the width
    // returns to 0 while the caption stays.
    label = frame->FindComponent("Label");
    QCOMPARE(label->Value("Width").toLongLong(), 0);
    QCOMPARE(label->Value("Caption").toString(), QString("Sales 2026"));
    QVERIFY(frame->Redo());
    label = frame->FindComponent("Label");
    QCOMPARE(label->Value("Width").toLongLong(), 180);
    // Saved, opened again, saved again: the same bytes.
    QVERIFY(data::SaveFrameFile(*frame, frame->FileName(), FConnection, FRunner, &prompt));
    const std::string saved = ServerText("Studio\\InspectorE2E");
    // A new frame holds nothing of the first one, so the values checked below can come only from
    // the server.
    auto again = studio::NewStudioFrame();
    QVERIFY(data::LoadFrameFile(*again, "Studio\\InspectorE2E", FConnection, FRunner, &prompt,
                                {nullptr, nullptr, false, {}, [](const QString&) { return true; }}));
    QCOMPARE(again->FindComponent("Label")->Value("Caption").toString(), QString("Sales 2026"));
    QCOMPARE(again->FindComponent("Label")->Value("Width").toLongLong(), 180);
    QVERIFY(data::SaveFrameFile(*again, "Studio\\InspectorE2E", FConnection, FRunner, &prompt));
    // Equal texts show that loading and saving again neither lose, add nor reorder anything in the
    // file.
    QCOMPARE(ServerText("Studio\\InspectorE2E"), saved);
  }
};

QTEST_MAIN(StudioInspectorE2ETest)
#include "StudioInspectorE2ETest.moc"
