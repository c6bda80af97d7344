#pragma once
// What both programs' visual formula editor windows are built on: the window's actions, the
// nine colour entries, the grid switches, the host each page's canvas gets, the target fields
// and the box catalogue a formula's lines are read against, and the fields of a worksheet
// component as the field trees list them. Each program's window derives and adds its own
// layout, loads and dialogs. User-interface thread only.
#include <QDialog>
#include <QKeySequence>
#include <functional>
#include <optional>
#include <vector>

#include "zelq/client/VisualFormula.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/visual/VisualGroup.h"

class QAction;
class QMenu;
class QTreeWidgetItem;

namespace zelq::model {
class TComponent;
}

namespace zelq::visual {

class TVisualEditorBase : public QDialog {
  Q_OBJECT
public:
  TVisualEditorBase(model::IUserPrompt& iPrompt, const client::TVisualRules& iRules, QWidget* iParent);
  ~TVisualEditorBase() override;

  // The target field of that name (case and outer blanks aside) as stored; empty when none.
  QString FindField(const QString& iField) const;
  std::optional<client::TVisualItemCommand> FindCommand(const QString& iCommand) const;
  // The dimension rows of the field tree (the lookup dialog's fields).
  const std::vector<QTreeWidgetItem*>& LookupFields() const { return FLookupFields; }
  virtual int PageCount() const = 0;
  virtual TVisualGroup* Group(int iPage) const = 0;
  virtual TVisualGroup* ActiveGroup() const = 0;
  // The dialog of a box (iNew: just dropped); true when the box changed.
  virtual bool ItemDialog(TVisualGroup& iGroup, TVisualItem& iItem, bool iNew) = 0;

protected:
  // An action of the window (a window shortcut with iKey), in iMenu when given.
  QAction* AddAction(QMenu* iMenu, const QString& iName, const QString& iCaption, std::function<void()> iDo,
                     const QKeySequence& iKey = {});
  // The colours "Default" … "Magenta" as entries "MenuColor" + colour of iMenu and iCanvasPrefix +
  // colour of the canvas menu, each colouring the active page's selection.
  void AddColorActions(QMenu* iMenu, QMenu* iCanvas, const QString& iCanvasPrefix);
  // Align (Ctrl+G), then the checked switches Grid Visible (every page repainted) and Automatic
  // Align.
  void AddGridActions(QMenu* iGrid);
  // The host of a new page's canvas; iTranslate: its questions are translated first.
  TVisualHost CanvasHost(QMenu* iMenu, bool iTranslate);
  bool Yes(const QString& iText) { return FPrompt.Ask(iText, false) == 0; }
  // The grid switches read and written in the window's settings.
  void ReadGridSwitches(const std::function<int(const QString&, int)>& iRead);
  void WriteGridSwitches(const std::function<void(const QString&, int)>& iWrite) const;

  model::IUserPrompt& FPrompt;
  const client::TVisualRules& FRules;
  bool FUpdate = false;
  QStringList FFields;
  std::vector<QTreeWidgetItem*> FLookupFields;
  std::vector<client::TVisualItemCommand> FCommands;
  QAction *FGridVisible = nullptr, *FGridAutomatic = nullptr;
};

// A field of a worksheet component as the field trees list it.
struct TVisualField {
  QString Name;
  QString Kind;   // "Dimension", "Double", "String" or (iOther) empty
  int Index = 0;  // within its kind
  bool Fixed = false;
};
// The data component that runs the request of iComponent (itself, or the grid, chart, tree …
// that holds a column, series or item); null for none.
model::TComponent* VisualDataComponent(model::TComponent* iComponent);
// Its fields: dimensions, numbers, texts (calculated ones with them), each in the component's
// order; a component showing a tree lists its dimension column under the tree's dimension.
// iFixed: the fixed dimensions; iOther: the fields of no kind follow (the presenter's).
std::vector<TVisualField> ComponentVisualFields(const model::TComponent* iComponent, const QStringList& iFixed,
                                                bool iOther);
// The box kinds a component's catalogue leaves out (its existing boxes still load).
const QStringList& HiddenVisualKinds(const QString& iClassName);

}  // namespace zelq::visual
