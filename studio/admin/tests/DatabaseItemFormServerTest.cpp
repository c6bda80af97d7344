// The studio's item window against a real ZelqServer: a dimension with standard attributes
// and items, and the fixed day dimension. What the window shows is what the server holds, and
// what OK sends the server keeps.
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include "ServerHost.h"
#include "zelq/studio/DatabaseItemForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using studio::TDatabaseItemForm;

// The slots share one server and build on what earlier ones left, and QtTest runs them in the
// order of their declaration. Centre, Nordic (the former North) and East stay in Region, so a new
// slot must pick other names or reckon with these.
class DatabaseItemFormServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  // Both references point into FHost, so FHost has to stay declared above them: members are
  // initialised in the order of declaration.
  client::TConnection& FConnection = FHost.Connection;
  model::TRecordingPrompt& FPrompt = FHost.Prompt;

  // Name, captions 1 and 2 and the attributes of the item as the server holds it.
  QStringList Stored(const char* iItem) {
    client::TCommand c(FConnection, true);
    // A refusal, or a record count other than one, comes back as a single entry with the error
    // text in parentheses. It cannot equal the four fields a caller expects, so the comparison
    // fails and prints the reason.
    if (!c.Run({"SHOW ITEM", "DIMENSION=[Region]", std::string("ITEM=[") + iItem + "]"}) ||
        c.Table().RecordCount() != 1)
      return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList fields;
    for (const char* f : {"Item", "Caption1", "Caption2", "Attributes"})
      fields << QString::fromStdString(c.Table().Value(0, f).AsString());
    return fields;
  }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.Send({"CREATE DIMENSION", "DIMENSION=Region", "STANDARDATTRIBUTE=[Colour],[Size]"});
    FHost.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=[North].[Norden],[South].[Sueden]"});
    // Colour is a standard attribute of Region and Shape is not, while Size gets no value. North
    // thus covers the three kinds of row that the edit slot expects.
    FHost.Send({"SET ATTRIBUTE", "DIMENSION=Region", "ITEM=[North]", "ATTRIBUTE=[Colour].[Red],[Shape].[Round]"});
  }

  void cleanup() {
    // Objects left to deleteLater normally go when control returns to an event loop. Sending the
    // events here removes them before the next slot opens its own window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FPrompt.Messages.clear();
  }

  void aNewItemWithCaptionsAndAttributes() {
    auto* w = new TDatabaseItemForm;
    w->LoadNewItem("Region");
    QVERIFY(w->EditItem->isEnabled());
    QAbstractItemModel* grid = w->GridAttributesView->model();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->index(0, 0).data().toString(), QString("Colour"));
    QCOMPARE(grid->index(1, 0).data().toString(), QString("Size"));
    w->EditItem->setText("Centre");
    w->EditCaptions[0]->setText("Mitte");
    w->EditCaptions[1]->setText("Centro");
    // Row 1 is Size. Colour in row 0 stays without a value and is therefore missing from the
    // stored attributes below.
    QVERIFY(grid->setData(grid->index(1, 1), "XL"));
    w->MenuAttributesNewClick();
    const QModelIndex added = w->GridAttributesView->currentIndex();
    QVERIFY(grid->setData(added.siblingAtColumn(0), "Zone"));
    // The current index is asked for again, as the name just written can move the row in the
    // sorted grid.
    QVERIFY(grid->setData(w->GridAttributesView->currentIndex().siblingAtColumn(1), "Inner"));
    w->ButtonOKClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Centre"));
    QCOMPARE(Stored("Centre"), (QStringList{"Centre", "Mitte", "Centro", "[Size].[XL],[Zone].[Inner]"}));
  }

  void anEditedItemShowsWhatTheServerHoldsAndIsRenamed() {
    auto* w = new TDatabaseItemForm;
    w->LoadEditItem("Region", "North");
    QCOMPARE(w->EditItem->text(), QString("North"));
    QCOMPARE(w->EditCaptions[0]->text(), QString("Norden"));
    QStringList rows;
    for (const auto& r : w->Controller().Rows()) rows << r.Attribute + "=" + r.Value + (r.Standard ? "*" : "");
    QCOMPARE(rows, (QStringList{"Colour=Red*", "Size=*", "Shape=Round"}));
    // Only the name changes. The caption and the attributes must come through the rename as they
    // were loaded.
    w->EditItem->setText("Nordic");
    w->ButtonOKClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(studio::DialogResultText(), QString("Nordic"));
    QCOMPARE(Stored("Nordic"), (QStringList{"Nordic", "Norden", "", "[Colour].[Red],[Shape].[Round]"}));
  }

  void aRefusalKeepsTheWindowOpen() {
    // The result text is shared by the windows and still holds the last accepted name. Emptied
    // first, it shows that a refused OK writes nothing.
    studio::DialogResultText().clear();
    auto* w = new TDatabaseItemForm;
    w->LoadNewItem("Region");
    w->show();
    w->EditItem->setText("South");
    w->ButtonOKClick();
    QVERIFY(w->isVisible());
    QCOMPARE(FPrompt.Messages.size(), 1);
    QVERIFY2(FPrompt.Messages[0].contains("Already exists."), qPrintable(FPrompt.Messages[0]));
    QCOMPARE(studio::DialogResultText(), QString());
    w->reject();
  }

  void theFixedDayDimensionLocksTheName() {
    auto* w = new TDatabaseItemForm;
    w->LoadNewItem("Day");
    QVERIFY(!w->EditItem->isEnabled());
    delete w;
  }

  void thePickersNewListsTheNewItem() {
    studio::InstallItemWindow();
    // The single-item button of a record input window: its picker makes the item, the button
    // takes it.
    studio::TIntItemFilter button;
    button.SetReference("Region");
    button.SetItem("South=Sueden");
    auto* picker = new studio::TWinItemFilterForm("Region");
    QVERIFY(picker->LoadFilter(button));
    QVERIFY(picker->ButtonNew->isEnabled());
    picker->show();
    QTimer poll;
    // ButtonNewClick returns only after the item window has closed, so the timer is set up
    // beforehand and fires inside the modal loop. Until that window is the active modal one, a
    // tick does nothing.
    connect(&poll, &QTimer::timeout, [&] {
      auto* w = qobject_cast<TDatabaseItemForm*>(QApplication::activeModalWidget());
      if (!w) return;
      poll.stop();
      w->EditItem->setText("East");
      w->EditCaptions[0]->setText("Osten");
      QTest::mouseClick(w->ButtonOK, Qt::LeftButton);
    });
    poll.start(10);
    picker->ButtonNewClick();
    // The picker has listed its items again by now. The focused row must be the one made in the
    // window, with its caption.
    const QModelIndex focused = picker->Grid->currentIndex();
    QCOMPARE(focused.siblingAtColumn(0).data().toString(), QString("East"));
    QCOMPARE(focused.siblingAtColumn(1).data().toString(), QString("Osten"));
    picker->ButtonOKClick();
    QCOMPARE(button.Item(), QString("East=Osten"));
    // This global outlives the slot, so it is emptied again.
    studio::NewItemWindow = nullptr;
  }
};

QTEST_MAIN(DatabaseItemFormServerTest)
#include "DatabaseItemFormServerTest.moc"
