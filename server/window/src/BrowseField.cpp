/*
 * Lays out a path field beside its "..." button and puts a browsed path into the field; the
 * caller's callback has to join the two.
 */
#include "BrowseField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace zelq::window {

QWidget* MakeBrowseField(QLineEdit* iField, std::function<void()> iBrowse) {
  auto* row = new QWidget;
  auto* browse = new QToolButton(row);
  browse->setText(QStringLiteral("..."));
  browse->setObjectName(iField->objectName() + QStringLiteral("Browse"));
  // With row as context, the connection ends when the row is destroyed.
  QObject::connect(browse, &QToolButton::clicked, row, std::move(iBrowse));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(iField, 1);
  layout->addWidget(browse);
  return row;
}

void TakeChosenPath(QLineEdit* iField, const QString& iChosen) {
  // An empty choice, as from a cancelled dialog, leaves the field unchanged.
  if (iChosen.isEmpty()) return;
  iField->setText(iChosen);
  iField->setFocus();
  iField->selectAll();
}

}  // namespace zelq::window
