/*
 * Defines a studio component that displays one value with an optional arrow, along with its
 * property list, its widget and the row that registers the kind. Property writes go through
 * SetValue and then AfterSet, which either recomputes the shown result or just asks for a repaint.
 * The widget keeps no copy of the result: it reads Shown() from the component whenever it paints,
 * so both views of the state stay in step. ValueKind ties the parts together by supplying the
 * factory for the component and the function that makes its view.
 */
#include "Value.h"

#include <QJsonObject>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include "Button/Button.h"
#include "Button/ButtonActions.h"
#include "Groups/Groups.h"
#include "Shared/Shared.h"
#include "Value/ValueItems.h"
#include "zelq/client/DirectValue.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"

namespace zelq::studio {

using namespace zelq::model;

// Has no "ioDropToValue" entry, the option AcceptsDrop looks for, so one value component cannot be
// dropped onto another.
const char* const kValueIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,"
    "ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioOverview";

namespace {

constexpr qlonglong kDefaultColor = 536870912;

TPropertyInfo Color(const QString& iName, qlonglong iDefault = kDefaultColor) {
  return Typed(IntegerProperty(iName, iDefault), "TColor");
}
TPropertyInfo Ident(const QString& iName, const QString& iDefault, const QStringList& iValues, const QString& iType) {
  return Typed(IdentProperty(iName, iDefault, iValues), iType);
}

// Starts from the shared component and control vocabularies and appends this kind's own entries.
// The groups property is completed first because it is passed into the item properties of
// "Values".
std::vector<TPropertyInfo> ValueProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, false));
  TPropertyInfo groups = components::GroupsProperty();
  groups.ItemClass = "TIntGroupItem";
  TPropertyInfo values = CollectionProperty("Values", components::ValueItemProperties(components::vpStudio, groups));
  values.ItemClass = "TIntValueItem";
  values.TypeName = "TIntValueCollection";
  Append(p, {Ident("BorderStyle", "bsSingle", {"bsNone", "bsSingle"}, "TcxControlBorderStyle"),
             Ident("Action", "baNone", components::ActionNames(widgets::prStudio), "TButtonAction"),
             StringProperty("Parameter1"),
             StringProperty("Parameter2"),
             TDataView::Property("Active"),
             TDataView::Property("Table"),
             TDataView::Property("Subtable"),
             StringProperty("Header"),
             Ident("Alignment", "taCenter", {"taLeftJustify", "taRightJustify", "taCenter"}, "TAlignment"),
             BoolProperty("Border", true),
             Typed(StringProperty("Font.Name"), "TFontName"),
             IntegerProperty("Font.Size"),
             Typed(SetProperty("Font.Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}), "TFontStyles"),
             Color("Font.Color"),
             Color("ArrowColor", 49663),
             Ident("ArrowPosition", "apNone", ArrowPositionNames(), "TArrowPosition"),
             Ident("ArrowSize", "as32", ArrowSizeNames(), "TArrowSize"),
             Color("TextColor"),
             BoolProperty("Transparent", true),
             Ident("GreaterArrow", "arUp", ArrowNames(), "TArrow"),
             Color("GreaterArrowColor", 5287936),
             Color("GreaterTextColor"),
             FloatProperty("GreaterValue"),
             Ident("LessArrow", "arDown", ArrowNames(), "TArrow"),
             Color("LessArrowColor", 192),
             Color("LessTextColor"),
             FloatProperty("LessValue"),
             Typed(StringProperty("Value"), "string"),
             Typed(StringProperty("ColorValue"), "string"),
             values,
             TDataView::Property("Filters"),
             TDataView::Property("GroupsToFilters"),
             TDataView::Property("Threads"),
             TDataView::Property("VisualScript"),
             StringsProperty("Help"),
             TDataView::Property("LoadSaveSettings"),
             TDataView::Property("CommandText"),
             TDataView::Property("CommandStatistic")});
  return p;
}

}  // namespace

TIntValue::TIntValue(const TComponentClass& iClass, QObject* iParent)
    : TValueComponent(iClass, iParent, components::vpStudio) {}

// Gate before connecting. A table name of only blanks counts as missing and is reported to the
// user; an empty "Values" list gives no message but still refreshes the display, so it does not
// keep an outdated result.
bool TIntValue::CanConnect() {
  if (Table().trimmed().isEmpty()) {
    ShowInfo("No table.");
    return false;
  }
  if (Values().isEmpty()) {
    UpdateValue();
    return false;
  }
  return true;
}

std::vector<std::string> TIntValue::RequestLines() {
  client::TValueRequest r = BuildRequest();
  // Keeps the field list that belongs to the lines being returned; both must come from the same
  // BuildRequest call.
  FFields = r.Fields;
  return r.Lines;
}

void TIntValue::Disconnect() {
  if (!IsActive()) return;
  TDataView::Disconnect();
  // Runs after the base class has disconnected, so the display is worked out from the disconnected
  // state.
  UpdateValue();
}

// AfterSet emits no ViewChanged for these names. A new property that alters the request belongs
// here, otherwise it is treated as a plain repaint.
bool TIntValue::Reconnects(const QString& iName) const {
  return iName == "Subtable" || iName == "Filters" || iName == "GroupsToFilters" || iName == "Threads" ||
         iName == "VisualScript" || iName == "Values";
}

bool TIntValue::SetValue(const QString& iName, const QVariant& iValue) {
  // While the component is being read, the list is passed on as given; normalising applies only to
  // later edits. The trimming below applies in both cases, so " 12 " becomes "12".
  if (!Reading() && iName == "Values") return TDataView::SetValue(iName, NormalisedValues(iValue.toList()));
  if (iName == "Value" || iName == "ColorValue") return TDataView::SetValue(iName, iValue.toString().trimmed());
  return TDataView::SetValue(iName, iValue);
}

// Sorts a change into three cases. "LessValue" affects the result and calls UpdateValue; "Border"
// affects only the drawing and emits ViewChanged; "Filters", "Active" and "Table" get nothing
// further here beyond the base class handling.
void TIntValue::AfterSet(const QString& iName, const QVariant& iOld) {
  TDataView::AfterSet(iName, iOld);
  static const QStringList shown{
      "Header",        "Value",     "ColorValue",     "TextColor",         "ArrowColor",
      "ArrowPosition", "ArrowSize", "GreaterArrow",   "GreaterArrowColor", "GreaterTextColor",
      "GreaterValue",  "LessArrow", "LessArrowColor", "LessTextColor",     "LessValue"};
  if (shown.contains(iName))
    UpdateValue();
  else if (!Reconnects(iName) && iName != "Active" && iName != "Table")
    emit ViewChanged();
}

// ---- settings ----

void TIntValue::SaveSettings(client::TIniStore& ioStore) const {
  const std::string name = Name().toStdString(), table = Table().toStdString();
  SaveItemSettings(ioStore,
                   [&](const QString& iUID) { return client::ValueItemSection(name, table, iUID.toStdString()); });
}

// Must build its section from the same name, table and item UID as SaveSettings; changing one side
// alone would make the load look in a different section.
void TIntValue::LoadSettings(const client::TIniStore& iStore) {
  const std::string name = Name().toStdString(), table = Table().toStdString();
  LoadItemSettings(iStore,
                   [&](const QString& iUID) { return client::ValueItemSection(name, table, iUID.toStdString()); });
}

// ---- the designer ----

void TIntValue::Init(IDesignHost&) {
  // The property list gives "Font.Size", "GreaterValue" and "LessValue" no default, so the
  // starting values are set explicitly here.
  Store("Align", "alClient");
  Store("Font.Size", 14);
  Store("GreaterValue", 0.0);
  Store("LessValue", 0.0);
}

// Asks for the table first, and a refusal there ends the sequence. Filters are added only when
// iData is set and a frame, runner and connection all exist. The field window's result is ignored;
// what counts is whether "Values" holds items afterwards.
void TIntValue::AfterDrop(IDesignHost& iHost, bool iData) {
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  TFrame* frame = Frame();
  if (iData && frame && DataHost().Runner && DataHost().Connection)
    frame->SetProperty(
        *this, "Filters",
        inspector::AddTableFilters({*DataHost().Runner, *DataHost().Connection, inspector::hpStudioRules}, *frame,
                                   Value("Filters").toList(), Table()));
  iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
  const QVariantList items = Values();
  if (items.isEmpty()) return;
  // The last item supplies the caption: with items captioned "Net" and "Gross", both Header and
  // Value become "Gross".
  const QString caption = items.last().toMap().value("FieldCaption").toString();
  if (frame) {
    // With a frame, both changes go through it while this edit object is alive; without one, the
    // component is set directly.
    TFrameEdit edit(*frame);
    frame->SetProperty(*this, "Header", caption);
    frame->SetProperty(*this, "Value", caption);
  } else {
    SetValue("Header", caption);
    SetValue("Value", caption);
  }
}

// A component without a frame counts as unlocked. The window call comes last so that it opens only
// when the other conditions hold.
bool TIntValue::OpenEditor(IDesignHost& iHost) {
  TFrame* f = Frame();
  return iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorValueForm", *this);
}

bool TIntValue::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkServerFile) return true;
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "Subtable", "Table"}.contains(iSource.NodeKind);
  if (iSource.Kind == dkComponent) return iSource.Class && iSource.Class->IntOptions.contains("ioDropToValue");
  return false;
}

// ---- the view ----

TValueWidget::TValueWidget(TIntValue& iValue, QWidget* iParent) : QWidget(iParent), FValue(&iValue) {
  setObjectName(iValue.Name());
  connect(&iValue, &TIntValue::ViewChanged, this, qOverload<>(&QWidget::update));
}

QColor TValueWidget::TextColor() const {
  const QColor skin = palette().color(QPalette::Text);
  return FValue ? StudioColor(FValue->Shown().TextColor, skin) : skin;
}

QColor TValueWidget::ArrowColor() const {
  const QColor skin = palette().color(QPalette::Text);
  return FValue ? StudioColor(FValue->Shown().ArrowColor, skin) : skin;
}

// An empty rectangle means no arrow; paintEvent and ShownData both rely on that.
QRect TValueWidget::ArrowRect() const { return FValue ? components::ValueArrowSquare(*FValue, size()) : QRect(); }

// Paints background, arrow, text and then border, so the border stays on top.
void TValueWidget::paintEvent(QPaintEvent*) {
  if (!FValue) return;
  QPainter p(this);
  if (!FValue->Value("Transparent").toBool()) p.fillRect(rect(), palette().color(QPalette::Window));
  const QRect arrow = ArrowRect();
  if (!arrow.isEmpty()) DrawArrow(p, arrow, ArrowColor(), TArrow(FValue->Shown().Arrow), TCellRules::Studio, false);
  p.setFont(components::FontOf(*FValue, font()));
  p.setPen(TextColor());
  const QString alignment = FValue->Value("Alignment").toString();
  QRect text = rect();
  // The index is compared with apLeft and apRight, so the order of ArrowPositionNames must match
  // those constants.
  const int position = ArrowPositionNames().indexOf(FValue->Value("ArrowPosition").toString());
  // Text gives way only when arrow and alignment share a side. A 32-pixel arrow moves the left
  // edge to 52; on the right, in a widget 200 wide, the right edge becomes 200 - 1 - 52 = 147.
  if (!arrow.isEmpty() && position == apLeft && alignment == "taLeftJustify") text.setLeft(arrow.width() + 20);
  if (!arrow.isEmpty() && position == apRight && alignment == "taRightJustify")
    text.setRight(width() - 1 - (arrow.width() + 20));
  const Qt::Alignment horizontal = alignment == "taLeftJustify"    ? Qt::AlignLeft
                                   : alignment == "taRightJustify" ? Qt::AlignRight
                                                                   : Qt::AlignHCenter;
  p.drawText(text, int(horizontal | Qt::AlignVCenter | Qt::TextWordWrap),
             QString::fromStdString(FValue->Shown().Text).replace("\r\n", "\n"));
  if (FValue->Value("Border").toBool()) {
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline extends one pixel past the rectangle's width and height, so it is shrunk
    // by one to keep the right and bottom lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TValueWidget::mousePressEvent(QMouseEvent* iEvent) {
  QWidget::mousePressEvent(iEvent);
  if (!FValue || components::DesignerTakesPress(InDesignMode(), iEvent->button(), iEvent->modifiers())) return;
  // A press in design mode never triggers the click action, even when the designer leaves the
  // press alone.
  if (!InDesignMode()) components::QueueClickAction(this, *FValue);
}

// Uses the same arrow test and colours as paintEvent, so the reported data agrees with the
// drawing.
QJsonObject TValueWidget::ShownData() const {
  return FValue ? components::ValueShownData(FValue->Shown(), !ArrowRect().isEmpty(), ArrowColor(), TextColor())
                : QJsonObject();
}

namespace {
// A component of another class gets a plain widget, so the caller receives a usable view either
// way.
QWidget* MakeValueView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* value = qobject_cast<TIntValue*>(&iComponent);
  QWidget* w = value ? static_cast<QWidget*>(new TValueWidget(*value, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}
}  // namespace

widgets::TKindDescriptor ValueKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntValue");
  c.IntOptions = kValueIntOptions;
  c.Properties = ValueProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntValue(cls, p); };
  c.SettingsHolder = true;
  c.Palette.FollowUp = "AfterDropData";
  // The studio column is only a fallback: an inspector list already present in the catalogue class
  // is kept.
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntValue");
  return widgets::ProgramRow(iTable, widgets::prStudio, std::move(c), MakeValueView);
}

}  // namespace zelq::studio
