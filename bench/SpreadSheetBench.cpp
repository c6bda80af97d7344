// The spreadsheet's bound range: a template row of a record number and 8 XRECORD columns over a
// table of 10,000 records, opened to all of them and recalculated by one refresh notice, beside
// the same range whose template row holds values (and, for scale, the 10,000 × 9 values written
// straight into a workbook). Every figure is printed with its
// target and whether it is met.
// Run on the release build:  zelq_bench_spreadsheet [runs]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchTiming.h"
#include "SpreadSheet/SpreadSheet.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using bench::Best;

namespace {

constexpr int kRecords = 10000;
constexpr int kFields = 8;

// A table view's answers from a result of kRecords records of kFields number fields.
class TRecordSource : public TComponent, public IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource)
public:
  using TComponent::TComponent;
  client::TValue DirectValue(TDirectKind, const QString&, const QStringList&, bool) const override { return {}; }
  client::TValue DirectRecord(const QString& iField, int iRecord) const override {
    if (iRecord < 0 || iRecord >= kRecords) return std::string("#InvalidNumber: ") + std::to_string(iRecord + 1);
    return double(iRecord) * 10 + iField.back().digitValue();
  }
  client::TValue DirectRecordCount() const override { return std::int32_t(kRecords); }
  QStringList DirectFields(const QStringList&) const override { return {}; }
  QString DirectTable() const override { return {}; }
  void OpenDirect(TDirectTarget, const QString&, int, int) override {}
};

const TComponentClass& ViewClass() {
  static const TComponentClass c{"TIntTableView", "Table View", "ioData", {}, nullptr};
  return c;
}

struct TRow {
  const char* Figure;
  const char* Target;
  double Value, Limit;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::unique_ptr<TFrame> frame = NewStudioFrame();
  auto* view = new TRecordSource(ViewClass(), frame.get());
  view->setObjectName("View");
  auto* sheet = qobject_cast<TIntSpreadSheet*>(frame->CreateComponent("TIntSpreadSheet", *frame, "Sheet"));
  sheet::TWorkbook& book = sheet->Book();
  book.SetInput(0, 0, 0, "1");
  for (int f = 1; f <= kFields; ++f) book.SetInput(0, 0, f, "=XRECORD(\"View\";\"Field" + std::to_string(f) + "\";A1)");
  book.AddName("Rows", "=Sheet1!$A$1:$I$1");
  sheet->AddDataset("Rows", "View");

  TMessenger notice;
  notice.Kind = mkDirectRefresh;
  notice.Parameter1 = "View";
  // Every run closes the range grown by the one before and opens it again.
  const double bound = Best(runs, [&] { sheet->Messenger(notice); });
  // Its parts, once: the range closed, opened, the cache emptied, the formulas evaluated.
  const auto part = [](auto&& iWork) {
    const auto start = bench::Clock::now();
    iWork();
    return bench::Ms(start);
  };
  const double closing = part([&] { sheet->CloseDataset("Rows"); });
  // Opened as a refresh opens it: without recalculating, which the next part measures.
  const double opening = part([&] {
    book.AutoCalc = false;
    sheet->OpenDataset("Rows", kRecords);
    book.AutoCalc = true;
  });
  const double clearing = part([&] { sheet->Cache().Clear("View"); });
  const double evaluating = part([&] { book.RecalculateAll(); });
  const double commenting = part([&] { sheet->UpdateComments(); });
  const sheet::TName* rows = book.FindName("Rows");
  const std::string reference = book.NameReference(*rows);
  const bool right = reference == "='Sheet1'!$A$1:$I$10000" &&
                     book.Value(0, kRecords - 1, kFields) == sheet::TValue(double(kRecords - 1) * 10 + kFields);

  // The same range with values in its template row: what opening costs without the functions.
  auto* plainSheet = qobject_cast<TIntSpreadSheet*>(frame->CreateComponent("TIntSpreadSheet", *frame, "Plain"));
  sheet::TWorkbook& plainBook = plainSheet->Book();
  for (int f = 0; f <= kFields; ++f) plainBook.SetValue(0, 0, f, sheet::TValue(double(f)));
  plainBook.AddName("Rows", "=Sheet1!$A$1:$I$1");
  plainSheet->AddDataset("Rows", "View");
  const double boundValues = Best(runs, [&] { plainSheet->Messenger(notice); });

  const double values = Best(runs, [&] {
    sheet::TWorkbook plain;
    plain.AddSheet("Sheet1");
    plain.AutoCalc = false;
    for (int r = 0; r < kRecords; ++r) {
      plain.SetValue(0, r, 0, sheet::TValue(double(r + 1)));
      for (int f = 1; f <= kFields; ++f) plain.SetValue(0, r, f, sheet::TValue(double(r) * 10 + f));
    }
    plain.RecalculateAll();
  });

  const std::vector<TRow> figures = {
      {"bound range of 8 XRECORD columns opened to 10,000 records, recalculated", "<= 500 ms", bound, 500},
      {"the same against the range of values opened to 10,000 records", "<= 3 x", bound / boundValues, 3},
  };
  std::printf("runs %d, load %.2f, range %s, last cell %s\n", runs, bench::MachineLoad(), reference.c_str(),
              right ? "right" : "WRONG");
  std::printf("parts: close %.1f ms, open %.1f ms, cache cleared %.1f ms, recalculation %.1f ms, comments %.1f ms\n",
              closing, opening, clearing, evaluating, commenting);
  std::printf("range of values: %.3f ms; 10,000 x 9 values written into a workbook: %.3f ms\n", boundValues, values);
  std::printf("| figure | value | target | ratio to target | |\n|---|---|---|---|---|\n");
  for (const TRow& r : figures)
    std::printf("| %s | %.3f | %s | %.3f | %s |\n", r.Figure, r.Value, r.Target, r.Value / r.Limit,
                r.Value <= r.Limit ? "pass" : "MISS");
  return right ? 0 : 1;
}

#include "SpreadSheetBench.moc"
