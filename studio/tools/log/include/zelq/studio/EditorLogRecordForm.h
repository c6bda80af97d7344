#pragma once
// The log record dialog TEditorLogRecordForm ("Log Record"): one record of a log file in full,
// read-only: seven header values (file, folder, kind, time, client and server address, user)
// and four pages of text (input, input comment, output, statistic). Its place and its page are
// kept in the settings store under "Form\EditorLogRecordForm". User-interface thread only.
#include <QDialog>
#include <functional>

#include "zelq/client/IniStore.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zelq::studio {

class TEditorLogRecordForm : public QDialog {
  Q_OBJECT
public:
  TEditorLogRecordForm(std::function<client::TIniStore()> iLoad, std::function<void(const client::TIniStore&)> iSave,
                       QWidget* iParent = nullptr);
  void LoadRecord(const QString& iFile, const QString& iDirectory, const QString& iKind, const QString& iDateTime,
                  const QString& iClientIP, const QString& iServerIP, const QString& iUser, const QString& iInput,
                  const QString& iComment, const QString& iOutput, const QString& iStatistic);

  QLineEdit *EditFile = nullptr, *EditDirectory = nullptr, *EditKind = nullptr, *EditDateTime = nullptr,
            *EditClientIP = nullptr, *EditServerIP = nullptr, *EditUser = nullptr;
  QTabWidget* PageControl = nullptr;
  QPlainTextEdit *MemoInput = nullptr, *MemoComment = nullptr, *MemoOutput = nullptr, *MemoStatistic = nullptr;
  QPushButton* ButtonClose = nullptr;

  void done(int iResult) override;

private:
  std::function<client::TIniStore()> FLoad;
  std::function<void(const client::TIniStore&)> FSave;
  bool FStored = false;
};

}  // namespace zelq::studio
