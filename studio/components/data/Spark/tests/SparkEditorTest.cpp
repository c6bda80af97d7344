// The spark grid's editor: opened by a double click in design mode, its switches, the New,
// Delete and move commands and the cells of its Columns and Values pages changing the view,
// the requests an active view reruns for them, and pictures of its pages.
#include <QCheckBox>
#include <QDir>
#include <QTabWidget>
#include <QtTest>

#include "ScriptedEditorWorld.h"
#include "Spark/Spark.h"
#include "zelq/studio/SparkEditor.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedTable;
using testing::Pick;
using testing::Trigger;

namespace {

// Drives the spark editor through its widgets and menu commands and checks what reaches the view
// and which requests go out. Each test builds its own world: a scripted server with a canned
// reply, a design frame, and a spark with one column and one value. Edits go from the editor's
// grids and boxes into the view's properties, and an active view then sends requests that the
// world records. Reading that record with Sent also empties it, so tests call it before a step to
// count only that step's requests.
struct TWorld : testing::TScriptedEditorWorld {
  TIntSpark* Spark = nullptr;
  TIntSparkView* View = nullptr;

  // "Margin" is the answer given when a command asks for a caption, until a test sets Answer;
  // Reply is what the scripted server returns.
  TWorld() : TScriptedEditorWorld("Margin", Reply()) {
    Spark = static_cast<TIntSpark*>(Frame->CreateComponent("TIntSpark", *Frame));
    Spark->Init(Host);
    View = Spark->View();
    View->SetValue("Table", "Sales");
    View->AddColumn("Region", "");
    View->AddValue(client::fkDouble, client::fcSum, "Amount", "");
    // Takes the place of the groups dialog and acts as if OK was pressed with one group. The list
    // and the map are copies, so the changed item is put back and the whole list written through
    // the frame.
    Host.Context.EditGroups = [](const model::TInspectorTarget& iItem) {
      QVariantList items = iItem.Component()->Value("Values").toList();
      QVariantMap item = items[iItem.Index()].toMap();
      item["Groups"] = QVariantList{QVariantMap{{"Dimension", "Region"}, {"Item", "North"}}};
      items[iItem.Index()] = item;
      return iItem.Frame()->SetProperty(*iItem.Component(), "Values", items);
    };
  }
  static TScriptedTable Reply() {
    TScriptedTable reply;
    reply.Fields = {"Region:String", "Amount:Double"};
    reply.Records = {{"North", "1"}};
    return reply;
  }
  // Null when the double click is refused, as it is outside design mode. The editor is looked up
  // by its form name and the view it edits.
  TEditorSparkForm* Open() {
    if (!Spark->DoubleClick(Host)) return nullptr;
    return qobject_cast<TEditorSparkForm*>(TEditorForm::FindEditor("EditorSparkForm", View));
  }
};

// The columns' fields in view order, which the move and delete checks compare.
QStringList Fields(const TIntSparkView& iView) {
  QStringList l;
  for (TIntSparkColumn* c : iView.SparkColumns()) l << c->Field();
  return l;
}
QStringList ValueCaptions(const TIntSparkView& iView) {
  QStringList l;
  for (const QVariant& v : iView.Values()) l << v.toMap().value("FieldCaption").toString();
  return l;
}

}  // namespace

class SparkEditorTest : public QObject {
  Q_OBJECT
private slots:
  // Pins the locale, so that texts do not follow the machine's settings.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void opensOnlyInDesignMode() {
    TWorld w;
    w.Host.Design = false;
    QVERIFY(!w.Open());
    w.Host.Design = true;
    TEditorSparkForm* e = w.Open();
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), QString("Spark1"));
    // A second double click brings the same window to the front.
    QCOMPARE(w.Open(), e);
    QStringList tabs;
    for (int i = 0; i < e->PageControl->count(); ++i) tabs << e->PageControl->widget(i)->objectName();
    // Pages are compared by object name, in tab order.
    QCOMPARE(tabs, (QStringList{"TabProperties", "TabColumns", "TabValues", "TabFilters"}));
    e->close();
  }

  void switchesWriteTheView() {
    TWorld w;
    TEditorSparkForm* e = w.Open();
    QVERIFY(e);
    struct TCase {
      const char* Box;
      const char* Property;
      QVariant On, Off;
    };
    // On and Off are the values the view must hold after checking and unchecking; some switches
    // write a mode name, others a plain bool.
    const TCase cases[] = {
        {"EditFilterBox", "FilterBox.Visible", "fvAlways", "fvNever"},
        {"EditFindPanel", "FindPanel.DisplayMode", "fpdmAlways", "fpdmNever"},
        {"EditGroupByBox", "OptionsView.GroupByBox", true, false},
        {"EditColumnAutoWidth", "OptionsView.ColumnAutoWidth", true, false},
        {"EditHeaderAutoHeight", "OptionsView.HeaderAutoHeight", true, false},
        {"EditFilterRow", "FilterRow.Visible", true, false},
        {"EditGridLines", "OptionsView.GridLines", "glBoth", "glNone"},
        {"EditNulls", "Nulls", true, false},
        {"EditFixedRows", "OptionsCustomize.DataRowFixing", true, false},
        {"EditFixedGroups", "OptionsBehavior.FixedGroups", true, false},
    };
    for (const TCase& c : cases) {
      auto* box = e->findChild<QCheckBox*>(c.Box);
      QVERIFY2(box, c.Box);
      // A box that is already checked emits nothing here, so in that case the view must hold the
      // On value from the start.
      box->setChecked(true);
      QCOMPARE(w.View->Value(c.Property), c.On);
      box->setChecked(false);
      QCOMPARE(w.View->Value(c.Property), c.Off);
    }
    // Unchecked Fixed Rows hides the pin; checked shows it on the hot row.
    QCOMPARE(w.View->Value("OptionsView.FixedDataRowPinVisibility").toString(), QString("fdrpvNever"));
    e->findChild<QCheckBox*>("EditFixedRows")->setChecked(true);
    QCOMPARE(w.View->Value("OptionsView.FixedDataRowPinVisibility").toString(), QString("fdrpvRowHotTrack"));
    // The border belongs to the component, not to the view, and starts checked.
    auto* border = e->findChild<QCheckBox*>("EditBorder");
    QVERIFY(border->isChecked());
    border->setChecked(false);
    QCOMPARE(w.Spark->Value("BorderStyle").toString(), QString("bsNone"));
    // The modes between read as unchecked.
    w.View->SetValue("FindPanel.DisplayMode", "fpdmManual");
    w.View->SetValue("FilterBox.Visible", "fvNonEmpty");
    w.View->SetValue("OptionsView.GridLines", "glVertical");
    // The properties were set behind the editor's back, so it is told to read them again.
    e->UpdateControls();
    for (const char* box : {"EditFindPanel", "EditFilterBox", "EditGridLines"})
      QVERIFY2(!e->findChild<QCheckBox*>(box)->isChecked(), box);
    QVERIFY(w.Frame->Modified());
    e->close();
  }

  void columnsPage() {
    TWorld w;
    w.View->SetValue("Active", true);
    TEditorSparkForm* e = w.Open();
    QVERIFY(e);
    // The first request comes from activating the view, the other two from opening the editor.
    QCOMPARE(w.Sent(), (QStringList{"CONSOLIDATE RECORDS", "SHOW TABLE FIELDS", "SHOW DIMENSIONS"}));
    TEditorGrid& g = *e->GridColumnsView;
    QCOMPARE(g.RowCount(), 1);
    QCOMPARE(g.model()->index(0, 2).data().toString(), QString("Dimension"));
    Pick(*e, "MenuColumnsNewDimension", "Day");
    Pick(*e, "MenuColumnsNewConvert", "Month");
    QCOMPARE(Fields(*w.View), (QStringList{"Region", "Day", "Month"}));
    // The focus goes to the column added last.
    QCOMPARE(g.FocusedRow(), 2);
    // One request for each of the two added columns.
    QCOMPARE(w.Sent(), (QStringList{"CONSOLIDATE RECORDS", "CONSOLIDATE RECORDS"}));
    // Cells: the caption, a width that is no number (0), the chart switch (re-queries).
    QVERIFY(g.Commit(2, 0, "By month"));
    QCOMPARE(w.View->Column(2)->Value("Caption").toString(), QString("By month"));
    QVERIFY(g.Commit(2, 3, "wide"));
    QCOMPARE(w.View->Column(2)->Value("Width").toInt(), 0);
    // Empties the record, so that the chart switch below is counted alone.
    w.Sent();
    // The switch takes "YES" in capitals as well as "No".
    QVERIFY(g.Commit(2, 5, "YES"));
    QVERIFY(w.View->Column(2)->Chart());
    QCOMPARE(w.Sent(), QStringList{"CONSOLIDATE RECORDS"});
    QVERIFY(g.Commit(2, 5, "No"));
    QVERIFY(!w.View->Column(2)->Chart());
    w.Sent();
    // Moves change the order and send nothing.
    g.FocusRow(2);
    // The menu commands act on the focused row. Month goes from place 2 to 0, then Down takes it
    // to 1; the focus moves along, or Down would have moved another column.
    Trigger(*e, "MenuColumnsFirst");
    QCOMPARE(Fields(*w.View), (QStringList{"Month", "Region", "Day"}));
    Trigger(*e, "MenuColumnsDown");
    QCOMPARE(Fields(*w.View), (QStringList{"Region", "Month", "Day"}));
    QCOMPARE(g.FocusedRow(), 1);
    QVERIFY(w.Sent().isEmpty());
    // Month still has the focus, so it is the one deleted.
    Trigger(*e, "MenuColumnsDelete");
    QCOMPARE(Fields(*w.View), (QStringList{"Region", "Day"}));
    QCOMPARE(g.RowCount(), 2);
    e->close();
  }

  void valuesPage() {
    TWorld w;
    w.View->SetValue("Active", true);
    TEditorSparkForm* e = w.Open();
    QVERIFY(e);
    w.Sent();
    TEditorGrid& g = *e->GridValuesView;
    Pick(*e, "MenuValuesNewDouble", "Units");
    Pick(*e, "MenuValuesNewDimension", "Region");
    Trigger(*e, "MenuValuesNewCalcDouble");
    // The caption prompt opens with the kind's name, and the world's answer "Margin" becomes the
    // caption.
    QCOMPARE(w.Asked, QStringList{"Caption:Calculated Number"});
    QCOMPARE(ValueCaptions(*w.View), (QStringList{"Amount", "Units", "Region", "Margin"}));
    // A dimension added as a value shows as a number, because it counts the dimension's items.
    QCOMPARE(g.model()->index(2, 2).data().toString(), QString("Number"));
    QCOMPARE(g.model()->index(3, 2).data().toString(), QString("Calculated Number"));
    QCOMPARE(w.View->Values()[2].toMap().value("FieldCalc").toString(), QString("fcCountItems"));
    QCOMPARE(w.View->Values()[3].toMap().value("Field").toString(), QString("Calculated"));
    // Copy asks for the caption with the focused value's.
    g.FocusRow(1);
    w.Answer = "Units again";
    Trigger(*e, "MenuValuesCopy");
    QCOMPARE(w.Asked.back(), QString("Caption:Units"));
    // The copy goes to the end with the new caption but keeps the field of its source.
    QCOMPARE(ValueCaptions(*w.View).back(), QString("Units again"));
    QCOMPARE(w.View->Values().back().toMap().value("Field").toString(), QString("Units"));
    // A renamed caption renames its visual script block.
    w.View->SetValue("VisualScript", QStringList{"GROUP=Units", "ITEMX=1"});
    // Only the GROUP line naming the old caption changes. The copy made above keeps its own
    // caption.
    QVERIFY(g.Commit(1, 0, "Pieces"));
    QCOMPARE(w.View->Value("VisualScript").toStringList(), (QStringList{"GROUP=Pieces", "ITEMX=1"}));
    // Groups: "Yes" after the dialog's OK; a calculation is refused.
    QCOMPARE(g.model()->index(0, 6).data().toString(), QString("No"));
    // Pressing the cell's button runs the EditGroups hook for the value in row 0.
    g.PressButton(0, 6);
    QCOMPARE(g.model()->index(0, 6).data().toString(), QString("Yes"));
    w.Host.Context.EditGroups = nullptr;
    e->close();
    // The editor is opened anew, so g, which refers to the first editor's grid, must not be used
    // from here on.
    e = w.Open();
    // Row 3 is the calculated Margin. The refusal comes as a message even though no groups dialog
    // is set.
    e->GridValuesView->PressButton(3, 6);
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("Groups are not allowed with this kind."));
    // Moving a value re-queries the active view.
    w.Sent();
    e->GridValuesView->FocusRow(0);
    Trigger(*e, "MenuValuesLast");
    QCOMPARE(ValueCaptions(*w.View).back(), QString("Amount"));
    // Unlike a column move, which sends nothing, a new order of values makes the view ask again.
    QCOMPARE(w.Sent(), QStringList{"CONSOLIDATE RECORDS"});
    Trigger(*e, "MenuValuesDelete");
    // Five values, counting the copy, become four.
    QCOMPARE(ValueCaptions(*w.View).size(), 4);
    e->close();
  }

  // Checks only that each page can be drawn and saved; the pictures are not compared with
  // anything.
  void pictures() {
    TWorld w;
    TEditorSparkForm* e = w.Open();
    QVERIFY(e);
    e->resize(640, 400);
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e));
    // The folder comes from the environment, or is the temporary one when the variable is not set.
    const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    for (int i = 0; i < e->PageControl->count(); ++i) {
      e->PageControl->setCurrentIndex(i);
      // Lets the newly chosen page handle its pending events before it is grabbed.
      QCoreApplication::processEvents();
      // The page's object name ends the file name, as in EditorSparkFormTabColumns.png, so pages
      // do not overwrite each other.
      QVERIFY(e->grab().save(dir + "/EditorSparkForm" + e->PageControl->widget(i)->objectName() + ".png"));
    }
    e->close();
  }
};

// The test classes sit in a source file, so the moc output has to be included after them.
QTEST_MAIN(SparkEditorTest)
#include "SparkEditorTest.moc"
