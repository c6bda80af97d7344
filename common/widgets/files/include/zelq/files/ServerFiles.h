#pragma once
// The worksheet files of the server's file repository as both programs browse them: one folder
// at a time, listed by SHOW FILES, below the program's top folder ("Studio", "App"). The model
// of such a listing, the folder being shown, and what the studio and the presenter do
// differently (a row of TFilesRules) are here; the files pane and the open, save and rename
// dialogs (FilesPane.h, FileDialogs.h) stand on them. User-interface thread only.
#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "zelq/client/IniStore.h"
#include "zelq/client/Session.h"
#include "zelq/model/UserPrompt.h"

class QAction;
class QMimeData;

namespace zelq::files {

// A file's size as the lists show it: bytes in thousands, rounded to the nearest, ties to the
// even one (1500 and 2500 bytes both give 2).
qint64 KilobytesOf(qint64 iBytes);
// "#,###,###,##0 KB" with the locale's group separator.
QString KilobytesText(qint64 iKilobytes);

struct TServerFile {
  bool Folder = false;
  QString Name;
  QString File;  // the reply's "File": the path below the folder listed (the presenter's)
  qint64 Kilobytes = 0;
};

enum TFilesLook {
  flStudio,     // columns Kind, Name, Size in the server's order; a breadcrumb bar
  flPresenter,  // the names alone, sorted without regard to case; Back and Root
};

// Where the programs differ.
struct TFilesRules {
  TFilesLook Look = flStudio;
  QString Top;  // the server folder of the program's worksheets: "Studio", "App"
  // The breadcrumb's top node where Top is empty (the whole repository), translated.
  QString TopCaption;
  // The dialogs' results and the files pane's paths: the server path with the top folder (the
  // studio), or the path below it (the presenter).
  bool PathsWithTop = true;
  // A window's place: the studio's section "Form\<name>\Form" (its trees' layouts in
  // "Form\<name>\<tree>"), the presenter's "<name>" (no tree layouts).
  bool FormSubKeys = true;
  QString ExistsText;     // "Name already exists." / "File already exists."
  QString OverwriteText;  // the same with " Overwrite?"
  int FolderPicture = -1, FilePicture = -1;
  std::function<QIcon(int)> Picture;  // null: no pictures
  // The pictures of the panes' and dialogs' commands by objectName ("MenuFilesNew" -> 17).
  std::map<QString, int> ActionPictures;
  // What a file or folder dragged out of the files pane carries (iPath as PathOf gives it);
  // null: nothing is dragged.
  std::function<QMimeData*(const TServerFile&, const QString& iPath)> Drag;
  QString DragMimeType;  // the type Drag's data carry
};

// What the panes and dialogs reach of their program: the connection and its runner, the prompt,
// and the settings store (read, changed and written back whole).
struct TServerAccess {
  client::TConnection* Connection = nullptr;
  client::IRequestRunner* Runner = nullptr;
  model::IUserPrompt* Prompt = nullptr;
  std::function<client::TIniStore()> LoadStore;
  std::function<void(const client::TIniStore&)> SaveStore;
};

// The folder shown: the top folder and the names below it.
class TFolderPath {
public:
  explicit TFolderPath(QString iTop = {}) : FTop(std::move(iTop)) {}
  const QString& Top() const { return FTop; }
  const QStringList& Names() const { return FNames; }
  bool AtTop() const { return FNames.isEmpty(); }
  void Clear() { FNames.clear(); }
  void Enter(const QString& iName) { FNames << iName; }
  // One level up; false at the top.
  bool Up();
  // Cuts below the level given (0: the top folder); false when nothing was below it.
  bool CutBelow(int iLevel);
  // "Studio", "Studio\Sales\2024".
  QString ServerPath() const;
  // The path below the top folder of an entry of this folder: "Sales\2024\Plan", or "Plan" at
  // the top.
  QString RelativePath(const QString& iName) const;
  // The folder of a file path ("\" or "/" between its parts; with or without the top folder in
  // front): every part but the last. oName takes the last.
  void SetToFolderOf(const QString& iFile, QString* oName = nullptr);

private:
  QString FTop;
  QStringList FNames;
};

class TServerFilesModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum { KindRole = Qt::UserRole, PathRole, PictureRole };
  // KindRole's number tags.
  enum { kDirectoryTag = 40, kFileTag = 41 };
  TServerFilesModel(const TFilesRules& iRules, QObject* iParent = nullptr);
  const TFilesRules& Rules() const { return FRules; }
  // The folder the paths of the entries are made from; the model keeps a reference.
  void SetFolder(const TFolderPath* iFolder) { FFolder = iFolder; }

  // The entries of a SHOW FILES reply: one a "Directory" or "File" record, other kinds left
  // out. False (and the model empty) when the table lacks the fields "Kind" and "Name" and the
  // look's third field ("Size" for the studio, "File" for the presenter).
  bool Load(const client::TCommandTable& iTable);
  void Clear();
  int Count() const { return int(FEntries.size()); }
  const TServerFile* Entry(int iRow) const;
  const TServerFile* Entry(const QModelIndex& iIndex) const { return Entry(iIndex.row()); }
  // The path of an entry as the rules want it (with or without the top folder).
  QString PathOf(const TServerFile& iEntry) const;

  // Column names as the windows call them: TreeKind, TreeName, TreeSize (the studio), TreeName.
  QStringList ColumnNames() const;
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& iIndexes) const override;

private:
  const TFilesRules& FRules;
  const TFolderPath* FFolder = nullptr;
  std::vector<TServerFile> FEntries;
  QIcon FFolderIcon, FFileIcon;
  QString FDirectoryText, FFileText;
};

// The action's picture by its objectName, when the rules name one.
void SetPicture(const TFilesRules& iRules, QAction* ioAction);

// SHOW FILES of the folder into the model (emptied first, left empty when the request fails;
// a failure is shown by the runner).
bool ListFolder(TServerFilesModel& ioModel, const TFolderPath& iFolder, const TServerAccess& iAccess);

}  // namespace zelq::files
