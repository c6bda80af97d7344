#pragma once
// A component that runs when another one asks it to (a script component run after a filter's
// change or by a button). Found with qobject_cast; a component without it is not a script.
// User-interface thread only.
#include <QtPlugin>

namespace zelq::model {

class IRunnable {
public:
  virtual ~IRunnable() = default;
  // False when the run failed (the runner has told the user).
  virtual bool Run() = 0;
};

}  // namespace zelq::model

Q_DECLARE_INTERFACE(zelq::model::IRunnable, "zelq.model.IRunnable")
