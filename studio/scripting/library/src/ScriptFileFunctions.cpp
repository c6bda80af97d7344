/*
 * Gives scripts the functions that copy, move, rename, delete and look for files, confined to a
 * list of folders. Each function first passes its paths through AllowedPath, whose empty result
 * means refused, and answers false before anything is changed. CopyOne, CopyTree and RemoveEntry
 * do the work on disk and check no folders themselves, so they must be given paths that have
 * passed. Refusals and failed file operations reach the script as false, not as script errors.
 */
#include "ScriptFileFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "zelq/studio/StudioScriptLibrary.h"

namespace zelq::studio {

using script::TScriptCall;
using script::TVariant;

namespace {

// The added "/" stops a folder from matching a longer name: "/data/work" does not take in
// "/data/workshop". Folders must come without a trailing slash.
bool Inside(const QString& iPath, const QString& iFolder) {
  return iPath.compare(iFolder, Qt::CaseSensitive) == 0 || iPath.startsWith(iFolder + "/");
}

bool InsideAny(const QStringList& iFolders, const QString& iPath) {
  for (const QString& folder : iFolders)
    if (Inside(iPath, folder)) return true;
  return false;
}

// Where a link leads: the nearest part of the path that exists, with its links resolved.
QString ResolvedPath(const QString& iPath) {
  QString existing = iPath, rest;
  // canonicalFilePath gives an empty text for a path that does not exist, so missing parts are cut
  // off and put back afterwards. If only "/data/in" exists and links to "/srv/in",
  // "/data/in/new/a.txt" becomes "/srv/in/new/a.txt".
  while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
    const int slash = existing.lastIndexOf('/');
    if (slash <= 0) return iPath;
    rest = existing.mid(slash) + rest;
    existing = existing.left(slash);
  }
  const QString canonical = QFileInfo(existing).canonicalFilePath();
  return canonical.isEmpty() ? iPath : canonical + rest;
}

bool SamePath(const QString& iOld, const QString& iNew) {
  return iOld.trimmed().compare(iNew.trimmed(), Qt::CaseInsensitive) == 0;
}

// Old and New of a two-path function, both allowed; false when either is not.
bool TwoPaths(const QStringList& iFolders, TScriptCall& iCall, QString& oOld, QString& oNew) {
  oOld = AllowedPath(iFolders, QString::fromStdString(iCall.String(0)));
  oNew = AllowedPath(iFolders, QString::fromStdString(iCall.String(1)));
  return !oOld.isEmpty() && !oNew.isEmpty();
}

bool RemoveEntry(const QString& iPath) {
  const QFileInfo info(iPath);
  // A link to a folder is removed as a link, leaving the folder it leads to untouched.
  if (info.isDir() && !info.isSymLink()) return QDir(iPath).removeRecursively();
  return QFile::remove(iPath);
}

bool CopyOne(const QString& iOld, const QString& iNew, bool iDelete) {
  if (SamePath(iOld, iNew)) return true;
  if (!QFileInfo(iOld).isFile()) return false;
  // exists() follows links and is false for one whose target is gone, hence the separate link
  // test.
  if (QFileInfo::exists(iNew) || QFileInfo(iNew).isSymLink()) {
    if (!iDelete || !RemoveEntry(iNew)) return false;
  }
  if (!QFile::copy(iOld, iNew)) return false;
  return QFileInfo::exists(iNew);
}

bool CopyTree(const QString& iOld, const QString& iNew) {
  if (!QDir().mkpath(iNew)) return false;
  const QDir from(iOld);
  for (const QFileInfo& entry :
       from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    const QString target = iNew + "/" + entry.fileName();
    // Links are not followed: a link inside an allowed folder could lead out of it.
    if (entry.isSymLink()) continue;
    // The first failure ends the copy, and what was copied until then stays.
    if (entry.isDir() ? !CopyTree(entry.filePath(), target) : !CopyOne(entry.filePath(), target, false)) return false;
  }
  return true;
}

}  // namespace

QString AllowedPath(const QStringList& iFolders, const QString& iPath) {
  const QString trimmed = iPath.trimmed();
  if (trimmed.isEmpty()) return {};
  QString path = trimmed;
  path.replace('\\', '/');
  // Must come before the folder test: "/data/in/../x" begins with "/data/in/" but is "/data/x".
  path = QDir::cleanPath(QDir(path).absolutePath());
  if (!InsideAny(iFolders, path)) return {};
  QStringList resolvedFolders;
  // An allowed folder may itself be reached through a link, so the resolved path is compared with
  // the resolved folders as well.
  for (const QString& folder : iFolders) resolvedFolders << ResolvedPath(folder);
  if (!InsideAny(resolvedFolders, ResolvedPath(path)) && !InsideAny(iFolders, ResolvedPath(path))) return {};
  // The path is returned with its links unresolved, so DeleteFile removes a link rather than its
  // target.
  return path;
}

void RegisterScriptFileFunctions(script::TScriptEngine& ioEngine, const QStringList& iFolders) {
  const QStringList folders = iFolders;
  ioEngine.AddFunction({"CopyDirectory", 2, 2, [folders](TScriptCall& c) {
                          QString from, to;
                          if (!TwoPaths(folders, c, from, to)) return TVariant(false);
                          if (SamePath(from, to)) return TVariant(true);
                          // A target below the source is refused, since CopyTree would create it
                          // within the very tree it is listing.
                          if (!QFileInfo(from).isDir() || Inside(to, from)) return TVariant(false);
                          // An existing target is replaced as a whole, not merged.
                          if (QFileInfo::exists(to) && !RemoveEntry(to)) return TVariant(false);
                          return TVariant(CopyTree(from, to));
                        }});
  for (const bool move : {false, true}) {
    ioEngine.AddFunction({move ? "MoveFile" : "CopyFile", 2, 3, [folders, move](TScriptCall& c) {
                            QString from, to;
                            if (!TwoPaths(folders, c, from, to)) return TVariant(false);
                            // Without this a move onto itself would go wrong: CopyOne reports
                            // success for equal paths, and the removal below would then delete the
                            // only file.
                            if (SamePath(from, to)) return TVariant(true);
                            if (!CopyOne(from, to, c.Boolean(2, false))) return TVariant(false);
                            // A move is a copy followed by removal of the source. If the removal
                            // fails the result is false and both files remain.
                            return TVariant(!move || QFile::remove(from));
                          }});
  }
  ioEngine.AddFunction({"DeleteFile", 1, 1, [folders](TScriptCall& c) {
                          const QString path = AllowedPath(folders, QString::fromStdString(c.String(0)));
                          const QFileInfo info(path);
                          return TVariant(!path.isEmpty() && (info.isFile() || info.isSymLink()) &&
                                          QFile::remove(path));
                        }});
  ioEngine.AddFunction({"FileExists", 1, 1, [folders](TScriptCall& c) {
                          const QString path = AllowedPath(folders, QString::fromStdString(c.String(0)));
                          return TVariant(!path.isEmpty() && QFileInfo(path).isFile());
                        }});
  // The target must not exist: a rename never replaces what is there.
  ioEngine.AddFunction({"RenameFile", 2, 2, [folders](TScriptCall& c) {
                          QString from, to;
                          if (!TwoPaths(folders, c, from, to)) return TVariant(false);
                          if (!QFileInfo::exists(from) || QFileInfo::exists(to) || QFileInfo(to).isSymLink())
                            return TVariant(false);
                          return TVariant(QDir().rename(from, to));
                        }});
}

}  // namespace zelq::studio
