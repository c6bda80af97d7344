/*
 * Describes the grid worksheet class to both programs and builds the widget that shows it. The
 * grid keeps its columns, rows and placed controls as lists of maps among its property values:
 * TIntGrid::Init writes the first two, and MakeGridView turns all three into a layout. GridKind
 * ties this together, with one factory per program that fixes the settings prefix and the program
 * flag, and one view builder for both. Controls are joined to their cells by name, ignoring case,
 * and the first item for a name wins in the view, in EmptyCount and in FindControl alike.
 */
#include "Grid/Grid.h"

#include <QPainter>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "Shared/Shared.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/AlignLayout.h"

namespace zelq::components {

using namespace zelq::model;
using designer::TCellSize;
using designer::TGridCell;
using designer::TGridPanelLayout;

namespace {

// The presenter's fill of a new grid (ARGB FFD3D3D3) and its cell lines (FFC0C0C0); the
// studio's lines in the grid line colour of its designer.
constexpr qlonglong kLightGrey = qlonglong(std::int32_t(0xFFD3D3D3u));
const QColor kPresenterLines(0xC0, 0xC0, 0xC0);
const QColor kStudioLines(0xA0, 0xA0, 0xA0);

// Clamps in 64 bits before narrowing, so 5000000000 becomes the upper bound instead of wrapping. A
// missing or non-numeric value counts as 0 before the clamp.
int Clamped(const QVariant& iValue, int iLow, int iHigh) {
  return int(std::clamp<qlonglong>(iValue.toLongLong(), iLow, iHigh));
}

// An item without Column or Row lands in cell 0, and one without spans covers a single cell. The
// upper limits keep position plus span at 2000000 or less, so adding them as int cannot overflow.
TGridCell CellOf(const QVariantMap& m) {
  return {Clamped(m.value("Column"), -1, 1000000), Clamped(m.value("Row"), -1, 1000000),
          Clamped(m.value("ColumnSpan", 1), 1, 1000000), Clamped(m.value("RowSpan", 1), 1, 1000000)};
}

// A missing or unknown SizeStyle reads as percent; Init relies on this by writing only a Value for
// its ordinary rows and columns.
std::vector<TCellSize> SizesOf(const QVariantList& iItems) {
  std::vector<TCellSize> sizes;
  for (const QVariant& item : iItems) {
    const QVariantMap m = item.toMap();
    const QString style = m.value("SizeStyle", "ssPercent").toString();
    sizes.push_back({style == "ssAbsolute" ? designer::csAbsolute
                     : style == "ssAuto"   ? designer::csAuto
                                           : designer::csPercent,
                     m.value("Value").toDouble()});
  }
  return sizes;
}

// Where a control with a fixed width or height sits in its cells, by its alignment.
Qt::Alignment CellAlignment(const QString& iAlign) {
  switch (widgets::AlignOf(iAlign)) {
    case widgets::alRight:
    case widgets::alMostRight: return Qt::AlignRight;
    case widgets::alBottom:
    case widgets::alMostBottom: return Qt::AlignBottom;
    case widgets::alCenter: return Qt::AlignCenter;
    case widgets::alHorzCenter: return Qt::AlignHCenter;
    case widgets::alVertCenter: return Qt::AlignVCenter;
    default: return {};
  }
}

// The grid's widget: the fill and, in design mode, the inner cell boundaries, under the
// controls, as the class libraries' grid panels paint them.
class TGridWidget : public QWidget {
public:
  TGridWidget(widgets::TWorksheetView& iView, std::optional<QColor> iFill, QColor iLines, QWidget* iParent)
      : QWidget(iParent), FView(&iView), FFill(iFill), FLines(iLines) {}

protected:
  // The fill comes before the early return because it is wanted outside design mode too; only the
  // lines depend on that mode.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (FFill) p.fillRect(rect(), *FFill);
    auto* grid = designer::GridPanelLayoutOf(this);
    if (!grid || !FView || !FView->DesignMode()) return;
    p.setPen(QPen(FLines, 0));
    const QRect area = grid->geometry();
    const std::vector<int> widths = grid->ColumnWidths(), heights = grid->RowHeights();
    int x = area.left();
    // The last column gets no line, since its right edge is the border of the grid. Widths of 100,
    // 50 and 50 from x = 0 give lines at 100 and 150. Writing c + 1 < size, not c < size - 1,
    // keeps an empty list from wrapping the unsigned size.
    for (std::size_t c = 0; c + 1 < widths.size(); ++c) {
      x += widths[c];
      p.drawLine(x, area.top(), x, area.bottom());
    }
    int y = area.top();
    for (std::size_t r = 0; r + 1 < heights.size(); ++r) {
      y += heights[r];
      p.drawLine(area.left(), y, area.right(), y);
    }
  }

private:
  // Guarded pointer: it turns null when the view is destroyed, which paintEvent checks before
  // asking for the mode.
  QPointer<widgets::TWorksheetView> FView;
  std::optional<QColor> FFill;
  QColor FLines;
};

// Worked out at each read, not stored, so it follows changes to the collections. A component that
// is not a TIntGrid answers 0.
TPropertyInfo EmptyCountProperty() {
  return ComputedProperty("EmptyCount", pkInteger, "Integer", [](const TComponent& c) {
    auto* grid = qobject_cast<const TIntGrid*>(&c);
    return QVariant(grid ? grid->EmptyCount() : 0);
  });
}

}  // namespace

TIntGrid::TIntGrid(const TComponentClass& iClass, QObject* iParent, QString iLastPrefix, bool iPresenter)
    : TComponent(iClass, iParent), FLastPrefix(std::move(iLastPrefix)), FPresenter(iPresenter) {}

// Setting names are the prefix plus a fixed word, so the studio reads "Last\Columns" and the
// presenter "Columns". The flags are summed into a count of fixed rows from 0 to 2; the presenter
// never gets past 1.
void TIntGrid::Init(IDesignHost& iHost) {
  const client::TIniStore store = iHost.Settings();
  const std::string p = FLastPrefix.toStdString();
  int fixed = int(store.ReadBool("Grid", p + "Header", false));
  if (!FPresenter) fixed += int(store.ReadBool("Grid", p + "Filter", false));
  Init(store.ReadInteger("Grid", p + "Columns", 10), store.ReadInteger("Grid", p + "Rows", 10), fixed);
}

void TIntGrid::Init(int iColumns, int iRows, int iFixed) {
  SetValue("Align", "alClient");
  // The colour is stored as a signed 32-bit number, here -2894893, the same form as the default of
  // the Color property.
  if (FPresenter) SetValue("Color", kLightGrey);
  QVariantList columns, rows;
  for (int c = 0; c < std::clamp(iColumns, 1, 100); ++c) columns << QVariantMap{{"Value", 1.0}};
  // Fixed rows are taken out of the requested count, not added to it. In the studio, 4 rows with
  // iFixed 2 give heights of 50 and 100 and then two percent rows of weight 1.
  for (int r = 0; r < std::clamp(iRows, 1, 100); ++r) {
    if (r == 0 && iFixed >= 1)
      rows << QVariantMap{{"SizeStyle", "ssAbsolute"}, {"Value", 50.0}};
    else if (r == 1 && iFixed >= 2 && !FPresenter)
      rows << QVariantMap{{"SizeStyle", "ssAbsolute"}, {"Value", 100.0}};
    else
      rows << QVariantMap{{"Value", 1.0}};
  }
  SetValue("ColumnCollection", columns);
  SetValue("RowCollection", rows);
}

bool TIntGrid::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorGridForm", *this);
}

// Example: in a 4 by 3 grid, one control at column 1, row 0 spans 2 by 2, and another at column 2,
// row 1 spans 5 by 1. The second is cut to columns 2 and 3 and shares one cell with the first, so
// 5 cells are taken and 7 are empty.
qlonglong TIntGrid::EmptyCount() const {
  const qlonglong columns = ColumnCount(), rows = RowCount();
  // The cells that the placed controls cover, cut to the grid: the area of the union of their
  // rectangles, over the distinct edges only, so that neither a large grid nor a huge span in a
  // broken file makes this slow.
  struct TBox {
    qlonglong Left, Top, Right, Bottom;  // right and bottom exclusive
  };
  std::vector<TBox> boxes;
  // Seeding with the grid's own borders makes the patches between edges tile the whole grid, even
  // when no control is placed.
  std::vector<qlonglong> xs{0, columns}, ys{0, rows};
  // Only the grid's own controls cover cells, each by its first item, as the view places them.
  QSet<QString> controls, counted;
  for (const TComponent* child : Children()) controls.insert(child->Name().toLower());
  for (const QVariant& item : Value("ControlCollection").toList()) {
    const QVariantMap m = item.toMap();
    const QString control = m.value("Control").toString().toLower();
    if (!controls.contains(control) || counted.contains(control)) continue;
    // Marked before the cell is checked, so an unusable first item still uses up the name and a
    // later one is ignored, as in MakeGridView.
    counted.insert(control);
    const TGridCell cell = CellOf(m);
    // Dropping cells that start outside the grid keeps each cut box from ending before it begins.
    // The cap of 2000 boxes holds each edge list to at most 4002 entries.
    if (!cell.Valid() || cell.Column >= columns || cell.Row >= rows || boxes.size() >= 2000) continue;
    const TBox b{cell.Column, cell.Row, std::min(columns, qlonglong(cell.Column) + cell.ColumnSpan),
                 std::min(rows, qlonglong(cell.Row) + cell.RowSpan)};
    boxes.push_back(b);
    xs.insert(xs.end(), {b.Left, b.Right});
    ys.insert(ys.end(), {b.Top, b.Bottom});
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // Each box edge was put in the lists above, so lower_bound finds it exactly.
  auto index = [](const std::vector<qlonglong>& v, qlonglong x) {
    return std::size_t(std::lower_bound(v.begin(), v.end(), x) - v.begin());
  };
  // One flag per patch, column by column. Overlapping controls set the same flag, so shared cells
  // are counted once below.
  std::vector<char> covered((xs.size() - 1) * (ys.size() - 1), 0);
  for (const TBox& b : boxes)
    for (std::size_t i = index(xs, b.Left); i < index(xs, b.Right); ++i)
      for (std::size_t j = index(ys, b.Top); j < index(ys, b.Bottom); ++j) covered[i * (ys.size() - 1) + j] = 1;
  qlonglong taken = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
      if (covered[i * (ys.size() - 1) + j]) taken += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
  return columns * rows - taken;
}

// An empty name finds nothing, even if an item has an empty Control. A found map holds at least
// its Control entry, so an empty result can only mean not found.
QVariantMap TIntGrid::FindControl(const QString& iControl) const {
  for (const QVariant& item : Value("ControlCollection").toList()) {
    const QVariantMap m = item.toMap();
    if (!iControl.isEmpty() && m.value("Control").toString().compare(iControl, Qt::CaseInsensitive) == 0) return m;
  }
  return {};
}

bool TIntGrid::FindControl(const QString& iControl, QRect& oCells) const {
  const QVariantMap m = FindControl(iControl);
  if (m.isEmpty()) return false;
  const TGridCell cell = CellOf(m);
  // Both corners of the QRect are inclusive, hence the - 1: column 2 with a span of 3 gives left
  // 2, right 4 and width 3.
  oCells = QRect(QPoint(cell.Column, cell.Row), QPoint(cell.Column + cell.ColumnSpan - 1, cell.Row + cell.RowSpan - 1));
  return true;
}

QWidget* MakeGridView(TComponent& c, widgets::TWorksheetView& iView, QWidget* iParent) {
  // The program is told by the class having a Color property, so adding one to the studio's class
  // would switch its fill and line colour.
  const bool presenter = c.Class().Find("Color") != nullptr;
  auto* host = new TGridWidget(iView, presenter ? PresenterColor(c.Value("Color").toLongLong()) : std::nullopt,
                               presenter ? kPresenterLines : kStudioLines, iParent);
  widgets::ApplyCommon(host, c);
  auto* grid = new TGridPanelLayout(host);
  grid->SetColumns(SizesOf(c.Value("ColumnCollection").toList()));
  grid->SetRows(SizesOf(c.Value("RowCollection").toList()));
  // The first item of a control counts; names are compared without regard to case.
  std::map<QString, TGridCell> placed;
  for (const QVariant& item : c.Value("ControlCollection").toList()) {
    const QVariantMap m = item.toMap();
    placed.emplace(m.value("Control").toString().toLower(), CellOf(m));
  }
  // Goes through the children, not the items, so an item naming no child places nothing, while a
  // child without an item is still built and handed over with a default cell.
  for (TComponent* child : c.Children()) {
    QWidget* w = iView.Build(*child, host);
    const auto it = placed.find(child->Name().toLower());
    grid->AddWidget(w, it == placed.end() ? TGridCell{} : it->second, widgets::LayoutMargins(*child),
                    CellAlignment(child->Value("Align").toString()));
  }
  return host;
}

widgets::TKindDescriptor GridKind() {
  widgets::TKindDescriptor k{"TIntGrid", {}, {}, MakeGridView};
  TComponentClass studio{"TIntGrid",
                         "Grid",
                         "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditPaste,"
                         "ioEditDuplicate,ioEditClear,ioLayout,ioObject,ioObjectPrint",
                         ComponentVocabulary(),
                         [](const TComponentClass& c, QObject* p) { return new TIntGrid(c, p, "Last\\", false); },
                         true};
  Append(studio.Properties, ControlVocabulary(cfStudio, false));
  Append(studio.Properties, GridCollections());
  Append(studio.Properties, {StringProperty("Printer"), StringProperty("PrinterCaption"), EmptyCountProperty()});
  studio.Image = 155;
  studio.Palette = {"Worksheet", "Grid", "Grid", 300, 0, {}, {}, true};
  studio.InspectorList = {"Name", "PrinterCaption"};
  studio.Drops = {"DropToGrid", false, true};
  k.Studio = std::move(studio);

  TComponentClass presenter{"TIntGrid",
                            "Grid",
                            "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditPaste,"
                            "ioEditDuplicate,ioEditClear,ioLayout,ioPopup",
                            ComponentVocabulary(),
                            [](const TComponentClass& c, QObject* p) { return new TIntGrid(c, p, "", true); },
                            true};
  Append(presenter.Properties, ControlVocabulary(cfPresenter, false));
  Append(presenter.Properties, MarginProperties());
  Append(presenter.Properties, GridCollections());
  // Color must stay in this list, as MakeGridView recognises the presenter by it. The default is
  // opaque black as a signed number; Init replaces it with light grey.
  Append(presenter.Properties,
         {Typed(IntegerProperty("Color", qlonglong(std::int32_t(0xFF000000u))), "TAlphaColor"), EmptyCountProperty()});
  presenter.Image = 54;
  presenter.Palette = {"Worksheet", "Grid", "Grid", 300, 0, {}, {}, true};
  presenter.InspectorList = {"Color", "Name"};
  presenter.Drops = {"DropToGrid", false, true};
  k.Presenter = std::move(presenter);
  return k;
}

}  // namespace zelq::components
