#pragma once
// The format text's modal editor TEditorRichEditForm ("Edit"): the word-processor bars (menu
// bar "Text", tool bars "Icons" and "Style"), the working copy (a second format text with Editor
// set, shown editable) and, below, Close. Every command works on the copy; closing the window
// in any way writes it back, as one edit of the worksheet, and only when the document changed.
// The header and footer are edited in the same view, one at a time; layouts QTextDocument has
// no model for (columns, line numbers, text boxes, objects before or behind the text) stay in
// the menus, disabled, with a hint saying why.
//
// User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <functional>

#include "RichText/RichText.h"
#include "zelq/richtext/RichFields.h"

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTextEdit;
class QToolBar;

namespace zelq::studio {

class TEditorRichEditForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorRichEditForm(QWidget* iParent = nullptr);
  void LoadRichEdit(TIntRichEdit& iSource);

  TIntRichEdit* WorkingCopy() const { return FRichEdit; }
  QTextEdit* View() const { return FView; }
  // The named command of the bars and menus ("MenuInsertField", "MenuTableDeleteRows" ...).
  QAction* Action(const QString& iName) const;
  // Enables the commands by where the caret is (done after every move).
  void UpdateCommands();
  // A DOCVARIABLE field of that document field at the caret, its value shown at once.
  void InsertField(const QString& iName);
  // The worksheet's charts and multi charts by name, and one of them as a picture at the caret;
  // false when there is no chart of that name.
  QStringList ChartNames() const;
  bool InsertChart(const QString& iName);
  // The header or footer of that kind in the view instead of the body; -1 back to the body.
  void EditHeader(int iKind);
  int EditedHeader() const { return FHeader; }
  // The font size box's text as a size: 11 for no number, held to 1 … 256.
  static int FontSizeOf(const QString& iText);

  // The pop-up a right click opens where the caret is (the table's, a selected picture's, else
  // the text's), its hyperlink group shown only on a hyperlink.
  QMenu* ContextPopup();
  // A right click at that place of the view: on a field the field is selected first, and the
  // fields' pop-up opens.
  QMenu* ContextPopupAt(const QPoint& iAt);

  // Field codes shown in place of their results in the body, the headers and the footers.
  void ShowFieldCodes(bool iShown);
  bool FieldCodesShown() const { return FCodesShown; }
  // The table of contents: one entry for every heading (outline levels 1 to 9), indented by
  // its level, at the caret or in place of the one there is.
  bool HasTableOfContents() const;
  // The table menu's borders: the lines of the selected cells (or the caret's cell for one side,
  // the whole table for the others), drawn by the cells themselves.
  enum TCellBorders {
    cbNone,
    cbOutside,
    cbAll,
    cbTop,
    cbBottom,
    cbLeft,
    cbRight,
    cbInside,
    cbInsideHorizontal,
    cbInsideVertical
  };
  void SetCellBorders(TCellBorders iWhich);
  void BuildTableOfContents();
  // The entries again as iOptions say, and the table's instruction rewritten to match.
  void BuildTableOfContents(const richtext::TTocOptions& iOptions);
  // The options of the document's table of contents (the defaults when it has none).
  richtext::TTocOptions TableOfContentsOptions() const;

  // A line of text asked of the designer (find, hyperlink); false when cancelled.
  std::function<bool(const QString& iLabel, QString& ioText)> AskText;
  // A colour chosen starting at the one given (the page colour); invalid when cancelled.
  std::function<QColor(const QColor& iStart)> AskColor;
  // A file to read (pictures, import); empty when cancelled.
  std::function<QString(const QString& iFilter)> AskFile;

  QMenuBar* BarRichEdit;
  QToolBar* BarIcons;
  QToolBar* BarStyle;
  QComboBox* MenuFontName;
  QComboBox* MenuFontSize;
  QMenu* PopupText;
  QMenu* PopupTable;
  QMenu* PopupObject;
  QMenu* PopupFields;
  QMenu* PopupCharts;
  QStatusBar* StatusBar;
  QPushButton* ButtonClose;

protected:
  void done(int iResult) override;

private:
  QAction* Add(QMenu* iMenu, const QString& iName, const QString& iCaption, const std::function<void()>& iDo,
               const QKeySequence& iKey = {});
  // An entry kept for its place, never enabled, its hint in the tool tip and the status bar.
  QAction* Unavailable(QMenu* iMenu, const QString& iName, const QString& iCaption, const char* iHint);
  void BuildMenus();
  void BuildBars();
  void ConnectDialogs();
  void MenuInsertFieldClick();
  void MenuFieldsManageClick();
  void ButtonCloseClick();
  // The working copy into the component, one edit of the worksheet, when it changed.
  void WriteBack();
  void MarkChanged();
  void ShowPopup(const QPoint& iAt);
  void RefreshFontBoxes();
  void MergeFormat(const QTextCharFormat& iFormat);
  void SetBlockFormat(const std::function<void(QTextBlockFormat&)>& iChange);
  void ApplyList(int iStyle);
  void InsertPageBreak();
  void ChangeCase(bool iUpper);
  void FillFieldsMenu();
  void FillChartsMenu();
  bool PictureSelected() const;
  void LoadSettings();
  void SaveSettings() const;

  QPointer<TIntRichEdit> FSource;
  TIntRichEdit* FRichEdit = nullptr;
  QTextEdit* FView = nullptr;
  int FHeader = -1;
  bool FUpdate = false;
  bool FChanged = false;
  bool FCodesShown = false;
  QColor FBackColor = Qt::yellow;
  QColor FFontColor = Qt::red;
  QString FFind;
  int FZoom = 0;
  QSet<QString> FUnavailable;
};

// Shows the editor of iRichEdit modally.
void OpenRichEditEditor(TIntRichEdit& iRichEdit, QWidget* iParent);

}  // namespace zelq::studio
