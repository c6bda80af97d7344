// The scheduler's editor against a scripted server: opened by a double click in design mode
// only, its Border switch, the Fields page's New entries (kinds kept, a number formatted),
// calculations, Copy, Delete and moves (no request), the cells with the roles following a
// renamed caption, the drops, the Filters page, each change one undo step, and its pictures.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QMimeData>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "EditorsSupport.h"
#include "Scheduler/Scheduler.h"
#include "ScriptedEditorWorld.h"
#include "zelq/designer/DragData.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/SchedulerEditor.h"

using namespace zelq;
using namespace zelq::studio;
using testing::ColumnTexts;
using testing::FieldEditorControls;
using testing::Pick;
using testing::Trigger;

namespace {

// Sales days: a start and a finish read from the day dimension, a note as the caption.
filters::test::TScriptedTable Days() {
  filters::test::TScriptedTable t;
  t.Fields = {"Start:String", "Finish:String", "Caption:String"};
  t.Records = {{"2024-03-04", "2024-03-04", "North"}, {"2024-03-05 09:00", "2024-03-05 17:30", "South"}};
  return t;
}

struct TWorld : testing::TScriptedEditorWorld {
  TIntScheduler* Scheduler = nullptr;
  TWorld() : TScriptedEditorWorld("Copied", Days()) {
    Frame->SetName("Frame_1");
    Scheduler = qobject_cast<TIntScheduler*>(Frame->CreateComponent("TIntScheduler", *Frame, "SchedulerSales"));
    Scheduler->Init(Host);
    Scheduler->SetValue("Table", "Sales");
    Scheduler->AddField(client::fkDimension, client::fcSum, "Day", "Start");
    Scheduler->AddField(client::fkDimension, client::fcSum, "Day", "Finish");
    Scheduler->AddField(client::fkString, client::fcSum, "Note", "Caption");
    Scheduler->SetValue("SchedulerFields.Start", "Start");
    Scheduler->SetValue("SchedulerFields.Finish", "Finish");
    Scheduler->SetValue("SchedulerFields.Caption", "Caption");
  }
  TEditorSchedulerForm* Open() {
    if (!Scheduler->DoubleClick(Host)) return nullptr;
    return qobject_cast<TEditorSchedulerForm*>(TEditorForm::FindEditor("EditorSchedulerForm", Scheduler));
  }
  QStringList Items(const QString& iKey) const {
    QStringList l;
    for (const QVariant& v : Scheduler->Fields()) l << v.toMap().value(iKey).toString();
    return l;
  }
};

QString Shot(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

}  // namespace

class SchedulerEditorTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { testing::StartEditorTests(); }

  void opensInDesignModeWithItsControls() {
    TWorld w;
    w.Host.Design = false;
    QVERIFY(!w.Open());
    w.Host.Design = true;
    TEditorSchedulerForm* e = w.Open();
    QVERIFY(e);
    // A second double click brings the same window forward.
    QVERIFY(w.Scheduler->DoubleClick(w.Host));
    QCOMPARE(w.Host.Editors.filter("TEditorSchedulerForm").size(), 2);
    QCOMPARE(e->windowTitle(), QString("SchedulerSales"));
    for (const QString& name :
         FieldEditorControls() + QStringList{"MenuFiltersNew", "MenuFiltersDelete", "MenuFiltersFind"})
      QVERIFY2(e->findChild<QObject*>(name), qPrintable(name));
    // The Border switch writes BorderStyle both ways.
    auto* border = e->findChild<QCheckBox*>("EditBorder");
    QVERIFY(border->isChecked());
    border->setChecked(false);
    QCOMPARE(w.Scheduler->Value("BorderStyle").toString(), QString("cxcbsNone"));
    border->setChecked(true);
    QCOMPARE(w.Scheduler->Value("BorderStyle").toString(), QString("cxcbsDefault"));
    e->PageControl->setCurrentWidget(e->TabFields);
    QCOMPARE(e->GridFieldsView->FocusedRow(), 0);
    QCOMPARE(ColumnTexts(*e->GridFieldsView, "GridFieldsViewFieldCaption"),
             (QStringList{"Start", "Finish", "Caption"}));
    QCOMPARE(ColumnTexts(*e->GridFieldsView, "GridFieldsViewKind"), (QStringList{"Dimension", "Dimension", "Text"}));
    QCOMPARE(ColumnTexts(*e->GridFieldsView, "GridFieldsViewGroups"), (QStringList{"No", "No", "No"}));
    e->resize(820, 360);
    QVERIFY(e->grab().save(Shot("EditorSchedulerFormFields")));
    e->PageControl->setCurrentWidget(e->TabProperties);
    QVERIFY(e->grab().save(Shot("EditorSchedulerFormProperties")));
  }

  // The New entries keep their table field's kind, summed; a number gets "#,##0", a text and a
  // dimension no number format; calculations take the caption typed in, Cancel adds nothing.
  void newFieldsCopyAndDelete() {
    TWorld w;
    TEditorSchedulerForm* e = w.Open();
    QVERIFY(e);
    // The New lists were loaded once, as the editor was bound.
    QCOMPARE(w.Sent(), (QStringList{"SHOW TABLE FIELDS", "SHOW DIMENSIONS"}));
    e->PageControl->setCurrentWidget(e->TabFields);
    const int undo = w.Frame->UndoCount();
    Pick(*e, "MenuFieldsNewDimension", "Region");
    Pick(*e, "MenuFieldsNewDouble", "Amount");
    Pick(*e, "MenuFieldsNewConvert", "Day");
    QCOMPARE(w.Items("Kind").mid(3), (QStringList{"fkDimension", "fkDouble", "fkDimension"}));
    QCOMPARE(w.Items("FieldCalc").mid(3), (QStringList{"fcSum", "fcSum", "fcSum"}));
    QCOMPARE(w.Items("Field").mid(3), (QStringList{"Region", "Amount", "Day"}));
    QCOMPARE(w.Items("FieldCaption").mid(3), (QStringList{"Region", "Amount", "Day"}));
    QCOMPARE(w.Items("Format")[4], QString("#,##0"));
    QVERIFY(w.Items("Format")[2].isEmpty());
    QCOMPARE(e->GridFieldsView->FocusedRow(), 5);
    QCOMPARE(w.Frame->UndoCount(), undo + 3);
    w.Answer = "Margin";
    Trigger(*e, "MenuFieldsNewCalcDouble");
    w.Answer.clear();
    Trigger(*e, "MenuFieldsNewCalcString");
    QCOMPARE(w.Asked, (QStringList{"Caption:Calculated Number", "Caption:Calculated Text"}));
    QCOMPARE(w.Scheduler->Fields().size(), 7);
    QCOMPARE(w.Items("Kind")[6], QString("fkCalcDouble"));
    QCOMPARE(w.Items("Field")[6], QString("Calculated"));
    QCOMPARE(w.Items("FieldCaption")[6], QString("Margin"));
    // Copy asks for the caption over the focused item's and takes its visual script group along.
    w.Scheduler->SetValue("VisualScript", QStringList{"GROUP=Caption", "BOX=Upper"});
    e->GridFieldsView->FocusRow(2);
    w.Asked.clear();
    w.Answer = "Note 2";
    Trigger(*e, "MenuFieldsCopy");
    QCOMPARE(w.Asked, QStringList{"Caption:Caption"});
    QCOMPARE(w.Items("FieldCaption").last(), QString("Note 2"));
    QCOMPARE(w.Items("Field").last(), QString("Note"));
    QVERIFY(w.Items("UID").last() != w.Items("UID")[2]);
    QVERIFY(w.Scheduler->VisualScript().contains("GROUP=Note 2"));
    QCOMPARE(e->GridFieldsView->FocusedRow(), 7);
    // Delete the focused one: the next row takes the focus, the roles stay as they were.
    e->GridFieldsView->FocusRow(2);
    Trigger(*e, "MenuPopupFieldsDelete");
    QCOMPARE(w.Items("FieldCaption"), (QStringList{"Start", "Finish", "Region", "Amount", "Day", "Margin", "Note 2"}));
    QVERIFY(!w.Scheduler->VisualScript().contains("GROUP=Caption"));
    QCOMPARE(w.Scheduler->Value("SchedulerFields.Caption").toString(), QString("Caption"));
    QCOMPARE(e->GridFieldsView->FocusedRow(), 2);
    // Each command one undo step: undoing the delete brings the field back.
    QVERIFY(w.Frame->Undo());
    w.Scheduler = qobject_cast<TIntScheduler*>(w.Frame->FindComponent("SchedulerSales"));
    QVERIFY(w.Scheduler);
    QCOMPARE(w.Scheduler->Fields().size(), 8);
    // The inactive scheduler asked the server nothing for any of it.
    QCOMPARE(w.Sent(), QStringList());
  }

  // An active scheduler: moves ask nothing and keep the events, a cell change asks again, and a
  // caption renamed in the grid keeps the event roles on it.
  void movesCellsAndRoles() {
    TWorld w;
    w.Scheduler->Connect();
    QVERIFY(w.Scheduler->IsActive());
    QCOMPARE(w.Scheduler->Events().Events().size(), 2u);
    TEditorSchedulerForm* e = w.Open();
    QVERIFY(e);
    QAbstractItemModelTester tester(e->GridFieldsView->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.Sent();
    e->PageControl->setCurrentWidget(e->TabFields);
    struct TMove {
      int Row;
      const char* Command;
      QStringList Order;
      int Focused;
    };
    const TMove moves[] = {
        {0, "MenuFieldsUp", {"Start", "Finish", "Caption"}, 0},  // nothing above the first
        {0, "MenuFieldsFirst", {"Start", "Finish", "Caption"}, 0},
        {2, "MenuFieldsDown", {"Start", "Finish", "Caption"}, 2},  // nothing below the last
        {0, "MenuFieldsDown", {"Finish", "Start", "Caption"}, 1},
        {1, "MenuFieldsLast", {"Finish", "Caption", "Start"}, 2},
        {2, "MenuFieldsUp", {"Finish", "Start", "Caption"}, 1},
        {2, "MenuFieldsFirst", {"Caption", "Finish", "Start"}, 0},
    };
    for (const TMove& m : moves) {
      e->GridFieldsView->FocusRow(m.Row);
      Trigger(*e, m.Command);
      QCOMPARE(w.Items("FieldCaption"), m.Order);
      QCOMPARE(ColumnTexts(*e->GridFieldsView, "GridFieldsViewFieldCaption"), m.Order);
      QCOMPARE(e->GridFieldsView->FocusedRow(), m.Focused);
    }
    QCOMPARE(w.Sent(), QStringList());
    QVERIFY(w.Scheduler->IsActive());
    // The events still read their fields after the moves.
    w.Scheduler->UpdateEvents();
    QCOMPARE(w.Scheduler->Events().Events().size(), 2u);
    QCOMPARE(QString::fromStdString(w.Scheduler->Events().Events()[0].Caption), QString("North"));
    // Renaming the caption of the start field keeps the role on it (and its visual script
    // group) and asks again.
    w.Scheduler->SetValue("VisualScript", QStringList{"GROUP=Start", "BOX=Upper"});
    w.Sent();
    const int start = w.Items("FieldCaption").indexOf("Start");
    QVERIFY(e->GridFieldsView->Commit(start, e->GridFieldsView->ColumnOf("GridFieldsViewFieldCaption"), "Sales day"));
    QCOMPARE(w.Scheduler->Value("SchedulerFields.Start").toString(), QString("Sales day"));
    QCOMPARE(w.Scheduler->VisualScript(), (QStringList{"GROUP=Sales day", "BOX=Upper"}));
    QCOMPARE(w.Sent(), QStringList{"CONSOLIDATE RECORDS"});
    // The field name is kept trimmed; the kinds that take no date calculation refuse it.
    QVERIFY(e->GridFieldsView->Commit(0, e->GridFieldsView->ColumnOf("GridFieldsViewField"), " Remark "));
    QCOMPARE(w.Items("Field")[0], QString("Remark"));
    e->GridFieldsView->Commit(0, e->GridFieldsView->ColumnOf("GridFieldsViewDateCalc"), "Year");
    QCOMPARE(w.Items("DateCalc")[0], QString("dcYear"));  // a text field takes it
    const int day = w.Items("Kind").indexOf("fkDimension");
    e->GridFieldsView->Commit(day, e->GridFieldsView->ColumnOf("GridFieldsViewDateCalc"), "Year");
    QVERIFY(w.Items("DateCalc")[day] != "dcYear");
    e->GridFieldsView->Commit(0, e->GridFieldsView->ColumnOf("GridFieldsViewDateOffset"), "3");
    QCOMPARE(w.Items("DateOffset")[0], QString("3"));
    QCOMPARE(ColumnTexts(*e->GridFieldsView, "GridFieldsViewDateOffset")[0], QString("3"));
  }

  // Database nodes dropped on the Fields grid add fields of their kind; a filter component
  // goes onto the Filters grid only.
  void dropsOntoTheGrids() {
    TWorld w;
    TEditorSchedulerForm* e = w.Open();
    QVERIFY(e);
    designer::TDragData d;
    d.Kind = designer::dgDatabase;
    const struct {
      const char* Node;
      const char* Name;
      bool Taken;
      const char* Kind;
    } drops[] = {{"Dimension", "Region", true, "fkDimension"},
                 {"Double", "Amount", true, "fkDouble"},
                 {"String", "Note", true, "fkString"},
                 {"Table", "Sales", false, ""},
                 {"Tree", "Regions", false, ""}};
    for (const auto& c : drops) {
      d.NodeKind = c.Node;
      d.Name = c.Name;
      std::unique_ptr<QMimeData> mime(d.ToMime());
      const int before = int(w.Scheduler->Fields().size());
      QCOMPARE(e->GridFieldsView->TakeDrop(*mime, true), c.Taken);
      QCOMPARE(int(w.Scheduler->Fields().size()), before + (c.Taken ? 1 : 0));
      if (c.Taken) QCOMPARE(w.Items("Kind").last(), QString(c.Kind));
    }
    // Filter components go onto the Filters grid, once each, and move there without a request.
    for (const char* name : {"Regions", "Groups"})
      QVERIFY(w.Frame->CreateComponent(name[0] == 'R' ? "TIntItemsFilter" : "TIntTreeFilter", *w.Frame, name));
    w.Scheduler->Connect();
    designer::TDragData f;
    f.Kind = designer::dgComponent;
    f.Frame = w.Frame->Name();
    for (const char* name : {"Regions", "Groups", "Regions"}) {
      f.Name = name;
      std::unique_ptr<QMimeData> mime(f.ToMime());
      QVERIFY(!e->GridFieldsView->TakeDrop(*mime, true));
      QVERIFY(e->GridFiltersView->TakeDrop(*mime, true));
    }
    const auto filters = [&] {
      QStringList names;
      for (const QVariant& v : w.Scheduler->Value("Filters").toList()) names << v.toMap().value("Name").toString();
      return names;
    };
    QCOMPARE(filters(), (QStringList{"Regions", "Groups"}));
    w.Sent();
    e->PageControl->setCurrentWidget(e->TabFilters);
    e->GridFiltersView->FocusRow(1);
    Trigger(*e, "MenuFiltersFirst");
    QCOMPARE(filters(), (QStringList{"Groups", "Regions"}));
    QCOMPARE(w.Sent(), QStringList());
    QVERIFY(w.Scheduler->IsActive());
  }
};

QTEST_MAIN(SchedulerEditorTest)
#include "SchedulerEditorTest.moc"
