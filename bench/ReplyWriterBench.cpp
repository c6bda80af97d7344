// The cost of writing a result table, per value, in both wire formats: the typed record
// writer against the writes the commands made before it (one call through the command per
// value, a branch on the wire format in each, and the text form kept as a line list that the
// HTTP listener joined into its body). Both are measured in the same run; the table at the
// end gives typed / before, which must not exceed 1.
//
//   build/release/bench/zelq_bench_reply_writer
//
// The machines are shared and noisy: by default each benchmark runs nine times, interleaved
// at random with the others, and the table compares the medians.
#include <benchmark/benchmark.h>

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "zelq/core/Command.h"
#include "zelq/runtime/JSONServer.h"

namespace {

using namespace zelq::core;

constexpr int kRecords = 100000;
constexpr int kFields = 4;

// A table like the ones the model lists write: a name, a number, an amount and a flag.
struct TRow {
  std::string Name;
  std::int64_t Number;
  double Amount;
  bool Flag;
};

const std::vector<TRow>& Rows() {
  static const std::vector<TRow> rows = [] {
    std::vector<TRow> r;
    for (int i = 0; i < kRecords; ++i) r.push_back({"Item " + std::to_string(i), i * 7, i * 0.25, i % 3 == 0});
    return r;
  }();
  return rows;
}

// The reply stream's writes as they were before the typed writer, each a call of its own.
class TBeforeStream {
public:
  [[gnu::noinline]] void WriteFields(std::int32_t iCount) {
    FTableStart = static_cast<std::int64_t>(FBytes.size());
    WriteString("Fields");
    WriteInteger(iCount);
  }
  [[gnu::noinline]] void WriteField(std::string_view iName, TFieldKind iKind) {
    WriteString(iName);
    WriteString(FieldKindToTypeName(iKind));
  }
  [[gnu::noinline]] void InitRecords() {
    if (FTableStart < 0) FTableStart = static_cast<std::int64_t>(FBytes.size());
    WriteString("Records");
    FPosition = static_cast<std::int64_t>(FBytes.size());
    WriteInteger(0);
  }
  [[gnu::noinline]] void WriteRecords(std::int32_t iCount) {
    if (FPosition < 0) return;
    std::memcpy(FBytes.data() + FPosition, &iCount, sizeof iCount);
    FPosition = -1;
    FTableStart = -1;
  }
  [[gnu::noinline]] void WriteBoolean(bool iValue) {
    const std::uint8_t b = iValue ? 1 : 0;
    Append(&b, 1);
  }
  [[gnu::noinline]] void WriteDouble(double iValue) { Append(&iValue, 8); }
  [[gnu::noinline]] void WriteInt64(std::int64_t iValue) { Append(&iValue, 8); }
  [[gnu::noinline]] void WriteInteger(std::int32_t iValue) { Append(&iValue, 4); }
  [[gnu::noinline]] void WriteString(std::string_view iValue) {
    WriteInteger(static_cast<std::int32_t>(iValue.size()));
    Append(iValue.data(), iValue.size());
  }
  std::size_t Size() const { return FBytes.size(); }

private:
  [[gnu::noinline]] void Append(const void* iData, std::size_t iSize) {
    const auto* p = static_cast<const std::uint8_t*>(iData);
    FBytes.insert(FBytes.end(), p, p + iSize);
  }
  std::vector<std::uint8_t> FBytes;
  std::int64_t FPosition = -1, FTableStart = -1;
};

// The writes as the command made them before the typed writer, kept here as the yardstick.
class TBeforeWriter {
public:
  explicit TBeforeWriter(TCommandFormat iFormat) : FFormat(iFormat) {}

  [[gnu::noinline]] void WriteFields(std::int32_t iFields) {
    if (FFormat == cfTCP) {
      FStream.WriteFields(iFields);
      return;
    }
    FFieldCount = iFields;
    FFieldIndex = 0;
    FFields.clear();
    FKinds.clear();
    FData.clear();
  }
  [[gnu::noinline]] void WriteField(std::string_view iName, TFieldKind iKind) {
    if (FFormat == cfTCP) {
      FStream.WriteField(iName, iKind);
      return;
    }
    FFields.emplace_back(iName);
    FKinds.emplace_back(FieldKindToTypeName(iKind));
  }
  [[gnu::noinline]] void InitRecords() { FStream.InitRecords(); }
  [[gnu::noinline]] void WriteRecords(std::int32_t iRecords) { FStream.WriteRecords(iRecords); }
  [[gnu::noinline]] void WriteBoolean(bool iValue) {
    if (FFormat == cfTCP)
      FStream.WriteBoolean(iValue);
    else
      AddValueText(BoolToText(iValue));
  }
  [[gnu::noinline]] void WriteDouble(double iValue) {
    if (FFormat == cfTCP)
      FStream.WriteDouble(iValue);
    else
      AddValueText(FloatToText(iValue));
  }
  [[gnu::noinline]] void WriteInt64(std::int64_t iValue) {
    if (FFormat == cfTCP)
      FStream.WriteInt64(iValue);
    else
      AddValueText(std::to_string(iValue));
  }
  [[gnu::noinline]] void WriteString(std::string_view iValue) {
    if (FFormat == cfTCP)
      FStream.WriteString(iValue);
    else
      AddValueText(std::string(iValue));
  }

  // The body the HTTP listener sent: the members as lines, joined with CR LF.
  std::string Body(const std::vector<std::string>& iOutput, const std::vector<std::string>& iStatistic) const {
    const auto text = [](std::string_view s) { return boost::json::serialize(boost::json::string(s)); };
    std::vector<std::vector<std::string>> members;
    const auto lineMember = [&](std::string_view iName, const std::vector<std::string>& iLines) {
      std::vector<std::string> r{text(iName) + ":["};
      for (std::size_t i = 0; i < iLines.size(); ++i)
        r.push_back("  " + text(iLines[i]) + (i + 1 < iLines.size() ? "," : ""));
      r.push_back("  ]");
      members.push_back(std::move(r));
    };
    lineMember("Output", iOutput);
    lineMember("Statistic", iStatistic);
    std::vector<std::string> fields{text("Fields") + ":["};
    for (const auto* list : {&FFields, &FKinds})
      for (const auto& f : *list) fields.push_back("    " + text(f) + ",");
    fields.push_back("  ]");
    members.push_back(std::move(fields));
    std::vector<std::string> data{text("Data") + ":["};
    for (const auto& l : FData) data.push_back("  " + l);
    if (data.back().size() > 2 && data.back().back() == ',') data.back().pop_back();
    data.push_back("  ]");
    members.push_back(std::move(data));
    std::vector<std::string> lines{"{"};
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i + 1 < members.size()) members[i].back() += ",";
      for (auto& l : members[i]) lines.push_back(std::move(l));
    }
    lines.push_back("}");
    std::string body;
    for (const auto& l : lines) {
      body += l;
      body += "\r\n";
    }
    return body;
  }

  std::size_t StreamSize() const { return FStream.Size(); }

private:
  void AddValueText(std::string iText) {
    if (FFieldIndex < 0 || FFieldIndex >= FFieldCount) return;
    const bool last = FFieldIndex == FFieldCount - 1;
    std::string line = "  " + boost::json::serialize(boost::json::string(SanitiseUTF8(iText)));
    if (!last) line += ",";
    if (FFieldIndex == 0) {
      FData.push_back("{");
      FData.push_back("\"Record\":[");
    }
    FData.push_back(std::move(line));
    if (last) {
      FData.push_back("  ]");
      FData.push_back("},");
    }
    FFieldIndex = last ? 0 : FFieldIndex + 1;
  }

  TCommandFormat FFormat;
  TBeforeStream FStream;
  std::int32_t FFieldCount = 0;
  std::int32_t FFieldIndex = -1;
  std::vector<std::string> FFields, FKinds, FData;
};

void BM_Before(benchmark::State& ioState, TCommandFormat iFormat) {
  const auto& rows = Rows();
  for (auto _ : ioState) {
    TBeforeWriter w(iFormat);
    w.WriteFields(kFields);
    w.WriteField("Name", fkString);
    w.WriteField("Number", fkInt64);
    w.WriteField("Amount", fkDouble);
    w.WriteField("Flag", fkBoolean);
    w.InitRecords();
    std::int32_t count = 0;
    for (const auto& r : rows) {
      w.WriteString(r.Name);
      w.WriteInt64(r.Number);
      w.WriteDouble(r.Amount);
      w.WriteBoolean(r.Flag);
      ++count;
    }
    w.WriteRecords(count);
    if (iFormat == cfJSON) {
      std::string body = w.Body({"OK"}, {"Records=" + std::to_string(count)});
      benchmark::DoNotOptimize(body.data());
    } else {
      benchmark::DoNotOptimize(w.StreamSize());
    }
  }
  ioState.SetItemsProcessed(ioState.iterations() * kRecords * kFields);
}

constexpr TReplySchema kSchema({{"Name", fkString}, {"Number", fkInt64}, {"Amount", fkDouble}, {"Flag", fkBoolean}});

void BM_Typed(benchmark::State& ioState, TCommandFormat iFormat) {
  const auto& rows = Rows();
  for (auto _ : ioState) {
    TCommand c(iFormat);
    {
      auto records = c.Records(kSchema);
      for (const auto& r : rows) records.Add(r.Name, r.Number, r.Amount, r.Flag);
    }
    c.Output().OK();
    if (iFormat == cfJSON) {
      std::string body = zelq::runtime::JSONReplyText(c);
      benchmark::DoNotOptimize(body.data());
    } else {
      benchmark::DoNotOptimize(c.Stream().Size());
    }
  }
  ioState.SetItemsProcessed(ioState.iterations() * kRecords * kFields);
}

// Keeps the median time of every benchmark, for the ratio table.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& iRuns) override {
    ConsoleReporter::ReportRuns(iRuns);
    for (const auto& r : iRuns) {
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
      auto& [total, count] = FTimes[r.run_name.function_name];
      const double ns = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
      total += ns / static_cast<double>(kRecords * kFields);
      ++count;
    }
  }
  void PrintTable() const {
    std::printf("\n| format | before ns/value | typed ns/value | typed / before |\n|---|---|---|---|\n");
    for (const char* format : {"TCP", "HTTP"}) {
      const double before = Mean("Before/" + std::string(format)), typed = Mean("Typed/" + std::string(format));
      std::printf("| %s | %.2f | %.2f | %.2f |\n", format, before, typed, before > 0 ? typed / before : 0.0);
    }
  }

private:
  double Mean(const std::string& iName) const {
    const auto it = FTimes.find(iName);
    return it == FTimes.end() || it->second.second == 0 ? 0 : it->second.first / it->second.second;
  }
  std::map<std::string, std::pair<double, int>> FTimes;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Before/TCP", BM_Before, cfTCP)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Typed/TCP", BM_Typed, cfTCP)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Before/HTTP", BM_Before, cfJSON)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Typed/HTTP", BM_Typed, cfJSON)->Unit(benchmark::kMillisecond);
  std::vector<char*> args{argv[0]};
  std::string repetitions = "--benchmark_repetitions=9", interleave = "--benchmark_enable_random_interleaving=true",
              aggregates = "--benchmark_report_aggregates_only=true";
  for (auto* flag : {&repetitions, &interleave, &aggregates}) args.push_back(flag->data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);  // given flags come later and win
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}
