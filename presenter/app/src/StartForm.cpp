#include "zelq/presenter/StartForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "Button/ShellActionHost.h"
#include "DataShared/PresenterData.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/KeychainStore.h"
#include "zelq/data/WaitCursor.h"
#include "zelq/dialogs/FileDrag.h"
#include "zelq/dialogs/WorksheetLinks.h"
#include "zelq/dialogs/WorksheetWindows.h"
#include "zelq/files/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/pickers/PickerWindows.h"
#include "zelq/presenter/AppLogonForm.h"
#include "zelq/presenter/AppSettingsForms.h"
#include "zelq/presenter/DataEditors.h"
#include "zelq/presenter/DesktopItemFilterForm.h"
#include "zelq/presenter/DesktopSettingsForms.h"
#include "zelq/presenter/PresenterActions.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/presenter/PresenterWorksheets.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/SmallDialogs.h"
#include "zelq/widgets/WidgetPrompt.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::Named;

namespace {

// Window, title, about box's product, about and password windows, pictures, class filters.
const widgets::TShellOptions kPresenterShell{
    "StartForm", "Calverin", "Calverin", "DesktopAboutForm", "DesktopEditPasswordForm", widgets::plPresenterMenus,
    true};

// HOST=<host> and PORT=<port> on the command line, as the studio takes them, name the server in
// place of the stored one (any case, quotes dropped); a port that is no number keeps the stored.
void TakeServerArguments(const QStringList& iArguments, client::TConnection& ioConnection) {
  for (QString arg : iArguments) {
    arg.remove('"');
    arg = arg.trimmed();
    const qsizetype eq = arg.indexOf('=');
    if (eq <= 0) continue;
    const QString name = arg.left(eq).trimmed().toUpper();
    const std::string value = arg.mid(eq + 1).trimmed().toStdString();
    int port = 0;
    if (name == "HOST" && !value.empty())
      ioConnection.Host = value;
    else if (name == "PORT" && client::TryTextToInt(value, port) && port > 0 && port < 65536)
      ioConnection.Port = port;
  }
}

}  // namespace

TStartForm::TStartForm(IUserPrompt* iPrompt, TFormFactor iFormFactor)
    : TShellWindow(std::make_unique<TAppGlobals>(), kPresenterShell) {
  auto& g = Globals();
  g.FormFactor = iFormFactor;
  g.Desktop = !iFormFactor.Phone;
  // The application globals first.
  g.Folders = PresenterFolders();
  g.SettingsFile = g.Folders.SettingsFile;
  g.WorksheetsFolder = g.Folders.WorksheetsFolder;
  CreateFolders(g.Folders);
  if (iPrompt) {
    g.Prompt = iPrompt;
  } else {
    g.OwnPrompt = std::make_unique<widgets::TWidgetPrompt>("Calverin", this);
    g.Prompt = g.OwnPrompt.get();
  }
  g.Runner.SetPrompt(g.Prompt);
  g.Secrets = std::make_unique<data::TKeychainStore>("CalverinApp");
  g.Session.SetSecretStore(g.Secrets.get());
  client::TIniStore store = g.LoadStore();
  g.Session.LoadSettings(store);
  TakeServerArguments(QCoreApplication::arguments(), g.Connection);
  g.DesignMode = g.Desktop;
  // The language the last choice stored, so that every text below is translated.
  const QString fallback = QLocale::system().language() == QLocale::German ? "DE" : Languages().ID();
  Languages().SetID(QString::fromStdString(store.ReadString("StartForm", "Language", fallback.toStdString())));

  auto* client = Named(new QWidget(this), "PanelClient");
  auto* row = new QHBoxLayout(client);
  row->setContentsMargins(0, 0, 0, 0);
  FPanelLeft = Named(new QWidget, "PanelLeft");
  FPanelLeft->setFixedWidth(244);
  // Each column: a pane filling the rest above one of 313 pixels at the bottom.
  auto column = [](QWidget* iColumn, const char* iTop, const char* iTopLabel, const char* iTopText, const char* iBottom,
                   const char* iBottomLabel, const char* iBottomText) {
    auto* layout = new QVBoxLayout(iColumn);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = Named(new QWidget, iTop);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->addWidget(Named(new QLabel(LnStr(iTopText)), iTopLabel, iTopText));
    topLayout->addStretch(1);
    auto* bottom = Named(new QWidget, iBottom);
    bottom->setFixedHeight(313);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->addWidget(Named(new QLabel(LnStr(iBottomText)), iBottomLabel, iBottomText));
    bottomLayout->addStretch(1);
    layout->addWidget(top, 1);
    layout->addWidget(bottom);
    return bottom;
  };
  FPanelFiles =
      column(FPanelLeft, "PanelDatabase", "LabelDatabase", "Database", "PanelFiles", "LabelFiles", "Worksheets");
  // The files tree below the pane's label, in place of its stretch.
  // A file dragged onto a worksheet becomes a button that opens it.
  FFileRules = PresenterFileRules([](int i) { return widgets::Picture(widgets::plPresenterMenus, i); },
                                  dialogs::FileDragData, dialogs::FileDragMimeType());
  FFilesPane = NewWorkFiles(
      FFileRules, FilesAccess(),
      {[this](const QString& iProposal) { DesignOnly([this, iProposal] { CommandNew(iProposal); }); },
       [this](const QString& iFile) { Tabs()->Load(iFile, false); }, [this] { return Globals().Connection.Designer; }},
      FPanelFiles);
  auto* filesLayout = static_cast<QVBoxLayout*>(FPanelFiles->layout());
  delete filesLayout->takeAt(filesLayout->count() - 1);
  filesLayout->addWidget(FFilesPane, 1);
  SetWorksheetFiles(std::make_unique<files::TWorksheetDialogs>(FFileRules, FilesAccess(), this));
  FPanelRight = Named(new QWidget, "PanelRight");
  FPanelRight->setFixedWidth(244);
  FPanelObjects =
      column(FPanelRight, "PanelInspector", "LabelProperties", "Properties", "PanelObjects", "LabelObjects", "Objects");
  // The object inspector fills the "Properties" pane below its caption.
  FInspectorHost = std::make_unique<inspector::TInspectorHost>(inspector::TInspectorHost::hpPresenter, *g.Prompt);
  FInspectorHost->OnDesignMode = [&g] { return g.DesignMode; };
  inspector::SetFormPlacement(files::StorePlacement([&g] { return g.LoadStore(); },
                                                    [&g](const client::TIniStore& s) { g.SaveStore(s); }, false));
  FInspectorPane = new TInspectorPane(PresenterGui(), *FInspectorHost);
  {
    auto* pane = static_cast<QVBoxLayout*>(FPanelRight->findChild<QWidget*>("PanelInspector")->layout());
    delete pane->takeAt(pane->count() - 1);
    pane->addWidget(FInspectorPane, 1);
  }
  QAction* infos = FInspectorPane->Inspector->Menu()->addAction(LnStr("Worksheet Infos"));
  infos->setObjectName("MenuInspectorInfos");
  connect(infos, &QAction::triggered, this, [this] { CommandInfos(); });
  auto* centre = new QVBoxLayout;
  auto* tabs = new TDesignTabControl(g, client);
  SetTabs(tabs);
  // The designer over the tabs, with its own clipboard and the component menu.
  FDesigner = std::make_unique<TPresenterDesigner>(designer::ShellDesignerContext(g, FDesignHost, this), this);
  // A double click in design mode opens the component's editor beside the inspector.
  FDesignHost.Editor = [this](const QString& iEditor, model::TComponent& iComponent) {
    model::TRecordingPrompt nobody;
    return inspector::OpenValueEditor(inspector::dpPresenter, iEditor, iComponent,
                                      Globals().Prompt ? *Globals().Prompt : nobody, this) ||
           OpenPresenterEditor(iEditor, iComponent, Globals().Prompt);
  };
  // The first page's and the captions' texts through the text dialog.
  FDesignHost.StringEditor = [this](const QString& iTitle, const QString&, QString& ioText) {
    model::TRecordingPrompt nobody;
    return inspector::AskString(inspector::dpPresenter, Globals().Prompt ? *Globals().Prompt : nobody, this, iTitle,
                                ioText);
  };
  // The selection and the inspector: one component selected is inspected; the inspector's
  // changes move the handles, and an editor's new object empties the selection.
  {
    designer::TDesignProgram& p = FDesigner->Selection().Program();
    p.Inspect = [this](model::TComponent* iControl) {
      if (iControl)
        FInspectorPane->Inspector->Load(iControl);
      else
        FInspectorPane->Inspector->ClearAll(false);
    };
    p.CloseEditors = [this] { FInspectorPane->Inspector->CloseEditors(); };
    p.RefreshInspector = [this] { FInspectorPane->Inspector->UpdateInspector(); };
    FInspectorHost->OnClearSelection = [this](bool iInspector) { FDesigner->Selection().Clear(iInspector); };
    FInspectorHost->OnPropertyChanged = [this](const model::TInspectorTarget& iTarget, bool) {
      if (model::TFrame* f = iTarget.Frame()) f->AddModified();
      FDesigner->Selection().ShowCatcher();
    };
  }
  FDesigner->Selection().Attach(tabs);
  // The panes' trees below their bars: the database tree, the palette.
  auto picture = [](int iImage) { return widgets::Picture(widgets::plPresenterMenus, iImage); };
  auto pane = [](QWidget* iPanel, const char* iBar, QTreeView* iTree) {
    auto* layout = static_cast<QVBoxLayout*>(iPanel->layout());
    delete layout->takeAt(layout->count() - 1);  // the stretch
    auto* bar = Named(new QToolBar(iPanel), iBar);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [name, text] : {std::pair{"Expand", "Expand"}, std::pair{"Collapse", "Collapse"}}) {
      QAction* a = bar->addAction(LnStr(text));
      a->setObjectName(QString(iBar) + name);
      a->setEnabled(false);
      QObject::connect(a, &QAction::triggered, iTree,
                       text == QString("Expand") ? &QTreeView::expandAll : &QTreeView::collapseAll);
    }
    layout->insertWidget(0, bar);
    layout->addWidget(iTree, 1);
    return bar;
  };
  FWorkDatabase = new TWorkDatabase(g.Session, g.Connection, g.Runner, [&g] { return g.Connection.Designer; });
  FWorkDatabase->Model()->Picture = picture;
  FWorkDatabase->MenuBar = pane(FPanelLeft->findChild<QWidget*>("PanelDatabase"), "MenuBarDatabase", FWorkDatabase);
  FWorkObjects = new TWorkObjects(
      PresenterRegistry(), [&g] { return g.Connection.Designer; }, picture);
  FWorkObjects->MenuBar = pane(FPanelObjects, "MenuBarObjects", FWorkObjects);
  // Another worksheet tab, or one closed: the open editors go and the inspector empties.
  connect(tabs, &QTabWidget::currentChanged, this, [this] { FInspectorPane->Inspector->ClearAll(true); });
  auto* logon = Named(new QPushButton(LnStr("Logon to Database")), "ButtonLogon", "Logon to Database");
  logon->setFixedSize(233, 64);
  connect(logon, &QPushButton::clicked, this, &TStartForm::ButtonLogonClick);
  SetLogonButton(logon);
  // The centred log-on button and the tabs are never shown together.
  FLogonPlace = new QWidget(client);
  auto* place = new QVBoxLayout(FLogonPlace);
  place->addStretch(1);
  place->addWidget(logon, 0, Qt::AlignCenter);
  place->addStretch(1);
  centre->addWidget(tabs, 1);
  centre->addWidget(FLogonPlace, 1);
  row->addWidget(FPanelLeft);
  row->addLayout(centre, 1);
  row->addWidget(FPanelRight);
  setCentralWidget(client);

  // Menus, icon bar, the tabs' menu and keys from the rows.
  Named(menuBar(), "MainMenu");
  BuildActions(PresenterActionRows(*this), new widgets::TIconBar("ToolBarIcons", "Icons", 25, true, this),
               PresenterIconBar());
  tabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tabs->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& iAt) {
    const int tab = Tabs()->tabBar()->tabAt(iAt);
    if (tab < 0) return;
    Action("PopupTabsClose")->setData(tab);
    Actions()->Menu("PopupTabs")->popup(Tabs()->tabBar()->mapToGlobal(iAt));
  });

  InstallWorksheetWindows();

  auto* status = Named(new QLabel, "LabelStatus");
  SetStatusLabel(status);
  Named(statusBar(), "StatusBar")->addWidget(status, 1);

  InstallMessenger();
  // The data views' and filters' services (the window's form factor, as its own arguments read
  // it), and the printing of their worksheets.
  InstallDataHost(!g.Desktop);
  InstallActionHost();
  SetPrinting(std::make_unique<widgets::TWorksheetPrinting>(PresenterPrintRules(g, this)));
  DataHost().CheckRefresh = [this](model::TComponent* c) { FInspectorPane->Inspector->CheckRefresh(c); };
  DataHost().ChangeEditors = [this] { FInspectorPane->Inspector->ChangeEditors(); };
  DataHost().ClearInspector = [this] { FInspectorPane->Inspector->ClearAll(); };
  DataHost().PickItem = TIntItemFilter::Pick;
  SetDesignMode(false);
  // The window's place.
  resize(1100, 800);
  if (store.ReadBool("StartForm", "Maximized", false)) {
    setWindowState(Qt::WindowMaximized);
  } else {
    // Left and Top are the frame's place, Width and Height the client area's size, as stored.
    resize(std::max(200, store.ReadInteger("StartForm", "Width", width())),
           std::max(150, store.ReadInteger("StartForm", "Height", height())));
    move(store.ReadInteger("StartForm", "Left", pos().x()), store.ReadInteger("StartForm", "Top", pos().y()));
    widgets::KeepFormOnScreen(*this);
  }
  UpdateLanguage();
  FPanelLeft->setFixedWidth(int(std::clamp(store.ReadFloat("StartForm", "LeftWidth", 244), 100.0, 2000.0)));
  FPanelRight->setFixedWidth(int(std::clamp(store.ReadFloat("StartForm", "RightWidth", 244), 100.0, 2000.0)));
  FPanelFiles->setFixedHeight(int(std::clamp(store.ReadFloat("StartForm", "FilesHeight", 313), 100.0, 2000.0)));
  FPanelObjects->setFixedHeight(int(std::clamp(store.ReadFloat("StartForm", "ObjectsHeight", 313), 100.0, 2000.0)));
  setWindowTitle("Calverin");
  logon->setFocus();
  FTimerLogon = new QTimer(this);
  FTimerLogon->setObjectName("TimerLogon");
  FTimerLogon->setSingleShot(true);
  FTimerLogon->setInterval(250);
  connect(FTimerLogon, &QTimer::timeout, this, [this] {
    FTimerLogon->stop();
    ButtonLogonClick();
  });
  if (!g.Desktop) BuildPhone();
  FTimerLogon->start();
}

void TStartForm::InstallActionHost() {
  auto* host = new components::TShellActionHost(widgets::prPresenter, *this, Phone() || !Globals().Desktop);
  host->OnRefresh = [this] { MenuRefreshClick(); };
  // The settings files of the worksheet: on the phone without waiting.
  host->OnSettings = [this, host](model::TFrame& iFrame, bool iLoad) {
    if (host->Phone()) {
      TAppSettingsFileForm* phone =
          iLoad ? static_cast<TAppSettingsFileForm*>(new TAppLoadSettingsForm(this)) : new TAppSaveSettingsForm(this);
      phone->LoadFrame(iFrame, Globals().Folders.SettingsFolder);
      host->ShowLater(phone);
      return;
    }
    std::unique_ptr<TDesktopSettingsForm> form;
    if (iLoad)
      form = std::make_unique<TDesktopLoadSettingsForm>(this);
    else
      form = std::make_unique<TDesktopSaveSettingsForm>(this);
    form->LoadFrame(iFrame, Globals().Folders.SettingsFolder);
    form->setAttribute(Qt::WA_DeleteOnClose, false);  // the modal run's owner deletes it
    host->ShowModal(*form);
  };
  // The components' editor windows that are pickers; the others as before.
  FDesignHost.Editor = [this, others = FDesignHost.Editor](const QString& iEditor, model::TComponent& iComponent) {
    if (pickers::PickerWindowNames().contains(iEditor))
      return pickers::OpenPickerWindow(inspector::dpPresenter, iEditor, iComponent, this);
    return others && others(iEditor, iComponent);
  };
}

widgets::TLogonDialog* TStartForm::NewLogonDialog() {
  if (Phone()) return new TAppLogonForm(Globals(), this);
  return new TDesktopLogonForm(Globals(), this);
}

void TStartForm::ButtonLogonClick() {
  if (!isVisible() || FTimerLogon->isActive()) return;
  CommandLogon();
}

void TStartForm::DesignOnly(const std::function<void()>& iCommand) {
  if (Globals().DesignMode) iCommand();
}

void TStartForm::MenuRefreshClick() {
  data::TKeptWait wait;
  // The database tree asks whether the session still lives before it reloads.
  if (Globals().DesignMode && !Globals().Session.CheckAlive()) return;
  for (QObject* o : Tabs()->Frames()) static_cast<model::TFrame*>(o)->Refresh(Tabs()->Rules().DirectClasses);
}

void TStartForm::MenuNewClick() {
  DesignOnly([this] { CommandNew(Tabs()->FocusedFrame() ? Tabs()->FocusedFrame()->FileName() : QString()); });
}

void TStartForm::MenuSaveAsClick() {
  DesignOnly([this] { CommandSaveAs(); });
}

void TStartForm::PopupTabsCloseClick() {
  const int tab = Action("PopupTabsClose")->data().toInt();
  if (tab >= 0 && tab < Tabs()->count()) Tabs()->setCurrentIndex(tab);
  Tabs()->Close(ckDesigner);
}

void TStartForm::UpdateLanguage() {
  Action("MenuLanguageEnglish")->setChecked(Languages().ID() == "EN");
  Action("MenuLanguageGerman")->setChecked(Languages().ID() == "DE");
}

void TStartForm::ChooseLanguage(const QString& iID) {
  // The language changes at the next start; the check mark stays on the one in use.
  if (iID != Languages().ID()) {
    client::TIniStore store = Globals().LoadStore();
    store.WriteString("StartForm", "Language", iID.toStdString());
    Globals().SaveStore(store);
    Globals().Prompt->ShowMessage(LnStr("A restart of the program is required to activate the language."));
  }
  UpdateLanguage();
}

TStartForm::~TStartForm() {
  RemoveDataHost();
  // The dialogs' places are kept in this window's store, which goes with it.
  inspector::SetFormPlacement({});
  // The inspector goes before the host it was made with.
  delete FInspectorPane;
  FInspectorPane = nullptr;
}

void TStartForm::ShowWorksheets(bool iShow) {
  Tabs()->setVisible(iShow);
  LogonButton()->setVisible(!iShow);
  FLogonPlace->setVisible(!iShow);
}

files::TServerAccess TStartForm::FilesAccess() {
  auto& g = Globals();
  return {&g.Connection, &g.Runner, g.Prompt, [this] { return Globals().LoadStore(); },
          [this](const client::TIniStore& iStore) { Globals().SaveStore(iStore); }};
}

void TStartForm::FilesChanged() { FFilesPane->UpdateFiles(); }

void TStartForm::InstallWorksheetWindows() {
  auto& g = Globals();
  auto picture = [](int i) { return widgets::Picture(widgets::plPresenterMenus, i); };
  auto select = [this](model::TFrame& iFrame, model::TComponent* iComponent) {
    widgets::TWorksheetView* view = dialogs::ViewOf(*Tabs(), iFrame);
    if (iComponent && view) dialogs::BringToFront(*view, *iComponent);
    FDesigner->Selection().PlaceControl(iComponent ? iComponent : &iFrame);
  };
  SetDesigner(std::make_unique<dialogs::TWorksheetWindows>(
      dialogs::TWorksheetWindowsContext{this, Tabs(),
                                        PresenterObjectsRules(
                                            picture, g.Prompt, select, [this] { return Globals().LoadStore(); },
                                            [this](const client::TIniStore& iStore) { Globals().SaveStore(iStore); }),
                                        PresenterOverviewRules(), g.Prompt,
                                        [this] { FInspectorPane->Inspector->CloseEditors(); }},
      std::make_unique<designer::TDesignerCommands>(FDesigner->Selection())));
}

void TStartForm::ShowPanes(bool iDesign) {
  // Design mode switched off: the selection is emptied and the inspector's editors close.
  if (FDesigner) FDesigner->Selection().DesignModeChanged(iDesign);
  if (Phone()) return;
  FPanelLeft->setVisible(iDesign);
  FPanelRight->setVisible(iDesign);
  FInspectorPane->SetLoggedOn(Globals().Connection.Active());
  // Leaving design mode closes the editors; the inspector shows nothing outside it.
  if (!iDesign) FInspectorPane->Inspector->ClearAll(true);
}

void TStartForm::AfterLogon() {
  FWorkDatabase->Messenger(TMessenger::Of(mkDatabaseLogon));
  FWorkObjects->Messenger(TMessenger::Of(mkDatabaseLogon));
  UpdatePhoneToolbar();
}

void TStartForm::OpenInfos(model::TFrame& iFrame, bool iEditable) {
  inspector::OpenWorksheetInfos(iFrame, iEditable, inspector::dpPresenter, *Globals().Prompt, this);
}

void TStartForm::AfterLogoff() {
  FWorkDatabase->Messenger(TMessenger::Of(mkDatabaseLogoff));
  FWorkObjects->Messenger(TMessenger::Of(mkDatabaseLogoff));
  if (FPresenter) FPresenter->Close();
  UpdatePhoneToolbar();
}

void TStartForm::OtherNotice(const TMessenger& iNotice) {
  if (iNotice.Kind == mkDatabaseUpdate) FWorkDatabase->Messenger(iNotice);
}

void TStartForm::SaveWindowState(client::TIniStore& ioStore) {
  // A phone's windows keep no place.
  if (Phone()) return;
  // The normal place, also of a maximized window; the frame's top left with the client size.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  const QPoint frameShift = pos() - geometry().topLeft();
  ioStore.WriteInteger("StartForm", "Top", normal.y() + frameShift.y());
  ioStore.WriteInteger("StartForm", "Left", normal.x() + frameShift.x());
  ioStore.WriteInteger("StartForm", "Height", normal.height());
  ioStore.WriteInteger("StartForm", "Width", normal.width());
  ioStore.WriteBool("StartForm", "Maximized", isMaximized());
  ioStore.WriteFloat("StartForm", "LeftWidth", FPanelLeft->width());
  ioStore.WriteFloat("StartForm", "RightWidth", FPanelRight->width());
  ioStore.WriteFloat("StartForm", "FilesHeight", FPanelFiles->height());
  ioStore.WriteFloat("StartForm", "ObjectsHeight", FPanelObjects->height());
}

}  // namespace zelq::presenter
