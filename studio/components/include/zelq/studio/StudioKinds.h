#pragma once
// The studio's start-up registration: its rows of the kind table into its class registry and
// the GUI registry beside it (views, palette, pictures, inspector lists, editors), and the
// worksheet services built on them. User-interface thread only.
#include <memory>

#include "zelq/model/Frame.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

// Built on first use by RegisterStudioKinds.
const widgets::TProgramKinds& StudioKinds();
const model::TClassRegistry& StudioRegistry();
const widgets::TGuiRegistry& StudioGui();
// Every row the studio has: the catalogue, then the kinds that are built. The property editors
// the rows name are registered by RegisterStudioEditors (StudioRegistration.h).
void RegisterStudioKinds(widgets::TKindTable& ioTable);

inline constexpr int kStudioUndoDepth = 20;

// A frame named "Frame_" + a new identifier.
std::unique_ptr<model::TFrame> NewStudioFrame();
// A new worksheet's content: the grid panel "GridWorksheet" filling the frame, iColumns by
// iRows (each 1..100) equal percentage cells, the first iFixed rows absolute (50 and 100).
void InitWorksheet(model::TFrame& ioFrame, int iColumns = 10, int iRows = 10, int iFixed = 0);
// What older files lack: every component that carries capability words becomes visible.
void PrepareLoadedFrame(model::TFrame& ioFrame);
// The classes that take new direct values after a load or a refresh.
QStringList StudioDirectClasses();

}  // namespace zelq::studio
