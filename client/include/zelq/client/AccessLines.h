#pragma once
// The request lines of the studio's user and role windows and of their permission windows: the
// role kinds (the two flags the server keeps for a role or a user, shown as one word), the user,
// password and role requests, the permission listings, the passes of the object permission
// windows and the item permission list. Pure functions of their arguments; any thread may call
// them.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/Requests.h"

namespace zelq::client {

// ---- role kinds ----

// The kinds in the order the windows offer them; each word is untranslated.
const std::array<std::string, 3>& RoleKinds();
// "Admin" when iAdmin (whatever iDesigner), else "Designer" when iDesigner, else "Default".
std::string RoleKindToText(bool iAdmin, bool iDesigner);
// An untranslated kind word, any letter case, not trimmed; any other text is "Default".
void ValueToRoleKind(std::string_view iText, bool& oAdmin, bool& oDesigner);
// The same for the words as the user sees them: iTranslate gives a kind word's shown text.
void TextToRoleKind(std::string_view iText, const std::function<std::string(const std::string&)>& iTranslate,
                    bool& oAdmin, bool& oDesigner);

// ---- users and roles ----

struct TUserFields {
  std::string User, Password, Domain, Role, Worksheet;
  bool Active = true, Admin = false, Designer = false;
};
// CREATE USER with the name, the password and every field; or EDIT USER of iUser with every
// field but the name and the password. Texts are sent as typed.
TLines UserRequest(bool iNew, std::string_view iUser, const TUserFields& iFields);
// EDIT USER PASSWORD "USER=[name]" "PASSWORD=" + password (no brackets).
TLines PasswordRequest(std::string_view iUser, std::string_view iPassword);
// CREATE ROLE with the name and every field, or EDIT ROLE of iRole with the flags and the
// worksheet.
TLines RoleRequest(bool iNew, std::string_view iRole, std::string_view iName, bool iAdmin, bool iDesigner,
                   std::string_view iWorksheet);

// ---- permissions ----

// Whose permissions a window edits: the words of its requests differ, nothing else.
enum TPermissionOwner { poUser, poRole };
// "USER" or "ROLE".
std::string OwnerWord(TPermissionOwner iOwner);

enum TPermissionKind { pkDimension, pkTable, pkCalculation, pkScript, pkPermissionKindCount };
// "DIMENSION", "TABLE", "CALCULATION", "SCRIPT".
std::string PermissionKindWord(TPermissionKind iKind);
// The levels a cell of the kind offers, in order ("None", "Read", "Write" or "None", "Run").
const std::vector<std::string>& PermissionLevels(TPermissionKind iKind);
// The value of a cell that leaves every name's permission as it is (several names only).
inline constexpr std::string_view kNoChange = "NoChange";

// "SHOW DIMENSION USER PERMISSIONS" "USER=[first]" and the like.
TLines ShowPermissionsRequest(TPermissionOwner iOwner, TPermissionKind iKind, std::string_view iFirst);
struct TPermissionRow {
  std::string Object, Level;
};
// OK's passes of one kind, a level at a time in the kind's order: the objects whose cell holds
// the level exactly, in the rows' order, sent for every name; a level without objects sends
// nothing (and "NoChange" is in no pass).
std::vector<TLines> PermissionPasses(TPermissionOwner iOwner, TPermissionKind iKind,
                                     const std::vector<std::string>& iNames, const std::vector<TPermissionRow>& iRows);
// iWord + ": " + the first three names joined by ",", then "..." when more follow.
std::string PermissionsCaption(std::string_view iWord, const std::vector<std::string>& iNames);

// An entry of an item permission list: a sum node of a tree (Tree set) or an item (Tree empty).
struct TPermissionEntry {
  std::string Tree, Item;
};
// The same entry: trees and items each equal trimmed, in any letter case.
bool SameEntry(const TPermissionEntry& iA, const TPermissionEntry& iB);
// "SHOW ITEM USER PERMISSIONS" "DIMENSION=[d]" "USER=[first]".
TLines ShowItemPermissionsRequest(TPermissionOwner iOwner, std::string_view iDimension, std::string_view iFirst);
// "SET ITEM USER PERMISSION" "DIMENSION=[d]", a name line each, then "TREE=[t].[i]" or
// "ITEM=[i]" per entry in order.
TLines SetItemPermissionRequest(TPermissionOwner iOwner, std::string_view iDimension,
                                const std::vector<std::string>& iNames, const std::vector<TPermissionEntry>& iEntries);

}  // namespace zelq::client
