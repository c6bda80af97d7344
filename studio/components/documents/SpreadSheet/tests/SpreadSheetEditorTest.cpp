// The spreadsheet editor's window offscreen: it works on a copy, and closing it in any way
// writes the copy back into a component that stays read-only.
#include <QLineEdit>
#include <QTest>

#include "SpreadSheet/SpreadSheetEditor.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/model/DataHost.h"

using namespace zelq;
using namespace zelq::studio;

class SpreadSheetEditorTest : public QObject {
  Q_OBJECT
  model::TRecordingPrompt FPrompt;

private slots:
  void initTestCase() { model::DataHost().Prompt = &FPrompt; }

  void closingWritesTheCopyBack() {
    TIntSpreadSheet source(SpreadSheetClass(), nullptr);
    source.setObjectName("Figures");
    source.Book().SetInput(0, 0, 0, "7");
    auto* editor = new TEditorSpreadSheetForm;
    editor->LoadSpreadSheet(source);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QCOMPARE(editor->windowTitle(), QString("Figures"));
    // The copy changes, the source not yet.
    editor->View()->Focus(1, 0);
    editor->EditCell->setFocus();
    editor->SetEditMode(true, true);
    editor->EditCell->setText("=A1*3");
    QCOMPARE(source.Book().Sheet(0).Find(1, 0), nullptr);
    // Not confirmed, still written as the window closes.
    editor->close();
    delete editor;
    QCOMPARE(QString::fromStdString(source.Book().FormulaText(0, 1, 0)), QString("=A1*3"));
    QCOMPARE(source.Book().Value(0, 1, 0).Number(), 21.0);
    QVERIFY(!source.EditorMode());
  }
};

QTEST_MAIN(SpreadSheetEditorTest)
#include "SpreadSheetEditorTest.moc"
