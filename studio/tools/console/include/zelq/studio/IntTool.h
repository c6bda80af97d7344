#pragma once
// The mark of the studio's tool windows (console, log viewer): the main window finds them among
// its children with qobject_cast and closes them before a log-on, a log-off and its own close.
#include <QObject>

namespace zelq::studio {

class IIntTool {
public:
  virtual ~IIntTool() = default;
};

}  // namespace zelq::studio

#define ZelqIntTool_iid "{1F6B9230-F14B-4811-BE38-74688DBA0F7E}"
Q_DECLARE_INTERFACE(zelq::studio::IIntTool, ZelqIntTool_iid)
