/*
 * Builds the editor window of a gauge, with pages for its border, fields, scales and filters. The
 * pages depend on each other: a successful change to the fields, filters or scales list is
 * followed by LoadScales on the gauge, and the Caption choices of the scales grid are refilled
 * from the gauge's Fields. Rows of the scales grid come from the gauge through TargetOf and
 * CountOf, while other grids are passed on to TFieldEditorForm. A scale's kind selects a row of
 * kScaleRows, which decides what its number cells read and write. New scales from the menu and
 * from drops meet in AddScaleOf.
 */
#include "zelq/studio/GaugeEditor.h"

#include <QApplication>
#include <QLayout>
#include <QToolBar>
#include <iterator>

#include "Gauge/Gauge.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/studio/GaugeListEditors.h"
#include "zelq/studio/GaugeNewForm.h"

namespace zelq::studio {

using model::LnStr;
using model::TComponent;
using model::TInspectorTarget;

namespace {

// What a scale row shows and sets, by the scale's kind (in the kinds' order).
struct TScaleRow {
  const char* Caption;  // the Kind cell, English
  bool Round;           // its size is the radius; else the width (and a new one the height)
  bool FixedRange;      // Min and Max show 0 and take nothing
};
// The scale kind is used directly as the index, so a new kind needs its row at the matching
// position. Index 5, Circular Wide, is not Round, so its size is written as a width and a height.
constexpr TScaleRow kScaleRows[] = {
    {"Circular", true, false},
    {"Circular Half", true, false},
    {"Circular Quarter Left", true, false},
    {"Circular Quarter Right", true, false},
    {"Circular Three-Fourth", true, false},
    {"Circular Wide", false, false},
    {"Digital", false, true},
    {"Linear", false, false},
};

const TScaleRow* RowOf(const TComponent* iScale) {
  const auto* scale = qobject_cast<const TIntGaugeScale*>(iScale);
  // The value -1 covers both a null component and one that is no scale; like a kind past the end
  // of the table, it gives null, which callers must test.
  const int kind = scale ? int(scale->ScaleKind()) : -1;
  return kind >= 0 && kind < int(std::size(kScaleRows)) ? &kScaleRows[kind] : nullptr;
}

// These values travel as int into ScaleNumber. A new one needs a case in its switch, because the
// getter takes the first path and an empty list has none.
enum TScaleCell { scMin, scMax, scPositionX, scPositionY, scSize };

}  // namespace

TEditorGaugeForm::TEditorGaugeForm(TEditorContext iContext) : TFieldEditorForm("EditorGaugeForm", std::move(iContext)) {
  setMinimumSize(400, 300);
  AddBorderPage();
  BuildFields();
  BuildScales();
  AddFiltersPage();
  resize(720, 420);
}

TIntGauge* TEditorGaugeForm::Gauge() const { return qobject_cast<TIntGauge*>(Component()); }

void TEditorGaugeForm::LoadGauge(TComponent* iGauge) { Bind(iGauge); }

void TEditorGaugeForm::BuildFields() {
  QToolBar* bar = AddValueItemsPage(
      GridFieldsView, nullptr,
      {[this] { return Gauge(); },
       [this](client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption) {
         // A negative index means that no field was made; the scales are then left alone and the
         // index is returned as it is.
         const int index = Gauge()->AddField(iKind, iCalc, iCaption, iField);
         if (index >= 0) Gauge()->LoadScales();
         return index;
       },
       [this](int iRow, const QString& iCaption) {
         const int index = Gauge()->CopyField(iRow, iCaption);
         if (index >= 0) Gauge()->LoadScales();
         return index;
       },
       [this](int iRow) {
         Gauge()->DeleteField(iRow);
         Gauge()->LoadScales();
       }},
      "Fields");
  AddPopup(*GridFieldsView, "PopupFields",
           {{"MenuPopupFieldsCopy", bar->findChild<QAction*>("MenuFieldsCopy")},
            {"MenuPopupFieldsDelete", GridFieldsView->DeleteAction}});
  // A new caption or field name is a new choice of the scales' Caption cells.
  for (const char* column : {"GridFieldsViewFieldCaption", "GridFieldsViewField"})
    if (auto* c = GridFieldsView->findChild<TGridColumnObject*>(column))
      c->Column.Set = [this, set = c->Column.Set](int iRow, const QVariant& iValue) {
        QString message = set(iRow, iValue);
        FillCaptionChoices();
        return message;
      };
}

void TEditorGaugeForm::BuildScales() {
  QWidget* page = AddPage("TabScales", "Scales");
  BarScales = AddBar(page, "BarScales", "Scales");
  GridScalesView = AddGrid(page, "GridScalesView");
  TEditorGrid& grid = *GridScalesView;
  TGridColumn caption{"GridScalesViewFieldCaption", "Caption", ckCombo};
  caption.Width = 140;
  caption.Get = [this](int iRow) { return TargetOf(*GridScalesView, iRow).Value("FieldCaption"); };
  caption.Set = [this](int iRow, const QVariant& iText) {
    // The choices are shown through the translation: a text that is a caption is that
    // caption, else the caption shown as it.
    QString text = iText.toString();
    // Column 0 is the caption column only because it is added first; a column added before it
    // would supply the wrong choices here.
    const QStringList captions = GridScalesView->Column(0).Values;
    // An exact caption wins before translations are tried. If the caption Sales is shown as
    // Umsatz, entering Umsatz stores Sales, and a text that matches neither is stored as entered.
    if (!captions.contains(text))
      for (const QString& c : captions)
        if (LnStr(c) == text) {
          text = c;
          break;
        }
    QString message = WriteValue(TargetOf(*GridScalesView, iRow), "FieldCaption", text);
    // An empty message stands for success, so a refused text leaves the inspector as it is.
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  grid.AddColumn(std::move(caption));
  TGridColumn kind{"GridScalesViewKind", "Kind", ckReadOnly};
  kind.Width = 150;
  kind.Get = [this](int iRow) {
    const TScaleRow* row = RowOf(TargetOf(*GridScalesView, iRow).Component());
    return QVariant(row ? LnStr(row->Caption) : QString());
  };
  grid.AddColumn(std::move(kind));
  grid.AddColumn(ScaleNumber("GridScalesViewMin", "Min", scMin));
  grid.AddColumn(ScaleNumber("GridScalesViewMax", "Max", scMax));
  grid.AddColumn(ScaleNumber("GridScalesViewPositionX", "Position X", scPositionX));
  grid.AddColumn(ScaleNumber("GridScalesViewPositionY", "Position Y", scPositionY));
  grid.AddColumn(ScaleNumber("GridScalesViewSize", "Size", scSize));
  AddGridCommands(BarScales, grid, "MenuScales", nullptr, [this] { DeleteScale(); });
  // Its entries are the fields' captions as they are when the list opens.
  AddNewMenu(BarScales, "MenuScalesNew",
             {{"MenuScalesNewCaption", "",
               [this] {
                 QStringList captions;
                 if (Component())
                   for (const QVariant& f : Component()->Value("Fields").toList())
                     captions << f.toMap().value("FieldCaption").toString();
                 return captions;
               },
               [this](const QString& iCaption) { NewScale(iCaption); }}});
  AddPopup(grid, "PopupScales", {{"MenuPopupScalesDelete", grid.DeleteAction}});
  // A dropped dimension or number is a half-circle scale of it, with a field of it unless the
  // gauge has one.
  SetFieldDrops(grid,
                {{"Dimension", client::fkDouble, client::fcCountItems}, {"Double", client::fkDouble, client::fcSum}},
                [this](client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField) {
                  TIntGauge* gauge = Gauge();
                  if (!gauge) return;
                  model::TFrame* frame = Frame();
                  if (!frame) return;
                  {
                    // The edit object lives until the closing brace and so spans both the field
                    // and the scale.
                    model::TFrameEdit edit(*frame);
                    // The field is looked up by its field name, so a second drop of the same name
                    // finds it and only asks for another scale.
                    if (gauge->FindField(iField) < 0) gauge->AddField(iKind, iCalc, {}, iField);
                    AddScaleOf(gauge::skCircularHalf, iField);
                  }
                });
}

TGridColumn TEditorGaugeForm::ScaleNumber(const QString& iName, const QString& iCaption, int iWhat) {
  TGridColumn c{iName, iCaption, ckFloat};
  c.Width = 75;
  // The position and size cells are factors shown with one decimal and stepped by 0.1; Min and Max
  // keep the column's defaults.
  if (iWhat != scMin && iWhat != scMax) {
    c.Decimals = c.ShownDecimals = 1;
    c.Step = 0.1;
  }
  // The paths a cell reads and writes, by the scale's row.
  auto paths = [iWhat](const TScaleRow& iRow) -> QStringList {
    switch (TScaleCell(iWhat)) {
      case scMin: return {"OptionsView.MinValue"};
      case scMax: return {"OptionsView.MaxValue"};
      case scPositionX: return {"OptionsLayout.CenterPositionFactorX"};
      case scPositionY: return {"OptionsLayout.CenterPositionFactorY"};
      case scSize:
        // The getter reads only the first path, but the setter writes them all: entering 0.4 as
        // the size of a Linear scale sets width and height to 0.4, and the cell then shows the
        // width.
        return iRow.Round ? QStringList{"OptionsLayout.RadiusFactor"}
                          : QStringList{"OptionsLayout.WidthFactor", "OptionsLayout.HeightFactor"};
    }
    return {};
  };
  const bool range = iWhat == scMin || iWhat == scMax;
  c.Get = [this, paths, range](int iRow) -> QVariant {
    const TInspectorTarget scale = TargetOf(*GridScalesView, iRow);
    const TScaleRow* row = RowOf(scale.Component());
    // A row without a known scale kind shows 0 as well, so the path lookup below always has a
    // table row to work with.
    if (!row || (range && row->FixedRange)) return 0.0;
    return scale.Value(paths(*row).front());
  };
  c.Set = [this, paths, range](int iRow, const QVariant& iValue) {
    const TInspectorTarget scale = TargetOf(*GridScalesView, iRow);
    const TScaleRow* row = RowOf(scale.Component());
    model::TFrame* frame = Frame();
    if (!row || !frame) return QString();
    // The digital scale has no value range of its own here.
    if (range && row->FixedRange) {
      // Nothing is written and no message is returned; filling the grid again replaces the entered
      // number with the 0 from the getter.
      GridScalesView->Fill(CountOf(*GridScalesView));
      return QString();
    }
    const double value = ReadCellNumber(iValue, 0.5);
    QString message;
    {
      model::TFrameEdit edit(*frame);
      for (const QString& path : paths(*row))
        if (message.isEmpty()) message = WriteValue(scale, path, value);
    }
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  return c;
}

void TEditorGaugeForm::FillCaptionChoices() {
  auto* caption = GridScalesView->findChild<TGridColumnObject*>("GridScalesViewFieldCaption");
  if (!caption) return;
  QStringList captions;
  if (Component())
    for (const QVariant& f : Component()->Value("Fields").toList())
      captions << f.toMap().value("FieldCaption").toString();
  // Both lists are replaced, not extended, so they become empty when no component is bound.
  caption->Column.Values = captions;
  caption->Column.Descriptions = captions;
}

void TEditorGaugeForm::FillControls() { FillCaptionChoices(); }

void TEditorGaugeForm::NewScale(const QString& iCaption) {
  if (!Gauge()) return;
  QString word;
  // A set AskKind takes the place of the prompt, so the kind can be supplied without a dialog.
  if (AskKind) {
    word = AskKind();
  } else {
    // This prompt stands in when the context has none. It is passed by reference and so must live
    // until the call returns.
    model::TRecordingPrompt nobody;
    word = AskGaugeKind(Context().Prompt ? *Context().Prompt : nobody, this);
  }
  const int kind = GaugeKindOfWord(word);
  // A word that names no kind, as after a dialog without a choice, gives a negative number and
  // ends here before the gauge is touched.
  if (kind < 0) return;
  AddScaleOf(kind, iCaption);
}

void TEditorGaugeForm::AddScaleOf(int iKind, const QString& iName) {
  TIntGauge* gauge = Gauge();
  TComponent* scale = gauge ? gauge->AddScale(iKind, iName) : nullptr;
  if (scale) gauge->LoadScales();
  // SelectNew also runs when no scale was made, then with an empty target.
  SelectNew(scale ? TInspectorTarget(scale) : TInspectorTarget());
}

void TEditorGaugeForm::DeleteScale() {
  TIntGauge* gauge = Gauge();
  const int row = GridScalesView->FocusedRow();
  if (!gauge || row < 0 || row >= CountOf(*GridScalesView)) return;
  // Their windows go before the scale does.
  CloseScaleEditors(TargetOf(*GridScalesView, row).Component());
  // The scale's windows had to be looked up by row before this call, since afterwards the same row
  // may stand for the next scale or for none.
  gauge->DeleteScale(row);
  gauge->LoadScales();
  AfterDelete(*GridScalesView, CountOf(*GridScalesView), row);
}

bool TEditorGaugeForm::AddFilter(const QString& iName) {
  const bool added = TFieldEditorForm::AddFilter(iName);
  // The base class changes the filter list; the gauge reloads its scales only if that succeeded,
  // and the caller gets the base result unchanged.
  if (added && Gauge()) Gauge()->LoadScales();
  return added;
}

bool TEditorGaugeForm::DeleteFilter(int iIndex) {
  const bool deleted = TFieldEditorForm::DeleteFilter(iIndex);
  if (deleted && Gauge()) Gauge()->LoadScales();
  return deleted;
}

TInspectorTarget TEditorGaugeForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  // The grid is recognised by its address, so any grid other than the scales grid keeps the base
  // behaviour; CountOf and MoveItem choose in the same way.
  if (&iGrid != GridScalesView) return TFieldEditorForm::TargetOf(iGrid, iRow);
  TIntGauge* gauge = Gauge();
  TComponent* scale = gauge ? gauge->ScaleAt(iRow) : nullptr;
  return scale ? TInspectorTarget(scale) : TInspectorTarget();
}

int TEditorGaugeForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid != GridScalesView) return TFieldEditorForm::CountOf(iGrid);
  TIntGauge* gauge = Gauge();
  return gauge ? int(gauge->Scales().size()) : 0;
}

bool TEditorGaugeForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  if (&iGrid != GridScalesView) return TFieldEditorForm::MoveItem(iGrid, iFrom, iTo);
  TIntGauge* gauge = Gauge();
  TIntGaugeScale* scale = gauge ? gauge->ScaleAt(iFrom) : nullptr;
  model::TFrame* frame = Frame();
  // The scales are the gauge's only children.
  if (!scale || !frame || iTo < 0 || iTo >= CountOf(iGrid) || !frame->MoveComponent(*scale, iTo)) return false;
  // The gauge reloads first, so that the controls are updated from the new order.
  gauge->LoadScales();
  UpdateControls();
  return true;
}

}  // namespace zelq::studio
