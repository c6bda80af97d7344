/*
 * Asks the user through modal Qt dialogs and hands the outcome back as plain values. Each call
 * first runs data::TWaitCursor::Off(true), then gives its dialog a fixed object name and button
 * texts from model::LnStr, and exec() holds the caller until there is an answer.
 */
#include "zelq/widgets/WidgetPrompt.h"

#include "zelq/data/WaitCursor.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "zelq/model/Language.h"

namespace zelq::widgets {

namespace {

// Named for the driver, and with the first letter as a key, so Y or N (J or N) answers.
void NameButton(QMessageBox& ioBox, QMessageBox::StandardButton iButton, const char* iName, const char* iText) {
  // The button must already be in the box, since button() gives null for one that is not; this is
  // why Ask names Cancel only under iCancel.
  QAbstractButton* b = ioBox.button(iButton);
  b->setObjectName(iName);
  QString text = model::LnStr(iText);
  // A & in the translated text is doubled so that Qt shows it: "A&B" becomes "&A&&B".
  b->setText("&" + text.replace('&', "&&"));
}

}  // namespace

void TWidgetPrompt::ShowMessage(const QString& iText) {
  data::TWaitCursor::Off(true);
  QMessageBox box(QMessageBox::NoIcon, FCaption, iText, QMessageBox::Ok, FParent);
  box.setObjectName("WinMessageForm");
  NameButton(box, QMessageBox::Ok, "ButtonOK", "OK");
  box.exec();
}

// Gives 0 for Yes, 1 for No and 2 for Cancel. Without iCancel, Escape counts as No and gives 1.
int TWidgetPrompt::Ask(const QString& iText, bool iCancel) {
  data::TWaitCursor::Off(true);
  QMessageBox box(QMessageBox::Question, FCaption, iText,
                  QMessageBox::Yes | QMessageBox::No | (iCancel ? QMessageBox::Cancel : QMessageBox::NoButton),
                  FParent);
  box.setObjectName("WinAskForm");
  NameButton(box, QMessageBox::Yes, "ButtonYes", "Yes");
  NameButton(box, QMessageBox::No, "ButtonNo", "No");
  if (iCancel) NameButton(box, QMessageBox::Cancel, "ButtonCancel", "Cancel");
  box.setEscapeButton(iCancel ? QMessageBox::Cancel : QMessageBox::No);
  const int answer = box.exec();
  if (answer == QMessageBox::Yes) return 0;
  if (answer == QMessageBox::No) return 1;
  return iCancel ? 2 : 1;
}

// ioText is the starting text and, after OK, the result; on false it keeps its old value. An empty
// entry is accepted too.
bool TWidgetPrompt::AskText(const QString& iTitle, const QString& iLabel, QString& ioText) {
  data::TWaitCursor::Off(true);
  QInputDialog dialog(FParent);
  dialog.setObjectName("WinTextForm");
  dialog.setWindowTitle(iTitle);
  dialog.setLabelText(iLabel);
  dialog.setTextValue(ioText);
  if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setObjectName("EditText");
  // Its buttons in the program's language, not Qt's.
  dialog.setOkButtonText(model::LnStr("OK"));
  dialog.setCancelButtonText(model::LnStr("Cancel"));
  if (dialog.exec() != QDialog::Accepted) return false;
  ioText = dialog.textValue();
  return true;
}

}  // namespace zelq::widgets
