// The script component's source window driven from outside (--ui-test) against the
// demonstration database: opened from the System window's inspector row of a worksheet's script
// component, Check on an error in row 4 selects that row with the "Script Error" message and
// says "OK" on a sound text, Change Comment toggles the selected rows, double clicks on the
// three trees insert their texts, Cancel keeps the component's source and OK takes the memo's,
// the find window is one. Pictures under test-artifacts/scripting.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/Command.h"
#include "zelq/client/Requests.h"

using namespace zelq;
using namespace designer::test;

namespace {

const char* const kForm = "EditorSourceCodeForm";

// A worksheet with one script component beside a command.
const char* const kWorksheet =
    "object Frame_51C0: TIntFrame\r\n"
    "  object GridWorksheet: TIntGrid\r\n"
    "    Align = alClient\r\n"
    "    object LabelTitle: TIntLabel\r\n"
    "      Align = alClient\r\n"
    "      Caption = 'Scripts'\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object CommandRegions: TIntCommand\r\n"
    "    Text.Strings = (\r\n"
    "      'SHOW ITEMS'\r\n"
    "      'DIMENSION=[Region]')\r\n"
    "  end\r\n"
    "  object ScriptMain: TIntScript\r\n"
    "    SourceCode.Strings = (\r\n"
    "      'begin'\r\n"
    "      '  ShowMessage(''Hello'');'\r\n"
    "      'end.')\r\n"
    "  end\r\n"
    "end\r\n";

bool Shows(TUiProcess& iProgram, const QString& iName, bool iShown = true) {
  for (int i = 0; i < 100; ++i) {
    if (iProgram.Node(iName).value("visible").toBool() == iShown) return true;
    QTest::qWait(100);
  }
  return false;
}

QJsonArray RectOf(TUiProcess& iProgram, const QString& iList, const QString& iText, int iColumn = 0) {
  for (const QJsonValue& r : iProgram.Ask("rows " + iList).value("rows").toArray()) {
    const QJsonArray texts = r.toObject().value("texts").toArray();
    if (texts.size() > iColumn && texts[iColumn].toString() == iText) return r.toObject().value("rect").toArray();
  }
  return {};
}

bool DoubleClick(TUiProcess& iProgram, const QString& iList, const QString& iText, int iColumn = 0) {
  const QJsonArray at = RectOf(iProgram, iList, iText, iColumn);
  if (at.size() != 4) return false;
  return iProgram.Ok(QString("click %1 %2 %3 double")
                         .arg(iList)
                         .arg(at[0].toInt() + std::min(40, at[2].toInt() / 2))
                         .arg(at[1].toInt() + at[3].toInt() / 2)) &&
         iProgram.Ok("idle");
}

QJsonObject MemoData(TUiProcess& iProgram) { return iProgram.Node("Memo").value("data").toObject(); }

QString MemoText(TUiProcess& iProgram) { return iProgram.Node("Memo").value("text").toString(); }

// The message window shows iText (part of it); closed by its OK.
bool TakeMessage(TUiProcess& iProgram, const QString& iText) {
  if (!Shows(iProgram, "WinMessageForm")) return false;
  const bool holds = iProgram.TreeHolds(iText.toUtf8());
  iProgram.Ok("click WinMessageForm/ButtonOK");
  return Shows(iProgram, "WinMessageForm", false) && holds;
}

}  // namespace

class ScriptSourceZelqStudioUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  bool PutWorksheet(const QString& iPath, const QString& iText) {
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Demo", "vuro", "Demo")) return false;
    client::TCommand set(c, true);
    const bool ok = set.Run(client::SetFileRequest(iPath.toStdString(), iText.toStdString()));
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

  // The source window of ScriptMain, through View > System and the inspector's SourceCode row.
  bool OpenSource(TUiProcess& iStudio) {
    if (!iStudio.Ok("trigger MenuViewSystem") || !Shows(iStudio, "EditorSystemForm")) return false;
    const QString grid = "EditorSystemForm/GridFrameView";
    const QStringList rows = RowTexts(iStudio, grid);
    int row = -1;
    for (int r = 0; r < rows.size(); ++r)
      if (rows[r].section('|', 0, 0) == "ScriptMain") row = r;
    if (row < 0 || !iStudio.Ok(QString("select %1 %2 1").arg(grid).arg(row)) || !iStudio.Ok("idle")) return false;
    const QJsonArray source = RectOf(iStudio, "EditorSystemForm/InspectorTree", "SourceCode");
    if (source.size() != 4) return false;
    iStudio.Ok(QString("click EditorSystemForm/InspectorTree %1 %2")
                   .arg(source[0].toInt() + source[2].toInt() - 8)
                   .arg(source[1].toInt() + source[3].toInt() / 2));
    return Shows(iStudio, kForm);
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
    QVERIFY(PutWorksheet("Studio\\Scripts", kWorksheet));
  }
  void cleanupTestCase() { FServer.reset(); }

  void theSourceWindowChecksTogglesInsertsAndKeepsOrTakesTheSource() {
    TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Sys", "PASSWORD=mork",
                          "DATABASE=Demo", "WORKSHEET=Scripts"},
                         FRoot.path() + "/source"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"LabelTitle\""));
    QVERIFY(Settled(studio));
    QVERIFY2(OpenSource(studio), qPrintable(RowTexts(studio, "EditorSystemForm/InspectorTree").join(" / ")));
    QCOMPARE(studio.Node(kForm).value("text").toString(), QString("Script: ScriptMain"));
    QVERIFY(studio.Ok("grab " + QString(kForm) + " " + ScreenshotPath("scripting", "EditorSourceCodeForm")));
    QVERIFY2(MemoText(studio) == "begin\n  ShowMessage('Hello');\nend.",
             QJsonDocument(studio.Node("Memo")).toJson().constData());
    QCOMPARE(MemoData(studio).value("language").toString(), QString("Pascal"));

    // Check: an error in row 4 selects that row whole, the caret at its end.
    const QString broken = "var a;\nbegin\n  a := 1;\n  a := (2;\nend.";
    QVERIFY(studio.Ok("type " + QString(kForm) + "/Memo " + QString(broken).replace("\n", "\\n")));
    QCOMPARE(MemoText(studio), broken);
    QVERIFY(studio.Ok("trigger MenuScriptCheck"));
    QVERIFY(TakeMessage(studio, "Script Error"));
    QVERIFY(studio.Ok("idle"));
    const QJsonObject data = MemoData(studio);
    QCOMPARE(data.value("caret").toArray(), (QJsonArray{4, 10}));
    QCOMPARE(data.value("anchor").toArray(), (QJsonArray{4, 0}));
    QVERIFY(studio.Ok("grab " + QString(kForm) + " " + ScreenshotPath("scripting", "EditorSourceCodeFormError")));
    // A sound text: "OK".
    QVERIFY(studio.Ok("type " + QString(kForm) + "/Memo var a;\\nbegin\\n  a := 1;\\n  a := (2);\\nend."));
    QVERIFY(studio.Ok("trigger MenuScriptCheck"));
    QVERIFY(TakeMessage(studio, "\"text\":\"OK\""));

    // Change Comment on the selected rows (the caret's row without a selection), twice back.
    QVERIFY(studio.Ok("trigger MenuEditSelectAll"));
    QVERIFY(studio.Ok("trigger MenuEditChangeComment"));
    QCOMPARE(MemoText(studio), QString("//var a;\n//begin\n//  a := 1;\n//  a := (2);\n//end."));
    QVERIFY(studio.Ok("trigger MenuEditChangeComment"));
    QCOMPARE(MemoText(studio), QString("var a;\nbegin\n  a := 1;\n  a := (2);\nend."));

    // Double clicks insert at the caret: an object's name, a table in brackets, a syntax;
    // headers and groups nothing.
    QVERIFY(studio.Ok("type " + QString(kForm) + "/Memo "));
    QVERIFY2(DoubleClick(studio, QString(kForm) + "/TreeObjects", "CommandRegions"),
             qPrintable(RowTexts(studio, QString(kForm) + "/TreeObjects").join(" / ")));
    QCOMPARE(MemoText(studio), QString("CommandRegions"));
    QVERIFY(DoubleClick(studio, QString(kForm) + "/TreeDatabase", "Tables"));
    QCOMPARE(MemoText(studio), QString("CommandRegions"));
    QVERIFY(DoubleClick(studio, QString(kForm) + "/TreeDatabase", "Sales"));
    QCOMPARE(MemoText(studio), QString("CommandRegions[Sales]"));
    QVERIFY(DoubleClick(studio, QString(kForm) + "/TreeCommands", "Math"));
    QCOMPARE(MemoText(studio), QString("CommandRegions[Sales]"));
    QVERIFY(studio.Ok("trigger MenuCommandsExpand"));
    QVERIFY(studio.Ok("idle"));
    // The first function of the first group inserts its syntax.
    const QJsonArray commands = studio.Ask("rows " + QString(kForm) + "/TreeCommands").value("rows").toArray();
    QVERIFY(commands.size() > 1);
    const QJsonArray first = commands[1].toObject().value("texts").toArray();
    const QString syntax = first.size() > 1 ? first[1].toString() : QString();
    QVERIFY2(syntax.contains("("), qPrintable(syntax));
    QVERIFY(DoubleClick(studio, QString(kForm) + "/TreeCommands", first[0].toString()));
    QCOMPARE(MemoText(studio), "CommandRegions[Sales]" + syntax);

    // The find window is one, whatever often it is asked for; it goes with the editor.
    QVERIFY(studio.Ok("trigger MenuEditFind"));
    QVERIFY(Shows(studio, "EditorScriptFindForm"));
    QVERIFY(studio.Ok("trigger MenuEditFind"));
    QCOMPARE(studio.Tree().count("\"name\":\"EditorScriptFindForm\""), 1);
    QVERIFY(studio.Ok("grab EditorScriptFindForm " + ScreenshotPath("scripting", "EditorScriptFindForm")));

    // Cancel keeps the component's source.
    QVERIFY(studio.Ok("click " + QString(kForm) + "/ButtonCancel"));
    QVERIFY(Shows(studio, kForm, false));
    QVERIFY(Shows(studio, "EditorScriptFindForm", false));
    QVERIFY(OpenSource(studio));
    QCOMPARE(MemoText(studio), QString("begin\n  ShowMessage('Hello');\nend."));
    // OK takes the memo's lines.
    QVERIFY(studio.Ok("type " + QString(kForm) + "/Memo begin\\n  Log('x');\\nend."));
    QVERIFY(studio.Ok("click " + QString(kForm) + "/ButtonOK"));
    QVERIFY(Shows(studio, kForm, false));
    QVERIFY(OpenSource(studio));
    QCOMPARE(MemoText(studio), QString("begin\n  Log('x');\nend."));
    QVERIFY(studio.Ok("click " + QString(kForm) + "/ButtonCancel"));
    studio.Ask("quit");
  }
};

QTEST_MAIN(ScriptSourceZelqStudioUi)
#include "ScriptSourceZelqStudioUi.moc"
