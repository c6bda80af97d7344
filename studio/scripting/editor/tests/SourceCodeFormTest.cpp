// The script component's source window against the filters' scripted server: what it loads
// (caption, language, objects, database, catalogue), the insertions by double click, Enter and
// drop text, Check with the error row selected and "OK", the comment toggle of both languages,
// OK and Cancel, local files in three codings and a refused save, the one find window, and the
// inspector's row opening it. Pictures under test-artifacts/scripting.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <set>

#include "../../../../common/widgets/tests/ShownTexts.h"
#include "Script/Script.h"
#include "ScriptedServer.h"
#include "zelq/data/ResultModels.h"
#include "zelq/model/Frame.h"
#include "zelq/sourceedit/BasicLexer.h"
#include "zelq/sourceedit/FindForm.h"
#include "zelq/sourceedit/SourceEdit.h"
#include "zelq/studio/SourceCodeForm.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TEditorSourceCodeForm;
using studio::TIntScript;

namespace {

// The scripted answer for the database tree: column names with types first, then the rows. Level
// does the nesting, so Sales at level 2 belongs to the Tables header at level 1 before it.
TScriptedTable DatabaseTree() {
  return {{"Level:Integer", "Kind:String", "Name:String", "Fixed:Boolean"},
          {{"1", "HeaderTables", "Tables", "0"},
           {"2", "Table", "Sales", "0"},
           {"1", "HeaderDimensions", "Dimensions", "0"},
           {"2", "Dimension", "Region", "1"}}};
}

// Searches depth first, a node before its children, and returns the first match, so with duplicate
// names the one higher up in the tree's order wins. An invalid index means not found.
QModelIndex NodeNamed(const QAbstractItemModel& iModel, const QString& iName, int iColumn = 0,
                      const QModelIndex& iParent = {}) {
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    const QModelIndex at = iModel.index(r, iColumn, iParent);
    if (at.data().toString() == iName) return at;
    // Children are looked up below column 0 even when names are compared in another column,
    // because that is where the models hang them.
    if (const QModelIndex below = NodeNamed(iModel, iName, iColumn, iModel.index(r, 0, iParent)); below.isValid())
      return below;
  }
  return {};
}

// Takes a parent index in any column and moves it to column 0 first; in another column the parent
// would appear to have no children.
QStringList ChildNames(const QAbstractItemModel& iModel, const QModelIndex& iParent, int iColumn) {
  QStringList names;
  const QModelIndex parent = iParent.siblingAtColumn(0);
  for (int r = 0; r < iModel.rowCount(parent); ++r) names << iModel.index(r, iColumn, parent).data().toString();
  return names;
}

// Shows the widget and lets pending events lay it out before grabbing it. A failed QVERIFY leaves
// only this helper: the calling test is marked as failed but runs on.
void Shot(QWidget& iWidget, const QString& iName) {
  const QString dir = QString(ZELQ_ARTIFACTS) + "/scripting";
  QDir().mkpath(dir);
  iWidget.show();
  QApplication::processEvents();
  QVERIFY(iWidget.grab().save(dir + "/" + iName + ".png"));
}

// A worksheet "Studio\Sales" with a label in its grid, a command, the edited script and another.
struct TWorld {
  // Declared before Frame and so destroyed after it.
  TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = studio::NewStudioFrame();
  // Points into Frame, which owns the component.
  TIntScript* Script = nullptr;
  TWorld(const QStringList& iSource = {}, const QString& iLanguage = "laPascal") {
    // The answer has to be in place before Open, because LoadScript sends this request.
    Server.Answer("SHOW DATABASE TREE", DatabaseTree());
    Frame->SetFileName("Studio\\Sales");
    studio::InitWorksheet(*Frame, 2, 2);
    // InitWorksheet leaves the grid as the frame's first child, and the label is created inside it
    // to give the objects tree a nested control.
    model::TComponent* grid = Frame->Children().front();
    model::TComponent* label = Frame->CreateComponent("TIntLabel", *grid, "LabelTitle");
    Frame->RenameComponent(*label, "LabelTitle");
    model::TComponent* command = Frame->CreateComponent("TIntCommand", *Frame, "CommandLoad");
    Frame->RenameComponent(*command, "CommandLoad");
    // Gives one row a colour from the tinted set; the other components keep the default.
    Frame->SetProperty(*command, "MainColor", "mcRed");
    Script = static_cast<TIntScript*>(Frame->CreateComponent("TIntScript", *Frame, "ScriptMain"));
    Frame->RenameComponent(*Script, "ScriptMain");
    Frame->SetProperty(*Script, "Language", iLanguage);
    Frame->SetProperty(*Script, "SourceCode", iSource);
    // A second script shows that only the edited one is missing from the objects tree, not scripts
    // in general.
    Frame->RenameComponent(*Frame->CreateComponent("TIntScript", *Frame), "ScriptOther");
    // The set-up above consists of edits itself. Clearing the flag lets the tests read Modified as
    // the effect of the form alone.
    Frame->SetModified(false);
  }
  // Does what EditSourceCode does up to exec, so the form is loaded but not modal and the test can
  // drive it. The QPointer turns null once the form is deleted.
  QPointer<TEditorSourceCodeForm> Open() {
    QPointer<TEditorSourceCodeForm> w = new TEditorSourceCodeForm(Server.Prompt);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->LoadScript(*Script);
    return w;
  }
};

}  // namespace

// QtTest runs the private slots: initTestCase once at the start, cleanup after each test, and a
// slot ending in _data to supply the rows for the slot of the same name.
class SourceCodeFormTest : public QObject {
  Q_OBJECT

private slots:
  // Fixes the locale so that results do not depend on the machine's settings.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  void cleanup() {
    sourceedit::TEditorScriptFindForm::CloseFindForm();
    // Closed forms are deleted through posted events. Sending those here finishes the deletions
    // before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void theCatalogueListsFunctionsConstantsAndMembersInOrder() {
    const auto& rows = studio::SourceCodeCatalogue();
    // The functions first, alphabetically, their groups in the order of their first entries.
    QStringList groups, functions;
    // Runs up to the first row of the constants and is used again after the loop, where rows[i] is
    // that row.
    std::size_t i = 0;
    for (; i < rows.size() && rows[i].Group != "Constants and Variables"; ++i) {
      functions << rows[i].Name;
      if (!groups.contains(rows[i].Group)) groups << rows[i].Group;
    }
    QCOMPARE(groups, (QStringList{"Math", "Chars", "Date and Time", "Convert", "System"}));
    QStringList sorted = functions;
    // Case is ignored here, since a plain comparison would put all capitals before small letters.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(functions, sorted);
    QVERIFY(functions.contains("RaiseError") && functions.contains("ShellWait") && !functions.contains("Log"));
    QCOMPARE(rows[i].Name, QString("Boolean1"));
    // Matches group and name together, because members such as ".Line" can occur in several
    // groups. A missing entry gives "(none)", which equals no expected syntax and shows up clearly
    // in the failure.
    const auto find = [&](const QString& iGroup, const QString& iName) {
      for (const auto& r : rows)
        if (r.Group == iGroup && r.Name == iName) return r.Syntax;
      return QString("(none)");
    };
    struct TCase {
      const char *Group, *Name, *Syntax;
    };
    // One sample for each form of syntax: plain names, optional arguments in brackets, index
    // brackets, and groups with a list after the equals sign. The trailing blank of "String1 " is
    // part of the expected text.
    const TCase cases[] = {{"Constants and Variables", "String1", "String1 "},
                           {"Constants and Variables", "Tab", "Tab"},
                           {"Table", ".Export", ".Export(File)"},
                           {"Scheduler", ".PDF", ".PDF(File,[Options])"},
                           {"Chart", ".FieldCaption", ".FieldCaption(Caption,Text)"},
                           {"Command", ".FieldValue", ".FieldValue(RecordIndex,Field)"},
                           {"Command", ".Input", ".Input"},
                           {"Local Table", ".Locate", ".Locate(Key,Value1,[Value2],[Value3],[Value4],[Value5])"},
                           {"Gauge", ".RangeStart", ".RangeStart[iScale,iRange]"},
                           {"Spreadsheet", ".Import", ".Import(File)"},
                           {"Tiles", ".SetText3", ".SetText3(File,Text)"},
                           {"Mail=.CC", ".Line", ".Line[Index]"},
                           {"Text=.Text", ".ValueFromIndex", ".ValueFromIndex(Index)"},
                           {"File", "CopyFile", "CopyFile(Old,New,[Delete])"},
                           {"Worksheet", "Open", "Open(File,[Script],[Close])"},
                           {"System", "Run", "Run(Object)"}};
    for (const TCase& c : cases) QCOMPARE(find(c.Group, c.Name), QString(c.Syntax));
    // A string list group holds the seventeen members in their order.
    QStringList members;
    for (const auto& r : rows)
      if (r.Group == "ADO Dataset=.Replaces") members << r.Name;
    QCOMPARE(members.size(), 17);
    QCOMPARE(members.front(), QString(".Add"));
    QCOMPARE(members.back(), QString(".ValueFromIndex"));
  }

  void theWindowLoadsTheScriptItsObjectsItsDatabaseAndTheCatalogue() {
    TWorld w({"begin", "  x := 1;", "end."});
    QPointer<TEditorSourceCodeForm> f = w.Open();
    QCOMPARE(f->windowTitle(), QString("Script: ScriptMain"));
    QCOMPARE(f->Comment(), QString("//"));
    // Pascal is recognised by the absence of the Basic lexer, as the loaded script has the
    // language laPascal.
    QVERIFY(!qobject_cast<sourceedit::TBasicLexer*>(f->Memo->CurrentLexer()));
    QCOMPARE(f->Memo->Lines(), (QStringList{"begin", "  x := 1;", "end."}));
    // Comparing the whole list also proves that loading sends this one request and no other.
    QCOMPARE(w.Server.TakeJoined(), (QStringList{"SHOW DATABASE TREE|TABLES=True|DIMENSIONS=True|"
                                                 "CALCULATIONS=True|SCRIPTS=True"}));
    // The testers check the filled models for consistency and go on watching them through the rest
    // of the test, reporting through QtTest.
    QAbstractItemModelTester objects(f->ObjectsModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester commands(f->CommandsModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The worksheet at the root; its laid-out controls nested, then its other non-visual
    // components without the edited one.
    QCOMPARE(f->ObjectsModel->rowCount(), 1);
    const QModelIndex root = f->ObjectsModel->index(0, TEditorSourceCodeForm::ocName);
    QCOMPARE(root.data().toString(), w.Frame->FileCaption());
    const QStringList top = ChildNames(*f->ObjectsModel, root, TEditorSourceCodeForm::ocName);
    QCOMPARE(top, (QStringList{"GridWorksheet", "CommandLoad", "ScriptOther"}));
    // 2 marks the laid-out grid, 3 the command and the other script.
    QCOMPARE(ChildNames(*f->ObjectsModel, root, TEditorSourceCodeForm::ocSort), (QStringList{"2", "3", "3"}));
    const QModelIndex label = NodeNamed(*f->ObjectsModel, "LabelTitle", TEditorSourceCodeForm::ocName);
    QVERIFY(label.isValid());
    QCOMPARE(label.parent().siblingAtColumn(TEditorSourceCodeForm::ocName).data().toString(), QString("GridWorksheet"));
    QCOMPARE(label.siblingAtColumn(TEditorSourceCodeForm::ocColor).data().toString(), QString("Default"));
    // "Default" is no row colour, so no background may be set at all, not even a neutral one.
    QVERIFY(!label.data(Qt::BackgroundRole).isValid());
    const QModelIndex command = NodeNamed(*f->ObjectsModel, "CommandLoad", TEditorSourceCodeForm::ocName);
    QCOMPARE(command.siblingAtColumn(TEditorSourceCodeForm::ocColor).data().toString(), QString("Red"));
    // Reads the red part of the tint alone; its transparency does not lower this value.
    QVERIFY(command.data(Qt::BackgroundRole).value<QBrush>().color().red() > 200);
    // Expansion belongs to the index in column 0, hence the change of column from the name.
    QVERIFY(f->TreeObjects->isExpanded(label.parent().siblingAtColumn(0)));
    // The catalogue: groups translated at the top, string lists below their group; completion
    // for what does not start with a dot.
    const QModelIndex mail = NodeNamed(*f->CommandsModel, "Mail");
    // Single entries and list nodes stand side by side: .Subject and .Run are entries, .BCC and
    // .CC are lists with members of their own.
    QCOMPARE(ChildNames(*f->CommandsModel, mail, 0),
             (QStringList{".Subject", ".Run", ".Attachments", ".BCC", ".CC", ".Recipients", ".Replaces", ".Text"}));
    QCOMPARE(f->CommandsModel->rowCount(NodeNamed(*f->CommandsModel, ".BCC")), 17);
    QVERIFY(f->Memo->Completions().contains("FormatFloat"));
    QVERIFY(f->Memo->Completions().contains("String1"));
    QVERIFY(!f->Memo->Completions().contains(".Run"));
    // Making the row current is enough to fill the syntax label, through the form's currentChanged
    // connection.
    f->TreeCommands->setCurrentIndex(NodeNamed(*f->CommandsModel, "IntToStr"));
    QCOMPARE(f->LabelDescription->text(), QString("IntToStr(Integer)"));
    Shot(*f, "SourceCodeForm");
  }

  void doubleClicksInsertWhatTheirNodesStandFor() {
    TWorld w({"x := ;"});
    QPointer<TEditorSourceCodeForm> f = w.Open();
    struct TCase {
      QTreeView* Tree;
      QString Node;
      int Column;
      QString Inserted;  // empty: nothing
    };
    // The objects tree is searched by its name column because column 0 holds the sort number. The
    // cases cover a header and a top group, which insert nothing, and a list node, which inserts
    // its own name.
    const QList<TCase> cases = {
        {f->TreeObjects, "LabelTitle", TEditorSourceCodeForm::ocName, "LabelTitle"},
        {f->TreeDatabase, "Tables", 0, ""},
        {f->TreeDatabase, "Sales", 0, "[Sales]"},
        {f->TreeCommands, "Math", 0, ""},
        {f->TreeCommands, ".Replaces", 0, ".Replaces"},
        {f->TreeCommands, "IntToStr", 0, "IntToStr(Integer)"},
        {f->TreeCommands, ".CellAsFloat", 0, ".CellAsFloat(Table,Row,Column)"},
    };
    for (const TCase& c : cases) {
      f->Memo->SetLines({"x := ;"});
      // Index 5 lies between the blank and the semicolon of "x := ;", so inserting "[Sales]" has
      // to give "x := [Sales];".
      f->Memo->setCursorPosition(0, 5);
      c.Tree->setCurrentIndex(NodeNamed(*c.Tree->model(), c.Node, c.Column));
      // Without a current row the text would be empty, and the cases that expect nothing would
      // pass without having tested their node.
      QVERIFY2(c.Tree->currentIndex().isValid(), qPrintable(c.Node));
      // Enter is the double click; a drop inserts the same text.
      QTest::keyClick(c.Tree, Qt::Key_Return);
      QCOMPARE(f->Memo->Lines().front(), "x := " + c.Inserted + ";");
      QCOMPARE(f->Memo->DropText(c.Tree), c.Inserted);
    }
    // An object that is none of the three trees gives no text.
    QCOMPARE(f->Memo->DropText(f->ButtonOK), QString());
  }

  void checkSelectsTheErrorRowOrSaysOK_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("source");
    // The row of the expected error counted from 1, with 0 for a source that has no error.
    QTest::addColumn<int>("row");  // 0: sound
    // The error is an unclosed bracket, once in the middle of a source and once in its first row,
    // to check the step from rows counted from 1 to the memo's rows from 0.
    QTest::newRow("Pascal, error in row 4")
        << "laPascal" << QStringList{"var a;", "begin", "  a := 1;", "  a := (2;", "end."} << 4;
    QTest::newRow("Pascal, error in row 1") << "laPascal" << QStringList{"begin a := (1;", "end."} << 1;
    QTest::newRow("Basic, sound") << "laBasic" << QStringList{"Dim a", "a = 1 + 2", "ShowMessage(a)"} << 0;
    QTest::newRow("Pascal, sound") << "laPascal" << QStringList{"begin", "  ShowMessage(IntToStr(2));", "end."} << 0;
  }
  void checkSelectsTheErrorRowOrSaysOK() {
    QFETCH(QString, language);
    QFETCH(QStringList, source);
    QFETCH(int, row);
    // The component holds other lines than the memo gets below, so the result shows which of the
    // two was checked.
    TWorld w({"begin", "end."}, language);
    QPointer<TEditorSourceCodeForm> f = w.Open();
    f->Memo->SetLines(source);
    f->MenuScriptCheck->trigger();
    // The edited component neither changes nor keeps an error.
    QCOMPARE(w.Script->SourceCode(), (QStringList{"begin", "end."}));
    QCOMPARE(w.Script->ErrorRow(), 0);
    QVERIFY(!w.Frame->Modified());
    // The grid, the command and the two scripts. A component left behind in the frame by the check
    // would make it five.
    QCOMPARE(w.Frame->Children().size(), std::size_t(4));
    if (row == 0) {
      QCOMPARE(w.Server.Prompt.Messages, QStringList{"OK"});
      return;
    }
    // Exactly one message: the check reports the error and the form does not repeat it.
    QCOMPARE(w.Server.Prompt.Messages.size(), 1);
    QVERIFY2(w.Server.Prompt.Messages.front().startsWith("Script Error"), qPrintable(w.Server.Prompt.Messages.front()));
    int fromLine, fromIndex, toLine, toIndex;
    f->Memo->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
    QCOMPARE(fromLine, row - 1);
    QCOMPARE(fromIndex, 0);
    QCOMPARE(toLine, row - 1);
    QCOMPARE(toIndex, int(source[row - 1].size()));
    int caretLine, caretIndex;
    f->Memo->getCursorPosition(&caretLine, &caretIndex);
    // The caret stands at the end of the selection, with the anchor at the start of the row.
    QCOMPARE(caretLine, row - 1);
    QCOMPARE(caretIndex, int(source[row - 1].size()));
    // As the test driver reads it: rows from 1.
    const QJsonObject shown = f->Memo->ShownData();
    // The same position with rows from 1 but columns still from 0: [4, 10] for the caret and [4,
    // 0] for the anchor in the row 4 case.
    QCOMPARE(shown["caret"].toArray(), (QJsonArray{row, int(source[row - 1].size())}));
    QCOMPARE(shown["anchor"].toArray(), (QJsonArray{row, 0}));
    QCOMPARE(shown["language"].toString(), QString("Pascal"));
    if (row == 4) Shot(*f, "SourceCodeFormCheckError");
  }

  void changeCommentTogglesTheLanguagesMark_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("changed");
    // Each line is toggled by itself, which the mixed cases below show: one line loses its mark
    // while its neighbour gains one.
    QTest::newRow("Pascal marks plain lines")
        << "laPascal" << QStringList{"a := 1;", "b := 2;"} << QStringList{"//a := 1;", "//b := 2;"};
    QTest::newRow("the first of two marks goes")
        << "laPascal" << QStringList{"// x // y", "b"} << QStringList{" x // y", "//b"};
    QTest::newRow("blanks before the mark stay")
        << "laPascal" << QStringList{"   //x", "  //y"} << QStringList{"   x", "  y"};
    QTest::newRow("Basic uses the apostrophe")
        << "laBasic" << QStringList{"Dim a", "' note"} << QStringList{"'Dim a", " note"};
  }
  void changeCommentTogglesTheLanguagesMark() {
    QFETCH(QString, language);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, changed);
    TWorld w({}, language);
    QPointer<TEditorSourceCodeForm> f = w.Open();
    QCOMPARE(f->Comment(), QString(language == "laBasic" ? "'" : "//"));
    f->Memo->SetLines(lines);
    // The selection runs from index 1 of the first line to index 1 of the second. Both lines must
    // change as a whole although neither is fully selected.
    f->Memo->setSelection(0, 1, 1, 1);
    f->MenuEditChangeComment->trigger();
    QCOMPARE(f->Memo->Lines(), changed);
    // One step of the editor's undo.
    f->MenuEditUndo->trigger();
    QCOMPARE(f->Memo->Lines(), lines);
  }

  void okWritesTheLinesAsOneEditAndCancelKeepsTheSource() {
    TWorld w({"begin", "end."});
    {
      QPointer<TEditorSourceCodeForm> f = w.Open();
      f->Memo->SetLines({"begin", "  Log('x');", "end."});
      f->ButtonCancel->click();
      // Cancel must leave the component's source and the frame's modified flag untouched, although
      // the memo was changed.
      QCOMPARE(w.Script->SourceCode(), (QStringList{"begin", "end."}));
      QVERIFY(!w.Frame->Modified());
    }
    {
      // OK with the memo unchanged writes the same lines: nothing changes.
      QPointer<TEditorSourceCodeForm> f = w.Open();
      f->ButtonOK->click();
      QCOMPARE(w.Script->SourceCode(), (QStringList{"begin", "end."}));
      QVERIFY(!w.Frame->Modified());
    }
    QPointer<TEditorSourceCodeForm> f = w.Open();
    f->Memo->SetLines({"begin", "  Log('x');   ", "end."});
    f->ButtonOK->click();
    // The blanks typed at the end of the second line are gone from the stored source, while its
    // leading blanks stay.
    QCOMPARE(w.Script->SourceCode(), (QStringList{"begin", "  Log('x');", "end."}));
    QVERIFY(w.Frame->Modified());
    // One undo step restores the old source, so OK has to arrive in the frame as a single edit.
    QVERIFY(w.Frame->Undo());
    // The component is found by name again instead of relying on w.Script still being valid after
    // the undo.
    QCOMPARE(static_cast<TIntScript*>(w.Frame->FindComponent("ScriptMain"))->SourceCode(),
             (QStringList{"begin", "end."}));
  }

  void localFilesAreReadInTheirCodingAndWrittenInUtf8() {
    TWorld w;
    QPointer<TEditorSourceCodeForm> f = w.Open();
    QCOMPARE(f->FileName(), QString("ScriptMain.txt"));
    QTemporaryDir dir;
    struct TCase {
      const char* Name;
      QByteArray Bytes;
    };
    // The ö and ß have different bytes in UTF-8, UTF-16 and the ANSI file, so a wrongly guessed
    // coding changes the text.
    const QString text = QString::fromUtf8("a := 'Größe';\nb := 1;");
    // The byte order mark of little-endian UTF-16; the loop below accordingly writes the low byte
    // first, so ö (U+00F6) becomes F6 00.
    QByteArray utf16 = QByteArray("\xFF\xFE", 2);
    const QString crlf = QString(text).replace("\n", "\r\n");
    for (QChar c : crlf) utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    // UTF-8 without a mark, UTF-8 with one, UTF-16 and single bytes, with both kinds of line ends.
    // The last literal is split before the "e" because the hex escape would otherwise take that
    // letter as another digit.
    const TCase cases[] = {{"utf8.txt", text.toUtf8()},
                           {"bom.txt", "\xEF\xBB\xBF" + QString(text).replace("\n", "\r\n").toUtf8()},
                           {"utf16.txt", utf16},
                           {"ansi.txt", QByteArray("a := 'Gr\xF6\xDF"
                                                   "e';\r\nb := 1;")}};
    QString asked;
    for (const TCase& c : cases) {
      QFile out(dir.filePath(c.Name));
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(c.Bytes);
      out.close();
      // Replaces the file dialog. The lambda refers to this round's c, so it is set anew each
      // round and again before the save below.
      f->AskFile = [&](bool iSave, const QString& iProposal) {
        asked = iProposal;
        return iSave ? QString() : dir.filePath(c.Name);
      };
      f->MenuFileOpen->trigger();
      QCOMPARE(f->Memo->Lines(), text.split('\n'));
      QCOMPARE(f->FileName(), QString(c.Name));
    }
    // The proposal seen on the fourth and last opening is the name of the third file, as the form
    // takes over a name only after reading it.
    QCOMPARE(asked, QString("utf16.txt"));
    // Save proposes the last name and writes UTF-8 lines; a refused file leaves everything as it was.
    f->AskFile = [&](bool iSave, const QString& iProposal) {
      asked = iProposal;
      // Returned without a suffix, so the form has to add ".txt" itself.
      return iSave ? dir.filePath("saved") : QString();
    };
    f->MenuFileSave->trigger();
    QCOMPARE(asked, QString("ansi.txt"));
    QFile saved(dir.filePath("saved.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Written with CRLF line ends, without a byte order mark and without a line break after the
    // last line.
    QCOMPARE(saved.readAll(), QString(text).replace("\n", "\r\n").toUtf8());
    QCOMPARE(f->FileName(), QString("saved.txt"));
    // The folder does not exist, so the write has to fail: one message, with the proposed name and
    // the memo as before.
    f->AskFile = [&](bool, const QString&) { return dir.filePath("missing/folder/x.txt"); };
    f->MenuFileSave->trigger();
    QCOMPARE(w.Server.Prompt.Messages.size(), 1);
    QCOMPARE(f->FileName(), QString("saved.txt"));
    QCOMPARE(f->Memo->Lines(), text.split('\n'));
  }

  void theFindWindowIsOneAndClosesWithTheEditor() {
    TWorld w({"a := 1;", "b := a;"});
    QPointer<TEditorSourceCodeForm> f = w.Open();
    f->show();
    // Selects the "a" of the first line, which the find window must take over as its search text.
    f->Memo->setSelection(0, 0, 0, 1);
    f->MenuEditFind->trigger();
    QPointer<sourceedit::TEditorScriptFindForm> find = sourceedit::TEditorScriptFindForm::FindForm();
    QVERIFY(find);
    QCOMPARE(find->Memo(), f->Memo);
    QCOMPARE(find->EditFind->text(), QString("a"));
    // A second call has to reuse the open window, which the comparison of pointers and the count
    // of children both confirm.
    f->MenuEditFind->trigger();
    QCOMPARE(sourceedit::TEditorScriptFindForm::FindForm(), find.data());
    QCOMPARE(f->findChildren<sourceedit::TEditorScriptFindForm*>().size(), 1);
    f->ButtonCancel->click();
    // No event loop is running here, so the pending deletion has to be sent by hand before the
    // find window can be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!sourceedit::TEditorScriptFindForm::FindForm());
  }

  // Every text the window shows, its catalogue's groups and its menus included, has its German
  // text, but for those that are the same in German.
  void everyTextIsGerman() {
    // Words spelt alike in both languages; without this list they would be reported as
    // untranslated.
    const std::set<QString> same{"OK",    "Name",  "Filter", "Text",  "System", "Script", "Import", "Container", "Tabs",
                                 "Spark", "Pivot", "Mail",   "Chart", "Grid",   "Dialog", "Value",  "Worksheet"};
    auto texts = [](int iLanguage) {
      // The language has to be set before the window is built, because its captions are translated
      // while it is being constructed.
      studio::ApplyStudioLanguage(iLanguage);
      TWorld w;
      QPointer<TEditorSourceCodeForm> f = w.Open();
      f->TreeCommands->collapseAll();
      auto shown = widgets::testing::ShownTexts(*f);
      // The group names are added under their row numbers, so that both languages yield the same
      // keys and can be compared one by one.
      for (int r = 0; r < f->CommandsModel->rowCount(); ++r)
        shown["group " + QString::number(r)] = f->CommandsModel->item(r)->text();
      // Deletes the form before w goes out of scope, as the form still refers to that world's
      // script and prompt.
      delete f;
      return shown;
    };
    // Here -1 selects English and 0 German. The language is shared by the whole program, so it is
    // set back afterwards for the tests that follow.
    const auto english = texts(-1);
    const auto german = texts(0);
    studio::ApplyStudioLanguage(-1);
    QStringList missing;
    // Keeps what follows the first ": " and drops the key before it, so that equal texts from
    // different widgets can be merged in the next line.
    for (const QString& left : widgets::testing::Untranslated(english, german, same)) missing << left.section(": ", 1);
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  // The memo's own menu in the program's language, its entries enabled by the selection.
  void theMemosMenuSpeaksTheProgramsLanguage() {
    studio::ApplyStudioLanguage(0);
    TWorld w({"a := 1;"});
    QPointer<TEditorSourceCodeForm> f = w.Open();
    f->show();
    QStringList entries;
    // Has to be queued before the event is sent, because the menu holds up the call until it
    // closes. The timer fires while the menu is open, notes its entries and closes it.
    QTimer::singleShot(0, [&entries] {
      if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) entries << a->text() + (a->isEnabled() ? "" : " (off)");
        menu->close();
      }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), f->Memo->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(f->Memo->viewport(), &event);
    // Set back before the comparison, since a failing QCOMPARE returns at once and would leave the
    // later tests in German.
    studio::ApplyStudioLanguage(-1);
    // With nothing selected, cut, copy and delete are off, and an untouched memo has nothing to
    // undo or redo.
    QCOMPARE(entries, (QStringList{"Rückgängig (off)", "Wiederholen (off)", "Ausschneiden (off)", "Kopieren (off)",
                                   "Einfügen", "Löschen (off)", "Alles auswählen"}));
  }

  void theInspectorsSourceCodeRowOpensTheWindow() {
    // The studio's kinds give the script component's row the window as its dialog.
    bool found = false;
    for (const widgets::TEditorRow& row : studio::StudioGui().Editors())
      if (row.Editor == "TInspectorSourceCode") {
        found = true;
        QVERIFY(row.Open);
      }
    // Without this the loop would also pass if no row with that editor were registered at all.
    QVERIFY(found);
  }
};

QTEST_MAIN(SourceCodeFormTest)
#include "SourceCodeFormTest.moc"
