/*
 * Keeps one colour theme for the running studio in a function-local static and lets the user pick
 * it in a dialog that lists the themes beside a painted preview. Moving through the list repaints
 * the preview, while the shared theme is written in DoOK, so cancelling leaves it as it was. Grid
 * rows, theme indexes and kRowNames share one numbering, with 0 for the default. Each preview
 * column stacks a theme colour, its five shades and one standard colour that does not depend on
 * the theme.
 */
#include "zelq/studio/ColorThemeForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using client::TColorTheme;
using widgets::Named;

namespace {

// Returned by reference so that the setter writes into the same static the getter reads; it starts
// as ctDefault on the first call.
client::TColorTheme& CurrentTheme() {
  static client::TColorTheme theme = client::ctDefault;
  return theme;
}

// In pixels: neighbouring swatches start kSwatch + kGap = 18 apart.
constexpr int kSwatch = 15, kGap = 3, kBand = 8;  // a swatch, the space between, above the standard row

// Fills by position, so the order of the names is the column order in the gallery; a list needs
// ten names because paintEvent reads indexes 0 to 9.
TThemeColors Colors(std::initializer_list<const char*> iNames) {
  TThemeColors colors;
  std::size_t i = 0;
  for (const char* n : iNames) colors[i++] = QColor(n);
  return colors;
}

// Read by grid row without a range check, so it needs at least kColorThemeCount entries.
const char* const kRowNames[] = {"Default", "Theme 1", "Theme 2", "Theme 3", "Theme 4", "Theme 5"};

}  // namespace

client::TColorTheme StudioColorTheme() { return CurrentTheme(); }

// Going to the index and back stores a value that IndexToColorTheme can produce, which keeps the
// theme in step with the dialog's rows.
void SetStudioColorTheme(client::TColorTheme iTheme) {
  CurrentTheme() = client::IndexToColorTheme(client::ColorThemeIndex(iTheme));
}

// Index 0 and an index without a case of its own get the default set, so a new theme needs a case
// here as well as a name in kRowNames.
TThemeColors ThemeColors(client::TColorTheme iTheme) {
  // Backgrounds and texts first, then the accents; each set keeps its texts readable on its
  // backgrounds.
  switch (client::ColorThemeIndex(iTheme)) {
    case 1:  // warm
      return Colors({"#FFFFFF", "#2B2B2B", "#F4EDE4", "#5A3E36", "#D1495B", "#EDAE49", "#F28F3B", "#C06C84", "#8D5B4C",
                     "#6C8B3C"});
    case 2:  // cool
      return Colors({"#FFFFFF", "#1D3557", "#E3F2FD", "#264653", "#457B9D", "#1D7874", "#5E60CE", "#48BFE3", "#2A9D8F",
                     "#7B8FA1"});
    case 3:  // earth
      return Colors({"#FFFFFF", "#3E2723", "#EFE9DD", "#4E463B", "#6B8E23", "#8B5A2B", "#CDA34F", "#556B2F", "#A0522D",
                     "#708090"});
    case 4:  // grey with one accent
      return Colors({"#FFFFFF", "#212121", "#EEEEEE", "#37474F", "#546E7A", "#78909C", "#9E9E9E", "#B0BEC5", "#616161",
                     "#C62828"});
    case 5:  // vivid
      return Colors({"#FFFFFF", "#000000", "#F1F1F1", "#22223B", "#E63946", "#F77F00", "#FCBF49", "#06D6A0", "#118AB2",
                     "#8338EC"});
    default:
      return Colors({"#FFFFFF", "#000000", "#E8E8E8", "#2F3E50", "#3A6EA5", "#C8553D", "#6A994E", "#E9A23B", "#8E6BBF",
                     "#2A9D8F"});
  }
}

// Three tints toward white, then two shades toward black. A channel of 58 becomes 58 + round(197 ×
// 0.8) = 216 in the first and 29 in the last. Shares between 0 and 1 keep channels within 0 to
// 255; white stays white in the tints and black stays black in the dark shades.
std::array<QColor, 5> ThemeShades(const QColor& iColor) {
  const auto toward = [&iColor](int iTarget, double iShare) {
    const auto mix = [&](int iFrom) { return iFrom + int(std::lround((iTarget - iFrom) * iShare)); };
    return QColor(mix(iColor.red()), mix(iColor.green()), mix(iColor.blue()));
  };
  return {toward(255, 0.8), toward(255, 0.6), toward(255, 0.4), toward(0, 0.25), toward(0, 0.5)};
}

const std::array<QColor, 10>& StandardColors() {
  static const std::array<QColor, 10> colors{QColor("#C00000"), QColor("#FF0000"), QColor("#FFC000"), QColor("#FFFF00"),
                                             QColor("#92D050"), QColor("#00B050"), QColor("#00B0F0"), QColor("#0070C0"),
                                             QColor("#002060"), QColor("#7030A0")};
  return colors;
}

// ---- gallery ----

TColorGallery::TColorGallery(QWidget* iParent) : QWidget(iParent) {}

void TColorGallery::SetTheme(client::TColorTheme iTheme) {
  FTheme = iTheme;
  update();
}

// Row 0 holds the theme colours, rows 1 to 5 the shades and row 6 the standard colours. An extra
// gap follows row 0 and kBand precedes row 6, so rows 0, 1 and 6 start at y = 3, 24 and 122.
QRect TColorGallery::SwatchRect(int iColumn, int iRow) const {
  const int y = kGap + iRow * (kSwatch + kGap) + (iRow >= 1 ? kGap : 0) + (iRow >= 6 ? kBand : 0);
  return {kGap + iColumn * (kSwatch + kGap), y, kSwatch, kSwatch};
}

// Measured from the bottom right swatch, so it follows changes to the constants. QRect's right and
// bottom are the last pixel inside, hence the + 1: 179 + 3 + 1 = 183 wide and 140 high.
QSize TColorGallery::sizeHint() const {
  const QRect last = SwatchRect(9, 6);
  return {last.right() + kGap + 1, last.bottom() + kGap + 1};
}

void TColorGallery::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The preview keeps its colours though it takes no input.
  p.fillRect(rect(), palette().color(QPalette::Active, QPalette::Base));
  const TThemeColors colors = ThemeColors(FTheme);
  const QColor frame = palette().color(QPalette::Active, QPalette::Mid);
  const auto swatch = [&](int iColumn, int iRow, const QColor& iColor) {
    const QRect r = SwatchRect(iColumn, iRow);
    p.fillRect(r, iColor);
    p.setPen(frame);
    // An outline drawn with a one-pixel pen reaches one pixel further right and down than the
    // filled rectangle, so it is shrunk to stay on the swatch.
    p.drawRect(r.adjusted(0, 0, -1, -1));
  };
  for (int c = 0; c < 10; ++c) {
    swatch(c, 0, colors[std::size_t(c)]);
    const auto shades = ThemeShades(colors[std::size_t(c)]);
    for (int s = 0; s < 5; ++s) swatch(c, s + 1, shades[std::size_t(s)]);
    swatch(c, 6, StandardColors()[std::size_t(c)]);
  }
}

// ---- dialog ----

TEditorColorThemeForm::TEditorColorThemeForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorColorThemeForm", "Theme Colors", iPrompt, iParent) {
  auto* body = new QHBoxLayout;
  GridThemesView = new TEditorGrid("GridThemesView", this);
  GridThemesView->SetReadOnly(true);
  GridThemesView->AddColumn({"GridThemesViewName",
                             "Theme",
                             ckReadOnly,
                             {},
                             {},
                             0,
                             0,
                             1,
                             0,
                             140,
                             [](int iRow) { return QVariant(model::LnStr(kRowNames[iRow])); },
                             nullptr,
                             nullptr});
  // The single column takes the whole fixed width of the grid.
  GridThemesView->horizontalHeader()->setStretchLastSection(true);
  GridThemesView->setFixedWidth(160);
  body->addWidget(GridThemesView);
  ColorGallery = new TColorGallery(this);
  ColorGallery->setObjectName("ColorGallery");
  ColorGallery->setEnabled(false);
  body->addWidget(ColorGallery, 1);
  // The cast is unchecked: it relies on the base dialog having a box layout by now.
  static_cast<QBoxLayout*>(layout())->addLayout(body, 1);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  GridThemesView->Fill(client::kColorThemeCount);
  GridThemesView->FocusRow(client::ColorThemeIndex(StudioColorTheme()));
  // The row was focused before the signal below is connected, so the first preview has to be set
  // by hand.
  ColorGallery->SetTheme(StudioColorTheme());
  connect(GridThemesView, &TEditorGrid::FocusedRowChanged, this,
          [this](int iRow) { ColorGallery->SetTheme(client::IndexToColorTheme(iRow)); });
  connect(GridThemesView, &TEditorGrid::CellDoubleClicked, this, [this] { DoOK(); });
  GridThemesView->setFocus();
  // The 160 repeats the grid's fixed width and must change with it; with the gallery's 183 and 30
  // for margins the dialog is 373 wide.
  setFixedSize(160 + ColorGallery->sizeHint().width() + 30, 230);
}

// The focused row number is the theme index; a double click on a row ends here too.
void TEditorColorThemeForm::DoOK() {
  SetStudioColorTheme(client::IndexToColorTheme(GridThemesView->FocusedRow()));
  accept();
}

// True means the dialog was accepted, even if the theme chosen is the one already set.
bool EditThemeColors(model::IUserPrompt& iPrompt, QWidget* iParent) {
  TEditorColorThemeForm dialog(iPrompt, iParent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace zelq::studio
