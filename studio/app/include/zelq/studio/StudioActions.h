#pragma once
// The studio's menus, icon bar and keys as rows (Actions.h): one row per menu, entry, separator
// and key, in menu order, each with its rules over the program's state and its handler on the
// main window.
#include <vector>

#include "zelq/widgets/Actions.h"

namespace zelq::studio {

class TWinStartForm;

std::vector<widgets::TActionRow> StudioActionRows(TWinStartForm& w);
// The icon bar "BarIcons": the entries it shows, in order.
std::vector<QString> StudioIconBar();

}  // namespace zelq::studio
