#pragma once
// The scheduler's events as an export table: a head row, then a row an event in start order —
// "Event N", start and finish as "YYYY-MM-DD HH:NN:SS", caption, location, text and resource.
// Reads the schedule it is given without a copy; it must outlive the source.
#include "zelq/data/Export.h"
#include "zelq/schedule/Schedule.h"

namespace zelq::scheduler {

class TSchedulerExportSource : public data::IExportSource {
public:
  explicit TSchedulerExportSource(const schedule::TSchedule& iSchedule) : FSchedule(iSchedule) {}
  int ColumnCount() const override { return 7; }
  std::string Header(int iColumn) const override;
  bool IsNumber(int) const override { return false; }
  int RowCount() const override { return int(FSchedule.Events().size()); }
  data::TExportRowKind RowKind(int) const override { return data::erData; }
  int RowLevel(int) const override { return 1; }
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override;
  bool Number(int, int, double&) const override { return false; }

private:
  const schedule::TSchedule& FSchedule;
};

}  // namespace zelq::scheduler
