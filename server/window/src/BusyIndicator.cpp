#include "BusyIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "zelq/window/WindowJobs.h"

namespace zelq::window {

namespace {
QString Caption(const QString& iWhat) { return iWhat + QStringLiteral("\u2026"); }
}  // namespace

TBusyIndicator::TBusyIndicator(TWindowJobs& iJobs, QWidget* iParent)
    : QWidget(iParent), FText(new QLabel(this)), FBar(new QProgressBar(this)) {
  setObjectName(QStringLiteral("busy"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FBar->setRange(0, 0);  // no end known: the bar moves
  FBar->setTextVisible(false);
  FBar->setMaximumWidth(FBar->fontMetrics().averageCharWidth() * 16);
  // Room for the longest caption, so that the window keeps its size while jobs come and go.
  int width = 0;
  for (int k = 0; k < kJobKindCount; ++k)
    width = std::max(width, FText->fontMetrics().horizontalAdvance(Caption(JobCaption(static_cast<TJobKind>(k)))));
  FText->setMinimumWidth(width);
  layout->addWidget(FBar);
  layout->addWidget(FText, 1);
  connect(&iJobs, &TWindowJobs::BusyChanged, this, &TBusyIndicator::Show);
  Show(iJobs.Busy(), iJobs.What());
}

void TBusyIndicator::Show(bool iBusy, const QString& iWhat) {
  FBar->setVisible(iBusy);
  FText->setText(iBusy ? Caption(iWhat) : QString());
}

}  // namespace zelq::window
