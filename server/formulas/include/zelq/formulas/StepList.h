#pragma once
// The steps of a calculation. A step is one record command: it names a target table (kept as
// text, so renaming or deleting the table leaves it as it is), creates records or only updates
// them, restricts them by its filters and computes them by its visual, kept as its text lines.
// The step list keeps the steps by number and, in each step's Sort, the order in which they
// are shown and moved; a calculation runs them by number.
//
// Files: "Steps/<calculation>.qdat" (numbers and names) and
// "Steps/<calculation>_<step>.qdat" per step.
//
// Threads: used under the database's lock.
#include <cstdint>
#include <string>
#include <vector>

#include "zelq/core/IdentifierList.h"
#include "zelq/core/UnexpectedErrors.h"
#include "zelq/formulas/StepFilter.h"

namespace zelq::core {
class TDatabase;
class TDatabaseSave;
class TFileReader;
class TFileWriter;
class TRecordWriter;
}  // namespace zelq::core

namespace zelq::formulas {

class TCalculation;

class TStep : public core::TIdentifier {
public:
  explicit TStep(TCalculation& iCalculation) : FCalculation(iCalculation) { SetSort(-1); }

  TCalculation& Calculation() const { return FCalculation; }
  core::TDatabase& Database() const;
  const std::string& Table() const { return FTable; }
  void SetTable(std::string iTable) { FTable = std::move(iTable); }
  bool CreateRecords() const { return FCreateRecords; }
  void SetCreateRecords(bool iCreate) { FCreateRecords = iCreate; }
  const TStepFilterList& Filters() const { return FFilters; }
  const std::vector<std::string>& Visual() const { return FVisual; }

  // Table name, create flag, filters and visual (not name, number, captions or sort).
  void Assign(const TStep& iStep);

  void SetStepFilters(core::TCommand& iCommand);
  void ShowStepFilters(core::TCommand& iCommand) const;
  void SetStepVisual(core::TCommand& iCommand);
  void ShowStepVisual(core::TCommand& iCommand) const;
  void ShowStep(core::TCommand& iCommand) const;
  void WriteStepValues(core::TRecordWriter& ioRecords) const;
  // The record request of this step for the run filters, one line per entry, built from the
  // names as they stand: a name cannot add lines or parameters.
  std::vector<std::string> RunLines(const TStepFilterList& iCalculationFilters) const;

  void WriteFile(core::TFileWriter& iWriter) const;
  bool ReadSection(core::TFileReader& iReader, const std::string& iSection);

private:
  TCalculation& FCalculation;
  std::string FTable;
  bool FCreateRecords = false;
  TStepFilterList FFilters;
  std::vector<std::string> FVisual;
};

class TStepList : public core::TOwnedList<TStep> {
public:
  explicit TStepList(TCalculation& iCalculation);

  TCalculation& Calculation() const { return FCalculation; }

  TStep* CreateStep(core::TCommand& iCommand);
  void EditStep(core::TCommand& iCommand);
  void CopyStep(core::TCommand& iCommand);
  void DeleteStep(core::TCommand& iCommand);
  void MoveStep(core::TCommand& iCommand);
  void SetStepFilters(core::TCommand& iCommand);
  void ShowStepFilters(core::TCommand& iCommand);
  void SetStepVisual(core::TCommand& iCommand);
  void ShowStepVisual(core::TCommand& iCommand);
  void ShowStep(core::TCommand& iCommand);
  void ShowSteps(core::TCommand& iCommand);

  // The steps in ascending Sort (equal values in number order), and that order numbered 1 … n.
  std::vector<TStep*> LoadSort() const;
  void UpdateSort();

  // Copies of every step of iSteps, in its number order, with fresh numbers.
  void AssignSteps(const TStepList& iSteps);

  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) const;

private:
  // The step named by STEP= ("Not found."), then iWork; exceptions get iID.
  template <typename F>
  void OnStep(core::TCommand& iCommand, core::TUnexpectedID iID, F&& iWork);

  TCalculation& FCalculation;
};

}  // namespace zelq::formulas
