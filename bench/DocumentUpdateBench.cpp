// The documents taking their values again from a data component of 10,000 records: the format
// text's UpdateFields over 400 fields (a document holding each of them), and the flow chart's
// UpdateItems over 2,000 boxes of which 400 are bound (its view rebuilt as the repaint asks),
// each beside the same DirectValue calls made alone in the same run. The data component answers
// as the data views do, through DirectTableValue on its result table. Prints a table; release
// build:  zelq_bench_document_updates [runs]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "FlowChart/FlowChart.h"
#include "RichText/RichText.h"
#include "zelq/client/DirectValue.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using bench::Best;

namespace {

// The table lines and headings printed below spell these counts out as text, so a change here
// needs the same change there. The boxes should stay a whole multiple of the fields, because the
// step between bound boxes is their quotient.
constexpr int kRecords = 10000, kRegions = 100, kFields = 400, kBoxes = 2000;

// The interface is declared to Qt's meta-object system, so code holding only a QObject can reach
// it by qobject_cast. Q_OBJECT in a .cpp file is why the .moc is included at the end.
class TBenchSource : public model::TComponent, public model::IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource)
public:
  // Record r falls in region r % 100, so each region has 100 records. Region 7 takes records 7,
  // 107, 207 and so on; its amounts are 3.5, 53.5 up to 453.5, ten times over, which sum to
  // 22,850.
  TBenchSource(const model::TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {
    Table.AddField({"Region", client::ftString});
    Table.AddField({"Amount", client::ftDouble});
    for (int r = 0; r < kRecords; ++r)
      Table.AddRecord({client::TValue("R" + std::to_string(r % kRegions) + "=Region " + std::to_string(r % kRegions)),
                       client::TValue(double(r % 1000) * 0.5)});
  }
  client::TCommandTable Table;
  // The filters are converted to std::string on each call. That cost lies in the documents' times
  // as well as in the floor's, so it does not distort the ratio.
  client::TValue DirectValue(model::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override {
    std::vector<std::string> filters;
    for (const QString& f : iFilters) filters.push_back(f.toStdString());
    return client::DirectTableValue(&Table, iKind, iField.trimmed().toStdString(), filters, iUseName);
  }
  client::TValue DirectRecord(const QString&, int) const override { return {}; }
  client::TValue DirectRecordCount() const override { return double(kRecords); }
  QStringList DirectFields(const QStringList&) const override { return {"Region", "Amount"}; }
  QString DirectTable() const override { return "Sales"; }
  void OpenDirect(model::TDirectTarget, const QString&, int, int) override {}
};

// A function static, built on the first call and kept until the program ends, so the reference
// handed to the component stays valid.
const model::TComponentClass& SourceClass() {
  static const model::TComponentClass c{"TIntTable", "Table", "ioData", {}, nullptr};
  return c;
}

// Field i's kind and filter: sums and values over the regions in turn.
client::TDirectKind KindOf(int i) { return i % 2 ? client::dkSum : client::dkValue; }
// With 400 fields each region comes round four times. The bound boxes pass multiples of 5 and so
// use only regions 0, 5, 10 up to 95.
QStringList FiltersOf(int i) { return {QString("Region=Region %1").arg(i % kRegions)}; }

struct TRow {
  const char* Figure;
  double Own, Floor;
};

}  // namespace

int main(int argc, char** argv) {
  // Set before the QApplication is constructed, since its constructor picks the platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // atoi gives 0 for text that is no number, which the lower bound turns into one run.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  std::printf("Documents over a data component of 10,000 records; machine load (1 min) %.1f at start\n\n",
              bench::MachineLoad());
  std::unique_ptr<model::TFrame> frame = NewStudioFrame();
  auto* source = new TBenchSource(SourceClass(), frame.get());
  // The fields' ObjectName and the bound boxes' Name below refer to the source by this name.
  source->setObjectName("Table1");
  // Volatile, so the compiler can't drop the calls whose results nobody reads.
  volatile double sink = 0;
  // The calls themselves, as both documents make them.
  const auto directCalls = [&](int iCount, int iStep) {
    for (int i = 0; i < iCount; i += iStep)
      sink = source->DirectValue(KindOf(i), "Amount", FiltersOf(i), false).AsDouble();
  };

  auto* rich = qobject_cast<TIntRichEdit*>(frame->CreateComponent("TIntRichEdit", *frame));
  rich->setObjectName("RichEdit1");
  QVariantList fields;
  QString rtf = "{\\rtf1 ";
  for (int i = 0; i < kFields; ++i) {
    const QString name = QString("Field%1").arg(i + 1);
    // The kind is written as a name here but must follow KindOf, odd i being the sum; otherwise
    // the floor would time different calls from the document's.
    fields.append(QVariantMap{{"Name", name},
                              {"ObjectName", "Table1"},
                              {"Kind", i % 2 ? "dkSum" : "dkValue"},
                              {"Field", "Amount"},
                              {"Format", "#,##0.00"},
                              {"Filters", FiltersOf(i)}});
    rtf += QString("Line %1: {\\field{\\*\\fldinst DOCVARIABLE %2}{\\fldrslt 0}}\\par ").arg(i + 1).arg(name);
  }
  rtf += "}";
  rich->SetValue("Text", rtf);
  rich->SetValue("Fields", fields);
  const double fieldsMs = Best(runs, [&] { rich->UpdateFields(); });
  const double fieldCallsMs = Best(runs, [&] { directCalls(kFields, 1); });

  auto* chart = qobject_cast<TIntFlowChart*>(frame->CreateComponent("TIntFlowChart", *frame));
  chart->setObjectName("FlowChart1");
  flow::TFlowDiagram d;
  constexpr int kBoundEvery = kBoxes / kFields;
  for (int i = 0; i < kBoxes; ++i) {
    flow::TFlowBox b;
    b.Rect = QRect(24 + (i % 40) * 168, 24 + (i / 40) * 96, 120, 48);
    b.Caption = QString("Step %1").arg(i + 1);
    // Kind and filter come from the box's index, not from a count of bound boxes, so stepping by 5
    // from 0 to 1,995 in directCalls repeats exactly these 400 calls.
    if (i % kBoundEvery == 0) {
      b.Name = "Table1";
      b.Kind = KindOf(i);
      b.Field = "Amount";
      b.Filters = FiltersOf(i);
      b.Format = "#,##0";
    }
    d.Boxes.push_back(b);
  }
  chart->SetDiagram(d);
  // Declared after the frame that the chart was created in, so the view is destroyed first and
  // doesn't outlive the chart it refers to.
  TFlowChartView view(*chart, nullptr);
  view.resize(1600, 900);
  const double itemsMs = Best(runs, [&] { chart->UpdateItems(); });
  const double itemCallsMs = Best(runs, [&] { directCalls(kBoxes, kBoundEvery); });

  const TRow rows[] = {{"UpdateFields, 400 fields", fieldsMs, fieldCallsMs},
                       {"UpdateItems, 2,000 boxes, 400 bound", itemsMs, itemCallsMs}};
  std::printf("| figure | own | its DirectValue calls | ratio | target | |\n|---|---|---|---|---|---|\n");
  for (const TRow& r : rows)
    std::printf("| %s | %.2f ms | %.2f ms | %.3f | ≤ 1.3 | %s |\n", r.Figure, r.Own, r.Floor, r.Own / r.Floor,
                r.Own <= 1.3 * r.Floor ? "pass" : "MISS");
  return 0;
}

#include "DocumentUpdateBench.moc"
