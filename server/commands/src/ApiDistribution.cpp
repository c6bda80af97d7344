#include "ApiDistribution.h"

#include "ApiDimension.h"

namespace zelq::commands {

ZELQ_DIMENSION_BODY(TApiClearDistribution, ClearDistribution)
ZELQ_DIMENSION_BODY(TApiCopyDistribution, CopyDistribution)
ZELQ_DIMENSION_BODY(TApiCreateDistribution, CreateDistribution)
ZELQ_DIMENSION_BODY(TApiDeleteDistribution, DeleteDistribution)
ZELQ_DIMENSION_BODY(TApiEditDistribution, EditDistribution)
ZELQ_DIMENSION_BODY(TApiExportDistribution, ExportDistribution)
ZELQ_DIMENSION_BODY(TApiImportDistribution, ImportDistribution)
ZELQ_DIMENSION_BODY(TApiSetDistributionItems, SetDistributionItems)
ZELQ_DIMENSION_BODY(TApiShowDistribution, ShowDistribution)
ZELQ_DIMENSION_BODY(TApiShowDistributionItems, ShowDistributionItems)
ZELQ_DIMENSION_BODY(TApiShowDistributions, ShowDistributions)

// The distribution words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> DistributionCommands() {
  return {
      {"CLEAR DISTRIBUTION", "Distribution", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DISTRIBUTION", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiClearDistribution>},
      {"COPY DISTRIBUTION", "Distribution", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"COPY", pkString, {ppBrackets, ppNeeded, ppUnique}}, {"DATEOFFSET", pkInteger, {ppUnique}},
        {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCopyDistribution>},
      {"CREATE DISTRIBUTION", "Distribution", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique}}},
       &MakeCommand<TApiCreateDistribution>},
      {"DELETE DISTRIBUTION", "Distribution", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DISTRIBUTION", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteDistribution>},
      {"EDIT DISTRIBUTION", "Distribution", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"NAME", pkString, {ppBrackets, ppUnique}}},
       &MakeCommand<TApiEditDistribution>},
      {"EXPORT DISTRIBUTION", "Distribution", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"ATTRIBUTE", pkBoolean, {ppUnique}}, {"BRACKETS", pkBoolean, {ppUnique}}, CaptionChoices(),
        {"DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"FACTOR", pkBoolean, {ppUnique}},
        {"FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}, {"HEADER", pkBoolean, {ppUnique}},
        {"MAXRECORDS", pkInteger, {ppUnique}}, {"QUOTED", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiExportDistribution>},
      {"IMPORT DISTRIBUTION", "Distribution", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"ADJUST", pkBoolean, {ppUnique}}, {"ATTRIBUTE", pkString, {ppBrackets, ppUnique, ppUpper}}, UpperCaptions(),
        {"CODING", pkString, {ppBrackets, ppUnique, ppUpper}}, {"CONTAINS", pkString, {ppUnique, ppUpper}},
        {"CREATEITEMS", pkBoolean, {ppUnique}}, {"DATEOFFSET", pkInteger, {ppUnique}},
        {"DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"EDITITEMS", pkBoolean, {ppUnique}},
        {"FACTOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}, {"HEADERS", pkInteger, {ppUnique}},
        {"ITEM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"QUOTED", pkBoolean, {ppUnique}}, {"REPLACE", pkString}, {"SKIP", pkString, {ppUnique, ppUpper}},
        {"THOUSANDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}}},
       &MakeCommand<TApiImportDistribution>},
      {"SET DISTRIBUTION ITEMS", "Distribution", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CREATE", pkBoolean, {ppUnique}}, {"DATEOFFSET", pkInteger, {ppUnique}},
        {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique}}, {"ITEM", pkText}},
       &MakeCommand<TApiSetDistributionItems>},
      {"SHOW DISTRIBUTION", "Distribution", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowDistribution>},
      {"SHOW DISTRIBUTION ITEMS", "Distribution", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DISTRIBUTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowDistributionItems>},
      {"SHOW DISTRIBUTIONS", "Distribution", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"FIND", pkString, {ppUnique, ppUpper}},
        {"MAXRECORDS", pkInteger, {ppUnique}}, {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowDistributions>},
  };
}

}  // namespace zelq::commands
