#pragma once
// The one table through which the manager, the database pane and the administration windows
// open the windows of other folders (and of later work): a window's load ("DatabaseTreesForm.
// LoadDimension") is a row that its folder installs at start-up. An entry whose row is missing
// is shown disabled: its window does not exist yet.
//
// And the few services of the studio's main window that these windows reach without seeing it:
// the connection's check, the designer mode, the administrator right, the database's name and
// the database-update notice. User-interface thread only.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zelq::studio {

// Opens the window modally over iParent with the names its load takes, in order; true when it
// closed with OK (its result, if any, is in DialogResultText).
using TOpener = std::function<bool(const QStringList& iNames, QWidget* iParent)>;

void SetOpener(const QString& iWindow, TOpener iOpener);
// Null: not installed.
const TOpener* Opener(const QString& iWindow);
inline bool HasOpener(const QString& iWindow) { return Opener(iWindow) != nullptr; }
// Opens it; false (and nothing opens) when it is not installed, else the window's OK.
bool OpenWindow(const QString& iWindow, const QStringList& iNames, QWidget* iParent);

struct TAdminServices {
  std::function<bool()> CheckAlive;  // ALIVE; false marks the connection logged off
  std::function<bool()> DesignMode;
  std::function<bool()> Admin;  // the log-on gave the connection the administrator right
  std::function<bool()> LoggedOn;
  // The main window is closing: its session ends, and nothing more is to be asked.
  std::function<bool()> Ending;
  std::function<QString()> Database;
  // The program-wide database-update notice (the pane and the worksheets refresh).
  std::function<void()> DatabaseUpdate;
  // Opens the database manager on the page of a kind (empty: as it stands).
  std::function<void(const QString& iKind)> ShowManager;
};
TAdminServices& AdminServices();

// The connection checked ("Not connected." when it fails), then "Save "%S" database?" and on
// Yes SAVE DATABASE, its refusal shown. True when it was saved.
bool SaveDatabaseAsk();

}  // namespace zelq::studio
