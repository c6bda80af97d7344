#pragma once
// The phone's open window "AppLoadFileForm" ("Open"): the folders and worksheets of one folder
// below the server directory "App" (SHOW FILES of that folder alone), a folder entered by
// choosing it, "Back" one folder up, "Root" (hidden, as the phone has it) to the top, the folder
// in a field that cannot be edited, "Cancel" and "OK", which opens the chosen worksheet. It
// shows without waiting and frees itself when closed. A failed listing keeps the rows it had.
// User-interface thread only.
#include <QDialog>
#include <QStringList>
#include <vector>

#include "zelq/presenter/DesignTabControl.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace zelq::presenter {

class TAppLoadFileForm : public QDialog {
  Q_OBJECT
public:
  TAppLoadFileForm(TAppGlobals& iGlobals, TDesignTabControl& iTabs, QWidget* iParent);
  // The folder of a worksheet's file name below "App\" (all but its last part), listed.
  void LoadFile(const QString& iFocus);
  void Refresh();
  // A folder row is entered; a worksheet row only chosen.
  void ChooseRow(int iRow);
  void Back();
  void Root();
  // A worksheet chosen: opened, the window closes; a folder chosen: nothing; none: "Nothing
  // selected.".
  bool DoOK();
  // The folder below "App", as its names.
  QStringList Folders;
  struct TEntry {
    QString Name;
    bool Folder = false;
    QString Path;  // a worksheet's file name below "App\"
  };
  std::vector<TEntry> Entries;
  QToolButton *ButtonBack, *ButtonRoot;
  QLineEdit* EditPath;
  QListWidget* ListViewFiles;
  QPushButton *ButtonCancel, *ButtonOK;

private:
  void Show();
  TAppGlobals& FGlobals;
  TDesignTabControl& FTabs;
};

}  // namespace zelq::presenter
