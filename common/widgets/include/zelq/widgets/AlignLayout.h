#pragma once
// The controls of a container side by side by their alignments, as both class libraries align
// them: first the outermost (alMostTop, alMostBottom, alMostLeft, alMostRight), then alTop,
// alBottom, alLeft and alRight, each taking its height (width) off the room the earlier ones
// left, so a top control spans the full width and a left one the height between the top and
// bottom ones; then the client controls fill what is left. Controls of one alignment follow the
// container's order (a later top control below the earlier one). The others are placed on the
// container as their alignment says: alNone and alCustom at their Left and Top, alCenter
// centred in what is left, alHorzCenter and alVertCenter centred across it, alContents over the
// whole container; alFit and its kin fill what is left, as client controls do. Every control is
// placed less its margins; a control whose width or height is not fixed takes its size hint on
// the axis it does not fill. Hidden controls take no room. User-interface thread only.
#include <QLayout>
#include <QPoint>
#include <vector>

namespace zelq::widgets {

enum TAlign {
  alNone,
  alTop,
  alBottom,
  alLeft,
  alRight,
  alClient,
  alCustom,
  alMostTop,
  alMostBottom,
  alMostLeft,
  alMostRight,
  alContents,
  alCenter,
  alVertCenter,
  alHorzCenter,
  alScale,
  alFit,
  alFitLeft,
  alFitRight,
};

// The alignment of an "al..." identifier; alNone for any other text.
TAlign AlignOf(const QString& iIdent);

class TAlignLayout : public QLayout {
  Q_OBJECT
public:
  explicit TAlignLayout(QWidget* iParent = nullptr);
  ~TAlignLayout() override;
  // iAt: where an unaligned control lies (its Left and Top); its size is its fixed one or its
  // size hint.
  void AddWidget(QWidget* iWidget, TAlign iAlign, const QMargins& iMargins = {}, const QPoint& iAt = {});

  void addItem(QLayoutItem* iItem) override;
  int count() const override { return int(FItems.size()); }
  QLayoutItem* itemAt(int iIndex) const override;
  QLayoutItem* takeAt(int iIndex) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
  void setGeometry(const QRect& iRect) override;

private:
  struct TItem {
    QLayoutItem* Item;
    TAlign Align;
    QMargins Margins;
    QPoint At;
  };
  std::vector<TItem> FItems;
};

}  // namespace zelq::widgets
