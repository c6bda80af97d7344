// The spreadsheet editor's window offscreen: it works on a copy, and closing it in any way
// writes the copy back into a component that stays read-only.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include "ShownTexts.h"
#include "SpreadSheet/SpreadSheetConditional.h"
#include "SpreadSheet/SpreadSheetDialogs.h"
#include "SpreadSheet/SpreadSheetEditor.h"
#include "SpreadSheet/SpreadSheetEditorOps.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/studio/StudioClasses.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// An editor open on a source of its own, shown offscreen.
struct TOpen {
  // Members are destroyed in reverse order, so the editor goes first, while the source it was
  // loaded from still exists.
  TIntSpreadSheet Source{SpreadSheetClass(), nullptr};
  std::unique_ptr<TEditorSpreadSheetForm> Editor;
  bool Exposed = false;
  TOpen() {
    Source.setObjectName("Figures");
    Editor = std::make_unique<TEditorSpreadSheetForm>();
    Editor->LoadSpreadSheet(Source);
    Editor->show();
    Exposed = QTest::qWaitForWindowExposed(Editor.get());
  }
  // Looks the workbook up in the working copy on each call. Input set through it bypasses the undo
  // history, so a test can prepare cells and still count only the steps its commands make.
  sheet::TWorkbook& Book() { return Editor->WorkingCopy()->Book(); }
  // Reads from the sheet that is active in the view. The result is empty for a missing cell and
  // also for a cell that holds a plain value, so tests check values separately through
  // Book().Value.
  QString Formula(int iRow, int iColumn) {
    return QString::fromStdString(Book().FormulaText(Editor->View()->ActiveSheet(), iRow, iColumn));
  }
  // The command runs before this returns. One that opens a modal dialog stays in here until the
  // dialog closes, so whatever answers the dialog must be queued beforehand.
  void Trigger(const char* iName) { Editor->Action(iName)->trigger(); }
};

// A PNG of that size in one colour.
std::string Png(int iWidth, int iHeight) {
  QImage image(iWidth, iHeight, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray png;
  // The buffer writes straight into png through the pointer, so the array holds the encoded
  // picture once save returns.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // The conversion copies by length, which keeps the zero bytes a PNG contains. Going through a
  // plain C string would cut the data at the first of them.
  return png.toStdString();
}

// Answers the next modal dialog by a click on its button of that name.
void AnswerNextDialog(const QString& iButton) {
  // A zero timer fires when an event loop next runs, which is the dialog's own loop when the
  // command is triggered right afterwards. Call this just before the trigger. The name is captured
  // by value because the caller's string may be gone by then.
  QTimer::singleShot(0, [iButton] {
    if (QWidget* modal = QApplication::activeModalWidget())
      if (auto* b = modal->findChild<QPushButton*>(iButton)) b->click();
  });
}

// Picks the file in the next file dialog.
void PickNextFile(const QString& iFile) {
  // Same timing as AnswerNextDialog: queue it first, then trigger the command that opens the file
  // dialog.
  QTimer::singleShot(0, [iFile] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->selectFile(iFile);
      // QFileDialog declares accept protected, while QDialog has it public. The cast makes the
      // call compile, and being virtual it still runs the file dialog's own version.
      static_cast<QDialog*>(dialog)->accept();
    }
  });
}

}  // namespace

// Each slot opens its own editor, but all share FPrompt, which stands in for message boxes and
// questions. No slot clears its lists, so tests look at the last entry or note the count before
// they act.
class SpreadSheetEditorTest : public QObject {
  Q_OBJECT
  model::TRecordingPrompt FPrompt;

private slots:
  // Runs once before the first test. The host keeps a plain pointer to the member, which is valid
  // as long as the test object lives, and that covers every slot.
  void initTestCase() { model::DataHost().Prompt = &FPrompt; }

  // Uses a bare editor on the heap rather than TOpen, because the source has to be examined after
  // the editor is closed and deleted.
  void closingWritesTheCopyBack() {
    TIntSpreadSheet source(SpreadSheetClass(), nullptr);
    source.setObjectName("Figures");
    // Book calls take sheet, row and column, all counted from zero, so this is A1 of the first
    // sheet. The view's Focus and ExtendTo take only row and column.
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
    // Find returns null for a cell that does not exist, so this says that A2 has not been created
    // in the source at all.
    QCOMPARE(source.Book().Sheet(0).Find(1, 0), nullptr);
    // Not confirmed, still written as the window closes.
    editor->close();
    // The source is read only after the editor is gone, so what was written back must stand
    // without the editor's working copy.
    delete editor;
    QCOMPARE(QString::fromStdString(source.Book().FormulaText(0, 1, 0)), QString("=A1*3"));
    // A1 holds 7, so A2 gives 7 * 3 = 21. This shows that the source calculates the formula it
    // received and did not merely store its text.
    QCOMPARE(source.Book().Value(0, 1, 0).Number(), 21.0);
    QVERIFY(!source.EditorMode());
  }

  void editModeLocksTheBarsAndCancelDrops() {
    TOpen w;
    w.Book().SetInput(0, 0, 0, "old");
    w.Editor->View()->Focus(0, 0);
    // Typing on a cell starts editing it with the typed character.
    QTest::keyClick(w.Editor->View(), Qt::Key_X);
    QVERIFY(w.Editor->EditMode());
    // The key comes without Shift, hence the small letter. It replaces the old content rather than
    // being appended to it, or the line would read "oldx".
    QCOMPARE(w.Editor->EditCell->text(), QString("x"));
    QVERIFY(!w.Editor->Action("MenuFillDown")->isEnabled());
    QVERIFY(!w.Editor->Action("MenuEditUndo")->isEnabled());
    QVERIFY(w.Editor->ButtonEditOK->isEnabled());
    w.Editor->ButtonEditCancel->click();
    QVERIFY(!w.Editor->EditMode());
    // Cancel fills the line from the cell again, so the typed character is lost and the cell was
    // never touched.
    QCOMPARE(w.Editor->EditCell->text(), QString("old"));
    QVERIFY(w.Editor->Action("MenuFillDown")->isEnabled());
    QVERIFY(!w.Editor->ButtonEditOK->isEnabled());
    // Without a focused picture Layout stays disabled through both modes.
    QVERIFY(!w.Editor->Action("MenuFormatLayout")->isEnabled());
    // An emptied line clears the cell.
    w.Editor->SetEditMode(true, true);
    // Blanks alone count as an emptied line. The cell's record disappears, which is why Find gives
    // null below instead of a cell with empty text.
    w.Editor->EditCell->setText("   ");
    w.Editor->CommitEditLine(true);
    QVERIFY(!w.Book().Sheet(0).Find(0, 0));
  }

  void everyCommandIsOneUndoStep() {
    TOpen w;
    w.Book().SetInput(0, 0, 0, "=B1+1");
    w.Editor->View()->Focus(0, 0);
    // Selects A1:A4 with the filled formula in its top row.
    w.Editor->View()->ExtendTo(3, 0);
    w.Trigger("MenuFillDown");
    // Filling down shifts the relative row by the distance from the top: A4 is three rows below
    // A1, so B1 becomes B4. In the same way A3 gets B3, as checked after the redo.
    QCOMPARE(w.Formula(3, 0), QString("=B4+1"));
    QCOMPARE(w.Editor->History()->count(), 1);
    w.Editor->History()->undo();
    // Undo removes the three filled cells together, while A1, the origin of the fill, keeps its
    // formula.
    QCOMPARE(w.Formula(3, 0), QString());
    QCOMPARE(w.Formula(0, 0), QString("=B1+1"));
    w.Editor->History()->redo();
    QCOMPARE(w.Formula(2, 0), QString("=B3+1"));
  }

  void columnsAreInsertedAndDeletedAsOneStepEach() {
    TOpen w;
    // B1 holds 5, A1 doubles it to 10 and C1 sums column B. With the width of 150 on column C, the
    // test can follow cells, references and sizes as columns move.
    w.Book().SetInput(0, 0, 1, "5");
    w.Book().SetInput(0, 0, 0, "=B1*2");
    w.Book().SetInput(0, 0, 2, "=SUM(B:B)");
    w.Book().Sheet(0).Columns().SetSize(2, 150);
    for (const char* name : {"MenuInsertColumns", "MenuDeleteColumns"}) {
      QVERIFY(w.Editor->Action(name)->isEnabled());
      QVERIFY(!w.Editor->Action(name)->property("unavailable").toBool());
    }
    w.Editor->View()->Focus(3, 1);
    w.Editor->View()->ExtendTo(3, 2);  // B4:C4: columns B and C
    w.Trigger("MenuInsertColumns");
    // Two columns go in before B, so old B becomes D and old C becomes E. A1 now refers to D1, and
    // the sum and its width of 150 move from index 2 to index 4. The result in A1 stays 10, since
    // D1 still holds the 5.
    QCOMPARE(w.Formula(0, 0), QString("=D1*2"));
    QCOMPARE(w.Formula(0, 4), QString("=SUM(D:D)"));
    QCOMPARE(QString::fromStdString(w.Book().Value(0, 0, 0).ToText()), QString("10"));
    QCOMPARE(w.Book().Sheet(0).Columns().Size(4), 150);
    QCOMPARE(w.Editor->History()->count(), 1);
    QCOMPARE(w.Editor->History()->text(0), QString("Insert Columns"));
    w.Editor->History()->undo();
    QCOMPARE(w.Formula(0, 2), QString("=SUM(B:B)"));
    QCOMPARE(w.Formula(0, 4), QString());

    w.Editor->View()->Focus(0, 1);
    // One focused cell is enough to delete its whole column. References to the lost column turn
    // into #REF!, and column C moves to index 1 with its formula and its width.
    w.Trigger("MenuDeleteColumns");
    QCOMPARE(w.Formula(0, 0), QString("=#REF!*2"));
    QCOMPARE(w.Formula(0, 1), QString("=SUM(#REF!)"));
    QCOMPARE(w.Book().Sheet(0).Columns().Size(1), 150);
    // A new command on an undo stack drops the steps undone before it. The insertion is therefore
    // gone and the deletion is the only step left.
    QCOMPARE(w.Editor->History()->count(), 1);
    w.Editor->History()->undo();
    QCOMPARE(w.Formula(0, 0), QString("=B1*2"));

    // A cell in the last column would be pushed off the sheet: refused, nothing changes.
    w.Book().SetInput(0, 9, sheet::kLastColumn, "edge");
    // Undone steps still count until a new command replaces them, so the number is noted here and
    // compared, not assumed to be zero.
    const int steps = w.Editor->History()->count();
    // The occupied edge cell is in row 10 while the focus is in row 1. The check thus has to look
    // at whole columns, not only at the selected rows.
    w.Editor->View()->Focus(0, 0);
    w.Trigger("MenuInsertColumns");
    QCOMPARE(FPrompt.Messages.last(), QString("The selected area is too big."));
    QCOMPARE(w.Formula(0, 0), QString("=B1*2"));
    QCOMPARE(QString::fromStdString(w.Book().Value(0, 9, sheet::kLastColumn).ToText()), QString("edge"));
    QCOMPARE(w.Editor->History()->count(), steps);
  }

  void copyAndPasteMoveRelativeReferences() {
    TOpen w;
    w.Book().SetInput(0, 0, 0, "=B1*2");
    w.Book().SetInput(0, 0, 1, "4");
    sheet::TStyle bold;
    bold.Bold = true;
    // Intern puts the style into the workbook's table and returns its index. A cell stores only
    // that index, and Styles().At turns it back into a style.
    w.Book().SetStyle(0, 0, 0, w.Book().Styles().Intern(bold));
    w.Editor->View()->Focus(0, 0);
    w.Trigger("MenuEditCopy");
    // Other programs get the shown result, 4 * 2 = 8, not the formula. The row ends with a line
    // break.
    QCOMPARE(QApplication::clipboard()->text(), QString("8\n"));
    w.Editor->View()->Focus(2, 2);
    w.Trigger("MenuEditPaste");
    // The paste from A1 to C3 goes two rows down and two columns right, so B1 becomes D3. The bold
    // style comes along.
    QCOMPARE(w.Formula(2, 2), QString("=D3*2"));
    QVERIFY(w.Book().Styles().At(w.Book().Sheet(0).Find(2, 2)->Style).Bold);
    w.Editor->View()->Focus(4, 0);
    // The second paste takes from the same copy, so it gives the 8 of A1. C3 plays no part,
    // although it was pasted last. Only the number arrives, without formula or bold.
    w.Trigger("MenuEditPasteValues");
    QCOMPARE(w.Formula(4, 0), QString());
    QCOMPARE(w.Book().Value(0, 4, 0).Number(), 8.0);
    QVERIFY(!w.Book().Styles().At(w.Book().Sheet(0).Find(4, 0)->Style).Bold);
  }

  void insertSheetCancelledLeavesTheSheets() {
    TOpen w;
    // Queued before the trigger, because the trigger does not return until the dialog has been
    // answered.
    AnswerNextDialog("ButtonCancel");
    w.Trigger("MenuInsertSheet");
    QCOMPARE(w.Book().SheetCount(), 1);
    AnswerNextDialog("ButtonOK");
    w.Trigger("MenuInsertSheet");
    QCOMPARE(w.Book().SheetCount(), 2);
    // The new sheet comes at index 1 and becomes the active one, so the deletion below applies to
    // it.
    QCOMPARE(w.Editor->View()->ActiveSheet(), 1);
    // Deleting asks first; the last visible sheet is never deleted.
    FPrompt.Answer = 0;
    w.Trigger("MenuDeleteSheet");
    QCOMPARE(w.Book().SheetCount(), 1);
    QCOMPARE(FPrompt.Questions.last(), QString("Delete \"Sheet2\"?"));
    // The answer is still the one that confirmed the deletion before, so the remaining sheet is
    // kept by the command itself and not by the prompt.
    w.Trigger("MenuDeleteSheet");
    QCOMPARE(w.Book().SheetCount(), 1);
  }

  void aFocusedPictureSwitchesToContainerMode() {
    TOpen w;
    w.Book().Sheet(0).Extras.Pictures.push_back({*sheet::ParseAreaA1("B2:C4"), "Logo", Png(8, 8)});
    // The argument is an index into the active sheet's pictures. With a picture focused, commands
    // on cells are disabled, those on the object are enabled, and inserting a sheet works in both
    // modes.
    w.Editor->UpdateContainerMode(0);
    QCOMPARE(w.Editor->Action("MenuEditClearContents")->text(), QString("Clear"));
    QVERIFY(!w.Editor->Action("MenuInsertRows")->isEnabled());
    QVERIFY(!w.Editor->Action("MenuBackColorMore")->isEnabled());
    QVERIFY(w.Editor->Action("MenuInsertSheet")->isEnabled());
    QVERIFY(w.Editor->Action("MenuFormatObject")->isEnabled());
    QVERIFY(w.Editor->Action("MenuFormatLayout")->isEnabled());
    QVERIFY(!w.Editor->EditCell->isEnabled());
    // The same action now deletes the focused picture instead of clearing cells. With the picture
    // gone the editor leaves container mode by itself, so the text and the cell commands change
    // back.
    w.Trigger("MenuEditClearContents");
    QVERIFY(w.Book().Sheet(0).Extras.Pictures.empty());
    QCOMPARE(w.Editor->Action("MenuEditClearContents")->text(), QString("Clear Contents"));
    QVERIFY(w.Editor->Action("MenuInsertRows")->isEnabled());
    QVERIFY(!w.Editor->Action("MenuFormatLayout")->isEnabled());
    // The deleted picture comes back with Undo, in its place.
    w.Editor->History()->undo();
    QCOMPARE(w.Book().Sheet(0).Extras.Pictures.size(), std::size_t(1));
    QVERIFY(w.Book().Sheet(0).Extras.Pictures[0].Area.SameCells(*sheet::ParseAreaA1("B2:C4")));
  }

  void pressesOnAPictureSwitchContainerModeOnAndOff() {
    TOpen w;
    // The picture has no image bytes, so the press and the frame have to work from its area alone.
    w.Book().Sheet(0).Extras.Pictures.push_back({*sheet::ParseAreaA1("C3:D5"), "Logo", {}});
    w.Book().SetInput(0, 0, 0, "kept");
    // The picture and the cell were put into the workbook behind the editor's back. The view and
    // the edit line must be told, or they would still show the state from before.
    w.Editor->View()->WorkbookChanged();
    w.Editor->RefreshEditLine();
    // C4 lies in the left column of C3:D5 but is not one of its corners.
    const QRect onPicture = w.Editor->View()->CellRect(3, 2);
    const QRect onCell = w.Editor->View()->CellRect(0, 0);
    QWidget* viewport = w.Editor->View()->viewport();
    // CellRect gives coordinates of the view, while mouse events sent to the viewport need the
    // viewport's own. Subtracting the viewport's position converts them, and without it the press
    // would be off by the size of the headers.
    const QPoint origin = viewport->pos();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onPicture.center() - origin);
    QCOMPARE(w.Editor->ContainerIndex(), 0);
    QVERIFY(w.Editor->Action("MenuFormatLayout")->isEnabled());
    auto* frame = w.Editor->View()->viewport()->findChild<QWidget*>("ContainerFrame");
    QVERIFY(frame && frame->isVisible());
    // The frame is a child of the viewport, so its geometry is already in the coordinates of the
    // converted point.
    QVERIFY(frame->geometry().contains(onPicture.center() - origin));
    // Typing goes nowhere while the picture is focused.
    for (Qt::Key key : {Qt::Key_X, Qt::Key_Backspace}) {
      QTest::keyClick(w.Editor->View(), key);
      QVERIFY(!w.Editor->EditMode());
      QCOMPARE(w.Editor->EditCell->text(), QString("kept"));
    }
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onCell.center() - origin);
    // An index of -1 means that no picture is focused. The press on the cell also moves the cell
    // focus there.
    QCOMPARE(w.Editor->ContainerIndex(), -1);
    QVERIFY(!w.Editor->Action("MenuFormatLayout")->isEnabled());
    QVERIFY(!frame->isVisible());
    QCOMPARE(w.Editor->View()->Focused().Row, 0);
    // A tall picture scrolled so that neither of its corners is in sight is still pressed.
    w.Book().Sheet(0).Extras.Pictures[0].Area = *sheet::ParseAreaA1("C3:D400");
    // Row 61 of column D lies well inside C3:D400, while rows 3 and 400 are far from the scrolled
    // position. Testing only the corners of a picture would miss this press.
    w.Editor->View()->ScrollTo(50, 0);
    const QRect middle = w.Editor->View()->CellRect(60, 3);
    // An empty rectangle has no point to press, so this makes sure that the scrolling really
    // brought the cell into sight.
    QVERIFY(!middle.isEmpty());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, middle.center() - origin);
    QCOMPARE(w.Editor->ContainerIndex(), 0);
    QVERIFY(frame->isVisible());
    QVERIFY(frame->geometry().contains(middle.center() - origin));
  }

  void layoutPlacesAndSizesTheFocusedPicture() {
    TOpen w;
    // The history reads the workbook anew: the pictures are looked up each time.
    auto pictures = [&]() -> std::vector<sheet::TPicture>& { return w.Book().Sheet(0).Extras.Pictures; };
    pictures().push_back({*sheet::ParseAreaA1("A1"), "First", Png(8, 8)});
    pictures().push_back({*sheet::ParseAreaA1("B2"), "Logo", Png(150, 70)});
    // The second picture is focused, so a dialog that worked on the first one by mistake would
    // show the wrong title and move A1.
    w.Editor->UpdateContainerMode(1);
    // A cell that is none is refused and the dialog stays; then a place and a span are taken.
    QStringList seen;
    const int messages = int(FPrompt.Messages.size());
    // Capturing by reference works because the dialog runs inside the trigger below, while the
    // locals of this test still exist.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TEditorSpreadSheetLayoutForm*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen << dialog->EditTitle->text() << dialog->EditCell->text() << dialog->LabelArea->text();
      dialog->EditCell->setText("B2:C3");
      dialog->ButtonOK->click();
      // Records whether the dialog is still open after the refused OK: "1" if it is.
      seen << QString::number(dialog->isVisible());
      // Small letters are accepted. From C3, a span of 2 columns and 3 rows covers columns C to D
      // and rows 3 to 5, hence C3:D5 in the label before OK is pressed.
      dialog->EditCell->setText("c3");
      dialog->EditColumns->setValue(2);
      dialog->EditRows->setValue(3);
      dialog->EditTitle->setText("Moved");
      seen << dialog->LabelArea->text();
      dialog->ButtonOK->click();
    });
    w.Trigger("MenuFormatLayout");
    QCOMPARE(seen, (QStringList{"Logo", "B2", "B2", "1", "C3:D5"}));
    // Reads the first message added since the count was noted. With value, a missing entry gives
    // an empty string and a failed comparison instead of an access out of range.
    QCOMPARE(FPrompt.Messages.value(messages), QString("Invalid cell."));
    QVERIFY(pictures()[1].Area.SameCells(*sheet::ParseAreaA1("C3:D5")));
    QCOMPARE(QString::fromStdString(pictures()[1].Title), QString("Moved"));
    QVERIFY(pictures()[0].Area.SameCells(*sheet::ParseAreaA1("A1")));
    QCOMPARE(w.Editor->ContainerIndex(), 1);
    // Place, span and title were all changed, yet they make a single step.
    QCOMPARE(w.Editor->History()->count(), 1);
    // Original Size covers the picture's own pixels; a span past the cell limit is refused.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TEditorSpreadSheetLayoutForm*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // A span of 200 by 200 would be 40000 cells. It is refused on OK, and the dialog stays open
      // for the next attempt.
      dialog->EditColumns->setValue(200);
      dialog->EditRows->setValue(200);
      dialog->ButtonOK->click();
      seen << FPrompt.Messages.last();
      dialog->ButtonOriginalSize->click();
      dialog->ButtonOK->click();
    });
    w.Trigger("MenuFormatLayout");
    QCOMPARE(seen.last(), QString("The selected area is too big."));
    const sheet::TSheet& sheet = w.Book().Sheet(0);
    const sheet::TArea a = pictures()[1].Area;
    const auto [width, height] = sheetedit::AreaPixels(sheet, a);
    // The area consists of whole cells, so it may be larger than the 150 by 70 pixels of the
    // picture but never smaller.
    QVERIFY2(width >= 150 && height >= 70, qPrintable(QString("%1 x %2").arg(width).arg(height)));
    // Without its last column the area would be too narrow, so it is the smallest that covers the
    // picture. If columns were 64 pixels wide, three would give 192 and pass, while four would
    // fail, as three already suffice.
    QVERIFY(width - sheet.Columns().ShownSize(a.Right) < 150);
    QVERIFY(height - sheet.Rows().ShownSize(a.Bottom) < 70);
    QCOMPARE(w.Editor->History()->count(), 2);
    // Takes back only the resizing. The place and span set by the first dialog return.
    w.Editor->History()->undo();
    QVERIFY(pictures()[1].Area.SameCells(*sheet::ParseAreaA1("C3:D5")));
  }

  void insertedPictureIsFocused() {
    TOpen w;
    QTemporaryDir dir;
    const QString file = dir.filePath("Logo.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(file));
    w.Editor->View()->Focus(2, 1);
    PickNextFile(file);
    w.Trigger("MenuInsertPicture");
    const auto& pictures = w.Book().Sheet(0).Extras.Pictures;
    QCOMPARE(pictures.size(), std::size_t(1));
    // The title is the file name without its extension, and the picture starts in the focused
    // cell, B3.
    QCOMPARE(QString::fromStdString(pictures[0].Title), QString("Logo"));
    QVERIFY(pictures[0].Area.SameCells(sheet::CellArea(2, 1)));
    QCOMPARE(w.Editor->ContainerIndex(), 0);
    QVERIFY(w.Editor->Action("MenuFormatLayout")->isEnabled());
  }

  void importReplacesTheCopyAsOneStep() {
    TOpen w;
    w.Book().SetInput(0, 0, 0, "before");
    QTemporaryDir dir;
    const QString csv = dir.filePath("Figures.csv");
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("North,12\r\nSouth,5\r\n");
    // The file is closed before the import so that its content is on disk when the command reads
    // it.
    file.close();
    PickNextFile(csv);
    w.Trigger("MenuFileImport");
    QCOMPARE(QString::fromStdString(w.Book().Value(0, 0, 0).ToText()), QString("North"));
    // Row 2, column B of the file, read as a number and not as text.
    QCOMPARE(w.Book().Value(0, 1, 1).Number(), 5.0);
    w.Editor->History()->undo();
    QCOMPARE(QString::fromStdString(w.Book().Value(0, 0, 0).ToText()), QString("before"));
    // A file that cannot be read leaves the workbook.
    const int messages = int(FPrompt.Messages.size());
    // The file does not exist yet at this point. The pick runs only inside the dialog opened by
    // the trigger, and by then the file has been written and closed.
    PickNextFile(dir.filePath("Broken.xlsx"));
    QFile broken(dir.filePath("Broken.xlsx"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("no workbook");
    broken.close();
    w.Trigger("MenuFileImport");
    QCOMPARE(QString::fromStdString(w.Book().Value(0, 0, 0).ToText()), QString("before"));
    // Only the fact that something was reported is checked, not the wording.
    QVERIFY(FPrompt.Messages.size() > messages);
  }

  void aTooBigSelectionIsRefusedUnchanged() {
    TOpen w;
    // One cell in the far corner makes it visible whether a refused command has created further
    // cells.
    w.Book().SetInput(0, sheet::kLastRow, sheet::kLastColumn, "corner");
    w.Trigger("MenuEditSelectAll");
    const int messages = int(FPrompt.Messages.size());
    for (const char* command : {"MenuNumberDecimal2", "MenuFontBold", "MenuBorderAll"}) {
      w.Trigger(command);
      QCOMPARE(FPrompt.Messages.last(), QString("The selected area is too big."));
    }
    // Each of the three commands reports exactly once.
    QCOMPARE(int(FPrompt.Messages.size()), messages + 3);
    // Formatting a selection creates cells to carry the style, so a count of one proves that the
    // refusal came before any work was done.
    QCOMPARE(w.Book().Sheet(0).CellCount(), std::size_t(1));
    QCOMPARE(w.Editor->History()->count(), 0);
  }

  void galleriesColourTheSelection() {
    TOpen w;
    w.Editor->View()->Focus(0, 0);
    // The swatches are found by object name, which is the colour in small hexadecimal digits.
    auto* red = w.Editor->PopupBackColor->findChild<QToolButton*>("#ff0000");
    QVERIFY(red);
    red->click();
    QCOMPARE(w.Book().Styles().At(w.Book().Sheet(0).Find(0, 0)->Style).FillColor, 0xFF0000u);
    // The button applies the last picked colour elsewhere; Default takes the fill away.
    w.Editor->View()->Focus(1, 0);
    w.Trigger("MenuBackColor");
    QCOMPARE(w.Book().Styles().At(w.Book().Sheet(0).Find(1, 0)->Style).FillColor, 0xFF0000u);
    w.Editor->PopupBackColor->findChild<QToolButton*>("Default")->click();
    // A2 existed only because of its fill. Without fill or content nothing is left to store, so
    // its record goes too.
    QVERIFY(!w.Book().Sheet(0).Find(1, 0));
    QVERIFY(w.Editor->PopupFontColor->findChild<QToolButton*>("Theme0"));
  }

  // The galleries press the swatch of the selection's common colour, and none when the cells
  // differ or have no colour of their own; missing cells count with the default style.
  void galleriesShowTheSelectionsCommonColours() {
    TOpen w;
    sheet::TWorkbook& book = w.Book();
    auto paint = [&](int iRow, std::uint32_t iFill, std::uint32_t iFont) {
      book.SetInput(0, iRow, 0, "x");
      sheet::TStyle s;
      s.FillColor = iFill;
      s.FontColor = iFont;
      book.SetStyle(0, iRow, 0, book.Styles().Intern(s));
    };
    paint(0, 0xFF0000u, 0x0070C0u);
    paint(1, 0xFF0000u, 0x0070C0u);
    paint(2, 0x00B050u, 0x0070C0u);
    // This is A5. Row 4 is left out on purpose, so that a selection down to A4 includes a missing
    // cell.
    book.SetInput(0, 4, 0, "plain");
    // Collects the names of all pressed swatches, so two pressed at once would show up as a joined
    // text. With none pressed the result is empty.
    auto pressed = [](QMenu* iGallery) {
      QStringList names;
      for (QToolButton* b : iGallery->findChildren<QToolButton*>())
        if (b->isChecked()) names << b->objectName();
      return names.join(',');
    };
    const struct {
      sheet::TArea Area;
      const char *Back, *Font;
    } cases[] = {
        {{0, 0, 1, 0}, "#ff0000", "#0070c0"},  // the same on both
        {{0, 0, 2, 0}, "", "#0070c0"},         // fills differ, the font colour is shared
        {{0, 0, 3, 0}, "", ""},                // A4 is missing: default style, no colours
        {{4, 0, 4, 0}, "", ""},                // a plain cell shows no colour
        {{2, 0, 2, 0}, "#00b050", "#0070c0"},
    };
    for (const auto& c : cases) {
      // The areas are given as top, left, bottom, right. The second case selects A1:A3, where the
      // fills are red, red and green, so no fill swatch is pressed, while the font colour is
      // common to all three.
      w.Editor->View()->Focus(c.Area.Top, c.Area.Left);
      w.Editor->View()->ExtendTo(c.Area.Bottom, c.Area.Right);
      QCOMPARE(pressed(w.Editor->PopupBackColor), QString(c.Back));
      QCOMPARE(pressed(w.Editor->PopupFontColor), QString(c.Font));
    }
  }

  // Automatic sizes measure each cell in its own font: a large or bold text widens its column
  // and a large or wrapped one heightens its row; plain lines keep the default sizes.
  void automaticSizesFitTheCellsFonts() {
    TOpen w;
    sheet::TWorkbook& book = w.Book();
    auto put = [&](int iRow, int iColumn, const char* iText, int iSize, bool iBold, bool iWrap) {
      book.SetInput(0, iRow, iColumn, iText);
      sheet::TStyle s;
      s.FontSize = iSize;
      s.Bold = iBold;
      s.WrapText = iWrap;
      book.SetStyle(0, iRow, iColumn, book.Styles().Intern(s));
    };
    const char* text = "Quarterly revenue";
    put(0, 0, text, 0, false, false);                          // A1 plain
    put(0, 1, text, 24, false, false);                         // B1 large
    put(0, 2, text, 0, true, false);                           // C1 bold
    put(1, 3, "one two three four five six", 0, false, true);  // D2 wrapped in a narrow column
    put(2, 4, "x", 0, false, false);                           // E3 a short text
    sheet::TSheet& s = book.Sheet(0);
    const int rowDefault = s.Rows().DefaultSize(), columnDefault = s.Columns().DefaultSize();
    w.Editor->View()->Focus(0, 0);
    // Selects A1:C3, so column D stays outside and keeps its narrow default width. The row test
    // below needs that for D2 to wrap.
    w.Editor->View()->ExtendTo(2, 2);
    w.Trigger("MenuFormatColumnsAutoWidth");
    // The width for the plain text is the yardstick for the large and the bold column, which keeps
    // the test independent of the fonts installed.
    const int plain = s.Columns().Size(0);
    QVERIFY2(plain > QFontMetrics(w.Editor->View()->font()).horizontalAdvance(text),
             qPrintable(QString::number(plain)));
    QVERIFY2(s.Columns().Size(1) > plain * 3 / 2, qPrintable(QString::number(s.Columns().Size(1))));
    QVERIFY(s.Columns().Size(2) > plain);
    QCOMPARE(s.Columns().Size(3), columnDefault);  // outside the selection
    QCOMPARE(w.Editor->History()->count(), 1);
    w.Editor->View()->Focus(0, 0);
    w.Editor->View()->ExtendTo(2, 4);
    w.Trigger("MenuFormatRowsAutoHeight");
    // The large text in B1 makes the first row higher, the wrapped text in D2 the second. The
    // third holds only a short plain text and keeps the default.
    QVERIFY2(s.Rows().Size(0) > rowDefault * 3 / 2, qPrintable(QString::number(s.Rows().Size(0))));
    QVERIFY2(s.Rows().Size(1) > rowDefault * 2, qPrintable(QString::number(s.Rows().Size(1))));
    QCOMPARE(s.Rows().Size(2), rowDefault);
    QCOMPARE(w.Editor->History()->count(), 2);
    w.Editor->History()->undo();
    // The sheet is fetched again instead of using s, because undo reads the workbook anew and an
    // older reference may no longer be valid.
    QCOMPARE(w.Book().Sheet(0).Rows().Size(0), rowDefault);
  }

  // More Borders opens the borders dialog on the selection: its lines read on, off or mixed from
  // the cells, and OK changes only the lines that are not mixed, as one undo step.
  void moreBordersSetsOutlineAndInsideLines() {
    TOpen w;
    sheet::TWorkbook& book = w.Book();
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) book.SetInput(0, r, c, "1");
    auto borders = [&](int iRow, int iColumn) {
      const sheet::TCellData* d = book.Sheet(0).Find(iRow, iColumn);
      // A missing cell counts as style 0, the default one.
      const sheet::TStyle& s = book.Styles().At(d ? d->Style : 0);
      // One digit for each side in the order left, top, right, bottom, with 0 for no line. "1100"
      // is thus a line on the left and on top.
      return QString("%1%2%3%4").arg(s.Borders[0]).arg(s.Borders[1]).arg(s.Borders[2]).arg(s.Borders[3]);
    };
    auto select = [&](int iTop, int iLeft, int iBottom, int iRight) {
      w.Editor->View()->Focus(iTop, iLeft);
      w.Editor->View()->ExtendTo(iBottom, iRight);
    };
    using F = TEditorSpreadSheetBordersForm;
    // Through the menu: the dialog opens, Outside and OK frame B2:D4.
    select(1, 1, 3, 3);
    const QIcon before = w.Editor->Action("MenuBorder")->icon();
    // The checks inside return from this lambda only. A failure is recorded, but the test goes on
    // after the trigger.
    QTimer::singleShot(0, [] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = qobject_cast<F*>(modal);
      if (!dialog) {
        if (modal) modal->close();  // another dialog: closed, so the failure does not hang
        QFAIL("More Borders opened no borders dialog");
      }
      QCOMPARE(dialog->objectName(), QString("EditorSpreadSheetBordersForm"));
      dialog->ButtonBorderOutside->click();
      dialog->ButtonOK->click();
    });
    w.Trigger("MenuBorderMore");
    QCOMPARE(w.Editor->History()->count(), 1);
    const struct {
      int Row, Column;
      const char* Borders;  // left, top, right, bottom
    } framed[] = {{1, 1, "1100"}, {1, 2, "0100"}, {1, 3, "0110"}, {2, 1, "1000"}, {2, 2, "0000"},
                  {2, 3, "0010"}, {3, 1, "1001"}, {3, 2, "0001"}, {3, 3, "0011"}};
    for (const auto& f : framed) QCOMPARE(borders(f.Row, f.Column), QString(f.Borders));
    // The Border button keeps its picture: More Borders gives it none.
    QCOMPARE(w.Editor->Action("MenuBorder")->icon().cacheKey(), before.cacheKey());

    // Turns the six boxes into one character each. Disabled is tested first, because a line the
    // selection cannot have must read as "-" whatever its check state is.
    auto states = [](const F& iDialog) {
      QString out;
      for (QCheckBox* box : iDialog.EditEdge)
        out += !box->isEnabled()                           ? '-'
               : box->checkState() == Qt::Checked          ? 'x'
               : box->checkState() == Qt::PartiallyChecked ? '~'
                                                           : 'o';
      return out;
    };
    // What the dialog reads (left, top, right, bottom, inside horizontal, inside vertical):
    // x on, o off, ~ mixed, - no such line.
    const struct {
      std::vector<sheet::TArea> Areas;
      const char* States;
    } reads[] = {
        {{{1, 1, 3, 3}}, "xxxxoo"},                // the frame just set
        {{{1, 1, 1, 3}}, "xxxo-o"},                // its top row
        {{{1, 1, 3, 1}}, "xxoxo-"},                // its left column
        {{{2, 2, 2, 2}}, "oooo--"},                // the middle cell
        {{{1, 1, 1, 1}, {2, 2, 2, 2}}, "~~oo--"},  // a corner and the middle: mixed
    };
    for (const auto& c : reads) {
      for (std::size_t i = 0; i < c.Areas.size(); ++i) {
        // The third argument adds an area to the selection instead of starting a new one, so it is
        // true from the second area on.
        w.Editor->View()->Focus(c.Areas[i].Top, c.Areas[i].Left, i > 0);
        w.Editor->View()->ExtendTo(c.Areas[i].Bottom, c.Areas[i].Right);
      }
      F dialog;
      dialog.LoadSpreadSheet(*w.Editor->WorkingCopy());
      // For the top row B2:D2 the left line comes from B2, the right one from D2 and the top from
      // all three, while below there is none. A single row has no inner horizontal line, hence
      // "xxxo-o".
      QCOMPARE(states(dialog), QString(c.States));
    }
    // Inside lines, double and red, over the whole area; the mixed ones stay as they are.
    select(1, 1, 3, 3);
    {
      F dialog;
      dialog.LoadSpreadSheet(*w.Editor->WorkingCopy());
      dialog.ButtonBorderInside->click();
      // The third entry is the double line, stored in the cells as 3. The first entry, the thin
      // line, is stored as 1.
      dialog.EditLineStyle->setCurrentIndex(2);
      dialog.EditLineColor->setText("#ff0000");
      // A mixed box leaves its line alone and an unchecked one removes it. The left edge thus
      // keeps its thin line while the top edge loses its own.
      dialog.EditEdge[F::eLeft]->setCheckState(Qt::PartiallyChecked);
      dialog.EditEdge[F::eTop]->setCheckState(Qt::Unchecked);
      QVERIFY(dialog.Apply(*w.Editor->WorkingCopy()));
    }
    QCOMPARE(borders(2, 2), QString("3333"));
    // B2 keeps its left line (1), loses the top (0) and gets double inside lines on the right and
    // below (3, 3).
    QCOMPARE(borders(1, 1), QString("1033"));
    // B4 ends with a double line below as well. The right and bottom boxes were still checked from
    // the frame, so those edges are drawn again in the new style.
    QCOMPARE(borders(3, 1), QString("1333"));
    QCOMPARE(borders(1, 3), QString("3033"));
    QCOMPARE(book.Styles().At(book.Sheet(0).Find(2, 2)->Style).BorderColors[0], 0xFF0000u);
    // None takes every line away.
    {
      F dialog;
      dialog.LoadSpreadSheet(*w.Editor->WorkingCopy());
      QCOMPARE(dialog.EditLineStyle->currentIndex(), 0);  // the first line on is B2's thin left one
      dialog.ButtonBorderNone->click();
      QVERIFY(dialog.Apply(*w.Editor->WorkingCopy()));
    }
    for (const auto& f : framed) QCOMPARE(borders(f.Row, f.Column), QString("0000"));
  }

  void customColorsComeFromAndGoToTheSettings() {
    client::TIniStore store;
    const std::string section = "Form\\EditorSpreadSheetForm\\Color";
    // Red and green as Windows colour values; what is no colour is skipped.
    store.WriteString(section, "BackCustom", "255,bad,65280,-4");
    // The hooks work on the local store, so the test neither reads nor changes real settings.
    model::DataHost().LoadStore = [&] { return store; };
    model::DataHost().SaveStore = [&](const client::TIniStore& iStore) { store = iStore; };
    // The store goes with this test, whichever way it ends.
    const std::unique_ptr<void, void (*)(void*)> unhook(&store, [](void*) {
      model::DataHost().LoadStore = nullptr;
      model::DataHost().SaveStore = nullptr;
    });
    {
      // The block ends the editor's life before the saved settings are read below.
      TOpen w;
      auto swatch = [&](bool iBack, int i) {
        return (iBack ? w.Editor->PopupBackColor : w.Editor->PopupFontColor)
            ->findChild<QToolButton*>(QString("Custom%1").arg(i));
      };
      // The galleries are closed, so no swatch is visible at this point. isHidden tells whether a
      // swatch was itself hidden, which is the question here.
      QVERIFY(!swatch(true, 0)->isHidden() && !swatch(true, 1)->isHidden());
      QVERIFY(swatch(true, 2)->isHidden());
      QVERIFY(swatch(false, 0)->isHidden());
      QCOMPARE(swatch(true, 0)->property("color").value<QColor>(), QColor(Qt::red));
      QCOMPARE(swatch(true, 1)->property("color").value<QColor>(), QColor(0, 255, 0));
      // A custom swatch colours the selection like any other.
      w.Editor->View()->Focus(0, 0);
      swatch(true, 1)->click();
      QCOMPARE(w.Book().Styles().At(w.Book().Sheet(0).Find(0, 0)->Style).FillColor, 0x00FF00u);
      // The colour dialog's colour goes first and is applied; picking red again moves it up.
      QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "EditorColorForm") return;
        auto* text = dialog->findChild<QLineEdit*>("EditColorText");
        text->selectAll();
        QTest::keyClicks(text, "#0000ff");
        dialog->findChild<QPushButton*>("ButtonOK")->click();
      });
      w.Trigger("MenuFontColorMore");
      QCOMPARE(w.Book().Styles().At(w.Book().Sheet(0).Find(0, 0)->Style).FontColor, 0x0000FFu);
      QCOMPARE(swatch(false, 0)->property("color").value<QColor>(), QColor(Qt::blue));
      // A colour already in the list is moved, not added twice. The argument has red in its low
      // byte, so 0x0000FF is red here, whereas in a cell style the same number means blue.
      w.Editor->AddCustomColor(true, 0x0000FF);
      QCOMPARE(w.Editor->CustomColors(true), (std::vector<std::uint32_t>{0x0000FF, 0x00FF00}));
      w.Editor->close();
    }
    // Only the valid colours are written back, so the two skipped entries disappear from the
    // setting.
    QCOMPARE(store.ReadString(section, "BackCustom", "?"), std::string("255,65280"));
    // Blue in the form with red lowest is 255 * 65536 = 16711680, or 0xFF0000. The last colour
    // used for fonts is stored in the same form.
    QCOMPARE(store.ReadString(section, "FontCustom", "?"), std::string("16711680"));
    QCOMPARE(store.ReadInteger(section, "Font", 0), 0xFF0000);
  }

  void tabOutsideEditingMovesTheFocusEnterTheCell() {
    TOpen w;
    w.Book().SetInput(0, 1, 1, "kept");
    w.Editor->activateWindow();
    // Keyboard focus is granted only in an active window, so the checks on focusWidget depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(w.Editor.get()));
    sheetview::TSheetView* view = w.Editor->View();
    view->Focus(1, 1);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.Editor->ButtonClose);
    QVERIFY(!w.Editor->EditMode());
    QCOMPARE(view->Focused().Column, 1);
    // Back from the workbook the focus reaches the line, which starts editing the cell.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.Editor->EditCell);
    QVERIFY(w.Editor->EditMode());
    QCOMPARE(w.Editor->EditCell->text(), QString("kept"));
    // Ends the editing that the focus has started, so the keys below meet the workbook outside
    // edit mode.
    w.Editor->ButtonEditCancel->click();
    // Enter moves the focused cell down without touching it; Escape leaves the window open.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(view->Focused().Row, 2);
    QVERIFY(!w.Editor->EditMode());
    QCOMPARE(QString::fromStdString(w.Book().Value(0, 1, 1).ToText()), QString("kept"));
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(w.Editor->isVisible());
  }

  void printPreviewKeepsItsSetupForTheComponent() {
    TIntSpreadSheet source(SpreadSheetClass(), nullptr);
    source.setObjectName("Figures");
    source.Book().SetInput(0, 0, 0, "7");
    // Describes the same setup as the stored text below, so its ToText gives the form expected
    // afterwards.
    widgets::TPageSetup portrait;
    portrait.Orientation = widgets::TPageSetup::poPortrait;
    portrait.Paper = "Letter";
    source.SetValue("Printer",
                    "object PageSetup: TPageSetup\r\n  Orientation = poPortrait\r\n  Paper = Letter\r\nend\r\n");
    auto* editor = new TEditorSpreadSheetForm;
    editor->LoadSpreadSheet(source);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    bool previewed = false;
    QTimer::singleShot(0, [&] {
      QWidget* preview = QApplication::activeModalWidget();
      previewed = preview && preview->objectName() == "PrintPreview";
      // Whatever modal window appears is dismissed, even an unexpected one, so that a failure
      // cannot leave the trigger waiting.
      if (preview) static_cast<QDialog*>(preview)->reject();
    });
    editor->Action("MenuFilePrint")->trigger();
    QVERIFY(previewed);
    const QString kept = editor->WorkingCopy()->Value("Printer").toString();
    // The preview was cancelled, and the copy still holds the portrait setup on Letter paper.
    // Closing the editor then carries it into the component.
    QCOMPARE(kept, QString::fromStdString(portrait.ToText()));
    editor->close();
    delete editor;
    QCOMPARE(source.Value("Printer").toString(), kept);
  }

  void conditionalFormattingIsOneStepAndRefusesBadRules() {
    TOpen w;
    // Fills A1 to A3 with 10, 20 and 30.
    for (int r = 0; r < 3; ++r) w.Book().SetInput(0, r, 0, std::to_string((r + 1) * 10));
    w.Editor->View()->Focus(0, 0);
    QVERIFY(w.Editor->Action("MenuFormatConditional")->isEnabled());
    const int messages = int(FPrompt.Messages.size());
    bool refusedAndOpen = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TEditorSpreadSheetConditionalForm*>(QApplication::activeModalWidget());
      if (!d) return;
      d->ButtonNew->click();
      // A new rule starts on the selection, here the single focused cell.
      QCOMPARE(d->EditArea->text(), QString("A1"));
      d->EditArea->setText("A1:A3");
      // The index is taken from the enumeration, so the entries of the box must be in the same
      // order as TRuleOperator.
      d->EditOperator->setCurrentIndex(int(sheet::TRuleOperator::Between));
      d->EditFirst->setText("15");
      // An unfinished formula. The list shows it as typed, and it is refused only when OK is
      // pressed.
      d->EditSecond->setText("=SUM(");
      d->EditFillColor->setText("#00b050");
      d->EditBold->setChecked(true);
      QCOMPARE(d->ListRules->item(0)->text(), QString("A1:A3  Cell value between 15 and =SUM("));
      // A second rule, then moved before the first; a third deleted again.
      d->ButtonNew->click();
      d->EditKind->setCurrentIndex(1);
      QVERIFY(!d->EditOperator->isEnabled() && !d->EditSecond->isEnabled());
      d->EditFirst->setText("=A1=10");
      d->EditFontColor->setText("#0000ff");
      d->EditFillColor->clear();  // no fill: the cell's own stays
      d->ButtonUp->click();
      d->ButtonNew->click();
      d->ButtonDelete->click();
      QCOMPARE(d->ListRules->count(), 2);
      // The picture of the dialog goes to the folder named by the environment variable, or else to
      // one below the temporary directory.
      const QString folder = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/sheet");
      QDir().mkpath(folder);
      d->grab().save(folder + "/SpreadSheetConditionalRules.png");
      d->ButtonOK->click();
      // After the move the value rule is the second one. The refused OK has to select it, so that
      // the correction below goes into the right rule.
      refusedAndOpen = d->isVisible() && d->ListRules->currentRow() == 1;
      d->EditSecond->setText("25");
      d->ButtonOK->click();
    });
    w.Trigger("MenuFormatConditional");
    QVERIFY(refusedAndOpen);
    QCOMPARE(int(FPrompt.Messages.size()), messages + 1);
    QCOMPARE(FPrompt.Messages.last(), QString("Invalid formula."));
    const auto& rules = w.Book().Sheet(0).Rules;
    QCOMPARE(rules.size(), std::size_t(2));
    QCOMPARE(rules[0].Kind, sheet::TRuleKind::Formula);
    // A1 matches the formula rule first (font only), A2 the value rule, A3 neither.
    const sheet::TConditionalStyle a1 = w.Book().ConditionalStyle(0, 0, 0);
    QVERIFY(a1.Matched && a1.FillColor == sheet::kNoColor && a1.FontColor == 0x0000FFu && !a1.Bold);
    // For A2 the relative reference moves down, so the formula asks whether A2 is 10. It is 20,
    // and the value rule takes over with its fill and bold. A3 holds 30 and matches neither.
    const sheet::TConditionalStyle a2 = w.Book().ConditionalStyle(0, 1, 0);
    QVERIFY(a2.Matched && a2.FillColor == 0x00B050u && a2.Bold);
    QVERIFY(!w.Book().ConditionalStyle(0, 2, 0).Matched);
    QCOMPARE(w.Editor->History()->count(), 1);
    // Reopened, the dialog shows the rules as stored; Cancel changes nothing.
    QString shown;
    QTimer::singleShot(0, [&] {
      if (auto* d = qobject_cast<TEditorSpreadSheetConditionalForm*>(QApplication::activeModalWidget())) {
        d->ListRules->setCurrentRow(1);
        shown = d->ListRules->item(1)->text() + "|" + d->EditFirst->text() + "|" + d->EditFillColor->text();
        // The rule is deleted in the dialog only. Cancel drops that, so the count stays at one
        // step.
        d->ButtonDelete->click();
        d->ButtonCancel->click();
      }
    });
    w.Trigger("MenuFormatConditional");
    // The limits typed as 15 and 25 are stored as formulas and come back with an equals sign.
    QCOMPARE(shown, QString("A1:A3  Cell value between =15 and =25|=15|#00b050"));
    QCOMPARE(w.Editor->History()->count(), 1);
    w.Editor->History()->undo();
    QVERIFY(w.Book().Sheet(0).Rules.empty());
  }

  // The window, its galleries, the picture's Layout and the borders dialog in German; function names and
  // the notations stay as they are.
  void everyTextIsGerman() {
    const std::set<QString> same{"OK",     "SUM", "AVERAGE", "COUNT",  "MIN",  "MAX",     "R1C1",
                                 "Layout", "1",   "+",       "Format", "Text", "Figures", "..."};
    // The language has to be set before the windows are built, so each call makes new ones and
    // collects their texts.
    auto texts = [](int iLanguage) {
      ApplyStudioLanguage(iLanguage);
      TOpen w;
      std::map<QString, QString> all = widgets::testing::ShownTexts(*w.Editor);
      widgets::testing::MergeShownTexts(all, new TEditorSpreadSheetLayoutForm);
      widgets::testing::MergeShownTexts(all, new TEditorSpreadSheetBordersForm);
      return all;
    };
    const auto english = texts(-1);
    const auto german = texts(0);
    ApplyStudioLanguage(0);
    const QString invalid = model::LnStr("Invalid cell.");
    // The language applies to the whole process. It is set back to English before the first check
    // that could leave the test, because later tests expect English texts.
    ApplyStudioLanguage(-1);
    QCOMPARE(invalid, QString("Ungültige Zelle."));
    QStringList missing;
    // Keeps only the text after the first ": ", so the same text found in several places can be
    // reduced to one entry.
    for (const QString& left : widgets::testing::Untranslated(english, german, same)) missing << left.section(": ", 1);
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  void sumItemsNameTheirFunctions() {
    TOpen w;
    QCOMPARE(w.Editor->Action("MenuAuto")->text(), QString("SUM"));
    w.Book().SetInput(0, 0, 0, "1");
    w.Book().SetInput(0, 1, 0, "3");
    w.Editor->View()->Focus(2, 0);
    w.Trigger("MenuAutoAverage");
    // The range is formed from the numbers directly above the focused cell, here A1 and A2.
    QCOMPARE(w.Formula(2, 0), QString("=AVERAGE(A1:A2)"));
    QCOMPARE(w.Editor->EditCell->text(), QString("=AVERAGE(A1:A2)"));
    w.Editor->View()->Focus(3, 0);
    w.Trigger("MenuAuto");
    // The average just put into A3 is itself a number above the cell, so the range now reaches
    // down to it.
    QCOMPARE(w.Formula(3, 0), QString("=SUM(A1:A3)"));
  }
};

// Supplies a main that creates the application object and runs the slots. The class is declared in
// a source file, so its generated meta-object code has to be included below it.
QTEST_MAIN(SpreadSheetEditorTest)
#include "SpreadSheetEditorTest.moc"
