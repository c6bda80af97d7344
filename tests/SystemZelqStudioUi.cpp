// The studio's system window driven from outside (--ui-test) against the demonstration
// database: View > System lists the start worksheet's command, container and script, Run sends
// the command's request with its replacement to the real server (the container's and the
// script's run the same), a kind double-clicked in the tree makes a component, its name cell
// refuses a bad name and takes a good one. Pictures under test-artifacts/nonvisual.
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"

using namespace zelq;
using namespace designer::test;

namespace {

bool Shows(TUiProcess& iProgram, const QString& iName, bool iShown = true) {
  for (int i = 0; i < 100; ++i) {
    if (iProgram.Node(iName).value("visible").toBool() == iShown) return true;
    QTest::qWait(100);
  }
  return false;
}

// The row of the list whose first cell is iText; -1 for none.
int RowOf(TUiProcess& iProgram, const QString& iList, const QString& iText) {
  const QStringList rows = RowTexts(iProgram, iList);
  for (int r = 0; r < rows.size(); ++r)
    if (rows[r].section('|', 0, 0) == iText) return r;
  return -1;
}

// The requests sent until the program settles.
QByteArray SentSoon(TUiProcess& iProgram) {
  QByteArray all;
  for (int i = 0; i < 50; ++i) {
    const QByteArray sent = Sent(iProgram);
    if (sent.contains("[[")) all += sent;
    if (!all.isEmpty() && !sent.contains("[[")) break;
    QTest::qWait(100);
  }
  return all;
}

// The rectangle of the list's row whose first cell is iText (empty for none).
QJsonArray RectOf(TUiProcess& iProgram, const QString& iList, const QString& iText) {
  for (const QJsonValue& r : iProgram.Ask("rows " + iList).value("rows").toArray())
    if (r.toObject().value("texts").toArray().first().toString() == iText) return r.toObject().value("rect").toArray();
  return {};
}

}  // namespace

class SystemZelqStudioUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  void theSystemWindowRunsAndMakesComponents() {
    TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Sys", "PASSWORD=mork",
                          "DATABASE=Demo", "WORKSHEET=Start"},
                         FRoot.path() + "/system"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"FilterRegion\""));
    QVERIFY(Settled(studio));
    QVERIFY(studio.Ok("trigger MenuViewSystem"));
    QVERIFY(Shows(studio, "EditorSystemForm"));
    const QString grid = "EditorSystemForm/GridFrameView";
    // The start worksheet's commands beside its memory table, import and text.
    const QStringList shown = RowTexts(studio, grid);
    QVERIFY2(shown.size() == 6 && shown.contains("CommandRegions|Command||Default") &&
                 shown.contains("ContainerStart|Container||Default") && shown.contains("ScriptRegions|Script||Default"),
             qPrintable(shown.join(" / ")));
    QVERIFY(studio.Ok("grab EditorSystemForm " + ScreenshotPath("nonvisual", "SystemWindowStart")));

    // Run: the command's request with its replacement, answered by the server.
    for (const char* name : {"CommandRegions", "ContainerStart"}) {
      QVERIFY(studio.Ok(QString("select %1 %2 0").arg(grid).arg(RowOf(studio, grid, name))));
      Sent(studio);
      QVERIFY(studio.Ok("trigger MenuSystemRun"));
      const QByteArray sent = SentSoon(studio);
      QVERIFY2(sent.contains("[\"SHOW ITEMS\",\"DIMENSION=[Region]\""), sent.constData());
      QVERIFY2(!studio.Tree().contains("\"name\":\"WinMessageForm\""), "the run failed");
    }
    // Run of the script: its command's request, then its message.
    QVERIFY(studio.Ok(QString("select %1 %2 0").arg(grid).arg(RowOf(studio, grid, "ScriptRegions"))));
    Sent(studio);
    QVERIFY(studio.Ok("trigger MenuSystemRun"));
    QVERIFY(studio.OkSoon("click WinMessageForm/ButtonOK"));
    const QByteArray scripted = SentSoon(studio);
    QVERIFY2(scripted.contains("[\"SHOW ITEMS\",\"DIMENSION=[Region]\""), scripted.constData());

    // A double click on a row opens its main editor: the command's with the server's catalogue.
    const QString dialogs[][2] = {{"CommandRegions", "EditorCommandForm"}, {"ContainerStart", "EditorContainerForm"}};
    for (const auto& [name, dialog] : dialogs) {
      const QJsonArray row = RectOf(studio, grid, name);
      QVERIFY(row.size() == 4);
      Sent(studio);
      QVERIFY(studio.Ok(QString("click %1 %2 %3 double").arg(grid).arg(row[0].toInt() + 200).arg(row[1].toInt() + 8)));
      QVERIFY(Shows(studio, dialog));
      QVERIFY(studio.Ok("grab " + dialog + " " + ScreenshotPath("nonvisual", dialog)));
      if (dialog == QString("EditorCommandForm")) {
        QVERIFY2(Sent(studio).contains("\"SHOW COMMANDS\""), "no catalogue asked");
        std::vector<int> levels;
        const QStringList commands = RowTexts(studio, "EditorCommandForm/TreeCommands", &levels);
        QVERIFY2(commands.size() > 1, qPrintable(commands.join(" / ")));
        const QJsonArray group = studio.Ask("rows EditorCommandForm/TreeCommands")
                                     .value("rows")
                                     .toArray()[0]
                                     .toObject()
                                     .value("rect")
                                     .toArray();
        QVERIFY(studio.Ok(QString("click EditorCommandForm/TreeCommands %1 %2")
                              .arg(group[0].toInt() + 40)
                              .arg(group[1].toInt() + group[3].toInt() / 2)));
        QVERIFY(studio.Ok("key EditorCommandForm/TreeCommands Right"));
        QVERIFY(studio.Ok("idle"));
        const QJsonArray first = studio.Ask("rows EditorCommandForm/TreeCommands").value("rows").toArray();
        QVERIFY(first.size() > 1);
        const QJsonArray at = first[1].toObject().value("rect").toArray();
        QVERIFY(studio.Ok(QString("click EditorCommandForm/TreeCommands %1 %2 double")
                              .arg(at[0].toInt() + 40)
                              .arg(at[1].toInt() + at[3].toInt() / 2)));
        QVERIFY(studio.Ok("idle"));
        const QByteArray asked = Sent(studio);
        QVERIFY2(asked.contains("[\"SHOW COMMAND\",\"COMMAND=["), asked.constData());
        QVERIFY2(studio.Node("MemoInput").value("text").toString().contains("="), "no parameters inserted");
        QVERIFY(studio.Ok("grab EditorCommandForm " + ScreenshotPath("nonvisual", "EditorCommandFormInserted")));
      } else {
        // Every runnable component of the worksheet but the container itself.
        const QStringList objects = RowTexts(studio, "EditorContainerForm/GridObjectsView");
        QVERIFY2(objects.contains("CommandRegions|Command") && !objects.join("/").contains("ContainerStart"),
                 qPrintable(objects.join(" / ")));
      }
      QVERIFY(studio.Ok("click " + dialog + "/ButtonCancel"));
      QVERIFY(Shows(studio, dialog, false));
    }
    // The replacements through the inspector's row of the focused command.
    QVERIFY(studio.Ok(QString("select %1 %2 1").arg(grid).arg(RowOf(studio, grid, "CommandRegions"))));
    QVERIFY(studio.Ok("idle"));
    const QJsonArray replaces = RectOf(studio, "EditorSystemForm/InspectorTree", "Replaces");
    QVERIFY2(replaces.size() == 4, qPrintable(RowTexts(studio, "EditorSystemForm/InspectorTree").join(" / ")));
    QVERIFY(studio.Ok(QString("click EditorSystemForm/InspectorTree %1 %2")
                          .arg(replaces[0].toInt() + replaces[2].toInt() - 8)
                          .arg(replaces[1].toInt() + replaces[3].toInt() / 2)));
    QVERIFY(Shows(studio, "EditorReplacesForm"));
    QCOMPARE(RowTexts(studio, "EditorReplacesForm/GridReplacesView"), QStringList{"<Dimension>|Region"});
    QVERIFY(studio.Ok("grab EditorReplacesForm " + ScreenshotPath("nonvisual", "EditorReplacesForm")));
    QVERIFY(studio.Ok("click EditorReplacesForm/ButtonCancel"));
    QVERIFY(Shows(studio, "EditorReplacesForm", false));

    // A kind double-clicked in the tree makes a component, focused in the grid.
    const QJsonArray kinds = studio.Ask("rows EditorSystemForm/TreeObjects").value("rows").toArray();
    QJsonArray at;
    for (const QJsonValue& r : kinds)
      if (r.toObject().value("texts").toArray().first().toString() == "Container")
        at = r.toObject().value("rect").toArray();
    QVERIFY2(!at.isEmpty(), "no Container kind in the tree");
    QVERIFY(studio.Ok(QString("click EditorSystemForm/TreeObjects %1 %2 double")
                          .arg(at[0].toInt() + 20)
                          .arg(at[1].toInt() + at[3].toInt() / 2)));
    QVERIFY(studio.Ok("idle"));
    const int made = RowOf(studio, grid, "Container");
    QVERIFY2(made >= 0, qPrintable(RowTexts(studio, grid).join(" / ")));

    // The name cell: a bad name stays in editing with its message, a good one is taken.
    QVERIFY(studio.Ok(QString("edit %1 %2 0 Two words").arg(grid).arg(made)));
    QVERIFY(studio.TreeHolds("Invalid Name."));
    QVERIFY(studio.Ok("key " + grid + " Escape"));
    QVERIFY(studio.Ok(QString("edit %1 %2 0 ContainerNight").arg(grid).arg(RowOf(studio, grid, "Container"))));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(RowOf(studio, grid, "ContainerNight") >= 0, qPrintable(RowTexts(studio, grid).join(" / ")));
    // A mail component, and its attachments through the inspector's row.
    const QJsonArray mailKind = RectOf(studio, "EditorSystemForm/TreeObjects", "Mail");
    QVERIFY(mailKind.size() == 4);
    QVERIFY(studio.Ok(QString("click EditorSystemForm/TreeObjects %1 %2 double")
                          .arg(mailKind[0].toInt() + 20)
                          .arg(mailKind[1].toInt() + mailKind[3].toInt() / 2)));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(RowOf(studio, grid, "Mail") >= 0);
    const QJsonArray attachments = RectOf(studio, "EditorSystemForm/InspectorTree", "Attachments");
    QVERIFY2(attachments.size() == 4, qPrintable(RowTexts(studio, "EditorSystemForm/InspectorTree").join(" / ")));
    QVERIFY(studio.Ok(QString("click EditorSystemForm/InspectorTree %1 %2")
                          .arg(attachments[0].toInt() + attachments[2].toInt() - 8)
                          .arg(attachments[1].toInt() + attachments[3].toInt() / 2)));
    QVERIFY(Shows(studio, "EditorAttachmentsForm"));
    QVERIFY(studio.Ok("grab EditorAttachmentsForm " + ScreenshotPath("nonvisual", "EditorAttachmentsForm")));
    QVERIFY(studio.Ok("click EditorAttachmentsForm/ButtonCancel"));
    QVERIFY(Shows(studio, "EditorAttachmentsForm", false));
    QVERIFY(studio.Ok("grab EditorSystemForm " + ScreenshotPath("nonvisual", "SystemWindowMade")));
    QVERIFY(studio.Ok("trigger MenuSystemClose"));
    QVERIFY(Shows(studio, "EditorSystemForm", false));
    studio.Ask("quit");
  }
};

QTEST_MAIN(SystemZelqStudioUi)
#include "SystemZelqStudioUi.moc"
