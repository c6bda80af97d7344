#pragma once
// Messages and questions of the server's windows. They open window-modal and answer through
// a callback instead of a nested event loop, so that a job finishing meanwhile is handled
// and the windows keep painting. Each box frees itself when closed.
#include <QMessageBox>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace zelq::window {

// The caption of every message of the server's windows.
inline const char* const kServerCaption = "Server";

QMessageBox* ShowMessage(QWidget* iParent, const QString& iText);
// iAnswer gets the button pressed; Escape or closing the box gives the escape button (No,
// or Cancel where the question offers it).
QMessageBox* AskQuestion(QWidget* iParent, const QString& iText, QMessageBox::StandardButtons iButtons,
                         std::function<void(QMessageBox::StandardButton)> iAnswer);

// Lines of a log record or a command's output as the text of a message box.
QString LinesText(const std::vector<std::string>& iLines);

}  // namespace zelq::window
