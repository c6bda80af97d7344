#pragma once
// The format dialog TEditorFormatForm ("Format"): the display format of a worksheet object's
// property (a column's number or item format, a series' percent format ...) typed into
// EditFormat or taken from the suggestions GridFormatView offers for that object. OK writes the
// text as it stands, empty too, through the worksheet's edit API. User-interface thread only.
#include "zelq/properties/ValueDialogs.h"

class QLineEdit;

namespace zelq::studio {

class TEditorGrid;

// The suggestions for a property of an object of the classes iClasses (its own first, then its
// ancestors) whose Kind is iKind: the item formats ("Name" ... "Attribute="), then the number
// formats ("#,##0" ... "#,##0.0000"), then the percent formats, each group where it fits.
QStringList FormatSuggestions(const QStringList& iClasses, const QString& iKind, const QString& iProperty);

class TEditorFormatForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorFormatForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // The property iName of the object, whose format is iFormat now.
  void LoadFormat(const model::TInspectorTarget& iObject, const QString& iName, const QString& iFormat);
  void DoOK() override;
  QLineEdit* EditFormat;
  TEditorGrid* GridFormatView;
  QStringList Suggestions() const { return FSuggestions; }

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  model::TInspectorTarget FObject;
  QString FName;
  QStringList FSuggestions;
};

}  // namespace zelq::studio
