#pragma once
// The format text editor's own formatting dialogs: the selection's character format ("Font"),
// its paragraphs' format ("Paragraph", also behind "Line spacing"), the document's paper
// ("Page Setup") and a character to insert ("Symbol"). Each loads what it edits, and after OK
// hands back only what the designer set, for the editor to apply as one step of the document's
// undo; Cancel changes nothing. The colours are chosen in the inspector's colour dialog. Tests
// call the handlers (Load…, DoOK, the results) without showing anything. User-interface thread
// only.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "zelq/richtext/RichDocument.h"

class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QListWidget;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTextDocument;
class QTextEdit;
class QTextTable;
class QTextTableFormat;
class QVBoxLayout;

namespace zelq::studio {

// A named button of a translated caption, and OK (the default) and Cancel (which rejects) at the
// bottom right of the editor's small dialogs.
QPushButton* RichEditButton(const QString& iName, const QString& iCaption);
void AddRichEditOkCancel(QDialog& iDialog, QVBoxLayout& ioLayout, QPushButton*& oOK, QPushButton*& oCancel);

class TRichEditFontForm : public QDialog {
  Q_OBJECT
public:
  explicit TRichEditFontForm(QWidget* iParent = nullptr);
  // The selection's format; iDefault gives what an unset property shows.
  void LoadFormat(const QTextCharFormat& iFormat, const QFont& iDefault);
  // The format to merge into the selection: every property of the dialog.
  QTextCharFormat Format() const;
  void DoOK();
  // The colour buttons' choice (the colour dialog's answer, tests).
  void SetFontColor(const QColor& iColor);
  void SetBackColor(const QColor& iColor);

  QFontComboBox* EditFontName;
  QComboBox* EditFontSize;
  QCheckBox *CheckBold, *CheckItalic, *CheckUnderline, *CheckStrikeout;
  QComboBox* EditScript;  // normal, subscript, superscript
  QPushButton *ButtonFontColor, *ButtonBackColor;
  QLabel* LabelPreview;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  void ShowPreview();
  QColor FFontColor, FBackColor;
};

class TRichEditParagraphForm : public QDialog {
  Q_OBJECT
public:
  explicit TRichEditParagraphForm(QWidget* iParent = nullptr);
  void LoadFormat(const QTextBlockFormat& iFormat);
  // The format the selected paragraphs take (their other properties kept).
  void Apply(QTextBlockFormat& ioFormat) const;
  void DoOK();

  QComboBox* EditAlignment;
  QComboBox* EditOutlineLevel;
  QDoubleSpinBox *EditIndentLeft, *EditIndentRight, *EditIndentFirst;
  QDoubleSpinBox *EditSpacingBefore, *EditSpacingAfter;
  QComboBox* EditLineSpacing;  // single, 1.5 lines, double, multiple, at least, exactly
  QDoubleSpinBox* EditLineSpacingAt;
  QPushButton *ButtonOK, *ButtonCancel;
};

// The paper sizes offered by name, in twips; "Custom" for any other.
struct TPaperSize {
  const char* Name;
  int Width, Height;
};
const std::vector<TPaperSize>& RichEditPaperSizes();

class TRichEditPageSetupForm : public QDialog {
  Q_OBJECT
public:
  explicit TRichEditPageSetupForm(QWidget* iParent = nullptr);
  void LoadPaper(const richtext::TPaper& iPaper);
  // The paper as set (portrait sizes turned for landscape); margins that leave no room for the
  // text are refused with a message and keep the dialog open.
  richtext::TPaper Paper() const;
  void DoOK();

  QComboBox* EditPaperSize;
  QDoubleSpinBox *EditPaperWidth, *EditPaperHeight;
  QRadioButton *RadioPortrait, *RadioLandscape;
  QDoubleSpinBox *EditMarginTop, *EditMarginBottom, *EditMarginLeft, *EditMarginRight;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  bool FUpdate = false;
};

class TRichEditSymbolForm : public QDialog {
  Q_OBJECT
public:
  explicit TRichEditSymbolForm(QWidget* iParent = nullptr);
  // The character chosen (after OK), or none.
  QString Symbol() const { return FSymbol; }
  void Choose(int iRow, int iColumn);
  void DoOK();

  QFontComboBox* EditFontName;
  QTableWidget* GridSymbols;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  void FillSymbols();
  QString FSymbol;
};

// The document's bookmarks: names on the characters they mark, in the document's order.
QStringList BookmarkNames(const QTextDocument& iDocument);
// Where a bookmark is; -1 for none.
int BookmarkPosition(const QTextDocument& iDocument, const QString& iName);
// A bookmark on the selection's first character (the one after the caret, or before it at the
// end); false for a document without text.
bool AddBookmark(QTextCursor iCursor, const QString& iName);
void RemoveBookmark(QTextDocument& iDocument, const QString& iName);

// The bookmarks of the view's document: added at the caret under a name of letters, digits and
// "_" that no other carries (any case), deleted, or gone to; each at once.
class TRichEditBookmarkForm : public QDialog {
  Q_OBJECT
public:
  explicit TRichEditBookmarkForm(QWidget* iParent = nullptr);
  void LoadView(QTextEdit& iView);
  void DoAdd();
  void DoDelete();
  void DoGoTo();

  QLineEdit* EditName;
  QListWidget* ListBookmarks;
  QPushButton *ButtonAdd, *ButtonDelete, *ButtonGoTo, *ButtonClose;

private:
  void Fill(const QString& iCurrent);
  QTextEdit* FView = nullptr;
};

// The table at the caret: its width (0: as wide as its content), alignment, border, padding
// and spacing.
class TRichEditTableForm : public QDialog {
  Q_OBJECT
public:
  explicit TRichEditTableForm(QWidget* iParent = nullptr);
  void LoadFormat(const QTextTableFormat& iFormat);
  void Apply(QTextTableFormat& ioFormat) const;

  QSpinBox* EditWidth;
  QComboBox* EditAlignment;
  QDoubleSpinBox *EditBorder, *EditCellPadding, *EditCellSpacing;
  QPushButton *ButtonOK, *ButtonCancel;
};

// Cells inserted at or deleted from the cell (iRow, iColumn): 0 shifts the cells of its row
// (right on insert, left on delete), 1 those of its column (down, up), 2 a whole row, 3 a whole
// column. The table stays rectangular: a shift grows it by a column or row on insert, and
// leaves the freed end cell empty on delete. A table of merged cells takes only 2 and 3.
void ChangeTableCells(QTextTable& ioTable, int iRow, int iColumn, bool iInsert, int iHow);

// "Insert Cells" or "Delete Cells": how the cells around the caret move.
class TRichEditCellsForm : public QDialog {
  Q_OBJECT
public:
  TRichEditCellsForm(bool iInsert, QWidget* iParent = nullptr);
  int How() const;

  QRadioButton *RadioShiftRow, *RadioShiftColumn, *RadioEntireRow, *RadioEntireColumn;
  QPushButton *ButtonOK, *ButtonCancel;
};

// The paragraph styles: body text and the nine headings, the one of the caret's paragraph
// chosen.
class TRichEditStylesForm : public QDialog {
  Q_OBJECT
public:
  explicit TRichEditStylesForm(QWidget* iParent = nullptr);
  void LoadLevel(int iLevel);
  int Level() const;

  QListWidget* ListStyles;
  QPushButton *ButtonOK, *ButtonCancel;
};

}  // namespace zelq::studio
