/*
 * Builds the parts shared by editors whose grids show lists of fields or filters: ready-made
 * columns, New menus, drag and drop, and whole pages. A map from grid to collection property lets
 * one set of overrides serve several grids, since a row's target is always component, collection
 * and index. Column setters write through WriteValue, then refresh the inspector and, where other
 * cells may change, the grid. Field names for the New menus are loaded once by LoadLists when the
 * component is bound and read when a menu opens. Adding, copying and deleting fields is left to
 * operations passed in by the derived editor, while filters are handled here.
 */
#include "zelq/studio/FieldEditorForm.h"

#include <QActionGroup>
#include <QLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "zelq/model/Filter.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/QueryComponent.h"
#include "zelq/studio/FormatForm.h"
#include "zelq/studio/GroupsForm.h"

namespace zelq::studio {

using model::LnStr;
using model::TInspectorTarget;

// Returns the untranslated caption; callers pass it through LnStr. An ident that is not in the
// table gives "Unknown".
QString FieldKindCaption(const QString& iKind) {
  static const std::pair<const char*, const char*> kinds[] = {{"fkDimension", "Dimension"},
                                                              {"fkDouble", "Number"},
                                                              {"fkString", "Text"},
                                                              {"fkCalcDouble", "Calculated Number"},
                                                              {"fkCalcString", "Calculated Text"}};
  for (const auto& [ident, caption] : kinds)
    if (iKind == QLatin1String(ident)) return caption;
  return "Unknown";
}

// Runs in parallel with DateCalcIdents: the name at an index is the text shown for the ident at
// that index, so both lists must change together.
const QStringList& DateCalcNames() {
  static const QStringList names{"None", "Year", "YearToDate", "Rolling", "OffsetYear", "OffsetYearToDate"};
  return names;
}

const QStringList& DateCalcIdents() {
  static const QStringList idents{"dcNone",    "dcYear",       "dcYearToDate",
                                  "dcRolling", "dcOffsetYear", "dcOffsetYearToDate"};
  return idents;
}

// Compares with the translated word, ignoring case and outer blanks, so " yes " counts where the
// translation is "Yes". Other text, the empty one included, means no.
bool IsYesText(const QString& iText) { return iText.trimmed().compare(LnStr("Yes"), Qt::CaseInsensitive) == 0; }

TFieldEditorForm::TFieldEditorForm(const QString& iFormName, TEditorContext iContext)
    : TEditorForm(iFormName, std::move(iContext)) {}

// Must be called for a grid before it is filled, as rows, targets and moves are looked up through
// this map.
void TFieldEditorForm::BindCollection(TEditorGrid& iGrid, const QString& iCollection) {
  FCollections[&iGrid] = iCollection;
}

// A grid that was never bound gives an empty name, which MoveItem takes as a reason to refuse.
QString TFieldEditorForm::CollectionOf(const TEditorGrid& iGrid) const {
  const auto it = FCollections.find(&iGrid);
  return it == FCollections.end() ? QString() : it->second;
}

TInspectorTarget TFieldEditorForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  return {Component(), CollectionOf(iGrid), iRow};
}

int TFieldEditorForm::CountOf(const TEditorGrid& iGrid) const {
  return Component() ? int(Component()->Value(CollectionOf(iGrid)).toList().size()) : 0;
}

// The list is read, reordered and written back as one property value through the frame.
// QList::move takes the item out and puts it in at the new place: moving 0 to 2 turns A, B, C into
// B, C, A.
bool TFieldEditorForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  model::TFrame* frame = Frame();
  const QString collection = CollectionOf(iGrid);
  if (!frame || collection.isEmpty()) return false;
  QVariantList items = Component()->Value(collection).toList();
  if (iFrom < 0 || iFrom >= items.size() || iTo < 0 || iTo >= items.size()) return false;
  items.move(iFrom, iTo);
  return frame->SetProperty(*Component(), collection, items);
}

// Value items hold numbers, so a dimension or a converted date field is added as a number that
// counts items, while a number field is summed. Dropping a field on the grid follows the same rule
// as the menu.
void TFieldEditorForm::AddValueItemsNew(QToolBar* iBar, TEditorGrid& iGrid, const QString& iPrefix, TValueAdd iNew) {
  // Turns a calculation into the handler for a picked field; the caption is left empty.
  auto add = [iNew](client::TFieldCalc iCalc) {
    return [iNew, iCalc](const QString& f) { iNew(client::fkDouble, iCalc, f, {}); };
  };
  AddNewMenu(
      iBar, iPrefix + "New",
      {{iPrefix + "NewDimension", "Dimension (Count)", [this] { return TableFields().Dimensions; },
        add(client::fcCountItems)},
       {iPrefix + "NewDouble", "Number", [this] { return TableFields().Doubles; }, add(client::fcSum)},
       {iPrefix + "NewConvert", "Convert (Count)", [this] { return ConvertList(); }, add(client::fcCountItems), true},
       {iPrefix + "NewCalcDouble",
        "Calculation",
        {},
        [this, iNew](const QString&) {
          QString caption;
          // Unless a caption is given, no calculated item is added.
          if (AskCaption(LnStr("Calculated Number"), caption))
            iNew(client::fkCalcDouble, client::fcSum, LnStr("Calculated"), caption);
        },
        false,
        true}});
  SetFieldDrops(iGrid,
                {{"Dimension", client::fkDouble, client::fcCountItems}, {"Double", client::fkDouble, client::fcSum}},
                [iNew](client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField) {
                  iNew(iKind, iCalc, iField, {});
                });
}

// Builds the page with its bar, grid, columns and commands. What is done to the items comes in
// through iOps, while this function takes care of the focus and the inspector afterwards. iLook
// may be empty; if given, it adds one more column after the kind.
QToolBar* TFieldEditorForm::AddValueItemsPage(TEditorGrid*& oGrid,
                                              const std::function<TGridColumn(TEditorGrid&)>& iLook, TValueItemOps iOps,
                                              const QString& iItems) {
  QWidget* page = AddPage("Tab" + iItems, iItems);
  QToolBar* bar = AddBar(page, "Bar" + iItems, iItems);
  oGrid = AddGrid(page, "Grid" + iItems + "View");
  // The handlers below capture this reference, which stands for the grid object and not for the
  // local name, so they keep working after the function returns.
  TEditorGrid& grid = *oGrid;
  BindCollection(grid, iItems);
  const QString view = "Grid" + iItems + "View", menu = "Menu" + iItems;
  grid.AddColumn(TextColumn(grid, view + "FieldCaption", "Caption", "FieldCaption"));
  grid.AddColumn(TextColumn(grid, view + "Field", "Field", "Field"));
  grid.AddColumn(KindColumn(grid, view + "Kind"));
  if (iLook) grid.AddColumn(iLook(grid));
  grid.AddColumn(DateCalcColumn(grid, view + "DateCalc"));
  grid.AddColumn(IntegerColumn(grid, view + "DateOffset", "Date Offset", "DateOffset"));
  grid.AddColumn(GroupsColumn(grid, view + "Groups"));
  AddCommand(bar, menu + "Copy", "Copy", [this, &grid, iOps, iItems] {
    model::TComponent* owner = iOps.Owner();
    const int row = grid.FocusedRow();
    if (!owner || row < 0 || row >= CountOf(grid)) return;
    QString caption;
    // The present caption is offered as the start value; declining leaves the list as it is.
    if (!AskCaption(owner->Value(iItems).toList()[row].toMap().value("FieldCaption").toString(), caption)) return;
    const int index = iOps.Copy(row, caption);
    // A negative index means that nothing was copied, and the selection then stays.
    if (index >= 0) SelectNew(TInspectorTarget(owner, iItems, index));
  });
  AddGridCommands(bar, grid, menu, nullptr, [this, &grid, iOps] {
    const int row = grid.FocusedRow();
    if (!iOps.Owner() || row < 0 || row >= CountOf(grid)) return;
    iOps.Delete(row);
    // The count is read again after the delete, because AfterDelete expects the number of items
    // left.
    AfterDelete(grid, CountOf(grid), row);
  });
  // AddCommand can only append, so Visual Script is taken off the end and put before First with a
  // separator behind it. With the New menu placed in front later, the bar reads New, Copy, Delete,
  // Visual Script, then the moves.
  QAction* first = bar->findChild<QAction*>(menu + "First");
  QAction* visual = AddCommand(bar, menu + "Visual", "Visual Script", [this, &grid] { VisualScript(grid); });
  bar->removeAction(visual);
  bar->insertAction(first, visual);
  bar->insertSeparator(first);
  AddValueItemsNew(bar, grid, menu,
                   [this, iOps, iItems](client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                        const QString& iCaption) {
                     model::TComponent* owner = iOps.Owner();
                     const int index = owner ? iOps.Add(iKind, iCalc, iField, iCaption) : -1;
                     // A failed add passes an empty target, which clears the inspector instead of
                     // leaving the former item there.
                     SelectNew(index >= 0 ? TInspectorTarget(owner, iItems, index) : TInspectorTarget());
                   });
  return bar;
}

// Here the operations also look after the selection: Copy and Delete are connected as they are,
// and New gets kind, field and caption. The New button is returned so that the caller can extend
// its menu.
QToolButton* TFieldEditorForm::AddFieldItemsBar(QToolBar* iBar, TEditorGrid& iGrid, const QString& iItems,
                                                TFieldItemOps iOps) {
  const QString menu = "Menu" + iItems;
  // Takes a pointer to one of the list members and returns a getter. The list is thus read when
  // the menu opens, after binding has loaded it, and not now while the bar is being built.
  auto list = [this](QStringList inspector::TTableFields::*iList) {
    return [this, iList] { return TableFields().*iList; };
  };
  auto add = [iOps](client::TFieldKind iKind) {
    return [iOps, iKind](const QString& iField) { iOps.New(iKind, iField, {}); };
  };
  QToolButton* button = AddNewMenu(
      iBar, menu + "New",
      {{menu + "NewDimension", "Dimension", list(&inspector::TTableFields::Dimensions), add(client::fkDimension)},
       {menu + "NewDouble", "Number", list(&inspector::TTableFields::Doubles), add(client::fkDouble)},
       {menu + "NewString", "Text", list(&inspector::TTableFields::Strings), add(client::fkString)},
       {menu + "NewConvert", "Convert", [this] { return ConvertList(); }, add(client::fkDimension), true}});
  // Calculated fields come from no table list, so this sub-menu is filled once by hand with a
  // number and a text entry that ask for a caption.
  QMenu* calc = button->menu()->addMenu(LnStr("Calculation"));
  calc->setObjectName(menu + "NewCalc");
  for (const bool number : {true, false}) {
    QAction* a = calc->addAction(LnStr(number ? "Number" : "Text"), this, [this, iOps, number] {
      QString caption;
      if (AskCaption(LnStr(number ? "Calculated Number" : "Calculated Text"), caption))
        iOps.New(number ? client::fkCalcDouble : client::fkCalcString, LnStr("Calculated"), caption);
    });
    a->setObjectName(menu + (number ? "NewCalcDouble" : "NewCalcString"));
  }
  QAction* copy = AddCommand(iBar, menu + "Copy", "Copy", iOps.Copy);
  iGrid.DeleteAction = AddCommand(iBar, menu + "Delete", "Delete", iOps.Delete);
  iBar->addSeparator();
  AddCommand(iBar, menu + "Visual", "Visual Script", [this, &iGrid] { VisualScript(iGrid); });
  iBar->addSeparator();
  const std::pair<const char*, TMoveKind> moves[] = {
      {"First", mvFirst}, {"Up", mvUp}, {"Down", mvDown}, {"Last", mvLast}};
  for (const auto& [caption, kind] : moves)
    AddCommand(iBar, menu + caption, caption, [this, &iGrid, kind = kind] { Move(iGrid, kind); });
  // Needs the copy and delete commands made above, as the popup entries trigger them.
  AddPopup(iGrid, "Popup" + iItems,
           {{"MenuPopup" + iItems + "Copy", copy}, {"MenuPopup" + iItems + "Delete", iGrid.DeleteAction}});
  // The calculation in these entries is a filler: the handler drops it and passes on only kind and
  // field.
  SetFieldDrops(
      iGrid,
      {{"Dimension", client::fkDimension, client::fcSum},
       {"Double", client::fkDouble, client::fcSum},
       {"String", client::fkString, client::fcSum}},
      [iOps](client::TFieldKind iKind, client::TFieldCalc, const QString& iField) { iOps.New(iKind, iField, {}); });
  return button;
}

QString TFieldEditorForm::TableName() const { return Component() ? Component()->Value("Table").toString() : QString(); }

// Bind calls this before the controls are filled. The lists are emptied first, so a component
// without a table, or a missing lookup, does not keep the fields of an earlier one.
void TFieldEditorForm::LoadLists() {
  FFields = {};
  FConvert.clear();
  // Once, when bound; a failed lookup leaves the lists empty and says nothing.
  if (!HasLookup() || TableName().trimmed().isEmpty()) return;
  FFields = inspector::LoadTableFields(Lookup(), TableName(), true, false);
  // Convert offers the date and time fields, to be added as dimensions or counts.
  FConvert = FFields.Dates + FFields.Times;
}

// The setter returns the refusal message, which the grid reports, or an empty string. iRefill is
// for properties whose change shows in other cells of the grid too.
TGridColumn TFieldEditorForm::TextColumn(TEditorGrid& iGrid, const QString& iName, const QString& iCaption,
                                         const QString& iProperty, bool iRefill) {
  TGridColumn c{iName, iCaption, ckText};
  c.Width = 120;
  // The column outlives this call inside the grid, so its functions capture the grid's address and
  // copies of the names.
  TEditorGrid* grid = &iGrid;
  c.Get = [this, grid, iProperty](int iRow) { return TargetOf(*grid, iRow).Value(iProperty); };
  c.Set = [this, grid, iProperty, iRefill](int iRow, const QVariant& iValue) {
    const QString message = WriteValue(TargetOf(*grid, iRow), iProperty, iValue.toString());
    if (!message.isEmpty()) return message;
    if (iRefill) FillGrid(*grid);
    RefreshInspector();
    return QString();
  };
  return c;
}

// A non-empty iFixed is shown for all rows, for collections whose items carry no kind of their
// own; otherwise the item's Kind is read.
TGridColumn TFieldEditorForm::KindColumn(TEditorGrid& iGrid, const QString& iName, const QString& iFixed) {
  TGridColumn c{iName, "Kind", ckReadOnly};
  TEditorGrid* grid = &iGrid;
  c.Get = [this, grid, iFixed](int iRow) {
    return QVariant(
        LnStr(FieldKindCaption(iFixed.isEmpty() ? TargetOf(*grid, iRow).Value("Kind").toString() : iFixed)));
  };
  return c;
}

TGridColumn TFieldEditorForm::ColorColumn(TEditorGrid& iGrid, const QString& iName, const QString& iProperty) {
  TGridColumn c{iName, "Color", ckColor};
  c.Width = 130;
  TEditorGrid* grid = &iGrid;
  c.Get = [this, grid, iProperty](int iRow) { return TargetOf(*grid, iRow).Value(iProperty); };
  c.Set = [this, grid, iProperty](int iRow, const QVariant& iValue) {
    // The colour is written as a whole number, not as the cell's text.
    const QString message = WriteValue(TargetOf(*grid, iRow), iProperty, iValue.toLongLong());
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  return c;
}

// The cell shows the format and its button opens the dialog. The dialog gets the item itself, and
// after acceptance nothing is written here; grid and inspector are just read again.
TGridColumn TFieldEditorForm::FormatColumn(TEditorGrid& iGrid, const QString& iName, const QString& iProperty) {
  TGridColumn c{iName, "Format", ckButton};
  TEditorGrid* grid = &iGrid;
  c.Get = [this, grid, iProperty](int iRow) { return TargetOf(*grid, iRow).Value(iProperty); };
  c.Button = [this, grid, iProperty](int iRow) {
    const TInspectorTarget item = TargetOf(*grid, iRow);
    if (!item.Valid()) return;
    model::TRecordingPrompt nobody;
    TEditorFormatForm dialog(Context().Prompt ? *Context().Prompt : nobody, this);
    dialog.LoadFormat(item, iProperty, item.Value(iProperty).toString());
    if (dialog.exec() != QDialog::Accepted) return;
    FillGrid(*grid);
    RefreshInspector();
  };
  return c;
}

// The property stores the ident while the cell shows the name: choosing "Rolling" writes
// dcRolling.
TGridColumn TFieldEditorForm::DateCalcColumn(TEditorGrid& iGrid, const QString& iName) {
  TGridColumn c{iName, "Date Calc", ckCombo, DateCalcIdents(), DateCalcNames()};
  c.Width = 120;
  TEditorGrid* grid = &iGrid;
  c.Get = [this, grid](int iRow) { return TargetOf(*grid, iRow).Value("DateCalc"); };
  c.Set = [this, grid, iName](int iRow, const QVariant& iText) {
    // The first item whose text it is; no item: none.
    const QString ident = ComboValue(grid->Column(grid->ColumnOf(iName)), iText.toString(), "dcNone");
    const QString message = WriteValue(TargetOf(*grid, iRow), "DateCalc", ident);
    if (!message.isEmpty()) return message;
    // The grid is refilled because other cells may depend on the new calculation.
    FillGrid(*grid);
    RefreshInspector();
    return QString();
  };
  return c;
}

// iStep is the step of the spin cell.
TGridColumn TFieldEditorForm::IntegerColumn(TEditorGrid& iGrid, const QString& iName, const QString& iCaption,
                                            const QString& iProperty, int iStep) {
  TGridColumn c{iName, iCaption, ckSpin};
  c.Step = iStep;
  TEditorGrid* grid = &iGrid;
  c.Get = [this, grid, iProperty](int iRow) { return TargetOf(*grid, iRow).Value(iProperty); };
  c.Set = [this, grid, iProperty](int iRow, const QVariant& iValue) {
    bool ok = false;
    // Text that is not a whole number is written as 0 and not refused: " 12 " gives 12, while
    // "abc" and an empty cell give 0.
    const qlonglong v = iValue.toString().trimmed().toLongLong(&ok);
    const QString message = WriteValue(TargetOf(*grid, iRow), iProperty, ok ? v : 0);
    if (!message.isEmpty()) return message;
    FillGrid(*grid);
    RefreshInspector();
    return QString();
  };
  return c;
}

// The cell works with the values "True" and "False" and shows Yes and No, while the property is
// written as a boolean.
TGridColumn TFieldEditorForm::YesNoColumn(TEditorGrid& iGrid, const QString& iName, const QString& iCaption,
                                          const QString& iProperty) {
  TGridColumn c{iName, iCaption, ckCombo, {"True", "False"}, {"Yes", "No"}};
  TEditorGrid* grid = &iGrid;
  c.Get = [this, grid, iProperty](int iRow) {
    return QVariant(TargetOf(*grid, iRow).Value(iProperty).toBool() ? "True" : "False");
  };
  c.Set = [this, grid, iProperty](int iRow, const QVariant& iText) {
    // The setter gets the shown text, not the value, hence the comparison with the translated Yes;
    // other input writes false.
    const QString message = WriteValue(TargetOf(*grid, iRow), iProperty, IsYesText(iText.toString()));
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  return c;
}

// The cell tells whether the item has groups: an empty list reads No, a list with at least one
// entry reads Yes.
TGridColumn TFieldEditorForm::GroupsColumn(TEditorGrid& iGrid, const QString& iName, const QString& iProperty) {
  TGridColumn c{iName, "Groups", ckButton};
  TEditorGrid* grid = &iGrid;
  c.Get = [this, grid, iProperty](int iRow) {
    return QVariant(LnStr(TargetOf(*grid, iRow).Value(iProperty).toList().isEmpty() ? "No" : "Yes"));
  };
  c.Button = [this, grid](int iRow) {
    const TInspectorTarget item = TargetOf(*grid, iRow);
    if (!item.Valid()) return;
    model::TRecordingPrompt nobody;
    // A handler in the context takes precedence over the built-in dialog. Both report whether
    // something changed, and without a change neither grid nor inspector is read again.
    const bool changed = Context().EditGroups ? Context().EditGroups(item)
                                              : EditGroups(item, Context().Prompt ? *Context().Prompt : nobody,
                                                           {Context().Runner, Context().Connection}, this);
    if (!changed) return;
    FillGrid(*grid);
    RefreshInspector();
  };
  return c;
}

// Builds the New button from entries of two sorts: a command, which runs its handler with an empty
// text, and a list, whose handler gets the text of the entry picked. The button goes to the front
// of the bar.
QToolButton* TFieldEditorForm::AddNewMenu(QToolBar* iBar, const QString& iName,
                                          const std::vector<TNewEntry>& iEntries) {
  auto* button = new QToolButton(iBar);
  button->setObjectName(iName);
  button->setText(LnStr("New"));
  button->setToolTip(LnStr("New"));
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  menu->setObjectName(iName + "Menu");
  button->setMenu(menu);
  for (const TNewEntry& e : iEntries) {
    if (e.Separator) menu->addSeparator();
    if (e.Command) {
      QAction* a = menu->addAction(LnStr(e.Caption));
      a->setObjectName(e.Name);
      connect(a, &QAction::triggered, this, [pick = e.Pick] {
        if (pick) pick({});
      });
      continue;
    }
    // A list without a caption is the menu itself (the Filters' New), else a sub-menu.
    QMenu* sub = e.Caption.isEmpty() ? menu : menu->addMenu(LnStr(e.Caption));
    if (sub != menu) sub->setObjectName(e.Name);
    // The group holds just the generated entries, so a refill can remove them without touching
    // other entries of the same menu. It also gives one signal for the whole list, so no
    // connection has to be renewed.
    auto* list = new QActionGroup(sub);
    list->setObjectName(e.Name + "List");
    // Filled when it opens, or the New menu it belongs to, from the lists loaded at binding, so
    // that its entries exist as soon as the New menu shows.
    const auto fill = [sub, list, e] {
      // A deleted action leaves both menu and group by itself; the loop runs over the copy that
      // actions() returns.
      for (QAction* a : list->actions()) delete a;
      // Each entry named by its place, so that the driver reaches it.
      for (const QString& field : e.List ? e.List() : QStringList()) {
        QAction* a = sub->addAction(field);
        // The count is taken before the entry joins the group, so names start at 0: the list's
        // name followed by 0, then by 1.
        a->setObjectName(list->objectName() + QString::number(list->actions().size()));
        list->addAction(a);
      }
    };
    // The entry is captured by value, because iEntries is gone by the time a menu opens.
    connect(sub, &QMenu::aboutToShow, this, fill);
    if (sub != menu) connect(menu, &QMenu::aboutToShow, this, fill);
    // The entry's text is the sole link back to what it stands for, so the handler must be able to
    // work from that text.
    connect(list, &QActionGroup::triggered, this, [pick = e.Pick](QAction* iAction) {
      if (pick) pick(iAction->text());
    });
  }
  // On an empty bar the null position makes insertWidget append.
  iBar->insertWidget(iBar->actions().isEmpty() ? nullptr : iBar->actions().front(), button);
  return button;
}

// Does nothing without a valid focused item or without an inspector. The item must be loaded
// first, as EditRow works on what the inspector then shows.
void TFieldEditorForm::VisualScript(TEditorGrid& iGrid) {
  const TInspectorTarget item = TargetOf(iGrid, iGrid.FocusedRow());
  if (!item.Valid() || !Context().Inspector) return;
  Context().Inspector->Load(item, true);
  Context().Inspector->EditRow("VisualScript");
}

// The box reads false without a component, and its change goes through the frame's SetProperty.
QWidget* TFieldEditorForm::AddBorderPage() {
  QWidget* page = AddPage("TabProperties", "Properties");
  AddCheck(
      page, "EditBorder", "Border", [this] { return Component() && Component()->Value("Border").toBool(); },
      [this](bool iChecked) {
        if (model::TFrame* f = Frame()) f->SetProperty(*Component(), "Border", iChecked);
      });
  // The stretching spacer keeps the check box at the top of the page.
  page->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
  return page;
}

// The collection stores filter names; reference and kind are looked up in the frame's component of
// that name when a cell is read. The grid is read-only, so the list changes by the menu, by
// dropping, by deleting and by moving.
QWidget* TFieldEditorForm::AddFiltersPage(const QString& iPrefix) {
  QWidget* page = AddPage("Tab" + iPrefix, "Filters");
  QToolBar* bar = AddBar(page, "Bar" + iPrefix, "Filters");
  GridFiltersView = AddGrid(page, "Grid" + iPrefix + "View");
  GridFiltersView->SetReadOnly(true);
  BindCollection(*GridFiltersView, "Filters");
  const QString view = "Grid" + iPrefix + "View";
  TEditorGrid* grid = GridFiltersView;
  // Gives null when the row has no name, the frame has no component of that name, or the component
  // is not a filter. The cells for reference and kind are then blank.
  auto filterOf = [this, grid](int iRow) -> model::TComponent* {
    model::TFrame* frame = Frame();
    const QString name = TargetOf(*grid, iRow).Value("Name").toString();
    model::TComponent* c = frame && !name.isEmpty() ? frame->FindComponent(name) : nullptr;
    return model::FilterOf(c) ? c : nullptr;
  };
  grid->AddColumn({view + "Name",
                   "Name",
                   ckReadOnly,
                   {},
                   {},
                   0,
                   0,
                   1,
                   0,
                   140,
                   [this, grid](int iRow) { return TargetOf(*grid, iRow).Value("Name"); },
                   nullptr,
                   nullptr});
  grid->AddColumn({view + "Reference",
                   "Reference",
                   ckReadOnly,
                   {},
                   {},
                   0,
                   0,
                   1,
                   0,
                   140,
                   [filterOf](int iRow) {
                     const model::TComponent* f = filterOf(iRow);
                     return f ? QVariant(model::FilterOf(f)->FilterReference()) : QVariant();
                   },
                   nullptr,
                   nullptr});
  grid->AddColumn({view + "Kind",
                   "Kind",
                   ckReadOnly,
                   {},
                   {},
                   0,
                   0,
                   1,
                   0,
                   100,
                   [filterOf](int iRow) {
                     const model::TComponent* f = filterOf(iRow);
                     return f ? QVariant(model::FilterKindCaption(f)) : QVariant();
                   },
                   nullptr,
                   nullptr});
  // The empty caption makes AddNewMenu put the filters straight into the New menu, without a
  // sub-menu.
  AddNewMenu(bar, "Menu" + iPrefix + "New",
             {{"Menu" + iPrefix + "New", "",
               [this] {
                 // Collected again whenever the menu opens, so filters added to the frame since
                 // then are offered.
                 QStringList captions;
                 if (model::TFrame* frame = Frame())
                   for (const auto& [caption, filter] : inspector::LoadFormFilters(*frame)) captions << caption;
                 return captions;
               },
               [this](const QString& iCaption) {
                 // The entry's name: its caption up to " (" and its reference.
                 if (model::TFrame* frame = Frame())
                   for (const auto& [caption, filter] : inspector::LoadFormFilters(*frame))
                     if (caption == iCaption) AddFilter(filter->Name());
               }}});
  // AfterDelete runs only if DeleteFilter reports success, and gets the count read after the
  // removal.
  grid->DeleteAction = AddCommand(bar, "Menu" + iPrefix + "Delete", "Delete", [this, grid] {
    const int row = grid->FocusedRow();
    if (row < 0 || row >= CountOf(*grid) || !DeleteFilter(row)) return;
    AfterDelete(*grid, CountOf(*grid), row);
  });
  bar->addSeparator();
  QAction* find = AddCommand(bar, "Menu" + iPrefix + "Find", "Find", [this] { FindFilter(); });
  bar->addSeparator();
  const std::pair<const char*, TMoveKind> moves[] = {
      {"First", mvFirst}, {"Up", mvUp}, {"Down", mvDown}, {"Last", mvLast}};
  for (const auto& [caption, kind] : moves)
    AddCommand(bar, "Menu" + iPrefix + caption, caption, [this, grid, kind = kind] { Move(*grid, kind); });
  AddPopup(
      *grid, "Popup" + iPrefix,
      {{"MenuPopup" + iPrefix + "Delete", grid->DeleteAction}, {{}, nullptr}, {"MenuPopup" + iPrefix + "Find", find}});
  connect(grid, &TEditorGrid::CellDoubleClicked, this, [this] { FindFilter(); });
  // The same function answers while dragging and when dropping: it tells whether the data is a
  // usable filter, and adds it only when iDrop is set.
  grid->SetDrops([this](const QMimeData& iData, bool iDrop) {
    model::TComponent* filter = DraggedFilter(iData);
    if (filter && iDrop) AddFilter(filter->Name());
    return filter != nullptr;
  });
  return page;
}

// Two ways lead to the list. A query component with ViewFilters set adds the filter itself and
// returns its index, negative on failure. Otherwise the name list is edited here and written back
// whole, and a name already in it is refused.
bool TFieldEditorForm::AddFilter(const QString& iName) {
  model::TFrame* frame = Frame();
  if (!frame || iName.isEmpty()) return false;
  if (auto* view = qobject_cast<model::TQueryComponent*>(Component()); view && ViewFilters) {
    const int index = view->AddFilter(iName);
    if (index < 0) return false;
    SelectNew(TInspectorTarget(view, "Filters", index));
    return true;
  }
  QVariantList items = Component()->Value("Filters").toList();
  if (model::FindFilterName(items, iName) >= 0) return false;
  model::AddFilterName(items, iName);
  if (!frame->SetProperty(*Component(), "Filters", items)) return false;
  // The new name was put at the end, so its index is the new size less one: the third filter is
  // shown as index 2.
  SelectNew(TInspectorTarget(Component(), "Filters", int(items.size()) - 1));
  return true;
}

// Returns whether the filter is really gone, so that the caller moves the focus only then.
bool TFieldEditorForm::DeleteFilter(int iIndex) {
  model::TFrame* frame = Frame();
  QVariantList items = Component() ? Component()->Value("Filters").toList() : QVariantList();
  if (!frame || iIndex < 0 || iIndex >= items.size()) return false;
  if (auto* view = qobject_cast<model::TQueryComponent*>(Component()); view && ViewFilters) {
    view->DeleteFilter(iIndex);
    // Success is judged by comparing the list with the copy read before the call: three names
    // before and two after mean it worked, three and three that it did not.
    return view->Value("Filters").toList().size() < items.size();
  }
  items.removeAt(iIndex);
  return frame->SetProperty(*Component(), "Filters", items);
}

// Used by the Find command and by a double click. Without a handler in the context, or with no
// name in the focused row, nothing happens.
void TFieldEditorForm::FindFilter() {
  if (!GridFiltersView || !Context().SelectComponent) return;
  const QString name = TargetOf(*GridFiltersView, GridFiltersView->FocusedRow()).Value("Name").toString();
  if (!name.isEmpty()) Context().SelectComponent(Component(), name);
}

// Accepts database fields whose node kind is in the table; the first match decides kind and
// calculation. With the value items' table, a dropped "Dimension" becomes a number that counts
// items.
void TFieldEditorForm::SetFieldDrops(TEditorGrid& iGrid, std::vector<TFieldDrop> iKinds, TFieldAdd iAdd) {
  iGrid.SetDrops([kinds = std::move(iKinds), add = std::move(iAdd)](const QMimeData& iData, bool iDrop) {
    designer::TDragData d;
    // Data that cannot be read, has another kind or lacks a name is refused, so iAdd is not called
    // with an empty field.
    if (!DragOf(iData, d) || d.Kind != designer::dgDatabase || d.Name.isEmpty()) return false;
    for (const TFieldDrop& k : kinds)
      if (d.NodeKind == QLatin1String(k.NodeKind)) {
        // While dragging, the match alone gives the answer; the item is added on the drop.
        if (iDrop) add(k.Kind, k.Calc, d.Name);
        return true;
      }
    return false;
  });
}

bool TFieldEditorForm::DragOf(const QMimeData& iData, designer::TDragData& oData) {
  return designer::TDragData::FromMime(&iData, oData);
}

// Returns the dragged component only if it is a filter of the edited component's own frame, since
// the collection stores a bare name that is looked up there.
model::TComponent* TFieldEditorForm::DraggedFilter(const QMimeData& iData) const {
  designer::TDragData d;
  model::TFrame* frame = Frame();
  if (!frame || !DragOf(iData, d) || d.Kind != designer::dgComponent) return nullptr;
  // Frame names are compared without regard to case. Data that names no frame is let through, and
  // the lookup below decides.
  if (!d.Frame.isEmpty() && d.Frame.compare(frame->Name(), Qt::CaseInsensitive) != 0) return nullptr;
  model::TComponent* c = frame->FindComponent(d.Name);
  return model::FilterOf(c) ? c : nullptr;
}

}  // namespace zelq::studio
