// The studio's item window against the filters' scripted server: what it asks when it opens,
// how the item's attributes meet the dimension's standard ones, the one request of OK, what
// the reply must hold, and the items picker's New that opens it.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <chrono>

#include "AdminFixtures.h"
#include "ScriptedServer.h"
#include "zelq/studio/DatabaseItemForm.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/UiTestDriver.h"

using namespace zelq;
using filters::test::ItemsTable;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDatabaseItemForm;
using studio::test::Shot;

namespace {

using TRows = QList<QStringList>;  // attribute, value, "1" for a standard row

// A reply of one record for the dimension Region. The standard attributes are one bracketed list
// such as "[Colour],[Size]", and an empty text means there are none.
TScriptedTable DimensionTable(bool iFixed, const std::string& iStandard, const std::string& iPermission = "Write") {
  return {
      {"Dimension:String", "OriginalName:String", "Fixed:Boolean", "Permission:String", "StandardAttributes:String"},
      {{"Region", "Region", iFixed ? "1" : "0", iPermission, iStandard}}};
}

// Reads the controller and not the grid: its rows stand in the order of adding, while the grid
// sorts them by name. An index from one must not be used in the other.
TRows Rows(const studio::TItemWindowController& iController) {
  TRows rows;
  for (const auto& r : iController.Rows()) rows << QStringList{r.Attribute, r.Value, r.Standard ? "1" : "0"};
  return rows;
}

// OK names all ten captions whether filled or not. Given Mitte and Centre, this yields
// CAPTION1=[Mitte], CAPTION2=[Centre] and then CAPTION3=[] to CAPTION10=[]. Texts beyond the tenth
// would be dropped.
QStringList Captions(std::initializer_list<const char*> iFirst) {
  QStringList lines;
  auto it = iFirst.begin();
  for (int i = 1; i <= 10; ++i)
    lines << "CAPTION" + QString::number(i) + "=[" + (it != iFirst.end() ? *it++ : "") + "]";
  return lines;
}

// Turns a sent request into a QStringList, so that it can be compared with lists put together by +
// and a mismatch is reported by its position.
QStringList ToQ(const std::vector<std::string>& iLines) {
  QStringList l;
  for (const std::string& s : iLines) l << QString::fromStdString(s);
  return l;
}

}  // namespace

// Each slot with a request scripts its own server first, then drives the window or its controller,
// and at last compares the requests and the rows. Take() hands over what was sent since the last
// Take(), so slots call it after opening a window to leave only the requests of the step under
// test.
class DatabaseItemFormTest : public QObject {
  Q_OBJECT

private slots:
  // Keeps the texts independent of the language and number format of the machine the test runs on.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  // Runs the deletions that closed windows have pending, so that no window of one slot lives on in
  // the next.
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // The request count tells the two ways of opening apart: the dimension is asked twice in both,
  // and an edited item adds its own SHOW ITEM as the third.
  void openingAsksTheDimensionAndTheItem_data() {
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("requests");
    QTest::newRow("new item") << false << false << "New Item" << 2;
    QTest::newRow("new item of a fixed dimension") << false << true << "New Item" << 2;
    QTest::newRow("edited item") << true << false << "Edit Item" << 3;
    QTest::newRow("edited item of a fixed dimension") << true << true << "Edit Item" << 3;
  }
  void openingAsksTheDimensionAndTheItem() {
    QFETCH(bool, edit);
    QFETCH(bool, fixed);
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", DimensionTable(fixed, "[Colour],[Size]"));
    server.Answer("SHOW ITEM", ItemsTable({{"North", "Norden", "Nord"}}));
    auto* w = new TDatabaseItemForm;
    // Both entries get the same scripted replies. A new item must leave the SHOW ITEM answer
    // unused, which the empty name and caption below confirm.
    if (edit)
      w->LoadEditItem("Region", "North");
    else
      w->LoadNewItem("Region");
    QFETCH(QString, caption);
    QFETCH(int, requests);
    QCOMPARE(w->windowTitle(), caption);
    const auto sent = server.Take();
    QCOMPARE(int(sent.size()), requests);
    const std::vector<std::string> dimension{"SHOW DIMENSION", "DIMENSION=[Region]"};
    QCOMPARE(sent[0], dimension);
    QCOMPARE(sent[1], dimension);
    if (edit) QCOMPARE(sent[2], (std::vector<std::string>{"SHOW ITEM", "DIMENSION=[Region]", "ITEM=[North]"}));
    // A fixed dimension never lets the name change, not even of a new item.
    QCOMPARE(w->EditItem->isEnabled(), !fixed);
    QCOMPARE(w->EditItem->text(), QString(edit ? "North" : ""));
    // Index 1 is the second caption, the third value of the scripted record. A shift by one
    // between the reply's fields and the edits would show Norden here.
    QCOMPARE(w->EditCaptions[1]->text(), QString(edit ? "Nord" : ""));
    // The two rows are the standard attributes. They are there without values too, for the user to
    // fill in.
    QCOMPARE(w->GridAttributesView->model()->rowCount(), 2);
    QCOMPARE(w->FocusedRow(), 0);
    delete w;
  }

  void theItemsAttributesMeetTheStandardRows_data() {
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<TRows>("rows");
    QTest::newRow("a value for one of two standard attributes")
        << "[Colour],[Size]"
        << "[Size].[XL]" << TRows{{"Colour", "", "1"}, {"Size", "XL", "1"}};
    // Names are compared without outer blanks and without case, so "[ COLOUR ].[Red]" fills the
    // standard row, which keeps its own spelling. That row is then taken, so "[Colour].[Blue]" is
    // appended as a row that is not standard.
    QTest::newRow("case and blanks fill the standard row, a repeat gets its own")
        << "[Colour]"
        << "[ COLOUR ].[Red],[Colour].[Blue]" << TRows{{"Colour", "Red", "1"}, {"Colour", "Blue", "0"}};
    // Only pairs of name and value count: [Shape] has one part and [A].[B].[C] has three, so
    // [Size].[L] alone makes a row.
    QTest::newRow("entries of one or three parts are passed over")
        << ""
        << "[Shape],[A].[B].[C],[Size].[L]" << TRows{{"Size", "L", "0"}};
    // The reply names Colour first, yet the standard row Size stays at the top, because the
    // standard rows exist before the item's attributes are merged in.
    QTest::newRow("own attributes follow the standard ones")
        << "[Size]"
        << "[Colour].[Red],[Size].[S]" << TRows{{"Size", "S", "1"}, {"Colour", "Red", "0"}};
    QTest::newRow("blank names of the standard list are dropped") << "[Colour], ,[]"
                                                                  << "" << TRows{{"Colour", "", "1"}};
  }
  void theItemsAttributesMeetTheStandardRows() {
    QFETCH(QString, standard);
    QFETCH(QString, attributes);
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", DimensionTable(false, standard.toStdString()));
    // The record holds the name, ten captions and the attributes, so ten empty texts must stand
    // between North and the attribute list.
    server.Answer("SHOW ITEM",
                  ItemsTable({{"North", "", "", "", "", "", "", "", "", "", "", attributes.toStdString()}}));
    studio::TItemWindowController c("Region", "North");
    // The dimension goes first: it makes the standard rows that LoadItem then fills. In the other
    // order the item's attributes would find no standard rows to meet.
    c.LoadDimension();
    QVERIFY(c.LoadItem());
    QFETCH(TRows, rows);
    QCOMPARE(Rows(c), rows);
  }

  // A load is taken over as a whole or not at all. The reply without Attributes does carry North,
  // yet the name edit stays empty.
  void aFailedOrIncompleteLoadChangesNothing() {
    TScriptedServer server;
    server.Fail("SHOW DIMENSION");
    server.Answer("SHOW ITEM", ItemsTable({{"North", "Norden"}}, false));  // no Attributes
    auto* w = new TDatabaseItemForm;
    w->LoadEditItem("Region", "North");
    // A dimension that could not be read does not count as fixed, so the name stays open for
    // typing.
    QVERIFY(w->EditItem->isEnabled());
    QCOMPARE(w->EditItem->text(), QString());
    QCOMPARE(w->GridAttributesView->model()->rowCount(), 0);
    QCOMPARE(server.Prompt.Messages.size(), 2);  // each refusal shown
    // A reply of two records fills nothing either.
    server.Answer("SHOW ITEM", ItemsTable({{"North"}, {"South"}}));
    // The controller is used without a window here, so the return value of LoadItem can be
    // checked. Text(0) is the name, and it must still be empty after a reply of two records.
    studio::TItemWindowController c("Region", "North");
    QVERIFY(!c.LoadItem());
    QCOMPARE(c.Text(0), QString());
    delete w;
  }

  // The window's first request is answered late, while a modal window's loop that a timer opened
  // inside the wait has loaded another item, or has deleted the window. The late load stops
  // there: the window shows the second item, and a deleted window is not touched.
  void aLateLoadOfTheWindowIsDropped_data() {
    QTest::addColumn<bool>("windowGoes");
    QTest::newRow("a second load") << false;
    QTest::newRow("the window goes") << true;
  }
  void aLateLoadOfTheWindowIsDropped() {
    QFETCH(bool, windowGoes);
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", DimensionTable(false, "[Colour]"));
    server.Answer("SHOW ITEM", ItemsTable({{"South", "Sued"}}));
    // The delay hangs on the dimension's line, so Region waits while Area is answered at once. The
    // late reply is fixed and has another standard attribute, which makes it differ from the Area
    // load if it were applied.
    server.Late("DIMENSION=[Region]", std::chrono::milliseconds(400), DimensionTable(true, "[Shape]"));
    // QPointer turns null when the window is deleted inside the wait. A plain pointer could not be
    // tested afterwards.
    QPointer<TDatabaseItemForm> w = new TDatabaseItemForm;
    bool modalShown = false;
    filters::test::InsideTheWait(
        [&] {
          if (windowGoes)
            delete w.data();
          else
            w->LoadEditItem("Area", "South");
        },
        modalShown);
    w->LoadEditItem("Region", "North");
    // Without this check the slot could pass although nothing had happened inside the wait.
    QVERIFY(modalShown);
    // Four requests are the one late SHOW DIMENSION for Region and the three of the complete load
    // for Area. The dropped load must not go on to its second request, so a deleted window leaves
    // just one.
    QCOMPARE(int(server.Take().size()), windowGoes ? 1 : 4);
    QVERIFY(server.Prompt.Messages.isEmpty());
    if (windowGoes) {
      QVERIFY(!w);
      return;
    }
    QCOMPARE(w->Controller().Dimension(), QString("Area"));
    QCOMPARE(w->EditItem->text(), QString("South"));
    QVERIFY(w->EditItem->isEnabled());  // the late reply's fixed dimension locks nothing
    delete w.data();
  }

  // The edited rows of this table start from a reply with [Colour].[Red], the new ones from two
  // standard rows without values. Rows without values are left out, so a new item with nothing
  // added sends a bare "ATTRIBUTE=".
  void okSendsOneRequest_data() {
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<TRows>("added");  // rows the user adds: attribute, value
    QTest::addColumn<QStringList>("lines");
    const QStringList create{"CREATE ITEM", "DIMENSION=[Region]"};
    QTest::newRow("new item, standard rows without values")
        << false << "Centre" << TRows{}
        << create + QStringList{"ITEM=[Centre]"} + Captions({"Mitte", "Centre"}) + QStringList{"ATTRIBUTE="};
    // Of the four added rows, Zone gives [Zone].[A] after trimming, the second has no name, Shape
    // has no value, and Area gives [Area].[5]. Zone stays before Area although the grid would show
    // Area first.
    QTest::newRow("rows in the order of adding, trimmed, half-empty ones left out")
        << false << "Centre" << TRows{{"Zone", " A "}, {"", "lost"}, {"Shape", ""}, {"Area", "5"}}
        << create + QStringList{"ITEM=[Centre]"} + Captions({"Mitte", "Centre"}) +
               QStringList{"ATTRIBUTE=[Zone].[A],[Area].[5]"};
    // Brackets and the equals sign would break the syntax of a request line, so they are taken
    // out: "Ce[nt]r=e" becomes Centre and "A=1" becomes A1. A name of "[]" has nothing left, and
    // its row is dropped like one without a name.
    QTest::newRow("characters a value cannot hold never reach the request")
        << false << "Ce[nt]r=e" << TRows{{"Zo[ne]", "A=1"}, {"[]", "lost"}}
        << create + QStringList{"ITEM=[Centre]"} + Captions({"Mitte", "Centre"}) + QStringList{"ATTRIBUTE=[Zone].[A1]"};
    QTest::newRow("an empty name goes as empty brackets")
        << false << "" << TRows{}
        << create + QStringList{"ITEM=[]"} + Captions({"Mitte", "Centre"}) + QStringList{"ATTRIBUTE="};
    // ITEM is the name the window was loaded with and NAME is the text now in the edit. The server
    // needs both to find the item and to rename it.
    QTest::newRow("an unchanged edited item names itself twice")
        << true << "North" << TRows{}
        << QStringList{"EDIT ITEM", "DIMENSION=[Region]", "ITEM=[North]", "NAME=[North]"} +
               Captions({"Mitte", "Centre"}) + QStringList{"ATTRIBUTE=[Colour].[Red]"};
    // The item's name keeps its outer blanks on the way to the server, unlike attribute names and
    // values, which are trimmed.
    QTest::newRow("a renamed item") << true << " Nordic " << TRows{}
                                    << QStringList{"EDIT ITEM", "DIMENSION=[Region]", "ITEM=[North]",
                                                   "NAME=[ Nordic ]"} +
                                           Captions({"Mitte", "Centre"}) + QStringList{"ATTRIBUTE=[Colour].[Red]"};
  }
  void okSendsOneRequest() {
    QFETCH(bool, edit);
    QFETCH(TRows, added);
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", DimensionTable(false, "[Colour],[Size]"));
    server.Answer("SHOW ITEM", ItemsTable({{"North", "Norden", "", "", "", "", "", "", "", "", "", "[Colour].[Red]"}}));
    // The reply carries a name that nobody typed. The result text can then equal "Answered" only
    // if it was read from the reply.
    server.Answer(edit ? "EDIT ITEM" : "CREATE ITEM", ItemsTable({{"Answered"}}));
    auto* w = new TDatabaseItemForm;
    if (edit)
      w->LoadEditItem("Region", "North");
    else
      w->LoadNewItem("Region");
    // Drops the requests of opening.
    server.Take();
    QFETCH(QString, name);
    QFETCH(QStringList, lines);
    w->EditItem->setText(name);
    w->EditCaptions[0]->setText("Mitte");
    w->EditCaptions[1]->setText("Centre");
    QAbstractItemModel* grid = w->GridAttributesView->model();
    for (const QStringList& row : added) {
      w->MenuAttributesNewClick();
      // The new row is the focused one; the view sorts it in among the others.
      const int at = w->GridAttributesView->currentIndex().row();
      QVERIFY(grid->setData(grid->index(at, 0), row[0]));
      // Writing the name can re-sort the view, so the row is looked up again before its value is
      // written. With the old position the value could land in another attribute's row.
      const int moved = w->GridAttributesView->currentIndex().row();
      QVERIFY(grid->setData(grid->index(moved, 1), row[1]));
    }
    w->ButtonOKClick();
    QCOMPARE(server.TakeLast(), lines);
    // The name as the server wrote it goes to the opener.
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Answered"));
  }

  // OK closes the window only on a reply with exactly one record that has an Item field. Each row
  // of this table misses that in one way.
  void okNeedsTheServersOneItemRecord_data() {
    QTest::addColumn<int>("records");  // -1: refused
    QTest::addColumn<bool>("itemField");
    QTest::newRow("refused") << -1 << true;
    QTest::newRow("no record") << 0 << true;
    QTest::newRow("two records") << 2 << true;
    QTest::newRow("no Item field") << 1 << false;
  }
  void okNeedsTheServersOneItemRecord() {
    QFETCH(int, records);
    const bool refused = records < 0;
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", DimensionTable(false, ""));
    QFETCH(bool, itemField);
    TScriptedTable reply{{itemField ? "Item:String" : "Number:Integer"}, {}};
    // For -1 the loop does not run and the reply is left unused. The text "1000" suits the Item
    // field as a string and the Number field as an integer.
    for (int r = 0; r < records; ++r) reply.Records.push_back({"1000"});
    if (refused)
      server.Fail("CREATE ITEM", "Error: Already exists.");
    else
      server.Answer("CREATE ITEM", reply);
    // Some text has to be there first, as an empty result could not show whether the failed OK had
    // cleared it.
    studio::DialogResultText() = "before";
    auto* w = new TDatabaseItemForm;
    w->LoadNewItem("Region");
    w->show();
    w->EditItem->setText("North");
    w->ButtonOKClick();
    // The window stays open with what was typed; only a refusal says something.
    QVERIFY(w->isVisible());
    QCOMPARE(w->EditItem->text(), QString("North"));
    QCOMPARE(studio::DialogResultText(), QString("before"));
    QCOMPARE(server.Prompt.Messages.size(), refused ? 1 : 0);
    // Neither Enter nor Escape closes it: only its buttons do.
    QTest::keyClick(w->EditItem, Qt::Key_Return);
    QTest::keyClick(w->EditItem, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    // The count also proves that Enter did not press OK a second time, which would have sent a
    // fourth request.
    QCOMPARE(server.Take().size(), std::size_t(3));  // SHOW DIMENSION twice, the one OK
    // Closing through the button is what writes the window's size and the grid's columns into the
    // store checked below.
    QTest::mouseClick(w->ButtonCancel, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    // Its place and its grid's columns are kept for the next one.
    QVERIFY(server.Store.ValueExists("Form\\DatabaseItemForm", "Width"));
    QVERIFY(server.Store.ValueExists("Form\\DatabaseItemForm\\GridAttributesView", "Columns"));
  }

  // Two orders meet here. The controller keeps Size, Colour, with the standard row first, while
  // the grid shows Colour, Size. Grid row 1 is thus controller row 0, and the deletions below must
  // hit the right record through that mapping.
  void rowsAreShownSortedAndDeletedByKind() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", DimensionTable(false, "[Size]"));
    server.Answer("SHOW ITEM",
                  ItemsTable({{"North", "", "", "", "", "", "", "", "", "", "", "[Size].[L],[Colour].[Red]"}}));
    auto* w = new TDatabaseItemForm;
    w->LoadEditItem("Region", "North");
    QAbstractItemModel* grid = w->GridAttributesView->model();
    QCOMPARE(grid->index(0, 0).data().toString(), QString("Colour"));  // sorted on screen
    QCOMPARE(grid->index(1, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The mark in the third column only tells that the row is a standard one. It can be neither
    // edited nor ticked by the user.
    QVERIFY(!(grid->flags(grid->index(1, 2)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
    QCOMPARE(w->Controller().AttributeList(), QString("[Size].[L],[Colour].[Red]"));  // adding order
    // Delete on the standard row empties it; on another row removes it.
    w->GridAttributesView->setCurrentIndex(grid->index(1, 0));
    w->MenuAttributesDeleteClick();
    QCOMPARE(Rows(w->Controller()), (TRows{{"Size", "", "1"}, {"Colour", "Red", "0"}}));
    // Colour is not a standard attribute, so here the whole row goes. This time the entry of the
    // popup menu is used and not the method.
    w->GridAttributesView->setCurrentIndex(grid->index(0, 0));
    w->MenuPopupAttributesDelete->trigger();
    QCOMPARE(Rows(w->Controller()), (TRows{{"Size", "", "1"}}));
    // The Delete key of the grid does the same.
    w->show();
    w->GridAttributesView->setFocus();
    w->GridAttributesView->setCurrentIndex(grid->index(0, 0));
    // Size was emptied above, so it gets a value again. Otherwise the key would have nothing to
    // delete and the comparison would hold by itself.
    w->Controller().SetValue(0, "M");
    QTest::keyClick(w->GridAttributesView, Qt::Key_Delete);
    QCOMPARE(Rows(w->Controller()), (TRows{{"Size", "", "1"}}));
    // A cell still being edited hands its text over before New adds a row; its editor refuses
    // what a request value cannot hold as it is typed.
    w->GridAttributesView->edit(grid->index(0, 1));
    // The open cell editor is a child of the grid's viewport, which is where Qt's item views place
    // their editors.
    QLineEdit* editor = w->GridAttributesView->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // The three characters [, = and ] are turned away as they are typed, which leaves X and L.
    QTest::keyClicks(editor, "X[=]L");
    QCOMPARE(editor->text(), QString("XL"));
    // The editor is still open at this call. XL must reach the Size row before the new row is
    // added, or the typed text would be lost.
    w->MenuAttributesNewClick();
    QCOMPARE(Rows(w->Controller()), (TRows{{"Size", "XL", "1"}, {"", "", "0"}}));
    Shot(*w, "DatabaseItemForm-edit");
    w->reject();
  }

  void thePickersNewMakesTheItemThroughTheWindow() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", DimensionTable(false, "[Colour]"));
    server.Answer("SHOW ITEMS", ItemsTable({{"North", "Norden"}, {"South", "Sueden"}}));
    server.Answer("CREATE ITEM", ItemsTable({{"Centre", "Mitte"}}));
    studio::InstallItemWindow();
    auto* picker = new studio::TWinItemFilterForm("Region");
    QVERIFY(picker->LoadItem("Region", "South"));
    picker->show();
    // Drops what the picker asked while loading, so that the indexes into the requests below start
    // with the item window.
    server.Take();
    // The driver reaches the window while it is open modally over the picker.
    widgets::TUiTestDriver driver;
    QStringList shown;
    QTimer poll;
    // Its requests run before it is shown: the driver waits for the modal window itself.
    connect(&poll, &QTimer::timeout, [&] {
      auto* w = qobject_cast<TDatabaseItemForm*>(QApplication::activeModalWidget());
      if (!w) return;
      // Stopped before anything else, because taking a picture and driving the window process
      // events, and another tick would start the steps again.
      poll.stop();
      Shot(*w, "DatabaseItemForm-new");
      shown << w->windowTitle() << QString::number(w->GridAttributesView->model()->rowCount());
      // The list reply is exchanged before OK is clicked. The picker asks again as soon as the
      // window has closed, and must then find Centre in it.
      server.Answer("SHOW ITEMS", ItemsTable({{"North", "Norden"}, {"Centre", "Mitte"}, {"South", "Sueden"}}));
      driver.Execute("type DatabaseItemForm/EditItem Centre");
      driver.Execute("type DatabaseItemForm/PanelTop/EditCaption1 Mitte");
      driver.Execute("click DatabaseItemForm/ButtonOK");
    });
    poll.start(10);
    picker->ButtonNewClick();
    QCOMPARE(shown, (QStringList{"New Item", "1"}));
    QCOMPARE(studio::DialogResultText(), QString("Centre"));
    const auto sent = server.Take();
    // The four are SHOW DIMENSION twice on opening, CREATE ITEM on OK and the picker's SHOW ITEMS
    // afterwards, hence the indexes 2 and 3 below.
    QCOMPARE(int(sent.size()), 4);
    QCOMPARE(ToQ(sent[2]), QStringList({"CREATE ITEM", "DIMENSION=[Region]", "ITEM=[Centre]"}) + Captions({"Mitte"}) +
                               QStringList{"ATTRIBUTE="});
    // The list is asked again and the new item focused.
    QCOMPARE(sent[3][0], std::string("SHOW ITEMS"));
    QCOMPARE(picker->Grid->currentIndex().siblingAtColumn(0).data().toString(), QString("Centre"));
    picker->reject();
    // Emptied again, as this global would otherwise stay set for whatever runs after this slot.
    studio::NewItemWindow = nullptr;
  }
};

QTEST_MAIN(DatabaseItemFormTest)
#include "DatabaseItemFormTest.moc"
