// The presenter's phone filter dialogs against a real ZelqServer (the filters' database of
// ServerHost.h): what the user does sends the exact lines, the lists show the server's rows,
// OK gives the filter its lines, and the server filters its records by them.
#include <QPushButton>
#include <QtTest>

#include "ServerHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/presenter/AppFilterForms.h"
#include "zelq/presenter/PresenterKinds.h"

using namespace zelq;
using filters::test::RequestTexts;

namespace {

// Reads column 0's display text, the text the user sees in the list, in model order.
QStringList Shown(const QAbstractItemModel& iModel) {
  QStringList rows;
  for (int r = 0; r < iModel.rowCount(); ++r) rows << iModel.index(r, 0).data().toString();
  return rows;
}

}  // namespace

// One server serves all tests, and Qt Test runs the slots in the order they are declared. The
// order matters: itemDialogMakesANewItem adds Centre to Region, so it stands last, after the test
// that expects exactly four regions.
class AppFilterFormsServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  // Owns the components the tests create; a new frame for each test keeps one test's filters out
  // of the next.
  std::unique_ptr<model::TFrame> FFrame;

  // Gives null when the created component is not a T; without iParent the component goes directly
  // into the frame.
  template <class T>
  T* Add(const char* iClass, const QString& iName, const QString& iReference, model::TComponent* iParent = nullptr) {
    auto* c = qobject_cast<T*>(FFrame->CreateComponent(iClass, iParent ? *iParent : *FFrame, iName));
    if (c) c->SetValue("Reference", iReference);
    return c;
  }
  // Compares what was sent since the last Take and empties the recorder, so each call covers just
  // the step before it.
  void ExpectRequests(const QStringList& iExpected) { QCOMPARE(RequestTexts(FHost.Recorder.Take()), iExpected); }
  // OK of a phone dialog: it closes and frees itself.
  static void ClickOK(QDialog* iForm, QPushButton* iOK) {
    // The guard turns null once the dialog is destroyed. QTRY_VERIFY keeps the event loop running
    // meanwhile, which the deferred deletion needs. The caller's form pointer is dangling
    // afterwards, so what a test wants from the form must be read before this call.
    QPointer<QDialog> guard(iForm);
    QTest::mouseClick(iOK, Qt::LeftButton);
    QTRY_VERIFY(!guard);
  }

private slots:
  void initTestCase() {
    // With the C locale numbers use a decimal point whatever the machine's settings.
    QLocale::setDefault(QLocale::c());
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.MakeRegions();
    model::DataHost().Phone = true;
  }
  void init() {
    FFrame = presenter::NewPresenterFrame();
    // Drops whatever building the frame sent, so a test's first check sees its own requests only.
    FHost.Recorder.Take();
  }
  void cleanup() {
    FFrame.reset();
    // A dialog ended with close() is only scheduled for deletion; delivering those events here
    // keeps it from living on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A message shown to the user during a test fails it, with the texts in the output.
    QVERIFY2(FHost.Prompt.Messages.isEmpty(), qPrintable(FHost.Prompt.Messages.join("|")));
  }

  void itemsDialogSearchesTheServer() {
    auto* filter = Add<model::TItemsFilter>("TIntItemsFilter", "Regions", "Region");
    auto* form = new presenter::TAppItemsFilterForm(*filter, nullptr);
    QVERIFY(form->LoadFilter(nullptr));
    ExpectRequests({"SHOW ITEMS / DIMENSION=[Region] / FIND= / MAXRECORDS=1000"});
    form->show();
    QCOMPARE(Shown(*form->ListView->model()), (QStringList{"East", "North", "South", "West"}));
    form->EditFind->setText("th");
    // Checked with no wait in between: the search is sent while setText runs, not after a delay.
    ExpectRequests({"SHOW ITEMS / DIMENSION=[Region] / FIND=th / MAXRECORDS=1000"});
    // "th" is in North and South, not in East or West.
    QCOMPARE(form->Controller().RowCount(), 2);
    // Looks the row up by name, so the test does not depend on the order the server answers in.
    for (int r = 0; r < form->Controller().RowCount(); ++r)
      if (form->Controller().Rows()[std::size_t(r)].Name == "North") form->Controller().Toggle(r);
    ClickOK(form, form->ButtonOK);
    QCOMPARE(filter->Lines(), QStringList{"North=Norden"});
    QCOMPARE(FHost.Regions(*filter), QStringList{"North=10"});
  }

  void itemsDialogInATablePanelAsksWithTheOtherFilters() {
    auto* panel = qobject_cast<model::TTableFilterPanel*>(FFrame->CreateComponent("TIntTableFilter", *FFrame, "Panel"));
    model::TRecordingDesignHost design;
    panel->Init(design);
    panel->SetValue("Table", "Sales");
    auto* product = panel->AddFilter("Product", {});
    auto* region = panel->AddFilter("Region", {});
    // The name with an empty caption; only the name reaches the FILTER line below.
    product->SetItems(QString("Apple="));
    // Setting up the panel may send requests of its own; they are dropped so that only the
    // dialog's is compared.
    FHost.Recorder.Take();
    auto* form = new presenter::TAppItemsFilterForm(*qobject_cast<model::TItemsFilter*>(region), nullptr);
    QVERIFY(form->LoadFilter(nullptr));
    QStringList expected{"SHOW TABLE ITEMS / TABLE=[Sales] / DIMENSION=[Region].[Item].[Name]"};
    // arg replaces every %1, so i = 3 adds DIMENSION=[Region].[Caption3].[Caption3].
    for (int i = 1; i <= 10; ++i) expected[0] += QString(" / DIMENSION=[Region].[Caption%1].[Caption%1]").arg(i);
    expected[0] += " / FILTER=[Product].[Apple] / FIND= / MAXRECORDS=1000";
    ExpectRequests(expected);
    // Only the regions that sold apples.
    QStringList names;
    for (const auto& row : form->Controller().Rows()) names << row.Name;
    names.sort();
    QCOMPARE(names, (QStringList{"North", "South"}));
    form->close();
  }

  void treeDialogListsTheTreeAndItsSubtree() {
    // The reference holds the dimension before the equals sign and the tree after it, as the
    // request below shows.
    auto* filter = Add<model::TTreeFilter>("TIntTreeFilter", "Areas", "Region=Areas");
    auto* form = new presenter::TAppTreeFilterForm(*filter, nullptr);
    QVERIFY(form->LoadFilter(nullptr));
    const QStringList requests = RequestTexts(FHost.Recorder.Take());
    QCOMPARE(requests.size(), 1);
    // Only the parts around the level number are compared; the number itself is left open.
    QVERIFY2(requests[0].startsWith("SHOW TREE ITEMS / DIMENSION=[Region] / TREE=[Areas] / LEVEL="),
             qPrintable(requests[0]));
    QVERIFY2(requests[0].endsWith(" / SUMSONLY=False / INVISIBLES=True"), qPrintable(requests[0]));
    form->show();
    QStringList names;
    for (const auto& row : form->Controller().Rows()) names << row.Name;
    // Each node comes before its children: Cold at row 1 holds North and East, Warm at row 4 holds
    // South and West. The toggles below rely on these row numbers.
    QCOMPARE(names, (QStringList{"All", "Cold", "North", "East", "Warm", "South", "West"}));
    // A level chosen asks again: the nodes down to it.
    form->EditLevel->setCurrentIndex(2);
    const QStringList leveled = RequestTexts(FHost.Recorder.Take());
    QCOMPARE(leveled.size(), 1);
    QVERIFY2(leveled[0].contains(" / LEVEL=2 / "), qPrintable(leveled[0]));
    names.clear();
    for (const auto& row : form->Controller().Rows()) names << row.Name;
    QCOMPARE(names, (QStringList{"All", "Cold", "Warm"}));
    // Back to the whole tree: at level 2 there are three rows, so row 6 would not exist.
    form->EditLevel->setCurrentIndex(0);
    FHost.Recorder.Take();
    form->Controller().Toggle(1);  // Cold
    form->Controller().Toggle(6);  // West
    ClickOK(form, form->ButtonOK);
    QCOMPARE(filter->Lines(), (QStringList{"Sum:Cold=Kalt", "Item:West=Westen"}));
    // Cold stands for its children East and North; West is ticked too but adds no record.
    QCOMPARE(FHost.Regions(*filter), (QStringList{"East=20", "North=10"}));

    filter->SetValue("Subtree", "Pick");
    auto* pick = new presenter::TAppTreeFilterForm(*filter, nullptr);
    QVERIFY(pick->LoadFilter(nullptr));
    // value(0) gives an empty text when nothing was sent, so the check fails instead of reading
    // past the list.
    QVERIFY(RequestTexts(FHost.Recorder.Take()).value(0).contains(" / TREE=[Areas] / SUBTREE=[Pick] / LEVEL="));
    names.clear();
    for (const auto& row : pick->Controller().Rows()) names << row.Name;
    QCOMPARE(names, (QStringList{"Warm", "North"}));
    pick->close();
  }

  void fieldDialogAsksNothingAndFilters() {
    auto* filter = Add<model::TFieldFilter>("TIntFieldFilter", "Amount", "Amount");
    auto* form = new presenter::TAppFieldFilterForm(*filter, nullptr);
    QVERIFY(form->LoadFilter(nullptr));
    ExpectRequests({});
    form->show();
    // Found by the entry's data, not by its displayed text.
    form->EditCompare->setCurrentIndex(form->EditCompare->findData("Greater"));
    form->EditDouble->setValue(15);
    ClickOK(form, form->ButtonOK);
    QCOMPARE(filter->Lines(), QStringList{"Greater=15"});
    // 20 and 30 are greater than 15; North's 10 drops out.
    QCOMPARE(FHost.Regions(*filter), (QStringList{"East=20", "South=30"}));
  }

  void attributesDialogListsTheStandardAttributes() {
    auto* filter = Add<model::TAttributesFilter>("TIntAttributesFilter", "Colours", "Region");
    auto* form = new presenter::TAppAttributesFilterForm(*filter, nullptr);
    QVERIFY(form->LoadFilter(nullptr));
    ExpectRequests({"SHOW DIMENSION / DIMENSION=[Region]"});
    form->show();
    QCOMPARE(form->TreeView->rowCount(), 2);
    // Each attribute's edit is named "Edit" and the attribute's name.
    auto* colour = form->TreeView->findChild<QLineEdit*>("EditColour");
    QVERIFY(colour && form->TreeView->findChild<QLineEdit*>("EditSize"));
    colour->setText(" Red ");
    ClickOK(form, form->ButtonOK);
    // The spaces around the value are trimmed, and the empty Size edit gives no line.
    QCOMPARE(filter->Lines(), QStringList{"Colour=Red"});
    QCOMPARE(FHost.Regions(*filter), QStringList{"North=10"});
  }

  void itemDialogMakesANewItem() {
    // Stands outside the frame, on the stack, and is declared before the form that refers to it,
    // so it outlives the form.
    presenter::TIntItemFilter button;
    button.SetReference("Region");
    auto* form = new presenter::TAppItemFilterForm(button, nullptr);
    QPointer<QDialog> guard(form);
    QVERIFY(form->LoadFilter());
    const QStringList opened = RequestTexts(FHost.Recorder.Take());
    QVERIFY2(opened.contains("SHOW DIMENSION / DIMENSION=[Region]"), qPrintable(opened.join("|")));
    // The item list has to be the last request; others may come before it.
    QVERIFY2(opened.last().startsWith("SHOW ITEMS / DIMENSION=[Region]"), qPrintable(opened.join("|")));
    form->show();
    QVERIFY(form->ButtonNew->isVisible());  // Sys writes the dimension
    const int before = form->ListView->model()->rowCount();
    form->ButtonNewClick();
    auto* fresh = form->findChild<presenter::TAppNewItemForm*>("AppNewItemForm");
    QVERIFY(fresh);
    fresh->show();
    // Typed key by key, so the edit can refuse the brackets and the equals sign, which the request
    // syntax uses itself; "Centre" remains.
    QTest::keyClicks(fresh->Edits[0], "Cen[t=re]");
    fresh->Edits[1]->setText("Mitte");
    ClickOK(fresh, fresh->ButtonOK);
    const QStringList sent = RequestTexts(FHost.Recorder.Take());
    QStringList create{"CREATE ITEM", "DIMENSION=[Region]", "ITEM=[Centre]", "CAPTION1=[Mitte]"};
    // Captions left empty are sent as well, so the request always names all ten.
    for (int i = 2; i <= 10; ++i) create << QString("CAPTION%1=[]").arg(i);
    QCOMPARE(sent.value(0), create.join(" / "));
    // The list is asked again and shows the new item, focused.
    QCOMPARE(form->ListView->model()->rowCount(), before + 1);
    QVERIFY2(form->ListView->currentIndex().data().toString().startsWith("Centre"),
             qPrintable(form->ListView->currentIndex().data().toString()));
    ClickOK(form, form->ButtonOK);
    QCOMPARE(button.Item(), QString("Centre=Mitte"));
  }
};

QTEST_MAIN(AppFilterFormsServerTest)
#include "AppFilterFormsServerTest.moc"
