/*
 * Covers the main window with a lightened picture of itself, puts labels on its components and
 * draws coloured lines from data components to the filters they use or drill into. Load takes the
 * picture, makes the labels, fills their link lists with "Name=Colour" lines and paints from
 * those. FScreen keeps the bare picture, while FShown is a copy of it with the lines wanted at the
 * moment. A drag between labels runs through BeginLine, MoveLine and EndLine; joining a data
 * component to a filter toggles that filter in the frame and rebuilds both lists.
 */
#include "zelq/dialogs/OverviewWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "zelq/dialogs/WorksheetLinks.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetView.h"

namespace zelq::dialogs {

using model::TComponent;

namespace {

const QColor kRed(192, 0, 0);

// The point of a widget in the coordinates of a window it lies in (or, when it lies elsewhere,
// through the screen).
QPoint InWindow(const QWidget& iWidget, const QPoint& iAt, const QWidget& iWindow) {
  return iWindow.isAncestorOf(&iWidget) ? iWidget.mapTo(&iWindow, iAt)
                                        : iWindow.mapFromGlobal(iWidget.mapToGlobal(iAt));
}

}  // namespace

// ---- label ----

TOverviewLabel::TOverviewLabel(TOverviewWindow& iOverview, TComponent& iLink)
    : QLabel(&iOverview), FOverview(iOverview), FLink(&iLink), FFilter(iLink.Class().Filter) {
  // Functions set in the rules replace the default texts. A table Sales with the reference "
  // Turnover " reads "Sales" and below it "(Turnover)"; a blank reference adds no second line.
  const TOverviewRules& rules = iOverview.Rules();
  FName = iLink.Name();
  QString text = rules.LabelName ? rules.LabelName(iLink) : iLink.Name();
  const QString reference = (rules.Reference ? rules.Reference(iLink) : ReferenceOf(iLink)).trimmed();
  if (!reference.isEmpty()) text += "\n(" + reference + ")";
  setObjectName("Overview_" + FName);
  setAccessibleName(FName);
  setText(text);
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kRed);
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);
  QFont f = font();
  f.setPointSize(rules.Studio ? 9 : 12);
  setFont(f);
  setContentsMargins(3, 2, 3, 2);
  // The label is as large as its text and never wraps it.
  adjustSize();
}

// UpdateLines comes first, so that the picture holds this label's lines alone while the new line
// is being drawn.
void TOverviewLabel::mousePressEvent(QMouseEvent* iEvent) {
  if (iEvent->button() != Qt::LeftButton) return;
  FOverview.UpdateLines(*this);
  FOverview.BeginLine(*this);
  iEvent->accept();
}

// Qt keeps sending moves and the release to the pressed label, even when the mouse is far outside
// it. Positions are therefore mapped to the window, where the line and the other labels have their
// coordinates.
void TOverviewLabel::mouseMoveEvent(QMouseEvent* iEvent) {
  if (FOverview.Drawing()) FOverview.MoveLine(mapTo(&FOverview, iEvent->position().toPoint()));
}

void TOverviewLabel::mouseReleaseEvent(QMouseEvent* iEvent) {
  if (FOverview.Drawing()) FOverview.EndLine(mapTo(&FOverview, iEvent->position().toPoint()));
}

// ---- window ----

TOverviewWindow::TOverviewWindow(TOverviewRules iRules, QWidget& iMainWindow, widgets::TWorksheetView& iView,
                                 QWidget* iParent)
    : QDialog(iParent), FRules(std::move(iRules)), FMainWindow(iMainWindow), FView(iView) {
  setObjectName(FRules.FormName);
  setAccessibleName("Overview");
  setWindowTitle(model::LnStr("Overview"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setMouseTracking(true);
}

// Words other than Green and Yellow, "Red" among them, give red.
QColor TOverviewWindow::LineColor(const QString& iWord) {
  if (iWord == "Green") return {0, 176, 80};
  if (iWord == "Yellow") return {255, 193, 0};
  return kRed;
}

// Null when no label has the name, as for a component on a page that is not shown.
TOverviewLabel* TOverviewWindow::LabelOf(const QString& iName) const {
  for (TOverviewLabel* l : FList)
    if (l->LinkName().compare(iName, Qt::CaseInsensitive) == 0) return l;
  return nullptr;
}

void TOverviewWindow::Load() {
  setGeometry(FMainWindow.geometry());
  setFixedSize(FMainWindow.size());
  // On a screen with pixel ratio 2 the picture has twice the window's width and height in pixels.
  // The ratio goes along with the image, so that painting on it uses the same coordinates as the
  // labels.
  const QPixmap picture = FMainWindow.grab();
  FScreen = Lightened(picture.toImage());
  FScreen.setDevicePixelRatio(picture.devicePixelRatio());
  for (TComponent* c : OptionObjects(FView.Frame(), "Overview")) {
    // A filter keeps its label even when its page is not shown, since data components on the shown
    // page may use it. Other components must lie on the current pages.
    if (!c->Class().Filter && !IsOnActivePages(FView, *c)) continue;
    QWidget* w = FView.WidgetOf(*c);
    if (!w) continue;
    auto* label = new TOverviewLabel(*this, *c);
    // The centre of the label lands on the centre of the component's widget, whatever the sizes of
    // the two.
    label->move(InWindow(*w, w->rect().center(), FMainWindow) - label->rect().center());
    FList.push_back(label);
  }
  // The order matters. LinkPivot looks up other labels, so all of them must exist by now, and
  // LinkFilter reads the lists that LinkData fills.
  if (FRules.Studio)
    for (TOverviewLabel* l : FList) LinkPivot(*l);
  for (TOverviewLabel* l : FList) LinkData(*l);
  for (TOverviewLabel* l : FList) LinkFilter(*l);
  ShowAllLines();
}

void TOverviewWindow::LinkPivot(TOverviewLabel& iLabel) {
  if (!FRules.PivotOf || !iLabel.Link()) return;
  const QString pivot = FRules.PivotOf(*iLabel.Link()).trimmed();
  if (pivot.isEmpty()) return;
  AddColorEntry(iLabel.LinkList(), pivot, "Red");
  // The pivot is entered on both sides, so the line is found whichever of the two labels is
  // pressed.
  if (TOverviewLabel* target = LabelOf(pivot)) AddColorEntry(target->LinkList(), iLabel.LinkName(), "Red");
  iLabel.LinkList().sort(Qt::CaseInsensitive);
}

void TOverviewWindow::LinkData(TOverviewLabel& iLabel) {
  if (!iLabel.Link() || iLabel.Filter()) return;
  const TComponent& c = *iLabel.Link();
  // Filters go in as red and drilldowns as green. A name that is in both becomes yellow through
  // AddColorEntry: "Year=Red" followed by Year in green leaves "Year=Yellow".
  for (const QString& f : FRules.Filters ? FRules.Filters(c) : FilterNames(c))
    AddColorEntry(iLabel.LinkList(), f, "Red");
  for (const QString& d : FRules.Drilldowns ? FRules.Drilldowns(c) : DrilldownNames(c))
    AddColorEntry(iLabel.LinkList(), d, "Green");
  iLabel.LinkList().sort(Qt::CaseInsensitive);
}

// Mirrors the lists of the data labels: if Sales holds "Region=Red", the label Region gets
// "Sales=Red". Nothing is read from the filter component itself, so the data lists must be up to
// date first.
void TOverviewWindow::LinkFilter(TOverviewLabel& iLabel) {
  if (!iLabel.Filter()) return;
  for (TOverviewLabel* other : FList) {
    if (other->Filter()) continue;
    for (const QString& line : other->LinkList())
      if (line.section('=', 0, 0).compare(iLabel.LinkName(), Qt::CaseInsensitive) == 0)
        AddColorEntry(iLabel.LinkList(), other->LinkName(), line.section('=', 1));
  }
  iLabel.LinkList().sort(Qt::CaseInsensitive);
}

// Starts from an empty list, as AddColorEntry only adds or recolours and would keep a use that has
// been taken away.
void TOverviewWindow::UpdateLinks(TOverviewLabel& iLabel) {
  iLabel.LinkList().clear();
  if (FRules.Studio) LinkPivot(iLabel);
  LinkData(iLabel);
  LinkFilter(iLabel);
}

// The lines come from the other labels' lists, not from the label's own: each label that names
// this one gets a line to it, in the colour noted there.
void TOverviewWindow::PaintLines(const TOverviewLabel& iLabel, QImage& ioImage) const {
  QPainter painter(&ioImage);
  for (const TOverviewLabel* other : FList) {
    if (other == &iLabel) continue;
    for (const QString& line : other->LinkList())
      if (line.section('=', 0, 0).compare(iLabel.LinkName(), Qt::CaseInsensitive) == 0) {
        painter.setPen(QPen(LineColor(line.section('=', 1)), 2));
        painter.drawLine(iLabel.Centre(), other->Centre());
      }
  }
}

void TOverviewWindow::ShowAllLines() {
  FShown = FScreen.copy();
  FShown.setDevicePixelRatio(FScreen.devicePixelRatio());
  // Filter labels are passed over, because their lines are already found from the data side; a
  // filter's list names its data components.
  for (const TOverviewLabel* l : FList)
    if (!l->Filter()) PaintLines(*l, FShown);
  update();
}

void TOverviewWindow::UpdateLines(TOverviewLabel& iLabel) {
  FShown = FScreen.copy();
  FShown.setDevicePixelRatio(FScreen.devicePixelRatio());
  PaintLines(iLabel, FShown);
  update();
}

// Each call must be followed by EndLine, which takes the override cursor off Qt's stack again.
void TOverviewWindow::BeginLine(TOverviewLabel& iStart) {
  FStart = &iStart;
  FLineEnd = iStart.Centre();
  iStart.raise();
  QApplication::setOverrideCursor(Qt::CrossCursor);
  update();
}

void TOverviewWindow::MoveLine(const QPoint& iAt) {
  if (!FStart) return;
  // Only the strip the line crosses is painted again.
  const QRect before = QRect(FStart->Centre(), FLineEnd).normalized().adjusted(-2, -2, 2, 2);
  FLineEnd = iAt;
  update(before.united(QRect(FStart->Centre(), FLineEnd).normalized().adjusted(-2, -2, 2, 2)));
}

void TOverviewWindow::EndLine(const QPoint& iAt) {
  if (!FStart) return;
  TOverviewLabel* start = FStart;
  // Cleared before anything else, so that the line is over on each of the ways out below.
  FStart = nullptr;
  QApplication::restoreOverrideCursor();
  TOverviewLabel* end = nullptr;
  for (TOverviewLabel* l : FList)
    if (l->geometry().contains(iAt)) {
      end = l;
      break;
    }
  update();
  // A toggle needs one filter and one component that is none, in either direction. Ending on the
  // start label, on a label of the same sort or off the labels changes nothing.
  if (!end || end == start || start->Filter() == end->Filter() || !start->Link() || !end->Link()) return;
  TOverviewLabel* data = start->Filter() ? end : start;
  TOverviewLabel* filter = start->Filter() ? start : end;
  const bool changed = FRules.ToggleFilter ? FRules.ToggleFilter(FView.Frame(), *data->Link(), filter->LinkName())
                                           : ToggleFilter(FView.Frame(), *data->Link(), filter->LinkName());
  if (!changed) return;
  // The data label goes first, because the filter's list is rebuilt from it.
  UpdateLinks(*data);
  UpdateLinks(*filter);
  UpdateLines(*start);
}

void TOverviewWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), FShown);
  // The line being drawn is painted over FShown and not into it, so moving it leaves no trace in
  // the picture.
  if (FStart) {
    painter.setPen(QPen(kRed, 2));
    painter.drawLine(FStart->Centre(), FLineEnd);
  }
}

void TOverviewWindow::keyPressEvent(QKeyEvent* iEvent) {
  switch (iEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_F8: accept(); return;
    default: QDialog::keyPressEvent(iEvent);
  }
}

void TOverviewWindow::mousePressEvent(QMouseEvent* iEvent) {
  // A click on the picture, off every label.
  if (!FStart) accept();
  iEvent->accept();
}

}  // namespace zelq::dialogs
