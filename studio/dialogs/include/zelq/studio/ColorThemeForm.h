#pragma once
// The studio's colour theme and its dialog TEditorColorThemeForm ("Theme Colors"): the six
// themes in GridThemesView and, beside them, a disabled ColorGallery that previews the colours
// of the focused one. OK makes the focused theme the studio's; Cancel leaves it, whatever the
// preview showed. The spreadsheet and rich text editors open it from "Edit Theme Colors" and then
// give their colour pickers ThemeColors of the studio's theme. User-interface thread only.
#include <QColor>
#include <QWidget>
#include <array>

#include "zelq/client/ComponentTexts.h"
#include "zelq/properties/ValueDialogs.h"

namespace zelq::studio {

class TEditorGrid;

// The studio's colour theme: read from its settings at start, written back when it ends.
client::TColorTheme StudioColorTheme();
void SetStudioColorTheme(client::TColorTheme iTheme);

// A theme's own colours, as a colour gallery's first row shows them: the two backgrounds, the
// two texts and six accents.
using TThemeColors = std::array<QColor, 10>;
TThemeColors ThemeColors(client::TColorTheme iTheme);
// The colours below a theme colour in the gallery: lighter by 80, 60 and 40 per cent, darker
// by 25 and 50 per cent.
std::array<QColor, 5> ThemeShades(const QColor& iColor);
// The ten standard colours the gallery shows under every theme.
const std::array<QColor, 10>& StandardColors();

// The preview: the theme's colours, their shades and the standard colours as swatches.
class TColorGallery : public QWidget {
  Q_OBJECT
public:
  explicit TColorGallery(QWidget* iParent = nullptr);
  void SetTheme(client::TColorTheme iTheme);
  client::TColorTheme Theme() const { return FTheme; }
  // Where the swatch of column iColumn (0-9) and row iRow (0 the theme's colours, 1-5 their
  // shades, 6 the standard colours) is painted.
  QRect SwatchRect(int iColumn, int iRow) const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* iEvent) override;

private:
  client::TColorTheme FTheme = client::ctDefault;
};

class TEditorColorThemeForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorColorThemeForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void DoOK() override;
  TEditorGrid* GridThemesView;
  TColorGallery* ColorGallery;
};

// The dialog shown modally over iParent: true when OK changed (or kept) the studio's theme.
bool EditThemeColors(model::IUserPrompt& iPrompt, QWidget* iParent);

}  // namespace zelq::studio
