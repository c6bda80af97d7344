#pragma once
// The worksheet overview of both programs: a pale picture of the main window laid over it (each
// colour channel below 200 raised by 55, the others 255), on it one red label for every
// component of the focused worksheet that carries ioOverview (a filter always, another
// component only when it lies on the shown page of every tabs control around it), and lines
// from each data component to the filters it uses (red), drills down into (green) or both
// (yellow). A press on a label shows that label's lines alone and starts a line that follows
// the mouse; releasing it on another label, exactly one of the two a filter, switches the use
// of that filter by the other component on or off (one edit of the worksheet). Enter, Escape,
// Space, F8 or a click on the picture close it. User-interface thread only.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <functional>
#include <vector>

#include "zelq/model/Frame.h"

namespace zelq::widgets {
class TWorksheetView;
}

namespace zelq::dialogs {

class TOverviewWindow;

// Where the two programs' overviews differ, and what is read of the components (the defaults
// of WorksheetLinks.h where null).
struct TOverviewRules {
  bool Studio = true;                                          // the studio's labels (size 9) and its pivot links
  QString FormName = "WinOverviewForm";                        // the presenter's "DesktopOverviewForm"
  std::function<QString(const model::TComponent&)> LabelName;  // the grid view's name (studio)
  std::function<QString(const model::TComponent&)> Reference;
  std::function<QStringList(const model::TComponent&)> Filters;
  std::function<QStringList(const model::TComponent&)> Drilldowns;
  std::function<QString(const model::TComponent&)> PivotOf;  // a pivot chart's pivot
  // Switches the filter's use by the component; false when it takes no filters.
  std::function<bool(model::TFrame&, model::TComponent&, const QString&)> ToggleFilter;
};

// The label of one component: its name, the reference in parentheses below it, on red.
class TOverviewLabel : public QLabel {
  Q_OBJECT
public:
  TOverviewLabel(TOverviewWindow& iOverview, model::TComponent& iLink);
  model::TComponent* Link() const { return FLink; }
  bool Filter() const { return FFilter; }
  QString LinkName() const { return FName; }
  // Lines "name=Red|Green|Yellow", sorted.
  const QStringList& LinkList() const { return FLinkList; }
  QStringList& LinkList() { return FLinkList; }
  // The label's centre in the overview's coordinates.
  QPoint Centre() const { return geometry().center(); }

protected:
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseMoveEvent(QMouseEvent* iEvent) override;
  void mouseReleaseEvent(QMouseEvent* iEvent) override;

private:
  TOverviewWindow& FOverview;
  QPointer<model::TComponent> FLink;
  QString FName;
  bool FFilter;
  QStringList FLinkList;
};

class TOverviewWindow : public QDialog {
  Q_OBJECT
public:
  // iMainWindow: the window whose picture is shown; iView: the focused worksheet's view.
  TOverviewWindow(TOverviewRules iRules, QWidget& iMainWindow, widgets::TWorksheetView& iView,
                  QWidget* iParent = nullptr);
  const TOverviewRules& Rules() const { return FRules; }
  // Places the window over the main window, takes its picture, makes the labels and links,
  // and shows every data component's lines.
  void Load();
  const QImage& Screen() const { return FScreen; }
  // What is shown: the picture with the lines drawn on it.
  const QImage& Shown() const { return FShown; }
  const std::vector<TOverviewLabel*>& List() const { return FList; }
  TOverviewLabel* LabelOf(const QString& iName) const;

  // The picture with the lines of every label that is not a filter's.
  void ShowAllLines();
  // The picture with only this label's lines.
  void UpdateLines(TOverviewLabel& iLabel);
  // The label's links anew: its filters (red), drill-downs (green), pivot; for a filter the
  // components that use it.
  void UpdateLinks(TOverviewLabel& iLabel);
  // Starts a line from a label; it follows MoveLine; EndLine ends it at a point of the window.
  void BeginLine(TOverviewLabel& iStart);
  void MoveLine(const QPoint& iAt);
  void EndLine(const QPoint& iAt);
  bool Drawing() const { return FStart != nullptr; }

  static QColor LineColor(const QString& iWord);

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  void keyPressEvent(QKeyEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;

private:
  void LinkData(TOverviewLabel& iLabel);
  void LinkPivot(TOverviewLabel& iLabel);
  void LinkFilter(TOverviewLabel& iLabel);
  void PaintLines(const TOverviewLabel& iLabel, QImage& ioImage) const;
  TOverviewRules FRules;
  QWidget& FMainWindow;
  widgets::TWorksheetView& FView;
  QImage FScreen, FShown;
  std::vector<TOverviewLabel*> FList;  // by component name
  QPointer<TOverviewLabel> FStart;
  QPoint FLineEnd;
};

}  // namespace zelq::dialogs
