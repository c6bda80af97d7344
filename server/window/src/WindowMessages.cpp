/*
 * Creates the message and question boxes on the heap, opens them and returns at once. MakeBox sets
 * what both kinds share, and AskQuestion adds a handler that turns the end of the box into one
 * standard button for the callback.
 */
#include "WindowMessages.h"

namespace zelq::window {

namespace {
QMessageBox* MakeBox(QWidget* iParent, QMessageBox::Icon iIcon, const QString& iText,
                     QMessageBox::StandardButtons iButtons) {
  auto* box = new QMessageBox(iIcon, QString::fromUtf8(kServerCaption), iText, iButtons, iParent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Without a parent there is no window to be modal to, so the box then blocks the whole
  // application.
  box->setWindowModality(iParent ? Qt::WindowModal : Qt::ApplicationModal);
  return box;
}
}  // namespace

QMessageBox* ShowMessage(QWidget* iParent, const QString& iText) {
  QMessageBox* box = MakeBox(iParent, QMessageBox::Information, iText, QMessageBox::Ok);
  box->setObjectName(QStringLiteral("message"));
  box->open();
  return box;
}

QMessageBox* AskQuestion(QWidget* iParent, const QString& iText, QMessageBox::StandardButtons iButtons,
                         std::function<void(QMessageBox::StandardButton)> iAnswer) {
  QMessageBox* box = MakeBox(iParent, QMessageBox::Question, iText, iButtons);
  box->setObjectName(QStringLiteral("question"));
  box->setEscapeButton(iButtons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No);
  QObject::connect(box, &QMessageBox::finished, box, [box, answer = std::move(iAnswer)](int) {
    QAbstractButton* clicked = box->clickedButton();
    QMessageBox::StandardButton button = clicked ? box->standardButton(clicked) : QMessageBox::NoButton;
    // When no standard button was recorded as clicked, the escape button is taken: No for a Yes/No
    // question.
    if (button == QMessageBox::NoButton) button = box->standardButton(box->escapeButton());
    if (answer) answer(button);
  });
  box->open();
  return box;
}

QString LinesText(const std::vector<std::string>& iLines) {
  QStringList lines;
  for (const auto& l : iLines) lines << QString::fromStdString(l);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace zelq::window
