#pragma once
// The geographic map's projection: spherical Web-Mercator over square 256-pixel tiles named
// z/x/y, zoom levels 1 to 19, latitudes within ±85.0511 (the square world's edge). A world
// point is a pixel of the whole world at a zoom level: (0, 0) the north-west corner, 256·2^z
// wide and high. Pure functions; any thread.
#include <QPointF>
#include <QRect>
#include <QSize>

namespace zelq::map {

inline constexpr int kTileSize = 256;
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 19;
inline constexpr double kMaxLatitude = 85.0511;

struct TGeoPoint {
  double Latitude = 0, Longitude = 0;
  bool operator==(const TGeoPoint&) const = default;
};

// The north-west and south-east corners of a geographic rectangle.
struct TGeoRect {
  TGeoPoint NorthWest, SouthEast;
  // The rectangle of one point, then widened to take in more.
  static TGeoRect Of(const TGeoPoint& iPoint) { return {iPoint, iPoint}; }
  void Widen(const TGeoPoint& iPoint);
  TGeoPoint Center() const;
  bool Contains(const TGeoPoint& iPoint) const;
};

int ClampZoom(int iZoom);
double ClampLatitude(double iLatitude);
// The world's edge in pixels at a zoom level: 256·2^z.
double WorldSize(int iZoom);
// The world pixel of a place (latitude clamped, longitude within ±180) and back.
QPointF ToWorld(const TGeoPoint& iPoint, int iZoom);
TGeoPoint ToGeo(const QPointF& iWorld, int iZoom);
// The tile that holds a world pixel (clamped to the world's tiles).
QPoint TileOf(const QPointF& iWorld, int iZoom);
// The tiles a world rectangle touches, clamped to the world: x and y ranges inclusive.
QRect TilesOf(const QRectF& iWorld, int iZoom);
// The largest zoom level at which the rectangle fits in iView less iMargin on every side; a
// rectangle of one point (or smaller than a pixel at every level) gets iPointZoom.
int FitZoom(const TGeoRect& iRect, QSize iView, int iMargin, int iPointZoom = 12);

}  // namespace zelq::map
