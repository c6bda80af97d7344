#pragma once
// The gauge's editor (TEditorGaugeForm, caption "Edit"), on the pages of the data views'
// editors: the Border switch on the Properties page, the value fields (the Fields collection,
// numbers only: a dimension is counted) on the Fields page, the scales (child components, one
// dial, bar or digital display each) on the Scales page and the filter references on the
// Filters page. The inspector shows the focused field, scale or reference; a scale's captions
// and ranges have windows of their own, opened from the inspector's rows of the scale.
//
// A scale row shows the field caption it names, its kind, its value range (always 0 to 0 on
// the digital scale, whose range is not edited), the centre of its layout and its size: the
// radius of a round dial, the width of the others (a new size sets their height too). A number
// cell whose text is no number stores 0.5. New scales come from a field caption and the kind
// dialog; after every add and delete the gauge reads its values again. Every change goes
// through the worksheet's edit API. User-interface thread only.
#include "zelq/studio/FieldEditorForm.h"

namespace zelq::studio {

class TIntGauge;

class TEditorGaugeForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorGaugeForm(TEditorContext iContext);
  // The load entry: the gauge bound, its table's fields loaded into the New lists.
  void LoadGauge(model::TComponent* iGauge);
  TIntGauge* Gauge() const;

  TEditorGrid* GridFieldsView = nullptr;
  TEditorGrid* GridScalesView = nullptr;
  QToolBar* BarScales = nullptr;

  // The kind dialog of a new scale: its word ("Circular" … "Linear"), empty when cancelled.
  // None: the studio's "Gauge" dialog.
  std::function<QString()> AskKind;
  // A new scale of the field caption iCaption, of the kind the dialog answers.
  void NewScale(const QString& iCaption);

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;
  void FillControls() override;
  bool AddFilter(const QString& iName) override;
  bool DeleteFilter(int iIndex) override;

private:
  void BuildFields();
  void BuildScales();
  // The Caption cells' choices: the captions of the gauge's fields.
  void FillCaptionChoices();
  void AddScaleOf(int iKind, const QString& iName);
  void DeleteScale();
  // A number cell of a scale: what it shows and what a committed text writes.
  TGridColumn ScaleNumber(const QString& iName, const QString& iCaption, int iWhat);
};

}  // namespace zelq::studio
