#pragma once
// The presenter's start-up registration: its rows of the kind table into its class registry
// and the GUI registry beside it, and the worksheet services built on them. User-interface
// thread only.
#include <memory>

#include "zelq/model/Frame.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::presenter {

const widgets::TProgramKinds& PresenterKinds();
const model::TClassRegistry& PresenterRegistry();
const widgets::TGuiRegistry& PresenterGui();
void RegisterPresenterKinds(widgets::TKindTable& ioTable);

inline constexpr int kPresenterUndoDepth = 10;

std::unique_ptr<model::TFrame> NewPresenterFrame();
// A new worksheet: the filter panel (250 wide, at the left), its splitter, the grid
// "GridFilter" in the panel (1 column, 10 rows) and "GridWorksheet" on the frame.
void InitWorksheet(model::TFrame& ioFrame, int iColumns = 10, int iRows = 10);
// Every component that carries capability words becomes visible.
void PrepareLoadedWorksheet(model::TFrame& ioFrame);
QStringList PresenterDirectClasses();

}  // namespace zelq::presenter
