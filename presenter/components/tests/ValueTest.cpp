// The presenter's value: what a designer's and a user's actions send (against a scripted server
// on a loopback port), the reply shown as text, arrow and colours, the painted label, the file
// form and its round trip, the direct values and the failures.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "DataViews/Value.h"
#include "Value/tests/ValueWorld.h"
#include "zelq/model/DesignHost.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/presenter/ValueEditors.h"
#include "zelq/properties/WorkPropertyView.h"
#include "zelq/widgets/WorksheetView.h"

using namespace zelq;
using namespace zelq::presenter;
using filters::test::TScriptedTable;

namespace {

// Each test makes its own instance, so requests recorded by the scripted server and items added to
// the frame never reach the next test.
struct TWorld : components::test::TValueWorld<TIntValue> {
  TWorld() : TValueWorld(NewPresenterFrame()) {}
};
using components::test::Share;
using components::test::ShotDir;

// Points into the source tree, so the comparison does not depend on the working directory and a
// rewrite changes the checked-in file itself.
const char* const kGolden = ZELQ_SOURCE_DIR "/presenter/components/tests/data/Value.txt";

}  // namespace

class ValueTest : public QObject {
  Q_OBJECT
private slots:
  // No DIMENSION, NULLS or MAXRECORDS line; the session line is the request object's.
  void actionsSendTheseLines() {
    TWorld w;
    // The request is put together from its leading lines and the lines of the two items the
    // fixture starts with. SUBTABLE falls inside the leading part, which is why the second
    // comparison spells that part out.
    const QString head = "CONSOLIDATE RECORDS|TABLE=[Sales]|GROUPSTOFILTERS=False|THREADS=True";
    const QString items = "SUM=[Revenue].[Revenue].[Default]|COUNTITEMS=[Customer].[Customers].[Default]";
    w.Value->SetValue("Active", true);
    QVERIFY(w.Value->IsActive());
    QCOMPARE(w.Sent(), QStringList{head + "|" + items});
    w.Value->SetValue("Subtable", "Plan");
    QCOMPARE(
        w.Sent(),
        QStringList{"CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|GROUPSTOFILTERS=False|THREADS=True|" + items});
    // Whatever clearing the subtable sends is taken off the record here, so the next comparison
    // sees the effect of DateOffset alone.
    w.Value->SetValue("Subtable", "");
    w.Server.Take();
    // An offset of 1 turns the first item's SUM into a GROUPSUM with ",[1].[None]" after the
    // field; the second item's line must stay as it was.
    w.SetItem(0, "DateOffset", 1);
    QCOMPARE(w.Sent(), QStringList{head + "|GROUPSUM=[Revenue].[Revenue].[Default],[1].[None]|" +
                                   "COUNTITEMS=[Customer].[Customers].[Default]"});
    // Shown properties, moves and a refused kind send nothing.
    w.Value->SetValue("Header", "Sales");
    w.Value->SetValue("ArrowPosition", "apLeft");
    w.Value->MoveValue(1, 0);
    w.SetItem(0, "Kind", "fkDimension");
    QVERIFY(w.Sent().isEmpty());
    // Reading the kind back shows that the refusal kept the old one, which the absence of a
    // request alone would not prove.
    QCOMPARE(w.Value->Values()[0].toMap().value("Kind").toString(), QString("fkDouble"));
    // Another subtable asks the server again, but another table ends the active state and waits
    // for the next activation.
    w.Value->SetValue("Table", "Costs");
    QVERIFY(!w.Value->IsActive());
    QVERIFY(w.Sent().isEmpty());
  }

  void replyBecomesTextArrowAndColours() {
    TWorld w;
    w.Value->AddValue(client::fkDouble, client::fcMax, "Revenue", "Best");
    w.Value->AddValue(client::fkDouble, client::fcMin, "Revenue", "Worst");
    w.Value->AddValue(client::fkCalcDouble, client::fcSum, "Calculated", "Margin");
    // The fixture's own two items hold indexes 0 and 1, so index 2 is "Best", the first one added
    // above.
    w.SetItem(2, "Division", "dvThousand");
    w.SetItem(2, "Format", "#,##0.0");
    // One text for each item, in item order: Revenue 10, Customers 20, Best 1000, Worst -40,
    // Margin 0.5. Adding or moving an item above means changing this list too.
    w.Server.Answer("CONSOLIDATE RECORDS", TWorld::Reply({"10", "20", "1000", "-40", "0.5"}));
    w.Value->SetValue("ArrowPosition", "apLeft");
    // The colour is handed over as a signed 32-bit number: 0xFF112233 becomes -15654349. The label
    // data later gives it as #112233, without the alpha byte.
    w.Value->SetValue("GreaterTextColor", qlonglong(std::int32_t(0xFF112233u)));
    w.Value->Connect();
    struct TCase {
      QString Value, ColorValue;
      double Greater, Less;
      QString Text, Arrow, ArrowColor, TextColor;
    };
    // Both limits are inclusive: Customers at 20 is arDown with a LessValue of 20, and Best is
    // arUp exactly at its GreaterValue. Between the limits, as 20 between 10 and 25, it is arNone.
    // When ColorValue names an item, that item is compared instead: Worst shows -40, but Margin's
    // 0.5 meets the LessValue of 0.5. The text colour set above appears only in the arUp cases.
    const std::vector<TCase> cases = {
        {"Revenue", "", 0, 0, "10", "arUp", "#00B050", "#112233"},
        {"Customers", "", 25, 20, "20", "arDown", "#C00000", "#000000"},
        {"Customers", "", 25, 10, "20", "arNone", "#FFC100", "#000000"},
        // A million in the table's units is a thousand in the divided reply.
        {"Best", "", 1000000, 0, "1,000.0", "arUp", "#00B050", "#112233"},
        {"Worst", "Margin", 1, 0.5, "-40", "arDown", "#C00000", "#000000"},
        {"Nothing", "", 1, -1, "", "arNone", "#FFC100", "#000000"},
    };
    for (const TCase& c : cases) {
      w.Value->SetValue("Value", c.Value);
      w.Value->SetValue("ColorValue", c.ColorValue);
      w.Value->SetValue("GreaterValue", c.Greater);
      w.Value->SetValue("LessValue", c.Less);
      TValueLabel label(*w.Value, nullptr);
      label.resize(300, 100);
      // The label's data is compared instead of its pixels, so these cases need no visible window.
      const QJsonObject data = label.ShownData();
      QCOMPARE(data.value("text").toString(), c.Text);
      QCOMPARE(data.value("arrow").toString(), c.Arrow);
      QCOMPARE(data.value("arrowColor").toString(), c.ArrowColor);
      QCOMPARE(data.value("textColor").toString(), c.TextColor);
    }
    // Connect made the only request; the property changes of all six cases were worked out from
    // the reply already held.
    QCOMPARE(w.Sent().size(), 1);
    // A header with blanks is trimmed; an empty value text leaves it alone.
    w.Value->SetValue("Header", "  Sales  ");
    // Value still names "Nothing" from the last case, so no line break and no second line may
    // follow the header.
    QCOMPARE(QString::fromStdString(w.Value->Shown().Text), QString("Sales"));
  }

  // The steps build on one another: a good reply first, so that there is a number to lose, then a
  // server error, an empty table name and a missing filter. After the server error and the missing
  // filter the header must stand alone.
  void failuresLeaveTheHeader() {
    TWorld w;
    w.Value->SetValue("Header", "Sales");
    w.Value->SetValue("Value", "Revenue");
    w.Value->Connect();
    // Header and value text are joined by a carriage return and line feed, and the number gets its
    // thousands separator.
    QCOMPARE(QString::fromStdString(w.Value->Shown().Text), QString("Sales\r\n12,345"));
    // The caption is found whatever its case: "customers" reads the item Customers.
    QCOMPARE(w.Value->DirectValue(client::dkValue, "customers", {}, false).AsDouble(), 7.0);
    // A refused lookup raises nothing; its error comes back as the value's text, with the field's
    // name in it.
    QCOMPARE(w.Value->DirectValue(client::dkSum, "Revenue", {"Revenue=1"}, false).AsString(),
             std::string("#WrongField: Revenue"));
    w.Server.Fail("CONSOLIDATE RECORDS", "Error: Table not found.");
    w.Value->Connect();
    QVERIFY(!w.Value->IsActive());
    QCOMPARE(QString::fromStdString(w.Value->Shown().Text), QString("Sales"));
    // Once inactive, a lookup answers with this marker instead of the number from the earlier good
    // reply.
    QCOMPARE(w.Value->DirectValue(client::dkValue, "Revenue", {}, false).AsString(), std::string("#Inactive"));
    // The failure costs the reply only; both item definitions are still there for the next
    // Connect.
    QCOMPARE(w.Value->Values().size(), 2);
    // Removes the failed request from the record, so the check below speaks for the Connect
    // without a table alone.
    w.Server.Take();
    w.Value->SetValue("Table", "");
    w.Value->Connect();
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("No table."));
    QVERIFY(w.Sent().isEmpty());
    // A missing filter: its message, nothing sent, inactive.
    w.Value->SetValue("Table", "Sales");
    w.Value->AddFilter("Missing");
    w.Value->Connect();
    QVERIFY(w.Sent().isEmpty());
    QVERIFY(!w.Value->IsActive());
    QCOMPARE(QString::fromStdString(w.Value->Shown().Text), QString("Sales"));
  }

  void labelPaintsTheArrowSquare() {
    TWorld w;
    w.Value->SetValue("Header", "Revenue");
    w.Value->SetValue("Value", "Revenue");
    w.Value->SetValue("ArrowPosition", "apRight");
    w.Value->SetValue("ArrowSize", "as40");
    // Puts the text on the arrow's side, where the two would overlap if the label reserved no
    // room.
    w.Value->SetValue("TextSettings.HorzAlign", "Trailing");
    w.Value->SetValue("BorderWidth", 2.0);
    w.Value->Connect();
    struct TCase {
      double Greater, Less;
      QColor Color;
      const char* Shot;
    };
    // The fixture answers 12,345 for Revenue: above a GreaterValue of 0 it gives the green arrow,
    // below a LessValue of 15000 the red one.
    for (const TCase& c : std::vector<TCase>{{0, 0, QColor(0x00, 0xB0, 0x50), "PresenterValueGreater"},
                                             {20000, 15000, QColor(0xC0, 0x00, 0x00), "PresenterValueLess"}}) {
      w.Value->SetValue("GreaterValue", c.Greater);
      w.Value->SetValue("LessValue", c.Less);
      widgets::TWorksheetView sheet(*w.Frame, PresenterGui());
      sheet.resize(320, 120);
      sheet.show();
      // ArrowRect and the grabbed image both depend on the label's laid-out size, so they are read
      // only after the window is exposed.
      QVERIFY(QTest::qWaitForWindowExposed(&sheet));
      auto* label = sheet.findChild<TValueLabel*>();
      QVERIFY(label);
      const QImage image = label->grab().toImage();
      QVERIFY(image.save(ShotDir() + "/" + c.Shot + ".png"));
      const QRect square = label->ArrowRect();
      QCOMPARE(square.width(), 40);
      // QRect::right() is the last column inside the rectangle, hence the + 1. The square ends 10
      // pixels before the label's edge.
      QCOMPARE(square.right() + 1, label->width() - 10);
      // The arrow covers only part of its square, so a share of the colour is asked for, not a
      // full match.
      QVERIFY2(Share(image, square, c.Color) > 0.3, c.Shot);
      // The text keeps clear of the arrow on its side.
      QCOMPARE(label->contentsMargins().right(), 60);
    }
  }

  // Database nodes make items and set the table; a file of the files tree (its path below
  // "App") becomes the worksheet a click opens.
  void dropsMakeItemsTablesAndActions() {
    TWorld w;
    QVERIFY(w.Value->AcceptsDrop({model::dkDatabaseObject, nullptr, "Double"}));
    // The items are numbers, so a string field is refused, while the dimension dropped below is
    // taken because its items can be counted.
    QVERIFY(!w.Value->AcceptsDrop({model::dkDatabaseObject, nullptr, "String"}));
    QVERIFY(w.Value->DropNode("Dimension", "Region", "Sales", ""));
    QCOMPARE(w.Value->Values().last().toMap().value("FieldCalc").toString(), QString("fcCountItems"));
    QVERIFY(w.Value->DropNode("Table", "Costs", "", ""));
    QCOMPARE(w.Value->Table(), QString("Costs"));
    QVERIFY(w.Value->AcceptsDrop({model::dkServerFile, nullptr, "File"}));
    QVERIFY(w.Value->DropNode("File", "Sheets\\Detail", {}, {}));
    QCOMPARE(w.Value->Value("Action").toString(), QString("baOpen"));
    QCOMPARE(w.Value->Value("Parameter1").toString(), QString("Sheets\\Detail"));
  }

  // A value whose GreaterArrow is arNone keeps it; arUp writes nothing for it.
  void captionRowsOpenTheChooser() {
    TWorld w;
    components::test::CheckCaptionRows(w, PresenterGui(), "TEditorValueItemForm");
  }

  void afterDropNamesTheLastItem() {
    TWorld w;
    components::test::CheckAfterDrop(w);
  }

  void fileFormRoundTrips() {
    TWorld w;
    w.Value->SetName("Value1");
    w.Value->SetValue("Header", "Revenue");
    w.Value->SetValue("Value", "Revenue");
    w.Value->SetValue("GreaterArrow", "arNone");
    w.Value->SetValue("GreaterValue", 5000.0);
    // Deliberately out of range: the golden text must hold 10.0, the value 25 is limited to.
    w.Value->SetValue("BorderWidth", 25.0);
    w.Value->AddFilter("FilterRegion");
    w.SetItem(1, "Division", "dvThousand");
    const QString text = w.NumberedText();
    // With this variable set, the golden file is rewritten from the present output before it is
    // read, so the comparison then holds by construction. Look through the changed file before
    // keeping it.
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      // The stream lives only in this block, so its destructor has flushed and closed the file
      // before it is opened for reading below.
      QFile out(kGolden);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(text.toUtf8());
    }
    QFile f(kGolden);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString golden = QString::fromUtf8(f.readAll());
    QCOMPARE(text, golden);
    // GreaterArrow was changed and so is written; LessArrow was left at its default and must not
    // appear.
    QVERIFY(golden.contains("GreaterArrow = arNone"));
    QVERIFY(!golden.contains("LessArrow"));
    QVERIFY(golden.contains("BorderWidth = 10.0"));
    // The text is read into a second frame, so nothing left in the first one can make the check
    // succeed.
    auto back = NewPresenterFrame();
    components::test::CheckReadsBack(golden, *back);
    // Neither the changes to an inactive value nor writing its file form may reach the server.
    QVERIFY(w.Sent().isEmpty());
  }
};

// The menu bar's entries of a list's tab, by name, in order.
QStringList BarNames(QWidget& iTab) {
  QStringList l;
  auto* bar = iTab.findChild<QMenuBar*>();
  // An entry with a submenu is known by the menu's name, a plain one by the action's. A tab
  // without a bar gives an empty list, which fails the comparison instead of crashing.
  for (QAction* a : bar ? bar->actions() : QList<QAction*>())
    l << (a->menu() ? a->menu()->objectName() : a->objectName());
  return l;
}

class ValueEditorTest : public QObject {
  Q_OBJECT
private slots:
  // Fixes the separators in number texts, so the result does not hang on the machine's regional
  // settings.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void editorListsAddsActivatesAndMoves() {
    TWorld w;
    TScriptedTable fields;
    fields.Fields = {"Kind:String", "Name:String", "Group:String", "Fixed:String"};
    fields.Records = {
        {"Dimension", "Region", "", "False"}, {"Dimension", "Day", "Date", "True"}, {"Double", "Units", "", "False"}};
    w.Server.Answer("SHOW TABLE FIELDS", fields);
    TScriptedTable dimensions;
    dimensions.Fields = {"Dimension:String", "Group:String", "Fixed:String"};
    dimensions.Records = {{"Region", "", "False"}, {"Day", "Date", "True"}, {"Month", "Date", "True"}};
    w.Server.Answer("SHOW DIMENSIONS", dimensions);
    w.Value->SetValue("Active", true);
    // Called only to empty the record; otherwise the activation's own request would come first in
    // the list of lookups below.
    w.Sent();
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpPresenter, prompt);
    inspector::TWorkInspector inspector(PresenterGui(), host);
    TEditorValueForm editor(inspector);
    QCOMPARE(editor.windowTitle(), QString("Collection"));
    editor.LoadValue(w.Value);
    QCOMPARE(editor.windowTitle(), w.Value->Name());
    QStringList firstLines;
    for (const auto& lines : w.Server.Take()) firstLines << QString::fromStdString(lines.front());
    // Loading a value makes exactly these three lookups, in this order. The New menus are filled
    // from them, so both answers have to be scripted before LoadValue.
    QCOMPARE(firstLines, (QStringList{"SHOW TABLE FIELDS", "SHOW TABLE FIELDS", "SHOW DIMENSIONS"}));
    QCOMPARE(editor.TabControl->count(), 2);
    QCOMPARE(editor.TabControl->widget(0)->objectName(), QString("TabValues"));
    QCOMPARE(BarNames(*editor.TabControl->widget(0)),
             (QStringList{"MenuValuesNew", "MenuValuesCopy", "MenuValuesDelete", "MenuValuesActivate",
                          "MenuValuesFormat", "MenuValuesVisualScript", "MenuValuesMoveFirst", "MenuValuesMoveUp",
                          "MenuValuesMoveDown", "MenuValuesMoveLast"}));
    QStringList popup;
    for (QAction* a : editor.findChild<QMenu*>("PopupValues")->actions()) popup << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(popup, (QStringList{"Copy", "Delete", "-", "Activate"}));
    QListWidget* list = editor.List(TEditorValueForm::tlValues).List;
    QCOMPARE(list->item(1)->text(), QString("Customers (Number)"));
    // Units is the only Double among the scripted fields, so one entry is expected.
    QCOMPARE(editor.MenuNewNumber->actions().size(), 1);
    QVERIFY(!editor.MenuNewConvert->actions().isEmpty());
    editor.MenuNewNumber->actions()[0]->trigger();
    editor.MenuNewDimension->actions()[0]->trigger();
    editor.NewCalculation("Margin");
    // Two items from the fixture and the three just added.
    QCOMPARE(list->count(), 5);
    QCOMPARE(list->item(4)->text(), QString("Margin (Calculated Number)"));
    QCOMPARE(w.Value->Values()[3].toMap().value("FieldCalc").toString(), QString("fcCountItems"));
    // The value is active, so each of the three additions asked the server again.
    QCOMPARE(w.Sent().size(), 3);
    list->setCurrentRow(2);
    // Row 2 is Units: the copy gets the new caption but keeps the field, and goes to the end as
    // the sixth item.
    editor.CopyValue("Units 2");
    QCOMPARE(w.Value->Values().last().toMap().value("Field").toString(), QString("Units"));
    // Activate sets the three captions at once.
    list->setCurrentRow(1);
    // The additions above have already marked the frame; clearing the mark lets the check below
    // prove that ActivateValue sets it.
    w.Frame->SetModified(false);
    editor.ActivateValue();
    for (const char* p : {"Header", "Value", "ColorValue"})
      QCOMPARE(w.Value->Value(p).toString(), QString("Customers"));
    QVERIFY(w.Frame->Modified());
    // Moves reorder without a request.
    w.Sent();
    list->setCurrentRow(0);
    // The moves are numbered as in the bar: first, up, down, last. So 3 means the last place, not
    // three rows down, and Revenue goes from row 0 to row 5 of six.
    editor.MoveSelected(TEditorValueForm::tlValues, 3);
    QCOMPARE(w.Value->Values().last().toMap().value("FieldCaption").toString(), QString("Revenue"));
    QCOMPARE(list->currentRow(), 5);
    QVERIFY(w.Sent().isEmpty());
    editor.List(TEditorValueForm::tlValues).Delete(5);
    QCOMPARE(list->count(), 5);
    const QString dir = ShotDir();
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    for (int i = 0; i < editor.TabControl->count(); ++i) {
      editor.TabControl->setCurrentIndex(i);
      // Lets the tab just chosen be laid out and painted before its picture is taken.
      QCoreApplication::processEvents();
      QVERIFY(
          editor.grab().save(dir + "/PresenterEditorValueForm" + editor.TabControl->widget(i)->objectName() + ".png"));
    }
  }

  void chooserPicksACaption() {
    TWorld w;
    // Gives a second item the caption Customers, so rows 1 and 2 read alike.
    w.Value->AddValue(client::fkDouble, client::fcSum, "Units", "Customers");
    w.Value->SetValue("Value", "Customers");
    TEditorValueItemForm chooser;
    chooser.LoadValueItem(w.Value, w.Value->Values(), "Value");
    QCOMPARE(chooser.ListView->count(), 3);
    // Of two equal captions the last is selected.
    QCOMPARE(chooser.ListView->currentRow(), 2);
    // This leaves the current row at 2, so the refusal that follows shows that Accept goes by the
    // selection and not by the current row.
    chooser.ListView->clearSelection();
    chooser.Accept();
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("Nothing selected."));
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    chooser.ListView->setCurrentRow(0);
    // Cleared so that the mark checked below can only come from the accepted choice.
    w.Frame->SetModified(false);
    chooser.Accept();
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(w.Value->Value("Value").toString(), QString("Revenue"));
    QVERIFY(w.Frame->Modified());
    // A text that names no caption selects nothing; the colour value's chooser lists the same.
    TEditorValueItemForm other;
    other.LoadValueItem(w.Value, w.Value->Values(), "ColorValue");
    QCOMPARE(other.ListView->currentRow(), -1);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QVERIFY(other.grab().save(ShotDir() + "/PresenterEditorValueItemForm.png"));
  }
};

int main(int argc, char** argv) {
  // Must exist before the first widget is made and must outlive both test objects.
  QApplication app(argc, argv);
  ValueTest values;
  ValueEditorTest editors;
  // The single | runs both classes even when one has failures, where || would skip the second; the
  // exit code is zero only if both pass.
  return QTest::qExec(&values, argc, argv) | QTest::qExec(&editors, argc, argv);
}
#include "ValueTest.moc"
