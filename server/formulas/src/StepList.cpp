/*
 * Keeps the ordered steps of one calculation, answers the commands on them and stores them in
 * files. A command enters through TStepList, which finds the step and hands over to the TStep
 * method of the same purpose. Each step refers to its table by name, so the table is looked up
 * again when filters or visual are set. RunLines turns the stored settings into the text lines of
 * a run. The order of the steps lies in their Sort values, not in their place in the list, and
 * MoveStep relies on these running from 1 without gaps.
 */
#include "zelq/formulas/StepList.h"

#include <algorithm>

#include "NamedList.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/core/MemberCommands.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/dimensions/Tree.h"
#include "zelq/formulas/CalculationList.h"
#include "zelq/formulas/TableVisual.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"

namespace zelq::formulas {

using core::TCommand;
using core::TIdentifier;
using core::TIdentifierArray;
using dimensions::TDimension;

namespace {

using core::Fail;

// The columns must stay in the order in which WriteStepValues adds its values; ShowStep and
// ShowSteps share both.
constexpr auto kStepFields =
    core::TReplySchema({{"Number", core::fkInteger}, {"Step", core::fkString}}) + core::kCaptionFields +
    core::TReplySchema({{"Table", core::fkString}, {"CreateRecords", core::fkBoolean}, {"Sort", core::fkInteger}});

// The step's table by its stored name ("Invalid table." when it is gone).
tables::TTable* StepTable(TCommand& iCommand, const TStep& iStep) {
  // The error is already reported when this returns null, so callers just return.
  tables::TTableList* list = tables::TableListOf(iStep.Database());
  tables::TTable* table = list ? list->Find(iStep.Table()) : nullptr;
  if (!table) Fail(iCommand, errors::kInvalidTable, "Table", iStep.Table());
  return table;
}

}  // namespace

// ---- one step ----

core::TDatabase& TStep::Database() const { return FCalculation.Database(); }

// Takes over what the step does, but not its name, captions or Sort. AssignSteps and CopyStep deal
// with those separately.
void TStep::Assign(const TStep& iStep) {
  FTable = iStep.FTable;
  FCreateRecords = iStep.FCreateRecords;
  FFilters = iStep.FFilters;
  FVisual = iStep.FVisual;
}

// Replaces all filters of the step by those in the command. They are collected in a local list and
// moved into FFilters only after the last check, so a command that fails halfway leaves the old
// filters in place. A command without DIMENSION and FILTER arguments empties the list.
void TStep::SetStepFilters(TCommand& iCommand) {
  tables::TTable* table = StepTable(iCommand, *this);
  if (!table) return;
  dimensions::TDimensionList& dimensionList = tables::DimensionListOf(Database());
  const std::vector<TDimension*> stored = table->Dimensions();
  TStepFilterList filters;
  std::vector<const TDimension*> touched;
  // Keeps each dimension once, however many filters name it, for the checks after the loop.
  auto touch = [&](const TDimension* d) {
    if (std::find(touched.begin(), touched.end(), d) == touched.end()) touched.push_back(d);
  };
  for (const core::TArgument& argument : core::TArguments(iCommand)) {
    const std::string_view name = argument.Name, value = argument.Value;
    if (name == "DIMENSION") {
      core::TStringArray names;
      core::ParseCommaList(value, names);
      for (const std::string& n : names) {
        const TDimension* d = dimensionList.FindDimension(n);
        if (!d) return (void)Fail(iCommand, errors::kNotFound, "Dimension", n);
        // A negative index means that the table does not have the dimension. Dimensions that come
        // in through FILTER get the same test after the loop.
        if (tables::FindDimensionAndDateTime(stored, d) < 0)
          return (void)Fail(iCommand, errors::kDimensionNotInTable, "Dimension", n);
        // This kind carries no item. It is a placeholder that RunLines replaces by the
        // calculation's own filters on the same dimension.
        filters.InsertFilter({"Dimension", d->Name(), "", "", d->Caption(0)});
        touch(d);
      }
    } else if (name == "FILTER") {
      core::TParseArray parts;
      core::ParseDotCommaList(value, parts);
      for (const core::TStringArray& part : parts) {
        // The number of parts decides the kind: two parts name a dimension and an item, three a
        // dimension, a tree and a sum in it. Any other number is an error.
        if (part.size() == 2) {
          dimensions::TItem* item = nullptr;
          if (!dimensionList.ParseItem(iCommand, part, item)) return;
          filters.InsertFilter({"Item", item->Dimension()->Name(), item->Name(), "", item->Caption(0)});
          touch(item->Dimension());
        } else if (part.size() == 3) {
          dimensions::TTreeSum* sum = nullptr;
          if (!dimensionList.ParseTreeSum(iCommand, part, sum)) return;
          const TDimension* d = sum->Tree()->Dimension();
          // Parameter1 is the dimension in every kind, which RunLines needs for matching;
          // Parameter2 and Parameter3 depend on the kind.
          filters.InsertFilter({"Tree", d->Name(), sum->Tree()->Name(), sum->Name(), sum->Caption(0)});
          touch(d);
        } else {
          return (void)Fail(iCommand, errors::kInvalidItem);
        }
      }
    }
  }
  // The first date and the first time dimension met so far; a second one of the same sort is
  // refused.
  const TDimension* date = nullptr;
  const TDimension* time = nullptr;
  for (const TDimension* d : touched) {
    if (tables::FindDimensionAndDateTime(stored, d) < 0)
      return (void)Fail(iCommand, errors::kDimensionNotInTable, "Dimension", d->Name());
    // Runs the same test twice for each dimension, once with the date slot and once with the time
    // slot. With two date dimensions A and B, A fills the slot and B raises the error with the
    // text "A, B".
    for (auto [main, first, error] : {std::tuple{d->IsDateMain(), &date, errors::kMoreThanOneDateDimension},
                                      std::tuple{d->IsTimeMain(), &time, errors::kMoreThanOneTimeDimension}}) {
      if (!main) continue;
      if (!*first)
        *first = d;
      else if (*first != d)
        return (void)Fail(iCommand, error, "Dimension", (*first)->Name() + ", " + d->Name());
    }
  }
  // From here on nothing can be refused any more, so the old filters may go.
  FFilters = std::move(filters);
  iCommand.Output().OK();
}

// The captions shown are those stored when the filters were set; they are not looked up again.
void TStep::ShowStepFilters(TCommand& iCommand) const {
  try {
    static constexpr auto kFields = core::TReplySchema({{"Kind", core::fkString},
                                                        {"Param1", core::fkString},
                                                        {"Param2", core::fkString},
                                                        {"Param3", core::fkString},
                                                        {"Caption", core::fkString}});
    auto records = iCommand.Records(kFields, core::rsNoStatistic);
    for (const TStepFilter& f : FFilters.List())
      records.Add(f.Kind, f.Parameter1, f.Parameter2, f.Parameter3, f.Caption);
    records.Finish();
    // The records were opened with rsNoStatistic, so the count is written by hand.
    iCommand.Statistic().Value("Records", FFilters.Count());
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueStepShowStepFilters);
  }
}

// The text is parsed against the step's table, and FVisual changes only when the whole text was
// accepted. Exceptions are left to OnStep of the list.
void TStep::SetStepVisual(TCommand& iCommand) {
  tables::TTable* table = StepTable(iCommand, *this);
  if (!table) return;
  std::vector<std::string> text;
  if (!ParseTableVisualText(iCommand, *table, text)) return;
  FVisual = std::move(text);
  iCommand.Output().OK();
}

void TStep::ShowStepVisual(TCommand& iCommand) const {
  try {
    static constexpr auto kFields = core::TReplySchema({{"Name", core::fkString}, {"Value", core::fkString}});
    auto records = iCommand.Records(kFields, core::rsNoStatistic);
    for (const std::string& line : FVisual) {
      // Splits at the first equals sign only, so "A=b=c" gives the name A and the value "b=c". A
      // line without one becomes a name with an empty value.
      const std::size_t at = line.find('=');
      if (at == std::string::npos)
        records.Add(line, std::string());
      else
        records.Add(line.substr(0, at), line.substr(at + 1));
    }
    records.Finish();
    iCommand.Statistic().Value("Records", static_cast<std::int32_t>(FVisual.size()));
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueStepShowStepVisual);
  }
}

void TStep::WriteStepValues(core::TRecordWriter& ioRecords) const {
  ioRecords.Add(Number(), Name(), core::TCaptionValues{*this}, FTable, FCreateRecords, Sort());
}

// Also serves as the reply of CreateStep, EditStep and CopyStep, so it writes the final OK for
// them.
void TStep::ShowStep(TCommand& iCommand) const {
  try {
    auto records = iCommand.Records(kStepFields, core::rsNoStatistic);
    WriteStepValues(records);
    records.Finish();
    iCommand.Statistic().Value("Records", 1);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueStepShowStep);
  }
}

// Builds the lines in a fixed order: the mode, the table, the filters, then the visual.
// iCalculationFilters are the filters that stand in for the step's "Dimension" placeholders.
std::vector<std::string> TStep::RunLines(const TStepFilterList& iCalculationFilters) const {
  auto filterLine = [](const TStepFilter& f) {
    // An item filter gives FILTER=[Region].[North]; a tree filter has the sum as a third part, as
    // in FILTER=[Region].[Areas].[West].
    std::string line = "FILTER=[" + f.Parameter1 + "].[" + f.Parameter2 + "]";
    if (f.Kind == "Tree") line += ".[" + f.Parameter3 + "]";
    return line;
  };
  std::vector<std::string> lines{FCreateRecords ? "CREATE RECORDS" : "UPDATE RECORDS", "TABLE=[" + FTable + "]"};
  for (const TStepFilter& f : FFilters.List()) {
    if (f.Kind == "Dimension") {
      // Each item or tree filter of the calculation on this dimension gives one line. With the
      // placeholder Region and the calculation filters Region/North and Year/2000, only
      // FILTER=[Region].[North] is added. If nothing matches, the placeholder adds no line.
      for (const TStepFilter& r : iCalculationFilters.List())
        if (core::SameText(core::Trim(r.Parameter1), core::Trim(f.Parameter1)) &&
            (r.Kind == "Item" || r.Kind == "Tree"))
          lines.push_back(filterLine(r));
    } else if (f.Kind == "Item" || f.Kind == "Tree") {
      lines.push_back(filterLine(f));
    }
  }
  for (const std::string& line : FVisual) {
    // The upper-case name serves the comparison only; the line itself is passed on as stored.
    const std::string name = core::UpperTrim(core::LineName(line));
    // rfind with position 0 tests for a prefix, so numbered names such as ITEMX1 are left out too.
    if (name.rfind("GROUPINFOS", 0) == 0 || name.rfind("ITEMCOLOR", 0) == 0 || name.rfind("ITEMX", 0) == 0 ||
        name.rfind("ITEMY", 0) == 0)
      continue;
    // The prefix is joined without a separator: "ROWS=1" becomes "VISUALROWS=1".
    lines.push_back("VISUAL" + line);
  }
  return lines;
}

// Writes each section as its name followed by its values. ReadSection must read the same types in
// the same order, so a change here needs its counterpart there. Number and name are not written,
// because they stand in the list file of the calculation.
void TStep::WriteFile(core::TFileWriter& iWriter) const {
  iWriter.WriteString("Captions");
  // No count is written in front of the captions, so core::CaptionCount is part of the file
  // format.
  for (int i = 0; i < core::CaptionCount; ++i) iWriter.WriteString(Caption(i));
  iWriter.WriteString("Table");
  iWriter.WriteString(FTable);
  iWriter.WriteString("CreateRecords");
  iWriter.WriteBoolean(FCreateRecords);
  iWriter.WriteString("Sort");
  iWriter.WriteInteger(Sort());
  iWriter.WriteString("Filter");
  iWriter.WriteInteger(FFilters.Count());
  for (const TStepFilter& f : FFilters.List())
    for (const std::string* s : {&f.Kind, &f.Parameter1, &f.Parameter2, &f.Parameter3, &f.Caption})
      iWriter.WriteString(*s);
  iWriter.WriteString("Visual");
  iWriter.WriteInteger(static_cast<std::int32_t>(FVisual.size()));
  for (const std::string& line : FVisual) iWriter.WriteString(line);
}

// Reads the values of one section whose name has already been read. Dispatch goes by name, so the
// order of the sections does not matter, and a section that does not occur leaves its field as it
// was. False means that the name is unknown and nothing was read.
bool TStep::ReadSection(core::TFileReader& iReader, const std::string& iSection) {
  if (iSection == "Captions") {
    core::TCaptionArray captions;
    for (auto& c : captions) c = iReader.ReadString();
    SetCaptions(captions);
  } else if (iSection == "Table") {
    FTable = iReader.ReadString();
  } else if (iSection == "CreateRecords") {
    FCreateRecords = iReader.ReadBoolean();
  } else if (iSection == "Sort") {
    SetSort(iReader.ReadInteger());
  } else if (iSection == "Filter") {
    // Clearing first makes the section replace the filters instead of adding to them.
    FFilters.Clear();
    const std::int32_t n = iReader.ReadCount(1000000);
    for (std::int32_t i = 0; i < n; ++i) {
      TStepFilter f;
      // The same five strings in the same order as in WriteFile.
      for (std::string* s : {&f.Kind, &f.Parameter1, &f.Parameter2, &f.Parameter3, &f.Caption})
        *s = iReader.ReadString();
      FFilters.AddFilter(std::move(f));
    }
  } else if (iSection == "Visual") {
    FVisual.clear();
    const std::int32_t n = iReader.ReadCount(1000000);
    for (std::int32_t i = 0; i < n; ++i) FVisual.push_back(iReader.ReadString());
  } else {
    return false;
  }
  return true;
}

// ---- the list ----

TStepList::TStepList(TCalculation& iCalculation)
    : TOwnedList<TStep>(&iCalculation, "Step", 1024), FCalculation(iCalculation) {}

// Common frame of the commands on one existing step: finds the step the command names, runs iWork
// on it and reports an exception under iID. iWork does not run when no step was parsed, and it has
// to write the reply itself.
template <typename F>
void TStepList::OnStep(TCommand& iCommand, core::TUnexpectedID iID, F&& iWork) {
  try {
    TStep* step = nullptr;
    if (ParseIdentifier(iCommand, false, step)) iWork(*step);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  }
}

// Sorts a copy of the pointers; the list keeps its own order and still owns the steps. The stable
// sort leaves steps with equal Sort in list order.
std::vector<TStep*> TStepList::LoadSort() const {
  std::vector<TStep*> steps(begin(), end());
  std::stable_sort(steps.begin(), steps.end(), [](const TStep* a, const TStep* b) { return a->Sort() < b->Sort(); });
  return steps;
}

// Renumbers from 1 in the present order, so 1, 3, 4 becomes 1, 2, 3. MoveStep looks for a
// neighbour at Sort plus or minus 1 and would find none across a gap.
void TStepList::UpdateSort() {
  std::int32_t sort = 0;
  for (TStep* step : LoadSort()) step->SetSort(++sort);
}

// Makes this list a deep copy of iSteps. It is emptied first, so iSteps must be a different list.
// The new steps belong to this list's calculation, and the numbers of the sources are not copied.
void TStepList::AssignSteps(const TStepList& iSteps) {
  while (Count() > 0) DeleteIndex(Count() - 1);
  for (const TStep* source : iSteps) {
    auto step = std::make_unique<TStep>(FCalculation);
    step->SetName(source->Name());
    step->SetCaptions(source->Captions());
    step->SetSort(source->Sort());
    step->Assign(*source);
    Insert(std::move(step));
  }
}

TStep* TStepList::CreateStep(TCommand& iCommand) {
  try {
    TStep* created = core::CreateMember(*this, iCommand, [&]() -> std::unique_ptr<TStep> {
      tables::TTableList* tableList = tables::TableListOf(FCalculation.Database());
      const std::string tableName = iCommand.Value("TABLE");
      const tables::TTable* table = tableList ? tableList->Find(tableName) : nullptr;
      // The comma expression reports the error and then returns null, so no step is created.
      if (!table) return Fail(iCommand, errors::kNotFound, "Table", tableName), nullptr;
      auto step = std::make_unique<TStep>(FCalculation);
      // Stores the name as the table itself has it, not as it was typed in the command.
      step->SetTable(table->Name());
      // The new step is not in the list yet, so Count() + 1 puts it behind the existing ones.
      step->SetSort(Count() + 1);
      // Any value other than TRUE, after trimming and upper-casing, means that records are only
      // updated.
      step->SetCreateRecords(core::UpperTrim(iCommand.Value("CREATERECORDS")) == "TRUE");
      return step;
    });
    if (created) created->ShowStep(iCommand);
    return created;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueStepListCreateStep);
    return nullptr;
  }
}

// Reads and checks all arguments before the first setter runs, so a command that is refused leaves
// the step unchanged.
void TStepList::EditStep(TCommand& iCommand) {
  try {
    std::string name;
    core::TCaptionArray captions;
    TIdentifier* found = nullptr;
    if (!ParseEdit(iCommand, name, captions, found)) return;
    auto* step = static_cast<TStep*>(found);
    // Table and CreateRecords start from the present values, so arguments that are not given
    // change nothing.
    std::string table = step->Table();
    const core::TArguments arguments(iCommand);
    const bool create = arguments.Bool("CREATERECORDS", step->CreateRecords());
    tables::TTableList* tableList = tables::TableListOf(FCalculation.Database());
    // If TABLE is given more than once, each value must name an existing table and the last one
    // counts.
    for (const std::string_view value : arguments.All("TABLE")) {
      const tables::TTable* t = tableList ? tableList->Find(core::StripBrackets(core::Trim(value))) : nullptr;
      if (!t) return (void)Fail(iCommand, errors::kNotFound, "Table", value);
      table = t->Name();
    }
    step->SetName(std::move(name));
    step->SetCaptions(captions);
    step->SetTable(std::move(table));
    step->SetCreateRecords(create);
    step->ShowStep(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueStepListEditStep);
  }
}

void TStepList::CopyStep(TCommand& iCommand) {
  try {
    TStep* copy = core::CopyMember(
        *this, iCommand, [&] { return std::make_unique<TStep>(FCalculation); },
        [&](TStep& iCopy, const TStep& iSource) {
          // The copy gets a Sort value of its own, as Assign does not carry over that of the
          // source.
          iCopy.SetSort(Count() + 1);
          iCopy.Assign(iSource);
        });
    if (copy) copy->ShowStep(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueStepListCopyStep);
  }
}

void TStepList::DeleteStep(TCommand& iCommand) {
  try {
    // A negative result means failure, and then neither OK is written nor the order touched.
    if (core::DeleteMembers(*this, iCommand, false) < 0) return;
    iCommand.Output().OK();
    // Closes the gaps the deleted steps left in the Sort values.
    UpdateSort();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueStepListDeleteStep);
  }
}

// Swaps the Sort values of the step and its neighbour; the list itself is not rearranged. With A,
// B, C at 1, 2, 3, moving C up gives C the 2 and B the 3.
void TStepList::MoveStep(TCommand& iCommand) {
  OnStep(iCommand, core::ueStepListMoveStep, [&](TStep& iStep) {
    const std::string direction = core::UpperTrim(iCommand.Value("DIRECTION"));
    std::int32_t to = 0;
    if (direction == "UP")
      to = iStep.Sort() - 1;
    else if (direction == "DOWN")
      to = iStep.Sort() + 1;
    else
      return (void)Fail(iCommand, errors::kInvalidDirection, "Direction", direction);
    // Moving the first step up gives 0 and moving the last one down gives Count() + 1. Both change
    // nothing and are still answered with OK.
    if (to >= 1 && to <= Count())
      for (TStep* other : *this)
        if (other->Sort() == to) {
          other->SetSort(iStep.Sort());
          iStep.SetSort(to);
          break;
        }
    iCommand.Output().OK();
  });
}

// TStep::SetStepFilters has no handler of its own, so its exceptions are reported here under the
// ID of the list command.
void TStepList::SetStepFilters(TCommand& iCommand) {
  OnStep(iCommand, core::ueStepListSetStepFilters, [&](TStep& iStep) { iStep.SetStepFilters(iCommand); });
}

// TStep::ShowStepFilters reports its own exceptions under ueStepShowStepFilters; the ID given here
// covers finding the step.
void TStepList::ShowStepFilters(TCommand& iCommand) {
  OnStep(iCommand, core::ueStepListShowStepFilters, [&](TStep& iStep) { iStep.ShowStepFilters(iCommand); });
}

void TStepList::SetStepVisual(TCommand& iCommand) {
  OnStep(iCommand, core::ueStepListSetStepVisual, [&](TStep& iStep) { iStep.SetStepVisual(iCommand); });
}

void TStepList::ShowStepVisual(TCommand& iCommand) {
  OnStep(iCommand, core::ueStepListShowStepVisual, [&](TStep& iStep) { iStep.ShowStepVisual(iCommand); });
}

void TStepList::ShowStep(TCommand& iCommand) {
  OnStep(iCommand, core::ueStepListShowStep, [&](TStep& iStep) { iStep.ShowStep(iCommand); });
}

void TStepList::ShowSteps(TCommand& iCommand) {
  try {
    auto records = iCommand.Records(kStepFields, core::rsNoStatistic);
    // Lists the steps by Sort, not in list order.
    for (const TStep* step : LoadSort()) step->WriteStepValues(records);
    records.Finish();
    iCommand.Statistic().Value("Records", Count());
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueStepListShowSteps);
  }
}

// ---- files ----

bool TStepList::SaveFile(TCommand& iCommand, core::TDatabaseSave& iSave) const {
  // Calculation 7 with the steps 1 and 3 gives the files 7.qdat, 7_1.qdat and 7_3.qdat. The first
  // holds numbers and names, the others the sections of one step each. Saving stops at the first
  // file that fails.
  const std::string calculation = std::to_string(FCalculation.Number());
  const bool saved = WriteNamedList(iCommand, iSave, "Steps", calculation + ".qdat", "Steps", *this);
  if (!saved) return false;
  for (const TStep* step : *this)
    if (!iSave.WriteValueFile(iCommand, "Steps", calculation + "_" + std::to_string(step->Number()) + ".qdat",
                              [step](core::TFileWriter& w) { step->WriteFile(w); }))
      return false;
  return true;
}

// Counterpart of SaveFile: the list file tells which step files to read. A calculation without a
// list file loads successfully with no steps. Loaded steps are added to what the list already
// holds.
bool TStepList::LoadFile(TCommand& iCommand) {
  const std::string directory = FCalculation.Database().Directory();
  const std::string calculation = std::to_string(FCalculation.Number());
  const std::string path = core::DatabaseFilePath(directory, "Steps", calculation + ".qdat");
  TNamedEntries entries;
  const bool loaded = LoadNamedList(iCommand, path, "Steps", entries);
  if (!loaded) return false;
  for (auto& [number, name] : entries) {
    auto step = std::make_unique<TStep>(FCalculation);
    step->SetNumber(number);
    step->SetName(name);
    // The reader fills the step through this reference while the pointer still owns it; the
    // pointer is moved into the list only afterwards.
    TStep& s = *step;
    const std::string file =
        core::DatabaseFilePath(directory, "Steps", calculation + "_" + std::to_string(number) + ".qdat");
    if (!core::LoadValueFile(iCommand, file, [&](core::TFileReader& r, const std::string& iSection) {
          return s.ReadSection(r, iSection);
        }))
      return false;
    // Number and name are set before this call, since Add refuses a step that repeats one of them.
    // The error names the list file, where both come from. Steps added before the failure stay in
    // the list.
    if (!Add(std::move(step))) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", path);
      iCommand.Output().Value("Message", "Step number or name twice.");
      return false;
    }
  }
  return true;
}

}  // namespace zelq::formulas
