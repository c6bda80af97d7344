#pragma once
// The checks an import runs before it sends anything, each showing its message through the
// data host's prompt. User-interface thread only.
#include <QStringList>

#include "zelq/model/Component.h"
#include "zelq/model/Dataset.h"

namespace zelq::studio {

// The component of that name below iOwner must be a dataset and active: "No Dataset." for an
// empty name, "Dataset not found.", "Dataset is invalid." for a component that is none,
// "Dataset not active." (oDataset is still set then). True only for an active dataset.
bool FindImportDataset(const model::TComponent& iOwner, const QString& iName, model::IDataset*& oDataset);
// Every non-empty field name after the tab of a mapping line must be a field of the dataset;
// the first that is not: "Field "%S" not found." and false.
bool CheckImportFields(const QStringList& iMapping, const model::IDataset& iDataset);
// The dataset named by an import's Dataset when it is a dataset with ioSystem, else null.
model::IDataset* SystemDatasetOf(const model::TComponent& iImport);
// The name of the worksheet's only dataset with ioSystem; empty for none or several.
QString FindSystemDatasetName(const model::TComponent& iOwner);

// The column names of a local text file's first line, cut at the separator named "CIRKUMFLEX",
// "COMMA", "SEMICOLON", "TABULATOR" or "VERTICALLINE" (trimmed, any case), with iQuoted not
// inside double quotes; each trimmed and freed of control characters, empty ones kept. False
// (and an empty list) for a missing file, an unknown separator or a file that cannot be read;
// an error while opening it is shown.
bool ReadImportFileColumns(QStringList& oColumns, const QString& iFile, const QString& iSeparator, bool iQuoted);

}  // namespace zelq::studio
