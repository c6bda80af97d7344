/*
 * Queries values per reference item and colours the regions of a template picture with them.
 * Connect sends the request and keeps its result; UpdateMapChart joins that result with the Areas
 * list, draws the picture and records a colour per area, then emits ViewChanged so that
 * TMapChartView repaints. Screen, zoom, print and share all use this one finished picture, so a
 * change shows nowhere until UpdateMapChart has run. The areas link an item name to a pixel of the
 * template, and that pixel's colour selects the region to fill. Editing methods store a whole
 * changed list back into its property.
 */
#include "MapChart/MapChart.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "DataShared/Bindings.h"
#include "DataShared/DataPrint.h"
#include "Shared/Shared.h"
#include "Value/ValueItems.h"
#include "zelq/client/DirectValue.h"
#include "zelq/data/Export.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::presenter {

using namespace zelq::model;
using components::mpPresenter;

const char* const kMapChartIntOptions =
    "ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,"
    "ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditLine,ioLayout,ioObjectPrint,"
    "ioObjectZoom,ioObjectLine,ioOverview,ioPopup";

namespace {

// As the ground colour it means that nothing is painted. It is also the colour of a new range and
// of a range without a stored colour.
constexpr std::uint32_t kUnset = 0xFF000000u;
// The largest template a worksheet takes: 8192 pixels a side, 256 MB while it is read.
constexpr int kMaxTemplateSide = 8192;

// Keeps a colour as a sign-extended 32-bit number, so 0xFF808080 is stored as -8355712. ColorOf
// reverses this by casting back to 32 unsigned bits.
qlonglong Argb(std::uint32_t iColor) { return qlonglong(std::int32_t(iColor)); }
std::uint32_t ColorOf(const TComponent& iChart, const char* iName) {
  return std::uint32_t(iChart.Value(iName).toLongLong());
}

TPropertyInfo Ident(const QString& iName, const QString& iDefault, const QStringList& iValues, const QString& iType) {
  return Typed(IdentProperty(iName, iDefault, iValues), iType);
}

// The order is part of the contract: Look casts a name's position in this list to
// components::TMapChartLabel, so names and enum have to change together.
const QStringList& LabelNames() {
  static const QStringList names{"mlNone", "mlValue", "mlCaption", "mlValueCaption", "mlCaptionValue"};
  return names;
}

// Collections are built first, because their item class and type names must be set before they are
// copied into the list.
std::vector<TPropertyInfo> MapChartProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfPresenter, false));
  TPropertyInfo values =
      CollectionProperty("Values", components::ValueItemProperties(components::vpPresenter, GroupsProperty()));
  values.ItemClass = "TIntValueItem";
  values.TypeName = "TIntValueCollection";
  TPropertyInfo x = IntegerProperty("X"), y = IntegerProperty("Y");
  x.Stored = y.Stored = srAlways;
  TPropertyInfo areas = CollectionProperty("Areas", {StringProperty("Item"), x, y});
  areas.ItemClass = "TIntMapChartArea";
  areas.TypeName = "TIntMapChartCollection";
  TPropertyInfo ranges =
      CollectionProperty("ColorRanges", {FloatProperty("Min"), FloatProperty("Max"), ColorProperty("Color")});
  ranges.ItemClass = "TIntColorRange";
  ranges.TypeName = "TIntColorRangeCollection";
  // The picture is declared by hand as a binary property. Its bytes are PNG data, whatever the
  // type name says; Template and SetTemplate decode and encode them.
  TPropertyInfo picture;
  picture.Name = "Template";
  picture.Kind = pkBinary;
  picture.Default = QByteArray();
  picture.TypeName = "TBitmap";
  Append(p, {ColorProperty("Color"), ColorProperty("BorderColor"), Typed(FloatProperty("BorderWidth"), "Single")});
  Append(p, MarginProperties());
  Append(p, {BoolProperty("Active"),
             Typed(StringProperty("Table"), "TTableName"),
             Typed(StringProperty("Subtable"), "TSubtableName"),
             StringProperty("Reference"),
             StringProperty("ReferenceFormat"),
             Typed(StringProperty("Value"), "string"),
             values,
             Ident("Labels", "mlNone", LabelNames(), "TMapChartLabel"),
             BoolProperty("LabelsBackground", true),
             FiltersProperty(),
             areas,
             BoolProperty("GroupsToFilters"),
             BoolProperty("Nulls", true),
             BoolProperty("Threads", true),
             StringsProperty("VisualScript"),
             IntegerProperty("MaxRecords", 2000),
             picture,
             Typed(StringProperty("Font.Name"), "TFontName"),
             IntegerProperty("Font.Size"),
             Typed(SetProperty("Font.Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}), "TFontStyles"),
             ColorProperty("EmptyColor", Argb(0xFF808080u)),
             ColorProperty("DefaultColor", Argb(0xFFFFC100u)),
             ColorProperty("GreaterColor", Argb(0xFF00B050u)),
             FloatProperty("GreaterValue"),
             ColorProperty("LessColor", Argb(0xFFC00000u)),
             FloatProperty("LessValue"),
             ranges,
             BoolProperty("Printable", true),
             StringProperty("PrinterCaption"),
             PrinterOrientationProperty(),
             BoolProperty("ZoomOnClick", true)});
  return p;
}

}  // namespace

// The picture starts as the missing-image bitmap, so the view has something to paint before the
// first UpdateMapChart.
TIntMapChart::TIntMapChart(const TComponentClass& iClass, QObject* iParent)
    : TValueComponent(iClass, iParent, components::vpPresenter), FPicture(MissingImageBitmap()) {}

// Active is reset first and set again only from the outcome. A missing table gives a message and
// ends here; an empty value list sends no request but still informs the direct receivers.
void TIntMapChart::Connect() {
  FActive = false;
  Store("Active", false);
  if (Table().trimmed().isEmpty()) {
    ShowDataMessage(LnStr("No table."));
    return;
  }
  if (!Values().isEmpty()) {
    ClearResult();
    client::TRecordsHead head;
    head.Table = Table().toStdString();
    head.Subtable = Subtable().toStdString();
    // The setter's limit does not apply while loading, so a negative number can be stored; it is
    // raised to 0 here.
    head.MaxRecords = std::max(0, Value("MaxRecords").toInt());
    head.Nulls = Value("Nulls").toBool();
    head.GroupsToFilters = Value("GroupsToFilters").toBool();
    head.Threads = Value("Threads").toBool();
    client::TMapChartRequest request = client::MapChartRequestLines(head, Value("Reference").toString().toStdString(),
                                                                    Value("ReferenceFormat").toString().toStdString(),
                                                                    components::ValueBindings(Values(), this));
    // UpdateMapChart later uses these fields to find the column of the chosen value, so they have
    // to come from the same request as the lines sent.
    FFields = request.Fields;
    std::vector<std::string> lines = std::move(request.Lines);
    AddVisualScript(*this, VisualScript(), lines);
    bool ok = false;
    // Without filter lines the query is not sent at all, rather than sent unfiltered. The chart
    // then still updates its property and picture below.
    if (AddFilterLines(lines)) {
      auto command = std::make_unique<client::TCommand>(DataCommand());
      // The lines are moved into the command and must not be read afterwards. SetResult later
      // takes over the command itself.
      command->Input() = std::move(lines);
      ok = RunDataRequest(*command, true, this);
      // Checked before members are touched again; on return the unique_ptr frees the abandoned
      // command.
      if (Dropped(*command)) return;  // a later request of this map chart (or its end) took over
      SetResult(std::move(command), ok);
    }
    // Follows SetResult, because UpdateMapChart reads both the active state and the result to
    // choose between the map and the missing-image bitmap.
    Store("Active", FActive);
    UpdateMapChart();
  }
  SendDirectRefresh();
}

// The picture is updated after the base has disconnected: IsActive() is then false, so
// UpdateMapChart falls back to the missing-image bitmap and drops the area colours.
void TIntMapChart::Disconnect() {
  if (!IsActive()) return;
  TQueryComponent::Disconnect();
  Store("Active", false);
  UpdateMapChart();
  SendDirectRefresh();
}

// Stores both names under one edit and then calls CheckConnect, for a new table as well as for a
// new subtable. Names that differ only in outer spaces count as equal and change nothing.
void TIntMapChart::SetTableSubtable(const QString& iTable, const QString& iSubtable) {
  const QString table = iTable.trimmed(), subtable = iSubtable.trimmed();
  if (table == Table() && subtable == Subtable()) return;
  TEditScope edit(*this);
  Store("Table", table);
  Store("Subtable", subtable);
  CheckConnect();
  MarkModified();
}

bool TIntMapChart::TakeTable(const QString& iTable, const QString& iSubtable) {
  // Has to be compared before the call below stores the new names.
  const bool changed = iTable.trimmed() != Table() || iSubtable.trimmed() != Subtable();
  SetTableSubtable(iTable, iSubtable);
  return changed;
}

// Decodes the stored bytes on each call, so callers that need many pixels should keep the image.
// Missing or unreadable data gives a null image, which callers test for. The fixed format lets
// pixels be compared as 32-bit values.
QImage TIntMapChart::Template() const {
  const QByteArray bytes = Value("Template").toByteArray();
  if (bytes.isEmpty()) return {};
  QImage image = QImage::fromData(bytes, "PNG");
  return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// A null image leaves the byte array empty and so removes the template. PNG is lossless, which
// matters because regions are recognised by their exact pixel colours.
void TIntMapChart::SetTemplate(const QImage& iTemplate) {
  QByteArray bytes;
  if (!iTemplate.isNull()) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    iTemplate.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
  }
  TEditScope edit(*this);
  Store("Template", bytes);
  MarkModified();
  UpdateMapChart();
}

// The size is asked before the pixels are decoded, so an oversized picture costs no memory. A file
// 9000 pixels wide is refused with the same message as an unreadable one. For an unknown format
// the size is invalid and passes the comparison, but read() then returns a null image.
bool TIntMapChart::LoadTemplate(const QString& iFile, bool iWhiteToTransparent) {
  QImageReader reader(iFile);
  // The limit is in megabytes and is a static setting of QImageReader, so it also holds for other
  // readers in the program. It matches the largest side: 8192 x 8192 pixels of 4 bytes are 256 MB.
  reader.setAllocationLimit(256);
  const QSize size = reader.size();
  QImage image;
  if (size.width() <= kMaxTemplateSide && size.height() <= kMaxTemplateSide) image = reader.read();
  if (image.isNull()) {
    ShowDataMessage(LnStr("Error loading file."));
    return false;
  }
  // Done before storing, so that later calls of Template start from the prepared picture.
  components::PrepareTemplate(image, mpPresenter, iWhiteToTransparent);
  SetTemplate(image);
  return true;
}

// Gathers what the drawing needs from the properties and the chosen column into one value. The
// drawing and the area colours are given the same look, which keeps them in agreement.
components::TMapChartLook TIntMapChart::Look(const client::TMapChartColumn& iColumn) const {
  components::TMapChartLook l;
  l.Colors.EmptyColor = ColorOf(*this, "EmptyColor");
  l.Colors.DefaultColor = ColorOf(*this, "DefaultColor");
  l.Colors.GreaterColor = ColorOf(*this, "GreaterColor");
  l.Colors.LessColor = ColorOf(*this, "LessColor");
  l.Colors.GreaterValue = Value("GreaterValue").toDouble();
  l.Colors.LessValue = Value("LessValue").toDouble();
  // The divisor comes from the column's division and travels with the thresholds and ranges, since
  // the records hold the undivided numbers.
  l.Colors.Divisor = client::DivisionDivisor(iColumn.Division);
  for (const QVariant& v : Value("ColorRanges").toList()) {
    const QVariantMap r = v.toMap();
    l.Colors.Ranges.push_back({r.value("Min").toDouble(), r.value("Max").toDouble(),
                               std::uint32_t(r.value("Color", Argb(kUnset)).toLongLong())});
  }
  // An unknown name gives -1 and is treated as position 0, mlNone.
  const int labels = LabelNames().indexOf(Value("Labels").toString());
  l.Labels = components::TMapChartLabel(labels < 0 ? 0 : labels);
  l.LabelsBackground = Value("LabelsBackground").toBool();
  l.Font = components::FontOf(*this, QFont());
  l.TextColor = Qt::black;
  const QLocale locale;
  // Only the first character of each separator is used, because FormatFloat takes single
  // characters.
  const char32_t decimal = locale.decimalPoint().front().unicode(),
                 thousands = locale.groupSeparator().front().unicode();
  // The format is copied and captured by value, so the function stays usable after the column it
  // came from is gone.
  const std::string format = iColumn.Format;
  l.Format = [format, decimal, thousands](double v) {
    return QString::fromStdString(client::FormatFloat(format, v, decimal, thousands)).trimmed();
  };
  return l;
}

// Rebuilds picture and area colours from scratch. Without an active result or a template it shows
// the missing-image bitmap and clears the colours, so no colour of an earlier result remains. Both
// paths emit ViewChanged, on which the view repaints.
void TIntMapChart::UpdateMapChart() {
  const QImage plate = Template();
  if (!IsActive() || !Result() || plate.isNull()) {
    FPicture = MissingImageBitmap();
    FAreaColors.clear();
    emit ViewChanged();
    return;
  }
  const client::TCommandTable& table = *Result();
  // Finds the column for the item named by Value, using the fields remembered by Connect.
  const client::TMapChartColumn column = client::MapChartColumn(
      Value("Value").toString().toStdString(), components::ValueBindings(Values(), this), FFields, true);
  components::TMapChartRecords records;
  // The column may be missing, for instance when Value names no item. The records then stay empty
  // and the map is still drawn, without values.
  records.HasColumn = column.Field >= 0 && column.Field < table.FieldCount() && table.FieldCount() > 0;
  if (records.HasColumn)
    for (int r = 0; r < table.RecordCount(); ++r) {
      // Field 0 is the reference, the name that areas are matched by. fromUtf8 copies the text
      // while scratch still exists.
      std::string scratch;
      records.References.push_back(QString::fromUtf8(table.AsText(r, 0, scratch)));
      // A null becomes NaN, so that it stays distinct from a real 0. Both vectors get one entry
      // per record and share their index.
      records.Values.push_back(table.IsNull(r, column.Field) ? std::nan("") : table.Number(r, column.Field));
    }
  std::vector<components::TMapChartArea> areas;
  for (const QVariant& v : Value("Areas").toList()) {
    const QVariantMap a = v.toMap();
    areas.push_back({a.value("Item").toString(), a.value("X").toInt(), a.value("Y").toInt()});
  }
  const components::TMapChartLook look = Look(column);
  FPicture = components::DrawMapChart(plate, areas, records, look, mpPresenter);
  // The colour each area's region is painted in, before the labels cover its pixel.
  const components::TMapChartIndex index(&records);
  // The picture cannot be asked for these colours, because a label may lie on the area's pixel.
  // The fills are therefore worked out again from the template, with the same areas, look and
  // rules as the drawing.
  const components::TMapChartTable fills = components::MapChartTable(
      plate, areas,
      [&](const QString& iItem) {
        const int record = index.Find(iItem);
        // An item without a record passes a null pointer, not the 0 put here, so ItemColor can
        // tell a missing record from a value of zero.
        const double value = record < 0 ? 0 : index.Value(record);
        return components::ItemColor(look.Colors, record < 0 ? nullptr : &value, mpPresenter);
      },
      mpPresenter);
  // Filled in step with Areas, one entry each, as ShownAreas relies on equal positions. A point
  // outside the template gets 0: in a picture 400 wide, X = 400 is already outside, since valid
  // columns run from 0 to 399.
  FAreaColors.clear();
  for (const components::TMapChartArea& a : areas)
    FAreaColors.push_back(plate.valid(a.X, a.Y) ? fills.value(components::TemplateKey(plate, a.X, a.Y, mpPresenter), 0u)
                                                : 0u);
  emit ViewChanged();
}

// ---- areas and ranges ----

int TIntMapChart::FindItem(const QString& iItem) const {
  // Ignores case, so "north" finds "North", and returns the first match or -1.
  const QVariantList areas = Value("Areas").toList();
  for (int i = 0; i < areas.size(); ++i)
    if (areas[i].toMap().value("Item").toString().compare(iItem, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Moves an existing area or appends a new one. For an existing area only X and Y are replaced; the
// stored spelling of its name remains even if iItem differs in case.
void TIntMapChart::AddEditItem(const QString& iItem, int iX, int iY) {
  QVariantList areas = Value("Areas").toList();
  const int i = FindItem(iItem);
  QVariantMap area = i >= 0 ? areas[i].toMap() : QVariantMap{{"Item", iItem}};
  area.insert("X", iX);
  area.insert("Y", iY);
  if (i >= 0)
    areas[i] = area;
  else
    areas << area;
  TEditScope edit(*this);
  Store("Areas", areas);
  MarkModified();
  UpdateMapChart();
}

void TIntMapChart::DeleteItem(const QString& iItem) {
  const int i = FindItem(iItem);
  // An unknown item returns before the edit begins, so the document is not marked as modified.
  if (i < 0) return;
  QVariantList areas = Value("Areas").toList();
  areas.removeAt(i);
  TEditScope edit(*this);
  Store("Areas", areas);
  MarkModified();
  UpdateMapChart();
}

// Drops the areas whose item is not in the given list, ignoring case. If all areas remain, nothing
// is stored or marked as modified.
void TIntMapChart::CheckItems(const QStringList& iItems) {
  QVariantList areas = Value("Areas").toList();
  bool changed = false;
  // Runs backwards, because removing an entry shifts only those behind it: after removing index 2,
  // indexes 1 and 0 still point to the entries not yet checked.
  for (int i = int(areas.size()) - 1; i >= 0; --i)
    if (!iItems.contains(areas[i].toMap().value("Item").toString(), Qt::CaseInsensitive)) {
      areas.removeAt(i);
      changed = true;
    }
  if (!changed) return;
  TEditScope edit(*this);
  Store("Areas", areas);
  MarkModified();
}

// Appends a range from 0 to 0 without a colour and returns its index, or -1 if the list function
// was not run.
int TIntMapChart::AddRange() {
  int added = -1;
  ChangeList("ColorRanges", [&added](QVariantList& ioRanges) {
    ioRanges << QVariantMap{{"Min", 0.0}, {"Max", 0.0}, {"Color", Argb(kUnset)}};
    added = int(ioRanges.size()) - 1;
    return true;
  });
  return added;
}

void TIntMapChart::DeleteRange(int iIndex) {
  // The function returns false to signal that the list was left alone, here for an index outside
  // it.
  ChangeList("ColorRanges", [iIndex](QVariantList& ioRanges) {
    if (iIndex < 0 || iIndex >= ioRanges.size()) return false;
    ioRanges.removeAt(iIndex);
    return true;
  });
}

bool TIntMapChart::MoveRange(int iFrom, int iTo) {
  return ChangeList("ColorRanges", [iFrom, iTo](QVariantList& ioRanges) {
    // Both positions must exist and differ. Moving 0 to 2 turns the order A, B, C into B, C, A.
    if (iFrom < 0 || iFrom >= ioRanges.size() || iTo < 0 || iTo >= ioRanges.size() || iFrom == iTo) return false;
    ioRanges.move(iFrom, iTo);
    return true;
  });
}

std::vector<TIntMapChart::TShownArea> TIntMapChart::ShownAreas() const {
  std::vector<TShownArea> shown;
  const QVariantList areas = Value("Areas").toList();
  // The colours belong to the last drawing. If the list has since changed its length, positions no
  // longer match, so all areas report 0 instead of a neighbour's colour.
  const bool drawn = IsActive() && FAreaColors.size() == std::size_t(areas.size());
  for (int i = 0; i < areas.size(); ++i) {
    const QVariantMap a = areas[i].toMap();
    shown.push_back({a.value("Item").toString(), a.value("X").toInt(), a.value("Y").toInt(),
                     drawn ? FAreaColors[std::size_t(i)] : 0u});
  }
  return shown;
}

// ---- direct values: the reference and the items' captions ----

client::TValue TIntMapChart::DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                                         bool iUseName) const {
  std::vector<std::string> filters;
  const client::TCommandTable* table = ActiveTable();
  // Only the first line counts: its value part filters the reference field, whatever it names.
  if (!iFilters.isEmpty() && table && table->FieldCount() > 0) {
    // With a reference field STATE, both "Region=North" and plain "North" become "STATE=North".
    // Only the first equals sign splits, so "A=B=C" keeps "B=C" as its value.
    const QString& line = iFilters.first();
    const int equal = line.indexOf('=');
    filters.push_back(table->Fields().front().Name + "=" + (equal < 0 ? line : line.mid(equal + 1)).toStdString());
  }
  return client::DirectTableValue(table, iKind, iField.trimmed().toStdString(), filters, iUseName);
}

QStringList TIntMapChart::DirectFields(const QStringList& iKinds) const {
  QStringList fields;
  // The reference comes first and counts as the dimension; an empty list of kinds asks for all
  // fields.
  if (iKinds.isEmpty() || iKinds.contains("fkDimension")) fields << Value("Reference").toString();
  fields << components::ValueCaptions(Values(), iKinds);
  return fields;
}

// The qualified name is needed, because inside the class the plain name would find this method and
// not the free function. ShownWidget is set by the view.
void TIntMapChart::OpenZoom() { presenter::OpenZoom({}, FPicture, ShownWidget); }

// ---- printing and sharing ----

namespace {

// The picture at the largest scale that fits, centred in the room.
class TMapChartPageSource : public widgets::TPicturePageSource {
public:
  // Takes caption, filter lines and picture at construction, so the pages stay the same if the
  // chart is queried again or deleted before printing ends. Copying the QImage shares its pixels
  // and costs little.
  explicit TMapChartPageSource(const TIntMapChart& iChart)
      : TPicturePageSource(iChart.Picture()),
        FCaption(iChart.Value("PrinterCaption").toString()),
        FFilters(iChart.PrintFilterLines()),
        FShown(iChart.Picture()) {}
  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilters; }
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int, int) const override {
    // An empty picture or room counts as painted and avoids a division by zero below.
    if (FShown.isNull() || iRect.width() <= 0 || iRect.height() <= 0) return true;
    // The smaller ratio wins: a picture of 800 x 400 in a room of 1000 x 1000 is scaled by 1.25 to
    // 1000 x 500 and starts 250 below the top.
    const double s = std::min(iRect.width() / FShown.width(), iRect.height() / FShown.height());
    if (s <= 0) return true;
    const QSizeF size(FShown.width() * s, FShown.height() * s);
    iPainter.drawImage(QRectF(iRect.left() + (iRect.width() - size.width()) / 2,
                              iRect.top() + (iRect.height() - size.height()) / 2, size.width(), size.height()),
                       FShown);
    return true;
  }

private:
  QString FCaption;
  QStringList FFilters;
  QImage FShown;
};

}  // namespace

// Collects a text line from each filter of the chart that is found in the frame, wants to be
// printed and has a text, in the order of FilterNames(). Without a frame the list is empty. The
// const_cast only serves the lookup of the frame.
QStringList TIntMapChart::PrintFilterLines() const {
  QStringList lines;
  auto* frame = qobject_cast<TComponent*>(FrameOf(const_cast<TIntMapChart*>(this)));
  if (!frame) return lines;
  for (const QString& name : FilterNames()) {
    const IFilter* f = FilterOf(frame->FindComponent(name));
    QString text;
    if (f && f->PrintsFilter() && f->ItemsText(true, text) && !text.isEmpty()) lines << text;
  }
  return lines;
}

std::unique_ptr<widgets::IPageSource> TIntMapChart::PrintPages() {
  // A null pointer tells the caller that this chart contributes no pages.
  if (!IsActive() || !Value("Printable").toBool()) return nullptr;
  return std::make_unique<TMapChartPageSource>(*this);
}

widgets::TPageSetup TIntMapChart::PrintSetup() const {
  widgets::TPageSetup s;
  // Every value other than poPortrait prints as landscape.
  s.Orientation = Value("PrinterOrientation").toString() == "poPortrait" ? widgets::TPageSetup::poPortrait
                                                                         : widgets::TPageSetup::poLandscape;
  return s;
}

// Returns false on a phone or without a result. Printable is not consulted here, only in
// PrintPages. The page source lives on the stack and therefore only until Print returns.
bool TIntMapChart::PrintMapChart(bool iDialog) {
  if (DataHost().Phone || !IsActive()) return false;
  TMapChartPageSource source(*this);
  return widgets::Print(source, PrintSetup(), iDialog, DataHost().Window, widgets::ComponentPrintTexts(Name()));
}

// Composes a page like the printed one as an image: caption, filter lines, then the map in the
// space left. y moves down with each part, so their order in the code is their order on the page.
bool TIntMapChart::SharePicture(QImage& oImage) const {
  const bool portrait = Value("PrinterOrientation").toString() == "poPortrait";
  QImage image(portrait ? QSize(790, 1100) : QSize(1100, 790), QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    // The block ends the painter before the image is cropped and moved, which must not happen
    // while it is still being painted on.
    QPainter p(&image);
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::black);
    // Taken from the shorter side, so it is 39.5 pixels in both orientations. Portrait uses it on
    // the left, landscape at the top.
    const double margin = 0.05 * (portrait ? image.width() : image.height());
    double x = portrait ? margin : 0, y = portrait ? 0 : margin;
    const double line = QFontMetricsF(font).boundingRect("Ag").height();
    const QString caption = Value("PrinterCaption").toString().trimmed();
    if (!caption.isEmpty()) {
      QFont big = font;
      big.setPixelSize(18);
      p.setFont(big);
      const double h = QFontMetricsF(big).boundingRect(caption).height();
      p.drawText(QRectF(x, y, image.width() - x, h), int(Qt::AlignHCenter | Qt::AlignTop), caption);
      y += h + line;
      p.setFont(font);
    }
    const QStringList filters = PrintFilterLines();
    for (const QString& f : filters) {
      p.drawText(QRectF(x, y, image.width() - x, line), int(Qt::AlignLeft | Qt::AlignTop), f);
      y += line;
    }
    // One blank line separates the filters from the map, and only when there are any.
    if (!filters.isEmpty()) y += line;
    // Reuses the print scaling, so the map is centred in the remaining room just as on paper.
    TMapChartPageSource(*this).PaintCell(p, QRectF(x, y, image.width() - x, image.height() - y), 0, 0);
  }
  CropBitmapBottom(image);
  oImage = std::move(image);
  return !oImage.isNull();
}

void TIntMapChart::Share() {
  if (!IsActive()) return;
  QImage image;
  if (!SharePicture(image)) return;
  const QString filter = LnStr("JPEG File") + " (*.jpg)";
  const QString proposal = Value("PrinterCaption").toString();
  // A save dialog supplied by the host takes precedence over the program's own. An empty name
  // means that nothing was chosen, and nothing is written.
  QString file = DataHost().SaveFileName ? DataHost().SaveFileName(proposal, filter)
                                         : widgets::AskExportFile(DataHost().Window, {{"JPEG File", ".jpg"}}, proposal);
  if (file.isEmpty()) return;
  // Adds the ending only where there is none: "Sales" becomes "Sales.jpg", while "Sales.png" is
  // kept.
  if (QFileInfo(file).suffix().isEmpty()) file += ".jpg";
  data::WriteImageFile(image, file);
}

// Zoom always counts as handled, whereas Print passes on whether printing took place. Other
// commands go to the base class.
bool TIntMapChart::DesignCommand(IDesignHost& iHost, const QString& iCommand) {
  if (iCommand == "Print") return PrintMapChart(true);
  if (iCommand == "Zoom") {
    OpenZoom();
    return true;
  }
  return TValueComponent::DesignCommand(iHost, iCommand);
}

// ---- setters ----

bool TIntMapChart::SetValue(const QString& iName, const QVariant& iValue) {
  // Values being read are taken as they are, without trimming or limits and without starting a
  // query. The steps below therefore apply only to later changes, where a MaxRecords of -5 becomes
  // 0.
  if (Loading()) return TQueryComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  if (iName == "Table" || iName == "Subtable" || iName == "Reference") v = v.toString().trimmed();
  if (iName == "BorderWidth") v = std::clamp(v.toDouble(), 0.0, 10.0);
  if (iName == "MaxRecords") v = std::max(0, v.toInt());
  // Connect and Disconnect store Active themselves, so it does not go on to the base setter. True
  // is returned whether or not the query succeeded.
  if (iName == "Active") {
    if (v.toBool() && !FActive) Connect();
    if (!v.toBool() && FActive) Disconnect();
    return true;
  }
  if (iName == "Values") v = NormalisedValues(v.toList());
  return TQueryComponent::SetValue(iName, v);
}

// A new table or reference disconnects the chart, and the listed properties lead to CheckConnect.
// Everything else, such as Template, Labels or a threshold colour, needs only the redraw at the
// end, which works from the result already held.
void TIntMapChart::AfterSet(const QString& iName, const QVariant&) {
  static const QStringList request{"Subtable",     "ReferenceFormat", "GroupsToFilters", "Nulls",   "Threads",
                                   "VisualScript", "MaxRecords",      "Values",          "Filters", "ColorRanges"};
  if (iName == "Table" || iName == "Reference")
    Disconnect();
  else if (request.contains(iName))
    CheckConnect();
  UpdateMapChart();
}

bool TIntMapChart::GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const {
  return GroupsFindFilter(iGroups, iFilter);
}

bool TIntMapChart::GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const {
  return GroupsDeleteFilter(ioGroups, iFilter);
}

// ---- the designer ----

void TIntMapChart::Init(IDesignHost&) {
  // Starting values for a newly placed chart: it fills its parent on a white ground, with both
  // thresholds at 0.
  Store("Align", "alClient");
  Store("Color", Argb(0xFFFFFFFFu));
  Store("GreaterValue", 0.0);
  Store("LessValue", 0.0);
}

// Leads through table, reference, value field and template picture. Each of the first three
// windows can end the sequence by returning false, and what was stored up to then remains; the
// answer of the last window makes no difference.
void TIntMapChart::AfterDrop(IDesignHost& iHost, bool iData) {
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  TFrame* frame = Frame();
  // Filters are added only to an empty list, and only when a frame and a database connection
  // exist. The step needs the table chosen in the first window.
  if (iData && frame && DataHost().Runner && DataHost().Connection && Value("Filters").toList().isEmpty()) {
    const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
    Store("Filters", inspector::AddTableFilters(lookup, *frame, Value("Filters").toList(), Table()));
  }
  if (!iHost.OpenEditorWindow("TEditorTableDimensionReferenceForm", *this)) return;
  if (!iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this)) return;
  iHost.OpenEditorWindow("TEditorMapChartForm.Image", *this);
}

bool TIntMapChart::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorMapChartForm", *this);
}

bool TIntMapChart::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "Subtable", "Table"}.contains(iSource.NodeKind);
  // The class pointer is tested first, as a drop may carry none.
  if (iSource.Kind == dkComponent) return iSource.Class && iSource.Class->Filter;
  return false;
}

bool TIntMapChart::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOO) {
  bool done = false;
  // A dimension field becomes the reference; the rest as the value's.
  if (iKind == "Dimension") {
    // Compared without case and outer spaces. Dropping the current reference again changes
    // nothing, and so does not disconnect the chart, but still counts as done.
    if (iName.trimmed().toUpper() != Value("Reference").toString().trimmed().toUpper()) {
      TEditScope edit(*this);
      SetValue("Reference", iName);
      MarkModified();
    }
    done = true;
  } else if (iKind != "File") {
    done = TValueComponent::DropNode(iKind, iName, iOwner, iOO);
  }
  // Called for every drop, including one that was not accepted.
  if (DataHost().CheckRefresh) DataHost().CheckRefresh(this);
  return done;
}

// ---- the view ----

TMapChartView::TMapChartView(TIntMapChart& iChart, QWidget* iParent) : QWidget(iParent), FChart(&iChart) {
  setObjectName(iChart.Name());
  // Gives the chart the widget that OpenZoom passes on. If several views are made, the last one is
  // used.
  iChart.ShownWidget = this;
  // QWidget::update has several overloads, and qOverload picks the one without arguments to match
  // the signal.
  connect(&iChart, &TIntMapChart::ViewChanged, this, qOverload<>(&QWidget::update));
}

// The largest rectangle of the picture's proportions, centred in the widget: 400 x 200 shown in
// 300 x 300 gives 300 x 150, starting 75 from the top.
QRect TMapChartView::PictureRect() const {
  if (!FChart) return {};
  const QImage& picture = FChart->Picture();
  if (picture.isNull()) return {};
  const QSize shown = picture.size().scaled(rect().size(), Qt::KeepAspectRatio);
  return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

// Ground, picture and border are painted in this order, so the border stays visible where the
// picture reaches the edge.
void TMapChartView::paintEvent(QPaintEvent*) {
  if (!FChart) return;
  QPainter p(this);
  const std::uint32_t ground = ColorOf(*FChart, "Color");
  if (ground != kUnset) p.fillRect(rect(), QColor::fromRgba(ground));
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(PictureRect(), FChart->Picture());
  const double border = FChart->Value("BorderWidth").toDouble();
  if (border > 0) components::DrawBorder(p, rect(), QColor::fromRgba(ColorOf(*FChart, "BorderColor")), border);
}

void TMapChartView::mousePressEvent(QMouseEvent* iEvent) {
  QWidget::mousePressEvent(iEvent);
  // A tap opens the zoom only on a phone, in run mode and with ZoomOnClick set.
  if (FChart && !IsDesignMode() && DataHost().Phone && FChart->Value("ZoomOnClick").toBool() &&
      iEvent->button() == Qt::LeftButton)
    FChart->OpenZoom();
}

// Lists each area with its fill colour as text with alpha first, so 0xFF00B050 becomes "#FF00B050"
// and an area without a colour "#00000000". Once the chart is gone the list is empty.
QJsonObject TMapChartView::ShownData() const {
  QJsonArray areas;
  if (FChart)
    for (const TIntMapChart::TShownArea& a : FChart->ShownAreas())
      areas.append(QJsonObject{{"item", a.Item},
                               {"x", a.X},
                               {"y", a.Y},
                               {"color", QColor::fromRgba(a.Color).name(QColor::HexArgb).toUpper()}});
  return {{"areas", areas}};
}

namespace {
// A component that is no map chart gets an empty widget, so the caller has a view to place in
// either case.
QWidget* MakeMapChartView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* chart = qobject_cast<TIntMapChart*>(&iComponent);
  QWidget* w = chart ? static_cast<QWidget*>(new TMapChartView(*chart, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}
}  // namespace

// Completes the catalogue's class with properties, factory and view. An inspector list from the
// catalogue takes precedence over the default. The final call moves the class away, so it has to
// stay last.
widgets::TKindDescriptor MapChartKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prPresenter, "TIntMapChart");
  c.IntOptions = kMapChartIntOptions;
  c.Properties = MapChartProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntMapChart(cls, p); };
  c.Palette.FollowUp = "AfterDropData";
  if (c.InspectorList.isEmpty()) c.InspectorList = PresenterListColumn("TIntMapChart");
  return widgets::ProgramRow(iTable, widgets::prPresenter, std::move(c), MakeMapChartView);
}

}  // namespace zelq::presenter
