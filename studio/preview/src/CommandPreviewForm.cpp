/*
 * Builds a window that shows a command's result table in a banded grid and drives that grid from
 * two menus, a list of decimal places and a context menu. The constructor creates the widgets,
 * connects them and ends with FormCreate, which reads the stored settings; LoadCommand then turns
 * the command's fields into columns and sums. The view's options are the one source of truth for
 * the toggles: an action changes them through SetOption, and MenuViewPopup copies them back into
 * the check marks. Closing runs FormClose, which writes the settings once. Printing and export
 * read the view rather than the table, so they follow its grouping.
 */
#include "zelq/studio/CommandPreviewForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/data/Export.h"
#include "zelq/files/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using model::LnStr;

namespace {

// Serves as the window's object name and as the key from which PlaceSection derives the settings
// section of the window's place. Changing it, or the two section names below, detaches the window
// from settings already stored.
const char* const kForm = "CommandPreviewForm";
const char* const kMenuSection = "Form\\CommandPreviewForm\\Menu";
const char* const kRecordsSection = "Form\\CommandPreviewForm\\Records";
// The settings hold the index into this list and not the number of places: a stored 3 means 4
// decimals. Inserting or reordering entries therefore changes the meaning of values already
// stored.
const int kDecimalPlaces[] = {0, 1, 2, 4, 6, 8};

// Makes a checkable action and adds it to the owner widget itself, so that a shortcut set on it
// later works while no menu is open. The owner is also the action's parent and deletes it.
QAction* Toggle(QWidget* iOwner, const char* iName, const QString& iText) {
  auto* a = new QAction(LnStr(iText), iOwner);
  a->setObjectName(iName);
  a->setCheckable(true);
  iOwner->addAction(a);
  return a;
}

// As Toggle, but without a check mark, for commands that act once.
QAction* Plain(QWidget* iOwner, const char* iName, const QString& iText) {
  auto* a = new QAction(LnStr(iText), iOwner);
  a->setObjectName(iName);
  iOwner->addAction(a);
  return a;
}

}  // namespace

// The prompt is kept as a plain pointer, is never deleted here and must outlive the window. The
// store's two functions are called again at close, so whatever they capture must live until then
// as well. Widgets and actions belong to their Qt parents and need no deletion.
TCommandPreviewForm::TCommandPreviewForm(TPreviewStore iStore, model::IUserPrompt* iPrompt, QString iUserName,
                                         QWidget* iParent)
    : QMainWindow(iParent, Qt::Window), FStore(std::move(iStore)), FPrompt(iPrompt), FUserName(std::move(iUserName)) {
  setObjectName(kForm);
  // The window deletes itself on close, so it has to come from new, and an owner that wants to
  // delete it must first switch this attribute off.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("Preview"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  resize(800, 520);

  auto* grid = new QWidget(this);
  grid->setObjectName("GridRecords");
  auto* layout = new QVBoxLayout(grid);
  layout->setContentsMargins(0, 0, 0, 0);
  GridRecordsView = new widgets::TBandedView(grid);
  GridRecordsView->setObjectName("GridRecordsView");
  layout->addWidget(GridRecordsView);
  setCentralWidget(grid);
  // These options apply when the settings store has no entry, because FormCreate uses the current
  // options as fallback values. Options not named here, such as FixedGroups or ColumnAutoWidth,
  // start with the defaults of TBandedOptions.
  widgets::TBandedOptions o;
  o.Editing = false;
  o.Indicator = true;
  o.Footer = true;
  o.GroupFooters = true;
  o.GroupByBox = false;
  o.QuickCustomization = true;
  o.FilterRow = false;
  o.FilterBox = false;
  o.FindPanel = false;
  o.FindButton = false;
  o.FindClearButton = false;
  o.RecentCount = 20;
  GridRecordsView->SetOptions(o);

  // The bar "Preview": the menus File and View and the list of decimal places.
  BarPreview = new QToolBar(LnStr("Preview"), this);
  BarPreview->setObjectName("BarPreview");
  BarPreview->setMovable(false);
  addToolBar(Qt::TopToolBarArea, BarPreview);
  MenuFilePrint = Plain(this, "MenuFilePrint", "Print");
  MenuFilePrint->setShortcut(QKeySequence("Ctrl+P"));
  MenuFilePrint->setIcon(widgets::Picture(widgets::plStudioMenus, 9));
  MenuFileExport = Plain(this, "MenuFileExport", "Export");
  MenuFileItems = new QMenu(this);
  MenuFileItems->setObjectName("MenuFileItems");
  MenuFileItems->addAction(MenuFilePrint);
  MenuFileItems->addAction(MenuFileExport);
  MenuFile = new QToolButton(BarPreview);
  MenuFile->setObjectName("MenuFile");
  MenuFile->setText(LnStr("File"));
  MenuFile->setMenu(MenuFileItems);
  MenuFile->setPopupMode(QToolButton::InstantPopup);
  MenuFile->setToolButtonStyle(Qt::ToolButtonTextOnly);
  BarPreview->addWidget(MenuFile);

  MenuViewExpand = Plain(this, "MenuViewExpand", "Expand");
  MenuViewCollapse = Plain(this, "MenuViewCollapse", "Collapse");
  MenuViewFindPanel = Toggle(this, "MenuViewFindPanel", "Find Panel");
  MenuViewFindPanel->setShortcut(QKeySequence("Ctrl+F"));
  MenuViewFindPanel->setIcon(widgets::Picture(widgets::plStudioMenus, 60));
  MenuViewGroupByBox = Toggle(this, "MenuViewGroupByBox", "Grouping Box");
  MenuViewFilterBox = Toggle(this, "MenuViewFilterBox", "Filter Box");
  MenuViewFilterRow = Toggle(this, "MenuViewFilterRow", "Filter Row");
  MenuViewFilterRow->setIcon(widgets::Picture(widgets::plStudioMenus, 185));
  MenuViewFixedGroups = Toggle(this, "MenuViewFixedGroups", "Fixed Groups");
  MenuViewFixedRows = Toggle(this, "MenuViewFixedRows", "Fixed Rows");
  MenuViewColumnAutoWidth = Toggle(this, "MenuViewColumnAutoWidth", "Column Auto Width");
  MenuViewCellAutoHeight = Toggle(this, "MenuViewCellAutoHeight", "Cell Auto Height");
  MenuViewBestFit = Plain(this, "MenuViewBestFit", "Best Fit Column Width");
  MenuViewBestFit->setIcon(widgets::Picture(widgets::plStudioMenus, 22));
  // Both menus receive the same action objects, not copies, so one setChecked or one connection
  // serves the View menu and the context menu alike.
  auto fillView = [this](QMenu* iMenu) {
    iMenu->addAction(MenuViewExpand);
    iMenu->addAction(MenuViewCollapse);
    iMenu->addSeparator();
    for (QAction* a : {MenuViewFindPanel, MenuViewGroupByBox, MenuViewFilterBox, MenuViewFilterRow, MenuViewFixedGroups,
                       MenuViewFixedRows, MenuViewColumnAutoWidth, MenuViewCellAutoHeight})
      iMenu->addAction(a);
    iMenu->addSeparator();
    iMenu->addAction(MenuViewBestFit);
  };
  MenuViewItems = new QMenu(this);
  MenuViewItems->setObjectName("MenuViewItems");
  fillView(MenuViewItems);
  MenuView = new QToolButton(BarPreview);
  MenuView->setObjectName("MenuView");
  MenuView->setText(LnStr("View"));
  MenuView->setMenu(MenuViewItems);
  MenuView->setPopupMode(QToolButton::InstantPopup);
  MenuView->setToolButtonStyle(Qt::ToolButtonTextOnly);
  BarPreview->addWidget(MenuView);
  BarPreview->addSeparator();
  auto* label = new QLabel(LnStr("Decimal Places"), BarPreview);
  label->setObjectName("LabelDecimalPlaces");
  label->setContentsMargins(4, 0, 4, 0);
  BarPreview->addWidget(label);
  MenuViewDecimalPlaces = new QComboBox(BarPreview);
  MenuViewDecimalPlaces->setObjectName("MenuViewDecimalPlaces");
  MenuViewDecimalPlaces->setAccessibleName(LnStr("Decimal Places"));
  for (int d : kDecimalPlaces) MenuViewDecimalPlaces->addItem(QString::number(d));
  // An index, not a number of places: entry 2 of the list happens to be "2", which gives
  // "#,##0.00". It stays in force when no index is stored.
  MenuViewDecimalPlaces->setCurrentIndex(2);
  MenuViewDecimalPlaces->model()->setHeaderData(0, Qt::Horizontal, LnStr("Decimal Places"));
  BarPreview->addWidget(MenuViewDecimalPlaces);

  // The records' own menu: the view's commands and toggles.
  PopupRecords = new QMenu(this);
  PopupRecords->setObjectName("PopupRecords");
  fillView(PopupRecords);
  widgets::TBandedTree* records = GridRecordsView->Records();
  records->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this position in the coordinates of its viewport, so the viewport does
  // the mapping; mapping from the tree itself would shift the menu by the header's height.
  connect(records, &QWidget::customContextMenuRequested, this,
          [this, records](const QPoint& iAt) { PopupRecords->popup(records->viewport()->mapToGlobal(iAt)); });

  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar");
  ButtonClose = new QPushButton(LnStr("Close"), status);
  ButtonClose->setObjectName("ButtonClose");
  status->addPermanentWidget(ButtonClose);
  setStatusBar(status);

  // The print link: A4 landscape.
  FPrintSetup.Orientation = widgets::TPageSetup::poLandscape;
  FPrintSetup.Paper = "A4";

  connect(ButtonClose, &QPushButton::clicked, this, &TCommandPreviewForm::ButtonCloseClick);
  connect(MenuFilePrint, &QAction::triggered, this, &TCommandPreviewForm::MenuFilePrintClick);
  connect(MenuFileExport, &QAction::triggered, this, &TCommandPreviewForm::MenuFileExportClick);
  // Both menus refresh their marks just before they open, which picks up options that changed by
  // another way than these actions.
  connect(MenuViewItems, &QMenu::aboutToShow, this, &TCommandPreviewForm::MenuViewPopup);
  connect(PopupRecords, &QMenu::aboutToShow, this, &TCommandPreviewForm::MenuViewPopup);
  connect(MenuViewExpand, &QAction::triggered, this, &TCommandPreviewForm::MenuViewExpandClick);
  connect(MenuViewCollapse, &QAction::triggered, this, &TCommandPreviewForm::MenuViewCollapseClick);
  connect(MenuViewBestFit, &QAction::triggered, this, &TCommandPreviewForm::MenuViewBestFitClick);
  // The toggles use triggered and not toggled. triggered passes the new check state and is not
  // emitted by setChecked, so MenuViewPopup can set the marks without calling the switches again.
  connect(MenuViewFindPanel, &QAction::triggered, this, &TCommandPreviewForm::SwitchFindPanel);
  connect(MenuViewGroupByBox, &QAction::triggered, this, &TCommandPreviewForm::SwitchGroupByBox);
  connect(MenuViewFilterBox, &QAction::triggered, this, &TCommandPreviewForm::SwitchFilterBox);
  connect(MenuViewFilterRow, &QAction::triggered, this, &TCommandPreviewForm::SwitchFilterRow);
  connect(MenuViewFixedGroups, &QAction::triggered, this, &TCommandPreviewForm::SwitchFixedGroups);
  connect(MenuViewFixedRows, &QAction::triggered, this, &TCommandPreviewForm::SwitchFixedRows);
  connect(MenuViewColumnAutoWidth, &QAction::triggered, this, &TCommandPreviewForm::SwitchColumnAutoWidth);
  connect(MenuViewCellAutoHeight, &QAction::triggered, this, &TCommandPreviewForm::SwitchCellAutoHeight);
  // activated is emitted for a choice by the user but not for setCurrentIndex. Code that sets the
  // index must call MenuViewDecimalPlacesClick itself to reformat a loaded table.
  connect(MenuViewDecimalPlaces, &QComboBox::activated, this, &TCommandPreviewForm::MenuViewDecimalPlacesClick);
  // Has to come last: it reads and sets the combo box, the view and the actions created above.
  FormCreate();
}

// Maps the chosen index through kDecimalPlaces: index 3 gives 4 places and so "#,##0.0000". An
// index of -1, when nothing is chosen, counts as 0 places.
QString TCommandPreviewForm::NumberFormat() const {
  const int i = MenuViewDecimalPlaces->currentIndex();
  return widgets::NumberPattern(i < 0 ? 0 : kDecimalPlaces[i]);
}

// Restores the window's place, the decimal places and the toggles. Without a Load function the
// defaults stay and just the check marks are set. The number format needs no refresh here, because
// LoadCommand asks for it when it builds the columns.
void TCommandPreviewForm::FormCreate() {
  if (!FStore.Load) {
    MenuViewPopup();
    return;
  }
  const client::TIniStore store = FStore.Load();
  files::LoadFormPlace(*this, store, files::PlaceSection(kForm, true));
  // A stored index outside the list restores the first entry.
  const int index = store.ReadInteger(kMenuSection, "DecimalPlaces", MenuViewDecimalPlaces->currentIndex());
  // A missing entry keeps index 2 through the fallback of the read, while a stored 9 is outside
  // the six entries and becomes 0.
  MenuViewDecimalPlaces->setCurrentIndex(index >= 0 && index < MenuViewDecimalPlaces->count() ? index : 0);
  // Works on a copy, with each current value as the fallback for a missing key, and hands the view
  // the complete set in one call.
  widgets::TBandedOptions o = GridRecordsView->Options();
  o.FindPanel = store.ReadBool(kRecordsSection, "FindPanel", o.FindPanel);
  o.GroupByBox = store.ReadBool(kRecordsSection, "GroupByBox", o.GroupByBox);
  o.FilterBox = store.ReadBool(kRecordsSection, "FilterBox", o.FilterBox);
  o.FilterRow = store.ReadBool(kRecordsSection, "FilterRow", o.FilterRow);
  o.FixedGroups = store.ReadBool(kRecordsSection, "FixedGroups", o.FixedGroups);
  o.FixedRows = store.ReadBool(kRecordsSection, "FixedRows", o.FixedRows);
  o.ColumnAutoWidth = store.ReadBool(kRecordsSection, "ColumnAutoWidth", o.ColumnAutoWidth);
  o.CellAutoHeight = store.ReadBool(kRecordsSection, "CellAutoHeight", o.CellAutoHeight);
  GridRecordsView->SetOptions(o);
  MenuViewPopup();
}

// Runs its body once, however often the window is closed. The flag is set before the store is
// checked, so a later call does nothing even if this one found no store.
void TCommandPreviewForm::FormClose() {
  if (FClosed) return;
  FClosed = true;
  if (!FStore.Load || !FStore.Save) return;
  // Loads the store afresh instead of starting from an empty one, so entries that this window does
  // not write are handed back to Save as they were read.
  client::TIniStore store = FStore.Load();
  files::SaveFormPlace(*this, store, files::PlaceSection(kForm, true));
  store.WriteInteger(kMenuSection, "DecimalPlaces", MenuViewDecimalPlaces->currentIndex());
  const widgets::TBandedOptions& o = GridRecordsView->Options();
  store.WriteBool(kRecordsSection, "FindPanel", o.FindPanel);
  store.WriteBool(kRecordsSection, "GroupByBox", o.GroupByBox);
  store.WriteBool(kRecordsSection, "FilterBox", o.FilterBox);
  store.WriteBool(kRecordsSection, "FilterRow", o.FilterRow);
  store.WriteBool(kRecordsSection, "FixedGroups", o.FixedGroups);
  store.WriteBool(kRecordsSection, "FixedRows", o.FixedRows);
  store.WriteBool(kRecordsSection, "ColumnAutoWidth", o.ColumnAutoWidth);
  store.WriteBool(kRecordsSection, "CellAutoHeight", o.CellAutoHeight);
  FStore.Save(store);
}

// Catches each way of closing, the Close button included. The settings are written while the
// widgets still exist, because deletion on close follows this event.
void TCommandPreviewForm::closeEvent(QCloseEvent* iEvent) {
  FormClose();
  iEvent->accept();
}

void TCommandPreviewForm::ButtonCloseClick() { close(); }

// Rebuilds columns, sums and table from the command, and may be called again for another one.
// Column index, field index and ColIndex are equal here, since one column is added per field in
// field order; the summaries rely on that through their Column value. Options and decimal places
// stay as they are.
void TCommandPreviewForm::LoadCommand(const client::TCommand& iCommand) {
  FCommand = &iCommand;
  widgets::TBandedView& v = *GridRecordsView;
  v.BeginUpdate();
  // The old table is detached first, so that the new columns' field indices are never applied to
  // the previous command's records.
  v.SetTable(nullptr);
  const QString format = NumberFormat();
  const client::TCommandTable& t = iCommand.Table();
  std::vector<widgets::TBandedColumn> columns;
  std::vector<widgets::TBandedSummary> footer, groups;
  for (int f = 0; f < t.FieldCount(); ++f) {
    widgets::TBandedColumn c;
    c.Caption = QString::fromStdString(t.Fields()[std::size_t(f)].Name);
    c.Field = f;
    c.Width = 100;
    c.ColIndex = f;
    switch (t.Fields()[std::size_t(f)].FieldType) {
      case client::ftBoolean:
        // Kind is left at its default, so a Boolean column does not count as a number: it gets no
        // sum, and ApplyFormat passes over it.
        c.Check = true;
        c.FilterOperator = "Equal";
        break;
      case client::ftDouble:
      case client::ftInt64:
      // Integers share the format of doubles, so with two places a count of 2 shows as "2.00".
      case client::ftInteger: {
        c.Kind = data::vkNumber;
        c.FilterOperator = "Greater or equal";
        // The closure holds its own copy of the pattern and does not follow later choices in the
        // combo box; ApplyFormat has to replace it.
        c.Format = [format](double d) { return widgets::FormatPattern(format, d); };
        // One summary goes into both lists, giving the same sum below the whole table and below
        // each group.
        widgets::TBandedSummary s;
        s.Kind = data::skSum;
        s.Column = f;
        s.Format = format;
        s.Position = widgets::spFooter;
        footer.push_back(s);
        groups.push_back(s);
        break;
      }
      // Text and the remaining field types, a field without a type among them, stay plain text
      // columns without a sum.
      default: c.FilterOperator = "Contains"; break;
    }
    columns.push_back(std::move(c));
  }
  v.SetColumns(std::move(columns));
  v.SetFooterSummaries(std::move(footer));
  v.SetGroupSummaries(std::move(groups));
  // The table is attached after the columns and sums are in place, and inside the update bracket,
  // so the view is filled against its final layout.
  v.SetTable(iCommand.SharedTable());
  v.EndUpdate();
}

// Puts the chosen pattern into a loaded view. The columns are changed in place and not rebuilt, so
// this does not reset their widths or order. Before the first LoadCommand there are no columns or
// sums to change.
void TCommandPreviewForm::ApplyFormat() {
  widgets::TBandedView& v = *GridRecordsView;
  const QString format = NumberFormat();
  v.BeginUpdate();
  for (int c = 0; c < v.ColumnCount(); ++c)
    if (v.Column(c).Kind == data::vkNumber)
      v.Column(c).Format = [format](double d) { return widgets::FormatPattern(format, d); };
  // Takes the list by value: the view's own summaries stay untouched until the changed copy is
  // passed to the setter.
  auto reformat = [&format](std::vector<widgets::TBandedSummary> iItems) {
    for (widgets::TBandedSummary& s : iItems) s.Format = format;
    return iItems;
  };
  v.SetFooterSummaries(reformat(v.FooterSummaries()));
  v.SetGroupSummaries(reformat(v.GroupSummaries()));
  // The new column formats were written through references, without a setter that could tell the
  // view, so the repaint is asked for explicitly.
  v.Refresh();
  v.EndUpdate();
}

void TCommandPreviewForm::MenuViewDecimalPlacesClick() { ApplyFormat(); }

void TCommandPreviewForm::MenuViewPopup() {
  const widgets::TBandedOptions& o = GridRecordsView->Options();
  MenuViewFindPanel->setChecked(o.FindPanel);
  MenuViewGroupByBox->setChecked(o.GroupByBox);
  MenuViewFilterBox->setChecked(o.FilterBox);
  MenuViewFilterRow->setChecked(o.FilterRow);
  MenuViewFixedGroups->setChecked(o.FixedGroups);
  MenuViewFixedRows->setChecked(o.FixedRows);
  MenuViewColumnAutoWidth->setChecked(o.ColumnAutoWidth);
  MenuViewCellAutoHeight->setChecked(o.CellAutoHeight);
}

// Changes the one option that the member pointer names and leaves the others as they are. The
// marks are refreshed afterwards, so they are right even when a switch is called from code and not
// through its action.
void TCommandPreviewForm::SetOption(bool widgets::TBandedOptions::*iOption, bool iOn) {
  widgets::TBandedOptions o = GridRecordsView->Options();
  o.*iOption = iOn;
  GridRecordsView->SetOptions(o);
  MenuViewPopup();
}

void TCommandPreviewForm::SwitchFindPanel(bool iOn) { SetOption(&widgets::TBandedOptions::FindPanel, iOn); }
void TCommandPreviewForm::SwitchGroupByBox(bool iOn) { SetOption(&widgets::TBandedOptions::GroupByBox, iOn); }
void TCommandPreviewForm::SwitchFilterBox(bool iOn) { SetOption(&widgets::TBandedOptions::FilterBox, iOn); }
void TCommandPreviewForm::SwitchFilterRow(bool iOn) { SetOption(&widgets::TBandedOptions::FilterRow, iOn); }
void TCommandPreviewForm::SwitchFixedGroups(bool iOn) { SetOption(&widgets::TBandedOptions::FixedGroups, iOn); }
void TCommandPreviewForm::SwitchFixedRows(bool iOn) { SetOption(&widgets::TBandedOptions::FixedRows, iOn); }
void TCommandPreviewForm::SwitchColumnAutoWidth(bool iOn) { SetOption(&widgets::TBandedOptions::ColumnAutoWidth, iOn); }
void TCommandPreviewForm::SwitchCellAutoHeight(bool iOn) { SetOption(&widgets::TBandedOptions::CellAutoHeight, iOn); }

void TCommandPreviewForm::MenuViewExpandClick() { GridRecordsView->ExpandAll(); }
void TCommandPreviewForm::MenuViewCollapseClick() { GridRecordsView->CollapseAll(); }

// Automatic width is switched off before fitting, so that the fitted widths are the ones in force.
// It stays off afterwards, and FormClose stores it that way. The bracket turns both changes into
// one update of the view.
void TCommandPreviewForm::MenuViewBestFitClick() {
  GridRecordsView->BeginUpdate();
  if (GridRecordsView->Options().ColumnAutoWidth) SwitchColumnAutoWidth(false);
  GridRecordsView->BestFit();
  GridRecordsView->EndUpdate();
}

// Evaluated anew at each call, so the footer carries the time of printing. Date and time follow
// the default locale; "%1" and "%2" stay in the text as places for the page number and the page
// count, as in "Page 1 of 3".
widgets::TPrintTexts TCommandPreviewForm::PrintTexts() const {
  widgets::TPrintTexts t;
  t.Page = LnStr("Page");
  t.PageOf = LnStr("Page") + " %1 " + LnStr("of") + " %2";
  t.FooterLeft = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  t.FooterRight = FUserName;
  return t;
}

// The report grid and the link live on the stack, so a ShowPreview handler must be done with the
// page source when it returns. It receives the page setup by reference, and its changes hold for
// the next print from this window. The footer texts are not passed to it; it fetches them with
// PrintTexts.
void TCommandPreviewForm::MenuFilePrintClick() {
  widgets::TViewReportGrid grid(*GridRecordsView, windowTitle());
  widgets::TReportLink link(grid);
  if (ShowPreview)
    ShowPreview(link, FPrintSetup);
  else
    widgets::Preview(link, FPrintSetup, this, PrintTexts());
}

// Exports through a handler or the save dialog; an empty file name from either ends the export
// without a message.
void TCommandPreviewForm::MenuFileExportClick() {
  const std::vector<data::TExportKind> kinds = data::ExportKinds(data::erGrid);
  QString file;
  if (SaveFileName) {
    QStringList filters;
    // Builds a filter in the form Qt's file dialogs use, a name followed by "(*.csv)", with the
    // kinds joined by ";;". Extension already contains its dot.
    for (const data::TExportKind& k : kinds) filters << LnStr(k.Name) + " (*" + k.Extension + ")";
    file = SaveFileName(filters.join(";;"));
    // The first export kind supplies the extension here, so the list of kinds must not be empty.
    if (!file.isEmpty()) file = data::WithKindExtension(file, kinds.front());
  } else {
    file = widgets::AskExportFile(this, kinds);
  }
  if (file.isEmpty()) return;
  // The source wraps the view and not the command's table, which is why group rows such as
  // "Region: North (2)" appear in the file.
  const widgets::TBandedExportSource source(*GridRecordsView);
  const data::TExportStatus status = data::ExportRows(source, file, windowTitle());
  // The prompt may be null, and the outcome is then not reported. With a prompt, just the two
  // failures below produce a message; success is silent.
  if (!FPrompt) return;
  if (status == data::esWriteFailed) FPrompt->ShowMessage(model::LnFormat("Unable to export file \"%S\".", {file}));
  if (status == data::esDeleteFailed) FPrompt->ShowMessage(model::LnFormat("Unable to delete file \"%S\".", {file}));
}

}  // namespace zelq::studio
