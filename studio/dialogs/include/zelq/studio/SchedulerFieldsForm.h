#pragma once
// The scheduler's field choice dialog TEditorSchedulerFieldsForm ("Fields"): which of the
// scheduler's field items plays one event role (start, finish, caption …), picked from the
// list "Field" of the items' captions. OK with no row answers "Nothing selected." and stays
// open; "None" leaves the role unmapped. Both write through the worksheet's edit API, so both
// mark the worksheet modified. User-interface thread only.
#include "zelq/properties/ValueDialogs.h"

namespace zelq::studio {

class TEditorGrid;

class TEditorSchedulerFieldsForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorSchedulerFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // The role property iField of the scheduler (its SchedulerFields row), iCaption its text now:
  // the row of that caption (any case, trimmed) is focused, else none.
  void LoadSchedulerFields(const model::TInspectorTarget& iScheduler, const QString& iField, const QString& iCaption);
  void DoOK() override;
  void DoNone();

  TEditorGrid* GridFieldsView;
  QPushButton* ButtonNone;
  QStringList Captions() const { return FCaptions; }

protected:
  void done(int iResult) override;

private:
  model::TInspectorTarget FScheduler;
  QString FField;
  QStringList FCaptions;
};

}  // namespace zelq::studio
