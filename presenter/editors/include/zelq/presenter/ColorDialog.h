#pragma once
// Calverin's colour dialog (TEditorColorForm, "Color"), opened by the inspector's colour rows.
// It works on one ARGB colour, the row's: "Current" shows it, the five tabs (named colours, the
// design palette, the Office palette with its three signal colours, the forty recent colours, a
// free picker with its colour text) choose the "New" one. OK hands the new colour back only when
// it differs from the current one (otherwise the result is Rejected, as for Cancel), and always
// puts it first in the recent list. The active tab and the recent list are kept in the settings
// store (section "EditorColorForm": "Tab", "Color0" … "Color39") when the dialog closes.
//
// Tests call the handlers (PickSwatch, DoOK, done) without showing the dialog. User-interface
// thread only.
#include <QDialog>
#include <QRgb>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class QColorDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace zelq::presenter {

// The thirty colours of the Office palette, numbered 1 to 30 in captions.
const std::array<QRgb, 30>& OfficePalette();
// A colour's text: its name among the named colours ("White", "Red", "Null" for 0), else "#"
// and eight hexadecimal digits of ARGB.
QString ColorText(QRgb iColor);
// The colour of a colour text (a name in any letter case, "#" and six or eight hexadecimal
// digits); none for any other text.
std::optional<QRgb> ColorOfText(const QString& iText);
// "Office 4" for a colour of the Office palette (its first place), "Office Green", "Office
// Yellow" and "Office Red" for the signal colours, else the colour's text; translated.
QString ColorCaption(QRgb iColor);

class TEditorColorForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorColorForm(QWidget* iParent);
  // The colour being changed: "Current" and "New" show it, the picker starts on it.
  void LoadColor(QRgb iColor);
  // The chosen colour (after OK: the one handed back).
  QRgb NewColor() const { return FNew; }
  // A swatch of a tab: a click sets the picker (iOK: a double click, which acts as OK).
  void PickColor(QRgb iColor, bool iOK = false);
  void DoOK();
  const QStringList& Recent() const { return FRecent; }

  QTabWidget* TabControl;
  QListWidget* ListColors;  // the "Standard" tab
  QColorDialog* ColorPicker;
  QLineEdit* EditColorText;
  QLabel *LabelCurrent, *LabelNew;
  QFrame *RectCurrent, *RectNew;
  QPushButton *ButtonOK, *ButtonCancel;

  void done(int iResult) override;

private:
  void FillSwatches(QWidget* iTab, const std::vector<std::pair<QPoint, QRgb>>& iColors);
  void ShowNew(QRgb iColor);
  QRgb FCurrent = 0xFFFFFFFFu, FNew = 0xFFFFFFFFu;
  bool FUpdate = false;
  QStringList FRecent;
  QWidget* FRecentTab;
};

}  // namespace zelq::presenter
