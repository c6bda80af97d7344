/*
 * Serves the Files folder of a database: path and file helpers first, then the bodies of the
 * commands that list, read, write, move, rename and delete files in it. A request path passes
 * through RepositoryRelative, which expands placeholders and yields a clean relative path, and
 * FilesPath, which turns that into a path on disk and refuses it if it leads out of the folder.
 * The relative path, with "/" separators, is the key under which the permission layer knows a
 * file, so commands that move, rename or delete files must change those entries too. Answers show
 * the same path with "\" separators. A database may have no permission layer, and the command
 * bodies then do without it. Each command body catches standard exceptions and turns them into an
 * error answer.
 */
#include "zelq/core/FileRepository.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

namespace fs = std::filesystem;

std::string SlashToBackslash(std::string_view iPath) {
  std::string r(iPath);
  std::replace(r.begin(), r.end(), '/', '\\');
  return r;
}

std::string BackslashToSlash(std::string_view iPath) {
  std::string r(iPath);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

// Splits the path at its separators and joins the useful parts again, so "a\\b/./c" becomes
// "a/b/c". A ".." is refused, not resolved. An empty path or "." succeeds with an empty oPath,
// which stands for the Files folder itself; callers that need a real entry must test for that.
// After false, oPath can hold the parts read so far ("a/../b" leaves "a"), so it must not be used
// as a path.
bool NormaliseRelativePath(std::string_view iPath, std::string& oPath) {
  oPath.clear();
  const std::string path = BackslashToSlash(iPath);
  // Tested after the conversion, so a leading "\" is refused just like a leading "/".
  if (!path.empty() && path.front() == '/') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive
  // The unsigned type matters: where char is signed, the bytes of non-ASCII UTF-8 letters are
  // negative and would all count as control characters.
  for (unsigned char c : path)
    if (c < 32) return false;
  std::size_t start = 0;
  // The bound includes path.size(), so the part after a trailing "/" is read as an empty one and
  // skipped. The loop ends once start is one past the end.
  while (start <= path.size()) {
    auto p = path.find('/', start);
    if (p == std::string::npos) p = path.size();
    const std::string part = path.substr(start, p - start);
    start = p + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    if (!oPath.empty()) oPath += '/';
    oPath += part;
  }
  return true;
}

// Compares canonical paths, and equal ones count as inside. If either of the two has no canonical
// form, the answer is false.
bool PathIsInside(const std::string& iInner, const std::string& iOuter) {
  const std::string inner = CanonicalDirectory(iInner), outer = CanonicalDirectory(iOuter);
  if (inner.empty() || outer.empty()) return false;
  if (inner == outer) return true;
  // The character after the common prefix must be a separator, otherwise "/a/bc" would pass as
  // inside "/a/b". The root is the exception, because its own "/" is already the last character of
  // the prefix.
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
         (outer == "/" || inner[outer.size()] == '/');
}

// Without a database this still builds a path, from an empty directory. FilesPath therefore tests
// for the database before it relies on the result.
std::string FilesFolder(TCommand& iCommand) {
  const auto& database = iCommand.Database();
  return DatabaseFilePath(database ? database->Directory() : std::string(), "Files", "");
}

namespace {

// A request path as a path relative to the Files folder. The placeholders may name the
// Files folder itself; whatever they expand to must still lie inside it.
bool RepositoryRelative(TCommand& iCommand, std::string_view iPath, std::string& oRelative) {
  // Emptied first, so that a placeholder path outside the folder leaves no old value behind.
  oRelative.clear();
  std::string path = BackslashToSlash(ExpandDatabasePath(&iCommand, iPath));
  // A difference means that a placeholder was expanded and the path now starts from the disk, not
  // from the Files folder. Paths without placeholders skip this block, and NormaliseRelativePath
  // refuses them if they are absolute.
  if (path != BackslashToSlash(iPath)) {
    const std::string folder = BackslashToSlash(FilesFolder(iCommand));
    // The folder must be followed by "/" or by nothing, so a neighbour whose name merely starts
    // with the same letters is refused.
    if (path.compare(0, folder.size(), folder) != 0 || (path.size() > folder.size() && path[folder.size()] != '/'))
      return false;
    // With a Files folder of "/db/Files", "{Files}/x/a.txt" has become "/db/Files/x/a.txt";
    // cutting the folder leaves "/x/a.txt". The leading slashes must go as well, since
    // NormaliseRelativePath would refuse them as an absolute path.
    path = path.substr(folder.size());
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
  }
  return NormaliseRelativePath(path, oRelative);
}

}  // namespace

// The gate between request paths and the disk: commands use a path only after this has returned
// true. iSecond is an optional further part, normalised but without placeholders. An empty
// iRelative gives the Files folder itself. True does not mean that the entry exists; callers test
// that, and the ones that create entries rely on it. On false oPath is empty.
bool FilesPath(TCommand& iCommand, std::string_view iRelative, std::string& oPath, std::string_view iSecond) {
  oPath.clear();
  std::string relative, second;
  if (!iCommand.Database() || !RepositoryRelative(iCommand, iRelative, relative) ||
      !NormaliseRelativePath(iSecond, second))
    return false;
  const std::string folder = FilesFolder(iCommand);
  std::string path = folder;
  if (!relative.empty()) path += "/" + relative;
  if (!second.empty()) path += "/" + second;
  // Symbolic links inside the folder may not lead out of it.
  if (!PathIsInside(path, folder)) return false;
  oPath = path;
  return true;
}

// Replaces both spellings of each placeholder, in angle and in curly brackets. Without a command
// or an open database the text comes back unchanged. RepositoryRelative compares the result with
// its input to learn whether a placeholder was there.
std::string ExpandDatabasePath(TCommand* iCommand, std::string_view iPath) {
  if (!iCommand || !iCommand->Database()) return std::string(iPath);
  const std::string directory = DatabaseFilePath(iCommand->Database()->Directory(), "", "");
  const std::string files = DatabaseFilePath(directory, "Files", "");
  std::string r = ReplaceText(iPath, "<Database>", directory);
  r = ReplaceText(r, "{Database}", directory);
  r = ReplaceText(r, "<Files>", files);
  return ReplaceText(r, "{Files}", files);
}

// Judges by the byte order mark alone. A missing file gives feNone, while an existing one without
// a mark, the empty file included, gives feANSI; the content itself is not examined.
TFileEncoding GetFileEncoding(const std::string& iFileName) {
  std::error_code ec;
  if (!fs::exists(iFileName, ec)) return feNone;
  std::ifstream in(iFileName, std::ios::binary);
  char head[100] = {};
  in.read(head, sizeof head);
  // A file shorter than the buffer makes the read fail, but gcount still tells how many bytes
  // arrived. The tests below need it, so that a one-byte file is not judged by the zeros behind
  // it.
  const auto n = in.gcount();
  // Read as unsigned, because a signed char holding 0xEF is negative and would never equal the
  // constant.
  const auto* b = reinterpret_cast<const unsigned char*>(head);
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return feUTF8;
  if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) return feUTF16LE;
  if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) return feUTF16BE;
  return feANSI;
}

namespace {

// Follows symbolic links, as does IsFolder: a link to a file counts as a file. Errors count as
// "no".
bool IsFile(const std::string& iPath) {
  std::error_code ec;
  return fs::is_regular_file(iPath, ec);
}
bool IsFolder(const std::string& iPath) {
  std::error_code ec;
  return fs::is_directory(iPath, ec);
}

}  // namespace

namespace {

// One file under two spellings: names compare exactly (the file system tells case apart),
// and two names of one existing file (links, "." parts) count as the same.
bool SameEntry(const std::string& iLeft, const std::string& iRight) {
  if (Trim(iLeft) == Trim(iRight)) return true;
  std::error_code ec;
  return fs::exists(iLeft, ec) && fs::exists(iRight, ec) && fs::equivalent(iLeft, iRight, ec) && !ec;
}

}  // namespace

// Returns true only when the target is complete and, if iDeleteSource is set, the source is gone.
// An existing target fails the call unless iOverwrite is set. When both names mean one file
// nothing is done and the source stays, even with iDeleteSource.
bool CopyFileStream(const std::string& iSource, const std::string& iTarget, bool iOverwrite, bool iDeleteSource) {
  // Copying a file onto itself would delete it before reading it.
  if (SameEntry(iSource, iTarget)) return true;
  std::error_code ec;
  if (!IsFile(iSource)) return false;
  // The status of the link itself is asked, so a symbolic link with a missing target also counts
  // as an existing entry and is not written through.
  if (fs::exists(fs::symlink_status(iTarget, ec))) {
    if (!iOverwrite || !fs::remove(iTarget, ec)) return false;
  }
  {
    // The inner block closes both streams before the source may be deleted below.
    std::ifstream in(iSource, std::ios::binary);
    if (!in) return false;
    std::ofstream out(iTarget, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Block by block: streaming a whole streambuf marks an empty source as a failure.
    std::vector<char> buffer(64 * 1024);
    // The last read usually comes up short and sets the fail state, so its bytes are written
    // before the loop tests the stream again. A file of 150000 bytes goes over in blocks of 65536,
    // 65536 and 18928.
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      if (in.gcount() > 0) out.write(buffer.data(), in.gcount());
    }
    out.flush();
    // Reaching the end sets the fail and end states in every good copy, so only bad() tells of a
    // read error. The flush before it brings write errors to light while the partial target can
    // still be removed.
    if (in.bad() || !out) {
      out.close();
      fs::remove(iTarget, ec);
      return false;
    }
  }
  if (IsFile(iTarget) && iDeleteSource && !fs::remove(iSource, ec)) return false;
  return true;
}

// A missing directory counts as empty, and a path that names something other than a directory does
// not.
bool DirectoryIsEmpty(const std::string& iDirectory) {
  std::error_code ec;
  if (!fs::exists(iDirectory, ec)) return true;
  return fs::is_directory(iDirectory, ec) && fs::directory_iterator(iDirectory, ec) == fs::directory_iterator();
}

// Reports the state reached, not the work done: a directory that is already gone is a success. The
// link status is used in both tests, so a dangling link still counts as present.
bool DeleteDirectory(const std::string& iDirectory) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(iDirectory, ec))) return true;
  // remove_all does not follow symbolic links, so nothing outside is touched.
  fs::remove_all(iDirectory, ec);
  return !ec && !fs::exists(fs::symlink_status(iDirectory, ec));
}

// Replaces the target, it does not merge into it: an existing target is deleted first. Only the
// last level is created, so the parent of iTarget must exist. On false a partly filled target may
// remain. Subfolders go through the same function and so through the same checks.
bool CopyDirectory(const std::string& iSource, const std::string& iTarget) {
  if (SameEntry(iSource, iTarget)) return true;
  if (!IsFolder(iSource)) return false;
  // A target inside the source would be copied into itself without end; one around it
  // would be deleted with the source.
  if (PathIsInside(iTarget, iSource) || PathIsInside(iSource, iTarget)) return false;
  if (!DeleteDirectory(iTarget)) return false;
  std::error_code ec;
  if (!fs::create_directory(iTarget, ec)) return false;
  // A failing step of the iterator ends the loop and leaves its error in ec, which the final
  // return reports. Without that test a half-read folder would pass as copied.
  for (fs::directory_iterator it(iSource, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string from = it->path().string();
    const std::string to = iTarget + "/" + it->path().filename().string();
    // Asks about the entry itself, not what it links to; otherwise a link to a folder would be
    // walked and copied as a folder.
    const auto status = it->symlink_status(ec);
    if (fs::is_symlink(status)) {
      // Kept as a link: its target is not read.
      fs::copy_symlink(from, to, ec);
      if (ec) return false;
    } else if (fs::is_directory(status)) {
      if (!CopyDirectory(from, to)) return false;
    } else if (!CopyFileStream(from, to, false, false)) {
      // Entries that are neither link, folder nor regular file end up here as well, since
      // CopyFileStream refuses them; one such entry fails the whole copy.
      return false;
    }
  }
  return !ec;
}

namespace {

// Walks both strings once and goes back only to the latest "*". The whole text must match, not a
// part of it. Only the letters a to z are folded; other bytes compare exactly.
bool MatchMask(std::string_view iText, std::string_view iMask) {
  // "*" and "?", letters compared without regard to case.
  std::size_t t = 0, m = 0, star = std::string_view::npos, mark = 0;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  while (t < iText.size()) {
    if (m < iMask.size() && (iMask[m] == '?' || up(iMask[m]) == up(iText[t]))) {
      ++t;
      ++m;
    } else if (m < iMask.size() && iMask[m] == '*') {
      // Lets the "*" stand for nothing at first and remembers where to resume. With "ab.txt" and
      // "*.txt", "." is tried against "a", then "b", then ".", and each miss lets the "*" take one
      // more character.
      star = m++;
      mark = t;
    } else if (star != std::string_view::npos) {
      // A mismatch after a "*": the mask goes back to just behind it and the text to one character
      // later than the last try. mark only grows, so this ends.
      m = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (m < iMask.size() && iMask[m] == '*') ++m;
  // The text is used up and trailing "*" are skipped; anything left in the mask would need
  // characters that are not there.
  return m == iMask.size();
}

}  // namespace

// Adds the matching regular files of one folder, without its subfolders, in byte order of their
// names. A missing folder adds nothing, but the list is still cleared if iClear is set. An empty
// mask means every name.
void ListFiles(TStringArray& ioList, const std::string& iDirectory, std::string_view iMask, bool iClear,
               bool iWithDirectory) {
  if (iClear) ioList.clear();
  std::error_code ec;
  if (!IsFolder(iDirectory)) return;
  std::vector<std::string> names;
  for (fs::directory_iterator it(iDirectory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Names with a leading dot are left out, which also hides the temporary files of
    // ExecuteSetFile. Symbolic links are left out because the status is that of the link.
    if (name.empty() || name[0] == '.' || !fs::is_regular_file(it->symlink_status(ec))) continue;
    if (MatchMask(name, iMask.empty() ? "*" : iMask)) names.push_back(name);
  }
  // Directory iteration has no defined order, so the names are sorted before they join the list.
  // Entries already in ioList keep their place.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) ioList.push_back(iWithDirectory ? iDirectory + "/" + n : n);
}

// Creates the last level only: with "a/b" and no "a" the result is false.
bool EnsureDirectory(const std::string& iDirectory) {
  std::error_code ec;
  if (IsFolder(iDirectory)) return true;
  return fs::create_directory(iDirectory, ec);
}

// ---- command bodies ----

namespace {

// A request path in the form the answers show it: "\" separators.
std::string Shown(std::string_view iPath) { return SlashToBackslash(iPath); }

// Drops the result of RepositoryRelative, so the text is a valid key only where FilesPath has
// accepted the same path. Callers pair the two, and use the text without that only in error
// answers. Empty means the Files folder itself or a path refused early.
std::string StoredRelative(TCommand& iCommand, std::string_view iPath) {
  std::string r;
  RepositoryRelative(iCommand, iPath, r);
  return r;
}

std::int32_t PermissionCount(TCommand& iCommand, const std::string& iRelative) {
  const auto& database = iCommand.Database();
  IFilePermissions* permissions = database ? database->FilePermissions() : nullptr;
  return permissions ? permissions->FilePermissionCount(iRelative) : 0;
}

// Folders and files whose size cannot be read give 0, so a listing does not fail because of one
// entry.
std::int64_t EntrySize(const std::string& iPath) {
  std::error_code ec;
  if (!fs::is_regular_file(iPath, ec)) return 0;
  const auto size = fs::file_size(iPath, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

// Reports failure by exception, which ExecuteGetFile turns into its "File not loaded." answer.
std::string ReadWholeFile(const std::string& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file");
  // Straight into the one string: a string stream would hold the bytes twice.
  std::string bytes;
  std::error_code ec;
  // The size only serves to reserve memory; the loop reads to the real end, so a file that grows
  // or shrinks meanwhile does no harm to the result.
  const auto size = fs::file_size(iPath, ec);
  if (!ec) bytes.reserve(static_cast<std::size_t>(size));
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw std::runtime_error("Read error");
  return bytes;
}

std::string EncodeBase64(const std::string& iBytes) {
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock writes behind them. Five bytes need 4 * (7 / 3) = 8 characters and so a buffer
  // of 9. The resize below cuts the NUL off again.
  std::string encoded(4 * ((iBytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                reinterpret_cast<const unsigned char*>(iBytes.data()), static_cast<int>(iBytes.size()));
  encoded.resize(static_cast<std::size_t>(n));
  return encoded;
}

// Skips characters outside the alphabet, so line breaks may stand anywhere, and stops at the first
// "=". Bits left over that do not fill a byte are dropped.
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
    // Each character adds six bits at the low end, and count says how many are not yet written.
    // For "TWFu", "T" is 19 and "W" is 22: bits is 19 * 64 + 22 = 1238 with count 12, so 1238 >> 4
    // = 77 gives "M" and four bits stay. Older bits are not cleared; the mask with 0xFF cuts them
    // off.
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
    iVisit(iText.substr(start, i - start));
    // Takes CR LF as one end; otherwise each such pair would yield an extra empty line. "a\r\n\nb"
    // gives "a", "" and "b".
    if (c == '\r' && i + 1 < iText.size() && iText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only text after the last line end counts here, so a text that ends with a line break has no
  // empty line added.
  if (start < iText.size()) iVisit(iText.substr(start));
}

// Fixes the order of the record: AnswerFileRecord must write its four values in just this order
// and with these types.
void WriteFileRecordFields(TCommand& iCommand) {
  iCommand.WriteFields(4);
  iCommand.WriteField("Name", fkString);
  iCommand.WriteField("File", fkString);
  iCommand.WriteField("Size", fkInt64);
  iCommand.WriteField("Permissions", fkInteger);
}

// Administrators and designers read everything, and without a permission layer so does everyone
// else. Without a user, only files that have no permission entries are readable; for other users
// the layer decides. The database must be there, which a preceding successful FilesPath ensures.
bool UserMayRead(TCommand& iCommand, const std::string& iRelative) {
  const auto& user = iCommand.User();
  if (user && (user->IsAdmin() || user->IsDesigner())) return true;
  IFilePermissions* permissions = iCommand.Database()->FilePermissions();
  if (!permissions) return true;
  if (!user) return permissions->FilePermissionCount(iRelative) == 0;
  return permissions->HasFilePermission(*user, iRelative);
}

// Relative paths of the files below a folder (their permission entries go with it).
void CollectFiles(const std::string& iFolder, const std::string& iRelative, TStringArray& ioFiles) {
  std::error_code ec;
  for (fs::directory_iterator it(iFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto status = it->symlink_status(ec);
    // Links to folders are not entered but listed like files, so the walk cannot leave the folder
    // or run in circles.
    if (fs::is_directory(status))
      CollectFiles(it->path().string(), iRelative + "/" + name, ioFiles);
    else
      ioFiles.push_back(iRelative + "/" + name);
  }
}

}  // namespace

// Answers with one record for a file or a folder; for a folder size and permission count are 0.
// Besides a stored relative path it takes a raw request path, as ExecuteShowFile passes one,
// because it goes through FilesPath and StoredRelative again.
void AnswerFileRecord(TCommand& iCommand, const std::string& iRelative) {
  try {
    std::string path;
    std::error_code ec;
    if (!FilesPath(iCommand, iRelative, path) || !fs::exists(path, ec)) {
      iCommand.Output().Error("File not found.");
      iCommand.Output().Value("File", Shown(iRelative));
      return;
    }
    const std::string relative = StoredRelative(iCommand, iRelative);
    WriteFileRecordFields(iCommand);
    iCommand.InitRecords();
    iCommand.WriteString(fs::path(path).filename().string());
    iCommand.WriteString(Shown(relative));
    iCommand.WriteInt64(EntrySize(path));
    iCommand.WriteInteger(IsFile(path) ? PermissionCount(iCommand, relative) : 0);
    iCommand.WriteRecords(1);
    iCommand.Statistic().Value("Records", std::int32_t{1});
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

void ExecuteCheckFile(TCommand& iCommand) {
  try {
    std::string path;
    // A refused path, a missing entry and a folder all give the answer "no"; none of them is an
    // error here.
    const bool exists = FilesPath(iCommand, iCommand.Value("FILE"), path) && IsFile(path);
    iCommand.WriteFields(1);
    iCommand.WriteField("Exists", fkBoolean);
    iCommand.InitRecords();
    iCommand.WriteBoolean(exists);
    iCommand.WriteRecords(1);
    iCommand.Statistic().Value("Records", std::int32_t{1});
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1320);
  }
}

void ExecuteCreateDirectory(TCommand& iCommand) {
  try {
    const std::string given = iCommand.Value("DIRECTORY");
    const std::string relative = StoredRelative(iCommand, given);
    if (Trim(given).empty()) {
      iCommand.Output().Error("Directory is empty.");
      return;
    }
    std::string path;
    std::error_code ec;
    // A folder that already exists is a success. Only one level is created, so "a/b" fails while
    // "a" is missing. The empty relative path rejects names such as ".", which mean the Files
    // folder itself.
    if (!FilesPath(iCommand, given, path) || relative.empty() || (!IsFolder(path) && !fs::create_directory(path, ec))) {
      iCommand.Output().Error("Directory not created.");
      iCommand.Output().Value("Directory", Shown(relative.empty() ? given : relative));
      return;
    }
    iCommand.WriteFields(1);
    iCommand.WriteField("Directory", fkString);
    iCommand.InitRecords();
    iCommand.WriteString(Shown(relative));
    iCommand.WriteRecords(1);
    iCommand.Statistic().Value("Records", std::int32_t{1});
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

// Works in two passes: all names are resolved and checked first, then the entries are deleted. One
// unknown name thus stops the command before anything is gone. A failure in the second pass does
// not bring back what was deleted before it.
void ExecuteDeleteFile(TCommand& iCommand) {
  try {
    struct TEntry {
      std::string Relative, Path;
      bool Folder;
    };
    std::vector<TEntry> entries;
    auto& input = iCommand.Input();
    for (std::size_t i = 1; i < input.Count(); ++i) {
      if (LineName(input[i]) != "FILE") continue;
      const std::string value = LineValue(input[i]);
      if (Trim(value).empty()) continue;
      TStringArray names;
      ParseCommaList(value, names);
      for (const auto& name : names) {
        std::string path;
        std::error_code ec;
        // The Files folder itself has an empty relative path; without this test a name such as "."
        // would delete the whole repository.
        const bool found = FilesPath(iCommand, name, path) && !StoredRelative(iCommand, name).empty();
        // The link status is used, so a symbolic link is deleted as a link and its target stays.
        const auto status = found ? fs::symlink_status(path, ec) : fs::file_status{};
        if (!found || !(fs::is_regular_file(status) || fs::is_directory(status) || fs::is_symlink(status))) {
          iCommand.Output().Error("File not found.");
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
        // A file that went with its folder has lost its entry already, but one removed in some
        // other way since the check may still have it.
        if (permissions && !e.Folder) permissions->DeleteFilePermission(e.Relative);
        continue;
      }
      if (e.Folder) {
        TStringArray inside;
        // The names must be collected before the folder is deleted, as nothing is left to list
        // afterwards. Their entries are dropped only once the deletion has succeeded.
        CollectFiles(e.Path, e.Relative, inside);
        if (!DeleteDirectory(e.Path)) {
          iCommand.Output().Error("Directory not deleted.");
          iCommand.Output().Value("Directory", Shown(e.Relative));
          return;
        }
        if (permissions)
          for (const auto& f : inside) permissions->DeleteFilePermission(f);
      } else {
        if (!fs::remove(e.Path, ec) || ec) {
          iCommand.Output().Error("File not deleted.");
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

// Sends a file as records of one text field. With BASE64 these are the unchanged bytes, encoded
// and cut into pieces; otherwise they are the lines of the text, without byte order mark and line
// ends. The file must exist before the permission is tested, so a missing one gives "File not
// found." to every user.
void ExecuteGetFile(TCommand& iCommand) {
  try {
    const std::string given = iCommand.Value("FILE");
    if (Trim(given).empty()) {
      iCommand.Output().Error("File is empty.");
      return;
    }
    const bool base64 = iCommand.BoolValue("BASE64");
    const std::string relative = StoredRelative(iCommand, given);
    std::string path;
    if (!FilesPath(iCommand, given, path) || !IsFile(path)) {
      iCommand.Output().Error("File not found.");
      iCommand.Output().Value("File", Shown(relative.empty() ? given : relative));
      return;
    }
    if (!UserMayRead(iCommand, relative)) {
      iCommand.Output().Error("No file permission.");
      iCommand.Output().Value("File", Shown(relative));
      return;
    }
    // The records are written straight from the file's text: a reply costs its own bytes,
    // not a string and a copy for every line.
    std::string text;
    // A separate handler, so that a failed load is answered with the file's name and the reason,
    // not only with the message of the outer one.
    try {
      text = ReadWholeFile(path);
      if (base64) {
        text = EncodeBase64(text);
      } else {
        // Only in text mode: the mark that ExecuteSetFile puts in front would otherwise show up in
        // the first line. Bytes that are not valid UTF-8 are then replaced by SanitiseUTF8's
        // result, since the field is a string.
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        if (!IsValidUTF8(text)) text = SanitiseUTF8(text);
      }
    } catch (const std::exception& e) {
      iCommand.Output().Error("File not loaded.");
      iCommand.Output().Value("File", Shown(relative));
      iCommand.Output().Value("Message", e.what());
      return;
    }
    static constexpr TReplySchema kSchema({{"Text", fkString}});
    auto records = iCommand.Records(kSchema);
    if (base64) {
      // A file of 100 bytes encodes to 136 characters and gives two records, of 76 and 60. The
      // receiver has to join them before or while decoding, because 76 is a multiple of 4 and each
      // piece is whole in itself.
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

// Reads all lines, checks all moves, then moves. DIRECTORY may stand before or after the FILE
// lines, as targets are built only after the loop; if it occurs twice the last one counts. Only
// files can be moved, not folders.
void ExecuteMoveFile(TCommand& iCommand) {
  try {
    std::string folderRelative, folderPath;
    bool haveFolder = false;
    struct TMove {
      std::string Relative, Path, Name;
    };
    std::vector<TMove> moves;
    auto& input = iCommand.Input();
    for (std::size_t i = 1; i < input.Count(); ++i) {
      const std::string name = LineName(input[i]), value = LineValue(input[i]);
      if (name == "DIRECTORY") {
        folderRelative = StoredRelative(iCommand, value);
        if (!FilesPath(iCommand, value, folderPath) || !IsFolder(folderPath)) {
          iCommand.Output().Error("Directory not found.");
          iCommand.Output().Value("Directory", Shown(folderRelative.empty() ? value : folderRelative));
          return;
        }
        haveFolder = true;
      } else if (name == "FILE") {
        TStringArray files;
        ParseCommaList(value, files);
        for (const auto& f : files) {
          std::string path;
          if (!FilesPath(iCommand, f, path) || !IsFile(path)) {
            iCommand.Output().Error("File not found.");
            iCommand.Output().Value("File", Shown(f));
            return;
          }
          moves.push_back({StoredRelative(iCommand, f), path, fs::path(path).filename().string()});
        }
      }
    }
    // Without a DIRECTORY line the files go to the Files folder itself; folderRelative stays empty
    // for it.
    if (!haveFolder) FilesPath(iCommand, "", folderPath);
    // A file of the same name in the target folder is not replaced, nor is one file moved
    // over another of the same list; all are checked first. A file named twice moves once.
    std::set<std::string> sources, targets;
    std::vector<TMove> unique;
    for (auto& m : moves) {
      // The paths come from normalised names, so "a.txt" and "./a.txt" are recognised as one
      // source.
      if (!sources.insert(m.Path).second) continue;
      const std::string target = folderPath + "/" + m.Name;
      std::error_code ec;
      // For "x/a.txt" and "y/a.txt" moved to "z", both targets are "z/a.txt", and the second
      // insert fails. A file that already lies in the target folder passes the first test, yet its
      // name is still taken for the others.
      if ((target != m.Path && fs::exists(fs::symlink_status(target, ec))) || !targets.insert(target).second) {
        iCommand.Output().Error("File already exists.");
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
      std::error_code ec;
      // A rename cannot cross file systems, so a failure falls back to copying and deleting the
      // source. The copy does not overwrite, in keeping with the check above.
      fs::rename(m.Path, target, ec);
      if (ec && !CopyFileStream(m.Path, target, false, true)) {
        iCommand.Output().Error("File not moved.");
        iCommand.Output().Value("File", Shown(m.Relative));
        return;
      }
      // Done per file right after its move, so that the entries of the files already moved are
      // right even if a later one fails.
      if (permissions) permissions->MoveFilePermission(m.Relative, targetRelative);
    }
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

// Renames a file or a folder within its own folder and answers with the record of the new name.
// Existing entries are not replaced, and permission entries follow the files.
void ExecuteRenameFile(TCommand& iCommand) {
  try {
    const std::string given = iCommand.Value("FILE");
    const std::string newName = iCommand.Value("NAME");
    if (Trim(given).empty()) {
      iCommand.Output().Error("File is empty.");
      return;
    }
    const std::string relative = StoredRelative(iCommand, given);
    std::string path;
    std::error_code ec;
    if (!FilesPath(iCommand, given, path) || relative.empty() || !fs::exists(path, ec)) {
      iCommand.Output().Error("File not found.");
      iCommand.Output().Value("File", Shown(relative.empty() ? given : relative));
      return;
    }
    if (Trim(newName).empty()) {
      iCommand.Output().Error("Name is empty.");
      return;
    }
    const auto slash = relative.rfind('/');
    // Keeps the slash: for "x/a.txt" the folder is "x/", and with the name "b.txt" the wanted path
    // is "x/b.txt". A file directly in the Files folder has no slash and an empty prefix.
    const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
    // The joined path goes through FilesPath like any request path, so a new name with ".." in it
    // is refused there.
    const std::string wanted = folder + BackslashToSlash(newName);
    const std::string newRelative = StoredRelative(iCommand, wanted);
    std::string newPath;
    const bool isFolder = IsFolder(path);
    // Renaming never replaces another entry.
    if (!FilesPath(iCommand, wanted, newPath) || newRelative.empty() ||
        (newPath != path && fs::exists(fs::symlink_status(newPath, ec))) ||
        (isFolder && PathIsInside(newPath, path) && newPath != path)) {
      iCommand.Output().Error("File not renamed.");
      iCommand.Output().Value("OldFile", Shown(relative));
      iCommand.Output().Value("NewFile", Shown(newRelative.empty() ? wanted : newRelative));
      return;
    }
    // The files of a renamed folder keep their permissions: left under the old paths the
    // entries would be dropped as stale and the files opened to all.
    TStringArray inside;
    // Collected under the old name, before the rename makes that path invalid.
    if (isFolder) CollectFiles(path, relative, inside);
    fs::rename(path, newPath, ec);
    if (ec) {
      iCommand.Output().Error("File not renamed.");
      iCommand.Output().Value("OldFile", Shown(relative));
      iCommand.Output().Value("NewFile", Shown(newRelative));
      return;
    }
    if (IFilePermissions* permissions = iCommand.Database()->FilePermissions()) {
      if (!isFolder) permissions->MoveFilePermission(relative, newRelative);
      // Swaps the front of each path: with "docs/old" renamed to "docs/new", "docs/old/a.txt"
      // loses its first 8 characters, and "/a.txt" is put behind the new name.
      for (const auto& f : inside)
        if (newPath != path) permissions->MoveFilePermission(f, newRelative + f.substr(relative.size()));
    }
    AnswerFileRecord(iCommand, newRelative);
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

// Writes a whole file from the TEXT lines of the request, in their order. The other lines may
// stand anywhere among them, and the last of each kind counts. Without an OVERWRITE line an
// existing file is replaced.
void ExecuteSetFile(TCommand& iCommand) {
  try {
    bool base64 = false, overwrite = true;
    std::string given;
    TStringArray text;
    auto& input = iCommand.Input();
    for (std::size_t i = 1; i < input.Count(); ++i) {
      const std::string name = LineName(input[i]), value = LineValue(input[i]);
      if (name == "BASE64") base64 = value == "TRUE";
      else if (name == "FILE") given = value;
      else if (name == "TEXT") text.push_back(value);
      else if (name == "OVERWRITE") overwrite = value == "TRUE";
    }
    const std::string slashed = BackslashToSlash(Trim(given));
    // A trailing separator names a folder, so no file name is left. It must be tested here,
    // because NormaliseRelativePath would drop the slash and take the folder's name for the
    // file's.
    if (slashed.empty() || slashed.back() == '/') {
      iCommand.Output().Error("File is empty.");
      return;
    }
    const std::string relative = StoredRelative(iCommand, given);
    std::string path;
    if (!FilesPath(iCommand, given, path) || relative.empty()) {
      iCommand.Output().Error("File not saved.");
      iCommand.Output().Value("File", Shown(given));
      iCommand.Output().Value("Message", "Path outside the file repository");
      return;
    }
    if (!overwrite && IsFile(path)) {
      iCommand.Output().Error("File already exists.");
      return;
    }
    const std::string folder = fs::path(path).parent_path().generic_string();
    std::error_code ec;
    // Creates one missing level, the direct parent. A file in "a/b" fails if "a" is missing too.
    if (!IsFolder(folder) && !fs::create_directory(folder, ec)) {
      iCommand.Output().Error("Directory not created.");
      iCommand.Output().Value("Directory", folder);
      return;
    }
    std::string content;
    if (base64) {
      std::string joined;
      // All lines are joined before decoding, since a group of four characters may run across a
      // line end; decoding line by line would lose its bits. DecodeBase64 skips the line breaks
      // put in between.
      for (std::size_t i = 0; i < text.size(); ++i) joined += (i ? "\r\n" : "") + text[i];
      content = DecodeBase64(joined);
    } else {
      // Text is stored with a UTF-8 mark and CR LF after every line, the last included. The lines
      // "a" and "b" make 3 + 3 + 3 = 9 bytes, and no TEXT line at all makes a file of just the
      // mark. ExecuteGetFile takes mark and line ends off again.
      content = "\xEF\xBB\xBF";
      for (const auto& l : text) content += l + "\r\n";
    }
    std::string message;
    // The new file is hidden beside the old one until it replaces it whole.
    const std::string temp = folder + "/." + fs::path(path).filename().string() + ".zelq-new";
    // The folder test comes first and leaves message empty, which is how the answer below knows to
    // say "Is a directory".
    if (IsFolder(path) || !WriteFileAtomic(path, content, message, 0644, temp)) {
      iCommand.Output().Error("File not saved.");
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
  std::string given;
  auto& input = iCommand.Input();
  for (std::size_t i = 1; i < input.Count(); ++i)
    if (LineName(input[i]) == "FILE") given = LineValue(input[i]);
  std::string path;
  oRelative = StoredRelative(iCommand, given);
  if (!FilesPath(iCommand, given, path) || oRelative.empty() || !IsFile(path)) {
    iCommand.Output().Error("File not found.");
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
      // On false the command ends without adding a count or an OK to the answer.
      if (!permissions->SetFilePermission(iCommand, relative, count)) return;
    } else {
      // Without the layer of users and roles there is nobody to name.
      auto& input = iCommand.Input();
      for (std::size_t i = 1; i < input.Count(); ++i) {
        const std::string name = LineName(input[i]);
        TStringArray names;
        // Only a line that really names someone is an error. Empty ROLE and USER lines ask for no
        // permission, which holds here anyway, so the command then succeeds with a count of 0.
        if ((name == "ROLE" || name == "USER") && ParseCommaList(LineValue(input[i]), names) && !names.empty() &&
            !Trim(LineValue(input[i])).empty()) {
          iCommand.Output().Error("Not found.");
          iCommand.Output().Value(name == "ROLE" ? "Role" : "User", names[0]);
          return;
        }
      }
    }
    iCommand.Statistic().Value("Records", count);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1318);
  }
}

void ExecuteShowFilePermission(TCommand& iCommand) {
  try {
    std::string relative;
    if (!ExistingFileLine(iCommand, relative)) return;
    std::vector<std::pair<std::string, std::string>> entries;
    if (IFilePermissions* permissions = iCommand.Database()->FilePermissions())
      entries = permissions->FilePermissionEntries(relative);
    // The fields are written even when there are no entries or no permission layer, so the answer
    // keeps its shape with 0 records.
    iCommand.WriteFields(2);
    iCommand.WriteField("Kind", fkString);
    iCommand.WriteField("Name", fkString);
    iCommand.InitRecords();
    for (const auto& e : entries) {
      iCommand.WriteString(e.first);
      iCommand.WriteString(e.second);
    }
    const auto count = static_cast<std::int32_t>(entries.size());
    iCommand.WriteRecords(count);
    iCommand.Statistic().Value("Records", count);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1319);
  }
}

void ExecuteShowFile(TCommand& iCommand) {
  try {
    const std::string given = iCommand.Value("FILE");
    // An empty path would pass FilesPath as the Files folder itself, so it is refused here.
    if (Trim(given).empty()) {
      iCommand.Output().Error("File is empty.");
      return;
    }
    AnswerFileRecord(iCommand, given);
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

// Lists a folder as a tree, each folder directly followed by its contents. A folder that is
// missing or refused gives an empty list, not an error.
void ExecuteShowFiles(TCommand& iCommand) {
  try {
    const std::string given = iCommand.Value("DIRECTORY");
    const bool onlyDirectories = iCommand.BoolValue("ONLYDIRECTORIES");
    // Subfolders are included unless the request says "FALSE"; a missing line means yes.
    const bool subdirectories = iCommand.Value("SUBDIRECTORIES") != "FALSE";
    const std::string start = StoredRelative(iCommand, given);
    iCommand.WriteFields(6);
    iCommand.WriteField("Level", fkInteger);
    iCommand.WriteField("Kind", fkString);
    iCommand.WriteField("Name", fkString);
    iCommand.WriteField("File", fkString);
    iCommand.WriteField("Size", fkInt64);
    iCommand.WriteField("Permissions", fkInteger);
    iCommand.InitRecords();
    std::int32_t count = 0;
    std::string folder;
    if (FilesPath(iCommand, given, folder) && IsFolder(folder)) {
      // Entries in name order, so that listings are the same on every file system.
      std::function<void(const std::string&, const std::string&, std::int32_t)> walk =
          [&](const std::string& iFolder, const std::string& iRelative, std::int32_t iLevel) {
            std::error_code ec;
            std::vector<std::pair<std::string, bool>> names;
            for (fs::directory_iterator it(iFolder, ec), end; !ec && it != end; it.increment(ec)) {
              const std::string name = it->path().filename().string();
              if (name.empty() || name[0] == '.') continue;
              // The status of the link itself makes links fall through both tests. They are not
              // listed, and the walk cannot follow one back to a folder above it.
              const auto status = it->symlink_status(ec);
              if (fs::is_directory(status))
                names.emplace_back(name, true);
              else if (fs::is_regular_file(status))
                names.emplace_back(name, false);
            }
            std::sort(names.begin(), names.end());
            for (const auto& [name, isFolder] : names) {
              // Relative to the folder where the listing starts, not to the Files folder. Listing
              // "docs", the file "docs/a/b.txt" shows as "a\b.txt" on level 2, while its
              // permissions are looked up under the full "docs/a/b.txt", for which start is put in
              // front.
              const std::string relative = iRelative.empty() ? name : iRelative + "/" + name;
              const std::string path = iFolder + "/" + name;
              if (isFolder || !onlyDirectories) {
                iCommand.WriteInteger(iLevel);
                iCommand.WriteString(isFolder ? "Directory" : "File");
                iCommand.WriteString(name);
                iCommand.WriteString(Shown(relative));
                iCommand.WriteInt64(isFolder ? 0 : EntrySize(path));
                iCommand.WriteInteger(
                    isFolder ? 0 : PermissionCount(iCommand, start.empty() ? relative : start + "/" + relative));
                ++count;
              }
              // Stands outside the test above, so the walk depends on SUBDIRECTORIES alone,
              // whatever ONLYDIRECTORIES leaves out of the records.
              if (isFolder && subdirectories) walk(path, relative, iLevel + 1);
            }
          };
      walk(folder, "", 1);
    }
    iCommand.WriteRecords(count);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.Output().Error(e.what());
  }
}

}  // namespace zelq::core
