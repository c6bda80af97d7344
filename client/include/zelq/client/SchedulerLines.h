#pragma once
// What the scheduler sends and keeps, without Qt: its CONSOLIDATE RECORDS lines (no NULLS line)
// up to the visual formula and filter lines, which reply field plays which event role, the
// roles following a renamed field and the per-user settings' sections. Pure functions of their
// arguments; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/DataLines.h"

namespace zelq::client {

inline constexpr const char* kSchedulerNoTable = "No table.";
inline constexpr const char* kSchedulerStartFinishWrong = "Start/finish wrong.";

struct TSchedulerHead {
  std::string Table, Subtable;  // trimmed by the caller, as they are stored
  int MaxRecords = 100000;
  bool GroupsToFilters = false, Threads = true;
};

struct TSchedulerRequest {
  TLines Lines;
  // Per field item: its field in the reply (its place among the sent items), -1 when unsent.
  std::vector<int> Fields;
};

// The record limit as stored: never below 0.
inline int SchedulerMaxRecords(int iValue) { return iValue < 0 ? 0 : iValue; }

// CONSOLIDATE RECORDS, TABLE, SUBTABLE (when not empty), MAXRECORDS, GROUPSTOFILTERS, THREADS,
// then a line per field item: a dimension with its item format, a number aggregated or grouped,
// a text as its MAX, a calculated field with its division. An item of no kind sends nothing.
TSchedulerRequest SchedulerRequestLines(const TSchedulerHead& iHead, const std::vector<TBinding>& iFields);

// The seven roles, each the caption of a field item (empty: not mapped).
struct TSchedulerRoles {
  std::string Start, Finish, Caption, Location, Text, Color, Resource;
  bool operator==(const TSchedulerRoles&) const = default;
};
// The role names in their published order ("Start" … "Resource") and the role they name.
const std::vector<std::string>& SchedulerRoleNames();
std::string* SchedulerRole(TSchedulerRoles& iRoles, std::string_view iName);

// Reply field indexes of the roles, -1 where none: a role takes the field of the first item
// whose caption equals it, letters compared without case.
struct TSchedulerRoleFields {
  int Start = -1, Finish = -1, Caption = -1, Location = -1, Text = -1, Color = -1, Resource = -1;
};
// False (kSchedulerStartFinishWrong) when start or finish has no field.
bool SchedulerRoleFields(const TSchedulerRoles& iRoles, const std::vector<TBinding>& iFields,
                         const std::vector<int>& iReplyFields, TSchedulerRoleFields& oFields);

// A field item renamed from iOld to iNew: every role naming iOld, letters compared without case
// as roles are matched, names iNew. True when one changed.
bool ChangeSchedulerField(TSchedulerRoles& ioRoles, std::string_view iOld, std::string_view iNew);

// "Scheduler_" name "_" table "_Field_" uid; its keys are "Field" and "FieldCaption".
std::string SchedulerFieldSection(std::string_view iName, std::string_view iTable, std::string_view iUID);

}  // namespace zelq::client
