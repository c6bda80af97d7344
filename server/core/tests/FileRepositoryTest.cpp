/*
 * Runs the file commands against a real temporary folder and checks both the reply and what is
 * left on disk. The fixture puts a database folder beside an outside folder, with links leading
 * from the first to the second. Run gives one command body its input lines and returns the output
 * lines, plus the decoded records on request. Within a test, later checks often build on what
 * earlier commands left, so their order matters. The last two tests cover the copy helpers and
 * path normalisation without a database.
 */
#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "zelq/core/Database.h"
#include "zelq/core/FileRepository.h"
#include "zelq/core/ServerContext.h"

using namespace zelq::core;
using namespace zelq::core::testing;
using Lines = std::vector<std::string>;

namespace {

class FileRepository : public ::testing::Test {
protected:
  void SetUp() override {
    Database = std::make_shared<TDatabase>(Context);
    Database->SetDirectory(Temp / "db");
    fs::create_directories(Temp / "db/Files/Studio");
    fs::create_directories(Temp / "outside");
    WriteBytes(Temp / "db/Control.txt", "Version=11\r\n");
    WriteBytes(Temp / "outside/secret.txt", "secret");
    WriteBytes(Temp / "db/Files/top.txt", "top");
    // Starts with a UTF-8 byte order mark and ends its three lines in three ways, CR LF, LF and
    // CR, so that one read covers them all.
    WriteBytes(Temp / "db/Files/Studio/Sheet1.txt", "\xEF\xBB\xBFline 1\r\nline 2\nline 3\r");
    // One link leads to a folder and one to a file, since a path can leave the repository halfway
    // or at its last step.
    fs::create_symlink(Temp / "outside", Temp / "db/Files/escape");
    fs::create_symlink(Temp / "outside/secret.txt", Temp / "db/Files/link.txt");
  }
  // Each call makes a fresh command on the same database, so only the disk and the database carry
  // state from one call to the next. Without oReply the stream is not decoded at all.
  Lines Run(void (*iBody)(TCommand&), Lines iInput, TReplyParts* oReply = nullptr) {
    auto c = MakeCommand(std::move(iInput));
    c->SetDatabase(Database);
    iBody(*c);
    if (oReply) {
      // The body is called directly, so the end is added here before ReadReply parses the bytes.
      c->Stream().AddEnd();
      std::string error;
      EXPECT_TRUE(ReadReply(c->Stream().Bytes(), *oReply, error)) << error;
    }
    return c->Output().Lines();
  }
  // Members are destroyed in reverse order: the database is released before the context it was
  // built with, and the folder is deleted last.
  TTempFolder Temp;
  TServerContext Context;
  std::shared_ptr<TDatabase> Database;
};

// Paths that must never reach anything outside the Files folder.
const char* const HostilePaths[] = {
    "..\\Control.txt", "../Control.txt", "Studio/../../Control.txt", "/etc/passwd", "\\etc\\passwd",
    "C:\\Windows\\win.ini", "c:secret.txt", "escape/secret.txt", "escape", "link.txt",
    "<Database>\\Control.txt", "{Database}/Control.txt", "<Files>/../Control.txt", "Studio/..", "a\tb",
};

}  // namespace

TEST_F(FileRepository, HostilePathsAreRefusedForReadsAndWrites) {
  for (const char* hostile : HostilePaths) {
    const std::string h = hostile;
    TReplyParts reply;
    EXPECT_EQ(Run(ExecuteGetFile, {"GET FILE", "FILE=" + h})[0], "Error: File not found.") << h;
    EXPECT_EQ(Run(ExecuteShowFile, {"SHOW FILE", "FILE=" + h})[0], "Error: File not found.") << h;
    EXPECT_EQ(Run(ExecuteDeleteFile, {"DELETE FILE", "FILE=" + h})[0], "Error: File not found.") << h;
    EXPECT_EQ(Run(ExecuteRenameFile, {"RENAME FILE", "FILE=" + h, "NAME=x.txt"})[0], "Error: File not found.") << h;
    // A new name is taken below the file's folder, so a leading root or drive stays inside.
    const bool rooted = h[0] == '/' || h[0] == '\\' || h[1] == ':';
    if (!rooted) {
      EXPECT_EQ(Run(ExecuteRenameFile, {"RENAME FILE", "FILE=top.txt", "NAME=" + h})[0],
                "Error: File not renamed.") << h;
    }
    EXPECT_EQ(Run(ExecuteMoveFile, {"MOVE FILE", "DIRECTORY=" + h, "FILE=Studio\\Sheet1.txt"})[0],
              "Error: Directory not found.") << h;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // it leaves open which file error SET FILE gives.
    EXPECT_EQ(Run(ExecuteSetFile, {"SET FILE", "FILE=" + h, "TEXT=x"})[0].rfind("Error: File", 0), 0u) << h;
    // The added level makes the hostile path the parent: "escape" becomes "escape/new", which
    // would appear in the outside folder if the link were followed.
    EXPECT_EQ(Run(ExecuteCreateDirectory, {"CREATE DIRECTORY", "DIRECTORY=" + h + "/new"})[0], "Error: Directory not created.")
        << h;
    EXPECT_EQ(Run(ExecuteShowFilePermission, {"SHOW FILE PERMISSION", "FILE=" + h})[0], "Error: File not found.") << h;
    // CHECK FILE reports a refused path as a record holding false, so the test looks at the record
    // and not at the output line.
    Run(ExecuteCheckFile, {"CHECK FILE", "FILE=" + h}, &reply);
    EXPECT_FALSE(reply.Records.at(0).at(0).Boolean) << h;
    EXPECT_EQ(Run(ExecuteShowFiles, {"SHOW FILES", "DIRECTORY=" + h}, &reply), Lines{"OK"}) << h;
    // CHECK FILE has just left a record in the same reply, so this also needs ReadReply to drop
    // the old contents.
    EXPECT_TRUE(reply.Records.empty()) << h;
  }
  // Nothing outside was touched, and the Files folder holds what it held.
  EXPECT_EQ(ReadBytes(Temp / "outside/secret.txt"), "secret");
  EXPECT_EQ(Snapshot(Temp / "outside").size(), 1u);
  EXPECT_EQ(ReadBytes(Temp / "db/Control.txt"), "Version=11\r\n");
  EXPECT_TRUE(fs::exists(Temp / "db/Files/Studio/Sheet1.txt"));
  // x.txt is the new name in the RENAME FILE calls above, so its absence shows that none of them
  // took effect in this folder.
  EXPECT_FALSE(fs::exists(Temp / "db/Files/x.txt"));
  EXPECT_EQ(ReadBytes(Temp / "db/Files/top.txt"), "top");
}

TEST_F(FileRepository, PlaceholdersMayNameTheFilesFolder) {
  TReplyParts reply;
  EXPECT_EQ(Run(ExecuteGetFile, {"GET FILE", "FILE=<Files>\\Studio\\Sheet1.txt"}, &reply)[0], "OK");
  EXPECT_EQ(reply.Records.size(), 3u);
  // Without a database there is nothing to expand to, and the path comes back unchanged.
  EXPECT_EQ(ExpandDatabasePath(nullptr, "<Files>/x"), "<Files>/x");
}

TEST_F(FileRepository, TextAndBase64RoundTrip) {
  TReplyParts reply;
  EXPECT_EQ(Run(ExecuteGetFile, {"GET FILE", "FILE=Studio/Sheet1.txt"}, &reply), Lines{"OK"});
  std::vector<std::string> text;
  for (auto& r : reply.Records) text.push_back(r[0].String);
  // The byte order mark is not part of the first line, and the closing CR does not produce an
  // empty fourth one.
  EXPECT_EQ(text, (Lines{"line 1", "line 2", "line 3"}));

  std::string bytes;
  // Steps of 7 give 200 different byte values, among them zero, LF (i = 38, 266 - 256 = 10) and CR
  // (i = 75, 525 - 512 = 13), which a text conversion would damage.
  for (int i = 0; i < 200; ++i) bytes += static_cast<char>(i * 7);
  WriteBytes(Temp / "db/Files/blob.bin", bytes);
  Run(ExecuteGetFile, {"GET FILE", "FILE=blob.bin", "BASE64=TRUE"}, &reply);
  Lines set{"SET FILE", "FILE=copy.bin", "BASE64=TRUE"};
  for (auto& r : reply.Records) {
    EXPECT_LE(r[0].String.size(), 76u);
    set.push_back("TEXT=" + r[0].String);
  }
  // A line of 76 characters holds 57 bytes, so 200 bytes make three full lines (171 bytes) and a
  // fourth with the other 29.
  EXPECT_EQ(reply.Records.size(), 4u);
  EXPECT_EQ(Run(ExecuteSetFile, set, &reply), Lines{"OK"});
  EXPECT_EQ(ReadBytes(Temp / "db/Files/copy.bin"), bytes);
  EXPECT_EQ(reply.Records.at(0).at(2).Int, 200);

  // Exactly one full line: 57 bytes fill 76 characters and must not be followed by an empty second
  // record.
  WriteBytes(Temp / "db/Files/57.bin", std::string(57, 'q'));
  Run(ExecuteGetFile, {"GET FILE", "FILE=57.bin", "BASE64=TRUE"}, &reply);
  ASSERT_EQ(reply.Records.size(), 1u);
  EXPECT_EQ(reply.Records[0][0].String.size(), 76u);

  EXPECT_EQ(Run(ExecuteSetFile, {"SET FILE", "FILE=new\\a.txt", "TEXT=  x  ", "TEXT=y"}), Lines{"OK"});
  // Each TEXT value becomes a line ending in CR LF behind one byte order mark, and its leading and
  // trailing spaces are kept.
  EXPECT_EQ(ReadBytes(Temp / "db/Files/new/a.txt"), "\xEF\xBB\xBF  x  \r\ny\r\n");
  EXPECT_EQ(Run(ExecuteSetFile, {"SET FILE", "FILE=new\\a.txt", "TEXT=z", "OVERWRITE=FALSE"}), Lines{"Error: File already exists."});
  // A path that ends in a separator names a folder but no file.
  EXPECT_EQ(Run(ExecuteSetFile, {"SET FILE", "FILE=new\\", "TEXT=z"}), Lines{"Error: File is empty."});
  // Every missing folder level is made.
  EXPECT_EQ(Run(ExecuteSetFile, {"SET FILE", "FILE=x\\y\\z.txt", "TEXT=z"}), Lines{"OK"});
  EXPECT_EQ(ReadBytes(Temp / "db/Files/x/y/z.txt"), "\xEF\xBB\xBFz\r\n");
  EXPECT_EQ(Run(ExecuteSetFile, {"SET FILE", "FILE=<Files>/q/r/s.txt", "TEXT=z"}), Lines{"OK"});
  EXPECT_TRUE(fs::exists(Temp / "db/Files/q/r/s.txt"));
  // A file where a folder must go: the reply names the folder as the request does, relative
  // to the Files folder.
  EXPECT_EQ(Run(ExecuteSetFile, {"SET FILE", "FILE=top.txt\\r\\s.txt", "TEXT=z"}),
            (Lines{"Error: Directory not created.", "Directory=top.txt\\r"}));
  EXPECT_EQ(ReadBytes(Temp / "db/Files/top.txt"), "top");
  WriteBytes(Temp / "db/Files/empty.txt", "");
  EXPECT_EQ(Run(ExecuteGetFile, {"GET FILE", "FILE=empty.txt"}, &reply), Lines{"OK"});
  EXPECT_TRUE(reply.Records.empty());
}

// A database that was never saved has no Files folder yet: the first worksheet a client stores
// makes it and every folder below it, and nothing outside it whatever the path holds.
TEST_F(FileRepository, SetFileMakesTheFilesFolderAndEveryLevelInsideItOnly) {
  // This removes the fixture's links too, but not their targets, so the outside folder stays and
  // the links are made anew below.
  fs::remove_all(Temp / "db/Files");
  EXPECT_EQ(Run(ExecuteSetFile, {"SET FILE", "FILE=Studio\\Start", "TEXT=object"}), Lines{"OK"});
  EXPECT_EQ(ReadBytes(Temp / "db/Files/Studio/Start"), "\xEF\xBB\xBFobject\r\n");
  fs::remove_all(Temp / "db/Files");
  EXPECT_EQ(Run(ExecuteCreateDirectory, {"CREATE DIRECTORY", "DIRECTORY=App"})[0], "OK");
  EXPECT_TRUE(fs::is_directory(Temp / "db/Files/App"));

  // Links inside the repository: one to a folder outside, one dangling to a folder that a
  // level made through it would create outside.
  fs::create_symlink(Temp / "outside", Temp / "db/Files/escape");
  fs::create_symlink(Temp / "outside/new", Temp / "db/Files/dangling");
  const char* const refused[] = {
      "escape/a/b.txt",       "escape/b.txt",  "dangling/a/b.txt",           "dangling/b.txt",
      "../db2/a/b.txt",       "a/../../b.txt", "/tmp/zelq-set-file/a/b.txt", "<Database>/../x/b.txt",
      "{Files}/../Evil/b.txt"};
  for (const char* path : refused) {
    const Lines answer = Run(ExecuteSetFile, {"SET FILE", std::string("FILE=") + path, "TEXT=x"});
    // Either answer will do, as a path may be refused when its folders are made or when the file
    // is written.
    EXPECT_TRUE(answer[0] == "Error: File not saved." || answer[0] == "Error: Directory not created.") << path;
  }
  EXPECT_EQ(Snapshot(Temp / "outside").size(), 1u);
  // Snapshot lists regular files only, so an empty folder made through the dangling link needs its
  // own check.
  EXPECT_FALSE(fs::exists(Temp / "outside/new"));
  EXPECT_FALSE(fs::exists(Temp / "db2"));
  EXPECT_FALSE(fs::exists(Temp / "x"));
  EXPECT_FALSE(fs::exists(Temp / "Evil"));
  EXPECT_FALSE(fs::exists("/tmp/zelq-set-file"));
  // "a/../../b.txt" has to be refused before its first level is made, or a stray folder would
  // remain.
  EXPECT_FALSE(fs::exists(Temp / "db/Files/a"));
}

TEST_F(FileRepository, ChangingCommands) {
  WriteBytes(Temp / "db/Files/a.txt", "a");
  WriteBytes(Temp / "db/Files/b.txt", "b");
  EXPECT_EQ(Run(ExecuteDeleteFile, {"DELETE FILE", "FILE=a.txt,missing.txt"}), (Lines{"Error: File not found.", "File=missing.txt"}));
  // One missing name refuses the whole list: a.txt comes first in it and is still there.
  EXPECT_TRUE(fs::exists(Temp / "db/Files/a.txt"));
  EXPECT_EQ(Run(ExecuteCreateDirectory, {"CREATE DIRECTORY", "DIRECTORY=Studio"}), Lines{"OK"});
  // CREATE DIRECTORY does not make a missing parent, here q, while SET FILE makes every level.
  EXPECT_EQ(Run(ExecuteCreateDirectory, {"CREATE DIRECTORY", "DIRECTORY=q\\r"}), (Lines{"Error: Directory not created.", "Directory=q\\r"}));
  EXPECT_EQ(Run(ExecuteCreateDirectory, {"CREATE DIRECTORY", "DIRECTORY="}), Lines{"Error: Directory is empty."});
  EXPECT_EQ(Run(ExecuteMoveFile, {"MOVE FILE", "DIRECTORY=Studio", "FILE=a.txt,b.txt"}), Lines{"OK"});
  EXPECT_TRUE(fs::exists(Temp / "db/Files/Studio/b.txt"));
  // A second b.txt with other content, so the check below can tell whether the refused move
  // replaced the first.
  WriteBytes(Temp / "db/Files/b.txt", "b2");
  EXPECT_EQ(Run(ExecuteMoveFile, {"MOVE FILE", "DIRECTORY=Studio", "FILE=b.txt"}), (Lines{"Error: File already exists.", "File=Studio\\b.txt"}));
  EXPECT_EQ(ReadBytes(Temp / "db/Files/Studio/b.txt"), "b");
  EXPECT_EQ(Run(ExecuteRenameFile, {"RENAME FILE", "FILE=Studio\\a.txt", "NAME=b.txt"})[0], "Error: File not renamed.");
  TReplyParts reply;
  EXPECT_EQ(Run(ExecuteRenameFile, {"RENAME FILE", "FILE=Studio\\a.txt", "NAME=c.txt"}, &reply), Lines{"OK"});
  EXPECT_EQ(reply.Records.at(0).at(1).String, "Studio\\c.txt");
  // A folder cannot be moved into itself.
  EXPECT_EQ(Run(ExecuteRenameFile, {"RENAME FILE", "FILE=Studio", "NAME=Studio\\inner"})[0], "Error: File not renamed.");
  EXPECT_EQ(Run(ExecuteShowFiles, {"SHOW FILES", "ONLYDIRECTORIES=TRUE", "SUBDIRECTORIES=FALSE"}, &reply), Lines{"OK"});
  ASSERT_EQ(reply.Records.size(), 1u);  // symbolic links are not listed
  EXPECT_EQ(reply.Records[0][2].String, "Studio");
  Run(ExecuteShowFiles, {"SHOW FILES"}, &reply);
  std::vector<std::string> listed;
  for (auto& r : reply.Records) listed.push_back(std::to_string(r[0].Int) + ":" + r[3].String);
  // Each entry is its level and its path, and a folder's contents come before the next entry of
  // its own level. The fixture's two links are missing, and a.txt appears as c.txt after the
  // rename.
  EXPECT_EQ(listed, (Lines{"1:Studio", "2:Studio\\Sheet1.txt", "2:Studio\\b.txt", "2:Studio\\c.txt", "1:b.txt", "1:top.txt"}));
  // A folder goes with everything in it, in the same list as a plain file.
  EXPECT_EQ(Run(ExecuteDeleteFile, {"DELETE FILE", "FILE=Studio,b.txt"}), Lines{"OK"});
  EXPECT_FALSE(fs::exists(Temp / "db/Files/Studio"));
  EXPECT_EQ(ReadBytes(Temp / "outside/secret.txt"), "secret");
}

TEST(FileRepositoryCopies, CopyFilesAndDirectories) {
  TTempFolder temp;
  fs::create_directories(temp / "src/sub");
  WriteBytes(temp / "src/empty.txt", "");
  WriteBytes(temp / "src/sub/.hidden", "h");
  WriteBytes(temp / "src/a.txt", "a");
  // Empty files copy like any other (streaming a whole empty buffer reports a failure).
  EXPECT_TRUE(CopyFileStream(temp / "src/empty.txt", temp / "e2.txt", false, false));
  EXPECT_TRUE(fs::exists(temp / "e2.txt"));
  // The target exists and overwriting is off, so the copy fails and e2.txt stays empty.
  EXPECT_FALSE(CopyFileStream(temp / "src/a.txt", temp / "e2.txt", false, false));
  EXPECT_EQ(ReadBytes(temp / "e2.txt"), "");
  // Onto itself under another spelling: the file stays, even when overwriting is allowed.
  EXPECT_TRUE(CopyFileStream(temp / "src/a.txt", temp / "src/./a.txt", true, false));
  // Opening the target for writing first would have emptied the source, as both are one file.
  EXPECT_EQ(ReadBytes(temp / "src/a.txt"), "a");

  // Names that differ only in case are two directories here.
  ASSERT_TRUE(CopyDirectory(temp / "src", temp / "SRC"));
  // Needs a temporary folder on a file system that tells case apart. The comparison covers the
  // empty and the hidden file as well.
  EXPECT_EQ(Snapshot(temp / "SRC"), Snapshot(temp / "src"));
  EXPECT_EQ(ReadBytes(temp / "SRC/sub/.hidden"), "h");
  // Into itself or over the folder around it: refused, nothing lost.
  EXPECT_FALSE(CopyDirectory(temp / "src", temp / "src/sub/copy"));
  EXPECT_FALSE(CopyDirectory(temp / "src/sub", temp / "src"));
  // The copy made earlier serves as the reference for what src held before the refused calls.
  EXPECT_EQ(Snapshot(temp / "src"), Snapshot(temp / "SRC"));
  // The trailing slash still names the same directory, and copying it onto itself counts as
  // success.
  EXPECT_TRUE(CopyDirectory(temp / "src", temp / "src/"));
}

TEST(FileRepositoryPaths, NormaliseRelativePath) {
  // Empty input is valid and stays empty; "./a//b/" loses its dot, its empty part and its last
  // slash and becomes "a/b".
  const std::pair<const char*, const char*> accepted[] = {
      {"", ""}, {"a", "a"}, {"a\\b", "a/b"}, {"./a//b/", "a/b"}, {"Studio\\Sheet 1.txt", "Studio/Sheet 1.txt"}};
  for (auto [in, out] : accepted) {
    std::string r;
    EXPECT_TRUE(NormaliseRelativePath(in, r)) << in;
    EXPECT_EQ(r, out);
  }
  // Any ".." is refused, even in "a/../b", which would stay inside; so are roots, drives and
  // control characters such as the newline in the last entry.
  for (const char* refused : {"..", "a/../b", "/a", "\\a", "C:a", "a\nb"}) {
    std::string r;
    EXPECT_FALSE(NormaliseRelativePath(refused, r)) << refused;
  }
}
