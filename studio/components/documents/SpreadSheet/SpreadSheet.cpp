/*
 * Puts a workbook on a worksheet as a component whose formulas can read other components through
 * functions such as XSUM and XRECORD. The "Data" property holds the workbook as bytes: LoadData
 * reads them into FBook, and StoreData writes FBook back after a change. Answers from other
 * components pass through FCache, which Refresh clears before it resizes the bound ranges,
 * recalculates, sets comments and redraws, in that order, since each step uses the result of the
 * one before. Named ranges listed in "Datasets" keep one template row that is repeated for the
 * records of the component they are bound to. The view can be exchanged or absent; the workbook,
 * the cache and the remembered place belong to the component.
 */
#include "SpreadSheet/SpreadSheet.h"
#include "SpreadSheet/SpreadSheetPrint.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QSaveFile>
#include <charconv>
#include <cmath>
#include <limits>

#include "zelq/data/Export.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/sheet/BookData.h"
#include "zelq/sheetio/SheetIO.h"
#include "zelq/sheetio/UserTexts.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using namespace zelq::model;
using sheet::TArea;
using sheet::TValue;

// Used both by SpreadSheetClass and by AddSpreadSheetKinds, so the two descriptions of the class
// offer the same options.
const char* const kSpreadSheetIntOptions =
    "ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,"
    "ioHelp,ioLayout,ioObject,ioObjectPrint,ioObjectExport,ioObjectExpandCollapse,ioObjectLevel,ioOverview";

namespace {

// Serves as the set of permitted values and as the default, so a component that sets nothing has
// all five buttons.
const QStringList kTabButtons{"sspcbFirst", "sspcbPrev", "sspcbNext", "sspcbLast", "sspcbNew"};

std::vector<TPropertyInfo> SpreadSheetProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, false));
  // A yes/no face on BorderStyle: it reads true just for "cxcbsDefault" and writes one of the two
  // styles. It has no value of its own.
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean",
      [](const TComponent& c) { return QVariant(c.Value("BorderStyle").toString() == "cxcbsDefault"); },
      [](TComponent& c, const QVariant& v) {
        return c.SetValue("BorderStyle", v.toBool() ? "cxcbsDefault" : "cxcbsNone");
      });
  // BorderStyle already carries the state; storing this one too would write the same fact twice.
  border.Stored = srNever;
  // The workbook's bytes. Hidden from the property list, since they are changed through the
  // workbook and not by hand.
  TPropertyInfo data = StringProperty("Data");
  data.Kind = pkBinary;
  data.Default = QByteArray();
  data.Shown = false;
  TPropertyInfo buttons = Typed(SetProperty("PageControl.Buttons", kTabButtons), "TdxSpreadSheetPageControlButtons");
  buttons.Default = kTabButtons;
  Append(p,
         {Typed(IdentProperty("BorderStyle", "cxcbsDefault", {"cxcbsNone", "cxcbsDefault"}), "TcxControlBorderStyle"),
          border, BoolProperty("OptionsBehavior.Deleting", true), BoolProperty("OptionsBehavior.Editing", true),
          BoolProperty("OptionsBehavior.History", true), BoolProperty("OptionsBehavior.Inserting", true),
          BoolProperty("OptionsBehavior.Protected"), buttons, StringsProperty("Datasets"), StringProperty("Printer"),
          StringProperty("PrinterCaption"), StringsProperty("Help"), data});
  return p;
}

// The classes whose records a bound range and XRECORD read.
const QStringList kRecordClasses{"TIntTableView", "TIntTree", "TIntVerticalTable"};
// The classes that take a single "Default=" filter line instead of name=value pairs.
const QStringList kDefaultFilterClasses{"TIntMap", "TIntMapChart", "TIntTree"};
// Who hears that the workbook's values changed.
const QStringList kSheetChartClasses{"TIntSpreadSheetChart", "TIntSpreadSheetWaterfall"};

// True when the component's class answers Is() for at least one of the names; an empty list gives
// false.
bool IsOneOf(const TComponent& iComponent, const QStringList& iClasses) {
  for (const QString& c : iClasses)
    if (iComponent.Class().Is(c)) return true;
  return false;
}

// One of the direct-value functions: its key word, kind, how filters match, and whether a
// field follows the component's name.
struct TDirectCall {
  const char* Name;
  const char* Key;
  client::TDirectKind Kind;
  bool UseName;
  bool Field;
};
// Field decides where the filters start: XSUM(name, field, ...) has them from argument 2,
// XCOUNT(name, ...) from argument 1. Key is part of the cache key and keeps XSUM and XSUMFORMAT
// answers apart.
constexpr TDirectCall kDirectCalls[] = {
    {"XVALUE", "XValue", client::dkValue, true, true},  {"XVALUEFORMAT", "XValueFormat", client::dkValue, false, true},
    {"XSUM", "XSum", client::dkSum, true, true},        {"XSUMFORMAT", "XSumFormat", client::dkSum, false, true},
    {"XCOUNT", "XCount", client::dkCount, true, false}, {"XCOUNTFORMAT", "XCountFormat", client::dkCount, false, false},
};

// Reduces a server value to the four forms the cache holds: nothing, bool, text or double. An
// integer 5 becomes 5.0, which matters because SheetValueOf does not know integer types.
QVariant CachedOf(const client::TValue& iValue) {
  return std::visit(
      [](const auto& v) -> QVariant {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return {};
        else if constexpr (std::is_same_v<T, bool>)
          return v;
        else if constexpr (std::is_same_v<T, std::string>)
          return QString::fromStdString(v);
        else
          return double(v);
      },
      iValue.Variant());
}

// The counterpart of CachedOf. Any other variant type, an int for example, ends as an empty cell
// value, so what goes into the cache must have passed through CachedOf or be a QString.
TValue SheetValueOf(const QVariant& iValue) {
  switch (iValue.typeId()) {
    case QMetaType::Bool: return TValue(iValue.toBool());
    case QMetaType::Double: return TValue(iValue.toDouble());
    case QMetaType::QString: return TValue(iValue.toString().toStdString());
    default: return {};
  }
}

// An argument the formula leaves out reads as an empty text, so callers need no check of the
// count.
QString ArgText(const std::vector<TValue>& iArguments, std::size_t iIndex) {
  return iIndex < iArguments.size() ? QString::fromStdString(iArguments[iIndex].ToText()) : QString();
}

// A record number as XRECORD reads it: a missing one is -1, one that is no number 0.
int RecordNumber(const std::vector<TValue>& iArguments) {
  // An argument that is given but empty counts as missing.
  if (iArguments.size() < 3 || iArguments[2].IsEmpty()) return -1;
  const TValue& v = iArguments[2];
  double d = 0;
  if (v.IsNumber())
    d = v.Number();
  else if (v.IsLogical())
    d = v.Logical() ? 1 : 0;
  else if (!v.IsText() || !sheet::ParseNumber(v.Text(), d))
    return 0;
  // Converting a double outside the range of int is undefined in C++, so infinities, NaN and
  // anything beyond two billion become 0 before the cast.
  if (!std::isfinite(d) || std::fabs(d) > 2e9) return 0;
  // In the default rounding mode halves go to the even neighbour: 2.5 gives record 2 and 3.5 gives
  // record 4.
  return int(std::nearbyint(d));
}

// Brings a view in line with the options kept in the workbook. It runs again whenever the workbook
// is replaced or the view is set.
void ApplyBookOptions(sheetview::TSheetView& ioView, const sheet::TWorkbook& iBook) {
  const sheet::TBookOptions& o = iBook.Extras.Options;
  ioView.SetGridLines(o.GridLines);
  ioView.SetHeaders(o.Headers);
  ioView.SetTabs(o.Tabs);
  ioView.SetZeroValues(o.ZeroValues);
  ioView.SetShowFormulas(o.Formulas);
  ioView.SetR1C1(o.R1C1);
  ioView.setHorizontalScrollBarPolicy(o.HorizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  ioView.setVerticalScrollBarPolicy(o.VerticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // The stored sheet number may not fit the workbook, so it is checked first. The switch must
  // precede the zoom and freeze below, which are read from whichever sheet is active by then.
  if (o.Active >= 0 && o.Active < iBook.SheetCount() && o.Active != ioView.ActiveSheet())
    ioView.SetActiveSheet(o.Active);
  if (ioView.ActiveSheet() < iBook.SheetCount()) {
    const sheet::TSheetExtras& e = iBook.Sheet(ioView.ActiveSheet()).Extras;
    ioView.SetZoom(e.Zoom);
    if (e.Freeze) ioView.SetFreeze(e.Freeze->Row, e.Freeze->Column);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TIntSpreadSheet::TIntSpreadSheet(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {
  // The functions are registered before the workbook is made with their address. The callback
  // holds this component, so a second workbook built on the same table, as in Export, also
  // evaluates through it.
  sheet::RegisterBuiltins(FFunctions);
  sheet::RegisterOwnFunctions(FFunctions, [this](const sheet::TFunction& f, const std::vector<TValue>& a,
                                                 sheet::TCallContext&) { return EvaluateOwn(f.Name, a); });
  FBook = std::make_unique<sheet::TWorkbook>(&FFunctions);
  // A workbook here has at least one sheet; ResetBook restores the same state.
  FBook->AddSheet("Sheet1");
}

TIntSpreadSheet::~TIntSpreadSheet() {
  // A view paints from the workbook: the one made here goes first, one of an editor's is hidden
  // (its window frees it).
  if (qobject_cast<TSpreadSheetView*>(FView.data()))
    delete FView.data();
  else if (FView)
    FView->hide();
}

TFrame* TIntSpreadSheet::Frame() const { return qobject_cast<TFrame*>(FrameOf(const_cast<TIntSpreadSheet*>(this))); }

// Called with a new view to attach it, with the same view to apply changed settings again, and
// with null to detach.
void TIntSpreadSheet::SetView(sheetview::TSheetView* iView) {
  // Compared before FView is overwritten. With the same view the rest of the work stops at the
  // settings, so the selection signal is not connected a second time.
  const bool other = FView != iView;
  FView = iView;
  if (!FView) return;
  FView->SetReadOnly(!FEditor);
  // The tab for a new sheet needs both the editor mode and its button in the property.
  FView->SetNewSheetButton(FEditor && Value("PageControl.Buttons").toStringList().contains("sspcbNew"));
  ApplyBookOptions(*FView, *FBook);
  if (!other) return;
  // FPlace was last written by the previous view. It is taken over when the options above have led
  // to the same sheet; on another sheet the row and column would mean nothing.
  if (FPlace.Sheet == FView->ActiveSheet()) {
    FView->ScrollTo(FPlace.Top, FPlace.Left);
    FView->FocusInPlace(FPlace.Focused.Row, FPlace.Focused.Column);
  }
  // Connected after the place is restored, so the restoring itself does not overwrite FPlace. A
  // view that has since been replaced may still send the signal; the comparison with FView ignores
  // it.
  connect(FView, &sheetview::TSheetView::SelectionChanged, this, [this, view = FView] {
    if (view == FView) FPlace = {FView->ActiveSheet(), FView->Focused(), FView->TopRow(), FView->LeftColumn()};
  });
}

// Goes through SetView because the read-only state and the new-sheet tab both follow from FEditor.
void TIntSpreadSheet::SetEditorMode(bool iEditor) {
  FEditor = iEditor;
  if (FView) SetView(FView);
}

// Empties the workbook in place, so pointers to it held by views stay valid. Names are removed by
// a copy of the caption, because the original text goes away with the name.
void TIntSpreadSheet::ResetBook() {
  while (FBook->SheetCount() > 0) FBook->RemoveSheet(FBook->SheetCount() - 1);
  while (!FBook->Names().empty()) FBook->RemoveName(std::string(FBook->Names().back().Caption));
  FBook->Extras = sheet::TBookExtras{};
  FBook->AddSheet("Sheet1");
}

// Replaces the workbook's content by the given bytes. It does not write "Data"; SetValue calls it
// after the property has changed.
void TIntSpreadSheet::LoadData(const QByteArray& iData) {
  // Remembered so that SetValue can tell new bytes from those the workbook already shows.
  FData = iData;
  // Keeps formulas from being calculated while the workbook is only partly read.
  FBook->AutoCalc = false;
  // A text that is no workbook leaves an empty one shown; "Data" keeps its bytes.
  if (iData.isEmpty() || !sheet::ReadBookData(std::string_view(iData.constData(), std::size_t(iData.size())), *FBook))
    ResetBook();
  FBook->AutoCalc = true;
  // While the component is still being read these steps are left out; Refresh performs the same
  // three later. The ranges come first because recalculation needs their rows, and the comments
  // last because they show calculated texts.
  if (!Reading()) {
    UpdateDatasets();
    FBook->RecalculateAll();
    UpdateComments();
  }
  WorkbookShown();
}

// The view must hear of the new workbook before the options are applied, as those may select one
// of its sheets. The signal is sent without a view too.
void TIntSpreadSheet::WorkbookShown() {
  if (FView) {
    FView->WorkbookChanged();
    ApplyBookOptions(*FView, *FBook);
    FView->viewport()->update();
  }
  emit WorkbookReplaced();
}

// Writes the workbook into "Data", through the worksheet if there is one and directly otherwise.
void TIntSpreadSheet::StoreData() {
  const std::string text = sheet::WriteBookData(*FBook);
  const QByteArray bytes(text.data(), qsizetype(text.size()));
  // Must be set before the property is written: SetValue compares the two, and a difference would
  // make it load the workbook again from its own bytes.
  FData = bytes;
  // Unchanged bytes write no property, so a recalculation without effect on the file is no edit of
  // the worksheet.
  if (Value("Data").toByteArray() == bytes) return;
  if (TFrame* frame = Frame())
    frame->SetProperty(*this, "Data", bytes);
  else
    TComponent::SetValue("Data", bytes);
}

// The step after a change to cells: dependent formulas first, so that the stored bytes and the
// view both have the new results.
void TIntSpreadSheet::BookChanged() {
  FBook->Recalculate();
  StoreData();
  WorkbookShown();
}

bool TIntSpreadSheet::SetValue(const QString& iName, const QVariant& iValue) {
  if (!TComponent::SetValue(iName, iValue)) return false;
  // Bytes equal to FData come from StoreData and are already in the workbook; others are a new
  // document.
  if (iName == QLatin1String("Data") && Value("Data").toByteArray() != FData) LoadData(Value("Data").toByteArray());
  // The new-sheet tab depends on this property, and SetView is where it is worked out.
  if (iName == QLatin1String("PageControl.Buttons") && FView) SetView(FView);
  return true;
}

// Makes this component show the same document as the source. The workbook travels as text, so the
// two share no cells afterwards.
void TIntSpreadSheet::CopyDocumentFrom(const TIntSpreadSheet& iSource) {
  // Taken over first, so the recalculation below can find the source's answers instead of asking
  // the components again.
  FCache.Assign(iSource.FCache);
  FBook->AutoCalc = false;
  if (!sheet::ReadBookData(sheet::BookDataText(*iSource.FBook), *FBook)) ResetBook();
  // What the source kept of its file goes with it, so an unchanged copy writes the same bytes.
  FBook->Extras.Kept = iSource.FBook->Extras.Kept;
  FBook->AutoCalc = true;
  TFrame* frame = Frame();
  // Onto a worksheet's component the whole copy is one edit.
  std::optional<TFrameEdit> edit;
  // Stays open until the method returns and thus also covers the write of "Data" in StoreData.
  if (frame) edit.emplace(*frame);
  // "Data" is missing from the list on purpose of order: StoreData writes it from the copied
  // workbook after the recalculation.
  for (const char* name : {"Datasets", "Printer", "PageControl.Buttons"}) {
    if (frame)
      frame->SetProperty(*this, name, iSource.Value(name));
    else
      TComponent::SetValue(name, iSource.Value(name));
  }
  FBook->RecalculateAll();
  StoreData();
  WorkbookShown();
}

// ---- the program's own functions ----------------------------------------------------------

TValue TIntSpreadSheet::EvaluateOwn(const std::string& iFunction, const std::vector<TValue>& iArguments) {
  // Names, cache and buffers are those of SourceSheet(), which can be another component than this
  // one; calls from both then share the answers.
  TIntSpreadSheet* owner = SourceSheet();
  TFrame* frame = owner->Frame();
  if (!frame) return TValue("#NotFrame");
  // Components may not be there yet while the worksheet loads. An empty value avoids a "#NotFound"
  // that would be wrong a moment later.
  if (frame->Loading()) return {};
  const QString name = owner->ArgumentText(iArguments, 0);
  TComponent* component = name.isEmpty() ? nullptr : owner->FindSource(*frame, name);
  // Failures are returned as texts that begin with '#', not as error values; FreezeOwnFunctions
  // looks for that sign.
  if (!component) return TValue(("#NotFound: " + name).toStdString());
  const auto invalid = [&name] { return TValue(("#Invalid: " + name).toStdString()); };
  TIntDirectCache& cache = owner->FCache;
  QVariant cached;

  if (iFunction == "XTEXT") {
    const IFilter* filter = FilterOf(component);
    if (!filter) return invalid();
    // Parts of a key are separated by tabs, and the component's name is given to Save separately
    // so that Clear(name) can drop its entries.
    const QString key = name + "\tXText";
    if (cache.Load(key, cached)) return SheetValueOf(cached);
    QString text;
    filter->ItemsText(false, text);
    cache.Save(component->Name(), key, false, text);
    return TValue(text.toStdString());
  }

  if (iFunction == "XRECORD" || iFunction == "XRECORDCOUNT") {
    const IDirectValueSource* source = owner->RecordSourceOf(component);
    if (!source) return invalid();
    QString& key = owner->FKey;
    // The key lives in a member because XRECORD can be called for thousands of cells; reusing the
    // buffer saves an allocation on each call.
    key.resize(0);  // keeps its room
    key += name;
    std::uint32_t hash = 0;
    client::TValue value;
    if (iFunction == "XRECORDCOUNT") {
      key += QLatin1String("\tXRecordCount");
      hash = TIntDirectCache::KeyHash(key);
      if (cache.Load(key, hash, cached)) return SheetValueOf(cached);
      value = source->DirectRecordCount();
    } else {
      const QString field = owner->ArgumentText(iArguments, 1);
      const int record = RecordNumber(iArguments);
      // Sixteen characters are enough: the longest int, -2147483648, has eleven.
      char digits[16];
      const auto end = std::to_chars(digits, digits + sizeof digits, record).ptr;
      key += u'\t';
      key += field;
      key += u'\t';
      key += QLatin1String(digits, qsizetype(end - digits));
      key += QLatin1String("\tXRecord");
      // Worked out once the key is complete and used for both Load and Save, so the key must not
      // change in between.
      hash = TIntDirectCache::KeyHash(key);
      if (cache.Load(key, hash, cached)) return SheetValueOf(cached);
      // Formulas count records from 1 and the source from 0: record 1 asks for index 0. A missing
      // number (-1) arrives as -2 and a text that is no number (0) as -1.
      value = source->DirectRecord(field, record - 1);
    }
    // The first answer takes the same route as a cached one, so a cell has the same type of value
    // whether or not the cache was hit.
    cached = CachedOf(value);
    cache.Save(component->Name(), key, hash, true, cached);
    return SheetValueOf(cached);
  }

  for (const TDirectCall& call : kDirectCalls) {
    if (iFunction != call.Name) continue;
    const IDirectValueSource* source = DirectSourceOf(component);
    if (!source) return invalid();
    const QString field = call.Field ? ArgText(iArguments, 1) : QString();
    // The arguments before this index are the component's name and, where the call has one, the
    // field.
    const std::size_t first = call.Field ? 2 : 1;
    QStringList filters;
    // These classes are asked with one value and no field name; arguments after it are ignored.
    if (IsOneOf(*component, kDefaultFilterClasses)) {
      if (iArguments.size() > first) filters << "Default=" + ArgText(iArguments, first);
    } else {
      // Arguments are taken in pairs, and a last name without a value is dropped. XSUM("T",
      // "Amount", "Region", "South") starts at 2 and gives the one line "Region=South".
      for (std::size_t i = first; i + 1 < iArguments.size(); i += 2)
        filters << ArgText(iArguments, i) + '=' + ArgText(iArguments, i + 1);
    }
    // The filters enter in the order written, so the same filters in another order are a separate
    // entry. The example above gives XSum, T, Amount and Region=South, joined by tabs.
    QString key = QString(call.Key) + '\t' + name + '\t' + field;
    for (const QString& line : filters) key += '\t' + line;
    if (cache.Load(key, cached)) return SheetValueOf(cached);
    cached = CachedOf(source->DirectValue(call.Kind, field, filters, call.UseName));
    cache.Save(component->Name(), key, true, cached);
    return SheetValueOf(cached);
  }
  return {};
}

// Returns an argument as QString, keeping the last few conversions, because the same component and
// field names come back in cell after cell.
QString TIntSpreadSheet::ArgumentText(const std::vector<TValue>& iArguments, std::size_t iIndex) {
  if (iIndex >= iArguments.size()) return {};
  const TValue& v = iArguments[iIndex];
  std::string converted;
  if (!v.IsText()) converted = v.ToText();
  // Refers either to the argument's own text or to the converted one, which is declared outside
  // the branch so that it lives long enough.
  const std::string& text = v.IsText() ? v.Text() : converted;
  for (const auto& [known, shown] : FArgumentTexts)
    if (known == text) return shown;
  constexpr std::size_t kKept = 16;
  QString shown = QString::fromStdString(text);
  if (FArgumentTexts.size() < kKept) {
    FArgumentTexts.emplace_back(text, shown);
  } else {
    // With sixteen texts kept, new ones replace the old in turn: the seventeenth distinct text
    // takes slot 0, the next slot 1, and after slot 15 it starts over.
    FArgumentTexts[FNextArgumentText] = {text, shown};
    FNextArgumentText = (FNextArgumentText + 1) % kKept;
  }
  return shown;
}

// Keeps the answer for the component asked last, a refusal included, so a column of XRECORD cells
// resolves its source once. The component must not be null.
const IDirectValueSource* TIntSpreadSheet::RecordSourceOf(TComponent* iComponent) {
  if (FRecordComponent != iComponent) {
    FRecordComponent = iComponent;
    FRecordSource = IsOneOf(*iComponent, kRecordClasses) ? DirectSourceOf(iComponent) : nullptr;
  }
  return FRecordSource;
}

TComponent* TIntSpreadSheet::FindSource(TFrame& iFrame, const QString& iName) {
  // A recalculation asks for the same few components thousands of times; the last answer for a
  // name stands while that component still has the name on this worksheet.
  const auto found = FSources.constFind(iName);
  // A remembered component can have been deleted, moved to another worksheet or renamed since, so
  // all three are checked before it is used.
  if (found != FSources.constEnd()) {
    TComponent* c = found.value();
    if (c && FrameOf(c) == &iFrame && c->Name().compare(iName, Qt::CaseInsensitive) == 0) return c;
  }
  TComponent* c = iFrame.FindComponent(iName);
  // A miss is not remembered; a component added later under this name is found at the next call.
  if (c) FSources.insert(iName, c);
  return c;
}

// ---- refresh ------------------------------------------------------------------------------

void TIntSpreadSheet::TellCharts() { SendLocalMessageEx(mkSpreadSheetChange, this, Name(), kSheetChartClasses); }

// With a name, just that component's answers are dropped and the others keep coming from the
// cache; with an empty name everything is asked again.
void TIntSpreadSheet::Refresh(const QString& iComponent) {
  if (iComponent.isEmpty())
    FCache.Clear();
  else
    FCache.Clear(iComponent);
  UpdateDatasets();
  FBook->RecalculateAll();
  UpdateComments();
  WorkbookShown();
  // Last, so that charts reading cells in response find the new values.
  TellCharts();
}

// While inactive, notices are merely counted. Activation turns them into one full refresh, because
// the names of the components were not kept: three notices cost one Refresh({}).
void TIntSpreadSheet::SetActive(bool iActive) {
  if (!iActive) {
    FPending = 0;
    FActive = false;
    return;
  }
  FActive = true;
  if (FPending > 0) {
    FPending = 0;
    Refresh({});
  }
}

void TIntSpreadSheet::Messenger(const TMessenger& iNotice) {
  if (iNotice.Kind != mkDirectRefresh) return;
  // A worksheet still loading would answer with incomplete components, so the notice is dropped
  // here and not even counted.
  if (TFrame* frame = Frame(); frame && frame->Loading()) return;
  if (!FActive) {
    ++FPending;
    return;
  }
  Refresh(iNotice.Parameter1);
}

// ---- bound ranges -------------------------------------------------------------------------

void TIntSpreadSheet::AddDataset(const QString& iName, const QString& iDataset) {
  // The lines have the form name=component. A name already bound, compared without case and outer
  // spaces, is rewritten where it stands; another is appended.
  QStringList lines = Datasets();
  bool found = false;
  for (QString& line : lines)
    if (line.section('=', 0, 0).trimmed().compare(iName.trimmed(), Qt::CaseInsensitive) == 0) {
      line = iName + '=' + iDataset;
      found = true;
      break;
    }
  if (!found) lines << iName + '=' + iDataset;
  if (TFrame* frame = Frame())
    frame->SetProperty(*this, "Datasets", lines);
  else
    TComponent::SetValue("Datasets", lines);
}

// Removes the first line for the name and writes the property just when one was found. The cells
// stay as they are; DeleteName shrinks the range beforehand.
void TIntSpreadSheet::DeleteDataset(const QString& iName) {
  QStringList lines = Datasets();
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].section('=', 0, 0).trimmed().compare(iName.trimmed(), Qt::CaseInsensitive) == 0) {
      lines.removeAt(i);
      if (TFrame* frame = Frame())
        frame->SetProperty(*this, "Datasets", lines);
      else
        TComponent::SetValue("Datasets", lines);
      return;
    }
}

// An empty result means "not bound", also when the line exists with nothing after the '='.
QString TIntSpreadSheet::DatasetByName(const QString& iName) const {
  for (const QString& line : Datasets())
    if (line.section('=', 0, 0).trimmed().compare(iName.trimmed(), Qt::CaseInsensitive) == 0)
      return line.section('=', 1).trimmed();
  return {};
}

// Drops bindings whose component no longer exists or is of a class without records. The lookup
// uses the worksheet of SourceSheet(), the list belongs to this component.
void TIntSpreadSheet::CheckDatasets() {
  TFrame* frame = SourceSheet()->Frame();
  if (!frame) return;
  QStringList lines = Datasets();
  const int before = lines.size();
  lines.removeIf([frame](const QString& iLine) {
    TComponent* c = frame->FindComponent(iLine.section('=', 1).trimmed());
    return !c || !IsOneOf(*c, kRecordClasses);
  });
  // Comparing the counts is enough, since lines are removed but never altered; without a removal
  // the property is not written.
  if (lines.size() == before) return;
  if (TFrame* own = Frame())
    own->SetProperty(*this, "Datasets", lines);
  else
    TComponent::SetValue("Datasets", lines);
}

// Distinguishes -1, no usable component, from 0, a component without records. UpdateDatasets
// passes the count on just when it is not negative.
int TIntSpreadSheet::DatasetRecordCount(const QString& iComponent) const {
  TFrame* frame = const_cast<TIntSpreadSheet*>(this)->SourceSheet()->Frame();
  TComponent* c = frame && !iComponent.isEmpty() ? frame->FindComponent(iComponent) : nullptr;
  const IDirectValueSource* source = c && IsOneOf(*c, kRecordClasses) ? DirectSourceOf(c) : nullptr;
  if (!source) return -1;
  const client::TValue count = source->DirectRecordCount();
  // A component without a result answers with a text: no records.
  return std::holds_alternative<std::string>(count.Variant()) ? 0 : std::max(0, count.AsInteger());
}

const sheet::TName* TIntSpreadSheet::FindName(const QString& iName) const {
  return FBook->FindName(iName.trimmed().toStdString());
}

// The outputs are set to -1 before anything can fail, so a caller that ignores the result does not
// go on with an earlier sheet or area.
bool TIntSpreadSheet::ParseReference(const QString& iText, int& oSheet, TArea& oArea) const {
  oSheet = -1;
  oArea = TArea{-1, -1, -1, -1};
  std::int32_t sheet = -1;
  TArea area;
  if (!FBook->ParseSheetReference(iText.toStdString(), sheet, area) || sheet < 0) return false;
  oSheet = sheet;
  oArea = area;
  return true;
}

// Lets the workbook write the text by way of a temporary name that is not added to it. The area is
// made absolute so the reference does not depend on the cell it is read from.
QString TIntSpreadSheet::ReferenceText(int iSheet, const TArea& iArea) const {
  if (!CheckSheetIndex(iSheet)) return {};
  sheet::TName name;
  name.SheetId = FBook->Sheet(iSheet).Id();
  name.Area = sheet::Absolute(iArea);
  return QString::fromStdString(FBook->NameReference(name, FBook->Extras.Options.R1C1));
}

// Shrinks a range to its top row, the template from which OpenDataset builds the records again.
// Rows 4 to 8 lose the four rows from 5 on, and the name is left on row 4.
void TIntSpreadSheet::CloseDataset(const QString& iDefinedName) {
  const sheet::TName* name = FindName(iDefinedName);
  if (!name) return;
  int sheetIndex = -1;
  TArea area;
  if (!ParseReference(QString::fromStdString(FBook->NameReference(*name)), sheetIndex, area)) return;
  if (area.Bottom <= area.Top) return;
  // Copied, because the name is needed again after the workbook has been changed.
  const std::string caption = name->Caption;
  // Cells are removed in the range's own columns, so what stands beside the range does not move.
  // The extras, such as comments and pictures, are kept apart from the cells and are shifted by
  // the same amount.
  FBook->DeleteCells(sheetIndex, area.Top + 1, area.Bottom - area.Top, area.Left, area.Right);
  FBook->Sheet(sheetIndex).Extras.Shift(area.Top + 1, -(area.Bottom - area.Top), area.Left, area.Right);
  TArea row = area;
  row.Bottom = row.Top;
  FBook->SetNameReference(caption, ReferenceText(sheetIndex, row).toStdString());
}

// Repeats the top row for iCount records. For 0 or 1 the template row simply stays, so a component
// without records still shows one row.
void TIntSpreadSheet::OpenDataset(const QString& iDefinedName, int iCount) {
  if (iCount < 2) return;
  const sheet::TName* name = FindName(iDefinedName);
  if (!name) return;
  int s = -1;
  TArea area;
  if (!ParseReference(QString::fromStdString(FBook->NameReference(*name)), s, area)) return;
  const std::string caption = name->Caption;
  const std::int32_t top = area.Top;
  // Rows missing from the range: one row at 4 and five records give 5 - 1 - 0 = 4, inserted from
  // row 5.
  const std::int32_t extra = iCount - 1 - (area.Bottom - area.Top);
  // A growth that would push a filled cell off the sheet leaves the range as it is.
  if (extra > 0) {
    if (!FBook->InsertCells(s, area.Bottom + 1, extra, area.Left, area.Right)) return;
    FBook->Sheet(s).Extras.Shift(area.Bottom + 1, extra, area.Left, area.Right);
  }
  const bool autoCalc = FBook->AutoCalc;
  FBook->AutoCalc = false;
  // The leftmost column is overwritten with the record numbers 1 to iCount, which the formulas
  // beside it can use as the record argument of XRECORD.
  for (std::int32_t r = top; r < top + iCount; ++r) FBook->SetValue(s, r, area.Left, TValue(double(r - top + 1)));
  // Each column's copies share the template's formula: thousands of records cost no tree each.
  for (std::int32_t c = area.Left + 1; c <= area.Right; ++c) {
    if (FBook->Sheet(s).Find(top, c)) {
      FBook->FillCells(s, {top, c}, TArea{top + 1, c, top + iCount - 1, c});
    } else {
      // The template has no cell in this column, so leftovers of earlier records are cleared
      // instead of being filled.
      for (std::int32_t r = top + 1; r < top + iCount; ++r) FBook->Clear(s, r, c);
    }
  }
  FBook->AutoCalc = autoCalc;
  TArea grown = area;
  // The name covers the template and its copies, which is what the next CloseDataset needs in
  // order to remove them.
  grown.Bottom = top + iCount - 1;
  FBook->SetNameReference(caption, ReferenceText(s, grown).toStdString());
}

// Fits the bound ranges to the present record counts. Calculation is off meanwhile, and the
// callers in this class recalculate afterwards.
void TIntSpreadSheet::UpdateDatasets() {
  const QStringList lines = Datasets();
  if (lines.isEmpty()) return;
  const bool autoCalc = FBook->AutoCalc;
  FBook->AutoCalc = false;
  const std::vector<sheet::TName>& names = FBook->Names();
  // All bound ranges are closed before the first is opened, so none grows while old records of
  // another still occupy the sheet.
  for (std::size_t i = names.size(); i-- > 0;) {
    const QString caption = QString::fromStdString(names[i].Caption);
    if (!DatasetByName(caption).isEmpty()) CloseDataset(caption);
  }
  // The list is read afresh in each pass, as opening a range changes the names' references.
  for (std::size_t i = 0; i < FBook->Names().size(); ++i) {
    const QString caption = QString::fromStdString(FBook->Names()[i].Caption);
    const QString bound = DatasetByName(caption);
    if (bound.isEmpty()) continue;
    const int count = DatasetRecordCount(bound);
    // Without a usable component the range stays closed on its template row; the binding itself is
    // kept.
    if (count >= 0) OpenDataset(caption, count);
  }
  FBook->AutoCalc = autoCalc;
}

// The order matters: the range can be shrunk only while its name exists, and it is recognised as
// bound only while its line does.
void TIntSpreadSheet::DeleteName(const QString& iDefinedName) {
  if (!DatasetByName(iDefinedName).isEmpty()) {
    CloseDataset(iDefinedName);
    DeleteDataset(iDefinedName);
  }
  if (const sheet::TName* name = FindName(iDefinedName)) FBook->RemoveName(std::string(name->Caption));
}

// Removes names that no longer refer to anything, which shows as an empty reference or a bare "=".
// It counts down because DeleteName takes entries out of the list being walked.
void TIntSpreadSheet::CheckNames() {
  for (std::size_t i = FBook->Names().size(); i-- > 0;) {
    const sheet::TName& name = FBook->Names()[i];
    const std::string reference = FBook->NameReference(name);
    if (reference.empty() || reference == "=") DeleteName(QString::fromStdString(name.Caption));
  }
}

// ---- comments, pictures -------------------------------------------------------------------

void TIntSpreadSheet::UpdateComments() {
  // Turns each XCOMMENT formula into a comment on the cell to its left, using the text the formula
  // shows in the current locale.
  const QLocale locale;
  for (std::int32_t s = 0; s < FBook->SheetCount(); ++s) {
    sheet::TSheet& sheet = FBook->Sheet(s);
    const std::optional<TArea> used = sheet.UsedArea();
    // The first column has no left neighbour, so a sheet used in that column alone has nothing to
    // do, and the walk below starts at column 1.
    if (!used || used->Right < 1) continue;
    TArea area = *used;
    area.Left = std::max(area.Left, 1);
    std::vector<std::pair<sheet::TCellKey, QString>> found;
    sheet.ForEach(area, [&](std::int32_t r, std::int32_t c, const sheet::TCellData& d) {
      if (!d.Formula) return;
      // The formula's text begins with the function: its leftmost operand is the call.
      const sheet::TNode* node = &FBook->StoredFormula(s, r, c)->Root();
      while (node->Kind == sheet::TNodeKind::Binary && !node->Children.empty()) node = &node->Children.front();
      // In a formula such as =XCOMMENT(...)+1 the walk down the left operands arrives at the call,
      // so it counts as well; a call further inside does not.
      if (node->Kind != sheet::TNodeKind::Call || node->Name != "XCOMMENT") return;
      found.emplace_back(sheet::TCellKey{r, c - 1}, sheetview::ShownText(FBook->Value(s, r, c), locale));
    });
    for (const auto& [left, text] : found) {
      const sheet::TCellData* target = sheet.Find(left.first, left.second);
      // A comment needs both a text and a filled cell to hang on. If either is gone, the comment
      // at that place is removed.
      if (!text.isEmpty() && target && !FBook->Value(s, left.first, left.second).IsEmpty())
        sheet.Extras.Comments[left] = sheet::TComment{text.toStdString(), false};
      else
        sheet.Extras.Comments.erase(left);
    }
  }
}

// Cuts whole columns or rows down to the part in use: with row 9 the last used one, a whole column
// becomes rows 0 to 9. On an empty sheet one row or column remains, and other areas come back
// unchanged.
TArea TIntSpreadSheet::LimitAreaToUsedRange(int iSheet, TArea iArea) const {
  if (!CheckSheetIndex(iSheet)) return iArea;
  const std::optional<TArea> used = FBook->Sheet(iSheet).UsedArea();
  if (iArea.WholeColumns()) iArea.Bottom = used ? std::max(iArea.Top, used->Bottom) : iArea.Top;
  if (iArea.WholeRows()) iArea.Right = used ? std::max(iArea.Left, used->Right) : iArea.Left;
  return iArea;
}

bool TIntSpreadSheet::AddPictureContainer(const QString& iTitle, const QByteArray& iPng) {
  const int s = FView ? FView->ActiveSheet() : FBook->Extras.Options.Active;
  if (!CheckSheetIndex(s)) return false;
  TArea area = sheet::CellArea(0, 0);
  // Of several selected areas the last one counts; without a selection it is the focused cell, and
  // without a view the top left cell.
  if (FView && !FView->Selection().empty())
    area = FView->Selection().back();
  else if (FView)
    area = sheet::CellArea(FView->Focused().Row, FView->Focused().Column);
  area = LimitAreaToUsedRange(s, area);
  // Checked after the limiting above, so a whole column is accepted if its used part is small
  // enough.
  if (area.CellCount() > 16384) {
    ShowDataMessage(LnStr("The selected area is too big."));
    return false;
  }
  // Changes the workbook alone; the property and the view follow when StoreData and WorkbookShown
  // are next called.
  FBook->Sheet(s).Extras.Pictures.push_back(sheet::TPicture{area, iTitle.toStdString(), iPng.toStdString()});
  return true;
}

// Shows grouped rows and columns up to the given level and hides deeper ones. With 1, lines of
// level 1 are shown and those of level 2 hidden; level 0 belongs to no group and is left alone.
void TIntSpreadSheet::Expand(int iLevel) {
  const int s = FView ? FView->ActiveSheet() : FBook->Extras.Options.Active;
  if (!CheckSheetIndex(s)) return;
  sheet::TSheet& sheet = FBook->Sheet(s);
  const auto show = [iLevel](sheet::TSizeTree& ioLines, std::int32_t iCount) {
    // Spares the walk over every row or column of the sheet when it has no groups.
    if (ioLines.MaxLevel() == 0) return;
    for (std::int32_t i = 0; i < iCount; ++i) {
      const int level = ioLines.Level(i);
      if (level > 0 && ioLines.Hidden(i) != (level > iLevel)) ioLines.SetHidden(i, level > iLevel);
    }
  };
  show(sheet.Rows(), sheet::kRowCount);
  show(sheet.Columns(), sheet::kColumnCount);
  WorkbookShown();
}

// ---- cells from outside -------------------------------------------------------------------

void TIntSpreadSheet::WriteFocusedCell(const QString& iFormula) {
  const int s = FView ? FView->ActiveSheet() : FBook->Extras.Options.Active;
  if (!CheckSheetIndex(s)) return;
  // Without a view there is no focus, and the default cell is written.
  const sheet::TCell at = FView ? FView->Focused() : sheet::TCell{};
  WriteCell(s, at.Row, at.Column, iFormula);
}

// Takes the text as if it were typed, so "=..." is a formula. A refused input returns false before
// anything is stored or announced.
bool TIntSpreadSheet::WriteCell(int iSheet, int iRow, int iColumn, const QString& iText) {
  if (!CheckSheetIndex(iSheet) || iRow < 0 || iColumn < 0) return false;
  if (!FBook->SetInput(iSheet, iRow, iColumn, iText.toStdString())) return false;
  BookChanged();
  // Listeners are told after BookChanged, when the workbook holds the calculated results they will
  // read.
  TellCharts();
  SendLocalMessageEx(mkUpdateCharts, this, Name(), {"TIntRichEdit"});
  return true;
}

// Drops belong to the worksheet: an open editor or a locked frame refuses them, and so does a
// component without the option.
bool TIntSpreadSheet::TakesDrop(const TComponent& iDragged) const {
  TFrame* frame = Frame();
  return !FEditor && !(frame && frame->Locked()) && iDragged.HasIntOption("DropToSpreadSheet");
}

void TIntSpreadSheet::FocusCellAt(const QPoint& iAt) {
  sheet::TCell cell;
  // The position is given in the view's coordinates and cells are found in those of the viewport,
  // hence the mapping. A point outside the cells leaves the focus where it is.
  if (FView && FView->CellAt(FView->viewport()->mapFrom(FView, iAt), cell)) FView->FocusInPlace(cell.Row, cell.Column);
}

void TIntSpreadSheet::DragOverComponent(TComponent& iDragged, const QPoint& iAt) {
  if (TakesDrop(iDragged)) FocusCellAt(iAt);
}

bool TIntSpreadSheet::DropComponent(TComponent& iDropped, const QPoint& iAt) {
  if (!TakesDrop(iDropped)) return false;
  // Where it was let go, whatever the last move over the sheet focused.
  FocusCellAt(iAt);
  // Tested first, so a component that is both a filter and a value source is written as a formula:
  // dropping Region gives =XTEXT("Region").
  if (FilterOf(&iDropped)) {
    WriteFocusedCell("=XTEXT(\"" + iDropped.Name() + "\")");
    return true;
  }
  IDirectValueSource* source = DirectSourceOf(&iDropped);
  if (!source) return false;
  // From here the source decides what is inserted; it gets this component's name and the drop
  // position to work with.
  source->OpenDirect(dtSpreadSheet, Name(), iAt.x(), iAt.y());
  return true;
}

// ---- designer -----------------------------------------------------------------------------

void TIntSpreadSheet::Init(IDesignHost&) {
  // The property's default allows editing, but a newly placed spreadsheet is set up for reading:
  // no input, protected, and without the button that adds sheets.
  QStringList buttons = Value("PageControl.Buttons").toStringList();
  buttons.removeAll("sspcbNew");
  for (const auto& [name, value] : {std::pair<const char*, QVariant>{"Align", "alClient"},
                                    {"BorderStyle", "cxcbsDefault"},
                                    {"OptionsBehavior.Deleting", false},
                                    {"OptionsBehavior.Editing", false},
                                    {"OptionsBehavior.History", false},
                                    {"OptionsBehavior.Inserting", false},
                                    {"OptionsBehavior.Protected", true},
                                    {"PageControl.Buttons", buttons}}) {
    if (TFrame* frame = Frame())
      frame->SetProperty(*this, name, value);
    else
      SetValue(name, value);
  }
}

// Refuses a second editor, a host outside design mode and a locked worksheet. Charts and rich
// texts are told once the window call has succeeded.
bool TIntSpreadSheet::OpenEditor(IDesignHost& iHost) {
  TFrame* frame = Frame();
  if (FEditor || !iHost.DesignMode() || (frame && frame->Locked())) return false;
  if (!iHost.OpenEditorWindow("TEditorSpreadSheetForm", *this)) return false;
  TellCharts();
  SendLocalMessageEx(mkUpdateCharts, this, Name(), {"TIntRichEdit"});
  return true;
}

bool TIntSpreadSheet::DesignCommand(IDesignHost&, const QString& iCommand) {
  if (iCommand == "Expand") {
    // No level is above the largest int, so nothing remains hidden.
    Expand(std::numeric_limits<int>::max());
    return true;
  }
  if (iCommand == "Collapse") {
    Collapse();
    return true;
  }
  if (iCommand.startsWith("Level")) {
    bool number = false;
    // "Level2" gives 2, and "Level0" hides every grouped line. "Level" alone or with other text
    // after it is no number and is refused.
    const int level = iCommand.mid(5).toInt(&number);
    if (!number || level < 0) return false;
    Expand(level);
    return true;
  }
  return false;
}

// ---- files and print ----------------------------------------------------------------------

void TIntSpreadSheet::FreezeOwnFunctions(sheet::TWorkbook& ioBook) const {
  // Calculated once in full so that the functions have their answers, with automatic calculation
  // off so that the replacements below trigger none.
  ioBook.AutoCalc = false;
  ioBook.RecalculateAll();
  const QLocale locale;
  for (std::int32_t s = 0; s < ioBook.SheetCount(); ++s) {
    const sheet::TSheet& sheet = ioBook.Sheet(s);
    const std::optional<TArea> used = sheet.UsedArea();
    if (!used) continue;
    // Gathered first and written after the walk, because setting values would change the cells
    // being visited.
    std::vector<std::pair<sheet::TCell, TValue>> frozen;
    sheet.ForEach(*used, [&](std::int32_t r, std::int32_t c, const sheet::TCellData& d) {
      if (!d.Formula) return;
      const TValue value = ioBook.Value(s, r, c);
      const QString shown = sheetview::ShownText(value, locale);
      // Applies to each formula, whether or not it calls one of the program's functions: an error
      // or a text like "#NotFound: T" becomes plain text in the file.
      if (value.IsError() || shown.startsWith('#')) {
        frozen.push_back({{r, c}, TValue(shown.toStdString())});
        return;
      }
      const QString text = QString::fromStdString(ioBook.FormulaText(s, r, c)).toUpper();
      for (const std::string& f : ioBook.Functions().Names()) {
        const sheet::TFunction* fn = ioBook.Functions().Find(f);
        // A search in the formula's text, so a nested call counts: =ROUND(XSUM("T","A"),0) is
        // replaced whole by its value. The bracket keeps XSUM from matching XSUMFORMAT.
        if (fn && (fn->Flags & sheet::kOwnFunction) && text.contains(QString::fromStdString(f) + '(')) {
          frozen.push_back({{r, c}, value});
          return;
        }
      }
    });
    for (auto it = frozen.rbegin(); it != frozen.rend(); ++it)
      ioBook.SetValue(s, it->first.Row, it->first.Column, it->second);
  }
  ioBook.AutoCalc = true;
}

namespace {

// Falls back to the first sheet when the number does not fit the workbook, so callers can use the
// result as an index if there is a sheet at all.
int ShownSheet(const sheetview::TSheetView* iView, const sheet::TWorkbook& iBook) {
  const int s = iView ? iView->ActiveSheet() : iBook.Extras.Options.Active;
  return s >= 0 && s < iBook.SheetCount() ? s : 0;
}

}  // namespace

bool TIntSpreadSheet::Export(const QString& iFile) {
  const std::string path = iFile.toStdString();
  // An unsupported kind of file is refused before the copy is made, and without a message.
  if (!sheetio::CanExport(sheetio::FileKindOf(path))) return false;
  // A copy whose cells that call the program's functions hold their values: the file is read
  // where those functions mean nothing.
  sheet::TWorkbook copy(&FFunctions);
  copy.AutoCalc = false;
  std::string error;
  // The copy is made by writing and reading the workbook's text, so freezing its cells leaves the
  // formulas on the worksheet untouched.
  bool written = sheet::ReadBookData(sheet::BookDataText(*FBook), copy);
  if (written) {
    // The file opens on the sheet the user is looking at, which may differ from the one stored in
    // the options.
    copy.Extras.Options.Active = ShownSheet(FView, *FBook);
    FreezeOwnFunctions(copy);
    written = sheetio::ExportFile(copy, path, error, sheetio::UserTexts());
  }
  if (!written) ShowDataMessage(LnFormat("Unable to export file \"%S\".", {iFile}));
  return written;
}

bool TIntSpreadSheet::Import(const QString& iFile) {
  std::string error;
  const std::string path = iFile.toStdString();
  if (!sheetio::CanImport(sheetio::FileKindOf(path)) ||
      !sheetio::ImportFile(path, *FBook, error, sheetio::UserTexts())) {
    ShowDataMessage(LnFormat("Unable to import file \"%S\".", {iFile}));
    return false;
  }
  // The imported workbook can have names that are bound here, so the ranges are filled, calculated
  // and commented as in Refresh before BookChanged stores the result.
  UpdateDatasets();
  FBook->RecalculateAll();
  UpdateComments();
  BookChanged();
  return true;
}

void TIntSpreadSheet::ExportWithDialog() {
  // The component may be deleted before the dialog calls back; the guarded pointer then turns the
  // export into a failure instead of a use of freed memory.
  QPointer<TIntSpreadSheet> self(this);
  widgets::ExportWithSaveDialog(
      DataHost().Window, data::ExportKinds(data::erSpreadSheet), Name(),
      [self](const QString& iFile) { return self && self->Export(iFile) ? data::esWritten : data::esWriteFailed; },
      [](const QString& iMessage) { ShowDataMessage(iMessage); });
}

std::unique_ptr<widgets::IPageSource> TIntSpreadSheet::PrintPages() {
  const QString caption = Value("PrinterCaption").toString();
  // A caption of blanks counts as none when the room on the page is worked out.
  return std::make_unique<TSheetPageSource>(*FBook, ShownSheet(FView, *FBook),
                                            TSheetPageSource::Room(PrintSetup(), !caption.trimmed().isEmpty(), 0),
                                            caption);
}

// The settings are kept as text in "Printer" and parsed anew for each print or PDF.
widgets::TPageSetup TIntSpreadSheet::PrintSetup() const {
  widgets::TPageSetup setup;
  setup.FromText(Value("Printer").toString().toStdString());
  return setup;
}

void TIntSpreadSheet::PrintComponent(bool) {
  // Printed from the preview, whose settings the worksheet keeps as the user left them.
  const std::unique_ptr<widgets::IPageSource> pages = PrintPages();
  widgets::TPageSetup setup = PrintSetup();
  // Preview receives the setup by reference, and what it holds afterwards is written back to the
  // property.
  widgets::Preview(*pages, setup, DataHost().Window, widgets::ComponentPrintTexts(Name()));
  const QString printer = QString::fromStdString(setup.ToText());
  TFrame* frame = Frame();
  if (!frame) {
    SetValue("Printer", printer);
    return;
  }
  // The settings belong to the worksheet's stored state, so they go through the frame, which is
  // then marked as modified.
  frame->SetProperty(*this, "Printer", printer);
  frame->AddModified();
}

// Prints with the stored settings and no preview. A failure is shown to the user and also copied
// to oError, which may be null.
bool TIntSpreadSheet::PDF(const QString& iFile, const QString& iOptions, QString* oError) {
  const std::unique_ptr<widgets::IPageSource> pages = PrintPages();
  QString error;
  if (widgets::WritePdf(*pages, iFile, PrintSetup(), widgets::TPdfOptions::FromText(iOptions), &error,
                        widgets::ComponentPrintTexts(Name())))
    return true;
  if (oError) *oError = error;
  ShowDataMessage(error);
  return false;
}

// ---- the kind -----------------------------------------------------------------------------

const TComponentClass& SpreadSheetClass() {
  // Built at the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const TComponentClass c = [] {
    TComponentClass k{"TIntSpreadSheet", "Spreadsheet", kSpreadSheetIntOptions, SpreadSheetProperties(), nullptr};
    k.Create = [](const TComponentClass& cls, QObject* p) { return new TIntSpreadSheet(cls, p); };
    return k;
  }();
  return c;
}

TSpreadSheetView::TSpreadSheetView(TIntSpreadSheet& iSheet, QWidget* iParent)
    : TSheetView(&iSheet.Book(), iParent), FSheet(&iSheet) {}

QJsonObject TSpreadSheetView::ShownData() const {
  QJsonObject data = TSheetView::ShownData();
  // The view can outlast its component; it then reports the plain sheet data.
  if (!FSheet) return data;
  QJsonArray names = data.value("names").toArray();
  for (int i = 0; i < names.size(); ++i) {
    QJsonObject name = names[i].toObject();
    name["dataset"] = FSheet->DatasetByName(name.value("name").toString());
    // Qt's JSON values are copies, so the changed object has to be put back into the array, and
    // the array into data below.
    names[i] = name;
  }
  data["names"] = names;
  return data;
}

// The component's name becomes the widget's object name, and SetView makes this the component's
// current view, which the component's destructor deletes.
sheetview::TSheetView* MakeSpreadSheetView(TIntSpreadSheet& iSheet, QWidget* iParent) {
  auto* view = new TSpreadSheetView(iSheet, iParent);
  view->setObjectName(iSheet.Name());
  iSheet.SetView(view);
  return view;
}

namespace {

QWidget* MakeWorksheetWidget(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* sheet = qobject_cast<TIntSpreadSheet*>(&iComponent);
  // A component of another class gets an empty widget, so the worksheet has something to place in
  // either case.
  QWidget* w = sheet ? static_cast<QWidget*>(MakeSpreadSheetView(*sheet, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}

}  // namespace

// Starts from the catalogue's entry for the class and replaces the options, properties and factory
// by those of this file, so the table creates the working component.
void AddSpreadSheetKinds(widgets::TKindTable& ioTable) {
  TComponentClass c = widgets::CatalogueClass(ioTable, widgets::prStudio, "TIntSpreadSheet");
  c.IntOptions = kSpreadSheetIntOptions;
  c.Properties = SpreadSheetProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntSpreadSheet(cls, p); };
  c.DirectRefresh = true;
  // A list already given by the catalogue takes precedence.
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntSpreadSheet");
  ioTable.Add(widgets::ProgramRow(ioTable, widgets::prStudio, std::move(c), MakeWorksheetWidget));
}

}  // namespace zelq::studio
