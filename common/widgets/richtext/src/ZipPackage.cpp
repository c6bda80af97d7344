/*
 * Packs named byte arrays into a zip archive held in memory, and reads single entries back out of
 * such an archive. Writing lets libzip build the archive over a growing buffer source, then copies
 * that source out once closing the archive has filled it. Reading keeps the packed bytes and one
 * open archive for the reader's lifetime and looks entries up by name on demand. A libzip failure
 * comes back as an empty or missing result.
 */
#include "ZipPackage.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace zelq::richtext {

QByteArray WriteZip(const std::vector<std::pair<QString, QByteArray>>& iParts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) return {};
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    return {};
  }
  // Closing or discarding the archive drops its reference to the buffer. This second reference
  // keeps the buffer alive to be read afterwards, and each path below frees it once.
  zip_source_keep(buffer);
  bool ok = true;
  for (const auto& [name, bytes] : iParts) {
    // The archive copies the bytes now, so that the parts may go before it closes.
    void* copy = bytes.isEmpty() ? nullptr : malloc(size_t(bytes.size()));
    if (copy) memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t* part = zip_source_buffer(archive, copy, copy ? zip_uint64_t(bytes.size()) : 0, 1);
    if (!part) free(copy);
    const zip_int64_t index =
        part ? zip_file_add(archive, name.toUtf8().constData(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      if (part) zip_source_free(part);
      ok = false;
      break;
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    // 2000-01-01 00:00 in the archive's own date form, whatever the clock says.
    zip_file_set_dostime(archive, zip_uint64_t(index), 0, (20 << 9) | (1 << 5) | 1, 0);
  }
  if (!ok || zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(buffer);
    return {};
  }
  QByteArray out;
  zip_stat_t stat;
  if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    out.resize(qsizetype(stat.size));
    const zip_int64_t read = zip_source_read(buffer, out.data(), stat.size);
    if (read != zip_int64_t(stat.size)) out.clear();
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return out;
}

TZipReader::TZipReader(const QByteArray& iBytes) : FBytes(iBytes) {
  zip_error_t error;
  zip_error_init(&error);
  // libzip reads straight from these bytes without copying or freeing them, so FBytes must stay
  // unchanged for as long as FArchive is open.
  zip_source_t* source = zip_source_buffer_create(FBytes.constData(), zip_uint64_t(FBytes.size()), 0, &error);
  if (!source) return;
  FArchive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!FArchive) zip_source_free(source);
}

TZipReader::~TZipReader() {
  if (FArchive) zip_discard(FArchive);
}

std::optional<QByteArray> TZipReader::Read(const QString& iName) const {
  if (!FArchive) return std::nullopt;
  const zip_int64_t index = zip_name_locate(FArchive, iName.toUtf8().constData(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  // The size is checked before any memory is taken: an entry that states more than 64 MiB, or no
  // size at all, is refused here.
  if (zip_stat_index(FArchive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      stat.size > zip_uint64_t(MaxEntrySize))
    return std::nullopt;
  zip_file_t* file = zip_fopen_index(FArchive, zip_uint64_t(index), 0);
  if (!file) return std::nullopt;
  QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
  zip_int64_t total = 0;
  // One call may give fewer bytes than asked, so reading goes on until the stated size is reached.
  while (total < zip_int64_t(stat.size)) {
    const zip_int64_t got = zip_fread(file, bytes.data() + total, stat.size - zip_uint64_t(total));
    if (got <= 0) break;
    total += got;
  }
  zip_fclose(file);
  if (total != zip_int64_t(stat.size)) return std::nullopt;
  return bytes;
}

}  // namespace zelq::richtext
