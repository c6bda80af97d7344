#pragma once
// One edit of a component's worksheet for the scope: every change inside it is one undo step
// and marks the worksheet modified by the program's rule (nothing when it changed nothing). A
// component on no worksheet (a test's) is changed without one. User-interface thread only.
#include <optional>

#include "zelq/model/Frame.h"
#include "zelq/model/Messenger.h"

namespace zelq::presenter {

class TEditScope {
public:
  explicit TEditScope(model::TComponent& iComponent) {
    if (auto* f = qobject_cast<model::TFrame*>(model::FrameOf(&iComponent))) FEdit.emplace(*f);
  }

private:
  std::optional<model::TFrameEdit> FEdit;
};

}  // namespace zelq::presenter
