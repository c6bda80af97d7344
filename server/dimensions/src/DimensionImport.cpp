/*
 * Moves a dimension's items out to delimited text files and back in. An export builds the whole
 * text in memory and writes it with a single call. An import reads its options from the command's
 * lines, resolves the file option to a list of paths and runs them one after another through the
 * same importer, which handles a file line by line. Items that are new wait in a TNewItems,
 * reached through FMade, and join the item list when their file ends, whether it ended well or
 * not. The name index is brought up to date after the last file that ran.
 */
#include "zelq/dimensions/DimensionImport.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "DelimitedImport.h"
#include "DimensionCommon.h"
#include "MemberListFile.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/base/Files.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/FileRepository.h"
#include "zelq/core/HashList.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/dimensions/Dimension.h"

namespace zelq::dimensions {

using namespace zelq::core;

// ---- export ----

std::string TDimensionExport::Field(std::string_view iText, bool iBracket) const {
  // Brackets go inside the quotes, and a quote in the text is doubled: with both options on, a"b
  // becomes "[a""b]".
  std::string r = iBracket && Brackets ? "[" + std::string(iText) + "]" : std::string(iText);
  if (!Quoted) return r;
  std::string q = "\"";
  for (char c : r) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Builds header and rows in the same column order: item, chosen captions, attributes. FRecords
// starts at 0 here and afterwards holds the number of rows written, without the header, which
// ExportFile reports.
std::string TDimensionExport::ExportText() {
  FRecords = 0;
  // The UTF-8 byte order mark, so that readers can tell the encoding.
  std::string text = "\xEF\xBB\xBF";
  const std::string separator(1, FieldSeparator);
  if (Header) {
    text += Field("Item", true);
    for (int c = 0; c < CaptionCount; ++c)
      if (Captions[static_cast<std::size_t>(c)]) text += separator + Field("Caption" + std::to_string(c + 1), true);
    if (Attribute) text += separator + Field("Attribute", true);
    text += "\r\n";
  }
  const TItemList& items = FDimension.Items();
  for (std::int32_t i = 0; i < items.Count(); ++i) {
    // StartRecord counts from 1: with 3, the positions 0 and 1 are passed over and the third item
    // comes first. Values of 1 or less skip nothing.
    if (i + 1 < StartRecord) continue;
    const TItem& item = *items.Item(i);
    text += Field(item.Name(), true);
    for (int c = 0; c < CaptionCount; ++c)
      if (Captions[static_cast<std::size_t>(c)]) text += separator + Field(CaptionOf(item, c), true);
    // The attribute values go out without brackets even when Brackets is on, unlike their header.
    if (Attribute) text += separator + Field(AttributesToText(AttributesOf(item)), false);
    text += "\r\n";
    // The row is counted before the test, so MaxRecords 2 stops after the second row. Zero or less
    // sets no limit.
    if (++FRecords == MaxRecords && MaxRecords > 0) break;
  }
  return text;
}

void TDimensionExport::ExportFile(TCommand& iCommand, const std::string& iPath) {
  const std::string text = ExportText();
  std::string message;
  if (!base::TryWriteFileAtomic(iPath, text, message)) {
    iCommand.UnexpectedError("Cannot create file " + ShownFile(iCommand, iPath) + ". " + message,
                             core::ueExportDimension);
    return;
  }
  iCommand.Statistic().Value("Records", FRecords);
  iCommand.Output().OK();
}

void TDimension::ExportDimension(TCommand& iCommand) {
  try {
    TDimensionExport exporter(*this);
    std::string path;
    const bool read =
        ReadExportOptions(iCommand, exporter, path, [&](const std::string& iName, const std::string& iValue) {
          if (iName == "STARTRECORD") exporter.StartRecord = IntegerValue(iValue);
          return true;
        });
    if (!read) return;
    exporter.ExportFile(iCommand, path);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueExportDimension);
  }
}

// ---- import ----

void TDimensionImport::Init() {
  // Counters start over with each file, so line numbers and statistics belong to one file.
  // FMaxColumn is the highest column index in use, counted from 0: with the item in column 0 and a
  // caption in column 3 it is 3, and a line needs at least 4 fields.
  FLineCount = FNewRecords = FRecords = 0;
  FMaxColumn = std::max(Item, Attribute);
  for (std::int32_t c : Captions) FMaxColumn = std::max(FMaxColumn, c);
}

// Adds the place to an error that the caller has already put out. It always returns false, so that
// a caller can return its result directly. The line number counts from 1 and includes the header
// lines.
bool TDimensionImport::LineError(TCommand& iCommand, const std::string& iPath, const std::string& iLine) {
  iCommand.Output().Value("File", ShownFile(iCommand, iPath));
  iCommand.Output().Value("Line", FLineCount);
  iCommand.Output().Add("");
  iCommand.Output().Add(ErrorLineText(iLine));
  return false;
}

// Names, captions and attributes are all parsed and checked before an item is touched, so a
// refused line changes nothing. False ends the import of the file.
bool TDimensionImport::ImportLine(TCommand& iCommand, const std::string& iPath, const std::string& iLine,
                                  TStringArray& ioFields) {
  if (!CheckImportLine(iCommand, iLine, [&] { return LineError(iCommand, iPath, iLine); })) return false;
  // A line that yields no fields here is passed over: it is no error and does not count as a
  // record.
  if (!SplitImportLine(iLine, Contains, Skip, Quoted, FieldSeparator, ioFields)) return true;
  if (static_cast<std::int64_t>(ioFields.size()) < static_cast<std::int64_t>(FMaxColumn) + 1) {
    iCommand.Output().Error(errors::kColumnsAreMissing);
    return LineError(iCommand, iPath, iLine);
  }
  std::string name = Item >= 0 ? Trim(StripBrackets(ioFields[static_cast<std::size_t>(Item)])) : std::string();
  // The order matters: EmptyItem steps in after the replacements, so it also serves a name that
  // they have emptied, and it is itself checked as a name below.
  name = Replace.Replace(name);
  if (Adjust) name = ReplaceReservedChars(name);
  if (name.empty()) name = EmptyItem;
  if (IsInvalidName(iCommand, "Item", name)) return LineError(iCommand, iPath, iLine);
  TCaptionArray captions;
  for (int c = 0; c < CaptionCount; ++c) {
    const std::int32_t column = Captions[static_cast<std::size_t>(c)];
    if (column < 0) continue;
    std::string caption = StripBrackets(ioFields[static_cast<std::size_t>(column)]);
    if (Adjust) caption = ReplaceReservedChars(caption);
    if (IsInvalidNameEx(iCommand, "Caption", caption, false, true)) return LineError(iCommand, iPath, iLine);
    captions[static_cast<std::size_t>(c)] = std::move(caption);
  }
  TAttributeArray attributes;
  if (Attribute >= 0 &&
      !ParseAttributeList(iCommand, ioFields[static_cast<std::size_t>(Attribute)], Adjust, attributes))
    return LineError(iCommand, iPath, iLine);
  ++FRecords;
  // Items made earlier in this file are not in the item list yet, hence the second search. A new
  // name on two lines thus makes one item, with 1 new and 2 records counted.
  TItem* item = FDimension.Items().FindItem(name);
  if (!item) item = FMade->Find(name);
  if (item) {
    // An item that already exists keeps the captions for which no column is imported.
    for (int c = 0; c < CaptionCount; ++c)
      if (Captions[static_cast<std::size_t>(c)] >= 0)
        SetCaptionOf(*item, c, std::move(captions[static_cast<std::size_t>(c)]));
  } else {
    item = FMade->Add(std::move(name));
    SetCaptionsOf(*item, captions);
    ++FNewRecords;
  }
  if (Attribute >= 0) SetAttributesOf(*item, std::move(attributes));
  return true;
}

bool TDimensionImport::ImportFile(TCommand& iCommand, const std::string& iPath, bool iFirst) {
  Init();
  if (!ImportFileExists(iCommand, iPath)) return false;
  // Only the first file may clear, or each file would wipe out the items of the one before. The
  // existence check comes earlier, so a file that fails it leaves the items in place.
  if (Clear && iFirst) FDimension.Clear();
  TItemList& items = FDimension.Items();
  // The name index grows once, to about the file's lines, instead of with every item. The
  // lines are guessed from the file's first megabyte (16 bytes a line at the least): a file of
  // a few long lines must not size an index for millions.
  struct stat st {};
  if (::stat(iPath.c_str(), &st) == 0) {
    std::int64_t lineBytes = 16;
    if (std::ifstream in{iPath, std::ios::binary}) {
      std::string sample(std::size_t{1} << 20, '\0');
      in.read(sample.data(), static_cast<std::streamsize>(sample.size()));
      sample.resize(static_cast<std::size_t>(in.gcount()));
      const auto ends = std::count_if(sample.begin(), sample.end(), [](char c) { return c == '\n' || c == '\r'; });
      // The added 1 counts an unended last line and prevents a division by zero. A full sample of
      // 1,048,576 bytes with 16,383 line ends gives 64 bytes a line, so a file of 67,108,864 bytes
      // is taken for 1,048,576 lines.
      lineBytes = std::max<std::int64_t>(lineBytes, static_cast<std::int64_t>(sample.size()) / (ends + 1));
    }
    const auto estimate = static_cast<std::int64_t>(st.st_size) / lineBytes + items.Count();
    if (estimate > items.NameHash().BucketCount() * 4LL) {
      // The size is capped at 16,777,216 before it is narrowed to 32 bits. The items already
      // present are entered again into the index set up here.
      items.NameHash().Init(static_cast<std::int32_t>(std::min<std::int64_t>(estimate, 1 << 24)), 8192);
      for (std::int32_t i = 0; i < items.Count(); ++i)
        items.NameHash().InsertName(items.Identifier(i)->Name(), items.Identifier(i));
    }
  }
  TTextLineReader reader;
  if (!OpenImportFile(iCommand, reader, iPath, Coding)) return false;
  // The lines before a failing one keep what they made.
  TNewItems made(items);
  // FMade points to a local, so ImportLine depends on being called from this loop. Each way out of
  // the loop has to call Join.
  FMade = &made;
  try {
    std::string line;
    TStringArray fields;
    while (reader.ReadLine(line)) {
      ++FLineCount;
      if (FLineCount <= Headers) continue;
      if (MaxRecords > 0 && FLineCount > static_cast<std::int64_t>(MaxRecords) + Headers) break;
      if (!ImportLine(iCommand, iPath, line, fields)) {
        made.Join();
        return false;
      }
    }
  } catch (const std::exception&) {
    made.Join();
    return ImportReadFailed(iCommand, iPath);
  }
  made.Join();
  const std::string shown = std::filesystem::path(iPath).filename().string();
  iCommand.Statistic().Value(shown + ": New", FNewRecords);
  iCommand.Statistic().Value(shown + ": Records", FRecords);
  iCommand.Output().OK();
  return true;
}

void TDimension::ImportDimension(TCommand& iCommand) {
  try {
    TDimensionImport importer(*this);
    std::string file;
    auto& input = iCommand.Input();
    for (std::size_t i = 1; i < input.Count(); ++i) {
      const std::string name = LineName(input[i]), value = LineValue(input[i]);
      const bool on = value == "TRUE";
      if (name == "ADJUST")
        importer.Adjust = on;
      else if (name == "ATTRIBUTE") {
        if (!ParseColumn(iCommand, value, false, false, importer.Attribute)) return;
      } else if (const int c = CaptionNumber(name); c >= 0) {
        if (!ParseColumn(iCommand, value, false, false, importer.Captions[static_cast<std::size_t>(c)])) return;
      } else if (name == "CLEAR")
        importer.Clear = on;
      else if (name == "CODING") {
        if (!ParseCoding(iCommand, value, importer.Coding)) return;
      } else if (name == "CONTAINS")
        importer.Contains = ExpandTabText(value);
      else if (name == "EMPTYITEM")
        importer.EmptyItem = value;
      else if (name == "FIELDSEPARATOR") {
        if (!ParseFieldSeparator(iCommand, value, importer.FieldSeparator)) return;
      } else if (name == "FILE")
        file = value;
      else if (name == "HEADERS")
        importer.Headers = IntegerValue(value);
      else if (name == "ITEM") {
        if (!ParseColumn(iCommand, value, false, false, importer.Item)) return;
      } else if (name == "MAXRECORDS")
        importer.MaxRecords = IntegerValue(value);
      else if (name == "QUOTED")
        importer.Quoted = on;
      else if (name == "REPLACE") {
        if (!ParseReplace(iCommand, value, importer.Replace)) return;
      } else if (name == "SKIP")
        importer.Skip = ExpandTabText(value);
    }
    TStringArray files;
    if (!ResolveImportFiles(iCommand, file, files)) return;
    bool first = true;
    for (const auto& path : files) {
      const bool imported = importer.ImportFile(iCommand, path, first);
      first = false;
      if (!imported) {
        // The failing file may already have joined items from its earlier lines, so the index
        // needs its update on this path too.
        Items().UpdateNameHash();
        return;
      }
    }
    if (!files.empty()) Items().UpdateNameHash();
    // Each imported file has added its own OK; the command answers with a single one.
    iCommand.Output().Clear();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueImportDimension);
  }
}

}  // namespace zelq::dimensions
