#pragma once
// Shows a worksheet frame: one widget per component, made by the view factory that the
// program's GUI registry (beside its class registry) holds for the component's class, laid out
// by the components' alignments and the grid panels' cells. The view is rebuilt whenever the
// frame's components are replaced (read, undo, redo) at once, and after an edit on its next
// loop turn, so that the widget whose handler made the edit is not freed under it. Widgets
// carry the component's name as objectName. Views never change a component: they call the
// frame's edit API (Frame.h). User-interface thread only.
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "zelq/model/Frame.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/widgets/UiTestDriver.h"

namespace zelq::widgets {

class TWorksheetView;
using TWidgetFactory = std::function<QWidget*(model::TComponent&, TWorksheetView&, QWidget*)>;

// What a property editor of an inspector is opened on: the inspected object, the row's
// property and its current value, the window to open its dialog over and the program's prompt.
struct TEditorCall {
  const model::TInspectorTarget& Target;
  const model::TPropertyInfo& Info;
  QVariant Value;
  QWidget* Parent = nullptr;
  model::IUserPrompt* Prompt = nullptr;
};
// Opens the editor's dialog; true when it changed the object (through the frame's edit API).
using TEditorFactory = std::function<bool(const TEditorCall&)>;
// The text a row served by the editor shows.
using TValueText = std::function<QString(const TEditorCall&)>;
// The suggestions of a combo edit (the presenter's format rows).
using TSuggestions = std::function<QStringList(const TEditorCall&)>;

// One registration of a property editor (the inspector's matching rule): for a class and a
// property, or, with both empty, for every property of a type that nothing more specific covers.
struct TEditorRow {
  QString TypeName;   // the property's type ("TStrings", "TCollection", "TComponentName" ...)
  QString ClassName;  // with Property: that property of the class and of its descendants
  QString Property;
  QString Editor;       // the editor's name ("TInspectorStrings")
  TEditorFactory Open;  // null: the editor's dialog is not built yet (the row shows its value text)
  TValueText Text{};    // null: the inspector's own text for the property's kind
  bool InPlace = false;        // the value can be typed in place too (besides the dialog)
  TSuggestions Suggestions{};  // a combo edit with these suggestions in place of a dialog
  // InPlace rows: a typed text as the value (false when it is none); null: read by the kind.
  std::function<bool(const QString&, QVariant&)> Parse{};
};

class TGuiRegistry {
public:
  void Register(const QString& iClassName, TWidgetFactory iFactory) { FFactories[iClassName] = std::move(iFactory); }
  const TWidgetFactory* Find(const QString& iClassName) const;
  void RegisterEditor(TEditorRow iRow);
  // The editor for a property of an object of iClass: a row for the class (or an ancestor,
  // nearest first) and the property's path, else a row for the property's type; null when
  // none. Paths and class names are compared exactly.
  const TEditorRow* FindEditor(const model::TComponentClass& iClass, const model::TPropertyInfo& iInfo) const;
  // The same for an object of the classes iClasses (its own first, then its ancestors).
  const TEditorRow* FindEditor(const QStringList& iClasses, const model::TPropertyInfo& iInfo) const;
  const std::vector<TEditorRow>& Editors() const { return FEditors; }

private:
  std::map<QString, TWidgetFactory> FFactories;
  std::vector<TEditorRow> FEditors;
};

class TWorksheetView : public QWidget, public IDragSource {
  Q_OBJECT
public:
  TWorksheetView(model::TFrame& iFrame, const TGuiRegistry& iRegistry, QWidget* iParent = nullptr);
  model::TFrame& Frame() const { return *FFrame; }
  const TGuiRegistry& Registry() const { return FRegistry; }
  // The widget of one component, made by its factory (a plain frame for an unknown class).
  QWidget* Build(model::TComponent& iComponent, QWidget* iParent);
  void Rebuild();
  // A rebuild that an edit asked for, done now (tests, the designer before it measures).
  void Flush();
  // The widget that shows a component, or null.
  QWidget* WidgetOf(const model::TComponent& iComponent) const;
  // The component whose widget iWidget is or lies in (the nearest one), or null; the frame for
  // the view's own content.
  static model::TComponent* ComponentOf(const QWidget* iWidget);
  // What a drag from a point of the view carries (the designer moving a component); none
  // without a source.
  void SetDragSource(std::function<QMimeData*(const QPoint&)> iSource) { FDragSource = std::move(iSource); }
  QMimeData* DragMimeData(const QPoint& iAt) override { return FDragSource ? FDragSource(iAt) : nullptr; }

signals:
  // The widgets were made anew (the designer places its handles on them again).
  void Shown();

public:
  // The children of iOwner side by side by their alignments, as the class libraries align
  // controls (AlignLayout.h).
  void LayOutChildren(model::TComponent& iOwner, QWidget* iHost);
  // In design mode the widgets show what only the designer needs (a grid's cell lines).
  bool DesignMode() const { return FDesignMode; }
  void SetDesignMode(bool iOn);
  // The page a page control shows in this view: one the user chose here (iPage, while the
  // control's stored page is still iStored), else the stored one. Choosing a page is no edit.
  QString ShownPage(const model::TComponent& iControl, const QString& iStored) const;
  void SetShownPage(const model::TComponent& iControl, const QString& iStored, const QString& iPage);

private:
  model::TFrame* FFrame;
  const TGuiRegistry& FRegistry;
  QPointer<QWidget> FContent;
  bool FPending = false;
  std::function<QMimeData*(const QPoint&)> FDragSource;
  bool FDesignMode = false;
  mutable std::map<QString, std::pair<QString, QString>> FShownPages;  // control -> stored page, shown page
};

// A control whose own parts keep a plain left press in design mode (a tile board's tiles): the
// designer leaves such a press to it and takes every other.
class IOwnPress {
public:
  virtual ~IOwnPress() = default;
  virtual bool OwnsPress(const QPoint& iAt) const = 0;
};

// What every view factory gives its widget: the component's name (objectName and accessible
// name), its hint, its fixed width and height where its alignment does not stretch it, and
// its visibility.
void ApplyCommon(QWidget* iWidget, model::TComponent& iComponent);
// The room a component keeps around it where it is placed: the presenter's margins, none in
// the studio.
QMargins LayoutMargins(const model::TComponent& iComponent);

}  // namespace zelq::widgets
