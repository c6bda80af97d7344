#include "zelq/widgets/WidgetPrompt.h"

#include "zelq/data/WaitCursor.h"

#include <QInputDialog>
#include <QMessageBox>

namespace zelq::widgets {

void TWidgetPrompt::ShowMessage(const QString& iText) {
  data::TWaitCursor::Off(true);
  QMessageBox box(QMessageBox::NoIcon, FCaption, iText, QMessageBox::Ok, FParent);
  box.setObjectName("WinMessageForm");
  box.exec();
}

int TWidgetPrompt::Ask(const QString& iText, bool iCancel) {
  data::TWaitCursor::Off(true);
  QMessageBox box(QMessageBox::Question, FCaption, iText,
                  QMessageBox::Yes | QMessageBox::No | (iCancel ? QMessageBox::Cancel : QMessageBox::NoButton),
                  FParent);
  box.setObjectName("WinAskForm");
  box.setEscapeButton(iCancel ? QMessageBox::Cancel : QMessageBox::No);
  const int answer = box.exec();
  if (answer == QMessageBox::Yes) return 0;
  if (answer == QMessageBox::No) return 1;
  return iCancel ? 2 : 1;
}

bool TWidgetPrompt::AskText(const QString& iTitle, const QString& iLabel, QString& ioText) {
  bool ok = false;
  const QString text = QInputDialog::getText(FParent, iTitle, iLabel, QLineEdit::Normal, ioText, &ok);
  if (ok) ioText = text;
  return ok;
}

}  // namespace zelq::widgets
