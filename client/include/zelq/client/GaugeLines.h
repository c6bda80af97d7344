#pragma once
// What the studio's gauge sends and shows, without Qt: the CONSOLIDATE RECORDS lines of its one
// record (no dimension, no record limit, no nulls line), the value a scale takes from that
// record by its field caption, the text of a digital scale, and the per-user settings sections
// of its fields. Pure functions of their arguments; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/ValueLines.h"

namespace zelq::client {

// CONSOLIDATE RECORDS, TABLE, SUBTABLE (when not empty), GROUPSTOFILTERS, THREADS, then one line
// per number field in order (the forms of the value items); fields of other kinds send nothing
// and take no place in the reply.
TValueRequest GaugeRequestLines(const TValueHead& iHead, const std::vector<TBinding>& iFields);

// The number a scale shows: null while there is no result or it holds not exactly one record
// (the scale is then cleared); 0 when the caption is empty or names no field of the result, or
// the cell is null or no number. The caption is matched as the result table finds field names.
std::optional<double> GaugeScaleNumber(const TCommandTable* iResult, std::string_view iFieldCaption);

// The digital scale's text of a number: the shortest general form of up to 15 significant
// digits, with iDecimal as the decimal separator and no thousands ("1234,5"; "0" for zero).
std::string GaugeDigitalText(double iValue, char32_t iDecimal = U'.');

// "Gauge_" name "_" table "_Field_" uid, with the keys "Field" and "FieldCaption".
std::string GaugeFieldSection(std::string_view iName, std::string_view iTable, std::string_view iUID);

}  // namespace zelq::client
