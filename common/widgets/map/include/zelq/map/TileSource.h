#pragma once
// Where the geographic map's ground comes from. A source answers a tile it has at hand at once
// and a null image otherwise; a tile that arrives later is announced by TileReady, and the map
// paints it then. Three kinds: none (a plain ground with a graticule, drawn here), a local
// folder of z/x/y.png files, and a URL template fetched over the network.
//
// The kind is the program's setting, never the worksheet's: a shared worksheet must not make
// every client that opens it contact a host. Only the URL source opens sockets.
// User-interface thread only.
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <deque>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace zelq::map {

enum TTileSourceKind { tsNone, tsFolder, tsUrl };

class ITileSource : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  virtual TTileSourceKind Kind() const = 0;
  // The tile z/x/y (x and y within 0 … 2^z − 1) when it is at hand, else a null image.
  virtual QImage Tile(int iZoom, int iX, int iY) = 0;
  // "None", "Folder", "Url".
  QString KindName() const;

signals:
  void TileReady(int iZoom, int iX, int iY);
};

// The plain ground: a pale land colour with meridians and parallels, spaced so that about one
// line in 64 pixels or more shows at every zoom level.
class TNoTileSource : public ITileSource {
  Q_OBJECT
public:
  using ITileSource::ITileSource;
  TTileSourceKind Kind() const override { return tsNone; }
  QImage Tile(int iZoom, int iX, int iY) override;
  // The graticule's step in degrees at a zoom level.
  static double GraticuleStep(int iZoom);

private:
  QCache<quint64, QImage> FTiles{512};
};

// Tiles of a local folder: <folder>/<z>/<x>/<y>.png. A missing or unreadable file, or a picture
// larger than 1024 pixels, is no tile (the plain ground shows).
class TFolderTileSource : public ITileSource {
  Q_OBJECT
public:
  TFolderTileSource(QString iFolder, QObject* iParent = nullptr);
  TTileSourceKind Kind() const override { return tsFolder; }
  QImage Tile(int iZoom, int iX, int iY) override;
  const QString& Folder() const { return FFolder; }

private:
  QString FFolder;
  QCache<quint64, QImage> FTiles{512};
  QSet<quint64> FMissing;
};

// Tiles fetched from a URL template with {z}, {x} and {y} in it: at most four fetches at once,
// the rest queued (the newest asked first, as a pan asks for what is now in view), our own
// User-Agent, and a disk cache in the given folder so a tile is fetched once.
class TUrlTileSource : public ITileSource {
  Q_OBJECT
public:
  TUrlTileSource(QString iTemplate, const QString& iCacheFolder, QObject* iParent = nullptr);
  ~TUrlTileSource() override;
  TTileSourceKind Kind() const override { return tsUrl; }
  QImage Tile(int iZoom, int iX, int iY) override;
  // The address of one tile.
  QString TileUrl(int iZoom, int iX, int iY) const;
  static constexpr int kMaxFetches = 4;
  static const char* UserAgent();
  int Fetching() const { return int(FRunning.size()); }
  int Queued() const { return int(FQueue.size()); }

private:
  void StartNext();
  void Finished(QNetworkReply* iReply, quint64 iKey);
  QString FTemplate;
  QNetworkAccessManager* FNetwork = nullptr;
  QCache<quint64, QImage> FTiles{512};
  std::deque<quint64> FQueue;
  QSet<quint64> FRunning, FFailed;
};

quint64 TileKey(int iZoom, int iX, int iY);

// The source the settings name: iKind "None", "Folder" or "Url" (any case; anything else
// none); a folder or URL source without its folder or address is none too.
std::unique_ptr<ITileSource> MakeTileSource(const QString& iKind, const QString& iFolder, const QString& iUrl,
                                            const QString& iCacheFolder);

}  // namespace zelq::map
