/*
 * Lets the user pick one field caption of a scheduler and writes it to a property of that
 * scheduler. LoadSchedulerFields has to run before a choice is made, since it sets the target, the
 * property path and the captions that the grid reads by row number. OK or a double click then
 * writes the focused caption, and None writes an empty string.
 */
#include "zelq/studio/SchedulerFieldsForm.h"

#include <QLayout>
#include <QPushButton>

#include "zelq/model/Language.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

TEditorSchedulerFieldsForm::TEditorSchedulerFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorSchedulerFieldsForm", "Fields", iPrompt, iParent) {
  GridFieldsView = new TEditorGrid("GridFieldsView", this);
  GridFieldsView->SetReadOnly(true);
  GridFieldsView->AddColumn({"GridFieldsViewField",
                             "Field",
                             ckReadOnly,
                             {},
                             {},
                             0,
                             0,
                             1,
                             0,
                             220,
                             [this](int iRow) { return QVariant(FCaptions.value(iRow)); },
                             nullptr,
                             nullptr});
  layout()->addWidget(GridFieldsView);
  ButtonNone = Named(new QPushButton(LnStr("None")), "ButtonNone", "None");
  ButtonNone->setAutoDefault(false);
  AddDialogButtons(*this, {ButtonOK, ButtonNone, ButtonCancel}, false);
  connect(ButtonNone, &QPushButton::clicked, this, &TEditorSchedulerFieldsForm::DoNone);
  connect(GridFieldsView, &TEditorGrid::CellDoubleClicked, this, [this](int) { DoOK(); });
  resize(300, 360);
  KeepDialogLayout(*this, {GridFieldsView}, nullptr, false);
}

void TEditorSchedulerFieldsForm::LoadSchedulerFields(const model::TInspectorTarget& iScheduler, const QString& iField,
                                                     const QString& iCaption) {
  FScheduler = iScheduler;
  // A bare name is placed under SchedulerFields, so "Start" becomes "SchedulerFields.Start"; a
  // name that already has a dot is used as it stands.
  FField = iField.contains('.') ? iField : "SchedulerFields." + iField;
  FCaptions.clear();
  int focus = -1;
  for (const QVariant& v : iScheduler.Value("Fields").toList()) {
    const QString caption = v.toMap().value("FieldCaption").toString();
    // The first match wins, ignoring case and outer spaces. The size is read before the append, so
    // it is the row this caption will get; without a match focus stays -1.
    if (focus < 0 && caption.trimmed().compare(iCaption.trimmed(), Qt::CaseInsensitive) == 0)
      focus = int(FCaptions.size());
    FCaptions << caption;
  }
  GridFieldsView->Fill(int(FCaptions.size()));
  GridFieldsView->FocusRow(focus);
}

void TEditorSchedulerFieldsForm::DoOK() {
  const int row = GridFieldsView->FocusedRow();
  // The index operator below needs a valid row, so without one nothing is written and the dialog
  // stays open.
  if (row < 0 || row >= FCaptions.size()) {
    FPrompt.ShowMessage(LnStr("Nothing selected."));
    return;
  }
  FScheduler.Write(FField, FCaptions[row]);
  accept();
}

void TEditorSchedulerFieldsForm::DoNone() {
  FScheduler.Write(FField, QString());
  accept();
}

void TEditorSchedulerFieldsForm::done(int iResult) {
  KeepDialogLayout(*this, {GridFieldsView}, nullptr, true);
  TValueDialog::done(iResult);
}

}  // namespace zelq::studio
