/*
 * Checks the list of recent console inputs: how secrets are masked, how entries are added, browsed
 * and captioned, and how the list is stored and read back. Index 0 is the newest entry and -1
 * means an empty list. Adding an input trims it, moves an equal older one to the front and keeps
 * at most twenty. Secrets are already masked in the list, so an entry taken from it can hold the
 * mask instead of a password; HasUntypedSecret finds such an input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "zelq/client/RecentList.h"

namespace zelq::client {
namespace {

TEST(RecentList, SecretsKeepTheirNamesAndLoseTheirValues) {
  // The mask has eight stars whatever the length of the value, even for an empty one, so it tells
  // nothing about the secret. Blanks before "=" stay, those after it go with the value.
  const std::pair<const char*, const char*> cases[] = {
      {"CONNECT\r\nUSER=Sys\r\nPASSWORD=mork", "CONNECT\r\nUSER=Sys\r\nPASSWORD=********"},
      {"EDIT PASSWORD\nOLD=a\nNEW=b", "EDIT PASSWORD\nOLD=********\nNEW=********"},
      {"  password  = x y ", "  password  =********"},
      {"Uid=123", "Uid=********"},
      {"PASSWORD=", "PASSWORD=********"},
      // Marks cut lines as the server will; the marks stay as written.
      {"CONNECT<CRLF>PASSWORD=mork<newline>USER=Sys", "CONNECT<CRLF>PASSWORD=********<newline>USER=Sys"},
      {"X=1<CRLF>new=secret", "X=1<CRLF>new=********"},
      // Names that only hold a secret's name, and lines without "=", stay.
      {"NEWNAME=x\r\nPASSWORDS=y\r\nOLD PASSWORD\r\nUSER=PASSWORD=z",
       "NEWNAME=x\r\nPASSWORDS=y\r\nOLD PASSWORD\r\nUSER=PASSWORD=z"},
      {"// PASSWORD=x", "// PASSWORD=x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(MaskSecrets(in), out) << in;
}

TEST(RecentList, AnInputShownAgainWithItsMaskIsRefused) {
  EXPECT_TRUE(HasUntypedSecret("CONNECT\nPASSWORD=********"));
  EXPECT_TRUE(HasUntypedSecret("CONNECT<CRLF>password = ******** "));
  EXPECT_FALSE(HasUntypedSecret("CONNECT\nPASSWORD=mork"));
  EXPECT_FALSE(HasUntypedSecret("CONNECT\nCOMMENT=********"));
  // Nine stars are not the mask, so they count as a typed password; blanks around the mask, as
  // above, do not matter.
  EXPECT_FALSE(HasUntypedSecret("PASSWORD=*********"));
}

TEST(RecentList, NewestFirstWithoutDuplicatesAtMostTwenty) {
  TRecentList list;
  EXPECT_EQ(list.Index(), -1);
  // An input of white space alone is not added.
  list.Add("   \n\t");
  EXPECT_EQ(list.Count(), 0);
  list.Add("SHOW TABLES");
  list.Add("SHOW DIMENSIONS");
  // Equal to the first entry once trimmed, so the count stays at two and the entry moves to the
  // front.
  list.Add("  SHOW TABLES \n");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Text(0), "SHOW TABLES");
  EXPECT_EQ(list.Text(1), "SHOW DIMENSIONS");
  // Case counts.
  list.Add("show tables");
  EXPECT_EQ(list.Count(), 3);
  // The inputs D0 to D24 are all different; twenty of them stay, D24 down to D5, and the earlier
  // entries drop out.
  for (int n = 0; n < 25; ++n) list.Add("SHOW ITEMS\nDIMENSION=[D" + std::to_string(n) + "]");
  ASSERT_EQ(list.Count(), 20);
  EXPECT_EQ(list.Text(0), "SHOW ITEMS\nDIMENSION=[D24]");
  EXPECT_EQ(list.Text(19), "SHOW ITEMS\nDIMENSION=[D5]");
  EXPECT_EQ(list.Lines(0).size(), 2u);
}

TEST(RecentList, BrowsingAndCaptions) {
  TRecentList list;
  EXPECT_FALSE(list.Older());
  EXPECT_FALSE(list.Newer());
  // Leading empty lines are skipped and the first line with text is trimmed: its 51 letters are
  // cut to 50 and "..." is added, while a line of exactly 50 stays whole.
  list.Add("\n\n   " + std::string(51, 'A') + "  \nSECOND");
  list.Add(std::string(50, 'B'));
  // Nine characters stand before the 45 x, so 41 of them fit into fifty. The umlaut and the euro
  // sign take several bytes each; counting bytes would cut too early.
  list.Add("Zählung \xE2\x82\xAC" + std::string(45, 'x'));
  EXPECT_EQ(list.Index(), 0);
  EXPECT_TRUE(list.Older());
  EXPECT_TRUE(list.Older());
  // With three entries index 2 is the oldest; a further step is refused and the index stays.
  EXPECT_FALSE(list.Older());
  EXPECT_EQ(list.Index(), 2);
  EXPECT_TRUE(list.Newer());
  EXPECT_EQ(list.Index(), 1);
  EXPECT_FALSE(list.Select(3));
  EXPECT_TRUE(list.Select(0));
  EXPECT_FALSE(list.Newer());
  const auto captions = list.Captions();
  ASSERT_EQ(captions.size(), 3u);
  // Fifty characters, not fifty bytes.
  EXPECT_EQ(captions[0], "Zählung \xE2\x82\xAC" + std::string(41, 'x') + "...");
  EXPECT_EQ(captions[1], std::string(50, 'B'));
  EXPECT_EQ(captions[2], std::string(50, 'A') + "...");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Index(), -1);
}

TEST(RecentList, StoredOneValueAnEntryNewestUnderOne) {
  TRecentList list;
  for (int n = 1; n <= 22; ++n) list.Add("SHOW ITEMS\r\nDIMENSION=[D" + std::to_string(n) + "]");
  list.Add("CONNECT\r\nUSER=Sys\r\nPASSWORD=mork");
  TIniStore store;
  // The list is full, so its oldest entry takes key 20 and must replace this value.
  store.WriteString("Recent", "20", "stale");
  store.WriteString("Recent", "Other", "kept");
  list.Save(store, "Recent");
  // Read as binary, so that line ends are compared as they are. A file that can't be opened gives
  // an empty text and fails the comparison.
  std::ifstream golden(std::string(ZELQ_SOURCE_DIR) + "/client/tests/data/console/recent.ini", std::ios::binary);
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(store.Text(), expected.str());
  EXPECT_EQ(store.Text().find("mork"), std::string::npos);

  TRecentList back;
  back.Load(store, "Recent");
  ASSERT_EQ(back.Count(), 20);
  // Equal texts on both sides also show that the list in memory holds the masked password and
  // plain "\n" breaks, not just the stored copy.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(back.Text(i), list.Text(i)) << i;
  EXPECT_EQ(back.Text(0), "CONNECT\nUSER=Sys\nPASSWORD=********");
  EXPECT_EQ(back.Index(), 0);
}

TEST(RecentList, AnOverlongEntryIsStoredCut) {
  TRecentList list;
  const std::string big = "SHOW ITEMS\n// " + std::string(200000, 'y');
  list.Add(big);
  TIniStore store;
  list.Save(store, "Recent");
  const std::string stored = store.ReadString("Recent", "1", "");
  // The one line break inside the cut counts as one character and is stored as a mark.
  EXPECT_EQ(stored.size(), 100000u - 1 + std::string("<CRLF>").size() + std::string("<CRLF>...").size());
  EXPECT_EQ(stored.substr(stored.size() - 9), "<CRLF>...");
  TRecentList back;
  back.Load(store, "Recent");
  ASSERT_EQ(back.Count(), 1);
  // The mark before "..." becomes a line break again on loading, so the cut shows as a third line
  // after the command and its comment.
  EXPECT_EQ(back.Lines(0).size(), 3u);
  EXPECT_EQ(back.Lines(0)[2], "...");
}

}  // namespace
}  // namespace zelq::client
