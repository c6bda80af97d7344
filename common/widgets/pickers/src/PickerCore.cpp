/*
 * Holds the state and list rules the pickers share, and the desktop and phone windows that show
 * them. A dialog owns its picker, and its table views read the picker's lists directly instead of
 * copying them. A row the user moves to passes through Follow into Choose or ChooseLeft; a new
 * left row refills the right list and emits Changed, on which Sync redraws the views. OK asks the
 * picker's Accept and closes the window only if that succeeds. The contexts, one per program, and
 * the settings store are shared by the whole process.
 */
#include "zelq/pickers/PickerCore.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::pickers {

using model::LnStr;
using widgets::Named;

namespace {

// Built on first use, so even a call from another file's static initializer finds the map ready.
std::map<TDialogProgram, TPickerContext>& Contexts() {
  static std::map<TDialogProgram, TPickerContext> contexts;
  return contexts;
}

inspector::TEditorStore& Store() {
  static inspector::TEditorStore store;
  return store;
}

// mtTrimCaseless ignores outer blanks as well as case, so " sales" matches "Sales"; for mtCaseless
// the blank makes them different.
bool Matches(const QString& iText, const QString& iValue, TMatch iMatch) {
  switch (iMatch) {
    case mtExact: return iText == iValue;
    case mtCaseless: return iText.compare(iValue, Qt::CaseInsensitive) == 0;
    case mtTrimCaseless: return iText.trimmed().compare(iValue.trimmed(), Qt::CaseInsensitive) == 0;
  }
  return false;
}

// One list of a picker as the view shows it: one row per choice, the text and the detail.
class TChoiceModel : public QAbstractTableModel {
public:
  // The model keeps a reference to the picker's list, so the list must outlive it. This is why the
  // dialogs delete their views before the picker goes.
  TChoiceModel(const TChoiceList& iList, QStringList iHeaders, QObject* iParent)
      : QAbstractTableModel(iParent), FList(iList), FHeaders(std::move(iHeaders)) {}
  int rowCount(const QModelIndex& iParent) const override { return iParent.isValid() ? 0 : FList.Count(); }
  int columnCount(const QModelIndex& iParent) const override { return iParent.isValid() ? 0 : int(FHeaders.size()); }
  QVariant data(const QModelIndex& iIndex, int iRole) const override {
    // The row is checked against the list as it is now, because the picker may have refilled it
    // before Reset tells the view.
    if (!iIndex.isValid() || iIndex.row() >= FList.Count() || iRole != Qt::DisplayRole) return {};
    const TChoice& c = FList.Items[std::size_t(iIndex.row())];
    return iIndex.column() == 0 ? c.Text : c.Detail;
  }
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole) const override {
    if (iOrientation != Qt::Horizontal || iRole != Qt::DisplayRole || iSection < 0 || iSection >= FHeaders.size())
      return {};
    return FHeaders[iSection];
  }
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override {
    return iIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }
  // The picker changes its list without telling the model. An empty reset afterwards makes the
  // view read the row count and texts anew.
  void Reset() {
    beginResetModel();
    endResetModel();
  }

private:
  const TChoiceList& FList;
  QStringList FHeaders;
};

// The view gets a second column only if iDetailColumn is given. The model is a child of the view
// and is deleted with it.
QTableView* NewListView(const TChoiceList& iList, const QString& iName, const QString& iColumn, const QString& iHeader,
                        const QString& iDetailColumn, const QString& iDetailHeader, int iRowHeight, QWidget* iParent) {
  QStringList headers{LnStr(iHeader)};
  QStringList columns{iColumn};
  if (!iDetailColumn.isEmpty()) {
    headers << LnStr(iDetailHeader);
    columns << iDetailColumn;
  }
  auto* view = Named(new QTableView(iParent), iName, iHeader);
  view->setModel(new TChoiceModel(iList, headers, view));
  // The columns the grid views name, for tests and --ui-test.
  view->setProperty("ColumnNames", columns);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the next widget instead of moving from cell to cell.
  view->setTabKeyNavigation(false);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(iRowHeight);
  view->horizontalHeader()->setStretchLastSection(true);
  view->horizontalHeader()->setHighlightSections(false);
  view->setWordWrap(false);
  return view;
}

void ShowCurrent(QTableView* iView, const TChoiceList& iList) {
  if (!iView) return;
  // The cast relies on the view coming from NewListView. The reset goes first because it drops the
  // view's current index, which is then set again from the list.
  static_cast<TChoiceModel*>(iView->model())->Reset();
  // Without the blocker, setting the row would emit currentRowChanged, and Follow would hand it to
  // the picker as if the user had chosen it.
  QSignalBlocker block(iView->selectionModel());
  if (iList.Current >= 0 && iList.Current < iList.Count()) {
    const QModelIndex index = iView->model()->index(iList.Current, 0);
    iView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    iView->scrollTo(index);
  } else {
    iView->selectionModel()->clearSelection();
    iView->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
  }
}

// The left list's width: the studio's "Width" of "Form\<form>\Dimensions", the presenter's
// "DimensionsWidth" of its form's section.
void PlaceSplitter(QSplitter* iSplitter, const TPicker& iPicker, bool iSave) {
  // A window with a single list has no splitter, and without a Load there is nothing to read from;
  // both cases end here.
  if (!iSplitter || !Store().Load) return;
  const bool studio = iPicker.Program() == dpStudio;
  const std::string section = (studio ? "Form\\" + iPicker.Look().FormName + "\\" + iPicker.Look().LeftSection
                                      : iPicker.Look().FormName)
                                  .toStdString(),
                    key = studio ? "Width" : "DimensionsWidth";
  QList<int> sizes = iSplitter->sizes();
  if (sizes.size() != 2) return;
  if (iSave) {
    if (!Store().Save) return;
    // The store is loaded afresh and written back whole, so this one entry changes and the other
    // settings are kept.
    client::TIniStore store = Store().Load();
    if (studio)
      store.WriteInteger(section, key, sizes[0]);
    else
      store.WriteFloat(section, key, sizes[0]);
    Store().Save(store);
    return;
  }
  const client::TIniStore store = Store().Load();
  const int total = sizes[0] + sizes[1];
  const int width = studio ? store.ReadInteger(section, key, sizes[0]) : int(store.ReadFloat(section, key, sizes[0]));
  // A stored width counts only if it leaves room for both lists: of 440 in total, 150 gives 150
  // and 290, while 0 or 500 leaves the sizes as they are.
  if (width > 0 && width < total) iSplitter->setSizes({width, total - width});
}

// Enter and Escape reach the window whatever has the focus.
void AddFormKeys(QDialog* iDialog, const std::function<void()>& iOK) {
  // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut.
  for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* s = new QShortcut(QKeySequence(key), iDialog);
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, iDialog, iOK);
  }
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), iDialog);
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, iDialog, &QDialog::reject);
}

// Call this after setModel, which gives the view a new selection model; a connection to an earlier
// one would go unheard. Losing the current row is reported as -1, which Choose and ChooseLeft take
// as nothing chosen.
void Follow(QTableView* iView, const std::function<void(int)>& iChoose) {
  QObject::connect(iView->selectionModel(), &QItemSelectionModel::currentRowChanged, iView,
                   [iChoose](const QModelIndex& iCurrent) { iChoose(iCurrent.isValid() ? iCurrent.row() : -1); });
}

}  // namespace

void SetPickerContext(TDialogProgram iProgram, const TPickerContext& iContext) { Contexts()[iProgram] = iContext; }

// A program without a stored context gets an empty one. Program is overwritten in the copy, so it
// matches the program asked for whatever the stored context says.
TPickerContext PickerContext(TDialogProgram iProgram) {
  const auto it = Contexts().find(iProgram);
  TPickerContext c = it == Contexts().end() ? TPickerContext{} : it->second;
  c.Program = iProgram;
  return c;
}

void SetPickerStore(inspector::TEditorStore iStore) { Store() = std::move(iStore); }

// The loop runs on after a match, so the last equal row wins: values A, B, A with iValue "A" give
// Current 2. Without a match Current is 0 if iFirstWhenNone is set and there are rows, otherwise
// -1.
void TChoiceList::Fill(std::vector<TChoice> iItems, const QString& iValue, TMatch iMatch, bool iFirstWhenNone) {
  Items = std::move(iItems);
  Current = -1;
  for (int i = 0; i < Count(); ++i)
    if (Matches(Items[std::size_t(i)].Value, iValue, iMatch)) Current = i;
  if (Current < 0 && iFirstWhenNone && !Items.empty()) Current = 0;
}

// The pointer leads into Items and holds only until the next Fill replaces them. Null means
// nothing is chosen.
const TChoice* TChoiceList::Chosen() const {
  return Current >= 0 && Current < Count() ? &Items[std::size_t(Current)] : nullptr;
}

std::vector<TChoice> Choices(const QStringList& iValues) {
  std::vector<TChoice> list;
  for (const QString& v : iValues) list.push_back({v, v, {}});
  return list;
}

// Compares the shown texts, not the values. Texts that differ only in case count as equal and keep
// their incoming order, as the sort is stable.
std::vector<TChoice> Sorted(std::vector<TChoice> iItems) {
  std::stable_sort(iItems.begin(), iItems.end(),
                   [](const TChoice& a, const TChoice& b) { return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0; });
  return iItems;
}

TPicker::TPicker(TPickerContext iContext, TPickerLook iLook) : FContext(iContext), FLook(std::move(iLook)) {}

// An index outside the list becomes -1. If the row is unchanged nothing is refilled, so the choice
// made in the right list survives.
void TPicker::ChooseLeft(int iIndex) {
  const int index = iIndex >= 0 && iIndex < Left.Count() ? iIndex : -1;
  if (index == Left.Current) return;
  Left.Current = index;
  // While the window is hidden, only a look with RefillWhileHidden reloads the right list. Changed
  // comes after the refill, so that Sync finds the new rows.
  if (FShown || FLook.RefillWhileHidden) {
    RefillList();
    emit Changed();
  }
}

// Emits no signal, since the view that reports the row already shows it.
void TPicker::Choose(int iIndex) { List.Current = iIndex >= 0 && iIndex < List.Count() ? iIndex : -1; }

// The result is false in every case, so a caller can show the message and refuse in a single
// return statement.
bool TPicker::Refuse(const QString& iMessage) {
  Prompt().ShowMessage(LnStr(iMessage));
  return false;
}

QString TPicker::Tr(const QString& iText) { return LnStr(iText); }

// ---- the desktop view ----

TPickerDialog::TPickerDialog(std::unique_ptr<TPicker> iPicker, QWidget* iParent)
    : QDialog(iParent), FPicker(std::move(iPicker)) {
  const TPickerLook& look = FPicker->Look();
  const bool studio = FPicker->Program() == dpStudio;
  Named(this, look.FormName, look.Caption);
  setWindowTitle(LnStr(look.Caption) + look.CaptionSuffix);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(studio ? 0 : 8, studio ? 0 : 8, studio ? 0 : 8, studio ? 0 : 8);
  const int rowHeight = studio ? 20 : 24;
  View = NewListView(FPicker->List, look.View, look.Column, look.Header, look.DetailColumn, look.DetailHeader,
                     rowHeight, this);
  if (!look.LeftView.isEmpty()) {
    Splitter = Named(new QSplitter(Qt::Horizontal, this), "SplitterDimensions");
    LeftView = NewListView(FPicker->Left, look.LeftView, look.LeftColumn, look.LeftHeader, {}, {}, rowHeight, Splitter);
    Splitter->addWidget(LeftView);
    Splitter->addWidget(View);
    Splitter->setChildrenCollapsible(false);
    Splitter->setSizes({200, 240});
    layout->addWidget(Splitter, 1);
    resize(460, 420);
  } else {
    layout->addWidget(View, 1);
    resize(look.DetailColumn.isEmpty() ? 300 : 400, 420);
  }
  // The studio's buttons stand in a status bar, the presenter's at the bottom right.
  auto* bar = Named(new QWidget(this), "StatusBar");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(studio ? 6 : 0, studio ? 4 : 6, studio ? 6 : 0, studio ? 4 : 0);
  row->addStretch(1);
  if (look.None) {
    ButtonNone = Named(new QPushButton(LnStr("None")), "ButtonNone", "None");
    ButtonNone->setAutoDefault(false);
    row->addWidget(ButtonNone);
    connect(ButtonNone, &QPushButton::clicked, this, &TPickerDialog::DoNone);
  }
  ButtonOK = Named(new QPushButton(LnStr("OK")), "ButtonOK", "OK");
  ButtonCancel = Named(new QPushButton(LnStr("Cancel")), "ButtonCancel", "Cancel");
  for (QPushButton* b : {ButtonOK, ButtonCancel}) {
    // With auto-default off, QDialog makes none of the buttons its default. Enter then runs DoOK
    // through the shortcuts, even if None or Cancel has the focus.
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  layout->addWidget(bar);
  connect(ButtonOK, &QPushButton::clicked, this, &TPickerDialog::DoOK);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The first click has already made the row current and so chosen it in the picker by the time
  // DoOK runs.
  connect(View, &QAbstractItemView::doubleClicked, this, &TPickerDialog::DoOK);
  AddFormKeys(this, [this] { DoOK(); });
  Follow(View, [this](int iRow) { FPicker->Choose(iRow); });
  if (LeftView) Follow(LeftView, [this](int iRow) { FPicker->ChooseLeft(iRow); });
  connect(FPicker.get(), &TPicker::Changed, this, &TPickerDialog::Sync);
  // Closing only hides this window, so its creator or parent has to delete it. The phone view
  // deletes itself instead.
  setAttribute(Qt::WA_DeleteOnClose, false);
  inspector::PlaceForm(*this, false);
  PlaceSplitter(Splitter, *FPicker, false);
  // The picker arrives already filled and emits no Changed for that, so the first display is asked
  // for here.
  Sync();
  View->setFocus();
}

TPickerDialog::~TPickerDialog() {
  // The lists show the picker's rows: they go while it is there.
  hide();
  // The splitter is the parent of both views and takes them along. Without one, View is the only
  // list and is deleted by itself.
  if (Splitter)
    delete Splitter;
  else
    delete View;
}

// FPicker is a member and would be destroyed before the base class deletes the child widgets. View
// and its model, which refers to the picker's list, are therefore deleted by hand first.
TAppPickerDialog::~TAppPickerDialog() {
  hide();
  delete View;
}

void TPickerDialog::Sync() {
  if (LeftView) ShowCurrent(LeftView, FPicker->Left);
  ShowCurrent(View, FPicker->List);
}

// From here on a new left row refills the right list whatever RefillWhileHidden says, until done
// takes the mark back.
void TPickerDialog::showEvent(QShowEvent* iEvent) {
  QDialog::showEvent(iEvent);
  FPicker->SetShown(true);
}

// Both accept and reject come through here, so the placement and the splitter are saved on Cancel
// too. They are saved first, while the window is still on screen, because the base call hides it.
void TPickerDialog::done(int iResult) {
  inspector::PlaceForm(*this, true);
  PlaceSplitter(Splitter, *FPicker, true);
  FPicker->SetShown(false);
  QDialog::done(iResult);
}

// A refused choice has already shown its message; the window stays open so that the user can
// choose again.
void TPickerDialog::DoOK() {
  if (FPicker->Accept()) accept();
}

void TPickerDialog::DoNone() {
  if (FPicker->AcceptNone()) accept();
}

// ---- the phone view ----

TAppPickerDialog::TAppPickerDialog(std::unique_ptr<TPicker> iPicker, QWidget* iParent)
    : QDialog(iParent), FPicker(std::move(iPicker)) {
  const TPickerLook& look = FPicker->Look();
  Named(this, look.FormName, look.Caption);
  setWindowTitle(LnStr(look.Caption) + look.CaptionSuffix);
  // The dialog deletes itself on closing, together with the picker it owns, so it must be made
  // with new. Being modeless, it does not hold up the caller, and the choice takes effect through
  // the picker's callbacks.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(496, 394);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The phone shows the right list only. The detail names are left empty, so a look with a second
  // column still gives one column here.
  View = NewListView(FPicker->List, look.View, look.Column, look.Header, {}, {}, 48, this);
  View->horizontalHeader()->hide();
  View->setShowGrid(false);
  layout->addWidget(View, 1);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (look.None) ButtonNone = Named(new QPushButton(LnStr("None")), "ButtonNone", "None");
  ButtonCancel = Named(new QPushButton(LnStr("Cancel")), "ButtonCancel", "Cancel");
  ButtonOK = Named(new QPushButton(LnStr("OK")), "ButtonOK", "OK");
  // ButtonNone is made only if the look asks for it, so the loop has to skip a null.
  for (QPushButton* b : {ButtonNone, ButtonCancel, ButtonOK}) {
    if (!b) continue;
    b->setFixedHeight(48);
    b->setAutoDefault(false);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(b, 1);
  }
  // The buttons were made without a parent; adding their row to the dialog's layout makes them the
  // dialog's children.
  layout->addLayout(row);
  if (ButtonNone) connect(ButtonNone, &QPushButton::clicked, this, &TAppPickerDialog::DoNone);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::close);
  connect(ButtonOK, &QPushButton::clicked, this, &TAppPickerDialog::DoOK);
  Follow(View, [this](int iRow) { FPicker->Choose(iRow); });
  connect(FPicker.get(), &TPicker::Changed, this, &TAppPickerDialog::Sync);
  // Marked as shown from construction on, whereas the desktop view waits for its show event.
  FPicker->SetShown(true);
  Sync();
}

void TAppPickerDialog::Sync() { ShowCurrent(View, FPicker->List); }

void TAppPickerDialog::DoOK() {
  if (FPicker->Accept()) close();
}

void TAppPickerDialog::DoNone() {
  if (FPicker->AcceptNone()) close();
}

// Reads the first column as displayed, so it gives the shown texts and not the values behind them.
// A view without a model gives an empty list.
QStringList ShownRows(const QAbstractItemView& iView) {
  QStringList rows;
  const QAbstractItemModel* m = iView.model();
  for (int r = 0; m && r < m->rowCount(); ++r) rows << m->index(r, 0).data().toString();
  return rows;
}

}  // namespace zelq::pickers
