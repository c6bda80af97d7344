// The server's window driven as a person would: fields typed, buttons clicked, questions
// answered, against the real main server in this process, with requests over loopback TCP.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <sstream>

#include "ControlFileForm.h"
#include "RegistryIni.h"
#include "zelq/commands/Commands.h"
#include "zelq/core/CommandStream.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/runtime/Scramble.h"
#include "zelq/runtime/ServerGlobals.h"
#include "zelq/window/WinDatabasesForm.h"
#include "zelq/window/WinStartForm.h"
#include "zelq/window/WindowJobs.h"

// Readable failures.
inline void PrintTo(const QString& iText, std::ostream* oStream) { *oStream << '"' << iText.toStdString() << '"'; }

namespace zelq::window {
namespace {

namespace fs = std::filesystem;
using runtime::TMainServer;

constexpr int kWait = 20000;  // ms: generous for sanitizer builds

// Reads to the end of the stream instead of asking for a size, so it also works for entries under
// /proc. Binary mode keeps CR and LF as they are for the byte comparisons. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const fs::path& iFile) {
  std::ifstream in(iFile, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file. Binary mode writes the CRLF line ends of the control files exactly as
// the test spells them.
void WriteFile(const fs::path& iFile, const std::string& iText) {
  std::ofstream out(iFile, std::ios::binary);
  out << iText;
}

// One request over TCP as a client sends it, and the output lines of the reply. (Plain
// sockets: the test links the server itself, whose Asio must stay the only one here.)
std::vector<std::string> Exchange(int iPort, const std::vector<std::string>& iLines) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(iPort));
  // Limits each recv to 20 seconds, so a server that accepts but stays silent makes a test fail
  // instead of hanging it.
  timeval timeout{20, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::vector<std::string> output;
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return {"(no connection)"};
  }
  // The request starts with the number of lines as four bytes in network order, followed by the
  // lines, each ended by CRLF. The four lines of a log-on give the prefix 00 00 00 04; it counts
  // lines, not bytes.
  std::string request(4, '\0');
  const std::uint32_t count = htonl(static_cast<std::uint32_t>(iLines.size()));
  std::memcpy(request.data(), &count, 4);
  for (const auto& l : iLines) request += l + "\r\n";
  ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
  std::vector<std::uint8_t> reply;
  std::uint8_t buffer[4096];
  // Collects the reply until the server closes the connection (recv gives 0) or the receive fails
  // or times out (-1). The end of the reply is thus the end of the connection, and each request
  // opens its own socket.
  for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) reply.insert(reply.end(), buffer, buffer + n);
  ::close(s);
  // ReadReply gets what follows the first 8 bytes, so a shorter reply has to be caught before
  // begin() + 8 is formed.
  if (reply.size() < 8) return {"(no reply)"};
  core::TReplyParts parts;
  std::string error;
  if (!core::ReadReply(std::vector<std::uint8_t>(reply.begin() + 8, reply.end()), parts, error)) return {error};
  return parts.Output;
}

// A log-on of Sys over TCP; true when the server answered OK.
bool SysLogOn(int iPort, const std::string& iPassword, const std::string& iDatabase) {
  // The texts Exchange returns for a failure, such as "(no connection)", differ from "OK", so an
  // unreachable server counts as a refused log-on. WaitServing and the check after the server was
  // stopped both rely on that.
  const auto output = Exchange(iPort, {"CONNECT", "USER=Sys", "PASSWORD=" + iPassword, "DATABASE=" + iDatabase});
  return !output.empty() && output.front() == "OK";
}

// Every caption in sight is whole: no button, check box or label is laid out smaller than
// its text needs (at any scale factor the layouts must make room).
void ExpectNothingClipped(QWidget* iWindow) {
  // Lets pending layout and resize events run first; the sizes read below would otherwise be those
  // from before the last change.
  QApplication::processEvents();
  for (QWidget* w : iWindow->findChildren<QWidget*>()) {
    const bool captioned = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w);
    // isVisibleTo leaves out what lies on the tabs not in front, whose pages are hidden. The
    // window() test leaves out the children of dialogs that belong to iWindow but are top-level
    // windows themselves.
    if (!captioned || !w->isVisibleTo(iWindow) || w->window() != iWindow) continue;
    const QSize need = w->minimumSizeHint();
    const QString what = w->metaObject()->className() + QStringLiteral(" ") +
                         (w->objectName().isEmpty() ? w->property("text").toString() : w->objectName());
    EXPECT_GE(w->width(), need.width()) << what.toStdString() << " in " << iWindow->objectName().toStdString();
    EXPECT_GE(w->height(), need.height()) << what.toStdString() << " in " << iWindow->objectName().toStdString();
  }
}

// The folder is the build's, or ZELQ_SCREENSHOTS when set (the run at 200 %).
void Screenshot(QWidget* iWidget, const QString& iName) {
  // Each screenshot is also a layout check, so a test that takes a picture of a tab has tested its
  // captions too.
  ExpectNothingClipped(iWidget);
  const QString folder = qEnvironmentVariableIsEmpty("ZELQ_SCREENSHOTS") ? QStringLiteral(ZELQ_SCREENSHOT_DIR)
                                                                         : qEnvironmentVariable("ZELQ_SCREENSHOTS");
  QDir().mkpath(folder);
  EXPECT_TRUE(iWidget->grab().save(folder + QStringLiteral("/") + iName + QStringLiteral(".png")))
      << iName.toStdString();
}

// Searches the whole tree below iParent, not just its direct children. A missing child is reported
// with EXPECT, which does not end the caller: it gets a null pointer, which Click, Type and Toggle
// turn into a failed assertion.
template <typename T>
T* Child(QObject* iParent, const char* iName) {
  T* child = iParent->findChild<T*>(QString::fromUtf8(iName));
  EXPECT_NE(child, nullptr) << iName;
  return child;
}

// A visible top-level window of that class and name (the windows of the server open
// without nested event loops, so the test keeps running while they are shown).
template <typename T>
T* WaitForWindow(const char* iName) {
  // found is set by the polling function and kept between polls. When several windows match in one
  // poll, the last one in the list of top-level widgets is returned.
  T* found = nullptr;
  const auto find = [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->objectName() == QString::fromUtf8(iName)) found = t;
    return found != nullptr;
  };
  // qWaitFor runs the event loop between polls, and that is what lets the awaited window open at
  // all. After kWait without a match the failure is recorded and null returned, so callers check
  // the pointer before using it.
  EXPECT_TRUE(QTest::qWaitFor(find, kWait)) << "no window " << iName;
  return found;
}

// Handles pending events first, so that a box about to be shown by one of them is not missed.
// qobject_cast also accepts derived classes: asking for QDialog finds a QMessageBox as well.
template <typename T>
bool AnyVisible() {
  QApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<T*>(w) && w->isVisible()) return true;
  return false;
}

// iName is the object name that ShowMessage ("message") or AskQuestion ("question") gives its box.
// A wrong text is recorded with EXPECT and the box still returned, so the test can answer it and
// does not leave a modal box in the way of the next steps.
QMessageBox* WaitForBox(const char* iName, const QString& iText) {
  QMessageBox* box = WaitForWindow<QMessageBox>(iName);
  if (box) {
    EXPECT_EQ(box->text(), iText);
  }
  return box;
}

// A mouse click on a disabled button would be ignored silently, so the button is checked to be
// enabled first. The assertions leave this helper but not the test that called it.
void Click(QAbstractButton* iButton) {
  ASSERT_NE(iButton, nullptr);
  ASSERT_TRUE(iButton->isEnabled()) << iButton->objectName().toStdString();
  QTest::mouseClick(iButton, Qt::LeftButton);
}

void Answer(QMessageBox* iBox, QMessageBox::StandardButton iButton) {
  ASSERT_NE(iBox, nullptr);
  // The box deletes itself when it closes, so the plain pointer may dangle after the click. The
  // QPointer turns null in that case, and the wait accepts either a deleted or a hidden box.
  QPointer<QMessageBox> box(iBox);
  Click(iBox->button(iButton));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !box || !box->isVisible(); }, kWait));
}

// Replaces the text as a person would: everything is selected and deleted before the new keys
// arrive. The explicit Delete matters for an empty iText, where no key would overwrite the
// selection.
void Type(QLineEdit* iField, const QString& iText) {
  ASSERT_NE(iField, nullptr);
  iField->setFocus();
  iField->selectAll();
  QTest::keyClick(iField, Qt::Key_Delete);
  QTest::keyClicks(iField, iText);
}

// The digits pass the validator of the field one by one, so a key that would leave the range is
// refused while the earlier digits stay. The closing Tab moves the focus on, which makes the spin
// box take over the typed text as its value.
void Type(QSpinBox* iField, int iValue) {
  ASSERT_NE(iField, nullptr);
  iField->setFocus();
  iField->selectAll();
  QTest::keyClicks(iField, QString::number(iValue));
  QTest::keyClick(iField, Qt::Key_Tab);
}

void Toggle(QCheckBox* iBox) {
  ASSERT_NE(iBox, nullptr);
  iBox->setFocus();
  QTest::keyClick(iBox, Qt::Key_Space);
}

// Sets the check state on the item itself, not by a click, and so does not depend on the list
// being scrolled to it. The text must match exactly one entry: an address this machine does not
// have fails here by name.
void Check(QListWidget* iList, const QString& iText, bool iChecked) {
  const auto items = iList->findItems(iText, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << iText.toStdString();
  items.first()->setCheckState(iChecked ? Qt::Checked : Qt::Unchecked);
}

QStringList Checked(QListWidget* iList) {
  QStringList r;
  for (int i = 0; i < iList->count(); ++i)
    if (iList->item(i)->checkState() == Qt::Checked) r << iList->item(i)->text();
  return r;
}

// Gives each test its own folder, server and start window. FWindow works on the server inside
// FGlobals, so the window is built after the globals and destroyed before them.
class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device rd;
    // The process number and a random number keep test programs that run side by side out of each
    // other's folders.
    FFolder = fs::temp_directory_path() / ("zelq-window-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(FFolder);
    FGlobals = std::make_unique<runtime::TServerGlobals>(
        std::vector<std::string>{"/CONTROLFILE=" + (FFolder / "Control.txt").string()});
    // Registered before the window exists, so that the parts are in the server's context by the
    // time a test starts the server or runs a database command from the window.
    commands::RegisterDatabaseParts(Server().Context());
    // The last argument false opens the window without starting the server;
    // TheStartSwitchStartsAtOnceAndShowsAFailedStart passes true.
    FWindow = std::make_unique<TWinStartForm>(Server(), Path("Default.txt"), false);
    FWindow->resize(FWindow->sizeHint());
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
  }

  void TearDown() override {
    // Dialogs and boxes left open by a failed test are closed first. Then a running job is awaited
    // with the event loop turning, because Busy() goes back to false in a queued call. After that
    // the window and finally the server can go.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != FWindow.get() && w->isVisible()) w->close();
    if (FWindow) (void)QTest::qWaitFor([&] { return !FWindow->Jobs().Busy(); }, kWait);
    FWindow.reset();
    QApplication::processEvents();
    FGlobals.reset();
    std::error_code ec;
    fs::remove_all(FFolder, ec);
  }

  QString Path(const std::string& iName) const { return QString::fromStdString((FFolder / iName).string()); }
  TMainServer& Server() { return *FGlobals->MainServer; }
  template <typename T>
  T* Field(const char* iName) {
    return Child<T>(FWindow.get(), iName);
  }
  void ShowTab(const QString& iTab) {
    auto* tabs = Field<QTabWidget>("tabs");
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == iTab) tabs->setCurrentIndex(i);
  }
  // Busy() turns false in the same queued call that runs the job's finish function. Once this wait
  // has ended, that function has therefore run too, and a box it opened can be looked for. The
  // wait also succeeds at once when no job was started.
  void WaitIdle() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FWindow->Jobs().Busy(); }, kWait));
  }

  // Loopback only, on a port the system picks.
  void ListenOnLoopback() {
    ShowTab(QStringLiteral("TCP/IP"));
    // Clears all address checks first, so that the loopback address is the single one left and
    // ServingPort finds exactly one binding.
    Click(Field<QPushButton>("tcpNone"));
    Check(Field<QListWidget>("tcpAddresses"), QStringLiteral("IPv4:127.0.0.1"), true);
    Type(Field<QSpinBox>("tcpPort"), 0);
  }

  void StartServer() {
    // The start runs as a job, so the click returns before the server listens. Active() is read
    // after the job has finished. A failed assertion ends this helper alone, and the test goes on.
    Click(Field<QPushButton>("startServer"));
    WaitIdle();
    ASSERT_TRUE(Server().Active());
  }

  // The port typed by ListenOnLoopback is 0, so the real one is known just from the open binding.
  // It has to be read again after each start, since the system may pick another.
  int ServingPort() {
    const auto bindings = Server().TCPServer().Bindings();
    EXPECT_EQ(bindings.size(), 1u);
    return bindings.empty() ? 0 : bindings.front().Port;
  }

  // Everything the tabs show, as text, for comparing two states of the window.
  std::string Controls() {
    std::ostringstream s;
    s << "Parallel=" << Field<QCheckBox>("parallel")->isChecked() << "\n";
    auto* directories = Field<QListWidget>("directories");
    for (int i = 0; i < directories->count(); ++i)
      s << "Directory=" << directories->item(i)->text().toStdString() << "\n";
    for (const char* l : {"tcp", "json"}) {
      // The controls of the two listeners have the same names but for the prefix, for example
      // tcpPort and jsonPort, so one loop body reads both tabs.
      const std::string n(l);
      s << n << "Enabled=" << Field<QCheckBox>((n + "Enabled").c_str())->isChecked() << "\n";
      s << n << "TLS=" << Field<QCheckBox>((n + "TLS").c_str())->isChecked() << "\n";
      s << n << "Port=" << Field<QSpinBox>((n + "Port").c_str())->value() << "\n";
      s << n << "IP=" << Checked(Field<QListWidget>((n + "Addresses").c_str())).join(',').toStdString() << "\n";
    }
    for (const char* n : {"autoDisconnect", "readTimeout", "maxRequestSize", "maxThreads", "maxConnections",
                          "maxBufferedRequests", "maxScriptMemory"})
      s << n << "=" << Field<QSpinBox>(n)->value() << "\n";
    for (const char* n : {"tlsKeyFile", "tlsCertFile", "tlsRootCertFile", "pamService", "logDirectory", "sysPassword",
                          "tlsPassword", "backupDirectory"})
      s << n << "=" << Field<QLineEdit>(n)->text().toStdString() << "\n";
    for (const char* n : {"logConnect", "logFile", "logRead", "logSystem", "logWrite"})
      s << n << "=" << Field<QCheckBox>(n)->isChecked() << "\n";
    return s.str();
  }

  fs::path FFolder;
  std::unique_ptr<runtime::TServerGlobals> FGlobals;
  std::unique_ptr<TWinStartForm> FWindow;
};

// Fills the tabs, saves them through "Custom File", checks the text written, then loads other
// settings and the saved file again. Two comparisons carry the test: Controls() before and after
// the round trip, and the bytes of the first file against those of a second save.
TEST_F(WindowTest, SettingsAreSavedAndLoadedAgainThroughTheControlFileTab) {
  const fs::path databases = FFolder / "db1";
  fs::create_directories(databases);
  Screenshot(FWindow.get(), QStringLiteral("main-directories"));

  // Directories: one added through the dialog; the same one in other letter case is not
  // added twice.
  Toggle(Field<QCheckBox>("parallel"));
  const QString directory = QString::fromStdString(databases.string());
  Click(Field<QPushButton>("addDirectory"));
  auto* dialog = WaitForWindow<QDialog>("WinDirectoryForm");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add"));
  Type(Child<QLineEdit>(dialog, "directory"), directory);
  Screenshot(dialog, QStringLiteral("directory"));
  QTest::keyClick(Child<QLineEdit>(dialog, "directory"), Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, kWait));
  // Upper case and a trailing slash still name the same directory, so the list has to keep its
  // single entry in the spelling it was first given.
  FWindow->AddDirectory(directory.toUpper() + QStringLiteral("/"));
  EXPECT_EQ(FWindow->Directories(), QStringList{directory});
  Type(Field<QLineEdit>("backupDirectory"), QStringLiteral("/srv/backups"));

  // Listeners.
  ListenOnLoopback();
  Type(Field<QSpinBox>("tcpPort"), 9123);
  Screenshot(FWindow.get(), QStringLiteral("main-tcp"));
  ShowTab(QStringLiteral("JSON"));
  Toggle(Field<QCheckBox>("jsonEnabled"));
  Type(Field<QSpinBox>("jsonPort"), 70000);  // the field keeps to its range
  // The validator accepts 7, 70, 700 and 7000; the fifth digit would make 70000, beyond the
  // largest port 65535, and is refused. So 7000 stays, not the upper limit.
  EXPECT_EQ(Field<QSpinBox>("jsonPort")->value(), 7000);
  Click(Field<QPushButton>("jsonAll"));
  // Security: the secrets are typed, never shown back.
  ShowTab(QStringLiteral("Security"));
  EXPECT_EQ(Field<QLineEdit>("sysPassword")->placeholderText(), QStringLiteral("unchanged"));
  Type(Field<QLineEdit>("sysPassword"), QStringLiteral("Geheim 1"));
  Type(Field<QLineEdit>("tlsPassword"), QStringLiteral("pass phrase"));
  Type(Field<QSpinBox>("autoDisconnect"), 30);
  Type(Field<QLineEdit>("tlsKeyFile"), QStringLiteral("/etc/zelq/key.pem"));
  Type(Field<QLineEdit>("tlsCertFile"), QStringLiteral("/etc/zelq/cert.pem"));
  Type(Field<QLineEdit>("pamService"), QStringLiteral("zelq"));
  Screenshot(FWindow.get(), QStringLiteral("main-security"));
  ShowTab(QStringLiteral("Limits"));
  Type(Field<QSpinBox>("readTimeout"), 90);
  Type(Field<QSpinBox>("maxThreads"), 8);
  Type(Field<QSpinBox>("maxConnections"), 500);
  Type(Field<QSpinBox>("maxScriptMemory"), 64);
  Screenshot(FWindow.get(), QStringLiteral("main-limits"));
  // Log.
  ShowTab(QStringLiteral("Log File"));
  Type(Field<QLineEdit>("logDirectory"), QString::fromStdString(FFolder.string()));
  Toggle(Field<QCheckBox>("logRead"));
  Toggle(Field<QCheckBox>("logSystem"));
  Screenshot(FWindow.get(), QStringLiteral("main-log"));

  ShowTab(QStringLiteral("About"));
  EXPECT_EQ(Field<QLabel>("aboutName")->text(), QStringLiteral("Calverin Server"));
  EXPECT_EQ(Field<QLabel>("aboutVersion")->text(), QStringLiteral("Version 3.9.1"));
  Screenshot(FWindow.get(), QStringLiteral("main-about"));

  // Saved through "Custom File".
  ShowTab(QStringLiteral("Control File"));
  Screenshot(FWindow.get(), QStringLiteral("main-controlfile"));
  const QString saved = Path("Saved.txt");
  // Takes the place of a file dialog, which the test could not operate. The lambda holds saved by
  // reference, so saved has to outlive the click; the flag tells whether the window asks for a
  // file to save or to load.
  FWindow->ChooseControlFile = [&](bool iSave) {
    EXPECT_TRUE(iSave);
    return saved;
  };
  Click(Field<QPushButton>("customSave"));
  const std::string text = ReadFile(saved.toStdString());
  struct stat st {};
  ASSERT_EQ(::stat(saved.toStdString().c_str(), &st), 0);
  // The file holds the password hash and the scrambled pass phrase, so its mode has to be owner
  // read and write, with nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // rfind with start position 0 can match just at the beginning, which makes it a "starts with"
  // test. The three bytes in front are the UTF-8 byte order mark.
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF"
                       "Parallel=False\r\nDirectory=" +
                           databases.string() + "\r\n",
                       0),
            0u)
      << text;
  // Several keys in one search string pin their order as well as their values: the lines must
  // follow each other directly. The leading CRLF keeps a key from matching as the tail of a longer
  // one.
  EXPECT_NE(text.find("\r\nTCPPort=9123\r\nTCPIP=IPv4:127.0.0.1\r\nJSONEnabled=True\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nJSONPort=7000\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nPassword=" + runtime::UserPasswordHash("Geheim 1", runtime::kSysUserNumber) + "\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nTLSPassword=" + runtime::ScrambleText("pass phrase") + "\r\n"), std::string::npos);
  // The secrets must not appear in clear anywhere in the file, whatever key they might stand
  // under.
  EXPECT_EQ(text.find("Geheim"), std::string::npos);
  EXPECT_EQ(text.find("pass phrase"), std::string::npos);
  EXPECT_NE(text.find("\r\nAutoDisconnect=30\r\nReadTimeout=90\r\nMaxRequestSize=256\r\nMaxThreads=8\r\n"
                      "MaxConnections=500\r\nMaxBufferedRequests=1024\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nMaxScriptMemory=64\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nBackupDirectory=/srv/backups\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nLogRead=True\r\nLogSystem=True\r\nLogWrite=False\r\nPAMService=zelq\r\n"),
            std::string::npos);
  // The typed secrets left their fields once stored.
  EXPECT_TRUE(Field<QLineEdit>("sysPassword")->text().isEmpty());
  EXPECT_TRUE(Field<QLineEdit>("tlsPassword")->text().isEmpty());
  EXPECT_EQ(Field<QLineEdit>("tlsPassword")->placeholderText(), QStringLiteral("unchanged"));

  // Loading it back after changing everything gives the same controls; saving those gives
  // the same bytes.
  const std::string before = Controls();
  FWindow->ReadControlFile(Path("none"));  // unreadable: said so, nothing changes
  auto* refused = WaitForBox("message", QStringLiteral("Cannot read the control file ") + Path("none") + ".");
  Answer(refused, QMessageBox::Ok);
  {
    std::ofstream big(FFolder / "Big.txt", std::ios::binary);
    // Seeks one byte past 16 MiB (16 x 1048576 + 1 = 16777217) and writes the line there. The part
    // skipped reads as zero bytes, so the test gets an oversized file without writing its content.
    big.seekp((16 << 20) + 1);
    big << "Parallel=True\r\n";
  }
  EXPECT_FALSE(FWindow->ReadControlFile(Path("Big.txt")));
  Answer(WaitForBox("message", QStringLiteral("Not a control file: ") + Path("Big.txt") + "."), QMessageBox::Ok);
  EXPECT_EQ(Controls(), before);
  WriteFile(FFolder / "Other.txt",
            "Parallel=True\r\nTCPPort=1\r\nJSONEnabled=False\r\nAutoDisconnect=99\r\nLogRead=False\r\n");
  ASSERT_TRUE(FWindow->ReadControlFile(Path("Other.txt")));
  // Makes sure the other file really changed the controls; otherwise the comparison after loading
  // the first file again would prove nothing.
  EXPECT_NE(Controls(), before);
  // Other.txt has no Directory line, and reading starts the list afresh, so the directory added
  // earlier must be gone.
  EXPECT_TRUE(FWindow->Directories().isEmpty());
  FWindow->ChooseControlFile = [&](bool iSave) {
    EXPECT_FALSE(iSave);
    return saved;
  };
  Click(Field<QPushButton>("customLoad"));
  EXPECT_EQ(Controls(), before);
  ASSERT_TRUE(FWindow->WriteControlFile(Path("Again.txt")));
  // The typed secrets are no longer in the fields at this point. Equal bytes show that the hash
  // and the scrambled pass phrase were carried through loading and saving without a change.
  EXPECT_EQ(ReadFile(FFolder / "Again.txt"), text);

  // The default file's buttons write and read the default file.
  Click(Field<QPushButton>("defaultSave"));
  EXPECT_EQ(ReadFile(FFolder / "Default.txt"), text);
  EXPECT_EQ(Field<QLineEdit>("defaultFile")->text(), Path("Default.txt"));
}

// A number outside the range ends at the nearer limit, while text that is no number gives the
// default. The window is not reset between rows, which tells a default from a value left over:
// Port=-4 leaves 0, and the next row, tcpport=abc, must show 8700. Those two rows also show that
// Port is another name for TCPPort and that letter case does not matter.
TEST_F(WindowTest, ReadingAControlFileKeepsTheFieldsWithinTheirRanges) {
  // Each row: the file, then what the fields show.
  struct TCase {
    std::string File;
    std::string Field;
    int Expected;
  };
  const std::vector<TCase> cases{
      {"TCPPort=70000", "tcpPort", 65535},
      {"Port=-4", "tcpPort", 0},
      {"tcpport=abc", "tcpPort", 8700},
      {"JSONPort=xyz", "jsonPort", 8701},
      {"AutoDisconnect=3", "autoDisconnect", 5},
      {"AutoDisconnect=abc", "autoDisconnect", 240},
      {"AutoDisconnect=10080", "autoDisconnect", 10080},
      {"AutoDisconnect=99999", "autoDisconnect", 10080},
      {"ReadTimeout=0", "readTimeout", 1},
      {"MaxRequestSize=", "maxRequestSize", 256},
      {"MaxThreads=0", "maxThreads", 1},
      {"MaxConnections=abc", "maxConnections", 10000},
      {"MaxBufferedRequests=99999999", "maxBufferedRequests", 1048576},
      {"MaxScriptMemory=0", "maxScriptMemory", 1},
      {"MaxScriptMemory=many", "maxScriptMemory", 256},
  };
  for (const auto& c : cases) {
    WriteFile(FFolder / "Case.txt", c.File + "\r\n");
    ASSERT_TRUE(FWindow->ReadControlFile(Path("Case.txt")));
    EXPECT_EQ(Field<QSpinBox>(c.Field.c_str())->value(), c.Expected) << c.File;
  }

  // Only what the file sets changes; the directory list and the address checks start empty;
  // an all-addresses flag decides every entry, also over single address lines.
  ShowTab(QStringLiteral("Log File"));
  Type(Field<QLineEdit>("logDirectory"), QStringLiteral("/kept"));
  // Checked beforehand to show that reading clears it: the file names other JSON addresses, so
  // this one must be unchecked afterwards.
  Check(Field<QListWidget>("jsonAddresses"), QStringLiteral("IPv4:127.0.0.1"), true);
  WriteFile(FFolder / "Case.txt",
            "\xEF\xBB\xBF"
            "Directory=/a\r\nDirectory=/A/\r\nDirectory=/b\r\nIP=ipv6:::1\r\nTCPAllIPv4=yes\r\n"
            "JSONIP=IPv6:::1\r\nJSONIP=IPv4:10.255.255.254\r\nLogFile=on\r\nnoequals\r\n");
  // Several rules meet in this file: /A/ repeats /a and is dropped, the line without an equals
  // sign is skipped, and yes and on count as true. TCPAllIPv4 overrides the single IPv6 line, so
  // no IPv6 address may stay checked on the TCP tab.
  ASSERT_TRUE(FWindow->ReadControlFile(Path("Case.txt")));
  EXPECT_EQ(FWindow->Directories(), (QStringList{"/a", "/b"}));
  EXPECT_EQ(Field<QLineEdit>("logDirectory")->text(), QStringLiteral("/kept"));
  EXPECT_TRUE(Field<QCheckBox>("logFile")->isChecked());
  for (const QString& ip : Checked(Field<QListWidget>("tcpAddresses")))
    EXPECT_TRUE(ip.startsWith("IPv4:")) << ip.toStdString();
  EXPECT_TRUE(Checked(Field<QListWidget>("tcpAddresses")).contains("IPv4:127.0.0.1"));
  // The file says ::1 and the list shows the address in full, so entries are matched by address
  // and not by spelling. The second JSONIP line names an address that the machine running the test
  // must not have; it leaves no trace.
  EXPECT_EQ(Checked(Field<QListWidget>("jsonAddresses")), QStringList{"IPv6:0:0:0:0:0:0:0:1"});
}

// Follows one list through each button. The expected contents build on each other, so a step added
// in between changes what all later lines must expect.
TEST_F(WindowTest, TheDirectoryButtonsEditTheList) {
  const QString a = QString::fromStdString((FFolder / "a").string());
  const QString b = QString::fromStdString((FFolder / "b").string());
  const QString c = QString::fromStdString((FFolder / "c").string());
  for (const auto& d : {"a", "b", "c"}) fs::create_directories(FFolder / d);
  auto* list = Field<QListWidget>("directories");
  // Opens the dialog by its button, checks the caption and the text offered, types a directory and
  // confirms with Return. The assertion inside leaves the lambda alone, not the test.
  const auto dialog = [&](const char* iButton, const QString& iCaption, const QString& iShown, const QString& iTyped) {
    Click(Field<QPushButton>(iButton));
    auto* d = WaitForWindow<QDialog>("WinDirectoryForm");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), iCaption);
    EXPECT_EQ(Child<QLineEdit>(d, "directory")->text(), iShown);
    Type(Child<QLineEdit>(d, "directory"), iTyped);
    QTest::keyClick(Child<QLineEdit>(d, "directory"), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d->isVisible(); }, kWait));
  };
  // Without a selected entry Edit, Copy, Delete, Up and Down do nothing.
  for (const char* button : {"editDirectory", "copyDirectory", "deleteDirectory", "upDirectory", "downDirectory"})
    Click(Field<QPushButton>(button));
  EXPECT_FALSE(AnyVisible<QDialog>());
  dialog("addDirectory", "Add", "", a);
  dialog("addDirectory", "Add", "", b);
  list->setCurrentRow(0);
  dialog("copyDirectory", "Copy", a, c);
  // The copy of a, changed to c in the dialog, goes to the end of the list and becomes the current
  // row. The Up click that follows therefore moves c, from row 2 to row 1.
  EXPECT_EQ(FWindow->Directories(), (QStringList{a, b, c}));
  Click(Field<QPushButton>("upDirectory"));
  EXPECT_EQ(FWindow->Directories(), (QStringList{a, c, b}));
  EXPECT_EQ(list->currentRow(), 1);
  Click(Field<QPushButton>("downDirectory"));
  Click(Field<QPushButton>("downDirectory"));  // already last
  // The first Down brings c back to row 2; the second finds it in the last row and must leave the
  // order alone.
  EXPECT_EQ(FWindow->Directories(), (QStringList{a, b, c}));
  // Editing into a listed directory selects that one and drops the edited entry.
  list->setCurrentRow(0);
  dialog("editDirectory", "Edit", a, c);
  EXPECT_EQ(FWindow->Directories(), (QStringList{b, c}));
  EXPECT_EQ(list->currentItem()->text(), c);
  Click(Field<QPushButton>("deleteDirectory"));
  EXPECT_EQ(FWindow->Directories(), QStringList{b});
  EXPECT_EQ(list->currentRow(), 0);
  // Both spellings name one directory, so the entry is not treated as a duplicate of itself and
  // dropped. Deleting a directory that is not listed has no effect.
  FWindow->EditDirectory(b, b.toUpper());  // the same directory: only its text changes
  FWindow->DeleteDirectory(QStringLiteral("/nowhere"));
  EXPECT_EQ(FWindow->Directories(), QStringList{b.toUpper()});

  // An address goes to the clipboard without its version.
  ShowTab(QStringLiteral("TCP/IP"));
  auto* addresses = Field<QListWidget>("tcpAddresses");
  addresses->setCurrentItem(addresses->findItems(QStringLiteral("IPv4:127.0.0.1"), Qt::MatchExactly).first());
  Click(Field<QPushButton>("tcpCopy"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("127.0.0.1"));
}

TEST_F(WindowTest, StoredSecretsStayUntilReplacedOrCleared) {
  // A file of an older server: Sys's password scrambled, the pass phrase in clear.
  WriteFile(FFolder / "Old.txt", "Password=" + runtime::ScrambleText("old one") + "\r\nTLSPassword=phrase\r\n");
  ASSERT_TRUE(FWindow->ReadControlFile(Path("Old.txt")));
  ShowTab(QStringLiteral("Security"));
  EXPECT_TRUE(Field<QLineEdit>("sysPassword")->text().isEmpty());
  EXPECT_TRUE(Field<QLineEdit>("tlsPassword")->text().isEmpty());
  EXPECT_EQ(Field<QLineEdit>("tlsPassword")->placeholderText(), QStringLiteral("unchanged"));
  ASSERT_TRUE(FWindow->WriteControlFile(Path("New.txt")));
  std::string text = ReadFile(FFolder / "New.txt");
  // The scrambled password of the older file comes out as the hash, and the clear pass phrase
  // comes out scrambled. Saving thus brings both into the present form without the secrets being
  // typed again.
  EXPECT_NE(text.find("\r\nPassword=" + runtime::UserPasswordHash("old one", runtime::kSysUserNumber) + "\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nTLSPassword=" + runtime::ScrambleText("phrase") + "\r\n"), std::string::npos);
  // A file without the two keys leaves them as they were.
  WriteFile(FFolder / "Other.txt", "AutoDisconnect=60\r\n");
  ASSERT_TRUE(FWindow->ReadControlFile(Path("Other.txt")));
  ASSERT_TRUE(FWindow->WriteControlFile(Path("New.txt")));
  // The expected text is the earlier file with one value exchanged; 18 is the length of
  // "AutoDisconnect=240". Comparing the whole text shows that nothing else changed, the two
  // secrets included.
  EXPECT_EQ(ReadFile(FFolder / "New.txt"),
            std::string(text).replace(text.find("AutoDisconnect=240"), 18, "AutoDisconnect=60"));
  // Clear removes the pass phrase.
  Click(Field<QPushButton>("clearTLSPassword"));
  EXPECT_EQ(Field<QLineEdit>("tlsPassword")->placeholderText(), QStringLiteral("none"));
  EXPECT_FALSE(Field<QPushButton>("clearTLSPassword")->isEnabled());
  ASSERT_TRUE(FWindow->WriteControlFile(Path("New.txt")));
  text = ReadFile(FFolder / "New.txt");
  // The key is still written, with an empty value. That differs from a file without the key, which
  // would leave a pass phrase already held by the window as it was.
  EXPECT_NE(text.find("\r\nTLSPassword=\r\n"), std::string::npos) << text;
  // A file that cannot be written is said so.
  EXPECT_FALSE(FWindow->WriteControlFile(Path("no/such/folder/Control.txt")));
  Answer(WaitForWindow<QMessageBox>("message"), QMessageBox::Ok);
}

TEST_F(WindowTest, WindowPositionsAreKeptInTheIniFile) {
  QWidget first;
  first.resize(420, 260);
  first.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
  // Saving and loading each use an object of their own, so the values have to travel through the
  // settings and cannot just be remembered by the object. The shared section name connects the two
  // windows.
  TRegistryIni(QStringLiteral("Form/Probe")).SaveForm(first);
  QWidget second;
  second.resize(300, 200);
  TRegistryIni(QStringLiteral("Form/Probe")).LoadForm(second);
  EXPECT_TRUE(second.windowState().testFlag(Qt::WindowMaximized));
  EXPECT_EQ(second.size(), QSize(300, 200));  // its normal size stays the window's own
  // Nothing saved under a name: nothing changes.
  QWidget third;
  third.resize(333, 222);
  TRegistryIni(QStringLiteral("Form/Never")).LoadForm(third);
  EXPECT_FALSE(third.windowState().testFlag(Qt::WindowMaximized));
  EXPECT_EQ(third.size(), QSize(333, 222));
  EXPECT_TRUE(TRegistryIni::FileName().endsWith(QStringLiteral("/CalverinServer.ini")));
}

// Goes through two starts with one typed password. It checks the log-on from outside after each
// change of state, so the buttons of the window and the behaviour of the server are tested against
// each other.
TEST_F(WindowTest, StartsServesAndStopsWithTheTypedPassword) {
  // A database listed on the Directories tab is loaded by the start.
  fs::create_directories(FFolder / "main" / "Files");
  WriteFile(FFolder / "main" / "Control.txt", "Database=Main\r\nOffsetMonth=1\r\nVersion=11\r\n");
  FWindow->AddDirectory(QString::fromStdString((FFolder / "main").string()));
  ListenOnLoopback();
  ShowTab(QStringLiteral("Security"));
  Type(Field<QLineEdit>("sysPassword"), QStringLiteral(" window-secret "));  // kept trimmed, as log-ons are
  StartServer();
  // While the server runs, the settings of the listeners are locked and Start gives way to Stop,
  // but saving the settings to a file remains possible.
  EXPECT_FALSE(Field<QPushButton>("startServer")->isEnabled());
  EXPECT_TRUE(Field<QPushButton>("stopServer")->isEnabled());
  EXPECT_FALSE(Field<QSpinBox>("tcpPort")->isEnabled());
  EXPECT_TRUE(Field<QPushButton>("customSave")->isEnabled());
  Screenshot(FWindow.get(), QStringLiteral("main-serving"));

  int port = ServingPort();
  // The default password must fail as well as the typed one succeed; a server that accepted any
  // password would otherwise pass.
  EXPECT_FALSE(SysLogOn(port, runtime::kDefaultSysPassword, "Main"));
  EXPECT_TRUE(SysLogOn(port, "window-secret", "Main"));

  // Closing while serving asks; No keeps the window.
  FWindow->close();
  Answer(WaitForBox("question", QStringLiteral("The server is running. Exit anyway?")), QMessageBox::No);
  EXPECT_TRUE(FWindow->isVisible());

  Click(Field<QPushButton>("stopServer"));
  QMessageBox* stop =
      WaitForBox("question", QStringLiteral("Stop the server?\nMake sure that all databases are saved."));
  Screenshot(stop, QStringLiteral("question-stop"));
  Answer(stop, QMessageBox::Yes);
  WaitIdle();
  EXPECT_FALSE(Server().Active());
  EXPECT_TRUE(Field<QPushButton>("startServer")->isEnabled());
  EXPECT_TRUE(Field<QSpinBox>("tcpPort")->isEnabled());
  // Nothing listens on the port any more, so the connection itself fails and SysLogOn returns
  // false.
  EXPECT_FALSE(SysLogOn(port, "window-secret", "Main"));

  // The stored hash stays when the field is left empty: a second start takes it again.
  StartServer();
  // Port 0 is still set, so the second start may have been given a different port from the first.
  port = ServingPort();
  EXPECT_TRUE(SysLogOn(port, "window-secret", "Main"));
  // The end of the desktop session closes without asking.
  FWindow->EndSession();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !FWindow->isVisible(); }, kWait));
  // EndSession closed the window while the server was still serving, so the test has to stop it
  // before TearDown destroys the globals.
  Server().Stop();
}

TEST_F(WindowTest, TheDesktopsQuitRequestClosesWithoutTheQuestion) {
  ListenOnLoopback();
  StartServer();
  // Posted to the application object the way Qt reports a quit request from the desktop. The event
  // is handled once the wait below runs the event loop.
  QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !FWindow->isVisible(); }, kWait));
  // Looked for after the window has gone: a question about the running server would still be on
  // screen here.
  EXPECT_FALSE(AnyVisible<QMessageBox>());
  Server().Stop();
}

TEST_F(WindowTest, AFailedStartShowsItsRecord) {
  ShowTab(QStringLiteral("TCP/IP"));
  // TCP is on by default, so this toggle switches it off and leaves no listener enabled, the
  // simplest way to make a start fail for certain.
  Toggle(Field<QCheckBox>("tcpEnabled"));  // and JSON is off by default
  Click(Field<QPushButton>("startServer"));
  QMessageBox* box = WaitForWindow<QMessageBox>("message");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().contains(QStringLiteral("Error: No server enabled"))) << box->text().toStdString();
  Screenshot(box, QStringLiteral("message-start-failed"));
  Answer(box, QMessageBox::Ok);
  EXPECT_FALSE(Server().Active());
  EXPECT_TRUE(Field<QPushButton>("startServer")->isEnabled());
  EXPECT_FALSE(Field<QPushButton>("databases")->isEnabled());
  // The button is disabled while the server is stopped, so the method is called directly to reach
  // its own check.
  FWindow->ShowDatabases();
  Answer(WaitForBox("message", QStringLiteral("The server is not running.")), QMessageBox::Ok);
}

TEST_F(WindowTest, TheStartSwitchStartsAtOnceAndShowsAFailedStart) {
  // Switched off on the server itself before the window is built, because this window starts the
  // server without waiting for a click.
  Server().TCPServer().SetEnabled(false);
  // The new window is built before the assignment destroys the one from SetUp, so for a moment
  // both exist on the same server.
  FWindow = std::make_unique<TWinStartForm>(Server(), Path("Default.txt"), true);
  FWindow->show();
  QMessageBox* box = WaitForWindow<QMessageBox>("message");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().startsWith(QStringLiteral("[Input]\n  Start Server\n[Output]\n  Error: No server enabled")))
      << box->text().toStdString();
  Answer(box, QMessageBox::Ok);
  EXPECT_FALSE(Server().Active());
}

TEST_F(WindowTest, TheWindowStaysResponsiveAndShowsTheJobThatRuns) {
  std::promise<void> release;
  // Run takes a std::function, which needs a callable that can be copied; a shared_future can be,
  // a plain future cannot. Should the test end early, destroying the promise makes the future
  // ready, so the worker does not wait for ever.
  std::shared_future<void> released = release.get_future().share();
  ASSERT_TRUE(FWindow->Jobs().Run(FWindow.get(), jkStartServer, [released] {
    released.wait();
    // An empty finish function is allowed: Finished tests it before the call and then just clears
    // the busy state.
    return TJobFinish{};
  }));
  // While the job runs the window paints, switches tabs, and refuses a second job.
  ShowTab(QStringLiteral("Security"));
  // Gives the event loop 50 ms with the job still blocked, so the checks below see the window as
  // it is during a job and not at its start.
  QTest::qWait(50);
  EXPECT_EQ(Field<QTabWidget>("tabs")->tabText(Field<QTabWidget>("tabs")->currentIndex()), QStringLiteral("Security"));
  EXPECT_FALSE(Field<QPushButton>("startServer")->isEnabled());
  EXPECT_FALSE(Field<QLineEdit>("sysPassword")->isEnabled());
  const QList<QLabel*> labels = FWindow->findChildren<QLabel*>();
  // The label shows JobCaption(jkStartServer) followed by an ellipsis character. Any label will
  // do, so the test does not depend on where the text stands.
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                          [](QLabel* l) { return l->text() == QStringLiteral("Starting the server\u2026"); }));
  Screenshot(FWindow.get(), QStringLiteral("main-busy"));
  // Run returns false as long as FBusy is set and does not queue the work, so this second function
  // is never called.
  EXPECT_FALSE(FWindow->Jobs().Run(FWindow.get(), jkReadDatabases, [] { return TJobFinish{}; }));
  // Closing meanwhile waits for the job.
  FWindow->close();
  // close() was held back because of the job. Once the job is released, the window must close by
  // itself: the test does not call close() again.
  EXPECT_TRUE(FWindow->isVisible());
  release.set_value();
  WaitIdle();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !FWindow->isVisible(); }, kWait));
}

// Takes one database through its whole life in the window. Two things are tracked side by side:
// the databases loaded in the server, seen as rows, and the directory list of the start window,
// which changes just when a question is answered with Yes.
TEST_F(WindowTest, ActiveDatabasesCreatesSavesUnloadsLoadsAndReloads) {
  ListenOnLoopback();
  StartServer();
  Click(Field<QPushButton>("databases"));
  auto* databases = WaitForWindow<TWinDatabasesForm>("WinDatabasesForm");
  ASSERT_NE(databases, nullptr);
  WaitIdle();
  EXPECT_EQ(databases->RowCount(), 0);
  // With no database, the buttons that need a row do nothing.
  for (const char* b : {"save", "reload", "unload"}) Click(Child<QPushButton>(databases, b));
  QTest::qWait(50);
  // Had one of the three clicks opened a question, that box would now be the active modal widget
  // instead of the databases window.
  EXPECT_EQ(QApplication::activeModalWidget(), databases);

  // Create: a directory that does not exist is the command's error and keeps the dialog.
  const fs::path plan = FFolder / "plan";
  Click(Child<QPushButton>(databases, "create"));
  auto* create = WaitForWindow<QDialog>("WinCreateDatabaseForm");
  ASSERT_NE(create, nullptr);
  Type(Child<QLineEdit>(create, "name"), QStringLiteral("Plan"));
  Type(Child<QLineEdit>(create, "directory"), QString::fromStdString(plan.string()));
  Type(Child<QSpinBox>(create, "offsetMonth"), 4);
  Screenshot(create, QStringLiteral("create-database"));
  QTest::keyClick(Child<QLineEdit>(create, "name"), Qt::Key_Return);
  QMessageBox* error = WaitForWindow<QMessageBox>("message");
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->text().startsWith(QStringLiteral("Error: Directory not found."))) << error->text().toStdString();
  Answer(error, QMessageBox::Ok);
  // The dialog keeps what was typed after an error, so the second attempt needs no new input, just
  // the directory created in between and another Return.
  EXPECT_TRUE(create->isVisible());
  fs::create_directories(plan);
  QTest::keyClick(Child<QLineEdit>(create, "name"), Qt::Key_Return);
  Answer(WaitForBox("question", QStringLiteral("Database created. Add to directories?")), QMessageBox::Yes);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !create->isVisible(); }, kWait));
  ASSERT_TRUE(QTest::qWaitFor([&] { return databases->RowCount() == 1; }, kWait));
  WaitIdle();
  EXPECT_EQ(databases->Cell(0, 0), QStringLiteral("Plan"));
  EXPECT_EQ(databases->Cell(0, 1), QString::fromStdString(plan.string()));
  // Compares the year alone, the first four characters of a date such as 2031-05-06, so the test
  // need not know the exact time at which the database was saved.
  EXPECT_TRUE(databases->Cell(0, 2).startsWith(QDate::currentDate().toString(Qt::ISODate).left(4)))
      << databases->Cell(0, 2).toStdString();
  // FindDirectory gives the index in the list, so 0 is a hit and -1 means not listed.
  EXPECT_GE(FWindow->FindDirectory(QString::fromStdString(plan.string())), 0);
  Screenshot(databases, QStringLiteral("active-databases"));

  // The new database answers over TCP.
  const int port = ServingPort();
  EXPECT_TRUE(SysLogOn(port, runtime::kDefaultSysPassword, "Plan"));

  // Save.
  fs::remove(plan / "Control.txt");
  Click(Child<QPushButton>(databases, "save"));
  Answer(WaitForBox("question", QStringLiteral("Save database \"Plan\"?")), QMessageBox::Yes);
  WaitIdle();
  EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(plan / "Control.txt"); }, kWait));
  EXPECT_NE(ReadFile(plan / "Control.txt").find("OffsetMonth=4"), std::string::npos);

  // Unload: Cancel runs nothing; No unloads without saving and asks about the directory list.
  Click(Child<QPushButton>(databases, "unload"));
  QMessageBox* unload = WaitForBox("question", QStringLiteral("Save database \"Plan\" before unload?"));
  Screenshot(unload, QStringLiteral("question-unload"));
  Answer(unload, QMessageBox::Cancel);
  // A job wrongly started by Cancel would need a moment to begin. This wait gives it that chance
  // and WaitIdle lets it end, so that the count below would show its effect.
  QTest::qWait(50);
  WaitIdle();
  EXPECT_EQ(Server().Context().Databases().Databases().size(), 1u);
  Click(Child<QPushButton>(databases, "unload"));
  Answer(WaitForBox("question", QStringLiteral("Save database \"Plan\" before unload?")), QMessageBox::No);
  Answer(WaitForBox("question", QStringLiteral("Database \"Plan\" unloaded. Delete from directories?")),
         QMessageBox::Yes);
  ASSERT_TRUE(QTest::qWaitFor([&] { return databases->RowCount() == 0; }, kWait));
  EXPECT_EQ(FWindow->FindDirectory(QString::fromStdString(plan.string())), -1);
  // Asks the server itself besides the rows, since an empty table alone would not prove that the
  // database was unloaded.
  EXPECT_TRUE(Server().Context().Databases().Databases().empty());

  // Load: an empty directory field and a missing folder are refused by the dialog.
  WaitIdle();
  Click(Child<QPushButton>(databases, "load"));
  auto* load = WaitForWindow<QDialog>("WinDirectoryForm");
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->windowTitle(), QStringLiteral("Load"));
  // The dialog stays open through both refusals, so the same load pointer serves for the empty
  // field, the missing folder and finally the right directory.
  QTest::keyClick(Child<QLineEdit>(load, "directory"), Qt::Key_Return);
  Answer(WaitForBox("message", QStringLiteral("Directory empty.")), QMessageBox::Ok);
  Type(Child<QLineEdit>(load, "directory"), QString::fromStdString((FFolder / "missing").string()));
  QTest::keyClick(Child<QLineEdit>(load, "directory"), Qt::Key_Return);
  Answer(WaitForBox("message", QStringLiteral("Directory not found.")), QMessageBox::Ok);
  Type(Child<QLineEdit>(load, "directory"), QString::fromStdString(plan.string()));
  QTest::keyClick(Child<QLineEdit>(load, "directory"), Qt::Key_Return);
  Answer(WaitForBox("question", QStringLiteral("Database loaded. Add to directories?")), QMessageBox::No);
  ASSERT_TRUE(QTest::qWaitFor([&] { return databases->RowCount() == 1; }, kWait));
  // The question was answered with No, so the database is loaded while its directory is not
  // listed. The unload that follows depends on this state.
  EXPECT_EQ(FWindow->FindDirectory(QString::fromStdString(plan.string())), -1);
  EXPECT_TRUE(SysLogOn(port, runtime::kDefaultSysPassword, "Plan"));

  // Unloading what the directory list does not hold asks only the first question (Yes saves);
  // loading a directory that the list holds asks none.
  WaitIdle();
  Click(Child<QPushButton>(databases, "unload"));
  Answer(WaitForBox("question", QStringLiteral("Save database \"Plan\" before unload?")), QMessageBox::Yes);
  ASSERT_TRUE(QTest::qWaitFor([&] { return databases->RowCount() == 0; }, kWait));
  WaitIdle();
  // The directory is not in the list, so there is nothing to offer for deletion and no second
  // question may be open.
  EXPECT_FALSE(AnyVisible<QMessageBox>());
  // Listed by hand this time, so that loading the same directory has no reason to ask whether to
  // add it.
  FWindow->AddDirectory(QString::fromStdString(plan.string()));
  Click(Child<QPushButton>(databases, "load"));
  load = WaitForWindow<QDialog>("WinDirectoryForm");
  ASSERT_NE(load, nullptr);
  Type(Child<QLineEdit>(load, "directory"), QString::fromStdString(plan.string()));
  QTest::keyClick(Child<QLineEdit>(load, "directory"), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return databases->RowCount() == 1; }, kWait));
  WaitIdle();
  EXPECT_FALSE(AnyVisible<QMessageBox>());

  // Reload keeps it listed; F5 refreshes.
  WaitIdle();
  Click(Child<QPushButton>(databases, "reload"));
  Answer(WaitForBox("question", QStringLiteral("Reload database \"Plan\"?")), QMessageBox::Yes);
  WaitIdle();
  databases->activateWindow();
  // Qt triggers a window's shortcuts while that window is active, so the activation has to be
  // complete before F5 is sent.
  ASSERT_TRUE(QTest::qWaitForWindowActive(databases));
  // Created after the reload has finished, so its count starts at 0 and the one signal awaited
  // belongs to F5.
  QSignalSpy shown(databases, &TWinDatabasesForm::Shown);
  QTest::keyClick(databases, Qt::Key_F5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, kWait));
  EXPECT_EQ(databases->RowCount(), 1);
  EXPECT_EQ(databases->Cell(0, 0), QStringLiteral("Plan"));

  // Escape closes the window, which keeps its size for the next time.
  databases->resize(700, 330);
  // The window is deleted when it closes, so databases must not be used after Escape. The QPointer
  // turns null at that moment and is what the wait looks at.
  QPointer<TWinDatabasesForm> closing(databases);
  QTest::keyClick(databases, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !closing; }, kWait));
  QSettings ini(TRegistryIni::FileName(), QSettings::IniFormat);
  // Read back through a separate QSettings object with the full key, which checks the names in the
  // file as well as the value.
  EXPECT_EQ(ini.value(QStringLiteral("Form/WinDatabasesForm/Form/Width")).toInt(), 700);
  EXPECT_EQ(ini.value(QStringLiteral("Form/WinDatabasesForm/Form/Maximized")).toBool(), false);
  Click(Field<QPushButton>("databases"));
  auto* again = WaitForWindow<TWinDatabasesForm>("WinDatabasesForm");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width(), 700);
  EXPECT_EQ(again->height(), 330);
  again->close();
  Server().Stop();
}

#ifdef ZELQ_SERVER_PATH
// ZelqServer itself, as the operating system starts it.
class ServerProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device rd;
    FFolder = fs::temp_directory_path() / ("zelq-window-program-" + std::to_string(rd()));
    fs::create_directories(FFolder / "main" / "Files");
    WriteFile(FFolder / "main" / "Control.txt", "Database=Main\r\nOffsetMonth=1\r\nVersion=11\r\n");
    // Chosen before the control file is written, since the program learns its port from that file
    // and the test has no other way to ask for it.
    FPort = FreePort();
    WriteFile(FFolder / "Control.txt", "TCPPort=" + std::to_string(FPort) + "\r\nTCPIP=IPv4:127.0.0.1\r\nDirectory=" +
                                           (FFolder / "main").string() + "\r\n");
  }
  void TearDown() override {
    // Stop sets FPid to -1, so this cleans up after a test that ended before Stop. The check is
    // vital: kill with -1 would signal each process the user may signal. waitpid then collects the
    // killed child.
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(FFolder, ec);
  }

  // The zeroed address asks for port 0, so bind lets the system choose a port and getsockname
  // tells which one. The socket is closed again so that the server can bind the number.
  static int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
  }

  // iDesktop: the child may show a window (offscreen); otherwise it has no desktop at all.
  void Run(std::vector<std::string> iArguments, bool iDesktop = true) {
    // The path goes first because argv[0] is both the program to execute and its name. The control
    // file is added to whatever switches a test passes.
    iArguments.insert(iArguments.begin(), ZELQ_SERVER_PATH);
    iArguments.push_back("/CONTROLFILE=" + (FFolder / "Control.txt").string());
    FPid = ::fork();
    ASSERT_GE(FPid, 0);
    if (FPid == 0) {
      // Output and errors of the child go to console.txt, which the tests add to a failure message
      // and search for the notice about the window.
      const int fd = ::open((FFolder / "console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      // The display variables of the session are removed in both cases, so the result does not
      // depend on where the tests run. The offscreen platform lets Qt open windows without a
      // display.
      if (iDesktop)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      else
        ::unsetenv("QT_QPA_PLATFORM");
      ::setenv("XDG_CONFIG_HOME", FFolder.c_str(), 1);
      ::setenv("XDG_DATA_HOME", FFolder.c_str(), 1);
      std::vector<char*> argv;
      // The pointers lead into the strings of iArguments, which must not change until execv; the
      // null pointer at the end is required by it. When execv fails, _exit ends the child without
      // running the parent's tests or cleanup a second time.
      for (auto& a : iArguments) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }

  bool WaitServing() {
    // Tries a complete log-on again and again, up to 60 seconds (3 x 20000 ms). Attempts before
    // the server listens fail to connect and count as not yet.
    return QTest::qWaitFor([&] { return SysLogOn(FPort, runtime::kDefaultSysPassword, "Main"); }, kWait * 3);
  }
  // The link shows the program that the process runs now. When the started program replaces itself
  // by another, the process number stays and this name changes.
  std::string Program() { return fs::read_symlink("/proc/" + std::to_string(FPid) + "/exe").filename().string(); }
  // The maps file lists the libraries loaded into the running process, so it shows what was really
  // loaded. Like Program, it has to be called before Stop, while the process exists.
  bool LoadsQt() { return ReadFile("/proc/" + std::to_string(FPid) + "/maps").find("libQt6") != std::string::npos; }
  int Stop() {
    ::kill(FPid, SIGTERM);
    int status = 0;
    // WNOHANG makes waitpid return at once, so the wait can keep polling up to its limit instead
    // of blocking on a program that does not end.
    const bool ended = QTest::qWaitFor([&] { return ::waitpid(FPid, &status, WNOHANG) == FPid; }, kWait * 3);
    FPid = -1;
    if (!ended) return -1;
    // A normal end gives the exit code; an end by signal gives 128 plus its number, so SIGKILL (9)
    // would be 137. The tests expect 0: the program must handle SIGTERM and leave in order.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  fs::path FFolder;
  int FPort = 0;
  pid_t FPid = -1;
};

TEST_F(ServerProgramTest, ServesWindowlessWithoutQt) {
  Run({"/PROCESS"});
  ASSERT_TRUE(WaitServing()) << ReadFile(FFolder / "console.txt");
  EXPECT_EQ(Program(), "ZelqServer");
  EXPECT_FALSE(LoadsQt());
  EXPECT_EQ(Stop(), 0);
}

TEST_F(ServerProgramTest, WithoutAModeOrADesktopServesWindowless) {
  Run({}, false);
  ASSERT_TRUE(WaitServing()) << ReadFile(FFolder / "console.txt");
  EXPECT_EQ(Program(), "ZelqServer");
  EXPECT_FALSE(LoadsQt());
  EXPECT_EQ(Stop(), 0);
  // Searched after the program has ended, when its output is complete.
  EXPECT_NE(ReadFile(FFolder / "console.txt").find("No window can be shown"), std::string::npos);
}

TEST_F(ServerProgramTest, WithoutAModeOpensTheWindowWhichStartsAtOnceAndStopsOnSigterm) {
  Run({"-start"});
  ASSERT_TRUE(WaitServing()) << ReadFile(FFolder / "console.txt");
  // FPid is still the process that was forked, yet it now runs the window program: the first
  // program handed over within the same process, so signals sent to FPid reach the window.
  EXPECT_EQ(Program(), "ZelqServerWindow");
  EXPECT_TRUE(LoadsQt());
  EXPECT_EQ(Stop(), 0) << ReadFile(FFolder / "console.txt");
}

#endif  // ZELQ_SERVER_PATH

// Both searches return the index of the match or -1. Addresses need the right version in front,
// while spaces, letter case and the short form ::1 do not matter. Directories match regardless of
// letter case, slash direction and a trailing separator, but as a whole: /srv does not match
// /srv/Plan.
TEST(ControlFileForm, FindsAddressesAndDirectoriesAsTheServerComparesThem) {
  runtime::TIPArray ips{runtime::MakeIP(runtime::ivIPv4, "127.0.0.1"),
                        runtime::MakeIP(runtime::ivIPv6, "0:0:0:0:0:0:0:1")};
  EXPECT_EQ(FindIPText(ips, "IPv4:127.0.0.1"), 0);
  EXPECT_EQ(FindIPText(ips, " ipv6:::1 "), 1);
  EXPECT_EQ(FindIPText(ips, "IPv4:::1"), -1);
  EXPECT_EQ(FindIPText(ips, "127.0.0.1"), -1);
  EXPECT_EQ(FindIPText(ips, "IPv4:127.0.0.2"), -1);
  const std::vector<std::string> directories{"/srv/Plan", "C:\\Data\\Sales\\"};
  EXPECT_EQ(FindDirectory(directories, "/SRV/plan/"), 0);
  EXPECT_EQ(FindDirectory(directories, " c:/data/sales"), 1);
  EXPECT_EQ(FindDirectory(directories, "/srv"), -1);
}

}  // namespace
}  // namespace zelq::window
