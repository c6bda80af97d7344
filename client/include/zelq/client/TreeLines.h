#pragma once
// What both programs' data trees send and how the studio's hangs its reply's rows, without Qt:
// the lines of CONSOLIDATE TREE with the field each column is bound to, the lines that write a
// value typed into a node back (SET RECORD on an item, SET TREE RECORDS on a sum), and the
// parent of every reply row. Pure functions of their arguments; any thread.
#include <cstdint>
#include <string>
#include <vector>

#include "zelq/client/DataLines.h"

namespace zelq::client {

// A column as its request line sees it: the fixed column sends the item form it wants
// (FORMAT=), every other one its binding.
struct TTreeColumnLine {
  bool Fixed = false;
  TBinding Binding;
};

struct TTreeRequest {
  TLines Lines;
  // Per column, the field of the reply it shows: 2 (TreeItem) for the fixed column, 3, 4 … for
  // the columns that sent a value line in their order, -1 for a column that sent none.
  std::vector<int> FieldIndexes;
};

// The head, then one line per column in column order; a dimension column beside the fixed one
// sends nothing. The visual script, the filters and the session line follow (the caller's).
TTreeRequest TreeRequestLines(const TTreeHead& iHead, const std::vector<TTreeColumnLine>& iColumns);

// A value typed into a node of the tree.
struct TTreeWrite {
  std::string Table, Subtable, Dimension, Tree;
  std::string Field, Value;  // the column's field and the cleaned text
  bool Sum = false;          // the node is a sum: SET TREE RECORDS by SumEditing
  TSumEditing SumEditing = seNone;
  std::string Node;    // the node's name (its TreeItem before the first "=")
  TLines FilterLines;  // what the referenced filters add for input, in order
  TLines GroupLines;   // what the column's groups add, in order
  int DateOffset = 0;
};
// The request's lines without the session line; empty for a sum whose column writes no sums.
TLines TreeWriteLines(const TTreeWrite& iWrite);

// How the tree hangs the rows of its reply. Per record: the record it hangs under, kTreeTop at
// the top, kTreeNoNode when the record makes no node (a kind neither "Sum" nor "Item", a level
// below 1). Nested only with iIndent and without iSumsBottom; then a record of level L hangs under
// the nearest sum above it whose level is below L (a row that skips a level still finds one;
// a deeper row that has none stands at the top). Otherwise every node stands at the top.
constexpr std::int32_t kTreeTop = -1;
constexpr std::int32_t kTreeNoNode = -2;
enum TTreeRowKind : std::uint8_t { trNone, trSum, trItem };
TTreeRowKind TreeRowKindOf(std::string_view iKind);  // exact "Sum" / "Item"
std::vector<std::int32_t> TreeParents(const std::vector<std::int32_t>& iLevels, const std::vector<TTreeRowKind>& iKinds,
                                      bool iIndent, bool iSumsBottom);

// The text the fixed column shows for a node: the part of its TreeItem after the first "=" (the
// whole text without one), after 3 × (level − 1) blanks when the sums stand at the bottom and
// the tree indents.
std::string TreeNodeText(std::string_view iTreeItem, int iLevel, bool iIndent, bool iSumsBottom);

// The one threshold rule of the studio's number columns and rows: the thresholds are in the
// table's units and the shown values divided by the column's division, so the thresholds are
// divided too. The upper test comes first (a value between G ≤ L gets the upper arrow and
// colour); a value or threshold that is no number passes the upper test. Colours are the
// studio's integers, kColorDefault for "the caller's".
struct TThresholds {
  double GreaterValue = 0, LessValue = 0;
  TDivision Division = dvDefault;
  int GreaterArrow = 1, LessArrow = 2;  // model::TArrow: arUp, arDown
  std::uint32_t TextColor = 0x20000000, GreaterColor = 0x20000000, LessColor = 0x20000000;
  bool SparkLines = false;  // the column draws spark lines: one colour for every value
  // 0 (arNone) when the value passes neither test.
  int Arrow(double iValue) const;
  // The colour of a value's text or figure; iDefault stands for the caller's colour.
  std::uint32_t Color(double iValue, std::uint32_t iDefault) const;
  std::uint32_t SparkColor(double iValue, std::uint32_t iDefault) const;
};

}  // namespace zelq::client
