/*
 * Sends text commands to TUiTestDriver and checks both the JSON it answers and what happens to
 * real Qt widgets. Each test slot builds its own small window, names its widgets so that paths
 * such as Window/ButtonGo find them, and then passes command lines to Execute. Some commands,
 * click and open among them, answer before they act, so their effects are awaited with the QTRY_
 * macros; select and type are checked straight after the answer. The helper classes before the
 * tests record the events that arrive, show a fixed filter, or write a cell only on Return.
 */
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include "zelq/model/Filter.h"
#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/WidgetPrompt.h"

using zelq::widgets::TUiTestDriver;

namespace {

// A filter with one item chosen, shown by a button.
class TOneItem : public zelq::model::IFilter {
public:
  zelq::model::TFilterKind FilterKind() const override { return zelq::model::fkItemsFilter; }
  QString FilterReference() const override { return "Region"; }
  QString FilterDimension() const override { return "Region"; }
  QString QueryLine() const override { return "[Region].[North]"; }
  // Query and InputQuery differ in their prefix, FILTER= against ITEM=, so an answer that mixed up
  // its "lines" and "inputQuery" would fail the test.
  QStringList Query() const override { return {"FILTER=[Region].[North]"}; }
  QStringList InputQuery() const override { return {"ITEM=[Region].[North]"}; }
  // The two texts differ so that the test can tell which was asked for: the query command is
  // expected to answer "Region: North", the text given when iInfo is true.
  bool ItemsText(bool iInfo, QString& oText) const override {
    oText = iInfo ? "Region: North" : "North";
    return true;
  }
};
// Both a widget that a path can name and a view that can be asked for its filter.
class TFilterButton : public QPushButton, public zelq::widgets::IFilterView {
public:
  // Borrowed, not owned. Null means that the button shows no filter, which the query command must
  // answer with an error. The filter set here has to live as long as queries are sent.
  zelq::model::IFilter* Filter = nullptr;
  zelq::model::IFilter* ShownFilter() const override { return Filter; }
};

// Records the mouse and the drops it gets.
class TPad : public QWidget {
public:
  // One entry for each event, in order of arrival. Tests clear it between commands, so that sizes
  // and indexes count from the latest command.
  QStringList Got;
  // Qt sends drag and drop events only to widgets that accept drops.
  TPad() { setAcceptDrops(true); }

protected:
  void mousePressEvent(QMouseEvent* e) override {
    // The point is in the pad's own coordinates, and button and modifiers are written as their
    // enum numbers: a right click at 10,20 with Shift gives "press 10,20 b2 m33554432".
    Got << QString("press %1,%2 b%3 m%4")
               .arg(e->position().x())
               .arg(e->position().y())
               .arg(int(e->button()))
               .arg(int(e->modifiers()));
  }
  // The base class is not called, because its handler would pass the event on to mousePressEvent
  // and add another "press" entry.
  void mouseDoubleClickEvent(QMouseEvent*) override { Got << "double"; }
  void contextMenuEvent(QContextMenuEvent*) override { Got << "menu"; }
  // Enter and move must both be accepted, or Qt sends no drop. Accepting the proposed action
  // leaves the choice of copy or move to the drag, and dropEvent then records it.
  void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
  void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
  void dropEvent(QDropEvent* e) override {
    Got << QString("drop %1,%2 %3 %4")
               .arg(e->position().x())
               .arg(e->position().y())
               .arg(e->mimeData()->formats().join(";"))
               .arg(e->dropAction() == Qt::CopyAction ? "copy" : "move");
  }
};

// A cell editor whose text reaches the model only on Return, as the studio's tree writes it:
// a commit without the key writes nothing.
class TReturnWrites : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Left empty so that closing the editor or moving the focus away cannot store the text. An edit
  // command passes its test only if a Return key press really reaches the editor.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
  // The view installs its delegate as an event filter on the editors it opens, so key presses come
  // here before the editor sees them.
  bool eventFilter(QObject* iEditor, QEvent* iEvent) override {
    auto* edit = qobject_cast<QLineEdit*>(iEditor);
    if (edit && iEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(iEvent)->key() == Qt::Key_Return) {
      // An item view's editor is a child of the viewport, and the viewport is a child of the view,
      // hence two steps up.
      auto* view = qobject_cast<QAbstractItemView*>(edit->parentWidget()->parentWidget());
      // The text goes to the current index, so the cell being edited must be the current one.
      view->model()->setData(view->currentIndex(), edit->text());
    }
    // The base filter still has to see Return, since it is what has the editor committed and
    // closed; the commit itself goes to the empty setModelData.
    return QStyledItemDelegate::eventFilter(iEditor, iEvent);
  }
};

}  // namespace

// Qt Test runs each private slot as a test. A failed QVERIFY or QCOMPARE returns from the slot at
// once, and the widgets on its stack are then destroyed with their children.
class DriverTest : public QObject {
  Q_OBJECT
private slots:
  // While a modal window is open, what lies behind it takes no input and no trigger, as for a
  // user; the modal window itself does.
  void aModalWindowKeepsTheRestAway() {
    QWidget window;
    window.setObjectName("Window");
    auto* behind = new QPushButton("Behind", &window);
    behind->setObjectName("ButtonBehind");
    auto* action = new QAction("Go", &window);
    action->setObjectName("ActionGo");
    window.addAction(action);
    int clicks = 0, triggers = 0;
    connect(behind, &QPushButton::clicked, [&] { ++clicks; });
    connect(action, &QAction::triggered, [&] { ++triggers; });
    action->setShortcut(QKeySequence("Ctrl+G"));
    // The pixmap's pixels are never set. A size is enough to make the icon non-null, which is what
    // the tree reports.
    action->setIcon(QIcon(QPixmap(16, 16)));
    window.show();
    // The tree tells an action's shortcut and whether it shows an icon.
    const QByteArray tree = QJsonDocument(TUiTestDriver().Execute("tree")).toJson(QJsonDocument::Compact);
    // QJsonObject keeps its keys sorted, so icon, name and shortcut stand side by side in the
    // compact text. A new key that sorts between them, such as "label", would break this match.
    QVERIFY2(tree.contains("\"icon\":true,\"name\":\"ActionGo\",\"shortcut\":\"Ctrl+G\""), tree.constData());
    // Declared after its parent, so it is destroyed first and leaves the parent's list of
    // children. In the other order the window would delete an object that lives on the stack.
    QDialog modal(&window);
    modal.setObjectName("Modal");
    auto* ok = new QPushButton("OK", &modal);
    ok->setObjectName("ButtonOK");
    connect(ok, &QPushButton::clicked, &modal, &QDialog::accept);
    modal.setModal(true);
    // Unlike exec, show returns at once, so the commands below can be sent from this same function
    // while the dialog is modal.
    modal.show();
    TUiTestDriver driver;
    QCOMPARE(driver.Execute("click Window/ButtonBehind").value("error").toString(),
             QString("Window/ButtonBehind is behind the modal window Modal"));
    QVERIFY(!driver.Execute("trigger ActionGo").value("ok").toBool());
    QVERIFY(!driver.Execute("key Window/ButtonBehind Return").value("ok").toBool());
    // Grabbing a picture gives the widget no input, so it is allowed behind the modal window too.
    QVERIFY(driver.Execute("grab Window/ButtonBehind " + QDir::tempPath() + "/zelq-behind.png").value("ok").toBool());
    QVERIFY(driver.Execute("click Modal/ButtonOK").value("ok").toBool());
    // The click on OK acts later, so the dialog must be seen to close before the next commands,
    // which would be refused while it is open.
    QTRY_VERIFY(!modal.isVisible());
    QVERIFY(driver.Execute("click Window/ButtonBehind").value("ok").toBool());
    QVERIFY(driver.Execute("trigger ActionGo").value("ok").toBool());
    QTRY_COMPARE(clicks, 1);
    QTRY_COMPARE(triggers, 1);
  }

  // "open" reaches the program's windows by their loads, with the names split at "|"; an
  // unknown one, or one behind a modal window, is refused.
  void openReachesTheProgramsWindows() {
    TUiTestDriver driver;
    // No windows have been set yet, so even the name that is accepted further down is unknown.
    QCOMPARE(driver.Execute("open Form.Load").value("error").toString(), QString("No window Form.Load"));
    QString opened;
    QStringList names;
    // The first function tells whether a name is known, the second opens it. The second writes to
    // this test's locals by reference and runs after Execute has returned, so the locals must
    // still exist then; the wait below sees to that.
    driver.SetWindows([](const QString& iWindow) { return iWindow == "Form.Load"; },
                      [&](const QString& iWindow, const QStringList& iNames) {
                        opened = iWindow;
                        names = iNames;
                      });
    QVERIFY(!driver.Execute("open Other.Load").value("ok").toBool());
    // The space inside "Two words" does not end the argument; only "|" separates names, which
    // gives two of them.
    QVERIFY(driver.Execute("open Form.Load Region|Two words").value("ok").toBool());
    QVERIFY(opened.isEmpty());  // on the next turn
    QTRY_COMPARE(opened, QString("Form.Load"));
    QCOMPARE(names, (QStringList{"Region", "Two words"}));
    QDialog modal;
    modal.setObjectName("Modal");
    modal.setModal(true);
    modal.show();
    QVERIFY(!driver.Execute("open Form.Load").value("ok").toBool());
  }

  void commandsAnswerFirstAndActOnTheNextTurn() {
    QWidget window;
    window.setObjectName("Window");
    auto* layout = new QVBoxLayout(&window);
    auto* pad = new TPad;
    pad->setObjectName("Pad");
    // Large enough that the points used below, up to 30,40, lie inside the pad.
    pad->setMinimumSize(200, 100);
    auto* button = new QPushButton("Go");
    button->setObjectName("ButtonGo");
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto* model = new QStandardItemModel(&window);
    model->setHorizontalHeaderLabels({"Name", "Kind"});
    auto* top = new QStandardItem("Tables");
    auto* child = new QStandardItem("Sales");
    // Sales is the only checkable item, so its row alone should carry a check box in the answer.
    child->setCheckable(true);
    child->setCheckState(Qt::Checked);
    top->appendRow({child, new QStandardItem("Table")});
    model->appendRow({top, new QStandardItem("Header")});
    model->appendRow({new QStandardItem("Scripts"), new QStandardItem("Header")});
    auto* tree = new QTreeView;
    tree->setObjectName("Tree");
    tree->setModel(model);
    // A tree view starts no drag from its items unless this is on.
    tree->setDragEnabled(true);
    // Expanded, the shown rows are 0 Tables, 1 Sales and 2 Scripts.
    tree->expandAll();
    layout->addWidget(pad);
    layout->addWidget(button);
    layout->addWidget(tree);
    window.resize(400, 400);
    window.show();
    // The row rectangles and the drag below depend on a window that is laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TUiTestDriver driver;

    QVERIFY(driver.Execute("click Window/ButtonGo").value("ok").toBool());
    QCOMPARE(clicks, 0);  // answered first
    QTRY_COMPARE(clicks, 1);
    QVERIFY(driver.Execute("click Pad 10 20 right shift").value("ok").toBool());
    // A right click brings two events, the press and then the context menu.
    QTRY_COMPARE(pad->Got.size(), 2);
    QCOMPARE(
        pad->Got,
        (QStringList{QString("press 10,20 b%1 m%2").arg(int(Qt::RightButton)).arg(int(Qt::ShiftModifier)), "menu"}));
    pad->Got.clear();
    QVERIFY(driver.Execute("click Pad 5 5 double").value("ok").toBool());
    // Checks only that the double click is among the entries, as other mouse events may be
    // recorded with it.
    QTRY_VERIFY(pad->Got.contains("double"));
    pad->Got.clear();
    // Keys held by the press itself, not by the keyboard's state.
    QVERIFY(driver.Execute("click Pad 7 8 alt ctrl").value("ok").toBool());
    // With no button named, the left one is pressed, and the two key words combine into one
    // modifier value.
    QTRY_COMPARE(pad->Got.size(), 1);
    QCOMPARE(pad->Got[0],
             QString("press 7,8 b%1 m%2").arg(int(Qt::LeftButton)).arg(int(Qt::AltModifier | Qt::ControlModifier)));
    // A coordinate that is not a number makes the whole command fail instead of falling back to
    // some default point.
    QVERIFY(!driver.Execute("click Pad 5 x").value("ok").toBool());

    // Rows: header texts, shown rows in order with their level, rectangles and check boxes.
    const QJsonObject rows = driver.Execute("rows Tree");
    QCOMPARE(rows.value("columns").toArray(), (QJsonArray{"Name", "Kind"}));
    const QJsonArray list = rows.value("rows").toArray();
    QCOMPARE(list.size(), 3);
    // Levels count from 0 at the top, so Sales, a child of Tables, has level 1.
    QCOMPARE(list[1].toObject().value("level").toInt(), 1);
    QCOMPARE(list[1].toObject().value("texts").toArray(), (QJsonArray{"Sales", "Table"}));
    QVERIFY(list[1].toObject().value("checked").toBool());
    QVERIFY(!list[0].toObject().contains("check"));
    const QJsonArray rect = list[1].toObject().value("rect").toArray();
    const QJsonArray box = list[1].toObject().value("check").toArray();
    // The check box's left and top edges may not lie before those of its row, which shows that
    // both are given in the same coordinates.
    QVERIFY(box[0].toInt() >= rect[0].toInt() && box[1].toInt() >= rect[1].toInt());
    // Starting at row 2 of rows 0 to 2 leaves just Scripts. A second number that reaches past the
    // end is no error.
    QCOMPARE(driver.Execute("rows Tree 2 5").value("rows").toArray().size(), 1);

    // A drag hands the item view's data to the target's drop handlers.
    pad->Got.clear();
    // The rectangle is x, y, width, height, so this is the middle of the Sales row: with y 20 and
    // height 18 it would be 29.
    const int y = rect[1].toInt() + rect[3].toInt() / 2;
    QVERIFY(driver.Execute(QString("drag Tree 40 %1 Pad 30 40 ctrl").arg(y)).value("ok").toBool());
    QTRY_COMPARE(pad->Got.size(), 1);
    // Only the start is compared, because QStandardItemModel offers a further format of its own
    // after this one.
    QVERIFY2(pad->Got[0].startsWith("drop 30,40 application/x-qabstractitemmodeldatalist"), qPrintable(pad->Got[0]));
    QVERIFY(pad->Got[0].endsWith("copy"));

    QGuiApplication::clipboard()->setText("Chart1");
    QCOMPARE(driver.Execute("clipboard").value("text").toString(), QString("Chart1"));
    QVERIFY(driver.Execute("sent").value("requests").toArray().isEmpty());
  }

  // select picks a combo box's entry, type fills number boxes in their own locale, query reads
  // the filter a widget or one of its parents shows.
  void combosNumbersAndFilters() {
    QWidget window;
    window.setObjectName("Window");
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox;
    combo->setObjectName("Combo");
    combo->addItems({"Equal", "Greater", "Less"});
    auto* spin = new QSpinBox;
    spin->setObjectName("Spin");
    spin->setRange(0, 100);
    auto* number = new QDoubleSpinBox;
    number->setObjectName("Number");
    // A double spin box stops at 99.99 by default, which would keep out the 1234,5 typed below.
    number->setRange(-1e9, 1e9);
    number->setDecimals(2);
    // German writes the decimal sign as a comma, so "1234,5" must be read as 1234.5 whatever the
    // locale of the machine.
    number->setLocale(QLocale::German);
    auto* face = new TFilterButton;
    face->setObjectName("Face");
    // Has no filter of its own, so a query on it must be answered from its parent, the button.
    auto* inner = new QWidget(face);
    inner->setObjectName("Inner");
    for (QWidget* w : std::initializer_list<QWidget*>{combo, spin, number, face}) layout->addWidget(w);
    window.show();
    TUiTestDriver driver;
    QJsonObject answer = driver.Execute("select Window/Combo 1");
    QCOMPARE(answer.value("text").toString(), QString("Greater"));
    QCOMPARE(combo->currentIndex(), 1);
    // The entries are 0 to 2: one number just past the end, one below the start, and one word that
    // is no number. None of them may move the selection away from 1.
    for (const char* bad : {"select Window/Combo 3", "select Window/Combo -1", "select Window/Combo x"}) {
      QCOMPARE(driver.Execute(bad).value("error").toString(), QString("No such entry"));
      QCOMPARE(combo->currentIndex(), 1);
    }
    QVERIFY(driver.Execute("type Window/Spin 42").value("ok").toBool());
    QCOMPARE(spin->value(), 42);
    // Disabled widgets must refuse the command and keep their values, 42 and entry 1, which are
    // compared again below.
    spin->setEnabled(false);
    combo->setEnabled(false);
    QCOMPARE(driver.Execute("type Window/Spin 7").value("error").toString(), QString("Window/Spin is disabled"));
    QCOMPARE(driver.Execute("select Window/Combo 0").value("error").toString(), QString("Window/Combo is disabled"));
    QCOMPARE(spin->value(), 42);
    QCOMPARE(combo->currentIndex(), 1);
    spin->setEnabled(true);
    combo->setEnabled(true);
    answer = driver.Execute("type Window/Number 1234,5");
    QCOMPARE(answer.value("value").toDouble(), 1234.5);
    QCOMPARE(number->value(), 1234.5);
    // Without a filter, and with one, from the button or from a widget inside it.
    QCOMPARE(driver.Execute("query Window/Face").value("error").toString(), QString("Window/Face shows no filter"));
    // Neither the combo box nor the window above it is a filter view, so the search upwards ends
    // without a result.
    QVERIFY(!driver.Execute("query Window/Combo").value("ok").toBool());
    TOneItem filter;
    // Set after the first query on the same button, so the driver has to read the filter anew for
    // each command.
    face->Filter = &filter;
    for (const char* path : {"query Window/Face", "query Window/Face/Inner"}) {
      answer = driver.Execute(path);
      QCOMPARE(answer.value("lines").toArray(), QJsonArray{"FILTER=[Region].[North]"});
      QCOMPARE(answer.value("queryLine").toString(), QString("[Region].[North]"));
      QCOMPARE(answer.value("inputQuery").toArray(), QJsonArray{"ITEM=[Region].[North]"});
      QCOMPARE(answer.value("itemsText").toString(), QString("Region: North"));
    }
  }

  // select and edit count a tree's rows as rows lists them (children of expanded rows too),
  // take the component that holds the view as rows does, and edit ends with Return as a user
  // does; what a user could not do answers an error.
  void treesAreSelectedAndEditedAsShown() {
    QWidget window;
    window.setObjectName("Window");
    auto* layout = new QVBoxLayout(&window);
    auto* holder = new QWidget;
    holder->setObjectName("Holder");
    auto* inner = new QVBoxLayout(holder);
    auto* model = new QStandardItemModel(&window);
    model->setHorizontalHeaderLabels({"Name", "Value"});
    auto* top = new QStandardItem("World");
    top->appendRow({new QStandardItem("Europe"), new QStandardItem("1")});
    top->appendRow({new QStandardItem("Asia"), new QStandardItem("2")});
    auto* fixed = new QStandardItem("3");
    // Makes Africa's value the one read-only cell, which the refused edit of row 3 relies on.
    fixed->setEditable(false);
    top->appendRow({new QStandardItem("Africa"), fixed});
    model->appendRow({top, new QStandardItem("6")});
    model->appendRow({new QStandardItem("Moon"), new QStandardItem("0")});
    auto* tree = new QTreeView;
    tree->setObjectName("Records");
    tree->setModel(model);
    // The view does not take ownership of its delegate, so the tree is passed as the parent that
    // deletes it.
    tree->setItemDelegate(new TReturnWrites(tree));
    // The shown rows are now 0 World, 1 Europe, 2 Asia, 3 Africa and 4 Moon; the row numbers below
    // follow this count.
    tree->expandAll();
    inner->addWidget(tree);
    layout->addWidget(holder);
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TUiTestDriver driver;
    // Shown row 2 is Asia, a child of World, reached through the holder.
    QVERIFY(driver.Execute("select Window/Holder 2 0").value("ok").toBool());
    QCOMPARE(tree->currentIndex().data().toString(), QString("Asia"));
    QVERIFY(driver.Execute("select Window/Holder 4 1").value("ok").toBool());
    QCOMPARE(tree->currentIndex().data().toString(), QString("0"));
    // A nested row by its places, and cells added to the selection.
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A row with slashes is a path through the model, not a shown row: 0/2 is child 2 of top row
    // 0, Africa.
    QVERIFY(driver.Execute("select Window/Holder 0/2 0").value("ok").toBool());
    QCOMPARE(tree->currentIndex().data().toString(), QString("Africa"));
    QVERIFY(driver.Execute("select Window/Holder 0/0 0 +").value("ok").toBool());
    // Africa and Europe. Asia and Moon, selected earlier, are gone because a select without "+"
    // replaces the selection.
    QCOMPARE(tree->selectionModel()->selectedRows().size(), 2);
    QCOMPARE(tree->currentIndex().data().toString(), QString("Europe"));
    QCOMPARE(driver.Execute("select Window/Holder 0/7 0").value("error").toString(), QString("No such cell"));
    QCOMPARE(driver.Execute("select Window/Holder 0/x 0").value("error").toString(), QString("No such cell"));
    QVERIFY(driver.Execute("edit Window/Holder 2 1 20").value("ok").toBool());
    // Shown row 2 is child 1 of World, as World itself takes shown row 0. The key press and the
    // write come after the answer, hence the wait.
    QTRY_COMPARE(model->item(0)->child(1, 1)->text(), QString("20"));
    // A closed editor may be hidden first and deleted later, so either state counts as finished.
    QTRY_VERIFY(!tree->findChild<QLineEdit*>() || !tree->findChild<QLineEdit*>()->isVisible());
    QCOMPARE(model->item(1, 1)->text(), QString("0"));
    struct TCase {
      const char* Line;
      const char* Error;
    };
    // With five shown rows and two columns, row 5 and column 2 are each just past the end. An edit
    // that lacks its column and text is answered with the command's usage.
    const TCase refused[] = {
        {"select Window/Holder 5 0", "No such cell"},
        {"select Window/Holder 1 2", "No such cell"},
        {"select Window/Holder x 0", "No such cell"},
        {"edit Window/Holder 3 1 9", "The cell is read-only"},
        {"edit Window/Holder 9 1 9", "No such cell"},
        {"edit Window/Holder 1", "edit PATH ROW COL TEXT"},
        {"select Window/Nothing 1 0", "No widget Window/Nothing"},
    };
    for (const TCase& c : refused) QCOMPARE(driver.Execute(c.Line).value("error").toString(), QString(c.Error));
    // A collapsed row's children are not shown, so not reached.
    tree->collapseAll();
    // Collapsing World leaves 0 World and 1 Moon, so the row number that meant Europe before now
    // means Moon.
    QCOMPARE(driver.Execute("select Window/Holder 1 0").value("ok").toBool(), true);
    QCOMPARE(tree->currentIndex().data().toString(), QString("Moon"));
    tree->setEnabled(false);
    QCOMPARE(driver.Execute("select Window/Holder 0 0").value("error").toString(), QString("The cell is disabled"));
  }

  // The ask window's buttons carry names and their first letter: N answers No, as a keyboard
  // user presses it; the drag refuses a press outside its source.
  void theAskWindowAnswersItsLetters() {
    QWidget window;
    window.setObjectName("Window");
    window.resize(200, 100);
    window.show();
    zelq::widgets::TWidgetPrompt prompt("Studio", &window);
    TUiTestDriver driver;
    QString names;
    bool grabbed = false;
    // While the window waits for its answer: its buttons read, its picture kept, N pressed.
    QTimer inside;
    inside.setSingleShot(true);
    // Results are only gathered here and compared after Ask returns. A failed check inside the
    // lambda would leave only the lambda, before N is pressed, and Ask would go on waiting.
    connect(&inside, &QTimer::timeout, [&] {
      for (const char* name : {"ButtonYes", "ButtonNo", "ButtonCancel"}) {
        QWidget* button = TUiTestDriver::Find(QString("WinAskForm/") + name);
        // A missing button is noted as "-", so the comparison fails with a readable text instead
        // of the test crashing on a null pointer.
        names += (button ? button->property("text").toString() : QString("-")) + " ";
      }
      const QString shot = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/AskWindow.png";
      grabbed = driver.Execute("grab WinAskForm " + shot).value("ok").toBool();
      driver.Execute("key WinAskForm N");
    });
    // Must be started before Ask, which does not return until it is answered; the timer fires in
    // the event loop that runs meanwhile.
    inside.start(50);
    const int answer = prompt.Ask("Save form?", true);
    QCOMPARE(names, QString("&Yes &No &Cancel "));
    QVERIFY(grabbed);
    // 1 is the value Ask returns for No.
    QCOMPARE(answer, 1);
    // The window is 200 wide, so x 500 lies outside it and the drag is refused before anything is
    // pressed.
    QCOMPARE(driver.Execute("drag Window 500 5 Window 5 5").value("error").toString(),
             QString("500 5 is outside Window"));
    QCOMPARE(driver.Execute("drag Window 5 y Window 5 5").value("error").toString(),
             QString("Bad point 5 y Window 5 5"));
  }

  // A path's name is the nearest widget of that name: the outer tab widget's own tab bar, not
  // the one of a tab widget on its first page, which comes first among its children.
  void aPathTakesTheNearestOfItsName() {
    QWidget window;
    window.setObjectName("Window");
    auto* layout = new QVBoxLayout(&window);
    auto* outer = new QTabWidget(&window);
    outer->setObjectName("Outer");
    layout->addWidget(outer);
    auto* inner = new QTabWidget;
    inner->setObjectName("Inner");
    inner->addTab(new QWidget, "In 1");
    inner->addTab(new QWidget, "In 2");
    // Adding the page puts Inner into the stack inside Outer, so Inner's tab bar lies levels
    // deeper than Outer's own, which is a direct child.
    outer->addTab(inner, "Out 1");
    outer->addTab(new QWidget, "Out 2");
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The last part is the object name Qt itself gives to the tab bar of each tab widget.
    QWidget* bar = TUiTestDriver::Find("Window/Outer/qt_tabwidget_tabbar");
    QVERIFY(bar);
    QCOMPARE(bar->parentWidget(), static_cast<QWidget*>(outer));
    // A path may start below the window and pass over levels: Inner sits in Outer's page stack,
    // which the path does not name.
    QCOMPARE(TUiTestDriver::Find("Outer/Inner/qt_tabwidget_tabbar")->parentWidget(), static_cast<QWidget*>(inner));
  }
};

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(DriverTest)
#include "DriverTest.moc"
