/*
 * Checks the presenter's property editors without a server: which suggestions and dialogs a
 * property row offers, and how the inspector stays in step with the collection and tab editors.
 * Several tests use TWorld, which joins a small class registry made here with the editor rows
 * registered from the real presenter registry; the worksheet test builds a full presenter frame
 * instead. Creating or deleting an item in an editor changes the component and also decides what
 * the inspector shows next. Modal dialogs are answered by a timer queued before the call that
 * opens them.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "PropertyShots.h"

#include "zelq/properties/ValueDialogs.h"
#include "zelq/properties/WorkPropertyView.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/presenter/CollectionEditors.h"
#include "zelq/presenter/PresenterEditors.h"
#include "zelq/presenter/PresenterKinds.h"

using namespace zelq;
using inspector::testing::Shoot;
using inspector::TInspectorModel;
using model::TInspectorTarget;

namespace {


// Classes of the presenter's later kinds, as far as the editors' rows need them.
model::TClassRegistry& Registry() {
  using namespace model;
  // Built once on the first call and kept for the whole run, so references to its classes, such as
  // the one each TWorld frame is made from, stay valid.
  static TClassRegistry r = [] {
    TClassRegistry reg;
    auto plain = [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); };
    reg.Register({"TIntFrame", "Worksheet", "", {}, nullptr});
    // Each class starts from the common component vocabulary and iRows are appended to it, so
    // shared rows such as Name needn't be listed below.
    auto add = [&](const char* iClass, std::vector<TPropertyInfo> iRows, QStringList iAncestors = {}) {
      TComponentClass c{iClass, iClass, "", ComponentVocabulary(), plain, true};
      Append(c.Properties, std::move(iRows));
      c.Ancestors = std::move(iAncestors);
      c.InspectorList = PresenterListColumn(iClass);
      reg.Register(c);
    };
    add("TIntTableColumn",
        {IdentProperty("Kind", "fkNone",
                       {"fkNone", "fkDimension", "fkDouble", "fkString", "fkCalcDouble", "fkCalcString"}),
         StringProperty("Format"), StringsProperty("SparkFields"), StringsProperty("VisualScript"),
         StringsProperty("SummaryCalc"), StringProperty("DrilldownFilter")});
    add("TIntTreeFilter", {StringProperty("Reference")});
    add("TIntBarSeries", {StringProperty("Format"), StringProperty("PercentFormat"), StringsProperty("VisualScript")},
        {"TChartSeries"});
    add("TIntValueItem", {StringProperty("Format")});
    add("TIntLabelItem", {StringProperty("Format")});
    add("TIntMapChart", {StringProperty("ReferenceFormat")});
    add("TIntSparkColumn", {StringProperty("Format")});
    add("TIntTabControl", {IntegerProperty("TabIndex", -1)});
    add("TIntTab", {StringProperty("Text"), BoolProperty("Visible", true)});
    return reg;
  }();
  return r;
}

// A self-contained setting for one test. Host is built from Prompt, so Prompt must stay declared
// before it, since members are constructed in declaration order. The component classes come from
// Registry(), but the editor rows from the real PresenterRegistry().
struct TWorld {
  model::TFrame Frame{*Registry().Find("TIntFrame"), Registry(), 10};
  widgets::TGuiRegistry Gui;
  model::TRecordingPrompt Prompt;
  inspector::TInspectorHost Host{inspector::TInspectorHost::hpPresenter, Prompt};
  TWorld() { presenter::RegisterPresenterEditors(Gui, presenter::PresenterRegistry()); }
  // Calls the class's creator directly instead of the frame's CreateComponent. iClass must be
  // registered in Registry(), because the lookup result is dereferenced at once; without iParent
  // the component goes under the frame.
  model::TComponent* Make(const char* iClass, const char* iName, model::TComponent* iParent = nullptr) {
    const model::TComponentClass& c = *Registry().Find(iClass);
    model::TComponent* x = c.Create(c, iParent ? iParent : &Frame);
    x->SetName(iName);
    return x;
  }
};

}  // namespace

// Tests that need a world or a frame build their own, so components and undo steps don't carry
// over from one to the next.
class PresenterEditorsTest : public QObject {
  Q_OBJECT
private slots:
  // Recomputes the inspector list of each presenter class from its own name followed by its
  // ancestors, and compares it with the paths the registry gives, order included.
  void kindRowsHoldTheLists() {
    const model::TClassRegistry& r = presenter::PresenterRegistry();
    for (const model::TComponentClass* c : r.Classes()) {
      const QStringList want =
          model::InspectorPathsFor(model::PresenterInspectorRows(), QStringList{c->ClassName} + c->Ancestors);
      QVERIFY2(r.InspectorPaths(*c) == want, qPrintable(c->ClassName));
    }
  }

  void formatSuggestions() {
    TWorld w;
    model::TComponent* column = w.Make("TIntTableColumn", "Column");
    const QStringList names{"Name",
                            "Caption1",
                            "Caption2",
                            "Caption3",
                            "Name (Caption1)",
                            "Name - Caption1",
                            "Caption1 (Name)",
                            "Caption1 - Name",
                            "Attribute="};
    const QStringList numbers{"#,##0", "#,##0.0", "#,##0.00", "#,##0.0000", "#,##0 %", "#,##0.0 %", "#,##0.00 %"};
    const struct {
      const char* Kind;
      QStringList Want;
    } kinds[] = {{"fkDimension", names},
                 {"fkDouble", numbers},
                 {"fkCalcDouble", numbers},
                 {"fkString", {}},
                 {"fkCalcString", {}}};
    // The kinds' editor rows decide, through the rows the inspector finds for the object.
    auto suggested = [&](model::TComponent* iObject, const char* iProperty) {
      const TInspectorTarget target(iObject);
      const model::TPropertyInfo* info = iObject->Class().Find(iProperty);
      const widgets::TEditorRow* row = info ? w.Gui.FindEditor(target.Classes(), *info) : nullptr;
      // The marker keeps a missing row, or a row without suggestions, apart from a row that offers
      // an empty list, which is the expected answer for fkString and fkCalcString.
      if (!row || !row->Suggestions) return QStringList{"(no combo)"};
      return row->Suggestions(widgets::TEditorCall{target, *info, {}});
    };
    // One column is reused with its Kind changed, so the suggestions must be worked out at each
    // call: fkDimension gives the nine names, fkDouble the seven number formats.
    for (const auto& k : kinds) {
      column->SetValue("Kind", k.Kind);
      QCOMPARE(suggested(column, "Format"), k.Want);
    }
    const QStringList both = names + numbers;
    const struct {
      const char* Class;
      const char* Property;
      QStringList Want;
    } objects[] = {
        {"TIntValueItem", "Format", numbers},       {"TIntLabelItem", "Format", names},
        {"TIntBarSeries", "Format", numbers},       {"TIntBarSeries", "PercentFormat", presenter::PercentSuggestions()},
        {"TIntMapChart", "ReferenceFormat", names}, {"TIntSparkColumn", "Format", names}};
    for (const auto& o : objects) QVERIFY2(suggested(w.Make(o.Class, o.Class), o.Property) == o.Want, o.Class);
    // The column's Kind is fkCalcString by now, which offers nothing through its row; passing
    // fmBoth directly still gives all 16 entries, names before numbers.
    QCOMPARE(presenter::FormatSuggestions(model::fmBoth, TInspectorTarget(column)), both);
    QCOMPARE(presenter::PercentSuggestions().size(), 3);
  }

  void rowsOfTheRegistry() {
    TWorld w;
    model::TComponent* column = w.Make("TIntTableColumn", "Column");
    model::TComponent* filter = w.Make("TIntTreeFilter", "Filter");
    // Only the first equals sign is turned into a separator for display: the expected text is
    // "Regions: Main=x", with the second one kept.
    filter->SetValue("Reference", "Regions=Main=x");
    model::TComponent* series = w.Make("TIntBarSeries", "Bars");
    TInspectorModel m(inspector::isPresenter, &w.Gui);
    m.SetAll(true);
    const struct {
      model::TComponent* Object;
      const char* Path;
      const char* Text;
      bool Dialog;
    } cases[] = {
        {column, "SparkFields", "(Fields)", true},  {column, "VisualScript", "(Visual)", true},
        {column, "SummaryCalc", "(Calc)", true},    {column, "Name", "Column", true},
        {column, "DrilldownFilter", "", true},      {filter, "Reference", "Regions: Main=x", true},
        {series, "VisualScript", "(Visual)", true}, {series, "Format", "", false},
    };
    for (const auto& c : cases) {
      m.Load(TInspectorTarget(c.Object), {});
      const QModelIndex i = m.IndexOf(c.Path, 1);
      QVERIFY2(i.isValid(), c.Path);
      QCOMPARE(i.data().toString(), QString(c.Text));
      QCOMPARE(i.data(TInspectorModel::DialogRole).toBool(), c.Dialog);
    }
    m.Load(TInspectorTarget(series), {});
    QVERIFY(m.EditorOf(m.IndexOf("PercentFormat", 1))->Suggestions);
  }

  void inspectorOverAWorksheet() {
    auto frame = presenter::NewPresenterFrame();
    presenter::InitWorksheet(*frame, 3, 2);
    model::TComponent* grid = frame->FindComponent("GridWorksheet");
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpPresenter, prompt);
    inspector::TWorkInspector inspector(presenter::PresenterGui(), host);
    inspector.SetMain();
    inspector.resize(300, 420);
    inspector.show();
    // The label's text settings: its font (the font colour its Color), alignment and wrap.
    model::TComponent* label = frame->CreateComponent("TIntLabel", *grid, "Label");
    inspector.Load(label);
    QStringList paths;
    for (const QModelIndex& i : inspector.Model().AllRows()) paths << i.data(TInspectorModel::PathRole).toString();
    QCOMPARE(paths, (QStringList{"BorderColor", "BorderWidth", "Color", "Font", "Font.Color", "Font.Name", "Font.Size",
                                 "Font.Style", "Name", "Text", "TextSettings", "TextSettings.HorzAlign",
                                 "TextSettings.VertAlign", "WordWrap"}));
    Shoot(inspector, "presenter-inspector-label");
    // Undo makes the worksheet's components anew.
    QVERIFY(frame->Undo());
    // The pointer fetched before Undo belongs to the replaced components, so the grid is looked up
    // again before use.
    grid = frame->FindComponent("GridWorksheet");
    inspector.Load(grid);
    QCOMPARE(inspector.Model().rowCount(), 2);  // Color and Name
    // ColumnCollection isn't in the short list of two rows, so the full list must be switched on
    // and refreshed before its button can be run.
    inspector.SetAll(true);
    inspector.UpdateInspector();
    Shoot(inspector, "presenter-inspector-grid-all");
    // The collection row opens the collection editor; a second click brings the same one.
    inspector.RunButton(inspector.Model().IndexOf("ColumnCollection"));
    auto* editor = presenter::TEditorCollectionForm::Find(grid, "ColumnCollection");
    QVERIFY(editor);
    inspector.RunButton(inspector.Model().IndexOf("ColumnCollection"));
    QCOMPARE(presenter::TEditorCollectionForm::Find(grid, "ColumnCollection"), editor);
    QCOMPARE(editor->ListItems->count(), 3);
    QCOMPARE(editor->ListItems->item(0)->text(), QString("0 - TCollectionItem"));
    QCOMPARE(inspector.Editors().Count(), 1);
    // New: a fourth column, shown in the inspector, the worksheet modified.
    frame->SetModified(false);
    editor->DoNew();
    QCOMPARE(grid->Value("ColumnCollection").toList().size(), 4);
    QCOMPARE(inspector.InspectedObject(), TInspectorTarget(grid, "ColumnCollection", 3));
    QCOMPARE(editor->ListItems->currentRow(), 3);
    QVERIFY(frame->Modified());
    Shoot(*editor, "presenter-editor-collection");
    Shoot(inspector, "presenter-inspector-column-item");
    // The item edited in the inspector.
    QVERIFY(inspector.Model().Write(inspector.Model().IndexOf("Value", 1), 25.0));
    QCOMPARE(grid->Value("ColumnCollection").toList().at(3).toMap().value("Value").toDouble(), 25.0);
    // Up on the first row and Down on the last change nothing.
    const QVariantList before = grid->Value("ColumnCollection").toList();
    editor->DoDown();
    QCOMPARE(grid->Value("ColumnCollection").toList(), before);
    // The marked item travels from index 3 to 0 and the selection goes with it, which puts DoUp at
    // the upper limit; DoLast then takes the item back to 3.
    editor->DoFirst();
    QCOMPARE(grid->Value("ColumnCollection").toList().at(0).toMap().value("Value").toDouble(), 25.0);
    QCOMPARE(editor->ListItems->currentRow(), 0);
    editor->DoUp();
    QCOMPARE(grid->Value("ColumnCollection").toList().at(0).toMap().value("Value").toDouble(), 25.0);
    editor->DoLast();
    QCOMPARE(grid->Value("ColumnCollection").toList().at(3).toMap().value("Value").toDouble(), 25.0);
    // Deleting the third item shows the second.
    editor->ListItems->setCurrentRow(2);
    // Four items become three and the item before the deleted one becomes current, so index 1 is
    // shown, not the marked item that moved into index 2.
    editor->DoDelete();
    QCOMPARE(grid->Value("ColumnCollection").toList().size(), 3);
    QCOMPARE(inspector.InspectedObject(), TInspectorTarget(grid, "ColumnCollection", 1));
    QCOMPARE(editor->ListItems->currentRow(), 1);
    // Closed by the user: it leaves the registry and the inspector is cleared.
    editor->close();
    QVERIFY(!inspector.InspectedObject().Valid());
    QCOMPARE(inspector.Editors().Count(), 0);
    // Polled, since the last listener may go only when events are processed. After CloseEditors
    // below, the count is compared at once, so that path must have finished by the time it
    // returns.
    QTRY_COMPARE(inspector::LiveListeners(), 0);
    // Closed by the inspector: the inspector clears itself once.
    inspector.Load(grid);
    presenter::TEditorCollectionForm::Open(inspector, grid, "RowCollection");
    inspector.CloseEditors();
    QCOMPARE(inspector::LiveListeners(), 0);
    QVERIFY(!inspector.InspectedObject().Valid());
  }

  void tabEditor() {
    TWorld w;
    model::TComponent* tabs = w.Make("TIntTabControl", "Tabs");
    w.Frame.SetProperty(*tabs, "Name", "Tabs");
    inspector::TWorkInspector inspector(w.Gui, w.Host);
    auto* editor = presenter::TEditorTabControlForm::Open(inspector, w.Prompt, tabs);
    QCOMPARE(editor->windowTitle(), QString("Tabs"));
    editor->NewTab("First");
    editor->NewTab("Second");
    editor->NewTab("Third");
    QCOMPARE(editor->ListItems->count(), 3);
    QCOMPARE(editor->ListItems->item(1)->text(), QString("Second"));
    // A new tab becomes the current one: after three calls TabIndex is 2, counted from 0, and the
    // inspector shows the third.
    QCOMPARE(tabs->Value("TabIndex").toLongLong(), 2);
    QCOMPARE(inspector.InspectedObject().Component()->Value("Text").toString(), QString("Third"));
    QVERIFY(w.Frame.FindComponent("Tab2"));
    // Moves change the tabs' order.
    editor->ListItems->setCurrentRow(2);
    // Third moves from row 2 to row 0, leaving the order Third, First, Second for the steps below.
    editor->DoFirst();
    QCOMPARE(tabs->Children().front()->Value("Text").toString(), QString("Third"));
    QCOMPARE(editor->ListItems->item(0)->text(), QString("Third"));
    Shoot(*editor, "presenter-editor-tabs");
    // "New" with the caption dialog cancelled makes no tab.
    QTimer::singleShot(0, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    editor->DoNew();
    QCOMPARE(tabs->Children().size(), std::size_t(3));
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<inspector::TEditorStringForm*>(QApplication::activeModalWidget());
      QVERIFY(d);
      QCOMPARE(d->EditString->text(), QString("New"));
      d->EditString->setText("Fourth");
      d->ButtonOK->click();
    });
    editor->DoNew();
    QCOMPARE(tabs->Children().back()->Value("Text").toString(), QString("Fourth"));
    // Deleting the first shows the new first.
    editor->ListItems->setCurrentRow(0);
    // The order was Third, First, Second, Fourth. Removing Third leaves First in front, so the
    // inspector must move on to it.
    editor->DoDelete();
    QCOMPARE(tabs->Children().size(), std::size_t(3));
    QCOMPARE(inspector.InspectedObject().Component(), tabs->Children().front());
    // The editors are closed before Undo, which replaces the components they were opened on.
    inspector.CloseEditors();
    QCOMPARE(inspector::LiveListeners(), 0);
    // Undo takes the last edit back.
    QVERIFY(w.Frame.Undo());
    // Only the deletion is taken back, so the count goes from 3 to 4.
    QCOMPARE(w.Frame.FindComponent("Tabs")->Children().size(), std::size_t(4));
  }

  void editItemFindsTheFormatRow() {
    TWorld w;
    model::TComponent* column = w.Make("TIntTableColumn", "Column");
    // The Kind decides the suggestions, so it is set before the row's control is built; fkDouble
    // gives the seven number formats counted below.
    column->SetValue("Kind", "fkDouble");
    inspector::TWorkInspector inspector(w.Gui, w.Host);
    inspector.SetAll(true);
    inspector.Load(column);
    inspector.SetAll(true);
    inspector.UpdateInspector();
    auto* combo = qobject_cast<QComboBox*>(inspector.ControlOf("Format"));
    QVERIFY(combo && combo->isEditable());
    QCOMPARE(combo->count(), 7);
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<inspector::TEditorComboEditForm*>(QApplication::activeModalWidget());
      QVERIFY(d);
      QCOMPARE(d->ListSuggestions->count(), 7);
      Shoot(*d, "presenter-dialog-combo-edit");
      d->ListSuggestions->setCurrentRow(2);
      d->ButtonOK->click();
    });
    // The name is matched without regard to case or the leading space. The call stays inside the
    // dialog until the queued click on OK; then both the component and the inline combo hold the
    // third format, row 2 counted from 0.
    QVERIFY(inspector.EditItem(" format"));
    QCOMPARE(column->Value("Format").toString(), QString("#,##0.00"));
    QCOMPARE(combo->currentText(), QString("#,##0.00"));
    // An unknown name gives false; no answer is queued for it, so it must not open a dialog.
    QVERIFY(!inspector.EditItem("Nothing"));
  }
};

QTEST_MAIN(PresenterEditorsTest)
#include "PresenterEditorsTest.moc"
