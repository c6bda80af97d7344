/*
 * Draws a chart by filling the areas of a template picture with colours worked out from the values
 * of server records. A request leaves the fields it asked for in FFields, and UpdateMapChart needs
 * them to find the value column in the reply. It then draws FPicture and fills FFills, which the
 * widget, zoom, export, print and area colours read without asking the server again. A property
 * change is sorted by AfterSet into a redraw from loaded records, a mere repaint, or the base
 * class's own handling. The last function joins class, properties and view into one entry for the
 * program's table of kinds.
 */
#include "MapChart.h"

#include <QApplication>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>

#include "Groups/Groups.h"
#include "Image/Image.h"
#include "Image/ZoomForm.h"
#include "Shared/Shared.h"
#include "Value/ValueItems.h"
#include "zelq/client/Colors.h"
#include "zelq/client/MapChartLines.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using namespace zelq::model;
using components::mpStudio;

// The adjacent literals form one text, so each piece except the last has to end with a comma, or
// two options would run together.
const char* const kMapChartIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,"
    "ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioObject,ioObjectPrint,ioObjectExport,ioObjectZoom,"
    "ioOverview";

namespace {

// The order is that of TMapChartLabel: Look() casts the position in this list to the enum, so
// mlCaption must stay at 2.
const QStringList kLabelNames{"mlNone", "mlValue", "mlCaption", "mlValueCaption", "mlCaptionValue"};

TPropertyInfo Color(const QString& iName, qlonglong iDefault) {
  return Typed(IntegerProperty(iName, iDefault), "TColor");
}

// Names, kinds and defaults of everything the chart stores. The other methods fetch the values by
// these texts, so a renamed property must be changed in Look, Reconnects and AfterSet as well.
std::vector<TPropertyInfo> MapChartProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, false));
  TPropertyInfo groups = components::GroupsProperty();
  groups.ItemClass = "TIntGroupItem";
  TPropertyInfo values = CollectionProperty("Values", components::ValueItemProperties(components::vpStudio, groups));
  values.ItemClass = "TIntValueItem";
  values.TypeName = "TIntValueCollection";
  TPropertyInfo x = IntegerProperty("X"), y = IntegerProperty("Y");
  // 0 is a real coordinate, so X and Y are written even when they equal the default.
  x.Stored = y.Stored = srAlways;
  TPropertyInfo areas = CollectionProperty("Areas", {StringProperty("Item"), x, y});
  areas.ItemClass = "TIntMapChartArea";
  areas.TypeName = "TIntMapChartCollection";
  TPropertyInfo ranges = CollectionProperty(
      "ColorRanges", {FloatProperty("Min"), FloatProperty("Max"), Color("Color", client::kColorDefault)});
  // A range without a colour has kColorDefault; Look() falls back to the same constant when the
  // key is missing from the item.
  ranges.ItemClass = "TIntColorRange";
  ranges.TypeName = "TIntColorRangeCollection";
  TPropertyInfo picture;
  picture.Name = "Template";
  picture.Kind = pkBinary;
  picture.Default = QByteArray();
  Append(p, {BoolProperty("Properties.Center", true),
             components::StudioBorderStyleProperty(),
             TDataView::Property("Active"),
             TDataView::Property("Table"),
             TDataView::Property("Subtable"),
             StringProperty("Reference"),
             StringProperty("ReferenceFormat"),
             Typed(StringProperty("Value"), "string"),
             Typed(IdentProperty("Labels", "mlNone", kLabelNames), "TMapChartLabel"),
             values,
             TDataView::Property("Filters"),
             TDataView::Property("GroupsToFilters"),
             TDataView::Property("Nulls"),
             TDataView::Property("Threads"),
             areas,
             TDataView::Property("VisualScript"),
             IntegerProperty("MaxRecords", 5000),
             TDataView::Property("CommandText"),
             TDataView::Property("CommandStatistic"),
             TDataView::Property("LoadSaveSettings"),
             Typed(picture, "TBitmap"),
             Typed(StringProperty("Font.Name"), "TFontName"),
             IntegerProperty("Font.Size"),
             Typed(SetProperty("Font.Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}), "TFontStyles"),
             Color("Font.Color", client::kColorDefault),
             Color("EmptyColor", 8421504),
             Color("DefaultColor", 49663),
             Color("GreaterColor", 5287936),
             FloatProperty("GreaterValue"),
             Color("LessColor", 192),
             FloatProperty("LessValue"),
             ranges,
             StringProperty("Printer"),
             TDataView::Property("PrinterCaption"),
             StringsProperty("Help"),
             components::StudioBorderProperty()});
  return p;
}

QVariantMap Area(const QString& iItem, int iX, int iY) { return {{"Item", iItem}, {"X", iX}, {"Y", iY}}; }

}  // namespace

// Gives a null image on any failure. The size is taken from the header before decoding, so an
// oversized picture is refused without being unpacked. A format that cannot tell its size reports
// -1 by -1, passes this check and is left to the allocation limit.
QImage ReadTemplateFile(const QString& iFile) {
  QImageReader reader(iFile);
  // Lets the content decide the format, so a picture with the wrong suffix still loads.
  reader.setDecideFormatFromContent(true);
  // The limit is static in Qt: it holds for every QImageReader of the program from here on, not
  // only for this one.
  QImageReader::setAllocationLimit(components::kMaxPictureMegabytes);
  const QSize size = reader.size();
  if (size.width() > components::kMaxPictureSide || size.height() > components::kMaxPictureSide) return {};
  QImage image;
  if (!reader.read(&image)) return {};
  return image;
}

TIntMapChart::TIntMapChart(const TComponentClass& iClass, QObject* iParent)
    : TValueComponent(iClass, iParent, components::vpStudio), FPicture(components::MissingImagePicture()) {}

// ---- the template ----

QImage TIntMapChart::TemplateImage() const {
  // Decodes only when needed, as drawing and every AreaColor call come through here.
  // FTemplateBytes remembers which bytes FTemplate was made from. Bytes that gave no image are
  // tried again at each call, because FTemplate stays null.
  const QByteArray bytes = Value("Template").toByteArray();
  if (bytes.isEmpty()) {
    FTemplateBytes.clear();
    FTemplate = QImage();
  } else if (bytes != FTemplateBytes || FTemplate.isNull()) {
    FTemplateBytes = bytes;
    QString error;
    components::DecodePicture(bytes, FTemplate, error);
    // A template written elsewhere may not be prepared; the rule is idempotent.
    components::CheckTemplate(FTemplate);
  }
  return FTemplate;
}

bool TIntMapChart::LoadTemplate(const QString& iFile) {
  QImage image = ReadTemplateFile(iFile);
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
    ShowInfo("Error loading file.");
    return false;
  }
  // Prepares the picture before it is stored, so the property holds the prepared form and not the
  // file as read.
  components::CheckTemplate(image);
  {
    // The inner block ends the edit before UpdateMapChart draws, so the redraw is not part of it.
    TEditScope edit(*this);
    Store("Template", components::EncodePicture(image));
    MarkModified();
  }
  UpdateMapChart();
  return true;
}

// Gathers only what follows from the properties. Divisor and Format depend on the chosen value
// column, so UpdateMapChart adds them afterwards.
components::TMapChartLook TIntMapChart::Look() const {
  // Colours are stored as signed numbers and wrap to 32 bits here: -1 becomes 4294967295.
  const auto color = [this](const char* iName) { return std::uint32_t(Value(iName).toLongLong()); };
  components::TMapChartLook look;
  look.Colors.EmptyColor = color("EmptyColor");
  look.Colors.DefaultColor = color("DefaultColor");
  look.Colors.GreaterColor = color("GreaterColor");
  look.Colors.LessColor = color("LessColor");
  look.Colors.GreaterValue = Value("GreaterValue").toDouble();
  look.Colors.LessValue = Value("LessValue").toDouble();
  for (const QVariant& v : Value("ColorRanges").toList()) {
    const QVariantMap r = v.toMap();
    look.Colors.Ranges.push_back(
        {r.value("Min").toDouble(), r.value("Max").toDouble(),
         std::uint32_t(r.contains("Color") ? r.value("Color").toLongLong() : qlonglong(client::kColorDefault))});
  }
  // An unknown name gives -1 and is treated as mlNone; mlValueCaption gives 3.
  const int labels = kLabelNames.indexOf(Value("Labels").toString());
  look.Labels = components::TMapChartLabel(labels < 0 ? 0 : labels);
  look.Font = components::FontOf(*this, QApplication::font());
  look.TextColor = StudioColor(std::uint32_t(Value("Font.Color").toLongLong()), Qt::black);
  return look;
}

// Redraws from the records already loaded and never sends a request, so it may be called after any
// change of looks. It ends with ViewChanged on both paths.
void TIntMapChart::UpdateMapChart() {
  if (!IsActive()) {
    // Without records there must be neither fills nor an old picture, or the view would go on
    // showing values of a closed connection.
    FFills.clear();
    FPicture = components::MissingImagePicture();
    emit ViewChanged();
    return;
  }
  const QImage templ = TemplateImage();
  const std::vector<client::TBinding> items = components::ValueBindings(Values(), this);
  // Looks up the column named by Value among the items, using the fields of the last request.
  // FFields and Result() must therefore belong to the same request, or the wrong column would be
  // drawn.
  const client::TMapChartColumn column =
      client::MapChartColumn(Value("Value").toString().toStdString(), items, FFields, false);
  const client::TMapChartReply reply = client::MapChartReply(Result().get(), column.Field);
  components::TMapChartRecords records;
  // Only a field above 0 counts as a value column. Without one the references are still passed on,
  // so the drawing can tell a missing column from missing records.
  records.HasColumn = column.Field > 0;
  records.References.reserve(reply.References.size());
  for (const std::string& r : reply.References) records.References.push_back(QString::fromStdString(r));
  records.Values = reply.Values;
  components::TMapChartLook look = Look();
  look.Colors.Divisor = client::DivisionDivisor(column.Division);
  const QLocale locale;
  const std::string format = column.Format;
  // Only the first character of each separator is used. Both are read once and captured by value,
  // so the formatter does not depend on these locals.
  const char32_t decimal = locale.decimalPoint().front().unicode(), group = locale.groupSeparator().front().unicode();
  look.Format = [format, decimal, group](double v) {
    return QString::fromStdString(client::FormatFloat(format, v, decimal, group));
  };
  // The call also fills FFills, which AreaColor reads, so picture and fills always come from the
  // same drawing.
  FPicture = components::DrawMapChart(templ, AreaList(), records, look, mpStudio, &FFills);
  emit ViewChanged();
}

// The colour last drawn at an area's point, or nothing when the chart is inactive, the point lies
// outside the template or its region got no fill. In a template 100 wide, X may be 0 to 99; the
// check has to come before the key is taken from the picture.
std::optional<QColor> TIntMapChart::AreaColor(const components::TMapChartArea& iArea) const {
  const QImage templ = TemplateImage();
  if (!IsActive() || iArea.X < 0 || iArea.Y < 0 || iArea.X >= templ.width() || iArea.Y >= templ.height())
    return std::nullopt;
  // The key must be built with the same mode as in DrawMapChart, or no fill would be found.
  const auto it = FFills.constFind(components::TemplateKey(templ, iArea.X, iArea.Y, mpStudio));
  if (it == FFills.constEnd()) return std::nullopt;
  return StudioColor(*it, Qt::black);
}

// ---- the areas ----

std::vector<components::TMapChartArea> TIntMapChart::AreaList() const {
  std::vector<components::TMapChartArea> list;
  for (const QVariant& v : Value("Areas").toList()) {
    const QVariantMap a = v.toMap();
    list.push_back({a.value("Item").toString(), int(a.value("X").toLongLong()), int(a.value("Y").toLongLong())});
  }
  return list;
}

// Compares without regard to case and gives the first match, or -1. The position counts within the
// stored Areas list, so it is valid only until that list changes.
int TIntMapChart::FindItem(const QString& iItem) const {
  const QVariantList areas = Value("Areas").toList();
  for (int i = 0; i < areas.size(); ++i)
    if (areas[i].toMap().value("Item").toString().compare(iItem, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The common end of adding, moving and deleting an area: one edit, then a redraw after the edit
// has closed.
void TIntMapChart::StoreAreas(const QVariantList& iAreas) {
  {
    TEditScope edit(*this);
    Store("Areas", iAreas);
    MarkModified();
  }
  UpdateMapChart();
}

// Keeps one area per item. Adding "bern" when "Bern" exists moves that area and keeps its
// spelling.
void TIntMapChart::AddEditItem(const QString& iItem, int iX, int iY) {
  QVariantList areas = Value("Areas").toList();
  const int i = FindItem(iItem);
  if (i >= 0) {
    QVariantMap a = areas[i].toMap();
    // The same point again changes nothing, so the document is not marked as modified and nothing
    // is redrawn.
    if (a.value("X").toLongLong() == iX && a.value("Y").toLongLong() == iY) return;
    a.insert("X", iX);
    a.insert("Y", iY);
    areas[i] = a;
  } else {
    areas << Area(iItem, iX, iY);
  }
  StoreAreas(areas);
}

void TIntMapChart::DeleteItem(const QString& iItem) {
  const int i = FindItem(iItem);
  if (i < 0) return;
  QVariantList areas = Value("Areas").toList();
  areas.removeAt(i);
  StoreAreas(areas);
}

// Drops the areas whose item is not in the list, ignoring case; an empty list drops them all.
// Unlike StoreAreas it does not call UpdateMapChart itself.
void TIntMapChart::CheckItems(const QStringList& iItems) {
  QVariantList areas = Value("Areas").toList();
  const qsizetype before = areas.size();
  // Goes from the end so that a removal does not shift positions still to be visited.
  for (qsizetype i = areas.size() - 1; i >= 0; --i)
    if (!iItems.contains(areas[i].toMap().value("Item").toString(), Qt::CaseInsensitive)) areas.removeAt(i);
  // Entries are only removed here, so an equal size means an unchanged list and no edit.
  if (areas.size() == before) return;
  TEditScope edit(*this);
  Store("Areas", areas);
  MarkModified();
}

// ---- colour ranges ----

int TIntMapChart::AddRange() {
  // Stays -1 unless the change function runs. With two ranges present the new one gets position 2,
  // which is what the caller receives.
  int added = -1;
  ChangeList("ColorRanges", [&added](QVariantList& ioRanges) {
    ioRanges << QVariantMap{{"Min", 0.0}, {"Max", 0.0}, {"Color", qlonglong(client::kColorDefault)}};
    added = int(ioRanges.size()) - 1;
    return true;
  });
  return added;
}

void TIntMapChart::DeleteRange(int iIndex) {
  ChangeList("ColorRanges", [iIndex](QVariantList& ioRanges) {
    // Returning false tells ChangeList that nothing was changed.
    if (iIndex < 0 || iIndex >= ioRanges.size()) return false;
    ioRanges.removeAt(iIndex);
    return true;
  });
}

// iTo is the position the range has after the move: moving 0 to 2 in A, B, C gives B, C, A. Equal
// or invalid positions change nothing and return false.
bool TIntMapChart::MoveRange(int iFrom, int iTo) {
  return ChangeList("ColorRanges", [iFrom, iTo](QVariantList& ioRanges) {
    if (iFrom < 0 || iFrom >= ioRanges.size() || iTo < 0 || iTo >= ioRanges.size() || iFrom == iTo) return false;
    ioRanges.move(iFrom, iTo);
    return true;
  });
}

// Value holds the caption of an item, not its position. Setting it goes through AfterSet, which
// redraws from the loaded records, so switching between values needs no request.
bool TIntMapChart::ActivateValue(int iIndex) {
  const QVariantList items = Values();
  if (iIndex < 0 || iIndex >= items.size()) return false;
  TEditScope edit(*this);
  SetValue("Value", items[iIndex].toMap().value("FieldCaption").toString());
  MarkModified();
  return true;
}

// ---- requests ----

bool TIntMapChart::CanConnect() {
  // The table is checked before the dimension, so with both blank only the first message appears.
  // A chart without value items is refused with no message.
  if (Table().trimmed().isEmpty()) {
    ShowInfo("No table.");
    return false;
  }
  if (Reference().trimmed().isEmpty()) {
    ShowInfo("No dimension.");
    return false;
  }
  return !Values().isEmpty();
}

std::vector<std::string> TIntMapChart::RequestLines() {
  client::TMapChartRequest r = client::MapChartRequestLines(RecordsHead(), Reference().toStdString(),
                                                            Value("ReferenceFormat").toString().toStdString(),
                                                            components::ValueBindings(Values(), this));
  // Keeps the fields together with the lines built from them, because UpdateMapChart needs them to
  // read the reply.
  FFields = r.Fields;
  return r.Lines;
}

// The base class goes first: UpdateMapChart chooses its picture by IsActive() and would otherwise
// draw the old records once more.
void TIntMapChart::Disconnect() {
  if (!IsActive()) return;
  TDataView::Disconnect();
  UpdateMapChart();
}

// The properties whose change concerns the request. AfterSet neither redraws nor repaints for them
// itself, so a name added here should not also be in its redraw list.
bool TIntMapChart::Reconnects(const QString& iName) const {
  return iName == "Subtable" || iName == "ReferenceFormat" || iName == "Filters" || iName == "GroupsToFilters" ||
         iName == "Nulls" || iName == "Threads" || iName == "VisualScript" || iName == "Values" ||
         iName == "MaxRecords" || iName == "ColorRanges";
}

bool TIntMapChart::SetValue(const QString& iName, const QVariant& iValue) {
  // While a document is being read the items are taken as they stand; otherwise they are
  // normalised before they are stored.
  if (!Reading() && iName == "Values") return TDataView::SetValue(iName, NormalisedValues(iValue.toList()));
  // Trimmed before storing, so that AfterSet compares clean names: " City " over "City" counts as
  // no change and keeps the areas.
  if (iName == "Reference") return TDataView::SetValue(iName, iValue.toString().trimmed());
  return TDataView::SetValue(iName, iValue);
}

void TIntMapChart::AfterSet(const QString& iName, const QVariant& iOld) {
  TDataView::AfterSet(iName, iOld);
  if (iName == "Reference") {
    // Setting the same dimension again must stop here, as the lines below would throw away all its
    // areas.
    if (iOld.toString() == Reference()) return;
    Disconnect();
    // The areas name items of the old dimension, so they go with it. The redraw below is still
    // needed, as Disconnect draws nothing on an inactive chart and runs before the areas are
    // cleared.
    if (!Value("Areas").toList().isEmpty()) Store("Areas", QVariantList());
    UpdateMapChart();
    return;
  }
  // These change only how the loaded records are drawn. Value belongs here because all value items
  // are in the reply already.
  static const QStringList redraw{"Value",        "Labels",    "EmptyColor", "DefaultColor", "GreaterColor",
                                  "GreaterValue", "LessColor", "LessValue",  "Areas",        "Template",
                                  "Font.Name",    "Font.Size", "Font.Style", "Font.Color"};
  // Labels leads to a redraw, and Properties.Center only to a repaint of the finished picture.
  // Nulls, Active and Table cause neither here, as TDataView::AfterSet has already been called for
  // them.
  if (redraw.contains(iName))
    UpdateMapChart();
  else if (!Reconnects(iName) && iName != "Active" && iName != "Table")
    emit ViewChanged();
}

// ---- direct values ----

client::TValue TIntMapChart::DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                                         bool iUseName) const {
  std::vector<std::string> filters;
  for (const QString& f : iFilters) filters.push_back(f.toStdString());
  return client::DirectMapChartValue(ActiveTable(), iKind, iField.trimmed().toStdString(), filters, iUseName);
}

QStringList TIntMapChart::DirectFields(const QStringList& iKinds) const {
  QStringList list;
  // An empty list of kinds stands for all of them. The dimension comes first, before the captions
  // of the values.
  if (iKinds.isEmpty() || iKinds.contains("fkDimension")) list << Reference();
  list << components::ValueCaptions(Values(), iKinds);
  return list;
}

// ---- settings ----

// "MapChart_" name "_" table "_Value_" uid.
void TIntMapChart::SaveSettings(client::TIniStore& ioStore) const {
  // LoadSettings must build exactly the same section names. Chart1 over Sales gives
  // "MapChart_Chart1_Sales_Value_" and the item's UID, so a renamed chart or another table no
  // longer finds earlier settings.
  const QString head = "MapChart_" + Name() + "_" + Table() + "_Value_";
  SaveItemSettings(ioStore, [&](const QString& iUID) { return (head + iUID).toStdString(); });
}

void TIntMapChart::LoadSettings(const client::TIniStore& iStore) {
  const QString head = "MapChart_" + Name() + "_" + Table() + "_Value_";
  LoadItemSettings(iStore, [&](const QString& iUID) { return (head + iUID).toStdString(); });
}

// ---- the designer ----

void TIntMapChart::Init(IDesignHost&) {
  Store("Align", "alClient");
  Store("Properties.Center", true);
  Store("Style.BorderStyle", "ebsSingle");
  Store("GreaterValue", 0.0);
  Store("LessValue", 0.0);
}

// Leads through the windows one by one; a cancelled one ends the chain, and what was set before it
// stays.
void TIntMapChart::AfterDrop(IDesignHost& iHost, bool iData) {
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  TFrame* frame = Frame();
  // Stands after the first window because the filters are looked up for the table chosen there. It
  // is skipped without a frame, a runner or a connection.
  if (iData && frame && DataHost().Runner && DataHost().Connection)
    frame->SetProperty(
        *this, "Filters",
        inspector::AddTableFilters({*DataHost().Runner, *DataHost().Connection, inspector::hpStudioRules}, *frame,
                                   Value("Filters").toList(), Table()));
  if (!iHost.OpenEditorWindow("TEditorTableDimensionReferenceForm", *this)) return;
  if (!iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this)) return;
  // Set before the editor opens and taken back when it does not, so that it cannot carry over to a
  // later opening.
  FImagePageFirst = true;
  if (!OpenEditor(iHost)) FImagePageFirst = false;
}

bool TIntMapChart::OpenEditor(IDesignHost& iHost) {
  TFrame* f = Frame();
  // The checks run from left to right, so no window opens outside design mode or on a locked
  // frame. A chart without a frame counts as unlocked.
  return iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorMapChartForm", *this);
}

bool TIntMapChart::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "Subtable", "Table"}.contains(iSource.NodeKind);
  // A component is accepted through its class options, and the class is tested first as a source
  // may have none.
  if (iSource.Kind == dkComponent) return iSource.Class && iSource.Class->IntOptions.contains("ioDropToMapChart");
  return false;
}

void TIntMapChart::OpenZoom() {
  components::TWinZoomForm zoom(QApplication::activeWindow());
  // Shows the picture as last drawn; an inactive chart shows the placeholder.
  zoom.LoadZoom(FPicture, Name());
  zoom.exec();
}

void TIntMapChart::ExportWithDialog() { components::ExportPicture(FPicture, Name()); }

// iDialog does not ask for a file; it only decides whether a failure is shown to the user. The
// result is true only when the file was written.
bool TIntMapChart::Export(bool iDialog, const QString& iFile) {
  const data::TExportStatus status = components::WritePictureFile(FPicture, iFile);
  if (iDialog)
    widgets::ShowExportFailure(status, iFile, [](const QString& iMessage) { model::ShowDataMessage(iMessage); });
  return status == data::esWritten;
}

namespace {
// Holds its own picture, caption and filter lines, so the pages do not reach back to the chart
// while they are printed.
class TMapChartPages : public widgets::TPicturePageSource {
public:
  TMapChartPages(QImage iPicture, QString iCaption, QStringList iFilters)
      : TPicturePageSource(std::move(iPicture)), FCaption(std::move(iCaption)), FFilters(std::move(iFilters)) {}
  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilters; }

private:
  QString FCaption;
  QStringList FFilters;
};
}  // namespace

std::unique_ptr<widgets::IPageSource> TIntMapChart::PrintPages() {
  return std::make_unique<TMapChartPages>(FPicture, Value("PrinterCaption").toString(),
                                          PrintFilterLines(this, model::FilterNames(Value("Filters").toList())));
}

// ---- the view ----

TMapChartWidget::TMapChartWidget(TIntMapChart& iChart, QWidget* iParent) : QWidget(iParent), FChart(&iChart) {
  setObjectName(iChart.Name());
  // update() only schedules a paint, and Qt merges several into one, so repeated ViewChanged
  // signals cost little. The overload has to be picked because update() also takes areas.
  connect(&iChart, &TIntMapChart::ViewChanged, this, qOverload<>(&QWidget::update));
}

QRect TMapChartWidget::PictureRect() const {
  if (!FChart) return {};
  const QSize size = FChart->Picture().size();
  if (!FChart->Value("Properties.Center").toBool()) return QRect(QPoint(0, 0), size);
  // The picture keeps its size and is never scaled. One 400 wide in a widget of 300 starts at -50,
  // so both sides are cut equally.
  return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void TMapChartWidget::paintEvent(QPaintEvent*) {
  if (!FChart) return;
  QPainter p(this);
  p.drawImage(PictureRect().topLeft(), FChart->Picture());
  if (FChart->Value("Style.BorderStyle").toString() != "ebsNone") {
    p.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom lines just beyond the rectangle, so it is made
    // smaller by one to keep them inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

QJsonObject TMapChartWidget::ShownData() const {
  QJsonArray areas;
  if (FChart) {
    for (const components::TMapChartArea& a : FChart->AreaList()) {
      const std::optional<QColor> color = FChart->AreaColor(a);
      // An area without a fill has an empty colour text, so a reader can tell it from one that is
      // drawn black.
      areas.append(QJsonObject{{"item", a.Item}, {"x", a.X}, {"y", a.Y}, {"color", color ? color->name() : QString()}});
    }
  }
  return {{"areas", areas}};
}

namespace {
QWidget* MakeMapChartView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* chart = qobject_cast<TIntMapChart*>(&iComponent);
  // A component of another class gets a plain widget, so the common settings below always have
  // something to apply to. The cast gives both branches one pointer type.
  QWidget* w = chart ? static_cast<QWidget*>(new TMapChartWidget(*chart, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}
}  // namespace

widgets::TKindDescriptor MapChartKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntMapChart");
  c.IntOptions = kMapChartIntOptions;
  c.Properties = MapChartProperties();
  // The object is handed out as a plain pointer; its QObject parent is what deletes it.
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntMapChart(cls, p); };
  c.SettingsHolder = true;
  c.Palette.FollowUp = "AfterDropData";
  // Fills the list only when the catalogue gave none. It has to happen before the class is moved
  // into the row below.
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntMapChart");
  return widgets::ProgramRow(iTable, widgets::prStudio, std::move(c), MakeMapChartView);
}

}  // namespace zelq::studio
