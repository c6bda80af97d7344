/*
 * Builds a context menu from a table of rows and shows, for the component it is opened on, just
 * the rows that apply to it. The constructor makes one action for each row and files it by name.
 * OpenPopup calls Prepare, which remembers the component and sets what is visible, and a chosen
 * action then goes to Run. Run hands clipboard commands to the RunEdit callback, deals with
 * connecting, printing, exporting, zooming and inserting itself, and passes the rest to the
 * component. Prepare must therefore come before Run.
 */
#include "zelq/designer/DesignPopup.h"

#include "zelq/designer/DesignSelection.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"

namespace zelq::designer {

using model::TComponent;

TDesignPopup::TDesignPopup(const QString& iName, std::vector<TPopupRow> iRows, TDesignSelection& iSelection,
                           QWidget* iParent)
    : QMenu(iParent), FSelection(iSelection), FRows(std::move(iRows)) {
  setObjectName(iName);
  // The empty name stands for the popup itself. A row finds its sub-menu here only if the
  // sub-menu's row came earlier; otherwise it lands in the popup.
  std::map<QString, QMenu*> menus{{QString(), this}};
  for (const TPopupRow& row : FRows) {
    QMenu* into = menus.count(row.Menu) ? menus[row.Menu] : this;
    // The line is kept under the row's name so that Prepare can hide both together.
    if (row.BeginGroup) FGroupLines[row.Name] = into->addSeparator();
    QAction* a = nullptr;
    if (row.Kind == TPopupRow::rkSubMenu) {
      QMenu* sub = into->addMenu(model::LnStr(row.Caption));
      sub->setObjectName(row.Name);
      menus[row.Name] = sub;
      a = sub->menuAction();
    } else if (row.Kind == TPopupRow::rkSeparator) {
      a = into->addSeparator();
      a->setText(model::LnStr(row.Caption));
    } else {
      // The suffix is added after translation, so the one word "Level" serves all ten level
      // entries.
      a = into->addAction(model::LnStr(row.Caption) + row.Suffix);
      const QString command = row.Command;
      connect(a, &QAction::triggered, this, [this, command] { Run(command); });
    }
    a->setObjectName(row.Name);
    FActions[row.Name] = a;
  }
}

QAction* TDesignPopup::ActionOf(const QString& iName) const {
  const auto it = FActions.find(iName);
  return it == FActions.end() ? nullptr : it->second;
}

// Returns whether at least one plain action is visible. Separators do not count, so a menu of
// headings alone is not opened.
bool TDesignPopup::Prepare(TComponent& iControl) {
  FControl = &iControl;
  auto* frame = qobject_cast<model::TFrame*>(model::FrameOf(&iControl));
  const bool design = FSelection.DesignMode() && frame && !frame->Locked();
  // Looks through the whole frame for a component whose class accepts this insert command, so an
  // insert entry appears only when there is something to insert into.
  auto holdsTarget = [&](const QString& iCommand) {
    if (!frame) return false;
    for (TComponent* c : frame->Tree())
      if (c->Class().InsertTargets.contains(iCommand)) return true;
    return false;
  };
  std::map<QString, bool> shown;
  bool any = false;
  for (const TPopupRow& row : FRows) {
    if (row.Kind == TPopupRow::rkSubMenu) continue;
    // All three conditions must hold. An empty flag asks for no option, and a row that is not
    // marked as design shows in locked frames too.
    bool on = (row.Flag.isEmpty() || iControl.HasIntOption(row.Flag)) && (!row.Design || design) &&
              (!row.NeedsTarget || holdsTarget(row.Command));
    shown[row.Name] = on;
    if (on && row.Kind == TPopupRow::rkAction) any = true;
  }
  // A sub-menu shows while one of its entries does.
  for (const TPopupRow& row : FRows)
    if (row.Kind == TPopupRow::rkSubMenu) {
      bool on = false;
      for (const TPopupRow& inner : FRows)
        if (inner.Menu == row.Name && shown[inner.Name]) on = true;
      shown[row.Name] = on;
    }
  for (const TPopupRow& row : FRows) {
    QAction* a = FActions[row.Name];
    if (a->isVisible() != shown[row.Name]) a->setVisible(shown[row.Name]);
    if (const auto line = FGroupLines.find(row.Name); line != FGroupLines.end())
      line->second->setVisible(shown[row.Name]);
  }
  return any;
}

// Lists the visible rows in table order, sub-menus included, as the last Prepare left them.
QStringList TDesignPopup::Shown() const {
  QStringList list;
  for (const TPopupRow& row : FRows)
    if (FActions.at(row.Name)->isVisible()) list << row.Name;
  return list;
}

void TDesignPopup::OpenPopup(TComponent& iControl, const QPoint& iAt) {
  if (Prepare(iControl)) popup(iAt);
}

// The first match wins, so the order of the branches counts. "Print" on a component that is not
// printable falls through to DesignCommand.
void TDesignPopup::Run(const QString& iCommand) {
  TComponent* c = FControl;
  if (!c) return;
  static const QStringList kEdits{"Cut", "Copy", "Paste", "Duplicate", "Clear"};
  // These commands act on the whole selection and not on the component the menu was opened for.
  if (kEdits.contains(iCommand)) {
    if (RunEdit) RunEdit(iCommand);
    return;
  }
  if (iCommand == "Connect" || iCommand == "Disconnect") {
    // Both commands set the same Active property, to true for "Connect" and to false for
    // "Disconnect"; a class without that property is left alone.
    if (auto* frame = qobject_cast<model::TFrame*>(model::FrameOf(c)); frame && c->Class().Find("Active"))
      frame->SetProperty(*c, "Active", iCommand == "Connect");
    if (FSelection.Program().RefreshInspector) FSelection.Program().RefreshInspector();
    return;
  }
  // Printing, exporting and zooming belong to the kinds that offer them, whatever else they answer.
  if (auto* printable = qobject_cast<model::IPrintable*>(c); printable && iCommand == "Print") {
    printable->PrintComponent(true);
    return;
  }
  if (auto* exportable = qobject_cast<model::IExportable*>(c); exportable && iCommand == "Export") {
    exportable->ExportWithDialog();
    return;
  }
  if (auto* zoomable = qobject_cast<model::IZoomable*>(c); zoomable && iCommand == "Zoom") {
    zoomable->OpenZoom();
    return;
  }
  // "Insert In ...": the data component's focused record into a document it chooses there.
  for (const TDirectDrop& d : FSelection.Program().DirectDrops)
    if (d.Command == iCommand) {
      // A matching insert command ends here even when the component offers no data source, so
      // DesignCommand does not see it.
      if (model::IDirectValueSource* source = model::DirectSourceOf(model::HeldViewOf(c)))
        source->OpenDirect(model::TDirectTarget(d.Target), {}, -1, -1);
      return;
    }
  if (FSelection.Program().Host) c->DesignCommand(*FSelection.Program().Host, iCommand);
}

// The fields of a row are, in order: name, caption, option flag, design only, command, sub-menu,
// needs a target, kind, begins a group, suffix. A sub-menu's row has to stand before its entries,
// because the constructor fills the menus in table order.
std::vector<TPopupRow> StudioPopupRows() {
  using R = TPopupRow;
  std::vector<R> rows{
      {"MenuPopupEdit", "Edit", "Edit", true, "", "", false, R::rkSeparator},
      {"MenuPopupEditCut", "Cut", "EditCut", true, "Cut"},
      {"MenuPopupEditCopy", "Copy", "EditCopy", true, "Copy"},
      {"MenuPopupEditPaste", "Paste", "EditPaste", true, "Paste"},
      {"MenuPopupEditDuplicate", "Duplicate", "EditDuplicate", true, "Duplicate"},
      {"MenuPopupEditClear", "Clear", "EditClear", true, "Clear"},
      {"MenuPopupEditConditional", "Conditional Formatting", "EditConditional", true, "Conditional"},
      {"MenuPopupObject", "Object", "Object", false, "", "", false, R::rkSeparator},
      {"MenuPopupObjectCustomize", "Customize", "ObjectCustomize", false, "Customize"},
      {"MenuPopupObjectPrint", "Print", "ObjectPrint", false, "Print"},
      {"MenuPopupObjectExport", "Export", "ObjectExport", false, "Export"},
      {"MenuPopupObjectZoom", "Zoom", "ObjectZoom", false, "Zoom"},
      {"MenuPopupObjectExpand", "Expand", "ObjectExpandCollapse", false, "Expand", "", false, R::rkAction, true},
      {"MenuPopupObjectCollapse", "Collapse", "ObjectExpandCollapse", false, "Collapse"},
      {"MenuPopupObjectLevel", "Level", "", false, "", "", false, R::rkSubMenu},
  };
  // Commands count from 0 and captions from 1: for i = 2 the command is "Level2" and the entry
  // reads "Level 3".
  for (int i = 0; i < 10; ++i)
    rows.push_back({"MenuPopupObjectLevelList" + QString::number(i), "Level", "ObjectLevel", false,
                    "Level" + QString::number(i), "MenuPopupObjectLevel", false, R::rkAction, false,
                    " " + QString::number(i + 1)});
  const std::vector<R> rest{
      {"MenuPopupObjectBestFit", "Best Fit Column Width", "ObjectBestFit", false, "BestFit"},
      {"MenuPopupData", "Data", "Data", true, "", "", false, R::rkSeparator},
      {"MenuPopupDataConnect", "Connect", "DataConnect", true, "Connect"},
      {"MenuPopupDataDisconnect", "Disconnect", "DataDisconnect", true, "Disconnect"},
      {"MenuPopupDataInsert", "Insert", "", true, "", "", false, R::rkSubMenu},
      {"MenuPopupDataFlowChart", "Insert In Flow Chart", "DataFlowChart", true, "InsertFlowChart",
       "MenuPopupDataInsert", true},
      {"MenuPopupDataRichEdit", "Insert In Format Text", "DataRichEdit", true, "InsertRichEdit", "MenuPopupDataInsert",
       true},
      {"MenuPopupDataSpreadSheet", "Insert In SpreadSheet", "DataSpreadSheet", true, "InsertSpreadSheet",
       "MenuPopupDataInsert", true},
  };
  // Appended after the level entries, since the table's order is the order in the menu.
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}

// A flat menu without sub-menus. Its separators have no caption and are marked as design, so they
// vanish outside design mode together with the edit and data entries.
std::vector<TPopupRow> PresenterPopupRows() {
  using R = TPopupRow;
  return {
      {"PopupMenuCut", "Cut", "EditCut", true, "Cut"},
      {"PopupMenuCopy", "Copy", "EditCopy", true, "Copy"},
      {"PopupMenuPaste", "Paste", "EditPaste", true, "Paste"},
      {"PopupMenuDuplicate", "Duplicate", "EditDuplicate", true, "Duplicate"},
      {"PopupMenuClear", "Clear", "EditClear", true, "Clear"},
      {"PopupMenuLine1", "", "EditLine", true, "", "", false, R::rkSeparator},
      {"PopupMenuCustomize", "Customize", "ObjectCustomize", false, "Customize"},
      {"PopupMenuFilter", "Filter", "ObjectFilter", false, "Filter"},
      {"PopupMenuPrint", "Print", "ObjectPrint", false, "Print"},
      {"PopupMenuZoom", "Zoom", "ObjectZoom", false, "Zoom"},
      {"PopupMenuLine2", "", "ObjectLine", true, "", "", false, R::rkSeparator},
      {"PopupMenuConnect", "Connect", "DataConnect", true, "Connect"},
      {"PopupMenuDisconnect", "Disconnect", "DataDisconnect", true, "Disconnect"},
  };
}

}  // namespace zelq::designer
