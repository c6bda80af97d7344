#pragma once
// The save dialog of the components' exports, named "SaveDialog": the file kinds of the export
// as its filters in their order, the proposed name, the overwrite question on. The program's
// own dialog (not the platform's), so that driven runs reach its name box and buttons.
// User-interface thread only.
#include <QString>
#include <functional>
#include <vector>

#include "zelq/data/Export.h"

class QWidget;

namespace zelq::widgets {

// The chosen name, with the chosen kind's extension when it has none; empty when cancelled.
QString AskExportFile(QWidget* iParent, const std::vector<data::TExportKind>& iKinds, const QString& iProposal = {});

// A failed delete or write told through iShow ('Unable to delete file "%S".', 'Unable to export
// file "%S".', translated); nothing for the other states.
void ShowExportFailure(data::TExportStatus iStatus, const QString& iFile,
                       const std::function<void(const QString&)>& iShow);

// The dialog, then iWrite with the chosen name and ShowExportFailure. True when written.
bool ExportWithSaveDialog(QWidget* iParent, const std::vector<data::TExportKind>& iKinds, const QString& iProposal,
                          const std::function<data::TExportStatus(const QString&)>& iWrite,
                          const std::function<void(const QString&)>& iShow);

}  // namespace zelq::widgets
