// The button of both programs and the click actions: every action against stand-ins of the
// later kinds (tables of cases), what a press and a tap do, the faces, the drops, and the
// button's worksheet text.
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "Button/Button.h"
#include "Button/ButtonActions.h"
#include "Doubles.h"
#include "Image/Image.h"
#include "ScriptedServer.h"
#include "Shots.h"
#include "TestKinds.h"
#include "zelq/model/ComponentTexts.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/pickers/ModelPickers.h"

using namespace zelq;
using components::TActionHost;
using pickers::testing::TDouble;
using pickers::testing::TScriptedServer;

namespace {

// A host that writes down what the actions ask of the program and answers modal dialogs with
// Cancel unless a test says otherwise.
class TTestHost : public TActionHost {
public:
  // iLog is kept as a reference and is normally the same list the doubles of World write into, so
  // calls on the host and calls on components end up in one sequence. The list must outlive the
  // host.
  TTestHost(widgets::TProgram iProgram, QStringList& iLog, QObject* iParent)
      : TActionHost(iProgram, iParent), FLog(iLog) {}
  // Reads the field anew on each call, so a test can turn a live host from desktop to phone and
  // back, as facesAndPresses does.
  bool Phone() const override { return PhoneForm; }
  pickers::TPickerContext Pickers() const override {
    // The picker product follows the program given to the constructor. Runner, Connection and
    // Prompt stay null until a test sets them, so a test whose action opens a picker or asks the
    // server sets all three before running it.
    return {Runner, Connection, Prompt, Program() == widgets::prStudio ? pickers::dpStudio : pickers::dpPresenter};
  }
  QWidget* DialogParent() const override { return nullptr; }
  // Nothing is shown and no event loop runs: the dialog's object name is logged and the result
  // comes from Answer at once. With an empty Answer the result is Rejected, so the action goes on
  // as after a Cancel.
  int ShowModal(QDialog& iDialog) override {
    FLog << "Modal(" + iDialog.objectName() + ")";
    return Answer ? Answer(iDialog) : QDialog::Rejected;
  }
  // Logs under another prefix than ShowModal, which lets a case tell a phone dialog from a modal
  // one. The dialog is only stored here; RunCases deletes it after the action.
  void ShowLater(QDialog* iDialog) override {
    FLog << "Later(" + iDialog->objectName() + ")";
    Later.push_back(iDialog);
  }
  bool OpenWorksheet(const QString& iFile) override {
    FLog << "Open(" + iFile + ")";
    return true;
  }
  // The return value is the test's AllClose. False plays a user who refuses to close a worksheet,
  // and the exclusive open must then stop before it reaches OpenWorksheet.
  bool CloseAllWorksheets() override {
    FLog << "CloseAll";
    return AllClose;
  }
  void CloseWorksheet() override { FLog << "Close"; }
  void ExitProgram() override { FLog << "Exit"; }
  void Refresh() override { FLog << "Refresh"; }
  // The frame's name goes into the log so that a case also proves which worksheet the action
  // reached, not merely that a settings dialog was asked for.
  void OpenSettingsDialog(model::TFrame& iFrame, bool iLoad) override {
    FLog << QString(iLoad ? "LoadSettings(" : "SaveSettings(") + iFrame.Name() + ")";
  }
  void PrintWorksheet(model::TFrame& iFrame) override { FLog << "PrintWorksheet(" + iFrame.Name() + ")"; }
  void RunCalculationWindow(const QString& iName) override { FLog << "RunCalculation(" + iName + ")"; }
  void RunScriptWindow(const QString& iName) override { FLog << "RunScript(" + iName + ")"; }

  bool PhoneForm = false;
  bool AllClose = true;
  client::IRequestRunner* Runner = nullptr;
  client::TConnection* Connection = nullptr;
  model::IUserPrompt* Prompt = nullptr;
  // Gets the dialog while it still exists and returns the dialog code that the action will see.
  // Left empty in the case tables.
  std::function<int(QDialog&)> Answer;
  // Guarded pointers: a dialog destroyed elsewhere becomes null here, and deleting null does
  // nothing, so the clean-up in RunCases cannot delete one twice.
  std::vector<QPointer<QDialog>> Later;

private:
  QStringList& FLog;
};

// One row of a case table. Expected is the complete log in order, followed by the prompt's
// messages, so an extra call fails a row just as a missing one does.
struct TActionCase {
  const char* Action;
  const char* Parameter1;
  const char* Parameter2;
  QStringList Expected;
};

// The empty log: the action must neither call the host or a component nor show a message.
const QStringList kNothing;

}  // namespace

// QtTest runs initTestCase first and then the other private slots in the order they are declared.
// The server script, connection, runner and prompt are shared by the slots, while worksheets,
// hosts and logs are built anew in each, so whatever is left in the shared members has to be
// cleared before it is compared.
class ButtonTest : public QObject {
  Q_OBJECT
  TScriptedServer FServer;
  // Empty until initTestCase takes it from FServer; the hosts get a pointer to this member, not a
  // copy.
  client::TConnection FConnection;
  client::TPlainRunner FRunner;
  // Collects messages across cases, which is why RunCases empties it before every action.
  model::TRecordingPrompt FPrompt;

  // A worksheet of stand-ins, all writing into iLog; its button Button1.
  std::unique_ptr<model::TFrame> World(widgets::TProgram iProgram, QStringList& iLog) {
    // The program picks the registry, the class names and the component names alike: the studio's
    // TableView1 has its counterpart in the presenter's Table1, and Map1 is a TIntMap in one and a
    // TIntMapChart in the other.
    const bool studio = iProgram == widgets::prStudio;
    auto frame = studio ? testkinds::Studio().NewFrame() : testkinds::Presenter().NewFrame();
    // This name turns up in the expected logs, for example PrintWorksheet(Frame_Buttons), so the
    // two must change together.
    frame->SetName("Frame_Buttons");
    const model::TComponentClass& button =
        *(studio ? testkinds::Studio().Registry() : testkinds::Presenter().Registry()).Find("TIntButton");
    // The button is created through its registered class, so it is the real component; the
    // components it acts on are doubles.
    button.Create(button, frame.get())->SetName("Button1");
    const std::vector<std::pair<const char*, const char*>> studioDoubles{
        {"TIntTableView", "TableView1"}, {"TIntChartView", "Chart1"},  {"TIntSparkView", "Spark1"},
        {"TIntTree", "Tree1"},           {"TIntMultiChart", "Multi1"}, {"TIntMap", "Map1"},
        {"TIntImage", "Image1"},         {"TIntScript", "Script1"},    {"TIntLabel", "Label1"}},
        presenterDoubles{{"TIntTable", "Table1"}, {"TIntChart", "Chart1"},  {"TIntSpark", "Spark1"},
                         {"TIntTree", "Tree1"},   {"TIntMapChart", "Map1"}, {"TIntValue", "Value1"},
                         {"TIntLabel", "Label1"}};
    // Each double is created with the frame as its parent and nothing else here keeps it. Its Log
    // points at the caller's list, so callers declare the list before the frame and it is
    // destroyed after it.
    for (const auto& [cls, name] : studio ? studioDoubles : presenterDoubles)
      (new TDouble(cls, name, frame.get()))->Log = &iLog;
    // One filter of each kind, because baFilter treats its value differently by kind. Filter1's
    // reference Region is the dimension that the scripted SHOW ITEM answers are written for.
    const struct {
      const char* Name;
      model::TFilterKind Kind;
      const char* Class;
      const char* Reference;
    } filters[] = {{"Filter1", model::fkItemsFilter, "TIntItemsFilter", "Region"},
                   {"Filter2", model::fkTreeFilter, "TIntTreeFilter", "Region=Regions"},
                   {"Filter3", model::fkFieldFilter, "TIntFieldFilter", "Amount"},
                   {"Filter4", model::fkAttributesFilter, "TIntAttributesFilter", "Region"}};
    for (const auto& f : filters) {
      auto* d = new TDouble(f.Class, f.Name, frame.get());
      // Kind is set on the double itself, beside the class name, and must match it for the filter
      // cases to mean anything.
      d->Kind = f.Kind;
      d->SetValue("Reference", f.Reference);
      d->Log = &iLog;
    }
    // A table view that offers nothing.
    pickers::testing::Plain(studio ? "TIntTableView" : "TIntTable", "Bare1", frame.get());
    return frame;
  }

  // Every row gets its own worksheet, host and log, so no row can see what an earlier one changed.
  // iPhone selects the form factor for the whole table. A failing row returns from this helper
  // only: the remaining rows are skipped, but the calling test slot carries on with its next
  // statement.
  void RunCases(widgets::TProgram iProgram, const std::vector<TActionCase>& iCases, bool iPhone = false) {
    for (const TActionCase& c : iCases) {
      // Declared ahead of the frame and the host because both write into it; locals are destroyed
      // in reverse order, so the list goes last.
      QStringList log;
      auto frame = World(iProgram, log);
      TTestHost host(iProgram, log, nullptr);
      host.PhoneForm = iPhone;
      host.Runner = &FRunner;
      host.Connection = &FConnection;
      host.Prompt = &FPrompt;
      // The server and the prompt are shared between rows, so their records are emptied just
      // before the action.
      FServer.Forget();
      FPrompt.Messages.clear();
      components::RunButtonAction(host, *frame->FindComponent("Button1"), c.Action, c.Parameter1, c.Parameter2);
      for (const QPointer<QDialog>& d : host.Later) delete d.data();
      // Messages are appended after the host and component calls, so a row does not check whether
      // a message came before or after a logged call.
      QStringList got = log;
      for (const QString& m : FPrompt.Messages) got << "Message(" + m + ")";
      // The failure text names the action with both parameters and shows what was really logged,
      // since the rows have no names of their own.
      QVERIFY2(got == c.Expected,
               qPrintable(QString("%1(%2, %3): %4").arg(c.Action, c.Parameter1, c.Parameter2, got.join(" | "))));
    }
  }

private slots:
  void initTestCase() {
    // The C locale keeps number texts independent of the machine the tests run on; componentTexts
    // changes it for a while and sets it back.
    QLocale::setDefault(QLocale::c());
    // An answer is a list of field names followed by its records. These three cover a found item,
    // which turns FR into FR=France, an answer without records (XX), and one without the Caption1
    // field (NC); the last two leave the bare name.
    FServer.On({"SHOW ITEM", "DIMENSION=Region", "ITEM=FR"}, {{"Item", "Caption1"}, {{"FR", "France"}}});
    FServer.On({"SHOW ITEM", "DIMENSION=Region", "ITEM=XX"}, {{"Item", "Caption1"}, {}});
    FServer.On({"SHOW ITEM", "DIMENSION=Region", "ITEM=NC"}, {{"Item"}, {{"NC"}}});
    // A single record each, so choosing row 0 in picksReplaceTheButtonText gives Year2024.
    FServer.On({"SHOW SUBTABLES"}, {{"Subtable"}, {{"Year2024"}}});
    FServer.On({"SHOW SUBTREES"}, {{"Subtree"}, {{"West"}}});
    FConnection = FServer.Connection();
  }

  void actionNamesInOrdinalOrder() {
    // Comparing whole lists checks the order and the length as well as the names, so inserting or
    // moving an action in only one of the two places fails here.
    QCOMPARE(components::ActionNames(widgets::prStudio), components::StudioButtonActions());
    QCOMPARE(components::ActionNames(widgets::prPresenter), components::PresenterButtonActions());
  }

  // The rows fix how parameters are read. In the long baClear row "Filter1;Filter2" and
  // "[Filter3], Missing" form one list: both separators split, brackets are dropped, and the
  // unknown name is skipped without a message. baDimension passes "Month " on with its trailing
  // blank, though a value of blanks alone does nothing. baFilter trims instead: " FR " is looked
  // up and becomes FR=France.
  void studioActions() {
    RunCases(
        widgets::prStudio,
        {
            {"baNone", "TableView1", "", kNothing},
            {"baUnknown", "TableView1", "", kNothing},
            {"baClear", "Filter1;Filter2", "[Filter3], Missing", {"Filter1.Clear", "Filter2.Clear", "Filter3.Clear"}},
            {"baClear", "Label1", "TableView1", kNothing},
            {"baClose", "", "", {"Close"}},
            {"baCustomize", "TableView1", "", {"TableView1.Customize"}},
            {"baCustomize", "tableview1", "", {"TableView1.Customize"}},
            {"baCustomize", " TableView1", "", kNothing},  // names are taken as they stand
            {"baCustomize", "Label1", "", kNothing},       // another class
            {"baCustomize", "Bare1", "", kNothing},        // a class without the operation
            {"baCustomize", "", "", kNothing},
            {"baDatabaseCalculation", "Budget", "", {"RunCalculation(Budget)"}},
            {"baDatabaseScript", "Import", "", {"RunScript(Import)"}},
            {"baDimension", "Chart1", "Month ", {"Chart1.ChangeDimension(Month )"}},
            {"baDimension", "Chart1", " ", kNothing},
            {"baDimension", "Tree1", "Month", kNothing},
            {"baDivision", "", "", {"Modal(EditorDivisionForm)"}},
            {"baExit", "", "", {"Exit"}},
            {"baExport", "Chart1", "", {"Chart1.Export"}},
            {"baFilter", "Filter1", " DE=Germany ", {"Filter1.SetItems(DE=Germany)"}},
            {"baFilter", "Filter1", " FR ", {"Filter1.SetItems(FR=France)"}},
            {"baFilter", "Filter1", "XX", {"Filter1.SetItems(XX)"}},  // no record: the bare name
            {"baFilter", "Filter1", "NC", {"Filter1.SetItems(NC)"}},  // no Caption1 field
            {"baFilter", "Filter1", "", {"Filter1.SetItems()"}},
            {"baFilter", "Filter2", "Sum:Europe", {"Filter2.SetItems(Sum:Europe=)"}},
            {"baFilter", "Filter3", "Greater=5", {"Filter3.SetItems(Greater=5)"}},
            {"baFilter", "Filter4", "Color", {"Filter4.SetItems(Color=)"}},
            {"baFilter", "Label1", "DE", kNothing},
            {"baInput", "TableView1", "", {"TableView1.OpenInput"}},
            {"baInput", "Tree1", "", {"Tree1.OpenInput"}},
            {"baInput", "Chart1", "", kNothing},
            {"baLoadSettings", "", "", {"LoadSettings(Frame_Buttons)"}},
            {"baSaveSettings", "", "", {"SaveSettings(Frame_Buttons)"}},
            {"baOpen", "Studio\\Sales", "", {"Open(Studio\\Sales)"}},
            {"baOpen", "  ", "", kNothing},
            {"baOpenExclusive", "Studio\\Sales", "", {"CloseAll", "Open(Studio\\Sales)"}},
            {"baPrint", "", "", {"PrintWorksheet(Frame_Buttons)"}},
            {"baPrint", "Chart1", "", {"Chart1.Print(1)"}},
            {"baRefresh", "", "", {"Refresh"}},
            {"baScript", "Script1", "", {"Script1.Run"}},
            {"baScript", "Label1", "", {"Message(\"Label1\" is not a script.)"}},
            {"baScript", "Nobody", "", {"Message(\"Nobody\" is not a script.)"}},
            {"baScript", "", "", kNothing},
            {"baSparkDimension", "Spark1", "Month", {"Spark1.ChangeSparkDimension(Month)"}},
            {"baSparkDimension", "Chart1", "Month", kNothing},
            {"baSubtable", "TableView1", "", {"Modal(EditorSubtableReferenceForm)"}},
            {"baSubtable", "Label1", "", kNothing},
            {"baSubtree", "Tree1", "", {"Modal(EditorSubtreeReferenceForm)"}},
            {"baSubtree", "TableView1", "", kNothing},
            {"baTree", "Tree1", "", {"Tree1.TreeReference(Button1)"}},
            {"baZoom", "Image1", "", {"Image1.OpenZoom"}},
            {"baZoom", "Map1", "", {"Map1.OpenZoom"}},
            {"baZoom", "TableView1", "", kNothing},
        });
    // The item is asked for by its name as the button gives it, without brackets.
    QStringList log;
    // A world outside the table, because the checks below look at the server's requests and at a
    // refused close, which a table row cannot express.
    auto frame = World(widgets::prStudio, log);
    TTestHost host(widgets::prStudio, log, nullptr);
    host.Runner = &FRunner;
    host.Connection = &FConnection;
    host.Prompt = &FPrompt;
    // Without this the requests of the table's last filter lookups could still be counted in the
    // comparison below.
    FServer.Forget();
    components::RunButtonAction(host, *frame->FindComponent("Button1"), "baFilter", "Filter1", "FR");
    // The full request list is compared, so a second lookup for the same item would fail too. The
    // outer parentheses keep the macro from splitting the braces at their commas.
    QCOMPARE(FServer.Requests(), (std::vector<pickers::testing::TLines>{{"SHOW ITEM", "DIMENSION=Region", "ITEM=FR"}}));
    // An exclusive open whose closing was refused opens nothing.
    log.clear();
    // The same host is used again with closing refused; the log was emptied first, since it still
    // held the filter call.
    host.AllClose = false;
    components::RunButtonAction(host, *frame->FindComponent("Button1"), "baOpenExclusive", "Studio\\Plan", "");
    // CloseAll is there, but no Open(Studio\Plan) follows it.
    QCOMPARE(log, QStringList{"CloseAll"});
  }

  // A button inside a layout grid belongs to the worksheet as much as one placed on it: an
  // empty print prints the whole worksheet, the settings dialogs open for it.
  void buttonsInAGridActOnTheirWorksheet() {
    // Both programs run the same three actions; the expected logs differ because baPrint does
    // nothing in the presenter.
    for (widgets::TProgram program : {widgets::prStudio, widgets::prPresenter}) {
      const bool studio = program == widgets::prStudio;
      QStringList log;
      auto frame = World(program, log);
      const model::TComponentClass& grid =
          *(studio ? testkinds::Studio().Registry() : testkinds::Presenter().Registry()).Find("TIntGrid");
      model::TComponent* cell = grid.Create(grid, frame.get());
      cell->SetName("GridButtons");
      // Moves the button one level down, from the frame to the grid. An action that took the
      // button's direct parent for the worksheet would now be handed the grid.
      frame->FindComponent("Button1")->setParent(cell);
      TTestHost host(program, log, nullptr);
      // Looked up again after the move, which also shows that FindComponent finds components
      // nested in a grid.
      model::TComponent& button = *frame->FindComponent("Button1");
      for (const char* action : {"baPrint", "baLoadSettings", "baSaveSettings"})
        components::RunButtonAction(host, button, action, "", "");
      // Frame_Buttons in each entry proves that the actions climbed past GridButtons to the
      // worksheet.
      QCOMPARE(log, studio ? QStringList({"PrintWorksheet(Frame_Buttons)", "LoadSettings(Frame_Buttons)",
                                          "SaveSettings(Frame_Buttons)"})
                           : QStringList({"LoadSettings(Frame_Buttons)", "SaveSettings(Frame_Buttons)"}));
    }
  }

  // The first table holds for both form factors and is run twice. Its scroll rows fix the signs:
  // down is (0,270) and up (0,-270), right is (360,0) and left (-360,0). baEdit on Spark1 reaches
  // the same Customize as baCustomize on Table1, while baCustomize on Chart1 does nothing.
  void presenterActions() {
    const std::vector<TActionCase> both{
        {"baNone", "Table1", "", kNothing},
        {"baClear", "Filter1", "Filter4;Filter2", {"Filter1.Clear", "Filter4.Clear", "Filter2.Clear"}},
        {"baCustomize", "Table1", "", {"Table1.Customize"}},
        {"baCustomize", "Chart1", "", kNothing},
        {"baEdit", "Spark1", "", {"Spark1.Customize"}},
        {"baDimension", "Chart1", "Month", {"Chart1.ChangeDimension(Month)"}},
        {"baDimension", "Table1", "", kNothing},
        {"baDimension", "Tree1", "Month", kNothing},
        {"baDrilldown", "Tree1", "", {"Tree1.Drilldown"}},
        {"baDrilldown", "Value1", "", kNothing},
        {"baFilter", "Filter1", " FR ", {"Filter1.SetItems(FR=France)"}},
        {"baFilter", "Filter1", "FR=Frankreich", {"Filter1.SetItems(FR=Frankreich)"}},
        {"baFilter", "Filter2", "Item:DE", {"Filter2.SetItems(Item:DE=)"}},
        {"baFilter", "Filter3", " Greater=5 ", {"Filter3.SetItems(Greater=5)"}},
        {"baFilter", "Filter4", "Color", {"Filter4.SetItems(Color=)"}},
        {"baInput", "Table1", "", {"Table1.OpenInput"}},
        {"baInput", "Spark1", "", kNothing},
        {"baLoadSettings", "", "", {"LoadSettings(Frame_Buttons)"}},
        {"baSaveSettings", "", "", {"SaveSettings(Frame_Buttons)"}},
        {"baOpen", "Sales", "", {"Open(Sales)"}},
        {"baOpenExclusive", "Sales", "", {"CloseAll", "Open(Sales)"}},
        {"baRefresh", "", "", {"Refresh"}},
        {"baScrollDown", "Table1", "", {"Table1.Scroll(0,270)"}},
        {"baScrollLeft", "Tree1", "", {"Tree1.Scroll(-360,0)"}},
        {"baScrollRight", "Spark1", "", {"Spark1.Scroll(360,0)"}},
        {"baScrollUp", "Table1", "", {"Table1.Scroll(0,-270)"}},
        {"baScrollUp", "Chart1", "", kNothing},
        {"baShare", "Chart1", "", {"Chart1.Share"}},
        {"baShare", "Value1", "", kNothing},
        {"baSparkDimension", "Spark1", "Day", {"Spark1.ChangeSparkDimension(Day)"}},
        {"baSparkDimension", "Spark1", " ", kNothing},
        {"baSubtable", "Label1", "", kNothing},
        {"baSubtree", "Table1", "", kNothing},
        {"baTree", "Tree1", "", {"Tree1.TreeReference(Button1)"}},
        {"baTree", "Table1", "", kNothing},
    };
    RunCases(widgets::prPresenter, both);
    // The same rows on a phone: anything here that came to depend on the form factor would have to
    // move to the two tables below.
    RunCases(widgets::prPresenter, both, true);
    // The pickers and the zoom by form factor.
    RunCases(widgets::prPresenter, {{"baDivision", "", "", {"Modal(EditorDivisionForm)"}},
                                    {"baSubtable", "Value1", "", {"Modal(EditorSubtableReferenceForm)"}},
                                    {"baSubtree", "Tree1", "", {"Modal(EditorSubtreeReferenceForm)"}},
                                    {"baZoom", "Map1", "", {"Map1.OpenZoom"}},
                                    {"baZoom", "Table1", "", kNothing}});
    // On a phone the pickers are the App dialogs, handed to ShowLater instead of run modally, so
    // the action returns before there is a choice. The zoom that Map1 opens on the desktop does
    // nothing here.
    RunCases(widgets::prPresenter,
             {{"baDivision", "Table1", "", {"Later(AppDivisionForm)"}},
              {"baSubtable", "Chart1", "", {"Later(AppSubtableReferenceForm)"}},
              {"baSubtree", "Tree1", "", {"Later(AppSubtreeReferenceForm)"}},
              {"baZoom", "Map1", "", kNothing}},
             true);
  }

  void picksReplaceTheButtonText() {
    for (widgets::TProgram program : {widgets::prStudio, widgets::prPresenter}) {
      const bool studio = program == widgets::prStudio;
      // With replacing off, the picks must still take effect on the components while the button
      // keeps the text Choose.
      for (bool replace : {true, false}) {
        QStringList log;
        auto frame = World(program, log);
        model::TComponent* button = frame->FindComponent("Button1");
        // The two programs name the same pair of properties differently: ReplaceCaption and
        // Caption in the studio, ReplaceText and Text in the presenter.
        button->SetValue(studio ? "ReplaceCaption" : "ReplaceText", replace);
        button->SetValue(studio ? "Caption" : "Text", "Choose");
        frame->FindComponent(studio ? "TableView1" : "Table1")->SetValue("Table", "Sales");
        TTestHost host(program, log, nullptr);
        host.Runner = &FRunner;
        host.Connection = &FConnection;
        host.Prompt = &FPrompt;
        // The user takes the first row.
        host.Answer = [](QDialog& iDialog) {
          // The cast holds because both actions that open a dialog in this test, baSubtable and
          // baDivision, open a picker dialog. Another kind of dialog must not reach this lambda.
          auto& d = static_cast<pickers::TPickerDialog&>(iDialog);
          d.Picker().Choose(0);
          // DoOK has to come after the choice; it sets the dialog's result, which is then returned
          // in place of what a modal run would have given.
          d.DoOK();
          return d.result();
        };
        components::RunButtonAction(host, *button, "baSubtable", studio ? "TableView1" : "Table1", "");
        QCOMPARE(button->Value(studio ? "Caption" : "Text").toString(),
                 replace ? QString("Year2024") : QString("Choose"));
        // The subtable is written to the table whether or not the button's text is replaced.
        QCOMPARE(frame->FindComponent(studio ? "TableView1" : "Table1")->Value("Subtable").toString(),
                 QString("Year2024"));
        // Row 0 of the divisions is the default one, and the button shows it in brackets:
        // [Default].
        components::RunButtonAction(host, *button, "baDivision", "", "");
        QCOMPARE(button->Value(studio ? "Caption" : "Text").toString(),
                 replace ? QString("[Default]") : QString("Choose"));
        // The two modal dialogs above left entries that would spoil the comparison of the tree
        // action's log.
        log.clear();
        // The studio's tree choice gives its result to the caption.
        inspector::DialogResults().Text = "Countries";
        components::RunButtonAction(host, *button, "baTree", "Tree1", "");
        QCOMPARE(log, QStringList{"Tree1.TreeReference(Button1)"});
        // Three outcomes: the studio with replacing on takes Countries; the presenter with
        // replacing on keeps [Default] from the division step, so its tree action leaves the text
        // alone; with replacing off the text is still Choose.
        QCOMPARE(button->Value(studio ? "Caption" : "Text").toString(), studio && replace ? QString("Countries")
                                                                        : replace         ? QString("[Default]")
                                                                                          : QString("Choose"));
      }
    }
  }

  void buttonKindRowsAndText() {
    for (widgets::TProgram program : {widgets::prStudio, widgets::prPresenter}) {
      const bool studio = program == widgets::prStudio;
      const model::TClassRegistry& registry =
          studio ? testkinds::Studio().Registry() : testkinds::Presenter().Registry();
      const model::TComponentClass* cls = registry.Find("TIntButton");
      QVERIFY(cls && cls->Available());
      QCOMPARE(cls->Palette.Name, QString("Button"));
      // Only the beginning is compared, so options after these two may change without failing the
      // test.
      QVERIFY(cls->IntOptions.startsWith("ioDropToFrame,ioDropToGrid,"));
      auto frame = studio ? testkinds::Studio().NewFrame() : testkinds::Presenter().NewFrame();
      frame->SetName("Frame_0123456789ABCDEF0123456789ABCDEF");
      model::TComponent* b = cls->Create(*cls, frame.get());
      b->SetName("ButtonOpen");
      model::TRecordingDesignHost host;
      // Init gives a new button its starting values, which the next three checks read back:
      // alClient, the text Button and word wrap.
      b->Init(host);
      QCOMPARE(b->Value("Align").toString(), QString("alClient"));
      QCOMPARE(b->Value(studio ? "Caption" : "Text").toString(), QString("Button"));
      QVERIFY(b->Value("WordWrap").toBool());
      b->SetValue("Action", "baOpen");
      b->SetValue("Parameter1", studio ? "Studio\\Sales" : "Sales");
      b->SetValue(studio ? "ReplaceCaption" : "ReplaceText", true);
      // An unknown action name is refused with false and must leave the old value in place; the
      // text below still says Action = baOpen.
      QVERIFY(!b->SetValue("Action", "baMissing"));
      const QString text = frame->ToText();
      // The text is compared byte for byte: order of the properties, indent of two blanks per
      // level, and CR LF line ends. The doubled backslash is C++ escaping, so the worksheet text
      // holds Studio\Sales with one.
      const QString expected = studio ? "object Frame_0123456789ABCDEF0123456789ABCDEF: TIntFrame\r\n"
                                        "  object ButtonOpen: TIntButton\r\n"
                                        "    Align = alClient\r\n"
                                        "    Caption = 'Button'\r\n"
                                        "    WordWrap = True\r\n"
                                        "    Action = baOpen\r\n"
                                        "    Parameter1 = 'Studio\\Sales'\r\n"
                                        "    ReplaceCaption = True\r\n"
                                        "  end\r\n"
                                        "end\r\n"
                                      : "object Frame_0123456789ABCDEF0123456789ABCDEF: TIntFrame\r\n"
                                        "  object ButtonOpen: TIntButton\r\n"
                                        "    Align = alClient\r\n"
                                        "    Text = 'Button'\r\n"
                                        "    WordWrap = True\r\n"
                                        "    Action = baOpen\r\n"
                                        "    Parameter1 = 'Sales'\r\n"
                                        "    ReplaceText = True\r\n"
                                        "  end\r\n"
                                        "end\r\n";
      QCOMPARE(text, expected);
      auto back = studio ? testkinds::Studio().NewFrame() : testkinds::Presenter().NewFrame();
      back->SetName("Frame_0123456789ABCDEF0123456789ABCDEF");
      // Read into a fresh worksheet and written again, the text has to come back unchanged, so no
      // property is lost or altered on the way.
      QVERIFY(back->FromText(text));
      QCOMPARE(back->ToText(), text);
      // After a drop the designer asks for the caption; a blank one is refused.
      host.Recorder.Texts = {"  ", "Open sales"};
      // Two answers are queued. The two blanks bring the message "Text is empty." and a second
      // question, which gets Open sales; one message in the list means it asked exactly twice.
      b->AfterDrop(host, false);
      QCOMPARE(host.Recorder.Messages, QStringList{"Text is empty."});
      QCOMPARE(b->Value(studio ? "Caption" : "Text").toString(), QString("Open sales"));
      // Outside design mode a double click is not taken by the button, which reports that with
      // false.
      host.Design = false;
      QVERIFY(!b->DoubleClick(host));
    }
  }

  void dropsOntoButtons() {
    for (widgets::TProgram program : {widgets::prStudio, widgets::prPresenter}) {
      const bool studio = program == widgets::prStudio;
      QStringList log;
      auto frame = World(program, log);
      // The cast yields null for a double, so the check below also makes sure that World put a
      // real button on the worksheet.
      auto* button = qobject_cast<components::TIntButton*>(frame->FindComponent("Button1"));
      QVERIFY(button);
      QVERIFY(button->AcceptsDrop({model::dkServerFile, nullptr, {}}));
      const model::TComponentClass& label =
          *(studio ? testkinds::Studio().Registry() : testkinds::Presenter().Registry()).Find("TIntLabel");
      // What is dragged and its class decide together: a server file needs no class, a label
      // component is refused, a table component is taken, and the same table class dragged from
      // the palette is refused.
      QVERIFY(!button->AcceptsDrop({model::dkComponent, &label, {}}));
      QVERIFY(button->AcceptsDrop({model::dkComponent, &pickers::testing::DoubleClass("TIntTable"), {}}));
      QVERIFY(!button->AcceptsDrop({model::dkPalette, &pickers::testing::DoubleClass("TIntTable"), {}}));
      const int undo = frame->UndoCount();
      // The path becomes Parameter1 and the second argument the button's text; the action is set
      // to baOpen. These three changes must be undone by one step, hence the undo count taken
      // before.
      QVERIFY(button->DropFile(studio ? "Studio\\Sales\\Plan" : "Sales\\Plan", "Plan"));
      QCOMPARE(frame->UndoCount(), undo + 1);  // one edit
      QCOMPARE(button->Value("Action").toString(), QString("baOpen"));
      QCOMPARE(button->Value("Parameter1").toString(),
               studio ? QString("Studio\\Sales\\Plan") : QString("Sales\\Plan"));
      QCOMPARE(button->Value(button->TextProperty()).toString(), QString("Plan"));
      // A dropped component names itself; the studio's grid holder names its view.
      auto* holder = new TDouble("TIntTable", "Table9", frame.get());
      // The view is a child of the table double, the way the studio nests them. The drop hands
      // over the outer component: the studio must look inside and write TableView9, the presenter
      // writes Table9 itself.
      new TDouble("TIntTableView", "TableView9", holder);
      QVERIFY(button->DropComponent(*holder));
      QCOMPARE(button->Value("Parameter1").toString(), studio ? QString("TableView9") : QString("Table9"));
      // Dropping a component replaces the parameter but keeps the action that the file drop had
      // set.
      QCOMPARE(button->Value("Action").toString(), QString("baOpen"));
    }
  }

  void facesAndPresses() {
    for (widgets::TProgram program : {widgets::prStudio, widgets::prPresenter}) {
      const bool studio = program == widgets::prStudio;
      QStringList log;
      auto frame = World(program, log);
      model::TComponent* button = frame->FindComponent("Button1");
      // The button alone on its worksheet.
      for (model::TComponent* c : frame->Children())
        if (c != button) delete c;
      button->SetValue("Action", "baRefresh");
      button->SetValue(studio ? "Caption" : "Text", "Refresh");
      // The button fills the view, so the centre of the face and the pixel positions further down
      // follow from the window's size.
      button->SetValue("Align", "alClient");
      QWidget window;
      window.resize(200, 60);
      // Nothing passes the host to the view; the shared parent window is the only link made
      // between them here. Declared after the window, host and view are destroyed before it.
      TTestHost host(program, log, &window);
      widgets::TWorksheetView view(*frame, studio ? testkinds::Studio().Gui() : testkinds::Presenter().Gui(), &window);
      view.resize(200, 60);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      // The face widget carries the component's name as its object name.
      auto* face = view.findChild<QAbstractButton*>("Button1");
      QVERIFY(face);
      QCOMPARE(face->text(), QString("Refresh"));
      // Any mouse button runs the action, after the press was handled.
      QTest::mousePress(face, Qt::RightButton, {}, face->rect().center());
      // Still empty directly after the press: the action waits for the event loop, which the next
      // line runs until the entry appears.
      QVERIFY(log.isEmpty());
      QTRY_COMPARE(log, QStringList{"Refresh"});
      // Ends the press, so that the left click below starts from a button that is up. The log is
      // cleared afterwards.
      QTest::mouseRelease(face, Qt::RightButton, {}, face->rect().center());
      // A left click runs it once, not again on the release; the keys and click() that no
      // press ran run it too.
      log.clear();
      QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
      // This comparison succeeds as soon as one entry is there and would miss a second run that
      // arrives later; the count of three at the end of this block catches that.
      QTRY_COMPARE(log, QStringList{"Refresh"});
      face->setFocus();
      QTest::keyClick(face, Qt::Key_Space);
      QTRY_COMPARE(log, (QStringList{"Refresh", "Refresh"}));
      face->click();
      QTRY_COMPARE(log, (QStringList{"Refresh", "Refresh", "Refresh"}));
      // Gives a doubled run time to arrive. The three expected entries are one each for the left
      // click, the space key and click().
      QTest::qWait(20);
      QCOMPARE(log.size(), 3);
      // In design mode the designer takes a right press and presses with Ctrl or Shift.
      view.SetDesignMode(true);
      // Emptied after the switch to design mode, so the following checks see only what the clicks
      // in that mode cause.
      log.clear();
      QTest::mouseClick(face, Qt::RightButton, {}, face->rect().center());
      QTest::mouseClick(face, Qt::LeftButton, Qt::ControlModifier, face->rect().center());
      QTest::mouseClick(face, Qt::LeftButton, Qt::ShiftModifier, face->rect().center());
      // That nothing happens can only be checked after the event loop has had a chance to run a
      // queued action.
      QTest::qWait(20);
      QVERIFY(log.isEmpty());
      // A plain left click still runs the action in design mode, so a button can be tried out
      // while designing.
      QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
      QTRY_COMPARE(log, QStringList{"Refresh"});
      view.SetDesignMode(false);
      // On a phone the tap runs it, a press alone does not.
      host.PhoneForm = true;
      // The host changes its form factor under an existing face, so the face has to ask the host
      // at each press and may not remember an earlier answer.
      log.clear();
      QTest::mousePress(face, Qt::LeftButton, {}, face->rect().center());
      QTest::qWait(20);
      QVERIFY(log.isEmpty());
      QTest::mouseRelease(face, Qt::LeftButton, {}, face->rect().center());
      QTRY_COMPARE(log, QStringList{"Refresh"});
      host.PhoneForm = false;
      pickers::testing::Shoot(view, studio ? "studio-button" : "presenter-button");

      // The flat faces: the studio's without Border in its Color, the presenter's in its Color
      // inside the grey frame.
      button->SetValue("Color", studio ? qlonglong(255) : qlonglong(qint32(0xFF2080C0u)));
      // Only the studio's face is tested without its border; the presenter keeps its frame, which
      // the edge pixel below measures.
      if (studio) button->SetValue("Border", false);
      view.Rebuild();
      // Looked up again after Rebuild instead of relying on the earlier pointer, since the rebuilt
      // view may hold another widget.
      face = view.findChild<QAbstractButton*>("Button1");
      window.repaint();
      const QImage image = face->grab().toImage();
      // The programs store colours in opposite byte order: 255 is pure red in the studio, with red
      // in the lowest byte, while the presenter's 0xFF2080C0 reads as alpha, red 20, green 80,
      // blue C0.
      const QColor fill = studio ? QColor(255, 0, 0) : QColor(0x20, 0x80, 0xC0);
      // Six pixels in, at half height, is inside the frame yet left of the centred caption, so
      // this pixel shows the bare fill.
      QCOMPARE(image.pixelColor(6, image.height() / 2).rgb(), fill.rgb());
      const QColor edge = image.pixelColor(0, image.height() / 2);
      if (studio) {
        QCOMPARE(edge.rgb(), fill.rgb());  // no frame at all
      } else {
        // A0909090 over the fill.
        auto over = [](int iBelow) { return (0x90 * 0xA0 + iBelow * (255 - 0xA0) + 127) / 255; };
        // For red, 144 * 160 + 32 * 95 + 127 = 26207, divided by 255 gives 102; for blue, with 192
        // below, the result is 162. Two steps of tolerance allow for different rounding when
        // painting.
        QVERIFY(std::abs(edge.red() - over(0x20)) <= 2 && std::abs(edge.blue() - over(0xC0)) <= 2);
      }
      pickers::testing::Shoot(view, studio ? "studio-button-flat" : "presenter-button-coloured");
    }
  }

  // Supplies the rows for glyphsAndCaptionsShareTheRoom. The column names are the link between the
  // two, by QFETCH for the input and QTEST for the expected rectangles.
  void glyphsAndCaptionsShareTheRoom_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("glyph");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QRect>("glyphAt");
    QTest::addColumn<QRect>("textAt");
    // A 16 x 16 glyph and a 30 x 14 caption, 4 pixels apart, centred as one block.
    QTest::newRow("left") << "blGlyphLeft" << QSize(100, 40) << QSize(16, 16) << QSize(30, 14) << QRect(25, 12, 16, 16)
                          << QRect(45, 13, 30, 14);
    // The block is 30 + 4 + 16 = 50 wide and starts at (100 - 50) / 2 = 25: caption at 25, glyph
    // at 25 + 30 + 4 = 59. Across, each part is centred alone: (40 - 16) / 2 = 12 and (40 - 14) /
    // 2 = 13. In the left layout the glyph takes 25 and the caption 25 + 16 + 4 = 45.
    QTest::newRow("right") << "blGlyphRight" << QSize(100, 40) << QSize(16, 16) << QSize(30, 14)
                           << QRect(59, 12, 16, 16) << QRect(25, 13, 30, 14);
    // Stacked, the block is 16 + 4 + 14 = 34 high and starts at (60 - 34) / 2 = 13, which puts the
    // caption at 13 + 16 + 4 = 33.
    QTest::newRow("top") << "blGlyphTop" << QSize(100, 60) << QSize(16, 16) << QSize(30, 14) << QRect(42, 13, 16, 16)
                         << QRect(35, 33, 30, 14);
    // The same block turned over: caption at 13, glyph at 13 + 14 + 4 = 31.
    QTest::newRow("bottom") << "blGlyphBottom" << QSize(100, 60) << QSize(16, 16) << QSize(30, 14)
                            << QRect(42, 31, 16, 16) << QRect(35, 13, 30, 14);
    // The glyph lands at (100 - 16) / 2 = 42; had the 4 pixels of spacing been counted, it would
    // start at 40.
    QTest::newRow("no caption: the glyph alone, centred, no spacing")
        << "blGlyphLeft" << QSize(100, 60) << QSize(16, 16) << QSize() << QRect(42, 22, 16, 16) << QRect();
    QTest::newRow("no glyph: the caption alone")
        << "blGlyphTop" << QSize(100, 60) << QSize() << QSize(30, 14) << QRect() << QRect(35, 23, 30, 14);
    QTest::newRow("an unknown layout is the default left")
        << "blGlyphAnywhere" << QSize(100, 40) << QSize(16, 16) << QSize(30, 14) << QRect(25, 12, 16, 16)
        << QRect(45, 13, 30, 14);
    // (40 - 50) / 2 = -5, so the block sticks out by 5 pixels on both sides; it is neither shrunk
    // nor pushed to the left edge.
    QTest::newRow("a block wider than the room stays centred on it")
        << "blGlyphLeft" << QSize(40, 40) << QSize(16, 16) << QSize(30, 14) << QRect(-5, 12, 16, 16)
        << QRect(15, 13, 30, 14);
  }
  void glyphsAndCaptionsShareTheRoom() {
    QFETCH(QString, layout);
    QFETCH(QSize, room);
    QFETCH(QSize, glyph);
    QFETCH(QSize, text);
    const components::TGlyphPlace place =
        components::PlaceGlyph(QRect(QPoint(0, 0), room), glyph, text, components::GlyphLayoutOf(layout));
    // The rectangles are compared exactly, so a part that is absent must come back as a default
    // QRect and not as an empty one at some position.
    QTEST(place.Glyph, "glyphAt");
    QTEST(place.Text, "textAt");
  }

  void theStudioButtonDrawsItsGlyph() {
    QStringList log;
    auto frame = World(widgets::prStudio, log);
    model::TComponent* button = frame->FindComponent("Button1");
    for (model::TComponent* c : frame->Children())
      if (c != button) delete c;
    // Pure red on a white face with black text and no border: the three can then be told apart by
    // colour alone, and no frame line is mistaken for the caption.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    button->SetValue("Glyph", components::EncodePicture(red));
    button->SetValue("Caption", "Go");
    button->SetValue("Align", "alClient");
    button->SetValue("Border", false);
    button->SetValue("Color", qlonglong(0xFFFFFF));
    button->SetValue("Font.Color", qlonglong(0));
    QWidget window;
    window.resize(160, 90);
    TTestHost host(widgets::prStudio, log, &window);
    widgets::TWorksheetView view(*frame, testkinds::Studio().Gui(), &window);
    view.resize(160, 90);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The bounding boxes of the glyph's red and the caption's dark pixels, in logical pixels.
    auto boxes = [&](QRect& oGlyph, QRect& oText) {
      // Rebuilds first, so each measurement shows the property values set just before the call.
      view.Rebuild();
      auto* face = view.findChild<QAbstractButton*>("Button1");
      QImage image = face->grab().toImage();
      // The grabbed image has more pixels than the widget has units on a scaled display; dividing
      // by the ratio keeps the expected 16 x 16 valid there.
      const qreal scale = image.devicePixelRatio();
      // Both boxes start out null and grow by union, so a part that was not painted stays empty,
      // which the last check of this test relies on.
      oGlyph = oText = QRect();
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          const QRect at(int(x / scale), int(y / scale), 1, 1);
          // The limits leave room for blended edge pixels: nearly pure red counts as glyph,
          // clearly dark as caption, and the pale fringes of the letters as neither.
          if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            oGlyph |= at;
          else if (c.lightness() < 100)
            oText |= at;
        }
      return face;
    };
    // Each layout is paired with the relation its boxes must satisfy; lambdas without captures
    // convert to the plain function pointer.
    const struct {
      const char* Layout;
      bool (*Beside)(const QRect& iGlyph, const QRect& iText);
    } cases[] = {
        {"blGlyphLeft", [](const QRect& g, const QRect& t) { return g.right() < t.left(); }},
        {"blGlyphRight", [](const QRect& g, const QRect& t) { return g.left() > t.right(); }},
        {"blGlyphTop", [](const QRect& g, const QRect& t) { return g.bottom() < t.top(); }},
        {"blGlyphBottom", [](const QRect& g, const QRect& t) { return g.top() > t.bottom(); }},
    };
    for (const auto& c : cases) {
      button->SetValue("Layout", c.Layout);
      QRect glyph, text;
      boxes(glyph, text);
      // The glyph is painted at its own size, neither stretched to the face nor scaled down.
      QCOMPARE(glyph.size(), QSize(16, 16));
      QVERIFY2(!text.isEmpty() && c.Beside(glyph, text), c.Layout);
      // The block sits in the middle of the face (a pixel of rounding either way).
      const QRect block = glyph | text;
      // 80 and 45 are the middle of the 160 x 90 view. The union of both boxes is tested, as glyph
      // or caption alone lies off centre.
      QVERIFY2(std::abs(block.center().x() - 80) <= 2 && std::abs(block.center().y() - 45) <= 2, c.Layout);
      // Cutting the 7 characters of blGlyph turns blGlyphLeft into studio-button-glyph-left.
      pickers::testing::Shoot(view, QString("studio-button-glyph-") + QString(c.Layout).mid(7).toLower());
    }
    // Disabled: the platform's greyed glyph, no pure red left.
    button->SetValue("Layout", "blGlyphLeft");
    view.Rebuild();
    auto* face = view.findChild<QAbstractButton*>("Button1");
    // Set on the widget and not on the component, so it has to follow the Rebuild above; boxes,
    // which rebuilds, is not used for this grab.
    face->setEnabled(false);
    const QImage disabled = face->grab().toImage();
    bool anyRed = false;
    for (int y = 0; y < disabled.height(); ++y)
      for (int x = 0; x < disabled.width(); ++x) {
        const QColor p = disabled.pixelColor(x, y);
        anyRed = anyRed || (p.red() > 200 && p.green() < 60 && p.blue() < 60);
      }
    QVERIFY(!anyRed);
    // Bytes that are no picture: the caption alone, in the middle.
    button->SetValue("Glyph", QByteArray("not a picture"));
    // Fresh boxes for the unreadable glyph; the bytes were stored without complaint, and painting
    // has to cope with them.
    QRect glyph, text;
    boxes(glyph, text);
    QVERIFY(glyph.isEmpty() && !text.isEmpty());
    QVERIFY(std::abs(text.center().x() - 80) <= 2);
  }

  void imagesRunTheirActions() {
    QStringList log;
    auto frame = World(widgets::prPresenter, log);
    // The presenter world has no image double, so a real image component is added to show that its
    // clicks run actions too.
    const model::TComponentClass& cls = *testkinds::Presenter().Registry().Find("TIntImage");
    model::TComponent* image = cls.Create(cls, frame.get());
    image->SetName("Image9");
    image->SetValue("Action", "baOpen");
    image->SetValue("Parameter1", "Sales");
    image->SetValue("Align", "alClient");
    // Takes the button off the worksheet's face, leaving its area to the image that fills the
    // client area.
    frame->FindComponent("Button1")->SetValue("Visible", false);
    QWidget window;
    TTestHost host(widgets::prPresenter, log, &window);
    widgets::TWorksheetView view(*frame, testkinds::Presenter().Gui(), &window);
    view.resize(200, 100);
    window.show();
    QWidget* w = view.findChild<QWidget*>("Image9");
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    // The image uses the same Action and Parameter1 properties as a button and reaches the same
    // host.
    QTRY_COMPARE(log, QStringList{"Open(Sales)"});
  }

  void componentTexts() {
    // Division captions group their digits by the default locale: commas for the United States,
    // points for Germany.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(model::DivisionCaption(client::dvDefault), QString("Default"));
    QCOMPARE(model::DivisionCaption(client::dvBillion), QString("1,000,000,000"));
    QCOMPARE(model::DivisionButtonText(client::dvThousand), QString("[1,000]"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(model::DivisionCaption(client::dvMillion), QString("1.000.000"));
    // The default locale is global to the process, so it goes back to the C locale chosen in
    // initTestCase before other slots run.
    QLocale::setDefault(QLocale::c());

    QStringList log;
    auto frame = World(widgets::prStudio, log);
    // Headers from the groups' filters: only those with a selection count.
    auto* f1 = static_cast<TDouble*>(frame->FindComponent("Filter1"));
    auto* f2 = static_cast<TDouble*>(frame->FindComponent("Filter2"));
    f1->Selection = {"DE=Germany", "FR=France"};
    // Four kinds of group: a filter with a selection, one without, an empty name and a name that
    // is not on the worksheet. Just the first may add to the header.
    const QVariantList groups{QVariantMap{{"Filter", "Filter1"}}, QVariantMap{{"Filter", "Filter2"}},
                              QVariantMap{{"Filter", ""}}, QVariantMap{{"Filter", "Missing"}}};
    QCOMPARE(model::GroupCaptionText(frame.get(), "Sales", model::gcCaption, groups), QString("Sales"));
    QCOMPARE(model::GroupCaptionText(frame.get(), "Sales", model::gcFilter, groups), QString("DE=Germany, FR=France"));
    QCOMPARE(model::GroupCaptionText(frame.get(), "Sales", model::gcCaptionFilter, groups),
             QString("Sales: DE=Germany, FR=France"));
    // Without a caption the colon goes too, so the text does not begin with a bare separator.
    QCOMPARE(model::GroupCaptionText(frame.get(), "", model::gcCaptionFilter, groups),
             QString("DE=Germany, FR=France"));
    f1->Selection.clear();
    // With nothing selected the filter header falls back to the caption instead of staying empty.
    QCOMPARE(model::GroupCaptionText(frame.get(), "Sales", model::gcFilter, groups), QString("Sales"));

    // Visual lines with the worksheet's filters filled in; outside a worksheet those lines go.
    f1->Selection = {"DE=Germany", "FR=France"};
    f2->Selection = {"Sum:Europe=Europe"};
    // For the item Filter the fourth input names a filter: filter1 is found despite its case and
    // becomes DE,FR, the names without their captions. The first three inputs pass unchanged, and
    // ITEMX, which is no known line, is dropped.
    const QStringList lines{"GROUP=Share", "ITEM=Filter",       "ITEMINPUT=1", "ITEMINPUT=2",
                            "ITEMINPUT=3", "ITEMINPUT=filter1", "ITEMX=5"};
    QCOMPARE(model::VisualScriptRequestLines(*frame->FindComponent("Chart1"), lines),
             (QStringList{"VISUALGROUP=Share", "VISUALITEM=Filter", "VISUALITEMINPUT=1", "VISUALITEMINPUT=2",
                          "VISUALITEMINPUT=3", "VISUALITEMINPUT=DE,FR"}));
    // For the item Lookup the filters stand in the tenth input, so nine others are put in front of
    // it.
    QStringList lookup{"ITEM=Lookup"};
    for (int i = 1; i < 10; ++i) lookup << "ITEMINPUT=x";
    lookup << "ITEMINPUT=Filter2,[Filter1],Filter3,Button1";
    const QStringList lookupLines = model::VisualScriptRequestLines(*frame->FindComponent("Chart1"), lookup);
    // Here the selections keep their captions, each in brackets, in the order the filters are
    // listed and not that of the worksheet. Filter3 has no selection and Button1 is no filter, so
    // neither adds anything.
    QCOMPARE(lookupLines.last(), QString("VISUALITEMINPUT=[Sum:Europe=Europe],[DE=Germany],[FR=France]"));
    TDouble loose("TIntChartView", "Loose", nullptr);
    // Of the seven lines ITEMX is dropped as before, and so is the filter input, because without a
    // worksheet filter1 cannot be resolved: five remain.
    QCOMPARE(model::VisualScriptRequestLines(loose, lines).size(), 5);
  }

  // Destroys view and worksheet from within the button's own action, the hardest case for the code
  // that started it: once the host returns, neither the face nor the component may be touched.
  void anActionThatClosesTheWorksheetOutlivesItsButton() {
    QStringList log;
    auto frame = World(widgets::prStudio, log);
    model::TComponent* button = frame->FindComponent("Button1");
    button->SetValue("Action", "baClose");
    QWidget window;
    struct TClosingHost : TTestHost {
      using TTestHost::TTestHost;
      // Must be set before the click, since calling an empty std::function throws.
      std::function<void()> OnClose;
      void CloseWorksheet() override { OnClose(); }
    } host(widgets::prStudio, log, &window);
    // Held by pointer so that the action can destroy it while the window lives on.
    auto view = std::make_unique<widgets::TWorksheetView>(*frame, testkinds::Studio().Gui(), &window);
    host.OnClose = [&] {
      // The view goes first because it was built on a reference to the frame.
      view.reset();
      frame.reset();
      log << "Closed";
    };
    window.show();
    auto* face = view->findChild<QAbstractButton*>("Button1");
    QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
    // The entry is written after both are gone, so reaching it shows that the action ran to its
    // end.
    QTRY_COMPARE(log, QStringList{"Closed"});
  }
};

// Creates the application object that the widgets need and runs the slots. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ButtonTest)
#include "ButtonTest.moc"
