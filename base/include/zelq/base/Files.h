#pragma once
// The file module: the one place that creates, writes, copies, lists and removes files and
// folders. Every file it writes is written beside its final name, flushed, synced and
// renamed over it, so a crash leaves the old or the new file, never half of one; copies of
// files are made the same way. Paths use "/"; input with "\" is taken as well where a
// function says so. Any thread may call these; the hook is the only shared state.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::base {

// Test hook: called before every file operation of this module ("create", "sync",
// "rename", "remove") with the path; a crash test ends the process inside it.
using TFileOperationHook = std::function<void(const char* iOperation, const std::string& iPath)>;
void SetFileOperationHook(TFileOperationHook iHook);
void NotifyFileOperation(const char* iOperation, const std::string& iPath);

// The text of an errno value.
std::string ErrnoText(int iError);
// The folder part of a "/" path: "." for a bare name, "/" for a name at the root.
std::string ParentOf(const std::string& iPath);
// Absolute, "/" separators ("\" taken too), no trailing separator, "." and ".." resolved,
// symbolic links of the existing part resolved; empty for an empty (or blank) text.
std::string CanonicalDirectory(const std::string& iDirectory);
// Whether iInner is iOuter or lies inside it (canonical comparison).
bool PathIsInside(const std::string& iInner, const std::string& iOuter);

bool IsFile(const std::string& iPath);    // a regular file, links followed
bool IsFolder(const std::string& iPath);  // a folder, links followed
// A regular file itself, not a link to one.
bool IsPlainFile(const std::string& iPath);
// The size of a regular file, 0 for anything else.
std::int64_t FileSize(const std::string& iPath);

// Whole files. The writers throw std::runtime_error with the system's message; the
// Try... forms return false with oMessage instead.
// iTempPath overrides the new file's name ("<path>~new").
void WriteFileAtomic(const std::string& iPath, std::string_view iContent, unsigned iMode = 0644,
                     const std::string& iTempPath = {});
bool TryWriteFileAtomic(const std::string& iPath, std::string_view iContent, std::string& oMessage,
                        unsigned iMode = 0644, const std::string& iTempPath = {});
// A new file created with iMode (so a secret never exists with a wider one), filled by
// iWrite, flushed and synced; not renamed (the caller puts it in place with RenameInto).
void WriteNewFile(const std::string& iPath, unsigned iMode, const std::function<void(std::ostream&)>& iWrite);
void RenameInto(const std::string& iFrom, const std::string& iTo);
// A rename that reports failure (another file system, a missing source) as false.
bool MoveEntry(const std::string& iFrom, const std::string& iTo);
// Syncs a file or folder; folders of file systems that cannot sync them pass.
void SyncPath(const std::string& iPath, bool iDirectory);
// Removes one file or empty folder (not what a link points to); true when gone.
bool RemoveEntry(const std::string& iPath);
// Removes a leftover file of a failed or finished write without telling the hook (clean-up
// paths, destructors); never throws.
void DiscardFile(const std::string& iPath) noexcept;
bool ReadWholeFile(const std::string& iPath, std::string& oText, std::string& oMessage);

// Copies a file: into a hidden new file beside the target, then renamed over it. False
// when the source is no file, the target exists and may not be replaced, or writing fails
// (the target is then as it was). A source and target that are one file succeed at once.
bool CopyFile(const std::string& iSource, const std::string& iTarget, bool iOverwrite, bool iDeleteSource);
// Copies a folder tree (links stay links, their targets are not read) into a new target;
// an existing target is removed first. Refused for a target inside the source or around it.
bool CopyDirectory(const std::string& iSource, const std::string& iTarget);
bool DirectoryIsEmpty(const std::string& iDirectory);
// Removes a tree without following links; true when nothing is left.
bool DeleteDirectory(const std::string& iDirectory);
// Makes the folder (one level) unless it is there; true when it is a folder then.
bool EnsureDirectory(const std::string& iDirectory);
// The same with every missing folder above it.
bool EnsureDirectories(const std::string& iDirectory);

// "*" and "?" masks, letters compared without regard to case (a to z).
bool MatchMask(std::string_view iText, std::string_view iMask);
// Names (or <folder>/<name>) of the regular files of a folder that match the mask, sorted;
// names starting with "." are left out.
void ListFiles(std::vector<std::string>& ioList, const std::string& iDirectory, std::string_view iMask, bool iClear,
               bool iWithDirectory);
struct TFolderEntry {
  std::string Name;
  bool Folder = false;  // otherwise a regular file; links and other entries are not listed
};
// The entries of one folder in name order, names starting with "." left out.
std::vector<TFolderEntry> FolderEntries(const std::string& iFolder);
// Relative paths (<iRelative>/<name>) of every entry below a folder that is not a folder.
void CollectFiles(const std::string& iFolder, const std::string& iRelative, std::vector<std::string>& ioFiles);

}  // namespace zelq::base
