/*
 * Offers a search line that reports its text after a pause in typing, or at once from a button.
 * Typing keeps the text in FText and restarts a one-shot timer; the timer, the Find button,
 * SetText and ApplyPending all end in Apply, which stops the timer, remembers the text and emits
 * Applied. While the code itself changes the edit, FFilling keeps those changes from counting as
 * typing.
 */
#include "zelq/widgets/grid/FindPanel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::widgets {

TFindPanel::TFindPanel(QWidget* iParent) : QWidget(iParent) {
  setObjectName("FindPanel");
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(6, 3, 6, 3);
  auto* close = new QToolButton(this);
  close->setObjectName("FindClose");
  close->setIcon(Picture(plStudioMenus, 19));
  close->setToolTip(model::LnStr("Close"));
  close->setAccessibleName(model::LnStr("Close"));
  close->setAutoRaise(true);
  FEdit = new QComboBox(this);
  FEdit->setObjectName("FindEdit");
  FEdit->setEditable(true);
  FEdit->setInsertPolicy(QComboBox::NoInsert);
  FEdit->lineEdit()->setPlaceholderText(model::LnStr("Enter text to search..."));
  FEdit->setMinimumWidth(220);
  FEdit->model()->setHeaderData(0, Qt::Horizontal, model::LnStr("Find"));
  FFind = new QPushButton(model::LnStr("Find"), this);
  FFind->setObjectName("FindButton");
  FClear = new QPushButton(model::LnStr("Clear"), this);
  FClear->setObjectName("FindClearButton");
  l->addWidget(close);
  l->addWidget(FEdit, 1);
  l->addWidget(FFind);
  l->addWidget(FClear);
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, &TFindPanel::Apply);
  connect(close, &QToolButton::clicked, this, [this] {
    // The empty text is applied first, so listeners drop their search before they hear of the
    // closing.
    SetText({});
    emit CloseClicked();
  });
  connect(FFind, &QPushButton::clicked, this, [this] {
    FText = FEdit->currentText();
    Apply();
  });
  connect(FClear, &QPushButton::clicked, this, [this] { SetText({}); });
  connect(FEdit, &QComboBox::editTextChanged, this, [this](const QString& iText) {
    if (FFilling) return;
    FText = iText;
    // Each further key restarts the delay, so a quickly typed word is applied once.
    FTimer.start(FDelay);
  });
}

void TFindPanel::SetButtons(bool iFind, bool iClear) {
  FFind->setVisible(iFind);
  FClear->setVisible(iClear);
}

// Trims the stored list at once; the drop-down follows at the next search that is remembered.
void TFindPanel::SetRecentCount(int iCount) {
  FRecentCount = std::max(0, iCount);
  while (FRecent.size() > FRecentCount) FRecent.removeLast();
}

void TFindPanel::SetText(const QString& iText) {
  FText = iText;
  FFilling = true;
  FEdit->setEditText(iText);
  FFilling = false;
  Apply();
}

// Applies typed text without waiting for the delay; false means nothing was waiting.
bool TFindPanel::ApplyPending() {
  if (!FTimer.isActive()) return false;
  Apply();
  return true;
}

void TFindPanel::Apply() {
  FTimer.stop();
  // The list gets the trimmed text, while listeners get it as typed, spaces included.
  AddRecent(FText.trimmed());
  emit Applied(FText);
}

void TFindPanel::AddRecent(const QString& iText) {
  if (iText.isEmpty()) return;
  // A repeated search moves to the front instead of appearing twice.
  FRecent.removeAll(iText);
  FRecent.prepend(iText);
  while (FRecent.size() > FRecentCount) FRecent.removeLast();
  // The list is filled again under the text being typed, which stays.
  FFilling = true;
  const QString text = FEdit->currentText();
  FEdit->clear();
  FEdit->addItems(FRecent);
  FEdit->setEditText(text);
  FFilling = false;
}

}  // namespace zelq::widgets
