/*
 * Wraps file system work: path comparison, replacing files by way of a temporary one, copying,
 * deleting and listing. New content is written under another name, synced and then renamed over
 * the target, so that a reader sees the old file or the new one but not a half-written one. Lower
 * steps such as RenameInto and SyncPath throw, while the copying and Try functions turn failure
 * into false. The shared state is one hook under a mutex, which several of the changing functions
 * call before they act.
 */
#include "zelq/base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace zelq::base {

namespace fs = std::filesystem;

namespace {

// Guards Hook, which may be replaced while another thread is reporting an operation.
std::mutex HookMutex;
TFileOperationHook Hook;

std::string SlashTrimmed(std::string_view iText) {
  while (!iText.empty() && static_cast<unsigned char>(iText.front()) <= ' ') iText.remove_prefix(1);
  while (!iText.empty() && static_cast<unsigned char>(iText.back()) <= ' ') iText.remove_suffix(1);
  std::string r(iText);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

// One file under two spellings: names compare exactly (the file system tells case apart),
// and two names of one existing file (links, "." parts) count as the same.
bool SameEntry(const std::string& iLeft, const std::string& iRight) {
  if (SlashTrimmed(iLeft) == SlashTrimmed(iRight)) return true;
  std::error_code ec;
  return fs::exists(iLeft, ec) && fs::exists(iRight, ec) && fs::equivalent(iLeft, iRight, ec) && !ec;
}

// Looks at the entry itself without following it, so a link whose target is gone still counts as
// existing.
bool Exists(const std::string& iPath) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(iPath, ec));
}

}  // namespace

void SetFileOperationHook(TFileOperationHook iHook) {
  std::lock_guard l(HookMutex);
  Hook = std::move(iHook);
}

// The hook is copied under the lock and called after its release, so a hook may itself call
// SetFileOperationHook or start further file operations without deadlock. An empty hook is
// skipped.
void NotifyFileOperation(const char* iOperation, const std::string& iPath) {
  TFileOperationHook hook;
  {
    std::lock_guard l(HookMutex);
    hook = Hook;
  }
  if (hook) hook(iOperation, iPath);
}

std::string ErrnoText(int iError) { return std::strerror(iError); }

// Works on the text alone: "a/b" gives "a", "/a" gives "/" and a bare name gives ".".
std::string ParentOf(const std::string& iPath) {
  const auto p = iPath.rfind('/');
  return p == std::string::npos ? std::string(".") : (p == 0 ? std::string("/") : iPath.substr(0, p));
}

std::string CanonicalDirectory(const std::string& iDirectory) {
  const std::string text = SlashTrimmed(iDirectory);
  if (text.empty()) return {};
  std::error_code ec;
  // weakly_canonical resolves links in the part of the path that exists and tidies the rest as
  // text, so a directory not yet created can be compared too.
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(text), ec), ec);
  if (ec) p = fs::absolute(fs::path(text)).lexically_normal();
  std::string result = p.generic_string();
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

bool PathIsInside(const std::string& iInner, const std::string& iOuter) {
  const std::string inner = CanonicalDirectory(iInner), outer = CanonicalDirectory(iOuter);
  if (inner.empty() || outer.empty()) return false;
  if (inner == outer) return true;
  // The character after the common prefix must be a slash, otherwise "/a/bc" would pass as inside
  // "/a/b". The root already ends in its slash and needs no such check.
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
         (outer == "/" || inner[outer.size()] == '/');
}

bool IsFile(const std::string& iPath) {
  std::error_code ec;
  return fs::is_regular_file(iPath, ec);
}

bool IsFolder(const std::string& iPath) {
  std::error_code ec;
  return fs::is_directory(iPath, ec);
}

// Unlike IsFile, this does not follow links: a link to a regular file is not plain.
bool IsPlainFile(const std::string& iPath) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(iPath, ec));
}

// Answers 0 for a missing path, a folder or a failed query as well, so 0 does not prove that an
// empty file exists.
std::int64_t FileSize(const std::string& iPath) {
  std::error_code ec;
  if (!fs::is_regular_file(iPath, ec)) return 0;
  const auto size = fs::file_size(iPath, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

void SyncPath(const std::string& iPath, bool iDirectory) {
  const int fd = ::open(iPath.c_str(), (iDirectory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(ErrnoText(errno));
  const int rc = ::fsync(fd);
  // Saved at once, since close may overwrite errno.
  const int error = errno;
  ::close(fd);
  // Some file systems cannot sync directories; the rename is still in order there.
  if (rc != 0 && !(iDirectory && (error == EINVAL || error == EROFS))) throw std::runtime_error(ErrnoText(error));
}

// An existing file at iTo is replaced in one step. Both paths must lie on the same file system,
// because rename cannot cross to another.
void RenameInto(const std::string& iFrom, const std::string& iTo) {
  NotifyFileOperation("rename", iTo);
  if (::rename(iFrom.c_str(), iTo.c_str()) != 0) throw std::runtime_error(ErrnoText(errno));
}

bool MoveEntry(const std::string& iFrom, const std::string& iTo) {
  NotifyFileOperation("rename", iTo);
  return ::rename(iFrom.c_str(), iTo.c_str()) == 0;
}

// A path that is already missing counts as removed. Systems differ in the error unlink gives for a
// directory, so both codes lead to rmdir, which removes only an empty one.
bool RemoveEntry(const std::string& iPath) {
  NotifyFileOperation("remove", iPath);
  if (::unlink(iPath.c_str()) == 0) return true;
  if (errno == ENOENT) return true;
  if (errno == EISDIR || errno == EPERM) return ::rmdir(iPath.c_str()) == 0;
  return false;
}

// For clean-up: it neither calls the hook nor reports a failure.
void DiscardFile(const std::string& iPath) noexcept { ::unlink(iPath.c_str()); }

// The order is create, write, sync, rename, then sync the parent. iTempPath, when given, must be
// on the file system of iPath for the rename to work.
void WriteFileAtomic(const std::string& iPath, std::string_view iContent, unsigned iMode, const std::string& iTempPath) {
  const std::string fresh = iTempPath.empty() ? iPath + "~new" : iTempPath;
  NotifyFileOperation("create", fresh);
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, iMode);
  if (fd < 0) throw std::runtime_error(ErrnoText(errno));
  // The mode of an existing new file would otherwise survive O_CREAT.
  ::fchmod(fd, iMode);
  std::size_t done = 0;
  // write may take fewer bytes than offered: if 4 of 10 are accepted, the next round offers 6 from
  // offset 4. An interrupted call is simply repeated.
  while (done < iContent.size()) {
    const ssize_t n = ::write(fd, iContent.data() + done, iContent.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      ::unlink(fresh.c_str());
      throw std::runtime_error(ErrnoText(error));
    }
    done += static_cast<std::size_t>(n);
  }
  // The content must reach the disk before the rename; otherwise a crash could leave the final
  // name on a file with missing data.
  NotifyFileOperation("sync", fresh);
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int error = errno;
    ::unlink(fresh.c_str());
    throw std::runtime_error(ErrnoText(error));
  }
  try {
    RenameInto(fresh, iPath);
  } catch (...) {
    ::unlink(fresh.c_str());
    throw;
  }
  // Makes the rename itself durable. An exception from here comes after iPath already has its new
  // content, so failure does not prove that the old file is still in place.
  SyncPath(ParentOf(iPath), true);
}

// oMessage is written only on failure and otherwise keeps its earlier value.
bool TryWriteFileAtomic(const std::string& iPath, std::string_view iContent, std::string& oMessage, unsigned iMode,
                        const std::string& iTempPath) {
  try {
    WriteFileAtomic(iPath, iContent, iMode, iTempPath);
    return true;
  } catch (const std::exception& e) {
    oMessage = e.what();
    return false;
  }
}

// Writes directly under iPath after removing what was there, so a caller that must keep the old
// file until the end passes a temporary name and renames afterwards, as CopyFile does. An
// exception from iWrite removes the unfinished file and is passed on.
void WriteNewFile(const std::string& iPath, unsigned iMode, const std::function<void(std::ostream&)>& iWrite) {
  NotifyFileOperation("create", iPath);
  try {
    // Made new with its mode (the umask still narrows it) before the stream writes into
    // it: a leftover new file would keep a wider mode of its own.
    ::unlink(iPath.c_str());
    // The owner may write it while it is filled, even when its final mode is read-only.
    const int fd = ::open(iPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, iMode | S_IWUSR);
    if (fd < 0) throw std::runtime_error("Cannot create file: " + ErrnoText(errno));
    ::close(fd);
    std::ofstream out(iPath, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot create file: " + ErrnoText(errno));
    iWrite(out);
    // Buffered bytes may fail only when they are pushed out, so the stream is checked after flush
    // and again after close.
    out.flush();
    if (!out) throw std::runtime_error("Write error");
    out.close();
    if (out.fail()) throw std::runtime_error("Write error");
    // Takes back the owner's write bit that was added for filling: mode 0444 is created from 0644
    // and set to 0444 here.
    if ((iMode & S_IWUSR) == 0 && ::chmod(iPath.c_str(), iMode) != 0) throw std::runtime_error(ErrnoText(errno));
    NotifyFileOperation("sync", iPath);
    SyncPath(iPath, false);
  } catch (...) {
    ::unlink(iPath.c_str());
    throw;
  }
}

bool ReadWholeFile(const std::string& iPath, std::string& oText, std::string& oMessage) {
  std::ifstream in(iPath, std::ios::binary);
  if (!in) {
    oMessage = "Cannot open file: " + ErrnoText(errno);
    return false;
  }
  std::ostringstream buffer;
  // An empty file sets failbit on buffer, which is not tested, so reading it succeeds with an
  // empty text.
  buffer << in.rdbuf();
  if (in.bad()) {
    oMessage = "Read error";
    return false;
  }
  oText = std::move(buffer).str();
  return true;
}

// The copy is built beside the target and renamed over it, so a failed copy leaves an existing
// target as it was. When both names mean one file the answer is true and nothing is done, not even
// the deletion asked for by iDeleteSource.
bool CopyFile(const std::string& iSource, const std::string& iTarget, bool iOverwrite, bool iDeleteSource) {
  // Copying a file onto itself would delete it before reading it.
  if (SameEntry(iSource, iTarget)) return true;
  if (!IsFile(iSource)) return false;
  // A link at the target counts as existing, and a folder there is refused even with iOverwrite.
  if (Exists(iTarget) && (!iOverwrite || IsFolder(iTarget))) return false;
  const std::string name = fs::path(iTarget).filename().string();
  // Placed in the target's directory so that the rename stays on one file system. The leading dot
  // keeps an unfinished copy out of ListFiles and FolderEntries.
  const std::string fresh = ParentOf(iTarget) + "/." + name + ".zelq-copy";
  try {
    std::ifstream in(iSource, std::ios::binary);
    if (!in) return false;
    // The copy has its source's permission bits from its creation on (a secret file stays
    // closed to others).
    std::error_code ec;
    const auto mode = static_cast<unsigned>(fs::status(iSource, ec).permissions() & fs::perms::all);
    WriteNewFile(fresh, ec ? 0600 : mode, [&](std::ostream& out) {
      // Block by block: streaming a whole streambuf marks an empty source as a failure.
      std::vector<char> buffer(64 * 1024);
      // The last read usually comes up short and sets failbit, yet its gcount bytes must still be
      // written: 100000 bytes arrive as 65536 and 34464. Only bad() afterwards signals a real read
      // error.
      while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in.gcount() > 0) out.write(buffer.data(), in.gcount());
      }
      if (in.bad()) throw std::runtime_error("Read error");
    });
    RenameInto(fresh, iTarget);
  } catch (const std::exception&) {
    ::unlink(fresh.c_str());
    return false;
  }
  // The source goes only once the target is in place. If its removal fails the result is false
  // although the copy is complete.
  if (iDeleteSource && !RemoveEntry(iSource)) return false;
  return true;
}

// A missing directory counts as empty; a path that is not a directory does not.
bool DirectoryIsEmpty(const std::string& iDirectory) {
  std::error_code ec;
  if (!fs::exists(iDirectory, ec)) return true;
  return fs::is_directory(iDirectory, ec) && fs::directory_iterator(iDirectory, ec) == fs::directory_iterator();
}

bool DeleteDirectory(const std::string& iDirectory) {
  if (!Exists(iDirectory)) return true;
  NotifyFileOperation("remove", iDirectory);
  std::error_code ec;
  // remove_all does not follow symbolic links, so nothing outside is touched.
  fs::remove_all(iDirectory, ec);
  return !ec && !Exists(iDirectory);
}

// Creates one level only, so the parent must already exist; EnsureDirectories makes the whole
// chain.
bool EnsureDirectory(const std::string& iDirectory) {
  if (IsFolder(iDirectory)) return true;
  std::error_code ec;
  return fs::create_directory(iDirectory, ec);
}

bool EnsureDirectories(const std::string& iDirectory) {
  std::error_code ec;
  fs::create_directories(iDirectory, ec);
  // create_directories returns false when there was nothing to create, so the outcome is read from
  // the folder itself.
  return IsFolder(iDirectory);
}

// Replaces the target: its former content is deleted before copying begins, and a failure midway
// leaves a partial copy. Links are recreated as links, and an entry that is neither link, folder
// nor regular file makes the copy fail.
bool CopyDirectory(const std::string& iSource, const std::string& iTarget) {
  if (SameEntry(iSource, iTarget)) return true;
  if (!IsFolder(iSource)) return false;
  // A target inside the source would be copied into itself without end; one around it
  // would be deleted with the source.
  if (PathIsInside(iTarget, iSource) || PathIsInside(iSource, iTarget)) return false;
  if (!DeleteDirectory(iTarget)) return false;
  std::error_code ec;
  if (!fs::create_directory(iTarget, ec)) return false;
  for (fs::directory_iterator it(iSource, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string from = it->path().string();
    const std::string to = iTarget + "/" + it->path().filename().string();
    // The entry's own status is used so that a link to a folder is not entered; one pointing back
    // up the tree would otherwise recurse without end.
    const auto status = it->symlink_status(ec);
    if (fs::is_symlink(status)) {
      fs::copy_symlink(from, to, ec);
      if (ec) return false;
    } else if (fs::is_directory(status)) {
      if (!CopyDirectory(from, to)) return false;
    } else if (!CopyFile(from, to, false, false)) {
      return false;
    }
  }
  return !ec;
}

// Walks both strings once and goes back only to the latest star. Matching "abcb" against "*b"
// first takes the b at index 1, finds text left over, lets the star grow and succeeds with the
// last b. The mask must cover the whole text, ASCII case is ignored, and '?' takes one byte, not
// one UTF-8 character.
bool MatchMask(std::string_view iText, std::string_view iMask) {
  std::size_t t = 0, m = 0, star = std::string_view::npos, mark = 0;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  while (t < iText.size()) {
    if (m < iMask.size() && (iMask[m] == '?' || up(iMask[m]) == up(iText[t]))) {
      ++t;
      ++m;
    } else if (m < iMask.size() && iMask[m] == '*') {
      star = m++;
      mark = t;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (m < iMask.size() && iMask[m] == '*') ++m;
  return m == iMask.size();
}

// Only the names found now are sorted; without iClear they follow the existing entries. Dot names
// and links are left out, and an empty mask accepts every other regular file.
void ListFiles(std::vector<std::string>& ioList, const std::string& iDirectory, std::string_view iMask, bool iClear,
               bool iWithDirectory) {
  if (iClear) ioList.clear();
  if (!IsFolder(iDirectory)) return;
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(iDirectory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || !fs::is_regular_file(it->symlink_status(ec))) continue;
    if (MatchMask(name, iMask.empty() ? "*" : iMask)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const auto& n : names) ioList.push_back(iWithDirectory ? iDirectory + "/" + n : n);
}

std::vector<TFolderEntry> FolderEntries(const std::string& iFolder) {
  std::vector<TFolderEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(iFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    const auto status = it->symlink_status(ec);
    if (fs::is_directory(status))
      entries.push_back({std::move(name), true});
    else if (fs::is_regular_file(status))
      entries.push_back({std::move(name), false});
  }
  std::sort(entries.begin(), entries.end(),
            [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name != b.Name ? a.Name < b.Name : a.Folder < b.Folder; });
  return entries;
}

// Goes down into subfolders but not through links, which are listed like files. Dot names are
// included and the order is that of the directory iteration, so a caller needing a fixed order
// must sort.
void CollectFiles(const std::string& iFolder, const std::string& iRelative, std::vector<std::string>& ioFiles) {
  std::error_code ec;
  for (fs::directory_iterator it(iFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto status = it->symlink_status(ec);
    if (fs::is_directory(status))
      CollectFiles(it->path().string(), iRelative + "/" + name, ioFiles);
    else
      ioFiles.push_back(iRelative + "/" + name);
  }
}

}  // namespace zelq::base
