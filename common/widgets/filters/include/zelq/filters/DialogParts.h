#pragma once
// Pieces that the filter dialogs of both programs are made of: named buttons and edits
// (objectName the program's control name, accessible name the English caption, the shown text
// translated), an edit that refuses "=", "[" and "]" as they are typed, a number box for any
// finite double shown in the user's own format, and the bottom row of buttons. User-interface
// thread only.
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "zelq/filters/AttributesFilterController.h"

class QAbstractScrollArea;
class QBoxLayout;
class QDialog;
class QMenu;
class QTableWidget;
class QHBoxLayout;

namespace zelq::filters {

QPushButton* NamedButton(const QString& iName, const QString& iCaption, QWidget* iParent = nullptr);
QToolButton* NamedToolButton(const QString& iName, const QString& iCaption, QWidget* iParent = nullptr);
// A row with the buttons at its right (the desktop's bottom panel).
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> iButtons);
// A dialog's OK (its default button when iDefault) and Cancel, which rejects the dialog.
void OKCancel(QDialog& ioDialog, QPushButton*& oOK, QPushButton*& oCancel, bool iDefault = true);
// iMenu pops up where iView asks for its context menu.
void PopupOn(QAbstractScrollArea& iView, QMenu& iMenu);

// An edit whose value ends inside a bracketed request value: the refused characters typed are
// ignored (a pasted or set text keeps them until the dialog drops them).
class TValueEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TValueEdit(QWidget* iParent = nullptr);
};

// Any finite double; shown with up to 15 significant digits in the user's own format.
class TNumberBox : public QDoubleSpinBox {
  Q_OBJECT
public:
  explicit TNumberBox(QWidget* iParent = nullptr);
  QString textFromValue(double iValue) const override;
  double valueFromText(const QString& iText) const override;
  QValidator::State validate(QString& ioText, int& ioPos) const override;
};

// The rows of an attributes dialog: the attribute's name and its value edit, named
// Edit<attribute>; and the edits' texts back into the controller.
void FillAttributeRows(QTableWidget& ioGrid, TAttributesFilterController& iController);
void TakeAttributeRows(const QTableWidget& iGrid, TAttributesFilterController& ioController);

}  // namespace zelq::filters
