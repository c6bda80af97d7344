#pragma once
// What the tree, subtree and distribution lists share: their list file (a section of
// number and name pairs, each member's own file after it), the listing of SHOW TREES and
// its kin, and the text helpers of their imports and exports.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DimensionCommon.h"
#include "zelq/base/Files.h"
#include "zelq/core/Command.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/FileRepository.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/ImportOptions.h"
#include "zelq/dimensions/Item.h"

namespace zelq::dimensions {

// Whether the command answered "OK" (its output line 1).
inline bool Succeeded(core::TCommand& iCommand) {
  return iCommand.Output().Count() > 0 && iCommand.Output()[0] == "OK";
}

// Writes "<iSection>" with the number and name of every member, then every member's file.
template <typename TList>
bool SaveMemberList(core::TCommand& iCommand, core::TDatabaseSave& iSave, std::string_view iFolder,
                    const std::string& iFileName, const char* iSection, TList& iList) {
  const bool saved = iSave.WriteValueFile(iCommand, iFolder, iFileName, [&](core::TFileWriter& iWriter) {
    iWriter.WriteString(iSection);
    iWriter.WriteInteger(iList.Count());
    for (const auto* member : iList) {
      iWriter.WriteInteger(member->Number());
      iWriter.WriteString(member->Name());
    }
  });
  if (!saved) return false;
  for (const auto* member : iList)
    if (!member->SaveFile(iCommand, iSave)) return false;
  return true;
}

// Reads the members named in the list file (made by iMake from nothing) and then their own
// files. Out of order, repeated or fixed numbers are passed over, and so are repeated names.
template <typename TList, typename TMake>
bool LoadMemberList(core::TCommand& iCommand, const std::string& iPath, const char* iSection, TList& ioList,
                    TMake iMake) {
  std::vector<std::pair<std::int32_t, std::string>> entries;
  if (!core::LoadNumberedNames(iCommand, iPath, iSection, entries)) return false;
  ioList.Clear();
  for (auto& [number, name] : entries) {
    if (number < 1000 || (ioList.Count() > 0 && number <= ioList.Item(ioList.Count() - 1)->Number())) continue;
    auto member = iMake();
    member->SetNumber(number);
    member->SetName(std::move(name));
    ioList.Add(std::move(member));
  }
  for (auto* member : ioList)
    if (!member->LoadFile(iCommand)) return false;
  return true;
}

// SHOW TREES, SHOW SUBTREES, SHOW DISTRIBUTIONS: FIND, MAXRECORDS, one record a member.
template <typename TMember, typename TList>
void ShowMembers(core::TCommand& iCommand, const TList& iList) {
  const core::TListingOptions options = core::ReadListingOptions(iCommand);
  const std::string find = core::UpperCase(options.Find);
  auto records = iCommand.Records(TMember::kListFields);
  for (const TMember* member : iList) {
    if (options.MaxRecords > 0 && records.Records() >= options.MaxRecords) break;
    if (!member->CheckFind(find)) continue;
    member->WriteListValues(records);
  }
  records.Finish();
  iCommand.Output().OK();
}

// SHOW TREE, SHOW SUBTREE, SHOW DISTRIBUTION: the member's record of its list, alone.
template <typename TMember>
void ShowMember(core::TCommand& iCommand, const TMember& iMember, core::TUnexpectedID iID) {
  try {
    auto records = iCommand.Records(TMember::kListFields);
    iMember.WriteListValues(records);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  }
}

// A file as the answers name it: relative to the Files folder, with "\" as clients write it.
inline std::string ShownFile(core::TCommand& iCommand, const std::string& iPath) {
  const std::string folder = core::BackslashToSlash(core::FilesFolder(iCommand)) + "/";
  const std::string path = core::BackslashToSlash(iPath);
  return core::SlashToBackslash(path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path);
}

// CAPTION1 .. CAPTION10 as 0 .. 9; -1 for other names.
inline int CaptionNumber(std::string_view iName) {
  if (iName.size() < 8 || iName.substr(0, 7) != "CAPTION") return -1;
  std::int32_t k = 0;
  if (!core::TryTextToInt(iName.substr(7), k) || k < 1 || k > core::CaptionCount ||
      std::to_string(k) != iName.substr(7))
    return -1;
  return k - 1;
}

// A factor text of an import: empty is 0, thousands separators go, a trailing "-" moves to
// the front (12.5- is -12.5), iDecimal is the decimal separator.
inline bool ReadFactor(std::string iText, char iDecimal, char iThousand, double& oValue) {
  if (iText.empty()) iText = "0";
  if (iThousand) std::erase(iText, iThousand);
  if (!iText.empty() && iText.back() == '-') {
    iText.pop_back();
    iText.insert(iText.begin(), '-');
  }
  if (iDecimal != '.') {
    if (iText.find('.') != std::string::npos) return false;
    for (char& c : iText)
      if (c == iDecimal) c = '.';
  }
  return core::TryTextToFloat(iText, oValue);
}

// A number of an export with iDecimal as decimal separator.
inline std::string FactorText(double iValue, char iDecimal) {
  std::string s = core::FloatToText(iValue);
  if (iDecimal != '.')
    for (char& c : s)
      if (c == '.') c = iDecimal;
  return s;
}

// The factor field of an export: bare, but quoted when quoting is on and the decimal
// separator is also the field separator, so that the file reads back.
inline std::string ExportFactor(double iValue, char iDecimal, char iSeparator, bool iQuoted) {
  std::string s = FactorText(iValue, iDecimal);
  return iQuoted && s.find(iSeparator) != std::string::npos ? core::QuoteText(s) : s;
}

// A text field of an export: bracketed and then quoted as the options say.
inline std::string ExportField(std::string_view iText, bool iBrackets, bool iQuoted) {
  std::string r = iBrackets ? core::BracketText(iText) : std::string(iText);
  return iQuoted ? core::QuoteText(r) : r;
}

// The fields a tree's or a distribution's export writes after each line's own, as the
// options ask for them: the captions, the attributes, the factor; and their titles on the
// header line.
class TExportColumns {
public:
  explicit TExportColumns(const TExportOptions& iOptions)
      : FOptions(iOptions), FSeparator(1, iOptions.FieldSeparator) {}
  std::string Text(std::string_view iText) const { return ExportField(iText, FOptions.Brackets, FOptions.Quoted); }
  const std::string& Separator() const { return FSeparator; }
  void HeaderTail(std::string& ioOut) const {
    for (int c = 0; c < core::CaptionCount; ++c)
      if (FOptions.Captions[static_cast<std::size_t>(c)]) ioOut += FSeparator + Text("Caption" + std::to_string(c + 1));
    if (FOptions.Attribute) ioOut += FSeparator + Text("Attribute");
    if (FOptions.Factor) ioOut += FSeparator + Text("Factor");
  }
  // iAttributes gives the member's attribute text, asked for only when it is written.
  template <class F>
  void Tail(std::string& ioOut, const core::TIdentifier& iMember, F&& iAttributes, double iFactor) const {
    for (int c = 0; c < core::CaptionCount; ++c)
      if (FOptions.Captions[static_cast<std::size_t>(c)]) ioOut += FSeparator + Text(CaptionOf(iMember, c));
    if (FOptions.Attribute) {
      const std::string a = iAttributes();
      ioOut += FSeparator + (FOptions.Quoted ? core::QuoteText(a) : a);
    }
    if (FOptions.Factor)
      ioOut += FSeparator + ExportFactor(iFactor, FOptions.DecimalSeparator, FOptions.FieldSeparator, FOptions.Quoted);
  }

private:
  const TExportOptions& FOptions;
  const std::string FSeparator;
};

// The text of an export, written out every 64000 bytes so that no export holds its whole
// file in memory.
class TExportText {
public:
  explicit TExportText(std::ostream& iOut) : FOut(iOut) { FText.reserve(2 * BufferSize); }
  // Append a line's fields here, then end it.
  std::string& Text() { return FText; }
  void EndLine() {
    FText += "\r\n";
    if (FText.size() >= BufferSize) Flush();
  }
  void Flush() {
    FOut.write(FText.data(), static_cast<std::streamsize>(FText.size()));
    FText.clear();
  }

private:
  static constexpr std::size_t BufferSize = 64000;
  std::ostream& FOut;
  std::string FText;
};

// Writes an export file (UTF-8 with a byte order mark) into a new file beside iPath and puts
// it in place only when it is whole, so that a failed export leaves the old file.
inline bool WriteExportFile(const std::string& iPath, std::string& oMessage,
                            const std::function<void(TExportText&)>& iWrite) {
  const std::string fresh = iPath + "~new";
  try {
    base::WriteNewFile(fresh, 0644, [&](std::ostream& iOut) {
      TExportText text(iOut);
      text.Text() = "\xEF\xBB\xBF";
      iWrite(text);
      text.Flush();
    });
    base::RenameInto(fresh, iPath);
    return true;
  } catch (const std::exception& e) {
    base::DiscardFile(fresh);
    oMessage = e.what();
    return false;
  }
}

}  // namespace zelq::dimensions
