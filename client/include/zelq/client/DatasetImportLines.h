#pragma once
// What the studio's three imports (dimension, table, tree) send: the transfer file that carries
// a dataset's records to the server's repository (one TEXT= line a line of a tab-separated text
// with a header line) and the import request that reads it, each line in its fixed order.
//
// Values and names go into single request lines: a control character (tab, line break …)
// in them becomes a blank, so no value can end a line or add one. Pure functions; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/Requests.h"

namespace zelq::client {

// One line of a mapping list: the target (an import key, a dimension or field name) and the
// dataset field that feeds it.
struct TImportMapping {
  std::string Target;
  std::string Source;
  bool operator==(const TImportMapping&) const = default;
};
// The lines of a mapping list ("target" TAB "source"); lines without a tab map to nothing.
std::vector<TImportMapping> ParseImportMapping(const std::vector<std::string>& iLines);

struct TDimensionImport {
  bool Adjust = true, Clear = false;
  std::string Dimension, EmptyItem;
  std::vector<TImportMapping> Fields;
};
struct TTableImport {
  bool AddNumbers = false, Adjust = true, Clear = false, CreateItems = true;
  std::string Table, EmptyItem;
  int Round = -1;
  std::vector<TImportMapping> Dimensions, Fields;
};
struct TTreeImport {
  bool Adjust = true, CreateItems = true, EditItems = false, IgnoreErrors = false;
  std::string Tree;  // dimension "=" tree
  std::string Top;
  std::vector<TImportMapping> Fields;
};

// The requests, iFields the dataset's field names in order (column n is field n, from 1); a
// mapping whose source is no field (letters compared without case) is left out.
TLines ImportDimensionLines(const TDimensionImport& iImport, const std::vector<std::string>& iFields,
                            std::string_view iFile);
TLines ImportTableLines(const TTableImport& iImport, const std::vector<std::string>& iFields, std::string_view iFile);
TLines ImportTreeLines(const TTreeImport& iImport, const std::vector<std::string>& iFields, std::string_view iFile);

// ROUND's range: -1 to 8.
int ClampImportRound(long long iRound);
// "Temp\" and the braced GUID text and ".txt": where the transfer file goes in the repository.
std::string TransferFileName(std::string_view iGuid);
// The table as the transfer text's lines: the field names, then a line a record, values
// separated by tabs, Null as nothing, numbers with ".", texts as they are.
std::vector<std::string> TransferLines(const TCommandTable& iTable);
// SET FILE of those lines (DeleteFilesRequest removes the file again).
TLines TransferFileRequest(std::string_view iFile, const TCommandTable& iTable);

}  // namespace zelq::client
