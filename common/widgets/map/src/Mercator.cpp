/*
 * Converts between places in degrees, world pixels and tile numbers, and picks the zoom level at
 * which a rectangle fits a view. The functions keep no state, and those that take a zoom level
 * clamp it, so a level out of range acts as the nearest valid one.
 */
#include "zelq/map/Mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zelq::map {

void TGeoRect::Widen(const TGeoPoint& p) {
  NorthWest.Latitude = std::max(NorthWest.Latitude, p.Latitude);
  NorthWest.Longitude = std::min(NorthWest.Longitude, p.Longitude);
  SouthEast.Latitude = std::min(SouthEast.Latitude, p.Latitude);
  SouthEast.Longitude = std::max(SouthEast.Longitude, p.Longitude);
}

// Between latitudes 0 and 60 this gives about 35.3, not 30.
TGeoPoint TGeoRect::Center() const {
  // The middle on the map, not in degrees: Mercator stretches the north.
  const QPointF a = ToWorld(NorthWest, kMaxZoom), b = ToWorld(SouthEast, kMaxZoom);
  return ToGeo((a + b) / 2, kMaxZoom);
}

bool TGeoRect::Contains(const TGeoPoint& p) const {
  return p.Latitude <= NorthWest.Latitude && p.Latitude >= SouthEast.Latitude && p.Longitude >= NorthWest.Longitude &&
         p.Longitude <= SouthEast.Longitude;
}

int ClampZoom(int iZoom) { return std::clamp(iZoom, kMinZoom, kMaxZoom); }

double ClampLatitude(double iLatitude) { return std::clamp(iLatitude, -kMaxLatitude, kMaxLatitude); }

double WorldSize(int iZoom) { return std::ldexp(double(kTileSize), ClampZoom(iZoom)); }

// Latitude 0, longitude 0 at zoom 1 gives (256, 256), the middle of a world 512 wide. Clamping the
// latitude keeps the tangent and 1/cos finite near the poles.
QPointF ToWorld(const TGeoPoint& iPoint, int iZoom) {
  const double size = WorldSize(iZoom);
  const double lon = std::clamp(iPoint.Longitude, -180.0, 180.0);
  const double phi = ClampLatitude(iPoint.Latitude) * std::numbers::pi / 180;
  const double x = (lon + 180) / 360 * size;
  const double y = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / std::numbers::pi) / 2 * size;
  return {x, y};
}

TGeoPoint ToGeo(const QPointF& iWorld, int iZoom) {
  const double size = WorldSize(iZoom);
  const double x = std::clamp(iWorld.x(), 0.0, size), y = std::clamp(iWorld.y(), 0.0, size);
  const double n = std::numbers::pi * (1 - 2 * y / size);
  return {ClampLatitude(std::atan(std::sinh(n)) * 180 / std::numbers::pi), x / size * 360 - 180};
}

// floor and then the clamp send -0.5 to tile 0; at zoom 1, x = 512 gives 2 and is clamped to 1.
QPoint TileOf(const QPointF& iWorld, int iZoom) {
  const int last = (1 << ClampZoom(iZoom)) - 1;
  return {std::clamp(int(std::floor(iWorld.x() / kTileSize)), 0, last),
          std::clamp(int(std::floor(iWorld.y() / kTileSize)), 0, last)};
}

QRect TilesOf(const QRectF& iWorld, int iZoom) {
  const QPoint a = TileOf(iWorld.topLeft(), iZoom);
  // The right and bottom edges belong to the next tile only when they pass into it.
  const QPoint b = TileOf(iWorld.bottomRight() - QPointF(1e-9, 1e-9), iZoom);
  // QRect takes both corners as inside, so right() and bottom() are the last tiles and loops over
  // them use <=.
  return QRect(a, b);
}

// Measures at the highest level and halves for each level below. A rectangle 90 degrees wide has
// 33554432 pixels at level 19; in a view 800 wide with margin 32, 736 are free, so level 4 (1024)
// fails and level 3 (512) fits, if the height does too. kMinZoom is returned even when nothing
// fits.
int FitZoom(const TGeoRect& iRect, QSize iView, int iMargin, int iPointZoom) {
  const double w = std::max(1, iView.width() - 2 * iMargin), h = std::max(1, iView.height() - 2 * iMargin);
  const QPointF a = ToWorld(iRect.NorthWest, kMaxZoom), b = ToWorld(iRect.SouthEast, kMaxZoom);
  const double dx = std::fabs(b.x() - a.x()), dy = std::fabs(b.y() - a.y());
  if (dx < 1 && dy < 1) return ClampZoom(iPointZoom);
  for (int z = kMaxZoom; z > kMinZoom; --z) {
    const double scale = std::ldexp(1.0, z - kMaxZoom);
    if (dx * scale <= w && dy * scale <= h) return z;
  }
  return kMinZoom;
}

}  // namespace zelq::map
