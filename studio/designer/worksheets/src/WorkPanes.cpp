/*
 * Builds the frames around the page control and the inspector, both of which are made elsewhere
 * and handed in later. The work area switches a stack between the logon button and the pages. The
 * inspector pane knows its content only through the callbacks of the slot, so its buttons do
 * nothing until SetInspector has filled them.
 */
#include "zelq/studio/WorkPanes.h"

#include <QAction>
#include <QGridLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {
// Loading and saving share this section; under another name the layouts already stored would no
// longer be found.
constexpr const char* kInspectorSection = "Frame\\WorkInspectorFrame";
}

TWorkFormsFrame::TWorkFormsFrame(QWidget* iParent) : QWidget(iParent), FStack(new QStackedLayout(this)) {
  Named(this, "WorkFormsFrame", "Worksheets");
  GridPanel = Named(new QWidget(this), "GridPanel");
  auto* grid = new QGridLayout(GridPanel);
  ButtonLogon = Named(new QPushButton(LnStr("Logon to Database"), GridPanel), "ButtonLogon", "Logon to Database");
  ButtonLogon->setMinimumSize(233, 64);
  // The empty outer rows and columns take all spare space in equal parts, which keeps the button
  // in the middle cell centred at its minimum size or larger.
  grid->setRowStretch(0, 1);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  grid->addWidget(ButtonLogon, 1, 1);
  connect(ButtonLogon, &QPushButton::clicked, this, &TWorkFormsFrame::LogonClicked);
  FStack->addWidget(GridPanel);
}

void TWorkFormsFrame::SetPages(QWidget* iPages) {
  FPages = iPages;
  FStack->addWidget(iPages);
  // The logon button stays in front until ShowPages(true) is called.
  FStack->setCurrentWidget(GridPanel);
}

void TWorkFormsFrame::ShowPages(bool iShow) {
  // Without a page control the logon panel is shown even when pages are asked for.
  if (iShow && FPages)
    FStack->setCurrentWidget(FPages);
  else
    FStack->setCurrentWidget(GridPanel);
}

TWorkInspectorFrame::TWorkInspectorFrame(std::function<bool()> iDesigner, std::function<bool()> iLoggedOn,
                                         std::function<client::TIniStore()> iLoadStore, QWidget* iParent)
    : QWidget(iParent),
      FDesigner(std::move(iDesigner)),
      FLoggedOn(std::move(iLoggedOn)),
      FLoadStore(std::move(iLoadStore)),
      FLayout(new QVBoxLayout(this)) {
  Named(this, "WorkInspectorFrame", "Properties");
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->setSpacing(0);
  BarInspector = Named(new QToolBar(this), "BarInspector", "Inspector");
  BarInspector->setToolButtonStyle(Qt::ToolButtonTextOnly);
  MenuInspectorExpand = BarInspector->addAction(LnStr("Expand"));
  MenuInspectorExpand->setObjectName("MenuInspectorExpand");
  MenuInspectorCollapse = BarInspector->addAction(LnStr("Collapse"));
  MenuInspectorCollapse->setObjectName("MenuInspectorCollapse");
  MenuInspectorBands = BarInspector->addAction(LnStr("Bands"));
  MenuInspectorBands->setObjectName("MenuInspectorBands");
  MenuInspectorBands->setCheckable(true);
  // The slot is read at the click, not here, as it is still empty while the constructor runs.
  connect(MenuInspectorExpand, &QAction::triggered, this, [this] {
    if (FSlot.ExpandAll) FSlot.ExpandAll();
  });
  connect(MenuInspectorCollapse, &QAction::triggered, this, [this] {
    if (FSlot.CollapseAll) FSlot.CollapseAll();
  });
  // Unlike triggered, toggled is also sent when code changes the check mark, so the bands follow
  // that too.
  connect(MenuInspectorBands, &QAction::toggled, this, [this](bool iOn) {
    if (FSlot.SetBands) FSlot.SetBands(iOn);
  });
  FLayout->addWidget(BarInspector);
  // Holds the bar at the top while there is no inspector. SetInspector removes the layout's last
  // item in the belief that it is this stretch, so nothing may be added after it here.
  FLayout->addStretch(1);
  UpdateButtons();
}

TWorkInspectorFrame::~TWorkInspectorFrame() = default;

void TWorkInspectorFrame::SaveLayout(client::TIniStore& ioStore) const {
  if (FSlot.SaveLayout) FSlot.SaveLayout(ioStore, kInspectorSection);
}

void TWorkInspectorFrame::SetInspector(TInspectorSlot iSlot) {
  FSlot = std::move(iSlot);
  // A slot without a widget is kept, but the stretch stays and no layout is read.
  if (!FSlot.Widget) return;
  FSlot.Widget->setObjectName("Inspector");
  // The inspector takes the place of the stretch below the bar.
  delete FLayout->takeAt(FLayout->count() - 1);
  FLayout->addWidget(FSlot.Widget, 1);
  // The layout is restored only once the widget is in its place, from a store read at this moment.
  if (FSlot.LoadLayout && FLoadStore) FSlot.LoadLayout(FLoadStore(), kInspectorSection);
}

// Designer rights decide whether the buttons are seen, the logon whether they can be used: a
// designer who is logged off sees them greyed. A missing callback counts as no.
void TWorkInspectorFrame::UpdateButtons() {
  const bool designer = FDesigner && FDesigner(), on = FLoggedOn && FLoggedOn();
  for (QAction* a : BarInspector->actions()) {
    a->setVisible(designer);
    a->setEnabled(on);
  }
}

void TWorkInspectorFrame::Messenger(const model::TMessenger& iNotice) {
  if (iNotice.Kind != model::mkDatabaseLogon && iNotice.Kind != model::mkDatabaseLogoff) return;
  if (FDesigner && FDesigner()) UpdateButtons();
}

}  // namespace zelq::studio
