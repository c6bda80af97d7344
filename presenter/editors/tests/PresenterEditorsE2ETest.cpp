// The presenter's inspector against a real server: a label's text through the text dialog, a
// property changed in the inspector's row, undo, the worksheet saved, opened again and saved
// again unchanged.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "E2E.h"
#include "zelq/client/Requests.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/inspector/ValueDialogs.h"
#include "zelq/inspector/WorkInspector.h"
#include "zelq/presenter/PresenterKinds.h"

using namespace zelq;

class PresenterEditorsE2ETest : public QObject {
  Q_OBJECT
  std::unique_ptr<e2e::TServerProcess> FServer;
  client::TConnection FConnection;
  client::TPlainRunner FRunner;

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
    FConnection = FServer->Connection();
    std::string error;
    QVERIFY2(FServer->Connect(FConnection, "Sys", e2e::kSysPassword, "Demo", &error), error.c_str());
  }
  void cleanupTestCase() { FServer.reset(); }

  void labelEditedSavedAndReopened() {
    model::TRecordingPrompt prompt;
    auto frame = presenter::NewPresenterFrame();
    presenter::InitWorksheet(*frame, 2, 2);
    model::TComponent* label = frame->CreateComponent("TIntLabel", *frame->FindComponent("GridWorksheet"), "Label");
    QVERIFY(label);
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<inspector::TEditorStringForm*>(QApplication::activeModalWidget());
      QVERIFY(d);
      d->EditString->setText("Umsatz 2026");
      d->ButtonOK->click();
    });
    inspector::TEditorStringForm dialog(inspector::dpPresenter, prompt, nullptr);
    dialog.LoadString("Text", label->Value("Text").toString(), false);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(frame->SetProperty(*label, "Text", inspector::DialogResults().Text));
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
    emit wrap->activated(0);
    QCOMPARE(label->Value("WordWrap").toBool(), true);
    auto* text = qobject_cast<QLineEdit*>(inspector.ControlOf("Text"));
    QCOMPARE(text->text(), QString("Umsatz 2026"));
    QVERIFY(frame->Undo());
    QTRY_COMPARE(inspector.Model().rowCount(), 0);
    label = frame->FindComponent("Label");
    QCOMPARE(label->Value("WordWrap").toBool(), false);
    QVERIFY(frame->Redo());
    QVERIFY(data::SaveFrameFile(*frame, "App\\InspectorE2E", FConnection, FRunner, &prompt));
    const std::string saved = ServerText("App\\InspectorE2E");
    auto again = presenter::NewPresenterFrame();
    QVERIFY(data::LoadFrameFile(*again, "App\\InspectorE2E", FConnection, FRunner, &prompt,
                                {nullptr, nullptr, false, {}, [](const QString&) { return true; }}));
    QCOMPARE(again->FindComponent("Label")->Value("Text").toString(), QString("Umsatz 2026"));
    QCOMPARE(again->FindComponent("Label")->Value("WordWrap").toBool(), true);
    QVERIFY(data::SaveFrameFile(*again, "App\\InspectorE2E", FConnection, FRunner, &prompt));
    QCOMPARE(ServerText("App\\InspectorE2E"), saved);
  }
};

QTEST_MAIN(PresenterEditorsE2ETest)
#include "PresenterEditorsE2ETest.moc"
