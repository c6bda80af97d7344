/*
 * Tests the worksheet links, the objects window, the overview and the guided help on one small
 * worksheet. TKinds registers component classes and widget makers made for the tests, and
 * Worksheet builds a new frame from them for each test, so edits in one do not reach the next. The
 * window tests show real widgets and wait for exposure, because label places, lines and clicks
 * depend on the layout. Shot also saves pictures to look at, on which no check depends.
 */
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include "zelq/dialogs/GuidedHelp.h"
#include "zelq/dialogs/ObjectsWindow.h"
#include "zelq/dialogs/OverviewWindow.h"
#include "zelq/dialogs/WorksheetLinks.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/WorksheetView.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::dialogs;

namespace {

// A registry of a few kinds that stand for the programs' (a grid, tabs and their pages, a data
// table, a filter, a button, a script), with their views.
struct TKinds {
  TClassRegistry Classes;
  widgets::TGuiRegistry Gui;
  TKinds() {
    auto make = [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); };
    // Each class gets the common component and control properties before its own. The options
    // decide where a component turns up: ioOverview gives it a label in the overview, ioLayout a
    // place in the objects window.
    auto row = [&](const QString& iName, const QString& iOptions, int iImage, std::vector<TPropertyInfo> iOwn,
                   bool iContainer) {
      TComponentClass c{iName, iName, iOptions, ComponentVocabulary(), make, iContainer};
      Append(c.Properties, ControlVocabulary(cfStudio, false));
      Append(c.Properties, std::move(iOwn));
      c.Image = iImage;
      return c;
    };
    Classes.Register(row("TIntFrame", "ioEdit", 65, {IntegerProperty("Version", 1)}, true));
    Classes.Register(row("TTestGrid", "ioLayout", 54, {}, true));
    Classes.Register(row("TTestTabs", "ioLayout", 32, {}, true));
    Classes.Register(row("TTestPage", "ioLayout", 66, {StringProperty("Caption")}, true));
    // The one kind here that takes filters: its Filters property is a collection, as TakesFilters
    // demands. It has DrilldownFilter too, so the same table can yield red, green and yellow
    // entries.
    Classes.Register(row("TTestTable", "ioLayout,ioOverview,ioHelp", 14,
                         {StringProperty("Table"), CollectionProperty("Filters", {StringProperty("Name")}),
                          StringProperty("DrilldownFilter"), StringsProperty("Help")},
                         false));
    TComponentClass filter = row("TTestFilter", "ioLayout,ioOverview,ioHelp", 35,
                                 {StringProperty("Reference"), StringsProperty("Help")}, false);
    // Set by hand, as the helper has no parameter for it. Without it ReferenceOf would pass over
    // Reference, and the overview would treat the component as data.
    filter.Filter = true;
    Classes.Register(filter);
    Classes.Register(row("TTestButton", "ioLayout,ioOverview", 42, {StringProperty("Parameter1")}, false));
    // Neither in the layout nor with a picture; the image -1 must come out as 255.
    Classes.Register(row("TTestScript", "ioSystem", -1, {}, false));
    // The reverse of a normal component: listed for the overview but not for the layout. It must
    // appear among the labels and stay out of the objects tree.
    Classes.Register(row("TTestHidden", "ioOverview", -1, {}, false));
    auto box = [](TComponent& c, widgets::TWorksheetView& v, QWidget* p) {
      auto* w = new QFrame(p);
      widgets::ApplyCommon(w, c);
      v.LayOutChildren(c, w);
      return w;
    };
    Gui.Register("TTestGrid", box);
    // Pages have no maker of their own and are built here as the widgets of the tabs. The first
    // one added becomes current, so page One is shown and page Two hidden until a test switches.
    // The object names let the tests find the tabs with findChild.
    Gui.Register("TTestTabs", [](TComponent& c, widgets::TWorksheetView& v, QWidget* p) {
      auto* tabs = new QTabWidget(p);
      widgets::ApplyCommon(tabs, c);
      for (TComponent* page : c.Children()) {
        auto* w = new QWidget;
        w->setObjectName(page->Name());
        v.LayOutChildren(*page, w);
        tabs->addTab(w, page->Value("Caption").toString());
      }
      return tabs;
    });
    auto leaf = [](TComponent& c, widgets::TWorksheetView&, QWidget* p) {
      auto* w = new QLabel(c.Name(), p);
      widgets::ApplyCommon(w, c);
      // Gives the leaves room enough for the labels to lie apart and for the lines between their
      // centres to be seen.
      w->setMinimumSize(80, 40);
      w->setFrameShape(QFrame::Box);
      return w;
    };
    for (const char* k : {"TTestTable", "TTestFilter", "TTestButton"}) Gui.Register(k, leaf);
  }
};

// Built on the first call and then shared by all tests, so the registries outlive the frames and
// views that refer to them.
TKinds& Kinds() {
  static TKinds kinds;
  return kinds;
}

// The class must be registered, since the result of Find is used without a check. Align is set
// only where the class has it.
TComponent* Add(TFrame& iFrame, TComponent& iParent, const QString& iClass, const QString& iName,
                const QString& iAlign = "alTop") {
  const TComponentClass& c = *Kinds().Classes.Find(iClass);
  TComponent* comp = c.Create(c, &iParent);
  comp->SetName(iName);
  if (c.Find("Align")) comp->SetValue("Align", iAlign);
  (void)iFrame;
  return comp;
}

// A worksheet: a grid with table Sales (filter Region, drills into Year), filter Region, button
// Go and script Run; tabs with page One (table Cost) and page Two (table Plan, filter Year, the
// text "help" on Plan), and a component without ioLayout that holds a table.
std::unique_ptr<TFrame> Worksheet() {
  // Sales and Cost both link to the filter Year, but Sales drills into it while Cost uses it,
  // which gives one green and one red line at the same label.
  auto f = std::make_unique<TFrame>(*Kinds().Classes.Find("TIntFrame"), Kinds().Classes, 20);
  f->SetName("Frame_1");
  // The folders are there to be cut off: the root of the objects tree must read "Plan".
  f->SetFileName("Studio\\Sales\\Plan");
  TComponent* grid = Add(*f, *f, "TTestGrid", "GridWorksheet", "alClient");
  TComponent* sales = Add(*f, *grid, "TTestTable", "Sales");
  // The spaces check that the reference is trimmed to "Turnover".
  sales->SetValue("Table", " Turnover ");
  sales->SetValue("Filters", QVariantList{QVariantMap{{"Name", "Region"}}});
  sales->SetValue("DrilldownFilter", "Year");
  Add(*f, *grid, "TTestFilter", "Region")->SetValue("Reference", "Regions");
  Add(*f, *grid, "TTestButton", "Go")->SetValue("Parameter1", "Other");
  Add(*f, *grid, "TTestScript", "Run");
  TComponent* tabs = Add(*f, *grid, "TTestTabs", "Tabs");
  TComponent* one = Add(*f, *tabs, "TTestPage", "One");
  one->SetValue("Caption", "First");
  TComponent* two = Add(*f, *tabs, "TTestPage", "Two");
  two->SetValue("Caption", "Second");
  Add(*f, *one, "TTestTable", "Cost")->SetValue("Filters", QVariantList{QVariantMap{{"Name", "Year"}}});
  TComponent* plan = Add(*f, *two, "TTestTable", "Plan");
  // A blank line and one with spaces around it; the help text must come out as "The plan."
  plan->SetValue("Help", QStringList{"  ", " The plan. "});
  // The filter lies on the hidden page, while Sales and Cost, which refer to it, are on view. This
  // is the case in which a filter needs its label although its page is not shown.
  Add(*f, *two, "TTestFilter", "Year");
  Add(*f, *grid, "TTestHidden", "Hidden");
  return f;
}

bool IsPage(const TComponent& c) { return c.ClassName() == "TTestPage"; }

// Writes to the folder named by ZELQ_SCREENSHOTS, or else to the temporary one, and creates it if
// needed. The result of the save is not checked.
void Shot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/screenshots") + "/files";
  QDir().mkpath(dir);
  iWidget.grab().save(dir + "/" + iName + ".png");
}

// Flattens a model depth first into lines with two more spaces for each level, so that a whole
// tree can be compared with one list.
QStringList Tree(const QAbstractItemModel& m, const QModelIndex& iParent = {}, const QString& iIndent = {}) {
  QStringList lines;
  for (int r = 0; r < m.rowCount(iParent); ++r) {
    const QModelIndex i = m.index(r, 0, iParent);
    lines << iIndent + i.data().toString();
    lines += Tree(m, i, iIndent + "  ");
  }
  return lines;
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT
private slots:
  // Checks the reading functions on components that have the property and on some that lack it,
  // then the toggle, the colour entries and the pictures.
  void linksReadTheComponents() {
    auto f = Worksheet();
    TComponent* sales = f->FindComponent("Sales");
    QCOMPARE(FilterNames(*sales), QStringList{"Region"});
    QCOMPARE(DrilldownNames(*sales), QStringList{"Year"});
    QCOMPARE(ReferenceOf(*sales), QString("Turnover"));
    QCOMPARE(ReferenceOf(*f->FindComponent("Region")), QString("Regions"));
    QCOMPARE(ReferenceOf(*f->FindComponent("Go")), QString("Other"));
    QVERIFY(TakesFilters(*sales));
    QVERIFY(!TakesFilters(*f->FindComponent("Go")));
    // A toggle is one undoable edit.
    const int undo = f->UndoCount();
    // The name is stored as typed, so the lower-case "year" must show up again unchanged.
    QVERIFY(ToggleFilter(*f, *sales, "year"));
    QCOMPARE(FilterNames(*sales), (QStringList{"Region", "year"}));
    QCOMPARE(f->UndoCount(), undo + 1);
    // Finds "Region" in spite of the capitals and removes it, leaving "year" as the only filter.
    QVERIFY(ToggleFilter(*f, *sales, "REGION"));
    QCOMPARE(FilterNames(*sales), QStringList{"year"});
    // A button has no Filters property, so the toggle is refused and the frame left alone.
    QVERIFY(!ToggleFilter(*f, *f->FindComponent("Go"), "Region"));
    // The colour entries: a name drilled into and used is yellow.
    const std::vector<std::tuple<QStringList, QString, QString, QStringList>> cases{
        {{}, "A", "Red", {"A=Red"}},
        {{"A=Red"}, "A", "Red", {"A=Red"}},
        {{"A=Red"}, "A", "Green", {"A=Yellow"}},
        {{"A=Yellow"}, "A", "Red", {"A=Yellow"}},
        {{"A=Red"}, "", "Green", {"A=Red"}},
        {{"A=Red"}, "B", "Green", {"A=Red", "B=Green"}},
    };
    // Each case is a list, the name and colour added to it, and the list expected after that.
    // Yellow must survive another red, and an empty name must add nothing.
    for (const auto& [before, name, colour, after] : cases) {
      QStringList list = before;
      AddColorEntry(list, name, colour);
      QCOMPARE(list, after);
    }
    QCOMPARE(TOverviewWindow::LineColor("Red"), QColor(192, 0, 0));
    QCOMPARE(TOverviewWindow::LineColor("Green"), QColor(0, 176, 80));
    QCOMPARE(TOverviewWindow::LineColor("Yellow"), QColor(255, 193, 0));
    // A word that is not known falls back to red.
    QCOMPARE(TOverviewWindow::LineColor("Blue"), QColor(192, 0, 0));
    // Sales, Region, Go, Cost, Plan, Year and Hidden. Page visibility plays no part here; Load
    // sorts that out afterwards.
    QCOMPARE(OptionObjects(*f, "Overview").size(), std::size_t(7));
    // The pictures of the kinds; 255 for what is no worksheet component or has no picture.
    QObject other;
    const std::vector<std::pair<const QObject*, int>> images{
        {f.get(), 65}, {sales, 14},   {f->FindComponent("Region"), 35}, {f->FindComponent("Run"), 255},
        {&other, 255}, {nullptr, 255}};
    for (const auto& [object, image] : images) QCOMPARE(ComponentImageIndex(object), image);
  }

  void lightenedPixels() {
    // The values lie on both sides of the limit: 199 + 55 is 254, while 200 + 55 reaches 255 and
    // higher values stay there. The last pixel shows that an alpha of 128 is left as it is.
    const std::vector<std::pair<QRgb, QRgb>> cases{
        {qRgb(0, 0, 0), qRgb(55, 55, 55)},
        {qRgb(199, 200, 255), qRgb(254, 255, 255)},
        {qRgb(100, 150, 10), qRgb(155, 205, 65)},
        {qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {qRgba(10, 20, 30, 128), qRgba(65, 75, 85, 128)},
    };
    QImage image(int(cases.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < int(cases.size()); ++x) image.setPixel(x, 0, cases[std::size_t(x)].first);
    const QImage light = Lightened(image);
    for (int x = 0; x < int(cases.size()); ++x) QCOMPARE(light.pixel(x, 0), cases[std::size_t(x)].second);
  }

  // Runs the same checks with the Studio flag on and off; the search is tried only with it on.
  void objectsWindowOfBothPrograms() {
    auto f = Worksheet();
    std::vector<QString> chosen;
    TRecordingPrompt prompt;
    for (const bool studio : {true, false}) {
      chosen.clear();
      // Emptied in place, so each round starts without messages and the pointer in the rules
      // refers to the same object.
      prompt = {};
      TObjectsRules rules;
      rules.Studio = studio;
      rules.IsPage = IsPage;
      rules.Prompt = &prompt;
      // Both callbacks write into one list, with "frame" before a frame's name, so the list tells
      // which one was called and in what order.
      rules.SelectFrame = [&](TFrame& iFrame) { chosen.push_back("frame " + iFrame.Name()); };
      rules.SelectName = [&](TFrame&, const QString& iName) { chosen.push_back(iName); };
      TObjectsWindow w(rules);
      w.LoadFrame(*f);
      // The root is the file name without folder; levels sorted without regard to case; pages
      // with their captions; non-visual and non-layout components (and what they hold) left out.
      QCOMPARE(Tree(*w.Model), (QStringList{"Plan", "  GridWorksheet", "    Go", "    Region", "    Sales", "    Tabs",
                                            "      One (First)", "        Cost", "      Two (Second)", "        Plan",
                                            "        Year"}));
      // The top level must be open as soon as the frame is loaded.
      QVERIFY(w.TreeObjects->isExpanded(w.Model->index(0, 0)));
      QCOMPARE(w.Model->index(0, 0).data(TObjectsWindow::ImageRole).toInt(), 65);
      QCOMPARE(w.windowTitle(), QString("Objects"));
      w.show();
      Shot(w, studio ? "StudioObjects" : "PresenterObjects");
      // Nothing chosen: the message, the window stays.
      QVERIFY(!w.DoSelect());
      QCOMPARE(prompt.Messages, QStringList{"Nothing selected."});
      // Still 0, so the refused choice has not finished the dialog.
      QCOMPARE(w.result(), 0);
      // Rows follow the sorted names. Under the grid come Go 0, Region 1, Sales 2 and Tabs 3;
      // under the tabs One 0 and Two 1. Row 0 of Two is therefore the table Plan.
      const QModelIndex root = w.Model->index(0, 0), grid = w.Model->index(0, 0, root);
      const QModelIndex tabs = w.Model->index(3, 0, grid), two = w.Model->index(1, 0, tabs);
      w.TreeObjects->setCurrentIndex(w.Model->index(0, 0, two));
      QVERIFY(w.DoSelect());
      QCOMPARE(w.result(), int(QDialog::Accepted));
      // The root stands for the frame, so choosing it must go to SelectFrame and not to
      // SelectName.
      w.TreeObjects->setCurrentIndex(root);
      QVERIFY(w.DoSelect());
      QCOMPARE(chosen, (std::vector<QString>{"Plan", "frame Frame_1"}));
      if (studio) {
        // Only Year matches, whatever the case. Its parents Tabs and Two must stay visible to lead
        // to it, while Go (row 0 of the grid) and page One (row 0 of the tabs) are hidden.
        w.FindText("YEA");
        QVERIFY(!w.TreeObjects->isRowHidden(3, grid));
        QVERIFY(w.TreeObjects->isRowHidden(0, grid));
        QVERIFY(w.TreeObjects->isRowHidden(0, tabs));
        // An empty search brings the hidden rows back.
        w.FindText("");
        QVERIFY(!w.TreeObjects->isRowHidden(0, grid));
      }
    }
  }

  // Follows one overview from loading through a drag to the toggles, and then opens a second one
  // with the other page in front. The steps build on each other, as the filters of Sales change on
  // the way.
  void overviewLabelsLinesAndToggles() {
    auto f = Worksheet();
    QWidget main;
    main.setObjectName("Main");
    main.resize(600, 500);
    auto* layout = new QVBoxLayout(&main);
    widgets::TWorksheetView view(*f, Kinds().Gui, &main);
    layout->addWidget(&view);
    // A known background colour, so that the lightened picture can be checked by number.
    main.setStyleSheet("QWidget#Main { background: rgb(0, 0, 100); }");
    main.show();
    // The widgets have their final places only once the window is shown, and Load takes both the
    // picture and the label positions from them.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TOverviewRules rules;
    // The functions in the rules stay unset, so the labels and lists come from the defaults in
    // WorksheetLinks, and no pivots are linked.
    rules.Studio = true;
    TOverviewWindow o(rules, main, view);
    o.Load();
    // Plan lies on a page that is not shown, Cost on the shown one; the filter Year gets its
    // label on the page not shown.
    QStringList names;
    for (TOverviewLabel* l : o.List()) names << l->LinkName();
    // In order of name, as OptionObjects sorts them.
    QCOMPARE(names, (QStringList{"Cost", "Go", "Hidden", "Region", "Sales", "Year"}));
    QCOMPARE(o.LabelOf("Sales")->text(), QString("Sales\n(Turnover)"));
    QCOMPARE(o.LabelOf("Go")->text(), QString("Go\n(Other)"));
    QCOMPARE(o.LabelOf("Region")->text(), QString("Region\n(Regions)"));
    QCOMPARE(o.LabelOf("Sales")->LinkList(), (QStringList{"Region=Red", "Year=Green"}));
    QCOMPARE(o.LabelOf("Region")->LinkList(), QStringList{"Sales=Red"});
    // The colours are those noted at the tables: Cost uses Year as a filter, Sales drills into it.
    QCOMPARE(o.LabelOf("Year")->LinkList(), (QStringList{"Cost=Red", "Sales=Green"}));
    QCOMPARE(o.LabelOf("Hidden")->text(), QString("Hidden"));
    QVERIFY(o.LabelOf("Go")->LinkList().isEmpty());
    // The picture is the main window lightened, with the lines on it.
    QCOMPARE(o.size(), main.size());
    const QPoint corner(2, 2);
    // The background (0, 0, 100) with 55 added to each channel.
    QCOMPARE(o.Screen().pixel(corner), qRgb(55, 55, 155));
    // Reads the pixel halfway between two labels, where a line joining their centres must pass.
    auto onLine = [&](const QImage& iImage, TOverviewLabel* a, TOverviewLabel* b) {
      const QPoint mid = (a->Centre() + b->Centre()) / 2;
      return QColor(iImage.pixel(mid));
    };
    QCOMPARE(onLine(o.Shown(), o.LabelOf("Sales"), o.LabelOf("Region")), QColor(192, 0, 0));
    QCOMPARE(onLine(o.Shown(), o.LabelOf("Sales"), o.LabelOf("Year")), QColor(0, 176, 80));
    o.show();
    Shot(o, "StudioOverview");
    // A press on the filter Region shows its lines alone.
    TOverviewLabel* region = o.LabelOf("Region");
    // Goes through the label's own mouse handler, which repaints the lines and starts the drag.
    // The green line between Sales and Year has nothing to do with Region, so its midpoint must be
    // the bare picture again.
    QTest::mousePress(region, Qt::LeftButton, {}, region->rect().center());
    QVERIFY(o.Drawing());
    QCOMPARE(onLine(o.Shown(), o.LabelOf("Sales"), o.LabelOf("Year")),
             QColor(o.Screen().pixel((o.LabelOf("Sales")->Centre() + o.LabelOf("Year")->Centre()) / 2)));
    // Released on Go (no data component): nothing changes.
    o.MoveLine(o.LabelOf("Go")->Centre());
    // The line does join a filter to a component that is none, so it gets as far as ToggleFilter,
    // which refuses because a button takes no filters.
    o.EndLine(o.LabelOf("Go")->Centre());
    QCOMPARE(FilterNames(*f->FindComponent("Sales")), QStringList{"Region"});
    QVERIFY(!o.Drawing());
    // From the table to the filter it uses: the use goes; again: it comes back.
    const int undo = f->UndoCount();
    // The drag runs from data to filter here and twice the same way: the first removes Region, the
    // second adds it again, each as an undo step of its own.
    for (const QStringList& after : {QStringList{}, QStringList{"Region"}}) {
      o.BeginLine(*o.LabelOf("Sales"));
      o.EndLine(region->Centre());
      QCOMPARE(FilterNames(*f->FindComponent("Sales")), after);
    }
    QCOMPARE(f->UndoCount(), undo + 2);
    // From a filter to a table that does not use it: added; its label lists it.
    o.BeginLine(*o.LabelOf("Year"));
    o.EndLine(o.LabelOf("Sales")->Centre());
    QCOMPARE(FilterNames(*f->FindComponent("Sales")), (QStringList{"Region", "Year"}));
    // Sales already drilled into Year and now uses it as a filter as well, so green becomes
    // yellow. The list of Year must follow, and so must the line drawn between them.
    QCOMPARE(o.LabelOf("Sales")->LinkList(), (QStringList{"Region=Red", "Year=Yellow"}));
    QCOMPARE(o.LabelOf("Year")->LinkList(), (QStringList{"Cost=Red", "Sales=Yellow"}));
    QCOMPARE(onLine(o.Shown(), o.LabelOf("Sales"), o.LabelOf("Year")), QColor(255, 193, 0));
    // Two filters, the same label, or off every label: nothing.
    const QStringList before = FilterNames(*f->FindComponent("Sales"));
    // In this order: another filter, the label the line began on, and a point near the corner
    // where no label lies.
    for (const QPoint& end : {o.LabelOf("Year")->Centre(), region->Centre(), QPoint(1, 1)}) {
      o.BeginLine(*region);
      o.EndLine(end);
    }
    QCOMPARE(FilterNames(*f->FindComponent("Sales")), before);
    // The keys close it.
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, {});
    // Sent straight to the window, which then closes as accepted.
    QApplication::sendEvent(&o, &f8);
    QCOMPARE(o.result(), int(QDialog::Accepted));
    // With the second page brought to the front, the tables there get labels.
    auto* tabs = view.findChild<QTabWidget*>("Tabs");
    QVERIFY(!IsOnActivePages(view, *f->FindComponent("Plan")));
    // Must turn the tabs themselves to page Two, which is index 1, and not just the stack inside
    // them.
    BringToFront(view, *f->FindComponent("Plan"));
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(IsOnActivePages(view, *f->FindComponent("Plan")));
    TOverviewRules presenter;
    presenter.Studio = false;
    presenter.FormName = "DesktopOverviewForm";
    TOverviewWindow p(presenter, main, view);
    p.Load();
    // The roles of the pages are swapped: Plan has a label now and Cost has none. Year has one
    // both times, being a filter.
    QVERIFY(p.LabelOf("Plan"));
    QVERIFY(!p.LabelOf("Cost"));
    QVERIFY(p.LabelOf("Year"));
    // The larger font belongs to the rules without the Studio flag.
    QCOMPARE(p.LabelOf("Plan")->font().pointSize(), 12);
    p.show();
    Shot(p, "PresenterOverview");
  }

  // Takes the help through its ways of starting and ending: a click on a component with a text, a
  // click elsewhere, F1, and a worksheet without texts.
  void guidedHelp() {
    auto f = Worksheet();
    QWidget main;
    main.resize(600, 500);
    auto* layout = new QVBoxLayout(&main);
    widgets::TWorksheetView view(*f, Kinds().Gui, &main);
    layout->addWidget(&view);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TRecordingPrompt prompt;
    TGuidedHelp& help = HelpOf(view, &prompt);
    // A second call for the same view must return the same help object, not a new one.
    QCOMPARE(&HelpOf(view, &prompt), &help);
    // Only Plan has a text; it lies on the hidden page, so its frame is not drawn until shown.
    QVERIFY(help.Load());
    // Sales, Cost and the filters have a Help property too, but an empty one, which makes no
    // target.
    QCOMPARE(help.Targets().size(), std::size_t(1));
    QCOMPARE(TGuidedHelp::HelpText(*f->FindComponent("Plan")), QString("The plan."));
    view.findChild<QTabWidget*>("Tabs")->setCurrentIndex(1);
    // With its page in front, the target has a place to be framed.
    QVERIFY(!help.GuideRect(0).isNull());
    QWidget* plan = view.WidgetOf(*f->FindComponent("Plan"));
    QTest::mouseClick(plan, Qt::LeftButton, {}, plan->rect().center());
    // Plan is the only target and so has index 0.
    QCOMPARE(help.Chosen(), 0);
    QVERIFY(help.Callout()->isVisible());
    QCOMPARE(help.Callout()->text(), QString("The plan."));
    Shot(main, "StudioHelp");
    // A click elsewhere ends it.
    QWidget* sales = view.WidgetOf(*f->FindComponent("Sales"));
    QTest::mouseClick(sales, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!help.Active());
    QVERIFY(!help.Callout()->isVisible());
    // F1 ends it too.
    QVERIFY(help.Load());
    // The help was loaded again just before, so it is F1 that ends it here and not the earlier
    // click.
    QTest::keyClick(plan, Qt::Key_F1);
    QVERIFY(!help.Active());
    // Without texts: the message, nothing started.
    f->FindComponent("Plan")->SetValue("Help", QStringList{" "});
    // The last text is now blank, which counts as none. The message goes to the prompt that was
    // handed to HelpOf.
    QVERIFY(!help.Load());
    QCOMPARE(prompt.Messages, QStringList{"No help available."});
    QVERIFY(!help.Active());
  }
};

// Supplies main with a QApplication, which the widgets need, and runs the private slots as tests.
// As the Q_OBJECT class is declared in a source file, the output of moc has to be included after
// it.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
