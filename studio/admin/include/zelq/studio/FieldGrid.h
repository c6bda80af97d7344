#pragma once
// What the table window and the script window share of their look: the panel of the object's
// name and its ten captions, and the grid of its fields (the kind code hidden, the kind word and
// the name; read-only, whole rows, one at a time, never sorted) with its pop-up menu, its keys
// and its rows. User-interface thread only.
#include <QList>
#include <QString>
#include <vector>

#include "zelq/client/AdminLines.h"

class QAction;
class QEvent;
class QLineEdit;
class QMenu;
class QTableWidget;
class QWidget;

namespace zelq::studio {

// "Edit" + iName's box with the label iCaption and "EditCaption1" … "EditCaption10" ("Caption 1" …),
// 1 to 5 on the left and 6 to 10 on the right; iBeside (with its label iBesideCaption) stands
// beside the name. The name keys stay out of every box.
QWidget* NameCaptionsPanel(QWidget* iParent, const QString& iName, const QString& iCaption, QLineEdit*& oName,
                           QList<QLineEdit*>& oCaptions, QWidget* iBeside = nullptr,
                           const QString& iBesideCaption = {});

// "GridFieldsView" with its pop-up menu "PopupFields" of Edit and Delete (they trigger iEdit and
// iDelete); a double click edits.
QTableWidget* FieldGrid(QWidget& iOwner, QWidget* iParent, QAction* iEdit, QAction* iDelete, QMenu*& oPopup);
// "Unknown", "Dimension", "Number", "Text" for the codes 0 to 3 (others "Unknown"), translated.
QString FieldKindWord(int iCode);
// The rows shown, iFocus focused and selected.
void ShowFieldRows(QTableWidget& ioGrid, const std::vector<client::TFieldRow>& iRows, int iFocus);
// The grid's current row when it is one of iRows; -1 otherwise.
int FocusedFieldRow(const QTableWidget& iGrid, const std::vector<client::TFieldRow>& iRows);
// The names typed in the fields window captioned iCaption (modal over iOwner); false when it was
// cancelled or iOwner went meanwhile.
bool AskFieldNames(QWidget& iOwner, const QString& iCaption, QStringList& oLines);
// The new name of the field iRow of iRows from the field window (modal over iOwner); false when
// it was cancelled or iOwner went meanwhile.
bool AskFieldName(QWidget& iOwner, const std::vector<client::TFieldRow>& iRows, int iRow, QString& oName);
// Delete clicks iDelete and Enter iEdit, as a double click does; true when it was one of them.
bool FieldGridKey(QEvent* iEvent, QAction* iEdit, QAction* iDelete);

}  // namespace zelq::studio
