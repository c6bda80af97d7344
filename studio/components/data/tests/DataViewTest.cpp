// What every studio data view does the same way, on a small view of its own against a
// scripted server: when Connect sends a request and what it sends, what setters rerun, how a
// failure leaves the view, the notices of the filters and the frame, and mkDirectRefresh to
// the documents and tiles.
#include <QtTest>

#include "Groups/Groups.h"
#include "ScriptedServer.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/studio/DataView.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using filters::test::TScriptedServer;

namespace {

// Counts how often the base class calls each hook, so the cases can tell a connect that was tried
// (Befores) from one that filled the view (Fills) and one that sent its request, whether or not
// the server accepted it (Afters).
class TProbeView : public TDataView {
public:
  // The last argument names the column class and must match the name in ProbeColumnClass, since it
  // decides which children count as the view's columns.
  TProbeView(const TComponentClass& iClass, QObject* iParent) : TDataView(iClass, iParent, "TIntProbeColumn") {}
  int Fills = 0, Befores = 0, Afters = 0;

protected:
  void BeforeConnect() override { ++Befores; }
  void Fill() override { ++Fills; }
  void AfterConnect() override { ++Afters; }
  std::vector<std::string> RequestLines() override {
    std::vector<std::string> lines{"CONSOLIDATE RECORDS", "TABLE=[" + Table().toStdString() + "]"};
    if (!Subtable().isEmpty()) lines.push_back("SUBTABLE=[" + Subtable().toStdString() + "]");
    lines.push_back("MAXRECORDS=" + std::to_string(MaxRecords()));
    int field = 0;
    for (TDataViewColumn* c : ViewColumns()) {
      // Reset before the Active test, so a column that was switched off loses the index of an
      // earlier request. Inactive columns take no number: with the middle one of three switched
      // off, the indexes are 0, -1 and 1.
      c->FieldIndex = -1;
      if (!c->Value("Active").toBool()) continue;
      lines.push_back("DIMENSION=[" + c->Field().toStdString() + "]");
      c->FieldIndex = field++;
    }
    return lines;
  }
};

// Built on first use and then shared by the cases, so every probe column refers to the same
// description.
const TComponentClass& ProbeColumnClass() {
  static const TComponentClass cls{
      "TIntProbeColumn",
      "Probe Column",
      "",
      {StringProperty("Field"), StringProperty("FieldCaption"), BoolProperty("Active", true),
       IdentProperty("Kind", "fkDimension"), components::GroupsProperty()},
      [](const TComponentClass& c, QObject* p) { return new TDataViewColumn(c, p); }};
  return cls;
}

// The properties are fetched from TDataView by name, so the cases run its own property definitions
// and not copies made for the test.
const TComponentClass& ProbeViewClass() {
  static const TComponentClass cls = [] {
    TComponentClass c{
        "TIntProbeView", "Probe", "", {}, [](const TComponentClass& k, QObject* p) { return new TProbeView(k, p); }};
    for (const char* name :
         {"Active", "Table", "Subtable", "Filters", "GroupsToFilters", "Nulls", "Threads", "VisualScript", "MaxRecords",
          "CommandText", "CommandStatistic", "LoadSaveSettings", "PrinterCaption"})
      c.Properties.push_back(TDataView::Property(name));
    return c;
  }();
  return cls;
}

// A tile stand-in: it counts the direct refreshes it takes and the view names they carry.
class TTileProbe : public TComponent, public IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  using TComponent::TComponent;
  QStringList Refreshes;
  void Messenger(const TMessenger& iNotice) override {
    // Other kinds of notice are passed over, so the list can be compared as a whole with the
    // expected view names.
    if (iNotice.Kind == mkDirectRefresh) Refreshes << iNotice.Parameter1;
  }
};

// One class per ancestor, made on first request. A std::map does not move its entries when others
// are added, so references handed out earlier stay valid.
const TComponentClass& TileClass(const QString& iAncestor) {
  static std::map<QString, TComponentClass> classes;
  auto it = classes.find(iAncestor);
  if (it == classes.end()) {
    // The name for TIntTiles becomes TIntProbeTIntTiles, so a probe is known as a tile by its
    // ancestor and not by its name. There is no creator function, as the probes are made with new.
    TComponentClass c{"TIntProbe" + iAncestor, "Tile", "", {}, nullptr};
    c.Ancestors = {iAncestor};
    it = classes.emplace(iAncestor, c).first;
  }
  return it->second;
}

// A frame with one view on table Sales, one column Region and a server with prepared answers.
// Server is declared before Frame because members are destroyed in reverse order: the frame and
// the view in it go while the server still exists.
struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TProbeView* View = nullptr;
  TWorld() {
    View = new TProbeView(ProbeViewClass(), Frame.get());
    View->SetName("View1");
    View->SetValue("Table", "Sales");
    AddColumn("Region");
    // Two records, North and South; the cases that look at the result count on that number.
    Server.Answer("CONSOLIDATE RECORDS", {{"Region:String"}, {{"North"}, {"South"}}});
    Server.Answer("SHOW ITEMS", filters::test::ItemsTable({{"North"}}));
  }
  // The column is a child of the view, which makes it one of its columns and leaves its deletion
  // to the view.
  TDataViewColumn* AddColumn(const QString& iField) {
    auto* c = new TDataViewColumn(ProbeColumnClass(), View);
    c->SetValue("Field", iField);
    c->SetValue("FieldCaption", iField);
    return c;
  }
  // An empty iItem leaves the filter without chosen items; the reference to Region is set either
  // way.
  TComponent* AddItemsFilter(const QString& iName, const QString& iItem) {
    TComponent* f = Frame->CreateComponent("TIntItemsFilter", *Frame, iName);
    f->SetValue("Reference", "Region");
    if (!iItem.isEmpty()) f->SetValue("Items", QStringList{iItem});
    return f;
  }
  // Empties the server's log first, so the lines returned belong to this connect alone. An empty
  // list means that no request went out.
  QStringList Connect() {
    Server.Take();
    View->Connect();
    return Server.TakeLast();
  }
};

// Turns request lines into a QStringList, so that QCOMPARE can set them beside the expected ones.
QStringList Lines(const std::vector<std::string>& iLines) {
  QStringList list;
  for (const std::string& l : iLines) list << QString::fromStdString(l);
  return list;
}

}  // namespace

class DataViewTest : public QObject {
  Q_OBJECT
private slots:
  // Each case: what is set up, whether a request goes out, the view's state and the message.
  void connectTable_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("columns");
    QTest::addColumn<QString>("filter");  // a filter reference: "" none, "Missing", "Regions"
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain") << "Sales" << true << "" << false << true << true << "";
    // Blanks alone count as no table, and the user is told.
    QTest::newRow("blank table") << "   " << true << "" << false << false << false << "No table.";
    // With no columns the view stays inactive without a message.
    QTest::newRow("no columns") << "Sales" << false << "" << false << false << false << "";
    QTest::newRow("missing filter") << "Sales" << true << "Missing" << false << false << false << "*Missing*";
    // The one case where a request goes out and the view still ends inactive.
    QTest::newRow("server refuses") << "Sales" << true << "" << true << true << false << "Error: Not found.";
    QTest::newRow("with filter") << "Sales" << true << "Regions" << false << true << true << "";
  }
  void connectTable() {
    QFETCH(QString, table);
    QFETCH(bool, columns);
    QFETCH(QString, filter);
    QFETCH(bool, fails);
    QFETCH(bool, sent);
    QFETCH(bool, active);
    QFETCH(QString, message);
    TWorld w;
    // For "Missing" no such filter is made, so the reference set below leads nowhere.
    if (filter == "Regions") w.AddItemsFilter("Regions", "North");
    w.View->SetValue("Table", table);
    if (!columns) qDeleteAll(w.View->Columns());
    if (!filter.isEmpty()) w.View->SetValue("Filters", QVariantList{QVariantMap{{"Name", filter}}});
    if (fails) w.Server.Fail("CONSOLIDATE RECORDS");
    const QStringList lines = w.Connect();
    QCOMPARE(!lines.isEmpty(), sent);
    QCOMPARE(w.View->IsActive(), active);
    QCOMPARE(w.View->Value("Active").toBool(), active);
    QCOMPARE(w.View->Result() != nullptr, active);
    QCOMPARE(w.View->Fills, active ? 1 : 0);
    // BeforeConnect runs in each case, even where the connect stops before sending.
    QCOMPARE(w.View->Befores, 1);
    if (message.isEmpty())
      QVERIFY2(w.Server.Prompt.Messages.isEmpty(), qPrintable(w.Server.Prompt.Messages.join("|")));
    else
      QVERIFY2(w.Server.Prompt.Messages.size() == 1 &&
                   QRegularExpression(QRegularExpression::wildcardToRegularExpression(message))
                       .match(w.Server.Prompt.Messages[0])
                       .hasMatch(),
               qPrintable(w.Server.Prompt.Messages.join("|")));
    if (sent) {
      QCOMPARE(lines.mid(0, 4),
               (QStringList{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=500000", "DIMENSION=[Region]"}));
      // The probe itself writes four lines here, so anything beyond them comes from the filter.
      QCOMPARE(lines.size() > 4, filter == "Regions");
      // The view keeps the lines it sent even when the server refused them, but never the
      // session id, which would show in the inspector.
      QCOMPARE(Lines(w.View->CommandText()), lines);
      QCOMPARE(w.View->Value("CommandText").toStringList(), Lines(w.View->CommandText()));
    }
  }

  // The view's first request is answered late, while a modal window's loop that a timer opened
  // inside the wait has sent the view's second; or the view is gone by then. The late reply
  // changes nothing: the view shows the second result, and a gone view is not touched.
  void aLateReplyOfAnOverTakenRequestIsDropped_data() {
    QTest::addColumn<bool>("viewGoes");
    QTest::newRow("a second request of the view") << false;
    QTest::newRow("the view goes") << true;
  }
  void aLateReplyOfAnOverTakenRequestIsDropped() {
    QFETCH(bool, viewGoes);
    TWorld w;
    // The late answer holds a single record named Late, while the second request's answer holds
    // two. The checks at the end can thus tell which of them the view kept.
    w.Server.Late("TABLE=[Late]", std::chrono::milliseconds(400), {{"Region:String"}, {{"Late"}}});
    w.View->SetValue("Table", "Late");
    // Becomes null when the view is deleted; w.View would then be dangling, which is why that case
    // returns before using it.
    QPointer<TProbeView> view = w.View;
    bool modalShown = false;
    // Set up before the connect below, as the action has to run while that connect is still
    // waiting for its answer.
    filters::test::InsideTheWait(
        [&] {
          if (viewGoes) {
            delete w.View;
          } else {
            w.View->SetValue("Table", "Sales");
            w.View->Connect();
          }
        },
        modalShown);
    w.View->Connect();
    // Without this check the case could pass although nothing had happened during the wait.
    QVERIFY(modalShown);
    // The log holds the late request, plus the second one if the view was there to send it.
    QCOMPARE(w.Server.Take().size(), std::size_t(viewGoes ? 1 : 2));
    QVERIFY(w.Server.Prompt.Messages.isEmpty());
    if (viewGoes) {
      QVERIFY(!view);
      return;
    }
    QVERIFY(w.View->IsActive());
    // Two requests were sent but the view was filled once, so the late reply did not reach Fill.
    QCOMPARE(w.View->Fills, 1);
    QCOMPARE(w.View->Afters, 1);
    QVERIFY(w.View->Result());
    QCOMPARE(w.View->Result()->RecordCount(), 2);
    QCOMPARE(QString::fromStdString(w.View->Result()->Value(0, 0).AsString()), QString("North"));
  }

  // Setters outside reading: what reruns and what a value becomes.
  void setters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("reruns");
    QTest::addColumn<bool>("active");
    // A new table deactivates the view and sends nothing; the columns' fields belong to the old
    // table.
    QTest::newRow("table trims, deactivates") << "Table" << QVariant(" Costs ") << QVariant("Costs") << false << false;
    // The comparison comes after trimming: " Sales" equals the table already set, so the view
    // stays active.
    QTest::newRow("same table after trimming") << "Table" << QVariant(" Sales") << QVariant("Sales") << false << true;
    QTest::newRow("subtable trims, reruns") << "Subtable" << QVariant(" Plan ") << QVariant("Plan") << true << true;
    // Two blanks trim to the empty subtable the view already has, so there is no change and no
    // request.
    QTest::newRow("blank subtable stays empty") << "Subtable" << QVariant("  ") << QVariant("") << false << true;
    // A negative limit is stored as 0. That differs from the 500000 the view starts with, so the
    // request is sent again.
    QTest::newRow("negative max records") << "MaxRecords" << QVariant(-5) << QVariant(0LL) << true << true;
    QTest::newRow("nulls") << "Nulls" << QVariant(false) << QVariant(false) << true << true;
    QTest::newRow("threads") << "Threads" << QVariant(false) << QVariant(false) << true << true;
    QTest::newRow("groups to filters") << "GroupsToFilters" << QVariant(true) << QVariant(true) << true << true;
    QTest::newRow("visual script") << "VisualScript" << QVariant(QStringList{"GROUP=Region"})
                                   << QVariant(QStringList{"GROUP=Region"}) << true << true;
    QTest::newRow("plain switch") << "LoadSaveSettings" << QVariant(false) << QVariant(false) << false << true;
    QTest::newRow("inactive") << "Active" << QVariant(false) << QVariant(false) << false << false;
  }
  void setters() {
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(bool, reruns);
    QFETCH(bool, active);
    TWorld w;
    w.Connect();
    QVERIFY(w.View->IsActive());
    QVERIFY(w.View->SetValue(name, value));
    QCOMPARE(w.View->Value(name), stored);
    // Anything in the log now was sent by the setter, because w.Connect has already taken the
    // lines of the first request.
    QCOMPARE(!w.Server.Take().empty(), reruns);
    QCOMPARE(w.View->IsActive(), active);
  }

  void maxRecordsIsSentAsStored() {
    TWorld w;
    w.View->SetValue("MaxRecords", -1);
    QCOMPARE(w.Connect().at(2), QString("MAXRECORDS=0"));
  }

  // While a view is being read in, setters store their values without connecting; otherwise each
  // property would send a request before the rest is known.
  void activeConnectsOnlyOutsideReading() {
    TWorld w;
    w.View->SetReading(true);
    w.View->SetValue("Active", true);
    w.View->SetValue("Subtable", "Plan");
    QVERIFY(w.Server.Take().empty());
    QVERIFY(!w.View->IsActive());
    w.View->SetReading(false);
    // Goes through false first, so that setting true is a change whatever the reading left in the
    // property.
    w.View->SetValue("Active", false);
    QVERIFY(w.View->SetValue("Active", true));
    QCOMPARE(w.Server.Take().size(), std::size_t(1));
    QVERIFY(w.View->IsActive());
    // A view that cannot connect does not claim to be active.
    w.View->SetValue("Active", false);
    w.Server.Fail("CONSOLIDATE RECORDS");
    w.View->SetValue("Active", true);
    QVERIFY(!w.View->IsActive());
    // The property must follow the failed connect and not keep the true that was just assigned.
    QCOMPARE(w.View->Value("Active").toBool(), false);
  }

  // Changes both names in one step with one request, where the Table property alone would leave
  // the view inactive. Names that are equal after trimming give false and send nothing.
  void setTableSubtableKeepsTheViewActive() {
    TWorld w;
    w.Connect();
    QVERIFY(!w.View->SetTableSubtable(" Sales ", ""));
    QVERIFY(w.Server.Take().empty());
    QVERIFY(w.View->SetTableSubtable("Costs ", " Plan"));
    const auto sent = w.Server.Take();
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(sent[0][2]), QString("SUBTABLE=[Plan]"));
    QVERIFY(w.View->IsActive());
    QVERIFY(w.Frame->Modified());
  }

  // The notices: who sends them, whether the view reruns and what it keeps.
  void notices_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("active");     // before the notice
    QTest::addColumn<QString>("sender");  // "Regions" (referenced), "Other" (not), "Foreign" (another sheet)
    QTest::addColumn<bool>("reruns");
    QTest::addColumn<int>("references");  // filter references left
    // A change notice drops the reference to its sender, hence 0 left; an edit notice keeps it and
    // just reads again.
    QTest::newRow("change of a referenced filter") << "change" << true << "Regions" << true << 0;
    // The reference goes even when the view is inactive; only the request is left out.
    QTest::newRow("change while inactive") << "change" << false << "Regions" << false << 0;
    QTest::newRow("change of another filter") << "change" << true << "Other" << false << 1;
    QTest::newRow("change on another sheet") << "change" << true << "Foreign" << false << 1;
    QTest::newRow("edit of a used filter") << "edit" << true << "Regions" << true << 1;
    QTest::newRow("edit while inactive") << "edit" << false << "Regions" << false << 1;
    QTest::newRow("edit of an unused filter") << "edit" << true << "Other" << false << 1;
    QTest::newRow("edit on another sheet") << "edit" << true << "Foreign" << false << 1;
    QTest::newRow("frame loaded, inactive") << "loaded" << false << "" << true << 1;
    // A loaded frame connects just the inactive views, while a refresh runs active ones again too.
    QTest::newRow("frame loaded, active") << "loaded" << true << "" << false << 1;
    QTest::newRow("frame refresh, inactive") << "refresh" << false << "" << true << 1;
    QTest::newRow("frame refresh, active") << "refresh" << true << "" << true << 1;
  }
  void notices() {
    QFETCH(QString, kind);
    QFETCH(bool, active);
    QFETCH(QString, sender);
    QFETCH(bool, reruns);
    QFETCH(int, references);
    TWorld w;
    TComponent* regions = w.AddItemsFilter("Regions", "North");
    TComponent* other = w.AddItemsFilter("Other", "");
    std::unique_ptr<TFrame> foreignFrame = NewStudioFrame();
    // Bears the same name as the referenced filter but sits on another frame, so a view that
    // compared names alone would react wrongly.
    TComponent* foreign = foreignFrame->CreateComponent("TIntItemsFilter", *foreignFrame, "Regions");
    w.View->SetValue("Filters", QVariantList{QVariantMap{{"Name", "Regions"}}});
    if (active) w.Connect();
    w.Server.Take();
    TMessenger notice;
    // The frame's own notices carry no sender.
    notice.Sender = sender == "Regions" ? regions : sender == "Other" ? other : sender == "Foreign" ? foreign : nullptr;
    notice.Kind = kind == "change"   ? mkFilterChange
                  : kind == "edit"   ? mkFilterEdit
                  : kind == "loaded" ? mkFrameLoaded
                                     : mkFrameRefresh;
    w.View->Messenger(notice);
    QCOMPARE(!w.Server.Take().empty(), reruns);
    QCOMPARE(w.View->FilterNames().size(), qsizetype(references));
  }

  // A column's groups and the visual script count as uses of a filter; a rename removes the
  // groups that named it.
  void usesAndRemovesFilters() {
    TWorld w;
    TDataViewColumn* c = w.View->ViewColumns().front();
    // Calls the base class setter directly, past the column's own. One group names a filter, the
    // other just an item; the removal below may take the first alone.
    c->TComponent::SetValue("Groups", QVariantList{QVariantMap{{"Filter", "Areas"}}, QVariantMap{{"Item", "North"}}});
    w.View->SetValue("VisualScript", QStringList{"GROUP=Sales", "ITEMINPUT=regions"});
    // Names are compared without regard to case: the group says Areas, the script says regions.
    QVERIFY(w.View->UsesFilter("areas"));
    QVERIFY(w.View->UsesFilter("Regions"));
    QVERIFY(!w.View->UsesFilter("Products"));
    QVERIFY(w.View->RemoveFilter("AREAS"));
    QCOMPARE(c->Value("Groups").toList().size(), qsizetype(1));
    // The first removal took the last use of Areas, so the second finds nothing and says so.
    QVERIFY(!w.View->RemoveFilter("Areas"));
  }

  void addAndDeleteFilters() {
    TWorld w;
    w.AddItemsFilter("Regions", "North");
    w.Connect();
    // The result is the index of the new reference. A name already there in other case, or a blank
    // one, gives -1 and no request.
    QCOMPARE(w.View->AddFilter("Regions"), 0);
    QCOMPARE(w.Server.Take().size(), std::size_t(1));
    QCOMPARE(w.View->AddFilter("regions"), -1);
    QCOMPARE(w.View->AddFilter("  "), -1);
    QVERIFY(w.Server.Take().empty());
    // An index past the end is ignored and sends nothing.
    w.View->DeleteFilter(3);
    QVERIFY(w.Server.Take().empty());
    w.View->DeleteFilter(0);
    QCOMPARE(w.Server.Take().size(), std::size_t(1));
    QVERIFY(w.View->FilterNames().isEmpty());
  }

  // mkDirectRefresh goes to the documents and tiles of the sheet after every request that was
  // built, after a disconnect of an active view and after a rename; never for a blank table.
  void directRefresh() {
    TWorld w;
    // Probes with the ancestors TIntTiles and TIntSpreadSheet should take the notice, the one with
    // TIntLabel should not.
    auto* tiles = new TTileProbe(TileClass("TIntTiles"), w.Frame.get());
    auto* sheet = new TTileProbe(TileClass("TIntSpreadSheet"), w.Frame.get());
    auto* label = new TTileProbe(TileClass("TIntLabel"), w.Frame.get());
    w.Connect();
    w.Server.Fail("CONSOLIDATE RECORDS");
    w.Connect();
    w.View->Disconnect();  // inactive already: nothing
    w.View->SetValue("Table", " ");
    w.Connect();
    w.View->SetName("View2");
    // The first View1 comes from the successful connect and the second from the refused one. The
    // blank table adds nothing, and the rename sends the new name.
    QCOMPARE(tiles->Refreshes, (QStringList{"View1", "View1", "View2"}));
    QCOMPARE(sheet->Refreshes, tiles->Refreshes);
    QVERIFY(label->Refreshes.isEmpty());
    // AfterConnect ran for the successful and the refused request but not for the blank table,
    // which stopped earlier.
    QCOMPARE(w.View->Afters, 2);
  }

  void inspectorIsRefreshedAfterConnectAndDisconnect() {
    TWorld w;
    QList<TComponent*> refreshed;
    // The hook is shared by the whole program and captures a local list, so it must be cleared
    // before the list goes out of scope.
    model::DataHost().CheckRefresh = [&](TComponent* c) { refreshed << c; };
    w.Connect();
    w.View->Disconnect();
    w.View->Disconnect();
    model::DataHost().CheckRefresh = {};
    // One entry for the connect and one for the first disconnect; the second disconnect finds the
    // view inactive and reports nothing.
    QCOMPARE(refreshed, (QList<TComponent*>{w.View, w.View}));
  }

  // The columns are the children of the column class, found by caption without regard to
  // case or blanks.
  void columns() {
    TWorld w;
    TDataViewColumn* amount = w.AddColumn("Amount");
    amount->SetValue("FieldCaption", " Sales Amount ");
    // A child of another class, there to show that it is not counted among the columns.
    new TTileProbe(TileClass("TIntTiles"), w.View);
    QCOMPARE(w.View->Columns().size(), std::size_t(2));
    QCOMPARE(w.View->FindColumn("sales amount"), amount);
    QCOMPARE(w.View->FindColumn("Cost"), nullptr);
    QCOMPARE(amount->View(), w.View);
    amount->SetValue("Active", false);
    w.Connect();
    // The inactive Amount was left out of the request and has no place in the result, while Region
    // takes index 0.
    QCOMPARE(w.View->FieldIndex(amount), -1);
    QCOMPARE(w.View->FieldIndex(w.View->ViewColumns().front()), 0);
  }

  // While Update is set, CheckConnect sends nothing. Code that sets several properties of a column
  // can hold the flag, clear it and call CheckConnect once for a single request.
  void columnUpdateHoldsTheRerun() {
    TWorld w;
    w.Connect();
    w.Server.Take();
    TDataViewColumn* c = w.View->ViewColumns().front();
    c->Update = true;
    c->CheckConnect();
    QVERIFY(w.Server.Take().empty());
    c->Update = false;
    c->CheckConnect();
    QCOMPARE(w.Server.Take().size(), std::size_t(1));
  }

  // The views that answer direct links, inactive ones with "#Inactive"; the spark view none.
  void directSources_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("source");
    QTest::newRow("table view") << "TIntTableView" << true;
    QTest::newRow("tree") << "TIntTree" << true;
    QTest::newRow("vertical table") << "TIntVerticalTable" << true;
    QTest::newRow("spark view") << "TIntSparkView" << false;
  }
  void directSources() {
    QFETCH(QString, cls);
    QFETCH(bool, source);
    std::unique_ptr<TFrame> frame = NewStudioFrame();
    TComponent* view = frame->CreateComponent(cls, *frame);
    QVERIFY(view);
    IDirectValueSource* direct = DirectSourceOf(view);
    QCOMPARE(direct != nullptr, source);
    // The spark view offers no direct source, so there is nothing further to ask it.
    if (!direct) return;
    view->SetValue("Table", "Sales");
    // The table name is given even by a view that never connected.
    QCOMPARE(direct->DirectTable(), QString("Sales"));
    // No view is connected in this case, so count, record and value must each answer with the
    // marker text instead of an empty value.
    for (const client::TValue& v : {direct->DirectRecordCount(), direct->DirectRecord("Region", 0),
                                    direct->DirectValue(client::dkSum, "Amount", {}, false)})
      QCOMPARE(QString::fromStdString(v.AsString()), QString("#Inactive"));
  }
};

// Supplies the main function that runs the slots. The moc file is included after it because
// classes with Q_OBJECT are declared in this source file and not in a header.
QTEST_MAIN(DataViewTest)
#include "DataViewTest.moc"
