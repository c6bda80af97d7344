#pragma once
// The studio's spreadsheet TIntSpreadSheet: a workbook kept in the worksheet as its "Data" text
// (BookData.h; the bytes read are written back until the workbook changes). On the worksheet it
// only shows and navigates; its workbook is edited in the spreadsheet editor, which works on a
// copy of its own (SetEditorMode, CopyDocumentFrom).
//
// Its cells may call the program's own functions (XVALUE, XSUM, XCOUNT and their FORMAT
// variants, XRECORD, XRECORDCOUNT, XTEXT, XCOMMENT). They read what the worksheet's data
// components already fetched (IDirectValueSource, IFilter::ItemsText), never asking the server
// themselves, and keep each answer in the component's direct-value cache until the data
// component that gave it refreshes (mkDirectRefresh). A refresh also refills the ranges of the
// defined names bound to table components (Datasets: "name=component" lines), renews the comments
// the XCOMMENT cells make and tells the spreadsheet charts.
//
// User-interface thread only.
#include <QHash>
#include <QJsonObject>
#include <QPointer>

#include "Direct/DirectForms.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/Component.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/DirectCache.h"
#include "zelq/model/Messenger.h"
#include "zelq/sheet/Workbook.h"
#include "zelq/sheetview/SheetView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

class TIntSpreadSheet : public model::TComponent,
                        public model::IMessengerReceiver,
                        public model::IPrintable,
                        public model::IExportable,
                        public widgets::IPrintPages,
                        public ISheetCellWriter,
                        public model::IComponentDropTarget {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver zelq::model::IPrintable zelq::model::IExportable
                   zelq::widgets::IPrintPages zelq::studio::ISheetCellWriter zelq::model::IComponentDropTarget)
public:
  // Usable on a worksheet and, with SpreadSheetClass() and no parent, as the editor's working copy.
  TIntSpreadSheet(const model::TComponentClass& iClass, QObject* iParent);
  ~TIntSpreadSheet() override;

  sheet::TWorkbook& Book() { return *FBook; }
  const sheet::TWorkbook& Book() const { return *FBook; }
  // The view that shows the workbook (the worksheet's, or the one the editor set), or null.
  sheetview::TSheetView* View() const { return FView; }
  void SetView(sheetview::TSheetView* iView);

  // The workbook was changed (by the editor, a drop, a cell window): recalculated, the view
  // repainted, "Data" written again (one edit of the worksheet, which marks it modified).
  void BookChanged();

  // The editor's working copy: the view may be typed into, no designer hooks, and the
  // functions use the cache and worksheet of Source.
  void SetEditorMode(bool iEditor);
  bool EditorMode() const { return FEditor; }
  QPointer<TIntSpreadSheet> Source;
  TIntSpreadSheet* SourceSheet() { return FEditor && Source ? Source.data() : this; }

  // The workbook, cache, Datasets and Printer of another spreadsheet; recalculated. The editor
  // copies in both directions; onto a worksheet's component the copy is one edit.
  void CopyDocumentFrom(const TIntSpreadSheet& iSource);

  model::TIntDirectCache& Cache() { return FCache; }

  // Refresh notices are acted on at once while active; missed ones make one refresh on
  // activation.
  bool Active() const { return FActive; }
  void SetActive(bool iActive);
  int PendingRefreshes() const { return FPending; }
  // Cache entries of that component (all with an empty name) and unstable ones dropped, bound
  // ranges refilled, formulas recalculated, comments renewed, charts told.
  void Refresh(const QString& iComponent);

  // ---- defined names bound to table components ----
  QStringList Datasets() const { return Value("Datasets").toStringList(); }
  void AddDataset(const QString& iName, const QString& iDataset);
  void DeleteDataset(const QString& iName);
  QString DatasetByName(const QString& iName) const;
  // Bindings whose component is not a table, tree or vertical table of the worksheet removed.
  void CheckDatasets();
  void UpdateDatasets();
  void OpenDataset(const QString& iDefinedName, int iCount);
  void CloseDataset(const QString& iDefinedName);
  // The name's range closed and its binding removed, then the name itself.
  void DeleteName(const QString& iDefinedName);
  // Every name whose reference is unusable deleted.
  void CheckNames();
  const sheet::TName* FindName(const QString& iName) const;
  // The record count of the component bound to a name; -1 when it is not on the worksheet.
  int DatasetRecordCount(const QString& iComponent) const;

  // "=" sheet "!" area to a sheet index and area; false for #REF!, an unknown sheet or an
  // unreadable area (oSheet -1 then).
  bool ParseReference(const QString& iText, int& oSheet, sheet::TArea& oArea) const;
  QString ReferenceText(int iSheet, const sheet::TArea& iArea) const;

  // The comments of the XCOMMENT cells renewed on every sheet.
  void UpdateComments();
  // An area spanning whole columns cut to the used rows, whole rows to the used columns.
  sheet::TArea LimitAreaToUsedRange(int iSheet, sheet::TArea iArea) const;
  // A picture over the selection of the active sheet; false with "The selected area is too big."
  // shown when it spans too many cells.
  bool AddPictureContainer(const QString& iTitle, const QByteArray& iPng = {});
  bool CheckSheetIndex(int iIndex) const { return iIndex >= 0 && iIndex < FBook->SheetCount(); }
  // The active sheet's row and column groups shown to the outline level iLevel (the lines of
  // deeper groups hidden); Collapse hides every grouped line.
  void Expand(int iLevel);
  void Collapse() { Expand(-1); }

  // The value the program's own functions give for one call (the engine's hook).
  sheet::TValue EvaluateOwn(const std::string& iFunction, const std::vector<sheet::TValue>& iArguments);

  // ---- files, print ----
  // A copy of the workbook in which every formula that calls one of the program's functions,
  // or shows an error, is its value; other formulas stay.
  void FreezeOwnFunctions(sheet::TWorkbook& ioBook) const;
  // The file as its suffix says (XLSX, XLTX: the workbook; TXT, CSV, HTML, XML: the active
  // sheet's shown texts), the program's functions frozen to their values; false, with the message
  // shown, when it cannot be written.
  bool Export(const QString& iFile);
  // An XLSX, XLTX, ODS, CSV, XLS or XLT file as the workbook; false, with the message shown and
  // the workbook as it was, when it cannot be read.
  bool Import(const QString& iFile);
  void ExportWithDialog() override;
  bool PDF(const QString& iFile, const QString& iOptions, QString* oError = nullptr);
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;
  void PrintComponent(bool iDialog) override;

  // The 18.123-style cell window's formula into the focused cell (the cell made when missing).
  void WriteFocusedCell(const QString& iFormula) override;
  // Text into a cell as if typed ("=" starts a formula), the cell made when missing; false for a
  // sheet index that is not valid or a formula that does not parse.
  bool WriteCell(int iSheet, int iRow, int iColumn, const QString& iText);
  // A filter dropped: =XTEXT("name") in the focused cell; a table, tree or vertical table opens
  // its cell window for this spreadsheet. False when it takes no such drop.
  bool DropComponent(model::TComponent& iDropped, const QPoint& iAt) override;
  // The cell under the point (in the view) becomes the focused one, the view not scrolled.
  void DragOverComponent(model::TComponent& iDragged, const QPoint& iAt) override;

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void Messenger(const model::TMessenger& iNotice) override;
  void Init(model::IDesignHost& iHost) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  // The component menu's "Expand" (every group open), "Collapse" and "Level<n>" (the outline
  // shown to level n, "Level0" the ungrouped lines only).
  bool DesignCommand(model::IDesignHost& iHost, const QString& iCommand) override;

signals:
  // The workbook was read anew or changed as a whole: what shows it looks again.
  void WorkbookReplaced();

private:
  void LoadData(const QByteArray& iData);
  // Empty: one sheet, no names, default options.
  void ResetBook();
  // The view follows the workbook's sheets, cells and options.
  void WorkbookShown();
  void StoreData();
  void TellCharts();
  // A drag of that component takes it here: the worksheet's copy, unlocked, and a kind that
  // drops onto spreadsheets.
  bool TakesDrop(const model::TComponent& iDragged) const;
  void FocusCellAt(const QPoint& iAt);
  model::TFrame* Frame() const;
  model::TComponent* FindSource(model::TFrame& iFrame, const QString& iName);
  QHash<QString, QPointer<model::TComponent>> FSources;  // by the name a formula gave
  // A bound range asks with the same few names and fields thousands of times in a row: their
  // texts, the last component's record source and the key are kept, so a call builds no text.
  QString ArgumentText(const std::vector<sheet::TValue>& iArguments, std::size_t iIndex);
  const model::IDirectValueSource* RecordSourceOf(model::TComponent* iComponent);
  std::vector<std::pair<std::string, QString>> FArgumentTexts;
  std::size_t FNextArgumentText = 0;
  QPointer<model::TComponent> FRecordComponent;
  const model::IDirectValueSource* FRecordSource = nullptr;
  QString FKey;
  sheet::TFunctionRegistry FFunctions;
  std::unique_ptr<sheet::TWorkbook> FBook;
  model::TIntDirectCache FCache{16384};
  QPointer<sheetview::TSheetView> FView;
  // Where the view was at its last selection change: a view made anew (the worksheet rebuilds
  // its widgets after an edit) goes on from there.
  struct TPlace {
    int Sheet = -1;
    sheet::TCell Focused;
    std::int32_t Top = 0, Left = 0;
  } FPlace;
  QByteArray FData;  // the "Data" the workbook was read from or last written to
  bool FEditor = false;
  bool FActive = true;
  int FPending = 0;
};

// The class of a spreadsheet that stands on no worksheet (the editor's working copy).
const model::TComponentClass& SpreadSheetClass();

// A spreadsheet's view: the sheet widget whose driver data names the component each defined
// name is bound to.
class TSpreadSheetView : public sheetview::TSheetView {
  Q_OBJECT
public:
  TSpreadSheetView(TIntSpreadSheet& iSheet, QWidget* iParent);
  QJsonObject ShownData() const override;

private:
  QPointer<TIntSpreadSheet> FSheet;
};

// The view of a spreadsheet, made its View(): read-only on the worksheet, typed into in the
// editor's working copy.
sheetview::TSheetView* MakeSpreadSheetView(TIntSpreadSheet& iSheet, QWidget* iParent);

void AddSpreadSheetKinds(widgets::TKindTable& ioTable);
extern const char* const kSpreadSheetIntOptions;

}  // namespace zelq::studio
