// The source editor kit: the Basic colours on a table of snippets, both languages' colours in
// the editor, its lines, the error row, the comment toggle, the drops a window decides, and the
// find and replace window (finding, replacing, one window for every editor, its settings).
#include <Qsci/qscilexerpascal.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "zelq/model/DataHost.h"
#include "zelq/sourceedit/BasicLexer.h"
#include "zelq/sourceedit/FindForm.h"
#include "zelq/sourceedit/SourceEdit.h"

using namespace zelq;
using sourceedit::TBasicLexer;
using sourceedit::TEditorScriptFindForm;
using sourceedit::TSourceEdit;

namespace {

// A letter a byte: Default, Comment, Keyword, String, Number, Operator.
QString Letters(const QByteArray& iStyles) {
  // The style number is the index into the six letters, so it has to lie between 0 and 5 in the
  // order named above.
  QString out;
  for (char s : iStyles) out += QString("cCKSNO").at(int(s));
  return out;
}

// Scintilla styles text only as it is needed for showing; colouring from 0 to -1, the end, makes
// the style at any byte position current.
int StyleAt(TSourceEdit& iEdit, int iPosition) {
  iEdit.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
  return int(iEdit.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, iPosition));
}

// Saves a picture below the folder ZELQ_ARTIFACTS names, or else below the temporary one. A failed
// QVERIFY here marks the test as failed but returns from Shot alone, so the calling test goes on.
void Shot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/sourceedit";
  QDir().mkpath(dir);
  iWidget.show();
  QApplication::processEvents();
  QVERIFY(iWidget.grab().save(dir + "/" + iName + ".png"));
}

}  // namespace

// The data store is a member in memory, which the host's hooks read and replace. It lasts over all
// tests, so a find window gets what an earlier one saved.
class SourceEditTest : public QObject {
  Q_OBJECT
  client::TIniStore FStore;

private slots:
  void initTestCase() {
    model::TDataHost& host = model::DataHost();
    host.LoadStore = [this] { return FStore; };
    host.SaveStore = [this](const client::TIniStore& iStore) { FStore = iStore; };
  }
  // Runs after each test, also one that failed halfway, so no find window stays open for the next
  // test. The deferred deletion is sent by hand, because processing events alone does not carry it
  // out here.
  void cleanup() {
    TEditorScriptFindForm::CloseFindForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // "open" is whether a brace comment is already open at the start, "stillOpen" whether one is at
  // the end; "styles" has one letter for each byte.
  void basicSnippetsGetTheirStyles_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("styles");
    QTest::addColumn<bool>("stillOpen");
    // Three letters for "Dim", three for " a ", two for "AS" and two for " x": blanks and names
    // are both Default.
    QTest::newRow("keywords in any case") << QByteArray("Dim a AS x") << false << "KKKcccKKcc" << false;
    QTest::newRow("a text with an apostrophe, then a comment")
        << QByteArray("x = \"it's\" ' no") << false << "ccOcSSSSSScCCCC" << false;
    QTest::newRow("a doubled quote stays in the text") << QByteArray("\"a\"\"b\"") << false << "SSSSSS" << false;
    // The break after a REM comment is Default, whereas within the brace comment below it belongs
    // to the comment.
    QTest::newRow("REM to the line's end, then the next line")
        << QByteArray("rem x\nIf") << false << "CCCCCcKK" << false;
    QTest::newRow("a word that begins with rem") << QByteArray("Remark=1") << false << "ccccccON" << false;
    QTest::newRow("hexadecimal and exponent numbers") << QByteArray("0x1F+2.5e3") << false << "NNNNONNNNN" << false;
    QTest::newRow("a brace comment runs on") << QByteArray("a {b\nc") << false << "ccCCCC" << true;
    QTest::newRow("a brace comment ends") << QByteArray("x} If") << true << "CCcKK" << false;
    QTest::newRow("an open text ends with its line") << QByteArray("\"ab\nIf") << false << "SSScKK" << false;
  }
  void basicSnippetsGetTheirStyles() {
    QFETCH(QByteArray, text);
    QFETCH(bool, open);
    QFETCH(QString, styles);
    QFETCH(bool, stillOpen);
    // Starts as the opposite of the expected value, so the last check fails if BasicStyles does
    // not write it.
    bool out = !stillOpen;
    QCOMPARE(Letters(sourceedit::BasicStyles(text, open, out)), styles);
    QCOMPARE(out, stillOpen);
  }

  void bothLanguagesAreColouredInTheEditor() {
    TSourceEdit edit;
    edit.resize(600, 300);
    edit.SetSourceLanguage(sourceedit::slBasic);
    edit.SetLines({"' greeting", "Dim a", "a = 12 { open", "still } If"});
    // Positions count each row plus one for its break: the first row has 10 characters, so "Dim"
    // starts at 11 and the third row at 17, with "12" at 21. The fourth row starts at 31, with
    // "If" at 39.
    QCOMPARE(StyleAt(edit, 0), int(TBasicLexer::bsComment));
    QCOMPARE(StyleAt(edit, 11), int(TBasicLexer::bsKeyword));
    QCOMPARE(StyleAt(edit, 21), int(TBasicLexer::bsNumber));
    // The brace comment carries into the next line, and ends there.
    QCOMPARE(StyleAt(edit, 31), int(TBasicLexer::bsComment));
    QCOMPARE(StyleAt(edit, 39), int(TBasicLexer::bsKeyword));
    QsciLexer* basic = edit.CurrentLexer();
    QCOMPARE(basic->color(TBasicLexer::bsComment), QColor(0, 0, 0x80));
    QVERIFY(basic->font(TBasicLexer::bsComment).italic());
    QCOMPARE(basic->color(TBasicLexer::bsNumber), QColor(0xFF, 0, 0xFF));
    QVERIFY(basic->font(TBasicLexer::bsNumber).bold());
    QVERIFY(basic->font(TBasicLexer::bsDefault).fixedPitch() || QFontInfo(basic->font(0)).fixedPitch());
    Shot(edit, "SourceEditBasic");

    edit.SetSourceLanguage(sourceedit::slPascal);
    edit.SetLines({"// note", "begin", "  x := $1F; { c }", "end."});
    QsciLexer* pascal = edit.CurrentLexer();
    QVERIFY(qobject_cast<QsciLexerPascal*>(pascal));
    QCOMPARE(StyleAt(edit, 0), int(QsciLexerPascal::CommentLine));
    QCOMPARE(StyleAt(edit, 8), int(QsciLexerPascal::Keyword));
    // "$1F" begins at 21: 8 for the first row, 6 for "begin", then the 7 characters "  x := ".
    QCOMPARE(StyleAt(edit, 21), int(QsciLexerPascal::HexNumber));
    QCOMPARE(StyleAt(edit, 26), int(QsciLexerPascal::Comment));
    QCOMPARE(pascal->color(QsciLexerPascal::CommentLine), QColor(0, 0, 0x80));
    QVERIFY(pascal->font(QsciLexerPascal::Comment).italic());
    QCOMPARE(pascal->color(QsciLexerPascal::HexNumber), QColor(0xFF, 0, 0xFF));
    Shot(edit, "SourceEditPascal");
  }

  void linesRowsAndComments() {
    TSourceEdit edit;
    edit.SetLines({"a := 1;  ", "", "\tb;\t", "ünï := 'ö';"});
    QCOMPARE(edit.Lines(), (QStringList{"a := 1;", "", "\tb;", "ünï := 'ö';"}));
    QVERIFY(!edit.isUndoAvailable());
    // The error row is selected whole, from its first character.
    edit.SelectRow(3, 2);
    QCOMPARE(edit.selectedText(), QString("ünï := 'ö';"));
    edit.SelectRow(0, 0);
    QCOMPARE(edit.selectedText(), QString("a := 1;  "));
    edit.SelectRow(4, 0);  // beyond the last row: nothing moves
    QCOMPARE(edit.selectedText(), QString("a := 1;  "));
    // The selection's rows toggle in one undo step; without one the caret's row.
    edit.SetLines({"x", "  // y", "z"});
    // Reaches the first two rows, so "z" stays as it is. One row gains the mark while the other
    // loses it, as each row is toggled by itself.
    edit.setSelection(0, 0, 1, 3);
    edit.ChangeComment("//");
    QCOMPARE(edit.Lines(), (QStringList{"//x", "   y", "z"}));
    edit.undo();
    QCOMPARE(edit.Lines(), (QStringList{"x", "  // y", "z"}));
    edit.setCursorPosition(2, 0);
    edit.ChangeComment("'");
    QCOMPARE(edit.Lines(), (QStringList{"x", "  // y", "'z"}));
    // The caret stayed at the row's start when the mark went in, so the text lands before the
    // mark.
    edit.InsertAtCaret("[Sales]");
    QCOMPARE(edit.Lines().last(), QString("[Sales]'z"));
  }

  void completionsComeFromTheCommands() {
    TSourceEdit edit;
    edit.AddCompletion("GetInput", "GetInput(Name: String): Variant");
    edit.AddCompletion("AddOutput");
    edit.PrepareCompletions();
    QCOMPARE(edit.Completions(), (QStringList{"GetInput", "AddOutput"}));
    // Clears straight after preparing, while the background thread may still be at work, which
    // tries the cancellation too.
    edit.ClearCompletions();
    QVERIFY(edit.Completions().isEmpty());
  }

  void aWindowDecidesWhatIsDropped() {
    TSourceEdit edit;
    QObject tree;
    edit.DropText = [&tree](QObject* iSource) { return iSource == &tree ? QString("[Sales]") : QString(); };
    edit.resize(400, 200);
    edit.show();
    QMimeData data;
    data.setText("ignored");
    // An event made by hand has no drag behind it, so its source is null and DropText answers with
    // an empty text. It goes to the viewport, from which the scroll area passes drag events to the
    // editor's handlers.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit.viewport(), &enter);
    QVERIFY(!enter.isAccepted());  // the source is not the tree
    QVERIFY(edit.DropText(&tree) == "[Sales]");
  }

  void findAndReplace() {
    TSourceEdit edit;
    edit.SetLines({"Sum := sum + Summary;", "sum := 0;"});
    edit.setSelection(0, 0, 0, 3);
    TEditorScriptFindForm* find = TEditorScriptFindForm::ShowFor(edit, nullptr);
    QCOMPARE(find->EditFind->text(), QString("Sum"));
    // A second editor's call brings the same window forward, still bound to the first.
    TSourceEdit other;
    QCOMPARE(TEditorScriptFindForm::ShowFor(other, nullptr), find);
    QCOMPARE(find->Memo(), &edit);
    // Whole words in any case: Sum, sum, sum; Summary is skipped.
    find->EditWholeWord->setChecked(true);
    // The caret stands behind each match: at column 3 and then 10 in the first row, and at 3 in
    // the second. A fourth search fails, since it does not wrap.
    find->ButtonFindFirstClick();
    int line, index;
    edit.getCursorPosition(&line, &index);
    QCOMPARE(QPoint(index, line), QPoint(3, 0));
    QVERIFY(find->ButtonFindNextClick());
    edit.getCursorPosition(&line, &index);
    QCOMPARE(QPoint(index, line), QPoint(10, 0));
    QVERIFY(find->ButtonFindNextClick());
    edit.getCursorPosition(&line, &index);
    QCOMPARE(QPoint(index, line), QPoint(3, 1));
    QVERIFY(!find->ButtonFindNextClick());
    // Case counts: only "Sum".
    find->EditMatchCase->setChecked(true);
    find->EditWholeWord->setChecked(false);
    // The two hits are "Sum" at column 0 and the start of "Summary" at 13; the small "sum" no
    // longer counts.
    find->ButtonFindFirstClick();
    QVERIFY(find->ButtonFindNextClick());  // Summary
    QVERIFY(!find->ButtonFindNextClick());
    // Replace Selection without one does nothing, not even a search.
    edit.setCursorPosition(0, 0);
    find->EditReplace->setText("Total");
    find->ButtonReplaceSelectionClick();
    QCOMPARE(edit.Lines().first(), QString("Sum := sum + Summary;"));
    edit.getCursorPosition(&line, &index);
    QCOMPARE(QPoint(index, line), QPoint(0, 0));
    find->ButtonFindFirstClick();
    // Replaces "Sum" and searches on from behind "Total"; case still counts, so "sum" is passed
    // over and the start of "Summary" is selected.
    find->ButtonReplaceSelectionClick();
    QCOMPARE(edit.Lines().first(), QString("Total := sum + Summary;"));
    QCOMPARE(edit.selectedText(), QString("Sum"));  // the next one found
    // Replace All with a text that holds the found one ends, and is one undo step.
    find->EditMatchCase->setChecked(false);
    find->EditFind->setText("sum");
    find->EditReplace->setText("sums");
    // Case no longer counts and whole words are off, so "Summary" is hit as well: its "Sum"
    // becomes "sums", giving "sumsmary".
    find->ButtonReplaceAllClick();
    QCOMPARE(edit.Lines(), (QStringList{"Total := sums + sumsmary;", "sums := 0;"}));
    edit.undo();
    QCOMPARE(edit.Lines(), (QStringList{"Total := sum + Summary;", "sum := 0;"}));
    Shot(*find, "EditorScriptFindForm");
    // Its texts and check boxes are kept for the next one.
    find->EditWholeWord->setChecked(true);
    TEditorScriptFindForm::CloseFindForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!TEditorScriptFindForm::FindForm());
    QCOMPARE(QString::fromStdString(FStore.ReadString("Form\\EditorScriptFindForm\\Find", "Replace", "")),
             QString("sums"));
    TEditorScriptFindForm* again = TEditorScriptFindForm::ShowFor(other, nullptr);
    QVERIFY(again != nullptr);
    // The second editor has no selection, so the stored find text stands.
    QCOMPARE(again->EditFind->text(), QString("sum"));
    QVERIFY(again->EditWholeWord->isChecked());
    QCOMPARE(again->Memo(), &other);
  }
};

QTEST_MAIN(SourceEditTest)
#include "SourceEditTest.moc"
