#include "zelq/client/SchedulerLines.h"

#include "zelq/client/TextHelpers.h"

namespace zelq::client {

TSchedulerRequest SchedulerRequestLines(const TSchedulerHead& iHead, const std::vector<TBinding>& iFields) {
  TRecordsHead head;
  head.Table = iHead.Table;
  head.Subtable = iHead.Subtable;
  head.MaxRecords = SchedulerMaxRecords(iHead.MaxRecords);
  head.GroupsToFilters = iHead.GroupsToFilters;
  head.Threads = iHead.Threads;
  head.SendNulls = false;
  TSchedulerRequest r{ConsolidateRecordsHead(head), {}};
  int sent = 0;
  for (const TBinding& b : iFields) {
    std::string line;
    if (b.Kind == fkString)
      // Texts are one record's own: the maximum of one value is that value.
      line = "MAX=[" + b.Field + "].[" + b.Caption + "].[" + DivisionToText(b.Division) + "]";
    else
      line = BindingLine(b);
    if (line.empty()) {
      r.Fields.push_back(-1);
      continue;
    }
    r.Lines.push_back(std::move(line));
    r.Fields.push_back(sent++);
  }
  return r;
}

const std::vector<std::string>& SchedulerRoleNames() {
  static const std::vector<std::string> names{"Start", "Finish", "Caption", "Location", "Text", "Color", "Resource"};
  return names;
}

std::string* SchedulerRole(TSchedulerRoles& r, std::string_view iName) {
  std::string* const roles[] = {&r.Start, &r.Finish, &r.Caption, &r.Location, &r.Text, &r.Color, &r.Resource};
  const auto& names = SchedulerRoleNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameTextNoTrim(names[i], iName)) return roles[i];
  return nullptr;
}

bool SchedulerRoleFields(const TSchedulerRoles& iRoles, const std::vector<TBinding>& iFields,
                         const std::vector<int>& iReplyFields, TSchedulerRoleFields& oFields) {
  const auto find = [&](const std::string& iCaption) {
    if (iCaption.empty()) return -1;
    for (std::size_t i = 0; i < iFields.size(); ++i)
      if (SameTextNoTrim(iFields[i].Caption, iCaption)) return i < iReplyFields.size() ? iReplyFields[i] : -1;
    return -1;
  };
  oFields = {find(iRoles.Start), find(iRoles.Finish), find(iRoles.Caption), find(iRoles.Location),
             find(iRoles.Text),  find(iRoles.Color),  find(iRoles.Resource)};
  return oFields.Start >= 0 && oFields.Finish >= 0;
}

bool ChangeSchedulerField(TSchedulerRoles& ioRoles, std::string_view iOld, std::string_view iNew) {
  bool changed = false;
  for (const std::string& name : SchedulerRoleNames()) {
    std::string& role = *SchedulerRole(ioRoles, name);
    if (!role.empty() && SameTextNoTrim(role, iOld) && role != iNew) {
      role = std::string(iNew);
      changed = true;
    }
  }
  return changed;
}

std::string SchedulerFieldSection(std::string_view iName, std::string_view iTable, std::string_view iUID) {
  return "Scheduler_" + std::string(iName) + "_" + std::string(iTable) + "_Field_" + std::string(iUID);
}

}  // namespace zelq::client
