// The system window over a worksheet and a scripted server: the kinds it makes, the grid of the
// worksheet's non-visual components, renaming with its refusals, copy, paste, delete and
// colours through the worksheet's edit API, the pop-up's entries by the focused component's
// options, a run that refreshes every open system window, its settings, its German texts and
// its picture.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

#include "Command/Command.h"
#include "ScriptedServer.h"
#include "ShownTexts.h"
#include "SystemEditor/SystemEditorForm.h"
#include "zelq/model/Dataset.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/studio/GridBoxes.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// A fixture that each window test builds for itself. The callbacks in Context capture this, so a
// world must stay where it was built and outlive the windows opened with it. Every world starts
// with an empty list of previewed commands and its own server, worksheet and settings store.
struct TWorld {
  filters::test::TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingDesignHost Host;
  // Addresses, not copies: an entry can be read only while the component that owns the command
  // still exists.
  std::vector<const client::TCommand*> Previewed;
  TSystemEditorContext Context;

  // Prepares a worksheet whose file name ends in Sales, which the window title later shows. The
  // modified mark is cleared last, because tests check that refused actions leave the worksheet
  // unmodified.
  TWorld() {
    Frame->SetName("Frame_1");
    Frame->SetFileName("Studio\\Sales");
    // A visual component that the system window must not list. Tests that expect empty rows, or
    // that clear the grid, rely on it being there.
    Frame->CreateComponent("TIntLabel", *Frame);
    Context.Gui = &StudioGui();
    Context.Prompt = &Server.Prompt;
    Context.Host = &Host;
    Context.LoadStore = [this] { return Server.Store; };
    // Replaces the whole store, so what one window saves on closing is what the next window of the
    // same world loads.
    Context.SaveStore = [this](const client::TIniStore& s) { Server.Store = s; };
    Context.PreviewCommand = [this](const client::TCommand& c, QWidget*) { Previewed.push_back(&c); };
    Frame->SetModified(false);
  }
  // Runs before the members are destroyed, so the worksheet and the context still exist while the
  // windows go. A failing QCOMPARE leaves its slot early, and the windows are still removed here.
  ~TWorld() {
    // The windows go before their worksheets.
    QList<QPointer<QWidget>> windows;
    // Goes through the whole process, so windows over a second worksheet are found too. They are
    // gathered first and deleted afterwards; a window that vanishes along with another leaves a
    // null QPointer, and deleting null does nothing.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TEditorSystemForm*>(w)) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
  }
  // Creates a component under a chosen name in the given worksheet, or in the world's own when
  // none is given. It clears the modified mark, so a later check of Modified sees only what the
  // test itself did.
  model::TComponent* Make(const QString& iClass, const QString& iName, model::TFrame* iFrame = nullptr) {
    model::TFrame& f = iFrame ? *iFrame : *Frame;
    model::TComponent* c = f.CreateComponent(iClass, f);
    f.RenameComponent(*c, iName);
    f.SetModified(false);
    return c;
  }
  TEditorSystemForm* Open(model::TFrame* iFrame = nullptr) {
    return OpenSystemEditor(iFrame ? *iFrame : *Frame, Context);
  }
  // Rows holds a null entry for a group row, shown here as "?". One comparison thus checks the
  // order of the components and the places of the group rows.
  static QStringList Names(const TEditorSystemForm& iForm) {
    QStringList names;
    for (const auto& c : iForm.Rows()) names << (c ? c->Name() : QString("?"));
    return names;
  }
  // Finds the column by its name, so that moving a column does not disturb the callers, and reads
  // the text as displayed.
  static QString Cell(TEditorSystemForm& iForm, int iRow, const QString& iColumn) {
    TEditorGrid& g = *iForm.GridFrameView;
    return g.model()->index(iRow, g.ColumnOf(iColumn)).data().toString();
  }
};

// A dataset as the external databases and memory tables are: opened on demand, refusing to open
// while Fail says so; its Active is the published property the grid shows.
class TFakeDataset : public model::TComponent, public model::IDataset {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDataset)
public:
  using TComponent::TComponent;
  bool Fail = false;
  // Counts attempts, refused ones included, so a test can tell whether a preview tried to open the
  // dataset at all.
  int Opened = 0;
  // The property is the only place the state is kept, so a change made through the grid's Active
  // cell is seen here at once.
  bool DatasetActive() const override { return Value("Active").toBool(); }
  // A refusal fills oError and leaves Active as it was; only a successful opening sets it.
  bool OpenDataset(QString& oError) override {
    ++Opened;
    if (Fail) {
      oError = "Unable to connect.";
      return false;
    }
    SetValue("Active", true);
    return true;
  }
  void CloseDataset() override { SetValue("Active", false); }
  std::vector<model::TDatasetField> DatasetFields() const override { return {}; }
  const client::TCommandTable& DatasetTable() const override { return FTable; }

private:
  // Kept as a member because DatasetTable hands out a reference, which must stay valid after the
  // call.
  client::TCommandTable FTable;
};

// Describes the test class by its options and properties. Active has to be added to the common
// vocabulary, since TFakeDataset keeps its state under that name; the preview and new-table
// options are what make those two menu entries visible.
model::TComponentClass FakeDatasetClass() {
  model::TComponentClass c;
  c.ClassName = "TTestDataset";
  c.Caption = "Test Dataset";
  c.IntOptions = "ioActive,ioObject,ioObjectRun,ioObjectPreview,ioObjectNewTable,ioSystem";
  c.Properties = model::ComponentVocabulary();
  c.Properties.push_back(model::BoolProperty("Active"));
  return c;
}

// ZELQ_SCREENSHOTS overrides the folder; otherwise it lies under the temporary folder. The path is
// created with its parents, as saving an image does not create folders.
QString Shots() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/nonvisual");
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

// QtTest runs each private slot as a test of its own. The installed openers and the interface
// language belong to the whole process, so the tests that change them set them back.
class SystemEditorTest : public QObject {
  Q_OBJECT
private slots:
  void theTreeMakesTheKindsThatAreBuilt() {
    TWorld w;
    TEditorSystemForm* form = w.Open();
    QStandardItemModel& tree = *form->TreeModel;
    QStringList headers, kinds;
    for (int h = 0; h < tree.rowCount(); ++h) {
      headers << tree.item(h)->text();
      // A disabled kind gets a trailing "-". The later checks for plain "Command" and "Container"
      // therefore also prove that these two are enabled.
      for (int k = 0; k < tree.item(h)->rowCount(); ++k)
        kinds << tree.item(h)->child(k)->text() + (tree.item(h)->child(k)->isEnabled() ? "" : "-");
    }
    QCOMPARE(headers, (QStringList{"Database", "ADO", "Local", "Import", "System"}));
    QCOMPARE(kinds.first(), QString("Command"));
    QVERIFY(kinds.contains("Container"));
    // A header makes nothing.
    form->TreeObjects->setCurrentIndex(tree.item(0)->index());
    QVERIFY(!form->DropObject());
    QVERIFY(form->Rows().empty());
    QVERIFY(!w.Frame->Modified());
    // The second Command finds its name taken and becomes Command1. It is listed before Container
    // by name, yet has the focus because it was made last.
    for (const char* kind : {"Command", "Container", "Command"}) {
      QVERIFY(form->FocusKind(kind));
      QVERIFY(form->DropObject());
    }
    QCOMPARE(w.Names(*form), (QStringList{"Command", "Command1", "Container"}));
    QCOMPARE(form->Focused()->Name(), QString("Command1"));
    QVERIFY(w.Frame->Modified());
    // One undo step takes the last one back.
    QVERIFY(w.Frame->Undo());
    // Undo works on the worksheet, so the window is told to refill before its rows are compared.
    form->UpdateFrame();
    QCOMPARE(w.Names(*form), (QStringList{"Command", "Container"}));
  }

  void theGridListsTheNonVisualComponentsByName() {
    TWorld w;
    w.Make("TIntContainer", "Zeta");
    // The small first letter matters: a plain comparison by character code would put alpha after
    // Zeta, while the grid must list it first.
    model::TComponent* alpha = w.Make("TIntCommand", "alpha");
    w.Make("TIntCommand", "Beta");
    TEditorSystemForm* form = w.Open();
    QCOMPARE(form->windowTitle(), QString("System: Sales"));
    QCOMPARE(w.Names(*form), (QStringList{"alpha", "Beta", "Zeta"}));
    QCOMPARE(w.Cell(*form, 0, "GridFrameViewKind"), QString("Command"));
    QCOMPARE(w.Cell(*form, 2, "GridFrameViewKind"), QString("Container"));
    // Neither has an Active state.
    QCOMPARE(w.Cell(*form, 0, "GridFrameViewActive"), QString());
    // Column 2 is Active. A command has no such state, so its cell is empty and must also refuse
    // editing.
    QVERIFY(!(form->GridFrameView->model()->flags(form->GridFrameView->model()->index(0, 2)) & Qt::ItemIsEditable));
    // No row was focused by the test: a newly opened window already shows its first component in
    // the inspector.
    QCOMPARE(form->Inspector->ActiveObject().Component(), alpha);
    // The find panel keeps the rows that hold its text.
    form->MenuViewFindPanel->trigger();
    // "ta" occurs in Beta and Zeta but not in alpha. Hiding the panel afterwards ends the
    // filtering and brings back three rows.
    form->FindPanel->setText("ta");
    QCOMPARE(w.Names(*form), (QStringList{"Beta", "Zeta"}));
    form->MenuViewFindPanel->trigger();
    QCOMPARE(w.Names(*form).size(), 3);
    // The same worksheet brings the same window; another worksheet gets its own.
    QCOMPARE(w.Open(), form);
    auto other = NewStudioFrame();
    other->SetName("Frame_2");
    TEditorSystemForm* second = w.Open(other.get());
    QVERIFY(second != form);
    QVERIFY(second->Rows().empty());
    // The second worksheet is a local of this test and goes before the world does, so its window
    // must be deleted here and not left to the world's destructor.
    delete second;
  }

  void renamingRefusesWhatNoComponentCanBear() {
    TWorld w;
    w.Make("TIntCommand", "Alpha");
    w.Make("TIntCommand", "Beta");
    TEditorSystemForm* form = w.Open();
    // The refusals cover a blank name, a space inside, a letter outside ASCII and a name taken in
    // another case. The last case is no refusal: " Alpha " is trimmed to the name the component
    // already has, which gives no message and no change.
    const struct {
      QString typed;
      QString message;
    } cases[] = {
        {"  ", "Name is empty."},
        {"Two words", "Invalid Name."},
        {"B\xC3\xA9ta", "Invalid Name."},
        {"beta", "A component named beta already exists."},
        {" Alpha ", ""},
    };
    for (const auto& c : cases) {
      QCOMPARE(form->Rename(0, c.typed), c.message);
      QCOMPARE(form->Rows()[0]->Name(), QString("Alpha"));
    }
    // Neither the refusals nor the rename to the same name may mark the worksheet as modified.
    QVERIFY(!w.Frame->Modified());
    // Taken through the cell: renamed, sorted anew, still focused.
    QVERIFY(form->GridFrameView->Commit(0, 0, "Zulu"));
    // Waits with the event loop running, so the check holds even if the grid is sorted again only
    // after Commit has returned. Zulu moves from row 0 to row 1 and takes the focus along.
    QTRY_COMPARE(w.Names(*form), (QStringList{"Beta", "Zulu"}));
    QCOMPARE(form->Focused()->Name(), QString("Zulu"));
    QVERIFY(w.Frame->Modified());
    // Row 0 is Beta by now. A refused entry makes Commit return false, and the reason is then read
    // from ErrorText.
    QVERIFY(!form->GridFrameView->Commit(0, 0, ""));
    QCOMPARE(form->GridFrameView->ErrorText(), QString("Name is empty."));
  }

  void copyPasteDuplicateAndClear() {
    TWorld w;
    auto* a = static_cast<TIntCommand*>(w.Make("TIntCommand", "Load"));
    // Gives the command a value of its own, so that the paste is checked for its properties and
    // not just for its name.
    a->SetValue("Text", QStringList{"SHOW TABLES"});
    w.Make("TIntContainer", "Steps");
    TEditorSystemForm* form = w.Open();
    form->GridFrameView->FocusRow(0);
    form->EditCopy();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(copied.startsWith("ComponentCount=1\r\nobject Load: TIntCommand"));
    form->EditPaste();
    // Load is taken, so the pasted copy becomes Load1 and gets the focus.
    QCOMPARE(w.Names(*form), (QStringList{"Load", "Load1", "Steps"}));
    QCOMPARE(form->Focused()->Name(), QString("Load1"));
    QCOMPARE(form->Focused()->Value("Text").toStringList(), QStringList{"SHOW TABLES"});
    // Two rows selected: duplicated together, then cleared together.
    form->GridFrameView->selectAll();
    // With Load, Load1 and Steps all selected, the duplicate adds three rows to the three there
    // are, which makes six.
    form->EditDuplicate();
    QCOMPARE(w.Names(*form).size(), 6);
    form->GridFrameView->selectAll();
    form->MenuSystemClear->trigger();
    QVERIFY(form->Rows().empty());
    // Clearing removes the listed components only; the label on the worksheet stays.
    QVERIFY(w.Frame->FindComponent("Label"));
    // A text that is not ours pastes nothing.
    QApplication::clipboard()->setText("ControlCount=1\r\nobject X: TIntCommand\r\nend\r\n");
    form->EditPaste();
    QVERIFY(form->Rows().empty());
    // Undo brings the cleared ones back.
    QVERIFY(w.Frame->Undo());
    form->UpdateFrame();
    QCOMPARE(w.Names(*form).size(), 6);
  }

  void coloursMarkTheRows() {
    TWorld w;
    w.Make("TIntCommand", "A");
    w.Make("TIntCommand", "B");
    TEditorSystemForm* form = w.Open();
    form->GridFrameView->selectAll();
    // The colour actions are found by their object names, so renaming an action breaks this
    // lookup.
    form->findChild<QAction*>("MenuSystemColorRed")->trigger();
    QCOMPARE(w.Frame->FindComponent("A")->Value("MainColor").toString(), QString("mcRed"));
    QCOMPARE(w.Frame->FindComponent("B")->Value("MainColor").toString(), QString("mcRed"));
    QCOMPARE(w.Cell(*form, 0, "GridFrameViewColor"), QString("Red"));
    QVERIFY(form->GridFrameView->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>().isValid());
    form->GridFrameView->selectAll();
    // Back to the default, the property is no longer written into the worksheet's text, and the
    // row has no background of its own.
    form->SetColor("Default");
    QVERIFY(!form->GridFrameView->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!w.Frame->ToText().contains("MainColor"));
  }

  void runAndPreviewAsTheOptionsSay() {
    TWorld w;
    auto* command = static_cast<TIntCommand*>(w.Make("TIntCommand", "Load"));
    command->SetValue("Text", QStringList{"SHOW TABLES"});
    // The container names Load among its objects, so running Steps must send the command's text.
    w.Make("TIntContainer", "Steps")->SetValue("Objects", QStringList{"Load"});
    TEditorSystemForm* form = w.Open();
    // Another worksheet's window, behind on what its worksheet holds.
    auto other = NewStudioFrame();
    other->SetName("Frame_2");
    TEditorSystemForm* second = w.Open(other.get());
    // Added after its window was opened, so that window still shows no rows. It turns up there
    // only when a run refreshes the open windows.
    w.Make("TIntCommand", "Late", other.get());
    QVERIFY(second->Rows().empty());

    form->GridFrameView->FocusRow(0);  // Load
    // The actions are triggered without opening the pop-up, so their state has to be brought up to
    // date by hand after each change of focus.
    form->UpdateObjectActions();
    QVERIFY(form->MenuSystemRun->isVisible() && form->MenuSystemRun->isEnabled());
    QVERIFY(form->MenuSystemPreview->isVisible() && form->MenuSystemPreview->isEnabled());
    QVERIFY(!form->MenuSystemNewTable->isVisible());
    form->MenuSystemRun->trigger();
    // Nothing may have been sent when trigger returns: the run starts later, from the event loop.
    QVERIFY(w.Server.Take().empty());  // after the menu's handling
    QStringList sent;
    // QTRY_VERIFY can evaluate its expression many times, and once more after it has held.
    // Collecting with += keeps what an earlier round took, even if the next one takes nothing.
    QTRY_VERIFY(!(sent += w.Server.TakeJoined()).isEmpty());
    QCOMPARE(sent, QStringList{"SHOW TABLES"});
    QTRY_COMPARE(second->Rows().size(), std::size_t(1));
    form->MenuSystemPreview->trigger();
    // Checked without waiting: unlike the run, the preview is called before trigger returns.
    QCOMPARE(w.Previewed.size(), std::size_t(1));
    QCOMPARE(w.Previewed[0]->Input(), std::vector<std::string>{"SHOW TABLES"});

    form->GridFrameView->FocusRow(1);  // Steps: runs, no preview
    form->UpdateObjectActions();
    QVERIFY(form->MenuSystemRun->isVisible());
    QVERIFY(!form->MenuSystemPreview->isVisible());
    form->MenuSystemRun->trigger();
    sent.clear();
    QTRY_VERIFY(!(sent += w.Server.TakeJoined()).isEmpty());
    QCOMPARE(sent, QStringList{"SHOW TABLES"});
    // Without a focused row nothing is offered.
    form->GridFrameView->FocusRow(-1);
    form->UpdateObjectActions();
    QVERIFY(!form->MenuSystemRun->isVisible() && !form->MenuSystemObject->isVisible());
    // Deleted while its worksheet still exists, since that local goes before the world cleans up.
    delete second;
  }

  void datasetsOpenBeforeTheirPreview() {
    TWorld w;
    const model::TComponentClass cls = FakeDatasetClass();
    // Built directly from the local class record, which is declared first and so exists before the
    // component that is described by it.
    auto* dataset = new TFakeDataset(cls, w.Frame.get());
    dataset->SetName("Query1");
    TEditorSystemForm* form = w.Open();
    QCOMPARE(w.Cell(*form, 0, "GridFrameViewActive"), QString("No"));
    // Without the preview window nothing is offered to open (the program's rows may be installed).
    SetOpener("DatasetPreviewForm.LoadDataset", nullptr);
    SetOpener("DatasetTableForm.LoadDataset", nullptr);
    form->UpdateObjectActions();
    QVERIFY(form->MenuSystemPreview->isVisible() && !form->MenuSystemPreview->isEnabled());
    QVERIFY(form->MenuSystemNewTable->isVisible() && !form->MenuSystemNewTable->isEnabled());
    QStringList opened;
    // The callback holds a reference to the local list opened, so it must be taken out again
    // before this test returns.
    SetOpener("DatasetPreviewForm.LoadDataset", [&](const QStringList& iNames, QWidget*) {
      opened << "preview " + iNames.join("|");
      return true;
    });
    SetOpener("DatasetTableForm.LoadDataset", [&](const QStringList& iNames, QWidget*) {
      opened << "table " + iNames.join("|");
      DialogResultText() = "ImportTable1";
      return true;
    });
    form->UpdateObjectActions();
    QVERIFY(form->MenuSystemPreview->isEnabled() && form->MenuSystemNewTable->isEnabled());
    // A dataset that does not open shows why, and no preview.
    dataset->Fail = true;
    form->MenuSystemPreview->trigger();
    // One attempt was made and refused: the prompt has the dataset's own message, and the
    // preview's opener was never called.
    QCOMPARE(dataset->Opened, 1);
    QVERIFY(opened.isEmpty());
    QCOMPARE(w.Server.Prompt.Messages, QStringList{"Unable to connect."});
    dataset->Fail = false;
    form->MenuSystemPreview->trigger();
    // The opener gets the worksheet's file name first and the component's name second.
    QCOMPARE(opened, QStringList{"preview Studio\\Sales|Query1"});
    QCOMPARE(w.Cell(*form, 0, "GridFrameViewActive"), QString("Yes"));
    // Open already: straight to the preview.
    form->MenuSystemPreview->trigger();
    // Still two attempts, the refused one and the successful one; the third preview found the
    // dataset active and did not open it again.
    QCOMPARE(dataset->Opened, 2);
    form->MenuSystemNewTable->trigger();
    QCOMPARE(opened.last(), QString("table Studio\\Sales|Query1"));
    // The Active cell switches it through the published property.
    QVERIFY(form->GridFrameView->Commit(0, 2, "No"));
    QVERIFY(!dataset->DatasetActive());
    SetOpener("DatasetPreviewForm.LoadDataset", nullptr);
    SetOpener("DatasetTableForm.LoadDataset", nullptr);
    // Locals are destroyed in reverse order, so cls would go before the worksheet in w. Deleting
    // the dataset here keeps it from outliving its class record.
    delete dataset;
  }

  // The grouping box groups the rows by a column, a group row before its members, which open and
  // close; the filter box shows the column filter chosen on a header and clears it. Both hold on
  // over a refill, and a group row is no component.
  void groupingAndFilterBoxes() {
    TWorld w;
    w.Make("TIntCommand", "Load");
    w.Make("TIntContainer", "Zeta");
    w.Make("TIntCommand", "Count");
    w.Make("TIntContainer", "Alpha");
    TEditorSystemForm* form = w.Open();
    form->MenuViewGroupByBox->trigger();
    QVERIFY(!form->GroupByBox->isHidden());
    form->GroupByBox->SetColumn(1);  // Kind
    // Two groups of two: the null rows stand at 0 and 3, each followed by its members in name
    // order.
    QCOMPARE(w.Names(*form), (QStringList{"?", "Count", "Load", "?", "Alpha", "Zeta"}));
    QCOMPARE(w.Cell(*form, 0, "GridFrameViewName"), QString("\u25BE Kind: Command (2)"));
    QVERIFY(!(form->GridFrameView->model()->flags(form->GridFrameView->model()->index(0, 0)) & Qt::ItemIsEditable));
    // A double click on a group row closes it; Expand opens every group again.
    emit form->GridFrameView->CellDoubleClicked(0, 0);
    QCOMPARE(w.Names(*form), (QStringList{"?", "?", "Alpha", "Zeta"}));
    QCOMPARE(w.Cell(*form, 0, "GridFrameViewName"), QString("\u25B8 Kind: Command (2)"));
    form->UpdateFrame("Zeta");
    QCOMPARE(form->Focused()->Name(), QString("Zeta"));
    form->MenuViewCollapse->trigger();
    QCOMPARE(w.Names(*form), (QStringList{"?", "?"}));
    // With both groups closed only group rows remain, and these never count as a focused
    // component.
    QVERIFY(!form->Focused());
    form->MenuViewExpand->trigger();
    QCOMPARE(w.Names(*form).size(), 6);
    // The filter: only the containers, grouped still; cleared, all again.
    form->MenuViewFilterBox->trigger();
    form->FilterBox->SetFilter(1, "Kind", "Container");
    QCOMPARE(form->FilterBox->LabelFilter->text(), QString("Kind = Container"));
    // The Command group disappears altogether, since a group without a passing row gets no row of
    // its own.
    QCOMPARE(w.Names(*form), (QStringList{"?", "Alpha", "Zeta"}));
    form->FilterBox->ButtonFilterClear->click();
    QCOMPARE(w.Names(*form).size(), 6);
    // A hidden grouping box groups nothing.
    form->MenuViewGroupByBox->trigger();
    QCOMPARE(w.Names(*form), (QStringList{"Alpha", "Count", "Load", "Zeta"}));
    form->close();
    QTRY_VERIFY(!FindSystemEditor(*w.Frame));
    // The default passed to ReadBool is the opposite of the expected value here and in the next
    // check, so a setting that was never saved fails the test.
    QVERIFY(!w.Server.Store.ReadBool("Form\\EditorSystemForm\\View", "GroupByBox", true));
    QVERIFY(w.Server.Store.ReadBool("Form\\EditorSystemForm\\View", "FilterBox", false));
    TEditorSystemForm* again = w.Open();
    QVERIFY(again->MenuViewFilterBox->isChecked() && !again->FilterBox->isHidden());
    QVERIFY(!again->MenuViewGroupByBox->isChecked() && again->GroupByBox->isHidden());
  }

  // The rows of equal keys in one group each, the groups in order whatever the case, the members
  // in theirs; a closed group keeps its row.
  void groupRowsLayOutTheGroups() {
    // Items 0 to 4 have the keys b, A, B, empty and a; group A is closed. The empty key comes
    // first with item 3, then A with its two members hidden, then b with items 0 and 2. A group
    // takes the spelling of its first item.
    const std::vector<TGroupedRow> rows = GroupRows({"b", "A", "B", "", "a"}, {"A"});
    QStringList shown;
    for (const TGroupedRow& r : rows)
      shown << (r.Item < 0 ? "[" + r.Group + ":" + QString::number(r.Count) + (r.Expanded ? "+" : "-") + "]"
                           : QString::number(r.Item));
    QCOMPARE(shown, (QStringList{"[:1+]", "3", "[A:2-]", "[b:2+]", "0", "2"}));
    // With footers an open group ends in its sums' row; a closed one has none.
    QStringList footed;
    // Footer is asked before Item, so a sums' row is shown as such whatever its Item holds. The
    // closed group A gets none, while b ends in "=b:2".
    for (const TGroupedRow& r : GroupRows({"b", "A", "B", "", "a"}, {"A"}, true))
      footed << (r.Footer     ? "=" + r.Group + ":" + QString::number(r.Count)
                 : r.Item < 0 ? "[" + r.Group + "]"
                              : QString::number(r.Item));
    QCOMPARE(footed, (QStringList{"[]", "3", "=:1", "[A]", "[b]", "0", "2", "=b:2"}));
  }

  // Each column's filter-row box by the column's operator; all boxes must pass; Escape empties a
  // box, and the filter box shows the conditions and clears them.
  void filterRowFiltersByItsOperators() {
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"Region", "Paid", "Amount"});
    QTableView view;
    auto* header = new TFilterRowHeader(&view);
    view.setHorizontalHeader(header);
    view.setModel(&model);
    // One operator for each column, in order: Region contains, Paid equals, Amount is at least.
    header->SetOperators({foContains, foEqual, foGreaterEqual});
    header->SetFilterRowShown(true);
    QCOMPARE(header->Edits.size(), std::size_t(3));
    // The object names count from 1, the vector from 0.
    QCOMPARE(header->Edits[2]->objectName(), QString("EditFilterRow3"));
    // "OR" is found in North whatever the case, but "Tru" does not equal True. Amounts compare as
    // numbers: 9.5 fails against 10, though as text it would sort after it. A cell without a
    // number fails, as does a typed text that is no number, even against 100; an empty box lets
    // everything pass.
    struct TCase {
      int Column;
      QString Typed, Cell;
      bool HasNumber;
      double Number;
      bool Passes;
    } cases[] = {
        {0, "OR", "North", false, 0, true},  {0, "orth", "South", false, 0, false}, {1, "true", "True", false, 0, true},
        {1, "Tru", "True", false, 0, false}, {2, "10", "", true, 10, true},         {2, "10", "", true, 9.5, false},
        {2, "2.5", "", true, 3, true},       {2, "0", "", false, 0, false},         {2, "many", "", true, 100, false},
        {0, "", "", false, 0, true},
    };
    for (const TCase& c : cases) {
      // Empties the boxes first, since the text left from the previous case would otherwise have
      // to pass as well.
      header->Clear();
      header->SetText(c.Column, c.Typed);
      const bool passes = header->Passes([&](int) { return c.Cell; },
                                         [&](int, double& v) {
                                           v = c.Number;
                                           return c.HasNumber;
                                         });
      QVERIFY2(passes == c.Passes, qPrintable(QString::number(c.Column) + " " + c.Typed));
    }
    // Two boxes: both must pass.
    header->Clear();
    header->SetText(0, "no");
    header->SetText(2, "5");
    // The inner function captures n by value, as it is called after the outer one has returned.
    auto number = [](double n) {
      return [n](int, double& v) {
        v = n;
        return true;
      };
    };
    // North contains "no" and 5 is at least 5, so both pass. With 4 the second box fails, and that
    // alone rejects the row.
    QVERIFY(header->Passes([](int) { return QString("North"); }, number(5)));
    QVERIFY(!header->Passes([](int) { return QString("North"); }, number(4)));
    TFilterBox box;
    box.AttachFilterRow(*header);
    header->SetText(2, "6");
    QCOMPARE(box.LabelFilter->text(), QString("Region contains no and Amount >= 6"));
    QVERIFY(box.ButtonFilterClear->isEnabled());
    // Escape empties only the box that has the key press; the condition on Amount stays, and the
    // label follows.
    QTest::keyClick(header->Edits[0], Qt::Key_Escape);
    QCOMPARE(header->Text(0), QString());
    QCOMPARE(box.LabelFilter->text(), QString("Amount >= 6"));
    box.ButtonFilterClear->click();
    QVERIFY(!header->Active() && box.LabelFilter->text().isEmpty());
    // A hidden row filters nothing.
    header->SetText(0, "x");
    // Hiding the row switches its filtering off even though a text was just typed into a box.
    header->SetFilterRowShown(false);
    QVERIFY(!header->Active() && header->Edits[0]->isHidden());
  }

  void settingsAreKept() {
    TWorld w;
    TEditorSystemForm* form = w.Open();
    form->MenuViewFindPanel->trigger();
    form->MenuInspectorBands->trigger();
    form->close();
    // The window must be gone before the next Open, which would otherwise return this same window
    // instead of building one from the saved settings.
    QTRY_VERIFY(!FindSystemEditor(*w.Frame));
    QVERIFY(w.Server.Store.ReadBool("Form\\EditorSystemForm\\View", "FindPanel", false));
    TEditorSystemForm* again = w.Open();
    QVERIFY(again->MenuViewFindPanel->isChecked());
    QVERIFY(again->Inspector->Bands());
  }

  void everyTextIsGerman() {
    // The language is set before the window is built, so its texts are created in that language.
    // Each call uses a world of its own, whose window is gone before the next language is applied.
    auto texts = [](int iLanguage) {
      ApplyStudioLanguage(iLanguage);
      TWorld w;
      return widgets::testing::ShownTexts(*w.Open());
    };
    const auto english = texts(-1);
    const auto german = texts(0);
    const QStringList missing = widgets::testing::MissingGerman(
        english, german,
        {"OK", "Name", "Text", "ADO", "System", "System: Sales", "Magenta", "Orange", "Dimension", "Test"},
        {ZELQ_SOURCE_DIR "/studio/components/system"});
    // Goes back to English before the check, because a failing QVERIFY2 leaves the slot at once
    // and the following tests would run in German.
    ApplyStudioLanguage(-1);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
  }

  void picture() {
    TWorld w;
    w.Make("TIntCommand", "LoadSales")->SetValue("MainColor", "mcGreen");
    w.Make("TIntContainer", "NightlySteps");
    w.Make("TIntCommand", "SaveDatabase");
    TEditorSystemForm* form = w.Open();
    form->resize(1000, 480);
    form->GridFrameView->FocusRow(0);
    // Checks only that the image could be written; what it looks like is not compared.
    QVERIFY(form->grab().save(Shots() + "/system-window.png"));
  }
};

// Supplies a main with the QApplication that the widgets and the clipboard need. The moc file is
// included after it because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(SystemEditorTest)
#include "SystemEditorTest.moc"
