#pragma once
// The spreadsheet editor's modal dialogs: the function catalogue and the link wizard, which
// insert into the formula line, and the small ones for names, number formats, sheets, sizes,
// cell formats and find and replace. Each is made by the editor, loaded with the working copy,
// shown modally and freed; Enter clicks OK and Escape Cancel. Refusals are messages through the
// studio's prompt, the dialog staying open with its input.
//
// User-interface thread only.
#include <QDialog>
#include <QSize>
#include <QStringList>
#include <functional>
#include <optional>

#include "SpreadSheet/SpreadSheet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;

namespace zelq::studio {

// OK, Cancel and the keys of every dialog here.
class TSpreadSheetDialog : public QDialog {
  Q_OBJECT
public:
  TSpreadSheetDialog(const QString& iFormName, const QString& iCaption, QWidget* iParent, bool iOK = true);
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel;
  virtual void DoOK() { accept(); }

protected:
  void keyPressEvent(QKeyEvent* iEvent) override;
  void done(int iResult) override;
  void ShowInfo(const QString& iText) const;
  // The window's place and size are kept under its name (the sizeable dialogs).
  void KeepPlacement();
  // The window's place and the grid's column widths, kept between openings.
  void KeepLayout(QTreeWidget* iGrid);
  bool FPlaced = false;
  QTreeWidget* FKeptGrid = nullptr;
  // Where the dialog's own controls go, above the buttons.
  QWidget* Body;
};

class TEditorSpreadSheetFunctionsForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetFunctionsForm(QWidget* iParent = nullptr);
  void LoadSpreadSheet(TIntSpreadSheet* iSpreadSheet, QLineEdit* iEdit);
  void ShowCategory();
  void ButtonInsertClick();
  QStringList Recent() const { return FRecent; }
  QComboBox* EditCategory;
  QTreeWidget* GridFunctionsView;
  QLabel* LabelSyntax;
  QLabel* LabelDescription;
  QPushButton* ButtonInsert;

protected:
  void done(int iResult) override;

private:
  void FocusChanged();
  QStringList FRecent;
  TIntSpreadSheet* FSpreadSheet = nullptr;
  QLineEdit* FEdit = nullptr;
};

class TEditorSpreadSheetLinkForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetLinkForm(QWidget* iParent = nullptr);
  // iOwner: the worksheet frame whose components the call may name.
  void LoadSpreadSheet(model::TComponent* iOwner, QLineEdit* iEdit);
  // The wizard's buttons; false when the page did not change.
  bool Next();
  void Back();
  void Finish();
  QStackedWidget* Wizard;
  QWidget *PageFunctions, *PageObjects, *PageFields, *PageFilters;
  QTreeWidget *GridFunctionsView, *GridObjectsView, *GridFieldsView, *GridFiltersView;
  QLabel *LabelFunctionsSyntax, *LabelFunctionsDescription;
  QPushButton *ButtonBack, *ButtonNext, *ButtonFinish;

private:
  bool ChangePage(int iTo);
  void FillObjects();
  void FillFields();
  void FillFilters();
  model::TComponent* FocusedComponent() const;
  QString FunctionKey() const;
  model::TComponent* FOwner = nullptr;
  QLineEdit* FEdit = nullptr;
};

class TEditorDefinedNameForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorDefinedNameForm(QWidget* iParent = nullptr);
  void LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView);
  void DoOK() override;
  // The name's characters: "/", digits, letters and "_" (typed others are dropped).
  static bool ValidName(const QString& iName);
  QLineEdit* EditName;
  QLineEdit* EditReference;
  QComboBox* EditScope;
  QComboBox* EditDataset;

private:
  TIntSpreadSheet* FSpreadSheet = nullptr;
};

class TEditorDefinedNamesForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorDefinedNamesForm(QWidget* iParent = nullptr);
  void LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView);
  void MenuNamesDeleteClick();
  void MenuNamesSelectClick();
  // Deletes a name; the editor sets it to make the deletion a step of its history.
  std::function<void(const QString&)> DeleteName;
  QTreeWidget* GridNamesView;
  QPushButton* ButtonClose;

private:
  void Fill(int iFocus);
  TIntSpreadSheet* FSpreadSheet = nullptr;
  sheetview::TSheetView* FView = nullptr;
};

class TEditorSpreadSheetCustomForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetCustomForm(QWidget* iParent = nullptr);
  void LoadFormat(const QString& iFormat);
  void DoOK() override;
  QLineEdit* EditFormat;
};

class TEditorSpreadSheetRenameForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetRenameForm(QWidget* iParent = nullptr);
  void LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView, bool iNew);
  void DoOK() override;
  QLineEdit* EditName;

private:
  TIntSpreadSheet* FSpreadSheet = nullptr;
  int FSheet = 0;
};

class TEditorSpreadSheetShowSheetForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetShowSheetForm(QWidget* iParent = nullptr);
  void LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet);
  void DoOK() override;
  QTreeWidget* GridTablesView;

private:
  TIntSpreadSheet* FSpreadSheet = nullptr;
};

class TEditorSpreadSheetSizeForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetSizeForm(QWidget* iParent = nullptr);
  void LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView, bool iRows);
  // The size on every selected row (column); the editor runs it as one step.
  void Apply(TIntSpreadSheet& ioSpreadSheet, sheetview::TSheetView* iView) const;
  QSpinBox* EditSize;

private:
  int FSheet = 0;
  bool FRows = true;
};

// Layout of a picture: its title and the cells it stretches over, from a top left cell across
// columns and down rows; Original Size spans the cells its own pixels need. The picture keeps
// an area of cells, so it moves and stretches with them.
class TEditorSpreadSheetLayoutForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetLayoutForm(QWidget* iParent = nullptr);
  // iPicture: the index of the focused picture on the active sheet of iView.
  void LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView, int iPicture);
  void DoOK() override;
  void ButtonOriginalSizeClick();
  // The area and title chosen; the editor writes them as one step.
  void Apply(TIntSpreadSheet& ioSpreadSheet) const;
  sheet::TArea Area() const;
  QLineEdit* EditTitle;
  QLineEdit* EditCell;
  QSpinBox* EditColumns;
  QSpinBox* EditRows;
  QLabel* LabelArea;
  QLabel* LabelSize;
  QPushButton* ButtonOriginalSize;

private:
  void Refresh();
  std::optional<sheet::TCell> From() const;
  TIntSpreadSheet* FSpreadSheet = nullptr;
  int FSheet = 0;
  int FPicture = -1;
  QSize FImage;
};

// Format Cells: the number format, font, alignment and fill of the selection, started from the
// focused cell's style; only what the designer changed is applied to every selected cell.
class TEditorSpreadSheetFormatCellsForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetFormatCellsForm(QWidget* iParent = nullptr);
  void LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet);
  void Apply(TIntSpreadSheet& ioSpreadSheet) const;
  QLineEdit* EditFormat;
  QLineEdit* EditFontName;
  QSpinBox* EditFontSize;
  QCheckBox *EditBold, *EditItalic, *EditUnderline, *EditStrikeOut, *EditWrap;
  QComboBox *EditHorizontal, *EditVertical;
  QLineEdit* EditFillColor;
  QLineEdit* EditFontColor;

private:
  sheet::TStyle FStart;
};

// Find and Replace over the active sheet's texts and formulas.
class TEditorSpreadSheetFindForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetFindForm(QWidget* iParent = nullptr);
  void LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView);
  // Focuses the next cell holding the text; false when there is none.
  bool FindNext();
  void Apply(TIntSpreadSheet& ioSpreadSheet, sheetview::TSheetView* iView) const;
  bool ReplaceAll = false;
  QLineEdit* EditFind;
  QLineEdit* EditReplace;
  QPushButton* ButtonFindNext;
  QPushButton* ButtonReplaceAll;

private:
  TIntSpreadSheet* FSpreadSheet = nullptr;
  sheetview::TSheetView* FView = nullptr;
};

// More Borders: the lines of the selection's outline and of its inside, each on, off or (mixed
// in the selection) left as it is, with one line style and colour for the lines switched on.
class TEditorSpreadSheetBordersForm : public TSpreadSheetDialog {
  Q_OBJECT
public:
  // The kinds of line: the four sides of each area, then the lines between its rows and columns.
  enum TEdge { eLeft, eTop, eRight, eBottom, eInsideHorizontal, eInsideVertical, eEdgeCount };
  explicit TEditorSpreadSheetBordersForm(QWidget* iParent = nullptr);
  void LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet);
  // False (nothing changed) when the selection is too big.
  bool Apply(TIntSpreadSheet& ioSpreadSheet) const;
  QCheckBox* EditEdge[eEdgeCount];
  QPushButton *ButtonBorderNone, *ButtonBorderOutside, *ButtonBorderInside;
  QComboBox* EditLineStyle;
  QLineEdit* EditLineColor;
  QPushButton* ButtonLineColor;
  QWidget* BorderPreview;
};

}  // namespace zelq::studio
