/*
 * Holds the join editor's model: it reads and writes the stored blocks, edits the rows and turns
 * them into SQL. Load sends tables and joins through AddTable and AddJoin, so stored rows obey the
 * same rules as edited ones. A table's position in Tables gives its alias letter, and its outer
 * join setting decides whether it is listed in FROM or gets a JOIN clause. BuildSQL collects joins
 * and field filters as one list of conditions, then shares them out between the ON clauses and
 * WHERE. It changes nothing in the design, so it can be called after any edit.
 */
#include "zelq/sqljoin/JoinDesign.h"

#include <algorithm>
#include <unordered_map>

#include "zelq/client/TextHelpers.h"

namespace zelq::sqljoin {

using client::BoolToText;
using client::SameTextNoTrim;
using client::TextToBool;
using client::Trim;
using client::TryTextToInt;
using client::UpperTrim;

namespace {

// The linear searches compare with this; BuildSQL looks tables up by UpperTrim keys instead. Both
// ignore case and outer blanks and have to agree on what counts as the same table.
bool SameName(std::string_view iA, std::string_view iB) { return SameTextNoTrim(Trim(iA), Trim(iB)); }

// The state machine of the stored blocks: "begin" resets the values, "end" hands the current
// ones on, any other line sets the value of its key when both name and value are there.
template <class TRow, class TSet>
std::vector<TRow> ReadBlocks(const TLines& iLines, TSet iSet) {
  std::vector<TRow> rows;
  TRow current;
  for (const std::string& line : iLines) {
    const std::string word = UpperTrim(line);
    if (word == "BEGIN") {
      current = TRow();
    } else if (word == "END") {
      rows.push_back(current);
    } else {
      // Only the first "=" separates, so a filter "= 5", stored as "Filter== 5", comes back whole.
      // The name is trimmed, which removes the indent that Key writes; the value is kept as it
      // stands.
      const std::size_t equal = line.find('=');
      if (equal == std::string::npos) continue;
      const std::string name = UpperTrim(std::string_view(line).substr(0, equal));
      const std::string value = line.substr(equal + 1);
      // An empty value is skipped, so the row keeps the default of its type: "Kind=" leaves
      // "Field".
      if (name.empty() || value.empty()) continue;
      iSet(current, name, value);
    }
  }
  return rows;
}

// Text that is no integer gives the default, so one bad number does not cost the row.
int IntOr(const std::string& iText, int iDefault) {
  int value = 0;
  return TryTextToInt(iText, value) ? value : iDefault;
}

// The "=" is part of iKey. Empty values are written too; ReadBlocks passes over them.
void Key(TLines& oLines, const char* iKey, std::string_view iValue) {
  std::string line = "  ";
  line += iKey;
  line += iValue;
  oLines.push_back(std::move(line));
}

// How a name is quoted: the closing character inside a name is doubled, so a name can never end
// the quoting early and run on as SQL.
struct TEscape {
  // Open 0 means no quoting: names then go into the SQL unchanged.
  char Open = 0, Close = 0;
  std::string Wrap(std::string_view iName) const {
    if (!Open) return std::string(iName);
    std::string text(1, Open);
    for (char c : iName) {
      text += c;
      if (c == Close) text += c;
    }
    text += Close;
    return text;
  }
  // A schema-qualified table keeps its dot between two quoted parts.
  std::string Table(std::string_view iName) const {
    const std::size_t dot = iName.find('.');
    if (!Open || dot == std::string_view::npos) return Wrap(iName);
    return Wrap(iName.substr(0, dot)) + "." + Wrap(iName.substr(dot + 1));
  }
};

// Any other text, "None" and the empty one included, gives no quoting.
TEscape EscapeOf(std::string_view iChars) {
  if (SameTextNoTrim(iChars, "Quotes")) return {'"', '"'};
  if (SameTextNoTrim(iChars, "SquareBrackets")) return {'[', ']'};
  return {};
}

// Unknown texts count as no outer join, so such a table is listed in FROM.
const char* OuterKeyword(std::string_view iOuterJoin) {
  if (SameTextNoTrim(iOuterJoin, "Left")) return "LEFT";
  if (SameTextNoTrim(iOuterJoin, "Right")) return "RIGHT";
  if (SameTextNoTrim(iOuterJoin, "Full")) return "FULL";
  return "NONE";
}

// One condition of the SQL, from a join or from a line of a field's filter; a filter leaves TableB
// and AliasB empty. OuterJoin sends it to an ON clause instead of WHERE.
struct TWhere {
  std::string TableA, AliasA, TableB, AliasB;
  bool OuterJoin = false;
  std::string Filter;
};

// The filter text's conditions: its lines, trimmed, empty ones left out.
std::vector<std::string> FilterLines(std::string_view iFilter) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= iFilter.size()) {
    std::size_t end = iFilter.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = iFilter.size();
    std::string line = Trim(iFilter.substr(start, end - start));
    if (!line.empty()) lines.push_back(std::move(line));
    // CR LF counts as one break; a lone CR or LF also ends a line.
    if (end < iFilter.size() && iFilter[end] == '\r' && end + 1 < iFilter.size() && iFilter[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// Without items the keyword is left out too, so callers need not test for an empty list. The
// separator follows each item but the last.
void AppendItems(TLines& oLines, const char* iKeyword, const std::vector<std::string>& iItems, const char* iSeparator) {
  if (iItems.empty()) return;
  oLines.push_back(iKeyword);
  for (std::size_t i = 0; i < iItems.size(); ++i)
    oLines.push_back("  " + iItems[i] + (i + 1 < iItems.size() ? iSeparator : ""));
}

// Cuts a text at its line breaks into lines.
void AppendText(TLines& oLines, std::string_view iText) {
  std::size_t start = 0;
  for (std::size_t n; (n = iText.find('\n', start)) != std::string_view::npos; start = n + 1)
    oLines.emplace_back(iText.substr(start, n - start));
  oLines.emplace_back(iText.substr(start));
}

}  // namespace

std::vector<TJoinTable> ReadTables(const TLines& iLines) {
  return ReadBlocks<TJoinTable>(iLines, [](TJoinTable& t, const std::string& k, const std::string& v) {
    if (k == "TABLE")
      t.Table = v;
    else if (k == "OUTERJOIN")
      t.OuterJoin = v;
    else if (k == "TOP")
      t.Top = IntOr(v, 10);
    else if (k == "LEFT")
      t.Left = IntOr(v, 10);
    else if (k == "HEIGHT")
      t.Height = IntOr(v, -1);
    else if (k == "WIDTH")
      t.Width = IntOr(v, -1);
  });
}

std::vector<TJoinField> ReadFields(const TLines& iLines) {
  return ReadBlocks<TJoinField>(iLines, [](TJoinField& f, const std::string& k, const std::string& v) {
    if (k == "TABLE")
      f.Table = v;
    else if (k == "FIELD")
      f.Field = v;
    else if (k == "ALIAS")
      f.Alias = v;
    else if (k == "KIND")
      f.Kind = v;
    else if (k == "ORDER")
      f.Order = v;
    else if (k == "VISIBLE")
      f.Visible = TextToBool(v);
    else if (k == "INVERT")
      f.Invert = TextToBool(v);
    else if (k == "FILTER")
      f.Filter = v;
  });
}

std::vector<TJoinLink> ReadJoins(const TLines& iLines) {
  return ReadBlocks<TJoinLink>(iLines, [](TJoinLink& j, const std::string& k, const std::string& v) {
    if (k == "TABLEA")
      j.TableA = v;
    else if (k == "FIELDA")
      j.FieldA = v;
    else if (k == "TABLEB")
      j.TableB = v;
    else if (k == "FIELDB")
      j.FieldB = v;
  });
}

TLines WriteTables(const std::vector<TJoinTable>& iTables) {
  TLines lines;
  for (const TJoinTable& t : iTables) {
    lines.push_back("begin");
    Key(lines, "Table=", t.Table);
    Key(lines, "OuterJoin=", t.OuterJoin);
    Key(lines, "Top=", std::to_string(t.Top));
    Key(lines, "Left=", std::to_string(t.Left));
    Key(lines, "Height=", std::to_string(t.Height));
    Key(lines, "Width=", std::to_string(t.Width));
    lines.push_back("end");
  }
  return lines;
}

TLines WriteFields(const std::vector<TJoinField>& iFields) {
  TLines lines;
  for (const TJoinField& f : iFields) {
    lines.push_back("begin");
    Key(lines, "Table=", f.Table);
    Key(lines, "Field=", f.Field);
    Key(lines, "Alias=", f.Alias);
    Key(lines, "Kind=", f.Kind);
    Key(lines, "Order=", f.Order);
    Key(lines, "Visible=", BoolToText(f.Visible));
    Key(lines, "Invert=", BoolToText(f.Invert));
    Key(lines, "Filter=", f.Filter);
    lines.push_back("end");
  }
  return lines;
}

TLines WriteJoins(const std::vector<TJoinLink>& iJoins) {
  TLines lines;
  for (const TJoinLink& j : iJoins) {
    lines.push_back("begin");
    Key(lines, "TableA=", j.TableA);
    Key(lines, "FieldA=", j.FieldA);
    Key(lines, "TableB=", j.TableB);
    Key(lines, "FieldB=", j.FieldB);
    lines.push_back("end");
  }
  return lines;
}

// Counts without a zero digit, hence the n - 1. For 28, 27 % 26 = 1 gives "B" and 27 / 26 = 1
// leaves 1, which puts "A" in front: "AB". Zero and negative positions give an empty text.
std::string AliasLetters(int iPosition) {
  std::string letters;
  for (int n = iPosition; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
  return letters;
}

std::string JoinLines(const TLines& iLines) {
  std::string text;
  for (const std::string& line : iLines) text += line + "\r\n";
  return text;
}

void TJoinDesign::Load(const TLines& iTables, const TLines& iFields, const TLines& iJoins,
                       const TJoinOptions& iOptions) {
  Tables.clear();
  Fields.clear();
  Joins.clear();
  // A repeated table is dropped here, and one stored at the same place as an earlier one is moved.
  for (TJoinTable& t : ReadTables(iTables)) AddTable(std::move(t));
  Fields = ReadFields(iFields);
  // Joins are not checked against the tables; BuildSQL leaves out those whose table is missing.
  for (TJoinLink& j : ReadJoins(iJoins)) AddJoin(std::move(j));
  Options = iOptions;
}

int TJoinDesign::FindTable(std::string_view iTable) const {
  for (std::size_t i = 0; i < Tables.size(); ++i)
    if (SameName(Tables[i].Table, iTable)) return int(i);
  return -1;
}

bool TJoinDesign::AddTable(TJoinTable iTable) {
  if (FindTable(iTable.Table) >= 0) return false;
  const auto taken = [&] {
    return std::any_of(Tables.begin(), Tables.end(),
                       [&](const TJoinTable& t) { return t.Top == iTable.Top && t.Left == iTable.Left; });
  };
  // The test sees iTable's new place on each turn: with tables at 10/10 and 26/26, one added at
  // 10/10 ends at 42/42.
  while (taken()) {
    iTable.Top += 16;
    iTable.Left += 16;
  }
  Tables.push_back(std::move(iTable));
  // The first table added may arrive with an outer join set, which has to go.
  ResetFirstOuterJoin();
  return true;
}

void TJoinDesign::DeleteTable(std::string_view iTable) {
  // Copied first, because iTable may point into a row that the erasing moves or destroys.
  const std::string table(iTable);
  std::erase_if(Tables, [&](const TJoinTable& t) { return SameName(t.Table, table); });
  std::erase_if(Fields, [&](const TJoinField& f) { return SameName(f.Table, table); });
  std::erase_if(Joins, [&](const TJoinLink& j) { return SameName(j.TableA, table) || SameName(j.TableB, table); });
  ResetFirstOuterJoin();
}

int TJoinDesign::FindField(std::string_view iTable, std::string_view iField) const {
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (SameName(Fields[i].Table, iTable) && SameName(Fields[i].Field, iField)) return int(i);
  return -1;
}

int TJoinDesign::AddFields(std::string_view iTable, const std::vector<std::string>& iFields) {
  int last = -1;
  for (const std::string& name : iFields) {
    // The search covers rows appended earlier in this loop, so a name given twice gets one row.
    if (FindField(iTable, name) >= 0) continue;
    TJoinField f;
    f.Table = std::string(iTable);
    f.Field = name;
    Fields.push_back(std::move(f));
    last = int(Fields.size()) - 1;
  }
  return last;
}

bool TJoinDesign::FindJoin(std::string_view iTable) const {
  return std::any_of(Joins.begin(), Joins.end(),
                     [&](const TJoinLink& j) { return SameName(j.TableA, iTable) || SameName(j.TableB, iTable); });
}

bool TJoinDesign::FindJoin(std::string_view iTable, std::string_view iField) const {
  return std::any_of(Joins.begin(), Joins.end(), [&](const TJoinLink& j) {
    // Table and field have to match on the same side of the join.
    return (SameName(j.TableA, iTable) && SameName(j.FieldA, iField)) ||
           (SameName(j.TableB, iTable) && SameName(j.FieldB, iField));
  });
}

// Sides are compared as given, not crosswise, so the caller passes them in stored order; AddJoin
// sorts them before it asks.
int TJoinDesign::FindJoin(std::string_view iTableA, std::string_view iFieldA, std::string_view iTableB,
                          std::string_view iFieldB) const {
  for (std::size_t i = 0; i < Joins.size(); ++i) {
    const TJoinLink& j = Joins[i];
    if (SameName(j.TableA, iTableA) && SameName(j.FieldA, iFieldA) && SameName(j.TableB, iTableB) &&
        SameName(j.FieldB, iFieldB))
      return int(i);
  }
  return -1;
}

int TJoinDesign::AddJoin(TJoinLink iJoin) {
  // Equal names are exchanged too, once: the stored order is then the same whichever way the
  // designer dragged.
  if (UpperTrim(iJoin.TableB) <= UpperTrim(iJoin.TableA)) {
    // Fields move with their tables. A drag from Orders.CustId to Customers.Id is stored as
    // Customers.Id, Orders.CustId, so dragging it the other way finds that row and removes it.
    std::swap(iJoin.TableA, iJoin.TableB);
    std::swap(iJoin.FieldA, iJoin.FieldB);
  }
  const int found = FindJoin(iJoin.TableA, iJoin.FieldA, iJoin.TableB, iJoin.FieldB);
  if (found >= 0) {
    Joins.erase(Joins.begin() + found);
    return -1;
  }
  Joins.push_back(std::move(iJoin));
  return int(Joins.size()) - 1;
}

bool TJoinDesign::SomeTableNotJoined() const {
  if (Tables.size() < 2) return false;
  // This asks for some join per table, not for one connected whole: with A joined to B and C to D
  // the answer is false.
  return std::any_of(Tables.begin(), Tables.end(), [&](const TJoinTable& t) { return !FindJoin(t.Table); });
}

namespace {
template <class T>
bool Exchange(std::vector<T>& ioRows, int iA, int iB) {
  if (iA < 0 || iB < 0 || iA >= int(ioRows.size()) || iB >= int(ioRows.size())) return false;
  std::swap(ioRows[std::size_t(iA)], ioRows[std::size_t(iB)]);
  return true;
}
}  // namespace

void TJoinDesign::ExchangeTables(int iA, int iB) {
  // The row that arrives at the top loses its outer join; trading the rows back does not restore
  // it. Alias letters follow the new positions.
  if (Exchange(Tables, iA, iB)) ResetFirstOuterJoin();
}
void TJoinDesign::ExchangeFields(int iA, int iB) { Exchange(Fields, iA, iB); }
void TJoinDesign::ExchangeJoins(int iA, int iB) { Exchange(Joins, iA, iB); }

void TJoinDesign::ResetFirstOuterJoin() {
  if (!Tables.empty()) Tables.front().OuterJoin = "None";
}

// With Orders first and Customers second, set to "Left", and the visible field Orders.No, the text
// is SELECT, A.No, FROM Orders A, LEFT JOIN Customers B ON, (A.CustId = B.Id).
TLines TJoinDesign::BuildSQL() const {
  TLines lines;
  if (Tables.empty() || Fields.empty()) return lines;
  const TEscape escape = EscapeOf(Options.EscapeChars);
  const char* const openFrom = Options.FromBrackets ? "(" : "";
  const char* const closeFrom = Options.FromBrackets ? ")" : "";

  // Position and keyword of each table by its folded name, so that large designs stay linear.
  struct TPlace {
    std::string Alias;
    const char* Keyword;
  };
  std::unordered_map<std::string, TPlace> places;
  // For a name present twice the first row wins. The map is complete before anything looks into
  // it, so the pointers place returns stay valid.
  for (std::size_t i = 0; i < Tables.size(); ++i)
    places.try_emplace(UpperTrim(Tables[i].Table), TPlace{AliasLetters(int(i) + 1), OuterKeyword(Tables[i].OuterJoin)});
  const auto place = [&](std::string_view iTable) -> const TPlace* {
    const auto found = places.find(UpperTrim(iTable));
    return found == places.end() ? nullptr : &found->second;
  };
  const auto outer = [&](const TPlace* iPlace) { return iPlace && std::string_view(iPlace->Keyword) != "NONE"; };

  std::vector<TWhere> wheres;
  for (const TJoinLink& j : Joins) {
    const TPlace* a = place(j.TableA);
    const TPlace* b = place(j.TableB);
    if (!a || !b) continue;
    // One outer-joined side is enough to send the condition to an ON clause.
    TWhere w{j.TableA, a->Alias, j.TableB, b->Alias, outer(a) || outer(b), {}};
    std::string fieldA = j.FieldA, fieldB = j.FieldB;
    // AddJoin sorts by table name, the SQL by alias. Customers.Id, Orders.CustId with Orders as A
    // and Customers as B is turned round to A.CustId = B.Id.
    if (w.AliasA > w.AliasB) {
      std::swap(w.TableA, w.TableB);
      std::swap(w.AliasA, w.AliasB);
      std::swap(fieldA, fieldB);
    }
    w.Filter = w.AliasA + "." + escape.Wrap(fieldA) + " = " + w.AliasB + "." + escape.Wrap(fieldB);
    wheres.push_back(std::move(w));
  }

  std::vector<std::string> selects, groups, havings, orders;
  bool aggregate = false;
  for (const TJoinField& row : Fields) {
    std::string field = Trim(row.Field);
    if (field.empty()) continue;
    const std::string table = Trim(row.Table);
    std::string alias = Trim(row.Alias);
    const std::string kind = Trim(row.Kind);
    const std::string order = Trim(row.Order);
    if (field.find('"') == std::string::npos) field = escape.Wrap(field);
    if (!alias.empty() && alias.find('"') == std::string::npos) alias = escape.Wrap(alias);
    // A field whose table is not in the design stays without an alias in front.
    const TPlace* p = place(table);
    if (p) field = p->Alias + "." + field;
    std::string expression = field;
    if (SameTextNoTrim(kind, "Field")) {
      // Grouping takes the bare column, before any " * -1" is added. Hidden fields are not grouped
      // by, though their filters still count.
      if (row.Visible) groups.push_back(field);
    } else {
      aggregate = true;
      static const std::pair<const char*, const char*> kFunctions[] = {
          {"Sum", "SUM("}, {"Count", "COUNT("}, {"CountDistinct", "COUNT(DISTINCT "},
          {"Min", "MIN("}, {"Max", "MAX("},     {"Avg", "AVG("}};
      for (const auto& [name, open] : kFunctions)
        if (SameTextNoTrim(kind, name)) expression = open + field + ")";
    }
    if (row.Invert) expression += " * -1";
    // A plain field is filtered by its column, not inverted. An aggregate is filtered after
    // grouping and with its sign: an inverted Sum with "> 5" gives SUM(A.Qty) * -1 > 5 under
    // HAVING.
    for (const std::string& condition : FilterLines(row.Filter)) {
      if (SameTextNoTrim(kind, "Field"))
        wheres.push_back({table, p ? p->Alias : std::string(), {}, {}, outer(p), field + " " + condition});
      else
        havings.push_back(expression + " " + condition);
    }
    // An unquoted alias cannot hold a blank, so "Total Sum" becomes TotalSum.
    if (!escape.Open) std::erase(alias, ' ');
    if (!alias.empty()) expression += " AS " + alias;
    // Hidden rows leave only here, after their filters and the aggregate flag have been taken in.
    if (!row.Visible) continue;
    selects.push_back(std::move(expression));
    // ORDER BY refers to the place in the SELECT list, so it is counted after the push and hidden
    // rows take no number.
    const std::string position = std::to_string(selects.size());
    if (SameTextNoTrim(order, "Asc"))
      orders.push_back(position + " ASC");
    else if (SameTextNoTrim(order, "Desc"))
      orders.push_back(position + " DESC");
  }

  std::string from;
  int listed = 0;
  for (const TJoinTable& t : Tables) {
    const TPlace* p = place(t.Table);
    // Outer-joined tables get a clause of their own below; naming them here too would bring them
    // in twice.
    if (outer(p)) continue;
    if (listed++) from += ", ";
    from += escape.Table(t.Table) + " " + p->Alias;
  }
  if (listed > 1) from = openFrom + from + closeFrom;

  // From the last outer-joined table to the first: a condition between two of them goes to the
  // later one's clause, which is made first.
  std::vector<std::string> clauses, taken;
  // With B and C outer-joined and joins A-B and B-C, C comes first and takes B-C. B then takes A-B
  // and passes over B-C, because C is in taken by then.
  for (std::size_t i = Tables.size(); i-- > 0;) {
    const TJoinTable& t = Tables[i];
    const TPlace* p = place(t.Table);
    if (!outer(p)) continue;
    const auto isTaken = [&](const std::string& iTable) {
      return std::any_of(taken.begin(), taken.end(), [&](const std::string& n) { return n == UpperTrim(iTable); });
    };
    std::string conditions;
    for (const TWhere& w : wheres) {
      if (!w.OuterJoin) continue;
      if (!SameTextNoTrim(w.TableA, t.Table) && !SameTextNoTrim(w.TableB, t.Table)) continue;
      if (isTaken(w.TableA) || isTaken(w.TableB)) continue;
      if (!conditions.empty()) conditions += "\n   AND ";
      conditions += w.Filter;
    }
    // Inserted at the front to undo the backward walk: B's clause has to stand before C's, whose
    // condition uses B.
    clauses.insert(clauses.begin(), std::string(p->Keyword) + " JOIN " + escape.Table(t.Table) + " " + p->Alias +
                                        " ON\n  (" + conditions + ")");
    taken.push_back(UpperTrim(t.Table));
  }

  if (!selects.empty()) AppendItems(lines, Options.Distinct ? "SELECT DISTINCT" : "SELECT", selects, ",");
  lines.push_back("FROM " + from);
  for (const std::string& clause : clauses) AppendText(lines, clause);
  bool first = true;
  for (const TWhere& w : wheres) {
    // Conditions on outer-joined tables stay out of WHERE, where they would discard the unmatched
    // rows the outer join is there to keep.
    if (w.OuterJoin) continue;
    lines.push_back((first ? "WHERE " : "AND   ") + w.Filter);
    first = false;
  }
  // Without an aggregate no grouping is written. With aggregates alone groups is empty, GROUP BY
  // is left out and the whole result is one group.
  if (aggregate) {
    AppendItems(lines, "GROUP BY", groups, ",");
    AppendItems(lines, "HAVING", havings, " AND");
  }
  AppendItems(lines, "ORDER BY", orders, ",");
  return lines;
}

}  // namespace zelq::sqljoin
