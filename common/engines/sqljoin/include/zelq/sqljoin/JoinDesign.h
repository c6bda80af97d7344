#pragma once
// The join editor's design of one join query: the tables on its canvas, the output fields, the
// equality joins between two tables and the options of the SQL text; the text form the
// component stores it in (blocks of "begin", one "Key=value" line a key, "end"); and the SQL
// built from it. Standard C++ only, so the dialog, the tests and the benchmark share one model.
//
// Names are compared trimmed and without regard to case wherever the design looks a table or a
// field up; the rows keep the texts as they were given.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::sqljoin {

using TLines = std::vector<std::string>;

struct TJoinTable {
  std::string Table;
  std::string OuterJoin = "None";  // "None", "Left", "Right", "Full"
  int Top = 10;
  int Left = 10;
  int Height = -1;  // -1: the window keeps its designed size
  int Width = -1;
  bool operator==(const TJoinTable&) const = default;
};

struct TJoinField {
  std::string Table;
  std::string Field;
  std::string Alias;
  std::string Kind = "Field";  // "Field", "Sum", "Count", "CountDistinct", "Min", "Max", "Avg"
  std::string Order = "None";  // "None", "Asc", "Desc"
  bool Visible = true;
  bool Invert = false;
  std::string Filter;  // one condition a line
  bool operator==(const TJoinField&) const = default;
};

struct TJoinLink {
  std::string TableA, FieldA, TableB, FieldB;
  bool operator==(const TJoinLink&) const = default;
};

struct TJoinOptions {
  bool Distinct = false;
  bool FromBrackets = false;
  std::string EscapeChars = "None";  // "None", "Quotes", "SquareBrackets"; empty: no escaping
};

// The blocks of a stored list, read leniently: malformed lines are ignored, a block without its
// "end" is dropped, values left empty keep their defaults.
std::vector<TJoinTable> ReadTables(const TLines& iLines);
std::vector<TJoinField> ReadFields(const TLines& iLines);
std::vector<TJoinLink> ReadJoins(const TLines& iLines);
TLines WriteTables(const std::vector<TJoinTable>& iTables);
TLines WriteFields(const std::vector<TJoinField>& iFields);
TLines WriteJoins(const std::vector<TJoinLink>& iJoins);

// The letters of a 1-based position, counted like spreadsheet columns: 1 "A", 27 "AA".
std::string AliasLetters(int iPosition);

// The working state of the join editor. The first table is never outer-joined: every change of
// the table rows sets it back to "None".
class TJoinDesign {
public:
  std::vector<TJoinTable> Tables;
  std::vector<TJoinField> Fields;
  std::vector<TJoinLink> Joins;
  TJoinOptions Options;

  // Reads the three stored lists (joins through AddJoin, so a repeated block toggles its join
  // off again) and takes the options.
  void Load(const TLines& iTables, const TLines& iFields, const TLines& iJoins, const TJoinOptions& iOptions);

  int FindTable(std::string_view iTable) const;  // -1 when none
  // Appends a table unless one of that name is there (false). A table placed exactly where
  // another stands moves down and right by 16 until the place is free.
  bool AddTable(TJoinTable iTable);
  // The table, its fields and every join touching it.
  void DeleteTable(std::string_view iTable);

  int FindField(std::string_view iTable, std::string_view iField) const;
  void AddField(TJoinField iField) { Fields.push_back(std::move(iField)); }
  // A row with the defaults for each name the table has no row for yet; the index of the last
  // row appended, -1 when none was.
  int AddFields(std::string_view iTable, const std::vector<std::string>& iFields);

  bool FindJoin(std::string_view iTable) const;
  bool FindJoin(std::string_view iTable, std::string_view iField) const;
  int FindJoin(std::string_view iTableA, std::string_view iFieldA, std::string_view iTableB,
               std::string_view iFieldB) const;
  // Toggles a join: the sides are put in name order (case-insensitive) first; an equal row goes,
  // else the join is appended. The index appended, -1 when a row went.
  int AddJoin(TJoinLink iJoin);

  // Some table takes part in no join while there are several.
  bool SomeTableNotJoined() const;

  // The grids' First/Up/Down/Last: the two rows trade places; out-of-range indices do nothing.
  void ExchangeTables(int iA, int iB);
  void ExchangeFields(int iA, int iB);
  void ExchangeJoins(int iA, int iB);

  // The SQL of the design, one output line an element; empty without tables or fields.
  TLines BuildSQL() const;

private:
  void ResetFirstOuterJoin();
};

// The lines joined with CR LF, each ended by one (the form a component's Text takes).
std::string JoinLines(const TLines& iLines);

}  // namespace zelq::sqljoin
