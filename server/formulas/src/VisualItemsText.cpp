#include "zelq/formulas/VisualKinds.h"

namespace zelq::formulas {

// Not built yet: the kinds stay known and answer "Not implemented.".
void RegisterTextItems(TVisualKindTable& ioKinds) { (void)ioKinds; }

}  // namespace zelq::formulas
