/*
 * Describes the presenter's menus, shortcuts and icon bar as plain data. The start form's
 * constructor passes the rows and the icon bar's names to BuildActions, and the handlers in the
 * rows call back into that window. Two columns hold state masks for when an entry is visible and
 * when it is enabled. A mask alone does not guard a command: many design commands also go through
 * DesignOnly, which looks at the mode again at the moment of the click. Names tie everything
 * together, since rows name their parent menu and the icon bar names rows.
 */
#include "zelq/presenter/PresenterActions.h"

#include <QAction>

#include "zelq/presenter/StartForm.h"

namespace zelq::presenter {

using namespace widgets;

namespace {

// Masks for the visible and enabled columns. Zero sets no condition, and flags combine with |, as
// in kOn | sfDesigner for the Designer entry. Separators carry kNever as their enabled mask,
// because there is nothing to click.
constexpr TState kAlways = 0, kDesign = sfDesignMode, kOn = sfLoggedOn, kNever = sfNever;

}  // namespace

// The handlers keep a reference to the window, not a copy, so the window must outlive every action
// built from these rows.
std::vector<TActionRow> PresenterActionRows(TStartForm& w) {
  using D = IDesignerCommands;
  // The selection's commands and the designer's windows work in design mode only.
  auto edit = [&w](void (D::*iCommand)()) {
    // The designer is fetched inside the inner lambda, at the click. The start form builds the
    // rows before it calls SetDesigner, so fetching it while the table is made would come too
    // early. Outside design mode DesignOnly drops the command.
    return [&w, iCommand] { w.DesignOnly([&w, iCommand] { (w.Designer().*iCommand)(); }); };
  };
  // Unlike edit, this calls DesignerWindow once while the table is built and keeps the result for
  // later clicks. DesignerWindow therefore runs before the start form has set its designer.
  auto designerWindow = [&w](void (D::*iCommand)(model::TFrame&)) {
    return [&w, window = w.DesignerWindow(iCommand)] { w.DesignOnly(window); };
  };
  // A parent stands above its entries: MenuView comes before MenuLanguage, which comes before the
  // two languages. Columns left out at the end of a row take the defaults of TActionRow, and -1
  // stands where an entry has no picture. Renaming a row means changing the icon bar's list and
  // the start form's lookups too, such as Action("PopupTabsClose").
  return {
      // One row an entry reads better than the formatter's one column a line.
      // clang-format off
      // kind, name, menu, caption, shortcut, picture, hint, visible, enabled, handler
      {akMenu, "MenuFile", "", "File"},
      {akCommand, "MenuFileNew", "MenuFile", "New", "Ctrl+N", 17, {}, kDesign, kOn, [&w] { w.MenuNewClick(); }},
      {akCommand, "MenuFileOpen", "MenuFile", "Open", "Ctrl+O", 18, {}, kDesign, kOn, [&w] { w.CommandOpen(); }},
      {akSeparator, "MenuFileLineOpen", "MenuFile", {}, {}, -1, {}, kDesign, kNever},
      {akCommand, "MenuFileSave", "MenuFile", "Save", "Ctrl+S", 7, {}, kDesign, kOn,
       [&w] { w.DesignOnly([&w] { w.Tabs()->Save(); }); }},
      {akCommand, "MenuFileSaveAs", "MenuFile", "Save As", {}, -1, {}, kDesign, kOn, [&w] { w.MenuSaveAsClick(); }},
      {akCommand, "MenuFileSaveAll", "MenuFile", "Save All", {}, 8, {}, kDesign, kOn,
       [&w] { w.DesignOnly([&w] { w.Tabs()->SaveAll(); }); }},
      {akSeparator, "MenuFileLineSaveAll", "MenuFile", {}, {}, -1, {}, kDesign, kNever},
      {akCommand, "MenuFileClose", "MenuFile", "Close", "Ctrl+W", 19, {}, kAlways, kOn,
       [&w] { w.Tabs()->Close(ckDesigner); }},
      {akCommand, "MenuFileCloseAll", "MenuFile", "Close All", {}, -1, {}, kAlways, kOn,
       [&w] { w.Tabs()->CloseAll(ckDesigner); }},
      {akSeparator, "MenuFileLineCloseAll", "MenuFile", {}, {}, -1, {}, kAlways, kNever},
      // Print needs a worksheet tab; without one it does nothing.
      {akCommand, "MenuFilePrint", "MenuFile", "Print", "Ctrl+P", 9, {}, kAlways, kOn,
       [&w] {
         // The printing is looked up at the click, because the start form sets it only after the
         // rows are built.
         if (model::TFrame* f = w.Tabs()->FocusedFrame()) w.Printing().Print(*f);
       }},
      {akSeparator, "MenuFileLineExit", "MenuFile", {}, {}, -1, {}, kAlways, kNever},
      {akCommand, "MenuFileExit", "MenuFile", "Exit", "Alt+F4", 63, {}, kAlways, kAlways, [&w] { w.close(); }},

      {akMenu, "MenuEdit", "", "Edit", {}, -1, {}, kDesign, kAlways},
      {akCommand, "MenuEditUndo", "MenuEdit", "Undo", "Ctrl+Z", 0, {}, kDesign, kOn,
       [&w] { w.DesignOnly([&w] { w.CommandUndo(); }); }},
      {akCommand, "MenuEditRedo", "MenuEdit", "Redo", "Ctrl+Y", -1, {}, kDesign, kOn,
       [&w] { w.DesignOnly([&w] { w.CommandRedo(); }); }},
      {akSeparator, "MenuEditLineRedo", "MenuEdit", {}, {}, -1, {}, kDesign, kNever},
      {akCommand, "MenuEditCut", "MenuEdit", "Cut", "Ctrl+X", 2, {}, kDesign, kOn, edit(&D::EditCut)},
      {akCommand, "MenuEditCopy", "MenuEdit", "Copy", "Ctrl+C", 3, {}, kDesign, kOn, edit(&D::EditCopy)},
      {akCommand, "MenuEditPaste", "MenuEdit", "Paste", "Ctrl+V", 4, {}, kDesign, kOn, edit(&D::EditPaste)},
      {akCommand, "MenuEditDuplicate", "MenuEdit", "Duplicate", "Ctrl+D", 34, {}, kDesign, kOn,
       edit(&D::EditDuplicate)},
      {akCommand, "MenuEditClear", "MenuEdit", "Clear", {}, 5, {}, kDesign, kOn, edit(&D::EditClear)},
      {akSeparator, "MenuEditLineClear", "MenuEdit", {}, {}, -1, {}, kDesign, kNever},
      {akCommand, "MenuEditSelectParent", "MenuEdit", "Select Parent", "F2", 24, {}, kDesign, kOn,
       edit(&D::SelectParent)},

      {akMenu, "MenuDatabase", "", "Database"},
      {akCommand, "MenuDatabaseLogon", "MenuDatabase", "Logon", {}, 31, {}, kAlways, kAlways,
       [&w] { w.CommandLogon(); }},
      {akCommand, "MenuDatabaseLogoff", "MenuDatabase", "Logoff", {}, -1, {}, kAlways, kOn,
       [&w] { w.CommandLogoff(); }},
      {akCommand, "MenuDatabaseEditPassword", "MenuDatabase", "Change Password", {}, 64, {}, kAlways,
       sfMayChangePassword, [&w] { w.CommandChangePassword(); }},
      {akSeparator, "MenuDatabaseLinePassword", "MenuDatabase", {}, {}, -1, {}, kAlways, kNever},
      {akCommand, "MenuDatabaseRefresh", "MenuDatabase", "Refresh", "F5", 6, {}, kAlways, kOn,
       [&w] { w.MenuRefreshClick(); }},

      {akMenu, "MenuView", "", "View"},
      {akCommand, "MenuViewObjects", "MenuView", "Objects", {}, 60, {}, kDesign, kOn,
       designerWindow(&D::ShowObjects)},
      {akCommand, "MenuViewOverview", "MenuView", "Overview", "F8", 22, {}, kDesign, kOn,
       designerWindow(&D::ShowOverview)},
      {akCommand, "MenuViewDesigner", "MenuView", "Designer", "F9", 23, {}, kOn | sfDesigner, kOn,
       [&w] { w.SetDesignMode(!w.Globals().DesignMode); }},
      {akSeparator, "MenuViewLineDesigner", "MenuView", {}, {}, -1, {}, kOn | sfDesigner, kNever},
      {akMenu, "MenuLanguage", "MenuView", "Language"},
      {akCheck, "MenuLanguageEnglish", "MenuLanguage", "English", {}, -1, {}, kAlways, kAlways,
       [&w] { w.ChooseLanguage("EN"); }},
      {akCheck, "MenuLanguageGerman", "MenuLanguage", "German", {}, -1, {}, kAlways, kAlways,
       [&w] { w.ChooseLanguage("DE"); }},

      {akMenu, "MenuHelp", "", "Help"},
      {akCommand, "MenuHelpInfos", "MenuHelp", "Worksheet Infos", {}, 61, {}, kAlways, kOn,
       [&w] { w.CommandInfos(); }},
      {akCommand, "MenuHelpAbout", "MenuHelp", "About", {}, -1, {}, kAlways, kAlways, [&w] { w.CommandAbout(); }},

      // The worksheet tabs' own menu: "Close" closes the tab it was opened on.
      {akPopup, "PopupTabs"},
      {akCommand, "PopupTabsClose", "PopupTabs", "Close", {}, 19, {}, kAlways, kAlways,
       [&w] { w.PopupTabsCloseClick(); }},
      // Delete clears the selection, unless a text field takes the key.
      {akKey, "KeyDelete", "", "Clear", "Delete", -1, {}, kAlways, kDesign,
       [&w] { w.KeyDelete([&w] { w.Designer().EditClear(); }); }},
  };
  // clang-format on
}

// The order here is the order on the bar. Each name must match a command row above, and each of
// those rows has a picture, for example 23 for MenuViewDesigner.
std::vector<QString> PresenterIconBar() {
  return {"MenuFileNew",         "MenuFileOpen",    "MenuFileSave",         "MenuFileSaveAll",
          "MenuFileClose",       "MenuFilePrint",   "MenuEditSelectParent", "MenuDatabaseLogon",
          "MenuDatabaseRefresh", "MenuViewObjects", "MenuViewOverview",     "MenuViewDesigner"};
}

}  // namespace zelq::presenter
