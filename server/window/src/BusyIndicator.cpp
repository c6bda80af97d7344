#include "BusyIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "zelq/window/WindowJobs.h"

namespace zelq::window {

TBusyIndicator::TBusyIndicator(TWindowJobs& iJobs, QWidget* iParent)
    : QWidget(iParent), FText(new QLabel(this)), FBar(new QProgressBar(this)) {
  setObjectName(QStringLiteral("busy"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FBar->setRange(0, 0);  // no end known: the bar moves
  FBar->setTextVisible(false);
  FBar->setMaximumWidth(FBar->fontMetrics().averageCharWidth() * 16);
  // A long caption is cut rather than widening the window it sits in.
  FText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FText->setMinimumWidth(FText->fontMetrics().averageCharWidth() * 12);
  layout->addWidget(FBar);
  layout->addWidget(FText, 1);
  connect(&iJobs, &TWindowJobs::BusyChanged, this, &TBusyIndicator::Show);
  Show(iJobs.Busy(), iJobs.What());
}

void TBusyIndicator::SetText(const QString& iText) { FText->setText(iText); }

void TBusyIndicator::Show(bool iBusy, const QString& iWhat) {
  FBar->setVisible(iBusy);
  FText->setText(iBusy ? iWhat + QStringLiteral("\u2026") : QString());
}

}  // namespace zelq::window
