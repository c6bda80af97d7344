#pragma once
// The presenter's settings file dialogs in the phone form factor: TAppLoadSettingsForm ("Load")
// and TAppSaveSettingsForm ("Save"), 496 x 394: Delete in the tool bar, the save dialog's name
// edit, the files of the Settings folder (picture 17), Cancel and OK of equal width. They show
// without waiting and free themselves when closed; their logic is TSettingsFilesController, as
// the desktop's. User-interface thread only.
#include <QListWidget>

#include "zelq/filters/SettingsFilesController.h"
#include "zelq/presenter/AppFilterForms.h"

namespace zelq::presenter {

class TAppSettingsFileForm : public TAppForm {
  Q_OBJECT
public:
  TAppSettingsFileForm(const QString& iName, const QString& iCaption, bool iSave, QWidget* iParent);
  void LoadFrame(model::TFrame& iFrame, const QString& iFolder);
  void FillList();
  void ButtonDeleteClick();
  virtual void ButtonOKClick() = 0;
  // The selected file's name; empty when none.
  QString Selected() const;
  filters::TSettingsFilesController& Controller() { return *FController; }

  QToolButton* ButtonDelete;
  QLineEdit* EditName = nullptr;
  QListWidget* ListView;

protected:
  std::unique_ptr<filters::TSettingsFilesController> FController;
};

class TAppLoadSettingsForm : public TAppSettingsFileForm {
  Q_OBJECT
public:
  explicit TAppLoadSettingsForm(QWidget* iParent = nullptr);
  void ButtonOKClick() override;
};

class TAppSaveSettingsForm : public TAppSettingsFileForm {
  Q_OBJECT
public:
  explicit TAppSaveSettingsForm(QWidget* iParent = nullptr);
  void ButtonOKClick() override;
};

}  // namespace zelq::presenter
