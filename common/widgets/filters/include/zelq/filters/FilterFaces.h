#pragma once
// The faces of the filter buttons on a worksheet, and the view factories that make them.
//
// The studio's is a command link: its Caption in bold at the top, the selection (Description)
// below it, the picture 185 while nothing is selected and 186 while something is; with Border
// off it is flat, filled with its Color only. The presenter's is a push button whose text (the
// header, ":" and the entries) stands at the top left, word-wrapped; a Color other than opaque
// black fills it flat and frames it with one pixel of ARGB A0909090.
//
// A click opens the filter's dialog on the next loop turn, so that nothing the dialog changes
// frees the face in its own handler. The face follows every change of its component. The
// single-item buttons of the data input windows use the same faces. User-interface thread only.
#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>

#include "zelq/model/FilterComponent.h"
#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/WorksheetView.h"

namespace zelq::filters {

// iText word-wrapped into lines of iWidth pixels; when more than iLines come, the last shown
// line ends in an ellipsis (none shows half cut off).
QStringList FittedLines(const QFont& iFont, const QString& iText, int iWidth, int iLines);

// The studio's command-link face.
class TCommandLinkFace : public QAbstractButton, public widgets::IFilterView {
  Q_OBJECT
public:
  explicit TCommandLinkFace(QWidget* iParent = nullptr);
  void SetTexts(const QString& iCaption, const QString& iDescription);
  QString Description() const { return FDescription; }
  // 185 or 186.
  void SetImage(int iImage);
  int Image() const { return FImage; }
  void SetBorder(bool iBorder);
  // The studio's colour integer; 536870912 follows the look.
  void SetFaceColor(std::uint32_t iColor);
  QSize sizeHint() const override;
  model::IFilter* ShownFilter() const override { return FFilter; }
  QPointer<model::TFilterComponent> FFilter;

protected:
  void paintEvent(QPaintEvent* iEvent) override;

private:
  QString FDescription;
  int FImage = 185;
  bool FBorder = true;
  std::uint32_t FColor = 0x20000000;
};

// The presenter's face.
class TFlatFace : public QPushButton, public widgets::IFilterView {
  Q_OBJECT
public:
  explicit TFlatFace(QWidget* iParent = nullptr);
  // ARGB; opaque black (FF000000) is the platform's button.
  void SetFaceColor(std::uint32_t iArgb);
  std::uint32_t FaceColor() const { return FColor; }
  QSize sizeHint() const override;
  model::IFilter* ShownFilter() const override { return FFilter; }
  QPointer<model::TFilterComponent> FFilter;

protected:
  void paintEvent(QPaintEvent* iEvent) override;

private:
  std::uint32_t FColor = 0xFF000000;
};

// The face's texts, picture and look from its filter.
void RefreshFace(QAbstractButton& iFace, const model::TFilterComponent& iFilter);

// The view factory of the filter kinds of both programs: the program's face, following its
// component, opening its dialog when clicked.
QWidget* MakeFilterView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);
// The same face for a filter that a window owns outside any worksheet (the data windows').
QAbstractButton* MakeFilterFace(model::TFilterComponent& iFilter, QWidget* iParent);

}  // namespace zelq::filters
