/*
 * Draws a coloured rectangle with up to six texts and a small chart between them, and brings these
 * up to date from the values they are linked to. A refresh notice enters at Messenger, which has
 * the links re-read into the text properties and the fill colour, then the spark rebuilt from a
 * table column; Repaint then makes the view draw. The view keeps no copy of this data and asks the
 * component for it at each paint. In the designer, a dropped file or filter sets the properties
 * behind the click action, which a left click queues outside design mode.
 */
#include "Navigation/Tile.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>

#include "Button/Button.h"
#include "Button/ButtonActions.h"
#include "DataShared/Bindings.h"
#include "DataViews/Table.h"
#include "Shared/Shared.h"
#include "zelq/client/DirectValue.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::presenter {

using namespace zelq::model;

const char* const kTileIntOptions =
    "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,"
    "ioLayout,ioOverview,ioPopup";

namespace {

// Opaque black stands for "no colour chosen": ComputeDrawColor replaces it with Color, so a
// threshold cannot paint the tile in exactly this black.
constexpr std::uint32_t kUnset = 0xFF000000u;
constexpr std::uint32_t kTileBlue = 0xFF1BA1E2u;
// What the texts keep from the tile's sides, and the spark from the texts.
constexpr int kTextMargin = 5, kSparkGap = 10;

// Goes through signed 32 bits, so an opaque colour is held as a negative number: 0xFF1BA1E2
// becomes -14966302.
qlonglong Argb(std::uint32_t iColor) { return qlonglong(std::int32_t(iColor)); }
// Keeps the low 32 bits, so -14966302 and 4280000994 both give back 0xFF1BA1E2.
std::uint32_t ArgbOf(const QVariant& iValue) { return std::uint32_t(iValue.toLongLong()); }

// Counts from 1, while the view's arrays count from 0; callers there pass i + 1.
QString TextName(int iText) { return "Text" + QString::number(iText); }

// Guards the AsDouble calls on the colour link's value and on the record count; a value of another
// type leaves the colour or the spark without data.
bool IsNumber(const client::TValue& iValue) {
  return iValue.Type() == client::ftDouble || iValue.Type() == client::ftInt64 || iValue.Type() == client::ftInteger;
}

std::vector<TPropertyInfo> TileProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfPresenter, false));
  Append(p, MarginProperties());
  Append(p, {ColorProperty("Color", Argb(kTileBlue)), ColorProperty("GreaterColor"),
             Typed(FloatProperty("GreaterValue"), "Double"), ColorProperty("LessColor"),
             Typed(FloatProperty("LessValue"), "Double")});
  // The link prefixes here and in the loop below must match LinkPath, because ReadLink builds its
  // property names from it.
  Append(p, DirectLinkProperties("ColorLink"));
  for (int i = 1; i <= 6; ++i) {
    Append(p, {StringProperty(TextName(i))});
    Append(p, DirectLinkProperties(TextName(i) + "Link"));
    Append(p, {Typed(FloatProperty(TextName(i) + "Size"), "Single")});
  }
  Append(p, {StringProperty("SparkLink"), BoolProperty("SparkLines"),
             Typed(IdentProperty("Action", "baNone", components::ActionNames(widgets::prPresenter)), "TButtonAction"),
             StringProperty("Parameter1"), StringProperty("Parameter2"), BoolProperty("ReplaceText")});
  return p;
}

}  // namespace

// Index 0 is the colour's link and 1 to 6 are the texts' links, so a text's number is also its
// index in FLinks.
QString TIntTile::LinkPath(int iIndex) { return iIndex == 0 ? QString("ColorLink") : TextName(iIndex) + "Link"; }

TIntTile::TIntTile(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {
  FSpark.Color = Qt::white;
  ComputeDrawColor();
}

// Copies the link's properties afresh before each update, so an edited link takes effect with the
// next UpdateLinks. Without a frame the owner is null.
void TIntTile::ReadLink(int iIndex) {
  TIntDirectLink& link = FLinks[std::size_t(iIndex)];
  const QString p = LinkPath(iIndex) + ".";
  link.Owner = qobject_cast<TComponent*>(FrameOf(this));
  link.Name = Value(p + "Name").toString();
  link.Kind = DirectKindOfIdent(Value(p + "Kind").toString());
  link.Field = Value(p + "Field").toString();
  link.Filters = Value(p + "Filters").toStringList();
  link.UseName = Value(p + "UseName").toBool();
  link.Format = Value(p + "Format").toString();
}

// Updates every link first, then copies the texts, then chooses the colour, since ComputeDrawColor
// needs the new value of link 0. The texts go through TComponent::SetValue, past the tile's own
// override, so they don't each emit Repaint; ComputeDrawColor emits it once at the end. A text
// without a link keeps what was typed.
void TIntTile::UpdateLinks(const QString& iName) {
  for (int i = 0; i < kLinkCount; ++i) {
    ReadLink(i);
    FLinks[std::size_t(i)].Update(iName);
  }
  for (int i = 1; i < kLinkCount; ++i) {
    const TIntDirectLink& link = FLinks[std::size_t(i)];
    // The run-time text is the property's own, so the inspector and the file show it.
    if (link.Kind != client::dkNone) TComponent::SetValue(TextName(i), link.Text);
  }
  ComputeDrawColor();
}

// Both bounds are inclusive and the greater one is tested first. With GreaterValue 100 and
// LessValue 20, a value of 100 takes GreaterColor, 20 takes LessColor and 60 keeps Color. If both
// bounds hold, the greater one wins, and when its colour is unset the result is Color, not
// LessColor. Without a link or a number, Color stays.
void TIntTile::ComputeDrawColor() {
  const std::uint32_t color = ArgbOf(Value("Color"));
  std::uint32_t chosen = color;
  const TIntDirectLink& link = FLinks[0];
  if (link.Kind != client::dkNone && IsNumber(link.Value)) {
    const double v = link.Value.AsDouble();
    if (v >= Value("GreaterValue").toDouble())
      chosen = ArgbOf(Value("GreaterColor"));
    else if (v <= Value("LessValue").toDouble())
      chosen = ArgbOf(Value("LessColor"));
    if (chosen == kUnset) chosen = color;
  }
  FDrawColor = chosen;
  emit Repaint();
}

// SparkLink reads "table=column caption" and is split at the first equals sign, so "Sales=A=B"
// means table Sales and caption "A=B". The table name is trimmed, the caption is not.
void TIntTile::UpdateSpark(const QString& iName) {
  const QString link = Value("SparkLink").toString();
  const QString name = link.section('=', 0, 0).trimmed();
  const QString field = link.contains('=') ? link.section('=', 1) : QString();
  // A refresh of some other component leaves the present points alone; an empty name always
  // rebuilds.
  if (!iName.isEmpty() && iName.trimmed().compare(name, Qt::CaseInsensitive) != 0) return;
  // Cleared before the lookup, so a missing table, an unknown caption or a column that is not
  // double leaves an empty spark instead of old points.
  FSpark.Clear();
  FSpark.Color = Qt::white;
  auto* frame = qobject_cast<TComponent*>(FrameOf(this));
  auto* table = frame && !name.isEmpty() ? qobject_cast<TIntTable*>(frame->FindComponent(name)) : nullptr;
  TIntTableColumn* column = nullptr;
  if (table && !field.isEmpty())
    for (TIntTableColumn* c : table->TableColumns())
      if (c->FieldCaption().compare(field, Qt::CaseInsensitive) == 0) {
        // The first column with the caption wins when several share it.
        column = c;
        break;
      }
  if (column && column->IsDouble()) {
    const client::TValue count = table->DirectRecordCount();
    if (IsNumber(count))
      for (int r = 0; r < int(count.AsDouble()); ++r)
        FSpark.Add(table->DirectRecord(column->FieldCaption(), r).AsDouble(), Qt::white);
  }
  emit Repaint();
}

void TIntTile::Messenger(const TMessenger& iNotice) {
  if (iNotice.Kind != mkDirectRefresh) return;
  // Notices during loading are dropped, so links are not resolved against a frame that is still
  // being filled.
  if (auto* frame = qobject_cast<TFrame*>(FrameOf(this)); frame && frame->Loading()) return;
  UpdateLinks(iNotice.Parameter1);
  UpdateSpark(iNotice.Parameter1);
}

// Returns whether the base accepted the value; an unchanged value, or one set while reading,
// causes no further work. The thresholds recolour from the link value already held, without
// fetching it again.
bool TIntTile::SetValue(const QString& iName, const QVariant& iValue) {
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, iValue)) return false;
  if (Reading() || Value(iName) == old) return true;
  static const QStringList colours{"Color", "GreaterColor", "GreaterValue", "LessColor", "LessValue"};
  if (colours.contains(iName))
    ComputeDrawColor();
  else if (iName == "SparkLink" || iName == "SparkLines")
    UpdateSpark();
  else
    emit Repaint();
  return true;
}

// ---- the designer ----

void TIntTile::Init(IDesignHost&) {
  TComponent::SetValue("Align", "alClient");
  TComponent::SetValue("Text1", LnStr("Tile"));
  for (int i = 1; i <= 6; ++i) TComponent::SetValue(TextName(i) + "Size", i <= 3 ? 14.0 : 12.0);
}

void TIntTile::AfterDrop(IDesignHost& iHost, bool) { components::EditText(*this, iHost, "Text1", "Tile", "Text1"); }

bool TIntTile::DoubleClick(IDesignHost& iHost) {
  if (!iHost.DesignMode()) return false;
  components::EditText(*this, iHost, "Text1", "Text1", "Text1");
  return true;
}

// Decides by the class alone; DropNode later asks the dropped component itself for its option.
bool TIntTile::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkServerFile) return true;
  return iSource.Kind == dkComponent && iSource.Class && iSource.Class->IntOptions.contains("ioDropToTile");
}

// A file sets the action, its parameter and the first text; a filter sets Parameter1 alone and
// leaves the action as it is. The result tells whether a property changed.
bool TIntTile::DropNode(const QString& iKind, const QString& iName, const QString&, const QString&) {
  if (iKind == "File") {
    bool changed = components::ChangeProperty(*this, "Action", "baOpen");
    // The call stands before the "or" on purpose: the other way round, a first change would
    // short-circuit and skip this one. The same holds for Text1 below.
    changed = components::ChangeProperty(*this, "Parameter1", iName) || changed;
    // The file's caption: its name after the last folder.
    const QString caption = iName.section('\\', -1).section('/', -1);
    return components::ChangeProperty(*this, "Text1", caption) || changed;
  }
  if (iKind != "Filter") return false;
  auto* frame = qobject_cast<TComponent*>(FrameOf(this));
  TComponent* dropped = frame ? frame->FindComponent(iName) : nullptr;
  if (!dropped || !dropped->HasIntOption("DropToTile")) return false;
  return components::ChangeProperty(*this, "Parameter1", dropped->Name());
}

// ---- the view ----

TTilePlaces PlaceTile(const QSize& iSize, const std::array<QString, 6>& iTexts, const std::array<QFont, 6>& iFonts) {
  // Texts 0 to 2 form the top row and 3 to 5 the bottom row, each placed left, centred and right.
  // In a tile 200 wide, a text 60 wide starts at 5, 70 or 135. Empty texts get no place and add no
  // height to their row.
  TTilePlaces places;
  const int w = iSize.width(), h = iSize.height();
  int top = 0, bottom = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    if (iTexts[i].isEmpty()) continue;
    const QSize s = QFontMetrics(iFonts[i]).size(Qt::TextSingleLine, iTexts[i]);
    const int column = int(i % 3);
    int x = column == 0 ? kTextMargin : column == 2 ? w - kTextMargin - s.width() : (w - s.width()) / 2;
    int y = i < 3 ? kTextMargin : h - kTextMargin - s.height();
    // Kept inside the tile; a text wider than the tile starts at its left edge.
    x = std::max(0, std::min(x, w - s.width()));
    y = std::max(0, std::min(y, h - s.height()));
    places.Texts[i] = QRect(QPoint(x, y), s);
    (i < 3 ? top : bottom) = std::max(i < 3 ? top : bottom, s.height());
  }
  // The corners are inclusive, hence the -1. At 200 by 150, with rows 20 and 16 high, the spark
  // spans x 5 to 194 and y 30 to 123.
  QRect spark(QPoint(kTextMargin, top + kSparkGap), QPoint(w - kTextMargin - 1, h - (bottom + kSparkGap) - 1));
  places.Spark = spark.intersected(QRect(QPoint(0, 0), iSize));
  return places;
}

TTileView::TTileView(TIntTile& iTile, QWidget* iParent) : QWidget(iParent), FTile(&iTile) {
  setObjectName(iTile.Name());
  connect(&iTile, &TIntTile::Repaint, this, qOverload<>(&QWidget::update));
  connect(&iTile, &TComponent::Changed, this, qOverload<>(&QWidget::update));
}

// Sizes are pixels, rounded and held between 4 and 400: 14.6 gives 15 and 2 gives 4. Zero or less
// keeps the widget's own size.
std::array<QFont, 6> TTileView::Fonts() const {
  std::array<QFont, 6> fonts;
  for (int i = 0; i < 6; ++i) {
    QFont f = font();
    const double size = FTile ? FTile->Value(TextName(i + 1) + "Size").toDouble() : 0;
    if (size > 0) f.setPixelSize(std::clamp(int(std::lround(size)), 4, 400));
    fonts[std::size_t(i)] = f;
  }
  return fonts;
}

void TTileView::paintEvent(QPaintEvent*) {
  if (!FTile) return;
  QPainter p(this);
  p.save();
  p.fillRect(rect(), QColor::fromRgba(FTile->DrawColor()));
  std::array<QString, 6> texts;
  for (int i = 0; i < 6; ++i) texts[std::size_t(i)] = FTile->Value(TextName(i + 1)).toString();
  // PlaceTile must measure with the very fonts used for drawing below, or the text would not fit
  // its rectangle.
  const std::array<QFont, 6> fonts = Fonts();
  const TTilePlaces places = PlaceTile(size(), texts, fonts);
  p.setPen(Qt::white);
  for (std::size_t i = 0; i < 6; ++i) {
    if (texts[i].isEmpty()) continue;
    p.setFont(fonts[i]);
    p.drawText(places.Texts[i], Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texts[i]);
  }
  if (!FTile->Spark().Empty() && places.Spark.isValid())
    DrawGridSpark(FTile->Spark(), FTile->Value("SparkLines").toBool() ? clSparkLines : clSparkBars, p,
                  QRectF(places.Spark));
  p.restore();
}

void TTileView::mousePressEvent(QMouseEvent* iEvent) {
  // The base handler ignores the event, so the parent widget still receives the press even when an
  // action is queued here.
  QWidget::mousePressEvent(iEvent);
  if (!FTile || IsDesignMode() || iEvent->button() != Qt::LeftButton) return;
  components::QueueClickAction(this, *FTile);
}

// Lists all six texts, empty ones included, so the position tells which text it is. The colour
// loses its alpha, and the rectangle is in the parent's coordinates.
QJsonObject TTileView::ShownData() const {
  if (!FTile) return {};
  QJsonArray texts;
  for (int i = 1; i <= 6; ++i) texts.append(FTile->Value(TextName(i)).toString());
  const QColor color = QColor::fromRgba(FTile->DrawColor());
  const QJsonObject tile{{"name", FTile->Name()},
                         {"texts", texts},
                         {"color", color.name(QColor::HexRgb)},
                         {"rect", QJsonArray{x(), y(), width(), height()}}};
  return {{"tiles", QJsonArray{tile}}};
}

namespace {
QWidget* MakeTileView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* tile = qobject_cast<TIntTile*>(&iComponent);
  // A component of another kind still gets a plain widget, so ApplyCommon has one to work on.
  QWidget* w = tile ? static_cast<QWidget*>(new TTileView(*tile, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}
}  // namespace

widgets::TKindDescriptor TileKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prPresenter, "TIntTile");
  c.IntOptions = kTileIntOptions;
  c.Properties = TileProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntTile(cls, p); };
  c.Palette.FollowUp = "AfterDrop";
  // The default list is filled in only when the catalogue row brought none.
  if (c.InspectorList.isEmpty()) c.InspectorList = PresenterListColumn("TIntTile");
  return widgets::ProgramRow(iTable, widgets::prPresenter, std::move(c), MakeTileView);
}

}  // namespace zelq::presenter
