/*
 * Shows a board of tiles that each name a worksheet file, and opens the file of a clicked tile
 * inside the board or through the action host. Tiles are child components of the board, and their
 * order among the children decides their places. Layout computes all rectangles; painting, hit
 * testing and dragging call it anew, so they agree without a stored copy. A click goes from the
 * canvas to OpenTile, which loads the detail frame and emits DetailChanged, and ShowDetail then
 * swaps the page. The board owns that frame, so its view must be gone before the frame is freed.
 */
#include "Tiles.h"

#include <QApplication>
#include <QDrag>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Button/ButtonActions.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/WorksheetView.h"

namespace zelq::studio {

using namespace zelq::model;

const char* const kTilesIntOptions =
    "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,"
    "ioLayout,ioOverview";

namespace {

// The order is fixed: place 0 is the colour and places 1 to 4 are the text lines, so a line number
// serves directly as the index here and in FLinks.
constexpr const char* kLinkPaths[] = {"ColorLink", "Text1Link", "Text2Link", "Text3Link", "Text4Link"};
// The room the tile keeps around its spark beside the paddings, and the space above a group's
// tiles that its caption takes.
constexpr int kSparkMargin = 8, kCaptionHeight = 28, kTitleHeight = 40;

// One function shared by all boards, empty until SetDetailPrepare is called. As a local static it
// is created on first use and doesn't depend on the start-up order of other files.
std::function<void(TFrame&)>& DetailPrepare() {
  static std::function<void(TFrame&)> prepare;
  return prepare;
}

TPropertyInfo Color(const QString& iName, qlonglong iDefault) { return Typed(IntegerProperty(iName, iDefault), "TColor"); }

QString Text(const std::string& iText) { return QString::fromStdString(iText); }
std::string Std(const QString& iText) { return iText.toStdString(); }

// A property of a component of the worksheet through its edit (one step, marks it modified),
// or directly while it belongs to none yet.
void Put(TComponent& iComponent, const QString& iName, const QVariant& iValue) {
  if (auto* frame = qobject_cast<TFrame*>(FrameOf(&iComponent)))
    frame->SetProperty(iComponent, iName, iValue);
  else
    iComponent.SetValue(iName, iValue);
}

// The board's properties with their defaults. Values set later by Init differ from some of these,
// so a newly placed board isn't the same as one with nothing but defaults.
std::vector<TPropertyInfo> TilesProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, false));
  TPropertyInfo groups =
      CollectionProperty("Groups", {StringProperty("Caption.Text"),
                                    IdentProperty("Caption.Alignment", "taLeftJustify",
                                                  {"taLeftJustify", "taRightJustify", "taCenter"}),
                                    Color("Caption.Color", client::kTileColorDefault),
                                    Color("Caption.Font.Color", 0xFFFFFF), Typed(StringProperty("Caption.Font.Name"), "TFontName"),
                                    IntegerProperty("Caption.Font.Size", 12)});
  groups.ItemClass = "TdxTileControlGroup";
  // Border is a second view of BorderStyle: reading compares with "bsSingle" and writing sets one
  // of the two idents. It is never stored, so the two can't disagree in a file.
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean", [](const TComponent& c) { return QVariant(c.Value("BorderStyle") == "bsSingle"); },
      [](TComponent& c, const QVariant& v) { return c.SetValue("BorderStyle", v.toBool() ? "bsSingle" : "bsNone"); });
  border.Stored = srNever;
  Append(p, {Typed(IdentProperty("BorderStyle", "bsNone", {"bsNone", "bsSingle"}), "TcxControlBorderStyle"), border,
             BoolProperty("NewForm"), IdentProperty("OptionsDetailAnimate.AnimationMode", "damScroll"),
             IdentProperty("OptionsView.GroupLayout", "glHorizontal", {"glHorizontal", "glVertical"}),
             IntegerProperty("OptionsView.GroupIndent", 40), IntegerProperty("OptionsView.GroupMaxRowCount", 5),
             IntegerProperty("OptionsView.IndentHorz", 20), IntegerProperty("OptionsView.IndentVert", 20),
             IntegerProperty("OptionsView.ItemHeight", 120), IntegerProperty("OptionsView.ItemIndent", 10),
             IntegerProperty("OptionsView.ItemWidth", 120), StringProperty("Title.Text"),
             Color("Title.Font.Color", client::kTileColorDefault), Typed(StringProperty("Title.Font.Name"), "TFontName"),
             IntegerProperty("Title.Font.Size", 14), groups, StringsProperty("Help")});
  return p;
}

// The tile's properties. GroupIndex defaults to -1, which Layout treats as belonging to no group,
// and Glyph.ImageIndex to -1, for which paintEvent draws no mark.
std::vector<TPropertyInfo> ItemProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, {StringProperty("FileName"), Color("Color", client::kTileColorCyan),
             Color("GreaterColor", client::kTileColorCyan), FloatProperty("GreaterValue"),
             Color("LessColor", client::kTileColorCyan), FloatProperty("LessValue")});
  for (const char* link : kLinkPaths) Append(p, DirectLinkProperties(link));
  Append(p, {StringProperty("SparkLink"), BoolProperty("SparkLines"), IntegerProperty("SparkPaddingHorizontal"),
             IntegerProperty("SparkPaddingVertical", 64), IntegerProperty("GroupIndex", -1)});
  QStringList sizes;
  for (const char* s : client::TileSizeIdents()) sizes << s;
  p.push_back(IdentProperty("Size", "tcisRegular", sizes));
  for (int line = 1; line <= 4; ++line) {
    const QString t = QString("Text%1.").arg(line);
    Append(p, {StringProperty(t + "Value"), Typed(StringProperty(t + "Font.Name"), "TFontName"),
               IntegerProperty(t + "Font.Size", 10), BoolProperty(t + "WordWrap")});
  }
  p.push_back(IntegerProperty("Glyph.ImageIndex", -1));
  return p;
}

}  // namespace

// ---- the tile ----

TIntTilesItem::TIntTilesItem(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}

// Null if the tile's parent isn't a board; UpdateSpark then makes no picture.
TIntTiles* TIntTilesItem::Board() const { return qobject_cast<TIntTiles*>(parent()); }

void TIntTilesItem::InitItem() {
  for (int line = 1; line <= 4; ++line) {
    if (line <= 2) Put(*this, QString("Text%1.Font.Size").arg(line), 14);
    Put(*this, QString("Text%1.WordWrap").arg(line), true);
  }
  for (const char* c : {"Color", "GreaterColor", "LessColor"}) Put(*this, c, qlonglong(client::kTileColorCyan));
  Put(*this, "GreaterValue", 0.0);
  Put(*this, "LessValue", 0.0);
  Put(*this, "Size", "tcisLarge");
}

// Copies the link properties into FLinks. UpdateLinks calls it before each update, so a link
// changed in the properties takes effect with the next one.
void TIntTilesItem::ReadLinks() {
  const TInspectorTarget self(this);
  QObject* owner = FrameOf(this);
  for (std::size_t i = 0; i < FLinks.size(); ++i) {
    FLinks[i].Read(self, kLinkPaths[i]);
    FLinks[i].Owner = qobject_cast<TComponent*>(owner);
  }
}

void TIntTilesItem::UpdateLinks(const QString& iName) {
  ReadLinks();
  for (TIntDirectLink& link : FLinks) link.Update(iName);
  emit ViewChanged();
}

// A line with a link shows the link's text, even if that is empty; the typed value shows only if
// the link's kind is none. Lines outside 1 to 4 give an empty text.
QString TIntTilesItem::ShownText(int iLine) const {
  if (iLine < 1 || iLine > 4) return {};
  const TIntDirectLink& link = FLinks[std::size_t(iLine)];
  const QString kind = Value(QString(kLinkPaths[iLine]) + ".Kind").toString();
  if (DirectKindOfIdent(kind) != client::dkNone) return link.Text;
  return Value(QString("Text%1.Value").arg(iLine)).toString();
}

std::int64_t TIntTilesItem::ShownColor() const {
  client::TTileColors c;
  c.Color = Value("Color").toLongLong();
  c.GreaterColor = Value("GreaterColor").toLongLong();
  c.LessColor = Value("LessColor").toLongLong();
  c.GreaterValue = Value("GreaterValue").toDouble();
  c.LessValue = Value("LessValue").toDouble();
  // Stays empty unless the colour link is set and its value is a number. A linked text or a
  // missing value is thus passed on as "no value" and not as 0, which could count as a real result
  // against the limits.
  std::optional<double> linked;
  const TIntDirectLink& link = FLinks[lkColor];
  const client::TFieldType type = link.Value.Type();
  if (DirectKindOfIdent(Value("ColorLink.Kind").toString()) != client::dkNone &&
      (type == client::ftDouble || type == client::ftInteger || type == client::ftInt64))
    linked = link.Value.AsDouble();
  return client::TileShownColor(c, linked);
}

client::TTileSize TIntTilesItem::Size() const { return client::TileSizeOfIdent(Std(Value("Size").toString())); }

// Changes a property and brings the picture up to date. Negative spark paddings are raised to 0
// first, as they would make the spark larger than its tile.
bool TIntTilesItem::SetValue(const QString& iName, const QVariant& iValue) {
  QVariant value = iValue;
  const bool padding = iName == "SparkPaddingHorizontal" || iName == "SparkPaddingVertical";
  if (padding && value.toLongLong() < 0) value = 0;
  if (!TComponent::SetValue(iName, value)) return false;
  // While the component is being read, values arrive one by one, so neither the spark nor the view
  // is refreshed for each of them.
  if (Reading()) return true;
  // These properties decide the spark's source, look or size. UpdateSpark emits ViewChanged
  // itself, hence the else.
  if (padding || iName == "SparkLink" || iName == "SparkLines" || iName == "Size")
    UpdateSpark({});
  else
    emit ViewChanged();
  return true;
}

// Rebuilds the spark picture from the linked table view. An empty iName always rebuilds; otherwise
// only a tile whose SparkLink names that component does, so a refresh of one table leaves the
// sparks of others alone.
void TIntTilesItem::UpdateSpark(const QString& iName) {
  const auto [name, caption] = client::SplitSparkLink(Std(Value("SparkLink").toString()));
  if (!iName.isEmpty() && !client::SameTrimmedText(Std(iName), name)) return;
  // The old picture goes first. Each condition that fails below then leaves the tile without a
  // spark instead of with an outdated one.
  FSpark = QImage();
  TIntTiles* board = Board();
  auto* frame = qobject_cast<TComponent*>(FrameOf(this));
  TComponent* view = frame && !client::Trim(name).empty() ? frame->FindComponent(Text(client::Trim(name))) : nullptr;
  const IDirectValueSource* source = view && view->Class().Is("TIntTableView") ? DirectSourceOf(view) : nullptr;
  const QString column = Text(caption);
  // Only columns that the source lists as fkDouble or fkCalcDouble can be drawn; the name is
  // compared without regard to case.
  const bool number = source && source->DirectFields({"fkDouble", "fkCalcDouble"}).contains(column, Qt::CaseInsensitive);
  if (board && number && Size() != client::tsSmall) {
    // Paddings and margin are taken from the tile's size. A tile of 120 by 120 with the default
    // paddings 0 and 64 leaves 112 by 48. Large paddings can leave nothing, which the next test
    // catches.
    const QSize tile = board->TileSize(Size());
    const QSize size(tile.width() - int(Value("SparkPaddingHorizontal").toLongLong()) - kSparkMargin,
                     tile.height() - int(Value("SparkPaddingVertical").toLongLong()) - kSparkMargin);
    if (size.width() > 0 && size.height() > 0) {
      TGridSpark spark;
      spark.Color = Qt::white;
      const int count = source->DirectRecordCount().AsInteger();
      for (int r = 0; r < count; ++r) spark.Add(source->DirectRecord(column, r).AsDouble(), Qt::white);
      QImage image(size, QImage::Format_ARGB32);
      // Fuchsia is the glyph's see-through colour.
      image.fill(QColor(255, 0, 255));
      {
        // The painter lives in its own block, so that it has finished with the image before the
        // pixels are changed below.
        QPainter p(&image);
        DrawGridSpark(spark, Value("SparkLines").toBool() ? clSparkLines : clSparkBars, p, QRectF(image.rect()));
      }
      // Each pixel that still has the background's red, green and blue becomes fully transparent.
      // Only exact matches count, and the cast to QRgb relies on the 32-bit format chosen above.
      for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
          if ((line[x] & 0xFFFFFF) == 0xFF00FF) line[x] = 0;
      }
      FSpark = image;
    }
  }
  emit ViewChanged();
}

// ---- the board ----

TIntTiles::TIntTiles(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}

TIntTiles::~TIntTiles() = default;

// FrameOf takes a pointer that isn't const, hence the cast. The result is null for a board that is
// in no frame, which callers must test.
TFrame* TIntTiles::Frame() const { return qobject_cast<TFrame*>(FrameOf(const_cast<TIntTiles*>(this))); }

void TIntTiles::SetDetailPrepare(std::function<void(TFrame&)> iPrepare) { DetailPrepare() = std::move(iPrepare); }

// Tiles in child order, which is the order Layout places them in and MoveTile changes.
std::vector<TIntTilesItem*> TIntTiles::Items() const {
  std::vector<TIntTilesItem*> items;
  for (QObject* c : children())
    if (auto* item = qobject_cast<TIntTilesItem*>(c)) items.push_back(item);
  return items;
}

// The size in pixels of a tile, for the spark picture. It uses the same limits and the same
// half-cell sum as Layout; if one changes, the other must too, or sparks no longer fit their
// tiles.
QSize TIntTiles::TileSize(client::TTileSize iSize) const {
  const int w = int(std::clamp<qlonglong>(Value("OptionsView.ItemWidth").toLongLong(), 10, 2000));
  const int h = int(std::clamp<qlonglong>(Value("OptionsView.ItemHeight").toLongLong(), 10, 2000));
  const int indent = int(std::clamp<qlonglong>(Value("OptionsView.ItemIndent").toLongLong(), 0, 200));
  const auto [across, down] = client::TileSpan(iSize);
  // Half cells: a regular tile is two of them and the indent between across and down.
  const auto extent = [indent](int iWhole, int iHalves) {
    // With a width of 120 and an indent of 10 a half cell is 55. Two halves give 2 * 55 + 10 =
    // 120, and four give 4 * 55 + 3 * 10 = 250, just as wide as two regular tiles and the indent
    // between them.
    const int half = std::max(1, (iWhole - indent) / 2);
    return iHalves * half + (iHalves - 1) * indent;
  };
  return {extent(w, across), extent(h, down)};
}

// Computes title, groups and tile rectangles in canvas coordinates from the properties alone. Each
// option is clamped first, so odd values from a file can't cause zero-sized cells or an endless
// grid.
TTilesLayout TIntTiles::Layout() const {
  TTilesLayout l;
  const int w = int(std::clamp<qlonglong>(Value("OptionsView.ItemWidth").toLongLong(), 10, 2000));
  const int h = int(std::clamp<qlonglong>(Value("OptionsView.ItemHeight").toLongLong(), 10, 2000));
  const int indent = int(std::clamp<qlonglong>(Value("OptionsView.ItemIndent").toLongLong(), 0, 200));
  // Counted in half cells: the default of 5 rows gives 10.
  const int rows = int(std::clamp<qlonglong>(Value("OptionsView.GroupMaxRowCount").toLongLong(), 1, 100)) * 2;
  const int left = int(std::clamp<qlonglong>(Value("OptionsView.IndentHorz").toLongLong(), 0, 500));
  int top = int(std::clamp<qlonglong>(Value("OptionsView.IndentVert").toLongLong(), 0, 500));
  const int groupIndent = int(std::clamp<qlonglong>(Value("OptionsView.GroupIndent").toLongLong(), 0, 500));
  const bool vertical = Value("OptionsView.GroupLayout").toString() == "glVertical";
  const int halfW = std::max(1, (w - indent) / 2), halfH = std::max(1, (h - indent) / 2);
  const QVariantList groups = Value("Groups").toList();
  const QString title = Value("Title.Text").toString();
  if (!title.isEmpty()) {
    l.Title = QRect(left, top, 600, kTitleHeight);
    top += kTitleHeight;
  }
  bool captions = false;
  // One caption is enough to reserve the strip in every group, so that the tiles of all groups
  // start at the same height.
  for (const QVariant& g : groups) captions = captions || !g.toMap().value("Caption.Text").toString().isEmpty();
  // One list for each group and a last one for loose tiles. With two groups, a tile with
  // GroupIndex 1 goes into the second list, and tiles with -1 or 5 go into the third.
  std::vector<std::vector<TIntTilesItem*>> members(std::size_t(groups.size()) + 1);
  for (TIntTilesItem* item : Items()) {
    const int g = item->GroupIndex();
    members[g >= 0 && g < groups.size() ? std::size_t(g) : members.size() - 1].push_back(item);
  }
  QPoint origin(left, top);
  int right = left, bottom = top;
  for (std::size_t g = 0; g < members.size(); ++g) {
    const bool loose = g + 1 == members.size();
    // Loose tiles take up room only if there are any. A declared group is kept even when empty, so
    // it still has a caption and an area to drop tiles on.
    if (loose && members[g].empty()) continue;
    TTilesLayout::TGroup group{loose ? -1 : int(g), {}, {}, {}};
    if (!loose) group.Text = groups[qsizetype(g)].toMap().value("Caption.Text").toString();
    const QPoint tilesAt = origin + QPoint(0, captions ? kCaptionHeight : 0);
    // The first free place down the columns of half cells, as many rows as the group may have.
    std::vector<std::vector<bool>> taken;
    int columns = 0;
    for (TIntTilesItem* item : members[g]) {
      const auto [across, down] = client::TileSpan(item->Size());
      // A tile taller than the group is cut to the group's rows. Without this it would fit in no
      // column, and the search below would never end.
      const int spanDown = std::min(down, rows);
      bool placed = false;
      // Goes down a column before it moves to the next. With 10 half rows, five tiles of 2 by 2
      // fill rows 0, 2, 4, 6 and 8 of the first two columns, and the sixth starts at column 2. A
      // later small tile may fill a gap left earlier. Columns beyond those in use count as free,
      // so a place is always found.
      for (int c = 0; !placed; ++c)
        for (int r = 0; r + spanDown <= rows && !placed; ++r) {
          bool free = true;
          for (int x = c; x < c + across && free; ++x)
            for (int y = r; y < r + spanDown && free; ++y)
              free = x >= int(taken.size()) || !taken[std::size_t(x)][std::size_t(y)];
          if (!free) continue;
          while (int(taken.size()) < c + across) taken.emplace_back(std::size_t(rows), false);
          for (int x = c; x < c + across; ++x)
            for (int y = r; y < r + spanDown; ++y) taken[std::size_t(x)][std::size_t(y)] = true;
          // A step is a half cell and an indent. With halves of 55 and an indent of 10, column 2
          // starts 2 * 65 = 130 to the right of the group's edge.
          const QRect rect(tilesAt.x() + c * (halfW + indent), tilesAt.y() + r * (halfH + indent),
                           across * halfW + (across - 1) * indent, spanDown * halfH + (spanDown - 1) * indent);
          l.Tiles.emplace_back(item, rect);
          columns = std::max(columns, c + across);
          bottom = std::max(bottom, rect.bottom());
          placed = true;
        }
    }
    // The last column has no indent after it: 4 columns give 4 * 65 - 10 = 250. A group is at
    // least one item wide, even without tiles.
    const int width = std::max(columns * (halfW + indent) - indent, w);
    int usedRows = 0;
    for (const auto& col : taken)
      for (int y = 0; y < rows; ++y)
        if (col[std::size_t(y)]) usedRows = std::max(usedRows, y + 1);
    const int height = (captions ? kCaptionHeight : 0) + std::max(usedRows * (halfH + indent) - indent, h);
    group.Rect = QRect(origin, QSize(width, height));
    group.Caption = QRect(origin, QSize(width, captions ? kCaptionHeight : 0));
    l.Groups.push_back(group);
    right = std::max(right, group.Rect.right());
    bottom = std::max(bottom, group.Rect.bottom());
    // QRect::right() and bottom() name the last pixel inside, hence the 1. A group from x = 20
    // with width 120 ends at 139, so with an indent of 40 the next one starts at 180.
    if (vertical)
      origin.setY(group.Rect.bottom() + 1 + groupIndent);
    else
      origin.setX(group.Rect.right() + 1 + groupIndent);
  }
  l.Size = QSize(right + left + 1, bottom + top + 1);
  return l;
}

// Adds a tile for a file, with the edit object spanning the creation and all property writes.
// Returns null if the board is in no frame or the component can't be created.
TIntTilesItem* TIntTiles::AddItem(const QString& iCaption, const QString& iFileName) {
  TFrame* frame = Frame();
  if (!frame) return nullptr;
  TFrameEdit edit(*frame);
  auto* item = qobject_cast<TIntTilesItem*>(frame->CreateComponent("TIntTilesItem", *this));
  if (!item) return nullptr;
  item->InitItem();
  frame->SetProperty(*item, "Text1.Value", iCaption);
  frame->SetProperty(*item, "FileName", iFileName);
  // A new tile joins the first group if there is one; otherwise it keeps -1 and is loose.
  if (!Value("Groups").toList().isEmpty()) frame->SetProperty(*item, "GroupIndex", 0);
  return item;
}

// Returns the stored text of the first tile with this file name, not a linked text that the tile
// may show instead. An unknown file or line gives an empty text.
QString TIntTiles::GetItemText(const QString& iFileName, int iLine) const {
  if (iLine < 1 || iLine > 4) return {};
  for (TIntTilesItem* item : Items())
    if (client::SameTrimmedText(Std(item->Value("FileName").toString()), Std(iFileName)))
      return item->Value(QString("Text%1.Value").arg(iLine)).toString();
  return {};
}

// Unlike GetItemText this reaches every tile with the file name. Lines with a link are skipped,
// since ShownText would not show the new value. It uses SetValue directly and not the frame's
// edit.
void TIntTiles::SetItemText(const QString& iFileName, int iLine, const QString& iText) {
  if (iLine < 1 || iLine > 4) return;
  for (TIntTilesItem* item : Items())
    if (client::SameTrimmedText(Std(item->Value("FileName").toString()), Std(iFileName)) &&
        DirectKindOfIdent(item->Value(QString("Text%1Link.Kind").arg(iLine)).toString()) == client::dkNone)
      item->SetValue(QString("Text%1.Value").arg(iLine), iText);
}

bool TIntTiles::OpenFile(const QString& iFile) {
  for (TIntTilesItem* item : Items())
    if (client::SameTileFile(Std(item->Value("FileName").toString()), Std(iFile))) {
      OpenTile(*item);
      // True means that a tile names the file. It doesn't say that the worksheet was opened, as
      // the result of OpenTile isn't passed on.
      return true;
    }
  return false;
}

void TIntTiles::UpdateLinks(const QString& iName) {
  const QSignalBlocker quiet(this);
  for (TIntTilesItem* item : Items()) {
    const QSignalBlocker tile(item);
    item->UpdateLinks(iName);
    item->UpdateSpark(iName);
  }
  emit ViewChanged();
}

// Opens the tile's worksheet, in the board's detail page or, with NewForm, through the action
// host. Only a newly loaded detail gives true; an empty file name, the hand-over to the host, a
// tile that is already open and a failed load all give false.
bool TIntTiles::OpenTile(TIntTilesItem& iTile) {
  const QString file = iTile.Value("FileName").toString().trimmed();
  if (file.isEmpty()) return false;
  if (Value("NewForm").toBool()) {
    if (components::TActionHost* host = components::ActionHostOf(FView)) host->OpenWorksheet(file);
    return false;
  }
  if (FDetailTile == &iTile && FDetail) return false;
  // In design mode the inspector is cleared before CloseDetail, as it may still point to
  // components of the frame that is about to be freed.
  if (DataHost().ClearInspector && IsDesignMode()) DataHost().ClearInspector();
  // The old detail goes before the new one is tried. If the load fails, the board is back on its
  // tiles and not on the former detail.
  CloseDetail();
  TFrame* own = Frame();
  const TDataHost& host = DataHost();
  if (!own || !host.Connection || !host.Runner) return false;
  const TClassRegistry& registry = own->Registry();
  const TComponentClass* frameClass = registry.Find("TIntFrame");
  if (!frameClass) return false;
  // The new frame is held locally until its file has loaded, so an early return frees it and
  // FDetail never holds a half-loaded frame. It is locked, which bars changes by way of OpenEditor
  // or DropFile on boards inside it.
  auto detail = std::make_unique<TFrame>(*frameClass, registry, 1);
  const QString path = Text(client::SlashToBackslash(Std(file)));
  detail->SetFileName(path);
  detail->SetLocked(true);
  detail->SetName(NewFrameName());
  data::TLoadSteps steps;
  steps.Prepare = DetailPrepare();
  steps.DirectRefreshClasses = registry.ClassesWith(&TComponentClass::DirectRefresh);
  if (!data::LoadFrameFile(*detail, path, *host.Connection, *host.Runner, host.Prompt, steps)) return false;
  FDetail = std::move(detail);
  // Set together with FDetail and before the signal, because the view reads both while it handles
  // DetailChanged.
  FDetailTile = &iTile;
  emit DetailChanged();
  return true;
}

void TIntTiles::CloseDetail() {
  if (!FDetail) return;
  // Moving the frame out leaves FDetail empty during the signal, while the local keeps the frame
  // alive until the function ends. ShowDetail can thus delete its view first.
  std::unique_ptr<TFrame> old = std::move(FDetail);
  FDetailTile = nullptr;
  // The view lets go of the frame before it is freed.
  emit DetailChanged();
}

void TIntTiles::Messenger(const TMessenger& iNotice) {
  if (iNotice.Kind == mkDirectRefresh) {
    TFrame* frame = Frame();
    // A refresh that arrives while the frame is still loading is ignored for the tiles.
    if (!(frame && frame->Loading())) UpdateLinks(iNotice.Parameter1);
  }
  // The detail frame is told of every notice, whatever its kind, since it hangs on the board and
  // not on the worksheet around it.
  if (FDetail) iNotice.SendOwner(FDetail.get());
}

// Start values for a newly placed board, with one group, so that AddItem puts its first tiles
// under a caption.
void TIntTiles::Init(IDesignHost&) {
  Put(*this, "Align", "alClient");
  Put(*this, "OptionsView.GroupIndent", 40);
  Put(*this, "OptionsView.GroupMaxRowCount", 10);
  Put(*this, "OptionsView.ItemWidth", 120);
  Put(*this, "OptionsView.ItemHeight", 100);
  Put(*this, "Groups", QVariantList{QVariantMap{{"Caption.Text", LnStr("Reports")}}});
}

bool TIntTiles::OpenEditor(IDesignHost& iHost) {
  TFrame* f = Frame();
  return iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorTilesForm", *this);
}

bool TIntTiles::AcceptsDrop(const TDropSource& iSource) const {
  TFrame* f = Frame();
  // Only files from the server can be dropped, and not on a locked worksheet.
  return iSource.Kind == dkServerFile && !(f && f->Locked());
}

TIntTilesItem* TIntTiles::DropFile(const QString& iPath) {
  TFrame* f = Frame();
  if (f && f->Locked()) return nullptr;
  return AddItem(Text(client::TileCaptionOfPath(Std(iPath))), iPath);
}

// Moves a tile before iBefore, whose group then counts, or to the end of iGroup. The return value
// tells whether the group or the order changed. A tile dropped on itself changes nothing.
bool TIntTiles::MoveTile(TIntTilesItem& iTile, TIntTilesItem* iBefore, int iGroup) {
  TFrame* frame = Frame();
  if (!frame || &iTile == iBefore) return false;
  const std::vector<TIntTilesItem*> items = Items();
  const int group = iBefore ? iBefore->GroupIndex() : iGroup;
  TFrameEdit edit(*frame);
  bool moved = frame->SetProperty(iTile, "GroupIndex", group);
  // Its place among the board's children: before iBefore, else after the group's last tile.
  int place = -1;
  const std::vector<TComponent*> children = Children();
  for (int i = 0; i < int(children.size()); ++i) {
    auto* item = qobject_cast<TIntTilesItem*>(children[std::size_t(i)]);
    if (!item || item == &iTile) continue;
    // Without iBefore the loop runs to the end, so the place after the last tile of the group
    // wins. A group with no other tile leaves -1, and then only the GroupIndex changes.
    if (iBefore ? item == iBefore : item->GroupIndex() == group) place = iBefore ? i : i + 1;
    if (iBefore && item == iBefore) break;
  }
  if (place >= 0) {
    const int from = int(std::find(children.begin(), children.end(), &iTile) - children.begin());
    // Taking the tile out moves all later children up by one. To put A before C in A, B, C, the
    // place found is 2 and becomes 1, which gives B, A, C.
    if (from < place) --place;
    moved = frame->MoveComponent(iTile, place) || moved;
  }
  return moved;
}

// ---- the view ----

namespace {

// The painted tiles. A press on a tile is the board's own, in design mode too: a click opens
// the tile, a drag in design mode moves it.
class TTilesCanvas : public QWidget, public widgets::IOwnPress {
public:
  TTilesCanvas(TTilesBoard& iBoard, QWidget* iParent) : QWidget(iParent), FBoard(iBoard) {
    setObjectName("TilesCanvas");
    setMouseTracking(false);
  }
  // Claims the press only where a tile lies; presses on the empty board aren't claimed.
  bool OwnsPress(const QPoint& iAt) const override { return FBoard.TileAt(iAt) != nullptr; }

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* iEvent) override {
    if (iEvent->button() == Qt::LeftButton) {
      FPressed = FBoard.TileAt(iEvent->position().toPoint());
      FPressAt = iEvent->position().toPoint();
      FDragging = false;
    }
  }
  void mouseMoveEvent(QMouseEvent* iEvent) override {
    if (FPressed && IsDesignMode() &&
        (iEvent->position().toPoint() - FPressAt).manhattanLength() >= QApplication::startDragDistance())
      FDragging = true;
  }
  void mouseReleaseEvent(QMouseEvent* iEvent) override;

private:
  TTilesBoard& FBoard;
  // A QPointer, as the tile may be deleted between press and release.
  QPointer<TIntTilesItem> FPressed;
  QPoint FPressAt;
  bool FDragging = false;
};

void TTilesCanvas::mouseReleaseEvent(QMouseEvent* iEvent) {
  // The member is cleared first, so that no way out of this method leaves an old press behind for
  // the next move or release.
  QPointer<TIntTilesItem> pressed = FPressed;
  FPressed = nullptr;
  TIntTiles* tiles = FBoard.Tiles();
  if (!pressed || !tiles || iEvent->button() != Qt::LeftButton) return;
  const QPoint at = iEvent->position().toPoint();
  if (FDragging) {
    FDragging = false;
    TIntTilesItem* before = FBoard.TileAt(at);
    // Starts with the tile's own group, for a drop outside all groups. A drop inside one takes
    // that group's index, which is -1 for the loose tiles.
    int group = pressed->GroupIndex();
    for (const TTilesLayout::TGroup& g : tiles->Layout().Groups)
      if (g.Rect.contains(at)) group = g.Index;
    if (tiles->MoveTile(*pressed, before, group) && DataHost().ChangeEditors) DataHost().ChangeEditors();
    return;
  }
  if (FBoard.TileAt(at) == pressed) {
    // Opening may load a worksheet: after this event has been handled.
    QPointer<TIntTiles> board(tiles);
    // The canvas is the timer's context, so the call is dropped if the canvas is destroyed first.
    // Board and tile are tested again because either may be gone by then.
    QTimer::singleShot(0, this, [board, pressed] {
      if (board && pressed) board->OpenTile(*pressed);
    });
  }
}

QColor TileQColor(std::int64_t iColor) { return StudioColor(quint32(iColor), QColor(0x1B, 0xA1, 0xE2)); }

void TTilesCanvas::paintEvent(QPaintEvent* iEvent) {
  TIntTiles* tiles = FBoard.Tiles();
  if (!tiles) return;
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  const TTilesLayout l = tiles->Layout();
  p.setRenderHint(QPainter::Antialiasing, false);
  if (!l.Title.isEmpty()) {
    QFont f = font();
    // Sizes are kept between 4 and 72, since Qt rejects a point size of zero or less.
    f.setPointSize(int(std::clamp<qlonglong>(tiles->Value("Title.Font.Size").toLongLong(), 4, 72)));
    p.setFont(f);
    p.setPen(StudioColor(quint32(tiles->Value("Title.Font.Color").toLongLong()), palette().color(QPalette::Text)));
    p.drawText(l.Title, Qt::AlignLeft | Qt::AlignVCenter, tiles->Value("Title.Text").toString());
  }
  QFont caption = font();
  caption.setPointSize(12);
  p.setFont(caption);
  p.setPen(palette().color(QPalette::Text));
  for (const TTilesLayout::TGroup& g : l.Groups)
    if (!g.Caption.isEmpty()) p.drawText(g.Caption, Qt::AlignLeft | Qt::AlignVCenter, g.Text);
  for (const auto& [item, r] : l.Tiles) {
    // Tiles outside the area to be repainted are skipped, which saves drawing but doesn't shift
    // the others, as their rectangles are already fixed.
    if (!item || !r.intersects(iEvent->rect())) continue;
    const QColor color = TileQColor(item->ShownColor());
    // The chosen colour is the border and both ends of the gradient.
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, color);
    p.fillRect(r, gradient);
    p.setPen(color);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The tile whose worksheet is open gets a white frame inside its border.
    if (item == FBoard.Tiles()->DetailTile()) {
      p.setPen(QPen(Qt::white, 2));
      p.drawRect(r.adjusted(1, 1, -2, -2));
    }
    if (!item->Spark().isNull()) {
      const int padH = int(item->Value("SparkPaddingHorizontal").toLongLong());
      const int padV = int(item->Value("SparkPaddingVertical").toLongLong());
      // The margin of 8 that UpdateSpark left free is split into 4 on each side. The horizontal
      // padding is halved in the same way, while the vertical one lies wholly above, leaving room
      // for the text lines.
      p.drawImage(QPoint(r.left() + padH / 2 + 4, r.top() + padV + 4), item->Spark());
    }
    const QRect inner = r.adjusted(8, 6, -8, -6);
    p.setPen(Qt::white);
    int y = inner.top();
    for (int line = 1; line <= 4; ++line) {
      const QString text = item->ShownText(line);
      if (text.isEmpty()) continue;
      QFont f = font();
      f.setPointSize(int(std::clamp<qlonglong>(item->Value(QString("Text%1.Font.Size").arg(line)).toLongLong(), 4, 72)));
      const QString family = item->Value(QString("Text%1.Font.Name").arg(line)).toString();
      if (!family.isEmpty()) f.setFamily(family);
      p.setFont(f);
      const int wrap = item->Value(QString("Text%1.WordWrap").arg(line)).toBool() ? int(Qt::TextWordWrap) : 0;
      if (line <= 2) {
        const QRect used = p.boundingRect(QRect(inner.left(), y, inner.width(), inner.bottom() - y),
                                          int(Qt::AlignLeft | Qt::AlignTop) | wrap, text);
        p.drawText(QRect(inner.left(), y, inner.width(), inner.bottom() - y), int(Qt::AlignLeft | Qt::AlignTop) | wrap,
                   text);
        y = used.bottom() + 2;
      } else {
        p.drawText(inner, int((line == 3 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom) | wrap, text);
      }
    }
    // The spark glyph's mark when the tile shows a picture of the list instead.
    const int image = int(item->Value("Glyph.ImageIndex").toLongLong());
    if (image >= 0 && item->Spark().isNull()) {
      p.setFont(caption);
      p.drawText(inner, Qt::AlignRight | Qt::AlignTop, Text(client::TileImageName(image)).left(1));
    }
  }
  if (tiles->Value("BorderStyle") == "bsSingle") {
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

}  // namespace

// Builds two pages, the scrolled tiles and the detail with its Back button, and connects them to
// the board component. The component may go before the widget, so the slots test FTiles.
TTilesBoard::TTilesBoard(TIntTiles& iTiles, const widgets::TGuiRegistry& iGui, QWidget* iParent)
    : QStackedWidget(iParent), FTiles(&iTiles), FGui(iGui) {
  setObjectName(iTiles.Name());
  FScroll = new QScrollArea(this);
  FScroll->setObjectName("ScrollTiles");
  FScroll->setFrameShape(QFrame::NoFrame);
  FCanvas = new TTilesCanvas(*this, FScroll);
  FScroll->setWidgetResizable(true);
  FScroll->setWidget(FCanvas);
  addWidget(FScroll);
  FDetailPage = new QWidget(this);
  FDetailPage->setObjectName("DetailPage");
  auto* layout = new QVBoxLayout(FDetailPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FBack = new QToolButton(FDetailPage);
  widgets::Named(FBack, "ButtonBack", "Back");
  FBack->setText(LnStr("Back"));
  FBack->setArrowType(Qt::LeftArrow);
  FBack->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  layout->addWidget(FBack);
  addWidget(FDetailPage);
  connect(FBack, &QToolButton::clicked, this, [this] {
    if (FTiles) FTiles->CloseDetail();
  });
  const auto relayout = [this] {
    if (!FTiles) return;
    // The scroll area may stretch the canvas but can't shrink it below this size, so scroll bars
    // appear once the layout is larger than the window.
    FCanvas->setMinimumSize(FTiles->Layout().Size);
    FCanvas->update();
  };
  connect(&iTiles, &TIntTiles::ViewChanged, this, relayout);
  for (TIntTilesItem* item : iTiles.Items()) connect(item, &TIntTilesItem::ViewChanged, FCanvas, qOverload<>(&QWidget::update));
  connect(&iTiles, &TIntTiles::DetailChanged, this, &TTilesBoard::ShowDetail);
  iTiles.SetView(this);
  relayout();
  // A board may already have a detail open when its view is built, so the page is chosen here and
  // not only on the signal.
  ShowDetail();
}

// Finds the tile at a canvas position by a fresh layout, so a hit matches what would be painted
// now. Gaps, captions and the title give null.
TIntTilesItem* TTilesBoard::TileAt(const QPoint& iPoint) const {
  if (!FTiles) return nullptr;
  for (const auto& [item, r] : FTiles->Layout().Tiles)
    if (r.contains(iPoint)) return item;
  return nullptr;
}

QRect TTilesBoard::TileRect(const TIntTilesItem& iTile) const {
  if (!FTiles) return {};
  for (const auto& [item, r] : FTiles->Layout().Tiles)
    if (item == &iTile) return r;
  return {};
}

void TTilesBoard::ShowDetail() {
  // The old view first: its frame may be on its way out.
  delete FDetailView.data();
  TFrame* detail = FTiles ? FTiles->Detail() : nullptr;
  if (!detail) {
    setCurrentWidget(FScroll);
    FCanvas->update();
    return;
  }
  FDetailView = new widgets::TWorksheetView(*detail, FGui, FDetailPage);
  FDetailView->setObjectName("DetailView");
  FDetailPage->layout()->addWidget(FDetailView);
  setCurrentWidget(FDetailPage);
}

// Describes the board as it is shown: linked texts and the resulting colours rather than the
// stored properties, and rectangles in canvas coordinates. Without a board the list is empty.
QJsonObject TTilesBoard::ShownData() const {
  QJsonObject data;
  QJsonArray tiles;
  if (FTiles)
    for (const auto& [item, r] : FTiles->Layout().Tiles) {
      if (!item) continue;
      QJsonArray texts;
      for (int line = 1; line <= 4; ++line) texts.append(item->ShownText(line));
      tiles.append(QJsonObject{{"name", item->Name()},
                               {"texts", texts},
                               {"color", TileQColor(item->ShownColor()).name()},
                               {"rect", QJsonArray{r.x(), r.y(), r.width(), r.height()}}});
    }
  data["tiles"] = tiles;
  data["detail"] = FTiles && FTiles->DetailTile() ? FTiles->DetailTile()->Name() : QString();
  return data;
}

namespace {

QWidget* MakeTilesView(TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent) {
  auto* tiles = qobject_cast<TIntTiles*>(&iComponent);
  // A component that isn't a board gets an empty widget, so ApplyCommon and the caller always have
  // one to work with.
  QWidget* w = tiles ? static_cast<QWidget*>(new TTilesBoard(*tiles, iView.Registry(), iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}

}  // namespace

// Adds the rows for the board and its tile to the kind table. Both start from their catalogue
// entry and then receive properties and a factory function.
void AddTilesKinds(widgets::TKindTable& ioTable) {
  TComponentClass board = widgets::CatalogueClass(ioTable, widgets::prStudio, "TIntTiles");
  board.IntOptions = kTilesIntOptions;
  board.Properties = TilesProperties();
  board.Create = [](const TComponentClass& cls, QObject* p) { return new TIntTiles(cls, p); };
  board.DirectRefresh = true;
  board.Groups = {{"Groups", "TdxTileControlGroup"}};
  // The studio's list is only a fallback here; an inspector list from the catalogue is kept. The
  // tile's list below is replaced in any case.
  if (board.InspectorList.isEmpty()) board.InspectorList = StudioListColumn("TIntTiles");
  ioTable.Add(widgets::ProgramRow(ioTable, widgets::prStudio, std::move(board), MakeTilesView));
  TComponentClass item = widgets::CatalogueClass(ioTable, widgets::prStudio, "TIntTilesItem");
  item.Properties = ItemProperties();
  item.Create = [](const TComponentClass& cls, QObject* p) { return new TIntTilesItem(cls, p); };
  item.Ancestors = {"TdxTileControlItem"};
  item.InspectorList = StudioListColumn("TIntTilesItem");
  item.Palette = {};
  // The tile has no view function, because the board's canvas paints all tiles and there is no
  // widget for a single one.
  ioTable.Add(widgets::ProgramRow(ioTable, widgets::prStudio, std::move(item), nullptr));
}

}  // namespace zelq::studio
