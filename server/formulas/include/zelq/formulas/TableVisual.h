#pragma once
// The table's own formula graph: a TVisual over the records of a table's store, run by the
// storing sequence after every stored record, kept in the "Visual" section of the table's
// storage file, set by SET TABLE VISUAL and shown by SHOW TABLE VISUAL. It refuses Lookup
// items when it is parsed (a table's records are computed without a command's user).
//
// The tables layer owns it through tables::TTableVisual and makes it, with the graphs of
// record commands, queries and tree outputs, through the seam it declares
// (tables::ITableFormulas), which TableFormulas below implements; the server gives that to
// the table list when it registers its database parts.
//
// Threads: used under the database's lock of the command that stores or shows; a
// recomputation of every record may run on copies, one a thread (TTableVisual).
#include <string>
#include <vector>

#include <memory>

#include "zelq/tables/Consolidation.h"
#include "zelq/tables/TableFormulas.h"
#include "zelq/tables/TableStorage.h"
#include "zelq/tables/TreeOutput.h"

namespace zelq::tables {
class TTable;
}

namespace zelq::formulas {

// The formula graphs the tables run: the tables' own, those of record commands, queries and
// tree outputs.
std::shared_ptr<const tables::ITableFormulas> TableFormulas();

// Reads the command's visual lines as a visual over the table's fields (its own errors on
// failure) and gives the lines it accepted; the visual itself is not kept.
bool ParseTableVisualText(core::TCommand& iCommand, tables::TTable& iTable, std::vector<std::string>& oText);

}  // namespace zelq::formulas
