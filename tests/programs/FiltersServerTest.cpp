// Both programs' filter dialogs against a real ZelqServer: a dimension with captions and
// standard attributes, a tree with a subtree, a table with records. Every dialog lists what the
// server answers, OK gives the filter its lines, and the server filters records by them.
#include <QtTest>

#include "ServerHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/presenter/DesktopFilterForms.h"
#include "zelq/presenter/DesktopItemFilterForm.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/WinAttributesFilterForm.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/studio/WinItemsFilterForm.h"
#include "zelq/studio/WinTreeFilterForm.h"

using namespace zelq;
using model::TFilterComponent;
using model::TFrame;

namespace {

// Each argument becomes one entry, so an expected list can be written inline and compared with a
// QStringList by QCOMPARE, which wants the same type on both sides.
QStringList Lines(std::initializer_list<const char*> iLines) {
  QStringList l;
  for (const char* s : iLines) l << s;
  return l;
}

}  // namespace

// QtTest runs the private slots in the order they stand here, against one server that lives for
// the whole run. What one test writes to the database is still there for the next, so the order of
// the slots is part of the test.
class FiltersServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  // Both references point into FHost. Members are set up in the order they are declared, so FHost
  // has to stay above them.
  client::TConnection& FConnection = FHost.Connection;
  // Collects the messages the code under test would show to a user. cleanup() demands that it is
  // empty after each test.
  model::TRecordingPrompt& FPrompt = FHost.Prompt;

  // Makes a filter on the worksheet, or inside iParent when one is given, and ties it to its
  // dimension, tree or field. iClass must name a kind that is a T, because the result of the cast
  // is used at once.
  template <class T = TFilterComponent>
  T* Add(TFrame& iFrame, const char* iClass, const QString& iName, const QString& iReference,
         model::TComponent* iParent = nullptr) {
    auto* c = qobject_cast<T*>(iFrame.CreateComponent(iClass, iParent ? *iParent : iFrame, iName));
    c->SetValue("Reference", iReference);
    return c;
  }

  // Asks the server for the records the filter lets through, as region and amount: "North=10"
  // means that North is left with 10. The tests below use it to prove that the server understands
  // the lines a filter gives.
  QStringList Regions(const TFilterComponent& iFilter) { return FHost.Regions(iFilter); }

private slots:
  // Runs once before the tests. If the server does not start, QVERIFY2 leaves the function before
  // MakeRegions, and QtTest then runs none of the tests.
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.MakeRegions();
  }

  void cleanupTestCase() {
    // The data host is global, so it is emptied by hand before the server is taken down.
    model::DataHost() = {};
    FHost.Server.reset();
  }

  void cleanup() {
    // Between tests no event loop runs that would carry out a deleteLater, so the closed dialogs
    // are freed here. A message left in the prompt fails the test that caused it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
  }

  // Both programs pick items of the same dimension, and the same server query then checks the
  // result. The four rows come sorted by name, so rows 1 and 2 are North and South. The find text
  // "th" leaves those two, and row 0 is then North.
  void itemsDialogsListTheServersItems() {
    auto studioFrame = studio::NewStudioFrame();
    auto* s = Add<model::TItemsFilter>(*studioFrame, "TIntItemsFilter", "Regions", "Region");
    auto* d = new studio::TWinItemsFilterForm(*s);
    QVERIFY(d->LoadFilter(nullptr));
    QAbstractItemModel* m = d->Grid->model();
    QCOMPARE(m->rowCount(), 4);
    // The heading of a caption column is the text the dimension gives for that caption, not a
    // fixed word of the dialog. Column 1 holds the name, column 2 the first caption and column 12
    // the attributes.
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QString("German"));
    QCOMPARE(m->index(1, 1).data().toString(), QString("North"));
    QCOMPARE(m->index(1, 2).data().toString(), QString("Norden"));
    QCOMPARE(m->index(1, 12).data().toString(), QString("Colour=Red"));
    d->ChangeItems(1);
    d->ChangeItems(2);
    d->ButtonOKClick();
    QCOMPARE(s->Lines(), Lines({"North=Norden", "South=Sueden"}));
    QCOMPARE(Regions(*s), Lines({"North=10", "South=30"}));

    auto presenterFrame = presenter::NewPresenterFrame();
    auto* p = Add<model::TItemsFilter>(*presenterFrame, "TIntItemsFilter", "Regions", "Region");
    auto* pd = new presenter::TDesktopItemsFilterForm(*p);
    QVERIFY(pd->LoadFilter(nullptr));
    QCOMPARE(pd->ListView->model()->rowCount(), 4);
    pd->show();
    pd->EditFind->setText("th");  // the server searches
    QCOMPARE(pd->ListView->model()->rowCount(), 2);
    pd->ListView->model()->setData(pd->ListView->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    pd->ButtonOKClick();
    QCOMPARE(p->Lines(), Lines({"North=Norden"}));
    QCOMPARE(Regions(*p), Lines({"North=10"}));
  }

  // Ticks Cold, North below it and West. Cold already holds North, so North gets no line of its
  // own. The server answers with East and North for Cold, while West brings no record.
  void treeDialogsListTheTreeAndItsSubtree() {
    auto frame = studio::NewStudioFrame();
    auto* t = Add<model::TTreeFilter>(*frame, "TIntTreeFilter", "Areas", "Region=Areas");
    auto* d = new studio::TWinTreeFilterForm(*t);
    QVERIFY(d->LoadFilter(nullptr));
    QCOMPARE(d->Controller().RowCount(), 7);
    QCOMPARE(d->Controller().Rows()[1].Name, QString("Cold"));
    QVERIFY(d->Controller().Rows()[1].Sum);
    d->ChangeTree(1);  // Cold
    d->ChangeTree(2);  // North below it
    d->ChangeTree(6);  // West
    d->ButtonOKClick();
    QCOMPARE(t->Lines(), Lines({"Sum:Cold=Kalt", "Item:West=Westen"}));
    QCOMPARE(Regions(*t), Lines({"East=20", "North=10"}));

    auto presenterFrame = presenter::NewPresenterFrame();
    auto* p = Add<model::TTreeFilter>(*presenterFrame, "TIntTreeFilter", "Areas", "Region=Areas");
    // The subtree narrows what the dialog lists, not what a sum means: Warm is listed without
    // South, yet the filter on Warm still lets South's 30 through.
    p->SetValue("Subtree", "Pick");
    auto* pd = new presenter::TDesktopTreeFilterForm(*p);
    QVERIFY(pd->LoadFilter(nullptr));
    QStringList names;
    for (const auto& row : pd->Controller().Rows()) names << row.Name;
    QCOMPARE(names, Lines({"Warm", "North"}));
    pd->ListView->model()->setData(pd->ListView->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    pd->ButtonOKClick();
    QCOMPARE(p->Lines(), Lines({"Sum:Warm=Warm"}));
    QCOMPARE(Regions(*p), Lines({"South=30"}));
  }

  // Two filters of one panel limit each other's lists. With Apple picked, the tree of regions
  // drops what has no apples. With South picked after that, the list of products shrinks to Apple,
  // which therefore stays picked.
  void tablePanelsCascadeOverTheWire() {
    for (bool studio : {true, false}) {
      auto frame = studio ? studio::NewStudioFrame() : presenter::NewPresenterFrame();
      auto* panel = qobject_cast<model::TTableFilterPanel*>(frame->CreateComponent("TIntTableFilter", *frame, "Panel"));
      model::TRecordingDesignHost host;
      panel->Init(host);
      panel->SetValue("Table", "Sales");
      auto* product = panel->AddFilter("Product", {});
      auto* region = panel->AddFilter("Region", "Areas");
      product->SetItems(QString("Apple="));
      // The tree lists only what Sales holds for apples, and the sums above it.
      filters::TTreeFilterController tree(*qobject_cast<model::TTreeFilter*>(region));
      QVERIFY(tree.Load());
      QStringList names;
      for (const auto& row : tree.Rows()) names << row.Name;
      QCOMPARE(names, Lines({"All", "Cold", "North", "Warm", "South"}));
      region->SetItems(QString("Item:South="));
      // The products of the regions picked.
      filters::TItemsFilterController items(*qobject_cast<model::TItemsFilter*>(product));
      QVERIFY(items.Load(true));
      QCOMPARE(items.RowCount(), 1);
      QCOMPARE(items.Rows()[0].Name, QString("Apple"));
      QCOMPARE(items.Working(), Lines({"Apple="}));
    }
  }

  void attributesAndFieldFiltersFilterTheRecords() {
    for (bool studio : {true, false}) {
      auto frame = studio ? studio::NewStudioFrame() : presenter::NewPresenterFrame();
      auto* a = Add<model::TAttributesFilter>(*frame, "TIntAttributesFilter", "Colours", "Region");
      filters::TAttributesFilterController attributes(*a);
      QVERIFY(attributes.Load());
      QStringList rows;
      for (const auto& row : attributes.Rows()) rows << row.Attribute;
      QCOMPARE(rows, Lines({"Colour", "Size"}));
      // Row 0 is Colour. Size is left without a value and so adds no line to the query.
      attributes.SetValue(0, "Red");
      a->SetItems(attributes.Lines());
      QCOMPARE(a->Query(), Lines({"FILTERATTRIBUTE=[Region].[Colour].[Red]"}));
      QCOMPARE(Regions(*a), Lines({"North=10"}));
      auto* f = Add<model::TFieldFilter>(*frame, "TIntFieldFilter", "Amount", "Amount");
      filters::TFieldFilterController field(*f);
      // The number condition is "greater than 15", so of the amounts 10, 20 and 30 the records of
      // East and South remain.
      field.Choose(2);  // Greater
      field.SetNumber(15);
      f->SetItems(field.Condition());
      QCOMPARE(Regions(*f), Lines({"East=20", "South=30"}));
      auto* text = Add<model::TFieldFilter>(*frame, "TIntFieldFilter", "Channel", "Channel");
      // A field filter starts as a number filter, so the kind is switched to text before it gets a
      // text condition.
      text->SetValue("FilterKind", "fkText");
      text->SetItems(QString("Starts=we"));
      QCOMPARE(Regions(*text), Lines({"North=10", "South=30"}));
    }
  }

  // This test adds the item Centre to Region for good. It has to stay behind the tests above that
  // count four regions.
  void actualItemsAndSingleItemPickers() {
    auto frame = presenter::NewPresenterFrame();
    auto* year = Add<model::TItemsFilter>(*frame, "TIntItemsFilter", "Year", "Year");
    year->SetValue("LoadActual", true);
    QVERIFY(year->LoadSync());
    QCOMPARE(year->Lines().size(), 1);
    // The expected year comes from this machine's clock, so the server has to be in the same year.
    QVERIFY(year->Lines().first().startsWith(QString::number(QDate::currentDate().year())));

    presenter::TIntItemFilter button;
    button.SetReference("Region");
    auto* d = new presenter::TDesktopItemFilterForm(button);
    QVERIFY(d->LoadFilter());
    QVERIFY2(!d->MenuBar->isHidden(), "Sys writes the dimension");
    auto* create = new presenter::TDesktopNewItemForm;
    create->LoadDimension("Region");
    create->EditItem->setText("Centre");
    create->EditCaptions[0]->setText("Mitte");
    create->ButtonOKClick();
    // The dialog for a new item leaves the name it created in LastCreated(). UpdateList reads the
    // list again and puts the cursor on that name, so that OK takes it.
    QVERIFY(d->UpdateList(presenter::TDesktopNewItemForm::LastCreated()));
    QCOMPARE(d->ListView->currentIndex().data().toString(), QString("Centre (Mitte)"));
    d->ButtonOKClick();
    QCOMPARE(button.Item(), QString("Centre=Mitte"));

    studio::TIntItemFilter studioButton;
    studioButton.SetReference("Region");
    auto* s = new studio::TWinItemFilterForm("Region");
    QVERIFY(s->LoadFilter(studioButton));
    QVERIFY(s->ButtonNew->isEnabled());
    // Five rows: the four regions of the start and Centre, made by the presenter's dialog above.
    QCOMPARE(s->Grid->model()->rowCount(), 5);
    // This dialog is closed by neither OK nor Cancel, so it is deleted by hand.
    delete s;
  }
};

// QTEST_MAIN supplies main() with an application object. The .moc file is included below because a
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(FiltersServerTest)
#include "FiltersServerTest.moc"
