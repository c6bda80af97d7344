// Delimited text import and export of a distribution (IMPORT DISTRIBUTION, SET
// DISTRIBUTION ITEMS, EXPORT DISTRIBUTION). An import builds the new entries apart and puts
// them in place only when it succeeded, so a missing file or a failing line leaves the old
// entries as they were.
#include <array>
#include <filesystem>
#include <unordered_set>

#include "DelimitedImport.h"
#include "MemberListFile.h"
#include "zelq/base/ErrorTexts.h"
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

// Serves a single command: the caller sets the options, then calls Lines or File once. Both have
// their lines handled by Line and end in Finish. The column members inherited from the base are
// positions counted from 0, and a negative value means that the text has no such column.
class TDistributionImport : public TDelimitedImport {
public:
  explicit TDistributionImport(TDistribution& iDistribution)
      : FDistribution(iDistribution), FBuild(iDistribution.Dimension()) {}
  // Moves the items of a date dimension by this offset; 0 leaves them as named.
  std::int32_t DateOffset = 0;

  void Lines(TCommand& iCommand, const TStringArray& iLines) {
    StartLines(-1);
    Finish(iCommand, ImportList(iCommand, iLines));
  }
  void File(TCommand& iCommand, const std::string& iPath) {
    StartLines(-1);
    Finish(iCommand, ImportFile(iCommand, iPath));
  }

private:
  // Common end of both ways in. After a failure it adds nothing to the reply and leaves FBuild
  // unused; after a success the entries change hands in one step and the number of records is
  // reported.
  void Finish(TCommand& iCommand, bool iSucceeded) {
    if (!iSucceeded) return;
    FDistribution.TakeEntries(FBuild);
    iCommand.Statistic().Value("Records", FRecords);
    iCommand.Output().OK();
  }
  bool Line(TCommand& iCommand, const std::string& iLine) override;
  // Extends the method of the same name in the base by the attribute column, which is parsed only
  // if there is one. False means that the import has to stop.
  bool ReadCaptions(TCommand& iCommand, TCaptionArray& oCaptions, TAttributeArray& oAttributes,
                    const std::string& iLine) {
    if (!TDelimitedImport::ReadCaptions(iCommand, oCaptions)) return false;
    if (Attribute >= 0 && !ParseAttributeList(iCommand, Field(Attribute), Adjust, oAttributes))
      return Fail(iCommand, iLine);
    return true;
  }

  TDistribution& FDistribution;
  // Belongs to the same dimension as the target, so its entries can be moved over without looking
  // up the items again.
  TDistribution FBuild;
  std::unordered_set<const TItem*> FSeen;  // the items of FBuild
};

// Handles one line: clean the name, read the factor, find or create the item, shift it by the date
// offset, and append it. True continues the import, false ends it. Items are created and edited
// directly in the dimension; only the entries are held back until the end.
bool TDistributionImport::Line(TCommand& iCommand, const std::string& iLine) {
  bool failed = false;
  // No fields without a failure means that the line is merely skipped, so the import goes on with
  // the next one.
  if (!SplitLine(iCommand, iLine, failed)) return !failed;
  std::string name = Item >= 0 ? StripBrackets(Field(Item)) : std::string();
  // Replacement comes before the reserved characters are changed, so the pairs are matched against
  // the text as it stands in the source, and a replacement text is adjusted as well.
  name = Replace.Replace(name);
  if (Adjust) name = ReplaceReservedChars(name);
  if (IsNameTooLong(iCommand, "Item", name)) return Fail(iCommand, iLine);
  if (IsInvalidName(iCommand, "Item", name)) return false;
  // Without a factor column each item weighs 1.
  double factor = 1.0;
  if (Factor >= 0) {
    const std::string& text = Field(Factor);
    if (!ReadFactor(text, DecimalSeparator, ThousandSeparator, factor)) {
      iCommand.Output().Error(errors::kInvalidFactor);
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
    // Only captions that have a column are overwritten, so an existing item keeps its others. A
    // new item further down takes the complete set.
    for (int c = 0; c < CaptionCount; ++c)
      if (Captions[static_cast<std::size_t>(c)] >= 0)
        SetCaptionOf(*item, c, std::move(captions[static_cast<std::size_t>(c)]));
    if (Attribute >= 0) SetAttributesOf(*item, std::move(attributes));
  } else if (!item) {
    // Tested before CreateItems, because a fixed dimension accepts no new items whatever the
    // options say.
    if (dimension.IsFixed()) {
      iCommand.Output().Error(errors::kDimensionIsFixed);
      iCommand.Output().Value("Dimension", dimension.Name());
      iCommand.Output().Value("Item", name);
      return Fail(iCommand, iLine);
    }
    if (!CreateItems) {
      iCommand.Output().Error(errors::kItemNotFound);
      iCommand.Output().Value("Item", name);
      return Fail(iCommand, iLine);
    }
    TCaptionArray captions;
    TAttributeArray attributes;
    // Read before the item is created, so a faulty attribute list does not leave behind a new item
    // without its captions and attributes.
    if (!ReadCaptions(iCommand, captions, attributes, iLine)) return false;
    item = dimension.Items().NewItem(name);
    SetCaptionsOf(*item, captions);
    SetAttributesOf(*item, std::move(attributes));
  }
  if (DateOffset != 0 && dimension.IsDateTimeMain())
    if (TDimensionList* dimensions = dimension.Dimensions()) item = dimensions->OffsetItem(item, DateOffset);
  // Duplicates are tested after the shift, on the item that will really be listed. Two lines that
  // shift to the same item therefore end the import, while Assign would add their factors. The
  // message shows the name from the line, not that of the shifted item.
  if (!item || !FSeen.insert(item).second) {
    iCommand.Output().Error(errors::kItemAlreadyExists);
    iCommand.Output().Value("Item", name);
    return Fail(iCommand, iLine);
  }
  // AppendItem does not look for duplicates itself; FSeen has just done so without a search
  // through the list.
  FBuild.AppendItem(item, factor);
  ++FRecords;
  return true;
}

}  // namespace

// Turns the ITEM lines of the command into two-column text and runs them through the same importer
// as a file, with the item in column 0 and the factor in column 1.
void TDistribution::SetDistributionItems(TCommand& iCommand) {
  TDistributionImport importer(*this);
  importer.Item = 0;
  importer.Factor = 1;
  importer.Adjust = true;
  TStringArray lines, parts;
  auto& input = iCommand.Input();
  for (std::size_t i = 1; i < input.Count(); ++i) {
    const std::string name = LineName(input[i]);
    // The lines are imported only after this loop, so DATEOFFSET applies to all items even if it
    // comes after them.
    if (name == "DATEOFFSET") importer.DateOffset = IntegerValue(LineValue(input[i]));
    if (name != "ITEM") continue;
    SplitText(LineValue(input[i]), parts, "\t", true, true, false);
    // Each line gets exactly two fields: further parts are dropped, and a missing factor becomes
    // an empty field.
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
    bool valid = true;
    // The importer gets the first look at each option, and the empty branch means that it took the
    // line. It reports a bad value through valid, and the command then ends before a file is
    // opened.
    if (importer.ReadOption(iCommand, name, value, valid)) {
    } else if (name == "DATEOFFSET") {
      importer.DateOffset = IntegerValue(value);
    } else if (name == "FILE") {
      file = value;
    }
    if (!valid) return;
  }
  std::string path;
  // If no file can be resolved, the refusal is already in the reply, so there is nothing left to
  // do here.
  if (ResolveFirstImportFile(iCommand, file, path)) importer.File(iCommand, path);
}

void TDistribution::ExportDistribution(TCommand& iCommand) const {
  TExportOptions options;
  std::string path;
  if (!ReadExportOptions(iCommand, options, path)) return;
  const TExportColumns columns(options);
  std::int64_t records = 0;
  std::string message;
  const bool written = WriteExportFile(path, message, [&](TExportText& iText) {
    std::string& out = iText.Text();
    if (options.Header) {
      out += columns.Text("Item");
      columns.HeaderTail(out);
      iText.EndLine();
    }
    for (const auto& e : List()) {
      // A limit of 0 or less means no limit. The header does not count: with MaxRecords 2 and 5
      // entries the file gets the header and 2 lines.
      if (options.MaxRecords > 0 && records >= options.MaxRecords) break;
      out += columns.Text(e.Item->Name());
      // The attribute text is passed as a function, which leaves it to Tail whether and when to
      // build it.
      columns.Tail(
          out, *e.Item, [&] { return AttributesToText(AttributesOf(*e.Item)); }, e.Factor);
      iText.EndLine();
      ++records;
    }
  });
  if (!written) {
    iCommand.UnexpectedError("Cannot create file " + ShownFile(iCommand, path) + ". " + message,
                             core::ueExportDistribution);
    return;
  }
  iCommand.Statistic().Value("Records", records);
  iCommand.Output().OK();
}

}  // namespace zelq::dimensions
