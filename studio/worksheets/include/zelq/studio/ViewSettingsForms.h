#pragma once
// The dialogs over a worksheet's named view settings, plain files in the studio's local folder
// Settings: TDesignLoadSettingsForm (caption "Open") applies the chosen file to the worksheet
// (when its [Frame] Version equals the worksheet's, which is then refreshed; otherwise nothing
// happens and the dialog still closes with OK), TDesignSaveSettingsForm (caption "Save") writes
// the worksheet's settings under a name, replacing a file of that name without asking. Both list
// every file of the folder sorted by name, have the bar "Settings" and a context menu with
// Delete (the focused file goes, without a question), and OK on a double click. Their places
// and tree layouts are kept in the settings store. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <functional>

#include "zelq/client/IniStore.h"
#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QToolBar;
class QTreeView;
class QVBoxLayout;

namespace zelq::studio {

struct TSettingsFolderAccess {
  QString Folder;  // the local folder Settings
  model::IUserPrompt* Prompt = nullptr;
  std::function<client::TIniStore()> LoadStore;
  std::function<void(const client::TIniStore&)> SaveStore;
};

class TViewSettingsForm : public QDialog {
  Q_OBJECT
public:
  TViewSettingsForm(TSettingsFolderAccess iAccess, const QString& iFormName, const char* iCaption, QWidget* iParent);
  // Remembers the worksheet and lists the folder (a missing folder lists nothing).
  void LoadFrame(model::TFrame& iFrame);
  void List();
  // The focused node's name; empty when none.
  QString FocusedName() const;
  // Deletes the focused node's file (a failure is ignored) and lists again.
  void DeleteFocused();
  virtual void DoOK() = 0;
  void done(int iResult) override;

  QToolBar* BarSettings = nullptr;
  QAction* MenuSettingsDelete = nullptr;
  QMenu* PopupSettings = nullptr;
  QStandardItemModel* Model = nullptr;
  QTreeView* Tree = nullptr;
  QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;

protected:
  QString FileOf(const QString& iName) const;
  TSettingsFolderAccess FAccess;
  QPointer<model::TFrame> FFrame;
  QVBoxLayout* FLayout = nullptr;
};

class TDesignLoadSettingsForm : public TViewSettingsForm {
  Q_OBJECT
public:
  explicit TDesignLoadSettingsForm(TSettingsFolderAccess iAccess, QWidget* iParent = nullptr);
  // Nothing focused: "Nothing selected."; else the file applied (with a refresh) and OK.
  void DoOK() override;
};

class TDesignSaveSettingsForm : public TViewSettingsForm {
  Q_OBJECT
public:
  explicit TDesignSaveSettingsForm(TSettingsFolderAccess iAccess, QWidget* iParent = nullptr);
  // The trimmed name must be a file name ("File name is empty.", "Invalid file name."); the file
  // is written anew and the dialog closes with OK.
  void DoOK() override;
  QLabel* LabelName = nullptr;
  QLineEdit* EditName = nullptr;
};

}  // namespace zelq::studio
