/*
 * Runs one query for a single value and paints its result as a label. TIntValue turns its
 * properties into request lines, sends them in Connect, keeps the returned command as its result
 * and calls UpdateValue; TValueLabel listens to ViewChanged and copies what Shown() returns into
 * its text, font, colours and margins. Property changes go through SetValue, which normalises the
 * input, and AfterSet, which decides between disconnecting, checking the query again and only
 * updating the display. ValueKind ties class, property list and view together for the kind table.
 */
#include "DataViews/Value.h"

#include <QJsonObject>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include "Button/Button.h"
#include "Button/ButtonActions.h"
#include "DataShared/Bindings.h"
#include "Shared/Shared.h"
#include "Value/ValueItems.h"
#include "zelq/client/DirectValue.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"

namespace zelq::presenter {

using namespace zelq::model;

const char* const kValueIntOptions =
    "ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,"
    "ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditLine,ioLayout,ioOverview,ioPopup";

namespace {

// Paint code compares against this colour, so a background of exactly opaque black is left
// unpainted.
constexpr std::uint32_t kUnset = 0xFF000000u;

// Colours are kept as sign-extended 32-bit numbers: 0xFFFFC100 is stored as -16128. Casting the
// stored number back to std::uint32_t restores the same bits, which is how the view reads it.
qlonglong Argb(std::uint32_t iColor) { return qlonglong(std::int32_t(iColor)); }

TPropertyInfo Ident(const QString& iName, const QString& iDefault, const QStringList& iValues, const QString& iType) {
  return Typed(IdentProperty(iName, iDefault, iValues), iType);
}

// Starts from the shared vocabularies and appends the value's own properties. The item collection
// is built separately because its item class and type name have to be set before it is copied into
// the list.
std::vector<TPropertyInfo> ValueProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfPresenter, false));
  Append(p, MarginProperties());
  TPropertyInfo values =
      CollectionProperty("Values", components::ValueItemProperties(components::vpPresenter, GroupsProperty()));
  values.ItemClass = "TIntValueItem";
  values.TypeName = "TIntValueCollection";
  const QStringList aligns{"Center", "Leading", "Trailing"};
  Append(p, {Typed(StringProperty("Font.Name"), "TFontName"),
             IntegerProperty("Font.Size"),
             Typed(SetProperty("Font.Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}), "TFontStyles"),
             IdentProperty("TextSettings.HorzAlign", "Leading", aligns),
             IdentProperty("TextSettings.VertAlign", "Center", aligns),
             ColorProperty("Color"),
             ColorProperty("BorderColor"),
             Typed(FloatProperty("BorderWidth"), "Single"),
             Ident("Action", "baNone", components::ActionNames(widgets::prPresenter), "TButtonAction"),
             StringProperty("Parameter1"),
             StringProperty("Parameter2"),
             BoolProperty("Active"),
             Typed(StringProperty("Table"), "TTableName"),
             Typed(StringProperty("Subtable"), "TSubtableName"),
             StringProperty("Header"),
             Typed(StringProperty("Value"), "string"),
             Typed(StringProperty("ColorValue"), "string"),
             ColorProperty("ArrowColor", Argb(0xFFFFC100u)),
             Ident("ArrowPosition", "apNone", ArrowPositionNames(), "TArrowPosition"),
             Ident("ArrowSize", "as32", ArrowSizeNames(), "TArrowSize"),
             ColorProperty("TextColor"),
             Ident("GreaterArrow", "arUp", ArrowNames(), "TArrow"),
             ColorProperty("GreaterArrowColor", Argb(0xFF00B050u)),
             ColorProperty("GreaterTextColor"),
             FloatProperty("GreaterValue"),
             Ident("LessArrow", "arDown", ArrowNames(), "TArrow"),
             ColorProperty("LessArrowColor", Argb(0xFFC00000u)),
             ColorProperty("LessTextColor"),
             FloatProperty("LessValue"),
             values,
             FiltersProperty(),
             BoolProperty("GroupsToFilters"),
             BoolProperty("Threads", true),
             StringsProperty("VisualScript")});
  return p;
}

}  // namespace

TIntValue::TIntValue(const TComponentClass& iClass, QObject* iParent)
    : TValueComponent(iClass, iParent, components::vpPresenter) {}

// Active is reset first, so that each early return leaves the value inactive. Without value items
// it returns silently, and neither of the early returns sends a direct refresh.
void TIntValue::Connect() {
  FActive = false;
  Store("Active", false);
  if (Table().trimmed().isEmpty()) {
    // The display keeps its last text until the next update.
    ShowDataMessage(LnStr("No table."));
    return;
  }
  if (Values().isEmpty()) return;
  ClearResult();
  client::TValueRequest request = BuildRequest();
  // The field list must be taken from the same request as the lines, since it describes the
  // columns of the reply. The lines are moved out next, and the visual script is added to them
  // ahead of the filter lines.
  FFields = request.Fields;
  std::vector<std::string> lines = std::move(request.Lines);
  AddVisualScript(*this, VisualScript(), lines);
  bool ok = false;
  // When the filter lines cannot be added, no command is created and nothing is sent, but the
  // property, the display and the direct receivers are still brought up to date below.
  if (AddFilterLines(lines)) {
    auto command = std::make_unique<client::TCommand>(DataCommand());
    command->Input() = std::move(lines);
    ok = RunDataRequest(*command, true, this);
    // This test has to come before any use of the members, because the request may have outlived
    // this object's interest in it. The unique_ptr frees the abandoned command on return.
    if (Dropped(*command)) return;  // a later request of this value (or its end) took over
    SetResult(std::move(command), ok);
  }
  // The property is a copy of FActive, so it is stored only after the outcome is known.
  Store("Active", FActive);
  UpdateValue();
  SendDirectRefresh();
}

// Does nothing when already inactive, so repeated calls cause no extra view updates.
void TIntValue::Disconnect() {
  if (!IsActive()) return;
  TQueryComponent::Disconnect();
  Store("Active", false);
  UpdateValue();
}

void TIntValue::SetTableSubtable(const QString& iTable, const QString& iSubtable) {
  const QString table = iTable.trimmed(), subtable = iSubtable.trimmed();
  if (table == Table() && subtable == Subtable()) return;
  TEditScope edit(*this);
  // Compared before the stores below, which replace the old name.
  const bool tableChanged = table != Table();
  Store("Table", table);
  Store("Subtable", subtable);
  if (tableChanged)
    Disconnect();
  else
    CheckConnect();
  MarkModified();
}

// While loading, values pass to the base unchanged: no trimming, no clamping, and Active starts no
// query. Outside loading a BorderWidth of 12.5 becomes 10, and -1 or a text that is no number
// becomes 0.
bool TIntValue::SetValue(const QString& iName, const QVariant& iValue) {
  if (Loading()) return TQueryComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  if (iName == "Table" || iName == "Subtable") v = v.toString().trimmed();
  if (iName == "BorderWidth") v = std::clamp(v.toDouble(), 0.0, 10.0);
  // Active never reaches the base setter, because Connect and Disconnect store it themselves. The
  // result is true even when the query fails, so callers have to read the state to learn the
  // outcome.
  if (iName == "Active") {
    if (v.toBool() && !FActive) Connect();
    if (!v.toBool() && FActive) Disconnect();
    return true;
  }
  if (iName == "Values") v = NormalisedValues(v.toList());
  return TQueryComponent::SetValue(iName, v);
}

// A new table disconnects, since the chosen fields belong to the old one. The names in the list
// affect the request and lead to CheckConnect; others, such as Value, Font.Size or a colour, only
// update the display.
void TIntValue::AfterSet(const QString& iName, const QVariant&) {
  static const QStringList request{"Subtable", "GroupsToFilters", "Threads", "VisualScript", "Values", "Filters"};
  if (iName == "Table")
    Disconnect();
  else if (request.contains(iName))
    CheckConnect();
  UpdateValue();
}

bool TIntValue::TakeTable(const QString& iTable, const QString& iSubtable) {
  // Must be worked out before SetTableSubtable, after which both names would compare equal.
  const bool changed = iTable.trimmed() != Table() || iSubtable.trimmed() != Subtable();
  SetTableSubtable(iTable, iSubtable);
  return changed;
}

bool TIntValue::GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const {
  return GroupsFindFilter(iGroups, iFilter);
}

bool TIntValue::GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const {
  return GroupsDeleteFilter(ioGroups, iFilter);
}

// ---- the designer ----

void TIntValue::Init(IDesignHost&) {
  // These values are stored over the declared defaults: HorzAlign, for example, is declared as
  // Leading and starts here as Center.
  Store("Align", "alClient");
  Store("Font.Size", 14);
  Store("TextSettings.HorzAlign", "Center");
  Store("TextSettings.VertAlign", "Center");
  Store("Color", Argb(0xFFFFFFFFu));
  Store("GreaterValue", 0.0);
  Store("LessValue", 0.0);
}

// Runs the editors in order: table, then field. A window that returns false ends the sequence, but
// what was stored before it stays, including filters added after the first window.
void TIntValue::AfterDrop(IDesignHost& iHost, bool iData) {
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  TFrame* frame = Frame();
  // Filters are proposed only for a drop with data, with a frame and a database connection at
  // hand, and only into an empty list, so filters already chosen are not replaced. Table() is the
  // one picked in the window above.
  if (iData && frame && DataHost().Runner && DataHost().Connection && Value("Filters").toList().isEmpty()) {
    const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
    Store("Filters", inspector::AddTableFilters(lookup, *frame, Value("Filters").toList(), Table()));
  }
  if (!iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this)) return;
  const QVariantList items = Values();
  if (items.isEmpty()) return;
  // The last item is taken as the one just added; its caption becomes the header and also the name
  // by which Value selects the item to show. The check for an empty list above is needed because
  // last() requires an element.
  const QString caption = items.last().toMap().value("FieldCaption").toString();
  TEditScope edit(*this);
  SetValue("Header", caption);
  SetValue("Value", caption);
  MarkModified();
}

bool TIntValue::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorValueForm", *this);
}

bool TIntValue::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkServerFile) return true;
  // Only these four node kinds can supply a table or a field. A dropped component counts only when
  // its class is a filter class.
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "Subtable", "Table"}.contains(iSource.NodeKind);
  if (iSource.Kind == dkComponent) return iSource.Class && iSource.Class->Filter;
  return false;
}

// ---- the view ----

TValueLabel::TValueLabel(TIntValue& iValue, QWidget* iParent) : QLabel(iParent), FValue(&iValue) {
  setObjectName(iValue.Name());
  setWordWrap(true);
  // The connection covers later changes; the direct call fills the label the first time, as no
  // signal is due at that point.
  connect(&iValue, &TIntValue::ViewChanged, this, &TValueLabel::Renew);
  Renew();
}

// Depends on the current size of the label, so it is worked out anew for each use instead of being
// kept.
QRect TValueLabel::ArrowRect() const { return FValue ? components::ValueArrowSquare(*FValue, size()) : QRect(); }

// Copies the shown state into the QLabel, which then paints the text itself. FValue is a QPointer
// and turns null when the component is deleted before its view, hence the checks in each method.
void TValueLabel::Renew() {
  if (!FValue) return;
  const client::TValueShown& s = FValue->Shown();
  setText(QString::fromStdString(s.Text).replace("\r\n", "\n"));
  // Starts from the parent's font, because the label's own font already carries the result of the
  // previous call. Without a parent its own font has to serve.
  setFont(components::FontOf(*FValue, parentWidget() ? parentWidget()->font() : font()));
  QPalette p = palette();
  p.setColor(QPalette::WindowText, QColor::fromRgba(s.TextColor));
  setPalette(p);
  // Maps Leading to 0 and Trailing to 2; Center and any unknown name give 1.
  const auto align = [](const QString& a) { return a == "Leading" ? 0 : a == "Trailing" ? 2 : 1; };
  const int horizontal = align(FValue->Value("TextSettings.HorzAlign").toString());
  const int vertical = align(FValue->Value("TextSettings.VertAlign").toString());
  setAlignment(Qt::Alignment((horizontal == 0   ? Qt::AlignLeft
                              : horizontal == 2 ? Qt::AlignRight
                                                : Qt::AlignHCenter) |
                             (vertical == 0   ? Qt::AlignTop
                              : vertical == 2 ? Qt::AlignBottom
                                              : Qt::AlignVCenter)));
  // The text keeps clear of the arrow on its own side.
  const QRect arrow = ArrowRect();
  const int position = ArrowPositionNames().indexOf(FValue->Value("ArrowPosition").toString());
  // An arrow 32 pixels wide reserves 52 pixels, but only where text and arrow share a side.
  // Centred text, or text on the opposite side, gets no margin.
  const int clear = arrow.isEmpty() ? 0 : arrow.width() + 20;
  setContentsMargins(position == apLeft && horizontal == 0 ? clear : 0, 0,
                     position == apRight && horizontal == 2 ? clear : 0, 0);
  update();
}

void TValueLabel::paintEvent(QPaintEvent* iEvent) {
  // The painter lives in this block so that it ends before QLabel::paintEvent opens its own on the
  // same widget. The text is painted last and therefore lies over background, border and arrow.
  if (FValue) {
    QPainter p(this);
    const QColor color = QColor::fromRgba(std::uint32_t(FValue->Value("Color").toLongLong()));
    if (std::uint32_t(FValue->Value("Color").toLongLong()) != kUnset) p.fillRect(rect(), color);
    const double border = FValue->Value("BorderWidth").toDouble();
    if (border > 0)
      components::DrawBorder(p, rect(), QColor::fromRgba(std::uint32_t(FValue->Value("BorderColor").toLongLong())),
                             border);
    const QRect arrow = ArrowRect();
    if (!arrow.isEmpty())
      DrawArrow(p, arrow, QColor::fromRgba(FValue->Shown().ArrowColor), TArrow(FValue->Shown().Arrow),
                TCellRules::Presenter, false);
  }
  QLabel::paintEvent(iEvent);
}

void TValueLabel::resizeEvent(QResizeEvent* iEvent) {
  QLabel::resizeEvent(iEvent);
  // The arrow square follows the size, and the text margins follow the arrow.
  Renew();
}

void TValueLabel::mousePressEvent(QMouseEvent* iEvent) {
  QLabel::mousePressEvent(iEvent);
  if (!FValue || IsDesignMode() || iEvent->button() != Qt::LeftButton) return;
  components::QueueClickAction(this, *FValue);
}

// Reports the arrow by the same test paintEvent uses, a non-empty square, and gives an empty
// object once the component is gone.
QJsonObject TValueLabel::ShownData() const {
  if (!FValue) return {};
  const client::TValueShown& s = FValue->Shown();
  return components::ValueShownData(s, !ArrowRect().isEmpty(), QColor::fromRgba(s.ArrowColor),
                                    QColor::fromRgba(s.TextColor));
}

namespace {
// A component of another class gets a plain widget, so the caller receives a view in either case
// and the common settings apply to both.
QWidget* MakeValueView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* value = qobject_cast<TIntValue*>(&iComponent);
  QWidget* w = value ? static_cast<QWidget*>(new TValueLabel(*value, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}
}  // namespace

// Takes the class from the catalogue and fills in what the program supplies. An inspector list
// that the catalogue already has is kept. The class is moved into the row at the end, so all
// changes to it must come before.
widgets::TKindDescriptor ValueKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prPresenter, "TIntValue");
  c.IntOptions = kValueIntOptions;
  c.Properties = ValueProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntValue(cls, p); };
  c.Palette.FollowUp = "AfterDropData";
  if (c.InspectorList.isEmpty()) c.InspectorList = PresenterListColumn("TIntValue");
  return widgets::ProgramRow(iTable, widgets::prPresenter, std::move(c), MakeValueView);
}

}  // namespace zelq::presenter
