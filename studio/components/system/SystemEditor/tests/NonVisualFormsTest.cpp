// The list dialogs of the non-visual components against a scripted server: the Replaces rows and
// the separator they are written back with, the container's candidates and its once-only lines,
// the command editor's catalogue requests and what a node inserts, its files, the attachments'
// check, the two memo operations; Cancel changes nothing; German texts and pictures.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "ScriptedServer.h"
#include "ShownTexts.h"
#include "zelq/data/ResultModels.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/studio/NonVisualForms.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/widgets/MemoText.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// A worksheet of one label, two commands and two containers beside a scripted server. Command and
// Container are plain pointers to components made in Frame, so they hold only while Frame lives;
// the tests declare their dialogs after the world so that those go first.
struct TWorld {
  filters::test::TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TComponent* Command = nullptr;
  model::TComponent* Container = nullptr;

  TWorld() {
    Frame->SetName("Frame_1");
    // The label is there to be left out: the container test expects it to be missing from the
    // candidates.
    Frame->CreateComponent("TIntLabel", *Frame);
    Command = Make("TIntCommand", "LoadSales");
    Make("TIntCommand", "SaveAll");
    Container = Make("TIntContainer", "Nightly");
    Make("TIntContainer", "Weekly");
    // Clears whatever the set-up marked, so that a later Modified() tells of the dialog's work
    // alone.
    Frame->SetModified(false);
  }
  model::TComponent* Make(const QString& iClass, const QString& iName) {
    model::TComponent* c = Frame->CreateComponent(iClass, *Frame);
    Frame->RenameComponent(*c, iName);
    return c;
  }
};

// The picture folder, which the environment variable can move. mkpath also succeeds on an existing
// folder, so each test can call this; its result is not looked at, and a folder that could not be
// made shows as a failed save() in the caller.
QString Shots() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/nonvisual");
  QDir().mkpath(dir);
  return dir;
}

// Flattens a tree into lines, parents before their children. A child's text is indented twice, by
// its own call for having a valid parent and by the loop of the caller: a top node has no spaces,
// its child four, a grandchild six.
QStringList ModelTexts(const QAbstractItemModel& iModel, const QModelIndex& iParent = {}) {
  QStringList out;
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    const QModelIndex i = iModel.index(r, 0, iParent);
    out << (iParent.isValid() ? "  " : "") + i.data().toString();
    for (const QString& child : ModelTexts(iModel, i)) out << "  " + child;
  }
  return out;
}

// A drop of iData on the widget as a drag without a source hands it over; whether it was taken.
bool Drop(QWidget* iTarget, QMimeData* iData) {
  const QPoint at(10, 10);
  QDragEnterEvent enter(at, Qt::CopyAction, iData, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(iTarget, &enter);
  // A widget that refuses the enter gets no drop, as in a real drag. iData stays the caller's.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, iData, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(iTarget, &drop);
  return drop.isAccepted();
}

}  // namespace

class NonVisualFormsTest : public QObject {
  Q_OBJECT
private slots:
  // Two dialogs edit the same command, the first cancelled and the second accepted, so the second
  // must start again from the three stored lines.
  void replacesRowsAndTheirSeparator() {
    TWorld w;
    // One plain line, one whose value holds the separator again and one without a separator. The
    // cut is at the first '=', so "<Expr>=a=b" gives the name "<Expr>" and the value "a=b".
    w.Command->SetValue("Replaces", QStringList{"<Year>=2019", "<Expr>=a=b", "NoSeparator"});
    w.Frame->SetModified(false);
    {
      TEditorReplacesForm d(w.Server.Prompt, nullptr);
      d.LoadComponent(w.Command);
      QCOMPARE(d.windowTitle(), QString("Replaces: LoadSales"));
      QCOMPARE(d.Rows().size(), std::size_t(3));
      QCOMPARE(d.Rows()[1].Value, QString("a=b"));
      QCOMPARE(d.Rows()[2].Name, QString("NoSeparator"));
      d.New();
      QCOMPARE(d.GridReplacesView->FocusedRow(), 3);
      // Column 0 is the name and column 1 the value. This row keeps an empty name, which the grid
      // accepts; it is sorted out only when the dialog is accepted.
      QVERIFY(d.GridReplacesView->Commit(3, 1, "value without a name"));
      d.New();
      QVERIFY(d.GridReplacesView->Commit(4, 0, "<Empty>"));
      // Up from the first row stays; Last moves the year to the end.
      d.GridReplacesView->FocusRow(0);
      d.Exchange(1);
      QCOMPARE(d.Rows()[0].Name, QString("<Year>"));
      // The focused row changes places with the last one, and the rows between stay. From <Year>,
      // <Expr>, NoSeparator, unnamed, <Empty> comes <Empty>, <Expr>, NoSeparator, unnamed, <Year>,
      // which is why NoSeparator is still at row 2 below.
      d.Exchange(3);
      QCOMPARE(d.Rows()[4].Name, QString("<Year>"));
      QCOMPARE(d.Rows()[0].Name, QString("<Empty>"));
      d.GridReplacesView->FocusRow(2);  // NoSeparator
      d.DeleteSelected();
      d.ButtonCancel->click();
    }
    QCOMPARE(w.Command->Value("Replaces").toStringList().size(), 3);
    QVERIFY(!w.Frame->Modified());
    {
      TEditorReplacesForm d(w.Server.Prompt, nullptr);
      d.LoadComponent(w.Command);
      d.New();
      QVERIFY(d.GridReplacesView->Commit(3, 1, "dropped: no name"));
      d.New();
      QVERIFY(d.GridReplacesView->Commit(4, 0, "<Empty>"));
      d.ButtonOK->click();
      QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    // Writing back puts the separator into every kept line, so a name without a value gains one:
    // "NoSeparator" returns as "NoSeparator=". The row that had only a value is gone.
    QCOMPARE(w.Command->Value("Replaces").toStringList(),
             (QStringList{"<Year>=2019", "<Expr>=a=b", "NoSeparator=", "<Empty>="}));
    QVERIFY(w.Frame->Modified());

    // A mail component's lines are cut and written at a TAB.
    model::TComponentClass mail;
    // The class is put together by hand, with just the properties this part needs beyond the
    // common vocabulary.
    mail.ClassName = "TTestMail";
    mail.IntOptions = "ioSystem";
    mail.Properties = model::ComponentVocabulary();
    mail.Properties.push_back(model::StringsProperty("Replaces"));
    mail.Properties.push_back(model::StringsProperty("Attachments"));
    model::TComponent m(mail, w.Frame.get());
    m.SetName("Mail1");
    // The second line holds both separators. Cut at '=' it would give "a" and "b\tc"; cut at the
    // TAB it gives "a=b" and "c".
    m.SetValue("Replaces", QStringList{"<To>\tx@example.org", "a=b\tc"});
    QCOMPARE(ReplacesSeparator(m), QChar('\t'));
    QCOMPARE(ReplacesSeparator(*w.Command), QChar('='));
    TEditorReplacesForm d(w.Server.Prompt, nullptr);
    d.LoadComponent(&m);
    QCOMPARE(d.Rows()[1].Name, QString("a=b"));
    QVERIFY(d.GridReplacesView->Commit(0, 1, "y@example.org"));
    d.ButtonOK->click();
    // The untouched second row must come back exactly as it was, '=' included.
    QCOMPARE(m.Value("Replaces").toStringList(), (QStringList{"<To>\ty@example.org", "a=b\tc"}));
  }

  void containerOffersTheRunnableComponentsOnce() {
    TWorld w;
    // A comment line and a name in other case: both must survive as typed, and "loadsales" must
    // count as LoadSales being there already.
    w.Container->SetValue("Objects", QStringList{"// first", "loadsales"});
    w.Frame->SetModified(false);
    TEditorContainerForm d(w.Server.Prompt, nullptr);
    d.LoadContainer(w.Container);
    QCOMPARE(d.windowTitle(), QString("Container: Nightly"));
    // Not the container itself, not the label.
    QCOMPARE(d.Candidates(), (QStringList{"LoadSales", "SaveAll", "Weekly"}));
    QCOMPARE(d.GridObjectsView->model()->index(2, 1).data().toString(), QString("Container"));
    d.AddObject("LoadSales");  // there already, in other case
    // The signal is sent by hand in place of a double click; row 1 is SaveAll, which is appended
    // to the memo.
    emit d.GridObjectsView->CellDoubleClicked(1, 0);
    d.AddObject("Weekly");
    d.AddObject("Weekly");
    QCOMPARE(d.MemoObjects->toPlainText(), QString("// first\nloadsales\nSaveAll\nWeekly"));
    // Dragged rows arrive as their names; a text that names no candidate is not taken.
    QMimeData stranger, rows;
    // Nightly exists in the worksheet but is the container being edited, hence no candidate.
    stranger.setText("Nightly");
    rows.setText("Weekly\nSaveAll");
    QVERIFY(!Drop(d.MemoObjects->viewport(), &stranger));
    // The drop is taken because its lines name candidates, yet the memo stays the same since both
    // names are in it already. Acceptance and the once-only rule are separate checks.
    QVERIFY(Drop(d.MemoObjects->viewport(), &rows));
    QCOMPARE(d.MemoObjects->toPlainText(), QString("// first\nloadsales\nSaveAll\nWeekly"));
    QVERIFY(d.grab().save(Shots() + "/container-editor.png"));
    d.ButtonOK->click();
    QCOMPARE(w.Container->Value("Objects").toStringList(), (QStringList{"// first", "loadsales", "SaveAll", "Weekly"}));
    QVERIFY(w.Frame->Modified());
    // The accepted dialog has marked the worksheet; without this the check after Cancel could not
    // pass.
    w.Frame->SetModified(false);
    TEditorContainerForm cancelled(w.Server.Prompt, nullptr);
    cancelled.LoadContainer(w.Container);
    cancelled.MemoObjects->clear();
    cancelled.ButtonCancel->click();
    QCOMPARE(w.Container->Value("Objects").toStringList().size(), 4);
    QVERIFY(!w.Frame->Modified());
  }

  void commandEditorInsertsFromTheCatalogue() {
    TWorld w;
    filters::test::TScriptedTable commands;
    commands.Fields = {"Group:String", "Name:String"};
    // The two Item rows are apart on purpose: the tree must gather them under one group, with
    // groups and members in order of first appearance.
    commands.Records = {{"Item", "SHOW ITEMS"}, {"Table", "SHOW TABLES"}, {"Item", "SET ITEM"}};
    w.Server.Answer("SHOW COMMANDS", commands);
    filters::test::TScriptedTable parameters;
    parameters.Fields = {"Parameter:String", "Properties:String"};
    // What a parameter's line becomes depends on its Properties: "needed" in either case gives
    // NAME=[Needed], and "Text" alone gives an empty NAME=.
    parameters.Records = {{"DIMENSION", "Text, needed"}, {"ITEM", "Needed"}, {"CAPTION", "Text"}};
    w.Server.Answer("SHOW COMMAND", parameters);
    filters::test::TScriptedTable tree;
    tree.Fields = {"Level:Integer", "Kind:String", "Name:String", "Fixed:Boolean"};
    // Level sets the nesting: the row of level 2 becomes a child of the level 1 row before it.
    tree.Records = {{"1", "HeaderTables", "Tables", "0"}, {"2", "Table", "Sales", "0"}};
    w.Server.Answer("SHOW DATABASE TREE", tree);
    w.Command->SetValue("Text", QStringList{"SHOW TABLES"});
    w.Frame->SetModified(false);

    TEditorCommandForm d(w.Server.Prompt, nullptr);
    d.LoadCommand(w.Command);
    // Taking the requests also empties the log, so each later check sees only what was asked since
    // the one before.
    QCOMPARE(w.Server.TakeJoined(),
             (QStringList{"SHOW DATABASE TREE|TABLES=True|DIMENSIONS=True|CALCULATIONS=True|SCRIPTS=True",
                          "SHOW COMMANDS"}));
    QCOMPARE(ModelTexts(*d.CommandsModel),
             (QStringList{"Item", "    SHOW ITEMS", "    SET ITEM", "Table", "    SHOW TABLES"}));
    QCOMPARE(d.MemoInput->toPlainText(), QString("SHOW TABLES"));
    // A group node and a top node insert nothing and ask nothing.
    d.InsertCommandNode(d.CommandsModel->index(0, 0));
    d.InsertDatabaseNode(d.DatabaseModel->index(0, 0));
    QVERIFY(w.Server.Take().empty());
    d.MemoInput->moveCursor(QTextCursor::End);
    // Puts the caret on a line of its own, so that the inserted command does not run on from SHOW
    // TABLES.
    widgets::InsertMemoText(*d.MemoInput, "\n--\n");
    d.InsertCommandNode(d.CommandsModel->index(1, 0, d.CommandsModel->index(0, 0)));
    QCOMPARE(w.Server.TakeJoined(), QStringList{"SHOW COMMAND|COMMAND=[SET ITEM]"});
    // A node dropped on the memo inserts as a double click does; a group node is not taken.
    const QModelIndex showItems = d.CommandsModel->index(0, 0, d.CommandsModel->index(0, 0));
    for (const QModelIndex& node : {d.CommandsModel->index(0, 0), showItems}) {
      d.TreeCommands->setCurrentIndex(node);
      // mimeData() hands its result to the caller, so the unique_ptr frees it after the drop.
      std::unique_ptr<QMimeData> data(d.CommandsModel->mimeData({node}));
      QCOMPARE(Drop(d.MemoInput->viewport(), data.get()), node == showItems);
    }
    // Exactly one request: the refused group node has asked the server nothing.
    QCOMPARE(w.Server.TakeJoined(), QStringList{"SHOW COMMAND|COMMAND=[SHOW ITEMS]"});
    // One undo must remove the whole dropped command, parameter lines included; the full text
    // compared below has no trace of SHOW ITEMS.
    d.MemoInput->undo();
    d.InsertDatabaseNode(d.DatabaseModel->index(0, 0, d.DatabaseModel->index(0, 0)));
    QCOMPARE(d.MemoInput->toPlainText(),
             QString("SHOW TABLES\n--\nSET ITEM\nDIMENSION=[Needed]\nITEM=[Needed]\nCAPTION=\n[Sales]"));
    // A failing catalogue shows the server's answer and inserts nothing.
    w.Server.Fail("SHOW COMMAND", "Error: Command not found.");
    const QString before = d.MemoInput->toPlainText();
    d.InsertCommandNode(d.CommandsModel->index(0, 0, d.CommandsModel->index(1, 0)));
    QCOMPARE(d.MemoInput->toPlainText(), before);
    // The prompt is shared by all that came before, so one message also shows that the earlier
    // steps raised none.
    QCOMPARE(w.Server.Prompt.Messages.size(), 1);
    // Refresh keeps the expanded groups.
    d.TreeCommands->expand(d.CommandsModel->index(1, 0));
    d.LoadCommands(true);
    // The indexes are asked for anew, since those from before the reload may no longer be valid.
    QVERIFY(d.TreeCommands->isExpanded(d.CommandsModel->index(1, 0)));
    QVERIFY(!d.TreeCommands->isExpanded(d.CommandsModel->index(0, 0)));
    d.resize(960, 480);
    QVERIFY(d.grab().save(Shots() + "/command-editor.png"));

    // Files: a UTF-16 file read by its mark, the memo written as UTF-8 lines.
    QTemporaryDir dir;
    const QString in = dir.path() + "/in.txt";
    {
      // The block closes the file, and so flushes it, before the editor reads it.
      QFile f(in);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray("\xFF\xFE", 2));
      const QString text = QString::fromUtf8("SHOW ITEMS\r\nDIMENSION=[R\xC3\xA9gion]");
      // utf16() is in the machine's byte order, which the FF FE mark describes on a little-endian
      // one. Two bytes are written per code unit, without the closing zero.
      f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    d.ChooseOpenFile = [&] { return in; };
    d.OpenFile();
    QCOMPARE(d.MemoInput->toPlainText(), QString::fromUtf8("SHOW ITEMS\nDIMENSION=[R\xC3\xA9gion]"));
    QCOMPARE(d.FileName(), QString("in.txt"));
    QString proposed;
    // The open file's name is proposed. The answer has no extension on purpose: the editor must
    // add ".txt" itself.
    d.ChooseSaveFile = [&](const QString& p) {
      proposed = p;
      return dir.path() + "/out";
    };
    d.SaveFile();
    QCOMPARE(proposed, QString("in.txt"));
    QFile out(dir.path() + "/out.txt");
    QVERIFY(out.open(QIODevice::ReadOnly));
    // CR LF after every line, the last one too, and no byte order mark in front.
    QCOMPARE(out.readAll(), QByteArray("SHOW ITEMS\r\nDIMENSION=[R\xC3\xA9gion]\r\n"));
    d.ChooseOpenFile = [] { return QString(); };
    d.OpenFile();  // cancelled: nothing changes
    QCOMPARE(d.FileName(), QString("out.txt"));
    // Opening and saving files touch only the memo; the component changes with OK.
    QVERIFY(!w.Frame->Modified());
    d.ButtonOK->click();
    QCOMPARE(w.Command->Value("Text").toStringList(),
             (QStringList{"SHOW ITEMS", QString::fromUtf8("DIMENSION=[R\xC3\xA9gion]")}));
    QVERIFY(w.Frame->Modified());
  }

  void memoCommentsAndInsertions() {
    struct Case {
      const char* text;
      int start, end;
      const char* expected;
    };
    // Positions count the line breaks: in "a\nb\nc" 3 is the end of line b, so a and b are
    // toggled, while 2 is the start of b and leaves it out. Marks come off behind the indentation,
    // which stays, and a "//" inside a line does not make it a comment.
    const Case cases[] = {
        {"a\nb\nc", 0, 3, "//a\n//b\nc"}, {"//a\n  //b\nc", 0, 6, "a\n  b\nc"},
        {"a\nb", 2, 2, "a\n//b"},        // the caret's line
        {"a\nb\nc", 0, 2, "//a\nb\nc"},  // a selection ending where a line starts
        {"x // y", 0, 0, "//x // y"},
    };
    for (const Case& c : cases) {
      QPlainTextEdit memo;
      memo.setPlainText(c.text);
      QTextCursor cursor = memo.textCursor();
      cursor.setPosition(c.start);
      cursor.setPosition(c.end, QTextCursor::KeepAnchor);
      // textCursor() returns a copy, so the selection takes effect only once it is set back.
      memo.setTextCursor(cursor);
      widgets::ToggleMemoComment(memo, "//");
      QCOMPARE(memo.toPlainText(), QString(c.expected));
      // One undo step takes it back.
      memo.undo();
      QCOMPARE(memo.toPlainText(), QString(c.text));
    }
    QPlainTextEdit memo;
    memo.setPlainText("SHOW  TABLES");
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(4);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    widgets::InsertMemoText(memo, "[x]");
    QCOMPARE(memo.toPlainText(), QString("SHOW[x]TABLES"));
    // The two selected blanks are replaced and the caret stands behind the insertion: 4 + 3 = 7.
    QCOMPARE(memo.textCursor().position(), 7);
  }

  void attachmentsAreCheckedAgainstTheFiles() {
    QTemporaryDir dir;
    const QString there = dir.path() + "/report.pdf";
    QFile f(there);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    model::TComponentClass mail;
    mail.ClassName = "TTestMail";
    mail.IntOptions = "ioSystem";
    mail.Properties = model::ComponentVocabulary();
    mail.Properties.push_back(model::StringsProperty("Attachments"));
    auto frame = NewStudioFrame();
    model::TComponent m(mail, frame.get());
    // The same missing file twice, once commented out: the check must drop the plain line and
    // leave the comment alone.
    m.SetValue("Attachments", QStringList{"// " + dir.path() + "/gone.txt", dir.path() + "/gone.txt"});
    model::TRecordingPrompt prompt;
    TEditorAttachmentsForm d(prompt, nullptr);
    d.LoadFiles(&m, "Attachments");
    d.AddFiles({there, there.toUpper() == there ? there : there, dir.path()});
    d.Check();
    // The path added twice stands once, and the folder is not among the lines.
    QCOMPARE(d.MemoFiles->toPlainText(), QString("// " + dir.path() + "/gone.txt\n" + there));
    QVERIFY(d.grab().save(Shots() + "/attachments-editor.png"));
    d.ButtonCancel->click();
    QCOMPARE(m.Value("Attachments").toStringList().size(), 2);
    TEditorAttachmentsForm ok(prompt, nullptr);
    ok.LoadFiles(&m, "Attachments");
    ok.Check();
    ok.ButtonOK->click();
    // The second dialog starts from the stored lines, so the report added in the cancelled one is
    // absent.
    QCOMPARE(m.Value("Attachments").toStringList(), QStringList{"// " + dir.path() + "/gone.txt"});
  }

  void everyTextIsGerman() {
    auto texts = [](int iLanguage) {
      // The language is set before the dialogs are built, so that their texts come up in it.
      ApplyStudioLanguage(iLanguage);
      TWorld w;
      std::map<QString, QString> all;
      auto merge = [&all](QWidget* iDialog) { widgets::testing::MergeShownTexts(all, iDialog); };
      auto* replaces = new TEditorReplacesForm(w.Server.Prompt, nullptr);
      replaces->LoadComponent(w.Command);
      merge(replaces);
      auto* container = new TEditorContainerForm(w.Server.Prompt, nullptr);
      container->LoadContainer(w.Container);
      merge(container);
      merge(new TEditorCommandForm(w.Server.Prompt, nullptr));
      merge(new TEditorAttachmentsForm(w.Server.Prompt, nullptr));
      return all;
    };
    const auto english = texts(-1);
    const auto german = texts(0);
    // The listed texts are the ones expected to read alike in both languages.
    const QStringList missing =
        widgets::testing::MissingGerman(english, german, {"OK", "Name", "Container: Nightly"},
                                        {ZELQ_SOURCE_DIR "/studio/dialogs/src/NonVisualForms.cpp"});
    // The language outlasts this test, and a failing QVERIFY2 returns at once. Resetting it first
    // keeps the later tests in English either way.
    ApplyStudioLanguage(-1);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  void replacesPicture() {
    TWorld w;
    w.Command->SetValue("Replaces", QStringList{"<Year>=2019", "<Region>=North", "<Table>=Sales"});
    TEditorReplacesForm d(w.Server.Prompt, nullptr);
    d.LoadComponent(w.Command);
    // Only the saving is checked; the picture itself is compared with nothing.
    QVERIFY(d.grab().save(Shots() + "/replaces-dialog.png"));
  }
};

QTEST_MAIN(NonVisualFormsTest)
#include "NonVisualFormsTest.moc"
