#pragma once
// The one host every data and filter component reaches of its program: the connection and the
// request runner every request goes through, the prompt the messages go to, the settings store,
// the window the dialogs stand on, the design mode, the user's number separators, and the hooks
// the program's windows and dialogs add (the inspector's refresh, the editors' dialogs …).
//
// The shell's main window sets the services from its globals when it is made and takes them
// back when it goes (TShellWindow::InstallDataHost); tests set them the same way over their own
// connection and runner. Without a runner or connection every request fails quietly; without a
// prompt messages go nowhere.
//
// Every request names its source, the component or view that asked: when that source asks
// again while the request is out (inside a nested wait: a timer, a notice, a modal dialog), or
// is gone when the reply comes, the reply is dropped (client::srDropped) and the caller leaves
// everything as it is (Dropped).
//
// User-interface thread only.
#include <QString>
#include <functional>
#include <memory>

#include "zelq/client/Command.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Session.h"
#include "zelq/model/UserPrompt.h"

class QObject;
class QWidget;

namespace zelq::model {

class TComponent;

struct TDataHost {
  client::TConnection* Connection = nullptr;
  client::IRequestRunner* Runner = nullptr;
  IUserPrompt* Prompt = nullptr;
  std::function<client::TIniStore()> LoadStore;
  std::function<void(const client::TIniStore&)> SaveStore;
  QWidget* Window = nullptr;  // the parent of the dialogs
  // Keeps the wait indicator up while the returned object lives (the presenter's change).
  std::function<std::shared_ptr<void>()> KeepWait;
  // After a desktop dialog: the main window comes to the front.
  std::function<void()> RaiseMainWindow;
  bool Phone = false;  // the phone form factor: its windows open without waiting, no design mode
  std::function<bool()> DesignMode;
  // The user's number format: decimal and thousands separators.
  char32_t Decimal = U'.', Thousands = U',';

  // The inspector's hooks (design mode): refresh the rows and the editors of a component, tell
  // the editors to reload, empty it.
  std::function<void(TComponent*)> CheckRefresh;
  std::function<void()> ChangeEditors;
  std::function<void()> ClearInspector;
  // The item dialog of a data input window's dimension button (the item filter's); false when
  // cancelled. Null: the input window's own list of the dimension's items.
  std::function<bool(const QString& iDimension, QString& ioItem, QWidget* iParent)> PickItem;
  // The dialogs that the editors and the choosers add (null until they are installed): the
  // view filter editor of a table, and the tree chooser of a tree (desktops).
  std::function<bool(TComponent& iTable)> ViewFilterEditor;
  std::function<bool(TComponent& iTree, QObject* iSender)> TreeReferenceChooser;
  // The file a picture is saved to (the save dialog): empty when cancelled.
  std::function<QString(const QString& iProposal, const QString& iFilter)> SaveFileName;
  // The designer selects the worksheet's component of that name (an editor's Find).
  std::function<void(const QString&)> SelectComponent;
};

TDataHost& DataHost();
// The services of a program's globals (the shell's) or of a test over its own server: the
// connection, runner and prompt set, the hooks that the program's registrations added kept.
TDataHost& InstallDataServices(client::TConnection& iConnection, client::IRequestRunner& iRunner, IUserPrompt* iPrompt);

// A command on the host's connection (an unconnected one when none is installed), the session
// line added when it runs.
client::TCommand DataCommand();
// A request of iSource (null: nobody in particular) through the host's runner; false without a
// runner or connection, and when the reply was dropped.
bool RunDataRequest(client::TCommand& ioCommand, bool iMessage, const QObject* iSource = nullptr);
// A request of iAsker, a part of iOwner that is no object of its own (an editor of a window, the
// writes of a table): its requests overtake only each other, and it is gone with iOwner.
bool RunDataRequest(client::TCommand& ioCommand, bool iMessage, const QObject* iOwner, const void* iAsker);
// The source of the requests of iAsker (iOwner itself when null), gone with iOwner (null:
// nobody in particular), for the runners that are no host's (the files panes' own).
client::TRequestSource RequestSourceOf(const QObject* iOwner, const void* iAsker = nullptr);
// The reply of the request was dropped: its source no longer waits for it, or is gone.
inline bool Dropped(const client::TCommand& iCommand) { return iCommand.Result() == client::srDropped; }
void ShowDataMessage(const QString& iText);
// The designer is on (never on a phone).
bool IsDesignMode();
client::TIniStore DataStore();
void SaveDataStore(const client::TIniStore& iStore);

}  // namespace zelq::model
