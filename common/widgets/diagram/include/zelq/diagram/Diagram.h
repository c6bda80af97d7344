#pragma once
// The diagram kit: what the hand-drawn diagrams of the studio share beside their own items. The
// grid (a step of 24 pixels; positions rounded to it, halves to the even multiple), the
// alignment of rectangles to their common bounds, the search for a free top-left corner
// (corners hashed, so placing many boxes stays linear), the rubber band's rectangle, and the
// program-wide clipboard of text lines that copies items between diagrams without the system
// clipboard. Pure functions and one list; user-interface thread only.
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <vector>

namespace zelq::diagram {

inline constexpr int kGridStep = 24;

// iValue rounded to the nearest multiple of iStep, a half to the even multiple (36 → 48,
// 12 → 0 with 24).
int SnapToGrid(int iValue, int iStep = kGridStep);

// The alignments of the alignment menu.
enum TAlignment { faLeft, faCenter, faRight, faTop, faMiddle, faBottom };

// Each rectangle moved to the common bounds of all: left, centre ((right − left) div 2 + left,
// a rectangle at centre − width div 2), right, top, middle, bottom. Sizes stay.
void AlignRects(std::vector<QRect>& ioRects, TAlignment iAlign);

// The top-left corners that are taken, hashed and counted (two boxes may share one).
class TCorners {
public:
  void Add(const QPoint& iPoint) { ++FTaken[Key(iPoint)]; }
  void Remove(const QPoint& iPoint) {
    auto i = FTaken.find(Key(iPoint));
    if (i != FTaken.end() && --*i <= 0) FTaken.erase(i);
  }
  bool Taken(const QPoint& iPoint) const { return FTaken.contains(Key(iPoint)); }
  // From iWanted (each coordinate raised to 0), one grid step right and down while the corner
  // is taken.
  QPoint Free(const QPoint& iWanted, int iStep = kGridStep) const;

private:
  static qint64 Key(const QPoint& p) { return qint64(p.x()) << 32 ^ quint32(p.y()); }
  QHash<qint64, int> FTaken;
};

// The rectangle a rubber band spans from its anchor to the current point, normalised.
QRect BandRect(const QPoint& iAnchor, const QPoint& iPoint);

// iValue held between iLow and iHigh.
inline int Clamp(int iValue, int iLow, int iHigh) { return iValue < iLow ? iLow : iValue > iHigh ? iHigh : iValue; }

// The program's diagram clipboard: the lines the last copy wrote, shared by every diagram of
// the program and kept when their windows close.
QStringList& LineClipboard();

}  // namespace zelq::diagram
