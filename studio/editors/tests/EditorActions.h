#pragma once
// What the editors' tests do to an editor window as its user would: an entry picked from one of
// its menus, one of its actions triggered, and the texts a column of one of its grids shows; the
// controls the field editors share.
#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QtTest>

#include "zelq/studio/EditorGrid.h"

namespace zelq::studio::testing {

// Shows iMenu as its button would and triggers its entry iEntry.
inline void Pick(QWidget& iEditor, const QString& iMenu, const QString& iEntry) {
  QMenu* menu = iEditor.findChild<QMenu*>(iMenu);
  QVERIFY2(menu, qPrintable(iMenu));
  emit menu->aboutToShow();
  for (QAction* a : menu->actions())
    if (a->text() == iEntry) return a->trigger();
  QFAIL(qPrintable("no entry " + iEntry + " in " + iMenu));
}

inline void Trigger(QWidget& iEditor, const QString& iAction) {
  QAction* a = iEditor.findChild<QAction*>(iAction);
  QVERIFY2(a, qPrintable(iAction));
  a->trigger();
}

// The texts of iGrid's column iColumn, top to bottom.
inline QStringList ColumnTexts(const TEditorGrid& iGrid, int iColumn) {
  QStringList texts;
  for (int r = 0; r < iGrid.RowCount(); ++r) texts << iGrid.model()->index(r, iColumn).data().toString();
  return texts;
}
inline QStringList ColumnTexts(const TEditorGrid& iGrid, const QString& iColumn) {
  return ColumnTexts(iGrid, iGrid.ColumnOf(iColumn));
}

// The controls every data component's field editor has: its pages, the Fields page's menus and
// the Fields grid's columns.
inline const QStringList& FieldEditorControls() {
  static const QStringList kControls = {
      "PageControl",
      "TabProperties",
      "TabFields",
      "TabFilters",
      "BarFields",
      "BarFilters",
      "PopupFields",
      "PopupFilters",
      "GridFieldsView",
      "GridFiltersView",
      "EditBorder",
      "ButtonClose",
      "MenuFieldsNew",
      "MenuFieldsNewDimension",
      "MenuFieldsNewDimensionList",
      "MenuFieldsNewDouble",
      "MenuFieldsNewDoubleList",
      "MenuFieldsNewString",
      "MenuFieldsNewStringList",
      "MenuFieldsNewConvert",
      "MenuFieldsNewConvertList",
      "MenuFieldsNewCalc",
      "MenuFieldsNewCalcDouble",
      "MenuFieldsNewCalcString",
      "MenuFieldsCopy",
      "MenuFieldsDelete",
      "MenuFieldsVisual",
      "MenuFieldsFirst",
      "MenuFieldsUp",
      "MenuFieldsDown",
      "MenuFieldsLast",
      "MenuPopupFieldsCopy",
      "MenuPopupFieldsDelete",
      "GridFieldsViewFieldCaption",
      "GridFieldsViewField",
      "GridFieldsViewKind",
      "GridFieldsViewFormat",
      "GridFieldsViewDateCalc",
      "GridFieldsViewDateOffset",
      "GridFieldsViewGroups",
  };
  return kControls;
}

}  // namespace zelq::studio::testing
