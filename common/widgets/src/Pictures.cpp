#include "zelq/widgets/Pictures.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <map>

// The resources live in this static library; naming them keeps the linker from dropping them.
static void InitPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace zelq::widgets {

namespace {

struct TEntry {
  QString Icon;  // "actions/edit-undo"
  QColor Tint;   // invalid: the icon's own colours
};

const char* TableName(TPictureList iList) { return iList == plStudioMenus ? "StudioMenus" : "PresenterMenus"; }

// One table, read from the resources on first use: "index folder/name [#RRGGBB]" a line.
const std::map<int, TEntry>& Table(TPictureList iList) {
  static std::map<int, TEntry> tables[2];
  static bool read[2] = {false, false};
  std::map<int, TEntry>& table = tables[iList];
  if (read[iList]) return table;
  read[iList] = true;
  InitPictureResources();
  QFile file(QString(":/pictures/%1.txt").arg(TableName(iList)));
  if (!file.open(QIODevice::ReadOnly)) return table;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QList<QByteArray> parts = raw.simplified().split(' ');
    if (parts.size() < 2 || parts[0].startsWith('#')) continue;
    bool number = false;
    const int index = parts[0].toInt(&number);
    if (!number) continue;
    TEntry entry{QString::fromLatin1(parts[1]), {}};
    if (parts.size() > 2) entry.Tint = QColor(QString::fromLatin1(parts[2]));
    table[index] = entry;
  }
  return table;
}

bool gDark = false;

QImage Render(const QString& iPath, int iSize) {
  QImageReader reader(iPath);
  reader.setScaledSize({iSize, iSize});
  QImage image = reader.read();
  return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// The icon's coloured pixels take the tint (a flag's cloth, not its pole); an icon without any
// coloured pixel is tinted whole.
void Tint(QImage& ioImage, const QColor& iTint) {
  auto coloured = [](QRgb p) { return qAlpha(p) > 0 && QColor(p).hsvSaturation() >= 80; };
  bool any = false;
  for (int y = 0; y < ioImage.height() && !any; ++y)
    for (int x = 0; x < ioImage.width() && !any; ++x) any = coloured(ioImage.pixel(x, y));
  for (int y = 0; y < ioImage.height(); ++y)
    for (int x = 0; x < ioImage.width(); ++x) {
      const QRgb p = ioImage.pixel(x, y);
      if (qAlpha(p) == 0 || (any && !coloured(p))) continue;
      ioImage.setPixel(x, y, qRgba(iTint.red(), iTint.green(), iTint.blue(), qAlpha(p)));
    }
}

QIcon Build(const TEntry& iEntry, bool iDark) {
  const QString theme = iDark ? "breeze-dark" : "breeze";
  const QString folder = iEntry.Icon.section('/', 0, 0), name = iEntry.Icon.section('/', 1);
  auto path = [&](int iSize) { return QString(":/breeze/%1/%2/%3/%4.svg").arg(theme, folder).arg(iSize).arg(name); };
  const bool small = QFile::exists(path(16));
  QIcon icon;
  // Drawn for each size a view asks for, at 100 % and 200 %, from the Breeze size it was drawn for.
  for (int size : {16, 22, 24, 32, 44, 48, 64}) {
    QImage image = Render(small && (size == 16 || size == 32) ? path(16) : path(22), size);
    if (image.isNull()) continue;
    if (iEntry.Tint.isValid()) Tint(image, iEntry.Tint);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace

QIcon Picture(TPictureList iList, int iIndex) {
  const auto& table = Table(iList);
  const auto found = table.find(iIndex);
  if (found == table.end()) return {};
  static QHash<quint64, QIcon> cache;
  const quint64 key = (quint64(iList) << 40) | (quint64(gDark) << 32) | quint32(iIndex);
  auto cached = cache.constFind(key);
  if (cached == cache.constEnd()) cached = cache.insert(key, Build(found->second, gDark));
  return *cached;
}

QString PictureName(TPictureList iList, int iIndex) {
  const auto& table = Table(iList);
  const auto found = table.find(iIndex);
  return found == table.end() ? QString() : found->second.Icon;
}

std::vector<int> PictureIndexes(TPictureList iList) {
  std::vector<int> indexes;
  for (const auto& [index, entry] : Table(iList)) indexes.push_back(index);
  return indexes;
}

namespace {

// The tool bars' table: the last word of a command's name and its icon.
const std::vector<std::pair<QString, TEntry>>& CommandTable() {
  static std::vector<std::pair<QString, TEntry>> table;
  static bool read = false;
  if (read) return table;
  read = true;
  InitPictureResources();
  QFile file(":/pictures/ToolButtons.txt");
  if (!file.open(QIODevice::ReadOnly)) return table;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QList<QByteArray> parts = raw.simplified().split(' ');
    if (parts.size() < 2 || parts[0].startsWith('#')) continue;
    table.emplace_back(QString::fromLatin1(parts[0]), TEntry{QString::fromLatin1(parts[1]), {}});
  }
  return table;
}

// The command's name ends with the word, and the word is a word of it ("MenuGroupUp", not "MenuSetup").
bool LastWord(const QString& iName, const QString& iWord) {
  return iName.endsWith(iWord) && iName.size() > iWord.size() &&
         (iName[iName.size() - iWord.size() - 1].isLower() || iName[iName.size() - iWord.size() - 1].isDigit());
}

void AssignBarImages(QToolBar& iBar) {
  bool given = false;
  auto give = [&given](QObject& iCommand, const QIcon& iNow, const std::function<void(const QIcon&)>& iSet) {
    if (!iNow.isNull() || iCommand.objectName().isEmpty()) return;
    const QIcon icon = CommandPicture(iCommand.objectName());
    if (icon.isNull()) return;
    iSet(icon);
    given = true;
  };
  for (QAction* a : iBar.actions()) give(*a, a->icon(), [a](const QIcon& i) { a->setIcon(i); });
  for (QAbstractButton* b : iBar.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
    // A button of an action shows the action's picture; a chooser (a button with a menu) shows its choice.
    auto* tool = qobject_cast<QToolButton*>(b);
    if (tool && (tool->defaultAction() || tool->menu())) continue;
    give(*b, b->icon(), [b, tool](const QIcon& i) {
      b->setIcon(i);
      if (tool) tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    });
  }
  if (!given || (iBar.toolButtonStyle() != Qt::ToolButtonTextOnly && iBar.toolButtonStyle() != Qt::ToolButtonIconOnly))
    return;
  // The texts stay beside the pictures where the bar has the room; a narrow bar keeps them as hints.
  iBar.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  if (iBar.width() > 0 && iBar.sizeHint().width() > iBar.width()) iBar.setToolButtonStyle(Qt::ToolButtonIconOnly);
}

class TToolBarImages : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override {
    if (iEvent->type() == QEvent::Show)
      if (auto* bar = qobject_cast<QToolBar*>(iObject)) AssignBarImages(*bar);
    return false;
  }
};

}  // namespace

QIcon CommandPicture(const QString& iName) {
  for (const auto& [word, entry] : CommandTable())
    if (LastWord(iName, word)) {
      static QHash<QString, QIcon> cache[2];
      auto cached = cache[gDark].constFind(word);
      if (cached == cache[gDark].constEnd()) cached = cache[gDark].insert(word, Build(entry, gDark));
      return *cached;
    }
  return {};
}

void AssignFormImages(QWidget* iForm) {
  if (!iForm) return;
  for (QToolBar* bar : iForm->findChildren<QToolBar*>()) AssignBarImages(*bar);
  if (auto* bar = qobject_cast<QToolBar*>(iForm)) AssignBarImages(*bar);
}

void AssignToolBarImagesOnShow() {
  static TToolBarImages* filter = nullptr;
  if (filter || !qApp) return;
  filter = new TToolBarImages(qApp);
  qApp->installEventFilter(filter);
}

void SetDarkPictures(bool iDark) { gDark = iDark; }
bool DarkPictures() { return gDark; }

TPictureDelegate::TPictureDelegate(TPictureList iList, int iRole, QObject* iParent)
    : QStyledItemDelegate(iParent), FList(iList), FRole(iRole) {}

void TPictureDelegate::initStyleOption(QStyleOptionViewItem* ioOption, const QModelIndex& iIndex) const {
  QStyledItemDelegate::initStyleOption(ioOption, iIndex);
  const QVariant image = iIndex.data(FRole);
  if (!image.isValid()) return;
  const QIcon icon = Picture(FList, image.toInt());
  if (icon.isNull()) return;
  ioOption->icon = icon;
  ioOption->features |= QStyleOptionViewItem::HasDecoration;
}

}  // namespace zelq::widgets
