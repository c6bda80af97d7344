#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include "zelq/model/Filter.h"
#include "zelq/widgets/UiTestDriver.h"

using zelq::widgets::TUiTestDriver;

namespace {

// A filter with one item chosen, shown by a button.
class TOneItem : public zelq::model::IFilter {
public:
  zelq::model::TFilterKind FilterKind() const override { return zelq::model::fkItemsFilter; }
  QString FilterReference() const override { return "Region"; }
  QString FilterDimension() const override { return "Region"; }
  QString QueryLine() const override { return "[Region].[North]"; }
  QStringList Query() const override { return {"FILTER=[Region].[North]"}; }
  QStringList InputQuery() const override { return {"ITEM=[Region].[North]"}; }
  bool ItemsText(bool iInfo, QString& oText) const override {
    oText = iInfo ? "Region: North" : "North";
    return true;
  }
};
class TFilterButton : public QPushButton, public zelq::widgets::IFilterView {
public:
  zelq::model::IFilter* Filter = nullptr;
  zelq::model::IFilter* ShownFilter() const override { return Filter; }
};

// Records the mouse and the drops it gets.
class TPad : public QWidget {
public:
  QStringList Got;
  TPad() { setAcceptDrops(true); }

protected:
  void mousePressEvent(QMouseEvent* e) override {
    Got << QString("press %1,%2 b%3 m%4")
               .arg(e->position().x())
               .arg(e->position().y())
               .arg(int(e->button()))
               .arg(int(e->modifiers()));
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { Got << "double"; }
  void contextMenuEvent(QContextMenuEvent*) override { Got << "menu"; }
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

}  // namespace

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
    action->setIcon(QIcon(QPixmap(16, 16)));
    window.show();
    // The tree tells an action's shortcut and whether it shows an icon.
    const QByteArray tree = QJsonDocument(TUiTestDriver().Execute("tree")).toJson(QJsonDocument::Compact);
    QVERIFY2(tree.contains("\"icon\":true,\"name\":\"ActionGo\",\"shortcut\":\"Ctrl+G\""), tree.constData());
    QDialog modal(&window);
    modal.setObjectName("Modal");
    auto* ok = new QPushButton("OK", &modal);
    ok->setObjectName("ButtonOK");
    connect(ok, &QPushButton::clicked, &modal, &QDialog::accept);
    modal.setModal(true);
    modal.show();
    TUiTestDriver driver;
    QCOMPARE(driver.Execute("click Window/ButtonBehind").value("error").toString(),
             QString("Window/ButtonBehind is behind the modal window Modal"));
    QVERIFY(!driver.Execute("trigger ActionGo").value("ok").toBool());
    QVERIFY(!driver.Execute("key Window/ButtonBehind Return").value("ok").toBool());
    QVERIFY(driver.Execute("grab Window/ButtonBehind " + QDir::tempPath() + "/zelq-behind.png").value("ok").toBool());
    QVERIFY(driver.Execute("click Modal/ButtonOK").value("ok").toBool());
    QTRY_VERIFY(!modal.isVisible());
    QVERIFY(driver.Execute("click Window/ButtonBehind").value("ok").toBool());
    QVERIFY(driver.Execute("trigger ActionGo").value("ok").toBool());
    QTRY_COMPARE(clicks, 1);
    QTRY_COMPARE(triggers, 1);
  }

  void commandsAnswerFirstAndActOnTheNextTurn() {
    QWidget window;
    window.setObjectName("Window");
    auto* layout = new QVBoxLayout(&window);
    auto* pad = new TPad;
    pad->setObjectName("Pad");
    pad->setMinimumSize(200, 100);
    auto* button = new QPushButton("Go");
    button->setObjectName("ButtonGo");
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto* model = new QStandardItemModel(&window);
    model->setHorizontalHeaderLabels({"Name", "Kind"});
    auto* top = new QStandardItem("Tables");
    auto* child = new QStandardItem("Sales");
    child->setCheckable(true);
    child->setCheckState(Qt::Checked);
    top->appendRow({child, new QStandardItem("Table")});
    model->appendRow({top, new QStandardItem("Header")});
    model->appendRow({new QStandardItem("Scripts"), new QStandardItem("Header")});
    auto* tree = new QTreeView;
    tree->setObjectName("Tree");
    tree->setModel(model);
    tree->setDragEnabled(true);
    tree->expandAll();
    layout->addWidget(pad);
    layout->addWidget(button);
    layout->addWidget(tree);
    window.resize(400, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TUiTestDriver driver;

    QVERIFY(driver.Execute("click Window/ButtonGo").value("ok").toBool());
    QCOMPARE(clicks, 0);  // answered first
    QTRY_COMPARE(clicks, 1);
    QVERIFY(driver.Execute("click Pad 10 20 right shift").value("ok").toBool());
    QTRY_COMPARE(pad->Got.size(), 2);
    QCOMPARE(
        pad->Got,
        (QStringList{QString("press 10,20 b%1 m%2").arg(int(Qt::RightButton)).arg(int(Qt::ShiftModifier)), "menu"}));
    pad->Got.clear();
    QVERIFY(driver.Execute("click Pad 5 5 double").value("ok").toBool());
    QTRY_VERIFY(pad->Got.contains("double"));
    QVERIFY(!driver.Execute("click Pad 5 x").value("ok").toBool());

    // Rows: header texts, shown rows in order with their level, rectangles and check boxes.
    const QJsonObject rows = driver.Execute("rows Tree");
    QCOMPARE(rows.value("columns").toArray(), (QJsonArray{"Name", "Kind"}));
    const QJsonArray list = rows.value("rows").toArray();
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[1].toObject().value("level").toInt(), 1);
    QCOMPARE(list[1].toObject().value("texts").toArray(), (QJsonArray{"Sales", "Table"}));
    QVERIFY(list[1].toObject().value("checked").toBool());
    QVERIFY(!list[0].toObject().contains("check"));
    const QJsonArray rect = list[1].toObject().value("rect").toArray();
    const QJsonArray box = list[1].toObject().value("check").toArray();
    QVERIFY(box[0].toInt() >= rect[0].toInt() && box[1].toInt() >= rect[1].toInt());
    QCOMPARE(driver.Execute("rows Tree 2 5").value("rows").toArray().size(), 1);

    // A drag hands the item view's data to the target's drop handlers.
    pad->Got.clear();
    const int y = rect[1].toInt() + rect[3].toInt() / 2;
    QVERIFY(driver.Execute(QString("drag Tree 40 %1 Pad 30 40 ctrl").arg(y)).value("ok").toBool());
    QTRY_COMPARE(pad->Got.size(), 1);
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
    number->setRange(-1e9, 1e9);
    number->setDecimals(2);
    number->setLocale(QLocale::German);
    auto* face = new TFilterButton;
    face->setObjectName("Face");
    auto* inner = new QWidget(face);
    inner->setObjectName("Inner");
    for (QWidget* w : std::initializer_list<QWidget*>{combo, spin, number, face}) layout->addWidget(w);
    window.show();
    TUiTestDriver driver;
    QJsonObject answer = driver.Execute("select Window/Combo 1");
    QCOMPARE(answer.value("text").toString(), QString("Greater"));
    QCOMPARE(combo->currentIndex(), 1);
    for (const char* bad : {"select Window/Combo 3", "select Window/Combo -1", "select Window/Combo x"}) {
      QCOMPARE(driver.Execute(bad).value("error").toString(), QString("No such entry"));
      QCOMPARE(combo->currentIndex(), 1);
    }
    QVERIFY(driver.Execute("type Window/Spin 42").value("ok").toBool());
    QCOMPARE(spin->value(), 42);
    answer = driver.Execute("type Window/Number 1234,5");
    QCOMPARE(answer.value("value").toDouble(), 1234.5);
    QCOMPARE(number->value(), 1234.5);
    // Without a filter, and with one, from the button or from a widget inside it.
    QCOMPARE(driver.Execute("query Window/Face").value("error").toString(), QString("Window/Face shows no filter"));
    QVERIFY(!driver.Execute("query Window/Combo").value("ok").toBool());
    TOneItem filter;
    face->Filter = &filter;
    for (const char* path : {"query Window/Face", "query Window/Face/Inner"}) {
      answer = driver.Execute(path);
      QCOMPARE(answer.value("lines").toArray(), QJsonArray{"FILTER=[Region].[North]"});
      QCOMPARE(answer.value("queryLine").toString(), QString("[Region].[North]"));
      QCOMPARE(answer.value("inputQuery").toArray(), QJsonArray{"ITEM=[Region].[North]"});
      QCOMPARE(answer.value("itemsText").toString(), QString("Region: North"));
    }
  }
};

QTEST_MAIN(DriverTest)
#include "DriverTest.moc"
