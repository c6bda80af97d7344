/*
 * Provides two grid windows that edit the "Captions" and "Ranges" collections of a scale
 * component. Both are reached through an Open method that ends in OpenScaleWindow, which reuses
 * the window already open for that scale or builds, loads and shows a new one. The columns are set
 * up once in the constructors; their getters and setters resolve the row to a target when called,
 * so the grid holds no copy of the items. Cell edits go through WriteValue, whose empty result
 * means success, while new items are appended by storing the whole list on the frame. The free
 * functions at the top convert cell text and colors between the grid's form and the stored form.
 */
#include "zelq/studio/GaugeListEditors.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>

#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/CollectionItems.h"

namespace zelq::studio {

using model::LnStr;
using model::TComponent;
using model::TInspectorTarget;

namespace {

// Stands for "no color of its own" on the grid side; the two color functions below pair it with a
// stored 0.
constexpr qlonglong kStudioDefault = 0x20000000;
// "Office Green" (red 0, green 176, blue 80), opaque.
constexpr qlonglong kNewRangeColor = 0xFF00B050;

// The collection window of the scale's collection, new or open, shown and in front.
template <class T>
T* OpenScaleWindow(const TEditorContext& iContext, TComponent* iScale, const QString& iCollection,
                   void (T::*iLoad)(TComponent*)) {
  // Nothing opens when the scale has no frame, the frame is locked, or the scale's class lacks the
  // collection; callers then get nullptr.
  model::TFrame* frame = TInspectorTarget(iScale).Frame();
  if (!frame || frame->Locked() || !iScale->Class().Find(iCollection)) return nullptr;
  auto* editor = qobject_cast<T*>(TEditorCollectionForm::Find(iScale, iCollection));
  // Find looks the window up by scale and collection, so a second call brings the first window
  // forward and does not load it again.
  if (!editor) {
    editor = new T(iContext);
    (editor->*iLoad)(iScale);
    editor->show();
  }
  editor->raise();
  editor->activateWindow();
  return editor;
}

}  // namespace

// Numeric variants are taken as they are; other values are read as text, first by the default
// locale, then in C notation, and iDefault is the answer when both fail. The local reading wins:
// under a German locale "1.500" is 1500, not 1.5.
double ReadCellNumber(const QVariant& iValue, double iDefault) {
  if (iValue.typeId() == QMetaType::Double || iValue.typeId() == QMetaType::Float ||
      iValue.typeId() == QMetaType::Int || iValue.typeId() == QMetaType::LongLong)
    return iValue.toDouble();
  const QString text = iValue.toString().trimmed();
  bool ok = false;
  const double local = QLocale().toDouble(text, &ok);
  if (ok) return local;
  const double plain = QLocale::c().toDouble(text, &ok);
  return ok ? plain : iDefault;
}

// Swaps the red and blue bytes and drops alpha: 0xFF00B050 becomes 0x50B000. Only a value whose 32
// bits are all zero counts as unset, so opaque black, 0xFF000000, gives 0 and not the default.
qlonglong RangeColorToColor(qlonglong iAlphaColor) {
  const auto c = quint32(iAlphaColor);
  if (c == 0) return kStudioDefault;
  return qlonglong(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16));
}

// The way back: bytes are swapped again and alpha is set to 0xFF, so 0x50B000 becomes 0xFF00B050.
// Black, 0, turns into 0xFF000000 and thus stays distinct from the stored 0 that means unset.
qlonglong ColorToRangeColor(qlonglong iColor) {
  const auto c = quint32(iColor);
  if (c == quint32(kStudioDefault)) return 0;
  return qlonglong(0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// ---------------------------------------------------------------------------------------------
// Captions

TEditorGaugeCaptionsForm::TEditorGaugeCaptionsForm(TEditorContext iContext)
    : TEditorCollectionForm("EditorGaugeCaptionsForm", "BarCaptions", "Captions", std::move(iContext)) {
  setWindowTitle(LnStr("Captions"));
  TEditorGrid* grid = GridItemsView;
  TGridColumn text{"GridItemsViewText", "Text", ckText};
  text.Width = 200;
  text.Get = [this](int iRow) { return TargetOf(*GridItemsView, iRow).Value("Text"); };
  text.Set = [this](int iRow, const QVariant& iValue) {
    // An empty message means the write succeeded. Only then are grid and inspector refreshed;
    // otherwise the message goes back to the grid.
    QString message = WriteValue(TargetOf(*GridItemsView, iRow), "Text", iValue.toString());
    if (message.isEmpty()) {
      FillGrid(*GridItemsView);
      RefreshInspector();
    }
    return message;
  };
  grid->AddColumn(std::move(text));
  for (const auto& [name, caption, path] :
       {std::tuple{"GridItemsViewPositionX", "Position X", "OptionsLayout.CenterPositionFactorX"},
        std::tuple{"GridItemsViewPositionY", "Position Y", "OptionsLayout.CenterPositionFactorY"}}) {
    TGridColumn c{name, caption, ckFloat};
    c.Decimals = c.ShownDecimals = 1;
    c.Step = 0.1;
    // The setters outlive this loop, so each lambda keeps its own QString copy of the path.
    const QString property = path;
    c.Get = [this, property](int iRow) { return TargetOf(*GridItemsView, iRow).Value(property); };
    c.Set = [this, property](int iRow, const QVariant& iValue) {
      // Text that can't be read as a number is stored as 0.5.
      QString message = WriteValue(TargetOf(*GridItemsView, iRow), property, ReadCellNumber(iValue, 0.5));
      if (message.isEmpty()) RefreshInspector();
      return message;
    };
    grid->AddColumn(std::move(c));
  }
  grid->horizontalHeader()->setStretchLastSection(true);
}

void TEditorGaugeCaptionsForm::LoadCaptions(TComponent* iScale) {
  BindCollection(iScale, "Captions");
  setWindowTitle(LnStr("Captions"));
}

// Appends by reading the whole collection, adding one map and storing the list again as a single
// property write. Returns false without a bound component or with a missing or locked frame.
bool TEditorGaugeCaptionsForm::AddItem() {
  model::TFrame* frame = Frame();
  if (!Component() || !frame || frame->Locked()) return false;
  QVariantList items = inspector::CollectionItems(Component(), Property());
  items << QVariantMap{{"Text", LnStr("Caption")}};
  return frame->SetProperty(*Component(), Property(), items);
}

TEditorGaugeCaptionsForm* TEditorGaugeCaptionsForm::Open(const TEditorContext& iContext, TComponent* iScale) {
  return OpenScaleWindow(iContext, iScale, "Captions", &TEditorGaugeCaptionsForm::LoadCaptions);
}

// ---------------------------------------------------------------------------------------------
// Ranges

TEditorGaugeRangesForm::TEditorGaugeRangesForm(TEditorContext iContext)
    : TEditorCollectionForm("EditorGaugeRangesForm", "BarRanges", "Ranges", std::move(iContext)) {
  setWindowTitle(LnStr("Ranges"));
  TEditorGrid* grid = GridItemsView;
  for (const auto& [name, caption, path, decimals] : {std::tuple{"GridItemsViewStart", "Start", "ValueStart", 2},
                                                      std::tuple{"GridItemsViewEnd", "End", "ValueEnd", 2},
                                                      std::tuple{"GridItemsViewWidth", "Width", "WidthFactor", 1}}) {
    TGridColumn c{name, caption, ckFloat};
    c.Decimals = decimals;
    // The decimals column of the table also picks the step: Start and End (2) move by 1, Width (1)
    // moves by 0.1 and shows one decimal.
    c.Step = decimals == 1 ? 0.1 : 1;
    if (decimals == 1) c.ShownDecimals = 1;
    const QString property = path;
    c.Get = [this, property](int iRow) { return TargetOf(*GridItemsView, iRow).Value(property); };
    c.Set = [this, property](int iRow, const QVariant& iValue) {
      // A cell left while no item is focused (the list refilled under it) changes nothing.
      if (GridItemsView->FocusedRow() < 0) return QString();
      QString message = WriteValue(TargetOf(*GridItemsView, iRow), property, ReadCellNumber(iValue, 0));
      if (message.isEmpty()) RefreshInspector();
      return message;
    };
    grid->AddColumn(std::move(c));
  }
  TGridColumn color{"GridItemsViewColor", "Color", ckColor};
  color.Width = 130;
  color.Get = [this](int iRow) {
    return QVariant(RangeColorToColor(TargetOf(*GridItemsView, iRow).Value("Color").toLongLong()));
  };
  color.Set = [this](int iRow, const QVariant& iValue) {
    // The same guard as for the number columns: without a focused row the empty string reports
    // success and nothing is written.
    if (GridItemsView->FocusedRow() < 0) return QString();
    QString message = WriteValue(TargetOf(*GridItemsView, iRow), "Color", ColorToRangeColor(iValue.toLongLong()));
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  grid->AddColumn(std::move(color));
  grid->horizontalHeader()->setStretchLastSection(true);
}

void TEditorGaugeRangesForm::LoadRanges(TComponent* iScale) {
  BindCollection(iScale, "Ranges");
  setWindowTitle(LnStr("Ranges"));
}

bool TEditorGaugeRangesForm::AddItem() {
  model::TFrame* frame = Frame();
  if (!Component() || !frame || frame->Locked()) return false;
  QVariantList items = inspector::CollectionItems(Component(), Property());
  // A new range goes on where the last one ends.
  double start = 0, width = 0.1;
  // The last item is read through a target, not from the raw map in items. With no items yet, the
  // range starts at 0 with width 0.1.
  if (!items.isEmpty()) {
    const TInspectorTarget last(Component(), Property(), int(items.size()) - 1);
    start = last.Value("ValueEnd").toDouble();
    width = last.Value("WidthFactor").toDouble();
  }
  // The end is 100 unless the start already lies beyond it: after a range ending at 60 comes 60 to
  // 100, after one ending at 150 comes the empty range 150 to 150.
  items << QVariantMap{
      {"ValueStart", start}, {"ValueEnd", std::max(start, 100.0)}, {"WidthFactor", width}, {"Color", kNewRangeColor}};
  return frame->SetProperty(*Component(), Property(), items);
}

TEditorGaugeRangesForm* TEditorGaugeRangesForm::Open(const TEditorContext& iContext, TComponent* iScale) {
  return OpenScaleWindow(iContext, iScale, "Ranges", &TEditorGaugeRangesForm::LoadRanges);
}

// Closes whichever of the two windows is open for this scale; a collection without a window is
// skipped.
void CloseScaleEditors(const TComponent* iScale) {
  for (const char* collection : {"Ranges", "Captions"})
    if (TEditorCollectionForm* e = TEditorCollectionForm::Find(iScale, collection)) e->InspectorClose();
}

}  // namespace zelq::studio
