// The pivot grid's editor against a scripted server: opened by a double click in design mode on
// an unlocked worksheet, its switches (the one totals box setting both axes), fields made from
// the table's fields (a dimension stays a dimension), as calculations, copied, deleted and
// moved, the lines each sends to a connected pivot (a move none, and no area changed), a caption
// cell renaming the field's visual script group, drops, filter references, its German texts and
// its pictures.
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "../../../common/widgets/filters/tests/ScriptedServer.h"
#include "../../../common/widgets/tests/ShownTexts.h"
#include "EditorActions.h"
#include "EditorsSupport.h"
#include "Pivot/Pivot.h"
#include "zelq/studio/PivotEditor.h"
#include "zelq/studio/StudioClasses.h"

using namespace zelq;
using namespace zelq::studio;
using namespace zelq::studio::testing;
using filters::test::TScriptedServer;
using model::TComponent;

namespace {

struct TWorld : TEditorWorld {
  TScriptedServer Server;
  TIntPivot* Pivot = nullptr;
  TWorld() {
    Runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"},
                                           {{"Dimension", "Region", "", "False"},
                                            {"Dimension", "Product", "", "False"},
                                            {"Dimension", "Month", "Date", "True"},
                                            {"Double", "Amount", "", "False"},
                                            {"String", "Note", "", "False"}},
                                           {}};
    Runner.Replies["SHOW DIMENSIONS"] = {{"Dimension", "Group", "Fixed"}, {{"Month", "Date", "True"}}, {}};
    Server.Answer("CONSOLIDATE RECORDS", {{"Region:String", "Product:String", "Amount:Double"},
                                          {{"N=North", "A=Apples", "10"}, {"S=South", "B=Pears", "5"}}});
    Pivot = qobject_cast<TIntPivot*>(Frame->CreateComponent("TIntPivot", *Frame, "PivotSales"));
    Pivot->Init(Host);
    Pivot->SetValue("Table", "Sales");
    Pivot->AddField(client::fkDimension, client::fcSum, "Region", {});
    Pivot->AddField(client::fkDimension, client::fcSum, "Product", {});
    Pivot->AddField(client::fkDouble, client::fcSum, "Amount", "Sales");
    Frame->SetModified(false);
  }
  TEditorPivotForm* Open() {
    Host.Design = true;
    return OpenEditor<TEditorPivotForm>("EditorPivotForm", *Pivot, Host);
  }
  QStringList Captions() const {
    QStringList l;
    for (TIntPivotField* f : Pivot->PivotFields()) l << f->FieldCaption();
    return l;
  }
  QStringList Areas() const {
    QStringList l;
    for (TIntPivotField* f : Pivot->PivotFields())
      l << f->FieldCaption() + ":" + f->Value("Area").toString() + ":" + f->Value("AreaIndex").toString();
    return l;
  }
};

}  // namespace

class PivotEditorTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { StartEditorTests(); }

  void opensInDesignModeWithItsControls() {
    TWorld w;
    w.Host.Design = false;
    QVERIFY(!w.Pivot->DoubleClick(w.Host));
    QVERIFY(!TEditorForm::FindEditor("EditorPivotForm", w.Pivot));
    w.Host.Design = true;
    w.Frame->SetLocked(true);
    QVERIFY(!w.Pivot->DoubleClick(w.Host));
    QVERIFY(!TEditorForm::FindEditor("EditorPivotForm", w.Pivot));
    w.Frame->SetLocked(false);
    QVERIFY(w.Pivot->DoubleClick(w.Host));
    auto* e = qobject_cast<TEditorPivotForm*>(TEditorForm::FindEditor("EditorPivotForm", w.Pivot));
    QVERIFY(e);
    QVERIFY(w.Pivot->DoubleClick(w.Host));  // the open one comes to the front
    QCOMPARE(w.Runner.Take().filter("SHOW TABLE FIELDS").size(), 1);
    for (const QString& name :
         FieldEditorControls() + QStringList{"EditFilterFields", "EditDataFields", "EditColumnFields",
                                             "EditColumnTotals", "EditColumnGrandTotals", "EditRowFields",
                                             "EditRowTotals", "EditRowGrandTotals", "EditNulls", "EditTotalsNear"})
      QVERIFY2(e->findChild<QObject*>(name), qPrintable(name));
    QCOMPARE(e->windowTitle(), QString("PivotSales"));
    QStringList tabs;
    for (int i = 0; i < e->PageControl->count(); ++i) tabs << e->PageControl->tabText(i);
    QCOMPARE(tabs, (QStringList{"Properties", "Fields", "Filters"}));
    QStringList checks;
    for (QCheckBox* c : e->Checks) checks << c->text();
    QCOMPARE(checks,
             (QStringList{"Filter Fields", "Data Fields", "Column Fields", "Column Totals", "Column Grand Totals",
                          "Row Fields", "Row Totals", "Row Grand Totals", "Border", "Show Nulls", "Totals Top/Left"}));
    // One row a field, in field order; no column of areas.
    QCOMPARE(ColumnTexts(*e->GridFieldsView, "GridFieldsViewFieldCaption"),
             (QStringList{"Region", "Product", "Sales"}));
    QCOMPARE(ColumnTexts(*e->GridFieldsView, "GridFieldsViewKind"), (QStringList{"Dimension", "Dimension", "Number"}));
    QCOMPARE(ColumnTexts(*e->GridFieldsView, "GridFieldsViewGroups"), (QStringList{"No", "No", "No"}));
    QCOMPARE(e->GridFieldsView->FocusedRow(), 0);
  }

  // Each box writes its properties as one edit; a value neither box value reads unchecked.
  void switchesWriteThePivot() {
    TWorld w;
    TEditorPivotForm* e = w.Open();
    QVERIFY(e);
    struct TCase {
      const char* Check;
      QStringList Properties;
      QVariant On, Off;
    };
    const TCase cases[] = {
        {"EditFilterFields", {"OptionsView.FilterFields"}, true, false},
        {"EditDataFields", {"OptionsView.DataFields"}, true, false},
        {"EditColumnFields", {"OptionsView.ColumnFields"}, true, false},
        {"EditColumnTotals", {"OptionsView.ColumnTotals"}, true, false},
        {"EditColumnGrandTotals", {"OptionsView.ColumnGrandTotals"}, true, false},
        {"EditRowFields", {"OptionsView.RowFields"}, true, false},
        {"EditRowTotals", {"OptionsView.RowTotals"}, true, false},
        {"EditRowGrandTotals", {"OptionsView.RowGrandTotals"}, true, false},
        {"EditBorder", {"BorderStyle"}, "cbsSingle", "cbsNone"},
        {"EditNulls", {"Nulls"}, true, false},
        {"EditTotalsNear", {"OptionsView.RowTotalsLocation", "OptionsView.ColumnTotalsLocation"}, "tlNear", "tlFar"},
    };
    for (const TCase& c : cases) {
      auto* box = e->findChild<QCheckBox*>(c.Check);
      QVERIFY2(box, c.Check);
      for (const bool on : {!box->isChecked(), box->isChecked()}) {
        const QString before = w.Frame->ToText();
        box->setChecked(on);
        for (const QString& p : c.Properties) QCOMPARE(w.Pivot->Value(p), on ? c.On : c.Off);
        // One undo step brings back the text from before the box, both axes at once.
        QVERIFY2(w.Frame->UndoSlots().front() == before, c.Check);
      }
    }
    QVERIFY(w.Frame->Modified());
    // Totals Top/Left: checked only while both axes are near.
    struct TLocation {
      const char *Rows, *Columns;
      bool Checked;
    };
    const TLocation locations[] = {{"tlNear", "tlNear", true},
                                   {"tlNear", "tlFar", false},
                                   {"tlFar", "tlNear", false},
                                   {"tlCustom", "tlCustom", false},
                                   {"tlFar", "tlFar", false}};
    auto* near = e->findChild<QCheckBox*>("EditTotalsNear");
    for (const TLocation& l : locations) {
      w.Pivot->SetValue("OptionsView.RowTotalsLocation", l.Rows);
      w.Pivot->SetValue("OptionsView.ColumnTotalsLocation", l.Columns);
      e->InspectorChange({});
      QVERIFY2(near->isChecked() == l.Checked, l.Rows);
    }
    w.Pivot->SetValue("BorderStyle", "cbsNone");
    e->InspectorChange({});
    QVERIFY(!e->findChild<QCheckBox*>("EditBorder")->isChecked());
    Shoot(*e, "EditorPivotFormProperties");
  }

  // New, Copy and Delete rerun a connected pivot with its new fields; moves change only the
  // field order and ask nothing.
  void fieldsAreMadeCopiedDeletedAndMoved() {
    TWorld w;
    w.Pivot->Connect();
    QVERIFY(w.Pivot->IsActive());
    TEditorPivotForm* e = w.Open();
    QVERIFY(e);
    e->PageControl->setCurrentWidget(e->TabFields);
    const QStringList head{"CONSOLIDATE RECORDS", "TABLE=[Sales]",         "MAXRECORDS=500000",
                           "NULLS=True",          "GROUPSTOFILTERS=False", "THREADS=True"};
    w.Server.Take();
    struct TNew {
      const char* Menu;
      const char* Entry;
      const char* Kind;
      const char* Area;
      const char* Line;
    };
    // A dimension is a dimension field (never a count), a converted date a dimension too.
    const TNew news[] = {
        {"MenuFieldsNewDimension", "Month", "fkDimension", "faFilter", "DIMENSION=[Month].[Month].[]"},
        {"MenuFieldsNewDouble", "Amount", "fkDouble", "faData", "SUM=[Amount].[Amount].[Default]"},
        {"MenuFieldsNewString", "Note", "fkString", "faFilter", "MAX=[Note].[Note].[Default]"},
    };
    for (const TNew& n : news) {
      Pick(*e, n.Menu, n.Entry);
      TIntPivotField* f = w.Pivot->PivotFields().back();
      QCOMPARE(f->Value("Kind").toString(), QString(n.Kind));
      QCOMPARE(f->Field(), QString(n.Entry));
      QCOMPARE(f->FieldCaption(), QString(n.Entry));
      QCOMPARE(f->Value("Area").toString(), QString(n.Area));
      QCOMPARE(f->Value("Width").toInt(), 80);
      QVERIFY(f->Value("Visible").toBool());
      QCOMPARE(e->GridFieldsView->FocusedRow(), int(w.Pivot->PivotFields().size()) - 1);
      const QStringList sent = w.Server.TakeLast();
      QVERIFY2(sent.mid(0, 6) == head && sent.last() == n.Line, qPrintable(sent.join('|')));
      QVERIFY(w.Pivot->IsActive());
    }
    QCOMPARE(ColumnTexts(*e->GridFieldsView, "GridFieldsViewKind").mid(3),
             (QStringList{"Dimension", "Number", "Text"}));
    w.Answers << "Margin";
    Trigger(*e, "MenuFieldsNewCalcDouble");
    QVERIFY(w.Asked.contains("Caption|Calculated Number"));
    QCOMPARE(w.Pivot->PivotFields().back()->Value("Kind").toString(), QString("fkCalcDouble"));
    QCOMPARE(w.Pivot->PivotFields().back()->Field(), QString("Calculated"));
    // A cancelled caption adds nothing.
    const int count = int(w.Pivot->PivotFields().size());
    Trigger(*e, "MenuFieldsNewCalcString");
    QVERIFY(w.Asked.contains("Caption|Calculated Text"));
    QCOMPARE(int(w.Pivot->PivotFields().size()), count);
    w.Server.Take();

    // Copy: the caption asked over the focused field's, a new UID, the script group copied.
    w.Pivot->SetValue("VisualScript", QStringList{"GROUP=Sales", "COLOR=Red"});
    w.Server.Take();
    e->GridFieldsView->FocusRow(2);
    w.Answers << "Sales 2";
    Trigger(*e, "MenuPopupFieldsCopy");
    QVERIFY(w.Asked.contains("Caption|Sales"));
    TIntPivotField* copy = w.Pivot->PivotFields().back();
    QCOMPARE(copy->FieldCaption(), QString("Sales 2"));
    QCOMPARE(copy->Field(), QString("Amount"));
    QVERIFY(copy->Value("UID") != w.Pivot->PivotField(2)->Value("UID"));
    QVERIFY(w.Pivot->VisualScript().join('|').contains("GROUP=Sales 2"));
    QVERIFY(w.Server.TakeLast().contains("SUM=[Amount].[Sales 2].[Default]"));

    // Moves: nothing asked, no area or place in the area changed, the grid in the new order.
    const QStringList areas = w.Areas();
    w.Frame->SetModified(false);
    e->GridFieldsView->FocusRow(0);
    Trigger(*e, "MenuFieldsUp");
    Trigger(*e, "MenuFieldsFirst");
    QVERIFY(!w.Frame->Modified());
    Trigger(*e, "MenuFieldsLast");
    QCOMPARE(w.Captions().last(), QString("Region"));
    QCOMPARE(e->GridFieldsView->FocusedRow(), count);
    Trigger(*e, "MenuFieldsDown");
    Trigger(*e, "MenuFieldsUp");
    Trigger(*e, "MenuFieldsFirst");
    Trigger(*e, "MenuFieldsDown");
    QCOMPARE(w.Captions().mid(0, 3), (QStringList{"Product", "Region", "Sales"}));
    QCOMPARE(ColumnTexts(*e->GridFieldsView, "GridFieldsViewFieldCaption"), w.Captions());
    QVERIFY(w.Frame->Modified());
    QVERIFY(w.Server.Take().empty());
    QVERIFY(w.Pivot->IsActive());
    QStringList moved = w.Areas();
    moved.sort();
    QStringList before = areas;
    before.sort();
    QCOMPARE(moved, before);
    // The view still totals the reply by each field's own line.
    {
      std::unique_ptr<pivot::TPivotView> view(NewPivotWidget(*w.Pivot, nullptr));
      const std::vector<pivot::TPivotViewField> fields = w.Pivot->ViewFields();
      QCOMPARE(fields[0].Caption, QString("Product"));
      QCOMPARE(fields[0].Engine.Field, 1);
      QCOMPARE(fields[1].Engine.Field, 0);
    }

    // The display switches ask nothing; Show Nulls asks again.
    w.Server.Take();
    e->findChild<QCheckBox*>("EditRowTotals")->setChecked(false);
    e->findChild<QCheckBox*>("EditTotalsNear")->setChecked(true);
    QVERIFY(w.Server.Take().empty());
    e->findChild<QCheckBox*>("EditNulls")->setChecked(false);
    QVERIFY2(w.Server.TakeLast().contains("NULLS=False"), "Show Nulls reruns the pivot");
    QVERIFY(w.Pivot->IsActive());

    // Delete the focused field: the script group goes, the pivot reruns without it.
    e->GridFieldsView->FocusRow(int(w.Pivot->PivotFields().size()) - 1);
    Trigger(*e, "MenuFieldsDelete");
    QVERIFY(!w.Captions().contains("Sales 2"));
    QVERIFY(!w.Pivot->VisualScript().join('|').contains("Sales 2"));
    QVERIFY(!w.Server.TakeLast().contains("SUM=[Amount].[Sales 2].[Default]"));
    QCOMPARE(e->GridFieldsView->FocusedRow(), int(w.Pivot->PivotFields().size()) - 1);
    Shoot(*e, "EditorPivotFormFields");
  }

  // The Caption cell renames the field's visual script group; Format, Date Calc and Date Offset
  // go through the field's setters.
  void cellsWriteTheFields() {
    TWorld w;
    w.Pivot->SetValue("VisualScript", QStringList{"GROUP=Sales", "COLOR=Red"});
    TEditorPivotForm* e = w.Open();
    QVERIFY(e);
    TEditorGrid& g = *e->GridFieldsView;
    QVERIFY(g.Commit(2, g.ColumnOf("GridFieldsViewFieldCaption"), "Revenue"));
    QCOMPARE(w.Pivot->PivotField(2)->FieldCaption(), QString("Revenue"));
    QCOMPARE(w.Pivot->VisualScript(), (QStringList{"GROUP=Revenue", "COLOR=Red"}));
    QVERIFY(g.Commit(2, g.ColumnOf("GridFieldsViewField"), "Margin"));
    QCOMPARE(w.Pivot->PivotField(2)->Field(), QString("Margin"));
    // A date offset only for numbers and texts: a dimension keeps none.
    const int offset = g.ColumnOf("GridFieldsViewDateOffset");
    QVERIFY(g.Commit(2, offset, "-1"));
    QCOMPARE(w.Pivot->PivotField(2)->Value("DateOffset").toInt(), -1);
    QCOMPARE(g.model()->index(2, offset).data().toString(), QString("-1"));
    g.Commit(1, offset, "-1");
    QCOMPARE(w.Pivot->PivotField(1)->Value("DateOffset").toInt(), 0);
  }

  // Database nodes onto the Fields grid by the adding table's kinds; a table node is refused;
  // a filter component onto the Filters grid becomes a reference once.
  void dropsAndFilters() {
    TWorld w;
    TComponent* regions = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "Regions");
    regions->SetValue("Reference", "Region");
    TEditorPivotForm* e = w.Open();
    QVERIFY(e);
    struct TDrop {
      const char* Node;
      const char* Kind;
    };
    const TDrop drops[] = {{"Dimension", "fkDimension"},
                           {"Double", "fkDouble"},
                           {"String", "fkString"},
                           {"Table", nullptr},
                           {"Subtable", nullptr}};
    for (const TDrop& d : drops) {
      const int count = int(w.Pivot->PivotFields().size());
      const auto drag = NodeDrag(d.Node, "Year");
      QCOMPARE(e->GridFieldsView->TakeDrop(*drag, true), d.Kind != nullptr);
      QCOMPARE(int(w.Pivot->PivotFields().size()), count + (d.Kind ? 1 : 0));
      if (d.Kind) QCOMPARE(w.Pivot->PivotFields().back()->Value("Kind").toString(), QString(d.Kind));
    }
    QVERIFY(!e->GridFieldsView->TakeDrop(*ComponentDrag(w.Frame->Name(), "Regions"), true));
    QVERIFY(e->GridFiltersView->TakeDrop(*ComponentDrag(w.Frame->Name(), "Regions"), true));
    QCOMPARE(w.Pivot->FilterNames(), QStringList{"Regions"});
    e->GridFiltersView->TakeDrop(*ComponentDrag(w.Frame->Name(), "Regions"), true);
    QCOMPARE(w.Pivot->FilterNames(), QStringList{"Regions"});
    e->PageControl->setCurrentWidget(e->TabFilters);
    Shoot(*e, "EditorPivotFormFilters");
    Trigger(*e, "MenuFiltersDelete");
    QVERIFY(w.Pivot->FilterNames().isEmpty());
  }

  void everyTextIsGerman() {
    auto texts = [](int iLanguage) {
      ApplyStudioLanguage(iLanguage);
      TWorld w;
      TEditorPivotForm* e = w.Open();
      return e ? widgets::testing::ShownTexts(*e) : std::map<QString, QString>();
    };
    const auto english = texts(-1);
    const auto german = texts(0);
    ApplyStudioLanguage(-1);
    QVERIFY(!english.empty());
    QStringList missing;
    for (const QString& left :
         widgets::testing::Untranslated(english, german, {"Text", "Format", "Dimension", "Name", "PivotSales"}))
      missing << left;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }
};

QTEST_MAIN(PivotEditorTest)
#include "PivotEditorTest.moc"
