#pragma once
// The request lines and list texts of the studio's administration windows, the database manager
// and the database objects pane: the server's list texts turned into memo lines and back, the
// characters a name may not hold, the copy requests, the list windows' listing, record, delete
// and cell requests, the manager's pages, and the pane's menu by node kind. Pure functions of
// their arguments; any thread may call them.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/AccessLines.h"
#include "zelq/client/Requests.h"

namespace zelq::client {

// ---- list texts ----

// "[a],[b c], ,[d]" gives the lines a, "b c" and d joined by CR LF; blank parts are dropped.
std::string BracketListToLines(std::string_view iText);
// Lines, each trimmed, blank ones dropped, as "[a],[b]".
std::string LinesToBracketList(std::string_view iText);
// "[Color].[Red],[Size].[10]" gives Color=Red and Size=10 (CR LF between); a part of one name or
// of more than two is dropped.
std::string AttributesToLines(std::string_view iText);
// Lines cut at their first "=", name and value trimmed, those with both as "[name].[value]" by ",".
std::string LinesToAttributes(std::string_view iText);

// ---- names ----

// "=", "[" and "]" split names from values and delimit names in request lines; tab, CR and LF
// would cut the tab fields of the members' lines. A typed one never reaches a name.
bool IsNameKey(char32_t iChar);
// iText without those characters (pasted text too). UTF-8 in and out.
std::string WithoutNameKeys(std::string_view iText);

// ---- objects and their owners ----

// One kind of database object as the requests name it: the word of its commands ("TREE"), the
// plural of its listing ("TREES"), the result field that names it ("Tree") and the parameters of
// its owners in request order ("DIMENSION").
struct TAdminKind {
  std::string Word, Plural, Field;
  std::vector<std::string> Owners;
};

enum TAdminKindId {
  akDimension,
  akItem,
  akTree,
  akSubtree,
  akTable,
  akSubtable,
  akLink,
  akDistribution,
  akCalculation,
  akStep,
  akScript,
  akUser,
  akRole,
  akAdminKindCount
};
const TAdminKind& AdminKind(TAdminKindId iKind);

// "WORD=[name]".
std::string NameLine(std::string_view iWord, std::string_view iName);
// The owners' lines: iOwners in the kind's order (missing ones empty).
TLines OwnerLines(const TAdminKind& iKind, const std::vector<std::string>& iOwners);
// "SHOW TREES" and the owners.
TLines ListRequest(const TAdminKind& iKind, const std::vector<std::string>& iOwners);
// "SHOW TREE", the owners, "TREE=[name]".
TLines RecordRequest(const TAdminKind& iKind, const std::vector<std::string>& iOwners, std::string_view iName);
// "DELETE TREE", the owners, one "TREE=[name]" a name in the given order.
TLines DeleteRequest(const TAdminKind& iKind, const std::vector<std::string>& iOwners,
                     const std::vector<std::string>& iNames);
// "EDIT TREE", the owners, "TREE=[name]" and iLine (CellLine).
TLines EditCellRequest(const TAdminKind& iKind, const std::vector<std::string>& iOwners, std::string_view iName,
                       std::string_view iLine);
// The line of an edited cell: iColumn "Name" → "NAME=[text]", "Caption1" … "Caption10" →
// "CAPTION1=[text]"; a flag column (its parameter, "ADDNEWITEMS") → "ADDNEWITEMS=True"/"False"
// by TextToBool. Texts are trimmed first.
std::string CellLine(std::string_view iParameter, std::string_view iText, bool iFlag);

// ---- copy dialogs ----

enum TCopyKind {
  ckTree,
  ckSubtree,
  ckSubtable,
  ckDistribution,
  ckCalculation,
  ckStep,
  ckScript,
  ckRole,
  ckUser,
  ckCopyKindCount
};
struct TCopyRow {
  TAdminKindId Kind;
  std::string Window;   // "DatabaseCopyTreeForm"
  std::string Caption;  // "Copy Tree"
};
const TCopyRow& CopyRow(TCopyKind iKind);
// "COPY TREE", the owners, "TREE=[source]", "COPY=[new]" (the new name untrimmed). A
// distribution's copy puts "DATEOFFSET=" n first, a user's "PASSWORD=" and the password last.
TLines CopyRequest(TCopyKind iKind, const std::vector<std::string>& iOwners, std::string_view iSource,
                   std::string_view iCopy, int iDateOffset = 0, std::string_view iPassword = {});

// ---- dimensions and the "Create several" windows ----

// CREATE DIMENSION "DIMENSION=[name]", or EDIT DIMENSION "DIMENSION=[old]" "NAME=[name]"; then
// CAPTION1 … CAPTION10, the caption texts' lines ("CAPTIONTEXT1=[text]", as many as given, in
// order) and "STANDARDATTRIBUTE=" with the memo's lines as a bracketed list. Texts as typed.
struct TDimensionTexts {
  std::string Name;
  std::vector<std::string> Captions;      // 1 … 10; missing ones empty
  std::vector<std::string> CaptionTexts;  // 1 … 10; none when the dimension's were not loaded
  std::string Attributes;                 // memo lines
};
TLines DimensionRequest(bool iNew, std::string_view iOld, const TDimensionTexts& iTexts);

// CREATE <kind>, the owners and "WORD=[name]", or EDIT <kind>, the owners, "WORD=[old]" and
// "NAME=[name]"; then CAPTION1 … CAPTION10, empty ones too. Texts as typed.
TLines NamedRequest(const TAdminKind& iKind, const std::vector<std::string>& iOwners, bool iNew, std::string_view iOld,
                    std::string_view iName, const std::vector<std::string>& iCaptions);
// CREATE TREE "DIMENSION=[d]" "TREE=[name]", or EDIT TREE "DIMENSION=[d]" "TREE=[old]"
// "NAME=[name]"; then CAPTION1 … CAPTION10 (empty ones too) and "ADDNEWITEMS=True"/"False".
TLines TreeRequest(bool iNew, std::string_view iDimension, std::string_view iOld, std::string_view iName,
                   const std::vector<std::string>& iCaptions, bool iAddNewItems);

// The separators of the "Create several" windows: button, caption, stored word, character.
struct TSeparatorRow {
  std::string Button, Caption, Word;
  char Char;
};
const std::vector<TSeparatorRow>& SeparatorRows();
// The row of a stored word (compared exactly); 0, the tabulator, for any other.
int SeparatorOfWord(std::string_view iWord);
// One line a non-empty line of iText: iParameter + "=" + "[name]" and ".[caption]" for up to
// ten captions, each part cut at iSeparator, trimmed, without control characters and without
// the name keys (they would end the bracket early).
TLines NewNamesLines(std::string_view iParameter, std::string_view iText, char iSeparator);
// "CREATE DIMENSIONS" and the lines; "CREATE ITEMS", "DIMENSION=[d]" and the lines.
TLines CreateDimensionsRequest(std::string_view iText, char iSeparator);
TLines CreateItemsRequest(std::string_view iDimension, std::string_view iText, char iSeparator);

// ---- field names ----

// A row of a field grid: its kind code (2 a number field, 3 a text field, others the table's
// dimensions and the rest) and its name.
struct TFieldRow {
  int Sort = 0;
  std::string Name;
};
// The check of a field's new name (trimmed): "Name is empty." for nothing, "Field already
// exists." when another number or text field (not iRecord) has it, trimmed and without regard
// to case; empty when it may be taken.
std::string FieldNameCheck(const std::vector<TFieldRow>& iRows, int iRecord, std::string_view iName);

// ---- tables and their fields ----

// A field's kind code as the table dialog orders its rows: 1 a dimension, 2 a number, 3 a text,
// 0 any other; from the kind of SHOW TABLE FIELDS ("Dimension", "Double", "String").
int FieldKindCode(std::string_view iKind);
// The request word of a kind code: "DIMENSION", "DOUBLE", "STRING"; empty for 0.
std::string FieldKindWord(int iCode);
// CREATE TABLE "TABLE=[name]", the ten captions, then DIMENSION, DOUBLE and STRING lines of the
// rows by kind, each kind in row order; or EDIT TABLE "TABLE=[old]" "NAME=[name]" and the
// captions (no fields). Texts as typed.
TLines TableRequest(bool iNew, std::string_view iOld, std::string_view iName, const std::vector<std::string>& iCaptions,
                    const std::vector<TFieldRow>& iFields);
enum TFieldAction { faAdd, faRename, faDelete, faUp, faDown };
// One field action on an existing table: "CREATE TABLE K" with a line per name, "EDIT TABLE K"
// with "NAME=[new]", "DELETE TABLE K", "MOVE TABLE K" with "DIRECTION=[UP]"/"[DOWN]".
TLines TableFieldRequest(TFieldAction iAction, std::string_view iTable, int iCode,
                         const std::vector<std::string>& iNames, std::string_view iNew = {});
// Where a row of kind iCode goes: before the first row of a greater code, else at the end.
int FieldInsertPosition(const std::vector<TFieldRow>& iRows, int iCode);
// The row iRow may swap with its neighbour above (iUp) or below: there is one, of its kind.
bool FieldCanMove(const std::vector<TFieldRow>& iRows, int iRow, bool iUp);
// The names (already trimmed, none empty) that a new table takes as fields: none that a number
// or text row or an earlier name has, trimmed and without regard to case.
std::vector<std::string> NewFieldNames(const std::vector<TFieldRow>& iRows, const std::vector<std::string>& iNames);

// ---- links ----

// A row of the link's mapping: a source dimension field maps to "<Adopt>", "<Sum>" or "<Fixed>"
// (with its fixed item), a number field to "<None>" or a destination number field.
struct TLinkRow {
  bool Dimension = true;
  std::string Source, Group, Destination, Fixed;
};
inline constexpr const char* kLinkAdopt = "<Adopt>";
inline constexpr const char* kLinkSum = "<Sum>";
inline constexpr const char* kLinkFixed = "<Fixed>";
inline constexpr const char* kLinkNone = "<None>";
// A destination field of SHOW TABLE FIELDS.
struct TLinkField {
  std::string Kind, Name, Group;
};
// The rows of a source table's fields: its dimension and number fields in order, at "<Sum>"
// and "<None>".
std::vector<TLinkRow> LinkSourceRows(const std::vector<TLinkField>& iFields);
// Every row reset, then matched to the destination's fields in order: a dimension field adopts
// the first dimension row of its name, else (its group not "Custom") the first of its group; a
// number field becomes the destination of the first number row of its name. Names and groups
// compare trimmed, without regard to case. Gives the destination's number fields in order.
std::vector<std::string> MatchLinkDestination(std::vector<TLinkRow>& ioRows, const std::vector<TLinkField>& iFields);
// CREATE LINK "LINK=[name]", the ten captions, SOURCE, DESTINATION, "DERIVATION=True"/"False",
// then by row: "FIXED=[field].[item]", "SUM=[field]", "FIELD=[field].[destination]"; adopted
// dimensions and "<None>" numbers send nothing.
TLines CreateLinkRequest(std::string_view iName, const std::vector<std::string>& iCaptions, std::string_view iSource,
                         std::string_view iDestination, bool iDerivation, const std::vector<TLinkRow>& iRows);

// ---- usage of dimensions and items ----

// "SHOW DIMENSION TABLES" and a "DIMENSION=[name]" a dimension, in the given order.
TLines DimensionTablesRequest(const std::vector<std::string>& iDimensions);
// "SHOW ITEM TABLES", "DIMENSION=[d]" and an "ITEM=[name]" an item, in the given order.
TLines ItemTablesRequest(std::string_view iDimension, const std::vector<std::string>& iItems);

// ---- subtree members ----

// "SET SUBTREE ITEMS", the dimension, tree and subtree, then by member in order "SUM=[name]"
// for the type "Sum", "ITEM=[name]" for "Item" (exactly); other types send nothing.
TLines SubtreeItemsRequest(std::string_view iDimension, std::string_view iTree, std::string_view iSubtree,
                           const std::vector<std::pair<std::string, std::string>>& iMembers);
// The order of iCount members after Up (iUp) or Down of the selected positions: Up goes from
// the first selected to the last, each moving before its neighbour above (selected or not);
// Down from the last to the first, each behind its neighbour below. The old positions in new
// order.
std::vector<int> MoveSelected(int iCount, std::vector<int> iSelected, bool iUp);

// ---- the database manager ----

enum TManagerPage {
  mpDimensions,
  mpTables,
  mpLinks,
  mpCalculations,
  mpScripts,
  mpUsers,
  mpRoles,
  mpFiles,
  mpPageCount
};
// The page of a kind of the database tree or of an opener ("Dimension", "HeaderTables" …,
// compared exactly); false for an empty or unknown kind.
bool ManagerPageOfKind(std::string_view iKind, TManagerPage& oPage);
// "SHOW DIMENSIONS" … "SHOW ROLES", "SHOW FILES".
TLines ManagerListRequest(TManagerPage iPage);
// "SHOW DIMENSION", "DIMENSION=[name]" and their twins; empty for the files page.
TLines ManagerRecordRequest(TManagerPage iPage, std::string_view iName);
// A request on the selected records: the command, then one "WORD=[name]" a name in order.
TLines SelectedRequest(std::string_view iCommand, std::string_view iWord, const std::vector<std::string>& iNames);
// The line of a manager's edited cell: the standard attributes' lines as
// "STANDARDATTRIBUTE=[a],[b]", an item's attribute lines as "ATTRIBUTE=" and the server's list
// (LinesToAttributes, untrimmed), any other column as CellLine.
std::string ManagerCellLine(std::string_view iParameter, std::string_view iText, bool iFlag);
// A file's size in kilobytes: bytes / 1000 rounded to the nearest, halves to even.
long long FileKilobytes(double iBytes);

// ---- the database objects pane ----

// A node of the database tree: its kind ("Dimension", "HeaderTables" …), name, owner (the parent
// unless that is a header) and the owner's owner (a subtree's dimension).
struct TDatabaseNode {
  std::string Kind, Name, Owner, OwnerOwner;
};
// The kinds of the tree; a header kind opens the manager's page.
bool IsHeaderKind(std::string_view iKind);
bool IsObjectKind(std::string_view iKind);
// The context menu's items in order; "-" before an item marks the separator in front of it.
const std::vector<std::string>& PaneMenuItems();
// The item ("New", "Edit" …) is shown for the node.
bool PaneItemShown(std::string_view iItem, const TDatabaseNode& iNode);
// The request the pane sends itself for an item (Clean, Empty, Delete, Up, Down) with the
// question asked first (empty: none). False when the item opens a window or does nothing for
// that node.
struct TPaneRequest {
  std::string Question;
  TLines Lines;
};
bool PaneRequest(std::string_view iItem, const TDatabaseNode& iNode, TPaneRequest& oRequest);
// A field's new name: "EDIT TABLE DOUBLE" (or STRING), "TABLE=[owner]", "DOUBLE=[old]", "NAME=[new]".
TLines FieldRenameRequest(const TDatabaseNode& iField, std::string_view iNew);
// The item a double click clicks ("Items", "Edit", "Text", "Preview"); empty for a header
// (which opens the manager) and any other kind.
std::string PaneDoubleClickItem(std::string_view iKind);
// The window an item opens for a node, as the opener table names it ("DatabaseTreesForm"), with
// the names its load takes in order; false when the item sends a request or does nothing.
struct TPaneWindow {
  std::string Window;
  std::vector<std::string> Names;
  bool ReloadAlways = false, ReloadOnOK = false;
};
bool PaneWindow(std::string_view iItem, const TDatabaseNode& iNode, TPaneWindow& oWindow);

}  // namespace zelq::client
