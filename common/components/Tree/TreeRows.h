#pragma once
// The order in which both programs show the records of a CONSOLIDATE TREE reply: with
// SumsBottom each sum below the rows it adds up, where the reply's "TreeLevel" allows it; else
// the reply's own order. The studio puts its result itself in that order (its record numbers are
// the shown ones), Calverin loads its rows in it.
// User-interface thread only.
#include <cstdint>
#include <vector>

#include "zelq/client/CommandTable.h"

namespace zelq::components {

// Every record once. oMoved (when given): whether the sums were put below their rows.
std::vector<std::int32_t> TreeRowOrder(const client::TCommandTable& iReply, bool iSumsBottom, bool* oMoved = nullptr);

}  // namespace zelq::components
