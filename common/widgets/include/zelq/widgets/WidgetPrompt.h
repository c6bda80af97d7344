#pragma once
// The windows' prompt: the program's message window and ask window (modal), and a line-edit
// question. The caption is the program's ("Studio", "Calverin").
#include <QPointer>
#include <QWidget>

#include "zelq/model/UserPrompt.h"

namespace zelq::widgets {

class TWidgetPrompt : public model::IUserPrompt {
public:
  explicit TWidgetPrompt(QString iCaption, QWidget* iParent = nullptr)
      : FCaption(std::move(iCaption)), FParent(iParent) {}
  void SetParent(QWidget* iParent) { FParent = iParent; }
  void ShowMessage(const QString& iText) override;
  int Ask(const QString& iText, bool iCancel) override;
  bool AskText(const QString& iTitle, const QString& iLabel, QString& ioText) override;

private:
  QString FCaption;
  QPointer<QWidget> FParent;
};

}  // namespace zelq::widgets
