/*
 * Carries a clicked row's values to a filter on the same worksheet. A caller first finds the
 * filter, then forms the entries for its kind, then hands them over; the last step checks the
 * filter's kind and field and leaves it unchanged when they do not fit. Plain rows and tree rows
 * have their own pair of functions, because they match a tree filter differently.
 */
#include "Drilldown.h"

#include "zelq/model/Messenger.h"

namespace zelq::components {

namespace {

bool SameTrimmed(const QString& iA, const QString& iB) {
  return iA.trimmed().compare(iB.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

model::IFilter* DrilldownFilter(model::TComponent& iOwner, model::TComponent** oTarget) {
  // Cleared first, so that every early return leaves the caller with null.
  if (oTarget) *oTarget = nullptr;
  const QString name = iOwner.Value("DrilldownFilter").toString();
  if (name.isEmpty()) return nullptr;
  auto* frame = qobject_cast<model::TComponent*>(model::FrameOf(&iOwner));
  model::TComponent* target = frame ? frame->FindComponent(name) : nullptr;
  model::IFilter* filter = model::FilterOf(target);
  if (filter && oTarget) *oTarget = target;
  return filter;
}

// "2024" becomes "Item:2024=" for a tree filter and "2024=" otherwise; "A=Alpha" already has its
// caption and gets no second "=".
QString DrilldownText(const QString& iValue, bool iTreeFilter) {
  QString text = iTreeFilter ? "Item:" + iValue : iValue;
  if (!text.contains('=')) text += "=";
  return text;
}

bool DrilldownInto(model::IFilter& ioFilter, const model::TComponent& iTarget, const QString& iField,
                   const QStringList& iEntries) {
  const bool fits =
      (ioFilter.FilterKind() == model::fkItemsFilter && SameTrimmed(ioFilter.FilterReference(), iField)) ||
      (ioFilter.FilterKind() == model::fkTreeFilter && SameTrimmed(ioFilter.FilterDimension(), iField) &&
       !iTarget.Value("SumsOnly").toBool());
  if (fits) ioFilter.SetFilterItems(iEntries);
  return fits;
}

// With a tree filter that shows its sums only, kind "Sum" and item "North" give "Sum:North=",
// while kind "Item" gives an empty text.
QString TreeDrilldownEntry(const model::IFilter& iFilter, const model::TComponent& iTarget, const QString& iKind,
                           const QString& iItem) {
  const QString item = iItem.contains('=') ? iItem : iItem + "=";
  if (iFilter.FilterKind() == model::fkItemsFilter) return iKind == "Item" ? item : QString();
  if (iFilter.FilterKind() == model::fkTreeFilter && (!iTarget.Value("SumsOnly").toBool() || iKind == "Sum"))
    return iKind + ":" + item;
  return {};
}

// A tree filter is matched by its FilterReference here, not by its FilterDimension as in
// DrilldownInto: another tree of the same dimension does not fit.
bool DrilldownTreeInto(model::IFilter& ioFilter, const QString& iDimension, const QString& iTree,
                       const QStringList& iEntries) {
  const bool fits =
      (ioFilter.FilterKind() == model::fkItemsFilter && SameTrimmed(ioFilter.FilterReference(), iDimension)) ||
      (ioFilter.FilterKind() == model::fkTreeFilter && SameTrimmed(ioFilter.FilterReference(), iTree));
  if (fits) ioFilter.SetFilterItems(iEntries);
  return fits;
}

}  // namespace zelq::components
