#pragma once
// The presenter's settings file dialogs in the desktop form factor: TDesktopLoadSettingsForm
// ("Open") and TDesktopSaveSettingsForm ("Save"), 272 x 394: the menu with Delete, the files of
// the Settings folder (picture 17), the name edit of the save dialog, OK and Cancel. A file
// holds what the worksheet frame's own settings routines write. Their logic is
// TSettingsFilesController. User-interface thread only.
#include <QTreeWidget>

#include "zelq/filters/SettingsFilesController.h"
#include "zelq/presenter/DesktopFilterForms.h"

namespace zelq::presenter {

class TDesktopSettingsForm : public TDesktopForm {
  Q_OBJECT
public:
  TDesktopSettingsForm(const QString& iName, const QString& iCaption, bool iSave, QWidget* iParent);
  void LoadFrame(model::TFrame& iFrame, const QString& iFolder);
  void FillList();
  void MenuSettingsDeleteClick();
  virtual void ButtonOKClick() = 0;
  QString Selected() const;
  filters::TSettingsFilesController& Controller() { return *FController; }

  QMenuBar* MenuBar;
  QAction* MenuSettingsDelete;
  QTreeWidget* TreeView;
  QMenu* PopupMenu;
  QAction* MenuPopupSettingsDelete;
  QLineEdit* EditName = nullptr;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  std::unique_ptr<filters::TSettingsFilesController> FController;
};

class TDesktopLoadSettingsForm : public TDesktopSettingsForm {
  Q_OBJECT
public:
  explicit TDesktopLoadSettingsForm(QWidget* iParent = nullptr);
  void ButtonOKClick() override;
};

class TDesktopSaveSettingsForm : public TDesktopSettingsForm {
  Q_OBJECT
public:
  explicit TDesktopSaveSettingsForm(QWidget* iParent = nullptr);
  void ButtonOKClick() override;

protected:
  void keyPressEvent(QKeyEvent* iEvent) override;
};

}  // namespace zelq::presenter
