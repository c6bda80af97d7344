#pragma once
// The kind table of the worksheet components: one row per component kind, shaped like the
// server's formula kind table. A row holds the class name, the studio's and the presenter's
// class (property table, model factory, caption, picture, palette entry, default inspector
// list, drop rule, direct values, filter; either may be missing where a program has no such
// class) and the view factory both programs share. A kind that is not built yet has a row
// without factories: its class is known (caption, picture, palette entry shown disabled) and
// its blocks are skipped by the reader.
//
// Adding a kind: a folder common/components/<Kind> (or the program's components folder where
// the two programs' classes differ) with the kind's TComponent subclass, its view factory and
// one function giving its row; the program's start-up routine adds the row to its table:
//   TKindDescriptor LabelKind() {
//     TKindDescriptor k{"TIntLabel"};
//     k.Studio = ...;     // model::TComponentClass with its table and factory
//     k.Presenter = ...;
//     k.View = MakeLabelView;
//     return k;
//   }
//   table.Add(LabelKind());   // replaces the catalogue's row of the same class
// The inspector's editors of a kind's rows are a column of its class (Editors: property and
// editor id); the program's table of editors says what each id shows and opens, and
// InstallEditors puts them into the GUI registry. Nothing switches on class names.
//
// Built once at start-up on the user-interface thread, constant afterwards.
#include <optional>
#include <vector>

#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::widgets {

enum TProgram { prStudio, prPresenter };

struct TKindDescriptor {
  QString ClassName;
  std::optional<model::TComponentClass> Studio;
  std::optional<model::TComponentClass> Presenter;
  TWidgetFactory View;  // null: a plain frame stands in
  // The report link its grid prints through (none: it prints no grid), put in the link registry
  // when the row is installed.
  TReportLinkClass ReportLink{};
};

class TKindTable {
public:
  // A row of the same class name replaces the earlier one (a catalogue row by the built kind),
  // keeping the earlier class's field rule, Insert commands, editors and print link where the
  // new class has none.
  void Add(TKindDescriptor iRow);
  const TKindDescriptor* Find(const QString& iClassName) const;
  const std::vector<TKindDescriptor>& Rows() const { return FRows; }
  // Every row of the program into its class registry and, where it has a view, its GUI
  // registry, in table order.
  void Install(TProgram iProgram, model::TClassRegistry& oClasses, TGuiRegistry& oGui) const;

private:
  std::vector<TKindDescriptor> FRows;
};

// The program's class of a table's row as the catalogue gives it (caption, picture, palette
// entry, inspector list and flags), named iClass, its caption the class name where it has none;
// a bare class where the table has no such row.
model::TComponentClass CatalogueClass(const TKindTable& iTable, TProgram iProgram, const QString& iClass);
// The row of a kind one program builds: its class iClass, the other program's class of the
// table's row of the same name kept, and the view.
TKindDescriptor ProgramRow(const TKindTable& iTable, TProgram iProgram, model::TComponentClass iClass,
                           TWidgetFactory iView);

// What a kind's editor row does in the program: the GUI registry's row for its editor id
// (dialog, value text, typing in place, suggestions, which may read the kind's row), its class,
// type and property filled in by the caller; none where the program has no such editor.
using TEditorKinds = std::function<std::optional<TEditorRow>(const model::TKindEditor& iRow)>;
// The editors of every class's column into the GUI registry, each for the class itself or the
// held object it names, as the program's table makes them.
void InstallEditors(const model::TClassRegistry& iClasses, TGuiRegistry& ioGui, const TEditorKinds& iKinds);

// What a program's start-up routine builds: its class registry and the GUI registry beside it.
struct TProgramKinds {
  model::TClassRegistry Classes;
  TGuiRegistry Gui;
};

// The palette entries of a program's classes, in palette order (disabled ones too).
std::vector<const model::TComponentClass*> PaletteClasses(const model::TClassRegistry& iClasses);

}  // namespace zelq::widgets
