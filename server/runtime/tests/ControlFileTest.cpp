/*
 * Checks how the server's control text is read, which values it falls back to, and how the control
 * file is saved and rewritten. The first half is a table: each TControlCase gives a text to a
 * fresh TMainServer and then looks at the resulting settings through its accessors. The second
 * half works on real files in a temporary folder and follows settings from one server object
 * through the file into another. Both halves share the hash of one known password, against which
 * the clear, scrambled and hashed forms are compared.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "zelq/access/Scramble.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/MainServer.h"

namespace zelq::runtime {
namespace {

namespace fs = std::filesystem;
using core::ckConnect;
using core::ckFile;
using core::ckRead;
using core::ckSystem;
using core::ckWrite;

// One row of the table: a control text and the check to run on a server that has read it. Name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct TControlCase {
  const char* Name;
  std::string Text;
  std::function<void(const TMainServer&)> Check;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const TControlCase& iCase, std::ostream* os) { *os << iCase.Name; }

class ControlFileTest : public testing::TestWithParam<TControlCase> {};

TEST_P(ControlFileTest, Reads) {
  // A new server for each case, so a setting that the text does not mention still has its default
  // when the check runs.
  TMainServer server;
  server.ApplyControlText(GetParam().Text);
  GetParam().Check(server);
}

// The user number goes into the hash, so it has to be made for the Sys user to match what the
// server keeps.
const std::string kHashOfSecret = UserPasswordHash("secret", kSysUserNumber);

// The cases pin two ways of treating a bad number. Ports, AutoDisconnect and ScriptShellTimeout go
// back to their default when out of range, while the server bounds and MaxRequestSize are raised
// to 1 when below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlFileTest,
    testing::Values(
        TControlCase{"Defaults", "",
                     [](const TMainServer& s) {
                       EXPECT_TRUE(s.Parallel());
                       // The AutoDisconnect cases further down come back to this value: 5 and
                       // 10080 are accepted as the ends of the range, while 2, 10081 and a word
                       // give 240.
                       EXPECT_EQ(s.AutoDisconnect(), 240);
                       EXPECT_TRUE(s.TCPServer().Enabled());
                       EXPECT_FALSE(s.TCPServer().TLS());
                       EXPECT_EQ(s.TCPServer().Port(), 8700);
                       EXPECT_TRUE(s.TCPServer().IPs().empty());
                       EXPECT_FALSE(s.JSONServer().Enabled());
                       EXPECT_EQ(s.JSONServer().Port(), 8701);
                       EXPECT_TRUE(s.Log().Empty());
                       EXPECT_TRUE(s.DefaultPasswordInForce());
                       EXPECT_TRUE(s.CheckSysPassword(kDefaultSysPassword));
                       EXPECT_EQ(s.MaxScriptMemory(), 256);
                       EXPECT_EQ(s.MaxQueryMemory(), 2048);
                       // Zero stands for no configured limit; the memory pool then works with its
                       // own default, as the next line checks.
                       EXPECT_EQ(s.MaxServerMemory(), 0);
                       EXPECT_EQ(s.Context().MemoryPool().Limit(), core::TMemoryPool::DefaultLimit());
                       EXPECT_FALSE(s.ScriptShell());
                       EXPECT_EQ(s.ScriptShellTimeout(), kDefaultScriptShellTimeout);
                     }},
        TControlCase{"ScriptShellOn", "ScriptShell=True\r\nScriptShellTimeout=5\r\n",
                     [](const TMainServer& s) {
                       EXPECT_TRUE(s.ScriptShell());
                       // Five differs from the fallback only if kDefaultScriptShellTimeout is
                       // another number, so keep the two apart when changing the default.
                       EXPECT_EQ(s.ScriptShellTimeout(), 5);
                     }},
        TControlCase{"ScriptShellTimeoutOutOfRange", "ScriptShell=yes\r\nScriptShellTimeout=0\r\n",
                     [](const TMainServer& s) { EXPECT_EQ(s.ScriptShellTimeout(), kDefaultScriptShellTimeout); }},
        TControlCase{"PortThatIsNoNumber", "tcpport=abc\r\nJSONPort=x1\r\n",
                     [](const TMainServer& s) {
                       // A text that is no number leaves each listener on its own default port,
                       // not on 0.
                       EXPECT_EQ(s.TCPServer().Port(), 8700);
                       EXPECT_EQ(s.JSONServer().Port(), 8701);
                     }},
        TControlCase{"PortOutOfRange", "TCPPort=70000\r\nJSONPort=-1\r\n",
                     [](const TMainServer& s) {
                       // 70000 is above the highest port, 65535, and -1 is below the range.
                       // Neither is cut to the nearest valid port; both give the default.
                       EXPECT_EQ(s.TCPServer().Port(), 8700);
                       EXPECT_EQ(s.JSONServer().Port(), 8701);
                     }},
        TControlCase{"AutoDisconnectTooSmall", "AutoDisconnect=2",
                     [](const TMainServer& s) { EXPECT_EQ(s.AutoDisconnect(), 240); }},
        TControlCase{"AutoDisconnectMaximum", "AutoDisconnect=10080",
                     [](const TMainServer& s) { EXPECT_EQ(s.AutoDisconnect(), 10080); }},
        TControlCase{"AutoDisconnectMinimum", "AutoDisconnect=5",
                     [](const TMainServer& s) { EXPECT_EQ(s.AutoDisconnect(), 5); }},
        TControlCase{"AutoDisconnectTooLarge", "AutoDisconnect=10081",
                     [](const TMainServer& s) { EXPECT_EQ(s.AutoDisconnect(), 240); }},
        TControlCase{"AutoDisconnectNoNumber", "AutoDisconnect=often",
                     [](const TMainServer& s) { EXPECT_EQ(s.AutoDisconnect(), 240); }},
        TControlCase{"ListenerLimitsBothListeners", "ReadTimeout=5\r\nMaxRequestSize=16\r\n",
                     [](const TMainServer& s) {
                       // The two keys have no listener prefix and must reach both listeners, hence
                       // the loop over the common base class.
                       for (const TListener* l : {static_cast<const TListener*>(&s.TCPServer()),
                                                  static_cast<const TListener*>(&s.JSONServer())}) {
                         EXPECT_EQ(l->Limits().ReadTimeout, std::chrono::seconds(5));
                         // MaxRequestSize is given in MiB and kept in bytes: 16 becomes 16 << 20,
                         // or 16777216.
                         EXPECT_EQ(l->Limits().MaxRequestBytes, 16u << 20);
                       }
                     }},
        TControlCase{"ListenerLimitsThatAreNoNumberOrTooSmall", "ReadTimeout=soon\r\nMaxRequestSize=0\r\n",
                     [](const TMainServer& s) {
                       // The two bad values end differently: the word leaves the time-out at 60
                       // seconds, while the size of 0 is raised to 1 MiB, which is 1048576 bytes.
                       EXPECT_EQ(s.TCPServer().Limits().ReadTimeout, std::chrono::seconds(60));
                       EXPECT_EQ(s.JSONServer().Limits().MaxRequestBytes, 1u << 20);
                     }},
        TControlCase{"ServerBounds",
                     "MaxThreads=8\r\nMaxConnections=500\r\nMaxBufferedRequests=64\r\nMaxScriptMemory=32\r\n"
                     "MaxQueryMemory=300\r\nMaxScriptNesting=4\r\n",
                     [](const TMainServer& s) {
                       EXPECT_EQ(s.MaxThreads(), 8);
                       EXPECT_EQ(s.MaxConnections(), 500);
                       EXPECT_EQ(s.MaxBufferedRequests(), 64);
                       // 32 and the 300 below differ from the defaults of 256 and 2048, so these
                       // checks fail if the keys are not read.
                       EXPECT_EQ(s.MaxScriptMemory(), 32);
                       EXPECT_EQ(s.MaxQueryMemory(), 300);
                       EXPECT_EQ(s.MaxScriptNesting(), 4);
                     }},
        TControlCase{"ServerBoundsThatAreNoNumberOrTooSmall",
                     "MaxThreads=many\r\nMaxConnections=0\r\nMaxBufferedRequests=-5\r\nMaxScriptMemory=0\r\n"
                     "MaxQueryMemory=0\r\nMaxScriptNesting=0\r\n",
                     [](const TMainServer& s) {
                       // A word gives the default, but a number below 1, be it 0 or -5, is raised
                       // to 1 as the next lines show.
                       EXPECT_EQ(s.MaxThreads(), kDefaultMaxThreads);
                       EXPECT_EQ(s.MaxConnections(), 1);
                       EXPECT_EQ(s.MaxBufferedRequests(), 1);
                       EXPECT_EQ(s.MaxScriptMemory(), 1);
                       EXPECT_EQ(s.MaxQueryMemory(), 1);
                       EXPECT_EQ(s.MaxScriptNesting(), 1);
                     }},
        TControlCase{"ScriptMemoryThatIsNoNumber", "MaxScriptMemory=lots\r\n",
                     [](const TMainServer& s) { EXPECT_EQ(s.MaxScriptMemory(), kDefaultMaxScriptMemoryMiB); }},
        TControlCase{"ScriptNestingThatIsNoNumber", "MaxScriptNesting=deep\r\n",
                     [](const TMainServer& s) { EXPECT_EQ(s.MaxScriptNesting(), kDefaultMaxScriptNesting); }},
        TControlCase{"QueryMemoryThatIsNoNumber", "MaxQueryMemory=lots\r\n",
                     [](const TMainServer& s) { EXPECT_EQ(s.MaxQueryMemory(), kDefaultMaxQueryMemoryMiB); }},
        TControlCase{"ServerMemoryBoundsThePool", "MaxServerMemory=64\r\n",
                     [](const TMainServer& s) {
                       EXPECT_EQ(s.MaxServerMemory(), 64);
                       // The setting is in MiB and must reach the pool as bytes: 64 gives
                       // 67108864.
                       EXPECT_EQ(s.Context().MemoryPool().Limit(), 64 << 20);
                     }},
        TControlCase{"ServerMemoryThatIsNoNumberOrBelowOneIsTheMachinesShare",
                     "MaxServerMemory=64\r\nMaxServerMemory=lots\r\n",
                     [](const TMainServer& s) {
                       // The second line does not leave the 64 of the first in force: a value that
                       // is no number sets the limit back to 0, and the pool must follow back to
                       // its default.
                       EXPECT_EQ(s.MaxServerMemory(), 0);
                       EXPECT_EQ(s.Context().MemoryPool().Limit(), core::TMemoryPool::DefaultLimit());
                     }},
        TControlCase{"ServerMemoryBelowZero", "MaxServerMemory=-3\r\n",
                     [](const TMainServer& s) { EXPECT_EQ(s.MaxServerMemory(), 0); }},
        TControlCase{"ShortKeyForms", "ENABLED=no\nTLS=yes\nPORT=1234\nIP=IPv4:127.0.0.1\n",
                     [](const TMainServer& s) {
                       // The keys without a prefix act on the TCP listener. The lines end in a
                       // bare LF here, which has to be read like CR LF.
                       EXPECT_FALSE(s.TCPServer().Enabled());
                       EXPECT_TRUE(s.TCPServer().TLS());
                       EXPECT_EQ(s.TCPServer().Port(), 1234);
                       ASSERT_EQ(s.TCPServer().IPs().size(), 1u);
                       EXPECT_EQ(s.TCPServer().IPs()[0].Text, "IPv4:127.0.0.1");
                     }},
        TControlCase{"RepeatedKeys",
                     "TCPPort=1\r\nTCPPort=2\r\nDirectory=/b\r\nDirectory=/a\r\nLogRead=True\r\nLogRead=False\r\n"
                     "TCPIP=IPv6:0:0:0:0:0:0:0:1\r\nTCPIP=IPv4:127.0.0.1\r\n",
                     [](const TMainServer& s) {
                       // Repeated keys follow different rules. For a single value the last line
                       // wins, so the port is 2 and LogRead ends up off, while directories and
                       // addresses add up.
                       EXPECT_EQ(s.TCPServer().Port(), 2);
                       // Directories stay in the order of the file, so /b comes before /a; the
                       // addresses below do not keep theirs.
                       EXPECT_EQ(s.Directories(), (std::vector<std::string>{"/b", "/a"}));
                       EXPECT_FALSE(s.Log().Has(ckRead));
                       ASSERT_EQ(s.TCPServer().IPs().size(), 2u);  // sorted by text
                       EXPECT_EQ(s.TCPServer().IPs()[0].Text, "IPv4:127.0.0.1");
                     }},
        TControlCase{"ByteOrderMarkAndLineEnds", "\xEF\xBB\xBFParallel=False\r\nTCPPort=9\nJSONEnabled=1",
                     [](const TMainServer& s) {
                       // Parallel is True by default, so this holds only if the byte order mark is
                       // taken off before the first key is matched. The other two lines cover a
                       // bare LF and a last line with no ending.
                       EXPECT_FALSE(s.Parallel());
                       EXPECT_EQ(s.TCPServer().Port(), 9);
                       EXPECT_TRUE(s.JSONServer().Enabled());
                     }},
        TControlCase{
            "NamesInAnyCaseBlanksAndUnknownLines",
            "  logwrite = on \r\n[Section]\r\nno equals sign\r\nSomething=else\r\n logdirectory = /var/log/z \r\n",
            [](const TMainServer& s) {
              // Blanks around the name and the value are dropped and case does not matter. The
              // section header, the line without an equals sign and the unknown key in between
              // must not stop the reading.
              EXPECT_TRUE(s.Log().Has(ckWrite));
              EXPECT_EQ(s.LogDirectory(), "/var/log/z");
            }},
        TControlCase{"BooleanTexts", "LogConnect=T\nLogFile=Y\nLogRead=1\nLogSystem=yes\nLogWrite=maybe\nParallel=off",
                     [](const TMainServer& s) {
                       // T, Y, 1 and yes all count as true.
                       EXPECT_TRUE(s.Log().Has(ckConnect));
                       EXPECT_TRUE(s.Log().Has(ckFile));
                       EXPECT_TRUE(s.Log().Has(ckRead));
                       EXPECT_TRUE(s.Log().Has(ckSystem));
                       // A text that is not one of the known words for true reads as false; it is
                       // no error.
                       EXPECT_FALSE(s.Log().Has(ckWrite));
                       // Parallel starts as True, so this shows that off really sets the value.
                       EXPECT_FALSE(s.Parallel());
                     }},
        TControlCase{"AddressesTheMachineLacksAreLeftOut",
                     "TCPIP=IPv4:192.0.2.77\nJSONIP=nonsense\nTCPIP=ipv4:127.0.0.1",
                     [](const TMainServer& s) {
                       // The first address comes from a range reserved for documentation, so the
                       // test relies on the machine not having it. The loopback address stays, and
                       // its prefix is stored in the usual spelling though it was given in lower
                       // case.
                       ASSERT_EQ(s.TCPServer().IPs().size(), 1u);
                       EXPECT_EQ(s.TCPServer().IPs()[0].Text, "IPv4:127.0.0.1");
                       EXPECT_TRUE(s.JSONServer().IPs().empty());
                     }},
        TControlCase{"AddressTextsCarryTheirVersion",
                     "TCPIP=127.0.0.1\nTCPIP=IPv6:127.0.0.1\nTCPIP=IPv4:0:0:0:0:0:0:0:1\nJSONIP=IPV4:127.0.0.1\n"
                     "JSONIP= ipv6:::1 \n",
                     [](const TMainServer& s) {
                       // Three ways to lose an address: no version prefix, an IPv6 prefix on an
                       // IPv4 address, and the reverse.
                       EXPECT_TRUE(s.TCPServer().IPs().empty());
                       ASSERT_EQ(s.JSONServer().IPs().size(), 2u);
                       // The prefix is matched in any case and blanks around the value are
                       // dropped. The stored text has the usual prefix, and the short IPv6 form is
                       // written out in full.
                       EXPECT_EQ(s.JSONServer().IPs()[0].Text, "IPv4:127.0.0.1");
                       EXPECT_EQ(s.JSONServer().IPs()[1].Text, "IPv6:0:0:0:0:0:0:0:1");
                     }},
        TControlCase{"LinesWithoutEqualsSignSetNothing",
                     "LogRead=True\r\nTCPEnabled\r\nLogRead\r\nParallel\r\nPassword\r\n",
                     [](const TMainServer& s) {
                       EXPECT_TRUE(s.TCPServer().Enabled());
                       // Had the bare LogRead line been read as an empty value, it would have
                       // switched off what the first line switched on.
                       EXPECT_TRUE(s.Log().Has(ckRead));
                       EXPECT_TRUE(s.Parallel());
                       EXPECT_TRUE(s.DefaultPasswordInForce());
                     }},
        TControlCase{"CompressedIPv6IsTheSameAddress", "JSONIP=IPv6:::1",
                     [](const TMainServer& s) {
                       ASSERT_EQ(s.JSONServer().IPs().size(), 1u);
                       // The first colon ends the version prefix; the two after it belong to the
                       // compressed address, which is stored with its eight groups written out.
                       EXPECT_EQ(s.JSONServer().IPs()[0].Text, "IPv6:0:0:0:0:0:0:0:1");
                     }},
        TControlCase{"AllIPv4", "TCPAllIPv4=True",
                     [](const TMainServer& s) {
                       std::size_t v4 = 0;
                       // The expected number is counted from the addresses the server found on
                       // this machine, so the test holds whatever interfaces there are. The
                       // comparison adds 1 or 0.
                       for (const auto& ip : s.IPs()) v4 += ip.Version == ivIPv4;
                       EXPECT_EQ(s.TCPServer().IPs().size(), v4);
                       EXPECT_TRUE(s.TCPServer().FindIP("IPv4:127.0.0.1"));
                       EXPECT_FALSE(s.TCPServer().FindIP("IPv6:0:0:0:0:0:0:0:1"));
                       // The TCP key must leave the other listener's list alone.
                       EXPECT_TRUE(s.JSONServer().IPs().empty());
                     }},
        TControlCase{"AllIPv6ShortFormAndJSON", "ALLIPV6=True\nJSONAllIPv4=True",
                     [](const TMainServer& s) {
                       // This needs a machine with an IPv6 loopback address; where IPv6 is
                       // switched off the case fails.
                       EXPECT_TRUE(s.TCPServer().FindIP("IPv6:0:0:0:0:0:0:0:1"));
                       EXPECT_FALSE(s.TCPServer().FindIP("IPv4:127.0.0.1"));
                       EXPECT_TRUE(s.JSONServer().FindIP("IPv4:127.0.0.1"));
                     }},
        TControlCase{"PasswordAsHash", "Password=" + kHashOfSecret,
                     [](const TMainServer& s) {
                       // A value that already has the form of a hash is taken as it is. Hashing it
                       // again would make this log-on fail.
                       EXPECT_TRUE(s.CheckSysPassword("secret"));
                       EXPECT_FALSE(s.CheckSysPassword(kDefaultSysPassword));
                       EXPECT_FALSE(s.DefaultPasswordInForce());
                     }},
        TControlCase{"PasswordInClear", "Password=secret",
                     [](const TMainServer& s) {
                       // A clear password is hashed on reading, so it gives the same value as the
                       // hashed and the scrambled forms.
                       EXPECT_EQ(s.PasswordHash(), kHashOfSecret);
                       EXPECT_FALSE(s.CheckSysPassword("Secret"));
                     }},
        TControlCase{"PasswordScrambled", "Password=" + access::ScrambleText("secret"),
                     [](const TMainServer& s) { EXPECT_EQ(s.PasswordHash(), kHashOfSecret); }},
        TControlCase{"EmptyPasswordKeepsTheDefault", "Password=",
                     [](const TMainServer& s) {
                       EXPECT_TRUE(s.DefaultPasswordInForce());
                       // An empty value must not turn into an empty password that opens Sys.
                       EXPECT_FALSE(s.CheckSysPassword(""));
                     }},
        TControlCase{"DefaultPasswordSetExplicitly", std::string("Password=") + kDefaultSysPassword,
                     [](const TMainServer& s) { EXPECT_TRUE(s.DefaultPasswordInForce()); }},
        TControlCase{"TLSSettings",
                     "TLSKeyFile=/k.pem\nTLSCertFile=/c.pem\nTLSRootCertFile=/r.pem\nTLSPassword=" +
                         access::ScrambleText("pass phrase") + "\nJSONTLS=True\nTCPTLS=True",
                     [](const TMainServer& s) {
                       // The paths are only stored when the text is applied, so the files need not
                       // exist.
                       EXPECT_EQ(s.TLSKeyFile(), "/k.pem");
                       EXPECT_EQ(s.TLSCertFile(), "/c.pem");
                       EXPECT_EQ(s.TLSRootCertFile(), "/r.pem");
                       // Unlike the Sys password, this one is turned back into clear text, with
                       // the blank inside it kept.
                       EXPECT_EQ(s.TLSPassword(), "pass phrase");
                       EXPECT_TRUE(s.TCPServer().TLS());
                       EXPECT_TRUE(s.JSONServer().TLS());
                     }},
        TControlCase{"TLSPasswordInClear", "TLSPassword=plain one",
                     [](const TMainServer& s) { EXPECT_EQ(s.TLSPassword(), "plain one"); }}),
    [](const testing::TestParamInfo<TControlCase>& i) { return std::string(i.param.Name); });

// Gives each test a folder of its own and removes it afterwards, so the tests can count the files
// in it and do not see those of another run.
class ControlFileFiles : public testing::Test {
protected:
  void SetUp() override {
    FFolder = fs::temp_directory_path() / ("zelq-control-" + std::to_string(std::random_device{}()));
    fs::create_directories(FFolder);
  }
  void TearDown() override { fs::remove_all(FFolder); }
  std::string File(const std::string& iName) const { return (FFolder / iName).string(); }
  // Reads in binary, so that line endings and the byte order mark are compared byte for byte. A
  // file that cannot be opened gives an empty text.
  static std::string Read(const std::string& iFile) {
    std::ifstream in(iFile, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& iFile, const std::string& iText) {
    // The unnamed stream is closed at the end of this statement, so the text is on file before the
    // caller goes on to open it.
    std::ofstream(iFile, std::ios::binary) << iText;
  }
  fs::path FFolder;
};

TEST_F(ControlFileFiles, SavesInTheKeyOrderAndReadsItBack) {
  TMainServer server;
  // The values differ from the defaults where those are known, so a key left out by the writer or
  // the reader shows up in the comparison below.
  server.ApplyControlText(
      "TCPAllIPv4=True\nJSONEnabled=True\nJSONIP=IPv4:127.0.0.1\nDirectory=/d1\nDirectory=/d2\nPassword=secret\n"
      "AutoDisconnect=60\nTLSPassword=phrase\nLogDirectory=/logs\nLogRead=True\nLogWrite=True\nParallel=False\n"
      "ReadTimeout=30\nMaxRequestSize=64\nMaxThreads=12\nMaxConnections=300\nMaxBufferedRequests=32\n"
      "MaxScriptMemory=512\nMaxQueryMemory=700\nMaxScriptNesting=5\nMaxServerMemory=900");
  const std::string file = File("Control.txt");
  ASSERT_TRUE(server.SaveControlFile(file));
  const std::string text = Read(file);
  // A match at position 0 means that the file starts with this text: the mark first, then the keys
  // in the writer's order and the directories in theirs.
  EXPECT_EQ(text.rfind("\xEF\xBB\xBFParallel=False\r\nDirectory=/d1\r\nDirectory=/d2\r\nTCPEnabled=True\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("\r\nTCPIP=IPv4:127.0.0.1\r\n"), std::string::npos);
  EXPECT_EQ(text.find("AllIP"), std::string::npos) << "the writer lists the addresses one by one";
  // The line breaks on both sides tie the match to a whole line. The password was given in clear
  // and is saved as its hash.
  EXPECT_NE(text.find("\r\nPassword=" + kHashOfSecret + "\r\n"), std::string::npos);
  EXPECT_EQ(text.find("secret"), std::string::npos);
  EXPECT_EQ(text.find("phrase"), std::string::npos);
  // Scrambled and not hashed, as the server has to get the phrase back. The comparison counts on
  // ScrambleText giving the same result for the same input.
  EXPECT_NE(text.find("\r\nTLSPassword=" + access::ScrambleText("phrase") + "\r\n"), std::string::npos);
  // LogSystem was not set and is still written, as False. Searching for neighbouring lines in one
  // piece also pins their order.
  EXPECT_NE(text.find("\r\nLogRead=True\r\nLogSystem=False\r\nLogWrite=True\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nReadTimeout=30\r\nMaxRequestSize=64\r\nMaxThreads=12\r\nMaxConnections=300\r\n"
                      "MaxBufferedRequests=32\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nMaxScriptMemory=512\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nMaxQueryMemory=700\r\nMaxServerMemory=900\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nMaxScriptMemory=512\r\nMaxScriptNesting=5\r\n"), std::string::npos);

  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask leaves the permission bits; read and write for the owner alone, because the file
  // holds the password hash and the scrambled phrase.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(FFolder), fs::directory_iterator()), 1) << "no temporary file left";

  TMainServer again(file);
  // Comparing the two generated texts covers every setting the writer puts out, without a check
  // for each.
  EXPECT_EQ(again.ControlFileText(), server.ControlFileText());
  EXPECT_TRUE(again.CheckSysPassword("secret"));
  EXPECT_EQ(again.TLSPassword(), "phrase");
  EXPECT_EQ(Read(file), text) << "a file in the current form is not rewritten";
}

TEST_F(ControlFileFiles, RewritesOnlyTheLegacySecretLines) {
  const std::string file = File("Control.txt");
  // The file mixes endings on purpose: the TCPAllIPv4 line has a bare LF, and the password key is
  // in lower case with blanks around the equals sign.
  const std::string before = "# kept\r\nTCPPort=9000\r\npassword = secret\r\nTCPAllIPv4=True\nTLSPassword=phrase\r\n";
  Write(file, before);
  ::chmod(file.c_str(), 0600);
  // Loading through the constructor is what rewrites the file; no save is called here.
  TMainServer server(file);
  EXPECT_TRUE(server.CheckSysPassword("secret"));
  // The password and TLSPassword lines are replaced, the first with its key in the usual spelling.
  // The remark, the bare LF and the TCPAllIPv4 key, which a full save would expand into addresses,
  // stay as they were.
  EXPECT_EQ(Read(file), "# kept\r\nTCPPort=9000\r\nPassword=" + kHashOfSecret +
                            "\r\nTCPAllIPv4=True\nTLSPassword=" + access::ScrambleText("phrase") + "\r\n");
  // The second server reads the replaced lines and must come to the same two secrets.
  TMainServer again(file);
  EXPECT_TRUE(again.CheckSysPassword("secret"));
  EXPECT_EQ(again.TLSPassword(), "phrase");
}

TEST_F(ControlFileFiles, MissingFileKeepsTheSettings) {
  TMainServer server;
  server.ApplyControlText("TCPPort=1234");
  // A file that does not exist counts as success and does not set the port back to its default.
  EXPECT_TRUE(server.LoadControlFile(File("none.txt")));
  EXPECT_EQ(server.TCPServer().Port(), 1234);
}

TEST_F(ControlFileFiles, SaveIntoAMissingFolderFails) {
  TMainServer server;
  // The missing parent folders are not created, and the failure comes back as false, not as an
  // exception.
  EXPECT_FALSE(server.SaveControlFile(File("no/such/Control.txt")));
}

}  // namespace
}  // namespace zelq::runtime
