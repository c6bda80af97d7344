#pragma once
// What every data component of the presenter shows beside its grid: the zoom windows
// (TDesktopZoomForm, TAppZoomForm) and the print and picture of a table, tree or spark grid,
// read through the component's own virtuals (its model, column looks, group and bold rows).
// User-interface thread only.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>

#include "DataComponent.h"
#include "zelq/widgets/print/Printing.h"

class QLabel;
class QPushButton;

namespace zelq::presenter {

// ---- the zoom windows ----

// A picture made for the window's size (a chart is drawn anew at every size) or a copy of a
// picture (a map chart's), over the platform's ground: light grey on desktops, white on phones.
// The windows keep no reference to the component they show.
class TDesktopZoomForm : public QDialog {
  Q_OBJECT
public:
  explicit TDesktopZoomForm(QWidget* iParent = nullptr);
  void LoadZoom(std::function<QImage(const QSize&)> iRender, const QImage& iPicture = {});
  void UpdateZoom();
  QLabel* Image;
  QPushButton* ButtonClose;

protected:
  void resizeEvent(QResizeEvent* iEvent) override;

private:
  std::function<QImage(const QSize&)> FRender;
  QImage FPicture;
};

class TAppZoomForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppZoomForm(QWidget* iParent = nullptr);
  void LoadZoom(std::function<QImage(const QSize&)> iRender, const QImage& iPicture = {});
  void UpdateZoom();
  QLabel* Image;

protected:
  void resizeEvent(QResizeEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;

private:
  std::function<QImage(const QSize&)> FRender;
  QImage FPicture;
};

// A component shown enlarged, in the zoom window of the platform: on desktops the modal one,
// freed when it closes; on phones the one that does not wait and frees itself, the caller's
// widget (when given) disabled while the window opens so that the opening tap does not reach it
// again. iRender draws the component for a size (a chart), or iPicture is shown stretched (a map
// chart's picture).
void OpenZoom(std::function<QImage(const QSize&)> iRender, const QImage& iPicture = {}, QWidget* iCaller = nullptr);

// ---- printing and pictures ----

// The rows of a table, tree or spark grid for the print kit: caption, filter lines, the visible
// columns shared by their widths, the cells as the grid draws them (group rows inverted).
std::unique_ptr<widgets::IPageSource> PageSource(TDataComponent& iComponent);
// The filters' print lines of a component (those that print and hold a selection).
QStringList PrintFilterLines(const TDataComponent& iComponent);
// The component drawn into a picture without pages, blank rows at the bottom cut off. False
// (and the reason in oError) when a picture of that size cannot be made: more than 65,535
// pixels high or wide, or more than 256 MiB.
bool RenderPicture(TDataComponent& iComponent, QImage& oImage, QString* oError = nullptr);
// The page setup of a component's print: its PrinterOrientation.
widgets::TPageSetup PageSetupOf(const TDataComponent& iComponent);

}  // namespace zelq::presenter
