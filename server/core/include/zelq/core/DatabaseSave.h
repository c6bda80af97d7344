#pragma once
// Writing and reading the files of a database directory so that a crash never leaves
// half of a save behind.
//
// A save (TDatabaseSave) writes every file beside its final name ("<name>~new"), flushed
// and synced. Commit then writes a journal ("SaveJournal.txt", itself written the same
// way) naming the files to put in place and the stale files to remove, renames the new
// files over the old ones, removes the stale ones and finally the journal. Recover, run
// before every load and save, finishes a journal that a crash interrupted and removes
// new files that never reached a journal. So a directory always loads as the state of
// the last save that got its journal written, or the one before.
//
// Stale files are the "*.qdat" files of the subdirectories (Files excepted) that this
// save neither wrote nor kept. Parts of a database call WriteValueFile / WriteFile for
// every file they own and KeepFile for files they leave as they are.
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelq/base/Files.h"
#include "zelq/core/ValueFile.h"

namespace zelq::core {

class TCommand;

// The sixteen subdirectories of a database directory, in the order they are created.
extern const std::vector<std::string> DatabaseSubdirectories;
inline constexpr const char* ControlFileName = "Control.txt";
inline constexpr const char* SaveJournalName = "SaveJournal.txt";
inline constexpr const char* NewFileSuffix = "~new";

// <directory>/<subdirectory>/<file>, with "/"; an empty subdirectory is left out.
std::string DatabaseFilePath(std::string_view iDirectory, std::string_view iSubdirectory, std::string_view iFileName);

class TDatabaseSave {
public:
  // iShown names the directory in the messages (absolute paths are never shown); empty: its
  // last part.
  explicit TDatabaseSave(std::string iDirectory, std::string iShown = {});
  // Removes the new files of a save that did not commit.
  ~TDatabaseSave();
  TDatabaseSave(const TDatabaseSave&) = delete;
  TDatabaseSave& operator=(const TDatabaseSave&) = delete;

  const std::string& Directory() const { return FDirectory; }

  // A framed value file: the version 11, what iWrite writes (the sections), "End".
  // On failure "Writing file." with File=<shown path> and Message=<text>, false. Several threads
  // may write files of one save at once; messages into iCommand are serialised here. The
  // file has iMode from its creation on (the rename keeps it), so a secret file never
  // exists with a wider one.
  bool WriteValueFile(TCommand& iCommand, std::string_view iSubdirectory, std::string_view iFileName,
                      const std::function<void(TFileWriter&)>& iWrite, unsigned iMode = 0644);
  // Any other content (record stores), written by iWrite into the stream.
  bool WriteFile(TCommand& iCommand, std::string_view iSubdirectory, std::string_view iFileName,
                 const std::function<void(std::ostream&)>& iWrite, unsigned iMode = 0644);
  // An existing file that this save leaves as it is.
  void KeepFile(std::string_view iSubdirectory, std::string_view iFileName);
  // Every file of a subdirectory stays (parts that this build does not know).
  void KeepSubdirectory(std::string_view iSubdirectory);

  // Puts the written files in place and removes stale ones; false with "Writing file."
  // when the journal cannot be written (nothing changed then) or a rename fails (the
  // next Recover finishes it).
  bool Commit(TCommand& iCommand);
  bool Committed() const { return FCommitted; }
  // The files written, relative to the directory ("Roles/List.qdat").
  std::vector<std::string> WrittenFiles() const;

private:
  bool Write(TCommand& iCommand, std::string_view iSubdirectory, std::string_view iFileName,
             const std::function<void(std::ostream&)>& iWrite, unsigned iMode);
  // A file of the directory as the messages name it.
  std::string ShownFile(std::string_view iRelative) const;
  std::string FDirectory;
  std::string FShown;
  mutable std::mutex FMutex;
  std::set<std::string> FWritten;  // relative paths
  std::set<std::string> FKept;
  std::set<std::string> FKeptSubdirectories;
  bool FCommitted = false;
};

// Finishes or rolls back an interrupted save of a directory. False with "Reading file."
// (File= and Message=, the directory named iShown or by its last part) when it cannot.
bool RecoverDatabaseDirectory(TCommand& iCommand, const std::string& iDirectory, const std::string& iShown = {});

// Reads a framed value file. iSection is called for every section name until "End"
// and reads that section's values; it returns false for a name it does not know, which
// fails the load. A missing file succeeds with nothing read (oFound false). Any failure
// gives "Reading file." with File=<path> and Message=<text> and false; the caller reads
// into temporaries and adopts them only on success.
using TSectionReader = std::function<bool(TFileReader& iReader, const std::string& iSection)>;
bool LoadValueFile(TCommand& iCommand, const std::string& iPath, const TSectionReader& iRead, bool* oFound = nullptr);
// The entries of a list file (a List.qdat) whose section iSection holds a count, then a
// number and a name for each: LoadValueFile's rules. Other sections are passed over, or fail
// the load when iOnlySection.
bool LoadNumberedNames(TCommand& iCommand, const std::string& iPath, std::string_view iSection,
                       std::vector<std::pair<std::int32_t, std::string>>& oEntries, bool iOnlySection = false);

// Test hook of every file operation (the file module's): a crash test ends the process in it.
using base::SetFileOperationHook;

}  // namespace zelq::core
