/*
 * Lets the user list, add, copy, delete, move and activate the values of a component, and pick one
 * of them by its caption. The values page reads the component's "Values" property itself but
 * leaves changes to the callbacks of its TValueItemsHost, which TEditorValueForm builds around the
 * value it edits. The page has to be added before its menus can be filled, and the menus are
 * filled for one table at a time. The chooser dialog stands apart from the page: it writes the
 * chosen caption into a property of the object it was loaded with.
 */
#include "zelq/presenter/ValueEditors.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "DataViews/Value.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using model::LnStr;
using model::TInspectorTarget;
using widgets::Named;

// ---- the values page ----

void TValueItemsEditor::AddValuesPage(int iList, TValueItemsHost iHost, bool iFormatFirst) {
  // The host is moved into the member first, since iHost is empty afterwards and the closures
  // below work from FHost or from a copy of its Component.
  FHost = std::move(iHost);
  FValuesList = iList;
  const auto component = FHost.Component;
  TList values;
  values.Texts = [component] {
    QStringList l;
    if (component())
      for (const QVariant& v : component()->Value("Values").toList()) l << BindingText(v.toMap(), client::fkDouble);
    return l;
  };
  values.Target = [component](int i) { return TInspectorTarget(component(), "Values", i); };
  // The host removes the item before Deleted is told, so what Deleted does sees the shortened
  // list. The index is the one the item had.
  values.Delete = [this, iList](int i) {
    if (!FHost.Component()) return;
    FHost.Delete(i);
    Deleted(iList, i);
  };
  values.Move = [this](int iFrom, int iTo) {
    if (FHost.Component()) FHost.Move(iFrom, iTo);
  };
  // The item's row in the inspector with the named property's editor open.
  const auto edit = [this, component](const QString& iProperty) {
    // The outer call fixes the property name and the inner closure takes the row, so one helper
    // serves Format and Visual Script. A row of -1, meaning no selection, does nothing.
    return [this, component, iProperty](int i) {
      if (!component() || i < 0 || !FInspector) return;
      // The item is shown before EditItem is called, because the property to edit belongs to that
      // item.
      Show(TInspectorTarget(component(), "Values", i));
      FInspector->EditItem(iProperty);
    };
  };
  values.DoubleClick = edit("Format");
  // The list is added before the menus, which hang on FLists[iList].Bar.
  AddList("TabValues", "Values", "ListViewValues", values);
  QMenu* menu = Named(FLists[std::size_t(iList)].Bar->addMenu(LnStr("New")), "MenuValuesNew", LnStr("New"));
  // This submenu and the Number and Convert ones get their entries from FillValueMenus, once the
  // table is known.
  MenuNewDimension = SubMenu(menu, "MenuValuesNewDimension", "Dimension (Count)");
  MenuNewNumber = SubMenu(menu, "MenuValuesNewNumber", "Number");
  menu->addSeparator();
  MenuNewConvert = SubMenu(menu, "MenuValuesNewConvert", "Convert (Count)");
  menu->addAction(LnStr("Calculation"), this, [this] { NewCalculation(); })->setObjectName("MenuValuesNewCalculation");
  QAction* copy = AddMenu(iList, "MenuValuesCopy", "Copy", [this] { CopyValue(); });
  AddDeleteMenu(iList, "MenuValuesDelete");
  // Both pointers are set by the two helpers below, so the menu order can vary while the pop-up
  // still finds both actions.
  QAction* activate = nullptr;
  QAction* format = nullptr;
  const auto addActivate = [&] {
    activate = AddMenu(iList, "MenuValuesActivate", "Activate", [this] { ActivateValue(); });
  };
  const auto addFormat = [&] {
    format = AddMenu(iList, "MenuValuesFormat", "Format", [this, edit, iList] { edit("Format")(SelectedRow(iList)); });
  };
  if (iFormatFirst) {
    addFormat();
    addActivate();
  } else {
    addActivate();
    addFormat();
  }
  AddMenu(iList, "MenuValuesVisualScript", "Visual Script",
          [this, edit, iList] { edit("VisualScript")(SelectedRow(iList)); });
  AddMoveMenus(iList, "MenuValuesMove");
  // The list's pop-up.
  QListWidget* list = FLists[std::size_t(iList)].List;
  auto* popup = Named(new QMenu(list), "PopupValues", "Values");
  // A pop-up entry triggers the menu bar's action instead of repeating its handler, so both ways
  // run the same code. The caption is copied once, when the entry is made.
  const auto entry = [popup](const QString& iName, QAction* iCommand) {
    QAction* a = popup->addAction(iCommand->text());
    a->setObjectName(iName);
    connect(a, &QAction::triggered, iCommand, &QAction::trigger);
  };
  entry("MenuPopupValuesCopy", copy);
  entry("MenuPopupValuesDelete", MenuAction(iList, "MenuValuesDelete"));
  popup->addSeparator();
  if (iFormatFirst) entry("MenuPopupValuesFormat", format);
  entry("MenuPopupValuesActivate", activate);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  // A list widget reports the point in coordinates of its viewport, so the viewport, not the list,
  // maps it to the screen.
  connect(list, &QWidget::customContextMenuRequested, popup,
          [popup, list](const QPoint& iAt) { popup->popup(list->viewport()->mapToGlobal(iAt)); });
}

// Dimensions and date converts create a value that counts items, while number fields create a sum.
// The entries belong to iTable, so another table needs another call.
void TValueItemsEditor::FillValueMenus(const QString& iTable) {
  const inspector::TTableFields fields = inspector::LoadTableFields(EditorLookup(), iTable, false, false);
  const QStringList converts = inspector::LoadTableDateDimensions(EditorLookup(), iTable);
  FillMenu(MenuNewDimension, fields.Dimensions, [this](const QString& f) { NewValue(client::fcCountItems, f); });
  FillMenu(MenuNewNumber, fields.Doubles, [this](const QString& f) { NewValue(client::fcSum, f); });
  FillMenu(MenuNewConvert, converts, [this](const QString& f) { NewValue(client::fcCountItems, f); });
}

// Component is tested as a function before it is called, as a host that was not set has none.
// Added is called only for an index of 0 or more.
void TValueItemsEditor::NewValue(client::TFieldCalc iCalc, const QString& iField) {
  model::TQueryComponent* c = FHost.Component ? FHost.Component() : nullptr;
  if (!c) return;
  const int index = FHost.Add(client::fkDouble, iCalc, iField, {});
  if (index >= 0) Added(TInspectorTarget(c, "Values", index));
}

// If the caption question is not answered, nothing is added. The new value has kind fkCalcDouble,
// with the translated word "Calculated" as its field.
void TValueItemsEditor::NewCalculation(const QString& iCaption) {
  model::TQueryComponent* c = FHost.Component ? FHost.Component() : nullptr;
  QString caption;
  if (!c || !AskCaption(this, LnStr("Calculated Number"), iCaption, caption)) return;
  const int index = FHost.Add(client::fkCalcDouble, client::fcSum, LnStr("Calculated"), caption);
  if (index >= 0) Added(TInspectorTarget(c, "Values", index));
}

// The row is checked against the values read now, not against the list on screen: with three
// values, rows 0 to 2 pass and 3 is refused. The copied value's FieldCaption goes into the
// question for a new caption.
void TValueItemsEditor::CopyValue(const QString& iCaption) {
  model::TQueryComponent* c = FHost.Component ? FHost.Component() : nullptr;
  const int row = SelectedRow(FValuesList);
  const QVariantList items = c ? c->Value("Values").toList() : QVariantList();
  if (!c || row < 0 || row >= items.size()) return;
  QString caption;
  if (!AskCaption(this, items[row].toMap().value("FieldCaption").toString(), iCaption, caption)) return;
  const int index = FHost.Copy(row, caption);
  if (index >= 0) Added(TInspectorTarget(c, "Values", index));
}

// After the host's change the inspector is asked to check the same component, so that it can show
// the new state.
void TValueItemsEditor::ActivateValue() {
  model::TQueryComponent* c = FHost.Component ? FHost.Component() : nullptr;
  const int row = SelectedRow(FValuesList);
  if (!c || row < 0 || row >= c->Value("Values").toList().size()) return;
  FHost.Activate(row);
  if (FInspector) FInspector->CheckRefresh(c);
  MarkModified();
}

// ---- the value's editor ----

TEditorValueForm::TEditorValueForm(inspector::TWorkInspector& iInspector)
    : TValueItemsEditor("EditorValueForm", iInspector) {
  // The callbacks ask FValue at each call, so a later LoadValue redirects them all without
  // rebuilding the page. With no value, adding and copying give -1 and the others do nothing.
  const std::function<TIntValue*()> value = [this] { return FValue.data(); };
  AddValuesPage(tlValues,
                {[value]() -> model::TQueryComponent* { return value(); },
                 [value](client::TFieldKind k, client::TFieldCalc c, const QString& f, const QString& n) {
                   return value() ? value()->AddValue(k, c, f, n) : -1;
                 },
                 [value](int i, const QString& n) { return value() ? value()->CopyValue(i, n) : -1; },
                 [value](int i) {
                   if (value()) value()->DeleteValue(i);
                 },
                 [value](int iFrom, int iTo) { return value() && value()->MoveValue(iFrom, iTo); },
                 [value](int i) {
                   if (value()) value()->ActivateValue(i);
                 }},
                false);
  MenuNewFilter = AddFiltersPage(tlFilters, [value]() -> model::TQueryComponent* { return value(); });
}

model::TComponent* TEditorValueForm::Edited() const { return FValue; }

// FValue is set first because the page's callbacks read it while the lists are refilled. A null
// clears it and skips the steps that need a value.
void TEditorValueForm::LoadValue(TIntValue* iValue) {
  FValue = iValue;
  if (!iValue) return;
  PlaceFor(*iValue);
  FillValueMenus(iValue->Table());
  FillFilters(MenuNewFilter, iValue);
  Refill();
}

void TEditorValueForm::NewFilter(const QString& iName) { AddFilterOf(FValue, iName); }

// ---- the value chooser ----

TEditorValueItemForm::TEditorValueItemForm(QWidget* iParent) : QDialog(iParent) {
  Named(this, "EditorValueItemForm", "EditorValueItemForm");
  setWindowTitle(LnStr("Dimension"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  ListView = Named(new QListWidget(this), "ListView", LnStr("Dimension"));
  ListView->setUniformItemSizes(true);
  layout->addWidget(ListView, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ButtonOK = Named(new QPushButton(LnStr("OK"), this), "ButtonOK", LnStr("OK"));
  ButtonCancel = Named(new QPushButton(LnStr("Cancel"), this), "ButtonCancel", LnStr("Cancel"));
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorValueItemForm::Accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListView, &QListWidget::itemDoubleClicked, this, &TEditorValueItemForm::Accept);
  resize(272, 394);
}

// Rows are matched to the property's current text by caption. If two values share that caption,
// the later row ends up current. A null object means an empty current text.
void TEditorValueItemForm::LoadValueItem(model::TComponent* iObject, const QVariantList& iValues,
                                         const QString& iName) {
  FObject = iObject;
  FName = iName;
  const QString current = iObject ? iObject->Value(iName).toString() : QString();
  ListView->clear();
  for (const QVariant& v : iValues) {
    const QString caption = v.toMap().value("FieldCaption").toString();
    auto* row = new QListWidgetItem(caption, ListView);
    row->setData(Qt::UserRole, caption);
    row->setSizeHint(QSize(0, 24));
    if (caption == current) ListView->setCurrentItem(row);
  }
}

// The current row must also be selected, since a list can keep a current row whose selection was
// removed.
void TEditorValueItemForm::Accept() {  // NOLINT(bugprone-virtual-near-miss)
  QListWidgetItem* row = ListView->currentItem();
  if (!row || !row->isSelected()) {
    model::ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  if (FObject) {
    const QString caption = row->data(Qt::UserRole).toString();
    // An object on a frame is changed through the frame, with the edit object alive around both
    // the change and the modified mark. Without a frame the value is set directly.
    if (auto* frame = qobject_cast<model::TFrame*>(model::FrameOf(FObject))) {
      model::TFrameEdit edit(*frame);
      frame->SetProperty(*FObject, FName, caption);
      frame->AddModified();
    } else {
      FObject->SetValue(FName, caption);
    }
  }
  accept();
}

// Items are refused because the dialog reads "Values" from the component and writes the caption to
// a property of that same component.
bool OpenValueItemChooser(const widgets::TEditorCall& iCall) {
  model::TComponent* c = iCall.Target.Component();
  if (!c || iCall.Target.IsItem()) return false;
  TEditorValueItemForm dialog(iCall.Parent);
  dialog.LoadValueItem(c, c->Value("Values").toList(), iCall.Info.Name);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace zelq::presenter
