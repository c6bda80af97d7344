/*
 * Keeps component kinds by class name and hands them to the registries of one of two programs. Add
 * fills the table, and Install copies the chosen program's half of each row into the registries.
 * InstallEditors reads editors from the class registry, so it covers only classes registered
 * before it runs. CatalogueClass and ProgramRow build on rows already in the table.
 */
#include "zelq/widgets/KindTable.h"

#include <algorithm>

namespace zelq::widgets {

namespace {
// What the designer, the pickers and the notices read of a catalogue row stays with the kind that
// replaces it unless the kind's own row says otherwise (a mark once set stays).
void KeepCatalogueFacts(const std::optional<model::TComponentClass>& iOld,
                        std::optional<model::TComponentClass>& ioNew) {
  // A new row without this half stays without it, even where the old row had one.
  if (!iOld || !ioNew) return;
  if (!ioNew->Fields) ioNew->Fields = iOld->Fields;
  if (ioNew->InsertTargets.isEmpty()) ioNew->InsertTargets = iOld->InsertTargets;
  if (ioNew->Editors.empty()) ioNew->Editors = iOld->Editors;
  // The report link decides for the whole of Print: when it is empty, the old Print replaces the
  // new one entirely.
  if (ioNew->Print.ReportLink.isEmpty()) ioNew->Print = iOld->Print;
  ioNew->ItemsNotice = ioNew->ItemsNotice || iOld->ItemsNotice;
  ioNew->ChartsNotice = ioNew->ChartsNotice || iOld->ChartsNotice;
  ioNew->FixedDimension = ioNew->FixedDimension || iOld->FixedDimension;
  ioNew->Dataset = ioNew->Dataset || iOld->Dataset;
  ioNew->Chart = ioNew->Chart || iOld->Chart;
  // kPhoneRowLarge counts as not set, so any other old value outlasts it.
  if (ioNew->PhoneRow == model::kPhoneRowLarge) ioNew->PhoneRow = iOld->PhoneRow;
}
}  // namespace

void TKindTable::Add(TKindDescriptor iRow) {
  for (TKindDescriptor& row : FRows)
    if (row.ClassName == iRow.ClassName) {
      // Has to happen before the move below overwrites the old row. Assigning in place also keeps
      // the row's position, and with it the order in which Install registers.
      KeepCatalogueFacts(row.Studio, iRow.Studio);
      KeepCatalogueFacts(row.Presenter, iRow.Presenter);
      row = std::move(iRow);
      return;
    }
  FRows.push_back(std::move(iRow));
}

// The pointer leads into FRows, so don't hold it across an Add, which can overwrite or move the
// row.
const TKindDescriptor* TKindTable::Find(const QString& iClassName) const {
  for (const TKindDescriptor& row : FRows)
    if (row.ClassName == iClassName) return &row;
  return nullptr;
}

void TKindTable::Install(TProgram iProgram, model::TClassRegistry& oClasses, TGuiRegistry& oGui) const {
  for (const TKindDescriptor& row : FRows) {
    const auto& cls = iProgram == prStudio ? row.Studio : row.Presenter;
    if (!cls) continue;
    model::TComponentClass c = *cls;
    if (c.ClassName.isEmpty()) c.ClassName = row.ClassName;
    oClasses.Register(std::move(c));
    if (row.View) oGui.Register(row.ClassName, row.View);
    if (row.ReportLink.Make) TReportLinks::Instance().Register(row.ClassName, row.ReportLink);
  }
}

void InstallEditors(const model::TClassRegistry& iClasses, TGuiRegistry& ioGui, const TEditorKinds& iKinds) {
  for (const model::TComponentClass* c : iClasses.Classes())
    for (const model::TKindEditor& e : c->Editors) {
      std::optional<TEditorRow> row = iKinds(e);
      if (!row) continue;
      row->TypeName = e.Type;
      row->ClassName = e.Inner.isEmpty() ? c->ClassName : e.Inner;
      row->Property = e.Property;
      row->Editor = e.Editor;
      ioGui.RegisterEditor(std::move(*row));
    }
}

model::TComponentClass CatalogueClass(const TKindTable& iTable, TProgram iProgram, const QString& iClass) {
  const TKindDescriptor* row = iTable.Find(iClass);
  model::TComponentClass c;
  if (row) {
    const auto& cls = iProgram == prStudio ? row->Studio : row->Presenter;
    if (cls) c = *cls;
  }
  c.ClassName = iClass;
  if (c.Caption.isEmpty()) c.Caption = iClass;
  return c;
}

TKindDescriptor ProgramRow(const TKindTable& iTable, TProgram iProgram, model::TComponentClass iClass,
                           TWidgetFactory iView) {
  const TKindDescriptor* row = iTable.Find(iClass.ClassName);
  // Copied first, because iClass is moved from below. The other program's half is carried over
  // from the table, as Add would otherwise replace it with nothing.
  const QString name = iClass.ClassName;
  if (iProgram == prStudio) return {name, std::move(iClass), row ? row->Presenter : std::nullopt, std::move(iView)};
  return {name, row ? row->Studio : std::nullopt, std::move(iClass), std::move(iView)};
}

std::vector<const model::TComponentClass*> PaletteClasses(const model::TClassRegistry& iClasses) {
  std::vector<const model::TComponentClass*> list;
  for (const model::TComponentClass* c : iClasses.Classes())
    if (!c->Palette.Page.isEmpty()) list.push_back(c);
  // Stable, so classes with equal Order keep the registry's sequence.
  std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->Palette.Order < b->Palette.Order; });
  return list;
}

}  // namespace zelq::widgets
