// The presenter's phone filter dialogs against a scripted server: their names, sizes and buttons,
// that they show without waiting only when their list loaded, what OK hands the filter, and a
// picture of each (screenshots/phone).
#include <QPushButton>
#include <QtTest>

#include "ScriptedServer.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"
#include "zelq/presenter/AppFilterForms.h"
#include "zelq/presenter/PresenterKinds.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

// Pending events are processed first, so layout and painting are done before the picture is taken.
// The result of save is not checked: a picture that cannot be written fails no test.
void Shoot(QWidget& iWidget, const QString& iName) {
  const QString folder = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots");
  QDir().mkpath(folder);
  QApplication::processEvents();
  iWidget.grab().save(folder + "/" + iName + ".png");
}

// Null when the class does not give a T; otherwise the component sits directly in the frame with
// its reference set.
template <class T>
T* AddFilter(model::TFrame& iFrame, const char* iClass, const QString& iName, const QString& iReference) {
  auto* c = qobject_cast<T*>(iFrame.CreateComponent(iClass, iFrame, iName));
  if (c) c->SetValue("Reference", iReference);
  return c;
}

// The phone's frame: its size and its bottom row of equal buttons, 48 high.
void CheckPhoneWindow(QDialog& iForm, const QString& iName, std::initializer_list<QPushButton*> iButtons) {
  QCOMPARE(iForm.objectName(), iName);
  QCOMPARE(iForm.size(), QSize(496, 394));
  // Modeless and deleted on close, which is why the tests watch each form through a QPointer after
  // OK.
  QVERIFY(!iForm.isModal() && iForm.testAttribute(Qt::WA_DeleteOnClose));
  // Starts below 0 so that the first button may sit at the left edge; from there each must lie
  // further right than the one before, so iButtons is given from left to right.
  int x = -1;
  for (QPushButton* b : iButtons) {
    QCOMPARE(b->height(), 48);
    // The division is whole: two buttons give 248 each, three give 165 with one pixel left over,
    // which the tolerance of 1 takes up.
    QVERIFY(std::abs(b->width() - 496 / int(iButtons.size())) <= 1);
    QVERIFY(b->x() > x);
    x = b->x();
  }
}

}  // namespace

// Each test scripts its own server and needs no real one; answers have to be set before the form
// that asks for them loads.
class AppFilterFormsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<model::TFrame> FFrame;

private slots:
  void init() {
    QLocale::setDefault(QLocale::c());
    FFrame = presenter::NewPresenterFrame();
  }
  void cleanup() { FFrame.reset(); }

  void itemsFilter() {
    TScriptedServer server;
    // Keyed by the request's first line and kept after use: the second form below loads from this
    // same answer.
    server.Answer("SHOW ITEMS", filters::test::ItemsTable({{"Germany", "Deutschland"}, {"France", "Frankreich"}}));
    auto* filter = AddFilter<model::TItemsFilter>(*FFrame, "TIntItemsFilter", "FilterRegion", "Region");
    auto* form = new presenter::TAppItemsFilterForm(*filter, nullptr);
    QPointer<QDialog> guard(form);
    QVERIFY(form->LoadFilter(nullptr));
    // The last request as its lines; the first is the command.
    QCOMPARE(server.TakeLast().first(), QString("SHOW ITEMS"));
    form->show();
    CheckPhoneWindow(*form, "AppItemsFilterForm", {form->ButtonCancel, form->ButtonOK});
    for (QToolButton* b : {form->ButtonAll, form->ButtonDelete, form->ButtonInvert}) QCOMPARE(b->width(), 96);
    QCOMPARE(form->ListView->model()->rowCount(), 2);
    for (int r = 0; r < form->Controller().RowCount(); ++r)
      if (form->Controller().Rows()[std::size_t(r)].Name == "France") form->Controller().Toggle(r);
    Shoot(*form, "phone-items-filter");
    QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QCOMPARE(filter->Lines(), QStringList{"France=Frankreich"});
    // Without MultiSelect All and Invert are gone; a failed list shows nothing.
    filter->SetValue("MultiSelect", false);
    // Loads with France already in the filter and MultiSelect off.
    auto* single = new presenter::TAppItemsFilterForm(*filter, nullptr);
    QVERIFY(single->LoadFilter(nullptr));
    single->show();
    QVERIFY(!single->ButtonAll->isVisible() && !single->ButtonInvert->isVisible());
    single->close();
    // From here the same request fails, replacing the answer above.
    server.Fail("SHOW ITEMS");
    QVERIFY(!presenter::OpenAppItemsFilter(*filter, nullptr));
    // Gives a show still waiting in the event loop time to happen, so the check below would catch
    // it.
    QTest::qWait(10);
    // Only a visible form counts; the closed one may still exist, hidden.
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!(w->objectName() == "AppItemsFilterForm" && w->isVisible()), "a failed list shows no dialog");
  }

  void treeFilter() {
    TScriptedServer server;
    // The first column is the depth, the second the kind that becomes the prefix in the filter's
    // lines. The rows stand in tree order, so Germany is row 2 and Austria row 3.
    server.Answer("SHOW TREE ITEMS", filters::test::TreeTable({{"1", "Sum", "World", "World"},
                                                               {"2", "Sum", "Europe", "Europe"},
                                                               {"3", "Item", "Germany", "Germany"},
                                                               {"3", "Item", "Austria", "Austria"}}));
    auto* filter = AddFilter<model::TTreeFilter>(*FFrame, "TIntTreeFilter", "FilterAreas", "Region=Areas");
    auto* form = new presenter::TAppTreeFilterForm(*filter, nullptr);
    QPointer<QDialog> guard(form);
    QVERIFY(form->LoadFilter(nullptr));
    form->show();
    CheckPhoneWindow(*form, "AppTreeFilterForm", {form->ButtonCancel, form->ButtonOK});
    QCOMPARE(form->EditLevel->width(), 110);
    // Entry 0 and ten levels; the index is the level itself, as index 2 giving Level() 2 shows
    // below.
    QCOMPARE(form->EditLevel->count(), 11);
    // A level chosen in the drop-down is kept for the next dialog.
    server.Take();
    form->EditLevel->setCurrentIndex(2);
    QCOMPARE(form->Level(), 2);
    // The fallback of -1 tells a setting that was never written from a stored level.
    QCOMPARE(server.Store.ReadInteger("AppTreeFilterForm", "Level", -1), 2);
    form->Controller().Toggle(3);  // Austria, then Germany: the lines keep the tree's order
    form->Controller().Toggle(2);
    Shoot(*form, "phone-tree-filter");
    QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QCOMPARE(filter->Lines(), (QStringList{"Item:Germany=Germany", "Item:Austria=Austria"}));
  }

  void fieldFilter() {
    TScriptedServer server;
    auto* filter = AddFilter<model::TFieldFilter>(*FFrame, "TIntFieldFilter", "FilterRevenue", "Revenue");
    auto* form = new presenter::TAppFieldFilterForm(*filter, nullptr);
    QPointer<QDialog> guard(form);
    QVERIFY(form->LoadFilter(nullptr));
    form->show();
    CheckPhoneWindow(*form, "AppFieldFilterForm", {form->ButtonNone, form->ButtonCancel, form->ButtonOK});
    // With no FilterKind set the filter compares numbers, so the number edit shows. isVisible
    // holds only once the form itself is shown, hence after show().
    QVERIFY(form->EditDouble->isVisible() && !form->EditString->isVisible());
    const int greater = form->EditCompare->findData("Greater");
    // findData gives -1 for a missing entry, and setting that index would just clear the choice.
    QVERIFY(greater >= 0);
    form->EditCompare->setCurrentIndex(greater);
    form->EditDouble->setValue(1500.5);
    Shoot(*form, "phone-field-filter");
    QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    QTRY_VERIFY(!guard);
    // Written with the C locale's point and no thousands separator.
    QCOMPARE(filter->Lines(), QStringList{"Greater=1500.5"});
    auto* none = new presenter::TAppFieldFilterForm(*filter, nullptr);
    none->LoadFilter(nullptr);
    // None empties the filter at once, with no OK; the form need not even be shown for it.
    none->ButtonNoneClick();
    QVERIFY(filter->Lines().isEmpty());
  }

  void attributesFilter() {
    TScriptedServer server;
    // One column whose single value names both attributes, separated by a comma; the dialog makes
    // a row of each.
    server.Answer("SHOW DIMENSION", {{"StandardAttributes:String"}, {{"Storage,Colour"}}});
    auto* filter = AddFilter<model::TAttributesFilter>(*FFrame, "TIntAttributesFilter", "FilterStorage", "Product");
    auto* form = new presenter::TAppAttributesFilterForm(*filter, nullptr);
    QPointer<QDialog> guard(form);
    QVERIFY(form->LoadFilter(nullptr));
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW DIMENSION", "DIMENSION=[Product]"}));
    form->show();
    CheckPhoneWindow(*form, "AppAttributesFilterForm", {form->ButtonCancel, form->ButtonOK});
    QCOMPARE(form->ButtonClear->text(), QString("Delete"));
    QCOMPARE(form->TreeView->rowCount(), 2);
    auto* storage = form->TreeView->findChild<QLineEdit*>("EditStorage");
    QVERIFY(storage);
    storage->setText(" Cold ");
    Shoot(*form, "phone-attributes-filter");
    QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    QTRY_VERIFY(!guard);
    // " Cold " is trimmed, and Colour, left empty, adds no line.
    QCOMPARE(filter->Lines(), QStringList{"Storage=Cold"});
    server.Fail("SHOW DIMENSION");
    QVERIFY(!presenter::OpenAppAttributesFilter(*filter, nullptr));
  }

  void itemAndNewItem() {
    TScriptedServer server;
    // Permission decides whether the New button shows: Write here, Read at the end of the test.
    server.Answer("SHOW DIMENSION", {{"Fixed:Boolean", "Permission:String"}, {{"0", "Write"}}});
    server.Answer("SHOW ITEMS", filters::test::ItemsTable({{"Apples", "Apples"}, {"Pears", "Pears"}}));
    presenter::TIntItemFilter button;
    button.SetReference("Product");
    button.SetItem("Pears=Pears");
    // Set up after SetItem, so only what the dialog does is counted.
    QSignalSpy chosen(&button, &presenter::TIntItemFilter::ItemChosen);
    auto* form = new presenter::TAppItemFilterForm(button, nullptr);
    QPointer<QDialog> guard(form);
    QVERIFY(form->LoadFilter());
    form->show();
    CheckPhoneWindow(*form, "AppItemFilterForm", {form->ButtonCancel, form->ButtonOK});
    QVERIFY(form->ButtonNew->isVisible());
    // Pears, the button's item, is the second row, so the list opens on it.
    QCOMPARE(form->ListView->currentIndex().row(), 1);
    Shoot(*form, "phone-item-filter");
    // New: the eleven edits, named by their lines; CREATE ITEM, then the list with the new item.
    form->ButtonNewClick();
    // The new item form is a child of the picker, so it can be found by its object name.
    auto* fresh = form->findChild<presenter::TAppNewItemForm*>("AppNewItemForm");
    QVERIFY(fresh);
    fresh->show();
    CheckPhoneWindow(*fresh, "AppNewItemForm", {fresh->ButtonCancel, fresh->ButtonOK});
    // ITEM at index 0, then CAPTION1 to CAPTION10 at the index of their number.
    QCOMPARE(fresh->Edits.size(), 11);
    QCOMPARE(fresh->Edits[0]->objectName(), QString("ITEM"));
    QCOMPARE(fresh->Edits[10]->objectName(), QString("CAPTION10"));
    // Typed rather than set, so that every key passes the edit's own check.
    QTest::keyClicks(fresh->Edits[0], "Plu[m=s]");
    QCOMPARE(fresh->Edits[0]->text(), QString("Plums"));  // "=", "[" and "]" are refused
    fresh->Edits[1]->setText("Plums");
    Shoot(*fresh, "phone-new-item");
    // Must be in place before OK, as the picker asks for its list again right after the item is
    // created.
    server.Answer("SHOW ITEMS",
                  filters::test::ItemsTable({{"Apples", "Apples"}, {"Pears", "Pears"}, {"Plums", "Plums"}}));
    // Empties the record, so the first request found after OK is the one that OK sent.
    server.Take();
    QPointer<QDialog> freshGuard(fresh);
    QTest::mouseClick(fresh->ButtonOK, Qt::LeftButton);
    QTRY_VERIFY(!freshGuard);
    const auto sent = server.Take();
    QVERIFY(!sent.empty());
    QCOMPARE(QString::fromStdString(sent.front().front()), QString("CREATE ITEM"));
    // Plums, the new third row, is focused without a click in the list.
    QCOMPARE(form->ListView->currentIndex().row(), 2);
    QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QCOMPARE(button.Item(), QString("Plums=Plums"));
    // Creating the item and confirming it announce the choice once in all.
    QCOMPARE(chosen.count(), 1);
    // Where the user may not write, no New.
    server.Answer("SHOW DIMENSION", {{"Fixed:Boolean", "Permission:String"}, {{"0", "Read"}}});
    auto* read = new presenter::TAppItemFilterForm(button, nullptr);
    // Loading still succeeds with read permission; only New is missing.
    QVERIFY(read->LoadFilter());
    read->show();
    QVERIFY(!read->ButtonNew->isVisible());
    read->close();
  }
};

QTEST_MAIN(AppFilterFormsTest)
#include "AppFilterFormsTest.moc"
