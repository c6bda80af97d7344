/*
 * Edits an ordered list of field captions for a spark property, with the offered number fields on
 * the left and the chosen ones on the right. LoadSparkFields fills both lists, and the grids read
 * them by row number through callbacks, so a change to FChosen has to be followed by FillChosen.
 * Double clicks, drops and the buttons change only FChosen; the object itself is written in DoOK,
 * once every chosen name has been found among the offered ones.
 */
#include "zelq/studio/SparkFieldsForm.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnFormat;
using model::LnStr;
using widgets::Named;

namespace {

// Gives the first index whose text matches, ignoring case and outer spaces, or -1. Adding and
// validating both rely on it, so " price" and "Price" count as the same field.
int IndexOfText(const QStringList& iList, const QString& iText) {
  for (int i = 0; i < iList.size(); ++i)
    if (iList[i].trimmed().compare(iText.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace

TEditorSparkFieldsForm::TEditorSparkFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorSparkFieldsForm", "Spark Fields", iPrompt, iParent) {
  Splitter = Named(new QSplitter(this), "Splitter");
  auto* left = Named(new QWidget, "PanelLeft");
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  GridFieldsView = new TEditorGrid("GridFieldsView", left);
  GridFieldsView->SetReadOnly(true);
  GridFieldsView->AddColumn({"GridFieldsViewField",
                             "Field",
                             ckReadOnly,
                             {},
                             {},
                             0,
                             0,
                             1,
                             0,
                             160,
                             [this](int iRow) { return QVariant(FOffered.value(iRow)); },
                             nullptr,
                             nullptr});
  GridFieldsView->SetDragText([this](int iRow) { return FOffered.value(iRow); });
  leftLayout->addWidget(GridFieldsView);
  auto* right = Named(new QWidget, "PanelRight");
  auto* rightLayout = new QHBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  // The commands in a column between the two lists.
  TListButtons b{};
  QVBoxLayout* buttons = ListButtons("ButtonAll", "All", b);
  // The Add slot of the shared button column serves as the All button here, and is connected to
  // AddAll below.
  ButtonAll = b.Add;
  ButtonDelete = b.Delete;
  ButtonFirst = b.First;
  ButtonUp = b.Up;
  ButtonDown = b.Down;
  ButtonLast = b.Last;
  rightLayout->addLayout(buttons);
  GridSparkFieldsView = new TEditorGrid("GridSparkFieldsView", right);
  GridSparkFieldsView->SetReadOnly(true);
  GridSparkFieldsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  GridSparkFieldsView->AddColumn({"GridSparkFieldsViewField",
                                  "Spark Field",
                                  ckReadOnly,
                                  {},
                                  {},
                                  0,
                                  0,
                                  1,
                                  0,
                                  160,
                                  [this](int iRow) { return QVariant(FChosen.value(iRow)); },
                                  nullptr,
                                  nullptr});
  // With iDrop false this only answers whether the data is acceptable, and must not change the
  // list. On a real drop the text is taken as one caption per line, and lines that are not offered
  // fields are skipped, so text from elsewhere cannot add unknown names.
  GridSparkFieldsView->SetDrops([this](const QMimeData& iData, bool iDrop) {
    if (!iData.hasText()) return false;
    if (iDrop)
      for (const QString& f : iData.text().split('\n'))
        if (IndexOfText(FOffered, f) >= 0) AddField(f);
    return true;
  });
  rightLayout->addWidget(GridSparkFieldsView);
  Splitter->addWidget(left);
  Splitter->addWidget(right);
  Splitter->setSizes({220, 340});
  layout()->addWidget(Splitter);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  GridSparkFieldsView->DeleteAction = new QAction(LnStr("Delete"), GridSparkFieldsView);
  GridSparkFieldsView->DeleteAction->setObjectName("MenuPopupDelete");
  auto* popup = new QMenu(GridSparkFieldsView);
  popup->setObjectName("PopupSparkFields");
  popup->addAction(GridSparkFieldsView->DeleteAction);
  GridSparkFieldsView->Popup = popup;
  connect(GridSparkFieldsView->DeleteAction, &QAction::triggered, this, &TEditorSparkFieldsForm::DeleteSelected);
  connect(GridFieldsView, &TEditorGrid::CellDoubleClicked, this, [this](int iRow) { AddField(FOffered.value(iRow)); });
  connect(ButtonAll, &QPushButton::clicked, this, &TEditorSparkFieldsForm::AddAll);
  connect(ButtonDelete, &QPushButton::clicked, this, &TEditorSparkFieldsForm::DeleteSelected);
  // Turns a button into a target row: 0 is first, 1 is up, 2 is down and 3 is last. With four rows
  // and row 3 focused, down gives 4, which is out of range, so nothing happens. The lambda holds
  // only this and is copied into each connection, so it outlives the constructor.
  auto exchange = [this](int iKind) {
    const int row = GridSparkFieldsView->FocusedRow(), count = int(FChosen.size());
    if (count < 2 || row < 0) return;
    const int to = iKind == 0 ? 0 : iKind == 1 ? row - 1 : iKind == 2 ? row + 1 : count - 1;
    if (to >= 0 && to < count && to != row) Exchange(to);
  };
  connect(ButtonFirst, &QPushButton::clicked, this, [exchange] { exchange(0); });
  connect(ButtonUp, &QPushButton::clicked, this, [exchange] { exchange(1); });
  connect(ButtonDown, &QPushButton::clicked, this, [exchange] { exchange(2); });
  connect(ButtonLast, &QPushButton::clicked, this, [exchange] { exchange(3); });
  setMinimumSize(420, 260);
  resize(560, 360);
  KeepDialogLayout(*this, {GridFieldsView, GridSparkFieldsView}, Splitter, false);
}

void TEditorSparkFieldsForm::LoadSparkFields(const model::TInspectorTarget& iObject, const QString& iName,
                                             const QStringList& iStrings) {
  FObject = iObject;
  FName = iName;
  setWindowTitle(LnStr("Spark Field") + ": " + FieldCaptionOf(iObject));
  FOffered.clear();
  // Only fields of a number kind are offered, and DoOK later refuses anything outside this list.
  for (const TGridItem& item : GridItemsOf(iObject))
    if (IsNumberKind(item.Kind)) FOffered << item.FieldCaption;
  // The stored names are taken over unchecked, so a field that is no longer offered stays visible
  // until the user deletes it or DoOK reports it.
  FChosen = iStrings;
  GridFieldsView->Fill(int(FOffered.size()));
  FillChosen(FChosen.isEmpty() ? -1 : 0);
}

// Refills the grid from FChosen before focusing, so that the new row exists. Clearing the
// selection keeps old row numbers from pointing at other fields; pass -1 when the list is empty.
void TEditorSparkFieldsForm::FillChosen(int iFocus) {
  GridSparkFieldsView->Fill(int(FChosen.size()));
  GridSparkFieldsView->clearSelection();
  GridSparkFieldsView->FocusRow(iFocus);
}

void TEditorSparkFieldsForm::AddField(const QString& iField) {
  if (iField.isEmpty() || IndexOfText(FChosen, iField) >= 0) return;
  FChosen << iField;
  FillChosen(int(FChosen.size()) - 1);
}

// Appends the missing fields in offered order, after those already chosen. If nothing was missing
// the grid is not refilled, which leaves focus and selection alone.
void TEditorSparkFieldsForm::AddAll() {
  const int before = int(FChosen.size());
  for (const QString& f : FOffered)
    if (IndexOfText(FChosen, f) < 0) FChosen << f;
  if (FChosen.size() > before) FillChosen(int(FChosen.size()) - 1);
}

void TEditorSparkFieldsForm::DeleteSelected() {
  const std::vector<int> rows = GridSparkFieldsView->SelectedRows();
  if (rows.empty()) return;
  // Going from the back keeps the remaining indices valid, given rows in ascending order. Deleting
  // rows 1 and 3 of A B C D E removes D, then B, and focus goes to row 1, now C. Deleting rows 3
  // and 4 leaves three entries, so focus is capped at row 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < FChosen.size()) FChosen.removeAt(*it);
  FillChosen(FChosen.isEmpty() ? -1 : std::min(rows.front(), int(FChosen.size()) - 1));
}

// Swaps two entries and does not shift those between them: with A B C D and C focused, a target of
// 0 gives C B A D. Focus follows the moved field, so the same button can be pressed again.
void TEditorSparkFieldsForm::Exchange(int iTo) {
  const int row = GridSparkFieldsView->FocusedRow();
  if (row < 0 || row >= FChosen.size() || iTo < 0 || iTo >= FChosen.size()) return;
  FChosen.swapItemsAt(row, iTo);
  FillChosen(iTo);
}

void TEditorSparkFieldsForm::DoOK() {
  for (const QString& f : FChosen)
    if (IndexOfText(FOffered, f) < 0) {
      // The first unknown name stops the whole write and keeps the dialog open. An empty list
      // passes and is written as such.
      FPrompt.ShowMessage(LnFormat("Invalid field \"%S\".", {f}));
      return;
    }
  FObject.Write(FName, FChosen);
  accept();
}

void TEditorSparkFieldsForm::done(int iResult) {
  KeepDialogLayout(*this, {GridFieldsView, GridSparkFieldsView}, Splitter, true);
  TValueDialog::done(iResult);
}

}  // namespace zelq::studio
