/*
 * Asks for a kind of gauge with one radio button for each kind and answers the choice as a
 * language-independent word. The captions, the words and the buttons share one order, so an index
 * means the same kind in all three. The choice travels through the shared dialog results: DoOK
 * fills the text there, and AskGaugeKind reads it as soon as exec returns.
 */
#include "zelq/studio/GaugeNewForm.h"

#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using widgets::Named;

namespace {
// Runs parallel to GaugeKindWords: the constructor takes both with the same k, so index 2 pairs
// "Circular Quarter Left" with "CircularQuarterLeft". An entry added to one list needs its partner
// at the same place in the other.
const char* const kCaptions[] = {"Circular",
                                 "Circular Half",
                                 "Circular Quarter Left",
                                 "Circular Quarter Right",
                                 "Circular Three-Fourth",
                                 "Circular Wide",
                                 "Digital",
                                 "Linear"};
}  // namespace

const QStringList& GaugeKindWords() {
  static const QStringList words{
      "Circular", "CircularHalf", "CircularQuarterLeft", "CircularQuarterRight", "CircularThreeFourth", "CircularWide",
      "Digital",  "Linear"};
  return words;
}

// Answers -1 for an unknown word; the case has to match.
int GaugeKindOfWord(const QString& iWord) { return int(GaugeKindWords().indexOf(iWord)); }

TEditorGaugeNewForm::TEditorGaugeNewForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorGaugeNewForm", "Gauge", iPrompt, iParent) {
  for (int k = 0; k < int(GaugeKindWords().size()); ++k) {
    auto* button = Named(new QRadioButton(model::LnStr(kCaptions[k])), "Radio" + GaugeKindWords()[k], kCaptions[k]);
    button->installEventFilter(this);
    layout()->addWidget(button);
    Kinds.push_back(button);
  }
  // Something is checked from the start, so DoOK finds a kind even when the user picks none.
  Kinds[1]->setChecked(true);
  // No key of its own: Enter is no OK here, only a click or a double click is.
  ButtonOK->setDefault(false);
  ButtonOK->setAutoDefault(false);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  setFixedSize(260, 300);
}

void TEditorGaugeNewForm::DoOK() {
  inspector::DialogResults().Text.clear();
  for (std::size_t k = 0; k < Kinds.size(); ++k)
    if (Kinds[k]->isChecked()) inspector::DialogResults().Text = GaugeKindWords()[qsizetype(k)];
  accept();
}

bool TEditorGaugeNewForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  // The first click of a double click has checked the button already.
  if (iEvent->type() == QEvent::MouseButtonDblClick && qobject_cast<QRadioButton*>(iObject)) {
    static_cast<QRadioButton*>(iObject)->setChecked(true);
    DoOK();
    return true;
  }
  return TValueDialog::eventFilter(iObject, iEvent);
}

QString AskGaugeKind(model::IUserPrompt& iPrompt, QWidget* iParent) {
  TEditorGaugeNewForm dialog(iPrompt, iParent);
  // After a cancel the shared text may still hold an earlier answer, so it is read only when the
  // dialog was accepted.
  return dialog.exec() == QDialog::Accepted ? inspector::DialogResults().Text : QString();
}

}  // namespace zelq::studio
