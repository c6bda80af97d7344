// The multi chart's editor and its series type dialog: series from the New lists through the
// type dialog (OK, Cancel, no type, a double click), Change giving a series another type in its
// place, the moves that rerun nothing, the switches, the Filters page on the chart's Filter list,
// the saved worksheet text, and pictures of the pages and the dialog.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "MultiChart/MultiChart.h"
#include "ScriptedServer.h"
#include "zelq/designer/DragData.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/MultiChartEditor.h"
#include "zelq/studio/StudioEditors.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

// The pictures go to the folder in ZELQ_SCREENSHOTS, or to the temporary folder when it is not
// set. They are for looking at; no test compares them.
QString ShotDir() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir;
}

// What the user does in the next modal series type dialog: the type's button ("" none), then
// OK, Cancel or a double click on that button.
enum TAnswer { anOK, anCancel, anDoubleClick };
// Call this before the step that opens the dialog. That step blocks inside the dialog, and the
// zero timer fires in the dialog's own event loop. Without a type dialog on top it does nothing,
// and the test then fails on its own checks. The arguments are copied, but what oPreset points to
// must live until the timer has run.
void AnswerTypeDialog(const QString& iButton, TAnswer iHow, QString* oPreset = nullptr, const QString& iShot = {}) {
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<TEditorMultiChartTypeForm*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Read before any button is touched, otherwise this would be the test's own choice and not the
    // type the dialog proposed.
    if (oPreset) *oPreset = dialog->Answer();
    if (!iShot.isEmpty()) dialog->grab().save(ShotDir() + "/" + iShot);
    auto* button = iButton.isEmpty() ? nullptr : dialog->findChild<QRadioButton*>(iButton);
    // The double click has to close the dialog by itself, so OK is not pressed after it.
    if (iHow == anDoubleClick && button) return QTest::mouseDClick(button, Qt::LeftButton);
    if (button) button->setChecked(true);
    dialog->findChild<QPushButton*>(iHow == anCancel ? "ButtonCancel" : "ButtonOK")->click();
  });
}

// Notes each request as "editor:component", for example with ":MultiChart1" at the end, and then
// really opens the editor with the scripted context.
class TEditorHost : public model::TRecordingDesignHost {
public:
  TEditorContext Context;
  bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
    Editors << iEditor + ":" + iComponent.Name();
    return OpenStudioEditor(iEditor, iComponent, Context);
  }
};

// The context holds plain pointers to the server's parts. Members are destroyed in reverse order,
// so Server must stay declared before Frame and Host to outlive them both.
struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  TEditorHost Host;
  TIntMultiChart* Chart = nullptr;

  // Every test starts from one label, Region, and one bar series on Amount. The empty caption
  // makes the series take its field's name, hence "Bar:Amount" in the expectations. The chart is
  // not connected here, so a test that wants data connects it itself.
  TWorld() {
    Frame->SetName("Frame_1");
    Chart = static_cast<TIntMultiChart*>(Frame->CreateComponent("TIntMultiChart", *Frame));
    Frame->RenameComponent(*Chart, "MultiChart1");
    Chart->Init(Host);
    Chart->SetValue("Table", "Sales");
    Chart->AddLabel("Region");
    Chart->AddDouble(client::fkDouble, client::fcSum, "Bar", "", "Amount");
    TScriptedTable fields;
    fields.Fields = {"Kind:String", "Name:String", "Group:String", "Fixed:String"};
    fields.Records = {{"Dimension", "Region", "", "False"},
                      {"Dimension", "Product", "", "False"},
                      {"Double", "Amount", "", "False"},
                      {"Double", "Units", "", "False"}};
    Server.Answer("SHOW TABLE FIELDS", fields);
    // The reply has a Units column although the chart starts without such a series, so the same
    // answer serves tests that add one.
    TScriptedTable reply;
    reply.Fields = {"Region:String", "Amount:Double", "Units:Double"};
    reply.Records = {{"North", "12", "3"}, {"West", "7", "5"}};
    Server.Answer("CONSOLIDATE RECORDS", reply);
    Host.Context.Prompt = &Server.Prompt;
    Host.Context.Host = &Host;
    Host.Context.Runner = &Server.Runner;
    Host.Context.Connection = &Server.Connection;
  }
  // Takes the requests out of the server, so each call shows only what was sent since the one
  // before. Only the first line, the command, is kept.
  QStringList Sent() {
    QStringList out;
    for (const auto& lines : Server.Take()) out << QString::fromStdString(lines.front());
    return out;
  }
  // Null when the chart refuses the double click, as it does outside design mode. Otherwise the
  // form is looked up by its name and chart, so an editor that is already open is found again.
  TEditorMultiChartForm* Open() {
    if (!Chart->DoubleClick(Host)) return nullptr;
    return qobject_cast<TEditorMultiChartForm*>(TEditorForm::FindEditor("EditorMultiChartForm", Chart));
  }
  // One "type:caption" per series in chart order, for example "Line:Units". This is the caption,
  // not the field, which matters once a test sets another caption.
  QStringList Kinds() const {
    QStringList l;
    for (TIntMultiSeries* s : Chart->Series()) l << GetSeriesKindName(s) + ":" + s->FieldCaption();
    return l;
  }
};

// The menu is never really shown, so aboutToShow is emitted by hand to let entries made on opening
// appear. An entry matches by its whole text or when " (" follows the name: "Units (Sum)" is found
// for "Units", but "Units 2" is not. A failed check leaves only this helper; the calling test runs
// on.
void Pick(QWidget& iEditor, const QString& iMenu, const QString& iEntry) {
  QMenu* menu = iEditor.findChild<QMenu*>(iMenu);
  QVERIFY2(menu, qPrintable(iMenu));
  emit menu->aboutToShow();
  for (QAction* a : menu->actions())
    if (a->text() == iEntry || a->text().startsWith(iEntry + " (")) return a->trigger();
  QFAIL(qPrintable("no entry " + iEntry + " in " + iMenu));
}

// Runs an action by its object name, so the tests depend neither on its text nor on where it is
// placed.
void Trigger(QWidget& iEditor, const QString& iAction) {
  QAction* a = iEditor.findChild<QAction*>(iAction);
  QVERIFY2(a, qPrintable(iAction));
  a->trigger();
}

}  // namespace

class MultiChartEditorTest : public QObject {
  Q_OBJECT
private slots:
  // Fixes the default locale, so number texts do not depend on the machine's settings.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void pagesAndSwitches() {
    TWorld w;
    // Outside design mode the double click opens no editor; in it, a second one returns the same
    // form instead of a new one.
    w.Host.Design = false;
    QVERIFY(!w.Open());
    w.Host.Design = true;
    TEditorMultiChartForm* e = w.Open();
    QVERIFY(e);
    QCOMPARE(w.Open(), e);
    QStringList tabs;
    for (int i = 0; i < e->PageControl->count(); ++i) tabs << e->PageControl->widget(i)->objectName();
    QCOMPARE(tabs, (QStringList{"TabProperties", "TabLabels", "TabSeries", "TabFilters"}));
    // Only the table's fields were asked; nothing of the chart's data.
    QCOMPARE(w.Sent(), QStringList{"SHOW TABLE FIELDS"});
    QVERIFY(!e->findChild<QCheckBox*>("EditToolBox"));
    const struct {
      const char* Name;
      const char* Property;
    } checks[] = {{"EditAxisVisible", "AxisVisible"},
                  {"EditBorder", "Border.Visible"},
                  {"EditLegend", "Legend.Visible"},
                  {"EditNulls", "Nulls"}};
    // Each box is compared with its property before and after a click, so the check works
    // whichever state the property starts in.
    for (const auto& c : checks) {
      auto* box = e->findChild<QCheckBox*>(c.Name);
      QVERIFY2(box, c.Name);
      QCOMPARE(box->isChecked(), w.Chart->Value(c.Property).toBool());
      box->click();
      QVERIFY2(box->isChecked() == w.Chart->Value(c.Property).toBool(), c.Name);
    }
    QStringList columns;
    for (int i = 0; i < e->GridSeriesView->ColumnCount(); ++i) columns << e->GridSeriesView->Column(i).Caption;
    QCOMPARE(columns, (QStringList{"Caption", "Field", "Kind", "Color", "Format", "Percent Format", "Date Calc",
                                   "Date Offset", "Groups"}));
    e->resize(640, 360);
    e->show();
    // The page names collected above also name the pictures, one file per page.
    for (int i = 0; i < e->PageControl->count(); ++i) {
      e->PageControl->setCurrentIndex(i);
      QVERIFY(e->grab().save(ShotDir() + "/multichart-editor-" + tabs[i] + ".png"));
    }
    e->close();
  }

  void newSeriesAskTheirType() {
    TWorld w;
    TEditorMultiChartForm* e = w.Open();
    QVERIFY(e);
    struct TCase {
      const char* Name;
      QString Button;
      TAnswer How;
      QString Preset;  // the type the dialog opened with
      QStringList Kinds;
    };
    // The cases run on one chart and build on each other, so their order matters. The first adds a
    // line, which becomes the second's preset; OK without a choice adds another line. Cancel
    // leaves three series, and the double click makes a pie the fourth. The same field may be used
    // by several series.
    const TCase cases[] = {
        {"OK takes the checked type", "EditLine", anOK, "Bar", {"Bar:Amount", "Line:Units"}},
        {"the dialog opens with the last series' type", "", anOK, "Line", {"Bar:Amount", "Line:Units", "Line:Units"}},
        {"Cancel adds nothing", "EditArea", anCancel, "Line", {"Bar:Amount", "Line:Units", "Line:Units"}},
        {"a double click on Pie adds a pie at once",
         "EditPie",
         anDoubleClick,
         "Line",
         {"Bar:Amount", "Line:Units", "Line:Units", "Pie:Units"}},
    };
    bool first = true;
    for (const TCase& c : cases) {
      QString preset;
      AnswerTypeDialog(c.Button, c.How, &preset, first ? "multichart-series-type.png" : QString());
      first = false;
      Pick(*e, "MenuSeriesNewDouble", "Units");
      QVERIFY2(preset == c.Preset, qPrintable(QString(c.Name) + ": " + preset));
      QVERIFY2(w.Kinds() == c.Kinds, qPrintable(QString(c.Name) + ": " + w.Kinds().join(',')));
    }
    // The editor's grid must have followed: Amount, two lines and the pie.
    QCOMPARE(e->GridSeriesView->RowCount(), 4);
    // The last series is of no class the dialog knows: no button checked, OK adds nothing.
    TEditorMultiChartTypeForm dialog;
    // A type the dialog does not know checks no button and is answered as "None", from which
    // AddDouble makes no series. Type words are case-sensitive: "horizbar" is as unknown as
    // "None".
    dialog.LoadChart("None");
    QCOMPARE(dialog.Answer(), QString("None"));
    dialog.LoadChart("HorizBar");
    QVERIFY(dialog.EditHorizBar->isChecked());
    QCOMPARE(dialog.Answer(), QString("HorizBar"));
    dialog.LoadChart("horizbar");
    QCOMPARE(dialog.Answer(), QString("None"));
    e->close();
  }

  void dropsAskTheTypeToo() {
    TWorld w;
    TEditorMultiChartForm* e = w.Open();
    QVERIFY(e);
    // Builds the mime data a database tree node of this kind and name carries when dragged.
    const auto node = [](const QString& iKind, const QString& iName) {
      designer::TDragData d;
      d.Kind = designer::dgDatabase;
      d.NodeKind = iKind;
      d.Name = iName;
      return std::unique_ptr<QMimeData>(d.ToMime());
    };
    // A number dropped on the series asks its type: Cancel adds nothing, OK a series of it.
    QVERIFY(e->GridSeriesView->TakeDrop(*node("Double", "Units"), false));
    AnswerTypeDialog("EditLine", anCancel);
    e->GridSeriesView->TakeDrop(*node("Double", "Units"), true);
    QCOMPARE(w.Kinds(), QStringList{"Bar:Amount"});
    AnswerTypeDialog("EditArea", anOK);
    e->GridSeriesView->TakeDrop(*node("Dimension", "Product"), true);
    QCOMPARE(w.Kinds(), (QStringList{"Bar:Amount", "Area:Product"}));
    // A dimension has no numbers to sum, so the new series counts items.
    QCOMPARE(w.Chart->SeriesAt(1)->Calc(), client::fcCountItems);
    // The labels take dimensions only.
    QVERIFY(!e->GridLabelsView->TakeDrop(*node("Double", "Units"), false));
    QVERIFY(!e->GridSeriesView->TakeDrop(*node("Table", "Sales"), false));
    e->GridLabelsView->TakeDrop(*node("Dimension", "Product"), true);
    QCOMPARE(w.Chart->Labels().size(), 2);
    e->close();
  }

  void changeKeepsFieldCaptionAndPlace() {
    TWorld w;
    w.Chart->AddDouble(client::fkDouble, client::fcSum, "Area", "Plan", "Units");
    // A caption unlike the field name shows that Change carries the caption over and does not
    // rebuild it from "Amount".
    w.Chart->SeriesAt(0)->SetValue("FieldCaption", "Revenue");
    w.Chart->Connect();
    TEditorMultiChartForm* e = w.Open();
    QVERIFY(e);
    // Throws away the requests of connecting and opening, so the checks below see only what Change
    // and the moves send.
    w.Sent();
    e->GridSeriesView->FocusRow(0);
    // The series is a bar already, so nothing is replaced and no request is sent.
    Trigger(*e, "MenuSeriesChangeBar");
    QCOMPARE(w.Kinds(), (QStringList{"Bar:Revenue", "Area:Plan"}));
    QVERIFY(w.Sent().isEmpty());
    // A real change makes a new series in the old one's place and costs exactly one request. The
    // series is fetched again afterwards because a pointer to the old one no longer stands for row
    // 0.
    Trigger(*e, "MenuSeriesChangeLine");
    QCOMPARE(w.Kinds(), (QStringList{"Line:Revenue", "Area:Plan"}));
    TIntMultiSeries* line = w.Chart->SeriesAt(0);
    QCOMPARE(line->Field(), QString("Amount"));
    QCOMPARE(line->Value("ValueFormat").toString(), QString("#,##0"));
    QCOMPARE(w.Sent(), QStringList{"CONSOLIDATE RECORDS"});
    QCOMPARE(e->GridSeriesView->FocusedRow(), 0);
    // Moves rerun nothing; the first row's Up and the last row's Down do nothing.
    Trigger(*e, "MenuSeriesUp");
    QCOMPARE(w.Kinds(), (QStringList{"Line:Revenue", "Area:Plan"}));
    // From here Revenue is the last row, and the focus goes with it: Down then finds nothing below
    // and changes nothing.
    Trigger(*e, "MenuSeriesLast");
    QCOMPARE(w.Kinds(), (QStringList{"Area:Plan", "Line:Revenue"}));
    Trigger(*e, "MenuSeriesDown");
    QCOMPARE(w.Kinds(), (QStringList{"Area:Plan", "Line:Revenue"}));
    QVERIFY(w.Sent().isEmpty());
    // The chart still draws both, in their new order.
    QCOMPARE(w.Chart->Model().Series[0].Caption, QString("Plan"));
    // Row 1 is Revenue after the move, so deleting it leaves Plan.
    e->GridSeriesView->FocusRow(1);
    Trigger(*e, "MenuSeriesDelete");
    QCOMPARE(w.Kinds(), QStringList{"Area:Plan"});
    e->close();
  }

  void savedTextIsTheGoldenFile() {
    TWorld w;
    TEditorMultiChartForm* e = w.Open();
    QVERIFY(e);
    Pick(*e, "MenuLabelsNewDimension", "Product");
    AnswerTypeDialog("EditPie", anOK);
    Pick(*e, "MenuSeriesNewDimension", "Product");
    e->GridSeriesView->FocusRow(0);
    Trigger(*e, "MenuSeriesChangeHorizBar");
    // The filter is renamed first because the Filters menu is searched for it under its component
    // name.
    auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    QVERIFY(w.Frame->RenameComponent(*filter, "FilterRegion"));
    filter->SetValue("Reference", "Region");
    Pick(*e, "MenuFiltersNewMenu", "FilterRegion");
    QCOMPARE(e->GridFiltersView->RowCount(), 1);
    e->close();
    QString text = w.Frame->ToText();
    int n = 0;
    for (const QVariant& v : w.Chart->Labels())
      text.replace(v.toMap().value("UID").toString(), QString("L%1").arg(++n, 31, 10, QChar('0')));
    n = 0;
    for (TIntMultiSeries* s : w.Chart->Series())
      text.replace(s->Value("UID").toString(), QString("S%1").arg(++n, 31, 10, QChar('0')));
    const QString path = ZELQ_SOURCE_DIR "/studio/components/charts/MultiChart/tests/data/MultiChartEditor.txt";
    // With ZELQ_WRITE_GOLDEN set the text becomes the new expected file, and the comparison below
    // then reads back what was just written. The inner block matters: it closes the file before it
    // is opened for reading.
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      QFile out(path);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(text.toUtf8());
    }
    QFile golden(path);
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(text, QString::fromUtf8(golden.readAll()));
  }
};

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// at the end.
QTEST_MAIN(MultiChartEditorTest)
#include "MultiChartEditorTest.moc"
