#pragma once
// What both programs' value components send, show and keep, without Qt: the CONSOLIDATE RECORDS
// lines of one consolidated record (no dimension, no record limit) up to the visual formula and
// filter lines, the shown text with its arrow and colours chosen by the thresholds, and the
// studio's per-user settings of the value items. Pure functions of their arguments; any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/DataLines.h"
#include "zelq/client/IniStore.h"

namespace zelq::client {

struct TValueHead {
  std::string Table, Subtable;
  bool GroupsToFilters = false, Threads = true;
};

struct TValueRequest {
  TLines Lines;
  // Per item: its field in the reply (its place among the sent items), -1 when it is not sent.
  std::vector<int> Fields;
};

// CONSOLIDATE RECORDS, TABLE, SUBTABLE (when not empty), GROUPSTOFILTERS, THREADS, then one line
// per number item in order. An item of another kind (a file may hold one) sends nothing and
// takes no field, so the later items keep their values.
TValueRequest ValueRequestLines(const TValueHead& iHead, const std::vector<TBinding>& iItems);

// The colours are the program's own integers; Unset is its "not set" (the studio's clDefault,
// the presenter's opaque black): a threshold's text colour left unset keeps TextColor.
struct TValueLook {
  std::string Header, Value, ColorValue;
  double GreaterValue = 0, LessValue = 0;
  int GreaterArrow = 1, LessArrow = 2;  // arUp, arDown
  std::uint32_t ArrowColor = 0, GreaterArrowColor = 0, LessArrowColor = 0;
  std::uint32_t TextColor = 0, GreaterTextColor = 0, LessTextColor = 0;
  std::uint32_t Unset = 0x20000000;
};

struct TValueShown {
  std::string Text;       // the header, CR LF only between a header and a value, the value
  std::string ValueText;  // the formatted value alone ("" unless one record and a named item)
  double ColorNumber = 0;
  int Arrow = 0;  // arNone
  std::uint32_t ArrowColor = 0, TextColor = 0;
};

// The display of a value: iResult null while inactive. The items are found by caption (any
// case, not trimmed; the first of equal ones); their values are read at iFields. The value is
// formatted with the item's Format in the given separators and trimmed; the thresholds are
// divided by the compared item's division, as the server divides the values it sends. The
// greater test comes first and a comparison that is no number passes it.
TValueShown ValueDisplay(const TValueLook& iLook, const TCommandTable* iResult, const std::vector<TBinding>& iItems,
                         const std::vector<int>& iFields, char32_t iDecimal = U'.', char32_t iThousands = U',');

// The first item whose caption equals iCaption, letters compared without case, not trimmed; -1.
int FindValueCaption(const std::vector<TBinding>& iItems, std::string_view iCaption);

// ---- per-user settings ----

// "Value_" name "_" table "_Value_" uid.
std::string ValueItemSection(std::string_view iName, std::string_view iTable, std::string_view iUID);
struct TValueItemSettings {
  std::string Field, FieldCaption;
};
void SaveValueItem(TIniStore& ioStore, std::string_view iSection, const TValueItemSettings& iItem);
// What the section holds over ioItem (false: no such section, ioItem kept).
bool LoadValueItem(const TIniStore& iStore, std::string_view iSection, TValueItemSettings& ioItem);

}  // namespace zelq::client
