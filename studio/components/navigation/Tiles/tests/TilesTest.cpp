// The studio's tile board against a scripted server on a loopback port: its file form and round
// trip, the tiles' direct-link texts and colours after a table's refresh, the sparks drawn from
// a table column, the detail page a click opens (GET FILE, locked, no designer, the board's
// notices passed on), OpenFile, NewForm, the failures, and the painted board.
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "ScriptedServer.h"
#include "Table/Table.h"
#include "Tiles/Tiles.h"
#include "Button/ButtonActions.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/widgets/WorksheetView.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// A receiver inside the detail worksheet: what reaches it.
class TProbe : public TComponent, public IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  using TComponent::TComponent;
  QStringList Notices;
  void Messenger(const TMessenger& iNotice) override {
    Notices << QString::number(int(iNotice.Kind)) + ":" + iNotice.Parameter1;
  }
};
const TComponentClass& ProbeClass() {
  // Of a class that takes direct values, as those the board passes mkDirectRefresh on to.
  static const TComponentClass c = [] {
    TComponentClass k{"TIntProbe", "Probe", "", {}, nullptr};
    k.Ancestors = {"TIntSpreadSheet"};
    return k;
  }();
  return c;
}

// The action host of a window: the worksheets NewForm opens.
class THost : public components::TActionHost {
public:
  using TActionHost::TActionHost;
  QStringList Opened;
  pickers::TPickerContext Pickers() const override { return {}; }
  bool OpenWorksheet(const QString& iFile) override {
    Opened << iFile;
    return true;
  }
};

// The text of a small worksheet as GET FILE gives it, a line a record.
TScriptedTable WorksheetFile() {
  std::unique_ptr<TFrame> f = NewStudioFrame();
  TComponent* label = f->CreateComponent("TIntLabel", *f, "LabelDetail");
  label->SetValue("Caption", "Sales by region");
  label->SetValue("Align", "alTop");
  InitWorksheet(*f, 2, 2, 0);
  TScriptedTable t;
  t.Fields = {"Text:String"};
  for (const QString& line : f->ToText().split("\r\n", Qt::SkipEmptyParts)) t.Records.push_back({line.toStdString()});
  return t;
}

struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TRecordingDesignHost Host;
  TIntTableView* View = nullptr;
  TIntTiles* Tiles = nullptr;
  TWorld() {
    Server.Answer("CONSOLIDATE RECORDS", {{"Region:String", "Amount:Double"},
                                          {{"North=North", "120"}, {"South=South", "-20"}, {"East=East", "60"}}});
    Server.Answer("GET FILE", WorksheetFile());
    auto* table = qobject_cast<TIntTable*>(Frame->CreateComponent("TIntTable", *Frame, "Table"));
    table->Init(Host);
    View = table->GetView();
    View->SetValue("Table", "Sales");
    View->AddColumn(client::fkDimension, client::fcSum, "Region", QString());
    View->AddColumn(client::fkDouble, client::fcSum, "Amount", QString());
    Tiles = qobject_cast<TIntTiles*>(Frame->CreateComponent("TIntTiles", *Frame, "Tiles"));
    Tiles->Init(Host);
    Server.Take();
  }
  TIntTilesItem* Add(const QString& iCaption, const QString& iFile = "Studio\\Reports\\Sales") {
    return Tiles->AddItem(iCaption, iFile);
  }
  void Link(TIntTilesItem* iTile, const QString& iPath, client::TDirectKind iKind, const QString& iField,
            const QStringList& iFilters = {}) {
    TIntDirectLink link;
    link.Name = View->Name();
    link.Kind = iKind;
    link.Field = iField;
    link.Filters = iFilters;
    QVERIFY(link.Write(TInspectorTarget(iTile), iPath));
  }
};

int WhitePixels(const QImage& iImage) {
  int n = 0;
  for (int y = 0; y < iImage.height(); ++y)
    for (int x = 0; x < iImage.width(); ++x) n += iImage.pixel(x, y) == qRgb(255, 255, 255);
  return n;
}

}  // namespace

class TilesTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // A dropped board: client-aligned, one group "Reports"; its tiles are child objects with
  // their group and size, written and read back byte for byte.
  void fileFormAndRoundTrip() {
    TWorld w;
    QCOMPARE(w.Tiles->Value("Align").toString(), QString("alClient"));
    QCOMPARE(w.Tiles->Value("Groups").toList().size(), qsizetype(1));
    TIntTilesItem* a = w.Add("Sales");
    TIntTilesItem* b = w.Add("Costs", "Studio\\Reports\\Costs");
    QCOMPARE(a->Name(), QString("TilesItem"));
    QCOMPARE(b->Name(), QString("TilesItem1"));
    QCOMPARE(a->GroupIndex(), 0);
    QCOMPARE(a->Size(), client::tsLarge);
    w.Frame->SetProperty(*b, "Size", "tcisSmall");
    w.Frame->SetProperty(*b, "SparkPaddingVertical", -5);
    QCOMPARE(b->Value("SparkPaddingVertical").toLongLong(), 0);
    w.Frame->SetProperty(*a, "GreaterValue", 100.0);
    w.Frame->SetProperty(*a, "SparkLink", w.View->Name() + "=Amount");
    w.Link(a, "Text2Link", client::dkSum, "Amount");
    const QString text = w.Frame->ToText();
    for (const char* part : {"object Tiles: TIntTiles", "object TilesItem: TIntTilesItem", "GroupIndex = 0",
                             "Size = tcisLarge", "Size = tcisSmall", "Text1.Value = 'Sales'",
                             "FileName = 'Studio\\Reports\\Costs'", "Text2Link.Kind = dkSum", "SparkPaddingVertical = 0",
                             "Groups = <", "Caption.Text = 'Reports'"})
      QVERIFY2(text.contains(part), part);
    // Only what differs from the defaults: a new tile's colours stay unwritten.
    QVERIFY(!text.contains("GreaterColor"));
    std::unique_ptr<TFrame> read = NewStudioFrame();
    QString error;
    QVERIFY2(read->FromText(text, &error), qPrintable(error));
    QCOMPARE(read->ToText().section("\r\n", 1), text.section("\r\n", 1));
    auto* tiles = qobject_cast<TIntTiles*>(read->FindComponent("Tiles"));
    QVERIFY(tiles);
    QCOMPARE(tiles->Items().size(), std::size_t(2));
  }

  // After the table's refresh every linked line shows its link's text and the colour follows
  // the linked number by the thresholds; lines without a link keep their own text.
  void linksFollowTheTable() {
    TWorld w;
    TIntTilesItem* tile = w.Add("Sales");
    w.Link(tile, "Text2Link", client::dkSum, "Amount");
    w.Link(tile, "Text3Link", client::dkValue, "Amount", {"Region=South"});
    w.Link(tile, "Text4Link", client::dkValue, "Missing");
    w.Frame->SetProperty(*tile, "GreaterValue", 100.0);
    w.Frame->SetProperty(*tile, "LessValue", 50.0);
    w.Frame->SetProperty(*tile, "GreaterColor", 5349);
    w.Frame->SetProperty(*tile, "LessColor", 26874);
    TIntTilesItem* plain = w.Add("Costs");
    const struct {
      const char* Filter;  // the colour link's filter
      std::int64_t Color;
    } cases[] = {{"Region=North", 5349}, {"Region=East", 14852379}, {"Region=South", 26874}, {"", 5349}};
    for (const auto& c : cases) {
      w.Link(tile, "ColorLink", client::dkValue, "Amount", c.Filter[0] ? QStringList{c.Filter} : QStringList());
      w.View->Connect();
      QVERIFY(w.View->IsActive());
      QCOMPARE(tile->ShownColor(), c.Color);
    }
    QCOMPARE(tile->ShownText(1), QString("Sales"));
    QCOMPARE(tile->ShownText(2), QString("160"));
    QCOMPARE(tile->ShownText(3), QString("-20"));
    QVERIFY2(tile->ShownText(4).startsWith("#FieldNotFound"), qPrintable(tile->ShownText(4)));
    QCOMPARE(plain->ShownColor(), client::kTileColorCyan);
    // A colour link to a text leaves the tile in Color.
    w.Link(tile, "ColorLink", client::dkValue, "Region");
    w.Tiles->UpdateLinks({});
    QCOMPARE(tile->ShownColor(), client::kTileColorCyan);
    // The file's texts by line: out of range and linked lines.
    QCOMPARE(w.Tiles->GetItemText("studio\\reports\\sales ", 1), QString("Sales"));
    QCOMPARE(w.Tiles->GetItemText("Studio\\Reports\\Sales", 0), QString());
    QCOMPARE(w.Tiles->GetItemText("Studio\\Reports\\Sales", 5), QString());
    w.Tiles->SetItemText("Studio\\Reports\\Sales", 1, "Revenue");
    w.Tiles->SetItemText("Studio\\Reports\\Sales", 2, "ignored");
    QCOMPARE(tile->Value("Text1.Value").toString(), QString("Revenue"));
    QCOMPARE(plain->Value("Text1.Value").toString(), QString("Revenue"));
    QCOMPARE(tile->Value("Text2.Value").toString(), QString());
  }

  // The spark: one white point per record of a number column; cleared for a small tile, a text
  // column, a component that is no table view or a missing one.
  void sparks() {
    TWorld w;
    TIntTilesItem* tile = w.Add("Sales");
    w.View->Connect();
    w.Frame->SetProperty(*tile, "SparkLink", w.View->Name() + "=Amount");
    const QSize size = w.Tiles->TileSize(client::tsLarge);
    QCOMPARE(tile->Spark().size(), QSize(size.width() - 8, size.height() - 64 - 8));
    QVERIFY(WhitePixels(tile->Spark()) > 20);
    QCOMPARE(qAlpha(tile->Spark().pixel(0, 0)), 0);  // fuchsia is see-through
    tile->Spark().save(ShotPath("TileSpark"));
    const struct {
      const char* Name;
      std::function<void()> Act;
    } cleared[] = {
        {"small tile", [&] { w.Frame->SetProperty(*tile, "Size", "tcisSmall"); }},
        {"text column", [&] { w.Frame->SetProperty(*tile, "SparkLink", w.View->Name() + "=Region"); }},
        {"no table view", [&] { w.Frame->SetProperty(*tile, "SparkLink", "Tiles=Amount"); }},
        {"missing component", [&] { w.Frame->SetProperty(*tile, "SparkLink", "Nothing=Amount"); }},
    };
    for (const auto& c : cleared) {
      w.Frame->SetProperty(*tile, "Size", "tcisLarge");
      w.Frame->SetProperty(*tile, "SparkLink", w.View->Name() + "=Amount");
      QVERIFY2(!tile->Spark().isNull(), c.Name);
      c.Act();
      QVERIFY2(tile->Spark().isNull(), c.Name);
    }
    // Lines instead of bars, and a refresh of another component leaves the spark alone.
    w.Frame->SetProperty(*tile, "SparkLink", w.View->Name() + "=Amount");
    w.Frame->SetProperty(*tile, "SparkLines", true);
    QVERIFY(WhitePixels(tile->Spark()) > 20);
    const QImage before = tile->Spark();
    tile->UpdateSpark("Other");
    QCOMPARE(tile->Spark(), before);
  }

  // A click opens the tile's worksheet (one GET FILE) as a locked detail in the board's stack,
  // out of the designer's reach; it takes the board's notices; opening it again does nothing;
  // Back closes it. OpenFile finds the tile by its file whatever its slashes and case.
  void detailPage() {
    TWorld w;
    TIntTilesItem* tile = w.Add("Sales", "reports/sales");
    TIntTilesItem* other = w.Add("Other", "Studio\\Other");
    widgets::TWorksheetView view(*w.Frame, StudioGui());
    view.resize(800, 600);
    view.show();
    view.Flush();
    auto* board = view.findChild<TTilesBoard*>("Tiles");
    QVERIFY(board);
    QVERIFY(w.Tiles->OpenFile("Reports\\Sales"));
    QCOMPARE(w.Server.TakeJoined(), QStringList{"GET FILE|FILE=[reports\\sales]"});
    TFrame* detail = w.Tiles->Detail();
    QVERIFY(detail && detail->Locked());
    QCOMPARE(detail->FileName(), QString("reports\\sales"));
    QVERIFY(detail->Name().startsWith("Frame_"));
    QCOMPARE(w.Tiles->DetailTile(), tile);
    QCOMPARE(board->currentWidget()->objectName(), QString("DetailPage"));
    QVERIFY(board->DetailView());
    // The detail is no part of the worksheet.
    QVERIFY(!w.Frame->ToText().section("\r\n", 1).contains("Frame_"));
    QVERIFY(!w.Frame->FindComponent("GridWorksheet"));
    QCOMPARE(board->ShownData()["detail"].toString(), tile->Name());
    QVERIFY(board->grab().save(ShotPath("TilesDetail")));
    auto* probe = new TProbe(ProbeClass(), detail);
    w.View->Connect();
    QVERIFY(probe->Notices.contains(QString::number(int(mkDirectRefresh)) + ":" + w.View->Name()));
    SendLocalMessageEx(mkFilterChange, w.View, "Regions", {});
    QCOMPARE(probe->Notices.last(), QString::number(int(mkFilterChange)) + ":Regions");
    w.Server.Take();
    QVERIFY(w.Tiles->OpenFile("reports/sales "));
    QVERIFY(w.Server.Take().empty());
    QCOMPARE(w.Tiles->Detail(), detail);
    QVERIFY(!w.Tiles->OpenFile("Reports\\Budget"));
    board->findChild<QToolButton*>("ButtonBack")->click();
    QVERIFY(!w.Tiles->Detail());
    QCOMPARE(board->currentIndex(), 0);
    // A click on the painted tile opens it too.
    QWidget* canvas = board->Canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, board->TileRect(*other).center());
    QTRY_COMPARE(w.Tiles->DetailTile(), other);
    QCOMPARE(w.Server.TakeJoined(), QStringList{"GET FILE|FILE=[Studio\\Other]"});
  }

  // Failures: a missing file shows the server's message and opens nothing; an empty file name
  // asks nothing; with NewForm the file opens as a new page of the program.
  void failuresAndNewForm() {
    TWorld w;
    TIntTilesItem* tile = w.Add("Sales");
    TIntTilesItem* empty = w.Add("Empty", "  ");
    w.Server.Fail("GET FILE", "Error: File not found.");
    QVERIFY(!w.Tiles->OpenTile(*tile));
    QVERIFY(!w.Tiles->Detail());
    QCOMPARE(w.Server.Prompt.Messages, QStringList{"Error: File not found."});
    w.Server.Take();
    QVERIFY(!w.Tiles->OpenTile(*empty));
    QVERIFY(w.Server.Take().empty());
    QWidget window;
    auto* host = new THost(widgets::prStudio, &window);
    widgets::TWorksheetView view(*w.Frame, StudioGui(), &window);
    view.Flush();
    w.Frame->SetProperty(*w.Tiles, "NewForm", true);
    view.Flush();
    QVERIFY(!w.Tiles->OpenTile(*tile));
    QCOMPARE(host->Opened, QStringList{"Studio\\Reports\\Sales"});
    QVERIFY(!w.Tiles->Detail());
    QVERIFY(w.Server.Take().empty());
  }

  // The painted board: large tiles in their group's columns, a small one beside; dragging in
  // the designer moves a tile before another as one edit; a file dropped adds a tile.
  void paintedBoardAndMoves() {
    TWorld w;
    w.Frame->SetProperty(*w.Tiles, "Title.Text", "Reports");
    TIntTilesItem* a = w.Add("Sales");
    TIntTilesItem* b = w.Add("Costs");
    TIntTilesItem* c = w.Add("Margin");
    w.Frame->SetProperty(*c, "Size", "tcisSmall");
    w.Frame->SetProperty(*b, "Color", 5349);
    w.Link(a, "Text2Link", client::dkSum, "Amount");
    w.Frame->SetProperty(*a, "SparkLink", w.View->Name() + "=Amount");
    w.View->Connect();
    const TTilesLayout l = w.Tiles->Layout();
    QCOMPARE(l.Tiles.size(), std::size_t(3));
    const QRect ra = l.Tiles[0].second, rb = l.Tiles[1].second, rc = l.Tiles[2].second;
    QCOMPARE(ra.size(), w.Tiles->TileSize(client::tsLarge));
    QVERIFY(rb.top() > ra.top() && rb.left() == ra.left());  // down the group's column
    QVERIFY(!ra.intersects(rb) && !rb.intersects(rc) && !ra.intersects(rc));
    QCOMPARE(rc.size(), w.Tiles->TileSize(client::tsSmall));
    widgets::TWorksheetView view(*w.Frame, StudioGui());
    view.resize(700, 560);
    view.show();
    view.Flush();
    auto* board = view.findChild<TTilesBoard*>("Tiles");
    const QJsonArray shown = board->ShownData()["tiles"].toArray();
    QCOMPARE(shown.size(), qsizetype(3));
    QCOMPARE(shown[0]["texts"].toArray()[1].toString(), QString("160"));
    QCOMPARE(shown[1]["color"].toString(), QString("#e51400"));
    QCOMPARE(shown[0]["rect"].toArray()[2].toInt(), ra.width());
    const QImage shot = board->grab().toImage();
    QVERIFY(shot.save(ShotPath("TilesBoard")));
    QCOMPARE(QColor(shot.pixel(rb.center())).name(), QString("#e51400"));
    // The designer's move: Margin before Sales, one undo step.
    const int steps = w.Frame->UndoCount();
    QVERIFY(w.Tiles->MoveTile(*c, a, 0));
    QCOMPARE(w.Tiles->Items().front(), c);
    QCOMPARE(w.Frame->UndoCount(), steps + 1);
    QVERIFY(!w.Tiles->MoveTile(*c, c, 0));
    // The pressed tile is the board's own; the board's empty room is the designer's.
    auto* own = dynamic_cast<widgets::IOwnPress*>(board->Canvas());
    QVERIFY(own && own->OwnsPress(board->TileRect(*b).center()) && !own->OwnsPress(QPoint(1, 1)));
    // A worksheet file dropped on the board.
    TIntTilesItem* dropped = w.Tiles->DropFile("Studio\\Reports\\Budget");
    QVERIFY(dropped);
    QCOMPARE(dropped->Value("Text1.Value").toString(), QString("Budget"));
    QCOMPARE(dropped->GroupIndex(), 0);
    TDropSource file;
    file.Kind = dkServerFile;
    QVERIFY(w.Tiles->AcceptsDrop(file));
    w.Frame->SetLocked(true);
    QVERIFY(!w.Tiles->AcceptsDrop(file));
  }
};

QTEST_MAIN(TilesTest)
#include "TilesTest.moc"
