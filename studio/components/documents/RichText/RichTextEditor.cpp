/*
 * Edits a rich text component's document in a dialog, on a working copy that goes back to the
 * source when the dialog ends. LoadRichEdit makes the copy, and the view shows its body or one of
 * its headers and footers, each a separate QTextDocument. Commands are QActions found again by
 * object name: BuildMenus creates them first, BuildBars adds its own and reuses some, and
 * ConnectDialogs then gives the dialog entries their handlers. Caret moves run UpdateCommands and
 * RefreshFontBoxes, which set what is enabled, checked and shown from the place of the caret.
 * FChanged gathers edits for WriteBack, and FUpdate silences the font boxes while code fills them.
 */
#include "RichText/RichTextEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include "GridChart/GridChart.h"
#include "MultiChart/MultiChart.h"
#include "RichText/RichTextDialogs.h"
#include "RichText/RichTextFieldForms.h"
#include "RichText/RichTextTableForms.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/richtext/RichFields.h"
#include "zelq/studio/ColorThemeForm.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// Both hints are kept untranslated here, since Unavailable passes them through LnStr.
const char* const kLayoutHint = "Not available: the document has no such layout.";
// Marks entries created before they have a handler. ConnectDialogs clears the hint from those it
// opens; "Split Table" is not among them and stays greyed.
const char* const kLaterHint = "Not available in this editor.";

// A picture larger than this is refused rather than decoded.
constexpr qint64 kPictureLimit = 64 * 1024 * 1024;

// An application that sets no loader gets an empty store, so whoever reads from it has to pass a
// default for each value.
client::TIniStore LoadStore() { return DataHost().LoadStore ? DataHost().LoadStore() : client::TIniStore(); }

// Draws a 16 by 16 icon. For text, the letter takes the top 12 rows and the colour a bar in rows
// 12 to 15. Otherwise the colour fills pixels 1 to 14 both ways; the grey outline is given 13 as
// its size because drawRect with a one-pixel pen covers one pixel more than that, which puts it on
// the swatch's own edge.
QIcon ColorIcon(const QColor& iColor, bool iText) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  if (iText) {
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, "A");
    painter.fillRect(QRect(1, 12, 14, 4), iColor);
  } else {
    painter.fillRect(QRect(1, 1, 14, 14), iColor);
    painter.setPen(Qt::gray);
    painter.drawRect(1, 1, 13, 13);
  }
  return QIcon(p);
}

// The colours of the two colour buttons' drop-downs, with their names as the menus show them.
const std::vector<std::pair<const char*, QColor>>& GalleryColors() {
  // The names serve twice: as menu captions and as the end of the actions' object names, such as
  // "MenuBackColorSelectYellow". Changing one here changes the name the action is found by.
  static const std::vector<std::pair<const char*, QColor>> colors{
      {"Yellow", QColor(255, 255, 0)}, {"Green", QColor(0, 255, 0)},    {"Red", QColor(255, 0, 0)},
      {"Blue", QColor(0, 0, 255)},     {"Orange", QColor(255, 165, 0)}, {"Purple", QColor(128, 0, 128)},
      {"Black", QColor(0, 0, 0)},      {"White", QColor(255, 255, 255)}};
  return colors;
}

// Windows colour values (blue-green-red) as the settings keep them.
int ColorValue(const QColor& iColor) { return iColor.red() | iColor.green() << 8 | iColor.blue() << 16; }
// The reverse of ColorValue, one byte per channel with red lowest. 65535 is 0x00FFFF, so red 255,
// green 255, blue 0; 255 is pure red. Bits above the lowest 24 are masked off, so the colour comes
// back opaque.
QColor ColorOf(int iValue) { return QColor(iValue & 0xFF, (iValue >> 8) & 0xFF, (iValue >> 16) & 0xFF); }

}  // namespace

// Builds the whole window without a document. FRichEdit stays null until LoadRichEdit, which is
// why UpdateCommands, RefreshFontBoxes and other methods that signals can reach this early return
// at once when it is null.
TEditorRichEditForm::TEditorRichEditForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorRichEditForm");
  setWindowTitle(LnStr("Edit"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BarRichEdit = widgets::Named(new QMenuBar, "BarRichEdit");
  BarRichEdit->setWindowTitle(LnStr("Text"));
  // Keeps the menu bar inside the dialog's own layout, even on a platform that would move it to
  // the top of the screen.
  BarRichEdit->setNativeMenuBar(false);
  BarIcons = widgets::Named(new QToolBar, "BarIcons");
  BarIcons->setWindowTitle(LnStr("Icons"));
  BarStyle = widgets::Named(new QToolBar, "BarStyle");
  BarStyle->setWindowTitle(LnStr("Style"));
  layout->addWidget(BarRichEdit);
  layout->addWidget(BarIcons);
  layout->addWidget(BarStyle);

  // The working copy, created without a worksheet: its field values come from its source's.
  FRichEdit = nullptr;
  FView = widgets::Named(new QTextEdit, "WorkingCopy");
  // With this policy the view shows no menu of its own but emits customContextMenuRequested, which
  // ShowPopup answers.
  FView->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(FView, 1);

  StatusBar = widgets::Named(new QStatusBar, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  ButtonClose = widgets::Named(new QPushButton(LnStr("Close")), "ButtonClose");
  StatusBar->addPermanentWidget(ButtonClose);
  layout->addWidget(StatusBar);
  connect(ButtonClose, &QPushButton::clicked, this, &TEditorRichEditForm::ButtonCloseClick);

  PopupText = widgets::Named(new QMenu(this), "PopupText");
  PopupTable = widgets::Named(new QMenu(this), "PopupTable");
  PopupObject = widgets::Named(new QMenu(this), "PopupObject");
  PopupFields = widgets::Named(new QMenu(this), "PopupFields");
  PopupCharts = widgets::Named(new QMenu(this), "PopupCharts");
  // Both menus are filled again each time they open, so they show the fields, their values and the
  // charts as they are at that moment.
  connect(PopupFields, &QMenu::aboutToShow, this, &TEditorRichEditForm::FillFieldsMenu);
  connect(PopupCharts, &QMenu::aboutToShow, this, &TEditorRichEditForm::FillChartsMenu);

  // The order matters. BuildBars looks up actions that BuildMenus made, such as
  // "MenuInsertPageBreak", and uses them without a null check. ConnectDialogs needs both to have
  // run, because "MenuFormatLineSpacingDialog" and the theme colour entries come from BuildBars.
  // LoadSettings paints the icons of the two colour buttons, so it follows too.
  BuildMenus();
  BuildBars();
  connect(FView, &QTextEdit::customContextMenuRequested, this, &TEditorRichEditForm::ShowPopup);
  connect(FView, &QTextEdit::cursorPositionChanged, this, [this] {
    UpdateCommands();
    RefreshFontBoxes();
  });
  // A selection that grows over a picture leaves the caret where it was.
  connect(FView, &QTextEdit::selectionChanged, this, &TEditorRichEditForm::UpdateCommands);
  // Loading a document can raise this signal as well, so LoadRichEdit clears the flag as one of
  // its last steps.
  connect(FView, &QTextEdit::textChanged, this, [this] { FChanged = true; });
  ConnectDialogs();
  // Kept in a member so that it can be replaced by another source of colours. An invalid colour as
  // the answer means that nothing was chosen.
  AskColor = [this](const QColor& iStart) { return inspector::PickColor(iStart, this); };
  LoadSettings();
  // Wide enough for the whole icon bar.
  resize(1200, 720);
}

// Turns greyed entries into working ones. The action made by Unavailable keeps its empty handler,
// which does nothing, and gets a second one here. Each name must already belong to an action,
// since the lookup's result is used unchecked.
void TEditorRichEditForm::ConnectDialogs() {
  // The entries that open a dialog take it over from the place they were kept in.
  auto open = [this](const QString& iName, const std::function<void()>& iDo) {
    QAction* a = Action(iName);
    // Once the name is out of this set, UpdateCommands may switch the entry by context.
    // "MenuTableProperties", for one, is then enabled inside a table and disabled outside; while
    // the name is in the set, UpdateCommands passes over it.
    FUnavailable.remove(iName);
    a->setEnabled(true);
    a->setToolTip(a->text());
    a->setStatusTip({});
    connect(a, &QAction::triggered, this, [iDo] { iDo(); });
  };
  open("MenuFilePageSetup", [this] {
    TRichEditPageSetupForm form(this);
    form.LoadPaper(FRichEdit->Document().Paper);
    // The paper is a member of the rich document and not part of the QTextDocument, so changing it
    // raises no text signal and FChanged has to be set by hand. An unchanged paper ends here and
    // does not count as an edit.
    if (ShowRichEditDialog(form) != QDialog::Accepted || form.Paper() == FRichEdit->Document().Paper) return;
    FRichEdit->Document().Paper = form.Paper();
    FChanged = true;
  });
  open("MenuFormatFont", [this] {
    TRichEditFontForm form(this);
    form.LoadFormat(FView->textCursor().charFormat(), FView->document()->defaultFont());
    if (ShowRichEditDialog(form) != QDialog::Accepted) return;
    MergeFormat(form.Format());
    RefreshFontBoxes();
  });
  // One handler for two entries, "Paragraph" and "Line spacing". The dialog starts from the
  // caret's paragraph, while the result goes to each paragraph of the selection.
  auto paragraph = [this] {
    TRichEditParagraphForm form(this);
    form.LoadFormat(FView->textCursor().blockFormat());
    if (ShowRichEditDialog(form) != QDialog::Accepted) return;
    // Capturing the local form by reference works because SetBlockFormat calls the function before
    // it returns and does not keep it.
    SetBlockFormat([&form](QTextBlockFormat& b) { form.Apply(b); });
    RefreshFontBoxes();
  };
  open("MenuFormatParagraph", paragraph);
  open("MenuFormatLineSpacingDialog", paragraph);
  open("MenuInsertSymbol", [this] {
    TRichEditSymbolForm form(this);
    if (ShowRichEditDialog(form) != QDialog::Accepted) return;
    // Starts from the format at the caret and replaces the font family alone, so the symbol keeps
    // the size and colour of the text around it. A selection is replaced by the symbol.
    QTextCharFormat f = FView->textCursor().charFormat();
    f.setFontFamilies({form.EditFontName->currentFont().family()});
    FView->textCursor().insertText(form.Symbol(), f);
  });
  // The dialog's result is not looked at, because adding, deleting and going to a bookmark each
  // take effect while it is open.
  open("MenuInsertBookmark", [this] {
    TRichEditBookmarkForm form(this);
    form.LoadView(*FView);
    ShowRichEditDialog(form);
  });
  open("MenuTableProperties", [this] {
    QTextTable* table = FView->textCursor().currentTable();
    if (!table) return;
    TRichEditTableForm form(this);
    form.LoadFormat(table->format());
    if (ShowRichEditDialog(form) != QDialog::Accepted) return;
    // The form writes its values into a copy of the table's current format, so properties it does
    // not edit, such as the column widths, are kept.
    QTextTableFormat f = table->format();
    form.Apply(f);
    table->setFormat(f);
  });
  for (const bool insert : {true, false})
    open(insert ? "MenuTableInsertCells" : "MenuTableDeleteCells", [this, insert] {
      QTextCursor c = FView->textCursor();
      QTextTable* table = c.currentTable();
      if (!table) return;
      // The cell is taken before the dialog opens, and its row and column are what
      // ChangeTableCells starts from.
      const QTextTableCell cell = table->cellAt(c);
      TRichEditCellsForm form(insert, this);
      if (ShowRichEditDialog(form) != QDialog::Accepted) return;
      ChangeTableCells(*table, cell.row(), cell.column(), insert, form.How());
      UpdateCommands();
    });
  open("MenuFormatStylesandFormatting", [this] {
    TRichEditStylesForm form(this);
    form.LoadLevel(FView->textCursor().blockFormat().headingLevel());
    if (ShowRichEditDialog(form) == QDialog::Accepted)
      SetBlockFormat([level = form.Level()](QTextBlockFormat& b) { b.setHeadingLevel(level); });
    RefreshFontBoxes();
  });
  for (const char* name : {"MenuBackColorColorTheme", "MenuFontColorColorTheme"})
    open(name, [this] {
      if (DataHost().Prompt) EditThemeColors(*DataHost().Prompt, this);
    });
}

// Returns the action of this name, creating it on the first call. A later call with the same name
// adds the same action to another menu and ignores its caption, handler and key. The hyperlink
// entries rely on this to appear in two pop-ups. Two different commands must therefore never share
// a name: the second would silently run the first one's handler. The dialog owns the action, which
// is how findChild reaches it.
QAction* TEditorRichEditForm::Add(QMenu* iMenu, const QString& iName, const QString& iCaption,
                                  const std::function<void()>& iDo, const QKeySequence& iKey) {
  QAction* a = findChild<QAction*>(iName);
  if (!a) {
    a = new QAction(LnStr(iCaption), this);
    a->setObjectName(iName);
    if (!iKey.isEmpty()) {
      // The action is also added to the dialog itself, so that its key works anywhere in the
      // window and does not depend on a menu holding it.
      a->setShortcut(iKey);
      a->setShortcutContext(Qt::WindowShortcut);
      addAction(a);
    }
    connect(a, &QAction::triggered, this, [iDo] { iDo(); });
  }
  if (iMenu) iMenu->addAction(a);
  return a;
}

// Creates an entry that is shown but greyed, with the reason as its tool tip and status tip. The
// handler is empty, so ConnectDialogs can later add a real one without the two getting in each
// other's way.
QAction* TEditorRichEditForm::Unavailable(QMenu* iMenu, const QString& iName, const QString& iCaption,
                                          const char* iHint) {
  QAction* a = Add(iMenu, iName, iCaption, [] {});
  a->setEnabled(false);
  a->setToolTip(LnStr(iHint));
  a->setStatusTip(LnStr(iHint));
  // Without this entry UpdateCommands would enable the action as soon as the caret reached a
  // fitting place, for instance along with the rest of its menu in enableMenu.
  FUnavailable.insert(iName);
  if (iMenu) iMenu->setToolTipsVisible(true);
  return a;
}

// Creates the menu bar and then the pop-ups, which must come last because they take over actions
// and whole submenus made above. Object names are the keys by which the other methods find these
// entries, often without a null check, so a name changed here has to be changed there as well.
void TEditorRichEditForm::BuildMenus() {
  auto menu = [this](QMenu* iParent, const QString& iName, const QString& iCaption) {
    QMenu* m = iParent ? iParent->addMenu(LnStr(iCaption)) : BarRichEdit->addMenu(LnStr(iCaption));
    m->setObjectName(iName);
    m->setToolTipsVisible(true);
    return m;
  };

  QMenu* file = menu(nullptr, "MenuFile", "File");
  Unavailable(file, "MenuFilePageSetup", "Page Setup", kLaterHint);
  Add(
      file, "MenuFilePrint", "Print", [this] { FRichEdit->PrintComponent(true); }, QKeySequence("Ctrl+P"));
  file->addSeparator();
  Add(file, "MenuFileImport", "Import", [this] {
    // AskFile may be unset, which counts as a cancelled choice: the name is empty and the command
    // ends quietly.
    const QString name = AskFile ? AskFile("*.docx *.rtf *.html *.htm *.txt") : QString();
    if (name.isEmpty()) return;
    // Goes back to the body before the import. EditHeader also clears the "Header" or "Footer"
    // message in the status bar, which the DocumentReplacing handler in LoadRichEdit does not do.
    EditHeader(-1);
    FUpdate = true;
    if (FRichEdit->Import(name)) FChanged = true;
    FUpdate = false;
  });
  Add(file, "MenuFileExport", "Export", [this] { FRichEdit->ExportWithDialog(); });

  QMenu* edit = menu(nullptr, "MenuEdit", "Edit");
  Add(
      edit, "MenuEditUndo", "Undo", [this] { FView->undo(); }, QKeySequence("Ctrl+Z"));
  Add(
      edit, "MenuEditRedo", "Redo", [this] { FView->redo(); }, QKeySequence("Ctrl+Y"));
  edit->addSeparator();
  Add(
      edit, "MenuEditCut", "Cut", [this] { FView->cut(); }, QKeySequence("Ctrl+X"));
  Add(
      edit, "MenuEditCopy", "Copy", [this] { FView->copy(); }, QKeySequence("Ctrl+C"));
  Add(
      edit, "MenuEditPaste", "Paste", [this] { FView->paste(); }, QKeySequence("Ctrl+V"));
  Add(
      edit, "MenuEditSelectAll", "Select All", [this] { FView->selectAll(); }, QKeySequence("Ctrl+A"));
  edit->addSeparator();
  Add(
      edit, "MenuEditFindandReplace", "Find and Replace",
      [this] {
        // The question starts with the last text searched for. FFind changes only after a
        // confirmed, non-empty answer, so cancelling leaves "Find Next" searching for the earlier
        // text. The search runs forward from the caret; without a match the caret stays where it
        // is.
        QString text = FFind;
        if (!AskText || !AskText(LnStr("Find"), text) || text.isEmpty()) return;
        FFind = text;
        FView->find(FFind);
      },
      QKeySequence("Ctrl+F"));
  Add(
      edit, "MenuEditFindNext", "Find Next",
      [this] {
        if (!FFind.isEmpty()) FView->find(FFind);
      },
      QKeySequence("F3"));
  edit->addSeparator();
  QMenu* changeCase = menu(edit, "MenuEditChangeCase", "Change Case");
  Add(changeCase, "MenuEditUpper", "Upper Case", [this] { ChangeCase(true); })->setText(LnStr("Upper Case").toUpper());
  Add(changeCase, "MenuEditLower", "Lower Case", [this] { ChangeCase(false); })->setText(LnStr("Lower Case").toLower());

  QMenu* insert = menu(nullptr, "MenuInsert", "Insert");
  QMenu* breaks = menu(insert, "MenuInsertBreak", "Insert Break");
  Add(breaks, "MenuInsertPageBreak", "Page Break", [this] { InsertPageBreak(); });
  Unavailable(breaks, "MenuInsertColumn", "Column", kLayoutHint);
  // One section: a new section's page starts as a page break does.
  Add(breaks, "MenuInsertNextPage", "Next Page", [this] { InsertPageBreak(); });
  Add(breaks, "MenuInsertEvenPage", "Even Page", [this] { InsertPageBreak(); });
  Add(breaks, "MenuInsertOddPage", "Odd Page", [this] { InsertPageBreak(); });
  Add(insert, "MenuInsertField", "Insert Field", [this] { MenuInsertFieldClick(); });
  insert->addSeparator();
  Unavailable(insert, "MenuInsertSymbol", "Insert Symbol", kLaterHint);
  Add(insert, "MenuInsertHyperlink", "Insert Hyperlink", [this] {
    QString target = FView->textCursor().charFormat().anchorHref();
    if (!AskText || !AskText(LnStr("Address"), target)) return;
    target = target.trimmed();
    // QUrl gives an empty scheme for an address typed without one, so that is refused with the
    // message, as an empty answer is. Lower case lets "HTTPS" pass as well as "https".
    const QString scheme = QUrl(target).scheme().toLower();
    // Only addresses a reader may follow without a surprise.
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
      if (DataHost().Prompt) DataHost().Prompt->ShowMessage(LnStr("Invalid address."));
      return;
    }
    // textCursor returns a copy. Edits through it change the document, but the view's own caret
    // and selection follow the copy only after setTextCursor. The same pattern recurs in the other
    // commands that insert something.
    QTextCursor c = FView->textCursor();
    QTextCharFormat f = c.charFormat();
    f.setAnchor(true);
    f.setAnchorHref(target);
    f.setForeground(QColor(0, 0, 255));
    f.setFontUnderline(true);
    // A selection keeps its text and its other formatting and gains the link. With nothing
    // selected there is no text to carry the link, so the address itself is inserted.
    if (c.hasSelection())
      c.mergeCharFormat(f);
    else
      c.insertText(target, f);
    FView->setTextCursor(c);
  });
  Add(insert, "MenuInsertPicture", "Insert Picture", [this] {
    const QString name = AskFile ? AskFile("*.png *.jpg *.jpeg") : QString();
    if (name.isEmpty()) return;
    QFile file(name);
    QImageReader reader(name);
    // The size comes from the picture's header, without decoding it, and is invalid for a file
    // that is no readable picture. All three checks stand before readAll, so a file over
    // kPictureLimit is never loaded. The limit is 67108864 bytes, and a file of exactly that size
    // still passes.
    const QSize size = reader.size();
    if (!file.open(QIODevice::ReadOnly) || file.size() > kPictureLimit || !size.isValid()) {
      if (DataHost().Prompt) DataHost().Prompt->ShowMessage(LnStr("Unable to import file \"%S\".").replace("%S", name));
      return;
    }
    const QByteArray bytes = file.readAll();
    QTextImageFormat image;
    image.setName(richtext::AddPicture(FView->document(), bytes));
    image.setWidth(richtext::PictureExtent(size.width()));
    image.setHeight(richtext::PictureExtent(size.height()));
    image.setProperty(richtext::fpPictureFormat,
                      reader.format() == "png" ? QStringLiteral("png") : QStringLiteral("jpeg"));
    FView->textCursor().insertImage(image);
  });
  Unavailable(insert, "MenuInsertTextBox", "Insert Text Box", kLayoutHint);
  // The entry opens PopupCharts as its submenu. The handler covers the case where the action
  // itself is triggered, and opens the same menu at the mouse.
  QAction* chart = Add(insert, "MenuInsertChart", "Insert Chart", [this] { PopupCharts->popup(QCursor::pos()); });
  chart->setMenu(PopupCharts);
  insert->addSeparator();
  Add(insert, "MenuInsertTable", "Insert Table", [this] {
    QTextTableFormat f;
    f.setBorder(1);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // insertTable leaves this cursor in the first cell. Handing it to the view moves the caret
    // there, and the caret's move in turn enables the table commands.
    QTextCursor c = FView->textCursor();
    c.insertTable(3, 3, f);
    FView->setTextCursor(c);
  });
  Add(insert, "MenuInsertTableofContents", "Insert Table of Contents", [this] { BuildTableOfContents(); });
  insert->addSeparator();
  Add(insert, "MenuInsertPageNumber", "Insert Page Number", [this] {
    QTextCursor c = FView->textCursor();
    richtext::InsertField(c, "PAGE", "1");
    FView->setTextCursor(c);
  });
  Add(insert, "MenuInsertPageCount", "Insert Page Count", [this] {
    QTextCursor c = FView->textCursor();
    richtext::InsertField(c, "NUMPAGES", "1");
    FView->setTextCursor(c);
  });
  insert->addSeparator();
  Unavailable(insert, "MenuInsertBookmark", "Insert Bookmark", kLaterHint);

  QMenu* format = menu(nullptr, "MenuFormat", "Format");
  Unavailable(format, "MenuFormatFont", "Font", kLaterHint);
  Unavailable(format, "MenuFormatParagraph", "Paragraph", kLaterHint);
  Add(format, "MenuFormatBulletsandNumbering", "Bullets and Numbering",
      [this] { ApplyList(QTextListFormat::ListDecimal); });
  Unavailable(format, "MenuFormatStylesandFormatting", "Styles and Formatting", kLaterHint);
  format->addSeparator();
  QMenu* columns = menu(format, "MenuColumns", "Columns");
  // The object name is built from the caption without its blanks: "One Column" becomes
  // "MenuColumnsOneColumn". The menus below that use such loops follow the same rule, some
  // dropping "/" or "." instead.
  for (const char* c : {"One Column", "Two Columns", "Three Columns"})
    Unavailable(columns, QString("MenuColumns") + QString(c).remove(' '), c, kLayoutHint);
  columns->addSeparator();
  Unavailable(columns, "MenuColumnsMoreColumns", "More Columns", kLayoutHint);
  QMenu* lines = menu(format, "MenuLineNumbers", "Line Numbers");
  for (const char* c : {"None", "Continuous", "Each Page", "Each Section"})
    Unavailable(lines, QString("MenuLineNumbers") + QString(c).remove(' '), c, kLayoutHint);
  lines->addSeparator();
  Unavailable(lines, "MenuLineNumbersMoreOptions", "More Options", kLayoutHint);
  Add(format, "MenuFormatPageColor", "Page Color", [this] {
    if (!FRichEdit || !AskColor) return;
    richtext::TRichDocument& document = FRichEdit->Document();
    // White stands in when the document has no valid page colour, as the colour to start from.
    // Cancelling gives an invalid colour; that and an unchanged one leave the document alone.
    const QColor chosen = AskColor(document.PageColor().isValid() ? document.PageColor() : QColor(Qt::white));
    if (!chosen.isValid() || chosen == document.PageColor()) return;
    document.SetPageColor(chosen);
    FChanged = true;
  });

  QMenu* header = menu(nullptr, "MenuHeaderFooter", "Header/Footer");
  Add(header, "MenuHeaderFooterEditHeader", "Edit Header", [this] { EditHeader(richtext::hkHeader); });
  Add(header, "MenuHeaderFooterEditFooter", "Edit Footer", [this] { EditHeader(richtext::hkFooter); });
  Add(header, "MenuHeaderFooterCloseHeaderFooter", "Close Header/Footer", [this] { EditHeader(-1); });
  header->addSeparator();
  // A checkable action has already flipped its mark when triggered arrives, so isChecked gives the
  // new state. TitlePage is a plain member, so FChanged is set by hand.
  QAction* first = Add(header, "MenuHeaderFooterDifferentFirstPage", "Different First Page", [this] {
    FRichEdit->Document().TitlePage = Action("MenuHeaderFooterDifferentFirstPage")->isChecked();
    FChanged = true;
  });
  first->setCheckable(true);
  // The even pages' header and footer are edited in place of the default ones while checked.
  QAction* even = Add(header, "MenuHeaderFooterDifferentEvenOdd", "Different Even/Odd", [this] {
    if (FHeader < 0) return;
    // The comparison relies on the order of the header kinds: those before hkFooter are headers,
    // hkFooter and those after it are footers. UpdateCommands and EditHeader rely on the same
    // order. A negative FHeader, the body, has returned already.
    const bool isFooter = FHeader >= richtext::hkFooter;
    const bool wantEven = Action("MenuHeaderFooterDifferentEvenOdd")->isChecked();
    EditHeader(isFooter ? (wantEven ? richtext::hkFooterEven : richtext::hkFooter)
                        : (wantEven ? richtext::hkHeaderEven : richtext::hkHeader));
  });
  even->setCheckable(true);

  QMenu* reference = menu(nullptr, "MenuReference", "Reference");
  reference->addSection(LnStr("Table of Contents"));
  Add(reference, "MenuReferenceUpdateTableofContents", "Update Table of Contents", [this] { BuildTableOfContents(); });
  Add(reference, "MenuReferenceEditTableofContents", "Edit Table of Contents", [this] {
    TRichEditTocForm form(this);
    form.LoadOptions(TableOfContentsOptions());
    if (ShowRichEditDialog(form) == QDialog::Accepted) BuildTableOfContents(form.Options());
  });
  reference->addSection(LnStr("Fields"));
  Add(
      reference, "MenuFieldsManage", "Manage Fields", [this] { MenuFieldsManageClick(); }, QKeySequence("Ctrl+M"));
  Add(reference, "MenuFieldsRecalc", "Recalc", [this] {
    FRichEdit->UpdateDocumentFields();
    FRichEdit->UpdateCharts({}, false);
  });

  QMenu* table = menu(nullptr, "MenuTable", "Table");
  // Wraps a table command into a menu handler. It passes the innermost table at the caret and the
  // caret's cell, and does nothing outside a table. UpdateCommands runs afterwards in either case,
  // since the command may have removed the table or moved the caret out of it.
  auto withTable = [this](const std::function<void(QTextTable&, const QTextTableCell&)>& iDo) {
    return [this, iDo] {
      QTextCursor c = FView->textCursor();
      if (QTextTable* t = c.currentTable()) iDo(*t, t->cellAt(c));
      UpdateCommands();
    };
  };
  // Qt has no call to delete a table: removing all its rows takes the table away.
  Add(table, "MenuTableDeleteTable", "Delete Table",
      withTable([](QTextTable& t, const QTextTableCell&) { t.removeRows(0, t.rows()); }));
  Unavailable(table, "MenuTableProperties", "Properties", kLaterHint);
  table->addSection(LnStr("Cells"));
  QMenu* tableInsert = menu(table, "MenuTableInsert", "Insert");
  Unavailable(tableInsert, "MenuTableInsertCells", "Insert Cells", kLaterHint);
  tableInsert->addSeparator();
  Add(tableInsert, "MenuTableInsertRowsAbove", "Insert Rows Above",
      withTable([](QTextTable& t, const QTextTableCell& c) { t.insertRows(c.row(), 1); }));
  // Counts from the end of a merged cell. A cell that starts in row 1 and spans two rows gets the
  // new row at 3, below the whole cell and not through its middle. "Insert Columns Right" does the
  // same with the column span.
  Add(tableInsert, "MenuTableInsertRowsBelow", "Insert Rows Below",
      withTable([](QTextTable& t, const QTextTableCell& c) { t.insertRows(c.row() + c.rowSpan(), 1); }));
  tableInsert->addSeparator();
  Add(tableInsert, "MenuTableInsertColumnsLeft", "Insert Columns Left",
      withTable([](QTextTable& t, const QTextTableCell& c) { t.insertColumns(c.column(), 1); }));
  Add(tableInsert, "MenuTableInsertColumnsRight", "Insert Columns Right",
      withTable([](QTextTable& t, const QTextTableCell& c) { t.insertColumns(c.column() + c.columnSpan(), 1); }));
  QMenu* tableDelete = menu(table, "MenuTableDelete", "Delete");
  Unavailable(tableDelete, "MenuTableDeleteCells", "Delete Cells", kLaterHint);
  tableDelete->addSeparator();
  Add(tableDelete, "MenuTableDeleteRows", "Delete Rows", withTable([this](QTextTable& t, const QTextTableCell& c) {
        // The cell's place is read first, because the cell no longer exists once its row is gone.
        // The caret then goes to the same row number, or to the last row if that was the one
        // deleted: with five rows and the caret in row 4, four are left and qMin(4, 3) gives row
        // 3.
        const int row = c.row(), column = c.column();
        t.removeRows(row, 1);
        if (t.rows() > 0) FView->setTextCursor(t.cellAt(qMin(row, t.rows() - 1), column).firstCursorPosition());
      }));
  Add(tableDelete, "MenuTableDeleteColumns", "Delete Columns",
      withTable([this](QTextTable& t, const QTextTableCell& c) {
        // Works like "Delete Rows" with the directions exchanged: the row stays, and the column is
        // limited to the last one left.
        const int row = c.row(), column = c.column();
        t.removeColumns(column, 1);
        if (t.columns() > 0) FView->setTextCursor(t.cellAt(row, qMin(column, t.columns() - 1)).firstCursorPosition());
      }));
  table->addSection(LnStr("Format"));
  QMenu* align = menu(table, "MenuTableAlign", "Align");
  // Shared by two menus. The table's entries use the caption and both alignments; the greyed ones
  // under "Object" take just the caption.
  const std::vector<std::tuple<const char*, Qt::Alignment, QTextCharFormat::VerticalAlignment>> aligns{
      {"Top/Left", Qt::AlignLeft, QTextCharFormat::AlignTop},
      {"Top/Center", Qt::AlignHCenter, QTextCharFormat::AlignTop},
      {"Top/Right", Qt::AlignRight, QTextCharFormat::AlignTop},
      {"Middle/Left", Qt::AlignLeft, QTextCharFormat::AlignMiddle},
      {"Center", Qt::AlignHCenter, QTextCharFormat::AlignMiddle},
      {"Middle/Right", Qt::AlignRight, QTextCharFormat::AlignMiddle},
      {"Bottom/Left", Qt::AlignLeft, QTextCharFormat::AlignBottom},
      {"Bottom/Center", Qt::AlignHCenter, QTextCharFormat::AlignBottom},
      {"Bottom/Right", Qt::AlignRight, QTextCharFormat::AlignBottom}};
  for (std::size_t i = 0; i < aligns.size(); ++i) {
    const auto& [caption, horizontal, vertical] = aligns[i];
    // Separates the groups of three, before "Middle/Left" and before "Bottom/Left".
    if (i == 3 || i == 6) align->addSeparator();
    Add(align, "MenuTableAlign" + QString(caption).remove('/'), caption,
        withTable([this, h = horizontal, v = vertical](QTextTable&, const QTextTableCell& c) {
          // The two directions live in different places. The vertical alignment belongs to the
          // cell's format and so reaches the caret's cell; the horizontal one belongs to
          // paragraphs and reaches those of the selection through SetBlockFormat. The cell is
          // copied because setFormat cannot be called on a const reference.
          QTextTableCell cell = c;
          QTextCharFormat f = cell.format();
          f.setVerticalAlignment(v);
          cell.setFormat(f);
          SetBlockFormat([h](QTextBlockFormat& b) { b.setAlignment(h); });
        }));
  }
  QMenu* border = menu(table, "MenuTableBorder", "Border");
  const auto borders = [&](const char* iCaption, TCellBorders iWhich) {
    Add(border, "MenuTableBorder" + QString(iCaption).remove(' '), iCaption,
        [this, iWhich] { SetCellBorders(iWhich); });
  };
  borders("None", cbNone);
  borders("Outside", cbOutside);
  borders("All", cbAll);
  border->addSeparator();
  borders("Top", cbTop);
  borders("Bottom", cbBottom);
  borders("Left", cbLeft);
  borders("Right", cbRight);
  border->addSeparator();
  borders("Inside", cbInside);
  borders("Inside Horizontal", cbInsideHorizontal);
  borders("Inside Vertical", cbInsideVertical);
  QMenu* merge = menu(table, "MenuTableMerge", "Merge");
  // mergeCells acts on a selection of several cells and does nothing for a plain caret, so the
  // selection needs no check here.
  Add(merge, "MenuTableMergeCells", "Merge Cells", [this] {
    QTextCursor c = FView->textCursor();
    if (QTextTable* t = c.currentTable()) t->mergeCells(c);
  });
  // Splitting into parts of one row and one column breaks a merged cell up into the single cells
  // it was made of. A cell that is not merged stays as it is.
  Add(merge, "MenuTableSplitCells", "Split Cells",
      withTable([](QTextTable& t, const QTextTableCell& c) { t.splitCell(c.row(), c.column(), 1, 1); }));
  merge->addSeparator();
  Unavailable(merge, "MenuTableSplitTable", "Split Table", kLaterHint);
  QMenu* fit = menu(table, "MenuTableAutoFit", "Auto Fit");
  Add(fit, "MenuTableAutoFitContent", "Auto Fit Content", withTable([](QTextTable& t, const QTextTableCell&) {
        // A default QTextLength sets no width, so the columns follow their content. Column widths
        // set earlier, by "Fixed Column Width" for example, would still hold, so they are cleared
        // too.
        QTextTableFormat f = t.format();
        f.setWidth(QTextLength());
        f.clearColumnWidthConstraints();
        t.setFormat(f);
      }));
  Add(fit, "MenuTableAutoFitWindow", "Auto Fit Window", withTable([](QTextTable& t, const QTextTableCell&) {
        QTextTableFormat f = t.format();
        f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        f.clearColumnWidthConstraints();
        t.setFormat(f);
      }));
  Add(fit, "MenuTableFixedColumnWidth", "Fixed Column Width", withTable([](QTextTable& t, const QTextTableCell&) {
        QTextTableFormat f = t.format();
        // One constraint per column is needed. Each column gets 120 pixels, so the columns of a
        // table of three take 360 together.
        QList<QTextLength> widths;
        for (int i = 0; i < t.columns(); ++i) widths << QTextLength(QTextLength::FixedLength, 120);
        f.setColumnWidthConstraints(widths);
        t.setFormat(f);
      }));
  table->addSeparator();
  Add(table, "MenuTableStyle", "Style", withTable([this](QTextTable& t, const QTextTableCell&) {
        TRichEditTableStyleForm form(this);
        // A negative Style means that none was picked, so it must be caught before it is used as
        // an index into TableStyles.
        if (ShowRichEditDialog(form) != QDialog::Accepted || form.Style() < 0) return;
        ApplyTableStyle(t, TableStyles()[size_t(form.Style())]);
      }));
  Add(table, "MenuTableShowGridLines", "Show Grid Lines", withTable([this](QTextTable& t, const QTextTableCell&) {
        QTextTableFormat f = t.format();
        f.setBorder(Action("MenuTableShowGridLines")->isChecked() ? 1 : 0);
        t.setFormat(f);
      }))
      ->setCheckable(true);

  QMenu* object = menu(nullptr, "MenuObject", "Object");
  QMenu* front = menu(object, "MenuObjectBringToFront", "Bring To Front");
  for (const char* c : {"Bring to Front", "Bring Forward", "In Front of Text"})
    Unavailable(front, "MenuObject" + QString(c).remove(' '), c, kLayoutHint);
  QMenu* back = menu(object, "MenuObjectSendtoBack", "Send to Back");
  for (const char* c : {"Send to Back", "Send Backward", "Send Behind Text"})
    Unavailable(back, "MenuObject" + QString(c).remove(' '), c, kLayoutHint);
  object->addSeparator();
  QMenu* objectAlign = menu(object, "MenuObjectAlign", "Align");
  for (const auto& [caption, h, v] : aligns)
    Unavailable(objectAlign, "MenuObjectAlign" + QString(caption).remove('/'), caption, kLayoutHint);
  QMenu* wrap = menu(object, "MenuObjectTextWrap", "Text Wrap");
  // RTF's wrapping numbers: square 2, tight 4, through 5 float the picture, top and bottom 1
  // keeps it in the flow.
  for (const auto& [caption, value] :
       {std::pair<const char*, int>{"Square", 2}, {"Tight", 4}, {"Through", 5}, {"Top and Bottom", 1}})
    Add(wrap, "MenuObjectWrap" + QString(caption).remove(' '), caption, [this, v = value] {
      QTextCursor c = FView->textCursor();
      // Tests the view's selection, of which c is a copy. The format is then read, given the
      // wrapping number and set again as a whole, so the picture's name and size are kept.
      if (!PictureSelected()) return;
      QTextImageFormat f = c.charFormat().toImageFormat();
      f.setProperty(richtext::fpShapeWrap, v);
      c.setCharFormat(f);
    });
  Unavailable(wrap, "MenuObjectWrapBehindText", "Behind Text", kLayoutHint);
  Unavailable(wrap, "MenuObjectWrapInFrontofText", "In Front of Text", kLayoutHint);
  object->addSeparator();
  Unavailable(object, "MenuObjectFillColor", "Fill Color", kLayoutHint);
  Unavailable(object, "MenuObjectBorderColor", "Border Color", kLayoutHint);
  object->addSeparator();
  Unavailable(object, "MenuObjectLayout", "Layout", kLayoutHint);

  QMenu* view = menu(nullptr, "MenuView", "View");
  auto* views = new QActionGroup(this);
  for (const auto& [caption, value] : {std::pair<const char*, const char*>{"Full Screen Reading", "vtSimple"},
                                       {"Draft", "vtDraft"},
                                       {"Print Layout", "vtPrintLayout"}}) {
    QAction* a = Add(view, "MenuView" + QString(caption).remove(' '), caption,
                     [this, v = QString(value)] { FRichEdit->SetValue("ActiveViewType", v); });
    a->setCheckable(true);
    // The value is stored on the action as well, so the menu can compare it with the working
    // copy's when it opens.
    a->setProperty("viewType", value);
    views->addAction(a);
  }
  // The marks are set when the menu opens, because the view type can change without passing
  // through these entries. setChecked does not raise triggered, so refreshing the marks sets no
  // value.
  connect(view, &QMenu::aboutToShow, this, [this, views] {
    for (QAction* a : views->actions())
      a->setChecked(a->property("viewType").toString() == FRichEdit->Value("ActiveViewType").toString());
  });
  view->addSection(LnStr("Fields"));
  Add(view, "MenuViewShowFields", "Show Fields", [this] { ShowFieldCodes(true); });
  Add(view, "MenuViewHideFields", "Hide Fields", [this] { ShowFieldCodes(false); });
  view->addSection(LnStr("Zoom"));
  Add(view, "MenuViewZoomIn", "Zoom In", [this] {
    FView->zoomIn(1);
    ++FZoom;
  });
  Add(view, "MenuViewZoomOut", "Zoom Out", [this] {
    FView->zoomOut(1);
    --FZoom;
  });
  // FZoom counts the steps taken, so the way back is that many steps out. After two steps of
  // zooming out it is -2, and zoomOut(-2) zooms in by two.
  Add(view, "MenuViewDefault100", "Default 100%", [this] {
    FView->zoomOut(FZoom);
    FZoom = 0;
  });

  // The pop-ups share the bar's commands.
  auto hyperlinks = [this](QMenu* iMenu) {
    // The section's title gets a name so that ContextPopup can hide it together with the entries
    // below it. Each pop-up has a title of its own, while Add gives both the same three actions.
    iMenu->addSection(LnStr("Hyperlink"))->setObjectName("SeparatorHyperlink");
    Add(iMenu, "MenuHyperlinkEdit", "Edit Hyperlink", [this] { Action("MenuInsertHyperlink")->trigger(); });
    Add(iMenu, "MenuHyperlinkOpen", "Open Hyperlink", [this] {
      const QString target = FView->textCursor().charFormat().anchorHref();
      if (DataHost().Prompt) DataHost().Prompt->ShowMessage(target);
    });
    Add(iMenu, "MenuHyperlinkRemove", "Remove Hyperlink", [this] {
      QTextCursor c = FView->textCursor();
      // Without a selection the word at the caret loses its link.
      if (!c.hasSelection()) c.select(QTextCursor::WordUnderCursor);
      QTextCharFormat f;
      f.setAnchor(false);
      f.setAnchorHref({});
      f.setFontUnderline(false);
      // A merge can overwrite properties but not remove them, so each trace of the link is given a
      // plain value. The colour set is the view's normal text colour.
      f.setForeground(FView->palette().text().color());
      c.mergeCharFormat(f);
    });
  };
  // The pop-ups hold the same actions as the menu bar, so being enabled, the caption and the
  // handler need no second upkeep.
  for (QMenu* popup : {PopupText, PopupTable, PopupObject}) {
    popup->addSection(LnStr("Edit"));
    for (const char* name : {"MenuEditCut", "MenuEditCopy", "MenuEditPaste"}) popup->addAction(Action(name));
  }
  for (QMenu* popup : {PopupText, PopupTable}) {
    popup->addSection(LnStr("Format"));
    popup->addAction(Action("MenuFormatFont"));
    popup->addAction(Action("MenuFormatParagraph"));
  }
  PopupTable->addSection(LnStr("Cells"));
  for (QMenu* m : {tableInsert, tableDelete, align, border}) PopupTable->addMenu(m);
  hyperlinks(PopupText);
  hyperlinks(PopupTable);
  PopupObject->addSection(LnStr("Object"));
  PopupObject->addMenu(front);
  PopupObject->addMenu(back);
  PopupObject->addSeparator();
  PopupObject->addMenu(objectAlign);
  PopupObject->addMenu(wrap);
  PopupObject->addSeparator();
  PopupObject->addAction(Action("MenuObjectLayout"));
}

// Fills the two tool bars and creates the actions that no menu holds. It must run after
// BuildMenus, whose actions for page breaks, fields and styles it places on the bars.
void TEditorRichEditForm::BuildBars() {
  MenuFontName = widgets::Named(new QFontComboBox, "MenuFontName");
  MenuFontSize = widgets::Named(new QComboBox, "MenuFontSize");
  MenuFontSize->setEditable(true);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    MenuFontSize->addItem(QString::number(size));
  BarIcons->addWidget(MenuFontName);
  BarIcons->addWidget(MenuFontSize);
  connect(MenuFontName, &QComboBox::currentTextChanged, this, [this](const QString& iName) {
    // While RefreshFontBoxes shows the selection's font, FUpdate is set. Without this check,
    // moving the caret would write the shown font back into the text.
    if (FUpdate || iName.trimmed().isEmpty()) return;
    QTextCharFormat f;
    f.setFontFamilies({iName});
    MergeFormat(f);
  });
  // Waits for the end of editing, so that typing "12" does not first apply size 1. An empty box is
  // ignored: RefreshFontBoxes shows it for a selection of several sizes, and leaving the box must
  // not make them equal.
  connect(MenuFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (FUpdate || MenuFontSize->currentText().trimmed().isEmpty()) return;
    QTextCharFormat f;
    f.setFontPointSize(FontSizeOf(MenuFontSize->currentText()));
    MergeFormat(f);
    RefreshFontBoxes();
  });
  // Picking from the list does not end the editing of the line edit, so its signal is raised here
  // and both ways run the one handler above.
  connect(MenuFontSize, &QComboBox::activated, this, [this] { MenuFontSize->lineEdit()->editingFinished(); });
  auto sizeStep = [this](int iStep) {
    // A size that is not set reads as 0 and counts as 11, so one step up gives 12. The result
    // stays within 1 and 256, the same range FontSizeOf uses.
    const int size = qRound(FView->textCursor().charFormat().fontPointSize());
    QTextCharFormat f;
    f.setFontPointSize(qBound(1, (size > 0 ? size : 11) + iStep, 256));
    MergeFormat(f);
    RefreshFontBoxes();
  };
  BarIcons->addAction(Add(nullptr, "MenuFormatIncreaseFontSize", "Increase Font Size", [sizeStep] { sizeStep(1); }));
  BarIcons->addAction(Add(nullptr, "MenuFormatDecreaseFontSize", "Decrease Font Size", [sizeStep] { sizeStep(-1); }));
  BarIcons->addSeparator();
  auto toggle = [this](const QString& iName, const QString& iCaption,
                       const std::function<void(QTextCharFormat&, bool)>& iSet) {
    QAction* a = Add(nullptr, iName, iCaption, [this, iName, iSet] {
      // The format starts empty and gets the toggled property alone, so merging it leaves the rest
      // of the text's formatting untouched.
      QTextCharFormat f;
      iSet(f, Action(iName)->isChecked());
      MergeFormat(f);
    });
    a->setCheckable(true);
    BarIcons->addAction(a);
  };
  toggle("MenuFormatBold", "Bold",
         [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
  toggle("MenuFormatItalic", "Italic", [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
  toggle("MenuFormatUnderline", "Underline", [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
  toggle("MenuFormatStrikeout", "Strikeout", [](QTextCharFormat& f, bool on) { f.setFontStrikeOut(on); });
  BarIcons->addSeparator();
  // Subscript and superscript are two values of one property, the vertical alignment, so switching
  // one on replaces the other, and switching either off returns to normal.
  toggle("MenuFormatSubscript", "Subscript", [](QTextCharFormat& f, bool on) {
    f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
  });
  toggle("MenuFormatSuperscript", "Superscript", [](QTextCharFormat& f, bool on) {
    f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
  });
  BarIcons->addSeparator();
  for (const auto& [caption, alignment] : {std::pair<const char*, Qt::Alignment>{"Left", Qt::AlignLeft},
                                           {"Center", Qt::AlignHCenter},
                                           {"Right", Qt::AlignRight},
                                           {"Justify", Qt::AlignJustify}})
    BarIcons->addAction(Add(nullptr, QString("MenuFormat") + caption, caption, [this, a = alignment] {
      SetBlockFormat([a](QTextBlockFormat& b) { b.setAlignment(a); });
    }));
  BarIcons->addSeparator();
  // Builds a split button: its face applies the current colour, its arrow opens the gallery. The
  // names of the gallery and of its entries are derived from the button's, as is the "ColorTheme"
  // entry that ConnectDialogs later opens.
  auto colorButton = [this](const QString& iName, const QString& iCaption, bool iText) {
    QAction* a = Add(nullptr, iName, iCaption, [this, iText] {
      QTextCharFormat f;
      if (iText)
        f.setForeground(FFontColor);
      else
        f.setBackground(FBackColor);
      MergeFormat(f);
    });
    auto* gallery = widgets::Named(new QMenu(this), iName + "Select");
    for (const auto& [name, color] : GalleryColors())
      Add(gallery, iName + "Select" + name, name, [this, iText, iName, c = color] {
        (iText ? FFontColor : FBackColor) = c;
        // A choice from the gallery becomes the button's colour, repaints its icon and then
        // triggers the button, so that one handler applies colours for both ways.
        Action(iName)->setIcon(ColorIcon(c, iText));
        Action(iName)->trigger();
      })->setIcon(ColorIcon(color, iText));
    gallery->addSeparator();
    Unavailable(gallery, iName + "ColorTheme", "Edit Theme Colors", kLaterHint);
    a->setMenu(gallery);
    a->setIcon(ColorIcon(iText ? FFontColor : FBackColor, iText));
    BarIcons->addAction(a);
    // The bar creates the tool button when the action is added, so widgetForAction finds it only
    // after that.
    if (auto* button = qobject_cast<QToolButton*>(BarIcons->widgetForAction(a)))
      button->setPopupMode(QToolButton::MenuButtonPopup);
  };
  colorButton("MenuBackColor", "Back Color", false);
  colorButton("MenuFontColor", "Font Color", true);
  BarIcons->addSeparator();
  BarIcons->addAction(Add(nullptr, "MenuFormatBullets", "Bullets", [this] { ApplyList(QTextListFormat::ListDisc); }));
  BarIcons->addAction(
      Add(nullptr, "MenuFormatNumbering", "Numbering", [this] { ApplyList(QTextListFormat::ListDecimal); }));
  BarIcons->addAction(Add(nullptr, "MenuFormatMultiLevel", "Multi Level", [this] {
    ApplyList(QTextListFormat::ListDecimal);
    SetBlockFormat([](QTextBlockFormat& b) { b.setIndent(b.indent() + 1); });
  }));
  BarIcons->addSeparator();
  BarIcons->addAction(Add(nullptr, "MenuFormatDecreaseIndent", "Decrease Indent", [this] {
    // Qt's indent is a count of steps, held at 0 here so that it cannot become negative.
    SetBlockFormat([](QTextBlockFormat& b) { b.setIndent(qMax(0, b.indent() - 1)); });
  }));
  BarIcons->addAction(Add(nullptr, "MenuFormatIncreaseIndent", "Increase Indent",
                          [this] { SetBlockFormat([](QTextBlockFormat& b) { b.setIndent(b.indent() + 1); }); }));
  auto* spacing = widgets::Named(new QMenu(this), "MenuFormatLineSpacing");
  // The heights are percentages of the natural line height, so "1.5" is 150. The dot is dropped
  // from the object name, which becomes "MenuFormatLineSpacing15".
  for (const auto& [caption, height] : {std::pair<const char*, int>{"1.0", 100}, {"1.5", 150}, {"2.0", 200}})
    Add(spacing, "MenuFormatLineSpacing" + QString(caption).remove('.'), caption, [this, h = height] {
      SetBlockFormat([h](QTextBlockFormat& b) { b.setLineHeight(h, QTextBlockFormat::ProportionalHeight); });
    });
  Unavailable(spacing, "MenuFormatLineSpacingDialog", "Line spacing", kLaterHint);
  // The action does nothing itself. It carries the menu, which InstantPopup opens on a click
  // anywhere on the button.
  QAction* spacingButton = Add(nullptr, "MenuFormatLineandParagraphSpacing", "Line and Paragraph Spacing", [] {});
  spacingButton->setMenu(spacing);
  BarIcons->addAction(spacingButton);
  if (auto* button = qobject_cast<QToolButton*>(BarIcons->widgetForAction(spacingButton)))
    button->setPopupMode(QToolButton::InstantPopup);
  QAction* hidden = Add(nullptr, "MenuFormatHiddenText", "Hidden Text", [this] {
    // The flags belong to the document shown at the moment, not to the view, so another header or
    // the body keeps its own. Switching off clears all flags of the text option, not just the two
    // set here.
    QTextOption o = FView->document()->defaultTextOption();
    o.setFlags(Action("MenuFormatHiddenText")->isChecked()
                   ? QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators
                   : QTextOption::Flags());
    FView->document()->setDefaultTextOption(o);
  });
  hidden->setCheckable(true);
  BarIcons->addAction(hidden);
  BarIcons->addSeparator();
  BarIcons->addAction(Action("MenuInsertPageBreak"));
  BarIcons->addAction(Action("MenuInsertField"));
  BarIcons->addAction(Action("MenuFieldsManage"));
  BarIcons->addSeparator();
  BarIcons->addAction(Action("MenuFieldsRecalc"));
  if (auto* button = qobject_cast<QToolButton*>(BarIcons->widgetForAction(Action("MenuInsertField"))))
    button->setPopupMode(QToolButton::InstantPopup);

  BarIcons->setToolButtonStyle(Qt::ToolButtonIconOnly);

  BarStyle->addAction(Action("MenuFormatStylesandFormatting"));
  BarStyle->addSeparator();
  // The group makes the ten styles exclusive, so checking the caret's style in RefreshFontBoxes
  // unchecks the previous one.
  auto* levels = new QActionGroup(this);
  for (int level = 0; level <= 9; ++level) {
    const QString caption = level == 0 ? QString("Normal") : QString("Heading %1").arg(level);
    QAction* a = Add(nullptr, "MenuStyle" + QString(caption).remove(' '), caption, [this, level] {
      SetBlockFormat([level](QTextBlockFormat& b) { b.setHeadingLevel(level); });
      RefreshFontBoxes();
    });
    // The number is put in after translation, so a single text, "Heading %1", serves all nine
    // levels. The object name keeps the English caption, as in "MenuStyleHeading3", which
    // RefreshFontBoxes builds again from the level.
    if (level > 0) a->setText(LnStr("Heading %1").arg(level));
    a->setCheckable(true);
    levels->addAction(a);
    BarStyle->addAction(a);
  }
  // The icon bar shows pictures (the captions are their hints); the style bar's first command too.
  for (QToolBar* bar : {BarIcons, BarStyle})
    for (QAction* a : bar->actions())
      if (a->icon().isNull() && !a->objectName().isEmpty()) a->setIcon(widgets::CommandPicture(a->objectName()));
  BarStyle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// Gives null for an unknown name. Several callers use the result directly, so a name they pass has
// to exist from the constructor on.
QAction* TEditorRichEditForm::Action(const QString& iName) const { return findChild<QAction*>(iName); }

// Turns the text of the size box into a whole number from 1 to 256. " 12 " gives 12, "0" gives 1
// and "300" gives 256. Text that is no whole number, such as "10.5" or an empty one, gives 11.
int TEditorRichEditForm::FontSizeOf(const QString& iText) {
  bool ok = false;
  const int size = iText.trimmed().toInt(&ok);
  return ok ? qBound(1, size, 256) : 11;
}

// Applies the properties set in iFormat to the selection, or to the word at the caret when nothing
// is selected. The word is selected in a copy of the cursor, so the designer's caret does not
// move. The second merge goes through the view and makes the text typed next take the format too.
void TEditorRichEditForm::MergeFormat(const QTextCharFormat& iFormat) {
  QTextCursor c = FView->textCursor();
  if (!c.hasSelection()) c.select(QTextCursor::WordUnderCursor);
  c.mergeCharFormat(iFormat);
  FView->mergeCurrentCharFormat(iFormat);
}

// Changes each paragraph that the selection touches, as one undo step. iChange receives that
// paragraph's own format, so a relative change such as one more indent step works on paragraphs
// with different indents. Without a selection, start and end are equal and the caret's paragraph
// alone is changed.
void TEditorRichEditForm::SetBlockFormat(const std::function<void(QTextBlockFormat&)>& iChange) {
  QTextCursor c = FView->textCursor();
  const int end = c.selectionEnd();
  QTextCursor walk(FView->document());
  walk.setPosition(c.selectionStart());
  walk.beginEditBlock();
  for (;;) {
    QTextBlockFormat b = walk.blockFormat();
    iChange(b);
    walk.setBlockFormat(b);
    // Stops at the paragraph that reaches past the selection's end. With paragraphs at 0, 5 and
    // 10, each five long, a selection from 2 to 7 goes on after the first, since 5 is not above 7,
    // and stops after the second, since 10 is. The failed move ends the loop at the end of the
    // document.
    if (walk.block().position() + walk.block().length() > end || !walk.movePosition(QTextCursor::NextBlock)) break;
  }
  walk.endEditBlock();
}

// Puts the selected paragraphs in a new list of the given style, or takes them out when the
// caret's list already has that style, which makes the list buttons work as switches. A list of
// another style is not ended but replaced by the new one.
void TEditorRichEditForm::ApplyList(int iStyle) {
  QTextCursor c = FView->textCursor();
  if (QTextList* list = c.currentList(); list && list->format().style() == iStyle) {
    // The same list again ends it for these paragraphs.
    const int count = list->count();
    // Runs from the last item to the first, because removing an item moves those after it to a
    // lower index.
    for (int i = count - 1; i >= 0; --i)
      if (list->item(i).position() >= c.block().position() && list->item(i).position() <= c.selectionEnd())
        list->remove(list->item(i));
    QTextBlockFormat b = c.blockFormat();
    // When Qt takes a paragraph out of a list, it adds the list's indent to the paragraph's own.
    // Setting it to 0 brings the text back to the margin.
    b.setIndent(0);
    c.setBlockFormat(b);
    return;
  }
  QTextListFormat f;
  f.setStyle(QTextListFormat::Style(iStyle));
  c.createList(f);
}

// A page break is no character but a property of a paragraph, to start on a new page. The
// paragraph is therefore split at the caret, and the second part, which inherits the format of the
// first, gets the property. The edit block makes one undo step of both changes.
void TEditorRichEditForm::InsertPageBreak() {
  QTextCursor c = FView->textCursor();
  c.beginEditBlock();
  c.insertBlock();
  QTextBlockFormat b = c.blockFormat();
  b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  c.setBlockFormat(b);
  c.endEditBlock();
  FView->setTextCursor(c);
}

void TEditorRichEditForm::ChangeCase(bool iUpper) {
  QTextCursor c = FView->textCursor();
  if (!c.hasSelection()) return;
  // Fragment by fragment, so each part keeps its own format.
  const int start = c.selectionStart(), end = c.selectionEnd();
  c.beginEditBlock();
  for (int at = start; at < end;) {
    QTextCursor one(FView->document());
    one.setPosition(at);
    one.setPosition(at + 1, QTextCursor::KeepAnchor);
    const QString text = one.selectedText();
    // Pictures and fields stand in the text as one object replacement character. Inserting text
    // over one would destroy the object, so they are passed over.
    if (text != QString(QChar::ObjectReplacementCharacter) && !one.charFormat().isImageFormat()) {
      const QString changed = iUpper ? text.toUpper() : text.toLower();
      // A change of length is refused, because the loop's end and the selection restored below
      // count on unchanged positions. "ß" becomes "SS" in upper case, two characters, and so stays
      // as it is.
      if (changed != text && changed.size() == 1) one.insertText(changed, one.charFormat());
    }
    ++at;
  }
  c.endEditBlock();
  // The edits went through other cursors, so the selection is set up again and the command can be
  // repeated on the same text.
  c.setPosition(start);
  c.setPosition(end, QTextCursor::KeepAnchor);
  FView->setTextCursor(c);
}

// A picture is a single character with an image format, so exactly one character has to be
// selected. A caret beside a picture does not count.
bool TEditorRichEditForm::PictureSelected() const {
  const QTextCursor c = FView->textCursor();
  return c.selectionEnd() - c.selectionStart() == 1 && c.charFormat().isImageFormat();
}

// Sets which commands are enabled from the place of the caret: in a table, on a picture, in a
// header or a footer. It runs on each move of the caret and change of the selection, and commands
// that change the table call it themselves. Entries listed in FUnavailable are left as they are.
void TEditorRichEditForm::UpdateCommands() {
  if (!FRichEdit) return;
  const QTextCursor c = FView->textCursor();
  const bool inTable = c.currentTable();
  const bool inHeader = FHeader >= 0 && FHeader < richtext::hkFooter;
  const bool inFooter = FHeader >= richtext::hkFooter;
  const bool picture = PictureSelected();
  auto enable = [this](const QString& iName, bool iOn) {
    if (QAction* a = Action(iName); a && !FUnavailable.contains(iName)) a->setEnabled(iOn);
  };
  auto enableMenu = [this, &enable](const QString& iName, bool iOn) {
    if (auto* m = findChild<QMenu*>(iName)) {
      m->menuAction()->setEnabled(iOn);
      // Separators have no object name and are skipped. The submenus are shared with the table's
      // pop-up, so switching them here covers both places.
      for (QAction* a : m->actions())
        if (!a->objectName().isEmpty()) enable(a->objectName(), iOn);
    }
  };
  for (const char* name : {"MenuInsertPageBreak", "MenuInsertNextPage", "MenuInsertEvenPage", "MenuInsertOddPage"})
    enable(name, !inHeader && !inFooter && !inTable);
  findChild<QMenu*>("MenuInsertBreak")->menuAction()->setEnabled(!inHeader && !inFooter && !inTable);
  enable("MenuInsertPageNumber", inHeader || inFooter);
  enable("MenuInsertPageCount", inHeader || inFooter);
  enable("MenuHeaderFooterEditHeader", !inHeader);
  enable("MenuHeaderFooterEditFooter", !inFooter);
  for (const char* name :
       {"MenuHeaderFooterCloseHeaderFooter", "MenuHeaderFooterDifferentFirstPage", "MenuHeaderFooterDifferentEvenOdd"})
    enable(name, inHeader || inFooter);
  enable("MenuInsertTable", !inTable);
  enable("MenuTableDeleteTable", inTable);
  enable("MenuTableProperties", inTable);
  enable("MenuTableShowGridLines", inTable);
  enable("MenuTableStyle", inTable);
  for (const char* name : {"MenuTableInsert", "MenuTableDelete", "MenuTableAlign", "MenuTableBorder", "MenuTableMerge",
                           "MenuTableAutoFit"})
    enableMenu(name, inTable);
  enableMenu("MenuObjectTextWrap", picture);
  // Insert is offered while the body has no table of contents, update and edit once it has one.
  // The answer comes from a walk over the body's paragraphs, which ends at the first entry found.
  const bool toc = HasTableOfContents();
  enable("MenuReferenceUpdateTableofContents", toc);
  enable("MenuReferenceEditTableofContents", toc);
  enable("MenuInsertTableofContents", !toc && !inHeader && !inFooter);
  if (inTable) {
    // setChecked raises toggled but not triggered, so showing the state does not run the command.
    // The mark goes by the table's own border, which SetCellBorders sets to 0 when the cells take
    // over the lines.
    Action("MenuTableShowGridLines")->setChecked(c.currentTable()->format().border() > 0);
  }
  Action("MenuHeaderFooterDifferentFirstPage")->setChecked(FRichEdit->Document().TitlePage);
}

// Shows the format at the caret in the font boxes and the toggle buttons, and the paragraph style
// in the style bar. Properties the text does not set are shown from the document's default font.
void TEditorRichEditForm::RefreshFontBoxes() {
  if (!FRichEdit) return;
  // The boxes' own change handlers stay out while they show the selection.
  FUpdate = true;
  const QTextCursor c = FView->textCursor();
  const QTextCharFormat f = c.charFormat();
  const QStringList families = f.fontFamilies().toStringList();
  MenuFontName->setCurrentText(families.isEmpty() ? FView->document()->defaultFont().family() : families.first());
  // Several sizes in the selection: no size shown.
  bool one = true;
  const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : FView->document()->defaultFont().pointSizeF();
  if (c.hasSelection()) {
    QTextCursor walk(FView->document());
    // charFormat describes the character before a position, so the walk begins one after the
    // selection's start: for a selection from 3 to 6 it reads at 4, 5 and 6, the three characters
    // selected. It ends at the first size that differs.
    for (int at = c.selectionStart() + 1; at <= c.selectionEnd() && one; ++at) {
      walk.setPosition(at);
      const qreal s = walk.charFormat().fontPointSize() > 0 ? walk.charFormat().fontPointSize()
                                                            : FView->document()->defaultFont().pointSizeF();
      one = qFuzzyCompare(s, size);
    }
  }
  MenuFontSize->setCurrentText(one ? QString::number(qRound(size)) : QString());
  Action("MenuFormatBold")->setChecked(f.fontWeight() >= QFont::Bold);
  Action("MenuFormatItalic")->setChecked(f.fontItalic());
  Action("MenuFormatUnderline")->setChecked(f.fontUnderline());
  Action("MenuFormatStrikeout")->setChecked(f.fontStrikeOut());
  Action("MenuFormatSubscript")->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
  Action("MenuFormatSuperscript")->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
  QTextCursor start(FView->document());
  start.setPosition(c.selectionStart());
  // Actions exist for levels 0 to 9 alone, and the lookup below is not checked for null, so a
  // level outside that range is brought into it.
  const int level = qBound(0, start.blockFormat().headingLevel(), 9);
  const QString style = level == 0 ? QString("MenuStyleNormal") : QString("MenuStyleHeading%1").arg(level);
  Action(style)->setChecked(true);
  FUpdate = false;
}

// Rebuilds the menu from the working copy's fields; clear deletes the actions of the last time.
// The tab in the text puts the value in the column where menus show their keys. Without fields a
// greyed line stands in, so that the menu still has something to show.
void TEditorRichEditForm::FillFieldsMenu() {
  PopupFields->clear();
  if (!FRichEdit) return;
  // Each document field with the value it has now, so the designer sees what will show.
  for (const QVariant& entry : FRichEdit->Fields()) {
    const QVariantMap item = entry.toMap();
    const QString name = item.value("Name").toString();
    if (name.isEmpty()) continue;
    QAction* a = PopupFields->addAction(name + "\t" + FRichEdit->VariableText(name));
    a->setObjectName("MenuInsertField" + name);
    connect(a, &QAction::triggered, this, [this, name] { InsertField(name); });
  }
  if (PopupFields->isEmpty()) PopupFields->addAction(LnStr("No fields."))->setEnabled(false);
}

void TEditorRichEditForm::FillChartsMenu() {
  PopupCharts->clear();
  for (const QString& name : ChartNames()) {
    QAction* a = PopupCharts->addAction(name);
    a->setObjectName("MenuInsertChart" + name);
    connect(a, &QAction::triggered, this, [this, name] { InsertChart(name); });
  }
  if (PopupCharts->isEmpty()) PopupCharts->addAction(LnStr("No chart selected."))->setEnabled(false);
}

// Inserts at the caret, moves the view's caret along with the cursor and then updates the fields,
// so that the new one is covered as well.
void TEditorRichEditForm::InsertField(const QString& iName) {
  if (!FRichEdit) return;
  QTextCursor c = FView->textCursor();
  FRichEdit->InsertDocumentField(c, iName);
  FView->setTextCursor(c);
  FRichEdit->UpdateDocumentFields();
}

namespace {

// The document fields as the designer edits them: the values fetched are no edit.
QVariantList EditedFields(const TIntRichEdit& iRichEdit) {
  QVariantList items = iRichEdit.Fields();
  for (QVariant& entry : items) {
    QVariantMap item = entry.toMap();
    item.remove("Value");
    entry = item;
  }
  return items;
}

}  // namespace

void TEditorRichEditForm::MenuInsertFieldClick() {
  if (!FRichEdit) return;
  TEditorRichEditInsertForm form(this);
  form.LoadRichEdit(*FRichEdit);
  if (ShowRichEditDialog(form) == QDialog::Accepted) FRichEdit->UpdateDocumentFields();
}

void TEditorRichEditForm::MenuFieldsManageClick() {
  if (!FRichEdit) return;
  const QVariantList before = EditedFields(*FRichEdit);
  TEditorRichEditFieldsForm form(this);
  form.LoadRichEdit(*FRichEdit);
  ShowRichEditDialog(form);
  // The dialog's result is not used, so comparing the list of fields before and after is what
  // tells whether the designer changed something.
  if (EditedFields(*FRichEdit) != before) FChanged = true;
  FRichEdit->UpdateDocumentFields();
}

// The charts are looked for on the source's frame, as the working copy belongs to this dialog and
// not to a frame. The list is empty when the source is gone or stands on no frame.
QStringList TEditorRichEditForm::ChartNames() const {
  QStringList names;
  auto* frame = FSource ? qobject_cast<TFrame*>(FrameOf(FSource.data())) : nullptr;
  if (!frame) return names;
  for (auto* c : frame->findChildren<TComponent*>())
    if (qobject_cast<TIntChart*>(c) || qobject_cast<TIntMultiChart*>(c)) names << c->Name();
  names.sort(Qt::CaseInsensitive);
  return names;
}

// Inserts a placeholder picture that carries the chart's name and size, then has the working copy
// update that chart. Returns false, with the document unchanged, when the source's frame has no
// chart of this name.
bool TEditorRichEditForm::InsertChart(const QString& iName) {
  auto* frame = FSource ? qobject_cast<TFrame*>(FrameOf(FSource.data())) : nullptr;
  TComponent* chart = frame ? frame->FindComponent(iName) : nullptr;
  if (!chart || !(qobject_cast<TIntChart*>(chart) || qobject_cast<TIntMultiChart*>(chart))) return false;
  // A chart without a positive width or height is taken as 400 by 300, so that the image below is
  // never empty.
  const int width = chart->Value("Width").toInt() > 0 ? chart->Value("Width").toInt() : 400;
  const int height = chart->Value("Height").toInt() > 0 ? chart->Value("Height").toInt() : 300;
  // A new GUID on the placeholder keeps two charts of one size from sharing their picture.
  QImage placeholder(width, height, QImage::Format_RGB32);
  placeholder.fill(Qt::white);
  {
    // The inner block ends the painter before the image is saved, as an image should not be read
    // while it is painted on.
    QPainter p(&placeholder);
    p.drawText(QPoint(2, 14), QUuid::createUuid().toString());
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  placeholder.save(&buffer, "PNG");
  QTextImageFormat image;
  image.setName(richtext::AddPicture(FRichEdit->Document().Body(), bytes));
  image.setWidth(width);
  image.setHeight(height);
  image.setProperty(richtext::fpPictureFormat, QStringLiteral("png"));
  // Written as name, width and height, for example "Chart1=400,300".
  image.setProperty(richtext::fpShapeName, QString("%1=%2,%3").arg(chart->Name()).arg(width).arg(height));
  // An inserted chart stays in the flow of the text.
  image.setProperty(richtext::fpShapeWrap, 1);
  // The picture was added to the body's document, so the body has to be the one in view before the
  // image that refers to it is inserted.
  EditHeader(-1);
  FView->textCursor().insertImage(image);
  FRichEdit->UpdateCharts(chart->Name(), false);
  return true;
}

// Shows another part of the working copy: the body for -1, otherwise the header or footer of that
// kind. Each part is a document of its own, so field objects, the display of field codes and the
// change signal are set up for each one as it is shown. Asking for the part already shown does
// nothing.
void TEditorRichEditForm::EditHeader(int iKind) {
  if (!FRichEdit || iKind == FHeader) return;
  FHeader = iKind;
  QTextDocument* d =
      iKind < 0 ? FRichEdit->Document().Body() : FRichEdit->Document().Header(richtext::THeaderKind(iKind));
  richtext::InstallFieldObjects(d);
  richtext::SetFieldCodesShown(d, FCodesShown);
  FView->setDocument(d);
  // The same document is shown again each time the designer comes back to it, and without the
  // unique flag each visit would add another connection. Qt supports that flag for member
  // functions but not for lambdas, which is why MarkChanged exists.
  connect(d, &QTextDocument::contentsChanged, this, &TEditorRichEditForm::MarkChanged, Qt::UniqueConnection);
  StatusBar->showMessage(iKind < 0 ? QString() : iKind < richtext::hkFooter ? LnStr("Header") : LnStr("Footer"));
  UpdateCommands();
}

void TEditorRichEditForm::MarkChanged() { FChanged = true; }

// Makes the working copy and shows its body; call it once, before the dialog is shown. The source
// is used as the origin of the content and of field values and stays unedited until WriteBack.
void TEditorRichEditForm::LoadRichEdit(TIntRichEdit& iSource) {
  FSource = &iSource;
  setWindowTitle(iSource.Name());
  // Created by the source's own class, so the copy is of the same kind as the source. The dialog
  // is its parent and deletes it.
  FRichEdit = qobject_cast<TIntRichEdit*>(iSource.Class().Create(iSource.Class(), this));
  FRichEdit->setObjectName("WorkingCopyRichEdit");
  FRichEdit->Editor = true;
  FRichEdit->Source = &iSource;
  CopyRichEditContent(iSource, *FRichEdit);
  // Set after the content is copied, so the copy can be edited whatever the copying brought along.
  FRichEdit->SetValue("ReadOnly", false);
  FView->setDocument(FRichEdit->Document().Body());
  // QTextEdit does not own the document it shows. While the working copy exchanges its document,
  // the view shows this empty one, so that it is not left pointing at a deleted document. FHeader
  // goes back to -1 because DocumentChanged then shows the new body.
  auto* placeholder = new QTextDocument(FView);
  connect(FRichEdit, &TIntRichEdit::DocumentReplacing, this, [this, placeholder] {
    FHeader = -1;
    FView->setDocument(placeholder);
  });
  connect(FRichEdit, &TIntRichEdit::DocumentChanged, this, [this] {
    FView->setDocument(FRichEdit->Document().Body());
    UpdateCommands();
  });
  FRichEdit->UpdateFields();
  FRichEdit->UpdateDocumentFields();
  FillFieldsMenu();
  // Showing the document and updating its fields can set the flag. Cleared after them, it stands
  // for the designer's own edits from here on.
  FChanged = false;
  UpdateCommands();
  RefreshFontBoxes();
}

void TEditorRichEditForm::ButtonCloseClick() { accept(); }

// Copies the working copy back to the source if something changed. Clearing the flag first means a
// second call writes nothing. FSource is checked because the source can be deleted while the
// editor is open.
void TEditorRichEditForm::WriteBack() {
  if (FSource && FRichEdit && FChanged) {
    FChanged = false;
    FRichEdit->StoreDocument();
    auto* frame = qobject_cast<TFrame*>(FrameOf(FSource.data()));
    if (frame) {
      // Lives until the end of this block, so the copying takes place within it. A source without
      // a frame is written directly.
      TFrameEdit edit(*frame);
      CopyRichEditContent(*FRichEdit, *FSource);
    } else {
      CopyRichEditContent(*FRichEdit, *FSource);
    }
  }
}

// Chooses the pop-up for the caret's place. The table comes first, so a picture inside a table
// gets the table's pop-up. The link entries show only on text with an address; as both pop-ups
// share these actions, both are set each time.
QMenu* TEditorRichEditForm::ContextPopup() {
  const QTextCursor c = FView->textCursor();
  QMenu* popup = c.currentTable() ? PopupTable : PictureSelected() ? PopupObject : PopupText;
  // A bookmark is an anchor too, but without an address there is nothing to open.
  const bool link = c.charFormat().isAnchor() && !c.charFormat().anchorHref().isEmpty();
  for (QMenu* m : {PopupText, PopupTable})
    for (QAction* a : m->actions())
      if (a->objectName().startsWith("MenuHyperlink") || a->objectName() == "SeparatorHyperlink") a->setVisible(link);
  return popup;
}

// Draws or removes lines around cells. The range is the selected cells, else the caret's cell for
// a single side, else the whole table. The table's own border is first turned into borders of the
// cells, then each cell of the range gets the sides that its place in the range calls for. All of
// it is one undo step.
void TEditorRichEditForm::SetCellBorders(TCellBorders iWhich) {
  QTextCursor c = FView->textCursor();
  QTextTable* table = c.currentTable();
  if (!table) return;
  // The sides of one cell go to the cells selected, or the caret's; the rest to the whole table.
  int firstRow = 0, rows = table->rows(), firstColumn = 0, columns = table->columns();
  const bool oneSide = iWhich == cbTop || iWhich == cbBottom || iWhich == cbLeft || iWhich == cbRight;
  if (c.hasComplexSelection()) {
    c.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
  } else if (oneSide) {
    const QTextTableCell cell = table->cellAt(c);
    firstRow = cell.row();
    firstColumn = cell.column();
    rows = cell.rowSpan();
    columns = cell.columnSpan();
  }
  const int lastRow = firstRow + rows - 1, lastColumn = firstColumn + columns - 1;
  // The cells draw every line: the table's own frame would double the outer ones.
  QTextTableFormat tf = table->format();
  // Writes all four sides together, in the order top, left, bottom, right. A cell therefore has
  // either none of them or all, and testing for the top border alone tells which.
  const auto setSides = [](QTextTableCell& ioCell, QTextTableCellFormat f, const qreal(&iWidth)[4]) {
    f.setTopBorder(iWidth[0]);
    f.setLeftBorder(iWidth[1]);
    f.setBottomBorder(iWidth[2]);
    f.setRightBorder(iWidth[3]);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderBrush(Qt::black);
    ioCell.setFormat(f);
  };
  c.beginEditBlock();
  // Cells without sides of their own showed the table's grid: they keep it as their own.
  if (const qreal grid = tf.border(); grid > 0)
    for (int row = 0; row < table->rows(); ++row)
      for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(row, column);
        // cellAt returns a merged cell for each place it covers, so it is handled just at its
        // first one. For a cell at row 0, column 0 that spans two columns, the place at column 1
        // reports column 0 and is skipped.
        if (cell.row() != row || cell.column() != column) continue;
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (!f.hasProperty(QTextFormat::TableCellTopBorder)) setSides(cell, f, {grid, grid, grid, grid});
      }
  // With the table's border at 0, a later call finds no grid to hand on, and sides removed from a
  // cell do not come back.
  tf.setBorder(0);
  tf.setBorderCollapse(true);
  table->setFormat(tf);
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column) {
      QTextTableCell cell = table->cellAt(row, column);
      if (cell.row() != row || cell.column() != column) continue;
      QTextTableCellFormat f = cell.format().toTableCellFormat();
      // Bottom and right are measured from the last row and column a merged cell covers, so one
      // that reaches the range's edge counts as standing on it.
      const bool top = row == firstRow, bottom = cell.row() + cell.rowSpan() - 1 == lastRow;
      const bool left = column == firstColumn, right = cell.column() + cell.columnSpan() - 1 == lastColumn;
      // -1 leaves a side as it is; a rule's bits are top 1, left 2, bottom 4, right 8, for the
      // sides on the range's edge and the sides inside it.
      struct TRule {
        int Edge, Inside;
      };
      // Indexed by the value of iWhich, so the rows must keep the order of TCellBorders. "Inside
      // Horizontal" is {0, 5}, that is top 1 and bottom 4 inside the range: in a table of two rows
      // the upper cells get a bottom line and the lower ones a top line, while the outer sides
      // keep what they had.
      static const TRule rules[] = {{0, 0}, {15, 0}, {15, 15}, {1, 0}, {4, 0},
                                    {2, 0}, {8, 0},  {0, 15},  {0, 5}, {0, 10}};
      const TRule rule = rules[iWhich];
      const bool edge[4] = {top, left, bottom, right};
      int sides[4] = {-1, -1, -1, -1};  // top, left, bottom, right
      for (int i = 0; i < 4; ++i)
        if (iWhich == cbNone)
          sides[i] = 0;
        else if (((edge[i] ? rule.Edge : rule.Inside) >> i) & 1)
          sides[i] = 1;
      const bool had = f.hasProperty(QTextFormat::TableCellTopBorder);
      const qreal width[4] = {had ? f.topBorder() : 0, had ? f.leftBorder() : 0, had ? f.bottomBorder() : 0,
                              had ? f.rightBorder() : 0};
      // A side the rule does not name keeps the width it had, or 0 in a cell that had no borders
      // of its own. Setting "Top" thus leaves the other three sides alone.
      const auto side = [&](int i) { return sides[i] < 0 ? width[i] : qreal(sides[i]); };
      setSides(cell, f, {side(0), side(1), side(2), side(3)});
    }
  c.endEditBlock();
  FChanged = true;
  UpdateCommands();
}

// Looks for a field at the place clicked and falls back to ContextPopup. At the end of the
// document the second setPosition fails and selects nothing, which the length check catches.
QMenu* TEditorRichEditForm::ContextPopupAt(const QPoint& iAt) {
  // The field is the character before or after the place clicked, whichever half was hit.
  const int at = FView->cursorForPosition(iAt).position();
  for (const int position : {at, at - 1}) {
    if (position < 0) continue;
    QTextCursor c(FView->document());
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    if (c.charFormat().objectType() != richtext::FieldObjectType || c.selectedText().size() != 1) continue;
    // Leaves the field selected, so InsertField, called from this pop-up, works with a cursor that
    // covers it.
    FView->setTextCursor(c);
    return PopupFields;
  }
  return ContextPopup();
}

void TEditorRichEditForm::ShowPopup(const QPoint& iAt) {
  ContextPopupAt(iAt)->popup(FView->viewport()->mapToGlobal(iAt));
}

// The choice is remembered, so EditHeader can apply it to a part shown later. The body and the
// headers and footers that already exist are changed at once.
void TEditorRichEditForm::ShowFieldCodes(bool iShown) {
  FCodesShown = iShown;
  if (!FRichEdit) return;
  richtext::SetFieldCodesShown(FRichEdit->Document().Body(), iShown);
  for (int kind = 0; kind < richtext::HeaderKindCount; ++kind)
    if (FRichEdit->Document().HasHeader(richtext::THeaderKind(kind)))
      richtext::SetFieldCodesShown(FRichEdit->Document().Header(richtext::THeaderKind(kind)), iShown);
}

// A table of contents is no object of its own: it is the run of paragraphs that
// BuildTableOfContents marks with fpTocEntry. The search covers the body.
bool TEditorRichEditForm::HasTableOfContents() const {
  if (!FRichEdit) return false;
  const QTextDocument* d = FRichEdit->Document().Body();
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
    if (b.blockFormat().boolProperty(richtext::fpTocEntry)) return true;
  return false;
}

// BuildTableOfContents stores the options as a code on each entry, so the first one found is
// enough, even after the designer has deleted others. Without a table the defaults apply.
richtext::TTocOptions TEditorRichEditForm::TableOfContentsOptions() const {
  if (!FRichEdit) return {};
  const QTextDocument* d = FRichEdit->Document().Body();
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
    if (b.blockFormat().boolProperty(richtext::fpTocEntry))
      return richtext::ParseTocCode(b.blockFormat().stringProperty(richtext::fpTocCode));
  return {};
}

void TEditorRichEditForm::BuildTableOfContents() { BuildTableOfContents(TableOfContentsOptions()); }

// Collects the headings with their pages first, then replaces the old entries, or inserts at the
// caret when there are none. The replacement is one undo step.
void TEditorRichEditForm::BuildTableOfContents(const richtext::TTocOptions& iOptions) {
  if (!FRichEdit) return;
  // Makes the body the document in view, as the cursor taken from the view further down must
  // belong to the document being changed.
  EditHeader(-1);
  QTextDocument* d = FRichEdit->Document().Body();
  struct TEntry {
    int Level;
    QString Text;
    int Page;
  };
  std::vector<TEntry> entries;
  int place = -1;
  // The pages are the printed ones: a copy laid out on the paper's text area, as printing does.
  richtext::TRichDocument paged;
  // A separate copy is laid out in pages, so the page size of the document in view is not touched.
  paged.CopyFrom(FRichEdit->Document());
  const richtext::TPaper& paper = paged.Paper;
  const qreal pageHeight = richtext::TwipsToPixels(paper.Height - paper.MarginTop - paper.MarginBottom);
  paged.Body()->setPageSize(
      QSizeF(richtext::TwipsToPixels(paper.Width - paper.MarginLeft - paper.MarginRight), pageHeight));
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat f = b.blockFormat();
    if (f.boolProperty(richtext::fpTocEntry)) {
      if (place < 0) place = b.position();
      // Old entries are no headings of the text; the first one marks where the new ones go.
      continue;
    }
    const int level = f.headingLevel();
    const QString text = b.text().trimmed();
    // Leaves out body text, which has level 0, headings deeper than the options ask for, and
    // headings without text.
    if (level < 1 || level > iOptions.Levels || text.isEmpty()) continue;
    // The copy has the same paragraphs in the same order, so the block number finds the matching
    // one.
    const QTextBlock printed = paged.Body()->findBlockByNumber(b.blockNumber());
    // The page is the top divided by the page height, with one pixel added first. With pages of
    // 900, a heading at 1799.5 gives 1800.5 / 900, so 2, and page 3; without the pixel it would be
    // listed on page 2.
    const qreal top = paged.Body()->documentLayout()->blockBoundingRect(printed).top();
    // A block that a page break moves starts a hair above its page's top.
    entries.push_back({level, text, pageHeight > 0 ? int((top + 1) / pageHeight) + 1 : 1});
  }
  QTextCursor c = place >= 0 ? QTextCursor(d) : FView->textCursor();
  c.beginEditBlock();
  if (place >= 0) {
    // The old entries go, paragraph and all; the new ones take their place.
    std::vector<std::pair<int, int>> spans;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
      if (b.blockFormat().boolProperty(richtext::fpTocEntry))
        spans.emplace_back(b.position(), b.position() + b.length());
    // Goes from the last entry to the first, so that the positions noted for the earlier ones stay
    // right.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
      c.setPosition(it->first);
      // The document's last paragraph reaches one past the last position a cursor can take. If it
      // starts at 40 and is 11 long, its end is 51, but 50 is the limit.
      c.setPosition(qMin(it->second, d->characterCount() - 1), QTextCursor::KeepAnchor);
      c.removeSelectedText();
    }
    c.setPosition(qMin(place, d->characterCount() - 1));
    // The document's last paragraph cannot be removed, so an old entry there leaves an empty one
    // behind. Its mark is cleared, or it would count as an entry from then on.
    if (c.blockFormat().boolProperty(richtext::fpTocEntry)) c.setBlockFormat(QTextBlockFormat());
  } else {
    // Without this, the block inserted next would replace the text the designer had selected.
    c.clearSelection();
    if (!c.atBlockStart()) c.insertBlock();
  }
  // The entries stand before the paragraph the cursor begins, which keeps its own format.
  c.insertBlock(c.blockFormat(), c.charFormat());
  // The block just inserted split the paragraph at its start, which left an empty one before it.
  // Stepping back puts the cursor there, and the first entry fills it.
  c.movePosition(QTextCursor::PreviousBlock);
  // Page 0 keeps a number off this line. It is marked like any entry, so the next update finds and
  // replaces it.
  if (entries.empty()) entries.push_back({1, LnStr("No table of contents entries found."), 0});
  const QTextCharFormat plain;
  const QString code = richtext::TocCodeOf(iOptions);
  for (size_t i = 0; i < entries.size(); ++i) {
    QTextBlockFormat f;
    f.setProperty(richtext::fpTocEntry, true);
    f.setProperty(richtext::fpTocCode, code);
    // Twenty pixels for each level below the first. A heading of level 3 is indented by 40, and
    // its tab stands at 360, which puts the page number at 400 like all the others.
    const int indent = (entries[i].Level - 1) * 20;
    f.setLeftMargin(indent);
    // The page numbers line up at one place whatever the indent (tabs count from the margin).
    if (iOptions.RightAligned) f.setTabPositions({QTextOption::Tab(400 - indent, QTextOption::RightTab)});
    if (i > 0)
      c.insertBlock(f, plain);
    else
      c.setBlockFormat(f);
    QString line = entries[i].Text;
    if (entries[i].Page > 0 && iOptions.PageNumbers)
      line += (iOptions.RightAligned ? "\t" : " ") + QString::number(entries[i].Page);
    c.insertText(line, plain);
  }
  c.endEditBlock();
  FView->setTextCursor(c);
  FChanged = true;
  UpdateCommands();
}

// The defaults are 65535, yellow, for the background and 255, red, for the text. The section's
// name comes from the dialog's object name and has to match the one in SaveSettings.
void TEditorRichEditForm::LoadSettings() {
  const client::TIniStore store = LoadStore();
  const std::string section = "Form\\" + objectName().toStdString() + "\\Color";
  FBackColor = ColorOf(store.ReadInteger(section, "Back", 65535));
  FFontColor = ColorOf(store.ReadInteger(section, "Font", 255));
  Action("MenuBackColor")->setIcon(ColorIcon(FBackColor, false));
  Action("MenuFontColor")->setIcon(ColorIcon(FFontColor, true));
}

void TEditorRichEditForm::SaveSettings() const {
  if (!DataHost().SaveStore) return;
  // The store is loaded afresh and just these two values are changed in it, so the other settings
  // are saved as they stand now.
  client::TIniStore store = LoadStore();
  const std::string section = "Form\\" + objectName().toStdString() + "\\Color";
  store.WriteInteger(section, "Back", ColorValue(FBackColor));
  store.WriteInteger(section, "Font", ColorValue(FFontColor));
  DataHost().SaveStore(store);
}

// accept, reject and the window's close button all end in this method, so one place is enough for
// saving. It saves before the base class ends the dialog.
void TEditorRichEditForm::done(int iResult) {
  // The editor has no cancel: however it is closed, what was written goes back.
  WriteBack();
  SaveSettings();
  QDialog::done(iResult);
}

// Runs the editor until it is closed; by then done has written the changes back. The questions are
// connected here and not in the constructor, so an editor created without them treats each as
// cancelled. An application without a prompt has the same effect for AskText.
void OpenRichEditEditor(TIntRichEdit& iRichEdit, QWidget* iParent) {
  TEditorRichEditForm editor(iParent);
  editor.AskText = [&editor](const QString& iLabel, QString& ioText) {
    return DataHost().Prompt && DataHost().Prompt->AskText(editor.windowTitle(), iLabel, ioText);
  };
  editor.AskFile = [&editor](const QString& iFilter) {
    return QFileDialog::getOpenFileName(&editor, LnStr("Open"), {}, iFilter);
  };
  editor.LoadRichEdit(iRichEdit);
  editor.exec();
}

}  // namespace zelq::studio
