#pragma once
// A document class whose cell window a data component opens for its focused record: when the
// data component is dropped on one of the class in the designer, or by its pop-up command. The
// programs' kind rows list them (components::DirectDrops); the designers read them as data.
#include <QString>

namespace zelq::model {

struct TDirectDrop {
  QString ClassName;
  QString Command;  // the data component's pop-up command ("InsertFlowChart", ...)
  int Target = 0;   // a TDirectTarget
};

}  // namespace zelq::model
