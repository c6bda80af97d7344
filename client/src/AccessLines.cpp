#include "zelq/client/AccessLines.h"

#include "zelq/client/AdminLines.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::client {

namespace {

// The kind of the first word iText equals, as its flags; "Default" when none does.
void KindOf(std::string_view iText, const std::function<std::string(const std::string&)>& iWord, bool& oAdmin,
            bool& oDesigner) {
  oAdmin = oDesigner = false;
  // Compared in this order: a translation that gives two kinds the same word takes the first.
  for (const char* kind : {"Default", "Admin", "Designer"})
    if (SameTextNoTrim(iText, iWord(kind))) {
      oAdmin = std::string_view(kind) == "Admin";
      oDesigner = std::string_view(kind) != "Default";
      return;
    }
}

std::string Flag(std::string_view iWord, bool iValue) { return std::string(iWord) + "=" + BoolToText(iValue); }

}  // namespace

const std::array<std::string, 3>& RoleKinds() {
  static const std::array<std::string, 3> kKinds = {"Default", "Designer", "Admin"};
  return kKinds;
}

std::string RoleKindToText(bool iAdmin, bool iDesigner) {
  return iAdmin ? "Admin" : iDesigner ? "Designer" : "Default";
}

void ValueToRoleKind(std::string_view iText, bool& oAdmin, bool& oDesigner) {
  KindOf(
      iText, [](const std::string& iKind) { return iKind; }, oAdmin, oDesigner);
}

void TextToRoleKind(std::string_view iText, const std::function<std::string(const std::string&)>& iTranslate,
                    bool& oAdmin, bool& oDesigner) {
  KindOf(iText, iTranslate, oAdmin, oDesigner);
}

TLines UserRequest(bool iNew, std::string_view iUser, const TUserFields& iFields) {
  TLines lines;
  if (iNew) {
    lines = {"CREATE USER", NameLine("USER", iFields.User), "PASSWORD=" + iFields.Password};
  } else {
    lines = {"EDIT USER", NameLine("USER", iUser)};
  }
  lines.push_back(Flag("ACTIVE", iFields.Active));
  lines.push_back(Flag("ADMIN", iFields.Admin));
  lines.push_back(Flag("DESIGNER", iFields.Designer));
  lines.push_back(NameLine("DOMAIN", iFields.Domain));
  lines.push_back(NameLine("ROLE", iFields.Role));
  lines.push_back(NameLine("WORKSHEET", iFields.Worksheet));
  return lines;
}

TLines PasswordRequest(std::string_view iUser, std::string_view iPassword) {
  return {"EDIT USER PASSWORD", NameLine("USER", iUser), "PASSWORD=" + std::string(iPassword)};
}

TLines RoleRequest(bool iNew, std::string_view iRole, std::string_view iName, bool iAdmin, bool iDesigner,
                   std::string_view iWorksheet) {
  return {iNew ? "CREATE ROLE" : "EDIT ROLE", NameLine("ROLE", iNew ? iName : iRole), Flag("ADMIN", iAdmin),
          Flag("DESIGNER", iDesigner), NameLine("WORKSHEET", iWorksheet)};
}

std::string OwnerWord(TPermissionOwner iOwner) { return iOwner == poUser ? "USER" : "ROLE"; }

std::string PermissionKindWord(TPermissionKind iKind) {
  static const char* const kWords[] = {"DIMENSION", "TABLE", "CALCULATION", "SCRIPT"};
  return kWords[iKind];
}

const std::vector<std::string>& PermissionLevels(TPermissionKind iKind) {
  static const std::vector<std::string> kData = {"None", "Read", "Write"};
  static const std::vector<std::string> kRun = {"None", "Run"};
  return iKind == pkDimension || iKind == pkTable ? kData : kRun;
}

TLines ShowPermissionsRequest(TPermissionOwner iOwner, TPermissionKind iKind, std::string_view iFirst) {
  return {"SHOW " + PermissionKindWord(iKind) + " " + OwnerWord(iOwner) + " PERMISSIONS",
          NameLine(OwnerWord(iOwner), iFirst)};
}

std::vector<TLines> PermissionPasses(TPermissionOwner iOwner, TPermissionKind iKind,
                                     const std::vector<std::string>& iNames, const std::vector<TPermissionRow>& iRows) {
  std::vector<TLines> passes;
  const std::string kind = PermissionKindWord(iKind);
  for (const std::string& level : PermissionLevels(iKind)) {
    TLines lines{"SET " + kind + " " + OwnerWord(iOwner) + " PERMISSION"};
    for (const std::string& name : iNames) lines.push_back(NameLine(OwnerWord(iOwner), name));
    const std::size_t named = lines.size();
    for (const TPermissionRow& row : iRows)
      if (row.Level == level) lines.push_back(NameLine(kind, row.Object));
    if (lines.size() == named) continue;
    lines.push_back(NameLine("PERMISSION", level));
    passes.push_back(std::move(lines));
  }
  return passes;
}

std::string PermissionsCaption(std::string_view iWord, const std::vector<std::string>& iNames) {
  std::string caption = std::string(iWord) + ": ";
  for (std::size_t i = 0; i < iNames.size() && i < 3; ++i) caption += (i ? "," : "") + iNames[i];
  if (iNames.size() > 3) caption += "...";
  return caption;
}

bool SameEntry(const TPermissionEntry& iA, const TPermissionEntry& iB) {
  return SameTextNoTrim(Trim(iA.Tree), Trim(iB.Tree)) && SameTextNoTrim(Trim(iA.Item), Trim(iB.Item));
}

TLines ShowItemPermissionsRequest(TPermissionOwner iOwner, std::string_view iDimension, std::string_view iFirst) {
  return {"SHOW ITEM " + OwnerWord(iOwner) + " PERMISSIONS", NameLine("DIMENSION", iDimension),
          NameLine(OwnerWord(iOwner), iFirst)};
}

TLines SetItemPermissionRequest(TPermissionOwner iOwner, std::string_view iDimension,
                                const std::vector<std::string>& iNames, const std::vector<TPermissionEntry>& iEntries) {
  TLines lines{"SET ITEM " + OwnerWord(iOwner) + " PERMISSION", NameLine("DIMENSION", iDimension)};
  for (const std::string& name : iNames) lines.push_back(NameLine(OwnerWord(iOwner), name));
  for (const TPermissionEntry& e : iEntries)
    lines.push_back(e.Tree.empty() ? NameLine("ITEM", e.Item) : "TREE=[" + e.Tree + "].[" + e.Item + "]");
  return lines;
}

}  // namespace zelq::client
