#pragma once
// The ids of the unexpected-error reply, for the whole server in one table. Support reads an
// id back to the place that failed, so an id is never reused or renumbered. A word's own id
// is carried by its declaration row; the request road answers with its own ids what
// escapes elsewhere (and what escapes a word whose row names none).
namespace zelq::core {

enum TUnexpectedID : int {
  ueNone = 0,  // a row without an id of its own: the road's id answers

  // The request road.
  ueSessionCheck = 1026,
  ueTCPUnknownCommand = 1246,
  ueTCPCommand = 1247,
  ueHTTPUnknownCommand = 1314,
  ueHTTPCommand = 1315,

  // Connections.
  ueShowConnection = 1027,
  ueShowConnections = 1028,

  // Databases.
  ueSetOffset = 1029,
  ueShowDatabase = 1030,
  ueShowDatabaseTree = 1031,
  ueLoadDatabaseFile = 1032,
  ueSaveDatabaseFile = 1033,
  ueCreateDatabase = 1034,
  ueSaveDatabase = 1035,
  ueSaveDatabases = 1036,
  ueLoadDatabase = 1037,
  ueUnloadDatabase = 1038,
  ueUnloadDatabases = 1039,
  ueShowDatabases = 1040,
  ueReloadDatabase = 1299,
  ueDisableSaveDatabase = 1309,
  ueEnableSaveDatabase = 1310,
  ueCopyDatabaseDirectory = 1313,

  // Roles.
  ueShowRoleOne = 1126,
  ueCopyRole = 1127,
  ueCreateRole = 1128,
  ueDeleteRole = 1129,
  ueEditRole = 1130,
  ueShowRole = 1131,
  ueShowRoles = 1132,

  // Stored scripts.
  ueShowScriptOne = 1134,
  ueShowScriptFieldsOne = 1135,
  ueCopyScript = 1136,
  ueCreateScript = 1137,
  ueDeleteScript = 1138,
  ueEditScript = 1139,
  ueEditScriptFields = 1140,
  ueShowScript = 1141,
  ueShowScriptFields = 1142,
  ueShowScripts = 1143,
  ueShowScriptRolePermissions = 1144,
  ueShowScriptUserPermissions = 1145,
  ueSetScriptRolePermission = 1146,
  ueSetScriptUserPermission = 1147,
  ueGetScript = 1148,
  ueSetScript = 1149,
  ueCheckScript = 1150,
  ueRunScript = 1151,
  ueShowScriptCommands = 1272,

  // The command catalogue.
  ueShowCommands = 1270,
  ueShowCommand = 1271,

  // Users.
  ueShowUserOne = 1274,
  ueCopyUser = 1275,
  ueCreateUser = 1276,
  ueDeleteUser = 1277,
  ueEditUser = 1278,
  ueEditUserPassword = 1279,
  ueEditPassword = 1280,
  ueShowUser = 1281,
  ueShowUsers = 1282,
  ueShowUserHistory = 1295,
  ueShowUserHistoryOne = 1296,

  // Logs.
  ueShowLog = 1297,
  ueShowLogDirectory = 1298,
  ueEnableLog = 1311,
  ueDisableLog = 1312,

  // Files.
  ueSetFilePermission = 1318,
  ueShowFilePermission = 1319,
  ueCheckFile = 1320,
};

}  // namespace zelq::core
