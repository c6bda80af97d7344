#include "zelq/client/StructureLines.h"

#include "zelq/client/InputLines.h"
#include "zelq/client/PreviewLines.h"

namespace zelq::client {

namespace {

std::string Bracket(std::string_view iName) { return "[" + std::string(iName) + "]"; }

}  // namespace

TLines StructurePathLines(const std::vector<TStructureNode>& iPath) {
  TLines lines;
  const std::string* last = nullptr;
  for (const TStructureNode& n : iPath) {
    if (last && *last == n.Dimension) continue;
    if (n.Kind == "Sum")
      lines.push_back("FILTERTREE=" + Bracket(n.Dimension) + "." + Bracket(n.Tree) + "." + Bracket(n.Item));
    else
      lines.push_back("FILTER=" + Bracket(n.Dimension) + "." + Bracket(n.Item));
    last = &n.Dimension;
  }
  return lines;
}

TLines StructureRequest(std::string_view iTable, const TStructureLevel& iLevel, bool iNulls,
                        const std::vector<std::string>& iFields, const TLines& iFilterLines,
                        const std::vector<TStructureNode>& iPath) {
  const std::string nulls = std::string("NULLS=") + (iNulls ? "True" : "False");
  TLines lines;
  if (iLevel.Tree.empty()) {
    lines = {"CONSOLIDATE RECORDS",
             "TABLE=" + Bracket(iTable),
             "DIMENSION=" + Bracket(iLevel.Dimension) + "." + Bracket(iLevel.Dimension) + ".[Caption1]",
             "GROUPSTOFILTERS=False",
             nulls,
             "THREADS=True"};
  } else {
    lines = {"CONSOLIDATE TREE", "TABLE=" + Bracket(iTable),
             "TREE=" + Bracket(iLevel.Dimension) + "." + Bracket(iLevel.Tree)};
    if (!iLevel.Subtree.empty()) lines.push_back("SUBTREE=" + Bracket(iLevel.Subtree));
    for (const std::string& l :
         {std::string("LEVEL=0"), nulls, std::string("SUMSONLY=False"), std::string("GROUPSTOFILTERS=False"),
          std::string("THREADS=True"), std::string("FORMAT=Caption1")})
      lines.push_back(l);
  }
  for (const std::string& f : iFields) lines.push_back("SUM=" + Bracket(f) + "." + Bracket(f) + ".[Default]");
  lines.insert(lines.end(), iFilterLines.begin(), iFilterLines.end());
  for (std::string& l : StructurePathLines(iPath)) lines.push_back(std::move(l));
  return lines;
}

std::string StructureLevelCaption(const TStructureLevel& iLevel) {
  return iLevel.Tree.empty() ? iLevel.Dimension : iLevel.Dimension + " (" + iLevel.Tree + ")";
}

bool StructureReplyFits(const TCommandTable& iReply, const TStructureLevel& iLevel,
                        const std::vector<std::string>& iFields, std::vector<int>& oIndexes) {
  oIndexes.clear();
  const std::vector<std::string> heads = iLevel.Tree.empty()
                                             ? std::vector<std::string>{iLevel.Dimension}
                                             : std::vector<std::string>{"TreeLevel", "TreeKind", "TreeItem"};
  for (const std::string& h : heads)
    if (iReply.FindIndex(h) < 0) return false;
  for (const std::string& f : iFields) {
    const int index = iReply.FindIndex(f);
    if (index < 0) {
      oIndexes.clear();
      return false;
    }
    oIndexes.push_back(index);
  }
  return true;
}

std::vector<int> StructureTreeParents(const std::vector<int>& iLevels, const std::vector<std::string>& iKinds) {
  std::vector<int> parents(iLevels.size(), -2);
  // The most recent "Sum" record of each level, -1 while none came.
  std::vector<int> sums;
  for (std::size_t r = 0; r < iLevels.size(); ++r) {
    const int level = iLevels[r];
    if (level < 1) continue;
    if (level == 1)
      parents[r] = -1;
    else if (std::size_t(level - 1) <= sums.size() && sums[std::size_t(level - 2)] >= 0)
      parents[r] = sums[std::size_t(level - 2)];
    else
      continue;
    if (r < iKinds.size() && iKinds[r] == "Sum") {
      if (sums.size() < std::size_t(level)) sums.resize(std::size_t(level), -1);
      sums[std::size_t(level - 1)] = int(r);
    }
  }
  return parents;
}

std::string StructureItemText(std::string_view iValue, int iTreeLevel, bool iFirstLevel) {
  const std::string text = InputItemText(iValue);
  if (iFirstLevel || iTreeLevel <= 1) return text;
  return std::string(std::size_t(2 * (iTreeLevel - 1)), ' ') + text;
}

}  // namespace zelq::client
