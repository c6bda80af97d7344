/*
 * Lays a transparent overlay over a worksheet view and explains its components on click. Load
 * collects the components with help and installs an event filter on the whole application; from
 * then on every key and mouse press passes eventFilter first, which chooses a guide or ends the
 * help. Frames are not stored: GuideRect works them out from the live widgets for painting, hit
 * testing and placing the callout. Deactivate takes the filter off again, and both Load and the
 * destructor count on FActive to tell whether it is installed.
 */
#include "zelq/dialogs/GuidedHelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetView.h"

namespace zelq::dialogs {

using model::TComponent;

const std::vector<int>& TGuidedHelp::DefaultCloseKeys() {
  static const std::vector<int> keys{Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_F1};
  return keys;
}

TGuidedHelp::TGuidedHelp(widgets::TWorksheetView& iView, model::IUserPrompt* iPrompt)
    : QWidget(&iView), FView(iView), FPrompt(iPrompt), FCloseKeys(DefaultCloseKeys()) {
  setObjectName("FrameHelp");
  // Mouse events pass through the overlay to the widgets below, so clicks on guides are caught in
  // eventFilter and not here.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
  // The callout pops up beside the chosen guide, on the window (so that it is never clipped by
  // the worksheet and shows in the window's pictures).
  FLabel = new QLabel(this);
  FLabel->setObjectName("HelpCallout");
  FLabel->setWordWrap(true);
  FLabel->setMargin(6);
  FLabel->setMaximumWidth(360);
  FLabel->setStyleSheet("QLabel { background: #ffffe1; color: black; border: 2px solid rgb(192, 0, 0); }");
  FLabel->hide();
}

TGuidedHelp::~TGuidedHelp() {
  if (FActive) qApp->removeEventFilter(this);
  // Choose moves the callout to the window, so it would outlive this overlay if it were not
  // deleted here. If the window has freed it already, the QPointer is null and the delete does
  // nothing.
  delete FLabel;
}

QString TGuidedHelp::HelpText(const TComponent& iComponent) {
  const model::TPropertyInfo* info = iComponent.Class().Find("Help");
  if (!info) return {};
  const QVariant v = iComponent.Value("Help");
  return (info->Kind == model::pkStrings ? v.toStringList().join('\n') : v.toString()).trimmed();
}

// Components destroyed since Load are skipped, so a position in this list can differ from the
// guide index that Choose and GuideRect take.
std::vector<TComponent*> TGuidedHelp::Targets() const {
  std::vector<TComponent*> list;
  for (const QPointer<TComponent>& t : FTargets)
    if (t) list.push_back(t);
  return list;
}

bool TGuidedHelp::Load() {
  // Ends a running help first, so that the filter and the chosen index never refer to the old
  // list.
  Deactivate();
  FTargets.clear();
  for (TComponent* c : FView.Frame().Tree())
    if (c != &FView.Frame() && c->HasIntOption("Help") && !HelpText(*c).isEmpty() && FView.WidgetOf(*c))
      FTargets.emplace_back(c);
  if (FTargets.empty()) {
    if (FPrompt) FPrompt->ShowMessage(model::LnStr("No help available."));
    return false;
  }
  FActive = true;
  Place();
  show();
  raise();
  qApp->installEventFilter(this);
  return true;
}

void TGuidedHelp::Deactivate() {
  if (!FActive) return;
  FActive = false;
  qApp->removeEventFilter(this);
  FChosen = -1;
  FLabel->hide();
  hide();
}

void TGuidedHelp::Place() { setGeometry(FView.rect()); }

// In view coordinates, which are the overlay's too because Place gives it the view's whole
// rectangle. Null for an index out of range, a destroyed component, or a widget that is missing or
// hidden, for instance on a page not shown.
QRect TGuidedHelp::GuideRect(int iGuide) const {
  if (iGuide < 0 || std::size_t(iGuide) >= FTargets.size() || !FTargets[std::size_t(iGuide)]) return {};
  QWidget* w = FView.WidgetOf(*FTargets[std::size_t(iGuide)]);
  if (!w || !w->isVisibleTo(&FView)) return {};
  // One pixel in on each side: a 100 x 40 widget at (20, 30) gives a 98 x 38 frame at (21, 31).
  return QRect(w->mapTo(&FView, QPoint(0, 0)), w->size()).adjusted(1, 1, -1, -1);
}

void TGuidedHelp::Choose(int iGuide) {
  FChosen = iGuide;
  const QRect r = GuideRect(iGuide);
  if (r.isNull()) {
    FChosen = -1;
    FLabel->hide();
    update();
    return;
  }
  QWidget* host = window();
  // setParent hides a widget, so the callout is shown again below, after it has its text, size and
  // place.
  if (FLabel->parentWidget() != host) FLabel->setParent(host);
  FLabel->setText(HelpText(*FTargets[std::size_t(iGuide)]));
  FLabel->adjustSize();
  // Below the guide when there is room in the window, else inside it.
  QPoint at = mapTo(host, QPoint(r.left(), r.bottom() + 4));
  // In a window 800 high, a callout 60 high starting at 784 would end at 844, so it goes inside
  // the guide, 8 pixels from its corner.
  if (at.y() + FLabel->height() > host->height()) at = mapTo(host, r.topLeft() + QPoint(8, 8));
  // The inner max keeps the upper bound from going below 0 when the callout is wider than the
  // window, as std::clamp needs ordered bounds.
  at.setX(std::clamp(at.x(), 0, std::max(0, host->width() - FLabel->width())));
  FLabel->move(at);
  FLabel->show();
  FLabel->raise();
  update();
}

void TGuidedHelp::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int i = 0; i < int(FTargets.size()); ++i) {
    const QRect r = GuideRect(i);
    if (r.isNull()) continue;
    painter.setPen(QPen(QColor(192, 0, 0), i == FChosen ? 4 : 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
  }
}

bool TGuidedHelp::eventFilter(QObject* iWatched, QEvent* iEvent) {
  if (!FActive) return false;
  switch (iEvent->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(iEvent)->key();
      if (std::find(FCloseKeys.begin(), FCloseKeys.end(), key) != FCloseKeys.end()) {
        Deactivate();
        // The closing key is swallowed, so Enter or Space does not also act on the focused widget.
        // Other keys pass on.
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* w = qobject_cast<QWidget*>(iWatched);
      // A press reaches the window's QWindow before the widget; it is let through so that it is
      // handled once, at the widget.
      if (!w) return false;
      const QPoint global = static_cast<QMouseEvent*>(iEvent)->globalPosition().toPoint();
      if (w == FLabel) {
        FLabel->setVisible(!FLabel->isVisible());
        return true;
      }
      const QPoint at = mapFromGlobal(global);
      // Guides nest (a page control around its tree): the innermost under the mouse is the
      // one meant, else an outer guide would hide every guide inside it.
      int chosen = -1;
      qint64 area = 0;
      // A press in another window matches no guide, even where its mapped position would lie on
      // one, and so ends the help.
      for (int i = 0; i < int(FTargets.size()) && w->window() == window(); ++i)
        if (const QRect r = GuideRect(i); r.contains(at) && (chosen < 0 || qint64(r.width()) * r.height() < area)) {
          chosen = i;
          // A 100 x 40 guide (4000) wins over the 300 x 200 one around it (60000); with equal
          // areas the earlier guide stays.
          area = qint64(r.width()) * r.height();
        }
      if (chosen >= 0) {
        Choose(chosen);
        return true;
      }
      Deactivate();
      return true;
    }
    case QEvent::Resize:
      if (iWatched == &FView) Place();
      // The view still has to handle its own resize, so the event is passed on.
      return false;
    default: return false;
  }
}

// Found again by the object name the constructor sets. As a child of the view it is freed with it;
// iPrompt counts only on the call that creates it.
TGuidedHelp& HelpOf(widgets::TWorksheetView& iView, model::IUserPrompt* iPrompt) {
  if (auto* help = iView.findChild<TGuidedHelp*>("FrameHelp", Qt::FindDirectChildrenOnly)) return *help;
  return *new TGuidedHelp(iView, iPrompt);
}

}  // namespace zelq::dialogs
