#pragma once
// The grouped rows of the banded table view: the records of a result table that pass the
// view's conditions (filter row, column filters of chosen values, find text), grouped level by
// level into a tree of groups, with summary items (sum, minimum, maximum, count, average and
// calculations of two of them) for every group and for the footer, siblings and members in
// the view's sort order. Unlike TRowView it keeps the tree (a front expands and collapses its
// groups without a rebuild), groups in any field order and keeps the records a user fixed at
// the top outside the groups.
//
// Rebuilding costs one pass over the records for the conditions, one look-up a record and
// level (of its key among the level's distinct values, mostly by the key's bytes alone, then of
// the pair of parent and value), one pass a summary item and the sorts; members and children are counting scatters,
// nothing is inserted into a list per record. The table is shared (std::shared_ptr), never
// copied. Plain data: any one thread at a time (the view's: the user-interface thread).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/data/RowView.h"

namespace zelq::data {

enum TSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };
// The stored names "skNone" … "skAverage"; false for any other text (trimmed, any case).
std::string_view SummaryKindName(TSummaryKind iKind);
bool SummaryKindOf(std::string_view iName, TSummaryKind& oKind);

struct TSummaryItem {
  TSummaryKind Kind = skSum;
  int Field = -1;  // a field of the table; count items may have none
  // A calculation in place of the summary: CalcValues of the word with the summaries of the
  // items (of the same list) over the fields CalcA and CalcB; an operand without such an item
  // is 0. An empty word: none.
  std::string CalcWord;
  int CalcA = -1, CalcB = -1;
  bool operator==(const TSummaryItem&) const = default;
};

// A condition of the filter row or a column filter: the operator words of TViewOptions::Filter
// ("Equal" … "Not contains"). Texts compare without case (letters a-z), dimensions by the caption
// after "=", numbers as numbers ("," reads as ".").
struct TFieldCondition {
  int Field = -1;
  std::string Operator;
  std::string Value;
};

// A column filter of chosen values: the records whose shown text is one of them (without case).
struct TValueFilter {
  int Field = -1;
  std::vector<std::string> Values;
};

struct TGroupTreeOptions {
  std::vector<TViewKind> Kinds;  // a field's kind; fields beyond the list are texts
  std::vector<int> GroupFields;  // the grouping levels, outermost first
  struct TSort {
    int Field = -1;
    bool Desc = false;
  };
  std::vector<TSort> Sorts;  // records, and the groups of a sorted grouping field
  // Grouping fields whose groups stand in the order the reply first names them (a dimension's
  // items come in the server's order: months from January) rather than by their keys.
  std::vector<int> ReplyOrder;
  std::vector<TFieldCondition> Conditions;
  std::vector<TValueFilter> ValueFilters;
  // Records whose shown text of one of FindFields contains the text (without case); empty: all.
  std::string Find;
  std::vector<int> FindFields;
  std::vector<TSummaryItem> GroupSummaries, FooterSummaries;
  // A group summary item whose value orders sibling groups (the grouping field's sort gives the
  // direction); -1: the groups go by their keys.
  int SortedSummary = -1;
  // Records shown first at the top level, in this order, outside the groups; they pass no
  // conditions and take no part in the summaries.
  std::vector<std::int32_t> Fixed;
};

class TGroupTree {
public:
  // Rebuilds; gives the number of records that passed (fixed ones not counted). The groups of
  // every record are kept beside the table: a load of the same table with the same grouping
  // fields (another filter, find text, sort or summary) groups nothing again.
  int Load(std::shared_ptr<const client::TCommandTable> iTable, const TGroupTreeOptions& iOptions);
  // Drops the rows, the table and the kept groups.
  void Clear();
  // The table's cells changed in place (a written cell): what was kept about them goes (groups,
  // characters of numbers, the records the last load let through); the rows stay as they are.
  void Forget();

  const client::TCommandTable* Table() const { return FTable.get(); }
  const std::shared_ptr<const client::TCommandTable>& SharedTable() const { return FTable; }
  int PassedCount() const { return FPassed; }
  int LevelCount() const { return static_cast<int>(FGroupFields.size()); }
  int GroupField(int iLevel) const { return FGroupFields[static_cast<std::size_t>(iLevel)]; }

  // Nodes: 0 is the root (level 0), groups are 1 … NodeCount() - 1.
  int NodeCount() const { return static_cast<int>(FNodes.size()); }
  int Parent(int iNode) const { return Node(iNode).Parent; }
  int Level(int iNode) const { return Node(iNode).Level; }
  // The first record of the group: it gives the key.
  int KeyRecord(int iNode) const { return Node(iNode).KeyRecord; }
  // The node's place among its parent's children (0 for the root).
  int ChildIndex(int iNode) const { return Node(iNode).ChildIndex; }
  int ChildCount(int iNode) const { return Node(iNode).ChildEnd - Node(iNode).ChildBegin; }
  int Child(int iNode, int i) const { return FChildren[static_cast<std::size_t>(Node(iNode).ChildBegin + i)]; }
  int MemberCount(int iNode) const { return Node(iNode).MemberEnd - Node(iNode).MemberBegin; }
  int Member(int iNode, int i) const { return FMembers[static_cast<std::size_t>(Node(iNode).MemberBegin + i)]; }
  // The records below a node, all levels.
  int RecordCount(int iNode) const { return Node(iNode).Records; }
  int FixedCount() const { return static_cast<int>(FFixed.size()); }
  int Fixed(int i) const { return FFixed[static_cast<std::size_t>(i)]; }

  // The group's value of its grouping field (the whole wire text; dimensions "name=caption").
  std::string_view KeyText(int iNode, std::string& iScratch) const;
  // A summary; NaN where it has no value (a sum, minimum, maximum or average over no number).
  double GroupSummary(int iNode, int iItem) const;
  double FooterSummary(int iItem) const;
  int GroupSummaryCount() const { return FGroupItemCount; }
  int FooterSummaryCount() const { return FFooterItemCount; }

  std::size_t HeapBytes() const;

private:
  struct TNode {
    std::int32_t Parent = -1, Level = 0, KeyRecord = -1, ChildIndex = 0;
    std::int32_t ChildBegin = 0, ChildEnd = 0, MemberBegin = 0, MemberEnd = 0, Records = 0;
  };
  const TNode& Node(int iNode) const { return FNodes[static_cast<std::size_t>(iNode)]; }
  // The groups of all records of the table by the grouping fields.
  struct TGrouping {
    std::shared_ptr<const client::TCommandTable> Table;
    std::vector<int> Fields;
    std::vector<TViewKind> Kinds;    // the grouping fields' kinds (they order the keys)
    std::vector<std::int32_t> Leaf;  // a record's group
    std::vector<std::int32_t> Rank;  // a group's place among its siblings by key
    std::vector<TNode> Nodes;        // Parent, Level and KeyRecord
    std::vector<std::string_view> Keys;
    std::deque<std::string> Owned;  // key texts of fields that are no texts
  };
  const TGrouping& Grouping(const std::function<TViewKind(int)>& iKind);
  // The texts of a field's numbers, kept as the finds of this table write them out, with the
  // characters each shows, a bit each ("0" … "9", ".", "-", "+", "e", any other): a later find
  // skips the numbers that cannot hold its text, reads the kept texts of the others and writes
  // no number out twice; one of a single such character reads no text at all.
  static constexpr std::uint16_t kUnknown = 0xFFFF;
  struct TNumberTexts {
    std::vector<std::uint16_t> Chars;  // kUnknown: not written out yet
    std::vector<std::uint32_t> At;     // where its text is in Texts: a byte of length, the bytes
    std::string Texts;
  };
  TNumberTexts& NumberTexts(int iField);
  // The characters each text of a field holds (letters without case, digits, a few signs, any
  // other), a bit each and one bit for known, kept as the finds of one character look at them.
  std::vector<std::uint64_t>& TextChars(int iField);
  void Reset();

  std::shared_ptr<const client::TCommandTable> FTable;
  std::vector<int> FGroupFields;
  std::vector<TNode> FNodes;
  std::vector<std::int32_t> FChildren, FMembers, FFixed;
  std::vector<double> FGroupValues;  // node × group item
  std::vector<double> FFooterValues;
  int FGroupItemCount = 0, FFooterItemCount = 0, FPassed = 0;
  std::unique_ptr<TGrouping> FGrouping;
  // What the last load let through and what it asked: a load of the same table that only asks
  // more (a longer text that a find or a "Contains" condition looks for, another condition)
  // looks at those records alone.
  struct TPassedBy {
    std::shared_ptr<const client::TCommandTable> Table;
    std::vector<TViewKind> Kinds;
    std::vector<TFieldCondition> Conditions;  // the values trimmed and folded
    std::vector<TValueFilter> ValueFilters;
    std::string Find;  // trimmed and folded
    std::vector<int> FindFields;
    std::vector<std::int32_t> Fixed, Records;
  };
  TPassedBy FPassedBy;
  bool AsksMore(const std::vector<TFieldCondition>& iConditions, const std::vector<TValueFilter>& iValues,
                const std::string& iFind, const std::vector<int>& iFindFields,
                const std::vector<TViewKind>& iKinds) const;
  std::shared_ptr<const client::TCommandTable> FCharsTable;
  std::vector<TNumberTexts> FNumberTexts;              // by field
  std::vector<std::vector<std::uint64_t>> FTextChars;  // by field
};

// The distinct shown texts of a field (dimensions: the caption after "="; Null: ""), sorted
// without case, at most iLimit of them: the values a column filter offers.
std::vector<std::string> DistinctTexts(const client::TCommandTable& iTable, int iField, TViewKind iKind,
                                       std::size_t iLimit = 10000);

}  // namespace zelq::data
