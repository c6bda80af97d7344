// Delimited text import and export of a distribution (IMPORT DISTRIBUTION, SET
// DISTRIBUTION ITEMS, EXPORT DISTRIBUTION). An import builds the new entries apart and puts
// them in place only when it succeeded, so a missing file or a failing line leaves the old
// entries as they were.
#include <array>
#include <filesystem>
#include <unordered_set>

#include "MemberListFile.h"
#include "zelq/base/Files.h"
#include "zelq/core/Command.h"
#include "zelq/core/FileRepository.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Distribution.h"
#include "zelq/dimensions/ImportOptions.h"

namespace zelq::dimensions {

using namespace zelq::core;

namespace {

class TDistributionImport {
public:
  explicit TDistributionImport(TDistribution& iDistribution)
      : FDistribution(iDistribution), FBuild(iDistribution.Dimension()) {}
  bool Adjust = false;
  std::int32_t Attribute = -1;
  std::array<std::int32_t, CaptionCount> Captions{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  TTextCoding Coding = tcNone;
  std::string Contains;
  bool CreateItems = false;
  std::int32_t DateOffset = 0;
  char DecimalSeparator = '.';
  bool EditItems = false;
  std::int32_t Factor = -1;
  std::int32_t Item = -1;
  char FieldSeparator = '\t';
  std::int32_t Headers = 0;
  std::int32_t MaxRecords = 0;
  bool Quoted = false;
  TReplace Replace;
  std::string Skip;
  char ThousandSeparator = 0;

  void Start() {
    FLineCount = FRecords = 0;
    FMaxColumn = std::max({Attribute, Factor, Item});
    for (std::int32_t c : Captions) FMaxColumn = std::max(FMaxColumn, c);
  }
  bool Line(TCommand& iCommand, const std::string& iLine);
  bool Finish(TCommand& iCommand, bool iSucceeded) {
    if (iSucceeded) {
      FDistribution.TakeEntries(FBuild);
      iCommand.Statistic().Value("Records", FRecords);
      iCommand.Output().OK();
    }
    return iSucceeded;
  }
  bool Lines(TCommand& iCommand, const TStringArray& iLines) {
    Start();
    for (const auto& line : iLines) {
      if (!Next(iCommand, line)) return Finish(iCommand, false);
      if (FStop) break;
    }
    return Finish(iCommand, true);
  }
  void File(TCommand& iCommand, const std::string& iPath);

private:
  // False when the line failed; sets FStop at the record limit.
  bool Next(TCommand& iCommand, const std::string& iLine) {
    ++FLineCount;
    if (FLineCount <= Headers) return true;
    if (MaxRecords > 0 && FLineCount > static_cast<std::int64_t>(MaxRecords) + Headers) {
      FStop = true;
      return true;
    }
    return Line(iCommand, iLine);
  }
  bool Fail(TCommand& iCommand, const std::string& iLine) {
    iCommand.Output().Value("Line", FLineCount);
    iCommand.Output().Add("");
    iCommand.Output().Add(ErrorLineText(iLine));
    return false;
  }
  bool ReadCaptions(TCommand& iCommand, TCaptionArray& oCaptions, TAttributeArray& oAttributes,
                    const std::string& iLine) {
    for (int c = 0; c < CaptionCount; ++c) {
      const std::int32_t column = Captions[static_cast<std::size_t>(c)];
      if (column < 0) continue;
      std::string caption = StripBrackets(FFields[static_cast<std::size_t>(column)]);
      if (Adjust) caption = ReplaceReservedChars(caption);
      if (IsInvalidNameEx(iCommand, "Caption", caption, false, true)) return false;
      oCaptions[static_cast<std::size_t>(c)] = std::move(caption);
    }
    if (Attribute >= 0 &&
        !ParseAttributeList(iCommand, FFields[static_cast<std::size_t>(Attribute)], Adjust, oAttributes))
      return Fail(iCommand, iLine);
    return true;
  }

  TDistribution& FDistribution;
  TDistribution FBuild;
  std::int32_t FMaxColumn = -1;
  std::int64_t FLineCount = 0, FRecords = 0;
  bool FStop = false;
  TStringArray FFields;
  std::unordered_set<const TItem*> FSeen;  // the items of FBuild
};

bool TDistributionImport::Line(TCommand& iCommand, const std::string& iLine) {
  if (iLine.empty()) return true;
  if (!Contains.empty() || !Skip.empty()) {
    const std::string upper = UpperCase(iLine);
    if (!Contains.empty() && upper.find(UpperCase(Contains)) == std::string::npos) return true;
    if (!Skip.empty() && upper.find(UpperCase(Skip)) != std::string::npos) return true;
  }
  const std::string separator(1, FieldSeparator);
  if (Quoted)
    SplitQuotedText(iLine, FFields, separator, true, true, false);
  else
    SplitText(iLine, FFields, separator, true, true, false);
  if (static_cast<std::int64_t>(FFields.size()) - 1 < FMaxColumn) {
    iCommand.Output().Error("Columns are missing.");
    return Fail(iCommand, iLine);
  }
  std::string name = Item >= 0 ? StripBrackets(FFields[static_cast<std::size_t>(Item)]) : std::string();
  name = Replace.Replace(name);
  if (Adjust) name = ReplaceReservedChars(name);
  if (IsInvalidName(iCommand, "Item", name)) return false;
  double factor = 1.0;
  if (Factor >= 0) {
    const std::string& text = FFields[static_cast<std::size_t>(Factor)];
    if (!ReadFactor(text, DecimalSeparator, ThousandSeparator, factor)) {
      iCommand.Output().Error("Invalid factor.");
      iCommand.Output().Value("Factor", text);
      return Fail(iCommand, iLine);
    }
  }
  TDimension& dimension = *FDistribution.Dimension();
  TItem* item = dimension.Items().FindItem(name);
  if (item && EditItems) {
    TCaptionArray captions;
    TAttributeArray attributes;
    if (!ReadCaptions(iCommand, captions, attributes, iLine)) return false;
    for (int c = 0; c < CaptionCount; ++c)
      if (Captions[static_cast<std::size_t>(c)] >= 0)
        SetCaptionOf(*item, c, std::move(captions[static_cast<std::size_t>(c)]));
    if (Attribute >= 0) SetAttributesOf(*item, std::move(attributes));
  } else if (!item) {
    if (dimension.IsFixed()) {
      iCommand.Output().Error("Dimension is fixed.");
      iCommand.Output().Value("Dimension", dimension.Name());
      iCommand.Output().Value("Item", name);
      return Fail(iCommand, iLine);
    }
    if (!CreateItems) {
      iCommand.Output().Error("Item not found.");
      iCommand.Output().Value("Item", name);
      return Fail(iCommand, iLine);
    }
    TCaptionArray captions;
    TAttributeArray attributes;
    if (!ReadCaptions(iCommand, captions, attributes, iLine)) return false;
    item = dimension.Items().NewItem(name);
    SetCaptionsOf(*item, captions);
    SetAttributesOf(*item, std::move(attributes));
  }
  if (DateOffset != 0 && dimension.IsDateTimeMain())
    if (TDimensionList* dimensions = dimension.Dimensions()) item = dimensions->OffsetItem(item, DateOffset);
  if (!item || !FSeen.insert(item).second) {
    iCommand.Output().Error("Item already exists.");
    iCommand.Output().Value("Item", name);
    return Fail(iCommand, iLine);
  }
  FBuild.AppendItem(item, factor);
  ++FRecords;
  return true;
}

void TDistributionImport::File(TCommand& iCommand, const std::string& iPath) {
  Start();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(iPath, ec)) {
    iCommand.Output().Error("File not found.");
    iCommand.Output().Value("File", ShownFile(iCommand, iPath));
    return;
  }
  TTextLineReader reader;
  std::string message;
  if (!reader.Open(iPath, Coding, message)) {
    iCommand.Output().Error("Reading file.");
    iCommand.Output().Value("File", ShownFile(iCommand, iPath));
    iCommand.Output().Add(message);
    return;
  }
  try {
    std::string line;
    while (reader.ReadLine(line)) {
      if (!Next(iCommand, line)) return;
      if (FStop) break;
    }
  } catch (const std::exception&) {
    iCommand.Output().Error("Reading file.");
    iCommand.Output().Value("File", ShownFile(iCommand, iPath));
    return;
  }
  Finish(iCommand, true);
}

}  // namespace

void TDistribution::SetDistributionItems(TCommand& iCommand) {
  TDistributionImport importer(*this);
  importer.Item = 0;
  importer.Factor = 1;
  importer.Adjust = true;
  TStringArray lines, parts;
  auto& input = iCommand.Input();
  for (std::size_t i = 1; i < input.Count(); ++i) {
    const std::string name = LineName(input[i]);
    if (name == "DATEOFFSET") importer.DateOffset = IntegerValue(LineValue(input[i]));
    if (name != "ITEM") continue;
    SplitText(LineValue(input[i]), parts, "\t", true, true, false);
    lines.push_back((parts.size() > 0 ? parts[0] : std::string()) + "\t" +
                    (parts.size() > 1 ? parts[1] : std::string()));
  }
  importer.Lines(iCommand, lines);
}

void TDistribution::ImportDistribution(TCommand& iCommand) {
  TDistributionImport importer(*this);
  std::string file;
  auto& input = iCommand.Input();
  for (std::size_t i = 1; i < input.Count(); ++i) {
    const std::string name = LineName(input[i]), value = LineValue(input[i]);
    const bool on = value == "TRUE";
    bool valid = true;
    if (name == "ADJUST")
      importer.Adjust = on;
    else if (name == "CREATEITEMS")
      importer.CreateItems = on;
    else if (name == "EDITITEMS")
      importer.EditItems = on;
    else if (name == "QUOTED")
      importer.Quoted = on;
    else if (name == "ITEM")
      valid = ParseColumn(iCommand, value, false, false, importer.Item);
    else if (name == "FACTOR")
      valid = ParseColumn(iCommand, value, false, false, importer.Factor);
    else if (name == "ATTRIBUTE")
      valid = ParseColumn(iCommand, value, false, false, importer.Attribute);
    else if (const int c = CaptionNumber(name); c >= 0)
      valid = ParseColumn(iCommand, value, false, false, importer.Captions[static_cast<std::size_t>(c)]);
    else if (name == "CODING")
      valid = ParseCoding(iCommand, value, importer.Coding);
    else if (name == "DECIMALSEPARATOR")
      valid = ParseDecimalSeparator(iCommand, value, importer.DecimalSeparator);
    else if (name == "FIELDSEPARATOR")
      valid = ParseFieldSeparator(iCommand, value, importer.FieldSeparator);
    else if (name == "THOUSANDSEPARATOR")
      valid = ParseThousandSeparator(iCommand, value, importer.ThousandSeparator);
    else if (name == "CONTAINS")
      importer.Contains = ExpandTabText(value);
    else if (name == "SKIP")
      importer.Skip = ExpandTabText(value);
    else if (name == "DATEOFFSET")
      importer.DateOffset = IntegerValue(value);
    else if (name == "HEADERS")
      importer.Headers = IntegerValue(value);
    else if (name == "MAXRECORDS")
      importer.MaxRecords = IntegerValue(value);
    else if (name == "FILE")
      file = value;
    else if (name == "REPLACE")
      valid = ParseReplace(iCommand, value, importer.Replace);
    if (!valid) return;
  }
  TStringArray files;
  if (!ResolveImportFiles(iCommand, file, files)) return;
  if (files.empty()) {
    iCommand.Output().Error("File not found.");
    iCommand.Output().Value("File", file);
    return;
  }
  importer.File(iCommand, files.front());
}

void TDistribution::ExportDistribution(TCommand& iCommand) const {
  TExportOptions options;
  std::string path;
  if (!ReadExportOptions(iCommand, options, path)) return;
  // Plain names, since lambdas below capture them.
  const bool attribute = options.Attribute, brackets = options.Brackets, factor = options.Factor,
             header = options.Header, quoted = options.Quoted;
  const auto& captions = options.Captions;
  const char decimal = options.DecimalSeparator, separator = options.FieldSeparator;
  const std::int32_t maxRecords = options.MaxRecords;
  auto text = [&](std::string_view iText) { return ExportField(iText, brackets, quoted); };
  const std::string sep(1, separator);
  std::int64_t records = 0;
  std::string message;
  const bool written = WriteExportFile(path, message, [&](TExportText& iText) {
    std::string& out = iText.Text();
    if (header) {
      out += text("Item");
      for (int c = 0; c < CaptionCount; ++c)
        if (captions[static_cast<std::size_t>(c)]) out += sep + text("Caption" + std::to_string(c + 1));
      if (attribute) out += sep + text("Attribute");
      if (factor) out += sep + text("Factor");
      iText.EndLine();
    }
    for (const auto& e : List()) {
      if (maxRecords > 0 && records >= maxRecords) break;
      out += text(e.Item->Name());
      for (int c = 0; c < CaptionCount; ++c)
        if (captions[static_cast<std::size_t>(c)]) out += sep + text(CaptionOf(*e.Item, c));
      if (attribute) {
        const std::string a = AttributesToText(AttributesOf(*e.Item));
        out += sep + (quoted ? QuoteText(a) : a);
      }
      if (factor) {
        out += sep + ExportFactor(e.Factor, decimal, separator, quoted);
      }
      iText.EndLine();
      ++records;
    }
  });
  if (!written) {
    iCommand.UnexpectedError("Cannot create file " + ShownFile(iCommand, path) + ". " + message, 1108);
    return;
  }
  iCommand.Statistic().Value("Records", records);
  iCommand.Output().OK();
}

}  // namespace zelq::dimensions
