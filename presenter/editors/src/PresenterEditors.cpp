/*
 * Connects property rows of the inspector to the texts they show and the dialogs that edit them.
 * RegisterPresenterEditors fills the GUI registry in two passes: InstallEditors asks for a row per
 * kind, answered from the table in EditorKinds, and then rows are added by property type. An
 * opener takes the target, property name and parent window from its TEditorCall, runs its dialog
 * and answers with a bool. The registration must be made once per registry, and a second call is
 * turned away before it changes anything.
 */
#include "zelq/presenter/PresenterEditors.h"

#include "Navigation/Tile.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/pickers/PickerWindows.h"
#include "zelq/presenter/ChartEditor.h"
#include "zelq/presenter/CollectionEditors.h"
#include "zelq/presenter/ColorDialog.h"
#include "zelq/presenter/DataEditors.h"
#include "zelq/presenter/DirectLinkEditor.h"
#include "zelq/presenter/ValueEditors.h"
#include "zelq/presenter/VisualScriptEditor.h"
#include "zelq/properties/PropertyModel.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/properties/WorkPropertyView.h"

namespace zelq::presenter {

using inspector::dpPresenter;
using widgets::TEditorCall;

namespace {

QString Stored(const TEditorCall& iCall) { return iCall.Value.toString(); }
QString Pair(const TEditorCall& iCall) { return inspector::InspectorValueText(iCall.Value.toString()); }
// The closure keeps the bare pointer, not a copy of the text, so iText must outlive the registry
// row. The callers here pass string literals, which do.
widgets::TValueText Fixed(const char* iText) {
  return [iText](const TEditorCall&) { return QString(iText); };
}

// An item of a list is refused even when its target also has a component, so a dialog meant for
// the component is not opened from an item's row.
bool IsComponent(const TEditorCall& iCall) { return !iCall.Target.IsItem() && iCall.Target.Component(); }

bool OpenName(const TEditorCall& iCall) {
  if (!IsComponent(iCall)) return false;
  inspector::TEditorNameForm dialog(dpPresenter, *iCall.Prompt, iCall.Parent);
  dialog.LoadName(iCall.Target.Component());
  return dialog.exec() == QDialog::Accepted;
}

bool OpenStrings(const TEditorCall& iCall) {
  inspector::TEditorStringsForm dialog(dpPresenter, *iCall.Prompt, iCall.Parent);
  dialog.LoadStrings(iCall.Target, iCall.Info.Name, nullptr, false);
  return dialog.exec() == QDialog::Accepted;
}

bool OpenPattern(const TEditorCall& iCall) {
  inspector::TEditorPatternForm dialog(dpPresenter, *iCall.Prompt, iCall.Parent);
  dialog.LoadPattern(iCall.Target, iCall.Info.Name);
  return dialog.exec() == QDialog::Accepted;
}

// The colour travels as a signed number. Casting to 32 unsigned bits and back through qint32 keeps
// the bits: opaque red 0xFFFF0000 is stored as -65536, loads as that same QRgb and is written as
// -65536 again. After OK the result is that of Write.
bool OpenColor(const TEditorCall& iCall) {
  TEditorColorForm dialog(iCall.Parent);
  dialog.LoadColor(QRgb(std::uint32_t(iCall.Value.toLongLong())));
  if (dialog.exec() != QDialog::Accepted) return false;
  return iCall.Target.Write(iCall.Info.Name, qlonglong(qint32(dialog.NewColor())));
}

// The visual formula editor on the call's property; true when it wrote the lines.
bool OpenVisualScript(const TEditorCall& iCall) {
  // The prompt is tested first because it is dereferenced in the same expression; without one the
  // editor is not opened and the answer is false.
  return iCall.Prompt && OpenVisualScriptEditor(iCall.Target, iCall.Info.Name, *iCall.Prompt, iCall.Parent);
}

// Each path returns false, also after the form was opened, so the caller gets no report of a
// change from this call. The form needs the main inspector and a component, not an item.
bool OpenCollection(const TEditorCall& iCall) {
  inspector::TWorkInspector* inspector = inspector::TWorkInspector::Main();
  if (!inspector || iCall.Target.IsItem() || !iCall.Target.Component()) return false;
  TEditorCollectionForm::Open(*inspector, iCall.Target.Component(), iCall.Info.Name);
  return false;
}

// A direct link's caption: the linked component's name and the field joined by "=", empty
// when the link has no kind.
QString LinkCaption(const TEditorCall& iCall) {
  model::TIntDirectLink link;
  link.Read(iCall.Target, iCall.Info.Name);
  return link.Caption();
}

// The link wizard; after OK a tile takes its links again.
bool OpenDirectLink(const TEditorCall& iCall) {
  if (!iCall.Target.Frame()) return false;
  TEditorDirectLinkForm dialog(iCall.Parent);
  dialog.LoadDirectLink(iCall.Target, iCall.Info.Name);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The cast gives null for a component of another class, and an item's own link does not count as
  // the tile's.
  if (auto* tile = qobject_cast<TIntTile*>(iCall.Target.Component()); tile && !iCall.Target.IsItem())
    tile->UpdateLinks();
  return true;
}

}  // namespace

// fmNumbers offers number and percent formats, fmItems item formats, and other offers both. With
// fmByFieldKind the target's Kind decides: fkDimension gives item formats, fkDouble and
// fkCalcDouble the numeric ones, and another kind an empty list.
QStringList FormatSuggestions(model::TFormatOffer iOffers, const model::TInspectorTarget& iTarget) {
  bool items = iOffers != model::fmNumbers, numbers = iOffers != model::fmItems;
  if (iOffers == model::fmByFieldKind) {
    const QString kind = iTarget.Value("Kind").toString();
    items = kind == "fkDimension";
    numbers = kind == "fkDouble" || kind == "fkCalcDouble";
  }
  QStringList list;
  if (items) list << model::ItemFormats();
  if (numbers) list << model::NumberFormats() << model::PercentFormats();
  return list;
}

QStringList PercentSuggestions() { return model::PercentFormats(); }

namespace {

// A combo edit's suggestions for the object and the kind's editor row that names the combo.
using TRowSuggestions = std::function<QStringList(const TEditorCall&, const model::TKindEditor&)>;

// What each editor id of the kinds' rows shows and opens: its value text, its dialog (none: the
// pickers' row of that name, or no button) and a combo edit's suggestions.
struct TEditorKind {
  const char* Editor;
  widgets::TValueText Text;
  // A row with suggestions is a combo edit and gets no picker, even if a picker has its name.
  TRowSuggestions Suggestions{};
  // Its own dialog where no picker serves it.
  widgets::TEditorFactory Open{};
};

// Built on the first call and shared afterwards. RegisterPresenterEditors takes the first entry
// whose id matches, so a second entry with the same id would have no effect.
const std::vector<TEditorKind>& EditorKinds() {
  static const std::vector<TEditorKind> kinds = {
      {"TEditorDimensionReferenceForm", Stored},
      {"TEditorDrilldownReferenceForm", Stored},
      {"TEditorSparkFieldsForm", Fixed("(Fields)")},
      {"TEditorSubtableReferenceForm", Stored},
      {"TEditorSubtreeReferenceForm", Stored},
      {"TEditorSummaryCalcForm", Fixed("(Calc)")},
      {"TEditorTableDimensionReferenceForm", Stored},
      {"TEditorTableReferenceForm", Stored},
      {"TEditorTileSparkForm", Stored},
      {"TEditorTreeFilterReferenceForm", Pair},
      {"TEditorTreeReferenceForm", Pair},
      {"TEditorValueItemForm", Stored, {}, OpenValueItemChooser},
      {"TEditorVisualScriptForm", Fixed("(Visual)"), {}, OpenVisualScript},
      // The percent rows suggest percent formats only.
      {"TFormatComboEdit", Stored,
       [](const TEditorCall& c, const model::TKindEditor& r) {
         // The property name's ending decides before the row's Offers is looked at:
         // "TotalPercentFormat" gets percent formats, "Format" goes to FormatSuggestions.
         return c.Info.Name.endsWith("PercentFormat") ? PercentSuggestions() : FormatSuggestions(r.Offers, c.Target);
       }},
      {"TIntTable.Filter", Fixed("(Filter)")},
  };
  return kinds;
}

}  // namespace

// Covers the ids of the kinds' table, not those that RegisterPresenterEditors adds by type.
QStringList PresenterEditorIds() {
  QStringList ids;
  for (const TEditorKind& k : EditorKinds()) ids << k.Editor;
  return ids;
}

// The presence of the TEditorStringsForm row marks a registry that was filled before; the function
// then returns false without adding a second set of rows.
bool RegisterPresenterEditors(widgets::TGuiRegistry& ioGui, const model::TClassRegistry& iClasses) {
  for (const widgets::TEditorRow& row : ioGui.Editors())
    if (row.Editor == "TEditorStringsForm") return false;
  // The reference rows' ellipses open the pickers over the program's lookups.
  const QStringList pickerRows = pickers::PickerRowNames(dpPresenter);
  widgets::InstallEditors(iClasses, ioGui, [&](const model::TKindEditor& iRow) -> std::optional<widgets::TEditorRow> {
    for (const TEditorKind& k : EditorKinds()) {
      if (iRow.Editor != QLatin1String(k.Editor)) continue;
      widgets::TEditorFactory open = k.Open;
      // The entry's own dialog wins, then a picker of the same name. If neither applies, open
      // stays empty.
      if (!open && !k.Suggestions && pickerRows.contains(iRow.Editor)) open = pickers::PickerRow(dpPresenter, k.Editor);
      widgets::TSuggestions suggestions;
      // The closure runs long after this callback, so it holds copies of the function and of the
      // kind's row instead of references.
      if (k.Suggestions) suggestions = [s = k.Suggestions, iRow](const TEditorCall& c) { return s(c, iRow); };
      return widgets::TEditorRow{{}, {}, {}, iRow.Editor, open, k.Text, false, suggestions};
    }
    return std::nullopt;
  });
  // By type.
  ioGui.RegisterEditor({"TComponentName", "", "", "TEditorNameForm", OpenName, Stored});
  ioGui.RegisterEditor({"TStrings", "", "", "TEditorStringsForm", OpenStrings, Fixed("(Strings)")});
  ioGui.RegisterEditor({"TCollection", "", "", "TEditorCollectionForm", OpenCollection, Fixed("(Collection)")});
  // There is no opener here, so the row has just its fixed text.
  ioGui.RegisterEditor({"TIntGroupCollection", "", "", "TEditorGroupsForm", nullptr, Fixed("(Groups)")});
  ioGui.RegisterEditor({"TIntDirectLink", "", "", "TEditorDirectLinkForm", OpenDirectLink, LinkCaption});
  ioGui.RegisterEditor({"TPattern", "", "", "TEditorPatternForm", OpenPattern, Stored});
  // The text is the same signed number that OpenColor writes, so opaque red reads -65536.
  ioGui.RegisterEditor({"TAlphaColor", "", "", "TEditorColorForm", OpenColor,
                        [](const TEditorCall& c) { return QString::number(qint32(c.Value.toLongLong())); }});
  RegisterDataEditors(ioGui);
  InstallChartTypeDialog();
  return true;
}

}  // namespace zelq::presenter
