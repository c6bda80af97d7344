/*
 * Composes the text requests that show, change, sum, copy and delete records, and checks that a
 * reply has the expected fields. Each builder starts with the command and its table lines, and
 * those that take a filter list add it through PreviewFilterLines. PreviewRequest fixes the field
 * order as dimensions, doubles, strings, and PreviewReplyFits depends on exactly that order.
 */
#include "zelq/client/PreviewLines.h"

#include "zelq/base/NumberText.h"

namespace zelq::client {

namespace {

std::string Bracket(std::string_view iName) { return "[" + std::string(iName) + "]"; }

// Pairs dimensions and items by position and stops at the shorter list, so a surplus name or item
// adds no line.
void AddItems(TLines& ioLines, const char* iKey, const std::vector<std::string>& iDimensions,
              const std::vector<std::string>& iItems) {
  for (std::size_t d = 0; d < iDimensions.size() && d < iItems.size(); ++d)
    ioLines.push_back(iKey + Bracket(iDimensions[d]) + "." + Bracket(iItems[d]));
}

}  // namespace

// Writes one line per item, repeating the dimension: items A and B of Region give
// FILTER=[Region].[A] and FILTER=[Region].[B]. A filter without items adds nothing.
TLines PreviewFilterLines(const std::vector<TPreviewFilter>& iFilters) {
  TLines lines;
  for (const TPreviewFilter& f : iFilters)
    for (const std::string& item : f.Items) lines.push_back("FILTER=" + Bracket(f.Dimension) + "." + Bracket(item));
  return lines;
}

TLines PreviewRequest(std::string_view iTable, std::string_view iMaxRecords, bool iNulls,
                      const std::vector<TPreviewFilter>& iFilters, const std::vector<std::string>& iDimensions,
                      const std::vector<std::string>& iDoubles, const std::vector<std::string>& iStrings) {
  TLines lines{"SHOW RECORDS", "TABLE=" + Bracket(iTable), "MAXRECORDS=" + std::string(iMaxRecords),
               std::string("NULLS=") + (iNulls ? "True" : "False")};
  // The returned list is a temporary that lives until the loop ends, so its strings can be moved
  // out.
  for (std::string& line : PreviewFilterLines(iFilters)) lines.push_back(std::move(line));
  for (const std::string& d : iDimensions)
    lines.push_back("DIMENSION=" + Bracket(d) + "." + Bracket(d) + ".[Caption1]");
  for (const std::string& f : iDoubles) lines.push_back("FIELD=" + Bracket(f));
  for (const std::string& f : iStrings) lines.push_back("FIELD=" + Bracket(f));
  return lines;
}

// Checks the number of fields first, then the type at each position. With 2 dimensions, 1 double
// and 1 string, field 2 must be ftDouble and fields 0, 1 and 3 ftString.
bool PreviewReplyFits(const TCommandTable& iReply, std::size_t iDimensions, std::size_t iDoubles,
                      std::size_t iStrings) {
  const std::vector<TField>& fields = iReply.Fields();
  if (fields.size() != iDimensions + iDoubles + iStrings) return false;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const bool number = f >= iDimensions && f < iDimensions + iDoubles;
    if (fields[f].FieldType != (number ? ftDouble : ftString)) return false;
  }
  return true;
}

// Cuts at the first equals sign: "A1=North" gives "A1". Without one, find returns npos and the
// whole value is kept. The result is a view, valid only as long as the caller's text.
std::string_view ItemName(std::string_view iValue) { return iValue.substr(0, iValue.find('=')); }

TLines PreviewSetRecord(std::string_view iTable, const std::vector<std::string>& iDimensions,
                        const std::vector<std::string>& iItems, std::string_view iField, std::string_view iValue) {
  TLines lines{"SET RECORD", "TABLE=" + Bracket(iTable)};
  AddItems(lines, "ITEM=", iDimensions, iItems);
  lines.push_back("VALUE=" + Bracket(iField) + "." + Bracket(iValue));
  return lines;
}

// Identifies the record by one FILTER line per dimension. With no pairs the request consists of
// the command and table alone, so callers must pass the full key of the record.
TLines PreviewDeleteRecord(std::string_view iTable, const std::vector<std::string>& iDimensions,
                           const std::vector<std::string>& iItems) {
  TLines lines{"DELETE RECORDS", "TABLE=" + Bracket(iTable)};
  AddItems(lines, "FILTER=", iDimensions, iItems);
  return lines;
}

// An empty filter list leaves a request that names only the table.
TLines PreviewDeleteRecords(std::string_view iTable, const std::vector<TPreviewFilter>& iFilters) {
  TLines lines{"DELETE RECORDS", "TABLE=" + Bracket(iTable)};
  for (std::string& line : PreviewFilterLines(iFilters)) lines.push_back(std::move(line));
  return lines;
}

// Collects the change lines first, because the request is returned empty when no row changes
// anything; callers can take an empty result as nothing to send. Otherwise the order is command,
// table, filters, changes.
TLines ModifyRequest(std::string_view iTable, const std::vector<TPreviewFilter>& iFilters,
                     const std::vector<TModifyRow>& iRows) {
  TLines rows;
  for (const TModifyRow& r : iRows) {
    const std::string field = Bracket(r.Field);
    const auto number = [&](const char* iKey, double iValue) {
      rows.push_back(iKey + field + "." + Bracket(base::FloatToText(iValue)));
    };
    switch (r.Modify) {
      case mkNone: break;
      case mkCopy: rows.push_back("COPY=" + field + "." + Bracket(r.Text)); break;
      case mkValue:
        // VALUE takes either a formatted number or the text as given, depending on the row's
        // Number flag.
        if (r.Number)
          number("VALUE=", r.Value);
        else
          rows.push_back("VALUE=" + field + "." + Bracket(r.Text));
        break;
      case mkFactor: number("FACTOR=", r.Value); break;
      // A percentage is sent as a factor, so 50 becomes 0.5.
      case mkPercent: number("FACTOR=", r.Value / 100); break;
      case mkTarget: number("TARGET=", r.Value); break;
      case mkDistribution: number("DISTRIBUTION=", r.Value); break;
    }
  }
  if (rows.empty()) return {};
  TLines lines{"UPDATE RECORDS", "TABLE=" + Bracket(iTable)};
  for (std::string& line : PreviewFilterLines(iFilters)) lines.push_back(std::move(line));
  lines.insert(lines.end(), rows.begin(), rows.end());
  return lines;
}

TLines SumsRequest(std::string_view iTable, const std::vector<TPreviewFilter>& iFilters,
                   const std::vector<std::string>& iDoubles) {
  TLines lines{"CONSOLIDATE RECORDS", "TABLE=" + Bracket(iTable)};
  for (std::string& line : PreviewFilterLines(iFilters)) lines.push_back(std::move(line));
  for (const std::string& d : iDoubles) lines.push_back("SUM=" + Bracket(d));
  return lines;
}

// Dimension rows produce a line only when they are fixed or distributed; other dimension rows are
// left out of the request. Value rows need a source field.
TLines CopyRequest(std::string_view iSource, std::string_view iDestination, bool iAdd, int iDateOffset,
                   const std::vector<TPreviewFilter>& iFilters, const std::vector<TCopyRecordsRow>& iRows) {
  TLines lines{"COPY RECORDS", "SOURCE=" + Bracket(iSource), "DESTINATION=" + Bracket(iDestination),
               std::string("ADD=") + (iAdd ? "True" : "False"), "DATEOFFSET=" + std::to_string(iDateOffset)};
  for (std::string& line : PreviewFilterLines(iFilters)) lines.push_back(std::move(line));
  for (const TCopyRecordsRow& r : iRows) {
    if (r.Kind == cfDimension) {
      if (r.Dimension == cdFixed) lines.push_back("DIMENSION=" + Bracket(r.Field) + ".[Fixed]." + Bracket(r.Item));
      if (r.Dimension == cdDistribution)
        lines.push_back("DIMENSION=" + Bracket(r.Field) + ".[Distribution]." + Bracket(r.Item));
      // Dimension rows leave here, before the test for an empty Source, since they work with Item
      // instead.
      continue;
    }
    if (r.Source.empty()) continue;
    const std::string fields = Bracket(r.Field) + "." + Bracket(r.Source);
    // Sum, minimum and maximum are written for any value field; count, factor, percent and target
    // only for doubles, and a row of another kind with one of these is dropped without a line.
    const bool number = r.Kind == cfDouble;
    switch (r.Modify) {
      case cmSum: lines.push_back("SUM=" + fields); break;
      case cmMin: lines.push_back("MIN=" + fields); break;
      case cmMax: lines.push_back("MAX=" + fields); break;
      case cmCount:
        if (number) lines.push_back("COUNT=" + fields);
        break;
      case cmFactor:
        if (number) lines.push_back("FACTOR=" + fields + "." + Bracket(base::FloatToText(r.Number)));
        break;
      case cmPercent:
        if (number) lines.push_back("FACTOR=" + fields + "." + Bracket(base::FloatToText(r.Number / 100)));
        break;
      case cmTarget:
        if (number) lines.push_back("TARGET=" + fields + "." + Bracket(base::FloatToText(r.Number)));
        break;
      case cmNone: break;
    }
  }
  return lines;
}

}  // namespace zelq::client
