#pragma once
// The spreadsheet's modal document editor TEditorSpreadSheetForm: the menu bar "Spreadsheet",
// the tool bar "Icons", the formula line with its four buttons, the working copy (a second
// spreadsheet in editor mode) and a status bar with Close. Every command works on the copy's
// active sheet and selection as one step of the editor's own undo history; closing the window,
// whichever way, writes the copy back into the edited component, which stays read-only.
//
// Cells are edited only in the formula line: typing on a cell, F2 or a double click move the
// focus there. While it is being edited a click on a cell writes the cell's reference at the
// caret when an operator stands before it, otherwise the typed text is written and the edit
// moves to the clicked cell.
//
// User-interface thread only.
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "SpreadSheet/SpreadSheet.h"

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QUndoStack;

namespace zelq::studio {

// Dialog results shared between the editor and its dialogs (set before they close with OK).
struct TSpreadSheetDialogResults {
  int InsertedTextLength = 0;
  bool DefinedNameDatasetBound = false;
  QString CustomFormatCode;
};
TSpreadSheetDialogResults& SpreadSheetDialogResults();

class TEditorSpreadSheetForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetForm(QWidget* iParent = nullptr);
  ~TEditorSpreadSheetForm() override;
  void LoadSpreadSheet(TIntSpreadSheet& iSource);

  TIntSpreadSheet* WorkingCopy() const { return FSpreadSheet; }
  sheetview::TSheetView* View() const { return FView; }
  QUndoStack* History() const { return FHistory; }
  // The named command of the bars and menus ("MenuFillDown", "MenuNumberCurrency2" ...).
  QAction* Action(const QString& iName) const;
  bool EditMode() const { return FEdit; }
  int ContainerIndex() const { return FContainer; }

  // The formula line's operations.
  void RememberEditCell();
  void RefreshEditLine();
  void SetEditMode(bool iEdit, bool iRestore);
  void CommitEditLine(bool iRestore);
  void ToggleAbsoluteReference();
  // Container mode with the picture of that index on the active sheet, -1 for none.
  void UpdateContainerMode(int iContainer);
  // The custom colours of the back (font) colour gallery, newest first.
  const std::vector<std::uint32_t>& CustomColors(bool iBack) const { return FCustomColors[iBack ? 0 : 1]; }
  // A colour picked in the colour dialog: kept among the gallery's custom colours and applied.
  void AddCustomColor(bool iBack, std::uint32_t iColor);
  void RefreshFontControls();

  // The symbol and placement (0 … 3) of the user's currency, which the currency items use.
  QString CurrencySymbol;
  int CurrencyFormat = 0;

  QMenuBar* BarSpreadSheet;
  QToolBar* BarIcons;
  QLineEdit* EditCell;
  QPushButton* ButtonEditCancel;
  QPushButton* ButtonEditOK;
  QPushButton* ButtonEditFunctions;
  QPushButton* ButtonEditLink;
  QStatusBar* StatusBar;
  QPushButton* ButtonClose;
  QFontComboBox* MenuFontName;
  QComboBox* MenuFontSize;
  QMenu* PopupCells;
  QMenu* PopupSheet;
  QMenu* PopupContainer;
  QMenu* PopupBorder;
  QMenu* PopupBackColor;
  QMenu* PopupFontColor;
  QMenu* PopupNumber;
  QMenu* PopupAuto;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  struct TRow;
  void BuildCommands();
  void BuildMenus();
  void BuildToolBar();
  QAction* MakeAction(const TRow& iRow);
  QMenu* ContextPopup(const QPoint& iViewportPoint);
  // Runs a change of the copy as one step of the history; the line is committed first.
  void Run(const QString& iText, const std::function<void()>& iChange, bool iCommit = true);
  void AfterChange();
  void CheckContainerMode();
  void ShowInfo(const QString& iText) const;
  bool Ask(const QString& iText) const;
  // Form keys (key preview) and the line's keys; true when the key was taken.
  bool FormKeyPress(QKeyEvent* iEvent);
  bool EditCellKeyDown(QKeyEvent* iEvent);
  void SelectionChanged();
  void EditCellMouseUp();
  void InsertFromDialog(bool iLink);
  void UpdateEditOverlay();
  void UpdateContainerFrame();
  int ContainerAt(const QPoint& iViewportPoint) const;

  // Commands with behaviour of their own.
  void Fill(int iDirection);
  void InsertAutoFunction(const QString& iName);
  void ApplyNumberItem(const QString& iItem);
  void ApplyBorder(const QString& iItem);
  void ApplyColor(bool iBack, std::uint32_t iColor);
  void RepeatButton(QAction* iButton, const QString& iPrefix);
  void Copy(bool iCut);
  void Paste(int iMode);
  void ClearContents();
  void ClearAll(bool iFormatsOnly);
  void InsertDeleteCells(bool iInsert, int iKind);
  void InsertSheet();
  void DeleteSheet();
  void RenameSheet(bool iNew);
  void ShowSheet();
  void SizeDialog(bool iRows);
  void DefaultSize(bool iRows);
  // Automatic Row Height / Column Width: each line of the selection fitted to its cells' texts.
  void FitSizes(bool iRows);
  void NewName();
  void ManageNames();
  void Recalc();
  void Merge(int iKind);
  void Sort(bool iAscending);
  void Group(bool iRows, bool iGroup);
  void Freeze(int iKind);
  void ToggleOption(const QString& iItem);
  void ChangeFont(const std::function<void(sheet::TStyle&)>& iChange);
  void FindReplace();
  void InsertComment();
  void InsertHyperlink();
  void CustomFormat();
  void EditThemeColors();
  void PickGalleryColor(bool iBack, const QColor& iColor, bool iDefault);
  // The gallery shows the selection's common colour (book colour, kNoColor for none or mixed).
  void ShowGalleryColor(QMenu* iGallery, std::uint32_t iColor);
  void MoreColors(bool iBack);
  void RefreshCustomSwatches();
  void Layout();
  void InsertPicture();
  void Print();
  void LoadSettings();
  void SaveSettings() const;

  QPointer<TIntSpreadSheet> FSource;
  TIntSpreadSheet* FSpreadSheet = nullptr;
  sheetview::TSheetView* FView = nullptr;
  QUndoStack* FHistory = nullptr;
  bool FUpdate = false;
  bool FEdit = false;
  int FEditSheet = 0;
  int FEditRow = 0, FEditColumn = 0;
  // The keys held at the mouse press that is selecting, until its release.
  std::optional<Qt::KeyboardModifiers> FPressKeys;
  bool FContainerActive = false;
  int FContainer = -1;
  std::uint32_t FBackColor = 0x00FFFF;  // blue-green-red: yellow
  std::uint32_t FFontColor = 0x0000FF;  // red
  QHash<QString, QAction*> FActions;
  QHash<QString, std::function<void()>> FHandlers;
  QLabel* FOverlay = nullptr;
  QWidget* FContainerFrame = nullptr;           // marks the focused picture
  std::vector<std::uint32_t> FCustomColors[2];  // back, font
  std::vector<QToolButton*> FCustomSwatches[2];
  std::vector<QToolButton*> FThemeSwatches;  // both galleries' theme rows
  QAction* FNumberButton = nullptr;
  QAction* FBorderButton = nullptr;
  QString FNumberImage = "MenuNumberDecimal2";
  QString FBorderImage = "MenuBorderOutside";
};

// Shows the editor of iSheet modally and writes the copy back when it closes.
void OpenSpreadSheetEditor(TIntSpreadSheet& iSheet, QWidget* iParent);

}  // namespace zelq::studio
