#pragma once
// A kind registry of the shared kinds alone, for the tests of the shared libraries, so that they
// link no program library. Each program's rows go through the same kind table its start-up
// routine fills (the catalogue, then the built kinds in the program's order). Stand-ins take
// the place of the programs' kinds where a case needs a built kind that is not shared: a data
// view, "TIntTable" of the catalogue with a few data properties and no view of its own, and the
// studio's "TIntTableFilter" and "TIntItemsFilter" on the shared filter classes.
#include <memory>

#include "zelq/model/Frame.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::testkinds {

class TTestProgram {
public:
  explicit TTestProgram(widgets::TProgram iProgram);
  widgets::TProgram Program() const { return FProgram; }
  bool IsStudio() const { return FProgram == widgets::prStudio; }
  const model::TClassRegistry& Registry() const { return FKinds.Classes; }
  const widgets::TGuiRegistry& Gui() const { return FKinds.Gui; }
  // A frame named "Frame_" + a new identifier, with the program's undo depth.
  std::unique_ptr<model::TFrame> NewFrame() const;
  // A new worksheet as the program makes it: the studio's grid "GridWorksheet" (the first iFixed
  // rows absolute); the presenter's filter panel with its splitter and grid "GridFilter" beside
  // "GridWorksheet" (iFixed unused).
  void InitWorksheet(model::TFrame& ioFrame, int iColumns = 10, int iRows = 10, int iFixed = 0) const;
  QStringList DirectClasses() const { return Registry().ClassesWith(&model::TComponentClass::DirectRefresh); }

private:
  widgets::TProgram FProgram;
  widgets::TProgramKinds FKinds;
};

// Built on first use; user-interface thread only.
const TTestProgram& Studio();
const TTestProgram& Presenter();
inline const TTestProgram& Of(bool iStudio) { return iStudio ? Studio() : Presenter(); }

// The rows of the program's shared kinds and the stand-ins, after the catalogue.
void RegisterTestKinds(widgets::TProgram iProgram, widgets::TKindTable& ioTable);

}  // namespace zelq::testkinds
