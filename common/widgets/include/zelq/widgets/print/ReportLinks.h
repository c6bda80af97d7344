#pragma once
// The report links: page sources of the print kit that print a grid (the banded view, a data
// grid, a tree view, or a component's own grid) as pages whose numeric cells look as they do on
// screen. A link reads its grid through IReportGrid; for a cell of a data row in a numeric column
// it takes the cell's colour for the text (layout clText), or draws the column's figure (arrow,
// circle, percent bars and points, the record's spark) in place of the text. Group rows, summary
// records and texts are printed as the pager prints them: no figure, no threshold colour.
//
// The registry names the link class of each component class ("TIntTable" →
// "TIntTableReportLink"); a kind's row carries its link and the kind table installs it. A
// link's design window is the kit's page-setup dialog (TPageSetupDialog): its settings are the
// component's `Printer` text.
//
// User-interface thread for the adapters over views and the dialog; the links render on any
// thread that owns the device (their grid must then not change).
#include <QDialog>
#include <QModelIndex>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "zelq/model/CellDrawing.h"
#include "zelq/widgets/grid/DataGrid.h"
#include "zelq/widgets/print/PageSetup.h"
#include "zelq/widgets/print/Printing.h"

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QTreeView;

namespace zelq::widgets {

class TBandedView;

// What a report link reads of a grid. Rows are the printed rows in order.
class IReportGrid {
public:
  virtual ~IReportGrid() = default;
  virtual QString Caption() const { return {}; }
  virtual QStringList FilterLines() const { return {}; }
  virtual int ColumnCount() const = 0;
  virtual QString Header(int iColumn) const = 0;
  virtual double ColumnWidth(int iColumn) const = 0;
  // A numeric column (fkDouble, fkCalcDouble): its cells are drawn by the rules of the links.
  virtual bool IsNumber(int iColumn) const = 0;
  virtual model::TColumnLayout Layout(int iColumn) const {
    (void)iColumn;
    return model::clText;
  }
  virtual int LineCount(int iColumn) const {
    (void)iColumn;
    return 1;
  }
  virtual int RowCount() const = 0;
  virtual bool IsGroupRow(int iRow) const = 0;
  // A cell's own kind and layout, where they are the row's (a vertical table's rows are its
  // fields): by default the column's.
  virtual bool IsNumberCell(int iRow, int iColumn) const {
    (void)iRow;
    return IsNumber(iColumn);
  }
  virtual model::TColumnLayout CellLayout(int iRow, int iColumn) const {
    (void)iRow;
    return Layout(iColumn);
  }
  // A cell of the record printed without figures and colours (the vertical table's summary
  // record).
  virtual bool IsSummaryCell(int iRow, int iColumn) const {
    (void)iRow, (void)iColumn;
    return false;
  }
  virtual QString Text(int iRow, int iColumn) const = 0;
  // The value a numeric cell's figure is drawn for (Null or no number: 0).
  virtual double Value(int iRow, int iColumn) const = 0;
  // The column's colour of a value, iDefault where it has none.
  virtual QColor FontColor(int iRow, int iColumn, double iValue, const QColor& iDefault) const {
    (void)iRow, (void)iColumn, (void)iValue;
    return iDefault;
  }
  // A cell's text printed bold.
  virtual bool Bold(int iRow, int iColumn) const {
    (void)iRow, (void)iColumn;
    return false;
  }
  // A cell's own ground and ink (a custom style); invalid: the page's.
  virtual QColor Background(int iRow, int iColumn) const {
    (void)iRow, (void)iColumn;
    return {};
  }
  virtual QColor StyleColor(int iRow, int iColumn) const {
    (void)iRow, (void)iColumn;
    return {};
  }
  virtual model::TArrow Arrow(int iRow, int iColumn, double iValue) const {
    (void)iRow, (void)iColumn, (void)iValue;
    return model::arNone;
  }
  // Fills the record's spark of a column (the component's LoadSpark); false: none.
  virtual bool LoadSpark(int iRow, int iColumn, const QColor& iDefault, model::TGridSpark& oSpark) const {
    (void)iRow, (void)iColumn, (void)iDefault, (void)oSpark;
    return false;
  }
  virtual model::TCellRules Rules() const { return model::TCellRules::Studio; }
};

// The common link: the pager's layout, numeric cells of data rows drawn by the rules above.
class TReportLink : public IPageSource {
public:
  explicit TReportLink(const IReportGrid& iGrid) : FGrid(iGrid) {}
  const IReportGrid& Grid() const { return FGrid; }
  QString Caption() const override { return FGrid.Caption(); }
  QStringList FilterLines() const override { return FGrid.FilterLines(); }
  int ColumnCount() const override { return FGrid.ColumnCount(); }
  QString Header(int iColumn) const override { return FGrid.Header(iColumn); }
  double ColumnWidth(int iColumn) const override { return FGrid.ColumnWidth(iColumn); }
  bool IsNumber(int iColumn) const override { return FGrid.IsNumber(iColumn); }
  int RowCount() const override { return FGrid.RowCount(); }
  bool IsGroupRow(int iRow) const override { return FGrid.IsGroupRow(iRow); }
  QString Text(int iRow, int iColumn) const override;
  QColor TextColor(int iRow, int iColumn) const override;
  bool Bold(int iRow, int iColumn) const override { return FGrid.Bold(iRow, iColumn); }
  QColor Background(int iRow, int iColumn) const override { return FGrid.Background(iRow, iColumn); }
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int iColumn) const override;

protected:
  // Whether the link draws a cell by its rules (else the pager prints its text).
  virtual bool Handles(int iRow, int iColumn) const;
  // The rectangle a figure takes in a printed cell.
  virtual QRectF FigureRect(const QRectF& iCell, int iColumn) const {
    (void)iColumn;
    return iCell;
  }

private:
  const IReportGrid& FGrid;
};

// The table's: cells of data rows in its columns.
class TIntTableReportLink : public TReportLink {
public:
  using TReportLink::TReportLink;
};

// The tree's: every node's cells in its columns; a column of several lines gets its figure in
// the upper line.
class TIntTreeReportLink : public TReportLink {
public:
  using TReportLink::TReportLink;

protected:
  bool Handles(int iRow, int iColumn) const override;
  QRectF FigureRect(const QRectF& iCell, int iColumn) const override;
};

// The vertical table's: value cells of its rows, except those of the summary record.
class TIntVerticalTableReportLink : public TReportLink {
public:
  using TReportLink::TReportLink;

protected:
  bool Handles(int iRow, int iColumn) const override;
};

// A grid of the kit read as a report grid: the banded view (shown rows, shown columns), a data
// grid or a tree view (expanded rows). Numbers and figures come from the columns' TCellLook,
// as the screen draws them; group rows by the look's group role.
class TViewReportGrid : public IReportGrid {
public:
  explicit TViewReportGrid(const TBandedView& iView, QString iCaption = {}, QStringList iFilterLines = {});
  // iLooks by model column (empty: texts); group rows where iGroupRole is true.
  TViewReportGrid(const QAbstractItemView& iView, std::vector<TCellLook> iLooks, int iGroupRole = -1,
                  QString iCaption = {}, QStringList iFilterLines = {});
  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilterLines; }
  int ColumnCount() const override { return int(FColumns.size()); }
  QString Header(int iColumn) const override;
  double ColumnWidth(int iColumn) const override;
  bool IsNumber(int iColumn) const override;
  model::TColumnLayout Layout(int iColumn) const override;
  int RowCount() const override { return int(FRows.size()); }
  bool IsGroupRow(int iRow) const override;
  QString Text(int iRow, int iColumn) const override;
  double Value(int iRow, int iColumn) const override;
  QColor FontColor(int iRow, int iColumn, double iValue, const QColor& iDefault) const override;
  model::TArrow Arrow(int iRow, int iColumn, double iValue) const override;
  // Bold, ground and ink as on screen: the cell's own style, else the column's bold rows.
  bool Bold(int iRow, int iColumn) const override;
  QColor Background(int iRow, int iColumn) const override;
  QColor StyleColor(int iRow, int iColumn) const override;
  bool LoadSpark(int iRow, int iColumn, const QColor& iDefault, model::TGridSpark& oSpark) const override;
  model::TCellRules Rules() const override;

private:
  QModelIndex Cell(int iRow, int iColumn) const;
  const TCellLook* LookOf(int iColumn) const;
  QPointer<const QAbstractItemView> FView;
  std::vector<QModelIndex> FRows;  // column 0 of each printed row
  std::vector<int> FColumns;       // model columns in visual order
  std::vector<TCellLook> FLooks;
  int FGroupRole = -1, FNumberRole = -1;
  QString FCaption;
  QStringList FFilterLines;
};

// The registry of report link classes by component class, filled when the kinds are installed.
struct TReportLinkClass {
  QString LinkClass;
  std::function<std::unique_ptr<TReportLink>(const IReportGrid&)> Make;
};
class TReportLinks {
public:
  static TReportLinks& Instance();
  void Register(const QString& iComponentClass, TReportLinkClass iLink);
  // Nothing for a class without a link.
  const TReportLinkClass* Find(const QString& iComponentClass) const;
  std::unique_ptr<TReportLink> Make(const QString& iComponentClass, const IReportGrid& iGrid) const;
  // The component classes that have a link, in name order.
  QStringList Classes() const;

private:
  std::map<QString, TReportLinkClass> FLinks;
};
// The links of the studio's grids, for their kinds' rows.
TReportLinkClass TableReportLink();
TReportLinkClass TreeReportLink();
TReportLinkClass VerticalTableReportLink();

// A component's print setup kept as its `Printer` text: loaded before a print, stored after a
// preview (the owner then marks the worksheet modified); a PDF leaves it.
struct TPrinterText {
  std::function<QString()> Get;
  std::function<void(const QString&)> Set;
  std::function<void()> Modified;
};
// The setup of a Printer text; a text that cannot be read gives the defaults.
TPageSetup PageSetupOfText(const QString& iText);
// The print preview of a link with the component's setup, then the setup chosen there stored
// back and the owner told of the change. iShow: the preview itself (empty: the kit's Preview).
void PreviewLink(const TReportLink& iLink, const TPrinterText& iPrinter, QWidget* iParent, const TPrintTexts& iTexts,
                 const std::function<void(const IPageSource&, TPageSetup&)>& iShow = {});
// The PDF of a link with the component's setup; Printer stays as it is.
bool PdfLink(const TReportLink& iLink, const TPrinterText& iPrinter, const QString& iFile, const TPdfOptions& iOptions,
             QString* oError = nullptr, const TPrintTexts& iTexts = {});

// The link's design window: the page setup (orientation, paper, margins, scale or fit, header,
// footer, page break) of a Printer text. OK stores the text (and tells the owner).
class TPageSetupDialog : public QDialog {
  Q_OBJECT
public:
  TPageSetupDialog(TPrinterText iPrinter, QWidget* iParent = nullptr);
  TPageSetup Setup() const;
  void SetSetup(const TPageSetup& iSetup);
  void ButtonOKClick();

private:
  TPrinterText FPrinter;
  QComboBox* FOrientation;
  QComboBox* FPaper;
  QDoubleSpinBox *FLeft, *FTop, *FRight, *FBottom;
  QSpinBox *FScale, *FFitWide, *FFitTall;
  QLineEdit *FHeader, *FFooter;
  QCheckBox* FPageBreak;
};

}  // namespace zelq::widgets
