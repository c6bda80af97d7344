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

constexpr std::uint32_t kUnset = 0xFF000000u;

qlonglong Argb(std::uint32_t iColor) { return qlonglong(std::int32_t(iColor)); }

TPropertyInfo Ident(const QString& iName, const QString& iDefault, const QStringList& iValues, const QString& iType) {
  return Typed(IdentProperty(iName, iDefault, iValues), iType);
}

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

int Index(const TComponent& iComponent, const QString& iName, const QStringList& iNames, int iDefault) {
  const int i = iNames.indexOf(iComponent.Value(iName).toString());
  return i < 0 ? iDefault : i;
}

std::uint32_t ColorOf(const TComponent& iComponent, const QString& iName) {
  return std::uint32_t(iComponent.Value(iName).toLongLong());
}

}  // namespace

TIntValue::TIntValue(const TComponentClass& iClass, QObject* iParent) : TQueryComponent(iClass, iParent, QString()) {}

client::TValueLook TIntValue::Look() const {
  client::TValueLook l;
  l.Header = Value("Header").toString().trimmed().toStdString();
  l.Value = Value("Value").toString().toStdString();
  l.ColorValue = Value("ColorValue").toString().toStdString();
  l.GreaterValue = Value("GreaterValue").toDouble();
  l.LessValue = Value("LessValue").toDouble();
  l.GreaterArrow = Index(*this, "GreaterArrow", ArrowNames(), arUp);
  l.LessArrow = Index(*this, "LessArrow", ArrowNames(), arDown);
  l.ArrowColor = ColorOf(*this, "ArrowColor");
  l.GreaterArrowColor = ColorOf(*this, "GreaterArrowColor");
  l.LessArrowColor = ColorOf(*this, "LessArrowColor");
  l.TextColor = ColorOf(*this, "TextColor");
  l.GreaterTextColor = ColorOf(*this, "GreaterTextColor");
  l.LessTextColor = ColorOf(*this, "LessTextColor");
  l.Unset = kUnset;
  return l;
}

client::TValueRequest TIntValue::BuildRequest() const {
  client::TValueHead head;
  head.Table = Table().toStdString();
  head.Subtable = Subtable().toStdString();
  head.GroupsToFilters = Value("GroupsToFilters").toBool();
  head.Threads = Value("Threads").toBool();
  return client::ValueRequestLines(head, components::ValueBindings(Values(), this));
}

void TIntValue::UpdateValue() {
  const QLocale locale;
  FShown = client::ValueDisplay(Look(), ActiveResult(), components::ValueBindings(Values(), this), FFields,
                                locale.decimalPoint().front().unicode(), locale.groupSeparator().front().unicode());
  emit ViewChanged();
}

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
  FFields = request.Fields;
  std::vector<std::string> lines = std::move(request.Lines);
  AddVisualScript(*this, VisualScript(), lines);
  bool ok = false;
  if (AddFilterLines(lines)) {
    auto command = std::make_unique<client::TCommand>(DataCommand());
    command->Input() = std::move(lines);
    ok = RunDataRequest(*command, true, this);
    if (Dropped(*command)) return;  // a later request of this value (or its end) took over
    SetResult(std::move(command), ok);
  }
  Store("Active", FActive);
  UpdateValue();
  SendDirectRefresh();
}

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
  const bool tableChanged = table != Table();
  Store("Table", table);
  Store("Subtable", subtable);
  if (tableChanged)
    Disconnect();
  else
    CheckConnect();
  MarkModified();
}

bool TIntValue::SetValue(const QString& iName, const QVariant& iValue) {
  if (Loading()) return TQueryComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  if (iName == "Table" || iName == "Subtable") v = v.toString().trimmed();
  if (iName == "BorderWidth") v = std::clamp(v.toDouble(), 0.0, 10.0);
  if (iName == "Active") {
    if (v.toBool() && !FActive) Connect();
    if (!v.toBool() && FActive) Disconnect();
    return true;
  }
  if (iName == "Values") {
    QStringList script = VisualScript();
    bool renamed = false;
    v = components::NormalisedValueItems(Values(), v.toList(), script, renamed);
    if (renamed) Store("VisualScript", script);
  }
  return TQueryComponent::SetValue(iName, v);
}

void TIntValue::AfterSet(const QString& iName, const QVariant&) {
  static const QStringList request{"Subtable", "GroupsToFilters", "Threads", "VisualScript", "Values", "Filters"};
  if (iName == "Table")
    Disconnect();
  else if (request.contains(iName))
    CheckConnect();
  UpdateValue();
}

bool TIntValue::GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const {
  return GroupsFindFilter(iGroups, iFilter);
}

bool TIntValue::GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const {
  return GroupsDeleteFilter(ioGroups, iFilter);
}

// ---- items ----

int TIntValue::AddValue(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                        const QString& iCaption) {
  if (!client::IsDoubleKind(iKind)) return -1;
  TEditScope edit(*this);
  QVariantList items = Values();
  items << components::NewValueItem(iKind, iCalc, iField, iCaption);
  Store("Values", items);
  CheckConnect();
  MarkModified();
  return int(items.size()) - 1;
}

int TIntValue::CopyValue(int iIndex, const QString& iCaption) {
  QVariantList items = Values();
  if (iIndex < 0 || iIndex >= items.size()) return -1;
  TEditScope edit(*this);
  const bool was = IsActive();
  Disconnect();
  const QVariantMap old = items[iIndex].toMap();
  items << components::CopyValueItem(old, iCaption);
  Store("Values", items);
  Store("VisualScript", components::CopyScriptGroup(VisualScript(), old.value("FieldCaption").toString(), iCaption));
  if (was) Connect();
  MarkModified();
  return int(items.size()) - 1;
}

void TIntValue::DeleteValue(int iIndex) {
  QVariantList items = Values();
  if (iIndex < 0 || iIndex >= items.size()) return;
  TEditScope edit(*this);
  Store("VisualScript",
        components::DeleteScriptGroup(VisualScript(), items[iIndex].toMap().value("FieldCaption").toString()));
  items.removeAt(iIndex);
  Store("Values", items);
  CheckConnect();
  UpdateValue();
  MarkModified();
}

bool TIntValue::MoveValue(int iFrom, int iTo) {
  QVariantList items = Values();
  if (iFrom < 0 || iFrom >= items.size() || iTo < 0 || iTo >= items.size() || iFrom == iTo) return false;
  TEditScope edit(*this);
  items.move(iFrom, iTo);
  Store("Values", items);
  if (iFrom < int(FFields.size()) && iTo < int(FFields.size())) {
    const int f = FFields[std::size_t(iFrom)];
    FFields.erase(FFields.begin() + iFrom);
    FFields.insert(FFields.begin() + iTo, f);
  }
  MarkModified();
  UpdateValue();
  return true;
}

bool TIntValue::ActivateValue(int iIndex) {
  const QVariantList items = Values();
  if (iIndex < 0 || iIndex >= items.size()) return false;
  const QString caption = items[iIndex].toMap().value("FieldCaption").toString();
  TEditScope edit(*this);
  SetValue("Header", caption);
  SetValue("Value", caption);
  SetValue("ColorValue", caption);
  MarkModified();
  return true;
}

void TIntValue::ChangeDivision(client::TDivision iDivision) {
  QVariantList items = Values();
  if (!components::ChangeValueDivision(items, iDivision)) return;
  TEditScope edit(*this);
  Store("Values", items);
  CheckConnect();
  MarkModified();
}

bool TIntValue::UsesFilter(const QString& iName) const {
  if (TQueryComponent::UsesFilter(iName)) return true;
  for (const QVariant& v : Values())
    if (GroupsUseFilter(v.toMap().value("Groups").toList(), iName)) return true;
  return false;
}

bool TIntValue::RemoveFilter(const QString& iName) {
  bool removed = TQueryComponent::RemoveFilter(iName);
  QVariantList items = Values();
  bool groups = false;
  for (QVariant& v : items) {
    QVariantMap item = v.toMap();
    QVariantList g = item.value("Groups").toList();
    if (!GroupsRemoveFilter(g, iName)) continue;
    item.insert("Groups", g);
    v = item;
    groups = true;
  }
  if (groups) Store("Values", items);
  return removed || groups;
}

// ---- direct values ----

client::TValue TIntValue::DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                                      bool iUseName) const {
  std::vector<std::string> filters;
  for (const QString& f : iFilters) filters.push_back(f.toStdString());
  return client::DirectTableValue(ActiveResult(), iKind, iField.trimmed().toStdString(), filters, iUseName);
}

client::TValue TIntValue::DirectRecord(const QString& iField, int iRecord) const {
  const int i = components::FindValueCaption(Values(), iField);
  const int field = i >= 0 && i < int(FFields.size()) ? FFields[std::size_t(i)] : -1;
  return client::DirectRecord(ActiveResult(), field, iField.toStdString(), iRecord, false);
}

client::TValue TIntValue::DirectRecordCount() const { return client::DirectRecordCount(ActiveResult()); }

QStringList TIntValue::DirectFields(const QStringList& iKinds) const {
  return components::ValueCaptions(Values(), iKinds);
}

// ---- the designer ----

void TIntValue::Init(IDesignHost&) {
  Store("Align", "alClient");
  Store("Font.Size", 14);
  Store("TextSettings.HorzAlign", "Center");
  Store("TextSettings.VertAlign", "Center");
  Store("Color", Argb(0xFFFFFFFFu));
  Store("GreaterValue", 0.0);
  Store("LessValue", 0.0);
}

void TIntValue::AfterDrop(IDesignHost& iHost, bool iData) {
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  TFrame* frame = Frame();
  if (iData && frame && DataHost().Runner && DataHost().Connection && Value("Filters").toList().isEmpty()) {
    const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
    Store("Filters", inspector::AddTableFilters(lookup, *frame, Value("Filters").toList(), Table()));
  }
  if (!iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this)) return;
  const QVariantList items = Values();
  if (items.isEmpty()) return;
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
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "Subtable", "Table"}.contains(iSource.NodeKind);
  if (iSource.Kind == dkComponent) return iSource.Class && iSource.Class->Filter;
  return false;
}

bool TIntValue::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) {
  if (iKind == "Dimension") return AddValue(client::fkDouble, client::fcCountItems, iName, {}) >= 0;
  if (iKind == "Double") return AddValue(client::fkDouble, client::fcSum, iName, {}) >= 0;
  if (iKind == "Subtable" || iKind == "Table") {
    SetTableSubtable(iKind == "Table" ? iName : iOwner, iKind == "Table" ? QString() : iName);
    return true;
  }
  if (iKind == "Filter") return AddFilter(iName) >= 0;
  return false;
}

void TIntValue::AddValue(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) {
  const auto kind = client::TFieldKind(client::NameIndex(client::FieldKindNames(), iKind.toStdString(), client::fkDouble));
  AddValue(kind == client::fkCalcDouble ? client::fkCalcDouble : client::fkDouble,
           client::TFieldCalc(client::NameIndex(client::FieldCalcNames(), iCalc.toStdString(), client::fcSum)), iField,
           iCaption);
}

bool TIntValue::ConnectPicked() {
  Connect();
  return IsActive();
}

// ---- the view ----

TValueLabel::TValueLabel(TIntValue& iValue, QWidget* iParent) : QLabel(iParent), FValue(&iValue) {
  setObjectName(iValue.Name());
  setWordWrap(true);
  connect(&iValue, &TIntValue::ViewChanged, this, &TValueLabel::Renew);
  Renew();
}

QRect TValueLabel::ArrowRect() const {
  if (!FValue) return {};
  const int position = ArrowPositionNames().indexOf(FValue->Value("ArrowPosition").toString());
  if (position != apLeft && position != apRight) return {};
  const int size = std::min(
      ArrowSizePixels(std::max(0, int(ArrowSizeNames().indexOf(FValue->Value("ArrowSize").toString())))), height());
  const int top = height() / 2 - size / 2;
  return {position == apLeft ? 10 : width() - 10 - size, top, size, size};
}

void TValueLabel::Renew() {
  if (!FValue) return;
  const client::TValueShown& s = FValue->Shown();
  setText(QString::fromStdString(s.Text).replace("\r\n", "\n"));
  setFont(components::FontOf(*FValue, parentWidget() ? parentWidget()->font() : font()));
  QPalette p = palette();
  p.setColor(QPalette::WindowText, QColor::fromRgba(s.TextColor));
  setPalette(p);
  const auto align = [](const QString& a) { return a == "Leading" ? 0 : a == "Trailing" ? 2 : 1; };
  const int horizontal = align(FValue->Value("TextSettings.HorzAlign").toString());
  const int vertical = align(FValue->Value("TextSettings.VertAlign").toString());
  setAlignment(Qt::Alignment((horizontal == 0   ? Qt::AlignLeft
                              : horizontal == 2 ? Qt::AlignRight
                                                : Qt::AlignHCenter) |
                             (vertical == 0 ? Qt::AlignTop : vertical == 2 ? Qt::AlignBottom : Qt::AlignVCenter)));
  // The text keeps clear of the arrow on its own side.
  const QRect arrow = ArrowRect();
  const int position = ArrowPositionNames().indexOf(FValue->Value("ArrowPosition").toString());
  const int clear = arrow.isEmpty() ? 0 : arrow.width() + 20;
  setContentsMargins(position == apLeft && horizontal == 0 ? clear : 0, 0,
                     position == apRight && horizontal == 2 ? clear : 0, 0);
  update();
}

void TValueLabel::paintEvent(QPaintEvent* iEvent) {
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
  Renew();
}

void TValueLabel::mousePressEvent(QMouseEvent* iEvent) {
  QLabel::mousePressEvent(iEvent);
  if (!FValue || IsDesignMode() || iEvent->button() != Qt::LeftButton) return;
  components::QueueClickAction(this, *FValue);
}

void TValueLabel::mouseDoubleClickEvent(QMouseEvent* iEvent) { QLabel::mouseDoubleClickEvent(iEvent); }

QJsonObject TValueLabel::ShownData() const {
  if (!FValue) return {};
  const client::TValueShown& s = FValue->Shown();
  const QString arrow = ArrowRect().isEmpty() ? QString("arNone") : ArrowNames().value(s.Arrow);
  return {{"text", QString::fromStdString(s.Text)},
          {"arrow", arrow},
          {"arrowColor", QColor::fromRgba(s.ArrowColor).name().toUpper()},
          {"textColor", QColor::fromRgba(s.TextColor).name().toUpper()}};
}

namespace {
QWidget* MakeValueView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* value = qobject_cast<TIntValue*>(&iComponent);
  QWidget* w = value ? static_cast<QWidget*>(new TValueLabel(*value, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}
}  // namespace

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
