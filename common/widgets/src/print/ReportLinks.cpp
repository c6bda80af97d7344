/*
 * Prints the cells a view shows and keeps the page setup as text. TViewReportGrid lists a view's
 * shown rows and columns, and a TReportLink asks such a grid cell by cell for text, colours and
 * figures. Column arguments are positions among the shown columns, which FColumns turns into model
 * columns. Preview, PDF and the setup window all start from the text that TPrinterText's Get
 * returns.
 */
#include "zelq/widgets/print/ReportLinks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTreeView>
#include <cmath>

#include "zelq/model/Language.h"
#include "zelq/widgets/grid/BandedView.h"

namespace zelq::widgets {

// ---- the links ----

bool TReportLink::Handles(int iRow, int iColumn) const {
  // Group rows and summary cells drop out first, so the base link handles only number cells of
  // plain records.
  return !FGrid.IsGroupRow(iRow) && !FGrid.IsSummaryCell(iRow, iColumn) && FGrid.IsNumberCell(iRow, iColumn);
}

QString TReportLink::Text(int iRow, int iColumn) const { return FGrid.Text(iRow, iColumn); }

// The ink is black unless the cell's style names a valid colour. FontColor is asked here only for
// number cells laid out as text; for the other layouts PaintCell asks it while drawing the figure.
QColor TReportLink::TextColor(int iRow, int iColumn) const {
  QColor ink(Qt::black);
  if (const QColor own = FGrid.StyleColor(iRow, iColumn); own.isValid()) ink = own;
  if (!Handles(iRow, iColumn) || FGrid.CellLayout(iRow, iColumn) != model::clText) return ink;
  const QColor c = FGrid.FontColor(iRow, iColumn, FGrid.Value(iRow, iColumn), ink);
  return c.isValid() ? c : ink;
}

// False means nothing was drawn and the cell is still the caller's to draw; true means ground,
// border and figure are done. The early return stands before p.save(), so save and restore stay
// paired.
bool TReportLink::PaintCell(QPainter& p, const QRectF& iRect, int iRow, int iColumn) const {
  const model::TColumnLayout layout = FGrid.CellLayout(iRow, iColumn);
  if (layout == model::clText || !Handles(iRow, iColumn)) return false;
  QColor ink(Qt::black);
  if (const QColor own = FGrid.StyleColor(iRow, iColumn); own.isValid()) ink = own;
  const double v = FGrid.Value(iRow, iColumn);
  QColor color = FGrid.FontColor(iRow, iColumn, v, ink);
  if (!color.isValid()) color = ink;
  const model::TCellRules rules = FGrid.Rules();
  // The item's ground and border as the pager draws a cell, then the figure.
  p.save();
  const QColor ground = FGrid.Background(iRow, iColumn);
  p.fillRect(iRect, ground.isValid() ? ground : QColor(Qt::white));
  // Width 0 is a cosmetic pen in Qt: the border stays one pixel wide whatever the painter's scale.
  p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0));
  p.drawRect(iRect);
  const QRectF r = FigureRect(iRect, iColumn);
  switch (layout) {
    case model::clArrow: model::DrawArrow(p, r, color, FGrid.Arrow(iRow, iColumn, v), rules, true); break;
    case model::clCircle: model::DrawCircle(p, r, color, rules); break;
    case model::clPercent: model::DrawPercentBar(p, r, color, v, rules); break;
    case model::clPercentPoint: model::DrawPercentPoint(p, r, color, v, rules); break;
    case model::clPercentPositive: model::DrawPositiveBar(p, r, color, v, rules); break;
    case model::clPercentPositivePoint: model::DrawPositivePoint(p, r, color, v, rules); break;
    case model::clSparkBars:
    case model::clSparkLines: {
      model::TGridSpark spark;
      // A spark that cannot be loaded leaves the cell with ground and border only; it still counts
      // as painted.
      if (FGrid.LoadSpark(iRow, iColumn, ink, spark)) model::DrawGridSpark(spark, layout, p, r);
      break;
    }
    default: break;
  }
  p.restore();
  return true;
}

// Unlike the base link this has no test for group rows, so numbers standing in them are drawn as
// figures too.
bool TIntTreeReportLink::Handles(int iRow, int iColumn) const {
  return !Grid().IsSummaryCell(iRow, iColumn) && Grid().IsNumberCell(iRow, iColumn);
}

QRectF TIntTreeReportLink::FigureRect(const QRectF& iCell, int iColumn) const {
  // At least one line, so the height is never divided by zero. A cell 60 high in a column of 3
  // lines gives its figure the top 20.
  const int lines = std::max(1, Grid().LineCount(iColumn));
  return QRectF(iCell.left(), iCell.top(), iCell.width(), iCell.height() / lines);
}

bool TIntVerticalTableReportLink::Handles(int iRow, int iColumn) const {
  return !Grid().IsSummaryCell(iRow, iColumn) && Grid().IsNumberCell(iRow, iColumn);
}

// ---- grids of the kit ----

TViewReportGrid::TViewReportGrid(const TBandedView& iView, QString iCaption, QStringList iFilterLines)
    : FView(iView.Records()),
      FGroupRole(data::TGroupTreeModel::GroupRole),
      FNumberRole(data::TGroupTreeModel::NumberRole),
      FCaption(std::move(iCaption)),
      FFilterLines(std::move(iFilterLines)) {
  // The rows and columns are listed once, here, and later reads go by these lists, so make the
  // grid after the view's sorting, grouping and folding are settled.
  FRows = iView.ShownRows();
  FColumns = iView.ShownColumns();
  for (const TBandedColumn& c : iView.Columns()) {
    TCellLook look = c.Look;
    // A column of number kind counts as a number even when its look does not say so. FLooks keeps
    // the order of Columns(), because LookOf indexes it by model column.
    look.Number = look.Number || c.Kind == data::vkNumber;
    FLooks.push_back(std::move(look));
  }
}

TViewReportGrid::TViewReportGrid(const QAbstractItemView& iView, std::vector<TCellLook> iLooks, int iGroupRole,
                                 QString iCaption, QStringList iFilterLines)
    : FView(&iView),
      FLooks(std::move(iLooks)),
      FGroupRole(iGroupRole),
      FCaption(std::move(iCaption)),
      FFilterLines(std::move(iFilterLines)) {
  // A view without a model yields a grid with no rows or columns. The looks passed in go by model
  // column, not by shown position.
  QAbstractItemModel* m = iView.model();
  if (!m) return;
  const QHeaderView* header = nullptr;
  if (auto* tree = qobject_cast<const QTreeView*>(&iView)) {
    header = tree->header();
    // indexBelow steps through the rows the tree lays out, so children of a collapsed node are not
    // listed.
    for (QModelIndex i = m->index(0, 0); i.isValid(); i = tree->indexBelow(i)) FRows.push_back(i);
  } else {
    if (auto* table = qobject_cast<const QTableView*>(&iView)) header = table->horizontalHeader();
    for (int r = 0; r < m->rowCount(); ++r) FRows.push_back(m->index(r, 0));
  }
  for (int v = 0; v < m->columnCount(); ++v) {
    // Columns follow the header's visual order: with the last of three dragged to the front,
    // FColumns becomes 2, 0, 1. Hidden sections are skipped.
    const int c = header ? header->logicalIndex(v) : v;
    if (!header || !header->isSectionHidden(c)) FColumns.push_back(c);
  }
  // One number role serves the whole grid. If several looks set one, the last wins; if none does,
  // FNumberRole keeps its initial value.
  for (const TCellLook& l : FLooks)
    if (l.NumberRole >= 0) FNumberRole = l.NumberRole;
}

// A position out of range or a missing view gives an invalid index. Its data() is an empty
// QVariant, so Text then returns an empty string and Value 0 without checks of their own.
QModelIndex TViewReportGrid::Cell(int iRow, int iColumn) const {
  if (!FView || iRow < 0 || iRow >= RowCount() || iColumn < 0 || iColumn >= ColumnCount()) return {};
  return FRows[std::size_t(iRow)].siblingAtColumn(FColumns[std::size_t(iColumn)]);
}

const TCellLook* TViewReportGrid::LookOf(int iColumn) const {
  if (iColumn < 0 || iColumn >= ColumnCount()) return nullptr;
  const int c = FColumns[std::size_t(iColumn)];
  // Null when the model has more columns than there are looks: with 2 looks, model column 3 has
  // none. Callers then treat the column as plain text.
  return c >= 0 && c < int(FLooks.size()) ? &FLooks[std::size_t(c)] : nullptr;
}

QString TViewReportGrid::Header(int iColumn) const {
  if (!FView || !FView->model() || iColumn < 0 || iColumn >= ColumnCount()) return {};
  return FView->model()->headerData(FColumns[std::size_t(iColumn)], Qt::Horizontal).toString();
}

// Each view class is tried by its own cast, since QAbstractItemView has no columnWidth. Other
// kinds of view get 100 per column.
double TViewReportGrid::ColumnWidth(int iColumn) const {
  if (!FView || iColumn < 0 || iColumn >= ColumnCount()) return 0;
  const int c = FColumns[std::size_t(iColumn)];
  if (auto* rows = qobject_cast<const TBandedTree*>(FView.data())) return rows->columnWidth(c);
  if (auto* tree = qobject_cast<const QTreeView*>(FView.data())) return tree->columnWidth(c);
  if (auto* table = qobject_cast<const QTableView*>(FView.data())) return table->columnWidth(c);
  return 100;
}

bool TViewReportGrid::IsNumber(int iColumn) const {
  const TCellLook* l = LookOf(iColumn);
  return l && l->Number;
}

model::TColumnLayout TViewReportGrid::Layout(int iColumn) const {
  const TCellLook* l = LookOf(iColumn);
  return l ? l->Layout : model::clText;
}

bool TViewReportGrid::IsGroupRow(int iRow) const {
  // A negative FGroupRole stands for a view without group rows.
  return FGroupRole >= 0 && iRow >= 0 && iRow < RowCount() && FRows[std::size_t(iRow)].data(FGroupRole).toBool();
}

model::TCellRules TViewReportGrid::Rules() const {
  // The loop returns in its first round: the first look sets the rules for the whole grid, and
  // Studio applies when there are no looks.
  for (const TCellLook& l : FLooks) return l.Rules;
  return model::TCellRules::Studio;
}

QString TViewReportGrid::Text(int iRow, int iColumn) const { return Cell(iRow, iColumn).data().toString(); }

// Text, an empty cell, NaN and infinity all become 0, so the figures are drawn from a finite
// number. Without a number role the edit value is read.
double TViewReportGrid::Value(int iRow, int iColumn) const {
  const QModelIndex i = Cell(iRow, iColumn);
  const QVariant v = FNumberRole >= 0 ? i.data(FNumberRole) : i.data(Qt::EditRole);
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok && std::isfinite(d) ? d : 0;
}

QColor TViewReportGrid::FontColor(int iRow, int iColumn, double, const QColor& iDefault) const {
  const TCellLook* l = LookOf(iColumn);
  if (!l || !l->Color) return iDefault;
  const QColor c = l->Color(Cell(iRow, iColumn));
  return c.isValid() ? c : iDefault;
}

model::TArrow TViewReportGrid::Arrow(int iRow, int iColumn, double) const {
  const TCellLook* l = LookOf(iColumn);
  return l && l->Arrow ? l->Arrow(Cell(iRow, iColumn)) : model::arNone;
}

bool TViewReportGrid::Bold(int iRow, int iColumn) const {
  const TCellLook* l = LookOf(iColumn);
  if (!l) return false;
  const QModelIndex i = Cell(iRow, iColumn);
  TCellStyle own;
  // A style that applies decides alone: if it returns true with a normal font, the Bold callback
  // is not asked.
  if (l->Style && l->Style(i, QFont(), own)) return own.Font.bold();
  return l->Bold && l->Bold(i);
}

QColor TViewReportGrid::Background(int iRow, int iColumn) const {
  const TCellLook* l = LookOf(iColumn);
  TCellStyle own;
  // An invalid colour says that no style sets a ground, and PaintCell then fills white.
  return l && l->Style && l->Style(Cell(iRow, iColumn), QFont(), own) ? own.Background : QColor();
}

QColor TViewReportGrid::StyleColor(int iRow, int iColumn) const {
  const TCellLook* l = LookOf(iColumn);
  TCellStyle own;
  return l && l->Style && l->Style(Cell(iRow, iColumn), QFont(), own) ? own.Text : QColor();
}

bool TViewReportGrid::LoadSpark(int iRow, int iColumn, const QColor&, model::TGridSpark& oSpark) const {
  const TCellLook* l = LookOf(iColumn);
  return l && l->Spark && l->Spark(Cell(iRow, iColumn), oSpark);
}

// ---- the registry ----

TReportLinks& TReportLinks::Instance() {
  static TReportLinks links;
  return links;
}

void TReportLinks::Register(const QString& iComponentClass, TReportLinkClass iLink) {
  FLinks[iComponentClass] = std::move(iLink);
}

// The pointer leads to the registry's own entry, so registering the same class again changes what
// it shows.
const TReportLinkClass* TReportLinks::Find(const QString& iComponentClass) const {
  const auto at = FLinks.find(iComponentClass);
  return at == FLinks.end() ? nullptr : &at->second;
}

QStringList TReportLinks::Classes() const {
  QStringList classes;
  for (const auto& [name, link] : FLinks) classes << name;
  return classes;
}

std::unique_ptr<TReportLink> TReportLinks::Make(const QString& iComponentClass, const IReportGrid& iGrid) const {
  const TReportLinkClass* c = Find(iComponentClass);
  // Null covers both an unknown class and an entry without a Make, so callers have one case to
  // test.
  return c && c->Make ? c->Make(iGrid) : nullptr;
}

namespace {
template <class TLink>
TReportLinkClass LinkClass(const char* iName) {
  return {iName, [](const IReportGrid& g) { return std::unique_ptr<TReportLink>(new TLink(g)); }};
}
}  // namespace

TReportLinkClass TableReportLink() { return LinkClass<TIntTableReportLink>("TIntTableReportLink"); }
TReportLinkClass TreeReportLink() { return LinkClass<TIntTreeReportLink>("TIntTreeReportLink"); }
TReportLinkClass VerticalTableReportLink() {
  return LinkClass<TIntVerticalTableReportLink>("TIntVerticalTableReportLink");
}

// ---- the Printer text ----

TPageSetup PageSetupOfText(const QString& iText) {
  TPageSetup s;
  // A text that FromText refuses gives the default setup; the fresh TPageSetup drops any field the
  // failed read had already filled.
  if (!s.FromText(iText.toStdString())) s = TPageSetup{};
  return s;
}

void PreviewLink(const TReportLink& iLink, const TPrinterText& iPrinter, QWidget* iParent, const TPrintTexts& iTexts,
                 const std::function<void(const IPageSource&, TPageSetup&)>& iShow) {
  // iShow takes setup by reference, and whatever it holds when the preview returns is written back
  // as text. Set and Modified are called after each preview, without comparing the texts.
  TPageSetup setup = PageSetupOfText(iPrinter.Get ? iPrinter.Get() : QString());
  if (iShow)
    iShow(iLink, setup);
  else
    Preview(iLink, setup, iParent, iTexts);
  if (iPrinter.Set) iPrinter.Set(QString::fromStdString(setup.ToText()));
  if (iPrinter.Modified) iPrinter.Modified();
}

bool PdfLink(const TReportLink& iLink, const TPrinterText& iPrinter, const QString& iFile, const TPdfOptions& iOptions,
             QString* oError, const TPrintTexts& iTexts) {
  // Const here: the PDF uses the stored setup but does not write it back.
  const TPageSetup setup = PageSetupOfText(iPrinter.Get ? iPrinter.Get() : QString());
  return WritePdf(iLink, iFile, setup, iOptions, oError, iTexts);
}

// ---- the design window ----

namespace {

// The order counts: SetSetup falls back to index 1, A4.
const char* const kPapers[] = {"A3", "A4", "A5", "B5", "Letter", "Legal", "Executive", "Tabloid"};

QDoubleSpinBox* Margin(QWidget* iParent, const char* iName) {
  auto* s = new QDoubleSpinBox(iParent);
  s->setObjectName(iName);
  // The spin box clamps and rounds what SetSetup puts in: 120 becomes 100, 12.34 becomes 12.3, and
  // Setup returns those values.
  s->setRange(0, 100);
  s->setDecimals(1);
  s->setSuffix(" mm");
  return s;
}

QSpinBox* Count(QWidget* iParent, const char* iName, int iMin, int iMax) {
  auto* s = new QSpinBox(iParent);
  s->setObjectName(iName);
  s->setRange(iMin, iMax);
  return s;
}

}  // namespace

TPageSetupDialog::TPageSetupDialog(TPrinterText iPrinter, QWidget* iParent)
    : QDialog(iParent), FPrinter(std::move(iPrinter)) {
  setObjectName("PageSetupDialog");
  setWindowTitle(model::LnStr("Page Setup"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  FOrientation = new QComboBox(this);
  FOrientation->setObjectName("ComboOrientation");
  // SetSetup and Setup tell the orientations apart by index, Portrait 0 and Landscape 1, so this
  // order must stay.
  FOrientation->addItems({model::LnStr("Portrait"), model::LnStr("Landscape")});
  FPaper = new QComboBox(this);
  FPaper->setObjectName("ComboPaper");
  for (const char* p : kPapers) FPaper->addItem(p);
  FLeft = Margin(this, "EditMarginLeft");
  FTop = Margin(this, "EditMarginTop");
  FRight = Margin(this, "EditMarginRight");
  FBottom = Margin(this, "EditMarginBottom");
  FScale = Count(this, "EditScale", 10, 400);
  FScale->setSuffix(" %");
  FFitWide = Count(this, "EditFitWide", 0, 100);
  FFitTall = Count(this, "EditFitTall", 0, 100);
  FHeader = new QLineEdit(this);
  FHeader->setObjectName("EditHeader");
  FFooter = new QLineEdit(this);
  FFooter->setObjectName("EditFooter");
  FPageBreak = new QCheckBox(model::LnStr("Page Break"), this);
  FPageBreak->setObjectName("CheckPageBreak");
  form->addRow(model::LnStr("Orientation"), FOrientation);
  form->addRow(model::LnStr("Paper"), FPaper);
  form->addRow(model::LnStr("Left Margin"), FLeft);
  form->addRow(model::LnStr("Top Margin"), FTop);
  form->addRow(model::LnStr("Right Margin"), FRight);
  form->addRow(model::LnStr("Bottom Margin"), FBottom);
  form->addRow(model::LnStr("Scale"), FScale);
  form->addRow(model::LnStr("Pages Wide"), FFitWide);
  form->addRow(model::LnStr("Pages Tall"), FFitTall);
  form->addRow(model::LnStr("Page Header"), FHeader);
  form->addRow(model::LnStr("Page Footer"), FFooter);
  form->addRow(QString(), FPageBreak);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ButtonOK");
  buttons->button(QDialogButtonBox::Ok)->setText(model::LnStr("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("ButtonCancel");
  buttons->button(QDialogButtonBox::Cancel)->setText(model::LnStr("Cancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPageSetupDialog::ButtonOKClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Comes last because SetSetup writes into every field made above.
  SetSetup(PageSetupOfText(FPrinter.Get ? FPrinter.Get() : QString()));
}

void TPageSetupDialog::SetSetup(const TPageSetup& s) {
  FOrientation->setCurrentIndex(s.Orientation == TPageSetup::poPortrait ? 0 : 1);
  const int paper = FPaper->findText(s.Paper);
  // findText gives -1 for an unlisted paper such as "B4"; A4 is then selected, and OK stores A4 in
  // its place.
  FPaper->setCurrentIndex(paper < 0 ? 1 : paper);
  FLeft->setValue(s.Margins.left());
  FTop->setValue(s.Margins.top());
  FRight->setValue(s.Margins.right());
  FBottom->setValue(s.Margins.bottom());
  FScale->setValue(s.Scale);
  FFitWide->setValue(s.FitWide);
  FFitTall->setValue(s.FitTall);
  FHeader->setText(s.Header);
  FFooter->setText(s.Footer);
  FPageBreak->setChecked(s.PageBreak);
}

TPageSetup TPageSetupDialog::Setup() const {
  // Starts from a default setup, not from the loaded one, so a part added to TPageSetup needs a
  // line both here and in SetSetup, or OK would reset it.
  TPageSetup s;
  s.Orientation = FOrientation->currentIndex() == 0 ? TPageSetup::poPortrait : TPageSetup::poLandscape;
  s.Paper = FPaper->currentText();
  s.Margins = QMarginsF(FLeft->value(), FTop->value(), FRight->value(), FBottom->value());
  s.Scale = FScale->value();
  s.FitWide = FFitWide->value();
  s.FitTall = FFitTall->value();
  s.Header = FHeader->text();
  s.Footer = FFooter->text();
  s.PageBreak = FPageBreak->isChecked();
  return s;
}

void TPageSetupDialog::ButtonOKClick() {
  const QString text = QString::fromStdString(Setup().ToText());
  // Read before Set, which may change what Get returns. The comparison keeps Modified from being
  // called when the text is the same.
  const QString before = FPrinter.Get ? FPrinter.Get() : QString();
  if (FPrinter.Set) FPrinter.Set(text);
  if (text != before && FPrinter.Modified) FPrinter.Modified();
  accept();
}

}  // namespace zelq::widgets
