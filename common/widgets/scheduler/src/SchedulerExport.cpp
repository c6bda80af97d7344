/*
 * Turns a row and a column number into the text of one cell, read from the schedule at the time of
 * the call.
 */
#include "zelq/scheduler/SchedulerExport.h"

#include "zelq/base/DayNumber.h"

namespace zelq::scheduler {

std::string TSchedulerExportSource::Header(int iColumn) const {
  static const char* const kHeads[] = {"Event", "Start", "Finish", "Caption", "Location", "Text", "Resource"};
  return iColumn >= 0 && iColumn < 7 ? kHeads[iColumn] : "";
}

// Columns 0 to 2 are built in iScratch, so their text lasts only until the scratch changes. iRow
// is not checked and must be below RowCount.
std::string_view TSchedulerExportSource::Text(int iRow, int iColumn, std::string& iScratch) const {
  const schedule::TScheduleEvent& e = FSchedule.Events()[std::size_t(iRow)];
  switch (iColumn) {
    case 0: return iScratch = "Event " + std::to_string(iRow + 1);
    case 1: return iScratch = base::DateToText(e.Start) + " " + base::TimeToText(e.Start);
    case 2: return iScratch = base::DateToText(e.Finish) + " " + base::TimeToText(e.Finish);
    case 3: return e.Caption;
    case 4: return e.Location;
    case 5: return e.Text;
    case 6: return e.Resource >= 0 ? std::string_view(FSchedule.Resources()[std::size_t(e.Resource)].Name) : "";
  }
  return {};
}

}  // namespace zelq::scheduler
