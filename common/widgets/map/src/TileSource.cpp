/*
 * Supplies the map's tiles from a drawn graticule, a local folder or the network. Each source
 * first checks that the tile lies in the world, then looks in its memory cache under the TileKey,
 * and only then draws, reads or queues it. The network source answers null at first: StartNext
 * moves keys from the queue to the running set, and Finished caches the picture, emits TileReady
 * and starts the next fetch.
 */
#include "zelq/map/TileSource.h"

#include <QDir>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <cmath>

#include "zelq/map/Mercator.h"

namespace zelq::map {

// Zoom in the top 8 bits, x in 24 bits from bit 28, y in the low 28 bits; KeyParts must mirror
// this layout. At level 19 tile numbers end at 524287, which needs 19 bits, so keys of tiles in
// the world do not collide.
quint64 TileKey(int iZoom, int iX, int iY) {
  return (quint64(quint8(iZoom)) << 56) | (quint64(quint32(iX) & 0xFFFFFFu) << 28) |
         (quint64(quint32(iY)) & 0xFFFFFFFu);
}

namespace {
void KeyParts(quint64 iKey, int& oZoom, int& oX, int& oY) {
  oZoom = int(iKey >> 56);
  oX = int((iKey >> 28) & 0xFFFFFFu);
  oY = int(iKey & 0xFFFFFFFu);
}
bool InWorld(int iZoom, int iX, int iY) {
  // The shift runs before the zoom is tested, so it uses the clamped level: shifting by a negative
  // or too large number is undefined.
  const int n = 1 << ClampZoom(iZoom);
  return iZoom >= kMinZoom && iZoom <= kMaxZoom && iX >= 0 && iY >= 0 && iX < n && iY < n;
}
}  // namespace

QString ITileSource::KindName() const {
  switch (Kind()) {
    case tsFolder: return "Folder";
    case tsUrl: return "Url";
    default: return "None";
  }
}

// ---- none ----

double TNoTileSource::GraticuleStep(int iZoom) {
  static const double steps[] = {30, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001, 0.0005, 0.0002};
  const double perDegree = WorldSize(iZoom) / 360;
  // The list falls, so the last step that passes is the finest one with 64 pixels or more between
  // meridians. At zoom 4 a degree has 11.4 pixels: 10 degrees give 114 and pass, 5 give 57 and
  // fail. At zoom 1 even 30 fails and is kept.
  double step = steps[0];
  for (double s : steps)
    if (s * perDegree >= 64) step = s;
  return step;
}

QImage TNoTileSource::Tile(int iZoom, int iX, int iY) {
  if (!InWorld(iZoom, iX, iY)) return {};
  const quint64 key = TileKey(iZoom, iX, iY);
  if (QImage* cached = FTiles.object(key)) return *cached;
  QImage tile(kTileSize, kTileSize, QImage::Format_RGB32);
  tile.fill(QColor(236, 232, 220));
  QPainter p(&tile);
  p.setPen(QPen(QColor(190, 184, 168), 1));
  const QPointF origin(iX * kTileSize, iY * kTileSize);
  const TGeoPoint nw = ToGeo(origin, iZoom), se = ToGeo(origin + QPointF(kTileSize, kTileSize), iZoom);
  const double step = GraticuleStep(iZoom);
  // Whole steps counted, so the lines do not drift by adding up rounding errors.
  for (long long k = std::llround(std::ceil(nw.Longitude / step)); double(k) * step <= se.Longitude; ++k) {
    const double x = ToWorld({0, double(k) * step}, iZoom).x() - origin.x();
    p.drawLine(QPointF(x, 0), QPointF(x, kTileSize));
  }
  for (long long k = std::llround(std::ceil(se.Latitude / step)); double(k) * step <= nw.Latitude; ++k) {
    const double y = ToWorld({double(k) * step, 0}, iZoom).y() - origin.y();
    p.drawLine(QPointF(0, y), QPointF(kTileSize, y));
  }
  p.end();
  // The cache owns what it is given and may delete it when full, so it gets its own QImage and the
  // caller keeps another.
  FTiles.insert(key, new QImage(tile));
  return tile;
}

// ---- folder ----

TFolderTileSource::TFolderTileSource(QString iFolder, QObject* iParent)
    : ITileSource(iParent), FFolder(std::move(iFolder)) {}

QImage TFolderTileSource::Tile(int iZoom, int iX, int iY) {
  if (!InWorld(iZoom, iX, iY)) return {};
  const quint64 key = TileKey(iZoom, iX, iY);
  if (QImage* cached = FTiles.object(key)) return *cached;
  if (FMissing.contains(key)) return {};
  QImageReader reader(QDir(FFolder).filePath(QString("%1/%2/%3.png").arg(iZoom).arg(iX).arg(iY)));
  // Asks for the size before decoding, so that an oversized picture is turned down without being
  // read in.
  const QSize size = reader.size();
  QImage tile;
  if (size.isValid() && size.width() <= 1024 && size.height() <= 1024) tile = reader.read();
  if (tile.isNull()) {
    // Remembered for the life of this source, so painting does not try the disk again each time; a
    // file added later is not noticed.
    FMissing.insert(key);
    return {};
  }
  if (tile.size() != QSize(kTileSize, kTileSize)) tile = tile.scaled(kTileSize, kTileSize);
  // One pixel format for every tile keeps painting them a plain copy.
  tile = tile.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  FTiles.insert(key, new QImage(tile));
  return tile;
}

// ---- URL ----

const char* TUrlTileSource::UserAgent() { return "ZelqStudio/1.0 (map tiles)"; }

TUrlTileSource::TUrlTileSource(QString iTemplate, const QString& iCacheFolder, QObject* iParent)
    : ITileSource(iParent), FTemplate(std::move(iTemplate)), FNetwork(new QNetworkAccessManager(this)) {
  if (!iCacheFolder.isEmpty()) {
    auto* cache = new QNetworkDiskCache(FNetwork);
    cache->setCacheDirectory(iCacheFolder);
    cache->setMaximumCacheSize(200LL * 1024 * 1024);
    FNetwork->setCache(cache);
  }
}

TUrlTileSource::~TUrlTileSource() = default;

QString TUrlTileSource::TileUrl(int iZoom, int iX, int iY) const {
  QString url = FTemplate;
  url.replace("{z}", QString::number(iZoom)).replace("{x}", QString::number(iX)).replace("{y}", QString::number(iY));
  return url;
}

// Returns null even when the fetch starts at once; the picture comes with a later call, after
// TileReady. With four fetches running, asking for E, F and then E again leaves E first in the
// queue and F second.
QImage TUrlTileSource::Tile(int iZoom, int iX, int iY) {
  if (!InWorld(iZoom, iX, iY)) return {};
  const quint64 key = TileKey(iZoom, iX, iY);
  if (QImage* cached = FTiles.object(key)) return *cached;
  if (FFailed.contains(key) || FRunning.contains(key)) return {};
  // Asked again: to the front of the queue.
  for (auto it = FQueue.begin(); it != FQueue.end(); ++it)
    if (*it == key) {
      FQueue.erase(it);
      break;
    }
  FQueue.push_front(key);
  StartNext();
  return {};
}

void TUrlTileSource::StartNext() {
  while (FRunning.size() < kMaxFetches && !FQueue.empty()) {
    const quint64 key = FQueue.front();
    FQueue.pop_front();
    int z = 0, x = 0, y = 0;
    KeyParts(key, z, x, y);
    QNetworkRequest request{QUrl(TileUrl(z, x, y))};
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    // A stalled fetch ends as an error after 15 seconds and frees its place among the four.
    request.setTransferTimeout(15000);
    FRunning.insert(key);
    QNetworkReply* reply = FNetwork->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { Finished(reply, key); });
  }
}

void TUrlTileSource::Finished(QNetworkReply* iReply, quint64 iKey) {
  // The reply is still emitting its signal, so it must not be deleted directly.
  iReply->deleteLater();
  FRunning.remove(iKey);
  QImage tile;
  if (iReply->error() == QNetworkReply::NoError) {
    QImageReader reader(iReply);
    const QSize size = reader.size();
    if (!size.isValid() || (size.width() <= 1024 && size.height() <= 1024)) tile = reader.read();
  }
  if (tile.isNull()) {
    // Not asked again in this run: a host that fails would be asked on every paint.
    FFailed.insert(iKey);
  } else {
    if (tile.size() != QSize(kTileSize, kTileSize)) tile = tile.scaled(kTileSize, kTileSize);
    // Cached before TileReady goes out, so that the repaint it causes finds the tile and does not
    // queue it again.
    FTiles.insert(iKey, new QImage(tile.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    int z = 0, x = 0, y = 0;
    KeyParts(iKey, z, x, y);
    emit TileReady(z, x, y);
  }
  // After a failure too, or the queue would stand still until the next call of Tile.
  StartNext();
}

std::unique_ptr<ITileSource> MakeTileSource(const QString& iKind, const QString& iFolder, const QString& iUrl,
                                            const QString& iCacheFolder) {
  const QString kind = iKind.trimmed().toLower();
  if (kind == "folder" && !iFolder.trimmed().isEmpty()) return std::make_unique<TFolderTileSource>(iFolder.trimmed());
  // An address lacking one of the three placeholders would be the same for many tiles; it falls
  // through to the plain ground.
  if (kind == "url" && iUrl.contains("{z}") && iUrl.contains("{x}") && iUrl.contains("{y}"))
    return std::make_unique<TUrlTileSource>(iUrl.trimmed(), iCacheFolder);
  return std::make_unique<TNoTileSource>();
}

}  // namespace zelq::map
