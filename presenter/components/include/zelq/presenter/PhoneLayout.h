#pragma once
// What a worksheet becomes on a phone: the one-column layout that the connection's Phone setting
// asks for (the first grid of the worksheet rebuilt as rows of line, component, line ... in a
// vertical scroll box), the filter panel tidied after a load, and the panel shown only while the
// worksheet is wider than high. These change a loaded worksheet in place, before its views are
// made, as the repairs of a load do. User-interface thread only.
#include <QSize>

#include "zelq/model/Frame.h"

namespace zelq::presenter {

// The row height of a component in the phone layout: the smaller side of the screen times 0.2
// for buttons, filters, images, labels and values, times 0.4 for grids and tiles, times 0.7 for
// every other component.
int PhoneRowHeight(const model::TComponent& iComponent, QSize iScreen);

// The first grid lying on the frame, when it holds two placed components or more, becomes a
// scroll box with one column: a 32-pixel row with a bottom line before every component (taken
// row by row, column by column, once each, its margins 0) and one after the last. False when the
// worksheet keeps its layout.
bool BuildPhoneLayout(model::TFrame& ioFrame, QSize iScreen);

// After a load on a phone: the panel's splitter goes, and the panel too when it holds no
// worksheet component.
void TidyPhonePanel(model::TFrame& ioFrame);

// The frame's filter panel (its first TIntPanel on the frame), or null.
model::TComponent* FilterPanel(model::TFrame& iFrame);

// Which of the panel buttons of the phone's tool bar show.
struct TPanelButtons {
  bool More = false;   // ButtonPanel: the panel can be shown over the worksheet
  bool Sizes = false;  // ButtonPanelDec and ButtonPanelInc: the panel is shown beside it
};
// The panel shows exactly while the worksheet is wider than high (an edit of its Visible when it
// changes); without a panel no button shows.
TPanelButtons CheckPanel(model::TFrame& ioFrame, QSize iWorksheet);

}  // namespace zelq::presenter
