// The studio's tile board after a refresh: 200 tiles, each with five direct links (its colour
// and its four text lines) to one data component of 500 records, take their values from one
// mkDirectRefresh of that component. The yardstick is the same 1,000 direct values asked of
// the component straight, in the same run; the board's update is measured against it and
// against its target of 50 ms.
// Run on the release build:  zelq_bench_tiles [tiles]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchTiming.h"
#include "Tiles/Tiles.h"
#include "zelq/client/DirectValue.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Messenger.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using bench::Best;

namespace {

// A data component of the worksheet answering direct values from a result in memory, as a
// table view does from its last reply.
class TSource : public TComponent, public IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource)
public:
  using TComponent::TComponent;
  client::TCommandTable Table;
  client::TValue DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override {
    std::vector<std::string> lines;
    for (const QString& f : iFilters) lines.push_back(f.toStdString());
    return client::DirectTableValue(&Table, iKind, iField.toStdString(), lines, iUseName);
  }
  client::TValue DirectRecord(const QString&, int) const override { return {}; }
  client::TValue DirectRecordCount() const override { return client::TValue(Table.RecordCount()); }
  QStringList DirectFields(const QStringList&) const override { return {"Region", "Amount"}; }
  QString DirectTable() const override { return "Sales"; }
  void OpenDirect(TDirectTarget, const QString&, int, int) override {}
};

const TComponentClass& SourceClass() {
  static const TComponentClass c{"TIntBenchSource", "Source", "", {}, nullptr};
  return c;
}

struct TLinkRow {
  const char* Path;
  client::TDirectKind Kind;
  const char* Filter;
};
constexpr TLinkRow kLinks[] = {{"ColorLink", client::dkSum, ""},
                               {"Text1Link", client::dkValue, "Region=R17"},
                               {"Text2Link", client::dkSum, ""},
                               {"Text3Link", client::dkCount, ""},
                               {"Text4Link", client::dkSum, "Region=R250"}};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::printf("Tiles, %d tiles x 5 links over 500 records; machine load (1 min) %.1f at start\n\n", count,
              bench::MachineLoad());
  std::unique_ptr<TFrame> frame = studio::NewStudioFrame();
  auto* source = new TSource(SourceClass(), frame.get());
  source->SetName("Source");
  source->Table.AddField({"Region", client::ftString});
  source->Table.AddField({"Amount", client::ftDouble});
  for (int r = 0; r < 500; ++r)
    source->Table.AddRecord({client::TValue("R" + std::to_string(r)), client::TValue(double(r % 97) * 10.5)});
  auto* tiles = qobject_cast<studio::TIntTiles*>(frame->CreateComponent("TIntTiles", *frame, "Tiles"));
  TRecordingDesignHost host;
  tiles->Init(host);
  for (int i = 0; i < count; ++i) {
    studio::TIntTilesItem* tile = tiles->AddItem("Tile", "Studio\\Sales");
    for (const TLinkRow& l : kLinks) {
      TIntDirectLink link;
      link.Name = "Source";
      link.Kind = l.Kind;
      link.Field = "Amount";
      if (*l.Filter) link.Filters = {l.Filter};
      link.UseName = true;
      link.Write(TInspectorTarget(tile), l.Path);
    }
    frame->SetProperty(*tile, "GreaterValue", 1000.0);
    frame->SetProperty(*tile, "GreaterColor", 5349);
  }
  const QStringList classes = studio::StudioDirectClasses();
  // The floor: every value asked of the component straight.
  const double floor = Best(7, [&] {
    for (int i = 0; i < count; ++i)
      for (const TLinkRow& l : kLinks)
        source->DirectValue(l.Kind, "Amount", *l.Filter ? QStringList{l.Filter} : QStringList(), true);
  });
  const double update = Best(7, [&] { SendLocalMessageEx(mkDirectRefresh, source, "Source", classes); });
  // Every tile shows the values.
  const auto tilesNow = tiles->Items();
  const QString total = DirectValueText(source->DirectValue(client::dkSum, "Amount", {}, true), "#,##0");
  const bool shown =
      !tilesNow.empty() && tilesNow.back()->ShownText(2) == total && tilesNow.back()->ShownColor() == 5349;
  std::printf("| figure | value | target | ratio | |\n|---|---|---|---|---|\n");
  std::printf("| %d direct values asked straight (floor) | %.3f ms | | 1.000 | |\n", count * 5, floor);
  std::printf("| %d tiles updated by one mkDirectRefresh | %.3f ms | <= 50 ms | %.2f x floor, %.3f of target | %s |\n",
              count, update, update / std::max(floor, 1e-6), update / 50.0,
              update <= 50.0 && shown ? "met" : (shown ? "missed" : "wrong values"));
  if (!shown)
    std::printf("the last tile shows '%s'\n", tilesNow.empty() ? "" : qPrintable(tilesNow.back()->ShownText(2)));
  return shown ? 0 : 1;
}

#include "TilesBench.moc"
