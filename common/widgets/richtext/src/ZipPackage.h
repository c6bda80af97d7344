#pragma once
// A zip file in memory on libzip, as the office formats package their parts: written with
// stored entries and a fixed date, so the same parts give the same bytes; read with a bound
// on the size an entry may take unpacked.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

struct zip;

namespace zelq::richtext {

// The parts in the order given; empty when libzip fails.
QByteArray WriteZip(const std::vector<std::pair<QString, QByteArray>>& iParts);

class TZipReader {
public:
  static constexpr qint64 MaxEntrySize = 64LL * 1024 * 1024;
  explicit TZipReader(const QByteArray& iBytes);
  ~TZipReader();
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;
  bool IsOpen() const { return FArchive != nullptr; }
  // The entry's bytes; none when it is missing, too large or broken.
  std::optional<QByteArray> Read(const QString& iName) const;

private:
  QByteArray FBytes;
  ::zip* FArchive = nullptr;
};

}  // namespace zelq::richtext
