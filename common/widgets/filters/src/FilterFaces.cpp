/*
 * Draws the buttons that stand for filters on a worksheet and opens the filter when one is
 * clicked. MakeFilterFace picks the studio's command link or the presenter's flat button, fills it
 * through RefreshFace and connects it, so that each Changed of the component refreshes the face
 * again. The setters of the faces store a value and ask for a repaint, and painting works from
 * these stored values alone, besides the widget's own state.
 */
#include "zelq/filters/FilterFaces.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QTimer>

#include "zelq/model/CellDrawing.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::filters {

using namespace zelq::model;

namespace {

// Pixels. The size hints and the painting both use kMargin and kPicture, so a change here keeps
// them in step.
constexpr int kMargin = 6;
constexpr int kPicture = 22;

// Whatever the component leaves open comes from iBase: an empty name keeps its family, and no size
// together with an iDefaultSize of 0 keeps its size. The four style flags are set either way, so a
// style taken away disappears.
QFont ComponentFont(const TComponent& iComponent, const QFont& iBase, int iDefaultSize) {
  QFont font = iBase;
  const QString name = iComponent.Value("Font.Name").toString();
  if (!name.isEmpty()) font.setFamily(name);
  const qlonglong size = iComponent.Value("Font.Size").toLongLong();
  // A size of 500 becomes 200, and 0 or less gives the default. The limit is applied before the
  // cast, so a huge number cannot wrap to a wrong int.
  const int points = size > 0 ? int(std::min<qlonglong>(size, 200)) : iDefaultSize;
  if (points > 0) font.setPointSize(points);
  const QStringList style = iComponent.Value("Font.Style").toStringList();
  font.setBold(style.contains("fsBold"));
  font.setItalic(style.contains("fsItalic"));
  font.setUnderline(style.contains("fsUnderline"));
  font.setStrikeOut(style.contains("fsStrikeOut"));
  return font;
}

// The lines of a text as they fit iWidth, wrapped at words, line breaks kept.
int WrappedHeight(const QFontMetrics& iMetrics, const QString& iText, int iWidth) {
  // The height of 100000 is only room to wrap in; the rectangle returned is as high as the text
  // needs.
  return iMetrics.boundingRect(QRect(0, 0, std::max(1, iWidth), 100000), Qt::TextWordWrap, iText).height();
}

}  // namespace

QStringList FittedLines(const QFont& iFont, const QString& iText, int iWidth, int iLines) {
  QStringList lines;
  const int width = std::max(1, iWidth);
  // QTextLayout does not break at "\n", so each paragraph gets a layout of its own.
  for (const QString& paragraph : iText.split('\n')) {
    QTextLayout layout(paragraph, iFont);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width must be set before the line's start and length are read; it decides where this
      // line ends and the next one begins.
      line.setLineWidth(width);
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  if (iLines < 1 || lines.size() <= iLines) return lines;
  // The last line that shows takes the rest, cut with an ellipsis rather than half a line.
  const QString rest = lines.mid(iLines - 1).join(' ').simplified();
  lines = lines.mid(0, iLines - 1);
  lines << QFontMetrics(iFont).elidedText(rest, Qt::ElideRight, width);
  return lines;
}

// ---- the studio's command link ----

TCommandLinkFace::TCommandLinkFace(QWidget* iParent) : QAbstractButton(iParent) {
  // With WA_Hover Qt repaints when the mouse enters or leaves, which the shading by underMouse in
  // paintEvent needs.
  setAttribute(Qt::WA_Hover);
  setMinimumHeight(kPicture + 2 * kMargin);
}

void TCommandLinkFace::SetTexts(const QString& iCaption, const QString& iDescription) {
  // Unchanged texts cause no new layout and no repaint, so RefreshFace may call this on every
  // change.
  if (iCaption == text() && iDescription == FDescription) return;
  setText(iCaption);
  FDescription = iDescription;
  // The size hint depends on the description's wrapped height, so the layout must ask for it
  // again.
  updateGeometry();
  update();
}

void TCommandLinkFace::SetImage(int iImage) {
  if (iImage == FImage) return;
  FImage = iImage;
  update();
}

void TCommandLinkFace::SetBorder(bool iBorder) {
  if (iBorder == FBorder) return;
  FBorder = iBorder;
  update();
}

void TCommandLinkFace::SetFaceColor(std::uint32_t iColor) {
  if (iColor == FColor) return;
  FColor = iColor;
  update();
}

QSize TCommandLinkFace::sizeHint() const {
  QFont bold = font();
  bold.setBold(true);
  // The three margins stand left of the picture, between picture and text, and right of the text:
  // 220 - 18 - 22 leaves 180 pixels for the text.
  const int width = 220, textWidth = width - 3 * kMargin - kPicture;
  const int height = QFontMetrics(bold).height() + WrappedHeight(fontMetrics(), FDescription, textWidth) + 3 * kMargin;
  // A short text still leaves room for the picture and its margins, 22 + 12 = 34 pixels.
  return {width, std::max(height, kPicture + 2 * kMargin)};
}

void TCommandLinkFace::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor face = StudioColor(FColor, palette().button().color());
  if (FBorder) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    // 0x20000000 stands for no colour of its own: the bevel then keeps the palette's button
    // colour, and the flat face takes the window's.
    if (FColor != 0x20000000) option.palette.setColor(QPalette::Button, face);
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
  } else {
    // Flat: the colour alone, a little darker under the mouse.
    p.fillRect(rect(), FColor == 0x20000000 ? palette().window().color() : face);
    // Black with an alpha of 18 of 255 under the mouse and 40 while pressed, laid over the face
    // before picture and text so that these are not darkened.
    if (underMouse() || isDown()) p.fillRect(rect(), QColor(0, 0, 0, isDown() ? 40 : 18));
  }
  const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
  widgets::Picture(widgets::plStudioMenus, FImage)
      .paint(&p, QRect(inner.left(), inner.top(), kPicture, kPicture), Qt::AlignCenter,
             isEnabled() ? QIcon::Normal : QIcon::Disabled);
  const QRect texts = inner.adjusted(kPicture + kMargin, 0, 0, 0);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  const QFontMetrics boldMetrics(bold);
  p.drawText(QRect(texts.left(), texts.top(), texts.width(), boldMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
             boldMetrics.elidedText(text(), Qt::ElideRight, texts.width()));
  p.setFont(font());
  const QRect area = texts.adjusted(0, boldMetrics.height() + kMargin / 2, 0, 0);
  const QFontMetrics metrics(font());
  // The last line needs no leading below it, so one leading is added before dividing: 46 pixels
  // with a leading of 2 and a spacing of 16 hold (46 + 2) / 16 = 3 lines, where 46 / 16 would give
  // 2. At least one line is asked for, however low the face is.
  const QStringList lines = FittedLines(font(), FDescription, area.width(),
                                        std::max(1, (area.height() + metrics.leading()) / metrics.lineSpacing()));
  for (int i = 0; i < lines.size(); ++i)
    p.drawText(QRect(area.left(), area.top() + i * metrics.lineSpacing(), area.width(), metrics.height()),
               Qt::AlignLeft | Qt::AlignTop, lines[i]);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
}

// ---- the presenter's push button ----

TFlatFace::TFlatFace(QWidget* iParent) : QPushButton(iParent) {}

void TFlatFace::SetFaceColor(std::uint32_t iArgb) {
  if (iArgb == FColor) return;
  FColor = iArgb;
  update();
}

QSize TFlatFace::sizeHint() const {
  const int width = 200;
  // The text wraps at 200 - 12 = 188 pixels, the same inset that paintEvent leaves around it.
  return {width, WrappedHeight(fontMetrics(), text(), width - 2 * kMargin) + 2 * kMargin};
}

void TFlatFace::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // For 0xFF000000 the style draws its own bevel, without text or icon; the text is drawn below
  // for both cases, wrapped from the top left. Other values give a plain filled face with a thin
  // border.
  if (FColor == 0xFF000000) {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
  } else {
    p.fillRect(rect(), PresenterColor(FColor, palette().button().color()));
    if (isDown()) p.fillRect(rect(), QColor(0, 0, 0, 40));
    p.setPen(QColor::fromRgba(0xA0909090));
    // One pixel less at the right and bottom keeps the border inside the widget, where it would
    // otherwise be clipped.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             text());
}

// ---- the views ----

void RefreshFace(QAbstractButton& iFace, const TFilterComponent& iFilter) {
  if (auto* link = qobject_cast<TCommandLinkFace*>(&iFace)) {
    link->setFont(ComponentFont(iFilter, link->font(), 11));
    link->SetTexts(iFilter.Value("Caption").toString(), iFilter.ButtonText());
    // The picture tells whether the filter holds any lines, 185 for none and 186 for some.
    link->SetImage(iFilter.Lines().isEmpty() ? 185 : 186);
    link->SetBorder(iFilter.Value("Border").toBool());
    link->SetFaceColor(std::uint32_t(iFilter.Value("Color").toLongLong()));
  } else if (auto* flat = qobject_cast<TFlatFace*>(&iFace)) {
    // A default size of 0 keeps the button's own font size, where the command link falls back to
    // 11 points.
    flat->setFont(ComponentFont(iFilter, flat->font(), 0));
    flat->setText(iFilter.ButtonText());
    // The cast keeps the low 32 bits, so a colour stored as a negative number still matches:
    // -16777216 becomes 0xFF000000.
    flat->SetFaceColor(std::uint32_t(iFilter.Value("Color").toLongLong()));
  }
}

QWidget* MakeFilterView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* filter = qobject_cast<TFilterComponent*>(&iComponent);
  // A component that is no filter gets an empty widget, so the caller has a view in any case.
  if (!filter) return new QWidget(iParent);
  return MakeFilterFace(*filter, iParent);
}

QAbstractButton* MakeFilterFace(TFilterComponent& iFilter, QWidget* iParent) {
  TFilterComponent* filter = &iFilter;
  QAbstractButton* face;
  if (filter->IsStudio()) {
    auto* link = new TCommandLinkFace(iParent);
    link->FFilter = filter;
    face = link;
  } else {
    auto* flat = new TFlatFace(iParent);
    flat->FFilter = filter;
    face = flat;
  }
  widgets::ApplyCommon(face, iFilter);
  // A face that fills its cell takes all of it.
  if (iFilter.Value("Align").toString() == "alClient")
    face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Changed reports only later changes, so the first texts and colours are set here.
  RefreshFace(*face, *filter);
  // The connection ends when either the filter or the face is destroyed, so the plain pointers in
  // the lambda are valid whenever it runs.
  QObject::connect(filter, &TComponent::Changed, face, [face, filter] { RefreshFace(*face, *filter); });
  QObject::connect(face, &QAbstractButton::clicked, face, [face, filter] {
    // On the next turn: the dialog's changes may rebuild the worksheet's views.
    QTimer::singleShot(0, face, [f = QPointer<TFilterComponent>(filter), w = QPointer<QWidget>(face)] {
      // The filter may be gone by the next turn; its QPointer is null then and nothing opens. If
      // the face is gone, the timer does not fire at all, as the face is its context.
      if (f) f->Open(w);
    });
  });
  return face;
}

}  // namespace zelq::filters
