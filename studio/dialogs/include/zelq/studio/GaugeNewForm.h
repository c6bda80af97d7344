#pragma once
// The dialog TEditorGaugeNewForm ("Gauge") that asks the gauge editor's New which kind of scale
// to add: eight radio buttons, "Circular Half" checked at first. OK leaves the kind's word
// ("Circular", "CircularHalf" ... "Linear"; empty when none is checked) as the dialogs' result
// text; a double click on a button is OK, and it takes no keys of its own (Enter is no OK).
// User-interface thread only.
#include <QStringList>

#include "zelq/properties/ValueDialogs.h"

class QRadioButton;

namespace zelq::studio {

// The kinds' words in the order of the buttons, which is the order of the scale kinds 0 to 7.
const QStringList& GaugeKindWords();
// The scale kind of a word (0 to 7), -1 for any other text.
int GaugeKindOfWord(const QString& iWord);

class TEditorGaugeNewForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorGaugeNewForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void DoOK() override;
  // In the order of GaugeKindWords; each named "Radio" + its word.
  std::vector<QRadioButton*> Kinds;

protected:
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;
};

// The dialog shown modally over iParent: the chosen word, empty when cancelled or none checked.
QString AskGaugeKind(model::IUserPrompt& iPrompt, QWidget* iParent);

}  // namespace zelq::studio
