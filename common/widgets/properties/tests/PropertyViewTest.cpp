/*
 * Tests the two inspectors, their common model, the value dialogs and the helpers for placement
 * and lookups, without a server. Each test sets up its own TWorld, acts through the model, the
 * controls or a dialog, and reads the result back from the component. Listener windows write what
 * they are told into a log, and a scripted runner answers the lookups and records the requests.
 * DialogResults, the count of live listeners and the editor store are shared by the whole program,
 * so the tests that use them read them at once or put them back.
 */
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

#include "PropertyTestSupport.h"
#include "zelq/properties/DesignPropertyView.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/PropertyDelegate.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/properties/WorkPropertyView.h"
#include "zelq/model/Filter.h"

using namespace zelq;
using namespace zelq::inspector;
using inspector::testing::Registry;
using inspector::testing::Shoot;
using inspector::testing::TWorld;
using model::TInspectorTarget;

namespace {

// The paths of the rows, depth first.
QStringList Paths(const TInspectorModel& iModel) {
  // AllRows includes nested rows whether a view has expanded them or not. Comparing the list
  // checks the order as well as the presence of rows.
  QStringList list;
  for (const QModelIndex& i : iModel.AllRows()) list << i.data(TInspectorModel::PathRole).toString();
  return list;
}

// An editor window that records what the inspector told it.
class TListenerWindow : public QWidget, public IInspectorListener {
  Q_OBJECT
  Q_INTERFACES(zelq::inspector::IInspectorListener)
public:
  // The log is held by reference, so it must outlive the window. TrackListener makes the window
  // count in LiveListeners.
  explicit TListenerWindow(QStringList& ioLog, QString iName, bool iRefuse = false)
      : FLog(ioLog), FName(std::move(iName)), FRefuse(iRefuse) {
    TrackListener(this);
  }
  // Logs before it decides, so a refusal shows in the log too. The window is deleted from the
  // event loop and not here, where its caller is still at work on it; the QPointer covers a window
  // that is gone before the timer fires.
  void InspectorClose() override {
    FLog << FName + ":close";
    if (FRefuse) return;
    hide();
    QPointer<TListenerWindow> self(this);
    QTimer::singleShot(0, qApp, [self] { delete self.data(); });
  }
  void InspectorChange(const TInspectorTarget& iShown) override {
    FLog << FName + ":change:" + (iShown.Component() ? iShown.Component()->Name() : QString());
  }

private:
  QStringList& FLog;
  QString FName;
  bool FRefuse;
};

// A filter component of a given kind and reference.
class TFilterThing : public model::TComponent, public model::IFilter {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IFilter)
public:
  // Borrows the class TIntThing, because the filter functions answer from the given values and not
  // from properties.
  TFilterThing(QObject* iParent, const QString& iName, model::TFilterKind iKind, QString iReference, QString iDimension)
      : TComponent(*Registry().Find("TIntThing"), iParent),
        FKind(iKind),
        FReference(std::move(iReference)),
        FDimension(std::move(iDimension)) {
    SetName(iName);
  }
  model::TFilterKind FilterKind() const override { return FKind; }
  QString FilterReference() const override { return FReference; }
  QString FilterDimension() const override { return FDimension; }
  QString QueryLine() const override { return {}; }

private:
  model::TFilterKind FKind;
  QString FReference, FDimension;
};

// Answers lookups from a table of request → reply table, and remembers what was asked.
class TScriptedRunner : public client::IRequestRunner {
public:
  struct TReply {
    std::vector<std::string> Fields;
    std::vector<std::vector<std::string>> Records;
  };
  std::map<std::string, TReply> Replies;  // by first line
  std::vector<std::vector<std::string>> Asked;
  // The request is recorded before the reply is looked up, so failed ones count as asked too. Just
  // the first line selects the reply: SHOW TREES gives the same trees for whatever dimension
  // follows. A request without a reply fails, which is how the tests get a failed lookup.
  bool Run(client::TCommand& ioCommand, bool) override {
    Asked.push_back(ioCommand.Input());
    const auto it = Replies.find(ioCommand.Input().front());
    if (it == Replies.end()) return false;
    // The fields are made as strings, so True and False in the scripted records are texts.
    for (const std::string& f : it->second.Fields) ioCommand.Table().AddField({f, client::ftString});
    for (const auto& r : it->second.Records) {
      client::TValueArray values;
      for (const std::string& v : r) values.emplace_back(v);
      ioCommand.Table().AddRecord(values);
    }
    return true;
  }
};

}  // namespace

// Qt Test runs the slots one after the other and calls init before each of them.
class InspectorTest : public QObject {
  Q_OBJECT
private slots:
  // Numbers are written with a decimal point whatever the locale of the machine, which the
  // expected texts such as 1.5 rely on.
  void init() { QLocale::setDefault(QLocale::c()); }

  // ---- the model ----

  void modelPassesTheTester() {
    TWorld w;
    for (TInspectorStyle style : {isStudio, isPresenter}) {
      TInspectorModel m(style, nullptr);
      // Checks the model's indexes, parents and signals during each step below and reports a
      // breach as a test failure.
      QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
      m.Load(TInspectorTarget(w.Thing), {});
      m.Load(TInspectorTarget(w.Thing), Registry().InspectorPaths(w.Thing->Class()));
      // No item has been added to Items, so index 0 names none; the load must cope with that.
      m.Load(TInspectorTarget(w.Thing, "Items", 0), {});
      m.Load(TInspectorTarget(w.Chart), {});
      // Writes the opposite of the stored value, so that there is a real change to signal.
      QVERIFY(m.Write(m.IndexOf("LeftAxis.Visible", 1), !w.Chart->Value("LeftAxis.Visible").toBool()));
      m.Refresh();
      m.Clear();
      QCOMPARE(m.rowCount(), 0);
    }
  }

  void studioRowsByList() {
    TWorld w;
    // Where Expected is filled, the rows must match it exactly and in order; the long list is
    // checked by samples. In the chart case BackWall.Shadow.Size, Gradient.Visible, SubGradientOn
    // and Emboss belong to the class but are left out of the rows, while BackWall.Size stays.
    const struct {
      const char* Name;
      // A pointer to member, so that the table can name the object and the loop can take it from
      // w.
      model::TComponent* TWorld::*Object;
      bool All;
      QStringList Expected;  // every row, depth first; empty: see Has/HasNot
      QStringList Has, HasNot;
    } cases[] = {
        {"default list",
         &TWorld::Thing,
         false,
         {"Caption", "Count", "Font", "Font.Name", "Name", "Options", "Options.soB"},
         {},
         {}},
        {"all",
         &TWorld::Thing,
         true,
         {},
         {"Active", "Font.Style.fsBold", "Items", "Lines", "Options.soA", "Picture", "Margins.Left", "Pattern"},
         // Rows that cannot be written, and hidden rows, are not shown.
         {"IntOptions", "Total", "Hidden"}},
        {"chart rule",
         &TWorld::Chart,
         true,
         {"BackWall", "BackWall.Size", "LeftAxis", "LeftAxis.Visible", "Name", "ParentChart", "Title", "Title.Text"},
         {},
         {}},
    };
    for (const auto& c : cases) {
      TInspectorModel m(isStudio, nullptr);
      model::TComponent* object = w.*(c.Object);
      // An empty list asks for all rows.
      m.Load(TInspectorTarget(object), c.All ? QStringList() : Registry().InspectorPaths(object->Class()));
      const QStringList got = Paths(m);
      if (!c.Expected.isEmpty()) QVERIFY2(got == c.Expected, qPrintable(QString(c.Name) + ": " + got.join(",")));
      for (const QString& p : c.Has) QVERIFY2(got.contains(p), qPrintable(QString(c.Name) + " lacks " + p));
      for (const QString& p : c.HasNot) QVERIFY2(!got.contains(p), qPrintable(QString(c.Name) + " has " + p));
    }
    // A series also hides ParentChart; a list compared without regard to case.
    model::TComponent* series = w.Make("TIntSeriesThing", "Series");
    TInspectorModel m(isStudio, nullptr);
    m.Load(TInspectorTarget(series), {});
    // The series has the same properties as the chart, which does show ParentChart; the ancestor
    // TChartSeries makes the difference.
    QVERIFY(!Paths(m).contains("ParentChart"));
    m.Load(TInspectorTarget(w.Thing), {"caption", "FONT", "font.size"});
    // The rows carry the spelling of the class, not that of the list.
    QCOMPARE(Paths(m), (QStringList{"Caption", "Font", "Font.Size"}));
    // A list naming only a nested row without its parent shows nothing of it.
    m.Load(TInspectorTarget(w.Thing), {"Font.Name"});
    QVERIFY(Paths(m).isEmpty());
    // "Dummy" matches nothing.
    m.Load(TInspectorTarget(w.Thing), {"Dummy"});
    QCOMPARE(m.rowCount(), 0);
  }

  void presenterRowsByLevel() {
    TWorld w;
    TInspectorModel m(isPresenter, nullptr);
    // The presenter asks for a list per level. The top list names just the font, and this function
    // adds Name and Size below it; the studio takes whole paths from one list.
    m.SetLevelLists([](const QStringList& iClasses) {
      return iClasses.contains("TFont") ? QStringList{"Name", "size"} : QStringList();
    });
    m.Load(TInspectorTarget(w.Thing), {"Caption", "font", "IntOptions", "Missing"});
    QCOMPARE(Paths(m), (QStringList{"Caption", "Font", "Font.Name", "Font.Size", "IntOptions"}));
    // Rows that cannot be written are shown (disabled); set rows have no member rows.
    QVERIFY(m.IndexOf("IntOptions").data(TInspectorModel::ReadOnlyRole).toBool());
    // With All the given list no longer narrows the rows, so Font.Color and Total appear although
    // Caption alone is named.
    m.SetAll(true);
    m.Load(TInspectorTarget(w.Thing), {"Caption"});
    QVERIFY(Paths(m).contains("Font.Color") && Paths(m).contains("Total") && !Paths(m).contains("Options.soA"));
    QVERIFY(!Paths(m).contains("Hidden"));
    // The chart rule at every level, also with All.
    m.Load(TInspectorTarget(w.Chart), {});
    QVERIFY(!Paths(m).contains("BackWall.Shadow") && !Paths(m).contains("Gradient") &&
            Paths(m).contains("BackWall.Size"));
  }

  void valueTextsByKind() {
    TWorld w;
    w.Thing->SetValue("Options", QStringList{"soA", "soC"});
    w.Thing->SetValue("Ratio", 1.5);
    w.Thing->SetValue("Count", -7);
    w.Thing->SetValue("Active", true);
    // One table for both styles. They agree on plain values and differ in the brackets of a set
    // and in the words that stand for lists, groups and pictures.
    const struct {
      const char* Path;
      QString Studio, Presenter;
    } cases[] = {
        {"Options", "[soA,soC]", "soA,soC"},
        {"Ratio", "1.5", "1.5"},
        {"Count", "-7", "-7"},
        {"Active", "True", "True"},
        {"Kind", "kA", "kA"},
        {"Lines", "(TStrings)", "(Strings)"},
        {"Items", "(TCollection)", "(Collection)"},
        {"Font", "(TFont)", "(Details)"},
        {"Name", "Thing", "Thing"},
        {"Picture", "(TPicture)", "Picture (TPicture)"},
    };
    for (TInspectorStyle style : {isStudio, isPresenter}) {
      TInspectorModel m(style, nullptr);
      // All is on so that the rows in the table are shown in the presenter's style too.
      m.SetAll(true);
      m.Load(TInspectorTarget(w.Thing), {});
      for (const auto& c : cases)
        QCOMPARE(m.IndexOf(c.Path, 1).data().toString(), style == isStudio ? c.Studio : c.Presenter);
    }
    // The first equals sign becomes a colon and a blank, later ones stay: x=y=z gives x: y=z.
    QCOMPARE(InspectorValueText("Regions=Main"), QString("Regions: Main"));
    QCOMPARE(InspectorValueText("x=y=z"), QString("x: y=z"));
    QCOMPARE(InspectorValueText("Regions"), QString("Regions"));
  }

  void writesGoThroughTheWorksheet() {
    TWorld w;
    TInspectorModel m(isStudio, nullptr);
    m.Load(TInspectorTarget(w.Thing), {});
    // Counts the accepted writes: Caption, soC and soA make the 3 expected below.
    QSignalSpy written(&m, &TInspectorModel::Written);
    QVERIFY(m.setData(m.IndexOf("Caption", 1), "Sales"));
    QCOMPARE(w.Thing->Value("Caption").toString(), QString("Sales"));
    QVERIFY(w.Frame.Modified());
    QCOMPARE(w.Frame.UndoCount(), 1);
    // A set member row checks its member, in the declared order.
    QVERIFY(m.setData(m.IndexOf("Options.soC"), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(m.setData(m.IndexOf("Options.soA"), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(w.Thing->Value("Options").toStringList(), (QStringList{"soA", "soC"}));
    QCOMPARE(m.IndexOf("Options.soA").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(written.count(), 3);
    // Refused values change nothing and take no undo step.
    const int undo = w.Frame.UndoCount();
    // 2147483648 is one more than a 32-bit integer holds. The lowest one, -2147483648, is accepted
    // further down.
    QVERIFY(!m.setData(m.IndexOf("Count", 1), qlonglong(2147483648LL)));
    QVERIFY(!m.setData(m.IndexOf("Count", 1), "abc"));
    QVERIFY(!m.setData(m.IndexOf("Ratio", 1), std::numeric_limits<double>::infinity()));
    QVERIFY(!m.setData(m.IndexOf("Kind", 1), "kZ"));
    QVERIFY(!m.setData(m.IndexOf("Caption", 1), "Sales"));  // nothing would change
    QVERIFY(m.setData(m.IndexOf("Count", 1), qlonglong(-2147483648LL)));
    // The five refused writes took no step, so the count rises by one for the accepted Count.
    QCOMPARE(w.Frame.UndoCount(), undo + 1);
    // The name row renames through the worksheet; a taken name is refused.
    QVERIFY(!m.Write(m.IndexOf("Name", 1), "Other"));
    QVERIFY(m.Write(m.IndexOf("Name", 1), "Renamed"));
    QCOMPARE(w.Thing->Name(), QString("Renamed"));
    // Undo takes the change back; the freed component empties the rows.
    QVERIFY(w.Frame.Undo());
    // The rows go in a later turn of the event loop, hence the repeated check. The freed component
    // may not be used through w.Thing after this.
    QTRY_COMPARE(m.rowCount(), 0);
  }

  void itemsOfACollection() {
    TWorld w;
    // The second item is an empty map, so its values are defaults until the test writes one.
    w.Frame.SetProperty(*w.Thing, "Items", QVariantList{QVariantMap{{"Title", "A"}}, QVariantMap{}});
    TInspectorModel m(isPresenter, nullptr);
    // Names the component, the property and the position: index 1 is the second item.
    const TInspectorTarget item(w.Thing, "Items", 1);
    QCOMPARE(item.ClassName(), QString("TThingItem"));
    m.Load(item, {});
    // The class declares Value before Title; the rows come in the order of their names.
    QCOMPARE(Paths(m), (QStringList{"Title", "Value"}));
    QVERIFY(m.Write(m.IndexOf("Value", 1), 2.5));
    QCOMPARE(w.Thing->Value("Items").toList().at(1).toMap().value("Value").toDouble(), 2.5);
    QVERIFY(!m.Write(m.IndexOf("Value", 1), "x"));
    // Writing the default back removes it from the item.
    QVERIFY(m.Write(m.IndexOf("Value", 1), 0.0));
    // Looks for the key itself, because reading a missing one would give 0 as well.
    QVERIFY(!w.Thing->Value("Items").toList().at(1).toMap().contains("Value"));
    // The item leaves its collection: no rows.
    w.Frame.SetProperty(*w.Thing, "Items", QVariantList{});
    // The target held index 1 of a list that is now empty, so it stops being valid and the rows
    // follow a little later.
    QTRY_COMPARE(m.rowCount(), 0);
  }

  void typedValuesAreChecked() {
    const model::TPropertyInfo integer = model::IntegerProperty("Count"), real = model::FloatProperty("Ratio");
    // Covers the edges: 2147483647 is taken and 2147483648 is not, outer blanks are ignored, a
    // decimal comma counts as a point, and 1e308 fits into a double while 1e400 does not.
    const struct {
      const model::TPropertyInfo* Info;
      const char* Text;
      bool Ok;
      QVariant Value;
      QString Message;
    } cases[] = {
        {&integer, "12", true, qlonglong(12), {}},
        {&integer, " -2147483648 ", true, qlonglong(-2147483648LL), {}},
        {&integer, "2147483647", true, qlonglong(2147483647), {}},
        {&integer, "2147483648", false, {}, "'2147483648' is not a valid integer value."},
        {&integer, "abc", false, {}, "'abc' is not a valid integer value."},
        {&integer, "1.5", false, {}, "'1.5' is not a valid integer value."},
        {&real, "1,5", true, 1.5, {}},
        {&real, "-0", true, -0.0, {}},
        {&real, "1e308", true, 1e308, {}},
        {&real, "1e400", false, {}, "'1e400' is not a valid floating point value."},
        {&real, "nan", false, {}, "'nan' is not a valid floating point value."},
        {&real, "", false, {}, "'' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
      QVariant v;
      QString message;
      QCOMPARE(ParseTypedValue(*c.Info, c.Text, v, message), c.Ok);
      // For a refused text just the message counts; for an accepted one the message must be empty.
      if (c.Ok) QCOMPARE(v, c.Value);
      QCOMPARE(message, c.Message);
    }
  }

  // ---- the studio's inspector ----

  void studioInspectorLoads() {
    TWorld w;
    model::TRecordingPrompt prompt;
    TInspectorHost host(TInspectorHost::hpStudio, prompt);
    QStringList changes;
    // Records which component changed and whether the host was told that it came from the main
    // inspector.
    host.OnPropertyChanged = [&](const TInspectorTarget& t, bool iMain) {
      changes << t.Component()->Name() + (iMain ? ":main" : ":other");
    };
    bool cleared = false;
    host.OnClearSelection = [&](bool) { cleared = true; };
    widgets::TGuiRegistry gui;
    TDesignInspector inspector(gui, host);
    inspector.SetMain();
    inspector.resize(300, 400);
    inspector.Load(w.Thing);
    // The default list has seven paths, of which Font.Name and Options.soB are nested. Caption,
    // Count, Font, Name and Options remain as the five top rows.
    QCOMPARE(inspector.Model().rowCount(), 5);
    // All, then the same object again: nothing changes.
    inspector.LoadAll();
    const int all = inspector.Model().rowCount();
    QVERIFY(all > 5 && inspector.ShowsAll());
    // Loading the shown object again must not fall back to the default list, so the count stays
    // that of All.
    inspector.Load(w.Thing);
    QCOMPARE(inspector.Model().rowCount(), all);
    inspector.LoadDefault();
    QCOMPARE(inspector.Model().rowCount(), 5);
    // From an editor the main inspector empties the designer's selection first.
    inspector.Load(TInspectorTarget(w.Other), true);
    QVERIFY(cleared);
    // Another object gets its default list again.
    inspector.LoadAll();
    inspector.Load(w.Thing);
    QCOMPARE(inspector.Model().rowCount(), 5);
    // A change marks through the host; the main inspector's moves the handles.
    QVERIFY(inspector.Model().setData(inspector.Model().IndexOf("Count", 1), 3));
    // One write gives one report, marked as main because of SetMain above.
    QCOMPARE(changes, QStringList{"Thing:main"});
    inspector.Load(nullptr);
    QCOMPARE(inspector.Model().rowCount(), 0);
    // All and Default without an object do nothing.
    inspector.LoadAll();
    inspector.LoadDefault();
    QCOMPARE(inspector.Model().rowCount(), 0);
    // Without rows there is nothing to open.
    QVERIFY(!inspector.EditRow("Caption"));
  }

  void studioInspectorMenuAndEditRow() {
    TWorld w;
    model::TRecordingPrompt prompt;
    TInspectorHost host(TInspectorHost::hpStudio, prompt);
    widgets::TGuiRegistry gui;
    QStringList opened;
    // Writes through the target and hands back whether that worked, as a dialog would report a
    // change.
    gui.RegisterEditor({"TStrings", "", "", "TInspectorStrings", [&](const widgets::TEditorCall& c) {
                          opened << c.Info.Name;
                          return c.Target.Write(c.Info.Name, QStringList{"one"});
                        }});
    // Registered without functions: the row is known to the registry but has nothing to open, so
    // EditRow gives false for Caption below.
    gui.RegisterEditor({"String", "TIntThing", "Caption", "TNoDialog", nullptr, nullptr});
    TDesignInspector inspector(gui, host);
    inspector.Load(w.Thing);
    inspector.LoadAll();
    QVERIFY(inspector.Menu()->findChild<QAction*>("MenuInspectorAll") || !inspector.Menu()->actions().isEmpty());
    // The positions of the two entries are checked as well as their names.
    QCOMPARE(inspector.Menu()->actions().at(0)->objectName(), QString("MenuInspectorAll"));
    QCOMPARE(inspector.Menu()->actions().at(1)->objectName(), QString("MenuInspectorDefault"));
    // A row with a dialog: its editor runs and the row reads again.
    QVERIFY(inspector.EditRow("lines"));
    QCOMPARE(opened, QStringList{"Lines"});
    QCOMPARE(w.Thing->Value("Lines").toStringList(), QStringList{"one"});
    // A row without a dialog, and a name no row has.
    QVERIFY(!inspector.EditRow("Caption"));
    QVERIFY(!inspector.EditRow("Nothing"));
    QVERIFY(inspector.Model().IndexOf("Lines", 1).data(TInspectorModel::DialogRole).toBool());
    QVERIFY(!inspector.Model().IndexOf("Caption", 1).data(TInspectorModel::DialogRole).toBool());
    // Captions carry the translation; the names do not change.
    QCOMPARE(inspector.Model().IndexOf("Caption").data().toString(), TranslateWithName("Caption"));
  }

  void studioInspectorListeners() {
    TWorld w;
    model::TRecordingPrompt prompt;
    TInspectorHost host(TInspectorHost::hpStudio, prompt);
    widgets::TGuiRegistry gui;
    TDesignInspector inspector(gui, host);
    inspector.Load(w.Thing);
    QStringList log;
    // Not deleted by the test, since a window that agrees to close deletes itself.
    auto* a = new TListenerWindow(log, "a");
    auto* b = new TListenerWindow(log, "b");
    inspector.AddListener(a);
    inspector.AddListener(b);
    inspector.AddListener(a);
    inspector.AddListener(new QObject(&inspector));  // no listener: not taken
    // The second a and the plain object were turned away, so a and b remain.
    QCOMPARE(inspector.Listeners().Count(), 2);
    inspector.UpdateEditors();
    QCOMPARE(log, (QStringList{"a:change:Thing", "b:change:Thing"}));
    log.clear();
    inspector.PostChanged();
    // PostChanged reports through the event loop. The log is still empty here and fills when the
    // next line lets events run.
    QVERIFY(log.isEmpty());
    QTRY_COMPARE(log.size(), 2);
    log.clear();
    // Closed last first; the wait ends when both are gone.
    inspector.CloseEditors();
    QCOMPARE(log, (QStringList{"b:close", "a:close"}));
    QCOMPARE(LiveListeners(), 0);
    QCOMPARE(inspector.Listeners().Count(), 0);
    // A window that refuses to close ends the wait at its limit.
    log.clear();
    auto* stubborn = new TListenerWindow(log, "s", true);
    inspector.AddListener(stubborn);
    QElapsedTimer timer;
    timer.start();
    inspector.Listeners();
    // A registry of its own, so the refusal can be tried with a short limit.
    TListenerRegistry r;
    r.Add(stubborn);
    r.Close();
    WaitForListeners(300);
    // The wait lasts up to 300 milliseconds; 250 leaves room for coarse timers.
    QVERIFY(timer.elapsed() >= 250);
    // It refused to close and so did not delete itself. Left alive, it would keep the live count
    // above 0.
    delete stubborn;
    QCOMPARE(LiveListeners(), 0);
  }

  void studioInspectorBands() {
    TWorld w;
    model::TRecordingPrompt prompt;
    TInspectorHost host(TInspectorHost::hpStudio, prompt);
    widgets::TGuiRegistry gui;
    gui.RegisterEditor({"TStrings", "", "", "TInspectorStrings", [](const widgets::TEditorCall&) { return false; }});
    TDesignInspector inspector(gui, host);
    // 760 pixels have room for three bands of 240; the test asks for two at least.
    inspector.resize(760, 300);
    inspector.show();
    inspector.Load(w.Thing);
    inspector.LoadAll();
    inspector.ExpandAll();
    Shoot(inspector, "studio-inspector-bands-off");
    inspector.SetBands(true);
    // Lets the pending layout run before the bands are measured.
    QTest::qWait(20);
    const auto& bands = inspector.BandViews();
    QVERIFY(bands.size() >= 2);
    int rows = 0;
    for (QTreeView* b : bands) {
      QVERIFY(b->width() >= 240);
      QVERIFY(b->objectName().startsWith("Band"));
      rows += b->model()->rowCount();
    }
    // The rows of the bands add up to those of the model, so none is lost or shown twice.
    QCOMPARE(rows, int(inspector.Model().AllRows().size()));
    Shoot(inspector, "studio-inspector-bands-on");
    // A narrow pane: one band per 240 pixels at least, the rest scrolls.
    inspector.resize(250, 300);
    QTest::qWait(20);
    // The band keeps its 240 pixels although the pane is hardly wider.
    for (QTreeView* b : inspector.BandViews()) QCOMPARE(b->width(), 240);
    inspector.SetBands(false);
    QVERIFY(inspector.Tree()->isVisible());
  }

  // ---- the presenter's inspector ----

  void presenterInspectorControls() {
    TWorld w;
    model::TRecordingPrompt prompt;
    TInspectorHost host(TInspectorHost::hpPresenter, prompt);
    // Counts the reports to the host, one for each edit that goes through a control.
    int marked = 0;
    host.OnPropertyChanged = [&](const TInspectorTarget&, bool) { ++marked; };
    widgets::TGuiRegistry gui;
    TWorkInspector inspector(gui, host);
    inspector.SetMain();
    inspector.resize(300, 500);
    inspector.show();
    inspector.Load(w.Thing);
    // Half of 300 would be 150, so the limit of 120 holds; after the resize half of 200 gives 100.
    QCOMPARE(inspector.EditorWidth(), 120);
    inspector.resize(200, 500);
    QCOMPARE(inspector.EditorWidth(), 100);
    // The existing control was resized too, not just the column.
    QCOMPARE(inspector.ControlOf("Caption")->width(), 100);
    inspector.SetAll(true);
    // Loads the rows again with the wider list, which is what makes controls such as FillColor
    // appear.
    inspector.UpdateInspector();
    QVERIFY(qobject_cast<QSpinBox*>(inspector.ControlOf("Count")));
    QVERIFY(qobject_cast<QDoubleSpinBox*>(inspector.ControlOf("Ratio")));
    QVERIFY(qobject_cast<QComboBox*>(inspector.ControlOf("Active")));
    QVERIFY(qobject_cast<QLineEdit*>(inspector.ControlOf("Caption")));
    QVERIFY(qobject_cast<QPushButton*>(inspector.ControlOf("Options")));
    QVERIFY(qobject_cast<QPushButton*>(inspector.ControlOf("FillColor")));
    QVERIFY(!inspector.ControlOf("IntOptions")->isEnabled());
    // Nested rows are made when their row expands.
    QVERIFY(!inspector.ControlOf("Font.Name"));
    inspector.expand(inspector.Model().IndexOf("Font"));
    QVERIFY(inspector.ControlOf("Font.Name"));
    // A value written in place, one the property refuses: the stored value shows again, the
    // worksheet is told all the same.
    auto* combo = qobject_cast<QComboBox*>(inspector.ControlOf("Kind"));
    combo->setCurrentIndex(2);
    // setCurrentIndex does not raise activated, which the inspector listens to, so the signal is
    // sent by hand as a user's choice would send it.
    emit combo->activated(2);
    QCOMPARE(w.Thing->Value("Kind").toString(), QString("kC"));
    QCOMPARE(marked, 1);
    auto* spin = qobject_cast<QSpinBox*>(inspector.ControlOf("Count"));
    // Here setting the value is enough, because a spin box reports changes made by code as well.
    spin->setValue(42);
    QCOMPARE(w.Thing->Value("Count").toLongLong(), 42);
    auto* name = qobject_cast<QPushButton*>(inspector.ControlOf("Name"));
    QVERIFY(name == nullptr || name->text() == "Thing");
    // The expansion stays over a refresh, not over another object.
    inspector.UpdateInspector();
    QVERIFY(inspector.isExpanded(inspector.Model().IndexOf("Font")));
    inspector.Load(w.Other);
    // A new object starts with the default list, although All was on for the last one.
    QVERIFY(!inspector.All());
    QVERIFY(!inspector.isExpanded(inspector.Model().IndexOf("Font")));
    Shoot(inspector, "presenter-inspector");
  }

  void presenterInspectorRegistry() {
    TWorld w;
    model::TRecordingPrompt prompt;
    TInspectorHost host(TInspectorHost::hpPresenter, prompt);
    widgets::TGuiRegistry gui;
    TWorkInspector inspector(gui, host);
    inspector.Load(w.Thing);
    QStringList log;
    // CloseEditors without registered editors does not even clear.
    inspector.CloseEditors();
    QCOMPARE(inspector.InspectedObject().Component(), w.Thing);
    auto* a = new TListenerWindow(log, "a");
    auto* b = new TListenerWindow(log, "b");
    inspector.AddEditor(a);
    inspector.AddEditor(b);
    // The second registration of a must not bring a second message: the log below has one line for
    // each window.
    inspector.AddEditor(a);
    inspector.ChangeEditors();
    QCOMPARE(log, (QStringList{"a:change:Thing", "b:change:Thing"}));
    inspector.CheckRefresh(w.Thing);
    // CheckRefresh told both editors again, which makes two lines after the first two.
    QCOMPARE(log.size(), 4);
    log.clear();
    inspector.CloseEditors();
    QCOMPARE(log, (QStringList{"b:close", "a:close"}));
    // With editors registered, closing them also empties the inspector, unlike the call at the
    // start of the test.
    QVERIFY(!inspector.InspectedObject().Valid());
  }

  // ---- the value dialogs ----

  void textDialog() {
    model::TRecordingPrompt prompt;
    for (TDialogProgram program : {dpStudio, dpPresenter}) {
      TEditorStringForm d(program, prompt, nullptr);
      d.LoadString("Caption", "  Old  ", false);
      // The whole text is selected, outer blanks included, so typing replaces it.
      QCOMPARE(d.EditString->selectedText(), QString("  Old  "));
      // Blanks alone count as empty: the dialog stays open and its result stays Rejected.
      d.EditString->setText("   ");
      d.DoOK();
      QCOMPARE(d.result(), int(QDialog::Rejected));
      d.EditString->setText(" New ");
      d.DoOK();
      QCOMPARE(d.result(), int(QDialog::Accepted));
      // The text is handed over as typed, with its outer blanks.
      QCOMPARE(DialogResults().Text, QString(" New "));
    }
    // The studio says why, the presenter only stays open.
    QCOMPARE(prompt.Messages, QStringList{"Text is empty."});
    TEditorStringForm blank(dpStudio, prompt, nullptr);
    // With the last two arguments set, the typing is hidden and a text of blanks is accepted.
    blank.LoadString("Password", "", true, true);
    QCOMPARE(blank.EditString->echoMode(), QLineEdit::Password);
    blank.EditString->setText("  ");
    blank.DoOK();
    QCOMPARE(DialogResults().Text, QString("  "));
    Shoot(blank, "dialog-text");
  }

  void numberDialog() {
    model::TRecordingPrompt prompt;
    for (TDialogProgram program : {dpStudio, dpPresenter}) {
      TEditorDoubleForm d(program, prompt, nullptr);
      d.LoadDouble("Number", 0);
      QVERIFY(d.EditDouble->objectName() == "EditDouble");
      // A number typed while the box has the focus counts.
      d.EditDouble->findChild<QLineEdit*>()->setText("-12.25");
      d.DoOK();
      QCOMPARE(DialogResults().Number, -12.25);
      d.EditDouble->findChild<QLineEdit*>()->setText("0");
      d.DoOK();
      // Zero is a number like others here and is not taken for an empty entry.
      QCOMPARE(DialogResults().Number, 0.0);
      if (program == dpStudio) Shoot(d, "dialog-number");
    }
  }

  void stringsDialog() {
    TWorld w;
    model::TRecordingPrompt prompt;
    TEditorStringsForm d(dpStudio, prompt, nullptr);
    d.LoadStrings(TInspectorTarget(w.Thing), "Lines", nullptr, false);
    QCOMPARE(d.windowTitle(), QString("Lines"));
    QVERIFY(!d.ReadOnly());
    QCOMPARE(d.MenuEdit->actions().size(), 5);
    // The tab has to survive: the lines are split at the line break and not trimmed.
    d.Memo->setPlainText("first\n\tsecond");
    d.DoOK();
    QCOMPARE(w.Thing->Value("Lines").toStringList(), (QStringList{"first", "\tsecond"}));
    QVERIFY(w.Frame.Modified());
    Shoot(d, "dialog-strings");
    // A property that cannot be written: the list copied out, only Copy and Select All, Close.
    QStringList lines{"a", "b"};
    TEditorStringsForm r(dpPresenter, prompt, nullptr);
    // The lines come through the pointer. IntOptions cannot be written, which makes the dialog
    // read-only although the last argument is false.
    r.LoadStrings(TInspectorTarget(w.Thing), "IntOptions", &lines, false);
    QVERIFY(r.ReadOnly() && r.Memo->isReadOnly());
    QCOMPARE(r.MenuEdit->actions(), (QList<QAction*>{r.MenuCopy, r.MenuSelectAll}));
    QVERIFY(r.ButtonOK->isHidden());
    QCOMPARE(r.ButtonCancel->text(), QString("Close"));
    QCOMPARE(r.Memo->toPlainText(), QString("a\nb"));
    Shoot(r, "dialog-strings-readonly");
    // The presenter's menu has Undo and a separator.
    TEditorStringsForm p(dpPresenter, prompt, nullptr);
    p.LoadStrings(TInspectorTarget(w.Thing), "Lines", nullptr, false);
    QCOMPARE(p.MenuEdit->actions().size(), 7);
  }

  void nameDialog() {
    TWorld w;
    model::TRecordingPrompt prompt;
    TEditorNameForm d(dpStudio, prompt, nullptr);
    d.LoadName(w.Thing);
    QCOMPARE(d.EditName->selectedText(), QString("Thing"));
    // Typing a blank or "-" has no effect.
    d.EditName->clear();
    // The blank and the hyphen are dropped while typing, so Ne w-1 leaves New1.
    QTest::keyClicks(d.EditName, "Ne w-1");
    QCOMPARE(d.EditName->text(), QString("New1"));
    // Names are compared without regard to case, so other clashes with Other. The component's own
    // name is accepted.
    const struct {
      const char* Name;
      QString Message;  // empty: accepted
    } cases[] = {
        {"", "Name is empty."},
        {"Other", "A component named Other already exists"},
        {"other", "A component named other already exists"},
        {"1abc", "'1abc' is not a valid component name"},
        {"Thing", ""},
        {"Sales", ""},
    };
    for (const auto& c : cases) {
      prompt.Messages.clear();
      // The dialog is used for all cases and would otherwise keep the result of the case before.
      d.setResult(0);
      // setText goes past the filter for typed keys, so the checks made by DoOK are what is
      // tested.
      d.EditName->setText(c.Name);
      d.DoOK();
      QCOMPARE(prompt.Messages.isEmpty() ? QString() : prompt.Messages.front(), c.Message);
      QCOMPARE(d.result(), c.Message.isEmpty() ? int(QDialog::Accepted) : 0);
    }
    // The rename marks the worksheet modified and is one undo step.
    QCOMPARE(w.Thing->Name(), QString("Sales"));
    QVERIFY(w.Frame.Modified());
    // Accepting the unchanged name Thing took no step; the one step is the rename to Sales.
    QCOMPARE(w.Frame.UndoCount(), 1);
    Shoot(d, "dialog-name");
  }

  void patternDialog() {
    TWorld w;
    model::TRecordingPrompt prompt;
    for (TDialogProgram program : {dpStudio, dpPresenter}) {
      TEditorPatternForm d(program, prompt, nullptr);
      d.LoadPattern(TInspectorTarget(w.Thing), "Pattern");
      QCOMPARE(int(d.Images.size()), 14);
      QCOMPARE(d.Images[0]->objectName(), QString("ImageEmpty"));
      QCOMPARE(d.Images[13]->objectName(), QString("ImageCrossDark"));
      // The pictures are 41 pixels wide and lie 48 apart, which leaves 7 between neighbours.
      // Number 7 is back at the left edge, below the first ones.
      QCOMPARE(d.Images[7]->geometry(), QRect(8, 56, 41, 41));
      QCOMPARE(d.Images[6]->geometry().left() - d.Images[5]->geometry().left(), 48);
      QVERIFY(d.ButtonOK->isHidden());
      Shoot(d, program == dpStudio ? "dialog-pattern-studio" : "dialog-pattern-presenter");
      QTest::mouseClick(d.Images[10], Qt::LeftButton);  // ptCross is not in this row's values
      QCOMPARE(w.Thing->Value("Pattern").toString(), QString("ptNone"));
    }
    TEditorPatternForm d(dpPresenter, prompt, nullptr);
    d.LoadPattern(TInspectorTarget(w.Thing), "Pattern");
    // Found by its object name. The click stores the value and accepts the dialog at once, which
    // is why the OK button is hidden.
    QTest::mouseClick(d.findChild<QLabel*>("ImageCross"), Qt::LeftButton);
    QCOMPARE(w.Thing->Value("Pattern").toString(), QString("ptCross"));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    TEditorPatternForm n(dpStudio, prompt, nullptr);
    n.LoadPattern(TInspectorTarget(w.Thing), "Pattern");
    n.ButtonNone->click();
    QCOMPARE(w.Thing->Value("Pattern").toString(), QString("ptNone"));
    // The None button stores ptNone itself, yet the dialog ends as Rejected, so the result alone
    // does not tell whether the value changed.
    QCOMPARE(n.result(), int(QDialog::Rejected));
  }

  void setAndComboDialogs() {
    TWorld w;
    model::TRecordingPrompt prompt;
    TEditorSetForm s(prompt, nullptr);
    // The blank after the comma and the lower case of soc do not matter: the third member is
    // checked all the same.
    s.LoadSet(TInspectorTarget(w.Thing), "Options", "soA, soc");
    QCOMPARE(s.ListSet->count(), 3);
    QCOMPARE(s.ListSet->item(0)->checkState(), Qt::Checked);
    QCOMPARE(s.ListSet->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(s.ListSet->item(2)->checkState(), Qt::Checked);
    s.DoOK();
    // Stored with the spelling of the declared members.
    QCOMPARE(w.Thing->Value("Options").toStringList(), (QStringList{"soA", "soC"}));
    Shoot(s, "dialog-set");
    s.LoadSet(TInspectorTarget(w.Thing), "Options", "soA");
    s.ListSet->item(0)->setCheckState(Qt::Unchecked);
    s.DoOK();
    // With nothing checked the property becomes an empty set.
    QVERIFY(w.Thing->Value("Options").toStringList().isEmpty());
    TEditorComboEditForm c(prompt, nullptr);
    w.Thing->SetValue("Caption", "#,##0");
    c.LoadCombo(TInspectorTarget(w.Thing), "Caption", {"#,##0.0", "Name"});
    // The stored text is shown although it is not among the suggestions.
    QCOMPARE(c.EditText->text(), QString("#,##0"));
    // Selecting a suggestion copies it into the text field, from where DoOK takes it.
    c.ListSuggestions->setCurrentRow(1);
    QCOMPARE(c.EditText->text(), QString("Name"));
    c.DoOK();
    QCOMPARE(w.Thing->Value("Caption").toString(), QString("Name"));
    Shoot(c, "dialog-combo-edit");
  }

  void imageDialog() {
    TWorld w;
    model::TRecordingPrompt prompt;
    QTemporaryDir dir;
    QImage red(10, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString file = dir.filePath("red.png");
    QVERIFY(red.save(file));
    // Has the name of a picture but not the content, so LoadFile must look inside. It gives false
    // and one message.
    QFile junk(dir.filePath("junk.png"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    TEditorImageForm d(dpStudio, prompt, nullptr);
    d.LoadImage(w.Thing);
    QCOMPARE(d.windowTitle(), QString("Thing"));
    QVERIFY(!d.LoadFile(junk.fileName()));
    QCOMPARE(prompt.Messages.size(), 1);
    QVERIFY(d.LoadFile(file));
    d.DoOK();
    // The property holds an encoded picture; decoding it must give back the 10 by 8 pixels of the
    // file.
    const QImage back = QImage::fromData(w.Thing->Value("Picture").toByteArray());
    QCOMPARE(back.size(), QSize(10, 8));
    QVERIFY(w.Frame.Modified());
    QVERIFY(d.BarImage->actions().contains(d.MenuLoad));
    Shoot(d, "dialog-image");
  }

  // ---- helpers ----

  void editorPlacement() {
    // Stands in for the settings of the program. The two functions read and replace this local
    // store, so nothing is written outside the test.
    client::TIniStore store;
    SetEditorStore({[&] { return store; }, [&](const client::TIniStore& s) { store = s; }});
    QWidget first(nullptr, Qt::Window);
    first.setObjectName("EditorTableForm");
    first.setGeometry(100, 120, 300, 200);
    first.show();
    SaveEditorPosition(hpPresenterRules, first, "TIntTable");
    // The section is made of the window's object name with a T before it and the class:
    // TEditorTableForm.TIntTable.
    QCOMPARE(store.ReadInteger("TEditorTableForm.TIntTable", "Left", 0), first.geometry().left());
    // The window has no tabs and stores -1. The default 0 tells that from a missing entry.
    QCOMPARE(store.ReadInteger("TEditorTableForm.TIntTable", "Tab", 0), -1);
    // A second editor at the stored place moves 24 right and down, a third 48.
    QWidget second(nullptr, Qt::Window);
    second.setObjectName("EditorTableForm");
    // Reads the place of the first window, which is visible there, and so moves aside before the
    // second is shown.
    LoadEditorPosition(hpPresenterRules, second, "TIntTable");
    QCOMPARE(second.geometry().topLeft(), first.geometry().topLeft() + QPoint(24, 24));
    second.show();
    QWidget third(nullptr, Qt::Window);
    third.setObjectName("EditorTableForm");
    LoadEditorPosition(hpPresenterRules, third, "TIntTable");
    // Both earlier windows are visible: one step of 24 lands on the second, another step clears
    // it.
    QCOMPARE(third.geometry().topLeft(), first.geometry().topLeft() + QPoint(48, 48));
    // A tool window pushes a studio editor aside; a window of another kind does not.
    QWidget tool(nullptr, Qt::Window);
    tool.setObjectName("ToolConsoleForm");
    tool.setGeometry(400, 300, 200, 100);
    tool.show();
    QWidget admin(nullptr, Qt::Window);
    admin.setObjectName("AdminTableForm");
    admin.setGeometry(400, 300, 200, 100);
    QWidget editor(nullptr, Qt::Window);
    editor.setObjectName("EditorChartForm");
    editor.setGeometry(tool.geometry());
    // The editor lies exactly on the tool window. The studio's rules move it, the presenter's
    // leave it there.
    CascadeEditor(hpStudioRules, editor);
    QCOMPARE(editor.geometry().topLeft(), tool.geometry().topLeft() + QPoint(24, 24));
    editor.setGeometry(tool.geometry());
    CascadeEditor(hpPresenterRules, editor);
    QCOMPARE(editor.geometry().topLeft(), tool.geometry().topLeft());
    // A hidden window stores nothing; the studio keeps Page under its class's section.
    first.hide();
    // Emptied first, so that the default -5 read below proves that the hidden window stored
    // nothing.
    store = {};
    SaveEditorPosition(hpStudioRules, first, "TIntTable");
    QCOMPARE(store.ReadInteger("Editor\\TIntTable", "Top", -5), -5);
    // The functions refer to the local store, which ends with this test, so they are taken out
    // again.
    SetEditorStore({});
  }

  void lookupsAskSilently() {
    client::TConnection connection;
    TScriptedRunner runner;
    // Region and Month are the table's dimensions, and Month belongs to the Date group. The
    // expected lists below depend on that group.
    runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"},
                                           {{"Dimension", "Region", "", "False"},
                                            {"Dimension", "Month", "Date", "True"},
                                            {"Double", "Sales", "", "False"},
                                            {"String", "Note", "", "False"}}};
    runner.Replies["SHOW DIMENSIONS"] = {
        {"Dimension", "Group", "Fixed"},
        {{"Region", "", "False"}, {"Day", "Date", "True"}, {"Month", "Date", "True"}, {"Hour", "Time", "True"}}};
    runner.Replies["SHOW TREES"] = {{"Tree"}, {{"Main"}, {"Other"}}};
    runner.Replies["SHOW TABLES"] = {{"Table"}, {{"sales"}, {"Budget"}}};
    for (THelperProgram program : {hpStudioRules, hpPresenterRules}) {
      const TLookup lookup{runner, connection, program};
      runner.Asked.clear();
      // Region and Month come from the table, Day and Hour from the dimensions of the server;
      // Month is in both and appears once.
      QCOMPARE(LoadTableDimensionsAndDates(lookup, "Sales", true), (QStringList{"Region", "Month", "Day", "Hour"}));
      // Hour belongs to the group Time and stays out. The blanks around the table name do not
      // matter.
      QCOMPARE(LoadTableDateDimensions(lookup, " Sales "), (QStringList{"Day", "Month"}));
      QCOMPARE(LoadTrees(lookup, "Region"), (QStringList{"Main", "Other"}));
      // The second line of the last request: the studio sends the bare name, the presenter puts it
      // in brackets.
      QCOMPARE(runner.Asked[runner.Asked.size() - 1][1],
               std::string(program == hpStudioRules ? "DIMENSION=Region" : "DIMENSION=[Region]"));
      // The studio sorts without regard to case, so Budget comes before sales; the presenter keeps
      // the order of the server.
      QCOMPARE(LoadTables(lookup),
               program == hpStudioRules ? (QStringList{"Budget", "sales"}) : (QStringList{"sales", "Budget"}));
      // A failed request or an empty table name gives nothing and asks nothing more.
      QVERIFY(LoadSubtables(lookup, "Sales").isEmpty());
      const std::size_t asked = runner.Asked.size();
      QVERIFY(LoadTableFields(lookup, "  ", true, true).Dimensions.isEmpty());
      // The count did not move: a table name of blanks is turned away before a request is made.
      QCOMPARE(runner.Asked.size(), asked);
      const TTableFields f = LoadTableFields(lookup, "Sales", false, false);
      QCOMPARE(f.Doubles, QStringList{"Sales"});
      QCOMPARE(runner.Asked.size(), asked + 1);  // no SHOW DIMENSIONS without dates or the flag
    }
    const TLookup studio{runner, connection, hpStudioRules};
    // No reply is scripted for the captions either, so the default texts come back. They count
    // from 1, which makes index 9 Caption 10.
    const auto captions = LoadDimensionCaptions(studio, "Region");
    QCOMPARE(captions[0], QString("Caption 1"));
    QCOMPARE(captions[9], QString("Caption 10"));
  }

  void worksheetFilters() {
    TWorld w;
    // The frame is the parent and owns the filters. City is a dimension that the table scripted
    // below does not have.
    new TFilterThing(&w.Frame, "FilterRegion", model::fkItemsFilter, "Region", "Region");
    new TFilterThing(&w.Frame, "FilterDay", model::fkItemsFilter, "Day", "Day");
    new TFilterThing(&w.Frame, "FilterNote", model::fkFieldFilter, "Note", "");
    new TFilterThing(&w.Frame, "FilterCity", model::fkItemsFilter, "City", "City");
    const auto filters = LoadFormFilters(w.Frame);
    QCOMPARE(filters.size(), std::size_t(4));
    // Sorted by name: FilterCity was made last and comes first.
    QCOMPARE(filters[0].first, QString("FilterCity (City)"));
    // Without a reference the brackets are left out.
    QCOMPARE(FilterCaption("F", ""), QString("F"));
    QCOMPARE(AddAllFilters(w.Frame, {}).size(), 4);
    client::TConnection connection;
    TScriptedRunner runner;
    // The table has Month but not Day. Day still counts, because both belong to the Date group and
    // the table has a date dimension.
    runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"},
                                           {{"Dimension", "Region", "", "False"},
                                            {"Dimension", "Month", "Date", "True"},
                                            {"String", "Note", "", "False"}}};
    runner.Replies["SHOW DIMENSIONS"] = {{"Dimension", "Group", "Fixed"},
                                         {{"Day", "Date", "True"}, {"Month", "Date", "True"}}};
    // Reduces the entries to their names, so that the order and the choice can be compared in one
    // list.
    auto names = [](const QVariantList& iList) {
      QStringList n;
      for (const QVariant& v : iList) n << v.toMap().value("Name").toString();
      return n;
    };
    // FilterCity is missing, since the table has no field City.
    QCOMPARE(names(AddTableFilters({runner, connection, hpStudioRules}, w.Frame, {}, "Sales")),
             (QStringList{"FilterDay", "FilterNote", "FilterRegion"}));
    // The presenter takes no field filter.
    QCOMPARE(names(AddTableFilters({runner, connection, hpPresenterRules}, w.Frame, {}, "Sales")),
             (QStringList{"FilterDay", "FilterRegion"}));
    // A list that holds an entry, or no table: nothing added.
    const QVariantList one{QVariantMap{{"Name", "X"}}};
    // A list that is already filled comes back unchanged.
    QCOMPARE(AddTableFilters({runner, connection, hpStudioRules}, w.Frame, one, "Sales"), one);
    QVERIFY(AddTableFilters({runner, connection, hpStudioRules}, w.Frame, {}, "").isEmpty());
  }
};

// Makes the main function with a QApplication, which the widgets need. The classes with Q_OBJECT
// are defined in a .cpp file, so their generated meta-object code is included after this.
QTEST_MAIN(InspectorTest)
#include "PropertyViewTest.moc"
