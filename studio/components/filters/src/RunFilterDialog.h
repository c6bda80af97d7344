#pragma once
// How the studio runs a filter's dialog: modally over the window of the control that opened it.
// User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <type_traits>

#include "zelq/model/FilterComponent.h"

namespace zelq::studio {

// The window a filter's control sits in: the dialog's parent.
inline QWidget* DialogParentOf(QObject* iControl) {
  auto* w = qobject_cast<QWidget*>(iControl);
  return w ? w->window() : nullptr;
}

// The dialog TForm of a filter of class TFilter; true when it was confirmed and the filter,
// still there, updated. A dialog whose first list did not load is freed unshown (iMustLoad),
// or shown all the same; one whose load gives no answer is always shown.
template <class TForm, class TFilter>
bool RunFilterDialog(model::TFilterComponent& iFilter, QObject* iControl, bool iMustLoad = true) {
  auto* filter = qobject_cast<TFilter*>(&iFilter);
  if (!filter) return false;
  QPointer<TFilter> keep(filter);
  auto* dialog = new TForm(*filter, DialogParentOf(iControl));
  if constexpr (std::is_void_v<decltype(dialog->LoadFilter(iControl))>) {
    dialog->LoadFilter(iControl);
  } else if (!dialog->LoadFilter(iControl) && iMustLoad) {
    delete dialog;
    return false;
  }
  if (dialog->exec() != QDialog::Accepted || !keep) return false;
  keep->UpdateFilter();
  return true;
}

}  // namespace zelq::studio
