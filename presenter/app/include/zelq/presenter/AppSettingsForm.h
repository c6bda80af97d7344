#pragma once
// The phone's settings window "AppSettingsForm" ("Settings", 328 by 544): the program's name,
// "Version 3.9.0" and its maker, a line, the language ("English", "German"), the password's
// "Change" (only for a user who may change it) and the note that a restart activates the
// language, and "OK". A new language counts at once: the main window and this window take its
// texts, the settings file keeps it. It shows without waiting and frees itself when closed.
// User-interface thread only.
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace zelq::presenter {

class TStartForm;

class TAppSettingsForm : public QDialog {
  Q_OBJECT
public:
  explicit TAppSettingsForm(TStartForm& iWindow);
  // The language of the choice's row (0 English, 1 German).
  void ChooseLanguage(int iIndex);
  void ButtonChangeClick();
  QLabel *LabelApp, *LabelVersion, *LabelMaker, *LabelLanguage, *LabelPassword, *LabelInfo;
  QFrame* Line;
  QComboBox* ComboLanguage;
  QPushButton *ButtonChange, *ButtonOK;

private:
  void Translate();
  TStartForm& FWindow;
};

}  // namespace zelq::presenter
