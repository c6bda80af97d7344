#pragma once
// The spark fields dialog TEditorSparkFieldsForm ("Spark Fields"): the number fields a column
// or row draws its spark line from, picked from the number fields of its grid (the list "Field"
// on the left) into the list "Spark Field" on the right, in drawing order. OK refuses a field the
// grid no longer offers with "Invalid field "%S"." and otherwise writes the list through the
// worksheet's edit API. User-interface thread only.
#include "zelq/properties/ValueDialogs.h"

class QSplitter;

namespace zelq::studio {

class TEditorGrid;

class TEditorSparkFieldsForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorSparkFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // The list property iName of the object, iStrings its lines now.
  void LoadSparkFields(const model::TInspectorTarget& iObject, const QString& iName, const QStringList& iStrings);
  void DoOK() override;

  // The commands: one offered field added (once), all of them, the selected chosen rows
  // deleted, the focused chosen row exchanged with the first, previous, next or last.
  void AddField(const QString& iField);
  void AddAll();
  void DeleteSelected();
  void Exchange(int iTo);

  QSplitter* Splitter;
  TEditorGrid *GridFieldsView, *GridSparkFieldsView;
  QPushButton *ButtonAll, *ButtonDelete, *ButtonFirst, *ButtonUp, *ButtonDown, *ButtonLast;
  QStringList Offered() const { return FOffered; }
  QStringList Chosen() const { return FChosen; }

protected:
  void done(int iResult) override;

private:
  void FillChosen(int iFocus);
  model::TInspectorTarget FObject;
  QString FName;
  QStringList FOffered, FChosen;
};

}  // namespace zelq::studio
