/*
 * Collects a worksheet's printable components and sends them to the printer, the preview or a PDF.
 * StudioPrintRules fills a set of callbacks, and TWorksheetPrinting::Pages asks them for the
 * order, the page sources, the setups and the heading. TEditorPrinterForm edits the
 * PrinterObjects, PrinterCaption and PrinterPageBreak values of the frame, which those callbacks
 * read at the next print. A callback may be left unset; it is tested before use.
 */
#include "zelq/widgets/print/WorksheetPrint.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/grid/GridRecords.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::widgets {

using model::LnStr;
using model::TComponent;

std::vector<TComponent*> PrintableComponents(model::TFrame& iFrame) {
  std::vector<TComponent*> list;
  for (TComponent* c : iFrame.Tree())
    if (c != &iFrame && c->HasIntOption("ObjectPrint")) list.push_back(c);
  // Names are compared without regard to case, and the stable sort keeps tree order for names that
  // differ only in case.
  std::stable_sort(list.begin(), list.end(),
                   [](TComponent* a, TComponent* b) { return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0; });
  return list;
}

std::vector<TComponent*> PrinterObjectsOrder(model::TFrame& iFrame) {
  const std::vector<TComponent*> printable = PrintableComponents(iFrame);
  std::vector<TComponent*> list;
  // The stored order wins over the sorted one. Names are trimmed and matched without case, unknown
  // ones drop out and repeated ones count once: " grid2", "Grid1", "GRID2" give Grid2, Grid1.
  for (const QString& name : iFrame.Value("PrinterObjects").toStringList())
    for (TComponent* c : printable)
      if (c->Name().compare(name.trimmed(), Qt::CaseInsensitive) == 0 &&
          std::find(list.begin(), list.end(), c) == list.end())
        list.push_back(c);
  return list;
}

TPrintRules StudioPrintRules(model::IUserPrompt* iPrompt, QWidget* iWindow,
                             std::function<client::TIniStore()> iLoadStore,
                             std::function<void(const client::TIniStore&)> iSaveStore,
                             std::function<QImage(model::TFrame&)> iPicture) {
  TPrintRules r;
  r.Order = PrinterObjectsOrder;
  // Without a picture maker Whole stays unset, and Pages has no fallback for a frame whose
  // components give no pages.
  if (iPicture)
    r.Whole = [iPicture = std::move(iPicture)](model::TFrame& iFrame) -> std::unique_ptr<IPageSource> {
      QImage picture = iPicture(iFrame);
      // Pages drops a null source, so an empty picture ends in the "Nothing to print." message and
      // not in a blank page.
      if (picture.isNull()) return nullptr;
      return std::make_unique<TPicturePageSource>(std::move(picture));
    };
  r.Source = [](TComponent& c) -> std::unique_ptr<IPageSource> {
    // A component that does not implement IPrintPages gives null and is left out by Pages.
    auto* pages = qobject_cast<IPrintPages*>(&c);
    return pages ? pages->PrintPages() : nullptr;
  };
  r.Setup = [](TComponent& c) {
    // The setup is read from the component's frame, so components of the same frame share one
    // "Printer" text.
    const auto* frame = qobject_cast<model::TFrame*>(model::FrameOf(&c));
    return PageSetupOfText(frame ? frame->Value("Printer").toString() : QString());
  };
  r.PageBreak = [](model::TFrame& iFrame) { return iFrame.Value("PrinterPageBreak").toBool(); };
  r.Head = [](model::TFrame& iFrame) {
    QStringList lines;
    const QString caption = iFrame.Value("PrinterCaption").toString();
    if (!caption.isEmpty()) lines << caption;
    QStringList filters;
    for (TComponent* c : iFrame.Tree())
      if (c->Class().Filter) filters << c->Name();
    return lines + model::PrintFilterLines(&iFrame, filters);
  };
  r.Preview = true;
  r.KeepSetup = [](model::TFrame& iFrame, const TPageSetup& iSetup) {
    // The qualified call goes straight to TComponent's SetValue, past any override in TFrame.
    iFrame.TComponent::SetValue("Printer", QString::fromStdString(iSetup.ToText()));
    iFrame.AddModified();
  };
  r.Prompt = iPrompt;
  r.Window = iWindow;
  r.LoadStore = std::move(iLoadStore);
  r.SaveStore = std::move(iSaveStore);
  r.Texts.Page = LnStr("Page");
  return r;
}

// ---- the dialog ----

namespace {
QTreeWidget* Grid(QWidget* iParent, const QString& iName, const QStringList& iHeads) {
  auto* g = Named(new QTreeWidget(iParent), iName, iName);
  g->setRootIsDecorated(false);
  g->setHeaderLabels(iHeads);
  g->setUniformRowHeights(true);
  return g;
}
}  // namespace

TEditorPrinterForm::TEditorPrinterForm(QWidget* iParent, std::function<client::TIniStore()> iLoad,
                                       std::function<void(const client::TIniStore&)> iSave, TPictureList iPictures)
    : QDialog(iParent), FPictures(iPictures), FLoad(std::move(iLoad)), FSave(std::move(iSave)) {
  Named(this, "EditorPrinterForm", LnStr("Printer Settings"));
  setWindowTitle(LnStr("Printer Settings"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditCaption = Named(new QLineEdit(this), "EditCaption", LnStr("Caption"));
  EditPageBreak = Named(new QCheckBox(this), "EditPageBreak", LnStr("Page Break"));
  form->addRow(LnStr("Caption"), EditCaption);
  form->addRow(LnStr("Page Break"), EditPageBreak);
  layout->addLayout(form);
  auto* splitter = new QSplitter(this);
  GridSourceView = Grid(splitter, "GridSourceView", {LnStr("Objects"), LnStr("Kind")});
  GridSourceView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  GridSourceView->setDragEnabled(true);
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  BarDestination = Named(new QToolBar(right), "BarDestination", LnStr("Destination"));
  // Works on BarDestination, so the bar has to exist before the first call. The object name stays
  // untranslated; only the caption goes through LnStr.
  auto add = [this](const QString& iName, const QString& iCaption) {
    QAction* a = BarDestination->addAction(LnStr(iCaption));
    a->setObjectName(iName);
    return a;
  };
  MenuDelete = add("MenuDelete", "Delete");
  MenuFirst = add("MenuFirst", "First");
  MenuUp = add("MenuUp", "Up");
  MenuDown = add("MenuDown", "Down");
  MenuLast = add("MenuLast", "Last");
  rightLayout->addWidget(BarDestination);
  GridDestinationView = Grid(right, "GridDestinationView", {LnStr("Name"), LnStr("Kind")});
  GridDestinationView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With this policy Qt builds the context menu from the widget's own actions, so one MenuDelete
  // serves both the bar and the right click.
  GridDestinationView->setContextMenuPolicy(Qt::ActionsContextMenu);
  GridDestinationView->addAction(MenuDelete);
  rightLayout->addWidget(GridDestinationView);
  layout->addWidget(splitter, 1);
  auto* buttons = new QDialogButtonBox(this);
  ButtonOK = Named(buttons->addButton(LnStr("OK"), QDialogButtonBox::AcceptRole), "ButtonOK", LnStr("OK"));
  ButtonCancel =
      Named(buttons->addButton(LnStr("Cancel"), QDialogButtonBox::RejectRole), "ButtonCancel", LnStr("Cancel"));
  layout->addWidget(buttons);
  // Set before the store is read, because width() and height() are the defaults there when it has
  // no entry.
  resize(560, 394);
  if (FLoad) {
    const client::TIniStore store = FLoad();
    const std::string section = "Form\\EditorPrinterForm";
    // Stored sizes have a floor: a width of 120 opens at 300. The source pane is held between 60
    // and 2000.
    resize(std::max(300, store.ReadInteger(section, "Width", width())),
           std::max(200, store.ReadInteger(section, "Height", height())));
    const int source = store.ReadInteger(section + "\\Source", "Width", 240);
    splitter->setSizes({std::clamp(source, 60, 2000), 300});
  }
  connect(GridSourceView, &QTreeWidget::itemDoubleClicked, this, &TEditorPrinterForm::AddSelected);
  connect(MenuDelete, &QAction::triggered, this, &TEditorPrinterForm::DeleteSelected);
  connect(MenuFirst, &QAction::triggered, this, [this] { MoveFocused(mvFirst); });
  connect(MenuUp, &QAction::triggered, this, [this] { MoveFocused(mvUp); });
  connect(MenuDown, &QAction::triggered, this, [this] { MoveFocused(mvDown); });
  connect(MenuLast, &QAction::triggered, this, [this] { MoveFocused(mvLast); });
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorPrinterForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditorPrinterForm::LoadFrame(model::TFrame* iFrame) {
  FFrame = iFrame;
  GridSourceView->clear();
  GridDestinationView->clear();
  // Without a frame both grids stay empty and the other fields are left as they are.
  if (!iFrame) return;
  setWindowTitle(LnStr("Printer Settings") + ": " + iFrame->FileCaption());
  for (TComponent* c : PrintableComponents(*iFrame)) AddRow(GridSourceView, c->Name(), c->ClassName(), c);
  EditCaption->setText(iFrame->Value("PrinterCaption").toString());
  EditPageBreak->setChecked(iFrame->Value("PrinterPageBreak").toBool());
  for (TComponent* c : PrinterObjectsOrder(*iFrame)) AddRow(GridDestinationView, c->Name(), c->Class().Caption, c);
}

QTreeWidgetItem* TEditorPrinterForm::AddRow(QTreeWidget* iGrid, const QString& iName, const QString& iKind,
                                            const TComponent* iOf) {
  auto* row = new QTreeWidgetItem(iGrid, {iName, iKind});
  if (iOf) row->setIcon(1, Picture(FPictures, iOf->Class().Image));
  return row;
}

QStringList TEditorPrinterForm::Destination() const {
  QStringList names;
  // Row order is print order: OK stores this list as PrinterObjects, and PrinterObjectsOrder reads
  // it back.
  for (int i = 0; i < GridDestinationView->topLevelItemCount(); ++i)
    names << GridDestinationView->topLevelItem(i)->text(0);
  return names;
}

void TEditorPrinterForm::AddSelected() {
  QTreeWidgetItem* first = nullptr;
  for (int i = 0; i < GridSourceView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* s = GridSourceView->topLevelItem(i);
    // The current row is taken even when it is not selected.
    if (!s->isSelected() && s != GridSourceView->currentItem()) continue;
    // The list is read anew in each round, so a name added a moment ago is seen too and not added
    // twice.
    if (Destination().contains(s->text(0).trimmed(), Qt::CaseInsensitive)) continue;
    const TComponent* c = FFrame ? FFrame->FindComponent(s->text(0)) : nullptr;
    QTreeWidgetItem* d = AddRow(GridDestinationView, s->text(0), c ? c->Class().Caption : s->text(1), c);
    if (!first) first = d;
  }
  if (first) FocusGridRecord(*GridDestinationView, GridDestinationView->indexOfTopLevelItem(first));
}

void TEditorPrinterForm::DeleteSelected() {
  // selectedItems returns its list by value, so the loop is not disturbed when deleting an item
  // takes it out of the grid.
  for (QTreeWidgetItem* item : GridDestinationView->selectedItems()) delete item;
}

void TEditorPrinterForm::MoveFocused(int iHow) {
  const int count = GridDestinationView->topLevelItemCount();
  QTreeWidgetItem* focused = GridDestinationView->currentItem();
  if (count < 2 || !focused) return;
  const int r = GridDestinationView->indexOfTopLevelItem(focused);
  // The target stays equal to r when the row already stands at the edge, and the method then ends
  // without a change.
  int to = r;
  if (iHow == mvUp && r > 0) to = r - 1;
  if (iHow == mvDown && r < count - 1) to = r + 1;
  if (iHow == mvFirst) to = 0;
  if (iHow == mvLast) to = count - 1;
  if (to == r) return;
  // The two rows exchange their texts; the rows between keep their places.
  QTreeWidgetItem* other = GridDestinationView->topLevelItem(to);
  // With rows A, B, C, D and D focused, mvFirst gives D, B, C, A. The icons go along with the
  // texts so that each kind keeps its picture.
  for (int c = 0; c < 2; ++c) {
    const QString t = focused->text(c);
    focused->setText(c, other->text(c));
    other->setText(c, t);
    const QIcon icon = focused->icon(c);
    focused->setIcon(c, other->icon(c));
    other->setIcon(c, icon);
  }
  FocusGridRecord(*GridDestinationView, to);
}

void TEditorPrinterForm::ButtonOKClick() {
  if (FFrame) {
    // The edit object lives to the end of this block, so the three property writes fall within its
    // lifetime and AddModified comes after it.
    model::TFrameEdit edit(*FFrame);
    FFrame->SetProperty(*FFrame, "PrinterCaption", EditCaption->text());
    FFrame->SetProperty(*FFrame, "PrinterPageBreak", EditPageBreak->isChecked());
    FFrame->SetProperty(*FFrame, "PrinterObjects", Destination());
  }
  // OK marks the worksheet modified even when nothing changed.
  if (FFrame) FFrame->AddModified();
  accept();
}

// QDialog's accept and reject both end here, so the sizes are stored on Cancel as well as on OK.
void TEditorPrinterForm::done(int iResult) {
  if (FSave && FLoad) {
    // Loaded afresh, so that entries changed since the constructor read the store are kept when it
    // is saved.
    client::TIniStore store = FLoad();
    store.WriteInteger("Form\\EditorPrinterForm", "Width", width());
    store.WriteInteger("Form\\EditorPrinterForm", "Height", height());
    store.WriteInteger("Form\\EditorPrinterForm\\Source", "Width", GridSourceView->width());
    FSave(store);
  }
  QDialog::done(iResult);
}

// ---- the printing commands ----

void TWorksheetPrinting::PrinterSettings(model::TFrame& iFrame) {
  TEditorPrinterForm form(FRules.Window, FRules.LoadStore, FRules.SaveStore, FRules.Pictures);
  form.LoadFrame(&iFrame);
  // Blocks until the window closes; by then OK has written the settings into the frame, and Cancel
  // has written none.
  form.exec();
}

TWorksheetPrinting::TWorksheetPages TWorksheetPrinting::Pages(model::TFrame& iFrame) const {
  TWorksheetPages pages;
  const QStringList head = FRules.Head ? FRules.Head(iFrame) : QStringList();
  auto add = [&](std::unique_ptr<IPageSource> iSource, model::TComponent& iOf) {
    // A null source is dropped before anything is appended, so Setups, List and Sources grow
    // together and one index means the same document in all three.
    if (!iSource) return;
    if (!head.isEmpty()) {
      std::shared_ptr<const IPageSource> inner = std::move(iSource);
      // The wrapper gets the inner source both as a reference and as a shared pointer, because the
      // local pointer ends with this block.
      iSource = std::make_unique<TForwardingPageSource>(*inner, inner, head);
    }
    pages.Setups.push_back(FRules.Setup ? FRules.Setup(iOf) : TPageSetup{});
    // List holds plain pointers to objects that Sources owns. Moving the unique_ptr does not move
    // the object, so they stay valid while Sources keeps it.
    pages.List.push_back(iSource.get());
    pages.Sources.push_back(std::move(iSource));
  };
  for (TComponent* c : FRules.Order ? FRules.Order(iFrame) : PrintableComponents(iFrame))
    add(FRules.Source ? FRules.Source(*c) : nullptr, *c);
  // The whole-frame source is tried only when no component gave pages; the frame itself then
  // stands in as the component whose setup is asked.
  if (pages.List.empty() && FRules.Whole) add(FRules.Whole(iFrame), iFrame);
  pages.PageBreak = FRules.PageBreak ? FRules.PageBreak(iFrame) : true;
  // The document is the worksheet: its printer caption, else its name.
  pages.Texts = FRules.Texts;
  pages.Texts.Title = iFrame.Value("PrinterCaption").toString().trimmed();
  if (pages.Texts.Title.isEmpty()) pages.Texts.Title = iFrame.FileCaption();
  return pages;
}

void TWorksheetPrinting::Print(model::TFrame& iFrame) {
  TWorksheetPages pages = Pages(iFrame);
  if (pages.List.empty()) {
    if (FRules.Prompt) FRules.Prompt->ShowMessage(LnStr("Nothing to print."));
    return;
  }
  if (!FRules.Preview) {
    PrintAll(pages.List, pages.Setups, pages.PageBreak, true, FRules.Window, pages.Texts);
    return;
  }
  // The pointer turns null if the frame is deleted while the preview runs, and KeepSetup is then
  // skipped.
  QPointer<model::TFrame> frame(&iFrame);
  PreviewAll(pages.List, pages.Setups, pages.PageBreak, FRules.Window, pages.Texts);
  // Setups has an entry here because List is not empty. Only the first document's setup is handed
  // on to be kept.
  if (frame && FRules.KeepSetup) FRules.KeepSetup(*frame, pages.Setups.front());
}

bool TWorksheetPrinting::PDF(model::TFrame& iFrame, const QString& iFile, const QString& iOptions, QString* oError) {
  const TWorksheetPages pages = Pages(iFrame);
  // The empty case is reported through oError, which may be null, and not by a prompt as in Print.
  if (pages.List.empty()) {
    if (oError) *oError = LnStr("Nothing to print.");
    return false;
  }
  return WritePdfSources(pages.List, pages.Setups, pages.PageBreak, iFile, TPdfOptions::FromText(iOptions), oError,
                         pages.Texts);
}

}  // namespace zelq::widgets
