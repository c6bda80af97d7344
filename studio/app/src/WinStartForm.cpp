/*
 * Runs the studio's main window on top of TShellWindow, which is given the globals and carries the
 * shared commands; this class adds the tree, files, inspector and objects panes and the designer.
 * The constructor wires them together and then posts a start message, which leads to the batch run
 * or the log-on. Afterwards AfterLogon, AfterLogoff, OtherNotice and ShowPanes bring the panes in
 * line with the session and the design mode. Many callbacks refer to this window or its globals,
 * so the destructor empties shared ones before the parts go.
 */
#include "zelq/studio/WinStartForm.h"

#include "Button/ShellActionHost.h"
#include "zelq/files/FormPlace.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/pickers/PickerWindows.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/ViewSettingsForms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "Command/Command.h"
#include "Script/Script.h"
#include "StudioScriptHost.h"
#include "SystemEditor/SystemEditorForm.h"
#include "zelq/client/Requests.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/KeychainStore.h"
#include "zelq/dialogs/FileDrag.h"
#include "zelq/dialogs/WorksheetLinks.h"
#include "zelq/dialogs/WorksheetWindows.h"
#include "zelq/files/TreeSettings.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/ColorThemeForm.h"
#include "zelq/studio/CommandPreviewForm.h"
#include "zelq/studio/DataCopyForm.h"
#include "zelq/studio/DataInputForm.h"
#include "zelq/studio/DataPreviewForm.h"
#include "zelq/studio/DataStructureForm.h"
#include "zelq/studio/DataView.h"
#include "zelq/studio/DatabaseCalculationForm.h"
#include "zelq/studio/DatabaseDimensionForm.h"
#include "zelq/studio/DatabaseDistributionsForm.h"
#include "zelq/studio/DatabaseFileForms.h"
#include "zelq/studio/DatabaseImportForm.h"
#include "zelq/studio/DatabaseItemForm.h"
#include "zelq/studio/DatabaseItemsForm.h"
#include "zelq/studio/DatabaseLinkForm.h"
#include "zelq/studio/DatabaseNamedForm.h"
#include "zelq/studio/DatabaseNewNamesForm.h"
#include "zelq/studio/DatabasePane.h"
#include "zelq/studio/DatabasePermissionsForm.h"
#include "zelq/studio/DatabaseRoleForm.h"
#include "zelq/studio/DatabaseScriptForm.h"
#include "zelq/studio/DatabaseScriptRunForm.h"
#include "zelq/studio/DatabaseScriptTextForm.h"
#include "zelq/studio/DatabaseSubtableItemsForm.h"
#include "zelq/studio/DatabaseSubtreeItemsForm.h"
#include "zelq/studio/DatabaseTableForm.h"
#include "zelq/studio/DatabaseTreeForm.h"
#include "zelq/studio/DatabaseTreeItemsForm.h"
#include "zelq/studio/DatabaseUsageForms.h"
#include "zelq/studio/DatabaseUserForm.h"
#include "zelq/studio/GroupsForm.h"
#include "zelq/studio/StudioActions.h"
#include "zelq/studio/StudioEditors.h"
#include "zelq/studio/StudioWorksheets.h"
#include "zelq/studio/ToolDatabaseForm.h"
#include "zelq/studio/VisualScriptForm.h"
#include "zelq/studio/WinTestForm.h"
#include "zelq/widgets/WidgetPrompt.h"
#include "zelq/widgets/print/WorksheetPrint.h"

namespace zelq::studio {

using namespace zelq::model;
using widgets::Named;

namespace {

QLabel* Caption(const QString& iName, const QString& iText, QWidget* iParent) {
  return Named(new QLabel(LnStr(iText), iParent), iName, iText);
}

// Window, title, about box's product, about and password windows, pictures, class filters.
const widgets::TShellOptions kStudioShell{
    "WinStartForm", "Studio", "Calverin Studio", "WinAboutForm", "WinEditPasswordForm", widgets::plStudioMenus, false};

}  // namespace

// The steps depend on each other. The log must exist before a batch prompt, the pages before the
// designer and the worksheet windows, the actions before code that looks one up by name, and the
// panes before SetSkin, which updates several of them. That is why SetSkin and SetTouch stand near
// the end.
TWinStartForm::TWinStartForm(const QStringList& iArguments, IUserPrompt* iPrompt)
    : TShellWindow(std::make_unique<TStudioGlobals>(), kStudioShell) {
  auto& g = Globals();
  // The globals in the order of the studio's start.
  g.Folders = StudioFolders();
  g.SettingsFile = g.Folders.SettingsFile;
  g.WorksheetsFolder = g.Folders.WorksheetsFolder;
  CreateFolders(g.Folders);
  g.Secrets = std::make_unique<data::TKeychainStore>("CalverinStudio");
  // The session gets a plain pointer; the globals own the secret store.
  g.Session.SetSecretStore(g.Secrets.get());
  const client::TIniStore store = g.LoadStore();
  g.Session.LoadSettings(store);
  g.Log = std::make_unique<TLog>(g.Folders.LogFolder, g.Connection);
  g.CommandLine = ParseCommandLine(iArguments, g.Connection);
  // A prompt passed in is used but not owned. Otherwise OwnPrompt holds one made here: in batch
  // mode one that writes to the log, else one that opens dialogs over this window.
  if (iPrompt)
    g.Prompt = iPrompt;
  else if (g.CommandLine.Batch)
    g.OwnPrompt = std::make_unique<TLogPrompt>(*g.Log);
  else
    g.OwnPrompt = std::make_unique<widgets::TWidgetPrompt>("Studio", this);
  if (!iPrompt) g.Prompt = g.OwnPrompt.get();
  g.Runner.SetPrompt(g.Prompt);
  // Needs g.Prompt to be set, as the visual script windows are given the object it points to.
  InstallAdminServices();
  // The language chosen last applies from the start, so every caption below is translated.
  FLanguage =
      ApplyStudioLanguage(store.ReadInteger("Settings\\Language", "Index", DefaultLanguageIndex(QLocale::system())));

  // Panes and centre.
  auto* splitter = Named(new QSplitter(this), "SplitterLeft");
  FPanelLeft = Named(new QWidget, "PanelLeft");
  auto* left = new QVBoxLayout(FPanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  auto* splitterFiles = Named(new QSplitter(Qt::Vertical, FPanelLeft), "SplitterFiles");
  left->addWidget(splitterFiles);
  auto* panelDatabase = Named(new QWidget, "PanelDatabase");
  auto* db = new QVBoxLayout(panelDatabase);
  db->addWidget(Caption("LabelDatabase", "Database", panelDatabase));
  FDatabaseTree = Named(new QTreeView, "WorkDatabaseFrame", "Database");
  // Its nodes of the kinds a worksheet takes are dragged onto the worksheets.
  FDatabaseModel = new designer::TDatabaseDragModel(StudioDatabaseDragKinds(), this);
  FDatabaseTree->setModel(FDatabaseModel);
  FDatabaseTree->setDragEnabled(true);
  FDatabaseTree->setDragDropMode(QAbstractItemView::DragOnly);
  FDatabaseTree->setItemDelegate(
      new widgets::TPictureDelegate(widgets::plStudioMenus, data::TDatabaseTreeModel::ImageRole, FDatabaseTree));
  FDatabaseTree->header()->hide();
  FDatabaseTree->setColumnHidden(1, true);
  // Its context menu, double click and keys by node kind, and its bar's Expand and Collapse.
  FDatabasePane = new TDatabasePane(*FDatabaseTree, *FDatabaseModel, this);
  FDatabasePane->Reload = [this] { LoadDatabaseTree(true); };
  db->addWidget(FDatabasePane->BarDatabase);
  db->addWidget(FDatabaseTree);
  auto* panelFiles = Named(new QWidget, "PanelFiles");
  auto* files = new QVBoxLayout(panelFiles);
  files->addWidget(Caption("LabelFiles", "Worksheets", panelFiles));
  // A file dragged onto a worksheet becomes a button that opens it.
  FFileRules = StudioFileRules([](int i) { return widgets::Picture(widgets::plStudioMenus, i); }, dialogs::FileDragData,
                               dialogs::FileDragMimeType());
  // The three functions let the pane act on the window: create a worksheet through the shell with
  // a proposed name, open a file as an ordinary page and not as the start worksheet, and tell
  // whether the user is a designer.
  FFilesPane = NewWorkFilesFrame(
      FFileRules, FilesAccess(),
      {[this](const QString& iProposal) { TShellWindow::CommandNew(iProposal); },
       [this](const QString& iFile) { FPages->Load(iFile, false); }, [this] { return Globals().Connection.Designer; }},
      panelFiles);
  files->addWidget(FFilesPane, 1);
  SetWorksheetFiles(std::make_unique<files::TWorksheetDialogs>(FFileRules, FilesAccess(), this));
  splitterFiles->addWidget(panelDatabase);
  splitterFiles->addWidget(panelFiles);
  splitterFiles->setStretchFactor(0, 1);
  // The work area: the log-on button until the log-on, then the pages.
  FForms = new TWorkFormsFrame;
  // SetSkin sets picture 31 again when the look changes between light and dark, so both numbers
  // must stay equal.
  FForms->ButtonLogon->setIcon(widgets::Picture(widgets::plStudioMenus, 31));
  connect(FForms, &TWorkFormsFrame::LogonClicked, this, &TWinStartForm::CommandLogon);
  SetLogonButton(FForms->ButtonLogon);
  FPages = new TDesignPageControl(g, FForms);
  SetTabs(FPages);
  FForms->SetPages(FPages);
  // The designer over the pages.
  FDesigner = std::make_unique<TStudioDesigner>(designer::ShellDesignerContext(g, FDesignHost, this), this);
  FDesigner->Selection().Attach(FPages);
  designer::TPrivateMessages& messages = FDesigner->Messages();
  // 11031 to 11035: the Edit commands, whichever designer the window holds.
  {
    using D = widgets::IDesignerCommands;
    // Pairs a message with a method of the designer interface. The method is called on Designer()
    // when the message arrives, so a designer set later is reached without registering again.
    const std::pair<int, void (D::*)()> edits[] = {{designer::pmEditCut, &D::EditCut},
                                                   {designer::pmEditCopy, &D::EditCopy},
                                                   {designer::pmEditPaste, &D::EditPaste},
                                                   {designer::pmEditDuplicate, &D::EditDuplicate},
                                                   {designer::pmEditClear, &D::EditClear}};
    // The handlers outlive this loop and its table, so the method pointer is copied into the
    // lambda.
    for (const auto& [message, command] : edits)
      messages.Register(message, [this, command = command](QObject*, qintptr) { (Designer().*command)(); });
  }
  messages.Register(designer::pmCloseFocused, [this](QObject*, qintptr) { FPages->Close(ckNoAsk); });
  messages.Register(designer::pmCloseFrame, [this](QObject* iFrame, qintptr) {
    // The list is a copy, so closing a page does not disturb the loop. The page is made current
    // first, because Close works on the focused one. A frame that is no longer open matches
    // nothing.
    const auto frames = FPages->Frames();
    for (std::size_t i = 0; i < frames.size(); ++i)
      if (frames[i] == iFrame) {
        FPages->setCurrentIndex(int(i));
        FPages->Close(ckNoAsk);
      }
  });
  messages.Register(designer::pmDatabaseUpdate, [](QObject*, qintptr) { SendGlobalMessage(mkDatabaseUpdate); });
  messages.Register(designer::pmFocusFind, [](QObject* iBox, qintptr) {
    if (auto* box = qobject_cast<QWidget*>(iBox)) box->setFocus();
  });
  messages.Register(designer::pmListClick, [](QObject* iDialog, qintptr iList) {
    // Calls the dialog by method name, so it needs an invokable ListClicked(int); without one Qt
    // prints a warning and nothing happens.
    QMetaObject::invokeMethod(iDialog, "ListClicked", Q_ARG(int, int(iList)));
  });
  messages.Register(designer::pmStart, [this](QObject*, qintptr) { Start(); });
  // A worksheet read into a page runs its start script once the load has returned; batch mode
  // runs only the script it names.
  messages.Register(designer::pmRunScript, [](QObject* iFrame, qintptr) {
    if (auto* frame = qobject_cast<model::TFrame*>(iFrame)) RunFrameScript(*frame);
  });
  connect(FPages, &TDesignPageControl::Loaded, this, [this](model::TFrame* iFrame) {
    if (!Globals().CommandLine.Batch) FDesigner->Messages().Post(designer::pmRunScript, iFrame);
  });
  InstallStudioScriptHost(*this);
  FPanelRight = Named(new QWidget, "PanelRight");
  auto* right = new QVBoxLayout(FPanelRight);
  right->setContentsMargins(0, 0, 0, 0);
  auto* splitterObjects = Named(new QSplitter(Qt::Vertical, FPanelRight), "SplitterObjects");
  right->addWidget(splitterObjects);
  auto* inspector = Named(new QWidget, "PanelInspector");
  auto* inspectorLayout = new QVBoxLayout(inspector);
  inspectorLayout->addWidget(Caption("LabelProperties", "Properties", inspector));
  // The main inspector, whose changes mark the worksheet modified through its frame.
  FInspectorHost = std::make_unique<inspector::TInspectorHost>(inspector::TInspectorHost::hpStudio, *g.Prompt);
  FInspectorHost->OnDesignMode = [&g] { return g.DesignMode; };
  FInspectorPane = new TWorkInspectorFrame(StudioGui(), *FInspectorHost, inspector);
  FInspectorPane->LoadLayout(store);
  // Stays off until AfterLogon, which turns it on for designers only.
  FInspectorPane->SetLoggedOn(false);
  inspectorLayout->addWidget(FInspectorPane, 1);
  // A page created, loaded or closed: the editors go and nothing is inspected.
  connect(FPages, &QTabWidget::currentChanged, this, [this] { FInspectorPane->Inspector->Clear(true); });
  // The selection and the inspector: one component selected is inspected; the inspector's
  // changes move the handles, and an editor's new object empties the selection.
  {
    // Joins selection and inspector in both directions. The selection calls Inspect with a
    // component, or with null to clear the inspector. In return the inspector calls
    // OnClearSelection and OnPropertyChanged; the latter marks the frame modified, if the target
    // has one, and updates the handles, since a changed property may have moved the component.
    designer::TDesignProgram& p = FDesigner->Selection().Program();
    p.Inspect = [this](model::TComponent* iControl) {
      if (iControl)
        FInspectorPane->Inspector->Load(iControl);
      else
        FInspectorPane->Inspector->Clear(false);
    };
    p.CloseEditors = [this] { FInspectorPane->Inspector->CloseEditors(); };
    p.RefreshInspector = [this] {
      FInspectorPane->Inspector->CheckRefresh(FInspectorPane->Inspector->ActiveObject().Component());
    };
    FInspectorHost->OnClearSelection = [this](bool iInspector) { FDesigner->Selection().Clear(iInspector); };
    FInspectorHost->OnPropertyChanged = [this](const model::TInspectorTarget& iTarget, bool) {
      if (model::TFrame* f = iTarget.Frame()) f->AddModified();
      FDesigner->Selection().ShowCatcher();
    };
  }
  // This setting and the next are shared by the program and refer to g; the destructor empties
  // both.
  inspector::SetEditorStore({[&g] { return g.LoadStore(); }, [&g](const client::TIniStore& s) { g.SaveStore(s); }});
  inspector::SetFormPlacement(files::StorePlacement([&g] { return g.LoadStore(); },
                                                    [&g](const client::TIniStore& s) { g.SaveStore(s); }, true));
  SetGroupsServer([&g] { return TGroupsServer{&g.Runner, &g.Connection}; });
  // The components' editor windows, beside the main inspector.
  FDesignHost.Editor = [this](const QString& iEditor, model::TComponent& iComponent) {
    // Tries the value editors first and then the studio's own editor windows, whose answer is the
    // result. InstallActionHost later puts the picker windows in front of this chain.
    auto& globals = Globals();
    // The editors take a prompt by reference; this one steps in while none is set.
    model::TRecordingPrompt nobody;
    if (inspector::OpenValueEditor(inspector::dpStudio, iEditor, iComponent, globals.Prompt ? *globals.Prompt : nobody,
                                   this))
      return true;
    TEditorContext context;
    context.Inspector = FInspectorPane->Inspector;
    context.Prompt = globals.Prompt;
    context.Host = &FDesignHost;
    context.Runner = &globals.Runner;
    context.Connection = &globals.Connection;
    context.SelectComponent = [this](model::TComponent* iOf, const QString& iName) {
      FDesigner->Selection().SelectComponentByName(iOf, iName);
    };
    return OpenStudioEditor(iEditor, iComponent, context);
  };
  // Captions and page names through the text dialog, which stays open on a blank answer.
  FDesignHost.StringEditor = [this](const QString& iTitle, const QString&, QString& ioText) {
    model::TRecordingPrompt nobody;
    return inspector::AskString(inspector::dpStudio, Globals().Prompt ? *Globals().Prompt : nobody, this, iTitle,
                                ioText);
  };
  auto* objects = Named(new QWidget, "PanelObjects");
  auto* objectsLayout = new QVBoxLayout(objects);
  objectsLayout->addWidget(Caption("LabelObjects", "Objects", objects));
  FWorkObjects =
      new TWorkObjectsFrame([&g] { return g.Connection.Designer; }, [&g] { return g.Connection.Active(); },
                            [](int iImage) { return widgets::Picture(widgets::plStudioMenus, iImage); }, objects);
  objectsLayout->addWidget(FWorkObjects, 1);
  splitterObjects->addWidget(inspector);
  splitterObjects->addWidget(objects);
  splitterObjects->setStretchFactor(0, 1);
  splitter->addWidget(FPanelLeft);
  splitter->addWidget(FForms);
  splitter->addWidget(FPanelRight);
  splitter->setStretchFactor(1, 1);
  // The panes' sizes as the window left them, unless in batch mode. A pane is never narrower
  // (or lower) than 50 pixels, so that a stored size of 0 cannot make it vanish.
  if (!g.CommandLine.Batch) {
    // A stored 30 becomes 50 and a stored 5000 becomes 2000. Without stored values the side panes
    // get a width of 244 and the lower panes a height of 313.
    const char* form = "Form\\WinStartForm";
    FPaneSizes = {std::clamp(store.ReadInteger(form, "PanelLeft\\Width", 244), 50, 2000),
                  std::clamp(store.ReadInteger(form, "PanelRight\\Width", 244), 50, 2000),
                  std::clamp(store.ReadInteger(form, "PanelFiles\\Height", 313), 50, 2000),
                  std::clamp(store.ReadInteger(form, "PanelObjects\\Height", 313), 50, 2000)};
  }
  // With the default side panes 244 + 612 + 244 make 1100, the width the window is given below. If
  // the sum differs from the real width, the splitter shares the difference out by these sizes.
  splitter->setSizes({FPaneSizes[0], 612, FPaneSizes[1]});
  splitterFiles->setSizes({400, FPaneSizes[2]});
  splitterObjects->setSizes({400, FPaneSizes[3]});
  // The sizes are taken while the panes are shown: hidden panes measure 0.
  auto keep = [this, splitter, splitterFiles, splitterObjects] {
    if (!FPanelLeft->isVisible()) return;
    const QList<int> across = splitter->sizes(), files = splitterFiles->sizes(), objects = splitterObjects->sizes();
    // A size of 0 is a pane dragged shut; it is not kept, so the pane comes back at its last real
    // width.
    if (across.size() == 3 && across[0] > 0) FPaneSizes[0] = across[0];
    if (across.size() == 3 && across[2] > 0) FPaneSizes[1] = across[2];
    if (files.size() == 2 && files[1] > 0) FPaneSizes[2] = files[1];
    if (objects.size() == 2 && objects[1] > 0) FPaneSizes[3] = objects[1];
  };
  connect(splitter, &QSplitter::splitterMoved, this, keep);
  connect(splitterFiles, &QSplitter::splitterMoved, this, keep);
  connect(splitterObjects, &QSplitter::splitterMoved, this, keep);
  setCentralWidget(splitter);

  // Menus, icon bar and keys from the rows.
  Named(menuBar(), "BarMain", "Main");
  // Creates the actions from the rows. Action() finds them by name from here on, so the tick in
  // the next line, SetSkin and SetTouch have to follow.
  BuildActions(StudioActionRows(*this), new widgets::TIconBar("BarIcons", "Icons", 25, false, this), StudioIconBar());
  // Menu numbers are one above the language index: -1 ticks MenuLanguageList0, and 1 ticks
  // MenuLanguageList2.
  Action("MenuLanguageList" + QString::number(FLanguage + 1))->setChecked(true);

  InstallWorksheetWindows();

  auto* status = Named(new QLabel, "LabelStatus");
  SetStatusLabel(status);
  Named(statusBar(), "StatusBar")->addWidget(status, 1);
  resize(1100, 800);

  InstallMessenger();
  InstallDataHost(false);
  InstallItemWindow();
  // ToolHost is passed as a function here and below, so a host is made when one is asked for and
  // not now, during construction.
  InstallDataWindows([this] { return ToolHost(); });
  InstallDataCopyWindow([this] { return ToolHost(); });
  InstallDataInputWindow([this] { return ToolHost(); });
  InstallDataStructureWindow([this] { return ToolHost(); });
  InstallCollectionEditor();
  // Wraps the FDesignHost.Editor assigned above, so it must not run before that assignment.
  InstallActionHost();
  // Printing: the worksheet's composition and the components' own prints and exports, their
  // windows over this one.
  SetPrinting(std::make_unique<widgets::TWorksheetPrinting>(widgets::StudioPrintRules(
      g.Prompt, this, [this] { return Globals().LoadStore(); },
      [this](const client::TIniStore& iStore) { Globals().SaveStore(iStore); },
      [this](model::TFrame& iFrame) {
        widgets::TWorksheetView* view = dialogs::ViewOf(*FPages, iFrame);
        return view ? view->grab().toImage() : QImage();
      })));
  // The look: the stored one, unless "CustomSettings.txt" beside the program names another.
  QString look = QString::fromStdString(store.ReadString("Settings\\Skin", "Name", "Colorful"));
  client::TIniStore custom;
  if (custom.LoadFile((QCoreApplication::applicationDirPath() + "/CustomSettings.txt").toStdString()) &&
      custom.ValueExists("Layout", "Skin"))
    look = QString::fromStdString(custom.ReadString("Layout", "Skin", ""));
  g.Styles.AddCustom(custom.Text());
  SetSkin(SkinNameToCaption(CaptionToSkinName(look)), false);
  // Tablet mode: stored, else as "CustomSettings.txt" says (a value that is no Boolean keeps
  // it); the command line's TOUCH=True wins.
  bool tablet = store.ReadBool("Settings\\Skin", "Touch", false);
  if (custom.ValueExists("Layout", "Touch")) tablet = custom.ReadBool("Layout", "Touch", tablet);
  // The command line can switch tablet mode on but not off: a stored true stays when TOUCH is
  // absent. The false here and in SetSkin above means that applying the look at the start writes
  // nothing to the store.
  SetTouch(g.CommandLine.Touch || tablet, false);
  SetStudioColorTheme(client::TextToColorTheme(store.ReadString("Settings\\Theme", "Name", "Default")));
  // The start goes on once the window exists: the private message 11041.
  messages.Post(designer::pmStart);
}

// Reached through the posted message, so the event loop is running, without which exit would do
// nothing. Batch mode does its work here and ends the program; otherwise the designer message sets
// panes and menus before the log-on dialog opens.
void TWinStartForm::Start() {
  if (Globals().CommandLine.Batch) {
    RunBatch();
    QCoreApplication::exit(0);
    return;
  }
  SendGlobalMessage(mkDesignerChange);
  CommandLogon();
}

// The log gets its start and end entries whether or not the log-on succeeds. The script runs in
// the page that is focused after the log-on; a missing page and a script that RunBatchScript does
// not find each leave their own message in the log.
int TWinStartForm::RunBatch() {
  auto& g = Globals();
  g.Log->AddStart();
  g.Log->AddConnection(g.CommandLine.Script);
  if (g.Session.Logon(true)) {
    model::TFrame* frame = FPages->FocusedFrame();
    if (!frame)
      g.Log->Add("Message", LnStr("No worksheet."));
    else if (!RunBatchScript(*frame, g.CommandLine.Script))
      g.Log->Add("Message", LnStr("Script not found."));
  }
  g.Log->AddEnd();
  g.Session.Logoff(false);
  return 0;
}

widgets::TLogonDialog* TWinStartForm::NewLogonDialog() { return new TWinLogonForm(Globals(), this); }

void TWinStartForm::ShowWorksheets(bool iShow) { FForms->ShowPages(iShow); }

// The pointers lead into the window's globals, so the result must not outlive the window. Settings
// go through functions and are read from the file when needed.
files::TServerAccess TWinStartForm::FilesAccess() {
  auto& g = Globals();
  return {&g.Connection, &g.Runner, g.Prompt, [this] { return Globals().LoadStore(); },
          [this](const client::TIniStore& iStore) { Globals().SaveStore(iStore); }};
}

void TWinStartForm::FilesChanged() { FFilesPane->UpdateFiles(); }

// Opens the system editor for the worksheet that WithWorksheet supplies. It works with the main
// inspector and the same design host, so component editors opened from there take the same chain
// as those of this window.
void TWinStartForm::CommandViewSystem() {
  WithWorksheet([this](model::TFrame& iFrame) {
    auto& g = Globals();
    TSystemEditorContext context;
    context.Gui = &StudioGui();
    context.Prompt = g.Prompt;
    context.Host = &FDesignHost;
    context.MainInspector = FInspectorPane->Inspector;
    context.LoadStore = [&g] { return g.LoadStore(); };
    context.SaveStore = [&g](const client::TIniStore& s) { g.SaveStore(s); };
    // The handler may run after this method has returned. That works because g is itself a
    // reference: the capture leads to the globals and not to a local object.
    context.PreviewCommand = [&g](const client::TCommand& iCommand, QWidget* iParent) {
      auto* preview = new TCommandPreviewForm(
          {[&g] { return g.LoadStore(); }, [&g](const client::TIniStore& s) { g.SaveStore(s); }}, g.Prompt,
          QString::fromStdString(g.Connection.User), iParent);
      preview->setWindowFlag(Qt::Window);
      // Modality has to be set before show() to take effect; show() itself does not wait for the
      // window to close.
      preview->setWindowModality(Qt::ApplicationModal);
      preview->LoadCommand(iCommand);
      preview->show();
    };
    OpenSystemEditor(iFrame, context, this);
  });
}

// Needs the pages and FDesigner, so it runs late in the constructor. The list of open worksheets
// is handed to shared code as a function holding this window, which the destructor takes back.
void TWinStartForm::InstallWorksheetWindows() {
  // A component names another one of an open worksheet by its file ("[Studio\Sales].[Command1]").
  SetOpenWorksheets([this] {
    std::vector<model::TFrame*> frames;
    for (int i = 0; i < FPages->count(); ++i)
      if (model::TFrame* f = FPages->FrameAt(i)) frames.push_back(f);
    return frames;
  });
  auto& g = Globals();
  auto picture = [](int i) { return widgets::Picture(widgets::plStudioMenus, i); };
  // The chosen component: the pages that hold it in front.
  auto select = [this](model::TFrame& iFrame, model::TComponent* iComponent) {
    // A frame may have no view, and then nothing is brought to the front. Without a component the
    // frame itself is selected.
    widgets::TWorksheetView* view = dialogs::ViewOf(*FPages, iFrame);
    if (iComponent && view) dialogs::BringToFront(*view, *iComponent);
    FDesigner->Selection().PlaceControl(iComponent ? iComponent : &iFrame);
  };
  SetDesigner(std::make_unique<dialogs::TWorksheetWindows>(
      dialogs::TWorksheetWindowsContext{this, FPages,
                                        StudioObjectsRules(
                                            picture, g.Prompt, select, [this] { return Globals().LoadStore(); },
                                            [this](const client::TIniStore& iStore) { Globals().SaveStore(iStore); }),
                                        StudioOverviewRules(), g.Prompt,
                                        [this] { FInspectorPane->Inspector->CloseEditors(); }},
      std::make_unique<designer::TDesignerCommands>(FDesigner->Selection())));
}

void TWinStartForm::InstallActionHost() {
  auto* host = new components::TShellActionHost(widgets::prStudio, *this, false);
  host->OnRefresh = [this] { CommandRefresh(); };
  host->OnSettings = [this, host](model::TFrame& iFrame, bool iLoad) {
    auto& g = Globals();
    TSettingsFolderAccess access{g.Folders.SettingsFolder, g.Prompt, [&g] { return g.LoadStore(); },
                                 [&g](const client::TIniStore& s) { g.SaveStore(s); }};
    // Both forms share one base, so the steps after the choice are the same. The frame is loaded
    // before the form is shown, and the form is freed once ShowModal has returned.
    std::unique_ptr<TViewSettingsForm> form;
    if (iLoad)
      form = std::make_unique<TDesignLoadSettingsForm>(access, this);
    else
      form = std::make_unique<TDesignSaveSettingsForm>(access, this);
    form->LoadFrame(iFrame);
    host->ShowModal(*form);
  };
  // The components' editor windows that are pickers; the others as before.
  FDesignHost.Editor = [this, others = FDesignHost.Editor](const QString& iEditor, model::TComponent& iComponent) {
    // others is a copy of the former function, taken before the assignment; calling
    // FDesignHost.Editor here would enter this lambda again without end. A picker's name ends the
    // search, even if its window reports false.
    if (pickers::PickerWindowNames().contains(iEditor))
      return pickers::OpenPickerWindow(inspector::dpStudio, iEditor, iComponent, this);
    return others && others(iEditor, iComponent);
  };
}

// Shared functions that refer to this window are emptied first. The inspector pane is deleted by
// hand, because child widgets otherwise go with the QWidget base, which is destroyed after this
// class's members and so after FInspectorHost. A deleted child leaves its parent's list, so it is
// not deleted twice.
TWinStartForm::~TWinStartForm() {
  SetOpenWorksheets({});
  RemoveStudioScriptHost();
  // The editors' and dialogs' places are kept in this window's store, which goes with it.
  inspector::SetEditorStore({});
  inspector::SetFormPlacement({});
  // The inspector goes before the host it was made with.
  delete FInspectorPane;
  FInspectorPane = nullptr;
}

// Tool windows left from before are closed, then the tree is loaded with only its top level open.
// The inspector depends on the Designer flag, while the database pane is switched on for
// everybody.
void TWinStartForm::AfterLogon() {
  CloseToolForms();
  LoadDatabaseTree(false);
  FDatabasePane->SetLoggedOn(true);
  FInspectorPane->SetLoggedOn(Globals().Connection.Designer);
  FWorkObjects->Messenger(TMessenger::Of(mkDatabaseLogon));
}

void TWinStartForm::OpenInfos(model::TFrame& iFrame, bool iEditable) {
  inspector::OpenWorksheetInfos(iFrame, iEditable, inspector::dpStudio, *Globals().Prompt, this);
}

// Takes back what AfterLogon set up and empties tree and inspector, so nothing of the former
// database stays in view.
void TWinStartForm::AfterLogoff() {
  CloseToolForms();
  FDatabaseModel->Clear();
  FDatabasePane->SetLoggedOn(false);
  FInspectorPane->SetLoggedOn(false);
  FInspectorPane->Inspector->Clear(true);
  FWorkObjects->Messenger(TMessenger::Of(mkDatabaseLogoff));
}

void TWinStartForm::OtherNotice(const TMessenger& iNotice) {
  if (iNotice.Kind == mkDatabaseUpdate && Globals().Connection.Designer) LoadDatabaseTree(true);
}

// Takes the sizes as they are, so callers first make sure that the panes are shown. The splitters
// are found by the object names given in the constructor, which must not change on one side alone.
void TWinStartForm::KeepPaneSizes() {
  auto* across = findChild<QSplitter*>("SplitterLeft");
  auto* files = findChild<QSplitter*>("SplitterFiles");
  auto* objects = findChild<QSplitter*>("SplitterObjects");
  FPaneSizes = {across->sizes()[0], across->sizes()[2], files->sizes()[1], objects->sizes()[1]};
}

// When the panes go, their sizes are read before setVisible, as hidden panes measure 0. When they
// come back, the kept sizes are applied and the centre takes the rest.
void TWinStartForm::ShowPanes(bool iDesign) {
  // The manager is a designer's tool: it goes with the designer mode.
  if (!iDesign) CloseToolForms();
  // Design mode switched off: the selection is emptied and the inspector's editors close.
  if (FDesigner) FDesigner->Selection().DesignModeChanged(iDesign);
  if (FPanelLeft->isVisible() && !iDesign) KeepPaneSizes();
  FPanelLeft->setVisible(iDesign);
  FPanelRight->setVisible(iDesign);
  if (iDesign) {
    auto* across = findChild<QSplitter*>("SplitterLeft");
    QList<int> sizes = across->sizes();
    const int total = sizes[0] + sizes[1] + sizes[2];
    // With a total of 1300 and panes of 300 and 244 the centre gets 756. If the panes leave less
    // than 50, it is still given 50.
    across->setSizes({FPaneSizes[0], std::max(50, total - FPaneSizes[0] - FPaneSizes[1]), FPaneSizes[1]});
  }
}

// For designers only. With iKeep the state of the view is saved before the request and put back
// after the model was filled; without it the tree opens at its top level. A failed request leaves
// the tree empty.
void TWinStartForm::LoadDatabaseTree(bool iKeep) {
  auto& g = Globals();
  if (!g.Connection.Designer) return;
  // The opened, focused and selected nodes and the first shown one, by level and name.
  files::TTreeSettings state(*FDatabaseTree, true, true, true, true, 0);
  if (iKeep) state.Save();
  client::TCommand command(g.Connection, true);
  command.Input() = client::DatabaseTreeRequest();
  if (g.Runner.Run(command, true))
    FDatabaseModel->Load(command.Table());
  else
    FDatabaseModel->Clear();
  if (iKeep)
    state.Load();
  else
    FDatabaseTree->expandToDepth(0);
}

// Translates a method of the designer interface into the name that the designer's PostEdit takes.
// A method not in the table posts nothing.
void TWinStartForm::PostEdit(void (widgets::IDesignerCommands::*iCommand)()) {
  using D = widgets::IDesignerCommands;
  static const std::pair<void (D::*)(), const char*> kCommands[] = {{&D::EditCut, "Cut"},
                                                                    {&D::EditCopy, "Copy"},
                                                                    {&D::EditPaste, "Paste"},
                                                                    {&D::EditDuplicate, "Duplicate"},
                                                                    {&D::EditClear, "Clear"}};
  for (const auto& [command, name] : kCommands)
    if (command == iCommand) FDesigner->PostEdit(name);
}

// Worksheets come first, then the tree, then the console if there is one. The tree is reached by
// the message, which comes back through OtherNotice, and only in design mode.
void TWinStartForm::CommandRefresh() {
  auto& g = Globals();
  // A session the server no longer knows is noticed here and announced.
  if (!g.Session.CheckAlive()) return;
  for (QObject* f : FPages->Frames()) static_cast<model::TFrame*>(f)->Refresh(FPages->Rules().DirectClasses);
  if (g.DesignMode) SendGlobalMessage(mkDatabaseUpdate);
  if (FConsole) FConsole->UpdateAll();
}

// Bundles what the tool windows need. It refers to the globals of this window and must not outlive
// them; Load and LoggedOn answer with the state at the time of the call.
TToolHost TWinStartForm::ToolHost() {
  auto& g = Globals();
  TToolHost host;
  host.Connection = &g.Connection;
  host.Runner = &g.Runner;
  host.Prompt = g.Prompt;
  host.Load = [&g] { return g.LoadStore(); };
  host.Save = [&g](const client::TIniStore& iStore) { g.SaveStore(iStore); };
  host.LoggedOn = [&g] { return g.Connection.Active(); };
  host.SaveDatabase = [this] { CommandSaveDatabase(); };
  return host;
}

void TWinStartForm::CommandToolsConsole() {
  auto& g = Globals();
  if (!g.Session.CheckAlive()) {
    g.Prompt->ShowMessage(LnStr("Not connected."));
    return;
  }
  // While a console exists it is used again: later calls only show it and bring it to the front,
  // without LoadConsole.
  if (!FConsole) {
    FConsole = new TToolConsoleForm(ToolHost(), this);
    FConsole->LoadConsole();
  }
  FConsole->show();
  FConsole->raise();
  FConsole->activateWindow();
}

void TWinStartForm::CommandToolsData(const QString& iWindow) {
  if (!Globals().Session.CheckAlive()) return Globals().Prompt->ShowMessage(LnStr("Not connected."));
  OpenWindow(iWindow, {}, this);
}

void TWinStartForm::CommandToolsLog() {
  auto& g = Globals();
  if (!g.Session.CheckAlive()) {
    g.Prompt->ShowMessage(LnStr("Not connected."));
    return;
  }
  if (FLog) {
    FLog->raise();
    FLog->activateWindow();
    return;
  }
  FLog = new TToolLogForm(ToolHost(), this);
  FLog->LoadLog();
  FLog->show();
}

// The qualified call reaches the function of the namespace; without studio:: this method would
// call itself. Then the direct children that are tools are closed, where isWindow leaves those
// embedded in the main window alone.
void TWinStartForm::CloseToolForms() {
  studio::CloseToolForms();
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (qobject_cast<IIntTool*>(w) && w->isWindow()) w->close();
}

void TWinStartForm::CommandSaveDatabase() {
  SaveDatabaseAsk();
  FPages->SaveAll();
}

void TWinStartForm::CommandLogon() {
  CloseToolForms();
  TShellWindow::CommandLogon();
}

// The tool windows are closed while the connection they work with is still there.
void TWinStartForm::CommandLogoff() {
  CloseToolForms();
  TShellWindow::CommandLogoff();
}

void TWinStartForm::closeEvent(QCloseEvent* iEvent) {
  // The tool windows store their settings before the main window writes its own.
  CloseToolForms();
  // A tool window closed just before sends no update while the session ends.
  FClosing = true;
  TShellWindow::closeEvent(iEvent);
  // The Ending service reads FClosing. If the closing was cancelled, the event is not accepted and
  // the flag goes back to false, so the program does not count as ending any longer.
  FClosing = iEvent->isAccepted();
}

void TWinStartForm::CommandManager() { ShowToolDatabasePage({}, this); }

// Fills the services shared by the admin windows and then installs the windows. The services are
// functions that read the globals when called, so they need no new setup after another log-on.
void TWinStartForm::InstallAdminServices() {
  TAdminServices& s = AdminServices();
  auto& g = Globals();
  s.CheckAlive = [&g] { return g.Session.CheckAlive(); };
  s.DesignMode = [&g] { return g.DesignMode; };
  s.Admin = [&g] { return g.Connection.Admin; };
  s.LoggedOn = [&g] { return g.Connection.Active(); };
  s.Ending = [this] { return FClosing; };
  s.Database = [&g] { return QString::fromStdString(g.Connection.Database); };
  s.DatabaseUpdate = [] { SendGlobalMessage(mkDatabaseUpdate); };
  s.ShowManager = [this](const QString& iKind) { ShowToolDatabasePage(iKind, this); };
  InstallCopyWindows();
  // The constructor assigns FFileRules only after this method has run, so the rules are fetched by
  // a function when they are needed.
  InstallFileWindows([this] { return &FFileRules; }, [this] { return FilesAccess(); });
  InstallDimensionWindows();
  InstallNewNamesWindows();
  InstallTreeWindows();
  InstallNamedWindows();
  InstallItemsWindow();
  InstallTableWindows();
  InstallLinkWindows();
  InstallUsageWindows();
  InstallSubtreeItemsWindow();
  InstallDistributionWindows();
  InstallImportWindows();
  InstallCalculationWindows();
  InstallScriptTextWindows();
  InstallScriptWindows();
  InstallScriptRunWindows();
  InstallTreeItemsWindow();
  InstallSubtableItemsWindow();
  InstallRoleWindows();
  InstallUserWindows();
  InstallPermissionsWindows();
  InstallVisualScriptWindows(*g.Prompt);
}

void TWinStartForm::CommandTest() { (new TWinTestForm(this))->open(); }

// Stores the choice for the next start; FLanguage and the captions stay as they are. The loop puts
// the tick back to the language in use. It runs up to and including the number of languages,
// because English is one entry more: with two languages the numbers go from 0 to 2.
void TWinStartForm::ChooseLanguage(int iIndex) {
  auto& g = Globals();
  client::TIniStore store = g.LoadStore();
  store.WriteInteger("Settings\\Language", "Index", iIndex);
  g.SaveStore(store);
  g.Prompt->ShowMessage(LnStr("A restart of the program is required to activate the language."));
  for (int i = 0; i <= int(StudioLanguages().size()); ++i)
    Action("MenuLanguageList" + QString::number(i))->setChecked(i == FLanguage + 1);
}

// iStore is true for a choice of the user and false at the start, where the value may come from
// the command line. setChecked does not emit triggered, so ticking the entry does not lead back
// here.
void TWinStartForm::SetTouch(bool iTouch, bool iStore) {
  FTouch = iTouch;
  Action("MenuViewTouch")->setChecked(iTouch);
  // Rows a finger can hit.
  FDatabaseTree->setStyleSheet(iTouch ? "QTreeView::item { min-height: 32px; }" : QString());
  if (iStore) {
    client::TIniStore store = Globals().LoadStore();
    store.WriteBool("Settings\\Skin", "Touch", iTouch);
    Globals().SaveStore(store);
  }
}

void TWinStartForm::SetSkin(const QString& iCaption, bool iNotify) {
  FSkin = SkinNameToCaption(CaptionToSkinName(iCaption));
  // Starts from the style's own palette, so that no colours of the former look remain.
  QPalette palette = QApplication::style()->standardPalette();
  if (FSkin == "Black") {
    palette = QPalette(QColor(45, 45, 48), QColor(30, 30, 30));
    // Light texts where they can be used, grey ones where they cannot.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(QPalette::Active, role, QColor(241, 241, 241));
      palette.setColor(QPalette::Inactive, role, QColor(241, 241, 241));
      palette.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    }
    palette.setColor(QPalette::Base, QColor(37, 37, 38));
  } else if (FSkin == "Colorful") {
    palette.setColor(QPalette::Highlight, QColor(43, 87, 154));
    palette.setColor(QPalette::Window, QColor(243, 243, 243));
  }
  setPalette(palette);
  // The dark look takes the pictures drawn for dark backgrounds.
  if (widgets::DarkPictures() != (FSkin == "Black")) {
    // Runs only when the look passes between dark and light: from Colorful to Black it does, from
    // Default to Colorful it does not. Icons handed to actions and to the log-on button have to be
    // set again, while the tree needs only a repaint and the objects pane a notice.
    widgets::SetDarkPictures(FSkin == "Black");
    Actions()->ApplyPictures();
    if (auto* logon = LogonButton()) logon->setIcon(widgets::Picture(widgets::plStudioMenus, 31));
    FDatabaseTree->viewport()->update();
    FWorkObjects->Messenger(TMessenger::Of(mkSkinChange));
  }
  for (const char* look : {"Default", "Colorful", "Black"})
    Action(QString("MenuSkin") + look)->setChecked(FSkin == look);
  if (iNotify) {
    client::TIniStore store = Globals().LoadStore();
    store.WriteString("Settings\\Skin", "Name", FSkin.toStdString());
    Globals().SaveStore(store);
    SendGlobalMessage(mkSkinChange);
  }
}

// Writes into the caller's store and leaves saving the file to the caller. A batch run did not
// read the pane sizes and does not write them either; the look is written in both modes.
void TWinStartForm::SaveWindowState(client::TIniStore& ioStore) {
  if (!Globals().CommandLine.Batch) {
    FFilesPane->SaveLayout(ioStore);
    if (FPanelLeft->isVisible()) KeepPaneSizes();
    const char* form = "Form\\WinStartForm";
    FInspectorPane->SaveLayout(ioStore);
    // A pane dragged shut measures 0 and is stored as 50, so it can be seen at the next start.
    ioStore.WriteInteger(form, "PanelLeft\\Width", std::max(50, FPaneSizes[0]));
    ioStore.WriteInteger(form, "PanelRight\\Width", std::max(50, FPaneSizes[1]));
    ioStore.WriteInteger(form, "PanelFiles\\Height", std::max(50, FPaneSizes[2]));
    ioStore.WriteInteger(form, "PanelObjects\\Height", std::max(50, FPaneSizes[3]));
  }
  // The look, the tablet mode and the colour theme as they are now.
  ioStore.WriteString("Settings\\Skin", "Name", FSkin.toStdString());
  ioStore.WriteBool("Settings\\Skin", "Touch", FTouch);
  ioStore.WriteString("Settings\\Theme", "Name", client::ColorThemeToText(StudioColorTheme()));
}

}  // namespace zelq::studio
