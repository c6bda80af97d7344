/*
 * A stack that shows either a panel with the logon button or the worksheet pages, and passes the
 * button's click on as its own signal.
 */
#include "zelq/studio/WorkPanes.h"

#include <QGridLayout>
#include <QPushButton>
#include <QStackedLayout>

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

TWorkFormsFrame::TWorkFormsFrame(QWidget* iParent) : QWidget(iParent), FStack(new QStackedLayout(this)) {
  Named(this, "WorkFormsFrame", "Worksheets");
  GridPanel = Named(new QWidget(this), "GridPanel");
  auto* grid = new QGridLayout(GridPanel);
  ButtonLogon = Named(new QPushButton(LnStr("Logon to Database"), GridPanel), "ButtonLogon", "Logon to Database");
  ButtonLogon->setMinimumSize(233, 64);
  // The empty outer rows and columns take the spare room, which keeps the button centred in cell
  // 1, 1.
  grid->setRowStretch(0, 1);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  grid->addWidget(ButtonLogon, 1, 1);
  connect(ButtonLogon, &QPushButton::clicked, this, &TWorkFormsFrame::LogonClicked);
  FStack->addWidget(GridPanel);
}

// The stack takes over the widget as its child, and the logon panel stays in front until
// ShowPages(true).
void TWorkFormsFrame::SetPages(QWidget* iPages) {
  FPages = iPages;
  FStack->addWidget(iPages);
  FStack->setCurrentWidget(GridPanel);
}

void TWorkFormsFrame::ShowPages(bool iShow) {
  // Without pages set, a request to show them falls back to the logon panel.
  if (iShow && FPages)
    FStack->setCurrentWidget(FPages);
  else
    FStack->setCurrentWidget(GridPanel);
}

}  // namespace zelq::studio
