#pragma once
// The direct link wizard TEditorDirectLinkForm ("Link"): one direct link of a worksheet object
// (a tile's text or colour link) built step by step on the hidden-header tabs "Functions"
// (Value or Sum), "Objects" (every component of the worksheet that answers direct values),
// "Fields" (its number fields, with Value also its text fields), "Filters" (a filter text per
// dimension field, "Use Item Name") and "Format". Finish writes the link, "None" clears it; both
// mark the worksheet modified and close with OK. Cancel leaves the link as it was. The window's
// place is kept in the settings store under the form's name. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include "zelq/model/Direct.h"
#include "zelq/model/PropertyTarget.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace zelq::presenter {

class TEditorDirectLinkForm : public QDialog {
  Q_OBJECT
public:
  enum TStep { stFunctions, stObjects, stFields, stFilters, stFormat };
  explicit TEditorDirectLinkForm(QWidget* iParent = nullptr);
  ~TEditorDirectLinkForm() override;

  // The link at iPath of the object; the object's worksheet offers the components.
  void LoadDirectLink(const model::TInspectorTarget& iObject, const QString& iPath);

  int Step() const;
  // "Next" (on the last step: Finish); false when it stays ("Nothing selected.").
  bool ButtonNextClick();
  void ButtonBackClick();
  void ButtonNoneClick();

  // What the steps list now.
  QStringList Objects() const;
  QStringList Fields() const;
  QStringList FilterFields() const;
  QString FilterText(int iRow) const;
  void SetFilterText(int iRow, const QString& iText);
  // The link as it was written (after Finish or None).
  const model::TIntDirectLink& Link() const { return FLink; }

  QTabWidget* TabControl;
  QWidget *TabFunctions, *TabObjects, *TabFields, *TabFilters, *TabFormat;
  QLabel* LabelFunction;
  QRadioButton *RadioValue, *RadioSum;
  QListWidget *ListObjects, *ListFields;
  QTableWidget* GridFilters;
  QCheckBox* EditUseName;
  QLineEdit* EditFormat;
  QTreeWidget* ListFormats;
  QPushButton *ButtonNone, *ButtonBack, *ButtonNext, *ButtonCancel;

protected:
  void done(int iResult) override;

private:
  void FillObjects();
  void FillFields(const QString& iCurrent);
  void FillFilters(bool iFromLink);
  void ShowStep(int iStep);
  void WriteLink();
  model::TComponent* SelectedComponent() const;
  model::TInspectorTarget FOwner;
  QString FPath;
  model::TIntDirectLink FLink;
  // The filter texts entered so far, by field.
  std::vector<std::pair<QString, QString>> FFilterTexts;
};

}  // namespace zelq::presenter
