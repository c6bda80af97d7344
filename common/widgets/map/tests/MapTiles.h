#pragma once
// What the map tests share: a temporary z/x/y folder of 256-pixel PNG tiles, each one flat
// colour that names its tile, and the number of sockets the process holds.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <string_view>

#include <unistd.h>

namespace zelq::map::testing {

// The colour of tile z/x/y: distinct for the tiles of the low zoom levels.
inline QColor TileColor(int iZoom, int iX, int iY) { return QColor(40 + 20 * iZoom, (iX * 37) % 256, (iY * 59) % 256); }

struct TTileFolder {
  QTemporaryDir Dir;
  // Every tile of the levels iFrom … iTo, plus none above.
  TTileFolder(int iFrom, int iTo) {
    for (int z = iFrom; z <= iTo; ++z)
      for (int x = 0; x < (1 << z); ++x)
        for (int y = 0; y < (1 << z); ++y) Write(z, x, y);
  }
  void Write(int iZoom, int iX, int iY) {
    const QString file = Dir.filePath(QString("%1/%2/%3.png").arg(iZoom).arg(iX).arg(iY));
    QDir().mkpath(QFileInfo(file).path());
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(TileColor(iZoom, iX, iY));
    tile.save(file);
  }
  QString Path() const { return Dir.path(); }
};

// The sockets among the process's open files (Linux).
inline int OpenSockets() {
  int n = 0;
  for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    char target[256] = {};
    const QByteArray path = ("/proc/self/fd/" + fd).toLocal8Bit();
    if (::readlink(path.constData(), target, sizeof target - 1) > 0 && std::string_view(target).starts_with("socket:"))
      ++n;
  }
  return n;
}

}  // namespace zelq::map::testing
