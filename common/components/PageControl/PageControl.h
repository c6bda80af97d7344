#pragma once
// The tabbed containers: the studio's page control TIntPageControl with its pages TIntPage
// (Caption, TabVisible; the control's ActivePage names the page shown, HideTabs hides the tab
// row) and the presenter's tab control TIntTabControl with its tabs TIntTab (Text, Visible;
// TabIndex, TabPosition). Both are one QTabWidget whose pages hold a grid panel each. A page
// chosen by the user is remembered by the worksheet view, not written into the worksheet: the
// stored page changes only through the editors and the inspector.
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

class TIntPageControl : public model::TComponent {
  Q_OBJECT
public:
  TIntPageControl(const model::TComponentClass& iClass, QObject* iParent, bool iPresenter);
  // Fills its place and gets a first page captioned "New" (translated).
  void Init(model::IDesignHost& iHost) override;
  // Asks for the first page's caption ("Caption"; the presenter's dialog "Text").
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  // The presenter's tab control takes what its shown tab takes, while that tab is empty; the
  // studio's page control takes nothing itself (its pages do).
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  // A new page owned by the worksheet, named Page, Page1 ... (the presenter's Tab, Tab1 ...),
  // captioned iCaption, with its grid, made the shown page; null outside a worksheet.
  model::TComponent* CreatePage(model::IDesignHost& iHost, const QString& iCaption);
  std::vector<model::TComponent*> Pages() const;
  // The page its stored state shows (ActivePage, TabIndex), else the first one; null without.
  model::TComponent* ActivePage() const;
  QString PageClass() const { return FPresenter ? "TIntTab" : "TIntPage"; }
  QString CaptionProperty() const { return FPresenter ? "Text" : "Caption"; }

private:
  bool FPresenter;
};

class TIntPage : public model::TComponent {
  Q_OBJECT
public:
  using TComponent::TComponent;
  // Fills its page and gets a grid panel named Grid, Grid1 ... of the last used size.
  void Init(model::IDesignHost& iHost) override;
  // Its page control's editor.
  bool DoubleClick(model::IDesignHost& iHost) override;
  // While it is empty: what its drop rule lets in, but no server file.
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  // Nothing lies on the page, not even a grid.
  bool IsEmpty() const { return Children().empty(); }
};

// A page of a tabs control: a child of a page control (the objects window lists it by its
// caption).
bool IsPage(const model::TComponent& iComponent);
// True when every page between the component and its worksheet (walking up) is the page its
// control shows: in iView when given (the page the user chose there), else by its stored state.
// The overview lists only components it can see.
bool IsOnShownPage(const model::TComponent& iComponent, const widgets::TWorksheetView* iView = nullptr);

widgets::TKindDescriptor PageControlKind();  // the studio's TIntPageControl
widgets::TKindDescriptor PageKind();         // the studio's TIntPage
widgets::TKindDescriptor TabControlKind();   // the presenter's TIntTabControl
widgets::TKindDescriptor TabKind();          // the presenter's TIntTab

}  // namespace zelq::components
