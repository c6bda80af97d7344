/*
 * Builds the File and View menus over a tool window's result grid and carries out their entries.
 * One table, kToggles, ties each option toggle to its action, its grid option and its settings
 * key; the constructor, FillView, ViewPopup, Load and Save all walk it. The grid's own options are
 * the state that counts: a click or a load copies them, changes the copy, hands it back and then
 * sets the check marks from the grid. The Print and Export entries just raise signals, as the
 * window has to supply the title; it answers by calling Print or Export here.
 */
#include "zelq/studio/RecordsTools.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "zelq/data/Export.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using model::LnStr;
using O = widgets::TBandedOptions;

namespace {

// The action is added to the window as well as to its menu, so a shortcut works while the menu is
// closed. The window also owns and deletes it.
QAction* NewAction(QWidget& iOwner, const char* iName, const char* iText, bool iCheck) {
  auto* a = new QAction(LnStr(iText), &iOwner);
  a->setObjectName(iName);
  a->setCheckable(iCheck);
  iOwner.addAction(a);
  return a;
}

QToolButton* MenuButton(QToolBar& iBar, const char* iName, const char* iText, QMenu* iMenu) {
  auto* b = new QToolButton(&iBar);
  b->setObjectName(iName);
  b->setText(LnStr(iText));
  b->setAccessibleName(LnStr(iText));
  b->setMenu(iMenu);
  b->setPopupMode(QToolButton::InstantPopup);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  iBar.addWidget(b);
  return b;
}

// The toggles in menu order with their settings keys.
struct TToggle {
  // A pointer to member, not to an object: one static table serves every TRecordsTools, and
  // this->*t.Action finds the action of the instance at hand.
  QAction* TRecordsTools::*Action;
  bool O::*Option;
  // Name of the value in the settings store. After a change of the key, Load misses the stored
  // value and keeps the grid's current one.
  const char* Key;
};
// A new toggle needs a row here and its NewAction in the constructor before FillView runs, because
// the loops follow these pointers without a null check.
const TToggle kToggles[] = {
    {&TRecordsTools::MenuViewFindPanel, &O::FindPanel, "FindPanel"},
    {&TRecordsTools::MenuViewGroupByBox, &O::GroupByBox, "GroupByBox"},
    {&TRecordsTools::MenuViewFilterBox, &O::FilterBox, "FilterBox"},
    {&TRecordsTools::MenuViewFilterRow, &O::FilterRow, "FilterRow"},
    {&TRecordsTools::MenuViewFixedGroups, &O::FixedGroups, "FixedGroups"},
    {&TRecordsTools::MenuViewFixedRows, &O::FixedRows, "FixedRows"},
    {&TRecordsTools::MenuViewColumnAutoWidth, &O::ColumnAutoWidth, "ColumnAutoWidth"},
    {&TRecordsTools::MenuViewCellAutoHeight, &O::CellAutoHeight, "CellAutoHeight"},
};

}  // namespace

TRecordsTools::TRecordsTools(QWidget& iOwner, widgets::TBandedView& iView, QToolBar& iBar)
    : QObject(&iOwner), FOwner(iOwner), FView(iView) {
  MenuFilePrint = NewAction(iOwner, "MenuFilePrint", "Print", false);
  MenuFilePrint->setShortcut(QKeySequence("Ctrl+P"));
  MenuFilePrint->setIcon(widgets::Picture(widgets::plStudioMenus, 9));
  MenuFileExport = NewAction(iOwner, "MenuFileExport", "Export", false);
  MenuFileItems = new QMenu(&iOwner);
  MenuFileItems->setObjectName("MenuFileItems");
  MenuFileItems->addAction(MenuFilePrint);
  MenuFileItems->addAction(MenuFileExport);
  MenuFile = MenuButton(iBar, "MenuFile", "File", MenuFileItems);

  MenuViewExpand = NewAction(iOwner, "MenuViewExpand", "Expand", false);
  MenuViewCollapse = NewAction(iOwner, "MenuViewCollapse", "Collapse", false);
  MenuViewFindPanel = NewAction(iOwner, "MenuViewFindPanel", "Find Panel", true);
  MenuViewFindPanel->setShortcut(QKeySequence("Ctrl+F"));
  MenuViewGroupByBox = NewAction(iOwner, "MenuViewGroupByBox", "Grouping Box", true);
  MenuViewFilterBox = NewAction(iOwner, "MenuViewFilterBox", "Filter Box", true);
  MenuViewFilterRow = NewAction(iOwner, "MenuViewFilterRow", "Filter Row", true);
  MenuViewFixedGroups = NewAction(iOwner, "MenuViewFixedGroups", "Fixed Groups", true);
  MenuViewFixedRows = NewAction(iOwner, "MenuViewFixedRows", "Fixed Rows", true);
  MenuViewColumnAutoWidth = NewAction(iOwner, "MenuViewColumnAutoWidth", "Column Auto Width", true);
  MenuViewCellAutoHeight = NewAction(iOwner, "MenuViewCellAutoHeight", "Cell Auto Height", true);
  MenuViewBestFit = NewAction(iOwner, "MenuViewBestFit", "Best Fit Column Width", false);
  MenuViewItems = new QMenu(&iOwner);
  MenuViewItems->setObjectName("MenuViewItems");
  FillView(*MenuViewItems);
  MenuView = MenuButton(iBar, "MenuView", "View", MenuViewItems);

  // Starting values for the first print. Save writes the toggles but not this setup, so a new
  // window starts from landscape A4 again.
  FPrintSetup.Orientation = widgets::TPageSetup::poLandscape;
  FPrintSetup.Paper = "A4";

  connect(MenuFilePrint, &QAction::triggered, this, &TRecordsTools::PrintRequested);
  connect(MenuFileExport, &QAction::triggered, this, &TRecordsTools::ExportRequested);
  connect(MenuViewExpand, &QAction::triggered, this, [this] { FView.ExpandAll(); });
  connect(MenuViewCollapse, &QAction::triggered, this, [this] { FView.CollapseAll(); });
  connect(MenuViewBestFit, &QAction::triggered, this, &TRecordsTools::BestFit);
  for (const TToggle& t : kToggles) {
    auto option = t.Option;
    // triggered, unlike toggled, is not sent by setChecked, so the check marks set in ViewPopup do
    // not come back here as option changes.
    connect(this->*t.Action, &QAction::triggered, this, [this, option](bool iOn) { SetOption(option, iOn); });
  }
  connect(MenuViewItems, &QMenu::aboutToShow, this, &TRecordsTools::ViewPopup);
}

void TRecordsTools::FillView(QMenu& ioMenu) {
  ioMenu.addAction(MenuViewExpand);
  ioMenu.addAction(MenuViewCollapse);
  ioMenu.addSeparator();
  for (const TToggle& t : kToggles) ioMenu.addAction(this->*t.Action);
  ioMenu.addSeparator();
  ioMenu.addAction(MenuViewBestFit);
}

void TRecordsTools::ViewPopup() {
  const O& o = FView.Options();
  for (const TToggle& t : kToggles) (this->*t.Action)->setChecked(o.*t.Option);
}

void TRecordsTools::Load(const client::TIniStore& iStore, const QString& iSection) {
  O o = FView.Options();
  const std::string section = iSection.toStdString();
  // The grid's current option is the default for a missing key, so what the window set before Load
  // holds until something is stored. All the values then go to the grid in one SetOptions.
  for (const TToggle& t : kToggles) o.*t.Option = iStore.ReadBool(section, t.Key, o.*t.Option);
  FView.SetOptions(o);
  ViewPopup();
}

void TRecordsTools::Save(client::TIniStore& ioStore, const QString& iSection) const {
  const O& o = FView.Options();
  const std::string section = iSection.toStdString();
  for (const TToggle& t : kToggles) ioStore.WriteBool(section, t.Key, o.*t.Option);
}

void TRecordsTools::SetOption(bool O::*iOption, bool iOn) {
  O o = FView.Options();
  o.*iOption = iOn;
  FView.SetOptions(o);
  ViewPopup();
}

// Switches the column auto width off before fitting and leaves it off afterwards. Going through
// SetOption clears its check mark too, and the update bracket joins both steps.
void TRecordsTools::BestFit() {
  FView.BeginUpdate();
  if (FView.Options().ColumnAutoWidth) SetOption(&O::ColumnAutoWidth, false);
  FView.BestFit();
  FView.EndUpdate();
}

widgets::TPrintTexts ToolPrintTexts(const QString& iUser) {
  widgets::TPrintTexts t;
  t.Page = LnStr("Page");
  // %1 and %2 stay in the text as places for the numbers: with untranslated words it reads "Page
  // %1 of %2". The time in the footer is that of this call.
  t.PageOf = LnStr("Page") + " %1 " + LnStr("of") + " %2";
  t.FooterLeft = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  t.FooterRight = iUser;
  return t;
}

void TRecordsTools::Print(const QString& iTitle, const QStringList& iFilterLines) {
  // Both objects live on the stack for this call, so a ShowPreview function must be done with the
  // link when it returns. It gets FPrintSetup by reference, and what it changes there holds for
  // this window's next print.
  widgets::TViewReportGrid grid(FView, iTitle, iFilterLines);
  widgets::TReportLink link(grid);
  if (ShowPreview) return ShowPreview(link, FPrintSetup);
  widgets::Preview(link, FPrintSetup, &FOwner, ToolPrintTexts(UserName));
}

// Asks for a file, writes the rows and reports a failure. An empty file name means cancelled and
// ends it without a message; iProposal reaches the dialog but not iSaveFileName.
void ExportView(QWidget& iOwner, const widgets::TBandedView& iView, const QString& iTitle, const QString& iProposal,
                model::IUserPrompt* iPrompt, const std::function<QString(const QString& iFilter)>& iSaveFileName) {
  const std::vector<data::TExportKind> kinds = data::ExportKinds(data::erGrid);
  QString file;
  if (iSaveFileName) {
    QStringList filters;
    for (const data::TExportKind& k : kinds) filters << LnStr(k.Name) + " (*" + k.Extension + ")";
    file = iSaveFileName(filters.join(";;"));
    // The function returns a path but not which filter was chosen, so the first kind is the one
    // passed on for the extension.
    if (!file.isEmpty()) file = data::WithKindExtension(file, kinds.front());
  } else {
    file = widgets::AskExportFile(&iOwner, kinds, iProposal);
  }
  if (file.isEmpty()) return;
  const widgets::TBandedExportSource source(iView);
  const data::TExportStatus status = data::ExportRows(source, file, iTitle);
  // Without a prompt a failed export ends silently; with one, just the two failures below are told
  // and success shows nothing.
  if (!iPrompt) return;
  if (status == data::esWriteFailed) iPrompt->ShowMessage(model::LnFormat("Unable to export file \"%S\".", {file}));
  if (status == data::esDeleteFailed) iPrompt->ShowMessage(model::LnFormat("Unable to delete file \"%S\".", {file}));
}

void TRecordsTools::Export(const QString& iTitle) { ExportView(FOwner, FView, iTitle, {}, Prompt, SaveFileName); }

}  // namespace zelq::studio
