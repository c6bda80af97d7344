// The small dialogs of the visual formula editor's boxes: change, field, list, filter, find.
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "VisualParts.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/studio/VisualScriptForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

using namespace visualparts;

namespace {

// The common frame: name, caption, fixed size, the content, OK and Cancel at the bottom; the
// place kept under "Form\" + the name. Enter presses OK and Escape Cancel when iKeys.
class TItemDialogFrame : public QObject {
public:
  // The frame is a QObject child of the dialog, so it is deleted with it and the callers need not
  // keep the pointer. The two button pointers are outputs: the dialog's members are set when this
  // returns, and only then can the caller connect them.
  TItemDialogFrame(QDialog& ioDialog, const QString& iName, const QString& iCaption, QWidget* iContent,
                   QPushButton*& oOK, QPushButton*& oCancel, bool iKeys)
      : QObject(&ioDialog), FDialog(ioDialog), FKeys(iKeys) {
    Named(&ioDialog, iName, iCaption);
    // Qt deletes the dialog once it is closed, so it has to be created with new, and results have
    // to be read before control returns to the event loop after closing.
    ioDialog.setAttribute(Qt::WA_DeleteOnClose);
    ioDialog.setWindowTitle(LnStr(iCaption));
    ioDialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ioDialog.resize(360, 320);
    auto* layout = new QVBoxLayout(&ioDialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(iContent, 1);
    filters::OKCancel(ioDialog, oOK, oCancel, false);
    // With auto-default off, QDialog does not press these buttons on Enter by itself. Whether
    // Enter means OK is then decided by FKeys in eventFilter alone.
    oOK->setAutoDefault(false);
    oCancel->setAutoDefault(false);
    auto* status = Named(new QWidget(&ioDialog), "StatusBar");
    status->setLayout(filters::ButtonRow({oOK, oCancel}));
    layout->addWidget(status);
    // Has to be set before the filter is installed, because eventFilter clicks this button without
    // a check.
    FOK = oOK;
    ioDialog.installEventFilter(this);
    filters::CentreOnScreen(ioDialog);
    filters::LoadPlace(ioDialog, "Form\\" + iName, true);
    // The finished signal comes for OK and Cancel alike, so the place is saved in both cases.
    // iName is captured by value because the caller's string may be gone by then.
    QObject::connect(&ioDialog, &QDialog::finished, this,
                     [this, iName] { filters::SavePlace(FDialog, "Form\\" + iName); });
  }
  // Sees the keys of the dialog and of each widget the caller installs it on. A focused list gets
  // its keys before the dialog does and could use Enter itself, which is why the list dialogs
  // install the filter on their grid as well. Returning true ends the handling of that key.
  bool eventFilter(QObject* iObject, QEvent* iEvent) override {
    if (FKeys && iEvent->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(iEvent)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FOK->click();
        return true;
      }
      if (key == Qt::Key_Escape) {
        FDialog.reject();
        return true;
      }
    }
    return QObject::eventFilter(iObject, iEvent);
  }

private:
  QDialog& FDialog;
  QPushButton* FOK = nullptr;
  bool FKeys;
};

}  // namespace

// ---- change ----

TEditorVisualChangeForm::TEditorVisualChangeForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  GridFunctionsView = List("GridFunctionsView", {"Name", "Function"}, this, false);
  auto* frame =
      new TItemDialogFrame(*this, "EditorVisualChangeForm", "Change", GridFunctionsView, ButtonOK, ButtonCancel, true);
  GridFunctionsView->installEventFilter(frame);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualChangeForm::ButtonOKClick);
  // Going through the button keeps a double click on the same path as OK, with the same check for
  // a selection.
  connect(GridFunctionsView, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonOK->click(); });
}

// Only the address of the item is kept, so the item has to outlive the dialog. Nothing in it
// changes until OK.
void TEditorVisualChangeForm::LoadItem(client::TVisualItem& iItem) {
  FItem = &iItem;
  GridFunctionsView->clear();
  // Lists the functions of the same family as the item's present one, so the dialog swaps a
  // function for a related one and offers no others.
  for (const client::TVisualFunction& f : client::VisualFamily(iItem.Name)) {
    auto* row = new QTreeWidgetItem(GridFunctionsView, {Q(f.Name), Q(f.Function)});
    if (f.Name == iItem.Name) GridFunctionsView->setCurrentItem(row);
  }
  // When the present name is not in the family, the first row is chosen so that OK has something
  // to take.
  if (!GridFunctionsView->currentItem() && GridFunctionsView->topLevelItemCount() > 0)
    GridFunctionsView->setCurrentItem(GridFunctionsView->topLevelItem(0));
}

void TEditorVisualChangeForm::ButtonOKClick() {
  QTreeWidgetItem* row = GridFunctionsView->currentItem();
  if (!row || !FItem) {
    FPrompt.ShowMessage(LnStr("No function selected."));
    return;
  }
  // Only the name and its caption are replaced; the item's other settings stay as they were.
  FItem->Name = S(row->text(0));
  FItem->Caption = S(row->text(1));
  accept();
}

// ---- field ----

TEditorVisualFieldForm::TEditorVisualFieldForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  PageControl = Named(new QTabWidget(this), "PageControl");
  TreeFields = Named(new QTreeWidget(PageControl), "TreeFields");
  // LoadField clones whole rows from another tree, so these four columns must stand in the same
  // order as in that tree. Sort and Kind are hidden but still used, one for sorting and one by
  // ButtonOKClick.
  TreeFields->setColumnCount(4);
  TreeFields->setHeaderLabels({"Sort", "Kind", LnStr("Field"), LnStr("Infos")});
  TreeFields->hideColumn(TEditorVisualScriptForm::cSort);
  TreeFields->hideColumn(TEditorVisualScriptForm::cKind);
  // Branch lines and indentation are drawn in the first column by default, which is hidden here,
  // so they are moved to the field column.
  TreeFields->setTreePosition(TEditorVisualScriptForm::cField);
  PageControl->addTab(TreeFields, LnStr("Fields"));
  auto* format = Named(new QWidget(PageControl), "TabFormat");
  auto* formatLayout = new QVBoxLayout(format);
  EditFormat = Named(new QLineEdit(format), "EditFormat");
  ListFormats = Named(new QListWidget(format), "ListFormats");
  ListFormats->addItems({"Name", "Caption1", "Caption2", "Caption3", "Attribute="});
  formatLayout->addWidget(EditFormat);
  formatLayout->addWidget(ListFormats, 1);
  PageControl->addTab(format, LnStr("Dimension Format"));
  auto* frame =
      new TItemDialogFrame(*this, "EditorVisualFieldForm", "Field", PageControl, ButtonOK, ButtonCancel, true);
  TreeFields->installEventFilter(frame);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualFieldForm::ButtonOKClick);
  connect(TreeFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) {
    if (i) ButtonOK->click();
  });
  // A click copies the template into the edit line and selects it, so that the user can type over
  // it or extend it at once.
  connect(ListFormats, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
    EditFormat->setText(i->text());
    EditFormat->selectAll();
    EditFormat->setFocus();
  });
}

// Fills the dialog with a copy of iFields, because a tree item can belong to one tree only. iField
// is the field to preselect and iFormat the starting format. With iVisible false the format page
// cannot be reached, and ResultFormat then returns the format that was passed in.
void TEditorVisualFieldForm::LoadField(const QTreeWidget& iFields, const QString& iField, const QString& iFormat,
                                       bool iVisible) {
  TreeFields->clear();
  QTreeWidgetItem* focused = nullptr;
  // A std::function is used because the lambda calls itself for each level of children.
  std::function<void(const QTreeWidgetItem*, QTreeWidgetItem*, int)> copy = [&](const QTreeWidgetItem* iFrom,
                                                                                QTreeWidgetItem* iTo, int iLevel) {
    for (int c = 0; c < iFrom->childCount(); ++c) {
      QTreeWidgetItem* row = iFrom->child(c)->clone();
      row->takeChildren();
      iTo->addChild(row);
      // Level 1 is the rows directly below a top row; deeper rows are copied but not compared.
      // Blanks around the name and its case do not matter, and if several rows match, the last one
      // copied is focused.
      if (iLevel == 1 &&
          row->text(TEditorVisualScriptForm::cField).trimmed().compare(iField.trimmed(), Qt::CaseInsensitive) == 0)
        focused = row;
      copy(iFrom->child(c), row, iLevel + 1);
    }
  };
  for (int t = 0; t < iFields.topLevelItemCount(); ++t) {
    QTreeWidgetItem* top = iFields.topLevelItem(t)->clone();
    top->takeChildren();
    TreeFields->addTopLevelItem(top);
    copy(iFields.topLevelItem(t), top, 1);
  }
  // The hidden sort column sets the order on all levels. The remembered item pointer stays valid
  // through sorting, so it can be made current afterwards.
  TreeFields->sortByColumn(TEditorVisualScriptForm::cSort, Qt::AscendingOrder);
  TreeFields->expandAll();
  if (focused) TreeFields->setCurrentItem(focused);
  EditFormat->setText(iFormat);
  if (!iVisible) {
    PageControl->setCurrentIndex(0);
    PageControl->tabBar()->hide();
  }
}

void TEditorVisualFieldForm::ButtonOKClick() {
  QTreeWidgetItem* row = TreeFields->currentItem();
  if (!row) {
    FPrompt.ShowMessage(LnStr("Nothing selected."));
    return;
  }
  // Header rows only group the fields and cannot be a result themselves.
  if (row->text(TEditorVisualScriptForm::cKind) == "Header") {
    FPrompt.ShowMessage(LnStr("No field selected."));
    return;
  }
  // The dialog changes no item itself; the caller takes the choice from these two members.
  ResultText = row->text(TEditorVisualScriptForm::cField);
  ResultFormat = EditFormat->text();
  accept();
}

// ---- list ----

TEditorVisualListForm::TEditorVisualListForm(QWidget* iParent) : QDialog(iParent) {
  MemoItems = Named(new QPlainTextEdit(this), "MemoItems");
  // The keys are left alone here, since Enter has to start a new line in the memo.
  new TItemDialogFrame(*this, "EditorVisualListForm", "List", MemoItems, ButtonOK, ButtonCancel, false);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualListForm::ButtonOKClick);
}

// Shows one value per line and keeps the address of the vector, which must outlive the dialog.
// Cancel leaves it untouched, as only OK writes.
void TEditorVisualListForm::LoadList(const QString& iCaption, std::vector<std::string>& ioList) {
  FList = &ioList;
  setWindowTitle(iCaption);
  QStringList lines;
  for (const std::string& v : ioList) lines << Q(v);
  MemoItems->setPlainText(lines.join('\n'));
}

void TEditorVisualListForm::ButtonOKClick() {
  if (FList) {
    // The vector is rebuilt from the text: "A", an empty line and "B" become the two values "A"
    // and "B".
    FList->clear();
    // Only empty lines go; a line of blanks is a value.
    for (const QString& l : MemoItems->toPlainText().split('\n'))
      if (!l.isEmpty()) FList->push_back(S(l));
  }
  accept();
}

// ---- filter ----

TEditorVisualFilterForm::TEditorVisualFilterForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  GridFiltersView = List("GridFiltersView", {"Filter", "Reference", "Kind"}, this, false);
  // Rows are placed by filter name as they are added, so their order in the grid can differ from
  // that in iFilters.
  GridFiltersView->setSortingEnabled(true);
  GridFiltersView->sortByColumn(0, Qt::AscendingOrder);
  auto* frame =
      new TItemDialogFrame(*this, "EditorVisualFilterForm", "Filter", GridFiltersView, ButtonOK, ButtonCancel, true);
  GridFiltersView->installEventFilter(frame);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualFilterForm::ButtonOKClick);
  connect(GridFiltersView, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonOK->click(); });
}

void TEditorVisualFilterForm::LoadFilter(client::TVisualItem& iItem,
                                         const std::vector<std::array<QString, 3>>& iFilters) {
  FItem = &iItem;
  GridFiltersView->clear();
  QTreeWidgetItem* focused = nullptr;
  for (const auto& f : iFilters) {
    auto* row = new QTreeWidgetItem(GridFiltersView, {f[0], f[1], f[2]});
    // The first filter is taken as a fallback and replaced when the item's own filter turns up.
    // With A, B, C and the item on C, the focus starts on A and ends on C.
    if (!focused || f[0] == Q(iItem.Filter)) focused = row;
  }
  if (focused) GridFiltersView->setCurrentItem(focused);
}

void TEditorVisualFilterForm::ButtonOKClick() {
  QTreeWidgetItem* row = GridFiltersView->currentItem();
  if (!row || !FItem) {
    FPrompt.ShowMessage(LnStr("No filter selected."));
    return;
  }
  // Only the name is stored; Reference and Kind are shown to help with the choice.
  FItem->Filter = S(row->text(0));
  accept();
}

// ---- find ----

TEditorVisualFindForm::TEditorVisualFindForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  GridFieldsView = List("GridFieldsView", {"Index", "Calculation"}, this, false);
  auto* frame =
      new TItemDialogFrame(*this, "EditorVisualFindForm", "Find", GridFieldsView, ButtonOK, ButtonCancel, true);
  GridFieldsView->installEventFilter(frame);
  ButtonOK->setText(LnStr("Select"));
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorVisualFindForm::ButtonOKClick);
  connect(GridFieldsView, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonOK->click(); });
}

// Lists the pages of iPages whose group uses the field. The page control must outlive the dialog,
// because OK switches its page.
void TEditorVisualFindForm::LoadField(const QString& iField, QTabWidget& iPages) {
  FPageControl = &iPages;
  setWindowTitle(LnStr("Find") + ": " + iField);
  GridFieldsView->clear();
  for (int p = 0; p < iPages.count(); ++p) {
    // The cast gives null for a page that is not a visual group, and such a page is skipped.
    const auto* g = qobject_cast<const visual::TVisualGroup*>(iPages.widget(p));
    if (g && g->FindUsedField(iField)) new QTreeWidgetItem(GridFieldsView, {QString::number(p), iPages.tabText(p)});
  }
  if (GridFieldsView->topLevelItemCount() > 0) GridFieldsView->setCurrentItem(GridFieldsView->topLevelItem(0));
}

void TEditorVisualFindForm::ButtonOKClick() {
  QTreeWidgetItem* row = GridFieldsView->currentItem();
  if (!row || !FPageControl) {
    FPrompt.ShowMessage(LnStr("No calculation selected."));
    return;
  }
  // Column 0 holds the page index as text, taken when the list was filled, so the pages must not
  // be moved or removed while the dialog is open.
  FPageControl->setCurrentIndex(row->text(0).toInt());
  accept();
}

}  // namespace zelq::studio
