/*
 * Saves a database directory so that a crash leaves either the old files or a state the next load
 * can finish. TDatabaseSave first writes each file beside its old version under NewFileSuffix,
 * then Commit writes a journal of renames and deletes and carries it out. Until that journal is in
 * place the old files stay as they were; after it, the new state counts. RecoverDatabaseDirectory
 * has to run before the files are read, because it completes a journal left behind or drops new
 * files that no journal claims. The value file functions at the end read what WriteValueFile
 * writes.
 */
#include "zelq/core/DatabaseSave.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "zelq/base/ErrorTexts.h"
#include "zelq/base/Files.h"
#include "zelq/core/Command.h"
#include "zelq/core/FilePaths.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

namespace fs = std::filesystem;

// Commit looks for stale files and RemoveNewFiles for leftovers only in the folders named here,
// besides the database directory itself for leftovers. Both pass over "Files", so its content is
// never deleted by a save.
const std::vector<std::string> DatabaseSubdirectories = {
    "Calculations", "Dimensions", "Distributions", "Files",    "Items",     "Links",  "Permissions", "Roles",
    "Scripts",      "Steps",      "Storages",      "Subtables", "Subtrees", "Tables", "Trees",       "Users"};

namespace {

// A directory's own name: how messages name a directory that has no other shown name.
std::string LastPart(std::string iPath) {
  while (iPath.size() > 1 && iPath.back() == '/') iPath.pop_back();
  // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole text is
  // returned; "/data/sales/" gives "sales".
  return iPath.substr(iPath.find_last_of('/') + 1);
}

using base::ErrnoText;
using base::ParentOf;
using base::RenameInto;
using base::SyncPath;

bool IsRegularFile(const std::string& iPath) { return base::IsPlainFile(iPath); }

bool EndsWith(std::string_view iText, std::string_view iEnd) {
  return iText.size() >= iEnd.size() && iText.substr(iText.size() - iEnd.size()) == iEnd;
}

// The journal: a header line, Rename=<relative> and Delete=<relative> lines, End.
constexpr const char* JournalHeader = "ZelqSaveJournal=1";

struct TJournal {
  std::vector<std::string> Renames;
  std::vector<std::string> Deletes;
};

// "End" comes last so that ParseJournal can tell a complete text from one cut short.
std::string JournalText(const TJournal& iJournal) {
  std::string text = std::string(JournalHeader) + "\n";
  for (const auto& r : iJournal.Renames) text += "Rename=" + r + "\n";
  for (const auto& d : iJournal.Deletes) text += "Delete=" + d + "\n";
  text += "End\n";
  return text;
}

// Accepts a path only if each part between slashes is a real name: "Tables/List.qdat" passes,
// "../x" and "Tables//x" do not. The loop also runs when start equals the size, so "Tables/" ends
// in an empty part and is refused.
bool SafeRelative(const std::string& iRelative) {
  if (iRelative.empty() || iRelative.front() == '/') return false;
  for (std::size_t start = 0; start <= iRelative.size();) {
    const auto p = iRelative.find('/', start);
    const std::string part = iRelative.substr(start, p == std::string::npos ? std::string::npos : p - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return true;
}

// False for a wrong header, an unknown name, a path SafeRelative refuses or a missing "End".
// oJournal may then be partly filled, so use it only after true.
bool ParseJournal(const std::string& iText, TJournal& oJournal) {
  std::istringstream in(iText);
  std::string line;
  if (!std::getline(in, line) || line != JournalHeader) return false;
  bool ended = false;
  while (std::getline(in, line)) {
    if (line == "End") {
      ended = true;
      break;
    }
    // Split at the first '=', so a path may itself contain that sign.
    const auto p = line.find('=');
    if (p == std::string::npos) return false;
    const std::string name = line.substr(0, p), value = line.substr(p + 1);
    // Only paths inside the directory: a planted journal must not move files elsewhere.
    if (!SafeRelative(value)) return false;
    if (name == "Rename")
      oJournal.Renames.push_back(value);
    else if (name == "Delete")
      oJournal.Deletes.push_back(value);
    else
      return false;
  }
  return ended;
}

// Puts the files of a written journal in place; safe to repeat after a crash.
void ApplyJournal(const std::string& iDirectory, const TJournal& iJournal) {
  std::set<std::string> folders;
  // Each rename is in one of three states: the new file is there and gets moved, it is gone but
  // the final file exists because an earlier run moved it, or both are missing. The last one
  // throws and leaves the journal in place.
  for (const auto& r : iJournal.Renames) {
    const std::string path = DatabaseFilePath(iDirectory, "", r);
    const std::string fresh = path + NewFileSuffix;
    if (IsRegularFile(fresh)) {
      RenameInto(fresh, path);
      folders.insert(ParentOf(path));
    } else if (!IsRegularFile(path)) {
      throw std::runtime_error("New file missing: " + r + NewFileSuffix);
    }
  }
  for (const auto& d : iJournal.Deletes) {
    const std::string path = DatabaseFilePath(iDirectory, "", d);
    // A stale file that cannot be removed is left; it belongs to no object any more.
    if (base::RemoveEntry(path)) folders.insert(ParentOf(path));
  }
  // The folders are synced before the journal goes. In the other order a crash could lose a rename
  // together with the only record of it.
  for (const auto& f : folders) SyncPath(f, true);
  const std::string journal = DatabaseFilePath(iDirectory, "", SaveJournalName);
  if (!base::RemoveEntry(journal)) throw std::runtime_error(ErrnoText(errno));
  SyncPath(iDirectory, true);
}

// Call only when no journal is pending, since the files it discards are the ones a journal still
// has to rename.
void RemoveNewFiles(const std::string& iDirectory) {
  std::vector<std::string> folders{iDirectory};
  for (const auto& s : DatabaseSubdirectories)
    if (s != "Files") folders.push_back(DatabaseFilePath(iDirectory, s, ""));
  for (const auto& folder : folders) {
    std::vector<std::string> files;
    base::ListFiles(files, folder, std::string("*") + NewFileSuffix, true, true);
    for (const auto& f : files)
      if (EndsWith(f, NewFileSuffix)) base::DiscardFile(f);
  }
}

}  // namespace

// Empty parts are left out and trailing slashes of the directory dropped: "/data/sales/",
// "Tables", "List.qdat" give "/data/sales/Tables/List.qdat". An empty directory gives a leading
// slash, which callers wanting a relative path cut off.
std::string DatabaseFilePath(std::string_view iDirectory, std::string_view iSubdirectory, std::string_view iFileName) {
  std::string path(iDirectory);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!iSubdirectory.empty()) path += "/" + std::string(iSubdirectory);
  if (!iFileName.empty()) path += "/" + std::string(iFileName);
  return path;
}

// ---- save ----

TDatabaseSave::TDatabaseSave(std::string iDirectory, std::string iShown)
    : FDirectory(std::move(iDirectory)), FShown(std::move(iShown)) {
  if (FShown.empty()) FShown = LastPart(FDirectory);
}

std::string TDatabaseSave::ShownFile(std::string_view iRelative) const {
  return FShown + "\\" + SlashToBackslash(iRelative);
}

// An abandoned save takes its new files with it. After the commit they must stay, because a
// journal that was not fully applied still needs them.
TDatabaseSave::~TDatabaseSave() {
  if (FCommitted) return;
  for (const auto& r : FWritten) base::DiscardFile(DatabaseFilePath(FDirectory, "", r) + NewFileSuffix);
}

// The old file is not touched here. The mutex is taken only after the file is written, to guard
// FWritten and the command's output, so slow writes do not hold each other up.
bool TDatabaseSave::Write(TCommand& iCommand, std::string_view iSubdirectory, std::string_view iFileName,
                          const std::function<void(std::ostream&)>& iWrite, unsigned iMode) {
  // "Tables" and "List.qdat" give "/Tables/List.qdat", then "Tables/List.qdat", the form the
  // journal and the sets use. One of the two names must be non-empty, or substr(1) throws outside
  // the try.
  const std::string relative = DatabaseFilePath("", iSubdirectory, iFileName).substr(1);
  const std::string path = DatabaseFilePath(FDirectory, iSubdirectory, iFileName);
  const std::string fresh = path + NewFileSuffix;
  try {
    base::WriteNewFile(fresh, iMode, iWrite);
    std::lock_guard l(FMutex);
    FWritten.insert(relative);
    return true;
  } catch (const std::exception& e) {
    base::DiscardFile(fresh);
    std::lock_guard l(FMutex);
    iCommand.Output().Error(errors::kWritingFile);
    iCommand.Output().Value("File", ShownFile(relative));
    iCommand.Output().Value("Message", e.what());
    return false;
  }
}

// Frames the caller's sections with a version number and "End", the two marks LoadValueFile
// expects around them.
bool TDatabaseSave::WriteValueFile(TCommand& iCommand, std::string_view iSubdirectory, std::string_view iFileName,
                                   const std::function<void(TFileWriter&)>& iWrite, unsigned iMode) {
  return Write(iCommand, iSubdirectory, iFileName, [&](std::ostream& out) {
    TFileWriter writer(out);
    writer.WriteInteger(ValueFileVersion);
    iWrite(writer);
    writer.WriteString("End");
    writer.Flush();
  }, iMode);
}

bool TDatabaseSave::WriteFile(TCommand& iCommand, std::string_view iSubdirectory, std::string_view iFileName,
                              const std::function<void(std::ostream&)>& iWrite, unsigned iMode) {
  return Write(iCommand, iSubdirectory, iFileName, iWrite, iMode);
}

// An unchanged file that is not written again must be marked before Commit, which would otherwise
// delete it as stale.
void TDatabaseSave::KeepFile(std::string_view iSubdirectory, std::string_view iFileName) {
  std::lock_guard l(FMutex);
  FKept.insert(DatabaseFilePath("", iSubdirectory, iFileName).substr(1));
}

void TDatabaseSave::KeepSubdirectory(std::string_view iSubdirectory) {
  std::lock_guard l(FMutex);
  FKeptSubdirectories.insert(std::string(iSubdirectory));
}

std::vector<std::string> TDatabaseSave::WrittenFiles() const {
  std::lock_guard l(FMutex);
  return {FWritten.begin(), FWritten.end()};
}

// A .qdat file in a listed folder is stale when it was neither written nor kept. If Tables holds
// 1.qdat, 2.qdat and List.qdat and only 1.qdat and List.qdat were written, "Tables/2.qdat" goes
// into the deletes.
bool TDatabaseSave::Commit(TCommand& iCommand) {
  std::lock_guard l(FMutex);
  TJournal journal;
  journal.Renames.assign(FWritten.begin(), FWritten.end());
  for (const auto& s : DatabaseSubdirectories) {
    if (s == "Files" || FKeptSubdirectories.count(s)) continue;
    std::vector<std::string> names;
    base::ListFiles(names, DatabaseFilePath(FDirectory, s, ""), "*.qdat", true, false);
    for (const auto& name : names) {
      if (!EndsWith(name, ".qdat")) continue;  // the mask knows no case
      const std::string relative = s + "/" + name;
      if (!FWritten.count(relative) && !FKept.count(relative)) journal.Deletes.push_back(relative);
    }
  }
  const std::string journalPath = DatabaseFilePath(FDirectory, "", SaveJournalName);
  try {
    // This write decides the save. If it fails, FCommitted stays false and the destructor discards
    // the new files.
    base::WriteFileAtomic(journalPath, JournalText(journal), 0644);
  } catch (const std::exception& e) {
    iCommand.Output().Error(errors::kWritingFile);
    iCommand.Output().Value("File", ShownFile(SaveJournalName));
    iCommand.Output().Value("Message", e.what());
    return false;
  }
  // From here on the save counts: what a failure leaves undone the next Recover finishes.
  FCommitted = true;
  try {
    // A failure here returns false although the save is already committed, so false does not mean
    // that the old state remains.
    ApplyJournal(FDirectory, journal);
  } catch (const std::exception& e) {
    iCommand.Output().Error(errors::kWritingFile);
    iCommand.Output().Value("File", ShownFile(SaveJournalName));
    iCommand.Output().Value("Message", e.what());
    return false;
  }
  return true;
}

bool RecoverDatabaseDirectory(TCommand& iCommand, const std::string& iDirectory, const std::string& iShown) {
  const std::string journalPath = DatabaseFilePath(iDirectory, "", SaveJournalName);
  try {
    // The journal is applied before leftovers are removed, as they may be its new files. An
    // invalid journal throws first, so nothing in the directory is changed.
    if (IsRegularFile(journalPath)) {
      std::string text, message;
      if (!base::ReadWholeFile(journalPath, text, message)) throw std::runtime_error("Cannot read the save journal");
      TJournal journal;
      if (ParseJournal(text, journal)) {
        ApplyJournal(iDirectory, journal);
      } else {
        // Journals are put in place whole, so an unreadable one was not written by a save.
        throw std::runtime_error("Invalid save journal");
      }
    }
    RemoveNewFiles(iDirectory);
    return true;
  } catch (const std::exception& e) {
    iCommand.Output().Error(errors::kReadingFile);
    iCommand.Output().Value("File", (iShown.empty() ? LastPart(iDirectory) : iShown) + "\\" + SaveJournalName);
    iCommand.Output().Value("Message", e.what());
    return false;
  }
}

// A file that does not exist is a success with *oFound false, and iRead is not called. For each
// section iRead must consume exactly its content, since the next string is taken as a section
// name; returning false rejects the section and fails the load.
bool LoadValueFile(TCommand& iCommand, const std::string& iPath, const TSectionReader& iRead, bool* oFound) {
  if (oFound) *oFound = false;
  std::error_code ec;
  if (!fs::exists(iPath, ec)) return true;
  if (oFound) *oFound = true;
  try {
    if (!IsRegularFile(iPath)) throw std::runtime_error("Not a file");
    std::ifstream in(iPath, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file: " + ErrnoText(errno));
    TFileReader reader(in);
    reader.ReadVersion();
    for (;;) {
      const std::string section = reader.ReadString();
      if (section == "End") break;
      if (!iRead(reader, section)) reader.Fail("Unknown section " + section);
    }
    // Anything behind "End" makes the file invalid rather than being silently ignored.
    if (!reader.AtEnd()) reader.Fail("Data after End");
    return true;
  } catch (const std::exception& e) {
    iCommand.Output().Error(errors::kReadingFile);
    iCommand.Output().Value("File", iPath);
    iCommand.Output().Value("Message", e.what());
    return false;
  }
}

// A missing file gives true and an empty list. After a failure oEntries may hold the entries read
// so far. With iOnlySection a section of another name fails the load.
bool LoadNumberedNames(TCommand& iCommand, const std::string& iPath, std::string_view iSection,
                       std::vector<std::pair<std::int32_t, std::string>>& oEntries, bool iOnlySection) {
  oEntries.clear();
  return LoadValueFile(iCommand, iPath, [&](TFileReader& r, const std::string& iName) {
    if (iName != iSection) return !iOnlySection;
    // If the section occurs twice, the later one replaces the earlier.
    oEntries.clear();
    const std::int32_t n = r.ReadCount(1000000);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t number = r.ReadInteger();
      oEntries.emplace_back(number, r.ReadString());
    }
    return true;
  });
}

}  // namespace zelq::core
