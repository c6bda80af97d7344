#pragma once
// The direct link dialog TEditorDirectLinkForm ("Link"): a wizard over one direct link of a
// worksheet object (a tile's text or colour link), page by page: the function (Sum or Value),
// the source component (every component of the worksheet that answers direct values), its value
// field, the filters on its dimension fields with the switch "Use Item Name", and the format.
// Finish writes the link, "None" clears it (both as one edit of the worksheet, and both mark it
// modified even where the link stays as it was), Cancel leaves it. User-interface thread only.
#include <QStringList>

#include "zelq/properties/ValueDialogs.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace zelq::studio {

class TEditorGrid;

class TEditorDirectLinkForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  enum TPage { pgFunction, pgObject, pgValue, pgFilter, pgFormat };
  TEditorDirectLinkForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // The link at iPath of the object (a component's or a collection item's); the worksheet's
  // components are offered.
  void LoadLink(const model::TInspectorTarget& iObject, const QString& iPath);

  int Page() const;
  // To the page: forward from Object to Value and from Value to Filter only with a focused
  // object ("Nothing selected." otherwise), filling the page entered anew; false when refused.
  bool GoTo(int iPage);
  bool Next() { return GoTo(Page() + 1); }
  void Back() { GoTo(Page() - 1); }
  void Finish();
  void DoNone();
  void DoOK() override { Finish(); }

  QStackedWidget* Pages;
  QWidget *PageFunction, *PageObject, *PageValue, *PageFilter, *PageFormat;
  QRadioButton *RadioSum, *RadioValue;
  TEditorGrid *GridObjectsView, *GridFieldsView, *GridFiltersView, *GridFormatsView;
  QCheckBox* EditUseName;
  QLineEdit* EditFormat;
  QPushButton *ButtonNone, *ButtonBack, *ButtonNext, *ButtonFinish;

  // What the pages list now.
  QStringList Objects() const;
  QStringList Fields() const { return FFields; }
  QStringList FilterFields() const { return FFilterFields; }
  QString FilterText(const QString& iField) const;
  void SetFilterText(const QString& iField, const QString& iText);

protected:
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;
  void done(int iResult) override;

private:
  void FillFields();
  void FillFilters();
  void MarkModified();
  void ShowPage(int iPage);
  model::TComponent* FocusedObject() const;
  model::TInspectorTarget FObject;
  QString FPath;
  struct TSource {
    QString Name, Table;
    QPointer<model::TComponent> Component;
  };
  std::vector<TSource> FSources;
  QStringList FFields, FFilterFields;
  std::vector<std::pair<QString, QString>> FFilterTexts;  // by field caption, kept across fills
};

}  // namespace zelq::studio
