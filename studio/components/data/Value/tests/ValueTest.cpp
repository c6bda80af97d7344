// The studio's value: what a designer's and a user's actions send (against a scripted server on
// a loopback port), the reply shown as text, arrow and colours, the painted arrow square, the
// file form and its round trip, the per-user settings, the direct values and the failures.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QtTest>

#include "Value/Value.h"
#include "Value/tests/ValueWorld.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Messenger.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/widgets/WorksheetView.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

// Hands the studio's frame to the shared world. The tests count on its start: table Sales, item 0
// Revenue and item 1 Customers, and a reply of 12345 and 7.
struct TWorld : components::test::TValueWorld<TIntValue> {
  TWorld() : TValueWorld(NewStudioFrame()) {}
};
using components::test::Share;
using components::test::ShotDir;

// Requests are compared as their lines joined by "|". This head holds for no subtable, threads on
// and groups to filters off; cases that differ spell out their own.
const QString kHead = "CONSOLIDATE RECORDS|TABLE=[Sales]|GROUPSTOFILTERS=False|THREADS=True";
// One line per item in item order, as calculation=[field].[caption].[division]; the count reads
// field Customer under the caption Customers.
const QString kItems = "SUM=[Revenue].[Revenue].[Default]|COUNTITEMS=[Customer].[Customers].[Default]";

// A file that can't be read gives an empty text, so it shows up as a failed comparison in the
// calling test.
QString Golden(const QString& iName) {
  QFile f(ZELQ_SOURCE_DIR "/studio/components/data/Value/tests/data/" + iName);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Does nothing unless the variable is set. Tests call it before Golden, so a rewriting run
// compares with the text just written.
void WriteGolden(const QString& iName, const QString& iText) {
  if (!qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) return;
  QFile out(ZELQ_SOURCE_DIR "/studio/components/data/Value/tests/data/" + iName);
  if (out.open(QIODevice::WriteOnly)) out.write(iText.toUtf8());
}

// The share of the square's pixels in the colour (a few shades of antialiasing allowed).

}  // namespace

class ValueTest : public QObject {
  Q_OBJECT
private slots:
  void actionsSendTheseLines() {
    TWorld w;
    w.Value->Connect();
    QVERIFY(w.Value->IsActive());
    QCOMPARE(w.Sent(), QStringList{kHead + "|" + kItems});
    // Act changes the value; Sent lists the requests expected from that step alone, in order, and
    // is empty where nothing may go out.
    struct TCase {
      const char* Name;
      std::function<void(TWorld&)> Act;
      QStringList Sent;
    };
    // The cases share one world and run in order, each starting from what the one before left
    // behind. Moving, adding or dropping a case changes the lines expected of those after it.
    const std::vector<TCase> cases = {
        {"a subtable reruns at once",
         [](TWorld& w) { w.Value->SetValue("Subtable", " Plan "); },
         {"CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|GROUPSTOFILTERS=False|THREADS=True|" + kItems}},
        {"threads and groups to filters",
         [](TWorld& w) {
           // Removes the subtable of the case before. Each of the three setters reruns by itself,
           // hence three requests, each carrying the changes made so far.
           w.Value->SetValue("Subtable", "");
           w.Value->SetValue("Threads", false);
           w.Value->SetValue("GroupsToFilters", true);
         },
         {kHead + "|" + kItems, "CONSOLIDATE RECORDS|TABLE=[Sales]|GROUPSTOFILTERS=False|THREADS=False|" + kItems,
          "CONSOLIDATE RECORDS|TABLE=[Sales]|GROUPSTOFILTERS=True|THREADS=False|" + kItems}},
        {"a divided item with a date calculation",
         [](TWorld& w) {
           // Back to the settings of kHead; the two reruns this causes are thrown away so that the
           // item changes alone are compared.
           w.Value->SetValue("Threads", true);
           w.Value->SetValue("GroupsToFilters", false);
           w.Server.Take();
           // The division changes the third part from [Default] to [1000]; the date calculation
           // then turns SUM into GROUPSUM and adds its own part, while the count's line stays as
           // it was.
           w.SetItem(0, "Division", "dvThousand");
           w.SetItem(0, "DateCalc", "dcYearToDate");
         },
         {kHead + "|SUM=[Revenue].[Revenue].[1000]|COUNTITEMS=[Customer].[Customers].[Default]",
          kHead + "|GROUPSUM=[Revenue].[Revenue].[1000],[0].[YearToDate]|COUNTITEMS=[Customer].[Customers].[Default]"}},
        {"a calculated item and the visual script",
         [](TWorld& w) {
           // Customers moves up to index 0 and the calculated item lands behind it. Both reruns
           // are discarded, leaving the one for the script, whose lines go out with VISUAL before
           // their names: GROUP=Margin becomes VISUALGROUP=Margin.
           w.Value->DeleteValue(0);
           w.Server.Take();
           w.Value->AddValue(client::fkCalcDouble, client::fcSum, "Calculated", "Margin");
           w.Server.Take();
           w.Value->SetValue("VisualScript", QStringList{"GROUP=Margin", "RESULT=1"});
         },
         {kHead + "|COUNTITEMS=[Customer].[Customers].[Default]|CALCDOUBLE=[Calculated].[Margin].[Default]|"
                  "VISUALGROUP=Margin|VISUALRESULT=1"}},
        {"a text kind is refused, nothing else changes", [](TWorld& w) { w.SetItem(0, "Kind", "fkString"); }, {}},
        {"shown properties send nothing",
         [](TWorld& w) {
           // Header, thresholds and arrow place only affect the painting, so the reply at hand is
           // enough.
           w.Value->SetValue("Header", "Sales");
           w.Value->SetValue("GreaterValue", 5.0);
           w.Value->SetValue("ArrowPosition", "apLeft");
         },
         {}},
        {"moving items sends nothing", [](TWorld& w) { w.Value->MoveValue(1, 0); }, {}},
        {"a new table deactivates without a request", [](TWorld& w) { w.Value->SetValue("Table", "Costs"); }, {}},
    };
    for (const TCase& c : cases) {
      c.Act(w);
      const QStringList sent = w.Sent();
      // Prints what really went out, since the check below reports only the name of the case.
      if (sent != c.Sent) qWarning() << sent;
      QVERIFY2(sent == c.Sent, c.Name);
    }
    // The last case changed the table, which leaves the value inactive until it is connected
    // again.
    QVERIFY(!w.Value->IsActive());
    // The move took effect even though it sent nothing: the items were Customers, Margin and are
    // now Margin, Customers.
    QCOMPARE(w.Value->Values()[0].toMap().value("Kind").toString(), QString("fkCalcDouble"));
  }

  void noTableNoItemsAndFailures() {
    TWorld w;
    w.Value->SetValue("Header", "Sales");
    w.Value->SetValue("Value", "Revenue");
    w.Value->Connect();
    // Header and figure are two lines parted by a carriage return and line feed, the figure
    // grouped by thousands.
    QCOMPARE(QString::fromStdString(w.Value->Shown().Text), QString("Sales\r\n12,345"));
    w.Server.Fail("CONSOLIDATE RECORDS", "Error: Table not found.");
    // Connecting an active value asks again; the failure must also clear the earlier figure, so
    // that only the header is left and no arrow.
    w.Value->Connect();
    QVERIFY(!w.Value->IsActive());
    QCOMPARE(QString::fromStdString(w.Value->Shown().Text), QString("Sales"));
    QCOMPARE(w.Value->Shown().Arrow, 0);
    // Readers of direct values get a text in place of a number while the value is inactive.
    QCOMPARE(w.Value->DirectValue(client::dkValue, "Revenue", {}, false).AsString(), std::string("#Inactive"));
    // A failed request costs the reply but not the items, so the value can be connected again.
    QCOMPARE(w.Value->Values().size(), 2);
    w.Server.Take();
    // Blanks count as no table: connecting gives a message and sends nothing.
    w.Value->SetValue("Table", "  ");
    w.Value->Connect();
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("No table."));
    QVERIFY(w.Sent().isEmpty());
    w.Value->SetValue("Table", "Sales");
    // The higher index goes first, as deleting item 0 would move the other one down.
    w.Value->DeleteValue(1);
    w.Value->DeleteValue(0);
    // Without items, connecting is silent, unlike the case without a table: no request, no new
    // message, and the value stays inactive.
    const int messages = int(w.Server.Prompt.Messages.size());
    w.Value->Connect();
    QVERIFY(w.Sent().isEmpty());
    QCOMPARE(int(w.Server.Prompt.Messages.size()), messages);
    QVERIFY(!w.Value->IsActive());
  }

  // Five items take the fields 0 to 4; the shown one and the compared one are found by caption.
  void replyBecomesTextArrowAndColours() {
    TWorld w;
    w.Value->AddValue(client::fkDouble, client::fcMax, "Revenue", "Best");
    w.Value->AddValue(client::fkDouble, client::fcMin, "Revenue", "Worst");
    w.Value->AddValue(client::fkCalcDouble, client::fcSum, "Calculated", "Margin");
    // Item 2 is Best, the first one added. Its thousands make the thresholds count in thousands as
    // well, which the cases on Best rely on.
    w.SetItem(2, "Division", "dvThousand");
    w.SetItem(2, "Format", "#,##0.0");
    // One figure per item in item order: Revenue 10, Customers 20, Best 4.5, Worst -40, Margin
    // 0.5.
    w.Server.Answer("CONSOLIDATE RECORDS", TWorld::Reply({"10", "20", "4.5", "-40", "0.5"}));
    w.Value->SetValue("ArrowPosition", "apRight");
    w.Value->Connect();
    struct TCase {
      QString Value, ColorValue;
      double Greater, Less;
      QString Text, Arrow, ArrowColor;
    };
    // Both thresholds include their own value: 20 against a lower one of 20 gives the down arrow.
    // For Best, 5000 and 4500 become 5 and 4.5, so 4.5 points down; with 4500 as the greater one
    // it points up. Worst shows -40 but is coloured by Margin's 0.5. Captions match in either
    // case, Margin's 0.5 is rounded to 1 by its format, and an unknown caption shows no text.
    const std::vector<TCase> cases = {
        {"Revenue", "", 0, 0, "10", "arUp", "#00B050"},       {"customers", "", 25, 20, "20", "arDown", "#C00000"},
        {"Customers", "", 25, 10, "20", "arNone", "#FFC100"}, {"Best", "", 5000, 4500, "4.5", "arDown", "#C00000"},
        {"Best", "", 4500, 0, "4.5", "arUp", "#00B050"},      {"Worst", "Margin", 1, 0.5, "-40", "arDown", "#C00000"},
        {"Margin", "Missing", 0, 0, "1", "arUp", "#00B050"},  {"Nothing", "", 1, -1, "", "arNone", "#FFC100"},
    };
    for (const TCase& c : cases) {
      w.Value->SetValue("Value", c.Value);
      w.Value->SetValue("ColorValue", c.ColorValue);
      w.Value->SetValue("GreaterValue", c.Greater);
      w.Value->SetValue("LessValue", c.Less);
      // A widget without parent that is never shown: its data comes from the value, not from
      // painting.
      TValueWidget view(*w.Value, nullptr);
      const QJsonObject data = view.ShownData();
      QCOMPARE(data.value("text").toString(), c.Text);
      QCOMPARE(data.value("arrow").toString(), c.Arrow);
      QCOMPARE(data.value("arrowColor").toString(), c.ArrowColor);
    }
    // The request of Connect served all the cases; choosing another item or threshold works on the
    // reply already held.
    QVERIFY(w.Sent().size() == 1);
    // Several records: the header alone, compared with 0.
    w.Server.Answer("CONSOLIDATE RECORDS", TWorld::Reply({"10", "20", "4.5", "-40", "0.5"}, 2));
    w.Value->SetValue("Header", "Two");
    w.Value->SetValue("Value", "Revenue");
    w.Value->SetValue("GreaterValue", 0.0);
    // The new answer arrives only with a new request. The compared 0 reaches the greater threshold
    // of 0, so the arrow points up although no figure is shown.
    w.Value->Connect();
    QCOMPARE(QString::fromStdString(w.Value->Shown().Text), QString("Two"));
    QCOMPARE(w.Value->Shown().Arrow, int(model::arUp));
  }

  void arrowSquarePaintsItsColour() {
    TWorld w;
    w.Value->SetValue("Header", "Revenue");
    w.Value->SetValue("Value", "Revenue");
    w.Value->SetValue("ArrowPosition", "apLeft");
    w.Value->SetValue("ArrowSize", "as48");
    // A painted background gives the pixel counts below a known surface beside the arrow.
    w.Value->SetValue("Transparent", false);
    w.Value->SetValue("Alignment", "taLeftJustify");
    struct TCase {
      double Greater, Less;
      QColor Color;
      const char* Shot;
    };
    // Revenue is 12345: it reaches 10000, so green; it is not above 15000, so red; it lies between
    // 0 and 20000, so amber.
    const std::vector<TCase> cases = {{10000, 0, QColor(0x00, 0xB0, 0x50), "ValueGreater"},
                                      {20000, 15000, QColor(0xC0, 0x00, 0x00), "ValueLess"},
                                      {20000, 0, QColor(0xFF, 0xC1, 0x00), "ValueBetween"}};
    w.Value->Connect();
    for (const TCase& c : cases) {
      w.Value->SetValue("GreaterValue", c.Greater);
      w.Value->SetValue("LessValue", c.Less);
      if (c.Greater == 20000 && c.Less == 0) w.Value->SetValue("GreaterArrow", "arNone");
      // The worksheet view creates the value's widget and lays it out, so the square is measured
      // at the size a user would get.
      widgets::TWorksheetView sheet(*w.Frame, StudioGui());
      sheet.resize(320, 120);
      sheet.show();
      QVERIFY(QTest::qWaitForWindowExposed(&sheet));
      auto* view = sheet.findChild<TValueWidget*>();
      QVERIFY(view);
      const QImage image = view->grab().toImage();
      // Saved before the checks, so that a failing case leaves its picture behind.
      QVERIFY(image.save(ShotDir() + "/" + c.Shot + ".png"));
      const QRect square = view->ArrowRect();
      QCOMPARE(square.width(), 48);
      // On the left the square starts 10 pixels from the edge, and its middle is the widget's:
      // half the height less 24, half of 48.
      QCOMPARE(square.left(), 10);
      QCOMPARE(square.top(), view->height() / 2 - 24);
      // The up and down arrows fill a good part of their square; none fills all of it.
      QVERIFY2(Share(image, square, c.Color) > 0.3, c.Shot);
      // Left of the square the background stays.
      QVERIFY(Share(image, QRect(1, square.top(), 8, square.height()), c.Color) == 0);
    }
    // A control lower than the arrow shrinks it to its height; on the right it ends 10 before
    // the edge.
    w.Value->SetValue("ArrowPosition", "apRight");
    TValueWidget low(*w.Value, nullptr);
    low.resize(200, 30);
    // The side is the smaller of 48 and 30; the left edge is 200 - 10 - 30 = 160, and the square
    // fills the height from 0.
    QCOMPARE(low.ArrowRect(), QRect(160, 0, 30, 30));
    w.Value->SetValue("ArrowPosition", "apNone");
    QVERIFY(low.ArrowRect().isEmpty());
    QCOMPARE(low.ShownData().value("arrow").toString(), QString("arNone"));
  }

  void captionRowsOpenTheChooser() {
    TWorld w;
    components::test::CheckCaptionRows(w, StudioGui(), "TInspectorValueItem");
  }

  void afterDropNamesTheLastItem() {
    TWorld w;
    components::test::CheckAfterDrop(w);
  }

  void fileFormRoundTrips() {
    TWorld w;
    w.Value->SetName("Value1");
    w.Value->SetValue("Header", "Revenue");
    // The blanks around the caption are dropped on setting, as the value read back further down
    // shows.
    w.Value->SetValue("Value", " Revenue ");
    w.Value->SetValue("ColorValue", "Customers");
    w.Value->SetValue("GreaterValue", 5000.0);
    w.Value->SetValue("LessArrow", "arNone");
    w.Value->SetValue("ArrowPosition", "apRight");
    w.Value->SetValue("Action", "baOpen");
    w.Value->SetValue("Parameter1", "Studio\\Sheets\\Detail");
    w.Value->AddFilter("FilterRegion");
    w.SetItem(1, "Division", "dvThousand");
    w.SetItem(1, "Groups", QVariantList{QVariantMap{{"Dimension", "Region"}, {"Item", "North"}}});
    w.Value->SetValue("VisualScript", QStringList{"GROUP=Revenue", "ITEMX=1"});
    // Setting up a value that was never connected sends nothing, whatever is changed.
    QVERIFY(w.Sent().isEmpty());
    const QString text = w.NumberedText();
    // Stands before the reading of the golden file, so that a rewriting run reads the new text.
    WriteGolden("Value.txt", text);
    const QString golden = Golden("Value.txt");
    QCOMPARE(text, golden);
    // A fresh frame, so that nothing of the first one can stand in for what the file fails to
    // bring.
    auto back = NewStudioFrame();
    components::test::CheckReadsBack(golden, *back);
    auto* value = qobject_cast<TIntValue*>(back->FindComponent("Value1"));
    QVERIFY(value);
    QCOMPARE(value->Value("Value").toString(), QString("Revenue"));
    QCOMPARE(value->Values().size(), 2);
    // Reading the text alone does not activate the value.
    QVERIFY(!value->IsActive());
  }

  void settingsSectionsAndReload() {
    TWorld w;
    w.Value->SetName("Value1");
    QVariantList items = w.Value->Values();
    // The sections are named after the items' identities, so fixed ones, V1 and V2, keep the
    // settings text the same in each run.
    for (qsizetype i = 0; i < items.size(); ++i) {
      QVariantMap item = items[i].toMap();
      item["UID"] = QString("V%1").arg(i + 1);
      items[i] = item;
    }
    // Naming the base class passes by the value's own SetValue and stores the list through the
    // component's.
    w.Value->TComponent::SetValue("Values", items);
    client::TIniStore store;
    w.Value->SaveSettings(store);
    const QString text = QString::fromStdString(store.Text());
    WriteGolden("Value.ini", text);
    QCOMPARE(text, Golden("Value.ini"));
    // Another user's captions come back; the script follows a renamed caption.
    w.Value->SetValue("VisualScript", QStringList{"GROUP=Customers", "X=1"});
    w.Value->Connect();
    QVERIFY(w.Value->IsActive());
    client::TIniStore other;
    // The section name joins the component's name, the table and the item's identity: Value1,
    // Sales, V2. There is none for V1, and the first item needs none.
    other.LoadText("[Value_Value1_Sales_Value_V2]\nField=Customer\nFieldCaption=Clients\n");
    w.Value->LoadSettings(other);
    // Loading settings leaves an active value inactive; it has to be connected again.
    QVERIFY(!w.Value->IsActive());
    QCOMPARE(w.Value->Values()[1].toMap().value("FieldCaption").toString(), QString("Clients"));
    QCOMPARE(w.Value->VisualScript(), (QStringList{"GROUP=Clients", "X=1"}));
    // With the switch off, saving writes no section at all, not even an empty one.
    w.Value->SetValue("LoadSaveSettings", false);
    client::TIniStore none;
    w.Value->SaveSettings(none);
    QVERIFY(none.Sections().empty());
  }

  void directValuesAndItems() {
    TWorld w;
    w.Value->Connect();
    // Captions are matched without regard to case or to blanks around them.
    QCOMPARE(w.Value->DirectValue(client::dkValue, " customers ", {}, false).AsDouble(), 7.0);
    QCOMPARE(w.Value->DirectValue(client::dkValue, "Amount", {}, false).AsString(),
             std::string("#FieldNotFound: Amount"));
    // The result has number fields only: any filter is a wrong field.
    QCOMPARE(w.Value->DirectValue(client::dkValue, "Revenue", {"Customers=North"}, false).AsString(),
             std::string("#WrongField: Customers"));
    // Customers counts items but is offered with the numbers, because the count is a number; no
    // item is offered as a dimension.
    QCOMPARE(w.Value->DirectFields({"fkDouble"}), (QStringList{"Revenue", "Customers"}));
    QVERIFY(w.Value->DirectFields({"fkDimension"}).isEmpty());
    // A copy keeps its own identity and caption; the visual script group follows.
    w.Value->SetValue("VisualScript", QStringList{"GROUP=Revenue", "A=1"});
    w.Server.Take();
    // The copy is appended and its index returned: 2 after items 0 and 1. It repeats the field
    // under a new identity, and the script gains a group for the new caption.
    const int copy = w.Value->CopyValue(0, "Revenue 2");
    QCOMPARE(copy, 2);
    const QVariantMap a = w.Value->Values()[0].toMap(), b = w.Value->Values()[2].toMap();
    QVERIFY(a.value("UID") != b.value("UID"));
    QCOMPARE(b.value("Field").toString(), QString("Revenue"));
    QVERIFY(w.Value->VisualScript().contains("GROUP=Revenue 2"));
    QVERIFY(w.Value->IsActive());
    // Activate names the item three times; the division of every loose number item changes.
    QVERIFY(w.Value->ActivateValue(1));
    QCOMPARE(w.Value->Value("Header").toString(), QString("Customers"));
    QCOMPARE(w.Value->Value("ColorValue").toString(), QString("Customers"));
    w.Server.Take();
    // Frees only item 0 to follow a change of division; item 1 stays fixed and so keeps its empty
    // division below.
    w.SetItem(0, "DivisionFixed", false);
    w.Server.Take();
    w.Value->ChangeDivision(client::dvThousand);
    QCOMPARE(w.Value->Values()[0].toMap().value("Division").toString(), QString("dvThousand"));
    QCOMPARE(w.Value->Values()[1].toMap().value("Division").toString(), QString());
    // ChangeDivision reruns once for the whole change, not once per item.
    QCOMPARE(w.Sent().size(), 1);
    // A filter's removal takes it out of Filters and of the groups.
    w.Value->AddFilter("FilterRegion");
    // The filter is now named in two places, the value's list and an item's group; RemoveFilter
    // must clear both, or UsesFilter would still find it.
    w.SetItem(1, "Groups", QVariantList{QVariantMap{{"Filter", "FilterRegion"}}});
    // Filter names are compared without regard to case.
    QVERIFY(w.Value->UsesFilter("filterregion"));
    QVERIFY(w.Value->RemoveFilter("FilterRegion"));
    QVERIFY(!w.Value->UsesFilter("FilterRegion"));
  }

  void dropsMakeItemsAndTables() {
    TWorld w;
    QVERIFY(w.Value->AcceptsDrop({model::dkDatabaseObject, nullptr, "Dimension"}));
    QVERIFY(!w.Value->AcceptsDrop({model::dkDatabaseObject, nullptr, "String"}));
    // A dropped dimension becomes a count of its items, a dropped number an item with its field's
    // name as caption.
    QVERIFY(w.Value->DropNode("Dimension", "Region", "Sales", ""));
    QVERIFY(w.Value->DropNode("Double", "Units", "Sales", ""));
    // Dropping a subtable sets table and subtable together. It adds no item and keeps those there
    // are: two from the start and two dropped make four.
    QVERIFY(w.Value->DropNode("Subtable", "Plan", "Costs", ""));
    const QVariantList items = w.Value->Values();
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[2].toMap().value("FieldCalc").toString(), QString("fcCountItems"));
    QCOMPARE(items[3].toMap().value("FieldCaption").toString(), QString("Units"));
    QCOMPARE(items[3].toMap().value("Format").toString(), QString("#,##0"));
    QCOMPARE(w.Value->Table(), QString("Costs"));
    QCOMPARE(w.Value->Subtable(), QString("Plan"));
    // A server file becomes the worksheet a click opens; a second drop of it changes nothing.
    QVERIFY(w.Value->AcceptsDrop({model::dkServerFile, nullptr, "File"}));
    QVERIFY(w.Value->DropNode("File", "Studio\\Sheets\\Detail", {}, {}));
    QCOMPARE(w.Value->Value("Action").toString(), QString("baOpen"));
    QCOMPARE(w.Value->Value("Parameter1").toString(), QString("Studio\\Sheets\\Detail"));
    // False tells the caller that the value is unchanged.
    QVERIFY(!w.Value->DropNode("File", "Studio\\Sheets\\Detail", {}, {}));
  }
};

QTEST_MAIN(ValueTest)
#include "ValueTest.moc"
