/*
 * Builds the pickers in which a user chooses a table, dimension, tree, subtable, subtree or
 * division for a component. A factory names the window through a TPickerLook, loads the choices
 * through the context, fills the lists and sets an OnAccept callback that applies the choice. The
 * callbacks run after the factory has returned, so they capture values or QPointers and reach the
 * lists through the picker passed in. Studio and presenter share the factories and differ in
 * widget names, sort order, preselection and messages, and the callbacks here replace a button's
 * text in the presenter alone.
 */
#include "zelq/pickers/ModelPickers.h"

#include "zelq/model/ClickTargets.h"
#include "zelq/model/ComponentTexts.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Messenger.h"
#include "zelq/pickers/ListPicker.h"

namespace zelq::pickers {

using inspector::DialogResults;
using model::TInspectorTarget;

namespace {

bool IsStudio(const TPickerContext& c) { return c.Program == dpStudio; }

// The studio's grids focus the last equal row or the first; the presenter's lists select the
// equal row or none.
void FillByRule(const TPickerContext& iContext, TChoiceList& ioList, std::vector<TChoice> iItems,
                const QString& iValue) {
  // The comparison is to the letter: with mtExact a value of "sales" does not find "Sales", so the
  // studio lands on the first row and the presenter on none.
  ioList.Fill(std::move(iItems), iValue, mtExact, IsStudio(iContext));
}

// The view and column names are put together from iGridName and iListName: "Tables" and "Table"
// give the studio "GridTablesView" with the column "GridTablesViewTable", and the presenter
// "ListViewTables" with no column name. iHeader is separate because it is shown text and may
// differ from the name, as "Format" does over the division's "Name" column. iNone asks for the
// button that clears the value.
TPickerLook OneList(const QString& iForm, const QString& iCaption, const QString& iGridName, const QString& iHeader,
                    const QString& iListName, bool iStudio, bool iNone = false) {
  TPickerLook l;
  l.FormName = iForm;
  l.Caption = iCaption;
  l.View = iStudio ? "Grid" + iGridName + "View" : "ListView" + iGridName;
  l.Column = iStudio ? "Grid" + iGridName + "View" + iListName : QString();
  l.Header = iHeader;
  l.None = iNone;
  return l;
}

// Trees stand in the right list and dimensions in the left. A non-empty LeftView is what makes the
// desktop dialog build a splitter with two views, so OneList leaves it alone.
TPickerLook TwoLists(const TPickerContext& iContext, const QString& iForm) {
  const bool studio = IsStudio(iContext);
  TPickerLook l = OneList(iForm, "Tree", "Trees", "Tree", "Tree", studio);
  l.LeftView = studio ? "GridDimensionsView" : "ListViewDimensions";
  l.LeftColumn = studio ? "GridDimensionsViewDimension" : QString();
  l.LeftHeader = "Dimension";
  // Lets ChooseLeft reload the trees before the window is shown. A hidden studio picker only moves
  // its dimension and keeps the trees it has.
  l.RefillWhileHidden = !studio;
  return l;
}

// The studio names what is missing, the presenter has one text for the lists that ask here. The
// tree, subtable and subtree pickers pass their own text in both programs.
QString Message(const TPickerContext& iContext, const char* iStudio) {
  return IsStudio(iContext) ? QString(iStudio) : QString("Nothing selected.");
}

// Both pickers of a tree: the chosen dimension's trees; on a new dimension the first tree.
void FillTrees(TListPicker& p, const QString& iTree) {
  // Left must be filled before this is called, because its chosen row decides which trees are
  // loaded. With no dimension chosen the tree list becomes empty.
  const TChoice* d = p.Left.Chosen();
  p.List.Fill(d ? Choices(inspector::LoadTrees(p.Context().Lookup(), d->Value)) : std::vector<TChoice>{}, iTree,
              mtExact, true);
}

// Once this returns true, the callers dereference both Chosen() pointers without a check of their
// own. The dimension is tested first because a missing one also leaves no tree to choose, and the
// message should name the cause.
bool RequireTree(TListPicker& p) {
  if (!p.Left.Chosen()) return p.RefuseWith("No dimension selected.");
  if (!p.List.Chosen()) return p.RefuseWith("No tree selected.");
  return true;
}

// Finds the components a division change applies to. With a name it is that one component or
// nothing: a name that is not found, or does not fit, does not fall back to the whole frame. A
// blank name takes the fitting components of the sender's frame, without the frame itself. A null
// sender, or one whose frame is not a TFrame, gives an empty list.
std::vector<model::TComponent*> DivisionTargets(TDialogProgram iProgram, model::TComponent* iSender,
                                                const QString& iName) {
  static const QStringList kStudio{"TIntChartView",  "TIntGauge", "TIntMap",       "TIntMapChart",
                                   "TIntMultiChart", "TIntPivot", "TIntScheduler", "TIntSparkView",
                                   "TIntTableView",  "TIntTree",  "TIntValue",     "TIntVerticalTable"};
  static const QStringList kPresenter{"TIntChart", "TIntMapChart", "TIntSpark", "TIntTable", "TIntTree", "TIntValue"};
  const QStringList& classes = iProgram == dpStudio ? kStudio : kPresenter;
  auto* frame = iSender ? qobject_cast<model::TFrame*>(model::FrameOf(iSender)) : nullptr;
  std::vector<model::TComponent*> list;
  if (!frame) return list;
  // A target must implement IDivisionTarget and also be of a class listed for the program.
  // ChangeComponentDivision relies on the first test and uses its own cast unchecked. A null, as
  // from a name that is not found, is turned down here.
  auto fits = [&](model::TComponent* c) {
    if (!c || !qobject_cast<model::IDivisionTarget*>(c)) return false;
    for (const QString& cls : classes)
      if (c->Class().Is(cls)) return true;
    return false;
  };
  const QString name = iName.trimmed();
  if (!name.isEmpty()) {
    if (model::TComponent* c = frame->FindComponent(name); fits(c)) list.push_back(c);
    return list;
  }
  for (model::TComponent* c : frame->Tree())
    if (c != frame && fits(c)) list.push_back(c);
  return list;
}

}  // namespace

// Splits at the first equals sign, so a tree name may contain further ones: "Region=Main=2" gives
// "Region" and "Main=2". Without a sign the whole text is the dimension and the tree is empty.
std::pair<QString, QString> SplitTreeReference(const QString& iReference) {
  const qsizetype eq = iReference.indexOf('=');
  if (eq < 0) return {iReference, {}};
  return {iReference.left(eq), iReference.mid(eq + 1)};
}

// Acts on a TIntButton only, and only if the button's own flag asks for it. Null is allowed: the
// callbacks pass a QPointer, which is null once the button has been destroyed while the picker was
// open.
void ReplaceButtonText(model::TComponent* iSender, const QString& iText) {
  if (!iSender || iSender->ClassName() != "TIntButton") return;
  // The property found here tells two kinds of button apart, and the names belong in pairs:
  // ReplaceText goes with Text, ReplaceCaption with Caption.
  const bool presenter = iSender->Class().Find("ReplaceText") != nullptr;
  if (!iSender->Value(presenter ? "ReplaceText" : "ReplaceCaption").toBool()) return;
  TInspectorTarget(iSender).Write(presenter ? "Text" : "Caption", iText);
}

// In the presenter the context must carry a Connection and a Runner, as both are dereferenced to
// ask for the tables. The studio's branch needs only the lookup.
std::unique_ptr<TPicker> TableReference(const TPickerContext& iContext, const TInspectorTarget& iObject,
                                        const QString& iTable) {
  const bool studio = IsStudio(iContext);
  auto p = std::make_unique<TListPicker>(
      iContext, OneList("EditorTableReferenceForm", "Table", "Tables", "Table", "Table", studio), iObject);
  if (studio) {
    FillByRule(iContext, p->List, Choices(inspector::LoadTables(iContext.Lookup())), iTable);
  } else {
    // The presenter asks itself and shows a failure; each table with its first caption.
    client::TCommand command(*iContext.Connection, true);
    command.Input() = {"SHOW TABLES"};
    std::vector<TChoice> items;
    // If the command fails, items stays empty and the picker is still returned. Its list then has
    // no rows, and accepting is refused.
    if (iContext.Runner->Run(command, true)) {
      const client::TCommandTable& t = command.Table();
      // Columns are found by name. A result without "Table" adds no rows, because the loop
      // condition tests that index; one without "Caption1" gives bare names.
      const int table = t.FindIndex("Table"), caption = t.FindIndex("Caption1");
      for (int r = 0; table >= 0 && r < t.RecordCount(); ++r) {
        const QString name = QString::fromStdString(t.Value(r, table).AsString());
        const QString c = caption >= 0 ? QString::fromStdString(t.Value(r, caption).AsString()) : QString();
        // Value keeps the bare name that is written back and Text adds the caption for the eye:
        // "Sales" with the caption "Revenue" shows as "Sales (Revenue)", and with an empty caption
        // as "Sales".
        items.push_back({name, c.isEmpty() ? name : name + " (" + c + ")", {}});
      }
    }
    // Sorting goes by the shown text but the preselection compares Value, so iTable has to be the
    // bare name without a caption.
    FillByRule(iContext, p->List, Sorted(std::move(items)), iTable);
  }
  // The picker passes itself in as l, so nothing needs capturing. Returning false keeps the window
  // open, returning true lets it close.
  p->OnAccept = [](TListPicker& l) {
    const TChoice* c = l.List.Chosen();
    if (!c) return l.RefuseWith(Message(l.Context(), "No table selected."));
    l.Object().Write("Table", c->Value);
    return true;
  };
  return p;
}

std::unique_ptr<TPicker> DimensionReference(const TPickerContext& iContext, const TInspectorTarget& iObject,
                                            const QString& iDimension) {
  const bool studio = IsStudio(iContext);
  auto p = std::make_unique<TListPicker>(
      iContext, OneList("EditorDimensionReferenceForm", "Dimension", "Dimensions", "Dimension", "Dimension", studio),
      iObject);
  std::vector<TChoice> items = Choices(inspector::LoadDimensions(iContext.Lookup()));
  // The studio keeps the order in which the lookup delivers the dimensions, the presenter sorts
  // them by text.
  FillByRule(iContext, p->List, studio ? std::move(items) : Sorted(std::move(items)), iDimension);
  p->OnAccept = [](TListPicker& l) {
    const TChoice* c = l.List.Chosen();
    if (!c) return l.RefuseWith(Message(l.Context(), "No dimension selected."));
    // The property that holds the dimension depends on the object. The studio writes Reference
    // where the object has one and Dimension otherwise; the presenter writes Reference even if
    // Find reports none.
    const bool reference = l.Object().Find("Reference") || l.Program() == dpPresenter;
    l.Object().Write(reference ? "Reference" : "Dimension", c->Value);
    return true;
  };
  return p;
}

std::unique_ptr<TPicker> TableDimensionReference(const TPickerContext& iContext, const TInspectorTarget& iObject,
                                                 const QString& iDimension) {
  const bool studio = IsStudio(iContext);
  auto p = std::make_unique<TListPicker>(
      iContext,
      OneList("EditorTableDimensionReferenceForm", "Dimension", "Dimensions", "Dimension", "Dimension", studio),
      iObject);
  // The table is read from the object once, while the picker is built. A later change of the
  // object's Table does not alter the list.
  std::vector<TChoice> items =
      Choices(inspector::LoadTableDimensions(iContext.Lookup(), iObject.Value("Table").toString()));
  FillByRule(iContext, p->List, studio ? std::move(items) : Sorted(std::move(items)), iDimension);
  p->OnAccept = [](TListPicker& l) {
    const TChoice* c = l.List.Chosen();
    if (!c) return l.RefuseWith(Message(l.Context(), "No dimension selected."));
    l.Object().Write("Reference", c->Value);
    return true;
  };
  return p;
}

// Chooses a dimension and one of its trees and stores both as one text such as "Region=Main".
// iTree is the present text in that form, iTable narrows the dimensions on offer, and iSender is
// the button whose text may follow the choice.
std::unique_ptr<TPicker> TreeReference(const TPickerContext& iContext, const TInspectorTarget& iObject,
                                       const QString& iTree, const QString& iTable, model::TComponent* iSender) {
  auto p = std::make_unique<TListPicker>(iContext, TwoLists(iContext, "EditorTreeReferenceForm"), iObject);
  const auto [dimension, tree] = SplitTreeReference(iTree);
  const inspector::TLookup lookup = iContext.Lookup();
  QStringList dimensions;
  if (!IsStudio(iContext)) {
    dimensions = inspector::LoadTableDimensionsAndDates(lookup, iTable, true);
  } else if (iTable.trimmed().isEmpty()) {
    dimensions = inspector::LoadDimensions(lookup);
  } else {
    // The studio's tree of a table: its dimension fields and the calendar dimensions a date
    // field of it converts to, the clock ones a time field does; no others.
    const inspector::TTableFields fields = inspector::LoadTableFields(lookup, iTable, true, false);
    dimensions = fields.Dimensions;
    // A name already listed is skipped without regard to case and keeps its first spelling:
    // dimensions Region and Month with dates "month" and "Year" become Region, Month, Year.
    for (const QStringList* list : {&fields.Dates, &fields.Times})
      for (const QString& d : *list)
        if (!dimensions.contains(d, Qt::CaseInsensitive)) dimensions << d;
  }
  // Left has to be filled before FillTrees reads its chosen row. If the stored dimension is no
  // longer on offer, the studio moves to the first one and shows its trees, while the presenter
  // shows no trees until the user picks a dimension.
  FillByRule(iContext, p->Left, Sorted(Choices(dimensions)), dimension);
  FillTrees(*p, tree);
  p->Refill = [](TListPicker& l) { FillTrees(l, {}); };
  p->OnAccept = [iSender = QPointer<model::TComponent>(iSender)](TListPicker& l) {
    if (!RequireTree(l)) return false;
    const QString tree = l.List.Chosen()->Value;
    // The object gets dimension and tree joined, in the form SplitTreeReference takes apart the
    // next time. The dialog result and the button get the tree's name alone.
    l.Object().Write("Tree", l.Left.Chosen()->Value + "=" + tree);
    DialogResults().Text = tree;
    if (l.Program() == dpPresenter) ReplaceButtonText(iSender, tree);
    return true;
  };
  return p;
}

// The filter's variant offers the dimensions of the whole lookup, not those of one table, and both
// reads and writes Reference. It sets no dialog result and touches no button, so the outcome is
// found in the filter alone.
std::unique_ptr<TPicker> TreeFilterReference(const TPickerContext& iContext, const TInspectorTarget& iFilter) {
  auto p = std::make_unique<TListPicker>(iContext, TwoLists(iContext, "EditorTreeFilterReferenceForm"), iFilter);
  const auto [dimension, tree] = SplitTreeReference(iFilter.Value("Reference").toString());
  FillByRule(iContext, p->Left, Sorted(Choices(inspector::LoadDimensions(iContext.Lookup()))), dimension);
  FillTrees(*p, tree);
  p->Refill = [](TListPicker& l) { FillTrees(l, {}); };
  p->OnAccept = [](TListPicker& l) {
    if (!RequireTree(l)) return false;
    l.Object().Write("Reference", l.Left.Chosen()->Value + "=" + l.List.Chosen()->Value);
    return true;
  };
  return p;
}

std::unique_ptr<TPicker> SubtableReference(const TPickerContext& iContext, const TInspectorTarget& iObject,
                                           const QString& iTable, const QString& iSubtable,
                                           model::TComponent* iSender) {
  auto p = std::make_unique<TListPicker>(
      iContext,
      OneList("EditorSubtableReferenceForm", "Subtable", "Subtables", "Subtable", "Subtable", IsStudio(iContext), true),
      iObject);
  // Without a table no lookup is made and the list is empty. The None button still works then, so
  // a leftover subtable can be cleared.
  const QStringList names =
      iTable.trimmed().isEmpty() ? QStringList() : inspector::LoadSubtables(iContext.Lookup(), iTable);
  FillByRule(iContext, p->List, Sorted(Choices(names)), iSubtable);
  const QPointer<model::TComponent> sender(iSender);
  p->OnAccept = [sender](TListPicker& l) {
    const TChoice* c = l.List.Chosen();
    if (!c) return l.RefuseWith("No subtable selected.");
    l.Object().Write("Subtable", c->Value);
    DialogResults().Text = c->Value;
    if (l.Program() == dpPresenter) ReplaceButtonText(sender, c->Value);
    return true;
  };
  // Clearing writes an empty Subtable, but the result text becomes the translated word "Subtable",
  // so a presenter button that showed "North" falls back to that general label.
  p->OnNone = [sender](TListPicker& l) {
    l.Object().Write("Subtable", QString());
    DialogResults().Text = l.Translated("Subtable");
    if (l.Program() == dpPresenter) ReplaceButtonText(sender, DialogResults().Text);
    return true;
  };
  return p;
}

std::unique_ptr<TPicker> SubtreeReference(const TPickerContext& iContext, const TInspectorTarget& iObject,
                                          const QString& iDimension, const QString& iTree, const QString& iSubtree,
                                          model::TComponent* iSender) {
  auto p = std::make_unique<TListPicker>(
      iContext,
      OneList("EditorSubtreeReferenceForm", "Subtree", "Subtrees", "Subtree", "Subtree", IsStudio(iContext), true),
      iObject);
  // Subtrees are looked up by dimension and tree together. A reference without an equals sign,
  // such as "Region", arrives here with an empty iTree and gives an empty list.
  const QStringList names = iDimension.isEmpty() || iTree.isEmpty()
                                ? QStringList()
                                : inspector::LoadSubtrees(iContext.Lookup(), iDimension, iTree);
  FillByRule(iContext, p->List, Sorted(Choices(names)), iSubtree);
  const QPointer<model::TComponent> sender(iSender);
  p->OnAccept = [sender](TListPicker& l) {
    const TChoice* c = l.List.Chosen();
    if (!c) return l.RefuseWith("No subtree selected.");
    l.Object().Write("Subtree", c->Value);
    DialogResults().Text = c->Value;
    if (l.Program() == dpPresenter) ReplaceButtonText(sender, c->Value);
    return true;
  };
  // As with subtables, the property is emptied while the result text and the button take the
  // translated general word.
  p->OnNone = [sender](TListPicker& l) {
    l.Object().Write("Subtree", QString());
    DialogResults().Text = l.Translated("Subtree");
    if (l.Program() == dpPresenter) ReplaceButtonText(sender, DialogResults().Text);
    return true;
  };
  return p;
}

std::unique_ptr<TPicker> ComponentSubtable(const TPickerContext& iContext, model::TComponent& iObject,
                                           model::TComponent* iSender, bool iPhone) {
  auto p = SubtableReference(iContext, TInspectorTarget(&iObject), iObject.Value("Table").toString(),
                             iObject.Value("Subtable").toString(), iSender);
  // The cast holds because SubtableReference builds a TListPicker. The look has to be exchanged
  // before a dialog is made from the picker, since the dialogs read names and captions in their
  // constructors.
  if (iPhone) {
    // The phone window's own names; its caption is the subtable picker's, not the subtree's.
    static_cast<TListPicker&>(*p).SetLook(
        OneList("AppSubtableReferenceForm", "Subtable", "Subtables", "Subtable", "Subtable", false, true));
  }
  return p;
}

std::unique_ptr<TPicker> ComponentSubtree(const TPickerContext& iContext, model::TComponent& iObject,
                                          model::TComponent* iSender, bool iPhone) {
  // The class decides where the reference is kept: a component with a Tree property is read from
  // there even if that is empty, and others from Reference.
  const QString reference =
      iObject.Class().Find("Tree") ? iObject.Value("Tree").toString() : iObject.Value("Reference").toString();
  const auto [dimension, tree] = SplitTreeReference(reference);
  auto p = SubtreeReference(iContext, TInspectorTarget(&iObject), dimension, tree, iObject.Value("Subtree").toString(),
                            iSender);
  // The new look is a complete one, so the last argument has to ask for the None button again.
  if (iPhone)
    static_cast<TListPicker&>(*p).SetLook(
        OneList("AppSubtreeReferenceForm", "Subtree", "Subtrees", "Subtree", "Subtree", false, true));
  return p;
}

void ChangeComponentDivision(TDialogProgram iProgram, model::TComponent* iSender, const QString& iName,
                             client::TDivision iDivision) {
  // The targets are gathered in full before the first change, so the frame's tree is not being
  // walked while ChangeDivision may alter it.
  std::vector<QPointer<model::TComponent>> targets;
  for (model::TComponent* c : DivisionTargets(iProgram, iSender, iName)) targets.emplace_back(c);
  // A component's new division may rebuild others: each is asked only while it lives.
  for (const QPointer<model::TComponent>& c : targets)
    if (c) qobject_cast<model::IDivisionTarget*>(c.data())->ChangeDivision(iDivision);
}

std::unique_ptr<TPicker> DivisionPicker(const TPickerContext& iContext, model::TComponent* iSender,
                                        const QString& iName, bool iPhone) {
  const bool studio = IsStudio(iContext);
  TPickerLook look;
  if (studio) {
    look = OneList("EditorDivisionForm", "Division", "Divisions", "Format", "Name", true);
    look.DetailColumn = "GridDivisionsViewCaption";
    look.DetailHeader = "Caption";
  } else {
    look = OneList(iPhone ? "AppDivisionForm" : "EditorDivisionForm", "Division", "Divisions", "Division", "Division",
                   false);
  }
  // The sender is the picker's object, yet accepting does not write to it here: the division goes
  // to the components ChangeComponentDivision finds.
  auto p = std::make_unique<TListPicker>(iContext, look, TInspectorTarget(iSender));
  std::vector<TChoice> items;
  // The values are made from plain numbers, so TDivision must run without gaps from 0 to
  // kDivisionCount - 1.
  for (int d = 0; d < client::kDivisionCount; ++d) {
    const QString key = QString::fromStdString(client::DivisionToText(client::TDivision(d)));
    const QString caption = model::DivisionCaption(client::TDivision(d));
    // Value is the key in both programs, because OnAccept turns it back with TextToDivision; a
    // translated caption would not do. The studio shows the key with the caption beside it, the
    // presenter the caption alone.
    items.push_back(studio ? TChoice{key, key, caption} : TChoice{key, caption, {}});
  }
  // Nothing is preselected: the studio's grid focuses its first row, the presenter's list none.
  p->List.Fill(std::move(items), QString(), mtExact, studio);
  const QPointer<model::TComponent> sender(iSender);
  const QString name = iName.trimmed();
  // Changing the division may destroy the sender. The captured QPointer is null in that case, and
  // ReplaceButtonText then does nothing.
  p->OnAccept = [sender, name](TListPicker& l) {
    const TChoice* c = l.List.Chosen();
    if (!c) return l.RefuseWith("Nothing selected.");
    const client::TDivision division = client::TextToDivision(c->Value.toStdString());
    DialogResults().Text = model::DivisionButtonText(division);
    ChangeComponentDivision(l.Program(), sender, name, division);
    if (l.Program() == dpPresenter) ReplaceButtonText(sender, DialogResults().Text);
    return true;
  };
  return p;
}

}  // namespace zelq::pickers
