/*
 * Answers the commands that list, read, write, move, rename and delete entries below a database's
 * Files folder, and those that show or set file permissions. A path from a request takes two forms
 * here: FilesPath gives the path on disk and fails for one outside the folder, while
 * StoredRelative gives the slash-separated relative path that keys permissions and, turned to
 * backslashes by Shown, names files in answers. The commands that change several entries check the
 * whole request before touching the disk. Permission entries follow the files: they are moved or
 * dropped only after the disk step has succeeded.
 */
#include "zelq/core/FileCommands.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "zelq/base/ErrorTexts.h"
#include "zelq/base/Files.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/FilePaths.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

namespace fs = std::filesystem;

using base::CollectFiles;
using base::DeleteDirectory;
using base::EnsureDirectory;
using base::IsFile;
using base::IsFolder;
using base::PathIsInside;


namespace {

// A request path in the form the answers show it: "\" separators.
std::string Shown(std::string_view iPath) { return SlashToBackslash(iPath); }

// The success flag of RepositoryRelative is dropped, so a refused path may still leave the parts
// read before the refusal: "a/../b" gives "a". Trust the result only when FilesPath has accepted
// the same input. An empty result then means the Files folder itself.
std::string StoredRelative(TCommand& iCommand, std::string_view iPath) {
  std::string r;
  RepositoryRelative(iCommand, iPath, r);
  return r;
}

// Gives 0 both for a file without entries and when there is no database or no permission layer, so
// callers need no check of their own.
std::int32_t PermissionCount(TCommand& iCommand, const std::string& iRelative) {
  const auto& database = iCommand.Database();
  IFilePermissions* permissions = database ? database->FilePermissions() : nullptr;
  return permissions ? permissions->FilePermissionCount(iRelative) : 0;
}

std::int64_t EntrySize(const std::string& iPath) { return base::FileSize(iPath); }

std::string EncodeBase64(const std::string& iBytes) {
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock writes at the end. For 4 bytes that is 4 * 2 + 1 = 9.
  std::string encoded(4 * ((iBytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                reinterpret_cast<const unsigned char*>(iBytes.data()), static_cast<int>(iBytes.size()));
  // The returned length leaves out the NUL, so this cuts it off again.
  encoded.resize(static_cast<std::size_t>(n));
  return encoded;
}

// Characters outside the alphabet are skipped, which lets the CR LF that ExecuteSetFile puts
// between lines pass without harm. The first "=" ends the decoding, whatever follows it.
std::string DecodeBase64(std::string_view iText) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : iText) {
    if (c == '=') break;
    const int v = value(c);
    if (v < 0) continue;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// Each line of a text, without its CR, LF or CR LF; a last line without an end counts.
template <typename TVisit>
void ForEachTextLine(std::string_view iText, TVisit&& iVisit) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < iText.size(); ++i) {
    const char c = iText[i];
    if (c != '\r' && c != '\n') continue;
    // The visitor gets a view into iText, not a copy, so it must use the line while the text is
    // alive and unchanged.
    iVisit(iText.substr(start, i - start));
    // CR LF is one line end; without this skip the LF would be visited as an empty line of its
    // own. "a\r\n\nb" gives "a", "" and "b".
    if (c == '\r' && i + 1 < iText.size() && iText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < iText.size()) iVisit(iText.substr(start));
}

// Administrators and designers read everything, and without a permission layer so does everyone.
// With a layer but no user, only files without any permission entry are open; otherwise the layer
// decides. Database() is used unchecked, so call this only after FilesPath has succeeded, which
// requires a database.
bool UserMayRead(TCommand& iCommand, const std::string& iRelative) {
  const auto& user = iCommand.User();
  if (user && (user->IsAdmin() || user->IsDesigner())) return true;
  IFilePermissions* permissions = iCommand.Database()->FilePermissions();
  if (!permissions) return true;
  if (!user) return permissions->FilePermissionCount(iRelative) == 0;
  return permissions->HasFilePermission(*user, iRelative);
}

}  // namespace

// Each level must still resolve inside the Files folder once it exists, so a link met on
// the way never lets a level be made elsewhere.
bool EnsureFilesFolders(TCommand& iCommand, std::string_view iRelativeFolder) {
  const std::string files = FilesFolder(iCommand);
  // The Files folder itself is made first, so an empty iRelativeFolder makes just that folder.
  if (!EnsureDirectory(files)) return false;
  std::string level = files;
  std::size_t start = 0;
  while (start < iRelativeFolder.size()) {
    // Expects "/" as separator and makes one level per turn: "a/b" makes "a", then "a/b". Levels
    // made before a failure are left in place.
    auto end = iRelativeFolder.find('/', start);
    if (end == std::string_view::npos) end = iRelativeFolder.size();
    level += '/';
    level += iRelativeFolder.substr(start, end - start);
    start = end + 1;
    if (!EnsureDirectory(level) || !PathIsInside(level, files)) return false;
  }
  return true;
}

// Takes a path on disk, not a relative one, and makes the folders above its last part; the last
// part itself is not made.
bool EnsureFilesParent(TCommand& iCommand, const std::string& iPath) {
  const std::string files = FilesFolder(iCommand);
  // The length test comes first because it guards the index at files.size(). The "/" test keeps a
  // sibling such as "Files2/a" from passing as part of "Files".
  if (iPath.size() <= files.size() + 1 || iPath.compare(0, files.size(), files) != 0 || iPath[files.size()] != '/')
    return false;
  const std::string relative = iPath.substr(files.size() + 1);
  const auto slash = relative.rfind('/');
  return EnsureFilesFolders(
      iCommand, slash == std::string::npos ? std::string_view() : std::string_view(relative).substr(0, slash));
}

// Writes the complete answer, OK or error, and catches its own exceptions. Callers must therefore
// end with this call and add nothing to the output after it.
void AnswerFileRecord(TCommand& iCommand, const std::string& iRelative) {
  try {
    std::string path;
    std::error_code ec;
    if (!FilesPath(iCommand, iRelative, path) || !fs::exists(path, ec)) {
      iCommand.Output().Error(errors::kFileNotFound);
      iCommand.Output().Value("File", Shown(iRelative));
      return;
    }
    const std::string relative = StoredRelative(iCommand, iRelative);
    static constexpr TReplySchema kSchema(
        {{"Name", fkString}, {"File", fkString}, {"Size", fkInt64}, {"Permissions", fkInteger}});
    auto records = iCommand.Records(kSchema);
    // A folder always shows 0 permissions, since entries are counted here for files only.
    records.Add(fs::path(path).filename().string(), Shown(relative), EntrySize(path),
                IsFile(path) ? PermissionCount(iCommand, relative) : 0);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

void ExecuteCheckFile(TCommand& iCommand) {
  try {
    std::string path;
    // A missing file, a folder and a path that FilesPath refuses all answer Exists as false, not
    // as an error.
    const bool exists = FilesPath(iCommand, iCommand.Value("FILE"), path) && IsFile(path);
    static constexpr TReplySchema kSchema({{"Exists", fkBoolean}});
    auto records = iCommand.Records(kSchema);
    records.Add(exists);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCheckFile);
  }
}

void ExecuteCreateDirectory(TCommand& iCommand) {
  try {
    const std::string given = iCommand.Value("DIRECTORY");
    const std::string relative = StoredRelative(iCommand, given);
    if (Trim(given).empty()) {
      iCommand.Output().Error(errors::kDirectoryIsEmpty);
      return;
    }
    std::string path;
    std::error_code ec;
    // An empty relative path would name the Files folder itself, which is no new directory, so it
    // is refused. The call with {} makes sure that the Files folder exists before anything is made
    // below it.
    if (!FilesPath(iCommand, given, path) || relative.empty() || !EnsureFilesFolders(iCommand, {}) ||
        !EnsureDirectory(path)) {
      iCommand.Output().Error(errors::kDirectoryNotCreated);
      iCommand.Output().Value("Directory", Shown(relative.empty() ? given : relative));
      return;
    }
    static constexpr TReplySchema kSchema({{"Directory", fkString}});
    auto records = iCommand.Records(kSchema);
    records.Add(Shown(relative));
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

// Works in two passes. The first resolves every name and stops at the first bad one, so a wrong
// name means that nothing is deleted. The second deletes in request order; if it fails midway, the
// entries before the failure stay deleted.
void ExecuteDeleteFile(TCommand& iCommand) {
  try {
    struct TEntry {
      std::string Relative, Path;
      bool Folder;
    };
    std::vector<TEntry> entries;
    for (const std::string_view value : TArguments(iCommand).All("FILE")) {
      TStringArray names;
      // A value that names nothing (blank, ".", "..") is no file: answered as a missing one,
      // never as a deletion done.
      if (!ParseCommaList(value, names)) {
        iCommand.Output().Error(errors::kFileNotFound);
        iCommand.Output().Value("File", Shown(value));
        return;
      }
      for (const auto& name : names) {
        std::string path;
        std::error_code ec;
        // An empty relative path is the Files folder itself, for instance from ".", and must never
        // reach the deleting pass.
        const bool found = FilesPath(iCommand, name, path) && !StoredRelative(iCommand, name).empty();
        // symlink_status looks at a link itself and not at its target. A link to a folder is thus
        // stored with Folder false, and takes the RemoveEntry branch instead of DeleteDirectory.
        const auto status = found ? fs::symlink_status(path, ec) : fs::file_status{};
        if (!found || !(fs::is_regular_file(status) || fs::is_directory(status) || fs::is_symlink(status))) {
          iCommand.Output().Error(errors::kFileNotFound);
          iCommand.Output().Value("File", Shown(name));
          return;
        }
        entries.push_back({StoredRelative(iCommand, name), path, fs::is_directory(status)});
      }
    }
    IFilePermissions* permissions = iCommand.Database()->FilePermissions();
    for (const auto& e : entries) {
      std::error_code ec;
      // Named twice, or inside a folder removed before it: already gone, nothing failed.
      if (!fs::exists(fs::symlink_status(e.Path, ec))) {
        // With "docs,docs/a.txt" the folder goes first and takes the file along; the file's turn
        // then only drops its permission entry, if one is left, and the command goes on.
        if (permissions && !e.Folder) permissions->DeleteFilePermission(e.Relative);
        continue;
      }
      if (e.Folder) {
        // The files must be collected before the folder is deleted, because afterwards nothing on
        // disk tells which permission entries belonged to it. The entries are dropped only once
        // the deletion has succeeded.
        TStringArray inside;
        CollectFiles(e.Path, e.Relative, inside);
        if (!DeleteDirectory(e.Path)) {
          iCommand.Output().Error(errors::kDirectoryNotDeleted);
          iCommand.Output().Value("Directory", Shown(e.Relative));
          return;
        }
        if (permissions)
          for (const auto& f : inside) permissions->DeleteFilePermission(f);
      } else {
        if (!base::RemoveEntry(e.Path)) {
          iCommand.Output().Error(errors::kFileNotDeleted);
          iCommand.Output().Value("File", Shown(e.Relative));
          return;
        }
        if (permissions) permissions->DeleteFilePermission(e.Relative);
      }
    }
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

void ExecuteGetFile(TCommand& iCommand) {
  try {
    const std::string given = iCommand.Value("FILE");
    if (Trim(given).empty()) {
      iCommand.Output().Error(errors::kFileIsEmpty);
      return;
    }
    const bool base64 = iCommand.BoolValue("BASE64");
    const std::string relative = StoredRelative(iCommand, given);
    std::string path;
    if (!FilesPath(iCommand, given, path) || !IsFile(path)) {
      iCommand.Output().Error(errors::kFileNotFound);
      iCommand.Output().Value("File", Shown(relative.empty() ? given : relative));
      return;
    }
    // The check uses the normalised relative path, the same key that the permission commands store
    // under, and stands before the read so that no content is loaded for a refused user.
    if (!UserMayRead(iCommand, relative)) {
      iCommand.Output().Error(errors::kNoFilePermission);
      iCommand.Output().Value("File", Shown(relative));
      return;
    }
    // The records are written straight from the file's text: a reply costs its own bytes,
    // not a string and a copy for every line.
    std::string text, message;
    if (!base::ReadWholeFile(path, text, message)) {
      iCommand.Output().Error(errors::kFileNotLoaded);
      iCommand.Output().Value("File", Shown(relative));
      iCommand.Output().Value("Message", message);
      return;
    }
    if (base64) {
      // Base64 carries the bytes as they are on disk, including a byte order mark, so the cleaning
      // in the other branch must not touch them.
      text = EncodeBase64(text);
    } else {
      // ExecuteSetFile starts text files with this UTF-8 mark; left in, it would become part of
      // the first line of the reply.
      if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
      if (!IsValidUTF8(text)) text = SanitiseUTF8(text);
    }
    static constexpr TReplySchema kSchema({{"Text", fkString}});
    auto records = iCommand.Records(kSchema);
    if (base64) {
      // 76 characters are 19 whole groups of four, or 57 bytes, so each record can be decoded by
      // itself. A file of 100 bytes encodes to 136 characters and gives records of 76 and 60.
      for (std::size_t i = 0; i < text.size(); i += 76) records.Put(std::string_view(text).substr(i, 76));
    } else {
      ForEachTextLine(text, [&](std::string_view iLine) { records.Put(iLine); });
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

// Collects and checks the whole request before the first move. DIRECTORY and FILE may come in
// either order, as targets are worked out only after all arguments are read; of several DIRECTORY
// arguments, each must exist and the last one counts.
void ExecuteMoveFile(TCommand& iCommand) {
  try {
    std::string folderRelative, folderPath;
    bool haveFolder = false;
    struct TMove {
      std::string Relative, Path, Name;
    };
    std::vector<TMove> moves;
    for (const TArgument& argument : TArguments(iCommand)) {
      const std::string value(argument.Value);
      if (argument.Name == "DIRECTORY") {
        folderRelative = StoredRelative(iCommand, value);
        if (!FilesPath(iCommand, value, folderPath) || !IsFolder(folderPath)) {
          iCommand.Output().Error(errors::kDirectoryNotFound);
          iCommand.Output().Value("Directory", Shown(folderRelative.empty() ? value : folderRelative));
          return;
        }
        haveFolder = true;
      } else if (argument.Name == "FILE") {
        TStringArray files;
        ParseCommaList(value, files);
        for (const auto& f : files) {
          std::string path;
          if (!FilesPath(iCommand, f, path) || !IsFile(path)) {
            iCommand.Output().Error(errors::kFileNotFound);
            iCommand.Output().Value("File", Shown(f));
            return;
          }
          moves.push_back({StoredRelative(iCommand, f), path, fs::path(path).filename().string()});
        }
      }
    }
    // Without DIRECTORY the target is the Files folder itself: an empty path resolves to it, and
    // folderRelative stays empty to match.
    if (!haveFolder) FilesPath(iCommand, "", folderPath);
    // A file of the same name in the target folder is not replaced, nor is one file moved
    // over another of the same list; all are checked first. A file named twice moves once.
    std::set<std::string> sources, targets;
    std::vector<TMove> unique;
    for (auto& m : moves) {
      // The path on disk is the key, so two spellings of one file, such as "a.txt" and "./a.txt",
      // count as the same source.
      if (!sources.insert(m.Path).second) continue;
      const std::string target = folderPath + "/" + m.Name;
      std::error_code ec;
      // A file already in the target folder is its own target and passes, to be skipped in the
      // move loop. Moving "a/x.txt" and "b/x.txt" together fails at the second, as both want the
      // same target. symlink_status makes a link with a missing target count as taken too.
      if ((target != m.Path && fs::exists(fs::symlink_status(target, ec))) || !targets.insert(target).second) {
        iCommand.Output().Error(errors::kFileAlreadyExists);
        iCommand.Output().Value("File", Shown(folderRelative.empty() ? m.Name : folderRelative + "/" + m.Name));
        return;
      }
      unique.push_back(std::move(m));
    }
    moves = std::move(unique);
    IFilePermissions* permissions = iCommand.Database()->FilePermissions();
    for (const auto& m : moves) {
      const std::string target = folderPath + "/" + m.Name;
      const std::string targetRelative = folderRelative.empty() ? m.Name : folderRelative + "/" + m.Name;
      if (target == m.Path) continue;
      // The copy is tried only if the move fails. When both fail the command stops, and files
      // moved earlier in the loop stay where they are now.
      if (!base::MoveEntry(m.Path, target) && !base::CopyFile(m.Path, target, false, true)) {
        iCommand.Output().Error(errors::kFileNotMoved);
        iCommand.Output().Value("File", Shown(m.Relative));
        return;
      }
      // The entry follows its file at once, so a later failure in the loop leaves files and
      // permissions matching.
      if (permissions) permissions->MoveFilePermission(m.Relative, targetRelative);
    }
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

void ExecuteRenameFile(TCommand& iCommand) {
  try {
    const std::string given = iCommand.Value("FILE");
    const std::string newName = iCommand.Value("NAME");
    if (Trim(given).empty()) {
      iCommand.Output().Error(errors::kFileIsEmpty);
      return;
    }
    const std::string relative = StoredRelative(iCommand, given);
    std::string path;
    std::error_code ec;
    if (!FilesPath(iCommand, given, path) || relative.empty() || !fs::exists(path, ec)) {
      iCommand.Output().Error(errors::kFileNotFound);
      iCommand.Output().Value("File", Shown(relative.empty() ? given : relative));
      return;
    }
    // Tested only after the file was found, so a request wrong in both ways is answered with the
    // missing file.
    if (Trim(newName).empty()) {
      iCommand.Output().Error(errors::kNameIsEmpty);
      return;
    }
    const auto slash = relative.rfind('/');
    // Keeps its trailing slash, so the new name is taken relative to the entry's own folder:
    // "docs/a.txt" with NAME "b.txt" becomes "docs/b.txt".
    const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
    const std::string wanted = folder + BackslashToSlash(newName);
    const std::string newRelative = StoredRelative(iCommand, wanted);
    std::string newPath;
    // Must be read before the move, as the old path is gone afterwards. It also serves the next
    // test, which refuses to put a folder below itself, such as "docs" to "docs/old".
    const bool isFolder = IsFolder(path);
    // Renaming never replaces another entry.
    if (!FilesPath(iCommand, wanted, newPath) || newRelative.empty() ||
        (newPath != path && fs::exists(fs::symlink_status(newPath, ec))) ||
        (isFolder && PathIsInside(newPath, path) && newPath != path)) {
      iCommand.Output().Error(errors::kFileNotRenamed);
      iCommand.Output().Value("OldFile", Shown(relative));
      iCommand.Output().Value("NewFile", Shown(newRelative.empty() ? wanted : newRelative));
      return;
    }
    // The files of a renamed folder keep their permissions: left under the old paths the
    // entries would be dropped as stale and the files opened to all.
    TStringArray inside;
    // Collected under the old relative path before the move, while the files can still be found
    // there.
    if (isFolder) CollectFiles(path, relative, inside);
    if (!base::MoveEntry(path, newPath)) {
      iCommand.Output().Error(errors::kFileNotRenamed);
      iCommand.Output().Value("OldFile", Shown(relative));
      iCommand.Output().Value("NewFile", Shown(newRelative));
      return;
    }
    if (IFilePermissions* permissions = iCommand.Database()->FilePermissions()) {
      if (!isFolder) permissions->MoveFilePermission(relative, newRelative);
      // Swaps the folder prefix and keeps the rest: when "docs" becomes "papers", "docs/x/a.txt"
      // loses its first 4 characters and becomes "papers/x/a.txt".
      for (const auto& f : inside)
        if (newPath != path) permissions->MoveFilePermission(f, newRelative + f.substr(relative.size()));
    }
    AnswerFileRecord(iCommand, newRelative);
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

void ExecuteSetFile(TCommand& iCommand) {
  try {
    const TArguments arguments(iCommand);
    // An existing file is replaced unless the request turns OVERWRITE off.
    const bool base64 = arguments.Bool("BASE64", false), overwrite = arguments.Bool("OVERWRITE", true);
    const std::string given = arguments.Text("FILE");
    TStringArray text;
    for (const std::string_view line : arguments.All("TEXT")) text.emplace_back(line);
    const std::string slashed = BackslashToSlash(Trim(given));
    // Normalising drops a trailing slash, so "docs\" would otherwise be saved as a file named
    // "docs".
    if (slashed.empty() || slashed.back() == '/') {
      iCommand.Output().Error(errors::kFileIsEmpty);
      return;
    }
    const std::string relative = StoredRelative(iCommand, given);
    std::string path;
    if (!FilesPath(iCommand, given, path) || relative.empty()) {
      iCommand.Output().Error(errors::kFileNotSaved);
      iCommand.Output().Value("File", Shown(given));
      iCommand.Output().Value("Message", "Path outside the file repository");
      return;
    }
    // Only a file counts here; a folder of that name is caught just before the write.
    if (!overwrite && IsFile(path)) {
      iCommand.Output().Error(errors::kFileAlreadyExists);
      return;
    }
    const std::string folder = fs::path(path).parent_path().generic_string();
    const auto slash = relative.rfind('/');
    const std::string relativeFolder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
    // The folders above the file are made level by level with the link check of
    // EnsureFilesFolders, and must exist before the temporary file can be written among them.
    if (!EnsureFilesFolders(iCommand, relativeFolder)) {
      // Named as the request names paths: relative to the Files folder, never the server's own path.
      iCommand.Output().Error(errors::kDirectoryNotCreated);
      iCommand.Output().Value("Directory", Shown(relativeFolder));
      return;
    }
    std::string content;
    if (base64) {
      std::string joined;
      // The CR LF between lines is skipped again by DecodeBase64, so a group of four may even be
      // split across two TEXT lines.
      for (std::size_t i = 0; i < text.size(); ++i) joined += (i ? "\r\n" : "") + text[i];
      content = DecodeBase64(joined);
    } else {
      // Text is stored with a UTF-8 mark, by which GetFileEncoding can tell it, and with CR LF
      // after every line. The lines "a" and "b" give 3 + 3 + 3 = 9 bytes; no TEXT at all gives a
      // file of just the mark.
      content = "\xEF\xBB\xBF";
      for (const auto& l : text) content += l + "\r\n";
    }
    std::string message;
    // The new file is hidden beside the old one until it replaces it whole.
    const std::string temp = folder + "/." + fs::path(path).filename().string() + ".zelq-new";
    // For a folder the test stops before any write, so message is still empty and the answer below
    // supplies its own text.
    if (IsFolder(path) || !base::TryWriteFileAtomic(path, content, message, 0644, temp)) {
      iCommand.Output().Error(errors::kFileNotSaved);
      iCommand.Output().Value("File", Shown(relative));
      iCommand.Output().Value("Message", message.empty() ? "Is a directory" : message);
      return;
    }
    AnswerFileRecord(iCommand, relative);
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

namespace {

// The last FILE line from the second on, which must name an existing file.
bool ExistingFileLine(TCommand& iCommand, std::string& oRelative) {
  // On false the error has already been written, so callers must return without answering again.
  // On true oRelative is the key for the permission calls.
  const std::string given = TArguments(iCommand).Text("FILE");
  std::string path;
  oRelative = StoredRelative(iCommand, given);
  if (!FilesPath(iCommand, given, path) || oRelative.empty() || !IsFile(path)) {
    iCommand.Output().Error(errors::kFileNotFound);
    iCommand.Output().Value("File", Shown(oRelative.empty() ? given : oRelative));
    return false;
  }
  return true;
}

}  // namespace

void ExecuteSetFilePermission(TCommand& iCommand) {
  try {
    std::string relative;
    if (!ExistingFileLine(iCommand, relative)) return;
    std::int32_t count = 0;
    if (IFilePermissions* permissions = iCommand.Database()->FilePermissions()) {
      // On false this returns without writing an answer, leaving that to the permission layer. On
      // true count holds the number reported as Records.
      if (!permissions->SetFilePermission(iCommand, relative, count)) return;
    } else {
      // Without the layer of users and roles there is nobody to name.
      for (const TArgument& argument : TArguments(iCommand)) {
        TStringArray names;
        const bool role = argument.Name == "ROLE";
        // Blank values are passed over, so a request with no real user or role succeeds with 0
        // records. Otherwise the first name of the first such argument is reported as not found.
        if ((role || argument.Name == "USER") && ParseCommaList(argument.Value, names) && !names.empty() &&
            !Trim(argument.Value).empty()) {
          iCommand.Output().Error(errors::kNotFound);
          iCommand.Output().Value(role ? "Role" : "User", names[0]);
          return;
        }
      }
    }
    iCommand.Statistic().Value("Records", count);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSetFilePermission);
  }
}

void ExecuteShowFilePermission(TCommand& iCommand) {
  try {
    std::string relative;
    if (!ExistingFileLine(iCommand, relative)) return;
    // Stays empty without a permission layer, which then answers like a file that has no entries.
    std::vector<std::pair<std::string, std::string>> entries;
    if (IFilePermissions* permissions = iCommand.Database()->FilePermissions())
      entries = permissions->FilePermissionEntries(relative);
    static constexpr TReplySchema kSchema({{"Kind", fkString}, {"Name", fkString}});
    auto records = iCommand.Records(kSchema);
    for (const auto& e : entries) records.Add(e.first, e.second);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowFilePermission);
  }
}

void ExecuteShowFile(TCommand& iCommand) {
  try {
    const std::string given = iCommand.Value("FILE");
    // A blank path would resolve to the Files folder, and AnswerFileRecord would describe that
    // folder instead of reporting an empty argument.
    if (Trim(given).empty()) {
      iCommand.Output().Error(errors::kFileIsEmpty);
      return;
    }
    AnswerFileRecord(iCommand, given);
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

void ExecuteShowFiles(TCommand& iCommand) {
  try {
    const std::string given = iCommand.Value("DIRECTORY");
    const bool onlyDirectories = iCommand.BoolValue("ONLYDIRECTORIES");
    // Subfolders are listed by default; only the exact value "FALSE" turns them off.
    const bool subdirectories = iCommand.Value("SUBDIRECTORIES") != "FALSE";
    const std::string start = StoredRelative(iCommand, given);
    static constexpr TReplySchema kSchema({{"Level", fkInteger},
                                           {"Kind", fkString},
                                           {"Name", fkString},
                                           {"File", fkString},
                                           {"Size", fkInt64},
                                           {"Permissions", fkInteger}});
    // The count alone: readers of this listing take no statistic.
    auto records = iCommand.Records(kSchema, rsNoStatistic);
    std::string folder;
    // A folder that is missing or refused gives an empty listing with OK, not an error.
    if (FilesPath(iCommand, given, folder) && IsFolder(folder)) {
      // Entries in name order, so that listings are the same on every file system.
      std::function<void(const std::string&, const std::string&, std::int32_t)> walk =
          [&](const std::string& iFolder, const std::string& iRelative, std::int32_t iLevel) {
            for (const auto& [name, isFolder] : base::FolderEntries(iFolder)) {
              const std::string relative = iRelative.empty() ? name : iRelative + "/" + name;
              const std::string path = iFolder + "/" + name;
              if (isFolder || !onlyDirectories) {
                // File is relative to the listed folder, but the permission key must start at the
                // Files folder. Listing "docs", the entry "x/a.txt" is shown as "x\a.txt" and
                // counted under "docs/x/a.txt".
                records.Add(
                    iLevel, isFolder ? "Directory" : "File", name, Shown(relative),
                    isFolder ? std::int64_t{0} : EntrySize(path),
                    isFolder ? 0 : PermissionCount(iCommand, start.empty() ? relative : start + "/" + relative));
              }
              // Goes down right after the folder's own record, so its contents follow it directly,
              // one level higher in number. This also happens with ONLYDIRECTORIES, which hides
              // files but not deeper folders.
              if (isFolder && subdirectories) walk(path, relative, iLevel + 1);
            }
          };
      walk(folder, "", 1);
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

}  // namespace zelq::core
