/*
 * Shows a workbook in a modal window and lets the user change it on a working copy.
 * LoadSpreadSheet makes the copy and its view, and done writes the copy back to the component it
 * came from. Menus, tool bar, pop-ups and shortcuts run handlers looked up by action name; most
 * changes go through Run, which compares the workbook's text before and after, stores both as an
 * undo step and lets AfterChange bring the view up to date. The formula line is a mode of its own
 * (FEdit) with a remembered target cell, and a focused picture (FContainer) is another; each
 * switches off the commands that do not fit it. FUpdate is set while code moves the view or fills
 * controls, so that their signals are not taken for the user's actions.
 */
#include "SpreadSheet/SpreadSheetEditor.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <map>

#include "SpreadSheet/SpreadSheetConditional.h"
#include "SpreadSheet/SpreadSheetDialogs.h"
#include "SpreadSheet/SpreadSheetEditorOps.h"
#include "zelq/client/Palette.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/sheet/BookData.h"
#include "zelq/studio/ColorThemeForm.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;
using namespace zelq::sheet;
namespace se = zelq::studio::sheetedit;

// One object for the whole process, created on the first call. The dialogs leave their answers
// here and the editor reads them right after exec returns: InsertedTextLength, CustomFormatCode
// and DefinedNameDatasetBound. A later dialog may overwrite them, so they have to be read before
// another one opens.
TSpreadSheetDialogResults& SpreadSheetDialogResults() {
  static TSpreadSheetDialogResults results;
  return results;
}

namespace {

// As many custom colours as a gallery keeps (one row).
constexpr int kCustomColors = 10;

// The frame over the focused picture; the driver reads which picture it marks.
class TContainerFrame : public QFrame, public widgets::IShownData {
public:
  using QFrame::QFrame;
  // Set by LoadSpreadSheet once there is a workbook to report on; until then ShownData gives an
  // empty object.
  std::function<QJsonObject()> Data;
  QJsonObject ShownData() const override { return Data ? Data() : QJsonObject(); }
};

// The commands that container mode leaves as they are.
const QStringList& ContainerFree() {
  // UpdateContainerMode compares these with the object names of the actions, so each must be
  // spelled exactly as in the table of BuildMenus. The names of whole menus stand here too: a menu
  // whose own action is disabled could not be opened, and its free items would be out of reach.
  static const QStringList names{"MenuFile",
                                 "MenuFileImport",
                                 "MenuFileExport",
                                 "MenuFilePrint",
                                 "MenuEdit",
                                 "MenuEditUndo",
                                 "MenuEditRedo",
                                 "MenuEditClearContents",
                                 "MenuInsert",
                                 "MenuInsertSheet",
                                 "MenuDelete",
                                 "MenuDeleteSheet",
                                 "MenuFormat",
                                 "MenuVisible",
                                 "MenuVisibleHideSheet",
                                 "MenuVisibleShowSheet",
                                 "MenuFormulas",
                                 "MenuFormulasCalculation",
                                 "MenuFormulasAutomaticCalculation",
                                 "MenuFormualsRecalc",
                                 "MenuView",
                                 "MenuViewHeaders",
                                 "MenuViewGridLines",
                                 "MenuViewHorizontalScrollBar",
                                 "MenuViewVerticalScrollBar",
                                 "MenuViewSheets",
                                 "MenuViewZeroValues",
                                 "MenuViewShowFormulas",
                                 "MenuViewR1C1",
                                 "MenuViewZoom",
                                 "MenuViewZoomIn",
                                 "MenuViewZoomOut",
                                 "MenuViewZoomDefault"};
  return names;
}

// Without a LoadStore hook the caller gets an empty store, so reading from it yields the defaults
// passed with each key.
client::TIniStore LoadStore() { return DataHost().LoadStore ? DataHost().LoadStore() : client::TIniStore(); }

// Draws the SVG for a template and a colour into a 22 by 22 pixmap. The callers use template 0 for
// the back colour and 1 for the font colour, with the colour in blue-green-red order. If the SVG
// does not parse, the icon stays fully transparent instead of failing.
QIcon ColorGlyph(int iTemplate, std::uint32_t iColor) {
  const QByteArray svg = QByteArray::fromStdString(client::BuildColorIconSVG(iTemplate, iColor, false));
  QSvgRenderer renderer(svg);
  QPixmap p(22, 22);
  p.fill(Qt::transparent);
  if (renderer.isValid()) {
    QPainter painter(&p);
    renderer.render(&painter);
  }
  return QIcon(p);
}

// Windows colour values (blue-green-red) and the workbook's 0xRRGGBB.
std::uint32_t BookColor(std::uint32_t iBgr) { return ((iBgr & 0xFF) << 16) | (iBgr & 0xFF00) | ((iBgr >> 16) & 0xFF); }

// The cells on the clipboard: a header with the copied area, then one line a cell (row and
// column within the area, what is typed to make it, then its style).
const char* const kCellsMime = "application/x-zelq-cells";

// Gives the text that, entered through SetInput, makes the cell again. Copy puts it on the
// clipboard and Sort uses it to rewrite rows, so it has to keep the kind of the value and not just
// its looks. Numbers go through RoundTripText and not through the cell's format.
QString CellInput(const TWorkbook& iBook, int iSheet, int iRow, int iColumn) {
  if (iBook.HasFormula(iSheet, iRow, iColumn)) return QString::fromStdString(iBook.FormulaText(iSheet, iRow, iColumn));
  const TValue v = iBook.Value(iSheet, iRow, iColumn);
  if (v.IsNumber()) return QString::fromStdString(RoundTripText(v.Number()));
  if (v.IsText()) {
    // The text is typed into an empty workbook to see what becomes of it. If it comes back as the
    // same text it needs no mark; if typing 12 would make a number of the text 12, the result is
    // '12. A text that itself begins with an apostrophe gets a second one, because the first would
    // be taken as the mark.
    TWorkbook probe;
    probe.AddSheet("S");
    probe.SetInput(0, 0, 0, v.Text());
    return probe.Value(0, 0, 0) == v && !v.Text().starts_with('\'') ? QString::fromStdString(v.Text())
                                                                    : "'" + QString::fromStdString(v.Text());
  }
  return QString::fromStdString(v.ToText());
}

// Writes a style as 17 tab-separated fields: nine single ones, then border and border colour for
// four sides. StyleOf reads them by position, so a field that is added, dropped or moved here must
// be changed there as well.
QString StyleFields(const TStyle& s) {
  // Tabs inside the format or the font name would shift the fields behind them, so they become
  // spaces. The five switches share one number, one bit each: bold and underline together give 1 +
  // 4 = 5.
  QStringList f{QString::fromStdString(s.Format).replace('\t', ' '),
                QString::fromStdString(s.FontName).replace('\t', ' '),
                QString::number(s.FontSize),
                QString::number(int(s.Bold) | int(s.Italic) << 1 | int(s.Underline) << 2 | int(s.StrikeOut) << 3 |
                                int(s.WrapText) << 4),
                QString::number(s.FontColor),
                QString::number(s.FillColor),
                QString::number(s.HorizontalAlign),
                QString::number(s.VerticalAlign),
                QString::number(s.Indent)};
  for (int i = 0; i < 4; ++i) f << QString::number(s.Borders[i]) << QString::number(s.BorderColors[i]);
  return f.join('\t');
}

// Reads back what StyleFields wrote, starting at iFrom. Paste passes 3, because a cell line has
// row, column and input in front of the style.
TStyle StyleOf(const QStringList& iFields, int iFrom) {
  TStyle s;
  // A field past the end reads as empty text, so a short line gives a usable style and not an
  // access out of range. Empty text turns into 0 for the numbers; fields where 0 would be a wrong
  // default are tested for emptiness below.
  auto at = [&](int i) { return iFrom + i < iFields.size() ? iFields[iFrom + i] : QString(); };
  s.Format = at(0).toStdString();
  s.FontName = at(1).toStdString();
  s.FontSize = at(2).toInt();
  const int flags = at(3).toInt();
  s.Bold = flags & 1, s.Italic = flags & 2, s.Underline = flags & 4, s.StrikeOut = flags & 8, s.WrapText = flags & 16;
  // Colours that are missing keep what a new TStyle has, since 0 would be a real colour, black.
  if (!at(4).isEmpty()) s.FontColor = at(4).toUInt();
  if (!at(5).isEmpty()) s.FillColor = at(5).toUInt();
  s.HorizontalAlign = std::uint8_t(at(6).toInt());
  // A missing field means 2, the bottom; 0 would put the text at the top.
  s.VerticalAlign = at(7).isEmpty() ? 2 : std::uint8_t(at(7).toInt());
  s.Indent = std::uint8_t(at(8).toInt());
  for (int i = 0; i < 4; ++i) {
    // Side i has its border in field 9 + 2i and its colour in the next one, so the last side (3)
    // uses fields 15 and 16.
    s.Borders[i] = std::uint8_t(at(9 + 2 * i).toInt());
    s.BorderColors[i] = at(10 + 2 * i).toUInt();
  }
  return s;
}

// The formula typed at iFrom as it reads when written at iTo: relative parts move.
QString MovedInput(const TWorkbook& iBook, int iSheet, const QString& iInput, TCell iFrom, TCell iTo) {
  if (!iInput.startsWith('=')) return iInput;
  TFormula formula;
  // Input that begins with an equals sign but does not parse is passed on as it was typed.
  if (!TFormula::Parse(iInput.toStdString(), iBook.Context(iSheet, iFrom), formula)) return iInput;
  // The shift is the distance from iFrom to iTo, and the text is made in the context of iTo. A
  // formula =A1 moved from row 0 to row 3 is shifted by 3 rows and reads =A4. Callers must
  // therefore pass the place the text was written for, not the place it is read from now.
  return QString::fromStdString(
      formula.Shifted(iTo.Row - iFrom.Row, iTo.Column - iFrom.Column).Text(iBook.Context(iSheet, iTo)));
}

}  // namespace

// One entry of the bars: under which menu, its name, caption and key; "m" opens a submenu, "s"
// is a captioned separator, "c" a check item.
struct TEditorSpreadSheetForm::TRow {
  // Empty for a menu of the menu bar. Otherwise it must name an "m" row further up in the table or
  // one of the tool bar's pop-ups, because BuildMenus finds the parent in a single pass.
  const char* Menu;
  const char* Name;
  const char* Caption;
  const char* Key = "";
  // The plain command, which is what a row is when it gives no kind.
  char Kind = 'a';
};

// Builds the window without a workbook; LoadSpreadSheet has to follow before it is shown, as the
// handlers use FSpreadSheet and FView. The order inside counts: the pop-ups exist before
// BuildMenus fills them, BuildToolBar takes over actions that BuildMenus made, and LoadSettings
// comes last because it sets icons on the finished actions.
TEditorSpreadSheetForm::TEditorSpreadSheetForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorSpreadSheetForm");
  setWindowTitle(LnStr("Spreadsheet"));
  resize(1000, 680);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BarSpreadSheet = widgets::Named(new QMenuBar, "BarSpreadSheet");
  BarSpreadSheet->setWindowTitle(LnStr("Spreadsheet"));
  // Keeps the menu bar inside the window on platforms that would move it to the top of the screen.
  BarSpreadSheet->setNativeMenuBar(false);
  BarIcons = widgets::Named(new QToolBar, "BarIcons");
  BarIcons->setWindowTitle(LnStr("Icons"));
  BarIcons->setIconSize(QSize(20, 20));
  layout->addWidget(BarSpreadSheet);
  layout->addWidget(BarIcons);

  auto* line = new QHBoxLayout;
  line->setContentsMargins(4, 3, 4, 3);
  EditCell = widgets::Named(new QLineEdit, "EditCell");
  ButtonEditCancel = widgets::Named(new QPushButton(LnStr("Cancel")), "ButtonEditCancel");
  ButtonEditOK = widgets::Named(new QPushButton(LnStr("OK")), "ButtonEditOK");
  ButtonEditFunctions = widgets::Named(new QPushButton(LnStr("Function")), "ButtonEditFunctions");
  ButtonEditLink = widgets::Named(new QPushButton(LnStr("Link")), "ButtonEditLink");
  for (QPushButton* b : {ButtonEditCancel, ButtonEditOK, ButtonEditFunctions, ButtonEditLink}) {
    // In a dialog an auto-default button answers the Enter key, which here belongs to the formula
    // line. Without a focus policy a click leaves the focus in EditCell, so its cursor and
    // selection are still there when the handler uses them.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
  }
  line->addWidget(ButtonEditCancel);
  line->addWidget(ButtonEditOK);
  line->addWidget(ButtonEditFunctions);
  line->addWidget(ButtonEditLink);
  line->addWidget(EditCell, 1);
  layout->addLayout(line);
  // Editing has no start button: eventFilter sees focus, presses and keys on the line and calls
  // SetEditMode from there.
  EditCell->installEventFilter(this);
  connect(ButtonEditOK, &QPushButton::clicked, this, [this] { CommitEditLine(true); });
  connect(ButtonEditCancel, &QPushButton::clicked, this, [this] { SetEditMode(false, true); });
  connect(ButtonEditFunctions, &QPushButton::clicked, this, [this] { InsertFromDialog(false); });
  connect(ButtonEditLink, &QPushButton::clicked, this, [this] { InsertFromDialog(true); });
  // Carries typed text to the label over the edited cell. RefreshEditLine blocks this signal when
  // it fills the line itself.
  connect(EditCell, &QLineEdit::textChanged, this, [this] { UpdateEditOverlay(); });

  FHistory = new QUndoStack(this);
  // Each step holds the text of the whole workbook twice, so the limit also bounds memory: at most
  // 200 such texts.
  FHistory->setUndoLimit(100);
  PopupCells = widgets::Named(new QMenu(this), "PopupCells");
  PopupSheet = widgets::Named(new QMenu(this), "PopupSheet");
  PopupContainer = widgets::Named(new QMenu(this), "PopupContainer");
  PopupBorder = widgets::Named(new QMenu(this), "PopupBorder");
  PopupBackColor = widgets::Named(new QMenu(this), "PopupBackColor");
  PopupFontColor = widgets::Named(new QMenu(this), "PopupFontColor");
  PopupNumber = widgets::Named(new QMenu(this), "PopupNumber");
  PopupAuto = widgets::Named(new QMenu(this), "PopupAuto");

  // Works out from a sample how the system's locale writes money. The result is 0 or 1 for the
  // symbol before or after the number, plus 2 if a blank stands between. "$1.00" starts with the
  // symbol and goes on with a digit, which gives 0; "1,00 €" ends with it after a blank, which
  // gives 1 + 2 = 3. ApplyNumberItem hands the number to se::CurrencyFormat.
  const QLocale locale;
  CurrencySymbol = locale.currencySymbol();
  const QString sample = locale.toCurrencyString(1.0);
  const bool before = sample.startsWith(CurrencySymbol);
  const bool blank = before ? sample.mid(CurrencySymbol.size(), 1).trimmed().isEmpty()
                            : sample.mid(sample.size() - CurrencySymbol.size() - 1, 1).trimmed().isEmpty();
  CurrencyFormat = (before ? 0 : 1) + (blank ? 2 : 0);

  BuildCommands();
  BuildMenus();
  BuildToolBar();

  StatusBar = widgets::Named(new QStatusBar, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  ButtonClose = widgets::Named(new QPushButton(LnStr("Close")), "ButtonClose");
  ButtonClose->setAutoDefault(false);
  StatusBar->addPermanentWidget(ButtonClose);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(new QWidget, 1);  // the working copy's place, filled by LoadSpreadSheet
  layout->addWidget(StatusBar);

  // These two belong to a focused picture, and there is none at the start. UpdateContainerMode
  // switches them, and SetEditMode leaves them alone.
  Action("MenuFormatObject")->setEnabled(false);
  Action("MenuFormatLayout")->setEnabled(false);
  LoadSettings();
  inspector::PlaceForm(*this, false);
}

TEditorSpreadSheetForm::~TEditorSpreadSheetForm() {
  // The view goes before the copy whose workbook it shows, unwatched while it goes.
  sheetview::TSheetView* view = FView;
  // With FView null, eventFilter, SelectionChanged and RefreshEditLine return at once, so events
  // and signals sent during the deletion do not reach a half-destroyed view or workbook.
  FView = nullptr;
  EditCell->removeEventFilter(this);
  delete view;
  delete FSpreadSheet;
}

// An unknown name gives nullptr. RepeatButton and LoadSettings rely on that to test names; the
// other callers pass names that were built in.
QAction* TEditorSpreadSheetForm::Action(const QString& iName) const { return FActions.value(iName); }

// Fills FHandlers from name to function. Nothing is connected here: the action made by MakeAction
// looks its handler up when it is triggered, which is why this can run before the actions exist.
void TEditorSpreadSheetForm::BuildCommands() {
  auto& h = FHandlers;
  // Both helpers look up the workbook and the sheet when a command runs. Taking a reference here
  // would fail, as FSpreadSheet and FView are set later by LoadSpreadSheet.
  auto book = [this]() -> TWorkbook& { return FSpreadSheet->Book(); };
  auto sheet = [this] { return FView->ActiveSheet(); };
  h["MenuFilePrint"] = [this] { Print(); };
  h["MenuFileImport"] = [this] {
    CommitEditLine(true);
    QFileDialog dialog(this, LnStr("Import"), {}, LnStr("Spreadsheets") + " (*.xlsx *.xltx *.ods *.csv *.xls *.xlt)");
    dialog.setObjectName("OpenDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().front();
    // Keeps the sheet and selection signals of the view from writing into the options or the
    // formula line while the workbook is being replaced.
    FUpdate = true;
    // A file that cannot be read leaves the workbook as it was (the copy says why).
    Run(
        LnStr("Import"), [&, this] { FSpreadSheet->Import(file); }, false);
    FUpdate = false;
    // The index pointed into the pictures of the former sheet and says nothing about the imported
    // one, so picture mode ends.
    FContainer = -1;
    UpdateContainerMode(-1);
    RefreshEditLine();
  };
  h["MenuFileExport"] = [this] {
    CommitEditLine(true);
    FSpreadSheet->ExportWithDialog();
  };
  h["MenuEditUndo"] = [this] {
    CommitEditLine(true);
    FHistory->undo();
    RefreshEditLine();
    // The step may have removed or brought back pictures, so the focused index is tested against
    // the present list.
    CheckContainerMode();
  };
  h["MenuEditRedo"] = [this] {
    CommitEditLine(true);
    FHistory->redo();
    RefreshEditLine();
    CheckContainerMode();
  };
  h["MenuEditCut"] = [this] { Copy(true); };
  h["MenuEditCopy"] = [this] { Copy(false); };
  h["MenuEditPaste"] = [this] { Paste(0); };
  h["MenuEditPasteValues"] = [this] { Paste(1); };
  h["MenuEditPasteFormats"] = [this] { Paste(2); };
  h["MenuEditPasteNumberFormats"] = [this] { Paste(3); };
  h["MenuEditClearContents"] = [this] { ClearContents(); };
  h["MenuEditClearAll"] = [this] { ClearAll(false); };
  h["MenuEditClearFormats"] = [this] { ClearAll(true); };
  // Focuses the first cell and extends to the last possible one. Commands that work cell by cell
  // cut such an area to the used range first, so this does not make them walk the whole sheet.
  h["MenuEditSelectAll"] = [this] {
    CommitEditLine(true);
    FView->Focus(0, 0);
    FView->ExtendTo(kLastRow, kLastColumn);
  };
  h["MenuEditFindReplace"] = [this] { FindReplace(); };
  h["MenuEditConvert"] = [this, book, sheet] {
    Run(LnStr("Convert to values"), [=, this] { se::ConvertToValues(book(), sheet(), FView->Selection()); });
  };
  h["MenuEditCell"] = [this] {
    // Drops a selection but leaves the cursor where it is. The focus that follows starts the
    // editing through eventFilter.
    EditCell->setSelection(EditCell->cursorPosition(), 0);
    EditCell->setFocus();
  };
  h["MenuInsertCells"] = [this] { InsertDeleteCells(true, 0); };
  h["MenuInsertRows"] = [this] { InsertDeleteCells(true, 1); };
  h["MenuInsertColumns"] = [this] { InsertDeleteCells(true, 2); };
  h["MenuInsertComment"] = [this] { InsertComment(); };
  h["MenuInsertHyperlink"] = [this] { InsertHyperlink(); };
  h["MenuInsertPicture"] = [this] { InsertPicture(); };
  h["MenuInsertSheet"] = [this] { InsertSheet(); };
  h["MenuDeleteCells"] = [this] { InsertDeleteCells(false, 0); };
  h["MenuDeleteRows"] = [this] { InsertDeleteCells(false, 1); };
  h["MenuDeleteColumns"] = [this] { InsertDeleteCells(false, 2); };
  h["MenuDeleteComment"] = [this, book, sheet] {
    Run(LnStr("Delete Comment"), [=, this] {
      auto& comments = book().Sheet(sheet()).Extras.Comments;
      // Comments are keyed by row and column. The loop goes on from the iterator that erase
      // returns, since the erased one is no longer valid.
      for (const TArea& a : FView->Selection())
        for (auto it = comments.begin(); it != comments.end();)
          it = a.Contains(it->first.first, it->first.second) ? comments.erase(it) : std::next(it);
    });
  };
  h["MenuDeleteSheet"] = [this] { DeleteSheet(); };
  // The dialog is filled from the copy and its choices go in through Apply inside Run, so pressing
  // OK is one undo step, however many cells it changes. Conditional formatting and the dialog for
  // more borders work the same way.
  h["MenuFormatCells"] = [this] {
    CommitEditLine(true);
    TEditorSpreadSheetFormatCellsForm dialog(this);
    dialog.LoadSpreadSheet(*FSpreadSheet);
    TStyle style;
    if (dialog.exec() == QDialog::Accepted)
      Run(LnStr("Format Cells"), [&dialog, this] { dialog.Apply(*FSpreadSheet); });
    RefreshFontControls();
  };
  h["MenuFormatConditional"] = [this] {
    CommitEditLine(true);
    TEditorSpreadSheetConditionalForm dialog(this);
    dialog.LoadSpreadSheet(*FSpreadSheet, FView);
    if (dialog.exec() == QDialog::Accepted)
      Run(LnStr("Conditional Formatting"), [&dialog, this] { dialog.Apply(*FSpreadSheet); });
  };
  h["MenuFormatRowsHeight"] = [this] { SizeDialog(true); };
  h["MenuFormatColumnsSize"] = [this] { SizeDialog(false); };
  h["MenuFormatRowsDefaultHeight"] = [this] { DefaultSize(true); };
  h["MenuFormatColumnsDefaultWidth"] = [this] { DefaultSize(false); };
  h["MenuFormatRowsAutoHeight"] = [this] { FitSizes(true); };
  h["MenuFormatColumnsAutoWidth"] = [this] { FitSizes(false); };
  h["MenuFormatRenameSheet"] = [this] { RenameSheet(false); };
  h["MenuFormatLayout"] = [this] { Layout(); };
  // Hides or shows the rows or columns of the selected areas in one step. Areas are cut to the
  // used range, and one wholly outside it is skipped, so a whole selected column does not touch
  // each possible row.
  auto rowsColumns = [this, book, sheet](bool iRows, bool iHidden) {
    Run(iRows ? LnStr(iHidden ? "Hide Rows" : "Show Rows") : LnStr(iHidden ? "Hide Columns" : "Show Columns"),
        [=, this] {
          TSheet& s = book().Sheet(sheet());
          for (const TArea& whole : FView->Selection()) {
            const auto a = se::LimitAreaToUsedRange(s, whole);
            if (!a) continue;
            if (iRows)
              for (int r = a->Top; r <= a->Bottom; ++r) s.Rows().SetHidden(r, iHidden);
            else
              for (int c = a->Left; c <= a->Right; ++c) s.Columns().SetHidden(c, iHidden);
          }
        });
  };
  h["MenuVisibleHideRows"] = [=] { rowsColumns(true, true); };
  h["MenuVisibleShowRows"] = [=] { rowsColumns(true, false); };
  h["MenuVisibleHideColumns"] = [=] { rowsColumns(false, true); };
  h["MenuVisibleShowColumns"] = [=] { rowsColumns(false, false); };
  h["MenuVisibleHideSheet"] = [this, book, sheet] {
    int shown = 0;
    for (int i = 0; i < book().SheetCount(); ++i) shown += !book().Sheet(i).Hidden;
    // The last sheet in sight cannot be hidden, since the view would have none left to show.
    if (shown < 2) return;
    Run(LnStr("Hide Sheet"), [=, this] {
      const int hidden = sheet();
      book().Sheet(hidden).Hidden = true;
      // The hidden sheet was the active one, so the first sheet still shown takes its place. Only
      // the option is set; AfterChange sees the difference and moves the view.
      for (int i = 0; i < book().SheetCount(); ++i)
        if (!book().Sheet(i).Hidden) {
          book().Extras.Options.Active = i;
          break;
        }
    });
  };
  h["MenuVisibleShowSheet"] = [this] { ShowSheet(); };
  h["MenuMergeAndCenter"] = [this] { Merge(0); };
  h["MenuMergeAcross"] = [this] { Merge(1); };
  h["MenuMergeCells"] = [this] { Merge(2); };
  h["MenuMergeSplit"] = [this] { Merge(3); };
  h["MenuFillDown"] = [this] { Fill(se::fdDown); };
  h["MenuFillRight"] = [this] { Fill(se::fdRight); };
  h["MenuFillUp"] = [this] { Fill(se::fdUp); };
  h["MenuFillLeft"] = [this] { Fill(se::fdLeft); };
  h["MenuDataSortAscending"] = [this] { Sort(true); };
  h["MenuDataSortDescending"] = [this] { Sort(false); };
  h["MenuDataGroupRows"] = [this] { Group(true, true); };
  h["MenuDataUngroupRows"] = [this] { Group(true, false); };
  h["MenuDataGroupColumns"] = [this] { Group(false, true); };
  h["MenuDataUngroupColumns"] = [this] { Group(false, false); };
  h["MenuFormulasNewDefinedName"] = [this] { NewName(); };
  h["MenuFormualsManageDefinedNames"] = [this] { ManageNames(); };
  // Switching it on recalculates at once, because changes made meanwhile left results behind. It
  // does not go through Run and makes no undo step, and the restore function of Run keeps the
  // present setting too.
  h["MenuFormulasAutomaticCalculation"] = [this, book] {
    book().AutoCalc = !book().AutoCalc;
    if (book().AutoCalc) book().Recalculate();
    FView->viewport()->update();
  };
  h["MenuFormualsRecalc"] = [this] { Recalc(); };
  h["MenuFreezeRowColumn"] = [this] { Freeze(0); };
  h["MenuFreezeRow"] = [this] { Freeze(1); };
  h["MenuFreezeColumn"] = [this] { Freeze(2); };
  h["MenuFreezeDelete"] = [this] { Freeze(3); };
  for (const char* option :
       {"MenuViewHeaders", "MenuViewGridLines", "MenuViewHorizontalScrollBar", "MenuViewVerticalScrollBar",
        "MenuViewSheets", "MenuViewZeroValues", "MenuViewShowFormulas", "MenuViewR1C1"})
    h[option] = [this, name = QString(option)] { ToggleOption(name); };
  // Step 0 means back to 100; any other step is added and kept between 10 and 400, so 395 and one
  // step in gives 400. It is set directly, without an undo step of its own.
  auto zoom = [this, book, sheet](int iStep) {
    int& z = book().Sheet(sheet()).Extras.Zoom;
    z = iStep == 0 ? 100 : std::clamp(z + iStep, 10, 400);
    FView->SetZoom(z);
  };
  h["MenuViewZoomIn"] = [=] { zoom(10); };
  h["MenuViewZoomOut"] = [=] { zoom(-10); };
  h["MenuViewZoomDefault"] = [=] { zoom(0); };

  h["MenuFontIncrease"] = [this] {
    // A font size of 0 stands for the default, counted as 11 here, so the first increase gives 12
    // and the first decrease 10. The limits are 1 and 256.
    ChangeFont([](TStyle& s) { s.FontSize = std::min(256, (s.FontSize > 0 ? s.FontSize : 11) + 1); });
  };
  h["MenuFontDecrease"] = [this] {
    ChangeFont([](TStyle& s) { s.FontSize = std::max(1, (s.FontSize > 0 ? s.FontSize : 11) - 1); });
  };
  // The toggles follow the focused cell: all cells get the opposite of its state.
  auto toggle = [this, book, sheet](bool TStyle::*iMember) {
    const TCell f = FView->Focused();
    // A cell that is not stored has no style of its own and counts as style 0, the workbook's
    // default.
    const TCellData* d = book().Sheet(sheet()).Find(f.Row, f.Column);
    const bool on = !(book().Styles().At(d ? d->Style : 0).*iMember);
    ChangeFont([=](TStyle& s) { s.*iMember = on; });
  };
  h["MenuFontBold"] = [=] { toggle(&TStyle::Bold); };
  h["MenuFontItalic"] = [=] { toggle(&TStyle::Italic); };
  h["MenuFontUnderline"] = [=] { toggle(&TStyle::Underline); };
  h["MenuFontStrikeout"] = [=] { toggle(&TStyle::StrikeOut); };
  h["MenuTextWrap"] = [=] { toggle(&TStyle::WrapText); };
  // The numbers are the workbook's codes for alignment, and 0, which no item sets, is the fourth
  // horizontal state. UpdateEditOverlay reads the same codes for both directions, so a change has
  // to be made in both places.
  const std::vector<std::pair<const char*, int>> horizontal{
      {"MenuFontHorzLeft", 1}, {"MenuFontHorzCenter", 2}, {"MenuFontHorzRight", 3}};
  for (const auto& [name, align] : horizontal)
    h[name] = [this, a = align] { ChangeFont([a](TStyle& s) { s.HorizontalAlign = std::uint8_t(a); }); };
  const std::vector<std::pair<const char*, int>> vertical{
      {"MenuFontVertTop", 0}, {"MenuFontVertCenter", 1}, {"MenuFontVertBottom", 2}};
  for (const auto& [name, align] : vertical)
    h[name] = [this, a = align] { ChangeFont([a](TStyle& s) { s.VerticalAlign = std::uint8_t(a); }); };
  // The indent stays between 0 and 15 in both directions, so a further press at either end changes
  // nothing.
  h["MenuTextDecreaseIndent"] = [this] { ChangeFont([](TStyle& s) { s.Indent = s.Indent > 0 ? s.Indent - 1 : 0; }); };
  h["MenuTextIncreaseIndent"] = [this] { ChangeFont([](TStyle& s) { s.Indent = std::min(15, s.Indent + 1); }); };
  for (const char* border :
       {"MenuBorderNone", "MenuBorderOutside", "MenuBorderAll", "MenuBorderTop", "MenuBorderBottom", "MenuBorderLeft",
        "MenuBorderRight", "MenuBorderTopBottom", "MenuBorderBottomDouble"})
    h[border] = [this, name = QString(border)] { ApplyBorder(name); };
  h["MenuBorder"] = [this] { RepeatButton(FBorderButton, "MenuBorder"); };
  h["MenuBorderMore"] = [this] {
    CommitEditLine(true);
    TEditorSpreadSheetBordersForm dialog(this);
    dialog.LoadSpreadSheet(*FSpreadSheet);
    if (dialog.exec() != QDialog::Accepted) return;
    // Apply tells whether the area was accepted. The message waits until Run has finished, so the
    // view is up to date when the box opens.
    bool ok = true;
    Run(LnStr("More Borders"), [&dialog, &ok, this] { ok = dialog.Apply(*FSpreadSheet); });
    if (!ok) ShowInfo(LnStr("The selected area is too big."));
  };
  h["MenuBackColor"] = [this] { ApplyColor(true, FBackColor); };
  h["MenuFontColor"] = [this] { ApplyColor(false, FFontColor); };
  h["MenuColorTheme"] = [this] { EditThemeColors(); };
  for (const char* item :
       {"MenuNumberDefault", "MenuNumberDecimal0", "MenuNumberDecimal1", "MenuNumberDecimal2", "MenuNumberPercent0",
        "MenuNumberPercent1", "MenuNumberPercent2", "MenuNumberCurrency0", "MenuNumberCurrency1", "MenuNumberCurrency2",
        "MenuNumberText", "MenuNumberDate", "MenuNumberTime", "MenuNumberCustom"})
    h[item] = [this, name = QString(item)] { ApplyNumberItem(name); };
  h["MenuNumber"] = [this] { RepeatButton(FNumberButton, "MenuNumber"); };
  // MenuAuto is the button itself and has the caption SUM, so a press on it inserts SUM, as the
  // first item of its menu does.
  for (const char* item : {"MenuAuto", "MenuAutoSum", "MenuAutoAverage", "MenuAutoCount", "MenuAutoMin", "MenuAutoMax"})
    h[item] = [this, name = QString(item)] {
      // The item's caption is the function's name (English in every language).
      QString function = Action(name)->text().remove('&');
      InsertAutoFunction(function);
    };
}

// Turns the table into menus and actions in one pass; the order of the rows is the order on the
// screen. Rows under PopupBorder, PopupNumber and PopupAuto fill the tool bar's drop-downs.
// Afterwards the context menus are put together from actions that already exist.
void TEditorSpreadSheetForm::BuildMenus() {
  static const std::vector<TRow> rows{
      {"", "MenuFile", "File", "", 'm'},
      {"MenuFile", "MenuFilePrint", "Print", "Ctrl+P"},
      {"MenuFile", "MenuFileImport", "Import"},
      {"MenuFile", "MenuFileExport", "Export"},
      {"", "MenuEdit", "Edit", "", 'm'},
      {"MenuEdit", "MenuEditUndo", "Undo", "Ctrl+Z"},
      {"MenuEdit", "MenuEditRedo", "Redo", "Ctrl+Y"},
      {"MenuEdit", "MenuEditCut", "Cut", "Ctrl+X"},
      {"MenuEdit", "MenuEditCopy", "Copy", "Ctrl+C"},
      {"MenuEdit", "MenuEditPaste", "Paste", "Ctrl+V"},
      {"MenuEdit", "MenuEditPasteSpecial", "Paste Special", "", 'm'},
      {"MenuEditPasteSpecial", "MenuEditPasteValues", "Values"},
      {"MenuEditPasteSpecial", "MenuEditPasteFormats", "Formats"},
      {"MenuEditPasteSpecial", "MenuEditPasteNumberFormats", "Number Formats"},
      {"MenuEdit", "MenuEditClearContents", "Clear Contents", "Del"},
      {"MenuEdit", "MenuEditClearSpecial", "Clear Special", "", 'm'},
      {"MenuEditClearSpecial", "MenuEditClearAll", "All"},
      {"MenuEditClearSpecial", "MenuEditClearFormats", "Formats"},
      {"MenuEdit", "MenuEditSelectAll", "Select All"},
      {"MenuEdit", "MenuEditFindReplace", "Find and Replace", "Ctrl+F"},
      {"MenuEdit", "MenuEditConvert", "Convert to values"},
      {"MenuEdit", "MenuEditCell", "Edit Cell", "F2"},
      {"", "MenuInsert", "Insert", "", 'm'},
      {"MenuInsert", "MenuInsertCells", "Insert Cells", "Ctrl+="},
      {"MenuInsert", "MenuInsertRows", "Insert Rows"},
      {"MenuInsert", "MenuInsertColumns", "Insert Columns"},
      {"MenuInsert", "MenuInsertComment", "Insert Comment"},
      {"MenuInsert", "MenuInsertHyperlink", "Insert Hyperlink"},
      {"MenuInsert", "MenuInsertPicture", "Insert Picture"},
      {"MenuInsert", "MenuInsertSheet", "Insert Sheet"},
      {"", "MenuDelete", "Delete", "", 'm'},
      {"MenuDelete", "MenuDeleteCells", "Delete Cells", "Ctrl+/"},
      {"MenuDelete", "MenuDeleteRows", "Delete Rows"},
      {"MenuDelete", "MenuDeleteColumns", "Delete Columns"},
      {"MenuDelete", "MenuDeleteComment", "Delete Comment"},
      {"MenuDelete", "MenuDeleteSheet", "Delete Sheet"},
      {"", "MenuFormat", "Format", "", 'm'},
      {"MenuFormat", "MenuFormatCells", "Format Cells"},
      {"MenuFormat", "MenuFormatConditional", "Conditional Formatting"},
      {"MenuFormat", "MenuFormatSize", "Size", "", 's'},
      {"MenuFormat", "MenuFormatRowsHeight", "Row Height"},
      {"MenuFormat", "MenuFormatRowsAutoHeight", "Automatic Row Height"},
      {"MenuFormat", "MenuFormatRowsDefaultHeight", "Default Row Height"},
      {"MenuFormat", "MenuFormatColumnsSize", "Column Width"},
      {"MenuFormat", "MenuFormatColumnsAutoWidth", "Automatic Column Width"},
      {"MenuFormat", "MenuFormatColumnsDefaultWidth", "Default Column Width"},
      {"MenuFormat", "MenuFormatObject", "Object", "", 's'},
      {"MenuFormat", "MenuFormatLayout", "Layout"},
      {"MenuFormat", "MenuFormatName", "Name", "", 's'},
      {"MenuFormat", "MenuFormatRenameSheet", "Rename Sheet"},
      {"", "MenuVisible", "Visibility", "", 'm'},
      {"MenuVisible", "MenuVisibleHideRows", "Hide Rows"},
      {"MenuVisible", "MenuVisibleShowRows", "Show Rows"},
      {"MenuVisible", "MenuVisibleHideColumns", "Hide Columns"},
      {"MenuVisible", "MenuVisibleShowColumns", "Show Columns"},
      {"MenuVisible", "MenuVisibleHideSheet", "Hide Sheet"},
      {"MenuVisible", "MenuVisibleShowSheet", "Show Sheet"},
      {"", "MenuMerge", "Merge", "", 'm'},
      {"MenuMerge", "MenuMergeAndCenter", "Merge and Center"},
      {"MenuMerge", "MenuMergeAcross", "Merge Across Columns"},
      {"MenuMerge", "MenuMergeCells", "Merge Cells"},
      {"MenuMerge", "MenuMergeSplit", "Split Cells"},
      {"", "MenuFill", "Fill", "", 'm'},
      {"MenuFill", "MenuFillDown", "Fill Down", "Ctrl+D"},
      {"MenuFill", "MenuFillRight", "Fill Right", "Ctrl+R"},
      {"MenuFill", "MenuFillUp", "Fill Up"},
      {"MenuFill", "MenuFillLeft", "Fill Left"},
      {"", "MenuData", "Data", "", 'm'},
      {"MenuData", "MenuDataSort", "Sort", "", 's'},
      {"MenuData", "MenuDataSortAscending", "Sort Ascending"},
      {"MenuData", "MenuDataSortDescending", "Sort Descending"},
      {"MenuData", "MenuDataGroup", "Groups", "", 's'},
      {"MenuData", "MenuDataGroupRows", "Group Rows"},
      {"MenuData", "MenuDataUngroupRows", "Ungroup Rows"},
      {"MenuData", "MenuDataGroupColumns", "Group Columns"},
      {"MenuData", "MenuDataUngroupColumns", "Ungroup Columns"},
      {"", "MenuFormulas", "Formulas", "", 'm'},
      {"MenuFormulas", "MenuFomulasDefinedNames", "Defined Names", "", 's'},
      {"MenuFormulas", "MenuFormulasNewDefinedName", "New Name"},
      {"MenuFormulas", "MenuFormualsManageDefinedNames", "Manage Names"},
      {"MenuFormulas", "MenuFormulasCalculation", "Calculation", "", 's'},
      {"MenuFormulas", "MenuFormulasAutomaticCalculation", "Automatic Calculation", "", 'c'},
      {"MenuFormulas", "MenuFormualsRecalc", "Recalc", "F5"},
      {"", "MenuFreeze", "Freeze", "", 'm'},
      {"MenuFreeze", "MenuFreezeRowColumn", "Freeze Row and Column"},
      {"MenuFreeze", "MenuFreezeRow", "Freeze Row"},
      {"MenuFreeze", "MenuFreezeColumn", "Freeze Column"},
      {"MenuFreeze", "MenuFreezeDelete", "Delete Freeze"},
      {"", "MenuView", "View", "", 'm'},
      {"MenuView", "MenuViewHeaders", "Headers", "", 'c'},
      {"MenuView", "MenuViewGridLines", "Grid Lines", "", 'c'},
      {"MenuView", "MenuViewHorizontalScrollBar", "Horizontal Scrollbar", "", 'c'},
      {"MenuView", "MenuViewVerticalScrollBar", "Vertical Scrollbar", "", 'c'},
      {"MenuView", "MenuViewSheets", "Sheets", "", 'c'},
      {"MenuView", "MenuViewZeroValues", "Null Values", "", 'c'},
      {"MenuView", "MenuViewShowFormulas", "Show Formulas", "", 'c'},
      {"MenuView", "MenuViewR1C1", "R1C1", "", 'c'},
      {"MenuView", "MenuViewZoom", "Zoom", "", 's'},
      {"MenuView", "MenuViewZoomIn", "Zoom In"},
      {"MenuView", "MenuViewZoomOut", "Zoom Out"},
      {"MenuView", "MenuViewZoomDefault", "Default 100%"},
      // The tool bar's drop-downs.
      {"PopupBorder", "MenuBorderNone", "None", "F7"},
      {"PopupBorder", "MenuBorderOutside", "Outside", "F8"},
      {"PopupBorder", "MenuBorderAll", "All"},
      {"PopupBorder", "MenuBorderTop", "Top"},
      {"PopupBorder", "MenuBorderBottom", "Bottom"},
      {"PopupBorder", "MenuBorderLeft", "Left"},
      {"PopupBorder", "MenuBorderRight", "Right"},
      {"PopupBorder", "MenuBorderTopBottom", "Top and Bottom"},
      {"PopupBorder", "MenuBorderBottomDouble", "Bottom Double"},
      {"PopupBorder", "MenuBorderMore", "More Borders"},
      {"PopupNumber", "MenuNumberDefault", "Default"},
      {"PopupNumber", "MenuNumberDecimal0", "Number [0]"},
      {"PopupNumber", "MenuNumberDecimal1", "Number [1]"},
      {"PopupNumber", "MenuNumberDecimal2", "Number [2]"},
      {"PopupNumber", "MenuNumberPercent0", "Percent [0]"},
      {"PopupNumber", "MenuNumberPercent1", "Percent [1]"},
      {"PopupNumber", "MenuNumberPercent2", "Percent [2]"},
      {"PopupNumber", "MenuNumberCurrency0", "Currency [0]"},
      {"PopupNumber", "MenuNumberCurrency1", "Currency [1]"},
      {"PopupNumber", "MenuNumberCurrency2", "Currency [2]"},
      {"PopupNumber", "MenuNumberText", "Text"},
      {"PopupNumber", "MenuNumberDate", "Date"},
      {"PopupNumber", "MenuNumberTime", "Time"},
      {"PopupNumber", "MenuNumberCustom", "Custom"},
      {"PopupAuto", "MenuAutoSum", "SUM"},
      {"PopupAuto", "MenuAutoAverage", "AVERAGE"},
      {"PopupAuto", "MenuAutoCount", "COUNT"},
      {"PopupAuto", "MenuAutoMin", "MIN"},
      {"PopupAuto", "MenuAutoMax", "MAX"},
  };
  // Starts with the three pop-ups the table names as parents; each "m" row adds its own menu for
  // the rows below it.
  QHash<QString, QMenu*> menus{{"PopupBorder", PopupBorder}, {"PopupNumber", PopupNumber}, {"PopupAuto", PopupAuto}};
  for (const TRow& row : rows) {
    if (row.Kind == 'm') {
      // The menu gets the row's name with "Menu" added, and its action the plain name. That action
      // goes into FActions, so whole menus can be disabled like commands while the line is edited.
      auto* menu = widgets::Named(new QMenu(LnStr(row.Caption), this), QString(row.Name) + "Menu");
      QAction* a = menu->menuAction();
      a->setObjectName(row.Name);
      FActions.insert(row.Name, a);
      menus.insert(row.Name, menu);
      if (*row.Menu)
        menus.value(row.Menu)->addMenu(menu);
      else
        BarSpreadSheet->addMenu(menu);
      continue;
    }
    QMenu* parent = menus.value(row.Menu);
    if (row.Kind == 's') {
      QAction* section = parent->addSection(LnStr(row.Caption));
      section->setObjectName(row.Name);
      FActions.insert(row.Name, section);
      continue;
    }
    parent->addAction(MakeAction(row));
  }
  // The check marks are read from the workbook when the menu opens, because undo or an import can
  // change the options behind the menu's back. setChecked does not emit triggered, so this does
  // not run the toggling handler.
  connect(menus.value("MenuFormulas"), &QMenu::aboutToShow, this,
          [this] { Action("MenuFormulasAutomaticCalculation")->setChecked(FSpreadSheet->Book().AutoCalc); });
  connect(menus.value("MenuView"), &QMenu::aboutToShow, this, [this] {
    const TBookOptions& o = FSpreadSheet->Book().Extras.Options;
    Action("MenuViewHeaders")->setChecked(o.Headers);
    Action("MenuViewGridLines")->setChecked(o.GridLines);
    Action("MenuViewHorizontalScrollBar")->setChecked(o.HorizontalScrollBar);
    Action("MenuViewVerticalScrollBar")->setChecked(o.VerticalScrollBar);
    Action("MenuViewSheets")->setChecked(o.Tabs);
    Action("MenuViewZeroValues")->setChecked(o.ZeroValues);
    Action("MenuViewShowFormulas")->setChecked(o.Formulas);
    Action("MenuViewR1C1")->setChecked(o.R1C1);
  });
  for (QMenu* m : menus) m->setToolTipsVisible(true);

  // The pop-ups reuse the items.
  auto fill = [this](QMenu* iMenu, const QStringList& iNames) {
    for (const QString& n : iNames) {
      if (n.startsWith('-')) {
        QAction* s = iMenu->addSection(LnStr(n.mid(1).section(':', 1)));
        s->setObjectName(n.mid(1).section(':', 0, 0));
      } else if (n.isEmpty()) {
        iMenu->addSeparator();
      } else {
        // It is the same QAction as in the menu bar, so its enabled state, text and icon agree in
        // both places without further work.
        iMenu->addAction(Action(n));
      }
    }
  };
  fill(PopupCells, {"-MenuPopupSeparatorEdit:Edit",
                    "MenuEditCut",
                    "MenuEditCopy",
                    "MenuEditPaste",
                    "MenuEditClearContents",
                    "-MenuPopupSeparatorCells:Cells",
                    "MenuFormatCells",
                    "MenuInsertCells",
                    "MenuDeleteCells",
                    "",
                    "MenuVisibleHideRows",
                    "MenuVisibleShowRows",
                    "MenuVisibleHideColumns",
                    "MenuVisibleShowColumns",
                    "",
                    "MenuMergeAndCenter",
                    "MenuMergeSplit",
                    "",
                    "MenuFillDown",
                    "MenuFillRight"});
  fill(PopupSheet, {"MenuInsertSheet", "MenuFormatRenameSheet", "MenuDeleteSheet", "", "MenuVisibleHideSheet",
                    "MenuVisibleShowSheet"});
  fill(PopupContainer, {"MenuFormatLayout", "", "MenuEditClearContents"});
}

// Makes an action that runs the handler of the same name and records it in FActions. iRow.Menu is
// not looked at: the caller adds the action to a menu or bar. A name without a handler does
// nothing when triggered.
QAction* TEditorSpreadSheetForm::MakeAction(const TRow& iRow) {
  auto* a = new QAction(LnStr(iRow.Caption), this);
  a->setObjectName(iRow.Name);
  if (*iRow.Key) {
    a->setShortcut(QKeySequence(QString::fromLatin1(iRow.Key)));
    // With this context a shortcut works while the focus is in the form or one of its children,
    // and for that the action must be among the form's own, which addAction sees to.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  if (iRow.Kind == 'c') a->setCheckable(true);
  const QString name = iRow.Name;
  connect(a, &QAction::triggered, this, [this, name] {
    if (FHandlers.contains(name)) FHandlers.value(name)();
  });
  FActions.insert(name, a);
  return a;
}

// Builds the font boxes, the buttons with their drop-downs and the two colour galleries. The
// buttons for cell format and recalculation at the end are actions of BuildMenus, so that must
// have run.
void TEditorSpreadSheetForm::BuildToolBar() {
  MenuFontName = widgets::Named(new QFontComboBox, "MenuFontName");
  MenuFontName->setMaximumWidth(170);
  MenuFontSize = widgets::Named(new QComboBox, "MenuFontSize");
  MenuFontSize->setEditable(true);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    MenuFontSize->addItem(QString::number(size));
  BarIcons->addWidget(MenuFontName);
  BarIcons->addWidget(MenuFontSize);
  connect(MenuFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& iFont) {
    // RefreshFontControls sets this box to show the selection's font; without the FUpdate test,
    // showing a font would apply it. The visibility test ignores signals from the time the window
    // is being built.
    if (FUpdate || !isVisible() || iFont.family().isEmpty()) return;
    const std::string name = iFont.family().toStdString();
    ChangeFont([name](TStyle& s) { s.FontName = name; });
  });
  connect(MenuFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (FUpdate || !isVisible() || MenuFontSize->currentText().isEmpty()) return;
    const int size = se::FontSizeOf(MenuFontSize->currentText());
    ChangeFont([size](TStyle& s) { s.FontSize = size; });
  });
  // Choosing from the list does not by itself finish the editing of the text field, so its signal
  // is sent by hand. A chosen and a typed size thus go through the same handler.
  connect(MenuFontSize, &QComboBox::activated, this, [this](int) { emit MenuFontSize->lineEdit()->editingFinished(); });
  auto add = [this](const char* iName, const char* iCaption) {
    QAction* a = MakeAction({"", iName, iCaption});
    BarIcons->addAction(a);
    // The item's button carries its name too, so its drop-down part can be pressed.
    if (QWidget* button = BarIcons->widgetForAction(a)) button->setObjectName(iName);
    return a;
  };
  // Splits the button in two: the main part triggers the action, the arrow opens the menu.
  auto dropDown = [this](QAction* iButton, QMenu* iMenu) {
    iButton->setMenu(iMenu);
    if (auto* b = qobject_cast<QToolButton*>(BarIcons->widgetForAction(iButton)))
      b->setPopupMode(QToolButton::MenuButtonPopup);
  };
  add("MenuFontIncrease", "Increase Font Size");
  add("MenuFontDecrease", "Decrease Font Size");
  BarIcons->addSeparator();
  for (auto [name, caption] : {std::pair{"MenuFontBold", "Bold"},
                               {"MenuFontItalic", "Italic"},
                               {"MenuFontUnderline", "Underline"},
                               {"MenuFontStrikeout", "Strikeout"}})
    add(name, caption);
  BarIcons->addSeparator();
  add("MenuFontHorzLeft", "Left");
  add("MenuFontHorzCenter", "Center");
  add("MenuFontHorzRight", "Right");
  BarIcons->addSeparator();
  add("MenuFontVertTop", "Top");
  add("MenuFontVertCenter", "Middle");
  add("MenuFontVertBottom", "Bottom");
  BarIcons->addSeparator();
  add("MenuTextDecreaseIndent", "Decrease Indent");
  add("MenuTextIncreaseIndent", "Increase Indent");
  add("MenuTextWrap", "Wrap Text");
  BarIcons->addSeparator();
  FBorderButton = add("MenuBorder", "Border");
  dropDown(FBorderButton, PopupBorder);
  QAction* back = add("MenuBackColor", "Back Color");
  // The pass for the back colour comes first and the one for the font colour second.
  // FThemeSwatches is filled in that order, and EditThemeColors depends on it.
  QAction* font = add("MenuFontColor", "Font Color");
  // The galleries: the standard colours and the default one, then the theme's dialog.
  for (auto [menu, gallery, isBack] :
       {std::tuple{PopupBackColor, "MenuBackColorSelect", true}, {PopupFontColor, "MenuFontColorSelect", false}}) {
    auto* action = new QWidgetAction(menu);
    auto* panel = widgets::Named(new QWidget, gallery, LnStr(isBack ? "Back Color" : "Font Color"));
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    // The first row shows the studio's colour theme (renewed when the theme changes), the second
    // the standard colours, then the workbook's default.
    const TThemeColors themed = ThemeColors(StudioColorTheme());
    const auto& standard = StandardColors();
    // One loop for two rows and a button: indexes below themed.size() are theme colours, the ones
    // after them standard colours, and the index equal to both sizes together is the Default
    // button.
    for (int i = 0; i <= int(themed.size() + standard.size()); ++i) {
      auto* swatch = new QToolButton(panel);
      const bool isDefault = i == int(themed.size() + standard.size());
      const bool isTheme = i < int(themed.size());
      const QColor c = isDefault ? QColor() : isTheme ? themed[i] : standard[i - themed.size()];
      swatch->setObjectName(isDefault ? QString("Default") : isTheme ? QString("Theme%1").arg(i) : c.name());
      swatch->setFixedSize(isDefault ? QSize(60, 18) : QSize(18, 18));
      // The colour is kept as a property and read when the swatch is clicked, since
      // EditThemeColors changes it later. The Default button holds an invalid colour, by which
      // ShowGalleryColor knows to pass it over.
      swatch->setProperty("color", c);
      if (isDefault)
        swatch->setText(LnStr("Default"));
      else
        swatch->setStyleSheet("background:" + c.name());
      if (isTheme) FThemeSwatches.push_back(swatch);
      const int row = isDefault ? 2 : isTheme ? 0 : 1;
      const int column = isDefault ? 0 : isTheme ? i : i - int(themed.size());
      grid->addWidget(swatch, row, column, 1, isDefault ? 5 : 1);
      connect(swatch, &QToolButton::clicked, this, [this, menu, swatch, isDefault, back = isBack] {
        menu->close();
        PickGalleryColor(back, swatch->property("color").value<QColor>(), isDefault);
      });
    }
    // Below them the colours picked in the colour dialog, newest first (shown when there are any).
    for (int i = 0; i < kCustomColors; ++i) {
      auto* swatch = new QToolButton(panel);
      swatch->setObjectName(QString("Custom%1").arg(i));
      swatch->setFixedSize(18, 18);
      // Stays hidden until RefreshCustomSwatches has a colour for it.
      swatch->hide();
      grid->addWidget(swatch, 3, i);
      // Index 0 belongs to the back colour and 1 to the font colour, the same as in FCustomColors.
      FCustomSwatches[isBack ? 0 : 1].push_back(swatch);
      connect(swatch, &QToolButton::clicked, this, [this, menu, swatch, back = isBack] {
        menu->close();
        PickGalleryColor(back, swatch->property("color").value<QColor>(), false);
      });
    }
    action->setDefaultWidget(panel);
    menu->addAction(action);
    QAction* more = new QAction(LnStr("More Colors..."), this);
    more->setObjectName(isBack ? "MenuBackColorMore" : "MenuFontColorMore");
    FActions.insert(more->objectName(), more);
    connect(more, &QAction::triggered, this, [this, back = isBack] { MoreColors(back); });
    menu->addAction(more);
    menu->addSeparator();
    QAction* theme = isBack ? MakeAction({"", "MenuColorTheme", "Edit Theme Colors"})
                            : new QAction(LnStr("Edit Theme Colors"), this);
    if (!isBack) {
      theme->setObjectName("MenuFontColorTheme");
      connect(theme, &QAction::triggered, this, [this] { EditThemeColors(); });
    }
    menu->addAction(theme);
  }
  dropDown(back, PopupBackColor);
  dropDown(font, PopupFontColor);
  FNumberButton = add("MenuNumber", "Number");
  dropDown(FNumberButton, PopupNumber);
  BarIcons->addSeparator();
  QAction* sum = add("MenuAuto", "SUM");
  dropDown(sum, PopupAuto);
  BarIcons->addSeparator();
  // Shared with the menu and the cells' pop-up, so the button is disabled together with them.
  BarIcons->addAction(Action("MenuFormatCells"));
  BarIcons->addAction(Action("MenuFormualsRecalc"));
  BarIcons->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// Makes the working copy and its view and starts the editor on them. It has to be called once,
// after the constructor and before exec. The source is read here and stays untouched until done
// copies the result back.
void TEditorSpreadSheetForm::LoadSpreadSheet(TIntSpreadSheet& iSource) {
  FSource = &iSource;
  setWindowTitle(iSource.Name());
  FSpreadSheet = new TIntSpreadSheet(SpreadSheetClass(), nullptr);
  FSpreadSheet->setObjectName("SpreadSheet");
  FSpreadSheet->Source = &iSource;
  FSpreadSheet->SetEditorMode(true);
  FSpreadSheet->CopyDocumentFrom(iSource);
  FView = widgets::Named(new sheetview::TSheetView(&FSpreadSheet->Book()), "SpreadSheet");
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  QLayoutItem* place = layout->itemAt(3);
  delete place->widget();
  layout->insertWidget(3, FView, 1);
  FSpreadSheet->SetView(FView);
  FView->SetNewSheetButton(true);
  FView->setContextMenuPolicy(Qt::CustomContextMenu);
  // Keys arrive at the view, mouse and paint events at its viewport, so both are watched. The tab
  // bar and the new-sheet button are children with events of their own and are watched as well.
  FView->installEventFilter(this);
  FView->viewport()->installEventFilter(this);
  for (QObject* child : FView->children())
    if (child->inherits("QTabBar") || child->objectName() == "NewSheetButton") child->installEventFilter(this);
  connect(FView, &QWidget::customContextMenuRequested, this, [this](const QPoint& iAt) {
    ContextPopup(FView->viewport()->mapFrom(FView, iAt))->popup(FView->mapToGlobal(iAt));
  });
  connect(FView, &sheetview::TSheetView::SelectionChanged, this, &TEditorSpreadSheetForm::SelectionChanged);
  connect(FView, &sheetview::TSheetView::ActiveSheetChanged, this, [this](int iIndex) {
    if (FUpdate) return;
    // The option has to follow the view, or the next AfterChange would switch back to the sheet
    // stored there.
    FSpreadSheet->Book().Extras.Options.Active = iIndex;
    // During editing the user may go to another sheet to point at a cell there, so the line and
    // its target cell are left alone.
    if (FEdit) return;
    FContainer = -1;
    RefreshEditLine();
    CheckContainerMode();
  });
  connect(FView, &sheetview::TSheetView::NewSheetRequested, this, [this] { InsertSheet(); });
  connect(FView, &sheetview::TSheetView::CellsChanged, this, [this] { RefreshEditLine(); });
  // A child of the viewport, so that it lies on the cells and is clipped with them.
  FOverlay = new QLabel(FView->viewport());
  FOverlay->setObjectName("EditCellOverlay");
  FOverlay->setAutoFillBackground(true);
  FOverlay->hide();
  auto* frame = new TContainerFrame(FView->viewport());
  frame->setObjectName("ContainerFrame");
  // The frame covers the picture, yet presses have to reach the viewport, where eventFilter finds
  // out what was hit.
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
  frame->setStyleSheet("#ContainerFrame { border: 2px dashed #1f5fbf; background: transparent; }");
  frame->Data = [this]() -> QJsonObject {
    const auto& pictures = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Pictures;
    // Index -1 reports that no picture is focused, or that the index is past the end of the
    // present sheet's list.
    if (FContainer < 0 || FContainer >= int(pictures.size())) return {{"picture", -1}};
    const TPicture& p = pictures[std::size_t(FContainer)];
    return {{"picture", FContainer},
            {"title", QString::fromStdString(p.Title)},
            {"area", QString::fromStdString(AreaTextA1(p.Area))}};
  };
  frame->hide();
  FContainerFrame = frame;
  // Tab outside the line's editing goes round the window's controls: line, workbook, Close.
  for (QWidget* box : std::initializer_list<QWidget*>{MenuFontName, MenuFontSize}) box->setFocusPolicy(Qt::ClickFocus);
  setTabOrder(EditCell, FView);
  setTabOrder(FView, ButtonClose);
  FSpreadSheet->CheckDatasets();
  // The target cell is set before the view gets the focus, so an edit started right away has a
  // place to write to.
  RememberEditCell();
  RefreshEditLine();
  FView->setFocus();
}

// Formula line ----------------------------------------------------------------------------

void TEditorSpreadSheetForm::RememberEditCell() {
  // The cell an edit writes to is kept apart from the view's focus, because pointing at cells for
  // a reference moves the focus while the target stays.
  FEditSheet = FView->ActiveSheet();
  FEditRow = FView->Focused().Row;
  FEditColumn = FView->Focused().Column;
}

// Shows what the focused cell holds: the formula in the chosen notation, or else the value written
// in the C locale, whatever the user's locale is. A cell that is not stored leaves the line empty.
// Called during editing it would replace the typed text, so callers end the edit first or test
// FEdit.
void TEditorSpreadSheetForm::RefreshEditLine() {
  if (!FView) return;
  const TWorkbook& book = FSpreadSheet->Book();
  const int s = FView->ActiveSheet();
  const TCell f = FView->Focused();
  QString text;
  if (book.HasFormula(s, f.Row, f.Column))
    text = QString::fromStdString(book.FormulaText(s, f.Row, f.Column, book.Extras.Options.R1C1));
  else if (book.Sheet(s).Find(f.Row, f.Column))
    text = sheetview::ShownText(book.Value(s, f.Row, f.Column), QLocale::c());
  const bool blocked = EditCell->blockSignals(true);
  EditCell->setText(text);
  EditCell->setCursorPosition(int(text.size()));
  EditCell->blockSignals(blocked);
  RefreshFontControls();
}

// Enters or leaves the editing of the line. With iRestore the view goes back to the edited cell
// and the line is filled from the workbook again, which is how Cancel drops the typed text.
// Without it the view stays where the user has just clicked. The text is not stored here;
// CommitEditLine does that first.
void TEditorSpreadSheetForm::SetEditMode(bool iEdit, bool iRestore) {
  if (FEdit == iEdit) return;
  // The commands are off while a cell is edited and come back on leaving. The two actions for
  // pictures follow UpdateContainerMode instead.
  for (QAction* a : std::as_const(FActions)) {
    if (a->objectName() == "MenuFormatObject" || a->objectName() == "MenuFormatLayout") continue;
    a->setEnabled(!iEdit);
  }
  MenuFontName->setEnabled(!iEdit);
  MenuFontSize->setEnabled(!iEdit);
  for (QPushButton* b : {ButtonEditCancel, ButtonEditOK, ButtonEditFunctions, ButtonEditLink}) b->setEnabled(iEdit);
  if (iEdit) {
    FContainer = -1;
  } else if (iRestore) {
    // Going back moves sheet and focus; without the flag SelectionChanged would take that for a
    // choice of the user. The sheet's index is tested because the workbook may have fewer sheets
    // by now.
    FUpdate = true;
    if (FEditSheet < FSpreadSheet->Book().SheetCount()) FView->SetActiveSheet(FEditSheet);
    FView->Focus(FEditRow, FEditColumn);
    FUpdate = false;
    // Set before the line is refilled and the focus moves, so whatever runs from there already
    // sees the edit as over.
    FEdit = false;
    RefreshEditLine();
    FView->setFocus();
  }
  FEdit = iEdit;
  UpdateEditOverlay();
  FView->viewport()->update();
}

// Writes the typed text to the remembered cell and ends the edit. Outside editing it does nothing,
// so commands can call it first without asking. iRestore is passed on to SetEditMode.
void TEditorSpreadSheetForm::CommitEditLine(bool iRestore) {
  if (!FEdit) return;
  const QString text = EditCell->text().trimmed();
  const int sheet = FEditSheet, row = FEditRow, column = FEditColumn;
  // The false at the end matters: FEdit is still set, so with the default Run would call this
  // method again and not come to an end.
  Run(
      LnStr("Edit Cell"),
      [&, this] {
        TWorkbook& book = FSpreadSheet->Book();
        if (sheet >= book.SheetCount()) return;
        // Empty text removes the value and leaves the cell's style as it is.
        if (text.isEmpty()) {
          book.SetValue(sheet, row, column, TValue());
          return;
        }
        QString message;
        // Input that is refused brings a message, and the edit ends all the same; the line then
        // shows what the cell still holds.
        if (!se::WriteInput(book, sheet, row, column, text, book.Extras.Options.R1C1, message)) ShowInfo(message);
      },
      false);
  SetEditMode(false, iRestore);
}

// Passes the text with its selection, or the cursor as a selection of length 0, to the function of
// the same name in se and puts text and selection back. Without a result the line stays as it was.
void TEditorSpreadSheetForm::ToggleAbsoluteReference() {
  if (!FEdit) return;
  const int start = EditCell->hasSelectedText() ? EditCell->selectionStart() : EditCell->cursorPosition();
  const int length = EditCell->hasSelectedText() ? int(EditCell->selectedText().size()) : 0;
  const auto result =
      se::ToggleAbsoluteReference({EditCell->text(), start, length}, FSpreadSheet->Book().Extras.Options.R1C1);
  if (!result) return;
  EditCell->setText(result->Text);
  if (result->Length > 0)
    EditCell->setSelection(result->Start, result->Length);
  else
    EditCell->setCursorPosition(result->Start);
  EditCell->setFocus();
}

// Outside editing the line follows the focus. During editing a selection means one of two things:
// where the formula can take a reference, the selected area is written into it; anywhere else the
// edit is stored and the clicked cell becomes the new target.
void TEditorSpreadSheetForm::SelectionChanged() {
  if (FUpdate || FContainer >= 0 || !FView) return;
  if (FView->Selection().empty()) return;
  TArea area = FView->Selection().back();
  const TSheet& sheet = FSpreadSheet->Book().Sheet(FView->ActiveSheet());
  // A whole column or row is cut at the end of the used range, so the reference names real rows:
  // with the last used row at index 19, a whole column A ends there. The max keeps at least one
  // line if the area begins beyond the used range.
  if (const auto used = sheet.UsedArea()) {
    if (area.WholeColumns()) area.Bottom = std::max(area.Top, used->Bottom);
    if (area.WholeRows()) area.Right = std::max(area.Left, used->Right);
  }
  if (!FEdit) {
    RememberEditCell();
    RefreshEditLine();
    return;
  }
  // A press carries its own keys; the keyboard's state is only the other ways of selecting.
  const Qt::KeyboardModifiers keys = FPressKeys.value_or(QApplication::keyboardModifiers());
  // Ctrl and Shift extend or add to a selection, so the text is left as it is.
  if (keys & (Qt::ControlModifier | Qt::ShiftModifier)) return;
  const int start = EditCell->hasSelectedText() ? EditCell->selectionStart() : EditCell->cursorPosition();
  if (!se::ReferenceExpected(EditCell->text(), start)) {
    // Passing false leaves the view on the cell just clicked, which RememberEditCell then takes as
    // the target.
    CommitEditLine(false);
    RememberEditCell();
    RefreshEditLine();
    return;
  }
  // Alt makes both parts of the reference absolute. The sheet's name is added when the area lies
  // on another sheet than the edited cell.
  int flags = keys & Qt::AltModifier ? se::rfAbsColumn | se::rfAbsRow : 0;
  const int active = FView->ActiveSheet();
  if (active != FEditSheet) flags |= se::rfSheet;
  const QString reference = se::ReferenceText(area, flags, QString::fromStdString(sheet.Caption()),
                                              FSpreadSheet->Book().Extras.Options.R1C1, {FEditRow, FEditColumn});
  QString text = EditCell->text();
  const int length = EditCell->hasSelectedText() ? int(EditCell->selectedText().size()) : 0;
  text.replace(start, length, reference);
  EditCell->setText(text);
  // The inserted reference stays selected, so the next change of the selection replaces it. With
  // "=SUM(" and the cursor at 5, pressing on A1 gives "=SUM(A1", and dragging on to B3 gives
  // "=SUM(A1:B3" instead of a second reference behind the first.
  EditCell->setSelection(start, int(reference.size()));
  EditCell->setFocus();
}

// Once the mouse is released the reference is finished: the selection is dropped and the cursor
// goes behind it, so that typing goes on and does not overwrite it.
void TEditorSpreadSheetForm::EditCellMouseUp() {
  if (!FEdit) return;
  EditCell->setFocus();
  const int end = EditCell->hasSelectedText() ? EditCell->selectionEnd() : EditCell->cursorPosition();
  EditCell->setCursorPosition(end);
}

void TEditorSpreadSheetForm::InsertFromDialog(bool iLink) {
  // Noted before the dialog opens, as it writes into the line itself. With the start at 1 and 5
  // characters inserted the cursor ends at 6.
  const int start = EditCell->hasSelectedText() ? EditCell->selectionStart() : EditCell->cursorPosition();
  bool ok = false;
  if (iLink) {
    TEditorSpreadSheetLinkForm dialog(this);
    dialog.LoadSpreadSheet(FSource ? FSource->ParentComponent() : nullptr, EditCell);
    ok = dialog.exec() == QDialog::Accepted;
  } else {
    TEditorSpreadSheetFunctionsForm dialog(this);
    dialog.LoadSpreadSheet(FSpreadSheet, EditCell);
    ok = dialog.exec() == QDialog::Accepted;
  }
  EditCell->setFocus();
  if (ok) EditCell->setCursorPosition(start + SpreadSheetDialogResults().InsertedTextLength);
}

// Shows the typed text on the cell while it is edited, placed as the cell's style says. It is
// hidden outside editing, on another sheet and when the cell is out of sight. It runs on each
// change of the text and after each paint of the viewport.
void TEditorSpreadSheetForm::UpdateEditOverlay() {
  if (!FOverlay) return;
  if (!FEdit || FView->ActiveSheet() != FEditSheet) {
    FOverlay->hide();
    return;
  }
  const QRect r = FView->CellRect(FEditRow, FEditColumn);
  if (r.isEmpty()) {
    FOverlay->hide();
    return;
  }
  const TCellData* d = FSpreadSheet->Book().Sheet(FEditSheet).Find(FEditRow, FEditColumn);
  const TStyle& s = FSpreadSheet->Book().Styles().At(d ? d->Style : 0);
  Qt::Alignment align = s.HorizontalAlign == 2   ? Qt::AlignHCenter
                        : s.HorizontalAlign == 3 ? Qt::AlignRight
                                                 : Qt::AlignLeft;
  align |= s.VerticalAlign == 0 ? Qt::AlignTop : s.VerticalAlign == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
  // A cell that is not stored yet has no style to follow, so its text stands at the bottom left.
  if (!d) align = Qt::AlignLeft | Qt::AlignBottom;
  FOverlay->setAlignment(align);
  FOverlay->setWordWrap(d && s.WrapText);
  FOverlay->setText(EditCell->text());
  FOverlay->setGeometry(r.adjusted(1, 1, -1, -1));
  FOverlay->show();
  FOverlay->raise();
}

// Keys -------------------------------------------------------------------------------------

bool TEditorSpreadSheetForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  // There is no view before LoadSpreadSheet or while the destructor runs, and the code below uses
  // it freely.
  if (!FView) return QDialog::eventFilter(iObject, iEvent);
  const QEvent::Type type = iEvent->type();
  if (iObject == EditCell) {
    // Focus, a press or a key on the line starts editing (a window that is not active gets no
    // focus events, and its line is still typed into).
    if (type == QEvent::FocusIn || type == QEvent::MouseButtonPress || (type == QEvent::KeyPress && !FEdit))
      SetEditMode(true, true);
    if (type == QEvent::KeyPress &&
        (FormKeyPress(static_cast<QKeyEvent*>(iEvent)) || EditCellKeyDown(static_cast<QKeyEvent*>(iEvent))))
      return true;
    if (type == QEvent::ShortcutOverride) {
      // The line's own editing keys win over the window's shortcuts while it is edited.
      auto* key = static_cast<QKeyEvent*>(iEvent);
      // Accepting this event tells Qt to send the key as an ordinary key press and not to run a
      // shortcut with it. So Ctrl+C copies text from the line and not cells.
      if (FEdit && (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
                    key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
                    key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll))) {
        iEvent->accept();
        return false;
      }
    }
    return QDialog::eventFilter(iObject, iEvent);
  }
  // When FormKeyPress does not use the key, the result false lets the view handle it, for instance
  // to move the focus by arrows.
  if (iObject == FView && type == QEvent::KeyPress) return FormKeyPress(static_cast<QKeyEvent*>(iEvent));
  // The scroll area leaves a mouse's menu request outside its cells unanswered: the strip of
  // the tabs and its new-sheet button.
  if (type == QEvent::ContextMenu && (iObject == FView || iObject->objectName() == "NewSheetButton")) {
    auto* menu = static_cast<QContextMenuEvent*>(iEvent);
    const QPoint at = static_cast<QWidget*>(iObject)->mapTo(FView, menu->pos());
    ContextPopup(FView->viewport()->mapFrom(FView, at))->popup(menu->globalPos());
    return true;
  }
  if (iObject == FView->viewport()) {
    if (type == QEvent::MouseButtonDblClick) {
      if (FUpdate || FEdit) return true;
      EditCell->setSelection(EditCell->cursorPosition(), 0);
      // Deferred, so that the press and release of the double click have passed the view.
      QTimer::singleShot(0, EditCell, [this] { EditCell->setFocus(); });
      return true;
    }
    if (type == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(iEvent);
      // A left press selects and its release comes back here (the view grabs the mouse).
      if (mouse->button() == Qt::LeftButton) FPressKeys = mouse->modifiers();
      const int container = ContainerAt(mouse->position().toPoint());
      UpdateContainerMode(container);
      // Set here as well, because UpdateContainerMode returns early when the mode stays the same.
      // Without this line, a press on a second picture would leave the first one focused.
      FContainer = container;
      UpdateContainerFrame();
      // A press on a picture ends here, so the cell under it is not selected.
      if (container >= 0) return true;
    }
    if (type == QEvent::MouseButtonRelease) {
      FPressKeys.reset();
      // Deferred until the view has handled the release, since that may still change the selection
      // and with it the reference in the line.
      QTimer::singleShot(0, this, [this] { EditCellMouseUp(); });
    }
    if (type == QEvent::Paint)
      QTimer::singleShot(0, this, [this] {
        UpdateEditOverlay();
        UpdateContainerFrame();
      });
    return QDialog::eventFilter(iObject, iEvent);
  }
  if (iObject->inherits("QTabBar")) {
    if (type == QEvent::MouseButtonDblClick) {
      // Deferred because the dialog is modal and would otherwise open inside the handling of the
      // double click.
      QTimer::singleShot(0, this, [this] { RenameSheet(false); });
      return true;
    }
    if (type == QEvent::ContextMenu) {
      PopupSheet->popup(static_cast<QContextMenuEvent*>(iEvent)->globalPos());
      return true;
    }
  }
  return QDialog::eventFilter(iObject, iEvent);
}

// Handles keys for both the view and the line and returns true when a key was used. While a cell
// is edited it takes the keys that finish or cancel; otherwise it starts editing, clears or moves
// the focus on.
bool TEditorSpreadSheetForm::FormKeyPress(QKeyEvent* iEvent) {
  const int key = iEvent->key();
  const bool shift = iEvent->modifiers() & Qt::ShiftModifier;
  if (FEdit) {
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The commit goes back to the edited cell first, so the step is counted from there and not
      // from a cell pointed at for a reference. Enter moves down, Tab right, Shift+Tab left, and
      // the sheet's edges hold: from column 0, Shift+Tab stays in column 0.
      CommitEditLine(true);
      const TCell f = FView->Focused();
      if (key == Qt::Key_Return || key == Qt::Key_Enter)
        FView->Focus(std::min(kLastRow, f.Row + 1), f.Column);
      else
        FView->Focus(f.Row, std::clamp(f.Column + (shift || key == Qt::Key_Backtab ? -1 : 1), 0, kLastColumn));
      return true;
    }
    if (key == Qt::Key_Escape) {
      ButtonEditCancel->click();
      return true;
    }
    return false;
  }
  // Keys with Ctrl or Alt are left to the shortcuts and the view and do not start an edit.
  if (iEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  // Outside editing Tab is the window's: the focus goes on to the next control (to the line
  // it starts editing the focused cell). Enter is the workbook's own and moves down a cell.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    focusNextPrevChild(key == Qt::Key_Tab && !shift);
    // Reached by the keys, the line edits as if clicked (a window that is not active gets no
    // focus event to start it).
    if (focusWidget() == EditCell && EditCell->isEnabled()) SetEditMode(true, true);
    return true;
  }
  // No cancel here: Escape on the workbook does not close the window.
  if (key == Qt::Key_Escape) return true;
  // A focused picture takes no typing: the line is off until a cell is clicked.
  if (FContainerActive && key != Qt::Key_Delete) return false;
  if (key == Qt::Key_Delete) {
    ClearContents();
    return true;
  }
  if (key == Qt::Key_Backspace) {
    // The line is emptied and the focus starts the edit, so confirming right away clears the cell,
    // while Escape still brings the old content back.
    EditCell->clear();
    EditCell->setFocus();
    return true;
  }
  if (key == Qt::Key_F2) {
    FHandlers.value("MenuEditCell")();
    return true;
  }
  const QString text = iEvent->text();
  // A printable character begins a new input that replaces the content. Control characters lie
  // below the blank, and 0x7F is the delete character. The focus comes first, so that the edit is
  // on when the text is set and the label over the cell shows it.
  if (!text.isEmpty() && text.at(0) >= QChar(' ') && text.at(0) != QChar(0x7F)) {
    EditCell->setFocus();
    EditCell->setText(text);
    EditCell->setCursorPosition(int(text.size()));
    return true;
  }
  return false;
}

// The line has a single row, so Up and Down are free to jump to its start and its end. Other keys
// return false and go on to the line itself.
bool TEditorSpreadSheetForm::EditCellKeyDown(QKeyEvent* iEvent) {
  switch (iEvent->key()) {
    case Qt::Key_Up: EditCell->setCursorPosition(0); return true;
    case Qt::Key_Down: EditCell->setCursorPosition(int(EditCell->text().size())); return true;
    case Qt::Key_F4: ToggleAbsoluteReference(); return true;
    default: return false;
  }
}

// Changes ---------------------------------------------------------------------------------

namespace {

// One command of the editor: the workbook's text before and after it.
class TBookStep : public QUndoCommand {
public:
  // The restore function decides how a text goes back into the workbook, since some commands have
  // more to bring back than the text.
  TBookStep(const QString& iText, std::function<void(const std::string&)> iRestore, std::string iBefore,
            std::string iAfter)
      : QUndoCommand(iText), FRestore(std::move(iRestore)), FBefore(std::move(iBefore)), FAfter(std::move(iAfter)) {}
  void undo() override { FRestore(FBefore); }
  void redo() override {
    // QUndoStack::push calls redo at once, but the change has already been made by then. The first
    // call is therefore skipped, and later ones restore the text after the change.
    if (FFirst) {
      FFirst = false;
      return;
    }
    FRestore(FAfter);
  }

private:
  std::function<void(const std::string&)> FRestore;
  std::string FBefore, FAfter;
  bool FFirst = true;
};

}  // namespace

// Carries out a change and makes it one undo step under the name iText. iChange runs before this
// returns, so it may capture locals by reference. Pass false for iCommit if the edit is already
// stored, or from CommitEditLine itself. The whole workbook is written out twice per call, so many
// small changes belong in one iChange, not in many calls.
void TEditorSpreadSheetForm::Run(const QString& iText, const std::function<void()>& iChange, bool iCommit) {
  if (iCommit) CommitEditLine(true);
  TWorkbook& book = FSpreadSheet->Book();
  const std::string before = BookDataText(book);
  const bool autoCalc = book.AutoCalc;
  iChange();
  // Recalculated before the second text is taken, so that the results belong to the step. This
  // happens when automatic calculation was on before and is still on after the change.
  if (autoCalc && book.AutoCalc) book.Recalculate();
  const std::string after = BookDataText(book);
  // A command that changed nothing leaves no step that would undo nothing.
  if (before != after) {
    auto restore = [this](const std::string& iText) {
      TWorkbook& b = FSpreadSheet->Book();
      // The mode of calculation is not part of undo: the present one is kept across the restored
      // text.
      const bool calc = b.AutoCalc;
      ReadBookData(iText, b);
      b.AutoCalc = calc;
      AfterChange();
    };
    FHistory->push(new TBookStep(iText, restore, before, after));
  }
  AfterChange();
}

// Brings the view in line with the workbook after a change, an undo or a redo. Whoever changes the
// workbook outside Run has to call it.
void TEditorSpreadSheetForm::AfterChange() {
  TWorkbook& book = FSpreadSheet->Book();
  FUpdate = true;
  // Comes first, because the settings below, above all the active sheet, refer to sheets the view
  // has to know about.
  FView->WorkbookChanged();
  const TBookOptions& o = book.Extras.Options;
  FView->SetGridLines(o.GridLines);
  FView->SetHeaders(o.Headers);
  FView->SetTabs(o.Tabs);
  FView->SetZeroValues(o.ZeroValues);
  FView->SetShowFormulas(o.Formulas);
  FView->SetR1C1(o.R1C1);
  // The bars belong to the workbook: an undone step brings back the ones it had.
  FView->setHorizontalScrollBarPolicy(o.HorizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  FView->setVerticalScrollBarPolicy(o.VerticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // An index outside the present sheets is ignored and the view keeps its own.
  if (o.Active >= 0 && o.Active < book.SheetCount() && o.Active != FView->ActiveSheet())
    FView->SetActiveSheet(o.Active);
  const TSheetExtras& e = book.Sheet(FView->ActiveSheet()).Extras;
  FView->SetZoom(e.Zoom);
  // No freeze is passed to the view as row 0 and column 0.
  FView->SetFreeze(e.Freeze ? e.Freeze->Row : 0, e.Freeze ? e.Freeze->Column : 0);
  FUpdate = false;
  FView->viewport()->update();
  // During editing the line holds text that is not stored yet, which a refresh would overwrite.
  if (!FEdit) RefreshEditLine();
}

// Needed after anything that may change the list of pictures: an index past its end becomes -1,
// then commands and frame follow.
void TEditorSpreadSheetForm::CheckContainerMode() {
  const auto& pictures = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Pictures;
  if (FContainer >= int(pictures.size())) FContainer = -1;
  UpdateContainerMode(FContainer);
  UpdateContainerFrame();
}

namespace {

// Where a picture stands in the view's coordinates: the part in sight, nothing when it is
// scrolled away.
QRect PictureRect(const sheetview::TSheetView& iView, const TPicture& iPicture) {
  const TArea& a = iPicture.Area;
  TCell last;
  const QRect sight = iView.viewport()->rect();
  // If the lower right corner of the viewport lies beyond the last cell, the end of the sheet is
  // the limit.
  if (!iView.CellAt(sight.bottomRight(), last)) last = {kLastRow, kLastColumn};
  // The area is cut to the cells in sight before their rectangles are joined. A picture on rows 2
  // to 10 with row 5 at the top is framed from row 5 on.
  const int top = std::max(a.Top, iView.TopRow()), left = std::max(a.Left, iView.LeftColumn());
  const int bottom = std::min(a.Bottom, last.Row), right = std::min(a.Right, last.Column);
  if (top > bottom || left > right) return {};
  return iView.CellRect(top, left).united(iView.CellRect(bottom, right));
}

}  // namespace

int TEditorSpreadSheetForm::ContainerAt(const QPoint& iPoint) const {
  // The picture over the pressed cell, the one placed last when they overlap.
  TCell cell;
  if (!FView->CellAt(iPoint, cell)) return -1;
  const auto& pictures = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Pictures;
  for (int i = int(pictures.size()) - 1; i >= 0; --i)
    if (pictures[std::size_t(i)].Area.Contains(cell.Row, cell.Column)) return i;
  return -1;
}

void TEditorSpreadSheetForm::UpdateContainerFrame() {
  if (!FContainerFrame || !FView) return;
  const auto& pictures = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Pictures;
  const QRect r = FContainer >= 0 && FContainer < int(pictures.size())
                      ? PictureRect(*FView, pictures[std::size_t(FContainer)])
                      : QRect();
  if (r.isEmpty()) {
    FContainerFrame->hide();
    return;
  }
  FContainerFrame->setGeometry(r.translated(-FView->viewport()->pos()).adjusted(-1, -1, 1, 1));
  FContainerFrame->show();
  FContainerFrame->raise();
}

// Switches commands and controls between cells and a focused picture. If the mode stays the same
// it returns at once and does not take over iContainer, so a caller that moves from one picture to
// another sets FContainer itself.
void TEditorSpreadSheetForm::UpdateContainerMode(int iContainer) {
  const bool container = iContainer >= 0;
  if (container == FContainerActive) return;
  // Has to come before the loop: ending an edit enables the commands again and would undo what the
  // loop switches off.
  CommitEditLine(true);
  for (QAction* a : std::as_const(FActions)) {
    if (ContainerFree().contains(a->objectName())) continue;
    a->setEnabled(!container);
  }
  Action("MenuFormatObject")->setEnabled(container);
  Action("MenuFormatLayout")->setEnabled(container);
  EditCell->setEnabled(!container);
  MenuFontName->setEnabled(!container);
  MenuFontSize->setEnabled(!container);
  // The command deletes the picture in this mode, and its caption says so.
  Action("MenuEditClearContents")->setText(LnStr(container ? "Clear" : "Clear Contents"));
  FContainerActive = container;
  FContainer = iContainer;
  RefreshFontControls();
  UpdateContainerFrame();
}

// Chooses the menu for a point given in viewport coordinates; callers with other coordinates map
// them first. On a picture it also turns picture mode on, so the menu's commands are enabled and
// act on that picture.
QMenu* TEditorSpreadSheetForm::ContextPopup(const QPoint& iViewportPoint) {
  // The strip under the cells holds the tabs, the new-sheet button and free room: all of it is
  // the sheets' place.
  if (const auto* tabs = FView->findChild<QTabBar*>(); tabs && tabs->isVisible()) {
    const QRect cells = FView->viewport()->geometry();
    const QRect strip(cells.left(), tabs->geometry().top(), cells.width(), tabs->height());
    if (strip.contains(FView->viewport()->mapTo(FView, iViewportPoint))) return PopupSheet;
  }
  const int container = ContainerAt(iViewportPoint);
  if (container >= 0) {
    UpdateContainerMode(container);
    return PopupContainer;
  }
  return PopupCells;
}

// Without a prompt in the host the message is dropped.
void TEditorSpreadSheetForm::ShowInfo(const QString& iText) const {
  if (DataHost().Prompt) DataHost().Prompt->ShowMessage(iText);
}

bool TEditorSpreadSheetForm::Ask(const QString& iText) const {
  // Answer 0 is the one that agrees. Without a prompt the question counts as refused, so
  // DeleteSheet then deletes nothing.
  return DataHost().Prompt && DataHost().Prompt->Ask(iText, false) == 0;
}

// Commands ---------------------------------------------------------------------------------

void TEditorSpreadSheetForm::Fill(int iDirection) {
  CommitEditLine(true);
  if (FView->Selection().size() > 1) return ShowInfo(LnStr("Multiple arrays selected."));
  QString message;
  Run(LnStr("Fill"), [&, this] {
    se::Fill(FSpreadSheet->Book(), FView->ActiveSheet(), FView->Selection(), se::TFillDirection(iDirection), message);
  });
  // Shown after Run, when the step is stored and the view is up to date.
  if (!message.isEmpty()) ShowInfo(message);
}

void TEditorSpreadSheetForm::InsertAutoFunction(const QString& iName) {
  Run(iName, [&, this] {
    se::InsertAutoFunction(FSpreadSheet->Book(), FView->ActiveSheet(), FView->Selection(), iName,
                           FSpreadSheet->Book().Extras.Options.R1C1);
  });
  RefreshEditLine();
  CheckContainerMode();
}

void TEditorSpreadSheetForm::ApplyNumberItem(const QString& iItem) {
  QString code = se::NumberFormatCode(iItem);
  // The number of decimals is the last character of the item's name: MenuNumberCurrency2 gives 2.
  // Place of the symbol and blank come from the locale, as found in the constructor.
  if (iItem.startsWith("MenuNumberCurrency"))
    code = se::CurrencyFormat(CurrencyFormat, iItem.right(1).toInt(), CurrencySymbol);
  if (iItem == "MenuNumberCustom") {
    CommitEditLine(true);
    // The dialog starts from the format of the focused cell, and an empty format is shown as
    // GENERAL. On Cancel the method returns before Run, so neither cells nor button change.
    const TCell f = FView->Focused();
    const TCellData* d = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Find(f.Row, f.Column);
    const std::string current = FSpreadSheet->Book().Styles().At(d ? d->Style : 0).Format;
    TEditorSpreadSheetCustomForm dialog(this);
    dialog.LoadFormat(current.empty() ? QString("GENERAL") : QString::fromStdString(current));
    if (dialog.exec() != QDialog::Accepted) return;
    code = SpreadSheetDialogResults().CustomFormatCode;
  }
  bool ok = true;
  Run(LnStr("Number"),
      [&, this] { ok = se::SetFormatCode(FSpreadSheet->Book(), FView->ActiveSheet(), FView->Selection(), code); });
  if (!ok) return ShowInfo(LnStr("The selected area is too big."));
  // Items in this list also become the one the button repeats. Others, such as dates and
  // currencies, apply their format and leave the button as it was.
  static const QStringList imaged{"MenuNumberDecimal0", "MenuNumberDecimal1", "MenuNumberDecimal2",
                                  "MenuNumberPercent0", "MenuNumberText",     "MenuNumberCustom"};
  if (imaged.contains(iItem)) {
    FNumberImage = iItem;
    FNumberButton->setIcon(Action(iItem)->icon());
    FNumberButton->setToolTip(Action(iItem)->text());
  }
}

void TEditorSpreadSheetForm::RepeatButton(QAction* iButton, const QString& iPrefix) {
  // The button repeats the last item that gave it its picture.
  const QString item = iPrefix == "MenuNumber" ? FNumberImage : FBorderImage;
  if (QAction* a = Action(item)) a->trigger();
  Q_UNUSED(iButton);
}

void TEditorSpreadSheetForm::ApplyBorder(const QString& iItem) {
  const int sheet = FView->ActiveSheet();
  bool ok = true;
  Run(LnStr("Border"), [&, this] {
    for (const TArea& whole : FView->Selection()) {
      const auto cut = se::LimitAreaToUsedRange(FSpreadSheet->Book().Sheet(sheet), whole);
      if (!cut) continue;
      const TArea a = *cut;
      // A change that does nothing, made to find out whether ChangeStyles accepts the area at all.
      // Its answer comes before the work cell by cell, where a refusal would come too late.
      ok = ok && se::ChangeStyles(FSpreadSheet->Book(), sheet, {a}, [](TStyle&) {});
      if (!ok) return;
      for (int r = a.Top; r <= a.Bottom; ++r)
        for (int c = a.Left; c <= a.Right; ++c) {
          se::ChangeStyles(FSpreadSheet->Book(), sheet, {CellArea(r, c)}, [&](TStyle& s) {
            // left, top, right, bottom
            const bool edge[4] = {c == a.Left, r == a.Top, c == a.Right, r == a.Bottom};
            if (iItem == "MenuBorderNone") std::fill(std::begin(s.Borders), std::end(s.Borders), 0);
            if (iItem == "MenuBorderAll") std::fill(std::begin(s.Borders), std::end(s.Borders), 1);
            if (iItem == "MenuBorderOutside")
              for (int i = 0; i < 4; ++i)
                if (edge[i]) s.Borders[i] = 1;
            if ((iItem == "MenuBorderLeft" && edge[0]) || (iItem == "MenuBorderRight" && edge[2]))
              s.Borders[edge[0] ? 0 : 2] = 1;
            if ((iItem == "MenuBorderTop" || iItem == "MenuBorderTopBottom") && edge[1]) s.Borders[1] = 1;
            if ((iItem == "MenuBorderBottom" || iItem == "MenuBorderTopBottom") && edge[3]) s.Borders[3] = 1;
            // The code 1 is the plain line the other items set and 3 is the double one; the
            // indexes of the sides are those of the edge array.
            if (iItem == "MenuBorderBottomDouble" && edge[3]) s.Borders[3] = 3;
          });
        }
    }
  });
  if (!ok) return ShowInfo(LnStr("The selected area is too big."));
  FBorderImage = iItem;
  FBorderButton->setIcon(Action(iItem)->icon());
}

void TEditorSpreadSheetForm::ApplyColor(bool iBack, std::uint32_t iColor) {
  // iColor is in blue-green-red order: red is 0x0000FF and becomes 0xFF0000 for the workbook. The
  // button's icon, the remembered colour and the settings stay in the first order, so only the
  // value for the cells is turned round.
  const std::uint32_t color = BookColor(iColor);
  ChangeFont([iBack, color](TStyle& s) { (iBack ? s.FillColor : s.FontColor) = color; });
  (iBack ? FBackColor : FFontColor) = iColor;
  Action(iBack ? "MenuBackColor" : "MenuFontColor")->setIcon(ColorGlyph(iBack ? 0 : 1, iColor));
}

// The common way for changes of style: iChange gets the style of each selected cell, and the whole
// is one step. An area that is too big is refused with a message.
void TEditorSpreadSheetForm::ChangeFont(const std::function<void(TStyle&)>& iChange) {
  bool ok = true;
  Run(LnStr("Format Cells"),
      [&, this] { ok = se::ChangeStyles(FSpreadSheet->Book(), FView->ActiveSheet(), FView->Selection(), iChange); });
  if (!ok) ShowInfo(LnStr("The selected area is too big."));
  RefreshFontControls();
}

void TEditorSpreadSheetForm::RefreshFontControls() {
  if (!FView) return;
  // The boxes and galleries send signals when they are filled; the flag keeps those from being
  // applied to the cells.
  FUpdate = true;
  const se::TFontState state = se::CommonFont(FSpreadSheet->Book(), FView->ActiveSheet(), FView->Focused(),
                                              FView->Selection(), FView->font().family(), 11);
  // An empty name and a negative size stand for a selection that has no common one, and the boxes
  // are then left blank.
  if (state.Name.isEmpty())
    MenuFontName->setEditText({});
  else
    MenuFontName->setCurrentFont(QFont(state.Name));
  MenuFontSize->setEditText(state.Size < 0 ? QString() : QString::number(state.Size));
  ShowGalleryColor(PopupBackColor, state.BackColor);
  ShowGalleryColor(PopupFontColor, state.FontColor);
  FUpdate = false;
}

void TEditorSpreadSheetForm::ShowGalleryColor(QMenu* iGallery, std::uint32_t iColor) {
  // Every swatch of the colour is pressed and framed; none or mixed colours press none.
  for (QToolButton* swatch : iGallery->findChildren<QToolButton*>()) {
    const QColor c = swatch->property("color").value<QColor>();
    // The Default button has no colour of its own and is not marked.
    if (!c.isValid()) continue;
    // Both values are compared as red-green-blue without the alpha byte, which QColor::rgb adds on
    // top.
    const bool same = iColor != se::kNoColor && (c.rgb() & 0xFFFFFFu) == (iColor & 0xFFFFFFu);
    swatch->setCheckable(true);
    swatch->setChecked(same);
    // Restyled only on a change: a new style sheet costs a polish of the button.
    const QString look = "background:" + c.name() + (same ? ";border:2px solid #202020" : "");
    if (swatch->styleSheet() != look) swatch->setStyleSheet(look);
  }
}

// Puts one area on the clipboard in two forms: tab-separated text as shown, for other programs,
// and cells with input and style, for Paste. Cutting empties the area at once, in a step of its
// own, and not when it is pasted.
void TEditorSpreadSheetForm::Copy(bool iCut) {
  CommitEditLine(true);
  if (FView->Selection().size() != 1) return ShowInfo(LnStr("Multiple arrays selected."));
  const TWorkbook& book = FSpreadSheet->Book();
  const int sheet = FView->ActiveSheet();
  const auto cut = se::LimitAreaToUsedRange(book.Sheet(sheet), FView->Selection().front());
  // Nothing in the used range, or more than a million cells, leaves the clipboard as it was.
  if (!cut || cut->CellCount() > 1000000) return;
  const TArea a = *cut;
  QStringList tsv, cells;
  cells << QString("ZELQCELLS 1\t%1\t%2\t%3\t%4").arg(a.Top).arg(a.Left).arg(a.Bottom).arg(a.Right);
  for (int r = a.Top; r <= a.Bottom; ++r) {
    QStringList line;
    for (int c = a.Left; c <= a.Right; ++c) {
      const TCellData* d = book.Sheet(sheet).Find(r, c);
      // Tabs and line breaks separate fields and lines in both forms, so inside a cell they become
      // blanks. A cell that is not stored gives an empty field here and no line at all in the
      // other form.
      line << (d ? sheetview::ShownText(book.Value(sheet, r, c), QLocale()).replace('\t', ' ').replace('\n', ' ')
                 : QString());
      if (d)
        cells << QString("%1\t%2\t").arg(r - a.Top).arg(c - a.Left) +
                     CellInput(book, sheet, r, c).replace('\t', ' ').replace('\n', ' ') + "\t" +
                     StyleFields(book.Styles().At(d->Style));
    }
    tsv << line.join('\t');
  }
  cells << se::CopiedRules(book, sheet, a);
  auto* mime = new QMimeData;
  // The text ends with a line break, which Paste knows and does not take for another row.
  mime->setText(tsv.join('\n') + '\n');
  mime->setData(kCellsMime, cells.join('\n').toUtf8());
  // The clipboard takes over the object, so it is not deleted here.
  QApplication::clipboard()->setMimeData(mime);
  if (iCut)
    Run(LnStr("Cut"), [&, this] {
      std::vector<TCell> all;
      se::SelectedCells(FSpreadSheet->Book(), sheet, {a}, all);
      for (const TCell& c : all) {
        FSpreadSheet->Book().SetValue(sheet, c.Row, c.Column, TValue());
        FSpreadSheet->Book().SetStyle(sheet, c.Row, c.Column, 0);
      }
      se::ClearRules(FSpreadSheet->Book(), sheet, {a});
    });
}

// The modes are 0 for everything, 1 for values, 2 for formats and 3 for number formats. Cells
// copied by this editor are preferred; plain text is used when they are absent, and then for modes
// 0 and 1, as it carries no formats. The target begins at the focused cell, whatever the size of
// the selection.
void TEditorSpreadSheetForm::Paste(int iMode) {
  CommitEditLine(true);
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (!mime) return;
  const int sheet = FView->ActiveSheet();
  const TCell at = FView->Focused();
  Run(LnStr("Paste"), [&, this] {
    TWorkbook& book = FSpreadSheet->Book();
    if (mime->hasFormat(kCellsMime)) {
      const QStringList lines = QString::fromUtf8(mime->data(kCellsMime)).split('\n');
      const QStringList head = lines.value(0).split('\t');
      if (head.value(0) != "ZELQCELLS 1" || head.size() < 5) return;
      const TCell origin{head[1].toInt(), head[2].toInt()};
      // These are the last offsets and not counts: rows 2 to 4 give 2, and the loop from 0 to 2
      // covers three rows. The unused first field of the header holds its mark.
      const int rows = head[3].toInt() - origin.Row, columns = head[4].toInt() - origin.Column;
      // Empty cells have no line on the clipboard, so the target is cleared first. Otherwise old
      // content would show through where the copied area was empty.
      if (iMode == 0)
        for (int r = 0; r <= rows; ++r)
          for (int c = 0; c <= columns; ++c)
            if (at.Row + r <= kLastRow && at.Column + c <= kLastColumn) {
              book.SetValue(sheet, at.Row + r, at.Column + c, TValue());
              book.SetStyle(sheet, at.Row + r, at.Column + c, 0);
            }
      for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split('\t');
        // Lines of conditional rules are left to PasteRules below, and lines too short to be a
        // cell are passed over.
        if (f.size() < 3 || se::IsRuleLine(lines[i])) continue;
        const TCell to{at.Row + f[0].toInt(), at.Column + f[1].toInt()};
        if (to.Row > kLastRow || to.Column > kLastColumn) continue;
        // The place the input was written for, needed to move its formulas. With the copied area
        // starting at row 2, an offset of 1 and the target at row 10, the cell goes from row 3 to
        // row 11 and relative references shift by 8.
        const TCell from{origin.Row + f[0].toInt(), origin.Column + f[1].toInt()};
        if (iMode == 0 || iMode == 1) {
          QString input = f[2];
          if (iMode == 1 && input.startsWith('=')) {
            // Values only: the result the formula showed where it was copied.
            TWorkbook probe;
            probe.AddSheet("S");
            input = QString::fromStdString(book.Value(sheet, from.Row, from.Column).ToText());
          } else {
            input = MovedInput(book, sheet, input, from, to);
          }
          book.SetInput(sheet, to.Row, to.Column, input.toStdString());
        }
        if (iMode == 0 || iMode == 2) book.SetStyle(sheet, to.Row, to.Column, book.Styles().Intern(StyleOf(f, 3)));
        // The target keeps its style except for the format code. As styles are shared through
        // Intern, a changed copy is entered and the stored one is left alone.
        if (iMode == 3) {
          const TCellData* d = book.Sheet(sheet).Find(to.Row, to.Column);
          TStyle s = book.Styles().At(d ? d->Style : 0);
          s.Format = StyleOf(f, 3).Format;
          book.SetStyle(sheet, to.Row, to.Column, book.Styles().Intern(s));
        }
      }
      if (iMode == 0 || iMode == 2) se::PasteRules(book, sheet, lines, at);
      return;
    }
    if (!mime->hasText() || iMode >= 2) return;
    const QStringList lines = mime->text().split('\n');
    for (int r = 0; r < lines.size(); ++r) {
      // A text that ends with a line break splits into one empty line too many, which would
      // otherwise overwrite a cell below the pasted rows.
      if (r == lines.size() - 1 && lines[r].isEmpty()) break;
      const QStringList fields = lines[r].split('\t');
      for (int c = 0; c < fields.size(); ++c)
        if (at.Row + r <= kLastRow && at.Column + c <= kLastColumn)
          book.SetInput(sheet, at.Row + r, at.Column + c, fields[c].trimmed().toStdString());
    }
  });
  RefreshEditLine();
  if (iMode != 3) CheckContainerMode();
}

void TEditorSpreadSheetForm::ClearContents() {
  // In picture mode the command deletes the focused picture. The index is copied first, and
  // afterwards FContainer is reset so that CheckContainerMode leaves the mode.
  if (FContainer >= 0) {
    const int index = FContainer;
    Run(LnStr("Clear"), [&, this] {
      auto& pictures = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Pictures;
      if (index < int(pictures.size())) pictures.erase(pictures.begin() + index);
    });
    FContainer = -1;
    CheckContainerMode();
    return;
  }
  Run(LnStr("Clear Contents"), [this] {
    // The cells are gathered first and changed afterwards, so that the sheet is not altered while
    // ForEach walks over it. Values go, styles stay.
    std::vector<TCell> cells;
    TWorkbook& book = FSpreadSheet->Book();
    const int sheet = FView->ActiveSheet();
    for (const TArea& whole : FView->Selection())
      if (const auto a = se::LimitAreaToUsedRange(book.Sheet(sheet), whole))
        book.Sheet(sheet).ForEach(*a, [&](std::int32_t r, std::int32_t c, const TCellData&) {
          cells.push_back({r, c});
        });
    for (const TCell& c : cells) book.SetValue(sheet, c.Row, c.Column, TValue());
  });
  RefreshEditLine();
  CheckContainerMode();
}

// With iFormatsOnly the cells fall back to style 0 and keep their values; without it values,
// comments and links of the stored cells go as well. The conditional rules of the selection are
// cleared in both cases.
void TEditorSpreadSheetForm::ClearAll(bool iFormatsOnly) {
  Run(LnStr(iFormatsOnly ? "Formats" : "All"), [&, this] {
    std::vector<TCell> cells;
    TWorkbook& book = FSpreadSheet->Book();
    const int sheet = FView->ActiveSheet();
    for (const TArea& whole : FView->Selection())
      if (const auto a = se::LimitAreaToUsedRange(book.Sheet(sheet), whole))
        book.Sheet(sheet).ForEach(*a, [&](std::int32_t r, std::int32_t c, const TCellData&) {
          cells.push_back({r, c});
        });
    for (const TCell& c : cells) {
      if (!iFormatsOnly) {
        book.SetValue(sheet, c.Row, c.Column, TValue());
        book.Sheet(sheet).Extras.Comments.erase({c.Row, c.Column});
        book.Sheet(sheet).Extras.Links.erase({c.Row, c.Column});
      }
      book.SetStyle(sheet, c.Row, c.Column, 0);
    }
    se::ClearRules(book, sheet, FView->Selection());
  });
  if (iFormatsOnly) {
    RefreshFontControls();
  } else {
    RefreshEditLine();
    CheckContainerMode();
  }
}

// iKind is 0 for cells, 1 for rows and 2 for columns. Rows and columns are the same operation as
// cells, stretched over the full width or height of the sheet. One area at a time, since a first
// insertion would move the others.
void TEditorSpreadSheetForm::InsertDeleteCells(bool iInsert, int iKind) {
  CommitEditLine(true);
  if (FView->Selection().size() > 1) return ShowInfo(LnStr("Multiple arrays selected."));
  if (FView->Selection().empty()) return;
  const TArea a = FView->Selection().front();
  const int sheet = FView->ActiveSheet();
  bool ok = true;
  static const char* const kSteps[2][3] = {{"Delete Cells", "Delete Rows", "Delete Columns"},
                                           {"Insert Cells", "Insert Rows", "Insert Columns"}};
  Run(LnStr(kSteps[iInsert][iKind]), [&, this] {
    TWorkbook& book = FSpreadSheet->Book();
    if (iKind == 2) {
      // Whole columns: the selected columns, every row; the cells to the right move.
      const int count = a.Right - a.Left + 1;
      if (iInsert)
        ok = book.InsertCellsRight(sheet, a.Left, count, 0, kLastRow);
      else
        book.DeleteCellsLeft(sheet, a.Left, count, 0, kLastRow);
      return;
    }
    // For rows the block reaches from column 0 to the last one, for cells it is as wide as the
    // selection. Selected rows 3 to 5 give a count of 3.
    const int left = iKind == 1 ? 0 : a.Left, right = iKind == 1 ? kLastColumn : a.Right;
    const int count = a.Bottom - a.Top + 1;
    if (iInsert)
      ok = book.InsertCells(sheet, a.Top, count, left, right);
    else
      book.DeleteCells(sheet, a.Top, count, left, right);
  });
  // Insertion can be refused and says so; deletion has no such answer.
  if (!ok) ShowInfo(LnStr("The selected area is too big."));
  RefreshEditLine();
  CheckContainerMode();
}

void TEditorSpreadSheetForm::InsertSheet() {
  CommitEditLine(true);
  TWorkbook& book = FSpreadSheet->Book();
  // Run does not fit here: the sheet has to exist while its naming dialog is open, and Cancel must
  // take it away again. So the text is taken by hand before the sheet is added, and put back on
  // Cancel without leaving a step.
  const std::string before = BookDataText(book);
  // The number starts behind the count of sheets and rises until the name is free: with three
  // sheets it begins at Sheet4, and if that exists Sheet5 is tried.
  int n = book.SheetCount() + 1;
  while (book.FindSheet("Sheet" + std::to_string(n)) >= 0) ++n;
  const int index = book.AddSheet("Sheet" + std::to_string(n));
  book.Extras.Options.Active = index;
  AfterChange();
  TEditorSpreadSheetRenameForm dialog(this);
  dialog.LoadSpreadSheet(*FSpreadSheet, FView, true);
  if (dialog.exec() != QDialog::Accepted) {
    ReadBookData(before, book);
    AfterChange();
    return;
  }
  // The added and named sheet is one step.
  const std::string after = BookDataText(book);
  auto restore = [this](const std::string& iText) {
    ReadBookData(iText, FSpreadSheet->Book());
    AfterChange();
  };
  FHistory->push(new TBookStep(LnStr("Insert Sheet"), restore, before, after));
  AfterChange();
}

void TEditorSpreadSheetForm::DeleteSheet() {
  CommitEditLine(true);
  TWorkbook& book = FSpreadSheet->Book();
  int shown = 0;
  for (int i = 0; i < book.SheetCount(); ++i) shown += !book.Sheet(i).Hidden;
  // At least one other sheet has to be in sight, as for hiding a sheet.
  if (shown < 2) return;
  const int active = FView->ActiveSheet();
  if (!Ask(LnFormat("Delete \"%S\"?", {QString::fromStdString(book.Sheet(active).Caption())}))) return;
  Run(LnStr("Delete Sheet"), [&, this] {
    book.RemoveSheet(active);
    // The sheet that moved up into the free index comes next, or the new last one: deleting index
    // 3 of four leaves three sheets, so the search begins at 2.
    int next = std::min(active, book.SheetCount() - 1);
    while (next > 0 && book.Sheet(next).Hidden) --next;
    book.Extras.Options.Active = next;
  });
  FContainer = -1;
  RefreshEditLine();
}

void TEditorSpreadSheetForm::RenameSheet(bool iNew) {
  CommitEditLine(true);
  // Taken before the dialog opens, because the dialog works on the workbook directly and the
  // difference becomes the step.
  const std::string before = BookDataText(FSpreadSheet->Book());
  TEditorSpreadSheetRenameForm dialog(this);
  dialog.LoadSpreadSheet(*FSpreadSheet, FView, iNew);
  if (dialog.exec() != QDialog::Accepted) return;
  Run(
      LnStr("Rename Sheet"), [] {}, false);
  // The dialog renamed the sheet itself; the step is what it changed.
  const std::string after = BookDataText(FSpreadSheet->Book());
  if (after != before) {
    auto restore = [this](const std::string& iText) {
      ReadBookData(iText, FSpreadSheet->Book());
      AfterChange();
    };
    FHistory->push(new TBookStep(LnStr("Rename Sheet"), restore, before, after));
  }
  AfterChange();
}

void TEditorSpreadSheetForm::ShowSheet() {
  CommitEditLine(true);
  // As when renaming, the texts before and after the dialog make the step, and equal texts make
  // none.
  const std::string before = BookDataText(FSpreadSheet->Book());
  TEditorSpreadSheetShowSheetForm dialog(this);
  dialog.LoadSpreadSheet(*FSpreadSheet);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string after = BookDataText(FSpreadSheet->Book());
  auto restore = [this](const std::string& iText) {
    ReadBookData(iText, FSpreadSheet->Book());
    AfterChange();
  };
  if (after != before) FHistory->push(new TBookStep(LnStr("Show Sheet"), restore, before, after));
  AfterChange();
}

void TEditorSpreadSheetForm::SizeDialog(bool iRows) {
  CommitEditLine(true);
  TEditorSpreadSheetSizeForm dialog(this);
  dialog.LoadSpreadSheet(*FSpreadSheet, FView, iRows);
  if (dialog.exec() != QDialog::Accepted) return;
  Run(LnStr(iRows ? "Row Height" : "Column Width"), [&, this] { dialog.Apply(*FSpreadSheet, FView); });
}

// Gives the selected rows or columns the sheet's default size; the default itself is not changed.
void TEditorSpreadSheetForm::DefaultSize(bool iRows) {
  Run(LnStr(iRows ? "Default Row Height" : "Default Column Width"), [&, this] {
    TSheet& s = FSpreadSheet->Book().Sheet(FView->ActiveSheet());
    se::SetSelectionRowColumnSize(s, FView->Selection(), iRows,
                                  iRows ? s.Rows().DefaultSize() : s.Columns().DefaultSize());
  });
}

// Works in two passes in one step: first the greatest need of each selected row or column is
// measured, then the sizes are set. Measuring uses the view's font and locale, so the text is as
// long as it appears on the screen.
void TEditorSpreadSheetForm::FitSizes(bool iRows) {
  CommitEditLine(true);
  Run(LnStr(iRows ? "Automatic Row Height" : "Automatic Column Width"), [&, this] {
    const TWorkbook& book = FSpreadSheet->Book();
    const int sheet = FView->ActiveSheet();
    TSheet& s = FSpreadSheet->Book().Sheet(sheet);
    const QFont base = FView->font();
    const QLocale locale = FView->locale();
    std::map<std::int32_t, int> need;  // row or column: the pixels its cells ask for
    for (const TArea& whole : FView->Selection()) {
      const auto a = se::LimitAreaToUsedRange(s, whole);
      if (!a) continue;
      // Each line in the area gets an entry, so one without text is reset to the default too.
      // emplace leaves an existing entry alone, so overlapping areas do not wipe out what was
      // measured.
      for (std::int32_t i = iRows ? a->Top : a->Left; i <= (iRows ? a->Bottom : a->Right); ++i) need.emplace(i, 0);
      s.ForEach(*a, [&](std::int32_t r, std::int32_t c, const TCellData& d) {
        // A merged area spans several lines: no single one of them has to hold it.
        if (const TArea* m = s.Merges().At(r, c); m && (iRows ? m->Top != m->Bottom : m->Left != m->Right)) return;
        const TStyle& style = book.Styles().At(d.Style);
        const QString text = sheetview::FormattedText(book.Value(sheet, r, c), style.Format, locale);
        if (text.isEmpty()) return;
        // The cell's own font, as the sheet paints it, with the paint's margins.
        QFont f = base;
        if (!style.FontName.empty()) f.setFamily(QString::fromStdString(style.FontName));
        if (style.FontSize > 0) f.setPointSize(style.FontSize);
        f.setBold(style.Bold);
        f.setItalic(style.Italic);
        const QFontMetrics metrics(f);
        int& n = need[iRows ? r : c];
        if (iRows) {
          // Wrapped text is measured in the column's width less 6 pixels, so 94 for a column of
          // 100. Other text gets a box wide enough that it breaks only where the text has line
          // breaks.
          const int width = style.WrapText ? std::max(1, s.Columns().Size(c) - 6) : 1 << 20;
          const QRect box =
              metrics.boundingRect(QRect(0, 0, width, 1 << 20),
                                   Qt::AlignLeft | Qt::AlignTop | (style.WrapText ? Qt::TextWordWrap : 0), text);
          n = std::max(n, box.height() + 4);
        } else {
          int widest = 0;
          // A text of several lines needs the width of its longest one, plus 8 pixels for the
          // margins.
          for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
          n = std::max(n, widest + 8);
        }
      });
    }
    // Rows never shrink below the default height; an empty line takes the default size.
    for (const auto& [index, pixels] : need)
      if (iRows)
        s.Rows().SetSize(index, std::max(pixels, s.Rows().DefaultSize()));
      else
        s.Columns().SetSize(index, pixels > 0 ? pixels : s.Columns().DefaultSize());
  });
}

void TEditorSpreadSheetForm::NewName() {
  CommitEditLine(true);
  if (FView->Selection().size() > 1) return ShowInfo(LnStr("Multiple arrays selected."));
  const std::string before = BookDataText(FSpreadSheet->Book());
  // The bindings to datasets are taken beside the workbook's text, because undoing the name has to
  // put them back as well.
  const QStringList datasets = FSpreadSheet->Datasets();
  TEditorDefinedNameForm dialog(this);
  dialog.LoadSpreadSheet(*FSpreadSheet, FView);
  if (dialog.exec() != QDialog::Accepted) return;
  if (SpreadSheetDialogResults().DefinedNameDatasetBound) FSpreadSheet->UpdateDatasets();
  const std::string after = BookDataText(FSpreadSheet->Book());
  auto restore = [this, datasets, before](const std::string& iText) {
    ReadBookData(iText, FSpreadSheet->Book());
    // The bindings go back with the names they bind.
    if (iText == before) FSpreadSheet->SetValue("Datasets", datasets);
    AfterChange();
  };
  if (after != before) FHistory->push(new TBookStep(LnStr("New Name"), restore, before, after));
  AfterChange();
}

void TEditorSpreadSheetForm::ManageNames() {
  CommitEditLine(true);
  TEditorDefinedNamesForm dialog(this);
  dialog.LoadSpreadSheet(*FSpreadSheet, FView);
  // Each deletion is a step of its own: undo brings the name back with the cells of its bound
  // rows and its binding.
  dialog.DeleteName = [this](const QString& iName) {
    const std::string before = BookDataText(FSpreadSheet->Book());
    const QStringList datasets = FSpreadSheet->Datasets();
    FSpreadSheet->DeleteName(iName);
    const std::string after = BookDataText(FSpreadSheet->Book());
    const QStringList datasetsAfter = FSpreadSheet->Datasets();
    auto restore = [this, before, datasets, datasetsAfter](const std::string& iText) {
      ReadBookData(iText, FSpreadSheet->Book());
      FSpreadSheet->SetValue("Datasets", iText == before ? datasets : datasetsAfter);
      AfterChange();
    };
    // A deletion that changes the bindings but not the text is a step too.
    if (after != before || datasets != datasetsAfter)
      FHistory->push(new TBookStep(LnStr("Delete Name"), restore, before, after));
    AfterChange();
  };
  dialog.exec();
  AfterChange();
}

// Renews everything in order: first the bound data, then the formulas that may use it, then the
// comments. Automatic calculation is not asked, so this works when it is off, and there is no undo
// step.
void TEditorSpreadSheetForm::Recalc() {
  CommitEditLine(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FSpreadSheet->UpdateDatasets();
  FSpreadSheet->Book().RecalculateAll();
  FSpreadSheet->UpdateComments();
  QApplication::restoreOverrideCursor();
  AfterChange();
}

// iKind is 0 for merge and center, 1 for one merge per row, 2 for a plain merge and 3 for
// splitting. Areas are cut to the used range, and one outside it is skipped.
void TEditorSpreadSheetForm::Merge(int iKind) {
  Run(LnStr("Merge"), [&, this] {
    TWorkbook& book = FSpreadSheet->Book();
    const int sheet = FView->ActiveSheet();
    TMerges& merges = book.Sheet(sheet).Merges();
    for (const TArea& whole : FView->Selection()) {
      const auto cut = se::LimitAreaToUsedRange(book.Sheet(sheet), whole);
      if (!cut) continue;
      const TArea a = *cut;
      if (iKind == 3) {
        // Goes over each cell, so merges that cover just a part of the area are removed as well.
        for (int r = a.Top; r <= a.Bottom; ++r)
          for (int c = a.Left; c <= a.Right; ++c) merges.RemoveAt(r, c);
        continue;
      }
      if (iKind == 1) {
        // Rows 1 to 3 of the area give three merges side by side with its columns and none across
        // rows.
        for (int r = a.Top; r <= a.Bottom; ++r) merges.Add(TArea{r, a.Left, r, a.Right});
        continue;
      }
      merges.Add(a);
      if (iKind == 0)
        se::ChangeStyles(book, sheet, {CellArea(a.Top, a.Left)}, [](TStyle& s) { s.HorizontalAlign = 2; });
    }
  });
}

// Sorts the rows of one area by the column of the focused cell. Rows are first copied as input and
// style, then the copies are ordered and written back, so that no row is overwritten before it has
// been read.
void TEditorSpreadSheetForm::Sort(bool iAscending) {
  if (FView->Selection().size() > 1) return ShowInfo(LnStr("Multiple arrays selected."));
  Run(LnStr(iAscending ? "Sort Ascending" : "Sort Descending"), [&, this] {
    TWorkbook& book = FSpreadSheet->Book();
    const int sheet = FView->ActiveSheet();
    const auto cut = se::LimitAreaToUsedRange(book.Sheet(sheet), FView->Selection().front());
    // A single row has no order to change, and an area outside the used range has nothing to sort.
    if (!cut || cut->Top == cut->Bottom) return;
    const TArea a = *cut;
    // A focused column outside the cut area is moved to its nearest edge.
    const int key = std::clamp(FView->Focused().Column, a.Left, a.Right);
    struct TRowCopy {
      TValue Key;
      std::vector<std::pair<QString, std::uint32_t>> Cells;
      // The row the copy came from, needed to shift its formulas when it lands elsewhere.
      int From;
    };
    std::vector<TRowCopy> rows;
    for (int r = a.Top; r <= a.Bottom; ++r) {
      TRowCopy row{book.Value(sheet, r, key), {}, r};
      for (int c = a.Left; c <= a.Right; ++c) {
        const TCellData* d = book.Sheet(sheet).Find(r, c);
        row.Cells.push_back({d ? CellInput(book, sheet, r, c) : QString(), d ? d->Style : 0});
      }
      rows.push_back(std::move(row));
    }
    // Numbers before texts before logicals, empty cells last in both orders.
    auto rank = [](const TValue& v) {
      return v.IsNumber() ? 0 : v.IsText() ? 1 : v.IsLogical() ? 2 : v.IsError() ? 3 : 4;
    };
    // Rows with equal keys keep their order, because the sort is stable; two errors or two empty
    // keys count as equal.
    std::stable_sort(rows.begin(), rows.end(), [&](const TRowCopy& x, const TRowCopy& y) {
      const int rx = rank(x.Key), ry = rank(y.Key);
      // Descending turns the order of the kinds round as well, so logicals then come before
      // numbers. Rank 4, the empty key, is settled before the direction is looked at, which keeps
      // it last both ways.
      if (rx == 4 || ry == 4 || rx != ry)
        return rx == ry ? false : (rx == 4 ? false : ry == 4 ? true : iAscending ? rx < ry : rx > ry);
      int order = 0;
      if (rx == 0) order = x.Key.Number() < y.Key.Number() ? -1 : x.Key.Number() > y.Key.Number();
      if (rx == 1)
        order = QString::fromStdString(x.Key.Text()).compare(QString::fromStdString(y.Key.Text()), Qt::CaseInsensitive);
      if (rx == 2) order = int(x.Key.Logical()) - int(y.Key.Logical());
      return iAscending ? order < 0 : order > 0;
    });
    for (int i = 0; i < int(rows.size()); ++i)
      for (int c = a.Left; c <= a.Right; ++c) {
        const auto& [input, style] = rows[i].Cells[c - a.Left];
        const TCell to{a.Top + i, c};
        // A formula moves with its row: from row 7 to row 3 its relative references shift by -4,
        // so one to a cell of its own row still points into that row.
        book.SetInput(sheet, to.Row, to.Column, MovedInput(book, sheet, input, {rows[i].From, c}, to).toStdString());
        book.SetStyle(sheet, to.Row, to.Column, style);
      }
  });
}

void TEditorSpreadSheetForm::Group(bool iRows, bool iGroup) {
  Run(LnStr(iGroup ? "Group Rows" : "Ungroup Rows"), [&, this] {
    TSheet& s = FSpreadSheet->Book().Sheet(FView->ActiveSheet());
    TSizeTree& sizes = iRows ? s.Rows() : s.Columns();
    for (const TArea& whole : FView->Selection()) {
      const auto a = se::LimitAreaToUsedRange(s, whole);
      if (!a) continue;
      const int first = iRows ? a->Top : a->Left, last = iRows ? a->Bottom : a->Right;
      for (int i = first; i <= last; ++i) {
        // Grouping raises the level of each line by one and ungrouping lowers it, within 0 and 7.
        // A line already at the limit stays there.
        const int level = sizes.Level(i) + (iGroup ? 1 : -1);
        sizes.SetLevel(i, std::uint8_t(std::clamp(level, 0, 7)));
      }
    }
  });
}

void TEditorSpreadSheetForm::Freeze(int iKind) {
  Run(LnStr("Freeze"), [&, this] {
    TSheetExtras& e = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras;
    const TCell f = FView->Focused();
    // Freezing one direction keeps the other: with column 2 frozen and the focus on row 5,
    // freezing the row gives row 5 and column 2.
    const TCell now = e.Freeze.value_or(TCell{0, 0});
    if (iKind == 0) e.Freeze = f;
    if (iKind == 1) e.Freeze = TCell{f.Row, now.Column};
    if (iKind == 2) e.Freeze = TCell{now.Row, f.Column};
    // A freeze at row 0 and column 0 holds nothing in place, so it is stored as no freeze.
    if (iKind == 3 || (e.Freeze && e.Freeze->Row == 0 && e.Freeze->Column == 0)) e.Freeze.reset();
  });
}

// Turns the option of that name round and lets AfterChange pass it to the view. It does not go
// through Run, so the toggle itself is not an undo step; an unknown name changes no option.
void TEditorSpreadSheetForm::ToggleOption(const QString& iItem) {
  TBookOptions& o = FSpreadSheet->Book().Extras.Options;
  bool* flag = iItem == "MenuViewHeaders"               ? &o.Headers
               : iItem == "MenuViewGridLines"           ? &o.GridLines
               : iItem == "MenuViewSheets"              ? &o.Tabs
               : iItem == "MenuViewZeroValues"          ? &o.ZeroValues
               : iItem == "MenuViewShowFormulas"        ? &o.Formulas
               : iItem == "MenuViewR1C1"                ? &o.R1C1
               : iItem == "MenuViewHorizontalScrollBar" ? &o.HorizontalScrollBar
               : iItem == "MenuViewVerticalScrollBar"   ? &o.VerticalScrollBar
                                                        : nullptr;
  if (flag) *flag = !*flag;
  AfterChange();
  if (iItem == "MenuViewR1C1") RefreshEditLine();
}

void TEditorSpreadSheetForm::FindReplace() {
  CommitEditLine(true);
  TEditorSpreadSheetFindForm dialog(this);
  dialog.LoadSpreadSheet(*FSpreadSheet, FView);
  // Work is left for Run when the dialog was accepted with ReplaceAll set; otherwise no step is
  // made here.
  if (dialog.exec() == QDialog::Accepted && dialog.ReplaceAll)
    Run(LnStr("Find and Replace"), [&, this] { dialog.Apply(*FSpreadSheet, FView); });
  RefreshEditLine();
}

void TEditorSpreadSheetForm::InsertComment() {
  CommitEditLine(true);
  const TCell f = FView->Focused();
  auto& comments = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Comments;
  // The test comes before the brackets, because they would create an empty comment for a cell that
  // has none.
  QString text =
      comments.count({f.Row, f.Column}) ? QString::fromStdString(comments[{f.Row, f.Column}].Text) : QString();
  if (!DataHost().Prompt || !DataHost().Prompt->AskText(LnStr("Insert Comment"), LnStr("Comment"), text)) return;
  Run(LnStr("Insert Comment"), [&, this] {
    auto& c = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Comments;
    // Blank text removes the comment, so this command can also delete one.
    if (text.trimmed().isEmpty())
      c.erase({f.Row, f.Column});
    else
      c[{f.Row, f.Column}].Text = text.toStdString();
  });
}

void TEditorSpreadSheetForm::InsertHyperlink() {
  CommitEditLine(true);
  const TCell f = FView->Focused();
  auto& links = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Links;
  QString address = links.count({f.Row, f.Column}) ? QString::fromStdString(links[{f.Row, f.Column}]) : QString();
  if (!DataHost().Prompt || !DataHost().Prompt->AskText(LnStr("Insert Hyperlink"), LnStr("Address"), address)) return;
  address = address.trimmed();
  // Only web and mail addresses and places in the workbook are followed.
  const bool place = address.startsWith('#');
  // An empty address passes, as it means removing the link. Upper and lower case do not matter for
  // the prefixes.
  if (!address.isEmpty() && !place && !address.startsWith("http://", Qt::CaseInsensitive) &&
      !address.startsWith("https://", Qt::CaseInsensitive) && !address.startsWith("mailto:", Qt::CaseInsensitive))
    return ShowInfo(LnStr("Invalid address."));
  Run(LnStr("Insert Hyperlink"), [&, this] {
    auto& l = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Links;
    if (address.isEmpty())
      l.erase({f.Row, f.Column});
    else
      l[{f.Row, f.Column}] = address.toStdString();
    // A link makes its cell underlined and blue. Taking the link away resets both, the colour to
    // the automatic one.
    se::ChangeStyles(FSpreadSheet->Book(), FView->ActiveSheet(), {CellArea(f.Row, f.Column)}, [&](TStyle& s) {
      s.Underline = !address.isEmpty();
      s.FontColor = address.isEmpty() ? se::kNoColor : 0x0563C1u;
    });
  });
  RefreshFontControls();
}

void TEditorSpreadSheetForm::EditThemeColors() {
  if (!DataHost().Prompt || !studio::EditThemeColors(*DataHost().Prompt, this)) return;
  const TThemeColors themed = ThemeColors(StudioColorTheme());
  // The list holds the swatches of the back gallery followed by those of the font gallery, so the
  // remainder finds the colour for either. With ten theme colours, swatch 12 is number 2 of the
  // second gallery. Clicks read the property, so the new colour counts at once.
  for (std::size_t i = 0; i < FThemeSwatches.size(); ++i) {
    const QColor c = themed[i % themed.size()];
    FThemeSwatches[i]->setProperty("color", c);
    FThemeSwatches[i]->setStyleSheet("background:" + c.name());
  }
}

void TEditorSpreadSheetForm::PickGalleryColor(bool iBack, const QColor& iColor, bool iDefault) {
  const TStyle& base = FSpreadSheet->Book().Styles().At(0);
  // BookColor swaps the two outer bytes and so works in both directions; here it turns the
  // workbook's default into blue-green-red. A picked pure red becomes 0x0000FF.
  const std::uint32_t bgr = iDefault ? BookColor(iBack ? base.FillColor & 0xFFFFFF : base.FontColor & 0xFFFFFF)
                                     : std::uint32_t(iColor.red() | iColor.green() << 8 | iColor.blue() << 16);
  (iBack ? FBackColor : FFontColor) = bgr;
  // The default is stored as "no colour" and not as the colour it shows now. The button's icon
  // still needs a real colour and gets that of style 0.
  if (iDefault) {
    // The default of the workbook: no fill, automatic font colour.
    ChangeFont([iBack](TStyle& s) { (iBack ? s.FillColor : s.FontColor) = se::kNoColor; });
    Action(iBack ? "MenuBackColor" : "MenuFontColor")->setIcon(ColorGlyph(iBack ? 0 : 1, bgr));
  } else {
    ApplyColor(iBack, bgr);
  }
}

void TEditorSpreadSheetForm::MoreColors(bool iBack) {
  CommitEditLine(true);
  const std::uint32_t now = iBack ? FBackColor : FFontColor;
  const QColor chosen =
      inspector::PickColor(QColor(int(now & 0xFF), int(now >> 8 & 0xFF), int(now >> 16 & 0xFF)), this);
  // An invalid colour means the dialog was cancelled.
  if (!chosen.isValid()) return;
  AddCustomColor(iBack, std::uint32_t(chosen.red() | chosen.green() << 8 | chosen.blue() << 16));
}

// Enters the colour in the list of its gallery, held to the ten places of the row, and then
// applies it like any other. The mask leaves the three colour bytes.
void TEditorSpreadSheetForm::AddCustomColor(bool iBack, std::uint32_t iColor) {
  se::AddCustomColor(FCustomColors[iBack ? 0 : 1], iColor, kCustomColors);
  RefreshCustomSwatches();
  ApplyColor(iBack, iColor & 0xFFFFFF);
}

// Shows as many swatches as there are colours and hides the rest, for both galleries. It runs when
// the settings are loaded and when a colour is added.
void TEditorSpreadSheetForm::RefreshCustomSwatches() {
  for (int g = 0; g < 2; ++g)
    for (int i = 0; i < int(FCustomSwatches[g].size()); ++i) {
      QToolButton* swatch = FCustomSwatches[g][std::size_t(i)];
      const bool used = i < int(FCustomColors[g].size());
      swatch->setVisible(used);
      if (!used) continue;
      const std::uint32_t c = FCustomColors[g][std::size_t(i)];
      const QColor color(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
      swatch->setProperty("color", color);
      swatch->setStyleSheet("background:" + color.name());
      swatch->setToolTip(color.name());
    }
}

void TEditorSpreadSheetForm::Layout() {
  CommitEditLine(true);
  // Without a focused picture there is nothing to lay out.
  if (FContainer < 0) return;
  TEditorSpreadSheetLayoutForm dialog(this);
  dialog.LoadSpreadSheet(*FSpreadSheet, FView, FContainer);
  if (dialog.exec() != QDialog::Accepted) return;
  Run(Action("MenuFormatLayout")->text(), [&, this] { dialog.Apply(*FSpreadSheet); });
  CheckContainerMode();
}

void TEditorSpreadSheetForm::InsertPicture() {
  CommitEditLine(true);
  QFileDialog dialog(this, LnStr("Insert Picture"), {}, LnStr("Pictures") + " (*.png *.bmp *.jpg *.jpeg *.svg)");
  dialog.setObjectName("OpenDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().front();
  QImage image(file);
  if (image.isNull()) return ShowInfo(LnStr("Invalid picture."));
  // The picture is stored as PNG, whatever format the file had.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  const auto& pictures = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Pictures;
  // The number is kept because AddPictureContainer may add none; a greater one afterwards shows
  // that the last picture is the new one.
  const std::size_t before = pictures.size();
  Run(LnStr("Insert Picture"), [&, this] { FSpreadSheet->AddPictureContainer(QFileInfo(file).baseName(), png); });
  // The new picture is the focused one, as if it had been clicked.
  const auto& now = FSpreadSheet->Book().Sheet(FView->ActiveSheet()).Extras.Pictures;
  if (now.size() > before) FContainer = int(now.size()) - 1;
  CheckContainerMode();
}

void TEditorSpreadSheetForm::Print() {
  CommitEditLine(true);
  // The preview starts from the copy's page setup and keeps what was chosen there; the setup
  // reaches the component with the rest of the copy when the window closes.
  const std::unique_ptr<widgets::IPageSource> pages = FSpreadSheet->PrintPages();
  widgets::TPageSetup setup = FSpreadSheet->PrintSetup();
  widgets::Preview(*pages, setup, this, widgets::ComponentPrintTexts(FSource ? FSource->Name() : windowTitle()));
  // Written straight into the copy, outside the undo steps.
  FSpreadSheet->SetValue("Printer", QString::fromStdString(setup.ToText()));
}

// Reads the colours and the last used items from the store and then sets the icons. It needs the
// finished menus and tool bar, since it tests stored names against the actions.
void TEditorSpreadSheetForm::LoadSettings() {
  const client::TIniStore store = LoadStore();
  const std::string form = "Form\\" + objectName().toStdString();
  // The defaults are in blue-green-red order: 65535 is 0x00FFFF, yellow, and 255 is 0x0000FF, red.
  FBackColor = std::uint32_t(store.ReadInteger(form + "\\Color", "Back", 65535));
  FFontColor = std::uint32_t(store.ReadInteger(form + "\\Color", "Font", 255));
  const QString number = QString::fromStdString(store.ReadString(form + "\\Number", "Image", "MenuNumberDecimal2"));
  const QString border = QString::fromStdString(store.ReadString(form + "\\Border", "Image", "MenuBorderOutside"));
  // A stored name is taken when such an action exists and belongs to this button; otherwise the
  // member keeps the value it had.
  if (Action(number) && number.startsWith("MenuNumber")) FNumberImage = number;
  if (Action(border) && border.startsWith("MenuBorder")) FBorderImage = border;
  FCustomColors[0] =
      se::CustomColorsOf(QString::fromStdString(store.ReadString(form + "\\Color", "BackCustom", "")), kCustomColors);
  FCustomColors[1] =
      se::CustomColorsOf(QString::fromStdString(store.ReadString(form + "\\Color", "FontCustom", "")), kCustomColors);
  RefreshCustomSwatches();
  widgets::AssignFormImages(this);
  // Items still without an icon get the picture of their name. The two buttons below borrow the
  // icon of their last item, so this has to come first.
  for (QMenu* m : {PopupBorder, PopupNumber, PopupAuto})
    for (QAction* a : m->actions())
      if (a->icon().isNull()) a->setIcon(widgets::CommandPicture(a->objectName()));
  Action("MenuBackColor")->setIcon(ColorGlyph(0, FBackColor));
  Action("MenuFontColor")->setIcon(ColorGlyph(1, FFontColor));
  FNumberButton->setIcon(Action(FNumberImage)->icon());
  FBorderButton->setIcon(Action(FBorderImage)->icon());
}

void TEditorSpreadSheetForm::SaveSettings() const {
  if (!DataHost().SaveStore) return;
  // The store is loaded again and written back whole, so settings of other forms in it are kept
  // and just this form's keys change.
  client::TIniStore store = LoadStore();
  const std::string form = "Form\\" + objectName().toStdString();
  store.WriteInteger(form + "\\Color", "Back", int(FBackColor));
  store.WriteInteger(form + "\\Color", "Font", int(FFontColor));
  store.WriteString(form + "\\Color", "BackCustom", se::CustomColorsText(FCustomColors[0]).toStdString());
  store.WriteString(form + "\\Color", "FontCustom", se::CustomColorsText(FCustomColors[1]).toStdString());
  store.WriteString(form + "\\Number", "Image", FNumberImage.toStdString());
  store.WriteString(form + "\\Border", "Image", FBorderImage.toStdString());
  DataHost().SaveStore(store);
}

// QDialog comes through here on accepting, rejecting and closing, so there is no way out that
// drops the changes: an open edit is stored and the copy goes back to the source. Names and
// comments are brought up to date first, so that they are copied too.
void TEditorSpreadSheetForm::done(int iResult) {
  if (FSpreadSheet) {
    CommitEditLine(true);
    FSpreadSheet->CheckNames();
    FSpreadSheet->UpdateComments();
    // The source is tested before use; without it nothing is copied back, while settings and
    // window are still dealt with.
    if (FSource) {
      FSource->CopyDocumentFrom(*FSpreadSheet);
      FSource->SetEditorMode(false);
      // The worksheet counts as changed whenever the editor was open, changed or not.
      if (auto* frame = qobject_cast<TFrame*>(FrameOf(FSource.data()))) frame->AddModified();
    }
  }
  SaveSettings();
  inspector::PlaceForm(*this, true);
  QDialog::done(iResult);
}

// Blocks until the window is closed. iSheet has its new content by then, because done copies it
// back before exec returns.
void OpenSpreadSheetEditor(TIntSpreadSheet& iSheet, QWidget* iParent) {
  TEditorSpreadSheetForm editor(iParent);
  editor.LoadSpreadSheet(iSheet);
  editor.exec();
}

}  // namespace zelq::studio
