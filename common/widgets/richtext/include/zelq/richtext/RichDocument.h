#pragma once
// A formatted text document as the worksheets keep it: the body, up to six header and footer
// texts, the paper and the view kind, each body and header a QTextDocument of the kind below.
// What the exchange formats read lands here and what they write comes from here, so a
// document survives a round trip through any of them. User-interface thread only.
#include <QColor>
#include <QHash>
#include <QTextDocument>
#include <array>
#include <memory>

namespace zelq::richtext {

// A QTextDocument that never loads a resource from outside: a picture the document does not
// hold itself (a file name, an address in imported HTML) is an empty placeholder.
// Pictures are held as their files' bytes under a name of their content and decoded when
// first drawn, with a bound on the memory a picture may take.
class TSafeTextDocument : public QTextDocument {
  Q_OBJECT
public:
  explicit TSafeTextDocument(QObject* iParent = nullptr);
  // Keeps the bytes of a picture file and answers the resource name an image format uses.
  QString AddPicture(const QByteArray& iBytes);
  QByteArray PictureBytes(const QString& iName) const { return FPictures.value(iName); }
  void CopyPictures(const TSafeTextDocument& iSource) { FPictures.insert(iSource.FPictures); }

protected:
  QVariant loadResource(int iType, const QUrl& iName) override;

private:
  QHash<QString, QByteArray> FPictures;
};

// The paper in twips (1/1440 inch), as RTF and WordprocessingML count it; A4 with margins of
// 2.5 cm and 2 cm below by default.
struct TPaper {
  int Width = 11906;
  int Height = 16838;
  int MarginLeft = 1417;
  int MarginRight = 1417;
  int MarginTop = 1417;
  int MarginBottom = 1134;
  bool Landscape = false;
  bool operator==(const TPaper&) const = default;
};

// Headers and footers: the default, the first page's and the even pages'.
enum THeaderKind { hkHeader, hkHeaderFirst, hkHeaderEven, hkFooter, hkFooterFirst, hkFooterEven };
constexpr int HeaderKindCount = 6;

class TRichDocument {
public:
  TRichDocument();
  ~TRichDocument();
  TRichDocument(const TRichDocument&) = delete;
  TRichDocument& operator=(const TRichDocument&) = delete;

  QTextDocument* Body() const { return FBody.get(); }
  // The header or footer of that kind, made on first use; HasHeader says whether one exists
  // with any text.
  QTextDocument* Header(THeaderKind iKind);
  const QTextDocument* FindHeader(THeaderKind iKind) const { return FHeaders[iKind].get(); }
  bool HasHeader(THeaderKind iKind) const;
  // The first page's header and footer replace the default ones only with this set.
  bool TitlePage = false;
  TPaper Paper;
  // RTF's \viewkind: 0 none, 1 page layout, 4 normal (draft), 5 web.
  int ViewKind = 0;

  // The page's background colour, invalid for none: the body's own ground, painted under its text
  // on screen and on paper.
  QColor PageColor() const;
  void SetPageColor(const QColor& iColor);

  void Clear();
  // Deep copy of body, headers and page facts.
  void CopyFrom(const TRichDocument& iSource);
  // The painter of field objects in the body and every header (the readers install it when
  // they are done, InsertField on its own).
  void InstallFieldPainters();

private:
  std::unique_ptr<TSafeTextDocument> FBody;
  std::array<std::unique_ptr<TSafeTextDocument>, HeaderKindCount> FHeaders;
};

// A document made for the kit: safe resources, fixed default font, no layout yet.
std::unique_ptr<TSafeTextDocument> NewTextDocument();
// The font a document starts with and the exchange formats take as their default.
QFont DefaultDocumentFont();
// The pictures' bytes a kit document keeps (empty for another document).
QString AddPicture(QTextDocument* iDocument, const QByteArray& iBytes);
QByteArray PictureBytes(const QTextDocument* iDocument, const QString& iName);
// A grey frame of that size in pixels, as PNG bytes: what a picture the kit cannot show (a
// metafile, a linked file, a broken one) becomes.
QByteArray PlaceholderPicture(int iWidth, int iHeight);

// Twips and pixels at 96 dpi, the measure of pictures and table columns on screen.
inline double TwipsToPixels(int iTwips) { return iTwips / 15.0; }
inline int PixelsToTwips(double iPixels) { return qRound(iPixels * 15.0); }
// A picture's side in pixels as every format keeps it: 1 to 20,000.
inline double PictureExtent(double iPixels) { return qBound(1.0, iPixels, 20000.0); }

}  // namespace zelq::richtext
