#pragma once
// What the studio's detail dialogs share: the items of the grid an edited column or row belongs
// to, and the layout a dialog keeps under "Form\" + its name in the studio's settings store (its
// place and size, its grids' column widths, a splitter's width). Stored layouts are input: a
// width of 0 or less, a column past the grid's last and a place off every screen are passed
// over. User-interface thread only.
#include <QString>
#include <QStringList>
#include <vector>

#include "zelq/model/PropertyTarget.h"

class QPushButton;
class QSplitter;
class QStatusBar;
class QVBoxLayout;
class QAbstractItemView;
class QWidget;

namespace zelq::studio {

// One column (or row) of a grid as the detail dialogs offer it.
struct TGridItem {
  QString FieldCaption;  // its FieldCaption, or its Field when that is empty
  QString Kind;          // "fkDimension", "fkDouble", "fkString", "fkCalcDouble", "fkCalcString"
};
// The items of the grid that holds the object, in the grid's order, the object included: the
// items of its collection when it is an item, else the components of its class beside it below
// its parent.
std::vector<TGridItem> GridItemsOf(const model::TInspectorTarget& iObject);
// The object's own caption as GridItemsOf gives it.
QString FieldCaptionOf(const model::TInspectorTarget& iObject);
bool IsNumberKind(const QString& iKind);

// The dialog's buttons at its bottom right, in this order: in its status bar ("StatusBar",
// with the size grip) when iStatusBar, else in a row of their own below its body.
QStatusBar* AddDialogButtons(QWidget& iDialog, const std::vector<QPushButton*>& iButtons, bool iStatusBar);

// The commands beside a list, top to bottom: the adding one (iAddName, iAddCaption) and
// "Delete", a gap, then "First", "Up", "Down", "Last"; none is a default button. The column ends
// in a stretch.
struct TListButtons {
  QPushButton *Add, *Delete, *First, *Up, *Down, *Last;
};
QVBoxLayout* ListButtons(const QString& iAddName, const QString& iAddCaption, TListButtons& oButtons);

// iSave false restores, true keeps: the window's place and size, the column widths of the
// grids (each under its own name) and the splitter's first width (section "Left", "Width").
void KeepDialogLayout(QWidget& iDialog, const std::vector<QAbstractItemView*>& iGrids, QSplitter* iSplitter,
                      bool iSave);

}  // namespace zelq::studio
