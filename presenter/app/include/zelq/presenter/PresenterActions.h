#pragma once
// The presenter's menus, icon bar, tab menu and keys as rows (Actions.h): one row per menu,
// entry, separator and key, in menu order, each with its rules over the program's state and its
// handler on the main window.
#include <vector>

#include "zelq/widgets/Actions.h"

namespace zelq::presenter {

class TStartForm;

std::vector<widgets::TActionRow> PresenterActionRows(TStartForm& w);
// The icon bar "ToolBarIcons": its twelve entries, in order.
std::vector<QString> PresenterIconBar();

}  // namespace zelq::presenter
