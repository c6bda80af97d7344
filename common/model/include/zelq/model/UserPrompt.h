#pragma once
// Every message and question of the clients goes through one IUserPrompt: the windows' own
// message and ask windows, the studio's batch log (which answers No), or a test's recorder.
#include <QString>
#include <QStringList>

namespace zelq::model {

class IUserPrompt {
public:
  virtual ~IUserPrompt() = default;
  virtual void ShowMessage(const QString& iText) = 0;
  // 0 Yes, 1 No, 2 Cancel.
  virtual int Ask(const QString& iText, bool iCancel) = 0;
  // A line of text (a new worksheet's name); false when cancelled.
  virtual bool AskText(const QString& iTitle, const QString& iLabel, QString& ioText) = 0;
};

// Remembers what it was shown and answers as told; for tests and batch runs.
class TRecordingPrompt : public IUserPrompt {
public:
  QStringList Messages;
  QStringList Questions;
  int Answer = 1;
  QStringList Texts;  // handed out in order by AskText; empty: cancelled
  void ShowMessage(const QString& iText) override { Messages << iText; }
  int Ask(const QString& iText, bool) override {
    Questions << iText;
    return Answer;
  }
  bool AskText(const QString&, const QString&, QString& ioText) override {
    if (Texts.isEmpty()) return false;
    ioText = Texts.takeFirst();
    return true;
  }
};

}  // namespace zelq::model
