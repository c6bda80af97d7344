/*
 * Turns a frame's component tree into Qt widgets, made by factories registered per class name and
 * placed by TAlignLayout. Changes are not patched in: Rebuilt replaces all the content at once,
 * while Edited queues a single Flush that does the same. Widget pointers therefore do not outlast
 * a rebuild, and what must survive one, such as the page shown in a control, is kept in the view
 * under the component's name.
 */
#include "zelq/widgets/WorksheetView.h"

#include <QAccessible>
#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "zelq/widgets/AlignLayout.h"

namespace zelq::widgets {

using model::TComponent;

const TWidgetFactory* TGuiRegistry::Find(const QString& iClassName) const {
  const auto it = FFactories.find(iClassName);
  return it == FFactories.end() ? nullptr : &it->second;
}

// A row with the same type, class and property is replaced where it stands, so the later
// registration wins.
void TGuiRegistry::RegisterEditor(TEditorRow iRow) {
  for (TEditorRow& row : FEditors)
    if (row.TypeName == iRow.TypeName && row.ClassName == iRow.ClassName && row.Property == iRow.Property) {
      row = std::move(iRow);
      return;
    }
  FEditors.push_back(std::move(iRow));
}

const TEditorRow* TGuiRegistry::FindEditor(const model::TComponentClass& iClass,
                                           const model::TPropertyInfo& iInfo) const {
  return FindEditor(QStringList{iClass.ClassName} + iClass.Ancestors, iInfo);
}

// Rows naming a class and property are tried first, in the order of iClasses, so a row for the
// class itself beats one for an ancestor whichever was registered first. Rows without a class then
// match by type name alone.
const TEditorRow* TGuiRegistry::FindEditor(const QStringList& iClasses, const model::TPropertyInfo& iInfo) const {
  for (const QString& cls : iClasses)
    for (const TEditorRow& row : FEditors)
      if (!row.ClassName.isEmpty() && row.ClassName == cls && row.Property == iInfo.Name) return &row;
  const QString type = model::TypeNameOf(iInfo);
  for (const TEditorRow& row : FEditors)
    if (row.ClassName.isEmpty() && row.TypeName == type) return &row;
  return nullptr;
}

void ApplyCommon(QWidget* w, TComponent& c) {
  // WidgetOf searches by this object name, so a widget that carries another one is not found for
  // its component.
  w->setObjectName(c.Name());
  // A name given makes the widget's accessible object at once, listened to or not: with 200
  // components that is a good part of a worksheet's opening. Assistive tools that listen get it.
  if (QAccessible::isActive()) w->setAccessibleName(c.Name());
  w->setToolTip(c.Value(QStringLiteral("Hint")).toString());
  const qlonglong width = c.Value(QStringLiteral("Width")).toLongLong(),
                  height = c.Value(QStringLiteral("Height")).toLongLong();
  const QString align = c.Value(QStringLiteral("Align")).toString();
  // An aligned side is left to the layout: with Width 300, Height 40 and alTop, just the height is
  // fixed, at 40. Zero or less fixes nothing, and the cap is applied before the value is narrowed
  // to int.
  if (width > 0 && align != "alClient" && align != "alTop" && align != "alBottom" && align != "alMostTop" &&
      align != "alMostBottom")
    w->setFixedWidth(int(std::min<qlonglong>(width, 10000)));
  if (height > 0 && align != "alClient" && align != "alLeft" && align != "alRight" && align != "alMostLeft" &&
      align != "alMostRight")
    w->setFixedHeight(int(std::min<qlonglong>(height, 10000)));
  // The class is asked first, because an empty value would read as false and hide a widget whose
  // class has no Visible. A widget hidden here stays hidden when FContent is shown.
  if (c.Class().Find(QStringLiteral("Visible")) && !c.Value(QStringLiteral("Visible")).toBool()) w->setVisible(false);
}

QMargins LayoutMargins(const TComponent& iComponent) {
  // The presenter's controls keep their margins wherever they are aligned; the studio's are
  // placed without them (its controls do not align with margins).
  if (!iComponent.Class().Find("Margin")) return {};
  auto side = [&](const char* iName) {
    // Clamped while still 64 bits wide: -5 becomes 0 and 5000 becomes 1000.
    return int(std::clamp<qlonglong>(iComponent.Value(iName).toLongLong(), 0, 1000));
  };
  return {side("Margins.Left"), side("Margins.Top"), side("Margins.Right"), side("Margins.Bottom")};
}

// Walks the direct children in their stored order; it does not descend further itself, but each
// factory is handed the view along with the component.
void TWorksheetView::LayOutChildren(TComponent& iOwner, QWidget* iHost) {
  auto* layout = new TAlignLayout(iHost);
  for (TComponent* child : iOwner.Children()) {
    QWidget* w = Build(*child, iHost);
    // A non-visual component (a server command, a connection) has no widget.
    if (!w) continue;
    const QPoint at(int(std::clamp<qlonglong>(child->Value("Left").toLongLong(), -100000, 100000)),
                    int(std::clamp<qlonglong>(child->Value("Top").toLongLong(), -100000, 100000)));
    layout->AddWidget(w, AlignOf(child->Value("Align").toString()), LayoutMargins(*child), at);
  }
}

void TWorksheetView::SetDesignMode(bool iOn) {
  if (FDesignMode == iOn) return;
  FDesignMode = iOn;
  // Grid lines and the like are drawn by the widgets themselves.
  if (FContent) {
    FContent->update();
    for (QWidget* w : FContent->findChildren<QWidget*>()) w->update();
  }
}

// If the stored page is A and the user picks B, the entry is {A, B} and B is shown. Once the
// stored page becomes C, the entry is dropped and C is shown; a later return to A does not bring B
// back.
QString TWorksheetView::ShownPage(const TComponent& iControl, const QString& iStored) const {
  const auto it = FShownPages.find(iControl.Name().toLower());
  if (it == FShownPages.end()) return iStored;
  // A page chosen in this view counts until the stored one changes; then it is forgotten.
  if (it->second.first != iStored) {
    FShownPages.erase(it);
    return iStored;
  }
  return it->second.second;
}

void TWorksheetView::SetShownPage(const TComponent& iControl, const QString& iStored, const QString& iPage) {
  FShownPages[iControl.Name().toLower()] = {iStored, iPage};
}

TWorksheetView::TWorksheetView(model::TFrame& iFrame, const TGuiRegistry& iRegistry, QWidget* iParent)
    : QWidget(iParent), FFrame(&iFrame), FRegistry(iRegistry) {
  setObjectName(iFrame.Name());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&iFrame, &model::TFrame::Rebuilt, this, &TWorksheetView::Rebuild);
  connect(&iFrame, &model::TFrame::Edited, this, [this] {
    if (FPending) return;
    FPending = true;
    // A zero timer waits for the event loop, so a run of edits costs one rebuild, and a widget
    // whose slot made the edit is not deleted while that slot is still running.
    QTimer::singleShot(0, this, &TWorksheetView::Flush);
  });
  Rebuild();
}

namespace {
constexpr const char* kComponentProperty = "zelqComponent";
}

QWidget* TWorksheetView::Build(TComponent& iComponent, QWidget* iParent) {
  QWidget* w = nullptr;
  // A missing or empty factory gives a framed placeholder; a factory that returns null means the
  // component has no widget.
  if (const TWidgetFactory* f = FRegistry.Find(iComponent.ClassName()); f && *f) {
    w = (*f)(iComponent, *this, iParent);
  } else {
    auto* placeholder = new QFrame(iParent);
    placeholder->setFrameShape(QFrame::Box);
    ApplyCommon(placeholder, iComponent);
    w = placeholder;
  }
  // The designer finds the component under the mouse by it: by name, since a widget may outlive
  // its component until the view's next rebuild.
  if (w) w->setProperty(kComponentProperty, iComponent.Name());
  return w;
}

// Climbs from the widget to its view, keeping the nearest component name met on the way, so a
// click on an untagged inner part finds the component around it. With no name or an empty one the
// answer is the frame itself; outside any view it is null.
model::TComponent* TWorksheetView::ComponentOf(const QWidget* iWidget) {
  QString name;
  for (const QWidget* w = iWidget; w; w = w->parentWidget()) {
    if (name.isNull()) {
      const QVariant v = w->property(kComponentProperty);
      if (v.isValid()) name = v.toString();
    }
    if (auto* view = qobject_cast<const TWorksheetView*>(w)) {
      if (name.isEmpty()) return view->FFrame;
      return view->FFrame->FindComponent(name);
    }
  }
  return nullptr;
}

// May run ahead of the timer when the widgets are needed at once; the timer then finds FPending
// cleared and does nothing.
void TWorksheetView::Flush() {
  if (!FPending) return;
  Rebuild();
}

void TWorksheetView::Rebuild() {
  // Cleared before building, so that an edit made during the build queues another rebuild and is
  // not lost.
  FPending = false;
  delete FContent;
  FContent = new QWidget(this);
  FContent->setObjectName("Content");
  FContent->setProperty(kComponentProperty, QString(""));
  LayOutChildren(*FFrame, FContent);
  layout()->addWidget(FContent);
  // A child created under a parent already on screen starts hidden, so it is shown here, before
  // Shown tells listeners that the new widgets are in place.
  FContent->show();
  emit Shown();
}

QWidget* TWorksheetView::WidgetOf(const model::TComponent& iComponent) const {
  // An empty name is refused because the search could then hit some unrelated unnamed widget. The
  // frame is tested separately below, as its widget is named "Content".
  if (!FContent || iComponent.Name().isEmpty()) return nullptr;
  if (&iComponent == FFrame) return FContent;
  return FContent->findChild<QWidget*>(iComponent.Name());
}

}  // namespace zelq::widgets
