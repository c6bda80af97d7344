/*
 * Paints the inspector's rows and edits their values in place, with a combo box for booleans and
 * identifiers that have no editor of their own and a line edit for the rest. createEditor builds
 * the widget, setEditorData fills it from the display text, and setModelData parses the text and
 * hands the value to TInspectorModel. A view may show a different model; ToSource then maps its
 * indexes to the inspector's. Text that cannot be parsed does not reach the model.
 */
#include "zelq/properties/PropertyDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <cmath>
#include <limits>

#include "zelq/properties/PropertyModel.h"
#include "zelq/model/Language.h"

namespace zelq::inspector {

using model::TPropertyInfo;

// Turns typed text into a value of the property's kind. Success sets oValue, failure sets
// oMessage, and the other one is left untouched.
bool ParseTypedValue(const TPropertyInfo& iInfo, const QString& iText, QVariant& oValue, QString& oMessage) {
  const QString text = iText.trimmed();
  switch (iInfo.Kind) {
    case model::pkInteger: {
      bool ok = false;
      // Read as 64 bits first, so 2147483648 converts and is then refused by the range test.
      const qlonglong v = text.toLongLong(&ok);
      if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        oMessage = model::LnFormat("'%S' is not a valid integer value.", {iText});
        return false;
      }
      oValue = v;
      return true;
    }
    case model::pkFloat: {
      bool ok = false;
      QString t = text;
      // A decimal comma is taken as a point, so 1,5 reads as 1.5, while 1,234.5 becomes 1.234.5
      // and is refused.
      t.replace(',', '.');
      const double v = t.toDouble(&ok);
      // Qt also converts inf and nan, so finiteness needs a test of its own.
      if (!ok || !std::isfinite(v)) {
        oMessage = model::LnFormat("'%S' is not a valid floating point value.", {iText});
        return false;
      }
      oValue = v;
      return true;
    }
    case model::pkBool:
      if (text.compare("True", Qt::CaseInsensitive) == 0 || text == "1") {
        oValue = true;
      } else if (text.compare("False", Qt::CaseInsensitive) == 0 || text == "0") {
        oValue = false;
      } else {
        oMessage = model::LnFormat("'%S' is not a valid boolean value.", {iText});
        return false;
      }
      return true;
    case model::pkIdent:
      // An empty value list accepts any identifier; otherwise the text must match an entry
      // exactly, case included.
      if (!iInfo.Values.isEmpty() && !iInfo.Values.contains(text)) {
        oMessage = model::LnStr("Invalid property value.");
        return false;
      }
      oValue = text;
      return true;
    // Other kinds keep the text untrimmed, since blanks at the ends may belong to the value.
    default: oValue = iText; return true;
  }
}

// QRect::right() is the last pixel inside, hence the + 1: in a cell covering x 0 to 99 and 24
// high, the button is 20 wide and starts at 80.
QRect EllipsisRect(const QRect& iCell) {
  const int w = std::min(iCell.height(), 20);
  return {iCell.right() - w + 1, iCell.top(), w, iCell.height()};
}

// Also narrows ioOption.rect to the part left of the button, so that what is painted with it
// afterwards stays clear.
void PaintEllipsis(QPainter* iPainter, QStyleOptionViewItem& ioOption) {
  const QRect button = EllipsisRect(ioOption.rect);
  ioOption.rect.setRight(button.left() - 1);
  QStyleOptionButton b;
  b.rect = button;
  b.state = QStyle::State_Enabled | QStyle::State_Raised;
  b.text = "...";
  b.palette = ioOption.palette;
  const QWidget* w = ioOption.widget;
  (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, iPainter, w);
}

TInspectorDelegate::TInspectorDelegate(model::IUserPrompt& iPrompt, QObject* iParent)
    : QStyledItemDelegate(iParent), FPrompt(iPrompt) {}

namespace {
// Counts the ancestors, so a top-level row has level 0.
int LevelOf(const QModelIndex& iIndex) {
  int level = 0;
  for (QModelIndex p = iIndex.parent(); p.isValid(); p = p.parent()) ++level;
  return level;
}
}  // namespace

QWidget* TInspectorDelegate::createEditor(QWidget* iParent, const QStyleOptionViewItem&,
                                          const QModelIndex& iView) const {
  // InfoOf recognises only the inspector model's own indexes, so the view's index is mapped before
  // use.
  const QModelIndex iIndex = ToSource ? ToSource(iView) : iView;
  const int kind = iIndex.data(TInspectorModel::KindRole).toInt();
  QWidget* editor;
  if (iIndex.data(TInspectorModel::EditorRole).toString().isEmpty() &&
      (kind == model::pkBool || kind == model::pkIdent)) {
    auto* combo = new QComboBox(iParent);
    combo->setObjectName("InspectorCombo");
    if (kind == model::pkBool) {
      combo->addItems({"False", "True"});
    } else if (const auto* m = qobject_cast<const TInspectorModel*>(iIndex.model())) {
      if (const TPropertyInfo* info = m->InfoOf(iIndex)) combo->addItems(info->Values);
    }
    combo->setMaxVisibleItems(20);
    // A choice is written at once: picking from the list is the whole edit, no Return needed.
    connect(combo, &QComboBox::activated, this,
            [this, combo] { emit const_cast<TInspectorDelegate*>(this)->commitData(combo); });
    editor = combo;
  } else {
    auto* edit = new QLineEdit(iParent);
    edit->setObjectName("InspectorEdit");
    edit->setFrame(false);
    editor = edit;
  }
  // Remembered for Post, which commits and closes this editor.
  FOpen = editor;
  return editor;
}

void TInspectorDelegate::setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const {
  const QString text = iIndex.data(Qt::DisplayRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(iEditor)) {
    // A text that is not among the choices leaves the combo box as it is.
    if (combo->findText(text) >= 0 && combo->currentText() != text) combo->setCurrentIndex(combo->findText(text));
  } else if (auto* edit = qobject_cast<QLineEdit*>(iEditor)) {
    // Input the user has begun to change is left alone, so a refresh of the model while typing
    // does not discard it.
    if (edit->text() != text && !edit->isModified()) edit->setText(text);
  }
}

void TInspectorDelegate::setModelData(QWidget* iEditor, QAbstractItemModel*, const QModelIndex& iView) const {
  const QModelIndex iIndex = ToSource ? ToSource(iView) : iView;
  // An index of any other model gives null here, and nothing is written.
  auto* m = const_cast<TInspectorModel*>(qobject_cast<const TInspectorModel*>(iIndex.model()));
  if (!m) return;
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(iEditor))
    text = combo->currentText();
  else if (auto* edit = qobject_cast<QLineEdit*>(iEditor))
    text = edit->text();
  // Unchanged text is not written, so merely opening and leaving an editor changes nothing in the
  // target.
  if (text == iIndex.data(Qt::DisplayRole).toString()) return;
  const int kind = iIndex.data(TInspectorModel::KindRole).toInt();
  const TPropertyInfo* info = m->InfoOf(iIndex);
  if (!info || kind < 0) return;
  QVariant value;
  QString message;
  const widgets::TEditorRow* row = m->EditorOf(iIndex);
  bool parsed;
  // A row's own Parse goes before the parsing by kind. It returns no reason for a refusal, so the
  // message is a general one.
  if (row && row->Parse) {
    parsed = row->Parse(text, value);
    if (!parsed) message = model::LnStr("Invalid property value.");
  } else {
    parsed = ParseTypedValue(*info, text, value, message);
  }
  if (!parsed) {
    // Shown once the editor is gone, so that closing the message does not commit again.
    if (auto* edit = qobject_cast<QLineEdit*>(iEditor)) edit->setText(iIndex.data(Qt::DisplayRole).toString());
    // The lambda runs after this function has returned, so it takes the prompt's address and a
    // copy of the message. The prompt must still exist then; if the delegate is destroyed first,
    // Qt drops the queued call.
    model::IUserPrompt* prompt = &FPrompt;
    QMetaObject::invokeMethod(
        const_cast<TInspectorDelegate*>(this), [prompt, message] { prompt->ShowMessage(message); },
        Qt::QueuedConnection);
    return;
  }
  m->setData(iIndex, value, Qt::EditRole);
}

void TInspectorDelegate::updateEditorGeometry(QWidget* iEditor, const QStyleOptionViewItem& iOption,
                                              const QModelIndex& iIndex) const {
  QRect r = iOption.rect;
  // Ends the editor where PaintEllipsis puts the button, which thus stays visible and clickable
  // during the edit.
  if (iIndex.data(TInspectorModel::DialogRole).toBool()) r.setRight(EllipsisRect(r).left() - 1);
  iEditor->setGeometry(r);
}

void TInspectorDelegate::paint(QPainter* iPainter, const QStyleOptionViewItem& iOption,
                               const QModelIndex& iIndex) const {
  QStyleOptionViewItem option = iOption;
  const QModelIndex source = ToSource ? ToSource(iIndex) : iIndex;
  if (iIndex.column() == 0 && source.model() != iIndex.model()) {
    // Band views are flat lists: the level as indentation, an expandable row with its mark.
    const int indent = 14 * LevelOf(source);
    // At level 2 in a row starting at x 0, the mark covers 28 to 41 and the text starts at 42.
    const QRect mark(option.rect.left() + indent, option.rect.top(), 14, option.rect.height());
    if (source.model() && source.model()->rowCount(source.siblingAtColumn(0)) > 0) {
      iPainter->save();
      iPainter->setPen(option.palette.color(QPalette::Text));
      QFont f = iPainter->font();
      f.setBold(true);
      iPainter->setFont(f);
      iPainter->drawText(mark, Qt::AlignCenter, ExpandedOf && ExpandedOf(source) ? "-" : "+");
      iPainter->restore();
    }
    option.rect.setLeft(mark.right() + 1);
  }
  const bool dialog = iIndex.column() == 1 && source.data(TInspectorModel::DialogRole).toBool();
  if (dialog) PaintEllipsis(iPainter, option);
  // Group rows also report themselves as read-only, so they are excluded here to keep their normal
  // colour.
  if (iIndex.column() == 0 && iIndex.data(TInspectorModel::ReadOnlyRole).toBool() &&
      !iIndex.data(TInspectorModel::GroupRole).toBool())
    option.palette.setColor(QPalette::Text, option.palette.color(QPalette::Disabled, QPalette::Text));
  QStyledItemDelegate::paint(iPainter, option, iIndex);
  // The grid of the rows: a line below each, one between name and value.
  iPainter->save();
  // The lines use iOption because option.rect may have lost space to the mark or the button, and
  // the grid has to span the whole cell.
  iPainter->setPen(iOption.palette.color(QPalette::Midlight));
  iPainter->drawLine(iOption.rect.bottomLeft(), iOption.rect.bottomRight());
  if (iIndex.column() == 0) iPainter->drawLine(iOption.rect.topRight(), iOption.rect.bottomRight());
  iPainter->restore();
}

QSize TInspectorDelegate::sizeHint(const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const {
  QSize s = QStyledItemDelegate::sizeHint(iOption, iIndex);
  s.setHeight(std::max(s.height(), 20));
  return s;
}

// Commits and closes the open editor on request from outside. The commit has to come first,
// because setModelData still reads the text from the widget that closing gives up.
void TInspectorDelegate::Post() {
  if (!FOpen) return;
  QWidget* editor = FOpen;
  emit commitData(editor);
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

}  // namespace zelq::inspector
