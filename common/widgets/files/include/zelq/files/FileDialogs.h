#pragma once
// The modal dialogs over the server's worksheet files: the open dialog (caption "Open") that
// picks a file, the save dialog (caption "New" or "Save As") that asks for a name in a folder
// and checks it against the server, and the rename dialog. The open and save dialogs list one
// folder at a time (SHOW FILES); the studio's move through a breadcrumb bar, the presenter's
// through Back and Root. A chosen file is handed back as Result(): the server path with the
// top folder (the studio's "Studio\Sales\Plan") or the path below it (the presenter's
// "Sales\Plan"), as the rules say.
//
// The caller makes a dialog, calls its LoadFile, runs it modally and reads Result() after it
// was accepted. The handlers a button or a key runs are public, so that tests press them
// without a nested loop. Each keeps its place (and the studio's tree layout) in the settings
// store. User-interface thread only.
#include <QDialog>

#include <QPointer>

#include "zelq/files/ServerFiles.h"
#include "zelq/widgets/WorksheetFiles.h"

class QAction;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QToolBar;
class QTreeView;

namespace zelq::files {

class TBreadcrumbBar;
class TFolderBrowser;

// A name typed for a file (trimmed by the caller): true when it is a file name; else "File name
// is empty." or "Invalid file name." (translated) is told through iPrompt, when there is one.
bool AcceptFileName(const QString& iName, model::IUserPrompt* iPrompt);

class TServerFileDialog : public QDialog {
  Q_OBJECT
public:
  TServerFileDialog(const TFilesRules& iRules, TServerAccess iAccess, const QString& iFormName,
                    QWidget* iParent = nullptr);
  ~TServerFileDialog() override;
  const TFolderPath& Folder() const;
  TServerFilesModel* Model() const { return FModel; }
  QString Result() const { return FResult; }

  // Lists the folder shown again.
  void ListFolder();
  void EnterFolder(const QString& iName);
  // Back: one level up (at the top the top is listed again); Root: the top.
  void GoBack();
  void GoRoot();
  // The studio's breadcrumb node chosen: its deeper nodes go and that folder is listed.
  void BreadcrumbSelected(int iIndex);
  // The focused entry; null when none.
  const TServerFile* Focused() const;

  // The studio's breadcrumb bar, or the presenter's menu bar with Back and Root over the path.
  TBreadcrumbBar* EditDirectory = nullptr;
  QToolBar* MenuBar = nullptr;
  QAction *MenuBack = nullptr, *MenuRoot = nullptr;
  QLineEdit* EditPath = nullptr;
  QTreeView* Tree = nullptr;
  QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;

  void done(int iResult) override;

protected:
  virtual void DoubleClicked(const QModelIndex& iIndex) = 0;
  // The folder chain of a path given to LoadFile, the last part taken out.
  QString TakeFolderOf(const QString& iPath, bool iRoot);
  QString ResultOf(const QString& iName) const;
  QString ServerPathOf(const QString& iRelative) const;

  const TFilesRules& FRules;
  TServerAccess FAccess;
  TFolderBrowser* FBrowser = nullptr;
  TServerFilesModel* FModel = nullptr;
  QString FResult;
  QString FFormName;
  QHBoxLayout* FButtons = nullptr;
  QVBoxLayout* FLayout = nullptr;
};

// The open dialog TDesignLoadFileForm.
class TOpenFileDialog : public TServerFileDialog {
  Q_OBJECT
public:
  TOpenFileDialog(const TFilesRules& iRules, TServerAccess iAccess, QWidget* iParent = nullptr);
  // Opens in the folder of iFocused (a file); iRoot starts from the top folder; without iNone
  // the None button goes.
  void LoadFile(const QString& iFocused, bool iRoot, bool iNone);
  // OK: a focused file is the result; a folder is passed over; nothing focused: "Nothing
  // selected.".
  void DoOK();
  // None: an empty result, accepted.
  void DoNone();
  QPushButton* ButtonNone = nullptr;

protected:
  void DoubleClicked(const QModelIndex& iIndex) override;
};

// The save dialog TDesignSaveFileForm.
class TSaveFileDialog : public TServerFileDialog {
  Q_OBJECT
public:
  TSaveFileDialog(const TFilesRules& iRules, TServerAccess iAccess, QWidget* iParent = nullptr);
  // iPath proposes the folder and, in its last part, the name; the caption is "Save As" or
  // "New".
  void LoadFile(const QString& iPath, bool iSaveAs, bool iRoot);
  bool SaveAs() const { return FSaveAs; }
  // OK: the trimmed name must be a file name ("File name is empty.", "Invalid file name."); an
  // existing file is refused for New and taken for Save As after Yes to the overwrite
  // question; a CHECK FILE that fails shows the server's answer and keeps the dialog open.
  void DoOK();
  // A file entry chosen by a click or the keys: its name goes into the name box.
  void EntryChosen(const QModelIndex& iIndex);
  QLabel* LabelName = nullptr;
  QLineEdit* EditName = nullptr;

protected:
  void DoubleClicked(const QModelIndex& iIndex) override;

private:
  bool FSaveAs = false;
};

// The rename dialog of a server file or folder (the presenter's TDesignRenameFileForm, the
// studio's TDatabaseRenameFileForm): its folder and old name shown, the new name typed
// ("=", "[" and "]" are not taken). OK sends RENAME FILE and closes only when it succeeded.
class TRenameFileDialog : public QDialog {
  Q_OBJECT
public:
  TRenameFileDialog(const TFilesRules& iRules, TServerAccess iAccess, const QString& iFormName,
                    QWidget* iParent = nullptr);
  // iFile: a path as the rules give it ("/" taken as "\").
  void LoadFile(const QString& iFile);
  void DoOK();
  void done(int iResult) override;
  // After OK: the entry's new path as the reply's "File" gives it (else its folder and the new
  // name).
  QString Result() const { return FResult; }
  QLabel *LabelDirectory = nullptr, *LabelOld = nullptr, *LabelNew = nullptr;
  QLineEdit *EditDirectory = nullptr, *EditOld = nullptr, *EditNew = nullptr;
  QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;

private:
  const TFilesRules& FRules;
  TServerAccess FAccess;
  QString FFormName;
  QString FDirectory, FFile, FResult;
};

}  // namespace zelq::files

namespace zelq::files {

// The dialogs as a program's worksheet commands ask them, each run modally over the window:
// New (the save dialog's New form at the proposed folder and name, from the top folder), Save
// As (its Save As form at the focused file), Open (the open dialog in the folder of the focused
// file, without None). iRules must outlive it.
class TWorksheetDialogs : public widgets::IWorksheetFiles {
public:
  TWorksheetDialogs(const TFilesRules& iRules, TServerAccess iAccess, QWidget* iWindow)
      : FRules(iRules), FAccess(std::move(iAccess)), FWindow(iWindow) {}
  bool AskNew(const QString& iProposal, QString& oFile) override;
  bool AskSaveAs(const QString& iFocused, QString& oFile) override;
  bool AskOpen(const QString& iFocused, QString& oFile) override;

private:
  const TFilesRules& FRules;
  TServerAccess FAccess;
  QPointer<QWidget> FWindow;
};

}  // namespace zelq::files
