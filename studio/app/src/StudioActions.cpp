/*
 * Builds the studio's command table as plain data, so that menus, keys and the icon bar draw on
 * the same rows. StudioActionRows lists the fixed menus first, then generates the entries for
 * looks and languages, and appends the Help rows last, because the order of the vector is the
 * order of the menus. Each row carries its conditions as flag masks and its action as a callable
 * bound to the main window. StudioIconBar refers to some of these rows by name only, so a renamed
 * row has to be renamed there too.
 */
#include "zelq/studio/StudioActions.h"

#include "zelq/studio/WinStartForm.h"
#include "zelq/studio/WinTestForm.h"

namespace zelq::studio {

using namespace widgets;

namespace {

// Masks for the visible and enabled columns. Zero names no condition and so stands for always, and
// conditions are joined with |: Save Database is visible with kOn | sfAdmin | kDesign, that is for
// a logged-on administrator in design mode. The two columns are independent: Print is visible at
// all times but enabled only after log-on.
constexpr TState kAlways = 0, kDesign = sfDesignMode, kOn = sfLoggedOn, kNever = sfNever;

}  // namespace

// The handlers hold w by reference, so the rows must not be triggered once the window is gone.
// Most touch the window only when they run, but w.PrintCommand and w.DesignerWindow are called
// while the table is built and must already work at that point.
std::vector<TActionRow> StudioActionRows(TWinStartForm& w) {
  using D = IDesignerCommands;
  // The third field ties an entry to its menu by the menu's name; a menu row leaves it empty.
  // Short rows, such as the one for File, take the defaults of TActionRow for the rest. Cut, Copy,
  // Paste, Duplicate and Clear go through PostEdit and therefore run after the current event,
  // while Undo, Redo and Select Parent are called straight from their handlers.
  std::vector<TActionRow> rows = {
      // One row an entry reads better than the formatter's one column a line.
      // clang-format off
      // kind, name, menu, caption, shortcut, picture, hint, visible, enabled, handler
      {akMenu, "MenuFile", "", "File"},
      {akCommand, "MenuFileNew", "MenuFile", "New", "Ctrl+N", 17, {}, kDesign, kOn, [&w] { w.CommandNew(); }},
      {akCommand, "MenuFileOpen", "MenuFile", "Open", "Ctrl+O", 18, {}, kDesign, kOn, [&w] { w.CommandOpen(); }},
      {akCommand, "MenuFileSave", "MenuFile", "Save", "Ctrl+S", 7, {}, kDesign, kOn, [&w] { w.PageControl()->Save(); }},
      {akCommand, "MenuFileSaveAs", "MenuFile", "Save As", {}, -1, {}, kDesign, kOn, [&w] { w.CommandSaveAs(); }},
      {akCommand, "MenuFileSaveAll", "MenuFile", "Save All", {}, 8, {}, kDesign, kOn,
       [&w] { w.PageControl()->SaveAll(); }},
      {akCommand, "MenuFileClose", "MenuFile", "Close", "Ctrl+W", 19, {}, kAlways, kOn,
       [&w] { w.PageControl()->Close(ckDesigner); }},
      {akCommand, "MenuFileCloseAll", "MenuFile", "Close All", {}, -1, {}, kAlways, kOn,
       [&w] { w.PageControl()->CloseAll(ckDesigner); }},
      {akCommand, "MenuFilePrinterSettings", "MenuFile", "Printer Settings", {}, -1, {}, kDesign, kOn,
       w.PrintCommand(&IPrintCommands::PrinterSettings)},
      {akCommand, "MenuFilePrint", "MenuFile", "Print", "Ctrl+P", 9, {}, kAlways, kOn,
       w.PrintCommand(&IPrintCommands::Print)},
      {akSeparator, "MenuFileLineExit", "MenuFile", {}, {}, -1, {}, kAlways, kNever},
      {akCommand, "MenuFileExit", "MenuFile", "Exit", "Alt+F4", 63, {}, kAlways, kAlways, [&w] { w.close(); }},

      {akMenu, "MenuEdit", "", "Edit", {}, -1, {}, kDesign, kAlways},
      {akCommand, "MenuEditUndo", "MenuEdit", "Undo", "Ctrl+Z", 0, {}, kDesign, kOn, [&w] { w.CommandUndo(); }},
      {akCommand, "MenuEditRedo", "MenuEdit", "Redo", "Ctrl+Y", 1, {}, kDesign, kOn, [&w] { w.CommandRedo(); }},
      {akCommand, "MenuEditCut", "MenuEdit", "Cut", "Ctrl+X", 2, {}, kDesign, kOn, [&w] { w.PostEdit(&D::EditCut); }},
      {akCommand, "MenuEditCopy", "MenuEdit", "Copy", "Ctrl+C", 3, {}, kDesign, kOn,
       [&w] { w.PostEdit(&D::EditCopy); }},
      {akCommand, "MenuEditPaste", "MenuEdit", "Paste", "Ctrl+V", 4, {}, kDesign, kOn,
       [&w] { w.PostEdit(&D::EditPaste); }},
      {akCommand, "MenuEditDuplicate", "MenuEdit", "Duplicate", "Ctrl+D", 34, {}, kDesign, kOn,
       [&w] { w.PostEdit(&D::EditDuplicate); }},
      {akCommand, "MenuEditClear", "MenuEdit", "Clear", {}, 5, {}, kDesign, kOn, [&w] { w.PostEdit(&D::EditClear); }},
      {akCommand, "MenuEditSelectParent", "MenuEdit", "Select Parent", "F2", 24, {}, kDesign, kOn,
       [&w] { w.Designer().SelectParent(); }},

      {akMenu, "MenuDatabase", "", "Database"},
      {akCommand, "MenuDatabaseLogon", "MenuDatabase", "Logon", {}, 31, {}, kAlways, kAlways,
       [&w] { w.CommandLogon(); }},
      {akCommand, "MenuDatabaseLogoff", "MenuDatabase", "Logoff", {}, -1, {}, kAlways, kOn,
       [&w] { w.CommandLogoff(); }},
      {akCommand, "MenuDatabaseEditPassword", "MenuDatabase", "Change Password", {}, 64, {}, kAlways,
       sfMayChangePassword, [&w] { w.CommandChangePassword(); }},
      {akCommand, "MenuDatabaseRefresh", "MenuDatabase", "Refresh", "F5", 6, {}, kAlways, kOn,
       [&w] { w.CommandRefresh(); }},
      {akCommand, "MenuDatabaseSave", "MenuDatabase", "Save Database", {}, -1, {}, kOn | sfAdmin | kDesign, kOn,
       [&w] { w.CommandSaveDatabase(); }},

      {akMenu, "MenuTools", "", "Tools", {}, -1, {}, kDesign, kAlways},
      {akCommand, "MenuToolsManager", "MenuTools", "Manager", {}, -1, {}, kOn | sfAdmin | kDesign, kOn,
       [&w] { w.CommandManager(); }},
      {akCommand, "MenuToolsConsole", "MenuTools", "Console", {}, -1, {}, kOn | sfAdmin | kDesign, kOn,
       [&w] { w.CommandToolsConsole(); }},
      {akCommand, "MenuToolsLog", "MenuTools", "Log File", {}, -1, {}, kOn | sfAdmin | kDesign, kOn,
       [&w] { w.CommandToolsLog(); }},
      {akCommand, "MenuToolsPreview", "MenuTools", "Preview", {}, -1, {}, kDesign, kOn,
       [&w] { w.CommandToolsData("DataPreviewForm.LoadTable"); }},
      {akCommand, "MenuToolsStructure", "MenuTools", "Structure", {}, -1, {}, kDesign, kOn,
       [&w] { w.CommandToolsData("DataStructureForm.LoadTable"); }},
      {akCommand, "MenuToolsInput", "MenuTools", "Input", {}, -1, {}, kDesign, kOn,
       [&w] { w.CommandToolsData("DataInputForm.LoadTable"); }},
      {akCommand, "MenuToolsCopy", "MenuTools", "Copy Data", {}, -1, {}, kDesign, kOn,
       [&w] { w.CommandToolsData("DataCopyForm"); }},

      {akMenu, "MenuView", "", "View"},
      {akCommand, "MenuViewObjects", "MenuView", "Objects", {}, 60, {}, kDesign, kOn,
       w.DesignerWindow(&D::ShowObjects)},
      {akCommand, "MenuViewSystem", "MenuView", "System", {}, 207, {}, kDesign, kOn, [&w] { w.CommandViewSystem(); }},
      {akCommand, "MenuViewOverview", "MenuView", "Overview", "F8", 22, {}, kDesign, kOn,
       w.DesignerWindow(&D::ShowOverview)},
      {akCommand, "MenuViewDesigner", "MenuView", "Designer", "F9", 23, {}, kOn | sfDesigner, kOn,
       [&w] { w.SetDesignMode(!w.Globals().DesignMode); }},
      {akSeparator, "MenuViewSettings", "MenuView", "Settings", {}, -1, {}, kAlways, kNever},
      {akCheck, "MenuViewTouch", "MenuView", "Tablet Mode", {}, -1, {}, kAlways, kAlways,
       [&w] { w.SetTouch(!w.Touch(), true); }},

      {akMenu, "MenuSkin", "", "Skin"},
  };
  // clang-format on
  // The looks and the languages: entries with a check mark, always there.
  auto choice = [](const QString& iName, const QString& iMenu, const QString& iCaption, std::function<void()> iDo) {
    // Both masks are kAlways, so a look or a language can be chosen before log-on and outside
    // design mode.
    return TActionRow(akCheck, iName, iMenu, iCaption, {}, -1, {}, kAlways, kAlways, std::move(iDo));
  };
  // One text serves as name suffix, caption and argument: "Black" gives the row MenuSkinBlack and
  // the call SetSkin("Black", true), where true also stores the choice. The lambda keeps only the
  // pointer, which stays valid after the loop because it points to a string literal.
  for (const char* look : {"Default", "Colorful", "Black"})
    rows.push_back(choice(QString("MenuSkin") + look, "MenuSkin", look, [&w, look] { w.SetSkin(look, true); }));
  rows.push_back({akMenu, "MenuLanguage", "", "Language"});
  // English is built in and not part of StudioLanguages(), so it takes place 0 and shifts the
  // others by one.
  QStringList languages{"English"};
  for (const TStudioLanguage& l : StudioLanguages()) languages << l.Caption;
  // The handler takes the shift back: entry 0 calls ChooseLanguage(-1) for English, and entry 1
  // calls ChooseLanguage(0) for the first of StudioLanguages(). The index is captured by value,
  // since the loop variable is gone when the entry is chosen.
  for (int i = 0; i < languages.size(); ++i)
    rows.push_back(choice("MenuLanguageList" + QString::number(i), "MenuLanguage", languages[i],
                          [&w, i] { w.ChooseLanguage(i - 1); }));
  // Kept apart from the first list because the generated rows have to stand between View and Help.
  // The Delete key has a row of its own without a menu, as Edit > Clear names no shortcut; both
  // end in the same posted EditClear, but the key passes through KeyDelete first.
  const std::vector<TActionRow> help = {
      // clang-format off
      {akMenu, "MenuHelp", "", "Help"},
      {akCommand, "MenuHelpHelp", "MenuHelp", "Worksheet Help", {}, -1, {}, kAlways, kOn,
       w.DesignerWindow(&D::StartHelp)},
      {akCommand, "MenuHelpInfos", "MenuHelp", "Worksheet Infos", {}, 61, {}, kAlways, kOn,
       [&w] { w.CommandInfos(); }},
      {akCommand, "MenuHelpAbout", "MenuHelp", "About", {}, -1, {}, kAlways, kAlways, [&w] { w.CommandAbout(); }},
      {akCommand, "MenuHelpTest", "MenuHelp", "Test", {}, -1, {}, kAlways, kAlways, [&w] { w.CommandTest(); }},
      // Delete clears the selection, unless a text field takes the key.
      {akKey, "KeyDelete", "", "Clear", "Delete", -1, {}, kAlways, kDesign,
       [&w] { w.KeyDelete([&w] { w.PostEdit(&D::EditClear); }); }},
  };
  // clang-format on
  rows.insert(rows.end(), help.begin(), help.end());
  return rows;
}

// The names must match those in StudioActionRows letter for letter. The order follows the menus
// from File to View, and each entry listed has a picture number in its row, which an addition
// needs as well.
std::vector<QString> StudioIconBar() {
  return {"MenuFileNew",         "MenuFileOpen",    "MenuFileSave",         "MenuFileSaveAll",
          "MenuFileClose",       "MenuFilePrint",   "MenuEditSelectParent", "MenuDatabaseLogon",
          "MenuDatabaseRefresh", "MenuViewObjects", "MenuViewOverview",     "MenuViewDesigner"};
}

}  // namespace zelq::studio
