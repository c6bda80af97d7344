// The grid chart's editor: opened by a double click in design mode, its switches, the New,
// Copy, Delete and move commands of its Labels and Series pages changing the chart view, the
// requests an active chart reruns for them, and pictures of its pages.
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

#include "GridChart/GridChart.h"
#include "ScriptedServer.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/ChartEditor.h"
#include "zelq/studio/StudioEditors.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

// A designer that opens the studio's editors.
class TEditorHost : public model::TRecordingDesignHost {
public:
  // Filled by TWorld's constructor, so the host can open editors only after that.
  TEditorContext Context;
  bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
    Editors << iEditor + ":" + iComponent.Name();
    return OpenStudioEditor(iEditor, iComponent, Context);
  }
};

// A frame with one chart, and a scripted server that answers its requests. Members are destroyed
// in reverse order, so the host and the frame go while the server still exists.
struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  TEditorHost Host;
  TIntChart* Chart = nullptr;
  TIntChartView* View = nullptr;
  QStringList Asked;
  QString Answer = "Plan";

  TWorld() {
    Chart = static_cast<TIntChart*>(Frame->CreateComponent("TIntChart", *Frame));
    Chart->Init(Host);
    View = Chart->View();
    View->SetValue("Table", "Sales");
    View->AddLabel("Region");
    // With an empty caption the series takes its field's name, which is why the tests find it as
    // "Amount".
    View->AddDouble(client::fkDouble, client::fcSum, "Amount", "");
    TScriptedTable fields;
    fields.Fields = {"Kind:String", "Name:String", "Group:String", "Fixed:String"};
    fields.Records = {{"Dimension", "Region", "", "False"},
                      {"Dimension", "Day", "Date", "True"},
                      {"Double", "Amount", "", "False"},
                      {"Double", "Units", "", "False"}};
    Server.Answer("SHOW TABLE FIELDS", fields);
    TScriptedTable dimensions;
    dimensions.Fields = {"Dimension:String", "Group:String", "Fixed:String"};
    // Month is known only here and not among the table's fields, so a menu that offers it must
    // have used this answer.
    dimensions.Records = {{"Region", "", "False"}, {"Day", "Date", "True"}, {"Month", "Date", "True"}};
    Server.Answer("SHOW DIMENSIONS", dimensions);
    TScriptedTable reply;
    // The columns follow the request: first the label, then the series.
    reply.Fields = {"Region:String", "Amount:Double"};
    reply.Records = {{"North", "1"}};
    Server.Answer("CONSOLIDATE RECORDS", reply);
    Host.Context.Prompt = &Server.Prompt;
    Host.Context.Host = &Host;
    Host.Context.Runner = &Server.Runner;
    Host.Context.Connection = &Server.Connection;
    // Notes each question as "caption:initial text". An empty Answer plays the user pressing
    // Cancel.
    Host.Context.AskText = [this](const QString& iCaption, const QString& iInitial, QString& oText) {
      Asked << iCaption + ":" + iInitial;
      oText = Answer;
      return !Answer.isEmpty();
    };
  }
  // The first line of each request sent since the last call. Taking empties the server's list, so
  // a test also calls this just to drop what came before.
  QStringList Sent() {
    QStringList out;
    for (const auto& lines : Server.Take()) out << QString::fromStdString(lines.front());
    return out;
  }
  // Null when the double click is refused. Otherwise the editor is looked up by its view, so a
  // second call finds the window already open.
  TEditorChartForm* Open() {
    if (!Chart->DoubleClick(Host)) return nullptr;
    return qobject_cast<TEditorChartForm*>(TEditorForm::FindEditor("EditorChartForm", View));
  }
  QStringList Captions() const {
    QStringList l;
    for (TIntChartSeries* s : View->Series()) l << s->FieldCaption();
    return l;
  }
  QStringList LabelFields() const {
    QStringList l;
    for (const QVariant& v : View->Labels()) l << v.toMap().value("Field").toString();
    return l;
  }
};

// Chooses a menu entry by its text. The failure macros leave only this helper, and the calling
// test runs on.
void Pick(QWidget& iEditor, const QString& iMenu, const QString& iEntry) {
  QMenu* menu = iEditor.findChild<QMenu*>(iMenu);
  QVERIFY2(menu, qPrintable(iMenu));
  // Sent by hand, as a menu opening on screen would do, so that entries made at that moment exist
  // before the search.
  emit menu->aboutToShow();
  for (QAction* a : menu->actions())
    if (a->text() == iEntry) return a->trigger();
  QFAIL(qPrintable("no entry " + iEntry + " in " + iMenu));
}

void Trigger(QWidget& iEditor, const QString& iAction) {
  QAction* a = iEditor.findChild<QAction*>(iAction);
  QVERIFY2(a, qPrintable(iAction));
  a->trigger();
}

QString Cell(TEditorGrid& iGrid, int iRow, int iColumn) {
  return iGrid.model()->index(iRow, iColumn).data().toString();
}

}  // namespace

class ChartEditorTest : public QObject {
  Q_OBJECT
private slots:
  // Keeps number and date texts independent of the machine's locale.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void opensAndSwitches() {
    TWorld w;
    w.Host.Design = false;
    // Outside design mode the double click opens no editor.
    QVERIFY(!w.Open());
    w.Host.Design = true;
    TEditorChartForm* e = w.Open();
    QVERIFY(e);
    // A second double click gives the same window, not another one.
    QCOMPARE(w.Open(), e);
    QStringList tabs;
    for (int i = 0; i < e->PageControl->count(); ++i) tabs << e->PageControl->widget(i)->objectName();
    QCOMPARE(tabs, (QStringList{"TabProperties", "TabLabels", "TabSeries", "TabFilters"}));
    QCOMPARE(e->minimumSize(), QSize(400, 300));
    struct TCase {
      const char* Box;
      const char* Property;
      QVariant On, Off;
    };
    const TCase cases[] = {
        {"EditLegend", "Legend.Position", "cppDefault", "cppNone"},
        {"EditNulls", "Nulls", true, false},
        {"EditToolBox", "ToolBox.Visible", "tvAlways", "tvNever"},
    };
    for (const TCase& c : cases) {
      auto* box = e->findChild<QCheckBox*>(c.Box);
      QVERIFY2(box, c.Box);
      // Setting a box to the state it already has signals nothing. Flipping it first ensures that,
      // whichever way it started, a real change has written the On value by the time it is
      // compared.
      box->setChecked(!box->isChecked());
      box->setChecked(true);
      QCOMPARE(w.View->Value(c.Property), c.On);
      box->setChecked(false);
      QCOMPARE(w.View->Value(c.Property), c.Off);
    }
    auto* border = e->findChild<QCheckBox*>("EditBorder");
    QVERIFY(border->isChecked());
    border->setChecked(false);
    // The border belongs to the holder, while the switches above write to the view.
    QCOMPARE(w.Chart->Value("BorderStyle").toString(), QString("bsNone"));
    // Shown only when not empty reads as unchecked.
    w.View->SetValue("ToolBox.Visible", "tvNonEmpty");
    // The value was set behind the editor's back, so the boxes must be read again before the
    // check.
    e->UpdateControls();
    QVERIFY(!e->findChild<QCheckBox*>("EditToolBox")->isChecked());
    e->close();
  }

  void labelsPage() {
    TWorld w;
    // Active before the editor opens, so the chart's own request comes first in the list and the
    // editor's two follow.
    w.View->SetValue("Active", true);
    TEditorChartForm* e = w.Open();
    QVERIFY(e);
    QCOMPARE(w.Sent(), (QStringList{"CONSOLIDATE RECORDS", "SHOW TABLE FIELDS", "SHOW DIMENSIONS"}));
    TEditorGrid& g = *e->GridLabelsView;
    QCOMPARE(Cell(g, 0, 2), QString("Dimension"));
    Pick(*e, "MenuLabelsNewConvert", "Month");
    QCOMPARE(w.LabelFields(), (QStringList{"Region", "Month"}));
    // One change, one rerun: the new label alone sends a single request.
    QCOMPARE(w.Sent(), QStringList{"CONSOLIDATE RECORDS"});
    QCOMPARE(g.RowCount(), 2);
    // A field with a label already: nothing added, nothing inspected, yet a change.
    w.Frame->SetModified(false);
    Pick(*e, "MenuLabelsNewDimension", "Region");
    QCOMPARE(w.LabelFields(), (QStringList{"Region", "Month"}));
    // The mark was cleared just before, so only the refused addition can have set it.
    QVERIFY(w.Frame->Modified());
    // Moving a label reruns the chart: the labels' order is the categories'.
    g.FocusRow(1);
    Trigger(*e, "MenuLabelsFirst");
    QCOMPARE(w.LabelFields(), (QStringList{"Month", "Region"}));
    QCOMPARE(w.Sent(), QStringList{"CONSOLIDATE RECORDS"});
    // Nothing is focused anew here: the focus went with Month to the first row, so Month is
    // deleted and Region stays.
    Trigger(*e, "MenuLabelsDelete");
    QCOMPARE(w.LabelFields(), QStringList{"Region"});
    // The picture is only saved for a person to look at; nothing compares it.
    QDir().mkpath(qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()));
    e->PageControl->setCurrentWidget(e->findChild<QWidget*>("TabLabels"));
    e->grab().save(qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()) + "/charteditor-labels.png");
    e->close();
  }

  void seriesPage() {
    TWorld w;
    w.View->SetValue("Active", true);
    TEditorChartForm* e = w.Open();
    QVERIFY(e);
    w.Sent();
    TEditorGrid& g = *e->GridSeriesView;
    Pick(*e, "MenuSeriesNewDouble", "Units");
    Pick(*e, "MenuSeriesNewDimension", "Region");
    QCOMPARE(w.Captions(), (QStringList{"Amount", "Units", "Region"}));
    // A dimension used as a series has no numbers to add up, so its items are counted.
    QCOMPARE(w.View->SeriesAt(2)->Calc(), client::fcCountItems);
    // "Calculation" asks the caption over the translated "Calculated Number"; the field is "Calculated".
    w.Answer = "Calculated Number";
    Trigger(*e, "MenuSeriesNewCalcDouble");
    QCOMPARE(w.Asked.back(), QString("Caption:Calculated Number"));
    QCOMPARE(w.View->SeriesAt(3)->Field(), QString("Calculated"));
    // Column 2 is the kind, not the caption, although both read "Calculated Number" in this row.
    // The next line tells them apart: the series captioned Amount shows "Number".
    QCOMPARE(Cell(g, 3, 2), QString("Calculated Number"));
    QCOMPARE(Cell(g, 0, 2), QString("Number"));
    // Copy asks with the focused caption; Cancel adds nothing.
    g.FocusRow(0);
    w.Answer = "Plan";
    Trigger(*e, "MenuSeriesCopy");
    QCOMPARE(w.Asked.back(), QString("Caption:Amount"));
    // The copy goes to the end, as the fifth series.
    QCOMPARE(w.Captions().back(), QString("Plan"));
    w.Answer.clear();
    g.FocusRow(0);
    Trigger(*e, "MenuSeriesCopy");
    // Still the five from before: the cancelled copy added none.
    QCOMPARE(w.Captions().size(), 5);
    // Drops the requests of the additions, so the check after the move sees the move's alone.
    w.Sent();
    // Moving a series reruns nothing.
    g.FocusRow(4);
    Trigger(*e, "MenuSeriesFirst");
    QCOMPARE(w.Captions().front(), QString("Plan"));
    QVERIFY(w.Sent().isEmpty());
    g.FocusRow(0);
    // Plan was moved to row 0, so deleting that row leaves the other four in the order they were
    // added.
    Trigger(*e, "MenuSeriesDelete");
    QCOMPARE(w.Captions(), (QStringList{"Amount", "Units", "Region", "Calculated Number"}));
    e->PageControl->setCurrentWidget(e->findChild<QWidget*>("TabSeries"));
    e->resize(760, 320);
    e->grab().save(qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()) + "/charteditor-series.png");
    e->close();
  }

  void seriesCells() {
    TWorld w;
    // This series becomes row 1, the calculated number that refuses groups below.
    w.View->AddDouble(client::fkCalcDouble, client::fcSum, "Calculated", "Margin");
    TEditorChartForm* e = w.Open();
    QVERIFY(e);
    TEditorGrid& g = *e->GridSeriesView;
    // Columns are found by name, so the test does not depend on their order in the grid.
    const int dateCalc = g.ColumnOf("GridSeriesViewDateCalc"), offset = g.ColumnOf("GridSeriesViewDateOffset");
    // A text naming no date calculation is none; an offset that is no number is 0.
    QVERIFY(g.Commit(0, dateCalc, "YearToDate"));
    // The cell takes the name without its "dc" prefix, while the property stores it with the
    // prefix.
    QCOMPARE(w.View->SeriesAt(0)->Value("DateCalc").toString(), QString("dcYearToDate"));
    g.Commit(0, dateCalc, "Sometime");
    // A real calculation was stored first, so dcNone here is the effect of the unknown text and
    // not a leftover default. The offset is tested the same way, from 2 to 0.
    QCOMPARE(w.View->SeriesAt(0)->Value("DateCalc").toString(), QString("dcNone"));
    g.Commit(0, offset, "2");
    QCOMPARE(w.View->SeriesAt(0)->Value("DateOffset").toInt(), 2);
    g.Commit(0, offset, "two");
    QCOMPARE(w.View->SeriesAt(0)->Value("DateOffset").toInt(), 0);
    // A caption typed renames the series and its script block.
    w.View->SetValue("VisualScript", QStringList{"GROUP=Amount", "ITEM=1"});
    QVERIFY(g.Commit(0, g.ColumnOf("GridSeriesViewFieldCaption"), "Revenue"));
    // The script's GROUP line names the series by its caption, so renaming must carry it along;
    // the ITEM line stays as it was.
    QCOMPARE(w.View->VisualScript(), (QStringList{"GROUP=Revenue", "ITEM=1"}));
    // Groups of a calculated number are refused with the message; nothing changes.
    g.PressButton(1, g.ColumnOf("GridSeriesViewGroups"));
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("Groups are not allowed with this kind."));
    // The message alone would not prove the refusal, so the stored groups are checked too.
    QVERIFY(w.View->SeriesAt(1)->Value("Groups").toList().isEmpty());
    e->close();
  }

  // Without a table there is nothing to ask the server about: opening the editor sends no request,
  // and the field menu stays empty when it opens.
  void blankTableSendsNothing() {
    TWorld w;
    w.View->SetValue("Table", "");
    TEditorChartForm* e = w.Open();
    QVERIFY(e);
    QVERIFY(w.Sent().isEmpty());
    QMenu* menu = e->findChild<QMenu*>("MenuSeriesNewDouble");
    QVERIFY(menu);
    emit menu->aboutToShow();
    QVERIFY(menu->actions().isEmpty());
    e->close();
  }
};

QTEST_MAIN(ChartEditorTest)
#include "ChartEditorTest.moc"
