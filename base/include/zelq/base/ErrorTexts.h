/*
 * Holds the fixed sentences as compile-time views over string literals, and builds the ones that
 * carry a name as strings of their own. The constants need no start-up code and stay valid for the
 * whole run, so a view may be stored or returned freely; the functions return a std::string by
 * value, and a view taken of such a result must not outlive it. A sentence carries no prefix
 * itself: ErrorLine puts kErrorLine in front, so kBadRequest becomes the 19 bytes "Error: Bad
 * request.", without a line end. The constants stand in the order of their texts, letter case
 * ignored.
 */
#pragma once
// The sentences the server answers a refused request with: the reply's first line is "Error: "
// and one of them. Clients compare and translate what the server sends, so the server's sites
// and the clients' translation rows take the same constant and a changed text changes both.
// A sentence is part of the wire protocol: its bytes never change, odd spellings included.
// The few sentences that carry a name are made by the functions at the end.
#include <string>
#include <string_view>

namespace zelq::errors {

// What a reply's error line begins with.
inline constexpr std::string_view kErrorLine = "Error: ";
// The whole error line of a sentence, for the places that add it below the first line.
inline std::string ErrorLine(std::string_view iText) { return std::string(kErrorLine) + std::string(iText); }

// Spelled "cannot" in one word, while kUserDemoCanNotBeChanged further down has "can not" in two;
// a comparison has to take each as it stands.
inline constexpr std::string_view kActiveUserCannotBeDeleted = "Active user cannot be deleted.";
// The general form beside narrower ones such as kFieldAlreadyExists, kItemAlreadyExists or
// kNameAlreadyExists. To a client that compares texts these are different answers, so exchanging
// one for another at a call site changes the protocol even though the meaning seems the same.
inline constexpr std::string_view kAlreadyExists = "Already exists.";
// Close to the HTTP reason phrase "Bad Request" but not equal to it: the second word is in lower
// case and a full stop follows. The same holds for kMethodNotAllowed and kNotImplemented, so the
// phrases of an HTTP library cannot stand in for these constants.
inline constexpr std::string_view kBadRequest = "Bad request.";
inline constexpr std::string_view kCalculationActive = "Calculation active.";
// The sentence ends with the three characters it names, separated by blanks, and has no full stop.
// Code that splits or trims a reply at "=", "[" or "]" would cut this text.
inline constexpr std::string_view kCharIsReserved = "Char is reserved: = [ ]";
inline constexpr std::string_view kColumnsAreMissing = "Columns are missing.";
inline constexpr std::string_view kDatabaseDirectoryAlreadyLoaded = "Database directory already loaded.";
inline constexpr std::string_view kDatabaseNotFound = "Database not found.";
inline constexpr std::string_view kDatabaseNotSaved = "Database not saved.";
inline constexpr std::string_view kDatabaseNotSelected = "Database not selected.";
// The "k" in "aktive" is in the identifier as well as in the text, so a search for "active" finds
// neither this line nor the next one, while kCalculationActive and kLinkIsActive use the usual
// spelling.
inline constexpr std::string_view kDerivationIsAktive = "Derivation is aktive.";
// This sentence and the next have no full stop at the end, unlike their neighbours. Adding one for
// uniformity would change the bytes sent, and a reader that strips a final "." must cope with its
// absence.
inline constexpr std::string_view kDestinationFieldIsAktive = "Destination field is aktive";
inline constexpr std::string_view kDestinationNotEmpty = "Destination not empty";
inline constexpr std::string_view kDimensionAlreadyExists = "Dimension already exists.";
inline constexpr std::string_view kDimensionDouble = "Dimension double.";
inline constexpr std::string_view kDimensionIsFixed = "Dimension is fixed.";
// The longer sentence stands before the shorter one because a blank sorts before a full stop. The
// full stop also keeps the two apart: "Dimension is missing." is no prefix of this text, but
// "Dimension is missing" without the stop is, so a prefix test needs the whole constant.
inline constexpr std::string_view kDimensionIsMissingForDerivation = "Dimension is missing for derivation.";
inline constexpr std::string_view kDimensionIsMissing = "Dimension is missing.";
inline constexpr std::string_view kDimensionNeeded = "Dimension needed.";
inline constexpr std::string_view kDimensionNotFound = "Dimension not found.";
inline constexpr std::string_view kDimensionNotInTable = "Dimension not in table.";
// The opposite of kDirectoryNotEmpty below; the two names differ in one word, so check which
// condition a call site tests before taking either.
inline constexpr std::string_view kDirectoryIsEmpty = "Directory is empty.";
inline constexpr std::string_view kDirectoryNotCopied = "Directory not copied.";
inline constexpr std::string_view kDirectoryNotCreated = "Directory not created.";
inline constexpr std::string_view kDirectoryNotDeleted = "Directory not deleted.";
inline constexpr std::string_view kDirectoryNotEmpty = "Directory not empty.";
inline constexpr std::string_view kDirectoryNotFound = "Directory not found.";
inline constexpr std::string_view kDistributionNotFound = "Distribution not found.";
// EmptyKey at the end of the file makes sentences of the same shape and takes the key's letters as
// given. EmptyKey("command") yields exactly this text, but EmptyKey("Field") yields "Empty
// Field.", which differs from kEmptyField in its capital letter and needs a translation of its
// own.
inline constexpr std::string_view kEmptyCommand = "Empty command.";
inline constexpr std::string_view kEmptyField = "Empty field.";
inline constexpr std::string_view kFieldAlreadyExists = "Field already exists.";
inline constexpr std::string_view kFieldNotFound = "Field not found.";
inline constexpr std::string_view kFieldNotInTable = "Field not in table.";
inline constexpr std::string_view kFileAlreadyExists = "File already exists.";
inline constexpr std::string_view kFileIsEmpty = "File is empty.";
inline constexpr std::string_view kFileNotDeleted = "File not deleted.";
inline constexpr std::string_view kFileNotFound = "File not found.";
inline constexpr std::string_view kFileNotLoaded = "File not loaded.";
inline constexpr std::string_view kFileNotMoved = "File not moved.";
inline constexpr std::string_view kFileNotRenamed = "File not renamed.";
inline constexpr std::string_view kFileNotSaved = "File not saved.";
// A sentence of one word, which does not say what is fixed. kDimensionIsFixed, kRoleIsFixed and
// kUserIsFixed name the object and are separate texts to a client.
inline constexpr std::string_view kFixed = "Fixed.";
inline constexpr std::string_view kInvalidAttribute = "Invalid attribute.";
inline constexpr std::string_view kInvalidBoolean = "Invalid boolean.";
inline constexpr std::string_view kInvalidChange = "Invalid change.";
inline constexpr std::string_view kInvalidCharacter = "Invalid character.";
inline constexpr std::string_view kInvalidCoding = "Invalid coding.";
inline constexpr std::string_view kInvalidColumn = "Invalid column.";
// One of three different answers about a command, beside kEmptyCommand and kUnknownCommand. A
// client that tells them apart relies on the server keeping them distinct.
inline constexpr std::string_view kInvalidCommand = "Invalid command.";
inline constexpr std::string_view kInvalidCompare = "Invalid compare.";
// The three database sentences share their first sixteen characters, "Invalid database", so a
// comparison has to cover the full text to tell them apart. The same pattern returns with the
// date, filter and tree sentences below.
inline constexpr std::string_view kInvalidDatabaseOffset = "Invalid database offset.";
inline constexpr std::string_view kInvalidDatabaseVersion = "Invalid database version.";
inline constexpr std::string_view kInvalidDatabase = "Invalid database.";
inline constexpr std::string_view kInvalidDateGroup = "Invalid date group.";
// Here "infos" is in lower case, whereas kNoDateInfos has "Infos" with a capital; a comparison
// that respects case must not derive one spelling from the other.
inline constexpr std::string_view kInvalidDateInfos = "Invalid date infos.";
inline constexpr std::string_view kInvalidDateOffset = "Invalid date offset.";
inline constexpr std::string_view kInvalidDate = "Invalid date.";
inline constexpr std::string_view kInvalidDimension = "Invalid dimension.";
inline constexpr std::string_view kInvalidDirection = "Invalid direction.";
inline constexpr std::string_view kInvalidDivision = "Invalid division.";
inline constexpr std::string_view kInvalidFactor = "Invalid factor.";
inline constexpr std::string_view kInvalidField = "Invalid field.";
inline constexpr std::string_view kInvalidFile = "Invalid file.";
inline constexpr std::string_view kInvalidFilterField = "Invalid filter field.";
inline constexpr std::string_view kInvalidFilter = "Invalid filter.";
inline constexpr std::string_view kInvalidInput = "Invalid input.";
inline constexpr std::string_view kInvalidInvisible = "Invalid invisible.";
inline constexpr std::string_view kInvalidItem = "Invalid item.";
inline constexpr std::string_view kInvalidKind = "Invalid kind.";
inline constexpr std::string_view kInvalidLanguage = "Invalid language.";
inline constexpr std::string_view kInvalidName = "Invalid name.";
// Distinct from kValueIsNotANumber and kNumberNotFound, which also speak of numbers; each needs
// its own translation row, since no text contains another.
inline constexpr std::string_view kInvalidNumber = "Invalid number.";
inline constexpr std::string_view kInvalidOrder = "Invalid order.";
inline constexpr std::string_view kInvalidParent = "Invalid parent.";
inline constexpr std::string_view kInvalidPermission = "Invalid permission.";
inline constexpr std::string_view kInvalidRange = "Invalid range.";
inline constexpr std::string_view kInvalidRecord = "Invalid record.";
inline constexpr std::string_view kInvalidReplace = "Invalid replace.";
inline constexpr std::string_view kInvalidRole = "Invalid role.";
inline constexpr std::string_view kInvalidRound = "Invalid round.";
inline constexpr std::string_view kInvalidRule = "Invalid rule.";
inline constexpr std::string_view kInvalidSeparator = "Invalid separator.";
inline constexpr std::string_view kInvalidSort = "Invalid sort.";
inline constexpr std::string_view kInvalidTable = "Invalid table.";
inline constexpr std::string_view kInvalidTime = "Invalid time.";
inline constexpr std::string_view kInvalidTreeKind = "Invalid tree kind.";
inline constexpr std::string_view kInvalidTree = "Invalid tree.";
inline constexpr std::string_view kInvalidUser = "Invalid user.";
inline constexpr std::string_view kInvalidValue = "Invalid value.";
inline constexpr std::string_view kItemAlreadyExists = "Item already exists.";
inline constexpr std::string_view kItemAlwaysLinked = "Item always linked.";
inline constexpr std::string_view kItemNotFound = "Item not found.";
inline constexpr std::string_view kLineTooLong = "Line too long.";
inline constexpr std::string_view kLinkFailed = "Link failed.";
inline constexpr std::string_view kLinkIsActive = "Link is active.";
inline constexpr std::string_view kLinkIsRecursion = "Link is recursion.";
inline constexpr std::string_view kLinkNotFound = "Link not found.";
inline constexpr std::string_view kMethodNotAllowed = "Method not allowed.";
inline constexpr std::string_view kMoreThanOneDateDimension = "More than one date dimension.";
inline constexpr std::string_view kMoreThanOneTimeDimension = "More than one time dimension.";
inline constexpr std::string_view kNameAlreadyExists = "Name already exists.";
inline constexpr std::string_view kNameIsEmpty = "Name is empty.";
inline constexpr std::string_view kNameTooLong = "Name too long.";
inline constexpr std::string_view kNewPasswordIsEmpty = "New password is empty.";
inline constexpr std::string_view kNoActiveGroup = "No active group.";
inline constexpr std::string_view kNoActiveItem = "No active item.";
// The capital "I" inside the sentence is part of its bytes. The order of the list ignores case,
// which is also why kNoUID stands between the "run" and "write" sentences.
inline constexpr std::string_view kNoDateInfos = "No date Infos.";
inline constexpr std::string_view kNoDimensions = "No dimensions.";
inline constexpr std::string_view kNoFields = "No fields.";
// The permission sentences name the kind of access (file, read, run, write), while kNoPermission
// leaves it open. Replacing a narrow one by the general one takes that information from the
// client.
inline constexpr std::string_view kNoFilePermission = "No file permission.";
inline constexpr std::string_view kNoItems = "No items.";
inline constexpr std::string_view kNoPermission = "No permission.";
inline constexpr std::string_view kNoReadPermission = "No read permission.";
inline constexpr std::string_view kNoResult = "No result.";
inline constexpr std::string_view kNoRunPermission = "No run permission.";
inline constexpr std::string_view kNoUID = "No UID.";
inline constexpr std::string_view kNoWritePermission = "No write permission.";
inline constexpr std::string_view kNotADateOrTimeDimension = "Not a date or time dimension.";
// The backslashes belong to the C++ source only; the reply contains plain double quotes, and the
// sentence is 23 bytes long. A translation table kept outside C++ has to hold the text without the
// backslashes. The sentences about "Demo" and "Local" below follow the same rule.
inline constexpr std::string_view kNotConnectedAsSys = "Not connected as \"Sys\".";
inline constexpr std::string_view kNotConnected = "Not connected.";
inline constexpr std::string_view kNotEmpty = "Not empty.";
inline constexpr std::string_view kNotEnoughQueryMemory = "Not enough query memory.";
inline constexpr std::string_view kNotEnoughServerMemory = "Not enough server memory.";
inline constexpr std::string_view kNotEqual = "Not equal.";
// The general form for the many sentences ending in "not found."; a test for that ending alone
// would match kFieldNotFound, kTableNotFound and others too, so compare the whole text.
inline constexpr std::string_view kNotFound = "Not found.";
inline constexpr std::string_view kNotImplemented = "Not implemented.";
inline constexpr std::string_view kNotUnique = "Not unique.";
inline constexpr std::string_view kNumberNotFound = "Number not found.";
inline constexpr std::string_view kOldPasswordWrong = "Old password wrong.";
// The wording "must exists" is repeated in the identifier, so that text and name can still be
// searched together.
inline constexpr std::string_view kOneDimensionMustExists = "One dimension must exists.";
inline constexpr std::string_view kOnlyOneTreeAllowed = "Only one tree allowed.";
inline constexpr std::string_view kParameterIsEmpty = "Parameter is empty.";
inline constexpr std::string_view kParameterNeeded = "Parameter needed.";
inline constexpr std::string_view kPasswordAndDomainAreEmpty = "Password and domain are empty.";
inline constexpr std::string_view kPasswordIsEmpty = "Password is empty.";
inline constexpr std::string_view kPermissionIsEmpty = "Permission is empty.";
// Reads like a progress message, as does kWritingFile, but it stands among the error sentences and
// gets the same "Error: " prefix, giving "Error: Reading file.".
inline constexpr std::string_view kReadingFile = "Reading file.";
inline constexpr std::string_view kRequestHeaderTooLarge = "Request header too large.";
inline constexpr std::string_view kRequestLineTooLong = "Request line too long.";
inline constexpr std::string_view kRequestTooLarge = "Request too large.";
inline constexpr std::string_view kRoleAlreadyExists = "Role already exists.";
inline constexpr std::string_view kRoleIsFixed = "Role is fixed.";
inline constexpr std::string_view kRoleNotFound = "Role not found.";
inline constexpr std::string_view kScriptError = "Script error.";
inline constexpr std::string_view kServerNotAvailable = "Server not available.";
inline constexpr std::string_view kSortIsEmpty = "Sort is empty.";
inline constexpr std::string_view kSortIsNotUnique = "Sort is not unique.";
inline constexpr std::string_view kSourceIsDerivation = "Source is derivation.";
// The slash in the text cannot be part of a C++ identifier, so the name leaves it out. It also
// fixes the place in the list: a blank sorts before "/", hence kSourceIsDerivation comes first.
inline constexpr std::string_view kSourceDestinationAreEqual = "Source/destination are equal.";
inline constexpr std::string_view kStandardAttributeDouble = "Standard attribute double.";
inline constexpr std::string_view kStepFailed = "Step failed.";
inline constexpr std::string_view kSubtableNotFound = "Subtable not found.";
inline constexpr std::string_view kSubtreeNotFound = "Subtree not found.";
inline constexpr std::string_view kSumAlreadyExists = "Sum already exists.";
inline constexpr std::string_view kSumNotFound = "Sum not found.";
inline constexpr std::string_view kTableNotEmpty = "Table not empty.";
inline constexpr std::string_view kTableNotFound = "Table not found.";
inline constexpr std::string_view kTooManyInputs = "Too many inputs.";
inline constexpr std::string_view kTooManyItems = "Too many items.";
inline constexpr std::string_view kTooManyRecords = "Too many records.";
inline constexpr std::string_view kTooManyResults = "Too many results.";
inline constexpr std::string_view kTreeIsEmpty = "Tree is empty.";
inline constexpr std::string_view kTreeIsTooDeep = "Tree is too deep.";
inline constexpr std::string_view kTreeNotFound = "Tree not found.";
inline constexpr std::string_view kUnknownCommand = "Unknown command.";
// The sentences with a quoted name come before kUserAlreadyExists because a quotation mark sorts
// before the letters. The names "Demo" and "Local" are fixed parts of the text here, unlike the
// database name in SaveDatabaseDisabled, so these stay constants and can be compared as a whole.
inline constexpr std::string_view kUserDemoCanNotBeChanged = "User \"Demo\" can not be changed.";
inline constexpr std::string_view kUserLocalCanOnlyConnectFromLocalhost =
    "User \"Local\" can only connect from \"localhost\".";
inline constexpr std::string_view kUserAlreadyExists = "User already exists.";
inline constexpr std::string_view kUserIsFixed = "User is fixed.";
inline constexpr std::string_view kUserIsNotAdministrator = "User is not administrator.";
inline constexpr std::string_view kUserIsNotAllowed = "User is not allowed.";
inline constexpr std::string_view kUserIsNotDesigner = "User is not designer.";
inline constexpr std::string_view kUserNotFound = "User not found.";
// Names both possibilities and so does not tell the client which of the two was wrong;
// kUserNotFound would give that away.
inline constexpr std::string_view kUserOrPasswordWrong = "User or password wrong.";
inline constexpr std::string_view kValueIsNotANumber = "Value is not a number.";
inline constexpr std::string_view kWritingFile = "Writing file.";
// The boolean, double and integer forms name the expected type, and kWrongParameter does not. They
// are not the same answers as kInvalidBoolean or kInvalidNumber, whose texts begin differently.
inline constexpr std::string_view kWrongBooleanParameter = "Wrong boolean parameter.";
inline constexpr std::string_view kWrongDoubleParameter = "Wrong double parameter.";
inline constexpr std::string_view kWrongIntegerParameter = "Wrong integer parameter.";
inline constexpr std::string_view kWrongParameter = "Wrong parameter.";

// A key line that is present but empty: "Empty Dimension." for DIMENSION's key "Dimension".
inline std::string EmptyKey(std::string_view iKey) { return "Empty " + std::string(iKey) + "."; }
// SAVE DATABASE while the database's saves are switched off.
inline std::string SaveDatabaseDisabled(std::string_view iDatabase) {
  // The name goes in as given, between plain quotes: "Sales" gives "Save Database" for database
  // "Sales" is disabled. Since the text varies with the name, a client cannot find it by comparing
  // with one constant; it has to match the fixed parts before and after the name.
  return "\"Save Database\" for database \"" + std::string(iDatabase) + "\" is disabled.";
}

}  // namespace zelq::errors
