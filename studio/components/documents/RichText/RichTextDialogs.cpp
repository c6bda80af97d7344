/*
 * Builds the dialogs of the format text editor (font, paragraph, page setup, symbol, bookmarks,
 * table, cells, styles) and does the document work behind bookmarks and table cells. Except for
 * the bookmark form, which edits the document of its view at once, the forms touch no document:
 * they hold settings in their controls, which are read back after the dialog closes. Combo box
 * indexes, radio buttons and list rows serve as the values themselves, so the order of their
 * entries must match the code that reads them. Paper is kept in twips and shown in centimetres;
 * the paragraph and table measures are shown in points.
 */
#include "RichText/RichTextDialogs.h"

#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>

#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// An inch is 1440 twips and 2.54 cm, so a centimetre is about 566.93 twips; 11906 twips come out
// as 21.00 cm.
constexpr double kTwipsPerCm = 1440.0 / 2.54;

// Two decimals are the precision of the value as well as of the display, since QDoubleSpinBox
// rounds whatever is set. A paper width of 11906 twips is 21.0009 cm and is held as 21.00, so the
// way back to twips has to round too.
QDoubleSpinBox* Spin(const QString& iName, double iMinimum, double iMaximum, double iStep, const QString& iSuffix) {
  auto* s = widgets::Named(new QDoubleSpinBox, iName);
  s->setRange(iMinimum, iMaximum);
  s->setSingleStep(iStep);
  s->setDecimals(2);
  s->setSuffix(iSuffix);
  return s;
}

// The captions are translated, so callers work with the index and never with the text. The first
// caption becomes the current one as soon as it is added.
QComboBox* Choices(const QString& iName, const QStringList& iCaptions) {
  auto* c = widgets::Named(new QComboBox, iName);
  for (const QString& caption : iCaptions) c->addItem(LnStr(caption));
  return c;
}

// An invalid colour stands for "none" and gives a transparent square instead of a black one.
QIcon Swatch(const QColor& iColor) {
  QPixmap p(16, 16);
  p.fill(iColor.isValid() ? iColor : QColor(Qt::transparent));
  return QIcon(p);
}

}  // namespace

QPushButton* RichEditButton(const QString& iName, const QString& iCaption) {
  return widgets::Named(new QPushButton(LnStr(iCaption)), iName);
}

// Connects Cancel only: each form connects OK itself, since some check their input first. oOK and
// oCancel are set here, so a form must call this before it connects ButtonOK. ioLayout must
// already be the dialog's layout, which makes the dialog the parent of both buttons.
void AddRichEditOkCancel(QDialog& iDialog, QVBoxLayout& ioLayout, QPushButton*& oOK, QPushButton*& oCancel) {
  oOK = RichEditButton("ButtonOK", "OK");
  oCancel = RichEditButton("ButtonCancel", "Cancel");
  oOK->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(oOK);
  row->addWidget(oCancel);
  ioLayout.addLayout(row);
  QObject::connect(oCancel, &QPushButton::clicked, &iDialog, &QDialog::reject);
}

// ---- Font ----

TRichEditFontForm::TRichEditFontForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("RichEditFontForm");
  setWindowTitle(LnStr("Font"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditFontName = widgets::Named(new QFontComboBox, "EditFontName");
  EditFontSize = widgets::Named(new QComboBox, "EditFontSize");
  EditFontSize->setEditable(true);
  // Suggestions only: the box is editable, and Format() holds whatever is typed to its own range.
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    EditFontSize->addItem(QString::number(size));
  form->addRow(LnStr("Font"), EditFontName);
  form->addRow(LnStr("Size"), EditFontSize);
  auto* styles = widgets::Named(new QGroupBox(LnStr("Style")), "GroupStyle");
  auto* styleLayout = new QHBoxLayout(styles);
  CheckBold = widgets::Named(new QCheckBox(LnStr("Bold")), "CheckBold");
  CheckItalic = widgets::Named(new QCheckBox(LnStr("Italic")), "CheckItalic");
  CheckUnderline = widgets::Named(new QCheckBox(LnStr("Underline")), "CheckUnderline");
  CheckStrikeout = widgets::Named(new QCheckBox(LnStr("Strikeout")), "CheckStrikeout");
  for (QCheckBox* c : {CheckBold, CheckItalic, CheckUnderline, CheckStrikeout}) styleLayout->addWidget(c);
  form->addRow(styles);
  EditScript = Choices("EditScript", {"Normal", "Subscript", "Superscript"});
  form->addRow(LnStr("Position"), EditScript);
  ButtonFontColor = RichEditButton("ButtonFontColor", "Font Color");
  ButtonBackColor = RichEditButton("ButtonBackColor", "Back Color");
  auto* colors = new QHBoxLayout;
  colors->addWidget(ButtonFontColor);
  colors->addWidget(ButtonBackColor);
  colors->addStretch(1);
  form->addRow(LnStr("Color"), colors);
  layout->addLayout(form);
  LabelPreview = widgets::Named(new QLabel(QStringLiteral("AaBbYyZz 123")), "LabelPreview");
  LabelPreview->setAlignment(Qt::AlignCenter);
  LabelPreview->setMinimumHeight(64);
  LabelPreview->setFrameShape(QFrame::StyledPanel);
  LabelPreview->setAutoFillBackground(true);
  layout->addWidget(LabelPreview);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TRichEditFontForm::DoOK);
  // An invalid colour from the picker leaves the present one as it is.
  connect(ButtonFontColor, &QPushButton::clicked, this, [this] {
    if (const QColor c = inspector::PickColor(FFontColor, this); c.isValid()) SetFontColor(c);
  });
  connect(ButtonBackColor, &QPushButton::clicked, this, [this] {
    // With no back colour set the picker starts at white, the colour the preview shows for "none".
    if (const QColor c = inspector::PickColor(FBackColor.isValid() ? FBackColor : QColor(Qt::white), this); c.isValid())
      SetBackColor(c);
  });
  // Every control that changes the look leads to ShowPreview; the two colours get there through
  // SetFontColor and SetBackColor. LoadFormat therefore needs no preview call of its own.
  connect(EditFontName, &QFontComboBox::currentFontChanged, this, &TRichEditFontForm::ShowPreview);
  connect(EditFontSize, &QComboBox::currentTextChanged, this, &TRichEditFontForm::ShowPreview);
  connect(EditScript, &QComboBox::currentIndexChanged, this, &TRichEditFontForm::ShowPreview);
  for (QCheckBox* c : {CheckBold, CheckItalic, CheckUnderline, CheckStrikeout})
    connect(c, &QCheckBox::toggled, this, &TRichEditFontForm::ShowPreview);
  setMinimumWidth(420);
}

// Fills the controls from a character format; what the format leaves open comes from iDefault
// (family and size) or is taken as plain. It ends with the colours, whose setters also draw the
// preview from the finished state.
void TRichEditFontForm::LoadFormat(const QTextCharFormat& iFormat, const QFont& iDefault) {
  const QStringList families = iFormat.fontFamilies().toStringList();
  EditFontName->setCurrentFont(QFont(families.isEmpty() ? iDefault.family() : families.first()));
  // A format that sets no size reports 0, and the default font's size stands in for it.
  const qreal size = iFormat.fontPointSize() > 0 ? iFormat.fontPointSize() : iDefault.pointSizeF();
  // The form works in whole points: a size of 10.5 is shown as 11, and Format() reads the box back
  // as an integer.
  EditFontSize->setCurrentText(QString::number(qRound(size)));
  // A check box has two states only: weights from Bold (700) up count as bold, a DemiBold of 600
  // does not. Format() then writes exactly Bold or Normal.
  CheckBold->setChecked(iFormat.fontWeight() >= QFont::Bold);
  CheckItalic->setChecked(iFormat.fontItalic());
  CheckUnderline->setChecked(iFormat.fontUnderline());
  CheckStrikeout->setChecked(iFormat.fontStrikeOut());
  EditScript->setCurrentIndex(iFormat.verticalAlignment() == QTextCharFormat::AlignSubScript     ? 1
                              : iFormat.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 2
                                                                                                 : 0);
  // The property is asked for first because a format without a brush still returns one, whose
  // colour says nothing. No foreground is taken as black; no background stays an invalid colour,
  // which means "none".
  SetFontColor(iFormat.hasProperty(QTextFormat::ForegroundBrush) ? iFormat.foreground().color() : QColor(Qt::black));
  SetBackColor(iFormat.hasProperty(QTextFormat::BackgroundBrush) ? iFormat.background().color() : QColor());
}

// Gives a format that states family, size, the four styles and the position in any case, and the
// colours only when they are valid. The unchecked styles are written as well, so merging the
// result over bold text takes the bold away.
QTextCharFormat TRichEditFontForm::Format() const {
  QTextCharFormat f;
  f.setFontFamilies({EditFontName->currentFont().family()});
  bool ok = false;
  const int size = EditFontSize->currentText().trimmed().toInt(&ok);
  // The size box's rule: 11 for no number, held to 1 ... 256.
  f.setFontPointSize(ok ? qBound(1, size, 256) : 11);
  f.setFontWeight(CheckBold->isChecked() ? QFont::Bold : QFont::Normal);
  f.setFontItalic(CheckItalic->isChecked());
  f.setFontUnderline(CheckUnderline->isChecked());
  f.setFontStrikeOut(CheckStrikeout->isChecked());
  f.setVerticalAlignment(EditScript->currentIndex() == 1   ? QTextCharFormat::AlignSubScript
                         : EditScript->currentIndex() == 2 ? QTextCharFormat::AlignSuperScript
                                                           : QTextCharFormat::AlignNormal);
  // An invalid colour leaves its property out altogether, so a merge of this format keeps the
  // brush the text already has.
  if (FFontColor.isValid()) f.setForeground(FFontColor);
  if (FBackColor.isValid()) f.setBackground(FBackColor);
  return f;
}

void TRichEditFontForm::SetFontColor(const QColor& iColor) {
  FFontColor = iColor;
  ButtonFontColor->setIcon(Swatch(iColor));
  ShowPreview();
}

void TRichEditFontForm::SetBackColor(const QColor& iColor) {
  FBackColor = iColor;
  ButtonBackColor->setIcon(Swatch(iColor));
  ShowPreview();
}

void TRichEditFontForm::ShowPreview() {
  const QTextCharFormat f = Format();
  QFont font = EditFontName->currentFont();
  // The size is taken from Format(), so the preview follows the same limits as the result; it is
  // capped at 36 points to keep the sample within the dialog. A size of 72 is previewed at 36 but
  // still returned as 72.
  font.setPointSizeF(std::min(f.fontPointSize(), 36.0));
  font.setBold(CheckBold->isChecked());
  font.setItalic(CheckItalic->isChecked());
  font.setUnderline(CheckUnderline->isChecked());
  font.setStrikeOut(CheckStrikeout->isChecked());
  LabelPreview->setFont(font);
  QPalette p = LabelPreview->palette();
  p.setColor(QPalette::WindowText, FFontColor.isValid() ? FFontColor : QColor(Qt::black));
  // The label paints its own background (setAutoFillBackground in the constructor), which is what
  // makes the Window colour visible here.
  p.setColor(QPalette::Window, FBackColor.isValid() ? FBackColor : QColor(Qt::white));
  LabelPreview->setPalette(p);
}

void TRichEditFontForm::DoOK() { accept(); }

// ---- Paragraph ----

TRichEditParagraphForm::TRichEditParagraphForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("RichEditParagraphForm");
  setWindowTitle(LnStr("Paragraph"));
  auto* layout = new QVBoxLayout(this);
  auto* general = widgets::Named(new QGroupBox(LnStr("General")), "GroupGeneral");
  auto* generalForm = new QFormLayout(general);
  EditAlignment = Choices("EditAlignment", {"Left", "Center", "Right", "Justify"});
  EditOutlineLevel = widgets::Named(new QComboBox, "EditOutlineLevel");
  EditOutlineLevel->addItem(LnStr("Body Text"));
  // The index is the heading level itself: 0 is body text, 1 to 9 are the levels. LoadFormat and
  // Apply pass it on without a table.
  for (int i = 1; i <= 9; ++i) EditOutlineLevel->addItem(LnStr("Level %1").arg(i));
  generalForm->addRow(LnStr("Alignment"), EditAlignment);
  generalForm->addRow(LnStr("Outline Level"), EditOutlineLevel);
  layout->addWidget(general);
  const QString pt = QStringLiteral(" pt");
  auto* indent = widgets::Named(new QGroupBox(LnStr("Indentation")), "GroupIndentation");
  auto* indentForm = new QFormLayout(indent);
  EditIndentLeft = Spin("EditIndentLeft", 0, 1000, 6, pt);
  EditIndentRight = Spin("EditIndentRight", 0, 1000, 6, pt);
  EditIndentFirst = Spin("EditIndentFirst", -1000, 1000, 6, pt);
  indentForm->addRow(LnStr("Left"), EditIndentLeft);
  indentForm->addRow(LnStr("Right"), EditIndentRight);
  indentForm->addRow(LnStr("First Line"), EditIndentFirst);
  layout->addWidget(indent);
  auto* spacing = widgets::Named(new QGroupBox(LnStr("Spacing")), "GroupSpacing");
  auto* spacingForm = new QFormLayout(spacing);
  EditSpacingBefore = Spin("EditSpacingBefore", 0, 1000, 6, pt);
  EditSpacingAfter = Spin("EditSpacingAfter", 0, 1000, 6, pt);
  // These positions are fixed by the switch in Apply and the choice in LoadFormat: 0 to 2 are set
  // factors, 3 takes a factor from "At", 4 and 5 take points from it.
  EditLineSpacing = Choices("EditLineSpacing", {"Single", "1.5 Lines", "Double", "Multiple", "At Least", "Exactly"});
  EditLineSpacingAt = Spin("EditLineSpacingAt", 0, 1000, 0.5, QString());
  spacingForm->addRow(LnStr("Before"), EditSpacingBefore);
  spacingForm->addRow(LnStr("After"), EditSpacingAfter);
  spacingForm->addRow(LnStr("Line Spacing"), EditLineSpacing);
  spacingForm->addRow(LnStr("At"), EditLineSpacingAt);
  layout->addWidget(spacing);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TRichEditParagraphForm::DoOK);
  // "At" means a factor for Multiple, points for At Least and Exactly, nothing for the rest.
  connect(EditLineSpacing, &QComboBox::currentIndexChanged, this, [this](int iIndex) {
    EditLineSpacingAt->setEnabled(iIndex >= 3);
    EditLineSpacingAt->setSuffix(iIndex >= 4 ? QStringLiteral(" pt") : QString());
  });
  // The first entry became current before the handler was connected, so the state that fits
  // "Single" is set by hand.
  EditLineSpacingAt->setEnabled(false);
  setMinimumWidth(360);
}

// Reads a block format into the controls; Apply is its reverse. A line height type that is none of
// the three handled below shows as "Single" with a factor of 1.
void TRichEditParagraphForm::LoadFormat(const QTextBlockFormat& iFormat) {
  const Qt::Alignment a = iFormat.alignment() & Qt::AlignHorizontal_Mask;
  // Only the horizontal part counts; a format with no alignment set, or with left, gives index 0.
  EditAlignment->setCurrentIndex(a & Qt::AlignHCenter ? 1 : a & Qt::AlignRight ? 2 : a & Qt::AlignJustify ? 3 : 0);
  EditOutlineLevel->setCurrentIndex(qBound(0, iFormat.headingLevel(), 9));
  // A list's indent steps are turned into the same measure as the margin, 40 * 0.75 = 30 for each
  // step: a margin of 12 with an indent of 2 shows as 72. Apply writes that sum as the margin and
  // sets the indent to 0, so loading the result again gives 72 and not more.
  EditIndentLeft->setValue(iFormat.leftMargin() + iFormat.indent() * 40.0 * 0.75);
  EditIndentRight->setValue(iFormat.rightMargin());
  EditIndentFirst->setValue(iFormat.textIndent());
  EditSpacingBefore->setValue(iFormat.topMargin());
  EditSpacingAfter->setValue(iFormat.bottomMargin());
  const int type = iFormat.lineHeightType();
  const qreal height = iFormat.lineHeight();
  int index = 0;
  double at = 1;
  if (type == QTextBlockFormat::ProportionalHeight) {
    // Proportional heights are percentages. 100, 150 and 200 have entries of their own; any other
    // is "Multiple", so 115 gives index 3 with 1.15 in "At".
    index = qFuzzyCompare(height, 100) ? 0 : qFuzzyCompare(height, 150) ? 1 : qFuzzyCompare(height, 200) ? 2 : 3;
    at = height / 100.0;
  } else if (type == QTextBlockFormat::MinimumHeight) {
    index = 4;
    at = height;
  } else if (type == QTextBlockFormat::FixedHeight) {
    index = 5;
    at = height;
  }
  EditLineSpacing->setCurrentIndex(index);
  EditLineSpacingAt->setValue(at);
  // setCurrentIndex emits nothing when the index stays the same, so the box's state is set here
  // too instead of relying on the handler.
  EditLineSpacingAt->setEnabled(index >= 3);
}

// Changes the given format in place, so properties the form does not show keep their values.
void TRichEditParagraphForm::Apply(QTextBlockFormat& ioFormat) const {
  static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
  ioFormat.setAlignment(aligns[qBound(0, EditAlignment->currentIndex(), 3)]);
  ioFormat.setHeadingLevel(EditOutlineLevel->currentIndex());
  // The left indent is one measure here: the list's indent steps are folded into it.
  ioFormat.setIndent(0);
  ioFormat.setLeftMargin(EditIndentLeft->value());
  ioFormat.setRightMargin(EditIndentRight->value());
  ioFormat.setTextIndent(EditIndentFirst->value());
  ioFormat.setTopMargin(EditSpacingBefore->value());
  ioFormat.setBottomMargin(EditSpacingAfter->value());
  const double at = EditLineSpacingAt->value();
  switch (EditLineSpacing->currentIndex()) {
    case 1: ioFormat.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
    case 2: ioFormat.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
    // "At" holds a factor and Qt wants a percentage: 1.15 becomes 115. The box allows 0, which
    // would fold the lines into each other, so the factor is held to at least 0.5, and the point
    // heights below to at least 1.
    case 3: ioFormat.setLineHeight(qMax(0.5, at) * 100, QTextBlockFormat::ProportionalHeight); break;
    case 4: ioFormat.setLineHeight(qMax(1.0, at), QTextBlockFormat::MinimumHeight); break;
    case 5: ioFormat.setLineHeight(qMax(1.0, at), QTextBlockFormat::FixedHeight); break;
    // "Single" is written as 100 percent, which LoadFormat reads back as index 0.
    default: ioFormat.setLineHeight(100, QTextBlockFormat::ProportionalHeight); break;
  }
}

void TRichEditParagraphForm::DoOK() { accept(); }

// ---- Page Setup ----

const std::vector<TPaperSize>& RichEditPaperSizes() {
  // Width and height in twips, upright, shorter side first; the landscape cases swap them and the
  // size lookup relies on that order. The combo box is filled in this same order with "Custom"
  // after the last, so an index below the vector's size is an index into it.
  static const std::vector<TPaperSize> sizes{
      {"A4", 11906, 16838}, {"A5", 8391, 11906}, {"Letter", 12240, 15840}, {"Legal", 12240, 20160}};
  return sizes;
}

TRichEditPageSetupForm::TRichEditPageSetupForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("RichEditPageSetupForm");
  setWindowTitle(LnStr("Page Setup"));
  auto* layout = new QVBoxLayout(this);
  const QString cm = QStringLiteral(" cm");
  auto* paper = widgets::Named(new QGroupBox(LnStr("Paper")), "GroupPaper");
  auto* paperForm = new QFormLayout(paper);
  EditPaperSize = widgets::Named(new QComboBox, "EditPaperSize");
  for (const TPaperSize& s : RichEditPaperSizes()) EditPaperSize->addItem(QString::fromLatin1(s.Name));
  EditPaperSize->addItem(LnStr("Custom"));
  EditPaperWidth = Spin("EditPaperWidth", 2, 300, 0.1, cm);
  EditPaperHeight = Spin("EditPaperHeight", 2, 300, 0.1, cm);
  paperForm->addRow(LnStr("Paper Size"), EditPaperSize);
  paperForm->addRow(LnStr("Width"), EditPaperWidth);
  paperForm->addRow(LnStr("Height"), EditPaperHeight);
  layout->addWidget(paper);
  auto* orientation = widgets::Named(new QGroupBox(LnStr("Orientation")), "GroupOrientation");
  auto* orientationLayout = new QHBoxLayout(orientation);
  RadioPortrait = widgets::Named(new QRadioButton(LnStr("Portrait")), "RadioPortrait");
  RadioLandscape = widgets::Named(new QRadioButton(LnStr("Landscape")), "RadioLandscape");
  orientationLayout->addWidget(RadioPortrait);
  orientationLayout->addWidget(RadioLandscape);
  layout->addWidget(orientation);
  auto* margins = widgets::Named(new QGroupBox(LnStr("Margins")), "GroupMargins");
  auto* marginsForm = new QFormLayout(margins);
  EditMarginTop = Spin("EditMarginTop", 0, 100, 0.1, cm);
  EditMarginBottom = Spin("EditMarginBottom", 0, 100, 0.1, cm);
  EditMarginLeft = Spin("EditMarginLeft", 0, 100, 0.1, cm);
  EditMarginRight = Spin("EditMarginRight", 0, 100, 0.1, cm);
  marginsForm->addRow(LnStr("Top"), EditMarginTop);
  marginsForm->addRow(LnStr("Bottom"), EditMarginBottom);
  marginsForm->addRow(LnStr("Left"), EditMarginLeft);
  marginsForm->addRow(LnStr("Right"), EditMarginRight);
  layout->addWidget(margins);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TRichEditPageSetupForm::DoOK);
  // A named size fills the measures; a measure typed makes the size "Custom" unless it is one.
  connect(EditPaperSize, &QComboBox::activated, this, [this](int iIndex) {
    // "Custom" is the entry past the named sizes and leaves the measures as they are.
    if (iIndex >= int(RichEditPaperSizes().size())) return;
    const TPaperSize& s = RichEditPaperSizes()[std::size_t(iIndex)];
    // While FUpdate is set, measured() does nothing. Without it the first setValue would compare
    // the new width with the old height and move the size to "Custom" half way through.
    FUpdate = true;
    const bool landscape = RadioLandscape->isChecked();
    EditPaperWidth->setValue((landscape ? s.Height : s.Width) / kTwipsPerCm);
    EditPaperHeight->setValue((landscape ? s.Width : s.Height) / kTwipsPerCm);
    FUpdate = false;
  });
  // Finds the named size for the measures, whichever way the paper lies, by comparing the short
  // and the long side. The tolerance of under 20 twips takes up the rounding to 0.01 cm: with a
  // height of 29.70 cm, a width of 21.03 cm (11923 twips) is still A4, while 21.04 cm (11928) is
  // "Custom".
  auto measured = [this] {
    if (FUpdate) return;
    richtext::TPaper p = Paper();
    const int shortSide = std::min(p.Width, p.Height), longSide = std::max(p.Width, p.Height);
    int index = int(RichEditPaperSizes().size());
    for (std::size_t i = 0; i < RichEditPaperSizes().size(); ++i)
      if (std::abs(RichEditPaperSizes()[i].Width - shortSide) < 20 &&
          std::abs(RichEditPaperSizes()[i].Height - longSide) < 20)
        index = int(i);
    // This does not start the size handler above: activated comes from the user's choice only, not
    // from setCurrentIndex. The measures just typed are thus not overwritten by the exact ones of
    // the size.
    EditPaperSize->setCurrentIndex(index);
  };
  connect(EditPaperWidth, &QDoubleSpinBox::valueChanged, this, measured);
  connect(EditPaperHeight, &QDoubleSpinBox::valueChanged, this, measured);
  // Turning the paper swaps its sides.
  connect(RadioLandscape, &QRadioButton::toggled, this, [this](bool iOn) {
    const double w = EditPaperWidth->value(), h = EditPaperHeight->value();
    // Swaps only when the sides do not fit the orientation yet: 21.00 x 29.70 turned to landscape
    // becomes 29.70 x 21.00, while a square sheet or one that already lies right is left alone.
    // The size needs no new lookup, since measured() ignores which side is which.
    if ((iOn && w < h) || (!iOn && w > h)) {
      FUpdate = true;
      EditPaperWidth->setValue(h);
      EditPaperHeight->setValue(w);
      FUpdate = false;
    }
  });
  setMinimumWidth(340);
}

// Shows a paper in the form. The orientation is set before the measures on purpose: its handler
// may swap the two boxes, and at this point it can only swap old values that are overwritten next.
void TRichEditPageSetupForm::LoadPaper(const richtext::TPaper& iPaper) {
  FUpdate = true;
  // A sheet wider than high counts as landscape even when its flag is not set.
  const bool landscape = iPaper.Landscape || iPaper.Width > iPaper.Height;
  (landscape ? RadioLandscape : RadioPortrait)->setChecked(true);
  EditPaperWidth->setValue(iPaper.Width / kTwipsPerCm);
  EditPaperHeight->setValue(iPaper.Height / kTwipsPerCm);
  EditMarginTop->setValue(iPaper.MarginTop / kTwipsPerCm);
  EditMarginBottom->setValue(iPaper.MarginBottom / kTwipsPerCm);
  EditMarginLeft->setValue(iPaper.MarginLeft / kTwipsPerCm);
  EditMarginRight->setValue(iPaper.MarginRight / kTwipsPerCm);
  FUpdate = false;
  // The handler was held off while the values were loaded, so it is started once by hand to pick
  // the size's name. The signal is emitted directly because setValue with an unchanged value would
  // emit none.
  emit EditPaperWidth->valueChanged(EditPaperWidth->value());
}

richtext::TPaper TRichEditPageSetupForm::Paper() const {
  richtext::TPaper p;
  // Rounded, not cut off: 21.00 cm is 11905.51 twips and must come back as 11906, the width of A4.
  auto twips = [](const QDoubleSpinBox* iSpin) { return int(std::lround(iSpin->value() * kTwipsPerCm)); };
  p.Width = twips(EditPaperWidth);
  p.Height = twips(EditPaperHeight);
  p.MarginTop = twips(EditMarginTop);
  p.MarginBottom = twips(EditMarginBottom);
  p.MarginLeft = twips(EditMarginLeft);
  p.MarginRight = twips(EditMarginRight);
  p.Landscape = RadioLandscape->isChecked();
  return p;
}

void TRichEditPageSetupForm::DoOK() {
  // Checks the twips that Paper() returns, not the centimetres shown. 567 twips are 1 cm: on A4
  // the left and right margins may add up to 11339, so 10 cm each (2 * 5669 = 11338) still passes.
  // When the check fails the dialog stays open with its values.
  const richtext::TPaper p = Paper();
  // Less than a centimetre left between the margins leaves no page to write on.
  if (p.MarginLeft + p.MarginRight > p.Width - 567 || p.MarginTop + p.MarginBottom > p.Height - 567) {
    ShowDataMessage(LnStr("The margins leave no room for the text."));
    return;
  }
  accept();
}

// ---- Symbol ----

TRichEditSymbolForm::TRichEditSymbolForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("RichEditSymbolForm");
  setWindowTitle(LnStr("Symbol"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditFontName = widgets::Named(new QFontComboBox, "EditFontName");
  form->addRow(LnStr("Font"), EditFontName);
  layout->addLayout(form);
  GridSymbols = widgets::Named(new QTableWidget(14, 16), "GridSymbols");
  GridSymbols->horizontalHeader()->hide();
  GridSymbols->verticalHeader()->hide();
  GridSymbols->horizontalHeader()->setDefaultSectionSize(26);
  GridSymbols->verticalHeader()->setDefaultSectionSize(26);
  GridSymbols->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridSymbols->setSelectionMode(QAbstractItemView::SingleSelection);
  // Wide enough for all 16 columns of 26 pixels and high enough for 8 of the 14 rows; the others
  // are reached by scrolling.
  GridSymbols->setMinimumSize(16 * 26 + 24, 8 * 26);
  layout->addWidget(GridSymbols, 1);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &TRichEditSymbolForm::DoOK);
  connect(GridSymbols, &QTableWidget::cellClicked, this, &TRichEditSymbolForm::Choose);
  // A double click chooses and confirms at once; Choose runs first because DoOK refuses an empty
  // FSymbol.
  connect(GridSymbols, &QTableWidget::cellDoubleClicked, this, [this](int iRow, int iColumn) {
    Choose(iRow, iColumn);
    DoOK();
  });
  connect(EditFontName, &QFontComboBox::currentFontChanged, this, &TRichEditSymbolForm::FillSymbols);
  // The font box already has a font at this point and will not announce it, so the grid is filled
  // once here.
  FillSymbols();
}

void TRichEditSymbolForm::FillSymbols() {
  // The printable characters from the space on: ASCII, Latin-1 and the general punctuation.
  QFont f = EditFontName->currentFont();
  f.setPointSize(12);
  int code = 0x21;
  for (int row = 0; row < GridSymbols->rowCount(); ++row)
    for (int column = 0; column < GridSymbols->columnCount(); ++column) {
      // Skips 0x7F to 0xA0, the control characters and the no-break space, which would show as
      // empty cells.
      if (code == 0x7F) code = 0xA1;
      if (code == 0x180) code = 0x2010;
      auto* item = new QTableWidgetItem(QString(QChar(code++)));
      item->setTextAlignment(Qt::AlignCenter);
      item->setFont(f);
      // The table takes the item over and deletes the one that was in the cell, so filling again
      // after a font change needs no clearing first.
      GridSymbols->setItem(row, column, item);
    }
}

// FSymbol is what the dialog returns; a cell without an item clears it, which makes DoOK answer
// "Nothing selected."
void TRichEditSymbolForm::Choose(int iRow, int iColumn) {
  const QTableWidgetItem* item = GridSymbols->item(iRow, iColumn);
  FSymbol = item ? item->text() : QString();
  if (item) GridSymbols->setCurrentCell(iRow, iColumn);
}

void TRichEditSymbolForm::DoOK() {
  if (FSymbol.isEmpty()) {
    ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  accept();
}

// ---- Bookmarks ----

namespace {

// Every fragment carrying bookmark names, with its position.
template <typename TVisit>
void EachBookmarked(const QTextDocument& iDocument, TVisit iVisit) {
  // Walking the blocks covers the whole document, text in table cells included, in the order of
  // the positions. iVisit must not change the document: an edit or a new format can split or join
  // the fragments being walked.
  for (QTextBlock block = iDocument.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // A link is an anchor too, so the flag alone is not enough; only fragments with at least one
      // name are bookmarks.
      if (fragment.charFormat().isAnchor() && !fragment.charFormat().anchorNames().isEmpty()) iVisit(fragment);
    }
}

}  // namespace

QStringList BookmarkNames(const QTextDocument& iDocument) {
  QStringList names;
  EachBookmarked(iDocument,
                 [&names](const QTextFragment& iFragment) { names << iFragment.charFormat().anchorNames(); });
  return names;
}

// Gives the position of the first fragment with that name in document order, in any case, or -1
// when there is none. The walk goes on after a hit, so the test of "at" is what keeps the first
// one.
int BookmarkPosition(const QTextDocument& iDocument, const QString& iName) {
  int at = -1;
  EachBookmarked(iDocument, [&](const QTextFragment& iFragment) {
    if (at < 0 && iFragment.charFormat().anchorNames().contains(iName, Qt::CaseInsensitive)) at = iFragment.position();
  });
  return at;
}

// Puts the bookmark on one character, since a name lives in a character format and needs a
// character to carry it. The one at the start of the selection is used, or a neighbour before it;
// false when there is none. The cursor is a copy, so the caller's selection stays.
bool AddBookmark(QTextCursor iCursor, const QString& iName) {
  QTextDocument* d = iCursor.document();
  // An empty document has a character count of 1, its closing paragraph mark: a position of 0 is
  // then moved to -1 and refused.
  int at = iCursor.selectionStart();
  // The last position is the document's end, past every character.
  if (at >= d->characterCount() - 1) at = d->characterCount() - 2;
  if (at < 0) return false;
  QTextCursor one(d);
  one.setPosition(at);
  one.setPosition(at + 1, QTextCursor::KeepAnchor);
  // At the end of a paragraph the character found is the paragraph mark, not text. With "abc" in
  // the first paragraph and the cursor behind the "c", "at" is 3 and the bookmark goes to position
  // 2, the "c".
  if (one.selectedText() == QString(QChar::ParagraphSeparator)) {
    if (at == 0) return false;
    one.setPosition(at - 1);
    one.setPosition(at, QTextCursor::KeepAnchor);
  }
  QTextCharFormat f;
  f.setAnchor(true);
  // charFormat() describes the character before the cursor's position, which is the selected one.
  // Its names are kept and the new one is added, because the merge replaces the whole list; the
  // merge leaves font and colour alone.
  f.setAnchorNames(one.charFormat().anchorNames() << iName);
  one.mergeCharFormat(f);
  return true;
}

void RemoveBookmark(QTextDocument& iDocument, const QString& iName) {
  // The spans are gathered first and changed afterwards, since changing formats during the walk
  // could rearrange its fragments. The positions stay good from one span to the next because only
  // formats change, never text.
  std::vector<std::pair<int, int>> spans;
  EachBookmarked(iDocument, [&](const QTextFragment& iFragment) {
    if (iFragment.charFormat().anchorNames().contains(iName, Qt::CaseInsensitive))
      spans.emplace_back(iFragment.position(), iFragment.length());
  });
  for (const auto& [at, length] : spans) {
    QTextCursor c(&iDocument);
    c.setPosition(at);
    c.setPosition(at + length, QTextCursor::KeepAnchor);
    QTextCharFormat f = c.charFormat();
    QStringList names = f.anchorNames();
    names.removeIf([&iName](const QString& n) { return n.compare(iName, Qt::CaseInsensitive) == 0; });
    f.setAnchorNames(names);
    // A link keeps its anchor; a bookmark alone leaves none.
    if (names.isEmpty() && f.anchorHref().isEmpty()) f.setAnchor(false);
    // Replacing the whole format loses nothing: a span is one fragment and so has one format
    // throughout, and f is that format with only the anchor changed.
    c.setCharFormat(f);
  }
}

TRichEditBookmarkForm::TRichEditBookmarkForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("RichEditBookmarkForm");
  setWindowTitle(LnStr("Bookmark"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(LnStr("Name")));
  EditName = widgets::Named(new QLineEdit, "EditName");
  left->addWidget(EditName);
  ListBookmarks = widgets::Named(new QListWidget, "ListBookmarks");
  left->addWidget(ListBookmarks, 1);
  layout->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  ButtonAdd = RichEditButton("ButtonAdd", "Add");
  ButtonDelete = RichEditButton("ButtonDelete", "Delete");
  ButtonGoTo = RichEditButton("ButtonGoTo", "Go To");
  ButtonClose = RichEditButton("ButtonCancel", "Close");
  for (QPushButton* b : {ButtonAdd, ButtonDelete, ButtonGoTo}) right->addWidget(b);
  right->addStretch(1);
  right->addWidget(ButtonClose);
  layout->addLayout(right);
  ButtonAdd->setDefault(true);
  connect(ButtonAdd, &QPushButton::clicked, this, &TRichEditBookmarkForm::DoAdd);
  connect(ButtonDelete, &QPushButton::clicked, this, &TRichEditBookmarkForm::DoDelete);
  connect(ButtonGoTo, &QPushButton::clicked, this, &TRichEditBookmarkForm::DoGoTo);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  // Choosing a bookmark copies its name into the edit box; Delete and Go To still work on the
  // list's current row, not on the box.
  connect(ListBookmarks, &QListWidget::currentTextChanged, EditName, &QLineEdit::setText);
  connect(ListBookmarks, &QListWidget::itemDoubleClicked, this, &TRichEditBookmarkForm::DoGoTo);
  resize(360, 300);
}

// Needed before the form is of use: without a view the list stays empty and no button changes
// anything. Add and Delete work on this view's document right away, and Close takes nothing back.
void TRichEditBookmarkForm::LoadView(QTextEdit& iView) {
  FView = &iView;
  Fill({});
}

// Reads the list from the document again and selects iCurrent when it is there, in any case.
// Called after each change, so the list and the two buttons follow the document.
void TRichEditBookmarkForm::Fill(const QString& iCurrent) {
  ListBookmarks->clear();
  if (!FView) return;
  QStringList names = BookmarkNames(*FView->document());
  names.sort(Qt::CaseInsensitive);
  ListBookmarks->addItems(names);
  const auto found = ListBookmarks->findItems(iCurrent, Qt::MatchFixedString);
  if (!found.isEmpty()) ListBookmarks->setCurrentItem(found.first());
  ButtonDelete->setEnabled(!names.isEmpty());
  ButtonGoTo->setEnabled(!names.isEmpty());
}

void TRichEditBookmarkForm::DoAdd() {
  if (!FView) return;
  const QString name = EditName->text().trimmed();
  // Word and the RTF readers take names of letters, digits and "_" only.
  static const QRegularExpression valid("^[A-Za-z_][A-Za-z0-9_]*$");
  // The checks go from the cheapest to the document itself, and only a name that passes all of
  // them is added. Names differ by more than case: with "Total" in the document, "total" is
  // refused as existing.
  if (name.isEmpty()) {
    ShowDataMessage(LnStr("Name is empty."));
  } else if (!valid.match(name).hasMatch()) {
    ShowDataMessage(LnStr("Invalid Name."));
  } else if (BookmarkPosition(*FView->document(), name) >= 0) {
    ShowDataMessage(LnStr("Name already exists."));
  } else if (AddBookmark(FView->textCursor(), name)) {
    Fill(name);
  }
}

void TRichEditBookmarkForm::DoDelete() {
  if (!FView || !ListBookmarks->currentItem()) {
    ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  RemoveBookmark(*FView->document(), ListBookmarks->currentItem()->text());
  Fill({});
}

void TRichEditBookmarkForm::DoGoTo() {
  // The position is looked up at the moment of the jump, not kept with the list, so text changed
  // in between does matter not; -1 covers a missing view, no selection and a name that is gone.
  const int at = FView && ListBookmarks->currentItem()
                     ? BookmarkPosition(*FView->document(), ListBookmarks->currentItem()->text())
                     : -1;
  if (at < 0) {
    ShowDataMessage(LnStr("Nothing selected."));
    return;
  }
  QTextCursor c(FView->document());
  c.setPosition(at);
  FView->setTextCursor(c);
  accept();
}

// ---- Table ----

TRichEditTableForm::TRichEditTableForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("RichEditTableForm");
  setWindowTitle(LnStr("Table"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditWidth = widgets::Named(new QSpinBox, "EditWidth");
  EditWidth->setRange(0, 100);
  EditWidth->setSuffix(QStringLiteral(" %"));
  // The text is shown in place of the lowest value, so a width of 0 reads "Auto".
  EditWidth->setSpecialValueText(LnStr("Auto"));
  EditAlignment = Choices("EditAlignment", {"Left", "Center", "Right"});
  const QString pt = QStringLiteral(" pt");
  EditBorder = Spin("EditBorder", 0, 20, 0.5, pt);
  EditCellPadding = Spin("EditCellPadding", 0, 100, 1, pt);
  EditCellSpacing = Spin("EditCellSpacing", 0, 100, 1, pt);
  form->addRow(LnStr("Width"), EditWidth);
  form->addRow(LnStr("Alignment"), EditAlignment);
  form->addRow(LnStr("Border"), EditBorder);
  form->addRow(LnStr("Cell Padding"), EditCellPadding);
  form->addRow(LnStr("Cell Spacing"), EditCellSpacing);
  layout->addLayout(form);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  setMinimumWidth(300);
}

// Only a percentage can be shown: a width of any other type appears as 0, "Auto", and Apply then
// writes a variable length. Justify and no alignment both show as "Left".
void TRichEditTableForm::LoadFormat(const QTextTableFormat& iFormat) {
  const QTextLength width = iFormat.width();
  EditWidth->setValue(width.type() == QTextLength::PercentageLength ? qRound(width.rawValue()) : 0);
  const Qt::Alignment a = iFormat.alignment() & Qt::AlignHorizontal_Mask;
  EditAlignment->setCurrentIndex(a & Qt::AlignHCenter ? 1 : a & Qt::AlignRight ? 2 : 0);
  EditBorder->setValue(iFormat.border());
  EditCellPadding->setValue(iFormat.cellPadding());
  EditCellSpacing->setValue(iFormat.cellSpacing());
}

// Changes the given format in place, so table properties the form does not show, such as column
// widths, are kept.
void TRichEditTableForm::Apply(QTextTableFormat& ioFormat) const {
  ioFormat.setWidth(EditWidth->value() > 0 ? QTextLength(QTextLength::PercentageLength, EditWidth->value())
                                           : QTextLength());
  static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  ioFormat.setAlignment(aligns[qBound(0, EditAlignment->currentIndex(), 2)]);
  ioFormat.setBorder(EditBorder->value());
  ioFormat.setCellPadding(EditCellPadding->value());
  ioFormat.setCellSpacing(EditCellSpacing->value());
}

// ---- Cells ----

namespace {

// Takes the text between the cell's first and last position, with its formats. The cell itself is
// not part of the selection, so inserting the fragment elsewhere makes no nested table.
QTextDocumentFragment CellContent(const QTextTableCell& iCell) {
  QTextCursor c = iCell.firstCursorPosition();
  c.setPosition(iCell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  return c.selection();
}

void SetCellContent(const QTextTableCell& iCell, const QTextDocumentFragment& iContent) {
  QTextCursor c = iCell.firstCursorPosition();
  c.setPosition(iCell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  // The old content goes first; an empty fragment then leaves the cell blank, which is how
  // ChangeTableCells clears one.
  c.removeSelectedText();
  if (!iContent.isEmpty()) c.insertFragment(iContent);
}

bool HasMergedCells(const QTextTable& iTable) {
  for (int r = 0; r < iTable.rows(); ++r)
    for (int c = 0; c < iTable.columns(); ++c)
      if (iTable.cellAt(r, c).rowSpan() > 1 || iTable.cellAt(r, c).columnSpan() > 1) return true;
  return false;
}

}  // namespace

// Inserts or deletes at one cell. iHow is the number from TRichEditCellsForm::How: 0 shifts the
// cells along the row, 1 along the column, 2 takes the entire row, 3 the entire column. In a table
// with merged cells 0 becomes 3 and 1 becomes 2. A position outside the table does nothing.
void ChangeTableCells(QTextTable& ioTable, int iRow, int iColumn, bool iInsert, int iHow) {
  if (iRow < 0 || iColumn < 0 || iRow >= ioTable.rows() || iColumn >= ioTable.columns()) return;
  // Cells spanning others cannot move one by one.
  if (iHow < 2 && HasMergedCells(ioTable)) iHow = iHow == 0 ? 3 : 2;
  QTextCursor edit(ioTable.firstCursorPosition());
  // Moving cells takes many small edits; the block makes them one step for undo. The matching
  // endEditBlock must be reached on every path below.
  edit.beginEditBlock();
  const bool alongRow = iHow == 0;
  auto cell = [&](int i) { return alongRow ? ioTable.cellAt(iRow, i) : ioTable.cellAt(i, iColumn); };
  switch (iHow) {
    case 0:
    case 1: {
      const int from = alongRow ? iColumn : iRow;
      if (iInsert) {
        if (alongRow)
          ioTable.insertColumns(ioTable.columns(), 1);
        else
          ioTable.insertRows(ioTable.rows(), 1);
        const int last = (alongRow ? ioTable.columns() : ioTable.rows()) - 1;
        // Runs from the end towards the gap, so each cell is read before it is overwritten.
        // Inserting at column 1 of 4 first adds column 4, then copies 3 to 4, 2 to 3 and 1 to 2,
        // and empties 1. Only contents move; the other rows just gain a blank cell at their end.
        for (int i = last; i > from; --i) SetCellContent(cell(i), CellContent(cell(i - 1)));
        SetCellContent(cell(from), {});
      } else {
        const int last = (alongRow ? ioTable.columns() : ioTable.rows()) - 1;
        // The other direction for the same reason: deleting at column 1 of 4 copies 2 to 1 and 3
        // to 2, then empties 3. The table keeps its size, since the other rows still need the last
        // column.
        for (int i = from; i < last; ++i) SetCellContent(cell(i), CellContent(cell(i + 1)));
        SetCellContent(cell(last), {});
      }
      break;
    }
    case 2:
      // Inserting puts the new row before iRow. Removing the only row removes the table itself,
      // and the same holds for the only column below, so nothing after the switch may use ioTable.
      if (iInsert)
        ioTable.insertRows(iRow, 1);
      else
        ioTable.removeRows(iRow, 1);
      break;
    default:
      if (iInsert)
        ioTable.insertColumns(iColumn, 1);
      else
        ioTable.removeColumns(iColumn, 1);
      break;
  }
  edit.endEditBlock();
}

TRichEditCellsForm::TRichEditCellsForm(bool iInsert, QWidget* iParent) : QDialog(iParent) {
  // One class serves both dialogs; iInsert picks the object name, the captions and the preset
  // choice, which is "down" for inserting and "left" for deleting.
  setObjectName(iInsert ? "RichEditInsertCellsForm" : "RichEditDeleteCellsForm");
  setWindowTitle(LnStr(iInsert ? "Insert Cells" : "Delete Cells"));
  auto* layout = new QVBoxLayout(this);
  RadioShiftRow =
      widgets::Named(new QRadioButton(LnStr(iInsert ? "Shift cells right" : "Shift cells left")), "RadioShiftRow");
  RadioShiftColumn =
      widgets::Named(new QRadioButton(LnStr(iInsert ? "Shift cells down" : "Shift cells up")), "RadioShiftColumn");
  RadioEntireRow =
      widgets::Named(new QRadioButton(LnStr(iInsert ? "Insert entire row" : "Delete entire row")), "RadioEntireRow");
  RadioEntireColumn = widgets::Named(new QRadioButton(LnStr(iInsert ? "Insert entire column" : "Delete entire column")),
                                     "RadioEntireColumn");
  for (QRadioButton* r : {RadioShiftRow, RadioShiftColumn, RadioEntireRow, RadioEntireColumn}) layout->addWidget(r);
  (iInsert ? RadioShiftColumn : RadioShiftRow)->setChecked(true);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  setMinimumWidth(260);
}

// The numbers are those ChangeTableCells takes as iHow. The radio buttons share one parent, so
// exactly one is checked, and the last case needs no test.
int TRichEditCellsForm::How() const {
  return RadioShiftRow->isChecked() ? 0 : RadioShiftColumn->isChecked() ? 1 : RadioEntireRow->isChecked() ? 2 : 3;
}

// ---- Styles ----

TRichEditStylesForm::TRichEditStylesForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("RichEditStylesForm");
  setWindowTitle(LnStr("Styles and Formatting"));
  auto* layout = new QVBoxLayout(this);
  ListStyles = widgets::Named(new QListWidget, "ListStyles");
  ListStyles->addItem(LnStr("Normal"));
  // The row is the heading level: 0 is "Normal", 1 to 9 are the headings. LoadLevel and Level
  // depend on this order.
  for (int i = 1; i <= 9; ++i) ListStyles->addItem(LnStr("Heading %1").arg(i));
  layout->addWidget(ListStyles, 1);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ListStyles, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(260, 320);
}

void TRichEditStylesForm::LoadLevel(int iLevel) { ListStyles->setCurrentRow(qBound(0, iLevel, 9)); }

// With no current row the list reports -1, which is returned as 0, "Normal".
int TRichEditStylesForm::Level() const { return qMax(0, ListStyles->currentRow()); }

}  // namespace zelq::studio
