#pragma once
// Shows the job that runs ("Starting the server…") with a moving bar, and nothing while
// none runs. User-interface thread only.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace zelq::window {

class TWindowJobs;

class TBusyIndicator : public QWidget {
  Q_OBJECT
public:
  TBusyIndicator(TWindowJobs& iJobs, QWidget* iParent);

private:
  void Show(bool iBusy, const QString& iWhat);
  QLabel* FText;
  QProgressBar* FBar;
};

}  // namespace zelq::window
