#include <QClipboard>
#include <QJsonArray>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include "zelq/widgets/UiTestDriver.h"

using zelq::widgets::TUiTestDriver;

namespace {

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
};

QTEST_MAIN(DriverTest)
#include "DriverTest.moc"
