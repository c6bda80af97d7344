#pragma once
// The presenter's worksheet classes: the frame with its 10 undo snapshots, the filter panel and
// its splitter, the grid panel and the label, and the paths of its settings file and folders.
#include <QString>
#include <memory>

#include "zelq/model/Frame.h"

namespace zelq::presenter {

const model::TClassRegistry& PresenterRegistry();
inline constexpr int kPresenterUndoDepth = 10;

std::unique_ptr<model::TFrame> NewPresenterFrame();
// A new worksheet: the filter panel (250 wide, at the left), its splitter, the grid
// "GridFilter" in the panel (1 column, 10 rows) and "GridWorksheet" on the frame.
void InitWorksheet(model::TFrame& ioFrame, int iColumns = 10, int iRows = 10);
// Every component that carries capability words becomes visible.
void PrepareLoadedWorksheet(model::TFrame& ioFrame);

struct TFolders {
  QString AppFolder, SettingsFolder, WorksheetsFolder, SettingsFile;
};
TFolders PresenterFolders();
void CreateFolders(const TFolders& iFolders);

}  // namespace zelq::presenter
