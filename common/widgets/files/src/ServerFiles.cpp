/*
 * Holds the current folder as a list of names, the table model of its entries and the request that
 * fills the model. ListFolder empties the model, asks the server for the folder's path and passes
 * the reply to Load. The model keeps a pointer to the folder and combines it with an entry's name
 * whenever a path is wanted. The rules choose the look, which decides the columns, the order of
 * the rows and the form of the paths.
 */
#include "zelq/files/ServerFiles.h"

#include <QAction>
#include <QLocale>
#include <algorithm>

#include "zelq/client/Requests.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"

namespace zelq::files {

// Rounds to units of 1000 bytes, with halves going to the even number: 1500 gives 2, 2500 gives 2
// and 2501 gives 3. Negative input mirrors this, so -1500 gives -2.
qint64 KilobytesOf(qint64 iBytes) {
  // Integer arithmetic: a double would round 10^15 + 500 wrong.
  const bool negative = iBytes < 0;
  // Negating as unsigned also covers the least qint64, whose positive value does not fit the
  // signed type.
  const quint64 bytes = negative ? 0 - quint64(iBytes) : quint64(iBytes);
  quint64 whole = bytes / 1000;
  const quint64 rest = bytes % 1000;
  if (rest > 500 || (rest == 500 && whole % 2 == 1)) ++whole;
  return negative ? -qint64(whole) : qint64(whole);
}

QString KilobytesText(qint64 iKilobytes) { return QLocale().toString(iKilobytes) + " KB"; }

// ---- folder ----

bool TFolderPath::Up() {
  if (FNames.isEmpty()) return false;
  FNames.removeLast();
  return true;
}

// Keeps the first iLevel names: for A, B, C level 1 leaves A. Level 3 would remove nothing and
// returns false, which tells the caller that no new list is needed.
bool TFolderPath::CutBelow(int iLevel) {
  if (iLevel < 0 || iLevel >= FNames.size()) return false;
  FNames = FNames.mid(0, iLevel);
  return true;
}

QString TFolderPath::ServerPath() const {
  // Without a top folder (the whole repository) the path starts at the first name.
  if (FTop.isEmpty()) return FNames.join('\\');
  // With top "Work" and names A, B the path is "Work\A\B"; at the top it is "Work" with no
  // trailing separator.
  return FNames.isEmpty() ? FTop : FTop + "\\" + FNames.join('\\');
}

// Joins the folder's names and iName but leaves out the top folder; callers add it where their
// rules ask for it.
QString TFolderPath::RelativePath(const QString& iName) const {
  return FNames.isEmpty() ? iName : FNames.join('\\') + "\\" + iName;
}

// Replaces the folder with the one that holds iFile and returns the file's own name through oName.
// With top "Work", "work/A/x" gives the folder A and the name "x"; a bare "x" gives the top
// folder.
void TFolderPath::SetToFolderOf(const QString& iFile, QString* oName) {
  QStringList parts = QString(iFile).replace('/', '\\').split('\\');
  // split() gives at least one part even for an empty string, so there is always a last one to
  // take.
  const QString last = parts.takeLast();
  if (oName) *oName = last;
  // The top folder is not part of FNames, so a path that begins with it loses that part; otherwise
  // ServerPath would contain it twice.
  if (!parts.isEmpty() && parts.first().trimmed().compare(FTop, Qt::CaseInsensitive) == 0) parts.removeFirst();
  FNames.clear();
  for (const QString& p : parts)
    if (!p.trimmed().isEmpty()) FNames << p;
}

// ---- model ----

TServerFilesModel::TServerFilesModel(const TFilesRules& iRules, QObject* iParent)
    : QAbstractTableModel(iParent), FRules(iRules) {
  // Icons and kind texts are fetched once here because data() returns them for every row it draws.
  if (FRules.Picture) {
    FFolderIcon = FRules.Picture(FRules.FolderPicture);
    FFileIcon = FRules.Picture(FRules.FilePicture);
  }
  FDirectoryText = model::LnStr("Directory");
  FFileText = model::LnStr("File");
}

// Replaces the entries with the reply's records. If a column that the look needs is absent, the
// model ends up empty and the result is false. An empty reply with the right columns is a success.
bool TServerFilesModel::Load(const client::TCommandTable& iTable) {
  const bool studio = FRules.Look == flStudio;
  const int kind = iTable.FindIndex("Kind"), name = iTable.FindIndex("Name");
  const int size = iTable.FindIndex("Size"), file = iTable.FindIndex("File");
  beginResetModel();
  FEntries.clear();
  // The studio look shows sizes and so needs "Size"; the other look builds its paths from "File".
  const bool complete = kind >= 0 && name >= 0 && (studio ? size >= 0 : file >= 0);
  if (complete) {
    FEntries.reserve(std::size_t(iTable.RecordCount()));
    std::string scratch;
    for (int r = 0; r < iTable.RecordCount(); ++r) {
      // The view may rest on scratch, so the kind is compared before scratch is used again for the
      // name.
      const std::string_view k = iTable.AsText(r, kind, scratch);
      const bool folder = k == "Directory";
      // Records of any other kind are skipped, so rows need not match the reply's record numbers.
      if (!folder && k != "File") continue;
      TServerFile entry;
      entry.Folder = folder;
      entry.Name = QString::fromUtf8(iTable.AsText(r, name, scratch));
      if (file >= 0) entry.File = QString::fromUtf8(iTable.AsText(r, file, scratch));
      if (!folder && size >= 0) entry.Kilobytes = KilobytesOf(iTable.Value(r, size).AsInt64());
      FEntries.push_back(std::move(entry));
    }
    // The studio look keeps the order of the reply. The other sorts by name without regard to
    // case, folders and files mixed, and names equal in this sense keep their order.
    if (!studio)
      std::stable_sort(FEntries.begin(), FEntries.end(), [](const TServerFile& a, const TServerFile& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
      });
  }
  endResetModel();
  return complete;
}

void TServerFilesModel::Clear() {
  // An empty model sends no reset, which spares the views a needless one.
  if (FEntries.empty()) return;
  beginResetModel();
  FEntries.clear();
  endResetModel();
}

// The pointer leads into FEntries and holds only until the next Load or Clear. A row out of range
// gives null.
const TServerFile* TServerFilesModel::Entry(int iRow) const {
  return iRow >= 0 && std::size_t(iRow) < FEntries.size() ? &FEntries[std::size_t(iRow)] : nullptr;
}

QString TServerFilesModel::PathOf(const TServerFile& iEntry) const {
  // The presenter's path of an entry follows the reply's "File", the studio's its name.
  const QString below = FRules.Look == flPresenter && !iEntry.File.isEmpty() ? iEntry.File : iEntry.Name;
  // The path uses the folder as it is now, so it is right only for entries listed from that
  // folder.
  const QString relative = FFolder ? FFolder->RelativePath(below) : below;
  return FRules.PathsWithTop ? FRules.Top + "\\" + relative : relative;
}

// These names are the keys for stored column widths, so their order and number must match
// columnCount.
QStringList TServerFilesModel::ColumnNames() const {
  return FRules.Look == flStudio ? QStringList{"TreeKind", "TreeName", "TreeSize"} : QStringList{"TreeName"};
}

int TServerFilesModel::rowCount(const QModelIndex& iParent) const {
  // The list is flat: a valid parent is an entry, and entries have no children.
  return iParent.isValid() ? 0 : int(FEntries.size());
}

int TServerFilesModel::columnCount(const QModelIndex& iParent) const {
  return iParent.isValid() ? 0 : (FRules.Look == flStudio ? 3 : 1);
}

QVariant TServerFilesModel::data(const QModelIndex& iIndex, int iRole) const {
  const TServerFile* e = Entry(iIndex);
  if (!e || iIndex.column() < 0) return {};
  const bool studio = FRules.Look == flStudio;
  // The look with a single column shows the name, so its column is treated as column 1 and the
  // cases below serve both looks.
  const int column = studio ? iIndex.column() : 1;
  switch (iRole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      if (column == 0) return e->Folder ? FDirectoryText : FFileText;
      if (column == 1) return e->Name;
      // A folder has no size of its own to show, so its cell stays empty.
      if (column == 2 && !e->Folder) return KilobytesText(e->Kilobytes);
      return {};
    case Qt::DecorationRole:
      if (column == (studio ? 0 : 1)) return e->Folder ? FFolderIcon : FFileIcon;
      return {};
    case Qt::TextAlignmentRole:
      if (column == 2) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    case KindRole: return e->Folder ? int(kDirectoryTag) : int(kFileTag);
    case PathRole: return PathOf(*e);
    case PictureRole: return e->Folder ? FRules.FolderPicture : FRules.FilePicture;
    default: return {};
  }
}

QVariant TServerFilesModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iOrientation != Qt::Horizontal) return {};
  if (iRole == Qt::TextAlignmentRole && FRules.Look == flStudio && iSection == 2)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  if (iRole != Qt::DisplayRole) return {};
  static const char* const kStudio[] = {"Kind", "Name", "Size"};
  if (FRules.Look == flStudio) return iSection >= 0 && iSection < 3 ? model::LnStr(kStudio[iSection]) : QVariant();
  return iSection == 0 ? model::LnStr("Name") : QVariant();
}

Qt::ItemFlags TServerFilesModel::flags(const QModelIndex& iIndex) const {
  if (!Entry(iIndex)) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  // Dragging depends on the Drag rule alone, as it does in mimeTypes and mimeData; without it the
  // view starts no drag.
  if (FRules.Drag) f |= Qt::ItemIsDragEnabled;
  return f;
}

QStringList TServerFilesModel::mimeTypes() const {
  return FRules.Drag && !FRules.DragMimeType.isEmpty() ? QStringList{FRules.DragMimeType} : QStringList{};
}

QMimeData* TServerFilesModel::mimeData(const QModelIndexList& iIndexes) const {
  if (!FRules.Drag || iIndexes.isEmpty()) return nullptr;
  // One entry is carried, the one of the first index; a selected row gives an index for each
  // column. Qt's caller takes over the returned object.
  const TServerFile* e = Entry(iIndexes.first());
  return e ? FRules.Drag(*e, PathOf(*e)) : nullptr;
}

void SetPicture(const TFilesRules& iRules, QAction* ioAction) {
  // The picture is found by the action's object name, so that must be set before. An action
  // without an entry keeps its icon.
  const auto at = iRules.ActionPictures.find(ioAction->objectName());
  if (iRules.Picture && at != iRules.ActionPictures.end()) ioAction->setIcon(iRules.Picture(at->second));
}

bool ListFolder(TServerFilesModel& ioModel, const TFolderPath& iFolder, const TServerAccess& iAccess) {
  // Emptying first means that a missing connection or a failed request leaves no rows of an
  // earlier folder under the new path.
  ioModel.Clear();
  if (!iAccess.Connection || !iAccess.Runner) return false;
  client::TCommand command(*iAccess.Connection, true);
  command.Input() = client::ShowFilesRequest(iFolder.ServerPath().toStdString(), false);
  // The model asks: a list of a later folder, or the model gone, drops this one.
  if (!iAccess.Runner->RunFor(command, true, model::RequestSourceOf(&ioModel))) return false;
  return ioModel.Load(command.Table());
}

}  // namespace zelq::files
