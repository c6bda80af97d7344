/*
 * Keeps a rich text as separate Qt documents, one for the body and one for each header kind asked
 * for, and holds their pictures as raw bytes inside the documents. AddPicture stores bytes and
 * hands back a name; when the layout asks for that name, loadResource decodes the bytes. Copying
 * goes through fragments: pictures first, then content, page colour and page settings, and at the
 * end the field handlers for the new documents.
 */
#include "zelq/richtext/RichDocument.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

#include "zelq/richtext/RichFields.h"

namespace zelq::richtext {

namespace {
const QString PictureScheme = QStringLiteral("zelq-picture");
// A picture may take this many megabytes once decoded; a larger one is a placeholder.
constexpr int PictureLimitMB = 256;
}  // namespace

TSafeTextDocument::TSafeTextDocument(QObject* iParent) : QTextDocument(iParent) {}

QString TSafeTextDocument::AddPicture(const QByteArray& iBytes) {
  // The name is the content's hash, so the same picture added twice shares one entry. It has to
  // come back unchanged from QUrl, because loadResource looks it up by iName.toString().
  const QString name =
      PictureScheme + ":" + QString::fromLatin1(QCryptographicHash::hash(iBytes, QCryptographicHash::Sha1).toHex());
  FPictures.insert(name, iBytes);
  return name;
}

// The base class is not called, so a name that is not in FPictures is not looked for on disk, and
// a resource other than an image comes back empty.
QVariant TSafeTextDocument::loadResource(int iType, const QUrl& iName) {
  if (iType != QTextDocument::ImageResource) return {};
  const auto found = FPictures.constFind(iName.toString());
  QImage image;
  if (found != FPictures.constEnd()) {
    QByteArray bytes = *found;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // The limit is static in QImageReader and so holds for the whole process. It is only ever
    // lowered here: 0 means unlimited and becomes 256, 512 becomes 256, 128 stays.
    if (QImageReader::allocationLimit() > PictureLimitMB || QImageReader::allocationLimit() == 0)
      QImageReader::setAllocationLimit(PictureLimitMB);
    image = reader.read();
  }
  // Null covers both an unknown name and bytes that could not be decoded.
  if (image.isNull()) image.loadFromData(PlaceholderPicture(32, 32), "PNG");
  // Kept, so the picture is decoded once.
  addResource(iType, iName, image);
  return image;
}

QByteArray PlaceholderPicture(int iWidth, int iHeight) {
  // A null or negative side becomes 1 and 5000 becomes 4000, so the image can always be painted
  // on.
  QImage image(qBound(1, iWidth, 4000), qBound(1, iHeight, 4000), QImage::Format_RGB32);
  image.fill(QColor(0xE0, 0xE0, 0xE0));
  {
    // The inner block ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.drawLine(0, 0, image.width() - 1, image.height() - 1);
    painter.drawLine(0, image.height() - 1, image.width() - 1, 0);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QFont DefaultDocumentFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(11);
  return font;
}

std::unique_ptr<TSafeTextDocument> NewTextDocument() {
  auto document = std::make_unique<TSafeTextDocument>();
  document->setDefaultFont(DefaultDocumentFont());
  document->setDocumentMargin(0);
  return document;
}

QString AddPicture(QTextDocument* iDocument, const QByteArray& iBytes) {
  if (auto* safe = qobject_cast<TSafeTextDocument*>(iDocument)) return safe->AddPicture(iBytes);
  return {};
}

QByteArray PictureBytes(const QTextDocument* iDocument, const QString& iName) {
  if (auto* safe = qobject_cast<const TSafeTextDocument*>(iDocument)) return safe->PictureBytes(iName);
  return {};
}

TRichDocument::TRichDocument() : FBody(NewTextDocument()) {}
TRichDocument::~TRichDocument() = default;

QTextDocument* TRichDocument::Header(THeaderKind iKind) {
  // Asking creates the document; HasHeader only looks, and counts one created but left empty as
  // none.
  if (!FHeaders[iKind]) FHeaders[iKind] = NewTextDocument();
  return FHeaders[iKind].get();
}

bool TRichDocument::HasHeader(THeaderKind iKind) const {
  const QTextDocument* header = FHeaders[iKind].get();
  return header && !header->isEmpty();
}

void TRichDocument::Clear() {
  // Pointers to the former body and headers dangle from here on.
  FBody = NewTextDocument();
  for (auto& header : FHeaders) header.reset();
  TitlePage = false;
  Paper = {};
  ViewKind = 0;
}

namespace {
void CopyDocument(const TSafeTextDocument& iSource, TSafeTextDocument& ioDest) {
  // The pictures go first, so that names in the inserted text already resolve when it is laid out.
  ioDest.CopyPictures(iSource);
  ioDest.setPageSize(iSource.pageSize());
  QTextCursor(&ioDest).insertFragment(QTextDocumentFragment(&iSource));
}
}  // namespace

QColor TRichDocument::PageColor() const {
  const QBrush ground = FBody->rootFrame()->frameFormat().background();
  return ground.style() == Qt::NoBrush ? QColor() : ground.color();
}

void TRichDocument::SetPageColor(const QColor& iColor) {
  QTextFrameFormat format = FBody->rootFrame()->frameFormat();
  // Rebuilding the colour from its three parts drops any transparency.
  if (iColor.isValid())
    format.setBackground(QColor(iColor.red(), iColor.green(), iColor.blue()));
  else
    format.clearBackground();
  FBody->rootFrame()->setFrameFormat(format);
}

void TRichDocument::CopyFrom(const TRichDocument& iSource) {
  // Clear would otherwise empty the source before it is read.
  if (&iSource == this) return;
  Clear();
  CopyDocument(*iSource.FBody, *FBody);
  SetPageColor(iSource.PageColor());
  for (int k = 0; k < HeaderKindCount; ++k)
    if (iSource.FHeaders[k]) {
      // Clear has reset every header, so this call creates the one the next line dereferences.
      Header(THeaderKind(k));
      CopyDocument(*iSource.FHeaders[k], *FHeaders[k]);
    }
  TitlePage = iSource.TitlePage;
  Paper = iSource.Paper;
  ViewKind = iSource.ViewKind;
  // The copies are new documents whose layouts have no field handler yet.
  InstallFieldPainters();
}

void TRichDocument::InstallFieldPainters() {
  InstallFieldObjects(FBody.get());
  for (auto& header : FHeaders)
    if (header) InstallFieldObjects(header.get());
}

}  // namespace zelq::richtext
