// Delimited text import and export of a tree (IMPORT TREE, SET TREE ITEMS, EXPORT TREE).
// An import builds the new hierarchy in a tree of its own and puts it in place only when
// it succeeded, so a missing file or a failing line leaves the old tree as it was.
#include <array>
#include <filesystem>

#include "DelimitedImport.h"
#include "MemberListFile.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/base/Files.h"
#include "zelq/core/Command.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/FileRepository.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/ImportOptions.h"
#include "zelq/dimensions/Tree.h"
#include "zelq/dimensions/TreeList.h"

namespace zelq::dimensions {

using namespace zelq::core;

// Turns delimited lines into sums and placements of FBuild. The caller sets columns and options
// first and then calls File or Lines; both run Start, have each line handled by Line, and end in
// Finish whether or not the import succeeded.
class TTreeImport : public TDelimitedImport {
public:
  // FBuild shares the dimension, so its placements use the real items, but it is not in the
  // dimension's list of trees.
  TTreeImport(TTree& iTree) : FTree(iTree), FBuild(iTree.Dimension()) {}
  // Columns count from 0, and -1 means that the text has no such column.
  std::int32_t Invisible = -1;
  std::int32_t Kind = -1;
  std::int32_t Parent = -1;
  // The text in the parent column that stands for the top, compared trimmed and without regard to
  // case.
  std::string Top = "<Top>";

  void File(TCommand& iCommand, const std::string& iPath) {
    Start();
    Finish(iCommand, ImportFile(iCommand, iPath));
  }
  void Lines(TCommand& iCommand, const TStringArray& iLines) {
    Start();
    Finish(iCommand, ImportList(iCommand, iLines));
  }

private:
  void Start() {
    StartLines(std::max({Invisible, Kind, Parent}));
    // The lines say nothing about the top's own values, so they are carried over from the old
    // tree.
    FBuild.Top().AssignValues(FTree.Top());
  }
  bool Line(TCommand& iCommand, const std::string& iLine) override;
  void Finish(TCommand& iCommand, bool iSucceeded);

  TTree& FTree;
  TTree FBuild;
  // Items made by this import. They stay in the dimension even if it fails, so Finish needs them
  // to complete the old tree.
  std::vector<TItem*> FCreated;
};

// True goes on with the next line and false ends the import. Where an error returns Fail, the
// decision is left to that; a plain false ends it in any case. A line that SplitLine turns down
// without a failure is skipped.
bool TTreeImport::Line(TCommand& iCommand, const std::string& iLine) {
  bool failed = false;
  if (!SplitLine(iCommand, iLine, failed)) return !failed;
  std::string kind;
  if (!ParseTreeKind(iCommand, Kind >= 0 ? StripBrackets(UpperCase(Trim(Field(Kind)))) : std::string(), kind))
    return false;
  const std::string parentText = Parent >= 0 ? StripBrackets(Field(Parent)) : std::string();
  // The parent is looked up in the build and not in the old tree, so a sum must come in an earlier
  // line than its children.
  TTreeSum* parent = UpperCase(Trim(parentText)) == UpperCase(Trim(Top)) ? &FBuild.Top() : FBuild.FindSum(parentText);
  if (!parent) {
    iCommand.Output().Error(errors::kInvalidParent);
    iCommand.Output().Value("Parent", parentText);
    return Fail(iCommand, iLine);
  }
  // Without a factor column each node counts with 1.
  double factor = 1.0;
  if (Factor >= 0 && !ReadFactor(Field(Factor), DecimalSeparator, ThousandSeparator, factor)) {
    iCommand.Output().Error(errors::kInvalidFactor);
    iCommand.Output().Value("Factor", Field(Factor));
    return Fail(iCommand, iLine);
  }
  bool invisible = false;
  // An empty field reads as False, so only the invisible nodes need a value.
  if (Invisible >= 0 && !TryTextToBool(Field(Invisible).empty() ? "False" : Field(Invisible), invisible)) {
    iCommand.Output().Error(errors::kInvalidInvisible);
    // The detail line keeps the name that clients know.
    iCommand.Output().Value("Invisisble", Field(Invisible));
    return Fail(iCommand, iLine);
  }
  std::string name = Item >= 0 ? StripBrackets(Field(Item)) : std::string();
  if (Adjust) name = ReplaceReservedChars(name);
  if (kind == "SUM") {
    if (IsNameTooLong(iCommand, "Sum", name)) return Fail(iCommand, iLine);
    if (IsInvalidName(iCommand, "Sum", name)) return false;
    // AddSum gives null for a name already taken, and its result is used below without a test, so
    // this check has to stay ahead of it.
    if (FBuild.FindSum(name)) {
      iCommand.Output().Error(errors::kSumAlreadyExists);
      iCommand.Output().Value("Sum", name);
      return Fail(iCommand, iLine);
    }
    // A child is one deeper than its parent, so a parent at the limit can't take another sum,
    // though it can still take items.
    if (parent->Depth() >= TTree::MaxDepth) {
      // Deeper would be saved and never read back.
      iCommand.Output().Error(errors::kTreeIsTooDeep);
      iCommand.Output().Value("Sum", name);
      iCommand.Output().Value("Maximum", TTree::MaxDepth);
      return Fail(iCommand, iLine);
    }
    TCaptionArray captions;
    // Read before the sum is added, so bad captions don't leave a sum without its values in the
    // build.
    if (!ReadCaptions(iCommand, captions)) return false;
    TTreeSum* sum = FBuild.AddSum(*parent, std::move(name));
    SetCaptionsOf(*sum, captions);
    sum->SetFactor(factor);
    sum->SetInvisible(invisible);
  } else {
    // The replacements apply to item names only; a sum keeps its name as read.
    name = Replace.Replace(name);
    if (IsNameTooLong(iCommand, "Item", name)) return Fail(iCommand, iLine);
    if (IsInvalidName(iCommand, "Item", name)) return false;
    TDimension& dimension = *FTree.Dimension();
    TItem* item = dimension.Items().FindItem(name);
    // An existing item is changed only with EditItems, an unknown one made only with CreateItems
    // and a dimension that is not fixed. An existing item without EditItems passes both branches
    // and is simply placed.
    if (item ? EditItems : CreateItems && !dimension.IsFixed()) {
      TCaptionArray captions;
      if (!ReadCaptions(iCommand, captions)) return false;
      TAttributeArray attributes;
      if (Attribute >= 0 && !ParseAttributeList(iCommand, Field(Attribute), Adjust, attributes))
        return Fail(iCommand, iLine);
      if (!item) {
        // The item list hands a new item to every tree that takes new items; this tree is
        // being rebuilt, so the build takes it instead.
        item = dimension.Items().NewItem(name, &FTree);
        SetCaptionsOf(*item, captions);
        FCreated.push_back(item);
        if (FTree.AddNewItems()) FBuild.AddItem(FBuild.Top(), item);
      } else {
        // Only captions that have a column are set; the others keep their text instead of being
        // emptied.
        for (int c = 0; c < CaptionCount; ++c)
          if (Captions[static_cast<std::size_t>(c)] >= 0)
            SetCaptionOf(*item, c, std::move(captions[static_cast<std::size_t>(c)]));
      }
      if (Attribute >= 0) SetAttributesOf(*item, std::move(attributes));
    } else if (!item) {
      if (dimension.IsFixed()) {
        iCommand.Output().Error(errors::kDimensionIsFixed);
        iCommand.Output().Value("Dimension", dimension.Name());
        iCommand.Output().Value("Item", name);
      } else {
        iCommand.Output().Error(errors::kItemNotFound);
        iCommand.Output().Value("Item", name);
      }
      return Fail(iCommand, iLine);
    }
    FBuild.AddItem(*parent, item, factor, invisible);
  }
  // Counts the sums and items that were placed. Skipped and failing lines return earlier and are
  // not counted.
  ++FRecords;
  return true;
}

void TTreeImport::Finish(TCommand& iCommand, bool iSucceeded) {
  if (iSucceeded) {
    FTree.Clear();
    // The top's values are not taken over, but Start gave the build the same ones.
    FTree.TakeHierarchy(FBuild);
    iCommand.Statistic().Value("Records", FRecords);
    iCommand.Output().OK();
  } else if (FTree.AddNewItems()) {
    // The old hierarchy stays, and takes the items this import created as any new item.
    for (TItem* item : FCreated) FTree.AddItem(FTree.Top(), item);
  }
  // Runs after a failure too, since the old tree may just have received new items.
  if (TTreeList* trees = FTree.Dimension() ? &FTree.Dimension()->Trees() : nullptr) trees->ChangeTree(FTree);
}

// Reads the options, then imports the first file that resolves. A bad option or an unresolved file
// returns before the importer has started, so the tree is not touched.
void TTree::ImportTree(TCommand& iCommand) {
  TTreeImport importer(*this);
  std::string file;
  auto& input = iCommand.Input();
  auto column = [&](const std::string& iValue, std::int32_t& oColumn) {
    return ParseColumn(iCommand, iValue, false, false, oColumn);
  };
  for (std::size_t i = 1; i < input.Count(); ++i) {
    const std::string name = LineName(input[i]), value = LineValue(input[i]);
    bool valid = true;
    // Options shared by the imports are taken here, which is why the branch is empty. Names that
    // no branch knows are ignored.
    if (importer.ReadOption(iCommand, name, value, valid)) {
    } else if (name == "FILE") {
      file = value;
    } else if (name == "KIND") {
      valid = column(value, importer.Kind);
    } else if (name == "PARENT") {
      valid = column(value, importer.Parent);
    } else if (name == "INVISIBLE") {
      valid = column(value, importer.Invisible);
    } else if (name == "TOP") {
      importer.Top = value;
    } else if (name == "IGNOREERRORS") {
      importer.IgnoreErrors = value == "TRUE";
    }
    if (!valid) return;
  }
  std::string path;
  if (ResolveFirstImportFile(iCommand, file, path)) importer.File(iCommand, path);
}

// Rewrites the SUM and ITEM lines of the request as tab-delimited text and gives it to the same
// importer as a file. The result replaces the whole hierarchy; it is not added to the old one.
void TTree::SetTreeItems(TCommand& iCommand) {
  TTreeImport importer(*this);
  importer.Kind = 0;
  importer.Parent = 1;
  importer.Item = 2;
  // Captions start at column 3 and attributes are at 13, so there is room for ten captions at
  // most.
  for (int c = 0; c < CaptionCount; ++c) importer.Captions[static_cast<std::size_t>(c)] = 3 + c;
  importer.Attribute = 13;
  importer.Factor = 14;
  importer.Invisible = 15;
  importer.Adjust = true;
  importer.IgnoreErrors = iCommand.Value("IGNOREERRORS") == "TRUE";
  TStringArray lines, fields;
  auto& input = iCommand.Input();
  for (std::size_t i = 1; i < input.Count(); ++i) {
    const std::string name = LineName(input[i]);
    if (name != "SUM" && name != "ITEM") continue;
    SplitText(LineValue(input[i]), fields, "\t", true, true, false);
    if (fields.size() > 15) fields.resize(15);
    std::string line = name + "\t";
    // The line's name becomes column 0, so field f lands in column f + 1. Absent fields are filled
    // with empty text to keep later columns in place: "ITEM" with the fields Total and Apples
    // becomes ITEM, Total, Apples and eleven empty columns up to 13. Factor and invisible follow
    // as fields 13 and 14.
    for (std::size_t f = 0; f < 13; ++f) line += (f < fields.size() ? fields[f] : std::string()) + "\t";
    if (fields.size() > 13) line += fields[13] + "\t";
    if (fields.size() > 14) line += fields[14];
    lines.push_back(std::move(line));
  }
  // The attribute column is read only for items that are created or edited, which this
  // request never does.
  importer.Lines(iCommand, lines);
}

// ---- export ----

void TTree::ExportTree(TCommand& iCommand) const {
  TExportOptions options;
  // The column is written unless the request has an INVISIBLE line with a value other than TRUE.
  bool invisible = true;
  std::string top = "<Top>", path;
  const bool read =
      ReadExportOptions(iCommand, options, path, [&](const std::string& iName, const std::string& iValue) {
        if (iName == "INVISIBLE")
          invisible = iValue == "TRUE";
        else if (iName == "TOP")
          top = iValue;
        return true;
      });
  if (!read) return;
  const TExportColumns columns(options);
  const std::string& sep = columns.Separator();
  std::int64_t records = 0;
  std::string message;
  const bool written = WriteExportFile(path, message, [&](TExportText& iText) {
    std::string& out = iText.Text();
    if (options.Header) {
      // The header must keep the order of the rows below: kind, item, parent, the shared tail,
      // then invisible.
      out += columns.Text("Kind") + sep + columns.Text("Item") + sep + columns.Text("Parent");
      columns.HeaderTail(out);
      if (invisible) out += sep + columns.Text("Invisible");
      iText.EndLine();
    }
    // The walk gives a sum before what is below it, which is the order that an import needs to
    // find its parents.
    WalkBelow(*FTop, [&](const TTreeSum& iParent, const TTreeNode& iNode, std::int32_t) {
      // Tested before a row is written: a limit of 100 stops at the 101st node with 100 rows done.
      // Zero or less means no limit, and the header is not counted.
      if (options.MaxRecords > 0 && records >= options.MaxRecords) return tsStop;
      const bool isSum = iNode.IsSum();
      // A sum has its own name and captions, while a placement shows those of its item.
      const TIdentifier& id = isSum ? static_cast<const TIdentifier&>(static_cast<const TTreeSum&>(iNode))
                                    : static_cast<const TIdentifier&>(*static_cast<const TTreeItem&>(iNode).Item());
      // Nodes directly below the top get the TOP text as parent instead of the top's name. Its
      // default is the one the import uses, so an export can be read back without setting TOP.
      out += columns.Text(isSum ? "SUM" : "ITEM") + sep + columns.Text(id.Name()) + sep +
             columns.Text(&iParent == FTop.get() ? top : iParent.Name());
      columns.Tail(
          out, id, [&] { return isSum ? std::string() : AttributesToText(AttributesOf(id)); }, iNode.Factor());
      if (invisible) out += sep + BoolToText(iNode.Invisible());
      iText.EndLine();
      ++records;
      return tsBelow;
    });
  });
  // On failure only the error is answered, without a record count or OK.
  if (!written) {
    iCommand.UnexpectedError("Cannot create file " + ShownFile(iCommand, path) + ". " + message, core::ueExportTree);
    return;
  }
  iCommand.Statistic().Value("Records", records);
  iCommand.Output().OK();
}

}  // namespace zelq::dimensions
