#pragma once
// The script window TDatabaseScriptForm: a stored script's name, ten captions, language and its
// output fields (numbers before texts, each kind in the order they are sent), put together here
// and sent in one request on OK; the source text is the text editor's. An edit whose script or
// fields did not load keeps OK off. User-interface thread only.
#include <QDialog>

#include "zelq/studio/AdminFrame.h"

class QComboBox;
class QTableWidget;

namespace zelq::studio {

class TDatabaseScriptForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseScriptForm(QWidget* iParent = nullptr);
  void LoadNewScript();
  void LoadEditScript(const QString& iScript);
  bool IsNew() const { return FNew; }
  const std::vector<client::TFieldRow>& Fields() const { return FRows; }
  int FocusedField() const;

  void ButtonOKClick();
  void ButtonCancelClick() { reject(); }
  void MenuFieldsNewNumberClick() { AddNames(2); }
  void MenuFieldsNewTextClick() { AddNames(3); }
  void MenuFieldsEditClick();
  void MenuFieldsDeleteClick();
  void MenuFieldsUpClick() { Move(true); }
  void MenuFieldsDownClick() { Move(false); }

  QLineEdit* EditScript;
  QComboBox* EditLanguage;
  QList<QLineEdit*> EditCaptions;
  QToolBar* BarFields;
  QAction *MenuFieldsNew, *MenuFieldsNewNumber, *MenuFieldsNewText, *MenuFieldsEdit, *MenuFieldsDelete, *MenuFieldsUp,
      *MenuFieldsDown;
  QTableWidget* GridFieldsView;
  QMenu* PopupFields;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QString Section() const { return "Form\\DatabaseScriptForm"; }
  void ShowRows(int iFocus);
  void AddNames(int iCode);
  void Move(bool iUp);
  bool FNew = true;
  QString FScript;
  std::vector<client::TFieldRow> FRows;
};

// Installs "DatabaseScriptForm.LoadNewScript" and "DatabaseScriptForm.LoadEditScript".
void InstallScriptWindows();

}  // namespace zelq::studio
