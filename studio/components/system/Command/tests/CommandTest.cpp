// The server command and the container against a scripted server: the exact requests a run
// sends, where it stops, the replacements that refuse a run, the order a container runs its
// list in, the names it finds in this and in other open worksheets, and the file form.
#include <QtTest>

#include "Command/Command.h"
#include "ScriptedServer.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// The server is declared before the frame, so it is built first and destroyed last: the frame and
// its components never outlive the server they were created under.
struct TWorld {
  filters::test::TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();

  TWorld() { Frame->SetName("Frame_1"); }
  // The lambdas that tests install refer to frames local to the test. Clearing the list here keeps
  // a later test from calling one whose frames are gone.
  ~TWorld() { SetOpenWorksheets({}); }
  // The component goes into iFrame when one is given, otherwise into the world's own frame.
  // CreateComponent returns the base type, so the cast is right only while the kind name and the
  // cast type agree.
  TIntCommand* Command(const QStringList& iText, const QStringList& iReplaces = {}, model::TFrame* iFrame = nullptr) {
    model::TFrame& f = iFrame ? *iFrame : *Frame;
    auto* c = static_cast<TIntCommand*>(f.CreateComponent("TIntCommand", f));
    c->SetValue("Text", iText);
    c->SetValue("Replaces", iReplaces);
    return c;
  }
  TIntContainer* Container(const QStringList& iObjects) {
    auto* c = static_cast<TIntContainer*>(Frame->CreateComponent("TIntContainer", *Frame));
    c->SetValue("Objects", iObjects);
    return c;
  }
};

}  // namespace

class CommandTest : public QObject {
  Q_OBJECT
private slots:
  // The joined form writes each request as one string with '|' between its lines, so the number of
  // strings is the number of requests. Every case gets a new world, which keeps requests and
  // messages of one case out of the next.
  void commandRunsSendTheseRequests() {
    struct Case {
      const char* name;
      QStringList text;
      QStringList replaces;
      bool result;
      QStringList sent;
    };
    // Replacements are applied in list order, each to the result of the one before, and names
    // match in any letter case. With "YEAR=2019" and "2019=2020" the line "[year]|LastYear" first
    // becomes "[2019]|Last2019" and then "[2020]|Last2020". An entry without '=' or with nothing
    // before it is passed over.
    const Case cases[] = {
        {"nothing to send", {"", "  ", "--", " ---- ", ""}, {}, true, {}},
        {"dash lines part requests",
         {"SHOW TABLES", "--", "SHOW DIMENSIONS"},
         {},
         true,
         {"SHOW TABLES", "SHOW DIMENSIONS"}},
        {"one dash is a line, blanks go",
         {"SHOW ITEMS", "", "-", "DIMENSION=[Region]"},
         {},
         true,
         {"SHOW ITEMS|-|DIMENSION=[Region]"}},
        {"line break words",
         {"SHOW ITEMS<crlf>DIMENSION=[Region]<NewLine>--<CRLF>SHOW TABLES"},
         {},
         true,
         {"SHOW ITEMS|DIMENSION=[Region]", "SHOW TABLES"}},
        {"later lines work on earlier results",
         {"SHOW ITEMS", "DIMENSION=[year]|LastYear"},
         {"YEAR=2019", "2019=2020"},
         true,
         {"SHOW ITEMS|DIMENSION=[2020]|Last2020"}},
        {"a line without separator changes nothing",
         {"SET ITEM", "ITEM=<I>"},
         {"<I>", "=x"},
         true,
         {"SET ITEM|ITEM=<I>"}},
        {"replacements in every request", {"A=<T>", "--", "B=<T>"}, {"<T>=Sales"}, true, {"A=Sales", "B=Sales"}},
    };
    for (const Case& c : cases) {
      TWorld w;
      TIntCommand* command = w.Command(c.text, c.replaces);
      QCOMPARE(command->Run(true), c.result);
      QCOMPARE(w.Server.TakeJoined(), c.sent);
      // The comparisons above do not print the case. The name given here does so when a run that
      // should be silent showed a message.
      QVERIFY2(w.Server.Prompt.Messages.isEmpty(), c.name);
    }
  }

  // The second of three requests fails. The run has to return false, show one message and leave
  // the third request unsent.
  void aFailingCommandStopsTheRun() {
    TWorld w;
    w.Server.Fail("DELETE TABLE", "Error: Table \"Sales\" not found.");
    TIntCommand* command = w.Command({"SHOW TABLES", "--", "DELETE TABLE", "TABLE=[Sales]", "--", "SHOW DIMENSIONS"});
    QVERIFY(!command->Run(true));
    // The failed request counts as sent; only "SHOW DIMENSIONS" after it is missing.
    QCOMPARE(w.Server.TakeJoined(), (QStringList{"SHOW TABLES", "DELETE TABLE|TABLE=[Sales]"}));
    QCOMPARE(w.Server.Prompt.Messages.size(), 1);
    QVERIFY(w.Server.Prompt.Messages[0].contains("not found"));
    // The request keeps the failed command for a script and the preview.
    QCOMPARE(command->Value("Output").toStringList().value(0), QString("Error: Table \"Sales\" not found."));
    // Input holds the lines of the failed request alone, not those of the request that succeeded
    // before it.
    QCOMPARE(command->Request().Input(), (std::vector<std::string>{"DELETE TABLE", "TABLE=[Sales]"}));
    // Without a message the same stop, nothing shown.
    w.Server.Prompt.Messages.clear();
    // The scripted failure is still in force, so the second run again sends two requests and stops
    // at the same place. The argument decides only whether the message is shown.
    QVERIFY(!command->Run(false));
    QCOMPARE(w.Server.TakeJoined().size(), 2);
    QVERIFY(w.Server.Prompt.Messages.isEmpty());
  }

  // A value that could add lines of its own to a request refuses the whole run before anything is
  // sent.
  void aValueWithALineBreakSendsNothing() {
    struct Case {
      QStringList text;
      QStringList replaces;
    };
    // In the first case the harmless "SHOW TABLES" comes before the bad request and is still not
    // sent, so the values must be checked for all requests first. The last case shows that another
    // control character, code 27, is refused with the same message as a line break.
    const Case cases[] = {
        {{"SHOW TABLES", "--", "SET ITEM", "ITEM=<I>"}, {"<I>=x\r\nDELETE DATABASE"}},
        {{"SET ITEM", "ITEM=<I>"}, {"<I>=x\ny"}},
        {{"SET ITEM", "ITEM=<I>"}, {QString("<I>=x") + QChar(27)}},
    };
    for (const Case& c : cases) {
      TWorld w;
      TIntCommand* command = w.Command(c.text, c.replaces);
      QVERIFY(!command->Run(true));
      QVERIFY(w.Server.Take().empty());
      QCOMPARE(w.Server.Prompt.Messages, QStringList{"Replacement \"<I>\" holds a line break."});
    }
    // A tab is a value's own; an unused bad value is never looked at.
    TWorld w;
    // "<J>" does not occur in the text, so its line break does no harm here, while the tab in the
    // value of "<I>" reaches the server unchanged.
    TIntCommand* command = w.Command({"SET ITEM", "ITEM=<I>"}, {"<I>=a\tb", "<J>=x\ny"});
    QVERIFY(command->Run(true));
    QCOMPARE(w.Server.TakeJoined(), QStringList{"SET ITEM|ITEM=a\tb"});
  }

  void containersRunTheirListInOrder() {
    TWorld w;
    model::TComponent* label = w.Frame->CreateComponent("TIntLabel", *w.Frame);
    TIntCommand* a = w.Command({"A"});
    TIntCommand* b = w.Command({"B"});
    w.Server.Fail("B");
    TIntCommand* c = w.Command({"C"});
    // Another worksheet, open under a file name holding a dot.
    auto other = NewStudioFrame();
    other->SetName("Frame_2");
    other->SetFileName("Studio\\Sales.2020");
    TIntCommand* far = w.Command({"FAR"}, {}, other.get());
    model::TFrame* frames[] = {w.Frame.get(), other.get()};
    SetOpenWorksheets([&] { return std::vector<model::TFrame*>(std::begin(frames), std::end(frames)); });
    // In turn: a commented line, a blank one, the failing B, an unknown name, a label that cannot
    // run, C in lower case with blanks around it, the other worksheet's command by file and name,
    // a dotted file name without brackets, a file that is not open, and A. A's name occurs four
    // times, but only the last entry resolves and is not a comment, so A is sent once and last.
    TIntContainer* box = w.Container({"  // " + a->Name(), "", b->Name(), "NoSuchName", label->Name(),
                                      " " + c->Name().toLower() + " ", "[studio\\sales.2020].[" + far->Name() + "]",
                                      "Studio.Sales." + a->Name(), "[Studio\\Other].[" + a->Name() + "]", a->Name()});
    // The container also lists itself, which is possible only once it exists and has a name. While
    // it runs, that entry must do nothing; otherwise the run would never end.
    box->SetValue("Objects", box->Objects() << box->Name());
    // The container's run counts as done although B failed in it.
    QVERIFY(box->Run());
    // B fails and is shown; the list goes on.
    QCOMPARE(w.Server.TakeJoined(), (QStringList{"B", "C", "FAR", "A"}));
    QCOMPARE(w.Server.Prompt.Messages.size(), 1);
  }

  // The first container runs A and then the second. The second names the first, which is already
  // running and is skipped, and then runs A itself. That gives one A from each container instead
  // of an endless loop.
  void containersThatNameEachOtherRunEachOnce() {
    TWorld w;
    TIntCommand* a = w.Command({"A"});
    TIntContainer* first = w.Container({});
    TIntContainer* second = w.Container({first->Name(), a->Name()});
    // The first container is filled afterwards, because its list needs the name of the second.
    first->SetValue("Objects", QStringList{a->Name(), second->Name()});
    QVERIFY(RunComponent(first));
    QCOMPARE(w.Server.TakeJoined(), (QStringList{"A", "A"}));
    // Neither container may still count as running once the outer run has returned.
    QVERIFY(!first->Running() && !second->Running());
  }

  void runAndFindByName() {
    TWorld w;
    TIntCommand* a = w.Command({"A"});
    model::TComponent* label = w.Frame->CreateComponent("TIntLabel", *w.Frame);
    QVERIFY(!RunComponent(nullptr));
    QVERIFY(!RunComponent(label));
    QVERIFY(RunComponent(a));
    // A failing command makes RunComponent return false as well, just like a null pointer or a
    // component that cannot run.
    w.Server.Fail("A");
    QVERIFY(!RunComponent(a));

    auto other = NewStudioFrame();
    other->SetName("Frame_2");
    other->SetFileName("Studio\\Plan");
    TIntCommand* far = w.Command({"FAR"}, {}, other.get());
    far->SetName("Far");
    const struct {
      QString name;
      model::TComponent* found;
    } cases[] = {
        {a->Name(), a},
        {a->Name().toUpper(), a},
        {"[" + a->Name() + "]", a},
        {"Studio\\Plan.Far", nullptr},  // no open worksheets known yet
        {"", nullptr},
        {"..", nullptr},
        {"Far", nullptr},  // not this worksheet's
    };
    for (const auto& c : cases) QCOMPARE(FindObjectByName(a, c.name), c.found);
    model::TFrame* frames[] = {w.Frame.get(), other.get()};
    SetOpenWorksheets([&] { return std::vector<model::TFrame*>(std::begin(frames), std::end(frames)); });
    // A qualified name needs the full file name and exactly one object name. Blanks around the
    // parts and letter case do not matter. "Plan.Far" lacks the folder, "Studio\Plan.Far.X" has a
    // part too many, and a's name is not found under the other file because a lives in the first
    // frame.
    const struct {
      QString name;
      model::TComponent* found;
    } open[] = {
        {"Studio\\Plan.Far", far},       {" [ STUDIO\\PLAN ] . [far] ", far}, {"Plan.Far", nullptr},
        {"Studio\\Plan.Far.X", nullptr}, {"[Studio\\Plan].", nullptr},        {"Studio\\Plan." + a->Name(), nullptr},
    };
    for (const auto& c : open) QCOMPARE(FindObjectByName(a, c.name), c.found);
    QCOMPARE(FindObjectByName(nullptr, a->Name()), nullptr);
  }

  void fileFormReadsBack() {
    TWorld w;
    w.Frame->CreateComponent("TIntLabel", *w.Frame);
    TIntCommand* a = w.Command({"SHOW ITEMS", "DIMENSION=[<D>]"}, {"<D>=Region"});
    a->SetValue("MainColor", "mcRed");
    // The command runs before the text is taken, so results of a run would appear in the text if
    // they were stored.
    QVERIFY(a->Run(true));
    TIntContainer* box = w.Container({a->Name(), "// later"});
    Q_UNUSED(box);
    const QString text = w.Frame->ToText();
    for (const char* line : {"object Command: TIntCommand", "MainColor = mcRed", "Text.Strings = (", "'SHOW ITEMS'",
                             "Replaces.Strings = (", "object Container: TIntContainer", "Objects.Strings = ("})
      QVERIFY2(text.contains(line), line);
    // The last entry spans a line break: no property starting with "Main" may directly follow the
    // container's header, because its colour was never set.
    for (const char* absent : {"Output", "Statistic", "IntOptions", "Left", "Container: TIntContainer\r\n    Main"})
      QVERIFY2(!text.contains(absent), absent);
    // After the controls.
    QVERIFY(text.indexOf("TIntLabel") < text.indexOf("TIntCommand"));
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(text));
    // Writing the frame that was read must give the same text again, so a property lost or
    // reordered in reading is noticed.
    QCOMPARE(back->ToText(), text);
    auto* read = qobject_cast<TIntCommand*>(back->FindComponent("Command"));
    QVERIFY(read);
    QCOMPARE(read->Replaces(), QStringList{"<D>=Region"});
    QVERIFY(read->Value("Output").toStringList().isEmpty());
  }
};

QTEST_MAIN(CommandTest)
#include "CommandTest.moc"
