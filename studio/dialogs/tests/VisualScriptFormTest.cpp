// The visual formula editor against a scripted server: what it reads and in which order, the
// pages it builds, the lines it sends back (unchanged: SHOW's lines in their canonical form), the
// checks that stop a save, a failed load that keeps OK off, the step form, and the box dialogs;
// pictures of the window and every dialog.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "ScriptedRunner.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/VisualScriptForm.h"
#include "zelq/widgets/UiTestDriver.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

using TReply = testing::TScriptedRunner::TReply;

// The formula as the server keeps it: a calculation of Margin (Price - Cost with a constant),
// one of an unknown field and a box of a kind the TABLE catalogue lacks (both dropped).
const std::vector<std::pair<std::string, std::string>> kFormula = {
    {"GROUP", "Margin"},     {"GROUPINFOS", "Price less cost<LineBreak>per unit"},
    {"ITEM", "Subtraction"}, {"ITEMID", "{S}"},
    {"ITEMINPUT", "{P}"},    {"ITEMINPUT", "{C}"},
    {"ITEMCOLOR", "Green"},  {"ITEMX", "96"},
    {"ITEMY", "120"},        {"ITEM", "Field"},
    {"ITEMID", "{P}"},       {"ITEMINPUT", "Price"},
    {"ITEMINPUT", ""},       {"ITEMX", "0"},
    {"ITEMY", "0"},          {"ITEM", "Multiplication"},
    {"ITEMID", "{C}"},       {"ITEMINPUT", "{F}"},
    {"ITEMINPUT", "{N}"},    {"ITEMX", "192"},
    {"ITEMY", "48"},         {"ITEM", "Field"},
    {"ITEMID", "{F}"},       {"ITEMINPUT", "Cost"},
    {"ITEMINPUT", ""},       {"ITEMX", "144"},
    {"ITEMY", "0"},          {"ITEM", "Number"},
    {"ITEMID", "{N}"},       {"ITEMINPUT", "1.5"},
    {"ITEMX", "312"},        {"ITEMY", "0"},
    {"GROUP", "Unknown"},    {"GROUPINFOS", ""},
    {"ITEM", "Number"},      {"ITEMID", "{X}"},
    {"ITEMINPUT", "2"},      {"ITEMX", "0"},
    {"ITEMY", "0"},
};

// One scripted server with its prompt and connection, made anew for each test that needs one, so
// that a reply changed in one test does not reach the next. The form is handed the address of the
// runner and the connection, so the world has to outlive every form it opens. Copying a world
// would leave Runner.Prompt on the old world's prompt.
struct TWorld {
  model::TRecordingPrompt Prompt;
  testing::TScriptedRunner Runner;
  client::TConnection Connection;
  TWorld() {
    Runner.Prompt = &Prompt;
    // A reply is given as field names, records and error text. Replies are found by the request's
    // first line alone, so SHOW TABLE FIELDS gives the same five fields whichever table is asked
    // for.
    Runner.Replies["SHOW TABLES"] = {{"Table"}, {{"Sales"}, {"Budget"}, {"Empty"}}, {}};
    // Region is the only dimension, and therefore the one name FindField refuses. Price, Cost and
    // Margin are the numbers the tests make pages for, and Note is the text field the modal field
    // dialog picks.
    Runner.Replies["SHOW TABLE FIELDS"] = {{"Name", "Kind", "Fixed", "Group"},
                                           {{"Region", "Dimension", "False", ""},
                                            {"Price", "Double", "False", ""},
                                            {"Cost", "Double", "False", ""},
                                            {"Margin", "Double", "False", ""},
                                            {"Note", "String", "False", ""}},
                                           {}};
    // NORTH is in capitals here but North in the tree below. LookupDialog needs this difference to
    // show that the same item is not added twice under another case.
    Runner.Replies["SHOW ITEMS"] = {{"Item", "Caption1"}, {{"NORTH", "Norden"}, {"South", "Sueden"}}, {}};
    Runner.Replies["SHOW TREES"] = {{"Tree"}, {{"Areas"}}, {}};
    Runner.Replies["SHOW TREE ITEMS"] = {
        {"Level", "Type", "Name", "Caption1"}, {{"1", "Sum", "All", "All"}, {"2", "Item", "North", ""}}, {}};
    // The third column is the number of inputs: 2 for the operators and Case, 0 for Field and
    // Number. The box helper in ChecksStopTheSave uses the same counts.
    Runner.Replies["SHOW VISUAL COMMANDS"] = {{"Name", "Caption", "Count", "Group"},
                                              {{"Addition", "+", "2", "Operators"},
                                               {"Subtraction", "-", "2", "Operators"},
                                               {"Multiplication", "*", "2", "Operators"},
                                               {"Percent", "Percent", "2", "Operators"},
                                               {"Field", "Field", "0", "Values"},
                                               {"Number", "Number", "0", "Values"},
                                               {"Case", "Case", "2", "Logic"}},
                                              {}};
    TReply formula{{"Name", "Value"}, {}, {}};
    for (const auto& [n, v] : kFormula) formula.Records.push_back({n, v});
    // The table and the step get the same formula, so Canonical() gives the expected lines for
    // both kinds of save.
    Runner.Replies["SHOW TABLE VISUAL"] = formula;
    Runner.Replies["SHOW STEP VISUAL"] = formula;
    // An empty reply still has to be in the map: the runner answers true for it, with no fields
    // and no records, whereas a request without an entry fails.
    Runner.Replies["SET TABLE VISUAL"] = {};
    Runner.Replies["SET STEP VISUAL"] = {};
  }
  // The form has no parent, so the test that opens it has to delete it. The tests hold it in a
  // QPointer, which turns null if the form deletes itself first.
  TEditorVisualScriptForm* Open() { return new TEditorVisualScriptForm(Prompt, {&Runner, &Connection}, nullptr); }
};

// The lines a save of the loaded formula has to send, as NAME=VALUE: the 32 entries of the Margin
// group. It stops at the Unknown group, whose page is dropped at loading, so that group has to
// stay last in kFormula. An empty value keeps its line, as in "ITEMINPUT=".
QStringList Canonical() {
  QStringList lines;
  for (const auto& [n, v] : kFormula) {
    if (n == "GROUP" && v == "Unknown") break;
    lines << QString::fromStdString(n + "=" + v);
  }
  return lines;
}

// Writes a picture of the widget for a person to look at; nothing compares it. QVERIFY here
// returns only from this helper: a picture that can't be written marks the test as failed, but the
// test runs on.
void Save(QWidget& iWidget, const QString& iName) {
  const QString folder =
      qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath() + "/zelq-test-artifacts") + "/scripting";
  // Saving a picture does not create folders, so the whole path is made first.
  QDir().mkpath(folder);
  QVERIFY(iWidget.grab().save(folder + "/" + iName + ".png"));
}

}  // namespace

// Each test builds its own world, drives the form through its public members and then reads what
// the runner and the prompt have recorded. Qt Test calls the private slots one by one in the order
// they are declared, with initTestCase before all others.
class VisualScriptFormTest : public QObject {
  Q_OBJECT
private slots:
  // Number texts such as 1.5 would otherwise follow the locale of the machine. It has to be set
  // before the first widget is made, since widgets take the default locale when they are
  // constructed.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  // Opened on a table: its requests in order, one page for the known field, and OK without a
  // change sends exactly SHOW's lines of that page.
  void LoadTableAndSaveUnchanged() {
    TWorld w;
    QPointer<TEditorVisualScriptForm> f = w.Open();
    f->LoadTable("Sales");
    // Take() also empties the record, so the second Take() after the click on OK sees the save
    // alone.
    const QStringList asked = w.Runner.Take();
    QCOMPARE(asked.size(), 4);
    QCOMPARE(asked[1], QString("SHOW TABLE FIELDS|TABLE=[Sales]"));
    QCOMPARE(asked[2], QString("SHOW VISUAL COMMANDS|FILTER=[TABLE]"));
    QCOMPARE(asked[3], QString("SHOW TABLE VISUAL|TABLE=[Sales]"));
    QCOMPARE(f->windowTitle(), QString("Visual Script: Sales"));
    QCOMPARE(f->PageControlGroups->count(), 1);
    QCOMPARE(f->PageControlGroups->tabText(0), QString("Margin"));
    QCOMPARE(f->EditCopy->count(), 2);  // every table but this one
    // The lookup trims blanks, ignores case and answers in the table's own spelling. Var20 is not
    // among the fields of the table and is still found, while a refused name gives an empty text.
    QCOMPARE(f->FindField(" margin "), QString("Margin"));
    QCOMPARE(f->FindField("Region"), QString());  // a dimension is no target
    QCOMPARE(f->FindField("var20"), QString("Var20"));
    QCOMPARE(int(f->LookupFields().size()), 1);
    visual::TVisualGroup* g = f->ActiveGroup();
    QCOMPARE(int(g->Items().size()), 5);
    // Only inputs that name another box are wires: the subtraction takes {P} and {C}, the
    // multiplication {F} and {N}, which makes 4. The field names Price and Cost and the constant
    // 1.5 are inputs too, but belong to the box itself.
    QCOMPARE(int(g->Links().size()), 4);
    // The server's <LineBreak> has become a real line break in the memo. The expected text is
    // reduced to a plain newline because toPlainText() separates lines that way.
    QCOMPARE(f->MemoInfos->toPlainText(), QString("Price less cost\r\nper unit").replace("\r\n", "\n"));
    QVERIFY(f->ButtonOK->isEnabled());
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    Save(*f, "EditorVisualScriptForm");
    // What the driver reads of the canvas.
    const QJsonObject shown = g->ShownData();
    QCOMPARE(shown["boxes"].toArray()[0].toObject()["color"].toString(), QString("Green"));
    QCOMPARE(shown["wires"].toArray().size(), 4);
    // The driver finds widgets by their object names under the window's name, so renaming one of
    // these breaks scripts that address it. The name is passed as the message to show which one
    // was not found.
    for (const char* n : {"TreeFields", "TreeCommands", "PageControlGroups", "MemoInfos", "BarGroups", "ButtonOK",
                          "ButtonCancel", "EditCopy", "VisualGroup"})
      QVERIFY2(widgets::TUiTestDriver::Find(QString("EditorVisualScriptForm/") + n), n);
    f->ButtonOK->click();
    const QStringList sent = w.Runner.Take();
    QCOMPARE(sent.size(), 1);
    // The order counts as well as the content: request, table, then the page's lines just as they
    // were loaded. The Unknown group is not sent back.
    QCOMPARE(sent[0], (QStringList{"SET TABLE VISUAL", "TABLE=[Sales]"} + Canonical()).join('|'));
    // Closing may have deleted the form or only hidden it; either is accepted.
    QVERIFY(!f || !f->isVisible());
  }

  // The checks before sending, each shown with nothing sent; the used-before question.
  void ChecksStopTheSave() {
    TWorld w;
    // The table starts without a formula, so the pages of a case are just those its Build adds.
    w.Runner.Replies["SHOW TABLE VISUAL"] = {{"Name", "Value"}, {}, {}};
    // One save: Build fills the form, Answer is what the prompt replies to a question (0 goes on
    // with the save, 1 stops it), and an empty Message or Question means that none may be shown.
    struct TCase {
      const char* Name;
      std::function<void(TEditorVisualScriptForm&)> Build;
      int Answer;
      QString Message, Question;
      bool Sent;
    };
    // Adds a box without going through the command catalogue or a dialog. The field is written
    // straight into the box's data, and a Field box gets no inputs, as in the catalogue.
    auto box = [](visual::TVisualGroup* g, const char* iKind, const char* iField = "") {
      const int count = std::string(iKind) == "Field" ? 0 : 2;
      visual::TVisualItem* i = g->AddItem(client::TVisualItemCommand{iKind, iKind, count, {}});
      i->Data().Field = iField;
      return i;
    };
    const std::vector<TCase> cases = {
        {"empty page", [](TEditorVisualScriptForm& f) { f.AddGroupPage("Margin"); }, 0, "Empty visual script.", "",
         false},
        {"two outputs",
         [&](TEditorVisualScriptForm& f) {
           // Neither box feeds the other, so the page would have two results and is refused.
           auto* g = f.AddGroupPage("Margin");
           box(g, "Field", "Price");
           box(g, "Field", "Cost");
         },
         0, "Invalid visual script", "", false},
        {"unknown field", [&](TEditorVisualScriptForm& f) { box(f.AddGroupPage("Nope"), "Field", "Price"); }, 0,
         "Invalid field \"Nope\".", "", false},
        {"used before, No",
         [&](TEditorVisualScriptForm& f) {
           // The order of the pages matters: Margin comes first and reads Price, which only the
           // second page calculates. That second page reading Price itself adds no further
           // question.
           box(f.AddGroupPage("Margin"), "Field", "Price");
           box(f.AddGroupPage("Price"), "Field", "Price");  // its own field is no use
         },
         1, "", "Field \"Price\" is used before in calculation \"Margin\". Save anyway?", false},
        {"used before, Yes",
         [&](TEditorVisualScriptForm& f) {
           box(f.AddGroupPage("Margin"), "Field", "Price");
           box(f.AddGroupPage("Price"), "Field", "Cost");
         },
         0, "", "Field \"Price\" is used before in calculation \"Margin\". Save anyway?", true},
    };
    // The world is shared by all cases, so the prompt's lists are emptied and its answer is set
    // again before each one. The form is new every time, because pages left from one case would
    // change the next.
    for (const TCase& c : cases) {
      w.Prompt.Messages.clear();
      w.Prompt.Questions.clear();
      w.Prompt.Answer = c.Answer;
      QPointer<TEditorVisualScriptForm> f = w.Open();
      f->LoadTable("Sales");
      // Drops the requests of the load, so that the count below is 1 for a save that was sent and
      // 0 for one that was stopped.
      w.Runner.Take();
      c.Build(*f);
      QCOMPARE(f->SaveVisualScript(), c.Sent);
      QVERIFY2(w.Prompt.Messages == (c.Message.isEmpty() ? QStringList() : QStringList{c.Message}), c.Name);
      // Comparing the whole list also catches a question asked twice or one that should not have
      // come up.
      QVERIFY2(w.Prompt.Questions == (c.Question.isEmpty() ? QStringList() : QStringList{c.Question}), c.Name);
      QCOMPARE(w.Runner.Take().size(), c.Sent ? 1 : 0);
      delete f;
    }
  }

  // A failed load keeps OK and Save off; a step reads and writes its own lines; Copy from a
  // table without formula says so.
  void FailedLoadStepAndCopy() {
    TWorld w;
    // Only the error is set and the records stay in place: the runner looks at the error first,
    // shows it in the prompt and fails the request.
    w.Runner.Replies["SHOW TABLE VISUAL"].Error = "Error: Table is locked.";
    QPointer<TEditorVisualScriptForm> f = w.Open();
    f->LoadTable("Sales");
    QVERIFY(!f->ButtonOK->isEnabled());
    QCOMPARE(f->LabelStatus->text(), QString("Not loaded."));
    QCOMPARE(w.Prompt.Messages, QStringList{"Error: Table is locked."});
    // The save refuses by itself as well and does not rely on the disabled button. Otherwise a
    // form that never read the formula could overwrite it with nothing.
    QVERIFY(!f->SaveVisualScript());
    delete f;
    w.Runner.Take();

    // A new world, as the first one still fails SHOW TABLE VISUAL.
    TWorld s;
    QPointer<TEditorVisualScriptForm> step = s.Open();
    // The arguments are calculation, step and table. The catalogue is the second request here and
    // the third for a table, and it is filtered by STEP instead of TABLE.
    step->LoadStep("Plan", "Step1", "Sales");
    const QStringList asked = s.Runner.Take();
    QCOMPARE(asked[1], QString("SHOW VISUAL COMMANDS|FILTER=[STEP]"));
    QCOMPARE(asked[2], QString("SHOW STEP VISUAL|CALCULATION=[Plan]|STEP=[Step1]"));
    QCOMPARE(step->windowTitle(), QString("Visual Script: Step1"));
    QVERIFY(step->SaveVisualScript());
    QCOMPARE(s.Runner.Take()[0],
             (QStringList{"SET STEP VISUAL", "CALCULATION=[Plan]", "STEP=[Step1]"} + Canonical()).join('|'));
    delete step;

    TWorld c;
    QPointer<TEditorVisualScriptForm> copy = c.Open();
    copy->LoadTable("Sales");
    // Changed only after Sales has loaded its formula. Replies do not depend on the table name, so
    // from here on every table would answer with no formula.
    c.Runner.Replies["SHOW TABLE VISUAL"] = {{"Name", "Value"}, {}, {}};
    copy->EditCopy->setCurrentIndex(1);
    // Qt emits activated only when a user picks an entry, not when the index is set in code, so
    // the signal is sent by hand. Entry 1 is Empty, because Sales itself is left out of the list.
    emit copy->EditCopy->activated(1);
    QCOMPARE(c.Prompt.Messages, QStringList{"No visual script in table \"Empty\"."});
    // The page loaded before is still there: a copy that finds nothing does not clear the form.
    QCOMPARE(copy->PageControlGroups->count(), 1);
    delete copy;
  }

  // The dialogs of the boxes: their lists, their refusals and what OK writes.
  void ItemDialogs() {
    TWorld w;
    QPointer<TEditorVisualScriptForm> f = w.Open();
    f->LoadTable("Sales");

    // The dialog writes into this very box when OK is clicked, so the box has to live as long as
    // the dialog is in use.
    client::TVisualItem percent;
    percent.Init("Percent", "Percent", 2);
    auto* change = new TEditorVisualChangeForm(w.Prompt, nullptr);
    change->LoadItem(percent);
    QCOMPARE(change->GridFunctionsView->topLevelItemCount(), 2);
    change->show();
    Save(*change, "EditorVisualChangeForm");
    // The second of the two functions is the deviation. Both name and caption of the box have to
    // change, since the name is sent to the server and the caption is what the box shows.
    change->GridFunctionsView->setCurrentItem(change->GridFunctionsView->topLevelItem(1));
    change->ButtonOK->click();
    QCOMPARE(percent.Name, std::string("PercentDeviation"));
    QCOMPARE(percent.Caption, std::string("Percent Deviation"));

    auto* field = new TEditorVisualFieldForm(w.Prompt, nullptr);
    // The field is asked for as "cost" and the row Cost gets selected: the dialog finds the
    // current field whatever its case.
    field->LoadField(*f->TreeFields, "cost", "Caption1", true);
    QCOMPARE(field->TreeFields->currentItem()->text(TEditorVisualScriptForm::cField), QString("Cost"));
    QCOMPARE(field->EditFormat->text(), QString("Caption1"));
    field->show();
    Save(*field, "EditorVisualFieldForm");
    // A top row of the tree is a group heading and not a field, so OK refuses and the dialog stays
    // usable for the next attempt. takeLast() fails the comparison if a different message came
    // last.
    field->TreeFields->setCurrentItem(field->TreeFields->topLevelItem(0));
    field->ButtonOK->click();
    QCOMPARE(w.Prompt.Messages.takeLast(), QString("No field selected."));
    field->ListFormats->setCurrentRow(4);
    // Setting the current row does not emit itemClicked, which is what puts the format into the
    // edit, so the click is sent by hand.
    emit field->ListFormats->itemClicked(field->ListFormats->item(4));
    field->TreeFields->setCurrentItem(field->TreeFields->topLevelItem(0)->child(1));
    field->ButtonOK->click();
    QCOMPARE(field->ResultFormat, QString("Attribute="));
    QVERIFY(!field->ResultText.isEmpty());

    std::vector<std::string> list{"a"};
    auto* values = new TEditorVisualListForm(nullptr);
    values->LoadList("Case", list);
    QCOMPARE(values->windowTitle(), QString("Case"));
    // Empty lines are dropped, but a line holding a single blank is a value and stays: the six
    // lines give "x", " " and "y".
    values->MemoItems->setPlainText("x\n \n\ny\n\n");
    values->show();
    Save(*values, "EditorVisualListForm");
    values->ButtonOK->click();
    QCOMPARE(list, (std::vector<std::string>{"x", " ", "y"}));

    client::TVisualItem filter;
    filter.Init("Filter", "Filter", 0);
    auto* filters = new TEditorVisualFilterForm(w.Prompt, nullptr);
    // With no filters to choose from, OK can only refuse. The same dialog is then loaded again
    // with two filters, and the name of the chosen one, Year, goes into the box.
    filters->LoadFilter(filter, {});
    filters->show();
    Save(*filters, "EditorVisualFilterForm");
    filters->ButtonOK->click();
    QCOMPARE(w.Prompt.Messages.takeLast(), QString("No filter selected."));
    filters->LoadFilter(filter, {{"Region", "Region", "Items"}, {"Year", "Time", "Tree"}});
    filters->GridFiltersView->setCurrentItem(filters->GridFiltersView->findItems("Year", Qt::MatchExactly).value(0));
    filters->ButtonOK->click();
    QCOMPARE(filter.Filter, std::string("Year"));

    auto* find = new TEditorVisualFindForm(w.Prompt, nullptr);
    // Price is read on the Margin page, which makes the one row.
    find->LoadField("Price", *f->PageControlGroups);
    QCOMPARE(find->windowTitle(), QString("Find: Price"));
    QCOMPARE(find->GridFieldsView->topLevelItemCount(), 1);
    find->LoadField("Margin", *f->PageControlGroups);  // only its own page reads it: not a use
    QCOMPARE(find->GridFieldsView->topLevelItemCount(), 0);
    find->show();
    Save(*find, "EditorVisualFindForm");
    // The list is empty after the second search, so there is no calculation to go to and OK
    // refuses.
    find->ButtonOK->click();
    QCOMPARE(w.Prompt.Messages.takeLast(), QString("No calculation selected."));
    delete find;
    delete f;
  }

  // A box's dialog run modally by a double click writes the box when it closes with OK, and
  // leaves it as it was when cancelled.
  void ItemDialogsRunModally() {
    TWorld w;
    QPointer<TEditorVisualScriptForm> f = w.Open();
    f->LoadTable("Sales");
    visual::TVisualGroup* g = f->ActiveGroup();
    visual::TVisualItem* number = nullptr;
    visual::TVisualItem* field = nullptr;
    // The page has two Field boxes and the first one found is kept; there is only one Number.
    for (visual::TVisualItem* i : g->Items()) {
      if (i->Data().Name == "Number") number = i;
      if (i->Data().Name == "Field" && !field) field = i;
    }
    QVERIFY(number && field);
    // Has to be called before ItemDialog, which does not return until its dialog closes. The timer
    // fires inside the dialog's own event loop and does the work there. Name and work are captured
    // by value because this lambda has returned by then.
    auto answer = [](const char* iDialog, std::function<void(QWidget&)> iDo) {
      QTimer::singleShot(0, [iDialog, iDo] {
        QWidget* d = QApplication::activeModalWidget();
        if (d && d->objectName() == iDialog) iDo(*d);
      });
    };
    answer("EditorDoubleForm", [](QWidget& d) {
      d.findChild<QDoubleSpinBox*>()->setValue(2.25);
      d.findChild<QPushButton*>("ButtonOK")->click();
    });
    QVERIFY(f->ItemDialog(*g, *number, false));
    QCOMPARE(number->Data().Double, 2.25);
    // Enters 7 and cancels. The box still holds 2.25 from the first round, which shows that the
    // dialog does not write while values are being entered.
    answer("EditorDoubleForm", [](QWidget& d) {
      d.findChild<QDoubleSpinBox*>()->setValue(7);
      d.findChild<QPushButton*>("ButtonCancel")->click();
    });
    QVERIFY(!f->ItemDialog(*g, *number, false));
    QCOMPARE(number->Data().Double, 2.25);
    answer("EditorVisualFieldForm", [](QWidget& d) {
      auto* tree = d.findChild<QTreeWidget*>("TreeFields");
      // Fields sit below group rows, so the search has to be recursive, and it compares the column
      // with the field's name.
      tree->setCurrentItem(
          tree->findItems("Note", Qt::MatchExactly | Qt::MatchRecursive, TEditorVisualScriptForm::cField).value(0));
      d.findChild<QLineEdit*>("EditFormat")->setText("Caption2");
      d.findChild<QPushButton*>("ButtonOK")->click();
    });
    QVERIFY(f->ItemDialog(*g, *field, false));
    QCOMPARE(field->Data().Field, std::string("Note"));
    QCOMPARE(field->Data().Format, std::string("Caption2"));
    // An operator just dropped opens nothing.
    QVERIFY(!f->ItemDialog(*g, *g->Items()[0], true));
    delete f;
  }

  // The lookup dialog: a box's lists read into condition rows (a part of the wrong length
  // dropped), conditions added once each, written back in the order they were added.
  void LookupDialog() {
    TWorld w;
    client::TVisualItem box;
    box.Init("Lookup", "Lookup", 1);
    box.Table = "Sales";
    box.Field = "Price";
    box.Rule = "Max";
    box.DateOffset = -2;
    box.Fields = "[Region]";
    // A part has two names (dimension, item) or three (dimension, tree, item). [X] has only one
    // and gives no row, so the box starts with one row from Fields and two from Items.
    box.Items = "[Region].[North],[Region].[Areas].[All],[X]";
    auto* f = new TEditorVisualLookupForm(w.Prompt, {&w.Runner, &w.Connection}, nullptr);
    f->LoadLookup({"Region"}, box);
    QCOMPARE(f->EditTable->currentText(), QString("Sales"));
    QCOMPARE(f->EditField->currentData().toString(), QString("Price"));
    QCOMPARE(f->EditField->currentText(), QString("Price (Number)"));
    QCOMPARE(f->EditRule->currentData().toString(), QString("Max"));
    QCOMPARE(f->EditDateOffset->value(), -2);
    QCOMPARE(f->EditMaxRecords->currentText(), QString("1000"));
    QCOMPARE(f->PageControlDimensions->indexOf(f->GridFiltersView), -1);  // a table formula: no filters
    QStringList captions;
    for (const auto& r : f->Rows()) captions << QString::fromStdString(r.Caption());
    QCOMPARE(captions, (QStringList{"Region", "Region/North", "Region/Areas (All)"}));
    QCOMPARE(f->Dimensions(), QStringList{"Region"});
    // The requests of the load are dropped, so the item request below must come from choosing the
    // dimension. Its limit of 1000 is the one shown in EditMaxRecords.
    w.Runner.Take();
    f->SetDimension("Region");
    QVERIFY(w.Runner.Take().contains("SHOW ITEMS|DIMENSION=[Region]|FIND=|MAXRECORDS=1000"));
    QCOMPARE(f->GridItemsView->topLevelItemCount(), 2);
    // The rows come flat with a level: North at level 2 goes below All at level 1.
    QCOMPARE(f->TreeItems->topLevelItem(0)->child(0)->text(1), QString("North"));
    f->PageControlDimensions->setCurrentIndex(1);
    // Both items are selected, but NORTH matches the North row already there regardless of case.
    // Only South is added, and 3 rows become 4.
    for (int i = 0; i < 2; ++i) f->GridItemsView->topLevelItem(i)->setSelected(true);
    f->AddFromPage();  // NORTH is North already
    QCOMPARE(int(f->Rows().size()), 4);
    f->GridLookupsView->clearSelection();
    // Removes the row that stands for the field Region and adds it again from the first page, so
    // it now comes last. Fields and items are written to separate texts, so the order within Items
    // is unaffected.
    f->GridLookupsView->findItems("Region", Qt::MatchExactly, 1).value(0)->setSelected(true);
    f->DeleteRows();
    f->PageControlDimensions->setCurrentIndex(0);
    f->GridFieldsView->topLevelItem(0)->setSelected(true);
    f->AddFromPage();
    f->show();
    Save(*f, "EditorVisualLookupForm");
    f->ButtonOKClick();
    QCOMPARE(box.Items, std::string("[Region].[North],[Region].[Areas].[All],[Region].[South]"));
    QCOMPARE(box.Fields, std::string("[Region]"));
    QCOMPARE(box.Rule, std::string("Max"));
    // A new box names no table of the list: nothing is chosen, and OK says so.
    client::TVisualItem fresh;
    fresh.Init("Lookup", "Lookup", 1);
    auto* g = new TEditorVisualLookupForm(w.Prompt, {&w.Runner, &w.Connection}, nullptr);
    g->LoadLookup({}, fresh);
    g->ButtonOKClick();
    QCOMPARE(w.Prompt.Messages.takeLast(), QString("No table selected."));
    // The refusal has left the box as it was: "Table" is what a new box holds, and it is not among
    // Sales, Budget and Empty.
    QCOMPARE(fresh.Table, std::string("Table"));
    delete g;
  }

  // A field row dropped on the tab bar makes its page; a dimension's does not.
  void FieldDroppedOnTheTabs() {
    TWorld w;
    QPointer<TEditorVisualScriptForm> f = w.Open();
    f->LoadTable("Sales");
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTabBar* tabs = f->PageControlGroups->tabBar();
    // Sends the drag straight to the tab bar without a mouse. sendEvent returns only when the
    // event has been handled, so the data and the events can live on the stack.
    auto drop = [&](const char* iField) {
      QMimeData data;
      data.setData(visual::kVisualRowMime, QString(R"({"source":"field","name":"%1"})").arg(iField).toUtf8());
      // As a drag arrives: entered, moved, dropped.
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tabs, &enter);
      QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tabs, &move);
      QDropEvent e(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tabs, &e);
    };
    // Region leaves the one page Margin as it is; Cost is a number and gets a second page behind
    // it.
    drop("Region");
    QCOMPARE(f->PageControlGroups->count(), 1);
    drop("Cost");
    QCOMPARE(f->PageControlGroups->count(), 2);
    QCOMPARE(f->PageControlGroups->tabText(1), QString("Cost"));
    delete f;
  }

  // Print All: every page in a landscape preview (a PDF here, without a window).
  void PrintAllWritesEveryPage() {
    TWorld w;
    QPointer<TEditorVisualScriptForm> f = w.Open();
    f->LoadTable("Sales");
    // A second page, with a box on it, so that the count at the end can tell every page from just
    // the current one.
    f->AddGroupPage("Price")->AddItem(client::TVisualItemCommand{"Number", "Number", 0, {}});
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/visual.pdf";
    // Read when the action runs, so it is set before the trigger, and removed afterwards because
    // the environment belongs to the whole process.
    qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
    f->findChild<QAction*>("MenuFilePrintAll")->trigger();
    qunsetenv("ZELQ_PRINT_TO");
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QString kept = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/scripting/VisualPrintAll.pdf";
    QDir().mkpath(QFileInfo(kept).path());
    // QFile::copy does not overwrite, so the file of an earlier run has to go first.
    QFile::remove(kept);
    QFile::copy(pdf, kept);
    QProcess info;
    // Needs the pdfinfo program on the path; if it cannot start, the wait fails and the test with
    // it.
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished());
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // The word boundary keeps 2 from matching the start of a number such as 20.
    QVERIFY2(text.contains(QRegularExpression("Pages:\\s+2\\b")), qPrintable(text));
    delete f;
  }

  // The opener rows the manager and the steps window call.
  void OpenersAreInstalled() {
    model::TRecordingPrompt prompt;
    InstallVisualScriptWindows(prompt);
    QVERIFY(HasOpener("EditorVisualScriptForm.LoadTable"));
    QVERIFY(HasOpener("EditorVisualScriptForm.LoadStep"));
    // A step needs more than the calculation's name, so the opener answers false instead of
    // opening a window with half its arguments.
    QVERIFY(!OpenWindow("EditorVisualScriptForm.LoadStep", {"Plan"}, nullptr));
  }
};

// Makes the application object the widgets need and runs the slots. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(VisualScriptFormTest)
#include "VisualScriptFormTest.moc"
