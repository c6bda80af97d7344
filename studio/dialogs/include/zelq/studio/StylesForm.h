#pragma once
// The custom styles dialog TEditorStylesForm ("Custom Styles"): a component's styles, one grid
// row each (the items it applies to, a prefix, background and text colours, the font size and
// switches), edited in the dialog's own rows; OK replaces the collection by the rows, in their
// order, as one edit of the worksheet (which marks it modified), Cancel keeps it. The moves
// exchange two rows. User-interface thread only.
#include <QVariantList>

#include "zelq/properties/ValueDialogs.h"

class QToolBar;

namespace zelq::studio {

class TEditorGrid;

class TEditorStylesForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorStylesForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // The collection property iName of the object.
  void LoadStyles(const model::TInspectorTarget& iObject, const QString& iName);
  void DoOK() override;
  void NewStyle();
  void DeleteSelected();
  // The focused row exchanged with row iTo, which is focused then.
  void Exchange(int iTo);

  QToolBar* BarStyles;
  TEditorGrid* GridStylesView;
  // The rows as the dialog holds them, each with all nine values.
  const QVariantList& Rows() const { return FRows; }

protected:
  void done(int iResult) override;

private:
  QVariant Cell(int iRow, const char* iName) const;
  QString SetCell(int iRow, const char* iName, const QVariant& iValue);
  model::TInspectorTarget FObject;
  QString FName;
  QVariantList FRows;
};

}  // namespace zelq::studio
