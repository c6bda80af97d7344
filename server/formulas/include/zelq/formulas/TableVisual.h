#pragma once
// The table's own formula graph: a TVisual over the records of a table's store, run by the
// storing sequence after every stored record, kept in the "Visual" section of the table's
// storage file, set by SET TABLE VISUAL and shown by SHOW TABLE VISUAL. It refuses Lookup
// items when it is parsed (a table's records are computed without a command's user).
//
// The tables layer owns it through tables::TTableVisual; the factory below is given to
// the table list when the server registers its database parts.
//
// Threads: used under the database's lock of the command that stores or shows; a
// recomputation of every record may run on copies, one a thread (TTableVisual).
#include <string>
#include <vector>

#include "zelq/tables/Consolidation.h"
#include "zelq/tables/TableStorage.h"
#include "zelq/tables/TreeOutput.h"

namespace zelq::tables {
class TTable;
}

namespace zelq::formulas {

// Makes the empty formula graph of a table.
tables::TTableVisualFactory TableVisualFactory();
// Makes the formula graph of a record command (CREATE RECORDS, UPDATE RECORDS) from its
// request's visual lines; null after the parser's error, which the command then answers.
tables::TRecordVisualFactory RecordVisualFactory();
// Makes the formula graph of a query (CONSOLIDATE RECORDS) from its request's visual lines,
// over its output rows: the fields are the output columns, named by caption; null after
// the parser's error.
tables::TRowVisualFactory RowVisualFactory();
// Makes the formula graph of a tree output (CONSOLIDATE TREE) over its rows: the fields are
// the value columns by caption and the tree dimension by its name; null after the parser's
// error.
tables::TTreeVisualFactory TreeVisualFactory();

// Reads the command's visual lines as a visual over the table's fields (its own errors on
// failure) and gives the lines it accepted; the visual itself is not kept.
bool ParseTableVisualText(core::TCommand& iCommand, tables::TTable& iTable, std::vector<std::string>& oText);

}  // namespace zelq::formulas
