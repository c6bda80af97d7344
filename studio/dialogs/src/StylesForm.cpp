/*
 * Edits a list of style records, one per grid row, and writes them back as a list of maps.
 * LoadStyles expands each stored item to a full row in FRows, the grid reads and changes those
 * rows through Cell and SetCell, and DoOK drops the values that equal the property table's
 * defaults before writing. The toolbar and popup commands work on FRows as well and refill the
 * grid afterwards, so the object stays unchanged until DoOK.
 */
#include "zelq/studio/StylesForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

constexpr qlonglong kDefaultColor = 0x20000000;
const QStringList kSizes{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// A new style: no items, no prefix, default colours, size 8, a plain font.
QVariantMap NewRow() {
  return {{"Items", QStringList()},     {"Prefix", QString()},      {"Color", kDefaultColor},
          {"TextColor", kDefaultColor}, {"FontSize", qlonglong(8)}, {"FontBold", false},
          {"FontItalic", false},        {"FontUnderline", false},   {"FontStrikeOut", false}};
}

}  // namespace

TEditorStylesForm::TEditorStylesForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorStylesForm", "Custom Styles", iPrompt, iParent) {
  BarStyles = Named(new QToolBar(this), "BarStyles", "Styles");
  BarStyles->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout()->addWidget(BarStyles);
  GridStylesView = new TEditorGrid("GridStylesView", this);
  layout()->addWidget(GridStylesView);
  auto command = [this](const QString& iName, const QString& iCaption, auto iRun) {
    QAction* a = BarStyles->addAction(LnStr(iCaption));
    a->setObjectName(iName);
    a->setToolTip(a->text());
    connect(a, &QAction::triggered, this, iRun);
    return a;
  };
  command("MenuStylesNew", "New", [this] { NewStyle(); });
  GridStylesView->DeleteAction = command("MenuStylesDelete", "Delete", [this] { DeleteSelected(); });
  BarStyles->addSeparator();
  // Works out the target row from the focused one: 0 is first, 1 is up, 2 is down and 3 is last.
  // Up on row 0 gives -1 and is dropped, as is a target equal to the current row, which covers a
  // list with a single style.
  auto exchange = [this](int iKind) {
    const int row = GridStylesView->FocusedRow(), count = int(FRows.size());
    if (row < 0) return;
    const int to = iKind == 0 ? 0 : iKind == 1 ? row - 1 : iKind == 2 ? row + 1 : count - 1;
    if (to >= 0 && to < count && to != row) Exchange(to);
  };
  command("MenuStylesFirst", "First", [exchange] { exchange(0); });
  command("MenuStylesUp", "Up", [exchange] { exchange(1); });
  command("MenuStylesDown", "Down", [exchange] { exchange(2); });
  command("MenuStylesLast", "Last", [exchange] { exchange(3); });
  auto* popup = new QMenu(GridStylesView);
  popup->setObjectName("PopupStyles");
  QAction* del = popup->addAction(LnStr("Delete"));
  del->setObjectName("MenuPopupStylesDelete");
  connect(del, &QAction::triggered, this, [this] { DeleteSelected(); });
  GridStylesView->Popup = popup;
  GridStylesView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Builds a column whose callbacks go through Cell and SetCell under the given property name. The
  // lambdas keep the bare pointer, not a copy of the text, so iProperty must outlive the grid; the
  // string literals passed below do.
  auto column = [this](const char* iName, const char* iCaption, TCellKind iKind, const char* iProperty, int iWidth) {
    TGridColumn c{QString("GridStylesView") + iName, iCaption, iKind};
    c.Width = iWidth;
    c.Get = [this, iProperty](int iRow) { return Cell(iRow, iProperty); };
    c.Set = [this, iProperty](int iRow, const QVariant& iValue) { return SetCell(iRow, iProperty, iValue); };
    return c;
  };
  GridStylesView->AddColumn(column("Items", "Items", ckMemo, "Items", 140));
  GridStylesView->AddColumn(column("Prefix", "Prefix", ckText, "Prefix", 70));
  GridStylesView->AddColumn(column("Color", "Color", ckColor, "Color", 110));
  GridStylesView->AddColumn(column("TextColor", "Font Color", ckColor, "TextColor", 110));
  TGridColumn size = column("FontSize", "Font Size", ckCombo, "FontSize", 70);
  size.Values = size.Descriptions = kSizes;
  GridStylesView->AddColumn(size);
  GridStylesView->AddColumn(column("FontBold", "Bold", ckCheck, "FontBold", 50));
  GridStylesView->AddColumn(column("FontItalic", "Italic", ckCheck, "FontItalic", 50));
  GridStylesView->AddColumn(column("FontUnderline", "Underline", ckCheck, "FontUnderline", 70));
  GridStylesView->AddColumn(column("FontStrikeOut", "Strikeout", ckCheck, "FontStrikeOut", 70));
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  // OK is neither default nor auto-default, so Enter pressed while working in the grid does not
  // trigger it.
  ButtonOK->setAutoDefault(false);
  ButtonOK->setDefault(false);
  setMinimumSize(500, 250);
  resize(820, 320);
  KeepDialogLayout(*this, {GridStylesView}, nullptr, false);
}

void TEditorStylesForm::LoadStyles(const model::TInspectorTarget& iObject, const QString& iName) {
  FObject = iObject;
  FName = iName;
  FRows.clear();
  // This may be null, in which case the values from NewRow fill the gaps.
  const model::TPropertyInfo* info = iObject.Find(iName);
  for (const QVariant& item : iObject.Value(iName).toList()) {
    QVariantMap row = NewRow();
    const QVariantMap stored = item.toMap();
    // NewRow's keys decide what a row holds; other stored keys are not carried over. A stored
    // value comes first, then the table's default, then NewRow's value. If an item stores only
    // FontBold and the table gives FontSize a default of 10, the row gets that FontBold and size
    // 10, not 8.
    for (auto it = row.begin(); it != row.end(); ++it) {
      if (stored.contains(it.key())) {
        it.value() = stored.value(it.key());
      } else if (info) {
        for (const model::TPropertyInfo& p : info->Item)
          if (p.Name == it.key()) it.value() = model::DefaultOf(p);
      }
    }
    FRows << row;
  }
  GridStylesView->Fill(int(FRows.size()));
  GridStylesView->FocusRow(FRows.isEmpty() ? -1 : 0);
}

QVariant TEditorStylesForm::Cell(int iRow, const char* iName) const {
  const QVariant v = FRows.value(iRow).toMap().value(iName);
  // The size is kept as a number but shown as text, to match the combo's string values.
  return QString(iName) == "FontSize" ? QVariant(QString::number(v.toLongLong())) : v;
}

// Converts the edited value to the type NewRow uses for that key and stores it. The result is an
// error text if the value is refused, and empty otherwise, including for a row out of range, which
// is ignored.
QString TEditorStylesForm::SetCell(int iRow, const char* iName, const QVariant& iValue) {
  if (iRow < 0 || iRow >= FRows.size()) return {};
  QVariantMap row = FRows[iRow].toMap();
  const QString name(iName);
  QVariant value = iValue;
  if (name == "FontSize") {
    bool ok = false;
    const qlonglong size = iValue.toString().toLongLong(&ok);
    // "13" is accepted although the combo does not list it, while "0", "-2" and "abc" are refused
    // and leave the row as it was.
    if (!ok || size <= 0) return LnStr("Invalid property value.");
    value = size;
  } else if (name == "Color" || name == "TextColor") {
    value = iValue.toLongLong();
  } else if (name == "Items") {
    value = iValue.toStringList();
  } else if (name == "Prefix") {
    value = iValue.toString();
  } else {
    // Every name not handled above is treated as a check box, so a new column of another type
    // needs its own branch.
    value = iValue.toBool();
  }
  row[name] = value;
  // toMap gave a copy, so the changed map has to be put back into the list.
  FRows[iRow] = row;
  return {};
}

void TEditorStylesForm::NewStyle() {
  FRows << NewRow();
  GridStylesView->Fill(int(FRows.size()));
  GridStylesView->FocusRow(int(FRows.size()) - 1);
}

void TEditorStylesForm::DeleteSelected() {
  const std::vector<int> rows = GridStylesView->SelectedRows();
  if (rows.empty()) return;
  // Removing from the back keeps the lower indices valid, given rows in ascending order. Focus
  // then goes to the first deleted position, or to the last style if that position is gone.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < FRows.size()) FRows.removeAt(*it);
  GridStylesView->Fill(int(FRows.size()));
  GridStylesView->clearSelection();
  GridStylesView->FocusRow(FRows.isEmpty() ? -1 : std::min(rows.front(), int(FRows.size()) - 1));
}

void TEditorStylesForm::Exchange(int iTo) {
  const int row = GridStylesView->FocusedRow();
  if (row < 0 || row >= FRows.size() || iTo < 0 || iTo >= FRows.size()) return;
  FRows.swapItemsAt(row, iTo);
  GridStylesView->Fill(int(FRows.size()));
  GridStylesView->FocusRow(iTo);
}

// Focus has to leave the cell editor before FRows is read, because a typed value gets there only
// through SetCell.
void TEditorStylesForm::DoOK() {
  // A cell still being typed into counts.
  if (GridStylesView->Editing()) GridStylesView->setFocus();
  const model::TPropertyInfo* info = FObject.Find(FName);
  QVariantList items;
  for (const QVariant& r : FRows) {
    // The defaults are removed from a copy, so FRows keeps its full rows. A FontSize of 8 is left
    // out if the table's default is 8, and LoadStyles puts it back from the same table. Without
    // table information every key is written.
    QVariantMap item = r.toMap();
    // What equals the table's default is left out, as the reader gives it.
    if (info)
      for (const model::TPropertyInfo& p : info->Item)
        if (item.contains(p.Name) && item.value(p.Name) == model::DefaultOf(p)) item.remove(p.Name);
    items << item;
  }
  FObject.Write(FName, items);
  accept();
}

void TEditorStylesForm::done(int iResult) {
  // QDialog's accept and reject both end in done, so this call runs whether the styles were
  // written or discarded.
  KeepDialogLayout(*this, {GridStylesView}, nullptr, true);
  TValueDialog::done(iResult);
}

}  // namespace zelq::studio
