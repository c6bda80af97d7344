/*
 * Draws charts from a named range in a spreadsheet's workbook: one with a series for each value
 * column, one as a waterfall with a step for each row. A text such as "Book=Sales" is resolved to
 * a TSheetRange, Connect copies that range into lists the chart holds, and Model builds the
 * picture from those lists and the series components' properties without going back to the
 * workbook. Frame load, refresh, a change in the named spreadsheet and some property changes run
 * Connect again; other changes just ask for a redraw. Labels, values, colours and step texts are
 * matched by index, so they must be filled together.
 */
#include "SpreadSheetChart/SpreadSheetChart.h"

#include <QLocale>
#include <QToolTip>
#include <cmath>

#include "MultiChart/MultiChart.h"
#include "SpreadSheet/SpreadSheet.h"
#include "zelq/charts/ChartView.h"
#include "zelq/client/Colors.h"
#include "zelq/client/DataLines.h"
#include "zelq/client/Palette.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/sheetview/SheetView.h"
#include "zelq/studio/ScriptVariables.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// A function-local static exists by its first use, whatever the order in which other files'
// statics are initialised.
TSheetBookLookup& Lookup() {
  static TSheetBookLookup lookup;
  return lookup;
}

// The plain drawing classes by their type words.
struct TPlainRow {
  const char* Class;
  const char* Type;
  const char* Caption;
  charts::TSeriesKind Kind;
};
constexpr TPlainRow kPlain[] = {
    {"TAreaSeries", "Area", "Area Series", charts::skArea},
    {"TBarSeries", "Bar", "Bar Series", charts::skBar},
    {"THorizBarSeries", "HorizBar", "Horizontal Bar Series", charts::skHorizBar},
    {"TLineSeries", "Line", "Line Series", charts::skLine},
    {"TPieSeries", "Pie", "Pie Series", charts::skPie},
};
// The match is exact, case included. NewSeries and ChangeSeries take an empty result as an unknown
// type.
QString PlainClassOfType(const QString& iType) {
  for (const TPlainRow& r : kPlain)
    if (iType == r.Type) return r.Class;
  return {};
}

// The waterfall's series in their order: two lines, then bases and bars above and below zero.
const char* const kWaterfallClasses[] = {"TLineSeries", "TLineSeries", "TBarSeries",
                                         "TBarSeries",  "TBarSeries",  "TBarSeries"};
// Must equal the number of entries in kWaterfallClasses; the last four match the four lists in
// FBars and FColors.
constexpr int kWaterfallSeries = 6;

// Written as a negation, so a NaN counts as at least zero, as does negative zero.
bool AtLeastZero(double iValue) { return !(iValue < 0); }

QString FormatNumber(const QString& iFormat, double iValue) {
  const QLocale locale;
  const QString decimal = locale.decimalPoint(), group = locale.groupSeparator();
  return QString::fromStdString(client::FormatFloat(iFormat.toStdString(), iValue,
                                                    decimal.isEmpty() ? U'.' : decimal.at(0).unicode(),
                                                    group.isEmpty() ? U',' : group.at(0).unicode()));
}

// Takes the look from the series component but no values; each Model adds those, and the waterfall
// then overrides some of the look.
charts::TChartSeries SeriesLook(const TComponent& iSeries) {
  charts::TChartSeries cs;
  cs.Caption = iSeries.Value("Title").toString();
  charts::SeriesKindOf(GetSeriesKindName(&iSeries), cs.Kind);
  // Read as 64 bits and then cut to 32, so a colour with its top bit set comes out the same
  // whether stored as negative or as a large positive number.
  const auto color = std::uint32_t(iSeries.Value("SeriesColor").toLongLong());
  if (color != client::kColorDefault) cs.Color = StudioColor(color, QColor());
  cs.Visible = iSeries.Value("Active").toBool() && iSeries.Value("Visible").toBool();
  cs.Marks = iSeries.Value("Marks.Visible").toBool();
  if (const QString f = iSeries.Value("ValueFormat").toString(); !f.isEmpty()) cs.Format = f;
  // All or nothing: 99 leaves the flag off, 100 sets it. The waterfall's bases rely on this.
  cs.Transparent = iSeries.Value("Transparency").toLongLong() >= 100;
  return cs;
}

// Only the start of the word is tested, so longer variants of the stacked styles count too.
bool StacksSeries(const TComponent& iSeries) {
  return iSeries.Value("MultiBar").toString().startsWith("mbStacked") ||
         iSeries.Value("MultiArea").toString().startsWith("maStacked");
}

}  // namespace

// ---- finding the range ----

void SetSheetBookLookup(TSheetBookLookup iLookup) { Lookup() = std::move(iLookup); }

// When a lookup is installed its answer is final: a null from it isn't followed by a search of the
// frame. The workbook stays the spreadsheet's, so the pointer mustn't be kept beyond the
// spreadsheet's life.
const sheet::TWorkbook* FindSheetBook(const TComponent& iChart, const QString& iName) {
  if (Lookup()) return Lookup()(iChart, iName);
  // The spreadsheet component of that name anywhere on the chart's worksheet.
  auto* frame = qobject_cast<TComponent*>(FrameOf(const_cast<TComponent*>(&iChart)));
  auto* spreadsheet = frame && !iName.isEmpty() ? qobject_cast<TIntSpreadSheet*>(frame->FindComponent(iName)) : nullptr;
  return spreadsheet ? &spreadsheet->Book() : nullptr;
}

// Rows and columns count from 1 inside the range, not the sheet: with Area.Top 5, row 1 is sheet
// row 5. Any position outside the range, or a range without a book or sheet, gives null.
const sheet::TCellData* TSheetRange::Cell(std::int32_t iRow, std::int32_t iColumn) const {
  if (!Book || Sheet < 0 || iRow < 1 || iColumn < 1 || iRow > Rows() || iColumn > Columns()) return nullptr;
  return Book->Sheet(Sheet).Find(Area.Top + iRow - 1, Area.Left + iColumn - 1);
}

// The Cell check comes first because it also covers a missing Book, which would otherwise be
// dereferenced.
sheet::TValue TSheetRange::Value(std::int32_t iRow, std::int32_t iColumn) const {
  // A formula's result is the workbook's to give, not the cell entry's.
  return Cell(iRow, iColumn) ? Book->Value(Sheet, Area.Top + iRow - 1, Area.Left + iColumn - 1) : sheet::TValue();
}

QString TSheetRange::Text(std::int32_t iRow, std::int32_t iColumn) const {
  return Cell(iRow, iColumn) ? sheetview::ShownText(Value(iRow, iColumn), QLocale()) : QString();
}

// On false oValue is left as it was, so callers set their own fallback.
bool TSheetRange::Number(std::int32_t iRow, std::int32_t iColumn, double& oValue) const {
  const sheet::TValue v = Value(iRow, iColumn);
  if (!v.IsNumber()) return false;
  oValue = v.Number();
  return true;
}

// Splits at the first equals sign: "Book = Sales" gives spreadsheet "Book" and name "Sales",
// blanks trimmed. False comes with a message when the spreadsheet or the name isn't found, and
// with an empty message when the name has no usable area.
bool FindSheetRange(const TComponent& iChart, const QString& iDefinedName, TSheetRange& oRange, QString& oMessage) {
  oRange = {};
  oMessage.clear();
  const QString text = iDefinedName.trimmed();
  const qsizetype eq = text.indexOf('=');
  const QString sheetName = (eq < 0 ? text : text.left(eq)).trimmed();
  const QString caption = eq < 0 ? QString() : text.mid(eq + 1).trimmed();
  const sheet::TWorkbook* book = FindSheetBook(iChart, sheetName);
  if (!book) {
    oMessage = LnFormat("Invalid spreadsheet \"%S\".", {sheetName});
    return false;
  }
  const sheet::TName* name = nullptr;
  // Only names with the scope kOwnSheet are considered; case is ignored and the first match wins.
  for (const sheet::TName& n : book->Names())
    if (n.ScopeSheetId == sheet::kOwnSheet &&
        QString::fromStdString(n.Caption).compare(caption, Qt::CaseInsensitive) == 0) {
      name = &n;
      break;
    }
  if (!name) {
    oMessage = LnFormat("Invalid spreadsheet name \"%S\".", {caption});
    return false;
  }
  const std::int32_t sheetIndex = name->SheetId == sheet::kOwnSheet ? -1 : book->SheetIndexOfId(name->SheetId);
  if (sheetIndex < 0) return false;
  // Filled before the checks on whole rows and columns, so after a false result oRange may hold a
  // half-made range. Go by the result, not by oRange.Book.
  oRange.Book = book;
  oRange.Sheet = sheetIndex;
  oRange.Area = name->Area;
  // Whole rows or columns reach only as far as the sheet's cells do.
  if (oRange.Area.WholeColumns() || oRange.Area.WholeRows()) {
    const std::optional<sheet::TArea> used = book->Sheet(sheetIndex).UsedArea();
    if (!used) return false;
    // Only the far edges are cut, so the first row and column keep their meaning. Whole columns on
    // a sheet used down to row 20 end at row 20.
    oRange.Area.Bottom = std::min(oRange.Area.Bottom, used->Bottom);
    oRange.Area.Right = std::min(oRange.Area.Right, used->Right);
    // The cells may all lie before the range: whole column 5 on a sheet used up to column 3 gets
    // Right 3 and Left 5, which is nothing to draw.
    if (oRange.Area.Bottom < oRange.Area.Top || oRange.Area.Right < oRange.Area.Left) return false;
  }
  return true;
}

// False means the cell gives no colour, and the caller then uses the positive or negative one.
bool WaterfallColor(const TSheetRange& iRange, std::int32_t iRow, std::int32_t iColumn, std::uint32_t& oColor) {
  if (!iRange.Cell(iRow, iColumn)) return false;
  const sheet::TValue v = iRange.Value(iRow, iColumn);
  if (v.IsNumber()) {
    const double d = v.Number();
    // Tested before the cast, since converting a double outside the 32-bit range is undefined. The
    // negated comparison also turns away NaN.
    if (!(d >= 0) || d > 4294967295.0 || std::floor(d) != d) return false;
    oColor = std::uint32_t(d);
    return true;
  }
  if (!v.IsText()) return false;
  const QString t = QString::fromStdString(v.Text()).trimmed();
  if (t.startsWith('$')) {
    bool ok = false;
    // The digits after the dollar sign are hexadecimal: "$0000FF" gives 255. A lone "$", a bad
    // digit or a value over 32 bits fails.
    const uint value = t.mid(1).toUInt(&ok, 16);
    if (!ok) return false;
    oColor = value;
    return true;
  }
  const std::uint32_t named = client::ColorNameToColor(t.toStdString());
  // A name that yields kColorDefault becomes kColorNone and still counts as a colour, so the
  // positive or negative one isn't used for it.
  oColor = named == client::kColorDefault ? client::kColorNone : named;
  return true;
}

// ---- series ----

bool TPlainSeries::SetValue(const QString& iName, const QVariant& iValue) {
  // The stored value is compared before and after, so the chart hears only of real changes and of
  // none while the component is being read.
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, iValue)) return false;
  if (!Reading() && old != Value(iName))
    if (auto* chart = qobject_cast<TSheetChart*>(parent())) chart->SeriesChanged();
  return true;
}

// ---- what both charts share ----

QString TSheetChart::SpreadSheetName() const {
  // Splits DefinedName the way FindSheetRange does, so Messenger compares change notices with the
  // same spreadsheet the range came from.
  const QString text = Value("DefinedName").toString().trimmed();
  const qsizetype eq = text.indexOf('=');
  return (eq < 0 ? text : text.left(eq)).trimmed();
}

void TSheetChart::SetSkinColors(const QColor& iBackground, const QColor& iBorder, const QColor& iText) {
  FBackground = iBackground;
  FBorder = iBorder;
  FText = iText;
}

// Each chart supplies its own PointLabel; a click on one of the waterfall's two lines sets an
// empty text.
void TSheetChart::PointClicked(int iSeries, int iPoint) {
  FClicked = PointLabel(iSeries, iPoint);
  SetScriptText(kSeriesLabel, FClicked);
}

// A call too many leaves the count at zero rather than making it negative.
void TSheetChart::EndUpdate() {
  if (FUpdate > 0) --FUpdate;
}

// Holds Connect back while the chart or its frame is still loading; the mkFrameLoaded notice then
// does the first read.
bool TSheetChart::Blocked() const {
  const auto* f = qobject_cast<const TFrame*>(FrameOf(const_cast<TSheetChart*>(this)));
  return Reading() || (f && f->Loading());
}

// An empty message clears the last one without showing anything, so a Connect that succeeds also
// removes an old error.
void TSheetChart::Report(const QString& iMessage) {
  FMessage = iMessage;
  if (!iMessage.isEmpty()) ShowDataMessage(iMessage);
}

void TSheetChart::Init(IDesignHost&) {
  InitChartLook(*this);
  QColor background, border, text;
  charts::GetSkinColors(background, border, text);
  SetSkinColors(background, border, text);
}

void TSheetChart::AfterDrop(IDesignHost& iHost, bool) {
  iHost.OpenEditorWindow("TEditorDefinedNameReferenceForm", *this);
}

void TSheetChart::Messenger(const TMessenger& iNotice) {
  switch (iNotice.Kind) {
    case mkFrameLoaded:
    case mkSkinChange: {
      // The colours are set first because Connect ends by emitting ViewChanged. A skin change
      // leaves the data alone, so it needs only the redraw.
      QColor background, border, text;
      charts::GetSkinColors(background, border, text);
      SetSkinColors(background, border, text);
      if (iNotice.Kind == mkFrameLoaded)
        Connect();
      else
        emit ViewChanged();
      break;
    }
    case mkFrameRefresh: Connect(); break;
    case mkSpreadSheetChange:
      if (iNotice.Parameter1.trimmed().compare(SpreadSheetName(), Qt::CaseInsensitive) == 0) Connect();
      break;
    default: break;
  }
}

// Names the properties that change what Connect reads; a change to any other property just
// redraws.
bool TSheetChart::Redraws(const QString& iName) const { return iName == "DefinedName" || iName == "Nulls"; }

bool TSheetChart::SetValue(const QString& iName, const QVariant& iValue) {
  // While reading, values are stored as they come, with no trimming and no redraw.
  if (Reading()) return TComponent::SetValue(iName, iValue);
  const QVariant value = iName == "DefinedName" ? QVariant(iValue.toString().trimmed()) : iValue;
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, value)) return false;
  // Setting an equal value succeeds without reading the range again.
  if (old == Value(iName)) return true;
  // A hint already on screen would otherwise stay there after hints are turned off.
  if (iName == "ValueHint" && !value.toBool()) QToolTip::hideText();
  if (Redraws(iName))
    Connect();
  else
    emit ViewChanged();
  return true;
}

void TSheetChart::ApplyLook(charts::TChartModel& ioModel) const {
  ioModel.Background = FBackground;
  ioModel.Border = FBorder;
  ioModel.Text = FText;
  ioModel.Legend = Value("Legend.Visible").toBool();
  ioModel.Title = Value("Title.Text").toString();
  ioModel.Frame = Value("Border.Visible").toBool();
  ioModel.Axes = Value("AxisVisible").toBool();
  ioModel.Hints = Value("ValueHint").toBool();
  if (const QString f = Value("LeftAxis.AxisValuesFormat").toString(); !f.isEmpty()) ioModel.AxisFormat = f;
}

// Returns null for an unknown type or a chart outside a frame. Callers that loop on it must stop
// then.
TComponent* TSheetChart::NewSeries(const QString& iType) {
  const QString cls = PlainClassOfType(iType);
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  if (cls.isEmpty() || !f) return nullptr;
  // The lowest free number in the whole frame, not just this chart: with Series1 and Series3
  // taken, the new one is Series2.
  int n = 1;
  while (f->FindComponent(QString("Series%1").arg(n))) ++n;
  TComponent* series = f->CreateComponent(cls, *this, "Series");
  if (!series) return nullptr;
  series->SetName(QString("Series%1").arg(n));
  ApplySeriesDefaults(series);
  return series;
}

// ---- the spreadsheet chart ----

TIntSpreadSheetChart::TIntSpreadSheetChart(const TComponentClass& iClass, QObject* iParent)
    : TSheetChart(iClass, iParent) {}

// A chart without a frame counts as unlocked. The editor isn't asked for unless the design mode
// and lock tests pass.
bool TIntSpreadSheetChart::OpenEditor(IDesignHost& iHost) {
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  return iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorSpreadSheetChartForm", *this);
}

// Row 1 holds the series titles, column 1 the labels, the rest the values: 4 columns by 5 rows
// give 3 series of 4 points. Without a range the lists are emptied but the series components stay,
// and with them their look.
void TIntSpreadSheetChart::Connect() {
  if (Blocked()) return;
  BeginUpdate();
  FLabels.clear();
  FValues.clear();
  TSheetRange range;
  QString message;
  // A chart not given a range yet draws nothing and says nothing.
  const bool found = !Value("DefinedName").toString().isEmpty() &&
                     FindSheetRange(*this, Value("DefinedName").toString(), range, message);
  Report(message);
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  if (found) {
    const std::size_t wanted = std::size_t(range.Columns() - 1);
    // The loop ends when NewSeries returns null; otherwise a chart without a frame would spin here
    // for ever.
    while (Series().size() < wanted && NewSeries("Bar")) {
    }
    // Surplus series go from the back, so those that remain keep both their look and their column.
    while (Series().size() > wanted) {
      TComponent* last = Series().back();
      if (f)
        f->DeleteComponent(last);
      else
        delete last;
    }
    // Fetched only after series were added or removed, so it holds no pointer to a deleted one.
    const std::vector<TComponent*> series = Series();
    for (std::int32_t j = 2; j <= range.Rows(); ++j) FLabels << range.Text(j, 1);
    const bool nulls = Value("Nulls").toBool();
    for (std::size_t i = 0; i < series.size(); ++i) {
      const std::int32_t column = std::int32_t(i) + 2;
      // The qualified call passes over TPlainSeries::SetValue, which would report the change back
      // to this chart in the middle of its update.
      series[i]->TComponent::SetValue("Title", range.Text(1, column));
      std::vector<double> values;
      for (std::int32_t j = 2; j <= range.Rows(); ++j) {
        double v = 0;
        if (!range.Number(j, column, v)) v = 0;
        // With Nulls off a zero becomes a gap, whether the cell held 0, text or nothing. With it
        // on, all three are drawn as 0.
        values.push_back(nulls || v != 0 ? v : charts::NullValue());
      }
      FValues.push_back(std::move(values));
    }
  }
  EndUpdate();
  emit ViewChanged();
}

QString TIntSpreadSheetChart::PointLabel(int, int iPoint) const { return FLabels.value(iPoint); }

charts::TChartModel TIntSpreadSheetChart::Model() const {
  charts::TChartModel m;
  m.Diagram = "SpreadSheetChart";
  ApplyLook(m);
  m.Categories = FLabels;
  const std::vector<TComponent*> series = Series();
  for (std::size_t i = 0; i < series.size(); ++i) {
    // A skipped child still uses up its index, so FValues[i] keeps to the series Connect filled it
    // for.
    if (!IsChartSeries(series[i])) continue;
    charts::TChartSeries cs = SeriesLook(*series[i]);
    // One stacked series is enough to stack the whole chart.
    if (StacksSeries(*series[i])) m.Stacked = true;
    if (i < FValues.size()) cs.Values = FValues[i];
    m.Series.push_back(std::move(cs));
  }
  return m;
}

// On success iOld is deleted, so the caller must go on with the returned series. On null the old
// series stays.
TComponent* TIntSpreadSheetChart::ChangeSeries(TComponent& iOld, const QString& iNewType) {
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  if (PlainClassOfType(iNewType).isEmpty() || !f || iOld.parent() != this) return nullptr;
  const std::vector<TComponent*> before = Series();
  const int place = int(std::find(before.begin(), before.end(), &iOld) - before.begin());
  TFrameEdit edit(*f);
  BeginUpdate();
  TComponent* series = NewSeries(iNewType);
  if (series) {
    // What the old series' class shares with the new one, then the new type's look.
    for (const TPropertyInfo& p : iOld.Class().Properties)
      if (p.Name != "Name" && !p.Get && series->Class().Find(p.Name) && !iOld.IsDefault(p.Name))
        series->TComponent::SetValue(p.Name, iOld.Value(p.Name));
    // Applied after the copy, so the new type's defaults win over copied values where both set a
    // property.
    ApplySeriesDefaults(series);
    // Connect pairs series with columns by position, so the new series has to take the old one's
    // place to show the same column.
    f->MoveComponent(*series, place);
    f->DeleteComponent(&iOld);
  }
  EndUpdate();
  Connect();
  if (series) f->AddModified();
  return series;
}

// ---- the waterfall ----

TIntSpreadSheetWaterfall::TIntSpreadSheetWaterfall(const TComponentClass& iClass, QObject* iParent)
    : TSheetChart(iClass, iParent) {}

void TIntSpreadSheetWaterfall::Init(IDesignHost& iHost) {
  TSheetChart::Init(iHost);
  // The qualified calls bypass TSheetChart::SetValue, so no redraw or Connect is started before
  // the series exist.
  TComponent::SetValue("Legend.Visible", false);
  TComponent::SetValue("Format", "#,##0");
  InitSeries();
}

bool TIntSpreadSheetWaterfall::OpenEditor(IDesignHost& iHost) {
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  return iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorDefinedNameReferenceForm", *this);
}

// Connect works out the step texts and bar colours, so a change to these properties has to run it
// again.
bool TIntSpreadSheetWaterfall::Redraws(const QString& iName) const {
  return TSheetChart::Redraws(iName) || iName == "Format" || iName == "PositiveColor" || iName == "NegativeColor";
}

// Series that already have the right classes in the right order are kept with their settings. Any
// mismatch deletes them all and builds the six anew, so Connect can call this each time.
void TIntSpreadSheetWaterfall::InitSeries() {
  std::vector<TComponent*> series = Series();
  bool fits = series.size() == std::size_t(kWaterfallSeries);
  for (std::size_t i = 0; fits && i < series.size(); ++i) fits = series[i]->ClassName() == kWaterfallClasses[i];
  if (fits) return;
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  if (!f) return;
  TFrameEdit edit(*f);
  for (TComponent* s : series) f->DeleteComponent(s);
  for (int i = 0; i < kWaterfallSeries; ++i) {
    TComponent* s = NewSeries(i < 2 ? "Line" : "Bar");
    if (!s) return;
    if (i < 2) {
      s->TComponent::SetValue("LinePen.Width", 1);
      s->TComponent::SetValue("Marks.Visible", false);
    } else {
      // Series 2 and 4 are the unseen bases that lift the bars in series 3 and 5 to their place,
      // so they get full transparency and no marks.
      const bool base = i == 2 || i == 4;
      s->TComponent::SetValue("MultiBar", "mbStacked");
      s->TComponent::SetValue("Marks.Visible", !base);
      if (base) s->TComponent::SetValue("Transparency", 100);
    }
  }
}

// There is no title row: each row is a step, with its label in column 1, amount in 2, and
// optionally a shown text in 3 and a colour in 4.
void TIntSpreadSheetWaterfall::Connect() {
  if (Blocked()) return;
  BeginUpdate();
  FLabels.clear();
  FSteps.clear();
  for (int k = 0; k < 4; ++k) {
    FBars[k].clear();
    FColors[k].clear();
  }
  InitSeries();
  TSheetRange range;
  QString message;
  const bool found = !Value("DefinedName").toString().isEmpty() &&
                     FindSheetRange(*this, Value("DefinedName").toString(), range, message);
  Report(message);
  if (found && range.Columns() >= 2) {
    const QString format = Value("Format").toString();
    const bool nulls = Value("Nulls").toBool();
    const auto positive = std::uint32_t(Value("PositiveColor").toLongLong());
    const auto negative = std::uint32_t(Value("NegativeColor").toLongLong());
    double total = 0;
    for (std::int32_t row = 1; row <= range.Rows(); ++row) {
      double a = 0;
      if (!range.Number(row, 2, a)) a = 0;
      // With Nulls off, a row whose amount is zero or not a number is left out entirely, label
      // included.
      if (!nulls && a == 0) continue;
      QString text = FormatNumber(format, a);
      if (range.Columns() >= 3 && range.Cell(row, 3)) {
        double shown = 0;
        // Column 3 replaces only the text; the bar's height still comes from column 2.
        text = range.Number(row, 3, shown) ? FormatNumber(format, shown) : range.Text(row, 3);
      }
      std::uint32_t color = 0;
      if (!(range.Columns() >= 4 && WaterfallColor(range, row, 4, color))) color = AtLeastZero(a) ? positive : negative;
      // The bar runs from the old total p to the new total t. The cases below split it at zero,
      // since parts above and below stack separately.
      const double p = total, t = p + a;
      // The four bar series' values, and which of them carry the bar's colour.
      double v[4] = {0, 0, 0, 0};
      bool own[4] = {false, false, false, false};
      if (AtLeastZero(p)) {
        if (AtLeastZero(a)) {
          // Up, above zero: p 10, a 5 gives base 10 and bar 5, reaching 15.
          v[0] = p, v[1] = a, own[1] = true;
        } else if (AtLeastZero(t)) {
          // Down, still above zero: p 10, a -4 gives base 6 and bar 4, from 6 up to the old 10.
          v[0] = t, v[1] = -a, own[1] = true;
        } else {
          // Down through zero: p 10, a -15 gives 10 above and -5 below, both coloured and without
          // a base.
          v[1] = p, v[3] = t, own[1] = own[3] = true;
        }
      } else if (!AtLeastZero(a)) {
        // Further down below zero: p -5, a -3 gives base -5 and bar -3, reaching -8.
        v[2] = p, v[3] = a, own[3] = true;
      } else if (!AtLeastZero(t)) {
        // Up but still below zero: p -5, a 3 gives base -2 and bar -3, from -2 down to the old -5.
        v[2] = t, v[3] = -a, own[3] = true;
      } else {
        // Up through zero: p -5, a 8 gives 3 above and -5 below.
        v[1] = t, v[3] = p, own[1] = own[3] = true;
      }
      for (int k = 0; k < 4; ++k) {
        // All four lists get an entry for each step, zero where the part is unused, so point
        // numbers agree with FLabels and FSteps.
        FBars[k].push_back(v[k]);
        FColors[k].push_back(own[k] ? color : client::kColorNone);
      }
      FLabels << range.Text(row, 1);
      total = t;
      FSteps.push_back({a, t, text});
    }
  }
  EndUpdate();
  emit ViewChanged();
}

QString TIntSpreadSheetWaterfall::PointLabel(int iSeries, int iPoint) const {
  return iSeries < 2 ? QString() : FLabels.value(iPoint);
}

charts::TChartModel TIntSpreadSheetWaterfall::Model() const {
  charts::TChartModel m;
  m.Diagram = "SpreadSheetWaterfall";
  ApplyLook(m);
  m.Stacked = true;
  m.PointData = true;
  m.Categories = FLabels;
  const std::vector<TComponent*> series = Series();
  // The upper bound keeps k within the four lists of FBars and FColors.
  for (std::size_t i = 0; i < series.size() && i < std::size_t(kWaterfallSeries); ++i) {
    charts::TChartSeries cs = SeriesLook(*series[i]);
    if (i < 2) {
      cs.Kind = charts::skLine;
      cs.Stairs = true;
      cs.LineWidth = int(series[i]->Value("LinePen.Width").toLongLong());
      if (!cs.Color.isValid()) cs.Color = FBorder;
      cs.Marks = false;
      // The first line lies flat at zero; the second follows the running total as stairs.
      for (const TWaterfallValue& step : FSteps) cs.Values.push_back(i == 0 ? 0 : step.Total);
    } else {
      const std::size_t k = i - 2;
      cs.Kind = charts::skBar;
      cs.Values = FBars[k];
      for (const std::uint32_t c : FColors[k]) cs.Colors.push_back(StudioColor(c, QColor()));
      // Every step's text on the part that ends at the new total.
      const bool above = i == 3, below = i == 5;
      // The Marks setting is read here, before it is cleared below. A step from 10 to -5 ends
      // below zero, so its text goes to series 5 and series 3 gets an empty one, which keeps the
      // captions in line with the points.
      if ((above || below) && cs.Marks)
        for (const TWaterfallValue& step : FSteps)
          cs.Captions.push_back(AtLeastZero(step.Total) == above ? step.Text : QString());
      cs.Marks = false;
    }
    m.Series.push_back(std::move(cs));
  }
  return m;
}

}  // namespace zelq::studio
