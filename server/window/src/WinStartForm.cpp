/*
 * Shows the server's main window: tabs for the control file's settings and buttons that start and
 * stop the server or open its database window. Settings travel from the fields through a
 * TControlFileForm into FShadow, a second TMainServer that also holds the secrets and the settings
 * without a field, and from there as control-file text to FServer or to a file. FServer receives
 * them just before a start, so loading a file changes the fields and FShadow alone. Starting and
 * stopping run as jobs on FJobs, and EnableDisable sets the controls by whether a job runs and
 * whether the server is active. Closing waits for a running job and asks first while the server is
 * active.
 */
#include "zelq/window/WinStartForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdint>

#include "BrowseField.h"
#include "BusyIndicator.h"
#include "ControlFileForm.h"
#include "WindowMessages.h"
#include "zelq/base/Files.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/runtime/ServerGlobals.h"
#include "zelq/window/WinDatabasesForm.h"
#include "zelq/window/WinDirectoryForm.h"
#include "zelq/window/WindowJobs.h"

namespace zelq::window {

using runtime::TMainServer;

namespace {

// Placeholder for a secret that is stored but not shown; an empty field then means that it is
// kept.
constexpr const char* kUnchanged = "unchanged";
// 16 << 20 is 16,777,216 bytes, or 16 MiB. The test uses a greater-than sign, so a file of exactly
// that size is still read.
constexpr std::int64_t kMaxControlFileBytes = 16 << 20;
// Starts with a blank because ChooseTLSFile puts a word in front, giving for example "KeyFile
// (*.cer ...)".
constexpr const char* kTLSFilter = " (*.cer *.cert *.crt *.csr *.key *.pem *.pub);;All Files (*)";
constexpr const char* kControlFileFilter = "Control File (*.txt);;All Files (*)";

// This pair converts between Qt's text and the server's UTF-8 strings; the argument's type picks
// the direction.
QString Text(const std::string& iText) { return QString::fromStdString(iText); }
std::string Text(const QString& iText) { return iText.toStdString(); }

QPushButton* MakeButton(const QString& iCaption, const QString& iName, QWidget* iParent) {
  auto* b = new QPushButton(iCaption, iParent);
  b->setObjectName(iName);
  b->setAutoDefault(false);
  return b;
}

QSpinBox* MakeNumberField(const QString& iName, TFieldRange iRange, QWidget* iParent) {
  auto* s = new QSpinBox(iParent);
  s->setObjectName(iName);
  s->setRange(iRange.Min, iRange.Max);
  // As wide as its largest value, not as the window.
  s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return s;
}

QCheckBox* MakeCheckBox(const QString& iCaption, const QString& iName, QWidget* iParent) {
  auto* c = new QCheckBox(iCaption, iParent);
  c->setObjectName(iName);
  return c;
}

// A column of buttons beside a list.
QVBoxLayout* ButtonColumn(const std::vector<QPushButton*>& iButtons) {
  auto* column = new QVBoxLayout;
  for (QPushButton* b : iButtons) column->addWidget(b);
  column->addStretch();
  return column;
}

}  // namespace

// Builds the window in an order that matters. FJobs exists before the busy indicator that uses it,
// the tabs create the fields and fill FSettingControls, and only then can ShowSettings and
// EnableDisable touch them. iServer is kept by reference and has to outlive the window.
TWinStartForm::TWinStartForm(TMainServer& iServer, QString iDefaultControlFile, bool iStartServer, QWidget* iParent)
    : QMainWindow(iParent),
      FServer(iServer),
      FShadow(std::make_unique<TMainServer>()),
      FJobs(new TWindowJobs(this)),
      FDefaultControlFile(std::move(iDefaultControlFile)) {
  setObjectName(QStringLiteral("WinStartForm"));
  // Held as a replaceable function, so that another way of choosing the file can stand in for the
  // dialog. It returns an empty text when nothing was chosen.
  ChooseControlFile = [this](bool iSave) { return DefaultChooseControlFile(iSave); };

  FTabs = new QTabWidget(this);
  FTabs->setObjectName(QStringLiteral("tabs"));
  FTabs->addTab(MakeDirectoriesTab(), QStringLiteral("Directories"));
  FTabs->addTab(MakeListenerTab(FTCP, QStringLiteral("tcp")), QStringLiteral("TCP/IP"));
  FTabs->addTab(MakeListenerTab(FJSON, QStringLiteral("json")), QStringLiteral("JSON"));
  FTabs->addTab(MakeSecurityTab(), QStringLiteral("Security"));
  FTabs->addTab(MakeLimitsTab(), QStringLiteral("Limits"));
  FTabs->addTab(MakeLogTab(), QStringLiteral("Log File"));
  FTabs->addTab(MakeControlFileTab(), QStringLiteral("Control File"));
  FTabs->addTab(MakeAboutTab(), QStringLiteral("About"));
  FTabs->setCurrentIndex(0);
  // Every tab's caption in sight: the window is at least as wide as the tab row.
  FTabs->tabBar()->setUsesScrollButtons(false);

  FStart = MakeButton(QStringLiteral("Start Server"), QStringLiteral("startServer"), this);
  FStop = MakeButton(QStringLiteral("Stop Server"), QStringLiteral("stopServer"), this);
  FDatabases = MakeButton(QStringLiteral("Databases"), QStringLiteral("databases"), this);
  FExit = MakeButton(QStringLiteral("Exit"), QStringLiteral("exit"), this);
  connect(FStart, &QPushButton::clicked, this, &TWinStartForm::StartServer);
  connect(FStop, &QPushButton::clicked, this, &TWinStartForm::StopServer);
  connect(FDatabases, &QPushButton::clicked, this, &TWinStartForm::ShowDatabases);
  connect(FExit, &QPushButton::clicked, this, &QWidget::close);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new TBusyIndicator(*FJobs, this), 1);
  for (QPushButton* b : {FStart, FStop, FDatabases, FExit}) bottom->addWidget(b);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(FTabs, 1);
  layout->addLayout(bottom);
  setCentralWidget(central);

  connect(FJobs, &TWindowJobs::BusyChanged, this, [this](bool iBusy) {
    EnableDisable();
    // After the finish of the job that ended has run.
    if (!iBusy && FCloseWhenIdle) QTimer::singleShot(0, this, &QWidget::close);
  });
  // The desktop's session manager asks before it ends the session; the desktop's quit request
  // (the session ends, the program is quit from the desktop) reaches the application first.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { FEndSession = true; });
  // A filter on the application object is shown the events of every object in the program, so
  // eventFilter has to test which object an event is for.
  qApp->installEventFilter(this);

  CheckCaption();
  ShowSettings();
  // ShowSettings has filled FShadow by now, which ShowSecrets, called from here, needs in order to
  // tell whether a pass phrase is stored.
  EnableDisable();
  // Put off until the event loop runs, so the constructor returns before the start is tried and
  // any message appears over a finished window.
  if (iStartServer) QTimer::singleShot(0, this, &TWinStartForm::StartServer);
}

// A job holds a pointer to the server and its finish one to this window, so the job has to end
// before the members go.
TWinStartForm::~TWinStartForm() { FJobs->WaitIdle(); }

// ---- Tabs ----

QWidget* TWinStartForm::MakeDirectoriesTab() {
  // Made without a parent, as addTab takes ownership of the page. The same holds for the other
  // tabs.
  auto* tab = new QWidget;
  FParallel = MakeCheckBox(QStringLiteral("Parallel Load"), QStringLiteral("parallel"), tab);
  FDirectories = new QListWidget(tab);
  FDirectories->setObjectName(QStringLiteral("directories"));
  auto* add = MakeButton(QStringLiteral("Add"), QStringLiteral("addDirectory"), tab);
  auto* edit = MakeButton(QStringLiteral("Edit"), QStringLiteral("editDirectory"), tab);
  auto* copy = MakeButton(QStringLiteral("Copy"), QStringLiteral("copyDirectory"), tab);
  auto* del = MakeButton(QStringLiteral("Delete"), QStringLiteral("deleteDirectory"), tab);
  auto* up = MakeButton(QStringLiteral("Up"), QStringLiteral("upDirectory"), tab);
  auto* down = MakeButton(QStringLiteral("Down"), QStringLiteral("downDirectory"), tab);
  // The same list fills the column beside the directories and, further down, the set of controls
  // that are locked while the server runs.
  FDirectoryButtons = {add, edit, copy, del, up, down};
  connect(add, &QPushButton::clicked, this, [this] { DirectoryDialog(QStringLiteral("Add"), false, false); });
  connect(edit, &QPushButton::clicked, this, [this] { DirectoryDialog(QStringLiteral("Edit"), true, false); });
  connect(FDirectories, &QListWidget::itemDoubleClicked, this,
          [this] { DirectoryDialog(QStringLiteral("Edit"), true, false); });
  connect(copy, &QPushButton::clicked, this, [this] { DirectoryDialog(QStringLiteral("Copy"), false, true); });
  connect(del, &QPushButton::clicked, this, [this] {
    const int row = FDirectories->currentRow();
    if (row < 0) return;
    // takeItem only removes the item from the list and hands over its ownership, so it has to be
    // deleted here.
    delete FDirectories->takeItem(row);
    // Selects the row above the deleted one: after row 3 goes, row 2 is current; after row 0 goes,
    // the new row 0 is.
    if (FDirectories->count() > 0) FDirectories->setCurrentRow(std::max(0, row - 1));
  });
  connect(up, &QPushButton::clicked, this, [this] { MoveDirectory(-1); });
  connect(down, &QPushButton::clicked, this, [this] { MoveDirectory(1); });

  auto* list = new QHBoxLayout;
  list->addWidget(FDirectories, 1);
  list->addLayout(ButtonColumn(FDirectoryButtons));
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(FParallel);
  auto* label = new QLabel(QStringLiteral("Database Directories"), tab);
  label->setBuddy(FDirectories);
  layout->addWidget(label);
  layout->addLayout(list, 1);
  // Where database administrators other than Sys may copy database directories to.
  auto* backup = new QFormLayout;
  backup->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  backup->addRow(QStringLiteral("Backup Directory"),
                 MakeFileField(FBackupDirectory, QStringLiteral("backupDirectory"),
                               [this] { ChooseFolder(FBackupDirectory, QStringLiteral("Backup Directory")); }));
  // Has to follow MakeFileField, which creates the field and sets the pointer.
  FBackupDirectory->setPlaceholderText(QStringLiteral("Backups"));
  layout->addLayout(backup);
  FSettingControls.insert(FSettingControls.end(), {FParallel, FDirectories});
  FSettingControls.insert(FSettingControls.end(), FDirectoryButtons.begin(), FDirectoryButtons.end());
  return tab;
}

// Builds the TCP or the JSON page and stores its controls in oTab. The click handlers keep a
// reference to oTab, so it has to live as long as the window, as the members FTCP and FJSON do; a
// local variable would leave them dangling.
QWidget* TWinStartForm::MakeListenerTab(TListenerTab& oTab, const QString& iName) {
  auto* tab = new QWidget;
  oTab.Enabled = MakeCheckBox(QStringLiteral("Enabled"), iName + QStringLiteral("Enabled"), tab);
  oTab.TLS = MakeCheckBox(QStringLiteral("TLS"), iName + QStringLiteral("TLS"), tab);
  oTab.Port = MakeNumberField(iName + QStringLiteral("Port"), kPortRange, tab);
  oTab.Addresses = new QListWidget(tab);
  oTab.Addresses->setObjectName(iName + QStringLiteral("Addresses"));
  // The address list is filled once, when the page is built, and starts unchecked. ShowListener
  // later sets the checks by comparing these texts.
  for (const auto& ip : FServer.IPs()) {
    auto* item = new QListWidgetItem(Text(ip.Text), oTab.Addresses);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  oTab.All = MakeButton(QStringLiteral("All"), iName + QStringLiteral("All"), tab);
  oTab.None = MakeButton(QStringLiteral("None"), iName + QStringLiteral("None"), tab);
  oTab.Copy = MakeButton(QStringLiteral("Copy"), iName + QStringLiteral("Copy"), tab);
  // A plain pointer copied into the handlers, so All and None do not depend on the parameter.
  QListWidget* addresses = oTab.Addresses;
  const auto checkAll = [addresses](Qt::CheckState iState) {
    for (int i = 0; i < addresses->count(); ++i) addresses->item(i)->setCheckState(iState);
  };
  connect(oTab.All, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Checked); });
  connect(oTab.None, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Unchecked); });
  connect(oTab.Copy, &QPushButton::clicked, this, [this, &oTab] { CopyAddress(oTab); });
  connect(oTab.Addresses, &QListWidget::itemDoubleClicked, this, [this, &oTab] { CopyAddress(oTab); });

  auto* form = new QFormLayout;
  form->addRow(oTab.Enabled);
  form->addRow(oTab.TLS);
  form->addRow(QStringLiteral("Port"), oTab.Port);
  auto* list = new QHBoxLayout;
  list->addWidget(oTab.Addresses, 1);
  list->addLayout(ButtonColumn({oTab.All, oTab.None, oTab.Copy}));
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("Addresses"), tab));
  layout->addLayout(list, 1);
  // Copy is left out, so it stays enabled while the server runs and still copies the current
  // address.
  FSettingControls.insert(FSettingControls.end(),
                          {oTab.Enabled, oTab.TLS, oTab.Port, oTab.Addresses, oTab.All, oTab.None});
  return tab;
}

// Creates a path field with its browse button and sets the caller's pointer. The iChoose functions
// passed in read that pointer when the button is clicked, by which time it is set.
QWidget* TWinStartForm::MakeFileField(QLineEdit*& oField, const QString& iName, std::function<void()> iChoose) {
  oField = new QLineEdit;
  oField->setObjectName(iName);
  QWidget* row = MakeBrowseField(oField, std::move(iChoose));
  // The whole row is registered: disabling a widget in Qt disables its children too, so field and
  // button are locked together.
  FSettingControls.push_back(row);
  return row;
}

QWidget* TWinStartForm::MakeSecurityTab() {
  auto* tab = new QWidget;
  FSysPassword = new QLineEdit(tab);
  FSysPassword->setObjectName(QStringLiteral("sysPassword"));
  FSysPassword->setEchoMode(QLineEdit::Password);
  FAutoDisconnect = MakeNumberField(QStringLiteral("autoDisconnect"), kAutoDisconnectRange, tab);
  FAutoDisconnect->setSuffix(QStringLiteral(" min"));
  FTLSPassword = new QLineEdit(tab);
  FTLSPassword->setObjectName(QStringLiteral("tlsPassword"));
  FTLSPassword->setEchoMode(QLineEdit::Password);
  // A stored pass phrase is never shown, so removing it needs a button of its own.
  FClearTLSPasswordButton = MakeButton(QStringLiteral("Clear"), QStringLiteral("clearTLSPassword"), tab);
  connect(FClearTLSPasswordButton, &QPushButton::clicked, this, [this] {
    // Only notes the wish. The stored pass phrase is removed from FShadow in SecretsToShadow, that
    // is, at the next start or save; loading a control file drops the wish.
    FClearTLSPassword = true;
    // Text left in the field would win over the flag in SecretsToShadow, so it is emptied as well.
    FTLSPassword->clear();
    ShowSecrets();
  });
  auto* tlsPassword = new QHBoxLayout;
  tlsPassword->addWidget(FTLSPassword, 1);
  tlsPassword->addWidget(FClearTLSPasswordButton);
  FPAMService = new QLineEdit(tab);
  FPAMService->setObjectName(QStringLiteral("pamService"));

  auto* form = new QFormLayout(tab);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Sys Password"), FSysPassword);
  form->addRow(QStringLiteral("Auto Disconnect"), FAutoDisconnect);
  form->addRow(QStringLiteral("TLS Key File"), MakeFileField(FTLSKeyFile, QStringLiteral("tlsKeyFile"), [this] {
                 ChooseTLSFile(FTLSKeyFile, QStringLiteral("KeyFile"));
               }));
  form->addRow(QStringLiteral("TLS Cert File"), MakeFileField(FTLSCertFile, QStringLiteral("tlsCertFile"), [this] {
                 ChooseTLSFile(FTLSCertFile, QStringLiteral("CertFile"));
               }));
  form->addRow(QStringLiteral("TLS Root Cert File"),
               MakeFileField(FTLSRootCertFile, QStringLiteral("tlsRootCertFile"),
                             [this] { ChooseTLSFile(FTLSRootCertFile, QStringLiteral("Root CertFile")); }));
  form->addRow(QStringLiteral("TLS Password"), tlsPassword);
  form->addRow(QStringLiteral("PAM Service"), FPAMService);
  FSettingControls.insert(FSettingControls.end(),
                          {FSysPassword, FAutoDisconnect, FTLSPassword, FClearTLSPasswordButton, FPAMService});
  return tab;
}

QWidget* TWinStartForm::MakeLimitsTab() {
  auto* tab = new QWidget;
  FReadTimeout = MakeNumberField(QStringLiteral("readTimeout"), kReadTimeoutRange, tab);
  FReadTimeout->setSuffix(QStringLiteral(" s"));
  FMaxRequestSize = MakeNumberField(QStringLiteral("maxRequestSize"), kMaxRequestSizeRange, tab);
  FMaxRequestSize->setSuffix(QStringLiteral(" MiB"));
  FMaxThreads = MakeNumberField(QStringLiteral("maxThreads"), kMaxThreadsRange, tab);
  FMaxConnections = MakeNumberField(QStringLiteral("maxConnections"), kMaxConnectionsRange, tab);
  FMaxBufferedRequests = MakeNumberField(QStringLiteral("maxBufferedRequests"), kMaxBufferedRequestsRange, tab);
  FMaxBufferedRequests->setSuffix(QStringLiteral(" MiB"));
  FMaxScriptMemory = MakeNumberField(QStringLiteral("maxScriptMemory"), kMaxScriptMemoryRange, tab);
  FMaxScriptMemory->setSuffix(QStringLiteral(" MiB"));
  auto* form = new QFormLayout(tab);
  form->addRow(QStringLiteral("Read Timeout"), FReadTimeout);
  form->addRow(QStringLiteral("Max Request Size"), FMaxRequestSize);
  form->addRow(QStringLiteral("Max Threads"), FMaxThreads);
  form->addRow(QStringLiteral("Max Connections"), FMaxConnections);
  form->addRow(QStringLiteral("Max Buffered Requests"), FMaxBufferedRequests);
  form->addRow(QStringLiteral("Max Script Memory"), FMaxScriptMemory);
  FSettingControls.insert(FSettingControls.end(), {FReadTimeout, FMaxRequestSize, FMaxThreads, FMaxConnections,
                                                   FMaxBufferedRequests, FMaxScriptMemory});
  return tab;
}

QWidget* TWinStartForm::MakeLogTab() {
  auto* tab = new QWidget;
  FLogConnect = MakeCheckBox(QStringLiteral("Connect"), QStringLiteral("logConnect"), tab);
  FLogFile = MakeCheckBox(QStringLiteral("File"), QStringLiteral("logFile"), tab);
  FLogRead = MakeCheckBox(QStringLiteral("Read"), QStringLiteral("logRead"), tab);
  FLogSystem = MakeCheckBox(QStringLiteral("System"), QStringLiteral("logSystem"), tab);
  FLogWrite = MakeCheckBox(QStringLiteral("Write"), QStringLiteral("logWrite"), tab);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Directory"), MakeFileField(FLogDirectory, QStringLiteral("logDirectory"), [this] {
                 ChooseFolder(FLogDirectory, QStringLiteral("Log Directory"));
               }));
  auto* kinds = new QVBoxLayout;
  for (QCheckBox* c : {FLogConnect, FLogFile, FLogRead, FLogSystem, FLogWrite}) kinds->addWidget(c);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(form);
  layout->addLayout(kinds);
  layout->addStretch();
  FSettingControls.insert(FSettingControls.end(), {FLogConnect, FLogFile, FLogRead, FLogSystem, FLogWrite});
  return tab;
}

// Builds the page that loads and saves the settings. Its buttons are not in FSettingControls:
// EnableDisable switches the two Load buttons by itself and leaves the Save buttons alone, so the
// settings can be written to a file while the server runs.
QWidget* TWinStartForm::MakeControlFileTab() {
  auto* tab = new QWidget;
  FDefaultFile = new QLineEdit(tab);
  FDefaultFile->setObjectName(QStringLiteral("defaultFile"));
  FDefaultFile->setReadOnly(true);
  FDefaultLoad = MakeButton(QStringLiteral("Load"), QStringLiteral("defaultLoad"), tab);
  FDefaultSave = MakeButton(QStringLiteral("Save"), QStringLiteral("defaultSave"), tab);
  FCustomLoad = MakeButton(QStringLiteral("Load"), QStringLiteral("customLoad"), tab);
  FCustomSave = MakeButton(QStringLiteral("Save"), QStringLiteral("customSave"), tab);
  connect(FDefaultLoad, &QPushButton::clicked, this, [this] { ReadControlFile(FDefaultControlFile); });
  connect(FDefaultSave, &QPushButton::clicked, this, [this] { WriteControlFile(FDefaultControlFile); });
  connect(FCustomLoad, &QPushButton::clicked, this, [this] {
    const QString file = ChooseControlFile(false);
    // An empty name means the choice was cancelled, and nothing is read.
    if (!file.isEmpty()) ReadControlFile(file);
  });
  connect(FCustomSave, &QPushButton::clicked, this, [this] {
    const QString file = ChooseControlFile(true);
    if (!file.isEmpty()) WriteControlFile(file);
  });
  // The path has the whole width; its buttons go on the row below.
  auto* defaultButtons = new QHBoxLayout;
  defaultButtons->addWidget(FDefaultLoad);
  defaultButtons->addWidget(FDefaultSave);
  defaultButtons->addStretch();
  auto* customRow = new QHBoxLayout;
  customRow->addWidget(FCustomLoad);
  customRow->addWidget(FCustomSave);
  customRow->addStretch();
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Default File"), FDefaultFile);
  form->addRow(QString(), defaultButtons);
  form->addRow(QStringLiteral("Custom File"), customRow);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(form);
  layout->addStretch();
  return tab;
}

QWidget* TWinStartForm::MakeAboutTab() {
  auto* tab = new QWidget;
  auto* name = new QLabel(QString::fromUtf8(runtime::kProductWord) + QStringLiteral(" Server"), tab);
  name->setObjectName(QStringLiteral("aboutName"));
  QFont big = name->font();
  // A label font of 10 points becomes 16.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  name->setFont(big);
  auto* version = new QLabel(QStringLiteral("Version ") + QString::fromUtf8(runtime::kServerVersion), tab);
  version->setObjectName(QStringLiteral("aboutVersion"));
  auto* layout = new QVBoxLayout(tab);
  layout->addStretch();
  layout->addWidget(name, 0, Qt::AlignHCenter);
  layout->addWidget(version, 0, Qt::AlignHCenter);
  layout->addStretch();
  return tab;
}

// ---- Directory list ----

int TWinStartForm::FindDirectory(const QString& iDirectory) const {
  std::vector<std::string> list;
  for (const auto& d : Directories()) list.push_back(Text(d));
  // The qualifier is needed: inside the class the plain name means this member, which hides the
  // free function that compares the directories.
  return window::FindDirectory(list, Text(iDirectory));
}

QStringList TWinStartForm::Directories() const {
  QStringList list;
  for (int i = 0; i < FDirectories->count(); ++i) list << FDirectories->item(i)->text();
  return list;
}

// Keeps the list free of duplicates. If "/data/sales" is listed and "/Data/Sales/" is added, the
// existing row is selected and keeps its spelling; otherwise the text is appended. Either way the
// directory's row ends up as the current one.
void TWinStartForm::AddDirectory(const QString& iDirectory) {
  int index = FindDirectory(iDirectory);
  if (index < 0) {
    FDirectories->addItem(iDirectory);
    index = FDirectories->count() - 1;
  }
  FDirectories->setCurrentRow(index);
}

// Finds the row by its old directory rather than by position, so rows that moved in the meantime
// do no harm. If the old directory has left the list, nothing is changed or added.
void TWinStartForm::EditDirectory(const QString& iOldDirectory, const QString& iNewDirectory) {
  const int old = FindDirectory(iOldDirectory);
  if (old < 0) return;
  if (iOldDirectory.trimmed().compare(iNewDirectory.trimmed(), Qt::CaseInsensitive) == 0) {
    FDirectories->item(old)->setText(iNewDirectory);
    return;
  }
  const int existing = FindDirectory(iNewDirectory);
  if (existing >= 0) {
    FDirectories->setCurrentRow(existing);
    delete FDirectories->takeItem(old);
    return;
  }
  // No row has the new directory, so the old row keeps its place and takes the new text.
  FDirectories->item(old)->setText(iNewDirectory);
  FDirectories->setCurrentRow(old);
}

// A directory that is not in the list is ignored. The database window calls this after an unload,
// when the user agrees to drop the entry.
void TWinStartForm::DeleteDirectory(const QString& iDirectory) {
  const int index = FindDirectory(iDirectory);
  if (index >= 0) delete FDirectories->takeItem(index);
}

// Serves Add, Edit and Copy. Edit and Copy need a selected row and start with its text, while Add
// starts empty. Copy ends in AddDirectory just as Add does, so a copy confirmed without a change
// only selects the row that is already there.
void TWinStartForm::DirectoryDialog(const QString& iCaption, bool iEdit, bool iCopy) {
  QListWidgetItem* selected = FDirectories->currentItem();
  if ((iEdit || iCopy) && !selected) return;
  // The text is kept instead of the item, which may be deleted before the dialog is accepted.
  const QString old = selected ? selected->text() : QString();
  auto* dialog = new TWinDirectoryForm(this);
  dialog->LoadDirectory(iCaption, iEdit || iCopy ? old : QString(), false);
  connect(dialog, &QDialog::accepted, this, [this, dialog, iEdit, old] {
    if (iEdit)
      EditDirectory(old, dialog->Directory());
    else
      AddDirectory(dialog->Directory());
  });
  dialog->open();
}

// Moves the current row by iStep, -1 for up and 1 for down. The first row cannot go up, since 0 -
// 1 is below 0, nor the last one down. The test of row itself is needed too: with nothing
// selected, -1 + 1 would give the valid target 0.
void TWinStartForm::MoveDirectory(int iStep) {
  const int row = FDirectories->currentRow();
  const int other = row + iStep;
  if (row < 0 || other < 0 || other >= FDirectories->count()) return;
  QListWidgetItem* item = FDirectories->takeItem(row);
  // Inserting at the target works both ways, because the rows behind the removed one have moved
  // up. Of A, B, C with B current, a step down takes B out, leaves A, C and inserts at 2, giving
  // A, C, B.
  FDirectories->insertItem(other, item);
  // Taking the item out made another row current; setting it back lets repeated clicks move the
  // same directory.
  FDirectories->setCurrentRow(other);
}

void TWinStartForm::CopyAddress(const TListenerTab& iTab) {
  const QListWidgetItem* item = iTab.Addresses->currentItem();
  if (!item) return;
  // The clipboard gets the text as RemoveIPVersion returns it, not the list's own text.
  QGuiApplication::clipboard()->setText(Text(runtime::RemoveIPVersion(Text(item->text()))));
}

// ---- Settings ----

TListenerForm TWinStartForm::ListenerForm(const TListenerTab& iTab) const {
  // Checked addresses are collected as texts in list order, which is the form that ShowListener
  // compares with.
  TListenerForm f;
  f.Enabled = iTab.Enabled->isChecked();
  f.TLS = iTab.TLS->isChecked();
  f.Port = iTab.Port->value();
  for (int i = 0; i < iTab.Addresses->count(); ++i)
    if (iTab.Addresses->item(i)->checkState() == Qt::Checked)
      f.Checked.push_back(Text(iTab.Addresses->item(i)->text()));
  return f;
}

void TWinStartForm::ShowListener(TListenerTab& iTab, const TListenerForm& iForm) {
  iTab.Enabled->setChecked(iForm.Enabled);
  iTab.TLS->setChecked(iForm.TLS);
  iTab.Port->setValue(iForm.Port);
  for (int i = 0; i < iTab.Addresses->count(); ++i) {
    QListWidgetItem* item = iTab.Addresses->item(i);
    // The texts have to be equal character for character. An address in iForm that matches no row
    // is not shown, and so it is missing from the next form read from this tab.
    const bool checked =
        std::find(iForm.Checked.begin(), iForm.Checked.end(), Text(item->text())) != iForm.Checked.end();
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  if (iTab.Addresses->count() > 0) iTab.Addresses->setCurrentRow(0);
}

// Reads the fields into a form, with the paths and the PAM service trimmed. The two secrets are
// not part of it and go through SecretsToShadow. A member added to TControlFileForm has to be read
// here and shown in ShowForm; otherwise the next start or save would write the struct's default in
// its place.
TControlFileForm TWinStartForm::Form() const {
  TControlFileForm f;
  f.Parallel = FParallel->isChecked();
  for (const auto& d : Directories()) f.Directories.push_back(Text(d));
  f.TCP = ListenerForm(FTCP);
  f.JSON = ListenerForm(FJSON);
  f.AutoDisconnect = FAutoDisconnect->value();
  f.TLSKeyFile = Text(FTLSKeyFile->text().trimmed());
  f.TLSCertFile = Text(FTLSCertFile->text().trimmed());
  f.TLSRootCertFile = Text(FTLSRootCertFile->text().trimmed());
  f.ReadTimeout = FReadTimeout->value();
  f.MaxRequestSize = FMaxRequestSize->value();
  f.MaxThreads = FMaxThreads->value();
  f.MaxConnections = FMaxConnections->value();
  f.MaxBufferedRequests = FMaxBufferedRequests->value();
  f.MaxScriptMemory = FMaxScriptMemory->value();
  f.BackupDirectory = Text(FBackupDirectory->text().trimmed());
  f.PAMService = Text(FPAMService->text().trimmed());
  f.LogDirectory = Text(FLogDirectory->text().trimmed());
  f.LogConnect = FLogConnect->isChecked();
  f.LogFile = FLogFile->isChecked();
  f.LogRead = FLogRead->isChecked();
  f.LogSystem = FLogSystem->isChecked();
  f.LogWrite = FLogWrite->isChecked();
  return f;
}

void TWinStartForm::ShowForm(const TControlFileForm& iForm) {
  FParallel->setChecked(iForm.Parallel);
  // Emptied first, as AddDirectory only appends.
  FDirectories->clear();
  // Goes through AddDirectory, so a directory that a control file names twice gets one row, in its
  // first spelling.
  for (const auto& d : iForm.Directories) AddDirectory(Text(d));
  // AddDirectory left the last directory current, so the selection is put back at the top.
  if (FDirectories->count() > 0) FDirectories->setCurrentRow(0);
  ShowListener(FTCP, iForm.TCP);
  ShowListener(FJSON, iForm.JSON);
  // QSpinBox brings a value outside its range to the nearer bound: 3 minutes would be shown, and
  // later stored, as 5.
  FAutoDisconnect->setValue(iForm.AutoDisconnect);
  FTLSKeyFile->setText(Text(iForm.TLSKeyFile));
  FTLSCertFile->setText(Text(iForm.TLSCertFile));
  FTLSRootCertFile->setText(Text(iForm.TLSRootCertFile));
  FReadTimeout->setValue(iForm.ReadTimeout);
  FMaxRequestSize->setValue(iForm.MaxRequestSize);
  FMaxThreads->setValue(iForm.MaxThreads);
  FMaxConnections->setValue(iForm.MaxConnections);
  FMaxBufferedRequests->setValue(iForm.MaxBufferedRequests);
  FMaxScriptMemory->setValue(iForm.MaxScriptMemory);
  FBackupDirectory->setText(Text(iForm.BackupDirectory));
  FPAMService->setText(Text(iForm.PAMService));
  FLogDirectory->setText(Text(iForm.LogDirectory));
  FLogConnect->setChecked(iForm.LogConnect);
  FLogFile->setChecked(iForm.LogFile);
  FLogRead->setChecked(iForm.LogRead);
  FLogSystem->setChecked(iForm.LogSystem);
  FLogWrite->setChecked(iForm.LogWrite);
}

// Shows by placeholder whether a secret is kept, without showing the secret. It reads FShadow and
// the Clear flag, so it has to run after either changes.
void TWinStartForm::ShowSecrets() {
  FSysPassword->setPlaceholderText(QString::fromUtf8(kUnchanged));
  // A pending Clear counts as removed already, so the field reads "none" and the button goes off
  // at once, although FShadow still holds the pass phrase.
  const bool stored = !FShadow->TLSPassword().empty() && !FClearTLSPassword;
  FTLSPassword->setPlaceholderText(stored ? QString::fromUtf8(kUnchanged) : QStringLiteral("none"));
  // Needs the serving and busy state as well, since this line has the last word on the button
  // after the loop in EnableDisable.
  FClearTLSPasswordButton->setEnabled(stored && !Serving() && !FJobs->Busy());
}

void TWinStartForm::SecretsToShadow() {
  // What was typed replaces the stored secret and leaves the field; the hash is made here.
  // The log-on trims the password it is sent, so Sys's is kept trimmed (blanks alone change
  // nothing); a pass phrase goes to OpenSSL as typed.
  const QString sys = FSysPassword->text().trimmed();
  if (!sys.isEmpty()) FShadow->SetPassword(Text(sys));
  // Typed text comes first, so a new pass phrase entered after Clear is stored and not wiped. With
  // an empty field and no Clear, the stored one stays.
  if (!FTLSPassword->text().isEmpty())
    FShadow->SetTLSPassword(Text(FTLSPassword->text()));
  else if (FClearTLSPassword)
    FShadow->SetTLSPassword({});
  // With the fields and the flag reset, a second call changes nothing; a save followed by a start
  // applies what was typed just once.
  FSysPassword->clear();
  FTLSPassword->clear();
  FClearTLSPassword = false;
  ShowSecrets();
}

// Takes over the server's present settings: its control-file text goes into FShadow, and the
// fields are filled from there. Typed secrets and a pending Clear are dropped, as they belonged to
// the earlier state.
void TWinStartForm::ShowSettings() {
  FShadow->ApplyControlText(FServer.ControlFileText());
  ShowForm(FormFromServer(*FShadow));
  FSysPassword->clear();
  FTLSPassword->clear();
  FClearTLSPassword = false;
  ShowSecrets();
  FDefaultFile->setText(FDefaultControlFile);
  // Shows the beginning of a path that is longer than the field; the tool tip holds all of it.
  FDefaultFile->setCursorPosition(0);
  FDefaultFile->setToolTip(FDefaultControlFile);
}

// Hands the window's settings to the server. A running server is left alone. Secrets and fields
// both have to be in FShadow before its text is made, since that text is what the server receives;
// FormToServer itself does not touch the secrets.
void TWinStartForm::StoreSettings() {
  if (Serving()) return;
  SecretsToShadow();
  FormToServer(Form(), *FShadow);
  // Through the control file's own text, so the server takes exactly what a saved file holds.
  FServer.ApplyControlText(FShadow->ControlFileText());
}

// Loads a control file into the fields and FShadow, but not into the server, which gets the
// settings from StoreSettings at the next start. When it returns false, because the file is too
// large or unreadable, fields and secrets are as before.
bool TWinStartForm::ReadControlFile(const QString& iFile) {
  const std::string path = Text(iFile);
  // A control file is a few hundred bytes; a file this large was picked by mistake.
  if (base::FileSize(path) > kMaxControlFileBytes) {
    ShowMessage(this, QStringLiteral("Not a control file: ") + iFile + QStringLiteral("."));
    return false;
  }
  std::string text, message;
  if (!base::ReadWholeFile(path, text, message)) {
    ShowMessage(this, QStringLiteral("Cannot read the control file ") + iFile + QStringLiteral("."));
    return false;
  }
  // Starts from what the fields hold now, so a setting the file does not mention keeps its present
  // value, even one typed but not yet saved.
  TControlFileForm form = Form();
  ApplyControlText(text, FServer.IPs(), form);
  ShowForm(form);
  // The secrets and the settings without a field come from the file where it sets them.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  // The shadow's own text goes in front to keep what the file leaves out. The byte-order mark had
  // to go first, as it would now stand in the middle of the text. Values that do have a field may
  // differ from the window here; FormToServer replaces them before the shadow is next stored or
  // written.
  FShadow->ApplyControlText(FShadow->ControlFileText() + text);
  // A secret typed before the load is dropped, so it cannot replace the one that came with the
  // file.
  FSysPassword->clear();
  FTLSPassword->clear();
  FClearTLSPassword = false;
  ShowSecrets();
  return true;
}

// Brings FShadow up to date as StoreSettings does, but writes it to a file and leaves the server
// as it is, so it also works while the server runs. Typed secrets move into FShadow before the
// write; if the write fails they are still held there, and a second try includes them.
bool TWinStartForm::WriteControlFile(const QString& iFile) {
  SecretsToShadow();
  FormToServer(Form(), *FShadow);
  if (FShadow->SaveControlFile(Text(iFile))) return true;
  ShowMessage(this, QStringLiteral("The control file ") + iFile + QStringLiteral(" could not be written."));
  return false;
}

QString TWinStartForm::DefaultChooseControlFile(bool iSave) {
  QFileDialog dialog(this, iSave ? QStringLiteral("Save") : QStringLiteral("Load"));
  dialog.setNameFilter(QString::fromUtf8(kControlFileFilter));
  // A name typed without an extension gets this one: "Night" becomes "Night.txt".
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.setAcceptMode(iSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(iSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (iSave) dialog.selectFile(QStringLiteral("Control.txt"));
  // exec() waits for the dialog, so the caller gets its answer directly; a cancelled dialog gives
  // an empty text.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

void TWinStartForm::ChooseTLSFile(QLineEdit* iField, const QString& iWord) {
  // The chooser opens at the file the field names now.
  const QFileInfo current(iField->text().trimmed());
  const QString file =
      QFileDialog::getOpenFileName(this, iWord, current.filePath(), iWord + QString::fromUtf8(kTLSFilter));
  TakeChosenPath(iField, file);
}

void TWinStartForm::ChooseFolder(QLineEdit* iField, const QString& iTitle) {
  const QString folder =
      QFileDialog::getExistingDirectory(this, iTitle, iField->text().trimmed(), QFileDialog::ShowDirsOnly);
  // A cancelled chooser returns an empty text, and the field then keeps its folder.
  if (!folder.isEmpty()) iField->setText(folder);
}

// ---- Serving ----

bool TWinStartForm::Serving() const { return FServer.Active(); }

// Sets the controls from two facts, busy and serving. During a job, start, stop, databases and the
// settings are all off. When idle, a stopped server allows Start, the settings and loading, and a
// running one allows Stop and the database window. It runs when a job begins or ends, so it must
// not rely on an earlier state.
void TWinStartForm::EnableDisable() {
  const bool busy = FJobs->Busy();
  const bool serving = Serving();
  FStart->setEnabled(!busy && !serving);
  FStop->setEnabled(!busy && serving);
  FDatabases->setEnabled(!busy && serving);
  // This also switches the Clear button on, whether or not a pass phrase is stored; ShowSecrets
  // has to come after it to correct that.
  for (QWidget* w : FSettingControls) w->setEnabled(!busy && !serving);
  FDefaultLoad->setEnabled(!busy && !serving);
  FCustomLoad->setEnabled(!busy && !serving);
  ShowSecrets();  // the Clear button
}

void TWinStartForm::CheckCaption() { setWindowTitle(QString::fromUtf8(kServerCaption)); }

// Runs TMainServer::Start or Stop, given as a member pointer, as a job. The step itself uses only
// the server and a log of its own; widgets are touched in the finish. The log is shown only if the
// step returns false.
void TWinStartForm::RunServerJob(TJobKind iJob, bool (TMainServer::*iStep)(std::vector<std::string>&)) {
  TMainServer* server = &FServer;
  FJobs->Run(this, iJob, [this, server, iStep] {
    std::vector<std::string> log;
    const bool done = (server->*iStep)(log);
    return TJobFinish([this, done, log] {
      // The server's state may have changed, so the buttons are set again before a message can
      // appear.
      EnableDisable();
      if (!done) ShowMessage(this, LinesText(log));
      CheckCaption();
    });
  });
}

// Reached from the button and from the constructor's timer, so it checks the state itself and does
// not rely on the button being disabled.
void TWinStartForm::StartServer() {
  if (FJobs->Busy()) return;
  if (Serving()) {
    ShowMessage(this, QStringLiteral("Server already started."));
    return;
  }
  // Must precede the job, or the server would start with the settings it had before.
  StoreSettings();
  RunServerJob(jkStartServer, &TMainServer::Start);
}

void TWinStartForm::StopServer() {
  if (FJobs->Busy()) return;
  if (!Serving()) {
    ShowMessage(this, QStringLiteral("Server already stopped."));
    return;
  }
  AskQuestion(this, QStringLiteral("Stop the server?\nMake sure that all databases are saved."),
              QMessageBox::Yes | QMessageBox::No, [this](QMessageBox::StandardButton iAnswer) {
                // The job begins only on Yes; any other answer leaves the server running.
                if (iAnswer == QMessageBox::Yes) RunServerJob(jkStopServer, &TMainServer::Stop);
              });
}

void TWinStartForm::ShowDatabases() {
  if (FJobs->Busy()) return;
  if (!Serving()) {
    ShowMessage(this, QStringLiteral("The server is not running."));
    return;
  }
  // The window deletes itself when it closes, so no pointer to it is kept here.
  auto* window = new TWinDatabasesForm(*this, this);
  // Set before show(), because Qt applies a change of modality only to a hidden window. While the
  // database window is open, the main window takes no input.
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
}

// Closes without the question about a running server. A running job still delays the close, since
// closeEvent tests for that first.
void TWinStartForm::EndSession() {
  FEndSession = true;
  close();
}

// Only notes the quit request and passes the event on, so Qt's own handling goes ahead.
bool TWinStartForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  // Qt closes every window on a quit request; this one then closes without its question.
  if (iObject == qApp && iEvent->type() == QEvent::Quit) FEndSession = true;
  return QMainWindow::eventFilter(iObject, iEvent);
}

// Decides in three steps: wait for a running job, ask while the server is active, then close. A
// refused close is tried again later through a new close(), which passes through the same tests.
// If the window is closed while the server is starting, the first attempt is put off, and the
// second finds the server active and asks.
void TWinStartForm::closeEvent(QCloseEvent* iEvent) {
  if (FJobs->Busy()) {
    // A start or a command is under way: the window closes when it has finished.
    FCloseWhenIdle = true;
    // Ignoring the event keeps the window open; the BusyChanged handler calls close() again when
    // the job has ended.
    iEvent->ignore();
    return;
  }
  if (Serving() && !FEndSession && !FExitConfirmed) {
    iEvent->ignore();
    // A second close request while the question is open must not put up another one.
    if (FAsking) return;
    FAsking = true;
    AskQuestion(this, QStringLiteral("The server is running. Exit anyway?"), QMessageBox::Yes | QMessageBox::No,
                [this](QMessageBox::StandardButton iAnswer) {
                  // Reset on every answer, so that after No a later close asks again.
                  FAsking = false;
                  if (iAnswer != QMessageBox::Yes) return;
                  // Lets the next closeEvent pass the question; without it that close would ask
                  // once more.
                  FExitConfirmed = true;
                  // Queued, so the window closes after this callback has returned and not from
                  // inside it.
                  QTimer::singleShot(0, this, &QWidget::close);
                });
    return;
  }
  // Dialogs still open (the database window, a question) go with the window.
  for (QDialog* dialog : findChildren<QDialog*>()) dialog->close();
  iEvent->accept();
}

}  // namespace zelq::window
