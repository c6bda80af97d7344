/*
 * Builds the tabbed containers of both programs from one set of code. The kind functions at the
 * end pair each class description with a view maker: MakeTabsView makes the tab widget and has the
 * worksheet view build each child page, which for a page is done by MakePageView. StoredPage is
 * the single rule for which page the stored state shows; the view, the drop check and
 * IsOnShownPage share it. A page the user picks goes to the worksheet view by name, while
 * CreatePage writes the stored state. Pages can only be created once the control belongs to a
 * worksheet frame.
 */
#include "PageControl/PageControl.h"

#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include "Shared/Shared.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

namespace {

// The free functions here get a plain TComponent, so they tell the program by the class's
// properties. TabControlKind declares TabIndex, and the answer has to agree with FPresenter, which
// the methods use.
bool IsPresenterControl(const TComponent& c) { return c.Class().Find("TabIndex") != nullptr; }

// The class decides, not the value: a page whose Caption is blank gets a blank tab. The component
// name serves only classes that have neither property.
QString PageCaption(const TComponent& iPage) {
  for (const char* name : {"Caption", "Text"})
    if (iPage.Class().Find(name)) return iPage.Value(name).toString();
  return iPage.Name();
}

// A studio page has TabVisible for its tab; a presenter tab has no such row and falls back to
// Visible.
bool PageShown(const TComponent& iPage) {
  if (iPage.Class().Find("TabVisible")) return iPage.Value("TabVisible").toBool();
  return iPage.Value("Visible").toBool();
}

// The page a control shows by its stored state: the studio's ActivePage, the presenter's
// TabIndex; the first page when that names none.
TComponent* StoredPage(const TComponent& iControl) {
  const std::vector<TComponent*> pages = iControl.Children();
  if (pages.empty()) return nullptr;
  if (IsPresenterControl(iControl)) {
    // With three pages, TabIndex 2 gives the third, while 3 and the default -1 both give the
    // first. The sign is tested before the cast, because -1 as std::size_t would be a huge index.
    const qlonglong index = iControl.Value("TabIndex").toLongLong();
    return index >= 0 && index < qlonglong(pages.size()) ? pages[std::size_t(index)] : pages.front();
  }
  // A name that matches no child, say after that page was deleted, falls through to the first
  // page, and so does an empty one.
  const QString name = iControl.Value("ActivePage").toString();
  for (TComponent* page : pages)
    if (!name.isEmpty() && page->Name().compare(name, Qt::CaseInsensitive) == 0) return page;
  return pages.front();
}

// The order matters: tabs are added first, then the shown page is selected, and only then is the
// change signal connected.
QWidget* MakeTabsView(TComponent& c, widgets::TWorksheetView& iView, QWidget* iParent) {
  auto* tabs = new QTabWidget(iParent);
  widgets::ApplyCommon(tabs, c);
  const bool presenter = IsPresenterControl(c);
  for (TComponent* page : c.Children()) {
    QWidget* w = iView.Build(*page, tabs);
    const int index = tabs->addTab(w, PageCaption(*page));
    // A hidden page is still added and only its tab is hidden, so tab positions keep the order of
    // Children().
    tabs->setTabVisible(index, PageShown(*page));
  }
  if (presenter) {
    // Top and PlatformDefault are not handled, which leaves Qt's own place for the tabs, at the
    // top.
    const QString position = c.Value("TabPosition").toString();
    if (position == "Bottom" || position == "Dots") tabs->setTabPosition(QTabWidget::South);
    if (position == "None") tabs->tabBar()->hide();
  } else if (c.Value("HideTabs").toBool()) {
    tabs->tabBar()->hide();
  }
  const TComponent* stored = StoredPage(c);
  const QString storedName = stored ? stored->Name() : QString();
  // The stored name goes along with the control here and again in SetShownPage. It is empty when
  // the control has no pages.
  const QString shown = iView.ShownPage(c, storedName);
  // Pages are matched by widget object name, so each page widget must carry its component's name.
  // If the wanted page has a hidden tab, nothing is selected and the tab widget keeps the page it
  // settled on itself.
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->objectName().compare(shown, Qt::CaseInsensitive) == 0 && tabs->isTabVisible(i))
      tabs->setCurrentIndex(i);
  // Choosing a page is the view's own state: no edit, nothing modified.
  QPointer<widgets::TWorksheetView> view(&iView);
  QPointer<TComponent> control(&c);
  // Connected after the selection above, so restoring a page is not reported as the user's choice.
  // Qt sends -1 when no page is left, hence the index test. The guarded pointers cover a view or
  // control destroyed before the tab widget.
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs, view, control, storedName](int iIndex) {
    if (view && control && iIndex >= 0) view->SetShownPage(*control, storedName, tabs->widget(iIndex)->objectName());
  });
  return tabs;
}

QWidget* MakePageView(TComponent& c, widgets::TWorksheetView& iView, QWidget* iParent) {
  auto* page = new QWidget(iParent);
  widgets::ApplyCommon(page, c);
  // The page control sizes and shows its pages.
  page->setMinimumSize(0, 0);
  // The size limits and the visibility are set after ApplyCommon so that they win over whatever it
  // applied.
  page->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // A page's own Visible must not blank its content; for a presenter tab it acts on the tab,
  // through PageShown.
  page->setVisible(true);
  iView.LayOutChildren(c, page);
  return page;
}

}  // namespace

TIntPageControl::TIntPageControl(const TComponentClass& iClass, QObject* iParent, bool iPresenter)
    : TComponent(iClass, iParent), FPresenter(iPresenter) {}

// CreatePage looks for the frame among the parents, so the control must already lie in a worksheet
// when this runs; otherwise it stays without a page.
void TIntPageControl::Init(IDesignHost& iHost) {
  SetValue("Align", "alClient");
  CreatePage(iHost, LnStr("New"));
}

// Counts on the page Init made. Cancelling the dialog leaves that page's first caption as it was.
void TIntPageControl::AfterDrop(IDesignHost& iHost, bool) {
  const std::vector<TComponent*> pages = Pages();
  if (pages.empty()) return;
  EditText(*pages.front(), iHost, CaptionProperty(), FPresenter ? "Text" : "Caption", "Caption");
}

// Outside design mode the test stops at the first operand: no window is asked for and the result
// is false.
bool TIntPageControl::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() &&
         iHost.OpenEditorWindow(FPresenter ? "TEditorTabControlForm" : "TEditorPageControlForm", *this);
}

// Keeps only children of the program's page class. TabIndex is counted over Children() instead, so
// a position in this list is not a TabIndex if the control has other children.
std::vector<TComponent*> TIntPageControl::Pages() const {
  std::vector<TComponent*> pages;
  for (TComponent* c : Children())
    if (c->Class().Is(PageClass())) pages.push_back(c);
  return pages;
}

TComponent* TIntPageControl::ActivePage() const { return StoredPage(*this); }

// Forwards the question to the page StoredPage gives, not to the one the user may have chosen in a
// view.
bool TIntPageControl::AcceptsDrop(const TDropSource& iSource) const {
  const TComponent* page = FPresenter ? ActivePage() : nullptr;
  return page && page->AcceptsDrop(iSource);
}

TComponent* TIntPageControl::CreatePage(IDesignHost& iHost, const QString& iCaption) {
  TFrame* frame = FrameOfComponent(this);
  if (!frame) return nullptr;
  // Lives until the function returns, so it spans the creation, the caption, the page's grid and
  // the change of the shown page.
  TFrameEdit edit(*frame);
  TComponent* page = frame->CreateComponent(PageClass(), *this);
  if (!page) return nullptr;
  ChangeProperty(*page, CaptionProperty(), iCaption);
  page->Init(iHost);
  // The new page is taken to be the last child: when it is the third, TabIndex becomes 2. The
  // studio stores its name instead, which the page must already have here.
  if (FPresenter)
    ChangeProperty(*this, "TabIndex", qlonglong(Children().size() - 1));
  else
    ChangeProperty(*this, "ActivePage", page->Name());
  return page;
}

void TIntPage::Init(IDesignHost& iHost) {
  SetValue("Align", "alClient");
  // Without a frame the page is still aligned but gets no grid, since only a frame can create the
  // component.
  TFrame* frame = FrameOfComponent(this);
  if (!frame) return;
  if (TComponent* grid = frame->CreateComponent("TIntGrid", *this)) grid->Init(iHost);
}

bool TIntPage::AcceptsDrop(const TDropSource& iSource) const {
  return iSource.Kind != dkServerFile && TComponent::AcceptsDrop(iSource);
}

// The parent's OpenEditor decides, so a double click does nothing outside design mode.
bool TIntPage::DoubleClick(IDesignHost& iHost) {
  TComponent* control = ParentComponent();
  return control && control->OpenEditor(iHost);
}

// Tests the parent's C++ type. Both programs' controls are TIntPageControl objects, so one test
// covers TIntPage and TIntTab.
bool IsPage(const TComponent& iComponent) {
  return qobject_cast<const TIntPageControl*>(iComponent.ParentComponent()) != nullptr;
}

// At each step c is the direct child of the control being tested. For a grid on an inner page that
// lies on an outer page, both pages must be the shown ones; one mismatch gives false. A component
// under no page control gives true.
bool IsOnShownPage(const TComponent& iComponent, const widgets::TWorksheetView* iView) {
  for (const TComponent* c = &iComponent; c && c->ParentComponent(); c = c->ParentComponent()) {
    const TComponent* control = c->ParentComponent();
    if (!qobject_cast<const TIntPageControl*>(control)) continue;
    const TComponent* stored = StoredPage(*control);
    const QString storedName = stored ? stored->Name() : QString();
    const QString shown = iView ? iView->ShownPage(*control, storedName) : storedName;
    if (c->Name().compare(shown, Qt::CaseInsensitive) != 0) return false;
  }
  return true;
}

// The studio's class fills the second field of the descriptor and the third stays empty; the
// presenter's kinds do the reverse.
widgets::TKindDescriptor PageControlKind() {
  TComponentClass c{"TIntPageControl",
                    "Tabs",
                    "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,"
                    "ioHelp,ioLayout",
                    ComponentVocabulary(),
                    [](const TComponentClass& k, QObject* p) { return new TIntPageControl(k, p, false); },
                    true};
  Append(c.Properties, ControlVocabulary(cfStudio, false));
  // ActivePage holds a page's name, which StoredPage compares without regard to case.
  Append(c.Properties, {ReferenceProperty("ActivePage"), BoolProperty("HideTabs"), StringsProperty("Help")});
  c.Image = 196;
  c.Palette = {"Worksheet", "PageControl", "Tabs", 301, 3, {}, "AfterDrop"};
  c.InspectorList = {"Help", "HideTabs", "Name"};
  return {"TIntPageControl", std::move(c), {}, MakeTabsView};
}

widgets::TKindDescriptor PageKind() {
  TComponentClass c{"TIntPage",
                    "Tab",
                    "ioEdit,ioEditPaste,ioEditClear,ioLayout",
                    ComponentVocabulary(),
                    [](const TComponentClass& k, QObject* p) { return new TIntPage(k, p); },
                    true};
  Append(c.Properties, ControlVocabulary(cfStudio, false));
  // PageShown looks for TabVisible, so its being declared here is what makes it, and not Visible,
  // rule the studio's tabs.
  Append(c.Properties, {StringProperty("Caption"), BoolProperty("TabVisible", true)});
  c.Image = 197;
  c.InspectorList = {"Caption", "Name", "TabVisible"};
  c.Drops = {"DropToPage", true, true};
  return {"TIntPage", std::move(c), {}, MakePageView};
}

// Same C++ class and view maker as the studio's control; the true passed to the constructor makes
// it use TIntTab, Text and TabIndex.
widgets::TKindDescriptor TabControlKind() {
  TComponentClass c{"TIntTabControl",
                    "Tabs",
                    "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditDuplicate,"
                    "ioEditClear,ioLayout,ioPopup",
                    ComponentVocabulary(),
                    [](const TComponentClass& k, QObject* p) { return new TIntPageControl(k, p, true); },
                    true};
  Append(c.Properties, ControlVocabulary(cfPresenter, false));
  // TabIndex starts at -1, which StoredPage reads as the first page until CreatePage sets it.
  Append(c.Properties,
         {IntegerProperty("TabIndex", -1),
          Typed(IdentProperty("TabPosition", "PlatformDefault", {"Top", "Bottom", "None", "Dots", "PlatformDefault"}),
                "TTabPosition")});
  Append(c.Properties, MarginProperties());
  c.Image = 32;
  c.Palette = {"Worksheet", "TabControl", "Tabs", 301, 3, {}, "AfterDrop"};
  c.InspectorList = {"Name", "TabPosition"};
  return {"TIntTabControl", {}, std::move(c), MakeTabsView};
}

widgets::TKindDescriptor TabKind() {
  TComponentClass c{"TIntTab",
                    "Tab",
                    "ioEditPaste,ioEditClear,ioLayout",
                    ComponentVocabulary(),
                    [](const TComponentClass& k, QObject* p) { return new TIntPage(k, p); },
                    true};
  Append(c.Properties, ControlVocabulary(cfPresenter, false));
  // Must be the name CaptionProperty gives for the presenter, as CreatePage and AfterDrop write
  // the caption through it.
  c.Properties.push_back(StringProperty("Text"));
  c.Image = 66;
  c.InspectorList = {"Name", "Text", "Visible"};
  c.Drops = {"DropToTab", true, true};
  return {"TIntTab", {}, std::move(c), MakePageView};
}

}  // namespace zelq::components
