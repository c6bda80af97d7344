#pragma once
// The studio inspector's cells: in-place editors by the property's kind (a combo box for
// Booleans and enumerations, a line edit for numbers and texts), the ellipsis button painted on
// every row whose editor opens a dialog, and the indentation and expansion mark of the band
// views. Typed numbers are checked before they are written: a text that is no whole number
// between -2147483648 and 2147483647, or no finite number, is refused with the inspector's
// message for an invalid number and changes nothing. User-interface thread only.
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

#include "zelq/model/Component.h"
#include "zelq/model/UserPrompt.h"

namespace zelq::inspector {

// A typed text as the value of a row of that kind; false with the message when it is none.
bool ParseTypedValue(const model::TPropertyInfo& iInfo, const QString& iText, QVariant& oValue, QString& oMessage);

// The ellipsis button of a value cell.
QRect EllipsisRect(const QRect& iCell);
// Draws that button at the right end of the cell; ioOption keeps the rest of the cell.
void PaintEllipsis(QPainter* iPainter, QStyleOptionViewItem& ioOption);

class TInspectorDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TInspectorDelegate(model::IUserPrompt& iPrompt, QObject* iParent);
  // Band views: the inspector's row of a band's row, and whether a row is expanded; their rows
  // show their level as indentation and a mark when they have rows below them.
  std::function<QModelIndex(const QModelIndex&)> ToSource;
  std::function<bool(const QModelIndex&)> ExpandedOf;

  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem& iOption,
                        const QModelIndex& iIndex) const override;
  void setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const override;
  void setModelData(QWidget* iEditor, QAbstractItemModel* iModel, const QModelIndex& iIndex) const override;
  void updateEditorGeometry(QWidget* iEditor, const QStyleOptionViewItem& iOption,
                            const QModelIndex& iIndex) const override;
  void paint(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override;
  QSize sizeHint(const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override;
  // Commits and closes the editor that is open, if any.
  void Post();

private:
  model::IUserPrompt& FPrompt;
  mutable QPointer<QWidget> FOpen;
};

}  // namespace zelq::inspector
