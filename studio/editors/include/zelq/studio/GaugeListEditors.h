#pragma once
// The list windows of one gauge scale's captions ("Captions") and colour ranges ("Ranges"),
// opened by the "..." of the scale's Captions and Ranges rows in the inspector. They are the
// collection editor with value columns edited in the list itself: a caption's Text and the
// centre of its layout ("Position X", "Position Y"), a range's start and end values, its width
// factor and its colour. Unlike the generic window they keep their designed caption and focus
// the first row when the inspector shows none of their items.
//
// "New" adds a caption "Caption" (translated), or a range that goes on from the last one: from
// its end to the larger of that end and 100, with its width factor (from 0 to 100 with 0.1 and
// no range before), in "Office Green". A number cell whose text is no number stores the default
// of its kind: 0.5 for a position, 0 for a range's value or width. Every cell and command is one
// edit of the worksheet. User-interface thread only.
#include "zelq/studio/CollectionEditor.h"

namespace zelq::studio {

// A range's colour with alpha ($AARRGGBB) as the studio's colour (low byte red) without alpha,
// and a studio colour as a range's colour with full opacity; the studio's default colour and a
// range's default (0) stand for each other.
qlonglong RangeColorToColor(qlonglong iAlphaColor);
qlonglong ColorToRangeColor(qlonglong iColor);

// A number cell's committed value: the number its spin edit gives, or its text read as the
// program reads numbers (then without a locale); iDefault for anything that is no number.
double ReadCellNumber(const QVariant& iValue, double iDefault);

class TEditorGaugeCaptionsForm : public TEditorCollectionForm {
  Q_OBJECT
public:
  explicit TEditorGaugeCaptionsForm(TEditorContext iContext);
  // Binds the window to the Captions of the scale.
  void LoadCaptions(model::TComponent* iScale);
  // The scale's open window brought to the front, or a new one shown; null without a scale or
  // on a locked worksheet.
  static TEditorGaugeCaptionsForm* Open(const TEditorContext& iContext, model::TComponent* iScale);

protected:
  bool AddItem() override;
};

class TEditorGaugeRangesForm : public TEditorCollectionForm {
  Q_OBJECT
public:
  explicit TEditorGaugeRangesForm(TEditorContext iContext);
  void LoadRanges(model::TComponent* iScale);
  static TEditorGaugeRangesForm* Open(const TEditorContext& iContext, model::TComponent* iScale);

protected:
  bool AddItem() override;
};

// The windows of the scale's captions and ranges closed as the inspector closes them (the
// selection left alone), before the scale goes.
void CloseScaleEditors(const model::TComponent* iScale);

}  // namespace zelq::studio
