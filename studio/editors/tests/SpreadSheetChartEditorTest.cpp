// The pivot chart's and the spreadsheet chart's editors: opening (design mode, unlocked), the
// switches written to their components, the series grid of a spreadsheet chart (captions from the
// range, read only; colour and formats written), Change keeping the series' place, a chart without
// series, and pictures of the pages.
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

#include "MultiChart/MultiChart.h"
#include "Pivot/PivotChart.h"
#include "SpreadSheetChart/SpreadSheetChart.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/SpreadSheetChartEditor.h"
#include "zelq/studio/StudioEditors.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// Drives the two chart editors through their real widgets and checks what ends up in the chart
// components. Each test builds its own TWorld, whose workbook, frame, design host and chart are
// wired together through a process-wide sheet lookup and the host's editor context. A double click
// on a component runs through the host to the studio's editor, which the test then finds again by
// editor name and component. Changes go in through check boxes, grid cells and menu actions, and
// are read back from the component's values and the drawn model. Pictures are saved on the way but
// not compared.
QString ShotDir() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/sheet");
  QDir().mkpath(dir);
  return dir;
}

class TEditorHost : public model::TRecordingDesignHost {
public:
  TEditorContext Context;
  // Notes the request before opening, so Editors holds an entry even when the editor does not
  // open.
  bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
    Editors << iEditor + ":" + iComponent.Name();
    return OpenStudioEditor(iEditor, iComponent, Context);
  }
};

struct TWorld {
  sheet::TWorkbook Book;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  TEditorHost Host;
  model::TRecordingPrompt Prompt;
  TIntSpreadSheetChart* Chart = nullptr;

  TWorld() {
    Book.AddSheet("Data");
    // The lookup outlives this constructor and captures this, so the destructor has to take it
    // back. Only the name SpreadSheet1 finds the workbook, which is why the tests write
    // DefinedName as "SpreadSheet1=Range".
    SetSheetBookLookup([this](const model::TComponent&, const QString& iName) -> const sheet::TWorkbook* {
      return iName == "SpreadSheet1" ? &Book : nullptr;
    });
    Frame->SetName("Frame_1");
    Host.Context.Prompt = &Prompt;
    Host.Context.Host = &Host;
    Chart = static_cast<TIntSpreadSheetChart*>(Frame->CreateComponent("TIntSpreadSheetChart", *Frame));
    Chart->Init(Host);
    // The first row names the series and the first column the points. Actual starts with a real 0,
    // which the Show Nulls test depends on.
    const char* cells[3][4] = {{"", "Plan", "Actual", "Forecast"}, {"Jan", "10", "0", "11"}, {"Feb", "20", "25", "22"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        if (*cells[r][c]) Book.SetInput(0, r, c, cells[r][c]);
    Book.AddName("Range", "=Data!$A$1:$D$3");
  }
  // Editors go first, while the chart and frame they edit still exist; the members are destroyed
  // only after this body.
  ~TWorld() {
    // Deleting one window can delete another that it owns. The QPointer then turns null and the
    // later delete does nothing.
    std::vector<QPointer<QWidget>> editors;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TEditorForm*>(w)) editors.emplace_back(w);
    for (const QPointer<QWidget>& e : editors) delete e.data();
    SetSheetBookLookup({});
  }
  // Null when the double click is refused, or when the editor found is of another class.
  TEditorSpreadSheetChartForm* Open() {
    if (!Chart->DoubleClick(Host)) return nullptr;
    return qobject_cast<TEditorSpreadSheetChartForm*>(TEditorForm::FindEditor("EditorSpreadSheetChartForm", Chart));
  }
  // One "kind:title" text per series, in chart order, such as "Bar:Plan".
  QStringList Kinds() const {
    QStringList l;
    for (model::TComponent* s : Chart->Series()) l << GetSeriesKindName(s) + ":" + s->Value("Title").toString();
    return l;
  }
};

}  // namespace

class SpreadSheetChartEditorTest : public QObject {
  Q_OBJECT
private slots:
  void opensOnlyInDesignModeOnAnUnlockedWorksheet() {
    TWorld w;
    w.Host.Design = false;
    QVERIFY(!w.Open());
    w.Host.Design = true;
    // Design mode is on again here, so the lock alone must refuse the opening.
    w.Frame->SetLocked(true);
    QVERIFY(!w.Open());
    w.Frame->SetLocked(false);
    TEditorSpreadSheetChartForm* editor = w.Open();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), w.Chart->Name());
    // A second open brings the same window forward.
    QVERIFY(w.Chart->DoubleClick(w.Host));
    QCOMPARE(TEditorForm::FindEditor("EditorSpreadSheetChartForm", w.Chart), editor);
  }

  void seriesGridFollowsTheRange() {
    TWorld w;
    w.Chart->SetValue("DefinedName", "SpreadSheet1=Range");
    TEditorSpreadSheetChartForm* editor = w.Open();
    QVERIFY(editor);
    editor->show();
    TEditorGrid& grid = *editor->GridSeriesView;
    // The range is four columns wide: the first gives the point names, the other three a series
    // each.
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.FocusedRow(), 0);
    const int caption = grid.ColumnOf("GridSeriesViewCaption");
    QCOMPARE(grid.model()->index(1, caption).data().toString(), QString("Actual"));
    // The caption is the range's: the cell takes nothing.
    QVERIFY(!(grid.model()->flags(grid.model()->index(1, caption)) & Qt::ItemIsEditable));
    // 255 is 0x0000FF, and the model shows it as pure red, so the lowest byte of the stored number
    // is the red part.
    QVERIFY(grid.Commit(1, grid.ColumnOf("GridSeriesViewColor"), 255));
    QCOMPARE(w.Chart->Series()[1]->Value("SeriesColor").toLongLong(), 255);
    QCOMPARE(w.Chart->Model().Series[1].Color, QColor(255, 0, 0));
    // Change: the focused series takes the type in its place, with the type's formats.
    editor->findChild<QTabWidget*>()->setCurrentIndex(1);
    // A format unlike the pie's own, so the "#,##0" found after the change proves that it was
    // replaced.
    w.Chart->Series()[1]->SetValue("ValueFormat", "0.00");
    grid.FocusRow(1);
    editor->grab().save(ShotDir() + "/spreadsheet-chart-editor-series.png");
    editor->findChild<QAction*>("MenuSeriesChangePie")->trigger();
    QCOMPARE(w.Kinds(), (QStringList{"Bar:Plan", "Pie:Actual", "Bar:Forecast"}));
    QCOMPARE(w.Chart->Series()[1]->Value("ValueFormat").toString(), QString("#,##0"));
    QCOMPARE(w.Chart->Series()[1]->Value("PercentFormat").toString(), QString("#,##0.0 %"));
    // The new series reads the same column again: 0 for Jan, 25 for Feb.
    QCOMPARE(w.Chart->Model().Series[1].Values, (std::vector<double>{0, 25}));
    QCOMPARE(grid.RowCount(), 3);
    // Its own type again, or on another row of an unknown word: nothing changes.
    model::TComponent* pie = w.Chart->Series()[1];
    grid.FocusRow(1);
    editor->ChangeSeriesType("Pie");
    editor->ChangeSeriesType("Donut");
    // Compares the pointer as well, since a pie replaced by a new pie would leave the kinds and
    // titles the same.
    QCOMPARE(w.Chart->Series()[1], pie);
    QCOMPARE(w.Kinds(), (QStringList{"Bar:Plan", "Pie:Actual", "Bar:Forecast"}));
  }

  void switchesWriteTheChart() {
    TWorld w;
    w.Chart->SetValue("DefinedName", "SpreadSheet1=Range");
    TEditorSpreadSheetChartForm* editor = w.Open();
    QVERIFY(editor);
    editor->show();
    editor->grab().save(ShotDir() + "/spreadsheet-chart-editor-properties.png");
    struct TCase {
      const char* Box;
      const char* Property;
    };
    // Box and property must agree before the click and after it, so a box that starts out wrong
    // fails too.
    for (const TCase& c : {TCase{"EditAxisVisible", "AxisVisible"}, TCase{"EditBorder", "Border.Visible"},
                           TCase{"EditLegend", "Legend.Visible"}, TCase{"EditNulls", "Nulls"}}) {
      auto* box = editor->findChild<QCheckBox*>(c.Box);
      QVERIFY2(box, c.Box);
      QCOMPARE(box->isChecked(), w.Chart->Value(c.Property).toBool());
      box->click();
      QCOMPARE(box->isChecked(), w.Chart->Value(c.Property).toBool());
    }
    // Axis Visible off: the chart draws no axes.
    QVERIFY(!w.Chart->Model().Axes);
    // Show Nulls off: the chart drew its range again at once, the zero an empty point.
    QVERIFY(!w.Chart->Value("Nulls").toBool());
    // Series 1 is Actual and value 0 is Jan, the cell holding 0.
    QVERIFY(charts::IsNull(w.Chart->Model().Series[1].Values[0]));
    QVERIFY(w.Frame->Modified());
  }

  void chartWithoutSeries() {
    TWorld w;
    TEditorSpreadSheetChartForm* editor = w.Open();
    QVERIFY(editor);
    QCOMPARE(editor->GridSeriesView->RowCount(), 0);
    // Without a DefinedName there are no series and no row to change, so the command must leave
    // the chart empty.
    editor->findChild<QAction*>("MenuSeriesChangeLine")->trigger();
    QVERIFY(w.Chart->Series().empty());
  }

  void pivotChartSwitches() {
    TWorld w;
    auto* holder = static_cast<TIntPivotChart*>(w.Frame->CreateComponent("TIntPivotChart", *w.Frame));
    holder->Init(w.Host);
    TIntPivotChartView* view = holder->View();
    QVERIFY(view);
    QVERIFY(holder->DoubleClick(w.Host));
    // The double click goes to the holder, but the editor is registered for the view inside it.
    auto* editor = qobject_cast<TEditorPivotChartForm*>(TEditorForm::FindEditor("EditorPivotChartForm", view));
    QVERIFY(editor);
    editor->show();
    QCOMPARE(editor->findChild<QTabWidget*>()->count(), 1);
    editor->grab().save(ShotDir() + "/pivot-chart-editor.png");
    struct TCase {
      const char* Box;
      const char* Property;
      QVariant Off, On;
    };
    // Legend and tool box store a word rather than true or false, so each case carries both
    // values.
    const TCase cases[] = {{"EditBorder", "Border", false, true},
                           {"EditLegend", "Legend.Position", "cppNone", "cppDefault"},
                           {"EditToolBox", "ToolBox.Visible", "tvNever", "tvAlways"}};
    for (const TCase& c : cases) {
      auto* box = editor->findChild<QCheckBox*>(c.Box);
      QVERIFY2(box, c.Box);
      // Brings the box to on whatever its start, then goes on, off, on. The tool box, for example,
      // must give tvAlways, tvNever, tvAlways.
      if (!box->isChecked()) box->click();
      QCOMPARE(view->Value(c.Property), c.On);
      box->click();
      QCOMPARE(view->Value(c.Property), c.Off);
      box->click();
      QCOMPARE(view->Value(c.Property), c.On);
    }
  }
};

// Supplies main with the QApplication that the widgets need. The moc include below is required
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(SpreadSheetChartEditorTest)
#include "SpreadSheetChartEditorTest.moc"
