/*
 * Gives the record numbers in display order, falling back to 0, 1, 2 and so on.
 */
#include "TreeRows.h"

#include <numeric>

#include "zelq/data/RowView.h"

namespace zelq::components {

std::vector<std::int32_t> TreeRowOrder(const client::TCommandTable& iReply, bool iSumsBottom, bool* oMoved) {
  std::vector<std::int32_t> order;
  if (iSumsBottom) order = data::SumsBottomOrder(iReply);
  // Must be read before the fallback fills the list, since emptiness means nothing was moved.
  if (oMoved) *oMoved = !order.empty();
  if (order.empty()) {
    order.resize(std::size_t(iReply.RecordCount()));
    std::iota(order.begin(), order.end(), 0);
  }
  return order;
}

}  // namespace zelq::components
