/*
 * Fields live in the text as single object characters whose format carries the instruction
 * (fpCode) and the last result (fpResult). A handler registered with the document's layout sizes
 * and paints them, working out page numbers at paint time and showing stored results for the rest.
 * The parsing functions at the top read instructions, and the walkers at the end list fields or
 * refresh stored results. Which page, which count and whether codes are shown are kept as
 * properties on the document, so that sizing and painting agree.
 */
#include "zelq/richtext/RichFields.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

namespace zelq::richtext {

std::optional<TFieldKind> FieldKindOf(const QString& iCode) {
  // Only the first word decides, in any case: "page \* MERGEFORMAT" is fkPage. An instruction of
  // another kind gives nullopt.
  const QString word = iCode.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
  if (word.compare(QLatin1String("DOCVARIABLE"), Qt::CaseInsensitive) == 0) return fkDocVariable;
  if (word.compare(QLatin1String("PAGE"), Qt::CaseInsensitive) == 0) return fkPage;
  if (word.compare(QLatin1String("NUMPAGES"), Qt::CaseInsensitive) == 0) return fkNumPages;
  return std::nullopt;
}

QString FieldVariable(const QString& iCode) {
  // An empty optional is unequal to any kind, so unknown instructions leave here too.
  if (FieldKindOf(iCode) != fkDocVariable) return {};
  // DOCVARIABLE "Case No" \* Upper gives Case No; without quotes the name ends at the first white
  // space. A missing closing quote takes all the rest.
  QString rest = iCode.trimmed().mid(int(qstrlen("DOCVARIABLE"))).trimmed();
  if (rest.startsWith(QLatin1Char('"'))) {
    const int end = rest.indexOf(QLatin1Char('"'), 1);
    return end < 0 ? rest.mid(1) : rest.mid(1, end - 1);
  }
  const int end = rest.indexOf(QRegularExpression(QStringLiteral("\\s")));
  return end < 0 ? rest : rest.left(end);
}

TTocOptions ParseTocCode(const QString& iCode) {
  TTocOptions options;
  static const QRegularExpression levels(QStringLiteral("\\\\o\\s*\"\\s*(\\d+)\\s*-\\s*(\\d+)\\s*\""));
  const QRegularExpressionMatch m = levels.match(iCode);
  // Only the upper level counts: "1-3" gives 3 and "2-12" gives 9. Without an \o switch the
  // default of TTocOptions stays.
  if (m.hasMatch()) options.Levels = qBound(1, m.captured(2).toInt(), 9);
  // The switch must be followed by white space, a quote or the end, so that a longer word starting
  // with \n does not count.
  static const QRegularExpression noPages(QStringLiteral("\\\\n(\\s|\"|$)"));
  options.PageNumbers = !noPages.match(iCode).hasMatch();
  options.RightAligned = !iCode.contains(QLatin1String("\\p"));
  return options;
}

QString TocCodeOf(const TTocOptions& iOptions) {
  // Written so that ParseTocCode reads the same options back: three levels without page numbers
  // become TOC \o "1-3" \n.
  QString code = QStringLiteral("TOC \\o \"1-%1\"").arg(qBound(1, iOptions.Levels, 9));
  if (!iOptions.PageNumbers) code += QLatin1String(" \\n");
  if (!iOptions.RightAligned) code += QLatin1String(" \\p \" \"");
  return code;
}

// The address of a HYPERLINK instruction: its first quoted text, a bookmark after \l.
QString HyperlinkTarget(const QString& iCode) {
  const int first = iCode.indexOf(QLatin1Char('"'));
  if (first < 0) return iCode.trimmed().section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty);
  const int last = iCode.indexOf(QLatin1Char('"'), first + 1);
  const QString target = iCode.mid(first + 1, last < 0 ? -1 : last - first - 1);
  // The \l counts only before the first quote: HYPERLINK \l "intro" gives #intro, while HYPERLINK
  // "a" \l "b" gives a.
  return iCode.left(first).contains(QLatin1String("\\l")) ? QLatin1Char('#') + target : target;
}

namespace {

// The page shown in a band for another document's page, and that document's page count.
constexpr const char* kShownPage = "zelqShownPage";
// An unset property reads as 0, which stands for the document's own paging.
constexpr const char* kShownCount = "zelqShownCount";
constexpr const char* kCodesShown = "zelqFieldCodesShown";

QString CodeText(const QTextFormat& iFormat) {
  // Used for both sizing and painting, so the room reserved fits the code drawn.
  return QLatin1Char('{') + iFormat.stringProperty(fpCode) + QLatin1Char('}');
}

int PageCountOf(QTextDocument* iDocument) {
  const int shown = iDocument->property(kShownCount).toInt();
  return shown > 0 ? shown : iDocument->pageCount();
}

// The digits a page field is sized for while the document is laid out, where asking for its
// page count would lay it out again: the shown count's, else two.
int SizingDigits(QTextDocument* iDocument) {
  // A shown count of 120 gives three digits.
  const int shown = iDocument->property(kShownCount).toInt();
  return shown > 0 ? int(QString::number(shown).size()) : 2;
}

// The page a position lies on, counted from 1, as the layout pages the document.
int PageOf(QTextDocument* iDocument, const QRectF& iRect) {
  if (const int shown = iDocument->property(kShownPage).toInt(); shown > 0) return shown;
  // With pages 800 high, a centre at 1700 lies on page 3. A document without a page height is one
  // endless page.
  const qreal height = iDocument->pageSize().height();
  if (height <= 0) return 1;
  return int(iRect.center().y() / height) + 1;
}

QFont FieldFont(QTextDocument* iDocument, const QTextFormat& iFormat) {
  // What the format leaves unset in its font comes from the document's default font.
  return iFormat.toCharFormat().font().resolve(iDocument->defaultFont());
}

class TFieldObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
public:
  using QObject::QObject;

  QSizeF intrinsicSize(QTextDocument* iDocument, int, const QTextFormat& iFormat) override {
    QFontMetricsF metrics(FieldFont(iDocument, iFormat), iDocument->documentLayout()->paintDevice());
    // An object stands on the baseline: its height is the font's ascent, and the result's
    // descenders reach into the line's descent like any other text's.
    return {metrics.horizontalAdvance(SizingText(iDocument, iFormat)), metrics.ascent()};
  }

  void drawObject(QPainter* iPainter, const QRectF& iRect, QTextDocument* iDocument, int,
                  const QTextFormat& iFormat) override {
    // A DOCVARIABLE or unknown field paints its stored result. For page fields that result is
    // ignored, since one header document may be painted for many pages.
    const QTextCharFormat format = iFormat.toCharFormat();
    const QFont font = FieldFont(iDocument, iFormat);
    QString text = format.stringProperty(fpResult);
    const auto kind = FieldKindOf(format.stringProperty(fpCode));
    if (FieldCodesShown(iDocument))
      text = CodeText(format);
    else if (kind == fkPage)
      text = QString::number(PageOf(iDocument, iRect));
    else if (kind == fkNumPages)
      text = QString::number(PageCountOf(iDocument));
    // The painter is shared with the text drawn after this field, so font and pen must be put
    // back.
    iPainter->save();
    iPainter->setFont(font);
    if (format.foreground().style() != Qt::NoBrush) iPainter->setPen(format.foreground().color());
    if (format.background().style() != Qt::NoBrush) iPainter->fillRect(iRect, format.background());
    // Laid out for the document's own device, as its other text is, so that a painter scaled
    // onto a printer draws it in the same size.
    QTextLayout layout(text, font, iDocument->documentLayout()->paintDevice());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    // The line was given no width, so ending the layout fills it with the whole text, unwrapped.
    layout.endLayout();
    // The rectangle's bottom is the baseline, while drawing starts at the line's top: bottom 100
    // and ascent 12 give 88.
    if (line.isValid()) layout.draw(iPainter, QPointF(iRect.left(), iRect.bottom() - line.ascent()));
    iPainter->restore();
  }

private:
  // Page numbers are sized for the widest number the document shows, so that painting them
  // never needs another layout.
  static QString SizingText(QTextDocument* iDocument, const QTextFormat& iFormat) {
    // The choice follows the same order as in drawObject; a change to one needs the other, or text
    // and room differ.
    if (FieldCodesShown(iDocument)) return CodeText(iFormat);
    const auto kind = FieldKindOf(iFormat.stringProperty(fpCode));
    if (kind == fkPage || kind == fkNumPages) return QString(SizingDigits(iDocument), '0');
    return iFormat.stringProperty(fpResult);
  }
};

}  // namespace

void SetShownPage(QTextDocument* iDocument, int iPage, int iCount) {
  // Taken before the properties change. Going from no count to 40 keeps two digits and costs no
  // layout; going to 8 or 120 does. A page or count of 0 or less removes its property.
  const int before = SizingDigits(iDocument);
  iDocument->setProperty(kShownPage, iPage > 0 ? QVariant(iPage) : QVariant());
  iDocument->setProperty(kShownCount, iCount > 0 ? QVariant(iCount) : QVariant());
  // The page fields are as wide as the count's digits: another number of digits lays them out again.
  if (SizingDigits(iDocument) != before) iDocument->markContentsDirty(0, iDocument->characterCount());
}

void SetFieldCodesShown(QTextDocument* iDocument, bool iShown) {
  // Every field may change its width with this switch, so the whole document is laid out again,
  // but only on a real change.
  if (FieldCodesShown(iDocument) == iShown) return;
  iDocument->setProperty(kCodesShown, iShown ? QVariant(true) : QVariant());
  iDocument->markContentsDirty(0, iDocument->characterCount());
}

bool FieldCodesShown(const QTextDocument* iDocument) { return iDocument->property(kCodesShown).toBool(); }

void InstallFieldObjects(QTextDocument* iDocument) {
  QAbstractTextDocumentLayout* layout = iDocument->documentLayout();
  // Makes repeated calls harmless. Handlers belong to the layout, so a document given another
  // layout needs this call again.
  if (layout->handlerForObject(FieldObjectType)) return;
  // The layout does not own its handlers; the document as parent deletes this one.
  layout->registerHandler(FieldObjectType, new TFieldObject(iDocument));
}

void InsertField(QTextCursor& ioCursor, const QString& iCode, const QString& iResult) {
  InstallFieldObjects(ioCursor.document());
  // Calling InsertFieldObject directly leaves the layout alone; the field then has no size or
  // painting until InstallFieldObjects runs.
  InsertFieldObject(ioCursor, iCode, iResult);
}

void InsertFieldObject(QTextCursor& ioCursor, const QString& iCode, const QString& iResult) {
  // Starting from the cursor's format gives the field the font and colours of the text around it.
  QTextCharFormat format = ioCursor.charFormat();
  format.setObjectType(FieldObjectType);
  format.setProperty(fpCode, iCode);
  format.setProperty(fpResult, iResult);
  ioCursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

namespace {
template <typename F>
void ForEachField(const QTextDocument* iDocument, F&& iVisit) {
  // Visits fields in text order, those in table cells included. The visitor must not edit the
  // document, as the block and fragment iterators are still in use.
  for (QTextBlock block = iDocument->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (format.objectType() != FieldObjectType) continue;
      // Equal fields side by side share one fragment.
      for (int i = 0; i < fragment.length(); ++i) iVisit(fragment.position() + i, format);
    }
}
}  // namespace

std::vector<TFieldAt> FieldsOf(const QTextDocument* iDocument) {
  std::vector<TFieldAt> fields;
  ForEachField(iDocument, [&](int iPosition, const QTextCharFormat& iFormat) {
    fields.push_back({iPosition, iFormat.stringProperty(fpCode), iFormat.stringProperty(fpResult)});
  });
  return fields;
}

int UpdateFields(QTextDocument* iDocument, const TVariableText& iText) {
  // Changes are collected first and applied after the walk. Each replaces the format of one
  // character and no text, so the positions gathered stay right.
  std::vector<std::pair<int, QTextCharFormat>> changes;
  ForEachField(iDocument, [&](int iPosition, const QTextCharFormat& iFormat) {
    const QString code = iFormat.stringProperty(fpCode);
    if (FieldKindOf(code) != fkDocVariable) return;
    const QString text = iText(FieldVariable(code));
    // Fields already up to date are left out, of the returned number too.
    if (text == iFormat.stringProperty(fpResult)) return;
    // setCharFormat below replaces the whole format, so the copy must carry the code, object type
    // and font along.
    QTextCharFormat format = iFormat;
    format.setProperty(fpResult, text);
    changes.emplace_back(iPosition, format);
  });
  if (changes.empty()) return 0;
  QTextCursor cursor(iDocument);
  // One edit block makes all the changes a single undo step.
  cursor.beginEditBlock();
  for (const auto& [position, format] : changes) {
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
  }
  cursor.endEditBlock();
  return int(changes.size());
}

}  // namespace zelq::richtext

#include "RichFields.moc"
