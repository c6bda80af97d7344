// The format text's editor: its window and names, the commands on the working copy, the
// commands enabled by where the caret is, fields with their live values, charts' pictures, the
// header, and Close and Cancel on the worksheet.
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

#include "GridChart/GridChart.h"
#include "RichText/RichTextEditor.h"
#include "RichText/RichTextFieldForms.h"
#include "RichText/RichTextTableForms.h"
#include "ShownTexts.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/richtext/DocxFile.h"
#include "zelq/richtext/RichFields.h"
#include "zelq/richtext/RtfReader.h"
#include "zelq/richtext/RtfWriter.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;

namespace {

// The folder is made when it is missing, since saving an image does not create one and most
// callers fail the test when the save fails. With ZELQ_SCREENSHOTS unset the pictures go to the
// system's temporary folder; a name used twice overwrites the earlier picture.
QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// A data component answering 1234.5 for "Sales".
class TSource : public TComponent, public IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource)
public:
  using TComponent::TComponent;
  // The value has a fraction on purpose: through the field's format "#,##0" it must come out as
  // "1,235", which shows that both the rounding and the grouping were applied. A field by another
  // name gets an error text rather than an empty value, so a wrong name in the set-up is visible
  // in the failed comparison.
  client::TValue DirectValue(TDirectKind, const QString& iField, const QStringList&, bool) const override {
    if (iField == "Sales") return 1234.5;
    return std::string("#FieldNotFound: ") + iField.toStdString();
  }
  // Empty answers are enough here: the one field TWorld defines is of kind dkValue and is expected
  // to show what DirectValue returns.
  client::TValue DirectRecord(const QString&, int) const override { return {}; }
  client::TValue DirectRecordCount() const override { return {}; }
  QStringList DirectFields(const QStringList&) const override { return {}; }
  QString DirectTable() const override { return {}; }
  void OpenDirect(TDirectTarget, const QString&, int, int) override {}
};

// The description is a static local, built at the first call and alive until the program ends, so
// it outlives every TSource constructed with it.
const TComponentClass& SourceClass() {
  static const TComponentClass c{"TIntValue", "Value", "", {}, nullptr};
  return c;
}

// The tests count on this text: 11 letters in a single block with no formatting of its own. Caret
// positions such as 1 and 3 lie inside it, and block counts start from one.
const char* const kDocument = "{\\rtf1 Hello world}";

// A fresh frame, rich edit and open editor for one check. The order of the members matters: Editor
// is declared after Frame and so destroyed before it, while the component the editor was loaded
// from still exists. RichEdit is a plain pointer to a component created in the frame and must not
// be used once the frame is gone.
struct TWorld {
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TIntRichEdit* RichEdit = nullptr;
  std::unique_ptr<TEditorRichEditForm> Editor;
  QString Original;
  // The field finds its data by the object name "Value1", so the source is named before the field
  // is defined, and the editor is loaded last, when text and fields are both in place.
  TWorld() {
    auto* source = new TSource(SourceClass(), Frame.get());
    source->setObjectName("Value1");
    RichEdit = qobject_cast<TIntRichEdit*>(Frame->CreateComponent("TIntRichEdit", *Frame, "RichEdit1"));
    RichEdit->setObjectName("RichEdit1");
    RichEdit->SetValue("Text", QString(kDocument));
    RichEdit->SetValue("Fields", QVariantList{QVariantMap{{"Name", "Sales"},
                                                          {"ObjectName", "Value1"},
                                                          {"Kind", "dkValue"},
                                                          {"Field", "Sales"},
                                                          {"Format", "#,##0"}}});
    // Read back from the component instead of taken from kDocument, so the later comparisons hold
    // whatever form the component keeps its text in.
    Original = RichEdit->Value("Text").toString();
    // Clears the mark the set-up may have left, so that from here on Modified() tells only of what
    // the editor did.
    Frame->SetModified(false);
    Editor = std::make_unique<TEditorRichEditForm>();
    Editor->LoadRichEdit(*RichEdit);
  }
  // The body of the working copy, also while the view shows a header. Edits land here first; the
  // component's own document is reached through RichEdit and follows only when the editor closes.
  QTextDocument* Body() const { return Editor->WorkingCopy()->Document().Body(); }
  void SelectAll() { Editor->View()->selectAll(); }
  // Triggering a disabled action does nothing and reports nothing, so the command is checked to
  // exist and to be enabled first. A failed check returns from this helper alone: the failure is
  // recorded, but the calling test goes on to its next line.
  void Run(const QString& iAction) {
    QAction* a = Editor->Action(iAction);
    QVERIFY2(a, qPrintable(iAction));
    QVERIFY2(a->isEnabled(), qPrintable(iAction));
    a->trigger();
  }
  // The caret's character format at the first letter.
  QTextCharFormat FirstFormat() const {
    // A cursor without a selection reports the format of the character before it, so position 1 is
    // the one that reads the first letter.
    QTextCursor c(Body());
    c.setPosition(1);
    return c.charFormat();
  }
};

}  // namespace

class RichTextEditorTest : public QObject {
  Q_OBJECT
private slots:
  // Set before any test runs, so that texts with numbers in them do not depend on the regional
  // settings of the machine.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // Builds the window once in English and once in German and reports each text that did not
  // change. A new caption that is rightly the same in both languages has to be added to the list
  // below, or the test fails on it.
  void everyTextIsGerman() {
    // Besides words the two languages share, the list holds what is data and not caption: the
    // component's name in the title, the sample text, and the field's entry with its value.
    const std::set<QString> same{"OK",     "Text",   "1.0",    "1.5",         "2.0",       "Normal",
                                 "Layout", "Zoom",   "Format", "Orange",      "RichEdit1", "Hello world",
                                 "Center", "Symbol", "1",      "Sales\t1,235"};
    // The language is applied before the window is built, and each call builds its own, so no text
    // of one language is carried over into the other's list. Here -1 gives English and 0 German.
    auto texts = [](int iLanguage) {
      ApplyStudioLanguage(iLanguage);
      TWorld w;
      return widgets::testing::ShownTexts(*w.Editor);
    };
    const auto english = texts(-1);
    const auto german = texts(0);
    QStringList missing;
    // What stands before the first ": " is cut off and the rest kept, so the same text found at
    // several places becomes equal entries and is reported once.
    for (const QString& left : widgets::testing::Untranslated(english, german, same)) missing << left.section(": ", 1);
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
    // Two captions are compared with their exact German words, because the comparison above only
    // shows that a text differs from the English one.
    ApplyStudioLanguage(0);
    {
      TWorld w;
      QCOMPARE(w.Editor->Action("MenuEditUpper")->text(), QString("GROSSBUCHSTABEN"));
      QCOMPARE(w.Editor->ButtonClose->text(), QString("Schließen"));
    }
    // The language outlives the window and this test, and later tests compare English captions
    // such as "UPPER CASE", so it is set back.
    ApplyStudioLanguage(-1);
  }

  // The widgets are looked up by object name, the actions through Action(), so renaming one fails
  // here. The counts are exact: a menu added to the bar or a size added to the font sizes needs
  // its number changed too.
  void windowAndNames() {
    TWorld w;
    TEditorRichEditForm& e = *w.Editor;
    QCOMPARE(e.windowTitle(), QString("RichEdit1"));
    for (const char* name :
         {"BarRichEdit",   "BarIcons",    "BarStyle",   "MenuFontName", "MenuFontSize", "WorkingCopy",
          "StatusBar",     "ButtonClose", "PopupText",  "PopupTable",   "PopupObject",  "PopupFields",
          "PopupCharts",   "MenuFile",    "MenuEdit",   "MenuInsert",   "MenuFormat",   "MenuHeaderFooter",
          "MenuReference", "MenuTable",   "MenuObject", "MenuView"})
      QVERIFY2(e.findChild<QWidget*>(name), name);
    QCOMPARE(e.BarRichEdit->actions().size(), 9);
    QCOMPARE(e.MenuFontSize->count(), 16);
    // The bar's commands with their shortcuts, and the entries kept for their place.
    const std::vector<std::pair<const char*, const char*>> keys{
        {"MenuFilePrint", "Ctrl+P"},     {"MenuEditUndo", "Ctrl+Z"},           {"MenuEditRedo", "Ctrl+Y"},
        {"MenuEditCut", "Ctrl+X"},       {"MenuEditCopy", "Ctrl+C"},           {"MenuEditPaste", "Ctrl+V"},
        {"MenuEditSelectAll", "Ctrl+A"}, {"MenuEditFindandReplace", "Ctrl+F"}, {"MenuEditFindNext", "F3"},
        {"MenuFieldsManage", "Ctrl+M"}};
    for (const auto& [name, key] : keys) {
      QVERIFY2(e.Action(name), name);
      QCOMPARE(e.Action(name)->shortcut(), QKeySequence(key));
    }
    // These entries are present but disabled, and their tooltip has to say something of its own. A
    // QAction without a tooltip returns its text instead, so a tooltip that is merely not empty
    // would prove nothing; it must also differ from the text.
    for (const char* name : {"MenuInsertColumn", "MenuInsertTextBox", "MenuColumnsTwoColumns",
                             "MenuLineNumbersContinuous", "MenuObjectWrapBehindText", "MenuObjectWrapInFrontofText"}) {
      QVERIFY2(e.Action(name) && !e.Action(name)->isEnabled(), name);
      QVERIFY2(!e.Action(name)->toolTip().isEmpty() && e.Action(name)->toolTip() != e.Action(name)->text(), name);
    }
    QCOMPARE(e.Action("MenuEditUpper")->text(), QString("UPPER CASE"));
    QCOMPARE(e.Action("MenuEditLower")->text(), QString("lower case"));
    // The bars' commands show pictures from the program's table (the style levels are texts),
    // and at the window's first size the icon bar holds every one of them.
    for (QToolBar* bar : {e.BarIcons, e.BarStyle})
      for (QAction* a : bar->actions())
        if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a) && !a->objectName().startsWith("MenuStyle"))
          QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
    // A tool bar decides what fits only when it is laid out at a real size, so the window has to
    // be on the screen before the overflow is looked at.
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // The name is the one Qt gives the button that opens the entries for which a bar has no room.
    // Either no such button exists or it is hidden; the failure message sets the width wanted
    // against the width given.
    auto* overflow = e.BarIcons->findChild<QToolButton*>("qt_toolbar_ext_button");
    QVERIFY2(!overflow || !overflow->isVisible(),
             qPrintable(QString("bar %1 of %2").arg(e.BarIcons->sizeHint().width()).arg(e.BarIcons->width())));
    QVERIFY(e.grab().save(ShotPath("rich-text-editor")));
  }

  // Each command on the whole text, and what it leaves in the working copy's document.
  void commandsChangeTheDocument() {
    // Each case pairs a command with a condition that must hold after it. The loop below gives
    // each its own TWorld, so formats do not add up and the order of the cases does not matter.
    const std::vector<std::pair<const char*, std::function<bool(TWorld&)>>> cases{
        {"MenuFormatBold", [](TWorld& w) { return w.FirstFormat().fontWeight() == QFont::Bold; }},
        {"MenuFormatItalic", [](TWorld& w) { return w.FirstFormat().fontItalic(); }},
        {"MenuFormatUnderline", [](TWorld& w) { return w.FirstFormat().fontUnderline(); }},
        {"MenuFormatStrikeout", [](TWorld& w) { return w.FirstFormat().fontStrikeOut(); }},
        {"MenuFormatSuperscript",
         [](TWorld& w) { return w.FirstFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
        {"MenuFormatIncreaseFontSize", [](TWorld& w) { return w.FirstFormat().fontPointSize() > 11; }},
        {"MenuBackColor", [](TWorld& w) { return w.FirstFormat().background().color() == QColor(Qt::yellow); }},
        {"MenuFontColor", [](TWorld& w) { return w.FirstFormat().foreground().color() == QColor(Qt::red); }},
        {"MenuFontColorSelectBlue", [](TWorld& w) { return w.FirstFormat().foreground().color() == QColor(Qt::blue); }},
        {"MenuEditUpper", [](TWorld& w) { return w.Body()->toPlainText() == "HELLO WORLD"; }},
        {"MenuEditLower", [](TWorld& w) { return w.Body()->toPlainText() == "hello world"; }},
        {"MenuFormatCenter", [](TWorld& w) { return w.Body()->begin().blockFormat().alignment() == Qt::AlignHCenter; }},
        {"MenuFormatJustify",
         [](TWorld& w) { return w.Body()->begin().blockFormat().alignment() == Qt::AlignJustify; }},
        {"MenuFormatBullets",
         [](TWorld& w) {
           // A block outside a list has no list object, so the pointer is tested before its format
           // is read; a command that made no list then fails the case instead of crashing it.
           return w.Body()->begin().textList() &&
                  w.Body()->begin().textList()->format().style() == QTextListFormat::ListDisc;
         }},
        {"MenuFormatNumbering",
         [](TWorld& w) {
           return w.Body()->begin().textList() &&
                  w.Body()->begin().textList()->format().style() == QTextListFormat::ListDecimal;
         }},
        {"MenuFormatIncreaseIndent", [](TWorld& w) { return w.Body()->begin().blockFormat().indent() == 1; }},
        {"MenuFormatLineSpacing15", [](TWorld& w) { return w.Body()->begin().blockFormat().lineHeight() == 150; }},
        {"MenuStyleHeading2",
         [](TWorld& w) {
           // The level is checked in the document and in its RTF, which counts outline levels from
           // 0: heading 2 is written as \outlinelevel1.
           return w.Body()->begin().blockFormat().headingLevel() == 2 &&
                  richtext::WriteRtf(w.Editor->WorkingCopy()->Document()).contains("\\outlinelevel1");
         }},
        {"MenuInsertPageBreak",
         [](TWorld& w) {
           // The break is no character of its own but a property of the block after it, so the
           // text splits into two blocks and the second carries the flag. The policy is a set of
           // flags, hence the test with & and not for equality.
           return w.Body()->blockCount() == 2 &&
                  (w.Body()->lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
         }},
        {"MenuInsertNextPage", [](TWorld& w) { return w.Body()->blockCount() == 2; }},
        {"MenuInsertTable",
         [](TWorld& w) {
           QTextCursor c(w.Body());
           c.movePosition(QTextCursor::End);
           // The text stands before the table, so the blocks are walked until one lies in a table;
           // its three rows are what the command inserts by default. Running out of blocks means
           // that no table was made.
           for (QTextBlock b = w.Body()->begin(); b.isValid(); b = b.next())
             if (QTextCursor(b).currentTable()) return QTextCursor(b).currentTable()->rows() == 3;
           return false;
         }},
        {"MenuEditSelectAll", [](TWorld& w) { return w.Editor->View()->textCursor().selectedText() == "Hello world"; }},
    };
    for (const auto& [action, holds] : cases) {
      TWorld w;
      // Insertions run with the caret at the end, since a selected text could be replaced by what
      // is inserted. Select All starts without a selection, or it would pass without doing
      // anything. The other commands act on the whole text.
      if (QString(action).startsWith("MenuInsert")) {
        QTextCursor c = w.Editor->View()->textCursor();
        c.movePosition(QTextCursor::End);
        w.Editor->View()->setTextCursor(c);
      } else if (QString(action) != "MenuEditSelectAll") {
        w.SelectAll();
      }
      w.Run(action);
      QVERIFY2(holds(w), action);
      // The source is the same until Close.
      QCOMPARE(w.RichEdit->Value("Text").toString(), w.Original);
    }
  }

  void fontSizeText_data() {
    // The rows stand for the three repairs and the plain case: text without a number falls back to
    // 11, and a number is held within 1 to 256, so "0" gives 1 and "300" gives 256.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("no number") << "abc" << 11;
    QTest::newRow("below one") << "0" << 1;
    QTest::newRow("above the largest") << "300" << 256;
    QTest::newRow("in range") << "14" << 14;
  }
  // The same input goes first through the conversion alone and then through the font size box,
  // which must apply the repaired size to the selected text and show it in place of what was
  // typed.
  void fontSizeText() {
    QFETCH(QString, text);
    QFETCH(int, size);
    QCOMPARE(TEditorRichEditForm::FontSizeOf(text), size);
    TWorld w;
    w.SelectAll();
    w.Editor->MenuFontSize->setCurrentText(text);
    // Setting the text from code does not count as finished typing, so the signal the line edit
    // sends on Enter or on losing the focus is sent by hand.
    emit w.Editor->MenuFontSize->lineEdit()->editingFinished();
    QCOMPARE(qRound(w.FirstFormat().fontPointSize()), size);
    QCOMPARE(w.Editor->MenuFontSize->currentText(), QString::number(size));
  }

  // With the caret in a table the table's commands run and Insert Table waits; outside the
  // reverse.
  void tableCommandsFollowTheCaret() {
    TWorld w;
    TEditorRichEditForm& e = *w.Editor;
    QVERIFY(!e.Action("MenuTableDeleteRows")->isEnabled());
    QVERIFY(!e.Action("MenuTableDeleteTable")->isEnabled());
    // The caret stands in the new table afterwards, which is what lets the next lines take the
    // table from it and what changes the set of enabled commands.
    w.Run("MenuInsertTable");
    // The same table object is followed through the inserted and deleted rows and columns below.
    // Deleting the table ends its life, so the checks after that ask the caret and not this
    // pointer.
    QTextTable* table = e.View()->textCursor().currentTable();
    QVERIFY(table);
    QVERIFY(!e.Action("MenuInsertTable")->isEnabled());
    QVERIFY(!e.Action("MenuInsertPageBreak")->isEnabled());
    // Each step goes on from the one before, so the order counts: the inserted table of 3 rows by
    // 3 columns becomes 4 by 3, then 4 by 4, then 3 by 4 and again 3 by 3.
    const std::vector<std::tuple<const char*, int, int>> steps{{"MenuTableInsertRowsBelow", 4, 3},
                                                               {"MenuTableInsertColumnsRight", 4, 4},
                                                               {"MenuTableDeleteRows", 3, 4},
                                                               {"MenuTableDeleteColumns", 3, 3}};
    for (const auto& [action, rows, columns] : steps) {
      w.Run(action);
      QCOMPARE(table->rows(), rows);
      QCOMPARE(table->columns(), columns);
    }
    w.Run("MenuTableAlignBottomRight");
    // One command sets two things kept in different places: the vertical position belongs to the
    // cell's format, the horizontal one to the paragraph in the cell.
    QCOMPARE(table->cellAt(e.View()->textCursor()).format().verticalAlignment(), QTextCharFormat::AlignBottom);
    QCOMPARE(e.View()->textCursor().blockFormat().alignment(), Qt::AlignRight);
    w.Run("MenuTableBorderNone");
    QCOMPARE(table->format().border(), 0.0);
    w.Run("MenuTableDeleteTable");
    QVERIFY(!e.View()->textCursor().currentTable());
    QVERIFY(e.Action("MenuInsertTable")->isEnabled());
    QVERIFY(!e.Action("MenuTableInsertRowsBelow")->isEnabled());
  }

  // The fields' list shows each field's value as it is now; a field inserted shows it at once,
  // and Close writes the text with the field as one undo step.
  void fieldsShowTheirValuesAndCloseWritesBack() {
    TWorld w;
    TEditorRichEditForm& e = *w.Editor;
    // The pop-up is filled when it is about to show. The test never opens it, so it sends that
    // signal itself before reading the entries.
    emit e.PopupFields->aboutToShow();
    QCOMPARE(e.PopupFields->actions().size(), 1);
    QCOMPARE(e.PopupFields->actions().first()->text(), QString("Sales\t1,235"));
    e.PopupFields->actions().first()->trigger();
    const auto fields = richtext::FieldsOf(w.Body());
    QCOMPARE(int(fields.size()), 1);
    // The field keeps its instruction and its shown result apart: the code names the field, the
    // result is 1234.5 put through the format.
    QCOMPARE(fields[0].Code, QString("DOCVARIABLE Sales"));
    QCOMPARE(fields[0].Result, QString("1,235"));
    // The insertion went into the working copy, so the frame has nothing to save yet.
    QVERIFY(!w.Frame->Modified());
    // Recalc shows the values the fields hold, asking no data component.
    QVariantList items = e.WorkingCopy()->Fields();
    // The list and the map in it are copies, so the changed value has to travel back by hand: the
    // map into the list, then the list into the component.
    QVariantMap item = items[0].toMap();
    item["Value"] = 99;
    items[0] = item;
    e.WorkingCopy()->SetValue("Fields", items);
    w.Run("MenuFieldsRecalc");
    // The 99 tells the two sources apart: had the data component been asked again, the result
    // would be "1,235" as before.
    QCOMPARE(richtext::FieldsOf(w.Body())[0].Result, QString("99"));
    e.ButtonClose->click();
    QVERIFY(w.Frame->Modified());
    const QString written = w.RichEdit->Value("Text").toString();
    QVERIFY2(written.contains("DOCVARIABLE Sales"), qPrintable(written));
    QCOMPARE(richtext::FieldsOf(w.RichEdit->Document().Body()).size(), std::size_t(1));
    QVERIFY(w.Frame->Undo());
    // After the undo the component is looked up again by name, so the check does not depend on the
    // old pointer still being the one in the frame.
    QCOMPARE(w.Frame->FindComponent("RichEdit1")->Value("Text").toString(), w.Original);
  }

  // The editor has no cancel: Close, Escape and the close box all write a changed document
  // back as one edit; with nothing changed the text stays byte for byte.
  void everyCloseWritesBack() {
    const std::vector<std::pair<const char*, std::function<void(TEditorRichEditForm&)>>> closes{
        {"Close", [](TEditorRichEditForm& e) { e.ButtonClose->click(); }},
        {"Escape", [](TEditorRichEditForm& e) { QTest::keyClick(&e, Qt::Key_Escape); }},
        {"close box", [](TEditorRichEditForm& e) { e.close(); }}};
    // The temporary world lives until the end of this statement, long enough for the search in its
    // window.
    QVERIFY(!TWorld().Editor->findChild<QPushButton*>("ButtonCancel"));
    for (const auto& [how, close] : closes) {
      TWorld w;
      w.Editor->show();
      // textCursor() returns a copy, but an edit made through it still goes into the view's
      // document. The frame must not notice it before the window closes.
      w.Editor->View()->textCursor().insertText("more ");
      // Counted after the typing and before the closing, so the one step added below is the
      // write-back itself. A way of closing that wrote twice would give two.
      const int undo = w.Frame->UndoCount();
      close(*w.Editor);
      QVERIFY2(!w.Editor->isVisible(), how);
      QVERIFY2(w.RichEdit->Value("Text").toString().contains("more "), how);
      QVERIFY2(w.Frame->Modified(), how);
      QCOMPARE(w.Frame->UndoCount(), undo + 1);
    }
    // The second half of the rule: a close with no edit must not write at all, since even a
    // rewrite of equal content could change the text's bytes and mark the frame as modified.
    TWorld w;
    w.Editor->ButtonClose->click();
    QCOMPARE(w.RichEdit->Value("Text").toString(), w.Original);
    QVERIFY(!w.Frame->Modified());
  }

  // The header is edited in the view; page number and count only there, breaks only outside.
  void headerTakesPageFields() {
    // Follows one header from opening to write-back. While it is edited, the view holds the
    // header's document in place of the body, so the same insertions through the view's cursor
    // land in the header.
    TWorld w;
    TEditorRichEditForm& e = *w.Editor;
    QVERIFY(!e.Action("MenuInsertPageNumber")->isEnabled());
    QVERIFY(!e.Action("MenuHeaderFooterCloseHeaderFooter")->isEnabled());
    w.Run("MenuHeaderFooterEditHeader");
    // The number is the kind of the header being edited, and -1 stands for the body, as the check
    // after closing the header shows.
    QCOMPARE(e.EditedHeader(), int(richtext::hkHeader));
    QVERIFY(!e.Action("MenuHeaderFooterEditHeader")->isEnabled());
    QVERIFY(!e.Action("MenuInsertPageBreak")->isEnabled());
    e.View()->textCursor().insertText("Page ");
    w.Run("MenuInsertPageNumber");
    e.View()->textCursor().insertText(" of ");
    w.Run("MenuInsertPageCount");
    w.Run("MenuHeaderFooterDifferentFirstPage");
    w.Run("MenuHeaderFooterCloseHeaderFooter");
    QCOMPARE(e.EditedHeader(), -1);
    QCOMPARE(e.View()->document(), w.Body());
    e.ButtonClose->click();
    QVERIFY(w.RichEdit->Document().HasHeader(richtext::hkHeader));
    QVERIFY(w.RichEdit->Document().TitlePage);
    QStringList codes;
    // The fields come in the order in which they stand in the text, so the list checks their
    // sequence as well as their codes.
    for (const auto& f : richtext::FieldsOf(w.RichEdit->Document().FindHeader(richtext::hkHeader))) codes << f.Code;
    QCOMPARE(codes, (QStringList{"PAGE", "NUMPAGES"}));
    // Had the view not switched documents, "Page " and " of " would have ended up in the body.
    QCOMPARE(w.RichEdit->Document().Body()->toPlainText(), QString("Hello world"));
  }

  // A chart of the worksheet goes in as its picture, named by the chart and its size.
  void chartsGoInAsTheirPictures() {
    TWorld w;
    TComponent* chart = w.Frame->CreateComponent("TIntChart", *w.Frame);
    // The chart is named before the editor is asked, because it is listed and inserted by that
    // name. "Label1" belongs to no component here, so inserting it must fail.
    chart->setObjectName("Chart1");
    TRecordingDesignHost host;
    chart->Init(host);
    QCOMPARE(w.Editor->ChartNames(), QStringList{"Chart1"});
    QVERIFY(!w.Editor->InsertChart("Label1"));
    QVERIFY(w.Editor->InsertChart("Chart1"));
    QString shape;
    // Qt keeps a picture as a fragment with an image format, so the fragments of all blocks are
    // searched. The name found begins with the chart's own name and an equals sign, and the same
    // beginning must be in the written text.
    for (QTextBlock b = w.Body()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
          shape = it.fragment().charFormat().stringProperty(richtext::fpShapeName);
    QVERIFY2(shape.startsWith("Chart1="), qPrintable(shape));
    w.Editor->ButtonClose->click();
    QVERIFY(w.RichEdit->Value("Text").toString().contains("Chart1="));
  }

  // A picture file goes in at its size with its own bytes; a file that is no picture is refused
  // with the file named and the document stays as it was.
  void picturesFromFiles() {
    QTemporaryDir dir;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(dir.filePath("green.png")));
    // The text file carries a picture's ending on purpose: it has to be refused for its content
    // and not for its name. The third file of the loop does not exist at all and must end in the
    // same message.
    QFile text(dir.filePath("notes.png"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    for (const auto& [file, taken] : {std::pair<QString, bool>{dir.filePath("green.png"), true},
                                      {dir.filePath("notes.png"), false},
                                      {dir.filePath("missing.png"), false}}) {
      TWorld w;
      TRecordingPrompt prompt;
      // The prompt is shared by the whole program and points at a local object here, so it is
      // taken out again at the end of each round, before that object goes.
      DataHost().Prompt = &prompt;
      w.Editor->AskFile = [f = file](const QString&) { return f; };
      w.Run("MenuInsertPicture");
      QTextImageFormat image;
      for (QTextBlock b = w.Body()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
          if (it.fragment().charFormat().isImageFormat()) image = it.fragment().charFormat().toImageFormat();
      // The format starts out empty and gets a name only when a picture is found in the document,
      // so the name tells whether the file was taken.
      QCOMPARE(!image.name().isEmpty(), taken);
      if (taken) {
        QCOMPARE(QSizeF(image.width(), image.height()), QSizeF(30, 20));
        QCOMPARE(image.stringProperty(richtext::fpPictureFormat), QString("png"));
        // The name in the format is only a key; the file's bytes are kept with the document and
        // must be found under it, or there would be nothing to write out later.
        QVERIFY(!richtext::PictureBytes(w.Body(), image.name()).isEmpty());
      } else {
        QCOMPARE(prompt.Messages, QStringList{QString("Unable to import file \"%1\".").arg(file)});
        QCOMPARE(w.Body()->toPlainText(), QString("Hello world"));
      }
      DataHost().Prompt = nullptr;
    }
  }

  // Moves the caret through plain text, a link, a table and a selected picture, and asks each time
  // which pop-up belongs there. The link's command is expected to show for the link alone.
  void popupFollowsTheCaret() {
    TWorld w;
    TEditorRichEditForm& e = *w.Editor;
    const auto linkShown = [&](QMenu* iMenu) { return e.Action("MenuHyperlinkOpen")->isVisible() && iMenu; };
    QCOMPARE(e.ContextPopup(), e.PopupText);
    QVERIFY(!linkShown(e.PopupText));
    w.Editor->AskText = [](const QString&, QString& ioText) {
      ioText = "https://example.org";
      return true;
    };
    w.SelectAll();
    w.Run("MenuInsertHyperlink");
    QTextCursor c = e.View()->textCursor();
    // Position 3 lies within the linked words, with a linked letter on either side.
    c.setPosition(3);
    e.View()->setTextCursor(c);
    QCOMPARE(e.ContextPopup(), e.PopupText);
    QVERIFY(linkShown(e.PopupText));
    c.movePosition(QTextCursor::End);
    e.View()->setTextCursor(c);
    // The space gets an empty format of its own. Without it, text added at the end of the link
    // would take over the link's format and the table would follow directly on linked text.
    e.View()->textCursor().insertText(" ", QTextCharFormat());
    w.Run("MenuInsertTable");
    QCOMPARE(e.ContextPopup(), e.PopupTable);
    QVERIFY(!linkShown(e.PopupTable));
    TWorld p;
    QVERIFY(!p.Editor->Action("MenuObjectWrapSquare")->isEnabled());
    QTextImageFormat image;
    image.setName(richtext::AddPicture(p.Body(), richtext::PlaceholderPicture(4, 4)));
    image.setWidth(4);
    image.setHeight(4);
    QTextCursor at(p.Body());
    at.insertImage(image);
    // A picture takes up one character. It went in at position 0, so the stretch from 0 to 1
    // selects exactly the picture and none of the text behind it.
    at.setPosition(0);
    at.setPosition(1, QTextCursor::KeepAnchor);
    p.Editor->View()->setTextCursor(at);
    QCOMPARE(p.Editor->ContextPopup(), p.Editor->PopupObject);
    // A selected picture takes the wrapping that floats it.
    p.Run("MenuObjectWrapSquare");
    QTextCursor first(p.Body());
    first.setPosition(1);
    QCOMPARE(first.charFormat().intProperty(richtext::fpShapeWrap), 2);
  }

  // Show Fields paints every field as its code, Hide Fields as its result, in the body and in a
  // header opened afterwards; the setting is the view's, so the document stays unchanged. A right
  // click on a field selects it and opens the fields' pop-up, whose choice replaces it.
  void fieldCodesShownOrResults() {
    TWorld w;
    TEditorRichEditForm& e = *w.Editor;
    QTextCursor c(w.Body());
    c.movePosition(QTextCursor::End);
    e.View()->setTextCursor(c);
    e.InsertField("Sales");
    // A line has a width only once the document is laid out, and asking for the document's size
    // forces that. Without it the width could be the one from before the switch between codes and
    // results.
    const auto lineWidth = [&](QTextDocument* iDocument) {
      iDocument->documentLayout()->documentSize();
      return iDocument->begin().layout()->lineAt(0).naturalTextWidth();
    };
    const qreal results = lineWidth(w.Body());
    QTextCursor onField(w.Body());
    // One position past the field's start, because the format read is that of the character before
    // the cursor, here the field itself.
    onField.setPosition(richtext::FieldsOf(w.Body())[0].Position + 1);
    // The widths are measured in the font the field is painted in: its own format completed by the
    // document's default font, on the device the layout uses. Other metrics would not match the
    // line's width.
    const QFontMetricsF metrics(onField.charFormat().font().resolve(w.Body()->defaultFont()),
                                w.Body()->documentLayout()->paintDevice());
    w.Run("MenuViewShowFields");
    QVERIFY(e.FieldCodesShown());
    const qreal codes = lineWidth(w.Body());
    // Only the field's part of the line changes, so "Hello world" drops out of the difference.
    // What remains must be the width of "{DOCVARIABLE Sales}" less that of "1,235", with under 3
    // pixels left for rounding.
    QVERIFY2(
        qAbs((codes - results) -
             (metrics.horizontalAdvance("{DOCVARIABLE Sales}") - metrics.horizontalAdvance("1,235"))) < 3,
        qPrintable(QString("%1 %2 %3").arg(codes).arg(results).arg(metrics.horizontalAdvance("{DOCVARIABLE Sales}"))));
    // The code is only painted; the field still holds its result, so switching back needs no
    // recalculation.
    QCOMPARE(richtext::FieldsOf(w.Body())[0].Result, QString("1,235"));
    e.View()->resize(600, 200);
    QVERIFY(e.View()->grab().save(ShotPath("rich-text-field-codes")));
    e.EditHeader(richtext::hkHeader);
    QTextCursor h = e.View()->textCursor();
    w.Run("MenuInsertPageNumber");
    QTextDocument* header = e.WorkingCopy()->Document().Header(richtext::hkHeader);
    // This header was opened after the switch, so the setting has to be carried to documents that
    // come into the view later.
    QVERIFY(richtext::FieldCodesShown(header));
    QVERIFY(lineWidth(header) > metrics.horizontalAdvance("{PAGE}") - 3);
    e.EditHeader(-1);
    w.Run("MenuViewHideFields");
    // The view is back on the body when the fields are hidden, so this shows that the setting
    // reaches a header that is no longer being edited.
    QVERIFY(!richtext::FieldCodesShown(header));
    QCOMPARE(lineWidth(w.Body()), results);
    // The right click on the field.
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QTextCursor at(w.Body());
    at.setPosition(int(richtext::FieldsOf(w.Body())[0].Position));
    const QRect place = e.View()->cursorRect(at);
    // Three pixels right of the caret's place at the start of the field is a point on the field
    // itself. The click must select its one character, so that a choice from the pop-up replaces
    // the field and does not add another.
    QCOMPARE(e.ContextPopupAt(place.center() + QPoint(3, 0)), e.PopupFields);
    QCOMPARE(e.View()->textCursor().selectionStart(), at.position());
    QCOMPARE(e.View()->textCursor().selectionEnd(), at.position() + 1);
    // The left edge of the same line is ordinary text, where the text pop-up belongs.
    QCOMPARE(e.ContextPopupAt(QPoint(2, place.center().y())), e.PopupText);
    at.setPosition(richtext::FieldsOf(w.Body())[0].Position);
    at.setPosition(at.position() + 1, QTextCursor::KeepAnchor);
    e.View()->setTextCursor(at);
    emit e.PopupFields->aboutToShow();
    e.PopupFields->actions().first()->trigger();
    // Still one field: the chosen entry took the place of the selected one.
    QCOMPARE(int(richtext::FieldsOf(w.Body()).size()), 1);
    e.ButtonClose->click();
    QVERIFY(!richtext::FieldCodesShown(w.RichEdit->Document().Body()));
    // Showing the codes alone is no change of the document.
    TWorld shown;
    shown.Run("MenuViewShowFields");
    shown.Editor->ButtonClose->click();
    QVERIFY(!shown.Frame->Modified());
    QCOMPARE(shown.RichEdit->Value("Text").toString(), shown.Original);
  }

  // The table of contents lists the headings by their outline levels, indented by level; update
  // puts the new list where the old one stood and leaves the rest; it comes back from its RTF.
  void tableOfContentsFromTheHeadings() {
    // Builds a text with headings, inserts the table before it, changes the headings and updates.
    // The steps depend on each other, as block numbers and expected lists are counted from the
    // document the earlier steps left.
    TWorld w;
    TEditorRichEditForm& e = *w.Editor;
    QTextCursor c(w.Body());
    c.movePosition(QTextCursor::End);
    // Level 0 makes an ordinary paragraph. The cursor c is shared and moves on behind each text,
    // so successive calls append in order.
    const auto heading = [&](int iLevel, const QString& iText) {
      QTextBlockFormat f;
      f.setHeadingLevel(iLevel);
      c.insertBlock(f);
      c.insertText(iText);
    };
    heading(1, "Sales");
    heading(2, "Regions");
    heading(0, "Body text.");
    // The third heading goes to the second printed page.
    const auto pageOf = [&](int iEntry) {
      int n = 0;
      // The counter moves only on entries of the table, because the test for an entry stands
      // before it in the condition. The part after the tab is the page number; an entry that does
      // not exist gives an empty text.
      for (QTextBlock b = w.Body()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().boolProperty(richtext::fpTocEntry) && n++ == iEntry) return b.text().section('\t', 1);
      return QString();
    };
    // The caret goes to the start so that the table is put in front of "Hello world".
    c.setPosition(0);
    e.View()->setTextCursor(c);
    e.UpdateCommands();
    QVERIFY(e.Action("MenuInsertTableofContents")->isEnabled());
    QVERIFY(!e.Action("MenuReferenceUpdateTableofContents")->isEnabled());
    w.Run("MenuInsertTableofContents");
    // Gives each entry as its left margin and its caption. The margin grows by 20 for each level
    // below the first: level 1 gives "0:Sales", level 2 "20:Regions", level 3 "40:North".
    const auto entries = [&] {
      QStringList list;
      for (QTextBlock b = w.Body()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().boolProperty(richtext::fpTocEntry))
          list << QString("%1:%2").arg(b.blockFormat().leftMargin()).arg(b.text().section('\t', 0, 0));
      return list;
    };
    const auto all = [&] {
      QStringList list;
      for (QTextBlock b = w.Body()->begin(); b.isValid(); b = b.next()) list << b.text().section('\t', 0, 0);
      return list;
    };
    QCOMPARE(entries(), QStringList({"0:Sales", "20:Regions"}));
    // The captions appear twice, first as entries and then as the headings themselves, and the
    // paragraph of level 0 appears once because it is not listed.
    QCOMPARE(all(), QStringList({"Sales", "Regions", "Hello world", "Sales", "Regions", "Body text."}));
    QVERIFY(!e.Action("MenuInsertTableofContents")->isEnabled());
    QVERIFY(e.Action("MenuReferenceUpdateTableofContents")->isEnabled());
    // A heading renamed, another added, the caret elsewhere.
    QTextCursor r(w.Body()->findBlockByNumber(4));
    // Counted from 0, blocks 0 and 1 are the table's entries, 2 is "Hello world" and 3 and 4 are
    // the headings, so this selects the heading "Regions" and not its entry. Typing over the
    // selection replaces the caption and keeps the block with its level.
    r.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    r.insertText("Areas");
    c.movePosition(QTextCursor::End);
    heading(3, "North");
    // The cursor still stands in the heading just added, so the break goes before "North" and
    // moves it to the second page; the other format values of the block are taken along.
    QTextBlockFormat broken = c.blockFormat();
    broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(broken);
    e.View()->setTextCursor(c);
    w.Run("MenuReferenceUpdateTableofContents");
    QCOMPARE(entries(), QStringList({"0:Sales", "20:Areas", "40:North"}));
    // Pages are counted as printed: the first two headings share page 1 with the table, and the
    // break puts the third on page 2.
    QCOMPARE(QStringList({pageOf(0), pageOf(1), pageOf(2)}), QStringList({"1", "1", "2"}));
    QCOMPARE(all(), QStringList({"Sales", "Areas", "North", "Hello world", "Sales", "Areas", "Body text.", "North"}));
    QVERIFY(e.View()->grab().save(ShotPath("rich-text-table-of-contents")));
    // The entries are one TOC field in RTF, read back as entries, written the same again.
    const QByteArray rtf = richtext::WriteRtf(e.WorkingCopy()->Document());
    QVERIFY2(rtf.contains("{\\field{\\*\\fldinst TOC \\\\o \"1-9\"}{\\fldrslt \\pard"), rtf.constData());
    richtext::TRichDocument back;
    QVERIFY(richtext::ReadRtf(rtf, back).Ok);
    int read = 0;
    for (QTextBlock b = back.Body()->begin(); b.isValid(); b = b.next())
      read += b.blockFormat().boolProperty(richtext::fpTocEntry) ? 1 : 0;
    QCOMPARE(read, 3);
    // Equal bytes after reading and writing again show that nothing of the table was lost or added
    // on the way, beyond the number of entries counted above.
    QCOMPARE(richtext::WriteRtf(back), rtf);
    // Without headings the table says so.
    TWorld none;
    // A document without headings still gets a table, with a sentence in place of its entries.
    none.Run("MenuInsertTableofContents");
    QVERIFY(none.Body()->toPlainText().contains("No table of contents entries found."));
  }

  // Editing the table of contents rewrites its instruction and its entries together: the levels
  // it lists, page numbers or none, at a right tab or after the text; the dialog opens on what the
  // instruction says, Cancel changes nothing, and the choice comes back from the RTF.
  void editTableOfContents() {
    // One choice in the dialog with what it must lead to: the field's instruction as written and
    // the entries as shown.
    struct TCase {
      int Levels;
      bool Pages, Right;
      const char* Code;  // as the RTF holds it
      QStringList Entries;
    };
    // Levels sets the end of the \o range, so 1 lists "Sales" alone. Without page numbers \n is
    // added and the entries are bare captions. Without right alignment \p with a space is added
    // and the number follows after that space, as in "Sales 1", where otherwise a tab stands
    // between. The backslashes are doubled once for C++ and once more because RTF escapes them.
    const std::vector<TCase> cases{
        {2, true, true, "TOC \\\\o \"1-2\"", {"Sales\t1", "Regions\t1"}},
        {1, false, true, "TOC \\\\o \"1-1\" \\\\n", {"Sales"}},
        {3, true, false, "TOC \\\\o \"1-3\" \\\\p \" \"", {"Sales 1", "Regions 1", "North 1"}},
        {9, false, false, "TOC \\\\o \"1-9\" \\\\n \\\\p \" \"", {"Sales", "Regions", "North"}},
    };
    const auto entries = [](const QTextDocument* iDocument) {
      QStringList list;
      for (QTextBlock b = iDocument->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().boolProperty(richtext::fpTocEntry)) list << b.text();
      return list;
    };
    for (const TCase& t : cases) {
      TWorld w;
      TEditorRichEditForm& e = *w.Editor;
      QTextCursor c(w.Body());
      c.movePosition(QTextCursor::End);
      for (int level = 1; level <= 3; ++level) {
        QTextBlockFormat f;
        f.setHeadingLevel(level);
        c.insertBlock(f);
        c.insertText(QStringList{"Sales", "Regions", "North"}[level - 1]);
      }
      e.View()->setTextCursor(QTextCursor(w.Body()));
      e.UpdateCommands();
      QVERIFY(!e.Action("MenuReferenceEditTableofContents")->isEnabled());
      w.Run("MenuInsertTableofContents");
      // A newly inserted table lists all three headings with the page number at a tab, the
      // starting point from which each case departs.
      QCOMPARE(entries(w.Body()), QStringList({"Sales\t1", "Regions\t1", "North\t1"}));
      const QString before = w.Body()->toPlainText();
      richtext::TTocOptions loaded;
      // The hook gets each dialog in place of the user and returns the result it should end with.
      // This first one only reads the controls and cancels, so the text afterwards must equal the
      // text before.
      SetRichEditDialogHook([&](QDialog& iDialog) {
        auto* form = qobject_cast<TRichEditTocForm*>(&iDialog);
        if (!form) return int(QDialog::Rejected);
        loaded = form->Options();
        return int(QDialog::Rejected);
      });
      w.Run("MenuReferenceEditTableofContents");
      QCOMPARE(loaded, richtext::TTocOptions());
      QCOMPARE(w.Body()->toPlainText(), before);
      SetRichEditDialogHook([&](QDialog& iDialog) {
        auto* form = qobject_cast<TRichEditTocForm*>(&iDialog);
        if (!form) return int(QDialog::Rejected);
        // The three controls are set as a user would leave them, and the dialog is then ended as
        // by OK.
        form->EditLevels->setValue(t.Levels);
        form->CheckPageNumbers->setChecked(t.Pages);
        form->CheckRightAlign->setChecked(t.Right);
        if (t.Levels == 3) form->grab().save(ShotPath("rich-text-edit-table-of-contents"));
        return int(QDialog::Accepted);
      });
      w.Run("MenuReferenceEditTableofContents");
      QCOMPARE(entries(w.Body()), t.Entries);
      // The body outside the table is untouched: one undo step takes the edit back whole.
      w.Body()->undo();
      QCOMPARE(w.Body()->toPlainText(), before);
      // Redo must bring back the same entries, so the edit is complete in that one step in both
      // directions.
      w.Body()->redo();
      QCOMPARE(entries(w.Body()), t.Entries);
      const richtext::TTocOptions chosen{t.Levels, t.Pages, t.Right};
      // Right alignment means nothing without page numbers, so its box has to be disabled whenever
      // they are off. The value itself is still kept: the second case has no numbers but must read
      // back as right aligned.
      bool alignOffered = false;
      SetRichEditDialogHook([&](QDialog& iDialog) {
        if (auto* form = qobject_cast<TRichEditTocForm*>(&iDialog)) {
          loaded = form->Options();
          alignOffered = form->CheckRightAlign->isEnabled();
        }
        return int(QDialog::Rejected);
      });
      w.Run("MenuReferenceEditTableofContents");
      QCOMPARE(loaded, chosen);
      QCOMPARE(alignOffered, t.Pages);
      // The hook refers to locals of this round and would otherwise stay in place for dialogs
      // opened later.
      SetRichEditDialogHook({});
      const QByteArray rtf = richtext::WriteRtf(e.WorkingCopy()->Document());
      QVERIFY2(rtf.contains("{\\field{\\*\\fldinst " + QByteArray(t.Code) + "}{\\fldrslt "), rtf.constData());
      // Both formats are read back into a new document, which is then written as RTF. Comparing
      // that with the RTF of the original lets one text serve as the measure for DOCX too.
      for (const bool docx : {false, true}) {
        richtext::TRichDocument back;
        QVERIFY(docx ? richtext::ReadDocx(richtext::WriteDocx(e.WorkingCopy()->Document()), back).Ok
                     : richtext::ReadRtf(rtf, back).Ok);
        QCOMPARE(entries(back.Body()), t.Entries);
        QCOMPARE(richtext::WriteRtf(back), rtf);
      }
    }
    // Instructions written elsewhere: their other switches are kept out of the options.
    QCOMPARE(richtext::ParseTocCode("TOC \\o \"1-3\" \\h \\z \\u"), (richtext::TTocOptions{3, true, true}));
    // The list counts from level 1, so of the range 2 to 4 only the upper end is kept, and \n
    // turns the page numbers off wherever it stands in the instruction.
    QCOMPARE(richtext::ParseTocCode("TOC \\n \\o \"2-4\""), (richtext::TTocOptions{4, false, true}));
    QCOMPARE(richtext::ParseTocCode("TOC"), richtext::TTocOptions());
    // An upper end beyond 9 is held at 9. Whatever text \p names, here a hyphen, the number no
    // longer stands at the right tab.
    QCOMPARE(richtext::ParseTocCode("TOC \\o \"1-12\" \\p \"-\""), (richtext::TTocOptions{9, true, false}));
  }

  // A style from the gallery restyles the table at the caret in one undo step: the header's fill
  // and weight, the bands' fill, the lines between rows and columns, all drawn (pixel samples) and
  // kept by RTF and DOCX as the cells' own formats.
  void tableStyleGallery() {
    // What a style must look like on a table of three rows, as read from the painted picture, and
    // the weight of its first row's text.
    struct TCase {
      const char* Style;
      QColor Header, Body, Band;  // the fills of rows 1, 2 and 3 (white: none)
      bool Bold;
      bool RowLine, ColumnLine;  // under the header; between the columns of row 2
    };
    const QColor white(Qt::white);
    const std::vector<TCase> cases{
        {"Plain", white, white, white, false, false, false},
        {"Grid", white, white, white, false, true, true},
        {"Header Row", QColor("#B4C6E7"), white, white, true, true, true},
        {"Banded Rows", QColor("#4472C4"), white, QColor("#DCE6F2"), true, true, false},
        {"Light Bands", white, white, QColor("#EDEDED"), true, false, false},
    };
    for (const TCase& k : cases) {
      // The style is found by its name, so the order of the gallery may change without touching
      // the cases.
      int index = -1;
      for (size_t i = 0; i < TableStyles().size(); ++i)
        if (QString(TableStyles()[i].Name) == k.Style) index = int(i);
      QVERIFY2(index >= 0, k.Style);
      TWorld w;
      TEditorRichEditForm& e = *w.Editor;
      // A fixed size leaves the columns wide enough for the samples below, which are taken up to
      // 40 pixels to the right of a cell's text start.
      e.resize(900, 500);
      e.show();
      QVERIFY(QTest::qWaitForWindowExposed(&e));
      e.UpdateCommands();
      QVERIFY(!e.Action("MenuTableStyle")->isEnabled());
      w.Run("MenuInsertTable");
      QTextTable* table = e.View()->textCursor().currentTable();
      QVERIFY(table);
      QCOMPARE(table->rows(), 3);
      // Every cell needs a letter: the weight is read from a piece of text, and an empty cell has
      // none.
      for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) table->cellAt(row, column).firstCursorPosition().insertText("x");
      // The caret goes to the middle cell to show that a style is laid on the whole table from
      // wherever the caret is.
      e.View()->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
      e.UpdateCommands();
      const QTextTableFormat before = table->format();
      SetRichEditDialogHook([&](QDialog& iDialog) {
        auto* form = qobject_cast<TRichEditTableStyleForm*>(&iDialog);
        if (!form) return int(QDialog::Rejected);
        if (QString(k.Style) == "Banded Rows") form->grab().save(ShotPath("rich-text-table-style-gallery"));
        form->SetStyle(index);
        return int(QDialog::Accepted);
      });
      w.Run("MenuTableStyle");
      SetRichEditDialogHook({});
      // Lets the pending layout and repainting finish, so that the picture shows the table with
      // its new style.
      QApplication::processEvents();
      const QImage shot = e.View()->viewport()->grab().toImage();
      const auto at = [&](int iRow, int iColumn) {
        return e.View()->cursorRect(table->cellAt(iRow, iColumn).firstCursorPosition());
      };
      // Away from the "x" at the cell's start, on its line.
      const auto fill = [&](int iRow) { return QColor(shot.pixel(at(iRow, 0).left() + 40, at(iRow, 0).center().y())); };
      QCOMPARE(fill(0), k.Header);
      QCOMPARE(fill(1), k.Body);
      QCOMPARE(fill(2), k.Band);
      // Dark means that even the brightest of the three colour parts is below 90. The strong blue
      // of the header #4472C4 has a blue part of 196 and so is not taken for a line.
      const auto black = [&](int iX, int iY) {
        const QColor c(shot.pixel(iX, iY));
        return qMax(qMax(c.red(), c.green()), c.blue()) < 90;
      };
      bool rowLine = false, columnLine = false;
      // Looks down the gap between the texts of the first two rows, away from the letters. One
      // dark pixel is enough, so the exact place of the line does not matter.
      for (int y = at(0, 1).bottom() + 1; y < at(1, 1).top(); ++y) rowLine = rowLine || black(at(1, 1).left() + 40, y);
      // Looks along the second row, from behind the "x" of its first cell to just before the text
      // of the next, so the letters themselves are not counted.
      for (int x = at(1, 0).left() + 15; x < at(1, 1).left() - 1; ++x)
        columnLine = columnLine || black(x, at(1, 0).center().y());
      QVERIFY2(rowLine == k.RowLine, k.Style);
      QVERIFY2(columnLine == k.ColumnLine, k.Style);
      // The last cell of the first row is asked, so a weight given only to the cell at the start
      // of the table would not pass.
      QCOMPARE(table->cellAt(0, 2).firstCursorPosition().block().begin().fragment().charFormat().fontWeight(),
               k.Bold ? int(QFont::Bold) : int(QFont::Normal));
      if (QString(k.Style) == "Banded Rows") QVERIFY(shot.save(ShotPath("rich-text-table-style")));
      // Written as the cells' formats and read back from RTF and DOCX as the same RTF.
      const QByteArray rtf = richtext::WriteRtf(e.WorkingCopy()->Document());
      // \clcbpat is RTF's fill of a cell. It must appear exactly when the style fills something,
      // so "Plain" and "Grid" have to write none.
      QCOMPARE(rtf.contains("\\clcbpat"), k.Header != white || k.Band != white);
      for (const bool docx : {false, true}) {
        richtext::TRichDocument back;
        QVERIFY(docx ? richtext::ReadDocx(richtext::WriteDocx(e.WorkingCopy()->Document()), back).Ok
                     : richtext::ReadRtf(rtf, back).Ok);
        QCOMPARE(richtext::WriteRtf(back), rtf);
        QTextCursor first(back.Body());
        // An ordinary block stands before the table, so the next block is the one in its first
        // cell.
        first.movePosition(QTextCursor::NextBlock);
        QTextTable* read = first.currentTable();
        QVERIFY2(read, k.Style);
        const QBrush header = read->cellAt(0, 1).format().background();
        // A cell without a fill has a brush without a pattern, whose colour would read as black;
        // it is counted as white, as the cases have it.
        QCOMPARE(header.style() == Qt::NoBrush ? white : header.color(), k.Header);
      }
      // One undo takes the whole style back.
      w.Body()->undo();
      QCOMPARE(table->format().border(), before.border());
      QCOMPARE(table->cellAt(0, 0).format().background().style(), Qt::NoBrush);
      // The property has to be gone, not set to 0: after the undo the cell must again have no side
      // of its own.
      QCOMPARE(table->cellAt(0, 0).format().hasProperty(QTextFormat::TableCellTopBorder), false);
      QCOMPARE(table->cellAt(0, 2).firstCursorPosition().block().begin().fragment().charFormat().fontWeight(),
               int(QFont::Normal));
    }
  }

  // The border commands set the sides of the cells they name, drawn as lines where set and
  // nowhere else, and the sides come back from RTF as they were.
  void cellBordersBySide() {
    // Sides are given as 1 or 0, so the same numbers can be compared with the border widths and
    // with what is painted.
    struct TCase {
      const char* Action;
      bool WholeTable;  // else the caret in the middle cell
      // Top, left, bottom, right of the middle cell and the top of the top left cell.
      std::array<int, 5> Sides;
    };
    // The middle cell has neighbours on all sides and the corner cell lies on the edge, which
    // tells the table-wide commands apart. Outside gives the middle cell nothing and the corner
    // its top; Inside gives the middle cell all four sides and the corner's top none; Inside
    // Horizontal gives the middle cell only top and bottom.
    const std::vector<TCase> cases{
        {"MenuTableBorderNone", true, {0, 0, 0, 0, 0}},
        {"MenuTableBorderAll", true, {1, 1, 1, 1, 1}},
        {"MenuTableBorderOutside", true, {0, 0, 0, 0, 1}},
        {"MenuTableBorderTop", false, {1, 0, 0, 0, 0}},
        {"MenuTableBorderBottom", false, {0, 0, 1, 0, 0}},
        {"MenuTableBorderLeft", false, {0, 1, 0, 0, 0}},
        {"MenuTableBorderRight", false, {0, 0, 0, 1, 0}},
        {"MenuTableBorderInside", true, {1, 1, 1, 1, 0}},
        {"MenuTableBorderInsideHorizontal", true, {1, 0, 1, 0, 0}},
        {"MenuTableBorderInsideVertical", true, {0, 1, 0, 1, 0}},
    };
    for (const TCase& k : cases) {
      TWorld w;
      TEditorRichEditForm& e = *w.Editor;
      e.resize(900, 500);
      e.show();
      QVERIFY(QTest::qWaitForWindowExposed(&e));
      w.Run("MenuInsertTable");
      QTextTable* table = e.View()->textCursor().currentTable();
      QVERIFY(table);
      for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) table->cellAt(row, column).firstCursorPosition().insertText("x");
      const auto caretIn = [&](int iRow, int iColumn) {
        e.View()->setTextCursor(table->cellAt(iRow, iColumn).firstCursorPosition());
      };
      caretIn(1, 1);
      // A new table comes with lines, so they are all removed first; what is found afterwards was
      // set by the command under test.
      w.Run("MenuTableBorderNone");
      // The table-wide commands run from the corner cell while the middle cell is measured, which
      // shows that they reach beyond the cell with the caret.
      if (k.WholeTable) caretIn(0, 0);
      w.Run(k.Action);
      const auto format = [&](int iRow, int iColumn) {
        return table->cellAt(iRow, iColumn).format().toTableCellFormat();
      };
      const QTextTableCellFormat middle = format(1, 1);
      const std::array<int, 5> sides{int(middle.topBorder()), int(middle.leftBorder()), int(middle.bottomBorder()),
                                     int(middle.rightBorder()), int(format(0, 0).topBorder())};
      QVERIFY2(sides == k.Sides, k.Action);
      // A line between the middle cell's text and the text above it only when the top is set.
      QApplication::processEvents();
      const QImage shot = e.View()->viewport()->grab().toImage();
      const QRect in = e.View()->cursorRect(table->cellAt(1, 1).firstCursorPosition());
      const QRect above = e.View()->cursorRect(table->cellAt(0, 1).firstCursorPosition());
      const QRect below = e.View()->cursorRect(table->cellAt(2, 1).firstCursorPosition());
      // Returns 1 or 0 and not a truth value, to be compared directly with the expected sides. The
      // range stops before iTo, so the row where the lower text begins is not looked at.
      const auto dark = [&](int iX, int iFrom, int iTo) {
        for (int y = iFrom; y < iTo; ++y)
          if (qGray(shot.pixel(iX, y)) < 128) return 1;
        return 0;
      };
      QVERIFY2(dark(in.left() + 20, above.bottom() + 1, in.top()) == k.Sides[0], k.Action);
      QVERIFY2(dark(in.left() + 20, in.bottom() + 1, below.top()) == k.Sides[2], k.Action);
      if (QString(k.Action) == "MenuTableBorderTop") QVERIFY(shot.save(ShotPath("rich-text-cell-border-top")));
      // Read back from its RTF and its DOCX, written as the same RTF again.
      const QByteArray rtf = richtext::WriteRtf(e.WorkingCopy()->Document());
      for (const bool docx : {false, true}) {
        richtext::TRichDocument back;
        QVERIFY(docx ? richtext::ReadDocx(richtext::WriteDocx(e.WorkingCopy()->Document()), back).Ok
                     : richtext::ReadRtf(rtf, back).Ok);
        QCOMPARE(richtext::WriteRtf(back), rtf);
        QTextCursor first(back.Body());
        first.movePosition(QTextCursor::NextBlock);
        QTextTable* read = first.currentTable();
        QVERIFY2(read, k.Action);
        const QTextTableCellFormat readMiddle = read->cellAt(1, 1).format().toTableCellFormat();
        // With every side set the file is read as a table with a border of its own, so the cells
        // carry no sides and the border of the table is checked instead.
        const bool grid = k.Sides == std::array<int, 5>{1, 1, 1, 1, 1};
        // All sides everywhere reads as the table's grid.
        const std::array<int, 4> readSides{int(readMiddle.topBorder()), int(readMiddle.leftBorder()),
                                           int(readMiddle.bottomBorder()), int(readMiddle.rightBorder())};
        const std::array<int, 4> wanted{k.Sides[0], k.Sides[1], k.Sides[2], k.Sides[3]};
        if (!grid)
          QVERIFY2(readSides == wanted, k.Action);
        else
          QCOMPARE(read->format().border(), 1.0);
      }
    }
  }

  // Page Color paints the page under the text; it is written back and comes again from RTF and
  // DOCX; cancelling the colour dialog leaves the document as it was.
  void pageColorUnderTheText() {
    TWorld w;
    TEditorRichEditForm& e = *w.Editor;
    // An invalid colour is how a cancelled colour dialog answers, and the document must then stay
    // without a page colour.
    e.AskColor = [](const QColor&) { return QColor(); };
    w.Run("MenuFormatPageColor");
    QVERIFY(!e.WorkingCopy()->Document().PageColor().isValid());
    QColor offered;
    e.AskColor = [&offered](const QColor& iStart) {
      offered = iStart;
      return QColor(200, 230, 255);
    };
    w.Run("MenuFormatPageColor");
    // With no page colour set yet, the dialog starts at white.
    QCOMPARE(offered, QColor(Qt::white));
    e.resize(600, 300);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    const QImage shot = e.View()->viewport()->grab().toImage();
    // The sample is taken near the upper right corner, where the short text does not reach.
    QCOMPARE(shot.pixelColor(shot.width() - 20, 5), QColor(200, 230, 255));
    QVERIFY(e.grab().save(ShotPath("rich-text-page-color")));
    e.ButtonClose->click();
    QVERIFY(w.Frame->Modified());
    const QString text = w.RichEdit->Value("Text").toString();
    // The file holds the colour as one number, red + 256 * green + 65536 * blue: 200 + 58880 +
    // 16711680 = 16770760.
    QVERIFY2(text.contains("{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 16770760}}}}}"),
             qPrintable(text));
    richtext::TRichDocument back;
    QVERIFY(richtext::ReadRtf(text.toLatin1(), back).Ok);
    QCOMPARE(back.PageColor(), QColor(200, 230, 255));
    // Read and written again, the text must be the same, so the page colour neither vanishes nor
    // is added a second time.
    QCOMPARE(QString::fromLatin1(richtext::WriteRtf(back)), text);
    // DOCX keeps it too.
    richtext::TRichDocument docx;
    QVERIFY(richtext::ReadDocx(richtext::WriteDocx(back), docx).Ok);
    QCOMPARE(docx.PageColor(), QColor(200, 230, 255));
    // Opened again, the dialog starts at the page's colour.
    TEditorRichEditForm again;
    // A second editor is loaded from the component itself, so the colour it offers has gone
    // through the write-back and not through the first editor's memory.
    again.LoadRichEdit(*w.RichEdit);
    again.AskColor = [&offered](const QColor& iStart) {
      offered = iStart;
      return QColor();
    };
    again.Action("MenuFormatPageColor")->trigger();
    QCOMPARE(offered, QColor(200, 230, 255));
  }

  // Web and mail addresses become links; a file address and a script are refused with a message,
  // and the text keeps its format without a link.
  void hyperlinksOnlyForSafeAddresses() {
    for (const auto& [address, taken] : {std::pair<const char*, bool>{"https://example.org", true},
                                         {"mailto:a@example.org", true},
                                         {"file:///etc/passwd", false},
                                         {"javascript:alert(1)", false}}) {
      TWorld w;
      TRecordingPrompt prompt;
      DataHost().Prompt = &prompt;
      w.Editor->AskText = [a = QString(address)](const QString&, QString& ioText) {
        ioText = a;
        return true;
      };
      w.SelectAll();
      w.Run("MenuInsertHyperlink");
      // One flag decides both checks: an address taken is found on the first letter with no
      // message, an address refused leaves a message and no link.
      QCOMPARE(w.FirstFormat().anchorHref() == address, taken);
      QCOMPARE(prompt.Messages.isEmpty(), taken);
      DataHost().Prompt = nullptr;
    }
  }
};

// Provides the main function with the application object that widgets need. The test classes are
// declared in this source file, so the code generated for them is included at its end.
QTEST_MAIN(RichTextEditorTest)
#include "RichTextEditorTest.moc"
