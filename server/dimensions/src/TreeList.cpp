#include "zelq/dimensions/TreeList.h"

#include <algorithm>

#include "DimensionCommon.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabasePart.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"

namespace zelq::dimensions {

using namespace zelq::core;

TTreeList::TTreeList(TDimension* iDimension) : TIdentifierList(iDimension, "Tree", 1024) {}

TDimension* TTreeList::Dimension() const { return static_cast<TDimension*>(Parent()); }
TDatabase* TTreeList::Database() const { return Dimension()->Database(); }

void TTreeList::AddNewItem(TItem* iItem, const TTree* iExcept) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    TTree* tree = Tree(i);
    if (tree != iExcept && tree->AddNewItems()) tree->AddItem(tree->Top(), iItem);
  }
}

void TTreeList::DeleteItems() {
  for (std::int32_t i = 0; i < Count(); ++i) Tree(i)->DeleteItems();
}

void TTreeList::DeleteItems(const TIdentifierArray& iItems) {
  for (std::int32_t i = 0; i < Count(); ++i) Tree(i)->DeleteItems(iItems);
}

void TTreeList::ChangeTree(TTree& iTree) {
  Dimension()->Items().ChangeTrees();
  if (TDatabase* database = Database())
    if (ITableList* tables = database->Tables()) tables->ChangeTree(iTree);
}

TTree* TTreeList::RouteTree(TCommand& iCommand) {
  TIdentifier* found = nullptr;
  return ParseIdentifier(iCommand, false, found) ? static_cast<TTree*>(found) : nullptr;
}

TTree* TTreeList::CreateTree(TCommand& iCommand, bool iShow) {
  try {
    std::string name;
    TCaptionArray captions;
    if (!ParseCreate(iCommand, name, captions)) return nullptr;
    auto tree = std::make_shared<TTree>(Dimension());
    tree->SetName(std::move(name));
    SetCaptionsOf(*tree, captions);
    tree->SetAddNewItems(iCommand.Value("ADDNEWITEMS") == "TRUE");
    TTree* result = tree.get();
    InsertIdentifier(std::move(tree));
    if (iShow) result->ShowTree(iCommand);
    return result;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1251);
    return nullptr;
  }
}

void TTreeList::EditTree(TCommand& iCommand) {
  try {
    std::string name;
    TCaptionArray captions;
    TIdentifier* found = nullptr;
    if (!ParseEdit(iCommand, name, captions, found)) return;
    auto* tree = static_cast<TTree*>(found);
    if (name != tree->Name()) tree->SetName(std::move(name));
    SetCaptionsOf(*tree, captions);
    if (iCommand.Input().IndexOfName("ADDNEWITEMS") >= 0) tree->SetAddNewItems(iCommand.Value("ADDNEWITEMS") == "TRUE");
    tree->ShowTree(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1252);
  }
}

TTree* TTreeList::CopyTree(TCommand& iCommand) {
  try {
    const std::string copyName = iCommand.Value("COPY");
    TIdentifier* found = nullptr;
    if (!ParseCopy(iCommand, copyName, found)) return nullptr;
    const auto& source = static_cast<const TTree&>(*found);
    auto tree = std::make_shared<TTree>(Dimension());
    tree->SetName(copyName);
    SetCaptionsOf(*tree, CaptionsOf(source));
    tree->Assign(source);
    TTree* result = tree.get();
    InsertIdentifier(std::move(tree));
    result->ShowTree(iCommand);
    return result;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1250);
    return nullptr;
  }
}

void TTreeList::DeleteTree(TCommand& iCommand) {
  try {
    TIdentifierArray trees;
    if (!ParseIdentifiers(iCommand, false, trees)) return;
    if (TDatabase* database = Database())
      if (ITableList* tables = database->Tables()) tables->DeleteTree(trees);
    DeleteIdentifiers(trees);
    Dimension()->Items().ChangeTrees();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1253);
  }
}

void TTreeList::ClearTree(TCommand& iCommand) {
  try {
    TIdentifierArray trees;
    if (!ParseIdentifiers(iCommand, false, trees)) return;
    for (TIdentifier* tree : trees) {
      static_cast<TTree*>(tree)->Clear();
      // The same notices as an import: nothing may keep a sum that is gone.
      ChangeTree(*static_cast<TTree*>(tree));
    }
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1249);
  }
}

void TTreeList::SetTreeItems(TCommand& iCommand) {
  TTree* created = nullptr;
  try {
    const std::string name = iCommand.Value("TREE");
    TTree* tree = FindTree(name);
    if (!tree) {
      if (iCommand.Value("CREATE") != "TRUE") {
        iCommand.Output().Error("Tree not found.");
        iCommand.Output().Value("Tree", name);
        return;
      }
      tree = created = CreateTree(iCommand, false);
      if (!tree) return;
    }
    tree->SetTreeItems(iCommand);
    if (created && !(iCommand.Output().Count() > 0 && iCommand.Output()[0] == "OK")) DeleteIdentifier(created);
  } catch (const std::exception& e) {
    if (created) DeleteIdentifier(created);
    iCommand.UnexpectedError(e.what(), 1254);
  }
}

void TTreeList::ShowTree(TCommand& iCommand) {
  if (TTree* tree = RouteTree(iCommand)) tree->ShowTree(iCommand);
}

void TTreeList::ShowTrees(TCommand& iCommand) {
  try {
    const TListingOptions options = ReadListingOptions(iCommand);
    const std::string find = UpperCase(options.Find);
    TTree::WriteTreeFields(iCommand);
    std::int32_t written = 0;
    for (std::int32_t i = 0; i < Count(); ++i) {
      if (options.MaxRecords > 0 && written >= options.MaxRecords) break;
      const TTree* tree = Tree(i);
      if (!tree->CheckFind(find)) continue;
      tree->WriteTreeValues(iCommand);
      ++written;
    }
    iCommand.WriteRecords(written);
    iCommand.Statistic().Value("Records", written);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1258);
  }
}

void TTreeList::ShowTreeItems(TCommand& iCommand) {
  try {
    TTree* tree = RouteTree(iCommand);
    if (!tree) return;
    bool invisibles = true, sumsOnly = false;
    std::int32_t level = 0;
    auto& input = iCommand.Input();
    for (std::size_t i = 1; i < input.Count(); ++i) {
      const std::string name = LineName(input[i]), value = LineValue(input[i]);
      if (name == "INVISIBLES")
        invisibles = value == "TRUE";
      else if (name == "LEVEL")
        level = IntegerValue(value);
      else if (name == "SUMSONLY")
        sumsOnly = value == "TRUE";
      else if (name == "SUBTREE") {
        // No tree of this build has subtrees.
        iCommand.Output().Error("Subtree not found.");
        iCommand.Output().Value("Subtree", value);
        return;
      }
    }
    tree->ShowTreeItems(iCommand, level, sumsOnly, invisibles);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1255);
  }
}

void TTreeList::ShowTreeSumItems(TCommand& iCommand) {
  try {
    if (TTree* tree = RouteTree(iCommand)) tree->ShowTreeSumItems(iCommand, iCommand.Value("SUM"));
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1256);
  }
}

void TTreeList::ExportTree(TCommand& iCommand) {
  try {
    if (TTree* tree = RouteTree(iCommand)) tree->ExportTree(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1259);
  }
}

void TTreeList::ImportTree(TCommand& iCommand) {
  try {
    if (TTree* tree = RouteTree(iCommand)) tree->ImportTree(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1260);
  }
}

// ---- the list file ----

bool TTreeList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  const std::string name = std::to_string(Dimension()->Number()) + "_List.qdat";
  const bool saved = iSave.WriteValueFile(iCommand, "Trees", name, [this](TFileWriter& iWriter) {
    iWriter.WriteString("Trees");
    iWriter.WriteInteger(Count());
    for (std::int32_t i = 0; i < Count(); ++i) {
      iWriter.WriteInteger(Tree(i)->Number());
      iWriter.WriteString(Tree(i)->Name());
    }
  });
  if (!saved) return false;
  for (std::int32_t i = 0; i < Count(); ++i)
    if (!Tree(i)->SaveFile(iCommand, iSave)) return false;
  return true;
}

bool TTreeList::LoadFile(TCommand& iCommand) {
  const std::string path =
      DatabaseFilePath(Database()->Directory(), "Trees", std::to_string(Dimension()->Number()) + "_List.qdat");
  std::vector<std::pair<std::int32_t, std::string>> entries;
  const bool read = LoadValueFile(iCommand, path, [&](TFileReader& iReader, const std::string& iSection) {
    if (iSection == "Trees") {
      entries.clear();
      const std::int32_t n = iReader.ReadCount(1000000);
      for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t number = iReader.ReadInteger();
        entries.emplace_back(number, iReader.ReadString());
      }
    }
    return true;
  });
  if (!read) return false;
  Clear();
  for (auto& [number, name] : entries) {
    // Out of order, repeated or fixed numbers and repeated names are passed over.
    if (number < 1000 || (Count() > 0 && number <= Tree(Count() - 1)->Number())) continue;
    auto tree = std::make_shared<TTree>(Dimension());
    tree->SetNumber(number);
    tree->SetName(std::move(name));
    AddIdentifier(std::move(tree));
  }
  for (std::int32_t i = 0; i < Count(); ++i)
    if (!Tree(i)->LoadFile(iCommand)) return false;
  return true;
}

}  // namespace zelq::dimensions
