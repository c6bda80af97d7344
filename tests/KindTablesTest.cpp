// Every class that a per-kind table of the two programs names is a class the program knows: a
// row of its catalogue (which every kind the program builds has too), or the item or
// nested-object class of one of its kinds. A name spelt otherwise than its row is a table that never matches; the test
// lists each such name with the table that holds it. The button actions name no classes: the
// kinds' rows name the actions, each an action of the program; the same rows name the editors of
// their properties and their print links, each an editor or a link the program has.
#include <QtTest>
#include <set>
#include <tuple>

#include "Button/ButtonActions.h"
#include "Catalogue/Catalogue.h"
#include "zelq/designer/DesignPopup.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/presenter/PresenterDesigner.h"
#include "zelq/presenter/PresenterEditors.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/studio/StudioDesigner.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/StudioRegistration.h"
#include "zelq/widgets/print/ReportLinks.h"

using namespace zelq;

namespace {

void AddNested(const std::vector<model::TPropertyInfo>& iProperties, std::set<QString>& ioKnown) {
  for (const model::TPropertyInfo& p : iProperties) {
    if (!p.ItemClass.isEmpty()) ioKnown.insert(p.ItemClass);
    AddNested(p.Item, ioKnown);
  }
}

// The program's catalogue rows and the classes of what the components of its registry hold.
std::set<QString> KnownClasses(widgets::TProgram iProgram, const model::TClassRegistry& iClasses) {
  widgets::TKindTable catalogue;
  components::AddCatalogue(catalogue);
  std::set<QString> known;
  for (const widgets::TKindDescriptor& row : catalogue.Rows())
    if (iProgram == widgets::prStudio ? bool(row.Studio) : bool(row.Presenter)) known.insert(row.ClassName);
  for (const model::TComponentClass* c : iClasses.Classes()) {
    for (const auto& [path, cls] : c->Groups) known.insert(cls);
    AddNested(c->Properties, known);
  }
  return known;
}

struct TTable {
  QString Name;
  QStringList Classes;
};

// The names no known class answers, each as "table: name", one warning a name.
QStringList Missing(const std::vector<TTable>& iTables, const std::set<QString>& iKnown) {
  QStringList missing;
  for (const TTable& t : iTables)
    for (const QString& c : t.Classes)
      if (!c.isEmpty() && !iKnown.count(c)) missing << t.Name + ": " + c;
  missing.removeDuplicates();
  for (const QString& m : missing) qWarning("%s", qPrintable(m));
  return missing;
}

// The objects inside kinds that are not built yet: until their kind is built no class of the
// program names them, yet the inspector's and the editors' rows for them are ready.
void AddUnbuiltInner(std::set<QString>& ioKnown, std::initializer_list<const char*> iClasses) {
  for (const char* c : iClasses) ioKnown.insert(c);
}

template <class Rows, class Get>
QStringList ClassesOf(const Rows& iRows, Get iGet) {
  QStringList classes;
  for (const auto& r : iRows) classes << QString(iGet(r));
  return classes;
}

QStringList PrintClasses(const model::TClassRegistry& iClasses) {
  QStringList classes;
  for (const model::TComponentClass* c : iClasses.Classes())
    if (!c->Print.ReportLink.isEmpty()) classes << c->ClassName;
  return classes;
}

QStringList EditorClasses(const widgets::TGuiRegistry& iGui) {
  return ClassesOf(iGui.Editors(), [](const widgets::TEditorRow& r) { return r.ClassName; });
}

// The Insert entries that show only beside a kind that takes their command, and no class of the
// program takes: entries that never show.
QStringList UntakenInserts(const std::vector<designer::TPopupRow>& iRows, const model::TClassRegistry& iClasses) {
  QStringList untaken;
  for (const designer::TPopupRow& r : iRows) {
    if (!r.NeedsTarget) continue;
    bool taken = false;
    for (const model::TComponentClass* c : iClasses.Classes()) taken = taken || c->InsertTargets.contains(r.Command);
    if (!taken) untaken << r.Name + ": " + r.Command;
  }
  return untaken;
}

// The program's class of a catalogue row, if the catalogue has one.
const model::TComponentClass* CatalogueRow(const widgets::TKindTable& iCatalogue, widgets::TProgram iProgram,
                                           const QString& iClass) {
  const widgets::TKindDescriptor* row = iCatalogue.Find(iClass);
  if (!row) return nullptr;
  const auto& cls = iProgram == widgets::prStudio ? row->Studio : row->Presenter;
  return cls ? &*cls : nullptr;
}

QStringList DropClasses(const std::vector<designer::TDatabaseDrop>& iRows) {
  return ClassesOf(iRows, [](const designer::TDatabaseDrop& r) { return r.ClassName; });
}

QStringList InspectorClasses(std::span<const model::TInspectorListRow> iRows) {
  QStringList classes;
  for (const model::TInspectorListRow& r : iRows) classes << r.Class << (r.OwnClass ? r.OwnClass : "");
  return classes;
}

}  // namespace

class TKindTablesTest : public QObject {
  Q_OBJECT
private slots:
  void StudioTablesNameItsClasses() {
    widgets::TGuiRegistry gui;
    studio::RegisterStudioEditors(gui, studio::StudioRegistry());
    const auto& registration = studio::StudioRegistrationTables();
    const QStringList missing = Missing(
        {{"report links", widgets::TReportLinks::Instance().Classes()},
         {"print links", PrintClasses(studio::StudioRegistry())},
         {"database drops", DropClasses(studio::StudioDatabaseDrops())},
         {"inspector rows", InspectorClasses(model::StudioInspectorRows())},
         {"editors", EditorClasses(gui)},
         {"edit properties", ClassesOf(registration.EditProperties, [](const auto& r) { return r.first; })},
         {"items notices", studio::StudioRegistry().ClassesWith(&model::TComponentClass::ItemsNotice)}},
        [&] {
          std::set<QString> known = KnownClasses(widgets::prStudio, studio::StudioRegistry());
          for (auto list : {registration.PackClasses, registration.FieldClasses, registration.WorksheetClasses})
            for (const char* c : list) known.insert(c);
          AddUnbuiltInner(known, {"TVisualGroup"});  // the flow chart's
          AddUnbuiltInner(known, {"TAreaSeries", "TBarSeries", "THorizBarSeries", "TLineSeries", "TPieSeries",
                                  "TChartAxis", "TIntChartHistogramAxisValue", "TIntChartPieDiagramValues"});
          AddUnbuiltInner(known, {"TdxGaugeCustomCaption", "TdxGaugeCustomRange", "TIntColorRange", "TIntGaugeField"});
          AddUnbuiltInner(known, {"TdxMemData", "TField"});  // the local table's
          AddUnbuiltInner(known, {"TIntColumnSummary"});     // a table column's summary
          return known;
        }());
    QVERIFY2(missing.isEmpty(), "a table names a class the studio does not know (the warnings above)");
  }

  void PresenterTablesNameItsClasses() {
    widgets::TGuiRegistry gui;
    presenter::RegisterPresenterEditors(gui, presenter::PresenterRegistry());
    const QStringList missing =
        Missing({{"database drops", DropClasses(presenter::PresenterDatabaseDrops())},
                 {"inspector rows", InspectorClasses(model::PresenterInspectorRows())},
                 {"editors", EditorClasses(gui)}},
                [] {
                  std::set<QString> known = KnownClasses(widgets::prPresenter, presenter::PresenterRegistry());
                  AddUnbuiltInner(known, {"TChartAxis", "TChartLegend", "TChartSeries", "TChartTitle", "TSeriesMarks",
                                          "TSeriesPointerItems", "TTeeBrush", "TTeeFont", "TTeePen", "TTextSettings",
                                          "TView3DOptions"});                  // the chart's
                  AddUnbuiltInner(known, {"TIntLabelItem", "TIntValueItem"});  // the value's
                  return known;
                }());
    QVERIFY2(missing.isEmpty(), "a table names a class the presenter does not know (the warnings above)");
  }

  // Every kind a program registers is a row of its catalogue, and a built kind keeps the facts its
  // catalogue row holds for the designer and the pickers: the drop of its palette entry, the
  // Insert commands it takes, the field picker's rule, the database nodes it is made from. A kind
  // whose own row dropped them would quietly lose its menu entries, its fields and its drops.
  void builtKindsAreCatalogueRowsAndKeepTheirFacts() {
    widgets::TKindTable catalogue;
    components::AddCatalogue(catalogue);
    QStringList wrong;
    for (const auto& [program, registry] : {std::pair{widgets::prStudio, &studio::StudioRegistry()},
                                            {widgets::prPresenter, &presenter::PresenterRegistry()}}) {
      int built = 0;
      for (const model::TComponentClass* c : registry->Classes()) {
        const model::TComponentClass* listed = CatalogueRow(catalogue, program, c->ClassName);
        if (!listed) {
          wrong << c->ClassName + (program == widgets::prStudio ? " (studio)" : " (presenter)") + ": no catalogue row";
          continue;
        }
        if (!c->Available()) continue;
        ++built;
        if (!c->Palette.Name.isEmpty() && c->Palette.Name == listed->Palette.Name &&
            (c->Palette.Size != listed->Palette.Size || c->Palette.FollowUp != listed->Palette.FollowUp))
          wrong << c->ClassName + ": palette drop";
        if (c->InsertTargets != listed->InsertTargets) wrong << c->ClassName + ": insert commands";
        if (c->Fields.has_value() != listed->Fields.has_value() ||
            (c->Fields && (c->Fields->Add != listed->Fields->Add || c->Fields->Connect != listed->Fields->Connect)))
          wrong << c->ClassName + ": field rule";
      }
      QVERIFY(built > 10);
      // The database drops make only classes the program registers.
      for (const model::TDatabaseDrop& d : components::DatabaseDrops(program))
        if (!registry->Find(d.ClassName)) wrong << d.NodeKind + ": " + d.ClassName;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    QCOMPARE(UntakenInserts(designer::StudioPopupRows(), studio::StudioRegistry()), QStringList());
    QCOMPARE(UntakenInserts(designer::PresenterPopupRows(), presenter::PresenterRegistry()), QStringList());
  }

  // The editors a kind's row names are editors of the program's table (an id it lacks would
  // quietly give the row no editor), each for a property the kind has once it is built, or for
  // an object it holds; a kind that prints through a report link names the same link in its
  // print column. Both columns live on catalogue rows only.
  void kindColumnsNameWhatTheProgramHas() {
    widgets::TKindTable catalogue;
    components::AddCatalogue(catalogue);
    for (const auto& [program, registry, ids] :
         {std::tuple{widgets::prStudio, &studio::StudioRegistry(), studio::StudioEditorIds()},
          {widgets::prPresenter, &presenter::PresenterRegistry(), presenter::PresenterEditorIds()}}) {
      QStringList wrong;
      int editors = 0;
      for (const model::TComponentClass* c : registry->Classes()) {
        if ((!c->Editors.empty() || !c->Print.ReportLink.isEmpty()) && !CatalogueRow(catalogue, program, c->ClassName))
          wrong << c->ClassName + ": no catalogue row";
        for (const model::TKindEditor& e : c->Editors) {
          ++editors;
          const QString what = c->ClassName + "." + e.Property + " (" + e.Editor + ")";
          if (!ids.contains(e.Editor)) wrong << what + ": no such editor";
          // The studio registers a script editor for its spark column, which has no script.
          const bool unpublished = c->ClassName + "." + e.Property == "TIntSparkColumn.VisualScript";
          if (e.Inner.isEmpty() && c->Available() && !c->Properties.empty() && !c->Find(e.Property) && !unpublished)
            wrong << what + ": no such property";
          if (!e.Inner.isEmpty() && CatalogueRow(catalogue, program, e.Inner))
            wrong << what + ": " + e.Inner + " has a row of its own";
        }
        const widgets::TReportLinkClass* link = widgets::TReportLinks::Instance().Find(c->ClassName);
        if (program == widgets::prStudio && link && link->LinkClass != c->Print.ReportLink)
          wrong << c->ClassName + ": prints through " + link->LinkClass + ", its row names " + c->Print.ReportLink;
      }
      QVERIFY(editors > 50);
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    }
  }

  // The notices' and the customize dialog's columns mark catalogue rows only, and a built kind
  // keeps its row's marks. A studio filter's new selection reaches the classes marked as told of
  // it, which are filters (the twins that follow it); a studio without one would update no twin,
  // and the presenter's filters announce to their own class instead.
  void noticeColumnsMarkCatalogueRows() {
    widgets::TKindTable catalogue;
    components::AddCatalogue(catalogue);
    for (const auto& [program, registry] : {std::pair{widgets::prStudio, &studio::StudioRegistry()},
                                            {widgets::prPresenter, &presenter::PresenterRegistry()}}) {
      QStringList wrong;
      for (bool model::TComponentClass::*column :
           {&model::TComponentClass::ItemsNotice, &model::TComponentClass::DirectRefresh,
            &model::TComponentClass::ChartsNotice, &model::TComponentClass::FixedDimension,
            &model::TComponentClass::Dataset, &model::TComponentClass::Chart})
        for (const QString& c : registry->ClassesWith(column))
          if (!CatalogueRow(catalogue, program, c)) wrong << c + ": no catalogue row";
      for (const model::TComponentClass* c : registry->Classes())
        if (const model::TComponentClass* listed = CatalogueRow(catalogue, program, c->ClassName))
          if (listed->ItemsNotice > c->ItemsNotice || listed->ChartsNotice > c->ChartsNotice ||
              listed->FixedDimension > c->FixedDimension || listed->Dataset > c->Dataset || listed->Chart > c->Chart ||
              (listed->PhoneRow != model::kPhoneRowLarge && c->PhoneRow != listed->PhoneRow))
            wrong << c->ClassName + ": drops a mark of its catalogue row";
      for (const QString& c : registry->ClassesWith(&model::TComponentClass::ItemsNotice))
        if (!registry->Find(c)->Filter) wrong << c + ": told of filter changes, no filter";
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    }
    const QStringList told = studio::StudioRegistry().ClassesWith(&model::TComponentClass::ItemsNotice);
    QCOMPARE(told, QStringList({"TIntAttributesFilter", "TIntFieldFilter", "TIntItemsFilter", "TIntTreeFilter"}));
    QVERIFY(presenter::PresenterRegistry().ClassesWith(&model::TComponentClass::ItemsNotice).isEmpty());
    QCOMPARE(studio::StudioRegistry().ClassesWith(&model::TComponentClass::ChartsNotice), QStringList{"TIntRichEdit"});
    QStringList fixed = studio::StudioRegistry().ClassesWith(&model::TComponentClass::FixedDimension);
    fixed.sort();
    QCOMPARE(fixed, QStringList({"TIntMap", "TIntTree"}));
    // The phone layout's small and middle rows.
    QStringList small, medium;
    for (const model::TComponentClass* c : presenter::PresenterRegistry().Classes()) {
      if (c->PhoneRow == model::kPhoneRowSmall) small << c->ClassName;
      if (c->PhoneRow == model::kPhoneRowMedium) medium << c->ClassName;
    }
    small.sort();
    medium.sort();
    QCOMPARE(small, QStringList({"TIntButton", "TIntImage", "TIntLabel", "TIntValue"}));
    QCOMPARE(medium, QStringList({"TIntGrid", "TIntTile"}));
    // The pickers' data sets and charts.
    QStringList datasets = studio::StudioRegistry().ClassesWith(&model::TComponentClass::Dataset);
    datasets.sort();
    QCOMPARE(datasets, QStringList({"TIntADOJoin", "TIntADOQuery", "TIntLocalTable", "TIntText"}));
    QStringList charts = studio::StudioRegistry().ClassesWith(&model::TComponentClass::Chart);
    charts.sort();
    QCOMPARE(charts,
             QStringList({"TIntChartView", "TIntMultiChart", "TIntSpreadSheetChart", "TIntSpreadSheetWaterfall"}));
  }

  // The catalogue's rows name the button actions a kind answers as a target: each is an action
  // of the program.
  void ButtonTargetsAreActionsOfTheProgram() {
    for (const auto& [program, registry] : {std::pair{widgets::prStudio, &studio::StudioRegistry()},
                                            {widgets::prPresenter, &presenter::PresenterRegistry()}}) {
      const QStringList actions = components::ActionNames(program);
      QStringList wrong;
      for (const model::TComponentClass* c : registry->Classes())
        for (const QString& a : components::ButtonTargets(program, c->ClassName))
          if (!actions.contains(a)) wrong << c->ClassName + ": " + a;
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    }
  }
};

QTEST_MAIN(TKindTablesTest)
#include "KindTablesTest.moc"
