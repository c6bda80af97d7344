/*
 * Holds the tables behind the inspector's editors and the streaming lists, and turns the editor
 * table into entries of the GUI registry. That table joins an editor id to a text function, an
 * optional opener and an optional print link; registration reads it once for the rows of component
 * classes and again for the rows chosen by property type. Later the text function or opener gets a
 * TEditorCall with the target, the property and its current value. A typical opener runs a modal
 * form on the stack and reports whether it was accepted. The colour functions convert between
 * integers and text for TColor rows.
 */
#include "zelq/studio/StudioRegistration.h"

#include <QColorDialog>
#include <limits>

#include "zelq/client/TextHelpers.h"
#include "zelq/client/TileLines.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Language.h"
#include "zelq/pickers/PickerWindows.h"
#include "zelq/pickers/WorksheetPickers.h"
#include "zelq/properties/CollectionItems.h"
#include "zelq/properties/PropertyModel.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/DirectLinkForm.h"
#include "zelq/studio/FormatForm.h"
#include "zelq/studio/GroupsForm.h"
#include "zelq/studio/NonVisualForms.h"
#include "zelq/studio/SchedulerFieldsForm.h"
#include "zelq/studio/SparkFieldsForm.h"
#include "zelq/studio/StylesForm.h"
#include "zelq/studio/SummaryCalcForm.h"
#include "zelq/studio/TilesDialogs.h"
#include "zelq/studio/VisualScriptForm.h"

namespace zelq::studio {

using inspector::dpStudio;
using widgets::TEditorCall;

namespace {

constexpr const char* kPackClasses[] = {"TAreaSeries",
                                        "TBarSeries",
                                        "THorizBarSeries",
                                        "TLineSeries",
                                        "TPieSeries",
                                        "TcxPivotGridChartConnection",
                                        "TdxGaugeLinearScaleRange",
                                        "TdxGaugeCircularScaleRange",
                                        "TdxMapControlOpenStreetMapImageryDataProvider",
                                        "TdxMapCustomElement",
                                        "TdxMapImageTileLayer",
                                        "TdxMapItemLayer",
                                        "TdxMapPushpin",
                                        "TdxTileControlGroup",
                                        "TdxTileControlItem"};

constexpr const char* kFieldClasses[] = {
    "TADTField",       "TAggregateField", "TArrayField",        "TAutoIncField",  "TBCDField",     "TBinaryField",
    "TBlobField",      "TBooleanField",   "TBytesField",        "TCurrencyField", "TDataSetField", "TDateField",
    "TDateTimeField",  "TFloatField",     "TFMTBCDField",       "TGraphicField",  "TGuidField",    "TIDispatchField",
    "TIntegerField",   "TInterfaceField", "TLargeintField",     "TMemoField",     "TNumericField", "TObjectField",
    "TReferenceField", "TSmallintField",  "TSQLTimeStampField", "TStringField",   "TTimeField",    "TVarBytesField",
    "TVariantField",   "TWideMemoField",  "TWideStringField",   "TWordField"};

// The list is not in strict name order and need not be: IsStreamingClass scans it from the front
// and compares whole names.
constexpr const char* kWorksheetClasses[] = {"TIntADOCommand",
                                             "TIntADODatabase",
                                             "TIntADOJoin",
                                             "TIntADOQuery",
                                             "TIntAreaSeries",
                                             "TIntAttributesFilter",
                                             "TIntBarSeries",
                                             "TIntButton",
                                             "TIntChart",
                                             "TIntChartSeries",
                                             "TIntChartView",
                                             "TIntCommand",
                                             "TIntContainer",
                                             "TIntDoubleProperties",
                                             "TIntFieldFilter",
                                             "TIntFilter",
                                             "TIntFilterCollection",
                                             "TIntFilterInfo",
                                             "TIntFilterItem",
                                             "TIntFlowChart",
                                             "TIntFrame",
                                             "TIntGauge",
                                             "TIntGaugeCircular",
                                             "TIntGaugeCircularHalf",
                                             "TIntGaugeCircularQuarterLeft",
                                             "TIntGaugeCircularQuarterRight",
                                             "TIntGaugeCircularThreeFourth",
                                             "TIntGaugeCircularWide",
                                             "TIntGaugeDigital",
                                             "TIntGaugeLinear",
                                             "TIntGrid",
                                             "TIntHorizBarSeries",
                                             "TIntImage",
                                             "TIntImportDimension",
                                             "TIntImportTable",
                                             "TIntImportTree",
                                             "TIntItemsFilter",
                                             "TIntLabel",
                                             "TIntLabelCollection",
                                             "TIntLabelItem",
                                             "TIntLineSeries",
                                             "TIntLocalTable",
                                             "TIntMail",
                                             "TIntMap",
                                             "TIntMapChart",
                                             "TIntMapImageItem",
                                             "TIntMapValueCollection",
                                             "TIntMapValueItem",
                                             "TIntMultiChart",
                                             "TIntPage",
                                             "TIntPageControl",
                                             "TIntPieSeries",
                                             "TIntPivot",
                                             "TIntPivotChart",
                                             "TIntPivotChartView",
                                             "TIntPivotField",
                                             "TIntRichEdit",
                                             "TIntRichEditCollection",
                                             "TIntRichEditItem",
                                             "TIntScript",
                                             "TIntScheduler",
                                             "TIntSchedulerCollection",
                                             "TIntSchedulerDateTime",
                                             "TIntSchedulerField",
                                             "TIntSchedulerFields",
                                             "TIntSpark",
                                             "TIntSparkCollection",
                                             "TIntSparkColumn",
                                             "TIntSparkItem",
                                             "TIntSparkView",
                                             "TIntSpreadSheet",
                                             "TIntSpreadSheetChart",
                                             "TIntSpreadSheetWaterfall",
                                             "TIntStringProperties",
                                             "TIntTable",
                                             "TIntTableColumn",
                                             "TIntTableFilter",
                                             "TIntTableReportLink",
                                             "TIntTableView",
                                             "TIntText",
                                             "TIntTiles",
                                             "TIntTilesItem",
                                             "TIntTree",
                                             "TIntTreeReportLink",
                                             "TIntTreeColumn",
                                             "TIntTreeFilter",
                                             "TIntValue",
                                             "TIntValueCollection",
                                             "TIntValueItem",
                                             "TIntVerticalTable",
                                             "TIntVerticalTableReportLink",
                                             "TIntVerticalTableRow"};

// Each pair is class name first, description second. Both classes also stand in kWorksheetClasses,
// and that is why IsStreamingClass accepts them; it does not look at these pairs.
constexpr std::pair<const char*, const char*> kEditProperties[] = {{"TIntDoubleProperties", "DoubleProperties"},
                                                                   {"TIntStringProperties", "StringProperties"}};

// The editors of every row of a property type that no kind's own editor covers (the kinds'
// editors are columns of their rows).
constexpr TEditorRegistration kTypeEditors[] = {
    {"TIntAlphaColor", "TInspectorAlphaColor"},
    {"TCollection", "TInspectorCollection"},
    {"TIntDirectLink", "TInspectorDirectLink"},
    {"TIntGaugeCaptionCollection", "TInspectorGaugeCaptions"},
    {"TIntGaugeRangeCollection", "TInspectorGaugeRanges"},
    {"TIntGroupCollection", "TInspectorGroups"},
    {"TComponentName", "TInspectorName"},
    {"TPattern", "TInspectorPattern"},
    {"TStrings", "TInspectorStrings"},
    {"TIntStyleCollection", "TInspectorStyles"},
};

// The password rows' stored form.
QString Encoder(const QString& iPassword) {
  // Qt converts to and from std::string as UTF-8, so a character outside ASCII reaches the encoder
  // as several bytes. Decoder takes the same route backwards, and the two must stay a matching
  // pair, because PasswordStars decodes what OpenPassword stored.
  return QString::fromStdString(client::EncodePassword(iPassword.toStdString()));
}
QString Decoder(const QString& iStored) {
  return QString::fromStdString(client::DecodePassword(iStored.toStdString()));
}

// The colour is unsigned so that it compares directly with the quint32 made in StudioColorText.
// Values handed out to properties are signed instead, so a system colour becomes negative there.
struct TNamedColor {
  const char* Name;
  quint32 Color;
};
// The bytes run blue, green, red from the top, so clRed is 0x0000FF and clBlue is 0xFF0000. System
// colours have 0xFF as their top byte and a number in the low byte. Both the names and the values
// must stay unique: text to colour and colour to text each take the first match, and a second
// entry with the same value would never be shown by name.
constexpr TNamedColor kColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E},
};

// Shows the value as QVariant turns it into text, which suits rows that hold a single string or
// number.
QString Stored(const TEditorCall& iCall) { return iCall.Value.toString(); }
// A fixed text for values that do not read well as one string. The spark fields, for example, are
// a string list, and QVariant gives an empty text for a list of several entries.
QString Details(const TEditorCall&) { return "(Details)"; }

// A direct link's caption: the linked component's name and the field joined by "=", empty
// when the link has no kind.
QString LinkCaption(const TEditorCall& iCall) {
  // The link is read from the target by property name; the value in the call is not used, since
  // the caption needs the parts of the link.
  model::TIntDirectLink link;
  link.Read(iCall.Target, iCall.Info.Name);
  return link.Caption();
}

// The tile palette's colour name: "None" for the default colour, empty for a colour outside it.
QString TileColorName(const TEditorCall& iCall) {
  return QString::fromStdString(client::TileColorName(iCall.Value.toLongLong()));
}

// Gives one star for each UTF-16 unit of the decoded password, so the row follows the length of
// the password and not of its stored form. A decoded text of five letters shows "*****".
QString PasswordStars(const TEditorCall& iCall) {
  const QString stored = iCall.Value.toString();
  // An unset password shows an empty row, and the decoder is not called for it.
  if (stored.isEmpty()) return {};
  return QString(Decoder(stored).size(), '*');
}

// Guards the openers whose forms take a whole component. A target that is an item inside a
// component is refused even when Component() returns something, as the form would otherwise edit
// the owner in place of the item.
bool IsComponent(const TEditorCall& iCall) { return !iCall.Target.IsItem() && iCall.Target.Component(); }

// The editors whose dialogs exist.
// The captions of the component's value items, one chosen into the row's property (a value's
// Value and ColorValue, a map chart's Value).
bool OpenValueItem(const TEditorCall& iCall) {
  // The picker needs a component that is the target itself and a valid picker context. If one of
  // these is lacking, no dialog appears and the call reports false, the same answer as a cancelled
  // dialog.
  model::TComponent* c = iCall.Target.Component();
  const pickers::TPickerContext context = pickers::PickerContext(pickers::dpStudio);
  if (!c || iCall.Target.IsItem() || !context.Valid()) return false;
  pickers::TPickerDialog dialog(pickers::ValueItemReference(context, c, "Values", iCall.Info.Name), iCall.Parent);
  return dialog.exec() == QDialog::Accepted;
}

// Prompt is dereferenced to build the form, so the call must carry one; the same holds for the
// other openers that pass *iCall.Prompt on without testing it. The form gets the target and the
// property name, so it works for items as well as components.
bool OpenStrings(const TEditorCall& iCall) {
  inspector::TEditorStringsForm dialog(dpStudio, *iCall.Prompt, iCall.Parent);
  dialog.LoadStrings(iCall.Target, iCall.Info.Name, nullptr, false);
  return dialog.exec() == QDialog::Accepted;
}

// Renaming concerns the component itself, so the form receives the component and not the property
// name.
bool OpenName(const TEditorCall& iCall) {
  if (!IsComponent(iCall)) return false;
  inspector::TEditorNameForm dialog(dpStudio, *iCall.Prompt, iCall.Parent);
  dialog.LoadName(iCall.Target.Component());
  return dialog.exec() == QDialog::Accepted;
}

bool OpenPassword(const TEditorCall& iCall) {
  inspector::TEditorStringForm dialog(dpStudio, *iCall.Prompt, iCall.Parent);
  // The current password never goes into the dialog.
  dialog.LoadString("Password", QString(), true, true);
  // Cancel leaves before anything is encoded or written, so the stored password stays as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  // The form is gone from view but its text is still in the shared dialog results. It has to be
  // encoded before the clear below, as afterwards there would be nothing left to store.
  const QString stored = Encoder(inspector::DialogResults().Text);
  // The password in clear is kept nowhere once its form is made.
  inspector::DialogResults().Text.clear();
  // The property receives the encoded form, which is what PasswordStars expects to decode when the
  // row is drawn again.
  iCall.Target.Write(iCall.Info.Name, stored);
  return true;
}

// The property holds the colour as a signed 32-bit number in Qt's own order of alpha, red, green,
// blue, unlike the blue-first TColor values. Going through quint32 keeps the bits: opaque red is
// 0xFFFF0000, is stored as -65536, and comes back as 0xFFFF0000.
bool OpenAlphaColor(const TEditorCall& iCall) {
  const QColor start = QColor::fromRgba(QRgb(quint32(iCall.Value.toLongLong())));
  const QColor chosen =
      QColorDialog::getColor(start, iCall.Parent, model::LnStr("Color"), QColorDialog::ShowAlphaChannel);
  // QColorDialog returns an invalid colour on Cancel. Without this test the property would be
  // overwritten with the RGB value of that invalid colour.
  if (!chosen.isValid()) return false;
  return iCall.Target.Write(iCall.Info.Name, qlonglong(qint32(chosen.rgba())));
}

// Differs from OpenAlphaColor in the number format: the value passes through StudioColor and
// ToStudioColor, because TColor integers have blue above red and also hold system colours. The
// dialog offers no alpha channel here. The return value is that of the write, so a refused write
// counts as no change.
bool OpenColor(const TEditorCall& iCall) {
  const QColor start = model::StudioColor(quint32(iCall.Value.toLongLong()), Qt::white);
  const QColor chosen = QColorDialog::getColor(start, iCall.Parent, model::LnStr("Color"));
  if (!chosen.isValid()) return false;
  return iCall.Target.Write(iCall.Info.Name, qlonglong(model::ToStudioColor(chosen)));
}

bool OpenPattern(const TEditorCall& iCall) {
  // Must be read before the form is loaded and run, since it is the only record of the old value
  // that the comparison at the end can use.
  const QVariant before = iCall.Target.Value(iCall.Info.Name);
  inspector::TEditorPatternForm dialog(dpStudio, *iCall.Prompt, iCall.Parent);
  dialog.LoadPattern(iCall.Target, iCall.Info.Name);
  dialog.exec();
  // Its result is always Cancel: whether the property changed tells.
  return iCall.Target.Value(iCall.Info.Name) != before;
}

// The form starts from the value in the call, taken as text, while the target and property name
// tell it where the format belongs.
bool OpenFormat(const TEditorCall& iCall) {
  TEditorFormatForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadFormat(iCall.Target, iCall.Info.Name, iCall.Value.toString());
  return dialog.exec() == QDialog::Accepted;
}

bool OpenSparkFields(const TEditorCall& iCall) {
  TEditorSparkFieldsForm dialog(*iCall.Prompt, iCall.Parent);
  // The value is taken as a string list, one entry per string; the scheduler's opener below passes
  // its value as a single text instead.
  dialog.LoadSparkFields(iCall.Target, iCall.Info.Name, iCall.Value.toStringList());
  return dialog.exec() == QDialog::Accepted;
}

bool OpenSchedulerFields(const TEditorCall& iCall) {
  if (!IsComponent(iCall)) return false;
  TEditorSchedulerFieldsForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadSchedulerFields(iCall.Target, iCall.Info.Name, iCall.Value.toString());
  return dialog.exec() == QDialog::Accepted;
}

// The form reads the styles through the target and property name, so the value in the call is not
// needed, and an item is as welcome a target as a component.
bool OpenStyles(const TEditorCall& iCall) {
  TEditorStylesForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadStyles(iCall.Target, iCall.Info.Name);
  return dialog.exec() == QDialog::Accepted;
}

// Serves the table and the vertical table, whose forms differ only in type here. A form used with
// it needs a constructor from prompt and parent, and a LoadSummaryCalc that takes the target; the
// property name is not passed on.
template <class TForm>
bool OpenSummaryCalc(const TEditorCall& iCall) {
  TForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadSummaryCalc(iCall.Target);
  return dialog.exec() == QDialog::Accepted;
}

// EditGroups runs the whole exchange and its answer is returned unchanged; the server it works
// with is fetched by GroupsServer() at each opening.
bool OpenGroups(const TEditorCall& iCall) {
  return EditGroups(iCall.Target, *iCall.Prompt, GroupsServer(), iCall.Parent);
}

bool OpenDirectLink(const TEditorCall& iCall) {
  TEditorDirectLinkForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadLink(iCall.Target, iCall.Info.Name);
  return dialog.exec() == QDialog::Accepted;
}

// Only the greater and less colours offer "None": the tile's own colour must be one.
bool OpenTilesColor(const TEditorCall& iCall) {
  TEditorTilesColorForm dialog(*iCall.Prompt, iCall.Parent);
  // The last argument is false for the property named exactly "Color" and true for every other
  // name. A new tile colour row that must not offer "None" therefore has to be excluded here too.
  dialog.LoadTilesColor(iCall.Target, iCall.Info.Name, iCall.Info.Name != "Color");
  return dialog.exec() == QDialog::Accepted;
}

// The form loads a whole tile component, so an item target is refused before the form is built.
bool OpenTilesSpark(const TEditorCall& iCall) {
  if (!IsComponent(iCall)) return false;
  TEditorTilesSparkForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadTilesItem(iCall.Target.Component());
  return dialog.exec() == QDialog::Accepted;
}

// The non-visual components' list dialogs; each writes its lines back on OK.
template <class TForm>
bool OpenComponentDialog(const TEditorCall& iCall, void (TForm::*iLoad)(model::TComponent*)) {
  // TForm is deduced from the member pointer, so a caller names only the load method, as
  // OpenCommand does with LoadCommand. The method must take just the component; OpenAttachments is
  // written out separately because its LoadFiles also needs the property name.
  if (!IsComponent(iCall)) return false;
  TForm dialog(*iCall.Prompt, iCall.Parent);
  (dialog.*iLoad)(iCall.Target.Component());
  return dialog.exec() == QDialog::Accepted;
}
// The visual formula editor on the component's, column's, series' or item's lines.
bool OpenVisualScript(const TEditorCall& iCall) {
  // Without a prompt nothing opens and the result is false; the test comes first because the call
  // after it dereferences the pointer.
  return iCall.Prompt && OpenVisualScriptEditor(iCall.Target, iCall.Info.Name, *iCall.Prompt, iCall.Parent);
}

bool OpenReplaces(const TEditorCall& iCall) { return OpenComponentDialog(iCall, &TEditorReplacesForm::LoadComponent); }
bool OpenCommand(const TEditorCall& iCall) { return OpenComponentDialog(iCall, &TEditorCommandForm::LoadCommand); }
bool OpenContainer(const TEditorCall& iCall) {
  return OpenComponentDialog(iCall, &TEditorContainerForm::LoadContainer);
}
bool OpenAttachments(const TEditorCall& iCall) {
  if (!IsComponent(iCall)) return false;
  TEditorAttachmentsForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadFiles(iCall.Target.Component(), iCall.Info.Name);
  return dialog.exec() == QDialog::Accepted;
}

// One editor id with what its rows show and do. The id is the link to the outside: it must equal
// the Editor text in a class's row or in kTypeEditors, letter for letter, or registration will not
// find the entry.
struct TEditorKind {
  const char* Editor;
  // Makes the row's visible text from the call, without changing the target.
  widgets::TValueText Text;
  // Null means the editor has no dialog of its own. RegisterStudioEditors may still give it a
  // picker; if not, the row stays without one.
  widgets::TEditorFactory Open;
  // Set for the alpha colour and the connection string, the two editors of this table whose rows
  // take typing in place.
  bool InPlace;
  // What the editor's window prints (its canvas), if anything.
  model::TPrintLink Print{};
};

// The rows must be kept in name order by hand, as StudioEditorIds returns them as they stand and
// does not sort. An id may appear once only: the lookups stop at the first match.
const std::vector<TEditorKind>& EditorKinds() {
  // Built on the first call and then shared, so the references and iterators taken by the callers
  // stay valid for the rest of the program.
  static const std::vector<TEditorKind> kinds = {
      {"TInspectorADODatabaseReference", Stored, nullptr, false},
      {"TInspectorADOJoin", Details, nullptr, false},
      {"TInspectorADOTables", Details, nullptr, false},
      {"TInspectorADOText", Details, nullptr, false},
      {"TInspectorAlphaColor", [](const TEditorCall& c) { return QString::number(qint32(c.Value.toLongLong())); },
       OpenAlphaColor, true},
      {"TInspectorAttachments", Details, OpenAttachments, false},
      {"TInspectorCollection", Details, inspector::OpenCollectionEditor, false},
      {"TInspectorCommand", Details, OpenCommand, false},
      {"TInspectorConnectionString", Stored, nullptr, true},
      {"TInspectorContainer", Details, OpenContainer, false},
      {"TInspectorDatasetReference", Stored, nullptr, false},
      {"TInspectorDefinedNameReference", [](const TEditorCall& c) { return inspector::InspectorValueText(Stored(c)); },
       nullptr, false},
      {"TInspectorDimensionReference", Stored, nullptr, false},
      {"TInspectorDirectLink", LinkCaption, OpenDirectLink, false},
      {"TInspectorDrilldownReference", Stored, nullptr, false},
      {"TInspectorFields", Details, nullptr, false},
      {"TInspectorFileName", Stored, nullptr, false},
      {"TInspectorFormat", Stored, OpenFormat, false},
      {"TInspectorGaugeCaptions", Details, inspector::OpenCollectionEditor, false},
      {"TInspectorGaugeRanges", Details, inspector::OpenCollectionEditor, false},
      {"TInspectorGroups", [](const TEditorCall&) { return QString("(Groups)"); }, OpenGroups, false},
      {"TInspectorImportDimensionFields", Details, nullptr, false},
      {"TInspectorImportTableFields", Details, nullptr, false},
      {"TInspectorImportTreeFields", Details, nullptr, false},
      {"TInspectorKeyFields", Stored, nullptr, false},
      {"TInspectorLookupDatasetReference", Stored, nullptr, false},
      {"TInspectorLookupResultField", Stored, nullptr, false},
      {"TInspectorName", Stored, OpenName, false},
      {"TInspectorPassword", PasswordStars, OpenPassword, false},
      {"TInspectorPattern", Stored, OpenPattern, false},
      {"TInspectorPivotReference", Stored, nullptr, false},
      {"TInspectorReplaces", Details, OpenReplaces, false},
      {"TInspectorSchedulerFields", Stored, OpenSchedulerFields, false},
      {"TInspectorScriptReference", Stored, nullptr, false},
      {"TInspectorSortedFieldReference", Stored, nullptr, false},
      {"TInspectorSourceCode", Details, nullptr, false},
      {"TInspectorSparkFields", Details, OpenSparkFields, false},
      {"TInspectorStrings", Details, OpenStrings, false},
      {"TInspectorStyles", Details, OpenStyles, false},
      {"TInspectorSubtableReference", Stored, nullptr, false},
      {"TInspectorSubtreeReference", Stored, nullptr, false},
      {"TInspectorTableDimensionReference", Stored, nullptr, false},
      {"TInspectorTableReference", Stored, nullptr, false},
      {"TInspectorTableSummaryCalc", Details, OpenSummaryCalc<TEditorTableSummaryCalcForm>, false},
      {"TInspectorTilesColor", TileColorName, OpenTilesColor, false},
      {"TInspectorTilesSpark", Stored, OpenTilesSpark, false},
      {"TInspectorTreeFilterReference", [](const TEditorCall& c) { return inspector::InspectorValueText(Stored(c)); },
       nullptr, false},
      {"TInspectorTreeReference", [](const TEditorCall& c) { return inspector::InspectorValueText(Stored(c)); },
       nullptr, false},
      {"TInspectorValueItem", Stored, OpenValueItem, false},
      {"TInspectorVerticalTableSummaryCalc", Details, OpenSummaryCalc<TEditorVerticalTableSummaryCalcForm>, false},
      // Its window's formula canvas prints as a flow chart does.
      {"TInspectorVisualScript",
       Details,
       OpenVisualScript,
       false,
       {"TdxFlowChartReportLink", "TdxFCReportLinkDesignWindow"}},
  };
  return kinds;
}

}  // namespace

// Gives the tables as views and copies none of them; the arrays have static storage, so the spans
// stay valid. The first three lists have the same type, so swapping two of them here would still
// compile and would put classes under the wrong heading.
const TStudioRegistration& StudioRegistrationTables() {
  static const TStudioRegistration tables{kPackClasses, kFieldClasses, kWorksheetClasses, kEditProperties,
                                          kTypeEditors};
  return tables;
}

model::TPrintLink EditorPrintLink(const QString& iEditor) {
  // The comparison is exact in case. An editor without a print link gives the same empty result as
  // an unknown id; in the table only TInspectorVisualScript fills in a link.
  for (const TEditorKind& k : EditorKinds())
    if (iEditor == QLatin1String(k.Editor)) return k.Print;
  return {};
}

QStringList StudioEditorIds() {
  QStringList ids;
  for (const TEditorKind& k : EditorKinds()) ids << k.Editor;
  return ids;
}

// The match is exact in case: "TIntGrid" is found, "tintgrid" is not. A class newly allowed in
// worksheet texts must be added to one of these three lists.
bool IsStreamingClass(const QString& iClass) {
  const TStudioRegistration& t = StudioRegistrationTables();
  for (std::span<const char* const> list : {t.PackClasses, t.FieldClasses, t.WorksheetClasses})
    for (const char* c : list)
      if (iClass == QLatin1String(c)) return true;
  return false;
}

// Cutting down to 32 bits makes signed and unsigned forms of a colour equal: -16777211 and
// 4278190085 are both 0xFF000005 and show as clWindow. A colour without a name is padded to eight
// digits, so 0x123456 becomes "$00123456".
QString StudioColorText(qlonglong iColor) {
  const auto c = quint32(iColor);
  for (const TNamedColor& n : kColors)
    if (n.Color == c) return n.Name;
  return "$" + QString::number(c, 16).toUpper().rightJustified(8, '0');
}

// Reads back what StudioColorText writes. Spaces around the text are ignored, names are tried
// before numbers, and oColor is left untouched when the result is false.
bool StudioColorFromText(const QString& iText, qlonglong& oColor) {
  const QString t = iText.trimmed();
  for (const TNamedColor& n : kColors)
    if (t.compare(QLatin1String(n.Name), Qt::CaseInsensitive) == 0) {
      // The signed form keeps all 32 bits, so clWindow gives -16777211 and StudioColorText turns
      // it into the same name again.
      oColor = qint32(n.Color);
      return true;
    }
  bool ok = false;
  qlonglong v;
  // The digits after "$" are read as an unsigned 32-bit number, so "$FF000005" fits and a ninth
  // significant digit fails. A lone "$" or an empty text fails as well, through ok.
  if (t.startsWith('$'))
    v = qlonglong(t.mid(1).toUInt(&ok, 16));
  else
    v = t.toLongLong(&ok);
  // The range spans both signed and unsigned 32-bit numbers, so a decimal may be typed either way:
  // "-16777211" and "4278190085" are both accepted and end as the same stored value. Without the
  // check, a larger number would silently lose its upper bits in the cast below.
  if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<quint32>::max()) return false;
  oColor = qint32(quint32(v));
  return true;
}

// Works in three steps: the rows that the classes name, the rows by property type, then the colour
// row. A registry that already has them is left as it is.
bool RegisterStudioEditors(widgets::TGuiRegistry& ioGui, const model::TClassRegistry& iClasses) {
  // One id stands for the whole set. TInspectorStrings is a good mark because kTypeEditors always
  // registers it, whatever classes iClasses holds; if it is ever dropped from that table, this
  // test needs another id.
  for (const widgets::TEditorRow& row : ioGui.Editors())
    if (row.Editor == "TInspectorStrings") return false;
  const QStringList pickerRows = pickers::PickerRowNames(inspector::dpStudio);
  // Turns an editor id into a registry row whose first three fields are still empty. It captures
  // the local pickerRows by reference, so it may be called only while this function runs.
  const widgets::TEditorKinds kinds = [&](const model::TKindEditor& iRow) -> std::optional<widgets::TEditorRow> {
    const QString& editor = iRow.Editor;
    const auto& list = EditorKinds();
    const auto kind =
        std::find_if(list.begin(), list.end(), [&](const TEditorKind& k) { return editor == QLatin1String(k.Editor); });
    // An id that is not in the table gives no row at all, as opposed to a row without a dialog.
    if (kind == list.end()) return std::nullopt;
    // The reference rows' ellipses open the pickers over the program's lookups.
    widgets::TEditorFactory open = kind->Open;
    // The editor's own dialog goes first; a picker is added only where the table has none and the
    // id is among the picker rows. TInspectorFormat, for instance, keeps OpenFormat in every case.
    if (!open && pickerRows.contains(editor)) open = pickers::PickerRow(inspector::dpStudio, kind->Editor);
    return widgets::TEditorRow{{}, {}, {}, editor, open, kind->Text, kind->InPlace, {}};
  };
  widgets::InstallEditors(iClasses, ioGui, kinds);
  for (const TEditorRegistration& r : kTypeEditors) {
    // The optional is dereferenced without a test, so each editor named in kTypeEditors must also
    // have an entry in EditorKinds. Add the entry there before adding a type row.
    widgets::TEditorRow row = *kinds({{}, {}, r.Editor});
    // The property type is filled in here because the lambda leaves it empty. For "TStrings", the
    // row pairs that type with TInspectorStrings, the Details text and OpenStrings.
    row.TypeName = r.Type;
    ioGui.RegisterEditor(std::move(row));
  }
  // The pack's own editor of colour rows: a colour name or number typed in place, or the
  // colour dialog.
  ioGui.RegisterEditor({"TColor",
                        "",
                        "",
                        "TColorProperty",
                        OpenColor,
                        [](const TEditorCall& c) { return StudioColorText(c.Value.toLongLong()); },
                        true,
                        {},
                        [](const QString& t, QVariant& v) {
                          qlonglong c;
                          // A text that is no colour leaves the variant as it was, so the caller
                          // can keep the old value; the number is put in only after the conversion
                          // succeeded.
                          if (!StudioColorFromText(t, c)) return false;
                          v = c;
                          return true;
                        }});
  return true;
}

}  // namespace zelq::studio
