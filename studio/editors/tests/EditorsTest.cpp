// The component editors of the layout containers on the editor frame: opened by the components,
// their commands and cells changing the worksheet through its edit API (undo works, the
// worksheet is modified, moves too), the inspector following the focused row, closing, and the
// worksheet text they leave.
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include "../../../common/widgets/tests/ShownTexts.h"
#include "EditorsSupport.h"
#include "Grid/Grid.h"
#include "PageControl/PageControl.h"
#include "zelq/studio/FilterEditors.h"
#include "zelq/studio/FormatForm.h"
#include "zelq/studio/GaugeEditor.h"
#include "zelq/studio/GaugeListEditors.h"
#include "zelq/studio/GroupsForm.h"
#include "zelq/studio/LayoutEditors.h"
#include "zelq/studio/SparkFieldsForm.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StylesForm.h"
#include "zelq/studio/SummaryCalcForm.h"

using namespace zelq;
using namespace zelq::studio;
using namespace zelq::studio::testing;
using model::TComponent;

namespace {

QVariantList Sizes(const QList<std::pair<const char*, double>>& iItems) {
  QVariantList list;
  for (const auto& [style, value] : iItems) {
    QVariantMap m{{"Value", value}};
    if (QString(style) != "ssPercent") m["SizeStyle"] = style;
    list << m;
  }
  return list;
}

QString Styles(const TComponent& iGrid, const char* iCollection) {
  QStringList parts;
  for (const QVariant& v : iGrid.Value(iCollection).toList()) {
    const QVariantMap m = v.toMap();
    parts << m.value("SizeStyle", "ssPercent").toString().mid(2) + ":" + QString::number(m.value("Value").toDouble());
  }
  return parts.join(' ');
}

QStringList Texts(const TEditorGrid& iGrid, int iColumn) {
  QStringList texts;
  for (int r = 0; r < iGrid.RowCount(); ++r) texts << iGrid.model()->index(r, iColumn).data().toString();
  return texts;
}

QAction* Command(QWidget& iEditor, const QString& iName) { return iEditor.findChild<QAction*>(iName); }

}  // namespace

class EditorsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { StartEditorTests(); }

  // Every text the editors of the layout containers and filters and the detail dialogs show
  // has its German text, but for those that are the same in German.
  void everyTextIsGerman() {
    const std::set<QString> same{"OK",     "Name",       "Parameter 1", "Parameter 2", "Parameter 3",
                                 "Filter", "Position",   "Format",      "Text",        "Min",
                                 "Max",    "Position X", "Position Y",  "Start"};
    auto texts = [](int iLanguage) {
      ApplyStudioLanguage(iLanguage);
      TEditorWorld w;
      std::vector<std::unique_ptr<QWidget>> windows;
      windows.emplace_back(new TEditorGridForm(w.Host.Context));
      windows.emplace_back(new TEditorPageControlForm(w.Host.Context));
      windows.emplace_back(new TEditorFilterInfoForm(w.Host.Context));
      windows.emplace_back(new TEditorTableFilterForm(w.Host.Context));
      windows.emplace_back(new TEditorFormatForm(w.Prompt, nullptr));
      windows.emplace_back(new TEditorSparkFieldsForm(w.Prompt, nullptr));
      windows.emplace_back(new TEditorStylesForm(w.Prompt, nullptr));
      windows.emplace_back(new TEditorTableSummaryCalcForm(w.Prompt, nullptr));
      windows.emplace_back(new TEditorVerticalTableSummaryCalcForm(w.Prompt, nullptr));
      windows.emplace_back(new TEditorGroupsForm(w.Prompt, {}, nullptr));
      windows.emplace_back(new TEditorGaugeForm(w.Host.Context));
      windows.emplace_back(new TEditorGaugeCaptionsForm(w.Host.Context));
      windows.emplace_back(new TEditorGaugeRangesForm(w.Host.Context));
      std::map<QString, QString> all;
      for (const auto& window : windows) {
        const auto shown = widgets::testing::ShownTexts(*window);
        all.insert(shown.begin(), shown.end());
      }
      return all;
    };
    const auto english = texts(-1);
    const auto german = texts(0);
    ApplyStudioLanguage(-1);
    QStringList missing;
    for (const QString& left : widgets::testing::Untranslated(english, german, same)) missing << left.section(": ", 1);
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  void moveTargets() {
    const struct {
      TMoveKind Kind;
      int Row, Count, To;
    } cases[] = {{mvFirst, 0, 3, -1}, {mvFirst, 2, 5, 0},  {mvUp, 0, 3, -1},   {mvUp, 2, 3, 1},
                 {mvDown, 2, 3, -1},  {mvDown, 0, 3, 1},   {mvLast, 2, 3, -1}, {mvLast, 1, 5, 4},
                 {mvDown, -1, 3, -1}, {mvFirst, 3, 3, -1}, {mvUp, 0, 0, -1}};
    for (const auto& c : cases) QCOMPARE(MoveTarget(c.Kind, c.Row, c.Count), c.To);
    QVERIFY(EqualShares(Sizes({{"ssPercent", 1}, {"ssAbsolute", 5}, {"ssPercent", 1}})));
    QVERIFY(!EqualShares(Sizes({{"ssPercent", 30}, {"ssPercent", 70}})));
    QVERIFY(!EqualShares(Sizes({{"ssAbsolute", 20}})));
    QVERIFY(!EqualShares({}));
  }

  // The editor of a grid panel: opened by the grid, its controls named as the window has them,
  // the inspector on the focused definition.
  void gridEditorOpensOnce() {
    TEditorWorld w;
    TComponent* grid = w.Grid();
    // Not outside design mode, nor on a locked worksheet.
    w.Host.Design = false;
    QVERIFY(!grid->OpenEditor(w.Host));
    w.Host.Design = true;
    w.Frame->SetLocked(true);
    QVERIFY(!grid->OpenEditor(w.Host));
    QVERIFY(!TEditorForm::FindEditor("EditorGridForm", grid));
    w.Frame->SetLocked(false);
    auto* e = OpenEditor<TEditorGridForm>("EditorGridForm", *grid, w.Host);
    QVERIFY(e);
    QCOMPARE(e->windowTitle(), QString("GridWorksheet"));
    for (const char* name : {"PageControl", "TabColumns", "TabRows", "BarColumns", "BarRows", "GridColumnsView",
                             "GridRowsView", "PopupColumns", "PopupRows", "ButtonClose", "GridColumnsViewPosition",
                             "GridColumnsViewStyle", "GridColumnsViewValue", "GridRowsViewValue"})
      QVERIFY2(e->findChild<QObject*>(name), name);
    QStringList bar;
    for (QAction* a : e->BarColumns->actions())
      if (!a->isSeparator()) bar << a->objectName() + "=" + a->text();
    QCOMPARE(bar, (QStringList{"MenuColumnsNew=New", "MenuColumnsDelete=Delete",
                               "MenuColumnsSamePercentValue=Same Percent Value", "MenuColumnsFirst=First",
                               "MenuColumnsUp=Up", "MenuColumnsDown=Down", "MenuColumnsLast=Last"}));
    QCOMPARE(e->PopupRows->actions().front()->objectName(), QString("MenuPopupRowsDelete"));
    QCOMPARE(Texts(*e->GridColumnsView, 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(Texts(*e->GridColumnsView, 1), (QStringList{"Percent", "Percent", "Percent"}));
    QCOMPARE(e->GridColumnsView->FocusedRow(), 0);
    QCOMPARE(w.Inspector.ActiveObject(), model::TInspectorTarget(grid, "ColumnCollection", 0));
    e->PageControl->setCurrentWidget(e->TabRows);
    QCOMPARE(w.Inspector.ActiveObject(), model::TInspectorTarget(grid, "RowCollection", 0));
    e->GridRowsView->FocusRow(1);
    QCOMPARE(w.Inspector.ActiveObject(), model::TInspectorTarget(grid, "RowCollection", 1));
    // A second double click brings the same window forward, in the state it has.
    QVERIFY(grid->OpenEditor(w.Host));
    QCOMPARE(TEditorForm::FindEditor("EditorGridForm", grid), e);
    QCOMPARE(e->GridRowsView->FocusedRow(), 1);
    int editors = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) editors += top->objectName() == "EditorGridForm";
    QCOMPARE(editors, 1);
    // Another grid has its own window, 24 pixels right and down of the first.
    TComponent* other = w.Frame->CreateComponent("TIntGrid", *grid);
    static_cast<components::TIntGrid*>(other)->Init(2, 2, 0);
    auto* second = OpenEditor<TEditorGridForm>("EditorGridForm", *other, w.Host);
    QVERIFY(second && second != e);
    // (On a screen too small for both the window is held on the screen instead.)
    if (e->screen()->availableGeometry().contains(second->frameGeometry().translated(24, 24)))
      QCOMPARE(second->geometry().topLeft(), e->geometry().topLeft() + QPoint(24, 24));
    // The designer's close request keeps the selection; the Close button empties it.
    second->InspectorClose();
    QCoreApplication::processEvents();
    QCOMPARE(w.SelectionCleared, 0);
    QTest::mouseClick(e->ButtonClose, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(w.SelectionCleared, 1);
    QVERIFY(!w.Inspector.ActiveObject().Valid());
    QVERIFY(!TEditorForm::FindEditor("EditorGridForm", grid));
    QCOMPARE(inspector::LiveListeners(), 0);
  }

  // New, Same Percent Value, Delete and the moves of the column and row definitions.
  void gridEditorCommands() {
    TEditorWorld w;
    TComponent* grid = w.Grid();
    auto* e = OpenEditor<TEditorGridForm>("EditorGridForm", *grid, w.Host);
    QVERIFY(e);
    QVERIFY(!w.Frame->Modified());
    // Equal shares stay equal; 1, 1, 1 gives four of 1.
    Command(*e, "MenuColumnsNew")->trigger();
    QCOMPARE(Styles(*grid, "ColumnCollection"), QString("Percent:1 Percent:1 Percent:1 Percent:1"));
    QCOMPARE(e->GridColumnsView->FocusedRow(), 3);
    QCOMPARE(w.Inspector.ActiveObject(), model::TInspectorTarget(grid, "ColumnCollection", 3));
    QVERIFY(w.Frame->Modified());
    QCOMPARE(w.Frame->UndoCount(), 1);
    // 30 and 70 keep their values; the new one gets 20.
    QVERIFY(w.Frame->SetProperty(*grid, "RowCollection", Sizes({{"ssPercent", 30}, {"ssPercent", 70}})));
    e->InspectorChange({});
    Command(*e, "MenuRowsNew")->trigger();
    QCOMPARE(Styles(*grid, "RowCollection"), QString("Percent:30 Percent:70 Percent:20"));
    // Only absolute columns: the new one is 20 percent, nothing else changes.
    QVERIFY(w.Frame->SetProperty(*grid, "ColumnCollection", Sizes({{"ssAbsolute", 50}, {"ssAbsolute", 60}})));
    e->InspectorChange({});
    Command(*e, "MenuColumnsNew")->trigger();
    QCOMPARE(Styles(*grid, "ColumnCollection"), QString("Absolute:50 Absolute:60 Percent:20"));
    // Same Percent Value: every percent item 1; without percent items nothing happens.
    Command(*e, "MenuRowsSamePercentValue")->trigger();
    QCOMPARE(Styles(*grid, "RowCollection"), QString("Percent:1 Percent:1 Percent:1"));
    QVERIFY(w.Frame->SetProperty(*grid, "RowCollection", Sizes({{"ssAbsolute", 50}, {"ssAuto", 0}})));
    e->InspectorChange({});
    const int steps = w.Frame->UndoCount();
    Command(*e, "MenuRowsSamePercentValue")->trigger();
    QCOMPARE(w.Frame->UndoCount(), steps);
    // Moves: Up on the first row and Down on the last change nothing; First on the third row.
    e->GridColumnsView->FocusRow(0);
    Command(*e, "MenuColumnsUp")->trigger();
    e->GridColumnsView->FocusRow(2);
    Command(*e, "MenuColumnsDown")->trigger();
    Command(*e, "MenuColumnsLast")->trigger();
    QCOMPARE(w.Frame->UndoCount(), steps);
    Command(*e, "MenuColumnsFirst")->trigger();
    QCOMPARE(Styles(*grid, "ColumnCollection"), QString("Percent:20 Absolute:50 Absolute:60"));
    QCOMPARE(e->GridColumnsView->FocusedRow(), 0);
    QCOMPARE(w.Inspector.ActiveObject(), model::TInspectorTarget(grid, "ColumnCollection", 0));
    QCOMPARE(w.Frame->UndoCount(), steps + 1);
    Command(*e, "MenuColumnsDown")->trigger();
    QCOMPARE(Styles(*grid, "ColumnCollection"), QString("Absolute:50 Percent:20 Absolute:60"));
    QCOMPARE(e->GridColumnsView->FocusedRow(), 1);
    // Delete: the last row focuses the new last; the Delete key and the pop-up do the same.
    e->GridColumnsView->FocusRow(2);
    Command(*e, "MenuColumnsDelete")->trigger();
    QCOMPARE(Styles(*grid, "ColumnCollection"), QString("Absolute:50 Percent:20"));
    QCOMPARE(e->GridColumnsView->FocusedRow(), 1);
    QCOMPARE(w.Inspector.ActiveObject(), model::TInspectorTarget(grid, "ColumnCollection", 1));
    e->GridColumnsView->setFocus();
    QTest::keyClick(e->GridColumnsView, Qt::Key_Delete);
    QCOMPARE(Styles(*grid, "ColumnCollection"), QString("Absolute:50"));
    e->PopupColumns->actions().front()->trigger();
    QCOMPARE(grid->Value("ColumnCollection").toList().size(), 0);
    QCOMPARE(e->GridColumnsView->FocusedRow(), -1);
    QVERIFY(!w.Inspector.ActiveObject().Valid());
    Command(*e, "MenuColumnsDelete")->trigger();  // nothing left: nothing happens
    // Every step is one undo step.
    w.CloseAll();
    const int all = w.Frame->UndoCount();
    for (int i = 0; i < all; ++i) QVERIFY(w.Frame->Undo());
    QCOMPARE(Styles(*w.Grid(), "ColumnCollection"), QString("Percent:1 Percent:1 Percent:1"));
  }

  // The Style and Value cells; a value the cell refuses stays in editing and changes nothing.
  void gridEditorCells() {
    TEditorWorld w;
    TComponent* grid = w.Grid();
    QVERIFY(w.Frame->SetProperty(*grid, "ColumnCollection", Sizes({{"ssPercent", 100.0 / 3}, {"ssPercent", 50}})));
    auto* e = OpenEditor<TEditorGridForm>("EditorGridForm", *grid, w.Host);
    QVERIFY(e);
    TEditorGrid& g = *e->GridColumnsView;
    const int style = g.ColumnOf("GridColumnsViewStyle"), value = g.ColumnOf("GridColumnsViewValue");
    QCOMPARE(Texts(g, value), (QStringList{"33.33", "50"}));
    QVERIFY(g.Commit(0, style, "Absolute"));
    QCOMPARE(Styles(*grid, "ColumnCollection").left(9), QString("Absolute:"));
    QCOMPARE(Texts(g, style), (QStringList{"Absolute", "Percent"}));
    QCOMPARE(w.Inspector.Model().index(0, 0).isValid(), true);
    // A description that names no style gives Percent.
    QVERIFY(g.Commit(0, style, "Sideways"));
    QCOMPARE(Texts(g, style).front(), QString("Percent"));
    // The value shown, committed unchanged, keeps the exact value behind it.
    const int steps = w.Frame->UndoCount();
    QVERIFY(g.Commit(0, value, 33.33));
    QCOMPARE(w.Frame->UndoCount(), steps);
    QCOMPARE(grid->Value("ColumnCollection").toList()[0].toMap().value("Value").toDouble(), 100.0 / 3);
    QVERIFY(g.Commit(1, value, 12.5));
    QCOMPARE(grid->Value("ColumnCollection").toList()[1].toMap().value("Value").toDouble(), 12.5);
    QCOMPARE(w.Frame->UndoCount(), steps + 1);
    // Text that is no number: refused, the cell in editing with the message, nothing written.
    const QString before = w.Frame->ToText();
    QVERIFY(!g.Commit(1, value, "many"));
    QTRY_VERIFY(g.Editing());
    QCOMPARE(g.ErrorText(), QString("Invalid property value."));
    QCOMPARE(e->StatusBar->currentMessage(), QString("Invalid property value."));
    QCOMPARE(w.Frame->ToText(), before);
    QCOMPARE(w.Frame->UndoCount(), steps + 1);
    Shoot(*e, "EditorGridFormRefused");
    // Escape gives the cell up.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!g.Editing());
    QVERIFY(g.ErrorText().isEmpty());
    QVERIFY(e->StatusBar->currentMessage().isEmpty());
  }

  // The page control's editor: New asks for the caption, the page has its grid and is the one
  // shown; caption and tab visibility cells; Delete; moves.
  void pageControlEditor() {
    TEditorWorld w;
    auto* control = static_cast<components::TIntPageControl*>(w.Frame->CreateComponent("TIntPageControl", *w.Grid()));
    control->Init(w.Host);
    QCOMPARE(control->Pages().size(), std::size_t(1));
    auto* e = OpenEditor<TEditorPageControlForm>("EditorPageControlForm", *control, w.Host);
    QVERIFY(e);
    QVERIFY(!e->PageControl);
    for (const char* name : {"GridPagesView", "BarPages", "PopupPages", "GridPagesViewPage", "GridPagesViewVisible",
                             "MenuPagesNew", "MenuPagesDelete", "MenuPagesFirst", "MenuPagesUp", "MenuPagesDown",
                             "MenuPagesLast", "MenuPopupPagesDelete", "ButtonClose"})
      QVERIFY2(e->findChild<QObject*>(name), name);
    QCOMPARE(Texts(*e->GridPagesView, 0), QStringList{"New"});
    QCOMPARE(Texts(*e->GridPagesView, 1), QStringList{"Yes"});
    QCOMPARE(w.Inspector.ActiveObject().Component(), control->Pages()[0]);
    const int made = w.Frame->UndoCount();
    // New: the caption "New" offered; cancelled, nothing; answered, a page with its own grid.
    Command(*e, "MenuPagesNew")->trigger();
    QCOMPARE(w.Asked, QStringList{"Caption|New"});
    QCOMPARE(control->Pages().size(), std::size_t(1));
    w.Answers = {"Sales"};
    Command(*e, "MenuPagesNew")->trigger();
    QCOMPARE(control->Pages().size(), std::size_t(2));
    TComponent* sales = control->Pages()[1];
    QCOMPARE(sales->Value("Caption").toString(), QString("Sales"));
    QCOMPARE(control->Value("ActivePage").toString(), sales->Name());
    QCOMPARE(sales->Children().size(), std::size_t(1));
    QCOMPARE(sales->Children()[0]->ClassName(), QString("TIntGrid"));
    QCOMPARE(e->GridPagesView->FocusedRow(), 1);
    QCOMPARE(w.Inspector.ActiveObject().Component(), sales);
    QCOMPARE(w.Frame->UndoCount(), made + 1);
    // The caption and the tab's visibility; the grid keeps its rows.
    TEditorGrid& g = *e->GridPagesView;
    QVERIFY(g.Commit(1, 0, "Costs"));
    QCOMPARE(sales->Value("Caption").toString(), QString("Costs"));
    QVERIFY(g.Commit(1, 1, "no"));
    QVERIFY(!sales->Value("TabVisible").toBool());
    QCOMPARE(Texts(g, 1), (QStringList{"Yes", "No"}));
    QVERIFY(g.Commit(1, 1, "YES"));
    QVERIFY(sales->Value("TabVisible").toBool());
    QVERIFY(g.Commit(1, 1, "No"));
    // The inspector shows what the cells wrote.
    QCOMPARE(w.Inspector.ActiveObject().Value("TabVisible").toBool(), false);
    // Moves: the page's place among the pages.
    Command(*e, "MenuPagesFirst")->trigger();
    QCOMPARE(control->Pages()[0], sales);
    QCOMPARE(g.FocusedRow(), 0);
    QCOMPARE(Texts(g, 0), (QStringList{"Costs", "New"}));
    Command(*e, "MenuPagesUp")->trigger();
    QCOMPARE(control->Pages()[0], sales);
    Shoot(*e, "EditorPageControlForm");
    // Delete the shown page: the control shows the other one.
    const int steps = w.Frame->UndoCount();
    Command(*e, "MenuPagesDelete")->trigger();
    QCOMPARE(control->Pages().size(), std::size_t(1));
    QCOMPARE(control->Value("ActivePage").toString(), control->Pages()[0]->Name());
    QCOMPARE(g.FocusedRow(), 0);
    QCOMPARE(w.Frame->UndoCount(), steps + 1);
    // The last page: an empty control, no row, nothing inspected.
    e->PopupPages->actions().front()->trigger();
    QVERIFY(control->Pages().empty());
    QCOMPARE(g.FocusedRow(), -1);
    QVERIFY(!w.Inspector.ActiveObject().Valid());
    QCOMPARE(control->Value("ActivePage").toString(), QString());
    // A double click on a page opens its control's editor.
    w.CloseAll();
    const QString name = control->Name();
    QVERIFY(w.Frame->Undo());
    auto* again = static_cast<components::TIntPageControl*>(w.Frame->FindComponent(name));
    QVERIFY(again->Pages().front()->DoubleClick(w.Host));
    QVERIFY(TEditorForm::FindEditor("EditorPageControlForm", again));
  }

  // What the editors leave is a worksheet text that reads back unchanged.
  void goldenWorksheet() {
    TEditorWorld w;
    // New pages' grids of 2 by 1 cells.
    w.Host.Store.WriteInteger("Grid", "Last\\Columns", 2);
    w.Host.Store.WriteInteger("Grid", "Last\\Rows", 1);
    TComponent* grid = w.Grid();
    auto* control = static_cast<components::TIntPageControl*>(w.Frame->CreateComponent("TIntPageControl", *grid));
    control->Init(w.Host);
    auto* e = OpenEditor<TEditorGridForm>("EditorGridForm", *grid, w.Host);
    QVERIFY(e);
    e->GridColumnsView->FocusRow(1);
    Command(*e, "MenuColumnsDelete")->trigger();
    QVERIFY(e->GridColumnsView->Commit(1, 1, "Absolute"));
    QVERIFY(e->GridColumnsView->Commit(1, 2, 120.0));
    e->PageControl->setCurrentWidget(e->TabRows);
    Command(*e, "MenuRowsNew")->trigger();
    QVERIFY(e->GridRowsView->Commit(0, 1, "Auto"));
    auto* p = OpenEditor<TEditorPageControlForm>("EditorPageControlForm", *control, w.Host);
    QVERIFY(p);
    w.Answers = {"Second Page"};
    Command(*p, "MenuPagesNew")->trigger();
    QVERIFY(p->GridPagesView->Commit(0, 0, "First Page"));
    QVERIFY(p->GridPagesView->Commit(1, 1, "No"));
    p->GridPagesView->FocusRow(1);
    Command(*p, "MenuPagesFirst")->trigger();
    const QString text = w.Frame->ToText();
    QFile golden(QFINDTESTDATA("tests/data/LayoutEditors.txt"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(golden.readAll());
    if (text != expected) {
      QFile out(QFileInfo(ShotPath("LayoutEditors")).absolutePath() + "/LayoutEditors.txt");
      if (out.open(QIODevice::WriteOnly)) out.write(text.toUtf8());
    }
    QCOMPARE(text, expected);
    auto again = NewStudioFrame();
    again->SetName(w.Frame->Name());
    QVERIFY(again->FromText(text));
    QCOMPARE(again->ToText(), text);
  }

  // Every window at its size, for people to look at.
  void screenshots() {
    TEditorWorld w;
    auto* control = static_cast<components::TIntPageControl*>(w.Frame->CreateComponent("TIntPageControl", *w.Grid()));
    control->Init(w.Host);
    w.Answers = {"Costs", "Plan"};
    auto* p = OpenEditor<TEditorPageControlForm>("EditorPageControlForm", *control, w.Host);
    Command(*p, "MenuPagesNew")->trigger();
    Command(*p, "MenuPagesNew")->trigger();
    p->GridPagesView->Commit(2, 1, "No");
    Shoot(*p, "EditorPageControlFormPages");
    auto* e = OpenEditor<TEditorGridForm>("EditorGridForm", *w.Grid(), w.Host);
    e->GridColumnsView->Commit(0, 1, "Absolute");
    e->GridColumnsView->Commit(0, 2, 80.0);
    Shoot(*e, "EditorGridFormColumns");
    e->PageControl->setCurrentWidget(e->TabRows);
    Shoot(*e, "EditorGridFormRows");
    Shoot(w.Inspector, "EditorGridFormInspector");
  }
};

int RunEditorsTest(int argc, char** argv) {
  EditorsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "EditorsTest.moc"
