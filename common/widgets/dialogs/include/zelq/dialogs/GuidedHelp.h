#pragma once
// The guided help of a worksheet (the studio's Help > Worksheet Help): a frame in RGB(192, 0, 0)
// around every component that carries ioHelp and a Help text that is not blank, drawn over the
// worksheet; a click on a frame chooses it and shows its text in a callout that pops up beside
// it (a click on the callout shows or hides it); a click elsewhere, or Escape, Enter, Space or F1, ends the
// help. Without any such component it shows "No help available." and starts nothing. One
// guide set belongs to one worksheet view and goes with it. User-interface thread only.
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"

namespace zelq::widgets {
class TWorksheetView;
}

namespace zelq::dialogs {

class TGuidedHelp : public QWidget {
  Q_OBJECT
public:
  // The close keys: Escape, Enter, Space, F1.
  static const std::vector<int>& DefaultCloseKeys();
  TGuidedHelp(widgets::TWorksheetView& iView, model::IUserPrompt* iPrompt);
  ~TGuidedHelp() override;
  // Finds the guides again and shows them; false (after the message) when there is none.
  bool Load();
  void Deactivate();
  bool Active() const { return FActive; }
  void SetCloseKeys(std::vector<int> iKeys) { FCloseKeys = std::move(iKeys); }
  // The guides' components, in the worksheet's order.
  std::vector<model::TComponent*> Targets() const;
  // A guide chosen: its callout shows its text; -1 hides it.
  void Choose(int iGuide);
  int Chosen() const { return FChosen; }
  // The frame of a guide in this overlay's coordinates.
  QRect GuideRect(int iGuide) const;
  QLabel* Callout() const { return FLabel; }

  // The help text of a component: its Help lines joined, trimmed; empty when it has none.
  static QString HelpText(const model::TComponent& iComponent);

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  void Place();
  widgets::TWorksheetView& FView;
  model::IUserPrompt* FPrompt;
  std::vector<QPointer<model::TComponent>> FTargets;
  std::vector<int> FCloseKeys;
  QPointer<QLabel> FLabel;  // on the window while it shows, freed with the guides
  int FChosen = -1;
  bool FActive = false;
};

// The guided help of the view, made when first asked for; Load() on it.
TGuidedHelp& HelpOf(widgets::TWorksheetView& iView, model::IUserPrompt* iPrompt);

}  // namespace zelq::dialogs
